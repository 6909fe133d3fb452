/*
 * Runs the program's login session on top of the QVS library: it starts and ends the library, logs
 * in and out, and turns the library's notifications into changes elsewhere in the program. InitPre
 * must come before InitPos, and TermPre before TermPos, because the library's data and notify
 * window are set up and torn down in that order. A login result arrives in OnServiceNotify, which
 * stores it through OnLoginSucceeded, then connects the quote manager and relays the notification
 * to the panes. User settings and the registry carry the login's rights from one run to the next:
 * TermPre saves them and BuildLoginData feeds them back to the library. A wait thread, steered by
 * m_nWaitFlag, closes this program once the other instances have gone.
 */
#include "app/managers/mgrqvs.h"

#include "info/msgrecord.h"

#include "common/base/appservices.h"
#include "common/base/appwnd.h"
#include "common/base/browserlaunch.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"
#include "info/installservices.h"
#include "info/installedapps.h"
#include "common/base/qvcpathmgr.h"
#include "app/managers/loginserverlist.h"
#include "app/managers/loginwindow.h"
#include "app/managers/managerframeservices.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/mgrtor.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "app/managers/webtrust.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "msxml/msxml.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvnotice/qvnotice.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/version.h"
#include "win32/files.h"
#include "win32/module.h"
#include "win32/msgbox.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>

namespace {
CQVLog g_log("MgrQvs");

// Log levels of the session manager's lines.
constexpr int kLogError = 8;
constexpr int kLogNotify = 16;
constexpr int kLogLogin = 64;


// The same version text names this instance when InitPos registers it and, in HandleVersionUpdate,
// picks the update item that belongs to this program.
CString AppId() { return GetVersionTexts()[8]; }

// Scoped "<name> ... " log of one pass.
class PassLog {
public:
    // Keeps the pointer and not a copy, so the text must outlive the object; the passes hand in
    // literals. The destructor writes the end line on every return path, early failures included.
    explicit PassLog(const char* what) : what_(what) { g_log.Write(kLogLogin, "%s", what_); }
    ~PassLog() { g_log.Write(kLogLogin, "%s end", what_); }

private:
    const char* what_;
};

// A failed read and an item that is really empty both come back as an empty string. Pass ok where
// the two must be told apart, as OnLoginSucceeded does before it overwrites a stored setting.
CString LoginItem(int item, BOOL* ok = nullptr) {
    char buf[2047] = {};
    BOOL r = QVSGetLoginInfo(item, buf, sizeof buf);
    if (ok)
        *ok = r;
    return r ? CString(buf) : CString();
}

// A value that can't be read comes back empty, so callers test for emptiness or let atoi turn it
// into 0.
CString ExtraValue(const char* key) {
    char buf[2047] = {};
    if (!QVSGetUserExtraValue("", key, buf, sizeof buf))
        return CString();
    return CString(buf);
}

// The hardware addresses of the machine's network adapters as the login
// sends them: the adapter texts without IP addresses joined by ";" (empty when
// no adapter could be listed).
CString AdapterAddressList() {
    CStringArray texts;
    CString list;
    if (GetMacAddressList(texts, FALSE) <= 0)
        return list;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        // Empty texts are skipped before the separator is added, so "A", "", "B" gives "A;B"
        // without a doubled or trailing ";".
        if (texts[i].IsEmpty())
            continue;
        if (!list.IsEmpty())
            list += ";";
        list += texts[i];
    }
    return list;
}

// The frame manager while its window is made, else null.
IFrameMgrServices* FrameMgrWithWindow() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames && frames->GetFrameMgrWnd()->GetSafeHwnd() ? frames : nullptr;
}

// The order must match the kind numbers that TermPre passes to QVSGetLoginInfoAuth. The names
// double as registry value names, which BuildLoginData reads back, so renaming one loses the
// stored rights.
const char* const kAuthKinds[3] = {"ExchAuth", "NewsAuth", "AppAuth"};  // by kind 0, 1, 2

// The installed application the session library asks about: by its key,
// else by its name.
const CInstalledApp* FindInstalledApp(const char* name) {
    // The key lookup ignores case because the name is upper-cased first, while the second search
    // compares the application's name exactly as given. A null or empty name finds nothing.
    IInstallServices* installs = GetInstallServices();
    CInstalledAppTable* table = installs ? installs->GetInstalledApps() : nullptr;
    if (!table || !name || !*name)
        return nullptr;
    CString key = name;
    key.MakeUpper();
    if (const CInstalledApp* app = table->FindByKey(key))
        return app;
    for (const CInstalledApp* app : table->InOrder())
        if (app->m_strName == name)
            return app;
    return nullptr;
}

// Information callbacks of the session library.
BOOL ConfigInfoCallback(void*, const char* name, CString* out) {
    const CInstalledApp* app = FindInstalledApp(name);
    if (!out || !app || app->m_strCfgFile.IsEmpty())
        return FALSE;
    // The file's time in UTC+8, the session servers' zone.
    CString stamp = "19701231235959";
    // When the file can't be examined the placeholder time stays in the answer and the callback
    // still returns TRUE; FALSE is kept for an unknown application or one without a configuration
    // file.
    const CString file = GetQvcPathMgr().GetInstallDir() + "\\" + app->m_strCfgFile;
    struct stat st {};
    if (::stat(win32::NativePath(std::string_view(file.GetString())).c_str(), &st) == 0) {
        // Adding eight hours and then formatting with gmtime_r makes the text independent of this
        // machine's own time zone. A file time of 0 gives "19700101080000".
        const time_t shifted = st.st_mtime + 8 * 3600;
        struct tm parts {};
        gmtime_r(&shifted, &parts);
        char buf[32] = {};
        std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &parts);
        stamp = buf;
    }
    out->Format("%s,%s", app->m_strCfgFile.GetString(), stamp.GetString());
    return TRUE;
}

// A name that isn't in the table of installed applications is answered from CFileVersion, with the
// asked name echoed as third field, or an empty one when it is null.
BOOL VersionInfoCallback(void*, const char* name, CString* out) {
    if (!out)
        return FALSE;
    if (const CInstalledApp* app = FindInstalledApp(name)) {
        out->Format("%s,%s,%s", app->m_strVersion.GetString(), app->m_strLang.GetString(), app->m_strName.GetString());
        return TRUE;
    }
    CFileVersion fv;
    if (!fv.Open())
        return FALSE;
    out->Format("%s,%s,%s", fv.QvVerString(1).GetString(), fv.QvLangString().GetString(), name ? name : "");
    return TRUE;
}

// The context is the manager that InitPos registered with the callback. A requested message check
// reports SysMsgSeq, other cases report CurSysMsgSeq.
BOOL SysMsgInfoCallback(void* context, const char*, CString* out) {
    auto* self = static_cast<MgrQvs*>(context);
    CUserSettings* s = GetUserSettingStore();
    if (!out || !self || !s)
        return FALSE;
    out->Format("%u", static_cast<unsigned>(self->IsMessageCheckRequested() ? s->SysMsgSeq : s->CurSysMsgSeq));
    return TRUE;
}
} // namespace

BEGIN_MESSAGE_MAP(MgrQvs, CMgrBase)
    ON_MESSAGE(WM_QVS_NOTIFY, OnSessionNotify)
END_MESSAGE_MAP()

MgrQvs::MgrQvs() { m_strName = "MgrQvs"; }

