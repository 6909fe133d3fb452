// The user pane (mode 13) on a page view: its page window, navigation to the
// settings' address (again on every showing and after the settings sheet),
// the page's kept parameters, the messages it answers, the print scale, the
// settings sheet's address page, and its picture with a page.
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "httpd/http_server.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/modes/userpanemodedata.h"
#include "panes/user/userhtmlsink.h"
#include "panes/user/userhtmlsinkex.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/user/userpanesheet.h"
#include "panes/user/userpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "sim/quotemarket.h"
#include "simweb/website.h"
#include "resources/ui.h"
#include "full_interface.h"
#include "keyboard.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "test_home.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

CColorSet* g_scheme = nullptr;

int SchemeOfTestWindows(CWnd*, CColorSet** out)
{
    *out = g_scheme;
    return g_scheme ? 1 : 0;
}

TEST(UserPanePrint, ScaleIsTheLargestWholeFactorThatFits)
{
    const std::tuple<int, int, int, int, int> cases[] = {
        {4800, 6800, 400, 300, 11},   // width the tighter fit: (4800 - 300) / 400
        {4800, 6800, 200, 800, 8},    // height the tighter fit: (6800 - 400) / 800
        {4800, 6800, 6000, 300, 1},   // larger than the paper
        {4800, 6800, 0, 300, 1},
    };
    for (const auto& [horz, vert, w, h, scale] : cases)
        EXPECT_EQ(CUserHtmlSink::PrintScale(horz, vert, w, h), scale) << w << "x" << h;
}

class UserPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(kColorSetResourceId);
        scheme = std::make_unique<CColorSet>();
        scheme->SelectPreset(0);
        g_scheme = scheme.get();
        savedHooks = GetAppWndHooks();
        CAppWndHooks hooks = savedHooks;
        hooks.colorSetOfWindow = &SchemeOfTestWindows;
        SetAppWndHooks(hooks);
        g_pStockMgr = new CStockMgr;
        server.SetFallback([](const sim::HttpRequest& req) {
            if (req.path == "/lists.html")
                return sim::HttpResponse::Text(200,
                                               "<html><body><script>var changes = 0;"
                                               "function OnUserListChange() { changes++; }</script></body></html>",
                                               "text/html; charset=utf-8");
            if (req.path != "/user.html")
                return sim::HttpResponse::Text(404, "not here");
            return sim::HttpResponse::Text(
                200,
                "<html><body style='margin:8px;background:#101820;color:#e0e0e0;font-size:15px'>"
                "<h3 style='color:#ffd700'>權證搜尋</h3><table border=1 cellspacing=0 cellpadding=3>"
                "<tr><th>代碼</th><th>名稱</th><th>成交</th><th>漲跌</th></tr>"
                "<tr><td>03001P</td><td>瑞澄凱基58售01</td><td style='color:#ff4040'>1.25</td>"
                "<td style='color:#ff4040'>+0.05</td></tr>"
                "<tr><td>03002C</td><td>宏毅元大57購02</td><td style='color:#00c000'>0.87</td>"
                "<td style='color:#00c000'>-0.03</td></tr></table></body></html>",
                "text/html; charset=utf-8");
        });
        ASSERT_TRUE(server.Start());
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 360)));
        host->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        win32ui::SetDialogResponder(nullptr);
        if (host && ::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
        win32ui::PumpPendingMessages();
        doc.reset();
        server.Stop();
        delete g_pStockMgr;
        g_pStockMgr = nullptr;
        SetAppWndHooks(savedHooks);
        g_scheme = nullptr;
    }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }

    // A page of one area whose pane shows the user pane on `data`.
    // With `beside`, a second user pane on that record fills the right half
    // and the first pane the left half.
    CUserPaneWnd* Open(CUserPaneModeData* data, const char* content = "", CUserPaneModeData* beside = nullptr)
    {
        CPageLayout layout;
        layout.SetSize(1000, 1000);
        layout.SetPaneCount(beside ? 2 : 1);
        layout.SetPaneRect(0, CRect(1, 1, beside ? 499 : 999, 999));
        if (beside)
            layout.SetPaneRect(1, CRect(501, 1, 999, 999));
        auto* page = new CPageRecord;
        page->InitFromLayout(layout);
        page->SetName("user");
        page->SetContent(content);
        CPaneRecord* record = page->GetActivePaneRecord(0);
        record->SetModeNo(13);
        record->AddModeData(data, 13);
        if (beside) {
            CPaneRecord* second = page->GetActivePaneRecord(1);
            second->SetModeNo(13);
            second->AddModeData(beside, 13);
        }
        CPageSetRecord set;
        set.AddPage(-1, page);
        set.m_nActive = 0;
        doc = std::make_unique<CqvDoc>();
        doc->m_bAutoDelete = FALSE;
        EXPECT_TRUE(doc->ReplaceWithPageSet(set));
        CCreateContext ctx;
        ctx.m_pCurrentDoc = doc.get();
        view = new CqvView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 320), host,
                                 AFX_IDW_PANE_FIRST, &ctx));
        view->OnInitialUpdate();
        win32ui::PumpPendingMessages();
        auto* pages = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
        CPaneFrame* frame = pages ? pages->GetFrame(0) : nullptr;
        return frame ? dynamic_cast<CUserPaneWnd*>(frame->GetPaneWnd(0)) : nullptr;
    }
    static void SavePicture(CWnd* wnd)
    {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        // the page as the browser shows it inside the pane
        auto* pane = dynamic_cast<CUserPaneWnd*>(wnd);
        CQVHtmlCtrl* ctrl = pane && pane->GetSink() ? pane->GetSink()->GetHtmlCtrl() : nullptr;
        ASSERT_TRUE(ctrl);
        EXPECT_TRUE(ctrl->SaveViewToImage((std::string(dir) + "/user-pane.png").c_str()));
    }
    static bool WaitFor(CUserPaneWnd* pane, const std::string& part)
    {
        CQVHtmlCtrl* ctrl = pane->GetSink() ? pane->GetSink()->GetHtmlCtrl() : nullptr;
        if (!ctrl)
            return false;
        win32ui::PumpMessagesUntil(
            [&] { return ctrl->IsDocumentComplete() && ctrl->GetLocationURL().Find(part.c_str()) >= 0; }, 15000);
        return ctrl->GetLocationURL().Find(part.c_str()) >= 0;
    }

    sorvik::test::TempHome home;
    std::unique_ptr<CColorSet> scheme;
    CAppWndHooks savedHooks;
    CFrameWnd* host = nullptr;
    CqvView* view = nullptr;
    std::unique_ptr<CqvDoc> doc;
    sim::HttpServer server;
};

