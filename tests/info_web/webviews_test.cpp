// The web page views in the running terminal: the program starts offscreen on
// the simulated market as sorvikhld does and logs the default user in; then a
// company profile and two web pages open in the main frame the way a menu
// item's address opens them.
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/simmarket/simmarket.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "app/mainframe/timesectionbar.h"
#include "app/mainframe/noticebar.h"
#include "info/f10profileview.h"
#include "info/htmlviewwnd.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "win32/msgbox.h"
#include "win32/process.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Outcome {
    bool done = false;
    bool loggedIn = false;
    std::string profileClass, profileTitle, profileLocation, profileList, profileKey, profileDocUrl;
    std::string webClass, webTitle, newsTitle;
    bool webReused = false;
    int webNavigations = -1;
    bool picture = false;
    bool periodShown = false;
    bool periodDocked = false;
    std::string periodCaption, periodAddress;
    bool noticeShown = false, noticeAgain = true;
    std::string noticeAddress, noticeTitle;
    // A symbol typed into the main frame's symbol entry over a web page.
    bool profileTakes = false, webTakesKnown = false, webTakesUnknown = true;
    std::string profileTypedSymbol;
    // The page's own quote calls on the web page view.
    std::string pageQuotes, pageQuotesExpected, pageTicks;
    bool pageQuotesReleased = false;
    // The holdings call reached the active trading service's login.
    bool holdingsAnswered = false;
    // The page's side menu in the frame's side pane, and a menu item run.
    bool menuShown = false, menuItemRan = false;
} g_outcome;

std::string g_pictureFolder;

CqvView* ActiveView(CMainFrame* frame)
{
    return dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
}

CString ActiveTitle(CMainFrame* frame)
{
    CqvDoc* doc = frame->GetActiveDoc();
    return doc ? doc->GetTitle() : CString();
}

// The broker's notice after the trade login: the notice window shows its
// page; ticked and closed, the same notice does not show again.
void CheckNotice(CMainFrame* frame)
{
    CNoticeBar* notice = frame->GetNoticeWindow();
    if (!notice)
        return;
    win32ui::PumpMessagesUntil([&] { return notice->IsShown(); }, 30000);
    g_outcome.noticeShown = notice->IsShown();
    if (!g_outcome.noticeShown)
        return;
    g_outcome.noticeAddress = notice->GetShownAddress().GetString();
    win32ui::PumpMessagesUntil([&] { return notice->GetHtmlCtrl()->IsDocumentComplete() &&
                                            !notice->GetHtmlCtrl()->GetLocationName().IsEmpty(); }, 30000);
    g_outcome.noticeTitle = notice->GetHtmlCtrl()->GetLocationName().GetString();
    win32ui::PumpMessagesUntil([] { return false; }, 1000);
    win32ui::RenderWindowToPng(notice->GetDockFrame()->m_hWnd,
                               (std::filesystem::path(g_pictureFolder) / "notice.png").string().c_str());
    notice->GetHtmlCtrl()->SaveViewToImage((std::filesystem::path(g_pictureFolder) / "notice-page.png").string().c_str());
    notice->GetCheckBox().SetCheck(BST_CHECKED);
    notice->GetDockFrame()->SendMessage(WM_CLOSE);
    frame->SendMessage(CMainFrame::kMsgStartStep, 0, 0);
    g_outcome.noticeAgain = notice->IsShown();
}

