#include "win32/crashreport.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" {
// Kept out of line, with names that the report must show.
__attribute__((noinline)) void SorvikCrashInner(volatile int* p) {
    *p = 1;
    asm volatile("" ::: "memory");
}
__attribute__((noinline)) void SorvikCrashOuter(int which) {
    if (which == 0)
        SorvikCrashInner(reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16 + which)));   // unmapped
    else
        std::abort();
    asm volatile("" ::: "memory");
}
}

namespace {

struct Case {
    int which;
    int signal;
    const char* name;
};

class CrashReport : public ::testing::TestWithParam<Case> {};

TEST_P(CrashReport, ChildThatCrashesLeavesAReportWithItsFunctionNames) {
    const Case c = GetParam();
    sorvik::test::TempHome home;
    const fs::path folder = home.path() / "Log";
    pid_t pid = fork();
    if (pid == 0) {
        if (!win32::InstallCrashHandler(folder.string(), "sorvikhld"))
            _exit(3);
        SorvikCrashOuter(c.which);
        _exit(4);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);

    std::string report;
    int reports = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string file = e.path().filename().string();
        EXPECT_EQ(file.rfind("Crash-", 0), 0u) << file;
        EXPECT_NE(file.find("-" + std::to_string(pid) + ".txt"), std::string::npos) << file;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        report = ss.str();
        ++reports;
    }
    ASSERT_EQ(reports, 1);
    EXPECT_NE(report.find("program: sorvikhld"), std::string::npos) << report;
    EXPECT_NE(report.find(c.name), std::string::npos) << report;
    EXPECT_NE(report.find("SorvikCrashOuter"), std::string::npos) << report;
    if (c.which == 0) {
        EXPECT_NE(report.find("SorvikCrashInner"), std::string::npos) << report;
    }
    EXPECT_NE(report.find("memory map:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReport,
                         ::testing::Values(Case{0, SIGSEGV, "SIGSEGV"}, Case{1, SIGABRT, "SIGABRT"}));

} // namespace
