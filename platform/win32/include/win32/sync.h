#pragma once
// Threads and synchronisation: critical sections, events, mutexes (named ones
// shared with other processes of this user), semaphores, waits, interlocked
// operations, threads, and MFC's wrappers of them.
#include "win32/types.h"
#include "win32/winerror.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#ifndef WAIT_TIMEOUT
#define WAIT_TIMEOUT 258L
#endif
#define STILL_ACTIVE 259u
#define MAXIMUM_WAIT_OBJECTS 64
#define CREATE_SUSPENDED 0x00000004u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15

struct SECURITY_ATTRIBUTES;

// ---- Critical sections (recursive, as on Windows) ----
struct CRITICAL_SECTION {
    void* impl;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION cs);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);

// ---- Waitable objects ----
// Names: events and semaphores with the same name are the same object within
// this process. A named mutex is also shared with every other process of this
// user (a lock file in the runtime folder): CreateMutex sets
// ERROR_ALREADY_EXISTS when the name is already held open here or elsewhere,
// and owning it excludes owners in other processes too.
HANDLE CreateEvent(SECURITY_ATTRIBUTES* sa, BOOL manualReset, BOOL initialState, LPCSTR name);
HANDLE OpenEvent(DWORD access, BOOL inherit, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

HANDLE CreateMutex(SECURITY_ATTRIBUTES* sa, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutex(DWORD access, BOOL inherit, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateSemaphore(SECURITY_ATTRIBUTES* sa, LONG initialCount, LONG maximumCount, LPCSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
// A second handle to the same object (same process only).
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target,
                     DWORD access, BOOL inherit, DWORD options);

#define SYNCHRONIZE 0x00100000u
#define EVENT_ALL_ACCESS 0x001F0003u
#define EVENT_MODIFY_STATE 0x0002u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

// ---- Threads ----
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
// The handle is waitable and signalled when the thread has ended.
HANDLE CreateThread(SECURITY_ATTRIBUTES* sa, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs, then its exit code.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Ends the calling thread (a thread started by these calls) with `exitCode`,
// unwinding its stack.
[[noreturn]] void ExitThread(DWORD exitCode);
// A thread cannot be stopped from outside on this system: fails with
// ERROR_NOT_SUPPORTED (and says so on stderr); the thread keeps running.
// Callers that would end a thread by force after a time-out use StopThread.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// Asks a thread started by these calls to stop and waits up to `timeoutMs`
// for it to end. The thread sees the request through IsThreadStopRequested()
// or its GetThreadStopEvent() (a manual-reset event it may wait on with its
// other handles). TRUE when the thread has ended; otherwise FALSE with
// WAIT_TIMEOUT, the thread is left running, and a line naming `who` and the
// thread goes to stderr and to the reporter (win32::SetThreadStopReporter).
BOOL StopThread(HANDLE thread, DWORD timeoutMs, LPCSTR who = nullptr);
// For the calling thread: has StopThread asked it to stop?
BOOL IsThreadStopRequested();
// For the calling thread: its stop event (null for threads not started by
// these calls); owned by the thread, closed when it ends.
HANDLE GetThreadStopEvent();
HANDLE GetCurrentThread();   // the pseudo handle (HANDLE)-2
DWORD GetCurrentThreadId();
// Priorities are kept per handle and reported back; the system's scheduling is
// not changed (no permission is needed).
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// C run-time threads. _beginthread's handle closes itself when the thread
// ends; -1 on failure. _beginthreadex's handle must be closed by the caller;
// 0 on failure.
uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* arg);
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* arg,
                         unsigned initFlag, unsigned* threadId);
void _endthread();
void _endthreadex(unsigned exitCode);

// ---- Interlocked operations ----
inline LONG InterlockedIncrement(volatile LONG* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(volatile LONG* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(volatile LONG* p, LONG v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchangeAdd(volatile LONG* p, LONG v) { return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
inline LONGLONG InterlockedIncrement64(volatile LONGLONG* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONGLONG InterlockedDecrement64(volatile LONGLONG* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONGLONG InterlockedExchange64(volatile LONGLONG* p, LONGLONG v) {
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID v) {
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand) {
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// ---- MFC synchronisation classes ----
class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject();
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;
    virtual BOOL Lock(DWORD timeout = INFINITE);
    virtual BOOL Unlock() = 0;
    operator HANDLE() const { return m_hObject; }
    HANDLE m_hObject = nullptr;
};

class CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;
    BOOL Lock() { EnterCriticalSection(&m_sect); return TRUE; }
    // A critical section has no time-out: any value waits.
    BOOL Lock(DWORD) override { return Lock(); }
    BOOL Unlock() override { LeaveCriticalSection(&m_sect); return TRUE; }
    operator CRITICAL_SECTION*() { return &m_sect; }
    CRITICAL_SECTION m_sect;
};

class CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr, SECURITY_ATTRIBUTES* sa = nullptr);
    ~CMutex() override;
    BOOL Unlock() override;
};

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                    SECURITY_ATTRIBUTES* sa = nullptr);
    ~CEvent() override;
    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL PulseEvent();
    BOOL Unlock() override { return TRUE; }
};

class CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG initialCount = 1, LONG maxCount = 1, LPCSTR name = nullptr,
                        SECURITY_ATTRIBUTES* sa = nullptr);
    ~CSemaphore() override;
    BOOL Unlock() override;
    BOOL Unlock(LONG count, LONG* prevCount = nullptr);
};

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }
private:
    CSyncObject* m_pObject;
    BOOL m_bAcquired = FALSE;
};

// Sleeps the calling thread (real time; Sleep(0) yields).
void Sleep(DWORD milliseconds);

namespace win32 {
// Where StopThread's lines about threads that did not stop go besides stderr
// (the program log); null: stderr only.
void SetThreadStopReporter(void (*reporter)(const char* line));
} // namespace win32
