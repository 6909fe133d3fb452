/*
 * Exercises the Win32-style events, mutexes, threads, semaphores, critical sections and
 * interlocked calls, mostly through their return values and GetLastError. Blocking is observed
 * with short timeouts, and a second thread supplies the other side where ownership or wake-up
 * matters. The named mutex is also tried across processes: one test starts this program again with
 * a filter that runs just NamedMutexSecondInstance, passes the name and a pipe through the
 * environment, and reads the verdict from the exit code.
 */
#include "win32/mutexint.h"
#include "win32/sync.h"
#include "win32/timeutil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process id keeps two runs of the tests at the same time from meeting in one named object.
std::string UniqueName(const char* base) { return std::string(base) + "-" + std::to_string(::getpid()); }

long ElapsedMs(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

TEST(Sync, EventsAutoAndManualWithTimeouts) {
    // The second argument picks manual reset, the third the starting state: this event starts
    // clear, the next one starts set.
    HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE autoEv = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(manual, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(manual, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    // A few milliseconds under 50, so that a slightly early wake-up or the cut to whole
    // milliseconds does not fail the test.
    EXPECT_GE(ElapsedMs(start), 45);
    // An auto-reset event lets one wait through, then resets.
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // A manual-reset event stays set until reset.
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // Another thread's SetEvent wakes a wait on several objects.
    HANDLE both[2] = {manual, autoEv};
    // The delay lets the main thread block first. The wait returns index 1, for autoEv, and in
    // doing so resets that event again.
    std::thread t([&] {
        Sleep(30);
        SetEvent(autoEv);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 5000), WAIT_OBJECT_0 + 1);
    t.join();
    // Waiting for all needs every one.
    SetEvent(manual);
    // manual is set but autoEv was used up by the wait above, so the pair is incomplete until the
    // next SetEvent.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(autoEv);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);

    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_TRUE(CloseHandle(autoEv));
    // A closed handle stays invalid.
    EXPECT_FALSE(CloseHandle(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(manual));
}

TEST(Sync, NamedEventsShareOneObject) {
    const std::string name = UniqueName("ev");
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, name.c_str());
    // A successful create also sets the last error: ERROR_SUCCESS means a new object,
    // ERROR_ALREADY_EXISTS a handle to an existing one.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE b = CreateEvent(nullptr, TRUE, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetEvent(a);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
    CloseHandle(a);
    CloseHandle(b);
}

TEST(Sync, MutexIsRecursiveAndOwned) {
    // Creating with TRUE counts as the first entry and the wait as the second, so exactly two
    // releases succeed further down and the third fails.
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // the owner enters again
    std::atomic<DWORD> other{0};
    std::thread t([&] {
        // Both results travel in one number: a timeout (258) and a refused release
        // (ERROR_NOT_OWNER, 288) give 258 + 1000 * 288 = 288258.
        other = WaitForSingleObject(m, 30);
        if (!ReleaseMutex(m))
            other = other + 1000 * GetLastError();
    });
    t.join();
    EXPECT_EQ(other.load(), static_cast<DWORD>(WAIT_TIMEOUT) + 1000 * static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    // With the count back at zero, another thread can take the mutex. It releases it before
    // ending, so the mutex is not left owned by a finished thread.
    std::thread u([&] {
        other = WaitForSingleObject(m, 1000);
        ReleaseMutex(m);
    });
    u.join();
    EXPECT_EQ(other.load(), WAIT_OBJECT_0);
    CloseHandle(m);
}

// Run in a second process by the test below: a second instance of the program.
TEST(Sync, NamedMutexSecondInstance) {
    // In a normal run of all the tests the variable is absent and this test skips itself.
    const char* name = std::getenv("SORVIK_TEST_MUTEX");
    if (!name)
        GTEST_SKIP() << "run by NamedMutexIsSharedWithOtherProcesses";
    // The name exists, and the mutex cannot be taken while the first holds it.
    HANDLE h = CreateMutex(nullptr, TRUE, name);
    // Each failed check sets its own bit, because the first process sees nothing but the exit
    // code: 6, for example, means that both waits went wrong.
    int code = 0;
    if (!h || GetLastError() != ERROR_ALREADY_EXISTS)
        code |= 1;
    if (WaitForSingleObject(h, 50) != static_cast<DWORD>(WAIT_TIMEOUT))
        code |= 2;
    // Tell the first instance that it may release the mutex now.
    if (const char* fd = std::getenv("SORVIK_TEST_MUTEX_FD")) {
        // Sent only after the wait above has ended, so the first process cannot release the mutex
        // too early.
        const char byte = 1;
        if (write(std::atoi(fd), &byte, 1) != 1)
            code |= 8;
    }
    // Once the first releases it, it can.
    if (WaitForSingleObject(h, 10000) != WAIT_OBJECT_0)
        code |= 4;
    // Leaves at once with the code, past the test framework's own result and the exit handlers.
    // The mutex is still owned at this point and has to be given up by the process ending.
    _exit(code);
}

TEST(Sync, NamedMutexIsSharedWithOtherProcesses) {
    const std::string name = UniqueName("Global\\E24078EE-test");
    HANDLE m = CreateMutex(nullptr, TRUE, name.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    // Made before the fork so that both processes have it; the write end stays open across execl
    // and is found again by its number.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        setenv("SORVIK_TEST_MUTEX", name.c_str(), 1);
        setenv("SORVIK_TEST_MUTEX_FD", std::to_string(ready[1]).c_str(), 1);
        execl("/proc/self/exe", "test_win32", "--gtest_filter=Sync.NamedMutexSecondInstance", nullptr);
        // Reached only when execl fails; 99 cannot be confused with the bits of the second
        // instance, which add up to 15 at most.
        _exit(99);
    }
    // With this copy closed, the read below returns 0 if the second instance dies without writing,
    // instead of blocking for good.
    close(ready[1]);
    // The mutex is held until the second instance has seen that it cannot take it,
    // however long that instance takes to start.
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_TRUE(ReleaseMutex(m));
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only for a process that exited by itself, so a signal must stop
    // the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CloseHandle(m);

    // With every holder gone the name is new again.
    HANDLE again = CreateMutex(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE opened = OpenMutex(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(again);
    // Both handles are closed, so the name must have gone with the last of them.
    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Sync, ThreadsReportExitCodes) {
    HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 7; }, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(t);

    // The gate holds the second thread in its wait, so that the checks for a running thread do not
    // depend on timing.
    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD tid = 0;
    HANDLE s = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD {
            WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
            // The largest 32-bit code must come back whole, not cut to a byte or taken for an
            // error.
            ExitThread(0xFFFFFFFF);
        },
        gate, 0, &tid);
    EXPECT_NE(tid, 0u);
    EXPECT_NE(tid, GetCurrentThreadId());
    EXPECT_TRUE(GetExitCodeThread(s, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(s, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // The request is refused and the thread runs on: it still passes the gate and ends with its
    // own code, not with 0.
    EXPECT_FALSE(TerminateThread(s, 0));
    SetEvent(gate);
    EXPECT_EQ(WaitForSingleObject(s, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(s, &code);
    EXPECT_EQ(code, 0xFFFFFFFFu);
    CloseHandle(s);
    CloseHandle(gate);

    // Made suspended without asking for its id: it runs only once resumed,
    // whether or not it had started by then.
    for (const bool early : {true, false}) {
        // Static because a lambda that serves as a plain function pointer cannot capture; it is
        // therefore set back on each pass.
        static std::atomic<DWORD> runner{0};
        runner = 0;
        HANDLE r = CreateThread(
            nullptr, 0, [](LPVOID) -> DWORD {
                runner = GetCurrentThreadId();
                return 9;
            },
            nullptr, CREATE_SUSPENDED, nullptr);
        ASSERT_NE(r, nullptr);
        // One pass resumes at once, perhaps before the new thread has started; the other gives it
        // 20 ms to start and reach its suspended state.
        if (!early) Sleep(20);
        EXPECT_EQ(runner.load(), 0u);
        // The result is the suspend count before the call, so 1 means this call set the thread
        // going.
        EXPECT_EQ(ResumeThread(r), 1u);
        EXPECT_EQ(WaitForSingleObject(r, 5000), WAIT_OBJECT_0);
        EXPECT_NE(runner.load(), 0u);
        EXPECT_NE(runner.load(), GetCurrentThreadId());
        EXPECT_TRUE(GetExitCodeThread(r, &code));
        EXPECT_EQ(code, 9u);
        CloseHandle(r);
    }

    static std::atomic<int> ran{0};
    ran = 0;
    ASSERT_NE(_beginthread([](void*) { ran = 1; }, 0, nullptr), static_cast<uintptr_t>(-1));
    // Nothing is waited on here, so the flag is polled, for 500 * 2 ms or about one second at the
    // least.
    for (int i = 0; i < 500 && ran == 0; ++i)
        Sleep(2);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST));
}

TEST(Sync, CriticalSectionsAndLocks) {
    CCriticalSection cs;
    // A plain long, not an atomic: the total of 4 * 1000 relies on the lock alone to keep
    // increments from being lost.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 1000; ++k) {
                CSingleLock lock(&cs, TRUE);
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 4000);

    // Starts clear and stays set once set. The lock below is built without TRUE, so it takes
    // nothing until Lock is called.
    CEvent ev(FALSE, TRUE);
    CSingleLock wait(&ev);
    EXPECT_FALSE(wait.Lock(10));
    ev.SetEvent();
    EXPECT_TRUE(wait.Lock(10));

    // The value goes 0, 1, 5, 9, 8. Exchange and compare-exchange return the old value, increment
    // and decrement the new one.
    volatile LONG n = 0;
    EXPECT_EQ(InterlockedIncrement(&n), 1);
    EXPECT_EQ(InterlockedExchange(&n, 5), 1);
    EXPECT_EQ(InterlockedCompareExchange(&n, 9, 5), 5);
    EXPECT_EQ(InterlockedDecrement(&n), 8);
}

TEST(Sync, SemaphoresCountWithinTheirMaximum) {
    // Starts at 1 with a maximum of 3; the first wait brings it to 0, which is why the release of
    // 2 reports 0 as the previous count.
    HANDLE s = CreateSemaphore(nullptr, 1, 3, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 0);
    // Past the maximum, also by a count so large that adding it would overflow.
    EXPECT_FALSE(ReleaseSemaphore(s, 2, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS_OR_LIMIT));
    EXPECT_FALSE(ReleaseSemaphore(s, 0x7FFFFFFF, nullptr));
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
    // A previous count of 2 shows that the three refused releases changed nothing.
    EXPECT_EQ(previous, 2);
    EXPECT_TRUE(CloseHandle(s));
}

TEST(Sync, MutexIntKeepsTheLastValueForEveryThread) {
    CMutexInt value;
    EXPECT_EQ(value.Get(), 0);
    // The extremes, -1 and 0 are included so that no value can double as a marker for "not set".
    for (int v : {1, -1, INT_MIN, INT_MAX, 0}) {
        value.Set(v);
        EXPECT_EQ(value.Get(), v);
    }
    // A value set on one thread is what another reads.
    std::thread writer([&] { value = 7; });
    writer.join();
    EXPECT_EQ(static_cast<int>(value), 7);
    std::thread([&] { EXPECT_EQ(value.Get(), 7); }).join();
}
