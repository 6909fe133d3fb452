// The owner-drawn list with colour columns (see colorgridlist.h).
#include "common/paint/colorgridlist.h"

#include "dizi/mycolorpopup.h"
#include "kit/xtptheme.h"

namespace {

// Draws a report list in which marked columns show a colour swatch with a drop arrow, and lets the
// user change the colour through a popup. The cell text is the only store of a cell's colour, as
// six hex digits that painting and the popup parse again. A click selects the row and opens the
// popup, which answers with a chosen or cancelled message; the list then updates the cell and
// tells its parent. The edit cell links these steps, so it is set before the popup is created and
// cleared after the parent has been told. Columns must exist before they can be marked.
constexpr int kCellInset = 4;

// Accepts upper-case digits, the form ColorToText writes; any other character counts as 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CColorGridListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColorGridListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(CColorGridListCtrl::kNotifyChosen, OnColorChosen)
    ON_MESSAGE(CColorGridListCtrl::kNotifyCancelled, OnColorCancelled)
END_MESSAGE_MAP()

CColorGridListCtrl::CColorGridListCtrl() { DropButtonWidth(); }
CColorGridListCtrl::~CColorGridListCtrl() = default;

int CColorGridListCtrl::DropButtonWidth() {
    // Read from the system once per process, so a later change of the metric is not seen.
    static const int width = ::GetSystemMetrics(SM_CXHTHUMB);
    return width;
}

BOOL CColorGridListCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    // The view type is a two-bit value: report is 1, small icon 2 and list 3. Adding report while
    // the small icon bit is set would therefore give list view.
    cs.style = (cs.style & ~static_cast<DWORD>(LVS_SMALLICON)) | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED;
    return CListCtrl::PreCreateWindow(cs);
}

void CColorGridListCtrl::PreSubclassWindow() {
    // A list of a dialog template becomes owner-drawn when it is taken over.
    CListCtrl::PreSubclassWindow();
    if (GetSafeHwnd() && !(GetStyle() & LVS_OWNERDRAWFIXED))
        ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED);
}

CString CColorGridListCtrl::ColorToText(COLORREF value) {
    CString text;
    // Red comes first in the text although a COLORREF keeps it in the lowest byte: RGB(255, 128,
    // 0) becomes FF8000.
    text.Format("%02X%02X%02X", GetRValue(value), GetGValue(value), GetBValue(value));
    return text;
}

int CColorGridListCtrl::TextToColor(CString text) {
    // Shorter text gives -1, which no real colour equals; characters after the sixth are ignored.
    if (text.GetLength() < 6) return -1;
    const char* s = text.GetString();
    auto pair = [s](int at) { return static_cast<BYTE>(HexDigit(s[at]) * 16 + HexDigit(s[at + 1])); };
    return static_cast<int>(RGB(pair(0), pair(2), pair(4)));
}

BOOL CColorGridListCtrl::SetCellColor(int row, int column, COLORREF value) {
    if (!IsColorColumn(column)) return FALSE;
    return SetItemText(row, column, ColorToText(value));
}

BOOL CColorGridListCtrl::GetCellColor(int row, int column, int* value) {
    if (!IsColorColumn(column)) return FALSE;
    const CString text = GetItemText(row, column);
    if (text.IsEmpty()) return FALSE;
    const int parsed = TextToColor(text);
    // Short text stores -1 here and returns FALSE, whereas an empty cell leaves the caller's value
    // alone.
    if (value) *value = parsed;
    return parsed != -1;
}

BOOL CColorGridListCtrl::GetPalette(int, int, int* count, COLORREF** colours, int* extra) {
    if (m_palette.empty()) return FALSE;
    if (count) *count = static_cast<int>(m_palette.size());
    // Points into the list's own storage, so it is good only until the next SetPalette.
    if (colours) *colours = m_palette.data();
    if (extra) *extra = m_nPaletteExtra;
    return TRUE;
}

BOOL CColorGridListCtrl::SetColorColumn(int column) {
    const int columns = GetColumnCount();
    // The header decides which columns exist, so a call before the columns are inserted returns
    // FALSE.
    if (column < 0 || column >= columns) return FALSE;
    if (m_colorColumns.GetSize() < columns) m_colorColumns.SetSize(columns);
    m_colorColumns[column] = 1;
    return TRUE;
}

BOOL CColorGridListCtrl::IsColorColumn(int column) const {
    // Columns added after the last marking lie beyond the array and count as plain ones.
    return column >= 0 && column < m_colorColumns.GetSize() && m_colorColumns[column] != 0;
}

