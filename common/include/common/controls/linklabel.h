#pragma once
// CLinkLabel: a one-line static label drawn by itself, its text centred in
// its rectangle. In link mode (the default) the text takes the link colour,
// is underlined while the mouse is over it, shows the hand cursor, and a
// click posts kLinkClicked (wParam the label's control id, lParam the label)
// to the parent. Outside link mode the text takes the text colour and a click
// reaches the parent as WM_LBUTTONDOWN (wParam MK_LBUTTON, lParam the point
// in the label's client coordinates). The setters do not repaint.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CLinkLabel : public CStatic {
    DECLARE_DYNAMIC(CLinkLabel)
public:
    static constexpr UINT kLinkClicked = 0x473;

    CLinkLabel() = default;

    void SetLinkMode(BOOL on) { m_bLink = on != FALSE; }
    BOOL IsLinkMode() const { return m_bLink; }
    void SetText(const CString& text) { m_text = text; }
    const CString& GetText() const { return m_text; }
    void SetBackgroundColor(COLORREF colour) { m_crBack = colour; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetLinkColor(COLORREF colour) { m_crLink = colour; }
    BOOL IsHovered() const { return m_bHovered; }

    // Draws the label into a DC at its client origin.
    void DrawTo(CDC* pDC);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    // Mouse moves go through this operation so that a subclass can take them.
    virtual void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bHovered = false;
    bool m_bLink = true;
    CString m_text;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crLink = RGB(0, 0, 255);
};
