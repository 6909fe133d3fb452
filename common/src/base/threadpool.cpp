// The worker pool: a queue of job records, a recycled record table and a
// few worker threads fed by thread messages.
#include "common/base/threadpool.h"

#include "qvlog/qvlog.h"
#include "win32/sync.h"
#include "win32/timeutil.h"
#include "win32/winuser.h"

#include <algorithm>

namespace {
CQVLog g_log("ThreadPool");

constexpr char kQueueLockName[] = "TaskQueue_ThreadPool";
constexpr char kPoolLockName[] = "ClientSync_ThreadPool";
// How long Start waits for a new worker to have its message queue.
constexpr DWORD kWorkerReadyMs = 10000;

// An abandoned mutex counts as taken: its owner ended without releasing it, and ownership has
// passed to this thread, which must release it. False means that nothing is held, so the caller
// must not unlock.
bool LockNamed(HANDLE mutex, const char* name) {
    if (!mutex)
        return false;
    DWORD r = WaitForSingleObject(mutex, CThreadPool::kLockWaitMs);
    if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED)
        return true;
    g_log.Write(QVLOG_ERROR, "%s: lock wait ended without the lock (%lu)", name, static_cast<unsigned long>(r));
    return false;
}
} // namespace

DWORD PoolWorkerEntry(LPVOID pool) {
    if (!pool)
        return 1;
    static_cast<CThreadPool*>(pool)->WorkerLoop();
    return 0;
}

