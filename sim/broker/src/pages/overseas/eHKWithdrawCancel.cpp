// "eHKWithdrawCancel.aspx": cancels a pending withdrawal application.
//   p0 account, p1 the application's OID.
// Answer: one row OID, Amount, Code "0"; E42 for an unknown application, E43
// for one that is no longer pending.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKWithdrawCancel(BrokerCall& call) {
    std::vector<std::string> p = ParamRow(call);
    if (!CallAccount(call, At(p, 0)))
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    Withdrawal w;
    Outcome outcome = OverseasBooks(*call.store).CancelWithdrawal(At(p, 0), At(p, 1), &w);
    if (!outcome.ok())
        return ErrorAnswer(outcome);
    return DataAnswer(Row({{"OID", w.oid}, {"Amount", Money(w.amountCents)}, {"Code", "0"}}));
}

} // namespace sim::overseas
