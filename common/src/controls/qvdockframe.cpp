// The floating frame of the dialog bars that never dock, and their base.
#include "common/controls/qvdockframe.h"

#include "common/base/appwnd.h"
#include "common/frame/framebars.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>

// Floats a dialog bar in a frame of its own, where dragging a border shows an outline and resizes
// the bar on release. FloatBar makes the frame; a press on a sizing border starts the drag, the
// moves go through DragStep, which changes a frame rectangle and a bar rectangle by equal steps,
// and the release hands the bar its size and lays the frame out. The outline is a separate window
// that DrawDragRect creates when first needed, then reuses and hides. Closing hides the bar but
// keeps the frame.
IMPLEMENT_DYNAMIC(CFloatDialogBar, CDialogBar)
IMPLEMENT_DYNCREATE(CQvDockFrame, CMiniDockFrameWnd)

namespace {

// The outline that follows a border drag: a top-most pop-up shaped to the
// frame's border, painted in a half-tone grey.
LRESULT CALLBACK OutlineProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The whole client area is filled; the region that DrawDragRect sets on the window limits what
    // is seen to the border.
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(h, &ps);
        RECT r;
        ::GetClientRect(h, &r);
        HBRUSH grey = ::CreateSolidBrush(RGB(128, 128, 128));
        ::FillRect(dc, &r, grey);
        ::DeleteObject(grey);
        ::EndPaint(h, &ps);
        return 0;
    }
    return ::DefWindowProc(h, message, wParam, lParam);
}

const char* OutlineClass() {
    // The static initialiser registers the window class on the first call; later calls just return
    // the name.
    static const char* name = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = OutlineProc;
        wc.lpszClassName = "QvDockFrameOutline";
        ::RegisterClass(&wc);
        return "QvDockFrameOutline";
    }();
    return name;
}

// A corner counts for two of these tests: HTTOPLEFT satisfies both MovesLeft and MovesTop, so
// DragStep moves both edges.
bool MovesLeft(int hit) { return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT; }
bool MovesRight(int hit) { return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT; }
bool MovesTop(int hit) { return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT; }
bool MovesBottom(int hit) { return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT; }

} // namespace

CSize CFloatDialogBar::FloatingSizeRequest(int nLength, DWORD nMode) {
    // A bar floated for the first time is first as large as it was docked.
    if (m_floatSize.cx <= 0 || m_floatSize.cy <= 0)
        m_floatSize = CSize(std::max<LONG>(m_dockSize.cx, CQvDockFrame::kMinBarWidth),
                            std::max<LONG>(m_dockSize.cy, CQvDockFrame::kMinBarHeight));
    // A negative length or LM_MRUWIDTH leaves the remembered size as it is.
    if (!(nMode & LM_MRUWIDTH) && nLength >= 0) {
        // A side the user gave the floating frame; the bar keeps its smallest size.
        if (nMode & LM_LENGTHY) {
            m_floatSize.cy = std::max(nLength, CQvDockFrame::kMinBarHeight);
            // With a dynamic size the docked side follows the floating one, so the bar docks again
            // as large as it was made here.
            if (m_dynamicSize) m_dockSize.cy = m_floatSize.cy;
        } else {
            m_floatSize.cx = std::max(nLength, CQvDockFrame::kMinBarWidth);
            if (m_dynamicSize) m_dockSize.cx = m_floatSize.cx;
        }
    }
    return m_floatSize;
}

BEGIN_MESSAGE_MAP(CQvDockFrame, CMiniDockFrameWnd)
    ON_WM_NCLBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQvDockFrame::CQvDockFrame() = default;

CQvDockFrame::~CQvDockFrame() {
    // OnDestroy normally has cleared the handle by now. IsWindow guards against an outline that
    // the system already destroyed together with this frame, its owner.
    if (m_outline && ::IsWindow(m_outline)) ::DestroyWindow(m_outline);
}

