#pragma once
// CMsgWnd: a plain child window that covers a pane frame with one centred
// line of text when the frame has nothing to show (a warrant page's area
// whose list is not set yet). The pane frame creates it, places it over its
// client area, fills in the text and shows or hides it; the window keeps the
// text, its owner and its shown state, and paints.
#include "win32/afxwin.h"

#include <memory>

class CFontSet;

class CMsgWnd : public CWnd {
    DECLARE_DYNCREATE(CMsgWnd)
public:
    CMsgWnd();
    ~CMsgWnd() override;

    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetText(const CString& text) { m_strText = text; }
    const CString& GetText() const { return m_strText; }
    // SW_SHOW for TRUE, SW_HIDE for FALSE; the flag is kept.
    void Show(BOOL show);
    BOOL IsShown() const { return m_bShown; }
    // Paints the message into `dc`: the client rectangle in colour-scheme
    // entry 20, the text centred on one line in entry 21. Nothing without a
    // colour scheme; a null context does nothing.
    virtual void DrawTo(CDC* dc);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT, int, int) {}
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    CWnd* m_pOwner = nullptr;
    BOOL m_bShown = FALSE;
    std::unique_ptr<CFontSet> m_pFonts;
};
