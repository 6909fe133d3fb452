// The bar plots of the chart kit: the item set's extremes, the rows a layout
// gives, the horizontal bars' lengths, frames and labels, and the vertical
// bars' rectangles around the base value and their symmetric scale.
#include "chart/barplot.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kMissing = CChartItemSet::kMissing;

CChartItemSet ValuesSet(std::initializer_list<double> values) {
    CChartItemSet set;
    for (double v : values) set.AppendItem(v, RGB(200, 0, 0), RGB(0, 0, 200), "", RGB(255, 255, 255));
    return set;
}

class BarPlots : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        dc = mem.GetDC(300, 200);
        ASSERT_NE(dc, nullptr);
        font.CreatePointFont(90, "Sans");
        old = dc->SelectObject(&font);
        dc->FillSolidRect(0, 0, 300, 200, kBack);
    }
    void TearDown() override { dc->SelectObject(old); }
    int CountColour(const RECT& r, COLORREF c) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }
    // The length of the bar of fill colour `c` on row y.
    int BarLength(int y, COLORREF c) {
        int n = 0;
        for (int x = 0; x < 300; ++x) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }

    static constexpr COLORREF kBack = RGB(0, 0, 0);
    CMemDC mem;
    CDC* dc = nullptr;
    CFont font;
    CFont* old = nullptr;
};

} // namespace

TEST(ChartItemSet, ExtremesRestartAtAMissingValue) {
    struct Case {
        std::vector<double> values;
        double max, min;
    };
    const Case cases[] = {
        {{kMissing, 5, 3}, 5, 3},
        {{5, kMissing, 3}, 3, 3},
        {{1, 9, -4}, 9, -4},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        CChartItemSet set;
        for (double v : c.values) set.AppendItem(v, 0, 0, "", 0);
        EXPECT_EQ(set.GetMaxValue(), c.max);
        EXPECT_EQ(set.GetMinValue(), c.min);
    }
    CChartItemSet set = ValuesSet({1, 2});
    EXPECT_EQ(set.GetRange(1).From, 1.0);
    EXPECT_EQ(set.GetRange(1).To, 2.0);
    EXPECT_THROW(set.GetValue(2), std::out_of_range);
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
}

TEST_F(BarPlots, RowsFollowTheRangesAndAZeroWideSetGivesNone) {
    CChartItemSet set;
    set.AddItem({0, 1}, 1, 0, 0, "", 0);
    set.AddItem({1, 2}, 1, 0, 0, "", 0);
    set.AddItem({2, 4}, 1, 0, 0, "", 0);
    CHorzBarPlot plot;
    plot.Layout(dc, CRect(0, 0, 200, 100), set);
    EXPECT_EQ(plot.GetRowSizes(), (std::vector<int>{25, 25, 50}));
    plot.ReleaseFont(dc);

    CChartItemSet flat;
    flat.AddItem({3, 3}, 10, RGB(200, 0, 0), 0, "x", 0);
    CHorzBarPlot none;
    none.Layout(dc, CRect(0, 0, 200, 100), flat);
    EXPECT_TRUE(none.GetRowSizes().empty());
    none.DrawWithFont(dc, CRect(0, 0, 200, 100), flat, nullptr, true);
    EXPECT_EQ(CountColour(RECT{0, 0, 300, 200}, RGB(200, 0, 0)), 0);
}