// The wait thread captures this object, so it must have ended before any member goes away;
// destroying a std::thread that is still joinable would also end the process.
MgrQvs::~MgrQvs() {
    StopWaitThread();
    FreeUpdates();
}

// The list owns its items and each item owns its entries, so both levels are deleted here.
// Clearing the vector at the end keeps a second call, such as the destructor's, from deleting them
// again.
void MgrQvs::FreeUpdates() {
    for (CUpItem* item : m_updates) {
        if (!item)
            continue;
        for (CUpEntry* e : item->Entries)
            delete e;
        delete item;
    }
    m_updates.clear();
}

// The former items are released first, because the library is given the same vector and the old
// pointers would otherwise be lost or mixed with new ones.
void MgrQvs::FetchUpdates() {
    FreeUpdates();
    QVSGetUpdateInfo(&m_updates);
}

BOOL MgrQvs::HandleVersionUpdate() {
    FetchUpdates();
    // An empty update list is still worth telling when a version check was asked for, since
    // someone waits for the answer. Without a request and without updates nothing is shown and
    // FALSE is returned.
    const BOOL tell = !m_updates.empty() || m_nVersionCheck != 0;
    CString version, name, address, further;
    if (tell && FindNewestUpdate(GetVersionTexts()[8], version, name, address, further))
        g_log.Write(kLogNotify, "Qvs Notify: newest version %s of %s", version.GetString(), name.GetString());
    // The frame manager's update notice answers a waiting version check.
    IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow();
    if (tell && frameMgr)
        frameMgr->ShowUpdateNotice();
    // The request is used up here, so a later version notification with an empty list stays quiet.
    m_nVersionCheck = 0;
    return tell;
}

BOOL MgrQvs::FindNewestUpdate(const CString& itemName, CString& version, CString& name, CString& address,
                              CString& further) const {
    // A candidate has to exceed this start value, and each better one raises the bar for those
    // after it. If nothing qualifies the four output strings keep what the caller had in them, so
    // they count only when TRUE is returned.
    CString best = "0.00";
    BOOL found = FALSE;
    for (const CUpItem* item : m_updates) {
        if (!item || item->Name.CompareNoCase(itemName) != 0)
            continue;
        for (const CUpEntry* e : item->Entries) {
            // An entry without an address in Text[2] is passed over even if its version is the
            // highest: with 1.00 that has an address and 2.00 that has none, the result is 1.00.
            if (!e || e->Text[2].IsEmpty())
                continue;
            if (!CQvcUtil::VerStrLarger(e->Text[1], best))
                continue;
            best = e->Text[1];
            name = e->Text[0];
            version = e->Text[1];
            address = e->Text[2];
            further = e->Text[3];
            found = TRUE;
        }
    }
    return found;
}

// m_pData is a plain byte buffer that ReloadServerList fills with m_nServerCount records. The
// pointer is null while there is no list and goes stale at the next reload, so don't keep it.
QVS_SERVERINFO* MgrQvs::Servers() const { return reinterpret_cast<QVS_SERVERINFO*>(m_pData.get()); }

// The selection value -1, which stands for the manually entered host, falls out of range here and
// gives null, as does any index while the list is empty.
const QVS_SERVERINFO* MgrQvs::GetServer(int index) const {
    if (index < 0 || index >= m_nServerCount || !m_pData)
        return nullptr;
    return Servers() + index;
}

// ---- passes ------------------------------------------------------------------------------

int MgrQvs::InitPre(int* pContinue) {
    // The steps depend on each other: the library is started, then sees the command line, then
    // gets its version data, and then learns the login servers. A return of 0 means the pass
    // failed.
    PassLog log("MgrQvs InitPre");
    CString text1 = CStrUtil::LoadResourceString(10010);
    CString text2 = CStrUtil::LoadResourceString(10011);
    if (text1.IsEmpty() || text2.IsEmpty())
        return 0;
    if (!QVSInit(AfxGetInstanceHandle(), text1, text2))
        return 0;
    CWinApp* app = AfxGetApp();
    BOOL handled = FALSE;
    BOOL goOn = QVSProcessCmdLine(app && app->m_lpCmdLine ? app->m_lpCmdLine : "", &handled, &m_nCmdLineResult);
    // A command line that the library has handled ends the start-up.
    if (pContinue)
        *pContinue = handled ? 0 : 1;
    // Stopping here counts as a successful pass although the data, the servers and the class
    // factory are left out. Whether start-up goes on is told through pContinue, not through the
    // return value.
    if (!goOn)
        return 1;
    CQvcMgr* reg = GetQvcMgr();
    if (!QVSInitData2(reg->GetVersionKey(), reg->GetLocalIP(), UsesTradeLogin(), reg->GetRegionVersionKey()))
        return 0;
    // Each configured server is added under a joined name, so host "h" and path "p" become "h//p".
    // Backup is reduced to a yes or no for the library.
    if (CLoginServerList* list = reg->GetLoginServerList()) {
        for (const QVS_SERVERINFO* server : list->GetEntries()) {
            CString hostPath;
            hostPath.Format("%s//%s", server->Host, server->Path);
            QVSAddIP(hostPath, server, server->Extra, server->Backup != 0);
        }
    }
    return QVSRegisterClassFactory() ? 1 : 0;
}

int MgrQvs::InitPos(CWnd* pParent) {
    PassLog log("MgrQvs InitPos");
    // The base pass has to come first, since the library is given m_hWnd straight afterwards as
    // the window for its notifications.
    if (!CMgrBase::InitPos(pParent))
        return 0;
    QVSSetNotify(m_hWnd);
    CString text2 = CStrUtil::LoadResourceString(10011);
    if (text2.IsEmpty() || !QVSPInit(m_hWnd, 1, text2))
        return 0;
    // The number is kept because CloseOtherPrograms needs it again to name this instance to the
    // others.
    m_nInstanceId = QVSGetNewID(AppId());
    if (!QVSRegister(AppId(), m_nInstanceId))
        return 0;
    m_nSelected = 0;
    m_nServerCount = 0;
    m_strManualHost.Empty();
    ReloadServerList();
    {
        CQvcRegMgr reg(KEY_READ);
        DWORD last = 0;
        if (reg.GetProfileDword("Setting", "LastHostIdx", &last) && static_cast<int>(last) < m_nServerCount &&
            Servers()[last].Backup == 0)
            m_nSelected = static_cast<int>(last);
    }
    g_log.Write(kLogLogin, "MgrQvs Serialize login data from Registry");
    // The rights and settings of the last run are handed to the library as a ready-made login
    // result, so the session has values to work with before a server has answered.
    QVSDefaultLogin(BuildLoginData());
    QVSSetVersionInfoCallback(&VersionInfoCallback, this);
    QVSSetConfigInfoCallback(&ConfigInfoCallback, this);
    QVSSetSysMsgInfoCallback(&SysMsgInfoCallback, this);
    // Each item goes through atoi and back to text, so a missing or non-numeric value reaches the
    // library as "0" and "07" as "7".
    for (int id : {18, 19, 22}) {
        CString value;
        value.Format("%d", std::atoi(LoginItem(id).GetString()));
        QVSSetUserInfo(id, value, "");
    }
    return 1;
}

