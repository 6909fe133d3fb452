// The server-valued indicators that have classes of their own: their lines,
// names, ranges, legends and drawings on small tables of server records.
#include "chart/taindserverids.h"
#include "chart/taobj.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/colorset.h"
#include "ridaravir/drawfunc.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace formulakit;

namespace {

// LoadString fills a string that starts empty, so an id the resources lack yields an empty text.
// Two missing texts would then compare equal, which is why tests that compare against Res often
// also check that the text is not empty.
CString Res(unsigned id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Creates the indicator for symbol type 1, with p1 as its first parameter, and runs one full
// calculation over the bars. Returns null when creation, alignment or calculation fails, so
// callers check it before reading. Several tests pass temporary bars, which are gone once the
// call's statement ends, so whatever they read afterwards must come from the indicator's own
// points.
std::shared_ptr<CTAIndicator> Computed(CTAObj& engine, int id, const std::vector<TAKData>& bars, int p1 = 1,
                                       const CString& text = CString()) {
    auto ind = engine.CreateIndicator(id, 1, p1, 0, 0, 0, text, {1, 1, 1, 1});
    if (!ind) return ind;
    const int n = static_cast<int>(bars.size());
    // The indicator gets its bar count and cleared values before alignment. The short-circuit
    // below runs Calculate only after AlignValues has succeeded, and passes n - 1 as the index of
    // the last bar.
    ind->SetBarCount(n);
    ind->ClearValues();
    if (!ind->AlignValues(&bars, 0, n) || !ind->Calculate(nullptr, &bars, n, n - 1, 0)) return nullptr;
    return ind;
}

// The chart's price series of n dated bars, which the bars draw over.
void GivePriceSeries(CTAObj& engine, int n) {
    // Dates count up from 20240601, so they stay real calendar dates only up to n = 30; the
    // drawing tests need two or three.
    std::vector<QVHistData> records(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        records[static_cast<size_t>(i)].tradeDate = records[static_cast<size_t>(i)].date = 20240601 + i;
        records[static_cast<size_t>(i)].close = 100;
    }
    // The window covers the whole series: n bars shown, none before and none after. AddPriceSeries
    // below passes the same arguments with a lead and a shorter window.
    engine.AddSeries(nullptr, 0, "", records.data(), n, 0, n, n, 0, 0, 0);
}

TEST(ServerIndicators, ClassesKindsAndLineNames) {
    struct Case {
        int id;
        // A reference, because std::type_info cannot be copied. The objects that typeid refers to
        // live until the program ends, so the table can hold them safely.
        const std::type_info& type;
        int kind;
        std::vector<unsigned> names;   // lines 0.. (0: an empty text)
    };
    // Past id 54 a class can serve several ids: 236 expects the class of 233, and 231 that of 225.
    // An empty name list, as for 38 and 46, checks the class and the draw kind but no line name.
    const std::vector<Case> cases = {
        {47, typeid(CTAInd47), 3, {43379, 43380, 43381, 0}},
        {49, typeid(CTAInd49), 15, {43383, 43384, 0}},
        {50, typeid(CTAInd50), 15, {43385, 43386, 0}},
        {51, typeid(CTAInd51), 15, {43387, 43388, 0}},
        {52, typeid(CTAInd52), 19, {43389, 43390, 43391, 0}},
        {53, typeid(CTAInd53), 19, {43392, 43393, 43394, 0}},
        {45, typeid(CTAInd45), 14, {37143, 37144, 41154, 0}},
        {14, typeid(CTAInd14), 14, {40012, 40014, 41152, 0}},
        {16, typeid(CTAInd16), 14, {41160, 41161, 41152, 0}},
        {17, typeid(CTAInd17), 15, {44145, 41152, 0}},
        {19, typeid(CTAInd19), 14, {39011, 39012, 41152, 0}},
        {20, typeid(CTAInd20), 14, {40209, 40210, 41152, 0}},
        {54, typeid(CTAInd54), 21, {63725, 63726, 0}},
        {202, typeid(CTAInd202), 1, {44170, 44170}},
        {213, typeid(CTAInd213), 1, {44181}},
        {219, typeid(CTAInd219), 13, {44264, 44265, 44266, 0}},
        {220, typeid(CTAInd220), 13, {44267, 44268, 44269, 0}},
        {221, typeid(CTAInd221), 13, {44270, 44271, 44272, 0}},
        {222, typeid(CTAInd222), 13, {44273, 44274, 44275, 0}},
        {223, typeid(CTAInd223), 13, {44276, 44277, 44278, 0}},
        {224, typeid(CTAInd224), 13, {44279, 44280, 44281, 0}},
        {233, typeid(CTAInd233), 13, {44254, 44256, 43395}},
        {236, typeid(CTAInd233), 13, {44251, 44253, 43398}},
        {231, typeid(CTAInd225), 1, {44255, 44255}},
        {38, typeid(CTAInd38), 1, {}},
        {46, typeid(CTAInd46), 1, {}},
    };
    CTAObj engine;
    for (const Case& c : cases) {
        auto ind = engine.CreateIndicator(c.id, 1, 1, 0, 0, 0, CString(), {1, 1, 1, 1});
        // ASSERT leaves the whole test at the first null, because the lines after it dereference
        // the indicator. The EXPECT checks let the loop go on, so one run can report several ids.
        ASSERT_NE(ind, nullptr) << c.id;
        // Dereferencing a polymorphic object makes typeid give its dynamic class, so this tells
        // the derived classes apart although the engine hands out base pointers.
        EXPECT_EQ(typeid(*ind), c.type) << c.id;
        EXPECT_EQ(ind->GetDrawKind(), c.kind) << c.id;
        for (size_t line = 0; line < c.names.size(); ++line) {
            EXPECT_EQ(ind->GetLineName(static_cast<int>(line)), c.names[line] ? Res(c.names[line]) : CString())
                << c.id << " line " << line;
            if (c.names[line]) {
                // Without this check a name missing from the resources would pass the comparison
                // above as empty against empty.
                EXPECT_FALSE(Res(c.names[line]).IsEmpty()) << c.names[line];
            }
        }
    }
    // Every id of the family and of the option values has its class.
    for (int id = 1; id <= 54; ++id) {
        auto ind = engine.CreateIndicator(id, 1, 1, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        // GCC and Clang encode the name of a class in the global namespace as its length followed
        // by the name, so id 1 gives "7CTAInd1" and id 47 gives "8CTAInd47". A class moved into a
        // namespace, or a compiler with another encoding, would fail here.
        const std::string name = "CTAInd" + std::to_string(id);
        EXPECT_EQ(typeid(*ind).name(), std::to_string(name.size()) + name) << id;
    }
    // A period stored in the settings does not apply to the option values
    // and the positions.
    for (int id : {201, 213, 215, 236}) {
        // The settings ask for 20 here, so reading back 1 shows that the indicator replaced the
        // value. Passing 1 would prove nothing.
        auto ind = engine.CreateIndicator(id, 1, 20, 0, 0, 0, CString(), {1, 1, 1, 1});
        EXPECT_EQ(ind->GetParam(0), 1) << id;
    }
    // The averages of the difference are named by their lengths.
    auto averages = engine.CreateIndicator(48, 1, 5, 10, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(typeid(*averages), typeid(CTAInd48));
    EXPECT_EQ(averages->GetDrawKind(), 13);
    EXPECT_EQ(averages->GetLineName(0), Res(41173) + "5");
    EXPECT_EQ(averages->GetLineName(1), Res(41173) + "10");
    EXPECT_EQ(averages->GetLineName(2), Res(43382));
    EXPECT_TRUE(averages->GetLineName(3).IsEmpty());
    // The short name of a code series, whatever the code.
    auto code = engine.CreateIndicator(39, 1, 1, 0, 0, 0, CString("ANY"), {1, 1, 1, 1});
    // The checked cast comes first, so that the static_cast on the next line is valid; a different
    // class ends the test here.
    ASSERT_NE(dynamic_cast<CTAIndCodeSeries*>(code.get()), nullptr);
    EXPECT_EQ(static_cast<CTAIndCodeSeries*>(code.get())->GetShortLineName(0), Res(62901));
    EXPECT_FALSE(Res(62901).IsEmpty());
}

TEST(ServerIndicators, OptionValueTexts) {
    CTAObj engine;
    // A null text stands for the no-value text 41169, and a unit of 0 for an empty unit.
    struct Case {
        int id;
        double v;
        const char* text;
        unsigned unit;
    };
    // Ids 202 and 210 carry the unit 41063. For 202 the stored fraction is shown a hundredfold,
    // 0.0123 as "1.23", and for 210 a zero reads as no value. Ids 203 and 208 show 1.5 unscaled,
    // with four and two decimals, although FormatValue gets the same last argument.
    const std::vector<Case> cases = {
        {202, 0.0123, "1.23", 41063}, {210, 0.0, nullptr, 41063}, {203, 1.5, "1.5000", 0}, {208, 1.5, "1.50", 0}};
    for (const Case& c : cases) {
        auto ind = Computed(engine, c.id, Extras({{c.v}}));
        ASSERT_NE(ind, nullptr);
        EXPECT_EQ(ind->GetValue(0, 1), 0.0) << c.id;
        EXPECT_EQ(ind->FormatValue(ind->GetValue(0, 0), 0, 2), c.text ? CString(c.text) : Res(41169)) << c.id;
        EXPECT_EQ(ind->GetUnitText(0), c.unit ? Res(c.unit) : CString()) << c.id;
    }
}

TEST(ServerIndicators, MarginIntegerRanges) {
    // x0 10 -> 14 -> 12, x1 3 -> 9 -> 4: id 2's range is its change, id 3's
    // its one line.
    const std::vector<TAKData> bars = Extras({{10, 3, 7.5}, {14, 9, 2.2}, {12, 4, 5}});
    CTAObj engine;
    auto change = Computed(engine, 2, bars);
    ASSERT_NE(change, nullptr);
    int hi = 0, lo = 0;
    // x1 changes by +6 and then by -5, which sets both ends. The changes of x0, +4 and -2, lie
    // inside that span. The levels themselves, up to 14, take no part.
    change->GetValueRangeInt(0, 2, &hi, &lo);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(lo, -5);
    auto one = Computed(engine, 3, bars);
    ASSERT_NE(one, nullptr);
    // hi and lo still hold 6 and -5 from the call above. A low end of 2 therefore shows that the
    // results are overwritten and not merged with what the variables held. The line is x2: 7.5
    // rounds up to 8 and 2.2 down to 2.
    one->GetValueRangeInt(0, 2, &hi, &lo);
    EXPECT_EQ(hi, 8);   // the maximum rounded up
    EXPECT_EQ(lo, 2);   // the minimum down
}

TEST(ServerIndicators, InstitutionsLines) {
    std::vector<TAKData> bars = Extras({{5, 6, 7}, {1, 2, 3}, {-4, 9, 0}});
    // Only the date is cleared. The bar keeps its extra values 1, 2 and 3, so a missing result
    // below comes from the date and not from absent data.
    bars[1].date = 0;
    CTAObj engine;
    // 47: dated bars only; the undated one keeps its aligned point.
    auto a = Computed(engine, 47, bars);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetValue(0, 0), 5);
    EXPECT_EQ(a->GetValue(0, 2), 7);
    for (int line = 0; line < 3; ++line) EXPECT_EQ(a->GetValue(1, line), M) << line;
    EXPECT_EQ(a->GetValue(2, 0), -4);
    // 49: x1 in line 0, x0 in line 1.
    auto b = Computed(engine, 49, bars);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetValue(0, 0), 6);
    EXPECT_EQ(b->GetValue(0, 1), 5);
    EXPECT_EQ(b->GetValue(0, 2), 0.0);
    EXPECT_EQ(b->GetValue(1, 0), M);
    // 52: the three values.
    auto c = Computed(engine, 52, bars);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetValue(2, 1), 9);
    // A third value of 0 is kept as a real zero. The code series and the compared symbol, tested
    // below, treat 0.0 as no value instead.
    EXPECT_EQ(c->GetValue(2, 2), 0.0);
    std::vector<TAKData> none;
    auto d = engine.CreateIndicator(53, 1, 1, 0, 0, 0, CString(), {1, 1, 1, 1});
    // With no bars Calculate reports failure, which Computed would turn into a null. The indicator
    // is therefore created directly here, to see the return value itself.
    EXPECT_FALSE(d->Calculate(nullptr, &none, 0, 0, 0));
}

TEST(ServerIndicators, InspectionEntriesNameTheIndicator) {
    // Id and the name of its one entry (the copying, derived, formula and
    // position classes alike).
    const std::vector<std::pair<int, unsigned>> cases = {
        {1, 44129},  {3, 44131},  {10, 44138}, {14, 44142}, {15, 44143}, {21, 44149}, {22, 44150},
        {31, 44159}, {33, 44161}, {37, 44165}, {40, 44168}, {41, 44218}, {44, 44222}, {45, 44223},
        {46, 44225}, {47, 44236}, {48, 44237}, {53, 44242}, {54, 63724}, {203, 44171}, {215, 44233},
        {217, 44235}, {219, 44244}, {224, 44249}, {226, 44252}, {229, 44254}, {231, 44255}, {233, 44258},
        {236, 44261},
    };
    CTAObj engine;
    for (const auto& [id, name] : cases) {
        auto ind = engine.CreateIndicator(id, 1, 1, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        // An entry takes four texts: name, an empty text, the colour number, and a fourth that is
        // left alone. The x marks show which texts were really written, and the fifth element
        // stands just past the entry.
        CString e[5] = {"x", "x", "x", "kept", "next"};
        CString* cursor = e;
        EXPECT_EQ(ind->GetInspectEntries(&cursor), 1) << id;
        // The cursor moves by the full four texts although the last one is not written, so a
        // caller can append the next entry directly behind.
        EXPECT_EQ(cursor, e + 4) << id;
        EXPECT_FALSE(Res(name).IsEmpty()) << name;
        EXPECT_EQ(e[0], Res(name)) << id;
        EXPECT_TRUE(e[1].IsEmpty()) << id;
        // The colour travels as a decimal number in text form. The cast to unsigned makes both
        // sides print the same digits.
        EXPECT_EQ(std::string(e[2].GetString()), std::to_string(static_cast<unsigned>(ind->GetColor(21)))) << id;
        EXPECT_EQ(e[3], CString("kept")) << id;
        // A null cursor target is accepted: the call writes nothing and returns 0 entries.
        CString* none = nullptr;
        EXPECT_EQ(ind->GetInspectEntries(&none), 0) << id;
    }
}

TEST(ServerIndicators, PointsTakeTheBarsDateWithoutATime) {
    std::vector<TAKData> bars = Extras({{5, 6, 7}, {1, 2, 3}, {-4, 9, 0}});
    // Every input bar gets a time other than zero, so a point time of 0 has to come from the
    // calculation and cannot simply be inherited from the bar.
    for (TAKData& b : bars) b.time = 93000;
    bars[1].date = 0;
    CTAObj engine;
    // The reading form and the pairs: every point dated as its bar, time 0.
    for (int id : {3, 10, 215, 229}) {
        auto ind = Computed(engine, id, bars);
        ASSERT_NE(ind, nullptr) << id;
        for (int i = 0; i < 3; ++i) {
            // Bar 1 has date 0 and its point is expected to show date 0 as well: these ids do not
            // skip undated bars the way id 47 does.
            EXPECT_EQ(ind->GetPointDate(i), bars[static_cast<size_t>(i)].date) << id << " " << i;
            EXPECT_EQ(ind->GetPoint(i)->GetTime(), 0) << id << " " << i;
        }
    }
    // 47 leaves the undated bar's point as the alignment made it.
    auto dated = Computed(engine, 47, bars);
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(dated->GetPoint(0)->GetTime(), 0);
    // The alignment copied 93000 into the point. Since 47 skips the bar, nothing resets it, which
    // makes the time a trace of whether the calculation touched the point.
    EXPECT_EQ(dated->GetPoint(1)->GetTime(), 93000);
}

TEST(ServerIndicators, PairRangesLeaveOutTheDifference) {
    // Line 0 from 100 to 120, line 1 from 90 to 95, differences 5 to 30.
    const std::vector<TAKData> bars = Extras({{100, 95}, {120, 90}, {110, 92}});
    CTAObj engine;
    auto ind = Computed(engine, 215, bars);
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->GetValue(1, 2), 30);
    // The start values lie outside any result, low for hi and high for lo, so the outcome is the
    // same whether the call widens the range or overwrites it.
    int hi = -10000000, lo = 10000000;
    ind->GetValueRangeInt(0, 2, &hi, &lo);
    EXPECT_EQ(hi, 120);
    EXPECT_EQ(lo, 90);
    double dhi, dlo;
    ind->GetLineRange(0, 2, 2, &dhi, &dlo);
    EXPECT_EQ(dhi, kTAMissing);
    EXPECT_EQ(dlo, kTARangeMin);
    ind->GetLineRange(0, 2, 0, &dhi, &dlo);
    EXPECT_EQ(dhi, 120);
}

TEST(ServerIndicators, PairDifferenceColumns) {
    // Differences +20, 0 and -20 as columns from zero: 265 above it, 266 at
    // and below it; a wide column's inside is 0.6 of its colour.
    CColorSet colors;
    ASSERT_TRUE(colors.SelectPreset(0));
    CTAObj engine;
    engine.SetColorSet(&colors);
    // The price series must be in the engine before the indicator draws, and it needs one record
    // per bar drawn.
    GivePriceSeries(engine, 3);
    auto ind = Computed(engine, 215, Extras({{30, 10}, {10, 10}, {5, 25}}));
    ASSERT_NE(ind, nullptr);
    CMemDC mem;
    CDC* dc = mem.GetDC(300, 100);
    ASSERT_NE(dc, nullptr);
    // An otherwise unused colour fills the canvas, so any pixel that still has it was not painted
    // by the indicator.
    dc->FillSolidRect(0, 0, 300, 100, RGB(1, 2, 3));
    TAChartFrame f;
    f.plot = RECT{0, 0, 300, 100};
    f.slots = 3;
    f.max = 40;
    f.min = -40;
    // The indicator and the frame get the same limits. The frame turns values into rows for the
    // probes below, so different limits would make them look at the wrong rows.
    ind->SetScale(40, -40);
    ind->Draw(dc, f, 0, 2, 20, 1);
    // Draw is given a bar width of 20, so the left edge lies 10 pixels from the centre. The edge
    // has the full colour, while the inside is blended.
    auto edge = [&](int bar, double v) { return dc->GetPixel(f.BarX(bar) - 10, f.ValueY(v)); };
    const COLORREF up = colors.GetColor(265), down = colors.GetColor(266), bg = colors.GetColor(0);
    EXPECT_EQ(edge(0, 10), up);
    // A zero difference: one row at the zero row (the bars' rows run from
    // the plot's top to its last row).
    bool zeroRow = false;
    // A column of no height may land one row off through rounding, so the rows on both sides of
    // the zero row count too.
    for (int dy = -1; dy <= 1; ++dy) zeroRow = zeroRow || dc->GetPixel(f.BarX(1) - 10, f.ValueY(0) + dy) == down;
    EXPECT_TRUE(zeroRow);
    EXPECT_EQ(edge(2, -10), down);
    // The result is cut to a whole number and not rounded, and the drawing has to do the same for
    // an exact match. A background part of 255 with a column part of 100 gives 102 + 60 = 162.
    auto mix = [](int b, int k) { return static_cast<int>(0.4 * b + 0.6 * k); };
    // The blend uses colour 0 of the colour set and not the pixels already on the canvas, which
    // are RGB(1, 2, 3). The probe sits halfway between edge and centre.
    EXPECT_EQ(dc->GetPixel(f.BarX(0) - 5, f.ValueY(10)),
              RGB(mix(GetRValue(bg), GetRValue(up)), mix(GetGValue(bg), GetGValue(up)), mix(GetBValue(bg), GetBValue(up))));
    EXPECT_EQ(edge(0, -10), RGB(1, 2, 3)) << "nothing below zero for a positive difference";
}

TEST(ServerIndicators, PositionLegends) {
    const std::vector<TAKData> bars = Extras({{11.6, 5}, {12.4, 3}, {120, 80}});
    CTAObj engine;
    struct Case {
        int id;
        int bar;
        const char* value0;
        bool unit;
        const char* trend0;
    };
    // The trend compares the rounded values: 11.6 and 12.4 both read 12, so bar 1 gets "N"
    // although the raw value rose. Bar 2 goes from 12 to 120 and gets "U". Bar 0 has no
    // predecessor and gets an empty trend.
    const std::vector<Case> cases = {
        {219, 1, "12", true, "N"},    // both show 12: unchanged
        {219, 2, "120", true, "U"},
        {219, 0, "12", true, ""},     // no bar before
        {215, 2, "120", false, "U"},  // no unit for 215-217
        {225, 2, "120", true, "U"},
    };
    for (const Case& c : cases) {
        auto ind = Computed(engine, c.id, bars);
        ASSERT_NE(ind, nullptr);
        std::vector<CString> e(16);
        CString* cursor = e.data();
        const int n = ind->GetLegendEntries(c.bar, 0, &cursor, FALSE);
        EXPECT_EQ(n, ind->GetTitleLineCount()) << c.id;
        EXPECT_EQ(e[1], CString(c.value0) + (c.unit ? Res(41061) : CString())) << c.id << " bar " << c.bar;
        EXPECT_EQ(e[3], CString(c.trend0)) << c.id << " bar " << c.bar;
    }
    auto ind = Computed(engine, 219, bars);
    CString* null = nullptr;
    EXPECT_EQ(ind->GetLegendEntries(1, 0, &null, TRUE), 0);
    // Outside the points: the no-value text, no unit.
    std::vector<CString> e(16);
    CString* cursor = e.data();
    // Bar 9 lies past the three calculated points. The legend still writes its entry, but with the
    // no-value text where the number would stand.
    ind->GetLegendEntries(9, 0, &cursor, TRUE);
    EXPECT_EQ(e[1], Res(41169));
}

TEST(ServerIndicators, TradingPowerRangeAndOffsetsLegend) {
    const std::vector<TAKData> bars = Extras({{100, 40, 10}, {60, 70, 20}});
    CTAObj engine;
    auto power = Computed(engine, 45, bars);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetValue(0, 2), 60);
    double hi, lo;
    power->GetLineRange(0, 1, 1, &hi, &lo);
    EXPECT_EQ(hi, 70);
    EXPECT_EQ(lo, -70);   // the selling line reaches its negated largest value
    power->GetLineRange(0, 1, 0, &hi, &lo);
    EXPECT_EQ(lo, 60);
    auto offsets = Computed(engine, 54, bars);
    ASSERT_NE(offsets, nullptr);
    EXPECT_EQ(offsets->GetValue(1, 0), 40);
    EXPECT_EQ(offsets->GetValue(1, 1), 50);
    std::vector<CString> e(12);
    CString* cursor = e.data();
    ASSERT_EQ(offsets->GetLegendEntries(1, 0, &cursor, FALSE), 2);
    EXPECT_EQ(e[0], Res(63725));
    EXPECT_EQ(e[3], CString("D"));   // 90 before, 40 now
    EXPECT_EQ(e[7], CString("U"));   // 30 before, 50 now
}

