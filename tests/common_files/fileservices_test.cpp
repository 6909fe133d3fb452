// The registry services (user DWORDs, key trees, the one-time key copier),
// the file services (reading a whole file, the shell copy) and the folder
// watcher's messages.
#include "common/base/browserlaunch.h"
#include "common/base/filenames.h"
#include "common/base/folderwatcher.h"
#include "common/base/regservices.h"

#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/cfile.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/registry.h"
#include "win32/winbase.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void SetString(HKEY root, const char* path, const char* name, const char* text) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(k);
}

void SetDword(HKEY root, const char* path, const char* name, DWORD v) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(k);
}

bool KeyExists(HKEY root, const char* path) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

std::string GetString(HKEY root, const char* path, const char* name) {
    char buf[256] = {};
    DWORD type = 0, size = sizeof buf;
    if (SHGetValue(root, path, name, &type, buf, &size) != ERROR_SUCCESS) return "<none>";
    return buf;
}

// An application with a registry key, as the program's.
class CRegApp : public CWinApp {
public:
    CRegApp() : CWinApp("SORVIKHLD") { SetRegistryKey("Velmora\\Sorvik"); }
};

// The copier's log of what it wrote, on top of the real writes.
class CLoggingCopier : public CRegKeyCopier {
public:
    std::vector<std::string> written;

protected:
    BOOL WriteString(LPCSTR name, LPCSTR text) override {
        written.push_back(std::string(name) + "=" + text);
        return CRegKeyCopier::WriteString(name, text);
    }
    BOOL WriteDword(LPCSTR name, DWORD value) override {
        written.push_back(std::string(name) + "#" + std::to_string(value));
        return CRegKeyCopier::WriteDword(name, value);
    }
};

TEST(RegKeyCopier, CopiesEveryKeysValuesIntoTheDestinationOnceAndSkipsTheNamedSubKey)
{
    sorvik::test::TempHome home;
    const char* src = "Software\\Old\\Settings";
    const char* dst = "Software\\New\\Settings";
    SetString(HKEY_LOCAL_MACHINE, "Software\\Old\\Settings\\X", "V", "1");
    SetDword(HKEY_LOCAL_MACHINE, "Software\\Old\\Settings\\Y\\Z", "W", 7);
    // A key with sub-keys: its own values arrive too, after its sub-keys'.
    SetString(HKEY_LOCAL_MACHINE, src, "OwnValue", "kept");
    struct Case {
        const char* skip;
        BOOL deleteSource;
        std::vector<std::string> written;
    } const cases[] = {
        {"", FALSE, {"V=1", "W#7", "OwnValue=kept"}},
        {"X", FALSE, {"W#7", "OwnValue=kept"}},
        {"Y", TRUE, {"V=1", "OwnValue=kept"}},
    };
    for (const Case& c : cases) {
        DeleteRegKeyTree(HKEY_CURRENT_USER, "Software\\New");
        CLoggingCopier copier;
        copier.Set(HKEY_LOCAL_MACHINE, src, HKEY_CURRENT_USER, dst, c.skip);
        EXPECT_TRUE(copier.Run(c.deleteSource)) << c.skip;
        EXPECT_EQ(copier.written, c.written) << c.skip;
        EXPECT_EQ(GetString(HKEY_CURRENT_USER, dst, "V"), std::string(c.skip) == "X" ? "<none>" : "1") << c.skip;
        EXPECT_EQ(GetString(HKEY_CURRENT_USER, dst, "OwnValue"), "kept") << c.skip;
        EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, src), !c.deleteSource) << c.skip;
    }
    // The deleting run above took the source away with all it held.
    SetString(HKEY_LOCAL_MACHINE, "Software\\Old\\Settings\\X", "V", "1");
    SetString(HKEY_LOCAL_MACHINE, src, "OwnValue", "kept");
    // A destination that holds a value is left alone, and so is the source.
    SetString(HKEY_LOCAL_MACHINE, "Software\\Old\\Settings\\X", "V", "2");
    CLoggingCopier again;
    again.Set(HKEY_LOCAL_MACHINE, src, HKEY_CURRENT_USER, dst);
    EXPECT_TRUE(again.Run(TRUE));
    EXPECT_TRUE(again.written.empty());
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, src));
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, dst, "V"), "1");
    // A value the copy cannot take (not a text or a DWORD) keeps the source
    // where it is, even when it was to be deleted.
    {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, src, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                 &k, nullptr),
                  ERROR_SUCCESS);
        const BYTE blob[3] = {1, 2, 3};
        RegSetValueEx(k, "Blob", 0, REG_BINARY, blob, sizeof blob);
        RegCloseKey(k);
        DeleteRegKeyTree(HKEY_CURRENT_USER, "Software\\New");
        CLoggingCopier keep;
        keep.Set(HKEY_LOCAL_MACHINE, src, HKEY_CURRENT_USER, dst);
        EXPECT_TRUE(keep.Run(TRUE));
        EXPECT_EQ(GetString(HKEY_CURRENT_USER, dst, "OwnValue"), "kept");
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, src));
        EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, src, "OwnValue"), "kept");
    }
    // Missing roots or paths.
    CRegKeyCopier bad;
    bad.Set(nullptr, src, HKEY_CURRENT_USER, dst);
    EXPECT_FALSE(bad.Run(FALSE));
    bad.Set(HKEY_LOCAL_MACHINE, src, HKEY_CURRENT_USER, "");
    EXPECT_FALSE(bad.Run(FALSE));
}

