// The geometry of the chart areas: slots to x and values to y and back, the
// plot and candle widths, the price labels' places, the cursor's dates, the
// counts of time units, the main chart's value range and its price scale,
// worked out by hand for each case.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chart_market.h"
#include "common/paint/fontmgr.h"
#include "pages/modes/modedata.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QVHistData MakeBar(int date, int time, int close, int high = 0, int low = 0) {
    QVHistData b{};
    b.tradeDate = b.date = date;
    b.time = time;
    b.open = b.close = close;
    b.high = high ? high : close;
    b.low = low ? low : close;
    b.volume = 10;
    return b;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ChartGeometry, SlotsToXAndBack) {
    // Width 100 over 7 slots: a whole spacing of 14, slot centres 7 + 14 k.
    const RECT plot{10, 0, 110, 50};
    EXPECT_EQ(CTAObj::XOfBar(plot, 3, 3, 9), 17);
    EXPECT_EQ(CTAObj::XOfBar(plot, 9, 3, 9), 101);
    EXPECT_EQ(CTAObj::XOfBar(plot, 0, -1, 6), 0);
    EXPECT_EQ(CTAObj::XOfBar(plot, 0, 5, 4), 0);
    EXPECT_EQ(CTAObj::BarOfX(10, 0, 110, 50, 101, 7), 6);
    EXPECT_EQ(CTAObj::BarOfX(10, 0, 110, 50, 23, 7), 0);
}

TEST(ChartGeometry, ValuesToRowsAndBack) {
    EXPECT_EQ(CTAObj::YOfValue(200.0, 0, 10, 0, 110, 200.0, 100.0, false), 10);
    EXPECT_EQ(CTAObj::YOfValue(100.0, 0, 10, 0, 110, 200.0, 100.0, false), 110);
    // Inverted: the maximum on the bottom edge.
    EXPECT_EQ(CTAObj::YOfValue(200.0, 0, 10, 0, 110, 100.0, 200.0, false), 110);
    // Logarithmic: values up to 1 map as 1 does.
    EXPECT_EQ(CTAObj::YOfValue(0.5, 0, 0, 0, 100, 100.0, 1.0, true), CTAObj::YOfValue(1.0, 0, 0, 0, 100, 100.0, 1.0, true));
    EXPECT_NEAR(CTAObj::ValueOfY(0, 10, 0, 110, 60, 200.0, 100.0, false), 150.0, 1e-9);
    EXPECT_NEAR(CTAObj::ValueOfY(0, 0, 0, 100, 50, 100.0, 1.0, true), 10.0, 1e-9);
}

TEST(ChartGeometry, PlotAndCandleWidths) {
    RECT out{-1, -1, -1, -1};
    const RECT area{0, 0, 800, 400};
    ASSERT_EQ(CTAObj::GetBarAreaRect(&area, 8, &out), 0);
    EXPECT_TRUE(Same(out, RECT{5, 0, 795, 399}));
    const RECT empty{};
    RECT kept{1, 2, 3, 4};
    EXPECT_NE(CTAObj::GetBarAreaRect(&empty, 8, &kept), 0);
    EXPECT_TRUE(Same(kept, RECT{1, 2, 3, 4}));
    EXPECT_TRUE(Same(CTAObj::GetPlotRect(RECT{0, 0, 100, 50}, 7), RECT{4, 0, 95, 49}));
    struct Case {
        int width, bars, w;
    };
    for (const Case c : {Case{100, 10, 7}, Case{30, 10, 3}, Case{8, 10, -1}, Case{0, 10, 0}, Case{50, 0, 0}})
        EXPECT_EQ(CTAObj::CalcBarWidth(c.width, c.bars), c.w) << c.width << "/" << c.bars;
    RECT body{};
    int hy = 0, ly = 0;
    QVHistData b = MakeBar(20240603, 0, 150, 180, 110);
    b.open = 120;
    CTAObj::CalcCandleRect(b, 10, 0, 20, 100, 200.0, 100.0, &body, &hy, &ly, FALSE);
    EXPECT_TRUE(Same(body, RECT{10, 50, 20, 80}));
    EXPECT_EQ(hy, 20);
    EXPECT_EQ(ly, 90);
}

