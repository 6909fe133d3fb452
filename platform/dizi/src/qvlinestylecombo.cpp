// Owner-drawn combo box of the pen styles.
#include "dizi/qvlinestylecombo.h"

#include "win32/gdi.h"

#include <algorithm>

// Shows each combo item as its text followed by a sample line in the pen style that matches the
// item's index. Create forces the owner-draw styles, after which MeasureItem gives the row height
// and DrawItem paints the rows. The order in which items are added therefore decides which line
// each one shows.
IMPLEMENT_DYNAMIC(CQvLineStyleComboBox, CComboBox)

CQvLineStyleComboBox::CQvLineStyleComboBox() = default;
CQvLineStyleComboBox::~CQvLineStyleComboBox() = default;

// The variable style is removed because all rows share one height. CBS_HASSTRINGS makes the combo
// keep the item text, which DrawItem reads back with GetLBText.
BOOL CQvLineStyleComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CComboBox::Create((dwStyle & ~CBS_OWNERDRAWVARIABLE) | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, rect,
                             pParentWnd, nID);
}

void CQvLineStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = 18; }

void CQvLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const CRect r(dis->rcItem);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    const int index = static_cast<int>(dis->itemID);
    // An empty combo passes item id -1; the background is already painted by then, and there is no
    // text to fetch.
    if (index < 0 || index >= GetCount()) return;
    // The item's text at the left, then a line of the item's pen style.
    CString text;
    GetLBText(index, text);
    HGDIOBJ oldFont = ::SelectObject(
        dc, GetFont() ? GetFont()->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, fore);
    RECT tr{r.left + 4, r.top, r.left + 24, r.bottom};
    ::DrawText(dc, text.GetString(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    // Indexes past the last style stay at 4, so item 7 draws like item 4.
    const int style = std::clamp(index, 0, 4);   // PS_SOLID .. PS_DASHDOTDOT
    HPEN pen = ::CreatePen(style, 1, fore);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const int mid = (r.top + r.bottom) / 2;
    ::MoveToEx(dc, r.left + 26, mid, nullptr);
    ::LineTo(dc, std::max(r.left + 27, static_cast<int>(r.right) - 6), mid);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}
