// The kit's tab control with one window per tab: the selected tab's window
// covers the display area, the others are hidden, the user's change of tab
// switches them before the parent hears of it.
#include "kit/xttabctrl.h"
#include "kit_fixture.h"

#include <string>

namespace {

// An owner that counts the tab changes it hears (the tab's other notices
// carry plain headers only).
class CTabOwner : public CWnd {
public:
    int changes = 0;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGE) ++changes;
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

class TabCtrl : public KitTest {
protected:
    CTabOwner owner;
    CXTTabCtrl tabs;
    CWnd pages[3];
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(10, 10, 310, 210), &owner, 6639));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pages[i].CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, owner.m_hWnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(700 + i))));
    }
    // Which pages are visible, as a string of 0/1.
    std::string Shown() const {
        std::string s;
        for (const CWnd& p : pages) s += p.IsWindowVisible() ? '1' : '0';
        return s;
    }
    // The display area in the owner's coordinates.
    CRect Display() {
        CRect r;
        tabs.GetClientRect(&r);
        tabs.AdjustRect(FALSE, &r);
        tabs.MapWindowPoints(&owner, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }
    CRect PageRect(int i) {
        CRect r;
        pages[i].GetWindowRect(&r);
        owner.ScreenToClient(&r);
        return r;
    }
    void ClickTab(int i) {
        CRect r;
        tabs.GetItemRect(i, &r);
        win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y, 0);
        win32ui::PumpPendingMessages();
    }
};

}  // namespace

TEST_F(TabCtrl, SelectedTabShowsItsWindowOverTheDisplayArea) {
    EXPECT_TRUE(tabs.AddControl("上市", &pages[0]));
    EXPECT_TRUE(tabs.AddControl("上櫃", &pages[1]));
    EXPECT_TRUE(tabs.AddControl("期貨", &pages[2], 1, 2));  // between the two
    EXPECT_FALSE(tabs.AddControl("重複", &pages[0]));       // already held
    EXPECT_FALSE(tabs.AddControl("無", nullptr));
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetView(1), &pages[2]);
    EXPECT_EQ(tabs.GetViewIndex(&pages[1]), 2);
    EXPECT_EQ(tabs.GetActiveView(), &pages[0]);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(PageRect(0), Display());

    // Each case: how the tab changes, then the window expected on top.
    struct Case {
        const char* how;
        int tab;
        const char* shown;
        bool noticed;
    } cases[] = {
        {"click", 2, "010", true},
        {"click", 1, "001", true},
        {"call", 0, "100", false},
        {"call", 5, "100", false},  // no such tab: nothing changes
    };
    for (const Case& c : cases) {
        owner.changes = 0;
        if (std::string(c.how) == "click") ClickTab(c.tab);
        else tabs.SetActiveView(c.tab);
        EXPECT_EQ(Shown(), c.shown) << c.how << " " << c.tab;
        EXPECT_EQ(owner.changes, c.noticed ? 1 : 0) << c.how << " " << c.tab;
    }
    CRect shownRect = PageRect(0);
    EXPECT_EQ(shownRect, Display());
}

TEST_F(TabCtrl, WindowsFollowTheSizeAndLeaveWithTheirTab) {
    ASSERT_TRUE(tabs.AddControl("上市", &pages[0]));
    ASSERT_TRUE(tabs.AddControl("上櫃", &pages[1]));
    tabs.SetActiveView(&pages[1]);
    EXPECT_EQ(Shown(), "010");
    tabs.MoveWindow(20, 20, 360, 260);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(PageRect(1), Display());
    EXPECT_EQ(PageRect(1).Width(), Display().Width());

    EXPECT_TRUE(tabs.DeleteView(&pages[1]));  // the selected one goes
    EXPECT_FALSE(tabs.DeleteView(&pages[1]));
    EXPECT_EQ(tabs.GetViewCount(), 1);
    EXPECT_TRUE(::IsWindow(pages[1].m_hWnd));  // hidden, not destroyed
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(tabs.GetActiveView(), &pages[0]);
}