TEST(ChartGeometry, PriceLabelsStayInsideTheirBounds) {
    TALabelRequest q;
    q.left = 0;
    q.top = 20;
    q.right = 300;
    q.bottom = 200;
    const CSize size(40, 20);
    // A high label of a bar at the left edge starts at the left bound,
    // raised by a tenth of its height.
    q.barLeft = q.barRight = 4;
    q.priceY = 100;
    q.anchorY = static_cast<int>(0x80000000);
    EXPECT_TRUE(Same(CTAObj::PlaceLabelRect(q, size, true), RECT{0, 78, 40, 98}));
    // The anchor replaces the price's row; the top bound holds it down.
    q.anchorY = 25;
    EXPECT_TRUE(Same(CTAObj::PlaceLabelRect(q, size, true), RECT{0, 20, 40, 40}));
    // A low label that would end below the bottom is moved up onto it; at
    // the right edge it ends on the right bound.
    q.barLeft = q.barRight = 296;
    q.priceY = 190;
    q.anchorY = 0x7FFFFFFF;
    EXPECT_TRUE(Same(CTAObj::PlaceLabelRect(q, size, false), RECT{260, 180, 300, 200}));
}

TEST(ChartGeometry, CountsOfTimeUnits) {
    std::vector<QVHistData> bars = {MakeBar(20240603, 90000, 100), MakeBar(20240603, 90500, 101)};
    CTAObj obj;
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 2, 0, 2, 2, 0, 0, 0);
    int counts[7] = {};
    ASSERT_TRUE(obj.CountTimeUnits(counts));
    // A month and a day from the first bar; an hour, a 5-minute and a minute
    // change from the second.
    EXPECT_EQ(std::vector<int>(counts, counts + 7), (std::vector<int>{1, 1, 1, 0, 0, 1, 1}));
    bars.push_back(MakeBar(20240603, 100000, 102));
    CTAObj three;
    three.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    int more[7] = {};
    ASSERT_TRUE(three.CountTimeUnits(more));
    // 10:00 adds an hour, a 5-minute change and a minute, but no 30- or
    // 15-minute change: those still remember minute 0.
    EXPECT_EQ(std::vector<int>(more, more + 7), (std::vector<int>{1, 1, 2, 0, 0, 2, 2}));
    CTAObj none;
    EXPECT_FALSE(none.CountTimeUnits(counts));
}

TEST(ChartGeometry, WindowAndVisibleRange) {
    std::vector<QVHistData> bars;
    for (int d = 1; d <= 8; ++d) bars.push_back(MakeBar(20240600 + d, 0, 100 + d));
    CTAObj obj;
    int first = 7, last = 7, end = 7;
    obj.GetWindowRange(&first, &last);
    EXPECT_EQ(first, 7);
    EXPECT_FALSE(obj.GetVisibleRange(&first, &last, &end));
    EXPECT_EQ(end, -1);
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 8, 0, 6, 5, 3, 1, 0);
    obj.GetWindowRange(&first, &last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 8);
    ASSERT_TRUE(obj.GetVisibleRange(&first, &last, &end));
    EXPECT_EQ(end, 8);
}

