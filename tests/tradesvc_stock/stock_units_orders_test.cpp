// The stock order requests on fixed answers: parameters, output fields and
// the order records of the host's list.
#include "stock_units_env.h"

#include "tshld/razservice.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

// A trading-unit provider that counts its questions.
struct Units : IRAZLotSizeProvider {
    int asked = 0;
    int size = 1000;
    int GetLotSize(int, const char*) override {
        ++asked;
        return size;
    }
};

class StockUnitOrders : public ::testing::Test {
protected:
    void SetUp() override { RAZService::Instance().SetLotSizeProvider(&units); }
    void TearDown() override { RAZService::Instance().SetLotSizeProvider(nullptr); }
    Units units;
};

RAZTextList NewOrder(const std::string& tt, const std::string& side, const std::string& qty) {
    return {"x", tt, "0", side, "2330", qty, "L", "580", "", "CID9", "PB", "PT"};
}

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

TEST_F(StockUnitOrders, AbsurdQuantitiesSaturate) {
    auto u = RunUnit({2, 1, {NewOrder("0", "1", "99999999999999999999")}});
    EXPECT_EQ(u->Rec<R>(0).Member(R::Qoriginal), "9223372036854775807");
    auto neg = RunUnit({2, 1, {NewOrder("0", "1", "-9223372036854775")}});
    EXPECT_EQ(neg->Rec<R>(0).Member(R::Qoriginal), "-9223372036854775000");
    auto more = RunUnit({2, 1, {NewOrder("0", "1", "-9223372036854776")}});
    EXPECT_EQ(more->Rec<R>(0).Member(R::Qoriginal), "-9223372036854775808");
    auto held = RunUnit({2, 6, {}, Rows("<Row Qty0Info1='9223372036854775807' Qty3Info1='5' Qty0Info5='-3' />")});
    EXPECT_EQ(held->block.records.at(0)->Member(8), "9223372036854775807");
    EXPECT_EQ(held->block.records.at(0)->Member(9), "9223372036854775807");
}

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
    EXPECT_EQ(other->Params().count("p3"), 1u);
    // Two items: nothing is sent of them and no record is made.
    auto two = RunUnit({2, 1, {NewOrder("0", "1", "1"), NewOrder("0", "1", "1")}});
    EXPECT_EQ(two->Count(), 0u);
    EXPECT_EQ(two->Params().count("p0"), 0u);
    // No record list: the same parameters, no record.
    UnitCall none{2, 1, {NewOrder("0", "1", "2")}};
    none.recordList = false;
    auto without = RunUnit(none);
    EXPECT_EQ(without->Params()["p5"], "2");
    EXPECT_EQ(without->Count(), 0u);
}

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
        EXPECT_EQ(r.GetTime(), 93015);
        EXPECT_EQ(r.Member(R::State), k.state) << k.attrs;
        EXPECT_EQ(r.Member(R::Qcancel), k.qcancel) << k.attrs;
        EXPECT_EQ(r.Member(R::StateMark), k.mark) << k.attrs;
    }
}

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
    // A CreateTime that does not split leaves the pair alone; more rows than
    // records complete nothing more.
    auto odd = RunUnit({2, 1, {NewOrder("0", "1", "5")},
                        Rows("<Row CreateTime='2024-01-02 09:30' /><Row OrderNo='X' />")});
    EXPECT_EQ(odd->Rec<R>(0).Member(R::CreateDate), "");
    EXPECT_EQ(odd->Rec<R>(0).Member(R::Mode), "");
    EXPECT_EQ(odd->Rec<R>(0).Member(R::OrderNo), "");
    EXPECT_EQ(odd->view.records.size(), 2u);
}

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
    item[11] = "";
    auto plain = RunUnit({2, 2, {item}, Rows("<Row Mode='0' />")});
    EXPECT_EQ(plain->view.records[0][0], "0");
    EXPECT_EQ(plain->Rec<R>(0).Member(R::Qcurrent), "3000");  // mode 0 leaves it
    item[2] = "1";
    units.asked = 0;
    auto shares = RunUnit({2, 2, {item}});
    EXPECT_EQ(units.asked, 0);
    EXPECT_EQ(shares->Rec<R>(0).Member(R::Qoriginal), "5");
}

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
    EXPECT_EQ(u->view.records[1][0], "8200");
    EXPECT_EQ(u->view.records[2][3], "1");
    EXPECT_EQ(u->view.records[2][7], "0");
    // No item: "p0" = 0 and nothing else.
    auto none = RunUnit({2, 10, {}});
    EXPECT_EQ(none->Params()["p0"], "0");
    EXPECT_EQ(none->Params().count("p1"), 0u);
}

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
    std::unique_ptr<RAZRecord> asHost(order.release());
    asHost.reset();  // frees the three actions and the list (the leak checker watches)

    auto cond = std::make_unique<TSCondOrderRecord>();
    EXPECT_EQ(cond->MemberCount(), 56);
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
