// "eRtTrans.aspx": settlement rows of today's fills.
#include "stock/money_rows.h"

namespace sim::stock {

BrokerAnswer PageStockRtTrans(BrokerCall& call) {
    std::string today = BrokerToday();
    std::string rows;
    // Today is passed as both ends of the range, so fills of other trade dates are left out. F2
    // and F3 repeat the fee and tax that SettlementAttributes has already written under their own
    // names.
    for (const Fill& f : Fills(*call.store, StockAccounts(call), today, today)) {
        XmlElement row("Row");
        SettlementAttributes(row, f);
        row.A("Action", "0").A("F1", "0").A("F2", static_cast<long long>(f.fee))
            .A("F3", static_cast<long long>(f.tax)).A("F4", "0").A("F5", "0").A("F6", "0").A("F7", "0").A("F8", "0")
            .A("F9", "0").A("F10", "0").A("F11", "0").A("F12", "0").A("F13", "0").A("F14", "0").A("F15", "0")
            .A("F16", "0").A("DateTradeNet", "0").A("TTime", f.matchTime)
            .A("TotalNet", "0");
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
