// Value-axis labels of the volume sub charts (ids 48, 52, 53 and 2001): the
// bars count volumes in units of the history's lot size, the labels show the
// count itself, formatted as the symbol's chart values read. Also the chart
// value formatters themselves.
#include "chart_market.h"
#include "chart/taindicator.h"
#include "common/chartvalueformat.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(obj.GetLotSize(), 1000);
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
        // a stock counted in lots of 1000 shares: the labels in shares
        {2001, &obj, &key, 25000, 5000, 30000, 0, FALSE, FALSE, "25M"},
        {2001, &obj, &key, 2500, 500, 3000, 0, FALSE, FALSE, "2500K"},
        {2001, &obj, &key, 2500, 500, 3000, 0, FALSE, TRUE, "2500000"},
        {2001, &obj, &key, 2500, 500, 3000, 0, TRUE, FALSE, "2500.0K"},
        {2001, &obj, &key, 0, 500, 3000, 0, FALSE, FALSE, "0"},
        {2001, &obj, &key, 3, 1, 5, 0, FALSE, FALSE, "3000"},
        {48, &obj, &key, 25000, 5000, 30000, 0, FALSE, FALSE, "25M"},
        {52, &obj, &key, 2500, 500, 3000, 0, FALSE, FALSE, "2500K"},
        {53, &obj, &key, 40, 10, 50, 0, FALSE, FALSE, "40K"},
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
        {2001, &obj, nullptr, 25, 5, 30, 0, FALSE, FALSE, "25K"},
    };
    for (const Case& c : cases) {
        VolumeLabelProbe probe(c.id, c.owner);
        EXPECT_EQ(probe.Label(c.attr, c.value, c.step, c.max, c.min, c.readout, c.full), c.text)
            << "id " << c.id << " value " << c.value << " step " << c.step;
    }
}

} // namespace
