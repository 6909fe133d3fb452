// The drawing tools on a stock page's tick chart in the main frame: a line
// dragged with the trend-line tool is kept in trades and prices and drawn
// over the chart; the data inspector fills the data bar's rows, shows the
// value windows, steps by trades with the arrow keys and takes the
// time-and-sales list beside the chart along.
#include "logged_in_session.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "chart/datawindowtool.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pane_fixtures.h"
#include "main_frame_fixture.h"
#include "pane_test_env.h"
#include "chart/taobj.h"
#include "panes/tick/bidask/tickbachartwnd.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/chart/tickkwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/lists/ticktswnd.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/afxext.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class TickChartFrameTools : public sorvik::test::MainFrameFixture {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    TickChartFrameTools() : MainFrameFixture("Velmora\\TickToolTest", 12 * 3600) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenPage());
    }

    // A page of one area holding a tick pane on 2330.TW: the tick chart with
    // the time-and-sales list in the sub-chart place.
    void OpenPage(const char* symbol = "2330.TW", bool priceDiff = false, const char* file = "tick tools.xml") {
        doc = OpenTickPageFile(file);
        ASSERT_TRUE(doc) << qvGetErrText();
        view = dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
        ASSERT_TRUE(view);
        win32ui::PumpPendingMessages();
        frame = view->GetFrame(0);
        ASSERT_TRUE(frame);
        pane = dynamic_cast<CTickPaneWnd*>(frame->GetActivePaneWnd());
        ASSERT_TRUE(pane);
        record = frame->GetActivePaneRecord();
        ASSERT_TRUE(record);
        auto* data = dynamic_cast<CTickModeData*>(record->GetCurrentModeData());
        if (!data) {
            data = new CTickModeData;
            record->AddModeData(data, 1);
        }
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetShowPriceDiff(priceDiff ? 1 : 0);
        data->SetLayout(2);
        data->SetChart(1);
        data->SetVolume(2);
        data->SetShowBenchmark(false);
        data->Normalize();
        FinishPane(data);
    }
    // Opens a page file of one tick pane in the frame (it becomes the active page).
    CqvDoc* OpenTickPageFile(const char* name) { return OpenPageFile(OnePanePage(1, 900, 640), name); }
    void FinishPane(CTickModeData* data) {
        pane->InitialUpdate();
        CUIntArray kinds;
        kinds.Add(3);
        data->SetRotatePaneIDs(kinds);
        pane->UpdateTabCtrl();
        pane->SetSubMode(3);
        CRect inside;
        pane->GetClientRect(&inside);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        win32ui::PumpPendingMessages();
        chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        ASSERT_TRUE(chart && chart->GetSafeHwnd());
        list = dynamic_cast<CTickTSWnd*>(pane->GetChild(3));
        ASSERT_TRUE(chart->GetStockKey());
    }

    CToolMgr* Tools() const { return main->GetToolMgr(); }
    void Command(UINT id) {
        main->SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
    }
    // A point of the price area at fractions of its width and height.
    POINT At(double fx, double fy) {
        tickchart::Areas a;
        EXPECT_TRUE(chart->GetToolAreas(a));
        const CRect& r = a[tickchart::kPrice];
        return POINT{r.left + static_cast<int>(r.Width() * fx), r.top + static_cast<int>(r.Height() * fy)};
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { chart->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }
    void Drag(POINT from, POINT to) {
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to, MK_LBUTTON);
        Send(WM_LBUTTONUP, to);
        win32ui::PumpPendingMessages();
    }
    // The chart's picture as PNG bytes.
    std::string Picture() {
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        win32ui::PumpPendingMessages();
        const std::string path = (home.path() / "chart.png").string();
        if (!win32ui::RenderWindowToPng(chart->m_hWnd, path.c_str())) return {};
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void SavePicture(const char* name) {
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(main->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }

    CqvDoc* doc = nullptr;
    CPageViewWnd* view = nullptr;
    CPaneFrame* frame = nullptr;
    CTickPaneWnd* pane = nullptr;
    CPaneRecord* record = nullptr;
    CTickChartWnd* chart = nullptr;
    CTickTSWnd* list = nullptr;
};

// Every tool host of the active page's active pane counts as on the active
// page: the page view lies inside the frame's active view.
TEST_F(TickChartFrameTools, TheActivePanesWindowsAreOnTheActivePage) {
    ASSERT_TRUE(list && list->GetSafeHwnd());
    EXPECT_TRUE(list->CToolPaneBase::IsOnActivePage());
    EXPECT_TRUE(chart->CToolPaneBase::IsOnActivePage());
    // A document that shows no page holds no active page.
    CPageSetRecord* set = doc->GetPageSet();
    ASSERT_TRUE(set);
    const int active = set->m_nActive;
    set->m_nActive = -1;
    EXPECT_FALSE(chart->CToolPaneBase::IsOnActivePage());
    EXPECT_FALSE(list->CToolPaneBase::IsOnActivePage());
    set->m_nActive = active;
    EXPECT_TRUE(chart->CToolPaneBase::IsOnActivePage());
}

// A pane's tool message to the frame reaches the active page's pane; with
// the keep flag its record keeps the chosen tool, or none when it ends.
TEST_F(TickChartFrameTools, TheFramePassesAToolMessageToTheActivePane) {
    ASSERT_TRUE(record);
    record->SetCurrentToolId(5);
    main->SendMessage(kMsgPaneToolState, 13, MAKELPARAM(1, 0));
    EXPECT_EQ(record->GetCurrentToolId(), 5) << "no keep flag";
    main->SendMessage(kMsgPaneToolState, 13, MAKELPARAM(1, 1));
    EXPECT_EQ(record->GetCurrentToolId(), 13);
    EXPECT_EQ(pane->GetToolTarget(), chart) << "the pane heard of the data window tool";
    main->SendMessage(kMsgPaneToolState, 13, MAKELPARAM(0, 1));
    EXPECT_EQ(record->GetCurrentToolId(), 0);
}

// The tick chart takes the data inspector and the select tool (its tool
// support word); the line tools are refused there. A line kept in the pane
// record under the price area's key is drawn over its trades and prices.
TEST_F(TickChartFrameTools, StoredLinesStandOnTheirTrades) {
    EXPECT_EQ(chart->GetSupportedToolFlags(), 0x1001);
    EXPECT_TRUE(chart->CanUseTool(13));
    EXPECT_TRUE(chart->CanUseTool(0));
    EXPECT_FALSE(chart->CanUseTool(1));
    EXPECT_EQ(sorvik::test::AskState(frame, 7151).enabled, 0);
    EXPECT_EQ(sorvik::test::AskState(frame, 7163).enabled, 1);
    Command(7151);
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);

    const std::string before = Picture();
    const POINT from = At(0.2, 0.7), to = At(0.6, 0.3);
    ToolPoint a{}, b{};
    POINT pa = from, pb = to;
    ASSERT_TRUE(chart->PointToToolPoint(0, &pa, &a));
    ASSERT_TRUE(chart->PointToToolPoint(0, &pb, &b));
    ToolDrawObject line;
    line.kind = 1;
    line.key = "1";
    line.frequency = 1;
    line.anchors = {ToolAnchor{a.tradeDate, a.timeKey, a.value, -1}, ToolAnchor{b.tradeDate, b.timeKey, b.value, -1}};
    record->GetToolList()->push_back(line);
    // The second anchor maps back to where it was taken.
    POINT back{};
    ToolPoint fixed{};
    BOOL inside = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, b.tradeDate, b.timeKey, b.value, &fixed, &inside));
    ASSERT_TRUE(chart->ToolPointToPoint(0, &fixed, &back));
    EXPECT_LE(std::abs(back.x - to.x), 3);
    EXPECT_LE(std::abs(back.y - to.y), 1);
    EXPECT_NE(Picture(), before) << "the stored line was not drawn";
    SavePicture("tick-chart-stored-line.png");
}

