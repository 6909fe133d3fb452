// "eHKQueryHisWithdraw.aspx": withdrawal applications of a range of dates.
//   p0 account, p1 first date, p2 last date (YYYYMMDD; empty: open).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKQueryHisWithdraw(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Withdrawal& w : books.Withdrawals(a.accountId, call.Param("p1"), call.Param("p2")))
            rows += Row({
                {"AID", w.accountId},   {"OID", w.oid},           {"FuncID", "1"},
                {"TDate", w.updateTime.substr(0, 8)},             {"TTime", TimeOf(w.updateTime)},
                {"Currency", w.currency}, {"Amount", Money(w.amountCents)},
                {"Status", w.status},   {"CodeMsg", w.status == "9" ? "已取消" : w.status == "0" ? "申請中" : ""},
                {"ApplyDate", w.applyDate}, {"Source", w.source},
            });
    return DataAnswer(rows);
}

} // namespace sim::overseas