TEST(ServerIndicators, ComparedSymbolCandleLegend) {
    // The four values are close, open, high and low in that order, while the candle legend lists
    // open first and close last. The checks at the end of this test pin down that reordering.
    const std::vector<TAKData> bars = Extras({{10, 9, 11, 8}, {12, 0, 13, 11}});
    CTAObj engine;
    auto line = Computed(engine, 37, bars, 1, CString("2330.TW,3"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetTitleLineCount(), 1);
    // A first parameter of 2 selects candles where 1 gives a single line. That changes the number
    // of title lines from one to four.
    auto candles = Computed(engine, 37, bars, 2, CString("2330.TW,3,9"));
    ASSERT_NE(candles, nullptr);
    EXPECT_EQ(candles->GetDrawKind(), 20);
    EXPECT_EQ(candles->GetTitleLineCount(), 4);
    EXPECT_EQ(candles->GetValue(1, 1), M);   // an open of 0.0 is no value
    std::vector<CString> e(20);
    CString* cursor = e.data();
    // The legend returns five entries, one more than the title line count: a heading with the
    // symbol's name, then four prices. At four texts each this fills the 20 elements exactly.
    ASSERT_EQ(candles->GetLegendEntries(0, 0, &cursor, FALSE), 5);
    EXPECT_EQ(e[0], Res(39016));
    EXPECT_EQ(e[1], candles->GetLineName(0));
    EXPECT_EQ(candles->GetLineName(3), candles->GetLineName(0));
    for (int k = 0; k < 4; ++k) {
        // The heading takes texts 0 to 3, so price k starts at 4 + 4k: the open's value is at
        // index 5 and the close's at 17.
        EXPECT_EQ(e[4 + 4 * k], Res(41051 + k)) << k;
        EXPECT_EQ(e[6 + 4 * k], e[2]) << "all in the colour of line 0";
        EXPECT_TRUE(e[7 + 4 * k].IsEmpty());
    }
    // The text is parsed back to a number, so the check holds whatever number of decimals the
    // legend uses.
    EXPECT_EQ(std::atof(e[5].GetString()), 9);    // open: line 1
    EXPECT_EQ(std::atof(e[17].GetString()), 10);  // close: line 0
}

// Bars with the given dates (0: an empty slot) and extra values.
std::vector<TAKData> DatedExtras(const std::vector<int>& dates, const std::vector<std::vector<double>>& values) {
    std::vector<TAKData> bars = Extras(values);
    // dates needs an entry for every bar, since it is indexed by the bar count without a check. It
    // overwrites the dates that Extras gave.
    for (size_t i = 0; i < bars.size(); ++i) bars[i].date = dates[i];
    return bars;
}

// A price series over the bars' dates whose window shows bars lead..lead+shown-1.
void AddPriceSeries(CTAObj& engine, const std::vector<TAKData>& bars, int lead, int shown) {
    // The helper returns void because ASSERT_TRUE needs that. A failed assertion leaves only this
    // helper, and the calling test runs on.
    std::vector<QVHistData> recs(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        recs[i].tradeDate = recs[i].date = bars[i].date;
        recs[i].close = recs[i].open = recs[i].high = recs[i].low = 100;
    }
    const int n = static_cast<int>(recs.size());
    // The last argument is the number of bars after the window: with 7 bars, a lead of 3 and 2
    // shown, it is 2.
    ASSERT_TRUE(engine.AddSeries(nullptr, 0, "", recs.data(), n, 0, shown, shown, lead, 0, n - lead - shown));
}

// Works like Computed, but takes the symbol type and passes 0 as the period. The ids that total
// from the start of the year read the window of the engine's price series, so AddPriceSeries has
// to run first; otherwise the result is null.
std::shared_ptr<CTAIndicator> YearToDate(CTAObj& engine, int id, int symbolType, const std::vector<TAKData>& bars) {
    auto ind = engine.CreateIndicator(id, symbolType, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    if (!ind) return ind;
    const int n = static_cast<int>(bars.size());
    ind->SetBarCount(n);
    ind->ClearValues();
    if (!ind->AlignValues(&bars, 0, n) || !ind->Calculate(nullptr, &bars, n, n - 1, 0)) return nullptr;
    return ind;
}

TEST(ServerIndicators, YearToDateTotalsFromTheYearOfTheWindow) {
    // The window shows bars 3 and 4 (March 2015); the year starts at bar 2,
    // the first bar of 2015; bar 5 lies after the window, bar 6 is empty.
    const std::vector<TAKData> bars =
        DatedExtras({20141230, 20141231, 20150105, 20150302, 20150303, 20150304, 0},
                    {{5, 1, 0, 50}, {6, 2, 0, 60}, {3, 1, 0, 30}, {4, 3, 0, 40}, {2, 5, 0, 20}, {7, 1, 0, 70}, {}});
    CTAObj engine;
    AddPriceSeries(engine, bars, 3, 2);
    struct Case {
        int id, symbolType;
        std::vector<double> l0, l1;
        int period;
    };
    const std::vector<Case> cases = {
        // Symbol type 2 sums x0 from the year start to the window end...
        {6, 2, {M, M, 3, 7, 9, M, M}, {M, M, 3, 4, 2, M, M}, 365},
        {8, 2, {M, M, 3, 7, 9, M, M}, {M, M, 3, 4, 2, M, M}, 365},
        // ...id 5 to the last dated bar.
        {5, 2, {M, M, 3, 7, 9, 16, M}, {M, M, 3, 4, 2, 7, M}, 365},
        // Other symbols: x1 beside x0 on every dated bar, whatever the window.
        {7, 1, {1, 2, 1, 3, 5, 1, M}, {5, 6, 3, 4, 2, 7, M}, 365},
        {5, 1, {1, 2, 1, 3, 5, 1, M}, {5, 6, 3, 4, 2, 7, M}, 1},
        // x3 and x0 from the year start to the window end.
        {12, 1, {M, M, 30, 40, 20, M, M}, {M, M, 3, 4, 2, M, M}, 365},
        // The year's total of x0 - x1 to the window end.
        {23, 2, {M, M, 2, 3, 0, M, M}, {M, M, M, M, M, M, M}, 500},
    };
    for (const Case& c : cases) {
        auto ind = YearToDate(engine, c.id, c.symbolType, bars);
        ASSERT_NE(ind, nullptr) << c.id;
        // The period was created as 0 and is set by the indicator: id 5 reports 365 for symbol
        // type 2 but 1 for type 1.
        EXPECT_EQ(ind->GetPeriod(), c.period) << c.id << " type " << c.symbolType;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(ind->GetValue(i, 0), c.l0[static_cast<size_t>(i)]) << c.id << " type " << c.symbolType << " bar " << i;
            EXPECT_EQ(ind->GetValue(i, 1), c.l1[static_cast<size_t>(i)]) << c.id << " type " << c.symbolType << " bar " << i;
            EXPECT_EQ(ind->GetValue(i, 2), c.id == 23 ? M : 0.0) << c.id << " bar " << i;
            EXPECT_EQ(ind->GetPointDate(i), bars[static_cast<size_t>(i)].date);
        }
    }
    // A window that begins at the first bar, in mid-year: the year starts
    // there; an empty slot inside the window is skipped by the total.
    const std::vector<TAKData> mid =
        DatedExtras({20150615, 20150616, 0, 20150618}, {{2, 0}, {3, 0}, {9, 9}, {4, 1}});
    CTAObj second;
    AddPriceSeries(second, mid, 0, 4);
    auto total = YearToDate(second, 6, 2, mid);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->GetValue(0, 0), 2);
    EXPECT_EQ(total->GetValue(1, 0), 5);
    EXPECT_EQ(total->GetValue(2, 0), M);
    // 2 + 3 + 4 = 9. Had the empty slot's own value of 9 been added, the total would be 18.
    EXPECT_EQ(total->GetValue(3, 0), 9);
    // Without a price series nothing is computed.
    CTAObj bare;
    for (int id : {5, 6, 12, 23}) {
        auto ind = bare.CreateIndicator(id, 2, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ind->SetBarCount(4);
        // Alignment succeeds without a price series, so the refusal that follows comes from the
        // calculation itself.
        ASSERT_TRUE(ind->AlignValues(&mid, 0, 4));
        EXPECT_FALSE(ind->Calculate(nullptr, &mid, 4, 3, 0)) << id;
    }
}

TEST(ServerIndicators, YearToDateNamesFullAndShort) {
    CTAObj engine;
    struct Case {
        int id, symbolType;
        unsigned name, total;
    };
    for (const Case& c : std::vector<Case>{{5, 2, 44133, 41155}, {6, 2, 44134, 41155}, {7, 1, 44135, 41153},
                                           {8, 3, 44136, 41153}, {12, 2, 44140, 41155}}) {
        auto ind = engine.CreateIndicator(c.id, c.symbolType, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr);
        EXPECT_EQ(ind->GetLineName(0), Res(c.name) + Res(c.total)) << c.id;
        EXPECT_EQ(ind->GetLineName(1), Res(41154)) << c.id;
        EXPECT_TRUE(ind->GetLineName(2).IsEmpty()) << c.id;
        EXPECT_EQ(ind->GetShortLineName(0), Res(c.total)) << c.id;
        EXPECT_EQ(ind->GetShortLineName(1), Res(41154)) << c.id;
        EXPECT_TRUE(ind->GetShortLineName(2).IsEmpty()) << c.id;
    }
    auto flow = engine.CreateIndicator(23, 2, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(flow->GetLineName(0), Res(44151));
    // Id 23 gives the same name for a line number far beyond its lines, so the number plays no
    // part in it.
    EXPECT_EQ(flow->GetLineName(5), Res(44151));
    EXPECT_EQ(flow->GetShortLineName(0), Res(44151)) << "no short form of its own";
    // The short legend names the lines by their short names.
    const std::vector<TAKData> bars = DatedExtras({20150302, 20150303}, {{4, 3}, {2, 5}});
    AddPriceSeries(engine, bars, 0, 2);
    auto ind = YearToDate(engine, 6, 2, bars);
    ASSERT_NE(ind, nullptr);
    std::vector<CString> e(4 * ind->GetTitleLineCount());
    CString* cursor = e.data();
    ASSERT_GE(ind->GetShortLegendEntries(1, 0, &cursor, FALSE), 2);
    EXPECT_EQ(e[0], Res(41155));
    // The running total at bar 1, 4 + 2 = 6, and not that bar's own value of 2.
    EXPECT_EQ(e[1], "6");
    EXPECT_EQ(e[4], Res(41154));
    // Each legend call moves the cursor past what it wrote, so it is set back before the buffer is
    // used again.
    cursor = e.data();
    ind->GetLegendEntries(1, 0, &cursor, FALSE);
    EXPECT_EQ(e[0], Res(44134) + Res(41155)) << "the full names again";
}

TEST(ServerIndicators, CodeSeriesAndComparedSymbol) {
    CTAObj engine;
    const std::vector<TAKData> bars = Extras({{1.5, 7, 7, 7}, {0.0, 7, 7, 7}, {}});
    for (int id : {38, 39, 40, 46}) {
        auto ind = Computed(engine, id, bars, 0, CString("X1"));
        ASSERT_NE(ind, nullptr) << id;
        EXPECT_EQ(ind->GetValue(0, 0), 1.5) << id;
        EXPECT_EQ(ind->GetValue(1, 0), M) << id << ": 0.0 is no value";
        EXPECT_EQ(ind->GetValue(2, 0), M) << id << ": no extra value";
        EXPECT_EQ(ind->GetValue(0, 1), 0.0);
        EXPECT_EQ(ind->GetValue(0, 2), 0.0);
        EXPECT_EQ(ind->GetShortLineName(3), Res(62901));
        // The inspection entry: the id's name in colour 21.
        std::vector<CString> e(8, CString("keep"));
        CString* cursor = e.data();
        ASSERT_EQ(ind->GetInspectEntries(&cursor), 1) << id;
        EXPECT_EQ(cursor, e.data() + 4);
        const unsigned name = id == 38 ? 44166 : id == 39 ? 44167 : id == 40 ? 44168 : 44225;
        EXPECT_EQ(e[0], Res(name));
        EXPECT_FALSE(Res(name).IsEmpty());
        EXPECT_TRUE(e[1].IsEmpty());
        EXPECT_EQ(e[2], std::to_string(engine.GetColor(21)).c_str());
        EXPECT_EQ(e[3], "keep") << "the fourth text is not touched";
        CString* none = nullptr;
        EXPECT_EQ(ind->GetInspectEntries(&none), 0);
    }
    // Id 37: the compared symbol is the text up to its first comma; a value
    // of 0.0 is no value, line by line.
    const std::vector<TAKData> prices = Extras({{10, 9, 0.0, 8}});
    auto compared = Computed(engine, 37, prices, 1, CString("2330.TW,3,9"));
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(compared->GetValue(0, 0), 10);
    EXPECT_EQ(compared->GetValue(0, 1), 9);
    // Only the third value is missing here. The other lines of the same bar keep theirs, so a zero
    // does not discard the whole bar.
    EXPECT_EQ(compared->GetValue(0, 2), M);
    EXPECT_EQ(compared->GetValue(0, 3), 8);
    EXPECT_EQ(compared->GetLineName(0), GetSymbolCaption("2330.TW", CString(), TRUE, FALSE));
    EXPECT_EQ(compared->GetLineName(2), compared->GetLineName(0));
    auto noComma = Computed(engine, 37, prices, 1, CString("2330.TW"));
    ASSERT_NE(noComma, nullptr);
    // Without a comma no symbol is recognised, and the name becomes the caption of an empty
    // symbol. The calculation does not fail over it.
    EXPECT_EQ(noComma->GetLineName(0), GetSymbolCaption(CString(), CString(), TRUE, FALSE));
    EXPECT_EQ(noComma->GetValue(0, 0), 10) << "the values still come from the bars";
}

TEST(ServerIndicators, StackedAndTwoColourBars) {
    CColorSet colors;
    ASSERT_TRUE(colors.SelectPreset(0));
    CTAObj engine;
    engine.SetColorSet(&colors);
    GivePriceSeries(engine, 2);
    CMemDC mem;
    CDC* dc = mem.GetDC(200, 100);
    ASSERT_NE(dc, nullptr);
    TAChartFrame f;
    f.plot = RECT{0, 0, 200, 100};
    f.first = 0;
    // Four slots but only two bars, so the bars stay clear of each other and each probe hits one
    // bar only.
    f.slots = 4;
    // The centre of a bar and its left edge (wide bars have a blended inside).
    auto at = [&](int bar, double v) { return dc->GetPixel(f.BarX(bar), f.ValueY(v)); };
    auto edge = [&](int bar, double v) { return dc->GetPixel(f.BarX(bar) - 10, f.ValueY(v)); };
    // Kind 19: 10 + 20 + 30 stacked from zero on a scale of 0 to 60.
    auto stacked = Computed(engine, 52, Extras({{10, 20, 30}, {5, 5, 5}}));
    ASSERT_NE(stacked, nullptr);
    dc->FillSolidRect(0, 0, 200, 100, RGB(1, 2, 3));
    stacked->SetScale(60, 0);
    f.max = 60;
    f.min = 0;
    stacked->Draw(dc, f, 0, 1, 20, 1);
    EXPECT_EQ(edge(0, 2), colors.GetColor(223));
    EXPECT_EQ(edge(0, 25), colors.GetColor(224));
    EXPECT_EQ(edge(0, 55), colors.GetColor(225));
    // When the layer's colour equals the background, blending the two gives the same colour again
    // and the check could not hold, so it is skipped.
    if (colors.GetColor(223) != colors.GetColor(0)) {
        EXPECT_NE(at(0, 2), colors.GetColor(223)) << "blended inside";
    }
    EXPECT_EQ(at(1, 30), RGB(1, 2, 3)) << "the second bar stops at 15";
    // Kind 21: line 0 up in 265, line 1 down in 266, on the scale 50..-50.
    auto offsets = Computed(engine, 54, Extras({{30, 10, 0}}));
    ASSERT_NE(offsets, nullptr);
    dc->FillSolidRect(0, 0, 200, 100, RGB(1, 2, 3));
    offsets->SetScale(50, -50);
    f.max = 50;
    f.min = -50;
    offsets->Draw(dc, f, 0, 0, 20, 1);
    EXPECT_EQ(edge(0, 20), colors.GetColor(265));
    EXPECT_EQ(edge(0, -5), colors.GetColor(266));
    EXPECT_EQ(at(0, 40), RGB(1, 2, 3));
    EXPECT_EQ(at(0, -20), RGB(1, 2, 3));
}

} // namespace

TEST(ServerIndicators, SingleSeriesWithTheirSignOrOnValidBars) {
    CTAObj engine;
    for (int id : {214, 218}) {
        auto ind = engine.CreateIndicator(id, 1, 1, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        // The encoded length is fixed at 9 because "CTAInd" and a three-digit id always make nine
        // letters.
        EXPECT_EQ(typeid(*ind).name(), std::to_string(9) + "CTAInd" + std::to_string(id)) << id;
        EXPECT_EQ(ind->GetDrawKind(), 1) << id;
        EXPECT_EQ(ind->GetLineName(3), Res(id == 214 ? 44232 : 44243)) << id;
        // The stored period stays as the settings gave it.
        EXPECT_EQ(ind->GetParam(0), 1) << id;
    }
    // 5.5 shows -5.5 in two decimals; a dated bar without values shows
    // nothing; a bar of date 0 nothing in any line.
    std::vector<TAKData> bars = Extras({{5.5}, {}, {7}});
    // This bar has a value of 7, so only its date can make it missing. Bar 1 is the opposite case,
    // dated but without values.
    bars[2].date = 0;
    auto negated = Computed(engine, 214, bars);
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(negated->GetValue(0, 0), -5.5);
    EXPECT_EQ(negated->FormatValue(negated->GetValue(0, 0), 0, 2), CString("-5.50"));
    EXPECT_EQ(negated->GetValue(1, 0), kTAMissing);
    EXPECT_EQ(negated->GetValue(2, 0), kTAMissing);
    EXPECT_EQ(negated->GetValue(2, 1), kTAMissing);
    auto valid = Computed(engine, 218, Extras({{123456.5}, {2}}));
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(valid->FormatValue(valid->GetValue(0, 0), 0, 2), CString("123456.50"));
    // An update recomputes in full: a changed last value is taken.
    std::vector<TAKData> more = Extras({{5.5}, {6}, {7}});
    auto live = Computed(engine, 214, more);
    ASSERT_NE(live, nullptr);
    more[2].extras = {9};
    // The first calculation left -7 in bar 2. The update receives the changed bars and must end
    // with -9, the negated new value.
    EXPECT_TRUE(live->CalculateEx(nullptr, &more, 3, 2, 1, 0));
    EXPECT_EQ(live->GetValue(2, 0), -9.0);
    EXPECT_EQ(live->IsLastValueChanged(), 1);
    // Asked a second time on purpose: reading the flag does not clear it.
    EXPECT_EQ(live->IsLastValueChanged(), 1);
}

TEST(ServerIndicators, InspectionEntryNamesTheIndicator) {
    CColorSet colours;
    CTAObj engine;
    // With a colour set attached, the entry's colour is compared with the set itself. The earlier
    // inspection test asks the indicator, with no set in the engine.
    engine.SetColorSet(&colours);
    const std::vector<std::pair<int, unsigned>> cases = {
        {1, 44129},   {9, 44137},  {10, 44138}, {11, 44139}, {14, 44142}, {15, 44143}, {22, 44150},
        {24, 44152},  {27, 44155}, {31, 44159}, {33, 44161}, {45, 44223}, {48, 44237}, {54, 63724},
        {201, 44169}, {202, 44170}, {213, 44181}, {214, 44232}, {218, 44243}};
    for (const auto& [id, name] : cases) {
        // Every id gets the parameters 5 and 10, which shows that the entry's name does not depend
        // on them: id 48 names its lines by these lengths but not its entry.
        auto ind = engine.CreateIndicator(id, 1, 5, 10, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(ind, nullptr) << id;
        CString* none = nullptr;
        EXPECT_EQ(ind->GetInspectEntries(&none), 0) << id;
        CString entry[5] = {"", "x", "", "kept", "next"};
        CString* cursor = entry;
        EXPECT_EQ(ind->GetInspectEntries(&cursor), 1) << id;
        EXPECT_EQ(cursor, entry + 4) << id;
        EXPECT_EQ(entry[0], Res(name)) << id;
        EXPECT_FALSE(Res(name).IsEmpty()) << name;
        EXPECT_TRUE(entry[1].IsEmpty()) << id;
        EXPECT_EQ(entry[2], CString(std::to_string(static_cast<unsigned>(colours.GetColor(21))).c_str())) << id;
        EXPECT_EQ(entry[3], CString("kept")) << id;
    }
}

TEST(ServerIndicators, DerivedValuePeriodsAndRanges) {
    CTAObj engine;
    // The longer of the two averages sets the bars the chart fetches.
    auto averages = engine.CreateIndicator(48, 1, 5, 10, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(averages->GetPeriod(), 10);
    auto pair = engine.CreateIndicator(14, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    EXPECT_EQ(pair->GetPeriod(), 0);
    // An option value's range is its one line (the zeros of line 1 take no
    // part).
    auto value = Computed(engine, 203, Extras({{2.5}, {4.5}, {3.0}}));
    ASSERT_NE(value, nullptr);
    int hi = -1000, lo = 1000;
    value->GetValueRangeInt(0, 2, &hi, &lo);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(lo, 2);
    // The points of the reading keep their bar's date and no time.
    std::vector<TAKData> minutes = Extras({{2.5}, {4.5}});
    for (TAKData& b : minutes) b.time = 93000;
    for (int id : {9, 203}) {
        auto read = Computed(engine, id, minutes);
        ASSERT_NE(read, nullptr) << id;
        EXPECT_EQ(read->GetPoint(1)->GetDate(), minutes[1].date) << id;
        EXPECT_EQ(read->GetPoint(1)->GetTime(), 0) << id;
    }
}
