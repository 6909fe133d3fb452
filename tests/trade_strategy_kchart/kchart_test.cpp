// The strategy K chart: the bar window it keeps, its layout, its area keys,
// and on the simulated market the index chart that follows the quotes: a
// trade that adds no bar repaints only the newest column and the labels, a
// trade that opens a bar repaints the chart.
#include "trade/strategy/strategykchart.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/base/appwnd.h"
#include "common/controls/iconbuttonpictures.h"
#include "common/paint/colorset.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/frametools.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "quote/vdapi.h"
#include "ridaravir/drawfunc.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "../trade_reports/test_framepages.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One date serves as the clock's day, as both arguments to SetQuoteExchange and as the trade date
// expected on the newest bar, so changing it moves all of them together.
constexpr int kDate = 20240605;

// Each row runs the steps in the order a reload needs them: capacity from the pixel width, margin
// from the capacity, bar window from both, then the pixel offset. For 500 bars in 100 slots with
// margin 2, last = 500 + 2 - 1 = 501 and first = 501 - 100 + 1 = 402. Indices are inclusive and
// may run past the newest bar, which has index 499 here, so slots 500 and 501 stay empty.
TEST(StrategyKChartBars, WindowTable) {
    struct Case {
        const char* name;
        int chartWidth;
        bool tick;
        int total;
        int capacity, margin, first, last, xOffset;
    };
    // The rectangle stays 800 wide in every row, even where chartWidth is 16 or 3. That is why the
    // last two rows expect large offsets: two slots of 8 pixels leave 800 - 16 - 2 = 782 on the
    // left, one slot leaves 790.
    const RECT chart{0, 0, 800, 200};
    const Case cases[] = {
        {"thirty bars of history", 800, false, 30, 100, 2, 0, 99, 8},
        {"five hundred bars", 800, false, 500, 100, 2, 402, 501, 0},
        {"tick frequency keeps a fifth empty", 800, true, 500, 100, 20, 420, 519, 0},
        {"a width that rounds up", 804, false, 500, 101, 2, 401, 501, 0},
        {"two slots", 16, false, 10, 2, 1, 9, 10, 800 - 2 * 8 - 2},
        {"one slot", 3, false, 10, 1, 0, 9, 9, 800 - 8 - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slot is 8 pixels and a partly covered slot counts as a whole one: 804 / 8 = 100.5
        // gives 101, and a width of 3 still gives 1.
        const int capacity = CStrategyKChart::CalcBarCapacity(c.chartWidth);
        EXPECT_EQ(capacity, c.capacity);
        // The margin is a fifth of the slots for ticks (20 of 100) and two slots otherwise, but it
        // shrinks with the capacity: two slots leave one empty, and a single slot leaves none, so
        // the newest bar still has a place.
        const int margin = CStrategyKChart::CalcRightMargin(capacity, c.tick);
        EXPECT_EQ(margin, c.margin);
        const StrategyKChartBars b = CStrategyKChart::CalcReloadBars(capacity, c.total, margin);
        EXPECT_EQ(b.first, c.first);
        EXPECT_EQ(b.last, c.last);
        EXPECT_EQ(CStrategyKChart::CalcBarXOffset(c.total, capacity, chart, b.first, b.last), c.xOffset);
    }
    // A width of zero still yields one slot, so code that divides by the capacity or steps through
    // it has at least one bar to work with.
    EXPECT_EQ(CStrategyKChart::CalcBarCapacity(0), 1);
}

// The count is what the window can really show, and the lead is how many earlier bars are loaded
// with it. The fourth argument, 20, asks for 19 earlier bars, as a value over 20 bars needs the 19
// before the first one shown.
TEST(StrategyKChartBars, LoadRange) {
    int count = 0, lead = 0;
    // The window 402 to 501 has 100 slots but the bars end at index 499, so 500 - 402 = 98 are
    // loaded.
    CStrategyKChart::CalcLoadRange(100, 402, 501, 20, 500, &count, &lead);
    EXPECT_EQ(count, 98) << "the two empty slots after the newest bar load nothing";
    EXPECT_EQ(lead, 19);
    // With the window starting at bar 0 there is nothing earlier to load, so the lead falls to 0,
    // and the count stops at the 30 bars that exist.
    CStrategyKChart::CalcLoadRange(100, 0, 99, 20, 30, &count, &lead);
    EXPECT_EQ(count, 30);
    EXPECT_EQ(lead, 0);
    // Only bars 0 to 4 come before first = 5, so the lead is cut from 19 to 5. The window ends
    // well inside the 500 bars, so the count is the full 100.
    CStrategyKChart::CalcLoadRange(100, 5, 104, 20, 500, &count, &lead);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(lead, 5);
}

// FollowQuote takes the window before the quote, and the bar total after it. For day bars the
// window slides with each new bar. For minute and tick bars a new bar first uses up the empty
// slots on the right, which leaves first and last alone and lowers the margin, so most new bars
// need no scrolling.
TEST(StrategyKChartBars, FollowingTheQuotes) {
    struct Case {
        const char* name;
        int freq, total, added;
        StrategyKChartBars before, after;
    };
    // Three new minute bars do not fit in a margin of 2, so the margin is set up afresh: last =
    // 503 + 2 - 1 = 504 and first = 405. For ticks, 21 new bars overrun a margin of 20 in the same
    // way: last = 521 + 20 - 1 = 540 and first = 441. Frequency 8 is the day, 2 one minute and 1
    // the tick.
    const Case cases[] = {
        {"a day bar updated in place", 8, 500, 0, {402, 501, 2}, {402, 501, 2}},
        {"a new day bar moves the window", 8, 501, 1, {402, 501, 2}, {403, 502, 2}},
        {"a new minute bar takes an empty slot", 2, 501, 1, {402, 501, 2}, {402, 501, 1}},
        {"the slots used up: the margin starts again", 2, 503, 3, {402, 501, 2}, {405, 504, 2}},
        {"a tick bar past the margin", 1, 521, 21, {420, 519, 20}, {441, 540, 20}},
        {"fewer bars than slots: nothing moves", 8, 30, 1, {0, 99, 2}, {0, 99, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStrategyKChart::FollowQuote(c.before, 100, c.total, c.added, c.freq), c.after);
    }
}

TEST(StrategyKChartLayout, AreasAndButton) {
    // The client is first inset by 2 pixels on each side, giving 2 to 398 across and 2 to 298
    // down. The arguments 60 and 12 are the width of the price scale and the text height that
    // sizes the time scale.
    const StrategyKChartLayout l = CStrategyKChart::CalcLayout(RECT{0, 0, 400, 300}, 60, 12);
    EXPECT_EQ(l.priceScale.left, 338);
    EXPECT_EQ(l.priceScale.right, 398);
    // The strip takes 6 + 12 + 2 = 20 pixels, so it starts at 278. The chart then runs from 8 to
    // 278, a height of 270.
    EXPECT_EQ(l.timeScale.top, 298 - (6 + 12 + 2));
    EXPECT_EQ(l.chart.left, 2);
    EXPECT_EQ(l.chart.top, 2 + 6);
    EXPECT_EQ(l.chart.right, 398 - 62);
    EXPECT_EQ(l.chart.bottom, l.timeScale.top);
    const int height = l.chart.bottom - l.chart.top;
    // The volume area gets a quarter of the height in whole pixels, 270 / 4 = 67, so the price
    // area ends at 278 - 67 = 211. The two areas share that edge, with no gap and no overlap.
    EXPECT_EQ(l.price.bottom, l.chart.bottom - height / 4);
    EXPECT_EQ(l.volume.top, l.price.bottom);
    EXPECT_EQ(l.volume.bottom, l.chart.bottom);
    EXPECT_EQ(l.button.left, l.chart.left + 2);
    EXPECT_EQ(l.button.right - l.button.left, 16);
    // A low chart keeps a volume area the bars fit in, up to half the chart.
    struct Low {
        int clientHeight, volumeHeight;
    };
    // The chart height is the client height less 4 for the insets, 6 above and 20 for the time
    // scale. A client of 160 leaves 130, whose quarter of 32 is raised to the minimum. A client of
    // 100 leaves 70, where the cap of half wins with 35. A client of 400 leaves 370, and the plain
    // quarter of 92 is enough.
    for (const Low& c : {Low{160, CStrategyKChart::kVolumeMinHeight}, Low{100, (100 - 4 - 6 - 20) / 2},
                         Low{400, (400 - 4 - 6 - 20) / 4}}) {
        SCOPED_TRACE(c.clientHeight);
        const StrategyKChartLayout low = CStrategyKChart::CalcLayout(RECT{0, 0, 400, c.clientHeight}, 60, 12);
        EXPECT_EQ(low.volume.bottom - low.volume.top, c.volumeHeight);
        EXPECT_EQ(low.price.bottom, low.volume.top);
        EXPECT_EQ(low.volume.bottom, low.timeScale.top);
    }
    // Too narrow for the button; an empty client lays out nothing.
    const StrategyKChartLayout narrow = CStrategyKChart::CalcLayout(RECT{0, 0, 78, 300}, 60, 12);
    // At a width of 78 the price scale starts at 76 - 60 = 16 and the chart spans 2 to 14. Those
    // 12 pixels cannot hold the 16-pixel button, yet the chart itself is still laid out.
    EXPECT_TRUE(IsRectEmpty(&narrow.button));
    EXPECT_FALSE(IsRectEmpty(&narrow.chart));
    const StrategyKChartLayout none = CStrategyKChart::CalcLayout(RECT{0, 0, 0, 0}, 60, 12);
    EXPECT_TRUE(IsRectEmpty(&none.chart));
    EXPECT_TRUE(IsRectEmpty(&none.price));
}

// This chart has no window and no data, so the keys and the tool answers depend on neither.
TEST(StrategyKChartTools, AreaKeysAndNoTool) {
    CStrategyKChart chart;
    CString key;
    ASSERT_TRUE(chart.GetAreaKey(0, &key));
    EXPECT_EQ(key, "2");
    ASSERT_TRUE(chart.GetAreaKey(1, &key));
    EXPECT_EQ(key, "2001,5,10,2,1");
    // The area number is the fifth field of a key. A key without that field, or text that is no
    // key at all, falls back to area 0. The number is returned as written, so a 3 in the key gives
    // 3.
    const std::pair<const char*, int> finds[] = {{"2", 0}, {"2001,5,10,2,1", 1}, {"2001,5,10,2", 0}, {"x", 0},
                                                 {"2001,5,10,2,3", 3}};
    for (auto [text, area] : finds) EXPECT_EQ(chart.FindAreaByKey(text, FALSE), area) << text;
    CString trimmed = "2001,5,10,2,1";
    // Normalising drops the trailing area number, so keys that differ only in their area compare
    // equal. A key with no such field is left as it is.
    chart.NormaliseKey(&trimmed);
    EXPECT_EQ(trimmed, "2001,5,10,2");
    CString two = "2";
    chart.NormaliseKey(&two);
    EXPECT_EQ(two, "2");
    EXPECT_FALSE(chart.CanUseTool(1));
    EXPECT_EQ(chart.GetSupportedToolFlags(), 0x1001);
}

// Both values are changed from their defaults of 8 and 1 before copying, so a copy that left a
// member at its default would show up.
TEST(StrategyKChartModeData, StartsAtDayAndCopies) {
    CStrategyKChartModeData a;
    EXPECT_EQ(a.GetFreqType(), 8);
    EXPECT_EQ(a.GetChartStyle(), 1);
    a.SetFreqType(2);
    a.m_nChartStyle = 2;
    CStrategyKChartModeData b(a);
    EXPECT_EQ(b.GetFreqType(), 2);
    EXPECT_EQ(b.GetChartStyle(), 2);
    // The target of the assignment starts with its own defaults, which tests the assignment
    // operator apart from the copy constructor.
    CStrategyKChartModeData c;
    c = a;
    EXPECT_EQ(c.GetFreqType(), 2);
    EXPECT_EQ(c.GetChartStyle(), 2);
}

// The chart on the simulated market at 10:00 of a trading day.
class StrategyKChartMarket : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    // The order matters. The clock and the exchange's date are in place before the service starts,
    // so it never runs on another time. The callback is set before VDInit, so notifications can
    // arrive while mgr is still null, and Relay drops those.
    void SetUp() override {
        // The clock stands still until Run advances it, so what a test sees depends on the seconds
        // it asks for and not on how fast it runs.
        clock = std::make_unique<sim::ManualClock>(sim::ExchangeMs(kDate, 10 * 3600));
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(clock.get());
        VDSetNotifyCallback(&StrategyKChartMarket::Relay, this);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        // This delivers what the connection has queued so far, before a stock manager exists to
        // receive it.
        VDPump();
        mgr = CStockMgr2::Create(nullptr, 1);
        if (mgr) mgr->Init("test");
        ASSERT_NE(mgr, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "kchart", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CRect(0, 0, 600, 320), nullptr, 0));
    }
    // Teardown goes in reverse: the chart before its parent window, and both before the stock
    // manager. Clearing mgr before VDFini makes Relay ignore anything sent during shutdown. The
    // clock and the callback are taken back from the service while the fixture they point into is
    // still alive.
    void TearDown() override {
        chart.reset();
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        CStockMgr2::Destroy();
        mgr = nullptr;
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    // The quote service's notifications reach the stock manager as the
    // program's quote window hands them on: the record, kind in wParam.
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        // The context is the fixture passed to VDSetNotifyCallback, since a static function has no
        // object of its own.
        auto* self = static_cast<StrategyKChartMarket*>(ctx);
        if (msg != WM_QUOTE_NOTIFY || !self->mgr) return;
        void* record = nullptr;
        int code = 0;
        if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) return;
        // The record is counted before it is handed on, whatever symbol it is about. SendMessage
        // returns only after the manager has handled the message, so once Run returns the counts
        // and the chart are in step.
        ++self->kinds[static_cast<int>(kind)];
        ::SendMessage(self->mgr->GetSafeHwnd(), WM_VT_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(record));
    }
    // The frequency is set before the window is created, so the first load already uses it. The
    // pump between Create and Reload lets notifications caused by the creation arrive first, and
    // the final UpdateWindow leaves no painting pending when a test begins.
    void Open(int freq) {
        chart = std::make_unique<CStrategyKChart>();
        chart->GetModeData().SetFreqType(freq);
        ASSERT_TRUE(chart->Create(&parent, CRect(0, 0, 580, 280)));
        VDPump();
        ASSERT_TRUE(chart->Reload());
        parent.ShowWindow(SW_SHOW);
        chart->UpdateWindow();
    }
    void Run(int seconds) {
        // The clock counts milliseconds. Widening before the multiplication keeps the product out
        // of int range limits.
        clock->Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }
    // Members are destroyed in reverse order, so the temporary home outlives the clock, the parent
    // window and the chart.
    sorvik::test::TempHome home;
    std::unique_ptr<sim::ManualClock> clock;
    CStockMgr2* mgr = nullptr;
    CWnd parent;
    std::unique_ptr<CStrategyKChart> chart;
    // Notifications seen so far by kind. Reading a kind that has not come yet inserts a zero, so
    // tests can add entries up without looking them up first.
    std::map<int, int> kinds;
};

