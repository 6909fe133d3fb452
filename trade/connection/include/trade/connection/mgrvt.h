#pragma once
// The trade connection (CMgrVT, the base of the trade connection manager
// CMgrVT2): the trading service objects (CTradeSvcQvc2) and their connection
// states, the connect and disconnect of a service with its login and logout
// (silently for the program's own login), further login IDs, the password
// change, the certificate set-up and signature check, and the last error of
// these operations. The manager that derives from it answers the lookups of a
// service by id and its login ID, and the holdings refresh of an index.
#include "common/managers/mgrbase.h"
#include "zirevu/procutil.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CDialog;
class CTradeSvcQvc2;
class ITSObject;
class ITSResultLogin;
struct VTP_NOTIFYPARAM;
struct VTP_LOGIN_INFO;
struct VTP_ACCOUNT_INFO;
struct VTP_CAINFO;
class ITSRequest;
class ITSResult;

class CActReportNotifyWnd;
class IMessageManager;
class CMgrVT : public CMgrBase {
public:
    // Posted to the manager's window when a proxy request has an answer
    // (lParam: the tracker's request number).
    static constexpr UINT WM_VT_REQUEST_DONE = WM_USER + 0x3A1;

    // ---- lookups
    CTradeSvcQvc2* GetService(int index) const;
    int GetServiceCount() const { return static_cast<int>(m_services.size()); }
    CTradeSvcQvc2* FindService(const CString& id) const;
    CString GetTSID(int index) const;
    ITSObject* GetServiceObject(int index) const;
    ITSObject* GetServiceObjectByID(const CString& id) const;
    int TradeConnState(int index) const;
    void SetTradeConnState(int index, int state, int force);

    // Connects (connect non-zero) or disconnects the service; a non-null
    // param means silent operation (a silent login then checks for a
    // password change the broker demands, CheckChangePwdAccounts). Non-zero
    // on success.
    int Connect(int index, int connect, void* param);
    using CMgrBase::Connect;
    int SetProcTradeData(int index, int start);
    // Marks the accounts of a kind of a service (an empty id: of every
    // service) for refresh and wakes its worker; 0 when no service has that
    // id, else 1.
    int RequestAccountRefresh(const CString& id, int accountType);
    // The report window that reads the broker's order and fill reports: the
    // frame manager's, or this manager's own when the frame manager has none.
    CActReportNotifyWnd* GetActReportWnd() const;

    // ---- login and logout
    int DoTradeConnect(int index, void* param);
    int DoTradeDisconnect(int index, void* silent);
    // Sends the login of the service and evaluates the answer. loginType and
    // silent -1: derived. 1 on success; 0 with the last error text set.
    int HandleConn(int index, HWND owner, int firstLogin, int loginType, int silent);
    int HandleConnResult(int index, ITSResultLogin* result, int silent, HWND owner, int firstLogin);
    // The web trade login: while on, HandleConn logs in with the launch
    // values the broker's web login page handed over (the launch record's
    // login ID, and its launch token in place of the password).
    void SetLaunchLogin(BOOL on) { m_bLaunchLogin = on; }
    int HandleDisconn(int index);

    // ---- what the broker's web pages take from the login
    // The login parameter of a broker web page: the user's login ID sealed
    // with `param` by the trade library, for the active service's current
    // UID, and `headers` its X-Vexo- header block (with the lines of the
    // sealed form). Empty when the active service has no login entry or
    // sealing fails.
    CString BuildWebLoginRequest(CString& headers, const CString& param);
    // The broker's web login page for service 0: the configuration's
    // WebLoginPath with the user's login ID and the first account appended,
    // its scheme "http(s)://" turned into the program's "ohttp(s)/cappac://"
    // form. 1 on success.
    int GetWebLoginUrl(CString& url);
    // The trade server (host) and path of the service at `index`; with
    // `fallback`, when the service names none, the session's last server
    // (the "Settings" values LastServer and LastPath). 1 when both are known.
    int GetWebServer(int index, CString& server, CString& path, int fallback);
    // The login session's extra value `name` without its tags ("<name>",
    // "</name>", "<name/>"). 1 when the session has the value (its tags
    // alone count), 0 otherwise.
    static int GetExtraValue(const CString& name, CString& value);

