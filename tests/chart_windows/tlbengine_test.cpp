// The three-line-break engine's inspection services: the rows of the data
// window tool and of the pane's inspection panel, the point text, the line
// or bar of a date and time, and the dates the news of the current line
// asks for.
#include "chart/databar.h"
#include "chart/datawindowtool.h"
#include "chart/taindicators.h"
#include "chart/taindregistry.h"
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "chartwnd_fixture.h"
#include "common/paint/colorset.h"
#include "qvstock/stockkey.h"
#include "win32/cstring.h"
#include "win32/wndtest.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Daily bars with the given closes, one day apart from 2024-01-01.
std::vector<QVHistData> DailyBars(const std::vector<int>& closes) {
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

CString Res(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString Price(CStockKey& key, int p, int flag = 0) {
    CString s;
    key.GetPriceString(p, s, flag);
    return s;
}

// The point of a line as the window hands it over: its slot, end date and time.
ToolPoint PointOfLine(const CTATLBObj& engine, CStockKey* key, int line, double value) {
    ToolPoint pt;
    engine.FillToolPoint(key, line, value, &pt);
    return pt;
}

} // namespace

// ---- inspection rows of the engine ----

class TLBEngineInspect : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        OpenMarket(12 * 3600);
        engine.SetColorSet(&colors);
        Load(8);
    }
    // Closes 10, 11, 12, 13, 9 (in units of 100): three rising lines and a
    // falling reversal [12, 9].
    void Load(int freq) {
        settings.tlbLines = 3;
        engine.SetSettings(&settings, freq);
        bars = DailyBars({1000, 1100, 1200, 1300, 900});
        engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
        ASSERT_EQ(engine.BuildLines(), 4);
    }
    KChartViewSettings settings;
    CTATLBObj engine;
    std::vector<QVHistData> bars;
};

TEST_F(TLBEngineInspect, PanelRowsOfALine) {
    std::vector<InspectGroup> groups;
    const ToolPoint pt = PointOfLine(engine, &key, 3, 900);
    ASSERT_EQ(engine.GetInspectValues(&key, pt, &groups, 6), 8);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Id, 0);
    EXPECT_EQ(groups[0].Items.size(), 1u);
    EXPECT_FALSE(groups[0].Items[0].Label.IsEmpty()) << "the symbol heads the panel";
    const std::vector<InspectItem>& rows = groups[1].Items;
    EXPECT_EQ(groups[1].Id, 1);
    EXPECT_EQ(rows[0].Label, Res(39003));
    EXPECT_EQ(rows[0].Value, "2024/01/05");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)].Label, Res(41050 + static_cast<UINT>(i)));
        EXPECT_EQ(rows[static_cast<size_t>(i)].Value, Price(key, 900));
    }
    // The change against the previous line's close: 9 - 13, falling.
    EXPECT_EQ(rows[5].Label, Res(41064));
    EXPECT_EQ(rows[5].Value, Price(key, -400, QVFMT_SIGNED));
    EXPECT_EQ(rows[5].Color, Color(29));
    EXPECT_EQ(rows[5].Mark, "D");
    EXPECT_EQ(rows[6].Label, Res(41058));
    EXPECT_NE(rows[6].Value, Res(41169)) << "the line has a volume";
    EXPECT_EQ(rows[7].Label, Res(47375) + "3");
    EXPECT_EQ(rows[7].Value, engine.GetLineStateText(3));
    EXPECT_EQ(rows[7].Color, Color(29));
    EXPECT_EQ(engine.GetInspectLine(), 3) << "the inspected line becomes the current one";

    // The first line has no change; a rise reads in the rise colour.
    ASSERT_EQ(engine.GetInspectValues(&key, PointOfLine(engine, &key, 0, 1100), &groups, 6), 8);
    EXPECT_EQ(groups[1].Items[5].Value, Res(41169));
    ASSERT_EQ(engine.GetInspectValues(&key, PointOfLine(engine, &key, 2, 1300), &groups, 6), 8);
    EXPECT_EQ(groups[1].Items[5].Color, Color(28));
    EXPECT_EQ(groups[1].Items[5].Mark, "U");

    // A point that no line ends on gives nothing.
    ToolPoint none = pt;
    none.tradeDate = 20240101;   // the first bar ends no line
    EXPECT_EQ(engine.GetInspectValues(&key, none, &groups, 6), 0);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(engine.GetInspectValues(nullptr, pt, &groups, 6), 0);
}