// The expected window is worked out from the bar count and capacity at hand, as both depend on the
// simulated history and the window's size.
TEST_F(StrategyKChartMarket, LoadsTheIndexAndKeepsTheNewestBarInView) {
    Open(8);
    CTAObj* engine = chart->GetEngine();
    const int total = engine->GetTotalBarCount();
    ASSERT_GT(total, 0);
    const int capacity = chart->GetCapacity();
    ASSERT_GT(capacity, 1);
    const StrategyKChartBars& b = chart->GetBars();
    // With fewer bars than slots the window is simply all slots from 0, so last is capacity - 1
    // and the free slots lie to the right of the newest bar.
    if (total < capacity) {
        EXPECT_EQ(b.last, capacity - 1);
    } else {
        EXPECT_EQ(b.last, total + b.margin - 1);
        EXPECT_EQ(b.margin, 2);
    }
    // The window spans exactly the capacity, both ends included. The lower limit of 0 keeps first
    // a valid bar index.
    EXPECT_EQ(b.first, std::max(b.last - capacity + 1, 0));
    auto price = engine->GetPriceSeries();
    ASSERT_TRUE(price);
    // GetVisibleEnd is one past the last visible bar, so the newest one shown is at the end less
    // one.
    EXPECT_EQ(price->GetBars()[price->GetVisibleEnd() - 1].tradeDate, kDate) << "today's bar is the newest shown";
    // The record's chart style (candles) chooses the engine's bar drawing,
    // at every reload.
    EXPECT_EQ(engine->GetChartSettings().main.type, 1);
    // The style is changed in the record alone. It reaches the engine through the Reload that
    // follows.
    chart->GetModeData().m_nChartStyle = 2;
    ASSERT_TRUE(chart->Reload());
    EXPECT_EQ(engine->GetChartSettings().main.type, 2);
}