int MgrQvs::TermPre() {
    // The flag is set by TermPos and not here, so it guards against a call after the shutdown has
    // finished.
    if (m_bTerminated)
        return 1;
    PassLog log("MgrQvs TermPre");
    // The wait thread calls the session library, so it is stopped before anything of that library
    // is shut down.
    StopWaitThread();
    // The rights are read and saved ahead of QVSLogout, while the session that granted them still
    // stands. A kind without records leaves its registry value from an earlier run untouched.
    for (int kind : {2, 0, 1}) {
        QVS_AUTHINFO* records = nullptr;
        int count = 0;
        if (QVSGetLoginInfoAuth(kind, &records, &count) && count > 0)
            SaveAuthRecords(kAuthKinds[kind], records, count);
        // The block belongs to the library's allocator and has to go back through QVSFree, also
        // when the call failed or the count was zero.
        if (records)
            QVSFree(records);
    }
    QVSLogout(nullptr);
    QVSPFini();
    return 1;
}

int MgrQvs::TermPos() {
    if (m_bTerminated)
        return 1;
    PassLog log("MgrQvs TermPos");
    // Mirrors InitPre in reverse: the data goes before the library that holds it. Once the flag is
    // set, OnServiceNotify drops notifications that are still in the queue.
    QVSFiniData();
    QVSFini();
    m_bTerminated = 1;
    return 1;
}

// ---- connection -----------------------------------------------------------------------------

int MgrQvs::Connect(int on, int mode) {
    // Mode 0 is an action of the user, with a question before logging out and a dialog for logging
    // in; any other mode works silently. When logging out, 0 is returned only if the user
    // declines.
    CUserSettings* settings = GetUserSettingStore();
    if (!on) {
        if (mode == 0 && QVSIsLogin()) {
            if (ShowMessageId(GetMainFrameOfWnd(nullptr), 37024, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) !=
                IDYES)
                return 0;
        }
        if (UsesTradeLogin()) {
            QVSSetConnState(0);
            // The US-market companion follows the session out.
            if (IFrameMgrServices* frameMgr = GetFrameMgrServices())
                if (ICompanionBridge* companion = frameMgr->GetCompanion())
                    companion->CloseCompanion();
        }
        QVSLogout(m_hWnd);
        // The account-query login lives beside this session and was connected by OnLoginSucceeded,
        // so it is taken down with it.
        if (HasQueryLogin()) {
            GetMgrTOR()->Connect(0, 0);
            GetMgrMsg()->Connect(0, -1);
        }
        return 1;
    }
    // A silent login uses the stored name and password. Its return value tells only whether the
    // login could be started; the outcome comes later as QVS_NOTIFY_LOGIN.
    if (mode != 0)
        return HandleConn(settings->Name(), settings->Password(), nullptr, CString());
    // A login asked for by the user: one login dialog at a time, and only
    // while logged out.
    if (IsLoginWindowOpen() || GetConnState() != 0)
        return 0;
    std::unique_ptr<ILoginWindow> login = MakeLoginWindow(m_pParent);
    if (!login)
        return 0;
    // The stored password is filled in only if AutoPro is set; otherwise the user gets the name
    // and an empty password field.
    login->SetLoginUser(settings->Name(), settings->AutoPro != 0 ? settings->Password() : CString());
    CDialog& dlg = login->GetLoginDialog();
    // Through the frame manager's modal slot, where a second login request
    // finds it.
    IFrameMgrServices* frameMgr = FrameMgrWithWindow();
    // Without a frame manager window there is no slot to track the dialog in, so it runs as an
    // ordinary modal dialog.
    const INT_PTR answer = frameMgr ? frameMgr->DoModalTracked(&dlg) : dlg.DoModal();
    if (answer == IDOK)
        return 1;
    // A login refused because this program is too old offers the update and
    // says why it failed.
    if (login->GetLastResult() == QVS_RESULT_VERSION) {
        HandleVersionUpdate();
        if (IFrameMgrServices* frameMgr = FrameMgrWithWindow())
            frameMgr->ShowLoginFailure();
    }
    return 0;
}

int MgrQvs::GetConnState() { return QVSGetConnState(); }

// Does nothing when the library already has this state, so the icon is redrawn only on a real
// change. Code that calls QVSSetConnState directly, as Connect does, leaves the icon alone.
void MgrQvs::SetConnState(int state) {
    if (QVSGetConnState() == state)
        return;
    QVSSetConnState(state);
    // The frame manager shows the state on its connection icon.
    if (ISessionFrameServices* frameMgr = FrameMgrWithWindow() ? GetSessionFrameServices() : nullptr)
        frameMgr->ShowConnectionState(state, CString());
}

// Starts a login at the primary server. An owner window marks a login by the user and receives the
// library's answer itself; without one the answer goes to this manager's window and so to
// OnServiceNotify.
int MgrQvs::HandleConn(const CString& userId, const CString& password, CWnd* pOwner, const CString& extra) {
    CString host, path;
    if (!GetPrimaryServer(host, path)) {
        g_log.Write(kLogError, "HandleConn: Active Qvs Server Error");
        return 0;
    }
    g_log.Write(kLogLogin, "** Login ** Qvs HandleConn: %s", pOwner ? "UserAction Mode" : "Silence Mode");
    CString macs = AdapterAddressList();
    g_log.Write(kLogLogin, "** Login ** Qvs HandleConn: MAC Address = %s", macs.GetString());
    // The owner may have been destroyed in the meantime, so its handle is checked and the
    // manager's own window takes over if it is gone.
    HWND target = pOwner && ::IsWindow(pOwner->GetSafeHwnd()) ? pOwner->GetSafeHwnd() : m_hWnd;
    int result = QVSLogin(target, userId, password, host, path, extra, macs) ? 1 : 0;
    if (!result)
        g_log.Write(kLogLogin, "** Login ** Qvs HandleConn: QVSLogin() Failed");
    CQvcRegMgr reg(KEY_WRITE);
    // Host and path are remembered even if QVSLogin refused to start, so these values name the
    // server last tried and not the one last reached.
    reg.WriteProfileString("Settings", "LastServer", host);
    reg.WriteProfileString("Settings", "LastPath", path);
    ApplyExchangeList();
    ApplyEchoSettings();
    return result;
}

// ---- login servers ----------------------------------------------------------------------

BOOL MgrQvs::GetActiveServer(CString& host, CString& path) const {
    // A selection of -1 means the host typed in by hand, which has a fixed path. FALSE leaves both
    // output strings unchanged.
    if (m_nSelected == -1) {
        if (m_strManualHost.IsEmpty())
            return FALSE;
        host = m_strManualHost;
        path = "qvssvr";
        return TRUE;
    }
    const QVS_SERVERINFO* s = GetServer(m_nSelected);
    if (!s)
        return FALSE;
    host = s->Host;
    path = s->Path;
    return TRUE;
}

// Decides by the number of servers and not by the selection, unlike GetActiveServer: the manual
// host is used only when the list is empty. With three servers and a selection of -1, the first
// record is copied.
BOOL MgrQvs::CopySelectedServer(QVS_SERVERINFO& out) const {
    // Clearing the record first means that the fields other than host and path are zero for a
    // manual host, and that the whole record is zero when FALSE is returned.
    std::memset(&out, 0, sizeof out);
    if (m_nServerCount == 0) {
        if (m_strManualHost.IsEmpty())
            return FALSE;
        std::snprintf(out.Host, sizeof out.Host, "%s", m_strManualHost.GetString());
        std::snprintf(out.Path, sizeof out.Path, "qvssvr");
        return TRUE;
    }
    const QVS_SERVERINFO* s = GetServer(m_nSelected);
    out = s ? *s : Servers()[0];
    return TRUE;
}

