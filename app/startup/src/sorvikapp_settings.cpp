// Start-up settings (qv.ini), the logging set-up, the system-information log
// and the rest of the start-up (DoInitApp).
#include "app/framemgr/appregconfig.h"
#include "common/base/adapterlist.h"
#include "common/base/qvcpathmgr.h"
#include "common/frame/monitorlist.h"
#include "app/startup/sorvikapp.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/base/threadpool.h"
#include "info/tempfilestore.h"
#include "common/menu/pagenumbers.h"
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogmgr.h"
#include "qvrcfile/qvundata.h"
#include "qvreport/qvreport.h"
#include "qvtrademsg/vtmsg.h"
#include "qvtradeview/qvtradeview.h"
#include "resources/strings.h"
#include "win32/monitor.h"
#include "win32/profile.h"
#include "win32/registry.h"
#include "win32/sysinfo.h"
#include "zirevu/regconfig.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

CQVLog g_log("CSorvikApp");
// The program logger and the trade logger.
CQVLog g_programLog;
CQVLog g_tradeLog;

} // namespace

// ---- CSorvikApp ---------------------------------------------------------------

int CSorvikApp::IsQuoteApiOn() const { return CStartupSettings::ReadInt(GetQvIniPath(), "RT", "QuoteAPI", 1); }

void CSorvikApp::SetupLogging() {
    CString folder = QVLogDefaultFolder().c_str();
    m_settings.ReadLogging(GetQvIniPath());
    QVLogInit(folder, 15, static_cast<UINT>(m_settings.nLogLevel), m_settings.nLogEncrypt == 1,
              m_settings.nLogPeriod != 0, 7);
    g_programLog.storage(folder, "QV", "Qv", TRUE, FALSE);
    g_tradeLog.storage(folder, "TS", "Qv", TRUE, TRUE);
    CQvLogMgr::Init(&g_tradeLog);
    // The report and trade-view libraries.
    if (!qvReportInit()) g_log.Write(8, "qvReportInit fail");
    if (!qvTradeViewInit()) g_log.Write(8, "qvTradeViewInit fail");
}

namespace {

CString RegText(HKEY root, LPCSTR path, LPCSTR name, bool& opened) {
    HKEY key = nullptr;
    opened = RegOpenKeyEx(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (!opened) return CString();
    char buf[129] = {};
    DWORD size = sizeof buf - 1;
    DWORD type = 0;
    RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(key);
    return CString(buf);
}

} // namespace

void CSorvikApp::LogSystemInfo() {
    bool opened = false;
    CString cpu = RegText(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                          "ProcessorNameString", opened);
    if (opened) g_log.Write(64, "CPU: %s", cpu.GetString());

    MEMORYSTATUSEX mem{};
    mem.dwLength = sizeof mem;
    GlobalMemoryStatusEx(&mem);
    g_log.Write(64, "Total Physical Mem: %dMB", static_cast<int>(mem.ullTotalPhys >> 20));

    CString product = RegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName", opened);
    if (opened) {
        CString sp = RegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CSDVersion", opened);
        g_log.Write(64, "OS Version: %s %s", product.GetString(), sp.GetString());
    }
    CString ie = RegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", "Version", opened);
    if (opened) g_log.Write(64, "IE Version: %s", ie.GetString());

    g_log.Write(64, "Monitor Count: %d", GetSystemMetrics(SM_CMONITORS));

    // One line per entry of the adapter list with the IP addresses.
    CStringArray adapters;
    GetAdapterAddressList(adapters, TRUE);
    for (INT_PTR i = 0; i < adapters.GetSize(); ++i)
        g_log.Write(64, "MACAddr & IP Info: %s", adapters[i].GetString());
}

BOOL CSorvikApp::DoInitApp() {
    CQvcPathMgr& paths = GetQvcPathMgr();
    paths.Init(nullptr);
    CString ini = GetQvIniPath();
    // Nothing in the temporary-file store outlives a run of the program.
    SaveTempFileToSQLite& store = SaveTempFileToSQLite::GetInstance();
    store.SetLocation(paths.GetConfigDir().GetString(), m_strRegion.GetString());
    if (store.DatabaseExists()) store.RemoveDatabase();
    m_settings.ReadRest(ini);
    // The maker's Quenta web server is a deployment setting of qv.ini.
    m_strQuentaServer = CStartupSettings::ReadText(ini, "App", "QuentaHtmlServer", 259);
    m_strQuentaServer.Trim();
    // The execution-order type goes to the trade-message library at once.
    VTSetExecOrderType(m_settings.nExecOrder);

    // The monitors go into the monitor list the main frames are placed by.
    if (!CMonitorList::Instance().EnumMonitors()) {
        _qvSetErrCode(35001);
        return FALSE;
    }
    // The quote and symbol service object, with the folders it works in.
    if (!g_pStockMgr) {
        try {
            g_pStockMgr = new CStockMgr;
        } catch (...) {
            _qvSetErrCode(35001);
            return FALSE;
        }
        g_pStockMgr->SetInstallFolder(paths.GetInstallDir());
        g_pStockMgr->SetUserFolder(paths.GetUserRootDir(TRUE));
        g_pStockMgr->SetUserDataFolder(paths.GetUserDataDir());
        g_pStockMgr->SetRegion(m_strRegion);
    }

    GetMachineRegConfig().InitKey(CAppRegConfig::kMachine);
    GetAppRegConfig().InitKey(CAppRegConfig::kApplication);
    gfnBuildFolders(paths.GetSystemPageDir());
    gfnBuildFolders(paths.GetSystemLayoutDir());
    // The page numbers of the user data folder (PageNo.xml). The font
    // manager's tables are prepared by the font manager itself.
    CPageNoTable::Instance().SetFolderAndLoad(paths.GetUserDataDir());
    for (int i = 0; i < 18; ++i) {
        m_strModeNames[i] = CStrUtil::LoadResourceString(static_cast<UINT>(36001 + i));
    }
    // The system parameters of "<install>\User\Data" (SysParam.xml).
    g_pSysParam->LoadFrom(paths.GetInstallDir() + "\\User\\Data");
    // The font factory with the faces of the system parameters.
    g_pFontMgr->Init();
    CString textFace, digitFace;
    g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
    g_pFontMgr->SetTextFace(textFace);
    g_pFontMgr->SetDigitFace(digitFace);
    DWORD last = 0;
    CQvcRegMgr appKey(KEY_READ);
    if (appKey.IsOpen() && appKey.GetProfileDword("Settings", "LastMonitorOpened", &last))
        m_nLastMonitorOpened = static_cast<int>(last);
    // The process-wide worker pool: one worker, 24 thread slots, 1024 job records.
    CThreadPool::Instance().Start(1, 24, 1024);
    return TRUE;
}
