// The real address of a maker's ".aspx?" page: the query's A=, B= and C=
// values asked of the frame manager's page map, the answer put on the HTML
// server, the group cookie, and the addresses left as they are.
#include "app/framemgr/redirecturlwnd.h"
#include "frame_fixture.h"
#include "httpd/http_server.h"
#include "info/htmlviewwnd.h"
#include "inet/wininet.h"
#include "simweb/website.h"
#include "web/websettings.h"

#include <string>

namespace {

using frametest::FrameTest;

TEST(PageQuery, TheLastPartHoldingAKeyGivesItsValue) {
    const struct Case {
        const char* address;
        int parts;
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"http://h/p.aspx?a=f10&b=2&c=2330.tw", 3, "F10", "2", "2330.TW"},
        {"http://h/p.aspx??A=NEWS", 1, "NEWS", "", ""},
        {"http://h/p.aspx?A=1&&x=0&A=2", 3, "2", "", ""},
        // "CA=1" holds "A=": the key goes ("C1"), and the changed part no longer holds "C=".
        {"http://h/p.aspx?ca=1", 1, "C1", "", ""},
        {"http://h/p.htm", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        CString values[3];
        EXPECT_EQ(CHtmlViewWnd::SplitPageQuery(c.address, values), c.parts) << c.address;
        EXPECT_STREQ(values[0], c.a) << c.address;
        EXPECT_STREQ(values[1], c.b) << c.address;
        EXPECT_STREQ(values[2], c.c) << c.address;
    }
}

class PageResolve : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        server = std::make_unique<sim::HttpServer>();
        site = std::make_unique<simweb::WebSite>(*server);
        ASSERT_TRUE(server->Start());
        web::SetTrustedHosts({"127.0.0.1:" + std::to_string(server->Port())});
        ASSERT_TRUE(mgr->CreateRedirectWnd());
        const std::string map = "http://127.0.0.1:" + std::to_string(server->Port()) + simweb::WebSite::kPageMapPath +
                                "?App=TEST&sFilter=&sFeatures=@A@";
        ASSERT_TRUE(mgr->GetRedirectWnd()->LoadPageMap(map.c_str()));
    }
    void TearDown() override {
        if (mgr) mgr->DestroyRedirectWnd();
        FrameTest::TearDown();
        server->Stop();
    }
    CHtmlViewWnd view;   // no window: the resolving asks only the frame manager
    std::unique_ptr<sim::HttpServer> server;
    std::unique_ptr<simweb::WebSite> site;
};

TEST_F(PageResolve, MakersPagesGoToTheAddressThePageMapAnswers) {
    const struct Case {
        const char* address;
        BOOL json;
        std::string resolved;   // empty: unchanged
    } cases[] = {
        {"http://127.0.0.1:9/w/page.aspx?A=F10&C=2330.TW", TRUE,
         "/SORVIKWeb/f10/profile.htm?symbol=2330.TW"},
        {"http://127.0.0.1:9/w/page.aspx?A=F10&C=2330.TW", FALSE,
         "/SORVIKWeb/f10/profile.htm?symbol=2330.TW"},
        {"http://127.0.0.1:9/w/page.aspx?A=NEWS&B=2", TRUE, "/SORVIKWeb/news/detail.htm?id=2"},
        {"http://127.0.0.1:9/w/page.aspx?A=NOSUCH&B=1", TRUE, ""},
        {"http://127.0.0.1:9/QuentaWeb/page.aspx?A=F10", TRUE, ""},
        {"http://127.0.0.1:9/w/page.htm?A=F10", TRUE, ""},
    };
    for (const Case& c : cases) {
        const CString out = view.ResolvePageAddress(c.address, c.json);
        if (c.resolved.empty()) {
            EXPECT_STREQ(out, c.address) << c.address;
            continue;
        }
        // The HTML server is put in front (its placeholder stays where no
        // server is known).
        const std::string text(out.GetString());
        EXPECT_EQ(text.substr(text.size() - c.resolved.size()), c.resolved) << c.address;
        EXPECT_EQ(text.rfind("http://", 0), 0u) << c.address;
        EXPECT_EQ(text.find("aspx?"), std::string::npos) << c.address;
    }
}

TEST_F(PageResolve, AQueryOfSeveralPartsSetsTheGroupCookie) {
    auto cookieOf = [](const CString& address) {
        char cookie[256] = {};
        DWORD size = sizeof cookie;
        return InternetGetCookie(address, "SorvikGroup", cookie, &size) ? std::string(cookie) : std::string();
    };
    const CString one = view.ResolvePageAddress("http://127.0.0.1:9/w/one.aspx?A=ONLY", TRUE);
    EXPECT_EQ(cookieOf(one).find("ONLY"), std::string::npos) << "a single query part sets no cookie";
    const CString two = view.ResolvePageAddress("http://127.0.0.1:9/w/page.aspx?A=NOSUCH&B=1", TRUE);
    EXPECT_NE(cookieOf(two).find("NOSUCH"), std::string::npos);
}

// Every login the frame manager hears of loads the user's page map into its
// redirect window (made then); the same address after a later login is not
// navigated again, and a failed login asks for nothing.
class PageMapLogin : public FrameTest {
protected:
    void SendLoginResult(int32_t result) {
        ::SendMessage(mgrHwnd, WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(&result));
        win32ui::PumpPendingMessages();
    }
};

TEST_F(PageMapLogin, EveryLoginLoadsTheUsersPageMap) {
    SendLoginResult(-1);
    EXPECT_EQ(mgr->GetRedirectWnd(), nullptr) << "a failed login";

    SendLoginResult(QVS_RESULT_OK);
    CRedirectUrlWnd* wnd = mgr->GetRedirectWnd();
    ASSERT_NE(wnd, nullptr);
    const CString url = CFrameMgr::BuildPageMapUrl();
    ASSERT_EQ(url.Find("http"), 0) << url.GetString();
    EXPECT_EQ(wnd->GetUrl(), url);

    SendLoginResult(QVS_RESULT_OK);
    EXPECT_EQ(mgr->GetRedirectWnd(), wnd) << "one window for the run";
    EXPECT_FALSE(wnd->SetUrl(url)) << "already the current page";
}

// The page map may ask for the program's version before anyone is logged in.
TEST_F(PageMapLogin, ThePageGetsTheVersionWithNoUserLoggedIn) {
    ASSERT_TRUE(app->ReadVersionInfo(""));
    QVSSetConnState(0);
    QVSSetUserInfo(0, "");
    ASSERT_TRUE(mgr->CreateRedirectWnd());
    CString key = "APPVERSION", parameter, a3, out;
    mgr->GetRedirectWnd()->GetEnvValue(key, parameter, a3, out);
    ASSERT_NE(GetAppServices(), nullptr);
    EXPECT_FALSE(out.IsEmpty());
    EXPECT_EQ(out, GetAppServices()->GetIdentity().strFullVersion);
}

// The window is made by name, as the frame manager's other windows are.
TEST(RedirectUrlWnd, IsMadeByItsClassName) {
    CRuntimeClass* cls = CRuntimeClass::FromName("CRedirectUrlWnd");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<CObject> made(cls->CreateObject());
    auto* wnd = dynamic_cast<CRedirectUrlWnd*>(made.get());
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetHtmlCtrl(), nullptr) << "the page control comes with the window";
    EXPECT_TRUE(wnd->GetUrl().IsEmpty());
}

} // namespace
