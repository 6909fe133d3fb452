// The intraday chart parts and the Hong Kong page's tick chart (the kind-9
// container's 走勢圖 tab) on the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/chart/tickkfreq.h"
#include "panes/tick/chart/tickkwnd.h"

#include "chart/datawindowitem.h"
#include "chart/toolyvaluewnd.h"
#include "dizi/qvcolortabctrl.h"
#include "panes/tick/chart/chartparts.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/chart/tickcharthkmodule.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

std::string ChartStr(const CString& s) { return s.GetString(); }
constexpr int H(int h, int m) { return (h * 60 + m) * 60; }

TEST(ChartParts, TimeToXJoinsTheSessions) {
    CChartTimeAxis axis;
    const RECT area{0, 0, 331, 100};
    EXPECT_EQ(axis.TimeToX(area, H(10, 0)), 0) << "no sessions: the left edge";
    axis.Set(H(9, 30), H(13, 0), H(12, 0), H(16, 0));   // 150 + 180 minutes over 330 pixels
    struct Case {
        int time;
        int x;
    } cases[] = {{H(9, 0), 0},    {H(9, 30), 0},   {H(10, 45), 75},  {H(12, 0), 150}, {H(12, 30), 150},
                 {H(13, 0), 150}, {H(14, 0), 210}, {H(16, 0), 330},  {H(17, 0), 330}};
    for (const Case& c : cases) EXPECT_EQ(axis.TimeToX(area, c.time), c.x) << c.time;
    EXPECT_EQ(axis.XToTime(0, area), H(9, 30));
    EXPECT_EQ(axis.XToTime(75, area), H(10, 45));
    EXPECT_EQ(axis.XToTime(210, area), H(14, 0));
    EXPECT_EQ(axis.XToTime(330, area), H(16, 0));
    // a night session joined across midnight
    CChartTimeAxis night;
    night.Set(H(15, 0), 0, 86400, H(5, 0));
    EXPECT_EQ(night.TimeToX(area, H(1, 0)), 330 * 10 / 14);
}

TEST(ChartParts, VolumeLabelStepAndScale) {
    struct Case {
        unsigned max;
        unsigned step;
    } cases[] = {{7, 3}, {0, 2}, {3, 2}, {100, 50}, {12345, 5000}, {980000, 300000}};
    for (const Case& c : cases) EXPECT_EQ(CChartVolumeAxis::LabelStep(c.max), c.step) << c.max;
    const RECT area{0, 10, 50, 111};
    EXPECT_EQ(CChartVolumeAxis::VolumeToY(0, area, 0), 110) << "no maximum: the bottom";
    EXPECT_EQ(CChartVolumeAxis::VolumeToY(50, area, 100), 60);
    EXPECT_EQ(CChartVolumeAxis::VolumeToY(100, area, 100), 10);
    EXPECT_DOUBLE_EQ(CChartVolumeAxis::YToVolume(60, area, 100), 50);
}

