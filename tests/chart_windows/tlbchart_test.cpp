// The three-line-break chart: line building on tables of closes, the slot
// and value mappings, and the chart window on the simulated market's daily
// bars (slots, history paging, scrolling, keys and zoom).
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "chart/toolmgr.h"
#include "common/symbol/symboleditbar.h"
#include "chartwnd_fixture.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Daily bars with the given closes, one day apart.
std::vector<QVHistData> HistBars(const std::vector<int>& closes) {
    std::vector<QVHistData> out;
    int day = 20240101;
    for (int c : closes) {
        QVHistData b{};
        b.tradeDate = b.date = day++;
        b.open = b.high = b.low = b.close = c;
        b.volume = 10;
        b.seq = QV_MISSING;
        out.push_back(b);
    }
    return out;
}

struct Brick {
    double top, bottom, colour;
};

struct LineCase {
    const char* name;
    int n;
    std::vector<int> closes;
    std::vector<Brick> lines;
};

class TLBLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TLBLines, BuildsTheLinesOfTheCloses) {
    const LineCase& c = GetParam();
    KChartViewSettings settings;
    settings.tlbLines = c.n;
    CTATLBObj engine;
    engine.SetSettings(&settings, 8);
    const std::vector<QVHistData> bars = HistBars(c.closes);
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    EXPECT_EQ(engine.BuildLines(), static_cast<int>(c.lines.size()));
    ASSERT_EQ(engine.GetLineCount(), static_cast<int>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const TLBLine& l = engine.GetLines()[i];
        EXPECT_EQ(l.Top(), c.lines[i].top) << "line " << i;
        EXPECT_EQ(l.Bottom(), c.lines[i].bottom) << "line " << i;
        EXPECT_EQ(l.Colour(), c.lines[i].colour) << "line " << i;
    }
}

constexpr double R = TLBLine::kRising;
constexpr double F = TLBLine::kFalling;

