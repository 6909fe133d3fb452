#include "test_home.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sorvik::test {

namespace {

// The folder the homes are made in: $SORVIK_TEST_HOME_ROOT when it names a
// writable folder with room to spare (the test runs name a memory-backed one,
// where the code under test's flushes to disk cost nothing), else the
// system's temporary folder.
std::filesystem::path HomeRoot() {
    constexpr unsigned long long kRoomNeeded = 1ull << 30;
    if (const char* root = std::getenv("SORVIK_TEST_HOME_ROOT"); root && *root) {
        struct statvfs fs {};
        if (::access(root, W_OK | X_OK) == 0 && ::statvfs(root, &fs) == 0 &&
            static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= kRoomNeeded)
            return root;
    }
    return std::filesystem::temp_directory_path();
}

} // namespace

TempHome::TempHome() {
    std::string tmpl = (HomeRoot() / "sorvik-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary home folder");
    path_ = tmpl;
    if (const char* prev = std::getenv("SORVIK_HOME")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    setenv("SORVIK_HOME", path_.c_str(), 1);
}

TempHome::~TempHome() {
    if (hadPrevious_)
        setenv("SORVIK_HOME", previous_.c_str(), 1);
    else
        unsetenv("SORVIK_HOME");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceRoot() { return SORVIK_SOURCE_ROOT; }

} // namespace sorvik::test
