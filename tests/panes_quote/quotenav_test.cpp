// The quote-list pane's navigation on the simulated exchange: clicks that
// select a row, the scroll bar's codes, the wheel, the keys, the cycle mode
// and another window's request to select a symbol.
#include "quotepane_fixture.h"

#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "panes/quotelist/quotecolbutton.h"
#include "common/symbol/quotetitleref.h"
#include "resources/strings.h"
#include "pages/view/paneservices.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace panetest {
namespace {

using QuoteNav = QuotePaneFixture;

// A left click in the middle of cell (position, column) of a grid.
void ClickCell(CQuoteGridWnd* grid, int position, int column) {
    // The position counts rows inside this grid from its top, so the list row that a click hits
    // depends on how far the pane is scrolled and which grid is passed.
    RECT cell{};
    // A failed assertion returns from this helper only: no click is sent, and the calling test
    // runs on to its own checks.
    ASSERT_TRUE(grid->GetCellRect(position, column, &cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid->SendMessage(WM_LBUTTONUP, 0, at);
}

// The text is copied into a std::string, so comparisons with `ids` go by content and the result
// does not depend on the pane's own string.
std::string Active(CQuotePaneWnd* pane) { return pane->GetQuoteModeData()->GetActiveSymbolID().GetString(); }

// Two grids of 20 rows stand one above the other, so a screen holds 40 rows and the row clicked is
// top + grid * 20 + position. The last case gives 40 + 1 * 20 + 19 = 79.
TEST_F(QuoteNav, AClickSelectsTheRowAndMakesItsSymbolThePanesSymbol) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    const struct {
        int top, grid, position, row;
    } cases[] = {{0, 0, 3, 3}, {0, 1, 5, 25}, {40, 0, 0, 40}, {40, 1, 19, 79}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Scrolling comes before the click, because the same cell stands for another row at
        // another top.
        pane->ScrollToRow(c.top);
        ClickCell(pane->GetGrid(c.grid), c.position, 4);
        EXPECT_EQ(pane->GetSelectedRow(), c.row);
        EXPECT_EQ(pane->GetCursorGrid(), c.grid);
        EXPECT_EQ(pane->GetGrid(c.grid)->GetSelectedRow(), c.position);
        // With two grids, 1 - c.grid is the other one. It must give up the cursor that an earlier
        // case left there.
        EXPECT_EQ(pane->GetGrid(1 - c.grid)->GetSelectedRow(), -1) << "one cursor for the pane";
        EXPECT_EQ(Active(pane), ids[static_cast<size_t>(c.row)]);
        CString id;
        EXPECT_TRUE(pane->GetSymbolID(id));
        EXPECT_EQ(std::string(id.GetString()), ids[static_cast<size_t>(c.row)]);
    }
    // Scrolling keeps the selection; the cursor leaves the grids with it.
    pane->ScrollToRow(120);
    // With top 120 the screen shows rows 120 to 159. Row 79 is outside it, so the pane still knows
    // its selection but neither grid can mark it.
    EXPECT_EQ(pane->GetSelectedRow(), 79);
    EXPECT_EQ(pane->GetCursorGrid(), -1);
    EXPECT_EQ(pane->GetGrid(0)->GetSelectedRow(), -1);
    EXPECT_EQ(pane->GetGrid(1)->GetSelectedRow(), -1);
}

// QSUB has 32 rows: heading 0, symbols 1 to 15, heading 16, symbols 17 to 31. Headings take up
// rows but not entries of `ids`, so row 2 under the first heading is ids[1].
TEST_F(QuoteNav, AClickOnAHeadingRowSelectsNothing) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    ClickCell(pane->GetGrid(0), 2, 3);
    ASSERT_EQ(pane->GetSelectedRow(), 2);
    ClickCell(pane->GetGrid(0), 16, 3);   // the second heading
    EXPECT_EQ(pane->GetSelectedRow(), 2);
    EXPECT_EQ(Active(pane), ids[1]);
}

// The largest first row is 200 - 40 = 160, which keeps the last screen full. Page Down from 130
// would reach 170 and stops at 160, and a thumb position of 185 ends there too. Page Up from 10
// stops at 0. SB_THUMBTRACK leaves the view at 30, so dragging alone does not scroll.
TEST_F(QuoteNav, TheScrollBarsCodesMoveTheFirstRowWithinAFullScreen) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CFlatScrollbar* bar = pane->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE) << "200 rows do not fit in 40";
    CRect barRect, gridRect, client;
    bar->GetWindowRect(&barRect);
    pane->GetGrid(0)->GetWindowRect(&gridRect);
    pane->GetClientRect(&client);
    EXPECT_EQ(barRect.Width(), 16);
    EXPECT_EQ(gridRect.right + 2, barRect.left) << "the grids leave the strip to the bar (after their line)";
    const struct {
        int top;
        UINT code;
        int pos;
        bool cycle;
        int expected;
    } cases[] = {
        {0, SB_LINEUP, 0, false, 0},        {0, SB_LINEDOWN, 0, false, 1},
        {160, SB_LINEDOWN, 0, false, 160},  // the last row is shown already
        {50, SB_PAGEUP, 0, false, 10},      {10, SB_PAGEUP, 0, false, 0},
        {0, SB_PAGEDOWN, 0, false, 40},     {130, SB_PAGEDOWN, 0, false, 160},   // the last full screen
        {160, SB_PAGEDOWN, 0, false, 160},  {160, SB_PAGEDOWN, 0, true, 0},      // the cycle mode wraps
        {0, SB_THUMBPOSITION, 185, false, 160}, {0, SB_THUMBPOSITION, 70, false, 70},
        {30, SB_THUMBTRACK, 90, false, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " code " << c.code);
        // The mode is written for every case, on or off, so that the one wrapping case does not
        // pass its setting on to the next.
        pane->GetQuoteModeData()->SetCycleMode(c.cycle ? 1 : 0);
        // Each case starts from its own top, not from where the case before it ended.
        pane->ScrollToRow(c.top);
        // WM_VSCROLL carries the code in the low word, the thumb position in the high word and the
        // bar's handle in the other parameter.
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.pos), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(pane->GetTopRow(), c.expected);
        EXPECT_EQ(pane->GetGrid(0)->GetTopRow(), c.expected);
        // The second grid carries on where the first ends, 20 rows further down.
        EXPECT_EQ(pane->GetGrid(1)->GetTopRow(), c.expected + 20);
        EXPECT_EQ(pane->GetQuoteModeData()->GetScreenStart(), c.expected);
        EXPECT_EQ(bar->GetScrollPos(), c.expected);
        // A found symbol shows that the subscription moved along with the view, not just the
        // painted rows.
        EXPECT_GE(pane->LookupSubscribed(ids[static_cast<size_t>(c.expected)].c_str()), 0) << "the rows in view";
    }
}