INSTANTIATE_TEST_SUITE_P(
    Closes, TLBLines,
    ::testing::Values(
        LineCase{"AllEqual", 3, {10, 10, 10, 10}, {}},
        LineCase{"OneClose", 3, {10}, {}},
        LineCase{"ReversalBelowLowestOfThree", 3, {10, 11, 12, 13, 9}, {{11, 10, R}, {12, 11, R}, {13, 12, R}, {12, 9, F}}},
        LineCase{"EqualToTheExtremeAddsNothing", 3, {10, 11, 12, 13, 10}, {{11, 10, R}, {12, 11, R}, {13, 12, R}}},
        LineCase{"ReversalAboveHighestOfThree", 3, {20, 19, 18, 17, 21},
                 {{20, 19, F}, {19, 18, F}, {18, 17, F}, {21, 18, R}}},
        LineCase{"OneLineBreak", 1, {1000, 1100, 1050, 990}, {{1100, 1000, R}, {1000, 990, F}}},
        LineCase{"FewerLinesThanNPassAll", 3, {10, 12, 11, 9}, {{12, 10, R}, {10, 9, F}}},
        LineCase{"CloseEqualToTopAddsNothing", 3, {10, 12, 12, 13}, {{12, 10, R}, {13, 12, R}}},
        // Closes inside the last lines' range add nothing; a new high continues.
        LineCase{"InsideTheRangeWaits", 3, {10, 11, 12, 11, 10, 13}, {{11, 10, R}, {12, 11, R}, {13, 12, R}}}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(TLBLineBuild, ReversalStartsAtTheLineNBack) {
    KChartViewSettings settings;
    CTATLBObj engine;
    engine.SetSettings(&settings, 8);
    const std::vector<QVHistData> bars = HistBars({10, 11, 12, 13, 14, 15, 16, 17, 9});
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    ASSERT_EQ(engine.BuildLines(), 8);
    const auto& lines = engine.GetLines();
    // 7 rising lines before the reversal: it starts where line 4 ends.
    EXPECT_EQ(lines[7].startTradeDate, lines[4].endTradeDate);
    EXPECT_EQ(lines[7].endTradeDate, bars[8].tradeDate);
    // A continuing line starts where the last line ended; the first at the first close.
    EXPECT_EQ(lines[6].startTradeDate, lines[5].endTradeDate);
    EXPECT_EQ(lines[0].startTradeDate, bars[0].tradeDate);
    EXPECT_EQ(lines[0].endTradeDate, bars[1].tradeDate);
}

TEST(TLBLineBuild, CleansTheBarCopy) {
    KChartViewSettings settings;
    CTATLBObj engine;
    engine.SetSettings(&settings, 8);
    std::vector<QVHistData> bars = HistBars({0, 500, 0, 520, 530});
    bars[2].open = 0;     // open and close 0: the previous close for both
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    const auto& copy = engine.GetBarCopy();
    ASSERT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[0].close, 500);   // before the first positive close: that close
    EXPECT_EQ(copy[2].open, 500);
    EXPECT_EQ(copy[2].close, 500);
    ASSERT_EQ(engine.BuildLines(), 2);
    EXPECT_EQ(engine.GetLines()[0].Top(), 520);
    EXPECT_EQ(engine.GetLines()[0].Bottom(), 500);
    // Without settings no line is built; an extension without lines builds them all.
    CTATLBObj bare;
    bare.SetHistory(bars.data(), static_cast<int>(bars.size()));
    EXPECT_EQ(bare.BuildLines(), 0);
    CTATLBObj fresh;
    fresh.SetSettings(&settings, 8);
    fresh.SetHistory(bars.data(), static_cast<int>(bars.size()));
    EXPECT_EQ(fresh.ExtendLines(nullptr), 2);
}

TEST(TLBMapping, SlotsAndValues) {
    const RECT plot{0, 0, 100, 200};
    EXPECT_EQ(CTATLBObj::IndexToX(&plot, 0, 0, 3), 12);
    EXPECT_EQ(CTATLBObj::IndexToX(&plot, 1, 0, 3), 37);
    EXPECT_EQ(CTATLBObj::IndexToX(&plot, 2, 0, 3), 62);
    EXPECT_EQ(CTATLBObj::IndexToX(&plot, 3, 0, 3), 87);
    EXPECT_EQ(CTATLBObj::IndexToX(&plot, 1, 3, 2), 0);   // first > last
    const RECT narrow{5, 0, 8, 10};
    EXPECT_EQ(CTATLBObj::IndexToX(&narrow, 3, 0, 9), 5);  // narrower than the lines
    EXPECT_EQ(CTATLBObj::XToIndex(&plot, 37, 4), 1);
    EXPECT_EQ(CTATLBObj::XToIndex(&plot, 99, 4), 3);
    EXPECT_EQ(CTATLBObj::ValueToY(500, &plot, 500, 100, FALSE), 0);
    EXPECT_EQ(CTATLBObj::ValueToY(100, &plot, 500, 100, FALSE), 200);
    EXPECT_EQ(CTATLBObj::ValueToY(300, &plot, 500, 100, FALSE), 100);
    EXPECT_DOUBLE_EQ(CTATLBObj::YToValue(&plot, 100, 500, 100, FALSE), 300);
    EXPECT_NEAR(CTATLBObj::YToValue(&plot, CTATLBObj::ValueToY(250, &plot, 400, 100, TRUE), 400, 100, TRUE), 250, 2.0);
    const RECT gapped = CTATLBObj::PlotRect(RECT{10, 20, 110, 220}, 9);
    EXPECT_EQ(gapped.left, 15);
    EXPECT_EQ(gapped.right, 104);
    EXPECT_EQ(gapped.bottom, 219);
    EXPECT_EQ(gapped.top, 20);
}

// A line body is the widest odd width (41 down to 3) that with a 2-pixel gap
// fits the count of slots, 3 when none does.
TEST(TLBLookups, LineBodyWidth) {
    struct Case {
        int width, count, body;
    };
    const Case cases[] = {{300, 20, 11}, {260, 20, 9}, {45, 1, 41}, {43, 1, 39}, {10, 5, 3}, {0, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(CTATLBObj::GetLineBodyWidth(c.width, c.count), c.body) << c.width;
}

// A bar's open and close give the body's top and bottom (whichever is
// higher on top), its high and low the two y; a missing price empties all.
TEST(TLBLookups, BarToBody) {
    const RECT plot{0, 0, 100, 200};
    struct Case {
        int open, high, low, close;
        RECT body;
        int yHigh, yLow;
    };
    const Case cases[] = {
        {300, 400, 100, 200, {10, 100, 20, 150}, 50, 200},
        {200, 400, 100, 300, {10, 100, 20, 150}, 50, 200},
        {0, 400, 100, 300, {0, 0, 0, 0}, 0, 0},
        {300, 400, 100, -5, {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open * 1000 + c.close);
        QVHistData bar{};
        bar.open = c.open;
        bar.high = c.high;
        bar.low = c.low;
        bar.close = c.close;
        RECT body{10, 7, 20, 9};
        int yHigh = -1, yLow = -1;
        CTATLBObj::MapBarToRect(&bar, plot, 500, 100, &body, &yHigh, &yLow, FALSE);
        EXPECT_EQ(body.left, c.body.left);
        EXPECT_EQ(body.top, c.body.top);
        EXPECT_EQ(body.right, c.body.right);
        EXPECT_EQ(body.bottom, c.body.bottom);
        EXPECT_EQ(yHigh, c.yHigh);
        EXPECT_EQ(yLow, c.yLow);
    }
}

// The line of a date: the first of a day, the last of a Sunday-to-Saturday
// week or of a month, the first of a minute; the calendar end date in mode 4.
TEST(TLBLookups, LineOfADateAndTime) {
    std::vector<TLBLine> lines(6);
    const int ends[][3] = {{20240603, 0, 93000}, {20240603, 0, 93045}, {20240605, 0, 100000},
                           {20240609, 0, 100000}, {20240701, 20240628, 0}, {0, 0, 0}};
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].endTradeDate = ends[i][0];
        lines[i].endDate = ends[i][1];
        lines[i].endTime = ends[i][2];
    }
    struct Case {
        int freq, date, time, mode, line;
    };
    const Case cases[] = {
        {8, 20240603, 0, 0, 0},       // the first of several on the day
        {11, 20240604, 0, 0, -1},
        {9, 20240606, 0, 0, 2},       // Sunday 2 June .. Saturday 8 June: the last
        {9, 20240609, 0, 0, 3},       // a Sunday starts the next week
        {12, 20240601, 0, 0, -1},     // Saturday of the week before
        {10, 20240615, 0, 0, 3},      // the last of June
        {16, 20240720, 0, 0, 4},
        {10, 20240815, 0, 0, -1},
        {1, 20240603, 93010, 0, 0},   // the first of the minute 09:30
        {1, 20240603, 93100, 0, -1},
        {8, 20240628, 0, 4, 4},       // the calendar end date
        {8, 20240628, 0, 0, -1},
        {8, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTATLBObj::FindLineByTime(c.freq, c.date, c.time, lines.data(), static_cast<int>(lines.size()),
                                            c.mode),
                  c.line)
            << c.freq << " " << c.date;
    }
    EXPECT_EQ(CTATLBObj::FindLineByTime(8, 20240603, 0, nullptr, 3, 0), -1);
}

// The strip a live update repaints: from half a body left of the last but
// one fetched slot to the chart's right; the whole chart with nothing
// fetched; nothing without history.
TEST(TLBLookups, UpdateStrip) {
    KChartViewSettings settings;
    ASSERT_NE(settings.GetBarWidth(), 1);
    CTATLBObj engine;
    engine.SetSettings(&settings, 8);
    const RECT chart{0, 0, 221, 100};
    RECT out{};
    EXPECT_FALSE(engine.GetUpdateRect(chart, 0, 9, 0, &out));
    engine.SetHistory(nullptr, 0);
    ASSERT_TRUE(engine.GetUpdateRect(chart, 0, 9, 0, &out));
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.right, 221);
    const std::vector<QVHistData> bars = HistBars({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    ASSERT_TRUE(engine.GetUpdateRect(chart, 0, 9, 0, &out));
    // Plot 1..220: slots of 219 / 11 = 19 pixels, slot 8 at 1 + 19 * 8.5;
    // bodies of 19 pixels for ten lines.
    EXPECT_EQ(out.left, 162 - 19 / 2);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.right, 221);
    EXPECT_EQ(out.bottom, 100);
}

// ---- the window on the simulated market ----

class TLBChartWindow : public ChartWindow {
protected:
    void CreateTLB(int w, int h, int freq = 8) {
        pane.freq = freq;
        pane.settings.chart.main.type = 6;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, w + 40, h + 40), nullptr, 0));
        tlb = new CTLBChartWnd;
        ASSERT_TRUE(tlb->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), &pane, 106));
        tlb->ApplySettings();
    }
    CTLBChartWnd* tlb = nullptr;
    CToolMgr tools;
};

