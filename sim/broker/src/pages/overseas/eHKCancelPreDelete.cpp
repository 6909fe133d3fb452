// "eHKCancelPreDelete.aspx": cancels an overseas pre-order that waits for the
// open.
//   p0 account, p1 trade date, p2 market, p3 order id, p4 order number,
//   p5 stock id, p6 side.
// Answer: one row TDate, OID, OrderNo, Mode; E32 for an order that is not a
// waiting pre-order.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKCancelPreDelete(BrokerCall& call) {
    std::vector<std::string> p = ParamRow(call);
    Order o;
    Outcome outcome = CancelFor(call, At(p, 0), At(p, 3), At(p, 4), true, &o, nullptr);
    if (!outcome.ok())
        return ErrorAnswer(outcome);
    return DataAnswer(
        Row({{"TDate", o.tradeDate}, {"OID", Decimal(o.id)}, {"OrderNo", o.orderNo}, {"Mode", "1"}}));
}

} // namespace sim::overseas
