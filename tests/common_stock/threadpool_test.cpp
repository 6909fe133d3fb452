// The worker pool: refused starts, jobs run in order with their arguments,
// the record table's growth, jobs without a callback, retiring workers and
// the stop that waits for a running job.
#include "common/base/threadpool.h"
#include "win32/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the jobs of one test record, and the events they wait on or set.
struct JobLog {
    std::mutex m;
    std::vector<std::pair<uintptr_t, uintptr_t>> calls;
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);   // a blocking job waits for it
    HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);   // set by a blocking job
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);      // set by the last job
    CThreadPool* pool = nullptr;
    std::atomic<int> busySeen{-1};
    ~JobLog() {
        CloseHandle(release);
        CloseHandle(started);
        CloseHandle(done);
    }
};

void Record(uintptr_t log, uintptr_t value) {
    auto* l = reinterpret_cast<JobLog*>(log);
    std::lock_guard lk(l->m);
    l->calls.emplace_back(log, value);
}
void Block(uintptr_t log, uintptr_t) {
    auto* l = reinterpret_cast<JobLog*>(log);
    SetEvent(l->started);
    WaitForSingleObject(l->release, 60000);
}
void Finish(uintptr_t log, uintptr_t) { SetEvent(reinterpret_cast<JobLog*>(log)->done); }
void CountBusy(uintptr_t log, uintptr_t) {
    auto* l = reinterpret_cast<JobLog*>(log);
    l->busySeen = l->pool->GetBusyRecordCount();
    SetEvent(l->done);
}
void BlockThenFinish(uintptr_t log, uintptr_t) {
    auto* l = reinterpret_cast<JobLog*>(log);
    SetEvent(l->started);
    WaitForSingleObject(l->release, 60000);
    SetEvent(l->done);
}

POOLJOB Job(JobLog& log, POOLJOBPROC proc, uintptr_t value = 0) {
    POOLJOB j;
    j.nArg1 = reinterpret_cast<uintptr_t>(&log);
    j.pfnProc = proc;
    j.nArg2 = value;
    return j;
}

// Waits (bounded) until the pool's thread count is `n`.
bool WaitForThreads(const CThreadPool& pool, int n) {
    for (int i = 0; i < 500; ++i) {
        if (pool.GetThreadCount() == n)
            return true;
        Sleep(10);
    }
    return false;
}

TEST(ThreadPool, RefusesAZeroMinimumOrAMaximumBelowIt) {
    const struct {
        int minimum, maximum, capacity;
        bool ok;
    } cases[] = {{0, 24, 1024, false}, {5, 4, 1024, false}, {1, 1, 8, true}};
    for (const auto& c : cases) {
        CThreadPool pool;
        EXPECT_EQ(pool.Start(c.minimum, c.maximum, c.capacity), c.ok) << c.minimum << "," << c.maximum;
        EXPECT_EQ(pool.GetThreadCount(), c.ok ? c.minimum : -1);
    }
}

TEST(ThreadPool, RefusesJobsBeforeStartAfterStopAndWithoutAJob) {
    JobLog log;
    CThreadPool pool;
    POOLJOB j = Job(log, Record);
    EXPECT_FALSE(pool.Submit(&j));
    ASSERT_TRUE(pool.Start(1, 24, 16));
    EXPECT_FALSE(pool.Submit(nullptr));
    pool.Stop();
    EXPECT_EQ(pool.GetThreadCount(), -1);
    EXPECT_FALSE(pool.Submit(&j));
    EXPECT_TRUE(log.calls.empty());
}

TEST(ThreadPool, RunsJobsInOrderWithTheirArgumentsAndRecyclesRecords) {
    JobLog log;
    CThreadPool pool;
    ASSERT_TRUE(pool.Start(1, 24, 4));
    EXPECT_EQ(pool.GetThreadCount(), 1);
    for (uintptr_t v = 1; v <= 10; ++v) {   // more jobs than records, one after the other
        POOLJOB j = Job(log, Record, v);
        ASSERT_TRUE(pool.Submit(&j));
    }
    POOLJOB fin = Job(log, Finish);
    ASSERT_TRUE(pool.Submit(&fin));
    ASSERT_EQ(WaitForSingleObject(log.done, 30000), WAIT_OBJECT_0);
    pool.Stop();
    ASSERT_EQ(log.calls.size(), 10u);
    for (uintptr_t v = 1; v <= 10; ++v) {
        EXPECT_EQ(log.calls[v - 1].first, reinterpret_cast<uintptr_t>(&log));
        EXPECT_EQ(log.calls[v - 1].second, v);
    }
}