// Two grids of 16 rows are scrolled to row 60, so position 3 of the second grid is row 60 + 16 + 3
// = 79.
TEST_F(QuoteNav, PictureOfAScrolledPaneWithItsSelectionAndScrollBar) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    ASSERT_NE(MakePane("Q200", 2, 1, 16, true, 760), nullptr);
    Run(30);
    CFlatScrollbar* bar = pane->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    ClickCell(pane->GetGrid(1), 3, 4);
    EXPECT_EQ(pane->GetSelectedRow(), 79);
    // The selection is checked in every run. Pictures are written only when the environment
    // variable names a folder; unset or empty ends the test here.
    if (!folder || !*folder) return;
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    // Pane and grids are separate windows, so each is marked for repainting, and the pump then
    // lets the paint messages through before the pictures are taken.
    pane->Invalidate(FALSE);
    for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    pane->ShowWindow(SW_SHOW);
    pane->UpdateWindow();
    // A folder that exists already is no error here.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + "/quote_pane_scrolled.png").c_str()));
    for (int i = 0; i < pane->GetGridCount(); ++i) {
        pane->GetGrid(i)->UpdateWindow();
        EXPECT_TRUE(win32ui::RenderWindowToPng(
            pane->GetGrid(i)->m_hWnd, (std::string(folder) + "/quote_pane_scrolled_grid" + std::to_string(i) + ".png").c_str()));
    }
    host->ShowWindow(SW_HIDE);
}

