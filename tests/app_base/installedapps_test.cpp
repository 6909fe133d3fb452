// The installed-application table: reading the AppList records, the table's
// walking order, and the update downloads found in the Download folder.
#include "info/installedapps.h"

#include "test_home.h"
#include "win32/files.h"
#include "win32/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kList = "Software\\Velmora\\AppsTest\\AppList";

class InstalledApps : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<sorvik::test::TempHome>();
        folder = fs::path(win32::HomeFolder()) / "apps";
        fs::create_directories(folder / "Download");
    }
    // A program file and its record under the list key.
    std::string AddRecord(const char* id, const char* name, const char* version,
                          std::vector<std::pair<const char*, const char*>> history = {}) {
        const fs::path exe = folder / (std::string(id) + ".exe");
        std::ofstream(exe) << "program";
        HKEY key = nullptr;
        const CString path = CString(kList) + "\\" + id;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        auto set = [&](HKEY k, const char* n, const std::string& v) {
            RegSetValueEx(k, n, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), static_cast<DWORD>(v.size() + 1));
        };
        set(key, "Executable", exe.string());
        if (name) set(key, "Name", name);
        set(key, "Version", version);
        set(key, "Lang", "TW");
        set(key, "InstallDate", "20260101");
        if (!history.empty()) {
            HKEY hist = nullptr;
            RegCreateKeyEx(key, "History", 0, nullptr, 0, KEY_WRITE, nullptr, &hist, nullptr);
            for (const auto& [n, v] : history) set(hist, n, v);
            RegCloseKey(hist);
        }
        RegCloseKey(key);
        return exe.string();
    }
    CString DownloadFolder() const { return CString((folder / "Download").string().c_str()); }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / "Download" / name, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const { return fs::exists(folder / "Download" / name); }
    static std::string Header(const char* key, int dataSize) {
        CDownloadFileHeader h;
        h.Init();
        CDownloadFileHeader::SetField(h.szText1, sizeof h.szText1, key);
        h.nDataSize = dataSize;
        return std::string(reinterpret_cast<const char*>(&h), sizeof h);
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    fs::path folder;
};

TEST_F(InstalledApps, RecordsGetCommandIdsInReadingOrderAndTheTableWalksItsBuckets) {
    AddRecord("AAA", "Sorvik", "8.10");
    AddRecord("bbb", nullptr, "8.20");
    AddRecord("CCC", "Sorvik US", "1.00");
    {   // no program behind it: skipped
        HKEY key = nullptr;
        RegCreateKeyEx(HKEY_CURRENT_USER, CString(kList) + "\\DDD", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        const char* missing = "/nowhere/ddd.exe";
        RegSetValueEx(key, "Executable", 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), 17);
        RegCloseKey(key);
    }
    CInstalledAppTable table;
    EXPECT_FALSE(table.Load("Software\\Velmora\\NoSuchList"));
    ASSERT_TRUE(table.Load(kList));
    ASSERT_EQ(table.GetCount(), 3);
    const struct { const char* key; int id; bool namedByPath; } expected[] = {
        {"AAA", 1900, false}, {"BBB", 1901, true}, {"CCC", 1902, false}};
    for (const auto& e : expected) {
        CInstalledApp* app = table.FindByKey(e.key);
        ASSERT_NE(app, nullptr) << e.key;
        EXPECT_EQ(app->m_nCommandId, e.id) << e.key;
        EXPECT_EQ(table.Find(e.id), app);
        EXPECT_EQ(app->m_nState, 1);
        EXPECT_EQ(app->m_strName == app->m_strExecutable, e.namedByPath) << e.key;
    }
    EXPECT_EQ(table.FindByKey("bbb"), nullptr) << "keys are kept in upper case";
    // 1900 to 1902 share bucket (id / 16) mod 17, each new entry at its head.
    std::vector<int> order;
    for (CInstalledApp* app : table.InOrder()) order.push_back(app->m_nCommandId);
    EXPECT_EQ(order, (std::vector<int>{1902, 1901, 1900}));
    EXPECT_FALSE(table.Add(1900, std::make_unique<CInstalledApp>())) << "an id is taken once";
}

TEST_F(InstalledApps, HistoryPairsSkipEveryValueHoldingZeroPointZeroZero) {
    AddRecord("AAA", "Sorvik", "8.10",
              {{"Hist0", "20240101,7.50,TW"}, {"Hist1", "20240601,0.00,TW"}, {"Hist2", "20250101,10.00.1,TW"},
               {"Hist3", "20250601,8.00"}});
    CInstalledAppTable table;
    ASSERT_TRUE(table.Load(kList));
    const CInstalledApp* app = table.FindByKey("AAA");
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->m_history.size(), 2u);
    EXPECT_STREQ(app->m_history[0].first, "20240101");
    EXPECT_STREQ(app->m_history[0].second, "7.50");
    EXPECT_STREQ(app->m_history[1].second, "8.00");
}