TEST_F(TLBEngineInspect, PanelDateByFrequency) {
    struct Case {
        int freq;
        const char* date;
    } cases[] = {{8, "2024/01/05"}, {9, "2024/01/05"}, {13, "2024/01/05"}, {14, "2024/01"}, {15, "2024/01"}, {16, "2024"}};
    for (const Case& c : cases) {
        Load(c.freq);
        std::vector<InspectGroup> groups;
        ASSERT_EQ(engine.GetInspectValues(&key, PointOfLine(engine, &key, 3, 900), &groups, 6), 8) << c.freq;
        EXPECT_EQ(groups[1].Items[0].Value, c.date) << c.freq;
    }
    // Minute lines read their end time.
    settings.tlbLines = 3;
    engine.SetSettings(&settings, 2);
    for (size_t i = 0; i < bars.size(); ++i) bars[i].time = 90100 + static_cast<int>(i) * 100;
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    ASSERT_EQ(engine.BuildLines(), 4);
    std::vector<InspectGroup> groups;
    ASSERT_EQ(engine.GetInspectValues(&key, PointOfLine(engine, &key, 3, 900), &groups, 6), 8);
    EXPECT_EQ(groups[1].Items[0].Value, "09:05:00");
}

TEST_F(TLBEngineInspect, DataWindowRows) {
    engine.SetDecimals(3);
    InspectItem items[24];
    const ToolPoint pt = PointOfLine(engine, &key, 3, 1050);
    const int n = engine.SetInspectSlot(&key, pt, items, 24);
    ASSERT_EQ(n, 12);
    EXPECT_EQ(items[0].Value, "2024/01/05");
    EXPECT_EQ(items[1].Label, Res(39016));
    EXPECT_EQ(items[6].Label, Res(39018));
    const int d = key.GetDecimalPt();
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", 1050 / std::pow(10.0, d));
    EXPECT_EQ(items[6].Value, value) << "the value with the engine's decimals";
    EXPECT_EQ(items[7].Label, Res(47375) + "3") << "as the caption reads";
    EXPECT_EQ(items[7].Color, Color(29));
    EXPECT_EQ(items[8].Value, "2024/01/02") << "a reversal starts where the line N back ends";
    EXPECT_EQ(items[9].Value, "2024/01/05");
    EXPECT_EQ(items[10].Value, Price(key, 1200));
    EXPECT_EQ(items[11].Value, Price(key, 900));
    for (int i = 0; i < n; ++i)
        if (i != 7) EXPECT_EQ(items[i].Color, Color(21)) << i;

    // Mode 4: the symbol and what follows in the inspector's colours, the
    // line's state in its own; without the value row.
    ASSERT_EQ(engine.SetInspectSlot(&key, pt, items, 24, 4, FALSE, FALSE), 11);
    EXPECT_EQ(items[0].Color, Color(21));
    EXPECT_EQ(items[1].Color, Color(223));
    EXPECT_EQ(items[5].Color, Color(223));
    EXPECT_EQ(items[6].Label, Res(47375) + "3");
    EXPECT_EQ(items[6].Color, Color(29));
    ASSERT_EQ(engine.SetInspectSlot(&key, pt, items, 24, 4, TRUE, FALSE), 11);
    EXPECT_EQ(items[1].Color, Color(224));

    // No line ends on the point: its own date (and the symbol).
    ToolPoint none = pt;
    none.tradeDate = 20240101;
    ASSERT_EQ(engine.SetInspectSlot(&key, none, items, 24), 2);
    EXPECT_EQ(items[0].Value, "2024/01/01");
    EXPECT_EQ(engine.SetInspectSlot(&key, pt, items, 3), 3) << "never more rows than room";
}

TEST_F(TLBEngineInspect, PointTextDateByFrequency) {
    struct Case {
        int freq;
        const char* date;
    } cases[] = {{8, "2024/01/05"}, {12, "2024/01/05"}, {14, "2024/01"}, {16, "2024"}};
    for (const Case& c : cases) {
        Load(c.freq);
        CString text;
        engine.FormatToolPoint(&key, PointOfLine(engine, &key, 3, 900), 10, &text);
        EXPECT_NE(std::string(text.GetString()).find(std::string(" ") + c.date + " "), std::string::npos)
            << c.freq << ": " << text.GetString();
    }
}

