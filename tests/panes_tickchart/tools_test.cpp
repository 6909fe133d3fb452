// The tick chart as the drawing tools see it: areas and keys, tool points
// from and to pixels over trades and prices, arrow-key steps (also into the
// volume area), the value texts and the data inspector's rows, and the
// pane passing the inspector's trade on to its time-and-sales list.
#include "chart/datawindowitem.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/texthelpers.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/lists/ticktswnd.h"
#include "tick_pane_fixture.h"

#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ticktest;
using tickchart::Areas;

class TickChartTools : public TickPaneFixture {
protected:
    // A pane of layout 1 showing the chart alone: `chart` the Chart setting,
    // `volume` the Volume setting (1 none, 2 an area of its own, 3 overlaid).
    CTickChartWnd* MakeChart(int chart, int volume = 2, const char* symbol = "2330.TW") {
        if (!MakePane(symbol, 1, false)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        data->SetChart(chart);
        data->SetVolume(volume);
        data->SetShowBenchmark(false);
        pane->SetSubMode(1);
        auto* wnd = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (!wnd) return nullptr;
        host.ShowWindow(SW_SHOW);
        wnd->OnSymbolChanged();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
        return wnd;
    }
    CStockKey* Key() { return pane->GetStockKey(); }
    int Trades() { return Key()->GetTickCurrentIndex(1); }
    Areas ToolAreas(CTickChartWnd* chart) {
        Areas a;
        EXPECT_TRUE(chart->GetToolAreas(a));
        return a;
    }
    std::vector<InspectItem> Rows(CTickChartWnd* chart, int area, const ToolPoint& pt) {
        std::vector<InspectItem> rows(40);
        rows.resize(static_cast<size_t>(chart->InspectAt(area, pt, rows.data(), static_cast<int>(rows.size()))));
        return rows;
    }
    static std::vector<std::string> Labels(const std::vector<InspectItem>& rows) {
        std::vector<std::string> out;
        for (const InspectItem& r : rows) out.emplace_back(r.Label.GetString());
        return out;
    }
    static std::string Text(UINT id) {
        CString s;
        s.LoadString(id);
        return s.GetString();
    }
};

TEST_F(TickChartTools, AreasKeysAndCounts) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetSupportedToolFlags(), 0x1001);
    EXPECT_EQ(chart->GetAreaCount(), 2);
    EXPECT_EQ(chart->GetDefaultArea(), 0);
    const struct {
        int area;
        const char* key;
        BOOL known;
    } keys[] = {{0, "1", TRUE}, {1, "2", TRUE}, {2, "3", TRUE}, {3, "1", FALSE}, {-1, "1", FALSE}};
    for (const auto& k : keys) {
        CString key;
        EXPECT_EQ(chart->GetAreaKey(k.area, &key), k.known) << k.area;
        EXPECT_EQ(key, k.key) << k.area;
        if (k.known) EXPECT_EQ(chart->FindAreaByKey(k.key, FALSE), k.area);
    }
    EXPECT_EQ(chart->FindAreaByKey("4", FALSE), -1);
    const Areas a = ToolAreas(chart);
    // Minute mode: the areas start after the curves' stub.
    Areas laid;
    ASSERT_TRUE(chart->GetAreas(nullptr, laid));
    EXPECT_EQ(a[tickchart::kPrice].left, laid[tickchart::kPrice].left + 10);
    RECT curve{};
    ASSERT_TRUE(chart->GetAreaRect(&curve, 1));
    EXPECT_EQ(CRect(curve), a[tickchart::kCurve]);

    // Hits inside the areas, and by height alone outside the curve area.
    const CRect price = a[tickchart::kPrice], volume = a[tickchart::kVolume];
    ASSERT_FALSE(volume.IsRectEmpty());
    const struct {
        POINT pt;
        BOOL nearest;
        int area;
    } hits[] = {
        {{price.CenterPoint().x, price.CenterPoint().y}, FALSE, 0},
        {{volume.CenterPoint().x, volume.CenterPoint().y}, FALSE, 1},
        {{curve.right + 5, price.CenterPoint().y}, FALSE, -1},
        {{curve.right + 5, price.CenterPoint().y}, TRUE, 0},
        {{curve.right + 5, volume.CenterPoint().y}, TRUE, 1},
        {{price.CenterPoint().x, curve.top - 2}, TRUE, 0},
        {{price.CenterPoint().x, curve.bottom + 2}, TRUE, 1},   // the volume area ends the curve area
    };
    for (const auto& h : hits) {
        POINT p = h.pt;
        ChartAreaInfo info;
        EXPECT_EQ(chart->HitTestArea(&p, &info, h.nearest), h.area) << p.x << "," << p.y;
    }
    // The data rectangle runs from the first to the newest trade.
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    EXPECT_EQ(CRect(info.area), price);
    EXPECT_GT(info.bars.right, info.bars.left);
    EXPECT_EQ(info.frequency, 1);
    EXPECT_TRUE(chart->GetAreaInfo(2, nullptr));
    EXPECT_FALSE(chart->GetAreaInfo(3, &info));

    // Overlaid volume: still two areas, the volume one without a rectangle;
    // no volume: one area.
    TearDownPane();
    chart = MakeChart(1, 3);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetVolMode(), 2);
    EXPECT_EQ(chart->GetAreaCount(), 2);
    ASSERT_TRUE(chart->GetAreaInfo(1, &info));
    EXPECT_TRUE(CRect(info.area).IsRectEmpty());
    TearDownPane();
    chart = MakeChart(1, 1);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetAreaCount(), 1);
}