TEST(ThreadPool, GrowsTheRecordTableBy64WhenEveryRecordIsInUse) {
    JobLog log;
    CThreadPool pool;
    ASSERT_TRUE(pool.Start(1, 24, 1024));
    EXPECT_EQ(pool.GetRecordCapacity(), 1024);
    POOLJOB block = Job(log, Block);
    ASSERT_TRUE(pool.Submit(&block));
    ASSERT_EQ(WaitForSingleObject(log.started, 30000), WAIT_OBJECT_0);
    for (uintptr_t v = 1; v <= 1023; ++v) {
        POOLJOB j = Job(log, Record, v);
        ASSERT_TRUE(pool.Submit(&j));
    }
    EXPECT_EQ(pool.GetRecordCapacity(), 1024);
    POOLJOB fin = Job(log, Finish);
    ASSERT_TRUE(pool.Submit(&fin));   // the 1025th record in use
    EXPECT_EQ(pool.GetRecordCapacity(), 1088);
    EXPECT_EQ(pool.GetBusyRecordCount(), 1025);
    SetEvent(log.release);
    ASSERT_EQ(WaitForSingleObject(log.done, 60000), WAIT_OBJECT_0);
    pool.Stop();
    EXPECT_EQ(log.calls.size(), 1023u);
}

TEST(ThreadPool, AJobWithoutACallbackIsTakenAndItsRecordFreed) {
    JobLog log;
    CThreadPool pool;
    log.pool = &pool;
    ASSERT_TRUE(pool.Start(1, 24, 8));
    POOLJOB empty = Job(log, nullptr, 5);
    POOLJOB count = Job(log, CountBusy);
    ASSERT_TRUE(pool.Submit(&empty));
    ASSERT_TRUE(pool.Submit(&count));
    ASSERT_EQ(WaitForSingleObject(log.done, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(log.busySeen.load(), 1);   // only the counting job's own record
    EXPECT_EQ(pool.GetQueuedCount(), 0);
    pool.Stop();
    EXPECT_TRUE(log.calls.empty());
}

TEST(ThreadPool, ASmallerMinimumRetiresTheSurplusAndALargerOneStartsMore) {
    CThreadPool pool;
    ASSERT_TRUE(pool.Start(3, 24, 8));
    EXPECT_EQ(pool.GetThreadCount(), 3);
    ASSERT_TRUE(pool.Start(1, 24, 8));
    EXPECT_TRUE(WaitForThreads(pool, 1));
    ASSERT_TRUE(pool.Start(2, 24, 8));
    EXPECT_EQ(pool.GetThreadCount(), 2);
    EXPECT_TRUE(pool.Start(2, 24, 8));   // the same minimum: nothing changes
    EXPECT_EQ(pool.GetThreadCount(), 2);
    JobLog log;
    POOLJOB fin = Job(log, Finish);
    ASSERT_TRUE(pool.Submit(&fin));
    EXPECT_EQ(WaitForSingleObject(log.done, 30000), WAIT_OBJECT_0);
    pool.Stop();
    EXPECT_EQ(pool.GetThreadCount(), -1);
}

TEST(ThreadPool, StopLetsARunningJobFinishAndDropsTheQueuedOnes) {
    JobLog log;
    CThreadPool pool;
    ASSERT_TRUE(pool.Start(1, 24, 8));
    POOLJOB slow = Job(log, BlockThenFinish);
    ASSERT_TRUE(pool.Submit(&slow));
    ASSERT_EQ(WaitForSingleObject(log.started, 30000), WAIT_OBJECT_0);
    for (uintptr_t v = 1; v <= 3; ++v) {
        POOLJOB j = Job(log, Record, v);
        ASSERT_TRUE(pool.Submit(&j));
    }
    ASSERT_EQ(pool.GetQueuedCount(), 3);
    // The running job ends only once Stop has dropped the queued ones.
    std::thread releaser([&] {
        for (int i = 0; i < 3000 && pool.GetQueuedCount() != 0; ++i) Sleep(10);
        SetEvent(log.release);
    });
    pool.Stop();
    releaser.join();
    EXPECT_EQ(WaitForSingleObject(log.done, 0), WAIT_OBJECT_0);   // finished before Stop returned
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(pool.GetThreadCount(), -1);
    EXPECT_EQ(pool.GetRecordCapacity(), 0);
}

} // namespace