TEST_F(TLBEngineInspect, CursorDateAndDaysOfNews) {
    int date = 0;
    // Reset to the newest record; away from the end its own date.
    ASSERT_TRUE(engine.GetCursorDate(0, 20240301, &date, TRUE));
    EXPECT_EQ(date, 20240105);
    // At the end of the bars the given date, else the last history date.
    ASSERT_TRUE(engine.GetCursorDate(4, 20240301, &date, FALSE));
    EXPECT_EQ(date, 20240301);
    ASSERT_TRUE(engine.GetCursorDate(4, 19700101, &date, FALSE));
    EXPECT_EQ(date, 20240105);
    // Days from the previous record to the date; from the first record
    // counting its own day.
    int days = 0;
    ASSERT_TRUE(engine.GetDaysToDate(20240110, 8, &days));
    EXPECT_EQ(days, 6);
    InspectItem items[20];
    ToolPoint first;
    first.barIndex = 0;
    engine.SetInspectSlot(&key, first, items, 20);
    ASSERT_TRUE(engine.GetCursorDate(0, 0, &date, FALSE));
    EXPECT_EQ(date, 20240101);
    ASSERT_TRUE(engine.GetDaysToDate(20240105, 8, &days));
    EXPECT_EQ(days, 5);
    // Intraday: from the last history date for its record, else 1.
    ASSERT_TRUE(engine.GetDaysToDate(20240105, 2, &days));
    EXPECT_EQ(days, 1);
    engine.GetCursorDate(0, 0, &date, TRUE);
    ASSERT_TRUE(engine.GetDaysToDate(20240107, 2, &days));
    EXPECT_EQ(days, 3);

    // Without records: the given date, one day.
    CTATLBObj empty;
    ASSERT_TRUE(empty.GetCursorDate(0, 20240301, &date, TRUE));
    EXPECT_EQ(date, 20240301);
    EXPECT_FALSE(empty.GetCursorDate(0, 0, &date, TRUE));
    ASSERT_TRUE(empty.GetDaysToDate(20240301, 8, &days));
    EXPECT_EQ(days, 1);
}

// ---- the bar of a date and time ----

TEST(TLBFindBar, ByFrequency) {
    // Mon 3 June .. Wed 12 June 2024, two bars on 4 June, a bar without a
    // date, and one in July.
    const CTATLBObj::DateTime bars[] = {
        {20240603, 90000}, {20240604, 90000}, {20240604, 93000}, {0, 0},
        {20240607, 90000}, {20240610, 90100}, {20240612, 90159}, {20240701, 90000},
    };
    const int n = 8;
    struct Case {
        int freq, date, time, first, last, bar;
    } cases[] = {
        {8, 20240604, 0, 0, 7, 1},          // the first on that day
        {11, 20240604, 0, 2, 7, 2},         // from `first` on
        {8, 20240605, 0, 0, 7, -1},
        {9, 20240605, 0, 0, 7, 4},          // the last in Sun 2 .. Sat 8 June
        {12, 20240609, 0, 0, 7, 6},         // Sun 9 June starts the next week
        {10, 20240615, 0, 0, 7, 6},         // the last in June
        {16, 20240601, 0, 0, 5, 5},         // not beyond `last`
        {13, 20240701, 0, 0, 99, 7},        // `last` beyond the count
        {2, 20240612, 90130, 0, 7, 6},      // the same minute
        {2, 20240612, 90200, 0, 7, -1},
        {8, 0, 0, 0, 7, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTATLBObj::FindBarByTime(bars, c.first, c.last, c.date, c.time, c.freq, n), c.bar)
            << c.freq << " " << c.date << " " << c.first << ".." << c.last;
    EXPECT_EQ(CTATLBObj::FindBarByTime(nullptr, 0, 7, 20240604, 0, 8, n), -1);
}

// ---- TA data of the sub-chart settings ----

TEST(TLBTAData, TypesAndTexts) {
    const std::pair<int, int> cases[] = {
        {1, 1},    {4, 1},    {5, 2},    {41, 2},   {42, 3},    {43, 4},    {8, 5},   {13, 10}, {15, 11},
        {16, 12},  {18, 13},  {54, 14},  {20, 15},  {21, 16},   {25, 17},   {101, 17}, {107, 17}, {26, 18},
        {27, 19},  {2008, 19}, {28, 20}, {30, 21},  {31, 22},   {32, 23},   {33, 24}, {35, 25}, {36, 26},
        {37, 27},  {38, 41},  {39, 57},  {40, 58},  {44, 61},   {45, 62},   {103, 60}, {106, 60}, {201, 28},
        {207, 34}, {213, 40}, {2007, 59}, {0, 0},   {46, 0},    {104, 0},   {214, 0}, {2001, 0}, {3001, 0},
    };
    for (const auto& [id, type] : cases) EXPECT_EQ(CTATLBObj::GetTADataType(id), type) << id;

    KChartSubChart sub;
    sub.paramText = "2330";
    for (int id : {38, 39, 40}) {
        sub.indicatorId = id;
        EXPECT_EQ(CTATLBObj::GetSubChartDataText(&sub), "2330") << id;
    }
    for (int id : {36, 41, 2001}) {
        sub.indicatorId = id;
        EXPECT_TRUE(CTATLBObj::GetSubChartDataText(&sub).IsEmpty()) << id;
    }
    sub.indicatorId = 37;
    sub.paramText.Empty();
    EXPECT_TRUE(CTATLBObj::GetSubChartDataText(&sub).IsEmpty());
    EXPECT_TRUE(CTATLBObj::GetSubChartDataText(nullptr).IsEmpty());
}

// ---- the day's bar in the newest period ----

class TLBEngineLoad : public ChartWindow {};

// On a quarterly chart the day's bar is merged into the newest quarter or,
// when it opens a new one, dated no earlier than the newest K bar.
TEST_F(TLBEngineLoad, QuarterBarOfTheDay) {
    OpenMarket(12 * 3600);
    KChartViewSettings settings;
    CTATLBObj engine;
    engine.SetSettings(&settings, 14);
    ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE));
    ASSERT_GT(engine.GetDayBarCount(), 0);
    ASSERT_TRUE(engine.LoadHistory(&key, 40, 40, 0));
    const std::vector<QVHistData>& copy = engine.GetBarCopy();
    ASSERT_FALSE(copy.empty());
    int n = 0;
    std::unique_ptr<QVHistData[]> k(key.GetNewKData(14, -1, 0, 0, 1, FALSE, FALSE, &n));
    ASSERT_TRUE(k && n > 0);
    const int kd = k[0].date > 0 ? k[0].date : k[0].tradeDate;
    const QVHistData& newest = copy.back();
    EXPECT_GE(newest.date, kd);
    EXPECT_EQ(newest.close, engine.GetDayBars().back().close) << "the day's close is the quarter's";
    for (size_t i = 1; i < copy.size(); ++i) EXPECT_GT(copy[i].tradeDate, copy[i - 1].tradeDate) << i;
}

