#pragma once
// The trade connection manager: one of the service managers of CQvcMgr
// (manager name "MgrVT2"). It brings the trade-service proxy up and down,
// makes one trading service object per service the proxy lists, and keeps
// the window that receives the proxy's answers, the trade notifications
// (0x496, relayed to the windows listed for them), the password-change
// requests (0x5AE) and the certificate notices (0x5B4). The connection
// operations themselves are those of its base CMgrVT.
#include "trade/connection/mgrvt.h"

class CMgrVT2 : public CMgrVT {
public:
    CMgrVT2();
    ~CMgrVT2() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    // Service 0: on non-zero connects (mode non-zero: silently), 0 disconnects.
    int Connect(int on, int mode) override;
    using CMgrVT::Connect;
    int GetConnState() override;
    void SetConnState(int state) override;
    BOOL FilterMessage(MSG*) override { return FALSE; }

    // Makes a service object for every service of the proxy's list that has
    // none yet (InitPos; again when the session lists services later).
    int LoadServices();

    // ---- lookups
    int FindServiceIndex(const CString& id) const override;
    CString GetServiceLoginID(int index, const CString& value = CString()) override;
    void RequestAccountRefreshAt(int index, int accountType) override;
    void RequestTradeDateCheck(const CString& id);
    void RefreshServiceNames();
    // Reads the cached settings of every trading service afresh from the
    // trade library (once at start-up in trade-login mode).
    void RefreshServiceSettings();
    BOOL BuildServiceMenu(CMenu* pMenu);

    // The main frame's commands to log the active service in under another
    // account: the re-login dialog (account kind, branch, number and
    // password), or, with the prompt, the futures and options password
    // dialog. After OK the changed-password check runs for the account of
    // the new login. 1 when the dialog ended with OK.
    int LoginOtherAccount();
    int LoginOtherAccountPrompt();

    // ---- quote notifications (0x464)
    // Registers the trade library's stock manager with the program's quote
    // relay (g_pStockMgr) when both exist; called again by whichever comes
    // later (registering twice keeps one entry). FALSE when either is missing
    // or their windows belong to different threads.
    static BOOL JoinQuoteRelay();
    // Takes it off the relay again (before the stock manager goes).
    static void LeaveQuoteRelay();

    // ---- trade notifications (0x496)
    // Lists a window that receives every trade notification (message 0x496
    // only; a window already listed is not added again). FALSE otherwise.
    BOOL RegisterNotifyWnd(UINT message, HWND wnd);
    // Sends a notification record (valid during the call) to every listed
    // window that still exists, in the order they were listed: wParam as the
    // notification gives it, lParam the record. Nothing for another message.
    void RelayTradeNotify(UINT message, WPARAM wParam, const void* record);
    // The proxy's announcement of a trade notification (0x496 on this
    // window: wParam the record's length, lParam its id): the record is
    // fetched and, when its length is the announced one, relayed with its
    // kind as wParam. Returns 0.
    LRESULT OnTradeNotify(WPARAM wParam, LPARAM lParam);
    int GetNotifyWndCount() const { return static_cast<int>(m_notifyWnds.size()); }

    // ---- the broker's web functions
    // The state the main frame reports around a broker's web function: 2
    // while a password change page has been asked of the broker, 1 once an
    // answer came (0 before any).
    void HandleWebFuncState(int state) { m_nWebFuncState = state; }
    int GetWebFuncState() const { return m_nWebFuncState; }
    // The address the menu bar's trade button (6799) opens: the broker's
    // "TradeButton" value of the login's trade extras; empty when the broker
    // gives none (the button then shows the trade menu).
    static CString GetTradeButtonText();

protected:
    LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnCANotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangePwdNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // LoginOtherAccount and LoginOtherAccountPrompt: the dialog, then the
    // changed-password check.
    int RunOtherAccountLogin(BOOL prompt);

    // The windows that receive trade notifications.
    std::vector<HWND> m_notifyWnds;
    int m_nWebFuncState = 0;
};

// The program's trade connection manager (the service manager registry owns
// it and sets it here when the registry is made, GetQvcMgr; null before and
// after).
CMgrVT2* GetMgrVT2();
void SetMgrVT2(CMgrVT2* pMgr);
