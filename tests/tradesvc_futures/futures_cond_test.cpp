// Futures and options conditional orders through the host against the
// simulated broker: entered, queried with their child orders, executed and
// cancelled, one or several.
#include "futures_env.h"

namespace futtest {

namespace {

using K = TSFutCondOrderRecord;

std::string Today() { return sim::BrokerToday(); }

// An "efIOrderSet.aspx" item: from and end date, product type, commodity,
// side number, price type, price, quantity, offset, time in force number,
// account, the trigger settings, commodity 2, side 2, client order id.
RAZTextList CondItem(const std::string& comm, const std::string& side, const std::string& price,
                     const std::string& qty) {
    return {Today(), Today(), "0",  comm, side,     "L", price, qty, "0", "0", kAccount,
            "090000", "10", "17550", "1", "1", "5", "TAIFEX", "", "", "c-1"};
}

// A conditional TXFF4 order of one contract with its validity and trigger
// settings: reach type, compare price, compare quantity.
RAZTextList CondTrigger(const std::string& from, const std::string& end, const std::string& side,
                        const std::string& price, const std::string& reach, const std::string& compare,
                        const std::string& compareQty = "") {
    return {from, end, "0", "TXFF4", side, "L", price, "1", "0", "0", kAccount,
            "", reach, compare, compareQty, "", "", "TAIFEX", "", "", ""};
}

// The record of conditional order `ioid` among a query's records (none: -1).
int CondRecordOf(const Call& query, const std::string& ioid) {
    for (size_t i = 0; i < query.Count(); ++i)
        if (query.T(i, K::IOID) == ioid)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_F(FuturesTest, ConditionalOrderEnteredQueriedExecutedAndCancelled) {
    Call set = Ask(32, {CondItem("TXFF4", "1", "17600", "2")});
    ASSERT_EQ(set.outcome, RAZ_OUTCOME_OK) << set.xml.str();
    std::map<std::string, std::string> sent = Sent("efIOrderSet.aspx");
    EXPECT_EQ(sent["p4"], "B");
    EXPECT_EQ(sent["p9"], "R");
    EXPECT_EQ(sent["p19"], "");
    EXPECT_EQ(sent["p20"], "c-1");
    EXPECT_EQ(set.result.F(0, 0), "1");
    EXPECT_EQ(set.result.F(0, 1), "1");
    EXPECT_EQ(set.result.F(0, 2), Today());
    ASSERT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.Rec(0).MemberCount(), 52);
    EXPECT_EQ(set.T(0, K::AID), kLogin);
    EXPECT_EQ(set.T(0, K::CommID), "TXFF4");
    EXPECT_EQ(set.T(0, K::BS), "1");
    EXPECT_EQ(set.T(0, K::Qoriginal), "2");
    EXPECT_EQ(set.T(0, K::Cond), "0");
    EXPECT_EQ(set.T(0, K::TTime), "090000");
    EXPECT_EQ(set.T(0, K::Reach), "10");
    EXPECT_EQ(set.T(0, K::Exch), "TAIFEX");
    EXPECT_EQ(set.T(0, K::Mode), "1");
    EXPECT_EQ(set.T(0, K::IOID), "1");
    EXPECT_EQ(set.T(0, K::Date), Today());
    std::string ioid = set.T(0, K::IOID);

    Call query = Ask(33, {{kAccount}});
    ASSERT_EQ(query.outcome, RAZ_OUTCOME_OK) << query.xml.str();
    ASSERT_EQ(query.result.records.size(), 1u);
    const Result& q = query.result;
    EXPECT_EQ(q.F(0, 2), ioid);
    EXPECT_EQ(q.F(0, 7), "1");
    EXPECT_EQ(q.F(0, 15), "0");
    EXPECT_EQ(q.F(0, 21), "0");
    EXPECT_EQ(q.F(0, 25), "0");
    EXPECT_EQ(q.F(0, 28), "3");
    EXPECT_EQ(q.F(0, 29), Today());
    EXPECT_EQ(q.F(0, 34), "1");
    ASSERT_EQ(query.Count(), 1u);
    EXPECT_EQ(query.T(0, K::IOID), ioid);
    EXPECT_EQ(query.T(0, K::State), "10");
    EXPECT_EQ(query.T(0, K::Reach), "1");
    EXPECT_EQ(query.T(0, K::CreateDate), Today());
    EXPECT_EQ(query.Rec(0).GetDate(), std::atol(Today().c_str()));
    EXPECT_EQ(static_cast<K&>(query.Rec(0)).Details(), nullptr);

    Call run = Ask(38, {{kAccount, Today(), "1", ioid}});
    ASSERT_EQ(run.outcome, RAZ_OUTCOME_OK) << run.xml.str();
    EXPECT_EQ(Sent("eIExecute.aspx")["p2"], "F");
    EXPECT_EQ(run.result.F(0, 0), "1");
    ASSERT_EQ(run.Count(), 1u);
    EXPECT_EQ(run.T(0, K::IOID), ioid);
    EXPECT_EQ(run.T(0, K::Mode), "1");
    EXPECT_EQ(run.T(0, K::Date), Today());
    EXPECT_EQ(run.T(0, K::AID), "");

    Call done = Ask(34, {{kAccount}});
    ASSERT_EQ(done.Count(), 1u);
    EXPECT_EQ(done.T(0, K::State), "50");
    EXPECT_EQ(done.T(0, K::Qmatched), "2");
    auto& parent = static_cast<K&>(done.Rec(0));
    ASSERT_NE(parent.Details(), nullptr);
    ASSERT_EQ(parent.Details()->size(), 1u);
    TSChildRecordBase& child = *(*parent.Details())[0];
    EXPECT_EQ(child.MemberCount(), 31);
    EXPECT_EQ(child.Member(ChildRec::OrderNo), "F000001");
    EXPECT_EQ(child.Member(ChildRec::BS), "B");  // as it arrived
    EXPECT_EQ(child.Member(ChildRec::Qoriginal), "2");
    EXPECT_EQ(done.result.D(0, 0, 2), "F000001");
    // The order it placed filled and opened a position.
    EXPECT_EQ(Ask(7).Count(), 1u);

    // Executed once, never twice.
    Call twice = Ask(38, {{kAccount, Today(), "1", ioid}});
    EXPECT_EQ(twice.result.errCode, "F36");
    EXPECT_EQ(twice.T(0, K::ErrCode), "F36");

    // One cancelled alone, two more in one request (one of them already done).
    std::string second = Ask(32, {CondItem("MXFF4", "2", "18000", "1")}).T(0, K::IOID);
    std::string third = Ask(32, {CondItem("TXO17500F4", "1", "90", "1")}).T(0, K::IOID);
    Call cancel = Ask(39, {{Today(), "1", second}});
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    EXPECT_EQ(Sent("eIOrderCancel.aspx")["p1"], "F");
    EXPECT_EQ(cancel.result.F(0, 0), "1");
    EXPECT_EQ(cancel.Count(), 0u);

    Call multi = Ask(40, {{Today(), "1", third}, {Today(), "1", second}});
    ASSERT_EQ(multi.outcome, RAZ_OUTCOME_OK) << multi.xml.str();
    EXPECT_EQ(Sent("eIOrderMultiCancel.aspx")["p1"], Today() + "|F|" + third);
    ASSERT_EQ(multi.result.records.size(), 2u);
    EXPECT_EQ(multi.result.F(0, 0), "0");
    EXPECT_EQ(multi.result.F(0, 3), "1");
    EXPECT_EQ(multi.result.F(1, 0), "8200");
    EXPECT_EQ(multi.result.F(1, 1), "F36");
    EXPECT_EQ(multi.result.F(1, 3), "0");
    ASSERT_EQ(multi.Count(), 2u);
    EXPECT_EQ(multi.T(0, K::Mode), "1");
    EXPECT_EQ(multi.T(0, K::IOID), third);
    EXPECT_EQ(multi.T(1, K::ErrCode), "F36");
    EXPECT_EQ(multi.T(1, K::IOID), second);
    EXPECT_EQ(multi.T(1, K::Mode), "");

    // A stock item among futures items is not this market's.
    std::string fourth = Ask(32, {CondItem("TXFF4", "1", "17000", "1")}).T(0, K::IOID);
    Call mixed = Ask(40, {{Today(), "1", fourth}, {Today(), "0", fourth}});
    ASSERT_EQ(mixed.result.records.size(), 2u) << mixed.xml.str();
    EXPECT_EQ(mixed.result.F(0, 0), "0");
    EXPECT_EQ(mixed.result.F(1, 1), "F37");

    Call all = Ask(33, {{kAccount}});
    ASSERT_EQ(all.Count(), 4u);
    int cancelled = 0;
    for (size_t i = 0; i < all.Count(); ++i)
        if (all.T(i, K::State) == "90") {
            ++cancelled;
            EXPECT_EQ(all.T(i, K::StateMark), "1");
            EXPECT_EQ(all.T(i, K::Permissions), "0");
        }
    EXPECT_EQ(cancelled, 3);
}

TEST_F(FuturesTest, ConditionalOrderAnswersAndItems) {
    // Market letters of the execute item: 0 "S", 1 "F", anything else empty.
    for (const auto& [market, letter] : std::vector<std::pair<std::string, std::string>>{
             {"0", "S"}, {"", "S"}, {"1", "F"}, {"2", ""}}) {
        Answer("eIExecute.aspx", "<Result><Data><Row IOID='77' Date='20240106' Mode='2'/></Data></Result>");
        Call run = Ask(38, {{"A", "20240105", market, "77"}});
        EXPECT_EQ(Sent("eIExecute.aspx")["p2"], letter) << market;
        EXPECT_EQ(run.result.F(0, 0), "2");
        EXPECT_EQ(run.T(0, K::Date), "20240106");
        EXPECT_EQ(run.T(0, K::Mode), "2");
    }
    Answer("efIOrderSet.aspx", "<Result><Data><Row IOID='55' Date='20240105' Type='9'/></Data></Result>");
    Call set = Ask(32, {{"", "", "0", "TXFF4", "7", "", "", "3", "", "3"}});
    EXPECT_EQ(Sent("efIOrderSet.aspx")["p4"], "");
    EXPECT_EQ(Sent("efIOrderSet.aspx")["p9"], "");
    EXPECT_EQ(set.result.F(0, 0), "0");
    EXPECT_EQ(set.T(0, K::Mode), "");
    EXPECT_EQ(set.T(0, K::IOID), "55");
    EXPECT_EQ(set.T(0, K::Qoriginal), "3");

    Answer("efIQuery.aspx",
           "<Result><Data>"
           "<Row IOID='1' CreateTime='20240105 093015' Cond='Rxx' BS='B' BS2='S' IsPreOrder='y' CanCancel='y' "
           "CanExecute='N' CanSuspend='Y' ReachType='010' State='15' Qcurrent='3000' Qmatched='1000'/>"
           "<Row IOID='2' Cond='r' State='40'><Detail><Subrow OrderNo='a'/><Subrow OrderNo='b'/>"
           "<Subrow OrderNo='c'/></Detail></Row>"
           "<Row IOID='3' CreateTime='20240106 080000' ReachType='10'/>"
           "</Data></Result>");
    Call q = Ask(33);
    ASSERT_EQ(q.result.records.size(), 3u);
    EXPECT_EQ(q.result.F(0, 2), "3");
    EXPECT_EQ(q.result.F(1, 2), "1");
    EXPECT_EQ(q.result.F(2, 2), "2");
    EXPECT_EQ(q.result.F(0, 34), "1");
    EXPECT_EQ(q.result.F(1, 15), "0");
    EXPECT_EQ(q.result.F(1, 7), "1");
    EXPECT_EQ(q.result.F(1, 10), "2");
    EXPECT_EQ(q.result.F(1, 21), "0");
    EXPECT_EQ(q.result.F(1, 25), "1");
    EXPECT_EQ(q.result.F(1, 28), "5");
    EXPECT_EQ(q.result.F(1, 34), "0");
    EXPECT_EQ(q.result.F(2, 15), "99");
    EXPECT_EQ(q.result.F(2, 21), "1");
    EXPECT_FALSE(q.result.Has(2, 13));
    ASSERT_EQ(q.Count(), 3u);
    EXPECT_EQ(q.T(1, K::Qremain), "2000");
    EXPECT_EQ(q.T(1, K::BS2), "2");
    EXPECT_EQ(q.T(2, K::CreateDate), "");
    auto& withChildren = static_cast<K&>(q.Rec(2));
    ASSERT_NE(withChildren.Details(), nullptr);
    ASSERT_EQ(withChildren.Details()->size(), 3u);
    EXPECT_EQ((*withChildren.Details())[2]->Member(ChildRec::OrderNo), "c");
}

// The broker works the conditional orders it keeps: a trade after the entry
// at or beyond the compare price (with the day's volume at the compare
// quantity) places the order; an order past its end date expires.
TEST_F(FuturesTest, ConditionalOrdersTriggeredByTheMarketOrExpired) {
    ASSERT_TRUE(Books().SetCash(kAccount, 10000000000LL));
    // The highest and lowest trades of TXFF4 after 10:00 up to 10:10.
    sim::Exchange ex(20240601, kTradeDate);
    int index = ex.Find("TXFF4.TF");
    std::shared_ptr<const sim::DayTape> tape = ex.Tape(index, kTradeDate);
    ASSERT_TRUE(tape);
    int hi = 0, lo = 0;
    for (int i = tape->TradesUntil(10 * 3600); i < tape->TradesUntil(10 * 3600 + 600); ++i) {
        const sim::Trade& t = tape->trades[static_cast<size_t>(i)];
        hi = hi ? std::max(hi, t.price) : t.price;
        lo = lo ? std::min(lo, t.price) : t.price;
    }
    ASSERT_GT(hi, lo);
    const std::string day = Today(), next = "20240605";
    auto enter = [&](const RAZTextList& item) {
        Call c = Ask(32, {item});
        EXPECT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
        return c.Count() == 1 ? c.T(0, K::IOID) : std::string();
    };
    std::string up = enter(CondTrigger(day, day, "1", std::to_string(hi + 20), "10", std::to_string(hi)));
    std::string down = enter(CondTrigger(day, day, "2", std::to_string(lo - 20), "20", std::to_string(lo)));
    std::string above = enter(CondTrigger(day, day, "1", std::to_string(hi), "10", std::to_string(hi + 1)));
    std::string volume = enter(CondTrigger(day, day, "1", std::to_string(hi), "10", std::to_string(lo), "999999999"));
    std::string manual = enter(CondTrigger(day, day, "1", std::to_string(hi), "", ""));
    std::string later = enter(CondTrigger(next, next, "1", std::to_string(hi + 200), "10", std::to_string(lo - 200)));
    // A price trigger without a price to compare with is refused.
    Call refused = Ask(32, {CondTrigger(day, day, "1", std::to_string(hi), "20", "")});
    EXPECT_EQ(refused.result.errCode, "F38") << refused.xml.str();
    ASSERT_EQ(refused.Count(), 1u);
    EXPECT_EQ(refused.T(0, K::ErrCode), "F38");
    EXPECT_EQ(refused.T(0, K::IOID), "");

    Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600 + 600));
    // Entered now: the trades before it do not count.
    std::string late = enter(CondTrigger(day, day, "1", std::to_string(hi), "10", std::to_string(lo)));
    Call q = Ask(33, {{kAccount}});
    ASSERT_EQ(q.outcome, RAZ_OUTCOME_OK) << q.xml.str();
    ASSERT_EQ(q.Count(), 7u);
    for (const std::string& id : {up, down}) {
        int r = CondRecordOf(q, id);
        ASSERT_GE(r, 0) << id;
        EXPECT_EQ(q.T(r, K::State), "50") << id;
        EXPECT_EQ(q.T(r, K::StateMsg), "已觸發") << id;
        EXPECT_EQ(q.T(r, K::StateMark), "0") << id;
        auto& k = static_cast<K&>(q.Rec(r));
        ASSERT_NE(k.Details(), nullptr) << id;
        ASSERT_EQ(k.Details()->size(), 1u) << id;
        EXPECT_EQ((*k.Details())[0]->Member(ChildRec::OrgID), id);
    }
    EXPECT_EQ(q.T(CondRecordOf(q, down), K::BS), "2");
    for (const std::string& id : {above, volume, manual, later, late}) {
        int r = CondRecordOf(q, id);
        ASSERT_GE(r, 0) << id;
        EXPECT_EQ(q.T(r, K::State), "10") << id;
        EXPECT_EQ(q.T(r, K::Permissions), "3") << id;
        EXPECT_EQ(static_cast<K&>(q.Rec(r)).Details(), nullptr) << id;
    }
    // Two orders placed, one buy and one sell.
    EXPECT_EQ(Books().Orders(kAccount, "", "").size(), 2u);