TEST_F(InstalledApps, DownloadsFoundInTheFolderBecomeTheirRecordsState) {
    AddRecord("AAA", "Sorvik", "8.10");
    AddRecord("BBB", "Other", "1.00");
    CInstalledAppTable table;
    ASSERT_TRUE(table.Load(kList));
    table.SetDownloadFolder(DownloadFolder());
    table.SetRunningVersion("8.10");
    WriteFile("AAA_TW_8.20_setup.exe", "installer bytes");             // newer: ready to run
    WriteFile("BBB_TW_8.00_setup.exe", "older installer");             // older than the program: left alone
    WriteFile("ZZZ_TW_9.00_setup.exe", "no such record");              // left alone
    WriteFile("BBB_TW_1.10_setup.exe.ks!", Header("BBB", 5) + "12345");  // resumable
    WriteFile("AAA_TW_8.30_x.exe.ks!", Header("AAA", 9) + "123");      // wrong length: deleted
    WriteFile("QQQ_TW_8.30_x.exe.ks!", Header("QQQ", 2) + "12");       // no record: deleted
    WriteFile("noextension", "x");
    EXPECT_EQ(table.ScanDownloads(), 1);
    const CInstalledApp* a = table.FindByKey("AAA");
    EXPECT_EQ(a->m_header.nState, 2);
    EXPECT_EQ(a->m_header.nTotalSize, 15);
    EXPECT_STREQ(CDownloadFileHeader::GetField(a->m_header.szText2, 8), "8.20");
    EXPECT_EQ(std::string(CDownloadFileHeader::GetField(a->m_header.szPath, 512)).find("AAA_TW_8.20_setup.exe") !=
                  std::string::npos,
              true);
    EXPECT_EQ(table.FindByKey("BBB")->m_header.nState, 1);
    EXPECT_TRUE(Exists("BBB_TW_8.00_setup.exe"));
    EXPECT_TRUE(Exists("ZZZ_TW_9.00_setup.exe"));
    EXPECT_TRUE(Exists("BBB_TW_1.10_setup.exe.ks!"));
    EXPECT_FALSE(Exists("AAA_TW_8.30_x.exe.ks!"));
    EXPECT_FALSE(Exists("QQQ_TW_8.30_x.exe.ks!"));

    CString path;
    EXPECT_EQ(table.FindReadyInstaller(FALSE, &path), 1);
    EXPECT_STREQ(path, CDownloadFileHeader::GetField(a->m_header.szPath, 512));
    EXPECT_EQ(table.FindReadyInstaller(TRUE, nullptr), 1);
    EXPECT_EQ(table.FindReadyInstaller(FALSE, &path), 0) << "the ready installer was cleared";
}

TEST_F(InstalledApps, InstallerFileNamesAndTheirResets) {
    const struct { const char* address; const char* name; } cases[] = {
        {"http://host/dl/QvSetup820.exe", "AAA_TW_8.20_QvSetup820.exe"},
        {"http://host/dl/", "AAA_TW_8.20_"},
        {"C:\\dl\\win.exe", "AAA_TW_8.20_win.exe"},
        {"plain", "AAA_TW_8.20_QvSetup.exe"},
    };
    CInstalledApp app;
    app.m_strKey = "AAA";
    for (const auto& c : cases) {
        app.SetDownloadTarget("8.20", "TW", c.address);
        EXPECT_STREQ(CInstalledApp::DownloadFileName(app.m_header), c.name) << c.address;
    }
    // Texts longer than their fields are cut, never written past them.
    app.m_strKey = "LONGERKEY";
    app.SetDownloadTarget("10.200.300", "TW", "http://h/a.exe");
    EXPECT_STREQ(CDownloadFileHeader::GetField(app.m_header.szText1, 8), "LONGERK");
    EXPECT_STREQ(CDownloadFileHeader::GetField(app.m_header.szText2, 8), "10.200.");
    EXPECT_TRUE(app.m_header.HasMarker());

    // A reset deletes the ready installer and clears the record.
    const fs::path file = folder / "Download" / "ready.exe";
    std::ofstream(file) << "x";
    app.SetDownloadTarget("8.20", "TW", file.string().c_str());
    app.m_header.nState = 2;
    app.ResetDownload();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(app.m_header.nState, 0);
    EXPECT_EQ(app.m_header.szPath[0], 0);
    EXPECT_TRUE(app.m_header.HasMarker());
}

} // namespace
