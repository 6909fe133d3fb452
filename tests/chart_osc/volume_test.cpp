// The volume indicators and accumulations on small tables of bars.
#include "chart/tavolformulas.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace formulakit;

namespace {

TEST(VolumeFormulas, OnBalanceVolumeReadsZeroAtItsAnchor) {
    // Closes rise on every bar: the total grows by the volume.
    std::vector<TAKData> bars = Closes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    struct Case {
        int ref, step, anchor;
    };
    for (const Case& c : {Case{9, 5, 5}, Case{9, 1, 9}, Case{12, 5, 7}, Case{9, 0, 0}}) {
        EXPECT_EQ(GetAnchorBar(10, c.ref, c.step), c.anchor) << c.ref << "/" << c.step;
        std::vector<TAValueData> out = Points(bars);
        ASSERT_TRUE(CalcOBV(bars, out, {c.step}, c.ref));
        EXPECT_DOUBLE_EQ(V(out, 0, 0), 0.0);
        EXPECT_DOUBLE_EQ(V(out, c.anchor, 0), 0.0) << c.ref << "/" << c.step;
        EXPECT_DOUBLE_EQ(V(out, 9, 0), 100.0 * (9 - c.anchor)) << c.ref << "/" << c.step;
    }
    std::vector<TAValueData> out = Points(bars);
    EXPECT_FALSE(CalcOBVFrom(bars, out, 0, 10));
}

TEST(VolumeFormulas, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<TAKData> bars;
        std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)> run;
        int bar;
        unsigned slot;
        double want;
    };
    const std::vector<Case> cases = {
        {"Williams step: rise above a higher low adds C - Cp", Bars({{0, 110, 90, 100}, {0, 120, 105, 115}}),
         [](auto& b, auto& o) { return CalcWilliamsAD(b, o, {0}, 1); }, 1, 1, 15},
        {"Williams step: rise with a low below adds C - L", Bars({{0, 110, 90, 100}, {0, 120, 95, 115}}),
         [](auto& b, auto& o) { return CalcWilliamsAD(b, o, {0}, 1); }, 1, 1, 20},
        {"Williams sum writes 0 at the start bar", Closes({10, 11, 12}),
         [](auto& b, auto& o) { return CalcWilliamsADSum(b, o, 1, 0, 3); }, 1, 0, 0},
        {"Williams sum writes nothing before it", Closes({10, 11, 12}),
         [](auto& b, auto& o) { return CalcWilliamsADSum(b, o, 1, 0, 3); }, 0, 0, M},
        {"NVI starts at 1", Closes({10, 11}), [](auto& b, auto& o) { return CalcNVI(b, o, 0, 0, 2); }, 0, 0, 1},
        {"NVI with an equal volume stays", Closes({10, 11}), [](auto& b, auto& o) { return CalcNVI(b, o, 0, 0, 2); }, 1,
         0, 1},
        {"NVI on a volume drop", Bars({{0, 15, 5, 10, 200}, {0, 16, 6, 11, 100}}),
         [](auto& b, auto& o) { return CalcNVI(b, o, 0, 0, 2); }, 1, 0, 1.1},
        {"PVI with an equal volume stays", Closes({10, 11}), [](auto& b, auto& o) { return CalcPVI(b, o, 0, 0, 2); }, 1,
         0, 1},
        {"PVI on a volume rise", Bars({{0, 15, 5, 10, 100}, {0, 16, 6, 12, 200}}),
         [](auto& b, auto& o) { return CalcPVI(b, o, 0, 0, 2); }, 1, 0, 1.2},
        {"volume force at the start bar is V x C", Closes({10, 11}),
         [](auto& b, auto& o) { return CalcVolumeForce(b, o, 0, 0, 2); }, 0, 0, 1000},
        {"volume force after it", Closes({10, 11}), [](auto& b, auto& o) { return CalcVolumeForce(b, o, 0, 0, 2); }, 1,
         0, 1100},
        {"PVT", Closes({10, 11}), [](auto& b, auto& o) { return CalcPVT(b, o, 0, 0, 2); }, 1, 0, 10},
        {"accumulation/distribution", Bars({{0, 20, 10, 18, 100}}),
         [](auto& b, auto& o) { return CalcChaikinAD(b, o, 0, 0, 1); }, 0, 0, 60},
        {"accumulation/distribution for H = L", Bars({{0, 10, 10, 10, 100}}),
         [](auto& b, auto& o) { return CalcChaikinAD(b, o, 0, 0, 1); }, 0, 0, 0},
        {"money flow volume", Bars({{0, 20, 10, 18, 100}}),
         [](auto& b, auto& o) { return CalcMoneyFlowVolume(b, o, 0, 1); }, 0, 0, 60},
        {"intraday intensity", Bars({{12, 20, 10, 18, 100}}),
         [](auto& b, auto& o) { return CalcIntradayIntensity(b, o, 0, 0, 1); }, 0, 0, 60},
        {"volume per price at C = 0", Bars({{0, 0, 0, 0, 100}}),
         [](auto& b, auto& o) { return CalcVolumePerPrice(b, o, 0, 1); }, 0, 0, M},
        {"EMV at volume 0", Bars({{0, 20, 10, 15, 100}, {0, 22, 12, 16, 0}}),
         [](auto& b, auto& o) { return CalcEMV(b, o, {14}, 0, 2); }, 1, 0, 0},
        {"EMV", Bars({{0, 20, 10, 15, 100}, {0, 22, 12, 16, 100}}),
         [](auto& b, auto& o) { return CalcEMV(b, o, {1}, 0, 2); }, 1, 1, 2 * 10 / 100.0},
        {"volume rate of change", Bars({{0, 15, 5, 10, 100}, {0, 15, 5, 10, 150}}),
         [](auto& b, auto& o) { return CalcVolumeROC(b, o, {1}, 0, 2); }, 1, 0, 50},
        {"volume rate of change over a volume of 0", Bars({{0, 15, 5, 10, 0}, {0, 15, 5, 10, 150}}),
         [](auto& b, auto& o) { return CalcVolumeROC(b, o, {1}, 0, 2); }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<TAValueData> out = Points(c.bars);
        ASSERT_TRUE(c.run(c.bars, out)) << c.what;
        EXPECT_NEAR(V(out, c.bar, c.slot), c.want, 1e-9) << c.what;
    }
}

