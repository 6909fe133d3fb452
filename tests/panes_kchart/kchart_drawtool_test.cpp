// The drawing tools chosen on a K-line pane of a page in the main frame:
// commands 7150-7170 reach the page's active pane frame, which makes the tool
// current on the pane's chart (the same command again puts it away), the
// update handlers check the current tool, and a drag with the tool places its
// figure in the pane record. The context menu offers every tool there is.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "chart/chartcommand.h"
#include "chart/databar.h"
#include "chart/datawindowitem.h"
#include "chart/kchartmodedata.h"
#include "chart/oxchartwnd.h"
#include "chart/sectiontools.h"
#include "chart/tabasewnd.h"
#include "chart/taobj.h"
#include "chart/tlbchartwnd.h"
#include "common/symbol/symboleditbar.h"
#include "qvstock/stockkey.h"
#include "chart/toolmgr.h"
#include "pages/records/pagerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "pane_fixtures.h"
#include "panes/kchart/inspwnd.h"
#include "main_frame_fixture.h"
#include "pane_test_env.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using sorvik::test::AskState;

class KChartDrawTools : public sorvik::test::MainFrameFixture {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    KChartDrawTools() : MainFrameFixture("Velmora\\DrawToolTest", 13 * 3600) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenPage());
    }

    // A page of one area holding one K-line pane, opened in the main frame
    // and showing the day chart of 2330.TW.
    void OpenPage() {
        doc = OpenPageFile(OnePanePage(10, 900, 640), "kchart tools.xml");
        ASSERT_TRUE(doc) << qvGetErrText();
        view = dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
        ASSERT_TRUE(view);
        win32ui::PumpPendingMessages();
        frame = view->GetFrame(0);
        ASSERT_TRUE(frame);
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetActivePaneWnd());
        ASSERT_TRUE(pane);
        record = frame->GetActivePaneRecord();
        ASSERT_TRUE(record);
        // The pane starts again on settings of its symbol.
        auto* data = dynamic_cast<CKChartModeData*>(record->GetCurrentModeData());
        if (!data) {
            data = new CKChartModeData;
            record->AddModeData(data, 10);
        }
        data->SetInit(1);
        data->SetSymbol("2330.TW", TRUE, FALSE);
        data->Normalize();
        pane->InitialUpdate();
        CRect inside;
        pane->GetClientRect(&inside);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        win32ui::PumpPendingMessages();
        chart = pane->GetChartWnd();
        ASSERT_TRUE(chart && chart->GetSafeHwnd());
        ASSERT_GT(chart->GetBarWidth(), 0);
    }

    CToolMgr* Tools() const { return main->GetToolMgr(); }
    void Command(UINT id) {
        main->SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
    }
    // A point of the price chart at fractions of its plot.
    POINT At(double fx, double fy) const {
        RECT a{};
        chart->GetChartAreaRect(0, &a);
        const int right = a.right - CTAObj::kScaleWidth;
        const int top = a.top + CTAObj::kTitleHeight;
        return POINT{a.left + static_cast<int>((right - a.left) * fx), top + static_cast<int>((a.bottom - top) * fy)};
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { chart->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }
    void Drag(POINT from, POINT to) {
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        Send(WM_LBUTTONUP, to);
        win32ui::PumpPendingMessages();
    }
    size_t Figures() const { return record->GetToolList()->size(); }

    CqvDoc* doc = nullptr;
    CPageViewWnd* view = nullptr;
    CPaneFrame* frame = nullptr;
    CKChartPaneWnd* pane = nullptr;
    CPaneRecord* record = nullptr;
    CTABaseWnd* chart = nullptr;
};

