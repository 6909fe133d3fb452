// Futures and options orders through the host against the simulated broker:
// placed, changed, cancelled, found by the status, history and fill queries.
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

std::string OrdersToday() { return sim::BrokerToday(); }

} // namespace

// Takes one market order through each query that should know it, and compares the answer's fields
// with the members of the records made from them.
TEST_F(FuturesTest, MarketOrderFillsAndIsFoundByStatusFillAndPositionQueries) {
    Call placed = Place(OrderItem("TXFF4", "1", "M", "", "2", "0", "0"));
    std::map<std::string, std::string> sent = Sent("efOrder.aspx");
    EXPECT_EQ(sent["p0"], kAccount);
    EXPECT_EQ(sent["p2"], "TXFF4");
    // The host gives sides and conditions as numbers and the page gets letters: side 1 goes out as
    // B and condition 0 as R. The empty side of the missing second leg stays empty.
    EXPECT_EQ(sent["p3"], "B");
    EXPECT_EQ(sent["p8"], "R");
    EXPECT_EQ(sent["p10"], "");

    const Result& r = placed.result;
    ASSERT_EQ(r.records.size(), 1u) << placed.xml.str();
    EXPECT_EQ(r.F(0, 0), "0");
    EXPECT_EQ(r.F(0, 1), "F000001");
    EXPECT_EQ(r.F(0, 2), OrdersToday());
    // The price was left empty, so everything about the fill in this answer comes from the broker.
    EXPECT_EQ(r.F(0, 3), "1");
    EXPECT_EQ(r.F(0, 4), "1");
    EXPECT_EQ(r.F(0, 5), "1");
    EXPECT_EQ(r.F(0, 6), "0");

    ASSERT_EQ(placed.Count(), 1u);
    RAZRecord& rec = placed.Rec(0);
    EXPECT_EQ(rec.MemberCount(), 46);
    // The record of a placed order carries the login here, while the record of the status query
    // below carries the account.
    EXPECT_EQ(placed.T(0, R::AID), kLogin);
    EXPECT_EQ(placed.T(0, R::CommID), "TXFF4");
    // The record keeps the host's numbers, 1 and 0, although the request carried B and R.
    EXPECT_EQ(placed.T(0, R::BS), "1");
    EXPECT_EQ(placed.T(0, R::Cond), "0");
    EXPECT_EQ(placed.T(0, R::Qoriginal), "2");
    EXPECT_EQ(placed.T(0, R::Mode), "1");
    EXPECT_EQ(placed.T(0, R::Type), "0");
    EXPECT_EQ(placed.T(0, R::OrderNo), "F000001");
    EXPECT_EQ(placed.T(0, R::TDate), OrdersToday());
    EXPECT_EQ(placed.T(0, R::CommName), "臺指期");
    // A complete fill: 2 ordered, 2 matched, 0 remaining, 0 cancelled. State 80 goes with it,
    // where the resting orders below show 30.
    EXPECT_EQ(placed.T(0, R::Qmatched), "2");
    EXPECT_EQ(placed.T(0, R::Qcurrent), "2");
    EXPECT_EQ(placed.T(0, R::Qremain), "0");
    EXPECT_EQ(placed.T(0, R::Qcancel), "0");
    EXPECT_EQ(placed.T(0, R::State), "80");
    EXPECT_EQ(placed.T(0, R::StateMark), "0");
    EXPECT_EQ(placed.T(0, R::Permissions), "0");
    EXPECT_EQ(placed.T(0, R::AvgPrice), "17480");  // the best ask then: 17480 for 4
    EXPECT_EQ(placed.T(0, R::CreateDate), OrdersToday());
    // The record's date is the day read as a plain number, so "20240102" would give 20240102.
    EXPECT_EQ(rec.GetDate(), std::atol(OrdersToday().c_str()));

    // The status query takes the account from the second field. The first can hold anything, as
    // the p0 that was sent shows.
    Call status = Ask(3, {{"ignored", kAccount}});
    EXPECT_EQ(Sent("efQueryAll.aspx")["p0"], kAccount);
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    ASSERT_EQ(status.result.records.size(), 1u);
    EXPECT_EQ(status.result.F(0, 3), "F000001");
    EXPECT_EQ(status.result.F(0, 7), "1");
    EXPECT_EQ(status.result.F(0, 15), "2");  // a market order works immediate-or-cancel
    EXPECT_EQ(status.result.F(0, 19), "2");
    EXPECT_EQ(status.result.F(0, 29), "F000001");
    // An order's details are its history of actions, oldest first: 0 for the placing, then 9 for
    // the fill with its price and quantity.
    ASSERT_EQ(status.result.records[0].details.size(), 2u);
    EXPECT_EQ(status.result.D(0, 0, 0), "0");
    EXPECT_EQ(status.result.D(0, 1, 0), "9");
    EXPECT_EQ(status.result.D(0, 1, 5), "17480");
    EXPECT_EQ(status.result.D(0, 1, 6), "2");
    ASSERT_EQ(status.Count(), 1u);
    // Details() belongs to the order record, so the general record is cast first. The cast is
    // unchecked and holds because the status query makes records of this type.
    auto& order = static_cast<R&>(status.Rec(0));
    EXPECT_EQ(order.Member(R::AID).str(), kAccount);
    // Asserted before the list is used, since the following lines dereference the pointer.
    ASSERT_NE(order.Details(), nullptr);
    ASSERT_EQ(order.Details()->size(), 2u);
    TSChildRecordBase& fillAction = *(*order.Details())[1];
    EXPECT_EQ(fillAction.MemberCount(), 35);
    EXPECT_EQ(fillAction.Member(ActionRec::Action), "9");
    EXPECT_EQ(fillAction.Member(ActionRec::CommID), "TXFF4");
    EXPECT_EQ(fillAction.Member(ActionRec::BS), "1");
    EXPECT_EQ(fillAction.Member(ActionRec::PriceMatch), "17480");
    EXPECT_EQ(fillAction.Member(ActionRec::QtyMatch), "2");
    // The value is assigned along the way and can't be foretold, so it is enough that it is there.
    EXPECT_FALSE(fillAction.Member(ActionRec::OMID).IsEmpty());

    Call fills = Ask(4, {{kAccount}});
    ASSERT_EQ(fills.outcome, RAZ_OUTCOME_OK) << fills.xml.str();
    ASSERT_EQ(fills.result.records.size(), 1u);
    EXPECT_EQ(fills.result.F(0, 4), "1");
    // Has tells a field that was written empty from one that is missing, which the empty
    // comparison after it cannot do.
    EXPECT_TRUE(fills.result.Has(0, 5));
    EXPECT_EQ(fills.result.F(0, 5), "");
    EXPECT_EQ(fills.result.F(0, 6), "17480");
    EXPECT_EQ(fills.result.F(0, 7), "2");
    EXPECT_EQ(fills.result.F(0, 15), "F000001");
    ASSERT_EQ(fills.Count(), 1u);
    EXPECT_EQ(fills.Rec(0).MemberCount(), 28);
    EXPECT_EQ(fills.T(0, FillRec::AID), kAccount);
    EXPECT_EQ(fills.T(0, FillRec::BS), "1");
    EXPECT_EQ(fills.T(0, FillRec::PriceMatch), "17480");
    EXPECT_EQ(fills.T(0, FillRec::OrderNo), "F000001");
    EXPECT_EQ(fills.Rec(0).GetDate(), std::atol(OrdersToday().c_str()));

    // The position follows from the fill: two bought contracts of TXFF4, given both as a row and
    // as a record.
    Call positions = Ask(7, {{kAccount}});
    ASSERT_EQ(positions.outcome, RAZ_OUTCOME_OK) << positions.xml.str();
    ASSERT_EQ(positions.result.records.size(), 1u);
    EXPECT_EQ(positions.result.F(0, 1), "TXFF4");
    EXPECT_EQ(positions.result.F(0, 3), "1");
    EXPECT_EQ(positions.result.F(0, 7), "2");
    ASSERT_EQ(positions.Count(), 1u);
    EXPECT_EQ(positions.Rec(0).MemberCount(), 41);
    EXPECT_EQ(positions.T(0, PositionRec::CommID), "TXFF4");
    EXPECT_EQ(positions.T(0, PositionRec::BS), "1");
    EXPECT_EQ(positions.T(0, PositionRec::Qty), "2");
}


