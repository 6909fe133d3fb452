#include "app/managers/qvcmgr.h"

#include "common/base/appidentity.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "app/managers/splashwnd.h"
#include "app/managers/loginserverlist.h"
#include "app/managers/mgralert.h"
#include "common/managers/mgrbase.h"
#include "app/managers/mgrdde.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrquoteapi.h"
#include "app/managers/mgrrtd.h"
#include "app/managers/mgrtor.h"
#include "app/managers/mgrvd.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/startupsettings.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/version.h"
#include "trade/connection/mgrvt2.h"
#include "common/base/sysparam.h"
#include "common/stock/stockmgr.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/ole.h"
#include "win32/sync.h"
#include "zirevu/qvcutil.h"

#include <atomic>
#include <cstring>
#include <memory>

namespace {
CQVLog g_log("CQvcMgr");


CString VersionText() {
    CFileVersion fv;
    return fv.Open() ? fv.QvVerString(1) : CString();
}

CString LanguageText() {
    CFileVersion fv;
    return fv.Open() ? fv.QvLangString() : CString();
}

// String 37171 with the application title: start-up cannot go on.
CString InitFailText() {
    CString text;
    text.Format(CStrUtil::LoadResourceString(37171).GetString(), CStrUtil::LoadResourceString(57344).GetString());
    return text;
}
} // namespace

// ---- members -------------------------------------------------------------------------

// The managers, in member order.
struct CQvcMgr::Members {
    MgrQvs qvs;
    MgrVD vd;
    CMgrVT2 vt2;
    MgrMsg msg;
    MgrDDE dde;
    MgrAlert alert;
    MgrTOR tor;
    MgrQuoteAPI quoteApi;
    MgrRTD rtd;
    CUserSettings settings;
};

