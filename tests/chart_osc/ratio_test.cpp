// The momentum, deviation and sentiment ratios on small tables of bars, the
// range forms against the full forms, and the indicators the engine builds
// for their ids.
#include "chart/taindratio.h"
#include "chart/taobj.h"
#include "chart/taratioformulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The exact marker the formulas leave in a slot without a value. It is compared with EXPECT_EQ,
// since a tolerance has no meaning for it.
constexpr double kRatioMissing = kTAMissing;

struct RatioOhlc {
    int o, h, l, c;
};

// The dates just count up from 20240101, so bar 59 of a long table is dated 20240160: they serve
// as distinct positive numbers, not as calendar days. Volume is 100 on each bar.
std::vector<TAKData> RatioBars(const std::vector<RatioOhlc>& rows) {
    std::vector<TAKData> bars(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        bars[i].date = 20240101 + static_cast<int>(i);
        bars[i].open = rows[i].o;
        bars[i].high = rows[i].h;
        bars[i].low = rows[i].l;
        bars[i].close = rows[i].c;
        bars[i].volume = 100;
    }
    return bars;
}

// A close of 10 becomes open 10, high 15, low 5, close 10. The fixed spread of 5 keeps the bars
// from being flat.
std::vector<TAKData> RatioCloses(const std::vector<int>& closes) {
    std::vector<RatioOhlc> rows;
    for (int c : closes) rows.push_back({c, c + 5, c - 5, c});
    return RatioBars(rows);
}

std::vector<TAValueData> RatioPoints(const std::vector<TAKData>& bars) {
    std::vector<TAValueData> out(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        out[i].SetDate(bars[i].date);
        out[i].ResetValues(4);
    }
    return out;
}

double RatioAt(const std::vector<TAValueData>& out, int i, unsigned slot) { return out[static_cast<size_t>(i)].GetValue(slot); }

// A wave of 60 bars for the range-against-full comparisons.
std::vector<TAKData> RatioWave() {
    // A rising line with a sine on top. Bar 0 closes at 10000 and opens at 9990; bar 1 closes at
    // 10000 + 20 + 144 = 10164. The open cycles through close - 10, close and close + 10, which
    // stays between close - 35 and close + 40, so the bars are well formed and the sums under the
    // AR ratio are not zero.
    std::vector<RatioOhlc> rows;
    for (int i = 0; i < 60; ++i) {
        const int c = 10000 + 20 * i + static_cast<int>(std::lround(300 * std::sin(i * 0.5)));
        rows.push_back({c - 10 + (i % 3) * 10, c + 40, c - 35, c});
    }
    return RatioBars(rows);
}

