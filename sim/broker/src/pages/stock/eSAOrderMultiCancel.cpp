// "eSAOrderMultiCancel.aspx": cancels several SA orders, p0 their number and
// p1 ... each an SA order id (further fields are not read). A refused item is
// its row's error, with the id it named.
#include "stock/cond_rows.h"

#include <algorithm>
#include <cstdlib>

namespace sim::stock {

BrokerAnswer PageStockSAOrderMultiCancel(BrokerCall& call) {
    std::string n = P(call, 0);
    bool digits = !n.empty() && n.size() <= 3 &&
                  std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    long count = digits ? std::atol(n.c_str()) : -1;
    if (count < 0 || count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    std::vector<std::string> accounts = StockAccounts(call);
    std::string rows;
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        XmlElement row("Row");
        SAOutcome out = CancelSAOrder(*call.store, accounts, At(item, 0));
        if (!out.Ok()) {
            rows += row.A("ErrCode", out.code).A("ErrMsg", out.message).A("SAOID", At(item, 0)).Close();
            continue;
        }
        rows += row.A("SAOID", static_cast<long long>(out.order.id)).A("Date", out.order.tradeDate).A("Mode", "1")
                    .Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