// Points of the price area go to a trade and a price and come back to the
// trade's column; in tick-by-tick mode the place is the offset from the
// first held trade.
TEST_F(TickChartTools, PointsRoundTripInBothModes) {
    for (int mode : {1, 3}) {
        CTickChartWnd* chart = MakeChart(mode);
        ASSERT_NE(chart, nullptr);
        const Areas a = ToolAreas(chart);
        const CRect price = a[tickchart::kPrice];
        ChartAreaInfo info;
        ASSERT_TRUE(chart->GetAreaInfo(0, &info));
        POINT at{(info.bars.left + info.bars.right) / 2, price.top + price.Height() / 3};
        ToolPoint tp{};
        ASSERT_TRUE(chart->PointToToolPoint(0, &at, &tp)) << mode;
        EXPECT_EQ(tp.tradeDate, kDate);   // yyyymmdd
        ASSERT_GE(tp.timeKey, 0);
        ASSERT_LT(tp.timeKey, Trades());
        EXPECT_EQ(tp.barIndex, mode == 3 ? tp.timeKey - chart->GetTickFirst() : tp.timeKey);
        EXPECT_EQ(tp.close, static_cast<int>(tp.value));
        POINT back{};
        ASSERT_TRUE(chart->ToolPointToPoint(0, &tp, &back));
        EXPECT_LE(std::abs(back.x - at.x), 3) << mode;
        EXPECT_LE(std::abs(back.y - at.y), 1) << mode;
        // The stored anchor finds the same point again.
        ToolPoint fixed{};
        BOOL inside = FALSE;
        ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, tp.tradeDate, tp.timeKey, tp.value, &fixed, &inside));
        EXPECT_TRUE(inside);
        EXPECT_EQ(fixed.timeKey, tp.timeKey);
        EXPECT_EQ(fixed.close, Key()->GetTickField(1, tp.timeKey, 48));

        // Right of the data: the newest trade; below the price area: the
        // bottom row's price and FALSE.
        POINT right{info.bars.right + 20, at.y};
        ASSERT_TRUE(chart->PointToToolPoint(0, &right, &tp));
        EXPECT_EQ(tp.timeKey, Trades() - 1);
        POINT below{at.x, price.bottom + 3};
        EXPECT_FALSE(chart->PointToToolPoint(0, &below, &tp));
        double bottomPrice = 0;
        ASSERT_TRUE(chart->YToToolPrice(price.bottom - 1, bottomPrice));
        EXPECT_DOUBLE_EQ(tp.value, bottomPrice);
        TearDownPane();
    }
}

