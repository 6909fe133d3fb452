// The performance chart's layers: the line layer's ranges, lines and markers
// and the bar layer's symmetric range and bar rectangles.
#include "chart/chartlayer.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kNoValue = CChartItemSet::kMissing;

ChartSeriesRec Line(std::vector<ChartPair> points, bool emphasis = false, COLORREF colour = RGB(0, 200, 0)) {
    ChartSeriesRec r;
    r.Points = std::move(points);
    r.Emphasis = emphasis;
    r.Color = colour;
    return r;
}

ChartSeriesRec Bar(double value, COLORREF colour = RGB(200, 0, 0)) {
    ChartSeriesRec r;
    r.Value = value;
    r.Color = colour;
    r.Name = "2330";
    return r;
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        dc = mem.GetDC(300, 200);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(0, 0, 300, 200, RGB(0, 0, 0));
    }
    // An exact colour match over all 300 x 200 pixels, so blended edge pixels count for nothing.
    // The black fill in SetUp keeps old bitmap contents out of the tally.
    int Count(COLORREF c) {
        int n = 0;
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 200; ++y) n += dc->GetPixel(x, y) == c ? 1 : 0;
        return n;
    }
    CMemDC mem;
    CDC* dc = nullptr;
};

} // namespace

TEST(LineLayer, RangesOfThePointsAFlatOneWidenedAndRoundedToFives) {
    struct Case {
        std::vector<ChartPair> points;
        double ylo, yhi, xlo, xhi;
    };
    // The second case puts 99 beside a missing x: the y range must still reach 100, where 47 alone
    // would round up to 50, while the x range stays 0 .. 10.
    const Case cases[] = {
        // 12.3 widened to 11.7 .. 12.9, then out to the steps of 5.
        {{{0, 12.3}, {1, 12.3}, {2, kNoValue}}, 10, 15, 0, 2},
        // Each coordinate counts where it is not missing.
        {{{0, 3}, {10, 47}, {kNoValue, 99}}, 0, 100, 0, 10},
    };
    for (const Case& c : cases) {
        CLineLayer layer;
        layer.SetData({Line(c.points)}, -1, 0);
        double lo, hi, xlo, xhi;
        layer.GetYRange(&lo, &hi);
        layer.GetXRange(&xlo, &xhi);
        EXPECT_EQ(lo, c.ylo);
        EXPECT_EQ(hi, c.yhi);
        EXPECT_EQ(xlo, c.xlo);
        EXPECT_EQ(xhi, c.xhi);
    }
}

TEST_F(Layers, LinesJoinTheirPointsAndThePickedOneGetsMarkers) {
    CLineLayer layer;
    // The layer keeps 4 pixels free at the left of the rectangle it is given, so 204 across leaves
    // 200 for the line.
    layer.SetRect(RECT{0, 0, 204, 100});
    EXPECT_EQ(layer.GetLayerRect().left, 4);
    const COLORREF green = RGB(0, 200, 0), blue = RGB(0, 0, 200);
    // The green series has one point without an x among three complete ones. The blue series has
    // no complete point, so it must leave no pixel at all.
    layer.SetData({Line({{0, 0}, {kNoValue, 5}, {5, 10}, {10, 20}}, true, green),
                   Line({{kNoValue, kNoValue}, {3, kNoValue}}, false, blue)},
                  0, 0);
    layer.Draw(dc);
    EXPECT_GT(Count(green), 0);
    EXPECT_EQ(Count(blue), 0);
    ASSERT_EQ(layer.GetHitRects().size(), 3u);   // the three points with both coordinates
    for (const RECT& r : layer.GetHitRects()) {
        EXPECT_EQ(r.right - r.left, 6);
        EXPECT_EQ(r.bottom - r.top, 6);
    }
    layer.DrawMarkers(dc, RGB(255, 255, 0));
    // Each marker's square holds 6 x 6 = 36 pixels. Asking for 20 of them leaves room for a shape
    // that does not fill its corners.
    EXPECT_GE(Count(RGB(255, 255, 0)), 3 * 20);
}

TEST_F(Layers, BarsAroundZeroInASymmetricRange) {
    struct Case {
        std::vector<double> values;
        double lo, hi;
    };
    // The value furthest from zero sets both ends: -7 outweighs 3 and gives -10 .. 10. With
    // nothing but missing values the range collapses to 0 .. 0.
    const Case cases[] = {
        {{5, 20}, -30, 30},
        {{-7, 3}, -10, 10},
        {{kNoValue, kNoValue}, 0, 0},
    };
    for (const Case& c : cases) {
        CBarLayer layer;
        std::vector<ChartSeriesRec> series;
        for (double v : c.values) series.push_back(Bar(v));
        layer.SetData(series, -1, RGB(255, 255, 255));
        double lo, hi;
        layer.GetYRange(&lo, &hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
        // A leading spacer, then a bar and a spacer per record.
        EXPECT_EQ(layer.GetItems().GetCount(), 2 * static_cast<int>(c.values.size()) + 1);
    }
    // Drawn: one rectangle per item, spacers included; missing values no bar.
    CBarLayer layer;
    layer.SetRect(RECT{0, 0, 284, 180});
    layer.SetData({Bar(5), Bar(20), Bar(kNoValue, RGB(0, 0, 200))}, -1, RGB(255, 255, 255));
    layer.Draw(dc);
    // Three records make 1 + 3 x 2 = 7 items. The missing third value keeps its place and
    // rectangle, and only its blue fill is left out.
    EXPECT_EQ(layer.GetHitRects().size(), 7u);
    EXPECT_GT(Count(RGB(200, 0, 0)), 0);
    EXPECT_EQ(Count(RGB(0, 0, 200)), 0);
}