TEST_F(TLBChartWindow, ShowsTheDailyLinesAtTheEnd) {
    OpenMarket(12 * 3600);
    CreateTLB(900, 500);
    CTATLBObj* engine = tlb->GetEngine();
    const int lines = engine->GetLineCount();
    ASSERT_GT(lines, 0);
    const int chartWidth = tlb->GetChartRect().right - tlb->GetChartRect().left;
    const int visible = (chartWidth - 2) / pane.settings.GetBarWidth();
    EXPECT_EQ(tlb->GetVisibleSlots(), visible);
    EXPECT_EQ(tlb->GetReserve(), 3);
    // History comes in steps of 200 bars until three widths of lines or the
    // library's end.
    EXPECT_EQ(tlb->GetHistoryRequest() % CTLBChartWnd::kHistoryStep, 0);
    EXPECT_TRUE(tlb->IsHistoryComplete());
    EXPECT_TRUE(lines >= 3 * visible || engine->GetTotalBarCount() < tlb->GetHistoryRequest());
    // The view ends with the reserve after the last line.
    EXPECT_EQ(tlb->GetTotalSlots(), std::max(lines + 3, visible));
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1);
    EXPECT_EQ(tlb->GetFirstVisible(), std::max(0, tlb->GetLastVisible() - visible + 1));
    EXPECT_EQ(pane.scroll.nMax, tlb->GetTotalSlots() - 1);
    EXPECT_EQ(static_cast<int>(pane.scroll.nPage), visible);
    EXPECT_EQ(pane.scroll.nPos, tlb->GetFirstVisible());
    // The newest line's brick is painted in its colour at its slot.
    CDC* dc = mem.GetDC(900, 500);
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    const RECT plot = CTATLBObj::PlotRect(tlb->GetChartRect(), tlb->GetLeftGap());
    const int last = lines - 1;
    const TLBLine& l = engine->GetLines()[static_cast<size_t>(last)];
    const int x = CTATLBObj::IndexToX(&plot, last, tlb->GetFirstVisible(), tlb->GetLastVisible());
    const int y = CTATLBObj::ValueToY(l.Top(), &plot, engine->GetAreaHigh(0), engine->GetAreaLow(0), FALSE);
    EXPECT_EQ(dc->GetPixel(x, y), engine->GetLineColor(last));
    EXPECT_EQ(engine->GetLineColor(last), Color(l.Colour() == TLBLine::kRising ? 28 : 29));
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        tlb->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tlb->GetSafeHwnd(), (std::string(dir) + "/tlb_chart.png").c_str()));
    }
}

TEST_F(TLBChartWindow, ScrollingToTheLeftEndPagesHistoryIn) {
    OpenMarket(12 * 3600);
    CreateTLB(600, 400);
    CTATLBObj* engine = tlb->GetEngine();
    const int request = tlb->GetHistoryRequest();
    if (engine->GetTotalBarCount() <= request) GTEST_SKIP() << "the simulated history is shorter than one request";
    const int linesBefore = engine->GetLineCount();
    // Home and End are keys of keyboard type 1 only.
    pane.keyBoardType = 0;
    const int first = tlb->GetFirstVisible();
    tlb->OnKeyDown(VK_HOME, 1, 0);
    EXPECT_EQ(tlb->GetFirstVisible(), first);
    pane.keyBoardType = 1;
    tlb->OnKeyDown(VK_HOME, 1, 0);
    // Within 18 slots of the first line 200 more bars come in and the view
    // keeps 18 slots to its left.
    EXPECT_EQ(tlb->GetHistoryRequest(), request + CTLBChartWnd::kHistoryStep);
    EXPECT_EQ(tlb->GetHistoryDepth(), 1);
    EXPECT_GT(engine->GetLineCount(), linesBefore);
    EXPECT_EQ(tlb->GetFirstVisible(), CTLBChartWnd::kPagingEdge);
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetFirstVisible() + tlb->GetVisibleSlots() - 1);
    EXPECT_EQ(pane.scroll.nPos, CTLBChartWnd::kPagingEdge);
    ASSERT_EQ(tlb->GetRequestStack().size(), 2u);
    // End goes back to the last line.
    tlb->OnKeyDown(VK_END, 1, 0);
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1);
    EXPECT_EQ(tlb->GetFirstVisible(), tlb->GetLastVisible() - tlb->GetVisibleSlots() + 1);
    // Paging back takes the earlier request from the stack.
    EXPECT_TRUE(tlb->PageHistory(FALSE));
    EXPECT_EQ(tlb->GetHistoryRequest(), tlb->GetRequestStack()[0]);
    EXPECT_FALSE(tlb->PageHistory(FALSE));
}

