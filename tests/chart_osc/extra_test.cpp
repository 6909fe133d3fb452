// The formulas over the values the quote service sends with each bar.
#include "chart/taextraformulas.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <functional>

using namespace formulakit;

namespace {

using Formula = std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)>;

// Runs each formula on a few hand-made bars and checks a single point of its output, including how
// many slots that point holds.
TEST(ExtraFormulas, CopiesAndCombinations) {
    struct Case {
        const char* what;
        std::vector<TAKData> bars;
        // Takes bars and points only; the lambdas fix any further argument, such as the index of
        // the extra, so one loop can run them all.
        Formula run;
        int bar;
        // The length matters too: a point the formula leaves alone still has four missing slots,
        // while a copy of an undated bar is written as three missing ones.
        std::vector<double> want;   // slots 0.. of the point
    };
    // Two kinds of bar without a usable date, 0 and kTAMissingInt; the extras stay filled, so a
    // missing result can only come from the date.
    std::vector<TAKData> undated = Extras({{5, 3}});
    undated[0].date = 0;
    std::vector<TAKData> missingDate = Extras({{5, 3}});
    missingDate[0].date = kTAMissingInt;
    // Worked values: the share of {1, 3} is 100 * 3 / (1 + 3) = 75, the change of extra 1 is 10 -
    // 4 = 6, and the offsets from extra 2 are 9 - 1 = 8 and 4 - 1 = 3.
    const std::vector<Case> cases = {
        {"a copy of a bar without extras", Extras({{}}), [](auto& b, auto& o) { return CopyExtraValueLine(b, o); }, 0,
         {M, M, M}},
        {"a copy", Extras({{7, 1}}), [](auto& b, auto& o) { return CopyExtraValueLine(b, o); }, 0, {7, M, M}},
        {"a copy of an undated bar", undated, [](auto& b, auto& o) { return CopyExtraValueLine(b, o); }, 0, {M, M, M}},
        {"negated", Extras({{7}}), [](auto& b, auto& o) { return CalcNegatedExtraLine(b, o); }, 0, {-7, M, M}},
        {"negated on the missing date", missingDate, [](auto& b, auto& o) { return CalcNegatedExtraLine(b, o); }, 0,
         {M, M, M}},
        {"copied on valid bars only", missingDate, [](auto& b, auto& o) { return CalcExtraLine(b, o); }, 0,
         {M, M, M, M}},
        {"pair difference", Extras({{7, 3}}), [](auto& b, auto& o) { return CalcExtraPairDiff(b, o); }, 0, {7, 3, 4}},
        {"reversed pair difference", Extras({{7, 3}}), [](auto& b, auto& o) { return CalcExtraPairRevDiff(b, o); }, 0, {7, 3, -4}},
        {"share", Extras({{1, 3}}), [](auto& b, auto& o) { return CalcExtraShare(b, o); }, 0, {75, M, M}},
        {"share of two zeros leaves the point", Extras({{0, 0}}), [](auto& b, auto& o) { return CalcExtraShare(b, o); },
         0, {M, M, M, M}},
        {"change at bar 0", Extras({{9, 4}}), [](auto& b, auto& o) { return CalcExtraChange(b, o, 0); }, 0, {9, 0, M}},
        {"change of extra 1", Extras({{9, 4}, {9, 10}}), [](auto& b, auto& o) { return CalcExtraChange(b, o, 1); }, 1,
         {10, 6, M}},
        {"after the first: bar 0 unwritten", Extras({{9, 4}, {8, 5}}),
         [](auto& b, auto& o) { return CalcExtraPairSpread(b, o); }, 0, {M, M, M, M}},
        {"after the first: bar 1", Extras({{9, 4}, {8, 5}}),
         [](auto& b, auto& o) { return CalcExtraPairSpread(b, o); }, 1, {8, 5, 3}},
        {"relative to extra 2", Extras({{9, 4, 1}}), [](auto& b, auto& o) { return CalcExtraOffsets(b, o); }, 0,
         {8, 3, M, M}},
        {"non-zero", Extras({{7}}), [](auto& b, auto& o) { return CalcExtraNonZero(b, o, 0, 1); }, 0, {7, M, M}},
        {"non-zero of a zero", Extras({{0, 5}}), [](auto& b, auto& o) { return CalcExtraNonZero(b, o, 0, 1); }, 0,
         {M, M, M}},
    };
    for (const Case& c : cases) {
        std::vector<TAValueData> out = Points(c.bars);
        ASSERT_TRUE(c.run(c.bars, out)) << c.what;
        // Asserted before the slots are read, so a wrong count ends the test here.
        ASSERT_EQ(out[static_cast<size_t>(c.bar)].GetValueCount(), c.want.size()) << c.what;
        for (unsigned k = 0; k < c.want.size(); ++k) EXPECT_DOUBLE_EQ(V(out, c.bar, k), c.want[k]) << c.what << " slot " << k;
    }
    std::vector<TAValueData> none;
    EXPECT_FALSE(CopyExtraValueLine(std::vector<TAKData>{}, none));
}

