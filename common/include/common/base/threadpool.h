#pragma once
// The program's one pool of worker threads for short background jobs (the
// symbol search of the symbol boxes). A job is a callback with two
// arguments; the pool copies it into a record, queues the record and wakes
// its workers with a thread message (WM_POOL_TASK, one per job); a worker
// takes the oldest queued job, runs it and frees its record. Records are
// recycled through a free list and the table grows by 64 records when every
// record is in use.
//
// Two named mutexes guard the pool, shared with every running copy of the
// program: "ClientSync_ThreadPool" (slots, counts, free list, records) and
// "TaskQueue_ThreadPool" (the queue). Every wait for one of them ends after
// 120 seconds; the waiter then leaves the guarded state alone (a job is
// refused, a finished job's record stays in use) and logs the time-out.
//
// Start-up starts the pool with 1, 24 and 1024; jobs hand their results to
// the user-interface thread by their own means (a posted message).
#include "win32/types.h"

#include <cstdint>
#include <deque>
#include <vector>

#define WM_POOL_WAKE 1224   // posted to every worker when the pool is (re)started; ignored
#define WM_POOL_TASK 1225   // posted to every worker once per queued job

// The arguments are wide enough to carry a pointer.
using POOLJOBPROC = void (*)(uintptr_t arg1, uintptr_t arg2);

// One job record. A caller describes a job by the first three fields; the
// pool sets the fourth.
struct POOLJOB {
    uintptr_t nArg1 = 0;
    POOLJOBPROC pfnProc = nullptr;
    uintptr_t nArg2 = 0;
    LONG nFreePos = 0;   // the free-list entry that named this record
};

// One thread slot; a slot with thread id 0 is free.
struct POOLTHREADSLOT {
    HANDLE hThread = nullptr;
    DWORD dwThreadId = 0;
    BOOL bRetire = FALSE;
};

class CThreadPool {
public:
    static constexpr DWORD kLockWaitMs = 120000;   // every lock wait
    static constexpr DWORD kStopGraceMs = 60000;   // how long Stop waits for each worker
    static constexpr int kGrowBy = 64;             // records added when every one is in use

    CThreadPool();
    // Stops the pool and closes both mutexes.
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // The program's pool.
    static CThreadPool& Instance();

    // Sets the pool up with at least `minimum` workers, `maximum` thread slots
    // and `capacity` job records (when it has none yet). A second Start with
    // a larger minimum starts more workers, with a smaller one asks the
    // surplus to retire. FALSE for a zero minimum or a maximum below it.
    bool Start(int minimum, int maximum, int capacity);
    // Queues a copy of the job (its first three fields) and wakes the
    // workers. FALSE without a job, before the first Start or after Stop.
    bool Submit(const POOLJOB* job);
    // Drops the queued jobs, ends every worker (waiting up to 60 seconds for
    // each, then leaving it to end on its own) and frees the tables.
    void Stop();
    // The body of each worker thread.
    void WorkerLoop();

    // Running workers; -1 before the first Start and after Stop.
    int GetThreadCount() const;
    // The number of job records (and free-list entries).
    int GetRecordCapacity() const;
    // Jobs queued and not yet taken by a worker.
    int GetQueuedCount() const;
    // Records in use (queued or running).
    int GetBusyRecordCount() const;

private:
    bool LockPool() const;
    void UnlockPool() const;
    void StartThreads(int n);
    void RetireThreads(int n);
    // The slot of the calling thread, -1 when it has none. Pool lock held.
    int FindOwnSlot() const;
    void FreeSlot(int index);
    bool ShouldRetire();

    std::deque<POOLJOB*> m_queue;
    std::vector<LONG> m_freeList;
    std::vector<POOLTHREADSLOT> m_slots;
    int m_nThreadCount = -1;
    // A deque keeps every record where it is while the table grows, so the
    // queued pointers stay valid.
    std::deque<POOLJOB> m_records;
    int m_nCapacity = 0;
    HANDLE m_hQueueLock = nullptr;
    HANDLE m_hPoolLock = nullptr;
    // Set by a new worker once its message queue exists, so that the
    // messages posted after Start reach it.
    HANDLE m_hWorkerReady = nullptr;
    volatile LONG m_nRetireCount = 0;
    int m_nMaximum = 24;
};

// The thread entry of a worker: 1 without a pool, else runs the pool's loop
// and returns 0.
DWORD PoolWorkerEntry(LPVOID pool);
