// The indicator base: line counts, periods, point alignment, record
// readers, the year start of the window, and the value, unit, title and
// legend texts it chooses by indicator id and symbol type.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds CTAIndicator straight from a parameter record, mostly with no chart engine behind it, and
// compares its answers with literal values. BaseParam makes the record, and BaseProbe fixes the
// draw kind, names its lines L0, L1 and so on, and writes values and a scale top directly, so
// titles and legends can be checked with no calculation run. Expected labels and units come
// through Res from the string resources, so the fixture's SetUp has to install the loaders before
// a text is compared.
constexpr double kNoValueB = kTAMissing;

// An omitted params argument leaves the vector empty rather than filled with zeros; the period
// check for an indicator without parameters relies on that.
TAIndicatorParam BaseParam(int id, std::vector<int> params = {}, int symbolType = 1) {
    TAIndicatorParam p;
    p.id = id;
    p.symbolType = symbolType;
    p.params = std::move(params);
    return p;
}

// The base with a draw kind and a name per line.
class BaseProbe : public CTAIndicator {
public:
    // The kind is chosen per object because it decides the shape of the title: below, kind 1 gives
    // one item, kind 2 one for each of two lines, and kind 20 a symbol with four prices.
    BaseProbe(const TAIndicatorParam& p, int kind, CTAObj* owner = nullptr) : CTAIndicator(p, owner), m_kind(kind) {}
    int GetDrawKind() const override { return m_kind; }
    CString GetLineName(int line) const override { return CString("L") + CString(std::to_string(line).c_str()); }
    // Values are given line by line, lines[k][i] being line k at bar i. Realign comes first so
    // that the points exist and carry their dates before SetValue writes to them. No line may hold
    // more values than there are dates, as the inner loop runs over the line's own length.
    void Fill(const std::vector<int>& dates, const std::vector<std::vector<double>>& lines) {
        std::vector<TAKData> bars(dates.size());
        for (size_t i = 0; i < dates.size(); ++i) bars[i].date = dates[i];
        m_values.Realign(bars.data(), 0, bars.size());
        for (size_t k = 0; k < lines.size(); ++k)
            for (size_t i = 0; i < lines[k].size(); ++i) m_values.SetValue(i, static_cast<unsigned>(k), lines[k][i]);
        SetBarCount(static_cast<int>(dates.size()));
    }
    // Some ids choose their divisor and unit by the top of the scale, so this is called before a
    // text is formatted; the bottom stays 0.
    void SetTop(double max) { SetScale(max, 0); }

private:
    int m_kind;
};

// Dates are counted up as plain integers, so they stay real calendar days only within one month:
// 10 bars run from 20240101 to 20240110, with times 900 to 909.
std::vector<TAKData> TimedBars(int n, int firstDate = 20240101) {
    std::vector<TAKData> bars(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        bars[static_cast<size_t>(i)].date = firstDate + i;
        bars[static_cast<size_t>(i)].time = 900 + i;
    }
    return bars;
}

class IndicatorBase : public ::testing::Test {
protected:
    // The edition is picked after the loaders are in place, and fixes the language in which both
    // the expected and the actual texts are read.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
    static CString Res(UINT id) {
        CString t;
        t.LoadString(id);
        return t;
    }
};

TEST_F(IndicatorBase, LineCountsPeriodsAndColours) {
    // The counts need no engine: each object is a temporary with a null owner.
    EXPECT_EQ(CTAIndicator(BaseParam(3011, {20, 200, 200, 3}), nullptr).GetLineCount(), 7);
    EXPECT_EQ(CTAIndicator(BaseParam(3015), nullptr).GetLineCount(), 1);
    EXPECT_EQ(CTAIndicator(BaseParam(3017), nullptr).GetLineCount(), 1);
    for (int id : {3001, 3005, 3009, 1, 1001}) EXPECT_EQ(CTAIndicator(BaseParam(id), nullptr).GetLineCount(), 5) << id;

    // The period is the largest parameter, 26 out of 12, 26, 9 and 0. It never falls below 0: no
    // parameters and a lone -5 both give 0.
    EXPECT_EQ(CTAIndicator(BaseParam(1001, {12, 26, 9, 0}), nullptr).GetPeriod(), 26);
    EXPECT_EQ(CTAIndicator(BaseParam(1001, {}), nullptr).GetPeriod(), 0);
    EXPECT_EQ(CTAIndicator(BaseParam(1001, {-5}), nullptr).GetPeriod(), 0);

    // Declared before obj so that it is destroyed after it, since the engine is handed its
    // address. The colour is looked up through the owner, which is why this check needs an engine.
    CColorSet colors;
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colors.SelectPreset(0));
    CTAObj obj;
    obj.SetColorSet(&colors);
    EXPECT_EQ(CTAIndicator(BaseParam(1001), &obj).GetLineColor(2), colors.GetColor(225));

    // Only 24 is logarithmic; its neighbours 23 and 25 are tried to catch a test on a range of
    // ids.
    EXPECT_TRUE(CTAIndicator(BaseParam(24), nullptr).IsLogScale());
    for (int id : {1, 23, 25, 1001}) EXPECT_FALSE(CTAIndicator(BaseParam(id), nullptr).IsLogScale()) << id;

    // The fixed ranges of the percent oscillators.
    const CTAIndicator base(BaseParam(1001), nullptr);
    double hi = 0, lo = 0;
    base.GetFixedRange0To100(&hi, &lo);
    EXPECT_EQ(hi, 100.0);
    EXPECT_EQ(lo, 0.0);
    base.GetFixedRangeSym100(&hi, &lo);
    EXPECT_EQ(lo, -100.0);
    base.GetFixedRangeNeg100To0(&hi, &lo);
    EXPECT_EQ(hi, 0.0);
    EXPECT_EQ(lo, -100.0);
}