// n counts the backup servers from 1. With Backup flags 0, 1, 0, 1 and n = 2, index 3 is selected.
// An n of 0 or one beyond the number of backups returns FALSE and keeps the current selection.
BOOL MgrQvs::SelectBackupServer(int n) {
    int seen = 0;
    for (int i = 0; i < m_nServerCount; ++i) {
        if (Servers()[i].Backup != 0 && ++seen == n) {
            m_nSelected = i;
            return TRUE;
        }
    }
    return FALSE;
}

// The records are copied into the manager's own buffer because the library's list is freed before
// returning. If the library has no list, the manager ends up with none as well and doesn't keep
// the old one.
void MgrQvs::ReloadServerList() {
    m_pData.reset();
    m_nServerCount = 0;
    QVS_SERVERINFO* list = nullptr;
    int count = 0;
    if (QVSGetQVSInfo(&list, &count) && list && count > 0) {
        m_pData.reset(new unsigned char[sizeof(QVS_SERVERINFO) * static_cast<size_t>(count)]);
        std::memcpy(m_pData.get(), list, sizeof(QVS_SERVERINFO) * static_cast<size_t>(count));
        m_nServerCount = count;
    }
    if (list)
        QVSFree(list);
    // An index beyond the new list falls back to the first server. The manual selection -1 passes
    // this test unchanged, so a typed host survives a reload.
    if (m_nSelected >= m_nServerCount)
        m_nSelected = 0;
}

// ---- session calls -------------------------------------------------------------------------

BOOL MgrQvs::RequestPasswordChange(const CString& newPassword) { return QVSChangePwd(newPassword, 1); }
CString MgrQvs::GetLastErrorText() const { return QVSLastError(); }

BOOL MgrQvs::IsLoginDialogOpen() const { return IsLoginWindowOpen(); }

BOOL MgrQvs::RequestVersionCheck() {
    // Raised before the call, so that HandleVersionUpdate reports back even if the answer turns
    // out to hold no update.
    m_nVersionCheck = 1;
    return QVSVersionCheck();
}

BOOL MgrQvs::RequestMessageCheck() {
    // Set ahead of the call, so anything the library calls back while checking already sees the
    // request.
    m_nMessageCheck = 1;
    return QVSMessageCheck();
}

BOOL MgrQvs::ConfirmMessages() { return QVSMessageConfirm(GetUserSettingStore()->SysMsgSeq); }

void MgrQvs::SetAppInitState(int state) {
    GetUserSettingStore()->InitStateReported = 1;
    QVSAppInitState(state);
    QVSCall("", -1, 20, "");
}

// ---- notifications ----------------------------------------------------------------------------

LRESULT MgrQvs::OnSessionNotify(WPARAM wParam, LPARAM lParam) { return OnServiceNotify(wParam, lParam); }

void MgrQvs::ShowSessionNotice(const CString& text) {
    // The frame manager's pop-up near the notification area; before its
    // window exists, a message box with the notice's title.
    if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow()) {
        frameMgr->ShowSessionNotice(text);
        return;
    }
    // Title and text share one box here: "T" and "x" are shown as two lines, and a missing title
    // leaves the text alone.
    CString title = CStrUtil::LoadResourceString(37067);
    CString shown = title.IsEmpty() ? text : title + "\n" + text;
    ShowMessageStr(GetMainFrameOfWnd(nullptr), shown, MB_OK | MB_ICONWARNING);
}

LRESULT MgrQvs::OnServiceNotify(WPARAM code, LPARAM data) {
    // Notifications may still be waiting in the queue after TermPos, when the library they refer
    // to is gone.
    if (m_bTerminated)
        return 0;
    // Cases that end in break pass this block on to the panes, while those that return keep the
    // notification here. It lies on the stack, so its address is valid only until this call
    // returns. Zeroing it gives receivers defined bytes beyond the part that is filled.
    unsigned char block[512];
    std::memset(block, 0, sizeof block);
    switch (static_cast<int>(code)) {
    case QVS_NOTIFY_LOGIN: {
        int32_t result = static_cast<int32_t>(data);
        std::memcpy(block, &result, sizeof result);
        // A cancelled login changes no state here; the panes are still told, with the result in
        // the first four bytes.
        if (data == QVS_RESULT_CANCELLED)
            break;
        if (data == QVS_RESULT_OK) {
            m_nPendingLoginError = 0;
            // The login's values are stored and passed to the quote library before the quote
            // manager connects below, because that connection depends on the key and the exchange
            // rights.
            OnLoginSucceeded(nullptr);
            // A login without the login dialog checks the rights as the
            // dialog does after its login.
            if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow()) {
                frameMgr->LoadSubscriptionItems();
                if (!GetUserSettingStore()->LoginValue31().IsEmpty()) {
                    frameMgr->NotifyExpiringRights();
                    frameMgr->CheckExpiredRights();
                }
            }
            SetConnState(2);
            SetPrimaryConnState(2);
            if (CMgrBase* quote = GetQvcMgr()->GetQuoteManager())
                quote->Connect(1, 3);
            // The maker's page map for the user.
            if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow())
                frameMgr->RequestPageMap();
            break;
        }
        // The error is kept, then the half-made session is logged out silently and the quote
        // connection is taken down, so that the notice at the end appears when everything is
        // already offline.
        m_nPendingLoginError = static_cast<int>(data);
        Connect(0, 1);
        SetConnState(0);
        if (CMgrBase* quote = GetQvcMgr()->GetQuoteManager())
            quote->Connect(0, 3);
        // In trade-login mode the trade login that came first is undone: the
        // program is not logged in.
        if (UsesTradeLogin())
            if (CMgrBase* primary = GetPrimaryManager(); primary && primary != this)
                primary->Connect(0, 1);
        CString text;
        // For this result the server has sent its own wording, with a general text standing in if
        // it is empty. Other results are mapped to a resource text by their number.
        if (data == QVS_RESULT_SERVER_TEXT) {
            text = QVSLastError();
            if (text.IsEmpty())
                text = CStrUtil::LoadResourceString(37224);
        } else {
            text = CStrUtil::LoadResourceString(LoginErrorTextId(static_cast<long>(data)));
        }
        ShowSessionNotice(text);
        break;
    }
    case QVS_NOTIFY_DUPUSER:
        g_log.Write(kLogNotify, "Qvs Notify: Different session (DupUser)");
        // Logging out comes before the notice, because without a frame manager window the notice
        // is a message box and would hold up the logout until it is answered.
        LogoutPrimary(1);
        ShowSessionNotice(CStrUtil::LoadResourceString(37050));
        return 0;
    case QVS_NOTIFY_AUTHORITY:
        g_log.Write(kLogNotify, "Qvs Notify: Different Authority");
        Relogin();
        return 0;
    case QVS_NOTIFY_VDKEY:
        g_log.Write(kLogNotify, "Qvs Notify: VDKeyError");
        Relogin();
        return 0;
    case QVS_NOTIFY_CONFIG:
        g_log.Write(kLogNotify, "Qvs Notify: Differnet Config");
        HandleConfigUpdate();
        return 0;
    case QVS_NOTIFY_VERSION:
        g_log.Write(kLogNotify, "Qvs Notify: Differnet Version");
        HandleVersionUpdate();
        return 0;
    case QVS_NOTIFY_MESSAGE:
        g_log.Write(kLogNotify, "Qvs Notify: Differnet Message");
        HandleSystemMessages();
        return 0;
    case QVS_NOTIFY_OFFLINE:
        g_log.Write(kLogNotify, "Qvs Notify: Offline");
        if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd()))
            ::PostMessage(m_pParent->GetSafeHwnd(), 1455, 0, 0);
        return 1;
    default: {
        int reported = -1;
        QVSGetNotify(data, block, &reported);
        // The library unpacks the message into the block and names the code it belongs to. If that
        // isn't the code received, the contents can't be relied on and nothing is relayed.
        if (reported != static_cast<int>(code))
            return 0;
        if (reported == QVS_NOTIFY_EVENT) {
            int32_t type = 0;
            std::memcpy(&type, block, sizeof type);
            // The event's text starts at byte 76, so ending the block at byte 511 limits it to 435
            // characters and lets it be read as a C string whatever the library wrote.
            block[511] = 0;
            HandleEvent(type, reinterpret_cast<const char*>(block + 76));
            // A changed password goes no further than the frame manager.
            if (type == 37) std::memset(block + 76, 0, 511 - 76);
        }
        break;
    }
    }
    return Relay(code, reinterpret_cast<LPARAM>(block));
}

