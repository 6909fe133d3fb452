// Value-axis labels of the volume sub charts (ids 48, 52, 53 and 2001): the
// bars count volumes in units of the history's lot size, the labels show the
// count itself, formatted as the symbol's chart values read. The info line's
// and the title's volume in the same unit. Also the chart value formatters
// themselves.
#include "chart_market.h"
#include "chart/taindicator.h"
#include "chart/taindvolume.h"
#include "common/paint/chartvalueformat.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class VolumeLabelProbe : public CTAIndicator {
public:
    VolumeLabelProbe(int id, CTAObj* owner) : CTAIndicator(Param(id), owner) {}
    std::string Label(CStockAttr* attr, double value, double step, double max, double min, BOOL readout = FALSE,
                      BOOL full = FALSE) {
        CString out;
        FormatScaleLabel(attr, 8, &out, value, step, max, min, 2, 0, FALSE, readout, full);
        return out.GetString();
    }

private:
    static TAIndicatorParam Param(int id) {
        TAIndicatorParam p;
        p.id = id;
        return p;
    }
};

std::string RangeText(double value, double step, const double* a, const double* b, int extra = 0, int noUnits = 0,
                      const int* decimals = nullptr) {
    CString out;
    FormatRangeValue(value, step, &out, decimals, a, b, extra, noUnits);
    return out.GetString();
}

TEST(ChartValueFormat, RangeValueUnitsFollowTheRangeAndTheStep) {
    const double big = 3000000, small = 1000000, k30 = 30000, zero = 0;
    const int two = 2;
    EXPECT_EQ(RangeText(0, 500000, &big, &small), "0");
    EXPECT_EQ(RangeText(0, 500000, &big, &small, 1, 0, &two), "0");
    // seven digits, but a step under a million: thousands
    EXPECT_EQ(RangeText(2500000, 500000, &big, &small), "2500K");
    EXPECT_EQ(RangeText(3000000, 1000000, &big, &small), "3M");
    EXPECT_EQ(RangeText(2500000, 500000, &big, &small, 0, 1), "2500000");
    EXPECT_EQ(RangeText(25000, 5000, &k30, &zero), "25K");
    EXPECT_EQ(RangeText(25000, 500, &k30, &zero), "25000");
    EXPECT_EQ(RangeText(2500, 500, &k30, &zero, 1), "2500.0");
    EXPECT_EQ(RangeText(2.5, 0.5, &k30, &zero, 0, 0, &two), "2.50");
    // no range at all counts as ten digits
    EXPECT_EQ(RangeText(3000, 1000, nullptr, nullptr), "3K");
    EXPECT_EQ(RangeText(-4000000, 1000000, nullptr, nullptr), "-4M");
}

TEST(ChartValueFormat, DividedValueTakesTheStepsDecimals) {
    CString out;
    const double step = 500, low = 0;
    FormatDividedValue(nullptr, 1234500, 10000, &step, &low, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "123.45");
    FormatDividedValue(nullptr, 1234560, 10000, &step, &low, &out, 1, 0);
    EXPECT_EQ(std::string(out.GetString()), "123.456");
    const double whole = 10000;
    FormatDividedValue(nullptr, 1234567, 10000, &whole, &low, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "123");
    FormatDividedValue(nullptr, 12345, 10000, nullptr, nullptr, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "1.23");
    FormatDividedValue(nullptr, 20000, 10000, nullptr, nullptr, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "2");
    // Divisor 1: the units follow the low value's size (against 0), not a
    // range of ten digits.
    const double bigStep = 2000000, smallLow = 50000;
    FormatDividedValue(nullptr, 3000000, 1, &bigStep, &smallLow, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "3000K");
    FormatDividedValue(nullptr, 3000000, 1, &bigStep, nullptr, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "3000000");
    // a divisor of 0 writes nothing
    out = "kept";
    FormatDividedValue(nullptr, 1, 0, &step, &low, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "kept");
}

class VolumeLabels : public charttest::ChartMarket {
protected:
    // A chart of `symbol` whose engine gives the lot size.
    struct Other {
        CTAStockKey key;
        CTAObj obj;
        ~Other() { key.Reset(); }
    };
    void Load(Other& o, const char* symbol) {
        ASSERT_TRUE(o.key.Setup(symbol));
        VDPump();
        o.obj.SetFrequency(8);
        ASSERT_TRUE(o.obj.LoadHistory(nullptr, &o.key, 100, false, 1));
    }
};