// One option order is repriced, reduced and cancelled, and the queries must then tell the same
// story. Each step uses what the one before left behind, from 3 contracts to 2 to 0.
TEST_F(FuturesTest, OptionsOrderRepricedReducedCancelledAndFoundByStatusAndHistory) {
    RAZTextList item{kAccount, "1", "TXO17500F4", "1", "L", "100", "3", "0", "0", "", "", "0", "cid-1"};
    Call placed = Place(item);
    ASSERT_EQ(placed.Count(), 1u);
    // The limit order rests: state 30 with all 3 contracts remaining, and permissions of 3 where
    // the filled order above had 0.
    EXPECT_EQ(placed.T(0, R::State), "30");
    EXPECT_EQ(placed.T(0, R::Permissions), "3");
    EXPECT_EQ(placed.T(0, R::Qcurrent), "3");
    EXPECT_EQ(placed.T(0, R::Qremain), "3");
    EXPECT_EQ(placed.T(0, R::CID), "cid-1");
    // Date, id and order number together name the order in every later change and cancel.
    std::string tdate = placed.T(0, R::TDate), oid = placed.T(0, R::OID), no = placed.T(0, R::OrderNo);

    // A new price, with the commodity codes from the host's extra item.
    RAZTextList change{"2", tdate, oid, no, "3", "1", "3", "0", "0", "", "", "L", "105", "0"};
    // The change item itself names no contract, so the CommID checked below depends on the extra
    // item given here.
    Call repriced = Request(2, {&Customer()}, {change}, {{"TXO17500F4", ""}});
    ASSERT_EQ(repriced.outcome, RAZ_OUTCOME_OK) << repriced.xml.str();
    // The last two fields of the change item reach the page as p12, the new price, and p13, the
    // condition 0 turned into R.
    EXPECT_EQ(Sent("efModifyOrder.aspx")["p13"], "R");
    EXPECT_EQ(Sent("efModifyOrder.aspx")["p12"], "105");
    EXPECT_EQ(repriced.result.F(0, 0), "0");
    EXPECT_EQ(repriced.result.F(0, 1), no);
    EXPECT_EQ(repriced.result.F(0, 4), "1");
    EXPECT_EQ(repriced.result.F(0, 5), "1");
    ASSERT_EQ(repriced.Count(), 1u);
    EXPECT_EQ(repriced.T(0, R::CommID), "TXO17500F4");
    EXPECT_EQ(repriced.T(0, R::CommName), "臺指買權17500");
    EXPECT_EQ(repriced.T(0, R::Price), "105");
    // The first price stays available beside the new one, and the quantity of 3 is untouched by a
    // change of price.
    EXPECT_EQ(repriced.T(0, R::OrgPrice), "100");
    EXPECT_EQ(repriced.T(0, R::Cond), "R");  // the answer's letter replaces the item's number
    EXPECT_EQ(repriced.T(0, R::Type), "0");
    EXPECT_EQ(repriced.T(0, R::OrderNo), no);
    EXPECT_EQ(repriced.T(0, R::Qcurrent), "3");

    // Reduced by one (change kind 1), through the second sub-command.
    Call reduced = Ask(48, {{"1", tdate, oid, no, "3", "1", "3", "0", "1", "1"}});
    ASSERT_EQ(reduced.outcome, RAZ_OUTCOME_OK) << reduced.xml.str();
    EXPECT_EQ(reduced.result.F(0, 0), "1");  // the order type the host gave
    // The order had 3 contracts and loses 1, leaving 2. The price of 105 set in the step before
    // must survive.
    EXPECT_EQ(reduced.T(0, R::Qcurrent), "2");
    EXPECT_EQ(reduced.T(0, R::Price), "105");

    // Change kind 0 cancels what is left and needs no more than the three values that name the
    // order.
    Call cancelled = Ask(2, {{"0", tdate, oid, no}});
    ASSERT_EQ(cancelled.outcome, RAZ_OUTCOME_OK) << cancelled.xml.str();
    EXPECT_EQ(cancelled.T(0, R::Qcurrent), "0");
    // Cancelling again fails as a call. The code is given twice, in the answer and in the record,
    // so a host that looks at either will see it.
    Call again = Ask(2, {{"0", tdate, oid, no}});
    EXPECT_EQ(again.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(again.result.errCode, "F31");
    EXPECT_EQ(again.T(0, R::ErrCode), "F31");

    Call status = Ask(3, {{"", kAccount}});
    ASSERT_EQ(status.result.records.size(), 1u) << status.xml.str();
    const Result& s = status.result;
    EXPECT_EQ(s.F(0, 11), "L");
    // The current price is in F12 and the first one in F36, 105 against 100 after the change.
    EXPECT_EQ(s.F(0, 12), "105");
    EXPECT_EQ(s.F(0, 17), "3");
    EXPECT_EQ(s.F(0, 18), "0");
    EXPECT_EQ(s.F(0, 20), "3");  // a cancelled order's reduced quantity counts
    EXPECT_EQ(s.F(0, 21), "0");
    EXPECT_EQ(s.F(0, 28), "0");
    EXPECT_EQ(s.F(0, 33), "cid-1");
    EXPECT_EQ(s.F(0, 36), "100");
    EXPECT_EQ(s.F(0, 37), "L");
    EXPECT_EQ(s.F(0, 38), "0");
    // Four actions: placed, repriced from 100 to 105, reduced by 1, cancelled. The refused second
    // cancel adds none.
    ASSERT_EQ(s.records[0].details.size(), 4u);
    EXPECT_EQ(s.D(0, 0, 0), "0");
    EXPECT_EQ(s.D(0, 1, 0), "5");
    EXPECT_EQ(s.D(0, 1, 14), "100");
    EXPECT_EQ(s.D(0, 1, 15), "105");
    EXPECT_EQ(s.D(0, 2, 0), "3");
    EXPECT_EQ(s.D(0, 2, 3), "1");
    EXPECT_EQ(s.D(0, 3, 0), "4");
    // The reduction counts as cancelled too: 1 taken off and 2 cancelled make 3, the whole
    // original quantity. State 97 marks the cancelled order.
    EXPECT_EQ(status.T(0, R::Qcancel), "3");
    EXPECT_EQ(status.T(0, R::State), "97");
    EXPECT_EQ(static_cast<R&>(status.Rec(0)).Details()->size(), 4u);

    Call history = Ask(36, {{kAccount, OrdersToday(), OrdersToday()}});
    ASSERT_EQ(history.outcome, RAZ_OUTCOME_OK) << history.xml.str();
    ASSERT_EQ(history.result.records.size(), 1u);
    const Result& h = history.result;
    EXPECT_EQ(h.F(0, 2), "TXO17500F4");
    EXPECT_EQ(h.F(0, 4), "1");
    EXPECT_EQ(h.F(0, 9), "0");
    EXPECT_EQ(h.F(0, 15), "3");
    EXPECT_EQ(h.F(0, 19), "0");
    EXPECT_EQ(h.F(0, 25), "cid-1");
    EXPECT_EQ(h.F(0, 27), "臺指選擇權 2024/06 17500 買權");
    EXPECT_EQ(h.F(0, 31), "100");
    // This field is written even when there is nothing to put in it, so its presence is checked
    // and not its value.
    EXPECT_TRUE(h.Has(0, 29));
    EXPECT_EQ(h.records[0].details.size(), 4u);
    EXPECT_EQ(history.Count(), 0u);  // the history makes no records

    // The shorter history ends at F24 and leaves out the details, so the caller's tag at F25 and
    // the actions come with sub-command 36 only.
    Call brief = Ask(5, {{kAccount, OrdersToday(), OrdersToday()}});
    ASSERT_EQ(brief.result.records.size(), 1u);
    EXPECT_TRUE(brief.result.Has(0, 24));
    EXPECT_FALSE(brief.result.Has(0, 25));
    EXPECT_TRUE(brief.result.records[0].details.empty());

    // A fill of part of a resting order, found by the fill and history queries.
    Call second = Place({kAccount, "1", "TXO17500F4", "1", "L", "110", "2", "0", "0", "", "", "0", ""});
    // The fill is entered straight into the simulator's books, 1 of 2 contracts at the limit of
    // 110. The cancelled first order never filled, so this is the single fill the queries may
    // find.
    ASSERT_TRUE(Books().AddFill(second.T(0, R::OrderNo), 1, 110).ok());
    Call fills = Ask(31);
    ASSERT_EQ(fills.result.records.size(), 1u) << fills.xml.str();
    EXPECT_EQ(fills.result.F(0, 2), "TXO17500F4");
    EXPECT_EQ(fills.result.F(0, 6), "110");
    EXPECT_EQ(fills.result.F(0, 7), "1");
    Call hisFills = Ask(6, {{kAccount, OrdersToday(), OrdersToday()}});
    ASSERT_EQ(hisFills.result.records.size(), 1u);
    // In the history of fills, price and quantity sit at F5 and F6, one position before their
    // place in the current fills.
    EXPECT_EQ(hisFills.result.F(0, 5), "110");
    EXPECT_EQ(hisFills.result.F(0, 6), "1");
    EXPECT_EQ(hisFills.result.F(0, 21), kAccount);
    EXPECT_EQ(hisFills.Count(), 0u);
}

// Mixes good and bad items of two accounts in one call. One item's failure must not stop the
// others, and rows and records must keep the order of the items.
TEST_F(FuturesTest, SeveralOrdersOfTwoAccountsPlacedAndCancelledInOneCall) {
    // In turn: an order that fills, one that rests at its limit, one for an unknown contract, and
    // one whose contract contains the separator used between fields.
    RAZRowList items{
        {kAccount, "0", "0", "TXFF4", "1", "M", "", "1", "0", "0", "", ""},
        {kAccount2, "0", "0", "MXFF4", "2", "L", "18000", "2", "0", "0", "", "", "0", "m-2"},
        {kAccount, "0", "0", "NOSUCH", "1", "M", "", "1", "0", "0", "", ""},
        {kAccount, "0", "0", "TX|FF4", "1", "M", "", "1", "0", "0", "", ""},
    };
    Call multi = Request(10, {&Customer(), &Customer2()}, items);
    // The call succeeds although two of its four items fail. Each item's verdict is in its own
    // row.
    ASSERT_EQ(multi.outcome, RAZ_OUTCOME_OK) << multi.xml.str();
    std::map<std::string, std::string> sent = Sent("efMultiOrder.aspx");
    EXPECT_EQ(sent["u0"], std::string(kLogin) + "," + kLogin2);
    // p0 is the number of items, and the items follow from p1, each joined with "|" and with side
    // and condition already turned into letters. Empty fields keep their separators, so positions
    // hold.
    EXPECT_EQ(sent["p0"], "4");
    EXPECT_EQ(sent["p1"], std::string(kAccount) + "|0|0|TXFF4|B|M||1|0|R||");
    EXPECT_EQ(sent["p4"], "");  // a "|" inside a value never reaches the server as a separator
    const Result& r = multi.result;
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.F(0, 0), "0");
    EXPECT_EQ(r.F(0, 3), "0");
    EXPECT_EQ(r.F(0, 7), "1");
    EXPECT_EQ(r.F(1, 0), "0");
    EXPECT_EQ(r.F(2, 0), "8200");
    // A failed row stops early: 8200, then the error code, and no F3, which a successful row has.
    EXPECT_FALSE(r.Has(2, 3));
    EXPECT_EQ(r.F(2, 1), "F23");
    // The item that was held back still counts among the four and gets its own failed row, so
    // later positions do not shift.
    EXPECT_EQ(r.F(3, 0), "8200");

    // Records match the items by index, failed ones included, which is why the host can tell which
    // order went wrong.
    ASSERT_EQ(multi.Count(), 4u);
    EXPECT_EQ(multi.T(0, R::AID), kAccount);
    EXPECT_EQ(multi.T(0, R::BS), "1");
    EXPECT_EQ(multi.T(0, R::Qmatched), "1");
    EXPECT_EQ(multi.T(0, R::State), "80");
    EXPECT_EQ(multi.T(1, R::AID), kAccount2);
    EXPECT_EQ(multi.T(1, R::State), "30");
    EXPECT_EQ(multi.T(1, R::CID), "m-2");
    EXPECT_EQ(multi.T(2, R::ErrCode), "F23");
    EXPECT_EQ(multi.T(2, R::ErrMsg), "商品代碼錯誤");
    EXPECT_EQ(multi.T(2, R::OrderNo), "");
    EXPECT_EQ(multi.T(2, R::CommID), "NOSUCH");  // the item's values stay

    // The accounts are in the opposite order from the placing, and the second cancel is aimed at
    // the order that was already filled, so one succeeds and one is refused.
    RAZRowList cancels{
        {kAccount2, multi.T(1, R::TDate), multi.T(1, R::OID), multi.T(1, R::OrderNo), "", "0", "0"},
        {kAccount, multi.T(0, R::TDate), multi.T(0, R::OID), multi.T(0, R::OrderNo), "", "1", "0"},
    };
    Call cancel = Request(11, {&Customer(), &Customer2()}, cancels);
    ASSERT_EQ(cancel.outcome, RAZ_OUTCOME_OK) << cancel.xml.str();
    ASSERT_EQ(cancel.result.records.size(), 2u);
    EXPECT_EQ(cancel.result.F(0, 0), "0");
    EXPECT_EQ(cancel.result.F(0, 3), "0");
    EXPECT_EQ(cancel.result.F(1, 0), "8200");
    EXPECT_EQ(cancel.result.F(1, 1), "F31");
    ASSERT_EQ(cancel.Count(), 2u);
    EXPECT_EQ(cancel.T(0, R::Qcurrent), "0");
    // The cancel item has no contract, so this value cannot have come from it.
    EXPECT_EQ(cancel.T(0, R::CommID), "MXFF4");
    // Mode is 1 where the server accepted the request and stays empty where it refused, which
    // separates the two records beyond their error codes.
    EXPECT_EQ(cancel.T(0, R::Mode), "1");
    EXPECT_EQ(cancel.T(1, R::ErrCode), "F31");
    EXPECT_EQ(cancel.T(1, R::Type), "1");
    EXPECT_EQ(cancel.T(1, R::Mode), "");

    // Both accounts' orders come back from one status query of both logins.
    Call status = Request(3, {&Customer(), &Customer2()}, {{"", ""}});
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    // Two, not four: the unknown contract and the item with the separator booked nothing.
    EXPECT_EQ(status.Count(), 2u);
}

