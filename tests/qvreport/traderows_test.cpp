// The report library's strategy-leg and emerging-stock rows of the
// multi-order grids: their cells, values, choices and button actions.
#include "fixture.h"

#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"

#include <string>
#include <vector>

namespace {

// Builds a strategy leg and an emerging-stock order, hands each to its row class and checks the
// finished cells by position, casting a cell where its class matters before its value is read. The
// order helpers fill a COrder, Actions makes the button lists, and the choice helpers turn a
// drop-list into a plain vector that can be compared whole. A row keeps the pointer to its order,
// so each test declares the order before the row. The last test lays out a row of its own class
// through the static AddCells and covers rows without an order.
CString TradeRowsText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The choices (data) of a drop-list cell, in order.
std::vector<DWORD_PTR> ChoiceData(CXTPReportRecordItem* item) {
    std::vector<DWORD_PTR> data;
    // A null item or a cell without edit options leaves this null. The loop then ends at its first
    // check and the caller gets an empty vector, so a wrong cell shows up as a failed comparison
    // and not as a crash.
    CXTPReportRecordItemEditOptions* options = item ? item->GetEditOptions(nullptr, FALSE) : nullptr;
    for (int i = 0; options && i < options->GetConstraints()->GetCount(); ++i)
        data.push_back(options->GetConstraints()->GetAt(i)->m_dwData);
    return data;
}

// Walks the same constraints in the same order as ChoiceData, so index i of both vectors speaks of
// the same choice.
std::vector<std::string> ChoiceTexts(CXTPReportRecordItem* item) {
    std::vector<std::string> texts;
    CXTPReportRecordItemEditOptions* options = item ? item->GetEditOptions(nullptr, FALSE) : nullptr;
    for (int i = 0; options && i < options->GetConstraints()->GetCount(); ++i)
        texts.push_back(options->GetConstraints()->GetAt(i)->m_strConstraint.GetString());
    return texts;
}

// A sell of 2 at a price of 125. The price type is not set here, yet the first test expects the
// row to show VT_PT_LIMIT, so the tests rely on a new order starting with it.
COrder StrategyLeg() {
    COrder o;
    o.DealType = VT_DEAL_OPTION;
    o.TT = VT_TT_OPTION;
    o.OrderFlags = VT_FLAG_STRATEGY;
    o.ID = "TXO17500A7";
    o.StockID = "TXO17500A7.TF";
    o.Account = "9800077";
    o.AccountText2 = "王小明";
    o.BS = VT_BS_SELL;
    o.Vol = 2;
    o.Offset = VT_OFFSET_AUTO;
    o.Cond = VT_COND_ROD;
    // EXPECT and not ASSERT: the ASSERT macros of GoogleTest return without a value, which does
    // not compile in a function that returns an order.
    EXPECT_TRUE(VTPrice::FromText("125", &o.Price));
    return o;
}

// The trade type is set to cash, while the row is expected to show the text of VT_TT_EMERGING. The
// text in that cell therefore does not follow TT.
COrder EmergingOrder() {
    COrder o;
    o.DealType = VT_DEAL_EMERGING;
    o.TT = VT_TT_CASH;
    o.ID = "7556";
    o.StockID = "7556.TWO";
    o.Account = "9800077";
    o.AccountText2 = "王小明";
    o.MarketName = "興櫃";
    o.CurrencyName = "台幣";
    o.BS = VT_BS_BUY;
    o.Vol = 1500;
    EXPECT_TRUE(VTPrice::FromText("38.5", &o.Price));
    return o;
}

// Makes a new list on each call, and no test deletes one, so give each list to a single row. The
// second number of an entry comes back as the action's nValue.
CActionArgs* Actions(std::initializer_list<std::pair<int, int>> entries) {
    auto* list = new CActionArgs;
    for (auto [id, image] : entries) list->Add(id, image);
    return list;
}

} // namespace

