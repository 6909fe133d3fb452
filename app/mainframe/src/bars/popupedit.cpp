// CPopupEdit: the coloured message edit of notice pop-ups.
#include "app/mainframe/popupedit.h"

// Colours an edit control by answering its reflected colour message with a stored text colour,
// background colour and brush. The setters may be called before the window exists.
IMPLEMENT_DYNCREATE(CPopupEdit, CEdit)

BEGIN_MESSAGE_MAP(CPopupEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPopupEdit::CPopupEdit() = default;

CPopupEdit::~CPopupEdit() {
    m_bkBrush.DeleteObject();
    m_font.DeleteObject();
}

void CPopupEdit::SetTextColor(COLORREF color) {
    m_textColor = color;
    if (m_hWnd) Invalidate(TRUE);
}

void CPopupEdit::SetBkColor(COLORREF color) {
    m_bkColor = color;
    // A GDI object must be empty before a new handle is created in it.
    m_bkBrush.DeleteObject();
    m_bkBrush.CreateSolidBrush(color);
    if (m_hWnd) Invalidate(TRUE);
}

void CPopupEdit::SetFont(const LOGFONT* font) {
    m_font.DeleteObject();
    // Null just drops the stored font.
    if (!font) return;
    if (m_font.CreateFontIndirect(font) && m_hWnd) CEdit::SetFont(&m_font, TRUE);
}

HBRUSH CPopupEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(m_textColor);
    pDC->SetBkColor(m_bkColor);
    return GetBkBrush();
}