void RunChecks()
{
    CMainFrame* frame = GetFrameMgr()->GetMainFrame(0);
    const std::string host = CSimMarket::Get().GetWebAddress().GetString();
    CheckNotice(frame);
    const CString profileTitle = CStrUtil::LoadResourceString(58401) + "(2330)";

    // The company profile of 2330.TW, with a symbol list in its address.
    frame->ExecuteUrl(
        ("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=2330.TW|AL000134.TW&@funcid=0001").c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == profileTitle; }, 60000);
    CqvView* view = ActiveView(frame);
    auto* profile = view ? dynamic_cast<CF10ProfileView*>(view->GetChildWnd()) : nullptr;
    g_outcome.profileClass = view && view->GetChildWnd() ? view->GetChildWnd()->GetRuntimeClass()->m_lpszClassName : "";
    g_outcome.profileTitle = ActiveTitle(frame).GetString();
    g_outcome.profileList = CF10ProfileView::ProfileListId().GetString();
    if (profile) {
        g_outcome.profileLocation = profile->GetHtmlCtrl()->GetLocationURL().GetString();
        g_outcome.profileKey = profile->GetKey() ? profile->GetKey()->GetID().GetString() : "";
        g_outcome.profileDocUrl = frame->GetActiveDoc()->GetUrlText().GetString();
        win32ui::PumpMessagesUntil([] { return false; }, 1500);   // the page lays itself out
        const std::string png = (std::filesystem::path(g_pictureFolder) / "profileview.png").string();
        g_outcome.picture = win32ui::RenderWindowToPng(frame->m_hWnd, png.c_str());
        // The page itself, as the browser shows it.
        profile->GetHtmlCtrl()->SaveViewToImage(
            (std::filesystem::path(g_pictureFolder) / "profileview-page.png").string().c_str());
        // A symbol typed over the profile shows that symbol's profile.
        g_outcome.profileTakes = view->CanTakeSymbol("2317.TW", 0) != FALSE;
        frame->DispatchSymbolToView("2317.TW", FALSE);
        g_outcome.profileTypedSymbol = profile->GetCurrentSymbol().GetString();
    }

    // A web page of the maker's site takes its title from the page.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::kUserCenterPath).c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "會員中心" || ActiveTitle(frame) == "会员中心"; },
                               60000);
    view = ActiveView(frame);
    auto* web = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    g_outcome.webClass = view && view->GetChildWnd() ? view->GetChildWnd()->GetRuntimeClass()->m_lpszClassName : "";
    g_outcome.webTitle = ActiveTitle(frame).GetString();
    if (web) {
        g_outcome.webTakesKnown = view->CanTakeSymbol("2330.TW", 0) != FALSE;
        g_outcome.webTakesUnknown = view->CanTakeSymbol("NOSUCH.XX", 0) != FALSE;
        const std::string png = (std::filesystem::path(g_pictureFolder) / "htmlview.png").string();
        win32ui::RenderWindowToPng(frame->m_hWnd, png.c_str());
        // The page subscribes quotes and a tick stream and reads them back
        // through its host, as the maker's quote pages do.
        CString answer;
        web->GetHtmlCtrl()->ExecScript(
            "(function(){ var n = window.external.SubscribeQuotes('2330.TW,2317.TW'); var o = {};"
            " window.external.ReadQuoteJSON('{\"ReadQuote\":{\"IDS\":\"2330.TW\",\"Field\":\"F48\"}}', o);"
            " return n + '|' + o.value; })()",
            &answer);
        g_outcome.pageQuotes = answer.GetString();
        CString price;
        CStaticKey::GetFieldString("2330.TW", 48, price);
        g_outcome.pageQuotesExpected = "1|{\"2330.TW\":[\"" + std::string(price.GetString()) + "\"]}";
        web->GetHtmlCtrl()->ExecScript(
            "(function(){ var n = window.external.AddTickJSON('{\"r\":{\"IDS\":\"2330.TW\",\"TID\":1}}');"
            " var o = {}; window.external.ReadTickJSON("
            "'{\"r\":{\"IDS\":\"2330.TW\",\"TID\":1,\"Start\":0,\"Cnt\":1,\"Field\":[48]}}', o);"
            " return n + '|' + o.value; })()",
            &answer);
        g_outcome.pageTicks = answer.GetString();
        web->GetHtmlCtrl()->ExecScript("window.external.ReleaseQuotes(); 1");
        web->GetHtmlCtrl()->ExecScript("(function(){ var o = {value: 'none'}; window.external.GetAccountHoldings('', o); return o.value; })()", &answer);
        g_outcome.holdingsAnswered = answer != "none";
        g_outcome.pageQuotesReleased = !web->HasQuoteList() && web->GetTickSymbolCount() == 1;
    }

    // The next web address of the document re-uses the same browser view.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::NewsDetailPath(1)).c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame).Find("冠霖半導體") >= 0; }, 60000);
    view = ActiveView(frame);
    g_outcome.newsTitle = ActiveTitle(frame).GetString();
    g_outcome.webReused = web && view && view->GetChildWnd() == web;
    if (g_outcome.webReused)
        g_outcome.webNavigations = web->GetNavigationCount();

    // The time-section tool's period of a chart: its page in the floating
    // window, shown once the page names its caption.
    auto* period = dynamic_cast<CTimeSectionBar*>(frame->GetWebBar());
    if (!period)
        return;
    ShowIntervalWebPage(frame->GetWebBar(), "2330.TW", "2026-01-05", "2026-05-29");
    CWnd* floating = period->GetParentFrame();
    g_outcome.periodDocked = dynamic_cast<CQvDockFrame*>(floating) != nullptr;
    win32ui::PumpMessagesUntil([&] { return floating && floating->IsWindowVisible(); }, 60000);
    g_outcome.periodShown = floating && floating->IsWindowVisible();
    if (floating) {
        CString caption;
        floating->GetWindowText(caption);
        g_outcome.periodCaption = caption.GetString();
        win32ui::PumpMessagesUntil([] { return false; }, 1000);
        win32ui::RenderWindowToPng(floating->m_hWnd,
                                   (std::filesystem::path(g_pictureFolder) / "timesection.png").string().c_str());
        period->GetHtmlCtrl()->SaveViewToImage(
            (std::filesystem::path(g_pictureFolder) / "timesection-page.png").string().c_str());
    }
    g_outcome.periodAddress = period->GetLastAddress().GetString();

    // A page gives its side menu: the frame's side pane shows it; an item of
    // the menu (a page path of the HTML server) runs in the page's view.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::kUserCenterPath).c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "會員中心" || ActiveTitle(frame) == "会员中心"; },
                               60000);
    view = ActiveView(frame);
    web = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    if (!web)
        return;
    web->GetHtmlCtrl()->ExecScript(
        "window.external.SetMenuSubstitutions('[NONE]$');"
        " window.external.SetMenuContent('<Menu><PopupMenu Text=\"\u8aaa\u660e\"><MenuItem Text=\"\u8aaa\u660e\""
        " Url=\"/SORVIKWeb/help/index.htm\" Code=\"1\"/></PopupMenu></Menu>'); 1");
    win32ui::PumpMessagesUntil([&] { return frame->IsHelpPaneShown() != FALSE; }, 5000);
    g_outcome.menuShown = frame->IsHelpPaneShown() != FALSE;
    win32ui::PumpMessagesUntil([] { return false; }, 500);
    win32ui::RenderWindowToPng(frame->m_hWnd,
                               (std::filesystem::path(g_pictureFolder) / "htmlview-menu.png").string().c_str());
    const CString item = simweb::WebSite::kHelpPath;
    frame->SendMessage(0x5C8, reinterpret_cast<WPARAM>(&item), 1);
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "使用說明" || ActiveTitle(frame) == "使用说明"; },
                               30000);
    view = ActiveView(frame);
    g_outcome.menuItemRan = (ActiveTitle(frame) == "使用說明" || ActiveTitle(frame) == "使用说明") && view &&
                            view->GetChildWnd() == web;
}

