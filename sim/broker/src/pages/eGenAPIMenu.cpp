// "eGenAPIMenu.aspx": the address of one of the broker's web functions for
// the logged-in customer. p0 names the function, p1 the account it acts for
// (empty: the customer's accounts as the page chooses); the account must be
// the customer's own. The answer's Data element holds the page's address on
// the broker's web site (the program's HTML host, whose placeholder the
// program fills in) with a one-time ticket of the login (BrokerStore::
// NewWebTicket), so the page knows the customer without a password.
#include "simbroker/page.h"

#include <iterator>

namespace sim {

namespace {

struct WebFunction {
    const char* name;
    const char* page;
};

// The functions and their pages (simbroker/webpages.h).
const WebFunction kFunctions[] = {
    {"eFundWeb", "fund.aspx"},
    {"eCACenterTrust", "catrust.aspx"},
    {"eChangPwdTrust", "pwdtrust.aspx"},
};

} // namespace

BrokerAnswer PageGenAPIMenu(BrokerCall& call) {
    BrokerAnswer answer;
    const std::string function = call.Param("p0");
    const WebFunction* found = nullptr;
    for (const WebFunction& f : kFunctions)
        if (function == f.name)
            found = &f;
    if (!found) {
        answer.xml = BrokerError("E80", "此項網路服務未開放");
        return answer;
    }
    const std::string account = call.Param("p1");
    if (!account.empty()) {
        std::optional<BrokerAccount> held = call.store->FindAccount(account);
        if (!held || held->loginId != call.loginId) {
            answer.xml = BrokerError("E81", "帳號不屬於登入者，無法使用網路服務");
            return answer;
        }
    }
    const std::string ticket = call.store->NewWebTicket(call.loginId, function, account);
    if (ticket.empty()) {
        answer.xml = BrokerError("E82", "網路服務暫時無法使用，請稍後再試");
        return answer;
    }
    const std::string address = std::string("http://[SORVIK.HTMLSERVER]/broker/web/") + found->page + "?t=" + ticket;
    answer.xml = BrokerResult("<Data>" + BrokerXmlEscape(address) + "</Data>");
    return answer;
}

} // namespace sim
