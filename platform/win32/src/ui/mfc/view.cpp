// Views: CView and CScrollView.
#include "win32/app.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/preview.h"
#include "win32/view.h"
#include "win32/wnddc.h"

#include <algorithm>

// CView ties a window to a document: it joins on creation, leaves in its destructor, and passes on
// commands it does not handle. Painting and printing both go through OnPrepareDC and then OnDraw,
// which is where CScrollView shifts the drawing by its position m_pos. Sizes set by SetScrollSizes
// and the client size feed UpdateBars, which decides on the bars, while scroll and wheel messages
// end in ScrollToPosition. Both keep m_pos between 0 and total minus client, and move the contents
// and the bars along with it.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

// Leaves the document's list, so that the document does not go on notifying a deleted view.
CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW;
    // Swaps the thin border for the sunken client edge, so that the window does not get both.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~static_cast<LONG>(WS_BORDER);
    }
    return TRUE;
}

// The view owns itself: it must be created with new, and no code may touch it once its window is
// gone.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The creation parameter must be null or a CCreateContext; any other pointer would be misread
    // here.
    auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    // Done before the window goes, so the frame does not keep a pointer to a view about to be
    // deleted.
    if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int r = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A refusal from the base class stands, and the active view stays as it was.
    if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r;
    if (CFrameWnd* frame = GetParentFrame()) {
        HWND focus = ::GetFocus();
        // A view that is already active but has lost the focus is told directly, so that
        // OnActivateView can take it back. Focus on one of its children does not count as lost.
        if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus))
            OnActivateView(TRUE, this, this);
        else
            frame->SetActiveView(this);
    }
    return r;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

// The null sender differs from this view, so OnUpdate repaints all of it.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
    if (pSender != this) Invalidate(TRUE);
}

// With the maximum at 0xFFFF, page 1 sets the flag to TRUE and page 2 to FALSE. With a known
// maximum such as 5 it is TRUE on each call, and the page range has to end the job. A null pInfo
// means screen drawing.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // A job of unknown length prints one page unless the view says otherwise.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
    // Without the check, a view in a background window would pull the focus to itself.
    if (bActivate && IsTopParentActive()) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    OnPrepareDC(pDC, pInfo);
    OnDraw(pDC);
}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView* pView) {
    if (pView) pView->ClosePreview();
}

// The view and its window come first, so a handler there hides one for the same command in the
// document.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ----------------------------------------------------------------------------
// CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    // Negative totals count as 0, meaning nothing to scroll.
    m_totalDev = CSize(std::max<LONG>(0, sizeTotal.cx), std::max<LONG>(0, sizeTotal.cy));
    m_pageDev = CSize(sizePage);
    m_lineDev = CSize(sizeLine);
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = std::max<LONG>(1, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0) m_lineDev.cy = std::max<LONG>(1, m_pageDev.cy / 10);
    if (!m_hWnd) {
        ClampPosition();
        return;
    }
    UpdateBars();
    Invalidate(TRUE);
}

// With total 1000 and client 300 the position stays in 0 to 700. Contents smaller than the client
// give a limit of 0, which also keeps the clamp's bounds in order. Before the window exists the
// client counts as empty.
void CScrollView::ClampPosition() {
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    LONG maxX = std::max<LONG>(0, m_totalDev.cx - rc.Width());
    LONG maxY = std::max<LONG>(0, m_totalDev.cy - rc.Height());
    m_pos.x = std::clamp<LONG>(m_pos.x, 0, maxX);
    m_pos.y = std::clamp<LONG>(m_pos.y, 0, maxY);
}