TEST_F(TickChartTools, AnchorsOfOtherDaysOrOutsideTheData) {
    CTickChartWnd* chart = MakeChart(3);
    ASSERT_NE(chart, nullptr);
    const int date = kDate;
    const int price = Key()->GetTickField(1, Trades() - 1, 48);
    ToolPoint tp{};
    BOOL inside = TRUE;
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 1, date - 1, Trades() - 1, price, &tp, &inside));
    EXPECT_FALSE(inside);
    EXPECT_EQ(tp.tradeDate, date);
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 1, 0, Trades() - 1, price, &tp, &inside));
    // A trade scrolled out of tick-by-tick mode's view is clamped to the
    // first held one and not drawn.
    ASSERT_GT(chart->GetTickFirst(), 0);
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 1, date, 0, price, &tp, &inside));
    EXPECT_EQ(tp.timeKey, chart->GetTickFirst());
    EXPECT_EQ(tp.barIndex, 0);
    // The newest trade is on the chart but does not count as within the data.
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, date, Trades() - 1, price, &tp, &inside));
    EXPECT_FALSE(chart->IsToolPointVisible(&tp, 1, 0));
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, date, Trades() - 2, price, &tp, &inside));
    EXPECT_TRUE(chart->IsToolPointVisible(&tp, 1, 0));
    EXPECT_FALSE(chart->IsToolPointVisible(&tp, 8, 0));   // not the tick frequency
    EXPECT_TRUE(chart->IsAnchorOnLatestTick(0, date, Trades() - 1));
    EXPECT_FALSE(chart->IsAnchorOnLatestTick(0, date, Trades() - 2));
    EXPECT_FALSE(chart->IsAnchorOnLatestTick(3, date, Trades() - 1));
}

TEST_F(TickChartTools, PricesOffTheScaleStandOnTheNearerEdge) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    const CRect price = ToolAreas(chart)[tickchart::kPrice];
    const int high = chart->GetHighPrice(), low = chart->GetLowPrice();
    POINT p{};
    EXPECT_TRUE(chart->PriceToPoint(high, p, TRUE));
    const int topY = p.y;
    EXPECT_LE(topY, price.top + 1);
    EXPECT_FALSE(chart->PriceToPoint(high + 10000, p, TRUE));
    EXPECT_EQ(p.y, topY);
    EXPECT_TRUE(chart->PriceToPoint(low, p, TRUE));
    const int bottomY = p.y;
    EXPECT_GE(bottomY, price.bottom - 2);
    EXPECT_FALSE(chart->PriceToPoint(low - 10000, p, TRUE));
    EXPECT_EQ(p.y, bottomY);
}

