// The volume indicators and accumulations on small tables of bars.
#include "chart/tavolformulas.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace formulakit;

namespace {

// The total starts at an anchor bar, so its level depends on that bar; the test checks that
// CalcOBV and GetAnchorBar agree on it for the same ref and step.
TEST(VolumeFormulas, OnBalanceVolumeReadsZeroAtItsAnchor) {
    // Closes rise on every bar: the total grows by the volume.
    std::vector<TAKData> bars = Closes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    // ref and step go to both functions and anchor is the bar expected from them. Step 0 anchors
    // at bar 0, and a ref beyond the 10 bars (12) must still give a bar inside them (7).
    struct Case {
        int ref, step, anchor;
    };
    for (const Case& c : {Case{9, 5, 5}, Case{9, 1, 9}, Case{12, 5, 7}, Case{9, 0, 0}}) {
        EXPECT_EQ(GetAnchorBar(10, c.ref, c.step), c.anchor) << c.ref << "/" << c.step;
        std::vector<TAValueData> out = Points(bars);
        ASSERT_TRUE(CalcOBV(bars, out, {c.step}, c.ref));
        // Bar 0 reads 0 even when the anchor lies later, so no negative total is counted backwards
        // from the anchor.
        EXPECT_DOUBLE_EQ(V(out, 0, 0), 0.0);
        EXPECT_DOUBLE_EQ(V(out, c.anchor, 0), 0.0) << c.ref << "/" << c.step;
        // Each bar from Closes carries a volume of 100. With the anchor at 5, bars 6 to 9 add 400;
        // with the anchor at 9 nothing is added, and from bar 0 the total is 900.
        EXPECT_DOUBLE_EQ(V(out, 9, 0), 100.0 * (9 - c.anchor)) << c.ref << "/" << c.step;
    }
    std::vector<TAValueData> out = Points(bars);
    // The 10 equals the bar count, one past the last index, and the call must report failure.
    EXPECT_FALSE(CalcOBVFrom(bars, out, 0, 10));
}

TEST(VolumeFormulas, EdgeCases) {
    // One row is one formula run on its own bars, with a single output cell compared: slot `slot`
    // of bar `bar`. A want of M means that the cell must stay missing.
    struct Case {
        const char* what;
        std::vector<TAKData> bars;
        // The common signature hides the differing parameter lists; each lambda fixes its own
        // periods, start bar and range.
        std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)> run;
        int bar;
        unsigned slot;
        double want;
    };
    // Bars lists open, high, low, close and volume. Some rows worked out: Williams 115 - 100 = 15
    // when the low 105 stays above the old close, and 115 - 95 = 20 when the low goes below it.
    // NVI 11 / 10 = 1.1 and PVI 12 / 10 = 1.2. Volume force 1000 + 100 x 1 = 1100. PVT 100 x 1 /
    // 10 = 10. Accumulation (8 - 2) / 10 x 100 = 60. EMV: the midpoint moves from 15 to 17, times
    // the range 10, over the volume 100.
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
        // Every row gets a new output, so a value left by one formula cannot satisfy the next.
        std::vector<TAValueData> out = Points(c.bars);
        ASSERT_TRUE(c.run(c.bars, out)) << c.what;
        // The tolerance is for results such as 1.1 that have no exact binary form. A zero divisor
        // gives a fixed answer by formula: 0 for H = L, for EMV without volume and for the rate of
        // change over 0, but M for the volume per price.
        EXPECT_NEAR(V(out, c.bar, c.slot), c.want, 1e-9) << c.what;
    }
}