TEST(RegServices, DeletesATreeThreeLevelsDeepAndKeepsUserDwords)
{
    sorvik::test::TempHome home;
    SetDword(HKEY_CURRENT_USER, "Software\\T\\A\\B\\C", "n", 1);
    SetDword(HKEY_CURRENT_USER, "Software\\T\\A\\B2", "n", 2);
    SetDword(HKEY_CURRENT_USER, "Software\\T\\Keep", "n", 3);
    DeleteRegKeyTree(HKEY_CURRENT_USER, "Software\\T\\A");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\A"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\Keep"));
    DeleteRegKeyTree(HKEY_CURRENT_USER, "");   // nothing
    DeleteRegKeyTree(nullptr, "Software\\T");  // nothing
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\T\\Keep"));

    DWORD value = 99;
    // Without an application there is no application key.
    EXPECT_FALSE(WriteUserRegDword("DisplayStyle", 1, "Settings"));
    EXPECT_FALSE(ReadUserRegDword("DisplayStyle", &value, "Settings"));
    CRegApp app;
    EXPECT_TRUE(WriteUserRegDword("DisplayStyle", 1, "Settings"));
    EXPECT_TRUE(ReadUserRegDword("DisplayStyle", &value, "Settings"));
    EXPECT_EQ(value, 1u);
    value = 99;
    EXPECT_FALSE(ReadUserRegDword("Missing", &value, "Settings"));
    EXPECT_EQ(value, 99u);
}

TEST(FileServices, ReadsAWholeFileToItsFirstZeroAndCopiesThroughTheShell)
{
    sorvik::test::TempHome home;
    const fs::path dir = home.path() / "files";
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "a.txt", std::ios::binary);
        out.write("page\0tail", 9);
    }
    std::ofstream(dir / "empty.txt").close();
    struct Case {
        const char* name;
        const char* text;
    } const cases[] = {{"a.txt", "page"}, {"empty.txt", ""}};
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open((dir / c.name).string().c_str(), CFile::modeRead)) << c.name;
        EXPECT_STREQ(ReadFileToString(file).GetString(), c.text) << c.name;
    }
    CFile closed;
    EXPECT_TRUE(ReadFileToString(closed).IsEmpty());

    const std::string from = (dir / "a.txt").string(), to = (dir / "b.txt").string();
    EXPECT_EQ(ShellFileOperation("", to.c_str(), FO_COPY), 0);
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_EQ(ShellFileOperation(from.c_str(), to.c_str(), FO_COPY), 0);
    EXPECT_EQ(fs::file_size(dir / "b.txt"), 9u);
}

