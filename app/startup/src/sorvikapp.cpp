// The application object: start-up (InitInstance) and shutdown (ExitInstance)
// in their fixed order, idle processing, the main window and help.
//
// Start-up steps:
//   1 Lang of qv.ini           2 login-server list (string 44320)
//   3 resource module, region  4 packed system store      5 crash reports
//   6 logging                  7 system information       8 "QV App InitInstance"
//   9 identity                 10 frame manager class     11 message-box caption
//   12 single-instance mutex   13 arguments logged        14 second instance
//   15 OLE                     16 frame manager object    17 set-up commands
//   18 installed application, registry key                19 XML component
//   20 managers' first pass    21 control container       22 DoInitApp
//   23 process priority        24 mini mode               25 frame manager window
//   26 main window             27 spreadsheet server      28 managers' last pass
//   29 report configuration    30 start state             31 last monitor
//   32 main frames             33 Internet settings       34 launch command / login
//   35 thread priority, sales menu
#include "app/startup/sorvikapp.h"

#include "app/framemgr/appregconfig.h"
#include "common/base/appwnd.h"
#include "app/doc/panemodes.h"
#include "app/login/logindlg.h"
#include "app/managers/commlog.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "pages/records/pageurl.h"
#include "app/managers/splashwnd.h"
#include "app/managers/mgralert.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "app/simmarket/simmarket.h"
#include "common/paint/colorpresets.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "trade/acct/acctsettings.h"

#include "msxml/msxml.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "qvlog/qvlog.h"
#include "qvminiapp/qvminiapp.h"
#include "qvrcfile/qvrcfile.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/crashreport.h"
#include "win32/files.h"
#include "win32/ipc.h"
#include "win32/ole.h"
#include "win32/prefetch.h"
#include "win32/print.h"
#include "win32/process.h"
#include "win32/timeutil.h"
#include "zirevu/qvcutil.h"

#include <string>
#include <vector>

namespace {

CQVLog g_log("CSorvikApp");

// The single-instance mutex's name: this text followed by the application id.
constexpr char kInstanceMutexPrefix[] = "E24078EE-475B-4031-B3AF-52DACD68BE42";

// Keeps the single-instance mutex open until the program ends. Made at its
// first use, after the handle table of the platform layer, so that it closes
// the handle while that table still stands.
struct InstanceMutexes {
    std::vector<HANDLE> handles;
    ~InstanceMutexes() {
        for (HANDLE h : handles) CloseHandle(h);
    }
};

// "/launchVask" or "-launchVask": the broker web page's launch option.
bool IsLaunchOption(const std::string& arg) {
    return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-') && arg.compare(1, std::string::npos, "launchVask") == 0;
}

void KeepInstanceMutex(HANDLE h) {
    static InstanceMutexes mutexes;
    if (h) mutexes.handles.push_back(h);
}

} // namespace

BEGIN_MESSAGE_MAP(CSorvikApp, CWinApp)
    ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CSorvikApp* GetSorvikApp() { return dynamic_cast<CSorvikApp*>(AfxGetApp()); }

CSorvikApp::CSorvikApp() {
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart >= 1000)
        m_nCountsPerMs = static_cast<unsigned long long>(frequency.QuadPart) / 1000;
}

CSorvikApp::~CSorvikApp() = default;

CString CSorvikApp::GetModeName(int nMode) const {
    return nMode >= 0 && nMode < 18 ? m_strModeNames[nMode] : CString();
}