// Keys move a point along the filled slots and by pixels.
TEST_F(TLBEngineInspect, MovingAPointByKeys) {
    const RECT area{0, 0, 101, 201};          // a plot of 100 x 200 pixels
    engine.SetAreaRect(0, area);
    double high = -1e8, low = 1e8;
    engine.CalcMainRange(&key, &settings, area, 3, &high, &low, TRUE, FALSE, FALSE);
    ASSERT_LT(low, high);
    const ToolPoint at2 = PointOfLine(engine, &key, 2, 1250);
    ToolPoint out;
    int length = -1, flags = -1;
    // One line right: the next line's fields, valued at its close.
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 1, at2, &out, 1, 0, &length, &flags));
    EXPECT_EQ(out.barIndex, 3);
    EXPECT_EQ(out.tradeDate, 20240105);
    EXPECT_EQ(out.value, 900);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(flags, CTATLBObj::kMoveAtEnd) << "the last filled slot";
    // At the last slot a step right only reports the end; at slot 0 a step left nothing.
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 1, out, &out, 1, 0, &length, &flags));
    EXPECT_EQ(out.barIndex, 3);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(flags, CTATLBObj::kMoveAtEnd);
    const ToolPoint at0 = PointOfLine(engine, &key, 0, 1050);
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 1, at0, &out, -1, 0, &length, &flags));
    EXPECT_EQ(out, at0);
    EXPECT_EQ(length, 0);
    // Pixels up and down, held between the top and 2 pixels above the bottom.
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 2, at2, &out, 0, 10, &length, &flags));
    EXPECT_LT(out.value, at2.value);
    EXPECT_EQ(out.barIndex, 2);
    EXPECT_EQ(flags, 0);
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 2, at2, &out, 0, 1000, &length, &flags));
    EXPECT_EQ(flags, CTATLBObj::kMoveAtBottom | CTATLBObj::kMoveNextArea);
    const RECT plot = CTATLBObj::PlotRect(area, 0);
    EXPECT_EQ(CTATLBObj::ValueToY(out.value, &plot, high, low, FALSE), plot.bottom - 2);
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 1, at2, &out, 0, 1000, &length, &flags));
    EXPECT_EQ(flags, CTATLBObj::kMoveAtBottom) << "no area below";
    ASSERT_TRUE(engine.MoveToolPoint(&key, 0, area, 0, 10, 2, at2, &out, 0, -1000, &length, &flags));
    EXPECT_EQ(flags, CTATLBObj::kMoveAtTop) << "the main chart has no area above";
    EXPECT_DOUBLE_EQ(out.value, high);
}

