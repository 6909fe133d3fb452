// "eHKPayMoney.aspx": the settlement amounts per trade date and currency.
//   p0 account (empty: every overseas account of the login), p1 first date,
//   p2 last date (empty: open).
// Answer: one row per date and currency, NetPay positive when the customer
// pays (buys and fees), negative when the customer receives.
#include "overseas_page.h"

#include <map>

namespace sim::overseas {

BrokerAnswer PageHKPayMoney(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::map<std::pair<std::string, std::string>, std::int64_t> pay;
    for (const BrokerAccount& a : *accounts)
        for (const Fill& f : books.Fills(a.accountId, call.Param("p1"), call.Param("p2"))) {
            std::int64_t cents = f.order.side == "B" ? f.amountCents + f.feeCents : -(f.amountCents - f.feeCents);
            pay[{f.tradeDate, f.order.settleCurrency}] += cents;
        }
    std::string rows;
    for (const auto& [key, cents] : pay)
        rows += Row({{"TDate", key.first}, {"NetPay", Money(cents)}, {"Currency", key.second}});
    return DataAnswer(rows);
}

} // namespace sim::overseas
