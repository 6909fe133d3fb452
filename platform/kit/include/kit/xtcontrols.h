#pragma once
// The kit's small controls: the flat combo box and the hyperlink.
#include "win32/ctrl.h"

// A drop-down list drawn flat: one frame that lights up when the mouse is
// over it or it has the focus, the selected text and a drop arrow. Editable
// combos (CBS_DROPDOWN) keep the window layer's own drawing of their field.
class CXTFlatComboBox : public CComboBox {
    DECLARE_DYNAMIC(CXTFlatComboBox)
public:
    CXTFlatComboBox();
    ~CXTFlatComboBox() override;

    BOOL IsHot() const { return m_bHot; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bHot = FALSE;
    BOOL m_bTracking = FALSE;
};

// A static text that acts as a link: drawn in the link colour and underlined,
// a hand cursor over it, and a click reported to the parent (WM_COMMAND with
// STN_CLICKED). Visited links take the visited colour.
class CXTHyperLink : public CStatic {
    DECLARE_DYNAMIC(CXTHyperLink)
public:
    CXTHyperLink();
    ~CXTHyperLink() override;

    void SetURL(LPCTSTR lpszURL) { m_strURL = lpszURL ? lpszURL : ""; }
    CString GetURL() const { return m_strURL; }
    // Link, visited and hover colours.
    void SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover);
    COLORREF GetLinkColor() const { return m_clrLink; }
    COLORREF GetVisitedColor() const { return m_clrVisited; }
    COLORREF GetHoverColor() const { return m_clrHover; }
    void SetVisited(BOOL bVisited = TRUE);
    BOOL IsVisited() const { return m_bVisited; }
    void SetUnderline(BOOL bUnderline = TRUE) { m_bUnderline = bUnderline; }
    BOOL IsHot() const { return m_bHot; }

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void Clicked();
    CString m_strURL;
    COLORREF m_clrLink;
    COLORREF m_clrVisited;
    COLORREF m_clrHover;
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderline = TRUE;
    BOOL m_bHot = FALSE;
    BOOL m_bTracking = FALSE;
};