// The cases build on each other's top row. A message of at least one notch (120) turns one page
// however large it is: -240 goes from 40 to 80, not to 120. Deltas of 60 and -1 are less than a
// notch and move nothing.
TEST_F(QuoteNav, TheWheelTurnsPagesByWholeNotchesOnly) {
    ASSERT_NE(MakePane("Q200", 1, 1, 40), nullptr);
    const struct {
        short delta;
        int expected;
    } cases[] = {{-120, 40}, {-240, 80}, {60, 80}, {120, 40}, {-1, 40}};
    for (const auto& c : cases) {
        // The delta travels in the high word. The cast to WORD keeps the bits of a negative value,
        // so that it reads as negative again when taken as a short.
        pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        EXPECT_EQ(pane->GetTopRow(), c.expected) << c.delta;
    }
    // A list that fits on one screen does not scroll and shows no bar.
    TearDownPane();
    // All 32 rows of QSUB, headings included, fit into a grid of 40.
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    EXPECT_FALSE(pane->GetScrollBar()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), FALSE);
    EXPECT_EQ(pane->GetTopRow(), 0);
}

// Here the input goes to the grid's window, not straight to the pane, so the test covers the way
// from the grid to its parent. The messages are pumped after each step, before the result is read.
TEST_F(QuoteNav, TheWheelAndAClickOnAGridReachThePane) {
    ASSERT_NE(MakePane("Q200", 1, 1, 40), nullptr);
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CQuoteGridWnd* grid = pane->GetGrid(0);
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(6, 4, &cell));
    const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
    // The grid passes the wheel on to the pane, which turns a page.
    const int perScreen = pane->GetRowsPerScreen();
    ASSERT_GT(perScreen, 10);
    ASSERT_TRUE(win32ui::SimulateWheel(grid->m_hWnd, x, y, -120));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pane->GetTopRow(), perScreen);
    ASSERT_TRUE(win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON));
    ASSERT_TRUE(win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, x, y));
    win32ui::PumpPendingMessages();
    // The click uses the point measured before the page turned. It still hits position 6, which
    // now shows the row one screen further down.
    EXPECT_EQ(pane->GetSelectedRow(), perScreen + 6);
    EXPECT_EQ(Active(pane), ids[static_cast<size_t>(perScreen + 6)]);
    host->ShowWindow(SW_HIDE);
}

// Each step starts where the one before ended. With top 1 the second grid begins at row 21, so row
// 39 is its position 18, and Left goes to position 18 of the first grid, row 19. Page Down adds 40
// to both row and top; the second Page Up would reach row -1 and stops at 0.
TEST_F(QuoteNav, KeysMoveTheSelectionAndScrollWhenItLeavesTheScreen) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ClickCell(pane->GetGrid(1), 19, 3);   // row 39, the last on screen
    ASSERT_EQ(pane->GetSelectedRow(), 39);
    const struct {
        UINT key;
        int row, top;
    } steps[] = {
        {VK_DOWN, 40, 1},     // one row further: the view scrolls one row
        {VK_UP, 39, 1},       {VK_LEFT, 19, 1},   // the same place in the grid before
        {VK_RIGHT, 39, 1},    {VK_RIGHT, 39, 1},  // no grid after the last
        {VK_NEXT, 79, 41},    {VK_PRIOR, 39, 1},  {VK_PRIOR, 0, 0},
        {VK_UP, 0, 0},        // the first row stays
    };
    for (const auto& s : steps) {
        pane->SendMessage(WM_KEYDOWN, s.key, 1);
        EXPECT_EQ(pane->GetSelectedRow(), s.row) << "key " << s.key;
        EXPECT_EQ(pane->GetTopRow(), s.top) << "key " << s.key;
        EXPECT_EQ(Active(pane), ids[static_cast<size_t>(s.row)]) << "key " << s.key;
    }
    // At the end of the list Down and Page Down keep the last row.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[199].c_str()), 0);
    ASSERT_EQ(pane->GetSelectedRow(), 199);
    for (UINT key : {VK_DOWN, VK_NEXT}) {
        pane->SendMessage(WM_KEYDOWN, key, 1);
        EXPECT_EQ(pane->GetSelectedRow(), 199);
        // Row 199 is the last of the final full screen, 160 to 199, so there is nothing left to
        // scroll.
        EXPECT_EQ(pane->GetTopRow(), 160);
    }
}

