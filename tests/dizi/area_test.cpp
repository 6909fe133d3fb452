// Split layouts: splitting, merging, validity, the text form and scaling.
#include "dizi/area.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 1000 x 600 page, bar 2, border 1.
CArea Page() {
    CArea a;
    a.SetBar(2);
    a.SetBorder(1);
    a.SetMinSize(1);
    a.SetSinglePane(1000, 600);
    return a;
}

std::string Rects(const CArea& a) {
    std::string s;
    for (int i = 0; i < a.GetPaneCount(); ++i) {
        CRect r = a.GetPaneRect(i);
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    }
    return s;
}

struct SplitCase {
    int type;
    const char* rects;
};

class AreaSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(AreaSplit, ThePaneKeepsTheFirstPartAndNewPanesAreAppended) {
    CArea a = Page();
    const int first = a.Split(0, GetParam().type);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(Rects(a), GetParam().rects);
    EXPECT_TRUE(a.IsValid());
}

// Inner width 998, height 598: two parts (998-2)/2 = 498; three (998-4)/3 = 331.
INSTANTIATE_TEST_SUITE_P(Types, AreaSplit,
                         ::testing::Values(SplitCase{0, "(1,1,499,599)(501,1,999,599)"},
                                           SplitCase{1, "(1,1,999,299)(1,301,999,599)"},
                                           SplitCase{2, "(1,1,332,599)(334,1,665,599)(667,1,999,599)"},
                                           SplitCase{3, "(1,1,999,199)(1,201,999,399)(1,401,999,599)"}));

TEST(Area, SplitIsRefusedWhenTheMinimumSizeOrTheCountWouldBeBroken) {
    CArea a;
    a.SetBar(2);
    a.SetBorder(1);
    a.SetMinSize(10);
    a.SetSinglePane(23, 100);   // inner width 21 < 2 x 10 + 2
    EXPECT_FALSE(a.CanSplit(0, 0));
    EXPECT_EQ(a.Split(0, 0), -1);
    EXPECT_TRUE(a.CanSplit(0, 1));
    EXPECT_FALSE(a.CanSplit(1, 1));   // no such pane
    EXPECT_FALSE(a.CanSplit(0, 4));   // no such type

    CArea full = Page();
    while (full.GetPaneCount() < kMaxAreaPanes) {
        int widest = 0;
        for (int i = 1; i < full.GetPaneCount(); ++i)
            if (full.GetPaneRect(i).Width() > full.GetPaneRect(widest).Width()) widest = i;
        ASSERT_GE(full.Split(widest, 0), 0);
    }
    EXPECT_FALSE(full.CanSplit(0, 1));
    EXPECT_TRUE(full.IsValid());
}

TEST(Area, MergingGivesThePaneToTheNeighbourOnThatSide) {
    CArea a = Page();
    a.Split(0, 0);   // 0 left, 1 right
    a.Split(1, 1);   // 1 right top, 2 right bottom
    // The left pane faces two panes on its right: no single neighbour.
    EXPECT_FALSE(a.CanMergedBy(0, 1));
    EXPECT_FALSE(a.CanMergedBy(1, 0));
    EXPECT_TRUE(a.CanMergedBy(2, 2));   // the top right pane takes the bottom one
    EXPECT_TRUE(a.CanMergedBy(1, 3));
    EXPECT_EQ(a.MergedBy(2, 2), 1);
    EXPECT_EQ(Rects(a), "(1,1,499,599)(501,1,999,599)");
    EXPECT_EQ(a.MergedBy(0, 1), 0);   // the right pane takes the left one and becomes pane 0
    EXPECT_EQ(Rects(a), "(1,1,999,599)");
    EXPECT_FALSE(a.CanMergedBy(0, 0));
}

