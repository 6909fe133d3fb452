// The column of wizard steps: items stacked downwards, the active item, and
// clicks that choose an item only when none is fixed.
#include "dizi/verticaltab.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a column of three steps in a host window and clicks on it with and without a fixed item.
// The host keeps only the notification code of each command, so its list shows whether a choice
// was announced, while the active item has to be asked of the control.
class CStepHost : public CWnd {
public:
    std::vector<int> chosen;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        chosen.push_back(HIWORD(wParam));
        return TRUE;
    }
};

TEST(VerticalTab, StepsStackAndAClickChoosesOnlyWhenNoneIsFixed) {
    win32ui::EnsureTestApplication();
    CStepHost host;
    host.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
    host.ShowWindow(SW_SHOW);
    CVerticalTab steps;
    ASSERT_TRUE(steps.Create(WS_VISIBLE, CRect(0, 0, 120, 300), &host, 8464));
    steps.AddItem("選擇版面");
    steps.AddItem("報表種類", "委託、成交、庫存");
    steps.AddItem("完成");
    ASSERT_EQ(steps.GetItemCount(), 3);
    EXPECT_EQ(std::string(steps.GetItemSecondLine(1)), "委託、成交、庫存");
    EXPECT_EQ(steps.GetItemRect(1).top, steps.GetItemRect(0).bottom);
    steps.SetActiveItem(1);
    steps.SetFixedItem(1);
    auto click = [&](int item) {
        // The item's rectangle is asked for at each click, so the test depends on no item height.
        const CPoint p = steps.GetItemRect(item).CenterPoint();
        win32ui::SimulateMouse(steps.m_hWnd, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::SimulateMouse(steps.m_hWnd, WM_LBUTTONUP, p.x, p.y, 0);
        win32ui::PumpPendingMessages();
    };
    click(2);
    EXPECT_EQ(steps.GetActiveItem(), 1);
    // Neither SetActiveItem nor the blocked click has notified the host.
    EXPECT_TRUE(host.chosen.empty());
    // -1 lifts the fixing, and the same click now moves the active item from 1 to 2.
    steps.SetFixedItem(-1);
    click(2);
    EXPECT_EQ(steps.GetActiveItem(), 2);
    EXPECT_EQ(host.chosen, std::vector<int>{CVerticalTab::kItemChosen});
    steps.RemoveAllItems();
    EXPECT_EQ(steps.GetItemCount(), 0);
    EXPECT_EQ(steps.GetActiveItem(), -1);
    // Both windows go while their objects, locals of this test, still exist.
    host.DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
