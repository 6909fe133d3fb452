// The quote grid over the simulated market: columns, single-cell repaints of
// a trade, the expiry of change highlights on the clock, order entry from a
// double click, hover links, tips, and pictures (SORVIK_PICTURES set).
#include "quotegrid_fixture.h"

#include "resources/strings.h"
#include "common/base/sysparam.h"
#include "common/base/threadtooltip.h"
#include "win32/tooltip.h"

#include <algorithm>

using namespace gridtest;

namespace {

// SetColumns takes one width per column, and the list may be one longer than the column set. The
// surplus column, at index fields.size(), is the message column: its title is string 42058 and its
// field reads kQuoteMessageField. An empty list is valid and leaves the grid without columns.
TEST_F(QuoteGridTest, ColumnsFollowTheColumnSetAndTheWidthList) {
    MakeGrid();
    EXPECT_EQ(grid.GetColumnCount(), static_cast<int>(fields.size()));
    CUIntArray more;
    // The `<=` gives fields.size() + 1 widths, and that one extra width is what brings in the
    // message column.
    for (size_t i = 0; i <= fields.size(); ++i) more.Add(50);
    grid.SetColumns(more);
    ASSERT_EQ(grid.GetColumnCount(), static_cast<int>(fields.size()) + 1);
    EXPECT_EQ(grid.GetColumn(static_cast<int>(fields.size()))->title, CStrUtil::LoadResourceString(42058));
    EXPECT_EQ(grid.GetColumnField(static_cast<int>(fields.size())), kQuoteMessageField);
    grid.SetColumns(CUIntArray());
    EXPECT_EQ(grid.GetColumnCount(), 0) << "an empty width list adds no columns";
}

// Three views of the same second are compared: the cells whose text changed, the cells
// RefreshVisibleCells reports and the cells the grid painted. The changed texts must lie within
// the reported cells, while the painted cells must equal them.
TEST_F(QuoteGridTest, ATradeRepaintsOnlyTheCellsItChanged) {
    MakeGrid();
    ASSERT_GT(grid.GetVisibleRowCount(), 5);
    // The result is dropped, so cells still outstanding from the build are not taken for repaints
    // of a trade in the loop below.
    RefreshVisibleCells();   // the first refresh after the build
    grid.painted.clear();

    std::set<std::pair<int, int>> repainted;
    // The loop ends at the first second that refreshes a cell, or after 30. A second without a
    // refreshed cell is checked too: then no text may have changed and nothing may have been
    // painted.
    for (int second = 0; second < 30 && repainted.empty(); ++second) {
        const auto before = CellTexts();
        Run(1);
        // Cleared again after Run, so that anything painted while the market moves is not counted
        // with the paints of the refresh.
        grid.painted.clear();
        repainted = RefreshVisibleCells();
        const auto after = CellTexts();
        // The pairs are (row, column), the same order as in grid.painted, so the sets can be
        // compared directly.
        std::set<std::pair<int, int>> textChanged;
        for (size_t r = 0; r < after.size(); ++r)
            for (size_t c = 0; c < after[r].size(); ++c)
                if (after[r][c] != before[r][c]) textChanged.emplace(static_cast<int>(r), static_cast<int>(c));
        // Every cell whose text changed is repainted; the others only when
        // a value behind them (a mark, a limit) changed.
        for (const auto& cell : textChanged) EXPECT_TRUE(repainted.count(cell)) << cell.first << "," << cell.second;
        // The set makes the comparison independent of the paint order, but it also swallows
        // duplicates. The size check on the vector below catches a cell painted twice.
        const std::set<std::pair<int, int>> painted(grid.painted.begin(), grid.painted.end());
        EXPECT_EQ(painted, repainted) << "the grid paints exactly the cells it was asked to";
        EXPECT_EQ(grid.painted.size(), repainted.size()) << "each once";
    }
    ASSERT_FALSE(repainted.empty()) << "half a minute of trading changes some cell";
    const size_t visibleCells = static_cast<size_t>(grid.GetVisibleRowCount()) * fields.size();
    // A loose upper bound that a full repaint cannot meet: with 10 rows and 10 fields, 100 cells
    // are visible and 49 repaints pass, but 50 fail.
    EXPECT_LT(repainted.size(), visibleCells / 2);
    // cell.second is a column index. It has to go through fields to become a field number before
    // it is compared with 1, the code.
    for (const auto& cell : repainted)
        EXPECT_NE(fields[static_cast<size_t>(cell.second)], 1) << "codes never change";
}

// With TRUE, RepaintRow paints at once, from the first column to the last. The expected cells are
// kept in a vector, so a wrong order or a doubled cell fails as well. With FALSE it still returns
// TRUE but leaves the painting for later.
TEST_F(QuoteGridTest, ARowRepaintPaintsEachCellOfAShownRowOnce) {
    MakeGrid();
    const int visible = grid.GetVisibleRowCount();
    ASSERT_GT(visible, 3);
    grid.painted.clear();
    ASSERT_TRUE(grid.RepaintRow(2, TRUE));
    std::vector<std::pair<int, int>> expected;
    for (int c = 0; c < grid.GetColumnCount(); ++c) expected.emplace_back(2, c);
    EXPECT_EQ(grid.painted, expected);
    grid.painted.clear();
    EXPECT_TRUE(grid.RepaintRow(1, FALSE));
    EXPECT_TRUE(grid.painted.empty()) << "without `now` the row waits for the next paint";
    // visible is the first index past the end, as rows count from 0: with 20 visible rows the
    // valid ones are 0 to 19.
    for (int row : {-1, visible}) EXPECT_FALSE(grid.RepaintRow(row, TRUE)) << row;
    EXPECT_TRUE(grid.painted.empty());
    // unmade is constructed but has no window, so there is nothing to paint on and the call must
    // report FALSE.
    CQuoteGridWnd unmade;
    EXPECT_FALSE(unmade.RepaintRow(0, TRUE));
}

// UpdateRow stores the time of the change plus one second as m_changeTime, called T here. A tick
// at T still keeps the highlight; it goes at the first tick from T + 1. A change at second 100
// gives T = 101, so ticks at 100 and 101 leave the cell marked and the tick at 102 clears it.
TEST_F(QuoteGridTest, HighlightsClearAtTheFirstClockTickFromTPlusOneSecond) {
    MakeGrid();
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[2].GetString());
    ASSERT_NE(key, nullptr);
    // A new last price for row 2.
    const_cast<qv::SymbolData*>(key->GetData())->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    const CTime updated = CTime::GetCurrentTime();
    // The new price was written to the symbol's data. UpdateRow brings field 48 into row 2 of the
    // model, and from there the cell gets its change time and highlight.
    ASSERT_EQ(owner.model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 2, nullptr, FALSE, 48), 1);
    CQuoteCellValue cell;
    ASSERT_TRUE(owner.model.GetCell(2, 48, cell));
    const std::time_t t = cell.m_changeTime.GetTime();
    EXPECT_EQ(t, updated.GetTime() + 1);
    // grid.painted holds column indexes, so field 48 is turned into its position in the set. For a
    // field that is not in the set std::find gives end(), the result would equal the column count,
    // and no painted cell could match it.
    const int priceColumn = static_cast<int>(std::find(fields.begin(), fields.end(), 48) - fields.begin());

    struct Tick {
        int atSecondsAfterT;
        bool marked;
    } ticks[] = {{-1, true}, {0, true}, {1, false}};
    // The ticks run forward in time over one and the same highlight, so the clearing tick has to
    // be the last: after it the others would find no mark.
    for (const Tick& tick : ticks) {
        // The test clock counts microseconds. The seconds are widened to 64 bits before the
        // multiplication, because the product would not fit in 32 bits.
        win32::Clock::SetTestTime((static_cast<int64_t>(t) + tick.atSecondsAfterT) * 1000000);
        grid.painted.clear();
        grid.OnClockTick();
        // The mark and the state are two readings of the same highlight and have to change on the
        // same tick.
        EXPECT_EQ(owner.model.GetCellMark(2, 48) == 1, tick.marked) << "T" << tick.atSecondsAfterT;
        EXPECT_EQ(owner.model.GetCellState(2, 48) == 1, tick.marked) << "T" << tick.atSecondsAfterT;
        const bool repainted = std::count(grid.painted.begin(), grid.painted.end(), std::make_pair(2, priceColumn)) > 0;
        // Before the deadline a tick paints nothing. On the clearing tick the cell must be
        // painted, or the screen would go on showing a highlight that the model has dropped.
        EXPECT_EQ(repainted, !tick.marked) << "the cell is repainted when its highlight goes";
        for (const auto& p : grid.painted) EXPECT_EQ(p, std::make_pair(2, priceColumn)) << "only that cell";
    }
}

