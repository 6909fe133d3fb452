// "eCredit.aspx": the customer's credit figures: Info0 the margin limit,
// Info1 the margin used, Info2 what is left, Info3 the short limit, Info4
// the short used.
#include "stock/holding_rows.h"

namespace sim::stock {

BrokerAnswer PageStockCredit(BrokerCall& call) {
    const std::int64_t limit = 5000000 * kPriceScale;
    std::int64_t used = 0;
    for (const Holding& h : Holdings(*call.store, StockAccounts(call)))
        if (h.family == 1)
            used += RoundedQuotient(h.costValue * 6, 10);
    XmlElement row("Row");
    row.Price("Info0", limit)
        .Price("Info1", used)
        .Price("Info2", limit - used)
        .Price("Info3", 3000000 * kPriceScale)
        .A("Info4", "0.00");
    return XmlAnswer(DataResult(row.Close()));
}

} // namespace sim::stock
