// The K-line child of the tick pane: slots, margin, window moves, the
// frequency shown and its menu, and the child on the simulated market.
#include "tick_pane_fixture.h"

#include "chart/datawindowitem.h"
#include "chart/taobj.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/panerecord.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/chart/tickkwnd.h"

#include "win32/menu.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

// Frequency codes of the utility library.
constexpr int kTick = 1, kMin1 = 2, kMin5 = 4, kDay = 8, kWeek = 9, kAdjDay = 11, kAdjWeek = 12, kAdjMonth = 13;

TEST(TickKGeometry, SlotsMarginAndWindow) {
    struct Slots {
        int width, slots;
    } slots[] = {{17, 1}, {18, 2}, {9, 1}, {0, 1}, {402, 50}};
    for (const Slots& s : slots) EXPECT_EQ(CTickKWnd::CalcBarCount(s.width), s.slots) << s.width;
    struct Margin {
        int view, freq, margin;
    } margins[] = {{50, kTick, 10}, {50, kMin1, 2}, {50, kDay, 2}, {2, kDay, 1}, {1, kTick, 0}};
    for (const Margin& m : margins)
        EXPECT_EQ(CTickKWnd::CalcRightMargin(m.view, m.freq), m.margin) << m.view << "/" << m.freq;
    // 10 bars in 25 slots: the window is the slots, the bars from x offset 8.
    int first = -1, last = -1;
    CTickKWnd::CalcWindow(25, 10, 2, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 24);
    EXPECT_EQ(CTickKWnd::CalcFirstBarX(10, 25, RECT{0, 0, 300, 100}, first, last), 8);
    // A full chart ends 2 pixels inside the right edge.
    CTickKWnd::CalcWindow(25, 300, 2, &first, &last);
    EXPECT_EQ(last, 301);
    EXPECT_EQ(first, 277);
    EXPECT_EQ(CTickKWnd::CalcFirstBarX(300, 25, RECT{4, 0, 300, 100}, first, last), 300 - 25 * 8 - 4 - 2);
    int shown = 0, lead = 0;
    CTickKWnd::CalcRequestRange(25, first, last, 60, 300, &shown, &lead);
    EXPECT_EQ(shown, 23);
    EXPECT_EQ(lead, 59);
    CTickKWnd::CalcRequestRange(25, 0, 24, 60, 10, &shown, &lead);
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(lead, 0);
}

TEST(TickKTools, AreaKeys) {
    EXPECT_EQ(CTickKWnd::AreaKeyOf(0), CString("2"));
    EXPECT_EQ(CTickKWnd::AreaKeyOf(1), CString("2001,5,10,2,1"));
    struct Key {
        const char* key;
        int area;
        const char* trimmed;
    } keys[] = {
        {"2001,5,10,2,1", 1, "2001,5,10,2"},
        {"2", 0, "2"},
        {"2001,5,10,1", 0, "2001,5,10"},   // three commas: no area number
        {"", 0, ""},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(CTickKWnd::AreaOfKey(k.key), k.area) << k.key;
        CString trimmed = k.key;
        CTickKWnd::TrimKey(&trimmed);
        EXPECT_EQ(trimmed, CString(k.trimmed)) << k.key;
    }
}

TEST(TickKTools, AreaHitsAndTimeLabel) {
    const RECT areas[2] = {{10, 10, 200, 100}, {10, 100, 200, 140}};
    struct Hit {
        POINT pt;
        int area;
    } hits[] = {
        {{50, 50}, 0}, {{200, 99}, 0}, {{50, 100}, 0}, {{200, 140}, 1}, {{50, 120}, 1}, {{201, 50}, -1}, {{5, 50}, -1},
    };
    for (const Hit& h : hits) EXPECT_EQ(CTickKWnd::AreaAt(areas, h.pt), h.area) << h.pt.x << "," << h.pt.y;
    // A time label past the price strip's right edge ends exactly there.
    EXPECT_EQ(CTickKWnd::TimeLabelX(100, 40, 250), 100);
    EXPECT_EQ(CTickKWnd::TimeLabelX(230, 40, 250), 210);
}

