// Critical sections, events, mutexes, semaphores, waits and threads.
#include "win32/sync.h"

#include "kernel.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

using win32::kernel::Kind;
using win32::kernel::Object;
using win32::kernel::SyncMutex;
using win32::kernel::kCurrentProcess;
using win32::kernel::kCurrentThread;

namespace {

// ---- objects ----

class EventObj : public Object {
public:
    EventObj(bool manual, bool state) : Object(Kind::Event), manual(manual), signaled(state) {}
    bool Waitable() const override { return true; }
    bool Ready(DWORD) override { return signaled; }
    void Acquire(DWORD) override { if (!manual) signaled = false; }
    const bool manual;
    bool signaled;
};

// The shared part of a named mutex: lock files in the runtime folder. `openFd`
// holds a shared lock while this process has the name open; `ownFd` holds an
// exclusive lock while a thread of this process owns the mutex.
struct NamedMutexFiles {
    int openFd = -1;
    int ownFd = -1;
    ~NamedMutexFiles() {
        if (ownFd >= 0) ::close(ownFd);
        if (openFd >= 0) ::close(openFd);
    }
};

class MutexObj : public Object {
public:
    MutexObj() : Object(Kind::Mutex) {}
    bool Waitable() const override { return true; }
    bool Ready(DWORD tid) override {
        if (owner == tid)
            return true;
        if (owner != 0)
            return false;
        if (!files)
            return true;
        if (!fileHeld)
            fileHeld = ::flock(files->ownFd, LOCK_EX | LOCK_NB) == 0;
        return fileHeld;
    }
    void Acquire(DWORD tid) override {
        owner = tid;
        ++count;
    }
    bool NeedsPolling() const override { return files != nullptr; }
    // Gives back the file lock when a wait for all objects did not take it.
    void NotTaken() override {
        if (owner == 0 && fileHeld) {
            ::flock(files->ownFd, LOCK_UN);
            fileHeld = false;
        }
    }
    DWORD owner = 0;
    unsigned count = 0;
    bool fileHeld = false;
    std::unique_ptr<NamedMutexFiles> files;
    std::string name;
};

class SemaphoreObj : public Object {
public:
    SemaphoreObj(LONG c, LONG m) : Object(Kind::Semaphore), count(c), max(m) {}
    bool Waitable() const override { return true; }
    bool Ready(DWORD) override { return count > 0; }
    void Acquire(DWORD) override { --count; }
    LONG count;
    const LONG max;
};

class ThreadObj : public Object {
public:
    ThreadObj() : Object(Kind::Thread) {}
    bool Waitable() const override { return true; }
    bool Ready(DWORD) override { return done; }
    bool done = false;
    bool suspended = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD tid = 0;
    int priority = THREAD_PRIORITY_NORMAL;
    std::condition_variable resumeCv;
    bool stopRequested = false;   // set by StopThread
    HANDLE stopEvent = nullptr;   // made by the thread's GetThreadStopEvent
};

void (*g_threadReporter)(const char*) = nullptr;

std::mutex g_namesMutex;
std::map<std::string, std::weak_ptr<EventObj>> g_events;
std::map<std::string, std::weak_ptr<MutexObj>> g_mutexes;
std::map<std::string, std::weak_ptr<SemaphoreObj>> g_semaphores;

template <class T>
std::shared_ptr<T> FindNamed(std::map<std::string, std::weak_ptr<T>>& table, const std::string& name) {
    auto it = table.find(name);
    if (it == table.end())
        return nullptr;
    std::shared_ptr<T> p = it->second.lock();
    if (!p)
        table.erase(it);
    return p;
}

HANDLE InsertOrFail(std::shared_ptr<Object> obj) {
    HANDLE h = win32::kernel::Insert(std::move(obj));
    if (!h)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

int OpenLockFile(const std::string& dir, const std::string& file) {
    std::string path = dir + "/" + file;
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Opens the lock files of a named mutex. `existed` tells whether another
// process has the name open. False (and the last error set) on failure.
bool OpenNamedMutexFiles(const std::string& name, bool createIfNew, NamedMutexFiles& files, bool& existed) {
    std::string dir = win32::kernel::RuntimeFolder();
    if (dir.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The guard orders the existence checks of processes that open the name at
    // the same moment.
    int guard = OpenLockFile(dir, win32::kernel::LockFileName("mutexguard", name));
    if (guard < 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return false;
    }
    while (::flock(guard, LOCK_EX) != 0 && errno == EINTR) {}
    bool ok = false;
    files.openFd = OpenLockFile(dir, win32::kernel::LockFileName("mutexopen", name));
    files.ownFd = OpenLockFile(dir, win32::kernel::LockFileName("mutex", name));
    if (files.openFd >= 0 && files.ownFd >= 0) {
        existed = ::flock(files.openFd, LOCK_EX | LOCK_NB) != 0;
        if (!existed && !createIfNew) {
            SetLastError(ERROR_FILE_NOT_FOUND);
        } else {
            ok = ::flock(files.openFd, LOCK_SH) == 0;
            if (!ok)
                SetLastError(win32::ErrorFromErrno(errno));
        }
    } else {
        SetLastError(win32::ErrorFromErrno(errno));
    }
    ::flock(guard, LOCK_UN);
    ::close(guard);
    return ok;
}

// Thread start-up
struct ExitThreadSignal {
    DWORD code;
};

thread_local ThreadObj* t_thread = nullptr;

struct StartInfo {
    std::shared_ptr<ThreadObj> obj;
    std::function<DWORD()> body;
    std::promise<DWORD> tid;
    HANDLE autoCloseHandle = nullptr;   // _beginthread: closed when the thread ends
    bool autoClose = false;
};

void RunThread(std::shared_ptr<StartInfo> info) {
    std::shared_ptr<ThreadObj> obj = info->obj;
    {
        std::unique_lock<std::mutex> lk(SyncMutex());
        obj->tid = win32::kernel::CurrentThreadId();
    }
    obj->resumeCv.notify_all();   // for KnownThreadId
    info->tid.set_value(obj->tid);
    {
        std::unique_lock<std::mutex> lk(SyncMutex());
        obj->resumeCv.wait(lk, [&] { return !obj->suspended; });
    }
    t_thread = obj.get();
    DWORD code = 0;
    try {
        code = info->body();
    } catch (const ExitThreadSignal& e) {
        code = e.code;
    }
    t_thread = nullptr;
    HANDLE stopEvent = nullptr;
    {
        std::lock_guard<std::mutex> lk(SyncMutex());
        stopEvent = obj->stopEvent;
        obj->stopEvent = nullptr;
    }
    if (stopEvent)
        CloseHandle(stopEvent);
    {
        std::lock_guard<std::mutex> lk(SyncMutex());
        obj->done = true;
        obj->exitCode = code;
        win32::kernel::NotifyLocked(*obj);
    }
    if (info->autoClose) {
        // _beginthread's handle is closed by the ending thread. The handle is
        // published before the thread may end (see StartThread).
        std::unique_lock<std::mutex> lk(SyncMutex());
        obj->resumeCv.wait(lk, [&] { return info->autoCloseHandle != nullptr; });
        HANDLE h = info->autoCloseHandle;
        lk.unlock();
        win32::kernel::Remove(h);
    }
}

// The thread's id, waited for if it has not run yet (under SyncMutex).
DWORD KnownThreadId(ThreadObj& t, std::unique_lock<std::mutex>& lk) {
    t.resumeCv.wait(lk, [&] { return t.tid != 0; });
    return t.tid;
}

HANDLE StartThread(std::function<DWORD()> body, bool suspended, bool autoClose, DWORD* tidOut) {
    auto info = std::make_shared<StartInfo>();
    info->obj = std::make_shared<ThreadObj>();
    info->obj->suspended = suspended;
    info->body = std::move(body);
    info->autoClose = autoClose;
    HANDLE h = InsertOrFail(info->obj);
    if (!h)
        return nullptr;
    std::future<DWORD> tid = info->tid.get_future();
    try {
        std::thread(RunThread, info).detach();
    } catch (const std::system_error&) {
        win32::kernel::Remove(h);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The id is known once the thread runs: waited for only when asked for,
    // so that the caller does not wait for the thread to be scheduled.
    if (tidOut)
        *tidOut = tid.get();
    if (autoClose) {
        std::lock_guard<std::mutex> lk(SyncMutex());
        info->autoCloseHandle = h;
        info->obj->resumeCv.notify_all();
    }
    return h;
}

} // namespace

// ---- critical sections ----

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { cs->impl = new std::recursive_mutex(); }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
    InitializeCriticalSection(cs);
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->impl)->lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    return static_cast<std::recursive_mutex*>(cs->impl)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->impl)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    delete static_cast<std::recursive_mutex*>(cs->impl);
    cs->impl = nullptr;
}

// ---- events ----

HANDLE CreateEvent(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR name) {
    std::shared_ptr<EventObj> obj;
    bool existed = false;
    if (name && *name) {
        std::lock_guard<std::mutex> lk(g_namesMutex);
        obj = FindNamed(g_events, name);
        existed = obj != nullptr;
        if (!obj) {
            obj = std::make_shared<EventObj>(manualReset != FALSE, initialState != FALSE);
            g_events[name] = obj;
        }
    } else {
        obj = std::make_shared<EventObj>(manualReset != FALSE, initialState != FALSE);
    }
    HANDLE h = InsertOrFail(obj);
    if (h)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<EventObj> obj;
    {
        std::lock_guard<std::mutex> lk(g_namesMutex);
        obj = FindNamed(g_events, name);
    }
    if (!obj) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return InsertOrFail(obj);
}

static BOOL ChangeEvent(HANDLE h, int op) {
    auto ev = win32::kernel::LookupAs<EventObj>(h, Kind::Event);
    if (!ev) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    if (op == 0) {
        ev->signaled = true;
        win32::kernel::NotifyLocked(*ev);
    } else if (op == 1) {
        ev->signaled = false;
    } else {
        // Pulse: wakes the threads waiting now; none of them can be sure to see it.
        ev->signaled = true;
        win32::kernel::NotifyLocked(*ev);
        ev->signaled = false;
    }
    return TRUE;
}

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, 0); }
BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, 1); }
BOOL PulseEvent(HANDLE event) { return ChangeEvent(event, 2); }