// Places the same spread twice, once in each direction and through different pages, so that the
// legs cancel out at the end.
TEST_F(FuturesTest, TwoLegCombinationOrdersFillBothLegs) {
    // Buys one TXFF4 and sells one TXFG4 at market. Both sides go out as letters, B in p2 and S in
    // p5.
    Call combo = Ask(50, {{"3", "TXFF4", "1", "0", "TXFG4", "2", "M", "", "1", "0", "combo-1"}});
    ASSERT_EQ(combo.outcome, RAZ_OUTCOME_OK) << combo.xml.str();
    EXPECT_EQ(Sent("efComOrder.aspx")["p2"], "B");
    EXPECT_EQ(Sent("efComOrder.aspx")["p5"], "S");
    const Result& r = combo.result;
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.F(0, 0), "1");
    EXPECT_EQ(r.F(0, 1), "F000001");
    EXPECT_EQ(r.F(0, 2), OrdersToday());
    EXPECT_EQ(r.F(0, 3).size(), 6u);
    EXPECT_EQ(r.F(0, 4), "1");
    EXPECT_EQ(r.F(0, 5), "0");
    EXPECT_EQ(combo.Count(), 0u);  // a combination order keeps no record

    // The same through the order page: the second leg's side goes as letters.
    Call legs = Place({kAccount, "3", "TXFF4", "2", "M", "", "1", "", "0", "TXFG4", "1", "0", ""});
    // Leg 2 is now the bought one. The page gets B, while the record keeps the host's number 1.
    EXPECT_EQ(Sent("efOrder.aspx")["p10"], "B");
    EXPECT_EQ(legs.T(0, R::BS2), "1");
    EXPECT_EQ(legs.T(0, R::CommName2), "臺指期07");

    Call status = Ask(3, {{"", kAccount}});
    ASSERT_EQ(status.result.records.size(), 2u);
    // No order of the two rows is assumed. With exactly two rows asserted, the one that is not
    // first must be the other.
    size_t first = status.result.F(0, 3) == "F000001" ? 0 : 1;
    EXPECT_EQ(status.result.F(first, 8), "TXFG4");
    EXPECT_EQ(status.result.F(first, 10), "2");
    EXPECT_EQ(status.result.F(first, 4), "3");
    Call fills = Ask(4);
    ASSERT_EQ(fills.result.records.size(), 2u);
    size_t fill = fills.result.F(0, 15) == "F000001" ? 0 : 1;
    EXPECT_EQ(fills.result.F(fill, 13), "17419");  // leg 2 sold at its best bid
    EXPECT_EQ(fills.result.F(fill, 14), "1");
    EXPECT_EQ(fills.T(fill, FillRec::BS2), "2");
    // The two orders offset each other leg by leg: nothing stays open.
    EXPECT_EQ(Ask(7).Count(), 0u);
    // The fills remain on record after the position is closed, so a query over the day still gives
    // both.
    EXPECT_EQ(Ask(20, {{kAccount, OrdersToday(), OrdersToday()}}).result.records.size(), 2u);
}