// The main chart's range: the visible lines' span padded by its share (half
// under 10 units, a tenth under 40, else 3 %), the low never below 0; today's
// limit prices widen a daily chart only when it shows the newest line; a
// range strictly inside the axis keeps the axis; labels keep the axis font's
// height plus 4 pixels apart.
TEST_F(TLBChartWindow, PriceRangePaddingLimitsAndSteadyAxis) {
    OpenMarket(12 * 3600);
    const int up = key.GetField(10), down = key.GetField(11);
    ASSERT_GT(down, 2000) << "a listed stock with today's limits";
    ASSERT_EQ(key.GetSymbolType(), 1);
    const RECT chart{0, 0, 400, 300};
    CTATLBObj engine;
    engine.SetSettings(&pane.settings, 8);
    auto range = [&](const std::vector<int>& closes, int lastVisible, BOOL reset) {
        const std::vector<QVHistData> bars = HistBars(closes);
        engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
        engine.BuildLines();
        double high = -1e8, low = 1e8;
        engine.CalcMainRange(&key, &pane.settings, chart, lastVisible, &high, &low, reset, FALSE, FALSE);
        return std::pair<double, double>(high, low);
    };
    struct Case {
        std::vector<int> closes;
        double high, low;
    } cases[] = {
        {{1000, 1030}, 1033, 997},
        {{1000, 1008}, 1012, 996},
        {{2, 32}, 35, 2},
        {{1000, 1100}, 1103, 997},
    };
    for (const Case& c : cases) {
        const auto [high, low] = range(c.closes, 0, TRUE);
        EXPECT_DOUBLE_EQ(high, c.high) << c.closes.back();
        EXPECT_DOUBLE_EQ(low, c.low) << c.closes.back();
        EXPECT_DOUBLE_EQ(engine.GetAreaHigh(0), c.high);
    }
    // Inside the axis: unchanged; reaching its top: the new range.
    range({1000, 1030}, 0, TRUE);
    EXPECT_EQ(range({1005, 1025}, 0, FALSE), std::make_pair(1033.0, 997.0));
    EXPECT_EQ(range({1000, 1040}, 0, FALSE), std::make_pair(1041.2, 998.8));
    // The newest line shown: up to today's limit up.
    const auto [high, low] = range({1000, 1030}, 2, TRUE);
    const double pad = (up - 1000) * 0.03;
    EXPECT_DOUBLE_EQ(high, up + pad);
    ASSERT_GT(pad, 1000);
    EXPECT_DOUBLE_EQ(low, 1000) << "the low is not padded below 0";
    const auto [high2, low2] = range({down + 100, down + 130}, 2, TRUE);
    EXPECT_DOUBLE_EQ(high2, up + (up - down) * 0.03) << "between the limits: both";
    EXPECT_DOUBLE_EQ(low2, down - (up - down) * 0.03);
    // Labels by the axis font's height.
    size_t previous = 0;
    for (int h : {12, 30}) {
        engine.SetAxisFontHeight(h);
        range({down + 100, down + 130}, 2, TRUE);
        const std::vector<TLBPriceMark>& marks = engine.GetPriceMarks();
        ASSERT_GE(marks.size(), 3u) << h;
        for (size_t i = 1; i < marks.size(); ++i) EXPECT_GE(marks[i].y - marks[i - 1].y, h + 3) << h << " " << i;
        if (previous) EXPECT_LT(marks.size(), previous);
        previous = marks.size();
    }
    // Upside down the marks run the other way: the highest value lowest.
    const std::vector<TLBPriceMark> upright = engine.GetPriceMarks();
    engine.SetInverted(true);
    range({down + 100, down + 130}, 2, TRUE);
    const std::vector<TLBPriceMark>& inverted = engine.GetPriceMarks();
    ASSERT_EQ(inverted.size(), upright.size());
    for (size_t i = 0; i < inverted.size(); ++i) {
        EXPECT_EQ(inverted[i].text, upright[i].text);
        EXPECT_NEAR(inverted[i].y, chart.top + (chart.bottom - 1) - upright[i].y, 1) << i;
    }
}

