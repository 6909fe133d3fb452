// The coloured transparent label.
#include "trade/connection/colorstatic.h"

#include "win32/afxwin.h"

IMPLEMENT_DYNAMIC(CColorStatic, CFontStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CFontStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic(int nFontHeight, BOOL bBold)
    : CFontStatic(bBold ? kBold : 0, bBold ? 0 : kBold, nFontHeight > 0 ? nFontHeight : 14),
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
    if (!GetOwnFont())
        ApplyFont();
    return GetOwnFont();
}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(GetDrawColor());
    pDC->SetBkColor(IsWindowEnabled() ? m_crBack : m_crDisabledBack);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CColorStatic::SetTextAndRepaintParent(LPCTSTR lpszText) { SetLabelText(*this, lpszText); }