TEST_F(QuoteGridTest, RowsAfterACaptionRowLoseTheirHighlightsToo) {
    MakeGrid();
    // Symbols 0 and 1, a caption line, then symbol 2.
    QuoteDisplayRowList rows(4);
    rows[0].symbolIndex = 0;
    rows[1].symbolIndex = 1;
    // A symbolIndex of kQuoteCaptionRowBase makes the line a caption, which carries a text instead
    // of a symbol.
    rows[2].symbolIndex = kQuoteCaptionRowBase;
    rows[2].caption = "Electronics";
    rows[3].symbolIndex = 2;
    grid.SetDisplayRows(rows, 4);
    // The count is in display lines, so the caption is included: three symbols and one caption
    // make 4.
    grid.SetRowCount(4);
    grid.SetShowCaptionRows(TRUE);
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[2].GetString());
    const_cast<qv::SymbolData*>(key->GetData())->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    ASSERT_EQ(owner.model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 2, nullptr, FALSE, 48), 1);
    CQuoteCellValue cell;
    ASSERT_TRUE(owner.model.GetCell(2, 48, cell));
    // m_changeTime already lies one second after the change. One more second gives the first
    // moment at which a tick clears the highlight.
    win32::Clock::SetTestTime((static_cast<int64_t>(cell.m_changeTime.GetTime()) + 1) * 1000000);
    grid.painted.clear();
    grid.OnClockTick();
    EXPECT_EQ(owner.model.GetCellState(2, 48), 0) << "the row below the caption expires";
    const int priceColumn = static_cast<int>(std::find(fields.begin(), fields.end(), 48) - fields.begin());
    // A tick that painted by model row would hit (2, priceColumn), the caption line, and the count
    // here would be 0.
    EXPECT_EQ(std::count(grid.painted.begin(), grid.painted.end(), std::make_pair(3, priceColumn)), 1);
}