TEST_F(StrategyKChartMarket, TradeWithoutNewBarRepaintsOnlyTheNewestColumnAndLabels) {
    Open(8);
    chart->UpdateWindow();
    const int total = chart->GetEngine()->GetTotalBarCount();
    // Opening the chart has already counted notifications. Clearing them makes the loop below wait
    // for a trade that comes after the chart is painted.
    kinds.clear();
    // The loop steps one second at a time and stops at the first trade, so the last update
    // examined below belongs to it. Sixty seconds without a trade fail the assertion that follows.
    for (int i = 0; i < 60 && kinds[VDS_QUOTE_TICK] + kinds[VDS_TICK] == 0; ++i) Run(1);
    ASSERT_GT(kinds[VDS_QUOTE_TICK] + kinds[VDS_TICK], 0) << "the index traded";
    EXPECT_EQ(chart->GetEngine()->GetTotalBarCount(), total);
    // A new high or low rescales the price axis and moves every bar, so a full repaint is right
    // then and the test has nothing to measure.
    if (chart->WasLastUpdateFull()) GTEST_SKIP() << "the trade moved the visible price range";
    const auto& rects = chart->GetLastUpdateRects();
    ASSERT_FALSE(rects.empty());
    const RECT column = chart->GetLastBarRect();
    // The first rectangle is the newest bar's column, compared by its horizontal edges because
    // each area has its own top and bottom.
    EXPECT_EQ(rects.front().left, column.left);
    EXPECT_EQ(rects.front().right, column.right);
    RECT client;
    chart->GetClientRect(&client);
    // The column of each area and their title labels: a small part of the chart.
    EXPECT_LE(rects.size(), 4u);
    long area = 0;
    for (const RECT& r : rects) area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    // The sum of the rectangles must stay under a quarter of the client area, written as a
    // multiplication to avoid rounding by division.
    EXPECT_LT(area * 4, static_cast<long>(client.right) * client.bottom);
    chart->UpdateWindow();
}