TEST_F(BarPlots, HorizontalBarsAreAtLeastFivePixelsLongAndFramedOnlyOnThickRows) {
    // Values 1, 0 and 1000 on rows of 40 pixels: the smallest positive bar
    // is still 5 long, the zero bar is not drawn.
    const COLORREF fill = RGB(200, 0, 0), edge = RGB(0, 0, 200);
    CChartItemSet set = ValuesSet({1, 0, 1000});
    CHorzBarPlot plot;
    const CRect r(0, 0, 200, 120);
    plot.Layout(dc, r, set);
    plot.DrawWithFont(dc, r, set, nullptr, false);
    // Rows from the bottom: item 0 at 80..120, item 1 at 40..80, item 2 at 0..40.
    EXPECT_EQ(BarLength(100, fill) + BarLength(100, edge), 5);
    EXPECT_EQ(BarLength(60, fill) + BarLength(60, edge), 0);
    EXPECT_EQ(BarLength(20, fill) + BarLength(20, edge), 200);
    EXPECT_GT(CountColour(RECT{0, 0, 300, 40}, edge), 0);   // the 3-D frame's bottom-right edge

    // Rows of 2 pixels: no frames anywhere.
    dc->FillSolidRect(0, 0, 300, 200, kBack);
    CChartItemSet thin;
    for (int i = 0; i < 50; ++i) thin.AppendItem(100, fill, edge, "", 0);
    CHorzBarPlot thinPlot;
    thinPlot.Layout(dc, CRect(0, 0, 200, 100), thin);
    thinPlot.DrawWithFont(dc, CRect(0, 0, 200, 100), thin, nullptr, false);
    EXPECT_GT(CountColour(RECT{0, 0, 300, 200}, fill), 0);
    EXPECT_EQ(CountColour(RECT{0, 0, 300, 200}, edge), 0);
}

TEST_F(BarPlots, NoHorizontalBarWhenTheWidestLabelFillsThePlot) {
    const COLORREF fill = RGB(200, 0, 0);
    CChartItemSet set;
    set.AppendItem(10, fill, fill, "a label far wider than the plot", RGB(255, 255, 255));
    set.AppendItem(20, fill, fill, "", RGB(255, 255, 255));
    CHorzBarPlot plot;
    const CRect r(0, 0, 40, 100);
    plot.Layout(dc, r, set);
    ASSERT_GE(plot.GetWidestLabel(), r.Width());
    plot.DrawWithFont(dc, r, set, nullptr, true);
    EXPECT_EQ(CountColour(RECT{0, 0, 300, 200}, fill), 0);
}

TEST_F(BarPlots, VerticalBarsStandOnTheBaseValueAndAreAtLeastFiveHigh) {
    CChartItemSet set = ValuesSet({kMissing, 10, 0, -10});
    CVertBarPlot plot;
    const CRect r(0, 0, 200, 101);
    plot.Layout(dc, r, set);
    plot.SetValueRange(-20, 20);
    struct Case {
        int item;
        RECT rect;
    };
    // Range -20 .. 20 over 101 rows: the base value 0 at row 51 (50.5 rounded).
    const Case cases[] = {
        {0, {0, 46, 50, 51}},      // missing: a 5-pixel bar at the base
        {1, {50, 25, 100, 51}},
        {2, {100, 46, 150, 51}},   // the base value itself
        {3, {150, 51, 200, 76}},
    };
    for (const Case& c : cases) {
        RECT out{};
        plot.GetItemRect(set, set.GetRange(c.item), set.GetValue(c.item), &out);
        EXPECT_EQ(out.left, c.rect.left) << c.item;
        EXPECT_EQ(out.top, c.rect.top) << c.item;
        EXPECT_EQ(out.right, c.rect.right) << c.item;
        EXPECT_EQ(out.bottom, c.rect.bottom) << c.item;
    }
    plot.DrawWithFont(dc, r, set, nullptr, false);
    // The missing item draws nothing; the others fill their rectangles.
    EXPECT_EQ(CountColour(RECT{0, 0, 50, 101}, RGB(200, 0, 0)), 0);
    EXPECT_EQ(CountColour(RECT{50, 25, 100, 51}, RGB(200, 0, 0)), 50 * 26);
}

TEST(VertBarPlot, SymmetricScaleAroundTheBase) {
    CVertBarPlot plot;
    std::vector<CString> labels{"-7", "3"};
    plot.SetSymmetricScale(labels);
    EXPECT_EQ(plot.GetLowBound(), -8);
    EXPECT_EQ(plot.GetHighBound(), 8);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels.front(), CString("-8"));
    EXPECT_EQ(labels[4], CString("0"));
    EXPECT_EQ(labels.back(), CString("8"));
}
