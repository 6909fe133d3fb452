/*
 * Turns one fill of the books into a closed XML row, as text that a page can append to its answer.
 */
#pragma once
// The answer row of one stock fill.
#include "stock/stock_page.h"

namespace sim::stock {

inline std::string FillRow(const Fill& f) {
    XmlElement row("Row");
    // The books keep the match time as hhmmss, so 093015 becomes 093015000. OID is the order's id,
    // OMID the fill's own.
    row.A("TDate", f.tradeDate)
        .A("TT", f.tt)
        .A("StockID", f.stockId)
        .A("StockName", f.stockName)
        .A("BS", f.side)
        .A("OT", f.ot)
        .Price("Price", f.price)
        .A("Qmatched", static_cast<long long>(f.qty))
        .A("OrderNo", f.orderNo)
        .A("MatchTime", f.matchTime + "000")
        .A("Fee", static_cast<long long>(f.fee))
        .A("Tax", static_cast<long long>(f.tax))
        .A("AID", f.account)
        .A("OID", static_cast<long long>(f.orderId))
        .A("OMID", static_cast<long long>(f.id))
        .A("Source", f.source)
        .A("CID", f.cid);
    return row.Close();
}

} // namespace sim::stock
