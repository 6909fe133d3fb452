// The user pane (mode 13) on a page view: its page window, navigation to the
// settings' address (again on every showing and after the settings sheet),
// the page's kept parameters, the messages it answers, the print scale, the
// settings sheet's address page, and its picture with a page.
#include "app/doc/qvdoc.h"
#include "app/doc/qvview.h"
#include "app/startup/appwnd.h"
#include "common/colorset.h"
#include "common/stockmgr.h"
#include "httpd/http_server.h"
#include "pages/pagelayout.h"
#include "pages/pagerecord.h"
#include "pages/pagesetrecord.h"
#include "pages/pageviewwnd.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pages/userpanemodedata.h"
#include "panes/user/userhtmlsink.h"
#include "panes/user/userpanesheet.h"
#include "panes/user/userpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "test_home.h"
#include "web/qvhtmlctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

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
    CUserPaneWnd* Open(CUserPaneModeData* data, const char* content = "")
    {
        CPageLayout layout;
        layout.SetSize(1000, 1000);
        layout.SetPaneCount(1);
        layout.SetPaneRect(0, CRect(1, 1, 999, 999));
        auto* page = new CPageRecord;
        page->InitFromLayout(layout);
        page->SetName("user");
        page->SetContent(content);
        CPaneRecord* record = page->GetActivePaneRecord(0);
        record->SetModeNo(13);
        record->AddModeData(data, 13);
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

} // namespace