namespace {
// A direction whose total is 0 has nothing to scroll: its bar is the view's
// own business, unless this view showed it.
bool Manages(LONG total, bool shown) { return total > 0 || shown; }

// The drawing and the child windows go the opposite way of the position.
void MoveContents(HWND h, CPoint from, CPoint to) {
    // Going from position 0 to 20 scrolls the window by -20.
    if (from == to) return;
    ::ScrollWindowEx(h, from.x - to.x, from.y - to.y, nullptr, nullptr, nullptr, nullptr,
                     SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
}
} // namespace

// Settles which bars are needed, the position that fits, and the bars' values, in that order.
void CScrollView::UpdateBars() {
    if (!m_hWnd) return;
    // Setting a bar can send WM_SIZE at once, and OnSize leads back here. The nested call only
    // leaves a note, and the outer loop does another pass with the new sizes.
    if (m_bInsideUpdate) {
        m_bBarsStale = true;
        return;
    }
    m_bInsideUpdate = true;
    const int sbv = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
    // Showing or hiding a bar resizes the client, and the size handlers of
    // derived views may set new sizes: a few passes settle it.
    for (int pass = 0; pass < 3; ++pass) {
        // Cleared before the sizes are read, so that a change arriving later in this pass is not
        // lost.
        m_bBarsStale = false;
        const bool manage[2] = {Manages(m_totalDev.cx, m_bBarShown[SB_HORZ]), Manages(m_totalDev.cy, m_bBarShown[SB_VERT])};
        CRect rc;
        GetClientRect(&rc);
        const DWORD style = GetStyle();
        // The client without the bars this view may show.
        CSize full = rc.Size();
        // Adds back the room of a visible bar, so the decision does not depend on the present
        // state: client 283 plus a bar of 17 gives 300.
        if (manage[SB_VERT] && (style & WS_VSCROLL)) full.cx += sbv;
        if (manage[SB_HORZ] && (style & WS_HSCROLL)) full.cy += sbh;
        bool needH = manage[SB_HORZ] && m_totalDev.cx > full.cx;
        bool needV = manage[SB_VERT] && m_totalDev.cy > full.cy;
        // One bar takes room from the other direction, which may then need
        // its bar too.
        for (int i = 0; i < 2; ++i) {
            // Take 300 by 300 with bars of 17 and contents 290 by 400. The height needs a vertical
            // bar, which leaves 283 of width, less than 290, so the horizontal bar is needed too.
            if (needV && !needH) needH = manage[SB_HORZ] && m_totalDev.cx > full.cx - sbv;
            if (needH && !needV) needV = manage[SB_VERT] && m_totalDev.cy > full.cy - sbh;
        }
        // Worked out rather than measured, because the bars have not changed yet.
        const CSize client(std::max<LONG>(0, full.cx - (needV ? sbv : 0)), std::max<LONG>(0, full.cy - (needH ? sbh : 0)));
        const CPoint old = m_pos;
        m_pos.x = std::clamp<LONG>(m_pos.x, 0, std::max<LONG>(0, m_totalDev.cx - client.cx));
        m_pos.y = std::clamp<LONG>(m_pos.y, 0, std::max<LONG>(0, m_totalDev.cy - client.cy));
        MoveContents(m_hWnd, old, m_pos);
        const bool need[2] = {needH, needV};
        const LONG total[2] = {m_totalDev.cx, m_totalDev.cy}, page[2] = {client.cx, client.cy}, pos[2] = {m_pos.x, m_pos.y};
        for (int n : {SB_HORZ, SB_VERT}) {
            if (!manage[n]) continue;
            // An unneeded bar keeps the all-zero range, which makes Windows hide it.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
            if (need[n]) {
                // The range includes its end. Total 1000 and page 300 give nMax 999 and a last
                // position of 999 - 300 + 1 = 700, the same limit as the clamp.
                si.nMax = static_cast<int>(total[n] - 1);
                si.nPage = static_cast<UINT>(page[n]);
                si.nPos = static_cast<int>(pos[n]);
            }
            // Remembered so that a bar shown here is still managed, and can be hidden, after its
            // total drops to 0.
            m_bBarShown[n] = need[n];
            ::SetScrollInfo(m_hWnd, n, &si, TRUE);
        }
        if (!m_bBarsStale) break;
    }
    m_bInsideUpdate = false;
}

// Takes any point; clamping comes first, so callers may aim past either end. If the clamped
// position is unchanged, neither the contents nor the bars are touched.
void CScrollView::ScrollToPosition(POINT pt) {
    CPoint old = m_pos;
    m_pos = CPoint(pt);
    ClampPosition();
    if (m_pos == old || !m_hWnd) return;
    MoveContents(m_hWnd, old, m_pos);
    if (m_pos.x != old.x && Manages(m_totalDev.cx, m_bBarShown[SB_HORZ])) ::SetScrollPos(m_hWnd, SB_HORZ, m_pos.x, TRUE);
    if (m_pos.y != old.y && Manages(m_totalDev.cy, m_bBarShown[SB_VERT])) ::SetScrollPos(m_hWnd, SB_VERT, m_pos.y, TRUE);
}

void CScrollView::ScrollBy(int dx, int dy) { ScrollToPosition(CPoint(m_pos.x + dx, m_pos.y + dy)); }

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // At position 100, a drawing point at y 120 lands at 20 in the window.
    if (pDC) pDC->SetViewportOrg(-m_pos.x, -m_pos.y);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

int CScrollView::ThumbPosition(int nBar, UINT nPos) {
    // The message carries 16 bits; the bar knows the whole track position.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // A track position of 70000 arrives in the message as 4464, its low 16 bits. When those bits
    // agree, the full value from the bar is used; otherwise the message's own value is.
    if (::GetScrollInfo(m_hWnd, nBar, &si) && (static_cast<UINT>(si.nTrackPos) & 0xFFFFu) == (nPos & 0xFFFFu))
        return si.nTrackPos;
    return static_cast<int>(nPos & 0xFFFFu);
}

namespace {
// Returns a distance, not a position: a thumb at 250 with current 100 gives 150. Codes such as
// SB_ENDSCROLL give 0. SB_BOTTOM is left to the callers, as the total is not known here.
int ScrollDelta(UINT code, int pos, int current, LONG line, LONG page) {
    switch (code) {
    case SB_LINEUP: return -static_cast<int>(line);
    case SB_LINEDOWN: return static_cast<int>(line);
    case SB_PAGEUP: return -static_cast<int>(page);
    case SB_PAGEDOWN: return static_cast<int>(page);
    case SB_TOP: return -current;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return pos - current;
    default: return 0;
    }
}

bool IsThumb(UINT code) { return code == SB_THUMBTRACK || code == SB_THUMBPOSITION; }
} // namespace

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A scroll-bar control or spin of the view scrolls its own value.
    if (pScrollBar && pScrollBar->GetSafeHwnd()) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    // Aims at the total, which lies past the last position, and lets the clamp bring it back to
    // total minus client.
    if (nSBCode == SB_BOTTOM)
        ScrollToPosition(CPoint(m_totalDev.cx, m_pos.y));
    else
        ScrollBy(ScrollDelta(nSBCode, IsThumb(nSBCode) ? ThumbPosition(SB_HORZ, nPos) : 0, m_pos.x, m_lineDev.cx, m_pageDev.cx), 0);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A scroll-bar control's message must not move the view, so it goes to the base class.
    if (pScrollBar && pScrollBar->GetSafeHwnd()) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (nSBCode == SB_BOTTOM)
        ScrollToPosition(CPoint(m_pos.x, m_totalDev.cy));
    else
        ScrollBy(0, ScrollDelta(nSBCode, IsThumb(nSBCode) ? ThumbPosition(SB_VERT, nPos) : 0, m_pos.y, m_lineDev.cy, m_pageDev.cy));
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One notch of 120 gives -3 lines, which is up. A small step of 30 gives -90 / 120, which
    // truncates to 0, and the message is reported as not handled.
    int lines = -zDelta * 3 / WHEEL_DELTA;
    if (lines == 0) return FALSE;
    ScrollBy(0, lines * static_cast<int>(m_lineDev.cy));
    return TRUE;
}
