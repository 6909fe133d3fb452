// "eHKMatch.aspx": the day's overseas fills.
//   p0 account (empty: every overseas account of the login and of linked
//   logins the request lists).
// Answer: one row per fill with its amounts, fees and time stamps.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKMatch(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), true);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string today = BrokerToday();
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Fill& f : books.Fills(a.accountId, today, today)) {
            const Order& o = f.order;
            rows += Row({
                {"AID", o.accountId},          {"TDate", f.tradeDate},
                {"TT", o.tt},                  {"StockID", o.stockId},
                {"BS", o.side},                {"OT", o.ot},
                {"Price", PriceText(f.price)}, {"Qmatched", Decimal(f.quantity)},
                {"OrderNo", o.orderNo},        {"CID", o.cid},
                {"Fee", Money(f.feeCents)},    {"OID", Decimal(o.id)},
                {"Session", "0"},              {"Currency", o.currency},
                {"Source", o.source},          {"PriceType", o.priceType},
                {"OMID", Decimal(f.id)},       {"UBID", "HLD01"},
                {"SettleCurrency", o.settleCurrency},
                {"tax_fee", "0.00"},           {"stamp_fee", "0.00"},
                {"ccass_fee", "0.00"},         {"levy_fee", "0.00"},
                {"mgm_fee", "0.00"},           {"Service_fee", Money(f.feeCents)},
                {"rate_fee", "0.00"},          {"MatchTime", TimeOf(f.time)},
                {"UpdateTime", o.updateTime},  {"MatchCreateTime", f.time},
            });
        }
    return DataAnswer(rows);
}

} // namespace sim::overseas