// With one fixed column and two in all, column 1 is the only one that can scroll. It must be laid
// out even though the scroll column, 5, lies beyond the last column. With more columns the rule
// changes: those between the fixed area and the scroll column are hidden, and the scroll column
// starts where the fixed area ends.
TEST_F(QuoteGridTest, TheOnlyScrolledColumnIsLaidOutWhereverTheScrollColumnStands) {
    RODIvuviRer* titles = market->mgr->GetTitleMgr();
    ASSERT_TRUE(titles->AddNewTitle("U2", "Code and name", 5, "1,2"));
    ASSERT_TRUE(owner.title->SelectByName("U2"));
    // fields has to name the fields of the selected title, U2, before MakeGrid builds one column
    // for each entry.
    fields = {1, 2};
    MakeGrid();
    grid.SetFixedColumns(1);
    grid.SetScrollColumn(5);   // left over from a wider column set
    const CGridBaseWnd::Column* name = grid.GetColumn(1);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->visible);
    EXPECT_TRUE(name->fullyVisible);
    // 64 is the width of the fixed code column and 96 that of the name, so the name spans 64 to
    // 160.
    EXPECT_EQ(name->rect.left, 64) << "right after the code";
    EXPECT_EQ(name->rect.right, 64 + 96);

    // With more than one scrolled column the scroll column decides.
    ASSERT_TRUE(owner.title->SelectByName("UQ"));
    CUIntArray widths;
    for (int i = 0; i < 11; ++i) widths.Add(60);
    grid.SetColumns(widths);
    // One column is still fixed from above and each width is now 60, so the scrolled area begins
    // at 60. Column 3 takes that place and column 2 drops out.
    grid.SetScrollColumn(3);
    EXPECT_FALSE(grid.GetColumn(2)->visible) << "scrolled out of view";
    EXPECT_EQ(grid.GetColumn(3)->rect.left, 60);
}

// In the right-aligned layout the columns are placed from the end column leftwards. Here column 5
// spans 296 to 364, column 4 228 to 296 and column 3 160 to 228. Column 2 would span 92 to 160:
// its right edge only touches the end of the fixed area, and touching has to count as hidden.
TEST_F(QuoteGridTest, RightAlignedAColumnEndingAtTheFixedAreaIsNotShown) {
    // Code 64 and name 96 fixed (ending at 160), prices 68 each: from column
    // 5 leftwards, column 3 starts at the fixed area's end and column 2 would
    // end exactly there.
    MakeGrid(160 + 3 * 68, 200);
    RECT header;
    grid.GetHeaderRect(&header);
    // The positions below hold only for a header exactly 364 wide; with another width each
    // right-aligned column would shift.
    ASSERT_EQ(header.right, 160 + 3 * 68);
    grid.SetLayoutMode(GRID_LAYOUT_RIGHT);
    grid.SetEndColumn(5);
    grid.SetScrollColumn(2);
    // The layout is refreshed after the mode, the end column and the scroll column are all set, so
    // the rectangles read below reflect the three together.
    grid.RefreshLayout();
    for (int c = 3; c <= 5; ++c) {
        EXPECT_TRUE(grid.GetColumn(c)->visible) << c;
        EXPECT_TRUE(grid.GetColumn(c)->fullyVisible) << c;
    }
    EXPECT_EQ(grid.GetColumn(3)->rect.left, 160);
    EXPECT_EQ(grid.GetColumn(5)->rect.right, 160 + 3 * 68);
    EXPECT_FALSE(grid.GetColumn(2)->visible) << "wholly inside the fixed area";
    EXPECT_FALSE(grid.GetColumn(2)->fullyVisible);
}

