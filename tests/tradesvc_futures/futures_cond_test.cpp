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

} // namespace futtest
