// The component dialog after a login against the simulated maker's site:
// install, the up-to-date check, an update that removes the old version, a
// package whose digest differs, the module lists that give no work; and the
// download dialog of a web page.
#include "app/login/componentdlg.h"

#include "common/base/qvcpathmgr.h"
#include "app/managers/regkeywrapper.h"
#include "frame_fixture.h"
#include "httpd/http_server.h"
#include "simweb/website.h"
#include "win32/files.h"
#include "win32/registry.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SorvikOfflineHelp";

std::string g_info;

fs::path Downloaded(const char* name) { return fs::path(win32::NativePath(GetDownloadFolder().GetString())) / name; }
CString Info() { return g_info.c_str(); }

// Runs a modal dialog until it ends by itself (downloads on the loopback
// server and the worker threads report by posted messages).
INT_PTR RunToEnd(CDialog& dlg) {
    sorvik::test::ScopedResponder<win32ui::DialogResponder> wait(
        win32ui::SetDialogResponder, [](const win32ui::DialogEvent& e) {
            for (int round = 0; round < 4000 && !e.dialog->IsEnded(); ++round) {
                win32ui::PumpPendingMessages();
                if (!e.dialog->IsEnded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    return dlg.DoModal();
}

void Picture(CWnd* wnd, const char* name) {
    win32ui::PumpPendingMessages();
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder || !*folder || !wnd || !wnd->GetSafeHwnd()) return;
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str()));
}

std::string Value(const char* name) {
    CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, kKey, KEY_READ);
    char buffer[4096] = {};
    DWORD size = sizeof buffer - 1, type = 0;
    return reg.GetKey() && reg.QueryValue(name, reinterpret_cast<LPBYTE>(buffer), &size, &type) ? buffer : "";
}

class Components : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<frametest::FrameTestApp>();
        site = std::make_unique<simweb::WebSite>(server);
        ASSERT_TRUE(server.Start());
        program = win32::HomeProgramFolder();
        ASSERT_TRUE(GetQvcPathMgr().Init()) << "the Download folder lies in this home";
        CComponentDownloadDlg::SetInfoSource(&Info);
    }
    void TearDown() override {
        CComponentDownloadDlg::SetInfoSource(nullptr);
        server.Stop();
        app.reset();
        home.reset();
    }
    // The site's list with its addresses on the test server.
    std::string SiteList() const {
        std::string xml = simweb::WebSite::ComponentsXml("SORVIK");
        const std::string host = server.BaseUrl().substr(std::string("http://").size());
        for (size_t at = xml.find("[SORVIK.HTMLSERVER]"); at != std::string::npos; at = xml.find("[SORVIK.HTMLSERVER]"))
            xml.replace(at, 19, host);
        return xml;
    }
    // One run of the dialog as the login runs it; the records it ended with.
    std::map<CString, CComponentRecord> Run(const std::string& info) {
        g_info = info;
        CComponentDownloadDlg dlg;
        EXPECT_NE(RunToEnd(dlg), -1);
        EXPECT_FALSE(dlg.IsClosing() && dlg.GetResult() == -1);
        return dlg.GetRecords();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<frametest::FrameTestApp> app;
    sim::HttpServer server;
    std::unique_ptr<simweb::WebSite> site;
    fs::path program;
};

TEST_F(Components, InstallsWhatIsMissingAndThenFindsItCurrent) {
    auto records = Run(SiteList());
    ASSERT_EQ(records.size(), 1u) << "the runtime part is never compared (MustRemove 0)";
    const CComponentRecord& help = records.begin()->second;
    EXPECT_STREQ(help.strName, "離線使用說明");
    EXPECT_EQ(help.nState, 6);
    EXPECT_TRUE(fs::exists(Downloaded("sorvikhelp-102.tgz"))) << "the package stays in the Download folder";
    std::string page;
    ASSERT_TRUE(win32::ReadWholeFile((program / "Help" / "index.htm").string(), page));
    EXPECT_EQ(page, simweb::WebSite::ContentFile("help.htm"));
    EXPECT_EQ(Value("DisplayVersion"), "1.02");
    EXPECT_EQ(Value("UninstallString"), "/X{SorvikOfflineHelp}");
    EXPECT_EQ(Value("InstalledFiles"), "Help/index.htm\nHelp/style.css\n");

    EXPECT_TRUE(Run(SiteList()).empty()) << "an installed 1.02 is current";
}

