// Futures and options orders through the host against the simulated broker:
// placed, changed, cancelled, found by the status, history and fill queries.
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

std::string Today() { return sim::BrokerToday(); }

} // namespace

TEST_F(FuturesTest, MarketOrderFillsAndIsFoundByStatusFillAndPositionQueries) {
    Call placed = Place(OrderItem("TXFF4", "1", "M", "", "2", "0", "0"));
    std::map<std::string, std::string> sent = Sent("efOrder.aspx");
    EXPECT_EQ(sent["p0"], kAccount);
    EXPECT_EQ(sent["p2"], "TXFF4");
    EXPECT_EQ(sent["p3"], "B");
    EXPECT_EQ(sent["p8"], "R");
    EXPECT_EQ(sent["p10"], "");

    const Result& r = placed.result;
    ASSERT_EQ(r.records.size(), 1u) << placed.xml.str();
    EXPECT_EQ(r.F(0, 0), "0");
    EXPECT_EQ(r.F(0, 1), "F000001");
    EXPECT_EQ(r.F(0, 2), Today());
    EXPECT_EQ(r.F(0, 3), "1");
    EXPECT_EQ(r.F(0, 4), "1");
    EXPECT_EQ(r.F(0, 5), "1");
    EXPECT_EQ(r.F(0, 6), "0");

    ASSERT_EQ(placed.Count(), 1u);
    RAZRecord& rec = placed.Rec(0);
    EXPECT_EQ(rec.MemberCount(), 46);
    EXPECT_EQ(placed.T(0, R::AID), kLogin);
    EXPECT_EQ(placed.T(0, R::CommID), "TXFF4");
    EXPECT_EQ(placed.T(0, R::BS), "1");
    EXPECT_EQ(placed.T(0, R::Cond), "0");
    EXPECT_EQ(placed.T(0, R::Qoriginal), "2");
    EXPECT_EQ(placed.T(0, R::Mode), "1");
    EXPECT_EQ(placed.T(0, R::Type), "0");
    EXPECT_EQ(placed.T(0, R::OrderNo), "F000001");
    EXPECT_EQ(placed.T(0, R::TDate), Today());
    EXPECT_EQ(placed.T(0, R::CommName), "臺指期");
    EXPECT_EQ(placed.T(0, R::Qmatched), "2");
    EXPECT_EQ(placed.T(0, R::Qcurrent), "2");
    EXPECT_EQ(placed.T(0, R::Qremain), "0");
    EXPECT_EQ(placed.T(0, R::Qcancel), "0");
    EXPECT_EQ(placed.T(0, R::State), "80");
    EXPECT_EQ(placed.T(0, R::StateMark), "0");
    EXPECT_EQ(placed.T(0, R::Permissions), "0");
    EXPECT_EQ(placed.T(0, R::AvgPrice), "17500");
    EXPECT_EQ(placed.T(0, R::CreateDate), Today());
    EXPECT_EQ(rec.GetDate(), std::atol(Today().c_str()));

    Call status = Ask(3, {{"ignored", kAccount}});
    EXPECT_EQ(Sent("efQueryAll.aspx")["p0"], kAccount);
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    ASSERT_EQ(status.result.records.size(), 1u);
    EXPECT_EQ(status.result.F(0, 3), "F000001");
    EXPECT_EQ(status.result.F(0, 7), "1");
    EXPECT_EQ(status.result.F(0, 15), "2");  // a market order works immediate-or-cancel
    EXPECT_EQ(status.result.F(0, 19), "2");
    EXPECT_EQ(status.result.F(0, 29), "F000001");
    ASSERT_EQ(status.result.records[0].details.size(), 2u);
    EXPECT_EQ(status.result.D(0, 0, 0), "0");
    EXPECT_EQ(status.result.D(0, 1, 0), "9");
    EXPECT_EQ(status.result.D(0, 1, 5), "17500");
    EXPECT_EQ(status.result.D(0, 1, 6), "2");
    ASSERT_EQ(status.Count(), 1u);
    auto& order = static_cast<R&>(status.Rec(0));
    EXPECT_EQ(order.M(R::AID).str(), kAccount);
    ASSERT_NE(order.Details(), nullptr);
    ASSERT_EQ(order.Details()->size(), 2u);
    TSChildRecordBase& fillAction = *(*order.Details())[1];
    EXPECT_EQ(fillAction.MemberCount(), 35);
    EXPECT_EQ(fillAction.M(1), "9");
    EXPECT_EQ(fillAction.M(9), "TXFF4");
    EXPECT_EQ(fillAction.M(11), "1");
    EXPECT_EQ(fillAction.M(12), "17500");
    EXPECT_EQ(fillAction.M(13), "2");
    EXPECT_FALSE(fillAction.M(26).IsEmpty());

    Call fills = Ask(4, {{kAccount}});
    ASSERT_EQ(fills.outcome, RAZ_OUTCOME_OK) << fills.xml.str();
    ASSERT_EQ(fills.result.records.size(), 1u);
    EXPECT_EQ(fills.result.F(0, 4), "1");
    EXPECT_TRUE(fills.result.Has(0, 5));
    EXPECT_EQ(fills.result.F(0, 5), "");
    EXPECT_EQ(fills.result.F(0, 6), "17500");
    EXPECT_EQ(fills.result.F(0, 7), "2");
    EXPECT_EQ(fills.result.F(0, 15), "F000001");
    ASSERT_EQ(fills.Count(), 1u);
    EXPECT_EQ(fills.Rec(0).MemberCount(), 28);
    EXPECT_EQ(fills.T(0, 1), kAccount);
    EXPECT_EQ(fills.T(0, 9), "1");
    EXPECT_EQ(fills.T(0, 11), "17500");
    EXPECT_EQ(fills.T(0, 20), "F000001");
    EXPECT_EQ(fills.Rec(0).GetDate(), std::atol(Today().c_str()));

    Call positions = Ask(7, {{kAccount}});
    ASSERT_EQ(positions.outcome, RAZ_OUTCOME_OK) << positions.xml.str();
    ASSERT_EQ(positions.result.records.size(), 1u);
    EXPECT_EQ(positions.result.F(0, 1), "TXFF4");
    EXPECT_EQ(positions.result.F(0, 3), "1");
    EXPECT_EQ(positions.result.F(0, 7), "2");
    ASSERT_EQ(positions.Count(), 1u);
    EXPECT_EQ(positions.Rec(0).MemberCount(), 41);
    EXPECT_EQ(positions.T(0, 6), "TXFF4");
    EXPECT_EQ(positions.T(0, 8), "1");
    EXPECT_EQ(positions.T(0, 12), "2");
}

} // namespace futtest