void CALLBACK CheckTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    static DWORD start = ::GetTickCount();
    static DWORD loggedInAt = 0;
    static bool running = false;
    if (running)
        return;
    CFrameMgr* mgr = GetFrameMgr();
    const bool loggedIn = GetPrimaryConnState() == FRAMEMGR_LOGGED_IN && mgr && mgr->GetMainFrame(0);
    const DWORD now = ::GetTickCount();
    if (loggedIn && !loggedInAt)
        loggedInAt = now;
    if (!(loggedInAt && now - loggedInAt >= 3000) && now - start < 90000)
        return;
    running = true;
    ::KillTimer(nullptr, id);
    g_outcome.loggedIn = loggedIn;
    if (loggedIn)
        RunChecks();
    g_outcome.done = true;
    if (GetFrameMgr() && GetFrameMgr()->m_hWnd)
        GetFrameMgr()->PostMessage(WM_CLOSE);
}

class WebViewsApp : public CSorvikApp {
public:
    BOOL InitInstance() override
    {
        const BOOL ok = CSorvikApp::InitInstance();
        if (ok)
            ::SetTimer(nullptr, 0, 250, &CheckTimer);
        return ok;
    }
};
WebViewsApp theApp;

TEST(WebViews, ProfileAndWebPagesInTheMainFrame)
{
    sorvik::test::TempHome home;
    const std::filesystem::path runtime = home.path() / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const char* wanted = std::getenv("SORVIK_WEBVIEW_PICTURES");
    g_pictureFolder = wanted && *wanted ? wanted : home.path().string();

    std::string prog = "sorvikhld", offscreen = "--offscreen";
    char* argv[] = {prog.data(), offscreen.data(), nullptr};
    int argc = CSimMarket::Get().TakeOptions(2, argv, true);
    CSimMarket::Get().SetPicturePath("");
    sorvik::res::InstallResourceLoaders();
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDCANCEL; });
    qvSetMessageResponder([](const QvMessageBox&) { return IDCANCEL; });
    win32::SetCommandLine(argc, argv);
    AfxWinMain(argc, argv);

    ASSERT_TRUE(g_outcome.done);
    ASSERT_TRUE(g_outcome.loggedIn) << "no login within 90 s";
    EXPECT_EQ(g_outcome.profileClass, "CF10ProfileView");
    EXPECT_EQ(g_outcome.profileTitle, std::string(CStrUtil::LoadResourceString(58401)) + "(2330)");
    EXPECT_EQ(g_outcome.profileList, "AL000134.TW") << "the address's list is the profile list";
    EXPECT_EQ(g_outcome.profileKey, "2330.TW");
    EXPECT_NE(g_outcome.profileLocation.find("/SORVIKWeb/f10/profile.aspx?@symbolid=2330.TW&@funcid=0001"),
              std::string::npos)
        << "the browser gets the http form without the list: " << g_outcome.profileLocation;
    EXPECT_EQ(g_outcome.profileDocUrl.rfind("http-F10://", 0), 0u) << g_outcome.profileDocUrl;
    EXPECT_NE(g_outcome.profileDocUrl.find("|AL000134.TW"), std::string::npos) << g_outcome.profileDocUrl;
    EXPECT_TRUE(g_outcome.picture);
    EXPECT_TRUE(g_outcome.profileTakes) << "the profile takes any typed symbol";
    EXPECT_EQ(g_outcome.profileTypedSymbol, "2317.TW");
    EXPECT_TRUE(g_outcome.webTakesKnown);
    EXPECT_FALSE(g_outcome.webTakesUnknown) << "a web page takes only symbols the quote store knows";
    EXPECT_EQ(g_outcome.webClass, "CHtmlViewWnd");
    EXPECT_TRUE(g_outcome.webTitle == "會員中心" || g_outcome.webTitle == "会员中心") << g_outcome.webTitle;
    EXPECT_EQ(g_outcome.newsTitle, "冠霖半導體第三季營收創新高，先進製程需求強勁");   // the simulated 2330
    EXPECT_EQ(g_outcome.pageQuotes, g_outcome.pageQuotesExpected) << "the page's quote read";
    EXPECT_EQ(g_outcome.pageTicks.rfind("1|[{\"0\":[\"", 0), 0u) << g_outcome.pageTicks;
    EXPECT_TRUE(g_outcome.holdingsAnswered) << "the holdings of the logged-in trading account are asked for";
    EXPECT_TRUE(g_outcome.pageQuotesReleased) << "the page releases its quote list and keeps its tick stream";
    EXPECT_TRUE(g_outcome.menuShown) << "the page's side menu shows in the side pane";
    EXPECT_TRUE(g_outcome.menuItemRan) << "the menu's item opens its page in the same view";
    EXPECT_TRUE(g_outcome.webReused);
    EXPECT_EQ(g_outcome.webNavigations, 1);
    EXPECT_TRUE(g_outcome.noticeShown) << "the broker's notice after the trade login";
    EXPECT_NE(g_outcome.noticeAddress.find("http://127.0.0.1:"), std::string::npos) << g_outcome.noticeAddress;
    EXPECT_NE(g_outcome.noticeAddress.find(simweb::WebSite::NoticePath(1)), std::string::npos) << g_outcome.noticeAddress;
    EXPECT_EQ(g_outcome.noticeTitle, "系統維護公告");
    EXPECT_FALSE(g_outcome.noticeAgain) << "ticked and closed, the same notice stays away";
    EXPECT_TRUE(g_outcome.periodShown);
    EXPECT_TRUE(g_outcome.periodDocked) << "the time-section window floats in the program's dock frame";
    EXPECT_EQ(g_outcome.periodCaption, "冠霖半導體(2330) 區間資訊 2026-01-05 ~ 2026-05-29");
    EXPECT_NE(g_outcome.periodAddress.find(simweb::WebSite::PeriodPath("2330.TW", "2026-01-05", "2026-05-29")),
              std::string::npos)
        << g_outcome.periodAddress;
}

