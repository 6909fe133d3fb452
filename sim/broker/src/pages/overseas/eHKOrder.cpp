// "eHKOrder.aspx": places one overseas order.
//   p0 account, p1 market (TT), p2 stock id, p3 side (B/S), p4 price type
//   (L/M), p5 price, p6 quantity, p7 settlement currency, p8 order type
//   (0 ordinary, 1 pre-order), p9 good-till date, p10 the host's reference.
// Answer: one row TDate, OID, OrderNo, Type (1 pre-order, 0 other), Mode.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKOrder(BrokerCall& call) {
    std::vector<std::string> p = ParamRow(call);
    OrderTexts t{At(p, 0), At(p, 1), At(p, 2), At(p, 3), At(p, 4), At(p, 5),
                 At(p, 6), At(p, 7), At(p, 8), At(p, 9), At(p, 10)};
    Order o;
    Outcome outcome = PlaceFor(call, t, &o);
    if (!outcome.ok())
        return ErrorAnswer(outcome);
    return DataAnswer(Row({{"TDate", o.tradeDate},
                           {"OID", Decimal(o.id)},
                           {"OrderNo", o.orderNo},
                           {"Type", o.IsPreOrder() ? "1" : "0"},
                           {"Mode", "1"}}));
}

} // namespace sim::overseas