// The page window fills the pane and shows the settings' address; the page's
// kept parameter lives in the settings; the list message is answered 0.
TEST_F(UserPane, PageWindowNavigatesAndKeepsTheWarrantParameter)
{
    auto* data = new CUserPaneModeData;
    data->SetLinkAddr(Url("/user.html").c_str());
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    data = pane->GetUserModeData();   // the document holds a copy of the page
    ASSERT_TRUE(data);
    CUserHtmlSink* sink = pane->GetSink();
    ASSERT_TRUE(sink && sink->GetSafeHwnd());
    EXPECT_EQ(sink->GetDlgCtrlID(), static_cast<int>(CUserHtmlSink::kControlId));
    CRect client, inner;
    pane->GetClientRect(&client);
    sink->GetClientRect(&inner);
    EXPECT_EQ(inner.Size(), client.Size());
    EXPECT_TRUE(WaitFor(pane, "/user.html"));
    win32ui::PumpMessagesUntil([] { return false; }, 300);   // the page painted
    SavePicture(pane);

    CString page = "WarrantSearchHK", value = "x", none, out = "kept";
    sink->SetParamsFromPage(page, value, none);
    EXPECT_EQ(std::string(data->GetFilterParam()), "x");
    sink->GetParamsForPage(page, none, none, out);
    EXPECT_EQ(std::string(out), "x");
    // an empty value keeps the stored one, and a new page window of the same
    // pane fetches it
    CString empty;
    sink->SetParamsFromPage(page, empty, none);
    EXPECT_EQ(std::string(data->GetFilterParam()), "x");
    {
        CUserHtmlSink second;
        ASSERT_TRUE(second.Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), pane, CUserHtmlSink::kControlId + 1));
        CString fetched = "kept";
        second.GetParamsForPage(page, none, none, fetched);
        EXPECT_EQ(std::string(fetched), "x");
        second.DestroyWindow();
    }
    CString other = "Other";
    out = "kept";
    sink->GetParamsForPage(other, none, none, out);
    EXPECT_EQ(std::string(out), "kept");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, 0, 0), 0);
    EXPECT_EQ(pane->SendMessage(CUserPaneWnd::kMsgListsChanged, 7, 9), 0);

    CMenu holder;
    CMenu* menu = pane->BuildContextMenu(holder);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetMenuItemID(0), 6115u);
}

// The page record's Content picks the page window once, at creation: the
// warrant page's window (flagged for Hong Kong) or the plain one.
TEST_F(UserPane, ContentPicksThePageWindow)
{
    struct Case { const char* content; int kind; };   // -1: the plain window
    for (const Case c : {Case{"Warrant_HK", 1}, Case{"Warrant", 0}, Case{"News", -1}}) {
        SCOPED_TRACE(c.content);
        auto* data = new CUserPaneModeData;
        CUserPaneWnd* pane = Open(data, c.content);
        ASSERT_TRUE(pane && pane->GetSink());
        auto* warrant = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
        EXPECT_EQ(warrant ? warrant->GetKind() : -1, c.kind);
        view->DestroyWindow();
        view = nullptr;
        win32ui::PumpPendingMessages();
    }
}

// A change of the user's lists reaches the page as its script event,
// whatever the message carries.
TEST_F(UserPane, ListChangeFiresThePagesEvent)
{
    auto* data = new CUserPaneModeData;
    data->SetLinkAddr(Url("/lists.html").c_str());
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane && pane->GetSink());
    ASSERT_TRUE(WaitFor(pane, "/lists.html"));
    CQVHtmlCtrl* ctrl = pane->GetSink()->GetHtmlCtrl();
    EXPECT_EQ(pane->SendMessage(CUserPaneWnd::kMsgListsChanged, 0, 0), 0);
    EXPECT_EQ(pane->SendMessage(CUserPaneWnd::kMsgListsChanged, 3, 12345), 0);
    CString changes;
    ASSERT_TRUE(ctrl->ExecScript("String(changes)", &changes));
    EXPECT_EQ(std::string(changes), "2");
}

// The sheet: an address stored as typed, the scroll box stored at once; OK
// navigates again even without a change.
TEST_F(UserPane, SettingsSheetStoresTheAddressAsTyped)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    data = pane->GetUserModeData();
    ASSERT_TRUE(data);
    int runs = 0;
    const std::string typed = "  " + Url("/user.html") + " ";
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CUserPaneModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        ++runs;
        CUserPaneLinkPage& page = sheet->GetLinkPage();
        ASSERT_TRUE(page.IsInitialized());
        CString shown;
        page.GetAddressEdit().GetWindowText(shown);
        EXPECT_EQ(std::string(shown), "about:blank");
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/user-sheet.png").c_str());
        }
        page.GetAddressEdit().SetWindowText(typed.c_str());
        page.CheckDlgButton(1198, BST_UNCHECKED);
        page.OnShowScroll();
        EXPECT_EQ(sheet->GetRecord().GetShowScroll(), 0);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(std::string(data->GetLinkAddr()), typed);
    EXPECT_EQ(data->GetShowScroll(), 0);
    // A cancelled sheet changes nothing.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CUserPaneModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        sheet->GetLinkPage().GetAddressEdit().SetWindowText("about:blank");
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(std::string(data->GetLinkAddr()), typed);
}

