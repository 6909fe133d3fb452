// Files that could not be read: set aside under a time-stamped name, and
// reported to the user once per run.
#include "win32/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

std::atomic<KeepDamagedFileHook> g_keepHook{nullptr};

std::mutex g_noticeMutex;
std::set<std::string> g_noticed;

// Moves `from` to `to` unless `to` exists. 0, or the errno of the failure
// (EEXIST when the name is taken).
int MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second link, then the old name goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

} // namespace

std::string KeepDamagedFile(const std::string& path)
{
    const std::string from = ResolvePath(path);
    struct stat st;
    if (from.empty() || ::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    if (KeepDamagedFileHook hook = g_keepHook.load(); hook && !hook(from))
        return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = from + ".bad-" + stamp;
    for (int i = 0; i < 10000; ++i) {
        std::string name = i == 0 ? base : base + "-" + std::to_string(i);
        const int err = MoveWithoutReplacing(from, name);
        if (err == 0)
            return name;
        if (err != EEXIST)
            return {};
    }
    return {};
}

bool FirstDamagedFileNotice(const std::string& path)
{
    const std::string key = ResolvePath(path);
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    return g_noticed.insert(key).second;
}

void SetKeepDamagedFileHook(KeepDamagedFileHook hook) { g_keepHook.store(hook); }

} // namespace win32