// The inspector on the tick chart: a press fills the data bar's rows and
// shows the value windows; the right arrow moves one trade; the
// time-and-sales list follows the inspected trade.
TEST_F(TickChartFrameTools, TheInspectorReadsTradesAndTakesTheListAlong) {
    Command(7150 + 13);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    auto* inspector = dynamic_cast<CInspectorTool*>(Tools()->GetTool(13).get());
    ASSERT_TRUE(inspector);
    const POINT at = At(0.45, 0.5);
    Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Send(WM_LBUTTONUP, at);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(inspector->HasInspected());
    ASSERT_EQ(inspector->GetInspectPane(), chart);
    const ToolPoint chosen = inspector->GetInspected();
    EXPECT_GE(chosen.timeKey, 0);
    EXPECT_EQ(chart->GetToolPoint().timeKey, chosen.timeKey);
    ASSERT_TRUE(chart->GetTimeValueWnd()->GetStyle() & WS_VISIBLE);
    ASSERT_TRUE(chart->GetValueWnd()->GetStyle() & WS_VISIBLE);
    std::vector<InspectItem> rows(40);
    const int count = chart->InspectAt(0, chosen, rows.data(), 40);
    EXPECT_EQ(count, 10);
    if (list && list->GetSafeHwnd()) {
        const int row = list->GetRows().FindRow(chosen.timeKey);
        EXPECT_GE(row, 0);
    }
    SavePicture("tick-chart-inspector.png");

    // The right arrow: the next trade with a time.
    chart->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    win32ui::PumpPendingMessages();
    EXPECT_GT(inspector->GetInspected().timeKey, chosen.timeKey);
}