// The trading-status mark: a square as high as the title's font less 2
// pixels, 4 pixels in, for the statuses that have one; the title and the
// symbol caption move past it; its rectangle is the tip's tool. The caption
// under the mouse is marked as hovered.
TEST_F(TLBChartWindow, StatusMarkAheadOfTheTitleAndTheCaptionHover) {
    OpenMarket(12 * 3600);
    CreateTLB(900, 500);
    CDC* dc = mem.GetDC(900, 500);
    CFont font;
    font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
    CFont* old = dc->SelectObject(&font);
    const RECT title = tlb->GetTitleRect();
    const RECT caption = tlb->GetCaptionRect();
    ASSERT_FALSE(IsRectEmpty(&caption));
    struct Case {
        int status, second;
        bool mark;
    } cases[] = {
        {48, 48, false}, {50, 48, true}, {51, 48, true}, {55, 48, true}, {48, 49, true}, {48, 50, true}, {49, 0, false},
    };
    for (const Case& c : cases) {
        RECT t = title;
        tlb->DrawStatusMarkOf(dc, &t, c.status, c.second);
        const RECT mark = tlb->GetStatusMarkRect();
        ASSERT_EQ(!IsRectEmpty(&mark), c.mark) << c.status << " " << c.second;
        TOOLINFO info{};
        if (!c.mark) {
            EXPECT_EQ(t.left, title.left);
            EXPECT_EQ(tlb->GetCaptionRect().left, caption.left);
            EXPECT_EQ(tlb->OnToolHitTest(CPoint(title.left + 8, (title.top + title.bottom) / 2), &info), -1);
            continue;
        }
        EXPECT_EQ(mark.left, title.left + 4);
        EXPECT_EQ(mark.right - mark.left, 13);
        EXPECT_EQ(mark.top + mark.bottom, title.top + title.bottom) << "centred in the title";
        EXPECT_EQ(t.left, title.left + 13 + 8);
        EXPECT_EQ(tlb->GetCaptionRect().left, caption.left + 13 + 8);
        ASSERT_EQ(tlb->OnToolHitTest(CPoint(mark.left + 2, mark.top + 2), &info), 1);
        EXPECT_EQ(info.uId, 1u);
        EXPECT_TRUE(EqualRect(&info.rect, &mark));
        EXPECT_EQ(tlb->OnToolHitTest(CPoint(mark.right + 30, mark.top + 2), &info), -1);
    }
    // A title narrower than the mark's room shows none.
    RECT narrow{title.left, title.top, title.left + 10, title.bottom};
    tlb->DrawStatusMarkOf(dc, &narrow, 50, 48);
    const RECT none = tlb->GetStatusMarkRect();
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_EQ(narrow.left, title.left);
    dc->SelectObject(old);

    // The caption under the mouse, and away from it.
    const RECT now = tlb->GetCaptionRect();
    const POINT in{(now.left + now.right) / 2, (now.top + now.bottom) / 2};
    tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    EXPECT_TRUE(tlb->IsCaptionHover());
    tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, 300));
    EXPECT_FALSE(tlb->IsCaptionHover());
}

// Over the caption of the active pane's chart the symbol-entry bar is armed;
// when its delay has come it shows over the caption with the pane's symbol;
// a release on the chart puts it away.
TEST_F(TLBChartWindow, SymbolEntryBarOverTheCaption) {
    OpenMarket(12 * 3600);
    pane.settings.symbol = "2317.TW";
    CreateTLB(900, 500);
    const RECT caption = tlb->GetCaptionRect();
    const POINT in{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    CQVSymbolEditToolBar* bar = tlb->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsDelayArmed());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE) << "not before its delay";
    EXPECT_FALSE(tlb->IsSymbolBarShown());
    EXPECT_EQ(tlb->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    EXPECT_TRUE(tlb->IsSymbolBarShown());
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(bar->GetSymbolText(), "2317.TW");
    CRect placed;
    bar->GetWindowRect(&placed);
    tlb->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, caption.left);
    EXPECT_EQ(placed.top, caption.top);
    EXPECT_GE(placed.Width(), caption.right - caption.left);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        tlb->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tlb->GetSafeHwnd(), (std::string(dir) + "/tlb_symbol_bar.png").c_str()));
    }
    {
        // A print of the chart carries the shown bar over its caption.
        CDC* dc = mem.GetDC(900, 500);
        ASSERT_NE(dc, nullptr);
        tlb->PrintToDC(dc, 1);
        const COLORREF back = Color(20);
        int marked = 0;
        for (int y = placed.top + 1; y < placed.bottom - 1; ++y)
            for (int x = placed.left + 1; x < placed.right - 1; ++x) marked += dc->GetPixel(x, y) != back;
        EXPECT_GT(marked, 20);
    }
    // Activating the pane puts the shown bar away.
    tlb->OnPaneActivate(TRUE);
    EXPECT_FALSE(tlb->IsSymbolBarShown());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(tlb->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    ASSERT_TRUE(tlb->IsSymbolBarShown());
    tlb->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, 300));
    EXPECT_FALSE(tlb->IsSymbolBarShown());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // Away from the caption the delay is not due any more.
    tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, 300));
    EXPECT_EQ(tlb->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
    EXPECT_FALSE(tlb->IsSymbolBarShown());
    // Where the pane forbids the bar its delay shows nothing.
    pane.barSuppressed = TRUE;
    tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(in.x, in.y));
    EXPECT_EQ(tlb->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
    EXPECT_FALSE(tlb->IsSymbolBarShown());
}

