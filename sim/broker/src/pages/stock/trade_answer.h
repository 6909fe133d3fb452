#pragma once
// The combined trade answer: a block of today's orders with their actions
// (Type 0), a block of today's fills (Type 1) and a block of holdings
// (Type 2).
#include "stock/fill_rows.h"
#include "stock/holding_rows.h"

namespace sim::stock {

inline std::string TradeAnswer(BrokerCall& call, bool holdingAccounts) {
    std::vector<std::string> accounts = StockAccounts(call);
    std::string today = BrokerToday();
    std::vector<Order> orders = Orders(*call.store, accounts, today, today);
    std::vector<std::int64_t> ids;
    for (const Order& o : orders)
        ids.push_back(o.id);
    auto actions = Actions(*call.store, ids);
    std::string orderRows, fillRows, holdingRows;
    for (const Order& o : orders) {
        XmlElement row("Row");
        OrderAttributes(row, o);
        row.Child(ActionDetail(o, actions[o.id], false));
        orderRows += row.Close();
    }
    for (const Fill& f : Fills(*call.store, accounts, today, today))
        fillRows += FillRow(f);
    std::vector<Holding> holdings = Holdings(*call.store, accounts);
    for (const HoldingLine& line : HoldingLines(holdings)) {
        XmlElement row("Row");
        HoldingAttributes(row, line, holdingAccounts);
        holdingRows += row.Close();
    }
    return BrokerResult("<Data Type='0'>" + orderRows + "</Data><Data Type='1'>" + fillRows +
                        "</Data><Data Type='2'>" + holdingRows + "</Data>");
}

} // namespace sim::stock
