// "ePositionList.aspx" (capital L): the customer's margin positions with
// their accounts and amounts.
#include "stock/holding_rows.h"

namespace sim::stock {

BrokerAnswer PageStockPositionList(BrokerCall& call) {
    std::string rows;
    for (const Holding& h : Holdings(*call.store, StockAccounts(call))) {
        if (h.family != 1 || h.Net() == 0)
            continue;
        std::int64_t ref = FindStock(h.stockId) ? FindStock(h.stockId)->refPrice : 0;
        std::int64_t amount = h.costValue;
        XmlElement row("Row");
        row.A("TDate", BrokerToday())
            .A("AID", h.account)
            .A("Type", "1")
            .A("StockID", h.stockId)
            .A("StockName", h.stockName)
            .A("MatchQty", static_cast<long long>(h.Net()))
            .Price("Price", h.cost)
            .A("Ratio", Percent(ref, h.cost))
            .A("TotalRatio", "0.00")
            .Price("CRAmount", RoundedQuotient(amount * 6, 10))
            .A("DBAmount", "0")
            .A("DBGuarantee", "0")
            .A("Qty", static_cast<long long>(h.Net()))
            .A("CRQty", static_cast<long long>(h.Net()))
            .A("DBQty", "0");
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
