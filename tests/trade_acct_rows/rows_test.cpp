// The row base (markets, quantities, cell colours while painting) and the
// stock fill rows made from the record model's display lines, without the
// quote service: symbol cells from the record, no links, no limit marks.
#include "fixture.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "trade/acct/acctbands.h"
#include "common/symbol/symbolinput.h"
#include "trade/acct/acctqueryrows.h"
#include "trade/acct/acctmatchwnd.h"
#include "trade/acct/acctstats.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <iterator>

namespace {

// The loops start at -1 and run past the largest expected code, so the checks also cover
// out-of-range input: a market of -1 or a class of 999 must give false.
TEST_F(AcctRowsTest, MarketsAndTradeClasses) {
    for (int market = -1; market <= 99; ++market)
        EXPECT_EQ(CAuthMatchReportRec::IsTwoLegMarket(market), market == 3 || market == 6) << market;
    for (int cls = -1; cls <= 999; ++cls)
        EXPECT_EQ(CAuthMatchReportRec::IsShareQuantityClass(cls), cls == 1 || cls == 9) << cls;
}

// The rule behind the table is ordered quantity minus the row's own fill and its sub lines' fills,
// divided by the trading unit. In the two-leg markets the summed fills are halved first, with the
// fraction dropped. The futures case is not halved: 5 - (2 + 1 + 1) = 1.
TEST_F(AcctRowsTest, RemainQuantityCountsSubLinesAndHalvesTwoLegFills) {
    struct Case {
        int market, qty, filled;
        std::vector<int> subLines;
        int want;
    };
    const Case cases[] = {
        {ACCT_MARKET_FUTSPREAD, 2, 1, {1}, 1},       // (2 - (1 + 1) / 2) / 1
        {ACCT_MARKET_OPTCOMBO, 3, 1, {}, 3},         // one leg of a fill counts for nothing
        {ACCT_MARKET_FUTURES, 5, 2, {1, 1}, 1},
        {ACCT_MARKET_TWSTOCK, 3000, 1000, {1000}, 1000},  // no trading unit known: 1
        {ACCT_MARKET_TWSTOCK, 1000, 1000, {}, 0},
    };
    for (const Case& c : cases) {
        AuthMatchData rec;
        rec.Market = c.market;
        rec.Symbol = "2330";
        // Class 0 is neither 1 nor 9, so the quantities do not count as shares and the trading
        // unit applies as divisor.
        rec.TradeClass = 0;
        rec.Qty = c.qty;
        rec.FilledQty = c.filled;
        // The fills of the sub lines are added to the row's own. For the 3000 case that is 1000 +
        // 1000, which leaves 1000.
        for (int s : c.subLines) {
            AuthMatchData sub;
            sub.FilledQty = s;
            rec.SubLines.push_back(sub);
        }
        // The function is called on the bare record, so no row, control or colour set is needed.
        // The message names market and quantity because two cases share the stock market.
        EXPECT_EQ(CAuthMatchReportRec::GetRemainQuantity(rec), c.want) << c.market << " " << c.qty;
    }
}

TEST_F(AcctRowsTest, SortRowsFromTheDaysLinesWithoutASymbol) {
    // The rows below are built from entries found in this vector, so it is kept as a local for the
    // whole test.
    const std::vector<AuthMatchData> lines = DayLines();
    ASSERT_EQ(lines.size(), 5u);
    // One colour set is shared by the rows of this test. The child row is later checked to hold
    // this same object and not a copy of it.
    auto colors = std::make_shared<CMatchColorSet>(1);

    // an order filled in two lines: the first fill in the row, the second a child
    CMatchSortRec filled(*Line(lines, "A0001"), nullptr, colors);
    // A wrong cell count ends the test here, before the column constants are used as indexes.
    ASSERT_EQ(filled.GetItemCount(), MSC_COUNT);
    // The caption is copied into a std::string at once, because the pointer from GetString dies
    // with the temporary CString.
    auto caption = [](CXTPReportRecord& r, int i) { return std::string(r.GetItem(i)->GetCaption(nullptr).GetString()); };
    EXPECT_EQ(caption(filled, MSC_TIME), "09:00:00");
    EXPECT_EQ(caption(filled, MSC_NO), "A0001");
    EXPECT_EQ(caption(filled, MSC_TYPE), "現股買進");
    EXPECT_EQ(caption(filled, MSC_ASKPRICE), "580.00");
    EXPECT_EQ(caption(filled, MSC_ASKAMOUNT), "3");
    EXPECT_EQ(caption(filled, MSC_STATE), "完全成交");
    EXPECT_EQ(caption(filled, MSC_BIDPRICE), "580.00");
    // The row shows its first fill and not the total: 1 here and 2 in the child row, against 3
    // ordered.
    EXPECT_EQ(caption(filled, MSC_BIDAMOUNT), "1");
    // Unlike the fill cell, the remainder counts the child's fill too: 3 - (1 + 2) = 0.
    EXPECT_EQ(caption(filled, MSC_VOLREMAIN), "0");
    EXPECT_EQ(caption(filled, MSC_PRICE), "--") << "no quote";
    EXPECT_EQ(caption(filled, MSC_SOURCE), "--") << "no source table";
    // without a symbol the cell works from the quote id, without link
    auto* symbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(filled.GetItem(MSC_ID));
    // The cast checks the cell's type. The ASSERT stops the test before a null pointer would be
    // used.
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetCompareKey(), filled.GetSymbolID());
    EXPECT_EQ(symbol->GetCaption(nullptr), filled.GetSymbolID());
    EXPECT_EQ(symbol->GetTooltip(), filled.GetSymbolID());
    EXPECT_EQ(symbol->GetHyperlinksCount(), 0);
    EXPECT_EQ(filled.GetMarket(), ACCT_MARKET_TWSTOCK);
    // prices sort by value, the time by its date value
    auto* price = dynamic_cast<CXTPReportRecordItemNumber*>(filled.GetItem(MSC_ASKPRICE));
    ASSERT_NE(price, nullptr);
    EXPECT_DOUBLE_EQ(price->GetValue(), 580.0);
    EXPECT_NE(dynamic_cast<CXTPReportRecordItemDateTime*>(filled.GetItem(MSC_TIME)), nullptr);
    // Just the last eight characters are compared, so what the tip shows before the time is left
    // open.
    EXPECT_EQ(filled.GetItem(MSC_TIME)->GetTooltip().Right(8), CString("09:00:00"));

