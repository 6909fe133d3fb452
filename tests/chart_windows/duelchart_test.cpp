// The two-symbol chart: the slot arithmetic and the range equalisation on
// tables of cases, and the window on the simulated market's daily bars
// (two lines on one time axis, the title rows, scrolling, keys, tips).
#include "chart/duelchartwnd.h"
#include "chart/datawindowtool.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/panerecord.h"
#include "chart/taobj.h"
#include "chartwnd_fixture.h"
#include "common/symbol/symboleditbar.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct FitCase {
    int width, barWidth, bars;
};

TEST(DuelChartArithmetic, BarsFitTheChartWidth) {
    const FitCase cases[] = {{0, 8, 1}, {2, 8, 1}, {3, 8, 1}, {10, 8, 1}, {402, 8, 50}, {500, 3, 166}, {100, 0, 98}};
    for (const FitCase& c : cases)
        EXPECT_EQ(CDuelChartWnd::BarsFit(c.width, c.barWidth), c.bars) << c.width << " / " << c.barWidth;
}

TEST(DuelChartArithmetic, RightMarginByBarsAndFrequency) {
    struct Case {
        bool tick;
        int bars, margin;
    };
    const Case cases[] = {{false, 0, 0}, {false, -2, 0}, {false, 1, 0}, {false, 3, 2},
                          {false, 4, 3}, {false, 200, 3}, {true, 200, 40}, {true, 3, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CDuelChartWnd::CalcRightMargin(c.tick, c.bars), c.margin) << c.tick << " " << c.bars;
}

TEST(DuelChartArithmetic, WindowCountsOfASlotRange) {
    struct Case {
        int barsInView, first, last, period, total;
        int blank, shown, lead;
    };
    const Case cases[] = {
        // The newest bars with three blank slots after them.
        {50, 53, 102, 20, 100, 3, 47, 19},
        // History only: no blank slot.
        {50, 10, 59, 20, 100, 0, 50, 10},
        // At the first slot no bar goes before the window.
        {50, 0, 49, 20, 100, 0, 50, 0},
        // An indicator period of 1 still keeps one bar before the window.
        {50, 30, 79, 1, 100, 0, 50, 1},
    };
    for (const Case& c : cases) {
        const auto w = CDuelChartWnd::CalcWindow(c.barsInView, c.first, c.last, c.period, c.total);
        EXPECT_EQ(w.rightBlank, c.blank) << c.first;
        EXPECT_EQ(w.shown, c.shown) << c.first;
        EXPECT_EQ(w.lead, c.lead) << c.first;
    }
}

TEST(DuelChartArithmetic, RangesWidenToTheSameRatio) {
    struct Case {
        double hi1, lo1, hi2, lo2;
        double wantHi1, wantLo1, wantHi2, wantLo2;
    };
    const Case cases[] = {
        // R = 1.2 from the second range: the first widens around its geometric mean.
        {110, 100, 60, 50, 114.891, 95.743, 60, 50},
        // The first range has the larger ratio and stays.
        {200, 100, 60, 50, 200, 100, 77.460, 38.730},
        // Equal ratios change nothing.
        {20, 10, 4, 2, 20, 10, 4, 2},
    };
    for (const Case& c : cases) {
        double hi1 = c.hi1, lo1 = c.lo1, hi2 = c.hi2, lo2 = c.lo2;
        CDuelChartWnd::EqualiseRanges(&hi1, &lo1, &hi2, &lo2);
        EXPECT_NEAR(hi1, c.wantHi1, 1e-3);
        EXPECT_NEAR(lo1, c.wantLo1, 1e-3);
        EXPECT_NEAR(hi2, c.wantHi2, 1e-3);
        EXPECT_NEAR(lo2, c.wantLo2, 1e-3);
        EXPECT_NEAR(hi1 / lo1, hi2 / lo2, 1e-9);
    }
}

// ---- the window on the simulated market ----

class DuelChartWindow : public ChartWindow {
protected:
    void CreateDuel(int w, int h, const char* compare) {
        pane.freq = 8;
        pane.settings.symbol = "2317.TW";
        pane.settings.compareSymbol = compare;
        pane.settings.chart.main.type = 4;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, w + 40, h + 40), nullptr, 0));
        duel = new CDuelChartWnd;
        ASSERT_TRUE(duel->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), &pane, 104));
        duel->ApplySettings();
    }
    CDC* PaintDuel() {
        RECT client{};
        duel->GetClientRect(&client);
        CDC* dc = mem.GetDC(client.right, client.bottom);
        duel->DrawChart(dc, client);
        return dc;
    }
    // The market's notifications handed to the main key and then to the
    // chart, as the pane does.
    void RunDuel(int seconds) {
        notes.clear();
        clock->Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
        for (auto [kind, handle] : notes) {
            void* record = nullptr;
            int code = 0;
            if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) continue;
            const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(record)) ? TRUE : FALSE;
            duel->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(record), handled);
        }
    }
    CDuelChartWnd* duel = nullptr;
};

