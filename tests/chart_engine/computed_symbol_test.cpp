// The computed indicators that read the symbol: the price axis of the tower
// line and the line-break chart (the range padded by the symbol's type, a
// foreign-exchange rate rounded to tens with an integer margin, others by a
// share of the range; labels a tick-size step apart from the top down; none
// without a valid quote) and the anchored accumulation in the symbol's units.
#include "chart_market.h"
#include "chart/taindformula.h"
#include "chart/tavolformulas.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

class PriceStateAxis : public charttest::ChartMarket {};

TAIndicatorParam Param(int id) {
    TAIndicatorParam p;
    p.id = id;
    p.params = {3, 0, 0, 0};
    return p;
}

TEST_F(PriceStateAxis, PaddedByTypeAndLabelledDownFromTheTop) {
    Open(20240605);
    CTAStockKey fx;
    ASSERT_TRUE(fx.Setup("TWD.FX"));
    VDPump();
    ASSERT_TRUE(fx.IsQuoteValid());
    ASSERT_EQ(fx.GetSymbolType(), 17);
    CTAInd1020 tower(Param(1020), nullptr);
    // A rate: 1234..1187 rounded to 1240..1180, a margin of 60 x 3 / 100 = 1.
    double max = 1234, min = 1187, step = 0;
    tower.CalcScaleLabels(&fx, &max, &min, &step, 0, 0, 60, 200, 12, fx.GetDecimalPt(), 8, FALSE);
    EXPECT_EQ(max, 1241);
    EXPECT_EQ(min, 1179);
    // A stock: a range of 47 padded by 3 per cent of it.
    CTAInd1031 lines(Param(1031), nullptr);
    max = 1234;
    min = 1187;
    lines.CalcScaleLabels(&key, &max, &min, &step, 0, 0, 60, 200, 12, key.GetDecimalPt(), 8, FALSE);
    EXPECT_DOUBLE_EQ(max, 1234 + 47 * 0.03);
    EXPECT_DOUBLE_EQ(min, 1187 - 47 * 0.03);
    ASSERT_GT(step, 0);
    const auto& ys = lines.GetScaleYs();
    const auto& texts = lines.GetScaleTexts();
    ASSERT_FALSE(ys.empty());
    ASSERT_EQ(ys.size(), texts.size());
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GT(ys[i], ys[i - 1]) << "from the top down";
    EXPECT_EQ(lines.GetScaleMax(), max);
    // Without a valid quote nothing changes.
    CTAStockKey none;
    double keepMax = 10, keepMin = 5;
    lines.CalcScaleLabels(&none, &keepMax, &keepMin, &step, 0, 0, 60, 200, 12, 0, 8, FALSE);
    EXPECT_EQ(keepMax, 10);
    EXPECT_EQ(keepMin, 5);
    EXPECT_EQ(lines.GetScaleTexts().size(), texts.size());
}

TEST_F(PriceStateAxis, AnchoredAccumulationInTheSymbolsUnits) {
    Open(20240605);
    std::vector<TAKData> bars(30);
    for (int i = 0; i < 30; ++i) {
        TAKData& b = bars[static_cast<size_t>(i)];
        b.date = 20240101 + i;
        b.close = 58000 + (i % 5) * 150 - i * 20;
        b.open = b.close;
        b.high = b.close + 100;
        b.low = b.close - 100;
        b.volume = 1000;
    }
    TAIndicatorParam p = Param(1018);
    p.params = {0, 0, 0, 0};
    CTAInd1018 wad(p, nullptr);
    EXPECT_EQ(wad.GetParam(0), 420) << "the anchor step is fixed";
    wad.SetBarCount(30);
    ASSERT_TRUE(wad.AlignValues(&bars, 0, 30));
    ASSERT_TRUE(wad.Calculate(&key, &bars, 30, 29, 0));
    std::vector<TAValueData> plain(30);
    for (int i = 0; i < 30; ++i) plain[static_cast<size_t>(i)].ResetValues(3);
    ASSERT_TRUE(CalcWilliamsAD(bars, plain, {420}, 29));
    const double unit = std::pow(10.0, key.GetDecimalPt());
    ASSERT_GT(unit, 1.0);
    for (int i = 0; i < 30; ++i)
        EXPECT_DOUBLE_EQ(wad.GetValue(i, 0), plain[static_cast<size_t>(i)].GetValue(0) / unit) << i;
    EXPECT_TRUE(wad.IsValidValue(kTAMissing, 0));
}

} // namespace
