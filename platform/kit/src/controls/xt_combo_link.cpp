// The flat combo box and the hyperlink.
#include "controls/xt_theme.h"
#include "kit/xtcontrols.h"
#include "win32/wnddc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTFlatComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CXTHyperLink, CStatic)

namespace {

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

bool Track(HWND h, BOOL& tracking) {
    if (tracking) return true;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = h;
    tracking = ::TrackMouseEvent(&tme);
    return tracking;
}

} // namespace

// ---------------------------------------------------------------------------
// Flat combo box

BEGIN_MESSAGE_MAP(CXTFlatComboBox, CComboBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CXTFlatComboBox::CXTFlatComboBox() = default;

CXTFlatComboBox::~CXTFlatComboBox() = default;

void CXTFlatComboBox::OnPaint() {
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
        Default();  // an editable combo keeps its field's own drawing
        return;
    }
    using namespace xtkit;
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    BOOL enabled = IsWindowEnabled();
    BOOL lit = enabled && (m_bHot || ::GetFocus() == m_hWnd);
    dc.FillSolidRect(&rc, enabled ? kWindow : kSurface);
    Frame(&dc, rc, lit ? kAccent : kBorder);
    // The drop button: a chevron in a strip at the right.
    int bw = std::min(18, static_cast<int>(rc.Width()) / 2);
    CRect btn(rc.right - bw, rc.top + 1, rc.right - 1, rc.bottom - 1);
    if (lit) dc.FillSolidRect(&btn, kHover);
    COLORREF arrow = enabled ? kTextMuted : kTextDisabled;
    int cx = btn.left + btn.Width() / 2, cy = btn.top + btn.Height() / 2 - 1;
    for (int k = 0; k < 4; ++k) dc.FillSolidRect(cx - 3 + k, cy + k, 7 - 2 * k, 1, arrow);
    // The selected item's text.
    CString text;
    int sel = GetCurSel();
    if (sel >= 0) GetLBText(sel, text);
    if (!text.IsEmpty()) {
        CFont* font = GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(enabled ? kText : kTextDisabled);
        CRect rt(rc.left + 5, rc.top, btn.left - 2, rc.bottom);
        dc.DrawText(text, &rt, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (old) dc.SelectObject(old);
    }
}

BOOL CXTFlatComboBox::OnEraseBkgnd(CDC* pDC) {
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) return CComboBox::OnEraseBkgnd(pDC);
    return TRUE;
}

void CXTFlatComboBox::OnMouseMove(UINT nFlags, CPoint point) {
    Track(m_hWnd, m_bTracking);
    if (!m_bHot) {
        m_bHot = TRUE;
        Invalidate(FALSE);
    }
    CComboBox::OnMouseMove(nFlags, point);
}

void CXTFlatComboBox::OnMouseLeave() {
    m_bTracking = FALSE;
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate(FALSE);
    }
    CComboBox::OnMouseLeave();
}

void CXTFlatComboBox::OnSetFocus(CWnd* pOldWnd) {
    CComboBox::OnSetFocus(pOldWnd);
    Invalidate(FALSE);
}

void CXTFlatComboBox::OnKillFocus(CWnd* pNewWnd) {
    CComboBox::OnKillFocus(pNewWnd);
    if (m_hWnd) Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Hyperlink

BEGIN_MESSAGE_MAP(CXTHyperLink, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CXTHyperLink::CXTHyperLink()
    : m_clrLink(xtkit::kLink), m_clrVisited(xtkit::kLinkVisited), m_clrHover(xtkit::kAccentDark) {}

CXTHyperLink::~CXTHyperLink() = default;

void CXTHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // Clicks must reach the control.
    ModifyStyle(0, SS_NOTIFY);
}

void CXTHyperLink::SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover) {
    m_clrLink = clrLink;
    m_clrVisited = clrVisited;
    m_clrHover = clrHover;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTHyperLink::SetVisited(BOOL bVisited) {
    m_bVisited = bVisited;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTHyperLink::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The parent's background, as a static asks for it.
    CWnd* parent = GetParent();
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORSTATIC,
                                                                            reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                                            reinterpret_cast<LPARAM>(m_hWnd)))
                          : nullptr;
    if (brush)
        dc.FillRect(&rc, CBrush::FromHandle(brush));
    else
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
    CString text;
    GetWindowText(text);
    if (text.IsEmpty()) return;
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    COLORREF clr = m_bHot ? m_clrHover : (m_bVisited ? m_clrVisited : m_clrLink);
    if (!IsWindowEnabled()) clr = xtkit::kTextDisabled;
    dc.SetTextColor(clr);
    DWORD style = GetStyle();
    UINT align = (style & SS_CENTER) ? DT_CENTER : ((style & SS_RIGHT) ? DT_RIGHT : DT_LEFT);
    CRect rt = rc;
    dc.DrawText(text, &rt, align | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (m_bUnderline) {
        CSize sz = dc.GetTextExtent(text);
        int w = std::min(static_cast<int>(sz.cx), static_cast<int>(rc.Width()));
        int x = align == DT_CENTER ? rc.left + (rc.Width() - w) / 2 : (align == DT_RIGHT ? rc.right - w : rc.left);
        dc.FillSolidRect(x, rc.top + std::min(static_cast<int>(sz.cy), static_cast<int>(rc.Height())) - 1, w, 1, clr);
    }
    if (old) dc.SelectObject(old);
}

BOOL CXTHyperLink::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    Track(m_hWnd, m_bTracking);
    if (!m_bHot) {
        m_bHot = TRUE;
        Invalidate(FALSE);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CXTHyperLink::OnMouseLeave() {
    m_bTracking = FALSE;
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate(FALSE);
    }
    CStatic::OnMouseLeave();
}

void CXTHyperLink::Clicked() {
    m_bVisited = TRUE;
    Invalidate(FALSE);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), STN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CXTHyperLink::OnLButtonUp(UINT nFlags, CPoint point) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        Clicked();  // the parent may destroy the link while it handles the click
        return;
    }
    CStatic::OnLButtonUp(nFlags, point);
}

BOOL CXTHyperLink::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

UINT CXTHyperLink::OnGetDlgCode() { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

void CXTHyperLink::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE || nChar == VK_RETURN) {
        Clicked();
        return;
    }
    CStatic::OnKeyDown(nChar, nRepCnt, nFlags);
}