// The cell is drawn into a bitmap of one known colour, and pixels of another colour are counted as
// ink. Line type 0 is set for the test because grid lines would be counted as well.
TEST_F(QuoteGridTest, AMessageCellTooNarrowForAnyTextStaysBlank) {
    MakeGrid();
    CUIntArray widths;
    for (size_t i = 0; i <= fields.size(); ++i) widths.Add(60);
    grid.SetColumns(widths);
    const int column = static_cast<int>(fields.size());
    ASSERT_EQ(grid.GetColumnField(column), kQuoteMessageField);
    owner.message = "Ex-dividend today";
    const int lines = g_pSysParam->GetGridLineType();
    g_pSysParam->SetGridLineType(0);
    // Each pixel is compared with this colour, so a background that DrawCell filled with another
    // one would also count as ink.
    const COLORREF paper = RGB(1, 2, 3);
    auto inked = [&](int width) {
        CClientDC screen(&grid);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // The bitmap is made to match the screen, not dc: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with it would have no colours.
        bitmap.CreateCompatibleBitmap(&screen, 120, 30);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 120, 30, paper);
        // The cell leaves a margin of the bitmap free at the left, the right and the bottom. With
        // width 100 it spans 10 to 110 of 120 pixels, so drawing that runs over these edges is
        // counted too.
        const RECT cell{10, 0, 10 + width, 24};
        grid.DrawCell(0, column, &cell, &dc);
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) count += dc.GetPixel(x, y) != paper;
        // The old bitmap is selected again before the locals go: bitmap is destroyed before dc,
        // and GDI does not delete a bitmap that is still selected into a DC.
        dc.SelectObject(old);
        return count;
    };
    EXPECT_GT(inked(100), 0) << "the message shows";
    EXPECT_EQ(inked(4), 0) << "no sliver of a cut text";
    // g_pSysParam is shared by the whole program, so the line type found at the start is put back.
    g_pSysParam->SetGridLineType(lines);
}

// Selection works on display rows. SelectRow on a caption moves on to the next symbol row, and
// SelectPrevious steps back over it: with the caption at 2, row 2 becomes 3, and the step back
// gives 1. At either end the step returns FALSE and keeps the row, which tells the caller to
// scroll.
TEST_F(QuoteGridTest, SelectionSkipsCaptionRowsAndStopsAtTheEnds) {
    MakeGrid();
    QuoteDisplayRowList rows(static_cast<size_t>(list->GetCount()) + 1);
    for (int i = 0, r = 0; r < static_cast<int>(rows.size()); ++r) {
        if (r == 2) {
            rows[2].symbolIndex = kQuoteCaptionRowBase;
            rows[2].caption = "Foods";
            continue;
        }
        rows[static_cast<size_t>(r)].symbolIndex = i++;
    }
    grid.SetDisplayRows(rows, static_cast<int>(rows.size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    grid.SetTopRow(0);

    grid.SetSelectionMode(0);
    EXPECT_TRUE(grid.SelectRow(1));
    EXPECT_EQ(grid.GetSelectedRow(), -1) << "selection mode 0 selects nothing";

    grid.SetSelectionMode(1);
    EXPECT_TRUE(grid.SelectRow(2));
    EXPECT_EQ(grid.GetSelectedRow(), 3) << "forward off the caption row";
    EXPECT_TRUE(grid.SelectPrevious());
    EXPECT_EQ(grid.GetSelectedRow(), 1) << "back over the caption row";
    EXPECT_TRUE(grid.SelectRow(0));
    EXPECT_FALSE(grid.SelectPrevious()) << "the owner scrolls";
    EXPECT_EQ(grid.GetSelectedRow(), 0);

    // The last selectable row is limited both by what fits in the window and by the lines that
    // exist: with room for 8 and 31 lines it is 7.
    const int last = std::min(grid.GetVisibleRowCount(), static_cast<int>(rows.size())) - 1;
    ASSERT_GT(last, 3);
    EXPECT_TRUE(grid.SelectRow(last));
    EXPECT_FALSE(grid.SelectNext());
    EXPECT_EQ(grid.GetSelectedRow(), last);

    EXPECT_FALSE(grid.SelectRow(grid.GetVisibleRowCount()));
    EXPECT_EQ(grid.GetSelectedRow(), -1) << "outside the visible rows clears it";
}

// The handler needs hdr.hwndFrom, the tip control that asks. Through it the maximum width is set
// to 32767, and a tip control breaks its text into lines only once such a width is set. The tool
// id 101 is 100 plus row 1, and the mouse move makes that row's name the hover cell beforehand.
TEST_F(QuoteGridTest, TheTipControlWrapsWideAndComesToTheTop) {
    MakeGrid();
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&owner));
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[1].GetString());
    ASSERT_TRUE(key->IsQuoteValid());
    // The pointer on the name of row 1 makes it the hover cell.
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 4, (cell.top + cell.bottom) / 2));
    ASSERT_EQ(grid.GetHoverColumn(), 1);

    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = tips.m_hWnd;
    info.hdr.idFrom = 101;
    info.hdr.code = TTN_NEEDTEXTA;
    // Starts at 1, so that the 0 expected below must have been written by the handler.
    LRESULT result = 1;
    ASSERT_TRUE(grid.OnToolTipText(0, &info.hdr, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CString(info.lpszText), grid.BuildSymbolTip(key));
    EXPECT_EQ(::SendMessage(tips.m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0), 32767);

    // Without the asking control there is no tip.
    NMTTDISPINFOA orphan{};
    orphan.hdr.idFrom = 101;
    orphan.hdr.code = TTN_NEEDTEXTA;
    // hwndFrom is null in orphan, so the request is turned down and lpszText stays null as it was
    // initialised.
    EXPECT_FALSE(grid.OnToolTipText(0, &orphan.hdr, &result));
    EXPECT_EQ(orphan.lpszText, nullptr);
    tips.DestroyWindow();
}