// The time axis keeps its labels apart: the first date stays and a label
// that would run into the one before it is left out.
TEST(TickKGeometry, AxisLabelsNeverOverlap) {
    using L = CTickKWnd::AxisLabel;
    struct Case {
        const char* what;
        std::vector<L> labels;
        std::vector<bool> shown;
    } cases[] = {
        // The first full date pushed right to the axis's left end covers
        // the month that follows three bars later.
        {"date then month", {{6, 64}, {30, 14}, {207, 14}}, {true, false, true}},
        {"month just clear of the date", {{6, 64}, {78, 14}}, {true, true}},
        {"month one pixel too close", {{6, 64}, {77, 14}}, {true, false}},
        // A skipped label does not hold the next one back.
        {"run of close labels", {{40, 60}, {60, 14}, {80, 14}, {100, 14}}, {true, false, false, true}},
        // The last label pulled left from the right end onto its neighbour.
        {"last pulled onto the one before", {{200, 14}, {236, 40}}, {true, false}},
        {"bars outside the chart", {{1, 14}, {120, 14}, {245, 14}}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RECT> r = CTickKWnd::PlaceAxisLabels(c.labels, 2, 244, 2, 250, 100, 114);
        ASSERT_EQ(r.size(), c.labels.size());
        std::vector<RECT> drawn;
        for (size_t i = 0; i < r.size(); ++i) {
            const bool shown = r[i].right > r[i].left;
            EXPECT_EQ(shown, c.shown[i]) << "label " << i;
            if (!shown) continue;
            EXPECT_GE(r[i].left, 2);
            EXPECT_LE(r[i].right, 250);
            EXPECT_EQ(r[i].right - r[i].left, c.labels[i].width + (c.labels[i].width % 2 ? 0 : 1));
            for (const RECT& o : drawn) EXPECT_GE(r[i].left, o.right + CTickKWnd::kAxisLabelGap) << "label " << i;
            drawn.push_back(r[i]);
        }
    }
}

TEST(TickKGeometry, LayoutAndSplit) {
    const CTickKWnd::Geometry l = CTickKWnd::CalcLayout(RECT{0, 0, 300, 200}, 40, 12);
    EXPECT_EQ(l.priceScale.left, 258);
    EXPECT_EQ(l.timeAxis.top, 198 - 20);
    EXPECT_EQ(l.chart.top, 8);
    EXPECT_EQ(l.chart.right, 256);
    EXPECT_EQ(l.chart.bottom, 178);
    EXPECT_EQ(l.button.left, 4);
    EXPECT_EQ(l.button.right - l.button.left, 16);
    RECT areas[2];
    CTickKWnd::SplitChartRect(l.chart, areas);
    EXPECT_EQ(areas[0].top, 8);
    EXPECT_EQ(areas[0].bottom, 8 + 170 - 170 / 4);
    EXPECT_EQ(areas[1].top, areas[0].bottom);
    EXPECT_EQ(areas[1].bottom, 178);
    // A chart 16 pixels wide has no button; an empty client nothing at all.
    const CTickKWnd::Geometry narrow = CTickKWnd::CalcLayout(RECT{0, 0, 62, 100}, 40, 12);
    EXPECT_TRUE(IsRectEmpty(&narrow.button));
    const CTickKWnd::Geometry none = CTickKWnd::CalcLayout(RECT{}, 40, 12);
    EXPECT_TRUE(IsRectEmpty(&none.chart));
    CTickKWnd::SplitChartRect(none.chart, areas);
    EXPECT_TRUE(IsRectEmpty(&areas[0]) && IsRectEmpty(&areas[1]));
}

TEST(TickKGeometry, NewBarsFillTheMarginThenTheWindowJumps) {
    // A minute chart of 20 slots over 100 bars with its 2 empty slots.
    int first = 0, last = 0, margin = 2;
    CTickKWnd::CalcWindow(20, 100, margin, &first, &last);
    for (int total : {101, 102}) {
        CTickKWnd::FollowNewBars(kMin1, 20, total, 1, &first, &last, &margin);
        EXPECT_EQ(last, 101) << "bar " << total << " fills an empty slot";
    }
    CTickKWnd::FollowNewBars(kMin1, 20, 103, 1, &first, &last, &margin);
    EXPECT_EQ(margin, 2);
    EXPECT_EQ(last, 104);
    EXPECT_EQ(first, 85);
    // A daily chart moves by the bars added; the newest bar alone moves nothing.
    CTickKWnd::FollowNewBars(kDay, 20, 104, 1, &first, &last, &margin);
    EXPECT_EQ(first, 86);
    CTickKWnd::FollowNewBars(kDay, 20, 104, 0, &first, &last, &margin);
    EXPECT_EQ(first, 86);
    // While the bars do not fill the chart the window stays.
    first = 0, last = 19;
    CTickKWnd::FollowNewBars(kMin1, 20, 12, 1, &first, &last, &margin);
    EXPECT_EQ(last, 19);
}

TEST(TickKFrequency, AdjustedFrequenciesNeedAdjustedData) {
    struct Case {
        int setting;
        bool adjusted;
        int shown;
    } cases[] = {{kAdjDay, false, kDay}, {kAdjWeek, false, kWeek}, {kAdjMonth, true, kAdjMonth},
                 {kMin5, false, kMin5}};
    for (const Case& c : cases) EXPECT_EQ(CTickKWnd::ChartFreqOf(c.setting, c.adjusted), c.shown) << c.setting;
    EXPECT_EQ(CTickKWnd::GetChartFreq(nullptr, nullptr), kDay);
}

class TickKChild : public TickPaneFixture {
protected:
    // The pane in layout 2 with the K-line child in the sub-mode place, as
    // the settings sheet's rotation list offers it.
    CTickKWnd* ShowKChild(const char* symbol) {
        if (!MakePane(symbol, 2, false)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(8);
        data->SetRotatePaneIDs(kinds);
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(8)) return nullptr;
        return dynamic_cast<CTickKWnd*>(pane->GetChild(8));
    }
};

TEST_F(TickKChild, ShowsTheNewestBarsAndFollowsTrades) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetSafeHwnd(), nullptr);
    CRect client;
    chart->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    const RECT& r = chart->GetChartRect();
    EXPECT_EQ(chart->GetViewCount(), CTickKWnd::CalcBarCount(r.right - r.left));
    EXPECT_EQ(chart->GetRightMargin(), 2) << "a daily chart keeps two empty slots";
    const int total = chart->GetEngine()->GetTotalBarCount();
    ASSERT_GT(total, chart->GetViewCount()) << "the simulated history is longer than the chart";
    EXPECT_EQ(chart->GetLastBar(), total + 1);
    EXPECT_EQ(chart->GetFirstBar(), total + 2 - chart->GetViewCount());
    EXPECT_FALSE(chart->GetEngine()->GetSubIndicators().empty()) << "the volume sub chart";

    Run(30);
    for (auto& [code, bytes] : relayed)
        if (std::string(reinterpret_cast<const char*>(bytes.data())) == "2330.TW")
            chart->OnVDDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()), TRUE);
    EXPECT_EQ(chart->GetEngine()->GetTotalBarCount(), total) << "the day's trades extend today's bar";
    EXPECT_EQ(chart->GetLastBar(), total + 1);

    host.ShowWindow(SW_SHOW);
    pane->InvalidateRect(nullptr, TRUE);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-kline-day.png").c_str()));
    }
}

