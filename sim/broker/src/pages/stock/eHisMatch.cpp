// "eHisMatch.aspx": the customer's stock fills of a trade date range (p0
// from, p1 to, YYYYMMDD; either may be left empty, any other text is
// refused).
#include "stock/fill_rows.h"

namespace sim::stock {

BrokerAnswer PageStockHisMatch(BrokerCall& call) {
    std::string from, to;
    BrokerAnswer refused;
    if (!HistoryDateRange(call, from, to, refused))
        return refused;
    std::string rows;
    for (const Fill& f : Fills(*call.store, StockAccounts(call), from, to))
        rows += FillRow(f);
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
