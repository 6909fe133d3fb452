// "eHKBankID.aspx": the broker's and the customer's bank accounts.
//   p0 account (empty: every overseas account of the login).
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKBankID(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        if (std::optional<Bank> b = books.BankOf(a.accountId))
            rows += Row({{"AID", a.accountId},
                         {"BrokerBankID", b->brokerBankId},
                         {"BrokerBankName", b->brokerBankName},
                         {"BrokerBankAcc", b->brokerBankAcc},
                         {"InvestBankID", b->investBankId},
                         {"InvestBankName", b->investBankName},
                         {"InvestBankAcc", b->investBankAcc}});
    return DataAnswer(rows);
}

} // namespace sim::overseas
