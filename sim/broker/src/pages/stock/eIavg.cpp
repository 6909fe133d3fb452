// "eIavg.aspx": checks a conditional order of the customer (p0 its id); the
// answer row carries an error code and message when there is none.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockIavg(BrokerCall& call) {
    std::string id = P(call, 0);
    bool found = false;
    for (const CondOrder& c : CondOrders(*call.store, StockAccounts(call)))
        found = found || std::to_string(c.id) == id;
    XmlElement row("Row");
    if (found)
        row.A("ErrCode", "").A("ErrMsg", "");
    else
        row.A("ErrCode", "E41").A("ErrMsg", "查無條件單");
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