TEST_F(DuelChartWindow, DrawsBothSymbolsOnTheMainTimeAxis) {
    OpenMarket(12 * 3600);
    CreateDuel(900, 460, "2330.TW");
    ASSERT_TRUE(duel->IsTwoSymbols());
    ASSERT_NE(duel->GetSecondKey(), nullptr);
    const int total = duel->GetMainEngine()->GetTotalBarCount();
    ASSERT_GT(total, 0);
    const RECT chartRect = duel->GetChartRect();
    const int fit = CDuelChartWnd::BarsFit(chartRect.right - chartRect.left, pane.settings.GetBarWidth());
    EXPECT_EQ(duel->GetBarsInView(), std::min(fit, total + 3));
    EXPECT_EQ(duel->GetRightMargin(), 3);
    // The window ends with the margin after the newest bar.
    EXPECT_EQ(duel->GetTotalSlots(), std::max(total + 3, duel->GetBarsInView()));
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
    EXPECT_EQ(duel->GetFirstVisible(), std::max(duel->GetLastVisible() + 1 - duel->GetBarsInView(), 0));
    EXPECT_EQ(pane.scroll.nMax, duel->GetTotalSlots() - 1);
    EXPECT_EQ(static_cast<int>(pane.scroll.nPage), duel->GetBarsInView());
    EXPECT_EQ(pane.scroll.nPos, duel->GetFirstVisible());
    // The axis holds a slot for every shown main bar, then blanks.
    const auto& slots = duel->GetAlignedSlots();
    ASSERT_EQ(static_cast<int>(slots.size()), duel->GetBarsInView());
    EXPECT_GT(slots.front().first, 19000101);
    EXPECT_EQ(slots.back(), std::make_pair(0, 0));
    // Two title rows of one row height each; equal highest/lowest ratios.
    EXPECT_EQ(duel->GetSecondTitleRect().top, duel->GetTitleRect().bottom);
    EXPECT_EQ(duel->GetSecondTitleRect().bottom - duel->GetSecondTitleRect().top, duel->GetRowHeight());
    EXPECT_NEAR(duel->GetValueMax(0) / duel->GetValueMin(0), duel->GetValueMax(1) / duel->GetValueMin(1), 1e-9);
    EXPECT_NE(duel->GetCompareButton()->GetStyle() & WS_VISIBLE, 0u);
    // The compare button stands 2 pixels right of the compare symbol's
    // caption, centred on its row.
    CRect button;
    duel->GetCompareButton()->GetWindowRect(&button);
    duel->ScreenToClient(&button);
    const RECT hover = duel->GetSecondCaptionRect();
    EXPECT_EQ(button.left, hover.right + 2);
    EXPECT_EQ(button.Width(), 16);
    EXPECT_EQ(button.top, hover.top + (hover.bottom - hover.top - 16) / 2);
    // Both lines pass through their points in their colours.
    CDC* dc = PaintDuel();
    const auto mainPts = duel->CurvePoints(0);
    const auto secondPts = duel->CurvePoints(1);
    ASSERT_GT(mainPts.size(), 10u);
    ASSERT_GT(secondPts.size(), 10u);
    const POINT m = mainPts[mainPts.size() / 2];
    EXPECT_EQ(dc->GetPixel(m.x, m.y), Color(224));
    int onSecond = 0;
    for (const POINT& p : secondPts) onSecond += dc->GetPixel(p.x, p.y) == Color(223) ? 1 : 0;
    // (the main line crosses it in places)
    EXPECT_GT(onSecond, static_cast<int>(secondPts.size()) / 3);
    // The time-axis labels in the axis colour.
    const auto& labels = duel->GetMainEngine()->GetLineChartLabelRects();
    ASSERT_FALSE(labels.empty());
    int inAxisColour = 0;
    for (int x = labels[0].left; x < labels[0].right; ++x)
        for (int y = labels[0].top; y < labels[0].bottom; ++y) inAxisColour += dc->GetPixel(x, y) == Color(74) ? 1 : 0;
    EXPECT_GT(inAxisColour, 0);
    // A point on either line names its symbol; away from both no tip.
    EXPECT_EQ(duel->HitTestTip(POINT{m.x, m.y - 2}), CDuelChartWnd::kTipMainCurve);
    EXPECT_EQ(duel->TipText(CDuelChartWnd::kTipMainCurve), key.GetName());
    EXPECT_EQ(duel->TipText(CDuelChartWnd::kTipSecondCurve), duel->GetSecondKey()->GetName());
    EXPECT_EQ(duel->HitTestTip(POINT{chartRect.left - 5, m.y}), CDuelChartWnd::kTipNone);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        duel->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(duel->GetSafeHwnd(), (std::string(dir) + "/duel_chart.png").c_str()));
    }
}

