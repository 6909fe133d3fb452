// The column of wizard steps.
#include "dizi/verticaltab.h"

#include <algorithm>

// Draws a column of two-line items, marks the active one and tells the parent when a click picks
// another. The item list and m_nActive drive everything: changes to them only request a repaint,
// and OnPaint redraws the whole column. GetItemRect supplies the geometry for both painting and
// hit testing, so what is drawn and what can be clicked stay in step.
IMPLEMENT_DYNAMIC(CVerticalTab, CWnd)

BEGIN_MESSAGE_MAP(CVerticalTab, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CVerticalTab::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CVerticalTab::RemoveAllItems() {
    m_items.clear();
    // The old index would point into an empty list; -1 means that no item is active.
    m_nActive = -1;
    if (m_hWnd) Invalidate(FALSE);
}

int CVerticalTab::AddItem(LPCSTR title, LPCSTR second) {
    m_items.push_back(Item{title ? title : "", second ? second : ""});
    if (m_hWnd) Invalidate(FALSE);
    return GetItemCount() - 1;
}

CString CVerticalTab::GetItemTitle(int index) const {
    return index >= 0 && index < GetItemCount() ? CString(m_items[index].title.c_str()) : CString();
}

CString CVerticalTab::GetItemSecondLine(int index) const {
    return index >= 0 && index < GetItemCount() ? CString(m_items[index].second.c_str()) : CString();
}

// An index out of range clears the selection. The parent is not notified here, so code can move
// the marker without setting off its own command handler.
void CVerticalTab::SetActiveItem(int index) {
    m_nActive = index >= 0 && index < GetItemCount() ? index : -1;
    if (m_hWnd) Invalidate(FALSE);
}

void CVerticalTab::SetTextFont(CFont* font) {
    // Only the handle is kept, so the font must stay alive for as long as this control uses it.
    // Null goes back to the default GUI font.
    m_hFont = font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
    if (m_hWnd) Invalidate(FALSE);
}

int CVerticalTab::ItemHeight() const {
    // A memory DC is enough to measure the font, so this works before the window exists. A text
    // height of 13 gives 2 * 13 + 14 = 40 pixels.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return 2 * tm.tmHeight + 14;   // two lines and their margins
}

CRect CVerticalTab::GetItemRect(int index) const {
    // Without a window there is no client width, so the answer is an empty rectangle, which no
    // point can hit.
    if (index < 0 || index >= GetItemCount() || !m_hWnd) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    const int h = ItemHeight();
    return CRect(client.left, client.top + index * h, client.right, client.top + (index + 1) * h);
}

void CVerticalTab::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CFont* oldFont = dc.SelectObject(CFont::FromHandle(m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r = GetItemRect(i);
        const bool active = i == m_nActive;
        if (active) {
            dc.FillSolidRect(&r, ::GetSysColor(COLOR_HIGHLIGHT));
            // A marker pointing at the page.
            const int mid = (r.top + r.bottom) / 2;
            // Five columns form a triangle with its tip at the right edge: k = 0 is 1 pixel high,
            // and k = 4, four pixels further left, is 9 high.
            for (int k = 0; k < 5; ++k) dc.FillSolidRect(r.right - 1 - k, mid - k, 1, 2 * k + 1, ::GetSysColor(COLOR_BTNFACE));
        }
        dc.SetTextColor(::GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        dc.TextOut(r.left + 8, r.top + 5, m_items[i].title.c_str(), static_cast<int>(m_items[i].title.size()));
        dc.SetTextColor(::GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
        dc.TextOut(r.left + 16, r.top + 8 + tm.tmHeight, m_items[i].second.c_str(), static_cast<int>(m_items[i].second.size()));
        // The line is left out below the last item, below the active one and directly above it,
        // where the highlight already marks the border.
        if (!active && i + 1 < GetItemCount() && i + 1 != m_nActive)
            dc.FillSolidRect(r.left + 6, r.bottom - 1, r.Width() - 12, 1, ::GetSysColor(COLOR_BTNSHADOW));
    }
    dc.SelectObject(oldFont);
}

BOOL CVerticalTab::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CVerticalTab::OnLButtonDown(UINT, CPoint point) {
    // While m_nFixed is zero or more, clicks do nothing; SetActiveItem still works from code.
    if (m_nFixed >= 0) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).PtInRect(point)) {
            if (i == m_nActive) return;
            // The new item is set before the message goes out, because SendMessage runs the
            // parent's handler at once and that handler should find the new choice. A click on the
            // active item sends nothing.
            SetActiveItem(i);
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kItemChosen), reinterpret_cast<LPARAM>(m_hWnd));
            return;
        }
    }
}