TEST(VolumeFormulas, VolumeRatioAndMoneyFlowIndex) {
    // Unchanged closes give 100; rising closes only 1000.
    std::vector<TAValueData> out;
    std::vector<TAKData> flat = Closes(std::vector<int>(30, 10));
    out = Points(flat);
    ASSERT_TRUE(CalcVR(flat, out, {26}, 25, 30));
    // A 26-bar ratio needs 26 changes of the close, and bar 26 is the first with that many behind
    // it. Bar 25 stays missing although the range passed in begins there.
    for (int i = 0; i <= 25; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    // Unchanged volume weighs equally on the rising and the falling side, so a wholly flat window
    // balances at 100.
    EXPECT_DOUBLE_EQ(V(out, 26, 0), 100.0);
    EXPECT_DOUBLE_EQ(V(out, 29, 0), 100.0);
    std::vector<int> up;
    for (int i = 0; i < 30; ++i) up.push_back(10 + i);
    std::vector<TAKData> rising = Closes(up);
    out = Points(rising);
    ASSERT_TRUE(CalcVR(rising, out, {26}, 25, 30));
    // With only rising closes there is no volume to divide by, and the fixed value 1000 is
    // reported instead.
    EXPECT_DOUBLE_EQ(V(out, 29, 0), 1000.0);

    // MFI: missing for bars 0 to 5; an unchanged typical price is a negative flow.
    out = Points(flat);
    ASSERT_TRUE(CalcMFI(flat, out, {6}, 0, 30));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(V(out, i, 0), M) << i;
    // All flow counts as negative here, so the index sits at its lower end, 0; this is a real
    // value and must not be confused with missing.
    EXPECT_DOUBLE_EQ(V(out, 6, 0), 0.0);
    EXPECT_GT(V(out, 6, 3), 0.0);
    out = Points(rising);
    ASSERT_TRUE(CalcMFI(rising, out, {6}, 0, 30));
    // The opposite end: without any negative flow the index is 100 and no division by zero shows
    // through.
    EXPECT_DOUBLE_EQ(V(out, 20, 0), 100.0);
}

// Checks three helpers on series small enough to add up by hand: a running average, an exponential
// average and an absolute change.
TEST(VolumeFormulas, SeriesAverageSkipsMissingValues) {
    std::vector<TAValueData> out(8);
    // Five slots per point: the average goes to slot 0, and slot 4 keeps the running sum that the
    // next bar builds on.
    for (auto& p : out) p.ResetValues(5);
    const std::vector<double> series{1, 2, M, 4, 5, 6, 7, 8};
    ASSERT_TRUE(CalcSeriesMA(series, 0, out, 0, 3, 0, 8));
    EXPECT_DOUBLE_EQ(V(out, 1, 4), 3.0);
    // A missing input gives a missing average at its own bar, while the sum in slot 4 goes on
    // unchanged.
    EXPECT_EQ(V(out, 2, 0), M);
    EXPECT_DOUBLE_EQ(V(out, 2, 4), 3.0);         // the sum carried
    EXPECT_DOUBLE_EQ(V(out, 3, 4), 6.0);         // 1 leaves: 3 + 4 - 1
    // The result is 15, the plain sum of 4, 5 and 6. Had the missing marker been subtracted as a
    // number when it left the window, every later sum would be off.
    EXPECT_DOUBLE_EQ(V(out, 5, 4), 3.0 + 4 + 5 + 6 - 1 - 2);   // the missing value leaves: nothing subtracted
    std::vector<double> ema;
    ASSERT_TRUE(CalcArrayEMA({4, 8}, ema, 3));
    // The first value seeds the average. For period 3 the new value weighs 2 / (3 + 1), so 4 and 8
    // give 6.
    EXPECT_DOUBLE_EQ(ema[1], (2 * 4.0 + 2 * 8.0) / 4);
    std::vector<double> change;
    ASSERT_TRUE(CalcAbsChange({1.0, 3.7, 2.0}, change, 0, 3, out, 0));
    // The first element has no predecessor and gives 0. Changes are cut to whole numbers, not
    // rounded: 2.7 becomes 2 and 1.7 becomes 1.
    EXPECT_EQ(change, (std::vector<double>{0, 2, 1}));
}

// A formula run over bars 0 to 49 and then over 50 to 59 must match one run over all 60; otherwise
// updating only the newest bars would bend the line.
TEST(VolumeFormulas, RangeFormsContinueTheFullForms) {
    const std::vector<TAKData> bars = Wave(60);
    using Form = std::function<bool(std::vector<TAValueData>&, int, int)>;
    // Every entry is reduced to an output and a range from f up to, but not including, t. VR alone
    // replaces a start of 0 by 25, the start for its 26-bar window; the second run passes 50
    // through as it is.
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
        // Both halves write to the same `part`, since the second run may need the sums that the
        // first left at bar 49. A new output between them would break the continuation.
        std::vector<TAValueData> full = Points(bars), part = Points(bars);
        ASSERT_TRUE(run(full, 0, 60)) << what;
        ASSERT_TRUE(run(part, 0, 50)) << what;
        ASSERT_TRUE(run(part, 50, 60)) << what;
        // The tolerance grows with the value, because accumulated totals get large: 1e-6 for
        // values up to 1, but 1 for a total of 1,000,000.
        for (int i = 0; i < 60; ++i) EXPECT_NEAR(V(part, i, 0), V(full, i, 0), 1e-6 * std::max(1.0, std::fabs(V(full, i, 0))))
            << what << " " << i;
    }
    // The line set gives the same values.
    TALineSet set = LineSet(bars);
    std::vector<TAValueData> full = Points(bars);
    // The overload for a line set must fill all six slots like the one for points, the
    // intermediate slots included, not just the index in slot 0.
    ASSERT_TRUE(CalcMFI(bars, set, {6}, 0, 60));
    ASSERT_TRUE(CalcMFI(bars, full, {6}, 0, 60));
    for (int i = 0; i < 60; ++i)
        for (unsigned k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(set.GetValue(static_cast<size_t>(i), k), V(full, i, k)) << i;
}

} // namespace

