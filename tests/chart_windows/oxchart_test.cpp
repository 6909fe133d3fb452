// The point-and-figure chart: columns of X and O from tables of prices with
// a box size and a reversal count, and the chart window on the simulated
// market's daily bars (layout, scales, scrolling, zoom and the marks).
#include "chart/oxchartwnd.h"
#include "chartwnd_fixture.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records one apart in time, all on one date: ticks (price in all four) or
// daily bars (one date each, high = low = close).
std::vector<OXRecord> Records(const std::vector<int>& prices, bool daily, int date = 20240103) {
    std::vector<OXRecord> out;
    int t = 90000;
    for (int p : prices) {
        OXRecord r;
        r.date = date;
        r.time = daily ? 0 : t++;
        r.close = r.open = r.high = r.low = p;
        r.volume = 1;
        out.push_back(r);
        if (daily) ++date;
    }
    return out;
}

struct Col {
    int direction, low, high;
};

struct ColumnCase {
    const char* name;
    int freq;
    int box, reversal;
    std::vector<int> prices;
    std::vector<Col> columns;
};

class OXColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(OXColumns, BuildsTheColumnsOfThePrices) {
    const ColumnCase& c = GetParam();
    COXChartEngine engine;
    engine.SetParams(0, c.box, c.reversal);
    engine.SetHistory(c.freq, Records(c.prices, c.freq != 1), 100);
    ASSERT_EQ(engine.GetColumnCount(), static_cast<int>(c.columns.size()));
    for (size_t i = 0; i < c.columns.size(); ++i) {
        const OXColumn* col = engine.GetColumn(static_cast<int>(i));
        EXPECT_EQ(col->direction, c.columns[i].direction) << "column " << i;
        EXPECT_EQ(col->lowBox, c.columns[i].low) << "column " << i;
        EXPECT_EQ(col->highBox, c.columns[i].high) << "column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prices, OXColumns,
    ::testing::Values(
        // 10.00, 10.05, 10.31, 10.02 with a box of 0.1 and a reversal of two.
        ColumnCase{"TicksRiseAndTurn", 1, 1000, 2, {100000, 100500, 103100, 100200},
                   {{1, 100000, 103000}, {0, 101000, 102000}}},
        // The second tick's box is the first one's: only the pending range widens.
        ColumnCase{"TickInTheFirstBoxWaits", 1, 1000, 2, {100500, 101000, 100800}, {}},
        ColumnCase{"TicksFallFirst", 1, 1000, 3, {100000, 98500, 97000, 101500},
                   {{0, 97000, 100000}, {1, 98000, 101000}}},
        // Daily closes 100 .. 103 with a box of 1 and a reversal of 3: an X
        // column, an O column down to 99, then an X column again.
        ColumnCase{"BarsXThenO", 8, 10000, 3, {1000000, 1010000, 1020000, 1030000, 1000000, 990000, 1030000},
                   {{1, 1000000, 1030000}, {0, 990000, 1020000}, {1, 1000000, 1030000}}},
        // A range that never spans the reversal count of boxes forms nothing.
        ColumnCase{"BarsWithinTheReversal", 8, 10000, 3, {1000000, 1010000, 1020000, 1005000}, {}},
        // A fall of two boxes in an X column with a reversal of 3 only joins it.
        ColumnCase{"BarsShallowDipJoins", 8, 10000, 3, {1000000, 1030000, 1010000, 1040000},
                   {{1, 1000000, 1040000}}}),
    [](const ::testing::TestParamInfo<ColumnCase>& i) { return std::string(i.param.name); });

TEST(OXEngine, BoxSizeNormalisingAndSequences) {
    COXChartEngine engine;
    // 0.5 % of 20.00 is a box of 0.10.
    engine.SetParams(1, 50, 3, 200000);
    EXPECT_EQ(engine.GetBoxSize(), 1000);
    engine.SetParams(0, 0, 0);
    EXPECT_EQ(engine.GetBoxSize(), 1);
    EXPECT_EQ(engine.GetReversal(), 1);
    EXPECT_EQ(COXChartEngine::Normalise(1235, 2), 123500);
    EXPECT_EQ(COXChartEngine::Normalise(1234567, 5), 123456);
    EXPECT_EQ(COXChartEngine::Down(103100, 1000), 103000);
    EXPECT_EQ(COXChartEngine::Up(103100, 1000), 104000);
    EXPECT_EQ(COXChartEngine::Up(103000, 1000), 103000);

    // Columns that start on the same date count 0, 1, ...; the next date starts at 0.
    engine.SetParams(0, 1000, 1);
    std::vector<OXRecord> ticks = Records({100000, 102000, 100000, 102000}, false);
    std::vector<OXRecord> next = Records({100000}, false, 20240104);
    ticks.insert(ticks.end(), next.begin(), next.end());
    engine.SetHistory(1, ticks, 3);
    ASSERT_EQ(engine.GetColumnCount(), 4);
    EXPECT_EQ(engine.GetColumn(0)->sequence, 0);
    EXPECT_EQ(engine.GetColumn(1)->sequence, 1);
    EXPECT_EQ(engine.GetColumn(2)->sequence, 2);
    EXPECT_EQ(engine.GetColumn(3)->sequence, 0);
    EXPECT_EQ(engine.GetColumn(3)->date, 20240104);
    // The window shows the newest three.
    EXPECT_EQ(engine.GetFirstVisible(), 1);
    EXPECT_EQ(engine.GetVisibleCount(), 3);
    EXPECT_EQ(engine.GetVisibleColumn(2), engine.GetColumn(3));
    EXPECT_EQ(engine.GetVisibleColumn(3), nullptr);
    EXPECT_EQ(engine.GetTop(), 102000);
    EXPECT_EQ(engine.GetBottom(), 100000);

    // Without a column the first record stands as the pseudo-column.
    engine.SetParams(0, 10000, 3);
    engine.SetHistory(8, Records({1004000, 1012000}, true), 3);
    OXColumn pseudo;
    ASSERT_TRUE(engine.FirstRecordColumn(pseudo));
    EXPECT_EQ(pseudo.highBox, 1000000);
    EXPECT_EQ(pseudo.lowBox, 1000000);
    COXChartEngine empty;
    EXPECT_FALSE(empty.FirstRecordColumn(pseudo));
}

// A bar that makes a new high and also falls far enough only raises the X
// column: the new-high test comes first.
TEST(OXEngine, NewHighBeforeTheReversal) {
    COXChartEngine engine;
    engine.SetParams(0, 10000, 2);
    std::vector<OXRecord> bars = Records({1000000, 1030000}, true);
    OXRecord wide = bars.back();
    wide.date += 1;
    wide.high = 1050000;
    wide.low = 980000;
    wide.close = 990000;
    bars.push_back(wide);
    engine.SetHistory(8, bars, 10);
    ASSERT_EQ(engine.GetColumnCount(), 1);
    const OXColumn* c = engine.GetColumn(0);
    EXPECT_EQ(c->direction, 1);
    EXPECT_EQ(c->highBox, 1050000);
    EXPECT_EQ(c->lowBox, 1000000);
    EXPECT_EQ(c->last, 1050000) << "an X column's last price is the bar's high";
    EXPECT_EQ(c->lowest, 980000);
    EXPECT_EQ(c->recordCount, 3);
}

// ---- the window on the simulated market ----

class OXChartWindow : public ChartWindow {
protected:
    void CreateOX(int w, int h) {
        pane.freq = 8;
        pane.settings.chart.main.type = 3;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, w + 40, h + 40), nullptr, 0));
        ox = new COXChartWnd;
        ASSERT_TRUE(ox->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &pane, 103));
        ox->ApplySettings();
    }
    // Advances the market and hands the notifications to the key and the
    // chart, as the K-line chart pane does.
    void RunOX(int seconds) {
        notes.clear();
        clock->Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
        for (auto [kind, handle] : notes) {
            void* record = nullptr;
            int code = 0;
            if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) continue;
            const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(record)) ? TRUE : FALSE;
            ox->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(record), handled);
        }
    }
    COXChartWnd* ox = nullptr;
};