class HKTickChart : public TickPaneFixture {
protected:
    CHKPageWnd* ShowPage(const char* symbol) {
        auto* child = dynamic_cast<CTickHKWnd*>(ShowSubKind(symbol, CTickHKWnd::kKind, 1));
        if (!child || !child->GetModuleView()) return nullptr;
        host.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        return &child->GetModuleView()->GetPage();
    }
    void RunPage(CHKPageWnd& page, int seconds) {
        for (int s = 0; s < seconds; s += 30) {
            clock.Advance(30 * 1000);
            relayed.clear();
            VDPump();
            for (auto& [code, bytes] : relayed)
                page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
        }
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    void Picture(CWnd* w, const char* name) {
        w->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
};

// Sessions, layout, ranges and label texts of real symbols of the market.
TEST_F(HKTickChart, PartsReadTheSymbolsOfTheMarket) {
    CTickModeData settings;
    settings.SetShowBenchmark(false);
    struct Case {
        const char* symbol;
        bool benchmark;
        int end1, end2;
    } cases[] = {
        {"0700.HK", false, H(12, 0), H(16, 15)},   // type 16: 7 minutes after the closing auction
        {"0700.HK", true, H(12, 0), H(16, 18)},
        {"HSI.HK", false, H(12, 0), H(16, 10)},    // an index: 10 minutes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.benchmark ? " with benchmarks" : ""));
        CStockKey key;
        ASSERT_TRUE(key.Setup(c.symbol));
        settings.SetShowBenchmark(c.benchmark);
        CChartSessions sessions;
        int starts[2] = {}, ends[2] = {};
        EXPECT_FALSE(sessions.Read(starts, ends)) << "unbound";
        sessions.Bind(&key, &settings);
        ASSERT_TRUE(sessions.Read(starts, ends));
        EXPECT_EQ(starts[0], H(9, 30));
        EXPECT_EQ(starts[1], H(13, 0));
        EXPECT_EQ(ends[0], c.end1);
        EXPECT_EQ(ends[1], c.end2);
    }
    CStockKey index;
    ASSERT_TRUE(index.Setup("HSI.HK"));
    index.UpdateQuote();
    CChartPriceAxis axis;
    axis.BindAll(&index, &settings);
    axis.SetRange(2000000, 1700000);
    CString text;
    axis.FormatAxisPrice(1834567, text, FALSE);
    EXPECT_EQ(ChartStr(text), "18346") << "seven digits, two decimals: none shown";
    axis.FormatAxisPrice(1834567, text, TRUE);
    EXPECT_EQ(ChartStr(text), "18345.7");
    // a client too narrow for three "00:00" heights: a plot, no areas
    CChartLayout layout;
    layout.Bind(&index, &settings);
    CChartLayout::Areas a;
    EXPECT_FALSE(layout.Calc(nullptr, CRect(0, 0, 0, 0), a));
    ASSERT_TRUE(layout.Calc(nullptr, CRect(0, 0, 40, 300), a));
    EXPECT_FALSE(a.plot.IsRectEmpty());
    EXPECT_TRUE(a.price.IsRectEmpty());
    EXPECT_TRUE(a.time.IsRectEmpty());
    ASSERT_TRUE(layout.Calc(nullptr, CRect(0, 0, 400, 300), a));
    EXPECT_EQ(a.price.bottom, a.volume.top);
    EXPECT_EQ(a.price.Height() * 100 / a.plot.Height(), 67) << "two thirds price, one third volume";
    EXPECT_LT(a.priceLabel.right, a.plot.left);
}

// The third tab of the chart container: the page symbol's trades over the
// sessions, volumes a minute, labels, the data window's rows and the tips.
// Records what an update handler asks of a command.
struct FreqProbe : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

TEST_F(HKTickChart, TheKLineTabTakesThePagesToolsAndItsOwnFrequencyRules) {
    CHKPageWnd* page = ShowPage("0700.HK");
    ASSERT_NE(page, nullptr);
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page->GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetStrip()->GetTabCount(), 4);
    ASSERT_TRUE(tabs->SelectPage(3));
    auto* k = dynamic_cast<CTickKHKModuleWnd*>(tabs->GetPage(3));
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->GetSafeHwnd());
    EXPECT_EQ(page->GetHKToolTarget(), k) << "the shown K-line tab takes the drawing tools";
    EXPECT_TRUE(k->IsToolTarget());
    EXPECT_TRUE(k->ReloadDropsIndicators());
    // The tools take the tick pane above the page's module view as the
    // modules' pane (its record keeps their figures).
    EXPECT_EQ(k->GetParentWnd(), pane);
    auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetPage(2));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetParentWnd(), pane);
    CStockKey* key = page->GetStockKey();
    ASSERT_NE(key, nullptr);
    CTickModeData* settings = page->GetTickModeData(1);
    ASSERT_NE(settings, nullptr);
    // Types above 10 only with adjusted data; the shown one checked.
    const bool adjusted = key->IsAdjustDataAvailable() != FALSE;
    int seen = 0;
    UINT other = 0;
    for (UINT id = CTickKWnd::kFirstFreqCmd; id <= CTickKWnd::kLastFreqCmd; ++id) {
        const int freq = tickkfreq::FromCommand(id);
        if (freq == 0) continue;
        ++seen;
        FreqProbe probe;
        probe.m_nID = id;
        k->OnUpdateFreqCommand(&probe);
        EXPECT_EQ(probe.enabled, freq <= 10 || adjusted ? 1 : 0) << id;
        EXPECT_EQ(probe.checked, freq == CTickKWnd::GetChartFreq(key, settings) ? 1 : 0) << id;
        if (!other && probe.enabled == 1 && probe.checked == 0 && !tickkfreq::IsTick(freq)) other = id;
    }
    EXPECT_GT(seen, 0);
    // A frequency command goes into the page's record; the same one again
    // changes nothing.
    ASSERT_NE(other, 0u);
    const int chosen = tickkfreq::FromCommand(other);
    k->SendMessage(WM_COMMAND, other, 0);
    EXPECT_EQ(settings->GetFreqType(), chosen);
    k->SendMessage(WM_COMMAND, other, 0);
    EXPECT_EQ(settings->GetFreqType(), chosen);
    Picture(page, "hk_kline_tab.png");
}

