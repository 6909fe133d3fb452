// Page split layout: zoom, layout undo of bar drags, locked pages.
#include "pages/view/pagesplitwnd.h"

#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"

#include <algorithm>
#include <cstring>

// Extends a split window with a zoom that lets one area fill the client, a stack of layout
// snapshots for undoing bar drags, and a filter that keeps the mouse off locked pages. A button
// press that starts tracking pushes a snapshot, the release tells the panes that tracking ended,
// and UndoLayout walks back down the stack. Layout changes leave through OnAction to the page
// view, which is the parent window. Zoom, undo and painting share the area window and rectangle
// tables; snapshots hold bare window pointers, so they must be dropped before those windows go
// stale.
IMPLEMENT_DYNCREATE(CPageSplitWnd, CQVSplitWnd)

BEGIN_MESSAGE_MAP(CPageSplitWnd, CQVSplitWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPageSplitWnd::CPageSplitWnd() = default;

CPageSplitWnd::~CPageSplitWnd()
{
    // The vector holds bare pointers to heap snapshots, so they have to be deleted by hand.
    ClearLayoutUndo();
}

// Null until the window exists, and also under a parent of another class; callers have to test the
// result.
CPageViewWnd* CPageSplitWnd::GetPageView() const
{
    return GetSafeHwnd() ? dynamic_cast<CPageViewWnd*>(GetParent()) : nullptr;
}

CPageSetRecord* CPageSplitWnd::GetPageSetRecord() const
{
    CPageViewWnd* view = GetPageView();
    return view ? view->GetPageSetRecord() : nullptr;
}

CRect CPageSplitWnd::ZoomRect() const
{
    CRect r;
    GetClientRect(&r);
    // A client of 800 by 600 with a border of 2 gives (2,2)-(798,598).
    r.DeflateRect(m_nBorder, m_nBorder);
    return r;
}

// ---------------------------------------------------------------------- zoom

void CPageSplitWnd::ZoomPane(CWnd* area, BOOL zoom)
{
    if (zoom) {
        if (!area || !area->GetSafeHwnd())
            return;
        // One area is zoomed at a time. Undoing the old zoom first shows this area again and lays
        // it out, so the rectangle saved below is its normal one.
        if (m_pZoomWnd && m_pZoomWnd != area)
            ZoomPane(m_pZoomWnd, FALSE);
        m_pZoomWnd = area;
        CRect r;
        area->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, while SetWindowPos on a child takes the
        // parent's client coordinates.
        ScreenToClient(&r);
        m_rcBeforeZoom = r;
        const CRect full = ZoomRect();
        area->SetWindowPos(nullptr, full.left, full.top, full.Width(), full.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = 0; i < m_nAreaCount; ++i)
            if (m_pAreaWnd[i] && m_pAreaWnd[i] != area && m_pAreaWnd[i]->GetSafeHwnd())
                m_pAreaWnd[i]->ShowWindow(SW_HIDE);
        return;
    }
    if (!m_pZoomWnd)
        return;
    // The zoomed window may already be destroyed; the other areas must still come back.
    if (m_pZoomWnd->GetSafeHwnd())
        m_pZoomWnd->SetWindowPos(nullptr, m_rcBeforeZoom.left, m_rcBeforeZoom.top, m_rcBeforeZoom.Width(),
                                 m_rcBeforeZoom.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < m_nAreaCount; ++i)
        if (m_pAreaWnd[i] && m_pAreaWnd[i] != m_pZoomWnd && m_pAreaWnd[i]->GetSafeHwnd())
            m_pAreaWnd[i]->ShowWindow(SW_SHOW);
    m_pZoomWnd = nullptr;
    m_rcBeforeZoom.SetRectEmpty();
    // The areas were left alone while zoomed: lay them out at today's size.
    RecalcLayout();
}

// ---------------------------------------------------------------------- undo

void CPageSplitWnd::PushSnapshot()
{
    auto* shot = new Snapshot;
    std::copy(std::begin(m_pAreaWnd), std::end(m_pAreaWnd), shot->wnd);
    std::memcpy(shot->rect, m_rcArea, sizeof shot->rect);
    shot->marker = 1;
    // At the limit the oldest snapshot goes, so the newest drags stay undoable.
    if (m_nUndoDepth >= kMaxLayoutUndo) {
        delete m_undo.front();
        m_undo.erase(m_undo.begin());
        --m_nUndoDepth;
    }
    // Snapshots already consumed by undo go.
    while (static_cast<int>(m_undo.size()) > m_nUndoDepth) {
        // With three snapshots and two undone, the depth is 1: two are deleted here, and after the
        // push size and depth are both 2.
        delete m_undo.back();
        m_undo.pop_back();
    }
    ++m_nUndoDepth;
    m_undo.push_back(shot);
}

void CPageSplitWnd::UndoLayout()
{
    if (m_nUndoDepth <= 0 || m_nUndoDepth > static_cast<int>(m_undo.size()))
        return;
    // The snapshot is read but stays in the vector until the next push or clear; only the depth
    // moves. With depth 2, the first undo uses index 1, the next index 0, and a third returns
    // early.
    const Snapshot* shot = m_undo[static_cast<size_t>(m_nUndoDepth - 1)];
    for (int i = 0; i < m_nAreaCount; ++i) {
        m_rcArea[i] = shot->rect[i];
        m_pAreaWnd[i] = shot->wnd[i];
        const RECT& r = m_rcArea[i];
        if (m_pAreaWnd[i] && m_pAreaWnd[i]->GetSafeHwnd())
            m_pAreaWnd[i]->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                        SWP_NOZORDER | SWP_NOACTIVATE);
    }
    --m_nUndoDepth;
    ResortPanes();
    OnAction(ActionLayout);
}

