// The split window driven as the page drives it: areas created from a saved
// layout, bar drags with the mouse, resizes, splits and merges, and saved
// layouts that cannot be used.
#include "split_fixture.h"

#include <gtest/gtest.h>

#include <string>

IMPLEMENT_DYNCREATE(CTestAreaWnd, CWnd)
BEGIN_MESSAGE_MAP(CTestAreaWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// A page of 1000 x 1000: the left half, and the right half split in two rows.
CArea ThreeAreas() {
    CArea a;
    a.SetBar(2);
    a.SetBorder(1);
    a.SetSize(1000, 1000);
    a.SetPaneCount(3);
    a.SetPaneRect(0, RECT{1, 1, 499, 999});
    a.SetPaneRect(1, RECT{501, 1, 999, 499});
    a.SetPaneRect(2, RECT{501, 501, 999, 999});
    return a;
}

std::string Str(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

int g_infos[3] = {10, 11, 12};
void* const kInfos[32] = {&g_infos[0], &g_infos[1], &g_infos[2]};

TEST(SplitWnd, AreasAreCreatedFromTheLayoutAtTheWindowSize) {
    SplitHost h(600, 400);
    ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    ASSERT_EQ(h.split.GetAreaCount(), 3);
    // 499 x 0.6 = 299.4, 499 x 0.4 = 199.6; bars stay 2 wide, the border 1.
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,299,399");
    EXPECT_EQ(Str(h.WindowRectOf(1)), "301,1,599,200");
    EXPECT_EQ(Str(h.WindowRectOf(2)), "301,202,599,399");
    for (int i = 0; i < 3; ++i) {
        auto* area = dynamic_cast<CTestAreaWnd*>(h.split.GetAreaWnd(i));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->m_info, &g_infos[i]);
        EXPECT_EQ(h.split.FindArea(area), i);
        EXPECT_EQ(Str(CRect(h.split.m_rcArea[i])), Str(h.WindowRectOf(i)));
    }
}

TEST(SplitWnd, ADraggedLayoutIsSavedAndRestoredWithTheSameSharesAfterAResize) {
    CString saved;
    {
        SplitHost h(600, 400);
        ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
        // The gap between the left area and the right column is x 299..300.
        ASSERT_TRUE(win32ui::SimulateMouse(h.split.m_hWnd, WM_LBUTTONDOWN, 300, 100, MK_LBUTTON));
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(h.split.IsTracking());
        win32ui::SimulateMouse(h.split.m_hWnd, WM_MOUSEMOVE, 250, 100, MK_LBUTTON);
        win32ui::SimulateMouse(h.split.m_hWnd, WM_MOUSEMOVE, 200, 100, MK_LBUTTON);
        win32ui::SimulateMouse(h.split.m_hWnd, WM_LBUTTONUP, 200, 100, 0);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(h.split.IsTracking());
        EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,200,399");
        EXPECT_EQ(Str(h.WindowRectOf(1)), "202,1,599,200");
        EXPECT_EQ(Str(h.WindowRectOf(2)), "202,202,599,399");
        EXPECT_EQ(h.split.m_actions, std::vector<int>{CQVSplitWnd::ActionDrag});
        saved = h.split.SaveLayout();
    }
    SplitHost h(1200, 800);
    ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    ASSERT_TRUE(h.split.LoadLayout(saved));
    // Twice the size: the bar at 200 of 600 is at 400 of 1200.
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,400,799");
    EXPECT_EQ(Str(h.WindowRectOf(1)), "402,1,1199,400");
    EXPECT_EQ(Str(h.WindowRectOf(2)), "402,402,1199,799");
    // Shrunk and grown back, the areas are where they were.
    h.Resize(301, 217);
    h.Resize(1200, 800);
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,400,799");
    EXPECT_EQ(Str(h.WindowRectOf(2)), "402,402,1199,799");
}

TEST(SplitWnd, ClicksAwayFromABarMoveNothing) {
    SplitHost h(600, 400);
    ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    const CString before = h.split.SaveLayout();
    win32ui::SimulateMouse(h.split.m_hWnd, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);   // the border corner
    win32ui::SimulateMouse(h.split.m_hWnd, WM_MOUSEMOVE, 50, 50, MK_LBUTTON);
    win32ui::SimulateMouse(h.split.m_hWnd, WM_LBUTTONUP, 50, 50, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(h.split.IsTracking());
    EXPECT_EQ(h.split.SaveLayout(), before);
    EXPECT_TRUE(h.split.m_actions.empty());
}

class BadSavedLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(BadSavedLayout, IsRefusedAndTheAreasStay) {
    SplitHost h(600, 400);
    ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    const std::string before = Str(h.WindowRectOf(0)) + Str(h.WindowRectOf(1)) + Str(h.WindowRectOf(2));
    EXPECT_FALSE(h.split.LoadLayout(GetParam()));
    EXPECT_EQ(Str(h.WindowRectOf(0)) + Str(h.WindowRectOf(1)) + Str(h.WindowRectOf(2)), before);
    EXPECT_TRUE(h.split.m_actions.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, BadSavedLayout,
                         ::testing::Values("", "garbage", "600,400",
                                           "600,400;1,1,299,399;301,1,599,399",            // an area missing
                                           "600,400;1,1,900,399;301,1,599,200;301,202,599,399",  // past the edge
                                           "600,400;1,1,299,399;1,1,599,200;301,202,599,399",    // overlapping
                                           "0,0;1,1,2,2;3,3,4,4;5,5,6,6"));

TEST(SplitWnd, ALayoutThatIsNotValidGivesOneArea) {
    SplitHost h(600, 400);
    CArea broken = ThreeAreas();
    broken.SetPaneRect(2, RECT{501, 501, 1999, 999});   // beyond the page
    ASSERT_TRUE(h.split.CreatePanes(broken, kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    ASSERT_EQ(h.split.GetAreaCount(), 1);
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,599,399");
}

TEST(SplitWnd, SplitAndMergeMakeAndDestroyAreaWindowsAndReport) {
    SplitHost h(600, 400);
    ASSERT_TRUE(h.split.CreatePanes(ThreeAreas(), kInfos, RUNTIME_CLASS(CTestAreaWnd)));
    int extra = 99;
    ASSERT_TRUE(h.split.CheckCanSplit(0, 1));
    ASSERT_TRUE(h.split.Split(0, 1, &extra));   // the left area in two rows
    ASSERT_EQ(h.split.GetAreaCount(), 4);
    EXPECT_EQ(dynamic_cast<CTestAreaWnd*>(h.split.GetAreaWnd(3))->m_info, &extra);
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,299,199");
    EXPECT_EQ(Str(h.WindowRectOf(3)), "1,201,299,399");
    EXPECT_FALSE(h.split.Split(0, 2, &extra));   // a three-way type needs Split3

    int a = 1, b = 2;
    ASSERT_TRUE(h.split.Split3(1, 2, &a, &b));   // the top right area in three columns
    ASSERT_EQ(h.split.GetAreaCount(), 6);

    HWND gone = h.split.GetAreaWnd(3)->m_hWnd;
    ASSERT_TRUE(h.split.CanMergedBy(3, 2));
    ASSERT_TRUE(h.split.MergedBy(3, 2));   // the area above takes the bottom left one
    EXPECT_FALSE(::IsWindow(gone));
    ASSERT_EQ(h.split.GetAreaCount(), 5);
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,299,399");
    EXPECT_EQ(h.split.m_actions, (std::vector<int>{CQVSplitWnd::ActionSplit, CQVSplitWnd::ActionSplit,
                                                   CQVSplitWnd::ActionMerge}));
    // The new layout is the base of resizes.
    h.Resize(1200, 800);
    EXPECT_EQ(Str(h.WindowRectOf(0)), "1,1,598,799");
}

} // namespace
