// The frame manager's alert commands: the alert set-up (1930, and 0x5A5 for a
// symbol) and the alert history (1931) of the symbol-alert library, the
// symbol alerts' start at login, logout and end, and the login password's
// change (1927) by the kind of login.
#include "app/framemgr/framemgr.h"

#include "busyslot.h"

#include "app/framemgr/cloudstrategystore.h"
#include "app/framemgr/tarvelapp.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "qvs/qvsapi.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "info/usersettings.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"

#include <memory>

namespace {

constexpr UINT kCmdChangeLoginPassword = 1927;
constexpr UINT kCmdTradePassword = 6425;
// The host's services: the alert manager and the symbol-alert data.
constexpr int kServiceAlertMgr = 7;
constexpr int kServiceSymbolAlertData = 18;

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

// The alert history window opens its symbols through the host service.
class CAlertHistHost : public IAlertHistHost {
public:
    explicit CAlertHistHost(CHostService* host) : m_pHost(host) {}
    BOOL PostSymbol(const char* symbol, int mode) override { return m_pHost->PostSymbol(symbol, mode); }

private:
    CHostService* m_pHost;
};

std::vector<std::string> CFrameMgr::BuildAlertUserRecord() {
    const IAppServices* app = GetAppServices();
    const std::string server = CVDSInfoReader::GetInstance().GetInfoText().GetString();
    return {"",
            std::string(GetQvAppId()),
            g_pStockMgr ? std::string(g_pStockMgr->GetUserID()) : std::string(),
            "",
            app ? std::string(app->GetRegion()) : std::string(),
            app ? std::string(app->GetUserInfoValue("VDKEY")) : std::string(),
            "",
            "",
            server};
}

BOOL CFrameMgr::InitSymbolAlerts() {
    CHostService* host = m_pHostService.get();
    if (!host) return FALSE;
    auto* alerts = static_cast<IAlertMgr*>(host->GetService(kServiceAlertMgr));
    auto* mgr = dynamic_cast<CQvAlertMgr*>(alerts);
    if (!mgr) return FALSE;
    InitTarvelSymbolAlertData(mgr);
    mgr->SetShowAlertHistDlg(g_pSysParam->GetShowAlertHist() != 0);
    if (!m_pAlertHistHost || m_pAlertHistHostOf != host) {
        if (m_pAlertHistHost) mgr->RemoveAlertHistDlg(m_pAlertHistHost.get());
        m_pAlertHistHost = std::make_unique<CAlertHistHost>(host);
        m_pAlertHistHostOf = host;
    }
    mgr->AddAlertHistDlg(m_pAlertHistHost.get());
    auto* data = static_cast<ITarvelSymbolAlertData*>(host->GetService(kServiceSymbolAlertData));
    if (!data) return TRUE;
    InitTarvelSymbolAlertMgr(data, m_pAlertHistHost.get());
    const IAppServices* app = GetAppServices();
    data->SetUserRecord(BuildAlertUserRecord(), app ? std::string(app->GetUserInfoValue("EXCHAUTH")) : std::string());
    // The cloud strategy store's access, the data keeps it.
    data->SetStrategyStore(std::make_shared<CCloudStrategyStore>(),
                           app ? std::string(app->GetUserInfoValue("StrategyStoreURL")) : std::string(),
                           app ? std::string(app->GetUserInfoValue("StrategyStore")) : std::string());
    data->Enable(1);
    return TRUE;
}

void CFrameMgr::LogoutSymbolAlerts() { LogoutTarvelSymbolAlertData(); }

void CFrameMgr::FiniSymbolAlerts() {
    CHostService* host = m_pHostService.get();
    if (!host) return;
    if (auto* mgr = dynamic_cast<CQvAlertMgr*>(static_cast<IAlertMgr*>(host->GetService(kServiceAlertMgr))))
        mgr->RemoveAlertHistDlg(m_pAlertHistHost.get());
    FiniTarvelSymbolAlertMgr();
    FinitTarvelSymbolAlertData();
    m_pAlertHistHost.reset();
    m_pAlertHistHostOf = nullptr;
}

void CFrameMgr::SetupAlertFor(LPCSTR pszSymbol)
{
    // The user's folder (the account's own when settings live per account).
    const CString data = GetQvcPathMgr().GetUserRootDir(TRUE) + "\\Data";
    // Busy while the set-up runs: a close meanwhile ends its loop.
    const CBusySlot busy(m_pModalDlg);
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

LRESULT CFrameMgr::OnAlertHistoryRequest(WPARAM, LPARAM)
{
    OnAlertHistory();
    return 0;
}

LRESULT CFrameMgr::OnServiceUnavailableNotice(WPARAM, LPARAM lParam)
{
    HWND owner = reinterpret_cast<HWND>(lParam);
    ShowMessageId(owner && ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr, 41302, 0);
    return 1;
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

IAlertHistHost* CFrameMgr::GetAlertHistHost() const { return m_pAlertHistHost.get(); }
