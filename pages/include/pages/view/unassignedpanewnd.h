#pragma once
// CUnassignedPaneWnd: the pane of an area tab that has no mode yet (a new
// tab, an area made by a split, a pasted empty tab). It shows the no-mode
// title in the middle of a box whose light and dark edges swap every second;
// a click or Enter on the active area's pane asks its frame for the choice
// of a mode (command 6102).
#include "pages/view/panewnd.h"

class CUnassignedPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CUnassignedPaneWnd)
public:
    CUnassignedPaneWnd();
    ~CUnassignedPaneWnd() override;

    void DrawBackground(CDC* pDC) override;
    void PrintInRect(CDC* pDC, int scale, int page, RECT rect, int dx, int dy) override;
    void DrawContent(CDC* pDC, int scale) override;
    // Fills the client area and draws the title and its box, the edges the
    // other way round while highlighted.
    virtual void DrawBox(CDC* pDC, BOOL highlight);

    // The text size that fits the title into two thirds of the width: 32, 20
    // or 10 (measured on `pDC`, or on a client DC when null).
    int ChooseTextSize(CDC* pDC);
    int GetTextSize() const { return m_nTextSize; }
    BOOL IsHighlighted() const { return m_bHighlight; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnFontsChanged(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bHighlight = FALSE;
    int m_nTextSize = 0;
};
