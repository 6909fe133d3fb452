// Folder layout, registry roots, the installed-application record and the
// system XML document.
#include "app_fixture.h"

#include "app/framemgr/appregconfig.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/colorset.h"
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "win32/files.h"
#include "win32/registry.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <chrono>
#include <filesystem>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

std::string Win(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

struct FolderCase {
    const char* name;
    const char* user;
    CString (CQvcPathMgr::*get)() const;
    const char* relative;   // below the install folder
};


const FolderCase kFolders[] = {
    {"SystemPage", "", &CQvcPathMgr::GetSystemPageDir, "\\System\\Page"},
    {"SystemLayout", "A123", &CQvcPathMgr::GetSystemLayoutDir, "\\System\\Layout"},
    {"Users", "A123", &CQvcPathMgr::GetUsersDir, "\\User"},
    {"DataNoUser", "", &CQvcPathMgr::GetUserDataDir, "\\User\\Data"},
    {"DataWithUser", "A123", &CQvcPathMgr::GetUserDataDir, "\\User\\A123\\Data"},
    {"Dsl", "A123", &CQvcPathMgr::GetUserDslDir, "\\User\\A123\\Data\\Dsl"},
    {"Page", "A123", &CQvcPathMgr::GetUserPageDir, "\\User\\A123\\Page"},
    {"Layout", "", &CQvcPathMgr::GetUserLayoutDir, "\\User\\Layout"},
    {"Favorite", "A123", &CQvcPathMgr::GetUserFavoriteDir, "\\User\\A123\\Favorite"},
    {"Recent", "A123", &CQvcPathMgr::GetUserRecentDir, "\\User\\A123\\Recent"},
    {"Config", "A123", &CQvcPathMgr::GetConfigDir, "\\Config"},
};

class FolderTest : public AppTest, public ::testing::WithParamInterface<FolderCase> {};

} // namespace

TEST_P(FolderTest, BuiltFromTheInstallFolderAndTheUser) {
    const FolderCase& c = GetParam();
    CQvcPathMgr paths;
    ASSERT_TRUE(paths.Init());
    paths.SetUserSubDir(c.user);
    EXPECT_EQ(std::string((paths.*c.get)()), Win(InstallDir()) + c.relative);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderTest, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, UserPartsAndMiniModeFile) {
    CQvcPathMgr paths;
    paths.Init();
    EXPECT_EQ(std::string(paths.GetUserRootDir(TRUE)), Win(InstallDir()) + "\\User");
    EXPECT_EQ(std::string(paths.GetMiniModeFile()), "\\User\\Data\\minimode.xml");
    paths.SetUserSubDir("A123");
    EXPECT_EQ(std::string(paths.GetUserSubDir(TRUE)), "\\A123");
    EXPECT_EQ(std::string(paths.GetUserSubDir(FALSE)), "A123");
    EXPECT_EQ(std::string(paths.GetUserRootDir(FALSE)), Win(InstallDir()) + "\\User");
    EXPECT_EQ(std::string(paths.GetUserRootDir(TRUE)), Win(InstallDir()) + "\\User\\A123");
    EXPECT_EQ(std::string(paths.GetMiniModeFile()), "\\User\\A123\\Data\\minimode.xml");
}

// A login id that is no plain folder name keeps the account's folders inside
// the users' folder.
TEST_F(AppTest, UserIdThatIsNoPlainFolderNameStaysInside) {
    const struct {
        const char* id;
        const char* folder;
    } cases[] = {
        {"A123", "A123"},     {"..", "~2e2e"},         {".", "~2e"},
        {"a/b", "~612f62"},   {"..\\x", "~2e2e5c78"}, {"a\tb", "~610962"},
        {"", ""},             {"..A", "..A"},
    };
    CQvcPathMgr paths;
    paths.Init();
    for (const auto& c : cases) {
        paths.SetUserSubDir(c.id);
        EXPECT_EQ(std::string(paths.GetUserSubDir(FALSE)), c.folder) << c.id;
    }
}

