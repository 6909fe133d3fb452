// "eHKQueryAll.aspx": the day's overseas orders.
//   p0 account (empty: every overseas account of the login and of linked
//   logins the request lists).
// Answer: one row per order with its quantities, state and abilities.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKQueryAll(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), true);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string today = BrokerToday();
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Order& o : books.Orders(a.accountId, today, today))
            rows += EndRow("<Row" + OrderAttrs(o));
    return DataAnswer(rows);
}

} // namespace sim::overseas
