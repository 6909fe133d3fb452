#include "trade/connection/tradesvcqvc2.h"

#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/holdinghandler.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradedates.h"
#include "win32/encoding.h"
#include "win32/sync.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

CQVLog g_log("CTradeSvcQvc2");
constexpr int kLogError = 8;

template <std::size_t N>
void PutText(char (&dst)[N], const char* src) {
    win32::CopyUtf8Field(dst, N, src ? src : "");
}

}  // namespace

CString CTradeSvcNamedObject::ServiceID(const CString& id) {
    if (!id.IsEmpty())
        m_strServiceID = id;
    return m_strServiceID;
}

// ---- worker state ---------------------------------------------------------------

struct CTradeSvcQvc2::Worker::Sync {
    std::mutex lock;
    std::condition_variable changed;
    int signals = 0;                 // bit per reason
    ITSRequest* request = nullptr;   // one reference while set
};

CTradeSvcQvc2::Worker::Worker() : sync(std::make_unique<Sync>()) {}

CTradeSvcQvc2::Worker::~Worker() {
    // The handlers wipe their account blocks.
    handlers.clear();
    if (ITSRequest* r = TakeRequest())
        r->Release();
    if (object)
        object->Release();
}

void CTradeSvcQvc2::Worker::SetRequest(ITSRequest* request) {
    ITSRequest* old = nullptr;
    {
        std::lock_guard<std::mutex> g(sync->lock);
        old = sync->request;
        if (request)
            request->AddRef();
        sync->request = request;
    }
    if (old)
        old->Release();
}

ITSRequest* CTradeSvcQvc2::Worker::TakeRequest() {
    std::lock_guard<std::mutex> g(sync->lock);
    ITSRequest* r = sync->request;
    sync->request = nullptr;
    return r;
}

void CTradeSvcQvc2::Worker::Signal(int reason) {
    {
        std::lock_guard<std::mutex> g(sync->lock);
        sync->signals |= 1 << reason;
    }
    sync->changed.notify_all();
}

int CTradeSvcQvc2::Worker::WaitSignal(int ms) {
    std::unique_lock<std::mutex> g(sync->lock);
    sync->changed.wait_for(g, std::chrono::milliseconds(ms), [this] { return sync->signals != 0 || stop.load(); });
    if (stop.load())
        return kStart;   // the caller checks the stop flag
    for (int reason : {kRefresh, kTradeDate}) {
        if (sync->signals & (1 << reason)) {
            sync->signals &= ~(1 << reason);
            return reason;
        }
    }
    sync->signals = 0;
    return kIdle;
}

namespace {

void WorkerMain(std::shared_ptr<CTradeSvcQvc2::Worker> w) {
    using W = CTradeSvcQvc2::Worker;
    if (w->task && !w->stop.load())
        w->task(*w, W::kStart);
    while (!w->stop.load()) {
        int reason = w->WaitSignal(1000);
        if (w->stop.load())
            break;
        if (reason == W::kRefresh)
            w->takenRefresh = w->refreshPending.exchange(0);
        if (reason != W::kIdle)
            w->wakes.fetch_add(1);
        if (w->task)
            w->task(*w, reason);
    }
    w->running.store(false);
}

long long Now() { return static_cast<long long>(std::time(nullptr)); }

constexpr int kRefreshAfterOk = 1800;
constexpr int kRefreshAfterFail = 60;

}  // namespace

// ---- holdings ---------------------------------------------------------------------

DWORD CTradeSvcQvc2::WaitForAnswer(Worker& w, HANDLE done, int ms) {
    // The answer, the stop or the time-out, whichever comes first.
    int waited = 0;
    while (!w.stop.load() && waited < ms) {
        if (WaitForSingleObject(done, 100) == WAIT_OBJECT_0)
            return WAIT_OBJECT_0;
        waited += 100;
    }
    return WAIT_TIMEOUT;
}

void CTradeSvcQvc2::HoldingsTask(Worker& w, int reason) {
    int bits = 0;   // bit per account type; bit 0: every type
    if (reason == Worker::kStart)
        bits = 1;
    else if (reason == Worker::kRefresh)
        bits = w.takenRefresh;
    else if (reason == Worker::kIdle && w.nextRefresh > 0 && Now() >= w.nextRefresh)
        bits = 1;
    if (!bits)
        return;
    if (bits & 1) {
        w.nextRefresh = Now() + (RefreshAllHoldings(w) ? kRefreshAfterOk : kRefreshAfterFail);
    } else {
        for (const std::unique_ptr<CHoldingHanlder>& h : w.handlers)
            if (bits & (1 << (h->GetAccountType() & 15)))
                h->SetRefreshPending(TRUE);
        RefreshMarkedHoldings(w);
    }
    w.holdingPasses.fetch_add(1);
}

