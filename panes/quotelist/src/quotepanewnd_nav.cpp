// The quote-list pane's navigation: the selected row and the first shown row
// moved by clicks, keys, the mouse wheel, the scroll bar and the cycle timer;
// the grids' first rows and cursor; the selection handed to the linked panes;
// and order entry from a double click on a price.
#include "panes/quotelist/quotepanewnd.h"

#include "panes/quotelist/frameorderentry.h"
#include "common/controls/gridbasewnd.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "dizi/flatscrollbar.h"
#include "panes/quotelist/effectchartwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvstock.h"

#include <algorithm>

namespace {

// The high bit of the key state tells that the key is held down; the low bit is only its toggle
// state.
bool CtrlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

} // namespace

// ---- geometry of the screen ---------------------------------------------------------------

int CQuotePaneWnd::GetRowsPerGrid() {
    // Without a first grid window there is no geometry, and the 0 returned makes callers such as
    // SelectRow do nothing.
    CQuoteGridWnd* first = GetGrid(0);
    if (!first || !first->GetSafeHwnd()) return 0;
    CRect rect;
    first->GetClientRect(&rect);
    // A grid that has no size yet cannot count its rows, so it gets an even share of the screen:
    // 50 rows on two grids give 25.
    if (!rect.IsRectEmpty()) return first->GetVisibleRowCount();
    const int perScreen = GetRowsPerScreen();
    return GetGridCount() > 0 ? perScreen / GetGridCount() : 0;
}

// While the rows per screen are unknown the answer is FALSE, so an unmeasured pane does not count
// as showing everything.
BOOL CQuotePaneWnd::RowsFit() {
    const int perScreen = GetRowsPerScreen();
    return perScreen > 0 && GetShownRowCount() <= perScreen;
}

// Keeps the last screen full. With a last row of 99 and 30 rows per screen, a start of 80 becomes
// 70. With only 20 rows the result would be -10, so it is raised to 0.
int CQuotePaneWnd::ClampScreenStart(int start) {
    const int perScreen = GetRowsPerScreen();
    const int last = GetLastRow();
    if (last < 0 || perScreen <= 0) return 0;
    if (start + perScreen > last + 1) start = last + 1 - perScreen;
    return std::max(start, 0);
}

// An empty result means that the row is out of range or a caption row. The navigation code uses it
// as its test for a row that can be selected.
CString CQuotePaneWnd::SymbolOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return CString();
    const QuoteRowEntry& entry = m_rows[static_cast<size_t>(row)];
    if (entry.listIndex < 0 || entry.listIndex >= kQuoteCaptionRowBase) return CString();
    return entry.text;
}

int CQuotePaneWnd::FindSymbolRow(const CString& symbol) const {
    if (symbol.IsEmpty()) return -1;
    const int shown = GetShownRowCount();
    // The loop is bounded by the rows held as well, since the shown count may be larger than
    // m_rows.
    for (int r = 0; r < shown && r < static_cast<int>(m_rows.size()); ++r)
        if (!SymbolOfRow(r).IsEmpty() && SymbolOfRow(r).CompareNoCase(symbol) == 0) return r;
    return -1;
}

