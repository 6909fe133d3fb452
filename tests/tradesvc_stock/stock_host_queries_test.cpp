// The combined trade query and the conditional and SA orders through
// libtshld.so against the simulated broker.
#include "stock_host_env.h"

#include "simbroker/page.h"

namespace twtest {
namespace {

using R = TSOrderRecord;

class StockQueries : public StockTest {};

// Reads one mixed block of orders, fills and holdings, and compares the counts with the broker's
// store, so the test holds whatever else the books contain.
TEST_F(StockQueries, CombinedTradeQuerySplitsIntoOrderFillAndHoldingRecords) {
    Call filled = Ask(2, 1, {OrderItem("0", "1", "1101", "1", "M", "")});
    ASSERT_EQ(filled.outcome, RAZ_OUTCOME_OK) << filled.xml.str();
    std::string filledNo = filled.Rec<R>(0).Member(R::OrderNo).str();
    // A sell at 700 on the second account rests, so the query has an order without a fill and has
    // to cover both accounts.
    Call resting = Ask(2, 1, {OrderItem("0", "2", "2330", "1", "L", "700", "", kAccountB)});
    ASSERT_EQ(resting.outcome, RAZ_OUTCOME_OK) << resting.xml.str();
    std::string restingNo = resting.Rec<R>(0).Member(R::OrderNo).str();

    Call c = Ask(2, 22);
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    EXPECT_TRUE(c.result.records.empty());  // records only, no rows in the result
    size_t orders = 0, fills = 0, holdings = 0;
    // Both start above any real date and time, so the first order passes the newest-first check.
    long long lastDate = 99999999, lastTime = 999999;
    std::string lastStock;
    const TSOrderRecord* filledOrder = nullptr;
    const TSMatchRecord* fill = nullptr;
    // One pass checks both the grouping and the sorting. Member 4 gives the kind of record: "0"
    // order, "1" fill, "2" holding. The kind must be known before a record is cast to its type.
    for (size_t i = 0; i < c.block.records.size(); ++i) {
        RAZRecord* rec = c.block.records[i].get();
        if (rec->Member(4) == "0") {
            ++orders;
            EXPECT_EQ(fills + holdings, 0u) << "orders come first, in their block";
            long long d = rec->GetDate(), t = rec->GetTime();
            // Date and time are compared as a pair, going down. Equal times are allowed, since two
            // orders may share a second.
            EXPECT_TRUE(d < lastDate || (d == lastDate && t <= lastTime)) << "newest first";
            lastDate = d;
            lastTime = t;
            if (rec->Member(R::OrderNo) == filledNo.c_str())
                filledOrder = static_cast<const TSOrderRecord*>(rec);
        } else if (rec->Member(4) == "1") {
            ++fills;
            if (rec->Member(14) == filledNo.c_str())
                fill = static_cast<const TSMatchRecord*>(rec);
        } else if (rec->Member(4) == "2") {
            ++holdings;
            std::string stock = rec->Member(6).str();
            // Symbols are compared as text. The empty start value sorts before every symbol, and
            // equal ones are allowed because two accounts may hold the same stock.
            EXPECT_LE(lastStock, stock) << "holdings by symbol";
            lastStock = stock;
        } else {
            // Fails the test without leaving the loop, so the remaining records are still counted.
            ADD_FAILURE() << "record of no kind at " << i;
        }
    }
    std::string today = sim::BrokerToday();
    size_t bookOrders = 0;
    // Orders without an order number are not counted, as the query is expected to leave them out.
    for (const auto& o : sim::stock::Orders(Broker().Store(), {kAccount, kAccountB}, today, today))
        bookOrders += o.orderNo.empty() ? 0 : 1;
    EXPECT_EQ(orders, bookOrders);
    EXPECT_EQ(fills, sim::stock::Fills(Broker().Store(), {kAccount, kAccountB}, today, today).size());
    EXPECT_GT(holdings, 0u);
    ASSERT_NE(filledOrder, nullptr);
    EXPECT_EQ(filledOrder->Member(R::Qmatched), "1000");
    EXPECT_EQ(filledOrder->Member(R::State), "80");
    ASSERT_NE(filledOrder->Details(), nullptr);
    ASSERT_EQ(filledOrder->Details()->size(), 2u);  // placed, filled
    // Detail "6" is the fill, after the placing at index 0. Its member 13 holds the quantity
    // filled.
    EXPECT_EQ((*filledOrder->Details())[1]->Member(1), "6");
    EXPECT_EQ((*filledOrder->Details())[1]->Member(13), "1000");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Member(13), "68900.00");  // at the best ask of 68.90
    EXPECT_EQ(fill->Member(1), kAccount);

