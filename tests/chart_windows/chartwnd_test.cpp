// The K-line chart window on the simulated market: the default chart, the
// area layout, the bar window, live trades, keys, scrolling and zoom, a
// border drag, and charts without a symbol or bars.
#include "chart/tadataseries.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "pages/records/panerecord.h"
#include "chartwnd_fixture.h"
#include "common/symbol/symboleditbar.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>
#include <cstdint>

namespace {

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

// Slots that fit in the plot at a bar width: the engine's price scale takes
// the right-hand 64 pixels, one pixel of frame on each side.
int SlotsFor(const RECT& plot, int barWidth) { return (Width(plot) - 64 - 2) / barWidth; }

TEST_F(ChartWindow, DrawsTheDefaultChart) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    const RECT plot = chart->GetPlotRect();
    // Client 900 wide, 2 pixels of margin each side.
    EXPECT_EQ(Width(plot), 896);
    const int total = chart->GetTotalBars();
    ASSERT_GT(total, 200) << "the simulated market has a long day history";
    EXPECT_EQ(chart->GetCapacity(), SlotsFor(plot, 8));
    EXPECT_EQ(chart->GetBlankSlots(), 5);
    EXPECT_EQ(chart->GetSpan(), total + 5 + chart->GetFutureSlots());
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
    EXPECT_EQ(chart->GetFirst(), chart->GetSpan() - chart->GetCapacity());
    EXPECT_EQ(pane.scroll.nMax, chart->GetSpan() - 1);
    EXPECT_EQ(static_cast<int>(pane.scroll.nPage), chart->GetCapacity());
    EXPECT_EQ(pane.scroll.nPos, chart->GetFirst());
    // Main chart twice as high as the volume area below it.
    const RECT main = chart->GetAreaRect(0), vol = chart->GetAreaRect(1);
    EXPECT_EQ(main.top, plot.top);
    EXPECT_EQ(vol.top, main.bottom + 2);
    EXPECT_EQ(vol.bottom, plot.bottom);
    EXPECT_NEAR(Height(main), 2 * Height(vol), 2);

    CDC* dc = Paint();
    // The newest candle in the colour of its direction, at its slot.
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    const int newest = price->GetVisibleEnd() - 1;
    const QVHistData& bar = engine->GetCachedBars()[static_cast<size_t>(newest)];
    EXPECT_EQ(bar.close, key.GetField(48)) << "the day's bar closes at the last trade";
    TAChartFrame f;
    ASSERT_TRUE(engine->GetFrame(0, engine->GetMainRect(), &f));
    // (the body's left edge: a rising body is hollow inside)
    const COLORREF want = Color(bar.close > bar.open ? 265 : 285);
    const int cw = std::max(1, CTAObj::CalcBarWidth(f.plot.right - f.plot.left - 2, f.slots));
    EXPECT_EQ(dc->GetPixel(f.BarX(newest) - cw / 2, (f.ValueY(bar.open) + f.ValueY(bar.close)) / 2), want);
    // Rising red, falling green in every preset of the scheme.
    EXPECT_EQ(GetRValue(Color(265)) > GetGValue(Color(265)), true);
    EXPECT_EQ(GetGValue(Color(285)) > GetRValue(Color(285)), true);
    // The volume bar of the newest day sits in the volume area.
    TAChartFrame vf;
    RECT volPlot{vol.left, vol.top + CTAObj::kTitleHeight, vol.right - CTAObj::kScaleWidth, vol.bottom};
    ASSERT_TRUE(engine->GetFrame(1, volPlot, &vf));
    EXPECT_NE(dc->GetPixel(vf.BarX(newest), vol.bottom - 3), Color(20));

    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_window.png").c_str()));
    }
}

// Area heights on a plot: with the default weights each sub chart takes a
// fifth of the plot less its gaps and the main chart the rest.
TEST_F(ChartWindow, ThreeSubChartsShareThePlot) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs.resize(3);
    pane.settings.chart.subs[1].indicatorId = 1002;
    pane.settings.chart.subs[2].indicatorId = 1004;
    pane.settings.chart.subs[1].params[0] = 9;
    pane.settings.chart.subs[2].params[0] = 12;
    CreateChart(900, 560, 2);
    const RECT plot = chart->GetPlotRect();
    const int h = Height(plot) - 3 * 2;
    const int each = h / 5;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Height(chart->GetAreaRect(i)), i < 3 ? each : plot.bottom - chart->GetAreaRect(i).top) << i;
    EXPECT_EQ(Height(chart->GetAreaRect(0)), h - 3 * each);
    EXPECT_EQ(chart->GetAreaRect(3).bottom, plot.bottom);
    EXPECT_NEAR(pane.settings.mainRatio + pane.settings.subRatio[0] + pane.settings.subRatio[1] + pane.settings.subRatio[2], 1.0, 0.01);
    // Stored shares that do not add up are replaced by the same default.
    pane.settings.mainRatio = 0.9;
    pane.settings.subRatio[0] = 0.5;
    chart->RecalcLayout();
    EXPECT_EQ(Height(chart->GetAreaRect(1)), each);
    EXPECT_EQ(Height(chart->GetAreaRect(0)), h - 3 * each);
    // Three indicator sub charts: each one draws its own values.
    EXPECT_EQ(chart->GetEngine()->GetSubIndicators().size(), 3u);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_subcharts.png").c_str()));
    }
}

struct BarWindowCase {
    const char* name;
    int width;        // client width; 0: the window has no size yet
    int freq;
    int zoomStep;
};

class BarWindow : public ChartWindow, public ::testing::WithParamInterface<BarWindowCase> {};