// Carries m_nTopRow and m_nCurRow over to the grids, the settings and the scroll bar, and works
// out m_nCurGrid from them. Call it after changing either row, or the grids keep the old position.
void CQuotePaneWnd::UpdateGrids() {
    const int perGrid = GetRowsPerGrid();
    m_nCurGrid = -1;
    // With the first shown row at 40 and 10 rows per grid, selected row 57 lies in grid 1, since
    // (57 - 40) / 10 is 1. A selected row outside the screen leaves m_nCurGrid at -1.
    if (perGrid > 0 && m_nCurRow >= m_nTopRow && m_nCurRow < m_nTopRow + perGrid * GetGridCount())
        m_nCurGrid = (m_nCurRow - m_nTopRow) / perGrid;
    CQuoteModeData* settings = GetQuoteModeData();
    for (int i = 0; i < GetGridCount(); ++i) {
        CQuoteGridWnd* grid = m_grids[static_cast<size_t>(i)];
        // The grids show consecutive stretches of one row list, so each starts a grid's height
        // after the one before.
        grid->SetTopRow(m_nTopRow + i * perGrid);
        // A grid scrolled to the right keeps its first column until all the
        // columns fit: then it shows them from the first scroll column again.
        if (grid->GetSafeHwnd() && grid->GetScrollColumn() > grid->GetFixedColumnCount() && AllColumnsFit(grid)) {
            if (settings) settings->SetGridAlign(1);
            grid->SetLayoutMode(GRID_LAYOUT_LEFT);
            grid->SetScrollColumn(grid->GetFixedColumnCount());
            // The settings keep one first column for the pane, taken from the first grid.
            if (settings && i == 0) settings->SetFirstCol(grid->GetScrollColumn());
        }
        grid->SetSelectionMode(1);
        // The row is given relative to the grid's top, 7 in the example above. The other grids get
        // -1, so that one grid at most shows a cursor.
        grid->SelectRow(i == m_nCurGrid ? m_nCurRow - m_nTopRow - i * perGrid : -1);
    }
    if (CQuoteModeData* data = GetQuoteModeData()) data->SetScreenStart(m_nTopRow);
    // The bar's own visible style is tested, so a bar that is switched off is not moved.
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd() && (m_pScrollBar->GetStyle() & WS_VISIBLE))
        m_pScrollBar->SetScrollPos(m_nTopRow, TRUE);
}

BOOL CQuotePaneWnd::AllColumnsFit(CQuoteGridWnd* grid) const {
    if (!grid || !grid->GetSafeHwnd()) return FALSE;
    CRect client;
    grid->GetClientRect(&client);
    CUIntArray widths;
    grid->GetColumnWidths(widths);
    int total = 0;
    // The widths of all columns are added up, including those scrolled out of sight.
    for (INT_PTR i = 0; i < widths.GetSize(); ++i) total += static_cast<int>(widths[i]);
    return total <= client.Width();
}

// ---- selection ----------------------------------------------------------------------------

BOOL CQuotePaneWnd::SelectRow(int position, int gridIndex) {
    const int perGrid = GetRowsPerGrid();
    // position counts from the top of the given grid and has to lie within it, or the row would
    // belong to the next grid.
    if (position < 0 || gridIndex < 0 || gridIndex >= GetGridCount() || position >= perGrid) return FALSE;
    // With the first shown row at 40 and 10 rows per grid, position 3 of grid 1 is row 53.
    const int row = m_nTopRow + gridIndex * perGrid + position;
    // A place below the last row or on a caption cannot be selected; the old selection stays.
    if (row > GetLastRow() || SymbolOfRow(row).IsEmpty()) return FALSE;
    m_nPrevRow = m_nCurRow;
    m_nCurRow = row;
    UpdateGrids();
    return TRUE;
}

// Selects a row anywhere in the list and scrolls only if it is off the screen. Caption rows are
// accepted here, and nobody is told; callers follow with NotifySelection or their own
// synchronising.
void CQuotePaneWnd::SelectDisplayRow(int row) {
    if (row < 0 || row > GetLastRow()) return;
    m_nPrevRow = m_nCurRow;
    m_nCurRow = row;
    const int perScreen = GetRowsPerScreen();
    if (perScreen > 0 && (row < m_nTopRow || row >= m_nTopRow + perScreen)) {
        // A row above the screen becomes the first shown one, a row below it the last: for row 75
        // and 30 rows per screen the start is 46.
        m_nTopRow = ClampScreenStart(row < m_nTopRow ? row : row + 1 - perScreen);
        UpdateGrids();
        RequestWindow(m_nTopRow, FALSE);
    } else {
        UpdateGrids();
    }
}