// The grid is added twice and removed once. If the second call had made a second entry, the grid
// would still be listed at the end.
TEST_F(QuoteGridTest, TheFrameManagersClockDrivesTheGrid) {
    MakeGrid();
    mgr->AddClockListener(&grid);
    mgr->AddClockListener(&grid);
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[0].GetString());
    const_cast<qv::SymbolData*>(key->GetData())->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    owner.model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 0, nullptr, FALSE, 48);
    // Two seconds are the smallest whole step that passes the deadline: a change at second 100 has
    // its deadline at 101, and the clock then reads 102.
    win32::Clock::Advance(2 * 1000000);
    mgr->NotifyClockListeners();
    EXPECT_EQ(owner.model.GetCellState(0, 48), 0);
    mgr->RemoveClockListener(&grid);
    EXPECT_FALSE(mgr->HasClockListener(&grid)) << "added once, removed once";
}

// The quote service's timer event on the market's clock: every event posts
// the server time, every fifth calls the listeners, and the grid's highlight
// goes at the first call a second or more after its change.
TEST_F(QuoteGridTest, EveryFifthQuoteTimerEventCallsTheClockListeners) {
    MakeGrid();
    // counter is a local registered by its address, so it has to be removed from the manager
    // before the test returns.
    struct Counter : IFrameClockListener {
        void OnClockTick() override { ++calls; }
        int calls = 0;
    } counter;
    ASSERT_TRUE(mgr->StartClockEvents());
    EXPECT_TRUE(mgr->StartClockEvents()) << "a second start keeps the one event";
    mgr->AddClockListener(&counter);
    mgr->AddClockListener(&grid);
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[0].GetString());
    const_cast<qv::SymbolData*>(key->GetData())->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    owner.model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 0, nullptr, FALSE, 48);
    ASSERT_EQ(owner.model.GetCellState(0, 48), 1);
    // The counter is process-wide: find the first call, then count on.
    int seconds = 0;
    // The first call comes after one to five seconds, depending on where the event count stood
    // before. From then on the count is at a multiple of five, so ten more events give exactly two
    // more calls: 1 + 2 = 3.
    while (counter.calls == 0 && seconds < 5) {
        Run(1);
        // Messages left in the queue by the second that has just run are handled here, before
        // calls is read again.
        win32ui::PumpPendingMessages();
        ++seconds;
    }
    ASSERT_EQ(counter.calls, 1) << "within five events";
    // No market time passes between the last event and these reads, so the manager's copy and the
    // server's clock must name the same second.
    EXPECT_EQ(mgr->GetLastServerDate(), VDGetServerDate());
    EXPECT_EQ(mgr->GetLastServerTime(), VDGetServerTime());
    EXPECT_EQ(owner.model.GetCellState(0, 48), 0) << "a second or more after the change";
    for (int s = 0; s < 10; ++s) {
        Run(1);
        win32ui::PumpPendingMessages();
    }
    EXPECT_EQ(counter.calls, 3) << "ten more events, two more calls";
    EXPECT_EQ(owner.model.GetCellState(0, 48), 0);
    mgr->StopClockEvents();
    EXPECT_FALSE(mgr->HasClockEvents());
    // Both listeners are still registered. Ten seconds of running events would have raised the
    // count to 5, so a count of 3 shows that the events themselves have stopped.
    for (int s = 0; s < 10; ++s) {
        Run(1);
        win32ui::PumpPendingMessages();
    }
    EXPECT_EQ(counter.calls, 3) << "stopped";
    mgr->RemoveClockListener(&counter);
    mgr->RemoveClockListener(&grid);
}

