// Stepping through the K-line pane's watch list on a page of the main frame:
// on a page of its own the new symbol goes to the area's other tabs (a
// multi-sync area) and to the panes of its group, and a list shared in the
// area becomes the pane's watch list; on a symbol page of the
// system store the page view takes the step over and opens the page of the
// next symbol with the pane's list; the page's picture shows the panes.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pane_fixtures.h"
#include "pane_test_env.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the program's frame manager, stock manager and packed page store over a simulated exchange,
// opens pages in a main frame and sends the K-line pane the step command. SetUp brings these up in
// dependency order and TearDown takes them down, windows before the services they use. Each test
// then works through the opened page view: it finds the pane, acts on it, pumps the posted
// messages and reads the result from the pane records, the active document or a bitmap. Pumping
// matters, because a result may arrive by posted message after the call has returned.
class StepApp : public CSorvikApp {
public:
    StepApp() {
        // Sets the registry key first, since MFC's SetRegistryKey also replaces the profile name
        // that the next line sets.
        SetRegistryKey("Velmora\\KChartStepTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// The menu configuration of the program with the typed addresses of the
// symbol pages: a listed stock's first page and its second are the store's
// symbol page.
class TypedServices : public CMenuServices {
public:
    // Stands in for the configuration file: both address types lead to the same store page, with
    // the symbol after the question mark.
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        return doc.LoadString("<Configuration><Urls>"
                              "<Item Type='76' Url='page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?[SORVIK.SYMBOL]'/>"
                              "<Item Type='82' Url='page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?[SORVIK.SYMBOL]'/>"
                              "</Urls></Configuration>");
    }
};

class KChartPageSteps : public ::testing::Test {
    // Declared first, so the session is made before the other members and destroyed after them.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());
        app = std::make_unique<StepApp>();
        // The services must be in place before Load, which gets its XML through them.
        GetMenuConfig()->SetServices(&services);
        GetMenuConfig()->Load();
        g_pFontMgr->Init();
        // Puts the program's clock at the exchange clock's moment; the factor 1000 turns its
        // milliseconds into the finer unit taken here.
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // Kept apart from the object so that TearDown can ask whether the window still exists
        // without going through mgr.
        mgrHwnd = mgr->m_hWnd;
        app->m_pMainWnd = mgr;
        ASSERT_TRUE(sorvik::test::StartSimQuotes(sorvik::test::kSimDate, sorvik::test::kSimDate, &clock,
                                                 &sorvik::test::RelayQuoteToStockMgr, nullptr));
        // A failed ASSERT inside the helper leaves only the helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, mgr, home.str().c_str()));
        // The packed system store of the edition, where the symbol page is.
        ASSERT_TRUE(GetQvcPathMgr().Init());
        // The store's path comes from the path manager, so that one is initialised first and the
        // store is opened last.
        ASSERT_TRUE(qvRCSetPath(std::string(GetQvcPathMgr().GetUserDataDir()).c_str()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
        ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
        main = mgr->GetMainFrame(0);
        ASSERT_TRUE(main);
        win32ui::PumpPendingMessages();
    }

    void TearDown() override {
        if (::IsWindow(mgrHwnd)) {
            mgr->SetClosing(TRUE);
            // The handles are collected before any frame is closed, because closing one can change
            // the manager's list while it is being walked. A frame may also go along with another,
            // hence the IsWindow check before each message.
            std::vector<HWND> frames;
            for (int i = 0; i < mgr->GetMainFrameCount(); ++i) frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        // The stock manager is ended here only while the global still points to this one. The
        // global is cleared before Fini, so code that runs during the shutdown finds no manager
        // rather than a half-closed one.
        if (stocks && g_pStockMgr == stocks) {
            g_pStockMgr = nullptr;
            stocks->Fini();
            delete stocks;
        }
        stocks = nullptr;
        if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        sorvik::test::StopSimQuotes();
        qvRCFileFini();
        win32::Clock::ClearTestTime();
        if (app) app->m_pMainWnd = nullptr;
        // The menu configuration outlives the fixture, but the services are a member of it, so the
        // pointer has to be taken back here.
        GetMenuConfig()->SetServices(nullptr);
        GetMenuConfig()->Clear();
        app.reset();
    }

    CPageViewWnd* Open(const std::string& url) {
        CqvDoc* doc = main->GetPageTemplate()->OpenPage(url.c_str(), 0, 0);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the caller stops on the null.
        EXPECT_TRUE(doc) << qvGetErrText();
        if (!doc) return nullptr;
        win32ui::PumpPendingMessages();
        return dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
    }

    // A page of the user's: area 0 a multi-sync area with a K-line pane
    // (group 0) and a tick pane as its second tab; area 1 a K-line pane of
    // group 0.
    CPageViewWnd* OpenOwnPage() {
        // The tick pane's settings as the store's symbol page has them.
        const std::string kTickMode =
            "<Mode Index=\"1\" Init=\"1\" SymbolID=\"2330.TW\" WatchListID=\"2,TSE\" ShowTitle=\"1\" "
            "ShowGroupInfo=\"0\" LockSymbol=\"0\" Layout=\"4\" Subchart=\"3\" ShowTab=\"1\" TabAlignType=\"2\" "
            "Chart=\"1\" YScale=\"1\" Percent=\"5\" YScaleL=\"0\" YScaleU=\"0\" YLabel=\"1\" LineColor=\"1\" "
            "ShowBenchmark=\"1\" Volume=\"2\" VolumeScale=\"1\" ShowInd=\"0\" Ind=\"0\" PVHFreq=\"1\" CycleTime=\"5\" "
            "LineWidth=\"2\" SymbolCycleTime=\"5\" ShowSymbolID=\"1\" BAVertical=\"0\" BAShow=\"1\" ShowMOPrice=\"0\" "
            "OpenBAMarket=\"2\" StockSimBtnState=\"0\"/>";
        // The tick tab has SyncID -1, so it belongs to no group and can get a new symbol only
        // through its area's MultiSync. The pane of area 1 is in another area and can get it only
        // through group 0. The two checks after a step therefore cover separate routes.
        const std::string body =
            "<Pages Index=\"0\"><Param Size=\"1000,600\" Active=\"0\" PaneNo=\"2\" Zoom=\"0\" Inherit=\"0\"/>"
            "<PageRule/>"
            "<Pane Index=\"0\" ModeNo=\"2\" Active=\"0\" MultiSync=\"1\">"
            "<Modes Index=\"0\"><Param Rect=\"1,1,499,599\" Mode=\"10\" SyncID=\"0\"/>"
            "<Mode Index=\"10\" Init=\"1\" SymbolID=\"2330.TW\" WatchListID=\"2,TSE\" ShowTitle=\"1\" "
            "LockSymbol=\"0\" Freq=\"8\"/></Modes>"
            "<Modes Index=\"1\"><Param Rect=\"1,1,499,599\" Mode=\"1\" SyncID=\"-1\"/>" +
            kTickMode +
            "</Modes></Pane>"
            "<Pane Index=\"1\" ModeNo=\"1\" Active=\"0\">"
            "<Modes Index=\"0\"><Param Rect=\"501,1,999,599\" Mode=\"10\" SyncID=\"0\"/>"
            "<Mode Index=\"10\" Init=\"1\" SymbolID=\"2330.TW\" WatchListID=\"2,TSE\" ShowTitle=\"1\" "
            "LockSymbol=\"0\" Freq=\"8\"/></Modes></Pane>"
            "</Pages></Page>";
        const std::string head = "<Page Version=\"116\" PageNo=\"1\" Active=\"0\"";
        // The sum is taken over the page without its CheckSum attribute, which is put into the
        // head afterwards. The XML declaration and the final newline are not part of it. Since it
        // is computed from the text, the page above can be edited without updating a number.
        const CString sum = ComputePageCheckSum(CString((head + ">" + body).c_str()));
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + " CheckSum=\"" +
                                std::string(sum.GetString()) + "\">" + body + "\n";
        const std::string path = (home.path() / "kchart steps.xml").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Open reads it.
        std::ofstream(path, std::ios::binary) << xml;
        return Open("page://" + path);
    }

    static std::string SymbolOf(CPaneRecord* record) {
        CString symbol;
        // A missing record or missing settings give an empty string, so a comparison fails instead
        // of crashing.
        if (CModeData* data = record ? record->GetCurrentModeData() : nullptr) data->GetSymbol(symbol);
        return symbol.GetString();
    }

    sorvik::test::TempHome home;
    sorvik::test::TestColorScheme scheme;
    // 13:00 exchange time on the simulated day, given as seconds since midnight.
    sim::ManualClock clock{sim::ExchangeMs(sorvik::test::kSimDate, 13 * 3600)};
    std::unique_ptr<StepApp> app;
    TypedServices services;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CStockMgr* stocks = nullptr;
    CMainFrame* main = nullptr;
};

TEST_F(KChartPageSteps, AStepOrANewSymbolGoesToTheAreasOtherTabsAndToTheGroup) {
    CPageViewWnd* view = OpenOwnPage();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetFrameCount(), 2);
    CPaneFrame* area = view->GetFrame(0);
    ASSERT_TRUE(area->IsMultiSync());
    auto* pane = dynamic_cast<CKChartPaneWnd*>(area->GetActivePaneWnd());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->IsReady());
    // The expected symbol is asked for before the step, while the pane still shows 2330.TW. The
    // checks that it is neither empty nor the same symbol keep the later comparisons from passing
    // when nothing moved.
    const CString next = pane->GetNeighbourSymbol("2330.TW", TRUE);
    ASSERT_FALSE(next.IsEmpty());
    ASSERT_NE(next, CString("2330.TW"));
    // This refusal is what keeps the step inside the page; on a symbol page the view would open
    // another page instead.
    EXPECT_FALSE(view->OpenSymbolPage(next, "2,TSE")) << "the user's page is no symbol page";

    // Command 6205 steps to the next symbol of the watch list.
    pane->SendMessage(WM_COMMAND, 6205, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(SymbolOf(area->GetActivePaneRecord()), next.GetString());
    EXPECT_EQ(SymbolOf(area->GetPaneRecordAt(1)), next.GetString()) << "the area's other tab";
    EXPECT_EQ(SymbolOf(view->GetFrame(1)->GetActivePaneRecord()), next.GetString()) << "the pane of the group";
    ASSERT_TRUE(main->GetActiveDoc());
    EXPECT_EQ(main->GetActiveDoc()->GetViewWindow(), view) << "the page stays";

    // A symbol chosen in the settings goes the same ways.
    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetSymbol("2317.TW", TRUE, FALSE);
    // The edited copy is handed over whole; changing the pane's own settings directly would skip
    // the step that passes the symbol on.
    pane->ApplyModeData(&edited);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(SymbolOf(area->GetActivePaneRecord()), "2317.TW");
    EXPECT_EQ(SymbolOf(area->GetPaneRecordAt(1)), "2317.TW") << "the area's other tab";
    EXPECT_EQ(SymbolOf(view->GetFrame(1)->GetActivePaneRecord()), "2317.TW") << "the pane of the group";

    // The tick tab shares its list with the area: the K-line pane takes it
    // (message 0x602) and steps through it.
    area->ActivateTab(1, FALSE);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(area->GetActiveIndex(), 1);
    // Active now means the tick tab, so this is its data and no longer the K-line pane's. The pane
    // pointer from above stays in use for the hidden tab.
    CModeData* tick = area->GetActivePaneRecord()->GetCurrentModeData();
    ASSERT_TRUE(tick && tick->HasListID());
    CListID user(LISTTYPE_ADHOC, "1165.TW,2330.TW");
    tick->SetListID(user);
    // Setting the list on the tick tab's data changes that tab alone; this call offers it to the
    // rest of the area.
    area->ShareActiveList();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID().GetType(), LISTTYPE_ADHOC);
    ASSERT_TRUE(pane->GetWatchList());
    // The list type shows that the settings took the list, the count that the pane also loaded it.
    // The symbols must keep the order they were given in.
    EXPECT_EQ(pane->GetWatchList()->GetCount(), 2);
    std::vector<std::string> items;
    for (const CString& id : pane->GetWatchListSymbols()) items.emplace_back(id.GetString());
    EXPECT_EQ(items, (std::vector<std::string>{"1165.TW", "2330.TW"}));
}

TEST_F(KChartPageSteps, OnASymbolPageTheStepOpensThePageOfTheNextSymbol) {
    CPageViewWnd* view = Open("page://[SORVIK.RCFILE]\\Quote\\Symbol.qvp?2330.TW");
    ASSERT_TRUE(view);
    CKChartPaneWnd* pane = nullptr;
    // The store decides which area holds the K-line pane, so the frames are searched and the first
    // match ends the loop.
    for (int i = 0; i < view->GetFrameCount() && !pane; ++i)
        pane = dynamic_cast<CKChartPaneWnd*>(view->GetFrame(i)->GetActivePaneWnd());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(pane->IsReady());
    CString current;
    pane->GetChartModeData()->GetSymbol(current);
    const CString next = pane->GetNeighbourSymbol(current, TRUE);
    ASSERT_NE(next, current);
    // Makes sure the page under test is the active one, so that the active document read after the
    // step is the step's result.
    CqvDoc* before = main->GetActiveDoc();
    ASSERT_TRUE(before);
    ASSERT_EQ(before->GetViewWindow(), view);

    pane->SendMessage(WM_COMMAND, 6205, 0);
    win32ui::PumpPendingMessages();
    // Fetched again, because the step may replace the page; view and pane are not used from here
    // on.
    CqvDoc* doc = main->GetActiveDoc();
    ASSERT_TRUE(doc);
    const CString url = doc->GetUrlText();
    // The address carries the symbol and the pane's watch list, joined by a bar, so the new page
    // can go on stepping through the same list.
    EXPECT_NE(url.Find(next + "|2,TSE"), -1) << url.GetString();
}


// The page's picture (File > save the page as a picture, and its print)
// shows the K-line panes: the chart's area is the chart window's own
// picture, not the blank background.
TEST_F(KChartPageSteps, ThePagesPictureShowsTheKLinePanes) {
    CPageViewWnd* view = OpenOwnPage();
    ASSERT_TRUE(view);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // White marks what the page does not draw: an area left out would stay white and differ from
    // the chart's own picture.
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    view->PrintContent(&dc, 1, 0, nullptr);
    for (int a = 0; a < view->GetFrameCount(); ++a) {
        auto* pane = dynamic_cast<CKChartPaneWnd*>(view->GetFrame(a)->GetActivePaneWnd());
        ASSERT_TRUE(pane && pane->GetChartWnd()) << a;
        CRect chart;
        pane->GetChartWnd()->GetWindowRect(&chart);
        // Brings the chart's rectangle into the view's coordinates, which are also those of the
        // page bitmap.
        view->ScreenToClient(&chart);
        CDC own;
        ASSERT_TRUE(own.CreateCompatibleDC(nullptr));
        CBitmap ownBitmap;
        ASSERT_TRUE(ownBitmap.CreateBitmap(chart.Width(), chart.Height(), 1, 32, nullptr));
        CBitmap* ownOld = own.SelectObject(&ownBitmap);
        // The reference picture: the same chart drawn alone, with its corner at 0,0.
        pane->GetChartWnd()->PrintToDC(&own, 1);
        // Samples every fourth pixel both ways. A 400 by 300 chart gives 100 * 75 = 7500 samples;
        // all must match, and more than 150 must be other than black, so two equally black
        // pictures do not pass.
        int same = 0, tried = 0, inked = 0;
        for (int y = 0; y < chart.Height(); y += 4)
            for (int x = 0; x < chart.Width(); x += 4) {
                const COLORREF c = dc.GetPixel(chart.left + x, chart.top + y);
                same += c == own.GetPixel(x, y) ? 1 : 0;
                inked += c != RGB(0, 0, 0) ? 1 : 0;
                ++tried;
            }
        // GDI does not delete a bitmap that is still selected, and ownBitmap is destroyed before
        // its DC, so the old one goes back first.
        own.SelectObject(ownOld);
        EXPECT_EQ(same, tried) << "area " << a;
        EXPECT_GT(inked, tried / 50) << "area " << a << " shows a chart";
    }
    dc.SelectObject(old);
    // The picture is written only when the variable names a folder; unset or empty skips it. The
    // bitmap is already out of its DC at this point.
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                             (std::string(dir) + "/kchart-page-picture.png").c_str()));
    }
}

} // namespace
