#pragma once
// A flat scroll bar drawn in the colour scheme's style, for quote lists that
// paint themselves. It sends its parent WM_VSCROLL (SBS_VERT) or WM_HSCROLL
// with the SB_ codes of a standard scroll bar: arrows give SB_LINEUP/DOWN,
// the track SB_PAGEUP/DOWN, dragging the thumb SB_THUMBTRACK with the track
// position, then SB_THUMBPOSITION and SB_ENDSCROLL. As with a standard scroll
// bar the position changes only when the parent sets it.
#include "win32/afxwin.h"
#include "win32/commctrl.h"

class CFlatScrollbar : public CWnd {
    DECLARE_DYNAMIC(CFlatScrollbar)

public:
    CFlatScrollbar();
    ~CFlatScrollbar() override;

    // schemeStyle: 0 light (system colours), 1 dark (quote screens).
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext, int schemeStyle);

    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO info) const;
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const { return m_info.nPos; }
    void ColorSetChange(int schemeStyle);
    // Draws the bar into a DC at its place in the parent's client area.
    void Printing(CDC* dc);
    // The same at a print scale: the place in the parent times the scale,
    // the bar itself at its own size (a parent printing its children scaled).
    void PrintingAt(CDC* dc, double scale);

    BOOL IsVertical() const;
    // Parts in client coordinates: the two arrows and the thumb.
    CRect GetArrowRect(BOOL forward) const;
    CRect GetThumbRect() const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC* dc, const CRect& client) const;
    void Send(int code, int pos = 0);
    int Range() const { return m_info.nMax - m_info.nMin + 1; }
    int MaxPos() const;
    void TrackRange(int& start, int& length) const;   // of the track between the arrows
    int PosFromThumbStart(int start) const;

    SCROLLINFO m_info{};
    int m_nScheme = 0;
    bool m_bDragging = false;
    int m_nGrab = 0;        // where in the thumb it was grabbed
    int m_nTrackPos = 0;
};
