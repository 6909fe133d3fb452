// The price-volume histogram and the zig-zag overlays of the K-line chart
// window on the simulated market's daily bars.
#include "chart/taindprofile.h"
#include "chart/tadataseries.h"
#include "chart/tachartwnd.h"
#include "chartwnd_fixture.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class T>
T* FindOverlay(CTAObj* engine, int id) {
    for (const auto& ind : engine->GetMainIndicators())
        if (ind && ind->GetId() == id) return dynamic_cast<T*>(ind.get());
    return nullptr;
}

} // namespace

TEST_F(ChartWindow, VolumeProfileAndZigZagOverlaysFollowTheShownBars) {
    OpenMarket(12 * 3600);
    auto& main = pane.settings.chart.main;
    main.pvhAccum = true;
    main.pvhValue[0] = 12;
    main.pvhValue[1] = 3;
    main.zigZag = true;
    main.zigZagValue[0] = 2;   // 2 percent
    main.zigZagValue[1] = 0;
    main.zigZagValue[2] = 3;   // the close
    main.ctrlCost = true;
    CreateChart(900, 560, 8);
    CTAObj* engine = chart->GetEngine();
    auto* pvh = FindOverlay<CTAIndPVHAccum>(engine, 3015);
    auto* zig = FindOverlay<CTAIndZigZag>(engine, 3016);
    ASSERT_NE(pvh, nullptr);
    ASSERT_NE(zig, nullptr);
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    const auto& bars = engine->GetCachedBars();

    // Twelve contiguous bands from the lowest low to the highest high of the
    // shown bars, holding every shown bar's volume once.
    const auto& bins = pvh->GetBins();
    ASSERT_EQ(bins.size(), 12u);
    double hi = 0, lo = 1e18, volume = 0, binned = 0;
    for (int i = price->GetWindowStart(); i < std::min(price->GetVisibleEnd(), static_cast<int>(bars.size())); ++i) {
        if (bars[static_cast<size_t>(i)].tradeDate <= 0) continue;
        hi = std::max(hi, static_cast<double>(bars[static_cast<size_t>(i)].high));
        lo = std::min(lo, static_cast<double>(bars[static_cast<size_t>(i)].low));
        volume += bars[static_cast<size_t>(i)].volume;
    }
    EXPECT_DOUBLE_EQ(bins.front().low, lo);
    EXPECT_DOUBLE_EQ(bins.back().high, hi);
    // The price scale's rows at the band edges: thirteen, running down the
    // chart, the top one at the highest high.
    std::vector<int> rows;
    const RECT plotRect{0, 0, 400, 300};
    engine->MapOverlayBandsToY(&key, plotRect, false, &rows);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), CTAObj::YOfValue(hi, 0, 300, engine->GetChartMax(0), engine->GetChartMin(0), false));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    engine->MapOverlayBandsToY(nullptr, plotRect, false, &rows);
    EXPECT_TRUE(rows.empty());
    for (size_t j = 0; j < bins.size(); ++j) {
        binned += bins[j].volume;
        if (j > 0) EXPECT_DOUBLE_EQ(bins[j].low, bins[j - 1].high);
    }
    EXPECT_DOUBLE_EQ(binned, volume);
    // Label style 3: the volume and its share.
    PVHBin quarter{100, 110, 250};
    EXPECT_EQ(std::string(pvh->BandLabel(quarter, 1000).GetString()), "250(25.00%)");
    EXPECT_TRUE(pvh->BandLabel(PVHBin{100, 110, 0}, 1000).IsEmpty());
    // The one-line title reads the band count.
    EXPECT_EQ(std::string(pvh->FormatValue(0, 0, 2).GetString()), "12");

    // Swing points alternate between peaks and troughs, each turn at least
    // the reversal size; the last point is the newest bar.
    const auto& pivots = zig->GetPivots();
    ASSERT_GE(pivots.size(), 3u);
    for (size_t k = 1; k < pivots.size(); ++k) {
        EXPECT_GT(pivots[k].bar, pivots[k - 1].bar);
        EXPECT_EQ(pivots[k].direction, -pivots[k - 1].direction) << k;
        if (k + 1 < pivots.size()) {
            const double turn = std::abs(pivots[k].value - pivots[k - 1].value);
            EXPECT_GE(turn, static_cast<int>(pivots[k - 1].value * 0.02)) << k;
        }
        // A peak is the highest close since the trough before it.
        if (pivots[k].direction == -1 && k + 1 < pivots.size())
            for (int b = pivots[k - 1].bar; b <= pivots[k].bar; ++b)
                EXPECT_LE(bars[static_cast<size_t>(b)].close, pivots[k].value);
    }
    EXPECT_EQ(pivots.back().bar, price->GetDataCount() - 1);
    EXPECT_DOUBLE_EQ(zig->GetValue(pivots.back().bar, 0), pivots.back().value);

    // The controlling cost: a price inside the range of the bars it averages.
    auto* cost = FindOverlay<CTAIndCtrlCost>(engine, 3017);
    ASSERT_NE(cost, nullptr);
    int costed = 0;
    for (int i = price->GetWindowStart(); i < price->GetVisibleEnd() - 1; ++i) {
        const double v = cost->GetValue(i, 0);
        if (v == kTAMissing) continue;
        ++costed;
        EXPECT_GT(v, lo * 0.8) << i;
        EXPECT_LT(v, hi * 1.2) << i;
    }
    EXPECT_GT(costed, price->GetShown() / 2);
    // The inspection rows name the line once, without a value.
    CString entry[4];
    CString* cursor = entry;
    ASSERT_EQ(cost->GetInspectEntries(&cursor), 1);
    CString name;
    name.LoadString(41193);
    EXPECT_EQ(entry[0], name);
    EXPECT_TRUE(entry[1].IsEmpty());
    EXPECT_EQ(std::string(entry[2].GetString()), std::to_string(static_cast<unsigned>(engine->GetColor(21))));
    CString* none = nullptr;
    EXPECT_EQ(cost->GetInspectEntries(&none), 0);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_profile_zigzag.png").c_str()));
    }
}