LRESULT MgrQvs::Relay(WPARAM code, LPARAM block) {
    // The panes follow the session through the stock manager's notify
    // window. (The trade library keeps no stock manager window of its own.)
    return RelayToStockMgr(WM_QVS_NOTIFY, code, block);
}

// Gives the menu command for an event type, or 0 if it has none. Event 3 is missing because its
// command depends on the state, which HandleEvent checks.
UINT MgrQvs::EventCommand(int type) {
    switch (type) {
    case 6: return 1930;
    case 7: return 1931;
    case 8: return 1922;
    case 9: return 1920;
    case 10: return 1921;
    case 11:
    case 35: return 1927;
    case 34: return 1911;
    default: return 0;
    }
}

namespace {
// Returns null until the frame manager exists, and callers then post nothing.
HWND FrameMgrWindow() {
    if (!GetFrameMgrServices())
        return nullptr;
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}
} // namespace

// An event can have a command, an action of its own, or both. The command is looked up first, the
// switch may replace it, and it is posted at the end, so the frame handles it after this call and
// not inside it.
void MgrQvs::HandleEvent(int type, const char* text) {
    UINT command = EventCommand(type);
    switch (type) {
    case 1:
        // Calls off a running wait: the thread sees the cleared flag within about a tenth of a
        // second and leaves this program open.
        m_nWaitFlag = 0;
        break;
    case 2:
        // Asked only while no wait is running and this instance has no main frame, so a repeated
        // event doesn't put the question twice during a wait.
        if (!IsWaitThreadRunning() && !GetMainFrameOfWnd(nullptr)) {
            CString question;
            question.Format(CStrUtil::LoadResourceString(35005).GetString(),
                            CStrUtil::LoadResourceString(57344).GetString());
            if (qvShowMessageStr(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                m_nWaitFlag = 1;
                StartWaitThread();
            }
        }
        break;
    case 3: {
        // Someone asks for a login: an open login dialog comes to the front,
        // else the frame manager opens one while logged out and not busy
        // with a dialog.
        IFrameMgrServices* mgr = GetFrameMgrServices();
        // TRUE is passed in the query for an open dialog, and a positive answer ends the case
        // without a command, so a second login dialog isn't requested.
        if (mgr && mgr->IsLoginDialogUp(TRUE))
            break;
        IManagerFrameServices* slot = GetManagerFrameServices();
        if (!IsLoginWindowOpen() && (!slot || !slot->GetModalSlot()) && GetConnState() == 0)
            command = 1940;
        break;
    }
    case 23:
        OpenAppHelp(text ? CString(text) : CString());
        break;
    case 36:
        // The service's fill-report options for this user.
        if (IManagerFrameServices* mgr = GetManagerFrameServices())
            mgr->SetActReportOptions(text ? CString(text) : CString());
        break;
    case 37:
        // The service changed the user's password.
        if (IManagerFrameServices* mgr = GetManagerFrameServices())
            mgr->ChangeSessionPassword(text ? CString(text) : CString());
        break;
    case 21:
        // The service asks the user to update: the user centre's version list.
        if (IManagerFrameServices* mgr = GetManagerFrameServices()) mgr->OpenUpdateDialog(2);
        break;
    case 22:
        if (IManagerFrameServices* mgr = GetManagerFrameServices()) mgr->OpenVersionDialog();
        break;
    case 19:
        // "<application id>,<file>": the schedule of that application changed.
        if (IManagerFrameServices* mgr = GetManagerFrameServices())
            mgr->ReloadHistScheduler(text ? CString(text) : CString());
        break;
    default:
        break;
    }
    if (command)
        if (HWND frame = FrameMgrWindow())
            ::PostMessage(frame, WM_COMMAND, command, 0);
}

// The others are told which instance is asking by a text of name and number, such as "X 3" for
// number 3. The flag must be raised before the thread starts, or the thread would take it as a
// cancellation.
void MgrQvs::CloseOtherPrograms() {
    CString text;
    text.Format("%s %d", AppId().GetString(), m_nInstanceId);
    QVSCall(AppId(), m_nInstanceId, 0, text);
    m_nWaitFlag = 1;
    StartWaitThread();
}

void MgrQvs::StartWaitThread() {
    // One wait at a time: a second request while the thread runs is ignored.
    if (m_bWaitRunning)
        return;
    // A thread that has finished stays joinable until it is joined, and assigning a new one to a
    // joinable std::thread ends the process.
    if (m_waitThread.joinable())
        m_waitThread.join();
    // Looked up here on the caller's thread, since AfxGetMainWnd answers for the thread that calls
    // it and would not find the main window from the new one.
    HWND frame = FrameMgrWindow();
    m_bWaitRunning = true;
    m_waitThread = std::thread([this, frame] {
        bool closed = false;
        // Up to 31 rounds of ten sleeps of 100 ms each give the other instances roughly 31 seconds
        // to close.
        for (int round = 0; round < 31; ++round) {
            // A count of 1 is this program itself. The close is posted and not sent, so the thread
            // doesn't block on a window whose owner may be waiting to join it.
            if (QVSApCount("") <= 1) {
                if (frame)
                    ::PostMessage(frame, WM_CLOSE, 0, 0);
                closed = true;
                break;
            }
            if (m_nWaitFlag == 0)
                break;
            // The pause is cut into short sleeps so that a cleared flag is noticed after one of
            // them, which keeps StopWaitThread from blocking for a whole second.
            for (int tick = 0; tick < 10 && m_nWaitFlag != 0; ++tick)
                ::Sleep(100);
        }
        if (!closed) {
            // The program stays open: the installer that waited is dropped.
            if (IAppServices* app = GetAppServices())
                app->SetPendingInstaller(nullptr);
            m_nWaitFlag = 0;
        }
        m_bWaitRunning = false;
    });
}

void MgrQvs::StopWaitThread() {
    // Cleared before the join, because the thread would otherwise run through its remaining rounds
    // and hold up the caller. If no thread was ever started, only the flag changes.
    m_nWaitFlag = 0;
    if (m_waitThread.joinable())
        m_waitThread.join();
}

void MgrQvs::Relogin() {
    g_log.Write(kLogNotify, "Qvs Do ReLogin");
    // New rights or a new key come only with a fresh login, so a standing session is closed first;
    // if it is already down, the login is simply made again.
    if (IsPrimaryConnected())
        LogoutPrimary(1);
    ReloginPrimary(1);
}

// ---- after a login ------------------------------------------------------------------------------

int MgrQvs::OnLoginSucceeded(CWnd* pOwner, void* pSkip) {
    // With pSkip set the login's data is left unread and the settings stay as they were.
    if (pSkip)
        return 1;
    CUserSettings* s = GetUserSettingStore();
    using Setter = CString (CUserSettings::*)(const CString&);
    // Pairs each login item number with the setting that stores it; a further item needs only a
    // new row.
    static const struct {
        int item;
        Setter set;
    } kItems[] = {
        {0, &CUserSettings::ExchID},        {1, &CUserSettings::NewsID},
        {2, &CUserSettings::AppID},         {6, &CUserSettings::DefExch},
        {7, &CUserSettings::DefExchPush},   {3, &CUserSettings::LastAuthTime},
        {9, &CUserSettings::UserIDFull},    {13, &CUserSettings::LoginValue13},
        {14, &CUserSettings::RightsExpiry}, {4, &CUserSettings::Key},
        {31, &CUserSettings::LoginValue31},
    };
    for (const auto& it : kItems) {
        // An item that can't be read keeps its former setting, while one that was read as empty
        // overwrites it. That difference is why the flag is used and not the text.
        BOOL ok = FALSE;
        CString value = LoginItem(it.item, &ok);
        if (ok)
            (s->*it.set)(value);
    }
    // The EC-centre text is known: the rights are checked every half hour.
    if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow())
        frameMgr->StartRightsTimer();
    BOOL ok = FALSE;
    CString seq = LoginItem(8, &ok);
    if (ok && !seq.IsEmpty()) {
        unsigned long long n = std::strtoull(seq.GetString(), nullptr, 10);
        // 4294967295, the largest 32-bit value, is treated as no number, so both counters keep
        // their stored values. Any other number sets the two alike.
        if (n != 4294967295ULL) {
            s->SysMsgSeq = static_cast<DWORD>(n);
            s->CurSysMsgSeq = static_cast<DWORD>(n);
        }
    }
    CString exch = s->ExchID();
    exch.Trim();
    CString ec = s->LoginValue31();
    int slash = ec.Find('/');
    // True when there are no exchanges and exactly one character follows the slash: in "ABCD/5"
    // the slash is at 4 and the length is 6, so 4 equals 6 - 2. Such a login is dropped again
    // before its key reaches the quote library.
    if (exch.IsEmpty() && slash >= 0 && slash == ec.GetLength() - 2) {
        Connect(0, 1);
        SetConnState(0);
        return 1;
    }
    VDSetAuth(s->Key(), s->ExchID(), s->NewsID(), s->AppID());
    VDMsgSetAuth(s->Key());
    CString serverTime = s->LoginValue13();
    int dash = serverTime.Find('-');
    // The text holds two decimal numbers around the dash: "123-045" sets 123 and 45. Without a
    // dash the quote library's time isn't touched.
    if (dash >= 0)
        VDSetServerTime(std::atoi(serverTime.Left(dash).GetString()), std::atoi(serverTime.Mid(dash + 1).GetString()));
    MgrVD* vd = GetMgrVD();
    vd->SetRTVersion(std::atoi(ExtraValue("RTVer").GetString()));
    // "MsgWebUrl": the system message window's notice page.
    if (const CString notice = ExtraValue("MsgWebUrl"); !notice.IsEmpty())
        if (IManagerFrameServices* frameMgr = GetManagerFrameServices(); frameMgr && frameMgr->GetMsgRecordDlg())
            frameMgr->GetMsgRecordDlg()->SetNoticeUrl(notice);
    BOOL haveItem10 = FALSE;
    CString pull = LoginItem(10, &haveItem10);
    // Needs the exchange list stored further up, because the frequencies are set together with it.
    if (haveItem10)
        vd->SetPullFrequencies(s->ExchID(), pull);
    LoadQuoteServerInfo();
    ApplyExchangeList();
    ApplyEchoSettings();
    if (HasQueryLogin()) {
        // The trade icon of the account-query login.
        if (IManagerFrameServices* frameMgr = GetManagerFrameServicesWithWindow())
            frameMgr->EnsureTradeTrayIcon();
        GetMgrTOR()->Connect(1, 0);
        GetMgrMsg()->Connect(1, -1);
    }
    // Data set: a change since the last login is remembered for the process
    // and asks for a restart.
    CString dataSet = ExtraValue("DataSet");
    if (dataSet.IsEmpty())
        dataSet = CStrUtil::LoadResourceString(10018);
    CString stored;
    {
        // The old value has to be read before the new one is written below, or the comparison
        // would never find a difference. The inner blocks close each registry object before the
        // next is opened.
        CQvcRegMgr reader(KEY_READ);
        reader.GetProfileString("Settings", "DataSet", stored);
    }
    // An empty registry value gets the same default as a login without "DataSet", so a first login
    // on the default set doesn't count as a change.
    if (stored.IsEmpty())
        stored = CStrUtil::LoadResourceString(10018);
    {
        CQvcRegMgr writer(KEY_WRITE);
        writer.WriteProfileString("Settings", "DataSet", dataSet);
    }
    if (dataSet != stored)
        s_bDataSetChanged = true;
    // The flag is set for the rest of the process and isn't cleared here. After a change from A to
    // B, the next login finds B stored and equal, yet still asks for the restart.
    if (s_bDataSetChanged) {
        // Owned by the login window when it asked, so that it waits for the answer.
        const HWND owner = pOwner && ::IsWindow(pOwner->GetSafeHwnd()) ? pOwner->GetSafeHwnd() : m_hWnd;
        qvShowMessage(owner, 59347, MB_OK | MB_ICONINFORMATION);
        // The value 2 tells the caller that a restart is needed; the broker's quote settings are
        // left out in that case.
        return 2;
    }
    ApplyBrokerQuoteSettings();
    return 1;
}

