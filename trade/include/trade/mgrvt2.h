#pragma once
// The trade connection manager: brings the trade-service proxy up and down,
// makes one trading service object (CTradeSvcQvc2) per service the proxy
// lists, logs a service in and out (silently for the program's own login),
// keeps each service's connection state and offers the lookups by index and
// by service id.
#include "app/mgrbase.h"
#include "zirevu/procutil.h"

#include <map>
#include <memory>
#include <vector>

class CTradeSvcQvc2;
class ITSObject;
class ITSResultLogin;
struct VTP_NOTIFYPARAM;

class CMgrVT2 : public CMgrBase {
public:
    // Posted to the manager's window when a proxy request has an answer
    // (lParam: the tracker's request number).
    static constexpr UINT WM_VT_REQUEST_DONE = WM_USER + 0x3A1;

    CMgrVT2();
    ~CMgrVT2() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    // Service 0: on non-zero connects (mode non-zero: silently), 0 disconnects.
    int Connect(int on, int mode) override;
    int GetConnState() override;
    void SetConnState(int state) override;
    BOOL FilterMessage(MSG*) override { return FALSE; }

    // Makes a service object for every service of the proxy's list that has
    // none yet (InitPos; again when the session lists services later).
    int LoadServices();

    // ---- lookups
    CTradeSvcQvc2* GetService(int index) const;
    int GetServiceCount() const { return static_cast<int>(m_services.size()); }
    CTradeSvcQvc2* FindService(const CString& id) const;
    int FindServiceIndex(const CString& id) const;
    CString GetTSID(int index) const;
    CString GetServiceLoginID(int index, const CString& value = CString());
    ITSObject* GetServiceObject(int index) const;
    ITSObject* GetServiceObjectByID(const CString& id) const;
    int TradeConnState(int index) const;
    void SetTradeConnState(int index, int state, int force);

    // Connects (connect non-zero) or disconnects the service; a non-null
    // param means silent operation. Non-zero on success.
    int Connect(int index, int connect, void* param);
    int SetProcTradeData(int index, int start);
    void RequestAccountRefresh(const CString& id, int accountType);
    void RequestAccountRefreshAt(int index, int accountType);
    void RequestTradeDateCheck(const CString& id);
    void RefreshServiceNames();
    BOOL BuildServiceMenu(CMenu* pMenu);

    // ---- login and logout
    int DoTradeConnect(int index, void* param);
    int DoTradeDisconnect(int index, void* silent);
    // Sends the login of the service and evaluates the answer. loginType and
    // silent -1: derived. 1 on success; 0 with the last error text set.
    int HandleConn(int index, HWND owner, int firstLogin, int loginType, int silent);
    int HandleConnResult(int index, ITSResultLogin* result, int silent, HWND owner, int firstLogin);
    int HandleDisconn(int index);
    // Sends the logout of the service's login UID without waiting for it.
    int SendLogoutRequest(int index);
    int SendLogoutRequest(int index, const CString& uid);

    // ---- signing certificates
    // After a login: the certificate that signs the service's orders. The
    // login names it (trade value "CASigner"; else the certificate of the
    // login id, the customer's own) and the account kinds whose orders the
    // broker takes signed (trade value "CASignKinds", bit 1 << VTP_ACC_*;
    // else stock, futures and options, overseas). The state is checked
    // (CheckCAStatus) and the trade library signs those orders, asking for
    // the certificate password at each one. A certificate the login names
    // that is missing or expired is reported and its orders are refused
    // before they leave; without a named one, orders go unsigned when the
    // store lacks the customer's certificate. Returns the state (VT_CA_STATE_*).
    int SetupCA(int index);
    // The state of the signing certificate of the active service's accounts
    // of `accountType` (-1: any), reported to the customer when it is
    // missing, expired or near its end. VT_CA_STATE_* (0 valid; 1 when no
    // certificate signs those orders).
    int CheckCAStatus(int accountType);
    // The text of the last certificate state reported ("" when valid).
    const CString& GetCAStatusText() const { return m_strCAStatus; }
    // Stops signing the service's orders (logout).
    void ResetCA(int index);

    const CString& GetLastErrorText() const { return m_strLastError; }
    void ClearLastError() { m_strLastError.Empty(); }
    int GetLoginCode() const { return m_nLoginCode; }
    int GetLoginErrorNo() const { return m_nLoginErrNo; }
    // The last login marked a test account.
    BOOL IsTestAccount() const { return m_bTestAccount; }
    // After a login by hand: the day's fills of the active service's accounts
    // (only `uid`'s when given) are queried in the post-login query dialog,
    // then the trade windows are asked to query again. Returns the dialog's
    // result (IDYES when every query was sent); 0 for a test account.
    int RunPostLoginQuery(CWnd* pOwner, const CString& uid = CString());
    // The update value of a login refused with code 17 (forced update).
    const CString& GetForceUpdateText() const { return m_strForceUpdate; }

    // The login id of the user's current login kind (TradeMethod: 1
    // TradePID, 2 TradeIVACNO, 4 TradeFOID, 8 TradeGenID, 16 TradeProID;
    // empty for any other).
    static CString GetTradeIDOfMethod();
    // The trade password of the current login kind (the professional one for
    // kind 16; the session password when no trade password is kept).
    static CString GetTradePassword();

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

protected:
    LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetLastErrorPos(const char* file, int line);
    // The customer's own login: the broker's trade login dialog.
    int DoTradeConnectByUser(int index);
    // CheckCAStatus for the service `tsid`.
    int CheckServiceCA(const CString& tsid, int accountType);

    std::vector<std::unique_ptr<CTradeSvcQvc2>> m_services;
    CRequestTracker m_tracker;
    CString m_strLastError;
    int m_nLoginCode = 0;
    int m_nLoginErrNo = 0;
    int m_nChangePwdPending = 0;
    BOOL m_bTestAccount = FALSE;
    BOOL m_bProxyUp = FALSE;
    BOOL m_bSessionSetupFailed = FALSE;
    CString m_strForceUpdate;
    // Per service id: the signing certificate and its account kinds.
    struct CASigner {
        CString signer;
        int kinds = 0;
        bool named = false;
    };
    std::map<CString, CASigner> m_caSigners;
    CString m_strCAStatus;
};