TEST_F(OXChartWindow, LaysOutSquareCellsAndShowsTheNewestColumns) {
    OpenMarket(12 * 3600);
    // The settings' defaults: a box of 0.5 % of the last close, a reversal of
    // three boxes.
    CreateOX(800, 500);
    const RECT chart = ox->GetChartRect();
    const int cell = ox->GetCell();
    EXPECT_EQ(cell, 8);
    EXPECT_EQ(ox->GetRowsFit(), (500 - 4 - (ox->GetTitleRect().bottom + 4)) / cell);
    EXPECT_EQ(chart.bottom - chart.top, ox->GetRowsFit() * cell + 1);
    EXPECT_EQ((chart.right - chart.left) % cell, 0);
    EXPECT_EQ(ox->GetFrameRect().left, chart.left - 2);
    COXChartEngine* engine = ox->GetEngine();
    ASSERT_TRUE(engine->HasColumns());
    EXPECT_GT(engine->GetBoxSize(), 1);
    const int vis = engine->GetVisibleCount();
    EXPECT_EQ(vis, std::min(ox->GetColumnsFit(), engine->GetColumnCount()));
    EXPECT_EQ(engine->GetFirstVisible() + vis, engine->GetColumnCount());
    // The scroll bar: the window at the right end; unloaded history left of it
    // counts as 50 columns.
    const int left = engine->IsOldestLoaded() ? engine->GetFirstVisible() : COXChartWnd::kUnloadedColumns;
    EXPECT_EQ(pane.scroll.nMax, left + vis - 1);
    EXPECT_EQ(static_cast<int>(pane.scroll.nPage), vis);
    EXPECT_EQ(pane.scroll.nPos, left);
    // The rows: the grid spans the columns; the last column's low box is shown.
    const OXColumn* last = engine->GetVisibleColumn(vis - 1);
    const int box = engine->GetBoxSize();
    EXPECT_EQ(ox->GetGridTop(), engine->GetTop());
    EXPECT_EQ(ox->GetLastRow(), std::max((ox->GetGridTop() - last->lowBox) / box, ox->GetLastRow() - ox->GetFirstRow()));
    EXPECT_EQ(static_cast<int>(pane.vscroll.nMax), (ox->GetGridTop() - ox->GetGridBottom()) / box);
    EXPECT_EQ(pane.vscroll.nPos, ox->GetFirstRow());
    // The newest column is drawn in its colour in one of its boxes.
    CDC* dc = mem.GetDC(800, 500);
    ox->DrawChart(dc);
    const int row = (ox->WindowTopPrice() - last->lowBox) / box;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, ox->GetRowsFit());
    const int x = ox->ColumnLeft(vis - 1), y = ox->RowTop(row);
    const COLORREF want = Color(last->direction == 1 ? 28 : 29);
    bool found = false;
    for (int dx = 1; dx <= cell && !found; ++dx)
        for (int dy = 0; dy <= cell && !found; ++dy) found = dc->GetPixel(x + dx, y + dy) == want;
    EXPECT_TRUE(found);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        ox->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(ox->GetSafeHwnd(), (std::string(dir) + "/ox_chart.png").c_str()));
    }
}