CThreadPool::CThreadPool() {
    m_hPoolLock = CreateMutex(nullptr, FALSE, kPoolLockName);
    // Auto-reset: each signal satisfies one wait, so StartThreads can use the same event for one
    // worker after another.
    m_hWorkerReady = CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

CThreadPool::~CThreadPool() {
    Stop();
    if (m_hQueueLock) {
        CloseHandle(m_hQueueLock);
        m_hQueueLock = nullptr;
    }
    if (m_hPoolLock) {
        CloseHandle(m_hPoolLock);
        m_hPoolLock = nullptr;
    }
    if (m_hWorkerReady) {
        CloseHandle(m_hWorkerReady);
        m_hWorkerReady = nullptr;
    }
}

CThreadPool& CThreadPool::Instance() {
    static CThreadPool pool;
    return pool;
}

bool CThreadPool::LockPool() const { return LockNamed(m_hPoolLock, kPoolLockName); }

void CThreadPool::UnlockPool() const { ReleaseMutex(m_hPoolLock); }

bool CThreadPool::Start(int minimum, int maximum, int capacity) {
    if (minimum <= 0 || maximum < minimum)
        return false;
    if (!LockPool())
        return false;
    // The record capacity applies when the tables are made; a running pool
    // keeps its table, which only grows.
    if (m_records.empty())
        m_nCapacity = std::max(capacity, 0);
    // The slot table: a smaller maximum never drops the slot of a running worker.
    size_t slots = static_cast<size_t>(std::max(maximum, m_nThreadCount));
    if (m_slots.size() != slots)
        m_slots.resize(slots);
    m_nMaximum = maximum;
    // Stop leaves -1 here. Without the change to 0, a minimum of 2 would ask StartThreads for 2 -
    // (-1) = 3 workers.
    if (m_nThreadCount == -1)
        m_nThreadCount = 0;
    if (m_nThreadCount < minimum) {
        StartThreads(minimum - m_nThreadCount);
    } else if (m_nThreadCount == minimum) {
        UnlockPool();
        return true;
    } else {
        RetireThreads(m_nThreadCount - minimum);
    }
    // An entry that holds its own position marks that record as free, and -1 marks it as in use. A
    // new table therefore starts as 0, 1, 2 and so on.
    if (m_freeList.empty() && m_records.empty()) {
        m_freeList.resize(static_cast<size_t>(m_nCapacity));
        for (int i = 0; i < m_nCapacity; ++i)
            m_freeList[static_cast<size_t>(i)] = i;
        m_records.assign(static_cast<size_t>(m_nCapacity), POOLJOB{});
    }
    std::vector<DWORD> workers;
    for (const POOLTHREADSLOT& s : m_slots)
        if (s.dwThreadId)
            workers.push_back(s.dwThreadId);
    UnlockPool();
    // The queue lock is made once and kept until the pool is destroyed.
    if (!m_hQueueLock)
        m_hQueueLock = CreateMutex(nullptr, FALSE, kQueueLockName);
    // An idle worker sleeps in GetMessage and would not notice its retire mark. The wake message
    // makes it run ShouldRetire; a worker that stays ignores the message.
    for (DWORD id : workers)
        PostThreadMessage(id, WM_POOL_WAKE, 0, 0);
    return true;
}

// The caller holds the pool lock. Waiting for the new worker under it cannot deadlock, because
// WorkerLoop signals ready before it first takes a lock. The wait is needed because
// PostThreadMessage fails for a thread that has no message queue yet.
void CThreadPool::StartThreads(int n) {
    int index = std::max(m_nThreadCount, 0);
    int added = 0;
    while (added < n && index < static_cast<int>(m_slots.size())) {
        DWORD id = 0;
        HANDLE h = CreateThread(nullptr, 0, PoolWorkerEntry, this, 0, &id);
        if (!h)
            break;
        m_slots[static_cast<size_t>(index)] = POOLTHREADSLOT{h, id, FALSE};
        if (WaitForSingleObject(m_hWorkerReady, kWorkerReadyMs) != WAIT_OBJECT_0)
            g_log.Write(QVLOG_WARN, "worker %lu: no message queue yet", static_cast<unsigned long>(id));
        ++index;
        ++added;
    }
    // Counts just the threads that were created, so a failed CreateThread leaves the pool smaller
    // than asked.
    m_nThreadCount = index;
}

// Only marks workers, from the highest slot down; each one leaves by itself in ShouldRetire. With
// 5 running and a minimum of 3, slots 4 and 3 are marked and the retire count becomes 2. The
// caller holds the pool lock.
void CThreadPool::RetireThreads(int n) {
    int retired = 0;
    for (int i = m_nThreadCount - 1; i >= 0 && retired < n; --i) {
        POOLTHREADSLOT& s = m_slots[static_cast<size_t>(i)];
        if (s.dwThreadId) {
            s.bRetire = TRUE;
            ++retired;
        }
    }
    InterlockedExchange(&m_nRetireCount, retired);
}

bool CThreadPool::Submit(const POOLJOB* job) {
    if (!job || !LockPool())
        return false;
    // Empty tables mean that there is no started pool to take the job. Growth further down applies
    // only to a table that already exists.
    if (m_freeList.empty() || m_records.empty()) {
        UnlockPool();
        return false;
    }
    auto it = std::find_if(m_freeList.begin(), m_freeList.end(), [](LONG v) { return v != -1; });
    size_t entry = 0;
    if (it == m_freeList.end()) {
        size_t old = m_records.size();
        m_records.resize(old + kGrowBy);   // new records zeroed; old ones stay where they are
        m_freeList.resize(old + kGrowBy);
        for (size_t i = old; i < m_freeList.size(); ++i)
            m_freeList[i] = static_cast<LONG>(i);
        m_nCapacity = static_cast<int>(m_records.size());
        entry = old;
    } else {
        entry = static_cast<size_t>(it - m_freeList.begin());
    }
    LONG index = m_freeList[entry];
    POOLJOB* record = &m_records[static_cast<size_t>(index)];
    // The fields are copied, so the caller's job structure may be reused as soon as Submit
    // returns.
    record->nArg1 = job->nArg1;
    record->pfnProc = job->pfnProc;
    record->nArg2 = job->nArg2;
    // Tells the worker which free list entry to give back after the job.
    record->nFreePos = static_cast<LONG>(entry);
    m_freeList[entry] = -1;
    std::vector<DWORD> workers;
    for (const POOLTHREADSLOT& s : m_slots)
        if (s.dwThreadId)
            workers.push_back(s.dwThreadId);
    UnlockPool();

    // The pool lock is released before the queue lock is taken. No method here holds both at once,
    // so the two cannot deadlock against each other.
    if (!LockNamed(m_hQueueLock, kQueueLockName)) {
        // Not queued: the record goes back to the free list.
        if (LockPool()) {
            if (entry < m_freeList.size()) {
                m_freeList[entry] = index;
                *record = POOLJOB{};
            }
            UnlockPool();
        }
        return false;
    }
    m_queue.push_back(record);
    ReleaseMutex(m_hQueueLock);
    // Every worker is told, and the first to reach the queue takes the job. With three workers and
    // one job, the other two find the queue empty and go back to waiting.
    for (DWORD id : workers)
        PostThreadMessage(id, WM_POOL_TASK, 0, 0);
    return true;
}

// The caller must hold the pool lock. The result is -1 for a thread whose slot has been freed,
// such as a worker that Stop gave up on.
int CThreadPool::FindOwnSlot() const {
    DWORD me = GetCurrentThreadId();
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].dwThreadId == me)
            return static_cast<int>(i);
    return -1;
}

// Closing the handle does not end the thread. Clearing the thread id is what tells Stop that the
// worker is gone, so this needs the pool lock.
void CThreadPool::FreeSlot(int index) {
    POOLTHREADSLOT& s = m_slots[static_cast<size_t>(index)];
    if (s.hThread)
        CloseHandle(s.hThread);
    s = POOLTHREADSLOT{};
}

bool CThreadPool::ShouldRetire() {
    // Exchanging 0 for 0 is an atomic read. It spares the workers the pool lock on each message
    // while nobody has to retire.
    if (InterlockedCompareExchange(&m_nRetireCount, 0, 0) == 0)
        return false;
    if (!LockPool())
        return false;
    int slot = FindOwnSlot();
    bool retire = slot >= 0 && m_slots[static_cast<size_t>(slot)].bRetire;
    if (retire) {
        FreeSlot(slot);
        InterlockedDecrement(&m_nRetireCount);
        --m_nThreadCount;
    }
    UnlockPool();
    return retire;
}

