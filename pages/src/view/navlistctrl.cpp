// The link list in its two orders (see navlistctrl.h).
#include "pages/view/navlistctrl.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "ridaravir/drawfunc.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Stands in the title from creation until SetTitle replaces it.
constexpr UINT kStrDefaultTitle = 47262;
constexpr UINT kStrNoLinks = 47263;

// The box of one line of text in a font.
CRect CalcText(CDC* dc, CFontRef* font, const CString& text)
{
    // Without a font the box stays empty, so the callers are left with their padding alone.
    CRect r(0, 0, 0, 0);
    if (!font)
        return r;
    CFont* old = dc->SelectObject(font->GetFont());
    // DT_CALCRECT measures and draws nothing, so a bare memory context is good enough for the
    // callers.
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
    return r;
}

// The width of the widest of the texts in a font.
int WidestText(CDC* dc, CFontRef* font, const CStringArray& texts)
{
    int widest = 0;
    for (int i = 0; i < texts.GetSize(); ++i)
        widest = std::max(widest, CalcText(dc, font, texts.GetAt(i)).Width());
    return widest;
}

} // namespace

// ---------------------------------------------------------------- the grid

BEGIN_MESSAGE_MAP(CNavGridWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CNavGridWnd::CNavGridWnd() = default;

// Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
// rows. In the columns-first order the same number is the length of a full column, so it must be
// computed again whenever the items or the columns change.
int CNavGridWnd::CalcRows() {
    const int n = static_cast<int>(m_texts.GetSize());
    m_rows = n == 0 || m_requested == 0 ? 0 : (n + m_requested - 1) / m_requested;
    return m_rows;
}

// Derives the cell width, the row height and the side margin from the current font and texts. It
// must run after a change of either, because painting, hit testing and scrolling all use these
// stored values.
void CNavGridWnd::Measure() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFontRef* font = m_fonts.GetFont(0);
    // The 12 pixels are room around the text, as are the 20 of the row height; paintCell takes 4
    // of them off on each side.
    m_cellWidth = WidestText(&dc, font, m_texts) + 12;
    m_rowHeight = CalcText(&dc, font, "國").Height() + 20;
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    const int w = client.Width(), k = m_requested;
    m_margin = 2;
    // Spare width is shared out when the columns need less than the window has. With w = 1000 and
    // 2 columns of 200, the margin is 1000 / 4 = 250 and the columns become 250 wide too. With
    // cells of 300 that share is too narrow, so the columns keep 300 and the margin is (1000 -
    // 600) / 2 = 200.
    if (m_cellWidth > 0 && w > 0 && k * m_cellWidth > 0 && k * m_cellWidth < w) {
        int m = w / (k + 2);
        if (m < m_cellWidth) m = (w - k * m_cellWidth) / 2;
        m_margin = std::max(m, 2);
    }
}