// OK after toggling only the scroll-bar box gives the page window the new
// setting and the pane's whole client area; OK with the box as it was leaves
// the page window where it is. An emptied address is stored empty.
TEST_F(UserPane, ScrollBoxChangeRefitsThePageWindow)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    data = pane->GetUserModeData();
    ASSERT_TRUE(data && pane->GetSink());
    CRect client;
    pane->GetClientRect(&client);
    ASSERT_GT(client.Width(), 20);
    struct Case {
        bool toggle;
        const char* address;
        int scroll;
        bool refit;
    };
    for (const Case& c : {Case{true, nullptr, 0, true}, Case{false, nullptr, 0, false}, Case{false, "", 0, false},
                          Case{true, nullptr, 1, true}}) {
        pane->GetSink()->MoveWindow(0, 0, 10, 10, TRUE);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CUserPaneModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            CUserPaneLinkPage& page = sheet->GetLinkPage();
            if (c.address)
                page.GetAddressEdit().SetWindowText(c.address);
            if (c.toggle)
                win32ui::ClickDlgItem(page.m_hWnd, 1198);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(data->GetShowScroll(), c.scroll);
        if (c.address)
            EXPECT_EQ(std::string(data->GetLinkAddr()), c.address);
        CRect sink;
        pane->GetSink()->GetWindowRect(&sink);
        if (c.refit)
            EXPECT_EQ(sink.Size(), client.Size());
        else
            EXPECT_EQ(sink.Size(), CSize(10, 10));
    }
}

// Restore default from the button on the tab strip: the stored default
// address and scroll setting come back on the page, and OK gives them to the
// pane.
TEST_F(UserPane, RestoreDefaultButtonBringsBackTheStoredAddress)
{
    sorvik::test::FullInterface ui;
    ASSERT_TRUE(ui.ok());
    ASSERT_TRUE(GetQvcPathMgr().Init());
    auto* defaults = dynamic_cast<CUserPaneModeData*>(GetDefaultPaneRecord()->GetModeData(13));
    ASSERT_NE(defaults, nullptr);
    CUserPaneModeData kept;
    kept.Assign(*defaults);
    defaults->SetLinkAddr("about:stored");
    defaults->SetShowScroll(0);
    auto* data = new CUserPaneModeData;
    data->SetLinkAddr("about:own");
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    data = pane->GetUserModeData();
    qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    int runs = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CUserPaneModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        ++runs;
        ASSERT_TRUE(::GetDlgItem(ev.hDlg, CModePropertySheet::kCmdRestoreDefault));
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/user-sheet-buttons.png").c_str());
        }
        CUserPaneLinkPage& page = sheet->GetLinkPage();
        page.GetAddressEdit().SetWindowText("about:typed");
        win32ui::ClickDlgItem(ev.hDlg, CModePropertySheet::kCmdRestoreDefault);
        CString shown;
        page.GetAddressEdit().GetWindowText(shown);
        EXPECT_EQ(std::string(shown), "about:stored");
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(std::string(data->GetLinkAddr()), "about:own");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(std::string(data->GetLinkAddr()), "about:stored");
    EXPECT_EQ(data->GetShowScroll(), 0);
    defaults->Assign(kept);
}

// Save as default: the stored default takes the address and is written to
// the defaults file even when it was never initialised.
TEST_F(UserPane, SaveAsDefaultWritesTheAddress)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    auto* defaults = dynamic_cast<CUserPaneModeData*>(GetDefaultPaneRecord()->GetModeData(13));
    ASSERT_NE(defaults, nullptr);
    CUserPaneModeData kept;
    kept.Assign(*defaults);
    const int keptInit = defaults->IsInit();
    defaults->SetInit(0);
    qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    CUserPaneModeSheet sheet(nullptr);
    sheet.GetRecord().SetLinkAddr("about:saved");
    EXPECT_TRUE(sheet.OnSaveAsDefault());
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(std::string(defaults->GetLinkAddr()), "about:saved");
    EXPECT_EQ(defaults->IsFontStored(), 1);
    CString xml;
    ASSERT_TRUE(WriteDefaultPaneRecord(xml));
    EXPECT_NE(std::string(xml.GetString()).find("about:saved"), std::string::npos);
    defaults->Assign(kept);
    defaults->SetInit(keptInit);
}

} // namespace

