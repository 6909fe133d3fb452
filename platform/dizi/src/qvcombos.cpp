// Owner-drawn combo boxes: line widths, and items in a colour scheme.
#include "dizi/qvcombos.h"

#include "win32/gdi.h"

#include <algorithm>

namespace {

// The fixed and variable owner-draw styles exclude each other, so both Create methods strip the
// variable one before adding these. CBS_HASSTRINGS makes the control keep the item text that
// ItemText reads back.
constexpr DWORD kOwnerDraw = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

HFONT DefaultFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
}

// An index outside the list gives an empty string, so callers may pass the -1 that GetCurSel
// returns when nothing is selected.
CString ItemText(const CComboBox& box, int index) {
    CString s;
    if (index >= 0 && index < box.GetCount()) box.GetLBText(index, s);
    return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CQvLineWidthComboBox, CComboBox)

CQvLineWidthComboBox::CQvLineWidthComboBox() = default;
CQvLineWidthComboBox::~CQvLineWidthComboBox() = default;

BOOL CQvLineWidthComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CComboBox::Create((dwStyle & ~CBS_OWNERDRAWVARIABLE) | kOwnerDraw, rect, pParentWnd, nID);
}

void CQvLineWidthComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = 18; }

// Needs an existing window. The strings go in only while the list is empty, so a second call adds
// no duplicates and just fits the field to the current font.
void CQvLineWidthComboBox::FillWidths() {
    if (GetCount() == 0)
        for (const char* width : {"1", "2", "3", "4", "5"}) AddString(width);
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize digit = dc.GetTextExtent("1", 1);
    if (old) dc.SelectObject(old);
    // Index -1 addresses the selection field; the list rows keep the height from MeasureItem.
    if (digit.cy > 0) SetItemHeight(-1, static_cast<UINT>(digit.cy));
}

void CQvLineWidthComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const CRect r(dis->rcItem);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    Fill(dc, r, back);
    // An empty combo box sends -1 in the unsigned itemID. The cast makes it negative, and the item
    // stays plain background.
    const int index = static_cast<int>(dis->itemID);
    if (index < 0 || index >= GetCount()) return;
    // The item's text at the left, then the line as thick as its position.
    const CString text = ItemText(*this, index);
    HGDIOBJ oldFont = ::SelectObject(dc, GetFont() ? GetFont()->GetSafeHandle() : DefaultFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, fore);
    RECT tr{r.left + 4, r.top, r.left + 24, r.bottom};
    ::DrawText(dc, text.GetString(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    // The thickness comes from the position and not from the text, so the strings must stay in
    // ascending order from "1".
    const int width = index + 1;
    const int mid = (r.top + r.bottom) / 2;
    // The bottom is computed from the top, so odd widths lose no pixel: with mid at 9, index 2
    // covers 8 to 11 and index 3 covers 7 to 11. The std::max leaves one pixel of length in a very
    // narrow item.
    const RECT line{r.left + 26, mid - width / 2, std::max(r.left + 27, static_cast<int>(r.right) - 6), mid - width / 2 + width};
    Fill(dc, line, fore);
}

IMPLEMENT_DYNAMIC(CQVCustomizeComboBox, CComboBox)

CQVCustomizeComboBox::CQVCustomizeComboBox()
    : m_crBack(::GetSysColor(COLOR_WINDOW)), m_crText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_crBorder(::GetSysColor(COLOR_BTNSHADOW)) {}
CQVCustomizeComboBox::~CQVCustomizeComboBox() = default;

BOOL CQVCustomizeComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CComboBox::Create((dwStyle & ~CBS_OWNERDRAWVARIABLE) | kOwnerDraw, rect, pParentWnd, nID);
}

void CQVCustomizeComboBox::SetFont(CFont* pFont, BOOL bRedraw) {
    // Just the handle is kept for measuring and painting, so the font must outlive its use here.
    // Null brings back the default GUI font.
    m_hFont = pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    CComboBox::SetFont(pFont, bRedraw);
}

void CQVCustomizeComboBox::SetComboBackClr(COLORREF color) {
    m_crBack = color;
    if (m_hWnd) Invalidate();
}

void CQVCustomizeComboBox::SetComboForeClr(COLORREF color) {
    m_crText = color;
    if (m_hWnd) Invalidate();
}

void CQVCustomizeComboBox::SetComboBorderClr(COLORREF color) {
    m_crBorder = color;
    if (m_hWnd) Invalidate();
}

void CQVCustomizeComboBox::SetCurSelString(LPCSTR text) {
    // This text takes precedence over the selected item in GetFieldText. Null or an empty string
    // lets the selection show again.
    m_strField = text ? text : "";
    if (m_hWnd) Invalidate();
}

CString CQVCustomizeComboBox::GetFieldText() const {
    if (!m_strField.IsEmpty()) return m_strField;
    return m_hWnd ? ItemText(*this, GetCurSel()) : CString();
}

void CQVCustomizeComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : DefaultFont());
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // A text height of 13 gives 17, and one of 7 gives the minimum of 12.
    mis->itemHeight = static_cast<UINT>(std::max(12, static_cast<int>(tm.tmHeight) + 4));
}

// Leaves the font, text colour and background mode set for the DrawText that follows, so callers
// must wrap it in SaveDC and RestoreDC. A selected item swaps the two colours.
void CQVCustomizeComboBox::DrawField(HDC dc, const CRect& r, bool selected) {
    Fill(dc, r, selected ? m_crText : m_crBack);
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : DefaultFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, selected ? m_crBack : m_crText);
    (void)old;
}

void CQVCustomizeComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const CRect r(dis->rcItem);
    // The closed field is not painted as selected and takes its text from GetFieldText, so a
    // SetCurSelString text appears there and not in the dropped list.
    const bool field = (dis->itemState & ODS_COMBOBOXEDIT) != 0;
    const bool selected = !field && (dis->itemState & ODS_SELECTED) != 0;
    const int saved = ::SaveDC(dc);
    DrawField(dc, r, selected);
    const int index = static_cast<int>(dis->itemID);
    const CString text = field ? GetFieldText() : ItemText(*this, index);
    RECT tr{r.left + 3, r.top, r.right - 2, r.bottom};
    ::DrawText(dc, text.GetString(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::RestoreDC(dc, saved);
}

// Paints the closed combo box at the origin of the given DC, using the window's pixel size as DC
// units. To place it elsewhere, the caller has to shift the origin.
void CQVCustomizeComboBox::Printing(CDC* pDC) {
    if (!pDC || !m_hWnd) return;
    HDC dc = pDC->GetSafeHdc();
    CRect w;
    GetWindowRect(&w);
    const CRect r(0, 0, w.Width(), w.Height());
    const int saved = ::SaveDC(dc);
    Fill(dc, r, m_crBorder);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    // A narrow field gives the arrow half its width: 20 inside the border leaves 10 for each.
    const int arrowW = std::min(16, inner.Width() / 2);
    CRect text = inner;
    text.right -= arrowW;
    DrawField(dc, text, false);
    RECT tr{text.left + 3, text.top, text.right - 2, text.bottom};
    const CString s = GetFieldText();
    ::DrawText(dc, s.GetString(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The drop-down arrow on the field's colour.
    CRect arrow(text.right, inner.top, inner.right, inner.bottom);
    Fill(dc, arrow, m_crBack);
    const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        // Each row loses one unit at both ends, so the widths 7, 5, 3 and 1 form a triangle
        // pointing down.
        const RECT row{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i};
        Fill(dc, row, m_crText);
    }
    ::RestoreDC(dc, saved);
}
