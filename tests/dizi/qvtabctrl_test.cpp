// The flat tab strip: clicks and buttons with the commands its parent reads,
// scroll mode, and selection kept in view.
#include "dizi/qvtabctrl.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks a tab strip through the WM_COMMAND messages it sends to its parent. The parent window
// logs each one as "id:code", taken from the low and high words of wParam, and reports it as
// handled without passing it on. Each test first calls Make, which builds parent and strip at a
// chosen width and tab count, then clicks and compares selection, scroll position and log.
class CCommandLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return TRUE;
    }
};

class QVTabTest : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, because the width against the number of tabs
    // decides whether the strip scrolls. There are eight names, so count may be at most 8.
    void Make(int width, int count) {
        win32ui::EnsureTestApplication();
        parent.CreateEx(0, nullptr, "pane", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 300, nullptr, nullptr);
        parent.ShowWindow(SW_SHOW);
        parent.MoveWindow(0, 0, 800, 300);
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 20), &parent, 9115));
        const char* names[] = {"分時走勢", "技術分析", "成交明細", "分價量表", "最佳五檔", "相關新聞", "基本資料", "財務報表"};
        for (int i = 0; i < count; ++i) tabs.InsertTab(i, names[i]);
        // Selects without notifying, so the log is still empty when a test begins.
        tabs.SetCurSel(0);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The point is in client coordinates of h, which may be the strip or one of its buttons.
    void Click(HWND h, CPoint p) {
        win32ui::SimulateMouse(h, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::SimulateMouse(h, WM_LBUTTONUP, p.x, p.y, 0);
        win32ui::PumpPendingMessages();
    }
    CCommandLog parent;
    CQVTabCtrl tabs;
};

TEST_F(QVTabTest, AClickChoosesATabAndTellsTheParent) {
    Make(600, 3);
    EXPECT_FALSE(tabs.IsScrollMode());
    EXPECT_FALSE(tabs.GetButton(CQVTabCtrl::ButtonBack)->IsWindowVisible());
    Click(tabs.m_hWnd, tabs.GetTabRect(2).CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // 9115 is the control id given in Make, and 1 is the code sent for a changed selection.
    EXPECT_EQ(parent.log, std::vector<std::string>{"9115:1"});
    tabs.SetCurSel(1);   // without notification
    EXPECT_EQ(parent.log.size(), 1u);
    tabs.SetCurSel(0, TRUE);
    EXPECT_EQ(parent.log.back(), "9115:1");
    tabs.RemoveAllTabs();
    EXPECT_EQ(tabs.GetTabCount(), 0);
    EXPECT_EQ(tabs.GetCurSel(), -1);
}

TEST_F(QVTabTest, TabsThatDoNotFitScrollAndKeepTheSelectionInView) {
    // Eight tabs in 260 pixels overflow, whereas three in 600 did not.
    Make(260, 8);
    ASSERT_TRUE(tabs.IsScrollMode());
    CWnd* on = tabs.GetButton(CQVTabCtrl::ButtonOn);
    ASSERT_TRUE(on->IsWindowVisible());
    tabs.SetCurSel(7);
    EXPECT_GT(tabs.GetFirstVisible(), 0);
    // A non-empty rectangle that ends inside the list area shows that the last tab was scrolled
    // into view.
    EXPECT_FALSE(tabs.GetTabRect(7).IsRectEmpty());
    EXPECT_LE(tabs.GetTabRect(7).right, tabs.GetTabListRect().right);
    tabs.SetCurSel(0);
    EXPECT_EQ(tabs.GetFirstVisible(), 0);

    // The buttons step the selection and tell the parent.
    CRect r;
    // Measured on one button and reused for the other two, each time relative to the button
    // clicked.
    on->GetClientRect(&r);
    Click(on->m_hWnd, r.CenterPoint());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    CWnd* back = tabs.GetButton(CQVTabCtrl::ButtonBack);
    Click(back->m_hWnd, r.CenterPoint());
    Click(back->m_hWnd, r.CenterPoint());   // already at the first tab
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Three clicks leave two entries: a step that cannot move the selection sends no command.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"9115:1", "9115:1"}));

    CWnd* rotate = tabs.GetButton(CQVTabCtrl::ButtonRotate);
    Click(rotate->m_hWnd, r.CenterPoint());
    EXPECT_TRUE(tabs.GetTabRotate());
    // Rotating has its own code, 7, so the parent can tell it from a selection change.
    EXPECT_EQ(parent.log.back(), "9115:7");
}

} // namespace