namespace {

// The warrant-search page's parameters, one entry per link.
TEST(WarrantPageParams, StoredAndFetchedPerLink)
{
    struct Step {
        const char* key;
        const char* value;
        const char* stored;
    } steps[] = {
        {"x=1", "p", "x=1?p"},
        {"x=1", "q", "x=1?q"},
        {"y=2", "p", "x=1?q;y=2?p"},
        {"x=1", "r", "x=1?r;y=2?p"},
    };
    CString params;
    for (const Step& s : steps) {
        params = CUserHtmlSinkEx::StoreFilterParam(params, s.key, s.value);
        EXPECT_EQ(std::string(params), s.stored) << s.key << " " << s.value;
        EXPECT_EQ(std::string(CUserHtmlSinkEx::FetchFilterParam(params, s.key)), s.value);
    }
    EXPECT_EQ(std::string(CUserHtmlSinkEx::FetchFilterParam(params, "z=3")), "");
    // Entries of another shape are dropped when the text is written again.
    EXPECT_EQ(std::string(CUserHtmlSinkEx::StoreFilterParam("bad;x=1?a?b;y=2?c", "y=2", "d")), "y=2?d");
}

// The simulated site's warrant pages: every warrant, the puts, the calls.
TEST(WarrantPages, ListTheMarketsWarrantsByKind)
{
    std::vector<simweb::WarrantInfo> warrants(2);
    warrants[0] = {"030001", "台積電購01", "2330", "台積電", true, "660.00", "0.100", 20270520};
    warrants[1] = {"03002P", "台積電售01", "2330", "台積電", false, "540.00", "0.100", 20270520};
    const struct {
        const char* c;
        int status;
        bool call, put;
    } cases[] = {{"19", 200, true, true}, {"20", 200, false, true}, {"21", 200, true, false}, {"22", 404, false, false}};
    for (const auto& c : cases) {
        const sim::HttpResponse r = simweb::WebSite::WarrantPage(c.c, false, warrants);
        EXPECT_EQ(r.status, c.status) << c.c;
        EXPECT_EQ(r.body.find("030001") != std::string::npos, c.call) << c.c;
        EXPECT_EQ(r.body.find("03002P") != std::string::npos, c.put) << c.c;
    }
    const sim::HttpResponse cn = simweb::WebSite::WarrantPage("19", true, warrants);
    EXPECT_NE(cn.body.find("权证搜索"), std::string::npos);
    EXPECT_NE(cn.body.find("SetParamsFromPage(\"WarrantSearch\""), std::string::npos);
}

// A warrant page's web links: the item each entry makes and its address.
TEST_F(UserPane, WarrantPageLinksMakeTheBarsItems)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    EXPECT_EQ(sink->GetKind(), 0);
    // The page record's default links: three pages and the user's lists.
    EXPECT_EQ(sink->GetItemIds(), (std::vector<UINT>{25220, 25224, 25225, 25221}));
    EXPECT_EQ(std::string(sink->GetCurrentLink()), "[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?A=R&C=19");
    EXPECT_EQ(std::string(sink->GetLinkOf(25224)), "[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?A=R&C=21");
    EXPECT_EQ(std::string(sink->GetLinkOf(25221)), "");
    EXPECT_EQ(std::string(sink->GetLinkOf(-1)), "");
    ASSERT_TRUE(sink->GetShortcutBar());
    EXPECT_EQ(sink->GetShortcutBar()->GetItemCount(), 4);
    ASSERT_TRUE(sink->GetShortcutBar()->GetSelectedItem());
    EXPECT_EQ(sink->GetShortcutBar()->GetSelectedItem()->GetID(), 25220u);

    const struct {
        const char* links;
        int active;
        std::vector<UINT> items;
        UINT item;
        const char* address;
        UINT selected;   // 0: none
    } cases[] = {
        {"0_[SORVIK.HTMLSERVER]/a.aspx?x=1,9_list.aspx", 25220, {25220, 25221}, 25220,
         "[SORVIK.HTMLSERVER]/a.aspx?x=1", 25220},
        {"0_[SORVIK.HTMLSERVER]/a.aspx,5_[SORVIK.HTMLSERVER]/b.aspx", 25220, {25220}, 25220,
         "[SORVIK.HTMLSERVER]/b.aspx", 25220},
        {"0_[SORVIK.HTMLSERVER]/a.aspx,bad,,2_[SORVIK.HTMLSERVER]/c.aspx", 25224, {25220, 25225}, 25225,
         "[SORVIK.HTMLSERVER]/c.aspx", 0},
    };
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links);
        settings->SetActiveItem(c.active);
        sink->SetShortcutLinks(c.links);
        EXPECT_EQ(sink->GetItemIds(), c.items);
        EXPECT_EQ(std::string(sink->GetLinkOf(static_cast<int>(c.item))), c.address);
        CXTPShortcutBarItem* selected = sink->GetShortcutBar()->GetSelectedItem();
        EXPECT_EQ(selected ? selected->GetID() : 0u, c.selected);
    }

    // The page's parameters go to the current link's entry.
    settings->SetActiveItem(25220);
    sink->SetShortcutLinks("0_[SORVIK.HTMLSERVER]/w.aspx?A=R&C=19,1_[SORVIK.HTMLSERVER]/w.aspx?A=R&C=21");
    CString page = "WarrantSearch", value = "u:2330,t:C", none, out;
    sink->SetParamsFromPage(page, value, none);
    settings->SetActiveItem(25224);
    value = "u:2317,t:";
    sink->SetParamsFromPage(page, value, none);
    EXPECT_EQ(std::string(settings->GetFilterParam()), "A=R&C=19?u:2330,t:C;A=R&C=21?u:2317,t:");
    sink->GetParamsForPage(page, none, none, out);
    EXPECT_EQ(std::string(out), "u:2317,t:");
    CString hk = "WarrantSearchHK";
    out = "kept";
    sink->GetParamsForPage(hk, none, none, out);
    EXPECT_EQ(std::string(out), "kept");
}