TEST_F(Components, AnUpdateRemovesTheOldVersionFirst) {
    fs::create_directories(program / "Help");
    std::ofstream(program / "Help" / "old.htm") << "old";
    {
        CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, kKey, KEY_WRITE, TRUE);
        ASSERT_NE(reg.GetKey(), nullptr);
        for (const auto& [name, value] : {std::pair{"DisplayName", "離線使用說明"}, {"DisplayVersion", "1.01"},
                                          {"UninstallString", "/x{sorvikofflinehelp}"}, {"InstalledFiles", "Help/old.htm\n"}})
            reg.SetValue(name, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1), REG_SZ);
    }
    const CInstalledComponent installed = CComponentDownloadDlg::LookUpInstalled("SorvikOfflineHelp", TRUE);
    EXPECT_STREQ(installed.strVersion, "1.01");
    EXPECT_STREQ(installed.strUninstall, "/x{sorvikofflinehelp}");

    const auto records = Run(SiteList());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->second.nState, 6);
    EXPECT_FALSE(fs::exists(program / "Help" / "old.htm")) << "the old version's files went";
    EXPECT_TRUE(fs::exists(program / "Help" / "index.htm"));
    EXPECT_EQ(Value("DisplayVersion"), "1.02");
    EXPECT_EQ(Value("InstalledFiles"), "Help/index.htm\nHelp/style.css\n");
}

TEST_F(Components, APackageWhoseDigestDiffersIsNotInstalled) {
    std::string list = SiteList();
    const size_t at = list.find("<SHA256>") + 8;
    list[at] = list[at] == '0' ? '1' : '0';
    const auto records = Run(list);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->second.nState, 6) << "the dialog still closes by itself";
    EXPECT_TRUE(fs::exists(Downloaded("sorvikhelp-102.tgz")));
    EXPECT_FALSE(fs::exists(program / "Help"));
    EXPECT_EQ(Value("DisplayVersion"), "");
}

TEST_F(Components, ListsThatGiveNoWorkCloseTheDialog) {
    const std::string module = "<UnInstallKey>K1</UnInstallKey><Version>1.0</Version><MustRemove>1</MustRemove>";
    const struct {
        const char* what;
        std::string info;
    } cases[] = {
        {"no answer", ""},
        {"not XML", "Service Unavailable"},
        {"no Modules", "<Install><Other/></Install>"},
        {"an empty list", "<Install><Modules/></Install>"},
        {"no UnInstallKey", "<I><Modules><M><Version>1</Version><MustRemove>1</MustRemove><Path>x</Path></M></Modules></I>"},
        {"a key that is a path", "<I><Modules><M><UnInstallKey>..\\Run</UnInstallKey><Version>1</Version>"
                                 "<MustRemove>1</MustRemove><Path>x</Path></M></Modules></I>"},
        {"no Version", "<I><Modules><M><UnInstallKey>K1</UnInstallKey><MustRemove>1</MustRemove><Path>x</Path></M></Modules></I>"},
        {"no MustRemove", "<I><Modules><M><UnInstallKey>K1</UnInstallKey><Version>1</Version><Path>x</Path></M></Modules></I>"},
        {"no Path", "<I><Modules><M>" + module + "</M></Modules></I>"},
    };
    for (const auto& c : cases) EXPECT_TRUE(Run(c.info).empty()) << c.what;
}

TEST_F(Components, VersionsCompareAsDecimalNumbers) {
    const struct {
        const char* installed;
        const char* offered;
        BOOL current;
    } cases[] = {
        {"5.10", "5.1", TRUE}, {"1.02", "1.02", TRUE}, {"1.01", "1.02", FALSE},
        {"", "0.1", FALSE},    {"DoNotRemove", "9", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CComponentDownloadDlg::IsCurrent(c.installed, c.offered), c.current) << c.installed << " " << c.offered;
    EXPECT_STREQ(CComponentDownloadDlg::LookUpInstalled("Anything", FALSE).strVersion, "DoNotRemove");
}

TEST_F(Components, TheUninstallKeyIsReadUpToItsFirstMissingValue) {
    // Name, version and removal command in that order: a key that lacks one
    // gives what was read before it.
    const struct {
        std::vector<const char*> values;
        const char* version;
        const char* uninstall;
    } cases[] = {
        {{"DisplayName", "DisplayVersion", "UninstallString"}, "2.5", "/X{SorvikOfflineHelp}"},
        {{"DisplayName", "DisplayVersion"}, "2.5", ""},
        {{"DisplayVersion", "UninstallString"}, "", ""},
        {{}, "", ""},
    };
    const std::map<std::string, std::string> text = {
        {"DisplayName", "離線說明"}, {"DisplayVersion", "2.5"}, {"UninstallString", "/X{SorvikOfflineHelp}"}};
    for (const auto& c : cases) {
        RegDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        {
            CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, kKey, KEY_WRITE, TRUE);
            ASSERT_TRUE(reg.IsOpen());
            for (const char* name : c.values) {
                const std::string& v = text.at(name);
                ASSERT_TRUE(reg.SetValue(name, reinterpret_cast<const BYTE*>(v.c_str()), static_cast<DWORD>(v.size() + 1), REG_SZ));
            }
        }
        const CInstalledComponent installed = CComponentDownloadDlg::LookUpInstalled("SorvikOfflineHelp", TRUE);
        EXPECT_STREQ(installed.strVersion, c.version) << c.values.size();
        EXPECT_STREQ(installed.strUninstall, c.uninstall) << c.values.size();
    }
    RegDeleteTree(HKEY_LOCAL_MACHINE, kKey);
    EXPECT_STREQ(CComponentDownloadDlg::LookUpInstalled("SorvikOfflineHelp", TRUE).strVersion, "");
}

