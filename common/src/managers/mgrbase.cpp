#include "common/managers/mgrbase.h"

#include "common/base/appwnd.h"

namespace {
// Control ids of the manager windows: shared by all managers, touched only on
// the user-interface thread; the first window gets 1.
UINT g_nLastControlId = 0;
} // namespace

BEGIN_MESSAGE_MAP(CMgrBase, CWnd)
END_MESSAGE_MAP()

CMgrBase::CMgrBase() = default;

CMgrBase::~CMgrBase() {
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

int CMgrBase::InitPre(int* pContinue) {
    if (pContinue)
        *pContinue = 1;
    return 1;
}

int CMgrBase::InitPos(CWnd* pParent) {
    if (::IsWindow(m_hWnd))
        return 1;
    if (pParent && !::IsWindow(pParent->GetSafeHwnd()))
        return 0;
    if (!pParent)
        pParent = GetMainFrameOfWnd(nullptr);
    // Without any parent the window only receives messages; the frame
    // manager is the usual parent.
    m_pParent = pParent;
    UINT id = ++g_nLastControlId;
    RECT rc{0, 0, 0, 0};
    if (!pParent)
        return CreateEx(0, nullptr, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) ? 1 : 0;
    return Create(nullptr, nullptr, WS_CHILD, rc, pParent, id) ? 1 : 0;
}

int CMgrBase::TermPre() { return 1; }

int CMgrBase::TermPos() {
    m_bTerminated = 1;
    return 1;
}

int CMgrBase::Connect(int, int) { return 1; }
int CMgrBase::GetConnState() { return 0; }
void CMgrBase::SetConnState(int) {}
LRESULT CMgrBase::OnServiceNotify(WPARAM, LPARAM) { return 0; }
BOOL CMgrBase::FilterMessage(MSG*) { return FALSE; }
void CMgrBase::OnIdle() {}

UINT CMgrBase::PeekNextControlId() { return g_nLastControlId + 1; }
