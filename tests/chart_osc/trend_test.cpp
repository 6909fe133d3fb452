// The trend overlays, the state indicators and the averages on small tables
// of bars.
#include "chart/taformulas.h"
#include "chart/tatrendformulas.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace formulakit;

namespace {

// Runs each formula over a small table of bars and compares single output slots with worked
// numbers. A test builds the bars, has Points make the output for them, and passes a start bar and
// an exclusive end bar to the formula. Several formulas keep running state in slots beside the
// visible result, so the tests read those too, and some split the bars over two calls to show that
// the second picks up where the first stopped. The later tests go through the chart engine and its
// overlay classes, checking names, colours, shifts and the slots beyond the last bar.
TEST(TrendFormulas, StopAndReverse) {
    // A steady rise: the acceleration steps 20, 40, ... up to 200 thousandths.
    std::vector<Row> rows;
    for (int i = 0; i < 14; ++i) rows.push_back({1000 + 10 * i, 1005 + 10 * i, 995 + 10 * i, 1000 + 10 * i});
    rows.push_back({1000, 1010, 900, 950});   // the low touches the stop level
    std::vector<TAKData> bars = Bars(rows);
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcSAR(bars, out, {2, 2, 2}, 0, 15));
    EXPECT_DOUBLE_EQ(V(out, 0, 0), 995);
    EXPECT_DOUBLE_EQ(V(out, 0, 4), 1);
    EXPECT_DOUBLE_EQ(V(out, 1, 2), 40);
    // Bar i uses 20 * (i + 1) thousandths, so bar 9 is the first to reach 200, and bar 12 shows
    // that the value then stays there.
    EXPECT_DOUBLE_EQ(V(out, 9, 2), 200);
    EXPECT_DOUBLE_EQ(V(out, 12, 2), 200);
    // The reversal resets the whole running state on the same bar: the direction flips to -1, the
    // new extreme is this bar's low of 900, and the acceleration drops from 200 back to its start
    // of 20.
    EXPECT_DOUBLE_EQ(V(out, 14, 4), -1);
    EXPECT_DOUBLE_EQ(V(out, 14, 1), V(out, 13, 3));   // the base becomes the extreme
    EXPECT_DOUBLE_EQ(V(out, 14, 3), 900);
    EXPECT_DOUBLE_EQ(V(out, 14, 2), 20);
    // Bar 1 without a valid date: nothing for bar 0.
    bars[1].date = 0;
    out = Points(bars);
    // Bar 0 takes its start from bar 1. With both bars dated it got 995 above; here it gets no
    // value, yet the call still reports success.
    ASSERT_TRUE(CalcSAR(bars, out, {2, 2, 2}, 0, 2));
    EXPECT_EQ(V(out, 0, 0), M);
}

TEST(TrendFormulas, ContrarianLevelsAndBreakouts) {
    std::vector<TAKData> bars = Bars({{100, 110, 90, 100}, {100, 105, 95, 101}});
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcCDP(bars, out, 0, 2));
    EXPECT_EQ(out[0].GetValueCount(), 5u);
    EXPECT_EQ(V(out, 0, 0), M);
    // The levels of a bar come from the bar before it, which is why bar 0 has none. High 110, low
    // 90 and close 100 give a middle of (110 + 90 + 2 * 100) / 4 = 100 and a range of 20. The
    // outer levels are 100 + 20 and 100 - 20, the inner ones 2 * 100 - 90 = 110 and 2 * 100 - 110
    // = 90.
    const double want[] = {120, 110, 100, 90, 80};
    for (unsigned k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(V(out, 1, k), want[k]) << k;

    // Breakout state with period 3: three start points, then a close equal
    // to the highest high of the three bars before breaks out up.
    bars = Bars({{10, 12, 8, 10}, {10, 13, 9, 11}, {10, 14, 8, 12}, {10, 14, 8, 14}, {10, 14, 8, 12}, {5, 9, 5, 6}});
    out = Points(bars);
    ASSERT_TRUE(CalcBreakoutState(bars, out, {3}, 0, 6));
    // Slot 2 holds the state: 3 for a start point, 1 after a break upwards, 2 after a break
    // downwards.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(V(out, i, 2), 3) << i;
    EXPECT_DOUBLE_EQ(V(out, 3, 2), 1);
    EXPECT_DOUBLE_EQ(V(out, 3, 0), 12);
    EXPECT_DOUBLE_EQ(V(out, 4, 2), 1);   // between: the state stays
    // The close of 6 lies under 8, the lowest low of bars 2 to 4, so the state turns from 1 to 2.
    EXPECT_DOUBLE_EQ(V(out, 5, 2), 2);
}

