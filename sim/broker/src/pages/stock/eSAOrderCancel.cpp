// "eSAOrderCancel.aspx": cancels an SA order (p0 its id) with whatever its
// child orders have not filled.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockSAOrderCancel(BrokerCall& call) {
    SAOutcome out = CancelSAOrder(*call.store, StockAccounts(call), P(call, 0));
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("SAOID", static_cast<long long>(out.order.id)).A("TDate", out.order.tradeDate).A("Mode", "1");
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
