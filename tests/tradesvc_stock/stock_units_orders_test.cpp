// The stock order requests on fixed answers: parameters, output fields and
// the order records of the host's list.
#include "stock_units_env.h"

#include "tshld/razservice.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

// A trading-unit provider that counts its questions.
struct Units : IRAZLotSizeProvider {
    // The provider lives as long as the fixture, so the count adds up over several RunUnit calls;
    // a test sets it to 0 before the call it measures.
    int asked = 0;
    int size = 1000;
    int GetLotSize(int, const char*) override {
        ++asked;
        return size;
    }
};

// Puts the provider into the process-wide service before each test and takes it out afterwards.
// Without the reset the service would be left pointing at a member that is destroyed with the
// fixture.
class StockUnitOrders : public ::testing::Test {
protected:
    void SetUp() override { RAZService::Instance().SetLotSizeProvider(&units); }
    void TearDown() override { RAZService::Instance().SetLotSizeProvider(nullptr); }
    Units units;
};

// Builds a twelve-text item in the layout of sub-command 1. A text's index is the number in its
// parameter name: the side at index 3 goes out as "p3", the quantity at index 5 as "p5" and "PB"
// at index 10 as "p10".
RAZTextList NewOrder(const std::string& tt, const std::string& side, const std::string& qty) {
    return {"x", tt, "0", side, "2330", qty, "L", "580", "", "CID9", "PB", "PT"};
}

// The parameter carries the quantity as typed, while the record holds shares. Trade types "0",
// "2", "" and "02" multiply by the trading unit, so 3 becomes 3 * 1000 = 3000; "1" and "5" take
// the number as shares and do not ask the provider. A quantity of "x" counts as 0, yet the unit is
// still asked for once.
TEST_F(StockUnitOrders, NewOrderQuantitiesAreSharesInTheRecordOnly) {
    struct Case {
        const char* tt;
        const char* qty;
        const char* shares;
        int asked;
    } cases[] = {{"0", "3", "3000", 1}, {"2", "3", "3000", 1}, {"", "3", "3000", 1}, {"1", "500", "500", 0},
                 {"5", "40", "40", 0},  {"0", "x", "0", 1},    {"02", "1", "1000", 1}};
    for (const Case& k : cases) {
        units.asked = 0;
        auto u = RunUnit({2, 1, {NewOrder(k.tt, "1", k.qty)}});
        ASSERT_EQ(u->Count(), 1u) << k.tt;
        EXPECT_EQ(u->Params()["p5"], k.qty) << k.tt;
        EXPECT_EQ(u->Rec<R>(0).Member(R::Qoriginal), k.shares) << k.tt;
        EXPECT_EQ(units.asked, k.asked) << k.tt;
    }
}

// Both steps, reading the digits and multiplying by 1000, stop at the ends of the 64-bit range
// instead of wrapping. Twenty nines already stop at the maximum when read. -9223372036854775 *
// 1000 still fits, but one unit further gives -9223372036854776000, below the minimum, and ends at
// -9223372036854775808.
TEST_F(StockUnitOrders, AbsurdQuantitiesSaturate) {
    auto u = RunUnit({2, 1, {NewOrder("0", "1", "99999999999999999999")}});
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qoriginal), "9223372036854775807");
    auto neg = RunUnit({2, 1, {NewOrder("0", "1", "-9223372036854775")}});
    EXPECT_EQ(neg->Rec<R>(0).Member(R::Qoriginal), "-9223372036854775000");
    auto more = RunUnit({2, 1, {NewOrder("0", "1", "-9223372036854776")}});
    EXPECT_EQ(more->Rec<R>(0).Member(R::Qoriginal), "-9223372036854775808");
    // The holdings query adds and subtracts with the same limits. Text 8 is the maximum plus 5,
    // and text 9 also subtracts -3, so both pass the upper end and stay there.
    auto held = RunUnit({2, 6, {}, Rows("<Row Qty0Info1='9223372036854775807' Qty3Info1='5' Qty0Info5='-3' />")});
    EXPECT_EQ(held->block.records.at(0)->Member(8), "9223372036854775807");
    EXPECT_EQ(held->block.records.at(0)->Member(9), "9223372036854775807");
}