// ---- the volume flow indicator classes ----

#include "chart/tadataseries.h"
#include "chart/taindvolume.h"
#include "chart/taobj.h"

#include <cstdio>
#include <string>

namespace {

// Expected captions are read from the string resources by id, so the tests do not depend on their
// wording.
CString Str(unsigned id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Builds a caption with the period directly behind the name, without a separator. snprintf cuts
// the text to what fits in the 96 bytes.
std::string Named(unsigned id, int period) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", Str(id).GetString(), period);
    return buf;
}

// Creates each indicator of the family through the engine and checks what it reports about itself
// before any bar is calculated.
TEST(VolumeFlowIndicators, NamesPeriodsAndInspectionEntries) {
    CTAObj engine;
    // withPeriod tells whether the caption ends in the period that was passed in. `period` is what
    // GetPeriod must return, which can differ: 2005 is created with 26 and shows 26, yet returns
    // 420.
    struct Case {
        int id;
        unsigned name;
        bool withPeriod;
        int period;   // -1: the base rule
    };
    const Case cases[] = {
        {2002, 44123, false, -1}, {2003, 44124, false, -1}, {2004, 44125, false, 420}, {2005, 44126, true, 420},
        {2006, 44127, false, -1}, {2008, 44205, false, 420}, {2009, 44206, false, 420}, {2010, 44207, false, 14},
        {2011, 44209, true, 6},   {2012, 44210, false, 420}, {2013, 44211, false, 420}, {2014, 44212, false, 420},
        {2015, 44213, false, 420}, {2016, 44214, true, 12},  {2017, 44215, true, 10},
    };
    // Inspection entries carry the colour as the decimal text of its number, so the expected value
    // is turned into text as well.
    const std::string colour = std::to_string(static_cast<unsigned>(engine.GetColor(21)));
    for (const Case& c : cases) {
        const int p0 = c.id == 2010 ? 14 : c.id == 2011 ? 6 : c.id == 2016 ? 12 : c.id == 2017 ? 10 : 26;
        auto ind = engine.CreateIndicator(c.id, 1, p0, 0, 0, 0, CString(), {0, 0, 0, 0});
        // The factory returns a base pointer; the cast proves that the id leads to a class of the
        // volume flow family.
        ASSERT_NE(dynamic_cast<CTAIndVolumeFlow*>(ind.get()), nullptr) << c.id;
        const std::string want = c.withPeriod ? Named(c.name, p0) : std::string(Str(c.name).GetString());
        EXPECT_EQ(std::string(ind->GetLineName(0).GetString()), want) << c.id;
        if (c.period >= 0) EXPECT_EQ(ind->GetPeriod(), c.period) << c.id;
        EXPECT_EQ(ind->GetDrawKind(), c.id == 2010 ? 2 : 1) << c.id;
        // One inspection entry: the bare name, no value, colour 21; the
        // fourth text is left alone.
        CString e[4] = {"", "x", "", "keep"};
        // The callee moves this cursor past the entry it wrote. One entry takes four texts even
        // though the fourth is not set, so callers must provide room for four per entry.
        CString* cursor = e;
        ASSERT_EQ(ind->GetInspectEntries(&cursor), 1) << c.id;
        EXPECT_EQ(cursor, e + 4);
        EXPECT_EQ(std::string(e[0].GetString()), std::string(Str(c.name).GetString())) << c.id;
        // The text held "x" before the call, so an empty result shows that it was cleared and not
        // merely skipped.
        EXPECT_TRUE(e[1].IsEmpty());
        EXPECT_EQ(std::string(e[2].GetString()), colour);
        EXPECT_EQ(std::string(e[3].GetString()), "keep");
        // A null cursor is accepted and yields no entry.
        CString* none = nullptr;
        EXPECT_EQ(ind->GetInspectEntries(&none), 0);
        // The extra bounds: left as they are for 2002, 2003, 2005, 2006, else 0 and 0.
        int a = 7, b = 9;
        ind->GetExtraRange(&a, &b);
        const bool untouched = c.id == 2002 || c.id == 2003 || c.id == 2005 || c.id == 2006;
        EXPECT_EQ(a, untouched ? 7 : 0) << c.id;
        EXPECT_EQ(b, untouched ? 9 : 0) << c.id;
    }
    auto emv = engine.CreateIndicator(2010, 1, 14, 0, 0, 0, CString(), {0, 0, 0, 0});
    EXPECT_EQ(std::string(emv->GetLineName(1).GetString()), Named(44208, 14));
    // The on-balance volume anchors every 300 bars whatever it was given.
    auto obv = engine.CreateIndicator(2002, 1, 0, 0, 0, 0, CString(), {0, 0, 0, 0});
    EXPECT_EQ(obv->GetParam(0), 300);
    // The marker M passes as valid here, so this check cannot be used to find bars without a
    // value.
    EXPECT_EQ(obv->IsValidValue(M, 0), 1) << "every stored value counts";
}

// The listed indicators accumulate from the first bar of the year in which the window starts, not
// from the window itself; the ratio 2005 is checked as the contrast.
TEST(VolumeFlowIndicators, ChangeTestsAndTheYearOfTheWindow) {
    std::vector<TAKData> bars = Wave(40);
    // Bars 0-9 of 2023, the rest of 2024; the window starts at bar 30 (March).
    for (int i = 0; i < 40; ++i)
        bars[static_cast<size_t>(i)].date = i < 10 ? 20231201 + i : i < 30 ? 20240102 + (i - 10) : 20240305 + (i - 30);
    std::vector<QVHistData> records(40);
    // The engine's records and the bars must agree on the dates, as the window comes from the
    // engine and the values from the bars.
    for (int i = 0; i < 40; ++i) records[static_cast<size_t>(i)].tradeDate = bars[static_cast<size_t>(i)].date;
    CTAObj engine;
    // 40 records with a window of 10 bars starting at bar 30.
    engine.AddSeries(nullptr, 0, nullptr, records.data(), 40, 0, 10, 10, 30, 0, 0);
    for (int id : {2004, 2009, 2012, 2013, 2014, 2015}) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {0, 0, 0, 0});
        // The order used throughout: set the bar count, align the values to the bars, then
        // calculate up to the last index.
        ind->SetBarCount(40);
        ASSERT_TRUE(ind->AlignValues(&bars, 0, 40));
        ASSERT_TRUE(ind->Calculate(nullptr, &bars, 40, 39, 0)) << id;
        // The year starts at bar 10, left of the window.
        EXPECT_EQ(ind->GetValue(9, 0), M) << id;
        EXPECT_NE(ind->GetValue(10, 0), M) << id;
        // Nothing changed since the computation: only 2014 says otherwise.
        EXPECT_EQ(ind->IsLastValueChanged(), id == 2014 ? 1 : 0) << id;
    }
    auto vr = engine.CreateIndicator(2005, 1, 26, 0, 0, 0, CString(), {0, 0, 0, 0});
    vr->SetBarCount(40);
    ASSERT_TRUE(vr->AlignValues(&bars, 0, 40));
    ASSERT_TRUE(vr->Calculate(nullptr, &bars, 40, 39, 0));
    // The ratio ignores the year. It counts its 26 bars from bar 0; counted from bar 10, the first
    // value would stand only at bar 36.
    EXPECT_EQ(vr->GetValue(25, 0), M);
    EXPECT_NE(vr->GetValue(26, 0), M);
    EXPECT_EQ(vr->IsLastValueChanged(), 0);

    // Only rising closes: no falling or unchanged volume, the ratio reads 1000.
    std::vector<int> closes;
    for (int i = 0; i < 30; ++i) closes.push_back(1000 + 10 * i);
    std::vector<TAKData> up = Closes(closes);
    // The same object now gets a shorter series, so count and alignment are set again before
    // calculating.
    vr->SetBarCount(30);
    ASSERT_TRUE(vr->AlignValues(&up, 0, 30));
    ASSERT_TRUE(vr->Calculate(nullptr, &up, 30, 29, 0));
    EXPECT_DOUBLE_EQ(vr->GetValue(26, 0), 1000);
    // The ease of movement's 14-bar average first stands at bar 14.
    auto emv = engine.CreateIndicator(2010, 1, 14, 0, 0, 0, CString(), {0, 0, 0, 0});
    emv->SetBarCount(40);
    ASSERT_TRUE(emv->AlignValues(&bars, 0, 40));
    ASSERT_TRUE(emv->Calculate(nullptr, &bars, 40, 39, 0));
    EXPECT_EQ(emv->GetValue(13, 1), M);
    EXPECT_NE(emv->GetValue(14, 1), M);
}

} // namespace

