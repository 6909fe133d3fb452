// "eIOrderMultiCancel.aspx": cancels several conditional orders, p0 their
// number and p1 ... each "date|market|id". A request whose items are all of
// another market goes to the page's other handler.
#include "stock/cond_rows.h"

#include <cstdlib>

namespace sim::stock {

BrokerAnswer PageStockIOrderMultiCancel(BrokerCall& call) {
    long count = std::atol(P(call, 0).c_str());
    if (count < 0 || count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    bool anyStock = false;
    for (long i = 1; i <= count; ++i)
        anyStock = anyStock || At(Item(call, static_cast<int>(i)), 1) == "S";
    if (count > 0 && !anyStock)
        return HandOver(call, PageStockIOrderMultiCancel);
    std::vector<std::string> accounts = StockAccounts(call);
    std::string rows;
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        XmlElement row("Row");
        if (At(item, 1) != "S") {
            rows += row.A("ErrCode", "E44").A("ErrMsg", "市場別錯誤").Close();
            continue;
        }
        CondOutcome out = CancelCondOrder(*call.store, accounts, At(item, 2));
        if (!out.Ok()) {
            rows += row.A("ErrCode", out.code).A("ErrMsg", out.message).Close();
            continue;
        }
        rows += row.A("ErrCode", "").A("ErrMsg", "").A("IOID", static_cast<long long>(out.order.id))
                    .A("Date", out.order.date).A("Mode", "1").Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