// A trade is on screen when its notification has been handled, whether it
// repainted the newest column or the whole chart (a new minute bar).
TEST_F(StrategyKChartMarket, TradesArePaintedAtOnce) {
    Open(2);   // one-minute bars: both kinds of repaint within two minutes
    chart->UpdateWindow();
    int checked = 0;
    // Starting at 10:00:00, 130 seconds pass two minute boundaries, so bars are both updated and
    // opened along the way.
    for (int i = 0; i < 130; ++i) {
        const int trades = kinds[VDS_QUOTE_TICK] + kinds[VDS_TICK];
        // These kinds reload data instead of adding a trade. They are counted before the second
        // runs, to tell whether one of them came with the trade.
        const int others = kinds[VDS_QUOTE] + kinds[VDS_DB_DATA] + kinds[VDS_TICK_RELOAD] + kinds[VDS_BAR_DATA];
        Run(1);
        if (kinds[VDS_QUOTE_TICK] + kinds[VDS_TICK] == trades) continue;
        // A reload notification in the same second repaints at the next idle paint.
        if (kinds[VDS_QUOTE] + kinds[VDS_DB_DATA] + kinds[VDS_TICK_RELOAD] + kinds[VDS_BAR_DATA] != others) {
            chart->UpdateWindow();
            continue;
        }
        // No update region may be left, as the trade's handler has painted already. The test makes
        // no UpdateWindow call of its own before this check, since that would hide a late repaint.
        EXPECT_FALSE(chart->GetUpdateRect(nullptr)) << "second " << i << (chart->WasLastUpdateFull() ? " (full)" : "");
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the index traded";
}

// What a trade's partial repaint leaves on screen is what a full repaint
// draws, trade after trade.
TEST_F(StrategyKChartMarket, PartialRepaintsShowWhatAFullRepaintDraws) {
    Open(8);
    chart->UpdateWindow();
    // The files are read in binary mode so that the comparison covers the exact bytes.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string partial = home.str() + "/partial.png", full = home.str() + "/full.png";
    int compared = 0;
    // Four minutes of market time at most, ended early after three comparisons. Seconds whose last
    // update was full or empty are passed over, as they leave no partial result to check.
    for (int i = 0; i < 240 && compared < 3; ++i) {
        Run(1);
        if (chart->WasLastUpdateFull() || chart->GetLastUpdateRects().empty()) {
            chart->UpdateWindow();
            continue;
        }
        chart->UpdateWindow();
        ASSERT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), partial.c_str()));
        // Marking the whole client dirty forces every pixel to be drawn again from the same data.
        // The clock has not moved in between, so any difference comes from the partial repaint.
        chart->Invalidate(FALSE);
        chart->UpdateWindow();
        ASSERT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), full.c_str()));
        const std::string a = read(partial), b = read(full);
        // Two files that could not be read would compare equal, so an empty one is ruled out
        // first.
        ASSERT_FALSE(a.empty());
        // A plain boolean comparison keeps the bytes of both pictures out of the failure message.
        EXPECT_TRUE(a == b) << "trade " << i;
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "no trade left the bars and ranges in place";
}