TEST_P(BarWindow, CapacitySpanAndBlankSlots) {
    const BarWindowCase& c = GetParam();
    OpenMarket(c.freq == 1 && c.width == 900 ? 9 * 3600 + 20 : 12 * 3600);
    pane.settings.zoomStep = c.zoomStep;
    pane.settings.tickNullSize = 0;
    if (c.width == 0) {
        pane.freq = c.freq;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
        chart = new CTAChartWnd;
        ASSERT_TRUE(chart->CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), &pane, 101));
        chart->ApplySettings();
        EXPECT_EQ(chart->CalcCapacity(), CTAChartWnd::kUnsizedCapacity);
        return;
    }
    CreateChart(c.width, 400, c.freq);
    const int slots = SlotsFor(chart->GetPlotRect(), KChartViewSettings::BarWidthOfStep(c.zoomStep));
    const int total = chart->GetTotalBars();
    if (slots <= 0) {
        EXPECT_EQ(chart->CalcCapacity(), 0) << "a plot under 3 pixels holds no slot";
        EXPECT_EQ(chart->GetSpan(), 0);
        Paint();
        return;
    }
    ASSERT_GT(total, 0);
    const int blank = c.freq == 1 ? slots / 5 : 5;
    EXPECT_EQ(chart->GetBlankSlots(), blank);
    const int need = total + blank + chart->GetFutureSlots();
    if (need <= slots) {
        EXPECT_EQ(chart->GetCapacity(), need) << "all fit: the capacity shrinks to the span";
        EXPECT_EQ(chart->GetFirst(), 0);
    } else {
        EXPECT_EQ(chart->GetCapacity(), slots);
        EXPECT_EQ(chart->GetFirst(), need - slots);
    }
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarWindow,
    ::testing::Values(BarWindowCase{"NoSize", 0, 2, 3}, BarWindowCase{"UnderThreePixels", 70, 2, 3},
                      BarWindowCase{"MinuteChart", 700, 2, 3}, BarWindowCase{"AllFitEarlyTicks", 900, 1, 20},
                      BarWindowCase{"TickChartKeepsAFifthBlank", 700, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A trade on the last bar of a minute chart that shows its end repaints only
// the newest bar's strip, the moving averages' strip and the titles, and the
// values equal a full computation.
TEST_F(ChartWindow, TradeOnTheLastBarInvalidatesItsStrip) {
    OpenMarket(12 * 3600 + 5);
    pane.settings.chart.showHighLowPrice = false;
    CreateChart(900, 600, 2);
    ASSERT_GT(chart->GetSpan(), 0);
    const int first = chart->GetFirst(), last = chart->GetLast();
    const int bars = chart->GetTotalBars();
    Run(20);
    ASSERT_EQ(chart->GetTotalBars(), bars) << "the trades stay in the running minute";
    EXPECT_FALSE(chart->IsTickInvalidAll());
    EXPECT_EQ(chart->GetFirst(), first);
    EXPECT_EQ(chart->GetLast(), last);
    const auto& rects = chart->GetTickInvalidRects();
    ASSERT_FALSE(rects.empty()) << "the trade reached the chart";
    // One strip of the newest bar in each area's plot, the moving averages'
    // strip at the main chart's bottom and title texts: no rectangle spans
    // the chart.
    const RECT main = chart->GetAreaRect(0), bar = chart->GetLastBarRect();
    ASSERT_TRUE(pane.settings.IsMAShown());
    int strips = 0, maStrips = 0;
    for (const RECT& r : rects) {
        if (r.left == main.left && r.right == main.right && r.bottom == main.bottom && Height(r) == 9) {
            ++maStrips;
            continue;
        }
        bool isStrip = false;
        for (int area = 0; area < 2; ++area) {
            const RECT a = chart->GetAreaRect(area);
            isStrip = isStrip || (r.right == bar.right && r.left <= bar.left && Width(r) < 30 &&
                                  r.top == a.top + CTAObj::kTitleHeight && r.bottom == a.bottom);
        }
        // (the title strip: the title line shows the newest bar's values)
        const RECT titleStrip = chart->GetTitleStrip();
        const bool isTitle = (Height(r) <= CTAObj::kTitleHeight + 10 && Width(r) < Width(main) / 2) ||
                             EqualRect(&r, &titleStrip);
        EXPECT_TRUE(isStrip || isTitle) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        strips += isStrip;
    }
    EXPECT_EQ(strips, 2);
    EXPECT_EQ(maStrips, 1);
    // The newest minute closes at the last trade, and the averages equal
    // those of a full load.
    CTAObj* engine = chart->GetEngine();
    const int n = engine->GetPriceSeries()->GetDataCount();
    EXPECT_EQ(engine->GetCachedBars()[static_cast<size_t>(chart->GetEngine()->GetPriceSeries()->GetVisibleEnd() - 1)].close,
              key.GetField(48));
    std::vector<double> after;
    for (const auto& ind : engine->GetMainIndicators()) after.push_back(ind->GetPoint(n - 1)->GetValue(0));
    after.push_back(engine->GetSubIndicators()[0]->GetPoint(n - 1)->GetValue(0));
    ASSERT_TRUE(chart->LoadChart(&key, 2, FALSE));
    std::vector<double> full;
    for (const auto& ind : engine->GetMainIndicators()) full.push_back(ind->GetPoint(n - 1)->GetValue(0));
    full.push_back(engine->GetSubIndicators()[0]->GetPoint(n - 1)->GetValue(0));
    ASSERT_EQ(after.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) EXPECT_DOUBLE_EQ(after[i], full[i]) << i;
}

// The picture after a trade painted only where it changed it equals a full
// repaint of the same bars, pixel for pixel: overlays, the volume area and
// a line indicator area, at several bar widths and with the close line.
struct LiveRepaintCase {
    const char* name;
    int zoomStep;
    int mainType;   // 0 close line, 1 candles, 2 bars
};

class LiveRepaint : public ChartWindow, public ::testing::WithParamInterface<LiveRepaintCase> {};

TEST_P(LiveRepaint, EqualsAFullRepaint) {
    const LiveRepaintCase& c = GetParam();
    OpenMarket(12 * 3600 + 5);
    pane.settings.chart.showHighLowPrice = false;
    pane.settings.zoomStep = c.zoomStep;
    pane.settings.chart.main.type = c.mainType;
    pane.settings.chart.subs.resize(2);
    pane.settings.chart.subs[1].indicatorId = 1002;
    pane.settings.chart.subs[1].params[0] = 9;
    CreateChart(900, 600, 2);
    pane.ShowWindow(SW_SHOW);
    chart->UpdateWindow();
    // The picture's pixels, rows of `stride` (the bitmap may be wider than
    // the window).
    int stride = 1;
    auto picture = [&] {
        CDC* dc = chart->GetPictureDC();
        std::vector<uint32_t> px;
        if (!dc || !dc->GetCurrentBitmap()) return px;
        BITMAP info{};
        dc->GetCurrentBitmap()->GetBitmap(&info);
        stride = std::max(static_cast<int>(info.bmWidth), 1);
        px.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
        dc->GetCurrentBitmap()->GetBitmapBits(static_cast<DWORD>(px.size() * 4), px.data());
        return px;
    };
    // Each trade's partial paint against a full repaint of the same bars.
    int compared = 0;
    bool changed = false;
    for (int i = 0; i < 8; ++i) {
        const std::vector<uint32_t> before = picture();
        Run(5);
        chart->UpdateWindow();
        if (chart->IsTickInvalidAll()) continue;
        const std::vector<uint32_t> live = picture();
        ASSERT_FALSE(live.empty());
        changed = changed || live != before;
        chart->Invalidate(FALSE);
        chart->UpdateWindow();
        const std::vector<uint32_t> full = picture();
        ASSERT_EQ(live.size(), full.size());
        size_t differ = 0, firstAt = 0;
        for (size_t p = 0; p < full.size(); ++p)
            if (live[p] != full[p] && differ++ == 0) firstAt = p;
        EXPECT_EQ(differ, 0u) << "trade " << i << ": first at x " << firstAt % stride << ", y " << firstAt / stride;
        ++compared;
    }
    EXPECT_GE(compared, 3) << "the trades stayed in the running minute";
    EXPECT_TRUE(changed) << "the trades changed the picture";
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveRepaint,
                         ::testing::Values(LiveRepaintCase{"Candles", 3, 1}, LiveRepaintCase{"WideCloseLine", 13, 0},
                                           LiveRepaintCase{"WideBars", 15, 2}, LiveRepaintCase{"OnePixel", 21, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ranges a live chart works out trade by trade (keeping what it found
// for the bars before the newest) equal those worked out afresh from the
// same bars: after a run of trades, after a new high and volume on the
// newest bar and after it falls back inside; the bar cache equals one
// filled afresh.
TEST_F(ChartWindow, LiveRangesEqualARecompute) {
    OpenMarket(12 * 3600 + 5);
    pane.settings.chart.showHighLowPrice = false;
    pane.settings.chart.subs.resize(2);
    pane.settings.chart.subs[1].indicatorId = 1002;
    pane.settings.chart.subs[1].params[0] = 9;
    CreateChart(900, 600, 2);
    pane.ShowWindow(SW_SHOW);
    chart->UpdateWindow();
    CTAObj* engine = chart->GetEngine();
    struct Ranges {
        std::vector<double> max, min;
        int high = -1, low = -1;
        std::vector<std::array<double, 9>> bars;
    };
    auto ranges = [&] {
        Ranges r;
        EXPECT_TRUE(engine->CalcRanges());
        for (int i = 0; i < 7; ++i) {
            r.max.push_back(engine->GetChartMax(i));
            r.min.push_back(engine->GetChartMin(i));
        }
        r.high = engine->GetHighBar();
        r.low = engine->GetLowBar();
        for (const QVHistData& b : engine->GetCachedBars())
            r.bars.push_back({double(b.tradeDate), double(b.date), double(b.time), b.volume, double(b.seq),
                              double(b.open), double(b.high), double(b.low), double(b.close)});
        return r;
    };
    // The indicators computed in full and the cache filled in full.
    auto recompute = [&] {
        auto price = engine->GetPriceSeries();
        const int to = price->GetDataCount() - 1;
        EXPECT_TRUE(engine->CacheBars(price->GetBars(), price->GetRecordCount(), &key, price->GetDataCount()));
        EXPECT_TRUE(engine->CalcMainChartIndicators(&key, 0, to));
        EXPECT_TRUE(engine->CalcSubChartIndicators(&key, 0, to));
        return ranges();
    };
    auto expectSame = [](const Ranges& live, const Ranges& full, const char* when) {
        EXPECT_EQ(live.max, full.max) << when;
        EXPECT_EQ(live.min, full.min) << when;
        EXPECT_EQ(live.high, full.high) << when;
        EXPECT_EQ(live.low, full.low) << when;
        EXPECT_TRUE(live.bars == full.bars) << when;
    };
    const int bars = chart->GetTotalBars();
    for (int i = 0; i < 4; ++i) {
        Run(5);
        chart->UpdateWindow();
    }
    ASSERT_EQ(chart->GetTotalBars(), bars) << "the trades stay in the running minute";
    expectSame(ranges(), recompute(), "after the trades");

    // The newest bar as a trade would leave it: its record, the cache from
    // that slot on and the indicators' newest values.
    auto price = engine->GetPriceSeries();
    const int n = price->GetDataCount();
    QVHistData* newest = price->GetBars() + (n - 1);
    const QVHistData saved = *newest;
    auto trade = [&](const QVHistData& bar) {
        *newest = bar;
        ASSERT_TRUE(engine->CacheBarsFrom(price->GetBars(), price->GetRecordCount(), &key, n, n - 1));
        ASSERT_TRUE(engine->UpdateMainChartIndicators(&key, 0, n - 1, 0));
        ASSERT_TRUE(engine->UpdateSubChartIndicators(&key, 0, n - 1, 0));
    };
    const double top = engine->GetChartMax(0);
    QVHistData high = saved;
    high.high = high.close = static_cast<int>(top * 2);
    high.volume = saved.volume * 50 + 1000;
    trade(high);
    const Ranges peak = ranges();
    EXPECT_EQ(peak.high, n - 1) << "the newest bar holds the high";
    EXPECT_GE(peak.max[0], top * 2);
    trade(saved);
    const Ranges back = ranges();
    EXPECT_LT(back.max[0], top * 2) << "the high went with the bar";
    expectSame(back, recompute(), "after the fall back inside");
    trade(high);
    expectSame(ranges(), recompute(), "after a new high");
}

// A new minute on a chart without blank slots moves the view one bar.
TEST_F(ChartWindow, NewBarMovesTheViewOneBar) {
    OpenMarket(12 * 3600 + 5);
    pane.settings.nullSize = 0;
    CreateChart(900, 600, 2);
    const int first = chart->GetFirst(), last = chart->GetLast(), bars = chart->GetTotalBars();
    Run(60);
    ASSERT_EQ(chart->GetTotalBars(), bars + 1);
    EXPECT_EQ(chart->GetFirst(), first + 1);
    EXPECT_EQ(chart->GetLast(), last + 1);
    EXPECT_TRUE(chart->IsTickInvalidAll());
    EXPECT_EQ(chart->GetEngine()->GetPriceSeries()->GetVisibleEnd() - 1 - chart->GetEngine()->GetPriceSeries()->GetLead(),
              chart->GetLast() - chart->GetFirst()) << "the newest bar takes the last visible slot";
}

// A minute chart that shows its end uses up its blank slots before its view
// moves; when they run out they are laid out again and the view follows the
// end.
TEST_F(ChartWindow, NewBarsUseUpTheBlankSlotsFirst) {
    OpenMarket(12 * 3600 + 5);
    pane.settings.nullSize = 2;
    CreateChart(900, 600, 2);
    ASSERT_EQ(chart->GetBlankSlots(), 2);
    ASSERT_GT(chart->GetSpan(), chart->GetCapacity());
    const int first = chart->GetFirst(), last = chart->GetLast(), bars = chart->GetTotalBars();
    Run(60);
    ASSERT_EQ(chart->GetTotalBars(), bars + 1);
    EXPECT_EQ(chart->GetBlankSlots(), 1);
    EXPECT_EQ(chart->GetFirst(), first) << "the new bar took a blank slot";
    EXPECT_EQ(chart->GetLast(), last);
    Run(60);
    ASSERT_EQ(chart->GetTotalBars(), bars + 2);
    EXPECT_EQ(chart->GetBlankSlots(), 2) << "laid out again";
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
    EXPECT_EQ(chart->GetFirst(), first + 2);
    EXPECT_TRUE(chart->IsTickInvalidAll());
}

// A tick chart's blank slots, a fifth of the capacity, run out under new
// ticks: a fifth is laid out again and the view follows the end.
TEST_F(ChartWindow, TickChartLaysOutAFifthBlankAgain) {
    OpenMarket(12 * 3600);
    pane.settings.tickNullSize = 0;
    CreateChart(900, 600, 1);
    const int capacity = chart->GetCapacity(), bars = chart->GetTotalBars();
    ASSERT_GT(chart->GetSpan(), capacity);
    ASSERT_EQ(chart->GetBlankSlots(), capacity / 5);
    int runs = 0;
    while (chart->GetTotalBars() - bars <= capacity / 5 && runs++ < 20) Run(30);
    ASSERT_GT(chart->GetTotalBars() - bars, capacity / 5) << "enough ticks came";
    EXPECT_EQ(chart->GetCapacity(), capacity);
    EXPECT_GT(chart->GetBlankSlots(), 0);
    EXPECT_LE(chart->GetBlankSlots(), capacity / 5);
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1) << "the view follows the end";
}

// Notifications for another symbol, or that the key did not take, change
// nothing.
TEST_F(ChartWindow, NotificationsOfOtherSymbolsAreIgnored) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 2);
    chart->UpdateWindow();
    const int first = chart->GetFirst(), span = chart->GetSpan();
    VDSSymbolRecord other{};
    std::snprintf(other.symbol, sizeof other.symbol, "%s", "2330.TW");
    for (int kind : {VDS_QUOTE, VDS_TICK_RELOAD}) {
        chart->OnVDDataNotify(kind, other.symbol, TRUE);
        RECT dirty{};
        EXPECT_FALSE(chart->GetUpdateRect(&dirty)) << kind;
    }
    VDSSymbolRecord own{};
    std::snprintf(own.symbol, sizeof own.symbol, "%s", "2317.TW");
    chart->OnVDDataNotify(VDS_QUOTE, own.symbol, FALSE);
    RECT dirty{};
    EXPECT_FALSE(chart->GetUpdateRect(&dirty)) << "not taken by the key";
    EXPECT_EQ(chart->GetFirst(), first);
    EXPECT_EQ(chart->GetSpan(), span);
}

struct KeyCase {
    const char* name;
    int keyBoardType;
    UINT key;
    int pages;   // scroll in pages of C - 1 (when non-zero)
    int bars;    // else in bars
};

class ChartKeys : public ChartWindow, public ::testing::WithParamInterface<KeyCase> {};

// Keys scroll the view from a place in the middle of the history.
TEST_P(ChartKeys, Scroll) {
    const KeyCase& c = GetParam();
    OpenMarket(12 * 3600);
    pane.keyBoardType = c.keyBoardType;
    CreateChart(700, 500, 2);
    ASSERT_TRUE(chart->ScrollBy(-3 * chart->GetCapacity()));
    const int first = chart->GetFirst(), capacity = chart->GetCapacity();
    EXPECT_TRUE(chart->OnKeyDown(c.key, 1, 0));
    const int moved = c.pages ? c.pages * (capacity - 1) : c.bars;
    EXPECT_EQ(chart->GetFirst(), first + moved);
    EXPECT_EQ(chart->GetLast(), chart->GetFirst() + capacity - 1);
    EXPECT_EQ(pane.scroll.nPos, chart->GetFirst());
    // The engine shows the bars of the new window.
    auto price = chart->GetEngine()->GetPriceSeries();
    EXPECT_EQ(price->GetShown(), capacity);
    EXPECT_EQ(price->GetAfter(), chart->GetTotalBars() - chart->GetFirst() - capacity);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChartKeys,
                         ::testing::Values(KeyCase{"Left", 0, VK_LEFT, 0, -1}, KeyCase{"Right", 0, VK_RIGHT, 0, 1},
                                           KeyCase{"PageUp", 0, VK_PRIOR, -1, 0},
                                           KeyCase{"PageDown", 0, VK_NEXT, 1, 0},
                                           KeyCase{"LeftPagesOnType1", 1, VK_LEFT, -1, 0},
                                           KeyCase{"RightPagesOnType1", 1, VK_RIGHT, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scroll and area keys go to the pane as its chart commands first; the
// window takes the step itself only for a host that runs none.
TEST_F(ChartWindow, ScrollAndAreaKeysRunThePanesCommands) {
    OpenMarket(12 * 3600);
    CreateChart(700, 500, 2);
    ASSERT_TRUE(chart->ScrollBy(-3 * chart->GetCapacity()));
    const int first = chart->GetFirst(), area = pane.settings.selectedArea;
    pane.runsKeyCommands = TRUE;
    EXPECT_TRUE(chart->OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(chart->OnKeyDown(VK_PRIOR, 1, 0));
    EXPECT_TRUE(chart->OnKeyDown(VK_RETURN, 1, 0));
    const std::vector<std::pair<char, int>> asked{{'s', 1}, {'s', 1 - chart->GetCapacity()}, {'a', 1}};
    EXPECT_EQ(pane.keyCommands, asked);
    EXPECT_EQ(chart->GetFirst(), first) << "the pane's command scrolls, not the key";
    EXPECT_EQ(pane.settings.selectedArea, area);
    pane.runsKeyCommands = FALSE;
    EXPECT_TRUE(chart->OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(chart->GetFirst(), first + 1);
    EXPECT_TRUE(chart->OnKeyDown(VK_SPACE, 1, 0));
    EXPECT_NE(pane.settings.selectedArea, area);
}

TEST_F(ChartWindow, ScrollingPastTheEndsStops) {
    OpenMarket(12 * 3600);
    pane.keyBoardType = 1;
    CreateChart(700, 500, 2);
    const int last = chart->GetLast();
    EXPECT_FALSE(chart->ScrollBy(chart->GetCapacity() - 1)) << "paging right at the end does nothing";
    EXPECT_EQ(chart->GetLast(), last);
    ASSERT_TRUE(chart->ScrollBy(-2 * chart->GetCapacity()));
    EXPECT_LT(chart->GetLast(), last);
    EXPECT_TRUE(chart->OnKeyDown(VK_END, 1, 0));
    EXPECT_EQ(chart->GetLast(), last);
    EXPECT_FALSE(chart->OnKeyDown('A', 1, 0));
}

// Zoom: wider bars keep the newest slot in view, narrower ones show more,
// the reset goes back to 8-pixel bars.
TEST_F(ChartWindow, ZoomCommands) {
    OpenMarket(12 * 3600);
    CreateChart(800, 500, 2);
    const RECT plot = chart->GetPlotRect();
    const int last = chart->GetLast();
    chart->OnZoomCommand(8553);
    EXPECT_EQ(pane.settings.zoomStep, 4);
    EXPECT_EQ(chart->GetCapacity(), SlotsFor(plot, 10));
    EXPECT_EQ(chart->GetLast(), last);
    chart->OnZoomCommand(8552);
    chart->OnZoomCommand(8552);
    EXPECT_EQ(pane.settings.zoomStep, 2);
    EXPECT_EQ(chart->GetCapacity(), SlotsFor(plot, 6));
    EXPECT_EQ(chart->GetLast(), last);
    chart->OnZoomCommand(8554);
    EXPECT_EQ(pane.settings.zoomStep, 3);
    EXPECT_EQ(chart->GetCapacity(), SlotsFor(plot, 8));
    // Narrowest: 1-pixel bars, and no narrower step.
    pane.settings.zoomStep = 21;
    chart->OnZoomCommand(8552);
    EXPECT_EQ(pane.settings.zoomStep, 21);
}

TEST(ZoomSteps, OrderedByWidth) {
    KChartViewSettings s;
    s.zoomStep = 21;
    std::vector<int> widths{s.GetBarWidth()};
    while (s.WiderBarStep()) widths.push_back(s.GetBarWidth());
    const std::vector<int> want{1, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 42, 46, 50, 54};
    EXPECT_EQ(widths, want);
    EXPECT_EQ(s.zoomStep, 20);
}

// Dragging the border between the main chart and the volume area moves it;
// a release where it started changes nothing.
TEST_F(ChartWindow, BorderDrag) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 2);
    const RECT main = chart->GetAreaRect(0), vol = chart->GetAreaRect(1);
    const double ratio = pane.settings.mainRatio;
    const int x = (main.left + main.right) / 2;
    ASSERT_EQ(chart->BorderAt(x, main.bottom), 0);
    EXPECT_EQ(chart->BorderAt(x, main.bottom - 5), -1);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, main.bottom));
    ASSERT_TRUE(chart->IsDraggingBorder());
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, main.bottom));
    EXPECT_FALSE(chart->IsDraggingBorder());
    EXPECT_DOUBLE_EQ(pane.settings.mainRatio, ratio);
    const RECT same = chart->GetAreaRect(0);
    EXPECT_TRUE(EqualRect(&main, &same));

    const int y = main.bottom - 60;
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, main.bottom));
    // A figure being placed gives way to the border; the drag keeps the mouse.
    chart->SetToolTracking(TRUE);
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_TRUE(chart->IsDraggingBorder());
    EXPECT_EQ(CWnd::GetCapture(), chart);
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_EQ(chart->GetAreaRect(0).bottom, y - 1);
    EXPECT_EQ(chart->GetAreaRect(1).top, y + 1);
    EXPECT_EQ(chart->GetAreaRect(1).bottom, vol.bottom);
    EXPECT_LT(pane.settings.mainRatio, ratio);
    EXPECT_EQ(pane.modified, 2);
    // Not beyond one small-font height of the outer edges.
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, vol.bottom - 2));
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, vol.bottom - 2));
    EXPECT_EQ(chart->GetAreaRect(0).bottom, y - 1);
}

