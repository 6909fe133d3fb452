// MgrVD: the quote service manager (passes, connections, notifications and
// connection states, server-group swap, relogin and forced logout timers).
// Real-time messages (message 1125) are in mgrvd_rtmsg.cpp.
#include "common/base/appservices.h"
#include "common/base/appwnd.h"
#include "app/managers/mgrvd.h"

#include "app/managers/loginwindow.h"
#include "app/managers/managerframeservices.h"
#include "app/managers/mgralert.h"
#include "app/managers/mgrdde.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrrtd.h"
#include "app/managers/qvcmgr.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/vdservice.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/version.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/profile.h"
#include "win32/winbase.h"
#include "win32/timeutil.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"
#include "msxml/msxml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Ties the quote library to the program's start and stop passes and turns its notifications into
// connection states, relayed messages and timers. InitPre prepares the library, InitPos hands it
// this window, and Connect then opens the database and real-time parts; TermPre and TermPos take
// these down in the opposite order. Notifications enter at OnServiceNotify, which checks them,
// shows them to other managers and gives connection changes to OnSystemStatus. Connect,
// LoadSessionValues and SwapServerGroup share one server block, so a swap has to refill it before
// it reconnects. Relogin and forced logout are armed as timers and carried out in OnTimer.
CQVLog g_log("MgrVD");

constexpr int kLogInfo = 64;
constexpr int kLogWarn = 16;

constexpr UINT kTextInit1 = 10012;
constexpr UINT kTextInit2 = 10013;
constexpr UINT kTextDefaultDataSet = 10018;
constexpr UINT kMsgDBConnectFailed = 37055;
constexpr UINT kMsgRTConnectFailed = 37056;
constexpr UINT kMsgRTRetry = 38987;

constexpr UINT_PTR kTimerRelogin = 1;
// mgrvd_rtmsg.cpp arms this timer with its own constant of the same value; if the two differ,
// OnTimer no longer recognises the forced logout.
constexpr UINT_PTR kTimerForceLogout = 2;
// Relogin and forced logout wait a pseudo-random share of a minute so that
// all clients do not act at once.
constexpr DWORD kSpreadMs = 60000;

// Notification codes handled here.
enum : int {
    kVdsRelogin = 30,
    kVdsDiffSession = 40,
    kVdsWarning = 47,
};

// Indexed by the mode that Connect chooses (0 to 3), so the order of the names must follow those
// numbers.
const char* kDataModeNames[] = {"Auto", "Http Streamming", "Http Pulling", "Http Auto"};

// Logs the start of a pass when built and its end when destroyed, so a pass that leaves through an
// early return still gets its "end" line.
class PassLog {
public:
    explicit PassLog(const char* what) : what_(what) { g_log.Write(kLogInfo, "%s", what_); }
    ~PassLog() { g_log.Write(kLogInfo, "%s end", what_); }

private:
    // Holds the pointer without copying the text, so the text must outlive the object; the passes
    // hand in string literals.
    const char* what_;
};

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString AppId() { return GetVersionTexts()[8]; }

// qv.ini: the home folder's program copy when it holds one, else the
// installed program folder's.
CString QvIniPath() {
    CString path = CString(win32::HomeProgramFolder().c_str()) + "\\qv.ini";
    if (!::PathFileExists(path)) path = CString(win32::ProgramFolder().c_str()) + "\\qv.ini";
    return path;
}

// Reads the entry as text so that a missing or malformed number gives the default: "12" yields 12,
// while "12x" or an empty entry yields def.
int QvIniInt(const char* section, const char* key, int def) {
    char buf[64] = {};
    ::GetPrivateProfileString(section, key, "", buf, sizeof buf, QvIniPath());
    char* end = nullptr;
    const long v = std::strtol(buf, &end, 10);
    // The whole text must be used up by strtol. Empty text would meet that condition too, hence
    // the separate test of the first character.
    return buf[0] != '\0' && end && *end == '\0' ? static_cast<int>(v) : def;
}

// The buffer limits an entry to 1023 characters; a longer one is cut.
CString QvIniText(const char* section, const char* key) {
    char buf[1024] = {};
    ::GetPrivateProfileString(section, key, "", buf, sizeof buf, QvIniPath());
    CString text(buf);
    text.TrimRight();
    return text;
}