TEST_F(ChartWindow, ZigZagSwingSearchTable) {
    // The search over a price path alone (closes, in price units).
    struct Case {
        const char* what;
        std::vector<int> closes;
        int size;
        int unitSteps;
        std::vector<std::pair<int, int>> marks;   // (bar, direction) of the swing points before the newest bar
    };
    const Case cases[] = {
        {"a rise of 6 % turns at the peak", {100, 103, 106, 104, 102, 101}, 5, 0, {{2, -1}}},
        {"a further peak moves the swing point", {100, 106, 105, 108, 104, 103, 104}, 5, 0, {{3, -1}, {5, 1}}},
        {"a trough 5 below the peak turns", {100, 106, 108, 103, 105, 104}, 5, 0, {{2, -1}, {3, 1}}},
        // 2 decimals: 5 steps are 500 price units (a rise of 400 is no turn).
        {"price steps", {10000, 10400, 10300, 10600, 10500, 10000}, 5, 1, {{3, -1}}},
    };
    OpenMarket(12 * 3600);
    CreateChart(600, 400, 8);
    CTAObj* engine = chart->GetEngine();
    ASSERT_EQ(key.GetDecimalPt(), 2);
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.closes.size());
        std::vector<TAKData> bars(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            TAKData& b = bars[static_cast<size_t>(i)];
            b.date = 20240101 + i;
            b.open = b.high = b.low = b.close = c.closes[static_cast<size_t>(i)];
            b.volume = 1;
        }
        TAIndicatorParam p(3016, 1, "", {c.size, c.unitSteps, 3, 0}, {});
        CTAIndZigZag zig(p, engine);
        // A series of exactly these bars, all shown.
        std::vector<QVHistData> records(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) records[static_cast<size_t>(i)].tradeDate = bars[static_cast<size_t>(i)].date;
        engine->AddSeries(&key, 0, nullptr, records.data(), n, 0, n, n, 0, 0, 0);
        zig.SetBarCount(n);
        zig.ClearValues();
        ASSERT_TRUE(zig.AlignValues(&bars, 0, n));
        ASSERT_TRUE(zig.Calculate(&key, &bars, n, n - 1, 0)) << c.what;
        std::vector<std::pair<int, int>> got;
        for (const ZigZagPivot& z : zig.GetPivots())
            if (z.bar < n - 1) got.emplace_back(z.bar, z.direction);
        EXPECT_EQ(got, c.marks) << c.what;
    }
}

TEST_F(ChartWindow, ZigZagPriceChoiceTable) {
    // The third parameter picks the price the search runs on: 0 open, 1 high, 2 low, 3 close.
    const int path[] = {10000, 10600, 10800, 10300, 10500, 10400};
    const struct { int basis; int offset; } cases[] = {{0, 10}, {1, 30}, {2, -30}, {3, 0}};
    OpenMarket(12 * 3600);
    CreateChart(600, 400, 8);
    CTAObj* engine = chart->GetEngine();
    const int n = 6;
    std::vector<TAKData> bars(n);
    std::vector<QVHistData> records(n);
    for (int i = 0; i < n; ++i) {
        TAKData& b = bars[static_cast<size_t>(i)];
        b.date = records[static_cast<size_t>(i)].tradeDate = 20240101 + i;
        b.close = path[i];
        b.open = path[i] + 10;
        b.high = path[i] + 30;
        b.low = path[i] - 30;
        b.volume = 1;
    }
    engine->AddSeries(&key, 0, nullptr, records.data(), n, 0, n, n, 0, 0, 0);
    for (const auto& c : cases) {
        CTAIndZigZag zig(TAIndicatorParam(3016, 1, "", {3, 0, c.basis, 0}, {}), engine);
        zig.SetBarCount(n);
        zig.ClearValues();
        ASSERT_TRUE(zig.AlignValues(&bars, 0, n));
        ASSERT_TRUE(zig.Calculate(&key, &bars, n, n - 1, 0)) << c.basis;
        ASSERT_FALSE(zig.GetPivots().empty()) << c.basis;
        EXPECT_EQ(zig.GetPivots().front().bar, 2) << c.basis;
        EXPECT_DOUBLE_EQ(zig.GetPivots().front().value, 10800 + c.offset) << c.basis;
        // The swing value in the decimals of the price step at 1; no value
        // where no swing point lies.
        int k = 0;
        key.FindSpread(1, &k);
        char want[32];
        std::snprintf(want, sizeof want, "%.*f", k, (10800 + c.offset) / 100.0 + 1.0 / std::pow(10.0, k + 2));
        EXPECT_EQ(std::string(zig.FormatValue(zig.GetValue(2, 0), 0, 2).GetString()), want) << c.basis;
        CString noValue;
        noValue.LoadString(41169);
        EXPECT_EQ(zig.FormatValue(zig.GetValue(1, 0), 0, 2), noValue) << c.basis;
    }
}