// New settings: another sub chart on the same frequency rebuilds the
// indicators over the same view and lays the areas out again from the default
// weights; another frequency reloads.
TEST_F(ChartWindow, SettingsChanges) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600, 2);
    const int last = chart->GetLast();
    KChartViewSettings edited = pane.settings;
    KChartSubChart kd;
    kd.indicatorId = 1002;
    kd.params[0] = 9;
    kd.params[1] = kd.params[2] = 3;
    edited.chart.subs.push_back(kd);
    edited.mainRatio = 0.5;
    chart->OnSettingsChanged(&pane.settings, &edited, 0);
    ASSERT_EQ(chart->GetEngine()->GetSubIndicators().size(), 2u);
    EXPECT_EQ(chart->GetEngine()->GetSubIndicators()[1]->GetId(), 1002);
    EXPECT_EQ(chart->GetLast(), last);
    const RECT plot = chart->GetPlotRect();
    const int each = (Height(plot) - 4) / 4;
    EXPECT_EQ(Height(chart->GetAreaRect(1)), each);
    EXPECT_EQ(chart->GetAreaRect(2).bottom, plot.bottom);
    EXPECT_EQ(pane.settings.mainHeight, 10);

    const int minuteBars = chart->GetTotalBars();
    pane.freq = 4;
    chart->OnSettingsChanged(&pane.settings, &pane.settings, 0);
    EXPECT_GT(chart->GetSpan(), 0);
    EXPECT_LT(chart->GetTotalBars(), minuteBars) << "fewer bars of a longer period";
    EXPECT_EQ(chart->GetLast(), chart->GetSpan() - 1);
}