// The price boxes at the highest and lowest source bar.
TEST_F(TLBEngineInspect, HighAndLowMarks) {
    CDC* dc = mem.GetDC(200, 200);
    const RECT plot{10, 10, 190, 190};
    QVHistData bar = bars[3];
    bar.high = 1350;
    bar.low = 1280;
    engine.SetHighBar(3);
    engine.SetLowBar(3);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int th = tm.tmHeight;
    // Not the stored bar, or a kind without a price: nothing.
    engine.DrawHighMark(dc, &key, &bar, 2, 100, 100, plot, 1, nullptr);
    RECT r = engine.GetHighMarkRect();
    EXPECT_TRUE(IsRectEmpty(&r));
    engine.DrawHighMark(dc, &key, &bar, 3, 100, 100, plot, 3, nullptr);
    r = engine.GetHighMarkRect();
    EXPECT_TRUE(IsRectEmpty(&r));
    // The high above y, centred on x.
    engine.DrawHighMark(dc, &key, &bar, 3, 100, 100, plot, 1, nullptr);
    r = engine.GetHighMarkRect();
    EXPECT_EQ(r.bottom, 100 - th / 10);
    EXPECT_EQ(r.bottom - r.top, th);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - 100), 1);
    EXPECT_EQ(r.right - r.left, static_cast<int>(dc->GetTextExtent(Price(key, 1350)).cx) + 2);
    // The low below y, kept inside the plot at its edges.
    engine.DrawLowMark(dc, &key, &bar, 3, 12, 50, plot, 2, nullptr);
    r = engine.GetLowMarkRect();
    EXPECT_EQ(r.top, 50 + th / 10);
    EXPECT_EQ(r.left, plot.left);
    engine.DrawLowMark(dc, &key, &bar, 3, 189, 50, plot, 0, nullptr);
    r = engine.GetLowMarkRect();
    EXPECT_EQ(r.right, plot.right);
    EXPECT_EQ(r.right - r.left, static_cast<int>(dc->GetTextExtent(Price(key, bar.close)).cx) + 2) << "kind 0: the close";
}

// A period bar that opens the next quarter, half-year or year moves on by
// its months, into the next year past December.
TEST(TLBPeriodDate, MonthsOn) {
    EXPECT_EQ(CTATLBObj::AddMonths(20240331, 3), 20240630);
    EXPECT_EQ(CTATLBObj::AddMonths(20240115, 3), 20240415);
    EXPECT_EQ(CTATLBObj::AddMonths(20240930, 3), 20241230);
    EXPECT_EQ(CTATLBObj::AddMonths(20241130, 3), 20250228) << "the day kept up to the month's end";
    EXPECT_EQ(CTATLBObj::AddMonths(20230831, 6), 20240229);
    EXPECT_EQ(CTATLBObj::AddMonths(20240531, 6), 20241130);
    EXPECT_EQ(CTATLBObj::AddMonths(20241231, 12), 20251231);
}

// ---- pictures ----

// With SORVIK_PICS_DIR set: the inspection bar with a line's rows.
TEST_F(ChartWindow, TLBInspectBarPicture) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
    OpenMarket(12 * 3600);
    pane.freq = 8;
    pane.settings.chart.main.type = 6;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 940, 540), nullptr, 0));
    auto* tlb = new CTLBChartWnd;
    ASSERT_TRUE(tlb->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 500), &pane, 106));
    tlb->ApplySettings();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
    CInspectBar bar;
    CFontSet fonts;
    fonts.SetSize(15);
    ASSERT_TRUE(bar.Create(frame, 44300, 59425, fonts));
    ToolPoint at{};
    POINT p{600, 200};
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &at));
    std::vector<InspectItem> items(CInspectorTool::kMaxItems);
    const int n = tlb->InspectAt(0, at, items.data(), CInspectorTool::kMaxItems);
    ASSERT_GT(n, 0);
    bar.ShowInspect(tlb, at, 8, 0, n, items.data(), TRUE, TRUE);
    EXPECT_TRUE(win32ui::RenderWindowToPng(bar.GetDockFrame()->GetSafeHwnd(), (std::string(dir) + "/tlb_inspect_bar.png").c_str()));
    bar.DestroyWindow();
    frame->DestroyWindow();
}

// ---- edge cases of the engine ----

TEST_F(TLBEngineInspect, PointsRightOfTheLinesAndNearTheClose) {
    const RECT area{0, 0, 101, 201};
    double high = -1e8, low = 1e8;
    engine.CalcMainRange(&key, &settings, area, 9, &high, &low, TRUE, FALSE, FALSE);
    const RECT plot = CTATLBObj::PlotRect(area, 0);
    ToolPoint out;
    bool pastEnd = false;
    // Right of the last line (10 slots, 4 lines): the last line, past the end.
    ASSERT_TRUE(engine.PointToToolPoint(&key, 0, area, 0, POINT{95, 100}, 10, &out, &pastEnd));
    EXPECT_TRUE(pastEnd);
    EXPECT_EQ(out.barIndex, 3);
    EXPECT_EQ(out.tradeDate, 20240105);
    // A pixel off the line's close snaps to it; further off reads the value at y.
    const int y = CTATLBObj::ValueToY(900, &plot, high, low, FALSE);
    const POINT onLine{CTATLBObj::IndexToX(&plot, 3, 0, 9), y + 1};
    ASSERT_TRUE(engine.PointToToolPoint(&key, 0, area, 0, onLine, 10, &out, &pastEnd));
    EXPECT_FALSE(pastEnd);
    EXPECT_EQ(out.value, 900);
    ASSERT_TRUE(engine.PointToToolPoint(&key, 0, area, 0, POINT{onLine.x, y - 20}, 10, &out, &pastEnd));
    EXPECT_DOUBLE_EQ(out.value, CTATLBObj::YToValue(&plot, y - 20, high, low, FALSE));
    // Above the plot the value stays in the range.
    ASSERT_TRUE(engine.PointToToolPoint(&key, 0, area, 0, POINT{onLine.x, -50}, 10, &out, &pastEnd));
    EXPECT_DOUBLE_EQ(out.value, high);
    // Without settings the chart is daily.
    CTATLBObj bare;
    EXPECT_EQ(bare.GetFrequency(&key), 8);
}