// The window a watcher posts to: the kinds in order.
class CChangeSink : public CWnd {
public:
    std::vector<WPARAM> kinds;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_FOLDER_CHANGED) kinds.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(FolderWatcher, PostsTheKindOfEachChangeOfTheFolderItself)
{
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    const fs::path dir = home.path() / "logs";
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.log") << "1";
    std::ofstream(dir / "sub" / "b.log") << "1";
    CChangeSink sink;
    ASSERT_TRUE(sink.CreateEx(0, nullptr, "sink", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));

    CFolderWatcher idle;
    idle.Stop();   // never started: nothing
    EXPECT_FALSE(idle.IsRunning());

    CFolderWatcher watcher;
    watcher.Init(sink.GetSafeHwnd(), dir.string().c_str());
    ASSERT_TRUE(watcher.Start());
    EXPECT_FALSE(watcher.Start());
    // Until the thread watches the folder, make and remove a folder in it.
    auto folderNamed = [&](const fs::path& where) {
        return win32ui::PumpMessagesUntil([&] {
            for (WPARAM k : sink.kinds)
                if (k == CFolderWatcher::kFolderName) return true;
            if (fs::exists(where / "mark")) fs::remove(where / "mark");
            else fs::create_directories(where / "mark");
            return false;
        });
    };
    ASSERT_TRUE(folderNamed(dir));
    // The folder made or removed last may still be announced: let it come.
    if (fs::exists(dir / "mark")) fs::remove(dir / "mark");
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    sink.kinds.clear();

    // A file in a sub-folder changes: nothing; then a rename in the folder.
    std::ofstream(dir / "sub" / "b.log", std::ios::app) << "2";
    fs::rename(dir / "a.log", dir / "c.log");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !sink.kinds.empty(); }));
    // A rename's old and new names can come in two reads of the folder's
    // changes: each is a name change, and nothing else comes.
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(std::count(sink.kinds.begin(), sink.kinds.end(), static_cast<WPARAM>(CFolderWatcher::kFileName)),
              static_cast<long>(sink.kinds.size()));
    EXPECT_LE(sink.kinds.size(), 2u);
    sink.kinds.clear();
    std::ofstream(dir / "c.log", std::ios::app) << "3";
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !sink.kinds.empty(); }));
    EXPECT_EQ(sink.kinds.front(), static_cast<WPARAM>(CFolderWatcher::kFileWritten));

    // Another folder after a rewatch.
    const fs::path other = home.path() / "other";
    fs::create_directories(other);
    watcher.SetFolder(other.string().c_str());
    watcher.Rewatch();
    sink.kinds.clear();
    ASSERT_TRUE(folderNamed(other));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
    sink.DestroyWindow();
}

TEST(FolderWatcher, AChangeRightAfterTheStartOrARewatchIsPosted)
{
    // Start and Rewatch return once the folder is watched: a file made at
    // once after them is told.
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    const fs::path dir = home.path() / "logs", other = home.path() / "other";
    fs::create_directories(dir);
    fs::create_directories(other);
    CChangeSink sink;
    ASSERT_TRUE(sink.CreateEx(0, nullptr, "sink", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    auto named = [&] {
        return win32ui::PumpMessagesUntil([&] {
            return std::find(sink.kinds.begin(), sink.kinds.end(), static_cast<WPARAM>(CFolderWatcher::kFileName)) !=
                   sink.kinds.end();
        });
    };
    CFolderWatcher watcher;
    watcher.Init(sink.GetSafeHwnd(), dir.string().c_str());
    ASSERT_TRUE(watcher.Start());
    std::ofstream(dir / "QV20240306.log") << "1";
    EXPECT_TRUE(named());
    watcher.SetFolder(other.string().c_str());
    watcher.Rewatch();
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    sink.kinds.clear();
    std::ofstream(other / "QV20240307.log") << "1";
    EXPECT_TRUE(named());
    watcher.Stop();
    sink.DestroyWindow();
}

} // namespace

namespace {

// What the browser launch started: each argument vector, by way of the
// desktop's opener ("xdg-open ...") or as a program.
std::vector<std::vector<std::string>> g_started;
bool g_openerWorks = true;
std::vector<std::string> g_installed;

bool RecordOpener(const std::vector<std::string>& argv) {
    g_started.push_back(argv);
    return g_openerWorks;
}
bool RecordProgram(const std::vector<std::string>& argv) {
    g_started.push_back(argv);
    return true;
}
std::string Installed(const char* program) {
    for (const std::string& name : g_installed)
        if (name == program) return "/usr/bin/" + name;
    return std::string();
}

class BrowserLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        g_started.clear();
        g_installed.clear();
        g_openerWorks = true;
        win32::SetShellLauncher(RecordOpener);
        SetBrowserStarter(RecordProgram);
        SetBrowserLocator(Installed);
    }
    void TearDown() override {
        win32::SetShellLauncher(nullptr);
        SetBrowserStarter(nullptr);
        SetBrowserLocator(nullptr);
    }
};