// Each bad order must come back with the server's own code and text, both in the answer and in the
// record, and leave nothing behind in the books.
TEST_F(FuturesTest, BadOrdersGiveTheServersErrorAndNoCompletedRecord) {
    struct Case {
        const char* name;
        RAZTextList item;
        const char* code;
        const char* desc;
    };
    // The margin case is worked out from the initial margin of 184,000.00: six contracts need
    // 1,104,000.00, more than the 1,000,000.00 in the account, while five would need 920,000.00
    // and pass. The last row is written out by hand because OrderItem fills in the customer's own
    // account.
    const Case cases[] = {
        {"unknown contract", OrderItem("TXZZZ", "1", "M", "", "1"), "F23", "商品代碼錯誤"},
        {"side 7", OrderItem("TXFF4", "7", "M", "", "1"), "F20", "委託資料錯誤"},
        {"no quantity", OrderItem("TXFF4", "1", "M", "", ""), "F20", "委託資料錯誤"},
        {"bad price", OrderItem("TXFF4", "1", "L", "17x", "1"), "F20", "委託資料錯誤"},
        {"time in force 3", OrderItem("TXFF4", "1", "L", "17000", "1", "", "3"), "F20", "委託資料錯誤"},
        {"closing nothing", OrderItem("TXFF4", "2", "M", "", "1", "1"), "F22", "可平倉口數不足"},
        {"too much", OrderItem("TXFF4", "1", "M", "", "6", "0"), "F21", "可用保證金不足"},
        {"another's account", {kAccount3, "0", "TXFF4", "1", "M", "", "1"}, "F10", "帳號錯誤"},
    };
    for (const Case& c : cases) {
        Call call = Ask(1, {c.item});
        EXPECT_EQ(call.outcome, RAZ_OUTCOME_FAIL) << c.name;
        EXPECT_EQ(call.result.code, 8200) << c.name;
        EXPECT_EQ(call.result.errCode, c.code) << c.name;
        EXPECT_EQ(call.result.desc, c.desc) << c.name;
        // A refused order still gives one record, so the host has something to show the error on.
        // Empty Mode and OrderNo mark it as not accepted.
        ASSERT_EQ(call.Count(), 1u) << c.name;
        EXPECT_EQ(call.T(0, R::ErrCode), c.code) << c.name;
        EXPECT_EQ(call.T(0, R::ErrMsg), c.desc) << c.name;
        EXPECT_EQ(call.T(0, R::Mode), "") << c.name;
        EXPECT_EQ(call.T(0, R::OrderNo), "") << c.name;
    }
    // The cases share one broker, and none of them may have booked an order.
    EXPECT_EQ(Ask(3, {{"", kAccount}}).Count(), 0u);
}

