// The web pages of the current symbol (commands 7051-7076 and pop-up 7050 of
// the page menu): the items of module group 1104, the address filled with
// the active page's symbol and its area, opened in the program's browser
// window from the simulated web site. Pictures of the pop-up and of a page
// in both editions.
#include "frame_fixture.h"
#include "logged_in_session.h"
#include "../common_grid/quote_market.h"

#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "app/mainframe/shellcmd.h"
#include "app/mainframe/menuconfigservices.h"
#include "common/base/qvcpathmgr.h"
#include "httpd/http_server.h"
#include "info/htmlviewwnd.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/navhistory.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "qvrcfile/qvrcfile.h"
#include "simsession/server.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "zirevu/xmldoc.h"

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

namespace frametest {
namespace {

// Logged in on the simulated session server: web pages open only for a
// logged-in user.
long g_loginResult = -1;
LRESULT CALLBACK LoginProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// The program's system XML with group 1104 replaced by `group` (the other
// parts as they are).
class GroupServices : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        if (!CMenuServices::LoadSystemXml(doc)) return FALSE;
        CString xml = doc.GetXml();
        const int start = xml.Find("<Map ID=\"1104\"");
        const int end = start < 0 ? -1 : xml.Find("</Map>", start);
        if (start >= 0 && end >= 0 && replace) xml = xml.Left(start) + group + xml.Mid(end + 6);
        if (const int urlsEnd = xml.Find("</Urls>"); urlsEnd >= 0 && !urls.IsEmpty())
            xml = xml.Left(urlsEnd) + urls + xml.Mid(urlsEnd);
        if (!swapFrom.IsEmpty()) xml.Replace(swapFrom, swapTo);
        return doc.LoadString(xml);
    }
    bool replace = false;
    CString group;
    CString urls;   // typed address items added to the list
    CString swapFrom, swapTo;   // a text of the XML replaced by another
};

// A menu item whose enabled state the frame sets.
struct ItemProbe : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

struct MenuItem {
    int id;
    std::string caption;
    bool enabled;
};

class SymbolWebTest : public FrameTest {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
        site = std::make_unique<simweb::WebSite>(server);
        ASSERT_TRUE(server.Start());
        host = "127.0.0.1:" + std::to_string(server.Port());
        web::SetTrustedHosts({host});
        g_pStockMgr->SetHtmlServer(host.c_str());
        GetMenuConfig()->SetServices(&services);
        ASSERT_TRUE(GetMenuConfig()->Load());
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = LoginProc;
            wc.lpszClassName = "SymbolWebLogin";
            registered = RegisterClass(&wc) != 0;
        }
        notify = CreateWindowEx(0, "SymbolWebLogin", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options o;
        o.dbPath = home->str() + "/session.db";
        o.iterations = 1000;
        sessions = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(sessions->Start(&error)) << error;
        ASSERT_TRUE(sessions->GetStore().AddUser("eve", "Web-pw-5521", "Eve Wu"));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(notify, "eve", "Web-pw-5521", sessions->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        // With exchange rights, as the login service reports them for a trader.
        QVSSetConnState(2);
        QVSSetUserInfo(0, "1");
    }
    void TearDown() override {
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        sessions.reset();
        if (notify) DestroyWindow(notify);
        GetMenuConfig()->SetServices(nullptr);
        if (g_pStockMgr) g_pStockMgr->SetHtmlServer("");
        web::SetTrustedHosts({});
        FrameTest::TearDown();
        server.Stop();
        qvRCFileFini();
        if (market && g_pStockMgr != market->mgr) market->mgr = nullptr;
        market.reset();
        marketHome.reset();
    }
    void SetGroup(const char* xml) {
        services.replace = true;
        services.group = xml;
        ASSERT_TRUE(GetMenuConfig()->Load());
    }
    // A system page of the packed store, at a size a trader uses.
    CPageViewWnd* OpenPage(const char* address) {
        const CString url = app->ExpandUrlMacros(address);
        EXPECT_TRUE(frame->ExecuteUrl(url, 0)) << url.GetString() << (asked.empty() ? "" : asked[0].text);
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, 1280, 760);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
        return view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
    }
    CXTPPopupBar* Popup() {
        CXTPMenuBar* bar = frame->GetCommandBars() ? frame->GetCommandBars()->GetMenuBar() : nullptr;
        CXTPControl* control =
            bar ? bar->GetControls()->FindControl(xtpControlError, CMainFrame::kCmdSymbolWebPopup, FALSE, TRUE) : nullptr;
        auto* popup = dynamic_cast<CXTPControlPopup*>(control);
        return popup ? dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) : nullptr;
    }
    std::vector<MenuItem> OpenPopup() {
        std::vector<MenuItem> out;
        CXTPPopupBar* popup = Popup();
        EXPECT_NE(popup, nullptr);
        if (!popup) return out;
        ::SendMessage(hFrame, WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i) {
            CXTPControl* c = popup->GetControls()->GetAt(i);
            ItemProbe probe;
            probe.m_nID = static_cast<UINT>(c->GetID());
            probe.m_pOther = frame;
            frame->OnCmdMsg(probe.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
            const bool enabled = probe.enabled == 1;
            out.push_back({c->GetID(), c->GetCaption().GetString(), enabled});
        }
        return out;
    }
    std::string ActiveUrl() {
        CqvDoc* doc = frame->GetActiveDoc();
        return doc ? std::string(doc->GetUrlText().GetString()) : std::string();
    }

    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    sim::HttpServer server;
    std::unique_ptr<simweb::WebSite> site;
    std::string host;
    GroupServices services;
    HWND notify = nullptr;
    std::unique_ptr<simsession::Server> sessions;
    sorvik::test::LoggedInSession session;
};

