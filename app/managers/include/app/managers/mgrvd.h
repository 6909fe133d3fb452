#pragma once
// The quote service manager: starts and stops the quote service in the four
// manager passes, connects its real-time and database connections after the
// login, follows the service's connection states (reconnect, switch to pull
// mode, swap the server group), handles the real-time messages the servers
// push (message 1125: forced logout, relogin, server-group change, system
// messages) and relays the quote notifications (message 1124) to the stock
// manager.
//
// Connection states: 5 disconnected (at start and after a failure), 4
// connecting or reconnecting, 3 real-time data flowing.
//
// The parts of the program below the application reach it as IQuoteManager
// (common/managers/quotemanager.h).
#include "common/managers/mgrbase.h"
#include "common/managers/quotemanager.h"

#include <vector>

struct QVS_VDSINFO;

// Message of the real-time system messages: wParam a heap text (new[]) that
// the manager frees, lParam non-zero.
inline constexpr UINT WM_RT_MESSAGE = 1125;

class MgrVD : public CMgrBase, public IQuoteManager {
public:
    MgrVD();
    ~MgrVD() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    // on: 1 connect, 0 disconnect; parts: 1 real-time, 2 database, 3 both.
    int Connect(int on, int parts) override;
    int GetConnState() override { return m_nConnState; }
    // A change of the quote connection's state is shown on the frame
    // manager's connection icon.
    void SetConnState(int state) override;
    LRESULT OnServiceNotify(WPARAM code, LPARAM data) override;

    // Schedules a relogin after a pseudo-random delay unless the login is
    // newer than the frame time ("yyyymmdd", "hhmmss").
    void ScheduleRelogin(const CString& frameDate, const CString& frameTime);
    // Moves the login to the next (or the default, or the named) server group
    // and reconnects. Returns 1.
    int SwapServerGroup(BOOL toDefault, const CString& group);
    // add TRUE: subscribes the exchanges of the session's DefExchPush and
    // drops those no longer listed; FALSE: drops every subscription.
    void SyncPushedExchanges(BOOL add);
    // Pull frequencies per exchange: two comma-separated lists of the same order.
    void SetPullFrequencies(const CString& exchanges, const CString& frequencies) override;
    // ReadDefaultExchanges (DefExch.xml) is IQuoteManager's.
    // The data refresh on the user's request: runs the tabbed refresh dialog
    // modally (one settings dialog at a time); its result, or IDCANCEL when
    // another settings dialog is open.
    INT_PTR ShowQuoteSettingsDialog(CWnd* pOwner);

    void SetRTVersion(int version) override { m_nRTVersion = version; }
    int GetRTVersion() const { return m_nRTVersion; }
    void SetDetectTime(int seconds) { m_nDetectTime = seconds; }
    int GetDetectTime() const { return m_nDetectTime; }
    void SetReconnect(int flag) override { m_nReconnect = flag; }
    int GetReconnect() const { return m_nReconnect; }
    void SetRegion(const CString& region);
    const CString& GetRegion() const { return m_strRegion; }
    // The quote servers of the current server group (filled by the login manager).
    QVS_VDSINFO* GetServerInfo() const override;
    // Exchanges subscribed for pushed data (slot n-1 holds "n").
    const std::vector<CString>& GetPushedExchanges() const { return m_pushed; }
    int GetRetryCount() const { return m_nRetry; }
    BOOL IsReloginScheduled() const { return m_nReloginTimer != 0; }
    BOOL IsForceLogoutScheduled() const { return m_nForceLogoutTimer != 0; }
    // The data mode of the last real-time connection (0 auto, 1 streaming,
    // 2 pulling, 3 HTTP auto).
    int GetDataMode() const { return m_nDataMode; }
    // Whether a message address "<account kind>,<account id>" names an
    // account of the trade logins: the id itself, or (bPrefix) the start of
    // one.
    static BOOL IsTradeAccountAddress(const CString& address, BOOL bPrefix);

    // Message handlers.
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam) { return OnServiceNotify(wParam, lParam); }
    LRESULT OnRTMessage(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);

protected:
    // Handles a real-time message text; 1 in every case.
    LRESULT HandleRTMessage(const char* text);
    void OnSystemStatus(int status);
    // The session's values for the quote connection: detect time (login item
    // 27), "RTVer", the quote servers and the pull frequencies (login item 10).
    void LoadSessionValues();
    // Relays a handled notification to the stock manager.
    LRESULT Relay(WPARAM code, LPARAM block);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_pushed;
    std::vector<CString> m_seenMessages;
    int m_nRTVersion = 0;
    int m_nDetectTime = 30;
    int m_nReconnect = 0;
    UINT_PTR m_nReloginTimer = 0;
    int m_nCmdLineResult = 0;
    int m_nConnState = 5;
    UINT_PTR m_nForceLogoutTimer = 0;
    CString m_strForceLogoutText;
    CString m_strRegion = "TW";
    int m_nRetry = 0;
    int m_nDataMode = 0;
};