// Stores the selected symbol in the settings and, as asked, marks the page modified and hands the
// symbol to the linked panes. Call it after the selection or the rows have changed.
void CQuotePaneWnd::NotifySelection(BOOL notifyPage, BOOL sync) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    // The selection stays on a symbol row: the next one below a caption
    // row, else the one above it.
    if (SymbolOfRow(m_nCurRow).IsEmpty()) {
        int row = -1;
        // The search goes down from the selected row and, only if that finds nothing, up from it.
        // The start is clamped because the selected row may be -1 or past the end after the rows
        // have changed.
        for (int r = std::max(m_nCurRow, 0); r <= GetLastRow() && row < 0; ++r)
            if (!SymbolOfRow(r).IsEmpty()) row = r;
        for (int r = std::min(m_nCurRow, GetLastRow()); r >= 0 && row < 0; --r)
            if (!SymbolOfRow(r).IsEmpty()) row = r;
        if (row >= 0) {
            m_nCurRow = row;
            UpdateGrids();
        }
    }
    const CString symbol = SymbolOfRow(m_nCurRow);
    if (symbol.IsEmpty()) {
        // A list made of a text that has no items keeps no symbol.
        CListID* list = GetListID(data, 0);
        if (list && list->GetType() == 5 && (!m_pStockList || m_pStockList->GetCount() == 0))
            data->SetSymbol(CString(), TRUE, FALSE);
        return;
    }
    // An unchanged symbol is not set again; case does not count as a change.
    if (data->GetActiveSymbolID().CompareNoCase(symbol) != 0) data->SetSymbol(symbol, TRUE, FALSE);
    if (notifyPage) SetPageModified(1, 0, 0);
    if (sync) ActivateSymbol(symbol, notifyPage ? 1 : 0);
    MarkWarrantSymbol(symbol);
}

BOOL CQuotePaneWnd::ActivateSymbol(const CString&, int) {
    CQuoteModeData* data = GetQuoteModeData();
    // A locked symbol is not handed on to other panes.
    if (!data || data->GetLockSymbol()) return FALSE;
    SyncSymbol(CString());
    return TRUE;
}

BOOL CQuotePaneWnd::GetSymbolID(CString& id) {
    id = SymbolOfRow(m_nCurRow);
    // When the selected row has no symbol, the one in the settings answers instead.
    if (id.IsEmpty())
        if (CQuoteModeData* data = GetQuoteModeData()) id = data->GetActiveSymbolID();
    return !id.IsEmpty();
}

// Another part of the program asks for a symbol by the address of its text. The request is ignored
// while the symbol is locked, for a list of type 5, or if the symbol has no shown row.
LRESULT CQuotePaneWnd::OnSelectSymbol(WPARAM wParam, LPARAM) {
    CQuoteModeData* data = GetQuoteModeData();
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!data || !text || data->GetLockSymbol()) return 0;
    CListID* list = GetListID(data, 1);
    if (list && list->GetType() == 5) return 0;
    const int row = FindSymbolRow(CString(text));
    if (row < 0) return 0;
    SelectDisplayRow(row);
    // The page is marked modified, but the symbol is not passed on to the linked panes again.
    NotifySelection(TRUE, FALSE);
    return 0;
}

// Unlike OnSelectSymbol, this searches no more than one grid's height of rows from the first shown
// row, and it ignores the symbol lock. It then passes the symbol on to the page.
LRESULT CQuotePaneWnd::OnSelectShownSymbol(WPARAM wParam, LPARAM) {
    const char* text = reinterpret_cast<const char*>(wParam);
    const int perGrid = GetRowsPerGrid();
    if (!text || perGrid <= 0) return 0;
    for (int r = m_nTopRow; r < m_nTopRow + perGrid && r <= GetLastRow(); ++r) {
        if (SymbolOfRow(r).CompareNoCase(text) != 0) continue;
        SelectDisplayRow(r);
        SyncSymbolToPage(SymbolOfRow(r));
        break;
    }
    return 0;
}

BOOL CQuotePaneWnd::OpenOrderEntry(CStockKey* key, int field, BOOL probe) {
    // The cast gives null when the main frame does not offer order entry, and the answer is then
    // FALSE.
    auto* main = dynamic_cast<IFrameOrderEntry*>(GetMainFrame());
    return main && key ? main->OpenOrderEntry(key, field, probe) : FALSE;
}

