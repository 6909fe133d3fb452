// "eSAOrderSet.aspx": places an SA order (p0 trade date, p1 trade type, p2
// order type, p3 side, p4 symbol, p5 quantity in the trade type's unit, p6
// price type, p7 price, p8 account, p10 promoting broker, p11 pay type, p12
// "TTime" (start time "HHMM" or "HHMMSS", empty at once), p13 "TQty"
// (trading units a slice, empty all at once), p14 "TSec" (seconds between
// slices)). What is due is placed at once, the rest as the clock reaches it.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockSAOrderSet(BrokerCall& call) {
    SARequest r;
    r.account = OrderAccount(call, P(call, 8));
    r.tradeDate = P(call, 0);
    r.tt = P(call, 1);
    r.ot = P(call, 2);
    r.side = P(call, 3);
    r.stockId = P(call, 4);
    r.quantity = P(call, 5);
    r.priceType = P(call, 6);
    r.price = P(call, 7);
    r.promoteBroker = P(call, 10);
    r.payType = P(call, 11);
    r.tTime = P(call, 12);
    r.tQty = P(call, 13);
    r.tSec = P(call, 14);
    SAOutcome out = SetSAOrder(*call.store, r);
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("SAOID", static_cast<long long>(out.order.id)).A("TDate", out.order.tradeDate).A("Mode", "1");
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