    // Several accounts: the holding rows name their account.
    Call two = Request(2, 50, {&Customer(), &Customer2()});
    ASSERT_EQ(two.outcome, RAZ_OUTCOME_OK) << two.xml.str();
    // The logins go out in one parameter, joined by a comma and in the order of the accounts
    // given.
    EXPECT_EQ(Broker().LastParams("eQueryTrade2.aspx")["u0"], std::string(kLogin) + "," + kLogin2);
    bool sawSecond = false;
    for (auto& rec : two.block.records)
        if (rec->Member(4) == "2") {
            EXPECT_FALSE(rec->Member(1).IsEmpty());
            sawSecond = sawSecond || rec->Member(1) == kAccount2;
        }
    EXPECT_TRUE(sawSecond);
}

// Finds the conditional-order record of an id.
const TSCondOrderRecord* FindCond(Call& c, const std::string& id) {
    // The order id is member 15. The cast relies on the caller: pass only the answer of a
    // conditional or SA order call, whose block holds records of this type.
    for (auto& rec : c.block.records)
        if (rec->Member(15) == id.c_str())
            return static_cast<const TSCondOrderRecord*>(rec.get());
    return nullptr;
}

// Builds an item valid for today only, as both of its first fields are today. The price is used
// twice, as the limit of the order and as the price its trigger compares with.
RAZTextList CondItem(const std::string& side, const std::string& stock, const std::string& qty,
                     const std::string& price) {
    std::string today = sim::BrokerToday();
    return {today, today, "0", "0", side, stock, qty, "L", price, "", "", "", "090000", "10", price, "0", "1", "30",
            "TSE"};
}

// One order is entered, found waiting, executed by hand and followed to its child order. Three
// more are then cancelled, one alone and two together.
TEST_F(StockQueries, ConditionalOrderEnteredQueriedExecutedAndCancelled) {
    // The trigger waits for a trade at 500 or above while the ask is 495, so the order is still
    // waiting when it is executed by hand below.
    Call set = Ask(2, 28, {CondItem("1", "2317", "1", "500")});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    EXPECT_EQ(Broker().LastParams("eIOrderSet.aspx")["p4"], "B");
    auto& entered = set.Rec<TSCondOrderRecord>(0);
    std::string id = entered.Member(15).str();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(entered.Member(1), kLogin);
    // The record keeps the side as the number of the item, although the page was sent "B".
    EXPECT_EQ(entered.Member(10), "1");
    EXPECT_EQ(entered.Member(14), "1000");
    EXPECT_EQ(entered.Member(38), "1");
    EXPECT_EQ(entered.Member(42), "090000");
    EXPECT_EQ(entered.Member(48), "TSE");
    EXPECT_EQ(entered.Member(5), sim::BrokerToday());

    Call q = Ask(2, 29);
    ASSERT_EQ(q.outcome, RAZ_OUTCOME_OK) << q.xml.str();
    const TSCondOrderRecord* waiting = FindCond(q, id);
    ASSERT_NE(waiting, nullptr);
    // Member 24 is the state: "10" while waiting, "80" filled, "90" cancelled and "91" expired.
    // Member 23 turns from "0" to "1" when the order is done.
    EXPECT_EQ(waiting->Member(24), "10");
    EXPECT_EQ(waiting->Member(23), "0");
    EXPECT_EQ(waiting->Member(20), "3");  // may be cancelled and executed
    EXPECT_EQ(waiting->Member(43), "1");  // reach type 10
    EXPECT_EQ(waiting->Member(14), "1000");
    // There are no details before a child order exists, so this pointer must be checked before it
    // is used.
    EXPECT_EQ(waiting->Details(), nullptr);

    Call ex = Ask(2, 31, {{"", sim::BrokerToday(), "0", id}});
    ASSERT_EQ(ex.outcome, RAZ_OUTCOME_OK) << ex.xml.str();
    // The "0" in the item's third field goes to the page as "S".
    EXPECT_EQ(Broker().LastParams("eIExecute.aspx")["p2"], "S");
    EXPECT_EQ(ex.Rec<TSCondOrderRecord>(0).Member(38), "1");
    EXPECT_EQ(ex.Rec<TSCondOrderRecord>(0).Member(15), id);

    Call after = Ask(2, 30);
    const TSCondOrderRecord* done = FindCond(after, id);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Member(24), "80");  // its child filled at once (500 takes the ask of 495)
    EXPECT_EQ(done->Member(23), "1");
    EXPECT_EQ(done->Member(17), "1000");
    ASSERT_NE(done->Details(), nullptr);
    ASSERT_EQ(done->Details()->size(), 1u);
    // The child belongs to the records of after, so this reference is good only as long as that
    // Call lives.
    const TSChildRecordBase& child = *(*done->Details())[0];
    EXPECT_EQ(child.Member(11), "2317");
    EXPECT_EQ(child.Member(18), "1000");
    std::string childNo = child.Member(15).str();
    // The child must also be an ordinary order. Its number leads to the same order in today's
    // order query, where the source "COND" tells where it came from.
    Call status = Ask(2, 3);
    bool foundChild = false;
    for (auto& rec : status.block.records)
        if (rec->Member(R::OrderNo) == childNo.c_str()) {
            foundChild = true;
            EXPECT_EQ(rec->Member(R::Source), "COND");
            EXPECT_EQ(rec->Member(R::Qmatched), "1000");
        }
    EXPECT_TRUE(foundChild);

