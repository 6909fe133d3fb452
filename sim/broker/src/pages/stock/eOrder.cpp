// "eOrder.aspx": places one stock order (p0 account, p1 trade type, p2 order
// type, p3 side, p4 symbol, p5 quantity in the trade type's unit, p6 price
// type "L" or "M", p7 price, p9 client order id, p10 promoting broker and
// p11 pay type of trade type 5).
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockOrder(BrokerCall& call) {
    OrderRequest r;
    r.account = OrderAccount(call, P(call, 0));
    r.tt = P(call, 1);
    r.ot = P(call, 2);
    r.side = P(call, 3);
    r.stockId = P(call, 4);
    r.quantity = P(call, 5);
    r.priceType = P(call, 6);
    r.price = P(call, 7);
    r.cid = P(call, 9);
    if (r.tt == "5") {
        r.promoteBroker = P(call, 10);
        r.payType = P(call, 11);
    }
    Outcome out = PlaceOrder(*call.store, r);
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("Mode", "1").A("Type", PreOrderFlag(out.order));
    OrderAttributes(row, out.order);
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