// At every width and at a daily and a five-minute frequency the drawn time
// labels stay apart, and the first bar's full date is the first of them.
TEST_F(TickKChild, TimeAxisLabelsStayApartAtEveryWidth) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    host.ShowWindow(SW_SHOW);
    for (int freq : {kDay, kMin5}) {
        if (freq != kDay) chart->SendMessage(WM_COMMAND, tickkfreq::CommandOf(freq), 0);
        for (int width : {160, 215, 240, 248, 300, 420, 640}) {
            SCOPED_TRACE(testing::Message() << "frequency " << freq << ", width " << width);
            chart->MoveWindow(0, 0, width, 240, FALSE);
            chart->InvalidateRect(nullptr, TRUE);
            chart->UpdateWindow();
            const auto& drawn = chart->GetDrawnAxisLabels();
            const auto& labels = chart->GetEngine()->GetTimeLabels();
            ASSERT_FALSE(drawn.empty());
            ASSERT_FALSE(labels.empty());
            EXPECT_EQ(std::string(drawn.front().text), std::string(labels.front().text)) << "the first date stays";
            for (size_t i = 1; i < drawn.size(); ++i)
                EXPECT_GE(drawn[i].rect.left, drawn[i - 1].rect.right + CTickKWnd::kAxisLabelGap)
                    << drawn[i - 1].text.GetString() << " / " << drawn[i].text.GetString();
        }
    }
}

