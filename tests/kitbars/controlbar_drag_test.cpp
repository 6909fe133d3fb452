// Control bars dragged with the mouse: dropped along an allowed side of the
// frame they dock there, anywhere else (or with Ctrl) they float where the
// outline was; Escape cancels; a double click floats and docks back.
#include "kit_fixture.h"

#include "win32/afxext.h"

#include <cstdlib>
#include <string>

namespace {

constexpr UINT ID_A = 3501;
constexpr UINT ID_B = 3502;

class CDragFrame : public CFrameWnd {
public:
    CToolBar bar;
    CWnd pane;
    void OnA() {}
    void OnB() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDragFrame, CFrameWnd)
    ON_COMMAND(ID_A, OnA)
    ON_COMMAND(ID_B, OnB)
END_MESSAGE_MAP()

bool DragOutlineShown() {
    bool shown = false;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof cls);
            if (std::string(cls) == "AfxControlBarDragRect" && ::IsWindowVisible(w)) *reinterpret_cast<bool*>(lp) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

class ControlBarDrag : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        frame = new CDragFrame;
        ASSERT_TRUE(frame->Create(nullptr, "拖曳", WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 460)));
        frame->pane.Create(AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        // Borders around the buttons: the background the bar is dragged by.
        ASSERT_TRUE(frame->bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(8, 3, 8, 3)));
        const UINT ids[] = {ID_A, ID_SEPARATOR, ID_B};
        frame->bar.SetButtons(ids, 3);
        frame->bar.SetWindowText("工具列");
        frame->bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM | CBRS_ALIGN_LEFT);
        frame->DockControlBar(&frame->bar, AFX_IDW_DOCKBAR_TOP);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        KitTest::TearDown();
    }
    // A point of the bar's background (past its buttons), in screen coordinates.
    CPoint Background() {
        CRect last, rc;
        frame->bar.GetItemRect(2, &last);
        frame->bar.GetClientRect(&rc);
        CPoint p = frame->bar.IsFloating() || (frame->bar.m_dwStyle & CBRS_ORIENT_VERT)
                       ? CPoint(rc.right - 3, rc.bottom - 3)
                       : CPoint(last.right + 20, rc.CenterPoint().y);
        frame->bar.ClientToScreen(&p);
        return p;
    }
    // Press at `from`, move in steps to `to`, let go (screen points).
    void Drag(CPoint from, CPoint to, WPARAM keys = 0, bool release = true) {
        CToolBar& bar = frame->bar;
        auto send = [&](UINT message, CPoint screen, WPARAM flags) {
            bar.ScreenToClient(&screen);
            bar.SendMessage(message, flags, MAKELPARAM(screen.x, screen.y));
        };
        send(WM_LBUTTONDOWN, from, MK_LBUTTON | keys);
        for (int i = 1; i <= 4; ++i) send(WM_MOUSEMOVE, from + CSize((to.x - from.x) * i / 4, (to.y - from.y) * i / 4), MK_LBUTTON | keys);
        if (release) send(WM_LBUTTONUP, to, keys);
        win32ui::PumpPendingMessages();
    }
    CRect FrameClient() {
        CRect rc;
        frame->GetClientRect(&rc);
        frame->ClientToScreen(&rc);
        return rc;
    }
    CDragFrame* frame = nullptr;
};

} // namespace

TEST_F(ControlBarDrag, DropsFloatOrDockByWhereThePointerIs) {
    CToolBar& bar = frame->bar;
    ASSERT_FALSE(bar.IsFloating());
    CRect client = FrameClient();

    // Into the middle of the frame: floats, its frame where the outline was.
    CPoint from = Background();
    CRect before;
    bar.GetWindowRect(&before);
    CPoint to = client.CenterPoint();
    Drag(from, to, 0, false);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_TRUE(DragOutlineShown());
    bar.SendMessage(WM_LBUTTONUP, 0, [&] {
        CPoint c = to;
        bar.ScreenToClient(&c);
        return MAKELPARAM(c.x, c.y);
    }());
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(DragOutlineShown());
    ASSERT_TRUE(bar.IsFloating());
    ASSERT_TRUE(bar.m_pMiniFrame);
    CRect mini;
    bar.m_pMiniFrame->GetWindowRect(&mini);
    EXPECT_EQ(mini.TopLeft(), before.TopLeft() + (to - from));
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &bar);

    // From the floating frame into the left band: docks on the left.
    Drag(Background(), CPoint(client.left + 5, client.CenterPoint().y));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.m_dwStyle & CBRS_ALIGN_LEFT);
    CRect docked;
    bar.GetWindowRect(&docked);
    EXPECT_EQ(docked.left, client.left);
    EXPECT_GT(docked.Height(), docked.Width());

    // The right side is not allowed to this bar: a drop there floats it.
    Drag(Background(), CPoint(client.right - 5, client.CenterPoint().y));
    EXPECT_TRUE(bar.IsFloating());
    // Ctrl keeps a drop along an allowed side floating.
    Drag(Background(), CPoint(client.CenterPoint().x, client.bottom - 5), MK_CONTROL);
    EXPECT_TRUE(bar.IsFloating());
    Drag(Background(), CPoint(client.CenterPoint().x, client.top + 5));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.m_dwStyle & CBRS_ALIGN_TOP);
}

TEST_F(ControlBarDrag, EscapeSmallMovesAndButtonsLeaveTheBarWhereItIs) {
    CToolBar& bar = frame->bar;
    CRect client = FrameClient();
    // Escape during the drag.
    Drag(Background(), client.CenterPoint(), 0, false);
    bar.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_FALSE(DragOutlineShown());
    EXPECT_FALSE(bar.IsFloating());
    // A move below the drag distance is a click.
    Drag(Background(), Background() + CSize(1, 1));
    EXPECT_FALSE(bar.IsFloating());
    // A press on a button presses it; it does not drag.
    CRect button;
    bar.GetItemRect(0, &button);
    CPoint on = button.CenterPoint();
    bar.ClientToScreen(&on);
    Drag(on, client.CenterPoint());
    EXPECT_FALSE(bar.IsFloating());
}

TEST_F(ControlBarDrag, FloatingFrameMovedByItsCaptionDocksAtAnEdge) {
    CToolBar& bar = frame->bar;
    CRect client = FrameClient();
    frame->FloatControlBar(&bar, client.CenterPoint(), CBRS_ALIGN_TOP);
    ASSERT_TRUE(bar.IsFloating());
    CMiniDockFrameWnd* mini = bar.m_pMiniFrame;
    // Moved with the pointer in the middle of the frame: stays floating.
    ::SetCursorPos(client.CenterPoint().x + 30, client.CenterPoint().y);
    mini->SetWindowPos(nullptr, client.CenterPoint().x + 20, client.CenterPoint().y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(bar.IsFloating());
    // With the pointer at the bottom edge: docks at the bottom.
    ::SetCursorPos(client.CenterPoint().x, client.bottom - 4);
    mini->SetWindowPos(nullptr, client.CenterPoint().x, client.bottom - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.m_dwStyle & CBRS_ALIGN_BOTTOM);
}

TEST_F(ControlBarDrag, DoubleClickFloatsAndDocksBack) {
    CToolBar& bar = frame->bar;
    CPoint p = Background();
    bar.ScreenToClient(&p);
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(bar.IsFloating());
    p = Background();
    bar.ScreenToClient(&p);
    bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.m_dwStyle & CBRS_ALIGN_TOP);
}
