// The indicators whose values the quote service computes (margin balances,
// institutional and major players' trading, valuations): their lines from
// the server records, and their sub charts on the simulated market.
#include "chart/tachartwnd.h"
#include "chart/tadataseries.h"
#include "chart/taindserver.h"
#include "chartwnd_fixture.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>

namespace {

constexpr double M = kTAMissing;

// Bars dated from `firstDate` on (0 before bar `firstDated`), each holding
// the extra values of its row.
std::vector<TAKData> Bars(const std::vector<std::vector<double>>& extras, int firstDated = 0,
                          int firstDate = 20240102) {
    std::vector<TAKData> bars(extras.size());
    for (size_t i = 0; i < extras.size(); ++i) {
        bars[i].date = static_cast<int>(i) >= firstDated ? firstDate + static_cast<int>(i) : 0;
        for (size_t k = 0; k < extras[i].size(); ++k) bars[i].SetExtra(extras[i][k], static_cast<unsigned>(k));
    }
    return bars;
}

} // namespace

TEST_F(ChartWindow, ServerValuedLinesFollowTheirForms) {
    struct Case {
        const char* what;
        int id;
        std::vector<int> params;
        std::vector<TAKData> bars;
        int line;
        std::vector<double> expected;
    };
    std::vector<std::vector<double>> rising;
    for (int i = 0; i < 20; ++i) rising.push_back({10.0 + i, 4.0 + i, 0.0, 1.0});
    const Case cases[] = {
        {"the margin balance", 1, {}, Bars({{5}, {6}, {8}, {7}, {9}}, 3), 0, {M, M, M, 7, 9}},
        {"its change, the first dated bar blank", 1, {}, Bars({{5}, {6}, {8}, {7}, {9}}, 3), 1, {M, M, M, M, 2}},
        {"the short balance's change", 2, {}, Bars({{0, 3}, {0, 5}, {0, M}, {0, 6}}), 1, {M, 2, M, M}},
        {"shares in issue: the first change is 0 after a gap", 31, {}, Bars({{5}, {6}, {8}, {7}, {9}}, 3), 1,
         {M, M, M, 0, 2}},
        {"shares in issue: bar 0 changes by itself", 31, {}, Bars({{5}, {6}}), 1, {5, 1}},
        {"concentration: no ratio over a zero", 11, {}, Bars({{2, 4}, {0, 4}, {3, 0}, {1, 2}}), 0, {50, M, M, 50}},
        {"holding ratios: a zero is no value", 41, {}, Bars({{0, 0, 12.5}, {0, 0, 0}, {0, 0, 13}}), 0, {12.5, M, 13}},
        {"holdings in percent", 9, {}, Bars({{0.3, 0.1}}), 0, {20}},
        {"turnover in percent", 28, {}, Bars({{0.015}, {0.02}}, 1), 0, {M, 2}},
        {"major players' net", 22, {}, Bars({{7, 3}, {2, 5}}), 2, {4, -3}},
        {"turnover and trade size: bar 0 has no difference", 27, {}, Bars({{7, 3}, {2, 5}}), 2, {0, -3}},
        {"window net of 5 bars", 25, {5}, Bars(rising), 0,
         {M, M, M, M, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {"window ratio of 5 bars", 24, {5}, Bars({{1, 1}, {1, 1}, {2, 1}, {2, 2}, {4, 1}}), 0, {M, M, M, M, 10.0 / 6}},
        {"window net without a length", 25, {-1}, Bars({{3, 1}, {4, 4}}), 0, {0, 0}},
        {"dealer holdings ratio copies x2", 3, {}, Bars({{0, 0, 7.5}, {0, 0, 8}}, 1), 0, {M, 8}},
        {"foreign futures: long, short", 215, {}, Bars({{120, 80}, {120, M}}), 0, {120, 120}},
        {"foreign futures: the net", 215, {}, Bars({{120, 80}, {120, M}}), 2, {40, M}},
        {"foreign futures amounts read values 2 and 3", 233, {}, Bars({{1, 2, 30, 10}}), 2, {20}},
        {"foreign futures long amount", 229, {}, Bars({{1, 2, 30, 10}}, 0), 0, {30}},
        {"one value: the other lines stay empty", 229, {}, Bars({{1, 2, 30, 10}}, 0), 1, {M}},
        {"compared symbol: a zero is no value", 37, {2}, Bars({{101, 100, 0, 99}}), 2, {M}},
        {"compared symbol: its open", 37, {2}, Bars({{101, 100, 0, 99}}), 1, {100}},
    };
    OpenMarket(12 * 3600);
    CreateChart(600, 400, 8);
    CTAObj* engine = chart->GetEngine();
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.bars.size());
        TAIndicatorParam p(c.id, 1, "", c.params, {});
        CTAIndServer ind(p, engine);
        ind.SetBarCount(n);
        ind.ClearValues();
        ASSERT_TRUE(ind.AlignValues(&c.bars, 0, n)) << c.what;
        ASSERT_TRUE(ind.Calculate(&key, &c.bars, n, n - 1, 0)) << c.what;
        for (int i = 0; i < n; ++i)
            EXPECT_DOUBLE_EQ(ind.GetValue(i, c.line), c.expected[static_cast<size_t>(i)]) << c.what << " bar " << i;
    }
    // No bars: nothing to compute.
    std::vector<TAKData> none;
    CTAIndServer empty(TAIndicatorParam(1, 1, "", {}, {}), engine);
    EXPECT_FALSE(empty.Calculate(&key, &none, 0, 0, 0));
}

