// Open and closed positions, the position summary and the combined trade
// query through the host against the simulated broker, and their row orders
// and record layouts on answers the tests give.
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

std::string PositionsToday() { return sim::BrokerToday(); }

} // namespace

TEST_F(FuturesTest, FillsOpenPositionsAndAnOffsettingOrderClosesThem) {
    Place(OrderItem("TXFF4", "1", "M", "", "2", "0"));
    Place(OrderItem("TXO17500F4", "1", "M", "", "1", "0"));
    Place(OrderItem("MXFF4", "2", "M", "", "1", "0"));
    ASSERT_TRUE(Books().SetRefPrice("TXFF4", 17600));

    Call full = Ask(7, {{kAccount}});
    ASSERT_EQ(full.outcome, RAZ_OUTCOME_OK) << full.xml.str();
    const Result& f = full.result;
    ASSERT_EQ(f.records.size(), 3u);
    // Futures (product type 0) by commodity code, then options.
    EXPECT_EQ(f.F(0, 1), "MXFF4");
    EXPECT_EQ(f.F(0, 3), "2");
    EXPECT_EQ(f.F(0, 25), "1");  // short quantity
    EXPECT_EQ(f.F(1, 1), "TXFF4");
    EXPECT_EQ(f.F(1, 3), "1");
    EXPECT_EQ(f.F(1, 7), "2");
    EXPECT_EQ(f.F(1, 8), "17480");      // bought at the best ask
    EXPECT_EQ(f.F(1, 9), "48000.00");   // 120 points up at the reference price
    EXPECT_EQ(f.F(1, 11), "368000.00");
    EXPECT_EQ(f.F(1, 24), "2");
    EXPECT_EQ(f.F(1, 26), "2");  // opened today
    EXPECT_EQ(f.F(2, 1), "TXO17500F4");
    EXPECT_EQ(f.F(2, 0), "1");
    ASSERT_EQ(full.Count(), 3u);
    EXPECT_EQ(full.T(1, PositionRec::BS), "1");
    EXPECT_EQ(full.T(1, PositionRec::Qty), "2");
    EXPECT_EQ(full.T(1, PositionRec::Deposit), "368000.00");
    EXPECT_EQ(full.T(1, PositionRec::Kind), "");
    EXPECT_EQ(full.T(1, PositionRec::MixQty), "0");  // no part held in a two-leg position

    Call brief = Ask(26, {{kAccount}});
    ASSERT_EQ(brief.result.records.size(), 3u);
    EXPECT_TRUE(brief.result.Has(1, 4));
    EXPECT_FALSE(brief.result.Has(1, 5));
    ASSERT_EQ(brief.Count(), 3u);
    for (int k = 5; k <= 41; ++k)
        EXPECT_EQ(brief.T(1, k), full.T(1, k)) << "text " << k;  // "Deposit1" and "Deposit" agree here

    Call plain = Ask(43, {{kAccount}});
    EXPECT_EQ(plain.result.records.size(), 3u);
    EXPECT_EQ(plain.result.F(1, 9), "48000.00");
    EXPECT_EQ(plain.Count(), 0u);

    // Closing the two long contracts: sold at the best bid, a point below.
    Call close = Place(OrderItem("TXFF4", "2", "M", "", "2", "1"));
    EXPECT_EQ(close.T(0, R::State), "80");
    Call after = Ask(7, {{kAccount}});
    ASSERT_EQ(after.result.records.size(), 2u);
    EXPECT_EQ(after.result.F(0, 1), "MXFF4");
    EXPECT_EQ(after.result.F(1, 1), "TXO17500F4");

    Call closed = Ask(21, {{kAccount, PositionsToday(), PositionsToday()}});
    ASSERT_EQ(closed.outcome, RAZ_OUTCOME_OK) << closed.xml.str();
    const Result& c = closed.result;
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.F(0, 0), "0");
    EXPECT_EQ(c.F(0, 1), PositionsToday());
    EXPECT_EQ(c.F(0, 2).size(), 6u);
    EXPECT_EQ(c.F(0, 3), "TXFF4");
    EXPECT_EQ(c.F(0, 4), "2");
    EXPECT_EQ(c.F(0, 5), "2");
    EXPECT_EQ(c.F(0, 6), "17480");
    EXPECT_EQ(c.F(0, 12), "17479");
    EXPECT_EQ(c.F(0, 17), "-400.00");
    EXPECT_TRUE(c.Has(0, 21));
    EXPECT_EQ(c.F(0, 21), "");
    ASSERT_EQ(c.records[0].details.size(), 1u);
    EXPECT_EQ(c.D(0, 0, 0), PositionsToday());
    EXPECT_EQ(c.D(0, 0, 2), "F000001");
    EXPECT_EQ(c.D(0, 0, 3), "2");
    EXPECT_EQ(c.D(0, 0, 4), "17480");
    EXPECT_EQ(c.D(0, 0, 7), "1");
    EXPECT_EQ(closed.Count(), 0u);

    // Closing more than is open is refused.
    Call tooMuch = Ask(1, {OrderItem("MXFF4", "1", "M", "", "2", "1")});
    EXPECT_EQ(tooMuch.result.errCode, "F22");
}

