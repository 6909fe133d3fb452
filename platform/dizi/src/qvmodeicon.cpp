// The picture toggle.
#include "dizi/qvmodeicon.h"

// Paints a two-state picture that flips when clicked and tells its parent with BN_CLICKED, as a
// button would.
IMPLEMENT_DYNAMIC(CQVModeIcon, CWnd)

BEGIN_MESSAGE_MAP(CQVModeIcon, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CQVModeIcon::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CQVModeIcon::SetImage(CImageList* images, int index, int width, int height) {
    // Only the pointer is kept, so the image list must outlive its use here.
    m_pImages = images;
    m_nIndex = index;
    m_size = CSize(width, height);
    if (m_hWnd) Invalidate(FALSE);
}

// Sets the state without telling the parent; only a click sends the notification.
void CQVModeIcon::SetCheck(BOOL check) {
    m_bChecked = check ? TRUE : FALSE;
    if (m_hWnd) Invalidate(FALSE);
}

void CQVModeIcon::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_bChecked ? RGB(255, 255, 255) : ::GetSysColor(COLOR_BTNFACE));
    if (m_pImages && m_nIndex >= 0) {
        // A 16 pixel image in a width of 24 starts at 4, or at 5 when checked, which makes it look
        // pressed in.
        const CPoint at(r.left + (r.Width() - m_size.cx) / 2 + (m_bChecked ? 1 : 0),
                        r.top + (r.Height() - m_size.cy) / 2 + (m_bChecked ? 1 : 0));
        m_pImages->Draw(&dc, m_nIndex, at, ILD_TRANSPARENT);
    }
    if (m_bChecked) dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

BOOL CQVModeIcon::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CQVModeIcon::OnLButtonDown(UINT, CPoint) {
    // The state flips before the message goes out, so the parent's handler already sees the new
    // one.
    SetCheck(!m_bChecked);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}