// The news area is the last area; a maximised sub chart takes the whole plot
// and the layout comes back when it is restored.
TEST_F(ChartWindow, NewsAreaAndMaximisedArea) {
    OpenMarket(12 * 3600);
    pane.settings.newsShown = true;
    CreateChart(900, 600, 2);
    const RECT plot = chart->GetPlotRect();
    const RECT news = chart->GetNewsRect();
    const RECT last = chart->GetAreaRect(2), vol = chart->GetAreaRect(1);
    EXPECT_TRUE(EqualRect(&news, &last) != FALSE);
    EXPECT_EQ(news.bottom, plot.bottom);
    EXPECT_NEAR(Height(vol), Height(news), 1);
    chart->SelectArea(1);
    chart->ToggleAreaMaximized();
    EXPECT_EQ(pane.settings.maximized, 1);
    const RECT main = chart->GetAreaRect(0);
    EXPECT_TRUE(IsRectEmpty(&main) != FALSE);
    EXPECT_EQ(chart->GetAreaRect(1).top, plot.top);
    EXPECT_EQ(chart->GetAreaRect(1).bottom, plot.bottom);
    chart->SelectNextArea(TRUE);
    EXPECT_EQ(pane.settings.selectedArea, 1) << "no other area while one is maximised";
    chart->ToggleAreaMaximized();
    EXPECT_EQ(pane.settings.maximized, -1);
    const RECT restored = chart->GetAreaRect(1);
    EXPECT_TRUE(EqualRect(&vol, &restored) != FALSE);
    // The news area cannot be maximised.
    chart->SelectArea(2);
    chart->ToggleAreaMaximized();
    EXPECT_EQ(pane.settings.maximized, -1);
    chart->SelectNextArea(TRUE);
    EXPECT_EQ(pane.settings.selectedArea, 0);
}

