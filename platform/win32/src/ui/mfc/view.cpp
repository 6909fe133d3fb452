// Views: CView and CScrollView.
#include "win32/app.h"
#include "win32/preview.h"
#include "win32/view.h"
#include "win32/wnddc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW;
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~static_cast<LONG>(WS_BORDER);
    }
    return TRUE;
}

void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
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
    if (r == MA_NOACTIVATE || r == MA_NOACTIVATEANDEAT) return r;
    if (CFrameWnd* frame = GetParentFrame()) {
        HWND focus = ::GetFocus();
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

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
    if (pSender != this) Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // A job of unknown length prints one page unless the view says otherwise.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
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
    m_totalDev = CSize(sizeTotal);
    m_pageDev = CSize(sizePage);
    m_lineDev = CSize(sizeLine);
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = std::max<LONG>(1, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0) m_lineDev.cy = std::max<LONG>(1, m_pageDev.cy / 10);
    ClampPosition();
    if (m_hWnd) Invalidate(TRUE);
}

void CScrollView::ClampPosition() {
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    LONG maxX = std::max<LONG>(0, m_totalDev.cx - rc.Width());
    LONG maxY = std::max<LONG>(0, m_totalDev.cy - rc.Height());
    m_pos.x = std::clamp<LONG>(m_pos.x, 0, maxX);
    m_pos.y = std::clamp<LONG>(m_pos.y, 0, maxY);
}

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint old = m_pos;
    m_pos = CPoint(pt);
    ClampPosition();
    if (m_pos != old && m_hWnd) Invalidate(TRUE);
}

void CScrollView::ScrollBy(int dx, int dy) { ScrollToPosition(CPoint(m_pos.x + dx, m_pos.y + dy)); }

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC) pDC->SetViewportOrg(-m_pos.x, -m_pos.y);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    ClampPosition();
}

namespace {
int ScrollDelta(UINT code, UINT pos, int current, LONG line, LONG page) {
    switch (code) {
    case SB_LINEUP: return -static_cast<int>(line);
    case SB_LINEDOWN: return static_cast<int>(line);
    case SB_PAGEUP: return -static_cast<int>(page);
    case SB_PAGEDOWN: return static_cast<int>(page);
    case SB_TOP: return -current;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<int>(pos) - current;
    default: return 0;
    }
}
} // namespace

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (nSBCode == SB_BOTTOM)
        ScrollToPosition(CPoint(m_totalDev.cx, m_pos.y));
    else
        ScrollBy(ScrollDelta(nSBCode, nPos, m_pos.x, m_lineDev.cx, m_pageDev.cx), 0);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (nSBCode == SB_BOTTOM)
        ScrollToPosition(CPoint(m_pos.x, m_totalDev.cy));
    else
        ScrollBy(0, ScrollDelta(nSBCode, nPos, m_pos.y, m_lineDev.cy, m_pageDev.cy));
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    int lines = -zDelta * 3 / WHEEL_DELTA;
    if (lines == 0) return FALSE;
    ScrollBy(0, lines * static_cast<int>(m_lineDev.cy));
    return TRUE;
}