// The symbol menu's company web page (8070): offered for a stock with a
// web-profile code, whose dots become commas in the company page's address;
// a futures contract has none.
TEST_F(SymbolWebTest, TheSymbolMenusCompanyPageTakesTheProfileCodeWithCommas) {
    auto has = [](CMenu& menu, UINT id) {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.GetMenuItemID(i) == id) return true;
        return false;
    };
    std::unique_ptr<CMenu> futures(frame->CreateSymbolMenu(2, 0, "TX00.TF"));
    ASSERT_TRUE(futures);
    EXPECT_FALSE(has(*futures, CMainFrame::kCmdSymbolWebProfile));
    std::unique_ptr<CMenu> stock(frame->CreateSymbolMenu(1, 0, "2330.TW"));
    ASSERT_TRUE(stock);
    ASSERT_TRUE(has(*stock, CMainFrame::kCmdSymbolWebProfile));
    if (const char* dir = std::getenv("SORVIK_FRAME_PICTURES")) {
        const std::string path = std::string(dir) + "/symbolmenu-stock.png";
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            popup->UpdateWindow();
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), path.c_str());
            return 0;
        });
        CXTPCommandBars::TrackPopupMenu(stock.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, frame);
        xtpkit::SetPopupBarResponder(nullptr);
    }
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdSymbolWebProfile, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(asked.empty()) << asked[0].text;
    EXPECT_EQ(ActiveUrl(), "http://" + host + "/SORVIKWeb/f10/profile.aspx?symbol=2330,TW");
    if (const char* dir = std::getenv("SORVIK_FRAME_PICTURES"))
        win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/symbolmenu-companypage.png").c_str());
}

TEST_F(SymbolWebTest, ThePopupListsTheGroupAndAnItemOpensThePageOfTheSymbol) {
    const std::vector<MenuItem> items = OpenPopup();
    ASSERT_EQ(items.size(), 7u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, static_cast<int>(CMainFrame::kCmdSymbolWebFirst + i));
        EXPECT_TRUE(items[i].enabled);
    }
    EXPECT_EQ(items[0].caption, "公司基本資料");
    EXPECT_EQ(OpenPopup().size(), 7u) << "opened again: not twice";

    ASSERT_NE(OpenPage("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW"), nullptr);
    ASSERT_EQ(frame->GetActivePageSymbol(), "2330.TW");
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdSymbolWebFirst + 3, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(asked.empty()) << asked[0].text;
    EXPECT_EQ(ActiveUrl(), "http://" + host + "/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=0&area=A-TW&symbol=2330.TW");
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    EXPECT_NE(view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr, nullptr) << "the program's browser window";
}

