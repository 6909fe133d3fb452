// CToolTipCtrl and the tips of windows that enable them (CWnd::EnableToolTips).
//
// A window with tips enabled is hit-tested on every mouse message that the
// pre-translation walk passes through it. The thread keeps one tip control
// for all such windows; the tool found by OnToolHitTest becomes its only
// tool, and the message is relayed to it, so the tip control's own delays,
// notifications (TTN_NEEDTEXT to the tool's window) and hiding apply.
#include "mfc/afximpl.h"
#include "win32/ctrl.h"
#include "win32/threadtip.h"
#include "win32/tooltip.h"

#include <cstdlib>
#include <unordered_set>

// The CToolTipCtrl methods each turn into one message to the control, and FillInToolInfo builds
// the window and id pair by which add, delete, update and query find the same tool. The window
// tips below rest on a process-wide set of handles, filled by EnableToolTips, and a per-thread
// record of the tip window and the tool it holds. FilterToolTipMessage joins them: on a mouse move
// it asks OnToolHitTest, swaps the tool when the answer changed, and then relays the message. The
// first window in the walk with a hit claims the move, so windows visited later leave its tool
// alone.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
    // Registers the tooltip window class, without which the creation below would fail.
    InitCommonControls();
    HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    return CWnd::CreateEx(dwStyleEx | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr);
}

// Builds the key of a tool and wipes whatever ti held. With id 0, a button 0x50 in dialog 0x40
// gives hwnd 0x40, uId 0x50 and TTF_IDISHWND; id 7 on window 0x40 gives hwnd 0x40, uId 7 and no
// flag. A tool must be looked up with the same window and id it was added with.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    ti = TOOLINFO{};
    ti.cbSize = sizeof(ti);
    HWND w = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (nIDTool == 0) {
        // The whole window; its parent is told of the tip.
        ti.hwnd = ::GetParent(w) ? ::GetParent(w) : w;
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(w);
    } else {
        ti.hwnd = w;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // A tool with an id but no rectangle covers the client area as it is now; a later resize needs
    // SetToolRect. A whole-window tool needs no rectangle, since the control uses the window
    // itself.
    if (lpRectTool)
        ti.rect = *lpRectTool;
    else if (nIDTool != 0)
        pWnd->GetClientRect(&ti.rect);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

// The resource id travels as the pointer value itself, so id 100 arrives as pointer 100 and must
// not be dereferenced on the way.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    return AddTool(pWnd, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(nIDText)), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    UpdateTipText(reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(nIDText)), pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Starts empty, so str ends up empty when the control writes nothing, as for an unknown tool.
    char buf[1024] = "";
    ti.lpszText = buf;
    SendMessage(TTM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(&ti));
    str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    FillInToolInfo(ti, pWnd, nIDTool);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRect) ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

// pt is in client coordinates of pWnd. lpToolInfo is written only on a hit and may be null.
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
    TTHITTESTINFO hi{};
    hi.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    hi.pt = pt;
    hi.ti.cbSize = sizeof(TOOLINFO);
    BOOL ok = static_cast<BOOL>(SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
    if (ok && lpToolInfo) *lpToolInfo = hi.ti;
    return ok;
}

// ---------------------------------------------------------------------------
// Window tips

namespace {

std::unordered_set<HWND>& TipWindows() {
    // Allocated once and not deleted here, so the set stays usable while other static objects are
    // being destroyed.
    static auto* s = new std::unordered_set<HWND>;
    return *s;
}

// State of one thread's tip. toolHwnd and toolId mean something only while hasTool is true, and
// taken only while hasTaken is true; DropTool clears the flag and leaves the old values.
struct ThreadTips {
    HWND tip = nullptr;
    HWND toolHwnd = nullptr;  // the tool the tip holds
    UINT_PTR toolId = 0;
    bool hasTool = false;
    MSG taken{};  // the message a deeper window already answered
    bool hasTaken = false;
};

thread_local ThreadTips t_tips;

// Picks the messages worth relaying. Only WM_MOUSEMOVE can change the tool; the others just let
// the control hide or time its tip.
bool TipMessage(UINT m) {
    switch (m) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSELEAVE:
    case WM_NCMOUSEMOVE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return true;
    default: return false;
    }
}

HWND ThreadTip(CWnd* wnd) {
    // The tip is owned by a top-level window and is destroyed with it, so a stored handle must be
    // checked before reuse.
    if (t_tips.tip && ::IsWindow(t_tips.tip)) return t_tips.tip;
    InitCommonControls();
    CWnd* top = wnd->GetTopLevelParent();
    // The old tool died with the old control. Without a full reset, hasTool would claim a tool the
    // new control does not hold, and it would not be added.
    t_tips = ThreadTips{};
    t_tips.tip = ::CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  top ? top->GetSafeHwnd() : wnd->GetSafeHwnd(), nullptr, nullptr, nullptr);
    return t_tips.tip;
}