// On a future with its price-difference bars shown the inspector adds the
// trade's basis after the minute rows.
TEST_F(TickChartFrameTools, TheInspectorShowsTheBasisOfAFuture) {
    ASSERT_NO_FATAL_FAILURE(OpenPage("TX00.TF", true, "tick future.xml"));
    ASSERT_EQ(std::string(chart->GetStockKey()->GetID().GetString()).substr(0, 4), "TX00");
    Command(7150 + 13);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    auto* inspector = dynamic_cast<CInspectorTool*>(Tools()->GetTool(13).get());
    ASSERT_TRUE(inspector);
    const POINT at = At(0.45, 0.5);
    Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Send(WM_LBUTTONUP, at);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(inspector->HasInspected());
    std::vector<InspectItem> rows(40);
    const int count = chart->InspectAt(0, inspector->GetInspected(), rows.data(), 40);
    ASSERT_EQ(count, 11);
    EXPECT_EQ(rows[9].Label, CStrUtil::LoadResourceString(63030));
    EXPECT_NE(rows[9].Value, CStrUtil::LoadResourceString(39119));
    SavePicture("tick-chart-inspector-basis.png");
}

// Chosen from the tool bar the inspector starts on the newest trade and
// stays on the newest one as trades come; stepped back it stays put.
TEST_F(TickChartFrameTools, TheInspectorFollowsTheNewestTrade) {
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    auto* inspector = dynamic_cast<CInspectorTool*>(Tools()->GetTool(13).get());
    ASSERT_TRUE(inspector);
    CStockKey* key = chart->GetStockKey();
    const int n = key->GetTickCurrentIndex(1);
    ASSERT_TRUE(inspector->HasInspected());
    EXPECT_EQ(inspector->GetInspected().timeKey, n - 1);
    EXPECT_TRUE(chart->IsFollowLatest());
    clock.Advance(60 * 1000);
    VDPump();
    win32ui::PumpPendingMessages();
    const int later = key->GetTickCurrentIndex(1);
    ASSERT_GT(later, n);
    EXPECT_EQ(inspector->GetInspected().timeKey, later - 1);

    chart->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    win32ui::PumpPendingMessages();
    const int stepped = inspector->GetInspected().timeKey;
    EXPECT_LT(stepped, later - 1);
    EXPECT_FALSE(chart->IsFollowLatest());
    clock.Advance(60 * 1000);
    VDPump();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(inspector->GetInspected().timeKey, stepped);

    // Another symbol: the tool starts afresh on the chart and follows the
    // new symbol's trades.
    ASSERT_TRUE(pane->SetSymbol("2317.TW", TRUE, TRUE));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetToolPane(), chart);
    EXPECT_TRUE(chart->IsFollowLatest());
    CStockKey* other = chart->GetStockKey();
    ASSERT_TRUE(other && other != key);
    clock.Advance(60 * 1000);
    VDPump();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(inspector->GetInspected().timeKey, other->GetTickCurrentIndex(1) - 1);
}

