#pragma once
// The registry of the program's service managers.
//
// One registry exists for the program (GetQvcMgr). It owns the nine managers,
// keeps them in a fixed registration order and runs the four passes:
//   InitPre  on the manager thread, in registration order (RegisterManagers);
//   InitPos  on the user-interface thread, in order (CQvcMgr::InitPos, from
//            the frame manager's start);
//   TermPre  on the user-interface thread, reverse order (Term);
//   TermPos  on the manager thread, reverse order (Term, or right after a
//            failed InitPre pass).
// It also offers the primary-connection helpers: the primary connection is
// the trade connection in trade-login mode, else the login service.
//
// The parts of the program below the application reach the program's
// registry as IManagerRegistry (common/managers/managerregistry.h), the session
// settings through GetUserSettingStore (info/usersettings.h) and the trade
// connection manager through GetMgrVT2 (trade/connection/mgrvt2.h): GetQvcMgr
// sets the three when it makes the registry, and the registry clears them
// when it goes.
#include "common/managers/managerregistry.h"
#include "win32/afxwin.h"

#include <deque>
#include <memory>
#include <string>

class CMgrBase;
class MgrQvs;
class MgrVD;
class CMgrVT2;
class MgrMsg;
class MgrDDE;
class MgrAlert;
class MgrTOR;
class MgrQuoteAPI;
class MgrRTD;
class CUserSettings;
class IAlertMgr;
class CLoginServerList;
class CSetupCmdLine;

// The manager thread's procedure.
class CQvcMgrThread {
public:
    static DWORD Run(LPVOID param);
};

class CQvcMgr : public IManagerRegistry {
public:
    CQvcMgr();
    ~CQvcMgr() override;
    CQvcMgr(const CQvcMgr&) = delete;
    CQvcMgr& operator=(const CQvcMgr&) = delete;

    // Fills the manager list with the nine managers, prepares the start-up
    // texts, starts the manager thread and waits for its InitPre pass.
    // Non-zero when the pass succeeded.
    BOOL RegisterManagers();
    // The same with the managers given, in the order given (a registry of
    // other managers: tools and tests).
    BOOL RegisterManagers(const std::deque<CMgrBase*>& managers);
    BOOL StartManagerThread();
    // The same in two steps, so that the caller goes on with work of its own
    // while the InitPre pass runs: the Begin calls start the manager thread
    // (FALSE when it cannot be started, or the managers are registered
    // already) and return at once; AwaitManagerPass waits for the pass and
    // returns its result, after the stop box when a manager failed (once: a
    // later call returns the result alone).
    BOOL BeginRegisterManagers();
    BOOL BeginRegisterManagers(const std::deque<CMgrBase*>& managers);
    BOOL BeginManagerThread();
    BOOL AwaitManagerPass();
    // The second pass; 1 on success. `pFrameMgr` is the managers' parent window.
    int InitPos(CWnd* pFrameMgr);
    // TermPre pass, manager thread stopped (with its TermPos pass), list emptied.
    void Term();
    // Asks the manager thread for its TermPos pass and waits at most
    // kStopWaitMs for it; a thread that does not end by then is left behind
    // (logged) and Term goes on.
    void StopManagerThread();
    static constexpr DWORD kStopWaitMs = 5000;

    // The installer's set-up options of the process command line (or of
    // `cmd`); non-zero when one other than "Embedding" was recognised.
    BOOL ProcessSetupCommands();
    BOOL ProcessSetupCommands(CSetupCmdLine& cmd);
    // Whether the XML component can be made; tells the user when it cannot.
    BOOL CheckComponent();
    // The broker web page's launch option "launchVask <value>" of the process
    // command line (or of `cmd`): each one whose value holds a field between
    // its commas is sent to the frame manager window (or to `target`) as the
    // launch request 0x5B6 with wParam 0 and the value text. Values that are
    // longer than kMaxLaunchValue or hold anything but printable characters
    // (also once URL-decoded) are refused. Neither the value nor its parts are written to the log.
    // 1 when at least one launch was passed on.
    BOOL HandleVexoLCmd();
    BOOL HandleVexoLCmd(CSetupCmdLine& cmd, CWnd* target);
    static constexpr int kMaxLaunchValue = 2048;
    // Whether a launch value may be handed on (see HandleVexoLCmd).
    static BOOL IsLaunchValueAcceptable(const CString& value);

    // The installer that waits for the program to end (the application's
    // pending installer), run as the program exits. It runs only when its
    // bytes have the SHA-256 digest published for that path
    // (SetInstallerDigest): an installer program is started, an install
    // package is unpacked into the program folder. What happened is returned.
    enum : int { kNoInstaller, kInstallerRefused, kInstallerStarted, kPackageInstalled, kInstallerFailed };
    int RunPendingInstaller();
    // The digest (64 hexadecimal digits) published for an installer file;
    // the last one given for a path counts. Empty digest: none known.
    void SetInstallerDigest(const CString& path, const CString& sha256);
    CString GetInstallerDigest(const CString& path) const;
    // The same for an installer path and its digest; `process` (when given)
    // receives a waitable handle of a started installer program.
    static int RunInstaller(const CString& path, const CString& digest, const std::string& programFolder,
                            HANDLE* process = nullptr);

