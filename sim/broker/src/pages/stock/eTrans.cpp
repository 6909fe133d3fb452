// "eTrans.aspx": settlement rows of the customer's fills of a trade date
// range (p0 from, p1 to; either may be left empty).
#include "stock/money_rows.h"

namespace sim::stock {

BrokerAnswer PageStockTrans(BrokerCall& call) {
    std::string from, to;
    DateRange(call, from, to);
    std::string rows;
    for (const Fill& f : Fills(*call.store, StockAccounts(call), from, to)) {
        std::int64_t amount = f.price * f.qty;
        XmlElement row("Row");
        SettlementAttributes(row, f);
        row.A("Action", "0").Price("F1", amount).A("F2", static_cast<long long>(f.fee))
            .A("F3", static_cast<long long>(f.tax)).A("F4", "0").A("F5", "0").A("F6", "0").A("F7", "0").A("F8", "0")
            .A("F9", "0").A("F10", "0").A("F11", "0").A("F12", "0").A("F13", "0").A("ChargeNo", "")
            .A("PayDate2", f.tradeDate).A("EraseDate", "").A("EraseSeqNo", "").A("SID", "").A("OrgTDate", f.tradeDate)
            .A("DayTradeGain", "0").A("InAmt", "0").A("OutAmt", "0").A("Cost", "0").A("Benefit", "0");
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
