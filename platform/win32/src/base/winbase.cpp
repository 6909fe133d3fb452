// Files, folders and paths: the Windows calls over POSIX.
#include "win32/winbase.h"
#include "win32/module.h"

#include "win32/files.h"
#include "kernel.h"
#include "util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using win32::kernel::Kind;
using win32::kernel::Object;
namespace util = win32::util;

namespace {

BOOL FailErrno() { return util::Fail(win32::ErrorFromErrno(errno)); }

std::string Resolve(LPCSTR path) { return path ? win32::ResolvePath(path) : std::string(); }

std::string Parent(const std::string& p) {
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string Base(const std::string& p) {
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// ENOENT for a file whose folder is missing is ERROR_PATH_NOT_FOUND on Windows.
DWORD MissingError(const std::string& native) {
    struct stat st;
    std::string parent = Parent(native);
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

DWORD ErrnoFor(const std::string& native, int err) {
    if (err == ENOENT)
        return MissingError(native);
    return win32::ErrorFromErrno(err);
}

DWORD AttributesOf(const std::string& name, const struct stat& st) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    if (a == 0)
        a = FILE_ATTRIBUTE_ARCHIVE;
    return a;
}

void Fill(WIN32_FIND_DATA* d, const std::string& name, const struct stat& st) {
    std::memset(d, 0, sizeof *d);
    d->dwFileAttributes = AttributesOf(name, st);
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    long long atime = static_cast<long long>(st.st_atim.tv_sec) * 1000000000LL + st.st_atim.tv_nsec;
    long long ctime = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    d->ftLastWriteTime = win32::FileTimeFromUnixNanos(mtime);
    d->ftLastAccessTime = win32::FileTimeFromUnixNanos(atime);
    d->ftCreationTime = win32::FileTimeFromUnixNanos(std::min(ctime, mtime));
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::snprintf(d->cFileName, sizeof d->cFileName, "%s", name.c_str());
}

int CompareNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

struct Entry {
    std::string name;
    struct stat st;     // of what a symbolic link points at
    bool link = false;  // the entry is a symbolic link
};

using FileKey = std::pair<dev_t, ino_t>;
FileKey KeyOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

class FindObj : public Object {
public:
    FindObj() : Object(Kind::Find) {}
    std::vector<Entry> entries;
    size_t next = 0;
};

// The entries of `dir` whose names match `pattern`, in name order.
std::vector<Entry> ListMatches(const std::string& dir, const std::string& pattern) {
    std::vector<Entry> out;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return out;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (name.size() >= MAX_PATH)
            continue;
        if (!win32::MatchWildcard(pattern, name))
            continue;
        Entry en;
        en.name = name;
        std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (::lstat(full.c_str(), &en.st) != 0)
            continue;
        en.link = S_ISLNK(en.st.st_mode);
        if (en.link)
            ::stat(full.c_str(), &en.st);   // a dangling link stays the link

        out.push_back(std::move(en));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        int c = CompareNoCase(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return out;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Copies one regular file through a temporary file beside the target.
bool CopyOneFile(const std::string& from, const std::string& to, bool failIfExists, DWORD& err) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        err = ErrnoFor(from, errno);
        return false;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        err = ERROR_ACCESS_DENIED;
        return false;
    }
    struct stat tst;
    if (::stat(to.c_str(), &tst) == 0) {
        if (failIfExists) {
            ::close(in);
            err = ERROR_FILE_EXISTS;
            return false;
        }
        if (S_ISDIR(tst.st_mode)) {
            ::close(in);
            err = ERROR_ACCESS_DENIED;
            return false;
        }
        if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) {
            ::close(in);
            err = ERROR_SHARING_VIOLATION;
            return false;
        }
    }
    std::string tmp = Parent(to) + "/." + Base(to) + ".copy-XXXXXX";
    int out = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (out < 0) {
        err = ErrnoFor(to, errno);
        ::close(in);
        return false;
    }
    ::fchmod(out, win32::KeptMode(st.st_mode & 0777));
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) { err = win32::ErrorFromErrno(errno); ok = false; break; }
        if (n == 0)
            break;
        ssize_t off = 0;
        while (off < n) {
            ssize_t w = ::write(out, buf + off, static_cast<size_t>(n - off));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) { err = win32::ErrorFromErrno(errno); ok = false; break; }
            off += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (ok && ::fsync(out) != 0) { err = win32::ErrorFromErrno(errno); ok = false; }
    if (::close(out) != 0 && ok) { err = win32::ErrorFromErrno(errno); ok = false; }
    if (ok) {
        // Keep the source's modification time, as Windows does.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, tmp.c_str(), times, 0);
        if (failIfExists) {
            if (::link(tmp.c_str(), to.c_str()) != 0) {
                err = errno == EEXIST ? ERROR_FILE_EXISTS : win32::ErrorFromErrno(errno);
                ok = false;
            }
            ::unlink(tmp.c_str());
        } else if (::rename(tmp.c_str(), to.c_str()) != 0) {
            err = win32::ErrorFromErrno(errno);
            ok = false;
        }
    }
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

// Copies a file or a folder with everything below it. Links are followed,
// except a link back to a folder that is being copied already (which would
// never end): that one is passed over.
bool CopyTree(const std::string& from, const std::string& to, DWORD& err, std::vector<FileKey>* ancestors = nullptr) {
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) {
        err = ErrnoFor(from, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode))
        return CopyOneFile(from, to, false, err);
    std::vector<FileKey> path;
    if (!ancestors)
        ancestors = &path;
    if (std::find(ancestors->begin(), ancestors->end(), KeyOf(st)) != ancestors->end())
        return true;
    if (::mkdir(to.c_str(), 0755) != 0 && errno != EEXIST) {
        err = win32::ErrorFromErrno(errno);
        return false;
    }
    ancestors->push_back(KeyOf(st));
    for (const Entry& e : ListMatches(from, "*")) {
        if (!CopyTree(from + "/" + e.name, to + "/" + e.name, err, ancestors)) {
            ancestors->pop_back();
            return false;
        }
    }
    ancestors->pop_back();
    return true;
}

// Whether `path` (which need not exist yet) is the folder `dir` or lies below
// it, after links are resolved.
bool IsInside(const std::string& path, const std::string& dir) {
    char real[PATH_MAX];
    if (!::realpath(dir.c_str(), real))
        return false;
    std::string d = real;
    std::string p = path;
    while (!::realpath(p.c_str(), real)) {
        size_t slash = p.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        p.resize(slash);
    }
    std::string r = real;
    return r == d || (r.size() > d.size() && r.compare(0, d.size(), d) == 0 && (d == "/" || r[d.size()] == '/'));
}

bool DeleteTree(const std::string& path, DWORD& err) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        err = ErrnoFor(path, errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        for (const Entry& e : ListMatches(path, "*"))
            if (!DeleteTree(path + "/" + e.name, err))
                return false;
        if (::rmdir(path.c_str()) != 0) {
            err = win32::ErrorFromErrno(errno);
            return false;
        }
        return true;
    }
    if (::unlink(path.c_str()) != 0) {
        err = win32::ErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool MoveOne(const std::string& from, const std::string& to, bool replace, bool copyAllowed, DWORD& err) {
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) {
        err = ErrnoFor(from, errno);
        return false;
    }
    if (from == to)
        return true;
    if (!replace) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST) {
            err = ERROR_ALREADY_EXISTS;
            return false;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EXDEV) {
            err = ErrnoFor(to, errno);
            return false;
        }
        struct stat tst;
        if (errno != EXDEV && ::lstat(to.c_str(), &tst) == 0) {
            err = ERROR_ALREADY_EXISTS;
            return false;
        }
    }
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EXDEV && copyAllowed && !S_ISDIR(st.st_mode)) {
        if (!CopyOneFile(from, to, !replace, err))
            return false;
        ::unlink(from.c_str());
        return true;
    }
    err = errno == EXDEV ? ERROR_NOT_SAME_DEVICE : ErrnoFor(to, errno);
    return false;
}

