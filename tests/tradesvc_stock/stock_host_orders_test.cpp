// Stock orders through libtshld.so against the simulated broker: placed,
// changed, cancelled and found again by the order, history and fill queries,
// with quantities in shares in the records.
#include "stock_host_env.h"

#include "simbroker/page.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

// The record of an order number among the records of a query.
const TSOrderRecord* FindOrder(Call& c, const std::string& orderNo) {
    // The Kind test guards the cast below it: a record of Kind "1" or "2" is passed over even if
    // its text at the order number's index happens to match, so it is not read as a TSOrderRecord.
    for (auto& rec : c.block.records)
        if (rec->Member(R::OrderNo) == orderNo.c_str() && rec->Member(R::Kind) != "1" && rec->Member(R::Kind) != "2")
            return static_cast<const TSOrderRecord*>(rec.get());
    // Null means that the query did not list the order. Callers assert on it before they read a
    // member, and the pointer they get points into the Call, which must outlive it.
    return nullptr;
}

// Looks in the parsed result rows, where FindOrder looks in the caller's records. The field that
// holds the order number depends on the page: 8 in the order query, 12 or 13 in some histories.
const Record* FindRow(const Call& c, int field, const std::string& value) {
    for (const Record& r : c.result.records)
        if (r[field] == value)
            return &r;
    return nullptr;
}

class StockOrders : public StockTest {};