TEST_F(FuturesTest, PositionSummaryPerContract) {
    Place(OrderItem("TXFF4", "1", "M", "", "2", "0"));
    Place(OrderItem("MXFF4", "1", "L", "17000", "1", "0"));  // rests below the market
    Place(OrderItem("TXO17600F4", "2", "M", "", "3", "0"));
    Call sum = Ask(51, {{kAccount}});
    ASSERT_EQ(sum.outcome, RAZ_OUTCOME_OK) << sum.xml.str();
    const Result& s = sum.result;
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.F(0, 1), "MXFF4");
    EXPECT_EQ(s.F(0, 6), "1");   // open buy orders
    EXPECT_EQ(s.F(0, 10), "0");
    EXPECT_EQ(s.F(0, 3), "");
    EXPECT_EQ(s.F(1, 1), "TXFF4");
    EXPECT_EQ(s.F(1, 4), "0");
    EXPECT_EQ(s.F(1, 8), "2");
    EXPECT_EQ(s.F(1, 10), "2");
    EXPECT_EQ(s.F(1, 3), "1");
    EXPECT_EQ(s.F(2, 1), "TXO17600F4");
    EXPECT_EQ(s.F(2, 9), "3");
    EXPECT_EQ(s.F(2, 3), "2");
    EXPECT_EQ(s.F(2, 19), "75");
    ASSERT_EQ(sum.Count(), 3u);
    EXPECT_EQ(sum.Rec(1).MemberCount(), 27);
    for (int k = 0; k <= 22; ++k)
        EXPECT_EQ(sum.T(1, 5 + k), s.F(1, static_cast<size_t>(k))) << "field " << k;
    EXPECT_EQ(sum.Rec(1).GetDate(), 0);
}

TEST_F(FuturesTest, CombinedTradeQuerySplitsIntoOrderActionFillPositionAndTotalRecords) {
    Place(OrderItem("TXFF4", "1", "M", "", "2", "0"));
    Call resting = Place({kAccount, "1", "TXO17500F4", "1", "L", "100", "2", "0", "2", "", "", "0", ""});
    // IOC at a price below the market: cancelled at once.
    EXPECT_EQ(resting.T(0, R::State), "97");
    Place(OrderItem("TXO17500F4", "1", "M", "", "1", "0"));

    Call trade = Ask(30, {{kAccount}});
    ASSERT_EQ(trade.outcome, RAZ_OUTCOME_OK) << trade.xml.str();
    EXPECT_FALSE(trade.result.hasRecords);
    // 3 orders, 2 fills, 2 positions, 2 totals, block by block.
    ASSERT_EQ(trade.Count(), 9u);
    std::vector<std::string> kinds;
    for (size_t i = 0; i < trade.Count(); ++i)
        kinds.push_back(trade.T(i, R::Kind));
    EXPECT_EQ(kinds, (std::vector<std::string>{"0", "0", "0", "1", "1", "2", "2", "3", "3"}));

    size_t ioc = 0;
    for (size_t i = 0; i < 3; ++i)
        if (trade.T(i, R::OrderNo) == "F000002")
            ioc = i;
    EXPECT_EQ(trade.Rec(ioc).MemberCount(), 46);
    EXPECT_EQ(trade.T(ioc, R::AID), kAccount);
    EXPECT_EQ(trade.T(ioc, R::BS), "1");
    EXPECT_EQ(trade.T(ioc, R::Cond), "2");
    EXPECT_EQ(trade.T(ioc, R::Qcancel), "2");
    EXPECT_EQ(trade.T(ioc, R::Qremain), "0");
    EXPECT_EQ(trade.T(ioc, R::State), "97");
    EXPECT_EQ(trade.T(ioc, R::Type), "0");
    EXPECT_EQ(trade.T(ioc, R::CreateDate), PositionsToday());
    auto& order = static_cast<R&>(trade.Rec(ioc));
    ASSERT_NE(order.Details(), nullptr);
    ASSERT_EQ(order.Details()->size(), 2u);
    EXPECT_EQ((*order.Details())[1]->Member(ActionRec::Action), "4");
    EXPECT_EQ((*order.Details())[1]->Member(ActionRec::Qcancel), "2");
    EXPECT_EQ((*order.Details())[1]->Member(ActionRec::OrderNo), "F000002");

    EXPECT_EQ(trade.Rec(3).MemberCount(), 28);
    EXPECT_EQ(trade.T(3, FillRec::AID), kAccount);
    EXPECT_EQ(trade.T(3, FillRec::Reserved10), "");
    EXPECT_EQ(trade.T(3, FillRec::Cond), "I");  // the fill's time in force as it arrived
    EXPECT_EQ(trade.Rec(5).MemberCount(), 41);
    EXPECT_EQ(trade.T(5, PositionRec::CommID), "TXFF4");
    EXPECT_EQ(trade.T(5, PositionRec::BS), "1");
    EXPECT_EQ(trade.T(5, PositionRec::Deposit), "368000.00");
    EXPECT_EQ(trade.T(6, PositionRec::CommID), "TXO17500F4");
    EXPECT_EQ(trade.Rec(7).MemberCount(), 30);
    EXPECT_EQ(trade.T(7, TotalRec::CommID), "TXF");
    EXPECT_EQ(trade.T(7, TotalRec::BS), "1");
    EXPECT_EQ(trade.T(7, TotalRec::Qty), "2");
    EXPECT_FALSE(trade.T(7, TotalRec::SortKey).empty());
}