TEST_F(TickKChild, HostsTheDataWindowToolOnItsAreas) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    host.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(chart->GetSupportedToolFlags(), 0x1001);
    EXPECT_TRUE(chart->SupportsInspector());
    EXPECT_EQ(pane->GetToolTarget(), chart) << "the pane's only chart takes the tools";
    EXPECT_EQ(pane->GetToolWnd(), chart);
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    EXPECT_EQ(info.frequency, kDay);
    EXPECT_LT(info.bars.left, info.bars.right);
    EXPECT_FALSE(chart->GetAreaInfo(2, &info));
    // The middle of the main chart: a bar of the window, back to its column.
    const RECT& main = chart->GetAreaRect(0);
    POINT mid{(main.left + main.right) / 2, (main.top + main.bottom) / 2};
    ASSERT_EQ(chart->HitTestArea(&mid, &info, FALSE), 0);
    ToolPoint tp;
    ASSERT_TRUE(chart->PointToToolPoint(0, &mid, &tp));
    EXPECT_GT(tp.tradeDate, 20000000);
    POINT back{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &tp, &back));
    EXPECT_LE(std::abs(back.x - mid.x), CTickKWnd::kSlotWidth);
    InspectItem items[40];
    EXPECT_GT(chart->InspectAt(0, tp, items, 40), 4) << "the date, the symbol and the prices at least";
    // The cross-hair labels: made with the window and hidden, shown on the
    // price scale and the time axis, gone for no area without moving.
    auto shown = [](CWnd* label) { return (label->GetStyle() & WS_VISIBLE) != 0; };
    for (CToolYValueWnd* label : {chart->GetPriceLabel(), chart->GetTimeLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetDlgCtrlID(), static_cast<int>(CTickKWnd::kLabelId));
        EXPECT_FALSE(shown(label));
    }
    chart->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
    EXPECT_TRUE(shown(chart->GetPriceLabel()));
    EXPECT_TRUE(shown(chart->GetTimeLabel()));
    CString text;
    chart->GetTimeLabel()->GetWindowText(text);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(chart->GetEngine()->GetCursorState(1), TRUE) << "the engine keeps the labels' show flag";
    // A pixel step past the price chart's bottom row goes on into the sub chart.
    CToolPaneBase::ToolStepArea where;
    ToolPoint stepped{};
    chart->MoveToolPointAcross(0, &tp, &stepped, 0, 5000, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoBelow);
    chart->MoveToolPointAcross(0, &tp, &stepped, 0, 2, &where);
    EXPECT_EQ(where.area, 0);
    CRect before;
    chart->GetPriceLabel()->GetWindowRect(&before);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        pane->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 50);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-kline-cross.png").c_str()));
    }
    chart->ShowValueCaption(tp.value, -1, tp, 0, FALSE);
    EXPECT_FALSE(shown(chart->GetPriceLabel()));
    EXPECT_FALSE(shown(chart->GetTimeLabel()));
    CRect after;
    chart->GetPriceLabel()->GetWindowRect(&after);
    EXPECT_EQ(after, before);
}