// Arrow-key steps: trades sideways, prices by tick steps, pixels in the
// volume area, and a step past an area's edge asks for the neighbour.
TEST_F(TickChartTools, StepsAndAreaCrossings) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = Key();
    const Areas a = ToolAreas(chart);
    const CRect price = a[tickchart::kPrice], volume = a[tickchart::kVolume];
    const int date = kDate;
    ToolPoint start{};
    BOOL inside = FALSE;
    const int mid = Trades() / 2;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, date, mid, key->GetTickField(1, mid, 48), &start, &inside));

    // One step to the right: the first trade on the next column of the
    // curve; the price follows the trade.
    const auto xOf = [&](int tick) {
        ToolPoint p = start;
        p.timeKey = tick;
        POINT at{};
        chart->ToolPointToPoint(0, &p, &at);
        return static_cast<int>(at.x);
    };
    ToolPoint out{};
    CToolPaneBase::ToolStepArea where;
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &start, &out, 1, 0, &where));
    EXPECT_GT(xOf(out.timeKey), xOf(mid));
    EXPECT_EQ(xOf(out.timeKey - 1), xOf(mid));
    EXPECT_EQ(out.value, key->GetTickField(1, out.timeKey, 48));
    EXPECT_EQ(where.area, 0);
    EXPECT_FALSE(where.intoBelow || where.intoAbove);
    const int right = out.timeKey;

    // One tick step down: the next lower price, one pixel lower at least.
    const int p0 = key->GetTickField(1, mid, 48);
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &start, &out, 0, 1, &where));
    POINT y0{}, y1{};
    chart->PriceToPoint(start.value, y0, TRUE);
    chart->PriceToPoint(out.value, y1, TRUE);
    EXPECT_GT(y1.y, y0.y);
    EXPECT_LT(out.value, p0);
    EXPECT_EQ(where.area, 0);

    // Down from the bottom row: the volume area below is asked for.
    double bottomPrice = 0;
    ASSERT_TRUE(chart->YToToolPrice(price.bottom - 1, bottomPrice));
    ToolPoint low = start;
    low.value = bottomPrice;
    chart->MoveToolPointAcross(0, &low, &out, 0, 1, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoBelow);
    EXPECT_FALSE(where.intoAbove);
    // Twenty steps down from just above the bottom run past the scale too.
    ToolPoint nearBottom = start;
    nearBottom.value = chart->GetLowPrice() + key->FindSpread(chart->GetLowPrice());
    chart->MoveToolPointAcross(0, &nearBottom, &out, 0, 20, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoBelow);
    EXPECT_GE(out.value, chart->GetLowPrice());

    // The volume area: up past its top asks for the price area above;
    // down past its bottom stays (nothing below).
    ToolPoint v{};
    ASSERT_TRUE(chart->AnchorToToolPoint(1, 1, date, mid, volume.top + 2, &v, &inside));
    chart->MoveToolPointAcross(1, &v, &out, 0, -3, &where);
    EXPECT_EQ(where.area, 0);
    EXPECT_TRUE(where.intoAbove);
    EXPECT_EQ(out.value, volume.top + 1);
    v.value = volume.bottom - 2;
    chart->MoveToolPointAcross(1, &v, &out, 0, 5, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_FALSE(where.intoBelow);
    EXPECT_EQ(out.value, volume.bottom - 1);

    // The volume area steps a minute at a time: one step right lands on the
    // first trade of a later minute.
    v.value = volume.CenterPoint().y;
    ASSERT_TRUE(chart->MoveToolPointAcross(1, &v, &out, 1, 0, &where));
    const int t0 = key->GetTickField(1, mid, 47), t1 = key->GetTickField(1, out.timeKey, 47);
    EXPECT_GE(t1 / 60, t0 / 60 + 1);
    EXPECT_EQ(key->GetTickField(1, out.timeKey - 1, 47) / 60, t0 / 60);

    // The five-argument step is the same step.
    ToolPoint same{};
    ASSERT_TRUE(chart->MoveToolPoint(0, &start, &same, 1, 0));
    EXPECT_EQ(same.timeKey, right);
}

TEST_F(TickChartTools, StepsFollowTheNewestTradeOnlyFromIt) {
    CTickChartWnd* chart = MakeChart(3);
    ASSERT_NE(chart, nullptr);
    const int date = kDate, n = Trades();
    ToolPoint newest{};
    BOOL inside = FALSE;
    chart->AnchorToToolPoint(0, 1, date, n - 1, Key()->GetTickField(1, n - 1, 48), &newest, &inside);
    ToolPoint out{};
    chart->MoveToolPoint(0, &newest, &out, -1, 0);
    EXPECT_EQ(out.timeKey, n - 2);
    EXPECT_TRUE(chart->IsFollowLatest());   // judged by where the step began
    chart->MoveToolPoint(0, &out, &newest, 1, 0);
    EXPECT_EQ(newest.timeKey, n - 1);
    EXPECT_FALSE(chart->IsFollowLatest());
    // Past the newest trade the point stays.
    EXPECT_FALSE(chart->MoveToolPoint(0, &newest, &out, 5, 0));
    chart->OnToolObjectSelect(0, 1, date, n - 1, 0);
    EXPECT_TRUE(chart->IsFollowLatest());
}