BOOL CColorGridListCtrl::SetPalette(int count, const COLORREF* colours, int extra) {
    if (count <= 0 || !colours) return FALSE;
    // The colours are copied, so the caller may free its array. A refused call keeps the old
    // palette.
    m_palette.assign(colours, colours + count);
    m_nPaletteExtra = extra;
    return TRUE;
}

BOOL CColorGridListCtrl::GetEditCell(int* row, int* column) const {
    if (m_nEditRow < 0 || m_nEditColumn < 0) return FALSE;
    if (row) *row = m_nEditRow;
    if (column) *column = m_nEditColumn;
    return TRUE;
}

void CColorGridListCtrl::ResetEditCell() {
    // Changes the fields alone; unlike SetSelectedRow, it repaints nothing.
    m_nSelectedRow = -1;
    m_nEditRow = -1;
    m_nEditColumn = -1;
}

int CColorGridListCtrl::GetColumnCount() const {
    CHeaderCtrl* header = GetSafeHwnd() ? GetHeaderCtrl() : nullptr;
    return header ? header->GetItemCount() : 0;
}

void CColorGridListCtrl::RemeasureRows() {
    if (!GetSafeHwnd()) return;
    CRect window;
    GetWindowRect(&window);
    WINDOWPOS pos{};
    pos.hwnd = m_hWnd;
    pos.cx = window.Width();
    pos.cy = window.Height();
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // An owner-drawn list asks for its row height again when it handles this message. The window
    // is reported at its present size, so nothing moves.
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

CRect CColorGridListCtrl::GetCellRect(int row, int column) const {
    CRect rect;
    // Failures give an empty rectangle, which PaintRow skips and which contains no click point.
    if (!GetSafeHwnd() || row < 0 || row >= GetItemCount()) return CRect();
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, rect)) return CRect();
    if (column == 0 && GetColumnCount() > 1) {
        // The bounds of item 0 are the whole row; its cell is its column.
        rect.right = rect.left + GetColumnWidth(0);
    }
    // A column from 0 to 100 yields a cell from 4 to 96; one of 8 pixels or less comes out empty.
    rect.DeflateRect(kCellInset, 0);
    return rect;
}

void CColorGridListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // Adds to the height already in the structure, leaving room for the edge and frame around a
    // swatch.
    if (lpMeasureItemStruct) lpMeasureItemStruct->itemHeight += 4;
}

void CColorGridListCtrl::DrawSwatch(CDC* dc, const CRect& rect, int value) {
    if (rect.IsRectEmpty()) return;
    if (value == -1 || value == -2 || value == -3) {
        static const COLORREF kHalves[3][2] = {{RGB(255, 255, 255), RGB(0, 0, 0)},
                                               {RGB(255, 0, 0), RGB(0, 255, 0)},
                                               {RGB(0, 255, 0), RGB(255, 0, 0)}};
        // Maps -1, -2 and -3 to rows 0, 1 and 2 of the table.
        const COLORREF* halves = kHalves[-value - 1];
        CRect left = rect, right = rect;
        // An odd pixel goes to the right half: a width of 21 splits into 10 and 11.
        left.right = right.left = rect.left + rect.Width() / 2;
        dc->FillSolidRect(&left, halves[0]);
        dc->FillSolidRect(&right, halves[1]);
    } else {
        dc->FillSolidRect(&rect, static_cast<COLORREF>(value));
    }
    CRect frame = rect;
    // The frame lies one pixel outside the given rectangle, so the caller must leave that margin.
    frame.InflateRect(1, 1);
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&frame, &black);
}

