// The one-settings-dialog gate.
#include "zirevu/dbchecker.h"

#include "win32/afxwin.h"

namespace {
int g_holders = 0;
HWND g_owner = nullptr;   // the window of the holder's command
} // namespace

CSingleDBChecker::CSingleDBChecker() = default;

CSingleDBChecker::~CSingleDBChecker() { Release(); }

BOOL CSingleDBChecker::Check(CWnd* pOwner) { return Check(pOwner ? pOwner->GetSafeHwnd() : nullptr); }

BOOL CSingleDBChecker::Check(HWND hOwner) {
    if (m_bHeld) return TRUE;
    if (g_holders > 0) {
        // The open dialog is the last active pop-up of its owner's top window.
        if (g_owner && ::IsWindow(g_owner)) {
            HWND popup = ::GetLastActivePopup(::GetAncestor(g_owner, GA_ROOT));
            if (popup && ::IsWindow(popup)) {
                ::BringWindowToTop(popup);
                ::SetForegroundWindow(popup);
            }
        }
        return FALSE;
    }
    AddRef();
    g_owner = hOwner;
    return TRUE;
}

void CSingleDBChecker::AddRef() {
    if (m_bHeld) return;
    m_bHeld = true;
    ++g_holders;
}

void CSingleDBChecker::Release() {
    if (!m_bHeld) return;
    m_bHeld = false;
    if (--g_holders == 0) g_owner = nullptr;
}

int CSingleDBChecker::GetRefCount() { return g_holders; }
