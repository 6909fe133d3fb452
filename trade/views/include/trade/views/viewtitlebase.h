#pragma once
// CViewStrategyTitleBase: the base of the trade views that query the broker.
// On the footer view it adds an account selector filled from the active
// trading service (control 670 when a subclass makes it), enabling and
// disabling with the service's connection, and the query cycle:
//
//   StartQuery -> MakeQueryRequests (the subclass builds, sends and adds its
//   proxy requests) -> each request's answer arrives as 0x539 -> 0x590
//   evaluates it (an error is shown and logged, no result says 37490) ->
//   when the last request has been evaluated the query ends.
//
// A query that gets no answer within a minute is cancelled (message 60081);
// hiding, destroying or disabling the view cancels it too. The time-out runs
// until the last request answered, and the query state ends with the last
// request (a query of several requests is one query).
#include "trade/connection/colorstatic.h"
#include "trade/views/viewfooter.h"
#include "kit/xtbutton.h"
#include "qvtrade/dealmgr.h"
#include "win32/ctrl.h"
#include "win32/timeutil.h"

#include <map>
#include <utility>
#include <vector>

class ITSRequest;
class ITSResult;
class ITSObject;
struct VTP_ACCOUNT_INFO;
class CDatReportCtrl;
class COrder;

inline constexpr UINT WM_TRADEVIEW_REQUEST_DONE = 0x539;
inline constexpr UINT WM_TRADEVIEW_EVAL_RESULT = 0x590;
inline constexpr UINT kTradeViewAccountId = 670;
// The caption label of a titled view's form.
inline constexpr UINT kTradeViewCaptionId = 666;
inline constexpr UINT_PTR kQueryTimeoutTimer = 1;
inline constexpr UINT kQueryTimeoutMs = 60000;
// The query views' date pickers (from, to).
inline constexpr UINT kTradeViewDateFromId = 1305;
inline constexpr UINT kTradeViewDateToId = 1306;

// A trade notification as the querying views filter it: the service, the
// account and its kind, then what the notification's kind carries.
struct TradeNotifyRecord {
    char tsid[32];
    char account[32];
    int accountKind;
    int code;            // kind 0: the notice's code (100, 300)
    int flag;            // kind 0: the flag of a code-100 notice
    char codeText[16];   // kind 1: the report's status code text ("50", "30A")
    int state;           // kind 6: the notice's state
};

class CViewStrategyTitleBase : public CViewStrategyBaseFooter {
    DECLARE_DYNCREATE(CViewStrategyTitleBase)
public:
    using RequestId = std::pair<int, int>;

    CViewStrategyTitleBase();
    explicit CViewStrategyTitleBase(UINT nIDTemplate);
    ~CViewStrategyTitleBase() override;

    void OnInitialUpdate() override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    void SetQueryData(LPCTSTR lpszText, BOOL bQuery) override;
    void SetQueryData(COrder* pOrder) override;

    // ---- virtual operations of querying views (base behaviour)
    virtual BOOL SelectAccountByTradeID(LPCTSTR lpszID, BOOL bRefresh);
    virtual BOOL OnAccountSelected(int nIndex, BOOL bRefresh);
    virtual BOOL HasAllAccountsEntry() { return FALSE; }
    virtual BOOL CanRestoreLastAccount() { return TRUE; }
    virtual void OnQueryStateChanged(BOOL bFinished) {}
    virtual BOOL MakeQueryRequests() { return FALSE; }
    // The trading date (yyyymmdd) a query of the service asks for: its
    // published date record (a time value of the day's local midnight),
    // else today.
    static int QueryTradeDate(const CString& tsid);
    virtual int OnQueryResult(ITSResult* pResult) { return 0; }
    virtual void CancelQueryRequests();
    virtual int AfterQueryResult() { return 0; }
    virtual BOOL OnQueryDone(ITSResult* pResult) { return TRUE; }
    virtual BOOL RequeryOnNotify();
    virtual BOOL RequeryOnNotify2(void* pRecord);
    virtual BOOL RequeryOnNotify3(void* pRecord);
    virtual void OnRequeryRequested() {}
    // Whether a trade notification concerns this view: 0 no; 1 query again;
    // 2 and 3 query again with the record (kinds 4, 5 and 6). Only the
    // host's active view, only its service and its listed accounts; a report
    // (kind 1) only when `dwFlags` shares a bit with the configuration's
    // flags of its status. A notification without a record always counts.
    int FilterTradeNotification(int nKind, const TradeNotifyRecord* pRecord, DWORD dwFlags) const;
    // Filters the notification and runs the re-query it calls for; 0.
    int OnTradeNotification(int nKind, TradeNotifyRecord* pRecord, DWORD dwFlags);
    // The filter's record of a trade notification as the trading services
    // relay it (WM_VT_TRADE_NOTIFY): the service and account texts (32 bytes
    // each), the account kind, 4 bytes not read, the code (as a number and
    // as its first two characters) and the flag.
    static TradeNotifyRecord ReadTradeNotifyRecord(const void* pNotice);
    // Bounds the date pickers (1305, 1306) by the report configuration's
    // month count for the view's footer; again when a calendar drops down.
    virtual void InitDateRange();
    virtual void OnQueryError() {}
    virtual BOOL SuppressLastAccount() { return FALSE; }
    virtual BOOL AcceptAccount(const AccInfo* pAccount) { return pAccount != nullptr; }