// What a double click does depends on the cell, and the owner records each outcome in its own
// list. A price (48) adds to orders and pageSymbols, while a volume (52) or the text of a name
// adds to opened. The sizes are checked as well as the entries, so an outcome that comes in
// addition to the right one fails.
TEST_F(QuoteGridTest, ADoubleClickOnAPriceOpensOrderEntryAndTellsThePageElsewhereTheSymbolOpens) {
    MakeGrid();
    const int priceColumn = static_cast<int>(std::find(fields.begin(), fields.end(), 48) - fields.begin());
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(3, priceColumn, &cell));
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ASSERT_EQ(owner.orders.size(), 1u);
    EXPECT_EQ(owner.orders[0].first, market->ids[3]);
    EXPECT_EQ(owner.orders[0].second, 48);
    ASSERT_EQ(owner.pageSymbols.size(), 1u);
    EXPECT_EQ(owner.pageSymbols[0].first, market->ids[3]);
    EXPECT_EQ(owner.pageSymbols[0].second, 1);

    EXPECT_TRUE(owner.opened.empty()) << "order entry, not the symbol's page";

    // A volume cell offers no order entry: nothing is told, the symbol opens.
    const int volumeColumn = static_cast<int>(std::find(fields.begin(), fields.end(), 52) - fields.begin());
    ASSERT_TRUE(grid.GetCellRect(3, volumeColumn, &cell));
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    // Still the one entry from the price click.
    EXPECT_EQ(owner.pageSymbols.size(), 1u);
    ASSERT_EQ(owner.opened.size(), 1u);
    EXPECT_EQ(owner.opened[0], market->ids[3]);

    // The name's text under the pointer is the symbol's link: it opens it.
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    const int y = (cell.top + cell.bottom) / 2;
    // The move comes first, so that the name is the hover cell when the double click arrives.
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 4, y));
    ASSERT_EQ(grid.GetHoverColumn(), 1);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.left + 4, y));
    ASSERT_EQ(owner.opened.size(), 2u);
    EXPECT_EQ(owner.opened[1], market->ids[1]);
}

// The link covers the text and not the cell. Four pixels from the left edge lie on the text; three
// from the right edge lie in the blank after it, as long as the name is shorter than its column.
// Without a link under the pointer GetHoverColumn gives -1.
TEST_F(QuoteGridTest, TheNameTextIsALinkAndTheBlankAfterItIsNot) {
    MakeGrid();
    const int nameColumn = 1;
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, nameColumn, &cell));
    const int y = (cell.top + cell.bottom) / 2;
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.right - 3, y));
    EXPECT_EQ(grid.GetHoverColumn(), -1) << "right of the text";
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 4, y));
    EXPECT_EQ(grid.GetHoverColumn(), nameColumn);
    EXPECT_EQ(grid.GetHoverRow(), 1);
    grid.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid.GetHoverColumn(), -1);
}

// The same cell is pressed twice, first in the blank and then on the text, and only the second
// press may reach the page. The record it leaves carries the symbol of row 2.
TEST_F(QuoteGridTest, APressOnANameLinkTellsThePageTheSymbol) {
    MakeGrid();
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    const int y = (cell.top + cell.bottom) / 2;
    // Off the link: the press selects the row only.
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.right - 3, y));
    // The release ends the first press before the pointer moves on to the link.
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.right - 3, y));
    EXPECT_TRUE(owner.notified.empty());
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 4, y));
    ASSERT_EQ(grid.GetHoverRow(), 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 4, y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 4, y));
    ASSERT_EQ(owner.notified.size(), 1u);
    EXPECT_EQ(owner.notified[0].symbol, market->ids[2]);
    EXPECT_EQ(owner.notified[0].kind, 0);
    EXPECT_EQ(owner.notified[0].flag, 1);
    EXPECT_EQ(owner.notified[0].text, "");
    EXPECT_EQ(owner.notified[0].value, -1);
}

