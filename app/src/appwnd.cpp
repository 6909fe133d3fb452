// Application-wide window functions (see app/appwnd.h).
#include "app/appwnd.h"

#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/afxwin.h"

namespace {

CAppWndHooks g_hooks;

} // namespace

void SetAppWndHooks(const CAppWndHooks& hooks) { g_hooks = hooks; }
const CAppWndHooks& GetAppWndHooks() { return g_hooks; }

bool IsWndOfClass(const CWnd* pWnd, const char* pszClassName) {
    if (!pWnd) return false;
    const CRuntimeClass* cls = CRuntimeClass::FromName(pszClassName);
    return cls && pWnd->IsKindOf(cls);
}

CFrameMgr* GetFrameMgr() {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    if (!main && AfxGetApp()) main = AfxGetApp()->m_pMainWnd;
    return IsWndOfClass(main, "CFrameMgr") ? reinterpret_cast<CFrameMgr*>(main) : nullptr;
}

CWnd* GetMainFrameOfWnd(CWnd* pWnd) {
    if (!pWnd) {
        CFrameMgr* mgr = GetFrameMgr();
        return mgr && g_hooks.firstMainFrame ? g_hooks.firstMainFrame(mgr) : nullptr;
    }
    CWnd* top = pWnd->GetTopLevelFrame();
    if (!top) top = pWnd;
    if (IsWndOfClass(top, "CMainFrame") || IsWndOfClass(top, "CFrameMgr")) return top;
    return nullptr;
}

CColorSet* GetColorSetOfWnd(CWnd* pWnd) {
    if (!pWnd) return nullptr;
    CWnd* main = GetMainFrameOfWnd(pWnd);
    if (main && IsWndOfClass(main, "CMainFrame") && g_hooks.colorSetOfMainFrame)
        return g_hooks.colorSetOfMainFrame(main);
    for (CWnd* w = pWnd; w; w = w->GetParent()) {
        CColorSet* set = nullptr;
        if (g_hooks.colorSetOfWindow && g_hooks.colorSetOfWindow(w, &set)) return set;
    }
    return nullptr;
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

int ShowTopMostMessage(LPCSTR pszText, UINT nFlags) {
    CWnd* owner = reinterpret_cast<CWnd*>(GetFrameMgr());
    return ShowMessageStr(owner, pszText, nFlags | MB_TOPMOST);
}