    // ---- further UIDs of a service
    // Logs a further UID in (connect non-zero, with its password) or out.
    int ConnectUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner, int connect);
    // The login of a further UID: its accounts and certificates join the
    // service's login entry (and, with addToService, the service object);
    // verifyOnly checks the UID and password and changes nothing. 1 on
    // success; 0 with the last error text set.
    int HandleConnUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner,
                      int addToService, int verifyOnly);
    // Sends the UID's logout; its entry stays listed, without accounts.
    int HandleDisconnUID(const CString& serviceId, const CString& uid, HWND owner);
    // Checks a UID and its password by logging it in; nothing is kept.
    int VerifyUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner);
    // The certificate setting of a UID of the multi-account store: shows
    // its certificate file, password and method (accountType names the
    // market whose button was pressed) and keeps what OK confirms in the
    // store in memory. 1 when the settings changed.
    int SetUIDCertificate(const CString& uid, int accountType, CWnd* pOwner);
    // Makes the service work with the accounts and certificates of another
    // of its logged-in UIDs: the trade-data processing and the message
    // service's streams stop, the service object takes that UID's records,
    // the post-login query runs for it, then everything starts again. 1 on
    // success; 0 when the service, its object or the UID is missing.
    int SwitchUID(const CString& serviceId, const CString& uid);
    // Logs the service at `index` in again with the current user (the UID
    // must stay the same) under the login kind `loginType` (-1: the user's),
    // then renews its trade data and message streams and sets state 2. 1 on
    // success; 0 with the last error set.
    int ReloginService(const CString& serviceId, int index, CWnd* owner, int loginType);

    // Sends the logout of the service's login UID without waiting for it.
    int SendLogoutRequest(int index);
    int SendLogoutRequest(int index, const CString& uid);

    // ---- password change
    // Posted to the manager's window: wParam 0 opens the password dialog of
    // service 0 as a demanded change; wParam 1 logs out and, when lParam is
    // 1 (OK) or 6 (Yes), logs in again.
    static constexpr UINT WM_VT_CHANGE_PWD = 0x5AE;
    // Changes the trade password of the service at `index` at the broker:
    // `accountText` names the login (empty: the service's login UID; type 10,
    // a professional login, must name one), the old password is the user's
    // trade password. On success the kept passwords of that login's accounts
    // and the session's take the new one. 1 on success; 0 with the last error
    // (GetLastMessage) set. No password is logged.
    int ChangePwd(int index, const CString& newPassword, const CString& id, int type, const CString& accountText);
    // The text of the last failed operation (the password dialog shows it).
    CString GetLastMessage() const { return m_strLastError; }
    // The broker's check of a signature made with a certificate of the
    // service: the certificate's text to sign is signed through its plug-in
    // (which asks the customer for the certificate password) and sent to the
    // broker. 1 when the broker answered; its message (or the failure) is the
    // last error (GetLastMessage). 0 on any failure.
    int SignCheck(ITSObject* serviceObject, const VTP_CAINFO& ca);
    // Whether the broker accepted the signature of the last SignCheck.
    BOOL WasSignAccepted() const { return m_bSignAccepted; }
    // Runs the password dialog of the service; `pending` marks a change the
    // broker demanded (the notice form; cancelling it logs out). Without
    // pending only when no other single dialog is open. OK keeps the new
    // password as the user's trade (and login) password. 1 when it ran.
    int ShowChangePwdDialog(int index, int pending);
    // After the dialog: a demanded change that was not made (or a broker
    // that logs out after every change) posts WM_VT_CHANGE_PWD (1, result).
    void OnChangePwdDone(int result);
    // After a login: the accounts whose password the broker demands to be
    // changed. Further UIDs among them are dropped from the account store
    // and the customer is told to log in again (1); otherwise, with
    // `onlyAccount` 0, the first such account opens the dialog, else only
    // `account` when it is one of them. 0 without a logged-in service.
    int CheckChangePwdAccounts(int index, int onlyAccount, const VTP_ACCOUNT_INFO* account);
    // Whether the last CheckChangePwdAccounts found a change due (the
    // password dialog was asked for, or further UIDs were dropped for a new
    // login): the login's other steps wait for that.
    BOOL WasChangePwdDue() const { return m_bChangePwdDue; }
    BOOL IsChangePwdPending() const { return m_nChangePwdPending != 0; }

    // ---- signing certificates
    // Posted to the manager's window: wParam 0x10000 + service index opens
    // the certificate sign dialog (237) for that service, run modally.
    static constexpr UINT WM_VT_CA_NOTICE = 0x5B4;
    // After a login: examines the certificates the broker names for the
    // service's accounts (GetCAInfo of each account's kind), once per
    // certificate ("signer-signerKey-classId"). A certificate's notice is
    // shown in a certificate message dialog (one per account kind and login,
    // kept until TermPre, not blocking); a required certificate signs the
    // orders of the accounts it serves and has its state checked
    // (CheckCAStatus); one with a text to sign (sign mode 0 or 1) makes the
    // manager post itself WM_VT_CA_NOTICE. Returns the state the check
    // reported (VT_CA_STATE_*), or 1 when the broker requires no certificate.
    int SetupCA(int index);
    // The state of the certificates of the active service's accounts of
    // `accountType` (-1: all kinds), each reported to the customer as the
    // plug-in gives it (a broker's further text "1" asks for no check).
    // Returns the worst state reported (VT_CA_STATE_*); 1 when none was checked.
    int CheckCAStatus(int accountType);
    // The text of the last certificate state reported ("" when none).
    const CString& GetCAStatusText() const { return m_strCAStatus; }
    // Stops signing the service's orders and resets its certificates'
    // plug-ins (logout).
    void ResetCA(int index);
    // The certificate message dialog of an account kind and login, null
    // when no notice was shown for them.
    CDialog* GetCAMessageDialog(int accountType, const CString& uid) const;

    const CString& GetLastErrorText() const { return m_strLastError; }
    void ClearLastError() { m_strLastError.Empty(); }
    int GetLoginCode() const { return m_nLoginCode; }
    int GetLoginErrorNo() const { return m_nLoginErrNo; }
    // The accounts (trade IDs) the last re-login of a service brought, for
    // the login dialogs; on from a re-login until the next first login.
    BOOL IsReloggedSetOn() const { return m_bReloggedOn; }
    const std::set<CString>& GetReloggedAccounts() const { return m_reloggedAccounts; }
    // The last login marked a test account.
    BOOL IsTestAccount() const { return m_bTestAccount; }
    // After a login by hand: the day's fills of the active service's accounts
    // (only `uid`'s when given) are queried in the post-login query dialog,
    // then the trade windows are asked to query again. Returns the dialog's
    // result (IDYES when every query was sent); 0 for a test account.
    int RunPostLoginQuery(CWnd* pOwner, const CString& uid = CString());
    // The update value of a login refused with code 17 (forced update).
    const CString& GetForceUpdateText() const { return m_strForceUpdate; }
    // The notice the broker announced with the last login of a service: the
    // page's address and its cookie text (both empty when none).
    const CString& GetNoticeText() const { return m_strNotice; }
    const CString& GetNoticeCookie() const { return m_strNoticeCookie; }

    // The login id of the user's current login kind (TradeMethod: 1
    // TradePID, 2 TradeIVACNO, 4 TradeFOID, 8 TradeGenID, 16 TradeProID;
    // empty for any other).
    static CString GetTradeIDOfMethod();
    // The trade password of the current login kind (the professional one for
    // kind 16; the session password when no trade password is kept).
    static CString GetTradePassword();
    // The password a login of the proxy's login type sends: type 4 the kept
    // futures and options password, type 10 the kept password of login kind
    // 16, any other type the trade password of the current login kind.
    static CString GetLoginPassword(int loginType);

    // Takes the login's data set: when it differs from the stored one the
    // quote library's refresh must start before the new value is stored.
    // 1 when the data set is in place (the same, or the refresh began).
    int ApplyDataSet(const CString& dataSet, const CString& quoteServer, const CString& auth);
    // Trade-login mode: the session's set-up from the login answer (the quote
    // account information, the user extras and the data set). 1 when the
    // session login may follow; 0 with the last error set.
    int SetupSessionFromLogin(int index, ITSResultLogin* result, HWND owner);
    // Trade-login mode: the session login by the service's trade UID and the
    // trade password, started after the trade login; its answer reaches the
    // session manager, which sets the connection state. 1 when it started.
    int StartSessionLogin(int index);
    // The session set-up after a trade login failed (the data set could not
    // change): stays so for the rest of the run.
    BOOL HasSessionSetupFailed() const { return m_bSessionSetupFailed; }

    // Where the proxy reports an answer: this window, the request number.
    VTP_NOTIFYPARAM GetNotifyParam(int request) const;
    CRequestTracker& GetTracker() { return m_tracker; }

    // ---- answered by the manager
    // The index of the service with the id (exact bytes); -1 when absent.
    virtual int FindServiceIndex(const CString& id) const = 0;
    // The login UID the service holds; a non-empty value replaces it first.
    // Empty when the index is out of range.
    virtual CString GetServiceLoginID(int index, const CString& value = CString()) = 0;
    // Marks the holdings of an account kind of the service for refresh and
    // wakes its worker.
    virtual void RequestAccountRefreshAt(int index, int accountType) = 0;