void CNavGridWnd::SetFontSize(int size) {
    m_fonts.SetSize(size);
    Measure();
    // Drawing uses m_columns while hit testing and keys use m_requested. The two are brought
    // together here, so a new column count must be followed by a font call before the next paint.
    m_columns = m_requested;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Looks for the largest font size at which all columns still fit the window's width. It needs a
// window and a size set before, and does nothing without them.
void CNavGridWnd::FitFont() {
    const int start = m_fonts.GetSize();
    if (start == 0 || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), k = m_requested;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The search runs on a copy, so the grid itself changes once, at the end, and no trial size is
    // ever painted.
    CFontSet scratch(m_fonts);
    // Down while the columns do not fit, then up while a larger size still
    // fits; a size without a font is applied as it is.
    bool noFont = false;
    while (scratch.CanDecrease()) {
        CFontRef* font = scratch.GetFont(0);
        if (!font) {
            noFont = true;
            break;
        }
        // The 4 pixels are the smallest margin, 2 on each side. Three columns whose widest text is
        // 100 need 3 * 112 + 4 = 340 pixels, and the window must be wider than that.
        if (k * (WidestText(&dc, font, m_texts) + 12) + 4 < w) break;
        scratch.Decrease();
    }
    while (!noFont && scratch.CanIncrease()) {
        // The larger font is measured before the step is taken, so the search never ends on a size
        // that is too wide because of this loop.
        CFontRef* larger = scratch.GetLargerFont(1, 0);
        if (!larger || k * (WidestText(&dc, larger, m_texts) + 12) + 4 >= w) break;
        scratch.Increase();
    }
    SetFontSize(scratch.GetSize());
}

// The result is rounded down, so some pixels at the right may belong to no column: a window of
// 1001 with margins of 2 and 3 columns gives 997 / 3 = 332 and leaves 1 over.
int CNavGridWnd::ColumnWidth() {
    // Avoids a division by zero before any column count has been taken over.
    if (m_columns == 0) return 1;
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    return (client.Width() - 2 * m_margin) / m_columns;
}

// Counts whole rows between the 2 pixel borders at top and bottom. A height of 200 with rows of 40
// gives 4, as a fifth would end at 202, past 198. The result never exceeds the number of rows
// there are.
int CNavGridWnd::GetVisibleRows() {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    int rows = 0;
    // The test of the row height also keeps the loop from running forever when nothing has been
    // measured yet.
    for (int y = client.top + 2; m_rowHeight > 0 && y + m_rowHeight <= client.bottom - 2; y += m_rowHeight) ++rows;
    return std::min(rows, m_rows);
}

// The rows-first order ignores the argument and asks the window for its present height. The caller
// therefore has to size the grid before it asks.
BOOL CNavGridWnd::NeedsVScroll(int height) {
    if (m_bRowsFirst) return m_rows > 0 && GetVisibleRows() < m_rows;
    return m_rows > 0 && m_rows * m_rowHeight > height - 4;
}

// Gives the cell of an item in window coordinates, relative to the scroll position; it is the
// counterpart of HitTest.
CRect CNavGridWnd::GetItemRect(int index) {
    int column = 0, row = 0;
    if (m_bRowsFirst) {
        const int k = m_requested;
        if (k <= 0 || index < 0) return CRect();
        column = index % k;
        // m_first moves by whole rows in this order. With 3 columns and m_first = 3, item 7 lies
        // in column 1 and in row (7 - 3) / 3 = 1.
        row = (index - m_first) / k;
    } else {
        if (m_rows <= 0) return CRect();
        // All columns scroll together, so m_first is a row offset here. With 4 rows and m_first =
        // 1, item 6 is in column 1, and (6 - 1) % 4 puts it in row 1, below item 5.
        column = index / m_rows;
        // The row counted from the top row, also for a hit in the strip
        // below the last drawn row that belongs to the next column's top.
        row = ((index - m_first) % m_rows + m_rows) % m_rows;
    }
    const int width = ColumnWidth();
    const int left = m_margin + column * width;
    const int top = 2 + row * m_rowHeight;
    return CRect(left, top, left + width, top + m_rowHeight);
}

// Turns a point into an item index, or -1 where there is none. The cell is filled in on a hit
// alone.
int CNavGridWnd::HitTest(CPoint point, CRect* cell) {
    const int width = ColumnWidth();
    // A message row cannot be hit, and the zero tests protect the divisions below.
    if (m_bMessage || m_requested == 0 || width == 0 || m_rowHeight == 0) return -1;
    CRect client;
    GetClientRect(&client);
    CRect area(client.left + m_margin, client.top + 2, client.right - m_margin, client.bottom - 2);
    if (!area.PtInRect(point)) return -1;
    const int c = (point.x - area.left) / width;
    const int r = (point.y - area.top) / m_rowHeight;
    // The pixels left over by the rounded column width can give a column number one too high; they
    // count as a miss.
    if (c < 0 || c >= m_requested || r < 0 || r >= m_rows) return -1;
    // Rows first, with 3 columns and m_first = 3, row 1 and column 1 give 3 + 3 + 1 = 7. Columns
    // first, with 4 rows and m_first = 1, they give 1 + 1 + 4 = 6.
    const int index = m_bRowsFirst ? m_first + r * m_requested + c : m_first + r + c * m_rows;
    // The last row or column may be partly empty.
    if (index >= m_texts.GetSize()) return -1;
    if (cell) *cell = GetItemRect(index);
    return index;
}

// Serves the screen and the printer alike: it draws from the origin in window units and leaves any
// placing or scaling to the context it is given. What it selects or sets there is put back at the
// end, as the caller goes on using the context.
void CNavGridWnd::PaintTo(CDC* dc) {
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    CFontRef* font = m_fonts.GetFont(0);
    CFont* oldFont = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->FillSolidRect(&client, m_crBack);
    const COLORREF oldBack = dc->SetBkColor(m_crBack);
    const COLORREF oldText = dc->SetTextColor(m_crText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int width = ColumnWidth();
    const int n = static_cast<int>(m_texts.GetSize());
    // One cell: FALSE when it no longer fits the grid's height.
    auto paintCell = [&](int i, int j, int top) {
        CRect cell(m_margin + j * width, top, m_margin + (j + 1) * width, top + m_rowHeight);
        // A row that would be cut off at the bottom is left out whole, which agrees with the count
        // in GetVisibleRows.
        if (cell.bottom > client.bottom - 2) return false;
        CRect text = cell;
        text.DeflateRect(4, 4);
        const bool current = i == m_current;
        // The painted place of the current item is stored, so that a later move knows which area
        // to repaint.
        if (current) m_currentCell = cell;
        dc->SetTextColor(current ? m_crCurrent : m_crText);
        dc->DrawText(m_texts.GetAt(i), &text,
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (m_bCentred ? DT_CENTER : 0));
        return true;
    };
    if (m_bRowsFirst) {
        bool fits = true;
        // There is no row limit in the loop itself: it ends when the items run out or a cell no
        // longer fits.
        for (int r = 0; m_columns > 0 && fits; ++r) {
            const int top = 2 + r * m_rowHeight;
            for (int j = 0; j < m_columns && fits; ++j) {
                const int i = m_first + r * m_columns + j;
                fits = i < n && paintCell(i, j, top);
            }
        }
    } else {
        for (int j = 0; m_columns > 0 && j < m_columns; ++j)
            for (int i = m_first + j * m_rows; i < n && i < (j + 1) * m_rows; ++i)
                if (!paintCell(i, j, 2 + (i - j * m_rows - m_first) * m_rowHeight)) break;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    if (oldFont) dc->SelectObject(oldFont);
}

void CNavGridWnd::OnPaint() {
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CNavGridWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A new width may allow a larger font or demand a smaller one, and the margin depends on the
    // width as well.
    FitFont();
}

void CNavGridWnd::OnMouseMove(UINT, CPoint point) {
    // Windows also sends this message when the pointer has not moved. Without the test a resting
    // mouse could take the current item back from the keyboard.
    if (point == m_lastMouse) return;
    m_lastMouse = point;
    CRect cell;
    const int index = HitTest(point, &cell);
    // Outside the cells the last item stays current, so the keyboard can go on from there.
    if (index < 0 || index == m_current) return;
    if (!m_currentCell.IsRectEmpty()) {
        // The cell left is painted at once, then the new one.
        InvalidateRect(&m_currentCell, FALSE);
        UpdateWindow();
    }
    m_current = index;
    m_currentCell = cell;
    InvalidateRect(&cell, FALSE);
}

// Tells the container synchronously, so the notice can live on the stack. The container sends it
// on to its own parent under its own id.
void CNavGridWnd::Activate(int index) {
    NMNAVLIST notice{};
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = kNavGridId;
    notice.hdr.code = 0;
    notice.nItem = index;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, kNavGridId, reinterpret_cast<LPARAM>(&notice));
}

void CNavGridWnd::OnLButtonDown(UINT, CPoint point) {
    CRect cell;
    const int index = HitTest(point, &cell);
    if (index < 0) return;
    // The item is made current before the notice goes out, so whoever handles it finds the clicked
    // item as the current one.
    m_current = index;
    m_currentCell = cell;
    Activate(index);
}

void CNavGridWnd::MoveTo(int index) {
    const int n = static_cast<int>(m_texts.GetSize());
    // The first comparison is made before the clamping: a key that leaves "no current item" at -1
    // must not turn into a move to item 0.
    if (index == m_current || n == 0) return;
    index = std::clamp(index, 0, n - 1);
    if (index == m_current) return;
    if (!m_currentCell.IsRectEmpty() && GetSafeHwnd()) InvalidateRect(&m_currentCell, FALSE);
    m_current = index;
    // The item's row comes into view when it lies outside it.
    if (m_owner) m_owner->ScrollIntoView(index);
    // The place is computed after the scrolling, because it depends on m_first.
    m_currentCell = GetItemRect(index);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

int CNavGridWnd::KeyTarget(UINT key) { return m_bRowsFirst ? RowsFirstKeyTarget(key) : ColumnsFirstKeyTarget(key); }

// Works out where a key leads when the items run down the columns. A current item of -1 means
// none. Returning the current index means no move, and MoveTo clamps whatever lies beyond the last
// item.
int CNavGridWnd::ColumnsFirstKeyTarget(UINT key) {
    // R is at least 1 because it is used as a divisor.
    const int c = m_current, n = static_cast<int>(m_texts.GetSize()), k = m_requested, R = std::max(m_rows, 1);
    const int V = std::max(GetSafeHwnd() ? GetVisibleRows() : R, 1);
    const int columnTop = c >= 0 ? c - c % R : 0;
    const int columnLast = std::min(columnTop + R - 1, n - 1);
    switch (key) {
    case VK_SPACE:
    case VK_DOWN:
        if (c >= n) return c;
        // Moving on from the last item wraps to the first, and without a current item the first
        // one is taken.
        return c + 1 >= n || c < 0 ? 0 : c + 1;
    case VK_RIGHT:
        // The same row of the next column, or of the first column after the
        // last one; without a current item that is the first column's last row.
        if (c >= n) return c;
        // With 10 items in rows of 4, item 2 leads to 6; from 6 the sum 10 is past the end, so 6 %
        // 4 leads back to 2.
        return c + R < n ? c + R : c % R;
    case VK_UP:
        if (c < 0) return c;
        return c == 0 ? n - 1 : c - 1;
    case VK_LEFT: {
        if (c < 0) return c;
        if (c >= R) return c - R;
        // From the first column the move wraps to the same row of the last one. With 10 items, 4
        // rows and 3 columns, item 1 goes to 9; item 3 would go to 11, which does not exist, and
        // so takes 7, one column earlier.
        int to = c + R * (k - 1);
        if (to >= n) to -= R;
        return to;
    }
    case VK_PRIOR:
        if (c < 0) return c;
        // Paging stays inside the column. With 4 rows and 3 of them visible, item 6 goes up to 4,
        // the top of its column, and down to 7, its end.
        return std::max(c - V, columnTop);
    case VK_NEXT:
        if (c >= n) return c;
        return std::min(c + V, columnLast);
    default: return c;
    }
}

// Finds the lowest item in the column of the given one, for the moves that wrap at the top or run
// past the end. With 8 items in 3 columns, column 1 ends at 1 + 3 * (6 / 3) = 7 and column 2 at 2
// + 3 * (5 / 3) = 5.
int CNavGridWnd::LastOfColumn(int index) const {
    const int n = static_cast<int>(m_texts.GetSize()), k = std::max(m_requested, 1);
    if (n == 0) return -1;
    // With fewer items than columns the right-hand columns are empty, so the column is held to the
    // last item.
    const int column = std::min(std::max(index, 0) % k, n - 1);
    return column + k * ((n - 1 - column) / k);
}

// The counterpart for items that run along the rows: left and right step through all items, while
// up and down move by a whole row of k.
int CNavGridWnd::RowsFirstKeyTarget(UINT key) {
    const int c = m_current, n = static_cast<int>(m_texts.GetSize()), k = std::max(m_requested, 1);
    const int V = std::max(GetVisibleRows(), 1);
    switch (key) {
    case VK_SPACE:
    case VK_RIGHT:
        if (c >= n) return c;
        return c < 0 || c + 1 >= n ? 0 : c + 1;
    case VK_DOWN: {
        if (c >= n) return c;
        const int below = c + k;
        // Below the last item the move wraps to the top of the same column: with 8 items in 3
        // columns, item 5 leads to 5 % 3 = 2.
        return below > n - 1 ? std::max(c, 0) % k : below;
    }
    case VK_LEFT:
        if (c < 0) return c;
        return c == 0 ? n - 1 : c - 1;
    case VK_UP:
        if (c < 0) return c;
        return c - k < 0 ? LastOfColumn(c) : c - k;
    case VK_PRIOR:
        if (c < 0) return c;
        // Paging past the top stops in the first row of the same column, and paging past the end
        // stops at that column's last item.
        return c - k * V < 0 ? c % k : c - k * V;
    case VK_NEXT:
        if (c >= n) return c;
        return c + k * V < n ? c + k * V : LastOfColumn(c);
    default: return c;
    }
}

void CNavGridWnd::OnKey(UINT key) {
    // Keys do nothing while a message is shown or before a font call has set the columns.
    if (m_columns == 0 || m_requested == 0 || m_bMessage) return;
    if (key == VK_RETURN) {
        if (m_current >= 0) Activate(m_current);
        return;
    }
    // A key without a meaning here gives back the current index, which MoveTo ignores.
    MoveTo(KeyTarget(key));
}

// ---------------------------------------------------------------- the container

BEGIN_MESSAGE_MAP(CNavListCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CNavListCtrl::CNavListCtrl(Order order) {
    // The grid asks the container to scroll through this pointer. It stays valid because the grid
    // is a member of the container.
    m_grid.m_owner = this;
    m_grid.m_bRowsFirst = order == kRowsFirst;
}

// The list starts with no size; it lays itself out when the parent gives it one.
BOOL CNavListCtrl::Create(CWnd* parent, UINT id) {
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent ? parent->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CNavListCtrl::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CWnd::Create(lpszClassName, lpszWindowName ? lpszWindowName : "", dwStyle, rect, pParentWnd, nID,
                        pContext);
}

int CNavListCtrl::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_grid.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kNavGridId))))
        return -1;
    const CRect none(0, 0, 0, 0);
    // The scroll bars start in the style of the scheme the list stands in.
    if (CColorSet* scheme = GetColorSetOfWnd(this)) m_schemeStyle = scheme->GetStyle();
    // Both bars are created without WS_VISIBLE. Layout shows the vertical one when the rows do not
    // fit.
    if (!m_vScroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, this, kNavVScrollId, nullptr, m_schemeStyle))
        return -1;
    if (!m_hScroll.Create(nullptr, nullptr, WS_CHILD | SBS_HORZ, none, this, kNavHScrollId, nullptr, m_schemeStyle))
        return -1;
    m_strTitle = CStrUtil::LoadResourceString(kStrDefaultTitle);
    return 0;
}