void MgrQvs::ApplyBrokerQuoteSettings() {
    CString rtApi = ExtraValue("RTAPI"), rtQuota = ExtraValue("RTQuota"), rtExch = ExtraValue("RTExch");
    CStartupSettings ini;
    if (const IAppServices* app = GetAppServices())
        ini = app->GetSettings();
    // The start-up settings win over the login's values, and -1 means not configured. With
    // nQuoteAPIEnable at 0 and "Y" from the login the result is off; with -1 the login's "Y" turns
    // it on.
    const bool enabled = ini.nQuoteAPIEnable != -1 ? ini.nQuoteAPIEnable == 1 : rtApi.CompareNoCase("Y") == 0;
    // Here -1 also serves as the result for no limit, when neither the start-up settings nor the
    // login gives a number.
    const int count = ini.nQuoteAPICount != -1 ? ini.nQuoteAPICount
                                               : (rtQuota.IsEmpty() ? -1 : std::atoi(rtQuota.GetString()));
    const CString exchanges = !ini.strQuoteAPIExch.IsEmpty() ? ini.strQuoteAPIExch : rtExch;
    // The broker's own quote library is loaded by name; without it there is
    // nothing to set.
    HMODULE lib = ::LoadLibrary("qvHaldenQuoteObj");
    if (!lib)
        return;
    using SetEnable = BOOL (*)(BOOL);
    using SetCount = BOOL (*)(int);
    using SetExch = BOOL (*)(const char*);
    // The three functions are looked up separately, so a library that lacks one of them still
    // receives the other settings, and the missing one is logged.
    if (auto fn = reinterpret_cast<SetEnable>(::GetProcAddress(lib, "VDQuoteSetEnable"))) {
        g_log.Write(kLogLogin, "Set RT API enable %s", enabled ? "Yes" : "No");
        fn(enabled ? TRUE : FALSE);
    } else {
        g_log.Write(kLogLogin, "Load VDQuoteSetEnable function failed !!");
    }
    if (auto fn = reinterpret_cast<SetCount>(::GetProcAddress(lib, "VDQuoteSetSymbolCount"))) {
        // No limit is expressed by not calling the setter at all, so -1 never reaches the library
        // as a count.
        if (count == -1) {
            g_log.Write(kLogLogin, "Set RT API Count No Limit");
        } else {
            g_log.Write(kLogLogin, "Set RT API Count %d", count);
            fn(count);
        }
    } else {
        g_log.Write(kLogLogin, "Load VDQuoteSetSymbolCount function failed !!");
    }
    if (auto fn = reinterpret_cast<SetExch>(::GetProcAddress(lib, "VDQuoteSetRTExch"))) {
        g_log.Write(kLogLogin, "Set RT Exch %s", exchanges.GetString());
        fn(exchanges.GetString());
    } else {
        g_log.Write(kLogLogin, "Load VDQuoteSetRTExch function failed !!");
    }
    ::FreeLibrary(lib);
}