TEST(TrendFormulas, IchimokuLinesStartWhereTheirWindowsFill) {
    std::vector<Row> rows;
    for (int i = 0; i < 120; ++i) rows.push_back({1000 + i, 1010 + i, 990 + i, 1000 + i});
    std::vector<TAKData> bars = Bars(rows);
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcIchimoku(bars, out, {9, 26, 52}, 120, 0, 120, 120));
    struct Start {
        unsigned slot;
        int first;
    };
    // The window of 9 fills at bar 8 and the one of 26 at bar 25. Slot 3 needs both of these lines
    // and is drawn 26 bars ahead, so it starts at 25 + 26 = 51. Slot 4 uses the window of 52, full
    // at bar 51, and starts at 51 + 26 = 77.
    for (const Start& s : {Start{0, 8}, Start{1, 25}, Start{3, 51}, Start{4, 77}}) {
        EXPECT_EQ(V(out, s.first - 1, s.slot), M) << s.slot;
        EXPECT_NE(V(out, s.first, s.slot), M) << s.slot;
    }
    // The middle of the window over bars 0 to 8: in a steady rise the highest high is that of bar
    // 8 and the lowest low that of bar 0.
    EXPECT_DOUBLE_EQ(V(out, 8, 0), (1018 + 990) * 0.5);
    // Bar 93 shows the close of bar 119, 26 bars later. Bar 94 would need bar 120, which does not
    // exist.
    EXPECT_DOUBLE_EQ(V(out, 120 - 27, 2), 1000 + 119);   // the lagging span ends R - 27
    EXPECT_EQ(V(out, 120 - 26, 2), M);
}

TEST(TrendFormulas, LineBreak) {
    // Three rising lines, a close between the oldest start and the last
    // end (nothing), then one below the oldest start (a reversal).
    std::vector<TAKData> bars = Closes({100, 110, 120, 130, 115, 105, 95});
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcLineBreak(bars, out, {3}, 0, 7));
    // Slot 2 is 1 for a rising line, 2 for a falling one and 3 for no new line. Slots 3 and 4 are
    // the start and end of the latest line and are carried over bars that draw none. The close of
    // 95 is below 100, the start of the oldest of the last three lines, so a falling line runs
    // from 120, the start of the last rising line, to 95.
    const std::vector<std::vector<double>> want = {
        {100, 100, 3, M, M, -1}, {110, 100, 1, 100, 110, 1}, {120, 110, 1, 110, 120, 1}, {130, 120, 1, 120, 130, 1},
        {130, 130, 3, 120, 130, -1}, {130, 130, 3, 120, 130, -1}, {120, 95, 2, 120, 95, 1}};
    for (size_t i = 0; i < want.size(); ++i)
        for (unsigned k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(V(out, static_cast<int>(i), k), want[i][k]) << i << "/" << k;
    // The range form continues the current line.
    std::vector<TAValueData> part = Points(bars);
    ASSERT_TRUE(CalcLineBreak(bars, part, {3}, 0, 5));
    // The split falls between the last rising line and the reversal. Bar 6 can only reverse if
    // this call finds the three lines left in the points by the first call, so both must share the
    // same output.
    ASSERT_TRUE(CalcLineBreak(bars, part, {3}, 5, 7));
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(V(part, i, 4), V(out, i, 4)) << i;
    // One constant close everywhere.
    bars = Closes({50, 50, 50});
    out = Points(bars);
    ASSERT_TRUE(CalcLineBreak(bars, out, {3}, 0, 3));
    EXPECT_DOUBLE_EQ(V(out, 2, 2), 3);
    // Equal closes never give a first line, so its start stays without a value. A line count of 0
    // is refused with false.
    EXPECT_EQ(V(out, 2, 3), M);
    EXPECT_FALSE(CalcLineBreak(bars, out, {0}, 0, 3));
}

