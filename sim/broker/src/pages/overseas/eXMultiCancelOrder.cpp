// "eXMultiCancelOrder.aspx": cancellations of orders of several accounts and
// markets. Row values (texts[0] the account):
//   S  [2] trade date, [3] trade type, [4] order type, [5] order id,
//      [6] order number, [7] stock id, [8] side, [12] order kind.
//   F  [2] trade date, [3] order id, [4] order number, [9] order kind.
//   HK [2] trade date, [3] market, [4] order type, [5] order id,
//      [6] order number, [7] stock id, [8] side, [11] pre-order flag.
// The order is found by its number, or by its id when no number is given.
#include "overseas_batch.h"

namespace sim::overseas {

namespace {

// A refused order becomes a Row of its own, so the batch goes on with the rows after it.
std::string Failed(const std::string& code, const std::string& message) {
    return Row({{"ErrCode", code}, {"ErrMsg", message}});
}

// The order must belong to the account. When both number and id are given they must name the same
// order: a number that finds order 12 with an oid of "13" gives nullopt.
std::optional<BrokerOrder> FindBookOrder(BrokerCall& call, const std::string& account, const std::string& oid,
                                         const std::string& orderNo) {
    if (!orderNo.empty()) {
        std::optional<BrokerOrder> o = call.store->FindOrder(orderNo);
        if (o && o->accountId == account && (oid.empty() || std::to_string(o->id) == oid))
            return o;
        // A number that does not fit is final; the id is not tried as a second way in.
        return std::nullopt;
    }
    if (oid.empty())
        return std::nullopt;
    // Only the id is left to go by, so the account's own orders are searched and ownership needs
    // no further check.
    for (const BrokerOrder& o : call.store->Orders(account))
        if (std::to_string(o.id) == oid)
            return o;
    return std::nullopt;
}

// Cancels what is left of one order and describes the order as it stands afterwards. Kind 1 is a
// stock row, anything else a futures row, and the two keep their values at different positions.
std::string BookCancel(BrokerCall& call, int kind, const std::vector<std::string>& t) {
    const char* market = kind == 1 ? "S" : "F";
    const std::string& account = At(t, 0);
    if (account.empty() || !CallAccounts(call, account, true, market))
        return Failed(err::kAccount, err::kAccountMsg);
    std::optional<BrokerOrder> o =
        kind == 1 ? FindBookOrder(call, account, At(t, 5), At(t, 6)) : FindBookOrder(call, account, At(t, 3), At(t, 4));
    // Without the market test an "F" row could cancel a stock order of the same account.
    if (!o || o->market != market)
        return Failed(err::kNoOrder, err::kNoOrderMsg);
    std::string now = BrokerNow();
    if (!call.store->CancelOrder(o->orderNo, now))
        return Failed(err::kNothingLeft, err::kNothingLeftMsg);
    // Read again because o still holds the figures from before the cancellation. With 10 ordered,
    // 4 matched and 6 cancelled, Qcurrent is 4 and, for stocks, Qnext is 10.
    std::optional<BrokerOrder> after = call.store->FindOrder(o->orderNo);
    if (!after)
        return Failed(err::kBooks, err::kBooksMsg);
    std::string state = BookState(*after);
    std::string row = "<Row";
    AppendAttrs(row, {
        {"OrderNo", after->orderNo}, {"TDate", after->tradeDate}, {"OID", Decimal(after->id)},
        {"Mode", "1"}, {"IsPreOrder", "N"}, {"Type", kind == 1 ? At(t, 12) : At(t, 9)},
        {"UpdateTime", after->updateTime}, {"CreateTime", after->createTime},
        {"BS", after->side}, {"PriceType", after->priceType}, {"Price", PriceText(after->price)},
        {"Qoriginal", Decimal(after->quantity)}, {"Qcurrent", Decimal(after->quantity - after->cancelled)},
        {"Qmatched", Decimal(after->matched)}, {"ConfirmTime", TimeOf(after->createTime)},
        {"Code", "0"}, {"CodeMsg", ""}, {"CanCancel", "N"}, {"CanModify", "N"},
        {"Source", call.Param("u6")}, {"AvgPrice", "0"}, {"State", state}, {"StateMsg", BookStateText(state)},
        {"CID", after->clientId},
    });
    // TT and OT repeat the request's values; they are not read from the stored order.
    if (kind == 1)
        AppendAttrs(row, {{"TT", At(t, 3)}, {"OT", At(t, 4)}, {"Closed", "Y"}, {"StockID", after->symbol},
                          {"Qnext", Decimal(after->matched + after->cancelled)}});
    else
        AppendAttrs(row, {{"CommID", after->symbol}, {"CommName", after->symbol}, {"ODID", Decimal(after->id)}});
    return EndRow(row);
}

std::string OverseasCancel(BrokerCall& call, const std::vector<std::string>& t) {
    Order o;
    std::int64_t change = 0;
    Outcome outcome = CancelFor(call, At(t, 0), At(t, 5), At(t, 6), false, &o, &change, true);
    if (!outcome.ok())
        return Failed(outcome.code, outcome.message);
    // ODID is the id of the change that cancelled the order, unlike in a futures row, where it
    // repeats the order's id.
    return Row({{"OrderNo", o.orderNo},
                {"TDate", o.tradeDate},
                {"OID", Decimal(o.id)},
                {"ODID", Decimal(change)},
                {"Type", o.IsPreOrder() ? "1" : "0"},
                {"Mode", "1"}});
}

} // namespace

BrokerAnswer PageXMultiCancelOrder(BrokerCall& call) {
    // Kind 3 is the "HK" mark; "S" and "F" share BookCancel.
    return AnswerBatch(call, [&call](int kind, const std::vector<std::string>& texts) {
        return kind == 3 ? OverseasCancel(call, texts) : BookCancel(call, kind, texts);
    });
}

} // namespace sim::overseas
