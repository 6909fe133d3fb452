// "eIOrderCancel.aspx": cancels a conditional order (p0 date, p1 market "S",
// p2 conditional-order id) with whatever its child order has not filled.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockIOrderCancel(BrokerCall& call) {
    if (P(call, 1) != "S")
        return HandOver(call, PageStockIOrderCancel);
    CondOutcome out = CancelCondOrder(*call.store, StockAccounts(call), P(call, 2));
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("Mode", "1");
    CondAttributes(row, out.order);
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