TEST_F(AppTest, TemporaryNamesCountUpAndGoWithThePathManager) {
    std::vector<fs::path> made;
    {
        CQvcPathMgr paths;
        ASSERT_TRUE(paths.Init());
        EXPECT_TRUE(fs::is_directory(InstallDir() / "Config"));
        CString a = paths.NewTempFileName(), b = paths.NewTempFileName(), c = paths.NewTempFileName();
        for (const CString& name : {a, b, c}) {
            std::string s = name.GetString();
            ASSERT_EQ(s.rfind(Win(InstallDir() / "Config") + "\\", 0), 0u) << s;
            ASSERT_EQ(s.substr(s.size() - 4), ".TMP");
            fs::path file = InstallDir() / "Config" / s.substr(s.rfind('\\') + 1);
            WriteFile(file, "x");
            made.push_back(file);
        }
        // One process-wide counter: three names in a row differ by one.
        auto number = [](const CString& n) {
            std::string s = n.GetString();
            size_t slash = s.rfind('\\');
            return std::stoi(s.substr(slash + 1));
        };
        EXPECT_EQ(number(b), number(a) + 1);
        EXPECT_EQ(number(c), number(b) + 1);
        WriteFile(InstallDir() / "Config" / "keep.xml", "x");
        WriteFile(InstallDir() / "Config" / "x.qap", "x");
    }
    for (const auto& f : made) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(InstallDir() / "Config" / "x.qap"));
    EXPECT_TRUE(fs::exists(InstallDir() / "Config" / "keep.xml"));
}

TEST_F(AppTest, NoTemporaryNameWithoutATemporaryFolder) {
    CQvcPathMgr paths;
    ASSERT_TRUE(paths.Init());
    const fs::path config = InstallDir() / "Config";
    // a folder that went is made again
    fs::remove_all(config);
    EXPECT_FALSE(paths.NewTempFileName().IsEmpty());
    EXPECT_TRUE(fs::is_directory(config));
    // one that cannot be made (a file holds its name): no name
    fs::remove_all(config);
    WriteFile(config, "not a folder");
    EXPECT_TRUE(paths.NewTempFileName().IsEmpty());
    fs::remove(config);
    fs::create_directories(config);
}

TEST_F(AppTest, ProgramFilesAreReadFromTheHomeCopyFirst) {
    fs::path installed = home_.path() / "installed";
    WriteFile(installed / "qv.ini", "[App]\n");
    EXPECT_EQ(std::string(CQvcPathMgr::FindProgramFile("qv.ini")), Win(installed / "qv.ini"));
    WriteFile(InstallDir() / "qv.ini", "[App]\n");
    EXPECT_EQ(std::string(CQvcPathMgr::FindProgramFile("qv.ini")), Win(InstallDir() / "qv.ini"));
}

namespace {

struct RootCase {
    const char* name;
    int n;
    int kind;
    bool machine;
    const char* path;   // nullptr: InitKey refuses
};

const RootCase kRoots[] = {
    {"Machine", -2, 0, true, "Software\\Co\\Prod"},
    {"Application", -1, 0, false, "Software\\Co\\Prod\\APPX"},
    {"Frame0", 0, 0, false, "Software\\Co\\Prod\\APPX\\0"},
    {"Frame3", 3, 0, false, "Software\\Co\\Prod\\APPX\\3"},
    {"Simple2", 2, 1, false, "Software\\Co\\Prod\\APPX\\2-Simple"},
    {"OtherKind", 1, 2, false, nullptr},
    {"BelowMachine", -3, 0, false, nullptr},
};

class RegistryRootTest : public AppTest, public ::testing::WithParamInterface<RootCase> {};

} // namespace