// The value is (sum e0 / sum e1) / (sum e2 / sum e3) over the period, so with 10 bars the first
// one appears at bar 9.
TEST(ExtraFormulas, RatioOfWindowedSums) {
    std::vector<std::vector<double>> rows(12, {2, 1, 1, 1});
    // Only the last bar differs: the window of bars 2 to 11 then sums e1 to 9, while e0 stays at
    // 20 and e2 and e3 at 10.
    rows[11] = {2, 0, 1, 1};
    std::vector<TAKData> bars = Extras(rows);
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcExtraRatioSum(bars, out, {10}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    EXPECT_DOUBLE_EQ(V(out, 9, 0), 2.0);   // (20 / 10) / (10 / 10)
    EXPECT_DOUBLE_EQ(V(out, 11, 0), (20.0 / 9) / 1.0);
    // A sum of 0 at the first value gives 0; later a zero denominator 1.
    std::vector<TAKData> zero = Extras(std::vector<std::vector<double>>(11, {1, 1, 0, 1}));
    out = Points(zero);
    ASSERT_TRUE(CalcExtraRatioSum(zero, out, {10}));
    EXPECT_DOUBLE_EQ(V(out, 9, 0), 0.0);
    EXPECT_DOUBLE_EQ(V(out, 10, 0), 1.0);
    // A period of 0 is refused with false.
    EXPECT_FALSE(CalcExtraRatioSum(zero, out, {0}));
}

// The share here is that of e0, so {1, 3} gives 100 * 1 / 4 = 25, where CalcExtraShare gives 75
// for the same extras.
TEST(ExtraFormulas, SmoothedShareRestartsAfterAnUndatedBar) {
    std::vector<TAKData> bars = Extras(std::vector<std::vector<double>>(70, {1, 3}));
    // Bar 51 keeps the old extras, so a mean over bars 51 to 60 would be 70; the 75 expected at
    // bar 60 shows that the restart takes that bar's share alone.
    for (int i = 52; i < 70; ++i) bars[static_cast<size_t>(i)].extras = {3, 1};
    bars[50].date = 0;
    std::vector<TAValueData> out = Points(bars);
    ASSERT_TRUE(CalcExtraShareEMA(bars, out, {10}));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    // The first value comes at bar 10, after ten bars without one; the undated bar 50 starts the
    // same wait again, up to bar 60.
    EXPECT_DOUBLE_EQ(V(out, 10, 0), 25.0);
    EXPECT_EQ(V(out, 50, 0), M);
    for (int i = 51; i < 60; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    EXPECT_DOUBLE_EQ(V(out, 60, 0), 75.0);   // its own share
    // For a period of 10 the previous value weighs 9/11 and the new share 2/11.
    EXPECT_DOUBLE_EQ(V(out, 61, 0), (9 * 75.0 + 2 * 75.0) / 11);
}

TEST(ExtraFormulas, DifferenceAverages) {
    // e1 - e0 = 1, 2, 3, 4, 5, 6.
    std::vector<TAKData> bars = Extras({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}});
    std::vector<TAValueData> out = Points(bars);
    // The last two arguments are the first bar and the bar after the last. With a period of 3, bar
    // 5 has the sum 4 + 5 + 6 = 15 in slot 3, its mean 5 in slot 0 and its own difference 6 in
    // slot 2.
    ASSERT_TRUE(CalcExtraDiffAverages(bars, out, {3, 0}, 0, 6));
    EXPECT_EQ(V(out, 1, 0), M);
    EXPECT_DOUBLE_EQ(V(out, 2, 0), 2.0);
    EXPECT_DOUBLE_EQ(V(out, 5, 0), 5.0);
    EXPECT_EQ(V(out, 5, 1), M);       // the second period is off
    EXPECT_DOUBLE_EQ(V(out, 5, 2), 6.0);
    EXPECT_DOUBLE_EQ(V(out, 5, 3), 15.0);
    EXPECT_DOUBLE_EQ(V(out, 5, 4), 0.0);
    // A bar leaving the window that is not valid: the new difference is
    // added without a subtraction.
    bars[2].date = kTAMissingInt;
    // Fresh points, so nothing from the first run is left in the sums.
    out = Points(bars);
    ASSERT_TRUE(CalcExtraDiffAverages(bars, out, {3, 0}, 0, 6));
    EXPECT_DOUBLE_EQ(V(out, 5, 3), V(out, 4, 3) + 6.0);
}

// Computing bars 0 to 29 and then 30 to 39 must give what one pass over all 40 gives.
TEST(ExtraFormulas, RangeFormsContinueTheFullForms) {
    const std::vector<TAKData> bars = Wave(40);
    using Form = std::function<bool(std::vector<TAValueData>&, int, int)>;
    const std::vector<std::pair<const char*, Form>> forms = {
        {"difference averages", [&](auto& o, int f, int t) { return CalcExtraDiffAverages(bars, o, {5, 10}, f, t); }},
        {"non-zero", [&](auto& o, int f, int t) { return CalcExtraNonZero(bars, o, f, t); }},
        {"difference sum", [&](auto& o, int f, int t) { return CalcExtraDiffSum(bars, o, f, t); }},
    };
    for (const auto& [what, run] : forms) {
        std::vector<TAValueData> full = Points(bars), part = Points(bars);
        ASSERT_TRUE(run(full, 0, 40)) << what;
        ASSERT_TRUE(run(part, 0, 30)) << what;
        // This call receives only the bars and the points filled so far, so any running sum has to
        // be picked up from those.
        ASSERT_TRUE(run(part, 30, 40)) << what;
        // Starts at bar 0 to show as well that the second call leaves the earlier points
        // unchanged.
        for (int i = 0; i < 40; ++i)
            for (unsigned k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(V(part, i, k), V(full, i, k)) << what << " " << i;
    }
    // The line set gives the same values.
    TALineSet set = LineSet(bars);
    std::vector<TAValueData> full = Points(bars);
    // The same formula also writes into a TALineSet, which is read by bar and line; both
    // containers must agree in all five slots.
    ASSERT_TRUE(CalcExtraDiffAverages(bars, set, {5, 10}, 0, 40));
    ASSERT_TRUE(CalcExtraDiffAverages(bars, full, {5, 10}, 0, 40));
    for (int i = 0; i < 40; ++i)
        for (unsigned k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(set.GetValue(static_cast<size_t>(i), k), V(full, i, k)) << i;
}

} // namespace
