// Frames with command bars and the Office 2007 frame hook.
#include "kit/xtpframe.h"

#include "bars/barsinternal.h"
#include "kit/xtpdocking.h"
#include "kit/xtpstatusbar.h"

#include <vector>

// ----------------------------------------------------------------------------
// Office 2007 frame hook

CXTPOffice2007FrameHook::CXTPOffice2007FrameHook() = default;
CXTPOffice2007FrameHook::~CXTPOffice2007FrameHook() = default;

void CXTPOffice2007FrameHook::EnableOffice2007Frame(CWnd* pSite, CXTPCommandBars* pCommandBars) {
    m_pSite = pSite;
    m_pCommandBars = pSite ? pCommandBars : nullptr;
    RedrawFrame();
}

void CXTPOffice2007FrameHook::RedrawFrame() {
    if (m_pSite && m_pSite->GetSafeHwnd())
        m_pSite->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// ----------------------------------------------------------------------------
// Shared frame parts

CXTPFrameCommandBarsHost::~CXTPFrameCommandBarsHost() { HostDestroyCommandBars(); }

BOOL CXTPFrameCommandBarsHost::HostInitCommandBars(CFrameWnd* pFrame, CRuntimeClass* pCommandBarsClass) {
    if (m_pCommandBars) return TRUE;
    if (!pFrame || !pFrame->GetSafeHwnd()) return FALSE;
    CRuntimeClass* cls = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CXTPCommandBars);
    if (!cls->IsDerivedFrom(RUNTIME_CLASS(CXTPCommandBars))) return FALSE;
    CObject* obj = cls->CreateObject();
    auto* bars = dynamic_cast<CXTPCommandBars*>(obj);
    if (!bars) {
        delete obj;
        return FALSE;
    }
    m_pCommandBars = bars;
    bars->SetSite(pFrame);
    bars->EnableDocking();
    return TRUE;
}

void CXTPFrameCommandBarsHost::HostDestroyCommandBars() {
    delete m_pCommandBars;
    m_pCommandBars = nullptr;
}

void CXTPFrameCommandBarsHost::HostRecalcLayout(CFrameWnd* pFrame, const CRect& rcBorder) {
    if (!pFrame || !pFrame->GetSafeHwnd()) return;
    AFX_SIZEPARENTPARAMS layout{};
    layout.hDWP = reinterpret_cast<void*>(1);
    layout.bStretch = TRUE;
    pFrame->GetClientRect(&layout.rect);
    std::vector<HWND> status, docks[4], others, panes;
    HWND leftOver = nullptr;
    for (HWND child = ::GetTopWindow(pFrame->GetSafeHwnd()); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(child)));
        CWnd* w = CWnd::FromHandlePermanent(child);
        if (id == AFX_IDW_PANE_FIRST) {
            leftOver = child;
        } else if (dynamic_cast<CXTPStatusBar*>(w) || id == AFX_IDW_STATUS_BAR) {
            status.push_back(child);
        } else if (auto* dock = dynamic_cast<CXTPDockBar*>(w)) {
            docks[dock->GetPosition()].push_back(child);
        } else if (dynamic_cast<CXTPDockingPaneManager*>(w) || dynamic_cast<CXTPDockingPaneAutoHidePanel*>(w)) {
            panes.push_back(child);
        } else {
            others.push_back(child);
        }
    }
    auto send = [&](const std::vector<HWND>& list) {
        for (HWND h : list) ::SendMessage(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    };
    send(status);
    send(docks[xtpBarTop]);
    send(docks[xtpBarBottom]);
    send(docks[xtpBarLeft]);
    send(docks[xtpBarRight]);
    send(others);
    // Auto-hide panels sit outside the docked panes; the panes' manager last.
    std::stable_partition(panes.begin(), panes.end(), [](HWND h) {
        return dynamic_cast<CXTPDockingPaneAutoHidePanel*>(CWnd::FromHandlePermanent(h)) != nullptr;
    });
    send(panes);
    if (leftOver) {
        CRect rc(layout.rect);
        rc.left += rcBorder.left;
        rc.top += rcBorder.top;
        rc.right -= rcBorder.right;
        rc.bottom -= rcBorder.bottom;
        if (rc.right < rc.left) rc.right = rc.left;
        if (rc.bottom < rc.top) rc.bottom = rc.top;
        if (CWnd* w = CWnd::FromHandle(leftOver)) w->CalcWindowRect(&rc);
        ::SetWindowPos(leftOver, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CXTPFrameCommandBarsHost::HostSaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized) {
    if (!m_pCommandBars || !lpszProfileName) return;
    m_pCommandBars->SaveOptions(lpszProfileName);
    m_pCommandBars->SaveBarState(lpszProfileName, bSaveOnlyCustomized);
    m_pCommandBars->GetShortcutManager()->SaveShortcuts(lpszProfileName);
}

void CXTPFrameCommandBarsHost::HostLoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent) {
    if (!m_pCommandBars || !lpszProfileName) return;
    m_pCommandBars->LoadOptions(lpszProfileName);
    m_pCommandBars->LoadBarState(lpszProfileName, bSilent);
    m_pCommandBars->GetShortcutManager()->LoadShortcuts(lpszProfileName);
}

// ----------------------------------------------------------------------------
// CXTPFrameWnd

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)

CXTPFrameWnd::CXTPFrameWnd() = default;

CXTPFrameWnd::~CXTPFrameWnd() { HostDestroyCommandBars(); }

BOOL CXTPFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) { return HostInitCommandBars(this, pCommandBarsClass); }

void CXTPFrameWnd::SaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized) {
    HostSaveCommandBars(lpszProfileName, bSaveOnlyCustomized);
}

void CXTPFrameWnd::LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent) { HostLoadCommandBars(lpszProfileName, bSilent); }

void CXTPFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    HostRecalcLayout(this, m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

BOOL CXTPFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, pResult)) return TRUE;
    return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CXTPFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (m_pCommandBars) m_pCommandBars->OnSetPreviewMode(bPreview);
    CFrameWnd::OnSetPreviewMode(bPreview, pState);
}

void CXTPFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // The menu bar replaces the window's own menu.
    if (m_pCommandBars && m_pCommandBars->GetMenuBar()) {
        if (::GetMenu(m_hWnd)) ::SetMenu(m_hWnd, nullptr);
        return;
    }
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

// ----------------------------------------------------------------------------
// CXTPMDIFrameWnd

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)

CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;

CXTPMDIFrameWnd::~CXTPMDIFrameWnd() { HostDestroyCommandBars(); }

BOOL CXTPMDIFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
    return HostInitCommandBars(this, pCommandBarsClass);
}

void CXTPMDIFrameWnd::SaveCommandBars(LPCSTR lpszProfileName, BOOL bSaveOnlyCustomized) {
    HostSaveCommandBars(lpszProfileName, bSaveOnlyCustomized);
}

void CXTPMDIFrameWnd::LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent) { HostLoadCommandBars(lpszProfileName, bSilent); }

void CXTPMDIFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    HostRecalcLayout(this, m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

BOOL CXTPMDIFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, pResult)) return TRUE;
    return CMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CXTPMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (m_pCommandBars) m_pCommandBars->OnSetPreviewMode(bPreview);
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
}

void CXTPMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (m_pCommandBars && m_pCommandBars->GetMenuBar()) {
        if (::GetMenu(m_hWnd)) ::SetMenu(m_hWnd, nullptr);
        return;
    }
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}
