// Program and home folders, path translation and the atomic save.
#include "win32/files.h"

#include "util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

std::atomic<AtomicSaveHook> g_saveHook{nullptr};

std::string Errno(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

bool HookAllows(const char* step) {
    AtomicSaveHook hook = g_saveHook.load();
    return !hook || hook(step);
}

std::string DirName(const std::string& p) {
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

std::string BaseName(const std::string& p) {
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool MakeDir(const std::string& p, mode_t mode, std::string* error) {
    if (::mkdir(p.c_str(), mode) == 0)
        return true;
    int err = errno;
    struct stat st;
    if (err == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    if (error)
        *error = Errno("cannot create folder", p, err);
    return false;
}

bool MakeDirs(const std::string& native, mode_t mode, std::string* error) {
    if (native.empty())
        return false;
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        if (error)
            *error = "not a folder: " + native;
        return false;
    }
    std::string parent = DirName(native);
    if (parent != native && parent != "." && parent != "/" && !MakeDirs(parent, 0755, error))
        return false;
    return MakeDir(native, mode, error);
}

std::string Getenv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StripTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Folders this process has made sure of (the home folder and its program
// copy are asked for at every settings read): each is created or checked
// once for each path it takes, not on every call. The environment can name
// another home at any time; that path is then checked in its turn.
std::mutex g_madeMutex;
std::vector<std::string> g_made;

bool EnsureFolder(const std::string& path, mode_t mode) {
    {
        std::lock_guard lk(g_madeMutex);
        for (const std::string& m : g_made)
            if (m == path)
                return true;
    }
    if (!MakeDirs(path, mode, nullptr))
        return false;
    std::lock_guard lk(g_madeMutex);
    if (g_made.size() >= 16)
        g_made.clear();
    g_made.push_back(path);
    return true;
}

// Folders listed for the case-insensitive search, kept while the folder is
// the same one with the same modification time. A folder changed in the last
// two seconds is listed every time: its time may not yet tell a later change.
struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    std::vector<std::string> names;
};

constexpr size_t kMaxListings = 64;
std::mutex g_listingsMutex;
std::unordered_map<std::string, Listing> g_listings;

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The smallest name in `folder` equal to `part` ignoring case; empty when none.
std::string FindNoCase(const std::string& folder, const std::string& part) {
    auto pick = [&](const std::vector<std::string>& names) {
        std::string best;
        for (const std::string& name : names)
            if (win32::util::EqualNoCase(name, part) && (best.empty() || name < best))
                best = name;
        return best;
    };
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::string();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = st.st_mtim.tv_sec + 2 <= now.tv_sec;
    if (settled) {
        std::lock_guard lk(g_listingsMutex);
        auto it = g_listings.find(folder);
        if (it != g_listings.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
            SameTime(it->second.mtime, st.st_mtim))
            return pick(it->second.names);
    }
    Listing listing;
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    listing.mtime = st.st_mtim;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return std::string();
    while (struct dirent* e = ::readdir(d))
        listing.names.emplace_back(e->d_name);
    ::closedir(d);
    std::string best = pick(listing.names);
    if (settled) {
        std::lock_guard lk(g_listingsMutex);
        if (g_listings.size() >= kMaxListings)
            g_listings.clear();
        g_listings[folder] = std::move(listing);
    }
    return best;
}

} // namespace

std::string ProgramFolder() {
    std::string env = Getenv("SORVIK_PROGRAM_DIR");
    if (!env.empty())
        return StripTrailingSlash(NativePath(env));
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    return DirName(buf);
}

std::string HomeFolder() {
    std::string home = Getenv("SORVIK_HOME");
    if (home.empty()) {
        std::string xdg = Getenv("XDG_DATA_HOME");
        if (!xdg.empty() && xdg[0] == '/') {
            home = xdg + "/sorvik";
        } else {
            std::string userHome = Getenv("HOME");
            if (userHome.empty()) {
                if (struct passwd* pw = ::getpwuid(::getuid()))
                    userHome = pw->pw_dir;
            }
            if (userHome.empty())
                userHome = "/tmp";
            home = userHome + "/.local/share/sorvik";
        }
    }
    home = StripTrailingSlash(NativePath(home));
    if (EnsureFolder(home, 0700)) {
        static std::once_flag narrowed;
        std::call_once(narrowed, [&] {
            struct stat st;
            if (::stat(home.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::getuid())
                ::chmod(home.c_str(), st.st_mode & 0700);
        });
    }
    return home;
}

std::string HomeProgramFolder() {
    std::string p = HomeFolder() + "/program";
    EnsureFolder(p, 0700);
    return p;
}

void MakeFilesOwnerOnly() { ::umask(077); }

unsigned KeptMode(unsigned sourceMode) {
    // The mask is read from the process's status so that no thread ever sees
    // it changed, as umask(2) would to read it.
    unsigned mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(f);
    }
    return sourceMode & 07777 & ~mask;
}

std::string NativePath(std::string_view windowsPath) {
    std::string out(windowsPath);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string ResolvePath(std::string_view path) {
    std::string native = NativePath(path);
    if (native.empty())
        return native;
    bool absolute = native[0] == '/';
    bool trailing = native.size() > 1 && native.back() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        if (end > start)
            parts.push_back(native.substr(start, end - start));
        start = end + 1;
    }
    // The names as written, joined (repeated slashes folded).
    auto joined = [&](size_t count) {
        std::string out = absolute ? "/" : "";
        for (size_t i = 0; i < count; ++i) {
            out += parts[i];
            out += '/';
        }
        return out;
    };
    // Most paths exist as written, or all but their last names do (a file
    // about to be made, in a folder that may be too): when the kernel finds
    // a prefix, every folder on the way exists as written and only the names
    // after it need a search. The longest such prefix is looked for from the
    // end.
    size_t known = 0;
    for (size_t n = parts.size(); n > 0; --n) {
        struct stat st;
        std::string prefix = joined(n);
        prefix.pop_back();
        if (::lstat(prefix.c_str(), &st) == 0) {
            known = n;
            break;
        }
    }
    std::string cur = joined(known);
    bool lookup = true;
    for (size_t i = known; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string chosen = part;
        if (lookup && part != "." && part != "..") {
            std::string candidate = cur + part;
            struct stat st;
            // The first name after the known prefix was looked for above.
            if (i == known || ::lstat(candidate.c_str(), &st) != 0) {
                std::string best = FindNoCase(cur.empty() ? "." : cur, part);
                if (best.empty())
                    lookup = false;
                else
                    chosen = best;
            }
        }
        cur += chosen;
        cur += '/';
    }
    if (!cur.empty() && !(trailing || cur == "/"))
        cur.pop_back();
    if (cur.empty())
        return absolute ? "/" : native;
    return cur;
}

namespace {

// The temporary file and rename of AtomicSave and AtomicReplace; `flush` puts
// the file and the folder's entry on the disk.
bool SaveByRename(const std::string& path, std::string_view data, std::string* error, bool flush) {
    std::string target = ResolvePath(path);
    if (target.empty() || target.back() == '/') {
        if (error)
            *error = "not a file name: " + path;
        return false;
    }
    // Saving through a symbolic link replaces the file it points at.
    struct stat st;
    bool exists = false;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            if (::realpath(target.c_str(), real))
                target = real;
        }
        exists = ::stat(target.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            if (error)
                *error = "is a folder: " + target;
            return false;
        }
    }
    std::string dir = DirName(target);
    // The process is named in the temporary file, so that the start of a
    // later run can tell the leftovers of a killed save (RemoveSaveLeftovers).
    std::string tmp = dir + "/." + BaseName(target) + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = Errno("cannot create a temporary file in", dir, errno);
        return false;
    }
    auto fail = [&](const std::string& msg) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        if (error)
            *error = msg;
        return false;
    };
    if (exists)
        ::fchmod(fd, KeptMode(st.st_mode));
    if (!HookAllows("write"))
        return fail("cannot write " + tmp + ": simulated failure");
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Errno("cannot write", tmp, errno));
        }
        off += static_cast<size_t>(n);
    }
    if (flush) {
        if (!HookAllows("fsync"))
            return fail("cannot flush " + tmp + ": simulated failure");
        if (::fsync(fd) != 0)
            return fail(Errno("cannot flush", tmp, errno));
    }
    int rc = ::close(fd);
    fd = -1;
    if (rc != 0)
        return fail(Errno("cannot close", tmp, errno));
    if (!HookAllows("rename"))
        return fail("cannot rename " + tmp + ": simulated failure");
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return fail(Errno("cannot replace", target, errno));
    if (!flush)
        return true;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

