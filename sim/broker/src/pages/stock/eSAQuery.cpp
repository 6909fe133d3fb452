// "eSAQuery.aspx": the customer's SA orders with the orders placed for them.
#include "stock/cond_rows.h"

namespace sim::stock {

std::string SARows(BrokerCall& call, bool finishedOnly) {
    auto children = Children(*call.store, "SA");
    // The history takes a trade-date range (p0 and p1, when they are dates).
    std::string from, to;
    if (finishedOnly)
        DateRange(call, from, to);
    std::string rows;
    for (const SAOrder& s : SAOrders(*call.store, StockAccounts(call))) {
        if (finishedOnly && (s.state == "0" || s.state == "10"))
            continue;
        if ((!from.empty() && s.tradeDate < from) || (!to.empty() && s.tradeDate > to))
            continue;
        XmlElement row("Row");
        SAAttributes(row, s);
        std::string kids;
        for (const Order& o : children[s.id])
            kids += SAChildRow(o);
        if (!kids.empty())
            row.Child("<Detail>" + kids + "</Detail>");
        rows += row.Close();
    }
    return rows;
}

BrokerAnswer PageStockSAQuery(BrokerCall& call) { return XmlAnswer(DataResult(SARows(call, false))); }

} // namespace sim::stock
