#pragma once
// The login (session) service manager: starts and stops the session
// library in the four manager passes, keeps the list of login servers and
// the selected one, runs the login (HandleConn) silently or through the
// login dialog, turns the library's notifications (message 1134) into
// actions, and copies the logged-in user's values into the session settings.
//
// The parts of the program below the application reach it as ISessionManager
// (common/managers/sessionmanager.h).
#include "common/managers/mgrbase.h"
#include "common/managers/sessionmanager.h"

#include <atomic>
#include <map>
#include <thread>
#include <vector>

struct QVS_SERVERINFO;
struct QVS_AUTHINFO;
struct CUpItem;
struct CUpEntry;

class MgrQvs : public CMgrBase, public ISessionManager {
public:
    MgrQvs();
    ~MgrQvs() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    int Connect(int on, int mode) override;
    int GetConnState() override;
    void SetConnState(int state) override;
    LRESULT OnServiceNotify(WPARAM code, LPARAM data) override;

    // Starts a login at the active server; no owner means a silent login.
    // 1 when the request went out (the outcome comes as notification 0).
    int HandleConn(const CString& userId, const CString& password, CWnd* pOwner, const CString& extra) override;

    // ---- login servers ----
    BOOL GetActiveServer(CString& host, CString& path) const;
    BOOL CopySelectedServer(QVS_SERVERINFO& out) const;
    BOOL SelectBackupServer(int n);
    void ReloadServerList();
    int GetServerCount() const { return m_nServerCount; }
    const QVS_SERVERINFO* GetServer(int index) const;
    int GetSelectedServer() const { return m_nSelected; }
    void SetSelectedServer(int index) { m_nSelected = index; }
    const CString& GetManualHost() const { return m_strManualHost; }
    void SetManualHost(const CString& host) { m_strManualHost = host; }

    // ---- session calls ----
    BOOL RequestPasswordChange(const CString& newPassword) override;
    CString GetLastErrorText() const override;
    BOOL RequestVersionCheck() override;
    // Whether a version check asked for by the user waits for its answer.
    BOOL IsVersionCheckPending() const { return m_nVersionCheck != 0; }
    void ClearVersionCheck() { m_nVersionCheck = 0; }
    BOOL RequestMessageCheck();
    BOOL ConfirmMessages();
    void SetAppInitState(int state) override;
    // Asks the other programs of the family to close and waits (up to 31
    // rounds of a second) until this one is the last; then closes the program.
    void CloseOtherPrograms();
    BOOL IsWaitingForOthers() const { return m_nWaitFlag.load() != 0; }
    // Sets or clears the wait flag alone (no wait thread starts or stops).
    void SetWaitingForOthers(bool waiting) { m_nWaitFlag.store(waiting ? 1 : 0); }
    BOOL IsWaitThreadRunning() const { return m_bWaitRunning.load(); }
    void SetSessionKey(const CString& key) { m_strSessionKey = key; }
    const CString& GetSessionKey() const { return m_strSessionKey; }
    int GetInstanceId() const { return m_nInstanceId; }
    int GetCmdLineResult() const { return m_nCmdLineResult; }

    // ---- updates ----
    // Fetches the update list of the session (kept until the next fetch).
    void FetchUpdates();
    // Code 5: a newer version may exist; refetches the list. TRUE when there
    // is something to tell the user (items, or the user asked for a check).
    BOOL HandleVersionUpdate();
    // The newest entry of an item (largest version, with an address): its
    // version, name, address and further text. FALSE when there is none.
    BOOL FindNewestUpdate(const CString& item, CString& version, CString& name, CString& address,
                          CString& further) const;