// Without a symbol, or with one that has no bars, the chart keeps an empty
// span and paints its background, frames and title without fault.
TEST_F(ChartWindow, NoSymbolOrNoBarsDrawsAnEmptyChart) {
    OpenMarket(12 * 3600);
    pane.key = nullptr;
    pane.settings.symbol = "2317.TW";
    CreateChart(600, 400, 2);
    EXPECT_EQ(chart->GetSpan(), 0);
    CDC* dc = Paint();
    const RECT main = chart->GetAreaRect(0);
    EXPECT_EQ(dc->GetPixel((main.left + main.right) / 2, (main.top + main.bottom) / 2), Color(20));
    chart->OnKeyDown(VK_LEFT, 1, 0);
    chart->OnZoomCommand(8553);
    chart->DoUpdateTick(FALSE);
    EXPECT_EQ(chart->GetSpan(), 0);

    CTAStockKey none;
    none.Setup("0000.TW");
    pane.key = &none;
    chart->OnSymbolChanged();
    EXPECT_EQ(chart->GetSpan(), 0);
    Paint();
    chart->DoUpdateTick(FALSE);
    pane.key = nullptr;
}

} // namespace

namespace {

// Over the caption of the active pane's chart the symbol-entry bar is armed;
// when its delay has come it shows over the caption with the pane's symbol
// and the caption moves after it; a release on the chart puts it away.
TEST_F(ChartWindow, SymbolEntryBarOverTheCaption) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    Paint();
    const RECT caption = chart->GetCaptionRect();
    ASSERT_GT(caption.right, caption.left);
    const POINT in{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    EXPECT_TRUE(chart->IsCaptionHover());
    CQVSymbolEditToolBar* bar = chart->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsDelayArmed());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE) << "not before its delay";
    EXPECT_EQ(chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    EXPECT_TRUE(chart->IsSymbolBarShown());
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(bar->GetSymbolText(), key.GetID());
    CRect placed;
    bar->GetWindowRect(&placed);
    chart->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, chart->GetTitleStrip().left) << "at the title's start";
    EXPECT_EQ(placed.top, chart->GetTitleStrip().top);
    Paint();
    // Hovering the bar keeps the caption hovered: the caption holds it.
    const RECT held = chart->GetCaptionRect();
    RECT both{};
    UnionRect(&both, &held, &placed);
    EXPECT_TRUE(EqualRect(&both, &held)) << "the caption rectangle holds the bar";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/kchart_symbol_bar.png").c_str()));
    }
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, 300));
    EXPECT_FALSE(chart->IsSymbolBarShown());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // Away from the caption the delay is not due any more.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, 300));
    EXPECT_FALSE(chart->IsCaptionHover());
    EXPECT_EQ(chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
}

} // namespace

