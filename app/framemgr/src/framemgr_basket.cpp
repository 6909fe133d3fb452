// CFrameMgr: the order basket store and the floating basket dialog, one for
// the program; the dialog is made on first use and then shown and hidden.
#include "app/framemgr/framemgr.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvwindows.h"
#include "qvtrade/dealmgr.h"
#include "trade/quick/buckethostdlg.h"
#include "trade/quick/datbucketwnd.h"
#include "trade/quick/qtbucket.h"

void CFrameMgr::DestroyBasket() {
    CBucketHostDlg* dlg = m_pBasketDlg;
    m_pBasketDlg = nullptr;
    if (dlg) {
        if (dlg->GetSafeHwnd())
            dlg->DestroyWindow();
        delete dlg;
    }
    if (m_pBucketStore) {
        m_pBucketStore->Save();
        m_pBucketStore.reset();
    }
}

BOOL CFrameMgr::ToggleBasketWindow(CWnd* frame, BOOL force) {
    if (m_pBasketDlg && !::IsWindow(m_pBasketDlg->GetSafeHwnd())) {
        delete m_pBasketDlg;
        m_pBasketDlg = nullptr;
    }
    if (!m_pBasketDlg) {
        auto* dlg = new CBucketHostDlg(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(2)), nullptr);
        if (!dlg->CreateHost(this)) {
            delete dlg;
            return FALSE;
        }
        m_pBasketDlg = dlg;
        dlg->ShowWindow(SW_HIDE);
        dlg->EnableWindow(TRUE);
        const int cx = ::GetSystemMetrics(SM_CXSCREEN) * 9 / 10;
        const int cy = ::GetSystemMetrics(SM_CYSCREEN) * 6 / 10;
        dlg->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        dlg->CenterWindow(this);
        // Its keys are handled as a dialog's, beside the windows already listed.
        qvSetFilterHwnd(dlg->GetSafeHwnd(), TRUE);
    }
    if (!frame && GetMainFrameCount() == 0)
        return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (m_pBasketDlg->GetWindowPlacement(&placement) && placement.showCmd == SW_SHOWMINIMIZED) {
        m_pBasketDlg->ShowWindow(SW_RESTORE);
        return TRUE;
    }
    if (!m_pBasketDlg->IsWindowVisible() || force) {
        m_pBasketDlg->ShowWindow(SW_SHOW);
        if (CWnd* top = m_pBasketDlg->GetTopLevelParent())
            top->SetActiveWindow();
    } else {
        m_pBasketDlg->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

LRESULT CFrameMgr::ForwardToBasketWindow(UINT message, WPARAM wParam, LPARAM lParam, CWnd* frame, BOOL show) {
    if (show)
        ToggleBasketWindow(frame, TRUE);
    if (m_pBasketDlg && m_pBasketDlg->GetSafeHwnd())
        m_pBasketDlg->SendMessage(message, wParam, lParam);
    return 1;
}

LRESULT CFrameMgr::OnToggleBasketMsg(WPARAM, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    ToggleBasketWindow(wnd ? GetMainFrameOfWnd(wnd) : nullptr, FALSE);
    return 1;
}

void CFrameMgr::ApplyBasketLoginState(int state, LPCSTR service) {
    if (state != FRAMEMGR_LOGGED_OUT && state != FRAMEMGR_LOGGED_IN)
        return;
    const CString name = service ? service : "";
    const BOOL loggedIn = state == FRAMEMGR_LOGGED_IN;
    // Every main frame reports the same change: it acts once. A logged-in
    // state that now names a trading service (the session's login came
    // first and named none) is that service's login: the orders' accounts
    // can be completed only now.
    if (state == m_nBasketLogin && (!loggedIn || name.IsEmpty() || name == m_strBasketService))
        return;
    const BOOL wasLoggedIn = m_nBasketLogin == FRAMEMGR_LOGGED_IN;
    m_nBasketLogin = state;
    if (!loggedIn)
        m_strBasketService.Empty();
    else if (!name.IsEmpty())
        m_strBasketService = name;
    if (m_pBucketStore) {
        if (loggedIn) {
            // Read anew, keeping what was changed since the last read.
            if (wasLoggedIn)
                m_pBucketStore->Save();
            const CString folder = GetQvcPathMgr().GetUserDataDir();
            if (!folder.IsEmpty())
                m_pBucketStore->Load(folder);
        } else if (wasLoggedIn) {
            m_pBucketStore->Save();
        }
    }
    CDealMgr* mgr = DealMgr();
    const CString tsid = service && *service ? CString(service) : mgr ? mgr->GetActServiceTSID() : CString();
    if (m_pBasketDlg && m_pBasketDlg->GetSafeHwnd())
        m_pBasketDlg->ApplyLoginState(tsid, loggedIn);
}