namespace {
// Registry values of one key under the application key: name to text.
std::vector<std::pair<CString, CString>> ReadKeyValues(const char* section) {
    std::vector<std::pair<CString, CString>> out;
    CQvcRegMgr app(KEY_READ);
    if (app.GetKeyPath().IsEmpty())
        return out;
    HKEY key = nullptr;
    CString path = app.GetKeyPath() + "\\" + section;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Both sizes are set again on every round, because RegEnumValue replaces them with the
        // lengths it found and the next value would then see too small a buffer.
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        BYTE data[2048];
        DWORD dataSize = sizeof data - 1;
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        if (type != REG_SZ)
            continue;
        // Registry text need not end with a zero byte. The size offered above is one less than the
        // buffer, which leaves room to add one.
        data[dataSize < sizeof data ? dataSize : sizeof data - 1] = 0;
        out.emplace_back(CString(name), CString(reinterpret_cast<const char*>(data)));
    }
    RegCloseKey(key);
    return out;
}

// The fields of a stored right ("ID&StartDate&...").
std::vector<CString> SplitFields(const CString& text, char sep) {
    // Empty fields are kept, so positions stay right: "a&&b" gives "a", "" and "b". An empty text
    // gives one empty field, not an empty list.
    std::vector<CString> out;
    int start = 0;
    for (;;) {
        int at = text.Find(sep, start);
        if (at < 0) {
            out.push_back(text.Mid(start));
            break;
        }
        out.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
    return out;
}
} // namespace

// Rebuilds the XML of a login answer from what is stored locally: the user settings, the quote
// servers, the saved rights and the help paths. It changes nothing and is read by QVSDefaultLogin
// in InitPos.
CString MgrQvs::BuildLoginData() const {
    CUserSettings* s = GetUserSettingStore();
    MSXML2::IXMLDOMDocumentPtr doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
    MSXML2::IXMLDOMElementPtr root = doc->createElement("Result");
    doc->appendChild(root);
    MSXML2::IXMLDOMElementPtr data = doc->createElement("Data");
    data->setAttribute("Code", 0);
    root->appendChild(data);
    auto add = [&](const MSXML2::IXMLDOMElementPtr& parent, const char* name, const CString& text) {
        MSXML2::IXMLDOMElementPtr el = doc->createElement(name);
        el->put_text(text.GetString());
        parent->appendChild(el);
    };
    add(data, "VDKey", s->Key());
    add(data, "App", s->AppID());
    add(data, "Exch", s->ExchID());
    add(data, "News", s->NewsID());
    add(data, "LastAuthTime", s->LastAuthTime());
    add(data, "DefExch", s->DefExch());
    add(data, "DefExchPush", s->DefExchPush());
    add(data, "UserIDFull", s->UserIDFull());
    add(data, "ServerTime", s->LoginValue13());
    add(data, "AutoLogoutTime", s->RightsExpiry());
    std::map<CString, CString> extra;
    s->GetExtraValues(&extra);
    for (const auto& [key, value] : extra)
        add(data, key.GetString(), value);
    if (const QVS_VDSINFO* vds = GetMgrVD()->GetServerInfo()) {
        const struct {
            const char* name;
            const char* text;
        } servers[] = {{"HTMLServer", vds->HTMLServer},
                       {"DBServer", vds->DBServer},
                       {"RTServer", vds->RTServer},
                       {"RTServerPull", vds->RTServerPull}};
        // Servers without a name are left out altogether, so the reader finds no element instead
        // of an empty one.
        for (const auto& sv : servers)
            if (sv.text[0])
                add(data, sv.name, CString(sv.text));
        if (vds->RTPort) {
            CString port;
            port.Format("%u", static_cast<unsigned>(vds->RTPort));
            add(data, "RTPort", port);
        }
        if (!m_strSessionKey.IsEmpty())
            add(data, "SessionKey", m_strSessionKey);
    }
    CString seq;
    seq.Format("%u", static_cast<unsigned>(s->SysMsgSeq));
    add(data, "SysMsgSeq", seq);
    // The value name serves both as registry value and as the group's element, and the second name
    // is used for the records inside it. The value names must agree with kAuthKinds, under which
    // the rights were saved.
    static const struct {
        const char* value;
        const char* element;
    } kAuth[] = {{"AppAuth", "App"}, {"ExchAuth", "Exch"}, {"NewsAuth", "News"}};
    CQvcRegMgr reg(KEY_READ);
    for (const auto& kind : kAuth) {
        CString stored;
        if (!reg.GetProfileString("Settings", kind.value, stored) || stored.IsEmpty())
            continue;
        MSXML2::IXMLDOMElementPtr group = doc->createElement(kind.value);
        // The order is that of the fields SaveAuthRecords writes; changing one without the other
        // puts values under the wrong attributes.
        static const char* const kNames[7] = {"ID", "StartDate", "EndDate", "Valid", "Substitute", "ExchTitle",
                                              "RealExch"};
        for (const CString& record : SplitFields(stored, '#')) {
            std::vector<CString> f = SplitFields(record, '&');
            // A record needs at least the first four fields. "A&B&C&Y" is accepted and gets empty
            // texts for the last three attributes, while "A&B&C" is dropped.
            if (f.size() < 4)
                continue;
            MSXML2::IXMLDOMElementPtr el = doc->createElement(kind.element);
            for (int i = 0; i < 7; ++i)
                el->setAttribute(kNames[i], MSXML2::Variant(i < static_cast<int>(f.size()) ? f[i].GetString() : ""));
            group->appendChild(el);
        }
        data->appendChild(group);
    }
    auto help = ReadKeyValues("HelpPath");
    if (!help.empty()) {
        MSXML2::IXMLDOMElementPtr site = doc->createElement("HelpSite");
        for (const auto& [name, text] : help) {
            MSXML2::IXMLDOMElementPtr el = doc->createElement("App");
            el->setAttribute("ID", MSXML2::Variant(name.GetString()));
            el->setAttribute("Help", MSXML2::Variant(text.GetString()));
            site->appendChild(el);
        }
        data->appendChild(site);
    }
    return doc->xml();
}