// A click on a link item of the bar keeps it as the chosen item and opens its
// page; a right click only keeps the item under it; the colour change restyles
// the page (its "OnSetCSS") only while the page asked for the scheme's style.
TEST_F(UserPane, WarrantPageBarChoiceOpensItsLinkAndColourChangeRestyles)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    settings->SetActiveItem(CUserHtmlSinkEx::kItemLink0);
    const std::string links = "0_" + Url("/user.html?h=[SORVIK.HTMLSERVER]") + ",1_" +
                              Url("/lists.html?h=[SORVIK.HTMLSERVER]") + ",3_MyLists";
    sink->SetShortcutLinks(links.c_str());
    CXTPShortcutBar* bar = sink->GetShortcutBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(sink->GetItemIds(), (std::vector<UINT>{25220, 25224, 25221}));
    pane->Navigate();
    ASSERT_TRUE(WaitFor(pane, "/user.html"));

    auto centre = [&](UINT id) {
        CXTPShortcutBarItem* item = bar->FindItem(id);
        return item ? item->GetItemRect().CenterPoint() : CPoint(-1, -1);
    };
    const CPoint second = centre(25224);
    ASSERT_TRUE(bar->HitTest(second) && bar->HitTest(second)->GetID() == 25224u);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(settings->GetActiveItem(), 25224);
    EXPECT_TRUE(WaitFor(pane, "/lists.html")) << "the chosen link opens";
    EXPECT_EQ(std::string(sink->GetCurrentLink()), Url("/lists.html?h=[SORVIK.HTMLSERVER]"));

    // A right click keeps the item under it and opens nothing.
    const CPoint first = centre(25220);
    bar->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(first.x, first.y));
    EXPECT_EQ(settings->GetActiveItem(), 25220);
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    EXPECT_GE(sink->GetHtmlCtrl()->GetLocationURL().Find("/lists.html"), 0);
    // Other notices of the bar are not answered.
    EXPECT_EQ(sink->SendMessage(XTPWM_SHORTCUTBAR_NOTIFY, XTP_SBN_SELECTION_CHANGING, 0), 0);

    CQVHtmlCtrl* ctrl = sink->GetHtmlCtrl();
    ASSERT_TRUE(ctrl->ExecScript("window.restyled = 0; window.OnSetCSS = function() { restyled++; }; 0"));
    CString count;
    EXPECT_EQ(sink->SendMessage(CHtmlViewWnd::kMsgColors, 0, 0), 0);
    ASSERT_TRUE(ctrl->ExecScript("String(restyled)", &count));
    EXPECT_EQ(std::string(count), "0") << "the page did not ask for the scheme's style";
    CString off = "0", on = "1";
    sink->SetStyleMode(off, on);
    ASSERT_TRUE(sink->IsStyleMode());
    EXPECT_EQ(sink->SendMessage(CHtmlViewWnd::kMsgColors, 0, 0), 0);
    ASSERT_TRUE(ctrl->ExecScript("String(restyled)", &count));
    EXPECT_EQ(std::string(count), "1");
}

// The collapse button folds the page to a strip and opens it again at the
// width it had; its check follows the state.
TEST_F(UserPane, WarrantPageCollapsesAndExpands)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink && sink->GetCollapseButton());
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    CRect before;
    sink->GetClientRect(&before);
    ASSERT_GT(before.Width(), 100);
    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(settings->GetCollapse(), 1);
    EXPECT_EQ(settings->GetPreClient().Width(), before.Width());
    EXPECT_EQ(sink->GetCollapseButton()->GetCheck(), 1);
    EXPECT_FALSE(sink->GetShortcutBar()->IsWindowVisible());
    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(settings->GetCollapse(), 0);
    EXPECT_EQ(sink->GetCollapseButton()->GetCheck(), 0);
    EXPECT_TRUE(sink->GetShortcutBar()->IsWindowVisible());
}

// The collapse button as its user reaches it: a click folds the page and its
// tip then offers to open it again; a second click opens it and the tip
// offers to fold it.
TEST_F(UserPane, WarrantPageCollapseButtonClickAndItsTip)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink && sink->GetCollapseButton() && sink->GetCollapseTip());
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    CQVTwoStateBtn* button = sink->GetCollapseButton();
    const auto tipText = [&] {
        CString text;
        sink->GetCollapseTip()->GetText(text, button, 0);
        return std::string(text);
    };
    EXPECT_EQ(tipText(), std::string(CStrUtil::LoadResourceString(62918)));
    const struct {
        int collapse;
        UINT tip;
    } steps[] = {{1, 62919}, {0, 62918}};
    for (const auto& step : steps) {
        CRect rect;
        button->GetClientRect(&rect);
        ASSERT_TRUE(sorvik::test::ClickAt(button->GetSafeHwnd(), rect.CenterPoint(), false));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(settings->GetCollapse(), step.collapse);
        EXPECT_EQ(button->GetCheck(), step.collapse);
        EXPECT_EQ(tipText(), std::string(CStrUtil::LoadResourceString(step.tip))) << step.collapse;
    }
}

// Beside another pane the collapse moves the border: the page shrinks to its
// strip and comes back at its width; a width kept from a wider layout comes
// back as a third of the layout.
TEST_F(UserPane, WarrantPageCollapseMovesThePanesBorder)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant", new CUserPaneModeData);
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    CPageSplitWnd* split = pane->GetPageView() ? pane->GetPageView()->GetCurrentSplit() : nullptr;
    ASSERT_TRUE(split);
    CRect layout;
    split->GetClientRect(&layout);
    CRect before;
    sink->GetClientRect(&before);
    ASSERT_GT(before.Width(), 100);
    ASSERT_LT(before.Width(), layout.Width() * 3 / 4);

    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    CRect strip;
    sink->GetClientRect(&strip);
    EXPECT_LE(strip.Width(), CUserHtmlSinkEx::kStripWidth + 4) << "collapsed to its strip";
    CRect button;
    sink->GetCollapseButton()->GetWindowRect(&button);
    EXPECT_EQ(button.Height(), 16);
    EXPECT_EQ(button.Width(), strip.Width()) << "the button spans the strip";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        split->UpdateWindow();
        EXPECT_TRUE(win32ui::RenderWindowToPng(split->GetSafeHwnd(), (std::string(dir) + "/warrant-collapsed.png").c_str()));
    }

    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    CRect after;
    sink->GetClientRect(&after);
    EXPECT_NEAR(after.Width(), before.Width(), 4) << "back at its width";

    // Kept from a wider layout: a third of this one.
    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    CRect wide = settings->GetPreClient();
    wide.right = wide.left + layout.Width() + 200;
    settings->SetPreClient(wide);
    sink->SendMessage(WM_COMMAND, CUserHtmlSinkEx::kCollapseId, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(settings->GetPreClient().Width(), layout.Width() / 3);
    sink->GetClientRect(&after);
    EXPECT_NEAR(after.Width(), layout.Width() / 3, 4);
}

