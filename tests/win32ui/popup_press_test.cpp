// The press that closes one of Qt's own pop-ups (a combo box's drop-down
// list, the menu a pop-up menu is shown in) by landing outside it goes on to
// the window under it, as the window system gives it: Qt hands such a press
// to the open pop-up, which closes.
#include "ui_fixture.h"

#include "win32/ctrl.h"
#include "win32/winuser.h"

#include <QApplication>
#include <QMenu>

namespace {

constexpr int kComboId = 101;

class CPressTarget : public CWnd {
public:
    Recorder heard;
    CPoint Center() const {
        CRect rc;
        GetWindowRect(&rc);
        return rc.CenterPoint();
    }
    void OnLButtonDown(UINT, CPoint) { heard.Add("down"); }
    void OnLButtonUp(UINT, CPoint) { heard.Add("up"); }
    void OnRButtonDown(UINT, CPoint) { heard.Add("rdown"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPressTarget, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class QtPopupPress : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 200), &host, kComboId));
        for (const char* s : {"現股", "融資", "融券"}) combo.AddString(s);
        combo.SetCurSel(0);
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_POPUP | WS_VISIBLE, 600, 400, 200, 100,
                                    nullptr, nullptr));
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        target.DestroyWindow();
        host.DestroyWindow();
        UiTest::TearDown();
    }
    // Opens the drop-down list as a click on the box would.
    void DropDown() {
        combo.ShowDropDown(TRUE);
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(combo.GetDroppedState());
        ASSERT_TRUE(QApplication::activePopupWidget());
    }
    CWnd host;
    CComboBox combo;
    CPressTarget target;
};

TEST_F(QtPopupPress, ThePressThatClosesADropDownListReachesTheWindowUnderIt) {
    struct Case {
        UINT down, up;
        WPARAM held;
        const char* heard;
    };
    for (const Case& c : {Case{WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, "down,up"}, Case{WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, "rdown"}}) {
        target.heard.events.clear();
        DropDown();
        const CPoint at = target.Center();
        ASSERT_TRUE(win32ui::SimulateScreenMouse(c.down, at.x, at.y, c.held));
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(combo.GetDroppedState()) << c.heard;
        EXPECT_FALSE(QApplication::activePopupWidget()) << c.heard;
        ASSERT_TRUE(win32ui::SimulateScreenMouse(c.up, at.x, at.y, 0));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(target.heard.Joined(), c.heard);
        EXPECT_EQ(combo.GetCurSel(), 0) << c.heard;
    }
}

// The offscreen platform shows no menu for TrackPopupMenu; the menu it
// shows elsewhere is such a Qt menu, opened at a point of the window.
TEST_F(QtPopupPress, ThePressThatClosesAQtMenuReachesTheWindowUnderIt) {
    QMenu menu;
    menu.addAction(QString::fromUtf8("買進"));
    menu.addAction(QString::fromUtf8("賣出"));
    menu.popup(QPoint(40, 40));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    const CPoint at = target.Center();
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(menu.isVisible());
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONUP, at.x, at.y, 0));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(target.heard.Joined(), "down,up");
}

} // namespace
