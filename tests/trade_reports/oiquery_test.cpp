// The open-interest query's rules: which positions a query type lists, how
// positions fold into one row, and the closing order of a row.
#include "trade/reports/oiquery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<CFutOptPosition> Position(const char* id, int tt, char bs, std::int64_t vol, double value,
                                          const char* leg2 = "") {
    auto p = std::make_shared<CFutOptPosition>();
    p->order.ID = id;
    p->order.TT = tt;
    p->order.DealType = tt == VT_TT_FUTURE_COMBO ? VT_DEAL_FUTURE_COMBO : tt == VT_TT_OPTION ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
    p->order.BS = bs;
    p->order.Vol = vol;
    p->order.Leg2ID = leg2;
    p->order.Vol2 = leg2[0] ? vol : 0;
    p->order.Currency = "TWD";
    p->priceValue = value;
    p->priceValue2 = leg2[0] ? value / 2 : 0;
    p->count = vol;
    return p;
}

TEST(OpenInterestRules, QueryTypesListTheirPositions) {
    const struct {
        int type, tt;
        bool kept;
    } cases[] = {
        {7, VT_TT_FUTURE, true},        {7, VT_TT_OPTION_COMBO, true},  {5, VT_TT_FUTURE, true},
        {5, VT_TT_FUTURE_COMBO, true},  {5, VT_TT_OPTION, false},       {6, VT_TT_OPTION_COMBO, true},
        {6, VT_TT_FUTURE_COMBO, false}, {10, VT_TT_FUTURE, false},      {8, VT_TT_OPTION_COMBO, true},
        {300, VT_TT_OPTION, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFutOptOIQuery::TypeKeeps(c.type, c.tt), c.kept) << c.type << " " << c.tt;
}

TEST(OpenInterestRules, EqualPositionsFoldIntoOneRow) {
    const std::vector<std::shared_ptr<CFutOptPosition>> list = {
        Position("TXFF6", VT_TT_FUTURE, VT_BS_BUY, 1, 100),
        Position("TXFF6", VT_TT_FUTURE, VT_BS_SELL, 2, 300),
        Position("TXFF6", VT_TT_FUTURE, VT_BS_BUY, 3, 200),
        Position("TXFF6", VT_TT_FUTURE_COMBO, VT_BS_BUY, 1, 40, "TXFG6"),
        Position("TXFF6", VT_TT_FUTURE_COMBO, VT_BS_BUY, 1, 60, "TXFG6"),
    };
    const auto merged = CFutOptOIQuery::Merge(list);
    ASSERT_EQ(merged.size(), 3u) << "buy, sell and the spread";
    EXPECT_EQ(merged[0]->order.Vol, 4);
    EXPECT_DOUBLE_EQ(merged[0]->priceValue, 175.0) << "the quantity-weighted mean";
    EXPECT_EQ(merged[0]->count, 4);
    EXPECT_EQ(merged[1]->order.BS, VT_BS_SELL);
    EXPECT_EQ(merged[2]->order.Vol2, 2) << "the second leg folds too";
    EXPECT_DOUBLE_EQ(merged[2]->priceValue2, 25.0);
    EXPECT_EQ(list[0]->order.Vol, 1) << "the listed positions stay as they are";
}

TEST(OpenInterestRules, TheQuantityOfARowOpensTheClosingOrder) {
    const auto buy = Position("TXFF6", VT_TT_FUTURE, VT_BS_BUY, 2, 100);
    const COrder close = CFutOptOIQuery::ClosingOrder(*buy, 2);
    EXPECT_EQ(close.BS, VT_BS_SELL);
    EXPECT_EQ(close.Offset, VT_OFFSET_CLOSE);
    EXPECT_EQ(close.Vol, 2);
    const COrder other = CFutOptOIQuery::ClosingOrder(*buy, 3);
    EXPECT_EQ(other.BS, VT_BS_BUY) << "another column routes the row's order unchanged";
    EXPECT_EQ(other.Offset, VT_OFFSET_OPEN);
}

} // namespace
