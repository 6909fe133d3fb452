// The terminal's data folder holds account data: whoever makes it, the folder
// and everything the program puts in it are the user's alone, also when an
// earlier start (or a script) made the folder with wider rights.
#include "test_home.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the terminal offscreen on `home` until it has written its picture.
int RunTerminal(const fs::path& home, const fs::path& picture) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = v + ":";
        else if (v.rfind("SORVIK_HOME=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("SORVIK_HOME=" + home.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // What is asked here is the folder's rights, not the checks of the end of
    // the run (which the program's own test programs make).
    env.push_back(asan + "new_delete_type_mismatch=0:detect_leaks=0");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = SORVIKHLD_PATH, png = "--png", out = picture.string();
    char* argv[] = {program.data(), png.data(), out.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The paths under `root` (and `root`) that others may read, write or enter.
std::vector<std::string> OpenToOthers(const fs::path& root) {
    std::vector<std::string> open;
    auto check = [&](const fs::path& p) {
        struct stat st;
        if (::lstat(p.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 077) != 0)
            open.push_back(p.string());
    };
    check(root);
    for (const auto& e : fs::recursive_directory_iterator(root)) check(e.path());
    return open;
}

TEST(DataFolder, EverythingTheTerminalMakesIsTheUsersAlone) {
    sorvik::test::TempHome scratch;
    struct Case { const char* what; bool madeBefore; };
    for (const Case c : {Case{"a new folder", false}, Case{"a folder made open to others", true}}) {
        const fs::path home = scratch.path() / (c.madeBefore ? "open" : "new");
        if (c.madeBefore) {
            fs::create_directories(home);
            fs::permissions(home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        }
        const fs::path picture = scratch.path() / (std::string(c.madeBefore ? "open" : "new") + ".png");
        ASSERT_EQ(RunTerminal(home, picture), 0) << c.what;
        ASSERT_TRUE(fs::exists(picture)) << c.what;
        ASSERT_TRUE(fs::exists(home / "program")) << c.what << ": the terminal filled its data folder";
        const auto open = OpenToOthers(home);
        EXPECT_TRUE(open.empty()) << c.what << ": " << open.size() << " open, e.g. " << (open.empty() ? "" : open.front());
    }
}

} // namespace