TEST_F(HKTickChart, TheChartTabDrawsTheDaysTrades) {
    CHKPageWnd* page = ShowPage("0700.HK");
    ASSERT_NE(page, nullptr);
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page->GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->GetStrip()->GetSafeHwnd());
    ASSERT_EQ(tabs->GetStrip()->GetTabCount(), 4);
    ASSERT_TRUE(tabs->SelectPage(2));
    auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetPage(2));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(tabs->GetActiveChartPage(), chart);
    EXPECT_EQ(page->GetHKToolTarget(), chart) << "the chart tab takes the drawing tools";
    EXPECT_TRUE(chart->IsToolTarget());
    // the chart follows the trades as they come
    RunPage(*page, 300);

    CStockKey* key = page->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(chart->GetSessionStart(0), H(9, 30));
    EXPECT_EQ(chart->GetSessionEnd(0), H(12, 0));
    EXPECT_EQ(chart->GetSessionEnd(1), H(16, 18)) << "the closing auction to 16:08; the page shows benchmarks";
    // the range holds every trade; the volumes add up minute by minute
    int high = 0, low = 0;
    chart->GetPriceRange(high, low);
    const int n = key->GetTickCurrentIndex(1);
    ASSERT_GT(n, 10);
    long long volume = 0, bucketed = 0;
    for (int i = 0; i < n; ++i) {
        const int p = key->GetTickField(1, i, 48);
        EXPECT_LE(p, high);
        EXPECT_GE(p, low);
        volume += key->GetTickField(1, i, 51);
    }
    for (unsigned v : chart->GetMinuteVolumes()) bucketed += v;
    EXPECT_EQ(bucketed, volume);
    ASSERT_FALSE(chart->GetMinuteTimes().empty());
    EXPECT_EQ(chart->GetMinuteTimes().front() % 60, 0u);
    EXPECT_EQ(chart->GetPriceLabels()[0], CChartPriceAxis::GetReferencePrice(key)) << "label 1 is the reference";
    EXPECT_GT(chart->GetPriceLabels()[1], 0);
    // each later volume label is the value its text shows (0 for a repeat)
    CChartVolumeAxis shownAxis;
    shownAxis.BindAll(key, nullptr);
    for (int i = 1; i < CChartVolumeAxis::kLabels; ++i) {
        const unsigned v = chart->GetVolumeLabels()[i];
        if (v == 0) continue;
        double shown = -1;
        shownAxis.VolumeText(v, &shown);
        EXPECT_EQ(static_cast<unsigned>(shown), v) << i;
        EXPECT_NE(v, chart->GetVolumeLabels()[i - 1]) << i;
    }
    Picture(page, "hk_tickchart_page.png");
    const CStringArray& hours = chart->GetDrawnHours();
    ASSERT_GE(hours.GetSize(), 3);
    EXPECT_EQ(ChartStr(hours[0]), "10:00");
    for (INT_PTR i = 0; i < hours.GetSize(); ++i) EXPECT_NE(ChartStr(hours[i]), "13:00") << "12:00 already stands there";

    // the tool host's areas and the newest trade under the pointer
    struct Key {
        const char* text;
        int area;
    } keys[] = {{"1", 0}, {"2", 1}, {"x", 0}};
    for (const Key& k : keys) EXPECT_EQ(chart->FindAreaByKey(k.text, FALSE), k.area) << k.text;
    ChartAreaInfo price{};
    ASSERT_TRUE(chart->GetAreaInfo(0, &price));
    const int last = chart->GetNewestTick();
    POINT at{price.bars.right + 5, (price.area.top + price.area.bottom) / 2};
    ToolPoint point{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &at, &point));
    EXPECT_EQ(point.barIndex, last) << "right of the last trade: the last trade";
    EXPECT_EQ(point.tradeDate, key->GetField(3));
    POINT before{price.bars.left - 5, at.y};
    ToolPoint first{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &before, &first));
    EXPECT_EQ(first.barIndex, chart->GetFirstTick()) << "left of the first trade: the first trade";
    // points count as current only at the tick frequency
    ToolPoint current = point;
    current.value = key->GetTickField(1, last, 48);
    EXPECT_TRUE(chart->IsToolPointVisible(&current, 1, 0));
    EXPECT_FALSE(chart->IsToolPointVisible(&current, 8, 0));
    // stored anchors back to points: only of the trading date, the index
    // held within the trades, the price on the price step
    ToolPoint made{};
    BOOL inRange = FALSE;
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 0, point.tradeDate - 1, 0, 49000, &made, &inRange)) << "another day";
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 0, point.tradeDate, last + 50, 49123, &made, &inRange));
    EXPECT_EQ(made.barIndex, last);
    EXPECT_FALSE(inRange);
    const int stepAt = key->FindSpread(49123);
    EXPECT_EQ(static_cast<int>(made.value), 49123 - 49123 % stepAt);
    ASSERT_TRUE(chart->AnchorToToolPoint(1, 0, point.tradeDate, 0, -5, &made, &inRange));
    EXPECT_TRUE(inRange);
    ChartAreaInfo volumes{};
    ASSERT_TRUE(chart->GetAreaInfo(1, &volumes));
    EXPECT_EQ(made.value, volumes.area.top) << "a volume-area y held within the area";
    EXPECT_EQ(volumes.area.top, price.area.bottom);
    // key moves: a trade back, a price step down; on the newest trade the
    // data window follows new trades
    ToolPoint moved{};
    ASSERT_TRUE(chart->MoveToolPoint(0, &point, &moved, -1, 0));
    EXPECT_LT(moved.barIndex, last);
    EXPECT_FALSE(chart->IsFollowLatest());
    ASSERT_TRUE(chart->MoveToolPoint(0, &moved, &moved, 1, 0));
    EXPECT_EQ(moved.barIndex, last);
    EXPECT_TRUE(chart->IsFollowLatest());
    ToolPoint lower{};
    ASSERT_TRUE(chart->MoveToolPoint(0, &moved, &lower, 0, 1));
    EXPECT_EQ(lower.value, moved.value - key->FindSpread(static_cast<int>(moved.value)));
    // steps past an area's edge name the area to go on in: down from the
    // price area's low into the volumes, up from the volumes' top into the
    // prices; a step within an area stays there
    CToolPaneBase::ToolStepArea where;
    ToolPoint edge{};
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &lower, &edge, 0, 1, &where));
    EXPECT_EQ(where.area, 0);
    EXPECT_FALSE(where.intoBelow || where.intoAbove);
    int rangeHigh = 0, rangeLow = 0;
    chart->GetPriceRange(rangeHigh, rangeLow);
    ToolPoint bottom = lower;
    bottom.value = rangeLow;
    chart->MoveToolPointAcross(0, &bottom, &edge, 0, 1, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoBelow);
    ToolPoint top{};
    top.barIndex = top.timeKey = last;
    top.value = volumes.area.top;
    chart->MoveToolPointAcross(1, &top, &edge, 0, -1, &where);
    EXPECT_EQ(where.area, 0);
    EXPECT_TRUE(where.intoAbove);
    InspectItem rows[40];
    const int count = chart->InspectAt(0, point, rows, 40);
    ASSERT_GE(count, 10);
    EXPECT_EQ(ChartStr(rows[0].Label), ChartStr(CStrUtil::LoadResourceString(39016)));
    EXPECT_EQ(ChartStr(rows[0].Value), ChartStr(key->GetName()));
    EXPECT_EQ(ChartStr(rows[1].Value), ChartStr(chart->TickTimeText(last)));
    CString price48;
    key->GetPriceString(key->GetTickField(1, last, 48), price48, 0);
    EXPECT_EQ(ChartStr(rows[2].Value), ChartStr(price48));
    // a pointer on the newest trade's point names the stock
    POINT onLine{};
    ToolPoint lastPoint{};
    lastPoint.barIndex = last;
    lastPoint.value = key->GetTickField(1, last, 48);
    ASSERT_TRUE(chart->ToolPointToClient(0, &onLine, &lastPoint, FALSE, nullptr));
    const int mask = chart->HitMask(CPoint(onLine));
    EXPECT_EQ(mask & 1, 1);
    EXPECT_NE(ChartStr(chart->TipText(mask)).find(ChartStr(key->GetName())), std::string::npos);
    EXPECT_EQ(chart->HitMask(CPoint(price.area.left + 2, price.area.top + 1)) & 1, 0) << "far from the line";

    // the data window's labels follow the cross-hair
    chart->ShowValueCaption(0, 0, point, 0, TRUE);
    ASSERT_NE(chart->GetTimeLabel(), nullptr);
    EXPECT_TRUE(chart->GetTimeLabel()->GetStyle() & WS_VISIBLE);
    CString shown;
    chart->GetTimeLabel()->GetWindowText(shown);
    EXPECT_EQ(ChartStr(shown), ChartStr(chart->TickTimeText(last)));
    const int decimals = key->GetDecimalPt();
    if (decimals == 3 && key->FindSpread(49550) == 50)
        EXPECT_EQ(ChartStr(CTickChartHKModuleWnd::FormatInspectorPrice(key, 49550)), "49.550");
    Picture(chart, "hk_tickchart_cursor.png");
    chart->ShowValueCaption(0, 0, point, 0, FALSE);
    EXPECT_FALSE(chart->GetValueLabel()->GetStyle() & WS_VISIBLE);

    // a shown value on the trading date follows new trades when it stands
    // on the newest one; outside the areas the date alone counts
    struct Shown {
        int area, date, time;
        BOOL follows;
    } shownCases[] = {{0, point.tradeDate, last, TRUE},
                      {0, point.tradeDate, last - 1, FALSE},
                      {1, point.tradeDate - 1, last, FALSE},
                      {2, point.tradeDate, 0, TRUE},
                      {2, point.tradeDate - 1, 0, FALSE}};
    for (const Shown& c : shownCases) {
        SCOPED_TRACE(c.area * 10 + c.time);
        chart->OnToolObjectSelect(c.area, 0, c.date, c.time, 0);
        EXPECT_EQ(chart->IsFollowLatest(), c.follows);
    }

    // another tab takes the drawing tools away from the chart
    ASSERT_TRUE(tabs->SelectPage(1));
    EXPECT_EQ(tabs->GetActiveChartPage(), nullptr);
    EXPECT_FALSE(chart->IsToolTarget());
}