namespace {

// The title strip is the engine's info line (the symbol's caption and
// frequency, the shown bar's date, prices, volume and change) drawn at the
// title's left edge; the caption rectangle is the engine's measure of the
// caption.
TEST_F(ChartWindow, TitleStripIsTheEnginesInfoLine) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    CDC* dc = Paint();
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/kchart_title.png").c_str()));
    }
    const RECT title = chart->GetTitleStrip();
    ASSERT_FALSE(IsRectEmpty(&title));
    CTAObj* engine = chart->GetEngine();
    const RECT caption = chart->GetCaptionRect();
    EXPECT_EQ(caption.left, title.left) << "no status mark: the caption starts at the title's edge";
    EXPECT_EQ(caption.top, title.top);
    EXPECT_EQ(caption.bottom, title.bottom);
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    EXPECT_EQ(Width(caption), engine->CalcCaptionWidth(&measure, &key));
    // The same line drawn by the engine on the same background.
    CMemDC other;
    CDC* ref = other.GetDC(900, 600);
    ref->FillSolidRect(&title, Color(20));
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    const int end = price->GetVisibleEnd();
    ASSERT_GE(end, 2);
    QVHistData bars[3] = {price->GetBars()[end - 2], price->GetBars()[end - 1], price->GetBars()[end - 1]};
    const std::vector<int> items = engine->DrawInfoLine(ref, &key, bars, title, title, true, false, Color(21), 0);
    ASSERT_GE(items.size(), 4u) << "caption, date and prices fit in 900 pixels";
    EXPECT_EQ(items[0], 2);
    EXPECT_EQ(items[1], 47);
    int differ = 0, ink = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.right; ++x) {
            differ += dc->GetPixel(x, y) != ref->GetPixel(x, y);
            ink += dc->GetPixel(x, y) != Color(20);
        }
    EXPECT_EQ(differ, 0) << "the title strip is the engine's line";
    EXPECT_GT(ink, 200);
    // Without a symbol the strip is filled and the settings' symbol stands there.
    pane.key = nullptr;
    pane.settings.symbol = "2317.TW";
    dc = Paint();
    EXPECT_EQ(dc->GetPixel(title.right - 2, (title.top + title.bottom) / 2), Color(20));
    int text = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.left + 80; ++x) text += dc->GetPixel(x, y) != Color(20);
    EXPECT_GT(text, 30) << "the symbol text";
}

// The trading-status mark: a square as high as the title font, 4 pixels in,
// centred in the title, for the statuses that have one; the title and the
// caption move past it by its side and 8; it is the chart's only tip.
TEST_F(ChartWindow, StatusMarkAheadOfTheCaption) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    CDC* dc = Paint();
    CFont font;
    font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
    CFont* old = dc->SelectObject(&font);
    const RECT title = chart->GetTitleStrip();
    const RECT caption = chart->GetCaptionRect();
    struct Case {
        int status, second;
        bool mark;
    } cases[] = {{48, 48, false}, {50, 48, true}, {51, 48, true}, {55, 48, true}, {48, 49, true}, {48, 50, true}};
    for (const Case& c : cases) {
        RECT t = title;
        chart->DrawStatusMarkOf(dc, &t, c.status, c.second);
        const RECT mark = chart->GetStatusMarkRect();
        ASSERT_EQ(!IsRectEmpty(&mark), c.mark) << c.status << " " << c.second;
        TOOLINFO info{};
        if (!c.mark) {
            EXPECT_EQ(t.left, title.left);
            EXPECT_EQ(chart->GetCaptionRect().left, caption.left);
            EXPECT_EQ(chart->OnToolHitTest(CPoint(title.left + 8, (title.top + title.bottom) / 2), &info), -1);
            continue;
        }
        EXPECT_EQ(mark.left, title.left + 4);
        EXPECT_EQ(Width(mark), 15);
        EXPECT_EQ(Height(mark), 15);
        EXPECT_LE(std::abs((mark.top + mark.bottom) - (title.top + title.bottom)), 1) << "centred in the title";
        EXPECT_EQ(t.left, title.left + 15 + 8);
        EXPECT_EQ(chart->GetCaptionRect().left, title.left + 15 + 8);
        ASSERT_EQ(chart->OnToolHitTest(CPoint(mark.left + 2, mark.top + 2), &info), 1);
        EXPECT_EQ(info.uId, 1u);
        EXPECT_TRUE(EqualRect(&info.rect, &mark));
        EXPECT_EQ(chart->OnToolHitTest(CPoint(mark.right + 30, mark.top + 2), &info), -1);
    }
    // A title narrower than the mark shows none.
    RECT narrow{title.left, title.top, title.left + 10, title.bottom};
    chart->DrawStatusMarkOf(dc, &narrow, 50, 48);
    const RECT none = chart->GetStatusMarkRect();
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_EQ(narrow.left, title.left);
    dc->SelectObject(old);
}

} // namespace