TEST_F(QuoteNav, UpAndDownStepOverHeadingRows) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    ClickCell(pane->GetGrid(0), 15, 3);   // the last row under the first heading
    ASSERT_EQ(pane->GetSelectedRow(), 15);
    pane->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(pane->GetSelectedRow(), 17) << "row 16 is the second heading";
    pane->SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(pane->GetSelectedRow(), 15);
    ClickCell(pane->GetGrid(0), 1, 3);
    pane->SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(pane->GetSelectedRow(), 1) << "nothing above but the first heading";
}

// The view scrolls just far enough: with 40 rows on screen, row 120 at the bottom position 39
// gives a top of 120 - 39 = 81.
TEST_F(QuoteNav, AnotherWindowsSymbolIsSelectedAndScrolledIntoView) {
    ASSERT_NE(MakePane("Q200", 1, 1, 40), nullptr);
    // SendMessage returns after the pane has handled the request, so the pointer into `ids` need
    // only be valid during the call.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[120].c_str()), 0);
    EXPECT_EQ(pane->GetSelectedRow(), 120);
    EXPECT_EQ(pane->GetTopRow(), 81) << "the row comes in at the bottom";
    EXPECT_EQ(pane->GetGrid(0)->GetSelectedRow(), 39);
    EXPECT_EQ(Active(pane), ids[120]);
    // Unknown symbols and a locked symbol change nothing.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("NOSUCH.TW"), 0);
    EXPECT_EQ(pane->GetSelectedRow(), 120);
    pane->GetQuoteModeData()->SetLockSymbol(1);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(ids[3].c_str()), 0);
    EXPECT_EQ(pane->GetSelectedRow(), 120);
    EXPECT_EQ(pane->GetTopRow(), 81);
}

// The ticks are called directly, so the test waits for no timer. From top 160 the next page would
// start at 200, the end of the list, and the pane goes back to 0.
TEST_F(QuoteNav, TheCycleModeTurnsPagesAndStartsAgainAfterTheLast) {
    ASSERT_NE(MakePane("Q200", 1, 1, 40), nullptr);
    pane->OnCycleTick();
    EXPECT_EQ(pane->GetTopRow(), 0) << "the cycle mode is off";
    pane->GetQuoteModeData()->SetCycleMode(1);
    for (int expected : {40, 80, 120, 160, 0, 40}) {
        pane->OnCycleTick();
        EXPECT_EQ(pane->GetTopRow(), expected);
    }
}

