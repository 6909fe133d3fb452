// "eMatchSum.aspx": today's fills summed per order.
#include "stock/stock_page.h"

#include <map>

namespace sim::stock {

BrokerAnswer PageStockMatchSum(BrokerCall& call) {
    std::string today = BrokerToday();
    std::vector<std::string> accounts = StockAccounts(call);
    std::vector<Fill> fills = Fills(*call.store, accounts, today, today);
    std::map<std::int64_t, const Fill*> last;
    for (const Fill& f : fills)
        last[f.orderId] = &f;
    std::string rows;
    for (const Order& o : Orders(*call.store, accounts, today, today)) {
        auto it = last.find(o.id);
        if (it == last.end())
            continue;
        XmlElement row("Row");
        row.A("OMID", static_cast<long long>(it->second->id))
            .A("OID", static_cast<long long>(o.id))
            .A("OrderNo", o.orderNo)
            .A("AID", o.account)
            .A("TT", o.tt)
            .A("OT", o.ot)
            .A("StockID", o.stockId)
            .A("StockName", o.stockName)
            .Price("Price", o.price)
            .A("Qty", static_cast<long long>(o.qOriginal))
            .A("MatchPrice", o.AvgPrice())
            .A("Qmatched", static_cast<long long>(o.qMatched))
            .A("TDate", o.tradeDate)
            .A("MatchTime", it->second->matchTime)
            .A("CID", o.cid)
            .A("Source", o.source)
            .Price("Amount", o.amount)
            .A("CreateTime", o.createTime)
            .A("BS", o.side);
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