TEST(ChartGeometry, CursorDatesAndDays) {
    std::vector<QVHistData> bars = {MakeBar(20240603, 0, 100), MakeBar(20240604, 0, 101), MakeBar(20240607, 0, 102)};
    CTAObj obj;
    int date = 0;
    // No bars: the date given.
    obj.GetCursorDate(0, 20240610, &date, false);
    EXPECT_EQ(date, 20240610);
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    obj.SetCursorIndex(1);
    obj.GetCursorDate(0, 20240610, &date, false);
    EXPECT_EQ(date, 20240604);
    // The newest bar at the end of the data takes the date given.
    obj.GetCursorDate(5, 20240610, &date, true);
    EXPECT_EQ(obj.GetCursorIndex(), 2);
    EXPECT_EQ(date, 20240610);
    int days = 0;
    obj.GetDaysFromCursor(20240610, 8, &days);
    EXPECT_EQ(days, 6);   // from the bar before the cursor (06/04) to 06/10
    obj.SetCursorIndex(0);
    obj.GetDaysFromCursor(20240610, 8, &days);
    EXPECT_EQ(days, 8);   // 1 + the days from 06/03
    obj.GetDaysFromCursor(20240610, 2, &days);
    EXPECT_EQ(days, 1);   // a minute chart whose cursor bar is not the last bar date
}

// ---- on the market: the price scale and the main chart's range ----

class ChartRange : public charttest::ChartMarket {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        previous = g_pFontMgr;
        g_pFontMgr = &fonts;
        ASSERT_TRUE(fonts.Init());
        mode.SetFontSize(12);
        Open(20240605);
    }
    void TearDown() override {
        g_pFontMgr = previous;
        ChartMarket::TearDown();
    }
    void Series(const std::vector<QVHistData>& bars, int lead, int shown) {
        obj.AddSeries(nullptr, 0, nullptr, bars.data(), static_cast<int>(bars.size()), 0, shown, shown, lead, 0,
                      static_cast<int>(bars.size()) - lead - shown);
    }
    CFontMgr fonts;
    CFontMgr* previous = nullptr;
    CModeData mode;
};

TEST_F(ChartRange, PriceScaleMarginBySize) {
    struct Case {
        double max, min, margin;
    };
    const int tick1 = key.FindSpread(1);
    const RECT area{0, 0, 300, 400};
    for (const Case c : {Case{60050, 60000, 1.5}, Case{60020, 60000, 2}, Case{60008, 60000, 4},
                         Case{60000, 60000, static_cast<double>(tick1)}}) {
        double max = c.max, min = c.min;
        obj.CalcPriceScale(&key, &mode, area, &max, &min, TRUE, FALSE);
        EXPECT_DOUBLE_EQ(max, c.max + c.margin) << c.max - c.min;
        EXPECT_DOUBLE_EQ(min, c.min - c.margin) << c.max - c.min;
        EXPECT_DOUBLE_EQ(obj.GetChartMax(0), max);
        ASSERT_FALSE(obj.GetPriceMarks().empty());
        // Top down, at least a text height apart, inside the area.
        const auto& marks = obj.GetPriceMarks();
        for (size_t i = 1; i < marks.size(); ++i) EXPECT_GT(marks[i].y, marks[i - 1].y);
        EXPECT_GE(marks.front().y, area.top);
        EXPECT_LE(marks.back().y, area.bottom);
    }
    // Without the digit font no labels and no margin.
    CTAObj bare;
    double max = 60050, min = 60000;
    bare.CalcPriceScale(&key, nullptr, area, &max, &min, TRUE, FALSE);
    EXPECT_EQ(max, 60050);
    EXPECT_TRUE(bare.GetPriceMarks().empty());
}