TEST_F(StrategyKChartMarket, TradeOpeningANewMinuteBarRepaintsAll) {
    Open(2);   // one-minute bars
    chart->UpdateWindow();
    const int total = chart->GetEngine()->GetTotalBarCount();
    const StrategyKChartBars before = chart->GetBars();
    // The clock starts on a full minute, so 61 seconds lead into the next one with a second to
    // spare for a trade.
    Run(61);
    EXPECT_GT(chart->GetEngine()->GetTotalBarCount(), total);
    EXPECT_TRUE(chart->WasLastUpdateFull());
    // The bound is not strict, because a new minute bar may take an empty slot, which leaves last
    // unchanged.
    EXPECT_GE(chart->GetBars().last, before.last) << "the newest bar stays in view";
}

// Two calls that must leave the window as it was: a kind the chart does not act on, sent with the
// index's own symbol, and a trade of a symbol other than the index. Both return 0.
TEST_F(StrategyKChartMarket, OtherNotificationsChangeNothing) {
    Open(8);
    const StrategyKChartBars before = chart->GetBars();
    CStockKey* key = chart->GetStockKey();
    EXPECT_EQ(chart->SendMessage(CStrategyKChart::kQuoteNotifyMsg, 7, reinterpret_cast<LPARAM>(key->GetID().GetString())), 0);
    EXPECT_EQ(chart->OnQuoteNotify(VDS_TICK, reinterpret_cast<LPARAM>("2330.TW"), "2330.TW"), 0);
    EXPECT_EQ(chart->GetBars(), before);
}

// The stock manager hands the chart every symbol's notifications: only a
// record about the index reloads and repaints it.
TEST_F(StrategyKChartMarket, NotificationsAboutOtherSymbolsLeaveTheChartAlone) {
    Open(8);
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    // Builds a zeroed record with just a symbol and a 16-bit value. The value is copied bytewise
    // to its offset, which needs no named field and no particular alignment.
    auto record = [](const char* symbol, int16_t at20) {
        VDSSymbolRecord rec{};
        std::snprintf(rec.symbol, sizeof rec.symbol, "%s", symbol);
        std::memcpy(reinterpret_cast<char*>(&rec) + VDS_OFS_KIND16, &at20, sizeof at20);
        return rec;
    };
    // The bar record carries the chart's own frequency, so the symbol is the one thing that can
    // make the chart turn it down.
    const int16_t barKind = static_cast<int16_t>(CStockKey::beta_From(chart->GetEffectiveFrequency(), FALSE));
    struct Case { int kind; int16_t at20; const char* what; };
    for (const Case& c : {Case{VDS_QUOTE, 0, "quote"}, Case{VDS_TICK_RELOAD, 1, "tick reload"},
                          Case{VDS_DB_DATA, 0, "stored data"}, Case{VDS_BAR_DATA, barKind, "bar data"}}) {
        // Each case starts with nothing to repaint. Without this, a region left by an earlier case
        // would look like a reaction to this one.
        chart->UpdateWindow();
        ASSERT_FALSE(chart->GetUpdateRect(nullptr, FALSE));
        // The record lives on the stack, which is enough because SendMessage returns after the
        // handler is done with it.
        VDSSymbolRecord other = record("2330.TW", c.at20);
        EXPECT_EQ(chart->SendMessage(CStrategyKChart::kQuoteNotifyMsg, c.kind, reinterpret_cast<LPARAM>(&other)), 0);
        EXPECT_FALSE(chart->GetUpdateRect(nullptr, FALSE)) << c.what << " of another symbol";
    }
    // The index's own quote repaints the whole chart.
    chart->UpdateWindow();
    VDSSymbolRecord own = record(key->GetID().GetString(), 0);
    chart->SendMessage(CStrategyKChart::kQuoteNotifyMsg, VDS_QUOTE, reinterpret_cast<LPARAM>(&own));
    RECT dirty{};
    // The update is still pending here, unlike after a trade: a quote invalidates the client and
    // leaves the painting for later.
    EXPECT_TRUE(chart->GetUpdateRect(&dirty, FALSE));
    RECT client;
    chart->GetClientRect(&client);
    EXPECT_TRUE(EqualRect(&dirty, &client));
    chart->UpdateWindow();
}

// What a menu or bar item of the frequency commands is told.
class FreqItemState : public CCmdUI {
public:
    BOOL enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
};

TEST_F(StrategyKChartMarket, FrequencyItemsAreCheckedForTheShownFrequency) {
    Open(8);
    int checkedItems = 0;
    // Each command is asked through the same update route that menus and bars use, and its enabled
    // state must agree with IsFrequencyCommandEnabled.
    for (UINT id = CStrategyKChart::kFirstFreqCmd; id <= CStrategyKChart::kLastFreqCmd; ++id) {
        FreqItemState state;
        state.m_nID = id;
        ASSERT_TRUE(chart->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) << id;
        EXPECT_EQ(state.enabled, chart->IsFrequencyCommandEnabled(id)) << id;
        // The comparison adds one for a checked item. An item whose handler made no SetCheck call
        // keeps -1 and adds nothing.
        checkedItems += state.checked == 1;
    }
    EXPECT_EQ(checkedItems, 1) << "the day frequency alone";
    // The command itself changes the frequency through the same routing.
    ASSERT_TRUE(chart->OnCmdMsg(CStrategyKChart::kFirstFreqCmd, CN_COMMAND, nullptr, nullptr));
    // A fresh state is used, so the check mark read below comes from the query made after the
    // command.
    FreqItemState first;
    first.m_nID = CStrategyKChart::kFirstFreqCmd;
    chart->OnCmdMsg(first.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &first, nullptr);
    EXPECT_EQ(first.checked, 1);
    EXPECT_NE(chart->GetModeData().GetFreqType(), 8);
}

