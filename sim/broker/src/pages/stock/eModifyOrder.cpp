// "eModifyOrder.aspx": changes one stock order (p4 order id, p5 order number,
// p9 the quantity the order keeps in the trade type's unit, "0" cancels what
// is left; p12 a new price).
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockModifyOrder(BrokerCall& call) {
    Outcome out = ChangeOrder(*call.store, StockAccounts(call), P(call, 5), P(call, 4), P(call, 9), P(call, 12));
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("Mode", "1").A("Type", PreOrderFlag(out.order));
    OrderAttributes(row, out.order);
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