TEST_P(RegistryRootTest, KeyPathAndHive) {
    const RootCase& c = GetParam();
    CAppRegConfig config;
    BOOL ok = config.InitKey(c.n, c.kind, "Co", "Prod", "APPX");
    if (!c.path) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(config.GetKeyPath().IsEmpty());
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(config.GetKeyPath()), c.path);
    EXPECT_EQ(config.GetHive(), c.machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
    ASSERT_TRUE(config.Save("Setting", "Probe", 7));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(c.machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, CString(c.path) + "\\Setting", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Probe", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(Roots, RegistryRootTest, ::testing::ValuesIn(kRoots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, RegistryConfigurationKeepsBytes) {
    CAppRegConfig config;
    ASSERT_TRUE(config.InitKey(-1, 0, "Co", "Prod", UniqueAppId("B").c_str()));
    const BYTE bytes[] = {0, 1, 0xFF, 7};
    ASSERT_TRUE(config.Save("Layout", "Bars", bytes, sizeof bytes));
    std::vector<BYTE> back;
    ASSERT_TRUE(config.Load("Layout", "Bars", back));
    EXPECT_EQ(back, std::vector<BYTE>(bytes, bytes + 4));
}

TEST_F(AppTest, InstalledApplicationRecordKeepsEarlierVersions) {
    std::string id = UniqueAppId("REC");
    CString record = "Software\\Sorvik\\SorvikHLD\\AppList\\" + CString(id.c_str());
    auto read = [&](LPCSTR section, LPCSTR name) {
        CRegConfig r;
        r.Init(record);
        return std::string(r.LoadString(section, name, ""));
    };
    ASSERT_TRUE(app_->ReadVersionInfo(WriteVersionFile(id, "1.0.0.1", "LangOne").c_str()));
    app_->RecordInstalledApp();
    EXPECT_EQ(read(nullptr, "Version"), "1.0.0.1");
    EXPECT_EQ(read(nullptr, "Name"), "App Name");
    EXPECT_EQ(read(nullptr, "CfgFile"), "qv.ini");
    std::string date1 = read(nullptr, "InstallDate");
    EXPECT_EQ(date1.size(), 8u);
    EXPECT_EQ(read("History", "Hist0"), "");

    ASSERT_TRUE(app_->ReadVersionInfo(WriteVersionFile(id, "2.0.0.1", "LangTwo").c_str()));
    app_->RecordInstalledApp();
    EXPECT_EQ(read(nullptr, "Version"), "2.0.0.1");
    // The language name is the resource module's (string 43800) when it has one.
    EXPECT_EQ(read("History", "Hist0"), date1 + ",1.0.0.1," + std::string(app_->GetIdentity().strLangName));
    // The same version again changes nothing.
    app_->RecordInstalledApp();
    EXPECT_EQ(read("History", "Hist1"), "");
    // The framework's key is the application key.
    EXPECT_EQ(std::string(app_->m_pszRegistryKey), "Sorvik\\SorvikHLD");
    EXPECT_EQ(std::string(app_->m_pszProfileName), id);
}

TEST_F(AppTest, SystemXmlFromDiskOrResourceByRegion) {
    CQvcPathMgr paths;
    paths.Init();
    CString name = CQvcPathMgr::GetSystemXmlName();
    fs::path file = InstallDir() / std::string(name);
    CQvcPathMgr::SetSystemXmlSource([](LPCSTR, std::string& bytes) {
        bytes = "<Configuration From=\"resource\"/>";
        return true;
    });
    auto from = [&] {
        CXmlDoc doc;
        if (!paths.LoadSystemXml(doc)) return std::string("none");
        return std::string(doc.GetRoot()->getAttribute("From").ToString());
    };
    WriteFile(file, "<Configuration From=\"disk\"/>");
    app_->SelectResourceModule(1);   // TW: the file on disk wins
    EXPECT_EQ(from(), "disk");
    app_->SelectResourceModule(2);   // CN: the resource wins
    EXPECT_EQ(from(), "resource");
    app_->SelectResourceModule(1);
    WriteFile(file, "<Configuration From=");
    EXPECT_EQ(from(), "resource") << "a corrupt file falls back to the resource";
    EXPECT_FALSE(fs::exists(file)) << "and is deleted";
    CQvcPathMgr::SetSystemXmlSource(nullptr);
    EXPECT_EQ(from(), "none") << "the program has no built-in document of the test's name";
}

TEST_F(AppTest, SystemXmlStampFollowsTheFilesAndTheRegion) {
    CQvcPathMgr paths;
    paths.Init();
    fs::path file = InstallDir() / std::string(CQvcPathMgr::GetSystemXmlName());
    auto settle = [](const fs::path& f) {
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    app_->SelectResourceModule(1);
    CString none, first, again, other;
    ASSERT_TRUE(paths.GetSystemXmlStamp(none));
    WriteFile(file, "<Configuration From=\"disk\"/>");
    EXPECT_FALSE(paths.GetSystemXmlStamp(first)) << "a file written just now is read afresh";
    settle(file);
    ASSERT_TRUE(paths.GetSystemXmlStamp(first));
    ASSERT_TRUE(paths.GetSystemXmlStamp(again));
    EXPECT_NE(first, none);
    EXPECT_EQ(first, again);
    app_->SelectResourceModule(2);
    ASSERT_TRUE(paths.GetSystemXmlStamp(other));
    EXPECT_NE(other, first) << "the region decides which document is read";
    app_->SelectResourceModule(1);
    // Replaced by another file, even one as old and as long.
    fs::path next = file;
    next += ".new";
    WriteFile(next, "<Configuration From=\"dist\"/>");
    settle(next);
    fs::rename(next, file);
    ASSERT_TRUE(paths.GetSystemXmlStamp(other));
    EXPECT_NE(other, first);
    fs::remove(file);
    ASSERT_TRUE(paths.GetSystemXmlStamp(other));
    EXPECT_EQ(other, none);
}

TEST_F(AppTest, ColorPresetsLoadOnlyForAColorSet) {
    CQvcPathMgr paths;
    CColorSet colors;
    EXPECT_FALSE(paths.LoadColorPresets(nullptr));
    EXPECT_TRUE(paths.LoadColorPresets(&colors)) << "the built-in presets of resource 141";
}

TEST_F(AppTest, UserPageFileSavedWithTheDeclarationAndKeptOnFailure) {
    CQvcPathMgr paths;
    paths.Init();
    paths.SetUserSubDir("U1");
    ASSERT_TRUE(paths.SaveUserPageFile("def.xml", "<Page A=\"1\"/>"));
    fs::path file = InstallDir() / "User" / "U1" / "Data" / "def.xml";
    EXPECT_EQ(ReadFile(file), "<?xml version='1.0' encoding='big5' ?>\n<Page A=\"1\"/>\n");
    CString back;
    ASSERT_TRUE(paths.LoadUserPageFile("def.xml", back));
    EXPECT_NE(std::string(back).find("A=\"1\""), std::string::npos);
    // A character the edition's code page lacks is written as a character
    // reference and reads back as itself.
    ASSERT_TRUE(paths.SaveUserPageFile("def.xml", "<Page A=\"\xF0\x9F\x98\x80\"/>"));
    EXPECT_EQ(ReadFile(file), "<?xml version='1.0' encoding='big5' ?>\n<Page A=\"&#x1F600;\"/>\n");
    ASSERT_TRUE(paths.LoadUserPageFile("def.xml", back));
    EXPECT_NE(std::string(back).find("\xF0\x9F\x98\x80"), std::string::npos) << std::string(back);
    ASSERT_TRUE(paths.SaveUserPageFile("def.xml", "<Page A=\"1\"/>"));
    // A text that is no text (not UTF-8) is refused; the file stays.
    qvResetErrCode();
    EXPECT_FALSE(paths.SaveUserPageFile("def.xml", "<Page A=\"\xFF\"/>"));
    EXPECT_EQ(qvGetErrCode(), 35061);
    EXPECT_EQ(ReadFile(file), "<?xml version='1.0' encoding='big5' ?>\n<Page A=\"1\"/>\n");
    // A save that fails at any step of writing keeps the old file.
    for (const char* step : {"write", "fsync", "rename"}) {
        static std::string failing;
        failing = step;
        win32::SetAtomicSaveHook([](const char* s) { return failing != s; });
        qvResetErrCode();
        EXPECT_FALSE(paths.SaveUserPageFile("MatchReport.xml", "<Page B=\"2\"/>")) << step;
        EXPECT_FALSE(paths.SaveUserPageFile("def.xml", "<Page A=\"2\"/>")) << step;
        EXPECT_EQ(qvGetErrCode(), QVERR_FILE_EXCEPTION) << "a file error, with the file's name";
        EXPECT_NE(qvGetErrText().find("def.xml"), std::string::npos);
        win32::SetAtomicSaveHook(nullptr);
        EXPECT_EQ(ReadFile(file), "<?xml version='1.0' encoding='big5' ?>\n<Page A=\"1\"/>\n") << step;
    }
}