TEST(RatioFormulas, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<TAKData> bars;
        std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)> run;
        int bar;
        unsigned slot;
        double want;
    };
    // Thirteen closes hold twelve rises, just enough for a PSY of 12 at bar 12: 12 * 100 / 12 =
    // 100. A period of 24 cannot fill here, so its slot stays missing while the call still
    // succeeds.
    const std::vector<int> rising13{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
    // Sample workings: the mean of 10, 10, 10, 10, 15 is 11, so BIAS is 4 / 11 * 100. ADOsc is (C
    // - O + H - L) / (2 * (H - L)) * 100: 10, 20, 10, 20 gives 20 / 20 * 100 = 100, the reverse
    // gives 0, and a flat bar is set to 50. AR and BR answer 1000 when nothing can be divided by,
    // and AR answers -1 on a close of 0.
    const std::vector<Case> cases = {
        {"BIAS of 5 over 10,10,10,10,15", RatioCloses({10, 10, 10, 10, 15}),
         [](auto& b, auto& o) { return CalcBias(b, o, {5, 0, 0}, 0, 5); }, 4, 0, (15.0 - 11.0) / 11.0 * 100},
        {"BIAS before its window", RatioCloses({10, 10, 10, 10, 15}),
         [](auto& b, auto& o) { return CalcBias(b, o, {5, 0, 0}, 0, 5); }, 3, 0, kRatioMissing},
        {"BIAS difference missing while a BIAS is", RatioCloses({10, 11, 12, 13, 14}),
         [](auto& b, auto& o) { return CalcBiasDiff(b, o, {3, 6}, 0, 5); }, 4, 0, kRatioMissing},
        {"AR on a close of 0", RatioBars({{10, 12, 8, 0}}), [](auto& b, auto& o) { return CalcAR(b, o, {1}, 0, 1); }, 0, 0,
         -1},
        {"AR with opens at their lows", RatioBars({{10, 12, 10, 11}, {11, 14, 11, 13}}),
         [](auto& b, auto& o) { return CalcAR(b, o, {2}, 0, 2); }, 1, 0, 1000},
        {"BR at bar 0 with period 1", RatioBars({{10, 12, 8, 11}}), [](auto& b, auto& o) { return CalcBR(b, o, {1}, 0, 1); },
         0, 0, 1000},
        {"PSY of 12 rising closes", RatioCloses(rising13), [](auto& b, auto& o) { return CalcPSY(b, o, {12, 24}, 0, 13); },
         12, 0, 100},
        {"PSY of a period longer than the bars", RatioCloses(rising13),
         [](auto& b, auto& o) { return CalcPSY(b, o, {12, 24}, 0, 13); }, 12, 1, kRatioMissing},
        {"ADOsc with O = L and C = H", RatioBars({{10, 20, 10, 20}}), [](auto& b, auto& o) { return CalcADOsc(b, o, 0, 1); },
         0, 0, 100},
        {"ADOsc with O = H and C = L", RatioBars({{20, 20, 10, 10}}), [](auto& b, auto& o) { return CalcADOsc(b, o, 0, 1); },
         0, 0, 0},
        {"ADOsc of a flat bar", RatioBars({{20, 20, 20, 20}}), [](auto& b, auto& o) { return CalcADOsc(b, o, 0, 1); }, 0, 0,
         50},
        {"Up-range ratio with H = previous C", RatioBars({{10, 12, 8, 12}, {11, 12, 9, 10}}),
         [](auto& b, auto& o) { return CalcUpRangeRatio(b, o, {1}, 0, 2); }, 1, 0, 0},
        {"Price ratio over 2 bars", RatioCloses({100, 110, 125}),
         [](auto& b, auto& o) { return CalcPriceRatio(b, o, {2}, 0, 3); }, 2, 0, 125.0},
        {"Momentum change", RatioCloses({100, 110, 130}),
         [](auto& b, auto& o) { return CalcMomentumChange(b, o, {1}, 0, 3); }, 2, 0, 130 - 2 * 110 + 100},
    };
    for (const Case& c : cases) {
        std::vector<TAValueData> out = RatioPoints(c.bars);
        // The formula has to return true even where the wanted value is missing: a window that is
        // not yet full is a normal result, not a failure.
        ASSERT_TRUE(c.run(c.bars, out)) << c.what;
        if (c.want == kRatioMissing) EXPECT_EQ(RatioAt(out, c.bar, c.slot), kRatioMissing) << c.what;
        else EXPECT_NEAR(RatioAt(out, c.bar, c.slot), c.want, 1e-9) << c.what;
    }
}

// A momentum of 10 first exists at bar 10, and its average of ten values at bar 19. A CCI of 14
// needs 2 * 14 - 1 = 27 bars, because it averages distances from averages, so bar 25 is still
// missing and bar 26 is the first with a value.
TEST(RatioFormulas, MomentumAndCCIStartWhereTheirWindowsFill) {
    const std::vector<TAKData> bars = RatioWave();
    std::vector<TAValueData> out = RatioPoints(bars);
    ASSERT_TRUE(CalcMTM(bars, out, {10}, 0, 60));
    EXPECT_EQ(RatioAt(out, 9, 0), kRatioMissing);
    EXPECT_DOUBLE_EQ(RatioAt(out, 10, 0), bars[10].close - bars[0].close);
    EXPECT_EQ(RatioAt(out, 18, 1), kRatioMissing);
    double sum = 0;
    for (int i = 10; i <= 19; ++i) sum += bars[static_cast<size_t>(i)].close - bars[static_cast<size_t>(i - 10)].close;
    EXPECT_NEAR(RatioAt(out, 19, 1), sum / 10, 1e-9);
    std::vector<TAValueData> cci = RatioPoints(bars);
    ASSERT_TRUE(CalcCCI(bars, cci, {14, 0, 0}, 0, 60));
    EXPECT_EQ(RatioAt(cci, 25, 0), kRatioMissing);
    EXPECT_NE(RatioAt(cci, 26, 0), kRatioMissing);
}