TEST_F(DuelChartWindow, TheSameSymbolTwiceShowsOneLine) {
    OpenMarket(12 * 3600);
    CreateDuel(700, 360, "2317.TW");
    EXPECT_FALSE(duel->IsTwoSymbols());
    const RECT second = duel->GetSecondTitleRect();
    EXPECT_TRUE(IsRectEmpty(&second));
    EXPECT_TRUE(duel->CurvePoints(1).empty());
    EXPECT_FALSE(duel->CurvePoints(0).empty());
    // One title row and no compare button (the pane's menus offer the
    // compare symbol); the caption starts the row.
    EXPECT_EQ(duel->GetCompareButton()->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_GE(duel->GetCaptionRect().left, duel->GetTitleRect().left + 2);
    EXPECT_LE(duel->GetCaptionRect().left, duel->GetTitleRect().left + 2 + duel->GetRowHeight() + 8);
    EXPECT_EQ(duel->GetTitleRect().bottom - duel->GetTitleRect().top, duel->GetRowHeight());
    // Without a compare symbol the main symbol is shown alone too.
    pane.settings.compareSymbol.Empty();
    duel->OnSymbolChanged();
    EXPECT_FALSE(duel->IsTwoSymbols());
    EXPECT_FALSE(duel->CurvePoints(0).empty());
    EXPECT_EQ(pane.scroll.nMax, duel->GetTotalSlots() - 1);
    // Without a symbol at all nothing loads and the scroll bar is empty.
    pane.key = nullptr;
    duel->OnSymbolChanged();
    EXPECT_EQ(pane.scroll.nMax, 0);
    EXPECT_EQ(static_cast<int>(pane.scroll.nPage), 0);
}

TEST_F(DuelChartWindow, ScrollBarCodesAndKeysMoveTheWindow) {
    OpenMarket(12 * 3600);
    CreateDuel(1000, 360, "2330.TW");
    const int page = duel->GetBarsInView();
    ASSERT_GT(duel->GetFirstVisible(), page);
    const int last = duel->GetLastVisible();
    struct Step {
        UINT code;
        int move;
    };
    // SB_TOP and SB_BOTTOM step by one bar; the page codes by a page less one.
    const Step steps[] = {{SB_TOP, -1}, {SB_LINEUP, -1}, {SB_PAGEUP, 1 - page}, {SB_PAGEDOWN, page - 1},
                          {SB_BOTTOM, 1}, {SB_LINEDOWN, 1}};
    int expected = last;
    for (const Step& s : steps) {
        duel->OnHScroll(s.code, 0, nullptr);
        expected = std::min(expected + s.move, duel->GetTotalSlots() - 1);
        EXPECT_EQ(duel->GetLastVisible(), expected) << s.code;
        EXPECT_EQ(duel->GetFirstVisible(), expected - page + 1) << s.code;
        EXPECT_EQ(pane.scroll.nPos, duel->GetFirstVisible());
    }
    // Keys: Left and Page Up move back, Right past the end stays at the end.
    EXPECT_TRUE(duel->OnKeyDown(VK_LEFT, 1, 0));
    EXPECT_EQ(duel->GetLastVisible(), expected - 1);
    EXPECT_TRUE(duel->OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_TRUE(duel->OnKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
    EXPECT_FALSE(duel->OnKeyDown('A', 1, 0));
    // The thumb dragged to the start walks there page by page; the axis then
    // starts at the oldest shown bar and the lines still have points.
    duel->OnHScroll(SB_THUMBTRACK, 0, nullptr);
    EXPECT_EQ(duel->GetFirstVisible(), 0);
    EXPECT_EQ(duel->GetLastVisible(), page - 1);
    EXPECT_FALSE(duel->CurvePoints(0).empty());
    EXPECT_FALSE(duel->CurvePoints(1).empty());
    duel->OnHScroll(SB_LINEUP, 0, nullptr);
    EXPECT_EQ(duel->GetFirstVisible(), 0);
}

// An anchor stepped past the last dated slot (or the first slot) scrolls
// the chart by the step and stays at the edge, on the next bar.
TEST_F(DuelChartWindow, AnAnchorSteppedPastAnEdgeScrollsTheChart) {
    OpenMarket(12 * 3600);
    CreateDuel(800, 360, "2330.TW");
    ASSERT_TRUE(duel->Scroll(-10));
    // Back in history the axis ends at the last shown bar, and the compare
    // line reaches that bar too (both symbols trade on the same days).
    const auto mainPts = duel->CurvePoints(0), secondPts = duel->CurvePoints(1);
    ASSERT_FALSE(mainPts.empty());
    ASSERT_FALSE(secondPts.empty());
    EXPECT_EQ(mainPts.back().x, secondPts.back().x);
    EXPECT_EQ(static_cast<int>(mainPts.size()), duel->GetBarsInView());
    const RECT c = duel->GetChartRect();
    const int last = duel->GetLastVisible(), first = duel->GetFirstVisible();
    // The rightmost shown bar: a point at the chart's right edge.
    POINT right{c.right - 2, (c.top + c.bottom) / 2};
    ToolPoint at{}, moved{};
    ASSERT_TRUE(duel->PointToToolPoint(0, &right, &at));
    ASSERT_TRUE(duel->MoveToolPoint(0, &at, &moved, 1, 0));
    EXPECT_EQ(duel->GetLastVisible(), last + 1);
    EXPECT_GT(moved.tradeDate, at.tradeDate);
    EXPECT_EQ(pane.scroll.nPos, duel->GetFirstVisible());
    // Within the shown bars a step moves the anchor and not the chart.
    ToolPoint inner{};
    ASSERT_TRUE(duel->MoveToolPoint(0, &moved, &inner, -1, 0));
    EXPECT_EQ(duel->GetLastVisible(), last + 1);
    EXPECT_LT(inner.tradeDate, moved.tradeDate);
    // At the first slot a step left scrolls left.
    POINT left{c.left + 1 + duel->GetFirstBarOffset(), (c.top + c.bottom) / 2};
    ASSERT_TRUE(duel->PointToToolPoint(0, &left, &at));
    ASSERT_TRUE(duel->MoveToolPoint(0, &at, &moved, -2, 0));
    EXPECT_EQ(duel->GetFirstVisible(), first + 1 - 2);
    EXPECT_LT(moved.tradeDate, at.tradeDate);
}

// The tools follow new bars only while their position is the newest bar
// and the chart shows the end of its bars.
TEST_F(DuelChartWindow, TheToolFollowsNewBarsOnlyFromTheNewestBar) {
    OpenMarket(12 * 3600);
    CreateDuel(800, 360, "2330.TW");
    const RECT c = duel->GetChartRect();
    POINT right{c.right - 2, (c.top + c.bottom) / 2};
    ToolPoint newest{}, older{};
    ASSERT_TRUE(duel->PointToToolPoint(0, &right, &newest));
    duel->OnToolObjectSelect(0, 0, newest.tradeDate, newest.timeKey, newest.value);
    EXPECT_TRUE(duel->IsFollowLatest()) << "the newest bar, the end of the bars in view";
    ASSERT_TRUE(duel->MoveToolPoint(0, &newest, &older, -1, 0));
    EXPECT_FALSE(duel->IsFollowLatest()) << "one bar back in history";
    ToolPoint again{};
    ASSERT_TRUE(duel->MoveToolPoint(0, &older, &again, 1, 0));
    EXPECT_TRUE(duel->IsFollowLatest());
    duel->OnToolObjectSelect(0, 0, older.tradeDate, older.timeKey, older.value);
    EXPECT_FALSE(duel->IsFollowLatest());
    // The newest bar's date while the chart shows older bars does not follow.
    ASSERT_TRUE(duel->Scroll(-10));
    duel->OnToolObjectSelect(0, 0, newest.tradeDate, newest.timeKey, newest.value);
    EXPECT_FALSE(duel->IsFollowLatest());
}

// The titles and scales follow the record's text size.
TEST_F(DuelChartWindow, FontsFollowTheRecordsTextSize) {
    OpenMarket(12 * 3600);
    CreateDuel(800, 360, "2330.TW");
    const int row = duel->GetRowHeight();
    const int chartTop = duel->GetChartRect().top;
    // The tools' value texts are four sizes smaller than the record's size.
    auto height = [](CFont* font) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        return static_cast<int>(tm.tmHeight);
    };
    const int toolBefore = height(duel->GetToolValueFont());
    pane.settings.textHeight = 20;
    duel->OnFontChanged();
    EXPECT_GT(height(duel->GetToolValueFont()), toolBefore);
    EXPECT_LT(height(duel->GetToolValueFont()), duel->GetRowHeight() * 100 / 108 - 2);
    EXPECT_GT(duel->GetRowHeight(), row);
    EXPECT_GT(duel->GetChartRect().top, chartTop);
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
}

TEST_F(DuelChartWindow, ScaleStripsAndTheTimeAxisInTheLayout) {
    OpenMarket(12 * 3600);
    CreateDuel(800, 360, "2330.TW");
    RECT client{};
    duel->GetClientRect(&client);
    const RECT left = duel->GetLeftAxisRect(), right = duel->GetRightAxisRect();
    const RECT chart = duel->GetChartRect(), axis = duel->GetTimeAxisRect();
    ASSERT_GT(right.right - right.left, 0);
    EXPECT_EQ(right.right, client.right - 2);
    EXPECT_EQ(chart.right, right.left - 2);
    EXPECT_EQ(left.left, client.left + 2);
    EXPECT_EQ(chart.left, left.right + 2);
    // The time axis runs under the left strip, up to the chart's right.
    EXPECT_EQ(axis.left, left.left);
    EXPECT_EQ(axis.right, chart.right);
    EXPECT_EQ(chart.bottom, axis.top);
    // Without the price scale both strips have no width and the chart keeps
    // a 2-pixel gap on each side.
    pane.settings.showPriceAxis = false;
    duel->OnFontChanged();
    EXPECT_EQ(duel->GetRightAxisRect().right - duel->GetRightAxisRect().left, 0);
    EXPECT_EQ(duel->GetLeftAxisRect().right - duel->GetLeftAxisRect().left, 0);
    EXPECT_EQ(duel->GetChartRect().left, client.left + 4);
    EXPECT_EQ(duel->GetChartRect().right, client.right - 4);
}

TEST_F(DuelChartWindow, ZoomChangesTheBarsInView) {
    OpenMarket(12 * 3600);
    CreateDuel(600, 360, "2330.TW");
    const int before = duel->GetBarsInView();
    duel->OnZoomCommand(8553);
    EXPECT_LT(duel->GetBarsInView(), before);
    EXPECT_EQ(pane.writes > 0, true);
    duel->OnZoomCommand(8554);
    EXPECT_EQ(pane.settings.zoomStep, 3);
    EXPECT_EQ(duel->GetBarsInView(), before);
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
}

TEST_F(DuelChartWindow, FollowsTheMarketWhileShowingTheNewestBar) {
    OpenMarket(9 * 3600 + 60);
    CreateDuel(600, 360, "2330.TW");
    ASSERT_GT(duel->GetMainEngine()->GetTotalBarCount(), 0);
    // A cross-hair read-out goes with the next update (its ranges move).
    duel->ShowValueCaption((duel->GetValueMax(0) + duel->GetValueMin(0)) / 2, 0, ToolPoint{}, 0, TRUE);
    ASSERT_NE(duel->GetValueWnd(0)->GetStyle() & WS_VISIBLE, 0u);
    RunDuel(600);
    EXPECT_EQ(duel->GetValueWnd(0)->GetStyle() & WS_VISIBLE, 0u);
    const int total = duel->GetMainEngine()->GetTotalBarCount();
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
    EXPECT_EQ(duel->GetTotalSlots(), std::max(total + duel->GetRightMargin(), duel->GetBarsInView()));
    EXPECT_FALSE(duel->CurvePoints(0).empty());
    EXPECT_FALSE(duel->CurvePoints(1).empty());
}

// On a minute chart new bars fill the blank slots on the right; once none
// is left the chart starts again with a margin of 3 slots.
TEST_F(DuelChartWindow, MinuteBarsFillTheBlankSlotsThenTheChartStartsAgain) {
    OpenMarket(10 * 3600);
    pane.freq = 2;
    pane.settings.symbol = "2317.TW";
    pane.settings.compareSymbol = "2330.TW";
    pane.settings.chart.main.type = 4;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 640, 400), nullptr, 0));
    duel = new CDuelChartWnd;
    ASSERT_TRUE(duel->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 600, 360), &pane, 104));
    duel->ApplySettings();
    const int bars = duel->GetMainEngine()->GetTotalBarCount();
    ASSERT_GT(bars, duel->GetBarsInView());
    ASSERT_EQ(duel->GetRightMargin(), 3);
    RunDuel(60);
    const int one = duel->GetMainEngine()->GetTotalBarCount();
    ASSERT_EQ(one, bars + 1);
    EXPECT_EQ(duel->GetRightMargin(), 2);
    EXPECT_EQ(duel->GetTotalSlots(), one + 2);
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
    RunDuel(3 * 60);
    EXPECT_EQ(duel->GetRightMargin(), 3);
    EXPECT_EQ(duel->GetTotalSlots(), duel->GetMainEngine()->GetTotalBarCount() + 3);
    EXPECT_EQ(duel->GetLastVisible(), duel->GetTotalSlots() - 1);
    EXPECT_FALSE(duel->CurvePoints(1).empty());
}

