#pragma once
// The maker's and the broker's web sites of the simulated market, on the
// loopback HTTP server:
//
//   /SORVIKWeb/style.css                       the pages' style sheet
//   /SORVIKWeb/news/detail.aspx?id=<n>         a news article
//   /SORVIKWeb/notice/notice.aspx?id=<n>       a notice, with the list of the others
//   /SORVIKWeb/f10/profile.aspx?symbol=<id>    a company profile ("2330.TW")
//   /SORVIKWeb/tick/tickpage.aspx?kind=<k>&... a tick pane's information page (simweb/tickpages.h)
//   /sorvikweb/qvv1.aspx?a=S&c=10[&l=CN]       the selection panel of the bills deals' chart
//   /sorvikweb/qvv1.aspx?A=R&C=19|20|21[&l=CN] the warrant pages: every warrant (19), the put
//                                              warrants (20), the call warrants (21), with a
//                                              selection by underlying (and kind) kept by the
//                                              program as the page "WarrantSearch"
//   /SORVIKWeb/help/index.htm                  help
//   /SORVIKWeb/usercenter/index.htm            the user centre (header UserID names the user)
//   /broker/weblogin.aspx                      the broker's web login (GET: form, POST: ID, PWD)
//   /z/xz/pagemapjsontarvel.xkshtm?App=...     the page map: its scripts getPageUrl and getPageJSON
//                                              give the plain address of a maker's page by its
//                                              group (NEWS, NOTICE, F10, HELP, USERCENTER)
//   /SORVIKWeb/news/detail.htm, /SORVIKWeb/notice/notice.htm, /SORVIKWeb/f10/profile.htm
//                                              the same pages under their plain addresses
//   /kestran_sorvik_aspx/tarvelwebInstallV2.aspx?A=<app id>&b=<version x 100>
//                                              the add-on components of the program (XML
//                                              "Modules" list with each package's SHA-256)
//   /SORVIKWeb/download/<package>              a component package (simweb::ComponentPackage)
//   /newsembed/token.aspx?app=<app id>         the embedded news site's token: POST with the
//                                              user's quote key as body; JSON {"data":"<token>"}
//   /newsembed/transfer.aspx?token=<token>     the embedded news site's entry page (each token
//                                              opens it once)
//
// Unknown articles, notices and symbols answer 404 with a short page.
#include "httpd/http_server.h"
#include "sim/exchange.h"

#include <deque>
#include <map>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace simweb {

// A listed warrant as the warrant pages show it.
struct WarrantInfo {
    std::string code;            // "030001"
    std::string name;
    std::string underlying;      // the underlying stock's code
    std::string underlyingName;
    bool call = true;
    std::string strike;          // as shown ("612.50")
    std::string ratio;           // warrants per share, as shown ("0.100")
    int expiry = 0;              // yyyymmdd
};

class WebSite {
public:
    // Registers the site's pages on `server` (which the caller starts).
    explicit WebSite(sim::HttpServer& server);

    // The account that the broker's web login accepts; without one every
    // login is refused.
    void SetBrokerLogin(std::string id, std::string password);

    // The quote key that the news site's token address accepts (empty: none).
    void SetNewsEmbedKey(std::string key);
    // The user value "NewsEmbedAPI" that names this site at `host`
    // ("127.0.0.1:<port>"): the site, its token address and its entry address.
    static std::string NewsEmbedApi(const std::string& host);
    static constexpr const char* kNewsTokenPath = "/newsembed/token.aspx";
    static constexpr const char* kNewsEntryPath = "/newsembed/transfer.aspx";

    // The cloud strategy store: the quote key that its token login accepts
    // (empty: none), and the user values "StrategyStoreURL" (the address
    // list: token login, home, own strategies, one strategy) and
    // "StrategyStore" (the store base) that name it at `host`.
    void SetStrategyStoreKey(std::string key);
    static std::string StrategyStoreUrls(const std::string& host);
    static std::string StrategyStoreBase(const std::string& host);
    static constexpr const char* kStrategyFolder = "/strategystore";

