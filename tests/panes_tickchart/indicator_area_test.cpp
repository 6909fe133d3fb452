// The tick chart's indicator area: the values of the indicators computed
// from the trades, and where the area lies among the others.
#include "panes/tick/chart/tickchartind.h"
#include "panes/tick/chart/tickchartrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tickchart;

namespace {

// Four trades: outer 10, inner 4, a trade without a valid time, outer 6
// (prices 100, 98, -, 101), then one of no side.
std::vector<IndTrade> Trades() {
    return {{32400, 100, 10, kSideOuter},
            {32401, 98, 4, kSideInner},
            {0, 99, 50, kSideOuter},
            {32460, 101, 6, kSideOuter},
            {32461, 100, 5, 0}};
}

std::vector<double> Values(const IndLine& l) { return l.values; }

bool SameSeries(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i]) != std::isnan(got[i])) return false;
        if (!std::isnan(want[i]) && std::abs(want[i] - got[i]) > 1e-9) return false;
    }
    return true;
}

TEST(TickIndicatorValues, SeriesOfTheTradeIndicators) {
    const double N = kIndNoValue;
    struct Case {
        int id;
        std::vector<std::vector<double>> lines;
        double high, low;
        bool bars;
    };
    const Case cases[] = {
        {1, {{1, 1, N, 2, 2}, {0, 1, N, 1, 1}}, 2, 0, false},        // outer and inner counts
        {2, {{10, 10, N, 16, 16}, {0, 4, N, 4, 4}}, 16, 0, false},   // outer and inner volumes
        {29, {{10, 6, N, 12, 12}}, 12, 0, false},                    // volume difference
        {30, {{1, 0, N, 1, 1}}, 1, 0, false},                        // count difference
        {47, {{100, (1000 + 392) / 14.0, N, (1392 + 606) / 20.0, (1998 + 500) / 25.0}},
         100, (1000 + 392) / 14.0, false},                          // average price, not from zero
        {48, {{10, 4, N, 6, 5}}, 10, 0, true},                      // each trade's volume
    };
    for (const Case& k : cases) {
        IndResult r;
        ASSERT_TRUE(ComputeTradeIndicator(k.id, Trades(), r)) << k.id;
        ASSERT_EQ(r.lines.size(), k.lines.size()) << k.id;
        for (size_t j = 0; j < k.lines.size(); ++j)
            EXPECT_TRUE(SameSeries(Values(r.lines[j]), k.lines[j])) << k.id << " line " << j;
        EXPECT_NEAR(r.high, k.high, 1e-9) << k.id;
        EXPECT_NEAR(r.low, k.low, 1e-9) << k.id;
        EXPECT_EQ(r.bars, k.bars) << k.id;
    }
    // Outer trades are drawn as rises, inner ones as falls, each named.
    IndResult r;
    ASSERT_TRUE(ComputeTradeIndicator(2, Trades(), r));
    EXPECT_EQ(r.lines[0].color, 28);
    EXPECT_EQ(r.lines[0].name, kStrOuterSide);
    EXPECT_EQ(r.lines[1].color, 29);
    EXPECT_EQ(r.lines[1].name, kStrInnerSide);
}

TEST(TickIndicatorValues, DifferencesBelowZeroAndIndicatorsTheTradesDoNotGive) {
    IndResult r;
    ASSERT_TRUE(ComputeTradeIndicator(29, {{32400, 50, 3, kSideInner}, {32401, 50, 1, kSideOuter}}, r));
    EXPECT_EQ(r.high, 0);
    EXPECT_EQ(r.low, -3);
    EXPECT_TRUE(r.zeroLine);
    EXPECT_TRUE(r.HasValues());
    // No trades: the lines are empty and nothing is to be drawn.
    ASSERT_TRUE(ComputeTradeIndicator(1, {}, r));
    EXPECT_FALSE(r.HasValues());
    // Bid and ask, market breadth and option indicators come from data the
    // chart does not hold.
    for (int id : {0, 3, 5, 9, 37, 51, 64, 69}) {
        EXPECT_FALSE(IsTradeIndicator(id)) << id;
        EXPECT_FALSE(ComputeTradeIndicator(id, Trades(), r)) << id;
        EXPECT_TRUE(r.lines.empty()) << id;
    }
}

