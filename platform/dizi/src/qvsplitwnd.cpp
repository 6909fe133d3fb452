// The split window: area windows, splitting and merging, bar drags, resizes.
#include "dizi/qvsplitwnd.h"

#include <algorithm>

// Divides its client area among child windows with draggable bars between them. m_area holds the
// layout at its present size, while m_lastArea holds the one that resizing scales from. Changes go
// to m_area first, SyncTables copies them into the rectangle table, and the child windows are then
// moved to match. Splits, merges and finished drags save the result to m_lastArea and report
// through OnAction. CreatePanes has to run before there is anything to split or drag.
IMPLEMENT_DYNCREATE(CQVSplitWnd, CWnd)

BEGIN_MESSAGE_MAP(CQVSplitWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT kFirstPaneID = 0xE900;   // the framework's first pane id
// Split windows counted as dragging a bar (interface thread only). A window
// stays counted from the start of a drag until the drag stops or the window
// goes, so the count is never below the number of windows dragging.
int g_trackingCount = 0;
}

CQVSplitWnd::CQVSplitWnd() {
    m_area.SetBar(2);
    m_area.SetBorder(m_nBorder);
    // Copied last, so that the base layout starts with the same bar and border widths.
    m_lastArea = m_area;
}

CQVSplitWnd::~CQVSplitWnd() { SetCounted(false); }

BOOL CQVSplitWnd::AnyTracking() { return g_trackingCount > 0 ? TRUE : FALSE; }

// Changes the shared count only when this window's own flag changes. StopTracking, OnDestroy and
// the destructor can therefore all call it for one drag without counting it off twice.
void CQVSplitWnd::SetCounted(bool counted) {
    if (counted == m_bCounted) return;
    m_bCounted = counted;
    g_trackingCount += counted ? 1 : -1;
}

BOOL CQVSplitWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WS_CLIPCHILDREN keeps OnPaint, which fills the whole client area, from painting over the
    // panes.
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd,
                        nID, pContext);
}

UINT CQVSplitWnd::GetNextPaneID() {
    // Ids only go up, so one freed by a merge is not given out again.
    return kFirstPaneID + m_nNextID++;
}

CWnd* CQVSplitWnd::CreatePaneWindow(int pane, const RECT& rect, UINT id, void* info) {
    if (!m_pNextPaneClass || pane < 0 || pane >= kMaxAreaPanes) return nullptr;
    CObject* object = m_pNextPaneClass->CreateObject();
    // An object of some other class is deleted here, since it cannot serve as a pane.
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        delete object;
        return nullptr;
    }
    // A window whose creation fails has been destroyed already, and an area
    // window that deletes itself in PostNcDestroy is gone with it: the object
    // is not touched again.
    if (!wnd->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, this, id, info))
        return nullptr;
    m_pAreaWnd[pane] = wnd;
    return wnd;
}

// Builds the first set of panes by scaling the layout to the client area. The unscaled layout
// stays as the base for later resizes, and the border width is taken from it too.
BOOL CQVSplitWnd::CreatePanes(const CArea& layout, void* const* infos, CRuntimeClass* paneClass) {
    CRect client;
    GetClientRect(&client);
    CArea base = layout;
    if (!base.IsValid()) {
        // A broken layout still gives a usable page: one area.
        base.SetSinglePane(std::max<LONG>(client.Width(), 100), std::max<LONG>(client.Height(), 100));
    }
    m_lastArea = base;
    m_area.ScaleFrom(base, client.Width(), client.Height());
    m_nBorder = m_area.GetBorder();
    m_nAreaCount = 0;
    for (int i = 0; i < m_area.GetPaneCount(); ++i) {
        m_pNextPaneClass = paneClass;
        m_rcArea[i] = m_area.GetPaneRect(i);
        CWnd* wnd = CreatePaneWindow(i, m_rcArea[i], GetNextPaneID(), infos ? infos[i] : nullptr);
        if (!wnd) return FALSE;
        // Counted one at a time, so that if a later pane fails, OnDestroy still finds and destroys
        // those already made.
        m_nAreaCount = i + 1;
        wnd->ShowWindow(SW_SHOW);
    }
    SyncTables();
    return TRUE;
}