TEST_F(VolumeLabels, ChartValueOfAnIndexIsInTenThousands) {
    Open(20240605);
    Other index;
    Load(index, "TSE.TW");
    ASSERT_EQ(index.key.GetSymbolType(), 2);
    CString out;
    const double high = 1230000, step = 500;
    FormatChartValue(&index.key, 1234500, &high, nullptr, &step, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "123.45");
    const double lowHigh = 3000, lowStep = 500;
    FormatChartValue(&index.key, 2500, &lowHigh, nullptr, &lowStep, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "2500");
    FormatChartValueScaled(&index.key, 123, 250, 100, &out);
    EXPECT_EQ(std::string(out.GetString()), "1.23");
    FormatChartValue(nullptr, 25000, nullptr, nullptr, nullptr, &out, 0, 0);
    EXPECT_EQ(std::string(out.GetString()), "25000");
}

TEST_F(VolumeLabels, LabelsShowTheCountTimesTheLotSize) {
    Open(20240605);
    Chart(8, 100);
    ASSERT_EQ(key.GetSymbolType(), 1);
    // the history counts a Taiwan share's volume in lots, as the chart shows it
    ASSERT_EQ(obj.GetLotSize(), 1);
    Other index, hk, fut;
    Load(index, "TSE.TW");
    Load(hk, "0005.HK");
    Load(fut, "TX00.TF");
    ASSERT_EQ(index.obj.GetLotSize(), 1);
    ASSERT_EQ(hk.key.GetSymbolType(), 16);
    struct Case {
        int id;
        CTAObj* owner;
        CStockAttr* attr;
        double value, step, max, min;
        BOOL readout, full;
        const char* text;
    } cases[] = {
        // a stock counted in lots: the labels in lots
        {2001, &obj, &key, 25000, 5000, 30000, 0, FALSE, FALSE, "25K"},
        {2001, &obj, &key, 2500000, 500000, 3000000, 0, FALSE, FALSE, "2500K"},
        {2001, &obj, &key, 2500000, 500000, 3000000, 0, FALSE, TRUE, "2500000"},
        {2001, &obj, &key, 2500000, 500000, 3000000, 0, TRUE, FALSE, "2500.0K"},
        {2001, &obj, &key, 2500, 500, 3000, 0, FALSE, FALSE, "2500"},
        {2001, &obj, &key, 0, 500, 3000, 0, FALSE, FALSE, "0"},
        {2001, &obj, &key, 3, 1, 5, 0, FALSE, FALSE, "3"},
        {48, &obj, &key, 25000000, 5000000, 30000000, 0, FALSE, FALSE, "25M"},
        {52, &obj, &key, 2500, 500, 3000, 0, FALSE, FALSE, "2500"},
        {53, &obj, &key, 40000, 10000, 50000, 0, FALSE, FALSE, "40K"},
        // an index (lot size 1): ten thousands once the top reaches 10000
        {2001, &index.obj, &index.key, 25000000, 5000000, 30000000, 0, FALSE, FALSE, "2500"},
        {2001, &index.obj, &index.key, 12345, 500, 30000, 0, FALSE, FALSE, "1.23"},
        {2001, &index.obj, &index.key, 2500, 500, 3000, 0, FALSE, FALSE, "2500"},
        // Hong Kong shares: thousands and millions even when every digit is asked for
        {2001, &hk.obj, &hk.key, 3000000, 1000000, 3000000, 0, FALSE, TRUE, "3M"},
        // futures contracts (lot size 1)
        {2001, &fut.obj, &fut.key, 25000, 5000, 30000, 0, FALSE, FALSE, "25K"},
        {2001, &fut.obj, &fut.key, 2500, 500, 3000, 0, FALSE, FALSE, "2500"},
        // no engine or no symbol: a lot size of 1, the general rule
        {2001, nullptr, &key, 25000, 5000, 30000, 0, FALSE, FALSE, "25K"},
        {2001, &obj, nullptr, 25000, 5000, 30000, 0, FALSE, FALSE, "25K"},
        {2001, &obj, nullptr, 25, 5, 30, 0, FALSE, FALSE, "25"},
    };
    for (const Case& c : cases) {
        VolumeLabelProbe probe(c.id, c.owner);
        EXPECT_EQ(probe.Label(c.attr, c.value, c.step, c.max, c.min, c.readout, c.full), c.text)
            << "id " << c.id << " value " << c.value << " step " << c.step;
    }
}

std::string Str(int id) {
    CString s;
    s.LoadString(static_cast<UINT>(id));
    return s.GetString();
}

double Parsed(const CString& text) {
    double v = 0;
    ParseUnitSuffixedNumber(text, &v);
    return v;
}

