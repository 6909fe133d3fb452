// The quote grid window: columns, rows, painting, selection and the expiry
// of change highlights. Mouse handling and tips are in quotegridwnd_mouse.cpp.
#include "panes/quotelist/quotegridwnd.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/framebars.h"
#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/paint/quotecell.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/tooltip.h"

#include <algorithm>

namespace {

constexpr COLORREF kGridLine = RGB(119, 120, 123);

// Fields that can carry a status mark and, in the fixed columns, a hover underline.
bool IsLabel(int field) {
    return field == 1 || field == 2 || field == 155 || field == 156 || field == 157 || field == 164;
}

// Without a colour set each entry reads as 0, which is black.
COLORREF Colour(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : 0; }

// In DrawCellBackground 0 draws no lines, 1 draws horizontal and vertical ones, and any other
// value draws vertical ones alone.
int GridLineType() { return g_pSysParam ? g_pSysParam->GetGridLineType() : 0; }

} // namespace

BOOL CQuoteGridOwner::IsLinkableSymbol(const CString& symbol) {
    int value = 0;
    // Only the success of the look-up counts; the number it fetches is dropped.
    return !symbol.IsEmpty() && g_pStockMgr && g_pStockMgr->LookUpSymbolGetInt(110, symbol, "", &value);
}

BEGIN_MESSAGE_MAP(CQuoteGridWnd, CGridBaseWnd)
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSELEAVE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CQuoteGridWnd::CQuoteGridWnd() = default;

CQuoteGridWnd::~CQuoteGridWnd() {
    // Covers a window that never got as far as OnDestroy. After OnDestroy the listening flag is
    // already clear and this call returns at once.
    SetClockListening(FALSE);
    m_markBoxes.clear();
}

BOOL CQuoteGridWnd::Create(CWnd* pParent, const RECT& rect, UINT nID, CQuoteGridOwner* owner) {
    // Stored before the window exists, so overrides that run during creation, such as
    // LayoutColumns, already find their owner.
    m_owner = owner;
    if (!CreateGrid(pParent, rect, nID)) return FALSE;
    EnableToolTips(TRUE);
    SetClockListening(TRUE);
    m_toolTip = std::make_unique<CToolTipCtrl>();
    if (!m_toolTip->Create(this)) m_toolTip.reset();   // the grid works without its own tip control
    return TRUE;
}

void CQuoteGridWnd::SetClockListening(BOOL on) {
    // Switching off twice is harmless, which lets both OnDestroy and the destructor ask for it.
    if (!on && !m_listening) return;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // With no frame services there is nothing to register with or leave, so the flag just records
    // that the grid is not listening.
    if (!mgr) {
        m_listening = FALSE;
        return;
    }
    if (on) mgr->AddClockListener(this);
    else mgr->RemoveClockListener(this);
    m_listening = on;
}

void CQuoteGridWnd::OnDestroy() {
    SetClockListening(FALSE);
    // The tip is a window of its own and is taken down while the grid's window still exists; the
    // base class cleans up last.
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
    m_toolTip.reset();
    CGridBaseWnd::OnDestroy();
}

// Default passes the current timer message straight to the default window procedure, so a handler
// in the base class's message map does not run for it.
void CQuoteGridWnd::OnTimer(UINT_PTR id) { Default(); (void)id; }

// ---- columns and rows ----------------------------------------------------------------------

int CQuoteGridWnd::GetColumnField(int column) {
    CQuoteTitleRef* title = m_owner ? m_owner->GetTitleRef() : nullptr;
    if (!title) return -1;
    const int count = title->GetFieldCount();
    // The grid can have one column more than the title has fields. With 12 fields, column 12 is
    // the message column and column 13 yields -1.
    if (column >= count) return column == count ? kQuoteMessageField : -1;
    if (column < 0) return -1;
    // A spanning field 51 is looked for in title row 0 whatever the current sub title is, because
    // it holds its column across the title rows. Other columns follow m_subTitle.
    if (m_owner->HasSpanningField51() && title->GetRowCount() > 1 && title->GetFieldID(0, column) == 51) return 51;
    return title->GetFieldID(m_subTitle, column);
}

void CQuoteGridWnd::SetColumns(const CUIntArray& widths) {
    RemoveAllColumns();
    // The old index would point into columns that no longer exist. An empty width list ends here
    // too and leaves the grid without columns.
    m_selectedColumn = -1;
    CQuoteTitleRef* title = m_owner ? m_owner->GetTitleRef() : nullptr;
    if (widths.GetSize() == 0 || !title) return;
    const int count = title->GetFieldCount();
    for (int c = 0; c < count; ++c) {
        char name[260] = {};
        title->GetFieldName(0, c, name, sizeof name);
        // Titles start out from title row 0, and RefreshColumnTitles swaps in those of another
        // row. A field without a matching width still gets a column, of width 0, so that column
        // numbers stay equal to title positions.
        AddColumn(name, c < widths.GetSize() ? static_cast<int>(widths[c]) : 0, TRUE);
    }
    // One width beyond the fields asks for the message column: with 12 fields and 13 widths,
    // widths[12] is its width. GetColumnField relies on it coming directly after the last field.
    if (widths.GetSize() > count)
        AddColumn(CStrUtil::LoadResourceString(42058), static_cast<int>(widths[count]), TRUE);
    CFontRef* font = m_owner->GetTextFont();
    if (font && m_hWnd) {
        CClientDC dc(this);
        // The row height is measured from a full-width character rather than a Latin letter, so
        // that Chinese names fit.
        m_fixedRowHeight = font->CalcTextSizeCached(&dc, "國").cy;
        SetRowTextHeight(m_fixedRowHeight);
    }
    RefreshLayout();
}

void CQuoteGridWnd::RefreshColumnTitles(int subTitle) {
    CQuoteTitleRef* title = m_owner ? m_owner->GetTitleRef() : nullptr;
    if (!title) return;
    // Taking the smaller count leaves out the message column, whose title comes from the resources
    // and not from the title object.
    const int count = std::min(title->GetFieldCount(), GetColumnCount());
    for (int c = 0; c < count; ++c) {
        // Columns between the fixed ones and the scroll column are scrolled away and keep their
        // old title. With 2 fixed columns and scroll column 5, columns 2, 3 and 4 are skipped.
        if (c >= GetFixedColumnCount() && c < GetScrollColumn()) continue;
        char name[260] = {};
        title->GetFieldName(subTitle, c, name, sizeof name);
        const Column* record = GetColumn(c);
        // Only a title that really differs is set and repainted, which keeps repeated calls from
        // flickering.
        if (record && record->title != name) {
            SetColumnTitle(c, name);
            RECT rect;
            if (GetColumnRect(c, &rect)) {
                RECT header;
                GetHeaderRect(&header);
                // The column's own vertical extent is replaced with the header's, so the cells
                // below are not invalidated.
                rect.top = header.top;
                rect.bottom = header.bottom;
                InvalidateRect(&rect, FALSE);
            }
        }
    }
}

void CQuoteGridWnd::LayoutColumns() {
    if (!m_owner || !m_owner->GetTitleRef()) return;
    // With one column not fixed, the left-aligned layout starts there
    // wherever the scroll column was left.
    const int fixed = std::max(m_nFixedColumns, 0);
    const int scroll = m_nScrollColumn;
    if (GetLayoutMode() == GRID_LAYOUT_LEFT && m_nColumnCount - fixed == 1) m_nScrollColumn = fixed;
    CGridBaseWnd::LayoutColumns();
    // The base layout reads the scroll column from the member, so the override above has to be
    // written there. Putting the saved value back limits it to this one layout.
    m_nScrollColumn = scroll;
    // Right-aligned, a scrolled column that ends where the fixed area ends
    // lies wholly inside it: it is not shown.
    if (GetLayoutMode() == GRID_LAYOUT_RIGHT) {
        // Ends up as the right edge of the last fixed column that is shown, or 0 if there is none.
        // With an edge at 120, a scrolled column ending at 120 is hidden while one ending at 121
        // stays visible.
        int fixedRight = 0;
        for (int i = 0; i < fixed && i < m_nColumnCount; ++i)
            if (m_columns[i].shown) fixedRight = m_columns[i].rect.right;
        for (int i = fixed; i < m_nColumnCount; ++i) {
            Column& c = m_columns[i];
            if (c.visible && c.rect.right <= fixedRight) c.visible = c.fullyVisible = FALSE;
        }
    }
}

BOOL CQuoteGridWnd::SetRowCount(int count) {
    if (count < 0) return FALSE;
    // This only stores the count that limits painting and row look-ups. It neither repaints nor
    // touches m_rows, which can hold a different number of rows.
    m_rowCount = count;
    return TRUE;
}

BOOL CQuoteGridWnd::SetTopRow(int row) {
    // Scrolling is refused while a drag line is on the grid, since the repaint below would paint
    // over it.
    if (m_bDragLineDrawn) return FALSE;
    m_topRow = row;
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        // The header does not depend on the top row and is left out of the repaint.
        client.top = GetHeaderHeight();
        InvalidateRect(&client, FALSE);
    }
    return TRUE;
}

// The count is kept apart from the size of the list, and GetDisplayRowSymbol checks a row against
// both. Nothing is repainted here.
void CQuoteGridWnd::SetDisplayRows(const QuoteDisplayRowList& rows, int count) {
    m_rows = rows;
    m_listedRows = count;
}

void CQuoteGridWnd::ClearDisplayRows() {
    m_rows.clear();
    m_listedRows = 0;
}

// Yields -1 for any row outside the listed count or the stored rows, so callers need only test for
// a negative. Caption rows yield kQuoteCaptionRowBase or more, which is not an index into the
// stock list.
int CQuoteGridWnd::GetDisplayRowSymbol(int row) const {
    if (m_rows.empty() || row < 0 || row >= m_listedRows || row >= static_cast<int>(m_rows.size())) return -1;
    return m_rows[static_cast<size_t>(row)].symbolIndex;
}

CString CQuoteGridWnd::GetRowKeyText(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return CString();
    return m_rows[static_cast<size_t>(row)].keyText;
}

// Turns a row counted from the top of the view into a symbol index. With top row 20, visible row 3
// is display row 23 and needs a row count of at least 24; otherwise the result is -1.
int CQuoteGridWnd::SymbolIndexOfVisibleRow(int row) const {
    if (m_topRow < 0 || row < 0 || m_topRow + row >= m_rowCount) return -1;
    return GetDisplayRowSymbol(m_topRow + row);
}

BOOL CQuoteGridWnd::HasSymbolRows() const {
    if (!m_list) return FALSE;
    // GetVisibleRowCount is not const, so the cast is needed to call it from here.
    auto* self = const_cast<CQuoteGridWnd*>(this);
    const int rows = self->GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        const int s = SymbolIndexOfVisibleRow(r);
        // The lower bound drops empty rows and the upper one drops indices that do not belong to
        // the list, such as those of captions.
        if (s >= 0 && s < m_list->GetCount()) return TRUE;
    }
    return FALSE;
}

void CQuoteGridWnd::SetFixedColumns(int n) {
    // Any number other than 2 becomes 1, so a caller passing 0 or 5 still gets one fixed column.
    SetFixedColumnCount(n == 2 ? 2 : 1);
    if (m_hWnd) Invalidate(FALSE);
}

// Gives an empty string for an index outside the list, so -1 or a caption index can be passed
// without a check.
CString CQuoteGridWnd::SymbolOfIndex(int symbolIndex) const {
    CString id;
    if (m_list && symbolIndex >= 0 && symbolIndex < m_list->GetCount()) m_list->GetSymbolIdString(symbolIndex, id, FALSE);
    return id;
}

// Tests the visible flag, which LayoutColumns clears for columns covered by the fixed area,
// whereas OnlyHiddenColumnsAfter tests the shown flag.
BOOL CQuoteGridWnd::HasLaterVisibleColumn(int column) const {
    for (int c = column + 1; c < m_nColumnCount; ++c)
        if (m_columns[c].visible) return TRUE;
    return FALSE;
}

BOOL CQuoteGridWnd::OnlyHiddenColumnsAfter(int column) const {
    // The last column has nothing after it and answers FALSE; DrawCell treats it as a case of its
    // own.
    if (column + 1 >= m_nColumnCount) return FALSE;
    for (int c = column + 1; c < m_nColumnCount; ++c)
        if (m_columns[c].shown) return FALSE;
    return TRUE;
}

BOOL CQuoteGridWnd::IsLabelColumn(int column, int field) const {
    // The same field in a scrolled column does not count as a label column.
    return IsLabel(field) && column < GetFixedColumnCount();
}

int CQuoteGridWnd::GetHeightForRows(int rows) {
    if (rows <= 0 || !m_hWnd) return 0;
    CWnd* main = GetMainFrameOfWnd(this);
    if (!main) return 0;
    int height = GetHeaderHeight() + rows * GetRowHeight();
    // In frame layout mode 2 the grid is one pixel lower in height: a header of 20 and 5 rows of
    // 18 make 110, or 109 in that mode.
    if (auto* frame = dynamic_cast<IFrameBars*>(main); frame && frame->GetLayoutMode() == 2) --height;
    return height;
}

// ---- selection ----------------------------------------------------------------------------

namespace {
// Separates real symbols from empty rows (-1) and caption rows. This works as long as a list's
// count stays below kQuoteCaptionRowBase.
bool IsSymbolRow(int symbolIndex, CStockList* list) {
    return symbolIndex >= 0 && list && symbolIndex < list->GetCount();
}
} // namespace

BOOL CQuoteGridWnd::SelectRow(int row) {
    // Remembered before anything changes, because both the search direction and the repaint of the
    // old row depend on it.
    m_previousSelected = m_selectedRow;
    const int visible = GetVisibleRowCount();
    // A row out of view clears the selection, and FALSE tells the caller so.
    if (row < 0 || row >= visible) {
        const int old = m_selectedRow;
        m_selectedRow = -1;
        if (old >= 0) InvalidateRow(old, TRUE);
        return FALSE;
    }
    // A row past the end of the list moves to the last one: with 12 rows and top row 5, row 9
    // becomes 12 - 1 - 5 = 6. The lower limit of 0 covers a top row beyond the list.
    if (m_topRow + row >= static_cast<int>(m_rows.size())) row = std::max(static_cast<int>(m_rows.size()) - 1 - m_topRow, 0);
    // Outside mode 1 the selected row stays as it was, and TRUE says only that the row was in
    // view.
    if (m_selectionMode != 1) return TRUE;
    const bool forward = row >= m_previousSelected;
    // Walks from the row one way until it meets a symbol. The row is changed only on success, so a
    // failed walk leaves the start in place for a walk the other way.
    auto moveOff = [&](bool ahead) {
        int r = row;
        while (r >= 0 && r < visible && !IsSymbolRow(SymbolIndexOfVisibleRow(r), m_list)) r += ahead ? 1 : -1;
        if (r >= 0 && r < visible) row = r;
    };
    // The search first goes on in the direction of the move. Going from row 3 to a caption in row
    // 4 tries 5 and onwards, and only if no symbol follows does the second pass turn back to 3.
    if (!IsSymbolRow(SymbolIndexOfVisibleRow(row), m_list)) moveOff(forward);
    if (!IsSymbolRow(SymbolIndexOfVisibleRow(row), m_list)) moveOff(!forward);
    m_selectedRow = row;
    if (m_previousSelected >= 0) InvalidateRow(m_previousSelected, TRUE);
    InvalidateRow(m_selectedRow, TRUE);
    return TRUE;
}

BOOL CQuoteGridWnd::SelectNext() {
    const int visible = GetVisibleRowCount();
    // With nothing selected the index is -1 and the search starts at row 0. Captions are stepped
    // over; if no symbol follows in view, the selection stays and FALSE is returned.
    for (int r = m_selectedRow + 1; r < visible && m_topRow + r < static_cast<int>(m_rows.size()); ++r) {
        if (!IsSymbolRow(SymbolIndexOfVisibleRow(r), m_list)) continue;
        m_previousSelected = m_selectedRow;
        m_selectedRow = r;
        // The selection moves in each mode, but only mode 1 repaints the two rows involved.
        if (m_selectionMode == 1) {
            if (m_previousSelected >= 0) InvalidateRow(m_previousSelected, TRUE);
            InvalidateRow(r, TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CQuoteGridWnd::SelectPrevious() {
    // A selection at row 0, or none at all, skips the loop and returns FALSE. The list's size
    // needs no test here because SymbolIndexOfVisibleRow gives -1 beyond the end.
    for (int r = m_selectedRow - 1; r >= 0; --r) {
        if (!IsSymbolRow(SymbolIndexOfVisibleRow(r), m_list)) continue;
        m_previousSelected = m_selectedRow;
        m_selectedRow = r;
        if (m_selectionMode == 1) {
            if (m_previousSelected >= 0) InvalidateRow(m_previousSelected, TRUE);
            InvalidateRow(r, TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

// ---- painting ---------------------------------------------------------------------------

int CQuoteGridWnd::GetTextHeight() {
    CFontRef* font = m_owner ? m_owner->GetTextFont() : nullptr;
    // The 14 is used when there is no owner or it has no text font.
    return font ? font->GetHeight() : 14;
}

void CQuoteGridWnd::DrawBackground(CDC* pDC, const RECT* area) {
    pDC->FillSolidRect(area, Colour(GetColorSetOfWnd(this), 20));
}

// A cell repainted alone must bring its own fill; a cell painted as part of a row lies on the fill
// DrawRowCells has made. Stripes go by visible row, so they stay in place on the screen while the
// list scrolls.
void CQuoteGridWnd::DrawCellBackground(int row, const RECT& cell, CDC* pDC, bool alone) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (alone) pDC->FillSolidRect(&cell, Colour(scheme, row % 2 == 0 ? 58 : 20));
    const int lines = GridLineType();
    if (lines == 1) {
        // Each row draws the line at its bottom, which also serves as the top line of the next
        // row. Only the first row has to draw a top line itself.
        if (row == 0) pDC->FillSolidRect(cell.left, cell.top, cell.right - cell.left, 1, kGridLine);
        pDC->FillSolidRect(cell.left, cell.bottom - 1, cell.right - cell.left, 1, kGridLine);
    }
    if (lines != 0) pDC->FillSolidRect(cell.right - 1, cell.top, 1, cell.bottom - cell.top, kGridLine);
}

void CQuoteGridWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    const int visible = GetVisibleRowCount();
    if (row < 0 || row >= visible || m_topRow < 0 || m_topRow + row >= m_rowCount) return;
    const int symbolIndex = GetDisplayRowSymbol(m_topRow + row);
    // Empty rows draw nothing, and neither do captions while they are switched off.
    if (symbolIndex < 0 || (symbolIndex >= kQuoteCaptionRowBase && !m_showCaptionRows)) return;
    // The keys are looked up once per row and read by DrawCell for each column, so they must be
    // set before the base class draws the cells. Clearing them first keeps a caption row from
    // using the keys of the row painted before it.
    m_rowKey = nullptr;
    m_rowUnderlying = nullptr;
    if (m_list && symbolIndex < m_list->GetCount() && m_owner) {
        const CString id = SymbolOfIndex(symbolIndex);
        m_rowKey = m_owner->GetPoolKey(id);
        m_rowUnderlying = m_owner->GetUnderlyingKey(id);
    }
    // Odd rows have no fill of their own and show the plain background, entry 20.
    if (row % 2 == 0) pDC->FillSolidRect(rowRect, Colour(GetColorSetOfWnd(this), 58));
    DrawCellBackground(row, *rowRect, pDC, false);
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void CQuoteGridWnd::RepaintCell(int row, int column) {
    RECT cell;
    if (!m_hWnd || !GetCellRect(row, column, &cell)) return;
    const int symbolIndex = SymbolIndexOfVisibleRow(row);
    // This runs outside the painting of a row, so the keys DrawCell reads have to be set up here
    // as well.
    m_rowKey = nullptr;
    m_rowUnderlying = nullptr;
    if (m_owner && m_list && symbolIndex >= 0 && symbolIndex < m_list->GetCount()) {
        const CString id = SymbolOfIndex(symbolIndex);
        m_rowKey = m_owner->GetPoolKey(id);
        m_rowUnderlying = m_owner->GetUnderlyingKey(id);
    }
    CClientDC client(this);
    CRect area;
    GetClientRect(&area);
    // With double buffering the cell is composed in the shared memory DC and copied in one step,
    // which avoids flicker. That DC uses client coordinates, hence the same offsets for source and
    // target below. Without it the cell is drawn straight on the window.
    CDC* mem = IsDoubleBuffered() ? SharedMemDC().GetDC(area.Size(), false) : nullptr;
    CDC* target = mem ? mem : &client;
    DrawCellBackground(row, cell, target, true);
    DrawCell(row, column, &cell, target);
    if (mem)
        client.BitBlt(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, mem, cell.left, cell.top,
                      SRCCOPY);
}

BOOL CQuoteGridWnd::RepaintRow(int row, BOOL now) {
    RECT rect;
    if (!m_hWnd || row < 0 || row >= GetVisibleRowCount() || !GetRowRect(row, &rect)) return FALSE;
    // Without the now flag the row waits for the next paint message; with it each cell is drawn
    // before the call returns.
    if (!now) {
        InvalidateRect(&rect, FALSE);
        return TRUE;
    }
    for (int c = 0; c < GetColumnCount(); ++c) RepaintCell(row, c);
    return TRUE;
}

void CQuoteGridWnd::MarkCellChanged(int row, int column) {
    if (row < 0 || row >= GetVisibleRowCount() || column < 0 || column >= GetColumnCount()) return;
    // Paints immediately, so any change to the cell's state must be made before this is called.
    RepaintCell(row, column);
}

BOOL CQuoteGridWnd::RepaintFirstMarkedCell(int displayRow) {
    // The row arrives counted from the start of the list: display row 23 with top row 20 is
    // visible row 3.
    const int row = displayRow - m_topRow;
    if (m_topRow < 0 || row < 0 || row >= GetVisibleRowCount()) return FALSE;
    CQuoteTableModel* model = m_owner ? m_owner->GetQuoteModel() : nullptr;
    const int symbolIndex = GetDisplayRowSymbol(displayRow);
    if (!model || symbolIndex < 0) return FALSE;
    CQuoteRowData* data = model->FindRow(static_cast<UINT>(symbolIndex));
    if (!data) return FALSE;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int field = GetColumnField(c);
        // Columns without a field yield -1 and have no cell state to ask for.
        if (field <= 0) continue;
        if (model->GetCellState(static_cast<UINT>(symbolIndex), field) == 1) {
            RepaintCell(row, c);
            // One cell per call: the search ends at the first cell in state 1, and further marked
            // cells in the row are left alone.
            return TRUE;
        }
    }
    return FALSE;
}

void CQuoteGridWnd::DrawKBarCell(int symbolIndex, const RECT& rect, CDC* pDC, BOOL plain) {
    if (!m_owner || !pDC) return;
    double open = 0, high = 0, low = 0, close = 0;
    if (!m_owner->GetKBar(symbolIndex, open, high, low, close)) return;
    CStockKey* key = m_owner->GetPoolKey(SymbolOfIndex(symbolIndex));
    if (!key) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CRect bar(rect);
    bar.DeflateRect(0, 1);
    int centre = (bar.left + bar.right) / 2;
    // An odd centre with a width of 13 leaves 6 pixels on either side. A cell from 10 to 50 has
    // centre 30, moved to 29, so the bar runs from 23 to 36. A narrower cell uses its own width.
    if (centre % 2 == 0) --centre;
    const int width = std::min<int>(13, bar.Width());
    bar.left = centre - width / 2;
    bar.right = bar.left + width;
    const double top = key->GetField(FID_LIMIT_UP);
    const double bottom = key->GetField(FID_LIMIT_DOWN);
    // An unchanged price, with open equal to close, counts with the falling ones. The plain flag
    // turns that group black and leaves rising bars as they are.
    COLORREF body = open < close ? Colour(scheme, 265) : Colour(scheme, 285);
    if (plain && !(open < close)) body = 0;
    CKBar::DrawKBar(pDC, bar, open, high, low, close, top, bottom, body, Colour(scheme, 0));
}

// Draws the mark as a square at the left of the text and moves the caller's text rectangle past
// it. Where each mark lies is kept in m_markBoxes by symbol and column.
void CQuoteGridWnd::DrawStatusMark(CStockKey* key, const CString& symbol, int column, CRect& text, CDC* pDC) {
    const int market = key->GetField(FID_STATUS);
    const int mode = key->GetField(FID_TRADE_MODE);
    const bool applies = market == 50 || market == 51 || market == 55 || mode == 49 || mode == 50;
    if (!applies) {
        // A symbol that no longer has a mark loses its boxes in all columns at once, so no
        // outdated position remains.
        m_markBoxes.erase(symbol);
        return;
    }
    // The box is as wide as the text is high: text from 10 to 60 with a height of 16 gives a box
    // from 10 to 26, and the text then begins at 28.
    const int side = text.Height();
    CRect box(text.left, text.top, text.left + side, text.top + side);
    if (box.right > text.right) {
        // No room for the mark: an empty box replaces any earlier one, and the text keeps its full
        // width.
        m_markBoxes[symbol][column] = CRect();
        return;
    }
    CString markText;
    COLORREF frame = 0, fill = 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (GetStatusMarkInfo(market, mode, markText, &frame, &fill, scheme)) {
        pDC->FillSolidRect(&box, fill);
        pDC->FillSolidRect(box.left, box.top, box.Width(), 1, frame);
        pDC->FillSolidRect(box.left, box.bottom - 1, box.Width(), 1, frame);
        pDC->FillSolidRect(box.left, box.top, 1, box.Height(), frame);
        pDC->FillSolidRect(box.right - 1, box.top, 1, box.Height(), frame);
        CQuoteModeData* data = m_owner->GetQuoteModeData();
        CFont small;
        CFont* old = nullptr;
        if (data) {
            // The mark is two points smaller than the grid's text but at least 6. CreatePointFont
            // takes tenths of a point, so size 12 becomes 100 and size 7 becomes 60.
            small.CreatePointFont(std::max(data->GetFontSize() - 2, 6) * 10, data->GetTextFontFace());
            old = pDC->SelectObject(&small);
        }
        const COLORREF oldColour = pDC->SetTextColor(frame);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(markText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColour);
        // The font is a local of this block and must be out of the DC before it is destroyed.
        if (old) pDC->SelectObject(old);
    }
    m_markBoxes[symbol][column] = box;
    text.left = box.right + 2;
}

// Deals with the kinds of cell in turn, each returning once drawn: captions, the bar of field 253,
// the title's fields, and last the message column. It expects m_rowKey and m_rowUnderlying to
// belong to this row, which DrawRowCells and RepaintCell see to.
void CQuoteGridWnd::DrawCell(int row, int column, const RECT* cellRect, CDC* pDC) {
    CQuoteTitleRef* title = m_owner ? m_owner->GetTitleRef() : nullptr;
    if (!title || m_topRow < 0 || m_topRow + row >= m_rowCount) return;
    const int field = GetColumnField(column);
    const int symbolIndex = GetDisplayRowSymbol(m_topRow + row);
    CRect cell(*cellRect);
    // A sliver of at most one pixel at the left edge has no room for content.
    if (cell.left == 0 && cell.right <= 1) return;
    CRect text(cell);
    text.DeflateRect(1, 1);
    pDC->SetBkMode(TRANSPARENT);
    const int fieldCount = title->GetFieldCount();
    // Columns at or beyond the field count are the message column, which uses the text font like
    // the text fields.
    const bool textFont = IsTextField(field) || field == 208 || column >= fieldCount;
    CFontRef* font = textFont ? m_owner->GetTextFont() : m_owner->GetDigitFont();
    CColorSet* scheme = GetColorSetOfWnd(this);
    const int lines = GridLineType();
    const BOOL bare = IsInBareFullScreen();

    if ((lines == 1 || lines == 2) && symbolIndex >= 0) {
        if (column == 0) pDC->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLine);
        if (symbolIndex < kQuoteCaptionRowBase) {
            // The last column keeps its line inside its own cell. Others draw at cell.right, the
            // first pixel of the neighbour, and do so only if a later column is visible there.
            if (column == GetColumnCount() - 1) pDC->FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), kGridLine);
            else if (HasLaterVisibleColumn(column)) pDC->FillSolidRect(cell.right, cell.top, 1, cell.Height(), kGridLine);
        }
    }

    if (symbolIndex >= kQuoteCaptionRowBase) {
        // The caption is drawn once, from column 0, across the whole client width; the other
        // columns of that row add nothing.
        if (column != 0 || !m_showCaptionRows) return;
        CRect client;
        GetClientRect(&client);
        // Below the first row the band starts one pixel higher and covers the gap left by the
        // inset. On the right it spares one pixel for the grid line when there are vertical lines.
        CRect band(text.left, row == 0 ? text.top : text.top - 1, client.right - (lines == 1 || lines == 2 ? 1 : 0),
                   text.bottom);
        pDC->FillSolidRect(&band, Colour(scheme, 66));
        // The row passed the test against m_rowCount, but the stored list can be shorter, so its
        // size is checked before indexing.
        if (m_rows.size() > static_cast<size_t>(m_topRow + row)) {
            CFontRef* captionFont = m_owner->GetTextFont();
            CFont* old = captionFont ? pDC->SelectObject(captionFont->GetFont()) : nullptr;
            const COLORREF oldColour = pDC->SetTextColor(Colour(scheme, 62));
            pDC->DrawText(m_rows[static_cast<size_t>(m_topRow + row)].caption, &band,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            pDC->SetTextColor(oldColour);
            if (old) pDC->SelectObject(old);
        }
        return;
    }
    if (!IsSymbolRow(symbolIndex, m_list)) return;

    // The area a background colour may fill without covering the grid lines. The top moves down
    // except below the first row with horizontal lines on, where the line above lies in the
    // previous row's cell.
    CRect background(cell);
    background.left += 1;
    background.bottom -= 1;
    if (!(lines == 1 && row != 0)) background.top += 1;
    // The last column keeps its right line clear; a column followed only by
    // hidden ones keeps the line right of it clear too.
    if (column == GetColumnCount() - 1) background.right -= 1;
    else if (OnlyHiddenColumnsAfter(column)) background.right -= 2;
    const CString symbol = SymbolOfIndex(symbolIndex);

    if (field == 253) {
        CRect bar(text);
        DrawKBarCell(symbolIndex, bar, pDC, FALSE);
        return;
    }
    if (column < fieldCount) {
        const int cue = m_owner->GetBackgroundCue(symbolIndex, field);
        // A cue of 20 means no special background and is skipped, so the stripe of an even row
        // stays visible.
        if (cue != 20) pDC->FillSolidRect(&background, Colour(scheme, cue));
        // A column cut at the grid's edge shows its values once scrolled to.
        if (IsColumnCutAtEdge(column)) return;
        CQuoteModeData* data = m_owner->GetQuoteModeData();
        const CString mark = data && data->GetShowCursor() ? CString() : m_owner->GetRowMark();
        int markWidth = 0;
        if (!mark.IsEmpty() && font) markWidth = font->CalcTextSizeCached(pDC, mark).cx;
        if (column == 0) {
            if (row == m_selectedRow && m_selectionMode != 0 && !bare && !mark.IsEmpty()) {
                CFont* old = pDC->SelectObject(font->GetFont());
                const COLORREF oldColour = pDC->SetTextColor(Colour(scheme, 57));
                pDC->DrawText(mark, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                pDC->SetTextColor(oldColour);
                pDC->SelectObject(old);
            }
            // The text moves by the mark's width in each row, not just the selected one, so the
            // column stays aligned when the selection moves.
            text.left += markWidth;
        }
        // The underlying's price, change and ratio come from its own quote
        // when it is subscribed, else from the values the row's record carries.
        // Values computed from the row's underlying (greeks, volatility,
        // gearing and the like) are the engine's, not the record's.
        CQuoteTableModel* model = m_owner->GetQuoteModel();
        CString derived;
        // Fields 268 to 270 are left out because they are redirected to the underlying's key
        // further down. An empty text falls through to the ordinary drawing.
        if (quotetable::IsDerivedField(field) && !(field >= 268 && field <= 270) && model &&
            model->GetCellText(static_cast<UINT>(symbolIndex), field, derived) && !derived.IsEmpty()) {
            CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
            const COLORREF oldColour = pDC->SetTextColor(Colour(scheme, CLR_FLAT));
            pDC->DrawText(derived, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            pDC->SetTextColor(oldColour);
            if (old) pDC->SelectObject(old);
            return;
        }
        // The related-listing columns are the engine's too: 217 the other
        // listing's price, 66 its difference to the row's (signed colours).
        CQuoteCellValue related;
        if ((field == 66 || field == 217) && model && model->GetCell(static_cast<UINT>(symbolIndex), field, related)) {
            COLORREF colour = Colour(scheme, CLR_FLAT);
            // Only the difference is coloured by its sign; field 217 stays in the flat colour.
            if (field == 66) GetSignFieldColor(scheme, field, related.m_value, &colour);
            CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
            const COLORREF oldColour = pDC->SetTextColor(colour);
            pDC->DrawText(related.m_text, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            pDC->SetTextColor(oldColour);
            if (old) pDC->SelectObject(old);
            return;
        }
        CStockKey* key = m_rowKey;
        int shownField = field;
        // Reads the underlying's own field in place of the row's: 268 becomes 48, 269 becomes 78
        // and 270 becomes 79. Without an underlying key the row's key and the original field
        // number are used.
        if (field >= 268 && field <= 270 && m_rowUnderlying) {
            key = m_rowUnderlying;
            shownField = field == 268 ? 48 : field == 269 ? 78 : 79;
        }
        // Has to come before the paint record is filled, as it moves the left edge of the text
        // past the mark.
        if (IsLabel(field) && m_rowKey) DrawStatusMark(m_rowKey, symbol, column, text, pDC);
        QuoteCellPaintAlt paint;
        paint.pWnd = this;
        paint.pDC = pDC;
        paint.pColorSet = scheme;
        paint.nField = shownField;
        paint.nDataRow = symbolIndex;
        paint.pKey = key;
        paint.rcText = text;
        paint.pFont = font;
        paint.rcCell = background;
        paint.nColumn = column;
        paint.nVisibleRow = row;
        paint.bSelected = column == 0;
        paint.nUser1 = bare ? 0 : m_selectionMode;
        paint.nUser2 = -1;
        CString drawn;
        // Receives the text as drawn, which DrawHoverUnderline measures afterwards to size its
        // line.
        paint.pText = &drawn;
        // The model's cells are the row's own: a column shown from the
        // underlying's key reads that key, not the row's cell of the field.
        paint.pModel = key == m_rowKey ? m_owner->GetQuoteModel() : nullptr;
        paint.bChangeTriangle = data ? data->GetShowUpDownSymbol() : TRUE;
        paint.bStatusMark = data ? data->GetShowSuttle() : TRUE;
        paint.bColorRule = TRUE;
        paint.bNameSpacing = bare;
        paint.nHighlightStyle = g_pSysParam && !g_pSysParam->GetShowDataUpdateBkClr() ? 1 : 0;
        paint.bExtraMark = TRUE;
        paint.pRowList = m_list;
        paint.nColorOverride = m_owner->GetLabelColorEntry(field, row);
        DrawQuoteFieldCellAlt(paint);
        DrawHoverUnderline(row, column, field, text, drawn, pDC);
        return;
    }
    // The message column.
    if (IsColumnCutAtEdge(column)) return;
    CString message;
    int colour = 21;
    if (!m_owner->GetSymbolMessage(symbol, message, colour)) return;
    // A cell too narrow for even a cut text shows nothing.
    int align = 0;
    FitTextToCell(pDC, font, &message, &align, text, kQuoteMessageField);
    if (message.IsEmpty()) return;
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldColour = pDC->SetTextColor(Colour(scheme, colour));
    pDC->DrawText(message, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(oldColour);
    if (old) pDC->SelectObject(old);
}

void CQuoteGridWnd::DrawHoverUnderline(int row, int column, int field, const CRect& text, const CString& drawn,
                                       CDC* pDC) {
    // The hover row is counted from the start of the list, so the top row is added to the visible
    // row before comparing.
    if (m_hoverColumn < 0 || m_hoverRow != m_topRow + row) return;
    // Compares fields rather than columns, so a label can be underlined in a fixed column other
    // than the one under the mouse. Field 208 is narrowed to the hovered column below.
    if (GetColumnField(m_hoverColumn) != field) return;
    if (!(field == 208 || IsLabelColumn(column, field))) return;
    const int symbolIndex = SymbolIndexOfVisibleRow(row);
    CString id = SymbolOfIndex(symbolIndex);
    if (field == 208) {
        if (column != m_hoverColumn) return;
        CString underlying;
        quotetable::GetUnderlyingSymbolID(m_rowKey, underlying, false);
        // Field 208 refers to the underlying, so that symbol decides whether there is a link, not
        // the row's own.
        id = underlying;
    }
    if (!m_owner->IsLinkableSymbol(id)) return;
    CFontRef* font = m_owner->GetTextFont();
    const int width = font ? font->CalcTextSizeCached(pDC, drawn).cx : 0;
    // The line is as long as the text but stops two pixels before the right edge: for text from 10
    // to 60 and a width of 80 it ends at 58.
    const int right = std::min<int>(text.left + width, text.right - 2);
    if (right <= text.left) return;
    const int colourIndex = m_owner->GetLabelColorEntry(field, row);
    CColorSet* scheme = GetColorSetOfWnd(this);
    // A colour entry supplied by the owner wins, as it is also passed on for the cell's text. A
    // negative entry means there is none, and the symbol's name colour is used.
    const COLORREF colour = colourIndex >= 0 ? Colour(scheme, colourIndex) : GetSymbolNameColor(id, scheme);
    pDC->FillSolidRect(text.left, text.bottom - 1, right - text.left, 1, colour);
}

void CQuoteGridWnd::DrawHeaderCell(int column, const RECT* cellRect, CDC* pDC) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFontRef* font = m_owner ? m_owner->GetTextFont() : nullptr;
    const int field = GetColumnField(column);
    CRect inner(*cellRect);
    inner.DeflateRect(1, 1);
    if (column == m_hotHeader) pDC->FillSolidRect(&inner, Colour(scheme, 51));
    const Column* record = GetColumn(column);
    CString title = record ? record->title : CString();
    CFont* oldFont = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(Colour(scheme, 56));
    CRect titleRect(inner);
    const bool pressed = record && record->pressed;
    // The first colour goes to the top and left edges, the second to the bottom and right.
    // Swapping entries 52 and 53 between the calls below makes a header look raised or sunken.
    auto edge = [&](COLORREF topLeft, COLORREF bottomRight) {
        const CRect r(*cellRect);
        pDC->FillSolidRect(r.left, r.top, r.Width(), 1, topLeft);
        pDC->FillSolidRect(r.left, r.top, 1, r.Height(), topLeft);
        pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
        pDC->FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    };
    if (pressed && column == m_nPressedColumn) {
        edge(Colour(scheme, 53), Colour(scheme, 52));
    } else if (column == m_hotHeader) {
        edge(Colour(scheme, 54), Colour(scheme, 55));
        // The title moves one pixel up and left, so the header under the mouse seems to lift.
        titleRect.OffsetRect(-1, -1);
    } else {
        edge(Colour(scheme, 52), Colour(scheme, 53));
    }
    const int sortField = m_owner ? m_owner->GetSortField() : -1;
    if (field == sortField && m_sortState >= 1 && font) {
        const int w = font->CalcTextSizeCached(pDC, "0").cx;
        // The arrow is as wide as the digit 0 and stands 3 pixels from the right edge. With an
        // inner right of 100 and a digit of 7 it runs from 90 to 97, and an unpressed title then
        // ends at 100 - 15 = 85.
        CRect box(inner.right - 3 - w, inner.top + 2, inner.right - 3, inner.bottom - (pressed ? 5 : 7));
        if (pressed) {
            CDrawFunc::Draw3DTriangle(pDC, box, m_sortState == 1 ? 0 : 1);
            titleRect.right -= box.Width() + 6;
            titleRect.bottom += 1;
        } else {
            // In a very narrow column the arrow is left out, though the title still gives up the
            // space.
            if (box.left > inner.left) CDrawFunc::Draw3DTriangle(pDC, box, m_sortState == 1 ? 0 : 1);
            titleRect.right -= box.Width() + 8;
            titleRect.top += 2;
            titleRect.bottom -= 1;
        }
    }
    // A column cut at the edge shows no title, matching DrawCell, which leaves out its values.
    if (IsColumnCutAtEdge(column)) title.Empty();
    if (font && !title.IsEmpty()) {
        // If not even one character and an ellipsis fit, the title becomes bare dots. For field
        // 253 the measure is its short title in full.
        const int least = font->CalcTextSizeCached(pDC, field == 253 ? "K線" : "國...").cx;
        if (titleRect.Width() < least) title = "...";
    }
    const bool left = IsTextField(field) || field == kQuoteMessageField;
    // The special title colour needs all of this together: a numeric column that is the active
    // sort column, one of four fields, and automatic sorting enabled both in the grid and in the
    // system settings.
    if (!left && field == sortField && m_sortState > 0 && (field == 78 || field == 79 || field == 51 || field == 52) &&
        m_autoSortMark && g_pSysParam && g_pSysParam->GetFieldAutoSort())
        pDC->SetTextColor(Colour(scheme, 467));
    pDC->DrawText(title, &titleRect, (left ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    pDC->SetTextColor(Colour(scheme, 20));
    pDC->SetBkMode(oldMode == TRANSPARENT ? OPAQUE : oldMode);
    if (oldFont) pDC->SelectObject(oldFont);
}

// ---- highlight expiry ------------------------------------------------------------------------

void CQuoteGridWnd::OnClockTick() {
    // RepaintCell draws straight on the window, which would disturb a drag in progress. Nothing is
    // cleared in that case, so the highlights expire on a later tick.
    if (IsDragging() || !m_hWnd || !m_owner) return;
    if (m_owner->GetPageSplitState() != 0) return;
    CQuoteTableModel* model = m_owner->GetQuoteModel();
    CQuoteTitleRef* title = m_owner->GetTitleRef();
    if (!model || !title || m_topRow < 0 || m_rows.empty()) return;
    // Times are whole seconds. At second 1000 the limit is 999: a change made at 999 expires now,
    // one made at 1000 waits for a later tick.
    const std::time_t limit = CTime::GetCurrentTime().GetTime() - 1;
    const bool spanning = m_owner->HasSpanningField51() && title->GetRowCount() > 1;
    // The grid column of each field shown.
    std::map<int, int> columnOf;
    // Cells are found by field, so the column numbers are looked up in advance. When two columns
    // have the same field, emplace keeps the first.
    for (int c = 0; c < GetColumnCount(); ++c) columnOf.emplace(GetColumnField(c), c);
    const int visible = GetVisibleRowCount();
    for (int r = 0; r < visible; ++r) {
        const int symbolIndex = SymbolIndexOfVisibleRow(r);
        // An empty row marks the end of the list, so no further rows are looked at.
        if (symbolIndex < 0) break;
        // A caption row has no cells; the rows after it keep expiring.
        if (symbolIndex >= m_rowCount) continue;
        CQuoteRowData* row = model->FindRow(static_cast<UINT>(symbolIndex));
        if (!row) break;
        for (size_t i = 0; i < row->m_cells.size(); ++i) {
            CQuoteCellValue& cell = row->m_cells[i];
            const bool expired = (cell.m_mark || cell.m_changed) && cell.m_changeTime.GetTime() <= limit;
            // A highlight shows only on a changed cell: a mark alone (a cell
            // as built) is cleared without repainting.
            const bool shown = cell.m_changed != 0;
            // Cells are matched to title columns by position. Where the title's first row holds
            // the spanning field 51, the cell is cleared on each tick without waiting for its time
            // to run out.
            const bool spanned = spanning && static_cast<int>(i) < title->GetFieldCount() &&
                                 title->GetFieldID(0, static_cast<int>(i)) == 51;
            if (!expired && !spanned) continue;
            // Cleared before the repaint, because MarkCellChanged paints at once from the model
            // and would otherwise draw the highlight again.
            cell.m_mark = 0;
            cell.m_changed = 0;
            auto it = columnOf.find(cell.m_fieldId);
            // A field without a column in the grid is cleared all the same; there is just nothing
            // to repaint for it.
            if (shown && it != columnOf.end()) MarkCellChanged(r, it->second);
        }
    }
}
