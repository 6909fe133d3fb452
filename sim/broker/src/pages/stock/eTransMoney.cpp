// "eTransMoney.aspx": the money of the customer's fills, one row per fill
// with the buy and sell amounts, fees, taxes and nets of all three answer
// forms.
#include "stock/money_rows.h"

namespace sim::stock {

BrokerAnswer PageStockTransMoney(BrokerCall& call) {
    std::string from, to;
    DateRange(call, from, to);
    std::string rows;
    for (const Fill& f : Fills(*call.store, StockAccounts(call), from, to)) {
        XmlElement row("Row");
        SettlementAttributes(row, f);
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