// ---- the volume profile and the zig-zag overlays on hand-worked windows ----

#include "chart/taindprofile.h"
#include "chart/taindvolume.h"
#include "common/paint/colorset.h"
#include "ridaravir/drawfunc.h"

namespace {

// A price series over `bars` whose window shows all of them.
void ShowAll(CTAObj& engine, const std::vector<TAKData>& bars) {
    std::vector<QVHistData> records(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        records[i].tradeDate = bars[i].date;
        // Only date and close are filled in; highs, lows and volumes reach an indicator through
        // the bars given to Calculate.
        records[i].close = bars[i].close;
    }
    const int n = static_cast<int>(bars.size());
    // Compared with the window of 10 at bar 30 above, the window length is the whole count and its
    // start is 0.
    engine.AddSeries(nullptr, 0, nullptr, records.data(), n, 0, n, n, 0, 0, 0);
}

TEST(ProfileOverlays, VolumeBandsOfTheWindow) {
    // Highs and lows spanning 100-110: ten bands of 1.
    std::vector<TAKData> bars = Bars({{105, 110, 100, 110, 7}, {104, 106, 101, 101, 5}, {103, 104, 102, 103, 2}});
    CTAObj engine;
    ShowAll(engine, bars);
    CTAIndPVHAccum pvh(TAIndicatorParam(3015, 1, "", {10, 3}, {}), &engine);
    pvh.SetBarCount(3);
    ASSERT_TRUE(pvh.AlignValues(&bars, 0, 3));
    ASSERT_TRUE(pvh.Calculate(nullptr, &bars, 3, 2, 0));
    const auto& bins = pvh.GetBins();
    ASSERT_EQ(bins.size(), 10u);
    // Band k covers 100 + k to 101 + k. The close 103 falls in band 3, while 110 would compute as
    // band 10 and is held in band 9.
    EXPECT_DOUBLE_EQ(bins[0].low, 100);
    EXPECT_DOUBLE_EQ(bins[9].high, 110);
    EXPECT_DOUBLE_EQ(bins[9].volume, 7) << "a close on the top edge lies in the last band";
    EXPECT_DOUBLE_EQ(bins[1].volume, 5) << "101 opens the second band";
    EXPECT_DOUBLE_EQ(bins[3].volume, 2);
    // Without a symbol the title reads no value.
    CString none;
    none.LoadString(41169);
    EXPECT_EQ(pvh.FormatValue(0, 0, 0), none);

    // The items of the bar plot: the fillers from the scale's bottom and to
    // its top around the bands, the band of the current price marked.
    CChartItemSet items;
    pvh.BuildBandItems(&items, 120, 90);
    // Ten bands and two fillers. The lower filler is item 0, so band k is found at item k + 1 in
    // the checks below.
    ASSERT_EQ(items.GetCount(), 12);
    EXPECT_DOUBLE_EQ(items.GetRange(0).From, 90);
    EXPECT_DOUBLE_EQ(items.GetRange(0).To, 100);
    EXPECT_DOUBLE_EQ(items.GetValue(0), 0);
    EXPECT_TRUE(items.GetLabel(0).IsEmpty());
    EXPECT_DOUBLE_EQ(items.GetRange(11).From, 110);
    EXPECT_DOUBLE_EQ(items.GetRange(11).To, 120);
    // Item 10 is band 9, with 7 of the total volume 7 + 5 + 2 = 14.
    EXPECT_EQ(std::string(items.GetLabel(10).GetString()), "7(50.00%)");
    EXPECT_EQ(items.GetFillColor(4), engine.GetColor(294)) << "the newest close, 103, is in band 3";
    EXPECT_EQ(items.GetEdgeColor(4), engine.GetColor(296));
    EXPECT_EQ(items.GetFillColor(10), engine.GetColor(293));
    EXPECT_EQ(items.GetFillColor(1), engine.GetColor(293));
    EXPECT_EQ(items.GetTextColor(4), engine.GetColor(298));
    EXPECT_TRUE(items.GetLabel(3).IsEmpty()) << "a band without volume has no label";

    // A flat window: no bands, and still a success.
    std::vector<TAKData> flat = Bars({{100, 100, 100, 100}, {100, 100, 100, 100}});
    CTAObj flatEngine;
    ShowAll(flatEngine, flat);
    CTAIndPVHAccum level(TAIndicatorParam(3015, 1, "", {10, 0}, {}), &flatEngine);
    level.SetBarCount(2);
    ASSERT_TRUE(level.AlignValues(&flat, 0, 2));
    // High and low are equal, so a band would have no height; the calculation ends with an empty
    // list instead of dividing the span.
    EXPECT_TRUE(level.Calculate(nullptr, &flat, 2, 1, 0));
    EXPECT_TRUE(level.GetBins().empty());
}

TEST(ProfileOverlays, SwingPointsByPercent) {
    // From 100 a peak at 106 (the threshold 5), moved to 108; then 103 is 5
    // below it (108 x 5% cut to 5) and makes the trough.
    std::vector<TAKData> bars = Closes({100, 103, 106, 104, 107, 108, 105, 103, 104, 104});
    CTAObj engine;
    ShowAll(engine, bars);
    CTAIndZigZag zig(TAIndicatorParam(3016, 1, "", {5, 0, 3}, {}), &engine);
    zig.SetBarCount(10);
    ASSERT_TRUE(zig.AlignValues(&bars, 0, 10));
    ASSERT_TRUE(zig.Calculate(nullptr, &bars, 10, 9, 0));
    struct P {
        int bar;
        double value;
        int direction;
    };
    // Direction is -1 at a peak and 1 at a trough. The fall from 106 to 104 is too small to count.
    // The uncut 5.4 would also have rejected 103. The last entry is no confirmed swing: 104 is
    // only 1 above the trough, and the final bar simply ends the line.
    const P want[] = {{5, 108, -1}, {7, 103, 1}, {9, 104, -1}};
    const auto& pivots = zig.GetPivots();
    // Stops the test here if the count differs, as the loop indexes the pivots without a check.
    ASSERT_EQ(pivots.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(pivots[k].bar, want[k].bar) << k;
        EXPECT_DOUBLE_EQ(pivots[k].value, want[k].value) << k;
        EXPECT_EQ(pivots[k].direction, want[k].direction) << k;
    }
    // Without a symbol no swing value is shown.
    CString none;
    none.LoadString(41169);
    EXPECT_EQ(zig.FormatValue(zig.GetValue(5, 0), 0, 0), none);
    EXPECT_EQ(std::string(zig.GetLineName(0).GetString()), std::string(Str(41192).GetString()) + "_5%");
}

} // namespace

