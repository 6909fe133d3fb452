// "eRtPosition.aspx": the customer's current stock holdings, one row per
// stock, with the four quantity families.
#include "stock/holding_rows.h"

namespace sim::stock {

BrokerAnswer PageStockRtPosition(BrokerCall& call) {
    std::vector<Holding> holdings = Holdings(*call.store, StockAccounts(call));
    std::string rows;
    for (const HoldingLine& line : HoldingLines(holdings)) {
        XmlElement row("Row");
        HoldingAttributes(row, line, false);
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