TEST_F(StrategyKChartMarket, TheFrequencyButtonShowsTheArrow) {
    Open(8);
    CWnd* button = chart->GetDlgItem(CStrategyKChart::kFreqButtonId);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible());
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    // WM_SETCURSOR carries the window under the mouse in wParam, here the child button, and the
    // message goes to the parent. The cross set beforehand makes sure that the arrow seen
    // afterwards was set by this call. A true result stops further cursor handling.
    EXPECT_TRUE(chart->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(button->GetSafeHwnd()),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
    // Elsewhere the window's own cursor, the arrow, whatever was shown before.
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    chart->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(chart->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

// A main frame with drawing tools, for a chart placed in it.
class ToolsFrame : public CTestFramePages, public IFrameTools {
public:
    CToolMgr* tools = nullptr;
    CToolMgr* GetToolMgr() const override { return tools; }
    CControlBar* GetToolOptionBar() const override { return nullptr; }
    void HideToolOptionBar(BOOL) override {}
    CControlBar* GetWebBar() const override { return nullptr; }
    int GetPaneToolbarIconId(UINT) override { return -1; }
    BOOL UpdatePaneToolbarSplitButton(UINT, UINT) override { return FALSE; }
};

// With a drawing tool chosen for another chart, clicks, moves and keys on
// the strategy chart leave the tool where it was: nothing attaches it here.
TEST_F(StrategyKChartMarket, MouseAndKeysLeaveTheDrawingToolAlone) {
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(nullptr));
    // A tool is chosen up front, so a chart that attached tools on a click would have one to take.
    ASSERT_TRUE(tools.SetCurrentTool(CToolMgr::kTrend));
    auto* frame = new ToolsFrame;
    frame->tools = &tools;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400)));
    {
        // The inner scope destroys the chart while its parent frame still exists.
        CStrategyKChart inFrame;
        ASSERT_TRUE(inFrame.Create(frame, CRect(0, 0, 580, 280)));
        VDPump();
        const LPARAM at = MAKELPARAM(200, 100);
        for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE})
            inFrame.SendMessage(msg, msg == WM_MOUSEMOVE ? 0 : MK_LBUTTON, at);
        for (UINT msg : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) inFrame.SendMessage(msg, VK_SPACE, 1);
        // The tool manager must have no pane, must not report the tool on this chart, and must
        // still hold the same tool, so the messages have neither moved nor dropped it.
        EXPECT_EQ(tools.GetToolPane(), nullptr);
        EXPECT_FALSE(tools.IsToolOn(&inFrame));
        EXPECT_EQ(tools.GetCurrentToolID(), CToolMgr::kTrend);
    }
    frame->DestroyWindow();
}

// Without the index in the quote pool the frequency items change nothing.
TEST_F(StrategyKChartMarket, WithoutTheIndexTheFrequencyStays) {
    // This chart has no window and was never loaded, so it has no stock key. Both the command and
    // the button must cope with that and leave the frequency at its default of 8.
    CStrategyKChart idle;
    ASSERT_EQ(idle.GetStockKey(), nullptr);
    idle.OnFrequencyCommand(CStrategyKChart::kFirstFreqCmd + 1);
    idle.OnFrequencyButton();
    EXPECT_EQ(idle.GetModeData().GetFreqType(), 8);
}

// The button's pictures are the first images of bitmaps 9564 (normal) and
// 9565 (under the mouse), the grey mask left out: the button draws the
// normal picture's pixels.
TEST_F(StrategyKChartMarket, TheFrequencyButtonShowsItsTwoBitmaps) {
    Open(8);
    const CIconButtonPictures& pictures = chart->GetFreqButtonPictures();
    ASSERT_TRUE(pictures.IsLoaded());
    EXPECT_NE(pictures.GetIcon(0), pictures.GetIcon(1));
    CBitmap normal;
    // The bitmap is loaded separately from the button's own pictures, which gives an independent
    // source to compare with.
    ASSERT_TRUE(normal.LoadBitmap(CStrategyKChart::kButtonBitmap));
    CDC source;
    source.CreateCompatibleDC(nullptr);
    // The earlier bitmap is kept so that it can be selected back, as GDI does not delete a bitmap
    // while a device context holds it.
    CBitmap* old = source.SelectObject(&normal);
    CMemDC printed;
    CDC* dc = printed.GetDC(CStrategyKChart::kButtonSize, CStrategyKChart::kButtonSize);
    ASSERT_NE(dc, nullptr);
    chart->GetFreqButton().Printing(dc, 0, 0, CStrategyKChart::kButtonSize, CStrategyKChart::kButtonSize);
    int drawn = 0, same = 0;
    for (int y = 0; y < CStrategyKChart::kButtonSize; ++y)
        for (int x = 0; x < CStrategyKChart::kButtonSize; ++x) {
            const COLORREF c = source.GetPixel(x, y);
            // Mask pixels are transparent in the button, so what lies behind them says nothing
            // about the picture.
            if (c == CIconButtonPictures::kMask) continue;
            ++drawn;
            same += dc->GetPixel(x, y) == c;
        }
    source.SelectObject(old);
    ASSERT_GT(drawn, 0);
    // More than half of the unmasked pixels must match exactly. This leaves room for what the
    // button draws over its picture, yet still tells the picture from a blank button.
    EXPECT_GT(same, drawn / 2) << same << " of " << drawn;
    // A picture that cannot be read fails, keeping nothing.
    CIconButtonPictures missing;
    // The first bitmap is the one loaded above, so the failure comes from the second. Load
    // therefore succeeds with both pictures or not at all.
    EXPECT_FALSE(missing.Load(CStrategyKChart::kButtonBitmap, 1));
    EXPECT_FALSE(missing.IsLoaded());
}

