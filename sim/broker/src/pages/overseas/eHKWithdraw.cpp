// "eHKWithdraw.aspx": applies for a withdrawal to the customer's bank.
//   p0 account, p1 currency, p2 amount (at most two decimals).
// Answer: one row OID, Amount, Code "0"; E40 for a malformed amount or a
// currency the account does not hold, E41 above what can be withdrawn (the
// balance less open buys and pending withdrawals).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKWithdraw(BrokerCall& call) {
    std::vector<std::string> p = ParamRow(call);
    if (!CallAccount(call, At(p, 0)))
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    Withdrawal w;
    Outcome outcome =
        OverseasBooks(*call.store).ApplyWithdrawal(At(p, 0), At(p, 1), At(p, 2), call.Param("u6"), &w);
    if (!outcome.ok())
        return ErrorAnswer(outcome);
    return DataAnswer(Row({{"OID", w.oid}, {"Amount", Money(w.amountCents)}, {"Code", "0"}}));
}

} // namespace sim::overseas