// Another child taking the K-line child's place takes its cross-hair
// labels away with it.
TEST_F(TickKChild, HidingTheChildHidesItsCrossHairLabels) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    host.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const RECT& main = chart->GetAreaRect(0);
    POINT mid{(main.left + main.right) / 2, (main.top + main.bottom) / 2};
    ToolPoint tp;
    ASSERT_TRUE(chart->PointToToolPoint(0, &mid, &tp));
    chart->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
    ASSERT_NE(chart->GetPriceLabel(), nullptr);
    ASSERT_NE(chart->GetTimeLabel(), nullptr);
    auto shown = [](CWnd* label) { return (label->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(shown(chart->GetPriceLabel()));
    ASSERT_TRUE(shown(chart->GetTimeLabel()));
    ASSERT_TRUE(pane->SetSubMode(3));
    EXPECT_FALSE(shown(chart));
    EXPECT_FALSE(shown(chart->GetPriceLabel()));
    EXPECT_FALSE(shown(chart->GetTimeLabel()));
}

// The figures stored with the pane are this symbol's: painting the chart
// takes the record to the symbol's figures, and they follow the symbol.
TEST_F(TickKChild, StoredFiguresAreTheSymbols) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    host.ShowWindow(SW_SHOW);
    chart->Invalidate(FALSE);
    chart->UpdateWindow();
    CPaneRecord* rec = chart->GetPaneData();
    ASSERT_NE(rec, nullptr);
    CString key;
    rec->GetToolDataKey(key);
    EXPECT_STREQ(key.GetString(), "2330.TW");
    ToolDrawObject line;
    line.kind = 1;
    line.key = "2";
    line.frequency = CTickKWnd::GetChartFreq(chart->GetStockKey(), chart->GetHostModeData());
    line.anchors.resize(2);
    ASSERT_TRUE(rec->AddTool(line));
    EXPECT_EQ(rec->GetToolCount(), 1);
    ASSERT_TRUE(pane->SetSymbol("2317.TW", TRUE, TRUE));
    chart->Invalidate(FALSE);
    chart->UpdateWindow();
    rec->GetToolDataKey(key);
    EXPECT_STREQ(key.GetString(), "2317.TW");
    EXPECT_EQ(rec->GetToolCount(), 0) << "another symbol's figures";
}

// The main frame's tool choice (message 0x603) makes the first shown chart
// child the pane's target, and a target the pane has stays it.
TEST_F(TickKChild, ToolChoiceTakesTheFirstShownChart) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    CTickChildWnd* first = pane->GetChildAt(0);
    ASSERT_NE(first, nullptr);
    host.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const bool firstIsChart = dynamic_cast<CTickChartWnd*>(first) != nullptr;
    pane->SendMessage(0x603, 13, 1);
    EXPECT_EQ(pane->GetToolTarget(), firstIsChart ? first : static_cast<CTickChildWnd*>(chart));
    pane->SetToolTarget(chart);
    pane->SendMessage(0x603, 13, 1);
    EXPECT_EQ(pane->GetToolTarget(), chart);
    pane->SendMessage(0x603, 0, 0);
    EXPECT_EQ(pane->GetToolTarget(), chart);
}

TEST_F(TickKChild, FrequencyMenuOffersWhatTheSymbolHas) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    // The pop-up lacks the tick item and, without adjusted data, the three
    // adjusted ones; the chart's frequency is checked.
    for (bool adjusted : {false, true}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(CTickKWnd::kFreqMenu));
        CMenu* popup = menu.GetSubMenu(0)->GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        const int before = popup->GetMenuItemCount();
        CTickKWnd::PrepareFreqMenu(popup, kWeek, adjusted);
        EXPECT_EQ(popup->GetMenuItemCount(), before - (adjusted ? 1 : 4));
        EXPECT_EQ(popup->GetMenuState(CTickKWnd::kFirstFreqCmd, MF_BYCOMMAND), 0xFFFFFFFFu);
        EXPECT_TRUE(popup->GetMenuState(tickkfreq::CommandOf(kWeek), MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_EQ(popup->GetMenuState(8598, MF_BYCOMMAND) == 0xFFFFFFFFu, !adjusted);
    }
}

