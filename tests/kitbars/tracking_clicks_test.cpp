// Clicks and keys around an open pop-up, given as the window system gives
// them: the press that closes a menu or a context menu by landing elsewhere
// reaches the window there, and so does the first click after a menu item was
// chosen; a press on the menu's own title closes it and goes no further. Keys
// of the keyboard reach the open pop-up, whichever window has the keyboard.
#include "kit/xtpframe.h"
#include "kit_fixture.h"
#include "win32/frame.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace tracking_clicks {

constexpr UINT ID_OPEN = 32201;
constexpr UINT ID_SAVE = 32202;
constexpr UINT kClickTarget = WM_APP + 1;   // the user clicks the other window
constexpr UINT kChooseOpen = WM_APP + 2;    // ... clicks Open in the open menu, then the other window
constexpr UINT kClickTitle = WM_APP + 3;    // ... clicks the open menu's title on the menu bar
constexpr UINT kDownDownEnter = WM_APP + 4; // ... presses Down, Down, Enter
constexpr UINT kEscapeClick = WM_APP + 5;   // ... presses Escape, then clicks the other window
constexpr UINT kAccessLetter = WM_APP + 6;  // ... presses S, Save's access letter
constexpr UINT kAfterKeys = WM_APP + 7;     // what comes after the keys (wParam 1: a click on the other window)

class CClickFrame : public CXTPFrameWnd {
    DECLARE_DYNCREATE(CClickFrame)
public:
    int opens = 0;
    int saves = 0;
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CXTPFrameWnd::OnCreate(lpcs) == -1) return -1;
        return InitCommandBars() ? 0 : -1;
    }
    void OnOpen() { ++opens; }
    void OnSave() { ++saves; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CClickFrame, CXTPFrameWnd)
BEGIN_MESSAGE_MAP(CClickFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_OPEN, OnOpen)
    ON_COMMAND(ID_SAVE, OnSave)
END_MESSAGE_MAP()

void ScreenClick(CPoint p, bool right = false) {
    win32ui::SimulateScreenMouse(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, p.x, p.y, right ? MK_RBUTTON : MK_LBUTTON);
    win32ui::SimulateScreenMouse(right ? WM_RBUTTONUP : WM_LBUTTONUP, p.x, p.y, 0);
}

// The window the keyboard is in: Qt's focus window, else the window layer's
// active window (the offscreen platform has no window manager to give the
// keyboard back to it when a window that had it goes).
QWindow* KeyboardWindow() {
    if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
    const HWND active = ::GetActiveWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (active && w->isVisible() && w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(active))
            return w->windowHandle();
    return nullptr;
}

// Keys pressed and let go as the keyboard gives them: through Qt's
// window-system input to the window the keyboard is in.
void PressKeys(std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) {
        QWindow* window = KeyboardWindow();
        ASSERT_TRUE(window);
        QTest::keyClick(window, key);
    }
}

CPoint CenterOnScreen(CXTPCommandBar* bar, CXTPControl* c) {
    CPoint p = c->GetRect().CenterPoint();
    bar->ClientToScreen(&p);
    return p;
}

// Another top-level window, beside the frame: what it hears of the mouse,
// and the user's clicks while a pop-up is open (posted to it, so that they
// come in the pop-up's loop as a person's would).
class CTargetWnd : public CWnd {
public:
    Recorder heard;
    CXTPControl* title = nullptr;
    CXTPCommandBars* bars = nullptr;
    bool openAfterKeys = false;   // the pop-up was still open when the keys were done
    CPoint Center() const {
        CRect rc;
        GetWindowRect(&rc);
        return rc.CenterPoint();
    }
    void OnLButtonDown(UINT, CPoint) { heard.Add("down"); }
    void OnLButtonUp(UINT, CPoint) { heard.Add("up"); }
    void OnRButtonDown(UINT, CPoint) { heard.Add("rdown"); }
    LRESULT OnClickTarget(WPARAM wParam, LPARAM) {
        ScreenClick(Center(), wParam != 0);
        return 0;
    }
    LRESULT OnChooseOpen(WPARAM, LPARAM) {
        auto* file = dynamic_cast<CXTPControlPopup*>(title);
        CXTPCommandBar* popup = file ? file->GetCommandBar() : nullptr;
        CXTPControl* open = popup && popup->GetSafeHwnd() ? popup->FindControl(xtpControlError, ID_OPEN, FALSE, FALSE) : nullptr;
        if (open) ScreenClick(CenterOnScreen(popup, open));
        PostMessage(kClickTarget);
        return 0;
    }
    LRESULT OnClickTitle(WPARAM, LPARAM) {
        ScreenClick(CenterOnScreen(title->GetParent(), title));
        return 0;
    }
    LRESULT OnDownDownEnter(WPARAM, LPARAM) {
        PressKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
        PostMessage(kAfterKeys);
        return 0;
    }
    LRESULT OnEscapeClick(WPARAM, LPARAM) {
        PressKeys({Qt::Key_Escape});
        PostMessage(kAfterKeys, 1);
        return 0;
    }
    LRESULT OnAccessLetter(WPARAM, LPARAM) {
        PressKeys({Qt::Key_S});
        PostMessage(kAfterKeys);
        return 0;
    }
    // Comes once the pop-up's loop has ended, unless the keys left it open:
    // then a key queued for its loop closes it, so that the test goes on.
    LRESULT OnAfterKeys(WPARAM click, LPARAM) {
        if (bars && bars->IsTracking()) {
            openAfterKeys = true;
            ::PostMessage(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        if (click) ScreenClick(Center());
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTargetWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(kClickTarget, OnClickTarget)
    ON_MESSAGE(kChooseOpen, OnChooseOpen)
    ON_MESSAGE(kClickTitle, OnClickTitle)
    ON_MESSAGE(kDownDownEnter, OnDownDownEnter)
    ON_MESSAGE(kEscapeClick, OnEscapeClick)
    ON_MESSAGE(kAccessLetter, OnAccessLetter)
    ON_MESSAGE(kAfterKeys, OnAfterKeys)
END_MESSAGE_MAP()

} // namespace tracking_clicks

using namespace tracking_clicks;

class PopupClicks : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        frame = new CClickFrame;
        ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
        frame->MoveWindow(0, 0, 400, 300);
        frame->ShowWindow(SW_SHOW);
        AfxGetApp()->m_pMainWnd = frame;
        CMenu menu;
        menu.CreateMenu();
        CMenu file;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, ID_OPEN, "&Open");
        file.AppendMenu(MF_STRING, ID_SAVE, "&Save");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
        menuBar = frame->GetCommandBars()->SetMenu("Menu", 0);
        menuBar->LoadMenu(&menu);
        frame->RecalcLayout();
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_POPUP | WS_VISIBLE, 600, 400, 200, 100, nullptr,
                                    nullptr));
        target.title = menuBar->GetControl(0);
        target.bars = frame->GetCommandBars();
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        target.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        KitTest::TearDown();
    }
    // Opens File from the menu bar with a click; `user` is what the user
    // does next while it is open. Returns how often a pop-up opened.
    int ClickFileThen(UINT user) {
        int opened = 0;
        xtpkit::SetPopupBarResponder([this, user, &opened](CXTPPopupBar*) {
            ++opened;
            if (opened == 1) target.PostMessage(user);
            else ::PostMessage(target.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);   // opened again: closed again
            return xtpkit::PopupRunLoop;
        });
        ScreenClick(CenterOnScreen(menuBar, target.title));
        win32ui::PumpPendingMessages();
        return opened;
    }
    CClickFrame* frame = nullptr;
    CXTPMenuBar* menuBar = nullptr;
    CTargetWnd target;
};