TEST(Area, BarDragMovesTheWholeLineWithinTheMinimumSizes) {
    CArea a = Page();
    a.SetMinSize(20);
    a.Split(0, 0);   // bar at x 499..501
    a.Split(1, 1);   // right column split at y 299..301
    a.Split(0, 1);   // left column split too: the vertical bar has four panes
    int orientation = -1;
    EXPECT_TRUE(a.HitBar(POINT{500, 100}, &orientation));
    EXPECT_EQ(orientation, 0);
    EXPECT_TRUE(a.HitBar(POINT{700, 300}, &orientation));
    EXPECT_EQ(orientation, 1);
    EXPECT_FALSE(a.HitBar(POINT{700, 100}, &orientation));

    int before[kMaxAreaPanes], after[kMaxAreaPanes], nb = 0, na = 0;
    EXPECT_EQ(a.AdjustTrackingPanes(0, POINT{500, 100}, POINT{300, 100}, before, &nb, after, &na), -199);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(na, 2);
    EXPECT_EQ(Rects(a), "(1,1,300,299)(302,1,999,299)(302,301,999,599)(1,301,300,599)");
    // Past the far pane's minimum size the bar stops.
    EXPECT_EQ(a.AdjustTrackingPanes(0, POINT{301, 10}, POINT{5000, 10}, before, &nb, after, &na), 999 - 20 - 2 - 300);
    EXPECT_EQ(a.GetPaneRect(1).Width(), 20);
    EXPECT_TRUE(a.IsValid());
    // No bar at the point: nothing moves.
    CArea same = a;
    EXPECT_EQ(a.AdjustTrackingPanes(0, POINT{100, 100}, POINT{200, 100}, before, &nb, after, &na), 0);
    EXPECT_TRUE(a == same);
}

struct BadLayout {
    const char* text;
    const char* why;
};

class AreaParse : public ::testing::TestWithParam<BadLayout> {};

TEST_P(AreaParse, BadTextIsRefusedAndLeavesTheLayout) {
    CArea a = Page();
    a.Split(0, 0);
    const CArea before = a;
    EXPECT_FALSE(a.Parse(GetParam().text)) << GetParam().why;
    EXPECT_TRUE(a == before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaParse,
    ::testing::Values(BadLayout{"", "empty"}, BadLayout{"1000,600", "no pane"},
                      BadLayout{"0,600;1,1,10,10", "no width"},
                      BadLayout{"1000,600;1,1,1200,599", "pane past the size"},
                      BadLayout{"1000,600;1,1,600,599;500,1,999,599", "overlapping panes"},
                      BadLayout{"1000,600;1,1,1,599", "empty pane"},
                      BadLayout{"1000,600;1,1,499,599;", "missing pane"},
                      BadLayout{"1000,600;1,1,499", "short pane"},
                      BadLayout{"1000,600;1,1,499,599x", "trailing text"},
                      BadLayout{"99999999999,600;1,1,2,2", "number too large"},
                      BadLayout{"-5,-5;1,1,2,2", "negative size"}));

TEST(Area, TextFormRoundTrips) {
    CArea a = Page();
    a.Split(0, 0);
    a.Split(1, 3);
    CArea b = Page();
    ASSERT_TRUE(b.Parse(a.Format()));
    EXPECT_TRUE(a == b);
    EXPECT_STREQ(CArea().Format().GetString(), "0,0");
}

TEST(Area, ScalingKeepsSharesBarsAndTouchingEdges) {
    CArea base = Page();
    base.Split(0, 0);   // (1,1,499,599)(501,1,999,599)
    base.Split(1, 1);   // right: (501,1,999,299)(501,301,999,599)
    CArea a;
    a.ScaleFrom(base, 500, 300);
    // 499 -> 249.5 -> 250; the left edge of the right column is the scaled
    // bar start 499 * 0.5 = 249.5 -> 250, plus the bar.
    EXPECT_EQ(Rects(a), "(1,1,250,299)(252,1,499,150)(252,152,499,299)");
    EXPECT_TRUE(a.IsValid());
    // Laid out again at the first size from the same base: the same layout.
    CArea back;
    back.ScaleFrom(base, 1000, 600);
    EXPECT_TRUE(back == base);
}

} // namespace