    // One cancelled alone, two more together with an id that is no order.
    std::string ids[3];
    // The ids are kept by position, because the cancels below treat them differently: ids[0]
    // alone, ids[1] and ids[2] together.
    for (std::string& each : ids) {
        Call more = Ask(2, 28, {CondItem("1", "2020", "2", "40")});
        ASSERT_EQ(more.outcome, RAZ_OUTCOME_OK) << more.xml.str();
        each = more.Rec<TSCondOrderRecord>(0).Member(15).str();
    }
    Call cancel = Ask(2, 32, {{sim::BrokerToday(), "0", ids[0]}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    EXPECT_TRUE(cancel.block.records.empty());
    // A single cancel reports success as "1" and returns no record, while the items of a multi
    // cancel report success as "0" and have a record each.
    EXPECT_EQ(cancel.result.records.at(0)[0], "1");
    std::string today = sim::BrokerToday();
    Call multi = Ask(2, 35, {{today, "0", ids[1]}, {today, "", ids[2]}, {today, "0", "999999"}});
    ASSERT_EQ(multi.outcome, RAZ_OUTCOME_OK) << multi.xml.str();
    // This item left its second field empty, and it still goes out as "S", the same as for "0".
    EXPECT_EQ(Broker().LastParams("eIOrderMultiCancel.aspx")["p2"], today + "|S|" + ids[2]);
    ASSERT_EQ(multi.result.records.size(), 3u);
    EXPECT_EQ(multi.result.records[0][0], "0");
    EXPECT_EQ(multi.result.records[2][0], "8200");
    ASSERT_EQ(multi.block.records.size(), 3u);
    EXPECT_EQ(multi.Rec<TSCondOrderRecord>(1).Member(38), "1");
    EXPECT_EQ(multi.Rec<TSCondOrderRecord>(2).Member(2), "E41");
    // The record of the unknown order keeps the id that was asked for, so the caller can tell
    // which item failed.
    EXPECT_EQ(multi.Rec<TSCondOrderRecord>(2).Member(15), "999999");

    Call last = Ask(2, 29);
    // All three orders must end the same way, whether they were cancelled alone or together. The
    // failed item did not hold back the two before it.
    for (const std::string& each : ids) {
        const TSCondOrderRecord* c = FindCond(last, each);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Member(24), "90");
        EXPECT_EQ(c->Member(23), "1");
        EXPECT_EQ(c->Member(20), "0");
    }
    Call avg = Ask(2, 27, {{ids[0]}});
    ASSERT_EQ(avg.outcome, RAZ_OUTCOME_OK) << avg.xml.str();
    EXPECT_EQ(avg.result.records.at(0)[0], "0");
}

// The item of a conditional buy of 2330 valid today, triggered by `reach`
// at `compare`.
RAZTextList TriggerItem(const std::string& reach, const std::string& compare, const std::string& end = {},
                        const std::string& volume = "0") {
    // An empty end means valid today only. The limit of 480 is above the ask of 476.00, so a
    // triggered child fills at once.
    std::string today = sim::BrokerToday();
    return {today, end.empty() ? today : end, "0", "0", "1", "2330", "1", "L", "480", "", "", "", "", reach,
            compare, volume, "", "", "TSE"};
}

// The market of 2330 at 10:00:00 of the trade date: its next trade, at
// 10:00:01, is at 475.50, with the ask at 476.00.
TEST_F(StockQueries, ConditionalOrdersTriggeredByTheMarketOrExpired) {
    // The clock is set before the orders are entered, because only trades after an order's entry
    // can trigger it.
    Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600));
    struct Case {
        const char* reach;
        const char* compare;
        const char* volume;   // the day's volume it waits for, trading units
        bool triggered;
    };
    const Case cases[] = {
        {"10", "475.5", "0", true},    // a trade at or above 475.50
        {"10", "9999", "0", false},
        {"20", "475.5", "1", true},    // a trade at or below 475.50, the day having traded
        {"20", "1", "0", false},
        {"", "1", "0", false},         // no trigger: executed by the customer only
        {"10", "475.5", "999999999", false},  // a volume the day has not reached
    };
    // ids[i] belongs to cases[i], and the loops below depend on this, so every case must add
    // exactly one id.
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        Call set = Ask(2, 28, {TriggerItem(c.reach, c.compare, {}, c.volume)});
        ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
        ids.push_back(set.Rec<TSCondOrderRecord>(0).Member(15).str());
    }
    // Nothing traded since the entry: every order waits.
    Call before = Ask(2, 29);
    for (const std::string& id : ids) {
        const TSCondOrderRecord* c = FindCond(before, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->Member(24), "10") << id;
        EXPECT_EQ(c->Details(), nullptr) << id;
    }

    // Two seconds on, the trade of 10:00:01 at 475.50 has happened. It meets "10" with 475.5 and
    // "20" with 475.5, but neither 9999 from below nor 1 from above.
    Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600 + 2));
    Call after = Ask(2, 29);
    for (size_t i = 0; i < ids.size(); ++i) {
        const TSCondOrderRecord* c = FindCond(after, ids[i]);
        ASSERT_NE(c, nullptr) << ids[i];
        if (!cases[i].triggered) {
            EXPECT_EQ(c->Member(24), "10") << cases[i].reach << " " << cases[i].compare;
            EXPECT_EQ(c->Member(23), "0");
            continue;
        }
        // The child buy at 480 took the ask of 476.00 at once.
        EXPECT_EQ(c->Member(24), "80") << cases[i].reach;
        EXPECT_EQ(c->Member(23), "1");
        EXPECT_EQ(c->Member(17), "1000");
        // The child is filled at the price of the book, 476.00, and not at its limit of 480.
        EXPECT_EQ(c->Member(34), "476.00");
        ASSERT_NE(c->Details(), nullptr);
        ASSERT_EQ(c->Details()->size(), 1u);
        const TSChildRecordBase& child = *(*c->Details())[0];
        EXPECT_EQ(child.Member(11), "2330");
        EXPECT_EQ(child.Member(22), "COND");
        EXPECT_EQ(child.Member(18), "1000");
    }

    // The next trade date: the orders valid today only have expired; one
    // valid until then still waits.
    std::string today = sim::BrokerToday();
    // today was read before the clock moves on, so it still means 20240604 further down. This
    // order runs one day longer and compares with 9999, so only its validity matters.
    Call longer = Ask(2, 28, {TriggerItem("10", "9999", "20240605")});
    ASSERT_EQ(longer.outcome, RAZ_OUTCOME_OK) << longer.xml.str();
    std::string longerId = longer.Rec<TSCondOrderRecord>(0).Member(15).str();
    Clock().Set(sim::ExchangeMs(20240605, 10 * 3600));
    Call nextDay = Ask(2, 29);
    for (size_t i = 0; i < ids.size(); ++i) {
        // The triggered orders are already filled and cannot expire.
        if (cases[i].triggered)
            continue;
        const TSCondOrderRecord* c = FindCond(nextDay, ids[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Member(24), "91");
        EXPECT_EQ(c->Member(23), "1");
        EXPECT_EQ(c->Member(19), "1000");  // the whole quantity cancelled
        EXPECT_EQ(c->Member(20), "0");     // neither cancel nor execute any more
    }
    const TSCondOrderRecord* still = FindCond(nextDay, longerId);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->Member(24), "10");
    // ids[1] is the order that waited for 9999. It expired with its day, so the customer can no
    // longer execute it.
    Call late = Ask(2, 31, {{"", today, "0", ids[1]}});
    EXPECT_EQ(late.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(late.result.errCode, "E42");
    // By now BrokerToday gives 20240605. An order that is still valid can be cancelled on a later
    // day than the one it was entered on.
    Call cancel = Ask(2, 32, {{sim::BrokerToday(), "0", longerId}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();

    // A validity already past, or ending before it starts, and a price
    // trigger without a price to compare with are refused.
    const std::pair<RAZTextList, const char*> refusals[] = {
        {{"20240604", "20240604", "0", "0", "1", "2330", "1", "L", "480"}, "E18"},
        {{"20240607", "20240606", "0", "0", "1", "2330", "1", "L", "480"}, "E18"},
        {TriggerItem("10", ""), "E19"},
        {TriggerItem("20", "-1"), "E19"},
    };
    // The clock still stands at 20240605, which makes 20240604 a past date. The second item starts
    // on the 7th and ends on the 6th. The last two have an empty and a negative price to compare
    // with.
    for (const auto& [bad, code] : refusals) {
        Call refused = Ask(2, 28, {bad});
        EXPECT_EQ(refused.outcome, RAZ_OUTCOME_FAIL) << bad[0] << "-" << bad[1] << " " << code;
        EXPECT_EQ(refused.result.errCode, code);
        ASSERT_EQ(refused.block.records.size(), 1u);
        EXPECT_EQ(refused.Rec<TSCondOrderRecord>(0).Member(2), code);  // the record carries the error
        EXPECT_EQ(refused.Rec<TSCondOrderRecord>(0).Member(15), "");
    }
    // Puts the clock back from the next day to 10:00 of the trade date.
    Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600));
}

