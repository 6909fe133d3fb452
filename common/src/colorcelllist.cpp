// The report list with colour columns.
#include "common/colorcelllist.h"

#include "dizi/mycolorpopup.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CColorCellListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColorCellListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(CColorCellListCtrl::kNotifyChosen, OnColorChosen)
    ON_MESSAGE(CColorCellListCtrl::kNotifyCancelled, OnColorCancelled)
END_MESSAGE_MAP()

CColorCellListCtrl::CColorCellListCtrl() = default;
CColorCellListCtrl::~CColorCellListCtrl() = default;

// The column must already exist in the header, so insert columns before marking them. Returns 1
// when marked, also for a column marked before, and 0 when refused.
int CColorCellListCtrl::MarkColorColumn(int column) {
    CHeaderCtrl* header = GetSafeHwnd() ? GetHeaderCtrl() : nullptr;
    const int columns = header ? header->GetItemCount() : 0;
    if (column < 0 || column >= columns) return 0;
    m_colorColumns.insert(column);
    return 1;
}

BOOL CColorCellListCtrl::GetCurrentCell(int* row, int* column) const {
    if (m_currentRow < 0 || m_currentColumn < 0) return FALSE;
    if (row) *row = m_currentRow;
    if (column) *column = m_currentColumn;
    return TRUE;
}

void CColorCellListCtrl::ResetCurrentCell() {
    m_currentRow = -1;
    m_currentColumn = -1;
}

// Remembers the cell being edited, which is where OnColorChosen writes the colour, and selects its
// row. A row or column of -1 means that no cell is being edited.
void CColorCellListCtrl::SetCurrentCell(int row, int column) {
    m_currentRow = row;
    m_currentColumn = column;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CColorCellListCtrl::RemeasureRows() {
    if (!GetSafeHwnd()) return;
    // The list measures its rows whenever it is given a font.
    SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), TRUE);
}

// The colours are copied, so the caller's array need not outlive the call. The pointer that
// GetEditInfo gives out holds only until the next SetPalette.
void CColorCellListCtrl::SetPalette(int count, const COLORREF* colors) {
    m_palette.clear();
    if (count > 0 && colors) m_palette.assign(colors, colors + count);
}

// An empty rectangle stands for any failure; DrawRow skips such a cell and a click cannot fall
// inside it. LVIR_LABEL matters for column 0, where LVIR_BOUNDS would give the whole row.
CRect CColorCellListCtrl::GetCellRect(int row, int column) const {
    CRect rect;
    if (!GetSafeHwnd() || row < 0 || row >= GetItemCount()) return CRect();
    if (!GetSubItemRect(row, column, LVIR_LABEL, rect)) return CRect();
    return rect;
}