TEST_F(ChartRange, MainRangeKeepsTheWiderRangeUntilReset) {
    obj.SetFrequency(2);   // a minute chart: the day's quote limits stay out
    std::vector<QVHistData> bars;
    for (int i = 0; i < 10; ++i) {
        const bool calm = i >= 4 && i <= 7;
        bars.push_back(MakeBar(20240605, 90000 + i * 100, 60000, calm ? 60500 : 61000, calm ? 59500 : 59000));
    }
    const RECT area{0, 0, 300, 400};
    Series(bars, 0, 10);
    double max = -100000000.0, min = 100000000.0;
    obj.CalcMainChartRange(&key, nullptr, area, 0, &max, &min, TRUE, FALSE, FALSE);
    EXPECT_EQ(max, 61000);
    EXPECT_EQ(min, 59000);
    // The calm bars alone (the bar before the window counts too) lie inside
    // the shown range, which stays.
    CTAObj& same = obj;
    std::vector<QVHistData> calm(bars.begin() + 4, bars.begin() + 8);
    same.ClearSeries(nullptr, false);
    calm.insert(calm.begin(), bars[4]);
    Series(calm, 1, 4);
    max = -100000000.0, min = 100000000.0;
    same.CalcMainChartRange(&key, nullptr, area, 0, &max, &min, FALSE, FALSE, FALSE);
    EXPECT_EQ(max, 61000);
    EXPECT_EQ(min, 59000);
    max = -100000000.0, min = 100000000.0;
    same.CalcMainChartRange(&key, nullptr, area, 0, &max, &min, TRUE, FALSE, FALSE);
    EXPECT_EQ(max, 60500);
    EXPECT_EQ(min, 59500);
}

TEST_F(ChartRange, DailyRangeReachesTheDaysQuoteLimits) {
    const int upper = key.GetField(10), lower = key.GetField(11);
    ASSERT_GT(upper, lower);
    ASSERT_GT(lower, 200);
    std::vector<QVHistData> bars;
    for (int d = 3; d <= 5; ++d) bars.push_back(MakeBar(20240600 + d, 0, (upper + lower) / 2, upper - 100, lower + 100));
    const RECT area{0, 0, 300, 400};
    for (int freq : {8, 2}) {
        CTAObj chart;
        chart.SetFrequency(freq);
        chart.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
        double max = -100000000.0, min = 100000000.0;
        chart.CalcMainChartRange(&key, nullptr, area, 0, &max, &min, TRUE, FALSE, FALSE);
        EXPECT_EQ(max, freq == 8 ? upper : upper - 100) << freq;
        EXPECT_EQ(min, freq == 8 ? lower : lower + 100) << freq;
        // The close line of the two-symbol chart takes the same limits.
        CTAObj line;
        line.SetFrequency(freq);
        line.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
        max = -100000000.0, min = 100000000.0;
        line.CalcLineChartRange(&key, area, 0, &max, &min, TRUE);
        EXPECT_EQ(max, freq == 8 ? upper : upper - 100) << freq;
        EXPECT_EQ(min, freq == 8 ? lower : lower + 100) << freq;
    }
}

TEST_F(ChartRange, HighAndLowBarsAndTheirLabels) {
    std::vector<QVHistData> bars = {MakeBar(20240603, 0, 500, 520, 480), MakeBar(20240604, 0, 530, 560, 470),
                                    MakeBar(20240605, 0, 530, 540, 500), MakeBar(20240606, 0, 490, 510, 460)};
    Series(bars, 0, 4);
    auto price = obj.GetPriceSeries();
    // Closes: the later of the equal highest closes wins.
    ASSERT_TRUE(obj.FindHighLowBars(price.get(), &key, 0, 0, 4, 0));
    EXPECT_EQ(obj.GetHighBar(), 2);
    EXPECT_EQ(obj.GetLowBar(), 3);
    ASSERT_TRUE(obj.FindHighLowBars(price.get(), &key, 0, 0, 3, 1));
    EXPECT_EQ(obj.GetHighBar(), 1);
    EXPECT_EQ(obj.GetLowBar(), 1);
    EXPECT_FALSE(obj.FindHighLowBars(price.get(), &key, 0, 0, 4, 3));
    CMemDC mem;
    CDC* dc = mem.GetDC(200, 100);
    TALabelRequest q;
    q.dc = dc;
    q.attr = &key;
    q.bars = price->GetBars();
    q.right = 200;
    q.bottom = 100;
    q.barLeft = 96;
    q.barRight = 104;
    q.priceY = 50;
    q.chartType = 1;
    q.anchorY = static_cast<int>(0x80000000);
    ASSERT_TRUE(obj.PlaceHighLabel(q));
    int l, t, r, b;
    obj.GetHighLabelRect(&l, &t, &r, &b);
    CString text;
    key.GetPriceString(560, text);
    const CSize size = dc->GetTextExtent(text);
    EXPECT_EQ(r - l, size.cx);
    EXPECT_EQ(l, 100 - size.cx / 2);
    EXPECT_EQ(b, 50 - size.cy / 10);
    q.chartType = 5;
    EXPECT_FALSE(obj.PlaceLowLabel(q));
}

