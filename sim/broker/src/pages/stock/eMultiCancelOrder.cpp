// "eMultiCancelOrder.aspx": cancels several stock orders, p0 their number and
// p1 ... each one's fields joined by "|": account, trade date, trade type,
// order type, order id, order number, symbol, side, order type flag.
#include "stock/stock_page.h"

#include <cstdlib>

namespace sim::stock {

BrokerAnswer PageStockMultiCancelOrder(BrokerCall& call) {
    long count = std::atol(P(call, 0).c_str());
    if (count < 0 || count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    std::vector<std::string> accounts = StockAccounts(call);
    std::string rows;
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        XmlElement row("Row");
        if (item.empty()) {
            rows += row.A("ErrCode", "E03").A("ErrMsg", "委託內容錯誤").Close();
            continue;
        }
        std::vector<std::string> own;
        if (!OrderAccount(call, At(item, 0)).empty())
            own.push_back(OrderAccount(call, At(item, 0)));
        Outcome out = CancelOrder(*call.store, own, At(item, 5), At(item, 4));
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
