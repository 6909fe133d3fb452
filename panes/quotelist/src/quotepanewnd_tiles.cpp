// The quote-list pane's grid tiles: where each of the Row x Column grids
// stands under the settings' grid order (row by row or column by column),
// and the moves of the selection from one grid to the next that has rows.
#include "panes/quotelist/quotepanewnd.h"

#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotelistmodedata.h"

#include <algorithm>

namespace {

// Tiles of the settings: rows and columns, 0 and 0 without settings.
void TileCounts(CQuoteModeData* data, int& rows, int& columns) {
    rows = data ? std::max(data->GetRow(), 1) : 0;
    columns = data ? std::max(data->GetColumn(), 1) : 0;
}

} // namespace

BOOL CQuotePaneWnd::IsRowByRowOrder() {
    CQuoteModeData* data = GetQuoteModeData();
    return data && data->GetGridOrder() != 0;
}

int CQuotePaneWnd::GridOfTile(int row, int column) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    if (row < 0 || column < 0 || row >= rows || column >= columns) return -1;
    return IsRowByRowOrder() ? column + row * columns : row + column * rows;
}

BOOL CQuotePaneWnd::TileOfGrid(int index, int& row, int& column) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    row = column = -1;
    if (index < 0 || index >= rows * columns) return FALSE;
    if (IsRowByRowOrder()) {
        row = index / columns;
        column = index % columns;
    } else {
        row = index % rows;
        column = index / rows;
    }
    return TRUE;
}

void CQuotePaneWnd::TileGrids(int width, int height, const CRect& area, CQuoteModeData* data) {
    int rows = 0, columns = 0;
    TileCounts(data, rows, columns);
    if (rows <= 0 || columns <= 0) return;
    const int w = width / columns, h = height / rows;
    auto place = [&](int r, int c) {
        CQuoteGridWnd* grid = GetGrid(GridOfTile(r, c));
        if (!grid || !grid->GetSafeHwnd()) return;
        grid->MoveWindow(c * w, area.top + r * h, std::max(w - 2, 0), std::max(h - 2, 0), FALSE);
        grid->Invalidate(FALSE);
    };
    // Growing wider, the tiles move column by column from the right (no
    // grid is moved over one not yet moved); else row by row from the left.
    if (m_cxClient < width) {
        for (int c = columns - 1; c >= 0; --c)
            for (int r = 0; r < rows; ++r) place(r, c);
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) place(r, c);
    }
    Invalidate(FALSE);
}

int CQuotePaneWnd::NextTile(int index, BOOL forward, int& row, int& column) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    int r = -1, c = -1;
    if (!TileOfGrid(index, r, c)) {
        row = column = -1;
        return -1;
    }
    if (forward && ++c >= columns) {
        c = 0;
        ++r;
    } else if (!forward && --c < 0) {
        c = columns - 1;
        --r;
    }
    if (r < 0 || r >= rows) {
        row = column = -1;
        return -1;
    }
    row = r;
    column = c;
    return GridOfTile(r, c);
}

int CQuotePaneWnd::NextGridIndex(BOOL forward, int& row, int& column) {
    return NextTile(m_nCurGrid, forward, row, column);
}

BOOL CQuotePaneWnd::GridHasRows(int index) {
    const int perGrid = GetRowsPerGrid();
    if (index < 0 || index >= GetGridCount() || perGrid <= 0) return FALSE;
    const int first = m_nTopRow + index * perGrid;
    for (int r = first; r < first + perGrid && r <= GetLastRow(); ++r)
        if (!SymbolOfRow(r).IsEmpty()) return TRUE;
    return FALSE;
}

BOOL CQuotePaneWnd::FindGridWithRows(BOOL forward, int& index) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    index = -1;
    if (rows <= 0 || m_nCurGrid < 0 || m_nCurGrid >= rows * columns) return FALSE;
    // Column by column: grid r + c x Row stands at tile (r, c).
    int r = m_nCurGrid % rows, c = m_nCurGrid / rows;
    if (forward) {
        if (++c >= columns) {
            c = 0;
            if (++r >= rows) return FALSE;
        }
        for (int y = r; y < rows; ++y)
            for (int x = c; x < columns; ++x)
                if (GridHasRows(y + x * rows)) {
                    index = y + x * rows;
                    return TRUE;
                }
    } else {
        if (--c < 0) {
            c = columns - 1;
            if (--r < 0) return FALSE;
        }
        for (int y = r; y >= 0; --y)
            for (int x = c; x >= 0; --x)
                if (GridHasRows(y + x * rows)) {
                    index = y + x * rows;
                    return TRUE;
                }
    }
    return FALSE;
}