TEST_F(TLBChartWindow, ZoomAndSlotArithmetic) {
    OpenMarket(12 * 3600);
    CreateTLB(600, 400);
    // 1, 2 or 3 visible slots keep 0, 1 or 2 empty; more keep 3.
    EXPECT_EQ(CTLBChartWnd::ReserveFor(1), 0);
    EXPECT_EQ(CTLBChartWnd::ReserveFor(2), 1);
    EXPECT_EQ(CTLBChartWnd::ReserveFor(3), 2);
    EXPECT_EQ(CTLBChartWnd::ReserveFor(4), 3);
    EXPECT_EQ(tlb->CalcVisibleSlots(2), 1);
    const int visible = tlb->GetVisibleSlots();
    // Zoom needs the tool manager of the main frame.
    tlb->OnZoomCommand(8553);
    EXPECT_EQ(pane.settings.zoomStep, 3);
    ASSERT_TRUE(tools.Create(nullptr));
    pane.tools = &tools;
    // Zoom in: wider bars, fewer slots; reset: the default step again.
    tlb->OnZoomCommand(8553);
    EXPECT_EQ(pane.settings.zoomStep, 4);
    EXPECT_LT(tlb->GetVisibleSlots(), visible);
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1);
    tlb->OnZoomCommand(8554);
    EXPECT_EQ(pane.settings.zoomStep, 3);
    EXPECT_EQ(tlb->GetVisibleSlots(), visible);
    // At the widest step zoom in does nothing.
    pane.settings.zoomStep = 20;
    tlb->OnZoomCommand(8553);
    EXPECT_EQ(pane.settings.zoomStep, 20);
    EXPECT_EQ(tlb->GetVisibleSlots(), visible);
    pane.settings.zoomStep = 3;
    // A new line count reloads the chart with it.
    KChartViewSettings old = pane.settings;
    KChartViewSettings wanted = pane.settings;
    wanted.tlbLines = 1;
    const int lines3 = tlb->GetEngine()->GetLineCount();
    tlb->OnSettingsChanged(&old, &wanted, 0);
    EXPECT_EQ(pane.settings.tlbLines, 1);
    EXPECT_NE(tlb->GetEngine()->GetLineCount(), lines3);
}


// Settings changes: the scale alone recomputes the range and keeps the view;
// a new text size lays the window out with larger fonts; a new line count is
// written back for the pane to keep for every frequency.
TEST_F(TLBChartWindow, SettingsChangesByWhatChanged) {
    OpenMarket(12 * 3600);
    CreateTLB(600, 400);
    ASSERT_TRUE(tlb->ScrollSlots(-10));
    const int first = tlb->GetFirstVisible();
    KChartViewSettings old = pane.settings;
    KChartViewSettings wanted = pane.settings;
    wanted.coord = 2;
    tlb->OnSettingsChanged(&old, &wanted, 0);
    EXPECT_EQ(tlb->GetFirstVisible(), first) << "no reload";
    EXPECT_TRUE(tlb->IsLogScale());
    const RECT title = tlb->GetTitleRect();
    old = pane.settings;
    wanted = pane.settings;
    wanted.textHeight = 18;
    tlb->OnSettingsChanged(&old, &wanted, 0);
    const RECT larger = tlb->GetTitleRect();
    EXPECT_GT(larger.bottom - larger.top, title.bottom - title.top);
    const int writes = pane.writes;
    old = pane.settings;
    wanted = pane.settings;
    wanted.tlbLines = 2;
    tlb->OnSettingsChanged(&old, &wanted, 0);
    EXPECT_GT(pane.writes, writes);
    EXPECT_EQ(pane.settings.tlbLines, 2);
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1) << "reloaded at the end";
    EXPECT_EQ(pane.settings.mainHeight, tlb->GetChartRect().bottom - tlb->GetChartRect().top);
}