TEST_F(OXChartWindow, ScrollsColumnsAndRowsAndZooms) {
    OpenMarket(12 * 3600);
    pane.settings.ox[0] = 0;
    pane.settings.ox[1] = 2000;
    pane.settings.ox[2] = 2;
    CreateOX(400, 300);
    COXChartEngine* engine = ox->GetEngine();
    ASSERT_TRUE(engine->HasColumns());
    if (engine->GetColumnCount() <= ox->GetColumnsFit() && engine->IsOldestLoaded())
        GTEST_SKIP() << "the simulated history fills no more than one window";
    const int pos = pane.scroll.nPos;
    // A line left moves the window one column back (the bar's position moves
    // only once the oldest history is in: before, 50 columns stand for it);
    // a line right returns.
    const int columns = engine->GetColumnCount();
    ox->OnHScroll(SB_LINELEFT, 0, nullptr);
    if (engine->GetColumnCount() == columns) {
        EXPECT_EQ(engine->GetFirstVisible() + engine->GetVisibleCount(), columns - 1);
        EXPECT_EQ(pane.scroll.nPos, engine->IsOldestLoaded() ? pos - 1 : pos);
    }
    EXPECT_EQ(engine->GetVisibleCount(), ox->GetColumnsFit());
    EXPECT_EQ(pane.scroll.nMax - pane.scroll.nPos - static_cast<int>(pane.scroll.nPage) + 1, 1);
    ox->OnHScroll(SB_LINERIGHT, 0, nullptr);
    EXPECT_EQ(engine->GetFirstVisible() + engine->GetVisibleCount(), engine->GetColumnCount());
    EXPECT_EQ(pane.scroll.nMax - pane.scroll.nPos - static_cast<int>(pane.scroll.nPage) + 1, 0);
    // At the right end a further step right changes nothing.
    const int at = engine->GetFirstVisible();
    ox->OnHScroll(SB_LINERIGHT, 0, nullptr);
    EXPECT_EQ(engine->GetFirstVisible(), at);
    // Rows: a page down moves the rows together by up to four, top goes back.
    const int rows = ox->GetLastRow() - ox->GetFirstRow();
    ox->OnVScroll(SB_TOP, 0, nullptr);
    EXPECT_EQ(ox->GetFirstRow(), 0);
    EXPECT_EQ(ox->GetLastRow() - ox->GetFirstRow(), rows);
    ox->OnVScroll(SB_LINEUP, 0, nullptr);
    EXPECT_EQ(ox->GetFirstRow(), 0);
    const int o = static_cast<int>(pane.vscroll.nMax);
    ox->OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(ox->GetFirstRow(), std::min(4, std::max(0, o - rows)));
    EXPECT_EQ(pane.vscroll.nPos, ox->GetFirstRow());
    // Zoom: level 4 is the largest; 8554 goes back to level 3 and reloads.
    ox->OnZoomCommand(8553);
    EXPECT_EQ(ox->GetZoomLevel(), 4);
    EXPECT_EQ(ox->GetCell(), 12);
    ox->OnVScroll(SB_BOTTOM, 0, nullptr);
    const int row = ox->GetFirstRow();
    ox->OnZoomCommand(8553);   // no change, no reload: the rows stay
    EXPECT_EQ(ox->GetFirstRow(), row);
    ox->OnZoomCommand(8554);
    EXPECT_EQ(ox->GetZoomLevel(), 3);
    EXPECT_EQ(engine->GetFirstVisible() + engine->GetVisibleCount(), engine->GetColumnCount());
    for (int i = 0; i < 5; ++i) ox->OnZoomCommand(8552);
    EXPECT_EQ(ox->GetZoomLevel(), 0);
    EXPECT_EQ(ox->GetCell(), 1);
}