    // Relative addresses of the pages, for the settings' defaults.
    static std::string NewsDetailPath(int id);
    static std::string NoticePath(int id);
    static std::string ProfilePath(const std::string& symbol);
    // The quarters of a symbol's profile within a period of "yyyy-mm-dd" dates.
    static std::string PeriodPath(const std::string& symbol, const std::string& from, const std::string& to);
    static constexpr const char* kTickPagePath = "/SORVIKWeb/tick/tickpage.aspx";
    static constexpr const char* kChequeRatePath = "/sorvikweb/qvv1.aspx";
    static constexpr const char* kHelpPath = "/SORVIKWeb/help/index.htm";
    static constexpr const char* kUserCenterPath = "/SORVIKWeb/usercenter/index.htm";
    static constexpr const char* kBrokerLoginPath = "/broker/weblogin.aspx";
    static constexpr const char* kPageMapPath = "/z/xz/pagemapjsontarvel.xkshtm";
    static constexpr const char* kComponentsPath = "/kestran_sorvik_aspx/tarvelwebInstallV2.aspx";
    static constexpr const char* kDownloadFolder = "/SORVIKWeb/download/";

    // The components' list for an application id (empty id: none listed) and
    // the bytes of a package by its file name (empty when there is none).
    static std::string ComponentsXml(const std::string& appId);
    static std::string ComponentPackage(const std::string& file);

    // The text of one content file ("notice.htm"); empty when there is none.
    static std::string ContentFile(const std::string& name);

    // Where the warrant pages take the market's warrants from (called for
    // each page, on the server's thread); without one they list none.
    using WarrantSource = std::function<std::vector<WarrantInfo>()>;
    void SetWarrantSource(WarrantSource source);
    // The warrant page of "C" value 19, 20 or 21 (404 for another).
    static sim::HttpResponse WarrantPage(const std::string& c, bool simplified, std::vector<WarrantInfo> warrants);

    // The market the pages' figures come from (company facts, institutional
    // and indicator tables, the news' quotes): the simulated exchange and the
    // clock of its quotes, both outliving the site. Without them the site
    // runs an exchange of its own of the quote service's seed, listed on the
    // date of the machine's clock, made at the first page that needs it.
    void SetMarket(const sim::Exchange* exchange, const market::Clock* clock);

private:
    struct MarketNow {
        const sim::Exchange* exchange;
        int64_t nowMs;
    };
    MarketNow CurrentMarket();
    sim::HttpResponse NewsDetail(const sim::HttpRequest& req);
    sim::HttpResponse Profile(const sim::HttpRequest& req);
    sim::HttpResponse Period(const sim::HttpRequest& req);
    sim::HttpResponse TickPage(const sim::HttpRequest& req);
    sim::HttpResponse BrokerLogin(const sim::HttpRequest& req) const;
    sim::HttpResponse NewsToken(const sim::HttpRequest& req);
    sim::HttpResponse NewsEntry(const sim::HttpRequest& req);
    sim::HttpResponse StrategyToken(const sim::HttpRequest& req);
    sim::HttpResponse StrategyPage(const sim::HttpRequest& req, int kind);

    std::string newsKey_;
    std::deque<std::string> newsTokens_;   // given out and not used yet, oldest first
    std::string strategyKey_;
    std::map<std::string, std::string> strategyTokens_;   // token -> user id

    WarrantSource warrants_;
    const sim::Exchange* exchange_ = nullptr;
    const market::Clock* clock_ = nullptr;
    std::unique_ptr<sim::Exchange> ownExchange_;
    std::unique_ptr<market::Clock> ownClock_;
    std::string loginId_;
    std::string loginPassword_;
    mutable std::mutex lock_;
};

} // namespace simweb
