#pragma once
// The account pages' shared answer: the login's accounts as an HTML table in
// the Result element's text, then the certificates they sign with and, for
// the login, the session items (login_session.h).
#include "login_session.h"
#include "simbroker/page.h"

namespace sim {

inline BrokerAnswer AccountPageAnswer(BrokerCall& call, const char* title, bool withSession = false) {
    std::string html = std::string("<html><body><h1>") + title + "</h1><p>" + call.store->UserName(call.loginId) +
                       "</p><table>";
    // A login by account number answers with that account alone.
    for (const BrokerAccount& a : call.store->Accounts(call.loginId))
        if (call.accountLogin.empty() || a.accountId == call.accountLogin)
            html += "<tr><td>" + a.accountId + "</td><td>" + a.market + "</td><td>" + a.name + "</td></tr>";
    html += "</table>";
    // The certificates the login's accounts sign with, one row per market:
    // market, require flag, class id, parameter, signer, signer key, notice,
    // text to sign, sign mode, further text and value (each cell escaped).
    std::vector<BrokerCertificate> certs = call.store->Certificates(call.loginId);
    if (!certs.empty()) {
        html += "<table class=\"ca\">";
        for (const BrokerCertificate& c : certs) {
            html += "<tr>";
            for (const std::string& cell :
                 {c.market, std::to_string(c.require), c.classId, c.param, c.signer, c.signerKey, c.message,
                  c.signText, std::to_string(c.signMode), c.extra, std::to_string(c.extraValue)})
                html += "<td>" + BrokerXmlEscape(cell) + "</td>";
            html += "</tr>";
        }
        html += "</table>";
    }
    if (withSession)
        html += LoginSessionTable(*call.store, call.loginId);
    html += "</body></html>";
    BrokerAnswer answer;
    answer.xml = BrokerResult(BrokerXmlEscape(html));
    return answer;
}

} // namespace sim