protected:
    CMgrVT() = default;
    void SetLastErrorPos(const char* file, int line, UINT templateId = 0);
    // Calls a request with the manager's notify parameter and waits for its
    // answer (at most 120 seconds); 1 with the result (one reference for the
    // caller), 0 with the last error set from `templateId`.
    int CallAndWait(ITSRequest* request, const char* where, UINT templateId, ITSResult** out);
    // Sends a login request and waits for its answer (logs name `where`).
    // 1 with the login answer (one reference for the caller); 0 with the
    // last error set.
    int RequestLogin(ITSObject* obj, const VTP_LOGIN_INFO& info, const char* where, ITSResultLogin** out);
    // The customer's own login: the broker's trade login dialog.
    int DoTradeConnectByUser(int index);
    // Follows (on) or leaves the report streams of the service's Taiwan
    // stock and futures accounts at the message service.
    void SubscribeReports(IMessageManager* msg, int index, BOOL on);
    // Presents the report token of a login of the service (from its login
    // answer) to the message service, so that its accounts' order and fill
    // reports come without an account-query password; withdrawn at logout.
    void PresentReportToken(int index, const CString& uid, const char* token);
    // CheckCAStatus for the service `tsid`.
    int CheckServiceCA(const CString& tsid, int accountType);
    // Shows a certificate's notice in the message dialog of its account kind
    // and login (made on first use).
    void ShowCAMessage(int accountType, const CString& uid, const char* html);

    std::vector<std::unique_ptr<CTradeSvcQvc2>> m_services;
    CRequestTracker m_tracker;
    CString m_strLastError;
    BOOL m_bSignAccepted = FALSE;
    // The password of the login HandleConn is evaluating (memory only,
    // emptied after it).
    CString m_strSentPassword;
    int m_nLoginCode = 0;
    int m_nLoginErrNo = 0;
    int m_nChangePwdPending = 0;
    BOOL m_bChangePwdDue = FALSE;
    BOOL m_bTestAccount = FALSE;
    BOOL m_bProxyUp = FALSE;
    BOOL m_bSessionSetupFailed = FALSE;
    BOOL m_bLaunchLogin = FALSE;
    BOOL m_bReloggedOn = FALSE;
    std::set<CString> m_reloggedAccounts;
    CString m_strForceUpdate;
    CString m_strNotice;
    CString m_strNoticeCookie;
    // The certificate message dialogs by "accountType-uid".
    std::map<CString, std::unique_ptr<CDialog>> m_caMsgDlgs;
    CString m_strCAStatus;
    BOOL m_bOwnStockMgr = FALSE;
    // The multi-account store was made here (no frame manager had made it).
    BOOL m_bOwnAccountStore = FALSE;
    // The order and fill report notification window (a child of this one).
    std::unique_ptr<CActReportNotifyWnd> m_pActReport;
    // The accounts whose report streams each service follows.
    std::map<int, std::vector<CString>> m_reportStreams;
    // The logins whose report tokens each service presented.
    std::map<int, std::vector<CString>> m_reportLogins;

public:
    // The message id of an account's order and fill reports.
    static constexpr const char* kReportStream = "TR";
};

