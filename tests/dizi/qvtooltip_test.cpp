// Tool tips added by window and by rectangle show their text when the mouse
// rests on the tool, with no relaying by the page.
#include "dizi/qvtooltip.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that hovering over a tool brings up its text, using simulated mouse moves sent straight
// to the tool's window. The fixture puts a button on a page and creates the tip for that page;
// tests add tools, move the mouse and ask Shown for the text. Visibility is read from the tip's
// own style bit, after a check that the handle still names a window.
bool Visible(HWND h) { return ::IsWindow(h) && (::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE); }

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "頁面", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320,
                                  200, nullptr, nullptr));
        ASSERT_TRUE(button.Create("查詢", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &page, 1116));
        ASSERT_TRUE(tip.Create(&page));
        // A 10 ms initial delay keeps the wait for each tip short.
        tip.SetDelayTime(TTDT_INITIAL, 10);
    }
    void TearDown() override {
        // The tip goes first, while the page it was created for still exists.
        tip.DestroyWindow();
        page.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Waits by pumping messages until the tip appears. Failures come back as bracketed texts, so a
    // failed comparison says which stage was not reached.
    std::string Shown() {
        if (!win32ui::PumpMessagesUntil([&] { return Visible(tip.m_hWnd); })) return "(not shown)";
        // The text of the tool the tip shows.
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        // The first message fills ti with the identity of the current tool, and TTM_GETTEXT uses
        // that identity to find the text. The buffer is attached in between, and its size is
        // passed as the limit.
        if (!tip.SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti))) return "(no tool)";
        char text[256] = "";
        ti.lpszText = text;
        tip.SendMessage(TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&ti));
        return text;
    }
    void Leave(HWND from) {
        ::SendMessage(from, WM_MOUSELEAVE, 0, 0);
        // The point 300, 150 is outside the button and the rectangles used in these tests, so no
        // other tip starts.
        win32ui::SimulateMouse(page.m_hWnd, WM_MOUSEMOVE, 300, 150, 0);
        win32ui::PumpPendingMessages();
    }
    CWnd page;
    CButton button;
    CQVToolTip tip;
};

TEST_F(ToolTipTest, WindowToolShowsItsTextWithoutRelaying) {
    ASSERT_TRUE(tip.AddWindowTool(&button, "搜尋商品"));
    ASSERT_TRUE(tip.AddWindowTool(&button, "搜尋代碼"));  // the same window: new text, one tool
    EXPECT_EQ(tip.GetToolCount(), 1);
    win32ui::SimulateMouse(button.m_hWnd, WM_MOUSEMOVE, 20, 10, 0);
    EXPECT_EQ(Shown(), "搜尋代碼");
    Leave(button.m_hWnd);
    EXPECT_FALSE(Visible(tip.m_hWnd));
}

TEST_F(ToolTipTest, RectangleToolsShowTheirOwnTexts) {
    const CRect left(100, 60, 180, 120), right(200, 60, 280, 120);
    ASSERT_TRUE(tip.AddRectTool(&page, "成交量", left, 1));
    ASSERT_TRUE(tip.AddRectTool(&page, "漲跌幅", right, 2));
    // 240, 90 is the centre of the right rectangle, in page coordinates, and outside the left one.
    win32ui::SimulateMouse(page.m_hWnd, WM_MOUSEMOVE, 240, 90, 0);
    EXPECT_EQ(Shown(), "漲跌幅");
}

TEST_F(ToolTipTest, ClearingRemovesTheToolsOfOneWindowOrAll) {
    const CRect r(100, 60, 180, 120);
    ASSERT_TRUE(tip.AddWindowTool(&button, "搜尋"));
    ASSERT_TRUE(tip.AddRectTool(&page, "a", r, 1));
    // Same window and rectangle as the tool before, but another id, so it counts as a separate
    // tool.
    ASSERT_TRUE(tip.AddRectTool(&page, "b", r, 2));
    EXPECT_EQ(tip.GetToolCount(), 3);
    tip.ClearAllToolTip(&page);
    // Only the page's two rectangle tools go. The button keeps its tool although it is a child of
    // the page: 3 - 2 = 1.
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.ClearAllToolTip();
    EXPECT_EQ(tip.GetToolCount(), 0);
    // A null window or a null text is refused with FALSE.
    EXPECT_FALSE(tip.AddWindowTool(nullptr, "x"));
    EXPECT_FALSE(tip.AddWindowTool(&button, nullptr));
}

}  // namespace
