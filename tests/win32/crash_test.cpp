/*
 * Crashes forked child processes on purpose and then reads the reports they leave behind. In the
 * child the order matters: first the handlers that count as the earlier ones, then the folder and
 * prefix, then the reporter, and last the crash. The parent learns the outcome from the wait
 * status and opens the report once the child is gone. The signal must still go on to the earlier
 * handler or the default action after the report is written. The last test calls the code and name
 * lookups directly, without a child.
 */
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
#include <vector>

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
    // 0 leads to a write at address 16 and so to SIGSEGV; any other value aborts and raises
    // SIGABRT.
    if (which == 0)
        SorvikCrashInner(reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(16 + which)));   // unmapped
    else
        std::abort();
    // Work left after the calls keeps them from becoming tail calls, which would drop this
    // function's frame from the reported stack.
    asm volatile("" ::: "memory");
}
}

namespace {

// Binary mode keeps the "\r\n" pairs that Lines splits at. A file that cannot be opened gives an
// empty text.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A last line without "\r\n" is kept, and a text that ends in "\r\n" gives no extra empty line.
// For "a\r\nb" the starts are 0 and 3; the second search finds nothing, takes the end of the text,
// and start becomes 6, which ends the loop.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// _exit may be called in a signal handler and runs no exit handlers. Code 7 tells this end apart
// from the codes 3 and 4 in CrashChild.
void ExitOnPreviousHandler(int) { _exit(7); }

// Runs `which` in a child with the reporter installed (with no handler
// before it, or with one that ends the child with code 7); the wait status.
int CrashChild(int which, const std::string& folder, bool previousHandler) {
    // The child is a copy of the test runner, so it must end by a signal or by _exit and never
    // return into the tests.
    pid_t pid = fork();
    if (pid == 0) {
        // Set before the reporter is installed, because the reporter hands the signal to whatever
        // was there at that time. SIG_DFL also clears handlers inherited from the parent.
        for (int sig : {SIGSEGV, SIGABRT})
            std::signal(sig, previousHandler ? ExitOnPreviousHandler : SIG_DFL);
        // An empty folder leaves both folder and prefix unset, which is how the default place and
        // name are tested.
        if (!folder.empty()) {
            if (!win32::SetCrashReportFolder(folder)) _exit(3);
            win32::SetCrashReportPrefix("qv");
        }
        win32::InstallCrashReporter();
        SorvikCrashOuter(which);
        // Reached only if the crash did not end the process; the parent then sees a normal exit
        // with code 4.
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// code is the start of the text expected after "Exception code: ", not the whole line.
struct Case {
    int which;
    int signal;
    const char* code;
};

class CrashReport : public ::testing::TestWithParam<Case> {};

TEST_P(CrashReport, ReportsOfADayGoToOneFileAndTheSignalGoesOn) {
    const Case c = GetParam();
    sorvik::test::TempHome home;
    // "//" in the folder is one separator; missing parents are made.
    const std::string folder = (home.path() / "prog").string() + "//LOG/";
    // A crash ends its process, so two reports need two children. The second must add to the first
    // one's file.
    for (int round = 0; round < 2; ++round) {
        const int status = CrashChild(c.which, folder, false);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    int files = 0;
    fs::path file;
    for (const auto& e : fs::directory_iterator(home.path() / "prog" / "LOG")) {
        file = e.path();
        ++files;
    }
    ASSERT_EQ(files, 1);
    const std::string name = file.filename().string();
    // rfind with position 0 looks at the start only, so this is a starts-with test; the line
    // checks below use it too.
    EXPECT_EQ(name.rfind("qv", 0), 0u) << name;
    EXPECT_TRUE(EndsWith(name, ".rpt")) << name;
    // The date changes from day to day, so only the length is compared: 2 for the prefix, 8 for
    // the date and 4 for ".rpt" make 14.
    EXPECT_EQ(name.size(), std::string("qv20261216.rpt").size()) << name;
    const std::string report = ReadAll(file);
    const std::vector<std::string> lines = Lines(report);
    // Must stop the test when it fails, since the lines below are read by index.
    ASSERT_GT(lines.size(), 14u) << report;
    const std::string separator(72, '-');
    EXPECT_EQ(lines[0], separator);
    EXPECT_TRUE(EndsWith(lines[1], "] Exception from [ExceptionLogger]")) << lines[1];
    EXPECT_EQ(lines[1].size(), std::string("[12:34:56] Exception from [ExceptionLogger]").size());
    EXPECT_EQ(lines[2].rfind("Exception code: " + std::string(c.code), 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Fault address:  ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5], "Registers:");
    EXPECT_NE(report.find("\r\nFlags:"), std::string::npos);
    EXPECT_NE(report.find("\r\nCall stack:\r\nAddress   Frame     Function            SourceFile\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("SorvikCrashOuter+"), std::string::npos) << report;
    // The abort case does not pass through SorvikCrashInner, so its name is expected only for the
    // bad write.
    if (c.which == 0) {
        EXPECT_NE(report.find("SorvikCrashInner+"), std::string::npos) << report;
    }
    // Two crashes, two reports, each from its separator.
    size_t reports = 0;
    for (const std::string& line : lines) reports += line == separator;
    EXPECT_EQ(reports, 2u);
}

// The abort code is given with its trailing space and no name, because a code outside the table
// takes its name from the system's text.
INSTANTIATE_TEST_SUITE_P(Signals, CrashReport,
                         ::testing::Values(Case{0, SIGSEGV, "C0000005 ACCESS_VIOLATION"},
                                           Case{1, SIGABRT, "40000015 "}));

TEST(CrashReporter, AHandlerThatWasThereBeforeGetsTheSignal) {
    sorvik::test::TempHome home;
    const int status = CrashChild(0, home.str() + "/Log", true);
    // A normal exit with 7 shows that the earlier handler ran; the default action would have ended
    // the child by the signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    int files = 0;
    for (const auto& e : fs::directory_iterator(home.path() / "Log")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("qv", 0) == 0 && EndsWith(name, ".rpt")) << name;
        EXPECT_NE(ReadAll(e.path()).find("ACCESS_VIOLATION"), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 1) << "the report is written before the signal goes on";
}

TEST(CrashReporter, BeforeAFolderIsSetReportsGoToTheHomeFolderWithoutPrefix) {
    sorvik::test::TempHome home;
    const int status = CrashChild(0, "", false);
    ASSERT_TRUE(WIFSIGNALED(status));
    int files = 0;
    // Nothing but the report may lie in the home folder here, and its name is 12 characters long:
    // 8 for the date and 4 for ".rpt".
    for (const auto& e : fs::directory_iterator(home.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(EndsWith(name, ".rpt") && name.size() == std::string("20261216.rpt").size()) << name;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// overflow is a separate input because the signal and its code are the same for a bad access and a
// stack overflow, as the first two rows show.
struct CodeCase {
    int signal;
    int code;
    bool overflow;
    unsigned expected;
    const char* name;
};

TEST(CrashReporter, SignalsAreNamedAsTheirExceptionCodes) {
    const CodeCase cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005u, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FDu, "STACK_OVERFLOW"},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094u, "INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090u, "FLT_INVALID_OPERATION"},
        {SIGILL, ILL_ILLOPC, false, 0xC000001Du, "ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096u, "PRIV_INSTRUCTION"},
        {SIGBUS, BUS_ADRALN, false, 0x80000002u, "DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_OBJERR, false, 0xC0000006u, "IN_PAGE_ERROR"},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(win32::CrashExceptionCode(c.signal, c.code, c.overflow), c.expected) << c.name;
        EXPECT_STREQ(win32::CrashExceptionName(c.expected), c.name);
    }
    // A code outside the table is named by the system's text for it.
    EXPECT_NE(std::string(win32::CrashExceptionName(win32::CrashExceptionCode(SIGABRT, 0))).find("abort"),
              std::string::npos);
}

} // namespace