TEST_F(DuelChartWindow, HostsTheDataInspectorAndTheDrawnFigures) {
    CPaneRecord record;
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(nullptr));
    pane.record = &record;
    pane.tools = &tools;
    OpenMarket(12 * 3600);
    CreateDuel(800, 400, "2330.TW");
    tools.SetCurrentTool(CToolMgr::kInspector);
    tools.SetPaneAttached(duel, TRUE);
    PaintDuel();
    // One area keyed "4" over the chart rectangle.
    const RECT c = duel->GetChartRect();
    POINT inside{(c.left + c.right) / 2, (c.top + c.bottom) / 2}, outside{c.left - 3, c.top + 2};
    EXPECT_EQ(duel->HitTestArea(&inside, nullptr, FALSE), 0);
    EXPECT_EQ(duel->HitTestArea(&outside, nullptr, FALSE), -1);
    CString areaKey;
    ASSERT_TRUE(duel->GetAreaKey(0, &areaKey));
    EXPECT_EQ(areaKey, CString("4"));
    // A point maps to a bar of the main symbol and back onto its column.
    ToolPoint tp{};
    ASSERT_TRUE(duel->PointToToolPoint(0, &inside, &tp));
    EXPECT_GT(tp.tradeDate, 0);
    POINT back{};
    ASSERT_TRUE(duel->ToolPointToPoint(0, &tp, &back));
    EXPECT_LE(std::abs(back.x - inside.x), pane.settings.GetBarWidth() + 1);
    ToolPoint again{};
    BOOL found = FALSE;
    ASSERT_TRUE(duel->AnchorToToolPoint(0, 8, tp.tradeDate, tp.timeKey, tp.value, &again, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(again.barIndex, tp.barIndex);

    // A press inspects that bar; the lines hold the main symbol's rows, then
    // the compare symbol's without a second date row.
    duel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    auto tool = std::dynamic_pointer_cast<CInspectorTool>(tools.GetTool(CToolMgr::kInspector));
    ASSERT_TRUE(tool && tool->HasInspected());
    EXPECT_EQ(tool->GetInspectPane(), duel);
    EXPECT_EQ(tool->GetInspected().tradeDate, tp.tradeDate);
    duel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    std::vector<InspectItem> items(CInspectorTool::kMaxItems);
    const int n = duel->InspectAt(0, tool->GetInspected(), items.data(), CInspectorTool::kMaxItems);
    ASSERT_GE(n, 12);
    int dates = 0, symbols = 0;
    for (int i = 0; i < n; ++i) {
        dates += items[static_cast<size_t>(i)].Value.Find('/') == 4 ? 1 : 0;
        symbols += items[static_cast<size_t>(i)].Value.Find(".TW") >= 0 ||
                           items[static_cast<size_t>(i)].Value == key.GetName() ||
                           items[static_cast<size_t>(i)].Value == duel->GetSecondKey()->GetName()
                       ? 1
                       : 0;
    }
    EXPECT_EQ(dates, 1);
    EXPECT_EQ(symbols, 2);
    tools.CancelTool(duel);

    // A trend line stored for this chart (key "4") is drawn between its
    // anchors' bars on the main symbol's scale.
    POINT left{c.left + (c.right - c.left) / 4, (c.top + c.bottom) / 2};
    POINT right{c.left + (c.right - c.left) * 3 / 4, (c.top + c.bottom) / 2};
    ToolPoint a{}, b{};
    ASSERT_TRUE(duel->PointToToolPoint(0, &left, &a));
    ASSERT_TRUE(duel->PointToToolPoint(0, &right, &b));
    ToolDrawObject line;
    line.kind = CToolMgr::kTrend;
    line.key = "4";
    line.frequency = 8;
    line.anchors.resize(3);
    line.Anchor(0) = ToolAnchor{a.tradeDate, a.timeKey, a.value, a.barIndex};
    line.Anchor(1) = ToolAnchor{b.tradeDate, b.timeKey, a.value, b.barIndex};
    line.pen = ToolPen{0, 1, RGB(0, 255, 255), RGB(0, 255, 255)};
    ASSERT_TRUE(record.AddTool(line));
    POINT pa{}, pb{};
    ASSERT_TRUE(duel->ToolPointToPoint(0, &a, &pa));
    ASSERT_TRUE(duel->ToolPointToPoint(0, &b, &pb));
    CDC* dc = PaintDuel();
    int cyan = 0;
    for (int x = pa.x + 2; x < pb.x - 2; ++x)
        for (int dy = -1; dy <= 1; ++dy) cyan += dc->GetPixel(x, pa.y + dy) == RGB(0, 255, 255) ? 1 : 0;
    EXPECT_GT(cyan, (pb.x - pa.x) / 2);
    // A filled rectangle (kind 17) over the whole chart lies under the curves.
    ToolDrawObject box;
    box.kind = 17;
    box.key = "4";
    box.frequency = 8;
    box.anchors.resize(3);
    box.Anchor(0) = ToolAnchor{a.tradeDate, a.timeKey, duel->GetValueMax(0), a.barIndex};
    box.Anchor(1) = ToolAnchor{b.tradeDate, b.timeKey, duel->GetValueMin(0), b.barIndex};
    box.pen = ToolPen{0, 1, RGB(255, 0, 255), RGB(255, 0, 255)};
    ASSERT_TRUE(record.AddTool(box));
    dc = PaintDuel();
    int magenta = 0, onMain = 0, mainInBox = 0;
    for (int x = pa.x; x < pb.x; ++x) magenta += dc->GetPixel(x, (c.top + c.bottom) / 2 + 7) == RGB(255, 0, 255) ? 1 : 0;
    for (const POINT& p : duel->CurvePoints(0)) {
        if (p.x <= pa.x + 2 || p.x >= pb.x - 2) continue;
        ++mainInBox;
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) near = near || dc->GetPixel(p.x + dx, p.y + dy) == Color(224);
        onMain += near ? 1 : 0;
    }
    EXPECT_GT(magenta, 0);
    ASSERT_GT(mainInBox, 0);
    EXPECT_GE(onMain, mainInBox - 2);   // (the trend line and a label may cross it)
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        duel->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(duel->GetSafeHwnd(), (std::string(dir) + "/duel_figure.png").c_str()));
    }
    pane.DestroyWindow();
}

} // namespace

