// The frame manager's alert commands: the alert set-up (1930, and 0x5A5 for a
// symbol) and the alert history (1931) of the symbol-alert library, and the
// login password's change (1927) by the kind of login.
#include "app/framemgr/framemgr.h"

#include "app/startup/appwnd.h"
#include "app/startup/qvcmgr.h"
#include "app/startup/qvcpathmgr.h"
#include "info/usersettings.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"

namespace {

constexpr UINT kCmdChangeLoginPassword = 1927;
constexpr UINT kCmdTradePassword = 6425;

CQvAlertMgr* AlertMgr()
{
    ITarvelSymbolAlertData* data = GetITarvelSymbolAlertDataHandle();
    return data ? data->GetAlertMgr() : nullptr;
}

HWND MainFrameHwnd()
{
    CWnd* main = GetMainFrameOfWnd(nullptr);
    return main ? main->GetSafeHwnd() : nullptr;
}

} // namespace

void CFrameMgr::SetupAlertFor(LPCSTR pszSymbol)
{
    // The user's folder (the account's own when settings live per account).
    const CString data = GetQvcPathMgr().GetUserRootDir(TRUE) + "\\Data";
    CQvAlertMgr::SetupAlert(data.GetString(), AlertMgr(), pszSymbol ? pszSymbol : "", MainFrameHwnd(), 0);
}

void CFrameMgr::OnAlertSetup()
{
    SetupAlertFor("");
}

void CFrameMgr::OnAlertHistory()
{
    const CString user = GetQvcPathMgr().GetUserRootDir(TRUE);
    CQvAlertMgr::AlertHistory(user.GetString(), AlertMgr(), m_hWnd, 0);
}

void CFrameMgr::OnUpdateAlertCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsPrimaryConnected());
}

LRESULT CFrameMgr::OnSymbolAlertSetup(WPARAM, LPARAM lParam)
{
    SetupAlertFor(reinterpret_cast<LPCSTR>(lParam));
    return 0;
}

void CFrameMgr::OnChangeLoginPassword()
{
    // A trade login changes the trading service's password; a session login
    // the session's (each in the main frame's own command).
    if (CWnd* main = GetMainFrameOfWnd(nullptr))
        main->SendMessage(WM_COMMAND, UsesTradeLogin() ? kCmdTradePassword : kCmdChangeLoginPassword, 0);
}

void CFrameMgr::OnUpdateChangeLoginPassword(CCmdUI* pCmdUI)
{
    CUserSettings* settings = GetUserSettingStore();
    pCmdUI->Enable(!(settings && settings->AutoPro == 2) && IsPrimaryConnected());
}