// The record starts from the item and the account: AID is the second text of the first account.
// The side is kept as its number in the record but sent as a letter, "2" becoming "S".
// PromoteBroker is taken over for trade type "5" and stays empty for "0", though the item gives
// "PB" both times.
TEST_F(StockUnitOrders, NewOrderRecordFromTheItem) {
    auto u = RunUnit({2, 1, {NewOrder("5", "2", "40")}});
    R& r = u->Rec<R>(0);
    EXPECT_EQ(r.Member(R::AID), "S120000001");
    EXPECT_EQ(r.Member(R::TT), "5");
    EXPECT_EQ(r.Member(R::BS), "2");
    EXPECT_EQ(r.Member(R::StockID), "2330");
    EXPECT_EQ(r.Member(R::PriceType), "L");
    EXPECT_EQ(r.Member(R::Price), "580");
    EXPECT_EQ(r.Member(R::CID), "CID9");
    EXPECT_EQ(r.Member(R::PromoteBroker), "PB");
    EXPECT_EQ(r.Member(R::PayType), "PT");
    EXPECT_EQ(u->Params()["p3"], "S");
    EXPECT_EQ(u->Params()["p10"], "PB");
    auto other = RunUnit({2, 1, {NewOrder("0", "7", "1")}});
    EXPECT_EQ(other->Rec<R>(0).Member(R::PromoteBroker), "");
    EXPECT_EQ(other->Rec<R>(0).Member(R::BS), "7");
    EXPECT_EQ(other->Params()["p3"], "");
    // operator[] would add a missing key, so the check above alone cannot tell an empty "p3" from
    // none. Asking a fresh map for the count shows that a side without a letter still sends the
    // parameter.
    EXPECT_EQ(other->Params().count("p3"), 1u);
    // Two items: nothing is sent of them and no record is made.
    auto two = RunUnit({2, 1, {NewOrder("0", "1", "1"), NewOrder("0", "1", "1")}});
    EXPECT_EQ(two->Count(), 0u);
    EXPECT_EQ(two->Params().count("p0"), 0u);
    // No record list: the same parameters, no record.
    UnitCall none{2, 1, {NewOrder("0", "1", "2")}};
    // Without a caller block on the result there is nowhere to put records, and building the
    // parameters must work all the same.
    none.recordList = false;
    auto without = RunUnit(none);
    EXPECT_EQ(without->Params()["p5"], "2");
    EXPECT_EQ(without->Count(), 0u);
}

// Field 0 and the record's Type come from IsPreOrder unless the row has a Type, which wins. Field
// 5 is "1" when Code is absent or "0", and "0" for "E9". In mode 1 the cancelled quantity depends
// on State: 95 gives 0, 97 gives 5000 - 3000 = 2000 by Qcurrent, and 10 gives 5000 - 2000 = 3000
// by Qnext. "A95" does not start with a digit and counts as 0, so with no Qnext the whole 5000
// results.
TEST_F(StockUnitOrders, NewOrderAnswerFieldsAndCompletion) {
    struct Case {
        std::string attrs;
        std::string f0, f4, f5;
        std::string state, qcancel, mark;
    } cases[] = {
        {"IsPreOrder='y'", "1", "0", "1", "", "", ""},
        {"Type='0' IsPreOrder='Y' Code='0'", "0", "0", "1", "", "", ""},
        {"Mode='1' State='95' Qoriginal='5000' Qcurrent='3000' Qnext='2000' Code='E9'", "0", "1", "0", "95", "0", "1"},
        {"Mode='1' State='97' Qoriginal='5000' Qcurrent='3000' Qnext='2000'", "0", "1", "1", "97", "2000", "0"},
        {"Mode='1' State='10' Qoriginal='5000' Qcurrent='3000' Qnext='2000'", "0", "1", "1", "10", "3000", "0"},
        {"Mode='1' State='A95' Qoriginal='5000' Qcurrent='3000'", "0", "1", "1", "A95", "5000", "0"},
    };
    for (const Case& k : cases) {
        std::string answer = Rows("<Row OrderNo='W1' TDate='20240105' OID='77' CreateTime='20240102 093015' " +
                                  k.attrs + " />");
        auto u = RunUnit({2, 1, {NewOrder("0", "1", "5")}, answer});
        ASSERT_EQ(u->parsed, 1) << k.attrs;
        ASSERT_EQ(u->view.records.size(), 1u);
        const Record& f = u->view.records[0];
        // The view keeps the order in which fields are written, so this fails when a field moves
        // even if its value is right; field 0 comes fourth here.
        EXPECT_EQ(f.order, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7})) << k.attrs;
        EXPECT_EQ(f[0], k.f0) << k.attrs;
        EXPECT_EQ(f[4], k.f4) << k.attrs;
        EXPECT_EQ(f[5], k.f5) << k.attrs;
        R& r = u->Rec<R>(0);
        EXPECT_EQ(r.Member(R::OrderNo), "W1");
        EXPECT_EQ(r.Member(R::TDate), "20240105");
        EXPECT_EQ(r.Member(R::OID), "77");
        EXPECT_EQ(r.Member(R::Type), k.f0);
        EXPECT_EQ(r.Member(R::CreateDate), "20240102");
        EXPECT_EQ(r.Member(R::CreateClock), "093015");
        EXPECT_EQ(r.GetDate(), 20240102);
        // The clock text "093015" keeps its zero, but as a number it is 93015.
        EXPECT_EQ(r.GetTime(), 93015);
        EXPECT_EQ(r.Member(R::State), k.state) << k.attrs;
        EXPECT_EQ(r.Member(R::Qcancel), k.qcancel) << k.attrs;
        EXPECT_EQ(r.Member(R::StateMark), k.mark) << k.attrs;
    }
}

