// "ePositionlist.aspx" (lower-case l): the customer's margin positions, one
// row each.
#include "stock/holding_rows.h"

namespace sim::stock {

BrokerAnswer PageStockPositionlist(BrokerCall& call) {
    std::string rows;
    for (const Holding& h : Holdings(*call.store, StockAccounts(call))) {
        if (h.family != 1 || h.Net() == 0)
            continue;
        std::int64_t ref = FindStock(h.stockId) ? FindStock(h.stockId)->refPrice : 0;
        XmlElement row("Row");
        row.A("Type", "1")
            .A("TDate", BrokerToday())
            .A("StockID", h.stockId)
            .A("StockName", h.stockName)
            .Price("Price", h.cost)
            .A("Qty", static_cast<long long>(h.Net()))
            .A("UnQty", "0")
            .A("Rent", "0")
            .A("UnRent", "0")
            .A("fee1", "0")
            .A("fee2", "0")
            .A("unfee1", "0")
            .A("unfee2", "0")
            .A("Retio", Percent(ref, h.cost))
            .Price("refPrice", ref)
            .A("ExpectTax", "0")
            .A("FuturePoint", "0")
            .A("OrderNo", "")
            .A("SeqNo", "1")
            .A("PayDate", "")
            .A("ExpireDate", "")
            .A("MargincallDate", "")
            .A("MaturityDate", "")
            .A("DifferAmt", "0")
            .A("ExpectInt", "0")
            .A("MarginInt", "0")
            .A("AssureInt", "0")
            .Price("DepositValue", ref * h.Net());
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