// The inspector's rows by mode and volume setting, with and without a trade.
TEST_F(TickChartTools, InspectorRows) {
    const std::string name = Text(39016), time = Text(39122), price = Text(39001), change = Text(40001),
                      ratio = Text(40002), volume = Text(39005), total = Text(39006), minute = Text(39125),
                      minuteVolume = Text(39126), cursor = Text(39018);
    const struct {
        int chart, volume;
        std::vector<std::string> labels;
    } cases[] = {
        {1, 2, {name, time, price, change, ratio, volume, total, minute, minuteVolume, cursor}},
        {3, 2, {name, time, price, change, ratio, volume, total, cursor}},
        {1, 1, {name, time, price, change, ratio, cursor}},
    };
    for (const auto& c : cases) {
        CTickChartWnd* chart = MakeChart(c.chart, c.volume);
        ASSERT_NE(chart, nullptr);
        CStockKey* key = Key();
        const int date = kDate, tick = Trades() - 5;
        ToolPoint tp{};
        BOOL inside = FALSE;
        ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, date, tick, key->GetTickField(1, tick, 48), &tp, &inside));
        const auto rows = Rows(chart, 0, tp);
        EXPECT_EQ(Labels(rows), c.labels) << c.chart << "/" << c.volume;
        ASSERT_GE(rows.size(), 6u);
        EXPECT_EQ(rows[0].Value, key->GetName());
        const int t = key->GetTickField(1, tick, 47);
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
        EXPECT_EQ(std::string(rows[1].Value.GetString()), clock);
        CString p;
        key->GetTickFieldString(1, tick, 48, p, 1);
        EXPECT_EQ(rows[2].Value, p);
        // Rising prices red, falling green, against the reference.
        const int ref = key->GetField(6), trade = key->GetTickField(1, tick, 48);
        EXPECT_EQ(rows[2].Color, scheme.get()->GetColor(trade > ref ? 28 : (trade < ref ? 29 : 27)));
        if (c.chart == 1 && c.volume == 2) {
            const std::string minuteVolumeText = rows[8].Value.GetString();
            EXPECT_EQ(minuteVolumeText.front(), '+');
            CString unit;
            GetQuantityUnitText(key, &unit);
            EXPECT_EQ(minuteVolumeText.substr(minuteVolumeText.size() - unit.GetLength()), unit.GetString());
        }

        // Without a date: the same rows, placeholders and no time.
        ToolPoint none{};
        none.value = tp.value;
        const auto empty = Rows(chart, 0, none);
        EXPECT_EQ(Labels(empty), c.labels);
        EXPECT_EQ(empty[1].Value, "--:--:--");
        EXPECT_EQ(std::string(empty[2].Value.GetString()), Text(39119));
        EXPECT_EQ(Rows(chart, 3, tp).size(), 0u);
        TearDownPane();
    }
}

TEST_F(TickChartTools, VolumeCursorRowNeedsAVolumeScale) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    const CRect volume = ToolAreas(chart)[tickchart::kVolume];
    ToolPoint tp{};
    BOOL inside = FALSE;
    const int tick = Trades() / 3;
    ASSERT_TRUE(chart->AnchorToToolPoint(1, 1, kDate, tick, volume.CenterPoint().y, &tp, &inside));
    auto rows = Rows(chart, 1, tp);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(std::string(rows.back().Label.GetString()), Text(39018));
    double v = 0;
    ASSERT_TRUE(chart->YToToolVolume(volume.CenterPoint().y, v));
    EXPECT_GT(v, 0);
    // The value window's texts: the volume at the y and the trade's time.
    CString value, time;
    ASSERT_TRUE(chart->FormatAreaValue(1, Key(), tp.value, tick, value, time, FALSE));
    EXPECT_FALSE(value.IsEmpty());
    CString tickTime;
    Key()->GetTickFieldString(1, tick, 47, tickTime, 0);
    EXPECT_EQ(time, tickTime);
    // Overlaid volume has no volume area of its own: no cursor row there.
    TearDownPane();
    chart = MakeChart(1, 3);
    ASSERT_NE(chart, nullptr);
    rows = Rows(chart, 1, tp);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(std::string(rows.back().Label.GetString()), Text(39018));
    EXPECT_FALSE(chart->FormatAreaValue(1, Key(), tp.value, tick, value, time, FALSE));
}

