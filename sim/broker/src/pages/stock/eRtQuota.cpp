// "eRtQuota.aspx": the real-time margin (1) and short (2) quotas of every
// listed stock.
#include "stock/stock_page.h"

namespace sim::stock {

// The quota figures are fixed texts, the same for each stock, and nothing is read from the
// customer's books, so the call goes unused. The date is taken once before the loop, so the rows
// agree on it.
BrokerAnswer PageStockRtQuota(BrokerCall&) {
    std::string today = BrokerToday();
    std::string rows;
    for (const Stock& s : Stocks()) {
        XmlElement row("Row");
        rows += row.A("StockID", s.id).A("StockName", s.name).A("Qty1", "500").A("Qcurrent1", "500")
                    .A("Marge1", "60").A("Qty2", "200").A("Qcurrent2", "200").A("Marge2", "90")
                    .A("lastDate", today).A("TDate", today).A("Stop1", "N").A("Stop2", "N").A("DateTrade", "Y")
                    .A("Date1", "").A("Date2", "").A("Reason", "").Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