TEST_F(ChartRange, CursorReadoutTexts) {
    const std::vector<QVHistData> bars = {MakeBar(20240603, 0, 60000), MakeBar(20240604, 0, 61000)};
    Series(bars, 0, 2);
    obj.SetFrequency(8);
    const RECT area{0, 0, 200, 100};
    CString value, date;
    POINT at{}, dateAt{};
    // Only for a K-line chart's settings.
    obj.CalcCursorReadout(&key, nullptr, 1, 60500, 20240604, 0, 0, 1, 0, area, 210, 120, nullptr, 0, 0, &value, &date,
                          &at, &dateAt);
    EXPECT_TRUE(value.IsEmpty());
    obj.SetChartSettings(KChartSettings{});
    obj.SetChartMax(0, 62000);
    obj.SetChartMin(0, 59000);
    double max = 62000, min = 59000;
    obj.CalcPriceScale(&key, &mode, area, &max, &min, FALSE, FALSE);
    const int decimals = obj.GetChartDecimals(0);
    ASSERT_GT(decimals, 0);
    obj.CalcCursorReadout(&key, nullptr, 1, 60500, 20240604, 0, 0, 1, 0, area, 210, 120, nullptr, 0, 0, &value, &date,
                          &at, &dateAt);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, 60500 / std::pow(10.0, key.GetDecimalPt()));
    EXPECT_STREQ(value, expected);
    EXPECT_STREQ(date, "2024/06/04");
    EXPECT_EQ(at.x, 210);
    EXPECT_EQ(at.y, CTAObj::YOfValue(60500.0, 0, 0, 200, 100, max, min, false));
    EXPECT_EQ(dateAt.x, CTAObj::XOfBar(area, 1, 0, 1));
    EXPECT_EQ(dateAt.y, 122);
    EXPECT_EQ(obj.GetCursorArea(), 0);
    // A sub chart that does not exist: the value is kept, no texts.
    value.Empty();
    obj.CalcCursorReadout(&key, nullptr, 1, 7, 20240604, 0, 0, 1, 3, area, 210, 120, nullptr, 0, 0, &value, &date, &at,
                          &dateAt);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(obj.GetCursorValue(), 7);
}

TEST_F(ChartRange, TitleFitsTheSymbolCaption) {
    RECT r{10, 0, 500, 20};
    obj.FitTitleRect(nullptr, nullptr, &r);
    EXPECT_EQ(r.right, 500);
    // A settings record of one symbol.
    struct OneSymbol : CModeData {
        BOOL GetSymbol(CString& out) const override {
            out = "2330.TW";
            return TRUE;
        }
    } one;
    one.SetFontSize(12);
    CMemDC mem;
    obj.FitTitleRect(mem.GetDC(100, 20), &one, &r);
    EXPECT_GT(r.right, 10);
    EXPECT_LT(r.right, 500);
}

// A tool anchor's bar index held at a limit, or not when none is given.
TEST(ToolAnchorIndex, HeldAtItsLimit) {
    struct Case {
        int index, limit, stored;
    };
    for (const Case& c : {Case{5, 10, 5}, Case{10, 10, 10}, Case{12, 10, 10}, Case{12, -1, 12}, Case{-3, 10, -3}}) {
        ToolAnchor a;
        a.SetBarIndex(c.index, c.limit);
        EXPECT_EQ(a.GetBarIndex(), c.stored) << c.index << " " << c.limit;
    }
}

} // namespace