// An SA order is worked in slices, each of which is a child order. This one sells 2 units in
// slices of one and is cancelled while its first slice is working.
TEST_F(StockQueries, SAOrderSetQueriedWithItsChildAndCancelled) {
    std::string today = sim::BrokerToday();
    Call set = Ask(2, 54, {{today, "0", "0", "2", "2330", "2", "L", "650", "", "memo", "", "", "0900", "1", "10"}});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    EXPECT_EQ(Broker().LastParams("eSAOrderSet.aspx")["p3"], "S");
    EXPECT_EQ(Broker().LastParams("eSAOrderSet.aspx")["p5"], "2");
    auto& sa = set.Rec<TSCondOrderRecord>(0);
    std::string id = sa.Member(15).str();
    EXPECT_FALSE(id.empty());
    // Two units are 2000 shares in the record, while p5 sends the page the "2" of the item.
    EXPECT_EQ(sa.Member(14), "2000");
    EXPECT_EQ(sa.Member(10), "2");
    EXPECT_EQ(sa.Member(28), "memo");
    EXPECT_EQ(sa.Member(51), today);
    EXPECT_EQ(sa.Member(38), "1");

    Call q = Ask(2, 57, {{"0", "x"}});
    ASSERT_EQ(q.outcome, RAZ_OUTCOME_OK) << q.xml.str();
    EXPECT_EQ(Broker().LastParams("eSAQuery.aspx")["p0"], "1");
    EXPECT_EQ(Broker().LastParams("eSAQuery.aspx")["p1"], "x");
    const TSCondOrderRecord* found = FindCond(q, id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Member(14), "2000");
    EXPECT_EQ(found->Member(54), "1000");  // the first slice of one trading unit
    EXPECT_EQ(found->Member(32), "1000");  // executed minus matched
    // SA orders have their own states in member 24: "0" not started, "10" working, "30" filled,
    // "40" cancelled and "50" ended by a refused slice.
    EXPECT_EQ(found->Member(24), "10");
    EXPECT_EQ(found->Member(23), "0");
    // A waiting conditional order has "3" here, for cancel and execute. An SA order has "1" while
    // it works and "0" once it is over.
    EXPECT_EQ(found->Member(20), "1");
    EXPECT_EQ(found->Member(10), "2");
    EXPECT_EQ(found->Member(1), kAccount);
    ASSERT_NE(found->Details(), nullptr);
    ASSERT_EQ(found->Details()->size(), 1u);
    const TSChildRecordBase& child = *(*found->Details())[0];
    EXPECT_EQ(child.Member(1), "30");  // the child order is working
    EXPECT_EQ(child.Member(26), "S");
    EXPECT_EQ(child.Member(30), "1000");
    std::string childNo = child.Member(15).str();

    // The id alone names the SA order, where the cancel of a conditional order also gives a date
    // and a type.
    Call cancel = Ask(2, 55, {{id}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    ASSERT_EQ(cancel.block.records.size(), 1u);
    EXPECT_EQ(cancel.Rec<TSCondOrderRecord>(0).Member(15), id);
    EXPECT_EQ(cancel.Rec<TSCondOrderRecord>(0).Member(38), "1");

    Call after = Ask(2, 58);
    found = FindCond(after, id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Member(24), "40");
    EXPECT_EQ(found->Member(23), "1");
    // Cancelling the SA order must cancel its child in the books as well. The books show "97" for
    // this, the SA history below shows "90".
    for (const auto& o : BookOrders())
        if (o.orderNo == childNo) {
            EXPECT_EQ(o.state, "97");
        }
    Call history = Ask(2, 59);
    ASSERT_EQ(history.outcome, RAZ_OUTCOME_OK) << history.xml.str();
    EXPECT_TRUE(history.block.records.empty());
    bool sawRow = false;
    for (const Record& r : history.result.records)
        if (r[2] == id) {
            sawRow = true;
            // Stops here when there is no detail, since the lines below read the first one.
            ASSERT_EQ(r.details.size(), 1u);
            EXPECT_EQ(r.details[0][0], "90");  // cancelled with its SA order
            EXPECT_EQ(r.details[0][5], "1000");
            EXPECT_EQ(r.details[0][6], childNo);
        }
    EXPECT_TRUE(sawRow);

    // Several at once: an unknown id is that item's error and makes no record.
    Call again = Ask(2, 54, {{today, "0", "0", "1", "2317", "1", "L", "100", "", "", "", "", "", "", ""}});
    ASSERT_EQ(again.outcome, RAZ_OUTCOME_OK) << again.xml.str();
    std::string id2 = again.Rec<TSCondOrderRecord>(0).Member(15).str();
    Call multi = Ask(2, 56, {{id2}, {"424242"}});
    ASSERT_EQ(multi.outcome, RAZ_OUTCOME_OK) << multi.xml.str();
    // Two items give two rows but only one record, so rows and records cannot be matched by index
    // here. The multi cancel of conditional orders differs: it makes a record for an unknown id
    // too.
    ASSERT_EQ(multi.result.records.size(), 2u);
    EXPECT_EQ(multi.result.records[0][0], "0");
    EXPECT_EQ(multi.result.records[1][0], "8200");
    ASSERT_EQ(multi.block.records.size(), 1u);
    EXPECT_EQ(multi.Rec<TSCondOrderRecord>(0).Member(15), id2);
}

// The SA order of `id` in the current SA query, or null.
const TSCondOrderRecord* QuerySA(Call& q, const std::string& id) {
    // The answer is stored in the caller's q because the returned pointer points into it. Calling
    // again with the same q replaces the answer, so a pointer from an earlier call must not be
    // used any more.
    q = Ask(2, 57);
    EXPECT_EQ(q.outcome, RAZ_OUTCOME_OK) << q.xml.str();
    return FindCond(q, id);
}

// A missing SA order and one without details both count as 0, so this needs no null check before
// it.
size_t ChildCount(const TSCondOrderRecord* sa) { return sa && sa->Details() ? sa->Details()->size() : 0; }

// For tests that move the clock within the trade date. At takes seconds since midnight, and the
// clock goes back to 10:00 after each test.
class StockSA : public StockQueries {
protected:
    void TearDown() override { Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600)); }
    static void At(int secs) { Clock().Set(sim::ExchangeMs(kTradeDate, secs)); }
};

