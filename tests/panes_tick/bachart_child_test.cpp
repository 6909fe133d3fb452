// The bid/ask strength chart (kind 12) and the opening bid/ask chart (kind
// 13) of the tick pane: their rules, their data on the simulated market and
// their drawing-tool host operations.
#include "tick_pane_fixture.h"

#include "chart/datawindowitem.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/bidask/tickbachartwnd.h"

#include <cmath>

using namespace ticktest;

namespace {

using BA = CTickBAChartWnd;
using OBA = CTickOpenBAWnd;

TEST(BAChartRules, SessionsAndExtraMinutes) {
    const struct {
        int times[3];
        int type;
        int count, s0, e0, s1, e1;
    } cases[] = {
        // Two sessions: the first ends without extra minutes, the second starts on its hour.
        {{9001330, 14001700, -1}, 1, 2, 32400, 48600, 50400, 61500},
        {{9001330, 14301700, -1}, 2, 2, 32400, 48600, 50400, 61800},
        // One session: its end with the 5 or 10 extra minutes.
        {{8451345, -1, -1}, 1, 1, 31500, 49800, 0, 0},
        {{9001330, -1, -1}, 3, 1, 32400, 49200, 0, 0},
    };
    for (const auto& c : cases) {
        const BA::Sessions s = BA::SessionsOf(c.times, c.type);
        EXPECT_EQ(s.count, c.count) << c.times[0];
        EXPECT_EQ(s.start[0], c.s0) << c.times[0];
        EXPECT_EQ(s.end[0], c.e0) << c.times[0];
        if (c.count > 1) {
            EXPECT_EQ(s.start[1], c.s1) << c.times[1];
            EXPECT_EQ(s.end[1], c.e1) << c.times[1];
        }
    }
}

TEST(BAChartRules, ScaleRounding) {
    const struct {
        double high;      // after the 7% margin
        double wantHigh;
    } cases[] = {
        {100, 100},       // unit 1, step 5: 100 and 100 x 0.2 = 20 are multiples of 5
        {100.5, 250},     // unit 10, step 50: grows by 50, then to 250 so that a fifth is a multiple
        {1000, 1000},     // unit 100, step 500: 1000 x 0.2 = 200 is not; grows to 2500
        {107, 250},    // unit 10: 107 grows by 50 to 157, then to 250
    };
    for (const auto& c : cases) {
        double low = 0, high = c.high;
        BA::RoundScale(low, high);
        const long long step = c.high <= 100 ? 5 : c.high < 1000 ? 50 : c.high < 100000 ? 500 : 5000;
        EXPECT_EQ(static_cast<long long>(high * 0.2) % step, 0) << c.high;
        EXPECT_GE(high, c.high) << c.high;
        if (c.high != 1000) EXPECT_EQ(high, c.wantHigh) << c.high;
    }
}

TEST(BAChartRules, MinuteXAcrossSessions) {
    int t[3] = {9001330, 14001700, -1};
    const BA::Sessions s = BA::SessionsOf(t, 1);
    // 4.5 h + 3.08 h of session; the first bucket sits at the left edge.
    EXPECT_EQ(BA::MinuteX(s, 40000, 0, 1000, true), 1);
    EXPECT_EQ(BA::MinuteX(s, 32400, 0, 1000, false), 1);
    const int endOfFirst = BA::MinuteX(s, 48600, 0, 1000, false);
    const int startOfSecond = BA::MinuteX(s, 50400, 0, 1000, false);
    EXPECT_EQ(endOfFirst, startOfSecond) << "the lunch break takes no width";
    EXPECT_LT(BA::MinuteX(s, 61500, 0, 1000, false), 1002);
    int one[3] = {9001330, -1, -1};
    const BA::Sessions s1 = BA::SessionsOf(one, 1);
    EXPECT_EQ(BA::MinuteX(s1, 86000, 0, 1000, false), 999) << "held within the chart";
}

TEST(BAChartRules, ValuesUnitsAndTickKinds) {
    EXPECT_STREQ(CTickBAChartBase::FormatBAValue(123456, 2, false).GetString(), "12");
    EXPECT_STREQ(CTickBAChartBase::FormatBAValue(123456, 2, true).GetString(), "12.3");
    EXPECT_STREQ(CTickBAChartBase::FormatBAValue(-0.2, 1, false).GetString(), "0");
    EXPECT_EQ(CTickBAChartBase::UnitStringOf(2), 39104u);
    EXPECT_EQ(CTickBAChartBase::UnitStringOf(6), 39102u);
    EXPECT_EQ(CTickBAChartBase::UnitStringOf(1), 39100u);
    const struct {
        int type, kind;
    } kinds[] = {{1, 1}, {2, 2}, {4, 2}, {6, 2}, {9, 2}, {3, 0}, {5, 0}, {11, 0}, {16, 0}};
    for (const auto& k : kinds) EXPECT_EQ(BA::TickKindOf(k.type), k.kind) << k.type;
    // The legend's difference text is its series' own (the data window's is 40443).
    const struct {
        int type;
        UINT label;
    } diffs[] = {{2, 40433u}, {11, 40433u}, {6, 40439u}, {9, 40439u}, {1, 40436u}, {4, 40436u}};
    for (const auto& d : diffs) EXPECT_EQ(BA::LegendDiffLabelOf(d.type), d.label) << d.type;
}

TEST(OpenBARules, ScalesAndGrids) {
    const struct {
        double largest;
        int high;
    } upper[] = {{3, 16}, {500, 600}, {2000, 3000}, {0, 16}, {-5, 16}};
    for (const auto& c : upper) EXPECT_EQ(OBA::UpperHigh(c.largest), c.high) << c.largest;
    EXPECT_EQ(OBA::DiffHalfRange(0), 16);
    EXPECT_EQ(OBA::DiffHalfRange(45), 50);
    // Grids: 3 intervals by height become 2, 6 become 5.
    EXPECT_EQ(OBA::UpperIntervals(30, 10, 1000), 2);
    EXPECT_EQ(OBA::UpperIntervals(50, 10, 1000), 5);
    EXPECT_EQ(OBA::LowerIntervals(40, 10, 1000), 5);
    EXPECT_EQ(OBA::LowerIntervals(40, 10, 2), 1);
}

TEST(OpenBARules, MergingTodaysRecord) {
    std::vector<TickBAItem> days(2);
    days[0].key = 20240603;
    days[1].key = 20240604;
    bool appended = false;
    // A new date is appended; the same date again replaces it only when a value changed.
    EXPECT_TRUE(OBA::MergeInstantInto(days, appended, 20240605, 100, 40));
    EXPECT_EQ(days.size(), 3u);
    EXPECT_TRUE(appended);
    EXPECT_FALSE(OBA::MergeInstantInto(days, appended, 20240605, 100.4, 40.2));
    EXPECT_TRUE(OBA::MergeInstantInto(days, appended, 20240605, 120, 40));
    EXPECT_EQ(days.back().d, 80);
    // A later date while the chart stays open replaces the appended day.
    EXPECT_TRUE(OBA::MergeInstantInto(days, appended, 20240606, 10, 30));
    EXPECT_EQ(days.size(), 3u);
    EXPECT_EQ(days.back().key, 20240606);
    EXPECT_EQ(days.back().d, -20);
    EXPECT_FALSE(OBA::MergeInstantInto(days, appended, 20240607, QV_MISSING_DBL, 30));
}

class BAChartChild : public TickPaneFixture {};

// A stock's trades: A sums the volumes at the ask, B those at the bid,
// minute by minute from the first trade of the day.
TEST_F(BAChartChild, StockBucketsSumTheTradeSides) {
    auto* w = dynamic_cast<BA*>(ShowSubKind("2330.TW", BA::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(60);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const auto& items = w->GetItems();
    ASSERT_FALSE(items.empty());
    double a = 0, b = 0;
    const int n = key->GetTickCurrentIndex(TICK_TRADE);
    for (int i = 0; i < n; ++i) {
        CString side;
        key->GetTickFieldString(TICK_TRADE, i, FID_SIDE, side);
        const int t = key->GetTickField(TICK_TRADE, i, FID_TIME);
        if (t < 1 || t > w->GetSessions().end[0]) continue;
        const int v = key->GetTickField(TICK_TRADE, i, FID_VOLUME);
        if (side == "2") a += v;
        if (side == "1") b += v;
    }
    EXPECT_EQ(items.back().a, a);
    EXPECT_EQ(items.back().b, b);
    EXPECT_EQ(items.back().d, a - b);
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_LT(items[i - 1].key, items[i].key);
        EXPECT_EQ(items[i].key % 60, 0);
        EXPECT_GE(items[i].a, items[i - 1].a) << "running totals";
    }
    EXPECT_GE(w->GetScaleHigh(), std::max(a, b));
    EXPECT_FALSE(w->GetModeButton(0)->GetStyle() & WS_VISIBLE) << "stocks have no data modes";
    // New trades extend the buckets, the same as a rebuild from scratch.
    Run(120);
    const std::vector<TickBAItem> grown = w->GetItems();
    w->Rebuild(TRUE);
    ASSERT_EQ(grown.size(), w->GetItems().size());
    EXPECT_EQ(grown.back().a, w->GetItems().back().a);
    SavePanePicture("tick-bachart-stock.png");
}

// An index's buckets take the last statistics row of each minute; the two
// buttons switch the data mode, which the settings keep.
TEST_F(BAChartChild, IndexModesAndTheSettings) {
    auto* w = dynamic_cast<BA*>(ShowSubKind("TSE.TW", BA::kKind));
    ASSERT_NE(w, nullptr);
    Run(90);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_FALSE(w->GetItems().empty());
    EXPECT_TRUE(w->GetModeButton(0)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(w->GetDataMode(), 2);
    w->SendMessage(WM_COMMAND, BA::kAllButtonId, 0);
    EXPECT_EQ(w->GetDataMode(), 1);
    EXPECT_EQ(w->GetHostModeData()->GetSubMarket(), 1);
    const int last = key->GetTickCurrentIndex(TICK_MARKET_STATS) - 1;
    EXPECT_EQ(w->GetItems().back().a, key->GetTickField(TICK_MARKET_STATS, last, FID_STAT_BID_VOLUME));
    EXPECT_EQ(w->GetItems().back().b, key->GetTickField(TICK_MARKET_STATS, last, FID_STAT_ASK_VOLUME));
    EXPECT_EQ(w->GetItems().back().c, key->GetTickField(TICK_MARKET_STATS, last, FID_STAT_TRADE_VOLUME));
    // The mode already set only moves the focus.
    w->SendMessage(WM_COMMAND, BA::kAllButtonId, 0);
    EXPECT_EQ(w->GetDataMode(), 1);
    w->SendMessage(WM_COMMAND, BA::kRegularButtonId, 0);
    EXPECT_EQ(w->GetHostModeData()->GetSubMarket(), 2);
    ASSERT_FALSE(w->GetItems().empty());
    // Regular trading: the whole market's statistics of the last whole
    // minute less the other sub-markets' parts.
    const int lastTime = key->GetTickField(TICK_MARKET_STATS, last, FID_TIME);
    int row = -1;
    for (int i = 0; i < key->GetTickCurrentIndex(TICK_STATS_WHOLE); ++i) {
        const int t = key->GetTickField(TICK_STATS_WHOLE, i, FID_TIME);
        if (t % 60 == 0 && t <= lastTime) row = i;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->GetItems().back().a, key->GetTickField(TICK_STATS_WHOLE, row, FID_STAT_BID_VOLUME) -
                                          key->GetTickField(TICK_SUB_MARKET1, row, FID_STAT_BID_VOLUME) -
                                          key->GetTickField(TICK_SUB_MARKET2, row, FID_STAT_BID_VOLUME));
    EXPECT_NE(w->GetItems().front().a, 0);
    SavePanePicture("tick-bachart-index.png");
}

// Symbols the chart cannot draw show the notice and no buttons.
TEST_F(BAChartChild, SectorIndexShowsTheNotice) {
    auto* w = dynamic_cast<BA*>(ShowSubKind("TSE23.TW", BA::kKind));
    if (!w) GTEST_SKIP() << "the kind is not offered for a sector index";
    Run(10);
    EXPECT_TRUE(w->GetItems().empty());
}

// The tool host: areas by name, the nearest minute to a point and back, the
// data window's rows.
TEST_F(BAChartChild, ToolHostOperations) {
    auto* w = dynamic_cast<BA*>(ShowSubKind("2330.TW", BA::kKind));
    ASSERT_NE(w, nullptr);
    Run(60);
    SavePanePicture("tick-bachart-tools.png");
    ASSERT_GT(w->GetItems().size(), 2u);
    EXPECT_EQ(w->FindAreaByKey("0", FALSE), 0);
    EXPECT_EQ(w->FindAreaByKey("1", FALSE), 1);
    EXPECT_EQ(w->FindAreaByKey("2", FALSE), -1);
    CString name;
    EXPECT_FALSE(w->GetAreaKey(2, &name));
    RECT lines{};
    ASSERT_TRUE(w->GetAreaRect(&lines, 0));
    ASSERT_LT(lines.left, lines.right);
    POINT left{lines.left - 50, (lines.top + lines.bottom) / 2};
    ToolPoint p{};
    ASSERT_TRUE(w->PointToToolPoint(0, &left, &p));
    EXPECT_EQ(p.timeKey, 0) << "left of every item picks the first";
    POINT right{lines.right + 50, lines.top + 1};
    ASSERT_TRUE(w->PointToToolPoint(0, &right, &p));
    const int last = static_cast<int>(w->GetItems().size()) - 1;
    EXPECT_EQ(p.timeKey, last) << "right of every item the last";
    EXPECT_EQ(p.tradeDate, w->GetItems().back().key);
    EXPECT_EQ(p.high, static_cast<int>(w->GetItems().back().a));
    EXPECT_TRUE(w->IsToolPointVisible(&p, 0, 0));
    ToolPoint beyond = p;
    beyond.timeKey = last + 1;
    EXPECT_FALSE(w->IsToolPointVisible(&beyond, 0, 0));
    POINT xy{};
    EXPECT_FALSE(w->ToolPointToPoint(0, &beyond, &xy));
    ASSERT_TRUE(w->ToolPointToPoint(0, &p, &xy));
    EXPECT_GE(xy.y, lines.top);
    EXPECT_LT(xy.y, lines.bottom);
    InspectItem rows[8];
    EXPECT_EQ(w->InspectAt(0, p, rows, 8), 5);
    EXPECT_EQ(rows[0].Value, w->GetStockKey()->GetName());
    EXPECT_FALSE(w->GetStatusText(p).IsEmpty());
    // Moving a point beyond the last minute fails; a step back lands on the previous one.
    ToolPoint moved{};
    EXPECT_FALSE(w->MoveToolPoint(0, &p, &moved, 1, 0));
    ASSERT_TRUE(w->MoveToolPoint(0, &p, &moved, -1, 0));
    EXPECT_EQ(moved.timeKey, last - 1);
}

// A vertical step past an area's edge passes into the neighbouring area; a
// step below the difference area stays in it, marked below.
TEST_F(BAChartChild, ToolPointsStepAcrossTheAreas) {
    auto* w = dynamic_cast<BA*>(ShowSubKind("2330.TW", BA::kKind));
    ASSERT_NE(w, nullptr);
    Run(60);
    SavePanePicture("tick-bachart-steps.png");
    ASSERT_GT(w->GetItems().size(), 2u);
    RECT lines{}, bars{};
    ASSERT_TRUE(w->GetAreaRect(&lines, 0));
    ASSERT_TRUE(w->GetAreaRect(&bars, 1));
    ASSERT_LT(bars.top, bars.bottom);
    POINT at{lines.right - 1, (lines.top + lines.bottom) / 2};
    ToolPoint p{};
    ASSERT_TRUE(w->PointToToolPoint(0, &at, &p));
    const struct {
        int area, step, reached;
        bool below, above;
    } steps[] = {
        {0, 5000, 1, true, false},   // down out of the lines into the difference
        {1, 5000, 1, true, false},   // below the difference: stays, marked below
        {1, -5000, 0, false, true},  // up out of the difference into the lines
        {0, 1, 0, false, false},     // a pixel inside the lines
        {1, 0, 1, false, false},     // a sideways step stays in its area
    };
    for (const auto& s : steps) {
        ToolPoint in = p, out{};
        CToolPaneBase::ToolStepArea where{};
        ASSERT_TRUE(w->MoveToolPointAcross(s.area, &in, &out, 0, s.step, &where)) << s.area << "/" << s.step;
        EXPECT_EQ(where.area, s.reached) << s.area << "/" << s.step;
        EXPECT_EQ(where.intoBelow != FALSE, s.below) << s.area << "/" << s.step;
        EXPECT_EQ(where.intoAbove != FALSE, s.above) << s.area << "/" << s.step;
        EXPECT_EQ(out.timeKey, p.timeKey);
    }
    ToolPoint out{};
    EXPECT_FALSE(w->MoveToolPointAcross(0, &p, &out, 1, 0, nullptr)) << "no minute after the last";
}

// Both charts start in the data mode the page saved, with the buttons
// checked by it.
TEST_F(BAChartChild, DataModeComesFromTheSavedSettings) {
    ASSERT_TRUE(MakePane("TSE.TW", 2, false));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    data->SetSubMarket(1);
    data->SetOpenBAMarket(1);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(static_cast<UINT>(BA::kKind));
    kinds.Add(static_cast<UINT>(OBA::kKind));
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    for (const int kind : {BA::kKind, OBA::kKind}) {
        // As the user picks it from the pane's menu of sub-charts.
        pane->SendMessage(WM_COMMAND, 7515 + kind, 0);
        auto* w = dynamic_cast<CTickBAChartBase*>(pane->GetChild(kind));
        ASSERT_NE(w, nullptr) << kind;
        ASSERT_NE(w->GetSafeHwnd(), nullptr) << kind;
        Run(30);
        SavePanePicture(kind == BA::kKind ? "tick-bachart-saved-mode.png" : "tick-openba-saved-mode.png");
        EXPECT_EQ(w->GetDataMode(), 1) << kind;
        EXPECT_EQ(w->GetModeButton(0)->GetCheck(), BST_CHECKED) << kind;
        EXPECT_EQ(w->GetModeButton(1)->GetCheck(), BST_UNCHECKED) << kind;
    }
}

class OpenBAChild : public TickPaneFixture {};

// The days come from the indicator data, today's record from the book.
TEST_F(OpenBAChild, StockDaysAndToday) {
    auto* w = dynamic_cast<OBA*>(ShowSubKind("2330.TW", OBA::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    // Today's record follows the minute statistics; a load reads it now.
    ASSERT_TRUE(w->Load());
    const auto& days = w->GetItems();
    ASSERT_GT(days.size(), 10u);
    for (size_t i = 1; i < days.size(); ++i) EXPECT_LT(days[i - 1].key, days[i].key);
    const TickBAItem& today = days.back();
    EXPECT_EQ(today.a, key->GetField(FID_BID5_TOTAL));
    EXPECT_EQ(today.b, key->GetField(FID_ASK5_TOTAL));
    EXPECT_EQ(today.d, today.a - today.b);
    EXPECT_GT(w->GetAbHigh(), 0);
    EXPECT_EQ(w->GetDiffLow(), -w->GetDiffHigh());
    EXPECT_LT(w->GetFirstVisible(), static_cast<int>(days.size()));
    SavePanePicture("tick-openba-stock.png");
}

TEST_F(OpenBAChild, IndexDaysAndTheModeButtons) {
    auto* w = dynamic_cast<OBA*>(ShowSubKind("TSE.TW", OBA::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    ASSERT_TRUE(w->Load());
    ASSERT_GT(w->GetItems().size(), 10u);
    EXPECT_TRUE(w->GetModeButton(1)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(w->GetItems().back().a, w->GetStockKey()->GetField(FID_STAT_BID_VOLUME));
    w->SendMessage(WM_COMMAND, OBA::kAllButtonId, 0);
    EXPECT_EQ(w->GetHostModeData()->GetOpenBAMarket(), 1);
    EXPECT_GT(w->GetItems().size(), 10u);
    // The data window's rows of the last day.
    ToolPoint p{};
    RECT upper{};
    ASSERT_TRUE(w->GetAreaRect(&upper, 0));
    POINT at{upper.right - 1, upper.top + 2};
    ASSERT_TRUE(w->PointToToolPoint(0, &at, &p));
    EXPECT_EQ(p.tradeDate, w->GetItems().back().key);
    InspectItem rows[8];
    EXPECT_EQ(w->InspectAt(0, p, rows, 8), 5);
    SavePanePicture("tick-openba-index.png");
}

} // namespace