TEST_F(FuturesTest, CombinedTradeQueryOnAnAnswerOfMixedBlocks) {
    Answer("efQueryTrade.aspx",
           "<Result>"
           "<Data Type='2'><Row ProductType='1' CommID='K4'/><Row CommID='K1'/><Row ProductType='3' CommID='K2'/></Data>"
           "<Data Type='0'>"
           "<Row OrderNo='A' CreateTime='20240102 090000' State='30' Qoriginal='5' Qcurrent='3' Qmatched='1' "
           "CanCancel='y' CanModify='N' Cond='IOC' BS='B'/>"
           "<Row OrderNo='B' CreateTime='2024-01-02 10:15' State='92' Qoriginal='5' Qcurrent='3' Qmatched='1' "
           "CanCancel='Y' CanModify='Y'/>"
           "<Row OrderNo='C' CreateTime='20240102 101500' IsPreOrder='y'><Detail><Subrow Action='7'/>"
           "<Subrow Action='31' CreateTime='20240102 101501' BS='OS'/><Subrow/></Detail></Row>"
           "</Data>"
           "<Data Type='5'><Row CommID='ignored'/></Data>"
           "<Data Type='1'><Row TDate='20240102' MatchTime='093000' Cond='IOC'/>"
           "<Row TDate='20240102' MatchTime='131500'/><Row TDate='20240101' MatchTime='235959'/></Data>"
           "</Result>");
    Call trade = Ask(30);
    ASSERT_EQ(trade.outcome, RAZ_OUTCOME_OK) << trade.xml.str();
    ASSERT_EQ(trade.Count(), 9u);
    // Positions first (groups 0/3 by code, then 1/2), a row without fields kept.
    EXPECT_EQ(trade.T(0, PositionRec::CommID), "K1");
    EXPECT_EQ(trade.T(0, PositionRec::ProductType), "");
    EXPECT_EQ(trade.T(0, PositionRec::Kind), "2");
    EXPECT_EQ(trade.T(1, PositionRec::CommID), "K2");
    EXPECT_EQ(trade.T(2, PositionRec::CommID), "K4");
    // Orders newest first; a creation time of another form sorts last.
    EXPECT_EQ(trade.T(3, R::OrderNo), "C");
    EXPECT_EQ(trade.T(4, R::OrderNo), "A");
    EXPECT_EQ(trade.T(5, R::OrderNo), "B");
    EXPECT_EQ(trade.T(5, R::CreateDate), "");
    EXPECT_EQ(trade.T(4, R::Permissions), "1");
    EXPECT_EQ(trade.T(5, R::Permissions), "3");
    EXPECT_EQ(trade.T(4, R::Qcancel), "2");
    EXPECT_EQ(trade.T(4, R::StateMark), "0");
    EXPECT_EQ(trade.T(4, R::Qremain), "2");
    EXPECT_EQ(trade.T(5, R::Qcancel), "0");
    EXPECT_EQ(trade.T(5, R::StateMark), "1");
    EXPECT_EQ(trade.T(4, R::Cond), "2");
    EXPECT_EQ(trade.T(4, R::BS), "1");
    EXPECT_EQ(trade.T(3, R::Type), "1");
    auto& c = static_cast<R&>(trade.Rec(3));
    ASSERT_NE(c.Details(), nullptr);
    ASSERT_EQ(c.Details()->size(), 3u);
    EXPECT_EQ((*c.Details())[0]->Member(ActionRec::Action), "99");
    EXPECT_EQ((*c.Details())[0]->Member(ActionRec::CreateDate), "");
    EXPECT_EQ((*c.Details())[1]->Member(ActionRec::Action), "31");
    EXPECT_EQ((*c.Details())[1]->Member(ActionRec::CreateClock), "101501");
    EXPECT_EQ((*c.Details())[1]->Member(ActionRec::BS), "6");
    EXPECT_EQ((*c.Details())[2]->Member(ActionRec::Action), "99");
    EXPECT_EQ((*c.Details())[2]->Member(ActionRec::CreateDate), "");  // never the earlier action's time
    EXPECT_EQ(static_cast<R&>(trade.Rec(4)).Details(), nullptr);
    // Fills newest first, the time in force as it arrived.
    EXPECT_EQ(trade.T(6, FillRec::MatchTime), "131500");
    EXPECT_EQ(trade.T(7, FillRec::MatchTime), "093000");
    EXPECT_EQ(trade.T(7, FillRec::Cond), "IOC");
    EXPECT_EQ(trade.T(8, FillRec::TDate), "20240101");
}

