#pragma once
// CFormView: a view whose controls come from a dialog template, laid out in
// the template's font, with the dialog keyboard (Tab, arrows in groups) and
// data exchange at the first update; it scrolls when its frame is smaller
// than the template.
#include "win32/afxwin.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    ~CFormView() override;
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCSTR lpszTemplateName);
    void OnDraw(CDC*) override {}

private:
    UINT m_nIDTemplate = 0;
    HFONT m_hFormFont = nullptr;
};