// The dates are written in the time-scale strip under the volume area, in
// the time-axis colour; the price area's plot reaches down to the volume
// area, which ends at the strip.
TEST_F(StrategyKChartMarket, TheDatesSitInTheStripUnderTheVolume) {
    Open(8);
    const StrategyKChartLayout& l = chart->GetLayout();
    // The engine's own plot rectangle must agree with the layout, or the bars would be scaled for
    // a different height than the one reserved for them.
    EXPECT_EQ(chart->GetEngine()->GetMainRect().bottom, l.price.bottom);
    CRect client;
    chart->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    // Drawing into a memory context of the client's size keeps the layout's coordinates valid for
    // reading pixels.
    chart->Draw(dc, client);
    CColorSet* colors = GetColorSetOfWnd(chart.get());
    if (!colors) {
        // The fallback is static because the pointer taken here is used after this block has
        // ended.
        static CColorSet fallback;
        CColorSet::LoadPresets(kColorSetResourceId);
        fallback.SelectPreset(0);
        colors = &fallback;
    }
    const COLORREF date = colors->GetColor(74);
    // Counts the pixels in a rectangle that have exactly the date colour. Right and bottom are
    // exclusive, as in any RECT.
    auto count = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) == date;
        return n;
    };
    EXPECT_GT(count(l.timeScale), 20) << "the dates in the strip";
    // The leftmost date starts at the chart's left edge, nothing over it.
    const RECT first{l.timeScale.left, l.timeScale.top, l.timeScale.left + 12, l.timeScale.bottom};
    EXPECT_GT(count(first), 0);
    // The lowest four rows of the volume area touch the strip, so a date written too high would
    // show up there first.
    const RECT volumeRows{l.volume.left, l.volume.bottom - 4, l.volume.right, l.volume.bottom};
    EXPECT_EQ(count(volumeRows), 0) << "no date over the volume bars";
}

// A click on the frequency button opens the frequency list with the shown
// frequency checked; the item picked there becomes the chart's frequency.
TEST_F(StrategyKChartMarket, TheFrequencyButtonOpensTheFrequencyList) {
    Open(8);
    CWnd* button = chart->GetDlgItem(CStrategyKChart::kFreqButtonId);
    ASSERT_TRUE(button && button->IsWindowVisible());
    std::vector<UINT> ids;
    UINT checked = 0;
    // The responder stands in for the user: it notes the items of the list and returns the command
    // to pick. It captures locals by reference, so it must be removed before the test returns.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* item = popup->GetControl(i);
            ids.push_back(static_cast<UINT>(item->GetID()));
            if (item->GetChecked()) checked = static_cast<UINT>(item->GetID());
        }
        return 8583;   // one-minute bars
    });
    CRect r;
    // GetWindowRect gives screen coordinates, which is what the simulated screen mouse takes.
    button->GetWindowRect(&r);
    win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    win32ui::SimulateScreenMouse(WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
    win32ui::PumpPendingMessages();
    // The responder is removed ahead of the assertions, because a failing ASSERT returns at once
    // and would leave it pointing at dead locals.
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_FALSE(ids.empty()) << "the click opened the list";
    EXPECT_EQ(ids.front(), CStrategyKChart::kFirstFreqCmd);
    EXPECT_EQ(checked, 8595u) << "the day frequency is checked";
    const bool adjusted = chart->GetStockKey()->IsAdjustDataAvailable() != FALSE;
    // The test accepts either state of the data: command 8598 must be in the list exactly when
    // adjusted data is available.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 8598u) != ids.end(), adjusted)
        << "the adjusted frequencies only with adjusted data";
    EXPECT_EQ(chart->GetModeData().GetFreqType(), 2) << "one-minute bars stored";
    // The effective frequency is checked beside the stored one, as the pick has to reach the data
    // shown as well as the record.
    EXPECT_EQ(chart->GetEffectiveFrequency(), 2);
}

// A point handed in for the read-outs shows the price beside the scale and
// the bar's date on the time scale; with the flag clear both hide.
TEST_F(StrategyKChartMarket, ValueReadoutsFollowTheHandedPoint) {
    Open(8);
    CTAObj* engine = chart->GetEngine();
    ToolPoint pt;
    pt.barIndex = 0;
    // The middle of the price range is certain to lie inside the area, whatever prices the
    // simulated market produced.
    pt.value = (engine->GetChartMax(0) + engine->GetChartMin(0)) / 2;
    chart->ShowValueCaption(pt.value, 0, pt, RGB(255, 255, 255), TRUE);
    CToolYValueWnd* price = chart->GetPriceReadout();
    CToolYValueWnd* time = chart->GetTimeReadout();
    ASSERT_TRUE(price && time);
    EXPECT_EQ(price->GetDlgCtrlID(), 9000);
    ASSERT_TRUE(price->IsWindowVisible());
    ASSERT_TRUE(time->IsWindowVisible());
    CString priceText, timeText;
    price->GetWindowText(priceText);
    time->GetWindowText(timeText);
    EXPECT_FALSE(priceText.IsEmpty());
    // The slash shows that the text is a date and not some other value.
    EXPECT_NE(timeText.Find('/'), -1) << timeText.GetString();
    CRect at, scale(chart->GetLayout().priceScale);
    time->GetWindowRect(&at);
    // The read-out's rectangle comes in screen coordinates and has to be converted before it is
    // compared with the layout, which is in client coordinates.
    chart->ScreenToClient(&at);
    EXPECT_LE(at.right, scale.right) << "within the price scale's right edge";
    EXPECT_GE(at.top, chart->GetLayout().timeScale.top) << "on the time-scale strip, under the volume area";
    // SORVIK_PICS names a folder in which the pictures are kept. Without it they go to the test's
    // temporary home.
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : home.str()) + "/strategy-kchart-readout.png";
    parent.ShowWindow(SW_SHOW);
    chart->UpdateWindow();
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), path.c_str()));
    chart->ShowValueCaption(pt.value, 0, pt, RGB(255, 255, 255), FALSE);
    EXPECT_FALSE(price->IsWindowVisible());
    EXPECT_FALSE(time->IsWindowVisible());
}