// Follows one order from 2000 shares to 1000 and then to 0. Each step is checked first in its own
// answer and then in a fresh query, and the steps share the oid and orderNo of the first answer.
TEST_F(StockOrders, PlacedChangedCancelledAndFoundAgain) {
    // At 450 the buy rests, with state 30 and nothing matched. The change and the cancel below
    // need it to be still open.
    Call placed = Ask(2, 1, {OrderItem("0", "1", "2330", "2", "L", "450", "C-1")});
    ASSERT_EQ(placed.outcome, RAZ_OUTCOME_OK) << placed.xml.str();
    ASSERT_EQ(placed.result.records.size(), 1u);
    const Record& ack = placed.result.records[0];
    // This compares the sequence as well as the set of fields: field 0, the item's code, is
    // expected after field 3.
    EXPECT_EQ(ack.order, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 7}));
    EXPECT_EQ(ack[0], "0");
    EXPECT_EQ(ack[4], "1");
    EXPECT_EQ(ack[5], "1");
    ASSERT_EQ(placed.block.records.size(), 1u);
    TSOrderRecord& order = placed.Rec<TSOrderRecord>(0);
    std::string orderNo = order.Member(R::OrderNo).str();
    std::string oid = order.Member(R::OID).str();
    EXPECT_EQ(orderNo, ack[1]);
    EXPECT_EQ(order.Member(R::AID), kLogin);
    EXPECT_EQ(order.Member(R::TT), "0");
    EXPECT_EQ(order.Member(R::StockID), "2330");
    EXPECT_EQ(order.Member(R::BS), "1");  // the number, while the page got "B"
    // Two trading units of 1000 shares make 2000 in the record, while the page is still sent the
    // "2" of the item (p5 below).
    EXPECT_EQ(order.Member(R::Qoriginal), "2000");
    EXPECT_EQ(order.Member(R::Qcurrent), "2000");
    EXPECT_EQ(order.Member(R::Qremain), "2000");
    EXPECT_EQ(order.Member(R::Mode), "1");
    EXPECT_EQ(order.Member(R::State), "30");
    EXPECT_EQ(order.Member(R::StateMark), "0");
    EXPECT_EQ(order.Member(R::Permissions), "3");
    EXPECT_EQ(order.Member(R::CID), "C-1");
    EXPECT_EQ(order.Member(R::TDate), sim::BrokerToday());
    EXPECT_EQ(order.Member(R::CreateDate), sim::BrokerToday());
    // GetDate gives the yyyymmdd text as a number, so 20240604 compares equal to the text
    // "20240604" after atol.
    EXPECT_EQ(order.GetDate(), std::atol(sim::BrokerToday().c_str()));
    EXPECT_EQ(Broker().LastParams("eOrder.aspx")["p3"], "B");
    EXPECT_EQ(Broker().LastParams("eOrder.aspx")["p5"], "2");

    // Keep one trading unit of the two.
    Call changed = Ask(2, 2, {{kAccount, sim::BrokerToday(), "0", "0", oid, orderNo, "2330", "1", "2", "1", "0", "0"}});
    ASSERT_EQ(changed.outcome, RAZ_OUTCOME_OK) << changed.xml.str();
    EXPECT_EQ(Broker().LastParams("eModifyOrder.aspx")["p7"], "B");
    TSOrderRecord& change = changed.Rec<TSOrderRecord>(0);
    // A reduction leaves the original quantity alone and lowers only the current one: 2000 stays,
    // 2000 - 1000 = 1000 is left.
    EXPECT_EQ(change.Member(R::Qoriginal), "2000");
    EXPECT_EQ(change.Member(R::Qmatched), "0");
    EXPECT_EQ(change.Member(R::Qcurrent), "1000");  // from the answer, in shares
    EXPECT_EQ(change.Member(R::Mode), "1");
    EXPECT_EQ(change.Member(R::OrderNo), orderNo);

    Call status = Ask(2, 3);
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    const TSOrderRecord* found = FindOrder(status, orderNo);
    ASSERT_NE(found, nullptr);
    // The queried record carries the account here, while the record of the placing answer carried
    // the login.
    EXPECT_EQ(found->Member(R::AID), kAccount);
    EXPECT_EQ(found->Member(R::Qoriginal), "2000");
    EXPECT_EQ(found->Member(R::Qcurrent), "1000");
    // The quantities must add up: 2000 original - 1000 cancelled = 1000 current, and with nothing
    // matched all 1000 remain.
    EXPECT_EQ(found->Member(R::Qcancel), "1000");
    EXPECT_EQ(found->Member(R::Qremain), "1000");
    ASSERT_NE(found->Details(), nullptr);
    // The order gains one detail per event: "0" for the placing and "3" for the reduction. The
    // cancellation later adds a third, "4".
    ASSERT_EQ(found->Details()->size(), 2u);
    EXPECT_EQ((*found->Details())[0]->Member(1), "0");
    EXPECT_EQ((*found->Details())[1]->Member(1), "3");
    EXPECT_EQ((*found->Details())[1]->Member(4), "1000");  // Qcancel of the reduction
    const Record* row = FindRow(status, 8, orderNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[11], "1000");
    EXPECT_EQ((*row)[3], "1");
    ASSERT_EQ(row->details.size(), 2u);
    EXPECT_EQ(row->details[1][0], "3");

    Call cancelled = Ask(2, 12, {{kAccount, sim::BrokerToday(), "0", "0", oid, orderNo, "2330", "1", "0"}});
    ASSERT_EQ(cancelled.outcome, RAZ_OUTCOME_OK) << cancelled.xml.str();
    ASSERT_EQ(cancelled.result.records.size(), 1u);
    EXPECT_EQ(cancelled.result.records[0][0], "0");
    EXPECT_EQ(cancelled.Rec<TSOrderRecord>(0).Member(R::Qcurrent), "0");
    EXPECT_EQ(cancelled.Rec<TSOrderRecord>(0).Member(R::ErrCode), "");

    Call after = Ask(2, 3);
    // found pointed into status until now. From here it points into after, so its earlier values
    // are no longer at hand.
    found = FindOrder(after, orderNo);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Member(R::State), "97");
    // Cancelled shares accumulate over the order's life: 1000 from the reduction and 1000 from the
    // cancellation.
    EXPECT_EQ(found->Member(R::Qcancel), "2000");
    EXPECT_EQ(found->Member(R::Permissions), "0");
    ASSERT_EQ(found->Details()->size(), 3u);
    EXPECT_EQ((*found->Details())[2]->Member(1), "4");

    // Cancelling again is the item's error, not the call's.
    Call again = Ask(2, 12, {{kAccount, sim::BrokerToday(), "0", "0", oid, orderNo, "2330", "1", "0"}});
    ASSERT_EQ(again.outcome, RAZ_OUTCOME_OK) << again.xml.str();
    // A failed item has 8200 in field 0 where a good one has 0. The reason, E34, is in the record,
    // whose Mode stays empty instead of "1".
    EXPECT_EQ(again.result.records[0][0], "8200");
    EXPECT_EQ(again.Rec<TSOrderRecord>(0).Member(R::ErrCode), "E34");
    EXPECT_EQ(again.Rec<TSOrderRecord>(0).Member(R::Mode), "");

    std::string today = sim::BrokerToday();
    // Both ends of the range are the same day and the order is still found, so the range includes
    // its ends.
    Call history = Ask(2, 8, {{today, today}});
    ASSERT_EQ(history.outcome, RAZ_OUTCOME_OK) << history.xml.str();
    row = FindRow(history, 8, orderNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[7], "2000");
    // The cancellation left Qcurrent at 0, so this is 2000 - 0.
    EXPECT_EQ((*row)[10], "2000");  // Qoriginal - Qcurrent
    EXPECT_EQ((*row)[3], "1");
    Call history2 = Ask(2, 33, {{today, today}});
    row = FindRow(history2, 12, orderNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[13], "2000");
    EXPECT_EQ(row->details.size(), 3u);
}

