// The indicators the engine builds for the formulas, on bars of the kind
// the chart feeds them.
#include "chart/indicatorcatalog.h"
#include "chart/tadataseries.h"
#include "chart/taindformula.h"
#include "chart/taobj.h"
#include "chart/taratioformulas.h"
#include "chart/tatrendformulas.h"
#include "formula_kit.h"
#include "resources/strings.h"
#include "resources/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace formulakit;

namespace {

TEST(FormulaIndicators, EveryCatalogueEntryOfThePriceAndVolumeKindsIsBuilt) {
    CTAObj engine;
    for (int code : {1000, 2000}) {
        const int n = GetIndicatorCategory(code).count;
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i) {
            const int id = GetIndicatorEntry(code, i).id;
            auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
            EXPECT_NE(ind, nullptr) << id;
        }
    }
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 32, 33, 45, 48, 54, 214, 218}) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(dynamic_cast<CTAIndFormula*>(ind.get()), nullptr) << id;
        for (int line = 0; line < ind->GetTitleLineCount(); ++line)
            EXPECT_FALSE(ind->GetLineName(line).IsEmpty()) << id << " line " << line;
    }
}

TEST(FormulaIndicators, ComputeInFullAndOnNewBars) {
    std::vector<TAKData> bars = Wave(80);
    CTAObj engine;
    for (int id : {1009, 1018, 1020, 1022, 1028, 1029, 1031, 1033, 2002, 2003, 2004, 2005, 2006, 2008, 2009, 2010,
                   2011, 2012, 2013, 2014, 2015, 2016, 2017, 14, 15, 17, 106, 107}) {
        auto full = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        auto live = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(full, nullptr) << id;
        full->SetBarCount(80);
        ASSERT_TRUE(full->AlignValues(&bars, 0, 80));
        ASSERT_TRUE(full->Calculate(nullptr, &bars, 80, 79, 0)) << id;
        live->SetBarCount(78);
        ASSERT_TRUE(live->AlignValues(&bars, 0, 78));
        ASSERT_TRUE(live->Calculate(nullptr, &bars, 78, 77, 0)) << id;
        // Two new bars.
        live->SetBarCount(80);
        ASSERT_TRUE(live->AlignValues(&bars, 77, 80));
        ASSERT_TRUE(live->CalculateEx(nullptr, &bars, 80, 79, 2, 0)) << id;
        bool any = false;
        for (int i = 0; i < 80; ++i)
            for (int line = 0; line < full->GetLineCount(); ++line) {
                const double a = full->GetValue(i, line), b = live->GetValue(i, line);
                any = any || a != M;
                // The re-based total anchors to the new reference only in full.
                if (id != 2002 && id != 1018) {
                    EXPECT_NEAR(b, a, 1e-6 * std::max(1.0, std::fabs(a))) << id << " " << i;
                }
            }
        EXPECT_TRUE(any) << id << " draws nothing";
    }
}

TEST(FormulaIndicators, AccumulationsStartAtTheYearOfTheReferenceBar) {
    std::vector<TAKData> bars = Closes({10, 11, 12, 13, 14});
    const int dates[] = {20231228, 20231229, 20240102, 20240103, 20240104};
    for (size_t i = 0; i < 5; ++i) bars[i].date = dates[i];
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 4), 2);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 1), 0);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 9), 0);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart({}, 0, 0), 0);
    CTAObj engine;
    // The window of the price series starts at bar 4, a bar of 2024.
    std::vector<QVHistData> records(5);
    for (size_t i = 0; i < 5; ++i) records[i].tradeDate = dates[i];
    engine.AddSeries(nullptr, 0, nullptr, records.data(), 5, 0, 1, 1, 4, 0, 0);
    auto pvt = engine.CreateIndicator(2014, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    pvt->SetBarCount(5);
    ASSERT_TRUE(pvt->AlignValues(&bars, 0, 5));
    ASSERT_TRUE(pvt->Calculate(nullptr, &bars, 5, 4, 0));
    EXPECT_EQ(pvt->GetValue(1, 0), M);
    EXPECT_DOUBLE_EQ(pvt->GetValue(2, 0), 0.0);
}

// Every computed indicator of the 1000 kind is built as the class of its
// own id (1002 and 1003 share one, 1007 and 1008 another).
TEST(ComputedIndicators, EachIdHasItsClass) {
    CTAObj engine;
    for (int id = 1001; id <= 1033; ++id) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        const int owner = id == 1003 ? 1002 : id == 1008 ? 1007 : id;
        const std::string want = id == 1017 ? "CTAIndADOsc" : "CTAInd" + std::to_string(owner);
        EXPECT_NE(std::string(typeid(*ind).name()).find(want), std::string::npos) << id << " " << typeid(*ind).name();
    }
}

