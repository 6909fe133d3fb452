// "eQuota.aspx": margin and short quotas of every listed stock.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockQuota(BrokerCall&) {
    std::string rows;
    for (const Stock& s : Stocks()) {
        XmlElement row("Row");
        rows += row.A("StockID", s.id).A("StockName", s.name).A("CRQuota", "500").A("DBQuota", "200")
                    .A("CRRatio", "60").A("DBRatio", "90").Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
