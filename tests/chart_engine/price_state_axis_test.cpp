// The price axis of the tower line and the line-break chart: the range
// padded by the symbol's type (a foreign-exchange rate rounded to tens with
// an integer margin, others by a share of the range), labels a tick-size
// step apart from the top down, none without a valid quote.
#include "chart_market.h"
#include "chart/taindformula.h"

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

} // namespace
