#pragma once
// One trading service of the broker: its id and display name, the service
// object the trade-service proxy hands out for it, the login UID, and the
// service's trade-data processing (its accounts registered with the session
// library, and a worker thread that serves the refresh and trade-date
// requests in the background).
#include "win32/afx.h"

#include <atomic>
#include <memory>
#include <vector>

class CMgrVT2;
class ITSObject;
class ITSRequest;
struct VTP_ACCOUNT_INFO;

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
    int InitTSObject(CMgrVT2* pMgr);
    // The service object (borrowed; null before InitTSObject succeeded).
    ITSObject* GetTSObject() const { return m_pObject; }
    // Re-reads the display name from the service's configuration (its broker name).
    void RefreshServiceName();

    // Trade-data processing: the accounts registered with the session
    // library, and the worker. Both return 0 when the id is empty or there
    // is no service object.
    int StartProcTradeData(CMgrVT2* pMgr);
    int StopProcTradeData(CMgrVT2* pMgr);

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

    // The worker's shared state (events, flags, the request it waits for).
    struct Worker;
    // What the worker runs on each wake: overridable by the refresh work.
    // `stop` turns true when the worker must end.
    using Task = void (*)(Worker& worker, int reason);
    // Milliseconds StopThread waits for the worker (5000).
    void SetStopWait(int ms) { m_nStopWaitMs = ms; }
    // A task the worker runs on each wake instead of the holdings work
    // (tests); null: the holdings work.
    void SetWorkerTask(Task task) { m_task = task; }
    // The holdings work: at the start and every 30 minutes (every minute
    // after a failed pass) each stock and futures account's held symbols are
    // queried and published to the session (QVSSetAccountHolding); marked
    // account types at once when the refresh is signalled.
    static void HoldingsTask(Worker& worker, int reason);
    // Queries one account's holdings; 1 when published, 0 on failure, -1
    // when a stop ended the wait.
    static int UpdateHolding(Worker& worker, const VTP_ACCOUNT_INFO& account);
    // The worker state of the running worker (null when none runs).
    std::shared_ptr<Worker> GetWorker() const { return m_worker; }

private:
    CString m_strName;
    CString m_strLoginID;
    ITSObject* m_pObject = nullptr;
    std::vector<int> m_accountTypes;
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
    long long nextRefresh = 0;            // time (seconds since 1970) of the next full refresh
    int holdingWaitMs = 120000;           // longest wait for a holdings answer
    ITSObject* object = nullptr;          // one reference held by the worker
    CString serviceId;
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