// The day's minute bars joined with the library's K data around a point.
TEST_F(TLBChartWindow, KDataAroundAPoint) {
    OpenMarket(12 * 3600);
    KChartViewSettings s;
    s.chart.main.type = 6;
    CTATLBObj e;
    e.SetSettings(&s, 2);
    ASSERT_TRUE(e.Init(&colors, &key, TRUE, FALSE));
    const int days = e.GetDayBarCount();
    ASSERT_GT(days, 3);
    const QVHistData first = *e.GetDayBar(0);
    const int d0 = first.date > 0 ? first.date : first.tradeDate;
    int how = 0;
    EXPECT_EQ(e.FindDayBar(d0, first.time, -1, &how), 0);
    EXPECT_EQ(how, 1);
    EXPECT_EQ(e.FindDayBar(-1, 0, 0, &how), days - 1);
    EXPECT_EQ(how, 2);
    int n = -1;
    // Before the first day's bar, without it: no day's bar.
    std::unique_ptr<QVHistData[]> taken(e.TakeDayBars(d0, first.time, -1, 10, TRUE, FALSE, &n));
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(n, 0);
    taken.reset(e.TakeDayBars(d0, first.time, -1, 10, FALSE, FALSE, &n));
    ASSERT_EQ(n, std::min(10, days - 1));
    EXPECT_EQ(taken[0].time, e.GetDayBar(1)->time);
    // Up to the newest day's bar: the day's bars last, the library's records
    // before them, oldest first.
    std::unique_ptr<QVHistData[]> k(e.FetchKData(&key, -1, 0, -1, days + 5, TRUE, TRUE, &n));
    ASSERT_EQ(n, days + 5);
    EXPECT_EQ(k[n - 1].time, e.GetDayBar(days - 1)->time);
    EXPECT_EQ(k[5].time, first.time);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(k[i - 1].tradeDate < k[i].tradeDate ||
                    (k[i - 1].tradeDate == k[i].tradeDate && k[i - 1].time < k[i].time));
    // Before the first day's bar, without it: the library's records alone.
    k.reset(e.FetchKData(&key, d0, first.time, -1, 20, TRUE, FALSE, &n));
    ASSERT_EQ(n, 20);
    for (int i = 0; i < n; ++i) {
        const int d = k[i].date > 0 ? k[i].date : k[i].tradeDate;
        EXPECT_TRUE(d < d0 || (d == d0 && k[i].time < first.time)) << i;
    }
    // After the first day's bar: the rest of the day.
    k.reset(e.FetchKData(&key, d0, first.time, -1, 3, FALSE, FALSE, &n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(k[0].time, e.GetDayBar(1)->time);
}

// The window of slots moves to end at its newest record; a window that has
// the asked size is left alone.
TEST_F(TLBChartWindow, KDataWindowReload) {
    OpenMarket(12 * 3600);
    KChartViewSettings s;
    s.chart.main.type = 6;
    CTATLBObj e;
    e.SetSettings(&s, 8);
    ASSERT_TRUE(e.Init(&colors, &key, TRUE, FALSE));
    ASSERT_TRUE(e.LoadHistory(&key, 50, 50, 10));
    ASSERT_EQ(e.GetHistory().size(), 60u);
    const int newest = e.GetBarCopy().back().tradeDate;
    EXPECT_TRUE(e.ReloadKWindow(&key, 50, 50, 10));
    EXPECT_EQ(e.GetHistory().size(), 60u);
    EXPECT_EQ(e.GetWindowSlots(), 50);
    ASSERT_TRUE(e.ReloadKWindow(&key, 80, 80, 10));
    EXPECT_EQ(e.GetHistory().size(), 90u);
    EXPECT_EQ(e.GetBarCopy().size(), 90u);
    EXPECT_EQ(e.GetBarCopy().back().tradeDate, newest);
    EXPECT_EQ(e.GetLastViewDate(), newest);
    EXPECT_LT(e.GetFirstViewDate(), newest);
}

// A window of another size, loaded over the one there is, is moved to end
// at its newest record and holds what a fresh load of that size holds, the
// day's bar made part of its period; on the window the history paging and
// the zoom go this way.
TEST_F(TLBChartWindow, AnotherWindowSizeReloadsAroundTheNewestRecord) {
    OpenMarket(12 * 3600);
    for (int freq : {8, 9, 10, 11, 12, 14}) {
        SCOPED_TRACE(freq);
        KChartViewSettings s;
        s.chart.main.type = 6;
        CTATLBObj moved, fresh;
        moved.SetSettings(&s, freq);
        fresh.SetSettings(&s, freq);
        ASSERT_TRUE(moved.Init(&colors, &key, TRUE, FALSE));
        ASSERT_TRUE(fresh.Init(&colors, &key, TRUE, FALSE));
        ASSERT_TRUE(moved.LoadHistory(&key, 20, 20, 10));
        ASSERT_TRUE(moved.LoadHistory(&key, 40, 40, 15));
        ASSERT_TRUE(fresh.LoadHistory(&key, 40, 40, 15));
        EXPECT_EQ(moved.GetWindowSlots(), 40);
        EXPECT_EQ(moved.GetWindowFetch(), 40);
        EXPECT_EQ(moved.GetWindowReserve(), 15);
        ASSERT_EQ(moved.GetHistory().size(), 55u);
        const std::vector<QVHistData>& a = moved.GetBarCopy();
        const std::vector<QVHistData>& b = fresh.GetBarCopy();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a[i].tradeDate, b[i].tradeDate);
            EXPECT_EQ(a[i].close, b[i].close);
            EXPECT_EQ(a[i].high, b[i].high);
            EXPECT_EQ(a[i].low, b[i].low);
        }
        EXPECT_EQ(moved.GetLastSlotDate(), fresh.GetLastSlotDate());
    }
}

// Zoom out while every line is already in view changes nothing.
TEST_F(TLBChartWindow, ZoomOutWithAllLinesShownDoesNothing) {
    OpenMarket(12 * 3600);
    pane.settings.zoomStep = 0;   // 3 pixels a slot
    CreateTLB(500, 300, 10);   // monthly lines: few enough for the chart
    ASSERT_TRUE(tools.Create(nullptr));
    pane.tools = &tools;
    const int lines = tlb->GetEngine()->GetLineCount();
    ASSERT_GT(lines, 0);
    ASSERT_GE(tlb->GetVisibleSlots(), lines + tlb->GetReserve()) << "the simulated history fills the chart";
    EXPECT_EQ(tlb->GetFirstVisible(), 0);
    tlb->OnZoomCommand(8552);
    EXPECT_EQ(pane.settings.zoomStep, 0);
    EXPECT_EQ(tlb->GetEngine()->GetLineCount(), lines);
    EXPECT_EQ(tlb->GetFirstVisible(), 0);
}

// The period tests of the adjusted frequencies: the Sunday-to-Saturday week,
// the month and the day; with `strict` two dates at or before the last
// history date are one period as well. Missing dates are one period with
// everything; other frequencies never are.
TEST(TLBPeriods, SamePeriodByFrequency) {
    KChartViewSettings s;
    s.chart.main.type = 6;
    QVHistData last{};
    last.tradeDate = last.date = 20240605;
    last.close = last.open = last.high = last.low = 100;
    const struct {
        int freq, a, b;
        BOOL strict, same;
    } cases[] = {
        {12, 20240609, 20240615, FALSE, TRUE},    // Sunday and Saturday of one week
        {12, 20240615, 20240616, TRUE, FALSE},    // Saturday and the next Sunday
        {12, 20240601, 20240602, TRUE, TRUE},     // both before the last history date
        {12, 20240601, 20240602, FALSE, FALSE},
        {13, 20240610, 20230612, TRUE, TRUE},     // strict: the month number alone
        {13, 20240610, 20230612, FALSE, FALSE},
        {13, 20240603, 20240628, FALSE, TRUE},
        {13, 20240710, 20240610, TRUE, FALSE},
        {11, 20240610, 20240610, FALSE, TRUE},
        {11, 20240604, 20240603, TRUE, TRUE},
        {11, 20240604, 20240603, FALSE, FALSE},
        {11, 20240607, 20240606, TRUE, FALSE},
        {8, 20240610, 20240610, FALSE, FALSE},
        {12, 0, 20240610, FALSE, TRUE},
        {12, 20240610, 19700101, FALSE, TRUE},
        {8, 19691231, 20240610, FALSE, TRUE},
        {14, 20230101, 20240610, FALSE, TRUE},    // no key: the period counts as covered
    };
    for (const auto& c : cases) {
        CTATLBObj e;
        e.SetSettings(&s, c.freq);
        e.SetHistory(&last, 1);
        EXPECT_EQ(e.IsSamePeriod(nullptr, c.a, c.b, c.strict), c.same) << c.freq << " " << c.a << " " << c.b;
    }
}

