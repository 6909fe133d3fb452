// "eHKModifyOrder.aspx": reduces the quantity and/or changes the limit price
// of an overseas order.
//   p0 account, p1 trade date, p2 market, p3 order id, p4 order number,
//   p5 stock id, p6 quantity to take off (empty or 0: none; more than is left:
//   all), p7 side, p8 new price (empty: unchanged).
// Answer: one row TDate, OID, ODID (the change's id), OrderNo, Mode.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKModifyOrder(BrokerCall& call) {
    std::vector<std::string> p = ParamRow(call);
    if (!CallAccount(call, At(p, 0)))
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    Order o;
    std::int64_t change = 0;
    Outcome outcome = OverseasBooks(*call.store).ModifyOrder(At(p, 0), At(p, 3), At(p, 4), At(p, 6), At(p, 8), &o,
                                                             &change);
    if (!outcome.ok())
        return ErrorAnswer(outcome);
    return DataAnswer(Row({{"TDate", o.tradeDate},
                           {"OID", Decimal(o.id)},
                           {"ODID", Decimal(change)},
                           {"OrderNo", o.orderNo},
                           {"Mode", "1"}}));
}

} // namespace sim::overseas
