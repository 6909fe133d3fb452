// "eHKBankBalance2.aspx": a poll of the bank-balance conversation.
//   p0 "0", p1 the cookie of the previous answer.
// While the bank has not answered, the answer is a single row with the same
// Cookie; then the balance rows of the accounts the bank answered for (and
// the same rows for every later poll of that cookie). An unknown, expired or
// another login's cookie gives E50.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKBankBalance2(BrokerCall& call) {
    OverseasBooks books(*call.store);
    std::string cookie = call.Param("p1");
    std::vector<std::string> ids;
    OverseasBooks::PollState state = books.Poll(call.loginId, cookie, &ids);
    if (state == OverseasBooks::PollState::Unknown)
        return ErrorAnswer(err::kPollExpired, err::kPollExpiredMsg);
    if (state == OverseasBooks::PollState::Waiting)
        return DataAnswer(Row({{"Cookie", cookie}}));
    std::vector<BrokerAccount> accounts;
    for (const std::string& id : ids)
        if (std::optional<BrokerAccount> a = CallAccount(call, id))
            accounts.push_back(*a);
    return DataAnswer(BalanceRows(books, accounts, "2"));
}

} // namespace sim::overseas