// A right click at `at` in the pane's page: how many menus opened, and
// whether the pane's menu (its settings item) was among them; a picture of
// the menu goes to `picture`.
struct PageMenu {
    int shown = 0;
    bool settingsOffered = false;
};
PageMenu RightClickInPage(CQVHtmlCtrl* ctrl, POINT at, const char* picture)
{
    PageMenu menu;
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menu.shown;
        menu.settingsOffered = popup->FindControl(xtpControlError, 6115, FALSE, TRUE) != nullptr;
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            popup->UpdateWindow();
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/" + picture).c_str()));
        }
        return 0;
    });
    EXPECT_TRUE(sorvik::test::ClickAt(ctrl->m_hWnd, at, true));
    win32ui::PumpMessagesUntil([&] { return menu.shown > 0; }, 5000);
    xtpkit::SetPopupBarResponder(nullptr);
    return menu;
}

// A right click in the page opens the pane's menu (its settings item
// first), as a right click anywhere in the pane does.
TEST_F(UserPane, RightClickInThePageOpensThePanesMenu)
{
    auto* data = new CUserPaneModeData;
    data->SetLinkAddr(Url("/user.html").c_str());
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor(pane, "/user.html"));
    CQVHtmlCtrl* ctrl = pane->GetSink()->GetHtmlCtrl();
    ASSERT_TRUE(ctrl);
    const PageMenu menu = RightClickInPage(ctrl, POINT{120, 60}, "user-pane-menu.png");
    EXPECT_EQ(menu.shown, 1);
    EXPECT_TRUE(menu.settingsOffered);
}

// With a Ctrl key held the page keeps its right click: the pane's menu does
// not open; once the key is up it opens again.
TEST_F(UserPane, RightClickWithCtrlHeldIsThePagesOwn)
{
    auto* data = new CUserPaneModeData;
    data->SetLinkAddr(Url("/user.html").c_str());
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(WaitFor(pane, "/user.html"));
    CQVHtmlCtrl* ctrl = pane->GetSink()->GetHtmlCtrl();
    ASSERT_TRUE(ctrl);
    ASSERT_TRUE(win32ui::SimulateKey(pane->m_hWnd, VK_CONTROL, true, MK_CONTROL));
    ASSERT_TRUE(::GetKeyState(VK_CONTROL) & 0x8000);
    EXPECT_EQ(RightClickInPage(ctrl, POINT{120, 60}, "user-pane-ctrl-menu.png").shown, 0);
    win32ui::SimulateKey(pane->m_hWnd, VK_CONTROL, false);
    EXPECT_EQ(RightClickInPage(ctrl, POINT{120, 60}, "user-pane-menu-again.png").shown, 1);
}

// On a warrant page the browser sits inside the shortcut bar: a right click
// in its page opens the pane's menu all the same, once.
TEST_F(UserPane, RightClickInTheWarrantPageOpensThePanesMenu)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    sink->SetShortcutLinks(("0_" + Url("/user.html?h=[SORVIK.HTMLSERVER]")).c_str());
    pane->Navigate();
    ASSERT_TRUE(WaitFor(pane, "/user.html"));
    CQVHtmlCtrl* ctrl = sink->GetHtmlCtrl();
    ASSERT_TRUE(ctrl);
    ASSERT_EQ(ctrl->GetParent(), sink->GetShortcutBar());
    CRect page;
    ctrl->GetClientRect(&page);
    ASSERT_GT(page.Width(), 20);
    ASSERT_GT(page.Height(), 20);
    const PageMenu menu = RightClickInPage(ctrl, page.CenterPoint(), "warrant-page-menu.png");
    EXPECT_EQ(menu.shown, 1);
    EXPECT_TRUE(menu.settingsOffered);
}

// A zero width or height leaves the page's control as it was; a real size
// makes it fill the window.
TEST_F(UserPane, ZeroSizeLeavesTheControlAlone)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane && pane->GetSink());
    CUserHtmlSink* sink = pane->GetSink();
    CQVHtmlCtrl* ctrl = sink->GetHtmlCtrl();
    ASSERT_TRUE(ctrl);
    CRect before;
    ctrl->GetClientRect(&before);
    ASSERT_GT(before.Height(), 0);
    sink->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(before.Width(), 0));
    sink->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, before.Height()));
    CRect after;
    ctrl->GetClientRect(&after);
    EXPECT_EQ(after, before);
    sink->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(150, 90));
    ctrl->GetClientRect(&after);
    EXPECT_EQ(after.Size(), CSize(150, 90));
}

// What the page view of the pane is sent as message 0x602: the list's kind
// and name and the text.
struct SentList {
    int type;
    std::string name;
    std::string text;
};
std::vector<SentList>* g_sentLists = nullptr;
WNDPROC g_pageViewProc = nullptr;
LRESULT CALLBACK RecordPageViewList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == 0x602 && g_sentLists) {
        const auto* list = reinterpret_cast<const CListID*>(wParam);
        g_sentLists->push_back({list ? list->GetType() : -1, list ? list->GetName().GetString() : "?",
                                lParam ? reinterpret_cast<const char*>(lParam) : ""});
        return 0;
    }
    return ::CallWindowProc(g_pageViewProc, hwnd, msg, wParam, lParam);
}