// Every tool of the manager: its command makes it current on the pane (the
// pane record keeps it) and checks it; the same command again puts it away.
// The data window tool is judged by whether the manager has it.
TEST_F(KChartDrawTools, CommandsChooseAndPutAwayTheTools) {
    struct Case {
        int tool;
        int exists;   // -1: as the manager has it
    };
    const Case cases[] = {{1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {10, 1},
                          {11, 1}, {12, 1}, {13, -1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}};
    for (Case c : cases) {
        SCOPED_TRACE(c.tool);
        if (c.exists < 0) c.exists = Tools()->GetTool(c.tool) != nullptr;
        const UINT id = 7150 + c.tool;
        const auto before = AskState(frame, id);
        EXPECT_EQ(before.enabled, c.exists ? 1 : 0);
        EXPECT_EQ(before.checked, 0);
        Command(id);
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.exists ? c.tool : 0);
        EXPECT_EQ(record->GetCurrentToolId(), c.exists ? c.tool : 0);
        if (!c.exists) continue;
        EXPECT_EQ(AskState(frame, id).checked, 1);
        EXPECT_EQ(AskState(frame, 7150).checked, 0);
        // The pane answers for the frame in its own menus.
        EXPECT_EQ(AskState(pane, id).checked, 1);
        Command(id);
        EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
        EXPECT_EQ(record->GetCurrentToolId(), 0);
        EXPECT_EQ(AskState(frame, id).checked, 0);
    }
    // 7150 is the select-and-edit tool: always there, checked with no tool.
    EXPECT_EQ(AskState(frame, 7150).checked, 1);
    Command(7153);
    Command(7150);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
}

// The group buttons of the drawing-tool bar run the tool they show; a tool
// chosen from a group's pop-up is then shown on its button, which is checked
// while that tool is current.
TEST_F(KChartDrawTools, GroupButtonsRunTheToolTheyShow) {
    for (UINT button : {6227u, 6228u, 6229u}) {
        EXPECT_EQ(AskState(frame, button).enabled, 1) << button;
        EXPECT_EQ(AskState(frame, button).checked, 0) << button;
    }
    Command(6228);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 5);
    EXPECT_EQ(AskState(frame, 6228).checked, 1);
    EXPECT_EQ(AskState(frame, 6227).checked, 0);
    Command(7157);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 7);
    EXPECT_EQ(AskState(frame, 6228).checked, 1);
    EXPECT_EQ(main->GetPaneToolbarIconId(6228), 7157);
    // The button now runs the arc tool: current already, so it is put away.
    Command(6228);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
    EXPECT_EQ(AskState(frame, 6228).checked, 0);

    // A picture of the frame with the bar shown and the trend line chosen,
    // for a person to look at (into SORVIK_FRAME_PICTURES when it names a
    // folder).
    Command(CMainFrame::kCmdShowDrawingToolBar);
    Command(7151);
    main->MoveWindow(0, 0, 1000, 700);
    main->RecalcLayout();
    main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    win32ui::PumpPendingMessages();
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = ((wanted ? std::filesystem::path(wanted) : home.path()) / "drawing-tool-bar.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(main->m_hWnd, png.c_str()));
}

// The time section on the pane's price chart: the band's dates come from the
// chart and the symbol from the pane's settings; no figure is stored.
TEST_F(KChartDrawTools, TimeSectionTakesThePaneSymbolAndStoresNothing) {
    EXPECT_STREQ(CTimeSectionTool::PaneSymbol(chart), "2330.TW");
    Command(7170);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 20);
    Drag(At(0.3, 0.5), At(0.7, 0.5));
    EXPECT_EQ(Figures(), 0u);
    auto* tool = dynamic_cast<CTimeSectionTool*>(Tools()->GetTool(20).get());
    ASSERT_TRUE(tool);
    CString first, last;
    ASSERT_TRUE(CTimeSectionTool::BandDates(chart, tool->GetBand(), &first, &last));
    EXPECT_EQ(first.GetLength(), 10);
    EXPECT_LT(std::string(first.GetString()), std::string(last.GetString()));
}

// A tool chosen from the pane's menu goes through the main frame to the
// frame; a drag on the price chart then places its figure, which the chart
// draws (the picture shows a trend line and Fibonacci sections with their
// count labels).
TEST_F(KChartDrawTools, ChosenFromThePaneADragPlacesTheFigure) {
    struct Case {
        UINT command;
        int kind;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {7151, 1, 0.15, 0.75, 0.55, 0.25},
        {7159, 9, 0.30, 0.50, 0.30, 0.50},
        {7167, 17, 0.62, 0.20, 0.85, 0.45},
    };
    size_t placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // As the context menu runs its choice: a command sent to the pane.
        pane->SendMessage(WM_COMMAND, c.command, 0);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(Tools()->GetCurrentToolID(), c.kind);
        Drag(At(c.x1, c.y1), At(c.x2, c.y2));
        ASSERT_EQ(Figures(), ++placed);
        EXPECT_EQ(record->GetToolList()->back().kind, c.kind);
    }
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->m_hWnd, (std::string(dir) + "/kchart_drawtools.png").c_str()));
    }
    // Without a tool a drag places nothing.
    Command(7150);
    Drag(At(0.2, 0.3), At(0.4, 0.6));
    EXPECT_EQ(Figures(), placed);
}