    ASSERT_TRUE(filled.HasChildren());
    ASSERT_EQ(filled.GetChilds()->GetCount(), 1);
    auto* child = dynamic_cast<CMatchSortRec*>(filled.GetChilds()->GetAt(0));
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetItemCount(), MSC_COUNT);
    // The child row has the full set of columns, but it may fill just the two fill cells. A text
    // in another cell would look like a second order.
    for (int i = 0; i < MSC_COUNT; ++i) {
        if (i == MSC_BIDPRICE || i == MSC_BIDAMOUNT)
            continue;
        EXPECT_EQ(caption(*child, i), "") << i;
    }
    EXPECT_EQ(caption(*child, MSC_BIDPRICE), "579.00");
    EXPECT_EQ(caption(*child, MSC_BIDAMOUNT), "2");
    EXPECT_EQ(child->GetRecord().AuthNo, CString("A0001")) << "a child carries its parent's record";
    EXPECT_EQ(child->GetColorSet(), colors);

    // pending order: blank fill cells, the whole quantity remains
    CMatchSortRec pending(*Line(lines, "A0003"), nullptr, colors);
    EXPECT_EQ(caption(pending, MSC_BIDPRICE), "");
    EXPECT_EQ(caption(pending, MSC_BIDAMOUNT), "");
    EXPECT_EQ(caption(pending, MSC_STATE), "委託中");
    EXPECT_EQ(caption(pending, MSC_VOLREMAIN), "1");
    // Without a second fill there must be no child row, so nothing can be expanded under a pending
    // order.
    EXPECT_FALSE(pending.HasChildren());
    // cancelled: the change code's text, a blank status
    CMatchSortRec cancelled(*Line(lines, "A0004"), nullptr, colors);
    EXPECT_EQ(caption(cancelled, MSC_NOTE), "刪單");
    EXPECT_EQ(caption(cancelled, MSC_TYPE), "現股賣出");
    EXPECT_EQ(caption(cancelled, MSC_STATE), " ");
    // trade class 1: quantities in shares with the prefix, a unit of 1
    CMatchSortRec odd(*Line(lines, "A0005"), nullptr, colors);
    // The prefix is read from the resources, so the expected text follows the string table.
    // Nothing of this order is filled, so both quantity cells show the same 500.
    const std::string prefix = CStrUtil::LoadResourceString(IDS_ACCT_SHARE_QTY_PREFIX).GetString();
    EXPECT_EQ(caption(odd, MSC_ASKAMOUNT), prefix + "500");
    EXPECT_EQ(caption(odd, MSC_VOLREMAIN), prefix + "500");
    // a time of 0 shows "--"
    AuthMatchData noTime = *Line(lines, "A0003");
    noTime.Time = 0;
    CMatchSortRec untimed(noTime, nullptr, colors);
    EXPECT_EQ(caption(untimed, MSC_TIME), "--");
}