// A count of zero or less records an empty list under the name but leaves the user settings alone,
// so rights stored earlier aren't wiped by an empty answer.
void MgrQvs::SetTradeRightList(const CString& name, const CString& list, int count) {
    const CString value = count > 0 ? list : CString();
    m_tradeRights[name] = value;
    CUserSettings* s = GetUserSettingStore();
    if (!s || value.IsEmpty())
        return;
    if (name == "Exch")
        s->ExchID(value);
    else if (name == "News")
        s->NewsID(value);
    else if (name == GetQvAppId())
        s->AppID(value);
}

// A name that was never set and one set without rights both give an empty text.
CString MgrQvs::GetTradeRightList(const CString& name) const {
    auto it = m_tradeRights.find(name);
    return it == m_tradeRights.end() ? CString() : it->second;
}

void MgrQvs::SaveAuthRecords(const char* kindName, const QVS_AUTHINFO* records, int count) {
    // Fields are joined with "&" and records with "#", so two records read "A&...&R#B&...&S".
    // SplitFields takes them apart by the same two signs in BuildLoginData.
    CString joined;
    for (int i = 0; i < count; ++i) {
        const QVS_AUTHINFO& r = records[i];
        CString one;
        one.Format("%s&%s&%s&%s&%s&%s&%s", r.ID, r.StartDate, r.EndDate, r.Valid == 1 ? "Y" : "N", r.Substitute,
                   r.ExchTitle, r.RealExch);
        if (!joined.IsEmpty())
            joined += "#";
        joined += one;
    }
    // Without any record the registry isn't opened for writing, and the list saved before stays in
    // place.
    if (joined.IsEmpty())
        return;
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileString("Settings", kindName, joined);
}

// Adds or replaces the given names; names that are missing from the map keep their old text and
// will still show up in BuildLoginData.
void MgrQvs::SaveHelpPaths(const std::map<CString, CString>& paths) {
    CQvcRegMgr reg(KEY_WRITE);
    for (const auto& [name, text] : paths)
        reg.WriteProfileString("HelpPath", name, text);
}

void MgrQvs::LoadQuoteServerInfo() {
    BOOL ok = FALSE;
    CString detect = LoginItem(27, &ok);
    // The detect time is changed only if the login carried it, whereas the server data is
    // refreshed in any case.
    if (ok)
        GetMgrVD()->SetDetectTime(std::atoi(detect.GetString()));
    RefreshQuoteServerInfo();
}

void MgrQvs::RefreshQuoteServerInfo() {
    // The library writes straight into the record owned by the quote manager, so whoever holds
    // that pointer sees the new servers without being told.
    if (QVS_VDSINFO* info = GetMgrVD()->GetServerInfo())
        QVSGetVDSInfo(info);
    char html[260] = {};
    const BOOL haveHtml = QVSGetHtmlHost(html, sizeof html);
    if (haveHtml && g_pStockMgr)
        g_pStockMgr->SetHtmlServer(html);
    // Only the session's HTML host and the configured maker's and broker's
    // sites get the page host interface and the session headers.
    ApplyWebTrust(haveHtml ? html : "");
}

BOOL MgrQvs::SwitchServerGroup(BOOL toDefault, const CString& group) {
    BOOL ok = toDefault ? QVSServerGroupDefault(group) : QVSServerGroupNext(group);
    // The group decides which servers the library reports, so they are read again after a switch.
    // A failed switch leaves the present ones in use.
    if (ok)
        RefreshQuoteServerInfo();
    return ok;
}

// The login's exchanges with their levels (login value 28 of each exchange),
// "code:level" joined by ";", become the quote library's history and
// real-time rights. A login that carries no level for any of its exchanges
// grants each of them at level 1.
void MgrQvs::ApplyExchangeList() {
    CUserSettings* s = GetUserSettingStore();
    const CString exch = s ? s->ExchID() : CString();
    std::vector<std::string> codes;
    std::string list;
    size_t from = 0;
    const std::string all = exch.GetString();
    // A missing comma moves the position one past the end, which stops the loop after the last
    // code. An empty list runs through once, finds an empty code and adds nothing.
    while (from <= all.size()) {
        size_t comma = all.find(',', from);
        std::string code = all.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? all.size() + 1 : comma + 1;
        // Blanks around a code are cut off, and a code of blanks alone becomes empty and is
        // skipped: " A, ,B" yields A and B.
        code.erase(0, code.find_first_not_of(" \t"));
        code.erase(code.find_last_not_of(" \t") + 1);
        if (code.empty())
            continue;
        // Noted before the level is read, so the fallback below also knows the exchanges without
        // one.
        codes.push_back(code);
        char buf[15] = {};
        if (!QVSGetLoginInfo(28, buf, sizeof buf, code.c_str()))
            continue;
        char* end = nullptr;
        long level = std::strtol(buf, &end, 10);
        // Text without a leading number is no level, and the exchange is left out of the list as
        // if nothing had been sent.
        if (end == buf)
            continue;
        if (!list.empty())
            list += ';';
        list += code + ":" + std::to_string(level);
    }
    // Applies only if no exchange had a level. For "A,B" without levels the list is "A:1;B:1"; if
    // A alone has level 2 it is "A:2" and B gets nothing.
    if (list.empty())
        for (const std::string& code : codes)
            list += (list.empty() ? "" : ";") + code + ":1";
    g_log.Write(kLogLogin, "Exchange rights: %s", list.c_str());
    // The real-time rights are set only after the history rights were accepted, since the second
    // call is skipped when the first one fails.
    if (!VDSetExch(list.c_str()) || !VDRTSetExch(list.c_str()))
        g_log.Write(kLogLogin, "Exchange rights not applied: %s", VDLastError());
}
// The login's "Echo", "NoDelay" and "EchoPeriod" replace those of qv.ini when
// the quote manager brings the real-time connection up; nothing to keep here.
void MgrQvs::ApplyEchoSettings() {}

CString MgrQvs::BuildServiceHeaders() const {
    CQvcMgr* reg = GetQvcMgr();
    CUserSettings* s = GetUserSettingStore();
    CString headers;
    CString line;
    line.Format("%s: %s\r\n", "QVC-VER", reg->GetVersionKey().GetString());
    headers += line;
    line.Format("%s: %s\r\n", "QVC-IP", CQvcUtil::GetLocalIP().GetString());
    headers += line;
    line.Format("%s: %s\r\n", "QVC-USER", s->Name().GetString());
    headers += line;
    line.Format("%s: %s\r\n", "VD-COOKIE", s->Key().GetString());
    headers += line;
    // The blank line ends the header block, so a further header has to be added above it and not
    // appended to the returned text.
    headers += "\r\n";
    return headers;
}