TEST_F(ChartWindow, YearToDateTotalsStartInTheWindowsYear) {
    OpenMarket(12 * 3600);
    CreateChart(600, 400, 8);
    CTAObj* engine = chart->GetEngine();
    // Three bars of December 2014, then five of January 2015; the window
    // shows bars 4..6, so the totals start at bar 3 (2 January 2015) and
    // end at the window's end.
    const int dates[8] = {20141229, 20141230, 20141231, 20150102, 20150105, 20150106, 20150107, 20150108};
    std::vector<TAKData> bars(8);
    std::vector<QVHistData> records(8);
    for (int i = 0; i < 8; ++i) {
        bars[static_cast<size_t>(i)].date = records[static_cast<size_t>(i)].tradeDate = dates[i];
        bars[static_cast<size_t>(i)].SetExtra(10.0 * (i + 1), 0);
        bars[static_cast<size_t>(i)].SetExtra(1.0 * (i + 1), 1);
    }
    engine->AddSeries(&key, 0, nullptr, records.data(), 8, 0, 3, 3, 4, 0, 1);
    struct Case {
        int id;
        int symbolType;
        int line;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // An index sums the net buying of the year, to the window's end.
        {6, 2, 0, {M, M, M, 40, 90, 150, 220, M}},
        {6, 2, 1, {M, M, M, 40, 50, 60, 70, M}},
        // Id 5 runs its total to the last bar.
        {5, 2, 0, {M, M, M, 40, 90, 150, 220, 300}},
        // A share shows the server's holding beside the day's net buying.
        {7, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {7, 1, 1, {10, 20, 30, 40, 50, 60, 70, 80}},
        // The major players' net of the year.
        {23, 1, 0, {M, M, M, 36, 81, 135, 198, M}},
    };
    for (const Case& c : cases) {
        CTAIndServer ind(TAIndicatorParam(c.id, c.symbolType, "", {}, {}), engine);
        ind.SetBarCount(8);
        ind.ClearValues();
        ASSERT_TRUE(ind.AlignValues(&bars, 0, 8));
        ASSERT_TRUE(ind.Calculate(&key, &bars, 8, 7, 0)) << c.id;
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(ind.GetValue(i, c.line), c.expected[static_cast<size_t>(i)]) << c.id << " line " << c.line
                                                                                           << " bar " << i;
    }
    EXPECT_EQ(CTAIndServer(TAIndicatorParam(5, 1, "", {}, {}), engine).GetPeriod(), 1);
    EXPECT_EQ(CTAIndServer(TAIndicatorParam(22, 1, "", {3}, {}), engine).GetPeriod(), 420);
}

TEST_F(ChartWindow, ServerValuedSubChartsShowTheMarketsSeries) {
    OpenMarket(12 * 3600);
    const int ids[5] = {1, 22, 6, 29, 33};
    pane.settings.chart.subs.resize(5);
    for (int i = 0; i < 5; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = ids[i];
        for (int& p : sub.params) p = 0;
        sub.lineFlags[0] = sub.lineFlags[1] = sub.lineFlags[2] = 1;
    }
    CreateChart(900, 760, 8);
    CTAObj* engine = chart->GetEngine();
    ASSERT_EQ(engine->GetSubChartCount(), 5);
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    for (int k = 1; k <= 5; ++k) {
        const CTAIndicator* ind = engine->GetSubChartIndicator(k);
        ASSERT_NE(ind, nullptr) << ids[k - 1];
        int valued = 0;
        for (int b = price->GetWindowStart(); b < price->GetVisibleEnd(); ++b) {
            const double v = ind->GetValue(b, 0);
            if (v == kTAMissing) continue;
            ++valued;
            switch (ind->GetId()) {
            case 1:   // a balance and its change
                if (b > price->GetWindowStart() && ind->GetValue(b - 1, 0) != kTAMissing)
                    EXPECT_DOUBLE_EQ(ind->GetValue(b, 1), v - ind->GetValue(b - 1, 0));
                EXPECT_GT(v, 0);
                break;
            case 22:  // buying, selling and the net
                EXPECT_DOUBLE_EQ(ind->GetValue(b, 2), v - ind->GetValue(b, 1));
                break;
            default: break;
            }
        }
        EXPECT_GT(valued, price->GetShown() / 2) << ids[k - 1];
    }
    // The same symbol and day give the same series.
    const double balance = engine->GetSubChartIndicator(1)->GetValue(price->GetVisibleEnd() - 2, 0);
    chart->ApplySettings();
    EXPECT_DOUBLE_EQ(engine->GetSubChartIndicator(1)->GetValue(price->GetVisibleEnd() - 2, 0), balance);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_server_family.png").c_str()));
    }
}