// Message 0x5C8 of kind 1 hands an item of the side menu to the active web
// page, which opens it on the HTML server with its substitutions; kind 0
// opens the text as it stands.
TEST_F(SymbolWebTest, ASideMenuItemRunsInTheActiveWebPage) {
    const std::string page = "/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=0&area=A-TW&symbol=";
    ASSERT_TRUE(frame->ExecuteUrl(CString(("http://" + host + page + "2330.TW").c_str()), 0));
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* html = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(html, nullptr);
    CString substitutions = "[ITEMSYMBOL]$2317.TW";
    html->SetMenuSubstitutions(substitutions);
    CString item = (page + "[ITEMSYMBOL]").c_str();
    EXPECT_EQ(::SendMessage(hFrame, 0x5C8, reinterpret_cast<WPARAM>(&item), CMainFrame::kOpenSideMenuItem), 1);
    // (The document keeps the server as its placeholder.)
    const std::string picked = "http://" + host + page + "2317.TW";
    auto expanded = [&] { return std::string(app->ExpandUrlMacros(ActiveUrl().c_str()).GetString()); };
    win32ui::PumpMessagesUntil([&] { return expanded() == picked; }, 5000);
    EXPECT_EQ(expanded(), picked);

    CString help = ("http://" + host + page + "1101.TW").c_str();
    EXPECT_EQ(::SendMessage(hFrame, 0x5C8, reinterpret_cast<WPARAM>(&help), 0), 1);
    win32ui::PumpMessagesUntil([&] { return ActiveUrl() == help.GetString(); }, 5000);
    EXPECT_EQ(ActiveUrl(), std::string(help.GetString()));
}