// Whether the newest data reach the month of the symbol's end date; the
// quarter, half-year and year charts answer only that, whatever the dates.
TEST_F(TLBChartWindow, PeriodCoveredByTheNewestData) {
    OpenMarket(12 * 3600);
    KChartViewSettings s;
    s.chart.main.type = 6;
    CTATLBObj e;
    e.SetSettings(&s, 14);
    QVHistData bar{};
    bar.close = bar.open = bar.high = bar.low = 100;
    const int end = key.GetEndDate() > 0 ? key.GetEndDate() : key.GetTradingDate();
    ASSERT_GT(end, 20000101);
    // Frequency 99 has no K data: the history's newest date alone counts.
    bar.tradeDate = bar.date = end / 100 * 100 + 1;
    e.SetHistory(&bar, 1);
    EXPECT_TRUE(e.IsPeriodCovered(&key, 99));
    bar.tradeDate = bar.date = (end / 10000 - 1) * 10000 + 1231;
    e.SetHistory(&bar, 1);
    EXPECT_FALSE(e.IsPeriodCovered(&key, 99)) << "an end date in a later month";
    EXPECT_TRUE(e.IsPeriodCovered(nullptr, 99));
    const BOOL covered = e.IsPeriodCovered(&key, 14);
    EXPECT_EQ(e.IsSamePeriod(&key, 20230101, 20240610, TRUE), covered);
    EXPECT_EQ(e.IsSamePeriod(&key, 20240610, 20240610, FALSE), covered);
    // Without history records there is nothing to compare.
    CTATLBObj empty;
    empty.SetSettings(&s, 14);
    EXPECT_TRUE(empty.IsPeriodCovered(&key, 99));
}

// The server-computed types of the six sub-chart settings (the sixth the
// news area's): FALSE without settings or with fewer than six.
TEST_F(TLBChartWindow, SubChartTypesOfTheSixSettings) {
    OpenMarket(12 * 3600);
    CTATLBObj e;
    EXPECT_FALSE(e.AddSubChartTypes(&key));
    KChartViewSettings s;
    s.chart.main.type = 6;
    e.SetSettings(&s, 8);
    ASSERT_EQ(s.chart.subs.size(), 1u);
    EXPECT_FALSE(e.AddSubChartTypes(&key));
    EXPECT_FALSE(e.RemoveSubChartTypes(&key));
    s.chart.subs.resize(6);
    const int ids[6] = {2001, 0, 37, 238, 5, 1};   // 0: no indicator; 238: beyond the server's types
    for (size_t i = 0; i < 6; ++i) s.chart.subs[i].indicatorId = ids[i];
    EXPECT_TRUE(e.AddSubChartTypes(&key));
    EXPECT_TRUE(e.RemoveSubChartTypes(&key));
    EXPECT_TRUE(e.AddSubChartTypes(nullptr)) << "the walk needs only the settings";
}

} // namespace

// The data notifications rebuild the lines: a changed symbol or the symbol
// table bring the view back to the last line; a reload of the day's ticks
// keeps the slots the user had scrolled to; nothing happens unless handled
// or, for the reload, without the symbol's text.
TEST_F(TLBChartWindow, DataNotificationsReloadTheLines) {
    OpenMarket(12 * 3600);
    CreateTLB(600, 400);
    ASSERT_GT(tlb->GetEngine()->GetLineCount(), 40);
    struct Case {
        int kind;
        const char* data;
        BOOL handled;
        bool toEnd;   // false: the scrolled view stays
    };
    const Case cases[] = {
        {VDS_SYMBOL_TABLE, nullptr, TRUE, true},
        {VDS_EXCH_SYMBOL_CHANGE, nullptr, TRUE, true},
        {VDS_QUOTE, "2317.TW", TRUE, true},
        {VDS_BAR_DATA, nullptr, TRUE, true},
        {VDS_TICK_RELOAD, "2317.TW", TRUE, false},
        {VDS_TICK_RELOAD, nullptr, TRUE, false},
        {VDS_EXCH_SYMBOL_CHANGE, nullptr, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.handled);
        tlb->OnKeyDown(VK_END, 1, 0);
        ASSERT_TRUE(tlb->ScrollSlots(-10));
        const int first = tlb->GetFirstVisible(), last = tlb->GetLastVisible();
        ASSERT_LT(last, tlb->GetTotalSlots() - 1);
        tlb->OnVDDataNotify(c.kind, c.data, c.handled);
        if (c.toEnd) {
            EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1);
        } else {
            EXPECT_EQ(tlb->GetFirstVisible(), first);
            EXPECT_EQ(tlb->GetLastVisible(), last);
        }
        EXPECT_EQ(pane.scroll.nPos, tlb->GetFirstVisible()) << "the scroll bar follows";
        EXPECT_EQ(pane.scroll.nMax, tlb->GetTotalSlots() - 1);
    }
}