TEST_F(TLBEngineInspect, BricksAndANarrowTitle) {
    CDC* dc = mem.GetDC(120, 120);
    const RECT plot{0, 0, 100, 100};
    dc->FillSolidRect(0, 0, 120, 120, Color(0));
    // A range so wide that the rising line [11, 10] falls on one pixel row:
    // it is drawn one pixel high; wide bricks are outlined, narrow ones solid.
    engine.DrawLines(dc, plot, 0, 3, 9, 1000000, 0, FALSE);
    const int x0 = CTATLBObj::IndexToX(&plot, 0, 0, 3);
    const int y0 = CTATLBObj::ValueToY(1100, &plot, 1000000, 0, FALSE);
    EXPECT_EQ(dc->GetPixel(x0, y0), Color(28));
    EXPECT_EQ(dc->GetPixel(x0, y0 + 1), Color(0)) << "one pixel high";
    dc->FillSolidRect(&plot, Color(0));
    engine.DrawLines(dc, plot, 0, 3, 9, 1400, 800, FALSE);
    const int x3 = CTATLBObj::IndexToX(&plot, 3, 0, 3);
    const int top = CTATLBObj::ValueToY(1200, &plot, 1400, 800, FALSE);
    const int bottom = CTATLBObj::ValueToY(900, &plot, 1400, 800, FALSE);
    const COLORREF fall = Color(29), back = Color(0);
    const COLORREF mean = RGB((GetRValue(fall) + GetRValue(back)) / 2, (GetGValue(fall) + GetGValue(back)) / 2,
                              (GetBValue(fall) + GetBValue(back)) / 2);
    EXPECT_EQ(dc->GetPixel(x3, top), fall) << "the outline";
    EXPECT_EQ(dc->GetPixel(x3, (top + bottom) / 2), mean) << "the inside";
    dc->FillSolidRect(&plot, Color(0));
    engine.DrawLines(dc, plot, 0, 3, 2, 1400, 800, FALSE);
    EXPECT_EQ(dc->GetPixel(x3 - 1, (top + bottom) / 2), fall) << "2 pixels wide: solid";
    // A title too narrow for the symbol item draws nothing.
    dc->FillSolidRect(0, 0, 120, 120, Color(0));
    engine.DrawTitle(dc, &key, RECT{0, 100, 6, 118}, 3, Color(21), nullptr, nullptr, FALSE);
    for (int x = 0; x < 6; ++x)
        for (int y = 100; y < 118; ++y) ASSERT_EQ(dc->GetPixel(x, y), Color(0)) << x << "," << y;
}

// ---- TA data series, indicator lists and signals ----

class TLBEngineSeries : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        OpenMarket(12 * 3600);
        settings.tlbLines = 3;
        engine.SetColorSet(&colors);
    }
    KChartViewSettings settings;
    CTATLBObj engine;
};

TEST_F(TLBEngineSeries, TADataAlignedToTheSlotsAndGivenBackAtReset) {
    // Adjusted daily bars: a TA record belongs to the slot of its own date.
    engine.SetSettings(&settings, 11);
    ASSERT_EQ(engine.GetFrequency(&key), 11) << "the symbol has adjusted data";
    ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE));
    ASSERT_TRUE(engine.LoadHistory(&key, 30, 30, 0));
    EXPECT_FALSE(CTATLBObj().LoadTAData(&key, 14, "")) << "no history";
    EXPECT_FALSE(engine.LoadTAData(nullptr, 14, ""));
    // Indicator 14 reads TA type 11 (two values a record: 24 bytes).
    ASSERT_TRUE(engine.LoadTAData(&key, 14, ""));
    ASSERT_EQ(engine.GetTASeries().size(), 1u);
    CTADataSeries* s = engine.FindTASeries(11, "");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRecordType(), 3);
    ASSERT_EQ(s->GetRecordCount(), static_cast<int>(engine.GetHistory().size()));
    int matched = 0;
    for (int i = 0; i < s->GetRecordCount(); ++i) {
        const int d = s->GetRecordDate(i);
        const int slot = engine.GetHistory()[static_cast<size_t>(i)].tradeDate;
        if (d != 0) {
            EXPECT_EQ(d, slot) << "slot " << i;
            ++matched;
        }
    }
    EXPECT_GT(matched, 20);
    // Loading again replaces the series of that type and text.
    ASSERT_TRUE(engine.LoadTAData(&key, 15, ""));
    EXPECT_EQ(engine.GetTASeries().size(), 1u);
    EXPECT_TRUE(engine.RefreshInstantData(&key));
    // A type the library does not offer for the symbol (a warrant's issuer
    // series for a share) loads nothing and is no failure.
    EXPECT_TRUE(engine.LoadTAData(&key, 32, ""));
    EXPECT_EQ(engine.GetTASeries().size(), 1u);
    // A reset empties the series list.
    engine.Init(&colors, &key, FALSE, TRUE);
    EXPECT_TRUE(engine.GetTASeries().empty());
}

