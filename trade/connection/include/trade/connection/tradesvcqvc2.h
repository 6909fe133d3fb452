#pragma once
// One trading service of the broker: its id and display name, the service
// object the trade-service proxy hands out for it, the login UID, and the
// service's trade-data processing (its accounts registered with the session
// library, and a worker thread that keeps the service's trade dates and the
// accounts' holdings current in the background).
#include "win32/afx.h"

#include <atomic>
#include <memory>
#include <vector>

class CMgrVT;
class CHoldingHanlder;
class CTradeDates;
class ITSObject;
class ITSRequest;
class ITSResultLogin;
struct VTP_ACCOUNT_INFO;
struct VTP_ACCTDATE;
struct VTP_TDATE;

// Base of the per-service objects: the trading service id.
class CTradeSvcNamedObject {
public:
    virtual ~CTradeSvcNamedObject() = default;
    // A non-empty text first replaces the id; returns the id.
    CString ServiceID(const CString& id = CString());

protected:
    CString m_strServiceID;
};

class CTradeSvcQvc2 : public CTradeSvcNamedObject {
public:
    CTradeSvcQvc2(const CString& id, const CString& name);
    ~CTradeSvcQvc2() override;
    CTradeSvcQvc2(const CTradeSvcQvc2&) = delete;
    CTradeSvcQvc2& operator=(const CTradeSvcQvc2&) = delete;

    // Set-if-given-and-return accessors.
    CString DisplayName(const CString& name = CString());
    CString LoginID(const CString& uid = CString());

    int m_nMenuCmd1 = 0;
    int m_nMenuCmd2 = 0;

    // Obtains the service object from the proxy; non-zero when the service has one.
    int InitTSObject(CMgrVT* pMgr);
    // The service object (borrowed; null before InitTSObject succeeded).
    ITSObject* GetTSObject() const { return m_pObject; }
    // Re-reads the display name from the service's configuration (its broker name).
    void RefreshServiceName();

    // Trade-data processing: the accounts registered with the session
    // library, and the worker. Both return 0 when the id is empty or there
    // is no service object.
    int StartProcTradeData(CMgrVT* pMgr);
    int StopProcTradeData(CMgrVT* pMgr);

    // (Re)starts the worker: a running one is stopped first.
    int StartThread();
    // Stops the worker: the request it waits for is cancelled and the stop
    // event set. A worker still alive after the stop wait (5 s) is logged and
    // left to end by itself; it keeps its own reference to what it uses.
    int StopThread();
    BOOL IsWorkerRunning() const;

    // Marks the holdings of an account type (0: all) for refresh and wakes the worker.
    void MarkHoldingsForRefresh(int accountType);
    void SignalRefresh();
    void SignalTradeDateCheck();
    // The account types met at the start of processing.
    const std::vector<int>& GetAccountTypes() const { return m_accountTypes; }
    // The node of an account type; with bCreate a missing one is added.
    int* FindAccountType(int type, BOOL bCreate);

    // ---- trade dates (trade/connection/tradedates.h) ----
    // The service's trade dates, shared with its worker.
    std::shared_ptr<CTradeDates> GetTradeDates() const { return m_dates; }
    // Store and publish one date; clockOffset is local time minus the broker's.
    int SetTDate(int type, const VTP_TDATE& record, long long clockOffset);
    int SetAccTDate(int accountType, const VTP_ACCTDATE& record, long long clockOffset);
    // 1 and the account type to query when a date is due at `now`.
    int CheckNextTDate(long long now, int& outType);
    int CheckNextAccTDate(long long now, int& outType);
    // Stores the trade dates of a login's answer (their account types are
    // added to the service's); each is checked again in 30 minutes.
    void StoreLoginTDates(ITSResultLogin* result);