// The combined query's positions: product types 0 and 3, then 1 and 2, each
// group by commodity, equal ones in the answer's order; with a row of neither
// group in the block, the order the position comparer gives. Totals keep the
// answer's order.
TEST_F(FuturesTest, CombinedTradeQueryOrdersPositionsByGroupThenCommodityAndKeepsTotals) {
    auto qtys = [](const Call& call, const char* kind) {
        std::string out;
        for (size_t i = 0; i < call.Count(); ++i)
            if (call.T(i, PositionRec::Kind) == kind)
                out += call.T(i, std::string(kind) == "2" ? int{PositionRec::Qty} : int{TotalRec::Qty}) + " ";
        return out;
    };
    const struct {
        const char* positions;
        const char* order;
    } cases[] = {
        {"<Row ProductType='1' CommID='K2' Qty='1'/><Row ProductType='0' CommID='K9' Qty='2'/>"
         "<Row ProductType='2' CommID='K2' Qty='3'/><Row ProductType='3' CommID='K1' Qty='4'/>"
         "<Row ProductType='1' CommID='K1' Qty='5'/><Row CommID='K9' Qty='6'/><Row ProductType='0' Qty='7'/>",
         "7 4 2 6 5 1 3 "},
        {"<Row ProductType='7' CommID='K5' Qty='1'/><Row ProductType='1' CommID='K2' Qty='2'/>"
         "<Row ProductType='0' CommID='K3' Qty='3'/>",
         "3 1 2 "},
    };
    for (const auto& c : cases) {
        Answer("efQueryTrade.aspx", std::string("<Result><Data Type='3'><Row CommID='T2' Qty='9'/>"
                                                "<Row CommID='T1' Qty='8'/><Row CommID='T3' Qty='7'/></Data>"
                                                "<Data Type='2'>") +
                                        c.positions + "</Data></Result>");
        Call trade = Ask(30);
        ASSERT_EQ(trade.outcome, RAZ_OUTCOME_OK) << trade.xml.str();
        EXPECT_EQ(qtys(trade, "2"), c.order) << c.positions;
        EXPECT_EQ(qtys(trade, "3"), "9 8 7 ");
    }
}

TEST_F(FuturesTest, PositionRowsAreOrderedByProductGroupThenCommodity) {
    Answer("efPosition.aspx",
           "<Result><Data>"
           "<Row ProductType='1' CommID='K4' BS='OS' BS2='MB' Deposit='10' Deposit1='11'/>"
           "<Row ProductType='0' CommID='K1' Deposit='20' Deposit1='21'/>"
           "<Row ProductType='2' CommID='K3'/>"
           "<Row ProductType='3' CommID='K2'/>"
           "<Row CommID='K0'/>"
           "</Data></Result>");
    Call full = Ask(7);
    ASSERT_EQ(full.result.records.size(), 5u) << full.xml.str();
    std::vector<std::string> order;
    for (size_t i = 0; i < 5; ++i)
        order.push_back(full.result.F(i, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"K0", "K1", "K2", "K3", "K4"}));
    EXPECT_EQ(full.result.F(4, 3), "6");
    EXPECT_EQ(full.result.F(4, 6), "3");
    EXPECT_EQ(full.T(4, PositionRec::BS), "6");
    EXPECT_EQ(full.T(4, PositionRec::BS2), "3");
    EXPECT_EQ(full.T(4, PositionRec::Deposit), "10");
    Call brief = Ask(26);
    EXPECT_EQ(brief.T(4, PositionRec::Deposit), "11");
    EXPECT_EQ(brief.T(1, PositionRec::Deposit), "21");
    EXPECT_EQ(brief.T(4, PositionRec::BS), "6");

    // An answer that does not load leaves no record behind.
    Answer("efPosition.aspx", "<Result><Data><Row CommID='K1'/>");
    Call bad = Ask(7);
    EXPECT_EQ(bad.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(bad.result.code, 8200);
    EXPECT_EQ(bad.Count(), 0u);
}

} // namespace futtest