// Here the tip comes up through the window messages instead of a direct call of the handler, so
// the frame has to be visible and messages have to be pumped.
TEST_F(QuoteGridTest, TheSymbolTipShowsWhenThePointerRestsOnAName) {
    MakeGrid();
    mgr->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
    const CPoint at(cell.left + 4, (cell.top + cell.bottom) / 2);
    win32ui::SimulateMouse(grid.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    // Both moves stay on the text of the name, so the hover cell is the same after each.
    win32ui::SimulateMouse(grid.m_hWnd, WM_MOUSEMOVE, at.x + 1, at.y);
    ASSERT_EQ(grid.GetHoverColumn(), 1);
    HWND tip = nullptr;
    // The tip appears after a delay, so messages are pumped until it is visible or 5000 ms have
    // passed. The lambda leaves the handle in tip for the checks below.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        tip = GetThreadToolTip();
        return tip && ::IsWindowVisible(tip);
    }, 5000));
    ASSERT_NE(tip, nullptr);
    // TTM_GETCURRENTTOOL can write the tool's text through lpszText, so the pointer has to name a
    // real buffer.
    char text[1024] = {};
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.lpszText = text;
    ASSERT_TRUE(::SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.uId, 101u) << "100 + the row";
    EXPECT_EQ(::SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
    // With this style an ampersand in a text is shown as it is and not taken for a prefix mark.
    EXPECT_TRUE(::GetWindowLongPtr(tip, GWL_STYLE) & TTS_NOPREFIX);
    CRect tipRect;
    ::GetWindowRect(tip, &tipRect);
    // A tip that ignored its line breaks would be a single line high, far below these 108 pixels.
    EXPECT_GT(tipRect.Height(), 9 * 12) << "ten lines";
    // The first variable that names a folder is used, and the break keeps the picture from being
    // written a second time.
    for (const char* name : {"SORVIK_PICS_DIR", "SORVIK_PICS"})
        if (const char* dir = std::getenv(name); dir && *dir) {
            win32ui::RenderWindowToPng(tip, (std::string(dir) + "/quote-grid-symbol-tip.png").c_str());
            break;
        }
    mgr->ShowWindow(SW_HIDE);
}

// A symbol tip is a run of lines, each a label, a separator and a value. The code line must open
// the tip, so Find has to give 0, while the price line may stand at any position. The line
// labelled by string 40111 belongs to a halted symbol and is absent, with Find below 0, while it
// trades.
TEST_F(QuoteGridTest, TipsOfSymbolsMarksAndHeaders) {
    MakeGrid();
    CStockKey* key = owner.pool.GetPoolStockKey(market->ids[0].GetString());
    const CString tip = grid.BuildSymbolTip(key);
    CString price;
    key->GetFieldString(48, price, 0);
    EXPECT_EQ(tip.Find(CStrUtil::LoadResourceString(40102) + " ： " + key->GetID(TRUE) + "\r\n"), 0) << tip.GetString();
    EXPECT_GE(tip.Find(CStrUtil::LoadResourceString(40106) + " ： " + price + "\r\n"), 0) << tip.GetString();

    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    store->SetField(FID_STATUS, QVSTATUS_HALTED);
    EXPECT_EQ(CQuoteGridWnd::BuildMarkTip(key), CStrUtil::LoadResourceString(40114));
    EXPECT_GE(grid.BuildSymbolTip(key).Find(CStrUtil::LoadResourceString(40111) + " ： " +
                                            CStrUtil::LoadResourceString(40114)),
              0);
    // The status goes back to trading before the trade mode is set, so that the halt no longer
    // decides the mark's tip.
    store->SetField(FID_STATUS, QVSTATUS_TRADING);
    store->SetField(FID_TRADE_MODE, 49);
    EXPECT_EQ(CQuoteGridWnd::BuildMarkTip(key), CStrUtil::LoadResourceString(64627));
    EXPECT_LT(grid.BuildSymbolTip(key).Find(CStrUtil::LoadResourceString(40111)), 0) << "no market line while trading";

    const int priceColumn = static_cast<int>(std::find(fields.begin(), fields.end(), 48) - fields.begin());
    char name[64] = {};
    owner.title->GetFieldName(0, priceColumn, name, sizeof name);
    EXPECT_EQ(grid.BuildHeaderTip(priceColumn), name);
    // This is the index a message column would have. The column set has no name for it, so the tip
    // is empty.
    EXPECT_EQ(grid.BuildHeaderTip(static_cast<int>(fields.size())), "") << "past the column set";
}