TEST_F(PopupClicks, ThePressThatClosesAMenuReachesTheWindowUnderIt) {
    EXPECT_EQ(ClickFileThen(kClickTarget), 1);
    EXPECT_FALSE(frame->GetCommandBars()->IsTracking());
    EXPECT_EQ(target.heard.Joined(), "down,up");
    EXPECT_EQ(frame->opens, 0);
}

TEST_F(PopupClicks, TheFirstClickAfterAChosenItemReachesItsWindow) {
    EXPECT_EQ(ClickFileThen(kChooseOpen), 1);
    EXPECT_EQ(frame->opens, 1);
    EXPECT_EQ(target.heard.Joined(), "down,up");
}

TEST_F(PopupClicks, APressOnTheMenuTitleClosesItWithoutOpeningItAgain) {
    EXPECT_EQ(ClickFileThen(kClickTitle), 1);
    EXPECT_FALSE(frame->GetCommandBars()->IsTracking());
    EXPECT_EQ(target.heard.Joined(), "");
}

// Keys go to the window that has the keyboard, never to the pop-up: its loop
// hears them all the same.
TEST_F(PopupClicks, KeysOfTheKeyboardWorkTheOpenMenu) {
    EXPECT_EQ(ClickFileThen(kDownDownEnter), 1);   // Down to Open, Down to Save, Enter
    EXPECT_FALSE(target.openAfterKeys);
    EXPECT_EQ(frame->opens, 0);
    EXPECT_EQ(frame->saves, 1);

    EXPECT_EQ(ClickFileThen(kAccessLetter), 1);
    EXPECT_FALSE(target.openAfterKeys);
    EXPECT_EQ(frame->saves, 2);

    // Escape closes the menu; the next click is the other window's.
    EXPECT_EQ(ClickFileThen(kEscapeClick), 1);
    EXPECT_FALSE(target.openAfterKeys);
    EXPECT_FALSE(frame->GetCommandBars()->IsTracking());
    EXPECT_EQ(target.heard.Joined(), "down,up");
    EXPECT_EQ(frame->opens + frame->saves, 2);
}

TEST_F(PopupClicks, KeysOfTheKeyboardWorkAContextMenu) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_OPEN, "&Open");
    menu.AppendMenu(MF_STRING, ID_SAVE, "&Save");
    struct Case {
        UINT user;
        UINT chosen;
        const char* heard;
    };
    for (const Case& c : {Case{kDownDownEnter, ID_SAVE, ""}, Case{kAccessLetter, ID_SAVE, ""}, Case{kEscapeClick, 0, "down,up"}}) {
        target.heard.Clear();
        xtpkit::SetPopupBarResponder([this, &c](CXTPPopupBar*) {
            target.PostMessage(c.user);
            return xtpkit::PopupRunLoop;
        });
        EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, 100, 100, frame), c.chosen) << c.user;
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(target.openAfterKeys) << c.user;
        EXPECT_EQ(target.heard.Joined(), c.heard) << c.user;
    }
    EXPECT_EQ(frame->opens + frame->saves, 0);   // TPM_RETURNCMD: returned, not run
}

TEST_F(PopupClicks, ThePressThatClosesAContextMenuReachesTheWindowUnderIt) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_OPEN, "Open");
    // Left and right: a right press elsewhere opens that window's own menu.
    for (WPARAM right : {0, 1}) {
        target.heard.Clear();
        xtpkit::SetPopupBarResponder([this, right](CXTPPopupBar*) {
            target.PostMessage(kClickTarget, right);
            return xtpkit::PopupRunLoop;
        });
        EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, 100, 100, frame), 0u);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(target.heard.Joined(), right ? "rdown" : "down,up") << right;
    }
    EXPECT_EQ(frame->opens, 0);
}
