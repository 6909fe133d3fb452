// The frame's web functions and exports: the embedded news site against the
// simulated web site, the class page of a symbol and the symbol pop-up's
// page item on the simulated market, the spreadsheet exports and the
// environment test report.
#include "frame_fixture.h"

#include "app/framemgr/cloudstrategystore.h"
#include "app/framemgr/tarvelapp.h"
#include "../common_grid/quote_market.h"

#include "app/mainframe/envtestdlg.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/menucommandmap.h"
#include "app/mainframe/menubuilder.h"
#include "httpd/http_server.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpreportrecorditem.h"
#include "qvexcelap/qvexcelap.h"
#include "qvreport/datreportctrl.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "simsession/server.h"
#include "simweb/website.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/qvcmgr.h"
#include "web/websettings.h"
#include "zirevu/procutil.h"
#include "zirevu/xmldoc.h"
#include "win32/sysinfo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace frametest {
namespace {

// ---- the embedded news site ------------------------------------------------------------

class NewsEmbedSite : public ::testing::Test {
protected:
    // The site is attached before the server starts. The port is read only after the start, and
    // host, which every address and the trusted list use, is built from it.
    void SetUp() override {
        site = std::make_unique<simweb::WebSite>(server);
        ASSERT_TRUE(server.Start());
        host = "127.0.0.1:" + std::to_string(server.Port());
        site->SetNewsEmbedKey("k3y");
        web::SetTrustedHosts({host});
    }
    void TearDown() override {
        web::SetTrustedHosts({});
        server.Stop();
    }
    // Resolves with the real fetch, counting the requests and keeping the
    // bodies they carried.
    CString Resolve(const std::string& api, const char* key) {
        return CMainFrame::ResolveNewsEmbedUrl(api.c_str(), "SORVIKHLD", key,
                                               [this](const CString& url, const CString& body) {
                                                   fetched.emplace_back(url.GetString());
                                                   bodies.emplace_back(body.GetString());
                                                   CString error;
                                                   return CURLRespStrUtil::GetRespStr(url, error, body);
                                               });
    }
    // Gives 200 when the fetch reports no error. Otherwise the number is read from the error text
    // after its first five characters, and it is 0 when no number stands there.
    static int Status(const std::string& url, std::string* body = nullptr) {
        CString error;
        const CString text = CURLRespStrUtil::GetRespStr(url.c_str(), error);
        if (body) *body = text.GetString();
        return error.IsEmpty() ? 200 : std::atoi(error.Mid(5).GetString());
    }
    // Declared before the site, which is built on it, so that the site is destroyed first.
    sim::HttpServer server;
    std::unique_ptr<simweb::WebSite> site;
    std::string host;
    std::vector<std::string> fetched, bodies;
};

TEST_F(NewsEmbedSite, TheTokenOpensTheEntryPageOnce) {
    const CString url = Resolve(simweb::WebSite::NewsEmbedApi(host), "k3y");
    const std::string prefix = "http://" + host + "/newsembed/transfer.aspx?token=";
    ASSERT_EQ(std::string(url.GetString()).rfind(prefix, 0), 0u) << url.GetString();
    // The address ends with a token of 32 characters and nothing after it.
    EXPECT_EQ(std::string(url.GetString()).size(), prefix.size() + 32);
    // Only the token was requested. The entry page's address is returned without being fetched, so
    // the token is still unused here.
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0], "http://" + host + "/newsembed/token.aspx?app=SORVIKHLD");
    EXPECT_EQ(bodies[0], "k3y") << "the key travels in the body, not in the address";
    std::string page;
    EXPECT_EQ(Status(url.GetString(), &page), 200);
    EXPECT_NE(page.find("新聞專區"), std::string::npos);
    EXPECT_NE(page.find("/SORVIKWeb/news/detail.aspx?id=1"), std::string::npos);
    // The fetch two checks above used the token up, so the same address is now refused.
    EXPECT_EQ(Status(url.GetString()), 403) << "a token opens the page once";
}

TEST_F(NewsEmbedSite, NothingOpensOnABadValueOrAnswer) {
    const std::string good = simweb::WebSite::NewsEmbedApi(host);
    // Builds the settings text from its three parts, so that each case can spoil one of them and
    // keep the others good.
    auto api = [&](const std::string& site, const std::string& token, const std::string& entry) {
        return "{\"NewsEmbed\":\"" + site + "\",\"TokenAPI\":\"" + token + "\",\"TranferWeb\":\"" + entry + "\"}";
    };
    const std::string tokenPath = "http://[SORVIK.NEWSEMBED]/NewsEmbed/Token.aspx?app=%s";
    const std::string entryPath = "http://[SORVIK.NEWSEMBED]/newsembed/transfer.aspx?token=%s";
    struct Case {
        const char* name;
        std::string api;
        const char* key;
        // This tells how far the resolver came. With 0 the value was refused before the key was
        // sent; with 1 the token was asked for and the failure came from the answer or the entry
        // address. A missing entry address, for example, is noticed only after the token request.
        size_t requests;   // token requests sent
    } const cases[] = {
        {"not_json", "{\"NewsEmbed\":", "k3y", 0},
        {"not_an_object", "[1,2]", "k3y", 0},
        {"wrong_key", good, "other", 1},
        {"no_key", good, "", 1},
        {"untrusted_site", api("evil.example:80", tokenPath, entryPath), "k3y", 0},
        {"other_conversion", api(host, "http://[SORVIK.NEWSEMBED]/newsembed/token.aspx?app=%d", entryPath), "k3y", 0},
        {"two_arguments", api(host, tokenPath + "&b=%s", entryPath), "k3y", 0},
        {"no_entry_address", api(host, tokenPath, ""), "k3y", 1},
        {"entry_on_untrusted_host", api(host, tokenPath, "http://evil.example/x?t=%s"), "k3y", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fetched.clear();
        // Each failure gives an empty address, whichever step it happened in.
        EXPECT_EQ(Resolve(c.api, c.key), CString());
        EXPECT_EQ(fetched.size(), c.requests);
    }
    // Upper-case placeholders and paths are lowered before use.
    fetched.clear();
    EXPECT_NE(Resolve(api(host, tokenPath, entryPath), "k3y"), CString());
    ASSERT_EQ(fetched.size(), 1u);
    // The template had "NewsEmbed/Token.aspx", which arrives in lower case, while SORVIKHLD keeps
    // its capitals. The application name is therefore put in after the lowering.
    EXPECT_EQ(fetched[0], "http://" + host + "/newsembed/token.aspx?app=SORVIKHLD");
}

// ---- the class page of a symbol on the simulated market --------------------------------

constexpr const char* kSystemXml =
    "<Configuration>"
    "<SymbolMenu><Menu SymbolType='1'><MenuItem Text='Own' Url='command://page?own&amp;[SORVIK.SYMBOL]'/></Menu>"
    "</SymbolMenu>"
    "<Urls><Item Type='76' Url='command://page?typed&amp;[SORVIK.SYMBOL]'/>"
    "<Item Type='82' Url='command://page?typed2&amp;[SORVIK.SYMBOL]'/></Urls>"
    "<DefaultPageMap><ExchID ID='7'><Symbol ST='%d' SST='%d' MapPage='command://page?class&amp;[SORVIK.SYMBOL]'/>"
    "</ExchID></DefaultPageMap><SpPage/>"
    "</Configuration>";

// Hands the menu configuration its system XML from a string, so a test can fill in the symbol's
// numbers before Load asks for the text.
class XmlServices : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override { return doc.LoadString(xml); }
    CString xml;
};