TEST(AverageFormulas, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<TAKData> bars;
        std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)> run;
        int bar;
        unsigned slot;
        double want;
    };
    const auto closes = Closes({1000, 1100, 1200, 1300});
    // The EMA starts from the plain average of its first 3 bars, 1100, then weighs the new close
    // with 2 / (3 + 1), giving 1200. The WMA weighs 1, 2, 3 by age, newest highest: (1 + 4 + 9) /
    // 6. The volume oscillator is the distance from the average in percent, (300 - 200) / 200 =
    // 50, and gives 0 where the average is 0 and no division is possible.
    const std::vector<Case> cases = {
        {"SMA before its window", closes, [](auto& b, auto& o) { return CalcSMA(b, o, {3, 0, 0}, 0, 4); }, 1, 0, M},
        {"SMA", closes, [](auto& b, auto& o) { return CalcSMA(b, o, {3, 0, 0}, 0, 4); }, 2, 0, 1100},
        {"SMA sum", closes, [](auto& b, auto& o) { return CalcSMA(b, o, {3, 0, 0}, 0, 4); }, 3, 1, 3600},
        {"EMA seed", closes, [](auto& b, auto& o) { return CalcEMA(b, o, {3, 0, 0}, 0, 4); }, 2, 0, 1100},
        {"EMA", closes, [](auto& b, auto& o) { return CalcEMA(b, o, {3, 0, 0}, 0, 4); }, 3, 0, (2 * 1300 + 2 * 1100) / 4.0},
        {"WMA", Closes({1, 2, 3}), [](auto& b, auto& o) { return CalcWMA(b, o, {3, 0, 0}, 0, 3); }, 2, 0, 14 / 6.0},
        {"difference of averages", closes, [](auto& b, auto& o) { return CalcMADiff(b, o, {1, 2}, 0, 4); }, 3, 0,
         1300 - 1250},
        {"volume oscillator on an average of 0", Bars({{1, 2, 1, 1, 0}, {1, 2, 1, 1, 0}}),
         [](auto& b, auto& o) { return CalcVolumeOsc(b, o, {2}, 0, 2); }, 1, 0, 0},
        {"volume oscillator", Bars({{1, 2, 1, 1, 100}, {1, 2, 1, 1, 300}}),
         [](auto& b, auto& o) { return CalcVolumeOsc(b, o, {2}, 0, 2); }, 1, 0, 50},
    };
    for (const Case& c : cases) {
        std::vector<TAValueData> out = Points(c.bars);
        // A refused call ends the whole test here, so the cases after it are not run.
        ASSERT_TRUE(c.run(c.bars, out)) << c.what;
        EXPECT_DOUBLE_EQ(V(out, c.bar, c.slot), c.want) << c.what;
    }
}