// With mode 1 the answer's row fills in the state, quantities, times and prices. Qremain is worked
// out as Qcurrent - Qmatched, 3000 - 1000 = 2000, and Qcancel as 5000 - 3000 = 2000. Permissions
// adds 1 for CanCancel and nothing for CanModify 'N', so it is "1".
TEST_F(StockUnitOrders, ModeOneCompletesTheWholeOrder) {
    std::string answer = Rows(
        "<Row OrderNo='W2' TDate='20240105' OID='78' Mode='1' CreateTime='20240102 093015' "
        "UpdateTime='20240102 100000' Qoriginal='5000' Qcurrent='3000' Qnext='3000' Qmatched='1000' State='50' "
        "StateMsg='partly' CanCancel='y' CanModify='N' Source='API' Code='0' CodeMsg='ok' PayType='P' "
        "AvgPrice='580.50' PriceType='L' Price='581' CID='C1' />");
    auto u = RunUnit({2, 1, {NewOrder("0", "1", "5")}, answer});
    R& r = u->Rec<R>(0);
    EXPECT_EQ(r.Member(R::Mode), "1");
    EXPECT_EQ(r.Member(R::Qmatched), "1000");
    EXPECT_EQ(r.Member(R::Qcurrent), "3000");
    EXPECT_EQ(r.Member(R::Qremain), "2000");
    EXPECT_EQ(r.Member(R::Qcancel), "2000");
    EXPECT_EQ(r.Member(R::Permissions), "1");
    EXPECT_EQ(r.Member(R::StateMsg), "partly");
    EXPECT_EQ(r.Member(R::UpdateDate), "20240102");
    EXPECT_EQ(r.Member(R::UpdateClock), "100000");
    EXPECT_EQ(r.Member(R::Price), "581");
    EXPECT_EQ(r.Member(R::AvgPrice), "580.50");
    EXPECT_EQ(r.Member(R::Code), "0");
    EXPECT_EQ(r.Member(R::Qoriginal), "5000");  // from the item, never the answer
    auto noCurrent = RunUnit({2, 1, {NewOrder("0", "1", "5")}, Rows("<Row Mode='1' Qmatched='500' />")});
    // A missing Qcurrent counts as 0 in the difference, 0 - 500, but the text itself stays empty
    // and is not filled with that 0.
    EXPECT_EQ(noCurrent->Rec<R>(0).Member(R::Qremain), "-500");
    EXPECT_EQ(noCurrent->Rec<R>(0).Member(R::Qcurrent), "");
    // A CreateTime that does not split leaves the pair alone; more rows than
    // records complete nothing more.
    auto odd = RunUnit({2, 1, {NewOrder("0", "1", "5")},
                        Rows("<Row CreateTime='2024-01-02 09:30' /><Row OrderNo='X' />")});
    EXPECT_EQ(odd->Rec<R>(0).Member(R::CreateDate), "");
    EXPECT_EQ(odd->Rec<R>(0).Member(R::Mode), "");
    EXPECT_EQ(odd->Rec<R>(0).Member(R::OrderNo), "");
    // Both rows still reach the output; the limit of one row per record applies to the records
    // alone.
    EXPECT_EQ(odd->view.records.size(), 2u);
}

