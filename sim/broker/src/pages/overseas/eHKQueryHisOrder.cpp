// "eHKQueryHisOrder.aspx": overseas orders of a range of trade dates.
//   p0 account, p1 first date, p2 last date (YYYYMMDD; empty: open).
// Answer: one row per order, oldest first, with LastStatus.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKQueryHisOrder(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Order& o : books.Orders(a.accountId, call.Param("p1"), call.Param("p2"))) {
            std::string row = "<Row" + OrderAttrs(o);
            AppendAttrs(row, {{"LastStatus", o.state}});
            rows += EndRow(row);
        }
    return DataAnswer(rows);
}

} // namespace sim::overseas