TEST(AverageFormulas, DetrendedPriceAndBandWidth) {
    const std::vector<TAKData> bars = Wave(40);
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcDPO(bars, out, {10}, 0, 40));
    EXPECT_EQ(V(out, 14, 0), M);
    double average9 = 0;
    for (int i = 0; i < 10; ++i) average9 += bars[static_cast<size_t>(i)].close;
    // The average is taken 10 / 2 + 1 = 6 bars back. Bar 15 uses the one ending at bar 9, the
    // first full window; bar 14 would need one ending at bar 8. Despite its name, average9 holds
    // the sum until it is divided here.
    EXPECT_DOUBLE_EQ(V(out, 15, 0), bars[15].close - average9 / 10);

    out = Points(bars);
    std::vector<TAValueData> work;
    ASSERT_TRUE(CalcBandWidth(bars, out, work, {20, 200, 200, 3}, 0, 40));
    EXPECT_EQ(V(out, 1, 1), M);
    for (int i = 2; i < 19; ++i) EXPECT_DOUBLE_EQ(V(out, i, 1), 0.0) << i;
    // The width in slot 0 needs 20 bars, so its average in slot 1 runs on zeros up to bar 18. Bar
    // 19 then takes half of the first width, the weight 2 / (3 + 1), after cutting it to whole
    // thousandths: a width of 0.1234 would count as 123 and give 0.0615.
    EXPECT_DOUBLE_EQ(V(out, 19, 1), static_cast<int>(V(out, 19, 0) * 1000) / 2.0 * 0.001);
    // The range form continues from the work points.
    std::vector<TAValueData> part = Points(bars);
    std::vector<TAValueData> kept;
    ASSERT_TRUE(CalcBandWidth(bars, part, kept, {20, 200, 200, 3}, 0, 30));
    // The work points from the first call have to be passed on unchanged, as the second call
    // starts in the middle of the running average.
    ASSERT_TRUE(CalcBandWidth(bars, part, kept, {20, 200, 200, 3}, 30, 40));
    for (int i = 0; i < 40; ++i) EXPECT_NEAR(V(part, i, 1), V(out, i, 1), 1e-9) << i;

    // The change of an average: from bar n + c - 1.
    out = Points(bars);
    ASSERT_TRUE(CalcMAChange(bars, out, {5, 3}, 0, 40));
    EXPECT_EQ(V(out, 6, 0), M);
    // Slot 2 holds the average of 5, first present at bar 4. A change over 3 bars can therefore
    // start at bar 7.
    EXPECT_NEAR(V(out, 7, 0), V(out, 7, 2) - V(out, 4, 2), 1e-9);
}

} // namespace

// ---- the trend overlay classes ----

#include "chart/tadataseries.h"
#include "chart/taindtrend.h"
#include "chart/taobj.h"

#include <cstdio>
#include <string>

namespace {

std::string TrendStr(unsigned id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

// Builds the expected line name: the text for the id followed directly by the period, with no
// space. Text beyond the 95 characters that fit is cut.
std::string TrendNamed(unsigned id, int period) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", TrendStr(id).c_str(), period);
    return buf;
}

TEST(TrendFormulas, StopAndReverseStepMayPassTheLargestAcceleration) {
    std::vector<Row> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({1000 + 10 * i, 1005 + 10 * i, 995 + 10 * i, 1000 + 10 * i});
    std::vector<TAKData> bars = Bars(rows);
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcSAR(bars, out, {2, 7, 2}, 0, 8));
    // The limit is tested before the step is added, not after. 160 is still under 200, so 70 is
    // added and bar 3 gets 230; only the next bar is brought back to 200.
    const double want[] = {20, 90, 160, 230, 200, 200};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(V(out, i, 2), want[i]) << i;
    // A single bar: bar 0 needs bar 1.
    std::vector<TAKData> one(bars.begin(), bars.begin() + 1);
    out = Points(one);
    ASSERT_TRUE(CalcSAR(one, out, {2, 2, 2}, 0, 1));
    EXPECT_EQ(V(out, 0, 0), M);
}