// A double click in the curve area turns the inspector on, the next one off.
TEST_F(TickChartFrameTools, DoubleClickTurnsTheInspectorOnAndOff) {
    ASSERT_EQ(Tools()->GetCurrentToolID(), 0);
    const POINT at = At(0.5, 0.4);
    Send(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 13);
    EXPECT_TRUE(chart->IsFollowLatest()) << "the pane heard the inspector come";
    Send(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
    EXPECT_FALSE(chart->IsFollowLatest()) << "and go";
    // Outside the curve area nothing changes.
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetToolAreas(a));
    Send(WM_LBUTTONDBLCLK, POINT{a[tickchart::kCurve].left - 5, a[tickchart::kCurve].top + 5}, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
}

// The data window tool on the tick pane's K-line child: chosen while the
// child is the pane's tool target it stands on the newest bar and follows
// it as trades move it; put on an older bar it stays there until another
// frequency or symbol brings it back to the newest bar.
TEST_F(TickChartFrameTools, TheInspectorOnTheKLineChildFollowsTheNewestBar) {
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_TRUE(data);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(8);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(8));
    auto* k = dynamic_cast<CTickKWnd*>(pane->GetChild(8));
    ASSERT_TRUE(k && k->GetSafeHwnd());
    win32ui::PumpPendingMessages();
    // A double click in the chart, as a user turns the data window tool on.
    const RECT& chartRect = k->GetChartRect();
    const POINT in{(chartRect.left + chartRect.right) / 2, (chartRect.top + chartRect.bottom) / 2};
    k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pane->GetToolTarget(), k);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    auto* inspector = dynamic_cast<CInspectorTool*>(Tools()->GetTool(13).get());
    ASSERT_TRUE(inspector);
    CTAObj* engine = k->GetEngine();
    struct Bar {
        int close = 0, date = 0, time = 0;
    };
    auto newest = [&] {
        Bar b;
        EXPECT_TRUE(engine->GetLastBarInfo(k->GetStockKey(), &b.close, &b.date, &b.time, true));
        return b;
    };
    auto onNewest = [&] {
        const Bar b = newest();
        const ToolPoint& p = inspector->GetInspected();
        return inspector->GetInspectPane() == k && inspector->HasInspected() && p.tradeDate == b.date &&
               p.timeKey == b.time && p.value == b.close;
    };
    EXPECT_TRUE(onNewest());
    EXPECT_EQ(newest().date, sorvik::test::kSimDate) << "today's bar";
    EXPECT_TRUE(k->IsFollowLatest());
    ASSERT_TRUE(k->GetPriceLabel() && k->GetTimeLabel());
    EXPECT_TRUE(k->GetTimeLabel()->GetStyle() & WS_VISIBLE);

    // Trades move today's close; the tool goes along.
    const int close = newest().close;
    for (int i = 0; i < 10 && newest().close == close; ++i) {
        clock.Advance(60 * 1000);
        VDPump();
        win32ui::PumpPendingMessages();
    }
    ASSERT_NE(newest().close, close) << "the trades of ten minutes";
    EXPECT_TRUE(onNewest());
    SavePicture("tick-kline-inspector.png");

    // A press on an older bar: the tool stays there as trades come.
    const RECT& main = k->GetAreaRect(0);
    const POINT at{main.left + (main.right - main.left) / 3, (main.top + main.bottom) / 2};
    auto press = [&] {
        k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        win32ui::PumpPendingMessages();
    };
    press();
    EXPECT_FALSE(k->IsFollowLatest());
    const ToolPoint held = inspector->GetInspected();
    ASSERT_LT(held.tradeDate, newest().date);
    clock.Advance(3 * 60 * 1000);
    VDPump();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(inspector->GetInspected().tradeDate, held.tradeDate);
    EXPECT_EQ(inspector->GetInspected().timeKey, held.timeKey);

    // Another frequency: back on the newest bar, today's last minute, and
    // on to each new minute's bar.
    constexpr int kMin1 = 2;
    k->SendMessage(WM_COMMAND, tickkfreq::CommandOf(kMin1), 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(data->GetFreqType(), kMin1);
    EXPECT_TRUE(onNewest());
    EXPECT_EQ(newest().date, sorvik::test::kSimDate) << "the day's minute bars";
    EXPECT_TRUE(k->IsFollowLatest());
    const Bar minute = newest();
    const int bars = engine->GetTotalBarCount();
    for (int i = 0; i < 5 && engine->GetTotalBarCount() == bars; ++i) {
        clock.Advance(60 * 1000);
        VDPump();
        win32ui::PumpPendingMessages();
    }
    ASSERT_GT(engine->GetTotalBarCount(), bars) << "a new minute's bar";
    EXPECT_GT(newest().time, minute.time);
    EXPECT_TRUE(onNewest());
    SavePicture("tick-kline-inspector-minute.png");

    // Another symbol: back on the newest bar.
    press();
    ASSERT_FALSE(onNewest());
    ASSERT_TRUE(pane->SetSymbol("2317.TW", TRUE, TRUE));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(onNewest());
    EXPECT_TRUE(k->IsFollowLatest());
}

} // namespace