// What the manager thread shares with the registry. Held by both, so that a
// thread still running after StopManagerThread gave up on it never reaches
// a registry that is gone.
struct CQvcMgr::ThreadState {
    std::deque<CMgrBase*> managers;
    HANDLE terminate = nullptr;
    HANDLE initDone = nullptr;
    HANDLE terminated = nullptr;
    std::atomic<int> result{0};
    std::atomic<bool> running{false};
    std::atomic<bool> initFailed{false};   // an InitPre returned 0 (a stop box is due)
    ThreadState() {
        terminate = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
        initDone = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
        terminated = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    ~ThreadState() {
        ::CloseHandle(terminate);
        ::CloseHandle(initDone);
        ::CloseHandle(terminated);
    }
};


DWORD CQvcMgrThread::Run(LPVOID param) {
    std::unique_ptr<std::shared_ptr<CQvcMgr::ThreadState>> holder(
        static_cast<std::shared_ptr<CQvcMgr::ThreadState>*>(param));
    CQvcMgr::ThreadState& st = **holder;
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    int result = 1;
    int flag = 1;
    for (CMgrBase* m : st.managers) {
        if (!m->InitPre(&flag)) {
            // The stop box is shown by the user-interface thread, which is
            // waiting for this pass and answers nothing meanwhile.
            st.initFailed = true;
            result = 0;
            break;
        }
        if (flag == 0)
            result = 0;
    }
    st.result = result;
    ::SetEvent(st.initDone);
    if (result == 1)
        ::WaitForSingleObject(st.terminate, INFINITE);
    try {
        for (auto it = st.managers.rbegin(); it != st.managers.rend(); ++it)
            (*it)->TermPos();
    } catch (...) {
        // A manager that throws ends the pass; the registry still hears the end.
    }
    ::SetEvent(st.terminated);
    ::CoUninitialize();
    st.running = false;
    return 0;
}

// ---- construction ----------------------------------------------------------------------

CQvcMgr::CQvcMgr() : m_members(std::make_unique<Members>()) {}

CQvcMgr::~CQvcMgr() {
    if (m_bPublished) {
        SetManagerRegistry(nullptr);
        SetUserSettingStore(nullptr);
        SetMgrVT2(nullptr);
    }
    delete m_pServerList;
    if (m_hThread)
        ::CloseHandle(m_hThread);
}

void CQvcMgr::Publish() {
    SetManagerRegistry(this);
    SetUserSettingStore(&m_members->settings);
    SetMgrVT2(&m_members->vt2);
    m_bPublished = true;
}

CQvcMgr* GetQvcMgr() {
    // Built on first use, so that it comes after the window layer's own
    // static objects, and destroyed at exit in reverse order. The parts of
    // the program reach it from then on (managerregistry.h).
    static CQvcMgr registry;
    static const bool published = (registry.Publish(), true);
    (void)published;
    return &registry;
}

MgrQvs* CQvcMgr::GetMgrQvs() { return &m_members->qvs; }
MgrVD* CQvcMgr::GetMgrVD() { return &m_members->vd; }
CMgrVT2* CQvcMgr::GetMgrVT2() { return &m_members->vt2; }
MgrMsg* CQvcMgr::GetMgrMsg() { return &m_members->msg; }
MgrDDE* CQvcMgr::GetMgrDDE() { return &m_members->dde; }
MgrAlert* CQvcMgr::GetMgrAlert() { return &m_members->alert; }
MgrTOR* CQvcMgr::GetMgrTOR() { return &m_members->tor; }
MgrQuoteAPI* CQvcMgr::GetMgrQuoteAPI() { return &m_members->quoteApi; }
MgrRTD* CQvcMgr::GetMgrRTD() { return &m_members->rtd; }
CMgrBase* CQvcMgr::GetQuoteManager() { return &m_members->vd; }
CUserSettings* CQvcMgr::GetUserSettingStore() { return &m_members->settings; }

IAlertMgr* CQvcMgr::GetAlertMgr() { return m_members->alert.getAlertMgr(); }

void CQvcMgr::MakeAlertStockKeys() { m_members->alert.GetNewStockKey(); }

void CQvcMgr::ResetAlertFolders() {
    CQvcPathMgr& paths = GetQvcPathMgr();
    if (!paths.IsInit()) return;
    const CString sound = paths.GetUserRootDir(g_pSysParam->GetSaveSettingByAcc() ? TRUE : FALSE) + "\\Sound\\";
    const CString data = paths.GetUserDataDir() + "\\";
    m_members->alert.ResetFolder(win32::ResolvePath(std::string(data)).c_str(),
                                 win32::ResolvePath(std::string(sound)).c_str());
}

IQuoteManager* CQvcMgr::GetQuoteMgr() { return &m_members->vd; }
ISessionManager* CQvcMgr::GetSessionMgr() { return &m_members->qvs; }
IMessageManager* CQvcMgr::GetMessageMgr() { return &m_members->msg; }
bool CQvcMgr::IsPrimaryConnected() { return ::IsPrimaryConnected(); }
void CQvcMgr::LogoutPrimary(int mode) { ::LogoutPrimary(mode); }

MgrQvs* GetMgrQvs() { return GetQvcMgr()->GetMgrQvs(); }
MgrVD* GetMgrVD() { return GetQvcMgr()->GetMgrVD(); }
MgrMsg* GetMgrMsg() { return GetQvcMgr()->GetMgrMsg(); }
MgrDDE* GetMgrDDE() { return GetQvcMgr()->GetMgrDDE(); }
MgrAlert* GetMgrAlert() { return GetQvcMgr()->GetMgrAlert(); }
MgrTOR* GetMgrTOR() { return GetQvcMgr()->GetMgrTOR(); }
MgrRTD* GetMgrRTD() { return GetQvcMgr()->GetMgrRTD(); }

// ---- registration and the manager thread ------------------------------------------------

void CQvcMgr::FillStartupTexts() {
    const CVerInfo& id = GetVersionTexts();
    m_strLocalIP.Empty();
    char ip[128] = {};
    if (CQvcUtil::GetLocalIP(ip, sizeof ip))
        m_strLocalIP = ip;
    CString version = VersionText();
    m_strVersionKey.Format("%s,%s,%s", version.GetString(), LanguageText().GetString(), id[8].GetString());
    m_strRegionVersionKey.Format("%s,%s,%s", version.GetString(),
                                 sorvik::res::EditionRegion(sorvik::res::CurrentEdition()), id[8].GetString());
    m_strQvsRegKey.Format("Software\\%s\\%s\\%s\\%s", id[1].GetString(), id[3].GetString(), id[8].GetString(),
                          "Qvs");
}

BOOL CQvcMgr::RegisterManagers() { return BeginRegisterManagers() && AwaitManagerPass(); }

BOOL CQvcMgr::BeginRegisterManagers() {
    delete m_pServerList;
    m_pServerList = new CLoginServerList();
    m_pServerList->Load();
    FillStartupTexts();
    // The automatic user's password is the installation's setting (qv.ini,
    // section "Qvs", "UserAutoPassword").
    CUserSettings::SetAutoUserPassword(
        CStartupSettings::ReadText(CStartupSettings::IniPath(), "Qvs", "UserAutoPassword", 64));
    Members& m = *m_members;
    return BeginRegisterManagers({&m.qvs, &m.vd, &m.vt2, &m.alert, &m.dde, &m.msg, &m.tor, &m.quoteApi, &m.rtd});
}

BOOL CQvcMgr::RegisterManagers(const std::deque<CMgrBase*>& managers) {
    return BeginRegisterManagers(managers) && AwaitManagerPass();
}

BOOL CQvcMgr::BeginRegisterManagers(const std::deque<CMgrBase*>& managers) {
    if (m_hThread)
        return FALSE;  // registered once per run
    m_managers = managers;
    return BeginManagerThread();
}

BOOL CQvcMgr::StartManagerThread() { return BeginManagerThread() && AwaitManagerPass(); }

BOOL CQvcMgr::BeginManagerThread() {
    auto st = std::make_shared<ThreadState>();
    st->managers = m_managers;
    st->result = 0;
    st->running = true;
    m_thread = st;
    m_bPassAwaited = false;
    auto* arg = new std::shared_ptr<ThreadState>(st);
    m_hThread = ::CreateThread(nullptr, 0, &CQvcMgrThread::Run, arg, CREATE_SUSPENDED, nullptr);
    if (!m_hThread) {
        delete arg;
        st->running = false;
        m_bPassAwaited = true;
        g_log.Write(8, "CQvcMgr::StartManagerThread: no thread");
        return FALSE;
    }
    ::ResetEvent(st->terminate);
    ::ResetEvent(st->initDone);
    ::ResumeThread(m_hThread);
    return TRUE;
}

void CQvcMgr::WaitForPass() {
    if (m_bPassAwaited || !m_thread)
        return;
    ::WaitForSingleObject(m_thread->initDone, INFINITE);
    m_bPassAwaited = true;
}

BOOL CQvcMgr::AwaitManagerPass() {
    if (!m_thread)
        return FALSE;
    if (m_bPassAwaited)
        return m_thread->result;
    WaitForPass();
    if (m_thread->initFailed)
        ShowTopMostMessage(InitFailText().GetString(), MB_ICONSTOP | MB_SYSTEMMODAL);
    return m_thread->result;
}

int CQvcMgr::GetPassResult() const { return m_thread ? m_thread->result.load() : 0; }

BOOL CQvcMgr::IsManagerThreadRunning() const { return m_thread && m_thread->running; }

int CQvcMgr::InitPos(CWnd* pFrameMgr) {
    for (CMgrBase* m : m_managers) {
        if (!m->InitPos(pFrameMgr)) {
            g_log.Write(8, "CQvcMgr::InitPos Failed: %s\n", m->GetName().GetString());
            StopSplash();
            ShowTopMostMessage(InitFailText().GetString(), MB_ICONSTOP | MB_SYSTEMMODAL);
            return 0;
        }
    }
    VDServerOK();
    return 1;
}

void CQvcMgr::Term() {
    // Timed as the termination position (the frame manager's end, or a
    // start-up that failed).
    CTimeCostLog cost("QvcTerm");
    // The first pass has ended before the last ones start.
    WaitForPass();
    for (auto it = m_managers.rbegin(); it != m_managers.rend(); ++it)
        (*it)->TermPre();
    StopManagerThread();
    m_managers.clear();
}

void CQvcMgr::StopManagerThread() {
    if (!m_hThread)
        return;
    HANDLE thread = m_hThread;
    m_hThread = nullptr;
    std::shared_ptr<ThreadState> st = m_thread;
    if (st->running) {
        ::SetEvent(st->terminate);
        // A manager whose TermPos hangs must not hold the program open: the
        // wait for the pass and the thread's end are bounded together.
        if (::WaitForSingleObject(st->terminated, kStopWaitMs) != WAIT_OBJECT_0) {
            g_log.Write(8, "CQvcMgr::StopManagerThread: the manager thread did not end within %lu ms",
                        static_cast<unsigned long>(kStopWaitMs));
            ::CloseHandle(thread);
            return;
        }
    }
    ::WaitForSingleObject(thread, kStopWaitMs);
    ::CloseHandle(thread);
}

// ---- splash -----------------------------------------------------------------------------

// The splash window lives on this (the user-interface) thread: it is painted
// when it is made and again whenever the thread handles its messages.
namespace {

std::unique_ptr<CSplashWnd> g_splash;
// Made ready by PrepareSplash, not shown yet, and its mode.
std::unique_ptr<CSplashWnd> g_readySplash;
int g_readyMode = -1;

// The closing splash has been up for a minute while this thread still runs
// its messages: shutdown is slow, not stuck, so it goes on without the
// splash.
void SplashTimedOut()
{
    g_log.Write(QVLOG_WARN, "closing takes more than a minute");
    if (g_splash) g_splash->CloseSplash();
}

std::unique_ptr<CSplashWnd> SetUpSplash(int mode) {
    auto splash = std::make_unique<CSplashWnd>();
    if (mode == 0)
        SetUpStartupSplash(*splash, VersionText());
    else
        SetUpClosingSplash(*splash, &SplashTimedOut);
    return splash;
}

} // namespace

void CQvcMgr::PrepareSplash(int mode) {
    if (g_splash || (g_readySplash && g_readyMode == mode)) return;
    g_readySplash = SetUpSplash(mode);
    g_readySplash->PrepareShape();
    g_readyMode = mode;
}

void CQvcMgr::ShowSplash(int mode, CWnd*) {
    if (g_splash) return;
    std::unique_ptr<CSplashWnd> splash =
        g_readySplash && g_readyMode == mode ? std::move(g_readySplash) : SetUpSplash(mode);
    g_readySplash.reset();
    if (!splash->CreateSplash()) {
        g_log.Write(QVLOG_WARN, "splash window not made");
        return;
    }
    g_splash = std::move(splash);
}

void CQvcMgr::StopSplash() {
    g_readySplash.reset();
    if (!g_splash) return;
    g_splash->CloseSplash();
    g_splash.reset();
}

// ---- primary connection ------------------------------------------------------------------

CMgrBase* GetPrimaryManager() {
    if (UsesTradeLogin())
        return GetQvcMgr()->GetMgrVT2();
    return GetMgrQvs();
}

bool IsPrimaryConnected() {
    CMgrBase* p = GetPrimaryManager();
    return p && p->GetConnState() != 0;
}

int SetPrimaryConnState(int state) {
    CMgrBase* p = GetPrimaryManager();
    if (!p)
        return 0;
    p->SetConnState(state);
    return 1;
}

int GetPrimaryConnState() {
    CMgrBase* p = GetPrimaryManager();
    return p ? p->GetConnState() : 0;
}

bool IsTradeServiceConnected(int service) {
    CQvcMgr* reg = GetQvcMgr();
    CMgrVT2* trade = reg ? reg->GetMgrVT2() : nullptr;
    return trade && service >= 0 && trade->GetService(service) && trade->TradeConnState(service) != 0;
}

void LogoutPrimary(int mode) {
    CMgrBase* p = GetPrimaryManager();
    if (!p || !p->Connect(0, mode))
        return;
    if (CMgrBase* quote = GetQvcMgr()->GetQuoteManager())
        quote->Connect(0, 3);
    GetQvcMgr()->GetUserSettingStore()->ClearRightsExpiry();
    p->SetConnState(0);
}

void ReloginPrimary(int mode) {
    CMgrBase* p = GetPrimaryManager();
    if (!p || !GetFrameMgrServices())
        return;
    CMgrBase* quote = GetQvcMgr()->GetQuoteManager();
    if (IsPrimaryConnected()) {
        if (!p->Connect(0, mode))
            return;
        if (quote)
            quote->Connect(0, 3);
        GetQvcMgr()->GetUserSettingStore()->ClearRightsExpiry();
        if (mode == 0 && !UsesTradeLogin())
            GetQvcMgr()->GetUserSettingStore()->AutoPro = 0;
        // The frame manager's re-login flag (dropped UIDs or a changed
        // account store ask for this relogin) is taken back here; set, the
        // terminal logs in again.
        IFrameMgrServices* frames = GetFrameMgrServices();
        const int relogin = frames->GetReloginFlag();
        frames->SetReloginFlag(0);
        if (relogin != 1) {
            p->SetConnState(0);
            return;
        }
        if (quote)
            quote->Connect(0, 3);
        p->Connect(1, mode);
        return;
    }
    // Not logged in: the news service reads the quote service's providers
    // again before the new login.
    if (g_pStockMgr)
        g_pStockMgr->SyncNews();
    if (quote)
        quote->Connect(0, 3);
    p->Connect(1, mode);
}

bool GetPrimaryServer(CString& host, CString& path) {
    // In trade-login mode too the session logs in at the selected login
    // server (after the trade login).
    MgrQvs* qvs = GetMgrQvs();
    return qvs && qvs->GetActiveServer(host, path) != FALSE;
}

int GetQueryLoginKind() {
    QVS_TORINFO info;
    std::memset(&info, 0, sizeof info);
    if (!QVSGetTORInfo(&info))
        return 0;
    int kind = 0;
    if (info.UserName[0] != '\0') {
        switch (info.Type) {
        case 0: kind = 0; break;
        case 1: kind = 4; break;
        case 3: kind = 2; break;
        default: kind = 1; break;
        }
    }
    QVSFreeTORInfo(&info);
    return kind;
}

bool HasQueryLogin() { return GetQueryLoginKind() != 0; }
