// The check box drawn in its own colours.
#include "trade/strategy/colorcheckbutton.h"

#include "win32/afxwin.h"

// Colours a check box by answering the colour request its parent reflects back: the setters keep
// one pair of colours for the enabled state and one for the disabled, and CtlColor loads the
// matching pair.
IMPLEMENT_DYNAMIC(CColorCheckButton, CButton)

BEGIN_MESSAGE_MAP(CColorCheckButton, CButton)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorCheckButton::CColorCheckButton()
    : m_crText(::GetSysColor(COLOR_BTNTEXT)),
      m_crBack(::GetSysColor(COLOR_BTNFACE)),
      m_crDisabledText(::GetSysColor(COLOR_GRAYTEXT)),
      m_crDisabledBack(::GetSysColor(COLOR_BTNFACE)) {}

CColorCheckButton::~CColorCheckButton() = default;

void CColorCheckButton::SetTextColors(COLORREF crText, COLORREF crBack) {
    m_crText = crText;
    m_crBack = crBack;
    // Before the window exists the colours are just stored, and the first paint picks them up.
    if (m_hWnd)
        Invalidate();
}

void CColorCheckButton::SetDisabledColors(COLORREF crText, COLORREF crBack) {
    m_crDisabledText = crText;
    m_crDisabledBack = crBack;
    if (m_hWnd)
        Invalidate();
}

HBRUSH CColorCheckButton::CtlColor(CDC* pDC, UINT) {
    const BOOL enabled = IsWindowEnabled();
    pDC->SetTextColor(enabled ? m_crText : m_crDisabledText);
    pDC->SetBkColor(enabled ? m_crBack : m_crDisabledBack);
    pDC->SetBkMode(TRANSPARENT);
    // A null brush paints nothing, leaving what lies behind the box visible.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