// A double click in the price chart off every figure turns the data
// inspector on, the next one off again; on a figure it does not.
TEST_F(KChartDrawTools, DoubleClickTurnsTheInspectorOnAndOff) {
    ASSERT_TRUE(Tools()->GetTool(CToolMgr::kInspector));
    const POINT empty = At(0.5, 0.1);
    auto dblclk = [&](POINT p) {
        chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        chart->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        win32ui::PumpPendingMessages();
    };
    dblclk(empty);
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    dblclk(empty);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);

    pane->SendMessage(WM_COMMAND, 7153, 0);   // a horizontal line across the chart
    win32ui::PumpPendingMessages();
    Drag(At(0.4, 0.5), At(0.4, 0.5));
    ASSERT_EQ(Figures(), 1u);
    Command(7150);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 0);
    dblclk(At(0.7, 0.5));
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0) << "on a figure the inspector stays off";
}

// The pane's inspector command switches the data inspector on and off
// again; with a drawing tool chosen it puts the tool away for the inspector.
TEST_F(KChartDrawTools, TheInspectorCommandTogglesTheInspector) {
    auto inspector = [&] {
        pane->SendMessage(WM_COMMAND, 8990, 0);
        win32ui::PumpPendingMessages();
        return Tools()->GetCurrentToolID();
    };
    ASSERT_EQ(Tools()->GetCurrentToolID(), 0);
    EXPECT_EQ(inspector(), CToolMgr::kInspector);
    EXPECT_EQ(inspector(), 0);
    Command(7150 + CToolMgr::kTrend);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kTrend);
    EXPECT_EQ(inspector(), CToolMgr::kInspector);
    CInspectorCommand().Execute(pane);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
}

// A style command takes the inspector away around the change and gives it
// back whatever the command finds: a style the menu does not list changes
// nothing and leaves the inspector as the user had it.
TEST_F(KChartDrawTools, AStyleCommandLeavesTheInspectorAsItWas) {
    for (const bool on : {false, true}) {
        if (on) {
            pane->SendMessage(WM_COMMAND, 8990, 0);
            win32ui::PumpPendingMessages();
        }
        const int before = Tools()->GetCurrentToolID();
        ASSERT_EQ(before, on ? CToolMgr::kInspector : 0);
        pane->SendMessage(WM_COMMAND, 25699, 0);   // no such style
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Tools()->GetCurrentToolID(), before) << "inspector " << on;
    }
    CInspectorCommand().Execute(pane);
    win32ui::PumpPendingMessages();
}

// The data window tool shows the inspected bar's values in the main frame's
// tool option bar; cancelling the tool on the chart hides the bar, and
// another tool chosen afterwards leaves it hidden.
TEST_F(KChartDrawTools, CancellingTheDataWindowToolHidesTheToolOptionBar) {
    auto* bar = dynamic_cast<CInspectBar*>(main->GetToolOptionBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetDockFrame(), nullptr);
    main->ShowWindow(SW_SHOW);
    // The values go to the bar, not to the pane's own data panel.
    ASSERT_NE(g_pSysParam, nullptr);
    struct Restore {
        int docking = g_pSysParam->GetSingleFrameDockingInspect();
        ~Restore() { g_pSysParam->SetSingleFrameDockingInspect(docking); }
    } restore;
    g_pSysParam->SetSingleFrameDockingInspect(0);
    pane->GetChartModeData()->SetFixedShowInspectWnd(0);
    CRect inside;
    pane->GetClientRect(&inside);
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
    ASSERT_FALSE(pane->IsInspectPanelShown());
    auto inspect = [&] {
        Command(7163);
        ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
        const POINT p = At(0.5, 0.5);
        Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
        Send(WM_LBUTTONUP, p);
        win32ui::PumpPendingMessages();
    };
    for (int round = 0; round < 2; ++round) {
        inspect();
        ASSERT_GT(bar->GetCount(), 0) << round;
        ASSERT_TRUE(bar->GetDockFrame()->IsWindowVisible()) << round;
        auto* host = dynamic_cast<CToolPaneBase*>(chart);
        ASSERT_NE(host, nullptr);
        Tools()->CancelTool(host);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(bar->GetDockFrame()->IsWindowVisible()) << round;
        EXPECT_EQ(bar->GetCount(), 0) << round;
        Command(7151);
        EXPECT_FALSE(bar->GetDockFrame()->IsWindowVisible()) << round;
    }
}