// What a page asks of its host to open a symbol: its chart letter chooses a
// K-line layout with the third sub chart (action 1), any other letter opens
// the symbol's second page (action 52); mode "1" opens the symbol (action 0),
// another its first page (action 51). The posted commands are taken from the
// queue unrun.
TEST_F(SymbolWebTest, PageSymbolCallsPostTheFramesActions) {
    const std::string page = "/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=0&area=A-TW&symbol=2330.TW";
    ASSERT_TRUE(frame->ExecuteUrl(CString(("http://" + host + page).c_str()), 0));
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* html = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(html, nullptr);
    MSG msg;
    while (::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    const std::string layout = "2330.TW;M_1_1,S0_2001_5_10_20_60,S1_1002_9_3_3,S2_";
    struct Case {
        const char* call;   // "chart", "open" or "default"
        const char* second; // chart letter or mode
        int action;
        std::string text;   // the frame's stored text
    } const cases[] = {
        {"chart", "A", 1, layout + "5"},  {"chart", "B", 1, layout + "6"}, {"chart", "C", 1, layout + "7"},
        {"chart", "D", 1, layout + "12"}, {"chart", "a", 52, "2330.TW"},   {"chart", "", 52, "2330.TW"},
        {"open", "1", 0, "2330.TW"},      {"open", "0", 51, "2330.TW"},    {"default", "", 0, "2330.TW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.second);
        frame->m_pendingSymbol = frame->m_pendingSymbol2 = "before";
        frame->m_pendingAction = -1;
        CString text = "2330.TW", second = c.second;
        if (std::string(c.call) == "chart")
            html->OpenSymbolChart(text, second);
        else if (std::string(c.call) == "open")
            html->OpenSymbol(text, second);
        else
            html->OpenSymbolDefault(text);
        EXPECT_EQ(frame->m_pendingAction, c.action);
        // Actions 0 and 1 keep their text as the second one.
        const CString& stored = c.action <= 1 ? frame->m_pendingSymbol2 : frame->m_pendingSymbol;
        EXPECT_EQ(std::string(stored.GetString()), c.text);
        EXPECT_TRUE(::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    }
}

// A page's typed-address call: typed address 3 with the page's parameter in
// its "%s" opens; nothing opens for an empty parameter.
TEST_F(SymbolWebTest, PageTypedAddressOpensTypedAddressThree) {
    const std::string page = "/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=0&area=A-TW&symbol=";
    services.urls = ("<Item Type=\"3\" Url=\"http://[SORVIK.HTMLSERVER]" + page + "%s\" Desc=\"\"/>").c_str();
    ASSERT_TRUE(GetMenuConfig()->Reload());
    ASSERT_TRUE(frame->ExecuteUrl(CString(("http://" + host + page + "2330.TW").c_str()), 0));
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* html = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(html, nullptr);
    auto expanded = [&] { return std::string(app->ExpandUrlMacros(ActiveUrl().c_str()).GetString()); };
    const std::string before = expanded();
    CString none;
    html->OpenTypedUrl(none);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(expanded(), before);
    CString parameter = "2317.TW";
    html->OpenTypedUrl(parameter);
    const std::string wanted = "http://" + host + page + "2317.TW";
    win32ui::PumpMessagesUntil([&] { return expanded() == wanted; }, 5000);
    EXPECT_EQ(expanded(), wanted);
}

// The state of the active page (its active pane's symbol, then the pane's
// list) goes after ";PG," into page addresses, and into modules 7 and 16.
TEST_F(SymbolWebTest, PageAddressesTakeTheStateOfTheActivePage) {
    CString none("page://x.qvp");
    EXPECT_FALSE(frame->AppendPageState(none)) << "no page yet";
    ASSERT_NE(OpenPage("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW"), nullptr);
    ASSERT_EQ(frame->GetActivePageSymbol(), "2330.TW");
    const struct {
        const char* url;
        bool appended;
        const char* start;
    } cases[] = {
        {"page://x.qvp", true, "page://x.qvp?;PG,2330.TW"},
        {"page://x.qvp?a=1", true, "page://x.qvp?a=1;PG,2330.TW"},
        {"module://7?", true, "module://7?;PG,2330.TW"},
        {"module://8", false, "module://8"},
        {"http://h/p?q=1", false, "http://h/p?q=1"},
        {"no address", false, "no address"},
    };
    for (const auto& c : cases) {
        CString url(c.url);
        EXPECT_EQ(frame->AppendPageState(url), c.appended ? TRUE : FALSE) << c.url;
        EXPECT_EQ(std::string(url.GetString()).rfind(c.start, 0), 0u) << url.GetString();
        if (!c.appended) EXPECT_EQ(url, c.url);
    }
}

TEST_F(SymbolWebTest, WithoutAPageSymbolTheSymbolIsLeftOutAndTheAreaIsTheDefault) {
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdSymbolWebFirst, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ActiveUrl(), "http://" + host + "/SORVIKWeb/tick/tickpage.aspx?kind=3&type=1&sub=0&area=A-CN&symbol=");
}

TEST_F(SymbolWebTest, NothingOpensForAMissingItemOrAnEmptyGroup) {
    ASSERT_NE(OpenPage("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW"), nullptr);
    const std::string page = ActiveUrl();
    struct Case {
        const char* name;
        const char* group;
        UINT id;
    } const cases[] = {
        {"past the last item", nullptr, CMainFrame::kCmdSymbolWebFirst + 7},
        {"last command", nullptr, CMainFrame::kCmdSymbolWebLast},
        {"no group",
         "<Map ID=\"1103\" Name=\"x\" Col=\"1\"><Node Name=\"a\" Url=\"http://h/a?s=[SORVIKSTKPAGE.SYMBOL]\"/></Map>",
         CMainFrame::kCmdSymbolWebFirst},
        {"empty group", "<Map ID=\"1104\" Name=\"x\" Col=\"1\"></Map>", CMainFrame::kCmdSymbolWebFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group) SetGroup(c.group);
        ::SendMessage(hFrame, WM_COMMAND, c.id, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(ActiveUrl(), page);
        EXPECT_TRUE(asked.empty());
    }
    // An empty group leaves one disabled item in the pop-up.
    SetGroup("<Map ID=\"1104\" Name=\"x\" Col=\"1\"></Map>");
    const std::vector<MenuItem> items = OpenPopup();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, static_cast<int>(CMainFrame::kCmdSymbolWebNone));
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[0].caption, CStrUtil::LoadResourceString(47981).GetString());
}

// An item that is not a web address opens as configured, with the state of
// the active page; its marks are not filled.
TEST_F(SymbolWebTest, AnItemOfAnotherKindOpensAsConfigured) {
    ASSERT_NE(OpenPage("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW"), nullptr);
    const std::string before = ActiveUrl();
    SetGroup("<Map ID=\"1104\" Name=\"x\" Col=\"1\"><Node Name=\"a\" "
             "Url=\"page://[SORVIK.RCFILE]\\Quote\\TWStock.qvp\"/></Map>");
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdSymbolWebFirst, 0);
    win32ui::PumpPendingMessages();
    const std::string now = ActiveUrl();
    EXPECT_NE(now, before);
    EXPECT_NE(now.find("TWStock.qvp"), std::string::npos) << now;
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

// The symbol and the area cannot turn the address elsewhere.
TEST(SymbolWebUrl, TheSymbolAndTheAreaArePercentEncoded) {
    struct Case {
        const char* url;
        const char* symbol;
        const char* area;
        const char* filled;
    } const cases[] = {
        {"http://h/p?a=[SORVIKSTKPAGE.AREA]&s=[SORVIKSTKPAGE.SYMBOL]", "2330.TW", "A-TW",
         "http://h/p?a=A-TW&s=2330.TW"},
        {"http://h/p?s=[SORVIKSTKPAGE.SYMBOL]&t=[SORVIKSTKPAGE.SYMBOL]", "2330.TW|1", "A-TW",
         "http://h/p?s=2330.TW%7C1&t=2330.TW%7C1"},
        {"http://h/p?s=[SORVIKSTKPAGE.SYMBOL]", "x&admin=1#frag", "A-TW", "http://h/p?s=x%26admin%3D1%23frag"},
        {"http://[SORVIKSTKPAGE.SYMBOL]/p", "evil.example", "A-TW", ""},   // the host may not come from the symbol
        {"http://h/[SORVIKSTKPAGE.SYMBOL]", "../../x y", "A-TW", "http://h/..%2F..%2Fx%20y"},
        {"http://h/p?s=[SORVIKSTKPAGE.SYMBOL]", "", "A-CN", "http://h/p?s="},
        {"page://x.qvp?[SORVIKSTKPAGE.SYMBOL]", "2330.TW", "A-TW", ""},
        {"ohttp://h/p?s=[SORVIKSTKPAGE.SYMBOL]", "2330.TW", "A-TW", ""},
        {"file://c/p", "2330.TW", "A-TW", ""},
        {"not an address", "2330.TW", "A-TW", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_STREQ(CMainFrame::FillSymbolWebUrl(c.url, c.symbol, c.area).GetString(), c.filled);
    }
}

// Pictures: the pop-up and a page it opens, in both editions.
class SymbolWebPicture : public SymbolWebTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    SymbolWebPicture() { edition = GetParam(); }
};

TEST_P(SymbolWebPicture, PopupAndPage) {
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::filesystem::path folder = wanted ? std::filesystem::path(wanted) : home->path();
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    ASSERT_NE(OpenPage("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW"), nullptr);
    CXTPPopupBar* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Popup(40, 40, nullptr));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(popup->GetControls()->GetCount(), 7);
    const std::string menuPng = (folder / ("popup-symbolweb-" + tag + ".png")).string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), menuPng.c_str())) << menuPng;
    popup->DestroyWindow();
    win32ui::PumpPendingMessages();

    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdSymbolWebFirst + 1, 0);
    win32ui::PumpPendingMessages();
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* html = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(html, nullptr);
    CQVHtmlCtrl* ctrl = html->GetHtmlCtrl();
    ASSERT_NE(ctrl, nullptr);
    win32ui::PumpMessagesUntil([&] { return ctrl->IsDocumentComplete(); }, 30000);
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    const std::string pagePng = (folder / ("symbolweb-page-" + tag + ".png")).string();
    EXPECT_TRUE(ctrl->SaveViewToImage(pagePng.c_str())) << pagePng;
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SymbolWebPicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest

namespace frametest {
namespace {

// Shell commands of another program: the symbol's basic information (11) and
// industry (12) pages of the typed addresses 4 and 10, filled with the
// symbol's area and the symbol; a symbol without an area opens nothing.
TEST_F(SymbolWebTest, ShellCommandsOpenTheBaseInfoAndIndustryPagesOfTheSymbol) {
    struct Case {
        const char* text;
        bool acts;
        const char* path;
    } const cases[] = {
        {"x,baseinfo,2330.TW", true, "/SORVIKWeb/tick/tickpage.aspx?kind=11&area=A-TW&symbol=2330.TW"},
        {"x,industry,2330.TW", true, "/SORVIKWeb/tick/tickpage.aspx?kind=45&symbol=2330.TW"},
        {"x,baseinfo,NOSUCH.TW", false, nullptr},
        {"x,industry,2330.TW&kind=3", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string before = ActiveUrl();
        CShellCmd cmd;
        ASSERT_TRUE(ParseShellCmd(c.text, cmd));
        EXPECT_EQ(CShellActionTable::GetInstance().Dispatch(&cmd, frame), c.acts);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(ActiveUrl(), c.acts ? "http://" + host + c.path : before);
    }
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

std::vector<std::string> g_browserOpened;
void RecordBrowserPage(const CString& url, const CString&, const CString&) { g_browserOpened.push_back(url.GetString()); }

// A typed address that the frame sends to the program's browser window (an
// "ohttp" address) is run all the same, and the command counts as acted.
TEST_F(SymbolWebTest, AShellCommandWhosePageGoesToTheBrowserWindowHasActed) {
    services.swapFrom = "Url=\"http://[SORVIK.HTMLSERVER]/SORVIKWeb/tick/tickpage.aspx?kind=45";
    services.swapTo = "Url=\"ohttp://[SORVIK.HTMLSERVER]/SORVIKWeb/tick/tickpage.aspx?kind=45";
    ASSERT_TRUE(GetMenuConfig()->Load());
    g_browserOpened.clear();
    SetBrowserOpener(&RecordBrowserPage);
    const std::string before = ActiveUrl();
    CShellCmd cmd;
    ASSERT_TRUE(ParseShellCmd("x,industry,2330.TW", cmd));
    const bool acted = CShellActionTable::GetInstance().Dispatch(&cmd, frame);
    SetBrowserOpener(nullptr);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(acted);
    ASSERT_EQ(g_browserOpened.size(), 1u);
    EXPECT_NE(g_browserOpened[0].find("/SORVIKWeb/tick/tickpage.aspx?kind=45&symbol=2330.TW"), std::string::npos)
        << g_browserOpened[0];
    EXPECT_EQ(ActiveUrl(), before) << "no page document of the frame";
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

// The frame's own command 2 opens its text as a page document of the frame.
TEST_F(SymbolWebTest, AFrameShellCommandOpensItsTextAsAPageDocument) {
    const std::string url = "http://" + host + "/SORVIKWeb/tick/tickpage.aspx?kind=45&symbol=2330.TW";
    CShellCmd cmd;
    cmd.m_nAction = SHELLCMD_ACTION_RUN;
    cmd.m_nTarget = SHELLCMD_TARGET_FRAME;
    cmd.m_nCommand = SHELLCMD_OPEN_PAGE;
    cmd.m_symbol = url.c_str();
    EXPECT_TRUE(CShellActionTable::GetInstance().Dispatch(&cmd, frame));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ActiveUrl(), url);
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

// The tick and K-line shell commands open the frame's first and second
// symbol pages, so the user's own first page is taken when one is set.
TEST_F(SymbolWebTest, ShellCommandsOpenTheFramesFirstAndSecondSymbolPages) {
    struct Case {
        const char* text;
        const char* page;
    } const cases[] = {
        {"x,tick,2330.TW", "TWStock.qvp?2330.TW"},
        {"x,k,2330.TW", "Symbol.qvp?2330.TW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CShellCmd cmd;
        ASSERT_TRUE(ParseShellCmd(c.text, cmd));
        EXPECT_TRUE(CShellActionTable::GetInstance().Dispatch(&cmd, frame));
        win32ui::PumpPendingMessages();
        EXPECT_NE(ActiveUrl().find(c.page), std::string::npos) << ActiveUrl();
    }
    CShellCmd empty;
    empty.m_nTarget = SHELLCMD_TARGET_SYMBOL;
    empty.m_nCommand = SHELLCMD_TICK;
    EXPECT_FALSE(CShellActionTable::GetInstance().Dispatch(&empty, frame)) << "no symbol";
    EXPECT_TRUE(asked.empty()) << asked[0].text;
}

// A pane that asks to go to a symbol (Enter or a double click in its symbol
// lists) goes through the frame's go-to-symbol: the page's active pane takes
// the symbol and the page stays (no new address in its history).
TEST_F(SymbolWebTest, APanesGoToSymbolIsTakenByTheActivePage) {
    CPageViewWnd* page = OpenPage("page://[SORVIK.RCFILE]\\Quote\\MultiSymbol.qvp?2330.TW");
    ASSERT_NE(page, nullptr);
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    const std::string url = ActiveUrl();
    std::vector<CNavHistoryItem*> back;
    const int entries = doc->GetHistory().GetBackList(back);
    CPaneWnd* pane = page->GetActivePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->AcceptsSymbol("2317.TW"), nullptr);
    pane->NotifyPageSymbol("2317.TW", TRUE, TRUE, CString(), -1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetActiveDoc(), doc);
    EXPECT_EQ(frame->GetActivePageSymbol(), "2317.TW");
    EXPECT_EQ(ActiveUrl(), url);
    EXPECT_EQ(doc->GetHistory().GetBackList(back), entries);
}

} // namespace
} // namespace frametest