TEST(RatioFormulas, RangeFormsMatchTheFullForm) {
    const std::vector<TAKData> bars = RatioWave();
    using Run = std::function<bool(std::vector<TAValueData>&, int, int)>;
    const std::vector<std::pair<const char*, Run>> formulas = {
        {"BIAS", [&](auto& o, int f, int t) { return CalcBias(bars, o, {5, 10, 20}, f, t); }},
        {"MTM", [&](auto& o, int f, int t) { return CalcMTM(bars, o, {10}, f, t); }},
        {"AR", [&](auto& o, int f, int t) { return CalcAR(bars, o, {26}, f, t); }},
        {"BR", [&](auto& o, int f, int t) { return CalcBR(bars, o, {26}, f, t); }},
        {"PSY", [&](auto& o, int f, int t) { return CalcPSY(bars, o, {12, 24}, f, t); }},
        {"CCI", [&](auto& o, int f, int t) { return CalcCCI(bars, o, {14, 28, 0}, f, t); }},
    };
    for (const auto& [name, run] : formulas) {
        // Computing 0 to 40 and then 40 to 60 into one store must give what a single pass gives.
        // The second call has to reach back over the seam, for example 25 bars for an AR of 26,
        // without help from the caller.
        std::vector<TAValueData> full = RatioPoints(bars), part = RatioPoints(bars);
        ASSERT_TRUE(run(full, 0, 60)) << name;
        ASSERT_TRUE(run(part, 0, 40)) << name;
        ASSERT_TRUE(run(part, 40, 60)) << name;
        for (int i = 0; i < 60; ++i)
            for (unsigned s = 0; s < 3; ++s) EXPECT_DOUBLE_EQ(RatioAt(part, i, s), RatioAt(full, i, s)) << name << " " << i;
    }
}

TEST(RatioFormulas, ArrayAverageOverARange) {
    const std::vector<double> source = {1, 2, 3, 4, 5, 6};
    const double M = kRatioMissing;
    struct Case {
        const char* what;
        int first, end, n;
        std::vector<double> want;   // the whole target after the call (starting as 9s)
    };
    // The window counts from the first position of the range, not from the source's start. For 2
    // to 5 with period 2, position 2 is missing although source[1] exists, position 3 is (3 + 4) /
    // 2 = 3.5 and position 4 is 4.5. An end of 10 stops at the source's six values.
    const Case cases[] = {
        {"from the start", 0, 6, 3, {M, M, 2, 3, 4, 5}},
        {"inside the source", 2, 5, 2, {9, 9, M, 3.5, 4.5, 9}},
        {"a range shorter than the period", 1, 3, 3, {9, M, M, 9, 9, 9}},
        {"a period of 0", 0, 2, 0, {M, M, 9, 9, 9, 9}},
        {"an end past the source", 4, 10, 2, {9, 9, 9, 9, M, 5.5}},
    };
    for (const Case& c : cases) {
        // Filling with 9 shows which positions the call leaves alone: outside the range the 9s
        // must survive.
        std::vector<double> target(source.size(), 9.0);
        CalcSMAOfSeries(source, target, c.first, c.end, c.n);
        ASSERT_EQ(target.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < target.size(); ++i) EXPECT_DOUBLE_EQ(target[i], c.want[i]) << c.what << " " << i;
    }
    // A short target grows to the range's end.
    std::vector<double> target;
    CalcSMAOfSeries(source, target, 0, 4, 4);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_DOUBLE_EQ(target[3], 2.5);
    EXPECT_EQ(target[0], M);
}

TEST(RatioIndicators, TheEngineBuildsThemForTheirIds) {
    CTAObj engine;
    for (int id : {1005, 1006, 1007, 1008, 1010, 1011, 1015, 1016, 1017, 1019, 1024}) {
        // The same call form serves the listed ids, so a wrong class or a nameless first line
        // shows up with its id in the message.
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        EXPECT_NE(dynamic_cast<CTAIndRatio*>(ind.get()), nullptr) << id;
        EXPECT_FALSE(ind->GetLineName(0).IsEmpty()) << id;
    }
    auto bias = engine.CreateIndicator(1007, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(bias->GetLineName(2), CString("BIAS20"));
    // Every line of a ratio is drawn and titled.
    struct Lines {
        int id, lines;
    };
    for (const Lines& l : {Lines{1007, 3}, Lines{1010, 2}, Lines{1015, 2}, Lines{1016, 3}, Lines{1005, 1}}) {
        auto ind = engine.CreateIndicator(l.id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        EXPECT_EQ(ind->GetTitleLineCount(), l.lines) << l.id;
    }
}

} // namespace