// A leg of an option strategy: the futures and options layout, its side and
// contract fixed by the strategy, the open/close codes the market kind takes.
TEST(TradeRecRows, TheStrategyRowShowsTheLegInTheFuturesAndOptionsLayout) {
    COrder o = StrategyLeg();
    CStockTradeRec::TradeRecStrategy row(TRUE, Actions({{DAT_ACTION_DELETE, 5}}), &o);
    // The row returns the very pointer it was given and not a copy, so the order has to outlive
    // the row.
    EXPECT_EQ(row.GetOrder(), &o);
    // ASSERT ends the test on a row with another number of cells, before the fixed positions below
    // are read.
    ASSERT_EQ(row.GetItemCount(), CStockTradeRec::TradeRecStrategy::kItems);
    EXPECT_TRUE(row.GetItem(0)->IsChecked());
    auto* buttons = dynamic_cast<CDatRecItemButton*>(row.GetItem(1));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetActions()->GetSize(), 1);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nActionID, DAT_ACTION_DELETE);
    EXPECT_EQ(row.GetItem(2)->GetCaption(nullptr), "9800077 王小明");
    auto* side = dynamic_cast<CDatRecItemCombo*>(row.GetItem(3));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetSelItemData(), static_cast<DWORD_PTR>(VT_BS_SELL));
    EXPECT_FALSE(side->IsEnabled()) << "the strategy fixes the side";
    auto* contract = dynamic_cast<CReportRecordItemProdID*>(row.GetItem(4));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(dynamic_cast<CDatRecItemSymbolSearch*>(contract), nullptr) << "no search: the contract is the strategy's";
    EXPECT_EQ(contract->GetCaption(nullptr), "TXO17500A7");
    EXPECT_TRUE(row.GetItem(5)->GetCaption(nullptr).IsEmpty());
    EXPECT_EQ(dynamic_cast<CDatRecItemButtonText*>(row.GetItem(5)), nullptr);
    auto* now = dynamic_cast<CReportRecordItemNumber*>(row.GetItem(6));
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->GetCaption(nullptr).IsEmpty()) << "no quote yet";
    auto* vol = dynamic_cast<CDatRecItemComboSpin*>(row.GetItem(7));
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->GetValue(), 2);
    auto* price = dynamic_cast<CDatRecItemComboSpinButton*>(row.GetItem(8));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetValue(), 125);
    EXPECT_EQ(price->GetPriceType(), VT_PT_LIMIT);
    EXPECT_TRUE(price->IsButtonActive());
    ASSERT_NE(dynamic_cast<CDatRecItemComboOffset*>(row.GetItem(9)), nullptr);
    // The vectors are compared whole, so the order of the choices counts as well: one that is
    // added, dropped or moved fails the test.
    EXPECT_EQ(ChoiceData(row.GetItem(9)),
              (std::vector<DWORD_PTR>{VT_OFFSET_AUTO, VT_OFFSET_OPEN, VT_OFFSET_CLOSE}));
    // The expected captions are loaded from the string resources, so rewording a resource does not
    // break this check, but using another id does.
    EXPECT_EQ(ChoiceTexts(row.GetItem(9)),
              (std::vector<std::string>{TradeRowsText(57775).GetString(), TradeRowsText(57772).GetString(),
                                        TradeRowsText(57773).GetString()}));
    EXPECT_EQ(row.GetItem(9)->GetCaption(nullptr), TradeRowsText(57775));
    ASSERT_NE(dynamic_cast<CDatRecItemComboCond*>(row.GetItem(10)), nullptr);
    EXPECT_EQ(ChoiceData(row.GetItem(10)),
              (std::vector<DWORD_PTR>{VT_COND_ROD, VT_COND_IOC, VT_COND_FOK}));
    EXPECT_EQ(ChoiceTexts(row.GetItem(10)), (std::vector<std::string>{"ROD", "IOC", "FOK"}));
}

// A market price or a two-leg option order cannot rest: IOC and FOK only.
TEST(TradeRecRows, TheStrategyRowsConditionsFollowThePriceAndTradeType) {
    struct Case {
        int tt, pt;
        std::vector<DWORD_PTR> conds;
    } const cases[] = {
        {VT_TT_OPTION, VT_PT_LIMIT, {VT_COND_ROD, VT_COND_IOC, VT_COND_FOK}},
        {VT_TT_OPTION, VT_PT_MARKET, {VT_COND_IOC, VT_COND_FOK}},
        {VT_TT_OPTION_COMBO, VT_PT_LIMIT, {VT_COND_IOC, VT_COND_FOK}},
    };
    // Either reason alone takes ROD away. A single leg at a limit price keeps all three
    // conditions; the same leg at a market price has IOC and FOK left, and so has the two-leg
    // order although its price is a limit.
    for (const Case& c : cases) {
        // Each case starts from a fresh order. Its Cond stays ROD throughout, even where ROD is no
        // longer among the choices; the test looks at the list and not at the selected condition.
        COrder o = StrategyLeg();
        o.TT = c.tt;
        o.PT = c.pt;
        CStockTradeRec::TradeRecStrategy row(FALSE, Actions({{DAT_ACTION_DELETE, 5}}), &o);
        EXPECT_EQ(ChoiceData(row.GetItem(10)), c.conds) << c.tt << " " << c.pt;
        auto* price = dynamic_cast<CDatRecItemComboSpinButton*>(row.GetItem(8));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetPriceType(), c.pt);
    }
}