TEST_F(TLBEngineSeries, IndicatorListsResetAndLineCount) {
    EXPECT_EQ(engine.GetMaxIndicatorLines(), 0);
    TAIndicatorParam p;
    p.id = 3001;
    auto overlay = std::make_shared<CTAIndicator>(p, nullptr);
    p.id = 14;
    auto sub = std::make_shared<CTAIndicator>(p, nullptr);
    engine.AddMainIndicator(overlay);
    engine.AddSubIndicator(sub);
    EXPECT_EQ(engine.GetMaxIndicatorLines(), sub->GetLineCount());
    EXPECT_EQ(engine.GetSubIndicator(0), sub.get());
    EXPECT_EQ(engine.GetSubIndicator(1), nullptr);
    // A sub chart's values read in its indicator's format; an area without
    // one has none.
    CString text;
    EXPECT_TRUE(engine.FormatAreaValue(&key, 1, 12.0, &text));
    EXPECT_FALSE(engine.FormatAreaValue(&key, 2, 12.0, &text));
    engine.ResetIndicators();
    EXPECT_EQ(engine.GetMainIndicators().size(), 1u) << "the indicators stay";
    EXPECT_EQ(sub->GetPointCount(), 0);
    // Init empties both lists.
    engine.Init(&colors, &key, FALSE, FALSE);
    EXPECT_TRUE(engine.GetMainIndicators().empty());
    EXPECT_TRUE(engine.GetSubIndicators().empty());
    EXPECT_EQ(engine.GetMaxIndicatorLines(), 0);
}

TEST_F(TLBEngineSeries, SignalsAndSubChartFrames) {
    engine.SetSettings(&settings, 8);
    std::vector<QVHistData> bars = DailyBars({1000, 1100, 1200, 1300, 900});
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    ASSERT_EQ(engine.BuildLines(), 4);
    engine.SetAreaRange(0, 1400, 800);
    CDC* dc = mem.GetDC(220, 220);
    dc->FillSolidRect(0, 0, 220, 220, Color(0));
    const RECT area{0, 0, 160, 120}, axis{160, 0, 220, 120};
    const RECT plot = CTATLBObj::PlotRect(area, 0);
    TLBSignal sig;
    sig.x = 60;
    sig.left = 52;
    sig.right = 68;
    sig.colour = RGB(250, 10, 200);
    engine.AddSignal(sig);
    engine.DrawMainChart(dc, &key, area, axis, RECT{0, 0, 220, 220}, FALSE, 0, 3, 0, Color(70), nullptr);
    EXPECT_EQ(dc->GetPixel(60, plot.bottom - 8), sig.colour) << "the strokes start 8 pixels above the bottom";
    // Without the signals flag they stay out.
    dc->FillSolidRect(0, 0, 220, 220, Color(0));
    engine.DrawMainChart(dc, &key, area, axis, RECT{0, 0, 220, 220}, FALSE, 0, 3, 0, Color(70), nullptr, TRUE, FALSE,
                         FALSE);
    EXPECT_NE(dc->GetPixel(60, plot.bottom - 8), sig.colour);
    // A sub chart without indicator shows its frame only.
    dc->FillSolidRect(0, 0, 220, 220, Color(0));
    const RECT subArea{0, 130, 160, 200};
    engine.DrawSubChart(dc, &key, subArea, RECT{160, 130, 220, 200}, RECT{0, 0, 220, 220}, FALSE, 0, 3, 0,
                        Color(70), 0, TRUE, nullptr);
    EXPECT_EQ(dc->GetPixel(0, 150), Color(70));
    EXPECT_EQ(dc->GetPixel(80, 165), Color(0));
    // The cross-hair of a sub chart needs its indicator.
    CString price, time;
    POINT pp{}, tp{};
    EXPECT_FALSE(engine.GetCaptionTexts(&key, 1, 5.0, 1, 4, CTATLBObj::PlotRect(subArea, 0), axis, &price, &pp,
                                        &time, &tp));
    TAIndicatorParam p;
    p.id = 14;
    engine.AddSubIndicator(std::make_shared<CTAIndicator>(p, nullptr));
    ASSERT_TRUE(engine.GetCaptionTexts(&key, 1, 5.0, 1, 4, CTATLBObj::PlotRect(subArea, 0), axis, &price, &pp,
                                       &time, &tp));
    EXPECT_EQ(price, Res(41169)) << "no values yet";
}