// Three rules are separated here: type and order price take their colour from side and status
// together, the state cell from the status alone, and the fill price from the side alone.
TEST_F(AcctRowsTest, SortRowColours) {
    auto colors = std::make_shared<CMatchColorSet>(1);
    struct Case {
        int side, status;
        int typeId, stateId, sideId;
    };
    // Read as side, status, then the three colour ids. Status 501 and 502 behave alike. Side 'S'
    // with status 0 falls back to 1 for the type but still gives 34 for the state and 37 for the
    // side, and the side 'N' gives 1 wherever the side counts.
    const Case cases[] = {
        {'B', 500, 29, 34, 36}, {'B', 501, 31, 35, 36}, {'B', 502, 31, 35, 36}, {'S', 500, 30, 34, 37},
        {'S', 501, 32, 35, 37}, {'S', 502, 32, 35, 37}, {'S', 0, 1, 34, 37},    {'N', 501, 1, 35, 1},
    };
    CXTPReportRow row;  // any row will do for the text colours
    for (const Case& c : cases) {
        AuthMatchData rec;
        rec.AuthNo = "A0009";
        rec.Symbol = "2330";
        rec.Market = 0;
        rec.Side = c.side;
        rec.Status = c.status;
        rec.Price = 580;
        CMatchSortRec r(rec, nullptr, colors);
        // RGB(1, 1, 1) is passed as the default, so a cell that takes no colour of its own would
        // hand this value back.
        auto text = [&](int i) { return r.GetItemTextColor(r.GetItem(i), &row, RGB(1, 1, 1)); };
        // The side is an int, so a failing case prints its character code: 'B' with status 500
        // appears as 66500.
        EXPECT_EQ(text(MSC_TYPE), colors->GetColor(c.typeId)) << c.side << c.status;
        EXPECT_EQ(text(MSC_ASKPRICE), colors->GetColor(c.typeId)) << c.side << c.status;
        EXPECT_EQ(text(MSC_STATE), colors->GetColor(c.stateId)) << c.side << c.status;
        EXPECT_EQ(text(MSC_BIDPRICE), colors->GetColor(c.sideId)) << c.side << c.status;
        EXPECT_EQ(text(MSC_TIME), colors->GetColor(21));
        EXPECT_EQ(text(MSC_BIDAMOUNT), colors->GetColor(38));
        EXPECT_EQ(text(MSC_PRICE), colors->GetColor(1)) << "no quote: no change colour";
        // no symbol: no limit marks, every cell on the row background
        EXPECT_EQ(r.GetItemBkColor(r.GetItem(MSC_ASKPRICE), RGB(7, 7, 7)), RGB(7, 7, 7));
        EXPECT_EQ(r.GetItemBkColor(r.GetItem(MSC_PRICE), RGB(7, 7, 7)), RGB(7, 7, 7));
        // Without an item or without a paint row there is nothing to choose a colour by, and the
        // caller's default must come back unchanged.
        EXPECT_EQ(r.GetItemTextColor(nullptr, &row, RGB(1, 1, 1)), RGB(1, 1, 1));
        EXPECT_EQ(r.GetItemTextColor(r.GetItem(0), nullptr, RGB(1, 1, 1)), RGB(1, 1, 1));
    }
    // This row is given no colour set, yet its two row backgrounds must equal those of a set with
    // index 1.
    CMatchSortRec r;
    EXPECT_EQ(r.GetRowBkColor(TRUE), colors->GetColor(19));
    EXPECT_EQ(r.GetRowBkColor(FALSE), colors->GetColor(20));
}

TEST_F(AcctRowsTest, QueryAndMergedRows) {
    const std::vector<AuthMatchData> lines = DayLines();
    auto colors = std::make_shared<CMatchColorSet>(0);
    auto caption = [](CXTPReportRecord& r, int i) { return std::string(r.GetItem(i)->GetCaption(nullptr).GetString()); };

    // A copy of the day's line is turned into a fill with figures that fit together: 1,000 at
    // 581.00 makes 581,000.
    AuthMatchData fill = *Line(lines, "A0002");
    fill.Kind = ACCT_KIND_FILL;
    fill.Qty = 1000;
    fill.Amount = 581000;
    CMatchQueryRec q(fill, nullptr, colors);
    ASSERT_EQ(q.GetItemCount(), MQC_COUNT);
    EXPECT_FALSE(q.HasChildren());
    EXPECT_EQ(caption(q, MQC_TYPE), "現股賣出");
    EXPECT_EQ(caption(q, MQC_BIDAMOUNT), "1,000");
    EXPECT_EQ(caption(q, MQC_BIDPRICE), "581.00");
    EXPECT_EQ(caption(q, MQC_BIDTOTAL), "581,000");
    // The row was built with a null symbol, so the three quote cells show the placeholder and the
    // price cell takes colour 1.
    EXPECT_EQ(caption(q, MQC_PRICE), "--");
    EXPECT_EQ(caption(q, MQC_PRICEFLUCTUATION), "--");
    EXPECT_EQ(caption(q, MQC_VOLUME), "--");
    CXTPReportRow row;
    EXPECT_EQ(q.GetItemTextColor(q.GetItem(MQC_NO), &row, 0), colors->GetColor(59));
    EXPECT_EQ(q.GetItemTextColor(q.GetItem(MQC_PRICE), &row, 0), colors->GetColor(1));
    EXPECT_EQ(q.GetRowBkColor(TRUE), colors->GetColor(56));
    EXPECT_EQ(q.GetRowBkColor(FALSE), colors->GetColor(57));

    // The merged lines go into a vector of their own, because the unmerged ones are needed again
    // for the pending order further down.
    const std::vector<AuthMatchData> merged = DayLines(true);
    CMatchTradeMergerRec m(*Line(merged, "A0001"), nullptr, colors);
    ASSERT_EQ(m.GetItemCount(), MMC_COUNT);
    EXPECT_EQ(caption(m, MMC_BIDAMOUNT), "1");
    EXPECT_EQ(caption(m, MMC_BIDPRICE), "580.00");
    EXPECT_EQ(caption(m, MMC_BIDTOTAL), "580");
    EXPECT_EQ(caption(m, MMC_BIDTIME), "09:01:00");
    // The added-up quantity is a running sum from parent to child: 1 in this row, then 1 + 2 = 3
    // in the child.
    EXPECT_EQ(caption(m, MMC_ADDUPAMOUNT), "1");
    ASSERT_EQ(m.GetChilds()->GetCount(), 1);
    // The children must be merged rows themselves, as their cells are read by the same column
    // layout.
    auto* child = dynamic_cast<CMatchTradeMergerRec*>(m.GetChilds()->GetAt(0));
    ASSERT_NE(child, nullptr);
    const int filledCells[] = {MMC_BIDAMOUNT, MMC_ADDUPAMOUNT, MMC_BIDPRICE, MMC_BIDTOTAL, MMC_BIDTIME};
    // Cells outside the list must be blank in the child, so the order's own data appears once, in
    // the parent row.
    for (int i = 0; i < MMC_COUNT; ++i) {
        if (std::find(std::begin(filledCells), std::end(filledCells), i) == std::end(filledCells)) {
            EXPECT_EQ(caption(*child, i), "") << i;
        }
    }
    EXPECT_EQ(caption(*child, MMC_BIDAMOUNT), "2");
    EXPECT_EQ(caption(*child, MMC_ADDUPAMOUNT), "3");
    EXPECT_EQ(caption(*child, MMC_BIDPRICE), "579.00");
    // The total belongs to this fill alone: 2 at 579.00 gives 1,158, without the parent's 580.
    EXPECT_EQ(caption(*child, MMC_BIDTOTAL), "1,158");
    EXPECT_EQ(caption(*child, MMC_BIDTIME), "09:02:00");
    // an order without fills: blank fill cells, a single space for the fill time
    CMatchTradeMergerRec pending(*Line(lines, "A0003"), nullptr, colors);
    for (int i : filledCells)
        EXPECT_EQ(caption(pending, i), i == MMC_BIDTIME ? " " : "") << i;
    EXPECT_EQ(m.GetItemTextColor(m.GetItem(MMC_TYPE), &row, 0), colors->GetColor(88));
    EXPECT_EQ(m.GetItemTextColor(m.GetItem(MMC_BIDTOTAL), &row, 0), colors->GetColor(94));
    EXPECT_EQ(m.GetRowBkColor(TRUE), colors->GetColor(77));
}