TEST(TimeSectionAddress, DatesAndFeatures)
{
    EXPECT_STREQ(CTimeSectionBar::BuildAddress("", "http://h/p?s=1&a=[SORVIK.DATE1]&b=[SORVIK.DATE2]&c=[SORVIK.DATE1]",
                                               "2026-01-05", "2026-05-29"),
                 "http://h/p?s=1&a=2026-01-05&b=2026-05-29&c=2026-01-05");
    EXPECT_STREQ(CTimeSectionBar::BuildAddress("", "http://h/p?a=[SORVIK.DATE1]", "2026-01-05", "2026-05-29"),
                 "http://h/p?a=2026-01-05")
        << "a template without the second date gets only the first";
    EXPECT_STREQ(CTimeSectionBar::WithFeatures("http://h/p?x=1", "A,B"), "http://h/p?x=1&Features=A,B");
}

TEST(TimeSectionAddress, HistoryExemptHost)
{
    struct Case {
        const char* address;
        const char* host;
        DWORD flags;
    } cases[] = {
        {"http://h.example/p?a=1", "", 2},                   // no host set: never a history entry
        {"http://h.example/p?a=1", "  ", 2},
        {"http://h.example/p?a=1", "h.example", 0},          // the exempt host's pages keep their history
        {"HTTP://H.EXAMPLE/p", "h.example", 0},
        {"http://other.example/p?u=h", "h.example", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimeSectionBar::NavigationFlags(c.address, c.host), c.flags) << c.address << " | " << c.host;
}

} // namespace
