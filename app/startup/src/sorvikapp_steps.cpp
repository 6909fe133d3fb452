// The start-up steps of the application object that bring up the service
// managers, the frame manager and its main frames, and the embedded simulated
// market with its silent login.
#include "app/startup/sorvikapp.h"

#include "app/framemgr/framemgr.h"
#include "app/managers/loginserverlist.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/startup/oldfiles.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "app/mainframe/shellcmd.h"
#include "app/simmarket/simmarket.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradestartdlg.h"
#include "win32/files.h"

#include <cstdio>

namespace {

CQVLog& StepLog() {
    static CQVLog log("CSorvikApp");
    return log;
}

// Hands the servers of Qvs.cfg to the session library when nothing has done
// so during the managers' first pass.
void AddLoginServers() {
    QVS_SERVERINFO* known = nullptr;
    int count = 0;
    const BOOL listed = QVSGetQVSInfo(&known, &count);
    if (known) QVSFree(known);
    if (listed && count > 0) return;
    CLoginServerList list(win32::HomeProgramFolder().c_str());
    if (!list.Load()) return;
    for (const QVS_SERVERINFO* server : list.GetEntries()) {
        CString hostAndPath;
        hostAndPath.Format("%s//%s", server->Host, server->Path);
        QVSAddIP(hostAndPath, server, server->Extra, server->Backup != 0);
    }
}

// The joined arguments as the log may show them: the value after a launch
// option carries a login token and is left out.
CString LoggableArguments(const CString& joined) {
    CString rest = joined, field, shown;
    bool hideNext = false;
    while (CStrUtil::GetNextField(rest, field, ',')) {
        shown += hideNext ? CString("(launch value)") : field;
        shown += ",";
        hideNext = field.GetLength() > 1 && (field[0] == '/' || field[0] == '-') && field.Mid(1) == "launchVask";
    }
    return shown;
}

} // namespace

BOOL CSorvikApp::StepNotifyRunningInstance(const CString& strJoined) {
    if (strJoined.IsEmpty()) return RequestNewMainFrame();
    return ForwardShellCommand(strJoined);
}

int CSorvikApp::SecondStart(const CString& strJoined) {
    const CSimMarket& market = CSimMarket::Get();
    const bool wantsOutput = market.IsFirstPaintRun() || (market.IsOffscreen() && !market.GetPicturePath().IsEmpty());
    const std::string home = win32::HomeFolder();
    if (strJoined.IsEmpty() && wantsOutput) {
        std::fprintf(stderr, "sorvikhld: another copy is running on the user folder %s; nothing was written\n",
                     home.c_str());
        return 3;
    }
    const BOOL handed = StepNotifyRunningInstance(strJoined);
    if (!handed)
        std::fprintf(stderr, "sorvikhld: another copy holds the user folder %s but did not answer\n", home.c_str());
    else if (strJoined.IsEmpty())
        std::fprintf(stderr, "sorvikhld: another copy is running on the user folder %s; it opens another window\n",
                     home.c_str());
    else
        std::fprintf(stderr, "sorvikhld: another copy is running on the user folder %s; the command line went to it\n",
                     home.c_str());
    return wantsOutput || !handed ? 3 : 0;
}

void CSorvikApp::StepSetPendingShellCmd(const CString& strJoined) {
    CShellCmd cmd;
    if (ParseShellCmd(strJoined, cmd))
        SetPendingShellCmd(cmd);
    else
        StepLog().Write(QVLOG_INFO, "shell command not understood: %s", LoggableArguments(strJoined).GetString());
}

void CSorvikApp::StepCreateFrameMgr() {
    if (!m_pFrameMgr) m_pFrameMgr = new CFrameMgr;
}

BOOL CSorvikApp::StepQvcInitPre() {
    // The embedded market comes first: the session manager reads the
    // login-server list that names it.
    CSimMarket& market = CSimMarket::Get();
    if (market.IsEnabled()) {
        CString error;
        if (!market.Start(&error)) StepLog().Write(QVLOG_ERROR, "simulated market not started: %s", error.GetString());
    }
    CQvcMgr* mgr = GetQvcMgr();
    if (!mgr || !mgr->BeginRegisterManagers()) return FALSE;
    // The start-up splash is made ready while the managers' first pass runs
    // on their thread; it is shown only once the pass has succeeded (a
    // failed pass shows its stop box alone, as before).
    const bool splash = m_settings.nShowSplash == 1;
    if (splash) mgr->PrepareSplash(0);
    // The system's description (processor, memory, monitors, adapters) is
    // logged meanwhile too, and the day files of the logs, alert history,
    // system messages and connection logs older than seven days go.
    LogSystemInfo();
    RemoveOldProgramFiles();
    if (!mgr->AwaitManagerPass()) {
        mgr->StopSplash();
        return FALSE;
    }
    AddLoginServers();
    if (splash) mgr->ShowSplash(0, nullptr);
    return TRUE;
}