// ---- scrolling ----------------------------------------------------------------------------

void CQuotePaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || m_grids.empty()) return;
    // Scrolling moves the first shown row, not the selection. Setting both rows equal makes
    // "changed" below FALSE unless a call in between moves the selection.
    m_nPrevRow = m_nCurRow;
    const int perScreen = GetRowsPerScreen();
    const int last = GetLastRow();
    int start = m_nTopRow;
    switch (code) {
    case SB_LINEUP: start = std::max(m_nTopRow - 1, 0); break;
    case SB_LINEDOWN:
        // Stops once the last row is on the screen.
        if (m_nTopRow + perScreen <= last) start = m_nTopRow + 1;
        break;
    case SB_PAGEUP: start = std::max(m_nTopRow - perScreen, 0); break;
    case SB_PAGEDOWN:
        // With a last row of 99 and 30 rows per screen, a start of 40 pages to 70. A start of 60
        // has no full page left and goes to 70 too. From 70 cycle mode returns to 0.
        if (data->GetCycleMode() && m_nTopRow + perScreen > last) start = 0;
        else if (m_nTopRow + 2 * perScreen <= last + 1) start = m_nTopRow + perScreen;
        else start = ClampScreenStart(last + 1 - perScreen);
        break;
    case SB_THUMBPOSITION: start = ClampScreenStart(static_cast<int>(pos)); break;
    default: return;
    }
    // Also ends the work for an empty list, whose last row is below 0.
    if (start < 0 || start > last || start == m_nTopRow) return;
    m_nTopRow = start;
    UpdateGrids();
    // The grids paint at the new position before the rows there are requested.
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->UpdateWindow();
    RequestWindow(m_nTopRow, FALSE);
    if (m_nShowType == 2 && m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    const BOOL changed = m_nCurRow != m_nPrevRow;
    // Even with both flags FALSE this call moves the selection off a caption row and keeps the
    // settings' symbol in step.
    NotifySelection(changed, changed);
}

BOOL CQuotePaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
    // Only whole wheel steps are taken. A finer delta such as 60 gives FALSE, as does a list that
    // fits on the screen.
    if (RowsFit() || delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
    const HWND bar = m_pScrollBar && m_pScrollBar->GetSafeHwnd() ? m_pScrollBar->GetSafeHwnd() : nullptr;
    // One event scrolls one page, whatever its size: a delta of 240 moves as far as 120.
    SendMessage(WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(bar));
    return TRUE;
}

void CQuotePaneWnd::OnCycleTick() {
    CQuoteModeData* data = GetQuoteModeData();
    // Not while a menu of the pane is open.
    if (!data || !data->GetCycleMode() || RowsFit() || m_bMenuOpen) return;
    // Going through the scroll handler gives the cycle its return to the first row, since cycle
    // mode is on here.
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
}

void CQuotePaneWnd::OnTimer(UINT_PTR id) {
    // The timers keep running while the pane is hidden, not ready or having a column dragged, but
    // their work is skipped.
    const bool running = IsReady() && m_bShown && GetQuoteModeData() && m_pTitle && !m_bColumnDrag;
    switch (id) {
    case kCycleTimer:
        if (running) OnCycleTick();
        return;
    case kAutoSortStartTimer:
        // This timer fires once. It is stopped even if the pane is not ready to sort.
        KillTimer(kAutoSortStartTimer);
        if (running) StartAutoSort(TRUE);
        return;
    case kAutoSortTimer:
        // Sorts again by the same field and direction, so that rows follow their changed values.
        if (running && IsLocalAutoSortActive()) RequestSort(m_nSortField, m_nSortState);
        return;
    case kBkCueTimer:
        if (running && GetQuoteModeData()->GetBkCue()) ExpireBackgroundCues(TRUE);
        return;
    case kSignalCueTimer:
        if (running && GetQuoteModeData()->GetSignalCue()) ExpireSignalCues(TRUE);
        return;
    case kMessageTimer:
        if (running && GetQuoteModeData()->GetShowMessageField()) ExpireAlertTexts();
        return;
    case kTitleRowTimer:
        if (running) OnTitleRowTick();
        return;
    case kAutoWidthTimer:
        if (running) OnAutoWidthTick();
        return;
    default: CPaneWnd::OnTimer(id); return;
    }
}