CWnd* CQVSplitWnd::GetAreaWnd(int pane) const {
    return pane >= 0 && pane < m_nAreaCount ? m_pAreaWnd[pane] : nullptr;
}

int CQVSplitWnd::FindArea(const CWnd* wnd) const {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (wnd && m_pAreaWnd[i] == wnd) return i;
    return -1;
}

// Copies the pane count and rectangles from m_area and blanks the unused entries. Window pointers
// are not touched, so whoever adds or removes a pane has to keep them in step.
void CQVSplitWnd::SyncTables() {
    m_nAreaCount = m_area.GetPaneCount();
    for (int i = 0; i < kMaxAreaPanes; ++i) m_rcArea[i] = i < m_nAreaCount ? m_area.m_rcPane[i] : RECT{};
}

void CQVSplitWnd::SetPaneWindowPos(int pane) {
    if (pane < 0 || pane >= m_nAreaCount || !m_pAreaWnd[pane] || !::IsWindow(m_pAreaWnd[pane]->m_hWnd)) return;
    const RECT& r = m_rcArea[pane];
    m_pAreaWnd[pane]->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CQVSplitWnd::MoveWindows(const int* panes, int count) {
    for (int k = 0; k < count; ++k) SetPaneWindowPos(panes[k]);
    Invalidate(FALSE);
}

void CQVSplitWnd::SaveLastArea() {
    m_lastArea = m_area;
}

// Scales from m_lastArea rather than from the current sizes, so rounding does not build up over
// many resizes. An empty client area, as when minimized, leaves the layout alone.
void CQVSplitWnd::RecalcLayout() {
    if (!m_hWnd || m_lastArea.GetPaneCount() == 0) return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    m_area.ScaleFrom(m_lastArea, client.Width(), client.Height());
    SyncTables();
    for (int i = 0; i < m_nAreaCount; ++i) SetPaneWindowPos(i);
    Invalidate(FALSE);
}

// Works the other way round from SetPaneWindowPos: it takes the windows' actual positions as the
// truth and makes the layout follow. A pane without a live window keeps its stored rectangle.
void CQVSplitWnd::ResortPanes() {
    m_area.SetPaneCount(m_nAreaCount);
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (m_pAreaWnd[i] && ::IsWindow(m_pAreaWnd[i]->m_hWnd)) {
            CRect r;
            m_pAreaWnd[i]->GetWindowRect(&r);
            ScreenToClient(&r);
            m_rcArea[i] = r;
        }
        m_area.SetPaneRect(i, m_rcArea[i]);
    }
    CRect client;
    GetClientRect(&client);
    m_area.SetSize(client.Width(), client.Height());
    SaveLastArea();
    Invalidate(FALSE);
}

CString CQVSplitWnd::SaveLayout() const {
    // Writes the base layout, so a window that happens to be small at the moment does not store
    // its rounded sizes.
    return m_lastArea.Format();
}

BOOL CQVSplitWnd::LoadLayout(LPCSTR text) {
    // Parsed into a copy, so bad text leaves the present layout intact. The pane count must match
    // because no windows are created or destroyed here.
    CArea read = m_lastArea;
    if (!read.Parse(text) || read.GetPaneCount() != m_nAreaCount) return FALSE;
    m_lastArea = read;
    RecalcLayout();
    OnAction(ActionLayout);
    return TRUE;
}

BOOL CQVSplitWnd::CanSplit(int pane, int type) const {
    return pane >= 0 && pane < m_nAreaCount && m_area.CanSplit(pane, type);
}

BOOL CQVSplitWnd::CheckCanSplit(int pane, int type) const {
    if (!CanSplit(pane, type)) return FALSE;
    // Each new area should be at least a few pixels more than a bar.
    CArea trial = m_area;
    // Only the trial copy gets the stricter minimum: 2 becomes 8, while 20 stays 20.
    trial.SetMinSize(std::max(trial.GetMinSize(), 8));
    return trial.CanSplit(pane, type);
}