// A change item carries three quantities, so the provider is asked three times: 5, 3 and 1 become
// 5000, 3000 and 1000 shares. The answer's Qcurrent then replaces the 3000, while OrderNo, OID and
// TDate hold what the item gave, because the host finds its order by them.
TEST_F(StockUnitOrders, ChangeKeepsTheOrdersIdentity) {
    RAZTextList item = {"x", "20240105", "2", "0", "77", "W1", "2330", "4", "5", "3", "1", "1"};
    units.asked = 0;
    auto u = RunUnit({2, 2, {item}, Rows("<Row OrderNo='OTHER' TDate='1' OID='2' Mode='1' Qcurrent='2000' />")});
    EXPECT_EQ(units.asked, 3);
    EXPECT_EQ(u->Params()["p7"], "MS");
    EXPECT_EQ(u->Params()["p8"], "5");
    R& r = u->Rec<R>(0);
    EXPECT_EQ(r.Member(R::BS), "4");
    EXPECT_EQ(r.Member(R::Qoriginal), "5000");
    EXPECT_EQ(r.Member(R::Qmatched), "1000");
    EXPECT_EQ(r.Member(R::Qcurrent), "2000");  // completed from the answer
    EXPECT_EQ(r.Member(R::OrderNo), "W1");
    EXPECT_EQ(r.Member(R::OID), "77");
    EXPECT_EQ(r.Member(R::TDate), "20240105");
    EXPECT_EQ(u->view.records[0][0], "1");  // the order type flag of the item
    // The last text of the item is the order type flag; empty reads as "0" in field 0.
    item[11] = "";
    auto plain = RunUnit({2, 2, {item}, Rows("<Row Mode='0' />")});
    EXPECT_EQ(plain->view.records[0][0], "0");
    EXPECT_EQ(plain->Rec<R>(0).Member(R::Qcurrent), "3000");  // mode 0 leaves it
    // Trade type "1" counts shares, so the same 5 stays "5" and the provider is not asked.
    item[2] = "1";
    units.asked = 0;
    auto shares = RunUnit({2, 2, {item}});
    EXPECT_EQ(units.asked, 0);
    EXPECT_EQ(shares->Rec<R>(0).Member(R::Qoriginal), "5");
}

// Each item goes out as one parameter with its texts joined by '|', numbered from "p1", and "p0"
// holds the number of items. Rows are matched to records by position, so the second row's error
// lands in the second record although the row names no order.
TEST_F(StockUnitOrders, MultiOrderItemsAndRows) {
    RAZRowList items = {{"A1", "", "0", "0", "1", "2330", "2", "L", "", "", "", "PB1", "PT1"},
                        {"A2", "", "05", "0", "2", "2330", "7", "L", "", "", "", "PB2", "PT2"},
                        {"A3", "", "5", "0", "3", "2330", "7", "L", "", "", "", "PB3", "PT3"}};
    std::string answer = Rows(
        "<Row OrderNo='W1' Mode='1' State='95' Qoriginal='5000' Qnext='2000' Qcurrent='3000' />"
        "<Row ErrCode='E01' />"
        "<Row OrderNo='W3' IsPreOrder='Y' />");
    auto u = RunUnit({2, 10, items, answer, 2});
    auto p = u->Params();
    EXPECT_EQ(p["p0"], "3");
    EXPECT_EQ(p["p1"], "A1||0|0|B|2330|2|L||||PB1|PT1");
    EXPECT_EQ(p["p3"], "A3||5|0|MB|2330|7|L||||PB3|PT3");
    EXPECT_EQ(p["u0"], "S120000001,S220000002");
    ASSERT_EQ(u->Count(), 3u);
    // The record's own quantity is the item's, 2 * 1000, while the cancelled quantity works with
    // the answer's numbers, 5000 - 2000.
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qoriginal), "2000");
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qcancel), "3000");  // Qoriginal - Qnext whatever the state
    EXPECT_EQ(u->Rec<R>(1).Member(R::Qoriginal), "7");   // "05" counts as 5: no units
    EXPECT_EQ(u->Rec<R>(1).Member(R::PromoteBroker), "");  // only the text "5"
    EXPECT_EQ(u->Rec<R>(2).Member(R::PromoteBroker), "PB3");
    EXPECT_EQ(u->Rec<R>(1).Member(R::ErrCode), "E01");
    EXPECT_EQ(u->Rec<R>(1).Member(R::Mode), "");
    EXPECT_EQ(u->Rec<R>(2).Member(R::Type), "1");
    ASSERT_EQ(u->view.records.size(), 3u);
    EXPECT_EQ(u->view.records[0].order, (std::vector<int>{1, 2, 4, 5, 6, 0, 3, 7, 8, 9, 10}));
    // An ErrCode on a row turns its field 0 into 8200 but leaves the other rows as they are.
    EXPECT_EQ(u->view.records[1][0], "8200");
    EXPECT_EQ(u->view.records[2][3], "1");
    EXPECT_EQ(u->view.records[2][7], "0");
    // No item: "p0" = 0 and nothing else.
    auto none = RunUnit({2, 10, {}});
    EXPECT_EQ(none->Params()["p0"], "0");
    EXPECT_EQ(none->Params().count("p1"), 0u);
}

