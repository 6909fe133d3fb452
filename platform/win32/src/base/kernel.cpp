// The handle table, waits, the last-error value and the runtime folder.
#include "kernel.h"

#include "win32/winbase.h"
#include "win32/winerror.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

namespace win32 {

DWORD ErrorFromErrno(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBUSY: return ERROR_BUSY;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EXDEV: return ERROR_NOT_SUPPORTED;
    case ENOSYS:
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EAGAIN: return ERROR_BUSY;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
    }
}

const char* ErrorText(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return "the operation completed successfully";
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "path not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_INVALID_HANDLE: return "invalid handle";
    case ERROR_NOT_ENOUGH_MEMORY: return "not enough memory";
    case ERROR_NO_MORE_FILES: return "no more files";
    case ERROR_NOT_SUPPORTED: return "not supported";
    case ERROR_FILE_EXISTS: return "file exists";
    case ERROR_INVALID_PARAMETER: return "invalid parameter";
    case ERROR_DISK_FULL: return "disk full";
    case ERROR_INSUFFICIENT_BUFFER: return "buffer too small";
    case ERROR_INVALID_NAME: return "invalid name";
    case ERROR_DIR_NOT_EMPTY: return "folder not empty";
    case ERROR_ALREADY_EXISTS: return "already exists";
    case ERROR_MORE_DATA: return "more data";
    case ERROR_NO_MORE_ITEMS: return "no more items";
    case ERROR_REGISTRY_CORRUPT: return "registry store corrupt";
    case ERROR_REGISTRY_IO_FAILED: return "registry store input or output failed";
    case ERROR_KEY_DELETED: return "registry key deleted";
    case ERROR_NOT_OWNER: return "not the owner";
    case ERROR_TIMEOUT: return "timed out";
    default: return "error";
    }
}

namespace kernel {

namespace {

struct Slot {
    std::shared_ptr<Object> obj;
    uint32_t gen = 1;
};

std::mutex g_tableMutex;
std::vector<Slot> g_slots;
std::vector<uint32_t> g_free;

constexpr uintptr_t kIndexBits = 24;

uintptr_t Encode(uint32_t index, uint32_t gen) {
    return ((static_cast<uintptr_t>(gen) << kIndexBits) | (index + 1)) << 4;
}

bool Decode(HANDLE h, uint32_t& index, uint32_t& gen) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == 0 || (v & 0xF) != 0)
        return false;
    v >>= 4;
    uintptr_t idx = v & ((uintptr_t(1) << kIndexBits) - 1);
    if (idx == 0)
        return false;
    index = static_cast<uint32_t>(idx - 1);
    gen = static_cast<uint32_t>(v >> kIndexBits);
    return true;
}

} // namespace

std::mutex& SyncMutex() {
    static std::mutex m;
    return m;
}

void NotifyLocked(Object& obj) {
    for (Waiter* w : obj.waiters)
        w->cv.notify_all();
}

HANDLE Insert(std::shared_ptr<Object> obj) {
    std::lock_guard<std::mutex> lk(g_tableMutex);
    uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        if (g_slots.size() >= (size_t(1) << kIndexBits) - 1)
            return nullptr;
        index = static_cast<uint32_t>(g_slots.size());
        g_slots.emplace_back();
    }
    Slot& s = g_slots[index];
    s.obj = std::move(obj);
    return reinterpret_cast<HANDLE>(Encode(index, s.gen));
}

std::shared_ptr<Object> Lookup(HANDLE h) {
    uint32_t index, gen;
    if (!Decode(h, index, gen))
        return nullptr;
    std::lock_guard<std::mutex> lk(g_tableMutex);
    if (index >= g_slots.size() || g_slots[index].gen != gen)
        return nullptr;
    return g_slots[index].obj;
}

std::shared_ptr<Object> Remove(HANDLE h) {
    uint32_t index, gen;
    if (!Decode(h, index, gen))
        return nullptr;
    std::shared_ptr<Object> obj;
    {
        std::lock_guard<std::mutex> lk(g_tableMutex);
        if (index >= g_slots.size() || g_slots[index].gen != gen || !g_slots[index].obj)
            return nullptr;
        obj = std::move(g_slots[index].obj);
        g_slots[index].gen = (g_slots[index].gen + 1) & 0x0FFFFFFFu;
        if (g_slots[index].gen == 0)
            g_slots[index].gen = 1;
        g_free.push_back(index);
    }
    return obj;  // destroyed here, outside the table lock, when last
}

namespace {
thread_local DWORD t_tid = 0;
}

DWORD CurrentThreadId() {
    if (t_tid == 0) {
        // A forked child continues in a copy of the forking thread: forget
        // the parent's id there.
        static std::once_flag once;
        std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { t_tid = 0; }); });
        t_tid = static_cast<DWORD>(::syscall(SYS_gettid));
    }
    return t_tid;
}

long WaitObjects(const std::vector<std::shared_ptr<Object>>& objects, bool waitAll, DWORD timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const DWORD tid = CurrentThreadId();
    const bool forever = timeoutMs == INFINITE;
    const Clock::time_point deadline = forever ? Clock::time_point::max()
                                               : Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool polling = false;
    for (const auto& o : objects)
        polling = polling || o->NeedsPolling();

    Waiter waiter;
    bool registered = false;
    long result = -1;
    std::unique_lock<std::mutex> lk(SyncMutex());
    for (;;) {
        if (waitAll) {
            bool all = true;
            for (const auto& o : objects)
                if (!o->Ready(tid)) { all = false; break; }
            if (all) {
                for (const auto& o : objects)
                    o->Acquire(tid);
                result = 0;
                break;
            }
            for (const auto& o : objects)
                o->NotTaken();
        } else {
            for (size_t i = 0; i < objects.size(); ++i) {
                if (objects[i]->Ready(tid)) {
                    objects[i]->Acquire(tid);
                    result = static_cast<long>(i);
                    break;
                }
            }
            if (result >= 0)
                break;
        }
        Clock::time_point now = Clock::now();
        if (!forever && now >= deadline)
            break;
        if (!registered) {
            for (const auto& o : objects)
                o->waiters.push_back(&waiter);
            registered = true;
        }
        if (polling) {
            Clock::time_point until = now + std::chrono::milliseconds(5);
            if (until > deadline)
                until = deadline;
            waiter.cv.wait_until(lk, until);
        } else if (forever) {
            waiter.cv.wait(lk);
        } else {
            waiter.cv.wait_until(lk, deadline);
        }
    }
    if (registered) {
        for (const auto& o : objects) {
            auto& ws = o->waiters;
            for (auto it = ws.begin(); it != ws.end(); ++it)
                if (*it == &waiter) { ws.erase(it); break; }
        }
    }
    return result;
}

namespace {

bool SafeFolder(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

std::string RuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st;
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
            std::string dir = std::string(xdg) + "/sorvik";
            if (SafeFolder(dir))
                return dir;
        }
    }
    std::string dir = "/tmp/sorvik-" + std::to_string(::getuid());
    if (SafeFolder(dir))
        return dir;
    return std::string();
}

std::string LockFileName(const std::string& prefix, const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = prefix + "-";
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (out.size() > 200) {
        // Long names: keep a readable head and a hash of the whole name.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : name)
            h = (h ^ c) * 1099511628211ull;
        char buf[24];
        std::snprintf(buf, sizeof buf, "#%016llx", static_cast<unsigned long long>(h));
        out = out.substr(0, 180) + buf;
    }
    return out + ".lock";
}

} // namespace kernel
} // namespace win32
