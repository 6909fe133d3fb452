// "eMultiOrder.aspx": places several stock orders, p0 their number and p1 ...
// each one's fields joined by "|": account, (unused), trade type, order type,
// side, symbol, quantity, price type, price, client order id, (unused),
// promoting broker, pay type. One answer row per item, in item order, with
// the item's error or its order.
#include "stock/stock_page.h"

#include <cstdlib>

namespace sim::stock {

BrokerAnswer PageStockMultiOrder(BrokerCall& call) {
    long count = std::atol(P(call, 0).c_str());
    if (count < 0 || count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    std::string rows;
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        XmlElement row("Row");
        if (item.empty()) {
            rows += row.A("ErrCode", "E03").A("ErrMsg", "委託內容錯誤").Close();
            continue;
        }
        OrderRequest r;
        r.account = OrderAccount(call, At(item, 0));
        r.tt = At(item, 2);
        r.ot = At(item, 3);
        r.side = At(item, 4);
        r.stockId = At(item, 5);
        r.quantity = At(item, 6);
        r.priceType = At(item, 7);
        r.price = At(item, 8);
        r.cid = At(item, 9);
        if (r.tt == "5") {
            r.promoteBroker = At(item, 11);
            r.payType = At(item, 12);
        }
        Outcome out = PlaceOrder(*call.store, r);
        if (!out.Ok()) {
            rows += row.A("ErrCode", out.code).A("ErrMsg", out.message).Close();
            continue;
        }
        row.A("Mode", "1");
        OrderAttributes(row, out.order);
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
