// The major players' indicators 101-107 over the values the quote service
// sends with each bar, worked by hand.
#include "chart/taindicator.h"
#include "chart/taindplayers.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvsavebmp/qvsavebmp.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "test_home.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The marker compares equal to itself, unlike a NaN, so EXPECT_EQ can test for a missing value.
constexpr double kMiss = kTAMissing;

// Bars dated from `date` on, one a day, with the given extra values.
std::vector<TAKData> Bars(const std::vector<std::vector<double>>& extras, int date = 20240102) {
    // Dates are counted up as plain integers, so from the default start at most 30 bars stay
    // within January. Tests that need a change of month or year overwrite the dates.
    std::vector<TAKData> bars;
    for (const auto& e : extras) {
        TAKData b;
        b.date = date++;
        b.extras = e;
        bars.push_back(b);
    }
    return bars;
}

// The indicator of an id, computed over the bars as the engine computes it.
std::shared_ptr<CTAIndicator> Computed(CTAObj& obj, int id, const std::vector<TAKData>& bars, int p1 = 0) {
    // Only the first parameter varies here. A null result means that creation, alignment or
    // calculation failed, which is why callers assert on it before reading values.
    auto ind = obj.CreateIndicator(id, 1, p1, 0, 0, 0, "", {1, 1, 0, 0});
    if (!ind) return nullptr;
    const int n = static_cast<int>(bars.size());
    // The bar count is set before AlignValues, and Calculate runs last, on the aligned values. It
    // takes both the number of bars and the index of the last one, n - 1.
    ind->SetBarCount(n);
    if (!ind->AlignValues(&bars, 0, n)) return nullptr;
    if (!ind->Calculate(nullptr, &bars, n, n - 1, CTAObj::GetTARecordKind(id))) return nullptr;
    return ind;
}

// A price series whose window begins at bar `lead` and shows `shown` bars.
void AddPriceSeries(CTAObj& obj, const std::vector<TAKData>& bars, int lead, int shown) {
    // All prices are 100 because the tests using this series depend only on its dates and window.
    std::vector<QVHistData> recs(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        recs[i].tradeDate = recs[i].date = bars[i].date;
        recs[i].close = recs[i].open = recs[i].high = recs[i].low = 100;
    }
    const int n = static_cast<int>(recs.size());
    // The last argument is the number of bars left after the window: 7 bars with lead 4 and 2
    // shown leave 1.
    obj.AddSeries(nullptr, 0, "", recs.data(), n, 0, shown, shown, lead, 0, n - lead - shown);
}