// Removes the held tool, if there is one; the window and id are enough to identify it.
void DropTool(HWND tip) {
    if (!t_tips.hasTool) return;
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = t_tips.toolHwnd;
    ti.uId = t_tips.toolId;
    ::SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    t_tips.hasTool = false;
}

} // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    if (!m_hWnd) return FALSE;
    if (bEnable)
        TipWindows().insert(m_hWnd);
    else
        TipWindows().erase(m_hWnd);
    // The tool dropped may belong to another window with tips; the next mouse move over it adds
    // the tool again.
    if (!bEnable && t_tips.tip && ::IsWindow(t_tips.tip)) {
        DropTool(t_tips.tip);
        ::SendMessage(t_tips.tip, TTM_POP, 0, 0);
    }
    return TRUE;
}

// Hides the tip but keeps its tool registered.
void CWnd::CancelToolTips(BOOL) {
    if (t_tips.tip && ::IsWindow(t_tips.tip)) ::SendMessage(t_tips.tip, TTM_POP, 0, 0);
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    // Window rectangles are in screen coordinates, so the client point is converted once before
    // the loop.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Looks at direct children from the top of the Z order down, so of two overlapping controls
    // the upper one wins.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        RECT r;
        ::GetWindowRect(c, &r);
        if (!::PtInRect(&r, screen)) continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = reinterpret_cast<UINT_PTR>(c);
            pTI->uFlags |= TTF_IDISHWND;
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        // A child whose id is -1 fills pTI, yet the caller reads the result as a miss.
        return ::GetDlgCtrlID(c);
    }
    return -1;
}

namespace win32ui {

void FilterToolTipMessage(CWnd* wnd, MSG* msg) {
    if (!msg || !TipMessage(msg->message) || TipWindows().empty()) return;
    if (!TipWindows().count(wnd->GetSafeHwnd())) {
        // The mouse moved onto a window outside every window with tips: the
        // tool it was over is left, so the tip goes.
        if (msg->message == WM_MOUSEMOVE && t_tips.hasTool && t_tips.tip && ::IsWindow(t_tips.tip) &&
            ::GetParent(wnd->GetSafeHwnd()) == nullptr) {
            // Only a parentless window gets here. If the target or an ancestor of it has tips,
            // that window decides about the tool itself, so nothing is dropped.
            for (HWND h = msg->hwnd; h; h = ::GetParent(h))
                if (TipWindows().count(h)) return;
            DropTool(t_tips.tip);
            ::SendMessage(t_tips.tip, TTM_POP, 0, 0);
        }
        return;
    }
    // The same message comes by once for each window of the walk. After a hit, outer windows must
    // not test it again, or they would replace the inner tool with their own.
    if (t_tips.hasTaken && t_tips.taken.hwnd == msg->hwnd && t_tips.taken.message == msg->message &&
        t_tips.taken.lParam == msg->lParam && t_tips.taken.time == msg->time)
        return;
    HWND tip = ThreadTip(wnd);
    if (!tip) return;
    // The message as this window sees it.
    MSG m = *msg;
    // Only these messages carry client coordinates of their target; key and non-client messages
    // are relayed as they came. A move at (5,5) in a child at (100,40) becomes (105,45) here.
    if (msg->hwnd != wnd->GetSafeHwnd() && (msg->message == WM_MOUSEMOVE || (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK))) {
        POINT pt{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        ::MapWindowPoints(msg->hwnd, wnd->GetSafeHwnd(), &pt, 1);
        m.hwnd = wnd->GetSafeHwnd();
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    if (msg->message == WM_MOUSEMOVE) {
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        INT_PTR hit = wnd->OnToolHitTest(CPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)), &ti);
        // A miss drops the tool but does not mark the message as taken, so a window visited later
        // can still offer a tool.
        if (hit == -1) {
            DropTool(tip);
        } else {
            // An OnToolHitTest override may leave the window or the rectangle blank; these
            // defaults make the tool cover the client area.
            if (!ti.hwnd) ti.hwnd = wnd->GetSafeHwnd();
            if (!(ti.uFlags & TTF_IDISHWND) && ::IsRectEmpty(&ti.rect)) wnd->GetClientRect(&ti.rect);
            // The tool is replaced only when its window or id differs. Adding it anew on every
            // move would restart the tip; the same tool just gets its current rectangle.
            if (!t_tips.hasTool || t_tips.toolHwnd != ti.hwnd || t_tips.toolId != ti.uId) {
                DropTool(tip);
                ::SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
                t_tips.toolHwnd = ti.hwnd;
                t_tips.toolId = ti.uId;
                t_tips.hasTool = true;
            } else {
                ::SendMessage(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
            }
            // The hit test's text was allocated for us.
            if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<UINT_PTR>(ti.lpszText) >= 0x10000) std::free(ti.lpszText);
            // Keeps the message as received, not the mapped copy m, because the check at the top
            // compares against the received one.
            t_tips.taken = *msg;
            t_tips.hasTaken = true;
        }
    }
    ::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

} // namespace win32ui

// Does not create the tip: null until a window with tips has needed one, and again after it was
// destroyed.
HWND AfxGetThreadToolTip() { return t_tips.tip && ::IsWindow(t_tips.tip) ? t_tips.tip : nullptr; }