TEST(VolumeFormulas, VolumeRatioAndMoneyFlowIndex) {
    // Unchanged closes give 100; rising closes only 1000.
    std::vector<TAValueData> out;
    std::vector<TAKData> flat = Closes(std::vector<int>(30, 10));
    out = Points(flat);
    ASSERT_TRUE(CalcVR(flat, out, {26}, 25, 30));
    for (int i = 0; i <= 25; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    EXPECT_DOUBLE_EQ(V(out, 26, 0), 100.0);
    EXPECT_DOUBLE_EQ(V(out, 29, 0), 100.0);
    std::vector<int> up;
    for (int i = 0; i < 30; ++i) up.push_back(10 + i);
    std::vector<TAKData> rising = Closes(up);
    out = Points(rising);
    ASSERT_TRUE(CalcVR(rising, out, {26}, 25, 30));
    EXPECT_DOUBLE_EQ(V(out, 29, 0), 1000.0);

    // MFI: missing for bars 0 to 5; an unchanged typical price is a negative flow.
    out = Points(flat);
    ASSERT_TRUE(CalcMFI(flat, out, {6}, 0, 30));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    EXPECT_DOUBLE_EQ(V(out, 6, 0), 0.0);
    EXPECT_GT(V(out, 6, 3), 0.0);
    out = Points(rising);
    ASSERT_TRUE(CalcMFI(rising, out, {6}, 0, 30));
    EXPECT_DOUBLE_EQ(V(out, 20, 0), 100.0);
}

TEST(VolumeFormulas, SeriesAverageSkipsMissingValues) {
    std::vector<TAValueData> out(8);
    for (auto& p : out) p.ResetValues(5);
    const std::vector<double> series{1, 2, M, 4, 5, 6, 7, 8};
    ASSERT_TRUE(CalcSeriesMA(series, 0, out, 0, 3, 0, 8));
    EXPECT_DOUBLE_EQ(V(out, 1, 4), 3.0);
    EXPECT_EQ(V(out, 2, 0), M);
    EXPECT_DOUBLE_EQ(V(out, 2, 4), 3.0);         // the sum carried
    EXPECT_DOUBLE_EQ(V(out, 3, 4), 6.0);         // 1 leaves: 3 + 4 - 1
    EXPECT_DOUBLE_EQ(V(out, 5, 4), 3.0 + 4 + 5 + 6 - 1 - 2);   // the missing value leaves: nothing subtracted
    std::vector<double> ema;
    ASSERT_TRUE(CalcArrayEMA({4, 8}, ema, 3));
    EXPECT_DOUBLE_EQ(ema[1], (2 * 4.0 + 2 * 8.0) / 4);
    std::vector<double> change;
    ASSERT_TRUE(CalcAbsChange({1.0, 3.7, 2.0}, change, 0, 3, out, 0));
    EXPECT_EQ(change, (std::vector<double>{0, 2, 1}));
}

TEST(VolumeFormulas, RangeFormsContinueTheFullForms) {
    const std::vector<TAKData> bars = Wave(60);
    using Form = std::function<bool(std::vector<TAValueData>&, int, int)>;
    const std::vector<std::pair<const char*, Form>> forms = {
        {"Williams sum", [&](auto& o, int f, int t) { return CalcWilliamsADSum(bars, o, 3, f, t); }},
        {"accumulation/distribution", [&](auto& o, int f, int t) { return CalcChaikinAD(bars, o, 3, f, t); }},
        {"volume force", [&](auto& o, int f, int t) { return CalcVolumeForce(bars, o, 3, f, t); }},
        {"NVI", [&](auto& o, int f, int t) { return CalcNVI(bars, o, 3, f, t); }},
        {"PVI", [&](auto& o, int f, int t) { return CalcPVI(bars, o, 3, f, t); }},
        {"PVT", [&](auto& o, int f, int t) { return CalcPVT(bars, o, 3, f, t); }},
        {"intraday intensity", [&](auto& o, int f, int t) { return CalcIntradayIntensity(bars, o, 3, f, t); }},
        {"EMV", [&](auto& o, int f, int t) { return CalcEMV(bars, o, {14}, f, t); }},
        {"MFI", [&](auto& o, int f, int t) { return CalcMFI(bars, o, {6}, f, t); }},
        {"VR", [&](auto& o, int f, int t) { return CalcVR(bars, o, {26}, f == 0 ? 25 : f, t); }},
        {"volume rate of change", [&](auto& o, int f, int t) { return CalcVolumeROC(bars, o, {12}, f, t); }},
    };
    for (const auto& [what, run] : forms) {
        std::vector<TAValueData> full = Points(bars), part = Points(bars);
        ASSERT_TRUE(run(full, 0, 60)) << what;
        ASSERT_TRUE(run(part, 0, 50)) << what;
        ASSERT_TRUE(run(part, 50, 60)) << what;
        for (int i = 0; i < 60; ++i) EXPECT_NEAR(V(part, i, 0), V(full, i, 0), 1e-6 * std::max(1.0, std::fabs(V(full, i, 0))))
            << what << " " << i;
    }
    // The line set gives the same values.
    TALineSet set = LineSet(bars);
    std::vector<TAValueData> full = Points(bars);
    ASSERT_TRUE(CalcMFI(bars, set, {6}, 0, 60));
    ASSERT_TRUE(CalcMFI(bars, full, {6}, 0, 60));
    for (int i = 0; i < 60; ++i)
        for (unsigned k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(set.GetValue(static_cast<size_t>(i), k), V(full, i, k)) << i;
}

} // namespace