namespace {

// The K-line child as the tools' target going out of sight and back as the
// sub-chart changes: hidden, the tool lets go of it and the data bar goes;
// shown again, the tool is on it once more, the data window tool staying
// current and any tool the child cannot take giving way to tool 0.
TEST_F(TickChartFrameTools, TheToolFollowsTheKLineChildOutOfSightAndBack) {
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_TRUE(data);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(8);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(8));
    auto* k = dynamic_cast<CTickKWnd*>(pane->GetChild(8));
    ASSERT_TRUE(k && k->GetSafeHwnd());
    win32ui::PumpPendingMessages();
    const RECT& chartRect = k->GetChartRect();
    const POINT in{(chartRect.left + chartRect.right) / 2, (chartRect.top + chartRect.bottom) / 2};
    k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(pane->GetToolTarget(), k);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    CControlBar* bar = main->GetToolOptionBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    k->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
    k->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(bar->IsWindowVisible()) << "the data bar shows the inspected bar";

    struct Case {
        int before;
        int after;
    };
    for (const Case c : {Case{13, 13}, Case{1, 0}}) {
        SCOPED_TRACE(c.before);
        Tools()->SetCurrentTool(c.before);
        Tools()->AttachPane(k);
        ASSERT_EQ(Tools()->GetToolPane(), k);
        ASSERT_TRUE(pane->SetSubMode(3));
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(k->IsWindowVisible());
        EXPECT_EQ(Tools()->GetToolPane(), nullptr);
        EXPECT_FALSE(bar->IsWindowVisible());
        ASSERT_TRUE(pane->SetSubMode(8));
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(k->IsWindowVisible());
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.after);
        EXPECT_EQ(Tools()->GetToolPane(), k);
    }
    SavePicture("tick-kline-tool-back.png");
}

} // namespace