// The page's symbol-list request goes to the pane's page view only for the
// no-conditions text (string 62902), as a nameless list of kind 5 with that
// text; the page's symbols go there with their own text.
TEST_F(UserPane, ThePagesListRequestReachesThePageView)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane && pane->GetSink());
    CPageViewWnd* pageView = pane->GetPageView();
    ASSERT_TRUE(pageView && pageView->GetSafeHwnd());
    std::vector<SentList> sent;
    g_sentLists = &sent;
    g_pageViewProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        pageView->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPageViewList)));
    const CString request = CStrUtil::LoadResourceString(CUserHtmlSink::kStrListRequest);
    ASSERT_FALSE(request.IsEmpty());
    CString asked = request, other = "2330.TW,2317.TW";
    pane->GetSink()->ShowSymbolList(other);
    EXPECT_TRUE(sent.empty()) << "any other text is ignored";
    pane->GetSink()->ShowSymbolList(asked);
    pane->GetSink()->LinkSymbolList("2330.TW,2317.TW");
    ::SetWindowLongPtr(pageView->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageViewProc));
    g_sentLists = nullptr;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 5);
    EXPECT_EQ(sent[0].name, "");
    EXPECT_EQ(sent[0].text, std::string(request));
    EXPECT_EQ(sent[1].type, 5);
    EXPECT_EQ(sent[1].text, "2330.TW,2317.TW");
}

// The view's print path prints the page scaled up by the whole factor that
// fits, centred for print kinds 1 and 2, from the corner for the others.
TEST_F(UserPane, PrintPathScalesAndPlacesThePage)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data);
    ASSERT_TRUE(pane && pane->GetSink());
    CUserHtmlSink* sink = pane->GetSink();
    CRect client;
    sink->GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    CClientDC screen(sink);
    for (const int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        CDC paper;
        ASSERT_TRUE(paper.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 4 * client.Width() + 300, 4 * client.Height() + 400));
        CBitmap* old = paper.SelectObject(&bitmap);
        const int horz = paper.GetDeviceCaps(HORZRES), vert = paper.GetDeviceCaps(VERTRES);
        const int scale = CUserHtmlSink::PrintScale(horz, vert, client.Width(), client.Height());
        sink->PrintContent(&paper, kind, 0, nullptr);
        EXPECT_EQ(paper.GetMapMode(), MM_ISOTROPIC);
        EXPECT_EQ(paper.GetViewportExt(), CSize(client.Width() * scale, client.Height() * scale));
        const CPoint origin = paper.GetViewportOrg();
        if (kind == 1)
            EXPECT_EQ(origin, CPoint((horz - client.Width() * scale) / 2, 200));
        else
            EXPECT_EQ(origin, CPoint(0, 0));
        paper.SelectObject(old);
    }
}

// The page draws off screen and copies its image onto the target: the title
// strip in the scheme's background, the bar below it.
TEST_F(UserPane, WarrantPageDrawsItsImageOntoATarget)
{
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    CColorSet* colors = GetColorSetOfWnd(sink);
    ASSERT_TRUE(colors);
    CRect client;
    sink->GetClientRect(&client);
    ASSERT_GT(client.Height(), 40);
    CClientDC screen(sink);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = target.SelectObject(&bitmap);
    const COLORREF marker = RGB(1, 2, 3);
    target.FillSolidRect(&client, marker);
    pane->DrawToDC(&target, 1);
    EXPECT_EQ(target.GetPixel(1, 1), colors->GetColor(20)) << "the title strip";
    EXPECT_NE(target.GetPixel(client.Width() / 2, client.Height() - 2), marker) << "the bar is drawn too";
    target.SelectObject(old);
}

// The lists item shows the user's symbol lists, each under the library's
// index; a change of the user's lists (0x46E, kind 3, record kind 4) builds
// the panel again, and a notice that changes nothing is not answered.
TEST_F(UserPane, WarrantPageListsTheUsersListsAndFollowsTheirChanges)
{
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    delete g_pStockMgr;
    auto* mgr = new CStockMgr;
    g_pStockMgr = mgr;
    mgr->SetUserDataFolder(home.str().c_str());
    ASSERT_TRUE(mgr->Init());
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_TRUE(lists);
    ASSERT_TRUE(lists->AddSymbolList("U_T1", 1, "電子股", "2330.TW,2317.TW", 0));
    const int count = lists->GetQVSymbolListCount(1);
    ASSERT_GE(count, 1);

    auto* data = new CUserPaneModeData;
    data->SetActiveItem(CUserHtmlSinkEx::kItemLists);
    CUserPaneWnd* pane = Open(data, "Warrant");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink && sink->GetListPanel());
    auto shownLists = [&] {
        std::vector<std::pair<UINT, std::string>> out;
        CXTPTaskPanelGroup* group = sink->GetListPanel()->FindGroup(1);
        for (int i = 0; group && i < group->GetItemCount(); ++i)
            out.emplace_back(group->GetAt(i)->GetID(), std::string(group->GetAt(i)->GetCaption()));
        return out;
    };
    auto libraryLists = [&] {
        std::vector<std::pair<UINT, std::string>> out;
        for (int i = 0; i < lists->GetQVSymbolListCount(1); ++i) {
            QVSymbolListInfo info{};
            if (lists->GetQVSymbolListInfo(i, &info, 1))
                out.emplace_back(static_cast<UINT>(i), std::string(info.name, strnlen(info.name, sizeof info.name)));
        }
        return out;
    };
    EXPECT_EQ(shownLists(), libraryLists());
    CXTPTaskPanelGroup* group = sink->GetListPanel()->FindGroup(1);
    ASSERT_TRUE(group && group->GetSelectedItem());
    EXPECT_EQ(group->GetSelectedItem()->GetID(), 0u);
    EXPECT_EQ(sink->GetListPanel()->GetFocusedItem(), group->GetSelectedItem()) << "the list sent is the focused one";

    int notice[32] = {4};   // the record's kind field comes first
    EXPECT_EQ(sink->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice)), 0) << "nothing changed";
    ASSERT_TRUE(lists->AddSymbolList("U_T2", 1, "航運股", "2603.TW", 0));
    EXPECT_EQ(sink->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice)), 1);
    EXPECT_EQ(shownLists(), libraryLists());
    EXPECT_EQ(static_cast<int>(shownLists().size()), count + 1);
    notice[0] = 5;
    EXPECT_EQ(sink->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice)), 0) << "another record kind";

    host->DestroyWindow();   // the frame deletes itself
    host = nullptr;
    win32ui::PumpPendingMessages();
    doc.reset();
    delete g_pStockMgr;
    g_pStockMgr = new CStockMgr;
    VDFini();
}