bool AtomicSave(const std::string& path, std::string_view data, std::string* error) {
    return SaveByRename(path, data, error, true);
}

bool AtomicReplace(const std::string& path, std::string_view data, std::string* error) {
    return SaveByRename(path, data, error, false);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    std::string native = ResolvePath(path);
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = Errno("cannot open", native, errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = "is a folder: " + native;
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            out.clear();
            if (error)
                *error = Errno("cannot read", native, err);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool CreateFolders(const std::string& path, std::string* error) {
    std::string native = StripTrailingSlash(ResolvePath(path));
    if (native.empty()) {
        if (error)
            *error = "empty folder name";
        return false;
    }
    return MakeDirs(native, 0755, error);
}

void SetAtomicSaveHook(AtomicSaveHook hook) { g_saveHook.store(hook); }

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// mkstemp's six letters or digits.
bool TempLetters(std::string_view s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// Whether `name` is a temporary file of one of the program's saves; `pid` is
// then the process named in it, or 0 when the name carries none.
//   .<name>.tmp-<pid>-XXXXXX   AtomicSave
//   .<name>.tmp-XXXXXX         AtomicSave of earlier versions, the registry's
//                              earlier text store
//   <name>.tmp<pid>[-journal|-wal|-shm]   the packed stores and bundles
bool SaveLeftover(std::string_view name, long& pid) {
    pid = 0;
    for (std::string_view journal : {"-journal", "-wal", "-shm"})
        if (name.size() > journal.size() && name.substr(name.size() - journal.size()) == journal) {
            std::string_view stem = name.substr(0, name.size() - journal.size());
            size_t at = stem.rfind(".tmp");
            if (at != std::string_view::npos && at > 0 && AllDigits(stem.substr(at + 4))) {
                pid = std::atol(std::string(stem.substr(at + 4)).c_str());
                return true;
            }
            return false;
        }
    size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0)
        return false;
    std::string_view tail = name.substr(at + 4);
    if (AllDigits(tail)) {
        pid = std::atol(std::string(tail).c_str());
        return true;
    }
    if (name[0] != '.' || at < 2 || tail.empty() || tail[0] != '-')
        return false;
    tail.remove_prefix(1);
    if (TempLetters(tail))
        return true;
    size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !AllDigits(tail.substr(0, dash)) || !TempLetters(tail.substr(dash + 1)))
        return false;
    pid = std::atol(std::string(tail.substr(0, dash)).c_str());
    return true;
}

bool ProcessGone(long pid) {
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

struct LeftoverWalk {
    time_t before;      // files changed before this are old enough to go
    size_t budget;      // folder entries still to be looked at
    int removed = 0;
};

void RemoveLeftoversIn(int dirfd, int depth, LeftoverWalk& walk) {
    DIR* d = ::fdopendir(dirfd);
    if (!d) {
        ::close(dirfd);
        return;
    }
    std::vector<std::string> folders;
    while (struct dirent* e = ::readdir(d)) {
        if (walk.budget == 0)
            break;
        --walk.budget;
        std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0 && name[0] != '.')
                folders.emplace_back(name);
            continue;
        }
        long pid;
        if (!S_ISREG(st.st_mode) || !SaveLeftover(name, pid))
            continue;
        if ((st.st_mtim.tv_sec < walk.before || ProcessGone(pid)) && ::unlinkat(dirfd, e->d_name, 0) == 0)
            ++walk.removed;
    }
    for (const std::string& f : folders) {
        int fd = ::openat(dirfd, f.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            RemoveLeftoversIn(fd, depth - 1, walk);
    }
    ::closedir(d);
}

} // namespace

int RemoveSaveLeftovers(const std::string& folder, int depth) {
    constexpr time_t kOldEnough = 15 * 60;
    int fd = ::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    LeftoverWalk walk{std::time(nullptr) - kOldEnough, 200000};
    RemoveLeftoversIn(fd, depth, walk);
    return walk.removed;
}

} // namespace win32
