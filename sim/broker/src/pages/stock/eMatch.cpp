// "eMatch.aspx": today's stock fills of the customer's accounts, in the order
// they happened.
#include "stock/fill_rows.h"

namespace sim::stock {

BrokerAnswer PageStockMatch(BrokerCall& call) {
    std::string today = BrokerToday();
    std::string rows;
    for (const Fill& f : Fills(*call.store, StockAccounts(call), today, today))
        rows += FillRow(f);
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