TEST(TickIndicatorArea, LiesUnderThePriceAndVolumeAreasAboveTheTimeAxis) {
    const RECT client{0, 0, 600, 400};
    for (int volMode : {0, 1, 2}) {
        Metrics m{14, 32, 40, 30};
        Areas plain;
        ASSERT_TRUE(CalcAreas(client, m, volMode, -1, plain));
        EXPECT_TRUE(plain[kInd].IsRectEmpty()) << volMode;
        m.indicator = true;
        m.indLabelW = 52;
        Areas a;
        ASSERT_TRUE(CalcAreas(client, m, volMode, -1, a));
        const CRect& ind = a[kInd];
        ASSERT_FALSE(ind.IsRectEmpty()) << volMode;
        EXPECT_EQ(ind.Height(), plain[kCurve].Height() / 4) << volMode;
        EXPECT_EQ(ind.left, a[kPrice].left);
        EXPECT_EQ(ind.right, a[kPrice].right);
        EXPECT_EQ(ind.bottom, plain[kCurve].bottom) << "the curve area's bottom";
        // A label line between the areas above and the indicator's; none of
        // their label columns meet.
        const int above = volMode == 1 ? a[kVolume].bottom : a[kPrice].bottom;
        EXPECT_EQ(ind.top - above, 14) << volMode;
        if (volMode != 0) EXPECT_LE(a[kVolume].bottom, ind.top);
        EXPECT_LE(a[kPriceLabel].bottom, a[kIndLabel].top) << volMode;
        if (volMode == 1) EXPECT_LE(a[kVolLabel].bottom, a[kIndLabel].top);
        EXPECT_LT(a[kIndLabel].bottom, a[kTime].top + 1) << "its lowest label stays above the time axis";
        EXPECT_LE(ind.bottom, a[kTime].top);
        // The label column is as wide as the widest label of all.
        EXPECT_GE(a[kIndLabel].Width(), 52);
        EXPECT_EQ(a[kIndLabel].right, a[kPriceLabel].right);
    }
    // Too low a chart keeps its areas and shows no indicator.
    Metrics m{14, 32, 40, 30};
    m.indicator = true;
    Areas a;
    ASSERT_TRUE(CalcAreas(RECT{0, 0, 600, 120}, m, 1, -1, a));
    EXPECT_TRUE(a[kInd].IsRectEmpty());
    EXPECT_FALSE(a[kVolume].IsRectEmpty());
}

} // namespace

namespace {

TEST(TickChartRules, RangesOfTypeSeventeenOnTenPriceSteps) {
    struct Case {
        int step, high, low;
        int wantHigh, wantLow;
    };
    const Case cases[] = {
        {5, 1032, 968, 1050, 950},    // both rounded outwards, 100 apart: kept
        {5, 1050, 950, 1050, 900},    // a bottom on a multiple goes one further
        {5, 1012, 1001, 1075, 975},   // 1050/1000 are closer than 100: out by 25
        {5, 30, 10, 75, 0},           // never below 0
        {1, 7, 3, 15, 0},             // 10/0 apart less than 20: out by 5, bottom kept at 0
    };
    for (const Case& k : cases) {
        int hi = k.high, lo = k.low;
        RoundRangeToTenSteps(k.step, hi, lo);
        EXPECT_EQ(hi, k.wantHigh) << k.high << "/" << k.low;
        EXPECT_EQ(lo, k.wantLow) << k.high << "/" << k.low;
        // Twenty steps apart at least, unless the bottom stopped at 0.
        if (lo > 0) EXPECT_GE(hi - lo, 20 * k.step) << k.high << "/" << k.low;
    }
}

} // namespace

namespace {

TEST(TickChartRules, FloatingPriceYFollowsThePriceScale) {
    const RECT upper{0, 0, 100, 101}, lower{0, 100, 100, 201};
    struct Case {
        double price;
        bool single;
        double y;
    };
    const Case cases[] = {
        {1100, true, 0},     {900, true, 100},    {1000, true, 50},   {1000.5, true, 49.75},
        {1200, true, 0},     {800, true, 100},                                           // kept within the area
        {1050, false, 50},   {1000, false, 100},  {950, false, 150},  {999.5, false, 100.5},
        {1100, false, 0},    {900, false, 200},   {1300, false, 0},   {700, false, 200},
    };
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(PriceToYF(k.price, upper, k.single ? upper : lower, 1000, 1100, 900, k.single), k.y)
            << k.price << (k.single ? " single" : " split");
        if (k.price == static_cast<int>(k.price))
            EXPECT_EQ(static_cast<int>(k.y),
                      PriceToY(static_cast<int>(k.price), upper, k.single ? upper : lower, 1000, 1100, 900, k.single));
    }
    const RECT flat{0, 10, 100, 60};
    EXPECT_DOUBLE_EQ(PriceToYF(5, flat, flat, 0, 7, 7, true), 10) << "one price: the top";
}

} // namespace
