// "eQueryAll.aspx": today's stock orders of the customer's accounts (with
// those queued for a later trade date), each with its actions, in the order
// they were placed.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockQueryAll(BrokerCall& call) {
    std::string today = BrokerToday();
    std::vector<Order> orders = Orders(*call.store, StockAccounts(call), today, {});
    std::vector<std::int64_t> ids;
    for (const Order& o : orders)
        ids.push_back(o.id);
    auto actions = Actions(*call.store, ids);
    std::string rows;
    for (const Order& o : orders) {
        XmlElement row("Row");
        OrderAttributes(row, o);
        row.Child(ActionDetail(o, actions[o.id], true));
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