// The chosen tool follows the pane whose tab is in front: it lets go of the
// chart when the pane goes behind and starts on it again when it comes back,
// and stays chosen meanwhile. The data window tool's bar goes with the pane.
TEST_F(KChartDrawTools, TheToolLetsGoWhenThePaneGoesBehindAndComesBackWithIt) {
    auto* host = dynamic_cast<CToolPaneBase*>(chart);
    ASSERT_NE(host, nullptr);
    // The pane base's rule (the K-line pane itself asks only for the typed
    // space its chart takes).
    auto wants = [&](UINT message, WPARAM key = VK_ESCAPE) {
        MSG m{chart->m_hWnd, message, key, 0};
        return pane->CPaneWnd::WantsMessage(&m) != FALSE;
    };
    auto paneWants = [&](UINT message, WPARAM key) {
        MSG m{chart->m_hWnd, message, key, 0};
        return pane->WantsMessage(&m) != FALSE;
    };
    EXPECT_FALSE(wants(WM_KEYDOWN)) << "no tool chosen";
    Command(7150 + CToolMgr::kTrend);
    ASSERT_TRUE(Tools()->IsToolOn(host));
    // While a tool is chosen the base asks for the plain key messages only.
    EXPECT_TRUE(wants(WM_KEYDOWN));
    EXPECT_TRUE(wants(WM_KEYUP));
    EXPECT_TRUE(wants(WM_CHAR));
    EXPECT_FALSE(wants(WM_SYSKEYDOWN));
    EXPECT_FALSE(wants(WM_MOUSEMOVE));
    EXPECT_TRUE(paneWants(WM_CHAR, ' '));
    EXPECT_FALSE(paneWants(WM_KEYDOWN, VK_ESCAPE));
    pane->OnPaneActivate(FALSE);
    EXPECT_FALSE(Tools()->IsToolOn(host));
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kTrend);
    pane->OnPaneActivate(TRUE);
    EXPECT_TRUE(Tools()->IsToolOn(host));
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kTrend);
    Command(7150 + CToolMgr::kTrend);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 0);

    auto* bar = dynamic_cast<CInspectBar*>(main->GetToolOptionBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetDockFrame(), nullptr);
    main->ShowWindow(SW_SHOW);
    struct Restore {
        int docking = g_pSysParam->GetSingleFrameDockingInspect();
        ~Restore() { g_pSysParam->SetSingleFrameDockingInspect(docking); }
    } restore;
    g_pSysParam->SetSingleFrameDockingInspect(0);
    pane->GetChartModeData()->SetFixedShowInspectWnd(0);
    CRect inside;
    pane->GetClientRect(&inside);
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
    ASSERT_FALSE(pane->IsInspectPanelShown());
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    const POINT p = At(0.5, 0.5);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(bar->GetDockFrame()->IsWindowVisible());
    pane->OnPaneActivate(FALSE);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(bar->GetDockFrame()->IsWindowVisible()) << "the bar goes with the pane";
    pane->OnPaneActivate(TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector) << "the data window tool is chosen again";
}

// The tool option bar and the pane's own panel take turns: with the
// inspector current, laying the pane out shows the bar while the panel is
// hidden and hides it while the panel shows.
TEST_F(KChartDrawTools, TheToolOptionBarAndThePanelTakeTurns) {
    auto* bar = dynamic_cast<CInspectBar*>(main->GetToolOptionBar());
    ASSERT_NE(bar, nullptr);
    main->ShowWindow(SW_SHOW);
    ASSERT_NE(g_pSysParam, nullptr);
    struct Restore {
        int docking = g_pSysParam->GetSingleFrameDockingInspect();
        ~Restore() { g_pSysParam->SetSingleFrameDockingInspect(docking); }
    } restore;
    g_pSysParam->SetSingleFrameDockingInspect(0);
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    auto relayout = [&](int fixed) {
        pane->GetChartModeData()->SetFixedShowInspectWnd(fixed);
        pane->SendMessage(kMsgPaneRelayout, 0, 0);
        win32ui::PumpPendingMessages();
    };
    relayout(0);
    EXPECT_FALSE(pane->IsInspectPanelShown());
    EXPECT_TRUE(bar->IsWindowVisible()) << "the values go to the bar";
    relayout(1);
    EXPECT_TRUE(pane->IsInspectPanelShown());
    EXPECT_FALSE(bar->IsWindowVisible()) << "the panel shows them";
}

