#pragma once
// CScrollContainerWnd: a child window whose whole client area is a
// horizontal flat scroll bar in the colours of the owning frame's scheme. It
// keeps its own copy of position, page size and maximum, steps the position
// itself on the bar's notifications and has its parent repaint after each;
// the parent reads the position to decide what to draw.
#include "dizi/flatscrollbar.h"
#include "win32/afxwin.h"

class CScrollContainerWnd : public CWnd {
    DECLARE_DYNCREATE(CScrollContainerWnd)

public:
    static constexpr UINT kScrollBarId = 9683;

    CScrollContainerWnd();
    ~CScrollContainerWnd() override;

    // Range (when neither end is -1), position (when not -1) and page (when
    // neither 0 nor -1) of the bar; the bar is shown. The position kept by
    // the window is not changed here.
    void SetScrollRange(int minimum, int maximum, int position, int page, BOOL redraw = TRUE);
    CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
    int GetScrollPos() const { return m_scrollBar.GetScrollPos(); }
    void HideScrollBar();
    void PrintScrollBar(CDC* pDC);

    int GetPosition() const { return m_position; }
    int GetPageSize() const { return m_pageSize; }
    int GetMaximum() const { return m_maximum; }

    // The position a scroll code leads to from position p (before the
    // window's checks against 0 and the maximum).
    static int StepPosition(UINT code, int p, int thumb, int pageSize, int maximum);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    CFlatScrollbar m_scrollBar;
    int m_position = 0;
    int m_pageSize = 0;
    int m_maximum = 0;
};