BOOL CSorvikApp::InitInstance() {
    // 1-3. Language, login servers, resource module and region.
    m_settings.nLang = CStartupSettings::ReadInt(GetQvIniPath(), "App", "Lang", 0);
    // ShowSplash decides the splash of the managers' first pass (step 20),
    // before DoInitApp reads the other settings.
    m_settings.nShowSplash = CStartupSettings::ReadInt(GetQvIniPath(), "App", "ShowSplash", 1);
    m_strLoginServerList = CStrUtil::LoadResourceString(44320);
    SelectResourceModule(m_settings.nLang);
    // The packed system store of the region is read on a thread of its own
    // while the reads below are started (step 4 takes it).
    qvRCFileReadAhead(m_strRegion, win32::RunStartupRead);
    // The font database's list of faces is filled, and the splash's picture
    // is drawn, on other threads while the steps up to its showing run.
    win32::PrefetchFontDatabase();
    if (m_settings.nShowSplash == 1) PrefetchStartupSplash();
    // And the colour presets the main frame loads while it is made (the side
    // pane's pictures are decoded ahead after the first paint, before the
    // pane is made: CMainFrame::OnAfterFirstPaint).
    PrefetchColorPresets(kColorSetResourceId);
    // And the memory of the three windows that fill the maximised main
    // frame (its client, the page's frame and the page's view), a screen
    // each at most.
    const size_t screenBytes = static_cast<size_t>(std::max(0, GetSystemMetrics(SM_CXSCREEN))) *
                               static_cast<size_t>(std::max(0, GetSystemMetrics(SM_CYSCREEN))) * 4;
    win32::PrefetchWindowImages(3 * screenBytes);
    // And the heap the next allocations take, the window system's picture of
    // the main frame (a screen) among them, with room for the rest.
    constexpr size_t kHeapBesideThePicture = size_t{8} << 20;
    win32::PrefetchHeap(screenBytes + kHeapBesideThePicture);
    // 4. The packed system store of the region.
    qvRCFileInit(m_strRegion);
    // 5. Crash reports go to the log folder as "qv<date>.rpt".
    win32::SetCrashReportFolder(QVLogDefaultFolder() + "/");
    win32::SetCrashReportPrefix("qv");
    // 6-8. Logging.
    SetupLogging();
    g_log.Write(64, "QV App InitInstance");
    // 9-11. Identity, window class, caption.
    ReadVersionInfo(m_strVersionModule);
    qvSetCaption(CStrUtil::LoadResourceString(57344));
    // 12. One instance per application id and user data folder.
    win32::ipc::InstanceCheck check =
        win32::ipc::CheckSingleInstance(CString(kInstanceMutexPrefix) + GetQvAppId() + "-" + GetInstanceKey());
    m_hInstanceMutex = check.mutex;
    KeepInstanceMutex(check.mutex);
    m_dwMutexError = check.error;
    // 13. The arguments.
    const std::vector<std::string>& args = win32::CommandLineArgs();
    g_log.Write(64, "argc : %d", static_cast<int>(args.size()));
    std::vector<const char*> argv;
    for (size_t i = 0; i < args.size(); ++i) {
        // The value after a launch option carries a login token: left out.
        const bool launchValue = i > 0 && IsLaunchOption(args[i - 1]);
        g_log.Write(64, "argv[%d] : %s", static_cast<int>(i), launchValue ? "(launch value)" : args[i].c_str());
        argv.push_back(args[i].c_str());
    }
    m_strJoinedArgs = win32::ipc::JoinArguments(static_cast<int>(argv.size()), argv.data()).c_str();
    // 14. A second instance hands its work to the first and ends.
    if (m_dwMutexError == ERROR_ALREADY_EXISTS) {
        if (m_strJoinedArgs.IsEmpty()) g_log.Write(64, "QV another instance running");
        m_nExitCode = SecondStart(m_strJoinedArgs);
        return FALSE;
    }
    if (!m_strJoinedArgs.IsEmpty()) StepSetPendingShellCmd(m_strJoinedArgs);
    // Temporary files of saves cut short when an earlier run was killed.
    if (int removed = win32::RemoveSaveLeftovers(win32::HomeFolder(), 6))
        g_log.Write(64, "QV removed %d temporary files of unfinished saves", removed);
    // The classes of every pane mode, before anything reads a page or the
    // default pane record; the login window the session manager opens.
    RegisterPaneModes();
    RegisterLoginWindow();
    // 15-16.
    OleInitialize(nullptr);
    StepCreateFrameMgr();
    // 17. Set-up commands of the installer.
    if (StepProcessSetupCommands()) {
        g_log.Write(64, "QV Process Installer Command");
        return FALSE;
    }
    // 18. This installation and the application's registry key, then the
    //     frame manager's list of the installed applications.
    RecordInstalledApp();
    if (CFrameMgr* frameMgr = GetFrameMgr()) frameMgr->LoadInstalledApps(FALSE);
    // 19-20.
    auto earlyCleanUp = [this] {
        StepQvcTerm();
        StepDeleteFrameMgr();
        return FALSE;
    };
    if (!StepCheckComponent()) return earlyCleanUp();
    {
        CTimeCostLog cost("QvcInitPre");
        if (!StepQvcInitPre()) {
            g_log.Write(8, "Qvc Init Pre Fail");
            return earlyCleanUp();
        }
    }
    // 21. The control container needs no set-up here.
    // 22.
    {
        CTimeCostLog cost("DoInitApp");
        if (!StepDoInitApp()) {
            g_log.Write(8, "DoInitApp Fail");
            StepStopSplash();  // the topmost splash would hide the message
            qvShowErrMessage(nullptr);
            // The managers' first pass ran: undo it, and the frame manager
            // object goes with it.
            return earlyCleanUp();
        }
    }
    // 23-24.
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    if (!InitMiniTarvel()) g_log.Write(8, "InitMiniTarvel fail");
    // 25.
    {
        CTimeCostLog cost("CFrameMgr::Init");
        if (!StepFrameMgrInit(m_settings.nAddAP)) {
            g_log.Write(8, "Frame manager init fail");
            StepStopSplash();
            _qvSetErrCode(35001);
            qvShowErrMessage(nullptr);
            return earlyCleanUp();
        }
    }
    // 26. The frame manager is the main window from here on.
    m_pMainWnd = FrameMgrWindow();
    // 27.
    if (!InitExcelServer(UsesTradeLogin() ? 1 : 0, 0)) g_log.Write(8, "ExcelServer init fail");
    // 28.
    {
        CTimeCostLog cost("QvcInitPos");
        if (!StepQvcInitPos()) {
            g_log.Write(8, "Qvc Init Pos Fail");
            return FALSE;
        }
    }
    // 29-31.
    StepSetupReportConfig();
    RefreshAppStartState();
    StepSetLastMonitor(m_nLastMonitorOpened);
    // 32.
    if (!StepCreateMainFrames()) {
        g_log.Write(8, "Frame manager create main window fail");
        return FALSE;
    }
    // 33. There is no user-chosen offline mode of the system to undo here.
    // 34. A launch command of the command line, else the login (the embedded
    //     market logs its user in itself once the main frame has painted).
    if (!StepHandleLaunchCommand() && !QVSIsLogin() && !CSimMarket::Get().IsRunning()) QVSCall("", -1, 3, "");
    // 35.
    ::SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    m_pSalesMenu = std::make_unique<CSalesMenu>();
    m_pReportSettings = std::make_unique<CReportFrameSettings>();
    return TRUE;
}