// A user extra value of the session ("" when absent).
BOOL ExtraValue(const char* key, CString& out) {
    char buf[1024] = {};
    if (!QVSGetUserExtraValue("", key, buf, sizeof buf)) return FALSE;
    out = buf;
    return TRUE;
}

// A failed query and an empty item both return empty text; a caller that must tell them apart
// passes ok.
CString LoginItem(int item, BOOL* ok = nullptr) {
    char buf[2047] = {};
    const BOOL r = QVSGetLoginInfo(item, buf, sizeof buf);
    if (ok) *ok = r;
    return r ? CString(buf) : CString();
}

void ShowTopMost(UINT id) {
    qvShowMessageStr(nullptr, LoadText(id), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

// A session notice of the frame manager; before its window exists, a message box.
void ShowSessionNotice(const CString& text) {
    if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow())
        frameMgr->ShowSessionNotice(text);
    else
        qvShowMessageStr(nullptr, text, MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void LogServers(const char* prefix, const QVS_VDSINFO& s) {
    g_log.Write(kLogInfo, "%s Server: Html[%s] DB[%s] RT[%s:%d] Pull[%s]", prefix, s.HTMLServer, s.DBServer,
                s.RTServer, static_cast<int>(s.RTPort), s.RTServerPull);
}

// The ids of a comma-separated list.
std::vector<int> SplitIds(const CString& text) {
    // Blank parts are dropped, so "1, 3,,5" gives 1, 3 and 5. A part that is not a number becomes
    // 0, which SyncPushedExchanges skips.
    std::vector<int> ids;
    int start = 0;
    while (start <= text.GetLength()) {
        int at = text.Find(',', start);
        CString part = at < 0 ? text.Mid(start) : text.Mid(start, at - start);
        part.Trim();
        if (!part.IsEmpty()) ids.push_back(std::atoi(part));
        if (at < 0) break;
        start = at + 1;
    }
    return ids;
}

// Unlike SplitIds, this keeps empty parts, because SetPullFrequencies pairs two lists by position:
// "1,,3" must stay three parts.
std::vector<CString> SplitTexts(const CString& text) {
    std::vector<CString> parts;
    int start = 0;
    while (true) {
        int at = text.Find(',', start);
        parts.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
        if (at < 0) break;
        start = at + 1;
    }
    return parts;
}
} // namespace

BEGIN_MESSAGE_MAP(MgrVD, CMgrBase)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_RT_MESSAGE, OnRTMessage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

MgrVD::MgrVD() : m_pushed(12) {
    m_strName = "MgrVD";
    // The trailing parentheses zero the block, so the server names read as empty strings until a
    // session fills them.
    m_pData.reset(new unsigned char[sizeof(QVS_VDSINFO)]());
}

MgrVD::~MgrVD() = default;

// A typed view of the bytes that m_pData owns; callers change the shared block through it and must
// not free it.
QVS_VDSINFO* MgrVD::GetServerInfo() const { return reinterpret_cast<QVS_VDSINFO*>(m_pData.get()); }

// An empty region becomes "TW" and the rest is put in upper case, so m_strRegion is not empty once
// this has run.
void MgrVD::SetRegion(const CString& region) {
    m_strRegion = region.IsEmpty() ? CString("TW") : region;
    m_strRegion.MakeUpper();
}

// ---- passes ------------------------------------------------------------------------------

int MgrVD::InitPre(int* pContinue) {
    PassLog log("MgrVd InitPre");
    // Loaded before a message can arrive, because HandleRTMessage compares new system messages
    // with this list to drop repeats.
    if (CUserSettings* s = GetUserSettingStore()) s->LoadSaveReadMessages(m_seenMessages, TRUE);
    const CString text1 = LoadText(kTextInit1), text2 = LoadText(kTextInit2);
    if (text1.IsEmpty() || text2.IsEmpty()) return 0;
    if (!VDInit(AfxGetInstanceHandle(), win32::ProgramFolder().c_str(), text1, text2)) return 0;
    CWinApp* app = AfxGetApp();
    BOOL handled = FALSE;
    const BOOL goOn = VDProcessCmdLine(app && app->m_lpCmdLine ? app->m_lpCmdLine : "", &handled, &m_nCmdLineResult);
    // This pass only ever clears the flag; when the command line was not handled, the caller's
    // value stands.
    if (pContinue && handled) *pContinue = 0;
    // A command line that ends the start-up counts as success, yet returns before the data set is
    // opened and the class factory registered.
    if (!goOn) return 1;
    CString dataSet;
    {
        CQvcRegMgr reg(KEY_READ);
        reg.GetProfileString("Settings", "DataSet", dataSet);
    }
    // The data set named in the registry wins; the resource text serves when the registry has
    // none.
    if (dataSet.IsEmpty()) dataSet = LoadText(kTextDefaultDataSet);
    // The region has to be set before VDInitData, which takes m_strRegion as an argument.
    if (const IAppServices* sorvik = GetAppServices()) SetRegion(sorvik->GetRegion());
    if (!VDInitData(dataSet, AppId(), m_strRegion)) return 0;
    return VDRegisterClassFactory() ? 1 : 0;
}

int MgrVD::InitPos(CWnd* pParent) {
    PassLog log("MgrVd InitPos");
    CMgrBase::InitPos(pParent);
    const CString text2 = LoadText(kTextInit2);
    if (text2.IsEmpty()) return 0;
    // The library gets this window's handle here, so the window must exist by now and its message
    // map must be ready for notifications.
    if (!VDSInit(m_hWnd, 1, AppId(), text2, 3)) return 0;
    if (CUserSettings* s = GetUserSettingStore()) VDSetAuth(s->Key(), s->ExchID(), s->NewsID(), s->AppID());
    // The automation object that other programs of this user follow; a copy
    // of the program that already serves it keeps it.
    if (!qvVDServiceInit(AppId()))
        g_log.Write(kLogWarn, "MgrVd InitPos: the quote service object does not start; the program goes on without it");
    return 1;
}

int MgrVD::TermPre() {
    PassLog log("MgrVd TermPre");
    // Exchanges are withdrawn while the connection still stands. Connect repeats the call below,
    // but by then the slots are empty and it does nothing.
    SyncPushedExchanges(FALSE);
    Connect(0, 3);
    VDSFini();
    qvVDServiceFini();
    return 1;
}

int MgrVD::TermPos() {
    PassLog log("MgrVD TermPos");
    VDFiniData();
    VDFini();
    // From here on OnServiceNotify returns at once, so a notification still waiting does not reach
    // the library after VDFini.
    m_bTerminated = 1;
    return 1;
}

// ---- connections ----------------------------------------------------------------------------

int MgrVD::Connect(int on, int parts) {
    // The argument parts is a bit mask: 1 is the real-time connection, 2 the database, 3 both.
    // Opening returns 0 with state 5 as soon as one part fails, and 1 with state 4 otherwise;
    // state 3 comes later, when OnSystemStatus hears that the link is up.
    QVS_VDSINFO& server = *GetServerInfo();
    if (!on) {
        // Runs for whichever part is closed, so closing just the database also withdraws the
        // pushed exchanges and sets state 5.
        SyncPushedExchanges(FALSE);
        if (parts & 1) VDRTDisconnect();
        if (parts & 2) VDDBDisconnect();
        SetConnState(5);
        return 1;
    }
    CUserSettings* settings = GetUserSettingStore();
    // Must come before the connections are opened, since the server names, the detect time and the
    // real-time version used below are refreshed here.
    if (QVSIsLogin()) LoadSessionValues();
    // The database goes first; if it fails, the real-time part is not tried.
    if (parts & 2) {
        if (!VDDBConnect(server.DBServer)) {
            ShowTopMost(kMsgDBConnectFailed);
            SetConnState(5);
            return 0;
        }
    }
    if (parts & 1) {
        int mode = 0;
        // The user's choice becomes an index into kDataModeNames: 2 gives mode 3, 1 gives mode 2
        // or 1 depending on the proxy option, and other values leave mode 0. With choice 1 and
        // NonAutoRTOption 0, for example, the mode is 2, pulling.
        const int manual = settings ? settings->GetNoRealtime() : 0;
        if (manual == 2) {
            mode = 3;
        } else if (manual == 1) {
            CProxySettings proxy;
            if (settings) settings->GetProxySettings(proxy);
            mode = proxy.NonAutoRTOption == 0 ? 2 : 1;
        }
        // Works on a copy, so that a version forced by qv.ini applies to this connection without
        // replacing the session's value. The default -1 stands for no entry.
        int rtVersion = m_nRTVersion;
        const int iniVersion = QvIniInt("App", "RTVersion", -1);
        if (iniVersion != -1) {
            g_log.Write(kLogInfo, "RTVersion Change : %d to %d", rtVersion, iniVersion);
            rtVersion = iniVersion;
        }
        // Without a pull server of its own, the push server's name is used for both. The copy
        // takes the size of RTServer, so RTServerPull must be at least as large.
        if (server.RTServerPull[0] == '\0') std::memcpy(server.RTServerPull, server.RTServer, sizeof server.RTServer);
        const CString version = GetQvcMgr() ? GetQvcMgr()->GetVersionKey() : CString();
        g_log.Write(kLogInfo, "RT Connect: [DataMode-%s] [Push-%s:%d] [Pull-%s] [RTVer-%d] [DetectTime-%d] [Version-%s]",
                    kDataModeNames[mode], server.RTServer, static_cast<int>(server.RTPort), server.RTServerPull,
                    rtVersion, m_nDetectTime, version.GetString());
        VDRTConnectInfo info;
        info.pushHost = server.RTServer;
        info.pullHost = server.RTServerPull;
        info.port = server.RTPort;
        info.dataMode = mode;
        info.rtVersion = rtVersion;
        info.detectTime = m_nDetectTime;
        info.version = version.GetString();
        info.reserved = 0;
        info.connectText = "";
        m_nDataMode = mode;
        if (!VDRTConnect(&info)) {
            ShowTopMost(kMsgRTConnectFailed);
            SetConnState(5);
            return 0;
        }
    }
    SetConnState(4);
    return 1;
}

// Values the session does not supply keep what they held before, so a partial answer does not
// reset the detect time, the version or the servers.
void MgrVD::LoadSessionValues() {
    BOOL ok = FALSE;
    const CString detect = LoginItem(27, &ok);
    if (ok && !detect.IsEmpty()) m_nDetectTime = std::atoi(detect);
    CString rtVer;
    if (ExtraValue("RTVer", rtVer)) m_nRTVersion = std::atoi(rtVer);
    // Fetched into a local block first, so that a failed query leaves the known servers untouched.
    QVS_VDSINFO info{};
    if (QVSGetVDSInfo(&info)) *GetServerInfo() = info;
    // The frequencies carry no exchange ids; they match the user's ExchID list by position.
    const CString freq = LoginItem(10, &ok);
    if (ok)
        if (CUserSettings* s = GetUserSettingStore()) SetPullFrequencies(s->ExchID(), freq);
}

// ---- notifications ---------------------------------------------------------------------------

LRESULT MgrVD::OnServiceNotify(WPARAM code, LPARAM data) {
    if (m_bTerminated) return 0;
    void* block = nullptr;
    int reported = -1;
    // The message carries a handle that the library resolves into a block and its type. A type
    // that differs from the message's code means the two do not belong together, and the
    // notification is dropped.
    VDGetNotify(data, &block, &reported, code);
    if (reported != static_cast<int>(code)) {
        g_log.Write(kLogInfo, "VDGetNotify nNotifyType != (int)wParam");
        return 0;
    }
    if (reported == VDS_INVALID) {
        g_log.Write(kLogInfo, "VDGetNotify VDS_Invalid.");
        return 0;
    }
    // The automation object's clients, then the data-exchange, alert and
    // real-time-data managers see every quote notification first.
    qvVDServiceFireUIEvent(code, block);
    // These managers are given the resolved block, not the handle this method received, so their
    // handlers must not call VDGetNotify on it.
    for (CMgrBase* m : {static_cast<CMgrBase*>(GetMgrDDE()), static_cast<CMgrBase*>(GetMgrAlert()),
                        static_cast<CMgrBase*>(GetMgrRTD())})
        if (m) m->OnServiceNotify(code, reinterpret_cast<LPARAM>(block));
    const auto blockParam = reinterpret_cast<LPARAM>(block);
    switch (static_cast<int>(code)) {
    case VDS_CONNECT_STATE:
        if (block) OnSystemStatus(*static_cast<const int32_t*>(block));
        break;
    case kVdsRelogin: {
        // the block holds the frame time "yyyymmdd-hhmmss"
        const CString frame(block ? static_cast<const char*>(block) : "");
        g_log.Write(kLogInfo, "Command $VDS_Relogin %s %s", frame.Left(8).GetString(), frame.Mid(9, 6).GetString());
        ScheduleRelogin(frame.Left(8), frame.Mid(9, 6));
        // Leaves without Relay, so the stock manager is not sent the relogin notification.
        return 1;
    }
    case kVdsDiffSession:
        g_log.Write(kLogInfo, "Command $VDS_DiffSession");
        // The logout comes before the notice, so the session has been ended by the time the user
        // reads why.
        LogoutPrimary(1);
        ShowSessionNotice(LoadText(37050));
        g_log.Write(kLogInfo, "DiffSession ShowPopupLogout");
        break;
    case kVdsWarning:
        if (block) {
            // The block is read by offset: a 16-bit type at 0, a 32-bit parameter at 4 and a flag
            // byte at 8, so it must hold at least nine bytes. Copying with memcpy makes no demand
            // on its alignment.
            int16_t type = 0;
            int32_t param = 0;
            std::memcpy(&type, block, sizeof type);
            std::memcpy(&param, static_cast<const char*>(block) + 4, sizeof param);
            const int extra = static_cast<const unsigned char*>(block)[8];
            g_log.Write(kLogWarn, "Received $VDS_WarningMsg WarningType : %d Param : %d %d", type, param, extra);
            if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow())
                frameMgr->ShowServiceWarning(type, param, extra != 0);
        }
        break;
    default:
        break;
    }
    return Relay(code, blockParam);
}

void MgrVD::SetConnState(int state) {
    // An unchanged state is not reported again, so callers may set the same state repeatedly
    // without disturbing the display.
    if (m_nConnState == state) return;
    m_nConnState = state;
    // The session services are asked for only when the frame manager has its window; before that
    // the state is stored but not shown.
    if (ISessionFrameServices* frameMgr = GetManagerFrameServicesWithWindow() ? GetSessionFrameServices() : nullptr)
        frameMgr->ShowConnectionState(state, CString());
}

LRESULT MgrVD::Relay(WPARAM code, LPARAM block) {
    // The trade library's stock manager is one of the windows the relay
    // sends to (the trade manager registers it).
    RelayToStockMgr(WM_QUOTE_NOTIFY, code, block);
    return 0;
}

void MgrVD::OnSystemStatus(int status) {
    CUserSettings* settings = GetUserSettingStore();
    switch (status) {
    case VDCONN_UP:
    case VDCONN_UP_PULL:
    case 108: {
        SetConnState(3);
        // Needed on every connect, because Connect withdraws the exchanges whenever it closes a
        // part.
        SyncPushedExchanges(TRUE);
        m_nRetry = 0;
        // Remembers that the real-time link has worked once. A later pull failure then waits in
        // state 4 instead of changing the data mode, and a group swap leaves the user's mode
        // alone.
        m_nReconnect = 1;
        // qv.ini's echo settings, replaced by the user's extra values
        int echo = QvIniInt("RT", "Echo", 1), noDelay = QvIniInt("RT", "NoDelay", 0);
        int echoPeriod = QvIniInt("RT", "EchoPeriod", 100);
        CString extra;
        // A value above zero counts as on, so "2" gives 1 and "0" gives 0. An extra value that is
        // present but empty leaves the qv.ini setting in force.
        if (ExtraValue("Echo", extra) && !extra.IsEmpty()) echo = std::atoi(extra) > 0 ? 1 : 0;
        if (ExtraValue("NoDelay", extra) && !extra.IsEmpty()) noDelay = std::atoi(extra) > 0 ? 1 : 0;
        if (ExtraValue("EchoPeriod", extra) && !extra.IsEmpty()) echoPeriod = std::atoi(extra);
        VDRTSetEcho(echo);
        VDRTSetNoDelay(noDelay);
        VDRTSetEchoPeriod(echoPeriod);
        VDRTSetMonitorSymbol(QvIniText("RT", "Monitor"));
        break;
    }
    case VDCONN_DOWN:
    case VDCONN_DOWN_PULL:
    case 109:
        SetConnState(4);
        break;
    case VDCONN_PULL_FAILED:
        if (m_nReconnect) {
            SetConnState(4);
        } else {
            SetConnState(5);
            // The mode setting is changed between closing and opening because Connect reads it
            // anew; with the order turned round, the link would come back in the old mode. Just
            // the real-time part restarts, and the database stays connected.
            Connect(0, 1);
            if (settings) settings->SetNoRealtime(1);
            g_log.Write(kLogInfo, "## RT Connect: Change DataMode to Pull ##");
            Connect(1, 1);
            SetConnState(4);
        }
        break;
    case VDCONN_SWAP_GROUP:
        g_log.Write(kLogInfo, "MgrVd SystemStatus: 104 Swap Server Group");
        // FALSE with an empty name asks for the next group rather than the default or a named one.
        SwapServerGroup(FALSE, CString());
        break;
    case VDCONN_RETRY:
        // Counts the retries since the link was last up, where the count returns to zero.
        ++m_nRetry;
        // The real-time connection's log shows each retry.
        if (IFrameMgrServices* frameMgr = GetFrameMgrServices()) frameMgr->AddCommLog(0, LoadText(kMsgRTRetry), 0);
        break;
    case 202:
        g_log.Write(kLogInfo, "MgrVd SystemStatus Incorrect client version");
        break;
    case 203:
        g_log.Write(kLogInfo, "MgrVd SystemStatus Alive frame error");
        break;
    case 299:
        g_log.Write(kLogInfo, "MgrVd SystemStatus unknown error");
        break;
    default:
        break;
    }
}

// Returns 1 whether or not there was a group to move to; without a move the present connections
// are left as they are.
int MgrVD::SwapServerGroup(BOOL toDefault, const CString& group) {
    QVS_VDSINFO& server = *GetServerInfo();
    LogServers("Old", server);
    const BOOL moved = toDefault ? QVSServerGroupDefault(group) : QVSServerGroupNext(group);
    if (!moved) {
        g_log.Write(kLogInfo, "New Server: No Server Group to swap");
        return 1;
    }
    // Overwrites the shared block with the new group's servers, so this must happen before the
    // Connect call that opens them.
    QVSGetVDSInfo(&server);
    // The new group's page server is the stock manager's HTML host (the
    // session's own host when the group names none).
    char html[260] = {};
    // The precision caps the read at the field's size, so a name that fills the field without a
    // terminating zero is not read past its end.
    if (server.HTMLServer[0] != '\0') std::snprintf(html, sizeof html, "%.*s", static_cast<int>(sizeof server.HTMLServer), server.HTMLServer);
    if ((html[0] != '\0' || QVSGetHtmlHost(html, sizeof html)) && g_pStockMgr) g_pStockMgr->SetHtmlServer(html);
    LogServers("New", server);
    SetConnState(5);
    Connect(0, 3);
    // If real-time never came up, an earlier pull failure may have stored mode 1 in the settings.
    // Putting it back to 0 gives the new group a fresh start in automatic mode.
    if (!m_nReconnect)
        if (CUserSettings* s = GetUserSettingStore()) s->SetNoRealtime(0);
    Connect(1, 3);
    SetConnState(4);
    return 1;
}

void MgrVD::SyncPushedExchanges(BOOL add) {
    // Slot i of m_pushed stands for exchange i + 1, and a filled slot means the library has
    // accepted it. With 1 and 3 pushed and "3,5" wanted, 5 is added, 1 removed and 3 left alone.
    // When add is FALSE the wanted list stays empty, so all pushed exchanges are removed.
    std::vector<int> wanted;
    if (add)
        if (CUserSettings* s = GetUserSettingStore()) wanted = SplitIds(s->DefExchPush());
    for (int id : wanted) {
        if (id <= 0) continue;
        // The table grows to fit the id: exchange 20 enlarges the initial 12 slots to 20.
        if (static_cast<size_t>(id) > m_pushed.size()) m_pushed.resize(static_cast<size_t>(id));
        CString& slot = m_pushed[static_cast<size_t>(id - 1)];
        // A slot is filled only after the library accepts the exchange, so a refused one is tried
        // again at the next sync and an accepted one is not added twice.
        if (slot.IsEmpty() && VDAddExchange(id)) slot.Format("%d", id);
    }
    for (size_t i = 0; i < m_pushed.size(); ++i) {
        if (m_pushed[i].IsEmpty()) continue;
        const int id = static_cast<int>(i + 1);
        if (add && std::find(wanted.begin(), wanted.end(), id) != wanted.end()) continue;
        VDRemoveExchange(id);
        m_pushed[i].Empty();
    }
}

void MgrVD::SetPullFrequencies(const CString& exchanges, const CString& frequencies) {
    const std::vector<CString> ex = SplitTexts(exchanges), fr = SplitTexts(frequencies);
    // Stops at the shorter list. "1,2,5" with "10,,30" sets exchange 1 to 10 and exchange 5 to 30,
    // and leaves 2 as it was.
    for (size_t i = 0; i < ex.size() && i < fr.size(); ++i) {
        CString e = ex[i], f = fr[i];
        e.Trim();
        f.Trim();
        if (e.IsEmpty() || f.IsEmpty()) continue;
        const int exch = std::atoi(e), freq = std::atoi(f);
        if (exch > 0 && freq >= 0) VDSetPullFreq(exch, freq);
    }
}

// ---- relogin and forced logout -----------------------------------------------------------------

void MgrVD::ScheduleRelogin(const CString& frameDate, const CString& frameTime) {
    // While the login window is open or the user is logged out there is no session to renew, so
    // the request is dropped, not kept for later.
    if (IsLoginWindowOpen()) {
        g_log.Write(kLogInfo, "RT Message Relogin: User is in login dialog");
        return;
    }
    if (!IsPrimaryConnected()) {
        g_log.Write(kLogInfo, "RT Message Relogin: User is logout-status");
        return;
    }
    char login[64] = {};
    if (QVSGetLoginInfo(13, login, sizeof login) && std::strlen(login) > 14) {
        const CString loginText(login);
        const CString loginDate = loginText.Left(8), loginTime = loginText.Mid(9, 6);
        // Dates and times are digit strings of fixed width, so comparing them as text gives their
        // order in time. A login at 100000 ignores a frame of 093000 on the same day; an equal
        // time still leads to a relogin.
        if (loginDate > frameDate || (loginDate == frameDate && loginTime > frameTime)) return;
    }
    // One relogin at a time: further requests are ignored until OnTimer clears this id.
    if (m_nReloginTimer) return;
    // A tick count of 123456789, for example, leaves 36789, a wait of about 37 seconds.
    const DWORD delay = ::GetTickCount() % kSpreadMs;
    g_log.Write(kLogInfo, "RT Message Relogin Before-Perform: Exec After %d (FrameTime: %s %s)",
                static_cast<int>(delay), frameDate.GetString(), frameTime.GetString());
    m_nReloginTimer = SetTimer(kTimerRelogin, delay, nullptr);
}

void MgrVD::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerRelogin) {
        // Windows timers repeat until they are killed. Killing this one and clearing its id first
        // makes it act once and lets a new request be scheduled.
        KillTimer(kTimerRelogin);
        m_nReloginTimer = 0;
        if (MgrQvs* qvs = GetMgrQvs()) qvs->Relogin();
        g_log.Write(kLogInfo, "RT Message Relogin After-Perform");
    } else if (nIDEvent == kTimerForceLogout) {
        KillTimer(kTimerForceLogout);
        m_nForceLogoutTimer = 0;
        LogoutPrimary(1);
        // The text was stored by HandleRTMessage when it armed the timer, since the message itself
        // is long gone by now.
        ShowSessionNotice(m_strForceLogoutText);
        g_log.Write(kLogInfo, "RT Message ForceLogout After-Perform: %s", m_strForceLogoutText.GetString());
    }
}