TEST_F(OXChartWindow, PagesOlderHistoryIn) {
    OpenMarket(12 * 3600);
    // A tiny box and a reversal of one: many columns per bar.
    pane.settings.ox[0] = 0;
    pane.settings.ox[1] = 500;
    pane.settings.ox[2] = 1;
    CreateOX(300, 300);
    COXChartEngine* engine = ox->GetEngine();
    ASSERT_TRUE(engine->HasColumns());
    if (engine->IsOldestLoaded()) GTEST_SKIP() << "the simulated history fits one request";
    const int history = engine->GetHistoryCount();
    // Going left past the loaded columns asks for the older records.
    for (int i = 0; i < 40 && engine->GetHistoryCount() == history; ++i) ox->OnHScroll(SB_PAGELEFT, 0, nullptr);
    EXPECT_GT(engine->GetHistoryCount(), history);
    EXPECT_TRUE(engine->HasColumns());
    EXPECT_EQ(engine->GetVisibleCount(), ox->GetColumnsFit());
}

// Today's ticks join the columns as they come; a quote notification merges
// the live records again from the column where they began, so no record is
// taken twice: the columns are those of a fresh load.
TEST_F(OXChartWindow, LiveTicksMergeOnceIntoTheColumns) {
    OpenMarket(9 * 3600 + 5 * 60);
    pane.freq = 1;
    pane.settings.ox[0] = 0;
    pane.settings.ox[1] = 500;
    pane.settings.ox[2] = 1;
    CreateOX(600, 400);
    COXChartEngine* engine = ox->GetEngine();
    RunOX(30 * 60);
    if (!engine->HasColumns()) GTEST_SKIP() << "the simulated ticks stayed in one box";
    ASSERT_GT(engine->GetLiveCount(), 0);
    const int columns = engine->GetColumnCount();
    std::vector<OXColumn> before;
    for (int i = 0; i < columns; ++i) before.push_back(*engine->GetColumn(i));
    for (int i = 0; i < 3; ++i) ox->OnVDDataNotify(VDS_QUOTE, nullptr, TRUE);
    ASSERT_EQ(engine->GetColumnCount(), columns);
    for (int i = 0; i < columns; ++i) {
        EXPECT_EQ(engine->GetColumn(i)->lowBox, before[static_cast<size_t>(i)].lowBox) << i;
        EXPECT_EQ(engine->GetColumn(i)->highBox, before[static_cast<size_t>(i)].highBox) << i;
        EXPECT_EQ(engine->GetColumn(i)->recordCount, before[static_cast<size_t>(i)].recordCount) << i;
    }
    ox->Reload();
    EXPECT_EQ(engine->GetColumnCount(), columns) << "a fresh load builds the same columns";
    // The window shows the newest columns and follows them.
    EXPECT_EQ(engine->GetFirstVisible() + engine->GetVisibleCount(), engine->GetColumnCount());
}

