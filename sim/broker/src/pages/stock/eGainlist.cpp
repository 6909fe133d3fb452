// "eGainlist.aspx": realised gains summed per stock.
#include "stock/stock_page.h"

#include <map>

namespace sim::stock {

BrokerAnswer PageStockGainlist(BrokerCall& call) {
    struct Sum {
        std::string name;
        long long qty = 0;
        std::int64_t benefit = 0;
    };
    std::map<std::string, Sum> sums;
    for (const Gain& g : Gains(*call.store, StockAccounts(call))) {
        Sum& s = sums[g.stockId];
        s.name = g.stockName;
        s.qty += g.qty;
        s.benefit += g.benefit;
    }
    std::string rows;
    for (const auto& [id, s] : sums) {
        XmlElement row("Row");
        rows += row.A("StockID", id).A("StockName", s.name).A("Qty", s.qty).Price("Benefit", s.benefit).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
