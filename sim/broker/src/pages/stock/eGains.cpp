// "eGains.aspx": the customer's realised gains, one row per sale fill, of a
// trade date range (p0 from, p1 to, YYYYMMDD; either may be left empty, any
// other text is refused).
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockGains(BrokerCall& call) {
    std::string from, to;
    BrokerAnswer refused;
    if (!HistoryDateRange(call, from, to, refused))
        return refused;
    std::string name = call.store->UserName(call.loginId);
    std::string rows;
    for (const Gain& g : Gains(*call.store, StockAccounts(call), from, to)) {
        XmlElement row("Row");
        rows += row.A("TDate", g.tradeDate).A("AID", g.account).A("StockID", g.stockId).A("StockName", g.stockName)
                    .A("OrderNo", g.orderNo).A("TT", g.tt).A("OT", g.ot).A("BS", "S")
                    .A("Qty", static_cast<long long>(g.qty)).Price("Price", g.price)
                    .A("Fee", static_cast<long long>(g.fee)).A("Tax", static_cast<long long>(g.tax))
                    .Price("Bcost", g.buyCost).Price("Scost", g.sellAmount).Price("Benefit", g.benefit)
                    .A("Custname", name).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