int CTradeSvcQvc2::RefreshAllHoldings(Worker& w) {
    if (!w.object)
        return 0;
    int ok = 1;
    for (const std::unique_ptr<CHoldingHanlder>& h : w.handlers) {
        if (w.stop.load())
            break;
        const int r = h->Update();
        if (r < 0)
            break;   // stopped: the rest of the pass is not run
        if (r == 0)
            ok = 0;
    }
    return ok;
}

int CTradeSvcQvc2::RefreshMarkedHoldings(Worker& w) {
    if (!w.object)
        return 0;
    int ok = 1;
    for (const std::unique_ptr<CHoldingHanlder>& h : w.handlers) {
        if (w.stop.load())
            break;
        if (!h->IsRefreshPending())
            continue;
        const int r = h->Update();
        h->SetRefreshPending(FALSE);
        if (r < 0)
            break;
        if (r == 0)
            ok = 0;
    }
    return ok;
}

// ---- service ----------------------------------------------------------------------

CTradeSvcQvc2::CTradeSvcQvc2(const CString& id, const CString& name)
    : m_strName(name), m_dates(std::make_shared<CTradeDates>(id)) {
    m_strServiceID = id;
}

CTradeSvcQvc2::~CTradeSvcQvc2() {
    StopThread();
    if (m_pObject)
        m_pObject->Release();
    m_pObject = nullptr;
}

CString CTradeSvcQvc2::DisplayName(const CString& name) {
    if (!name.IsEmpty())
        m_strName = name;
    return m_strName;
}

CString CTradeSvcQvc2::LoginID(const CString& uid) {
    if (!uid.IsEmpty())
        m_strLoginID = uid;
    return m_strLoginID;
}

int CTradeSvcQvc2::InitTSObject(CMgrVT* pMgr) {
    if (m_pObject)
        return 1;
    ITSObject* obj = nullptr;
    VTP_NOTIFYPARAM notify = pMgr ? pMgr->GetNotifyParam(0) : VTP_NOTIFYPARAM{};
    if (!VTPGetTSObject(m_strServiceID.GetString(), &obj, &notify) || !obj) {
        g_log.Write(kLogError, "CTradeSvcQvc2::InitTSObject() VTPGetTSObject fails. %s", VTPGetLastLoadError());
        if (obj)
            obj->Release();
        return 0;
    }
    m_pObject = obj;   // the proxy hands the object out with our reference
    return 1;
}

void CTradeSvcQvc2::RefreshServiceName() {
    if (!m_pObject)
        return;
    ITSConfig* config = nullptr;
    if (!m_pObject->GetConfig(&config) || !config)
        return;
    char name[256] = {};
    if (config->GetBrokerName(name, sizeof name) && name[0])
        m_strName = name;
    config->Release();
}

int CTradeSvcQvc2::StartProcTradeData(CMgrVT* /*pMgr*/) {
    if (m_strServiceID.IsEmpty() || !m_pObject)
        return 0;
    const char* tsid = m_strServiceID.GetString();
    // A broker whose trade panes show its web trade page (trade-bar type not
    // 0) has its accounts registered only: no holdings, no dates, no worker.
    CDealMgr* deal = DealMgr();
    const int barType = deal ? deal->GetTradeBarType(tsid) : 0;
    const int count = m_pObject->GetAccCount();
    for (int i = 0; i < count; ++i) {
        VTP_ACCOUNT_INFO acc{};
        if (!m_pObject->GetAccount(i, &acc)) {
            g_log.Write(kLogError, "CTradeSvcQvc2::StartProcTradeData() GetAccount fails.");
            continue;
        }
        QVS_ACCOUNTINFO info{};
        info.Type = acc.type;
        PutText(info.TradeID, acc.tradeId);
        // The account text behind the trade key, passed on as it stands.
        const char* text = reinterpret_cast<const char*>(&acc) + 548;
        win32::CopyUtf8Field(info.Account, sizeof info.Account, std::string(text, strnlen(text, 255)).c_str());
        PutText(info.UID, acc.uid);
        PutText(info.DisplayUID, acc.displayUid);
        std::memset(&acc, 0, sizeof acc);   // the record held the account's keys
        if (!QVSAddTSAccount(tsid, &info)) {
            g_log.Write(kLogError, "CTradeSvcQvc2::StartProcTradeData() QVSAddTSAccount fails.");
            continue;
        }
        if (barType != 0)
            continue;
        if (!FindAccountType(info.Type, TRUE))
            g_log.Write(kLogError, "CTradeSvcQvc2::StartProcTradeData() exception when create DateNode.");
    }
    if (!QVSSetTSStatus(tsid, 1))
        g_log.Write(kLogError, "CTradeSvcQvc2::StartProcTradeData() QVSSetTSStatus fail.");
    if (barType == 0 && !StartThread())
        g_log.Write(kLogError, "CTradeSvcQvc2::StartProcTradeData() StartThread fail.");
    return 1;
}