// The holdings are compared as a difference, before and after the purchase, so the test does not
// depend on how many shares the books start with.
TEST_F(StockOrders, FillsReachTheFillQueriesAndTheHoldings) {
    Call before = Ask(2, 6);
    ASSERT_EQ(before.outcome, RAZ_OUTCOME_OK) << before.xml.str();
    // The customer's two accounts each hold 1101: the rows are per account.
    long long held = 0;
    for (auto& rec : before.block.records)
        if (rec->Member(6) == "1101")
            held += std::atoll(rec->Member(9));
    // Shows that the query did list 1101 rows, so that the sum taken after the purchase has a real
    // starting point.
    ASSERT_GT(held, 0);

    // A market order fills at once at the book's best ask (68.90, 14 lots).
    Call bought = Ask(2, 1, {OrderItem("0", "1", "1101", "3", "M", "")});
    ASSERT_EQ(bought.outcome, RAZ_OUTCOME_OK) << bought.xml.str();
    TSOrderRecord& order = bought.Rec<TSOrderRecord>(0);
    EXPECT_EQ(order.Member(R::Qoriginal), "3000");
    EXPECT_EQ(order.Member(R::Qmatched), "3000");
    EXPECT_EQ(order.Member(R::State), "80");
    EXPECT_EQ(order.Member(R::AvgPrice), "68.90");
    std::string orderNo = order.Member(R::OrderNo).str();

    Call fills = Ask(2, 4);
    ASSERT_EQ(fills.outcome, RAZ_OUTCOME_OK) << fills.xml.str();
    // The loop keeps the last match. One fill is expected, since 3 lots fit into the 14 offered at
    // the best ask.
    const TSMatchRecord* fill = nullptr;
    for (auto& rec : fills.block.records)
        if (rec->Member(14) == orderNo.c_str())
            fill = static_cast<const TSMatchRecord*>(rec.get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Member(12), "3000");
    // The amount is quantity times price: 3000 x 68.90 = 206700.00.
    EXPECT_EQ(fill->Member(13), "206700.00");
    EXPECT_EQ(fill->Member(9), "1");
    EXPECT_EQ(fill->Member(15), sim::BrokerToday());
    EXPECT_EQ(fill->Member(16).GetLength(), 6);
    EXPECT_EQ(fill->GetDate(), std::atol(sim::BrokerToday().c_str()));
    const Record* row = FindRow(fills, 8, orderNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[7], "206700.00");

    Call after = Ask(2, 6);
    long long now = 0;
    for (auto& rec : after.block.records)
        if (rec->Member(6) == "1101")
            now += std::atoll(rec->Member(9));
    EXPECT_EQ(now, held + 3000) << after.xml.str();

    // A resting order (below the bid of 494.50) filled in part by hand.
    Call resting = Ask(2, 1, {OrderItem("0", "1", "2317", "2", "L", "480")});
    ASSERT_EQ(resting.outcome, RAZ_OUTCOME_OK) << resting.xml.str();
    std::string restingNo = resting.Rec<TSOrderRecord>(0).Member(R::OrderNo).str();
    EXPECT_EQ(resting.Rec<TSOrderRecord>(0).Member(R::Qmatched), "0");
    // Fills the order directly in the broker's store, without a trade in the market. The 500
    // shares are half a lot, so the order ends up partly filled in a way that is easy to tell from
    // a full fill.
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), restingNo, 500, 480).Ok());
    Call status = Ask(2, 3);
    const TSOrderRecord* found = FindOrder(status, restingNo);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Member(R::Qmatched), "500");
    // 2000 - 500 = 1500 are left, and state 50 marks a partial fill where 80 marks a full one.
    EXPECT_EQ(found->Member(R::Qremain), "1500");
    EXPECT_EQ(found->Member(R::State), "50");
    EXPECT_EQ(found->Member(R::AvgPrice), "480.00");
    Call fills2 = Ask(2, 4);
    row = FindRow(fills2, 8, restingNo);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[6], "500");
    std::string today = sim::BrokerToday();
    // The fill history holds the order number in field 13, while today's fill query above has it
    // in field 8.
    Call past = Ask(2, 9, {{today, today}});
    EXPECT_NE(FindRow(past, 13, restingNo), nullptr);
}

