// CFormView: a scroll view holding the controls of a dialog template.
#include "dlg/template_controls.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/formview.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT nIDTemplate) : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate) {}
CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

CFormView::~CFormView() {
    if (m_hFormFont) ::DeleteObject(m_hFormFont);
}

BOOL CFormView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    DlgTemplateEx t;
    bool found = m_lpszTemplateName ? AfxFindDialogTemplate(m_lpszTemplateName, t) : AfxFindDialogTemplate(m_nIDTemplate, t);
    if (!found) {
        std::fprintf(stderr, "form view: no dialog template %u\n", m_nIDTemplate);
        return FALSE;
    }
    SIZE base{};
    if (m_hFormFont) ::DeleteObject(m_hFormFont);
    m_hFormFont = win32ui::CreateTemplateFont(t, &base);
    // The view is a control parent: Tab moves through its controls and into
    // child dialogs, as in a dialog.
    if (!CScrollView::CreateEx(WS_EX_CONTROLPARENT, lpszClassName, lpszWindowName, (dwStyle | WS_CHILD) & ~WS_BORDER, rect,
                               pParentWnd, nID, pContext))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFormFont), FALSE);
    // The template's controls need the standard control classes, as a
    // dialog's do, also when no dialog was made before.
    InitCommonControls();
    if (!win32ui::CreateTemplateControls(m_hWnd, t, m_hFormFont, base)) {
        DestroyWindow();
        return FALSE;
    }
    RECT size = win32ui::TemplatePixels(base, 0, 0, t.cx, t.cy);
    SetScrollSizes(MM_TEXT, CSize(size.right - size.left, size.bottom - size.top));
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    // Controls take the members' values, as a dialog's at its start.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // Keys of the frame's accelerators come first; the form takes the dialog keys.
    return ::IsDialogMessage(m_hWnd, pMsg);
}