int CTradeSvcQvc2::StopProcTradeData(CMgrVT* /*pMgr*/) {
    if (m_strServiceID.IsEmpty() || !m_pObject)
        return 0;
    StopThread();
    const char* tsid = m_strServiceID.GetString();
    if (!QVSClearTSAccount(tsid))
        g_log.Write(kLogError, "CTradeSvcQvc2::StopProcTradeData() QVSClearTSAccount fail.");
    if (!QVSSetTSStatus(tsid, 0))
        g_log.Write(kLogError, "CTradeSvcQvc2::StopProcTradeData() QVSSetTSStatus fail.");
    return 1;
}

int CTradeSvcQvc2::StartThread() {
    // A restart keeps the account types the service met (the stop forgets
    // them with the dates, which the new worker asks for again).
    const std::vector<int> types = m_accountTypes;
    StopThread();
    m_accountTypes = types;
    auto w = std::make_shared<Worker>();
    w->serviceId = m_strServiceID;
    w->task = m_task ? m_task : &CTradeSvcQvc2::TradeDataTask;
    w->dates = m_dates;
    w->accountTypes = m_accountTypes;
    if (m_pObject) {
        m_pObject->AddRef();
        w->object = m_pObject;
        for (int i = 0; i < m_pObject->GetAccCount(); ++i) {
            VTP_ACCOUNT_INFO a{};
            if (m_pObject->GetAccount(i, &a))
                if (std::unique_ptr<CHoldingHanlder> h = CHoldingHanlder::Create(w.get(), a))
                    w->handlers.push_back(std::move(h));
            std::memset(&a, 0, sizeof a);
        }
    }
    w->running.store(true);
    try {
        std::thread(WorkerMain, w).detach();
    } catch (const std::system_error&) {
        w->running.store(false);
        g_log.Write(kLogError, "CTradeSvcQvc2::StartThread() AfxBeginThread fail.");
        return 0;
    }
    m_worker = std::move(w);
    return 1;
}

int CTradeSvcQvc2::StopThread() {
    if (!m_worker)
        return 1;
    std::shared_ptr<Worker> w = std::move(m_worker);
    w->stop.store(true);
    if (ITSRequest* r = w->TakeRequest()) {
        r->Cancel();
        r->Release();
    }
    w->sync->changed.notify_all();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nStopWaitMs);
    while (w->running.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (w->running.load())
        g_log.Write(kLogError, "CTradeSvcQvc2::StopThread() worker of %s still running after %d ms; left to end by itself.",
                    m_strServiceID.GetString(), m_nStopWaitMs);
    m_accountTypes.clear();
    // The dates go with the worker; a worker still running keeps its own.
    m_dates = std::make_shared<CTradeDates>(m_strServiceID);
    return 1;
}

BOOL CTradeSvcQvc2::IsWorkerRunning() const { return m_worker && m_worker->running.load(); }

void CTradeSvcQvc2::MarkHoldingsForRefresh(int accountType) {
    if (m_worker)
        m_worker->refreshPending.fetch_or(1 << (accountType & 15));
}

void CTradeSvcQvc2::SignalRefresh() {
    if (m_worker)
        m_worker->Signal(Worker::kRefresh);
}

void CTradeSvcQvc2::SignalTradeDateCheck() {
    if (m_worker)
        m_worker->Signal(Worker::kTradeDate);
}

int* CTradeSvcQvc2::FindAccountType(int type, BOOL bCreate) {
    for (int& t : m_accountTypes)
        if (t == type)
            return &t;
    if (!bCreate)
        return nullptr;
    m_accountTypes.push_back(type);
    return &m_accountTypes.back();
}
