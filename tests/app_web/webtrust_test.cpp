// After the default login on the embedded simulated market, the maker's pages
// of its web sites get the page host interface and pages of any other host do
// not; the trusted-host list that the login sets.
#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "app/simmarket/simmarket.h"
#include "app/managers/webtrust.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "test_home.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class WebApp : public CWinApp {
public:
    WebApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\WebTrustTest"); }
};

// A host that records the page information the maker's pages give on load.
class PageHost : public CHtmlExternal {
public:
    int calls = 0;
    CString title;
    void SetPageInfo(CString&, CString& t) override {
        ++calls;
        title = t;
    }
    void SetPageContext(CString&, CString&, CString&) override { ++calls; }
    void OnDocumentComplete(CString&) override {}
    void OnProgress(int, int) override {}
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}
};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST(WebTrust, HostsFromTheHtmlHostAndTheConfiguredPages) {
    sorvik::test::TempHome home;
    // Nothing configured: every page is on the HTML server.
    EXPECT_EQ(WebTrustedHosts("127.0.0.1:8123"), std::vector<std::string>{"127.0.0.1:8123"});
    EXPECT_TRUE(WebTrustedHosts("").empty()) << "no HTML host, no configured page: nobody is trusted";
    // A broker's login site and a notice page of their own are trusted too
    // (the HTML host first, then the pages' hosts in the pages' order).
    std::ofstream(win32::HomeFolder() + "/web.ini")
        << "[WebPages]\nBrokerLogin=https://Web.Broker.example/login.aspx\n"
           "Notice=http://notice.example:8080/n.aspx?id=%s\n";
    EXPECT_EQ(WebTrustedHosts("Maker.example"),
              (std::vector<std::string>{"maker.example", "notice.example:8080", "web.broker.example"}));
    EXPECT_EQ(WebTrustedHosts(""), (std::vector<std::string>{"notice.example:8080", "web.broker.example"}));
}

TEST(WebTrust, DefaultLoginTrustsTheSimulatedSitesOnly) {
    sorvik::test::TempHome home;
    WebApp app;
    win32ui::EnsureTestApplication();
    ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    CSimMarket& market = CSimMarket::Get();
    CString error;
    ASSERT_TRUE(market.Start(&error)) << error.GetString();
    market.PrepareLogin();
    const std::string webHost = market.GetWebAddress().GetString();
    ASSERT_EQ(webHost.rfind("127.0.0.1:", 0), 0u) << webHost;
    EXPECT_STRNE(market.GetWebAddress(), market.GetServerAddress());

    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    MgrQvs* mgr = GetMgrQvs();
    int flag = 0;
    ASSERT_EQ(mgr->InitPre(&flag), 1);
    const std::string address = market.GetServerAddress().GetString();
    QVS_SERVERINFO rec{};
    std::snprintf(rec.Name, sizeof rec.Name, "SimMarket");
    std::snprintf(rec.Host, sizeof rec.Host, "%s", address.c_str());
    std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
    ASSERT_TRUE(QVSAddIP((address + "//qvssvr").c_str(), &rec, "", FALSE));
    ASSERT_EQ(mgr->InitPos(&frame), 1);
    mgr->SetSelectedServer(0);
    web::SetTrustedHosts({});

    // The program's silent login of the default simulated user.
    ASSERT_TRUE(market.StartSilentLogin());
    win32ui::PumpMessagesUntil([&] { return QVSIsLogin() && Contains(web::TrustedHosts(), webHost); }, 20000);
    ASSERT_TRUE(QVSIsLogin());
    char html[260] = {};
    ASSERT_TRUE(QVSGetHtmlHost(html, sizeof html));
    EXPECT_EQ(std::string(html), webHost) << "the session's HTML host names the simulated sites";
    EXPECT_EQ(web::TrustedHosts(), std::vector<std::string>{webHost});

    {
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "web", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                                    nullptr, 0));
        CQVHtmlCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 640, 480), &parent, 9081));
        PageHost host;
        ctrl.SetHtmlExternal(&host);
        parent.ShowWindow(SW_SHOW);

        // A notice of the simulated maker's site calls the host as it loads.
        const std::string notice = web::PageAddress("Notice");
        std::string url = notice;
        url.replace(url.find("[SORVIK.HTMLSERVER]"), 19, webHost);
        char buf[512];
        std::snprintf(buf, sizeof buf, url.c_str(), "1");
        ASSERT_TRUE(ctrl.Navigate(buf));
        ASSERT_EQ(ctrl.WaitForDocComplete(15000), 0);
        win32ui::PumpMessagesUntil([&] { return host.calls > 0; }, 5000);
        EXPECT_GT(host.calls, 0) << buf;
        EXPECT_FALSE(host.title.IsEmpty());

        // The same page by another host name is refused the interface.
        const int before = host.calls;
        std::string other = buf;
        other.replace(other.find("127.0.0.1"), 9, "localhost");
        ASSERT_TRUE(ctrl.Navigate(other.c_str()));
        ASSERT_EQ(ctrl.WaitForDocComplete(15000), 0);
        CString refused;
        ASSERT_TRUE(ctrl.ExecScript("(function(){try{window.external.SetPageInfo('a','b');return 'called';}"
                                    "catch(e){return e.message;}})()",
                                    &refused));
        EXPECT_NE(refused.Find("not available to this page"), -1) << refused.GetString();
        EXPECT_EQ(host.calls, before);
        ctrl.DestroyWindow();
        parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }

    mgr->Connect(0, 1);
    mgr->SetConnState(0);
    mgr->TermPre();
    mgr->TermPos();
    frame.DestroyWindow();
    market.Stop();
    QVLogFini();
}