// The first item field decides how a quantity is read: with "1" the 300 are shares and stay 300,
// with "0" the 3 are trading units and become 3000.
TEST_F(StockOrders, OddLotsAreSharesAndWholeLotsAreUnits) {
    Call odd = Ask(2, 1, {OrderItem("1", "1", "1101", "300", "L", "40")});
    ASSERT_EQ(odd.outcome, RAZ_OUTCOME_OK) << odd.xml.str();
    EXPECT_EQ(odd.Rec<TSOrderRecord>(0).Member(R::Qoriginal), "300");
    Call whole = Ask(2, 1, {OrderItem("0", "1", "1101", "3", "L", "40")});
    ASSERT_EQ(whole.outcome, RAZ_OUTCOME_OK) << whole.xml.str();
    EXPECT_EQ(whole.Rec<TSOrderRecord>(0).Member(R::Qoriginal), "3000");
    std::string oddNo = odd.Rec<TSOrderRecord>(0).Member(R::OrderNo).str();
    std::string wholeNo = whole.Rec<TSOrderRecord>(0).Member(R::OrderNo).str();
    // The broker's own books are checked too, so a conversion made only in the returned record
    // would not pass.
    for (const sim::stock::Order& o : BookOrders()) {
        if (o.orderNo == oddNo) {
            EXPECT_EQ(o.qOriginal, 300);
        }
        if (o.orderNo == wholeNo) {
            EXPECT_EQ(o.qOriginal, 3000);
        }
    }
    // A thousand shares or more is no odd lot: the server refuses it, and the
    // refusal reaches the record as well as the result.
    Call refused = Ask(2, 1, {OrderItem("1", "1", "1101", "1200", "L", "40")});
    // A refused single order fails the whole call. In a multi order, or when an order is cancelled
    // twice, the call succeeds and only the item carries the error.
    EXPECT_EQ(refused.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(refused.result.errCode, "E13");
    ASSERT_EQ(refused.block.records.size(), 1u);
    EXPECT_EQ(refused.Rec<TSOrderRecord>(0).Member(R::ErrCode), "E13");
    // The refused record still shows the quantity asked for, as shares, but it has no order number
    // because no order was made.
    EXPECT_EQ(refused.Rec<TSOrderRecord>(0).Member(R::Qoriginal), "1200");
    EXPECT_EQ(refused.Rec<TSOrderRecord>(0).Member(R::OrderNo), "");
}

// The bad item, an unknown stock, stands between two good ones. This shows that the items after an
// error are still worked and that answers keep the order of the request.
TEST_F(StockOrders, MultiOrderMarksTheRejectedItem) {
    Call c = Request(2, 10, {&Customer()},
                     {{kAccount, "", "0", "0", "1", "2317", "1", "L", "90"},
                      {kAccount, "", "0", "0", "1", "9999", "1", "L", "90"},
                      {kAccountB, "", "1", "0", "1", "2317", "20", "L", "90"}});
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    // p0 is the number of items and each item follows as one text joined by "|". The side goes out
    // as "B" and the quantity stays in units.
    EXPECT_EQ(Broker().LastParams("eMultiOrder.aspx")["p0"], "3");
    EXPECT_EQ(Broker().LastParams("eMultiOrder.aspx")["p1"], std::string(kAccount) + "||0|0|B|2317|1|L|90");
    ASSERT_EQ(c.result.records.size(), 3u);
    EXPECT_EQ(c.result.records[0][0], "0");
    EXPECT_EQ(c.result.records[1][0], "8200");
    EXPECT_EQ(c.result.records[1][1], "E11");
    EXPECT_EQ(c.result.records[2][0], "0");
    ASSERT_EQ(c.block.records.size(), 3u);
    EXPECT_EQ(c.Rec<TSOrderRecord>(0).Member(R::Qoriginal), "1000");
    EXPECT_EQ(c.Rec<TSOrderRecord>(0).Member(R::Mode), "1");
    EXPECT_NE(c.Rec<TSOrderRecord>(0).Member(R::OrderNo), "");
    EXPECT_EQ(c.Rec<TSOrderRecord>(1).Member(R::ErrCode), "E11");
    EXPECT_NE(c.Rec<TSOrderRecord>(1).Member(R::ErrMsg), "");
    // A rejected item leaves both Mode and OrderNo empty, so it cannot be mistaken for a placed
    // order.
    EXPECT_EQ(c.Rec<TSOrderRecord>(1).Member(R::Mode), "");
    EXPECT_EQ(c.Rec<TSOrderRecord>(1).Member(R::OrderNo), "");
    EXPECT_EQ(c.Rec<TSOrderRecord>(2).Member(R::AID), kAccountB);
    EXPECT_EQ(c.Rec<TSOrderRecord>(2).Member(R::Qoriginal), "20");  // odd lot: shares
    EXPECT_EQ(c.Rec<TSOrderRecord>(2).Member(R::Qcurrent), "20");
}

TEST_F(StockOrders, AcknowledgementsCarryTheOrderTypeFlag) {
    Call placed = Ask(2, 1, {OrderItem("0", "1", "2317", "1", "L", "90")});
    ASSERT_EQ(placed.outcome, RAZ_OUTCOME_OK) << placed.xml.str();
    // at(0) throws when the answer has no row, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(placed.result.records.at(0)[0], "0");
    EXPECT_EQ(placed.Rec<TSOrderRecord>(0).Member(R::Type), "0");
    std::string orderNo = placed.Rec<TSOrderRecord>(0).Member(R::OrderNo).str();
    std::string oid = placed.Rec<TSOrderRecord>(0).Member(R::OID).str();
    // Cancelled with an item that gives no order type flag: the answer's.
    Call cancelled = Request(2, 12, {&Customer()},
                             {{kAccount, sim::BrokerToday(), "0", "0", oid, orderNo, "2317", "1", ""}});
    ASSERT_EQ(cancelled.outcome, RAZ_OUTCOME_OK) << cancelled.xml.str();
    ASSERT_EQ(cancelled.result.records.size(), 1u);
    EXPECT_EQ(cancelled.result.records[0][0], "0");
    EXPECT_EQ(cancelled.result.records[0][3], "0");
    EXPECT_EQ(cancelled.result.records[0][7], "1");
    EXPECT_EQ(cancelled.Rec<TSOrderRecord>(0).Member(R::Mode), "1");
    EXPECT_EQ(cancelled.Rec<TSOrderRecord>(0).Member(R::Qcurrent), "0");
}

// Calls RequestBatch itself instead of going through Ask, so the test has to parse the XML and
// hold the caller's block on its own.
TEST_F(StockOrders, SeveralAccountsBatchOfOrdersIsAnsweredPerItem) {
    RAZBatchGroup g;
    g.ca = RAZTextList(7);
    g.descs = {{"mine", 1}};
    g.rows = {{kAccount, "", "0", "0", "1", "2317", "1", "L", "90"},
              {kAccount, "", "0", "0", "1", "9999", "1", "L", "90"}};
    // extras runs parallel to rows, one entry for each, so it is sized after the rows are set.
    g.extras.resize(g.rows.size());
    RAZBatchMap map;
    // The assignment copies the group, so it must be complete by this line.
    map["0"] = g;
    // Counted before the call, so that the good item shows as exactly one order more, whatever the
    // books already hold.
    size_t before = BookOrders().size();
    RAZAccountList accounts{&Customer()};
    RAZRowList rows;
    CString xml;
    RAZCallerBlock block;
    int outcome = Svc()->RequestBatch(2, 10, "", &accounts, &rows, &map, &xml, &block);
    ASSERT_EQ(outcome, 1) << xml.str();
    // The good item is in the books, the bad one answered with its error.
    EXPECT_EQ(BookOrders().size(), before + 1);
    EXPECT_NE(xml.Find("E11"), -1) << xml.str();
    Result r = Read(xml);
    ASSERT_EQ(r.records.size(), 2u) << xml.str();
    EXPECT_EQ(r.records[0][0], "0");
    EXPECT_NE(r.records[0][4], "");
    EXPECT_EQ(r.records[1][0], "8200");
    EXPECT_EQ(r.records[1][1], "E11");
    ASSERT_EQ(block.records.size(), 2u);
    // Records and result rows line up by index, which is what lets the order number be compared
    // across them.
    EXPECT_EQ(block.records[0]->Member(R::OrderNo), r.records[0][4].c_str());
    EXPECT_EQ(block.records[0]->Member(R::Mode), "1");
    EXPECT_EQ(block.records[0]->Member(R::Qoriginal), "1000");
    EXPECT_EQ(block.records[1]->Member(R::ErrCode), "E11");
    EXPECT_EQ(block.records[1]->Member(R::Mode), "");
    // A batch sends its items as one XML text in p0, where the plain multi order sends their
    // number.
    EXPECT_EQ(Broker().LastParams("eMultiOrder.aspx")["p0"].substr(0, 7), "<Result");
}

} // namespace
} // namespace twtest