// Splits a double-zero-ended list of paths.
std::vector<std::string> PathList(LPCSTR list) {
    std::vector<std::string> out;
    if (!list)
        return out;
    while (*list) {
        out.emplace_back(list);
        list += out.back().size() + 1;
    }
    return out;
}

// ---- change notifications ----

class ChangeObj : public Object {
public:
    ChangeObj() : Object(Kind::ChangeNotification) {}
    ~ChangeObj() override {
        stop.store(true);
        if (wakeFd[1] >= 0) {
            char c = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd[1], &c, 1);
        }
        if (thread.joinable())
            thread.join();
        for (int fd : {inotifyFd, wakeFd[0], wakeFd[1]})
            if (fd >= 0)
                ::close(fd);
    }
    bool Waitable() const override { return true; }
    bool Ready(DWORD) override { return signaled; }
    bool signaled = false;  // guarded by SyncMutex()
    int inotifyFd = -1;
    int wakeFd[2] = {-1, -1};
    std::atomic<bool> stop{false};
    std::thread thread;
    std::map<int, std::string> watches;  // below the folder when watching the subtree
    bool subtree = false;
    uint32_t mask = 0;
};

uint32_t MaskFor(DWORD filter) {
    uint32_t m = 0;
    if (filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
        m |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        m |= IN_MODIFY | IN_CLOSE_WRITE;
    if (filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
        m |= IN_ATTRIB;
    return m;
}

bool Relevant(const struct inotify_event* e, DWORD filter) {
    bool isDir = (e->mask & IN_ISDIR) != 0;
    if (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
        return isDir ? (filter & FILE_NOTIFY_CHANGE_DIR_NAME) != 0 : (filter & FILE_NOTIFY_CHANGE_FILE_NAME) != 0;
    if (e->mask & (IN_MODIFY | IN_CLOSE_WRITE))
        return !isDir && (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0;
    if (e->mask & IN_ATTRIB)
        return (filter & FILE_NOTIFY_CHANGE_ATTRIBUTES) != 0;
    return false;
}

// Watches `dir` and, with `recurse`, the folders below it; a link back to a
// folder on the way down (which would never end) is not followed.
void AddWatches(ChangeObj& obj, const std::string& dir, bool recurse, std::vector<FileKey>* ancestors = nullptr) {
    int wd = ::inotify_add_watch(obj.inotifyFd, dir.c_str(), obj.mask | IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    if (wd < 0)
        return;
    obj.watches[wd] = dir;
    struct stat st;
    if (!recurse || ::stat(dir.c_str(), &st) != 0)
        return;
    std::vector<FileKey> path;
    if (!ancestors)
        ancestors = &path;
    ancestors->push_back(KeyOf(st));
    for (const Entry& e : ListMatches(dir, "*"))
        if (S_ISDIR(e.st.st_mode) && std::find(ancestors->begin(), ancestors->end(), KeyOf(e.st)) == ancestors->end())
            AddWatches(obj, dir + "/" + e.name, true, ancestors);
    ancestors->pop_back();
}

void WatchLoop(ChangeObj* obj, DWORD filter) {
    alignas(struct inotify_event) char buf[8192];
    while (!obj->stop.load()) {
        struct pollfd fds[2] = {{obj->inotifyFd, POLLIN, 0}, {obj->wakeFd[0], POLLIN, 0}};
        int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (fds[1].revents & POLLIN))
            return;
        ssize_t n = ::read(obj->inotifyFd, buf, sizeof buf);
        if (n <= 0)
            continue;
        bool hit = false;
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<struct inotify_event*>(p);
            if (Relevant(e, filter) || (e->mask & IN_Q_OVERFLOW))
                hit = true;   // (changes were lost to an overflow: say that something changed)
            if (obj->subtree && (e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len > 0) {
                auto it = obj->watches.find(e->wd);
                if (it != obj->watches.end())
                    AddWatches(*obj, it->second + "/" + e->name, true);
            }
            p += sizeof(struct inotify_event) + e->len;
        }
        if (hit) {
            std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
            obj->signaled = true;
            win32::kernel::NotifyLocked(*obj);
        }
    }
}

} // namespace

// ---- finding files ----

HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data) {
    if (!pattern || !*pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = win32::NativePath(pattern);
    if (native.back() == '/') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    size_t slash = native.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : (slash == 0 ? "/" : native.substr(0, slash));
    std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string resolvedDir = dir.empty() ? std::string() : win32::ResolvePath(dir);
    struct stat dst;
    if (::stat(resolvedDir.empty() ? "." : resolvedDir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto obj = std::make_shared<FindObj>();
    if (HasWildcard(last)) {
        obj->entries = ListMatches(resolvedDir, last);
    } else {
        // One name: the entry itself, found without regard to case.
        std::string full = win32::ResolvePath(native);
        Entry e;
        if (::stat(full.c_str(), &e.st) == 0) {
            e.name = Base(full);
            obj->entries.push_back(std::move(e));
        }
    }
    if (obj->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Fill(data, obj->entries[0].name, obj->entries[0].st);
    obj->next = 1;
    HANDLE h = win32::kernel::Insert(obj);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
    auto obj = win32::kernel::LookupAs<FindObj>(find, Kind::Find);
    if (!obj || !data)
        return util::Fail(ERROR_INVALID_HANDLE);
    if (obj->next >= obj->entries.size())
        return util::Fail(ERROR_NO_MORE_FILES);
    const Entry& e = obj->entries[obj->next++];
    Fill(data, e.name, e.st);
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (!win32::kernel::LookupAs<FindObj>(find, Kind::Find))
        return util::Fail(ERROR_INVALID_HANDLE);
    win32::kernel::Remove(find);
    return TRUE;
}

// ---- folders ----

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (!path || !*path)
        return util::Fail(ERROR_PATH_NOT_FOUND);
    std::string native = Resolve(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (::mkdir(native.c_str(), 0755) != 0) {
        if (errno == EEXIST)
            return util::Fail(ERROR_ALREADY_EXISTS);
        if (errno == ENOENT)
            return util::Fail(ERROR_PATH_NOT_FOUND);
        return FailErrno();
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR path) {
    if (!path || !*path)
        return util::Fail(ERROR_PATH_NOT_FOUND);
    std::string native = Resolve(path);
    if (::rmdir(native.c_str()) != 0) {
        if (errno == ENOTDIR)
            return util::Fail(ERROR_DIRECTORY);
        return util::Fail(ErrnoFor(native, errno));
    }
    return TRUE;
}

int SHCreateDirectoryEx(HWND, LPCSTR path, const SECURITY_ATTRIBUTES*) {
    if (!path || !*path)
        return ERROR_BAD_PATHNAME;
    std::string native = win32::ResolvePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
        int r = S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
        SetLastError(static_cast<DWORD>(r));
        return r;
    }
    std::string err;
    if (!win32::CreateFolders(native, &err)) {
        int r = ::stat(Parent(native).c_str(), &st) == 0 ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
        SetLastError(static_cast<DWORD>(r));
        return r;
    }
    SetLastError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
}

BOOL MakeSureDirectoryPathExists(LPCSTR path) {
    if (!path)
        return util::Fail(ERROR_INVALID_PARAMETER);
    std::string native = win32::NativePath(path);
    size_t slash = native.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return TRUE;
    std::string err;
    if (!win32::CreateFolders(native.substr(0, slash), &err))
        return util::Fail(ERROR_PATH_NOT_FOUND);
    return TRUE;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer) {
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) {
        SetLastError(win32::ErrorFromErrno(errno));
        return 0;
    }
    return win32::CopyOut(win32::WindowsPath(buf), buffer, bufferLength);
}

BOOL SetCurrentDirectory(LPCSTR path) {
    if (!path)
        return util::Fail(ERROR_INVALID_PARAMETER);
    std::string native = Resolve(path);
    if (::chdir(native.c_str()) != 0)
        return util::Fail(ErrnoFor(native, errno));
    return TRUE;
}

DWORD GetTempPath(DWORD bufferLength, LPSTR buffer) {
    std::string dir;
    if (const char* t = std::getenv("TMPDIR"); t && t[0] == '/')
        dir = t;
    else
        dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return win32::CopyOut(win32::WindowsPath(dir) + "\\", buffer, bufferLength);
}

UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!folder || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    std::string dir = win32::ResolvePath(folder);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    auto build = [&](UINT n) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
        return dir + "/" + pre + hex + ".TMP";
    };
    if (unique != 0) {
        std::string name = build(unique);
        if (win32::CopyOut(win32::WindowsPath(name), tempFileName, MAX_PATH) >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        return unique;
    }
    static std::atomic<unsigned> counter{0};
    UINT start = static_cast<UINT>((::getpid() + counter.fetch_add(1)) & 0xFFFF);
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT n = ((start + i) & 0xFFFF);
        if (n == 0)
            continue;
        std::string name = build(n);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            if (win32::CopyOut(win32::WindowsPath(name), tempFileName, MAX_PATH) >= MAX_PATH) {
                ::unlink(name.c_str());
                SetLastError(ERROR_BUFFER_OVERFLOW);
                return 0;
            }
            return n;
        }
        if (errno != EEXIST) {
            SetLastError(ErrnoFor(name, errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetFullPathName(LPCSTR path, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string native = win32::NativePath(path);
    if (native[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) {
            SetLastError(win32::ErrorFromErrno(errno));
            return 0;
        }
        native = std::string(cwd) + "/" + native;
    }
    // Fold "." and ".." textually, as Windows does.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string part = native.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const auto& p : parts)
        full += "\\" + p;
    if (full.empty())
        full = "\\";
    if (native.size() > 1 && native.back() == '/' && full != "\\")
        full += "\\";
    DWORD r = win32::CopyOut(full, buffer, bufferLength);
    if (filePart) {
        *filePart = nullptr;
        if (r < bufferLength && buffer && full.back() != '\\') {
            char* last = std::strrchr(buffer, '\\');
            *filePart = last ? last + 1 : buffer;
        }
    }
    return r;
}

// ---- files ----

BOOL DeleteFile(LPCSTR path) {
    if (!path || !*path)
        return util::Fail(ERROR_FILE_NOT_FOUND);
    std::string native = Resolve(path);
    struct stat st;
    if (::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return util::Fail(ERROR_ACCESS_DENIED);
    if (::unlink(native.c_str()) != 0)
        return util::Fail(ErrnoFor(native, errno));
    return TRUE;
}

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    if (!from || !to || !*from || !*to)
        return util::Fail(ERROR_INVALID_PARAMETER);
    DWORD err = 0;
    if (!CopyOneFile(Resolve(from), Resolve(to), failIfExists != FALSE, err))
        return util::Fail(err);
    return TRUE;
}

BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
    if (!from || !*from)
        return util::Fail(ERROR_INVALID_PARAMETER);
    if (!to) {
        // A null target means delete (at the next start on Windows; now here):
        // a file, or a folder only when it is empty, as Windows does.
        std::string native = Resolve(from);
        struct stat st;
        if (::lstat(native.c_str(), &st) != 0)
            return util::Fail(ErrnoFor(native, errno));
        if (S_ISDIR(st.st_mode) ? ::rmdir(native.c_str()) != 0 : ::unlink(native.c_str()) != 0)
            return util::Fail(ErrnoFor(native, errno));
        return TRUE;
    }
    DWORD err = 0;
    if (!MoveOne(Resolve(from), Resolve(to), (flags & MOVEFILE_REPLACE_EXISTING) != 0,
                 (flags & MOVEFILE_COPY_ALLOWED) != 0, err))
        return util::Fail(err);
    return TRUE;
}

BOOL MoveFile(LPCSTR from, LPCSTR to) { return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED); }

DWORD GetFileAttributes(LPCSTR path) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string native = Resolve(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(ErrnoFor(native, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(Base(native), st);
}

BOOL SetFileAttributes(LPCSTR path, DWORD attributes) {
    if (!path)
        return util::Fail(ERROR_INVALID_PARAMETER);
    std::string native = Resolve(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return util::Fail(ErrnoFor(native, errno));
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(0222);
    else
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(native.c_str(), mode) != 0)
        return FailErrno();
    return TRUE;
}

BOOL GetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS, LPVOID info) {
    if (!path || !info)
        return util::Fail(ERROR_INVALID_PARAMETER);
    std::string native = Resolve(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return util::Fail(ErrnoFor(native, errno));
    WIN32_FIND_DATA fd;
    Fill(&fd, Base(native), st);
    auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    out->dwFileAttributes = fd.dwFileAttributes;
    out->ftCreationTime = fd.ftCreationTime;
    out->ftLastAccessTime = fd.ftLastAccessTime;
    out->ftLastWriteTime = fd.ftLastWriteTime;
    out->nFileSizeHigh = fd.nFileSizeHigh;
    out->nFileSizeLow = fd.nFileSizeLow;
    return TRUE;
}

// ---- shell path helpers ----

BOOL PathFileExists(LPCSTR path) {
    if (!path || !*path)
        return FALSE;
    struct stat st;
    return ::stat(Resolve(path).c_str(), &st) == 0;
}

BOOL PathIsDirectory(LPCSTR path) {
    if (!path || !*path)
        return FALSE;
    struct stat st;
    return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

LPCSTR PathFindFileName(LPCSTR path) {
    if (!path)
        return path;
    LPCSTR name = path;
    for (LPCSTR p = path; *p; ++p)
        if ((*p == '\\' || *p == '/') && p[1] != '\0')
            name = p + 1;
    return name;
}

LPSTR PathFindFileName(LPSTR path) { return const_cast<LPSTR>(PathFindFileName(static_cast<LPCSTR>(path))); }

LPCSTR PathFindExtension(LPCSTR path) {
    if (!path)
        return path;
    LPCSTR dot = nullptr;
    LPCSTR p = path;
    for (; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ' ')
            dot = nullptr;
        else if (*p == '.')
            dot = p;
    }
    return dot ? dot : p;
}

LPSTR PathFindExtension(LPSTR path) { return const_cast<LPSTR>(PathFindExtension(static_cast<LPCSTR>(path))); }

BOOL PathRemoveFileSpec(LPSTR path) {
    if (!path || !*path)
        return FALSE;
    char* last = nullptr;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            last = p;
    if (!last) {
        path[0] = '\0';
        return TRUE;
    }
    if (last == path) {
        if (last[1] == '\0')
            return FALSE;
        last[1] = '\0';
        return TRUE;
    }
    *last = '\0';
    return TRUE;
}

LPSTR PathAddBackslash(LPSTR path) {
    if (!path)
        return nullptr;
    size_t n = std::strlen(path);
    if (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/'))
        return path + n;
    if (n + 1 >= MAX_PATH)
        return nullptr;
    path[n] = '\\';
    path[n + 1] = '\0';
    return path + n + 1;
}

LPSTR PathRemoveBackslash(LPSTR path) {
    if (!path)
        return nullptr;
    size_t n = std::strlen(path);
    if (n > 1 && (path[n - 1] == '\\' || path[n - 1] == '/')) {
        path[n - 1] = '\0';
        return path + n - 1;
    }
    return path + n;
}

BOOL PathAppend(LPSTR path, LPCSTR more) {
    if (!path || !more)
        return FALSE;
    while (*more == '\\' || *more == '/')
        ++more;
    std::string out = path;
    if (!out.empty() && out.back() != '\\' && out.back() != '/' && *more)
        out += '\\';
    out += more;
    if (out.size() >= MAX_PATH)
        return FALSE;
    std::memcpy(path, out.c_str(), out.size() + 1);
    return TRUE;
}

// ---- shell file operations ----

namespace {
constexpr int kDestinationInsideSource = 0x76;  // DE_DESTSUBTREE: a folder into itself
}

int SHFileOperation(LPSHFILEOPSTRUCT op) {
    if (!op)
        return ERROR_INVALID_PARAMETER;
    op->fAnyOperationsAborted = FALSE;
    std::vector<std::string> from = PathList(op->pFrom);
    std::vector<std::string> to = PathList(op->pTo);
    if (from.empty())
        return ERROR_INVALID_PARAMETER;
    // Expand wildcards of the sources.
    std::vector<std::string> sources;
    for (const std::string& f : from) {
        std::string native = win32::NativePath(f);
        size_t slash = native.find_last_of('/');
        std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
        if (HasWildcard(last)) {
            std::string dir = slash == std::string::npos ? std::string() : win32::ResolvePath(native.substr(0, slash));
            for (const Entry& e : ListMatches(dir, last))
                sources.push_back((dir.empty() ? std::string() : dir + "/") + e.name);
        } else {
            std::string r = win32::ResolvePath(native);
            struct stat st;
            if (::stat(r.c_str(), &st) != 0)
                return ERROR_FILE_NOT_FOUND;
            sources.push_back(r);
        }
    }
    DWORD err = 0;
    const bool multiDest = (op->fFlags & FOF_MULTIDESTFILES) != 0 && to.size() == sources.size();
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& src = sources[i];
        if (op->wFunc == FO_DELETE) {
            if (!DeleteTree(src, err))
                return static_cast<int>(err);
            continue;
        }
        if (to.empty())
            return ERROR_INVALID_PARAMETER;
        std::string dest = win32::ResolvePath(multiDest ? to[i] : to[0]);
        struct stat dst;
        bool destIsDir = ::stat(dest.c_str(), &dst) == 0 && S_ISDIR(dst.st_mode);
        if (op->wFunc == FO_RENAME) {
            if (!MoveOne(src, dest, false, false, err))
                return static_cast<int>(err);
            continue;
        }
        // Copy or move into an existing folder, or onto a new name (a folder
        // is made for several sources).
        std::string target;
        if (destIsDir && !multiDest) {
            target = dest + "/" + Base(src);
        } else if (!multiDest && sources.size() > 1) {
            if (!win32::CreateFolders(dest))
                return ERROR_PATH_NOT_FOUND;
            target = dest + "/" + Base(src);
        } else {
            win32::CreateFolders(Parent(dest));
            target = dest;
        }
        if (target == src)
            return ERROR_SHARING_VIOLATION;
        struct stat sst;
        if (::stat(src.c_str(), &sst) == 0 && S_ISDIR(sst.st_mode) && IsInside(target, src))
            return kDestinationInsideSource;
        if (op->wFunc == FO_COPY) {
            if (!CopyTree(src, target, err))
                return static_cast<int>(err);
        } else if (op->wFunc == FO_MOVE) {
            if (!MoveOne(src, target, true, false, err)) {
                if (err != ERROR_NOT_SAME_DEVICE)
                    return static_cast<int>(err);
                if (!CopyTree(src, target, err) || !DeleteTree(src, err))
                    return static_cast<int>(err);
            }
        } else {
            return ERROR_INVALID_PARAMETER;
        }
    }
    return 0;
}

// ---- change notifications ----

HANDLE FindFirstChangeNotification(LPCSTR path, BOOL watchSubtree, DWORD filter) {
    if (!path || !*path || filter == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = Resolve(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto obj = std::make_shared<ChangeObj>();
    obj->inotifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (obj->inotifyFd < 0 || ::pipe2(obj->wakeFd, O_CLOEXEC) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    obj->subtree = watchSubtree != FALSE;
    obj->mask = MaskFor(filter);
    AddWatches(*obj, native, obj->subtree);
    if (obj->watches.empty()) {
        SetLastError(win32::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    obj->thread = std::thread(WatchLoop, obj.get(), filter);
    HANDLE h = win32::kernel::Insert(obj);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

BOOL FindNextChangeNotification(HANDLE change) {
    auto obj = win32::kernel::LookupAs<ChangeObj>(change, Kind::ChangeNotification);
    if (!obj)
        return util::Fail(ERROR_INVALID_HANDLE);
    std::lock_guard<std::mutex> lk(win32::kernel::SyncMutex());
    obj->signaled = false;
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE change) {
    if (!win32::kernel::LookupAs<ChangeObj>(change, Kind::ChangeNotification))
        return util::Fail(ERROR_INVALID_HANDLE);
    win32::kernel::Remove(change);
    return TRUE;
}

// ---- module and environment ----

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    std::string full;
    if (module != nullptr && module != GetModuleHandle(nullptr)) {
        std::string path = win32::LoadedModulePath(module);
        if (path.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        full = win32::WindowsPath(path);
    } else {
        char exe[4096];
        ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string name = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("sorvikhld");
        size_t slash = name.find_last_of('/');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        full = win32::WindowsPath(win32::ProgramFolder() + "/" + name);
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (full.size() >= size) {
        std::memcpy(buffer, full.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(full.size());
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (name == nullptr)
        return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));
    if (HMODULE loaded = win32::FindLoadedModule(name))
        return loaded;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* v = std::getenv(name);
    if (!v) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return win32::CopyOut(v, buffer, size);
}

BOOL SetEnvironmentVariable(LPCSTR name, LPCSTR value) {
    if (!name || !*name || std::strchr(name, '='))
        return util::Fail(ERROR_INVALID_PARAMETER);
    int r = value ? ::setenv(name, value, 1) : ::unsetenv(name);
    if (r != 0)
        return FailErrno();
    return TRUE;
}

DWORD ExpandEnvironmentStrings(LPCSTR src, LPSTR dst, DWORD size) {
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string out;
    for (const char* p = src; *p;) {
        if (*p == '%') {
            const char* end = std::strchr(p + 1, '%');
            if (end && end > p + 1) {
                std::string name(p + 1, end);
                if (const char* v = std::getenv(name.c_str())) {
                    out += v;
                    p = end + 1;
                    continue;
                }
            }
        }
        out += *p++;
    }
    // Returns the size including the zero, whether or not it fitted.
    DWORD need = static_cast<DWORD>(out.size() + 1);
    if (dst && size >= need)
        std::memcpy(dst, out.c_str(), need);
    return need;
}

namespace win32 {

std::string WindowsPath(std::string_view nativePath) {
    std::string out(nativePath);
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size) {
    if (!buffer || text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    // A trailing ".*" also matches names without a dot ("a.*" matches "a").
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*')
        return true;
    if (p + 1 == pattern.size() && pattern[p] == '.')
        return true;  // "name." matches "name"
    return p == pattern.size();
}

FILETIME FileTimeFromUnixNanos(long long nanos) {
    // 100 ns ticks between 1601-01-01 and 1970-01-01.
    constexpr long long kEpochDiff = 116444736000000000LL;
    long long ticks = nanos / 100 + kEpochDiff;
    if (ticks < 0)
        ticks = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return ft;
}

long long UnixNanosFromFileTime(const FILETIME& ft) {
    constexpr long long kEpochDiff = 116444736000000000LL;
    // Nanoseconds since 1970 fit a long long only from 1677 to 2262: times
    // outside (a zeroed FILETIME is 1601) give the nearest value that fits.
    constexpr long long kLimit = LLONG_MAX / 100;
    unsigned long long raw = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    if (raw > static_cast<unsigned long long>(kLimit + kEpochDiff))
        return kLimit * 100;
    long long ticks = static_cast<long long>(raw) - kEpochDiff;
    return (ticks < -kLimit ? -kLimit : ticks) * 100;
}

void SecureZero(void* p, size_t n) {
    volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
    while (n--)
        *q++ = 0;
}

} // namespace win32