    // The next trade date: the orders of the day that the rest of the day
    // (the day session after 10:10, the night session until midnight) did
    // not trigger expire; the one valid from it is triggered by its trades.
    std::shared_ptr<const sim::DayTape> night = ex.Tape(index, 20240605);
    ASSERT_TRUE(night);
    auto reachedLater = [&](int price) {
        for (const sim::Trade& t : tape->trades)
            if (t.secs > 10 * 3600 + 600 && t.price >= price)
                return true;
        for (const sim::Trade& t : night->trades)
            if (t.secs < 0 && t.price >= price)
                return true;
        return false;
    };
    std::vector<std::string> expired = {volume, manual};
    std::vector<std::string> triggered = {up, down, later};
    (reachedLater(hi + 1) ? triggered : expired).push_back(above);
    (reachedLater(lo) ? triggered : expired).push_back(late);
    Clock().Set(sim::ExchangeMs(20240605, 10 * 3600));
    Call after = Ask(34, {{kAccount}});
    ASSERT_EQ(after.Count(), 7u) << after.xml.str();
    for (const std::string& id : triggered)
        EXPECT_EQ(after.T(CondRecordOf(after, id), K::State), "50") << id;
    for (const std::string& id : expired) {
        int r = CondRecordOf(after, id);
        ASSERT_GE(r, 0) << id;
        EXPECT_EQ(after.T(r, K::State), "91") << id;
        EXPECT_EQ(after.T(r, K::StateMsg), "已逾期") << id;
        EXPECT_EQ(after.T(r, K::StateMark), "1") << id;
        EXPECT_EQ(after.T(r, K::Qcancel), "1") << id;
        EXPECT_EQ(after.T(r, K::Permissions), "0") << id;
    }
    // An expired order can be neither executed nor cancelled.
    EXPECT_EQ(Ask(38, {{kAccount, day, "1", manual}}).result.errCode, "F36");
    EXPECT_EQ(Ask(39, {{day, "1", manual}}).result.errCode, "F36");
}