// The page's news module (kind 10): the headline grid leaves the frame's
// pixel free on the left, top and bottom, the frame is drawn in colour 70
// even on a module narrower than its columns, and the drawn-objects
// broadcast is ignored.
TEST_F(HKTickChart, TheNewsModuleFramesItsHeadlines) {
    CHKPageWnd* page = ShowPage("0700.HK");
    ASSERT_NE(page, nullptr);
    auto* news = dynamic_cast<CTickNewsHKModuleWnd*>(page->GetChild(10));
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(news->GetSafeHwnd());
    for (int width : {260, 12}) {
        SCOPED_TRACE(width);
        news->MoveWindow(0, 0, width, 120, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 50);
        ASSERT_TRUE(news->GetGrid().GetSafeHwnd());
        CRect grid;
        news->GetGrid().GetWindowRect(&grid);
        news->ScreenToClient(&grid);
        EXPECT_EQ(grid.left, 1);
        EXPECT_EQ(grid.top, 1);
        EXPECT_EQ(grid.bottom, 119);
        int widths[3] = {0, 0, 0}, full[3] = {0, 0, 0};
        ASSERT_TRUE(news->GetColumnWidths(widths, width));
        ASSERT_TRUE(news->CTickNewsWnd::GetColumnWidths(full, width - 1));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(widths[i], full[i]) << "the columns of a width one pixel smaller";
    }
    news->MoveWindow(0, 0, 260, 120, TRUE);
    EXPECT_EQ(news->SendMessage(0x607, 0, 0), 0);
    Picture(news, "hk_news_module.png");
}

} // namespace
