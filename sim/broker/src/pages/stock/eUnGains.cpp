// "eUnGains.aspx": the unrealised gains of the customer's holdings at the
// reference prices, one row per account, stock and quantity family.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockUnGains(BrokerCall& call) {
    std::string name = call.store->UserName(call.loginId);
    std::string rows;
    for (const Holding& h : Holdings(*call.store, StockAccounts(call))) {
        // A family with no net shares, such as one bought and sold out again, gives no row.
        if (h.Net() == 0)
            continue;
        // A stock that FindStock does not know is valued at 0, so its whole cost shows as a loss.
        std::int64_t ref = FindStock(h.stockId) ? FindStock(h.stockId)->refPrice : 0;
        std::int64_t cost = h.costValue;
        // 2000 shares that cost 550 each, at a reference price of 600, give 1,200,000 - 1,100,000
        // = 100,000; no fee or tax is taken off.
        std::int64_t value = ref * h.Net();
        // Turns the family number back into a trade type. It is indexed by h.family, which must
        // therefore stay within 0 to 3.
        static const char* kTT[4] = {"0", "2", "3", "1"};
        XmlElement row("Row");
        rows += row.A("TDate", BrokerToday()).A("StockID", h.stockId).A("StockName", h.stockName)
                    .A("TT", kTT[h.family]).A("OT", "0").A("BS", "B").A("InfoQty", static_cast<long long>(h.Net()))
                    .A("Qty", static_cast<long long>(h.Net())).A("WQty", "0").Price("avgCost", h.cost)
                    .Price("Benefit", value - cost).A("CustName", name).A("MachAcc", h.account).A("Fee", "0")
                    .A("Tax", "0").Price("SCost", value).A("ModifyTime", "").A("ModifyDate", "")
                    .A("ModifyTime2", "").A("ModifyCost", "0").A("Cramt", "0").A("Crrate", "0").A("Dnamt", "0")
                    .A("Gtamt", "0").A("Dnint", "0").A("Gtint", "0").Price("Bcost", cost).A("Mrate", "0")
                    .Price("Amt", value).Price("Price", ref).A("CmioAmt", "0").A("CRSelfAmt", "0").Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