// The pane's data panel shows the bar the data inspector chose: the
// panel's refresh after a change of the chart (which otherwise shows the
// newest bar) leaves those values.
TEST_F(KChartDrawTools, TheDataPanelKeepsTheInspectorsBar) {
    // Every value the panel shows, in order.
    auto values = [&] {
        CString all;
        for (const InspectGroup& g : pane->GetInspectWnd()->GetGroups())
            for (const InspectItem& item : g.Items) all += item.Value + "|";
        return all;
    };
    pane->GetChartModeData()->SetFixedShowInspectWnd(1);
    pane->SendMessage(kMsgPaneRelayout, 0, 0);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(pane->IsInspectPanelShown());
    pane->UpdateInspectPanel();
    const CString newest = values();
    ASSERT_FALSE(pane->GetInspectWnd()->GetGroups().empty());
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    const POINT p = At(0.3, 0.5);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(Tools()->IsToolOn(chart));
    const CString chosen = values();
    ASSERT_NE(chosen, newest) << "another bar's values";
    pane->UpdateInspectPanel();
    EXPECT_EQ(values(), chosen);
    // Without the inspector the panel follows the newest bar again.
    Command(7150);
    pane->UpdateInspectPanel();
    EXPECT_EQ(values(), newest);
}

// With the inspector current, laying the pane out again on a page that shows
// its cross line puts the inspector back on the chart.
TEST_F(KChartDrawTools, ARelayoutShowsTheInspectorAgain) {
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), CToolMgr::kInspector);
    CPageRecord* page = view->GetPageRecord();
    ASSERT_TRUE(page);
    page->SetShowCrossLine(TRUE);
    Tools()->SetPaneAttached(chart, FALSE);
    ASSERT_FALSE(Tools()->IsToolOn(chart));
    pane->SendMessage(kMsgPaneRelayout, 0, 0);
    EXPECT_TRUE(Tools()->IsToolOn(chart)) << "shown again on the cross-line page";
}

// A symbol typed into the three-line-break chart's symbol-entry bar becomes
// the pane's symbol.
TEST_F(KChartDrawTools, SymbolTypedOverTheThreeLineBreakCaption) {
    pane->SendMessage(WM_COMMAND, 8610, 0);
    win32ui::PumpPendingMessages();
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(tlb, nullptr);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->m_hWnd, (std::string(dir) + "/kchart_tlb.png").c_str()));
    }
    tlb->RefreshSymbolBar();
    CQVSymbolEditToolBar* bar = tlb->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->GetSymbolText(), "2330.TW");
    bar->SetSymbolText("2317");
    bar->GetCombo()->Execute();
    win32ui::PumpPendingMessages();
    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_STREQ(pane->GetStockKey()->GetID(), "2317.TW");
    EXPECT_FALSE(tlb->IsSymbolBarShown());
}

// On the point-and-figure chart (chart type 3) the tools are offered too: a
// trend line dragged over its columns is kept under the chart's own key.
TEST_F(KChartDrawTools, PointAndFigureChartTakesTheTools) {
    pane->SendMessage(WM_COMMAND, 8608, 0);
    win32ui::PumpPendingMessages();
    auto* ox = dynamic_cast<COXChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(ox, nullptr);
    ox->UpdateWindow();
    ASSERT_TRUE(ox->GetEngine()->HasColumns());
    EXPECT_EQ(AskState(pane, 7151).enabled, 1);
    pane->SendMessage(WM_COMMAND, 7151, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Tools()->GetCurrentToolID(), 1);
    const RECT r = ox->GetChartRect();
    const POINT from{r.left + (r.right - r.left) / 5, r.bottom - (r.bottom - r.top) / 4};
    const POINT to{r.left + (r.right - r.left) * 3 / 5, r.top + (r.bottom - r.top) / 4};
    ox->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ox->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ox->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Figures(), 1u);
    EXPECT_EQ(record->GetToolList()->back().kind, 1);
    EXPECT_STREQ(record->GetToolList()->back().key, "3");
}