void CNavListCtrl::SetTitle(const CString& text) {
    m_strTitle = text;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Texts and keys are separate arrays joined by index, so a caller must add both for each link and
// must not pass an empty one, which is refused.
BOOL CNavListCtrl::AddText(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    m_grid.m_texts.Add(text);
    return TRUE;
}

BOOL CNavListCtrl::AddKey(const CString& key) {
    if (key.IsEmpty()) return FALSE;
    m_grid.m_keys.Add(key);
    return TRUE;
}

BOOL CNavListCtrl::GetItem(int index, CString* text, CString* key) const {
    if (index < 0 || index >= GetItemCount()) return FALSE;
    if (text) *text = m_grid.m_texts.GetAt(index);
    // The key is left untouched where there is none. The message row has a text and no key, so
    // OpenLink finds an empty address and opens nothing.
    if (key && index < m_grid.m_keys.GetSize()) *key = m_grid.m_keys.GetAt(index);
    return TRUE;
}

// Sets the index and neither scrolls nor repaints; that is left to the caller.
BOOL CNavListCtrl::SetCurrent(int index) {
    if (index < 0 || index >= GetItemCount()) return FALSE;
    m_grid.m_current = index;
    return TRUE;
}

void CNavListCtrl::ApplyFont(int gridSize, int titleSize) {
    // The title's size is set before the layout, because the title's height decides where the grid
    // begins.
    m_titleFonts.SetSize(titleSize);
    m_grid.SetFontSize(gridSize);
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        if (!client.IsRectEmpty()) Layout(client.Width(), client.Height());
        Invalidate(FALSE);
    }
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
}

