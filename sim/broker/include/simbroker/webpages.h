#pragma once
// The broker's web pages of the trade menu, on an HTTP server of the
// simulated market (the HTML host, which the program trusts), over the
// broker's books:
//
//   /broker/web/purchase.aspx   subscriptions (POST: the customer's password sealed for the login's session)
//   /broker/web/trust.aspx      identity check (POST: the customer's login ID sealed for the session)
//   /VIPASPHKAP/Verifygo.aspx   the same identity check, where the program goes when the service names no page
//   /broker/web/dayreport.aspx  the day's orders and fills (GET: the login form "form1" CustId/CustPwd; POST: them)
//   /broker/web/statement.aspx  the accounts' positions (GET: form "insert" _idno/_passwd; POST: them)
//   /broker/web/ca.aspx         the certificate centre (?id=&d=yyyymmdd&t=hhmmss&k=<MD5 of the check code>)
//   /broker/web/home.aspx       the broker's home page
//   /broker/web/fund.aspx       the fund list and the customer's accounts (?t=<ticket of "eFundWeb">)
//   /broker/web/catrust.aspx    the customer's certificates (?t=<ticket of "eCACenterTrust">)
//   /broker/web/pwdtrust.aspx   the trade password change (?t=<ticket of "eChangPwdTrust">; the form's
//                               POST: a one-time form ticket f, old, new, again)
//   /HKWeb/WebLoginGLN.aspx     the overseas-trading page (POST: the customer's password sealed for the
//                               login's session; the accounts with the overseas web-login flag)
//
// and, for web trading, the pages a trade pane and the query windows show:
//
//   /broker/web/webtrade/trade.aspx   order entry (?a=&b=&c=&d=&e=, an order adds &f=&g=&h=&i=)
//   /broker/web/webtrade/order.aspx   the order form's POST (the same values, account, side, code, price, lots)
//   /broker/web/webtrade/query.aspx   the day's orders (&item=1) or fills (&item=2)
//   /broker/web/webtrade/logout.aspx  what a logged-out pane shows
//   /broker/web/webtrade/login.aspx   the web trade login (GET: the form ID/PWD; POST: them). After the
//                                     password is proved the page hands the program the launch text
//                                     "a=<login ID>&b=<trade date>&c=<launch token>" (URL-encoded) through
//                                     the page host: external.SetNamedValue("loginVask", text)
//
// The web trade values are taken only when c is the Base64 of the login ID
// a, d a fresh time stamp and e their signature under one of the web-trade
// tokens the broker's login answers issued to a (crypto::WebTradeSignature).
//
// A sealed body ("data=W1...", crypt/websession.h) is read with the session key
// of the login the headers X-Vexo-UID and X-Vexo-AUTHKEY name; it holds
// "time=<yyyymmddhhmmss>&pwd=<Base64>", and a time more than ten minutes
// from the page's clock is refused. Refusals answer 403 with a short page.
#include "httpd/http_server.h"
#include "simbroker/webtradebook.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace sim {

class BrokerStore;

class BrokerWebPages {
public:
    explicit BrokerWebPages(BrokerStore& store);
    // Registers the pages on `server`.
    void Register(HttpServer& server);
    // The page's clock (local time); tests set a fixed one.
    void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    // The check text of the certificate centre's digit-weighted code for a
    // login ID at a month, day, minute and second.
    static std::string DigitWeightedCode(const std::string& loginId, int month, int day, int minute, int second);

    HttpResponse Purchase(const HttpRequest& req) const;
    HttpResponse Trust(const HttpRequest& req) const;
    HttpResponse DayReport(const HttpRequest& req) const;
    HttpResponse Statement(const HttpRequest& req) const;
    HttpResponse CertificateCentre(const HttpRequest& req) const;
    HttpResponse Home(const HttpRequest& req) const;
    // The pages of the broker's web functions, opened by the address the
    // web function answer (eGenAPIMenu.aspx) gave with its ticket.
    HttpResponse FundWeb(const HttpRequest& req) const;
    HttpResponse CertificateTrust(const HttpRequest& req) const;
    HttpResponse PasswordTrust(const HttpRequest& req) const;
    HttpResponse OverseasWebLogin(const HttpRequest& req) const;
    HttpResponse WebTrade(const HttpRequest& req) const;
    HttpResponse WebOrder(const HttpRequest& req) const;
    HttpResponse WebQuery(const HttpRequest& req) const;
    HttpResponse WebLogout(const HttpRequest& req) const;
    HttpResponse WebLogin(const HttpRequest& req) const;

    // The books the web trade pages order and read in (null: the order
    // form refuses every order and the queries list nothing). Not owned.
    void SetWebTradeBook(WebTradeBook* book) { book_ = book; }
    // The login whose signed web trade values a query or form text carries;
    // empty when they are missing, stale or not signed by one of its tokens.
    std::string WebTradeLogin(const std::string& text) const;

private:
    // The login a request's session headers prove; empty when they prove none.
    std::string SessionLogin(const HttpRequest& req) const;
    // The secret of a sealed body of that login; false when it cannot be read
    // or is not fresh.
    bool OpenSealed(const HttpRequest& req, const std::string& loginId, std::string& secret) const;
    bool Fresh(const std::string& stamp) const;

    HttpResponse TradePage(const std::string& uid, const std::string& values, const std::string& code,
                           const std::string& side, const std::string& price, const std::string& note) const;

    BrokerStore& store_;
    std::function<std::time_t()> clock_;
    WebTradeBook* book_ = nullptr;
};

} // namespace sim