// The tool host's areas and its mappings between pixels and chart terms.
TEST_F(StrategyKChartMarket, AreasMapPixelsAndChartTerms) {
    Open(8);
    EXPECT_TRUE(chart->GetStyle() & WS_CLIPCHILDREN) << "the chart clips its button and read-outs";
    // This is a reference to the chart's own layout, so it follows a later resize. The points
    // below are copies and keep their values.
    const StrategyKChartLayout& l = chart->GetLayout();
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    EXPECT_TRUE(EqualRect(&info.area, &l.price));
    EXPECT_LT(info.bars.left, info.bars.right) << "the x range of the visible bars";
    EXPECT_EQ(info.frequency, chart->GetEffectiveFrequency());
    ASSERT_TRUE(chart->GetAreaInfo(1, &info));
    EXPECT_TRUE(EqualRect(&info.area, &l.volume));
    // Areas are numbered 0 and 1, and the indices just outside that range are refused.
    EXPECT_FALSE(chart->GetAreaInfo(2, &info));
    EXPECT_FALSE(chart->GetAreaInfo(-1, &info));
    RECT tools{};
    // Area -1 is accepted here, unlike in GetAreaInfo, and stands for the price and volume areas
    // together.
    ASSERT_TRUE(chart->GetAreaRect(&tools, -1)) << "the tools' whole area";
    EXPECT_TRUE(EqualRect(&tools, &l.chart));

    // A point in the price area: the hit test names it and fills its information.
    POINT at{(l.price.left + l.price.right) / 2, (l.price.top + l.price.bottom) / 2};
    ChartAreaInfo hit;
    EXPECT_EQ(chart->HitTestArea(&at, &hit, FALSE), 0);
    EXPECT_TRUE(EqualRect(&hit.area, &l.price));
    POINT low{at.x, (l.volume.top + l.volume.bottom) / 2};
    // The hit test also works without an information record, when only the area number is wanted.
    EXPECT_EQ(chart->HitTestArea(&low, nullptr, FALSE), 1);

    // Pixel to chart terms and back lands on the same bar's column.
    ToolPoint pt;
    ASSERT_TRUE(chart->PointToToolPoint(0, &at, &pt));
    // The value at mid-height must fall within the engine's price range, with a tolerance of 1 on
    // either side.
    EXPECT_GT(pt.value, chart->GetEngine()->GetChartMin(0) - 1);
    EXPECT_LT(pt.value, chart->GetEngine()->GetChartMax(0) + 1);
    POINT back{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &pt, &back));
    // Chart terms hold a bar index, so x comes back as that bar's position and may differ from the
    // click by up to one slot. The price is continuous, so y is held to 2 pixels.
    EXPECT_LE(std::abs(back.x - at.x), CStrategyKChart::kBarPixels);
    EXPECT_LE(std::abs(back.y - at.y), 2);
    BOOL found = FALSE;
    POINT client{};
    EXPECT_TRUE(chart->ToolPointToClient(0, &client, &pt, FALSE, &found));
    EXPECT_TRUE(found);
    // Both conversions must give the same x for the same bar, or tools would be drawn beside the
    // spot they were placed on.
    EXPECT_EQ(client.x, back.x);
    CString text;
    ASSERT_TRUE(chart->FormatValue(0, pt.value, &text));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_FALSE(chart->FormatValue(3, pt.value, &text));

    // Too small for any area: no information, no mapping.
    chart->MoveWindow(0, 0, 10, 10);
    EXPECT_FALSE(chart->GetAreaInfo(0, &info));
    EXPECT_FALSE(chart->PointToToolPoint(0, &at, &pt));
}

TEST_F(StrategyKChartMarket, TooSmallForALineDrawsFramesOnly) {
    Open(8);
    // With the layout test's text height of 12, a client of 40 leaves 40 - 4 - 6 - 20 = 10 pixels
    // for both areas, and the volume takes half of them. The price area is then far below the 14
    // pixels checked here, and the button is hidden.
    chart->MoveWindow(0, 0, 200, 40);
    chart->UpdateWindow();
    const StrategyKChartLayout& l = chart->GetLayout();
    EXPECT_LT(l.price.bottom - l.price.top, 14);
    CWnd* button = chart->GetDlgItem(CStrategyKChart::kFreqButtonId);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsWindowVisible());
}

TEST_F(StrategyKChartMarket, Picture) {
    Open(8);
    Run(5);
    // The condition is never true, so the pump runs to its time limit and lets pending work settle
    // before the picture is taken.
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : home.str()) + "/strategy-kchart.png";
    // The test checks that the picture can be written. What it shows is left to a person to look
    // at.
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), path.c_str()));
    // As low as in the strategy order view at its usual size.
    chart->MoveWindow(0, 0, 550, 200);
    chart->UpdateWindow();
    const std::string low = (folder ? std::string(folder) : home.str()) + "/strategy-kchart-low.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), low.c_str()));
}

} // namespace