TEST_F(TickKChild, ReloadsAskForTheTicksTheBarsFollow) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    CTAObj* engine = chart->GetEngine();
    EXPECT_EQ(engine->IsLiveUpdated(nullptr, kDay), 0);
    // The chart hidden (the other child shown) takes no notifications: the
    // half minute's trades stay new for it.
    ASSERT_TRUE(pane->SetSubMode(3));
    Run(30);
    ASSERT_NE(engine->IsLiveUpdated(key, kDay), 0) << "the half minute's trades";
    // A quote notification (kind 3) reloads without taking them; a
    // symbol-table notification (kind 1) takes them before it reloads.
    std::vector<char> record(64, 0);
    std::strcpy(record.data(), "2330.TW");
    chart->OnVDDataNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(record.data()), TRUE);
    EXPECT_NE(engine->IsLiveUpdated(key, kDay), 0);
    chart->OnVDDataNotify(VDS_SYMBOL_TABLE, reinterpret_cast<LPARAM>(record.data()), TRUE);
    EXPECT_EQ(engine->IsLiveUpdated(key, kDay), 0);
    // A new frequency takes the ticks its bars follow: the minute ticks
    // (kind 51) at a minute frequency.
    Run(30);
    const bool minuteTicks = key->IsTickUpdated(51) != FALSE;
    EXPECT_EQ(engine->IsLiveUpdated(key, kMin1) != 0, minuteTicks);
    chart->SendMessage(WM_COMMAND, tickkfreq::CommandOf(kMin1), 0);
    EXPECT_FALSE(key->IsTickUpdated(51));
}

TEST_F(TickKChild, OnlyAGrowingRangeOrANewVolumeScaleCountsAsAChange) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    CStockKey* key = chart->GetStockKey();
    EXPECT_GT(chart->GetSubScale(), 0) << "the volume scale's labels";
    int changed = 0;
    ASSERT_TRUE(chart->CalcRanges(key, &changed));
    EXPECT_EQ(changed, 0) << "the same bars, the same ranges and labels";
    const int labels = chart->GetSubScale();
    // A lower window (the same width: the ranges only) lays the volume
    // scale out with fewer labels.
    CRect client;
    chart->GetClientRect(&client);
    chart->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height() / 3, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_LT(chart->GetSubScale(), labels);
    changed = 0;
    ASSERT_TRUE(chart->CalcRanges(key, &changed));
    EXPECT_EQ(changed, 0);
}

TEST_F(TickKChild, FrequencyCommandKeepsTheChoiceInTheSettings) {
    CTickKWnd* chart = ShowKChild("2330.TW");
    ASSERT_NE(chart, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    EXPECT_EQ(data->GetFreqType(), kDay);
    const UINT fiveMinutes = tickkfreq::CommandOf(kMin5);
    chart->SendMessage(WM_COMMAND, fiveMinutes, 0);
    EXPECT_EQ(data->GetFreqType(), kMin5);
    EXPECT_EQ(CTickKWnd::GetChartFreq(chart->GetStockKey(), data), kMin5);
    EXPECT_GT(chart->GetEngine()->GetTotalBarCount(), 0) << "the morning's five-minute bars";
    EXPECT_EQ(chart->GetRightMargin(), 2);
    // The frequency already shown changes nothing.
    const int last = chart->GetLastBar();
    chart->SendMessage(WM_COMMAND, fiveMinutes, 0);
    EXPECT_EQ(chart->GetLastBar(), last);
    host.ShowWindow(SW_SHOW);
    pane->InvalidateRect(nullptr, TRUE);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(dir) + "/tick-kline-5min.png").c_str()));
    }
}

} // namespace