// A Hong Kong warrant page; the page with its bar and the search page shown.
TEST_F(UserPane, HongKongWarrantPageAndItsPicture)
{
    sim::HttpServer web;
    simweb::WebSite site(web);
    site.SetWarrantSource([] {
        std::vector<simweb::WarrantInfo> w(3);
        w[0] = {"030001", "台積電購01", "2330", "台積電", true, "660.00", "0.100", 20270520};
        w[1] = {"03002P", "台積電售01", "2330", "台積電", false, "540.00", "0.100", 20270520};
        w[2] = {"030003", "鴻海購02", "2317", "鴻海", true, "120.00", "0.100", 20270601};
        return w;
    });
    ASSERT_TRUE(web.Start());
    // The site is the program's web server: its pages reach the host.
    const std::vector<std::string> trusted = web::TrustedHosts();
    web::SetTrustedHosts({"127.0.0.1:" + std::to_string(web.Port())});
    // The server's address stands where the program puts its web server's.
    const std::string base = web.BaseUrl() + "/sorvikweb/qvv1.aspx?A=R&C=";
    const std::string links = "0_" + base + "19&h=[SORVIK.HTMLSERVER],1_" + base + "21&h=[SORVIK.HTMLSERVER],3_MyWarrant";
    auto* data = new CUserPaneModeData;
    CUserPaneWnd* pane = Open(data, "Warrant_HK");
    ASSERT_TRUE(pane);
    auto* sink = dynamic_cast<CUserHtmlSinkEx*>(pane->GetSink());
    ASSERT_TRUE(sink);
    sink->SetShortcutLinks(links.c_str());
    pane->Navigate();
    EXPECT_EQ(sink->GetKind(), 1);
    EXPECT_EQ(sink->GetItemIds(), (std::vector<UINT>{25220, 25224, 25221}));
    EXPECT_TRUE(WaitFor(pane, "C=19"));
    win32ui::PumpMessagesUntil([] { return false; }, 400);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(sink->GetSafeHwnd(), (std::string(dir) + "/warrant-page.png").c_str()));
        ASSERT_TRUE(sink->GetHtmlCtrl());
        EXPECT_TRUE(sink->GetHtmlCtrl()->SaveViewToImage((std::string(dir) + "/warrant-search.png").c_str()));
    }
    // The page's selection goes to the pane's settings under the link's key,
    // and the page shows it again when it opens anew.
    CQVHtmlCtrl* ctrl = sink->GetHtmlCtrl();
    CString shown;
    ASSERT_TRUE(ctrl->ExecScript("document.getElementById('u').value='2330'; applySelection();"
                                 "String(Array.prototype.filter.call(document.getElementById('rows').rows,"
                                 "function(r, i) { return i > 0 && r.style.display !== 'none'; }).length)",
                                 &shown))
        << ctrl->GetLastScriptError().GetString();
    EXPECT_EQ(std::string(shown), "2");
    CUserPaneModeData* settings = pane->GetUserModeData();
    ASSERT_TRUE(settings);
    EXPECT_EQ(std::string(settings->GetFilterParam()), "A=R&C=19&h=[SORVIK.HTMLSERVER]?u:2330,t:");
    // The call warrants' link keeps its own (none); the first link's comes back.
    const struct {
        int item;
        const char* page;
        const char* underlying;
    } visits[] = {{25224, "C=21", ""}, {25220, "C=19", "2330"}};
    for (const auto& v : visits) {
        settings->SetActiveItem(v.item);
        pane->Navigate();
        EXPECT_TRUE(WaitFor(pane, v.page));
        ASSERT_TRUE(ctrl->ExecScript("document.getElementById('u').value", &shown));
        EXPECT_EQ(std::string(shown), v.underlying) << v.page;
    }
    // The lists item shows the task panel of the user's lists.
    CXTPShortcutBar* bar = sink->GetShortcutBar();
    bar->SelectItem(bar->FindItem(25221));
    EXPECT_TRUE(sink->GetListPanel()->IsWindowVisible());
    ASSERT_TRUE(sink->GetListPanel()->FindGroup(1));
    EXPECT_EQ(sink->GetListPanel()->FindGroup(1)->GetCaption(), CStrUtil::LoadResourceString(62905));
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        EXPECT_TRUE(win32ui::RenderWindowToPng(sink->GetSafeHwnd(), (std::string(dir) + "/warrant-lists.png").c_str()));
    web::SetTrustedHosts(trusted);
    web.Stop();
}

} // namespace