// A tool id packs the place into one number: a header cell is its column, a name cell 100 plus its
// row, a status mark 100 plus the number of symbols plus its column. With 30 symbols the name in
// row 2 is 102 and a mark in column 1 is 131. The mark's id names its column, not its row.
TEST_F(QuoteGridTest, ToolIdsOfHeaderNamesAndStatusMarks) {
    MakeGrid();
    CStockKey* halted = owner.pool.GetPoolStockKey(market->ids[4].GetString());
    const_cast<qv::SymbolData*>(halted->GetData())->SetField(FID_STATUS, QVSTATUS_HALTED);
    mgr->ShowWindow(SW_SHOW);   // a hidden grid paints its background only
    grid.Invalidate(FALSE);
    grid.UpdateWindow();   // the painter records where the mark boxes are

    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(0, 2, &cell));
    TOOLINFO info{};
    // Only x is taken from the cell; y = 3 lies in the header above the rows.
    EXPECT_EQ(grid.OnToolHitTest(CPoint(cell.left + 5, 3), &info), 2) << "a header cell is its column";
    // Three pixels from the right edge is the place that does not count as a link for hovering,
    // yet the tip is offered there: it belongs to the whole cell.
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    EXPECT_EQ(grid.OnToolHitTest(CPoint(cell.right - 3, (cell.top + cell.bottom) / 2), &info), 102)
        << "a name cell is 100 + its row";
    ASSERT_TRUE(grid.GetCellRect(4, 1, &cell));
    // The mark box stands at the left end of the halted symbol's name cell, so this point gives
    // the mark's id instead of the 104 of the cell.
    const INT_PTR mark = grid.OnToolHitTest(CPoint(cell.left + 3, (cell.top + cell.bottom) / 2), &info);
    EXPECT_EQ(mark, 100 + static_cast<INT_PTR>(market->ids.size()) + 1) << "a status mark: 100 + rows + column";
    ASSERT_TRUE(grid.GetCellRect(4, 5, &cell));
    EXPECT_EQ(grid.OnToolHitTest(CPoint(cell.left + 3, (cell.top + cell.bottom) / 2), &info), -1)
        << "a volume cell has no tip";
}

// Four pictures are taken of one grid, and a setting made for one stays until a later step changes
// it, so the steps cannot be reordered freely.
TEST_F(QuoteGridTest, Pictures) {
    MakeGrid(760, 260);
    owner.sortField = 48;
    grid.SetSortState(1);
    grid.SetSelectionMode(1);
    grid.SelectRow(1);
    Run(20);
    RefreshVisibleCells();
    // A halted symbol carries its status mark; a changed price its highlight.
    CStockKey* halted = owner.pool.GetPoolStockKey(market->ids[4].GetString());
    const_cast<qv::SymbolData*>(halted->GetData())->SetField(FID_STATUS, QVSTATUS_HALTED);
    CStockKey* moved = owner.pool.GetPoolStockKey(market->ids[2].GetString());
    const_cast<qv::SymbolData*>(moved->GetData())->SetField(FID_PRICE, moved->GetField(FID_PRICE) + 50);
    RefreshVisibleCells();
    RECT name;
    ASSERT_TRUE(grid.GetCellRect(5, 1, &name));
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.left + 4, (name.top + name.bottom) / 2));
    grid.Invalidate(FALSE);
    Picture("quote-grid-highlight-hover");

    // A second grid: stacked at the right end of its columns, no selection,
    // the sort the other way.
    grid.SetSortState(2);
    grid.SetLayoutMode(GRID_LAYOUT_LEFT);
    grid.SetTopRow(6);
    // The pointer on the header of the change column makes it the hot one.
    RECT hot;
    ASSERT_TRUE(grid.GetColumnRect(3, &hot));
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((hot.left + hot.right) / 2, 4));
    EXPECT_EQ(grid.GetHotHeaderColumn(), 3);
    grid.Invalidate(FALSE);
    Picture("quote-grid-scrolled");
    // Leaving takes the highlight off the header, so it does not show in the pictures that follow.
    grid.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid.GetHotHeaderColumn(), -1);

    // Lines on every cell, a caption line between two symbols, and the
    // columns scrolled on so that the last one is cut at the right edge.
    ASSERT_NE(g_pSysParam, nullptr);
    const int lines = g_pSysParam->GetGridLineType();
    g_pSysParam->SetGridLineType(1);
    QuoteDisplayRowList rows(list->GetCount() + 1);
    for (int i = 0, r = 0; r < static_cast<int>(rows.size()); ++r) {
        if (r == 3) {
            rows[static_cast<size_t>(r)].symbolIndex = kQuoteCaptionRowBase;
            rows[static_cast<size_t>(r)].caption = "Plastics";
            continue;
        }
        rows[static_cast<size_t>(r)].symbolIndex = i++;
    }
    grid.SetDisplayRows(rows, static_cast<int>(rows.size()));
    grid.SetRowCount(static_cast<int>(rows.size()));
    grid.SetShowCaptionRows(TRUE);
    grid.SetTopRow(0);
    grid.SetScrollColumn(4);
    Picture("quote-grid-lines-caption");
    // Put back before the last picture, which is therefore drawn with the line type found at the
    // start.
    g_pSysParam->SetGridLineType(lines);

    // The message column after the last field, at the right end.
    CUIntArray widths;
    // The width depends on the field number and not on the position. The 120 added after the loop
    // belongs to no field and so becomes the message column.
    for (int field : fields) widths.Add(field == 2 ? 96 : field == 1 ? 64 : field == 253 ? 40 : 56);
    widths.Add(120);
    grid.SetColumns(widths);
    grid.SetScrollColumn(5);
    owner.message = "除權息交易日";
    Picture("quote-grid-message");
}

} // namespace