// ---- column widths from the grids --------------------------------------------------------

namespace {

// The settings' width list long enough for `column`, new entries taken from
// what the grid shows now.
void EnsureWidthEntry(CUIntArray& widths, CQuoteGridWnd* grid, int column) {
    // A list of 3 widths asked for column 5 gains entries 3, 4 and 5. Entries the grid does not
    // have become 0.
    if (widths.GetSize() > column) return;
    CUIntArray shown;
    if (grid) grid->GetColumnWidths(shown);
    for (INT_PTR c = widths.GetSize(); c <= column; ++c) widths.Add(c < shown.GetSize() ? shown[c] : 0);
}

} // namespace

// Applies a width set by the user to every grid and to the settings, and turns automatic fitting
// off.
void CQuotePaneWnd::ApplyResizedColumn(int column, int width) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || column < 0 || column >= CGridBaseWnd::kMaxColumns) return;
    // A column cannot be dragged to nothing; a smaller width is raised to the grid's minimum.
    width = std::max(width, CGridBaseWnd::kMinColumnWidth);
    // From now on WidenMessageColumn leaves the widths alone.
    m_bHandSized = true;
    for (CQuoteGridWnd* grid : m_grids) grid->SetColumnWidth(column, width, FALSE);
    // The settings' list is made long enough before the width is written, filled with what the
    // grid shows, so the columns before this one keep their widths.
    EnsureWidthEntry(data->GetColumnWidths(), GetGrid(0), column);
    data->SetColumnWidth(column, static_cast<UINT>(width), FALSE);
    // Widths set by hand are saved from now on.
    data->SetAutoFit(0);
    data->SetDefaultWidths(0);
    data->SetGridAlign(1);
    for (CQuoteGridWnd* grid : m_grids) grid->SetLayoutMode(GRID_LAYOUT_LEFT);
    // There is nothing to lay out before the pane has been given a size.
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, FALSE);
    for (CQuoteGridWnd* grid : m_grids) {
        grid->RefreshLayout();
        grid->Invalidate(FALSE);
    }
    SetPageModified(2, 0, 0);
    EnableColumnButtons();
}

// Fits one column to its widest content on the screen. Rows scrolled out of sight are not
// measured, so a wider cell may appear later.
void CQuotePaneWnd::FitColumn(int column) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle || !m_hWnd || column < 0) return;
    const int fieldCount = m_pTitle->GetFieldCount();
    // The message column counts as one more column after the fields, but only while it is shown.
    if (column >= fieldCount + (data->GetShowMessageField() ? 1 : 0)) return;
    CClientDC dc(this);
    // The headers of every field row and the cells of the first row, then
    // the cells of the further rows whose field differs from the row above.
    int widest = MeasureColumn(column, &dc);
    if (column < fieldCount && m_pTableModel) {
        const int perScreen = GetRowsPerScreen();
        // At most two further field rows are measured, rows 1 and 2 of the title.
        for (int row = 1; row < std::min(m_pTitle->GetRowCount(), 3); ++row) {
            const int field = m_pTitle->GetFieldID(row, column);
            // A field that also stands in the row above was measured with that row.
            if (field <= 0 || field == m_pTitle->GetFieldID(row - 1, column)) continue;
            for (int r = m_nTopRow; r < m_nTopRow + perScreen && r < static_cast<int>(m_rows.size()); ++r) {
                const int index = m_rows[static_cast<size_t>(r)].listIndex;
                if (index < 0 || index >= kQuoteCaptionRowBase) continue;
                CString text;
                if (m_pTableModel->GetCellText(static_cast<UINT>(index), field, text) && !text.IsEmpty())
                    widest = std::max(widest, CellTextWidth(column, field, text, &dc) + 4);
            }
        }
    }
    // With nothing measured the column keeps its width.
    if (widest <= 0) return;
    EnsureWidthEntry(data->GetColumnWidths(), GetGrid(0), column);
    data->SetColumnWidth(column, static_cast<UINT>(widest), FALSE);
    data->SetAutoFit(0);
    for (CQuoteGridWnd* grid : m_grids) {
        grid->SetColumnWidth(column, widest, FALSE);
        grid->RefreshLayout();
        grid->Invalidate(FALSE);
    }
    SetPageModified(2, 0, 0);
    EnableColumnButtons();
}