TEST_F(ChartWindow, OptionValueSubChartsFollowTheOptionAndItsUnderlying) {
    OpenMarket(12 * 3600, "TXO18000F4.TF");
    const int ids[5] = {201, 202, 203, 206, 209};
    pane.settings.chart.subs.resize(5);
    for (int i = 0; i < 5; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = ids[i];
        for (int& p : sub.params) p = 0;
        sub.lineFlags[0] = 1;
    }
    CreateChart(900, 900, 8);
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    ASSERT_EQ(engine->GetSubChartCount(), 5);
    for (int k = 1; k <= 5; ++k) {
        const CTAIndicator* ind = engine->GetSubChartIndicator(k);
        ASSERT_NE(ind, nullptr) << ids[k - 1];
        int valued = 0;
        for (int b = price->GetWindowStart(); b < price->GetVisibleEnd(); ++b) {
            const double v = ind->GetValue(b, 0);
            if (v == kTAMissing) continue;
            ++valued;
            switch (ind->GetId()) {
            case 201: EXPECT_GT(v, 0) << b; break;                        // theoretical price
            case 203: EXPECT_TRUE(v >= 0 && v <= 1) << v; break;          // a call's delta
            case 206: EXPECT_LE(v, 0) << b; break;                        // time decay
            case 209: EXPECT_TRUE(v > 0 && v < 2) << v; break;            // a year's volatility
            default: break;
            }
        }
        EXPECT_GT(valued, 0) << ids[k - 1];
    }
    // Volatilities read in percent.
    const CTAIndicator* vol = engine->GetSubChartIndicator(5);
    EXPECT_EQ(std::string(vol->FormatValue(0.2534, 0, 2).GetString()), "25.34");
    EXPECT_EQ(std::string(vol->GetUnitText(0).GetString()), "%");
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_option_values.png").c_str()));
    }
}

TEST_F(ChartWindow, InstitutionalPositionSubChartsOfTheIndexFutures) {
    OpenMarket(12 * 3600, "TXFF4.TF");
    const int ids[5] = {215, 219, 233, 226, 218};
    pane.settings.chart.subs.resize(5);
    for (int i = 0; i < 5; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = ids[i];
        for (int& p : sub.params) p = 0;
        sub.lineFlags[0] = sub.lineFlags[1] = sub.lineFlags[2] = 1;
    }
    CreateChart(900, 900, 8);
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    ASSERT_EQ(engine->GetSubChartCount(), 5);
    for (int k = 1; k <= 5; ++k) {
        const CTAIndicator* ind = engine->GetSubChartIndicator(k);
        ASSERT_NE(ind, nullptr) << ids[k - 1];
        int valued = 0;
        for (int b = price->GetWindowStart(); b < price->GetVisibleEnd(); ++b) {
            const double v = ind->GetValue(b, 0);
            if (v == kTAMissing) continue;
            ++valued;
            EXPECT_GT(v, 0) << ids[k - 1];
            if (ind->GetDrawKind() == 13) EXPECT_DOUBLE_EQ(ind->GetValue(b, 2), v - ind->GetValue(b, 1));
        }
        EXPECT_GT(valued, price->GetShown() / 2) << ids[k - 1];
    }
    EXPECT_EQ(std::string(engine->GetSubChartIndicator(1)->GetUnitText(0).GetString()), "");
    EXPECT_FALSE(engine->GetSubChartIndicator(2)->GetUnitText(0).IsEmpty());
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_positions.png").c_str()));
    }
}