// The two merged views of the day's fills: two buy fills of one symbol and
// price under two order numbers, an odd lot of another symbol and a fill
// without a symbol.
TEST_F(AcctRowsTest, MergedViewsBlocksSubtotalsAndShareQuantities) {
    auto colors = std::make_shared<CMatchColorSet>(0);
    // Both arrangers below write into this one control, so it has to exist before the first
    // FillRows.
    CreateControl(900, 300, *colors);
    auto rec = [](const char* no, const char* event, long long qty, long long qty2, int seq, const char* symbol,
                  char cls = '0') {
        accttest::StockRec r;
        r.authNo = no;
        r.event = event;
        r.qty = qty;
        r.qty2 = qty2;
        r.seq = seq;
        r.symbol = symbol;
        r.cls = cls;
        return r.str();
    };
    // The records come in pairs per order number: an "01" with a second quantity of 0, then an
    // "88" whose second quantity equals the first. The sequence numbers rise through the whole
    // list from 1 to 8.
    const std::vector<std::string> recs = {
        rec("A0001", "01", 1, 0, 1, "2330"),          rec("A0001", "88", 1, 1, 2, "2330"),
        rec("A0002", "01", 1, 0, 3, "2330"),          rec("A0002", "88", 1, 1, 4, "2330"),
        rec("A0003", "01", 300, 0, 5, "2317", '2'),   rec("A0003", "88", 300, 300, 6, "2317", '2'),
        rec("A0004", "01", 1, 0, 7, ""),              rec("A0004", "88", 1, 1, 8, ""),
    };
    std::string block;
    // The records are joined in list order without a separator, and the call below takes their
    // number from the list, so a record can be added in one place.
    for (const auto& r : recs) block += r;
    CReportRecordModel model;
    ASSERT_EQ(model.LoadRecords(block.data(), static_cast<int>(recs.size()), 128), 1);
    // a fill without a symbol makes a block of its own, which shows nothing
    const std::vector<TradeMergerData>& blocks = model.BuildTradeMerger(false);
    // The three blocks are 2330 with both of its orders, 2317, and the one with the empty symbol.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [](const TradeMergerData& b) {
        return !b.Lines.empty() && b.Lines.front().Symbol.IsEmpty();
    }));
    CReportFontSet fonts;
    CStockkeyPoolMgr pool;
    // Reads the control anew at each call and returns copies of the captions, so a result stays
    // usable after the control is emptied. It takes the top-level records and not their children.
    auto rows = [&] {
        std::vector<std::vector<std::string>> out;
        CXTPReportRecords* records = ctrl.GetRecords();
        for (int i = 0; i < records->GetCount(); ++i) {
            std::vector<std::string> cells;
            for (int k = 0; k < records->GetAt(i)->GetItemCount(); ++k)
                cells.emplace_back(records->GetAt(i)->GetItem(k)->GetCaption(nullptr).GetString());
            out.push_back(cells);
        }
        return out;
    };
    // The captions come from the resources, so a changed text there does not break the row checks.
    const std::string subtotal = CStrUtil::LoadResourceString(IDS_MATCH_SUBTOTAL).GetString();
    const std::string buyText = CStrUtil::LoadResourceString(IDS_MATCH_SUBTOTAL_BUY).GetString();

    CMatchArrangeByAuthNoArranger byOrder(ctrl, fonts);
    // FillRows reads the model and writes into the control, so the records must be loaded by now.
    // The ASSERT matters because the checks below index the rows directly.
    ASSERT_TRUE(byOrder.FillRows(model, pool, colors));
    auto r = rows();
    // per order number: a line each, one buy subtotal, no sell subtotal, a blank line
    // blocks in symbol order: 2317 (the odd lot), then 2330
    ASSERT_EQ(r.size(), 7u) << "2317: line, buy subtotal, blank; 2330: two lines, buy subtotal, blank";
    EXPECT_EQ(r[0][0], "A0003");
    EXPECT_EQ(r[0][4], "@300") << "shares of the odd lot";
    EXPECT_EQ(r[1][0], subtotal);
    EXPECT_EQ(r[1][1], buyText);
    EXPECT_EQ(r[1][2], "") << "no kind and side in a subtotal";
    EXPECT_EQ(r[1][4], "@300");
    EXPECT_EQ(r[2], std::vector<std::string>(7, "")) << "only a buy subtotal, then the blank line";
    EXPECT_EQ(r[3][0], "A0001");
    EXPECT_EQ(r[4][0], "A0002");
    EXPECT_EQ(r[3][4], "1");
    EXPECT_EQ(r[3][6], "--") << "no quote";
    EXPECT_EQ(r[3][1], "2330") << "without a quote the name cell shows the symbol id";
    // The tip is read from the control, as the helper above collects captions alone.
    EXPECT_EQ(ctrl.GetRecords()->GetAt(3)->GetItem(1)->GetTooltip(), CString("2330"))
        << "and keeps it as its tip, by which the live prices find the row";
    EXPECT_EQ(ctrl.GetRecords()->GetAt(5)->GetItem(1)->GetTooltip(), CString("")) << "a subtotal has no tip";
    EXPECT_EQ(r[5][0], subtotal);
    // The subtotal adds the two orders of this symbol: 1 + 1 = 2. The 300 shares of the other
    // block are not carried over.
    EXPECT_EQ(r[5][4], "2");
    EXPECT_EQ(r[6], std::vector<std::string>(7, ""));

    // The control is emptied between the two views, so that the rows counted next belong to the
    // second one alone.
    ctrl.ResetContent(FALSE);
    CMatchStatisticsByBSArranger bySide(ctrl, fonts);
    // The same model serves both views. This one merges by price, so 2330 needs one line where the
    // first view needed two, which makes 3 + 3 = 6 rows.
    ASSERT_TRUE(bySide.FillRows(model, pool, colors));
    r = rows();
    // per symbol and side: the two fills of one price are one line
    ASSERT_EQ(r.size(), 6u);
    // This view has six columns and not seven, so the quantity is found in column 3 here and in
    // column 4 above.
    EXPECT_EQ(r[0][3], "@300");
    EXPECT_EQ(r[1][0], subtotal);
    EXPECT_EQ(r[1][1], buyText) << "the side caption in the kind-and-side column";
    EXPECT_EQ(r[3][0], "2330");
    EXPECT_EQ(r[3][3], "2") << "one line for the two orders";
    EXPECT_EQ(r[4][0], subtotal);
    EXPECT_EQ(r[5], std::vector<std::string>(6, ""));
}