    // The worker's shared state (events, flags, the request it waits for).
    struct Worker;
    // What the worker runs on each wake: overridable by the refresh work.
    // `stop` turns true when the worker must end.
    using Task = void (*)(Worker& worker, int reason);
    // Milliseconds StopThread waits for the worker (5000).
    void SetStopWait(int ms) { m_nStopWaitMs = ms; }
    // A task the worker runs on each wake instead of its trade-date and
    // holdings work (tests); null: that work (TradeDataTask).
    void SetWorkerTask(Task task) { m_task = task; }
    // The holdings work: at the start and every 30 minutes (every minute
    // after a failed pass) every holdings handler (holdinghandler.h) queries
    // its account's held symbols and publishes them to the session
    // (QVSSetAccountHolding); the handlers of marked account types run at
    // once when the refresh is signalled.
    static void HoldingsTask(Worker& worker, int reason);
    // Runs every handler, or those whose refresh is pending (clearing the
    // mark); a stop ends the pass. 1 when the worker has a service object
    // and every handler that ran published, 0 otherwise.
    static int RefreshAllHoldings(Worker& worker);
    static int RefreshMarkedHoldings(Worker& worker);
    // The worker's whole work: the trade dates (all account types at the
    // start when none is known, on the trade-date signal, and an account
    // type whose date comes due), then the holdings work.
    static void TradeDataTask(Worker& worker, int reason);
    // Queries the trade dates of one account type and stores the answer; 1
    // when stored, 0 on failure, -1 when a stop ended the wait.
    static int UpdateTDate(Worker& worker, int accountType);
    // Queries every account type of the worker (or only `accountType`; -1:
    // all) and sets when each is checked again: in 30 minutes after a
    // stored answer, within a minute after a failure.
    static void UpdateTDates(Worker& worker, int accountType);
    // Waits for a request's done event, the stop or `ms`; WAIT_OBJECT_0 when
    // the answer came.
    static DWORD WaitForAnswer(Worker& worker, HANDLE done, int ms);
    // The worker state of the running worker (null when none runs).
    std::shared_ptr<Worker> GetWorker() const { return m_worker; }

private:
    CString m_strName;
    CString m_strLoginID;
    ITSObject* m_pObject = nullptr;
    std::vector<int> m_accountTypes;
    std::shared_ptr<CTradeDates> m_dates;
    std::shared_ptr<Worker> m_worker;
    int m_nStopWaitMs = 5000;
    Task m_task = nullptr;
};

// The worker's state, shared by the service and the worker thread, so that a
// worker that outlives its service never touches freed memory.
struct CTradeSvcQvc2::Worker {
    enum Reason { kStart = 0, kRefresh = 1, kTradeDate = 2, kIdle = 3 };
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
    std::atomic<int> refreshPending{0};   // bit per account type (bit 0: all)
    std::atomic<int> wakes{0};            // how many times the worker woke for work
    int takenRefresh = 0;                 // the bits taken with the last refresh signal
    std::atomic<int> holdingPasses{0};    // holdings passes ended
    std::atomic<long long> nextRefresh{0};   // time (seconds since 1970) of the next full refresh
    int holdingWaitMs = 120000;           // longest wait for a holdings answer
    int tdateWaitMs = 120000;             // longest wait for a trade-date answer
    std::atomic<int> tdateQueries{0};     // trade-date queries sent
    std::atomic<int> tdatePasses{0};      // trade-date passes ended
    ITSObject* object = nullptr;          // one reference held by the worker
    CString serviceId;
    std::shared_ptr<CTradeDates> dates;   // the service's trade dates
    std::vector<int> accountTypes;        // the account types met at the start
    // One holdings handler per account with holdings, made at the start.
    std::vector<std::unique_ptr<CHoldingHanlder>> handlers;
    Task task = nullptr;
    // The request the worker waits for; StopThread cancels it.
    void SetRequest(ITSRequest* request);
    ITSRequest* TakeRequest();
    struct Sync;
    std::unique_ptr<Sync> sync;
    Worker();
    ~Worker();
    void Signal(int reason);
    // Waits at most ms for a signal; returns its reason (kIdle on time-out).
    int WaitSignal(int ms);
};