void CThreadPool::WorkerLoop() {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the thread's queue exists from here on
    SetEvent(m_hWorkerReady);
    for (;;) {
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1 || msg.message == WM_QUIT)
            break;
        // Tested before the message type, so a wake message is enough to retire a worker. A task
        // message dropped here loses no job, since the job stays in the queue and the other
        // workers have their own messages.
        if (ShouldRetire())
            return;
        if (msg.message != WM_POOL_TASK)
            continue;
        POOLJOB* record = nullptr;
        if (!LockNamed(m_hQueueLock, kQueueLockName))
            continue;
        if (!m_queue.empty()) {
            record = m_queue.front();
            m_queue.pop_front();
        }
        ReleaseMutex(m_hQueueLock);
        if (!record)
            continue;
        // The job runs with neither lock held, so it may call Submit itself and does not hold up
        // other workers.
        if (record->pfnProc)
            record->pfnProc(record->nArg1, record->nArg2);
        if (!LockPool())
            continue;   // the record stays in use; the table grows past it
        // A worker that Stop gave up on no longer has a slot, and the tables
        // it took its record from are gone.
        if (FindOwnSlot() >= 0 && !m_records.empty()) {
            // The position must be read before the record is cleared, because clearing wipes
            // nFreePos as well.
            size_t pos = static_cast<size_t>(record->nFreePos);
            if (pos < m_freeList.size())
                m_freeList[pos] = static_cast<LONG>(pos);
            *record = POOLJOB{};
        }
        UnlockPool();
    }
    // Reached on WM_QUIT or a GetMessage failure. Freeing the slot is the sign that Stop polls
    // for.
    if (!LockPool())
        return;
    int slot = FindOwnSlot();
    if (slot >= 0) {
        FreeSlot(slot);
        --m_nThreadCount;
    }
    UnlockPool();
}

// Jobs still queued are dropped without being run; a job already running is given time to finish.
// The workers are then ended one after another, and the tables go last.
void CThreadPool::Stop() {
    if (m_hQueueLock && LockNamed(m_hQueueLock, kQueueLockName)) {
        m_queue.clear();
        ReleaseMutex(m_hQueueLock);
    }
    if (!LockPool())
        return;
    size_t slots = m_slots.size();
    UnlockPool();
    for (size_t i = 0; i < slots; ++i) {
        if (!LockPool())
            return;
        DWORD id = i < m_slots.size() ? m_slots[i].dwThreadId : 0;
        ULONGLONG posted = GetTickCount64();
        if (id)
            PostThreadMessage(id, WM_QUIT, 1, 0);
        UnlockPool();
        if (!id)
            continue;
        for (;;) {
            if (!LockPool())
                return;
            bool gone = i >= m_slots.size() || m_slots[i].dwThreadId != id;
            // The grace period starts anew with each worker's quit message, so three stuck workers
            // can hold Stop up for three periods.
            if (!gone && GetTickCount64() - posted >= kStopGraceMs) {
                // Threads cannot be ended from outside here: the worker is
                // left to finish its job and finds its slot gone.
                g_log.Write(QVLOG_ERROR, "worker %lu did not end within %lu ms; left running",
                            static_cast<unsigned long>(id), static_cast<unsigned long>(kStopGraceMs));
                FreeSlot(static_cast<int>(i));
                gone = true;
            }
            UnlockPool();
            if (gone)
                break;
            // Sleeps without the pool lock, which the worker needs in order to free its slot.
            Sleep(100);
        }
    }
    if (!LockPool())
        return;
    // Marks the pool as stopped. With the tables emptied below, a later Start builds them afresh
    // with its own capacity.
    m_nThreadCount = -1;
    InterlockedExchange(&m_nRetireCount, 0);
    m_freeList.clear();
    m_freeList.shrink_to_fit();
    m_records.clear();
    m_records.shrink_to_fit();
    m_slots.clear();
    m_slots.shrink_to_fit();
    UnlockPool();
}

int CThreadPool::GetThreadCount() const {
    // -1 can mean a stopped pool as well as a lock that was not obtained.
    if (!LockPool())
        return -1;
    int n = m_nThreadCount;
    UnlockPool();
    return n;
}

int CThreadPool::GetRecordCapacity() const {
    if (!LockPool())
        return 0;
    int n = static_cast<int>(m_records.size());
    UnlockPool();
    return n;
}

int CThreadPool::GetQueuedCount() const {
    if (!m_hQueueLock || !LockNamed(m_hQueueLock, kQueueLockName))
        return 0;
    int n = static_cast<int>(m_queue.size());
    ReleaseMutex(m_hQueueLock);
    return n;
}

int CThreadPool::GetBusyRecordCount() const {
    if (!LockPool())
        return 0;
    // Counts the records of queued jobs as well as running ones, since an entry turns -1 in
    // Submit.
    int n = static_cast<int>(std::count(m_freeList.begin(), m_freeList.end(), -1));
    UnlockPool();
    return n;
}