// An order entered in the evening for the day works in the night session,
// booked on the next trade date, until midnight.
TEST_F(FuturesTest, AnEveningConditionalOrderWorksInTheNightSessionUntilMidnight) {
    ASSERT_TRUE(Books().SetCash(kAccount, 10000000000LL));
    sim::Exchange ex(20240601, kTradeDate);
    std::shared_ptr<const sim::DayTape> tape = ex.Tape(ex.Find("TXFF4.TF"), 20240605);
    ASSERT_TRUE(tape);
    // 20:00 to 20:10 of the test date, in seconds of the next trade date.
    const int at = 20 * 3600 - 24 * 3600;
    int hi = 0;
    for (int i = tape->TradesUntil(at); i < tape->TradesUntil(at + 600); ++i)
        hi = std::max(hi, tape->trades[static_cast<size_t>(i)].price);
    ASSERT_GT(hi, 0);
    Clock().Set(sim::ExchangeMs(kTradeDate, 20 * 3600));
    const std::string day = Today();
    ASSERT_EQ(day, "20240604");
    Call first = Ask(32, {CondTrigger(day, day, "1", std::to_string(hi + 20), "10", std::to_string(hi))});
    Call second = Ask(32, {CondTrigger(day, day, "1", std::to_string(hi), "10", std::to_string(hi + 1))});
    ASSERT_EQ(first.Count() + second.Count(), 2u) << first.xml.str() << second.xml.str();
    std::string up = first.T(0, K::IOID), wait = second.T(0, K::IOID);
    Clock().Set(sim::ExchangeMs(kTradeDate, 20 * 3600 + 600));
    Call q = Ask(33, {{kAccount}});
    ASSERT_EQ(q.Count(), 2u) << q.xml.str();
    EXPECT_EQ(q.T(CondRecordOf(q, up), K::State), "50");
    EXPECT_EQ(q.T(CondRecordOf(q, wait), K::State), "10");
    // Still waiting just before midnight, expired just after.
    Clock().Set(sim::ExchangeMs(kTradeDate, 24 * 3600 - 1));
    EXPECT_EQ(Books().FindCondOrder(wait)->state, "10");
    Broker().MatchOrders();
    EXPECT_EQ(Books().FindCondOrder(wait)->state, "10");
    Clock().Set(sim::ExchangeMs(kTradeDate, 24 * 3600));
    Broker().MatchOrders();
    EXPECT_EQ(Books().FindCondOrder(wait)->state, "91");
}

} // namespace futtest