namespace {

// A click on the symbol caption hands the symbol to the page's linked panes;
// a double click asks for the symbol's page as well. Neither selects an area
// or starts a drawing.
TEST_F(ChartWindow, CaptionClicksHandTheSymbolToThePage) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    Paint();
    const RECT caption = chart->GetCaptionRect();
    ASSERT_FALSE(IsRectEmpty(&caption));
    const LPARAM in = MAKELPARAM((caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2);
    pane.settings.selectedArea = 1;
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, in);
    ASSERT_EQ(pane.links.size(), 1u);
    EXPECT_STREQ(pane.links[0].first, key.GetID());
    EXPECT_FALSE(pane.links[0].second);
    chart->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, in);
    ASSERT_EQ(pane.links.size(), 2u);
    EXPECT_TRUE(pane.links[1].second) << "the double click opens the symbol's page";
    EXPECT_EQ(pane.settings.selectedArea, 1);
    // Off the caption a click selects the area under it.
    const RECT main = chart->GetAreaRect(0);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((main.left + main.right) / 2, main.top + 40));
    EXPECT_EQ(pane.links.size(), 2u);
    EXPECT_EQ(pane.settings.selectedArea, 0);
}

// The time section tool runs only over the plain or adjusted day chart of a
// stock whose main chart has bars; elsewhere it is refused and, when it is
// the current tool, the select tool takes its place. Without a symbol no
// tool is usable.
TEST_F(ChartWindow, TimeSectionToolOnlyOnAStocksDayChart) {
    CPaneRecord record;
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(nullptr));
    pane.record = &record;
    pane.tools = &tools;
    OpenMarket(12 * 3600);
    CreateChart(800, 500, 8);
    // Every chart kind answers through the chart window base: the K-line
    // chart and a window of the base class itself.
    auto* base = new CTABaseWnd;
    ASSERT_TRUE(base->CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), &pane, 102));
    struct Case {
        int freq, type;
        bool usable;
    } cases[] = {{8, 0, true}, {11, 1, true}, {8, 3, false}, {8, 4, false}, {8, 6, false}, {9, 0, false}, {2, 0, false}};
    for (CTABaseWnd* wnd : {static_cast<CTABaseWnd*>(chart), base}) {
        for (const Case& c : cases) {
            pane.freq = c.freq;
            pane.settings.chart.main.type = c.type;
            tools.SetCurrentTool(CToolMgr::kTrend);
            EXPECT_TRUE(wnd->CanUseTool(CToolMgr::kTrend)) << c.freq << " " << c.type;
            EXPECT_EQ(wnd->CanUseTool(20) != FALSE, c.usable) << c.freq << " " << c.type;
            EXPECT_EQ(tools.GetCurrentToolID(), CToolMgr::kTrend) << "another current tool stays";
            tools.SetCurrentTool(20);
            EXPECT_EQ(wnd->CanUseTool(-1) != FALSE, c.usable) << c.freq << " " << c.type;
            EXPECT_EQ(tools.GetCurrentToolID(), c.usable ? 20 : 0) << c.freq << " " << c.type;
        }
        pane.freq = 8;
        pane.settings.chart.main.type = 0;
        CTAStockKey* had = pane.key;
        pane.key = nullptr;
        EXPECT_FALSE(wnd->CanUseTool(CToolMgr::kTrend));
        pane.key = had;
    }
    base->DestroyWindow();
    tools.SetCurrentTool(0);
    tools.CancelTool(chart);
    pane.tools = nullptr;
    pane.record = nullptr;
}

// Dragging the scroll bar's thumb moves the view to the thumb, a page at a
// time and then the rest; the window ends where the thumb is.
TEST_F(ChartWindow, ThumbTrackMovesTheViewToTheThumb) {
    OpenMarket(12 * 3600);
    CreateChart(700, 500, 2);
    const int c = chart->GetCapacity();
    ASSERT_GT(chart->GetFirst(), 3 * c) << "several pages of bars";
    const int target = chart->GetFirst() - 2 * c - 7;
    chart->OnHScroll(SB_THUMBTRACK, static_cast<UINT>(target), nullptr);
    EXPECT_EQ(chart->GetFirst(), target);
    EXPECT_EQ(pane.scroll.nPos, target);
    const int back = target + c + 3;
    chart->OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(back), nullptr);
    EXPECT_EQ(chart->GetFirst(), back);
    chart->OnHScroll(SB_THUMBTRACK, static_cast<UINT>(back), nullptr);
    EXPECT_EQ(chart->GetFirst(), back) << "the thumb where it is: nothing moves";
}

// The entry bar standing over the chart goes when the pane is activated or
// deactivated, and the title takes its room back.
TEST_F(ChartWindow, PaneActivationPutsTheEntryBarAway) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    Paint();
    const RECT caption = chart->GetCaptionRect();
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2));
    ASSERT_EQ(chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    ASSERT_TRUE(chart->IsSymbolBarShown());
    chart->OnPaneActivate(FALSE);
    EXPECT_FALSE(chart->IsSymbolBarShown());
    EXPECT_FALSE(chart->GetSymbolBar()->GetStyle() & WS_VISIBLE);
    Paint();
    EXPECT_EQ(chart->GetCaptionRect().left, chart->GetTitleStrip().left);
    // Never over the chart of a pane that is not the active one, and never
    // where the pane forbids it.
    pane.active = FALSE;
    const LPARAM in = MAKELPARAM((caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.left, 300));
    chart->SendMessage(WM_MOUSEMOVE, 0, in);
    EXPECT_TRUE(chart->IsCaptionHover());
    EXPECT_FALSE(chart->GetSymbolBar()->IsDelayArmed());
    chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0);
    Paint();
    chart->UpdateWindow();
    EXPECT_FALSE(chart->IsSymbolBarShown());
    EXPECT_FALSE(chart->GetSymbolBar()->GetStyle() & WS_VISIBLE);
    pane.active = TRUE;
    chart->OnPaneActivate(TRUE);
    // The pane shown or hidden: a bar about to come is called off, one over
    // the title goes and gives the title its room back.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.left, 300));
    chart->SendMessage(WM_MOUSEMOVE, 0, in);
    ASSERT_TRUE(chart->GetSymbolBar()->IsDelayArmed());
    chart->DetachSymbolBar(FALSE);
    EXPECT_FALSE(chart->GetSymbolBar()->IsDelayArmed());
    EXPECT_FALSE(chart->IsSymbolBarShown());
    ASSERT_EQ(chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    ASSERT_TRUE(chart->IsSymbolBarShown());
    chart->DetachSymbolBar(TRUE);
    EXPECT_FALSE(chart->IsSymbolBarShown());
    EXPECT_FALSE(chart->GetSymbolBar()->GetStyle() & WS_VISIBLE);
    Paint();
    EXPECT_EQ(chart->GetCaptionRect().left, chart->GetTitleStrip().left);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.left, 300));
    pane.barSuppressed = TRUE;
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.left, 300));
    chart->SendMessage(WM_MOUSEMOVE, 0, in);
    EXPECT_FALSE(chart->GetSymbolBar()->IsDelayArmed());
    EXPECT_EQ(chart->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
    EXPECT_FALSE(chart->IsSymbolBarShown());
}

} // namespace