void CNavListCtrl::SetColors(int style, COLORREF back, COLORREF titleText, COLORREF titleFrame, COLORREF itemText,
                             COLORREF currentText) {
    m_crSet[0] = back;
    m_crSet[1] = titleText;
    m_crSet[2] = titleFrame;
    m_crSet[3] = itemText;
    m_crSet[kColourCount - 1] = currentText;
    m_crBack = back;
    m_crTitle = titleText;
    m_crTitleFrame = titleFrame;
    m_grid.m_crBack = back;
    m_grid.m_crText = itemText;
    m_grid.m_crCurrent = currentText;
    m_schemeStyle = style;
    if (m_vScroll.GetSafeHwnd()) m_vScroll.ColorSetChange(style);
    if (m_hScroll.GetSafeHwnd()) m_hScroll.ColorSetChange(style);
    if (GetSafeHwnd()) Invalidate(FALSE);
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
}

void CNavListCtrl::SetColors(int style, const COLORREF (&colours)[kColourCount]) {
    SetColors(style, colours[0], colours[1], colours[2], colours[3], colours[kColourCount - 1]);
    // The short form above fills the first four slots and the last one; the copy afterwards adds
    // those between.
    std::copy(std::begin(colours), std::end(colours), std::begin(m_crSet));
}