TEST(TrendOverlays, ClassesNamesAndColours) {
    // Declared first so that it is destroyed after the indicators that are made from it or given
    // its address.
    CTAObj engine;
    auto sar = engine.CreateIndicator(3012, 1, 2, 2, 2, 0, CString(), {0, 0, 0, 0});
    ASSERT_NE(dynamic_cast<CTAIndSAR*>(sar.get()), nullptr);
    // The first two parameters count hundredths and the third tenths, so 2, 2, 2 reads as 0.020,
    // 0.020 and 0.200.
    EXPECT_EQ(std::string(sar->GetLineName(0).GetString()), TrendStr(41180) + "(0.020, 0.020, 0.200)");
    EXPECT_EQ(sar->GetLineColor(0), engine.GetColor(251));
    EXPECT_EQ(sar->GetDrawKind(), 17);
    EXPECT_EQ(sar->GetPeriod(), 420);

    auto cdp = engine.CreateIndicator(3013, 1, 0, 0, 0, 0, CString(), {0, 0, 0, 0});
    ASSERT_NE(dynamic_cast<CTAIndCDP*>(cdp.get()), nullptr);
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(std::string(cdp->GetLineName(line).GetString()), TrendStr(41181 + static_cast<unsigned>(line)));
        EXPECT_EQ(cdp->GetLineColor(line), engine.GetColor(252 + line));
    }
    EXPECT_EQ(cdp->GetPeriod(), 1);
    EXPECT_EQ(cdp->IsLastValueChanged(), 0);

    auto ikh = engine.CreateIndicator(3014, 1, 9, 26, 52, 0, CString(), {0, 0, 0, 0});
    ASSERT_NE(dynamic_cast<CTAIndIKH*>(ikh.get()), nullptr);
    const unsigned names[5] = {41186, 41187, 41188, 41189, 41190};
    // The middle period names three lines: its own and the two shifted by that many bars.
    const int periods[5] = {9, 26, 26, 26, 52};
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(std::string(ikh->GetLineName(line).GetString()), TrendNamed(names[line], periods[line])) << line;
    for (int line = 0; line < 7; ++line) EXPECT_EQ(ikh->GetLineColor(line), engine.GetColor(257 + line));
    // The longest window plus the shift, 52 + 26, which is where the last span gets its first
    // value.
    EXPECT_EQ(ikh->GetPeriod(), 78);
    EXPECT_EQ(ikh->GetShiftBars(), 26);
    EXPECT_EQ(ikh->GetForwardBars(), 26);
    // Two parameters: no names, no shift, period 1.
    CTAIndIKH two(TAIndicatorParam(3014, 1, "", {9, 26}, {}), &engine);
    EXPECT_TRUE(two.GetLineName(0).IsEmpty());
    EXPECT_EQ(two.GetForwardBars(), 0);
    EXPECT_EQ(two.GetShiftBars(), 0);
    EXPECT_EQ(two.GetPeriod(), 1);
}

TEST(TrendOverlays, LeadingSpansRunIntoTheEmptySlots) {
    // 100 bars in a chart of 126 slots: the spans reach the last slot.
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({1000 + i, 1010 + i, 990 + i, 1000 + i});
    std::vector<TAKData> bars = Bars(rows);
    std::vector<QVHistData> records(100);
    // Gives rising dates that exist in any month by using 28 days of each: index 27 is day 28 of
    // the first month and index 28 is day 1 of the second.
    for (int i = 0; i < 100; ++i) records[static_cast<size_t>(i)].tradeDate = 20240101 + i % 28 + i / 28 * 100;
    for (int i = 0; i < 100; ++i) bars[static_cast<size_t>(i)].date = records[static_cast<size_t>(i)].tradeDate;
    CTAObj engine;
    // The 126 slots are the 100 bars plus 26 empty ones, just enough for spans drawn 26 bars
    // ahead.
    engine.AddSeries(nullptr, 0, nullptr, records.data(), 100, 0, 126, 100, 0, 26, 0);
    ASSERT_EQ(engine.GetPriceSeries()->GetSpanEnd(), 126);
    CTAIndIKH ikh(TAIndicatorParam(3014, 1, "", {9, 26, 52}, {}), &engine);
    ikh.SetBarCount(100);
    ASSERT_TRUE(ikh.AlignValues(&bars, 0, 100));
    ASSERT_TRUE(ikh.Calculate(nullptr, &bars, 100, 99, 0));
    EXPECT_NE(ikh.GetValue(99, 0), M);
    EXPECT_EQ(ikh.GetValue(100, 0), M);
    EXPECT_NE(ikh.GetValue(73, 2), M);
    EXPECT_EQ(ikh.GetValue(74, 2), M);
    EXPECT_EQ(ikh.GetValue(50, 3), M);
    EXPECT_NE(ikh.GetValue(51, 3), M);
    EXPECT_EQ(ikh.GetValue(76, 4), M);
    EXPECT_NE(ikh.GetValue(77, 4), M);
    // Bar 99 is the last with data, and 99 + 26 = 125 is the last slot, so both spans must fill
    // the chart to its end. The unshifted line stops at 99, and the lagging one at 99 - 26 = 73.
    EXPECT_NE(ikh.GetValue(125, 3), M);
    EXPECT_NE(ikh.GetValue(125, 4), M);
}

} // namespace