// Covers answers the service cannot use, once for placing an order and once for a query, because
// the two differ in whether a record is made.
TEST_F(FuturesTest, MalformedOrEmptyAnswersAreErrorsWithNothingCompleted) {
    struct Case {
        const char* name;
        const char* xml;
        const char* desc;
    };
    // The first and last answers contain an order number and a mode. Neither may be picked up,
    // even in the last one, which is correct XML but has another root element.
    const Case cases[] = {
        {"cut short", "<Result><Data><Row OrderNo='F1' Mode='1'", "(E003)處理錯誤：不正確的資料格式。"},
        {"empty", "", "(E003)處理錯誤：不正確的資料格式。"},
        {"no result", "<Answer><Data><Row OrderNo='F1' Mode='1'/></Data></Answer>", "(E003)處理錯誤：不正確的資料格式。"},
    };
    for (const Case& c : cases) {
        Answer("efOrder.aspx", c.xml);
        Call call = Ask(1, {OrderItem("TXFF4", "1", "M", "", "1")});
        EXPECT_EQ(call.outcome, RAZ_OUTCOME_FAIL) << c.name;
        EXPECT_EQ(call.result.code, 8200) << c.name;
        EXPECT_EQ(call.result.desc, c.desc) << c.name;
        ASSERT_EQ(call.Count(), 1u) << c.name;
        // F1 from the broken answer must not show up here, or the host would take the order as
        // placed.
        EXPECT_EQ(call.T(0, R::OrderNo), "") << c.name;
        EXPECT_EQ(call.T(0, R::Mode), "") << c.name;

        Answer("efQueryAll.aspx", c.xml);
        Call status = Ask(3, {{"", kAccount}});
        EXPECT_EQ(status.outcome, RAZ_OUTCOME_FAIL) << c.name;
        EXPECT_EQ(status.result.desc, c.desc) << c.name;
        // The order's record is there even though the answer is unusable, but a status query has
        // nothing to make records from.
        EXPECT_EQ(status.Count(), 0u) << c.name;
    }
}

