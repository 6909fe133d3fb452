// "eHKStockInfo.aspx": the overseas stocks the broker trades (a page the host
// calls by name).
//   p0 market (TT; empty: every market).
// Answer: one row per stock: TT, StockID, StockName, Currency, Lot, Price
// (the reference price).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKStockInfo(BrokerCall& call) {
    std::string rows;
    for (const Stock& s : OverseasBooks(*call.store).Stocks(call.Param("p0")))
        rows += Row({{"TT", s.tt},
                     {"StockID", s.stockId},
                     {"StockName", s.name},
                     {"Currency", s.currency},
                     {"Lot", Decimal(s.lot)},
                     {"Price", PriceText(s.refPrice)}});
    return DataAnswer(rows);
}

} // namespace sim::overseas