namespace {

// A change of screen: the drawing tool lets go of the chart of the screen
// left; back on it the tool starts on the chart again, the data window tool
// kept, any other tool put away.
TEST_F(TickChartFrameTools, AScreenChangeKeepsOnlyTheDataWindowTool) {
    const int here = main->GetCurrentScreen();
    const int other = here == 0 ? 1 : 0;
    ASSERT_TRUE(main->HasScreenFrame(other));
    // The data window tool chosen from the frame; the select tool (12) put
    // on the chart as the pane frame does.
    const struct { int tool; int kept; } cases[] = {{13, 13}, {12, 0}};
    for (const auto& c : cases) {
        Tools()->SetCurrentTool(0);
        if (c.tool == 13) {
            Command(7150 + 13);
        } else {
            Tools()->SetCurrentTool(c.tool);
            Tools()->SetPaneAttached(chart, TRUE);
        }
        ASSERT_EQ(Tools()->GetCurrentToolID(), c.tool);
        ASSERT_EQ(Tools()->GetToolPane(), chart);
        ASSERT_TRUE(main->SwitchToScreen(other, TRUE, FALSE));
        win32ui::PumpPendingMessages();
        EXPECT_NE(Tools()->GetToolPane(), chart) << "the tool still on the chart of the screen left";
        ASSERT_TRUE(main->SwitchToScreen(here, TRUE, FALSE));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Tools()->GetToolPane(), chart) << c.tool;
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.kept) << c.tool;
    }
}

} // namespace

namespace {

// A page opened while a drawing tool is at work on a chart: the page starts
// with the pointer and the tool lets go of the chart; the data window tool,
// whose values go with the screen, stays.
TEST_F(TickChartFrameTools, APageOpensWithThePointerButKeepsTheDataWindowTool) {
    const struct { int tool; int after; } cases[] = {{1, 0}, {13, 13}};
    for (const auto& c : cases) {
        Tools()->SetCurrentTool(0);
        if (c.tool == 13) {
            Command(7150 + 13);
        } else {
            Tools()->SetCurrentTool(c.tool);
            Tools()->SetPaneAttached(chart, TRUE);
        }
        ASSERT_EQ(Tools()->GetCurrentToolID(), c.tool);
        ASSERT_EQ(Tools()->GetToolPane(), chart);
        ASSERT_TRUE(OpenTickPageFile(c.tool == 13 ? "second b.xml" : "second a.xml"));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Tools()->GetCurrentToolID(), c.after) << c.tool;
        if (c.after == 0) EXPECT_EQ(Tools()->GetToolPane(), nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenPage());
    }
}

} // namespace

namespace {

// The chart hidden and shown again: the inspector lets go of it while it is
// out of sight and is on it again when it is back.
TEST_F(TickChartFrameTools, TheInspectorLeavesTheHiddenChartAndComesBack) {
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    ASSERT_EQ(pane->GetToolTarget(), chart);
    ASSERT_EQ(Tools()->GetToolPane(), chart);
    chart->ShowWindow(SW_HIDE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetToolPane(), nullptr);
    chart->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetCurrentToolID(), 13);
    EXPECT_EQ(Tools()->GetToolPane(), chart);
}

// A reload of the pane's data (its refresh) keeps the inspector on the chart
// and takes it back to the newest trade.
TEST_F(TickChartFrameTools, AReloadPutsTheInspectorBackOnTheNewestTrade) {
    Command(7163);
    ASSERT_EQ(Tools()->GetCurrentToolID(), 13);
    auto* inspector = dynamic_cast<CInspectorTool*>(Tools()->GetTool(13).get());
    ASSERT_TRUE(inspector);
    chart->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    chart->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(chart->IsFollowLatest());
    pane->SendMessage(kMsgPaneReloadQuote, 0, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tools()->GetToolPane(), chart);
    EXPECT_TRUE(chart->IsFollowLatest());
    CStockKey* key = chart->GetStockKey();
    clock.Advance(60 * 1000);
    VDPump();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(inspector->GetInspected().timeKey, key->GetTickCurrentIndex(1) - 1);
}