TEST_F(Components, AnAddressWithoutAFileNameWaitsForTheUser) {
    g_info = "<I><Modules><M><UnInstallKey>K1</UnInstallKey><Name>報價元件</Name><Version>1.0</Version>"
             "<MustRemove>1</MustRemove><Command/><Path>nofile</Path><SHA256/></M></Modules></I>";
    CComponentDownloadDlg dlg;
    ASSERT_TRUE(dlg.Create(kComponentDownloadTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    Picture(&dlg, "componentdownload.png");
    ASSERT_EQ(dlg.GetRecords().size(), 1u);
    const CComponentRecord& record = dlg.GetRecords().begin()->second;
    EXPECT_TRUE(record.strInstaller.IsEmpty());
    EXPECT_EQ(record.nState, 100) << "no download starts, so the component stays unfinished";
    CString status;
    dlg.GetDlgItemText(1121, status);
    EXPECT_STREQ(status, CStrUtil::LoadResourceString(36081));
    // Another download's end marks it downloaded; the close box ends the dialog.
    dlg.SendMessage(WM_DOWNLOAD_PROGRESS, 5, reinterpret_cast<LPARAM>("elsewhere"));
    EXPECT_EQ(dlg.GetRecords().begin()->second.nState, 102);
    dlg.SendMessage(WM_CLOSE);
    EXPECT_TRUE(dlg.IsClosing());
    dlg.DestroyWindow();
}

TEST_F(Components, TheDownloadDialogEndsByTheDownload) {
    server.Handle("/plugin/viewer.bin", [](const sim::HttpRequest&) {
        sim::HttpResponse r = sim::HttpResponse::Text(200, std::string(5000, 'p'), "application/octet-stream");
        r.SetHeader("Last-Modified", "Tue, 15 Dec 2026 08:00:00 GMT");
        return r;
    });
    const fs::path target = home->path() / "viewer.bin";
    for (const auto& [path, result] : {std::pair{"/plugin/viewer.bin", IDOK}, {"/plugin/missing.bin", IDCANCEL}}) {
        CPluginInstallDlg dlg;
        dlg.SetTask((server.BaseUrl() + path).c_str(), target.string().c_str());
        EXPECT_EQ(RunToEnd(dlg), result) << path;
    }
    EXPECT_EQ(fs::file_size(target), 5000u);

    const struct {
        const char* status;
        DWORD done, total;
        const char* text;
    } cases[] = {
        {"下載進度: 0%", 50, 200, "下載進度: 25%"},
        {"下載進度", 3, 4, "下載進度: 75%"},
        {":x", 1, 0, ":x: 0%"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CPluginInstallDlg::PercentText(c.status, c.done, c.total), c.text);

    CPluginInstallDlg shown;
    ASSERT_TRUE(shown.Create(kPluginInstallTemplate, nullptr));
    shown.ShowWindow(SW_SHOW);
    shown.SendMessage(WM_DOWNLOAD_PROGRESS, 2, 400);
    shown.SendMessage(WM_DOWNLOAD_PROGRESS, 3, 100);
    CString status;
    shown.GetDlgItemText(1151, status);
    EXPECT_STREQ(status, "下載進度: 25%");
    Picture(&shown, "plugininstall.png");
    shown.DestroyWindow();
}

} // namespace