TEST_F(IndicatorBase, AlignValues) {
    CTAIndicator ind(BaseParam(1), nullptr);
    std::vector<TAKData> bars = TimedBars(10);
    // The range is from 0 up to but not including 10, so ten bars give ten points, each with its
    // bar's date and time.
    ASSERT_TRUE(ind.AlignValues(&bars, 0, 10));
    ASSERT_EQ(ind.GetPointCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ind.GetPoint(i)->GetDate(), bars[static_cast<size_t>(i)].date);
        EXPECT_EQ(ind.GetPoint(i)->GetTime(), bars[static_cast<size_t>(i)].time);
        // A new point reads as missing, not as 0, so a slot that no calculation has reached cannot
        // pass for a real zero.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ind.GetValue(i, k), kNoValueB);
    }
    // A stored point dated otherwise than its bar stops the tail update.
    std::vector<TAKData> moved = bars;
    // The stored point 9 is dated 20240110, so the update from 8 on must be refused.
    moved[9].date = 20250101;
    EXPECT_FALSE(ind.AlignValues(&moved, 8, 10));
    EXPECT_EQ(ind.GetPointDate(9), bars[9].date) << "nothing changed";
    EXPECT_FALSE(ind.AlignValues(&bars, 0, 11)) << "more points than bars";
    EXPECT_FALSE(ind.AlignValues(&bars, 5, 4));
    std::vector<TAKData> none;
    EXPECT_FALSE(ind.AlignValues(&none, 0, 0));
}

TEST_F(IndicatorBase, RecordReaders) {
    // Kind 3 records: a date slot of 8 bytes and two values.
    struct Rec3 {
        // The padding puts the doubles at offset 8 and makes a record 24 bytes long: record 1
        // begins at byte 24 and its first value at byte 32.
        int date, pad;
        double v[2];
    } recs[2] = {{20240102, 0, {1.5, -2.5}}, {20240103, 0, {3.0, 4.0}}};
    EXPECT_EQ(CTAIndicator::GetTARecordDate(recs, 1, 2, 3), 20240103);
    // An index equal to the record count is out of range and gives 0, the date of an empty slot.
    EXPECT_EQ(CTAIndicator::GetTARecordDate(recs, 2, 2, 3), 0);
    EXPECT_EQ(CTAIndicator::GetTARecordValue(recs, 0, 2, 3, 1), -2.5);
    EXPECT_EQ(CTAIndicator::GetTARecordValue(recs, 1, 2, 3, 0), 3.0);
    EXPECT_EQ(CTAIndicator::GetTARecordValue(recs, 1, 2, 3, 2), 0.0) << "kind 3 holds two lines";
    EXPECT_EQ(CTAIndicator::GetTARecordValue(recs, 1, 2, 6, 0), 0.0) << "no values in other kinds";
    EXPECT_EQ(CTAIndicator::GetTARecordValue(recs, 1, 2, 3, 4), 0.0);
}

