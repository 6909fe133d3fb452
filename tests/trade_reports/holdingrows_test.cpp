// The holding rows of the holdings query: which cells carry a link, what
// each cell shows, the row's own copy of the holding, and the link colour a
// linked cell gives the grid as it is measured.
#include "trade/reports/holdingquery.h"

#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecord.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvtrade/order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<COrder> Holding(std::vector<std::int32_t> values) {
    auto o = std::make_shared<COrder>();
    o->ID = "2330";
    o->StockID = "2330.TW";
    o->MarketName = "港股";
    for (size_t i = 0; i < values.size() && i < 18; ++i)
        o->HoldingValue[i] = values[i];
    return o;
}

std::vector<int> LinkedColumns(CXTPReportRecord& row) {
    std::vector<int> linked;
    for (int i = 0; i < row.GetItemCount(); ++i)
        if (row.GetItem(i)->GetHyperlinksCount() > 0)
            linked.push_back(i);
    return linked;
}

std::string Text(CXTPReportRecord& row, int column) { return row.GetItem(column)->GetCaption(nullptr).GetString(); }

// Columns 1 and 13 always carry a link (a zero quantity too); column 9 when
// the margin bought-today quantity exceeds the short current one, column 17
// the other way round.
TEST(HoldingRows, TheDetailedRowsLinksFollowItsQuantities) {
    const struct {
        std::int32_t v9, v17;
        std::vector<int> linked;
    } cases[] = {{3000, 3000, {1, 13}}, {5000, 2000, {1, 9, 13}}, {1000, 4000, {1, 13, 17}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v9) + " " + std::to_string(c.v17));
        auto o = Holding({0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, c.v9, 10000, 11000, 0, 13000, 14000,
                          15000, 16000, c.v17});
        CModeViewStockHoldingTT3Rec row(o);
        ASSERT_EQ(row.GetItemCount(), 19);
        EXPECT_EQ(LinkedColumns(row), c.linked);
    }
    // Group g shows values 6g, 6g+2 to 6g+5, then 6g+1.
    std::vector<std::int32_t> values;
    for (int i = 0; i < 18; ++i)
        values.push_back(100 + i);
    CModeViewStockHoldingTT3Rec row(Holding(values));
    const int shown[18] = {0, 2, 3, 4, 5, 1, 6, 8, 9, 10, 11, 7, 12, 14, 15, 16, 17, 13};
    for (int column = 1; column <= 18; ++column)
        EXPECT_EQ(Text(row, column), std::to_string(100 + shown[column - 1])) << column;
    // The symbol cell: the symbol text, nothing after it.
    auto* symbol = dynamic_cast<CReportRecordItemProdID*>(row.GetItem(0));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(Text(row, 0), "2330");
    EXPECT_TRUE(symbol->GetText2().IsEmpty());
}

TEST(HoldingRows, TheOtherRowsCellsAndLinks) {
    auto o = Holding({0, 700, 20, 30, 40, 50});
    CModeViewStockHoldingTT1Rec odd(o);
    ASSERT_EQ(odd.GetItemCount(), 3);
    EXPECT_EQ(LinkedColumns(odd), std::vector<int>{1}) << "the opening odd shares, even none";
    EXPECT_EQ(Text(odd, 2), "700");
    CModeViewStockHoldingTT9Rec emerging(o);
    ASSERT_EQ(emerging.GetItemCount(), 7);
    EXPECT_EQ(LinkedColumns(emerging), std::vector<int>{1});
    EXPECT_EQ(Text(emerging, 2), "20");
    EXPECT_EQ(Text(emerging, 6), "700");
    CModeViewHKStockHoldingRec overseas(Holding({400, 0, 20, 30, 40, 50}));
    ASSERT_EQ(overseas.GetItemCount(), 9);
    EXPECT_EQ(LinkedColumns(overseas), std::vector<int>{7}) << "the link even on a zero quantity";
    EXPECT_EQ(Text(overseas, 0), "港股");
    EXPECT_EQ(Text(overseas, 1), "2330");
    EXPECT_EQ(Text(overseas, 2), "400");
    EXPECT_EQ(Text(overseas, 4), "40");
    EXPECT_EQ(Text(overseas, 5), "30");
    EXPECT_EQ(Text(overseas, 8), "40") << "value 4 plus value 1";
    CModeViewHKStockHoldingRec sum(Holding({0, 25, 0, 0, 40}));
    EXPECT_EQ(Text(sum, 8), "65");
}

// The row keeps a copy of its own: the caller's holding can change or go.
// A link covers the caption as it read when the row was built.
TEST(HoldingRows, ARowKeepsItsOwnCopyAndItsLinkCoversTheCaption) {
    auto o = Holding({12345, 1000});
    CModeViewStockHoldingTT1Rec odd(o);
    CModeViewStockHoldingTT9Rec row(o);
    o->HoldingValue[0] = 7;
    o->ID = "1101";
    EXPECT_NE(row.GetOrder(), o.get());
    ASSERT_NE(row.GetOrder(), nullptr);
    EXPECT_EQ(row.GetOrder()->HoldingValue[0], 12345);
    EXPECT_EQ(Text(row, 1), "12345");
    EXPECT_EQ(row.GetItem(1)->GetHyperlinks()->GetAt(0)->m_nHyperTextLen, 5);
    EXPECT_EQ(odd.GetItem(1)->GetHyperlinks()->GetAt(0)->m_nHyperTextLen, 3) << "345 odd shares";
    EXPECT_EQ(o.use_count(), 1) << "the row holds no reference to the caller's holding";
}