// The text is in red, green, blue order, while a COLORREF keeps red in its lowest byte: RGB(255,
// 128, 0) is 0x0080FF and becomes "FF8000".
CString CColorCellListCtrl::FormatValue(int value) {
    const COLORREF c = static_cast<COLORREF>(value);
    CString text;
    text.Format("%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Reads the first six characters and ignores the rest. -1 cannot be mistaken for a colour, because
// RGB leaves the top byte zero.
int CColorCellListCtrl::ParseValue(const CString& text) {
    if (text.GetLength() < 6) return -1;
    const char* s = text.GetString();
    // strchr also matches the zero that ends the digit string, so a zero character needs its own
    // test.
    for (int i = 0; i < 6; ++i)
        if (!std::strchr("0123456789abcdefABCDEF", s[i]) || s[i] == '\0') return -1;
    auto byte = [s](int at) {
        const char pair[3] = {s[at], s[at + 1], '\0'};
        return static_cast<BYTE>(std::strtoul(pair, nullptr, 16));
    };
    return static_cast<int>(RGB(byte(0), byte(2), byte(4)));
}

BOOL CColorCellListCtrl::SetCellValue(int row, int column, int value) {
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    return SetItemText(row, column, FormatValue(value));
}

// On failure *value is left untouched. OpenEditor relies on this to keep the default colour for a
// cell without a readable one.
BOOL CColorCellListCtrl::GetCellValue(int row, int column, int* value) {
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    const CString text = GetItemText(row, column);
    if (text.IsEmpty()) return FALSE;
    const int parsed = ParseValue(text);
    if (parsed == -1) return FALSE;
    if (value) *value = parsed;
    return TRUE;
}

BOOL CColorCellListCtrl::GetEditInfo(int, int, int* count, const COLORREF** palette, COLORREF* defaultColor) {
    if (count) *count = static_cast<int>(m_palette.size());
    if (palette) *palette = m_palette.empty() ? nullptr : m_palette.data();
    if (defaultColor) *defaultColor = m_defaultColor;
    return TRUE;
}

BOOL CColorCellListCtrl::OpenEditor(int row, int column) {
    int count = 0;
    const COLORREF* palette = nullptr;
    COLORREF defaultColor = 0;
    if (!GetEditInfo(row, column, &count, &palette, &defaultColor)) return FALSE;
    int present = static_cast<int>(defaultColor);
    GetCellValue(row, column, &present);
    // Set before the popup exists, so that a choice it reports finds its cell. A failed Create
    // takes it back.
    SetCurrentCell(row, column);
    CRect cell = GetCellRect(row, column);
    ClientToScreen(&cell);
    auto* popup = new CMyXTColorPopup(TRUE);
    if (!popup->Create(cell, this, count, palette, static_cast<COLORREF>(present), defaultColor)) {
        delete popup;
        ResetCurrentCell();
        return FALSE;
    }
    popup->SetFocus();
    return TRUE;
}

// Sent in the form of a control's WM_COMMAND, with the id in the low word and the code in the high
// word. SendMessage returns only after the parent has handled it.
void CColorCellListCtrl::NotifyParent(UINT code) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CColorCellListCtrl::OnColorChosen(WPARAM wParam, LPARAM) {
    if (m_currentRow >= 0 && m_currentColumn >= 0) {
        SetCellValue(m_currentRow, m_currentColumn, static_cast<int>(wParam));
        RedrawItems(m_currentRow, m_currentRow);
        UpdateWindow();
        // The parent is told after the new text is stored and before the current cell is reset, so
        // its handler can call GetCurrentCell and read the new colour.
        NotifyParent(kNotifyChosen);
    }
    ResetCurrentCell();
    return 0;
}

LRESULT CColorCellListCtrl::OnColorCancelled(WPARAM, LPARAM) {
    // Comes before the reset, so the parent can still ask which cell was left unchanged.
    NotifyParent(kNotifyCancelled);
    ResetCurrentCell();
    return 0;
}

void CColorCellListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    // A hit on a colour cell does not reach the base class; SetFocus and the selection made in
    // SetCurrentCell take the place of its handling.
    if (hit.iItem >= 0 && IsColorColumn(hit.iSubItem) && GetCellRect(hit.iItem, hit.iSubItem).PtInRect(point)) {
        SetFocus();
        OpenEditor(hit.iItem, hit.iSubItem);
        return;
    }
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CColorCellListCtrl::DrawSwatch(CDC* dc, const CRect& rect, int value) {
    if (rect.IsRectEmpty()) return;
    dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    dc->Draw3dRect(&inner, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNFACE));
    inner.DeflateRect(1, 1);
    if (value == -1 || value == -2 || value == -3) {
        // A rule code: the two colours it switches between, side by side.
        static const COLORREF kPairs[3][2] = {
            {RGB(255, 255, 255), RGB(0, 0, 0)}, {RGB(255, 0, 0), RGB(0, 160, 0)}, {RGB(0, 160, 0), RGB(255, 0, 0)}};
        // Maps -1, -2 and -3 to pairs 0, 1 and 2.
        const COLORREF* pair = kPairs[-value - 1];
        CRect left = inner, right = inner;
        // The right half starts where the left one ends, so an odd width leaves no gap: 13 pixels
        // split into 6 and 7.
        left.right = inner.left + inner.Width() / 2;
        right.left = left.right;
        dc->FillSolidRect(&left, pair[0]);
        dc->FillSolidRect(&right, pair[1]);
    } else {
        dc->FillSolidRect(&inner, static_cast<COLORREF>(value));
    }
}

void CColorCellListCtrl::DrawRow(CDC* dc, int row, const CRect& rowRect) {
    const bool current = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0 || row == m_currentRow;
    // The whole row is filled first, because the list's own drawing is skipped and nothing else
    // clears the old pixels.
    dc->FillSolidRect(&rowRect, ::GetSysColor(current ? COLOR_BTNFACE : COLOR_WINDOW));
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    for (int column = 0; column < columns; ++column) {
        CRect cell = GetCellRect(row, column);
        if (cell.IsRectEmpty()) continue;
        if (IsColorColumn(column)) {
            CRect swatch(cell.left + kCellInset, cell.top + 2, cell.right - 3, cell.bottom - 3);
            // The arrow takes 9 pixels only where there is room: a swatch 24 wide gets none, and
            // one 25 wide keeps a box of 16.
            const int arrowWidth = swatch.Height() >= 8 && swatch.Width() > 24 ? 9 : 0;
            CRect box = swatch;
            box.right -= arrowWidth;
            int value = 0;
            // A cell without a readable colour shows no swatch but keeps its arrow.
            if (GetCellValue(row, column, &value)) DrawSwatch(dc, box, value);
            if (arrowWidth) {
                // The drop-down mark: a small black triangle.
                const int cx = swatch.right - arrowWidth / 2 - 1, cy = (swatch.top + swatch.bottom) / 2;
                // Three lines of 5, 3 and 1 pixels, each starting one pixel further right, form a
                // triangle that points down.
                for (int i = 0; i < 3; ++i) dc->FillSolidRect(cx - 2 + i, cy - 1 + i, 5 - 2 * i, 1, RGB(0, 0, 0));
            }
            continue;
        }
        CRect text(cell.left + kCellInset, cell.top, cell.right - 2, cell.bottom);
        const CString label = GetItemText(row, column);
        dc->DrawText(label, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void CColorCellListCtrl::OnCustomDraw(NMHDR* nmhdr, LRESULT* result) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(nmhdr);
    *result = CDRF_DODEFAULT;
    // The answer to the first stage asks for a notification per row; without it the item stage
    // would not arrive. There DrawRow paints all columns, and CDRF_SKIPDEFAULT keeps the list from
    // painting over them.
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT: {
        CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        DrawRow(dc, row, CRect(draw->nmcd.rc));
        *result = CDRF_SKIPDEFAULT;
        break;
    }
    default:
        break;
    }
}

bool IsFieldWithoutColorRule(int field) {
    static const int kFields[] = {1,   2,   3,   47,  80,  81,  99,  100, 126, 129, 132, 134,
                                  135, 152, 153, 155, 156, 157, 160, 161, 164, 168, 253};
    // A plain linear search, so the table needs no particular order.
    for (int f : kFields)
        if (f == field) return true;
    return false;
}
