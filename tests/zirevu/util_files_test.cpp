// Folders, files, the browser hand-off, the local address and processes.
#include "zirevu/qvcutil.h"

#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/process.h"
#include "win32/wndtest.h"

#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::vector<std::string>> g_launched;
bool RecordLaunch(const std::vector<std::string>& argv) {
    g_launched.push_back(argv);
    return true;
}

TEST(QvcUtilFiles, FolderDelFilesDeletesMatchingFilesOnly) {
    sorvik::test::TempHome home;
    fs::path dir = home.path() / "Download";
    fs::create_directories(dir / "Sub");
    for (const char* name : {"a.TMP", "b.tmp", "keep.txt", "setup1.exe", "setup2.exe"}) std::ofstream(dir / name) << "x";
    std::ofstream(dir / "Sub" / "c.tmp") << "x";
    std::string win = home.str() + "\\Download";
    EXPECT_EQ(CQvcUtil::FolderDelFiles(win.c_str(), "*.tmp"), 2);
    EXPECT_EQ(CQvcUtil::FolderDelFiles(win.c_str(), "setup?.exe"), 2);
    EXPECT_TRUE(fs::exists(dir / "keep.txt"));
    EXPECT_TRUE(fs::exists(dir / "Sub" / "c.tmp"));   // sub-folders are left alone
    EXPECT_EQ(CQvcUtil::FolderDelFiles(win.c_str()), 1);
    EXPECT_EQ(CQvcUtil::FolderDelFiles((home.str() + "/none").c_str(), "*"), -1);
    EXPECT_TRUE(CQvcUtil::IsDir(win.c_str()));
    EXPECT_FALSE(CQvcUtil::IsFile(win.c_str()));
    std::ofstream(dir / "Setup.msi") << "x";
    std::ofstream(dir / "notes.txt") << "x";
    EXPECT_TRUE(CQvcUtil::IsFile((win + "\\setup.MSI").c_str()));   // names resolve without case
    EXPECT_TRUE(CQvcUtil::IsInstallExe((win + "\\Setup.msi").c_str()));
    EXPECT_FALSE(CQvcUtil::IsFileExe((win + "\\notes.txt").c_str()));
    fs::permissions(dir / "notes.txt", fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_TRUE(CQvcUtil::IsFileExe((win + "\\notes.txt").c_str()));
    EXPECT_FALSE(CQvcUtil::IsInstallExe((win + "\\notes.txt").c_str()));
    EXPECT_FALSE(CQvcUtil::IsDir(nullptr));
}

TEST(QvcUtilFiles, ModuleFolderUserFolderAndProcesses) {
    sorvik::test::TempHome home;
    CString path = CQvcUtil::GetModulePath();
    EXPECT_FALSE(path.IsEmpty());
    EXPECT_NE(path.GetAt(path.GetLength() - 1), '\\');
    char small[4];
    CQvcUtil::GetModulePath(small, sizeof small);
    EXPECT_EQ(small[0], 0);   // never a cut path
    CString user = CQvcUtil::GetUserDataFolder();
    EXPECT_TRUE(fs::is_directory(user.GetString()));
    EXPECT_EQ(fs::path(user.GetString()).parent_path(), home.path());
    // This test program is among the processes that run it.
    std::vector<DWORD> ids;
    std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_GE(CQvcUtil::GetProcessID((self + ".exe").c_str(), ids), 1);
    EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<DWORD>(getpid())), ids.end());
    EXPECT_EQ(CQvcUtil::GetProcessID("no-such-program.exe", ids), 0);
}

TEST(QvcUtilFiles, LocalAddressFitsOrFails) {
    char buf[128];
    ASSERT_TRUE(CQvcUtil::GetLocalIP(buf, sizeof buf));
    in_addr a{};
    EXPECT_EQ(inet_pton(AF_INET, buf, &a), 1) << buf;
    char tiny[4];
    EXPECT_FALSE(CQvcUtil::GetLocalIP(tiny, sizeof tiny));
    EXPECT_EQ(tiny[0], 0);
}

TEST(QvcUtilFiles, BrowserGetsOnlyWebAddresses) {
    win32::SetShellLauncher(RecordLaunch);
    g_launched.clear();
    EXPECT_TRUE(CQvcUtil::IEBrowser("https://www.example.com.tw/news?id=1", "", "Sorvik", "", 1));
    const char* refused[] = {"", "javascript:alert(1)", "/usr/bin/xterm", "C:\\Windows\\cmd.exe", "http://a\nb"};
    for (const char* url : refused) EXPECT_FALSE(CQvcUtil::IEBrowser(url)) << url;
    EXPECT_FALSE(CQvcUtil::IEBrowser(nullptr));
    win32::SetShellLauncher(nullptr);
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_NE(std::find(g_launched[0].begin(), g_launched[0].end(), "https://www.example.com.tw/news?id=1"), g_launched[0].end());
}

TEST(QvcUtilFiles, PingRefusesWhatIsNotAHostName) {
    for (const char* bad : {"", "-c 1 x", "a;rm -rf", "$(id)", "a b"}) EXPECT_EQ(CQvcUtil::GetSysPingResult(bad), nullptr) << bad;
    EXPECT_EQ(CQvcUtil::GetSysTracertResult(nullptr), nullptr);
}

TEST(QvcUtilWindows, BringToTopAndReportLines) {
    win32ui::EnsureTestApplication();
    EXPECT_FALSE(CQvcUtil::BringWnd2Top(nullptr));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "QvcUtilFrame";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, "QvcUtilFrame", "f", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    CWnd parent;
    parent.Attach(frame);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 1));
    CQvcUtil::Report(&edit, "連線中...");
    CQvcUtil::Report(&edit, "登入成功");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "連線中...\r\n登入成功");
    EXPECT_FALSE(IsWindowVisible(frame));
    EXPECT_TRUE(CQvcUtil::BringWnd2Top(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    parent.Detach();
    DestroyWindow(frame);
    win32ui::PumpPendingMessages();
}

} // namespace