TEST_F(AcctRowsTest, PaintedRowsTakeTheirColoursAndLoseTheSelection) {
    auto colors = std::make_shared<CMatchColorSet>(1);
    CreateControl(900, 200, *colors);
    // Counts the top-level records, to be compared later with the number of visible rows.
    int n = 0;
    for (int i = 0; i < MSC_COUNT; ++i) ctrl.AddColumn(new CXTPReportColumn(i, "欄", 60, FALSE));
    const std::vector<AuthMatchData> lines = DayLines();
    for (const auto& l : lines) {
        ctrl.AddRecord(new CMatchSortRec(l, nullptr, colors));
        ++n;
    }
    // The rows are made from the records by Populate, so it has to follow the adding. Child rows
    // count as visible after ExpandAll.
    ctrl.Populate();
    ctrl.ExpandAll();
    ASSERT_GT(ctrl.GetRows()->GetCount(), n) << "the child rows are shown";
    CXTPReportRow* row0 = ctrl.GetRows()->GetAt(0);
    CXTPReportRow* row1 = ctrl.GetRows()->GetAt(1);
    // The parity comes from the row's index in the control. Both checks use the colour set's own
    // values, so a changed palette does not break them.
    EXPECT_EQ(Metrics(row0, MSC_NO).clrBackground, colors->GetColor(19)) << "row 0 is even";
    EXPECT_EQ(Metrics(row1, MSC_NO).clrBackground, colors->GetColor(20));
    EXPECT_EQ(Metrics(row0, MSC_NO).clrForeground, colors->GetColor(22));

    // a selected row is no longer selected once it was painted
    row1->SetSelected(TRUE);
    // Without this check the later test for no selection would also pass if selecting had done
    // nothing.
    ASSERT_TRUE(row1->IsSelected());
    const std::string path = home.str() + "/rows.png";
    // Rendering to a file makes the control paint, which is the step that must drop the selection.
    // The picture itself is not examined.
    ASSERT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), path.c_str()));
    EXPECT_FALSE(row1->IsSelected());

    // the window's colour-set switch reaches every row and child row
    CReportBandPainter bands;
    bands.ApplyColorSetIndex(ctrl, std::make_shared<CMatchColorSet>(0));
    // A different set with index 0 was passed in, but the rows keep their own object and take over
    // just its index. That is why the set made at the top of this test now reports 0.
    EXPECT_EQ(colors->GetColorSetIndex(), 0);
    // The row pointer from before the switch is used again, so the new colour must show without
    // another Populate.
    EXPECT_EQ(Metrics(row0, MSC_NO).clrBackground, CMatchColorSet::LookupColor(19, true));
}

