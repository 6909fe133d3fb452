// The report list with colour columns, under the colour rule dialogs' names.
#include "common/paint/colorcelllist.h"

#include <cstdlib>
#include <cstring>

// Wraps the colour grid list with cell access by integer value, stricter parsing and a default
// colour of its own. Values pass through the cell text as six hex digits, and palette requests
// combine the base list's colours with m_defaultColor. Painting and the popup remain the base
// class's work.
IMPLEMENT_DYNAMIC(CColorCellListCtrl, CColorGridListCtrl)

CColorCellListCtrl::CColorCellListCtrl() = default;
CColorCellListCtrl::~CColorCellListCtrl() = default;

void CColorCellListCtrl::SetCurrentCell(int row, int column) {
    // The base keeps its edit cell and painted row apart from the list control's own selection, so
    // all three are set to agree.
    SetEditCell(row, column);
    SetSelectedRow(row);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CColorCellListCtrl::SetPalette(int count, const COLORREF* colors) {
    CColorGridListCtrl::SetPalette(count, colors, static_cast<int>(m_defaultColor));
}

CString CColorCellListCtrl::FormatValue(int value) {
    return CColorGridListCtrl::ColorToText(static_cast<COLORREF>(value));
}

int CColorCellListCtrl::ParseValue(const CString& text) {
    if (text.GetLength() < 6) return -1;
    const char* s = text.GetString();
    // strchr also finds the terminating zero of its search string, so a zero character needs its
    // own test.
    for (int i = 0; i < 6; ++i)
        if (!std::strchr("0123456789abcdefABCDEF", s[i]) || s[i] == '\0') return -1;
    auto byte = [s](int at) {
        const char pair[3] = {s[at], s[at + 1], '\0'};
        return static_cast<BYTE>(std::strtoul(pair, nullptr, 16));
    };
    // FF8000 gives red 255, green 128, blue 0, which is 33023 as an integer. The top byte is
    // always 0, so no colour can equal the failure value -1.
    return static_cast<int>(RGB(byte(0), byte(2), byte(4)));
}

BOOL CColorCellListCtrl::SetCellValue(int row, int column, int value) {
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    return SetItemText(row, column, FormatValue(value));
}

BOOL CColorCellListCtrl::GetCellValue(int row, int column, int* value) {
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    const CString text = GetItemText(row, column);
    if (text.IsEmpty()) return FALSE;
    const int parsed = ParseValue(text);
    if (parsed == -1) return FALSE;
    // Written only on success; a null pointer turns the call into a plain check.
    if (value) *value = parsed;
    return TRUE;
}

BOOL CColorCellListCtrl::GetEditInfo(int row, int column, int* count, const COLORREF** palette,
                                     COLORREF* defaultColor) {
    int n = 0, extra = 0;
    COLORREF* colours = nullptr;
    // The base must be named here: this class's GetPalette calls GetEditInfo, and an unqualified
    // call would recurse without end.
    CColorGridListCtrl::GetPalette(row, column, &n, &colours, &extra);
    if (count) *count = n;
    if (palette) *palette = colours;
    if (defaultColor) *defaultColor = m_defaultColor;
    return TRUE;
}

BOOL CColorCellListCtrl::GetPalette(int row, int column, int* count, COLORREF** colours, int* extra) {
    int n = 0;
    const COLORREF* palette = nullptr;
    COLORREF defaultColor = 0;
    // GetEditInfo returns TRUE even without a palette, so the count and pointer are what decide.
    if (!GetEditInfo(row, column, &n, &palette, &defaultColor) || n <= 0 || !palette) return FALSE;
    if (count) *count = n;
    if (colours) *colours = const_cast<COLORREF*>(palette);
    if (extra) *extra = static_cast<int>(defaultColor);
    return TRUE;
}

BOOL CColorCellListCtrl::OpenEditor(int row, int column) {
    CColorGridListCtrl::OpenColorPopup(row, column);
    // OpenColorPopup returns nothing, so the outcome is read from the edit cell, which it sets
    // before creating the popup and clears when creation fails.
    return GetEditCell(nullptr, nullptr);
}

// The disabled look follows the window, not the item state the base DrawItem uses.
void CColorCellListCtrl::DrawRow(CDC* dc, int row, const CRect&) { PaintRow(dc, row, !IsWindowEnabled()); }

void CColorCellListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct) return;
    DrawRow(CDC::FromHandle(lpDrawItemStruct->hDC), static_cast<int>(lpDrawItemStruct->itemID),
            CRect(lpDrawItemStruct->rcItem));
}

bool IsFieldWithoutColorRule(int field) {
    static const int kFields[] = {1,   2,   3,   47,  80,  81,  99,  100, 126, 129, 132, 134,
                                  135, 152, 153, 155, 156, 157, 160, 161, 164, 168, 253};
    // The whole table is scanned, so its order does not matter for lookups.
    for (int f : kFields)
        if (f == field) return true;
    return false;
}
