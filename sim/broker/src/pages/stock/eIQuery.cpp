// "eIQuery.aspx": the customer's stock conditional orders with their child
// orders, in the order they were entered.
#include "stock/cond_rows.h"

namespace sim::stock {

BrokerAnswer PageStockIQuery(BrokerCall& call) {
    auto children = Children(*call.store, "I");
    std::string rows;
    for (const CondOrder& c : CondOrders(*call.store, StockAccounts(call))) {
        XmlElement row("Row");
        CondAttributes(row, c);
        std::string kids;
        for (const Order& o : children[c.id])
            kids += ChildRow(o);
        if (!kids.empty())
            row.Child("<Detail>" + kids + "</Detail>");
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