// The pane losing the focus ends a figure being placed, with nothing stored;
// while the comment's text pop-up is open the comment goes on and is stored.
TEST_F(KChartDrawTools, LosingTheFocusEndsThePlacing) {
    pane->SendMessage(WM_COMMAND, 7151, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Tools()->GetCurrentToolID(), 1);
    Send(WM_LBUTTONDOWN, At(0.2, 0.3), MK_LBUTTON);
    ASSERT_TRUE(chart->IsToolTracking());
    pane->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_EQ(::GetCapture(), nullptr);
    Send(WM_LBUTTONUP, At(0.5, 0.6));
    EXPECT_EQ(Figures(), 0u);

    pane->SendMessage(WM_COMMAND, 7169, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Tools()->GetCurrentToolID(), 19);
    bool trackingInPopup = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        win32ui::PumpPendingMessages();
        pane->SendMessage(WM_KILLFOCUS, 0, 0);
        trackingInPopup = chart->IsToolTracking() != FALSE;
        ::SetFocus(::GetDlgItem(e.hDlg, 25016));
        win32ui::PumpPendingMessages();
        ::SetDlgItemText(e.hDlg, 25016, "note");
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    Drag(At(0.2, 0.2), At(0.5, 0.4));
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(trackingInPopup) << "the comment keeps its placing while its text is typed";
    ASSERT_EQ(Figures(), 1u);
    EXPECT_EQ(record->GetToolList()->back().kind, 19);
    EXPECT_STREQ(record->GetToolList()->back().text.text, "note");
}

// The context menu's drawing-tool pop-up: in both editions, the tools the
// manager has, enabled on the chart, and no command of a missing tool.
TEST_F(KChartDrawTools, ContextMenuOffersTheTools) {
    const std::vector<UINT> offered = {7150, 7151, 7154, 7153, 7152, 7162, 7155, 7157, 7158, 7160,
                                       7159, 7156, 7161, 7170, 7165, 7166, 7167, 7168, 7169, 7164};
    // The pop-up of a menu (at any depth) that holds the trend line.
    std::function<CMenu*(CMenu*)> toolsOf = [&](CMenu* m) -> CMenu* {
        for (int i = 0; m && i < m->GetMenuItemCount(); ++i) {
            CMenu* sub = m->GetSubMenu(i);
            if (!sub) continue;
            if (sub->GetMenuItemID(0) == 7150 && sub->GetMenuState(7151, MF_BYCOMMAND) != static_cast<UINT>(-1))
                return sub;
            if (CMenu* deeper = toolsOf(sub)) return deeper;
        }
        return nullptr;
    };
    // The chart's context menu and the menu bar offer the same tools.
    for (auto [edition, menuId] : {std::pair{sorvik::res::Edition::Traditional, 8580},
                                   std::pair{sorvik::res::Edition::Simplified, 8580},
                                   std::pair{sorvik::res::Edition::Traditional, 2},
                                   std::pair{sorvik::res::Edition::Simplified, 2}}) {
        SCOPED_TRACE(menuId);
        sorvik::res::SelectEdition(edition);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(static_cast<UINT>(menuId)));
        CMenu* tools = toolsOf(&menu);
        ASSERT_TRUE(tools);
        std::vector<UINT> ids;
        for (int i = 0; i < tools->GetMenuItemCount(); ++i) {
            const UINT id = tools->GetMenuItemID(i);
            if (id == 0) continue;
            // The menu bar's switch of the drawing-tool bar belongs to the
            // main frame.
            if (id == CMainFrame::kCmdShowDrawingToolBar) {
                EXPECT_EQ(AskState(main, id).enabled, 1);
                continue;
            }
            // The inspector (7163) may stand among them; its own tests place it.
            if (id != 7163) ids.push_back(id);
            CString text;
            tools->GetMenuString(i, text, MF_BYPOSITION);
            EXPECT_FALSE(text.IsEmpty()) << id;
            EXPECT_EQ(AskState(pane, id).enabled, 1) << id;
        }
        EXPECT_EQ(ids, offered);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace
