// The owner-drawn grid base: column model and layout, geometry, painting,
// hit testing, border drags and the notifications to the parent.
#include "common/controls/gridbasewnd.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/gdiguards.h"

#include <algorithm>

// Keeps an array of columns and turns it into rectangles that painting, hit testing and
// invalidation share, so what is drawn and what the mouse hits agree. LayoutColumns writes those
// rectangles and the visibility flags; a changed width, shown flag or fixed count does not reach
// them until it runs again, through RefreshLayout, SetScrollColumn or OnSize. Row rectangles are
// not stored but worked out from header height, row height and client size. Mouse input is matched
// against this geometry and reported to the parent by WM_NOTIFY.
BEGIN_MESSAGE_MAP(CGridBaseWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr UINT kGridStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;

bool Intersects(const RECT& a, const RECT& b) {
    CRect r;
    return r.IntersectRect(&a, &b) != FALSE;
}

} // namespace

CGridBaseWnd::CGridBaseWnd() = default;
CGridBaseWnd::~CGridBaseWnd() = default;

// Since the bitmap is shared, its content holds only within one paint; a grid has to fill the area
// it copies.
CMemDC& CGridBaseWnd::SharedMemDC() {
    // One bitmap for every grid of the program, kept until the process ends.
    static CMemDC* shared = new CMemDC;
    return *shared;
}

BOOL CGridBaseWnd::CreateGrid(CWnd* pParent, const RECT& rect, UINT nID) {
    BOOL created = CWnd::Create(nullptr, "", kGridStyle, rect, pParent, nID);
    m_pColorSet = GetColorSetOfWnd(this);
    return created;
}

BOOL CGridBaseWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and OnLButtonDblClk would not run.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::PreCreateWindow(cs);
}

// ---- columns ----------------------------------------------------------------------

int CGridBaseWnd::AddColumn(const CString& title, int width, BOOL shown) {
    if (m_nColumnCount >= kMaxColumns) return -1;
    Column& c = m_columns[m_nColumnCount];
    c.title = title;
    c.width = width;
    c.shown = shown;
    c.visible = TRUE;
    c.fullyVisible = TRUE;
    // The result is the new count, one more than the index just filled: the first call fills
    // m_columns[0] and returns 1. A full array gives -1.
    return ++m_nColumnCount;
}

// The bound is the array size, not the column count, so slots past the last added column can be
// read too. AddColumn overwrites title, width and shown flag when it takes a slot.
const CGridBaseWnd::Column* CGridBaseWnd::GetColumn(int column) const {
    return column >= 0 && column < kMaxColumns ? &m_columns[column] : nullptr;
}

void CGridBaseWnd::SetColumnTitle(int column, const CString& title) {
    if (column >= 0 && column < kMaxColumns) m_columns[column].title = title;
}

void CGridBaseWnd::SetColumnShown(int column, BOOL shown) {
    if (column >= 0 && column < kMaxColumns) m_columns[column].shown = shown;
}

BOOL CGridBaseWnd::IsColumnShown(int column) const {
    return column >= 0 && column < kMaxColumns ? m_columns[column].shown : FALSE;
}

BOOL CGridBaseWnd::RemoveAllColumns() {
    for (int i = 0; i < m_nColumnCount; ++i) {
        m_columns[i].width = 0;
        ::SetRectEmpty(&m_columns[i].rect);
    }
    m_bLaidOut = FALSE;
    m_nColumnCount = 0;
    return TRUE;
}

BOOL CGridBaseWnd::GetColumnInfo(int column, Column* info) const {
    if (column < 0 || column >= m_nColumnCount || m_nColumnCount == 0 || !info) return FALSE;
    const Column& c = m_columns[column];
    info->width = c.width;
    info->title = c.title;
    info->visible = c.visible;
    info->rect = c.rect;
    return TRUE;
}

BOOL CGridBaseWnd::IsColumnCutAtEdge(int column) const {
    if (column < 0 || column >= m_nColumnCount) return FALSE;
    const Column& c = m_columns[column];
    return c.visible && c.rect.right - c.rect.left < c.width;
}

void CGridBaseWnd::GetColumnWidths(CUIntArray& widths) const {
    widths.SetSize(m_nColumnCount);
    for (int i = 0; i < m_nColumnCount; ++i) widths[i] = static_cast<UINT>(m_columns[i].width);
}

BOOL CGridBaseWnd::SetColumnWidth(int column, int width, BOOL bRedraw) {
    if (column < 0 || column >= kMaxColumns) return FALSE;
    // A width below the minimum is raised to it and repaints even when bRedraw is FALSE. Either
    // way the rectangles keep the old width until the next layout.
    if (width < kMinColumnWidth) {
        m_columns[column].width = kMinColumnWidth;
        if (m_hWnd) Invalidate();
        return TRUE;
    }
    m_columns[column].width = width;
    if (bRedraw && m_hWnd) Invalidate();
    return TRUE;
}

BOOL CGridBaseWnd::SetFixedColumnCount(int count) {
    if (count < 0) return FALSE;
    m_nFixedColumns = count;
    return TRUE;
}

void CGridBaseWnd::ClearHeaderPress() {
    m_bHeaderPressed = FALSE;
    if (m_nPressedColumn >= 0 && m_nPressedColumn < kMaxColumns) m_columns[m_nPressedColumn].pressed = FALSE;
    m_nPressedColumn = -1;
}

// ---- layout -----------------------------------------------------------------------

void CGridBaseWnd::RefreshLayout() {
    LayoutColumns();
    m_bLaidOut = TRUE;
}

// Places the fixed columns from the left edge, then the scrollable ones by the layout mode:
// forwards from the scroll column, forwards from where it already stands, or backwards from the
// end column. The flags of the scrollable columns are cleared before that, so those a mode does
// not reach stay invisible.
void CGridBaseWnd::LayoutColumns() {
    CRect header;
    GetHeaderRect(&header);
    auto place = [&](Column& c, int left, int right) { c.rect = {left, 0, right, header.bottom}; };

    // Fixed columns, clamped to the client width.
    int x = header.left;
    for (int i = 0; i < m_nFixedColumns && i < m_nColumnCount; ++i) {
        Column& c = m_columns[i];
        if (!c.shown) {
            ::SetRectEmpty(&c.rect);
            continue;
        }
        int left = x;
        if (c.width > 0) x += c.width;
        // Both flags are taken before x is clamped. In a header 300 wide, fixed columns of 200 and
        // 150 put the second at 200 with its end at 350: visible, not fully visible, and cut at
        // 300.
        c.fullyVisible = x <= header.right;
        c.visible = left < header.right;
        x = std::min<int>(x, header.right);
        place(c, left, x);
    }
    for (int i = std::max(m_nFixedColumns, 0); i < m_nColumnCount; ++i)
        m_columns[i].visible = m_columns[i].fullyVisible = FALSE;

    // A scrollable column may end one pixel past the client area and still fit.
    const int limit = header.right + 1;
    const int fixedRight = x;

    switch (m_nLayoutMode) {
    case GRID_LAYOUT_LEFT:
        if (m_nColumnCount < 2) break;
        for (int k = std::max(m_nScrollColumn, 0); k < m_nColumnCount; ++k) {
            Column& c = m_columns[k];
            if (!c.shown) {
                ::SetRectEmpty(&c.rect);
                continue;
            }
            c.visible = c.fullyVisible = TRUE;
            int right = x + c.width;
            if (right > limit) {
                place(c, x, limit);
                break;
            }
            place(c, x, right);
            x = right;
        }
        break;
    case GRID_LAYOUT_LEFT_KEEP: {
        const int s = m_nScrollColumn;
        if (s < 0 || s >= m_nColumnCount) break;
        m_columns[s].visible = m_columns[s].fullyVisible = TRUE;
        // With 6 columns, s = 2 and end column 4, placing starts at 3 and column 2 is left alone.
        // With s = 4 the test 5 < 5 fails, so column 4 itself is placed anew from the fixed edge.
        int start = s;
        // The scroll column keeps the rectangle of the previous layout (cut at
        // the left by the right-aligned layout); the next one starts at its edge.
        if (s + 1 < m_nColumnCount - 1 && m_nEndColumn > s) start = s + 1;
        for (int k = start; k < m_nColumnCount; ++k) {
            Column& c = m_columns[k];
            int left = k == s ? fixedRight : m_columns[k - 1].rect.right;
            int right = left + c.width;
            if (right > limit) {
                place(c, left, limit);
                c.fullyVisible = FALSE;
                c.visible = left <= limit;
                // The first column that does not fit becomes the end column, from which
                // GRID_LAYOUT_RIGHT starts. If everything fits, the earlier value stays.
                m_nEndColumn = k;
                break;
            }
            place(c, left, right);
            c.visible = c.fullyVisible = TRUE;
        }
        break;
    }
    case GRID_LAYOUT_RIGHT: {
        if (m_nEndColumn < m_nScrollColumn) break;
        // Works leftwards from the window edge. With the fixed edge at 80, a header 300 wide and
        // columns of 100, the end column gets 200..300, the one before it 100..200, and the next,
        // which would start at 0, is cut to 80..100 and ends the loop.
        int right = header.right;
        for (int k = std::min(m_nEndColumn, m_nColumnCount - 1); k >= std::max(m_nScrollColumn, 0); --k) {
            Column& c = m_columns[k];
            if (!c.shown) {
                ::SetRectEmpty(&c.rect);
                continue;
            }
            int left = right - c.width;
            if (left < fixedRight) {
                if (right < fixedRight) {
                    place(c, left, right);
                    c.visible = c.fullyVisible = FALSE;
                } else {
                    place(c, fixedRight, right);
                    c.visible = c.fullyVisible = TRUE;
                }
                break;
            }
            place(c, left, right);
            c.visible = c.fullyVisible = TRUE;
            right = left;
        }
        break;
    }
    default:
        break;
    }
}

BOOL CGridBaseWnd::SetScrollColumn(int column) {
    m_nScrollColumn = column;
    LayoutColumns();
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        int fixedRight = 0;
        // The maximum is taken because a hidden fixed column has an empty rectangle, whose right
        // edge of 0 must not replace the edge found so far.
        for (int i = 0; i < m_nFixedColumns && i < m_nColumnCount; ++i)
            fixedRight = std::max<int>(fixedRight, m_columns[i].rect.right);
        client.left = fixedRight;
        InvalidateRect(&client, TRUE);
    }
    return TRUE;
}

BOOL CGridBaseWnd::ScrollColumn(int command) {
    CRect header;
    GetHeaderRect(&header);
    int fixedRight = header.left;
    for (int i = 0; i < m_nFixedColumns && i < m_nColumnCount; ++i)
        if (m_columns[i].shown) fixedRight = m_columns[i].rect.right;
    const int s = m_nScrollColumn;

    if (command == GRID_SCROLL_NEXT) {
        if (s + 1 >= m_nColumnCount || s < 0) return FALSE;
        // Finds the first column k that does not fit; the scroll column counts with its present
        // span, which may be cut. With the fixed edge at 80, a header 300 wide, columns of 100 and
        // s = 2 shown whole, x goes 180, 280, 380, so k = 4.
        int x = fixedRight + (m_columns[s].rect.right - m_columns[s].rect.left);
        int k = s;
        if (x <= header.right) {
            for (k = s + 1; k < m_nColumnCount; ++k) {
                x += m_columns[k].width;
                if (x > header.right) break;
            }
        }
        if (k >= m_nColumnCount) return SetScrollColumn(s);   // everything from s on fits
        if (k == s) k = s + 1;
        m_nEndColumn = k;
        int sum = 0;
        int j = s;
        // Counts back from the end column to the one that no longer fits whole beside the fixed
        // columns. In the example 220 pixels are free, and columns 4, 3 and 2 add up to 300, so j
        // = 2: the right layout then shows column 4 whole and cuts column 2 on the left.
        for (int m = k; m >= s; --m) {
            sum += m_columns[m].width;
            if (sum > header.right - fixedRight) {
                j = m;
                break;
            }
        }
        return SetScrollColumn(j);
    }
    if (command == GRID_SCROLL_PREV) {
        if (s < m_nFixedColumns) return FALSE;
        if (s == m_nFixedColumns) return SetScrollColumn(s);
        const Column& c = m_columns[s];
        CRect client;
        if (m_hWnd) GetClientRect(&client);
        bool whole = c.rect.right - c.rect.left == c.width;
        // A cut scroll column stays the scroll column if it could fit whole: with the fixed edge
        // at 80 and a width of 100 it needs 180 pixels, which a 300-pixel client has. One that is
        // already whole, or too wide to fit, gives way to the column before it.
        int next = (whole || fixedRight + c.width > client.Width()) ? s - 1 : s;
        return SetScrollColumn(next);
    }
    return FALSE;
}

// ---- geometry ---------------------------------------------------------------------

BOOL CGridBaseWnd::GetHeaderRect(RECT* rect) {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    *rect = {0, 0, client.right, GetHeaderHeight()};
    return TRUE;
}

BOOL CGridBaseWnd::GetColumnRect(int column, RECT* rect) const {
    if (column < 0 || column >= m_nColumnCount || m_nColumnCount == 0 || !rect) return FALSE;
    *rect = m_columns[column].rect;
    return TRUE;
}

// A hidden header has height 0, which empties the header and column rectangles after a layout:
// rows start at the top, and no header or border hit is found.
int CGridBaseWnd::GetHeaderHeight() { return m_bHeaderShown ? GetTextHeight() + 6 : 0; }

int CGridBaseWnd::GetRowHeight() {
    int text = m_nRowTextHeight == -1 ? GetTextHeight() : m_nRowTextHeight;
    return text + 2 * m_nRowMargin + 1;
}

BOOL CGridBaseWnd::IsInBareFullScreen() {
    IFramePages* frame = GetFramePagesOfWnd(this);
    return frame && frame->GetScreenMode() == 2;
}

int CGridBaseWnd::GetVisibleRowCount(int height) {
    if (!m_hWnd || !GetMainFrameOfWnd(this)) return 0;
    CRect client;
    GetClientRect(&client);
    int available = (height != 0 ? height : client.Height()) - GetHeaderHeight();
    // The extra pixel counts a row that misses by just that much: with 189 free pixels and rows of
    // 19, 190 / 19 gives 10 instead of 9. GetRowRect accepts such a cut row in the same mode.
    if (IsInBareFullScreen()) ++available;
    int rowHeight = GetRowHeight();
    if (rowHeight <= 0) return 0;
    return std::max(available / rowHeight, 0);
}

// Rows count from 0 just below the header: with a header of 20 and rows of 19, row 3 spans 77..96.
// On failure rect is left empty.
BOOL CGridBaseWnd::GetRowRect(int row, RECT* rect) {
    ::SetRectEmpty(rect);
    if (row < 0 || m_nColumnCount == 0 || row >= GetVisibleRowCount()) return FALSE;
    CRect header;
    GetHeaderRect(&header);
    const int rowHeight = GetRowHeight();
    const int top = header.bottom + row * rowHeight;
    CRect client;
    GetClientRect(&client);
    if (client.bottom < top) return FALSE;
    const int bottom = top + rowHeight;
    // A row cut at the bottom is shown only in the bare full screen.
    if (GetMainFrameOfWnd(this) && !IsInBareFullScreen() && bottom > client.bottom) return FALSE;
    *rect = {header.left, top, header.right, bottom};
    return TRUE;
}

BOOL CGridBaseWnd::GetCellRect(int row, int column, RECT* rect) {
    ::SetRectEmpty(rect);
    RECT rowRect;
    RECT columnRect;
    if (column < 0 || column >= m_nColumnCount) return FALSE;
    if (!GetRowRect(row, &rowRect) || !GetColumnRect(column, &columnRect)) return FALSE;
    *rect = {columnRect.left, rowRect.top, columnRect.right, rowRect.bottom};
    return TRUE;
}

BOOL CGridBaseWnd::PtInHeader(POINT point) {
    CRect header;
    GetHeaderRect(&header);
    return header.PtInRect(point) ? TRUE : FALSE;
}

// ---- repainting -------------------------------------------------------------------

void CGridBaseWnd::InvalidateRow(int row, BOOL bWholeRow) {
    if (!m_hWnd) return;
    if (bWholeRow) {
        RECT rect;
        if (GetRowRect(row, &rect)) InvalidateRect(&rect, FALSE);
        return;
    }
    // Only one cell is repainted here: that of column 0, or of column 1 when two columns are fixed
    // and the first is not visible.
    int column = 0;
    if (m_nFixedColumns == 2 && !m_columns[0].visible) column = 1;
    RECT cell;
    if (GetCellRect(row, column, &cell)) InvalidateRect(&cell, TRUE);
}

void CGridBaseWnd::InvalidateCell(int row, int column) {
    RECT cell;
    if (m_hWnd && GetCellRect(row, column, &cell)) InvalidateRect(&cell, TRUE);
}

void CGridBaseWnd::InvalidateColumn(int column) {
    RECT rect;
    if (!m_hWnd || !GetColumnRect(column, &rect)) return;
    int rows = GetVisibleRowCount();
    RECT last;
    rect.bottom = rows > 0 && GetRowRect(rows - 1, &last) ? last.bottom : rect.bottom;
    InvalidateRect(&rect, TRUE);
}

void CGridBaseWnd::InvalidateColumnStrip(int column) {
    RECT rect;
    if (!m_hWnd || !GetColumnRect(column, &rect)) return;
    CRect client;
    GetClientRect(&client);
    rect.top = client.top;
    rect.bottom = client.bottom;
    InvalidateRect(&rect, TRUE);
}

void CGridBaseWnd::InvalidateHeader(BOOL bErase) {
    if (!m_hWnd) return;
    RECT header;
    GetHeaderRect(&header);
    InvalidateRect(&header, bErase);
}

// ---- painting ---------------------------------------------------------------------

void CGridBaseWnd::DrawHeaderCell(int, const RECT*, CDC*) {}
void CGridBaseWnd::DrawBackground(CDC*, const RECT*) {}
int CGridBaseWnd::GetTextHeight() { return 0; }
void CGridBaseWnd::DrawCell(int, int, const RECT*, CDC*) {}

void CGridBaseWnd::DrawHeader(const RECT* header, CDC* pDC, RECT update) {
    if (m_pColorSet) pDC->FillSolidRect(header, m_pColorSet->GetColor(CLR_GRID_HEADER));
    auto drawIfMet = [&](int i) {
        const Column& c = m_columns[i];
        if (c.visible && Intersects(c.rect, update)) DrawHeaderCell(i, &c.rect, pDC);
    };
    for (int i = 0; i < m_nFixedColumns && i < m_nColumnCount; ++i) drawIfMet(i);
    for (int i = std::max(m_nScrollColumn, 0); i < m_nColumnCount; ++i) drawIfMet(i);
}

void CGridBaseWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    for (int i = 0; i < m_nColumnCount; ++i) {
        // With 2 fixed columns and scroll column 5, columns 2, 3 and 4 are scrolled out.
        if (i >= m_nFixedColumns && i < m_nScrollColumn) continue;
        const Column& c = m_columns[i];
        if (!c.visible) continue;
        // Relies on the rectangles running from left to right: once one starts past the row, the
        // later ones have nothing to show.
        if (c.rect.left > rowRect->right) break;
        RECT cell{c.rect.left, rowRect->top, c.rect.right, rowRect->bottom};
        DrawCell(row, i, &cell, pDC);
    }
}