TEST_F(QuoteNav, CtrlArrowsScrollTheColumnsLikeTheirButtonsAndAWidePaneShowsThemFromTheStart) {
    // A width of 260 is too narrow for all ten columns, which gives the column buttons something
    // to scroll.
    ASSERT_NE(MakePane("Q200", 1, 1, 20, true, 260), nullptr);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    const int fixed = grid->GetFixedColumnCount();
    ASSERT_EQ(grid->GetScrollColumn(), fixed);
    ASSERT_FALSE(pane->GetColumnButton(0)->IsWindowEnabled());
    auto ctrl = [&](UINT key) {
        win32ui::SimulateKey(pane->m_hWnd, key, true, MK_CONTROL);
        win32ui::SimulateKey(pane->m_hWnd, key, false, MK_CONTROL);
    };
    // Ctrl+Right: the columns move on as with the right button, and the
    // left button can bring them back.
    ctrl(VK_RIGHT);
    EXPECT_TRUE(pane->GetColumnButton(0)->IsWindowEnabled());
    EXPECT_EQ(pane->GetQuoteModeData()->GetGridAlign(), 2);
    EXPECT_EQ(pane->GetSelectedRow(), 0) << "the selection stays";
    // One press need not change the first scrolling column, so the key is repeated until it does.
    // The limit ends the loop if it never moves, and the assertion below then reports it.
    for (int i = 0; i < 4 && grid->GetScrollColumn() == fixed; ++i) ctrl(VK_RIGHT);
    ASSERT_GT(grid->GetScrollColumn(), fixed);
    EXPECT_EQ(pane->GetQuoteModeData()->GetFirstCol(), grid->GetScrollColumn()) << "the settings keep it";
    // Ctrl+Left goes back.
    for (int i = 0; i < 8 && pane->GetColumnButton(0)->IsWindowEnabled(); ++i) ctrl(VK_LEFT);
    EXPECT_EQ(grid->GetScrollColumn(), fixed);
    EXPECT_EQ(pane->GetQuoteModeData()->GetFirstCol(), fixed);
    // Scrolled again, then widened until every column fits: the grid shows
    // them from the first scroll column.
    for (int i = 0; i < 5 && grid->GetScrollColumn() == fixed; ++i) pane->SendMessage(WM_COMMAND, 8069, 0);
    ASSERT_GT(grid->GetScrollColumn(), fixed);
    // Resizing lays the pane out again, and that layout must drop the old column offset; otherwise
    // columns would stay hidden although there is room for them.
    pane->MoveWindow(0, 0, 2400, 600, TRUE);
    EXPECT_EQ(grid->GetScrollColumn(), fixed);
    EXPECT_EQ(pane->GetQuoteModeData()->GetFirstCol(), fixed);
    EXPECT_EQ(pane->GetQuoteModeData()->GetGridAlign(), 1);
}

// The minimise message carries a width and height of zero. If the pane took these as its size, the
// next layout would have no width to give the grids.
TEST_F(QuoteNav, AMinimisedPaneKeepsItsSizeForTheLayoutsThatFollow) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CRect before;
    pane->GetGrid(0)->GetWindowRect(&before);
    pane->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    // Toggling the title bar lays the pane out again for the size it had.
    pane->SendMessage(WM_COMMAND, 7502, 0);
    CRect after;
    pane->GetGrid(0)->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_NE(after.top, before.top) << "the grids moved with the title bar";
}

// `widths` refers to the settings' own array, so zeros written here are what the next layout
// reads, and the fitted values show up in it without fetching it again.
TEST_F(QuoteNav, MissingWidthsAreFittedByTheLayoutItself) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    CUIntArray& widths = data->GetColumnWidths();
    const int count = pane->GetTitleRef()->GetFieldCount();
    // The array may be longer than the column set, but it must reach index count - 1, which is
    // written below.
    ASSERT_GE(widths.GetSize(), count);
    CRect client;
    pane->GetClientRect(&client);
    // No widths at all: the automatic widths go on and every column is fitted.
    for (INT_PTR c = 0; c < widths.GetSize(); ++c) widths[c] = 0;
    // The flag is cleared first, so that finding it set afterwards proves that the layout itself
    // switched it on.
    data->SetAutoFit(0);
    pane->LayoutPane(client.Width(), client.Height(), TRUE);
    EXPECT_EQ(data->GetAutoFit(), 1);
    for (int c = 0; c < count; ++c) EXPECT_GT(widths[c], 0u) << c;
    // Only the last column without a width: it is fitted, also without a request.
    const UINT first = widths[0];
    widths[count - 1] = 0;
    pane->LayoutPane(client.Width(), client.Height(), FALSE);
    EXPECT_GT(widths[count - 1], 0u);
    EXPECT_EQ(widths[0], first);
}

// Set columns are numbered from 0, so the field count used as an index means the column after the
// last of them, the message column. Its width must be the title's plus one wide character,
// measured here with the pane's own font and the same device context.
TEST_F(QuoteNav, TheMessageColumnsTitleKeepsAFullCharacterBesideIt) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CClientDC dc(pane);
    CFontRef* font = pane->GetTextFont();
    ASSERT_NE(font, nullptr);
    const int u = font->CalcTextSize(&dc, CString("國")).cx;
    const int title = font->CalcTextSize(&dc, CStrUtil::LoadResourceString(42058)).cx;
    EXPECT_EQ(pane->GetHeaderWidth(pane->GetTitleRef()->GetFieldCount(), &dc), title + u);
}

} // namespace
} // namespace panetest