TEST_F(ChartWindow, ComparedSymbolDrawsAsALineOrAsCandles) {
    OpenMarket(12 * 3600);
    pane.settings.chart.subs.resize(2);
    for (int i = 0; i < 2; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = 37;
        sub.params[0] = i == 0 ? 2 : 1;
        sub.params[1] = sub.params[2] = sub.params[3] = 0;
        sub.paramText = "2330.TW,1";
        sub.lineFlags[0] = sub.lineFlags[1] = sub.lineFlags[2] = sub.lineFlags[3] = 1;
    }
    CreateChart(900, 600, 8);
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    const CTAIndicator* candles = engine->GetSubChartIndicator(1);
    const CTAIndicator* line = engine->GetSubChartIndicator(2);
    ASSERT_NE(candles, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(candles->GetDrawKind(), 20);
    EXPECT_EQ(candles->GetTitleLineCount(), 4);
    EXPECT_EQ(line->GetDrawKind(), 1);
    EXPECT_EQ(line->GetTitleLineCount(), 1);
    int valued = 0;
    for (int b = price->GetWindowStart(); b < price->GetVisibleEnd(); ++b) {
        const double c = candles->GetValue(b, 0);
        if (c == kTAMissing) continue;
        ++valued;
        // high at or above open and close, low at or below them
        EXPECT_GE(candles->GetValue(b, 2), std::max(c, candles->GetValue(b, 1)));
        EXPECT_LE(candles->GetValue(b, 3), std::min(c, candles->GetValue(b, 1)));
        EXPECT_DOUBLE_EQ(line->GetValue(b, 0), c);
    }
    EXPECT_GT(valued, price->GetShown() / 2);
    // The title names the compared symbol, not the chart's own.
    const CString name = line->GetLineName(0);
    EXPECT_NE(name.Find("2330"), -1) << name.GetString();
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_compared.png").c_str()));
    }
}

TEST_F(ChartWindow, CodedSeriesSubChartsShowTheirCodesSeries) {
    OpenMarket(12 * 3600);
    struct Sub {
        int id;
        const char* code;
    };
    const Sub subs[4] = {{38, "ROE"}, {39, "WTI"}, {40, "VIX"}, {46, "CPI"}};
    pane.settings.chart.subs.resize(4);
    for (int i = 0; i < 4; ++i) {
        auto& sub = pane.settings.chart.subs[static_cast<size_t>(i)];
        sub.shown = true;
        sub.indicatorId = subs[i].id;
        for (int& p : sub.params) p = 0;
        sub.paramText = subs[i].code;
        sub.lineFlags[0] = 1;
    }
    CreateChart(900, 760, 8);
    CTAObj* engine = chart->GetEngine();
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    for (int k = 1; k <= 4; ++k) {
        const CTAIndicator* ind = engine->GetSubChartIndicator(k);
        ASSERT_NE(ind, nullptr) << subs[k - 1].id;
        int valued = 0;
        for (int b = price->GetWindowStart(); b < price->GetVisibleEnd(); ++b) valued += ind->GetValue(b, 0) > 0 ? 1 : 0;
        EXPECT_GT(valued, price->GetShown() / 2) << subs[k - 1].id;
    }
    // Two codes of one table are two series.
    EXPECT_NE(engine->GetSubChartIndicator(1)->GetValue(price->GetVisibleEnd() - 2, 0),
              engine->GetSubChartIndicator(3)->GetValue(price->GetVisibleEnd() - 2, 0));
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_coded.png").c_str()));
    }
}

TEST_F(ChartWindow, PercentLinesLabelTheirScaleInPercent) {
    // Volatilities of about 0.18: the title reads 18.20 %, so must the axis
    // and the cross-hair read-out.
    OpenMarket(12 * 3600);
    CreateChart(600, 400, 8);
    CTAObj* engine = chart->GetEngine();
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 30; ++i) rows.push_back({0.15 + 0.002 * i});
    const std::vector<TAKData> bars = Bars(rows);
    const int n = static_cast<int>(bars.size());
    for (int id : {202, 209, 210, 211}) {
        CTAIndServer ind(TAIndicatorParam(id, 1, "", {}, {}), engine);
        ind.SetBarCount(n);
        ind.ClearValues();
        ASSERT_TRUE(ind.AlignValues(&bars, 0, n));
        ASSERT_TRUE(ind.Calculate(&key, &bars, n, n - 1, 0));
        double max = -2147483648.0, min = 2147483648.0, step = 0;
        int count = 0;
        ind.CalcValueRange(nullptr, 0, n - 1, 0, 0, 100, 200, 14, 2, 8, &max, &min, &step, &count);
        ASSERT_GT(count, 0) << id;
        for (const CString& t : ind.GetScaleTexts()) {
            const double v = std::atof(t.GetString());
            EXPECT_TRUE(v >= min * 100 && v <= max * 100) << id << " label " << t.GetString();
        }
        CString readout;
        ind.FormatValueText(nullptr, 8, 0.182, &readout, FALSE);
        EXPECT_EQ(std::string(readout.GetString()).rfind("18.2", 0), 0u) << id << " " << readout.GetString();
        EXPECT_EQ(std::string(ind.FormatValue(0.182, 0, 2).GetString()), "18.20") << id;
    }
}
