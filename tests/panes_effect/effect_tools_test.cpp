// The performance pane in a page view of the main frame with the data
// inspector: the chart hands the inspector its last slot with the main
// symbol's return there, and again when the tool changes.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/startup/sorvikapp.h"
#include "chart/datawindowtool.h"
#include "chart/toolmgr.h"
#include "common/menu/menuconfig.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "pane_fixtures.h"
#include "pane_test_env.h"
#include "panes/effect/effectcomparewnd.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class EffectToolApp : public CSorvikApp {
public:
    EffectToolApp()
    {
        SetRegistryKey("Velmora\\EffectToolTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class EffectTools : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override
    {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());
        app = std::make_unique<EffectToolApp>();
        GetMenuConfig()->Load();
        g_pFontMgr->Init();
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        mgrHwnd = mgr->m_hWnd;
        app->m_pMainWnd = mgr;
        ASSERT_TRUE(sorvik::test::StartSimQuotes(sorvik::test::kSimDate, sorvik::test::kSimDate, &clock,
                                                 &sorvik::test::RelayQuoteToStockMgr, nullptr));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, mgr, home.str().c_str()));
        ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
        main = mgr->GetMainFrame(0);
        ASSERT_TRUE(main);
        ASSERT_TRUE(main->GetToolMgr());
        win32ui::PumpPendingMessages();
        ASSERT_NO_FATAL_FAILURE(OpenPage());
    }

    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        frame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
        if (CToolMgr* tools = main ? main->GetToolMgr() : nullptr)
            tools->SetCurrentTool(0);
        if (::IsWindow(mgrHwnd)) {
            mgr->SetClosing(TRUE);
            std::vector<HWND> frames;
            for (int i = 0; i < mgr->GetMainFrameCount(); ++i)
                frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h))
                    ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (stocks && g_pStockMgr == stocks) {
            g_pStockMgr = nullptr;
            stocks->Fini();
            delete stocks;
        }
        stocks = nullptr;
        if (::IsWindow(mgrHwnd))
            ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        sorvik::test::StopSimQuotes();
        win32::Clock::ClearTestTime();
        if (app)
            app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
    }

    // A page of the main frame (a quote list), and in its view a pane frame
    // of the performance pane of 2330.TW against 2317.TW: pages do not offer
    // the performance mode, so its frame is made here as the program's own
    // code makes it.
    void OpenPage()
    {
        const std::string body =
            "<Pages Index=\"0\"><Param Size=\"900,600\" Active=\"0\" PaneNo=\"1\" Zoom=\"0\" Inherit=\"0\"/>"
            "<PageRule/><Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes Index=\"0\"><Param "
            "Rect=\"1,1,899,599\" Mode=\"4\" SyncID=\"-1\"/></Modes></Pane></Pages></Page>";
        const std::string head = "<Page Version=\"116\" PageNo=\"1\" Active=\"0\"";
        const CString sum = ComputePageCheckSum(CString((head + ">" + body).c_str()));
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + " CheckSum=\"" +
                                std::string(sum.GetString()) + "\">" + body + "\n";
        const std::string path = (home.path() / "effect tools.xml").string();
        std::ofstream(path, std::ios::binary) << xml;
        doc = main->GetPageTemplate()->OpenPage(("page://" + path).c_str(), 0, 0);
        ASSERT_TRUE(doc) << qvGetErrText();
        auto* view = dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
        ASSERT_TRUE(view);
        win32ui::PumpPendingMessages();
        record = new CPaneRecord;
        record->SetModeNo(16);
        auto* data = new CEffectModeData;
        data->SetInit(1);
        data->SetSymbolID("2330.TW", FALSE, FALSE);
        CStringArray others;
        others.SetSize(6);
        others[0] = "2317.TW";
        data->SetOthersID(others);
        data->SetRangeType(2);
        data->Normalize();
        record->AddModeData(data, 16);
        records.push_back(record);
        CRect client;
        view->GetClientRect(&client);
        frame = new CPaneFrame;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, view, 77,
                                    &records));
        pane = dynamic_cast<CEffectPaneWnd*>(frame->GetPaneWnd(0));
        ASSERT_TRUE(pane);
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady())
            pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        win32ui::PumpPendingMessages();
        chart = pane->GetChart();
        ASSERT_TRUE(chart && chart->GetSafeHwnd());
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    CToolMgr* Tools() const { return main->GetToolMgr(); }
    CInspectorTool* Inspector() const
    {
        return dynamic_cast<CInspectorTool*>(Tools()->GetTool(CToolMgr::kInspector).get());
    }
    sorvik::test::TempHome home;
    sorvik::test::TestColorScheme scheme;
    sim::ManualClock clock{sim::ExchangeMs(sorvik::test::kSimDate, 11 * 3600)};
    std::unique_ptr<EffectToolApp> app;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CStockMgr* stocks = nullptr;
    CMainFrame* main = nullptr;
    CqvDoc* doc = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CPaneFrame* frame = nullptr;
    CEffectPaneWnd* pane = nullptr;
    CEffectCompareWnd* chart = nullptr;
};

TEST_F(EffectTools, TheInspectorFollowsTheLastSlot)
{
    ASSERT_TRUE(Inspector());
    const CRect plot = chart->GetPlotRect();
    ASSERT_GT(plot.Width(), 100);
    // the inspector chosen (the page's frame does so for the inspector's
    // command, which a double click in the plot sends)
    Tools()->SetCurrentTool(CToolMgr::kInspector);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    // the chart hands the inspector its last slot with the main symbol's return
    ASSERT_TRUE(chart->FollowLastPoint(1));
    win32ui::PumpPendingMessages();
    const int count = chart->BuildDateAxis();
    ASSERT_GT(count, 2);
    const ToolPoint& at = Inspector()->GetInspected();
    EXPECT_EQ(at.tradeDate, chart->GetAxis().back());
    EXPECT_EQ(at.barIndex, count - 1);
    const CEffectCompareWnd::Series* main = chart->FindSeries("2330.TW");
    ASSERT_TRUE(main);
    const double first = main->records.front().close;
    EXPECT_NEAR(at.value, (main->records.back().close - first) * 100.0 / first, 1e-9);
    EXPECT_TRUE(chart->IsFollowLatest());
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(dir) + "/effect-inspector.png").c_str()));
    }
    // the next quote keeps it on the last slot
    chart->SendMessage(0x603, 0, 1);
    EXPECT_EQ(Inspector()->GetInspected().tradeDate, chart->GetAxis().back());
}

} // namespace
