#pragma once
// The account pages' shared answer: the login's accounts as an HTML table in
// the Result element's text.
#include "simbroker/page.h"

namespace sim {

inline BrokerAnswer AccountPageAnswer(BrokerCall& call, const char* title) {
    std::string html = std::string("<html><body><h1>") + title + "</h1><p>" + call.store->UserName(call.loginId) +
                       "</p><table>";
    for (const BrokerAccount& a : call.store->Accounts(call.loginId))
        html += "<tr><td>" + a.accountId + "</td><td>" + a.market + "</td><td>" + a.name + "</td></tr>";
    html += "</table></body></html>";
    BrokerAnswer answer;
    answer.xml = BrokerResult(BrokerXmlEscape(html));
    return answer;
}

} // namespace sim
