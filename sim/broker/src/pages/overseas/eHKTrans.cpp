// "eHKTrans.aspx": overseas trade (settlement) records.
//   p0 account, p1 first date, p2 last date (YYYYMMDD; both empty: today).
// Answer: one row per fill with its amount, fee and net (negative: to pay).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKTrans(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    std::string from = call.Param("p1"), to = call.Param("p2");
    if (from.empty() && to.empty())
        from = to = BrokerToday();
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Fill& f : books.Fills(a.accountId, from, to)) {
            const Order& o = f.order;
            bool buy = o.side == "B";
            std::int64_t net = buy ? -(f.amountCents + f.feeCents) : f.amountCents - f.feeCents;
            rows += Row({
                {"AID", o.accountId},          {"UBID", "HLD01"},
                {"ExchangeID", o.tt},          {"TDate", f.tradeDate},
                {"AccDate", f.tradeDate},      {"StockID", o.stockId},
                {"BS", o.side},                {"Qty", Decimal(f.quantity)},
                {"Amount", Money(f.amountCents)}, {"Price", PriceText(f.price)},
                {"Currency", o.currency},      {"Fee1", Money(f.feeCents)},
                {"OtherFee", "0.00"},          {"Net", Money(net)},
                {"Fee2", "0.00"},              {"Fee3", "0.00"},
                {"Fee4", "0.00"},              {"Fee5", "0.00"},
                {"Fee6", "0.00"},              {"Fee7", "0.00"},
                {"Source", o.source},          {"TT", o.tt},
                {"Fee", Money(f.feeCents)},    {"StockName", o.stockName},
                {"SettleCurrency", o.settleCurrency},
            });
        }
    return DataAnswer(rows);
}

} // namespace sim::overseas