TEST_F(StockSA, SlicesArePlacedFromTheStartTimeEveryIntervalUntilFilled) {
    const int t0 = 10 * 3600;
    // The clock has to stand before 10:00:30 when the order is entered, or the check that nothing
    // is placed yet could not hold.
    At(t0);
    std::string today = sim::BrokerToday();
    // 3 lots of 2317 bought in slices of one lot, from 10:00:30, every 20 seconds.
    Call set = Ask(2, 54, {{today, "0", "0", "1", "2317", "3", "L", "50", "", "", "", "", "100030", "1", "20"}});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    std::string id = set.Rec<TSCondOrderRecord>(0).Member(15).str();
    ASSERT_FALSE(id.empty());
    // Declared outside the loop because sa points into it and is still read after the last step.
    Call q;
    const TSCondOrderRecord* sa = QuerySA(q, id);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->Member(24), "0");
    EXPECT_EQ(sa->Member(54), "0");
    EXPECT_EQ(sa->Member(52), "");  // not executed yet
    EXPECT_EQ(sa->Member(20), "1");
    EXPECT_EQ(ChildCount(sa), 0u);

    // Placed slices by the clock: the start, within the interval, after it, the last, nothing more.
    const struct { int secs; size_t children; const char* qExec; } steps[] = {
        {t0 + 30, 1, "1000"}, {t0 + 49, 1, "1000"}, {t0 + 50, 2, "2000"}, {t0 + 70, 3, "3000"}, {t0 + 200, 3, "3000"}};
    // Slices are due at t0 + 30, + 50 and + 70. At + 49 the second is one second away, and at +
    // 200 there is no fourth because 3 x 1000 covers the whole quantity. Moving the clock and
    // asking again is all it takes to see them placed.
    for (const auto& step : steps) {
        At(step.secs);
        sa = QuerySA(q, id);
        ASSERT_NE(sa, nullptr) << step.secs;
        EXPECT_EQ(ChildCount(sa), step.children) << step.secs;
        EXPECT_EQ(sa->Member(54), step.qExec) << step.secs;
        EXPECT_EQ(sa->Member(24), "10") << step.secs;
        EXPECT_EQ(sa->Member(52), today) << step.secs;
        // The execution time is that of the first slice and does not move when later ones are
        // placed.
        EXPECT_EQ(sa->Member(53), "100030") << step.secs;
    }
    ASSERT_EQ(ChildCount(sa), 3u);
    std::vector<std::string> childNos;
    for (const auto& child : *sa->Details()) {
        EXPECT_EQ(child->Member(30), "1000");
        EXPECT_EQ(child->Member(26), "B");
        childNos.push_back(child->Member(15).str());
    }
    // The buys at 50 are still open, so the test fills them itself. All three must be filled
    // before the next query for the SA order to count as done.
    for (const std::string& no : childNos)
        ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), no, 1000, "50").Ok()) << no;
    sa = QuerySA(q, id);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->Member(24), "30");
    EXPECT_EQ(sa->Member(17), "3000");
    // 3000 executed - 3000 matched leaves 0 working.
    EXPECT_EQ(sa->Member(32), "0");
    EXPECT_EQ(sa->Member(23), "1");
    EXPECT_EQ(sa->Member(20), "0");
    for (const auto& child : *sa->Details())
        EXPECT_EQ(child->Member(1), "80");

    // A finished SA order cannot be cancelled: the server's error, no record.
    Call late = Ask(2, 55, {{id}});
    EXPECT_NE(late.outcome, RAZ_OUTCOME_OK);
    EXPECT_NE(late.xml.str().find("E52"), std::string::npos) << late.xml.str();
    EXPECT_TRUE(late.block.records.empty());
    // The history lists it within its trade dates only.
    const struct { const char* from; const char* to; bool listed; } ranges[] = {
        {"", "", true}, {"20240101", "20241231", true}, {"20240605", "", false}, {"", "20240603", false}};
    // The order's trade date is 20240604. An empty end leaves the range open on that side, while a
    // range from the 5th or up to the 3rd misses the order by one day.
    for (const auto& range : ranges) {
        Call history = Ask(2, 59, {{range.from, range.to}});
        ASSERT_EQ(history.outcome, RAZ_OUTCOME_OK) << history.xml.str();
        bool listed = false;
        for (const Record& r : history.result.records)
            listed = listed || r[2] == id;
        EXPECT_EQ(listed, range.listed) << range.from << "-" << range.to;
    }
}