TEST_F(IndicatorBase, YearStartOfTheWindow) {
    CTAObj obj;
    // Bars over a year end; the window starts at bar 3 (2024-01-03).
    std::vector<int> dates = {20231228, 20231229, 0, 20240103, 20240104, 20240105};
    std::vector<QVHistData> records(dates.size());
    std::vector<TAKData> bars(dates.size());
    for (size_t i = 0; i < dates.size(); ++i) {
        records[i].tradeDate = records[i].date = dates[i];
        bars[i].date = dates[i];
    }
    obj.AddSeries(nullptr, 0, "", records.data(), static_cast<int>(records.size()), 0, 3, 3, 3, 0, 0);
    CTAIndicator ind(BaseParam(12), &obj);
    // Going back from bar 3, bar 2 is undated and bar 1 belongs to 2023, so 2024 begins at 3.
    EXPECT_EQ(ind.GetYearStartIndex(&bars), 3);
    // From an undated window start the first dated bar after it decides.
    obj.AddSeries(nullptr, 0, "", records.data(), static_cast<int>(records.size()), 0, 4, 4, 2, 0, 0);
    EXPECT_EQ(ind.GetYearStartIndex(&bars), 3);
    CTAIndicator alone(BaseParam(12), nullptr);
    EXPECT_EQ(alone.GetYearStartIndex(&bars), 0) << "no price series";
}

TEST_F(IndicatorBase, ValueTextsByIdAndSymbolType) {
    struct Case {
        int id, symbolType, line;
        double value, top;
        const char* text;
    } cases[] = {
        {1, 1, 0, 1234, 0, "1234"},
        {1, 2, 0, 123456, 0, "12.35"},           // in units of ten thousand
        {2, 6, 0, 1234.6, 0, "1235"},
        {14, 1, 0, 1500, 0, "1500"},
        {13, 1, 0, 25000, 2000, "2.50"},          // a top above 1000: ten thousands
        {13, 1, 0, 500, 800, "500"},
        {16, 1, 0, 12.6, 0, "13"},
        {28, 1, 0, 0.12345, 0, "0.1235"},
        {2010, 1, 0, 1.5, 0, "1.5000"},
        {202, 1, 0, 0.1234, 0, "12.34"},          // the fraction times 100
        {210, 1, 0, 0.0, 0, "--"},
        {3001, 1, 0, 62350, 0, "623.50"},         // price-like in the symbol's decimals
        {2007, 1, 0, 2500000, 0, "2.50M"},
        {9999, 1, 0, 3.14159, 0, "3.14"},
        {9999, 1, 0, kNoValueB, 0, "--"},
    };
    // Two decimals are asked for throughout, but the id may overrule them: 1 shows none and 2010
    // shows four. Examples of scaling: 123456 / 10000 reads 12.35, and 62350 / 100 reads 623.50.
    for (const Case& c : cases) {
        BaseProbe ind(BaseParam(c.id, {}, c.symbolType), 1);
        ind.SetTop(c.top);
        EXPECT_EQ(ind.FormatValue(c.value, c.line, 2), CString(c.text)) << c.id << " type " << c.symbolType;
    }
    BaseProbe whole(BaseParam(9999), 1);
    // With the last argument false the value is rounded to a whole number, whatever the decimals:
    // 3.6 reads 4.
    EXPECT_EQ(whole.FormatValueById(3.6, 0, 2, false), CString("4"));
}

TEST_F(IndicatorBase, UnitTextsByIdAndSymbolType) {
    struct Case {
        int id, symbolType, line;
        double top;
        CString unit;
    } cases[] = {
        {1, 1, 0, 0, Res(41059)},
        {1, 3, 0, 0, Res(41167) + Res(41059)},    // ten thousand shares
        {1, 5, 0, 0, CString()},
        {2, 6, 0, 0, Res(41061)},
        {3, 1, 0, 0, Res(41063)},
        {10, 1, 2, 500, Res(41062)},
        {10, 1, 2, 50, Res(41167)},
        {13, 1, 0, 2000, Res(41062)},
        {22, 1, 0, 0, Res(41147)},
        {1001, 1, 0, 0, Res(41063)},
        {225, 1, 0, 0, Res(41061)},
        {210, 1, 0, 0, CString()},                // a zero top: no unit
        {210, 1, 0, 1, Res(41063)},
        {9999, 1, 0, 0, CString()},
    };
    for (const Case& c : cases) {
        BaseProbe ind(BaseParam(c.id, {}, c.symbolType), 1);
        ind.SetTop(c.top);
        EXPECT_EQ(ind.GetUnitText(c.line), c.unit) << c.id << " type " << c.symbolType << " line " << c.line;
    }
    // Expected and actual units come from the same resources, so two empty strings would match;
    // this shows the text really exists.
    EXPECT_FALSE(Res(41147).IsEmpty());
    EXPECT_FALSE(Res(41168).IsEmpty());
    EXPECT_FALSE(Res(41067).IsEmpty());
}

