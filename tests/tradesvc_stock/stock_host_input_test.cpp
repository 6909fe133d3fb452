// Bad input and bad answers: values with markup characters and characters
// that the wire's code page lacks reach the server intact; a "|" cannot shift
// the fields of a multi-item order; answers that cannot be read are errors.
#include "stock_host_env.h"

#include "simbroker/page.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

class StockInput : public StockTest {};

// "&", "<", "'", a quote, a Big5 character and two that Big5 lacks (U+2000B
// and U+1F600).
const std::string kAwkward = "A&B<C'D\"E台\xF0\xA0\x80\x8B\xF0\x9F\x98\x80";

TEST_F(StockInput, AwkwardValuesReachTheServerAndComeBackIntact) {
    Call placed = Ask(2, 1, {OrderItem("0", "1", "0050", "1", "L", "40", kAwkward)});
    ASSERT_EQ(placed.outcome, RAZ_OUTCOME_OK) << placed.xml.str();
    EXPECT_EQ(Broker().LastParams("eOrder.aspx")["p9"], "A&B<C'D\"E台&#131083;&#128512;");
    std::string orderNo = placed.Rec<R>(0).Member(R::OrderNo).str();
    EXPECT_EQ(placed.Rec<R>(0).Member(R::CID), kAwkward);  // the item's value
    bool booked = false;
    for (const auto& o : BookOrders())
        if (o.orderNo == orderNo) {
            booked = true;
            EXPECT_EQ(o.cid, kAwkward);  // the server read it back whole
        }
    EXPECT_TRUE(booked);

    Call status = Ask(2, 3);
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    bool found = false;
    for (auto& rec : status.block.records)
        if (rec->Member(R::OrderNo) == orderNo.c_str()) {
            found = true;
            EXPECT_EQ(rec->Member(R::CID), kAwkward);
        }
    EXPECT_TRUE(found);
    for (const Record& r : status.result.records)
        if (r[8] == orderNo) {
            EXPECT_EQ(r[30], kAwkward);
        }
}

TEST_F(StockInput, MultiItemValuesKeepTheirFields) {
    // The client order id of the first item holds "&" and "|": the item cannot
    // be sent as its fields, so it goes out empty and the server refuses it;
    // the second item is placed.
    Call c = Ask(2, 10, {{kAccount, "", "0", "0", "1", "0050", "1", "L", "40", "x|y"},
                         {kAccount, "", "0", "0", "1", "0050", "1", "L", "40", "a&b"}});
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    EXPECT_EQ(Broker().LastParams("eMultiOrder.aspx")["p1"], "");
    EXPECT_EQ(Broker().LastParams("eMultiOrder.aspx")["p2"], std::string(kAccount) + "||0|0|B|0050|1|L|40|a&b");
    ASSERT_EQ(c.result.records.size(), 2u);
    EXPECT_EQ(c.result.records[0][0], "8200");
    EXPECT_EQ(c.result.records[1][0], "0");
    EXPECT_EQ(c.Rec<R>(0).Member(R::ErrCode), "E03");
    EXPECT_EQ(c.Rec<R>(0).Member(R::StockID), "0050");  // the record keeps the host's values
    EXPECT_NE(c.Rec<R>(1).Member(R::OrderNo), "");
}

TEST_F(StockInput, AnAnswerThatIsNoXmlIsTheFormatError) {
    Broker().SetFault("eQueryAll.aspx", {sim::BrokerFault::Malformed, 0});
    Call c = Ask(2, 3);
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(c.result.code, 8200);
    EXPECT_EQ(c.result.desc, "(E003)處理錯誤：不正確的資料格式。");
    EXPECT_TRUE(c.block.records.empty());

    // An order whose answer cannot be read: the order record says so too.
    Broker().SetFault("eOrder.aspx", {sim::BrokerFault::Malformed, 0});
    Call order = Ask(2, 1, {OrderItem("0", "1", "0050", "1", "L", "40")});
    EXPECT_EQ(order.outcome, RAZ_OUTCOME_FAIL);
    ASSERT_EQ(order.block.records.size(), 1u);
    EXPECT_EQ(order.Rec<R>(0).Member(R::ErrCode), "8200");
    EXPECT_EQ(order.Rec<R>(0).Member(R::ErrMsg), "(E003)處理錯誤：不正確的資料格式。");
    EXPECT_EQ(order.Rec<R>(0).Member(R::OrderNo), "");
}