TEST_F(TickChartTools, BenchmarkRowsFollowTheSymbolsRows) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    data->SetShowBenchmark(true);
    data->GetBenchmarkList(0)->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(0);
    chart->OnBenchmarkChanged();
    ASSERT_TRUE(chart->IsBenchmarkShown());
    ASSERT_NE(chart->GetBenchmarkKey(0, 0), nullptr);
    CStockKey* key = Key();
    const int tick = Trades() / 2;
    ToolPoint tp{};
    BOOL inside = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, kDate, tick, key->GetTickField(1, tick, 48), &tp, &inside));
    const auto rows = Rows(chart, 0, tp);
    ASSERT_EQ(rows.size(), 13u);   // ten of the symbol, three of the benchmark
    EXPECT_EQ(rows[10].Value, chart->GetBenchmarkKey(0, 0)->GetName());
    EXPECT_EQ(rows[10].Color, scheme.get()->GetColor(79));
    EXPECT_EQ(std::string(rows[11].Label.GetString()), Text(39001));
    EXPECT_NE(std::string(rows[11].Value.GetString()), Text(39119));
    EXPECT_EQ(std::string(rows[12].Label.GetString()), Text(40002));
}

TEST_F(TickChartTools, AnchorTextOfTheStatusLine) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = Key();
    const int tick = Trades() / 2;
    ToolPoint tp{};
    BOOL inside = FALSE;
    chart->AnchorToToolPoint(0, 1, kDate, tick, key->GetTickField(1, tick, 48), &tp, &inside);
    CString text;
    chart->FormatToolPoint(0, &tp, &text);
    CString price;
    key->GetTickFieldString(1, tick, 48, price, 0);
    const std::string s = text.GetString();
    EXPECT_EQ(s.rfind(key->GetName().GetString(), 0), 0u) << s;
    EXPECT_NE(s.find(price.GetString()), std::string::npos) << s;
    CString none;
    chart->FormatToolPoint(2, &tp, &none);
    EXPECT_TRUE(none.IsEmpty());
}

// The value windows sit beside the time axis and the price scale.
TEST_F(TickChartTools, ValueWindowsShowAndHide) {
    CTickChartWnd* chart = MakeChart(1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = Key();
    const Areas a = ToolAreas(chart);
    const int tick = Trades() / 2;
    ToolPoint tp{};
    BOOL inside = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, kDate, tick, key->GetTickField(1, tick, 48), &tp, &inside));
    chart->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
    EXPECT_EQ(chart->GetToolPoint(), tp);
    CToolYValueWnd* timeWnd = chart->GetTimeValueWnd();
    CToolYValueWnd* valueWnd = chart->GetValueWnd();
    ASSERT_TRUE(timeWnd && valueWnd);
    ASSERT_TRUE(timeWnd->GetStyle() & WS_VISIBLE);
    ASSERT_TRUE(valueWnd->GetStyle() & WS_VISIBLE);
    CRect t, v;
    timeWnd->GetWindowRect(&t);
    chart->ScreenToClient(&t);
    valueWnd->GetWindowRect(&v);
    chart->ScreenToClient(&v);
    EXPECT_EQ(t.top, a[tickchart::kTime].top);
    EXPECT_EQ(v.right, a[tickchart::kCurve].left - 3);
    CString timeText;
    timeWnd->GetWindowText(timeText);
    CString tickTime;
    key->GetTickFieldString(1, tick, 47, tickTime, 0);
    EXPECT_EQ(timeText, tickTime);
    chart->ShowValueCaption(-1, -1, ToolPoint{}, 0, FALSE);
    EXPECT_FALSE(timeWnd->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(valueWnd->GetStyle() & WS_VISIBLE);
}

// The pane hands the inspector's trade to its other shown children: the
// time-and-sales list brings the trade into view.
TEST_F(TickChartTools, ThePaneTellsItsListsOfTheCursorTrade) {
    CTickChildWnd* child = ShowSubKind("2330.TW", 3);
    ASSERT_NE(child, nullptr);
    auto* list = dynamic_cast<CTickTSWnd*>(child);
    ASSERT_NE(list, nullptr);
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    ASSERT_NE(chart, nullptr);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const int before = list->GetScrollPosition();
    const int tick = list->GetRows().GetEntry(40);
    pane->BroadcastCursorTick(tick);
    EXPECT_NE(list->GetScrollPosition(), before);
    const int moved = list->GetScrollPosition();
    pane->BroadcastCursorTick(-12345);   // not a trade: the list stays
    EXPECT_EQ(list->GetScrollPosition(), moved);
}

} // namespace