TEST_F(StockSA, CancelStopsTheSlicesStillToCome) {
    At(10 * 3600);
    std::string today = sim::BrokerToday();
    // Without a start time the first slice is placed at entry. The other three would follow at 60,
    // 120 and 180 seconds.
    Call set = Ask(2, 54, {{today, "0", "0", "1", "2317", "4", "L", "50", "", "", "", "", "", "1", "60"}});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    std::string id = set.Rec<TSCondOrderRecord>(0).Member(15).str();
    Call cancel = Ask(2, 55, {{id}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    // Ten minutes are well past the time of the last slice, so one child in the query shows that
    // the cancel stopped the rest.
    At(10 * 3600 + 600);
    Call q;
    const TSCondOrderRecord* sa = QuerySA(q, id);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->Member(24), "40");
    EXPECT_EQ(sa->Member(54), "1000");
    ASSERT_EQ(ChildCount(sa), 1u);
    EXPECT_EQ((*sa->Details())[0]->Member(1), "90");
}

// The holdings are enough when the SA order is entered but are used up before its second slice, so
// the refusal comes while the order is already working.
TEST_F(StockSA, ALaterSliceTheMarketRefusesEndsTheSAOrder) {
    At(10 * 3600);
    // What 2801 odd lots the account can still sell.
    std::int64_t free = 0;
    // The amount is worked out from the books: net holdings of 2801, less what open odd-lot sells
    // still have to deliver.
    for (const auto& h : sim::stock::Holdings(Broker().Store(), {kAccount}))
        if (h.stockId == "2801" && h.family == 3)
            free += h.Net();
    for (const auto& o : BookOrders())
        if (o.account == kAccount && o.stockId == "2801" && o.tt == "1" && o.Open() && o.side == "S")
            free -= o.qCurrent - o.qMatched;
    // At least 2 shares are needed, or half of them would be a slice of 0.
    ASSERT_GE(free, 2);
    // With 5 shares free the slice is 5 / 2 = 2, and the ordinary order below sells 5 - 2 = 3. The
    // first slice and that order then take up all 5.
    std::string half = std::to_string(free / 2);
    std::string today = sim::BrokerToday();
    Call set = Ask(2, 54, {{today, "1", "0", "2", "2801", std::to_string(free), "L", "999", "", "", "", "", "",
                            half, "30"}});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    std::string id = set.Rec<TSCondOrderRecord>(0).Member(15).str();
    // The rest is sold by an ordinary order before the next slice is due.
    Call other = Ask(2, 1, {OrderItem("1", "2", "2801", std::to_string(free - free / 2), "L", "999")});
    ASSERT_EQ(other.outcome, RAZ_OUTCOME_OK) << other.xml.str();
    // 30 seconds is the interval of the SA order, so its second slice falls due exactly now.
    At(10 * 3600 + 30);
    Call q;
    const TSCondOrderRecord* sa = QuerySA(q, id);
    ASSERT_NE(sa, nullptr);
    // State "50" ends the SA order and member 25 tells why. The refused slice leaves no child, so
    // only the first one is counted.
    EXPECT_EQ(sa->Member(24), "50");
    EXPECT_NE(sa->Member(25).str().find("庫存不足"), std::string::npos) << sa->Member(25).str();
    EXPECT_EQ(sa->Member(23), "1");
    EXPECT_EQ(ChildCount(sa), 1u);
    // The orders already placed keep working; they are cancelled as orders.
    for (const auto& o : BookOrders()) {
        // This matches both the first slice and the ordinary sell, which have stayed open at their
        // price of 999.
        if (o.account == kAccount && o.stockId == "2801" && o.Open() && o.side == "S") {
            EXPECT_TRUE(sim::stock::CancelOrder(Broker().Store(), {kAccount}, o.orderNo, "").Ok());
        }
    }
}

TEST_F(StockSA, SettingsTheServerCannotWorkAreRefused) {
    std::string today = sim::BrokerToday();
    const struct {
        const char *tt, *qty, *tTime, *tQty, *tSec, *date, *code;
    } cases[] = {
        {"0", "2", "", "x", "", "", "E17"},       // slice quantity
        {"1", "999", "", "1", "", "", "E17"},     // more than 500 slices
        {"0", "2", "2500", "1", "", "", "E18"},   // start time
        {"0", "2", "09", "1", "", "", "E18"},
        {"0", "2", "", "1", "-1", "", "E19"},     // interval
        {"0", "2", "", "1", "", "20200101", "E03"},  // a past trade date
    };
    // Each case has one setting the server refuses. For example, 999 shares in slices of 1 would
    // be 999 slices, over the limit of 500. A start time of "2500" has no such hour, and "09" is
    // too short where "0900" is accepted.
    for (const auto& c : cases) {
        // An empty date in the table stands for today, so only the last case is refused for its
        // date.
        std::string date = *c.date ? c.date : today;
        Call set =
            Ask(2, 54, {{date, c.tt, "0", "1", "2317", c.qty, "L", "50", "", "", "", "", c.tTime, c.tQty, c.tSec}});
        EXPECT_NE(set.outcome, RAZ_OUTCOME_OK) << c.code;
        ASSERT_EQ(set.block.records.size(), 1u) << c.code;
        const auto& r = set.Rec<TSCondOrderRecord>(0);
        EXPECT_EQ(r.Member(2), c.code);
        // No id and an empty member 38 show that no SA order was made, while member 2 carries the
        // reason.
        EXPECT_EQ(r.Member(15), "") << c.code;
        EXPECT_EQ(r.Member(38), "") << c.code;
    }
}

} // namespace
} // namespace twtest
