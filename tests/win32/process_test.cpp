/*
 * Tests command lines, child processes, ShellExecute and the calls that describe the machine and
 * its user. Where a result would depend on the desktop or the hardware, a test installs its own
 * launcher, adapter source or monitor counter, and passes nullptr afterwards to take it out again.
 * Those hooks are shared by the whole process, so one left in place would reach later tests. The
 * child process test starts real programs and waits on their handles.
 */
#include "win32/process.h"
#include "win32/sync.h"
#include "win32/sysinfo.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

TEST(Process, CommandLinesSplitAndJoinByWindowsRules) {
    struct Case {
        const char* line;
        Args args;
    };
    // Backslashes are special just before a quote: in \\"e f" the pair becomes one backslash and
    // the quote opens an argument, giving \e f, while a\\b keeps both. A doubled quote inside
    // quotes stands for one quote.
    const Case cases[] = {
        {R"(prog a b)", {"prog", "a", "b"}},
        {R"("C:\Program Files\x.exe" -- http://a/?q=1)", {R"(C:\Program Files\x.exe)", "--", "http://a/?q=1"}},
        {R"(p "a b" c)", {"p", "a b", "c"}},
        {R"(p a\\b "c\"d" \\"e f")", {"p", R"(a\\b)", R"(c"d)", R"(\e f)"}},
        {R"(p "x""y")", {"p", R"(x"y)"}},
        {R"(p C:\dir\ "end\\")", {"p", R"(C:\dir\)", R"(end\)"}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win32::SplitCommandLine(c.line), c.args) << c.line;
        // The joined text may differ from the first line; it only has to split into the same
        // arguments. The blank line has none to join.
        if (!c.args.empty()) {
            EXPECT_EQ(win32::SplitCommandLine(win32::JoinCommandLine(c.args)), c.args) << c.line;
        }
    }
    const char* argv[] = {"sorvikhld", "/login", "with space"};
    win32::SetCommandLine(3, argv);
    EXPECT_STREQ(GetCommandLine(), R"(sorvikhld /login "with space")");
}

TEST(Process, CreateProcessRunsWithoutAShellAndReportsTheExitCode) {
    sorvik::test::TempHome home;
    // The text after the program is arguments, never shell syntax.
    std::string line = "sh -c \"exit 3\" ; touch " + home.str() + "/pwned";
    // sh takes "exit 3" as its script and the rest as positional parameters, so the exit code is
    // 3. Had a shell read the whole line, touch would have made the file checked for below.
    PROCESS_INFORMATION pi;
    STARTUPINFO si{};
    si.cb = sizeof si;
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
    // The limit of ten seconds turns a child that hangs into a failed test. The thread handle is
    // then polled with 0, as it must be signalled once the process has ended.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "pwned"));
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    std::string sleeper = "sleep.exe 30";   // ".exe" not on disk: found without it
    ASSERT_TRUE(CreateProcess(nullptr, sleeper.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    // A Unix exit status carries 8 bits, so the full 32-bit code can come back only if the layer
    // remembers it itself.
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 0xFFFFFFFF));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0xFFFFFFFFu);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    std::string missing = "no-such-program-xyz";
    EXPECT_FALSE(CreateProcess(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS));
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
    // Put back, since the priority belongs to the whole test process.
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

namespace {
// Filled by RecordLaunch in place of starting anything. It outlives a test, so the test that uses
// it clears it first.
std::vector<Args> g_launched;
bool RecordLaunch(const Args& argv) {
    g_launched.push_back(argv);
    return true;
}
} // namespace

TEST(Process, ShellExecuteOpensWithTheDesktopHandler) {
    sorvik::test::TempHome home;
    std::string doc = home.str() + "/Report.TXT";
    FILE* f = std::fopen(doc.c_str(), "w");
    std::fputs("x", f);
    std::fclose(f);
    g_launched.clear();
    win32::SetShellLauncher(RecordLaunch);
    // ShellExecute reports success by a value above 32; smaller values are error codes such as
    // SE_ERR_FNF.
    auto ok = [](HINSTANCE h) { return reinterpret_cast<intptr_t>(h) > 32; };
    // The semicolon and the blank must reach the handler inside one argument, as g_launched[0]
    // shows.
    EXPECT_TRUE(ok(ShellExecute(nullptr, "open", "https://example.com/a?b=1;rm -rf", nullptr, nullptr, SW_SHOWNORMAL)));
    EXPECT_EQ(GetLastError(), 0u);
    // The file is Report.TXT on disk; the launcher must get that real path, not the spelling asked
    // for.
    EXPECT_TRUE(ok(ShellExecute(nullptr, "open", (home.str() + "\\report.txt").c_str(), nullptr, nullptr, SW_SHOW)));
    EXPECT_TRUE(ok(ShellExecute(nullptr, "open", "notepad.exe", (home.str() + "\\REPORT.txt").c_str(), nullptr, SW_SHOW)));
    EXPECT_TRUE(ok(ShellExecute(nullptr, "open", "IEXPLORE.EXE", "http://x/", nullptr, SW_SHOW)));
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, "print", doc.c_str(), nullptr, nullptr, SW_SHOW)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecute(nullptr, "open", (home.str() + "\\gone.txt").c_str(), nullptr,
                                                      nullptr, SW_SHOW)),
              SE_ERR_FNF);
    // Taken out before the assertion below, which may leave the test early. Four launches are
    // expected from six calls: the two that fail must not reach the launcher.
    win32::SetShellLauncher(nullptr);
    ASSERT_EQ(g_launched.size(), 4u);
    EXPECT_EQ(g_launched[0], (Args{"xdg-open", "https://example.com/a?b=1;rm -rf"}));
    EXPECT_EQ(g_launched[1], (Args{"xdg-open", doc}));
    EXPECT_EQ(g_launched[2], (Args{"xdg-open", doc}));
    EXPECT_EQ(g_launched[3], (Args{"xdg-open", "http://x/"}));
}