    // Splash shown while the program starts (mode 0) or closes (mode 1).
    void ShowSplash(int mode, CWnd* pOwner);
    void StopSplash();
    // Makes the splash of `mode` ready (its picture, text and shape) without
    // a window: the next ShowSplash of that mode shows it. StopSplash drops
    // it unshown.
    void PrepareSplash(int mode);

    // The registered managers (empty before registration and after Term).
    const std::deque<CMgrBase*>& GetManagers() const { return m_managers; }
    // 1 after a successful InitPre pass, 0 after a failed one.
    int GetPassResult() const;
    BOOL IsManagerThreadRunning() const;

    // Start-up texts handed to the libraries.
    const CString& GetLocalIP() const { return m_strLocalIP; }
    const CString& GetQvsRegKey() const { return m_strQvsRegKey; }
    const CString& GetVersionKey() const override { return m_strVersionKey; }
    const CString& GetRegionVersionKey() const { return m_strRegionVersionKey; }

    // The login-server list (Qvs.cfg); null before registration.
    CLoginServerList* GetLoginServerList() const { return m_pServerList; }

    MgrQvs* GetMgrQvs();
    MgrVD* GetMgrVD();
    CMgrVT2* GetMgrVT2();
    MgrMsg* GetMgrMsg();
    MgrDDE* GetMgrDDE();
    MgrAlert* GetMgrAlert();
    MgrTOR* GetMgrTOR();
    MgrQuoteAPI* GetMgrQuoteAPI();
    MgrRTD* GetMgrRTD();
    // The quote manager as a manager (null while the program has none).
    CMgrBase* GetQuoteManager();
    CUserSettings* GetUserSettingStore();
    // The alert manager as the alert library's interface (for the hosted
    // components), and its folders moved to the user's own after a login:
    // the user data folder and the user folder's Sound folder (the account's
    // own when settings are kept per account).
    IAlertMgr* GetAlertMgr();
    void ResetAlertFolders() override;
    void MakeAlertStockKeys() override;
    void SetRememberedUserId(const CString& userId) override { m_strRememberedUserId = userId; }
    CString GetRememberedUserId() const override { return m_strRememberedUserId; }

    // ---- what the parts of the program ask (IManagerRegistry)
    IQuoteManager* GetQuoteMgr() override;
    ISessionManager* GetSessionMgr() override;
    IMessageManager* GetMessageMgr() override;
    // The primary-connection helpers below.
    bool IsPrimaryConnected() override;
    void LogoutPrimary(int mode) override;

private:
    friend class CQvcMgrThread;
    friend CQvcMgr* GetQvcMgr();
    // Names this registry as the program's (IManagerRegistry, the session
    // settings, the trade connection manager): done by GetQvcMgr when it makes
    // the program's registry; the destructor takes the names back.
    void Publish();
    struct Members;
    struct ThreadState;
    void FillStartupTexts();

    std::unique_ptr<Members> m_members;
    std::deque<CMgrBase*> m_managers;
    CString m_strLocalIP;
    CString m_strQvsRegKey;
    CString m_strVersionKey;
    CString m_strRegionVersionKey;
    CString m_strRememberedUserId;
    std::shared_ptr<ThreadState> m_thread;   // manager thread, its events and pass result
    HANDLE m_hThread = nullptr;              // null when no manager thread runs
    bool m_bPassAwaited = false;             // AwaitManagerPass has seen the pass end
    void WaitForPass();
    CLoginServerList* m_pServerList = nullptr;  // owned
    CString m_strInstallerPath;                 // the installer a digest was published for
    CString m_strInstallerDigest;
    bool m_bPublished = false;
};

// The program's registry.
CQvcMgr* GetQvcMgr();

MgrQvs* GetMgrQvs();
MgrVD* GetMgrVD();
MgrMsg* GetMgrMsg();
MgrDDE* GetMgrDDE();
MgrAlert* GetMgrAlert();
MgrTOR* GetMgrTOR();
MgrRTD* GetMgrRTD();
// GetMgrVT2 (trade/connection/mgrvt2.h) and GetUserSettingStore
// (info/usersettings.h) are declared where their classes live.

// ---- primary connection -------------------------------------------------------
// UsesTradeLogin is declared with the registry's interface
// (common/managers/managerregistry.h).
// The manager that carries the login: the trade connection in trade-login
// mode, else the login service manager.
CMgrBase* GetPrimaryManager();
bool IsPrimaryConnected();
int SetPrimaryConnState(int state);
int GetPrimaryConnState();
bool IsTradeServiceConnected(int service);
void LogoutPrimary(int mode);
void ReloginPrimary(int mode);
bool GetPrimaryServer(CString& host, CString& path);
// 0 none, 1, 2 or 4: the kind of account-query login the session gives.
int GetQueryLoginKind();
bool HasQueryLogin();
