// "eHKHisMatch.aspx": overseas fills of a range of trade dates.
//   p0 account, p1 first date, p2 last date (YYYYMMDD; empty: open).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKHisMatch(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Fill& f : books.Fills(a.accountId, call.Param("p1"), call.Param("p2"))) {
            const Order& o = f.order;
            rows += Row({
                {"AID", o.accountId},          {"TDate", f.tradeDate},
                {"TT", o.tt},                  {"StockID", o.stockId},
                {"BS", o.side},                {"OT", o.ot},
                {"Price", PriceText(f.price)}, {"Qmatched", Decimal(f.quantity)},
                {"MatchTime", TimeOf(f.time)}, {"CreateTime", o.createTime},
                {"HostSendTime", o.createTime}, {"Session", "0"},
                {"Currency", o.currency},      {"Source", o.source},
                {"PriceType", o.priceType},    {"SettleCurrency", o.settleCurrency},
            });
        }
    return DataAnswer(rows);
}

} // namespace sim::overseas