// The answer rows name no order, so they are matched to the items by position. The second record
// keeps OID "78" from its item and takes just the error from its row. The order type flag is the
// item's last text: "1" for the first, and empty, read as "0", for the second.
TEST_F(StockUnitOrders, MultiCancelRecordsAndErrors) {
    RAZRowList items = {{"A1", "20240105", "0", "0", "77", "W1", "2330", "2", "1"},
                        {"A2", "20240105", "0", "0", "78", "W2", "2330", "1", ""}};
    std::string answer = Rows("<Row Mode='1' Qcurrent='0' UpdateTime='20240105 100000' /><Row ErrMsg='no' />");
    auto u = RunUnit({2, 12, items, answer});
    EXPECT_EQ(u->Params()["p1"], "A1|20240105|0|0|77|W1|2330|S|1");
    EXPECT_EQ(u->view.records[0][3], "1");  // the item's order type flag
    EXPECT_EQ(u->view.records[1][0], "8200");
    EXPECT_EQ(u->view.records[1][3], "0");
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qcurrent), "0");
    EXPECT_EQ(u->Rec<R>(0).Member(R::UpdateClock), "100000");
    EXPECT_EQ(u->Rec<R>(1).Member(R::ErrMsg), "no");
    EXPECT_EQ(u->Rec<R>(1).Member(R::OID), "78");
}