void CNavListCtrl::OnKey(UINT key) {
    // Page keys move the view a page first, then the current item.
    if (key == VK_PRIOR) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    else if (key == VK_NEXT) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // The scrolling is finished by now, since SendMessage returns after the handler has run. The
    // grid then scrolls further only if the new item is still out of view.
    m_grid.OnKey(key);
}

// The message takes the place of the links as a single row without a key, and the flag keeps mouse
// and keyboard from treating it as a link.
void CNavListCtrl::ShowMessage(const CString& text) {
    ClearTexts();
    ClearKeys();
    AddText(text.IsEmpty() ? CStrUtil::LoadResourceString(kStrNoLinks) : text);
    m_grid.m_bMessage = TRUE;
}

BOOL CNavListCtrl::IsSameContent(const CStringArray& texts, const CStringArray& keys) const {
    // Equal sizes are checked first so that the loops cannot read past the end. A list showing a
    // message has a text and no key, so it never equals a list of links.
    if (texts.GetSize() != m_grid.m_texts.GetSize() || keys.GetSize() != m_grid.m_keys.GetSize()) return FALSE;
    for (int i = 0; i < texts.GetSize(); ++i)
        if (texts.GetAt(i) != m_grid.m_texts.GetAt(i)) return FALSE;
    for (int i = 0; i < keys.GetSize(); ++i)
        if (keys.GetAt(i) != m_grid.m_keys.GetAt(i)) return FALSE;
    return TRUE;
}