TEST_F(VolumeLabels, VolumeTextAndUnitWordBySymbol) {
    Open(20240605);
    Other index, fut;
    Load(index, "TSE.TW");
    Load(fut, "TX00.TF");
    struct Case {
        CStockAttr* attr;
        double value, reference;
        int lot;
        const char* text;
        int unitId;
    } cases[] = {
        {&key, 534123, 600000, 1, "534K", 41059},
        {&key, 534, 600, 1000, "534K", 41059},
        {&key, 12345, 12345, 1, "12.3K", 41059},
        {&key, 999, 999, 0, "999", 41059},   // a lot size below 1 counts as 1
        {&index.key, 1234500, 1234500, 1, "123.45", 41062},
        {&index.key, 2500, 3000, 1, "2500", 41167},
        {&fut.key, 25000, 30000, 1, "25K", 41061},
    };
    for (const Case& c : cases) {
        CString text, unit;
        FormatVolumeText(c.attr, c.value, c.reference, c.lot, &text);
        EXPECT_EQ(std::string(text.GetString()), c.text) << c.value;
        GetQuantityUnitTextByValue(c.attr, std::max(c.value, c.reference) * std::max(c.lot, 1), &unit);
        EXPECT_EQ(std::string(unit.GetString()), Str(c.unitId)) << c.value;
    }
    // nothing without a symbol or for a missing or negative volume
    CString kept("kept");
    FormatVolumeText(nullptr, 100, 100, 1, &kept);
    FormatVolumeText(&key, -1, 100, 1, &kept);
    FormatVolumeText(&key, kMissingQuoteValue, 100, 1, &kept);
    EXPECT_EQ(std::string(kept.GetString()), "kept");
}

// The value axis, the info line and the sub chart's title read a bar's volume
// in one unit, named by the info line's unit word.
TEST_F(VolumeLabels, AxisInfoLineAndTitleAgreeOnTheUnit) {
    Open(20240605, 11 * 3600);
    Other stock, index, fut;
    Load(stock, "2330.TW");
    Load(index, "TSE.TW");
    Load(fut, "TX00.TF");
    struct Row {
        Other* chart;
        int unitId;          // the unit word
        double axisDivisor;  // what the axis and the info line divide by
    } rows[] = {{&stock, 41059, 1}, {&index, 41062, 10000}, {&fut, 41061, 1}};
    for (const Row& r : rows) {
        CTAObj& obj = r.chart->obj;
        CTAStockKey& key = r.chart->key;
        SCOPED_TRACE(key.GetID().GetString());
        ASSERT_TRUE(obj.UpdateData(&key, 100, 100, 0, 0, 0, 0, false));
        EXPECT_EQ(obj.GetLotSize(), 1);
        auto price = obj.GetPriceSeries();
        ASSERT_TRUE(price);
        const QVHistData& bar = price->GetBars()[price->GetLead() + price->GetShown() - 1];
        const double vol = bar.volume;
        ASSERT_GT(vol, r.axisDivisor > 1 ? 10000 : 0);
        // the newest bar is today's live bar: the quote's day volume, in the
        // history's unit
        CString text52;
        EXPECT_DOUBLE_EQ(vol, key.GetFieldString(52, text52));

        CString value, unit;
        obj.VolumeItemTexts(&key, &bar, &value, &unit);
        EXPECT_EQ(std::string(unit.GetString()), Str(r.unitId));
        EXPECT_NEAR(Parsed(value) * r.axisDivisor, vol, vol * 0.005 + 0.5) << value.GetString();

        const double step = std::pow(10.0, std::floor(std::log10(vol)) - 1);
        VolumeLabelProbe axis(2001, &obj);
        const std::string label = axis.Label(&key, vol, step, vol * 1.1, 0);
        EXPECT_NEAR(Parsed(CString(label.c_str())) * r.axisDivisor, vol, step) << label;

        TAIndicatorParam p;
        p.id = 2001;
        CTAInd2001 title(p, &obj);
        const CString shown = title.FormatValue(vol, 0, 0);
        EXPECT_NEAR(Parsed(shown), vol, vol * 0.005 + 0.5) << shown.GetString();

        // the bar tip: every digit of the same count
        CString tip, digits;
        ASSERT_TRUE(obj.GetBarTipText(&key, price->GetVisibleEnd() - 1, &tip));
        digits.Format("%.0f", vol);
        EXPECT_GE(tip.Find(digits), 0) << tip.GetString();
    }
    // without a bar: "--" and still the unit word
    CString value, unit;
    stock.obj.VolumeItemTexts(&stock.key, nullptr, &value, &unit);
    EXPECT_EQ(std::string(value.GetString()), "--");
    EXPECT_EQ(std::string(unit.GetString()), Str(41059));
}

} // namespace