void CPageSplitWnd::ClearLayoutUndo()
{
    for (Snapshot* s : m_undo)
        delete s;
    m_undo.clear();
    m_nUndoDepth = 0;
}

// ------------------------------------------------------------------- actions

void CPageSplitWnd::OnAction(ActionType action)
{
    // A split or a merge changes the area windows: snapshots taken before it
    // name windows that no longer stand where they did, or no longer exist.
    if (action == ActionSplit || action == ActionMerge)
        ClearLayoutUndo();
    if (CPageViewWnd* view = GetPageView())
        view->OnSplitAction(action);
}

void CPageSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect)
{
    if (CPageViewWnd* view = GetPageView())
        view->DrawPaneBorder(dc, area, rect);
}

void CPageSplitWnd::MoveVerticalBorder(const RECT* from, const RECT* to, int keepA, int keepB)
{
    if (!from || !to)
        return;
    (void)keepA;
    (void)keepB;
    // The bar lies just right of the area that ends at from->right.
    const int bar = m_area.GetBar();
    const int y = from->top + (from->bottom - from->top) / 2;
    // With from->right 300, to->right 350 and a bar of 4, the simulated drag runs from x 302 to
    // 352. Both points share the middle height of the area, so the move is purely horizontal.
    const POINT a{from->right + bar / 2, y};
    const POINT b{to->right + bar / 2, y};
    int before[kMaxAreaPanes], after[kMaxAreaPanes], nb = 0, na = 0;
    if (m_area.AdjustTrackingPanes(0, a, b, before, &nb, after, &na) == 0)
        return;
    SyncTables();
    for (int k = 0; k < nb; ++k)
        SetPaneWindowPos(before[k]);
    for (int k = 0; k < na; ++k)
        SetPaneWindowPos(after[k]);
    ResortPanes();
    OnAction(ActionLayout);
}

void CPageSplitWnd::DestroyAreaWindows()
{
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (!m_pAreaWnd[i])
            continue;
        // Forget the zoom before the window goes, or OnSize would go on using the pointer.
        if (m_pAreaWnd[i] == m_pZoomWnd)
            m_pZoomWnd = nullptr;
        if (m_pAreaWnd[i]->GetSafeHwnd())
            m_pAreaWnd[i]->DestroyWindow();
        m_pAreaWnd[i] = nullptr;
    }
    ClearLayoutUndo();
}

// ------------------------------------------------------------------ messages

void CPageSplitWnd::OnSize(UINT type, int cx, int cy)
{
    if (!m_pZoomWnd) {
        CQVSplitWnd::OnSize(type, cx, cy);
        return;
    }
    // While zoomed, the split class's own handler is bypassed so the hidden areas are not laid
    // out; ZoomPane does that when the zoom ends.
    CWnd::OnSize(type, cx, cy);
    if (m_pZoomWnd->GetSafeHwnd()) {
        const CRect full = ZoomRect();
        m_pZoomWnd->SetWindowPos(nullptr, full.left, full.top, full.Width(), full.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    OnAction(ActionResize);
}

BOOL CPageSplitWnd::MouseBlocked(BOOL zoomBlocks) const
{
    if (zoomBlocks && m_pZoomWnd)
        return TRUE;
    const CPageSetRecord* set = GetPageSetRecord();
    // Without a page set the page counts as locked.
    return !set || set->IsLocked();
}

void CPageSplitWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (MouseBlocked(TRUE))
        return;
    CQVSplitWnd::OnMouseMove(flags, point);
}

void CPageSplitWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (MouseBlocked(TRUE))
        return;
    CQVSplitWnd::OnLButtonDown(flags, point);
    // The base class decides whether the press hit a bar. The snapshot is taken now, before mouse
    // moves shift the areas.
    if (m_bTracking) {
        PushSnapshot();
        TellPanesTracking(m_bTracking);
    }
}

void CPageSplitWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // A zoom does not block the release, so a drag already under way can still end.
    if (MouseBlocked(FALSE))
        return;
    if (m_bTracking)
        TellPanesTracking(0);
    CQVSplitWnd::OnLButtonUp(flags, point);
}

void CPageSplitWnd::TellPanesTracking(int tracking)
{
    if (CPageViewWnd* view = GetPageView())
        view->NotifyPanesTracking(tracking);
}

BOOL CPageSplitWnd::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased; OnPaint fills the whole client, and erasing first would
    // only flicker.
    return TRUE;
}

void CPageSplitWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPageViewWnd* view = GetPageView();
    const COLORREF back = view ? view->GetSplitBackColor() : ::GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, back);
    for (int i = 0; i < m_nAreaCount; ++i)
        OnDrawPaneBorder(&dc, m_pAreaWnd[i], CRect(m_rcArea[i]));
}