    // ---- title row
    // One of the two values the folder view reads (index 0 or 1; 0 otherwise).
    int GetIndexedValue(int nIndex) const { return nIndex == 0 || nIndex == 1 ? m_nIndexed[nIndex] : 0; }
    // Shows or hides the caption and account-name labels; every child of the
    // view moves down (or up) by the caption label's height. Nothing when the
    // caption label has no window or already is in that state.
    void ShowAccountRow(BOOL bShow);
    int GetRowShift() const { return m_nRowShift; }
    // FALSE with the auto-query flag, else the ready flag.
    BOOL NeedsInitialQuery() const { return m_bAutoQuery ? FALSE : m_bReady != 0; }
    // The report configuration's notification mask of an account kind for
    // the number in a code text's first two characters; 0 without one.
    DWORD GetReportNotifyMask(int nKind, LPCTSTR lpszCode) const;
    // The account querying views of a kind open on (1 stock, 2 futures and
    // options, 3 overseas), as the trade library remembers it.
    static CString GetLastViewTradeID(int nKind);
    // The date nMonths calendar months before `from` (the day clamped to the
    // month's last one); FALSE for a negative count or a date before 1970.
    static BOOL CalcMonthAgo(int nMonths, const CTime& from, CTime& result);
    CColorStatic& GetCaptionLabel() { return m_stCaption; }
    CColorStatic& GetAccountNameLabel() { return m_stAccountName; }
    CColorStatic& GetStatusLabel() { return m_stStatus; }
    CButton& GetQueryButton() { return m_btnQuery; }

    // ---- accounts
    const AccInfo* GetSelectedAccount() const;
    BOOL IsAccountListed(LPCTSTR lpszID, int nKind) const;
    HWND GetHostActiveViewWnd() const;
    void PromptNoAccount();
    CComboBox& GetAccountCombo() { return m_cbAccount; }

    // ---- orders of a report's rows
    // Appends the orders (not copies) of the rows whose check box in
    // column nCheckColumn is set, each with its row in `Row`; FALSE when
    // the report has no records.
    static BOOL CollectCheckedOrders(CDatReportCtrl* pReport, COrderArray& orders, int nCheckColumn);
    // A second entry point: forwards to CollectCheckedOrders unchanged.
    static BOOL CollectCheckedRowOrders(CDatReportCtrl* pReport, COrderArray& orders, int nCheckColumn);
    // Appends a copy of each source order; on failure the copies made are
    // deleted, their entries nulled, and FALSE returned.
    static BOOL CopyOrders(const COrderArray& source, COrderArray& target);
    // Copies each order back into the order of the row it names (`Row`);
    // with bFree the orders are deleted and the array emptied. TRUE when the
    // report has records.
    static BOOL WriteBackOrders(CDatReportCtrl* pReport, COrderArray& orders, BOOL bFree);

    // ---- the query cycle
    BOOL StartQuery();
    void StopQueryWait();
    // Each takes over one reference of the request from the caller:
    // SendQueryRequest first, AddPendingRequest after it succeeded.
    BOOL SendQueryRequest(ITSRequest* pRequest);
    void AddPendingRequest(ITSRequest* pRequest);
    void RemovePendingRequest(ITSRequest* pRequest);
    void ClearPendingRequests();
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
    BOOL IsTrackedQuery() const { return m_nTrackedQuery == 1; }
    void SetTrackedQuery(int nValue) { m_nTrackedQuery = nValue; }
    BOOL IsRequeryPending() const { return m_bRequery != 0; }
    void SetRequeryPending(BYTE bValue) { m_bRequery = bValue; }
    BOOL IsQueryTimerRunning() const { return m_bTimer; }
    // Fills a request's account block from the selected account; releases
    // the caller's reference to the service object in both cases.
    BOOL BuildAccountInfo(ITSObject* pObject, VTP_ACCOUNT_INFO* pInfo);

protected:
    // Binds the caption label and the account selector the form has.
    void DoDataExchange(CDataExchange* pDX) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnTimer(UINT_PTR nIDEvent);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnDestroy();
    void OnAccountSelChange();
    LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnEvalResult(WPARAM wParam, LPARAM lParam);
    void OnDateDropDown(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // Sets a label's text (labels without a window are skipped).
    static void SetLabelText(CColorStatic& label, LPCTSTR lpszText);

    // The title row and query controls; a subclass binds those its form has.
    int m_nIndexed[2] = {0, 0};
    int m_nRowShift = 0;
    CColorStatic m_stCaption{20};
    CColorStatic m_stAccountName{18};
    CColorStatic m_stStatus{12};
    CXTButton m_btnQuery;   // the kit's button (themed look, focus mark)

    CString m_strCaption;
    CString m_strQuerying;
    CComboBox m_cbAccount;
    std::vector<AccInfo> m_accounts;   // what the selector's entries point at
    int m_nLastKind = 0;

private:
    struct Pending {
        ITSRequest* request = nullptr;
        bool answered = false;
    };
    RequestId IdOf(ITSRequest* pRequest);
    // The log lines of a request that gave no result: its accounts and its
    // parameter list (never a password or trade key).
    void WriteRequestDiagnostics(ITSRequest* pRequest);
    void EndQueryIfIdle();
    void KillQueryTimer();

    int m_nTrackedQuery = 0;
    std::map<RequestId, Pending> m_pending;
    std::map<ITSRequest*, RequestId> m_ids;   // ids of the requests sent
    int m_nNextId = 1;
    BYTE m_bRequery = 0;
    BOOL m_bTimer = FALSE;
};
