// The coloured transparent label.
#include "trade/orderentry/colorstatic.h"

#include "win32/afxwin.h"

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic(int nFontHeight, BOOL bBold)
    : m_nFontHeight(nFontHeight > 0 ? nFontHeight : 14),
      m_bBold(bBold),
      m_crText(::GetSysColor(COLOR_BTNTEXT)),
      m_crBack(::GetSysColor(COLOR_BTNFACE)),
      m_crDisabledText(::GetSysColor(COLOR_GRAYTEXT)),
      m_crDisabledBack(::GetSysColor(COLOR_BTNFACE)) {}

CColorStatic::~CColorStatic() = default;

void CColorStatic::SetTextColors(COLORREF crText, COLORREF crBack) {
    m_crText = crText;
    m_crBack = crBack;
    if (m_hWnd)
        Invalidate();
}

void CColorStatic::SetDisabledColors(COLORREF crText, COLORREF crBack) {
    m_crDisabledText = crText;
    m_crDisabledBack = crBack;
    if (m_hWnd)
        Invalidate();
}

COLORREF CColorStatic::GetDrawColor() const {
    return m_hWnd && !IsWindowEnabled() ? m_crDisabledText : m_crText;
}

CFont* CColorStatic::GetLabelFont() {
    if (!m_font.GetSafeHandle()) {
        LOGFONT lf{};
        if (CWnd* parent = m_hWnd ? GetParent() : nullptr; parent && parent->GetFont())
            parent->GetFont()->GetLogFont(&lf);
        else
            ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        lf.lfHeight = -m_nFontHeight;
        lf.lfWidth = 0;
        lf.lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
        m_font.CreateFontIndirect(&lf);
    }
    return &m_font;
}

void CColorStatic::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    SetFont(GetLabelFont(), FALSE);
}

int CColorStatic::OnCreate(LPCREATESTRUCT lpcs) {
    if (CStatic::OnCreate(lpcs) == -1)
        return -1;
    SetFont(GetLabelFont(), FALSE);
    return 0;
}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(GetDrawColor());
    pDC->SetBkColor(IsWindowEnabled() ? m_crBack : m_crDisabledBack);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CColorStatic::SetTextAndRepaintParent(LPCTSTR lpszText) {
    if (!m_hWnd)
        return;
    SetWindowText(lpszText ? lpszText : "");
    UpdateWindow();
    if (CWnd* parent = GetParent()) {
        CRect rc;
        GetWindowRect(&rc);
        parent->ScreenToClient(&rc);
        parent->InvalidateRect(&rc, TRUE);
        parent->UpdateWindow();
    }
}
