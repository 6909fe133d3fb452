// The performance pane in a page view of the main frame with the data
// inspector: the chart hands the inspector its last slot with the main
// symbol's return there, and again when the tool changes.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "chart/datawindowtool.h"
#include "chart/toolmgr.h"
#include "pages/records/panerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "pane_fixtures.h"
#include "main_frame_fixture.h"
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
#include <memory>
#include <string>
#include <vector>

namespace {

class EffectTools : public sorvik::test::MainFrameFixture {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    EffectTools() : MainFrameFixture("Velmora\\EffectToolTest", 11 * 3600) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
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
        MainFrameFixture::TearDown();
    }

    // A page of the main frame (a quote list), and in its view a pane frame
    // of the performance pane of 2330.TW against 2317.TW: pages do not offer
    // the performance mode, so its frame is made here as the program's own
    // code makes it.
    void OpenPage()
    {
        doc = OpenPageFile(OnePanePage(4, 900, 600), "effect tools.xml");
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

// The user clicks the inspector back along the axis: the value and date tips
// beside the strips show its place, and it stays there (no longer following
// the newest slot) until it is moved to the newest slot again.
TEST_F(EffectTools, TheInspectorMovedBackStaysWithItsTips)
{
    ASSERT_TRUE(Inspector());
    Tools()->SetCurrentTool(CToolMgr::kInspector);
    ASSERT_TRUE(chart->FollowLastPoint(1));
    win32ui::PumpPendingMessages();
    const CRect plot = chart->GetPlotRect();
    const int count = chart->BuildDateAxis();
    ASSERT_GT(count, 10);
    const int x = chart->IndexToX(5, 0, count - 1);
    const int y = plot.CenterPoint().y;
    // the inspector's own step of a click on the chart (the hand-made
    // frame here is not the page's active one, which clicks need)
    ASSERT_TRUE(Inspector()->InspectPoint(chart, POINT{x, y}));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Inspector()->GetInspected().barIndex, 5);
    EXPECT_FALSE(chart->IsFollowLatest());
    // both tips shown (the test's main frame itself is never shown) and as
    // tall as their text
    int shownTips = 0;
    for (HWND child = ::GetWindow(chart->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        ::GetWindowRect(child, &r);
        if (::GetDlgCtrlID(child) == static_cast<int>(CEffectCompareWnd::kTipId) &&
            (::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE) && r.bottom - r.top >= 8 && r.right - r.left >= 16)
            ++shownTips;
    }
    EXPECT_EQ(shownTips, 2) << "the value tip and the date tip";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(dir) + "/effect-inspector-back.png").c_str()));
    }
    // a quote of the main symbol does not pull it back
    chart->OnQuoteNotify(3, 0, 1);
    EXPECT_EQ(Inspector()->GetInspected().barIndex, 5);
}

} // namespace