TEST_F(DuelChartWindow, MarksDividendsOfBothCurvesAndShowsBothCrossValues) {
    OpenMarket(12 * 3600);
    pane.settings.showDR = true;
    pane.freq = 9;
    pane.settings.symbol = "2317.TW";
    pane.settings.compareSymbol = "2330.TW";
    pane.settings.chart.main.type = 4;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 940, 500), nullptr, 0));
    duel = new CDuelChartWnd;
    ASSERT_TRUE(duel->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 460), &pane, 104));
    duel->ApplySettings();
    ASSERT_TRUE(duel->IsTwoSymbols());
    PaintDuel();
    // Each curve marks its own events over its own points.
    const RECT chartRect = duel->GetChartRect();
    for (int which : {0, 1}) {
        const auto& areas = duel->GetDRMarks(which).GetAreas();
        ASSERT_FALSE(areas.empty()) << which;
        for (const auto& a : areas) {
            EXPECT_GE(a.Rect.left, chartRect.left - 16) << which;
            EXPECT_LE(a.Rect.right, chartRect.right + 16) << which;
        }
    }
    // A balloon opens over an icon; the pane's close-pop-up message closes
    // the balloons of both curves, and so does a scroll.
    auto hover = [&](int which) {
        const RECT at = duel->GetDRMarks(which).GetAreas()[0].Rect;
        return duel->GetDRMarks(which).OnMouseMove((at.left + at.right) / 2, (at.top + at.bottom) / 2, TRUE);
    };
    for (int which : {0, 1}) {
        EXPECT_EQ(hover(which), 1) << which;
        ASSERT_NE(duel->GetDRMarks(which).GetBalloon(), nullptr) << which;
    }
    duel->OnPaneMessage60E();
    EXPECT_EQ(duel->GetDRMarks(0).GetBalloon(), nullptr);
    EXPECT_EQ(duel->GetDRMarks(1).GetBalloon(), nullptr);
    EXPECT_EQ(hover(0), 1);
    ASSERT_NE(duel->GetDRMarks(0).GetBalloon(), nullptr);
    ASSERT_TRUE(duel->Scroll(-5));
    EXPECT_EQ(duel->GetDRMarks(0).GetBalloon(), nullptr);
    // The cross-hair's values: the main symbol's at the right, the compare
    // symbol's (the same row of its own range) at the left.
    const double mid = (duel->GetValueMax(0) + duel->GetValueMin(0)) / 2;
    ToolPoint where{};
    where.tradeDate = 20240102;
    duel->ShowValueCaption(mid, 0, where, 0, TRUE);
    EXPECT_EQ(duel->GetCrossValue(), mid);
    EXPECT_EQ(duel->GetCrossArea(), 0);
    EXPECT_EQ(duel->GetCrossPoint().tradeDate, 20240102) << "the position kept with the value and area";
    for (int which : {0, 1}) {
        CToolYValueWnd* w = duel->GetValueWnd(which);
        ASSERT_NE(w, nullptr) << which;
        EXPECT_NE(w->GetStyle() & WS_VISIBLE, 0u) << which;
        CString text;
        w->GetWindowText(text);
        const double shown = std::atof(text.GetString()) * (which == 0 ? std::pow(10.0, key.GetDecimalPt())
                                                                        : std::pow(10.0, duel->GetSecondKey()->GetDecimalPt()));
        const double want = (duel->GetValueMax(which) + duel->GetValueMin(which)) / 2;
        EXPECT_NEAR(shown, want, (duel->GetValueMax(which) - duel->GetValueMin(which)) / 50) << which;
    }
    RECT right{};
    duel->GetValueWnd(0)->GetWindowRect(&right);
    duel->ScreenToClient(&right);
    EXPECT_GE(right.left, duel->GetRightAxisRect().left);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        duel->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(duel->GetSafeHwnd(), (std::string(dir) + "/duel_marks.png").c_str()));
    }
    duel->ShowValueCaption(0, -1, ToolPoint{}, 0, FALSE);
    EXPECT_EQ(duel->GetValueWnd(0)->GetStyle() & WS_VISIBLE, 0u);
}