void CNavListCtrl::ScrollToStart() {
    m_grid.m_first = 0;
    if (BarShown()) SetScrollValues(m_scrollMax, m_scrollPage, 0);
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
}

// Scrolls by sending line steps to itself, so the bar, its stored position and the grid's first
// item change together in OnVScroll.
void CNavListCtrl::ScrollIntoView(int index) {
    if (m_grid.m_bRowsFirst) {
        const int k = m_grid.m_requested;
        if (k <= 0 || index < 0 || !GetSafeHwnd()) return;
        const int first = m_grid.m_first;
        const int visible = std::max(m_grid.GetVisibleRows(), 1);
        // With 3 columns, m_first = 3 and 2 visible rows, items 3 to 8 are shown. Item 13 is in
        // row 4 and item 8 in row 2, so two steps down make row 4 the last one visible.
        const int lastShown = first + k * visible - 1;
        if (index < first)
            for (int i = 0; i < first / k - index / k; ++i) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
        else if (index > lastShown)
            for (int i = 0; i < index / k - lastShown / k; ++i) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        return;
    }
    const int R = m_grid.m_rows;
    if (R <= 0 || index < 0) return;
    const int row = index % R, top = m_grid.m_first;
    const int visible = std::max(m_grid.GetSafeHwnd() ? m_grid.GetVisibleRows() : R, 1);
    if (!GetSafeHwnd()) return;
    // Going down, the steps aim to bring the row to the top, and OnVScroll stops them at the end.
    // With 10 rows, 4 visible and the top at 2, row 7 asks for five steps, but the top stops at 6,
    // which shows rows 6 to 9.
    if (row < top)
        for (int i = 0; i < top - row; ++i) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    else if (row > top + visible - 1)
        for (int i = 0; i < row - top; ++i) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
}