int CSorvikApp::ExitInstance() {
    // The reads started ahead at start end before anything they read goes;
    // the communication logs' pending entries are saved.
    win32::EndStartupReads();
    EndCommLogWrites();
    // 1. The priority class, for the record (also after a start-up that ended
    //    before the registry configurations were set up).
    if (!GetAppRegConfig().IsOpen() && !m_identity.strCompanyKey.IsEmpty())
        GetAppRegConfig().InitKey(CAppRegConfig::kApplication);
    GetAppRegConfig().Save("Setting", "ProcessPriority", static_cast<int>(GetPriorityClass(GetCurrentProcess())));
    // 2. The symbol-entry history and the fonts are saved and released by
    //    their own objects as they go.
    // 3.
    StepStopSplash();
    StepRunPendingInstaller();
    // 4.
    QVLogFini();
    FiniExcelServer();
    FiniMiniTarvel();
    // 5.
    m_pSalesMenu.reset();
    m_pReportSettings.reset();
    // The stock manager normally goes with the frame manager's window.
    delete g_pStockMgr;
    g_pFontMgr->Term();
    const int code = CWinApp::ExitInstance();
    return m_nExitCode ? m_nExitCode : code;
}

BOOL CSorvikApp::OnIdle(LONG lCount) {
    if (CFrameMgr* mgr = GetFrameMgr()) {
        for (int i = 0; i < mgr->GetMainFrameCount(); ++i)
            if (CMainFrame* frame = mgr->GetMainFrame(i)) frame->UpdateIdleUI(FALSE);
    }
    // Raised alerts go into the day's history (and its window).
    if (lCount == 0)
        if (MgrAlert* alerts = GetMgrAlert()) alerts->OnIdle();
    return CWinApp::OnIdle(lCount);
}

CWnd* CSorvikApp::GetMainWnd() { return m_pMainWndOverride ? m_pMainWndOverride : CWinApp::GetMainWnd(); }

void CSorvikApp::WinHelp(DWORD_PTR, UINT) {
    // 1-2. The help address of the login service, as an address.
    char buf[1024] = {};
    if (!QVSGetUserInfo(23, buf, sizeof buf, GetQvAppId())) {
        g_log.Write(16, "WinHelp: no help address");
        return;
    }
    CPageUrl url;
    if (!url.Parse(CString(buf).Trim())) {
        g_log.Write(16, "WinHelp: help address not understood");
        return;
    }
    // 3-4. "ohttp/help://<address>[?<query>]": the program's browser window
    //      named "help".
    OpenUrlInBrowser(BuildHelpUrl(url.GetAddress(), url.GetQuery()));
}

BOOL CSorvikApp::SetPrintOrientation(short nOrientation) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    if (!win32::print::AppPrinterDefaults(&pd) || !pd.hDevMode) return FALSE;
    auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
    if (!dm) return FALSE;
    dm->dmOrientation = nOrientation;
    GlobalUnlock(pd.hDevMode);
    return TRUE;
}

// ---- steps carried out by other parts ------------------------------------------------
// The frame manager, the service manager registry and the second instance
// bring their own steps (sorvikapp_steps.cpp); these are the rest.

BOOL CSorvikApp::StepProcessSetupCommands() {
    CQvcMgr* mgr = GetQvcMgr();
    return mgr && mgr->ProcessSetupCommands();
}

BOOL CSorvikApp::StepCheckComponent() {
    CQvcMgr* mgr = GetQvcMgr();
    return mgr && mgr->CheckComponent();
}

void CSorvikApp::StepStopSplash() {
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->StopSplash();
}

BOOL CSorvikApp::StepHandleLaunchCommand() {
    CQvcMgr* mgr = GetQvcMgr();
    return mgr && mgr->HandleVexoLCmd();
}
void CSorvikApp::StepRunPendingInstaller() {
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->RunPendingInstaller();
}
CWnd* CSorvikApp::FrameMgrWindow() const { return m_pFrameMgr; }

BOOL CSorvikApp::RefreshAppStartState() {
    int state = 0;
    if (QVSGetAppInitState(&state)) m_nAppStartStateReady = state == 2 || state == 3 ? 1 : 0;
    return m_nAppStartStateReady;
}