std::vector<std::string> g_ran;
void RecordRun(CMainFrame*, LPCSTR query, int) { g_ran.emplace_back(query ? query : ""); }

// ---- the cloud strategy store -----------------------------------------------------------

TEST(CloudStrategyStore, TheAddressListGivesTheTemplatesByPosition) {
    struct Case {
        const char* list;
        const char* base;
        bool split;
        size_t templates;
        const char* home;   // with the token "t0k"
        const char* my;
        const char* strategy;
        const char* token;
    } const cases[] = {
        {"Token:[SORVIK.STRATEGYSTORE]/t?k={0}&u={1}&a={2};Home:http://h/home?t={0};My:http://h/my?t=[QV.STRATEGYTOKEN];"
         "strategy:http://h/s?id=",
         "http://h/store", true, 4, "http://h/home?t=t0k", "http://h/my?t=t0k", "http://h/s?id=",
         "http://h/store/t?k=[SORVIK.VDKEY]&u=[QV.USERID]&a=[QV.SORVIKAPPID]"},
        {"a;b;c", "http://h", true, 3, "", "", "", ""},           // fewer than four: every address empty
        {"a;b;c;", "http://h", true, 4, "b", "c", "", "a"},      // the text after the last ";" counts
        {"Home:x", "http://h", true, 1, "", "", "", ""},
        {"a;b;c;d", "", false, 0, "", "", "", ""},              // no store base: nothing split
        {"", "http://h", false, 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CCloudStrategyStore store;
        store.SetURLList(c.list);
        store.SetStoreBase(c.base);
        // The list and the base have to be set before the split. If either is empty the split
        // reports false and leaves no templates.
        EXPECT_EQ(store.ParseURLList(), c.split);
        EXPECT_EQ(store.GetTemplates().size(), c.templates);
        // The answer is accepted even when nothing was split; the addresses then simply stay
        // empty.
        ASSERT_TRUE(store.TakeLoginAnswer(R"({"Success":true,"Result":{"token":"t0k"}})"));
        EXPECT_EQ(store.GetHomeURL(), c.home);
        EXPECT_EQ(store.GetMyURL(), c.my);
        EXPECT_EQ(store.GetStrategyURL(), c.strategy);
        EXPECT_EQ(store.GetTokenTemplate(), c.token);
    }
    // A new store shows the state before any login: {0} is replaced by nothing, and the list and
    // base alone do not make the store ready until it is switched on.
    CCloudStrategyStore fresh;
    fresh.SetURLList("t;Home:http://h/?t={0};m;s");
    fresh.SetStoreBase("b");
    ASSERT_TRUE(fresh.ParseURLList());
    EXPECT_EQ(fresh.GetHomeURL(), "http://h/?t=") << "before a login the token is empty";
    EXPECT_FALSE(fresh.IsReady()) << "not switched on";
    fresh.SetEnabled(1);
    EXPECT_TRUE(fresh.IsReady());
}

TEST(CloudStrategyStore, OnlyASuccessfulAnswerChangesTheToken) {
    // All the rows run on one store, one after the other, so token and logout are what remains
    // after the rows before. The second row brings no logout address and keeps the first one's.
    // From the third row on each answer is refused: no success, success as a text, no token,
    // cut-off JSON and an empty answer.
    struct Case {
        const char* answer;
        bool taken;
        const char* token;
        const char* logout;
    } const cases[] = {
        {R"({"Success":true,"Result":{"token":"A","home":"http://h/h","logout":"http://h/o"}})", true, "A", "http://h/o"},
        {R"({"Success":true,"Result":{"token":"B"}})", true, "B", "http://h/o"},   // addresses kept
        {R"({"Success":false,"Result":{"token":"C","home":"x","logout":"y"}})", false, "B", "http://h/o"},
        {R"({"Success":"true","Result":{"token":"D"}})", false, "B", "http://h/o"},
        {R"({"Success":true,"Result":{"tok":"E"}})", false, "B", "http://h/o"},
        {R"({"Success":true,"Result":{"token":)", false, "B", "http://h/o"},
        {"", false, "B", "http://h/o"},
    };
    CCloudStrategyStore store;
    store.SetURLList("t;h;m;s");
    store.SetStoreBase("http://h/store");
    ASSERT_TRUE(store.ParseURLList());
    for (const Case& c : cases) {
        // The return value must agree with the effect, since a refused answer leaves both the
        // token and the logout address alone.
        EXPECT_EQ(store.TakeLoginAnswer(c.answer), c.taken) << c.answer;
        EXPECT_EQ(store.GetToken(), c.token);
        EXPECT_EQ(store.GetLogoutURL(), c.logout);
    }
    // A list of three templates makes every address empty, the logout too.
    store.SetURLList("t;h;m");
    ASSERT_TRUE(store.ParseURLList());
    // The logout address came from a login answer and not from the list, yet it too is held back
    // while there are fewer than four templates.
    EXPECT_EQ(store.GetLogoutURL(), "");
    EXPECT_EQ(store.GetHomeURL(), "");
}

// A fetch that fails writes its error text to the log at info level and
// leaves the token and the addresses as they were.
TEST(CloudStrategyStore, AFailedFetchIsLoggedAndChangesNothing) {
    sorvik::test::TempHome home;
    // The trusted hosts are shared by the whole process, so the earlier list is kept here and put
    // back after the login attempt.
    const std::vector<std::string> trusted = web::TrustedHosts();
    web::SetTrustedHosts({"store.example"});
    CCloudStrategyStore store;
    store.SetURLList("Token:http://store.example/t;Home:http://store.example/h?t={0};m;s");
    store.SetStoreBase("b");
    ASSERT_TRUE(store.ParseURLList());
    // A first good login leaves a token and a logout address, so the failure below has something
    // it could wrongly overwrite.
    ASSERT_TRUE(store.TakeLoginAnswer(R"({"Success":true,"Result":{"token":"A","home":"h","logout":"http://o/"}})"));
    int calls = 0;
    // Reports a failure through the error text and returns an empty body. The count shows that the
    // login asked once and did not try again.
    store.SetFetch([&calls](const CString&, const CString&, CString& error) {
        ++calls;
        error = "connection refused";
        return CString();
    });
    const std::filesystem::path logs = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    const bool taken = store.LoginAt("http://store.example/t", "k");
    // Logging is ended before the folder is read, so the files searched below are no longer being
    // written.
    QVLogFini();
    web::SetTrustedHosts(trusted);
    EXPECT_FALSE(taken);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.GetToken(), "A");
    EXPECT_EQ(store.GetLogoutURL(), "http://o/");
    // The home address still comes from the template with token A filled in. The "h" that the
    // login answer gave for home does not replace it.
    EXPECT_EQ(store.GetHomeURL(), "http://store.example/h?t=A");
    std::string log;
    // The names of the log files are not assumed. Every regular file under the folder is joined
    // into one text and searched there.
    for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    // The end of this text is the error that the fetch above handed back, which shows that the
    // reason reaches the log unchanged.
    const size_t at = log.find("Stratora GetJson Fail!!, Error: connection refused");
    ASSERT_NE(at, std::string::npos) << log;
    const size_t lineStart = log.rfind('\n', at);
    EXPECT_NE(log.substr(lineStart == std::string::npos ? 0 : lineStart, at).find("\tinfo\t"), std::string::npos) << log;
}

// Takes over the running server, the trusted host and the request lists of the news site's fixture
// and adds a store that points at the same server. The base's TearDown is enough, as this class
// starts nothing of its own.
class CloudStrategySite : public NewsEmbedSite {
protected:
    void SetUp() override {
        // The base has to run first, because the store's addresses below are made from host, which
        // has no port until the server runs.
        NewsEmbedSite::SetUp();
        site->SetStrategyStoreKey("k3y");
        // Each request is noted and then really sent, so a test can check what was sent as well as
        // what the site answered.
        store.SetFetch([this](const CString& url, const CString& body, CString& error) {
            fetched.emplace_back(url.GetString());
            bodies.emplace_back(body.GetString());
            return CURLRespStrUtil::GetRespStr(url, error, body);
        });
        store.SetURLList(simweb::WebSite::StrategyStoreUrls(host));
        store.SetStoreBase(simweb::WebSite::StrategyStoreBase(host));
        store.SetEnabled(1);
        ASSERT_TRUE(store.ParseURLList());
    }
    // The token address as the program's placeholders fill it for user eve.
    std::string TokenAddress() {
        std::string url = store.GetTokenTemplate();
        // The placeholder is 11 characters long and is replaced whole. It has to be in the
        // template, since replace throws when find gives no position. Other placeholders are left
        // as they stand.
        url.replace(url.find("[QV.USERID]"), 11, "eve");
        return url;
    }
    CCloudStrategyStore store;
};

TEST_F(CloudStrategySite, TheTokenLoginOpensTheUsersStrategies) {
    ASSERT_TRUE(store.IsReady());
    ASSERT_TRUE(store.LoginAt(TokenAddress(), "k3y"));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].find("k3y"), std::string::npos) << "the key is not in the address";
    // The key travels as a form field in the body, so it does not show in the address that was
    // requested.
    EXPECT_EQ(bodies[0], "vdkey=k3y");
    ASSERT_EQ(store.GetToken().size(), 32u);
    // This address comes from the site's login answer and already carries the new token.
    EXPECT_EQ(store.GetLogoutURL(), "http://" + host + "/strategystore/logout.aspx?token=" + store.GetToken());
    std::string page;
    ASSERT_EQ(Status(store.GetMyURL(), &page), 200) << store.GetMyURL();
    EXPECT_NE(page.find("我的雲端策略"), std::string::npos);
    EXPECT_NE(page.find("賣出勒式"), std::string::npos);
    // The strategy address ends where the id belongs, so the id is simply appended. The fetch
    // overwrites page, so the checks after it see only the new text.
    ASSERT_EQ(Status(store.GetStrategyURL() + "S101", &page), 200);
    EXPECT_NE(page.find("多頭價差"), std::string::npos);
    // After the logout page the token opens nothing.
    EXPECT_EQ(Status(store.GetLogoutURL()), 200);
    // The same address gave 200 before the logout, so it is the token that has ended and not the
    // page.
    EXPECT_EQ(Status(store.GetMyURL()), 403);
}

TEST_F(CloudStrategySite, ARefusedOrUntrustedLoginChangesNothing) {
    // The wrong key does reach the site, which refuses it; the store's token stays empty as it
    // was.
    EXPECT_FALSE(store.LoginAt(TokenAddress(), "wrong"));
    EXPECT_TRUE(store.GetToken().empty());
    // The store's own host is no longer in the list, so the right key must now fail before any
    // request. The requests of the first attempt are cleared away for this check.
    web::SetTrustedHosts({"127.0.0.2:1"});
    fetched.clear();
    EXPECT_FALSE(store.LoginAt(TokenAddress(), "k3y"));
    EXPECT_TRUE(fetched.empty()) << "the key goes to no other host";
    EXPECT_TRUE(store.GetToken().empty());
}

// Builds the simulated market before the frame, then loads a menu configuration made for the type
// and subtype that the market gives 2330.TW. Plug-in starts are recorded in g_ran, so the tests
// can see which address a command would have opened.
class SymbolClassTest : public FrameTest {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        // The market must exist before the base's SetUp starts the frame. The symbol table read
        // below is reached through the global stock manager.
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
        // Exchange, type and subtype are read from the table and not written down here, so the XML
        // below always fits the symbol as the market defines it.
        ASSERT_TRUE(table->LookUpSymbolGetInt(112, "2330.TW", "", &exch));
        ASSERT_TRUE(table->LookUpSymbolGetInt(110, "2330.TW", "", &type));
        ASSERT_TRUE(table->LookUpSymbolGetInt(111, "2330.TW", "", &subType));
        // Fills the two %d of the class page entry. That entry sits under ExchID 7, and the tests
        // reach it by giving the exchange the level 7.
        services.xml.Format(kSystemXml, type, subType);
        GetMenuConfig()->SetServices(&services);
        // Load takes its XML from the services, so they have to be set first.
        ASSERT_TRUE(GetMenuConfig()->Load());
        CMainFrame::SetPluginRunner(RecordRun);
        g_ran.clear();
    }
    // The level is cleared first because it is stored outside the fixture under exch and would
    // reach later tests. The recorder and the services are taken out before the frame goes down,
    // as the services object is a member of this fixture.
    void TearDown() override {
        SetLevel("");
        CMainFrame::SetPluginRunner(nullptr);
        GetMenuConfig()->SetServices(nullptr);
        FrameTest::TearDown();
        // This is checked after the base's TearDown. If the global manager is no longer the
        // market's, the market lets go of its pointer before it is destroyed.
        if (market && g_pStockMgr != market->mgr) market->mgr = nullptr;
        market.reset();
        // The market's files are in this folder, so the folder goes after the market.
        marketHome.reset();
    }
    // The login's level of the symbol's exchange.
    void SetLevel(const char* level) { QVSSetLoginInfo(28, level, std::to_string(exch).c_str()); }

    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    XmlServices services;
    int exch = 0, type = 0, subType = 0;
};

// The symbol menu the host gives its components: the frame's menu of the
// symbol's type with the add-to-list item last; the symbol becomes current.
TEST_F(SymbolClassTest, HostsSymbolMenuEndsWithTheAddToListItem) {
    CHostService* host = mgr->CreateHostService();
    ASSERT_NE(host, nullptr);
    // Without a symbol there is no menu: an empty text and a null pointer both give a null handle.
    EXPECT_EQ(host->GetSymbolMenu(""), nullptr);
    EXPECT_EQ(host->GetSymbolMenu(nullptr), nullptr);
    HMENU handle = host->GetSymbolMenu("2330.TW");
    ASSERT_NE(handle, nullptr);
    CMenu menu;
    // The returned menu belongs to the caller. It is attached here and destroyed at the end of the
    // test.
    menu.Attach(handle);
    const int count = menu.GetMenuItemCount();
    // There must be at least one item of the frame's own menu in front of the one that is added.
    ASSERT_GT(count, 1);
    EXPECT_EQ(menu.GetMenuItemID(count - 1), 6118u);
    CString text;
    menu.GetMenuString(count - 1, text, MF_BYPOSITION);
    EXPECT_STREQ(text.GetString(), CStrUtil::LoadResourceString(40031).GetString());
    EXPECT_STREQ(frame->GetCurrentSymbolText().GetString(), "2330.TW");
    menu.DestroyMenu();
}

TEST_F(SymbolClassTest, ByLevelTypeAndSubType) {
    struct Case {
        const char* level;
        const char* text;
        BOOL found;
        const char* url;
    } const cases[] = {
        {"7", "2330.TW", TRUE, "command://page?class&2330.TW"},
        {"7", "2330.TW|1", TRUE, "command://page?class&2330.TW|1"},   // the whole text is the symbol
        {"7", "", FALSE, ""},
        {"7", "NOSUCH.XX", FALSE, ""},
        {"3", "2330.TW", FALSE, ""},   // no page for that level
        {"", "2330.TW", FALSE, ""},    // the login gives the exchange no level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.text);
        SetLevel(c.level);
        // The url starts with a leftover value, so a lookup that finds nothing has to clear it and
        // not just return FALSE.
        CString url = "stale";
        EXPECT_EQ(frame->GetSymbolClassUrl(c.text, url), c.found);
        EXPECT_EQ(url, CString(c.url));
    }
}

// With level 7 the page item opens the class page of the symbol. Without a level there is no class
// page, and the item falls back to the address listed under Urls, "typed". The configured item
// "Own" runs the same way in both cases.
TEST_F(SymbolClassTest, ThePageItemOfThePopupOpensTheClassPage) {
    const CString pageCaption = CStrUtil::LoadResourceString(47096);
    struct Case {
        const char* level;
        std::vector<std::string> ran;
    } const cases[] = {
        {"7", {"?class&2330.TW", "?own&2330.TW"}},
        {"", {"?typed&2330.TW", "?own&2330.TW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        g_ran.clear();
        std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(type, subType, "2330.TW"));
        ASSERT_TRUE(menu);
        CMenuCommandMap& table = frame->GetMenuBuilder()->GetTable(CMenuBuilder::kSymbolMenuTable);
        UINT pageItem = 0, ownItem = 0;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString url, caption, desc;
            const UINT id = menu->GetMenuItemID(i);
            // Items the table does not know have no address and are passed over; the two items
            // wanted are then told apart by their captions.
            if (!table.Lookup(id, url, caption, desc)) continue;
            if (caption.CompareNoCase(pageCaption) == 0) pageItem = id;
            else if (caption == "Own") ownItem = id;
        }
        // Zero means the item was not met in the loop. Sending command 0 below would say nothing
        // about the menu.
        ASSERT_NE(pageItem, 0u);
        ASSERT_NE(ownItem, 0u);
        // The choice comes back after the menu closed.
        for (UINT id : {pageItem, ownItem}) {
            ::SendMessage(hFrame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            // Messages are handled after each choice, so the page's run is recorded before that of
            // the user's own item.
            win32ui::PumpPendingMessages();
        }
        // The whole list is compared, so a choice that ran twice or ran something else also fails.
        EXPECT_EQ(g_ran, c.ran);
    }
}

// ---- spreadsheet exports -----------------------------------------------------------------

TEST_F(FrameTest, ExportsWithoutAQuoteServiceTellWhy) {
    // The exports only have to write their files here; nothing should be opened on the desktop.
    qvexcel::SetOpenAfterExport(false);
    const std::string before = qvexcel::LastExportPath();
    for (UINT id : {CMainFrame::kCmdExportQuote, CMainFrame::kCmdExportKLine, CMainFrame::kCmdExportHist,
                    CMainFrame::kCmdExportIndustry}) {
        SCOPED_TRACE(id);
        // The list is emptied for each command, so the count of one below belongs to this command
        // alone.
        asked.clear();
        ::SendMessage(hFrame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        ASSERT_EQ(asked.size(), 1u);
        CString expected;
        // The expected text is made after the command, because LastError then holds the reason
        // that this export gave.
        expected.Format(CStrUtil::LoadResourceString(47870), qvexcel::LastError().c_str());
        EXPECT_EQ(asked[0].text, std::string(expected.GetString()));
        EXPECT_FALSE(qvexcel::LastError().empty());
    }
    // No failed export may change the path of the last workbook.
    EXPECT_EQ(qvexcel::LastExportPath(), before);
}

// Runs the exports on the market and the symbol set up by the base, where the test before it had
// no quote service.
class ExportOnMarket : public SymbolClassTest {};

TEST_F(ExportOnMarket, EachCommandWritesItsWorkbook) {
    qvexcel::SetOpenAfterExport(false);
    struct Case {
        UINT id;
        const char* sheet;
    } const cases[] = {{CMainFrame::kCmdExportQuote, "Quote"},
                       {CMainFrame::kCmdExportKLine, ""},
                       {CMainFrame::kCmdExportHist, ""},
                       {CMainFrame::kCmdExportIndustry, "Industry"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        asked.clear();
        const std::string before = qvexcel::LastExportPath();
        ::SendMessage(hFrame, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        // On the market an export must succeed without a message; if one appears, its text is
        // shown with the failure.
        EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text);
        const std::string path = qvexcel::LastExportPath();
        // The path must differ from the one before the command. This shows that a new workbook was
        // written and that an older export's file is not mistaken for it.
        EXPECT_NE(path, before);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_NE(path.find(c.sheet), std::string::npos) << path;
    }
}

// ---- the menu items reach the commands ------------------------------------------------

TEST_F(FrameTest, TheMenuItemsAreOffered) {
    for (UINT id : {CMainFrame::kCmdExportQuote, CMainFrame::kCmdExportKLine, CMainFrame::kCmdExportHist,
                    CMainFrame::kCmdExportIndustry, CMainFrame::kCmdEnvTestReport, CMainFrame::kCmdNewsEmbedSite}) {
        SCOPED_TRACE(id);
        // With a handler record passed in, OnCmdMsg only finds out who would take the command and
        // does not run it. So each item can be checked without an export, a dialog or a page being
        // started.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info));
    }
}

// ---- the environment test report -------------------------------------------------------

struct EditionCase {
    sorvik::res::Edition edition;
    const char* name;
};

class EnvTestReport : public FrameTest, public ::testing::WithParamInterface<EditionCase> {
protected:
    void SetUp() override {
        // The edition is set before the base's SetUp, so that the frame is already built in it.
        edition = GetParam().edition;
        FrameTest::SetUp();
        // Logged out, whatever an earlier test left.
        SetPrimaryConnState(0);
    }
};

// The page menu with its export pop-up, as the user opens it.
TEST_P(EnvTestReport, ThePageMenuOffersTheExports) {
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 700);
    frame->SendMessage(WM_COMMAND, 6225, 0);
    frame->RecalcLayout();
    // Sends the idle-time update that a running program would get by itself, so the menu's items
    // have their current state before they are looked at.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    win32ui::PumpPendingMessages();
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_TRUE(menuBar);
    const CString exportsCaption = GetParam().edition == sorvik::res::Edition::Traditional ? "匯出至試算表(&Q)"
                                                                                         : "导出到电子表格(&Q)";
    CXTPControlPopup* pageMenu = nullptr;
    // The page menu is recognised by the export item inside it and not by its own caption.
    // Controls without a pop-up bar are passed over, and the search ends once a menu has been
    // found.
    for (int i = 0; i < menuBar->GetControlCount() && !pageMenu; ++i)
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(menuBar->GetControl(i)); popup && popup->GetCommandBar())
            for (int j = 0; j < popup->GetCommandBar()->GetControlCount(); ++j)
                if (popup->GetCommandBar()->GetControl(j)->GetCaption() == exportsCaption) pageMenu = popup;
    ASSERT_NE(pageMenu, nullptr);
    ASSERT_TRUE(pageMenu->IsVisible());
    const std::string png = std::string(::testing::TempDir()) + "pagemenu_" + GetParam().name + ".png";
    bool rendered = false;
    // Called when the pop-up opens. It paints the bar before taking the picture, and as it works
    // on locals it is taken out again right after the click.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str());
        return 0;
    });
    const CPoint p = pageMenu->GetRect().CenterPoint();
    // The pop-up is opened by a mouse press in the middle of the menu's title, as a user would do
    // it, so rendered stays false if that press opens nothing.
    win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    std::printf("picture: %s\n", png.c_str());
}