using Argv = std::vector<std::string>;

} // namespace

TEST_F(BrowserLaunch, ChecksAddressesAndHandsOnlyWebAddressesToABrowser)
{
    const struct {
        const char* text;
        BOOL valid;
        BOOL browsable;
    } cases[] = {
        {"https://news.example.com.tw/a?b=1", TRUE, TRUE},
        {"http://127.0.0.1:8080/x", TRUE, TRUE},
        {"ftp://example.com/f", TRUE, FALSE},
        {"file:///etc/passwd", TRUE, FALSE},
        {"not an address", FALSE, FALSE},
        {"-x", FALSE, FALSE},
        {"", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUrl(c.text), c.valid) << c.text;
        EXPECT_EQ(IsBrowsableUrl(c.text), c.browsable) << c.text;
    }
    EXPECT_FALSE(IsValidUrl(nullptr));
    // The check reads the first 2047 characters; an address longer than
    // that is never handed on.
    const std::string longUrl = "https://example.com/" + std::string(3000, 'a');
    EXPECT_TRUE(IsValidUrl(longUrl.c_str()));
    EXPECT_FALSE(IsBrowsableUrl(longUrl.c_str()));
    EXPECT_FALSE(IsBrowsableUrl("https://example.com/\nrm"));
    EXPECT_TRUE(OpenUrlInChrome("file:///etc/passwd"));
    EXPECT_TRUE(OpenUrlInDefaultBrowser("javascript:alert(1)"));
    EXPECT_TRUE(g_started.empty());
}

TEST_F(BrowserLaunch, ChromeFirstThenTheDesktopsOpenerThenTheRegisteredBrowser)
{
    const char* url = "https://news.example.com.tw/p?id=%1";
    // Chrome installed: "<chrome> -- <address>", nothing else.
    g_installed = {"chromium"};
    EXPECT_TRUE(OpenUrlInChrome(url));
    EXPECT_EQ(g_started, (std::vector<Argv>{{"/usr/bin/chromium", "--", url}}));
    // No Chrome: the desktop's opener.
    g_started.clear();
    g_installed = {"x-www-browser"};
    EXPECT_TRUE(OpenUrlInChrome(url));
    EXPECT_EQ(g_started, (std::vector<Argv>{{"xdg-open", url}}));
    // The opener fails: the registered browser, the address (its own "%1"
    // untouched) as one argument.
    g_started.clear();
    g_openerWorks = false;
    EXPECT_TRUE(OpenUrlInDefaultBrowser(url));
    EXPECT_EQ(g_started, (std::vector<Argv>{{"xdg-open", url}, {"/usr/bin/x-www-browser", url}}));
    // Nothing at all: TRUE still, nothing more started.
    g_started.clear();
    g_installed.clear();
    EXPECT_TRUE(OpenUrlInDefaultBrowser(url));
    EXPECT_EQ(g_started.size(), 1u);
    // The template's "%1" only is replaced, and a template without one takes
    // the address last.
    EXPECT_EQ(BuildBrowserCommand("\"/opt/b r/x\" --new %1", "http://h/?q=%1 x"),
              (Argv{"/opt/b r/x", "--new", "http://h/?q=%1 x"}));
    EXPECT_EQ(BuildBrowserCommand("b", "http://h/"), (Argv{"b", "http://h/"}));
    EXPECT_TRUE(BuildBrowserCommand("", "http://h/").empty());
    EXPECT_EQ(GetOsKind(), 0);   // the system reports Windows 8 (6.2)
}