int CQuotePaneWnd::SideGridRow(BOOL forward) {
    const int perGrid = GetRowsPerGrid();
    if (m_nCurGrid < 0 || m_nCurRow < 0 || perGrid <= 0) return -1;
    int target = -1;
    if (IsRowByRowOrder()) {
        // Row by row: the tiles to the right (left), then on the next
        // (previous) row, until one has rows.
        int r = -1, c = -1;
        for (target = NextGridIndex(forward, r, c); target >= 0 && !GridHasRows(target);
             target = NextTile(target, forward, r, c)) {
        }
    } else if (!FindGridWithRows(forward, target)) {
        target = -1;
    }
    if (target < 0) return -1;
    // The same place in the other grid, when it holds a symbol row.
    const int position = m_nCurRow - m_nTopRow - m_nCurGrid * perGrid;
    const int row = m_nTopRow + target * perGrid + position;
    return row <= GetLastRow() && !SymbolOfRow(row).IsEmpty() ? row : -1;
}

BOOL CQuotePaneWnd::IsLastTileInColumnOrder(int index) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    int r = -1, c = -1;
    return TileOfGrid(index, r, c) && r == rows - 1 && c == columns - 1;
}

BOOL CQuotePaneWnd::IsFirstTileInColumnOrder(int index) {
    int r = -1, c = -1;
    return TileOfGrid(index, r, c) && r == 0 && c == 0;
}

int CQuotePaneWnd::NeighbourGridRow(BOOL forward) {
    int rows = 0, columns = 0;
    TileCounts(GetQuoteModeData(), rows, columns);
    const int perGrid = GetRowsPerGrid();
    int r = -1, c = -1;
    if (perGrid <= 0 || !TileOfGrid(m_nCurGrid, r, c)) return -1;
    // Down the rows of a column, then on to the next column (backward: up,
    // then the column before).
    int target = -1;
    if (forward) {
        int startRow = r + 1, startColumn = c;
        if (startRow >= rows) {
            startRow = 0;
            ++startColumn;
        }
        for (int x = startColumn; x < columns && target < 0; ++x)
            for (int y = x == startColumn ? startRow : 0; y < rows; ++y)
                if (GridHasRows(GridOfTile(y, x))) {
                    target = GridOfTile(y, x);
                    break;
                }
    } else {
        int startRow = r - 1, startColumn = c;
        if (startRow < 0) {
            startRow = rows - 1;
            --startColumn;
        }
        for (int x = startColumn; x >= 0 && target < 0; --x)
            for (int y = x == startColumn ? startRow : rows - 1; y >= 0; --y)
                if (GridHasRows(GridOfTile(y, x))) {
                    target = GridOfTile(y, x);
                    break;
                }
    }
    if (target < 0 || target == m_nCurGrid) return -1;
    const int last = std::max(GetLastRow(), 0);
    return forward ? std::min(m_nTopRow + target * perGrid, last)
                   : std::clamp(m_nTopRow + (target + 1) * perGrid - 1, 0, last);
}

BOOL CQuotePaneWnd::MoveToNeighbourGrid(BOOL forward) {
    const int row = NeighbourGridRow(forward);
    if (row < 0) return FALSE;
    m_nPrevRow = m_nCurRow;
    m_nCurRow = row;
    UpdateGrids();
    return TRUE;
}

void CQuotePaneWnd::OnGridOrder(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    const int order = id == 8009 ? 1 : 0;
    if (!data || data->GetGridOrder() == order) return;
    // The grids keep their rows; their tiles change places.
    data->SetGridOrder(order);
    if (m_cxClient > 0) LayoutGrids(m_cxClient, m_cyClient);
    for (CQuoteGridWnd* grid : m_grids) grid->Invalidate(FALSE);
    Invalidate(FALSE);
}

void CQuotePaneWnd::OnUpdateGridOrder(CCmdUI* pCmdUI) {
    CQuoteModeData* data = GetQuoteModeData();
    pCmdUI->Enable(data != nullptr);
    pCmdUI->SetCheck(data && (data->GetGridOrder() != 0) == (pCmdUI->m_nID == 8009));
}