// Runs the four order classes through the same checks, since they share the account, password and
// certificate blocks. They differ in how many items and accounts they take: the two multi classes
// accept several accounts and row lists, the single ones do not.
TEST_F(StockUnitOrders, OrderClassesAreTradeRequestsWithCertificateAndPassword) {
    struct Case {
        int sub;
        const char* page;
        const char* op;
        bool multi;
    } cases[] = {{1, "eOrder.aspx", "eOrder", false},
                 {2, "eModifyOrder.aspx", "eModifyOrder", false},
                 {10, "eMultiOrder.aspx", "eMultiOrder", true},
                 {12, "eMultiCancelOrder.aspx", "eMultiCancelOrder", true}};
    // One item serves all four layouts, because nothing here looks at the item parameters. It is
    // shorter than a full change item, so building must also cope with missing texts.
    RAZTextList item = {"A1", "0", "0", "1", "2330", "1", "L", "580", "", ""};
    for (const Case& k : cases) {
        RAZRequestList list;
        ASSERT_EQ(CreateTSRequests(1, 2, k.sub, list), 1) << k.page;
        ASSERT_EQ(list.size(), 1u);
        RAZRequest& r = *list[0];
        EXPECT_EQ(r.GetPageName(), k.page);
        EXPECT_EQ(r.GetApiName(), k.op);
        EXPECT_EQ(r.IsTradeRequest(), 1) << k.page;
        EXPECT_EQ(r.NeedsCertificate(), 1) << k.page;
        EXPECT_EQ(r.HasXmlAnswer(), 1) << k.page;
        EXPECT_EQ(r.AllowsEncryption(), 1) << k.page;
        EXPECT_EQ(r.IsQueryAllKind(), 0) << k.page;
        EXPECT_EQ(r.AllowsMultiAccount(), k.multi ? 1 : 0) << k.page;
        EXPECT_EQ(r.HasRowListParams(), k.multi ? 1 : 0) << k.page;
        EXPECT_EQ(r.MatchesLogLevel(1), 1) << k.page;
        EXPECT_EQ(r.MatchesLogLevel(2), 1) << k.page;
        EXPECT_EQ(r.MatchesLogLevel(4), 0) << k.page;
        RAZRequestList none;
        EXPECT_EQ(CreateTSRequests(2 | 4 | 8, 2, k.sub, none), 0) << k.page;  // no stock bit
        // The password goes with levels 0 and 1 only; the certificate block
        // whenever its first text is set.
        for (int level : {0, 1, 2}) {
            UnitCall call{2, k.sub, {item}};
            call.pwdLevel = level;
            call.ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
            auto u = RunUnit(call);
            EXPECT_EQ(u->Params().count("u4"), level < 2 ? 1u : 0u) << k.page << level;
            EXPECT_EQ(u->Params()["u0"], "S120000001") << k.page;
            EXPECT_EQ(u->Params()["ca0"], "c3") << k.page;
            EXPECT_EQ(u->Params()["ca7"], "c4") << k.page;
        }
        UnitCall noCert{2, k.sub, {item}};
        // The first text alone decides: with it empty the block is left out, even though c3 and
        // c4, the texts sent as "ca0" and "ca7", are set.
        noCert.ca = {"", "c1", "c2", "c3", "c4", "c5", "c6"};
        EXPECT_EQ(RunUnit(noCert)->Params().count("ca0"), 0u) << k.page;
        // Two accounts: the several-accounts block for the multi-item pages,
        // no account at all for the single ones.
        auto two = RunUnit({2, k.sub, {item}, "", 2});
        if (k.multi)
            EXPECT_EQ(two->Params()["u0"], "S120000001,S220000002") << k.page;
        else
            EXPECT_EQ(two->Params().count("u0"), 0u) << k.page;
    }
}

TEST_F(StockUnitOrders, AcknowledgementWithoutModeChangesOnlyTheAcknowledgedTexts) {
    // A change, and a cancel of several items, acknowledged in mode 0: the
    // mode, the order type flag and the update time; the quantities, the
    // creation time and the code stay as the item gave them.
    std::string row = "<Row Mode='0' Type='1' UpdateTime='20240105 101500' CreateTime='20240105 090000' "
                      "Qcurrent='0' Code='E7' CodeMsg='x' OrderNo='OTHER' TDate='1' OID='2' />";
    RAZTextList change = {"x", "20240105", "0", "0", "77", "W1", "2330", "1", "5", "3", "1", ""};
    auto u = RunUnit({2, 2, {change}, Rows(row)});
    // This item has no quantity texts, which is why Qcurrent below stays empty for the cancel
    // while the change has 3000 from its own item.
    RAZRowList cancels = {{"A1", "20240105", "0", "0", "77", "W1", "2330", "1", ""}};
    auto m = RunUnit({2, 12, cancels, Rows(row)});
    for (R* r : {&u->Rec<R>(0), &m->Rec<R>(0)}) {
        EXPECT_EQ(r->Member(R::Mode), "0");
        EXPECT_EQ(r->Member(R::Type), "1");
        EXPECT_EQ(r->Member(R::UpdateDate), "20240105");
        EXPECT_EQ(r->Member(R::UpdateClock), "101500");
        EXPECT_EQ(r->Member(R::CreateDate), "");
        EXPECT_EQ(r->Member(R::Code), "");
        EXPECT_EQ(r->Member(R::OrderNo), "W1");
        EXPECT_EQ(r->Member(R::OID), "77");
        EXPECT_EQ(r->Member(R::TDate), "20240105");
    }
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qcurrent), "3000");
    EXPECT_EQ(m->Rec<R>(0).Member(R::Qcurrent), "");
    // The same code shows up in field 5 of the change and in field 8 of the cancel, as the two
    // answers number their fields differently.
    EXPECT_EQ(u->view.records[0][5], "0");   // "E7": not accepted
    EXPECT_EQ(m->view.records[0][8], "0");
    EXPECT_EQ(m->view.records[0][0], "0");   // no error of the item
    // Mode 1 brings the rest; the identity still stays the host's.
    std::string whole = "<Row Mode='1' UpdateTime='20240105 101500' CreateTime='20240105 090000' "
                        "Qcurrent='0' Code='0' CodeMsg='ok' OrderNo='OTHER' />";
    auto w = RunUnit({2, 12, cancels, Rows(whole)});
    EXPECT_EQ(w->Rec<R>(0).Member(R::Qcurrent), "0");
    EXPECT_EQ(w->Rec<R>(0).Member(R::CreateClock), "090000");
    EXPECT_EQ(w->Rec<R>(0).Member(R::CodeMsg), "ok");
    EXPECT_EQ(w->Rec<R>(0).Member(R::OrderNo), "W1");
}