namespace {

TEST(VolumeBarIndicators, InspectionAndExportEntries) {
    CTAObj engine;
    const std::string colour = std::to_string(static_cast<unsigned>(engine.GetColor(21)));
    for (auto [id, name] : {std::pair{2001, 44122u}, std::pair{2007, 44192u}}) {
        auto ind = engine.CreateIndicator(id, 1, 5, 10, 0, 60, CString(), {1, 0, 1, 1});
        EXPECT_EQ(ind->GetLineCount(), id == 2001 ? 5 : 1);
        CString e[4];
        CString* cursor = e;
        ASSERT_EQ(ind->GetInspectEntries(&cursor), 1) << id;
        EXPECT_EQ(std::string(e[0].GetString()), std::string(Str(name).GetString()));
        EXPECT_TRUE(e[1].IsEmpty());
        EXPECT_EQ(std::string(e[2].GetString()), colour);
    }
    // 2001 with {5, 10, 0, 60}: the periods {1, 5, 10, 0, 60}; line 2 hidden
    // by its flag, line 3 switched off by its period.
    auto vol = std::dynamic_pointer_cast<CTAInd2001>(engine.CreateIndicator(2001, 1, 5, 10, 0, 60, CString(), {1, 0, 1, 1}));
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->GetParam(0), 1);
    EXPECT_EQ(vol->GetParam(4), 60);
    EXPECT_TRUE(vol->GetLineName(3).IsEmpty());
    std::vector<TAKData> bars = Closes({100, 101, 101, 99, 102, 103, 104});
    // Volumes run from 1000 to 7000, which gives the first 5-bar average as 15000 / 5 = 3000; bar
    // 3 has only four volumes behind it.
    for (size_t i = 0; i < bars.size(); ++i) bars[i].volume = 1000.0 * (i + 1);
    vol->SetBarCount(7);
    ASSERT_TRUE(vol->AlignValues(&bars, 0, 7));
    ASSERT_TRUE(vol->Calculate(nullptr, &bars, 7, 6, 0));
    EXPECT_DOUBLE_EQ(vol->GetValue(6, 0), 7000);
    EXPECT_DOUBLE_EQ(vol->GetValue(4, 1), 3000) << "the 5-bar average from bar 4";
    EXPECT_EQ(vol->GetValue(3, 1), M);
    CString rows[5 * 4];
    CString* cursor = rows;
    // Lines 0 and 1 and 4 (line 2 hidden, line 3 off).
    ASSERT_EQ(vol->GetLegendEntriesNoUnit(6, 0, &cursor), 3);
    // Three entries of four texts each. Lines that are hidden or off leave no gap in the array.
    EXPECT_EQ(cursor, rows + 12);
    EXPECT_EQ(std::string(rows[3].GetString()), "U");
    EXPECT_EQ(rows[1].Find(Str(41059)), -1) << "no unit";
}