TEST(ComputedIndicators, InspectorEntryPeriodsRangesAndValidValues) {
    sorvik::res::InstallResourceLoaders();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CTAObj engine;
    auto tower = engine.CreateIndicator(1020, 1, 3, 0, 0, 0, CString(), {1, 1, 1, 1});
    auto* state = dynamic_cast<CTAInd1020*>(tower.get());
    ASSERT_NE(state, nullptr);
    std::vector<CString> e(4);
    CString* cursor = e.data();
    EXPECT_EQ(state->GetInspectEntries(&cursor), 1);
    EXPECT_EQ(cursor, e.data() + 4);
    EXPECT_EQ(e[0], CString("寶塔線"));
    EXPECT_TRUE(e[1].IsEmpty());
    EXPECT_EQ(e[2], CString(std::to_string(static_cast<int>(tower->GetColor(21))).c_str()));
    CString* none = nullptr;
    EXPECT_EQ(state->GetInspectEntries(&none), 0);
    EXPECT_EQ(CTAInd1020::InspectNameId(1026), 44201u);
    EXPECT_EQ(CTAInd1020::InspectNameId(1033), 44263u);
    // The stochastic classes need 420 bars unless a parameter asks for more.
    auto kd = engine.CreateIndicator(1002, 1, 9, 3, 3, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(kd->GetPeriod(), 420);
    auto longKd = engine.CreateIndicator(1002, 1, 500, 3, 3, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(longKd->GetPeriod(), 500);
    // Valid values by id.
    struct Valid {
        int id;
        double v;
        int valid;
    };
    for (const Valid& c : {Valid{1001, 101.0, 0}, Valid{1001, 50.0, 1}, Valid{1017, -1.0, 0}, Valid{1017, 0.0, 1},
                           Valid{1018, M, 1}, Valid{1021, -0.5, 0}, Valid{1027, 0.0, 0}, Valid{1027, 0.1, 1},
                           Valid{1005, M, 0}}) {
        auto ind = engine.CreateIndicator(c.id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        EXPECT_EQ(ind->IsValidValue(c.v, 0), c.valid) << c.id << " " << c.v;
    }
    // The fixed 0..100 axis: percent marks, 0 to 100 by 5 where 21 rows fit.
    for (int id : {1001, 1002, 1003, 1030, 1032, 1033}) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        int count = 0;
        std::vector<int> marks;
        ind->GetScaleMarks(&count, &marks, nullptr, 0, 300);
        ASSERT_EQ(count, 21) << id;
        EXPECT_EQ(marks.front(), 0) << id;
        EXPECT_EQ(marks.back(), 100) << id;
    }
    // The integer range of KD takes its three lines.
    std::vector<TAKData> bars = Wave(40);
    kd->SetBarCount(40);
    ASSERT_TRUE(kd->AlignValues(&bars, 0, 40));
    ASSERT_TRUE(kd->Calculate(nullptr, &bars, 40, 39, 0));
    int hi = 0, lo = 0;
    kd->GetValueRangeInt(0, 39, &hi, &lo);
    double want = -1e9, wantLow = 1e9;
    for (int i = 0; i < 40; ++i)
        for (int line = 0; line < 3; ++line)
            if (kd->GetValue(i, line) != M) {
                want = std::max(want, kd->GetValue(i, line));
                wantLow = std::min(wantLow, kd->GetValue(i, line));
            }
    EXPECT_EQ(hi, static_cast<int>(std::ceil(want)));
    EXPECT_EQ(lo, static_cast<int>(std::floor(wantLow)));
}

// The words of the tower line's and the line break's states.
TEST(ComputedIndicators, StateWordsOfTheTowerAndTheLineBreak) {
    sorvik::res::InstallResourceLoaders();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CString up, down, upAgain, downAgain, none;
    up.LoadString(41198);
    down.LoadString(41199);
    upAgain.LoadString(41196);
    downAgain.LoadString(41197);
    none.LoadString(41169);
    // Closes 10 11 12 | 13 (up) 14 (up again) 12 (between: up) 9 (down) 8 (down again) 15 (up).
    std::vector<TAKData> bars = Closes({10, 11, 12, 20, 30, 26, 9, 8, 40});
    CTAObj engine;
    auto tower = engine.CreateIndicator(1020, 1, 3, 0, 0, 0, CString(), {1, 1, 1, 1});
    auto* t = dynamic_cast<CTAInd1020*>(tower.get());
    ASSERT_NE(t, nullptr);
    const int n = static_cast<int>(bars.size());
    tower->SetBarCount(n);
    ASSERT_TRUE(tower->AlignValues(&bars, 0, n));
    ASSERT_TRUE(tower->Calculate(nullptr, &bars, n, n - 1, 0));
    const double states[] = {3, 3, 3, 1, 1, 1, 2, 2, 1};
    for (int i = 0; i < n; ++i) EXPECT_EQ(tower->GetValue(i, 2), states[i]) << i;
    EXPECT_EQ(tower->GetValue(2, 0), tower->GetValue(2, 1)) << "flat box before the first state";
    const CString words[] = {none, none, none, up, upAgain, upAgain, down, downAgain, up};
    for (int i = 0; i < n; ++i) EXPECT_EQ(t->StateText(i), words[i]) << i;
    EXPECT_TRUE(t->StateText(n).IsEmpty());
    EXPECT_EQ(t->StateColor(3), tower->GetColor(28));
    EXPECT_EQ(t->StateColor(6), tower->GetColor(29));
    EXPECT_EQ(t->StateColor(0), tower->GetColor(267));
    EXPECT_EQ(tower->GetLineColor(6), tower->GetColor(29)) << "a point's colour is its state's";
    EXPECT_EQ(tower->GetLineColor(-1), tower->GetColor(21));
    // The legend: the name, the state's word and its colour.
    std::vector<CString> e(4);
    CString* cursor = e.data();
    EXPECT_EQ(tower->GetLegendEntries(6, 0, &cursor, TRUE), 1);
    EXPECT_EQ(e[0], CString("寶塔線3"));
    EXPECT_EQ(e[1], down);
    EXPECT_EQ(e[2], CString(std::to_string(static_cast<int>(tower->GetColor(29))).c_str()));
    cursor = e.data();
    EXPECT_EQ(tower->GetLegendEntries(n, 0, &cursor, TRUE), 1) << "one entry per title line";
    EXPECT_EQ(e[1], none);
    EXPECT_EQ(tower->GetTitleLineCount(), 1);
    // The range takes both ends of the boxes.
    double hi = M, lo = kTARangeMin;
    tower->GetLineRange(0, n - 1, 0, &hi, &lo);
    EXPECT_EQ(hi, 40.0);
    EXPECT_EQ(lo, 8.0);

    // The line break of three lines: 10 -> 12 up, 14 up, 16 up, 13 no line
    // (not below the lowest of the last three), 9 down (below 10).
    std::vector<TAKData> lb = Closes({10, 10, 12, 14, 16, 13, 9, 8});
    auto brk = engine.CreateIndicator(1031, 1, 3, 0, 0, 0, CString(), {1, 1, 1, 1});
    auto* b = dynamic_cast<CTAInd1031*>(brk.get());
    ASSERT_NE(b, nullptr);
    const int m = static_cast<int>(lb.size());
    brk->SetBarCount(m);
    ASSERT_TRUE(brk->AlignValues(&lb, 0, m));
    ASSERT_TRUE(brk->Calculate(nullptr, &lb, m, m - 1, 0));
    const double kinds[] = {3, 3, 1, 1, 1, 3, 2, 2};
    for (int i = 0; i < m; ++i) EXPECT_EQ(brk->GetValue(i, 2), kinds[i]) << i;
    const CString lineWords[] = {none, none, up, upAgain, upAgain, none, down, downAgain};
    for (int i = 0; i < m; ++i) EXPECT_EQ(b->StateText(i), lineWords[i]) << i;
}

// A reversal needs the extreme of the lines that exist when fewer than d
// were drawn; a close exactly at the extreme draws no line.
TEST(ComputedIndicators, LineBreakReversesOverTheLinesThatExist) {
    std::vector<TAKData> bars = Closes({10, 12, 9});
    auto out = Points(bars);
    ASSERT_TRUE(CalcLineBreak(bars, out, {3}, 0, 3));
    EXPECT_EQ(out[2].GetValue(2), 2.0) << "9 is below the only line's bottom 10";
    EXPECT_EQ(out[2].GetValue(3), 10.0);
    EXPECT_EQ(out[2].GetValue(4), 9.0);
    bars = Closes({10, 12, 10});
    out = Points(bars);
    ASSERT_TRUE(CalcLineBreak(bars, out, {3}, 0, 3));
    EXPECT_EQ(out[2].GetValue(2), 3.0);
    EXPECT_EQ(out[2].GetValue(5), -1.0);
}

// AR and BR with an empty window (a period of 0) read 1000 on every bar
// with a price, -1 for a bar without one.
TEST(ComputedIndicators, ARAndBRWithAnEmptyWindow) {
    std::vector<TAKData> bars = Closes({10, 12, 0, 13});
    for (auto f : {&CalcAR<std::vector<TAValueData>>, &CalcBR<std::vector<TAValueData>>}) {
        auto out = Points(bars);
        ASSERT_TRUE(f(bars, out, {0}, 0, 4));
        EXPECT_EQ(out[0].GetValue(0), 1000.0);
        EXPECT_EQ(out[1].GetValue(0), 1000.0);
        EXPECT_EQ(out[2].GetValue(0), -1.0);
        EXPECT_EQ(out[3].GetValue(0), 1000.0);
    }
    auto out = Points(bars);
    ASSERT_TRUE(CalcBR(bars, out, {1}, 0, 1));
    EXPECT_EQ(out[0].GetValue(0), 1000.0) << "bar 0 has no close before it";
}


// Where each directional, dispersion and buying-pressure indicator shows its
// first value, as its class computes it from the engine's bars.
TEST(ComputedIndicators, FirstValuesWhereTheirWindowsFill) {
    struct Case {
        int id;
        std::vector<int> params;
        unsigned line;
        int first;   // the first bar with a value; the bar before has none
    };
    const Case cases[] = {
        {1005, {26}, 0, 25},            {1006, {26}, 0, 25},
        {1013, {14}, 0, 13},            {1013, {14}, 2, 13},
        {1014, {14}, 0, 13},            {1015, {12, 24}, 0, 12},
        {1015, {12, 24}, 1, 24},        {1016, {14, 28, 42}, 0, 26},
        {1016, {14, 28, 42}, 2, 82},    {1021, {14}, 0, 13},
        {1023, {9, 25}, 0, 33},         {1027, {42}, 0, 42},
        {1033, {20, 200, 200, 3}, 0, 19},
        // The widths' mean starts at bar p3 - 1, the missing widths counted as 0.
        {1033, {20, 200, 200, 3}, 1, 2},
    };
    const int n = 90;
    std::vector<TAKData> bars = Wave(n);
    CTAObj engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<int> q = c.params;
        q.resize(4, 0);
        auto ind = engine.CreateIndicator(c.id, 1, q[0], q[1], q[2], q[3], CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr);
        ind->SetBarCount(n);
        ASSERT_TRUE(ind->AlignValues(&bars, 0, n));
        ASSERT_TRUE(ind->Calculate(nullptr, &bars, n, n - 1, 0));
        if (c.first >= n) continue;
        EXPECT_NE(ind->GetValue(c.first, static_cast<int>(c.line)), kTAMissing) << "line " << c.line;
        EXPECT_EQ(ind->GetValue(c.first - 1, static_cast<int>(c.line)), kTAMissing) << "line " << c.line;
    }
}

// Buying pressure on hand-made bars: equal closes are no up closes, a flat
// bar oscillates at 50, the vertical filter of equal closes is 1.
TEST(ComputedIndicators, BuyingPressureOnFlatAndEqualBars) {
    CTAObj engine;
    auto run = [&](int id, const std::vector<int>& params, std::vector<TAKData>& bars) {
        std::vector<int> q = params;
        q.resize(4, 0);
        auto ind = engine.CreateIndicator(id, 1, q[0], q[1], q[2], q[3], CString(), {1, 1, 1, 1});
        const int n = static_cast<int>(bars.size());
        ind->SetBarCount(n);
        EXPECT_TRUE(ind->AlignValues(&bars, 0, n));
        EXPECT_TRUE(ind->Calculate(nullptr, &bars, n, n - 1, 0)) << id;
        return ind;
    };
    // Closes 10, 10, 11, 11, 12: of the last four changes two are rises.
    std::vector<TAKData> steps = Closes({10, 10, 11, 11, 12});
    auto psy = run(1015, {4, 4}, steps);
    EXPECT_DOUBLE_EQ(psy->GetValue(4, 0), 2 * 100.0 / 4);
    // A bar whose high equals its low oscillates at 50.
    std::vector<TAKData> flat = Bars({{100, 100, 100, 100, 1000.0}, {100, 120, 90, 110, 1000.0}});
    auto osc = run(1017, {}, flat);
    EXPECT_DOUBLE_EQ(osc->GetValue(0, 0), 50.0);
    EXPECT_DOUBLE_EQ(osc->GetValue(1, 0), ((120.0 - 100) + (110.0 - 90)) / (2 * 30.0) * 100);
    std::vector<TAKData> equal = Closes(std::vector<int>(8, 50));
    auto vhf = run(1027, {3}, equal);
    EXPECT_DOUBLE_EQ(vhf->GetValue(5, 0), 1.0);
}

} // namespace