// The bar counts rows and m_first counts items, so the rows-first order multiplies by the columns:
// position 2 with 3 columns is item 6. ScrollPosOfFirst is the way back.
int CNavListCtrl::FirstOfScrollPos(int position) const {
    return m_grid.m_bRowsFirst ? position * m_grid.m_requested : position;
}

int CNavListCtrl::ScrollPosOfFirst() const {
    return m_grid.m_bRowsFirst ? m_grid.m_first / std::max(m_grid.m_requested, 1) : m_grid.m_first;
}

void CNavListCtrl::SetScrollValues(int maximum, int page, int position) {
    // Pulls the position back when it would leave empty space at the end, as after the window has
    // grown. With maximum 9 and page 4, position 8 becomes 6, and the grid's first item follows
    // it.
    if (maximum >= page && maximum + 1 < position + page) {
        position = maximum - page + 1;
        m_grid.m_first = FirstOfScrollPos(position);
    }
    m_scrollMax = maximum;
    m_scrollPage = page;
    m_scrollPos = position;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    info.nPos = position;
    if (m_vScroll.GetSafeHwnd()) m_vScroll.SetScrollInfo(&info, TRUE);
}

void CNavListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    // The maximum is the index of the last row, so a maximum below the page means that all rows
    // are in view.
    if (m_scrollMax < m_scrollPage || !BarShown()) return;
    const int p = m_scrollPos, P = m_scrollPage, M = m_scrollMax;
    int to = p;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_TOP: to = std::max(p - 1, 0); break;
    case SB_LINEDOWN:
    case SB_BOTTOM: to = M >= P + p ? p + 1 : p; break;
    case SB_PAGEUP: to = std::max(p - P, 0); break;
    // The last page is always a full one: with M = 9 and P = 4, position 1 goes to 5, while
    // position 2 goes to 6 and not past the end.
    case SB_PAGEDOWN: to = M < p + 2 * P ? M - P + 1 : p + P; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = static_cast<int>(nPos); break;
    default: break;
    }
    SetScrollValues(M, P, to);
    // Compares the stored position, since SetScrollValues may have corrected the requested one.
    // Nothing is repainted when the view stays where it was.
    if (m_scrollPos != p) {
        m_grid.m_first = FirstOfScrollPos(m_scrollPos);
        if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
        Invalidate(FALSE);
    }
}

int CNavListCtrl::TitleHeight() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    return CalcText(&dc, m_titleFonts.GetFont(0), m_strTitle.IsEmpty() ? CString("國") : m_strTitle).Height() + 16;
}