TEST_F(IndicatorBase, TitlesAndLegends) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const CString none = Res(41169);
    // A missing value: the name and the no-value text, no unit.
    BaseProbe pct(BaseParam(1001), 2);
    pct.Fill({20240101, 20240102}, {{10, kNoValueB}, {20, 30}});
    std::vector<TATitleItem> items;
    pct.MeasureTitle(&dc, 0, 0, 1000, 1, 2, &items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, CString("L0 ") + none);
    EXPECT_EQ(items[1].text, CString("L1 30.00") + Res(41063));

    // A zero of 210 shows "--" and ends the title.
    BaseProbe zero(BaseParam(210), 2);
    zero.Fill({20240101}, {{0.0}, {0.5}});
    items.clear();
    zero.MeasureTitle(&dc, 0, 0, 1000, 0, 2, &items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, CString("L0 --"));

    // Server values of an empty slot read as missing.
    BaseProbe server(BaseParam(3), 1);
    server.Fill({0}, {{7.0}});
    items.clear();
    server.MeasureTitle(&dc, 0, 0, 1000, 0, 2, &items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, CString("L0 ") + none);

    // Legend entries: no trend at bar 0, then up, down and unchanged.
    BaseProbe line(BaseParam(9999), 1);
    // At two decimals 1.501 and 1.5 both read 1.50, so the last bar counts as unchanged. The dates
    // need only differ from 0, which marks an empty slot.
    line.Fill({1, 2, 3, 4}, {{1.0, 2.0, 1.5, 1.501}});
    const char* trends[] = {"", "U", "D", "N"};
    for (int bar = 0; bar < 4; ++bar) {
        std::vector<CString> e(4);
        CString* cursor = e.data();
        // The result counts entries, while the cursor moves by strings, four to an entry.
        ASSERT_EQ(line.GetLegendEntries(bar, 2, &cursor, TRUE), 1);
        EXPECT_EQ(cursor, e.data() + 4);
        EXPECT_EQ(e[0], CString("L0"));
        EXPECT_EQ(e[3], CString(trends[bar])) << bar;
    }

    // Candles: the symbol and open, high, low and close (lines 1, 2, 3, 0).
    TAIndicatorParam compared = BaseParam(37);
    compared.text = "2330.TW,1";
    BaseProbe candle(compared, 20);
    candle.Fill({20240101}, {{628}, {626}, {634}, {625}});
    items.clear();
    candle.MeasureTitle(&dc, 0, 0, 2000, 0, 2, &items);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_NE(items[0].text.Find("2330"), -1) << "the symbol up to the comma";
    EXPECT_EQ(items[0].text.Find(","), -1);
    EXPECT_EQ(items[1].text, Res(41051) + " 626.00");
    EXPECT_EQ(items[4].text, Res(41054) + " 628.00");
    for (size_t k = 1; k < items.size(); ++k) EXPECT_GE(items[k].rect.left, items[k - 1].rect.right);
    ASSERT_EQ(candle.GetLegendEntryCount(), 5);
    // Five entries of four strings: entry 1 starts at e[4], and entry 4 has its value at e[17] and
    // its trend at e[19].
    std::vector<CString> e(20);
    CString* cursor = e.data();
    ASSERT_EQ(candle.GetLegendEntries(0, 0, &cursor, FALSE), 5);
    EXPECT_EQ(e[0], Res(39016));
    EXPECT_EQ(e[4], Res(41051));
    EXPECT_EQ(e[5], CString("626.00"));
    EXPECT_EQ(e[17], CString("628.00"));
    EXPECT_EQ(e[19], CString());
}

TEST_F(IndicatorBase, PlainTextsAndReadoutUnits) {
    EXPECT_TRUE(CTAIndicator::IsPlainText(CString("MA(5) +1.5% a_b=c?/")));
    EXPECT_FALSE(CTAIndicator::IsPlainText(CString("K\xe5\x80\xbc")));
    // A semicolon is ASCII but still not plain, so the check goes by a set of characters and not
    // by the code range.
    EXPECT_FALSE(CTAIndicator::IsPlainText(CString("a;b")));
    BaseProbe mainForce(BaseParam(10), 6);
    mainForce.SetTop(500);
    EXPECT_EQ(mainForce.GetReadoutUnitText(), Res(41062)) << "line 2's unit";
    BaseProbe count(BaseParam(22), 16);
    EXPECT_EQ(count.GetReadoutUnitText(), Res(41147));
    // The "x" would be overwritten or cleared by a write, so finding it again proves the text was
    // left alone.
    CString price("x");
    count.FormatPrice(nullptr, &price, 12345, 2);
    EXPECT_EQ(price, CString("x")) << "nothing without the symbol";
}

} // namespace