// New settings: another box value builds the columns again with the new
// box; a new text size gives new fonts and a new layout; the same settings
// keep the columns.
TEST_F(OXChartWindow, SettingsChangesReload) {
    OpenMarket(12 * 3600);
    pane.settings.ox[0] = 0;
    pane.settings.ox[1] = 2000;
    pane.settings.ox[2] = 3;
    CreateOX(600, 400);
    COXChartEngine* engine = ox->GetEngine();
    ASSERT_TRUE(engine->HasColumns());
    EXPECT_EQ(engine->GetBoxSize(), 2000);
    const int columns = engine->GetColumnCount();
    KChartViewSettings before = pane.settings;
    KChartViewSettings same = pane.settings;
    ox->OnSettingsChanged(&before, &same, 0);
    EXPECT_EQ(engine->GetColumnCount(), columns);
    KChartViewSettings wider = pane.settings;
    wider.ox[1] = 8000;
    ox->OnSettingsChanged(&before, &wider, 0);
    EXPECT_EQ(engine->GetBoxSize(), 8000);
    EXPECT_EQ(pane.settings.ox[1], 8000);
    ASSERT_GT(engine->GetColumnCount(), 0);
    for (int i = 0; i < engine->GetColumnCount(); ++i) {
        EXPECT_EQ(engine->GetColumn(i)->lowBox % 8000, 0) << i;
        EXPECT_EQ(engine->GetColumn(i)->highBox % 8000, 0) << i;
    }
    const int rows = ox->GetRowsFit();
    KChartViewSettings larger = pane.settings;
    larger.textHeight = 20;
    before = pane.settings;
    ox->OnSettingsChanged(&before, &larger, 0);
    EXPECT_LT(ox->GetRowsFit(), rows) << "a taller title leaves fewer rows";
    EXPECT_EQ(engine->GetBoxSize(), 8000);
}

} // namespace