TEST_F(FuturesTest, ValuesWithMarkupAndSeparatorsTravelUnchanged) {
    // The tag mixes characters with a meaning in the request (&, =, +, %20), in XML (<, quotes)
    // and in a character section (]]>). A missing or doubled encoding step changes it, for example
    // + or %20 turning into a space.
    const std::string cid = "A&B=C+D <x> 'q' \"r\" ]]> %20";
    Call placed = Place({kAccount, "0", "TXFF4", "1", "L", "17000", "1", "0", "0", "", "", "0", cid});
    // The first of three checks on the way: the request as sent, then the record of the placed
    // order, then the row and record of a later status query.
    EXPECT_EQ(Sent("efOrder.aspx")["p12"], cid);
    EXPECT_TRUE(placed.result.wellFormed);
    EXPECT_EQ(placed.T(0, R::CID), cid);
    Call status = Ask(3, {{"", kAccount}});
    ASSERT_TRUE(status.result.wellFormed) << status.xml.str();
    EXPECT_EQ(status.result.F(0, 33), cid);
    EXPECT_EQ(status.T(0, R::CID), cid);
}

// The broker books the order and the answer never comes: the call fails as a
// transport error and the order is found by the next status query, so that a
// caller can tell it was placed before it sends it again.
TEST_F(FuturesTest, OrderBookedButItsAnswerLost) {
    // With the answer lost there is no order number, so the caller's own tag is the one value by
    // which the order can be recognised later.
    const std::string cid = "lost-answer-1";
    Broker().SetFault("efOrder.aspx", {sim::BrokerFault::AnswerLost, 0});
    Call placed = Ask(1, {{kAccount, "0", "TXFF4", "1", "L", "17000", "1", "0", "0", "", "", "0", cid}});
    // Cleared straight after the call and before the first check, so a failing ASSERT cannot leave
    // the fault in place.
    Broker().ClearFaults();
    EXPECT_EQ(placed.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(placed.result.code, 8200);
    // rfind with position 0 matches at the start only, so this checks the prefix and leaves the
    // rest of the text open. E001 separates a lost answer from E003, an answer that arrived but
    // could not be read.
    EXPECT_EQ(placed.result.desc.rfind("(E001)", 0), 0u) << placed.result.desc;
    ASSERT_EQ(placed.Count(), 1u);
    EXPECT_EQ(placed.T(0, R::OrderNo), "");  // nothing acknowledged

    Call status = Ask(3, {{"", kAccount}});
    ASSERT_EQ(status.outcome, RAZ_OUTCOME_OK) << status.xml.str();
    // Matches are counted to the end instead of stopping at the first, so an order booked twice,
    // as after a silent resend, would fail the check as well as one that is missing.
    size_t found = 0;
    for (size_t i = 0; i < status.Count(); ++i)
        if (status.T(i, R::CID) == cid) {
            ++found;
            EXPECT_EQ(status.T(i, R::Price), "17000");
        }
    EXPECT_EQ(found, 1u);
}

} // namespace futtest