BOOL CQVSplitWnd::DoSplit(int pane, int type, void* const* infos, int parts) {
    // Types from 2 up make three parts and lower ones make two; a mismatch is refused. If no pane
    // class has been set, the class of the first pane is borrowed and the test is made again.
    if ((parts == 3) != (type >= 2) || !CanSplit(pane, type) || !m_pNextPaneClass) {
        if (!m_pNextPaneClass && m_nAreaCount > 0 && m_pAreaWnd[0]) m_pNextPaneClass = m_pAreaWnd[0]->GetRuntimeClass();
        if ((parts == 3) != (type >= 2) || !CanSplit(pane, type) || !m_pNextPaneClass) return FALSE;
    }
    CArea before = m_area;
    const int first = m_area.Split(pane, type);
    if (first < 0) return FALSE;
    // The new windows are created at rectangles read from the table, so it has to be brought up to
    // date first.
    SyncTables();
    for (int k = 0; k < parts - 1; ++k) {
        if (!CreatePaneWindow(first + k, m_rcArea[first + k], GetNextPaneID(), infos[k])) {
            // Undoes a split that failed halfway: windows made before the failure are destroyed
            // and the old layout comes back. The pane being split has not been moved yet, so it
            // needs no repair.
            for (int j = 0; j < k; ++j) {
                if (m_pAreaWnd[first + j]) m_pAreaWnd[first + j]->DestroyWindow();
                m_pAreaWnd[first + j] = nullptr;
            }
            m_area = before;
            SyncTables();
            return FALSE;
        }
    }
    SetPaneWindowPos(pane);
    SaveLastArea();
    Invalidate(FALSE);
    OnAction(ActionSplit);
    return TRUE;
}

BOOL CQVSplitWnd::Split(int pane, int type, void* info) {
    void* infos[1] = {info};
    return DoSplit(pane, type, infos, 2);
}

BOOL CQVSplitWnd::Split3(int pane, int type, void* info1, void* info2) {
    void* infos[2] = {info1, info2};
    return DoSplit(pane, type, infos, 3);
}

BOOL CQVSplitWnd::CanMergedBy(int pane, int type) const {
    return pane >= 0 && pane < m_nAreaCount && m_area.CanMergedBy(pane, type);
}

void CQVSplitWnd::RemoveArea(int pane) {
    // Closes the gap in the window table: removing entry 1 from A, B, C leaves A, C and an empty
    // entry. SyncTables takes care of the rectangles.
    for (int j = pane; j + 1 < kMaxAreaPanes; ++j) m_pAreaWnd[j] = m_pAreaWnd[j + 1];
    m_pAreaWnd[kMaxAreaPanes - 1] = nullptr;
}

BOOL CQVSplitWnd::MergedBy(int pane, int type) {
    if (!CanMergedBy(pane, type)) return FALSE;
    // Fetched before RemoveArea overwrites the entry. The window is destroyed only once the tables
    // no longer list it, so messages sent meanwhile do not meet a dying pane.
    CWnd* gone = m_pAreaWnd[pane];
    const int neighbour = m_area.MergedBy(pane, type);
    if (neighbour < 0) return FALSE;
    RemoveArea(pane);
    SyncTables();
    if (gone && ::IsWindow(gone->m_hWnd)) gone->DestroyWindow();
    SetPaneWindowPos(neighbour);
    SaveLastArea();
    Invalidate(FALSE);
    OnAction(ActionMerge);
    return TRUE;
}

void CQVSplitWnd::OnAction(ActionType) {}

void CQVSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rect) {
    if (m_nBorder <= 0) return;
    CRect frame = rect;
    // The frame lies one pixel outside the pane, where the child window does not cover it.
    frame.InflateRect(1, 1);
    CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
    dc->FrameRect(&frame, &shadow);
}

void CQVSplitWnd::OnInvertTracker(const CRect&) {}

void CQVSplitWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Ending the drag first saves the moved bars as the base layout; otherwise the recalculation
    // would throw them away.
    if (m_bTracking) StopTracking();
    RecalcLayout();
}

BOOL CQVSplitWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CQVSplitWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < m_nAreaCount; ++i) OnDrawPaneBorder(&dc, m_pAreaWnd[i], CRect(m_rcArea[i]));
}

BOOL CQVSplitWnd::StartTracking(POINT at) {
    int orientation = 0;
    if (m_nAreaCount < 2 || !m_area.HitBar(at, &orientation)) return FALSE;
    m_nTrackOrientation = orientation;
    m_ptTrack = at;
    m_bTracking = 1;
    SetCounted(true);
    return TRUE;
}

void CQVSplitWnd::TrackTo(POINT at) {
    if (!m_bTracking) return;
    POINT to = at;
    if (m_nMaxResize > 0) {
        CRect client;
        GetClientRect(&client);
        // The limit is in thousandths of the client size: 750 in a width of 800 stops the drag at
        // x = 600.
        const int limit = (m_nTrackOrientation == 0 ? client.Width() : client.Height()) * m_nMaxResize / 1000;
        if (m_nTrackOrientation == 0) to.x = std::min<LONG>(to.x, limit);
        else to.y = std::min<LONG>(to.y, limit);
    }
    int before[kMaxAreaPanes], after[kMaxAreaPanes], nb = 0, na = 0;
    const int moved = m_area.AdjustTrackingPanes(m_nTrackOrientation, m_ptTrack, to, before, &nb, after, &na);
    if (moved == 0) return;
    // Advances by what the bar really moved, not by what the pointer did. If a drag from 100 to
    // 150 moves the bar by only 30, the start becomes 130 and the bar stays in step with the
    // pointer.
    if (m_nTrackOrientation == 0) m_ptTrack.x += moved;
    else m_ptTrack.y += moved;
    SyncTables();
    MoveWindows(before, nb);
    MoveWindows(after, na);
    UpdateWindow();
}

void CQVSplitWnd::StopTracking() {
    if (!m_bTracking) return;
    m_bTracking = 0;
    SetCounted(false);
    SaveLastArea();
    OnAction(ActionDrag);
}

void CQVSplitWnd::OnLButtonDown(UINT, CPoint point) {
    if (StartTracking(point)) SetCapture();
}

void CQVSplitWnd::OnMouseMove(UINT, CPoint point) {
    if (m_bTracking) TrackTo(point);
}

void CQVSplitWnd::OnLButtonUp(UINT, CPoint) {
    if (!m_bTracking) return;
    // Tracking ends before the capture is released, because the release sends WM_CAPTURECHANGED at
    // once. OnCaptureChanged then finds no drag, and ActionDrag is reported once.
    StopTracking();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CQVSplitWnd::OnCaptureChanged(CWnd* wnd) {
    // Losing the capture to another window ends the drag but keeps the bars where they are.
    if (m_bTracking && (!wnd || wnd->m_hWnd != m_hWnd)) StopTracking();
}

BOOL CQVSplitWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (wnd == this && hitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int orientation = 0;
        if (m_bTracking || m_area.HitBar(pt, &orientation)) {
            // During a drag the cursor keeps the direction of the bar that was grabbed, even if
            // the pointer has left it.
            if (m_bTracking) orientation = m_nTrackOrientation;
            ::SetCursor(::LoadCursor(nullptr, orientation == 0 ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CQVSplitWnd::OnDestroy() {
    // Cleared directly instead of through StopTracking, so a window being destroyed neither saves
    // a layout nor reports a drag.
    m_bTracking = 0;
    SetCounted(false);
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (m_pAreaWnd[i] && ::IsWindow(m_pAreaWnd[i]->m_hWnd)) m_pAreaWnd[i]->DestroyWindow();
        m_pAreaWnd[i] = nullptr;
    }
    m_nAreaCount = 0;
    CWnd::OnDestroy();
}
