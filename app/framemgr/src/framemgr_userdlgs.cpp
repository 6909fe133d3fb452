// The installed-application table, the user centre, and the runs of the
// installers that the update pages download.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/companionbridge.h"
#include "app/managers/mgrqvs.h"
#include "app/startup/appregconfig.h"
#include "app/startup/appwnd.h"
#include "app/startup/installedapps.h"
#include "app/startup/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "info/userdlgs.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/process.h"
#include "win32/profile.h"
#include "zirevu/qvcutil.h"

#include <thread>

namespace {

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

constexpr UINT kStrAskInstall = 37043;
constexpr UINT kStrNoInstaller = 37044;
constexpr UINT kCmdExit = 1942;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

int AskTopMost(CWnd* owner, UINT id, UINT flags) {
    return ShowMessageStr(owner ? owner : GetFrameMgr(), Text(id), flags | MB_TOPMOST);
}

void ReportMissingInstaller(CWnd* owner, const CString& path) {
    CString text;
    text.Format(Text(kStrNoInstaller), path.GetString());
    ShowMessageStr(owner ? owner : GetFrameMgr(), text, MB_TOPMOST);
}

} // namespace

void CFrameMgr::LoadInstalledApps(BOOL clear) {
    CSorvikApp* app = GetSorvikApp();
    if (!app || !m_pInstalledApps)
        return;
    if (clear || !m_pInstalledApps->IsEmpty())
        m_pInstalledApps->Clear();
    const CAppIdentity& id = app->GetIdentity();
    m_pInstalledApps->Load(CAppRegConfig::BuildKeyPath(id.strCompanyKey, id.strProductKey) + "\\AppList");
}

void CFrameMgr::OnShowUserCenter() { ShowModelessDialog(m_pUserCenter.get(), kUserCenterTemplate); }

void CFrameMgr::OnUpdateShowUserCenter(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CFrameMgr::OpenVersionPage(int kind) {
    if (!m_pUserCenter || !ShowModelessDialog(m_pUserCenter.get(), kUserCenterTemplate))
        return;
    m_pUserCenter->OpenVersionPage(kind);
    PostMessage(WM_COMMAND, 1921, 0);
}

int CFrameMgr::RunDownloadedInstaller(const CString& path, BOOL ask, CWnd* owner) {
    if (ask && AskTopMost(owner, kStrAskInstall, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    if (path.IsEmpty())
        return 0;
    if (!CQvcUtil::IsFile(path)) {
        ReportMissingInstaller(owner, path);
        return 0;
    }
    if (CSorvikApp* app = GetSorvikApp())
        app->SetPendingInstaller(path);
    if (m_pUserCenter && m_pUserCenter->GetSafeHwnd())
        m_pUserCenter->PostMessage(WM_COMMAND, IDCANCEL, 0);
    PostMessage(WM_COMMAND, kCmdExit, 0);
    Log().Write(QVLOG_INFO, "installer to run at exit: %s", path.GetString());
    return 1;
}

int CFrameMgr::RunCompanionInstaller(const CString& path, BOOL ask, CWnd* owner) {
    if (ask && AskTopMost(owner, kStrAskInstall, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    if (path.IsEmpty())
        return 0;
    if (!CQvcUtil::IsFile(path) || !CQvcUtil::IsInstallExe(path)) {
        ReportMissingInstaller(owner, path);
        return 0;
    }
    HWND notify = m_pCompanionSetup && m_pCompanionSetup->GetSafeHwnd() ? m_pCompanionSetup->GetSafeHwnd() : nullptr;
    UpgradeTarvelUSInstall(path, notify);
    return 1;
}

void CFrameMgr::UpgradeTarvelUSInstall(const CString& path, HWND notify) {
    const CString status = CCompanionSetupDlg::StatusFilePath();
    std::thread([path, notify, status] {
        WritePrivateProfileString("TarvelUS_Setup", "Progress", "Setup", status);
        CString command = "\"" + path + "\"";
        STARTUPINFO si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcess(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            WaitForSingleObject(pi.hProcess, INFINITE);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        } else {
            Log().Write(QVLOG_ERROR, "the companion installer could not be started");
        }
        command.ReleaseBuffer();
        WritePrivateProfileString("TarvelUS_Setup", "Progress", "End", status);
        if (notify && ::IsWindow(notify))
            ::PostMessage(notify, WM_COMPANION_SETUP_DONE, 0, 0);
    }).detach();
}

CString CFrameMgr::GetCompanionDownloadUrl() const {
    constexpr int kCompanionDownloadAction = 6;   // "TarvelUSDownload"
    CDealMgr* deals = DealMgr();
    CTradeSvcConfig* config = deals ? GetTradeSvcConfig(deals->GetActServiceTSID()) : nullptr;
    CString address;
    if (config)
        config->GetActionUrl(kCompanionDownloadAction, address);
    return address;
}