namespace {

// A filled rectangle drawn on the price chart lies behind the bars and the
// lines: what the chart draws there stays as it is, its empty background
// takes the fill.
TEST_F(ChartWindow, FilledShapesLieBehindTheBars) {
    CPaneRecord record;
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(nullptr));
    pane.record = &record;
    pane.tools = &tools;
    OpenMarket(12 * 3600);
    CreateChart(800, 500, 8);
    const RECT main = chart->GetAreaRect(0);
    const RECT plot{main.left + 2, main.top + CTAObj::kTitleHeight + 2, main.right - CTAObj::kScaleWidth - 2,
                    main.bottom - 2};
    CMemDC plain;
    CDC* before = plain.GetDC(800, 500);
    RECT client{};
    chart->GetClientRect(&client);
    chart->DrawChart(before, client);
    auto anchorAt = [&](POINT p) {
        ToolPoint tp{};
        EXPECT_TRUE(chart->PointToToolPoint(0, &p, &tp));
        ToolAnchor a;
        a.date = tp.tradeDate;
        a.timeKey = tp.timeKey;
        a.value = tp.value;
        return a;
    };
    ToolDrawObject box;
    box.kind = 17;
    box.key = "2";
    box.frequency = 8;
    box.anchors = {anchorAt(POINT{plot.left + 10, plot.top + 10}), anchorAt(POINT{plot.right - 10, plot.bottom - 10})};
    record.SetToolKey(chart->GetToolDataKey());
    ASSERT_TRUE(record.AddTool(box));
    CDC* after = Paint();
    int ink = 0, kept = 0, filled = 0, background = 0;
    const COLORREF back = before->GetPixel(plot.left + 1, plot.top + 1);
    for (int y = plot.top + 20; y < plot.bottom - 20; y += 2)
        for (int x = plot.left + 20; x < plot.right - 20; x += 2) {
            const COLORREF was = before->GetPixel(x, y);
            if (was == back) {
                ++background;
                filled += after->GetPixel(x, y) != back;
            } else {
                ++ink;
                kept += after->GetPixel(x, y) == was;
            }
        }
    ASSERT_GT(ink, 200);
    EXPECT_GT(kept, ink * 95 / 100) << "the bars and lines are drawn over the shape";
    EXPECT_GT(filled, background * 9 / 10) << "the shape fills the empty plot";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/kchart_shape_behind.png").c_str()));
    }
    pane.tools = nullptr;
    pane.record = nullptr;
}

} // namespace

namespace {

// The two value captions are made with the window, hidden, as child 9000;
// an indicator title under the mouse is the hovered one and shows the hand
// of the colour preset, which the mouse leaving the window clears.
TEST_F(ChartWindow, ValueCaptionsAndTheTitlesHand) {
    OpenMarket(12 * 3600);
    CreateChart(900, 600);
    int captions = 0;
    for (CWnd* child = chart->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() == static_cast<int>(CTAChartWnd::kValueCaptionId)) {
            ++captions;
            EXPECT_FALSE(child->GetStyle() & WS_VISIBLE);
            EXPECT_TRUE(child->GetStyle() & WS_CLIPSIBLINGS);
        }
    EXPECT_EQ(captions, 2);
    EXPECT_FALSE(chart->IsValueCaptionShown());

    Paint();
    const RECT vol = chart->GetAreaRect(1);
    ASSERT_FALSE(IsRectEmpty(&vol));
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(vol.left + 20, vol.top + 3));
    EXPECT_EQ(chart->GetHoveredTitle(), 1);
    HCURSOR hand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(colors.GetCursorResId()));
    if (!hand) hand = ::LoadCursor(nullptr, IDC_HAND);
    EXPECT_EQ(::GetCursor(), hand);
    // Below the title the area's cursor is the arrow.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(vol.left + 20, (vol.top + vol.bottom) / 2));
    EXPECT_EQ(chart->GetHoveredTitle(), -1);
    EXPECT_NE(::GetCursor(), hand);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(vol.left + 20, vol.top + 3));
    chart->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(chart->GetHoveredTitle(), -1);
}

} // namespace

namespace {

// With the price-axis switch off the areas have no price scale: the plot
// takes its room (more slots at the same bar width), the drawing tools get
// the whole area, and switching it on again gives the scale back.
TEST_F(ChartWindow, PriceAxisSwitchOff) {
    OpenMarket(12 * 3600);
    pane.settings.showPriceAxis = false;
    CreateChart(900, 600);
    const RECT plot = chart->GetPlotRect();
    EXPECT_EQ(chart->GetEngine()->GetScaleWidth(), 0);
    EXPECT_EQ(chart->GetCapacity(), (Width(plot) - 2) / 8);
    Paint();
    const RECT area = chart->GetAreaRect(0);
    EXPECT_EQ(chart->GetEngine()->GetMainRect().right, area.right);
    RECT toolArea{};
    ASSERT_TRUE(static_cast<CToolPaneBase*>(chart)->GetAreaRect(&toolArea, 0));
    EXPECT_EQ(toolArea.right, area.right);
    // The title band and the sub chart's plot reach the right edge too.
    EXPECT_EQ(chart->GetEngine()->GetTitleRect(0).right, area.right);
    const RECT vol = chart->GetAreaRect(1);
    EXPECT_EQ(chart->GetEngine()->GetPlotRect(1, vol).right, vol.right);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_no_price_axis.png").c_str()));
    }
    pane.settings.showPriceAxis = true;
    chart->RecalcLayout();
    EXPECT_EQ(chart->GetEngine()->GetScaleWidth(), CTAObj::kScaleWidth);
    RECT withAxis{};
    static_cast<CToolPaneBase*>(chart)->GetAreaRect(&withAxis, 0);
    EXPECT_EQ(withAxis.right, chart->GetAreaRect(0).right - CTAObj::kScaleWidth);
}

} // namespace

namespace {

// Without a main chart (type 5, a sub chart shown) area 0 is empty and never
// the selected area: the first sub chart takes the selection, and stepping
// through the areas passes over area 0.
TEST_F(ChartWindow, WithoutAMainChartAreaZeroIsNeverSelected) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs.resize(2);
    pane.settings.chart.subs[1].indicatorId = 1002;
    pane.settings.chart.subs[1].params[0] = 9;
    pane.settings.chart.main.type = 5;
    CreateChart(900, 600);
    const RECT main = chart->GetAreaRect(0);
    EXPECT_TRUE(IsRectEmpty(&main));
    EXPECT_EQ(chart->GetSelectedArea(), 1);
    for (int i = 0; i < 4; ++i) {
        chart->SelectNextArea(TRUE);
        EXPECT_NE(chart->GetSelectedArea(), 0) << i;
    }
    chart->SelectArea(0);
    EXPECT_NE(chart->GetSelectedArea(), 0);
}

} // namespace