// ---- mutexes ----

static HANDLE OpenOrCreateMutex(LPCSTR name, bool create, BOOL initialOwner) {
    std::shared_ptr<MutexObj> obj;
    bool existed = false;
    if (name && *name) {
        std::lock_guard<std::mutex> lk(g_namesMutex);
        obj = FindNamed(g_mutexes, name);
        if (obj) {
            existed = true;
        } else {
            auto files = std::make_unique<NamedMutexFiles>();
            if (!OpenNamedMutexFiles(name, create, *files, existed))
                return nullptr;
            obj = std::make_shared<MutexObj>();
            obj->files = std::move(files);
            obj->name = name;
            g_mutexes[name] = obj;
        }
    } else {
        obj = std::make_shared<MutexObj>();
    }
    HANDLE h = InsertOrFail(obj);
    if (!h)
        return nullptr;
    if (create && initialOwner && !existed) {
        std::lock_guard<std::mutex> lk(SyncMutex());
        DWORD tid = win32::kernel::CurrentThreadId();
        if (obj->Ready(tid))
            obj->Acquire(tid);
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE CreateMutex(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCSTR name) {
    return OpenOrCreateMutex(name, true, initialOwner);
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE h = OpenOrCreateMutex(name, false, FALSE);
    if (h)
        SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE h) {
    auto m = win32::kernel::LookupAs<MutexObj>(h, Kind::Mutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    if (m->owner != win32::kernel::CurrentThreadId() || m->count == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--m->count == 0) {
        m->owner = 0;
        if (m->files && m->fileHeld) {
            ::flock(m->files->ownFd, LOCK_UN);
            m->fileHeld = false;
        }
        win32::kernel::NotifyLocked(*m);
    }
    return TRUE;
}

// ---- semaphores ----

HANDLE CreateSemaphore(SECURITY_ATTRIBUTES*, LONG initialCount, LONG maximumCount, LPCSTR name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<SemaphoreObj> obj;
    bool existed = false;
    if (name && *name) {
        std::lock_guard<std::mutex> lk(g_namesMutex);
        obj = FindNamed(g_semaphores, name);
        existed = obj != nullptr;
        if (!obj) {
            obj = std::make_shared<SemaphoreObj>(initialCount, maximumCount);
            g_semaphores[name] = obj;
        }
    } else {
        obj = std::make_shared<SemaphoreObj>(initialCount, maximumCount);
    }
    HANDLE h = InsertOrFail(obj);
    if (h)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReleaseSemaphore(HANDLE h, LONG releaseCount, LONG* previousCount) {
    auto s = win32::kernel::LookupAs<SemaphoreObj>(h, Kind::Semaphore);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    if (releaseCount <= 0 || releaseCount > s->max - s->count) {
        SetLastError(ERROR_TOO_MANY_POSTS_OR_LIMIT);
        return FALSE;
    }
    if (previousCount)
        *previousCount = s->count;
    s->count += releaseCount;
    win32::kernel::NotifyLocked(*s);
    return TRUE;
}

// ---- waits and handles ----

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Object>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<Object> o = win32::kernel::Lookup(handles[i]);
        if (!o || !o->Waitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(o));
    }
    long r = win32::kernel::WaitObjects(objects, waitAll != FALSE, milliseconds);
    if (r < 0)
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0 + static_cast<DWORD>(r);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    if (handle == kCurrentThread || handle == kCurrentProcess) {
        // Waiting for oneself never ends before the time-out.
        if (milliseconds == INFINITE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentThread || handle == kCurrentProcess)
        return TRUE;
    if (!win32::kernel::Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, HANDLE* target, DWORD, BOOL, DWORD) {
    std::shared_ptr<Object> o = win32::kernel::Lookup(source);
    if (!o || !target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *target = InsertOrFail(std::move(o));
    return *target != nullptr;
}

// ---- threads ----

HANDLE CreateThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return StartThread([start, param] { return start(param); }, (flags & CREATE_SUSPENDED) != 0, false, threadId);
}

DWORD ResumeThread(HANDLE h) {
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    DWORD previous = t->suspended ? 1 : 0;
    t->suspended = false;
    t->resumeCv.notify_all();
    return previous;
}

BOOL GetExitCodeThread(HANDLE h, LPDWORD exitCode) {
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (h == kCurrentThread) {
        *exitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    *exitCode = t->done ? t->exitCode : STILL_ACTIVE;
    return TRUE;
}

void ExitThread(DWORD exitCode) {
    if (t_thread)
        throw ExitThreadSignal{exitCode};
    ::pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE h, DWORD) {
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD tid;
    {
        std::unique_lock<std::mutex> lk(SyncMutex());
        tid = KnownThreadId(*t, lk);
    }
    std::fprintf(stderr, "sorvik: TerminateThread: a running thread cannot be stopped from outside; thread %u keeps running\n",
                 tid);
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL StopThread(HANDLE h, DWORD timeoutMs, LPCSTR who) {
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HANDLE event = nullptr;
    DWORD tid;
    {
        std::unique_lock<std::mutex> lk(SyncMutex());
        t->stopRequested = true;
        event = t->stopEvent;
        tid = KnownThreadId(*t, lk);
    }
    if (event)
        SetEvent(event);
    if (WaitForSingleObject(h, timeoutMs) == WAIT_OBJECT_0)
        return TRUE;
    char line[320];
    std::snprintf(line, sizeof line, "%s: thread %u did not stop within %u ms; it is left running",
                  who && *who ? who : "StopThread", tid, timeoutMs);
    std::fprintf(stderr, "sorvik: %s\n", line);
    if (auto report = g_threadReporter)
        report(line);
    SetLastError(WAIT_TIMEOUT);
    return FALSE;
}

BOOL IsThreadStopRequested() {
    std::lock_guard<std::mutex> lk(SyncMutex());
    return t_thread && t_thread->stopRequested;
}

HANDLE GetThreadStopEvent() {
    if (!t_thread)
        return nullptr;
    {
        std::lock_guard<std::mutex> lk(SyncMutex());
        if (t_thread->stopEvent)
            return t_thread->stopEvent;
    }
    // Only this thread makes its event; a request that comes while it is made
    // is seen by the check after it is published.
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    bool requested;
    {
        std::lock_guard<std::mutex> lk(SyncMutex());
        t_thread->stopEvent = event;
        requested = t_thread->stopRequested;
    }
    if (requested)
        SetEvent(event);
    return event;
}

namespace win32 {
void SetThreadStopReporter(void (*reporter)(const char* line)) { g_threadReporter = reporter; }
} // namespace win32

HANDLE GetCurrentThread() { return kCurrentThread; }

DWORD GetCurrentThreadId() { return win32::kernel::CurrentThreadId(); }

BOOL SetThreadPriority(HANDLE h, int priority) {
    if (h == kCurrentThread) {
        if (t_thread) {
            std::lock_guard<std::mutex> lk(SyncMutex());
            t_thread->priority = priority;
        }
        return TRUE;
    }
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lk(SyncMutex());
    t->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE h) {
    std::lock_guard<std::mutex> lk(SyncMutex());
    if (h == kCurrentThread)
        return t_thread ? t_thread->priority : THREAD_PRIORITY_NORMAL;
    auto t = win32::kernel::LookupAs<ThreadObj>(h, Kind::Thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
    }
    return t->priority;
}

uintptr_t _beginthread(void (*start)(void*), unsigned, void* arg) {
    if (!start)
        return static_cast<uintptr_t>(-1);
    HANDLE h = StartThread([start, arg] { start(arg); return DWORD(0); }, false, true, nullptr);
    return h ? reinterpret_cast<uintptr_t>(h) : static_cast<uintptr_t>(-1);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* arg, unsigned initFlag,
                         unsigned* threadId) {
    if (!start)
        return 0;
    DWORD tid = 0;
    HANDLE h = StartThread([start, arg] { return static_cast<DWORD>(start(arg)); },
                           (initFlag & CREATE_SUSPENDED) != 0, false, threadId ? &tid : nullptr);
    if (threadId)
        *threadId = tid;
    return reinterpret_cast<uintptr_t>(h);
}

void _endthread() { ExitThread(0); }
void _endthreadex(unsigned exitCode) { ExitThread(exitCode); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- MFC classes ----

CSyncObject::~CSyncObject() {
    if (m_hObject)
        ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
    DWORD r = WaitForSingleObject(m_hObject, timeout);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection() { InitializeCriticalSection(&m_sect); }
CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, SECURITY_ATTRIBUTES* sa) {
    m_hObject = ::CreateMutex(sa, initiallyOwn, name);
}
CMutex::~CMutex() = default;
BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, SECURITY_ATTRIBUTES* sa) {
    m_hObject = ::CreateEvent(sa, manualReset, initiallyOwn, name);
}
CEvent::~CEvent() = default;
BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }

CSemaphore::CSemaphore(LONG initialCount, LONG maxCount, LPCSTR name, SECURITY_ATTRIBUTES* sa) {
    m_hObject = ::CreateSemaphore(sa, initialCount, maxCount, name);
}
CSemaphore::~CSemaphore() = default;
BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }
BOOL CSemaphore::Unlock(LONG count, LONG* prevCount) { return ::ReleaseSemaphore(m_hObject, count, prevCount); }

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_pObject(object) {
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
    if (!m_pObject || m_bAcquired)
        return m_bAcquired;
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
