#pragma once
// Kernel objects behind HANDLE values: one process-wide table of objects with
// generation counts (a closed handle never reaches a later object that reuses
// its slot), and the wait machinery shared by every waitable object.
//
// All waitable state is guarded by one mutex (SyncMutex()); a waiter registers
// its condition variable with each object it waits on and is woken when any of
// them changes.
#include "win32/types.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace win32::kernel {

enum class Kind { Event, Mutex, Semaphore, Thread, Process, Find, ChangeNotification, File, Other };

struct Waiter {
    std::condition_variable cv;
};

class Object {
public:
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    const Kind kind;

    // Waitable objects; every call below is made with SyncMutex() held.
    virtual bool Waitable() const { return false; }
    // Whether a wait by thread `tid` would succeed now.
    virtual bool Ready(DWORD tid) { return false; }
    // Takes the object for thread `tid` (only after Ready returned true).
    virtual void Acquire(DWORD tid) {}
    // Objects whose state can change without a notification from this process
    // (a lock held by another process) are polled while waited on.
    virtual bool NeedsPolling() const { return false; }
    // Called when a wait for all objects found this one ready but not the
    // others, so that the object gives back what Ready took.
    virtual void NotTaken() {}

    std::vector<Waiter*> waiters;  // guarded by SyncMutex()
};

std::mutex& SyncMutex();

// Wakes every thread that waits on `obj`. Call with SyncMutex() held.
void NotifyLocked(Object& obj);

HANDLE Insert(std::shared_ptr<Object> obj);
std::shared_ptr<Object> Lookup(HANDLE h);
template <class T>
std::shared_ptr<T> LookupAs(HANDLE h, Kind kind) {
    std::shared_ptr<Object> o = Lookup(h);
    if (!o || o->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(o);
}
// Removes the handle; the object lives on while others hold it.
std::shared_ptr<Object> Remove(HANDLE h);

// The pseudo handles of GetCurrentProcess and GetCurrentThread.
inline const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
inline const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// The current thread's id (the kernel's thread id).
DWORD CurrentThreadId();

// Waits for one or all of `objects`. Returns the index of the object taken
// (0 with waitAll), or -1 on time-out. `timeoutMs` INFINITE waits forever.
long WaitObjects(const std::vector<std::shared_ptr<Object>>& objects, bool waitAll, DWORD timeoutMs);

// The folder for lock files of named objects: $XDG_RUNTIME_DIR/sorvik or
// /tmp/sorvik-<uid>, mode 0700 and owned by this user. Empty when no safe
// folder can be had.
std::string RuntimeFolder();

// A file name for a lock file of a given object name (safe characters only).
std::string LockFileName(const std::string& prefix, const std::string& name);

} // namespace win32::kernel