// The bid/ask charts picked from the pane's menu of sub-charts: a double
// click on the chart turns the inspector on for it, the inspector's labels
// follow the cursor along its axes, the chart hidden lets the inspector go
// and shown takes it back; another double click turns it off.
TEST_F(TickChartFrameTools, TheBidAskChartsTakeTheInspector) {
    auto* data = dynamic_cast<CTickModeData*>(record->GetCurrentModeData());
    ASSERT_TRUE(data);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(CTickBAChartWnd::kKind);
    kinds.Add(CTickOpenBAWnd::kKind);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    for (const int kind : {CTickBAChartWnd::kKind, CTickOpenBAWnd::kKind}) {
        SCOPED_TRACE(kind);
        pane->SendMessage(WM_COMMAND, 7515 + kind, 0);
        win32ui::PumpPendingMessages();
        auto* ba = dynamic_cast<CTickBAChartBase*>(pane->GetChild(kind));
        ASSERT_TRUE(ba && ba->GetSafeHwnd());
        ba->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(ba->GetItems().empty());
        RECT lines{};
        ASSERT_TRUE(ba->GetAreaRect(&lines, 0));
        const POINT at{(lines.left * 2 + lines.right * 3) / 5, (lines.top + lines.bottom) / 2};
        auto send = [&](UINT msg, POINT p, WPARAM flags) { ba->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); };
        auto doubleClick = [&](POINT p) {
            send(WM_LBUTTONDOWN, p, MK_LBUTTON);
            send(WM_LBUTTONUP, p, 0);
            send(WM_LBUTTONDBLCLK, p, MK_LBUTTON);
            send(WM_LBUTTONUP, p, 0);
            win32ui::PumpPendingMessages();
        };
        ASSERT_EQ(Tools()->GetCurrentToolID(), 0);
        doubleClick(at);
        EXPECT_EQ(Tools()->GetCurrentToolID(), 13);
        EXPECT_EQ(pane->GetToolTarget(), ba);
        EXPECT_EQ(Tools()->GetToolPane(), ba);
        send(WM_MOUSEMOVE, at, 0);
        win32ui::PumpPendingMessages();
        CWnd* timeLabel = ba->GetDlgItem(CTickBAChartBase::kTimeLabelId);
        CWnd* valueLabel = ba->GetDlgItem(CTickBAChartBase::kValueLabelId);
        ASSERT_TRUE(timeLabel && valueLabel);
        EXPECT_TRUE(timeLabel->GetStyle() & WS_VISIBLE);
        EXPECT_TRUE(valueLabel->GetStyle() & WS_VISIBLE);
        // Sized to their texts: the time or date on its axis under the
        // chart, the value on the label strip beside it.
        CRect t, v;
        timeLabel->GetWindowRect(&t);
        valueLabel->GetWindowRect(&v);
        ba->ScreenToClient(&t);
        ba->ScreenToClient(&v);
        EXPECT_GT(t.Width(), 20);
        EXPECT_GT(t.Height(), 5);
        EXPECT_GT(v.Width(), 10);
        EXPECT_GE(t.top, lines.bottom);
        EXPECT_TRUE(v.right <= lines.left + 4 || v.left >= lines.right) << "beside the chart";
        CString timeText;
        timeLabel->GetWindowText(timeText);
        EXPECT_GE(timeText.GetLength(), 8) << timeText.GetString();
        SavePicture(kind == CTickBAChartWnd::kKind ? "tick-bachart-inspector.png" : "tick-openba-inspector.png");
        ba->ShowWindow(SW_HIDE);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Tools()->GetToolPane(), nullptr);
        EXPECT_FALSE(timeLabel->GetStyle() & WS_VISIBLE) << "the labels go with the chart";
        ba->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Tools()->GetCurrentToolID(), 13);
        EXPECT_EQ(Tools()->GetToolPane(), ba);
        doubleClick(at);
        EXPECT_EQ(Tools()->GetCurrentToolID(), 0);
    }
}

} // namespace
