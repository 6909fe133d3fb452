// The maker's page map in the frame manager's hidden redirect window: the
// simulated site's page answers the two address questions by group code;
// before a page map is loaded, and for a group it does not know, the text
// comes back unchanged.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/redirecturlwnd.h"
#include "common/base/appservices.h"
#include "web/qvhtmlctrl.h"
#include "httpd/http_server.h"
#include "simweb/website.h"
#include "web/websettings.h"
#include "win32/app.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class PageMap : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        server_ = std::make_unique<sim::HttpServer>();
        site_ = std::make_unique<simweb::WebSite>(*server_);
        ASSERT_TRUE(server_->Start());
        web::SetTrustedHosts({"127.0.0.1:" + std::to_string(server_->Port())});
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    }
    void TearDown() override {
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();   // deletes itself
        server_->Stop();
    }
    static CStringArray Args(const char* a, const char* b, const char* c) {
        CStringArray args;
        args.Add("http://[SORVIK.HTMLSERVER]/z/page.aspx?A=x");
        args.Add(a);
        args.Add(b);
        args.Add(c);
        return args;
    }
    std::unique_ptr<sim::HttpServer> server_;
    std::unique_ptr<simweb::WebSite> site_;
    CFrameMgr* mgr_ = nullptr;
};

TEST_F(PageMap, TheSitesPageMapAnswersByGroup) {
    const CString asked = "http://[SORVIK.HTMLSERVER]/z/page.aspx?A=x";
    EXPECT_EQ(mgr_->GetRedirectWnd(), nullptr) << "made by the first page map request";
    EXPECT_EQ(mgr_->ResolvePageUrl(Args("F10", "", "2330.TW"), asked), asked) << "no redirect window";

    ASSERT_TRUE(mgr_->CreateRedirectWnd());
    CRedirectUrlWnd* wnd = mgr_->GetRedirectWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetDlgCtrlID(), 9470);
    EXPECT_FALSE(wnd->IsWindowVisible());
    EXPECT_EQ(mgr_->ResolvePageJson(Args("F10", "", "2330.TW"), asked), asked) << "no page map loaded";
    EXPECT_FALSE(wnd->LoadPageMap("file:///etc/passwd"));
    EXPECT_FALSE(wnd->LoadPageMap("javascript:alert(1)"));
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->Port());
    ASSERT_TRUE(wnd->LoadPageMap((base + simweb::WebSite::kPageMapPath + "?App=TEST&sFilter=&sFeatures=@A@").c_str()));

    struct Case {
        const char* group;
        const char* item;
        const char* symbol;
        const char* url;    // empty: the text unchanged
        const char* json;
    } cases[] = {
        {"F10", "", "2330.TW", "/SORVIKWeb/f10/profile.htm?symbol=2330.TW",
         R"({"url":"/SORVIKWeb/f10/profile.htm?symbol=2330.TW","hMenu":1})"},
        {"NEWS", "2", "", "/SORVIKWeb/news/detail.htm?id=2", R"({"url":"/SORVIKWeb/news/detail.htm?id=2","hMenu":0})"},
        {"help", "", "", "/SORVIKWeb/help/index.htm", R"({"url":"/SORVIKWeb/help/index.htm","hMenu":0})"},
        {"NOSUCH", "1", "", "", ""},
    };
    for (const Case& c : cases) {
        const CString url = mgr_->ResolvePageUrl(Args(c.group, c.item, c.symbol), asked);
        const CString json = mgr_->ResolvePageJson(Args(c.group, c.item, c.symbol), asked);
        EXPECT_EQ(std::string(url), *c.url ? c.url : std::string(asked)) << c.group;
        EXPECT_EQ(std::string(json), *c.json ? c.json : std::string(asked)) << c.group;
        // The window's own two calls answer alike.
        EXPECT_EQ(wnd->GetPageUrl(asked, Args(c.group, c.item, c.symbol)), url) << c.group;
        EXPECT_EQ(wnd->GetPageJSON(asked, Args(c.group, c.item, c.symbol)), json) << c.group;
    }
    mgr_->DestroyRedirectWnd();
    EXPECT_EQ(mgr_->GetRedirectWnd(), nullptr);
}

// The page control starts on an empty page with the window as its host; one
// address is navigated once, and an empty address keeps the page.
TEST_F(PageMap, OneAddressLoadsOnceAndAnEmptyOneKeepsThePage) {
    ASSERT_TRUE(mgr_->CreateRedirectWnd());
    CRedirectUrlWnd* wnd = mgr_->GetRedirectWnd();
    ASSERT_NE(wnd, nullptr);
    CQVHtmlCtrl* html = wnd->GetHtmlCtrl();
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->GetDlgCtrlID(), 9471);
    EXPECT_EQ(html->GetHtmlExternal(), static_cast<CHtmlExternal*>(wnd));
    EXPECT_TRUE(wnd->GetUrl().IsEmpty());

    const std::string base = "http://127.0.0.1:" + std::to_string(server_->Port());
    const CString url = (base + simweb::WebSite::kPageMapPath + "?App=TEST&sFilter=&sFeatures=@A@").c_str();
    ASSERT_TRUE(wnd->SetUrl(url));
    ASSERT_EQ(html->WaitForDocComplete(10000), 0);
    const std::size_t served = server_->RequestCount();
    EXPECT_FALSE(wnd->SetUrl(url)) << "the same address again";
    EXPECT_TRUE(wnd->LoadPageMap(url)) << "already loaded";
    EXPECT_FALSE(wnd->SetUrl(CString())) << "an empty address";
    win32ui::PumpPendingMessages();
    EXPECT_EQ(server_->RequestCount(), served);
    EXPECT_EQ(wnd->GetUrl(), url);
    mgr_->DestroyRedirectWnd();
}

// The page's environment questions: the version also before any login, the
// user's other values by key; the page's other calls do nothing.
TEST_F(PageMap, ThePageAsksForTheVersionAndTheUsersValues) {
    ASSERT_TRUE(mgr_->CreateRedirectWnd());
    CRedirectUrlWnd* wnd = mgr_->GetRedirectWnd();
    const IAppServices* app = GetAppServices();
    struct Case {
        const char* key;
        CString expected;
    } const cases[] = {
        {"APPVERSION", app ? app->GetIdentity().strFullVersion : CString()},
        {"FEATURES", app ? app->GetUserFeatures(TRUE) : CString()},
        {"UserID", app ? app->GetUserInfoValue("UserID") : CString()},
    };
    for (const Case& c : cases) {
        CString key = c.key, parameter, a3, out = "before";
        wnd->GetEnvValue(key, parameter, a3, out);
        EXPECT_EQ(out, app ? c.expected : CString("before")) << c.key;
    }
    CString text = "kept";
    int active = 7;
    wnd->GetBrowserSize(text);
    wnd->IsActiveView(&active);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(active, 7);
    CString symbols = "2330.TW";
    EXPECT_EQ(wnd->SubscribeQuotes(symbols), 0);
    mgr_->DestroyRedirectWnd();
}

} // namespace
