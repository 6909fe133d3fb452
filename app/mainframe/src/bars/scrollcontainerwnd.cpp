// CScrollContainerWnd: the flat scroll bar window and its stepping rules.
#include "app/mainframe/scrollcontainerwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"

// Wraps a flat scroll bar that fills the window and turns its messages into positions.
// SetScrollRange keeps the maximum and page size, StepPosition works out the next position from
// them, and OnHScroll stores it and repaints the parent.
IMPLEMENT_DYNCREATE(CScrollContainerWnd, CWnd)

BEGIN_MESSAGE_MAP(CScrollContainerWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CScrollContainerWnd::CScrollContainerWnd() = default;
CScrollContainerWnd::~CScrollContainerWnd() = default;

int CScrollContainerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CColorSet* scheme = GetColorSetOfWnd(this);
    // The scroll bar needs a style from the colour set, so without one the window's creation
    // fails.
    if (!scheme) return -1;
    if (!m_scrollBar.Create(nullptr, nullptr, 0x50000300, CRect(), this, kScrollBarId, nullptr, scheme->GetStyle()))
        return -1;
    return 0;
}

void CScrollContainerWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (!m_scrollBar.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    m_scrollBar.MoveWindow(&client);
    m_scrollBar.Invalidate();
}

void CScrollContainerWnd::OnPaint() {
    CPaintDC dc(this);
    if (CColorSet* scheme = GetColorSetOfWnd(this)) {
        CRect clip;
        dc.GetClipBox(&clip);
        dc.FillSolidRect(&clip, scheme->GetColor(20));
    }
}

// A value of -1 leaves that setting alone; the range changes only if both ends are given, and a
// page of 0 is ignored as well.
void CScrollContainerWnd::SetScrollRange(int minimum, int maximum, int position, int page, BOOL redraw) {
    SCROLLINFO info{};
    info.cbSize = 28;
    // A bar with nothing to scroll is disabled and not hidden.
    info.fMask = SIF_DISABLENOSCROLL;
    if (minimum != -1 && maximum != -1) {
        info.fMask |= SIF_RANGE;
        info.nMin = minimum;
        info.nMax = maximum;
        m_maximum = maximum;
    }
    if (position != -1) {
        info.fMask |= SIF_POS;
        info.nPos = position;
    }
    if (page != 0 && page != -1) {
        info.fMask |= SIF_PAGE;
        info.nPage = static_cast<UINT>(page);
        m_pageSize = page;
    }
    // The maximum and page size are kept by now, even if the bar does not exist yet.
    if (!m_scrollBar.GetSafeHwnd()) return;
    m_scrollBar.ShowWindow(SW_SHOW);
    m_scrollBar.SetScrollInfo(&info, redraw);
}

void CScrollContainerWnd::HideScrollBar() {
    if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ShowWindow(SW_HIDE);
}

void CScrollContainerWnd::PrintScrollBar(CDC* pDC) {
    if (m_scrollBar.GetSafeHwnd() && pDC) m_scrollBar.Printing(pDC);
}

// The last position is maximum - pageSize + 1. With page 20 and maximum 99, paging right from 50
// gives 70, and from 70 it stops at 80. Codes not listed, such as thumb tracking, keep the
// position.
int CScrollContainerWnd::StepPosition(UINT code, int p, int thumb, int pageSize, int maximum) {
    switch (code) {
    case SB_PAGELEFT: return p - pageSize < 0 ? 0 : p - pageSize;
    case SB_PAGERIGHT: return p + 2 * pageSize - 1 < maximum ? p + pageSize : maximum - pageSize + 1;
    case SB_THUMBPOSITION: return thumb;
    // The end codes are this window's single steps.
    case SB_LEFT: return p - 1;
    case SB_RIGHT: return p + pageSize < maximum ? p + 1 : maximum - pageSize + 1;
    default: return p;
    }
}

void CScrollContainerWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scrollBar.GetScrollInfo(&info);
    m_position = info.nPos;
    const int next = StepPosition(nSBCode, info.nPos, static_cast<int>(nPos), m_pageSize, m_maximum);
    // A step left from 0 yields -1, and so can a range shorter than a page; both end at 0.
    if (next < 0) {
        m_position = 0;
    } else if (next <= m_maximum) {
        m_position = next;
        m_scrollBar.SetScrollPos(next, TRUE);
    }
    // The parent is repainted after every message, even when the position stayed the same.
    if (CWnd* parent = GetParent()) parent->Invalidate(TRUE);
}
