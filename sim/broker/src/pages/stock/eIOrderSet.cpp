// "eIOrderSet.aspx": enters a stock conditional order (p0 from date, p1 end
// date, p2 trade type, p3 order type, p4 side, p5 symbol, p6 quantity in the
// trade type's unit, p7 price type, p8 price, p9 account, p11 pay type, p12
// to p18 the trigger settings "TTime", reach type, compare price, compare
// quantity, "TQty", "TSec" and exchange). The order waits for its trigger
// (stock_books.h); the answer row is the order as entered.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockIOrderSet(BrokerCall& call) {
    CondRequest r;
    r.account = OrderAccount(call, P(call, 9));
    r.fromDate = P(call, 0);
    r.endDate = P(call, 1);
    r.tt = P(call, 2);
    r.ot = P(call, 3);
    r.side = P(call, 4);
    r.stockId = P(call, 5);
    r.quantity = P(call, 6);
    r.priceType = P(call, 7);
    r.price = P(call, 8);
    r.payType = P(call, 11);
    r.tTime = P(call, 12);
    r.reachType = P(call, 13);
    r.comparePrice = P(call, 14);
    r.compareQty = P(call, 15);
    r.tQty = P(call, 16);
    r.tSec = P(call, 17);
    r.exch = P(call, 18);
    CondOutcome out = SetCondOrder(*call.store, r);
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("Mode", "1").A("IsPreOrder", YN(out.order.ot == "1")).A("Type", "0");
    CondAttributes(row, out.order);
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