// ---- keys ---------------------------------------------------------------------------------

void CQuotePaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    const int last = GetLastRow();
    // Without settings or rows there is nothing to move, so the key goes straight to the base
    // class.
    if (!GetQuoteModeData() || last < 0) {
        CPaneWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    // Both counts are at least 1, so the steps below still move while the grids have no measured
    // size.
    const int perScreen = std::max(GetRowsPerScreen(), 1);
    const int perGrid = std::max(GetRowsPerGrid(), 1);
    // The next symbol row from `row` in a direction, `row` itself when none.
    auto symbolRow = [&](int row, int step) {
        // The starting row itself counts if it holds a symbol, which is why Up and Down pass the
        // neighbouring row. The result is -1 when no symbol lies in that direction.
        for (int r = row; r >= 0 && r <= last; r += step)
            if (!SymbolOfRow(r).IsEmpty()) return r;
        return -1;
    };
    bool moved = true;
    // Kept to tell at the end whether the selection has really moved.
    m_nPrevRow = m_nCurRow;
    int row = m_nCurRow;
    switch (ch) {
    case VK_PRIOR:
        // Page Up moves the screen and the cursor by the same number of rows. The cursor then goes
        // down to the nearest symbol if it lands on a caption.
        m_nTopRow = std::max(m_nTopRow - perScreen, 0);
        row = row < 0 ? -1 : symbolRow(std::max(row - perScreen, 0), 1);
        break;
    case VK_NEXT:
        // On the last page the key does nothing, not even to the cursor.
        if (m_nTopRow + perScreen > last) {
            moved = false;
            break;
        }
        m_nTopRow = ClampScreenStart(m_nTopRow + perScreen);
        // The target is cut off at the last row and searched upwards, so a caption there gives the
        // symbol above it.
        if (row >= 0) row = symbolRow(std::min(row + perScreen, last), -1);
        break;
    case VK_UP:
        // With the first shown row at 40 and 10 rows per grid, row 50 is the top of grid 1, where
        // the cursor has to cross to another grid.
        if (row >= 0 && m_nCurGrid >= 0 && row == m_nTopRow + m_nCurGrid * perGrid &&
            !IsFirstTileInColumnOrder(m_nCurGrid)) {
            // The top of a grid after the first: the last row of the grid
            // before it (up the column, then the column before).
            const int before = NeighbourGridRow(FALSE);
            row = before >= 0 ? symbolRow(before, -1) : -1;
        } else {
            // Without a selection the first symbol on the screen is taken; otherwise the next
            // symbol above.
            row = row < 0 ? symbolRow(m_nTopRow, 1) : symbolRow(row - 1, -1);
        }
        // At the first symbol the cursor stays where it is.
        if (row < 0) row = m_nCurRow;
        break;
    case VK_DOWN:
        // With the numbers above, row 49 is the end of grid 0.
        if (row >= 0 && m_nCurGrid >= 0 && row == m_nTopRow + (m_nCurGrid + 1) * perGrid - 1 &&
            !IsLastTileInColumnOrder(m_nCurGrid)) {
            // The end of a grid before the last: the first row of the next
            // grid (down the column, then the next column).
            const int next = NeighbourGridRow(TRUE);
            row = next >= 0 ? symbolRow(next, 1) : -1;
        } else {
            row = row < 0 ? symbolRow(m_nTopRow, 1) : symbolRow(row + 1, 1);
        }
        // At the last symbol the cursor stays where it is.
        if (row < 0) row = m_nCurRow;
        break;
    case VK_RIGHT:
    case VK_LEFT:
        if (CtrlDown()) {
            // The column buttons' commands: the grids scroll a column and the
            // settings keep the first shown one.
            SendMessage(WM_COMMAND, ch == VK_RIGHT ? 8069 : 8068, 0);
            moved = false;
            break;
        }
        // The same place in the next (previous) grid that has rows, by the
        // grids' order.
        if (row >= 0 && m_nCurGrid >= 0)
            if (const int target = SideGridRow(ch == VK_RIGHT); target >= 0) row = target;
        break;
    case VK_SCROLL:
        // Scroll Lock turns automatic paging on or off.
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsActiveFrame()) SendMessage(WM_COMMAND, 8057, 0);
        moved = false;
        break;
    case VK_DELETE:
        OnDeleteKey();
        moved = false;
        break;
    case VK_RETURN:
        // A known symbol opens its first page (its second with Ctrl).
        if (const CString symbol = SymbolOfRow(m_nCurRow); !symbol.IsEmpty())
            if (CStockKey* key = GetPoolKey(symbol)) {
                CListID list;
                if (CListID* id = GetListID(GetQuoteModeData(), 0)) list = *id;
                RequestMainFrameAction(CtrlDown() ? 52 : 51, BuildSymbolText(key, &list, FALSE));
            }
        // Enter ends here, so unlike the other keys it does not reach the base class.
        return;
    default: moved = false; break;
    }
    if (moved) {
        // A negative row means that no symbol was found, and the selection stays.
        if (row >= 0) m_nCurRow = row;
        // These two steps bring the cursor back onto the screen. Moving to row 75 with the first
        // shown row at 40 and 30 rows per screen gives a new start of 46.
        if (m_nCurRow >= 0 && m_nCurRow < m_nTopRow) m_nTopRow = m_nCurRow;
        if (m_nCurRow >= m_nTopRow + perScreen) m_nTopRow = ClampScreenStart(m_nCurRow + 1 - perScreen);
        UpdateGrids();
        RequestWindow(m_nTopRow, FALSE);
        // A key that only scrolled the screen, or met the end of the list, neither marks the page
        // modified nor synchronises the linked panes.
        const BOOL changed = m_nCurRow != m_nPrevRow;
        NotifySelection(changed, changed);
        // The page follows the cursor to a known symbol.
        if (const CString symbol = SymbolOfRow(m_nCurRow); !symbol.IsEmpty() && GetPoolKey(symbol) && !IsFullScreenBare(this))
            SyncSymbolToPage(symbol);
    }
    CPaneWnd::OnKeyDown(ch, repeat, flags);
}

// ---- symbol steps from the main frame ---------------------------------------------------

void CQuotePaneWnd::OnSymbolStep(UINT id) {
    // The step is sent as a key, so it follows the same path over captions and grids as the arrow
    // keys. SendMessage has finished the move before the symbol is shared below.
    SendMessage(WM_KEYDOWN, id == 6204 ? VK_UP : VK_DOWN, 1);
    // An area of synchronised panes shows the new symbol in its other tabs too.
    if (CPageViewWnd* view = GetPageView())
        if (CPaneFrame* frame = view->GetActiveFrame(); frame && frame->IsMultiSync()) {
            // The new symbol is shared first; the refresh of the area comes after it.
            frame->ShareActiveSymbol();
            view->RefreshActiveMultiSyncArea();
        }
}

void CQuotePaneWnd::OnUpdateSymbolStep(CCmdUI* pCmdUI) {
    BOOL any = FALSE;
    // The search stops at the first symbol row. A list with nothing but captions leaves the
    // command disabled.
    for (int r = 0; r <= GetLastRow() && !any; ++r) any = !SymbolOfRow(r).IsEmpty();
    pCmdUI->Enable(any);
}