    // Code 6: the session's system messages (the update item "SysMsgUpdate").
    // A single message to be read at once ("-1" at the end of its stamp)
    // opens the link dialog, only after a message check the user asked for;
    // otherwise the general notice lists every message.
    void HandleSystemMessages();
    // The notice's lines, one per message: "MM/DD hh:mm" of the stamp (empty
    // for a stamp of 14 characters or fewer), a blank, the text cut to 24
    // bytes of the edition's code page (never inside a character) with "..."
    // when it was longer, and a line feed.
    static CString FormatSystemMessages(const std::vector<CUpEntry*>& entries);
    // The link of the system-message notice: confirms the messages, then
    // opens the address ("@TSID" replaced by the active trading service's
    // id) in the program's browser window with the service headers.
    void OpenSystemMessageLink(const CString& address);
    // Code 4: downloads the configuration files the session lists into the
    // install folder and tells the user in the general notice.
    void HandleConfigUpdate();
    // Where a configuration file of the update list goes: `relative` under
    // `folder`. FALSE for a path that would leave the folder (an absolute
    // path, a drive, "..") or names no file.
    static BOOL ConfigTargetPath(const CString& folder, const CString& relative, CString& target);
    // The download address of a configuration file: the entry itself when it
    // is an http address, else "http://<host>/<path><entry>" (empty without a
    // host).
    static CString ConfigAddress(const CString& host, const CString& path, const CString& entry);
    // A help request of another program ("<a>,<b>,<application key>,..."):
    // that installed application's help, else the program's help file.
    void OpenAppHelp(const CString& text);

    // ---- after a login ----
    // Copies the session's login items into the session settings and hands
    // the rights to the libraries; 1 done, 2 the data set changed.
    int OnLoginSucceeded(CWnd* pOwner, void* pSkip = nullptr);
    // The login data document (XML text) built from the session settings and
    // the registry, handed to the library before any login.
    CString BuildLoginData() const;
    void SaveAuthRecords(const char* kindName, const QVS_AUTHINFO* records, int count);
    void SaveHelpPaths(const std::map<CString, CString>& paths);
    // Quote servers of the session for the quote manager, and the HTML host
    // for the stock manager.
    void LoadQuoteServerInfo();
    void RefreshQuoteServerInfo();
    // Moves the session to the default or the next server group.
    BOOL SwitchServerGroup(BOOL toDefault, const CString& group);
    void ApplyExchangeList();
    void ApplyEchoSettings();
    void ApplyBrokerQuoteSettings();
    CString BuildServiceHeaders() const;
    BOOL IsMessageCheckRequested() const { return m_nMessageCheck != 0; }
    // Set for the rest of the run once a login brought another data set.
    static bool IsDataSetChanged() { return s_bDataSetChanged; }

    // LoginErrorTextId (the text of a login result code) is ISessionManager's.
    // TRUE while the login window is open (CLoginDlg).
    BOOL IsLoginDialogOpen() const override;
    // The code of the last failed login (notification 0), until a trade
    // login dialog shows it; a successful login clears it.
    int GetPendingLoginError() const override { return m_nPendingLoginError; }
    void SetPendingLoginError(int code) override { m_nPendingLoginError = code; }
    // A session event (notification 3) by its type.
    void HandleEvent(int type, const char* text);
    // The frame manager's command for a session event (0: none).
    static UINT EventCommand(int type);
    // Logs out the primary connection (when connected) and logs in again silently.
    void Relogin();

    // ---- rights from the trade login (trade-login mode) ----
    // One right list of the broker's login answer: kind "Exch", "News" or the
    // application's id, the list ("1,2") and its number of entries. The
    // user's exchange, news and application rights take it over.
    void SetTradeRightList(const CString& name, const CString& list, int count) override;
    // The list last handed for `name`; empty when none was.
    CString GetTradeRightList(const CString& name) const;
    void SetTradeRightText(const CString& text) override { m_strTradeRightText = text; }
    const CString& GetTradeRightText() const { return m_strTradeRightText; }

protected:
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    // Passes a handled notification on to the windows that follow the session.
    LRESULT Relay(WPARAM code, LPARAM block);
    void ShowSessionNotice(const CString& text);

    DECLARE_MESSAGE_MAP()

private:
    QVS_SERVERINFO* Servers() const;
    int m_nCmdLineResult = 0;
    int m_nServerCount = 0;
    int m_nSelected = 0;             // -1: the manual host
    CString m_strManualHost;
    int m_nInstanceId = -1;
    int m_nMessageCheck = 0;
    int m_nVersionCheck = 0;
    int m_nPendingLoginError = 0;
    CString m_strSessionKey;
    std::vector<CUpItem*> m_updates;  // owned
    std::map<CString, CString> m_tradeRights;
    CString m_strTradeRightText;
    void FreeUpdates();
    static inline bool s_bDataSetChanged = false;
    std::atomic<int> m_nWaitFlag{0};   // 1 while waiting for the other programs
    std::thread m_waitThread;
    std::atomic<bool> m_bWaitRunning{false};
    void StartWaitThread();
    void StopWaitThread();
};