namespace {
// Two opposite cases: eth0 with a hardware address and two IP addresses, wlan0 with neither.
DWORD TwoAdapters(std::vector<win32::AdapterAddress>& out) {
    win32::AdapterAddress a;
    a.name = "eth0";
    a.hardwareLength = 6;
    const BYTE mac[] = {0, 0x1c, 0x42, 1, 2, 255};
    std::memcpy(a.hardware, mac, 6);
    a.ipv4 = {"192.168.1.5", "10.0.0.7"};
    a.masks = {"255.255.255.0", "255.0.0.0"};
    win32::AdapterAddress b;
    b.name = "wlan0";
    out = {a, b};
    return ERROR_SUCCESS;
}
DWORD NoAdapters(std::vector<win32::AdapterAddress>& out) {
    out.clear();
    return ERROR_NO_DATA;
}
DWORD OversizedAddress(std::vector<win32::AdapterAddress>& out) {
    win32::AdapterAddress a;
    a.name = "odd0";
    a.hardwareLength = 64;   // more than an address holds
    out = {a};
    return ERROR_SUCCESS;
}
int ThreeMonitors() { return 3; }
} // namespace

TEST(Process, AdaptersComeAsGetAdaptersInfoGivesThem) {
    win32::SetAdapterSource(TwoAdapters);
    ULONG size = 0;
    // The usual two steps: a call without a buffer fails with ERROR_BUFFER_OVERFLOW but sets the
    // size, and the second call fills a buffer of that size.
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    std::vector<char> buf(size);
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buf.data());
    ASSERT_EQ(GetAdaptersInfo(info, &size), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_STREQ(info->AdapterName, "eth0");
    EXPECT_EQ(info->AddressLength, 6u);
    EXPECT_EQ(info->Address[5], 255);
    EXPECT_STREQ(info->IpAddressList.IpAddress.String, "192.168.1.5");
    ASSERT_NE(info->IpAddressList.Next, nullptr);
    EXPECT_STREQ(info->IpAddressList.Next->IpAddress.String, "10.0.0.7");
    ASSERT_NE(info->Next, nullptr);
    EXPECT_EQ(info->Next->AddressLength, 0u);
    EXPECT_STREQ(info->Next->IpAddressList.IpAddress.String, "0.0.0.0");
    EXPECT_EQ(info->Next->Next, nullptr);
    win32::SetAdapterSource(OversizedAddress);
    IP_ADAPTER_INFO one[2];
    size = sizeof one;
    ASSERT_EQ(GetAdaptersInfo(one, &size), static_cast<DWORD>(ERROR_SUCCESS));
    // The 64 claimed by the source must be cut to what the Address array holds.
    EXPECT_EQ(one[0].AddressLength, static_cast<UINT>(MAX_ADAPTER_ADDRESS_LENGTH));
    win32::SetAdapterSource(NoAdapters);
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<DWORD>(ERROR_NO_DATA));
    win32::SetAdapterSource(nullptr);
    // The machine's own list never holds loopback.
    std::vector<win32::AdapterAddress> real;
    win32::ListAdapters(real);
    for (const auto& a : real)
        EXPECT_NE(a.name, "lo");

    EXPECT_EQ(win32::GetMonitorCount(), 1);
    win32::SetMonitorCountProvider(ThreeMonitors);
    EXPECT_EQ(win32::GetMonitorCount(), 3);
    win32::SetMonitorCountProvider(nullptr);
}

TEST(Process, IdentityAndMemory) {
    char name[256];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetUserName(name, &size));
    // GetUserName counts the ending zero in the size it returns; GetComputerName below does not.
    EXPECT_EQ(size, std::strlen(name) + 1);
    // Room for the ending zero alone, which no real name fits.
    size = 1;
    EXPECT_FALSE(GetComputerName(name, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    size = sizeof name;
    EXPECT_TRUE(GetComputerName(name, &size));
    EXPECT_EQ(size, std::strlen(name));
    MEMORYSTATUSEX mem{};
    // The caller states the structure's size before the call, as the Win32 interface requires.
    mem.dwLength = sizeof mem;
    ASSERT_TRUE(GlobalMemoryStatusEx(&mem));
    EXPECT_GT(mem.ullTotalPhys, 0u);
    EXPECT_LE(mem.ullAvailPhys, mem.ullTotalPhys);
    OSVERSIONINFO v{};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwMajorVersion, 6u);
    EXPECT_NE(GetCurrentProcessId(), 0u);
}