void CGridBaseWnd::DrawHeaderAndRows(CDC* pDC, const RECT& update) {
    RECT header;
    GetHeaderRect(&header);
    if (Intersects(header, update)) DrawHeader(&header, pDC, update);
    const int rows = GetVisibleRowCount();
    for (int row = 0; row < rows; ++row) {
        RECT rect;
        if (!GetRowRect(row, &rect)) break;
        if (Intersects(rect, update)) DrawRowCells(row, &rect, pDC);
    }
}

void CGridBaseWnd::OnPaint() {
    // Has to be made before any early return: it validates the update region, and without that
    // Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC* mem = m_bDoubleBuffered ? SharedMemDC().GetDC(client.Size(), false) : nullptr;
    CRect update;
    int region = paint.GetClipBox(&update);
    if (update.IsRectEmpty() && region == NULLREGION) return;
    if (mem && update.IsRectEmpty()) update = client;
    CDC* target = mem ? mem : &paint;
    // The background goes first over the whole update rectangle, since the shared bitmap may still
    // hold another grid's pixels there.
    DrawBackground(target, &update);
    // Through the memory context only a shown grid with columns draws more
    // than its background; drawn directly, header and rows always follow.
    if (!mem || (m_nColumnCount > 0 && IsWindowVisible())) DrawHeaderAndRows(target, update);
    if (mem)
        paint.BitBlt(update.left, update.top, update.Width(), update.Height(), mem, update.left, update.top,
                     SRCCOPY);
}

