// The open-interest query's rules: which positions a query type lists, how
// positions fold into one row, and the closing order of a row.
#include "trade/reports/oiquery.h"

#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "qvtrade/tradecolor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the open-interest query's static rules on positions made in memory, then the rows that
// the same model adds to a report grid without a window. A helper makes the positions: it takes
// the deal type from the product and fills the second leg's quantity and value only when a leg
// symbol is passed, with the same quantity and half the value. The merge and closing-order rules
// read those fields, and AddRow turns them into captions, links and colours.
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
    // The type and the product are printed on a mismatch, since the cases share one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(CFutOptOIQuery::TypeKeeps(c.type, c.tt), c.kept) << c.type << " " << c.tt;
}

TEST(OpenInterestRules, EqualPositionsFoldIntoOneRow) {
    // The first and third entries fold although the sell stands between them. The last two share
    // symbol and side with the first but are combinations, so they make a row of their own.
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
    // (1 x 100 + 3 x 200) / 4 = 175; a plain mean of the two values would be 150.
    EXPECT_DOUBLE_EQ(merged[0]->priceValue, 175.0) << "the quantity-weighted mean";
    EXPECT_EQ(merged[0]->count, 4);
    EXPECT_EQ(merged[1]->order.BS, VT_BS_SELL);
    EXPECT_EQ(merged[2]->order.Vol2, 2) << "the second leg folds too";
    // The helper gives the legs half of 40 and of 60, so 20 and 30 at equal quantity average to
    // 25.
    EXPECT_DOUBLE_EQ(merged[2]->priceValue2, 25.0);
    // The list holds shared pointers, so summing into the first position would show here; the
    // merged row has to be an object of its own.
    EXPECT_EQ(list[0]->order.Vol, 1) << "the listed positions stay as they are";
}

TEST(OpenInterestRules, TheQuantityOfARowOpensTheClosingOrder) {
    const auto buy = Position("TXFF6", VT_TT_FUTURE, VT_BS_BUY, 2, 100);
    // The second argument is the clicked column. Column 2 turns the buy into a sell that closes,
    // with the row's full quantity.
    const COrder close = CFutOptOIQuery::ClosingOrder(*buy, 2);
    EXPECT_EQ(close.BS, VT_BS_SELL);
    EXPECT_EQ(close.Offset, VT_OFFSET_CLOSE);
    EXPECT_EQ(close.Vol, 2);
    const COrder other = CFutOptOIQuery::ClosingOrder(*buy, 3);
    EXPECT_EQ(other.BS, VT_BS_BUY) << "another column routes the row's order unchanged";
    EXPECT_EQ(other.Offset, VT_OFFSET_OPEN);
}

TEST(OpenInterestRules, ACombinationRowShowsItsSecondLegAsAChild) {
    CDatReportCtrl grid;
    CFutOptOIQuery model(nullptr);
    // AddRow writes into the grid set here, so this comes before the first row.
    model.SetGrid(&grid);
    auto spread = Position("TXFF6", VT_TT_FUTURE_COMBO, VT_BS_BUY, 2, 300, "TXFG6");
    spread->order.Leg2BS = VT_BS_SELL;
    // A count of 1 differs from the quantity of 2, so the child's columns 2 and 4 cannot be
    // mistaken for each other.
    spread->count2 = 1;
    model.AddRow(spread);
    // Quantity 0: this row is left out, so three calls give two records.
    model.AddRow(Position("TXFH6", VT_TT_FUTURE, VT_BS_SELL, 0, 0));
    // A side that is neither buy nor sell takes the fallback text and colour.
    model.AddRow(Position("TXO17500F4", VT_TT_OPTION, 'X', 1, 50));
    CXTPReportRecords* rows = grid.GetRecords();
    ASSERT_EQ(rows->GetCount(), 2) << "no row for a quantity below 1";
    CXTPReportRecord* parent = rows->GetAt(0);
    ASSERT_TRUE(parent->HasChildren());
    ASSERT_EQ(parent->GetChilds()->GetCount(), 1);
    CXTPReportRecord* child = parent->GetChilds()->GetAt(0);
    auto caption = [](CXTPReportRecord* r, int i) { return r->GetItem(i)->GetCaption(nullptr).str(); };
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s.str();
    };
    EXPECT_EQ(caption(parent, 0), "TXFF6");
    EXPECT_EQ(caption(parent, 1), text(37143));
    EXPECT_EQ(caption(child, 0), "TXFG6");
    EXPECT_EQ(caption(child, 1), text(37144)) << "the second leg's side";
    EXPECT_EQ(caption(child, 2), "2");
    EXPECT_EQ(caption(child, 4), "1") << "the second leg's count";
    // AddRow leaves the second leg's side on the position that was passed in.
    EXPECT_EQ(spread->legSide, VT_BS_SELL);
    // The parent's quantity is one link over its text; the child's is plain.
    auto* link = dynamic_cast<CHyperlinkNumberItem*>(parent->GetItem(2));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetHyperlinksCount(), 1);
    // The item exists, as its caption was read above; the null comes from the cast and means a
    // different item type.
    EXPECT_EQ(dynamic_cast<CHyperlinkNumberItem*>(child->GetItem(2)), nullptr);
    // Side texts in the trade colours: buy, sell, anything else.
    EXPECT_EQ(parent->GetItem(1)->GetTextColor(), GetColor(VTC_BUY));
    EXPECT_EQ(child->GetItem(1)->GetTextColor(), GetColor(VTC_SELL));
    CXTPReportRecord* other = rows->GetAt(1);
    EXPECT_EQ(caption(other, 1), text(37142));
    EXPECT_EQ(other->GetItem(1)->GetTextColor(), GetColor(VTC_PANEL_LABEL));
    EXPECT_FALSE(other->HasChildren());
    // The model is declared after the grid and so destroyed first; the rows are dropped while both
    // still exist.
    grid.ResetContent(FALSE);
}

} // namespace