// Draws both indicators into a memory bitmap and reads single pixels back, to check the colour
// rule, the blended inside and the base line.
TEST(VolumeBarIndicators, BarsStandOnTheScaleWithABlendedInside) {
    CColorSet colors;
    // The engine is given a pointer to this set; declared first, it is destroyed after the engine.
    ASSERT_TRUE(colors.SelectPreset(0));
    CTAObj engine;
    engine.SetColorSet(&colors);
    // Closes 100, 101, 101, missing, 99: up, flat, then a missing close
    // (flat for the volume, compared as it stands for the traded value).
    std::vector<TAKData> bars = Closes({100, 101, 101, 90, 99});
    // Volume and the extra figure are equal, so both indicators draw bars of the same height and
    // one set of pixel positions serves both.
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].volume = 1000.0 * static_cast<double>(i + 1);
        bars[i].extras = {1000.0 * static_cast<double>(i + 1)};
    }
    // Must come before ShowAll, which copies the closes into the engine's records.
    bars[3].close = kTAMissingInt;
    ShowAll(engine, bars);
    CMemDC mem;
    CDC* dc = mem.GetDC(250, 100);
    ASSERT_NE(dc, nullptr);
    TAChartFrame f;
    f.plot = RECT{0, 0, 250, 100};
    // Five slots on 250 pixels, and 5000 on a height of 100: about 20 pixels per 1000. The
    // shortest bar tested, 2000, is some 40 high, so rows 90 and 96 lie within it.
    f.slots = 5;
    f.max = 5000;
    f.min = 0;
    const COLORREF bg = RGB(1, 2, 3);
    // Mixes 40% of colour 0 with 60% of the bar's colour per channel and cuts the fraction: 200
    // and 100 give 140. The pixels are compared exactly, so rounding instead could miss by one.
    auto blend = [&](COLORREF c) {
        auto mix = [](int b, int k) { return static_cast<int>(0.4 * b + 0.6 * k); };
        return RGB(mix(GetRValue(colors.GetColor(0)), GetRValue(c)), mix(GetGValue(colors.GetColor(0)), GetGValue(c)),
                   mix(GetBValue(colors.GetColor(0)), GetBValue(c)));
    };
    struct Want {
        int bar;
        int colour2001, colour2007;
    };
    // Bar 0 is left out, having no previous close. For 2007 the missing marker ranks below real
    // closes, so bar 3 counts as a fall and bar 4 as a rise; 2001 treats both as flat.
    const Want want[] = {{1, 28, 28}, {2, 21, 21}, {3, 21, 29}, {4, 21, 28}};
    for (int id : {2001, 2007}) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {0, 0, 0, 0});
        ASSERT_NE(ind, nullptr) << id;
        ind->SetBarCount(5);
        ASSERT_TRUE(ind->AlignValues(&bars, 0, 5));
        ASSERT_TRUE(ind->Calculate(nullptr, &bars, 5, 4, 0)) << id;
        // Must match the frame's max and min, or the expected pixel rows would no longer fit the
        // bars.
        ind->SetScale(5000, 0);
        // Both indicators share the bitmap; without the refill, pixels of the first could pass for
        // those of the second.
        dc->FillSolidRect(0, 0, 250, 100, bg);
        ind->Draw(dc, f, 0, 4, 20, 1);
        for (const Want& w : want) {
            const COLORREF c = colors.GetColor(id == 2001 ? w.colour2001 : w.colour2007);
            // Bars are drawn 20 wide, so 10 left of the centre is the edge column, which keeps the
            // plain colour.
            const int left = f.BarX(w.bar) - 10;
            EXPECT_EQ(dc->GetPixel(left, 96), c) << id << " bar " << w.bar;
            EXPECT_EQ(dc->GetPixel(f.BarX(w.bar), 90), blend(c)) << id << " bar " << w.bar << " inside";
            // The bar stands one pixel above the scale's bottom row.
            EXPECT_EQ(dc->GetPixel(left, 98), bg) << id << " bar " << w.bar;
        }
    }
}

} // namespace