void CColorGridListCtrl::PaintRow(CDC* dc, int row, BOOL disabled) {
    const int columns = GetColumnCount();
    const COLORREF oldText = dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    // FillSolidRect leaves its colour behind as the background colour, so the old one is kept here
    // and put back after the loop.
    const COLORREF oldBack = dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int column = 0; column < columns; ++column) {
        CRect cell = GetCellRect(row, column);
        if (cell.IsRectEmpty()) continue;
        if (row == m_nSelectedRow) dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
        if (IsColorColumn(column)) {
            // Text too short for a colour gives -1 and shows as a white and a black half.
            const int value = TextToColor(GetItemText(row, column));
            CRect edge = cell;
            edge.DeflateRect(1, 1);
            dc->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
            const int thumb = DropButtonWidth();
            // For a cell from 4 to 96 and a thumb of 17, the edge runs from 5 to 95, the button
            // from 78 to 95 and the swatch from 7 to 76; its frame ends at 77, clear of the
            // button.
            CRect button(edge.right - thumb, edge.top + 1, edge.right, edge.bottom - 1);
            const CPoint c = button.CenterPoint();
            const POINT arrow[3] = {{c.x - 4, c.y - 2}, {c.x + 4, c.y - 2}, {c.x, c.y + 2}};
            const COLORREF arrowColour = GetXtremeColor(disabled ? 16 : 18);
            CBrush brush(arrowColour);
            CPen pen(PS_SOLID, 1, arrowColour);
            CBrush* oldBrush = dc->SelectObject(&brush);
            CPen* oldPen = dc->SelectObject(&pen);
            dc->Polygon(arrow, 3);
            // The pen and brush must leave the device context before they are destroyed at the end
            // of this pass.
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
            CRect swatch(edge.left, edge.top, button.left, edge.bottom);
            swatch.DeflateRect(2, 2);
            DrawSwatch(dc, swatch, value);
            continue;
        }
        LVCOLUMN info{};
        info.mask = LVCF_FMT;
        GetColumn(column, &info);
        // Left alignment has no bit of its own in the format, so it is the result when neither
        // test matches.
        UINT align = DT_LEFT;
        if (info.fmt & LVCFMT_CENTER) align = DT_CENTER;
        else if (info.fmt & LVCFMT_RIGHT) align = DT_RIGHT;
        // DT_NOPREFIX keeps an ampersand in the text from being drawn as an underline.
        dc->DrawText(GetItemText(row, column), &cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

void CColorGridListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct) return;
    // The wrapper may be a temporary one, so it must not be kept beyond this call.
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    PaintRow(dc, static_cast<int>(lpDrawItemStruct->itemID), (lpDrawItemStruct->itemState & ODS_DISABLED) != 0);
}

void CColorGridListCtrl::SetSelectedRow(int row) {
    if (row == m_nSelectedRow) return;
    const int old = m_nSelectedRow;
    // Set even without a window, so the row is remembered; -1 clears the selection.
    m_nSelectedRow = row;
    if (!GetSafeHwnd()) return;
    // The old row must be redrawn as well, or it would keep its highlight.
    if (old >= 0) RedrawItems(old, old);
    if (row >= 0) RedrawItems(row, row);
}

void CColorGridListCtrl::OpenColorPopup(int row, int column) {
    int count = 0, extra = 0;
    COLORREF* colours = nullptr;
    // Leaves before anything is allocated or changed when the column is plain or no palette is
    // set.
    if (!IsColorColumn(column) || !GetPalette(row, column, &count, &colours, &extra)) return;
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    CRect rect = GetCellRect(row, column);
    rect.DeflateRect(1, 1);
    ClientToScreen(&rect);
    int current = 0;
    // The result is ignored: an empty cell leaves black as the current colour.
    GetCellColor(row, column, &current);
    // Set before the popup exists, because the chosen message carries just the colour and
    // OnColorChosen takes the cell from here.
    SetEditCell(row, column);
    SetSelectedRow(row);
    if (!popup->Create(rect, this, count, colours, static_cast<COLORREF>(current), static_cast<COLORREF>(extra))) {
        // Without a window the popup is still this method's to free, and the edit cell is cleared
        // as no answer will come.
        delete popup;
        SetEditCell(-1, -1);
        return;
    }
    popup->SetFocus();
}

void CColorGridListCtrl::NotifyParent(UINT code) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CColorGridListCtrl::OnColorChosen(WPARAM wParam, LPARAM) {
    if (m_nEditRow >= 0 && m_nEditColumn >= 0) {
        SetCellColor(m_nEditRow, m_nEditColumn, static_cast<COLORREF>(wParam));
        RedrawItems(m_nEditRow, m_nEditRow);
        // Paints the new colour at once, before the parent's handler can take time.
        UpdateWindow();
    }
    // The parent may still ask which cell was edited.
    NotifyParent(kNotifyChosen);
    SetEditCell(-1, -1);
    return 0;
}

LRESULT CColorGridListCtrl::OnColorCancelled(WPARAM, LPARAM) {
    // The cell text was never touched, so cancelling has nothing to restore.
    NotifyParent(kNotifyCancelled);
    SetEditCell(-1, -1);
    return 0;
}

void CColorGridListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    CListCtrl::OnLButtonDown(nFlags, point);
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (hit.iItem < 0) return;
    if (hit.iItem != m_nSelectedRow) SetSelectedRow(hit.iItem);
    // A click on a plain column ends here, with the row selected.
    if (!(hit.flags & LVHT_ONITEMLABEL) || !IsColorColumn(hit.iSubItem)) return;
    CRect inner = GetCellRect(hit.iItem, hit.iSubItem);
    inner.DeflateRect(1, 1);
    // The whole inner cell opens the popup, not just the arrow; a click on its margin only selects
    // the row.
    if (inner.PtInRect(point)) OpenColorPopup(hit.iItem, hit.iSubItem);
}
