// Application-wide window functions (see common/base/appwnd.h).
#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"

#include "common/frame/colorsetowner.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "dizi/qvcolortabctrl.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/threadtip.h"

namespace {

CAppWndHooks g_hooks;
CFrameMgrHooks g_frameMgrHooks;

} // namespace

void SetAppWndHooks(const CAppWndHooks& hooks) { g_hooks = hooks; }
void SetFrameMgrHooks(const CFrameMgrHooks& hooks) { g_frameMgrHooks = hooks; }
const CAppWndHooks& GetAppWndHooks() { return g_hooks; }

bool IsWndOfClass(const CWnd* pWnd, const char* pszClassName) {
    if (!pWnd) return false;
    const CRuntimeClass* cls = CRuntimeClass::FromName(pszClassName);
    return cls && pWnd->IsKindOf(cls);
}

namespace {

// The current thread's main window when it is the frame manager (only the
// frame manager sets the hook: without it there is none).
CWnd* FrameMgrWnd() {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    if (!main && AfxGetApp()) main = AfxGetApp()->m_pMainWnd;
    return main && g_frameMgrHooks.frameMgrOfWnd && g_frameMgrHooks.frameMgrOfWnd(main) ? main : nullptr;
}

} // namespace

CFrameMgr* GetFrameMgr() {
    CWnd* main = FrameMgrWnd();
    return main ? g_frameMgrHooks.frameMgrOfWnd(main) : nullptr;
}

bool IsMainFrameWnd(const CWnd* pWnd) { return dynamic_cast<const IFramePages*>(pWnd) != nullptr; }

int GetMainFrameCount() {
    CFrameMgr* mgr = GetFrameMgr();
    return mgr && g_frameMgrHooks.mainFrameCount ? g_frameMgrHooks.mainFrameCount(mgr) : 0;
}

CWnd* GetMainFrameAt(int index) {
    CFrameMgr* mgr = GetFrameMgr();
    if (!mgr || index < 0 || index >= GetMainFrameCount() || !g_frameMgrHooks.mainFrameAt) return nullptr;
    return g_frameMgrHooks.mainFrameAt(mgr, index);
}

CWnd* GetActiveMainFrame() {
    const HWND active = ::GetActiveWindow();
    const int count = GetMainFrameCount();
    for (int i = 0; i < count; ++i)
        if (CWnd* frame = GetMainFrameAt(i); frame && frame->m_hWnd && frame->m_hWnd == active) return frame;
    for (int i = 0; i < count; ++i)
        if (CWnd* frame = GetMainFrameAt(i); frame && frame->m_hWnd) return frame;
    return nullptr;
}

CWnd* GetMainFrameOfWnd(CWnd* pWnd) {
    if (!pWnd) {
        CFrameMgr* mgr = GetFrameMgr();
        if (!mgr) return nullptr;
        if (g_hooks.firstMainFrame) return g_hooks.firstMainFrame(mgr);
        return GetMainFrameAt(0);
    }
    CWnd* top = pWnd->GetTopLevelFrame();
    // A window with a handle is its own top-level frame when it is a frame:
    // finding none, it has no frame (a main frame and the frame manager are
    // frame windows) above or in it.
    if (!top && pWnd->GetSafeHwnd()) return nullptr;
    if (!top) top = pWnd;
    if (IsMainFrameWnd(top) || (g_frameMgrHooks.frameMgrOfWnd && g_frameMgrHooks.frameMgrOfWnd(top))) return top;
    return nullptr;
}

CColorSet* GetColorSetOfWnd(CWnd* pWnd) {
    // No window: the first main frame's scheme (null before there is one).
    if (!pWnd) {
        auto* first = dynamic_cast<IFrameBars*>(GetMainFrameOfWnd(nullptr));
        return first ? first->GetColorSet() : nullptr;
    }
    CWnd* main = GetMainFrameOfWnd(pWnd);
    if (auto* frame = dynamic_cast<IFrameBars*>(main)) return frame->GetColorSet();
    for (CWnd* w = pWnd; w; w = w->GetParent()) {
        // A mini-trade content sits in no main frame: what it holds paints in
        // its scheme.
        if (auto* content = dynamic_cast<IColorSetOwner*>(w))
            if (CColorSet* scheme = content->GetColorSet()) return scheme;
        CColorSet* set = nullptr;
        if (g_hooks.colorSetOfWindow && g_hooks.colorSetOfWindow(w, &set)) return set;
    }
    return nullptr;
}

void ApplyTabStripScheme(CQVColorTabCtrl& strip, CWnd* pSchemeWnd) {
    // Strips ask for their text colours when they paint.
    static const bool installed = [] {
        CQVColorTabCtrl::SetSchemeColorSource([](CWnd* wnd, int entry) -> COLORREF {
            if (CColorSet* scheme = GetColorSetOfWnd(wnd)) return scheme->GetColor(entry);
            // A strip outside any frame keeps the plain system look.
            return entry == CQVColorTabCtrl::kColorSelText ? RGB(0, 0, 0)
                   : entry == CQVColorTabCtrl::kColorText  ? RGB(64, 64, 64)
                                                           : ::GetSysColor(COLOR_BTNFACE);
        });
        return true;
    }();
    (void)installed;
    CColorSet* scheme = GetColorSetOfWnd(pSchemeWnd);
    if (!scheme) return;
    const COLORREF back = scheme->GetColor(CQVColorTabCtrl::kColorBack);
    strip.SetBkColor(back, scheme->GetStyle());
    // The selected face, the others, frame, background.
    strip.SetTagBitmap(strip.GetTagIndex(),
                       CQVColorTabCtrl::MakeTagBitmap(scheme->GetColor(59), back, scheme->GetColor(70), back));
    if (strip.GetSafeHwnd()) strip.Invalidate(FALSE);
}

UINT MessageFlagsWithIcon(UINT nFlags) {
    UINT buttons = nFlags & MB_TYPEMASK;
    if ((nFlags & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ||
                                        buttons == MB_YESNO))
        nFlags |= MB_ICONWARNING;
    return nFlags;
}

int ShowMessageStr(CWnd* pOwner, LPCSTR pszText, UINT nFlags) {
    return qvShowMessageStr(pOwner ? pOwner->GetSafeHwnd() : nullptr, pszText ? pszText : "",
                            MessageFlagsWithIcon(nFlags));
}

int ShowMessageId(CWnd* pOwner, UINT nID, UINT nFlags) {
    return ShowMessageStr(pOwner, CStrUtil::LoadResourceString(nID), nFlags);
}

int ShowTopMostMessage(LPCSTR pszText, UINT nFlags) { return ShowTopMostMessage(pszText, nullptr, nFlags); }

int ShowTopMostMessage(LPCSTR pszText, CWnd* pOwner, UINT nFlags) {
    CWnd* owner = pOwner ? pOwner : FrameMgrWnd();
    return ShowMessageStr(owner, pszText, nFlags | MB_TOPMOST);
}

HWND GetThreadToolTip() { return AfxGetThreadToolTip(); }