namespace {

// Over the main symbol's caption the entry bar is armed; when its delay has
// come (0x667) it is embedded over the title with the main symbol; a release
// on the chart puts it away, and off the caption the delay is not due.
TEST_F(DuelChartWindow, SymbolEntryBarOverTheMainTitle) {
    OpenMarket(12 * 3600);
    CreateDuel(900, 460, "2330.TW");
    PaintDuel();
    const RECT caption = duel->GetCaptionRect();
    ASSERT_GT(caption.right, caption.left);
    const POINT in{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    duel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    CQVSymbolEditToolBar* bar = duel->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsDelayArmed());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE) << "not before its delay";
    EXPECT_EQ(duel->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    EXPECT_TRUE(duel->IsSymbolBarShown());
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(bar->GetSymbolText(), "2317.TW");
    CRect placed;
    bar->GetWindowRect(&placed);
    duel->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, caption.left);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        duel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(duel->GetSafeHwnd(), (std::string(dir) + "/duel_symbol_bar.png").c_str()));
    }
    // Printed, the embedded bar goes into the page where it stands; the
    // next paint shows it again over the title.
    {
        RECT client{};
        duel->GetClientRect(&client);
        CMemDC page;
        CDC* pdc = page.GetDC(client.right, client.bottom);
        pdc->FillSolidRect(&client, RGB(1, 2, 3));
        duel->PrintToDC(pdc, 1);
        EXPECT_TRUE(duel->IsSymbolBarShown());
        duel->SendMessage(WM_PAINT);
        EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    }
    duel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, 300));
    EXPECT_FALSE(duel->IsSymbolBarShown());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // The pane going behind puts an embedded bar away as well.
    duel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    EXPECT_EQ(duel->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    duel->OnPaneActivate(FALSE);
    EXPECT_FALSE(duel->IsSymbolBarShown());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    duel->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, 300));
    EXPECT_EQ(duel->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
    EXPECT_FALSE(duel->IsSymbolBarShown());
}

} // namespace