// A row of text cells only, to see what the colour-set switch gives them.
class TextCellRec : public CAuthMatchReportRec {
public:
    using CAuthMatchReportRec::CAuthMatchReportRec;
    // The overrides return what they were given, or 0, so no colour rule of this class can affect
    // the test.
    COLORREF GetItemBkColor(CXTPReportRecordItem*, COLORREF clrRowBk) override { return clrRowBk; }
    COLORREF GetItemTextColor(CXTPReportRecordItem*, CXTPReportRow*, COLORREF clrDefault) override { return clrDefault; }
    COLORREF GetRowBkColor(BOOL) override { return 0; }
};

// The colour-set switch sets the index into each row's selector and into each
// of its text cells (child rows too); other cells and plain records are left
// to their window.
TEST(AcctColorSetSwitch, ReachesTheRowsAndTheirTextCells) {
    // No fixture and no window here: the switch is checked on the records and cells alone.
    auto shared = std::make_shared<CMatchColorSet>(1);
    CAuthMatchReportCtrl ctrl;
    auto* row = new TextCellRec(nullptr, shared);
    auto* text = new CAuthMatchReportRecordItemText("12", 12);
    // A cell of the kit's own type in the same row, which the switch has to pass over without
    // failing.
    auto* plainItem = new CXTPReportRecordItemText("A");
    row->AddItem(text);
    row->AddItem(plainItem);
    auto* child = new TextCellRec;
    auto childColors = std::make_shared<CMatchColorSet>(1);
    // The child gets a set of its own. If it shared the parent's, its index would change along
    // with the parent's even if the switch never reached the child.
    child->SetColorSet(childColors);
    auto* childText = new CAuthMatchReportRecordItemText("3", 3);
    child->AddItem(childText);
    row->GetChilds()->Add(child);
    ctrl.AddRecord(row);
    auto* other = new CXTPReportRecord;
    auto* otherText = new CAuthMatchReportRecordItemText("x", 0);
    // Set to 1 so that a wrong change to 0 would show in this plain record's cell.
    otherText->SetColorIndex(1);
    other->AddItem(otherText);
    ctrl.AddRecord(other);
    // Both cells start at 1, so that the switch to 0 is a change that can be seen.
    text->SetColorIndex(1);
    childText->SetColorIndex(1);

    CReportBandPainter bands;
    bands.ApplyColorSetIndex(ctrl, std::make_shared<CMatchColorSet>(0));
    EXPECT_EQ(shared->GetColorSetIndex(), 0);
    EXPECT_EQ(text->GetColorIndex(), 0);
    EXPECT_EQ(childColors->GetColorSetIndex(), 0);
    EXPECT_EQ(childText->GetColorIndex(), 0);
    EXPECT_EQ(otherText->GetColorIndex(), 1) << "a plain record is not a report row";

    // Switching back shows that it works in both directions and does not merely reset to 0.
    bands.ApplyColorSetIndex(ctrl, std::make_shared<CMatchColorSet>(1));
    EXPECT_EQ(shared->GetColorSetIndex(), 1);
    EXPECT_EQ(text->GetColorIndex(), 1);
    EXPECT_EQ(childText->GetColorIndex(), 1);
}