// An emerging-stock order: the stock layout, its trade type as text, no
// credit, the volume in shares, limit prices only and one button cell that
// deletes and sends the row.
TEST(TradeRecRows, TheEmergingRowShowsTheOrderInTheStockLayout) {
    COrder o = EmergingOrder();
    // The send action arrives in a list of its own as the last argument. The row joins both lists
    // in one cell, the delete action first, which gives the two actions checked below.
    CStockTradeRec::TradeRecEmerge row(FALSE, Actions({{DAT_ACTION_DELETE, 5}}), &o, Actions({{DAT_ACTION_SEND, 7}}));
    EXPECT_EQ(row.GetOrder(), &o);
    ASSERT_EQ(row.GetItemCount(), CStockTradeRec::TradeRecEmerge::kItems);
    EXPECT_FALSE(row.GetItem(0)->IsChecked());
    auto* buttons = dynamic_cast<CDatRecItemButton*>(row.GetItem(1));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetActions()->GetSize(), 2);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nActionID, DAT_ACTION_DELETE);
    EXPECT_EQ(buttons->GetActions()->GetAt(1)->nActionID, DAT_ACTION_SEND);
    EXPECT_EQ(buttons->GetActions()->GetAt(1)->nValue, 7);
    EXPECT_EQ(row.GetItem(2)->GetCaption(nullptr), "9800077 王小明");
    EXPECT_EQ(row.GetItem(3)->GetCaption(nullptr), CTradeFormatUtil::FormatStockTypeString(VT_TT_EMERGING));
    // Fails just for a cell that is both editable and a combo; either one alone is accepted.
    EXPECT_FALSE(row.GetItem(3)->IsEditable() && dynamic_cast<CDatRecItemCombo*>(row.GetItem(3)));
    EXPECT_TRUE(row.GetItem(4)->GetCaption(nullptr).IsEmpty()) << "no credit trading";
    auto* side = dynamic_cast<CDatRecItemCombo*>(row.GetItem(5));
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->IsEnabled());
    EXPECT_EQ(side->GetSelItemData(), static_cast<DWORD_PTR>(VT_BS_BUY));
    EXPECT_EQ(row.GetItem(6)->GetCaption(nullptr), "興櫃");
    EXPECT_EQ(row.GetItem(7)->GetCaption(nullptr), "7556");
    ASSERT_NE(dynamic_cast<CReportRecordItemNumber*>(row.GetItem(8)), nullptr);
    auto* vol = dynamic_cast<CDatRecItemComboSpin*>(row.GetItem(9));
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->GetValue(), 1500) << "shares";
    auto* price = dynamic_cast<CDatRecItemComboSpinButton*>(row.GetItem(10));
    ASSERT_NE(price, nullptr);
    EXPECT_DOUBLE_EQ(price->GetValue(), 38.5);
    EXPECT_FALSE(price->IsButtonActive()) << "limit prices only";
    EXPECT_EQ(row.GetItem(11)->GetCaption(nullptr), "台幣");
}

// A derived row gives the layouts its own volume cell; without an order the
// rows keep only their check box and buttons.
TEST(TradeRecRows, ARowOfItsOwnClassGivesTheVolumeCellAndNoOrderBuildsNoLayout) {
    struct OwnVolume : CDatRecItemComboSpin {
        using CDatRecItemComboSpin::CDatRecItemComboSpin;
    };
    struct OwnRow : CStockTradeRec {
        OwnRow(COrder* o) : CStockTradeRec(FALSE, Actions({{DAT_ACTION_DELETE, 5}}), o, nullptr) {}
        // The layout asks the row for its volume cell through this virtual method, so the override
        // is enough to put another class at position 7.
        CDatRecItemComboSpin* NewVolumeCell(double v, int n) override { return new OwnVolume(v, 0, n); }
    };
    COrder o = StrategyLeg();
    OwnRow row(&o);
    // AddCells is static and takes the row to fill, so it also works on a row that is not a
    // TradeRecStrategy. The text passed here comes back as the second text of the contract cell.
    CStockTradeRec::TradeRecStrategy::AddCells(&row, "台指選", 2);
    ASSERT_EQ(row.GetItemCount(), CStockTradeRec::TradeRecStrategy::kItems);
    EXPECT_NE(dynamic_cast<OwnVolume*>(row.GetItem(7)), nullptr);
    EXPECT_EQ(dynamic_cast<CReportRecordItemProdID*>(row.GetItem(4))->GetText2(), "台指選");

    OwnRow bare(nullptr);
    CStockTradeRec::TradeRecEmerge::AddCells(&bare, "", 2);
    EXPECT_EQ(bare.GetItemCount(), 0);
    // With a null order AddCells adds nothing, as the bare row shows, so these three cells come
    // from the constructor of TradeRecEmerge itself.
    CStockTradeRec::TradeRecEmerge empty(TRUE, Actions({{DAT_ACTION_DELETE, 5}}), nullptr, nullptr);
    EXPECT_EQ(empty.GetItemCount(), 3);
}