// Reports the background as erased, so Windows does not clear it before OnPaint draws, which would
// flicker. The erase flag passed to InvalidateRect therefore clears nothing.
BOOL CGridBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridBaseWnd::OnDraw(CDC* pDC) {
    if (!pDC || m_columns[0].width < 1 || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    DrawBackground(pDC, &client);
    DrawHeaderAndRows(pDC, client);
}

// ---- hit testing ------------------------------------------------------------------

BOOL CGridBaseWnd::HitTest(POINT point, int* row, int* column, RECT* cell) {
    if (row) *row = -1;
    if (column) *column = -1;
    if (cell) ::SetRectEmpty(cell);
    const int rows = GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        CRect rowRect;
        if (!GetRowRect(r, &rowRect)) break;
        if (!rowRect.PtInRect(point)) continue;
        for (int i = 0; i < m_nColumnCount; ++i) {
            const Column& c = m_columns[i];
            if (!c.visible || point.x < c.rect.left || point.x >= c.rect.right) continue;
            if (row) *row = r;
            if (column) *column = i;
            if (cell) *cell = {c.rect.left, rowRect.top, c.rect.right, rowRect.bottom};
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Unlike HitTest, this leaves column and cell untouched on a miss, so they may be read only after
// TRUE.
BOOL CGridBaseWnd::HeaderHitTest(POINT point, int* column, RECT* cell) {
    for (int i = 0; i < m_nColumnCount; ++i) {
        const Column& c = m_columns[i];
        if (!c.visible || !CRect(c.rect).PtInRect(point)) continue;
        if (column) *column = i;
        if (cell) *cell = c.rect;
        return TRUE;
    }
    return FALSE;
}

BOOL CGridBaseWnd::BorderHitTest(POINT point, int* column) {
    if (m_nColumnCount == 0 || !PtInHeader(point)) return FALSE;
    int hit = -1;
    for (int i = 0; i < m_nColumnCount && hit < 0; ++i) {
        const Column& c = m_columns[i];
        // The border zone is 3 pixels wide: for a right edge of 200, x may be 199, 200 or 201. The
        // first match wins.
        if (c.visible && c.fullyVisible && c.rect.right - 2 < point.x && point.x < c.rect.right + 2) hit = i;
    }
    if (hit < 0) {
        // The border of a column cut by the window edge is taken at the edge.
        CRect client;
        GetClientRect(&client);
        if (point.x == client.right - 2) {
            // Adds the full widths of the visible columns to find the one that runs over the edge:
            // in a 300-pixel client, 120, 100 and 150 reach 370 at the third, which is then hit at
            // x = 298.
            int sum = 0;
            for (int i = 0; i < m_nColumnCount; ++i) {
                if (!m_columns[i].visible) continue;
                sum += m_columns[i].width;
                if (sum > client.right) {
                    hit = i;
                    break;
                }
            }
        }
    }
    if (hit < 0) return FALSE;
    // A hit also sets the column that the mouse handlers drag. OnSetCursor gets here on mere
    // hovering, so only m_bDragging tells a real drag. Windows sends no WM_SETCURSOR while the
    // mouse is captured, so hovering cannot change the column during a drag.
    m_nDragColumn = hit;
    if (column) *column = hit;
    return TRUE;
}

// ---- mouse ------------------------------------------------------------------------

void CGridBaseWnd::SendGridNotify(UINT value, UINT_PTR id, UINT code) {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The message's wParam carries the kind of event, and the code field its row, column or drag
    // state. The id field is not always a control id: GN_COLUMNRESIZED puts the new width there.
    // The record lives on the stack, so the parent must copy what it wants to keep.
    GRIDNOTIFY record{m_hWnd, id, code};
    parent->SendMessage(WM_NOTIFY, value, reinterpret_cast<LPARAM>(&record));
}

BOOL CGridBaseWnd::OnSetCursor(CWnd*, UINT, UINT) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    ::SetCursor(::LoadCursor(nullptr, BorderHitTest(point, nullptr) ? IDC_SIZEWE : IDC_ARROW));
    return TRUE;
}

void CGridBaseWnd::OnLButtonDown(UINT, CPoint point) {
    int column = -1;
    RECT cell;
    int row = -1;
    // The border is tested first because its zone overlaps the header cells; the other order would
    // turn a drag into a header press.
    if (m_bResizable && BorderHitTest(point, &column)) {
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        m_bDragging = TRUE;
        OnColumnDragBegin(column);
    } else if (HeaderHitTest(point, &column, &cell)) {
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        m_columns[column].pressed = TRUE;
        m_nPressedColumn = column;
        m_bHeaderPressed = TRUE;
        InvalidateRect(&cell, TRUE);
    } else if (HitTest(point, &row, &column, &cell)) {
        SendGridNotify(GN_CELLCLICK, static_cast<UINT_PTR>(::GetWindowLong(m_hWnd, GWL_ID)), static_cast<UINT>(row));
    } else {
        SendGridNotify(GN_CELLCLICK, 0, static_cast<UINT>(-1));
    }
    Default();
}

void CGridBaseWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (nFlags == MK_LBUTTON && m_bDragging && m_nDragColumn >= 0 && m_nDragColumn < kMaxColumns) {
        int x = std::max<int>(point.x, m_columns[m_nDragColumn].rect.left + kMinColumnWidth);
        DrawDragLine(x, point.y);
    }
    Default();
}

void CGridBaseWnd::DrawDragLine(int x, int) {
    if (!m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CContextObjHandler penGuard(&dc, &pen);
    CROP2 rop(&dc, R2_XORPEN);
    // XOR drawing twice at one place restores the pixels, so the old line is removed by drawing it
    // again: moving from 150 to 160 draws at 150 once more, then at 160.
    if (m_bDragLineDrawn) {
        dc.MoveTo(m_nDragLineX, 0);
        dc.LineTo(m_nDragLineX, client.bottom);
    }
    dc.MoveTo(x, 0);
    dc.LineTo(x, client.bottom);
    m_nDragLineX = x;
    m_bDragLineDrawn = TRUE;
}

void CGridBaseWnd::OnColumnDragBegin(int column) {
    SendGridNotify(GN_COLUMNDRAG, static_cast<UINT_PTR>(GetDlgCtrlID()), 1);
    (void)column;
}

void CGridBaseWnd::OnColumnDragEnd(int column) {
    SendGridNotify(GN_COLUMNDRAG, static_cast<UINT_PTR>(GetDlgCtrlID()), 0);
    (void)column;
}

void CGridBaseWnd::OnLButtonUp(UINT, CPoint point) {
    // The parent may destroy the grid while it handles a notification. IsWindow on the saved
    // handle can tell this without touching a member.
    HWND self = m_hWnd;
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
    if (m_bDragging && m_nDragColumn >= 0 && m_nDragColumn < kMaxColumns) {
        m_bDragging = FALSE;
        const int column = m_nDragColumn;
        OnColumnDragEnd(column);
        m_nDragLineX = point.x;
        const int left = m_columns[column].rect.left;
        // With left at 100, a release at 180 gives 80; one at 105 would give 5 and is raised to
        // the minimum. The width only goes to the parent; the column keeps its old one here.
        const int width = point.x < left + kMinColumnWidth ? kMinColumnWidth : point.x - left;
        SendGridNotify(GN_COLUMNRESIZED, static_cast<UINT_PTR>(width), static_cast<UINT>(column));
        if (!::IsWindow(self)) return;
        m_bDragLineDrawn = FALSE;
        InvalidateHeader(TRUE);
    }
    if (m_nPressedColumn >= 0 && m_nPressedColumn < kMaxColumns && m_columns[m_nPressedColumn].pressed) {
        const int column = m_nPressedColumn;
        m_columns[column].pressed = FALSE;
        RECT cell = m_columns[column].rect;
        // A click counts only if the button is released over the cell it was pressed on; elsewhere
        // the cell is just repainted.
        if (CRect(cell).PtInRect(point)) {
            SendGridNotify(GN_HEADERCLICK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(column));
            if (!::IsWindow(self)) return;
        } else {
            InvalidateRect(&cell, TRUE);
        }
    }
    Default();
}

void CGridBaseWnd::OnLButtonDblClk(UINT, CPoint point) {
    int column = -1;
    if (BorderHitTest(point, &column))
        SendGridNotify(GN_BORDERDBLCLK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(column));
    Default();
}

void CGridBaseWnd::OnCancelMode() {
    if (!m_bCaptured) return;
    m_bCaptured = FALSE;
    ::ReleaseCapture();
    if (m_bDragging && m_nDragColumn >= 0 && m_nDragColumn < kMaxColumns) {
        // Unlike OnLButtonUp, this stores the width in the column itself and sends no
        // GN_COLUMNRESIZED: a line at 180 with left at 100 leaves 80. The rectangle follows at the
        // next layout.
        Column& c = m_columns[m_nDragColumn];
        // The width the last drag line showed, without the 10-pixel floor; a
        // drag that drew no line keeps the width.
        if (m_bDragLineDrawn) c.width = m_nDragLineX - c.rect.left;
        m_bDragLineDrawn = FALSE;
        m_bDragging = FALSE;
        OnColumnDragEnd(m_nDragColumn);
        InvalidateHeader(TRUE);
    }
}

void CGridBaseWnd::OnSize(UINT nType, int cx, int cy) {
    // A minimised or empty window is skipped, since a layout at width 0 would collapse the columns
    // and could overwrite the end column.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    // The right layout hangs on the window edge, so a resize would shift its columns. The other
    // mode keeps the scroll column in place where it can and lets the rest follow it.
    if (m_nLayoutMode == GRID_LAYOUT_RIGHT) m_nLayoutMode = GRID_LAYOUT_LEFT_KEEP;
    LayoutColumns();
    Invalidate(TRUE);
    m_nLastWidth = cx;
    m_nLastHeight = cy;
}