// An inventory line without a symbol of the pool: the quote id and its
// caption without link, the missing-value texts and colour 1 in the live
// cells, every quantity as stored (0 included), the day-trade offset last.
TEST_F(AcctRowsTest, InventoryRowWithoutASymbolShowsTheQuoteIdAndNoQuote) {
    // Each figure is set by hand and several are left out, so the table further down can tell
    // stored values from computed ones.
    StoreItemData line;
    line.Symbol = "2330";
    line.Cash.Pre = 2000;
    line.Cash.BuyFilled = 1000;
    line.Cash.SellFilled = 0;
    line.Cash.Remainder = 3000;
    line.Cash.Usability = 2500;
    line.Agent.Pre = 1000;
    line.Agent.SellFilled = 1000;
    line.Certificate.BuyFilled = 2000;
    line.Certificate.Usability = 7;
    line.DayTradeOffset = 0;
    auto colors = std::make_shared<CMatchColorSet>(1);
    CStoreQueryOtherRec row(line, nullptr, colors);
    EXPECT_TRUE(row.IsKindOf(RUNTIME_CLASS(CStoreQueryBaseRec)));
    ASSERT_EQ(row.GetItemCount(), SQC_COUNT);
    // The row holds the id derived from the stored symbol and not the raw symbol, and its market
    // is in turn derived from that id.
    EXPECT_EQ(row.GetSymbolID(), GetQuoteSymbolID(line.Symbol));
    EXPECT_EQ(row.GetSymbolMarket(), CReportRecordModel::GetMarketOfSymbol(row.GetSymbolID().GetString()));
    EXPECT_EQ(row.GetRecord().Certificate.Usability, 7);

    auto* symbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(row.GetItem(SQC_ID));
    ASSERT_NE(symbol, nullptr);
    // The expected caption is built with the same helper and falls back to the id when that gives
    // no text, so the check holds whether or not a name is known.
    CString caption = GetSymbolCaption(row.GetSymbolID(), CString(), TRUE, TRUE);
    if (caption.IsEmpty()) caption = row.GetSymbolID();
    EXPECT_EQ(symbol->GetCaption(nullptr), caption);
    EXPECT_EQ(symbol->GetTooltip(), row.GetSymbolID());
    EXPECT_EQ(symbol->GetHyperlinksCount(), 0) << "no link without a symbol of the pool";

    const CString none = CStrUtil::LoadResourceString(39118);
    // The cells hold the missing-value number while showing a text, so anything that calculates
    // with GetValue must test for kMissing first.
    for (int live : {SQC_PRICERT, SQC_PRICECHANGERATIO}) {
        auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(row.GetItem(live));
        ASSERT_NE(cell, nullptr) << live;
        EXPECT_EQ(cell->GetValue(), static_cast<double>(QuoteValueText::kMissing)) << live;
        EXPECT_EQ(cell->GetCaption(nullptr), none) << live;
        // A null paint row is accepted here and the colour still comes from the set, unlike in the
        // sort rows, which return the default.
        EXPECT_EQ(row.GetItemTextColor(cell, nullptr, RGB(1, 2, 3)), colors->GetColor(1)) << live;
        EXPECT_EQ(row.GetItemBkColor(cell, RGB(9, 9, 9)), RGB(9, 9, 9)) << "no limit mark without a quote";
    }
    // Nothing is recomputed: the certificate line has 2000 bought, yet its remainder stays 0
    // because none was stored. Fields not set above are expected as 0.
    const struct {
        int column;
        double value;
    } quantities[] = {
        {SQC_CASHPRE, 2000},        {SQC_CASHBUY, 1000},         {SQC_CASHSELL, 0},
        {SQC_CASHREMAINDER, 3000},  {SQC_CASHUSABILITY, 2500},   {SQC_AGENTPRE, 1000},
        {SQC_AGENTBUY, 0},          {SQC_AGENTSELL, 1000},       {SQC_AGENTREMAINDER, 0},
        {SQC_AGENTUSABILITY, 0},    {SQC_CERTIFICATEPRE, 0},     {SQC_CERTIFICATEBUY, 2000},
        {SQC_CERTIFICATESELL, 0},   {SQC_CERTIFICATEREMAINDER, 0}, {SQC_CERTIFICATEUSABILITY, 7},
        {SQC_EQUEL, 0},
    };
    for (const auto& q : quantities) {
        auto* cell = dynamic_cast<CAuthMatchReportRecordItemNumber*>(row.GetItem(q.column));
        ASSERT_NE(cell, nullptr) << q.column;
        EXPECT_DOUBLE_EQ(cell->GetValue(), q.value) << q.column;
        EXPECT_FALSE(cell->GetCaption(nullptr).IsEmpty()) << q.column << " shown, 0 included";
        EXPECT_EQ(row.GetItemTextColor(cell, nullptr, RGB(1, 2, 3)), colors->GetColor(144)) << q.column;
    }
    EXPECT_EQ(row.GetItem(SQC_CERTIFICATEPRE)->GetCaption(nullptr), CString("0"));
    EXPECT_EQ(row.GetItemTextColor(symbol, nullptr, RGB(1, 2, 3)), colors->GetColor(144));
    EXPECT_EQ(row.GetRowBkColor(TRUE), colors->GetColor(142));
    EXPECT_EQ(row.GetRowBkColor(FALSE), colors->GetColor(143));
    // an item past the layout keeps the kit's colour
    CXTPReportRecord wider;
    // The loop runs one step past the layout, so the last item has the index SQC_COUNT. The row
    // goes by the item's index, which is why items of another record will do.
    for (int i = 0; i <= SQC_COUNT; ++i) wider.AddItem(new CXTPReportRecordItem);
    EXPECT_EQ(row.GetItemTextColor(wider.GetItem(SQC_COUNT), nullptr, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(row.GetItemTextColor(nullptr, nullptr, RGB(1, 2, 3)), RGB(1, 2, 3));

    // the empty row of the default constructor
    CStoreQueryOtherRec empty;
    EXPECT_TRUE(empty.GetRecord().Symbol.IsEmpty());
    EXPECT_EQ(empty.GetRecord().DayTradeOffset, 0);
}

} // namespace

// Margin positions without a symbol of the pool, by credit kind: the kind's
// text and colour, the quantity in lots, the answer's ratio shown even at 0,
// the computed ratio hidden without a price, "--" for a missing date.
TEST_F(AcctRowsTest, FinanceRowsByCreditKindWithoutASymbol) {
    auto colors = std::make_shared<CMatchColorSet>(1);
    const time_t bought = 1767225600;  // a day of the year
    // The third case combines the fallbacks: an unknown kind gives an empty text and colour 1, and
    // a negative date counts as missing just like 0. The ratio 166.666 shows the rounding to two
    // decimals.
    const struct {
        int creditKind;
        UINT kindText;   // 0: empty
        int textColor;
        double answerRatio;
        const char* answerText;
        time_t date;
    } cases[] = {
        {5, IDS_FINANCE_KIND_MARGIN, 165, 166.666, "166.67%", bought},
        {6, IDS_FINANCE_KIND_SHORT, 166, 0, "0.00%", 0},
        {0, 0, 1, 12.5, "12.50%", -5},
    };
    for (const auto& c : cases) {
        FinanceDetailData line;
        line.Symbol = "2330";
        line.Qty = 3500;
        line.CreditKind = c.creditKind;
        line.Date = c.date;
        line.Amount1 = 60000;
        line.Amount2 = 24000;
        line.Amount3 = c.answerRatio;
        CFinanceQueryPreRec row(line, nullptr, colors);
        ASSERT_EQ(row.GetItemCount(), FQC_COUNT) << c.creditKind;
        EXPECT_TRUE(row.IsKindOf(RUNTIME_CLASS(CAuthMatchReportRec)));
        EXPECT_EQ(row.GetSymbolID(), GetQuoteSymbolID(line.Symbol));

        EXPECT_EQ(row.GetItem(FQC_TYPE)->GetCaption(nullptr),
                  c.kindText ? CStrUtil::LoadResourceString(c.kindText) : CString()) << c.creditKind;
        // The lot size is held at 1 or more, since it is used as a divisor below. The division is
        // done in integers: with a unit of 1000, 3500 would give 3 and not 3.5.
        const int unit = std::max(
            CReportRecordModel::GetLotSize(row.GetSymbolMarket(), 999, row.GetSymbolID().GetString()), 1);
        auto* qty = dynamic_cast<CAuthMatchReportRecordItemNumber*>(row.GetItem(FQC_AMOUNT));
        ASSERT_NE(qty, nullptr);
        EXPECT_DOUBLE_EQ(qty->GetValue(), static_cast<double>(3500 / unit)) << "whole lots, truncated";

        EXPECT_EQ(row.GetItem(FQC_PREPRESERVERATIO)->GetCaption(nullptr), CString(c.answerText)) << c.creditKind;
        auto* computed = dynamic_cast<CAuthMatchReportRecordItemNumber*>(row.GetItem(FQC_PRESERVERATIO));
        ASSERT_NE(computed, nullptr);
        // The two ratio cells treat 0 differently: this one goes blank, while the answer's ratio
        // in the second case must read "0.00%".
        EXPECT_DOUBLE_EQ(computed->GetValue(), 0) << "no price without a symbol of the pool";
        EXPECT_TRUE(computed->GetCaption(nullptr).IsEmpty()) << c.creditKind;
        // Both amounts are written as doubles because the elements of the braced list must have
        // one common type.
        for (const auto& [column, amount] : {std::pair{FQC_COLLATERAL, 60000.0}, std::pair{FQC_GUARANTEE, 24000.0}}) {
            auto* cell = dynamic_cast<CAuthMatchReportRecordItemNumber*>(row.GetItem(column));
            ASSERT_NE(cell, nullptr) << column;
            EXPECT_DOUBLE_EQ(cell->GetValue(), amount) << column;
        }

        CXTPReportRecordItem* date = row.GetItem(FQC_BIDDATE);
        // The cell shows the day and the tip adds the time. The expected texts use the same
        // conversion from time_t, so the check does not depend on the time zone.
        if (c.date > 0) {
            EXPECT_EQ(date->GetCaption(nullptr), COleDateTime(c.date).Format("%Y/%m/%d"));
            EXPECT_EQ(date->GetTooltip(), COleDateTime(c.date).Format("%Y/%m/%d %H:%M:%S"));
        } else {
            EXPECT_EQ(date->GetCaption(nullptr), CString("--")) << c.date;
        }

        auto* price = dynamic_cast<CXTPReportRecordItemNumber*>(row.GetItem(FQC_PRICE));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetValue(), static_cast<double>(QuoteValueText::kMissing));
        EXPECT_EQ(price->GetCaption(nullptr), CStrUtil::LoadResourceString(39118));

        // The kind's colour covers the whole row, the price cell without a quote included. In the
        // inventory rows such a cell takes colour 1 instead.
        for (int i = 0; i < FQC_COUNT; ++i) {
            EXPECT_EQ(row.GetItemTextColor(row.GetItem(i), nullptr, RGB(1, 2, 3)), colors->GetColor(c.textColor))
                << c.creditKind << " column " << i;
            EXPECT_EQ(row.GetItemBkColor(row.GetItem(i), RGB(9, 9, 9)), RGB(9, 9, 9)) << "no cell background";
        }
        EXPECT_EQ(row.GetRowBkColor(TRUE), colors->GetColor(163));
        EXPECT_EQ(row.GetRowBkColor(FALSE), colors->GetColor(164));
        // The item index is again one past the layout, and the caller's default must come back
        // instead of the kind's colour.
        CXTPReportRecord wider;
        for (int i = 0; i <= FQC_COUNT; ++i) wider.AddItem(new CXTPReportRecordItem);
        EXPECT_EQ(row.GetItemTextColor(wider.GetItem(FQC_COUNT), nullptr, RGB(1, 2, 3)), RGB(1, 2, 3));
    }
    // A row made without data must hold an empty record and not stray values, so its getters can
    // be used at once.
    CFinanceQueryPreRec empty;
    EXPECT_TRUE(empty.GetRecord().Symbol.IsEmpty());
    EXPECT_EQ(empty.GetRecord().CreditKind, 0);
}