CQvDockFrame* CQvDockFrame::FloatBar(CFrameWnd* frame, CFloatDialogBar* bar, CPoint point, DWORD style) {
    if (!frame || !bar || !bar->GetSafeHwnd()) return nullptr;
    // The frame window builds its floating frames from the class in this member. It is swapped for
    // one call and put back, so that other bars keep floating in their usual frame.
    CRuntimeClass* previous = frame->m_pFloatingFrameClass;
    frame->m_pFloatingFrameClass = RUNTIME_CLASS(CQvDockFrame);
    CMiniDockFrameWnd* mini = frame->FloatControlBar(bar, point, style);
    frame->m_pFloatingFrameClass = previous;
    // The cast gives null when the bar ended up in a frame of another class; the bar may then
    // float although null is returned.
    auto* dock = dynamic_cast<CQvDockFrame*>(mini);
    if (dock) dock->SetBar(bar);
    return dock;
}

void CQvDockFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    const int hit = static_cast<int>(nHitTest);
    // The hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the four sides and four
    // corners. Anything else, such as the caption, is left to the base.
    if (hit < HTLEFT || hit > HTBOTTOMRIGHT) {
        CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
        return;
    }
    // The capture keeps the moves and the release coming while the pointer is outside the frame.
    SetCapture();
    m_lastDragRect.SetRectEmpty();
    m_hitCode = hit;
    m_lastPoint = point;
    GetWindowRect(&m_frameRect);
    // The bar's rectangle is kept apart from the frame's because the smallest size applies to the
    // bar, while the outline and the final position follow the frame. Without a carried bar the
    // frame's own size stands in.
    if (m_carriedBar) {
        const CSize size = m_carriedBar->GetFloatingSize();
        m_barRect = CRect(m_frameRect.TopLeft(), size);
    } else {
        m_barRect = m_frameRect;
    }
    m_dragging = TRUE;
    DrawDragRect(m_frameRect, CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1));
}

void CQvDockFrame::DragStep(CPoint screen) {
    const int dx = screen.x - m_lastPoint.x, dy = screen.y - m_lastPoint.y;
    int ax = 0, ay = 0;
    if (MovesLeft(m_hitCode)) {
        // The step is cut where the bar would become too narrow. With a bar 50 wider than the
        // minimum, dragging the left edge 80 to the right gives min(80, 50) = 50. Outward steps
        // are negative and pass unchanged.
        ax = std::min(dx, std::max(0, m_barRect.Width() - kMinBarWidth));
        m_barRect.left += ax;
        m_frameRect.left += ax;
    } else if (MovesRight(m_hitCode)) {
        // The mirror case, where shrinking is negative: with the same 50 to spare, a move of -80
        // gives max(-80, -50) = -50.
        ax = std::max(dx, std::min(0, kMinBarWidth - m_barRect.Width()));
        m_barRect.right += ax;
        m_frameRect.right += ax;
    }
    // Tested apart from the horizontal sides, so that a corner drag changes both directions.
    if (MovesTop(m_hitCode)) {
        ay = std::min(dy, std::max(0, m_barRect.Height() - kMinBarHeight));
        m_barRect.top += ay;
        m_frameRect.top += ay;
    } else if (MovesBottom(m_hitCode)) {
        ay = std::max(dy, std::min(0, kMinBarHeight - m_barRect.Height()));
        m_barRect.bottom += ay;
        m_frameRect.bottom += ay;
    }
    // The reference point advances by the step taken, not by the pointer's move. After 80 asked
    // and 50 given, the pointer must first come back 30 before the edge follows again.
    m_lastPoint.Offset(ax, ay);
}

void CQvDockFrame::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_dragging) {
        CMiniDockFrameWnd::OnMouseMove(nFlags, point);
        return;
    }
    // The press gave its point in screen coordinates and this message gives client ones, so they
    // are converted before the difference is taken.
    ClientToScreen(&point);
    DragStep(point);
    DrawDragRect(m_frameRect, CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1));
}