// An Error element makes the parse fail, but its code and message are still written to the record
// made from the item. A host that looks at its records alone therefore sees the refusal, and the
// ordered 5 * 1000 shares are still there.
TEST_F(StockUnitOrders, ServerErrorReachesTheRecordsAsAnError) {
    std::string refused = "<Result><Error Code='E13' Msg='qty' /></Result>";
    auto single = RunUnit({2, 1, {NewOrder("0", "1", "5")}, refused});
    EXPECT_EQ(single->parsed, 0);
    EXPECT_EQ(single->Rec<R>(0).Member(R::ErrCode), "E13");
    EXPECT_EQ(single->Rec<R>(0).Member(R::ErrMsg), "qty");
    EXPECT_EQ(single->Rec<R>(0).Member(R::OrderNo), "");
    EXPECT_EQ(single->Rec<R>(0).Member(R::Qoriginal), "5000");
    // The text ends inside a tag, so no row can be read and the record keeps what the item gave.
    auto broken = RunUnit({2, 10, {{"A1", "", "0", "0", "1", "2330", "1", "L"}}, "<Result><Data><Row"});
    EXPECT_EQ(broken->parsed, 0);
    EXPECT_EQ(broken->Rec<R>(0).Member(R::Mode), "");
}

// Record texts are numbered from 1 up to MemberCount(), 39 for an order. A new record has them all
// empty and no detail list, so Details() is null until the first AddDetail.
TEST(StockRecords, NewRecordsAndOwnedDetails) {
    auto order = std::make_unique<TSOrderRecord>();
    EXPECT_EQ(order->MemberCount(), 39);
    for (int k = 1; k <= 39; ++k)
        EXPECT_TRUE(order->Member(k).IsEmpty());
    EXPECT_EQ(order->Details(), nullptr);
    EXPECT_EQ(order->ptr41, nullptr);
    EXPECT_EQ(order->GetDate(), 0);
    for (int i = 0; i < 3; ++i)
        order->AddDetail(std::make_unique<TSOrderActionRecord>());
    EXPECT_EQ(order->Details()->size(), 3u);
    // Ownership moves to a pointer to the base class, the way a host frees a record, so
    // destruction through the base must reach the derived record's details.
    std::unique_ptr<RAZRecord> asHost(order.release());
    asHost.reset();  // frees the three actions and the list (the leak checker watches)

    auto cond = std::make_unique<TSCondOrderRecord>();
    EXPECT_EQ(cond->MemberCount(), 56);
    // GetDate and GetTime read a leading integer: the space in front is skipped, and reading stops
    // at the 'x'.
    cond->Member(21) = " 20240105";
    cond->Member(22) = "-5x";
    EXPECT_EQ(cond->GetDate(), 20240105);
    EXPECT_EQ(cond->GetTime(), -5);
    cond->AddDetail(std::make_unique<TSChildOrderRecord>());
    cond->AddDetail(std::make_unique<TSChildOrderRecord>());
    EXPECT_EQ(cond->Details()->size(), 2u);
    EXPECT_EQ(TSMatchRecord().MemberCount(), 23);
    EXPECT_EQ(TSPositionRecord().MemberCount(), 42);
    EXPECT_EQ(TSPositionRecord().GetDate(), 0);
    EXPECT_EQ(TSChildOrderRecord().MemberCount(), 30);
    EXPECT_EQ(TSOrderActionRecord().MemberCount(), 23);
}

} // namespace
} // namespace twtest
