// Value-axis label texts of the volume-like indicators by the symbol's type:
// stocks show their numbers as they are, indices and other whole-market
// symbols in units of ten thousand; without a symbol the general rule holds.
#include "chart_market.h"
#include "chart/taindicator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LabelProbe : public CTAIndicator {
public:
    explicit LabelProbe(int id) : CTAIndicator(Param(id), nullptr) {}
    std::string Label(CStockAttr* attr, double value, double step, double max, double min) {
        CString out;
        FormatScaleLabel(attr, 8, &out, value, step, max, min, 0, 0, FALSE, FALSE, FALSE);
        return out.GetString();
    }

private:
    static TAIndicatorParam Param(int id) {
        TAIndicatorParam p;
        p.id = id;
        return p;
    }
};

class ScaleBySymbol : public charttest::ChartMarket {};

TEST_F(ScaleBySymbol, VolumeLikeLabelsFollowTheSymbolType) {
    Open(20240605);
    CStockKey index;
    ASSERT_TRUE(index.Setup("TSE.TW"));
    VDPump();
    ASSERT_EQ(key.GetSymbolType(), 1);
    ASSERT_EQ(index.GetSymbolType(), 2);
    struct Case {
        int id;
        CStockAttr* attr;
        double value, step, max, min;
        const char* text;
    } cases[] = {
        // a stock: the number itself, millions kept short
        {4, &key, 25000000, 5000000, 30000000, 0, "25M"},
        {5, &key, 25000000, 5000000, 30000000, 0, "25M"},
        {2, &key, 2500, 500, 3000, 0, "2500"},
        // an index: in ten thousands
        {4, &index, 25000000, 5000000, 30000000, 0, "2500"},
        {5, &index, 25000000, 5000000, 30000000, 0, "2500"},
        {27, &index, 25000000, 5000000, 30000000, 0, "2500"},
        {27, &key, 25000, 5000, 30000, 0, "25K"},
        {4, &index, 2500, 500, 3000, 0, "0.25"},
        // id 10 and 13 by the size of the scale, whatever the symbol
        {10, &key, 500, 100, 600, 0, "500"},
        {13, &key, 5000000, 1000000, 6000000, 0, "500"},
        // id 19: whole numbers on a stock, ten thousands on an index
        {19, &key, 1234.6, 100, 2000, 0, "1235"},
        {19, &index, 25000000, 5000000, 30000000, 0, "2500"},
        // without a symbol: the general rule
        {4, nullptr, 25000000, 5000000, 30000000, 0, "25M"},
        {19, nullptr, 25000000, 5000000, 30000000, 0, "25M"},
    };
    for (const Case& c : cases) {
        LabelProbe probe(c.id);
        EXPECT_EQ(probe.Label(c.attr, c.value, c.step, c.max, c.min), c.text)
            << "id " << c.id << " value " << c.value << (c.attr == &index ? " index" : c.attr ? " stock" : " none");
    }
    index.Reset();
}

} // namespace
