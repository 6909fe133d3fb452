// "eQueryUnderwriting.aspx": the customer's subscriptions.
#include "stock/underwriting.h"

namespace sim::stock {

// Joins each subscription with its offering by stock id and skips one that FindOffering does not
// know. Status "1" reads as applied and can be cancelled; another status reads as cancelled and
// can be ordered again.
BrokerAnswer PageStockQueryUnderwriting(BrokerCall& call) {
    std::string rows;
    for (const Application& a : Applications(*call.store, StockAccounts(call))) {
        const Offering* o = FindOffering(a.stockId);
        if (!o)
            continue;
        XmlElement row("Row");
        OfferingAttributes(row, *o);
        row.A("TDate", a.tradeDate).A("OID", static_cast<long long>(a.id)).A("Status", a.status)
            .A("Msg", a.status == "1" ? "已申購" : "已取消").A("Memo", "").A("CanOrder", YN(a.status != "1"))
            .A("CanCancel", YN(a.status == "1")).A("Date7", BrokerToday());
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