TEST_P(EnvTestReport, TheRowsTheirColoursAndTheLink) {
    std::vector<std::string> browsed;
    // The opener below captures nothing, so it reaches this run's list through a static pointer.
    // The pointer is set anew for every edition, and the opener is removed after the dialog,
    // before the list goes away.
    static std::vector<std::string>* s_browsed = nullptr;
    s_browsed = &browsed;
    SetBrowserOpener([](const CString& url, const CString&, const CString&) { s_browsed->emplace_back(url.GetString()); });
    // Filled while the dialog is open and checked after it has closed, because the report and its
    // records belong to the dialog.
    struct Seen {
        int rows = 0;
        std::vector<std::string> items, values, notes;
        bool linkOnlyOnSpeedTest = true;
        bool open = false;
    } seen;
    const std::string png = std::string(::testing::TempDir()) + "envtest_" + GetParam().name + ".png";
    // Does the user's part while the report is shown: it reads the rows, takes a picture, uses the
    // link in two ways and then presses OK so that the command can return.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            seen.open = true;
            auto* dlg = dynamic_cast<CEnvTestingDlg*>(CWnd::FromHandlePermanent(e.hDlg));
            ASSERT_NE(dlg, nullptr);
            CDatReportCtrl* report = dlg->GetReport();
            ASSERT_NE(report, nullptr);
            CXTPReportRecords* records = report->GetRecords();
            seen.rows = records->GetCount();
            for (int i = 0; i < seen.rows; ++i) {
                CXTPReportRecord* r = records->GetAt(i);
                seen.items.emplace_back(r->GetItem(0)->GetCaption(nullptr).GetString());
                seen.values.emplace_back(r->GetItem(1)->GetCaption(nullptr).GetString());
                seen.notes.emplace_back(r->GetItem(2)->GetCaption(nullptr).GetString());
                // Compares "has a link" with "is row 5", so the flag falls both when another row
                // has a link and when row 5 has none.
                if ((r->GetItem(1)->GetHyperlinksCount() > 0) != (i == 5)) seen.linkOnlyOnSpeedTest = false;
            }
            // The link's clickable rectangle is used further down and has to be known by then, so
            // the report is painted first.
            report->RedrawWindow();
            win32ui::RenderWindowToPng(e.hDlg, png.c_str());
            // A click on the link: the report's notification.
            XTP_NM_REPORTRECORDITEM nm{};
            // The message is put together as the report control would send it: its window, its id
            // and the hyperlink code, with 0 for the first link.
            nm.hdr.hwndFrom = report->GetSafeHwnd();
            nm.hdr.idFrom = CEnvTestingDlg::IDC_REPORT;
            nm.hdr.code = XTP_NM_REPORT_HYPERLINK;
            nm.nHyperlink = 0;
            ::SendMessage(e.hDlg, WM_NOTIFY, CEnvTestingDlg::IDC_REPORT, reinterpret_cast<LPARAM>(&nm));
            // The user's click on the painted link opens the page once more;
            // a click on a plain value cell beside it opens nothing.
            if (seen.rows > 6) {
                CXTPReportRecordItem* link = records->GetAt(5)->GetItem(1);
                ASSERT_GT(link->GetHyperlinksCount(), 0);
                const CRect spot = link->GetHyperlinks()->GetAt(0)->m_rcHyperSpot;
                ASSERT_FALSE(spot.IsRectEmpty());
                const CPoint at = spot.CenterPoint();
                // The second point is one link height and 4 pixels below the first. For a link 16
                // high centred at y 100 that is y 120, which is 12 below the link's lower edge at
                // 108.
                for (const CPoint p : {at, CPoint(at.x, at.y + spot.Height() + 4)}) {
                    ::SendMessage(report->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
                    ::SendMessage(report->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
                }
            }
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    // The connection is down (the command gate would stop the menu's command
    // then, so the report is asked for through the routing itself).
    QVSSetConnState(0);
    // No handler record is passed, so this call runs the command. It returns once the responder
    // has pressed OK.
    frame->OnCmdMsg(CMainFrame::kCmdEnvTestReport, CN_COMMAND, nullptr, nullptr);
    SetBrowserOpener(nullptr);
    std::printf("picture: %s\n", png.c_str());
    ASSERT_TRUE(seen.open);
    // The checks that follow read the rows by number, so the count has to be right before they
    // start.
    ASSERT_EQ(seen.rows, CEnvTestingDlg::kRowCount);
    auto text = [](UINT id) { return std::string(CStrUtil::LoadResourceString(id).GetString()); };
    // The resource ids of the captions in the order of the rows. Row 5 is the speed test with the
    // link, and rows 6 to 12 are the servers.
    const UINT items[] = {47827, 47828, 47829, 47830, 47825, 47845, 47833, 47834, 47848, 47849, 47835, 47850, 47861, 47836};
    for (int i = 0; i < CEnvTestingDlg::kRowCount; ++i) EXPECT_EQ(seen.items[i], text(items[i])) << i;
    EXPECT_FALSE(seen.values[0].empty()) << "processor";
    EXPECT_NE(seen.values[1].find(" MB"), std::string::npos);
    // The screen size is shown as width, star and height, for example "1024 * 768", and is
    // compared with the metrics of the system the test runs on.
    EXPECT_EQ(seen.values[2], std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + " * " +
                                  std::to_string(::GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_FALSE(seen.values[4].empty()) << "operating system";
    // The speed test has no measured value; its value cell repeats the caption and carries the
    // link.
    EXPECT_EQ(seen.values[5], text(47845));
    // Not connected: every server row says so, with no note.
    for (int i = 6; i <= 12; ++i) {
        EXPECT_EQ(seen.values[i], text(47838)) << i;
        EXPECT_EQ(seen.notes[i], "") << i;
    }
    EXPECT_EQ(seen.notes[0], text(47837));
    // This is the note that MemoryNoteFor gives for systems other than Vista and 7.
    EXPECT_EQ(seen.notes[1], text(47839));
    EXPECT_TRUE(seen.linkOnlyOnSpeedTest);
    // The page was opened twice, once by the hand-made notification and once by the click on the
    // link. The click below the link added nothing.
    EXPECT_EQ(browsed, (std::vector<std::string>{text(47824), text(47824)}));
}

INSTANTIATE_TEST_SUITE_P(Editions, EnvTestReport,
                         ::testing::Values(EditionCase{sorvik::res::Edition::Traditional, "tw"},
                                           EditionCase{sorvik::res::Edition::Simplified, "cn"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Logged in on the simulated session server: the servers of the login's
// server group fill the quote-server rows; the frame has no message servers
// here, so their rows stay empty.
long g_loginResult = -1;
// Receives the login's outcome as a window message and stores its result. The value -1 stands for
// "no answer yet", which is what SetUp waits on.
LRESULT CALLBACK LoginProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Brings up a session server with one user and one server group and logs in to it for real, so the
// report can show the servers that came with the login.
class EnvTestConnected : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // A window class can be registered only once in a process, so the flag outlives the single
        // test. It stays false after a failed registration, and the next test then tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = LoginProc;
            wc.lpszClassName = "EnvTestLogin";
            registered = RegisterClass(&wc) != 0;
        }
        // A message-only window is enough, because it only has to receive the login's
        // notification.
        notify = CreateWindowEx(0, "EnvTestLogin", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options o;
        o.dbPath = home->str() + "/session.db";
        o.iterations = 1000;
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        simsession::Store& store = server->GetStore();
        ASSERT_TRUE(store.AddUser("eve", "Env-pw-5521", "Eve Wu"));
        // Each server of the group has a name of its own, so the test can tell which one landed in
        // which row.
        ASSERT_TRUE(store.AddServerGroup({"G1", "North", "html.example", "db.example", "rt.example", "pull.example",
                                          7000, true}));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        // Reset before the login starts, so that a result left by an earlier login does not end
        // the wait at once.
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(notify, "eve", "Env-pw-5521", server->Address().c_str(), "qvssvr", "", ""));
        // The login answers by message, so messages have to be handled while waiting. If none
        // arrives within the limit, the setup fails here and does not hang.
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        // The test sends the report's command the usual way, which the command gate would stop
        // while the connection counts as down.
        SetPrimaryConnState(2);
    }
    // Undoes the setup from the end: log out while the server still runs, close the session
    // library, and only then stop the server. The notification window goes after the library that
    // sends messages to it.
    void TearDown() override {
        SetPrimaryConnState(0);
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        server.reset();
        if (notify) DestroyWindow(notify);
        FrameTest::TearDown();
    }
    HWND notify = nullptr;
    std::unique_ptr<simsession::Server> server;
};

TEST_F(EnvTestConnected, TheLoginsServers) {
    std::vector<std::string> values;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            // If the dialog is of another kind, values stays empty and the count check after the
            // command fails.
            if (auto* dlg = dynamic_cast<CEnvTestingDlg*>(CWnd::FromHandlePermanent(e.hDlg)))
                for (const CString& v : dlg->GetValues()) values.emplace_back(v.GetString());
            win32ui::RenderWindowToPng(e.hDlg, (std::string(::testing::TempDir()) + "envtest_connected.png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    ::SendMessage(hFrame, WM_COMMAND, MAKEWPARAM(CMainFrame::kCmdEnvTestReport, 0), 0);
    ASSERT_EQ(values.size(), static_cast<size_t>(CEnvTestingDlg::kRowCount));
    // Takes rows 6 to 12; the end position 13 is not included.
    const std::vector<std::string> servers(values.begin() + 6, values.begin() + 13);
    // The rows have an order of their own. The group was entered as html, db, rt, pull and is
    // shown as rt, pull, db, html, followed by the three empty message-server rows.
    EXPECT_EQ(servers, (std::vector<std::string>{"rt.example", "pull.example", "db.example", "html.example", "", "", ""}));
}

TEST(EnvTestRows, ColourByPosition) {
    const COLORREF red = RGB(250, 200, 200), green = RGB(200, 250, 200), blue = RGB(200, 200, 250);
    // Positions 0 to 3 are red, 4 is green and everything from 5 on is blue.
    const COLORREF expected[] = {red, red, red, red, green, blue, blue, blue, blue, blue, blue, blue, blue, blue, blue};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(CEnvTestingRecord::RowColor(i), expected[i]) << i;
}

// The colour belongs to the row's place in the report, not to the record:
// sorted by the item's text, the records move and take the colours of their
// new rows.
class EnvTestSorted : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        SetPrimaryConnState(0);
    }
};

TEST_F(EnvTestSorted, SortingRecoloursTheRowsByPosition) {
    bool open = false, moved = false;
    // The colours are gathered while the dialog is open and compared after it has closed.
    std::vector<std::pair<COLORREF, COLORREF>> colours;  // painted, expected for the row
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            auto* dlg = dynamic_cast<CEnvTestingDlg*>(CWnd::FromHandlePermanent(e.hDlg));
            CDatReportCtrl* report = dlg ? dlg->GetReport() : nullptr;
            if (report) {
                open = true;
                // Sorts by the first column in ascending order. Populate then builds the rows
                // anew, while the records keep their places in the record list, and the check for
                // moved records relies on that.
                report->GetColumns()->GetSortOrder()->Add(report->GetColumns()->GetAt(0), TRUE);
                report->Populate();
                CXTPReportRows* rows = report->GetRows();
                for (int i = 0; i < rows->GetCount(); ++i) {
                    CXTPReportRow* row = rows->GetAt(i);
                    CXTPReportRecord* record = row->GetRecord();
                    // If no record changed its place, colours by record and colours by row would
                    // look the same and the test would prove nothing. So at least one record has
                    // to have moved.
                    if (record != report->GetRecords()->GetAt(i)) moved = true;
                    // Asks the record for its metrics as the drawing code would. The row is passed
                    // along, so the record can learn its present place from it.
                    XTP_REPORTRECORDITEM_DRAWARGS args;
                    args.pControl = report;
                    args.pRow = row;
                    args.pItem = record->GetItem(0);
                    XTP_REPORTRECORDITEM_METRICS metrics;
                    record->GetItemMetrics(&args, &metrics);
                    colours.emplace_back(metrics.clrBackground, CEnvTestingRecord::RowColor(i));
                }
            }
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    QVSSetConnState(0);
    frame->OnCmdMsg(CMainFrame::kCmdEnvTestReport, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(open);
    ASSERT_EQ(colours.size(), static_cast<size_t>(CEnvTestingDlg::kRowCount));
    EXPECT_TRUE(moved) << "sorting by the item's text reorders the rows";
    for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i].first, colours[i].second) << i;
}

TEST(EnvTestRows, OperatingSystemNames) {
    // The same version can mean two systems. With 5.2, product 1 and arch 9 give the x64 edition
    // of XP, while product 3 gives Server 2003. Versions 5.3 and 6.2 give an empty name, but 10.0
    // gives the text for an unknown system.
    struct Case {
        DWORD major, minor, platform;
        WORD suite, product, arch;
        const char* name;
        const char* edition;
    } const cases[] = {
        {4, 0, 2, 0, 1, 0, "Microsoft Windows NT 4.0", ""},
        {4, 0, 1, 0, 1, 0, "Microsoft Windows 95", ""},
        {4, 10, 1, 0, 1, 0, "Microsoft Windows 98", ""},
        {4, 90, 1, 0, 1, 0, "Microsoft Windows Me", ""},
        {5, 0, 2, 0x2, 3, 0, "Microsoft Windows 2000", "Advanced Server"},
        {5, 1, 2, 0x200, 1, 0, "Microsoft Windows XP", "Home Edition"},
        {5, 1, 2, 0x40, 1, 0, "Microsoft Windows XP", "Embedded"},
        {5, 1, 2, 0x240, 1, 0, "Microsoft Windows XP", "Professional"},   // the mask compared whole
        {5, 2, 2, 0, 1, 9, "Microsoft Windows XP Professional x64 Edition", ""},
        {5, 2, 2, 0x80, 3, 0, "Microsoft Windows Server 2003", "Datacenter Edition"},
        {6, 0, 2, 0x200, 1, 0, "Microsoft Windows Vista", "Home"},
        {6, 0, 2, 0x2, 3, 0, "Microsoft Windows Server 2008", "Enterprise"},
        {6, 1, 2, 0x100, 1, 0, "Microsoft Windows 7", ""},
        {6, 1, 2, 0, 3, 0, "Microsoft Windows Server 2008 R2", ""},
        {6, 2, 2, 0x100, 1, 9, "", ""},
        {5, 3, 2, 0, 1, 0, "", ""},
        {10, 0, 2, 0, 1, 9, "未知操作系統", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        // The two texts are worked out separately. The name depends on platform and architecture
        // and the edition on the suite mask, so either can be empty without the other.
        EXPECT_EQ(CEnvTestingDlg::OsNameOf(c.major, c.minor, c.platform, c.product, c.arch), CString(c.name));
        EXPECT_EQ(CEnvTestingDlg::OsEditionOf(c.major, c.minor, c.suite, c.product), CString(c.edition));
    }
}

TEST(EnvTestRows, MemoryNoteBySystem) {
    sorvik::res::InstallResourceLoaders();
    // Only names with Vista or 7 get the second note. XP, Linux and an empty name share the first.
    // The edition or blank after the name makes no difference.
    struct Case {
        const char* os;
        UINT note;
    } const cases[] = {{"Microsoft Windows XP Professional", 47839},
                       {"Microsoft Windows Vista Home", 47840},
                       {"Microsoft Windows 7 ", 47840},
                       {"Linux 6.8.0 x86_64", 47839},
                       {"", 47839}};
    for (const Case& c : cases) EXPECT_EQ(CEnvTestingDlg::MemoryNoteFor(c.os), c.note) << c.os;
}

// The message-server rows: "name[address:port]" of the manager's first three
// channels in its order; fewer leave the last rows empty, more are cut.
TEST(EnvTestRows, AtMostThreeMessageServers) {
    CMsgConnection a, b, c, d;
    a.m_strKey = "MSG1", a.m_strAddress = "10.0.0.1", a.m_nPort = 7001;
    b.m_strKey = "MSG2", b.m_strAddress = "10.0.0.2", b.m_nPort = 7002;
    c.m_strKey = "MSG3", c.m_strAddress = "msg3.example", c.m_nPort = 80;
    d.m_strKey = "MSG4", d.m_strAddress = "10.0.0.4", d.m_nPort = 7004;
    // The list holds pointers to the connections above. A null entry is passed over and uses up no
    // row, so the one behind it moves to the first place.
    struct Case {
        std::vector<const CMsgConnection*> list;
        std::vector<std::string> rows;
    } const cases[] = {
        {{}, {"", "", ""}},
        {{&a, &b}, {"MSG1[10.0.0.1:7001]", "MSG2[10.0.0.2:7002]", ""}},
        {{&a, &b, &c, &d}, {"MSG1[10.0.0.1:7001]", "MSG2[10.0.0.2:7002]", "MSG3[msg3.example:80]"}},
        {{nullptr, &d}, {"MSG4[10.0.0.4:7004]", "", ""}},
    };
    // There are always three texts, however many connections are given, so the report's rows keep
    // their positions.
    for (const Case& k : cases) {
        std::vector<std::string> rows;
        for (const CString& t : CEnvTestingDlg::MessageServerTexts(k.list)) rows.emplace_back(t.GetString());
        EXPECT_EQ(rows, k.rows) << k.list.size();
    }
}

// The probes the report does not show: the vendor text is the processor's
// own (the system's "vendor_id" where it lists one), the clock estimate is
// a frequency once the processor has a time-stamp counter, and the processor
// type is the system information's.
TEST(EnvTestRows, TheUnshownProbesReadTheProcessor) {
    // Stays empty where the system has no such file or lists no vendor; the comparison below is
    // then left out.
    std::string listed;
    std::ifstream info("/proc/cpuinfo");
    // Stops at the first vendor line that has a text. Further processors would only repeat it.
    for (std::string line; listed.empty() && std::getline(info, line);) {
        if (line.rfind("vendor_id", 0) != 0) continue;
        // Takes what follows the colon. The blank after it is trimmed off before the comparison.
        CString v(line.substr(line.find(':') + 1).c_str());
        v.Trim();
        listed = v.GetString();
    }
    const CString vendor = CEnvTestingDlg::GetCpuVendor();
    if (!listed.empty()) EXPECT_EQ(std::string(vendor.GetString()), listed);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_FALSE(vendor.IsEmpty());
    // The processor gives its vendor as 12 characters, so a longer text would hold something that
    // does not belong to it.
    EXPECT_LE(vendor.GetLength(), 12);
    // The clock is an estimate that changes from run to run and between machines, so it is only
    // checked to be above zero.
    EXPECT_GT(CEnvTestingDlg::GetCpuClockMHz(), 0u);
#else
    // On other processors there is no clock estimate and the result is zero.
    EXPECT_EQ(CEnvTestingDlg::GetCpuClockMHz(), 0u);
#endif
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    EXPECT_EQ(CEnvTestingDlg::GetProcessorType(), system.dwProcessorType);
    // Equality alone would also hold if both sides were zero, so a real value is asked for as
    // well.
    EXPECT_NE(CEnvTestingDlg::GetProcessorType(), 0u);
}

} // namespace
} // namespace frametest