TEST(HoldingRows, RunTimeClassesUnderTheirOwnNames) {
    auto o = Holding({1});
    CModeViewStockHoldingTT3Rec tt3(o);
    CModeViewStockHoldingTT1Rec tt1(o);
    CModeViewStockHoldingTT9Rec tt9(o);
    CModeViewHKStockHoldingRec hk(o);
    const std::pair<CStockTradeRec*, const char*> rows[] = {{&tt3, "CModeViewStockHoldingTT3Rec"},
                                                            {&tt1, "CModeViewStockHoldingTT1Rec"},
                                                            {&tt9, "CModeViewStockHoldingTT9Rec"},
                                                            {&hk, "CModeViewHKStockHoldingRec"}};
    for (const auto& [row, name] : rows) {
        EXPECT_STREQ(row->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(row->IsKindOf(RUNTIME_CLASS(CStockTradeRec))) << name;
    }
}

// Measuring a linked cell gives the grid's link colour the cell's text
// colour; a cell without a link leaves it as it was.
TEST(HoldingRows, ALinkedCellGivesTheGridItsTextColourAsLinkColour) {
    CDatReportCtrl grid;
    CXTPReportPaintManager* paint = grid.GetPaintManager();
    ASSERT_NE(paint, nullptr);
    CModeViewHKStockHoldingRec row(Holding({400, 10}));
    paint->m_clrHyperlink.SetCustomValue(RGB(1, 2, 3));
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = &grid;
    XTP_REPORTRECORDITEM_METRICS metrics;
    args.pItem = row.GetItem(2);
    metrics.clrForeground = RGB(200, 0, 0);
    row.GetItemMetrics(&args, &metrics);
    EXPECT_EQ(static_cast<COLORREF>(paint->m_clrHyperlink), RGB(1, 2, 3)) << "no link in column 2";
    args.pItem = row.GetItem(7);
    row.GetItemMetrics(&args, &metrics);
    EXPECT_EQ(static_cast<COLORREF>(paint->m_clrHyperlink), RGB(200, 0, 0));
    metrics.clrForeground = XTP_REPORT_COLOR_DEFAULT;
    row.GetItemMetrics(&args, &metrics);
    EXPECT_EQ(static_cast<COLORREF>(paint->m_clrHyperlink), static_cast<COLORREF>(paint->m_clrWindowText));
}

} // namespace

// What a link opens: the overseas dialog's held, sold-today and
// sellable-today columns sell their quantity (order type 0), its linked
// column 7 opens the copy as imported; the stock dialog's overseas view
// sells the sellable quantity of column 7; without a quote the stock views
// leave the copy as it is and the sells keep the row's price.
TEST(HoldingRows, ALinkOpensTheColumnsOrder) {
    auto o = Holding({500, 900, 0, 300, 100, 0});
    o->CancelVol = 50;
    o->OT = 3;
    o->BS = VT_BS_BUY;
    o->Vol = 7;
    o->Price = VTPrice::FromDouble(12.5);
    const struct {
        int view;   // 0 the overseas dialog
        int column;
        int ot;
        char side;
        std::int64_t vol;
    } cases[] = {{0, 2, 0, VT_BS_SELL, 500},          {0, 5, 0, VT_BS_SELL, 300},
                 {0, 8, 0, VT_BS_SELL, 500 + 300 - 100 - 50}, {0, 7, 3, VT_BS_BUY, 7},
                 {0, 1, 3, VT_BS_BUY, 7},             {4, 7, 3, VT_BS_SELL, 900},
                 {4, 2, 3, VT_BS_BUY, 7},             {1, 1, 3, VT_BS_BUY, 7},
                 {1, 13, 3, VT_BS_BUY, 7},            {2, 1, 3, VT_BS_BUY, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.column));
        const COrder opened = c.view == 0 ? CHKHoldingQuery::LinkOrder(c.column, *o, nullptr)
                                          : CStockHoldingQueryBase::LinkOrder(c.view, c.column, *o, nullptr);
        EXPECT_EQ(opened.OT, c.ot);
        EXPECT_EQ(opened.BS, c.side);
        EXPECT_EQ(opened.Vol, c.vol);
        EXPECT_EQ(opened.Price, o->Price) << "no quote, no fit price";
        EXPECT_EQ(opened.TT, o->TT);
        EXPECT_EQ(opened.ID, o->ID);
    }
}

// The overseas dialog's rows: the sellable quantity (2) is quantity 4, the
// bought-today quantity (3) is 1 + 4 - 5 less the cancelled quantity; a
// holding with quantities 1, 2 and 3 all 0 or less makes no row.
TEST(HoldingRows, AnOverseasHoldingsRowAndItsDerivedQuantities) {
    const struct {
        std::vector<std::int32_t> values;
        std::int64_t cancelled;
        bool row;
        std::int32_t q2, q3;
    } cases[] = {{{400, 0, 0, 100, 50}, 20, true, 100, 430},
                 {{0, 9, 9, 0, 0}, 0, false, 0, 0},
                 {{0, 0, 0, 0, 30}, 10, false, 0, -40},
                 {{0, 0, 0, 0, 0, 7}, 0, false, 0, 0},
                 {{0, 0, 0, 5, 5}, 0, true, 5, 0}};
    CDatReportCtrl grid;
    CHKHoldingQuery model(nullptr);
    model.SetGrid(&grid);
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.values[0]) + "/" + std::to_string(c.cancelled));
        auto o = Holding(c.values);
        o->CancelVol = c.cancelled;
        EXPECT_EQ(model.AddRow(o), c.row ? TRUE : FALSE);
        EXPECT_EQ(o->HoldingValue[1], c.q2);
        EXPECT_EQ(o->HoldingValue[2], c.q3);
        rows += c.row ? 1 : 0;
        ASSERT_EQ(grid.GetRecords()->GetCount(), rows);
    }
    grid.ResetContent(FALSE);
}