BOOL CSorvikApp::StepFrameMgrInit(int nAddAP) {
    if (!m_pFrameMgr) return FALSE;
    if (!g_pStockMgr) {
        // The quote and symbol service object, with the folders it works in.
        CQvcPathMgr& paths = GetQvcPathMgr();
        g_pStockMgr = new CStockMgr;
        g_pStockMgr->SetInstallFolder(paths.GetInstallDir());
        g_pStockMgr->SetUserFolder(paths.GetUserRootDir(TRUE));
        g_pStockMgr->SetUserDataFolder(paths.GetUserDataDir());
        g_pStockMgr->SetRegion(m_strRegion);
    }
    return m_pFrameMgr->Init(nAddAP);
}

BOOL CSorvikApp::StepQvcInitPos() {
    // The connection icon in the notification area shows the states from here on.
    if (m_pFrameMgr && !m_pFrameMgr->CreateTrayIcons())
        StepLog().Write(QVLOG_WARN, "connection icon not made");
    if (MgrQvs* qvs = GetMgrQvs()) qvs->SetConnState(QVSIsLogin() ? 2 : 0);
    if (m_pFrameMgr && m_pFrameMgr->m_hWnd) m_pFrameMgr->SetForegroundWindow();
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->StopSplash();
    if (UsesTradeLogin()) {
        // The trading services must be there before anything logs in to them.
        CTradeStartDlg start(GetMgrVT2());
        if (start.DoModal() != IDYES) {
            StepLog().Write(QVLOG_ERROR, "trading services not loaded; start-up ends");
            return FALSE;
        }
        // The broker's start message of the first trading service.
        if (CMgrVT2* vt = GetMgrVT2(); m_pFrameMgr && vt && vt->GetServiceCount() > 0)
            m_pFrameMgr->ShowStartMessage(vt->GetTSID(0));
        if (CMgrVT2* vt = GetMgrVT2()) vt->RefreshServiceSettings();
        if (CDealMgr* deal = DealMgr()) {
            if (!deal->SetActService(0)) {
                StepLog().Write(QVLOG_ERROR, "the first trading service cannot be made the active one");
                return FALSE;
            }
            // Logged in already (by the connection dialog): its accounts now.
            const CString first = deal->Index2TSID(0);
            const int state = deal->TradeConnState(first);
            if ((state == 2 || state == 3) && !deal->UpdateAccount(first))
                StepLog().Write(QVLOG_WARN, "accounts of trading service %s not read", first.GetString());
        }
    }
    if (MgrVD* vd = GetMgrVD()) vd->SetRegion(m_strRegion);
    return TRUE;
}

void CSorvikApp::StepSetupReportConfig() {
    if (m_pFrameMgr) m_pFrameMgr->SetupReportConfig();
}

// The number of main frames open at the last exit (0: one per screen) limits
// how many the first creation opens.
void CSorvikApp::StepSetLastMonitor(int nMonitor) {
    if (m_pFrameMgr) m_pFrameMgr->SetStartFrameCount(nMonitor > 0 ? nMonitor : 0);
}

BOOL CSorvikApp::StepCreateMainFrames() {
    if (!m_pFrameMgr || !m_pFrameMgr->CreateMainFrames(0, 0)) return FALSE;
    CSimMarket& market = CSimMarket::Get();
    if (market.IsRunning() && !market.StartSilentLogin())
        StepLog().Write(QVLOG_ERROR, "silent login of the simulated user did not start");
    market.WatchForPicture();
    market.WatchForFirstPaint();
    return TRUE;
}

void CSorvikApp::StepQvcTerm() {
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->Term();
}

void CSorvikApp::StepDeleteFrameMgr() {
    CFrameMgr* mgr = m_pFrameMgr;
    m_pFrameMgr = nullptr;
    if (!mgr) return;
    if (mgr->m_hWnd)
        mgr->DestroyWindow();  // the frame deletes itself
    else
        delete mgr;
}