// Places the grid below the title and decides whether it needs the scroll bar. The order matters:
// the grid is sized first, since its font, its rows and its visible rows all follow from its size.
void CNavListCtrl::Layout(int width, int height) {
    const int title = TitleHeight();
    if (m_grid.m_requested == 0 || !m_grid.GetSafeHwnd()) return;
    // PaintFrame draws the title 24 pixels down, so 48 leaves the same space above and below it.
    const int top = title + 48;
    const int g = std::max(height - top, 0);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    m_grid.SetWindowPos(nullptr, 0, top, width, g, flags);
    const BOOL shown = BarShown();
    if (m_grid.NeedsVScroll(g)) {
        // A bar that was hidden until now starts at the top.
        if (!shown) m_grid.m_first = 0;
        // Narrowing the grid fits its font again, which may change its rows.
        m_grid.SetWindowPos(nullptr, 0, top, std::max(width - 16, 0), g, flags);
        if (m_grid.NeedsVScroll(g) && m_vScroll.GetSafeHwnd()) {
            m_vScroll.SetWindowPos(nullptr, width - 16, top, 16, g, flags);
            // Rows are numbered from 0, hence the maximum of rows less one. The position is read
            // back from the grid, so a resize keeps the place where the user was.
            SetScrollValues(m_grid.m_rows - 1, m_grid.GetVisibleRows(), ScrollPosOfFirst());
            return;
        }
    }
    // Without a bar there would be no way to scroll back to items above the first one shown.
    if (shown) m_grid.m_first = 0;
    if (m_vScroll.GetSafeHwnd()) m_vScroll.ShowWindow(SW_HIDE);
}

void CNavListCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0) Layout(cx, cy);
}

void CNavListCtrl::PaintFrame(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crBack);
    CFontRef* font = m_titleFonts.GetFont(0);
    const int height = TitleHeight();
    const int textWidth = CalcText(dc, font, m_strTitle).Width();
    const int margin = m_grid.m_margin;
    // The title box normally lines up with the columns by using the grid's margin. A text much
    // wider than the window gets nearly the full width instead, and the ellipsis covers what still
    // does not fit.
    CRect title = textWidth > client.Width() + 8 ? CRect(4, 24, client.Width() - 4, height + 24)
                                                 : CRect(margin, 24, client.Width() - margin, height + 24);
    CDrawFunc::DrawChartBorder(dc, title, m_crTitleFrame, 1);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldText = dc->SetTextColor(m_crTitle);
    const COLORREF oldBack = dc->SetBkColor(m_crBack);
    dc->DrawText(m_strTitle, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (old) dc->SelectObject(old);
}

void CNavListCtrl::OnPaint() {
    CPaintDC dc(this);
    PaintFrame(&dc);
}

// Prints the frame, the grid and the bar at the places they have on the screen. The context must
// already be scaled by the same factor that is passed in.
void CNavListCtrl::PrintTo(CDC* dc, int scale) {
    if (!dc) return;
    PaintFrame(dc);
    if (!m_grid.GetSafeHwnd()) return;
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    // The origin moves in device pixels, so the grid's place is multiplied by the scale: a grid 80
    // pixels down at scale 5 starts at 400.
    dc->OffsetViewportOrg(grid.left * scale, grid.top * scale);
    m_grid.PaintTo(dc);
    dc->OffsetViewportOrg(-grid.left * scale, -grid.top * scale);
    CRect client;
    GetClientRect(&client);
    // Uses the same height as Layout, so the bar is printed under the same condition that puts it
    // on the screen.
    if (!m_vScroll.GetSafeHwnd() || !m_grid.NeedsVScroll(client.Height() - TitleHeight() - 48)) return;
    m_vScroll.PrintingAt(dc, scale);
}

// Passes a notice from the grid on to the list's own parent, which knows the list and not the grid
// inside it. The item index is carried over, while the sender and its id become those of the list.
BOOL CNavListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* from = reinterpret_cast<const NMNAVLIST*>(lParam);
    if (wParam != kNavGridId || !from) return CWnd::OnNotify(wParam, lParam, pResult);
    NMNAVLIST notice{};
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.hdr.code = 0;
    notice.nItem = from->nItem;
    LRESULT answer = 0;
    if (CWnd* parent = GetParent())
        answer = parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notice));
    // The parent's answer goes back to the grid as the result of its own notice.
    if (pResult) *pResult = answer;
    return TRUE;
}