void CQvDockFrame::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_dragging) {
        CMiniDockFrameWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // A border of zero in both directions asks DrawDragRect to hide the outline.
    DrawDragRect(m_frameRect, CSize(0, 0));
    m_dragging = FALSE;
    m_hitCode = -1;
    // The new size goes to the bar, since SetWindowPos below only moves the frame (SWP_NOSIZE); it
    // must be set before RecalcLayout lays the frame out.
    if (m_carriedBar) m_carriedBar->SetFloatingSize(m_barRect.Size());
    m_bMovingByCode = TRUE;
    SetWindowPos(nullptr, m_frameRect.left, m_frameRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_bMovingByCode = FALSE;
    m_ptPlaced = m_frameRect.TopLeft();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CQvDockFrame::DrawDragRect(const CRect& rect, CSize border) {
    if (border.cx <= 0 && border.cy <= 0) {
        // Erase: the outline goes.
        if (m_outline && ::IsWindow(m_outline)) ::ShowWindow(m_outline, SW_HIDE);
        m_drawn = FALSE;
        m_lastDragRect.SetRectEmpty();
        m_lastBorder = border;
        return;
    }
    border.cx = std::max<LONG>(border.cx, 1);
    border.cy = std::max<LONG>(border.cy, 1);
    // The outline survives between drags, hidden, and is created again only if its window is gone.
    // If creation fails, the drag goes on without an outline.
    if (!m_outline || !::IsWindow(m_outline)) {
        m_outline = ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, OutlineClass(), "", WS_POPUP,
                                     rect.left, rect.top, rect.Width(), rect.Height(), m_hWnd, nullptr, nullptr,
                                     nullptr);
        if (!m_outline) return;
    }
    ::SetWindowPos(m_outline, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Only the border shows: the inside is cut out of the window's shape.
    HRGN outer = ::CreateRectRgn(0, 0, rect.Width(), rect.Height());
    // For a rectangle of 200 by 100 and a border of 3, the hole runs from 3,3 to 197,97. The
    // maximum keeps a very small rectangle from turning the hole inside out. The outer region
    // belongs to the system once SetWindowRgn has taken it, so only the inner one is deleted.
    HRGN inner = ::CreateRectRgn(border.cx, border.cy, std::max<int>(border.cx, rect.Width() - border.cx),
                                 std::max<int>(border.cy, rect.Height() - border.cy));
    ::CombineRgn(outer, outer, inner, RGN_DIFF);
    ::DeleteObject(inner);
    ::SetWindowRgn(m_outline, outer, TRUE);
    m_lastDragRect = rect;
    m_lastBorder = border;
    m_drawn = TRUE;
}

void CQvDockFrame::OnClose() {
    CControlBar* bar = m_carriedBar ? static_cast<CControlBar*>(m_carriedBar) : m_pBar;
    CFrameWnd* owner = nullptr;
    if (m_carriedBar) {
        m_carriedBar->OnFloatingClose();
        owner = dynamic_cast<CFrameWnd*>(m_carriedBar->GetOwner());
    }
    // Also reached when a carried bar's owner is no frame window; the dock site is tried next,
    // then the program's first main frame.
    if (!bar || !owner) {
        // The frame this one floats for.
        owner = m_pDockSite;
        if (!IsWndOfClass(owner, "CMainFrame")) {
            CWnd* first = GetMainFrameOfWnd(nullptr);
            owner = IsWndOfClass(first, "CMainFrame") ? dynamic_cast<CFrameWnd*>(first) : nullptr;
        }
    }
    // A main frame hides the bar itself (IFrameBars::HideBar, which also ends
    // the time-section tool), the frame manager any bar.
    if (IsWndOfClass(owner, "CMainFrame")) {
        // The interface is looked up at run time; a main frame that lacks it hides the bar through
        // ShowControlBar.
        if (auto* frame = dynamic_cast<IFrameBars*>(owner)) {
            if (bar) frame->HideBar(bar, 0);
        } else if (bar && bar->m_hWnd) {
            owner->ShowControlBar(bar, FALSE, FALSE);
        }
    } else if (IsWndOfClass(owner, "CFrameMgr")) {
        if (bar) owner->ShowControlBar(bar, FALSE, FALSE);
    }
    // The frame stays for the bar's next showing.
}

void CQvDockFrame::OnDestroy() {
    // The window can be destroyed in the middle of a drag, so the capture and the outline are
    // given up here as well, before the base finishes.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_dragging = FALSE;
    if (m_outline && ::IsWindow(m_outline)) ::DestroyWindow(m_outline);
    m_outline = nullptr;
    CMiniDockFrameWnd::OnDestroy();
}