// A page that answers with a fixed text.
std::string g_fixed;
sim::BrokerAnswer FixedPage(sim::BrokerCall&) {
    sim::BrokerAnswer a;
    a.xml = g_fixed;
    return a;
}

TEST_F(StockInput, RowsThatCannotBeReadAreDroppedOrSkippedAsSpecified) {
    // A calendar row whose trading time lacks its "-" is dropped; the others stay.
    g_fixed = sim::BrokerResult("<Data><Row TT='0' TradeTime='0900' /><Row TT='1' TradeTime='0900-1330' "
                                "NextChangTime='20240105 083000' /></Data>");
    Broker().SetPage({"etdate.aspx", true, FixedPage});
    Call c = Ask(2, 61);
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    ASSERT_EQ(c.result.records.size(), 1u);
    EXPECT_EQ(c.result.records[0][0], "1");
    EXPECT_EQ(c.result.records[0][1], "0900");
    EXPECT_EQ(c.result.records[0][2], "1330");
    EXPECT_EQ(c.result.records[0][9], "20240105");
    EXPECT_EQ(c.result.records[0][10], "083000");

    // Combined trade answer: a block of an unknown type is skipped, the known
    // blocks are read.
    g_fixed = sim::BrokerResult("<Data Type='7'><Row StockID='1' /></Data><Data><Row /></Data>"
                                "<Data Type='x'><Row /></Data><Data Type='1'><Row TDate='20240105' "
                                "MatchTime='0930151234' Price='12.5' Qmatched='2000' BS='OB' /></Data>");
    Broker().SetPage({"eQueryTrade.aspx", true, FixedPage});
    Call t = Ask(2, 22);
    ASSERT_EQ(t.outcome, RAZ_OUTCOME_OK) << t.xml.str();
    ASSERT_EQ(t.block.records.size(), 1u);
    EXPECT_EQ(t.block.records[0]->Member(4), "1");
    EXPECT_EQ(t.block.records[0]->Member(13), "25000.00");
    EXPECT_EQ(t.block.records[0]->Member(16), "093015");
    EXPECT_EQ(t.block.records[0]->Member(9), "5");
    EXPECT_EQ(t.block.records[0]->GetTime(), 93015);

    // A server error reaches the order record of a refused change.
    g_fixed = sim::BrokerError("E31", "查無委託");
    Broker().SetPage({"eModifyOrder.aspx", true, FixedPage});
    Call m = Ask(2, 2, {{kAccount, "20240105", "0", "0", "1", "W99999", "2330", "1", "2", "1", "0", "1"}});
    EXPECT_EQ(m.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(m.result.errCode, "E31");
    ASSERT_EQ(m.block.records.size(), 1u);
    EXPECT_EQ(m.Rec<R>(0).Member(R::ErrCode), "E31");
    EXPECT_EQ(m.Rec<R>(0).Member(R::ErrMsg), "查無委託");
    EXPECT_EQ(m.Rec<R>(0).Member(R::Type), "1");
    EXPECT_EQ(m.Rec<R>(0).Member(R::Qoriginal), "2000");

    // Put the real pages back for the other tests.
    size_t n = 0;
    const sim::BrokerPageInfo* pages = sim::BrokerPages(&n);
    for (size_t i = 0; i < n; ++i) {
        std::string page = pages[i].page;
        if (page == "etdate.aspx" || page == "eQueryTrade.aspx" || page == "eModifyOrder.aspx")
            Broker().SetPage(pages[i]);
    }
}

} // namespace
} // namespace twtest
