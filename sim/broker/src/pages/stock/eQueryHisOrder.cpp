// "eQueryHisOrder.aspx": the customer's stock orders of a trade date range
// (p0 from, p1 to, YYYYMMDD; either may be left empty, any other text is
// refused), each with its actions, in the order they were placed.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockQueryHisOrder(BrokerCall& call) {
    std::string from, to;
    BrokerAnswer refused;
    if (!HistoryDateRange(call, from, to, refused))
        return refused;
    std::vector<Order> orders = Orders(*call.store, StockAccounts(call), from, to);
    std::vector<std::int64_t> ids;
    for (const Order& o : orders)
        ids.push_back(o.id);
    auto actions = Actions(*call.store, ids);
    std::string rows;
    for (const Order& o : orders) {
        XmlElement row("Row");
        OrderAttributes(row, o);
        row.A("MatchPrice", o.AvgPrice());
        row.Child(ActionDetail(o, actions[o.id], true));
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