TEST(PlayersIndicators, EachIdHasItsOwnClass) {
    CTAObj obj;
    // The temporary pointer that owns the indicator lives until the end of the statement, so the
    // cast result is still valid when compared.
    EXPECT_NE(dynamic_cast<CTAInd101*>(obj.CreateIndicator(101, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTAInd102*>(obj.CreateIndicator(102, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTAInd103*>(obj.CreateIndicator(103, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTAInd105*>(obj.CreateIndicator(105, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTAInd106*>(obj.CreateIndicator(106, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTAInd107*>(obj.CreateIndicator(107, 1, 0, 0, 0, 0, "", {}).get()), nullptr);
    // 104 lies inside the range of ids but has no indicator, so creation gives null.
    EXPECT_EQ(obj.CreateIndicator(104, 1, 0, 0, 0, 0, "", {}), nullptr);
    // Draw kinds, periods and the periods the constructors fix.
    const struct {
        // The columns keep the period apart from the first parameter, since they can differ: 102
        // keeps the setting 7 but has a period of 500. 103 and 106 replace the setting with 1 and
        // 10 in both.
        int id, p1, kind, period, first;
    } cases[] = {{101, 7, 1, 7, 7}, {102, 7, 1, 500, 7}, {103, 7, 1, 1, 1},
                 {105, 7, 2, 7, 7}, {106, 7, 1, 10, 10}, {107, 7, 1, 7, 7}};
    for (const auto& c : cases) {
        auto ind = obj.CreateIndicator(c.id, 1, c.p1, 0, 0, 0, "", {});
        EXPECT_EQ(ind->GetDrawKind(), c.kind) << c.id;
        EXPECT_EQ(ind->GetPeriod(), c.period) << c.id;
        EXPECT_EQ(ind->GetParam(0), c.first) << c.id;
    }
}

TEST(PlayersIndicators, AbsoluteDifferenceCutToAWholeNumber) {
    CTAObj obj;
    // The difference is cut toward zero before its sign is dropped: 3.2 - 10.7 = -7.5 becomes -7
    // and then 7, where rounding down would have given 8. One missing operand makes the result
    // missing.
    auto ind = Computed(obj, 101, Bars({{10.7, 3.2}, {3.2, 10.7}, {5, kMiss}, {-0.4, 0.3}}));
    ASSERT_NE(ind, nullptr);
    EXPECT_DOUBLE_EQ(ind->GetValue(0, 0), 7.0) << "7.5 cut to 7";
    EXPECT_DOUBLE_EQ(ind->GetValue(1, 0), 7.0);
    EXPECT_EQ(ind->GetValue(2, 0), kMiss);
    EXPECT_DOUBLE_EQ(ind->GetValue(3, 0), 0.0) << "-0.7 cut toward zero";
    EXPECT_DOUBLE_EQ(ind->GetValue(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(ind->GetValue(0, 2), 0.0);
    EXPECT_EQ(ind->FormatValue(7.0, 0, 2), "7");
}

TEST(PlayersIndicators, YearTotalFromTheFirstBarOfTheWindowsYear) {
    // Two bars of December, then January to March; the window shows March.
    std::vector<TAKData> bars = Bars({{9, 1}, {9, 1}, {5, 2}, {4, 1}, {1, 3}, {2, 0}, {7, 7}});
    // The window opens on 20240301, so the total starts at the first bar of 2024, bar 2, although
    // that lies before the window: 5 - 2 = 3, then 3 + 3 = 6, then 6 - 2 = 4. The December bars
    // stay empty, and so does bar 6, which is after the window.
    const int dates[] = {20231228, 20231229, 20240102, 20240201, 20240301, 20240304, 20240305};
    for (size_t i = 0; i < bars.size(); ++i) bars[i].date = dates[i];
    bars[5].date = 0;   // an empty slot: no value, the total carries over it
    CTAObj obj;
    // The series must be in place before Computed runs, because the calculation takes its window
    // from it.
    AddPriceSeries(obj, bars, 4, 2);   // bars 4 and 5 shown, bar 6 after the window
    auto ind = Computed(obj, 102, bars);
    ASSERT_NE(ind, nullptr);
    const double want[] = {kMiss, kMiss, 3, 6, 4, kMiss, kMiss};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ind->GetValue(i, 0), want[i]) << i;
    EXPECT_EQ(ind->GetValue(3, 1), kMiss);
    // Without a price series nothing is computed.
    CTAObj bare;
    // Repeats the steps of Computed by hand, so that the refusal can be pinned on Calculate:
    // alignment is asserted to succeed first.
    auto none = bare.CreateIndicator(102, 1, 0, 0, 0, 0, "", {});
    none->SetBarCount(7);
    ASSERT_TRUE(none->AlignValues(&bars, 0, 7));
    EXPECT_FALSE(none->Calculate(nullptr, &bars, 7, 6, 3));
}

TEST(PlayersIndicators, RatioOfRatiosOfTheBar) {
    CTAObj obj;
    // The value is (x3 / x2) * (x0 / x1). A zero in either divisor gives 1, as in bar 1 (x1) and
    // bar 3 (x2). Bar 2 has no zero divisor but lacks x2, so it has no value.
    std::vector<TAKData> bars = Bars({{2, 4, 5, 20}, {kMiss, 0, kMiss, kMiss}, {1, 2, kMiss, 3}, {3, 2, 0, 1}});
    bars.push_back(TAKData{});   // an empty slot
    auto ind = Computed(obj, 103, bars);
    ASSERT_NE(ind, nullptr);
    EXPECT_DOUBLE_EQ(ind->GetValue(0, 0), 2.0) << "(20 / 5) * (2 / 4)";
    EXPECT_DOUBLE_EQ(ind->GetValue(1, 0), 1.0) << "x1 = 0 reads 1 even with missing values";
    EXPECT_EQ(ind->GetValue(2, 0), kMiss);
    EXPECT_DOUBLE_EQ(ind->GetValue(3, 0), 1.0);
    // A slot without extras has missing values, not zeros, so it does not fall under the rule that
    // a zero divisor reads 1.
    EXPECT_EQ(ind->GetValue(4, 0), kMiss);
    EXPECT_EQ(ind->FormatValue(2.0, 0, 0), "2.00");
}

TEST(PlayersIndicators, ShareAndItsMean) {
    CTAObj obj;
    // Shares 40, 50, 60, then 0, 0, 0, then x0 = x1 = 0 (50).
    auto ind = Computed(obj, 105, Bars({{4, 6}, {5, 5}, {6, 4}, {0, 1}, {0, 2}, {0, 3}, {0, 0}}), 3);
    ASSERT_NE(ind, nullptr);
    // The share is 100 * x0 / (x0 + x1), so 4 and 6 give 40. When both are 0 the division is
    // impossible and the share is set to 50.
    const double share[] = {40, 50, 60, 0, 0, 0, 50};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(ind->GetValue(i, 0), share[i]) << i;
    EXPECT_EQ(ind->GetValue(1, 1), kMiss);
    EXPECT_DOUBLE_EQ(ind->GetValue(2, 1), 50.0);
    // The window of three slides on to 50, 60 and 0. By bar 5 it holds only zeros, and at bar 6 it
    // holds 0, 0 and 50.
    EXPECT_DOUBLE_EQ(ind->GetValue(3, 1), 110.0 / 3);
    EXPECT_EQ(ind->GetValue(5, 1), kMiss) << "shares adding up to 0 have no mean";
    EXPECT_DOUBLE_EQ(ind->GetValue(6, 1), 50.0 / 3);
    EXPECT_EQ(ind->GetValue(2, 2), kMiss);
    // A missing share inside the window leaves the mean empty.
    auto gap = Computed(obj, 105, Bars({{4, 6}, {5, kMiss}, {6, 4}, {6, 4}}), 2);
    ASSERT_NE(gap, nullptr);
    // Bar 1 has no share of its own, and the two-bar window of bar 2 still contains that gap. Bar
    // 3 is the first whose window, 60 and 60, is complete.
    EXPECT_EQ(gap->GetValue(1, 1), kMiss);
    EXPECT_EQ(gap->GetValue(2, 1), kMiss);
    EXPECT_DOUBLE_EQ(gap->GetValue(3, 1), 60.0);
}

TEST(PlayersIndicators, MoreHandWorkedCases) {
    // Each row gives the bars' extras, the line to read and one expected value per bar. For the
    // second chip ratio bar, (9 / 3) * (2 / 4) = 1.5. The last buying share mean is (50 + 60 + 50)
    // / 3.
    const struct {
        const char* what;
        int id, p1;
        std::vector<std::vector<double>> x;
        int line;
        std::vector<double> want;
    } cases[] = {
        {"major players' difference, cut to whole lots", 101, 0, {{10.7, 3.2}, {3.2, 10.7}}, 0, {7, 7}},
        {"chip ratio: a zero divisor reads 1", 103, 0, {{2, 0, kMiss, kMiss}, {2, 4, 3, 9}}, 0, {1, 1.5}},
        {"buying share", 105, 3, {{2, 3}, {1, 1}, {3, 2}, {0, 0}}, 0, {40, 50, 60, 50}},
        {"buying share's mean", 105, 3, {{2, 3}, {1, 1}, {3, 2}, {0, 0}}, 1, {kMiss, kMiss, 50, 160.0 / 3}},
        {"a mean of nothing but zero shares is empty", 105, 3, {{0, 1}, {0, 1}, {0, 1}}, 1, {kMiss, kMiss, kMiss}},
    };
    for (const auto& c : cases) {
        // A fresh object without a price series is enough for these ids. 102 needs a window, so it
        // is worked separately below.
        CTAObj obj;
        auto ind = Computed(obj, c.id, Bars(c.x), c.p1);
        ASSERT_NE(ind, nullptr) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_DOUBLE_EQ(ind->GetValue(static_cast<int>(i), c.line), c.want[i]) << c.what << " bar " << i;
    }
    // The year's total: three bars of December 2014, five of January 2015,
    // the window bars 4-6; x0 - x1 = 9 (i + 1).
    const int dates[8] = {20141229, 20141230, 20141231, 20150102, 20150105, 20150106, 20150107, 20150108};
    std::vector<TAKData> bars(8);
    for (int i = 0; i < 8; ++i) {
        bars[static_cast<size_t>(i)].date = dates[i];
        bars[static_cast<size_t>(i)].extras = {10.0 * (i + 1), 1.0 * (i + 1)};
    }
    CTAObj obj;
    AddPriceSeries(obj, bars, 4, 3);
    auto ind = Computed(obj, 102, bars);
    ASSERT_NE(ind, nullptr);
    // The year begins at bar 3, one bar before the window: 9 * 4 = 36, then 45, 54 and 63 are
    // added to reach 198. Bar 7 belongs to the same year but lies after the window, so it stays
    // empty.
    const double want[8] = {kMiss, kMiss, kMiss, 36, 81, 135, 198, kMiss};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(ind->GetValue(i, 0), want[i]) << i;
}

TEST(PlayersIndicators, TenBarSumsWhateverTheSettings) {
    CTAObj obj;
    // Eleven bars of (1, 2, 3, 6): (10/20) / (30/60) = 1.
    auto ind = Computed(obj, 106, Bars(std::vector<std::vector<double>>(11, {1, 2, 3, 6})), 3);
    ASSERT_NE(ind, nullptr);
    // The setting passed above is 3, yet bars 2 to 8 are empty too: the first value needs ten full
    // bars.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ind->GetValue(i, 0), kMiss) << i;
    EXPECT_DOUBLE_EQ(ind->GetValue(9, 0), 1.0);
    EXPECT_DOUBLE_EQ(ind->GetValue(10, 0), 1.0);
}

TEST(PlayersIndicators, SmoothedShare) {
    CTAObj obj;
    std::vector<std::vector<double>> x(6, {1, 3});   // share 25
    // With period 2 each new share weighs 2 / (2 + 1), so this bar moves the smoothed value from
    // 25 to (25 + 2 * 75) / 3, about 58.3.
    x[4] = {3, 1};                                    // share 75
    auto ind = Computed(obj, 107, Bars(x), 2);
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->GetValue(0, 0), kMiss);
    // The first value appears at bar 2, one bar later than a plain two-bar mean would give it.
    EXPECT_EQ(ind->GetValue(1, 0), kMiss);
    EXPECT_DOUBLE_EQ(ind->GetValue(2, 0), 25.0);
    EXPECT_DOUBLE_EQ(ind->GetValue(4, 0), (25.0 + 2 * 75.0) / 3);
    // Settings without a period smooth over the default 10 bars.
    EXPECT_EQ(obj.CreateIndicator(107, 1, 0, 0, 0, 0, "", {})->GetParam(0), 10);
}

TEST(PlayersIndicators, NamesUnitsAndTheInspectionEntry) {
    CTAObj obj;
    // Expected texts are read from the string resources by id, so the test checks which string is
    // used and not its wording.
    auto load = [](unsigned id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    auto i105 = obj.CreateIndicator(105, 1, 10, 0, 0, 0, "", {});
    EXPECT_EQ(i105->GetLineName(0), load(44187));
    EXPECT_EQ(i105->GetLineName(1), load(44217) + "10");
    EXPECT_TRUE(i105->GetLineName(2).IsEmpty());
    EXPECT_EQ(obj.CreateIndicator(107, 1, 12, 0, 0, 0, "", {})->GetLineName(0), load(44189) + "12");
    EXPECT_EQ(obj.CreateIndicator(101, 1, 0, 0, 0, 0, "", {})->GetLineName(2), load(44183));
    for (int id : {101, 102}) {
        auto ind = obj.CreateIndicator(id, 1, 0, 0, 0, 0, "", {});
        EXPECT_EQ(ind->GetUnitText(0), load(41147)) << id;
        // If this string were absent, an empty unit text would match it and the comparison above
        // would prove nothing.
        EXPECT_FALSE(load(41147).IsEmpty());
        // Formatting rounds to the nearest whole number, whereas the calculation of 101 cuts:
        // -1234.6 is shown as -1235.
        EXPECT_EQ(ind->FormatValue(-1234.6, 0, 2), "-1235") << id;
    }
    for (int id : {103, 105, 106, 107}) {
        auto ind = obj.CreateIndicator(id, 1, 0, 0, 0, 0, "", {});
        EXPECT_TRUE(ind->GetUnitText(0).IsEmpty()) << id;
        EXPECT_EQ(ind->FormatValue(12.346, 0, 0), "12.35") << id;
        EXPECT_EQ(ind->FormatValue(kMiss, 0, 0), load(41169)) << id;
    }
    auto ind = obj.CreateIndicator(106, 1, 0, 0, 0, 0, "", {});
    auto* players = dynamic_cast<CTAIndPlayers*>(ind.get());
    ASSERT_NE(players, nullptr);
    // One entry takes four strings. The stale "x" shows that the second is cleared, and "kept"
    // shows that the fourth is left alone while the cursor still moves past it.
    CString entry[4] = {"", "x", "", "kept"};
    CString* cursor = entry;
    EXPECT_EQ(players->GetInspectEntries(&cursor), 1);
    EXPECT_EQ(cursor, entry + 4);
    EXPECT_EQ(entry[0], load(44188));
    EXPECT_TRUE(entry[1].IsEmpty());
    EXPECT_EQ(entry[3], "kept");
    // With a null cursor there is nowhere to write, so the count returned is 0.
    CString* none = nullptr;
    EXPECT_EQ(players->GetInspectEntries(&none), 0);
}

TEST(PlayersIndicators, NothingWithoutBars) {
    CTAObj obj;
    const std::vector<TAKData> empty;
    for (int id : {101, 102, 103, 105, 106, 107}) {
        auto ind = obj.CreateIndicator(id, 1, 3, 0, 0, 0, "", {});
        // An empty vector and a null pointer must both be refused, since there is no last bar to
        // calculate up to.
        EXPECT_FALSE(ind->Calculate(nullptr, &empty, 0, 0, 3)) << id;
        EXPECT_FALSE(ind->Calculate(nullptr, nullptr, 0, 0, 3)) << id;
    }
}

// The six sub charts over a share's server series on the simulated market,
// loaded, computed and drawn as the K-line chart does. With SORVIK_PICS_DIR
// set the picture is written to players.bmp there.
TEST(PlayersOnMarket, ComputeAndDrawFromTheServerSeries) {
    sorvik::test::TempHome home;
    // The clock is fixed at noon of the simulated trading day, so the data does not depend on when
    // the test runs.
    sim::ManualClock clock{sim::ExchangeMs(20240605, 12 * 3600)};
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    sim::SetQuoteExchange(20240605, 20240605);
    // The service is given the clock's address before it is initialised. The clock must stay alive
    // until the pointer is taken back at the end of the test.
    VDSetClock(&clock);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    VDRTConnectInfo info;
    ASSERT_TRUE(VDRTConnect(&info));
    // The service is pumped by hand, once after connecting and once after the key is set up,
    // before anything is read from it.
    VDPump();
    CTAStockKey key;
    ASSERT_TRUE(key.Setup("2317.TW"));
    VDPump();
    CColorSet colors;
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colors.SelectPreset(0));
    {
        // The inner block makes sure the chart object is destroyed before the key is reset and the
        // service shut down.
        CTAObj obj;
        KChartSettings s;
        // The default sub charts are removed, so that the order below fixes both the index of each
        // indicator and the number under which it is drawn.
        s.subs.clear();
        for (int id : {101, 102, 103, 105, 106, 107}) {
            KChartSubChart sub;
            sub.indicatorId = id;
            sub.params[0] = 10;
            s.subs.push_back(sub);
        }
        obj.SetChartSettings(s);
        obj.SetFrequency(8);
        const int slots = 120;
        // The order matters from here on: history first, then the settings that create the
        // indicators, then the window, the server series, the calculation, the ranges and the
        // drawing.
        ASSERT_TRUE(obj.LoadHistory(&colors, &key, slots, false, 1));
        ASSERT_TRUE(obj.ApplyChartSettings(&key));
        ASSERT_EQ(obj.GetSubIndicators().size(), 6u);
        EXPECT_EQ(obj.GetMaxIndicatorPeriod(), 500) << "the year total reaches back";
        const int total = obj.GetTotalBarCount();
        const int shown = std::min(total, 60);
        // The lead would be the 500 bars the year total asks for, but cannot exceed what lies
        // before the window: with 120 bars in total, 60 are shown and 60 lead.
        const int lead = std::min(obj.GetMaxIndicatorPeriod(), total - shown);
        ASSERT_TRUE(obj.UpdateData(&key, shown, shown, lead, 0, 0, 0, false));
        for (int id : {101, 102, 103, 105, 106, 107}) ASSERT_TRUE(obj.LoadTAData(&key, id, "")) << id;
        // The calculation takes the last index itself, not one past it.
        const int to = obj.GetPriceSeries()->GetDataCount() - 1;
        ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, to));
        // Every sub chart has values in the window; 101 is |x0 - x1| of its
        // series' records.
        auto price = obj.GetPriceSeries();
        for (const auto& ind : obj.GetSubIndicators()) {
            int valued = 0;
            for (int i = price->GetWindowStart(); i < price->GetVisibleEnd(); ++i)
                if (ind->GetValue(i, 0) != kMiss) ++valued;
            // At most 60 bars are in the window. Asking for more than 40 leaves room for bars
            // without a value while still catching an indicator that stays mostly empty.
            EXPECT_GT(valued, 40) << ind->GetId();
        }
        auto series = obj.FindSeries(CTAObj::GetTADataType(101), "", nullptr);
        ASSERT_NE(series, nullptr);
        // 101 was added first, so it is at index 0.
        const auto& i101 = obj.GetSubIndicators()[0];
        int checked = 0;
        for (int i = 0; i < series->GetDataCount(); ++i) {
            // Mirrors one record of this series: a date, four bytes that keep the doubles aligned,
            // and two values. Its size is also the stride through the records, so the two layouts
            // must agree.
            struct {
                int32_t date, pad;
                double x0, x1;
            } r;
            // The records are untyped bytes, so each is copied into a local struct instead of
            // being read through a cast pointer.
            std::memcpy(&r, static_cast<const char*>(series->GetRecords()) + sizeof r * i, sizeof r);
            if (r.date <= 0) continue;
            // The same index serves the record and the indicator, so this also checks that the
            // values line up with the series. The cut comes before the sign is dropped, as in the
            // hand-worked test.
            EXPECT_DOUBLE_EQ(i101->GetValue(i, 0), std::fabs(static_cast<double>(static_cast<int>(r.x0 - r.x1)))) << i;
            ++checked;
        }
        // Guards against a loop that skipped nearly every record and so passed without comparing
        // anything.
        EXPECT_GT(checked, 40);
        // The ranges are taken from the calculated values, so they come after the calculation and
        // before the drawing.
        obj.CalcRanges();
        CMemDC mem;
        const int w = 720, h = 6 * 110;
        CDC* dc = mem.GetDC(w, h);
        // Sub charts are numbered from 1, so chart k fills the strip from (k - 1) * 110 to k *
        // 110; the sixth ends at 660, the full height.
        for (int k = 1; k <= 6; ++k) obj.DrawSubChart(dc, &key, k, RECT{0, (k - 1) * 110, w, k * 110});
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
            CDC out;
            out.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            bmp.CreateBitmap(w, h, 1, 32, nullptr);
            CBitmap* prev = out.SelectObject(&bmp);
            out.BitBlt(0, 0, w, h, dc, 0, 0, SRCCOPY);
            out.SelectObject(prev);
            EXPECT_TRUE(SaveDIB((std::string(dir) + "/players.bmp").c_str(), &bmp));
        }
    }
    // Teardown runs against the setup order: the key is released while the service is still up,
    // and the clock is withdrawn only after the service has ended.
    key.Reset();
    VDFini();
    VDSetClock(nullptr);
}

} // namespace