// The main chart's overlay titles: moving averages side by side (one that
// would start right of the area is left out, the next is still tried), the
// 3009-3014 overlays one row each; a title row that does not lie above the
// area's bottom is measured, not drawn; the titles' rectangle is united into
// the caller's and kept as area 0's title rectangle.
TEST_F(TLBEngineSeries, MainChartTitlesSideBySideAndInRows) {
    engine.SetSettings(&settings, 8);
    std::vector<QVHistData> bars = DailyBars({1000, 1100, 1200, 1300, 900});
    engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
    ASSERT_EQ(engine.BuildLines(), 4);
    RegisterTAIndicators();
    auto make = [](int id) {
        const TAIndicatorMaker maker = FindTAIndicatorMaker(id);
        EXPECT_NE(maker, nullptr) << id;
        const TAIndicatorParam p(id, 1, CString(), {5, 10, 2, 0}, {});
        return maker ? maker(p, nullptr) : std::make_shared<CTAIndicator>(p, nullptr);
    };
    auto drawn = [](const std::shared_ptr<CTAIndicator>& ind) {
        std::vector<TATitleItem> items;
        ind->GetDrawnTitleItems(&items);
        return items;
    };
    CDC* dc = mem.GetDC(600, 200);
    RECT none{};
    engine.DrawMainTitles(dc, &key, &settings, nullptr, 2, 1, &none);
    EXPECT_TRUE(IsRectEmpty(&none)) << "no area";

    const auto ma1 = make(3001), ma2 = make(3002), band = make(3010), sar = make(3012);
    for (const auto& ind : {ma1, ma2, band, sar}) engine.AddMainIndicator(ind);
    RECT area{10, 20, 590, 190};
    RECT titles{};
    engine.DrawMainTitles(dc, &key, &settings, &area, 2, 1, &titles);
    const auto first = drawn(ma1), second = drawn(ma2), row1 = drawn(band), row2 = drawn(sar);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_FALSE(row1.empty());
    ASSERT_FALSE(row2.empty());
    EXPECT_EQ(first.front().rect.left, 12);
    EXPECT_EQ(first.front().rect.top, 22);
    EXPECT_GT(second.front().rect.left, first.back().rect.right) << "side by side, apart";
    EXPECT_EQ(second.front().rect.top, 22);
    const int ch = first.front().rect.bottom - first.front().rect.top;
    EXPECT_GT(row1.front().rect.top, first.front().rect.top);
    EXPECT_GT(row2.front().rect.top, row1.front().rect.top);
    EXPECT_EQ(row2.front().rect.top - row1.front().rect.top, row1.front().rect.top - first.front().rect.top);
    EXPECT_GE(row1.front().rect.top - first.front().rect.top, ch);
    EXPECT_LE(titles.left, 12);
    EXPECT_GE(titles.bottom, row2.front().rect.bottom);
    const RECT kept = engine.GetAreaTitleRect(0);
    EXPECT_TRUE(EqualRect(&kept, &titles));

    // A narrow area: the second moving average would start right of it and
    // is left out.
    CTATLBObj narrow;
    narrow.SetSettings(&settings, 8);
    narrow.SetHistory(bars.data(), static_cast<int>(bars.size()));
    narrow.BuildLines();
    const auto n1 = make(3001), n2 = make(3002);
    for (const auto& ind : {n1, n2}) narrow.AddMainIndicator(ind);
    RECT small{10, 20, first.back().rect.right + 2, 190};
    RECT inOut{0, 0, 4, 4};
    narrow.DrawMainTitles(dc, &key, &settings, &small, 2, 1, &inOut);
    EXPECT_FALSE(drawn(n1).empty());
    EXPECT_TRUE(drawn(n2).empty()) << "starts right of the area";
    EXPECT_EQ(inOut.left, 0) << "united with what the caller had";
    EXPECT_EQ(inOut.top, 0);

    // An area too low for a title row: measured only.
    CTATLBObj low;
    low.SetSettings(&settings, 8);
    low.SetHistory(bars.data(), static_cast<int>(bars.size()));
    low.BuildLines();
    const auto l1 = make(3001);
    low.AddMainIndicator(l1);
    RECT flat{10, 20, 590, 24};
    RECT measured{};
    low.DrawMainTitles(dc, &key, &settings, &flat, 2, 1, &measured);
    EXPECT_TRUE(drawn(l1).empty());
    EXPECT_FALSE(IsRectEmpty(&measured)) << "the first title row at least";
}
