// The kit's list header: frozen columns and the kit's look.
#include "controls/xt_theme.h"
#include "kit/xtheaderctrl.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <vector>

#ifndef ODT_HEADER
#define ODT_HEADER 100
#endif

IMPLEMENT_DYNAMIC(CXTHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CXTHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CXTHeaderCtrl::CXTHeaderCtrl() = default;

CXTHeaderCtrl::~CXTHeaderCtrl() = default;

void CXTHeaderCtrl::FreezeColumn(int nCol) {
    if (nCol >= 0) m_frozen.insert(nCol);
}

void CXTHeaderCtrl::UnfreezeColumn(int nCol) { m_frozen.erase(nCol); }

void CXTHeaderCtrl::ThawAllColumns() { m_frozen.clear(); }

// Records the sorted column and its direction and returns the previous column, so a caller can put
// it back. It may run before the window exists, in which case the first paint shows the mark.
int CXTHeaderCtrl::SetSortImage(int nCol, BOOL bAsc) {
    int old = m_nSortedCol;
    m_nSortedCol = nCol;
    m_bAscending = bAsc;
    if (m_hWnd) Invalidate(FALSE);
    return old;
}

int CXTHeaderCtrl::GetSortedCol(BOOL* pbAscending) const {
    if (pbAscending) *pbAscending = m_bAscending;
    return m_nSortedCol;
}

// Gives the index of the item whose divider lies under pt, in client coordinates, or -1 anywhere
// else. The mouse and cursor handlers share it, so all of them agree on what counts as a frozen
// edge.
int CXTHeaderCtrl::HitTestDivider(CPoint pt) const {
    HDHITTESTINFO hi{};
    hi.pt = pt;
    HitTest(&hi);
    return (hi.flags & HHT_ONDIVIDER) ? hi.iItem : -1;
}

void CXTHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    int divider = HitTestDivider(point);
    if (divider >= 0 && IsColFrozen(divider)) return;  // a frozen edge does not move
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CXTHeaderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    int divider = HitTestDivider(point);
    if (divider >= 0 && IsColFrozen(divider)) return;  // nor fits its width
    CHeaderCtrl::OnLButtonDblClk(nFlags, point);
}

// This message carries no point, so the pointer is read in screen coordinates and converted. TRUE
// ends the handling before the base class can show its sizing cursor over an edge that
// OnLButtonDown refuses to drag.
BOOL CXTHeaderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int divider = HitTestDivider(pt);
    if (divider >= 0 && IsColFrozen(divider)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    return CHeaderCtrl::OnSetCursor(pWnd, nHitTest, message);
}

// OnPaint fills the whole client area itself, so erasing first would just add flicker.
BOOL CXTHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    using namespace xtkit;
    dc.FillSolidRect(&client, kSurface);
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, RGB(0xD5, 0xD9, 0xDE));
    int n = GetItemCount();
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < n; ++i) {
        CRect rc;
        if (!GetItemRect(i, &rc)) continue;
        char text[260] = {};
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        GetItem(i, &item);
        // The control paints itself, so an owner-drawn item is handed straight to DrawItem. The
        // continue leaves the divider, sort mark and text of that item to DrawItem.
        if (item.fmt & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_HEADER;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = m_hWnd;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = rc;
            DrawItem(&dis);
            continue;
        }
        dc.FillSolidRect(rc.right - 1, rc.top + 4, 1, std::max(0, rc.Height() - 8), RGB(0xD5, 0xD9, 0xDE));
        CRect rt = rc;
        rt.DeflateRect(6, 0);
        if (i == m_nSortedCol && rt.Width() > 14) {
            // The sort mark at the right end: a small triangle.
            // Up for an ascending sort, down for a descending one.
            int x0 = rt.right - 8, y0 = rt.top + rt.Height() / 2 - 2;
            for (int k = 0; k < 4; ++k) {
                // The rows are 7, 5, 3 and 1 pixels wide for k = 0 to 3. Ascending puts the widest
                // row at y0 + 3 and the tip at y0; descending starts with the widest row at y0.
                int y = m_bAscending ? y0 + 3 - k : y0 + k;
                dc.FillSolidRect(x0 + k, y, 7 - 2 * k, 1, kTextMuted);
            }
            // The mark starts 8 pixels from the right edge, so cutting 13 keeps a gap of 5 between
            // it and the text.
            rt.right -= 13;
        }
        UINT align = DT_LEFT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
        dc.SetTextColor(IsWindowEnabled() ? RGB(0x3A, 0x40, 0x48) : kTextDisabled);
        dc.DrawText(text, -1, &rt, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (old) dc.SelectObject(old);
}
