// "eIExecute.aspx": executes a conditional order at once (p1 date, p2 market
// "S", p3 conditional-order id): its child order is placed.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockIExecute(BrokerCall& call) {
    if (P(call, 2) != "S")
        return HandOver(call, PageStockIExecute);
    CondOutcome out = ExecuteCondOrder(*call.store, StockAccounts(call), P(call, 3));
    if (!out.Ok())
        return ErrorAnswer(out.code, out.message);
    XmlElement row("Row");
    row.A("Mode", "1");
    CondAttributes(row, out.order);
    return XmlAnswer(DataResult(row.Close()));
}

// Serves the calls of another market through the page's other handler.
BrokerAnswer HandOver(BrokerCall& call, BrokerPageFn self) {
    static thread_local bool handing = false;
    if (!handing) {
        size_t n = 0;
        const BrokerPageInfo* pages = BrokerPages(&n);
        for (size_t i = 0; i < n; ++i)
            if (call.page == pages[i].page && pages[i].fn != self) {
                handing = true;
                BrokerAnswer answer = pages[i].fn(call);
                handing = false;
                return answer;
            }
    }
    return ErrorAnswer("E44", "市場別錯誤");
}

} // namespace sim::stock
