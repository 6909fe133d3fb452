// The installer's command line and the set-up commands on the registry and
// the program's files.
#include "app/managers/qvcmgr.h"
#include "app/managers/setupcmdline.h"

#include "package/package.h"
#include "test_home.h"
#include "win32/sync.h"
#include "win32/registry.h"
#include "zirevu/qvcutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A pointer, so the folder is made when the test run begins and not during static initialisation.
// It is null before SetUp and after TearDown, so only code that runs inside a test may use it.
sorvik::test::TempHome* g_home = nullptr;

// Holds one temporary home for the whole run: googletest calls SetUp before the first test and
// TearDown after the last. The tests share this home, so the fixture below gives each one its own
// folder in it.
class HomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { g_home = new sorvik::test::TempHome; }
    void TearDown() override
    {
        delete g_home;
        g_home = nullptr;
    }
};
// The variable exists for its initialiser, which registers the environment before the tests start.
// Googletest owns the object from then on and deletes it, so it must not be deleted here.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new HomeEnvironment);

CString Text(HKEY root, const CString& path, LPCSTR name)
{
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    const LSTATUS status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? CString(data) : CString("<none>");
}

// Writes a text value and creates the key when it is not there, so tests need no set-up of parent
// keys.
void SetText(HKEY root, const CString& path, LPCSTR name, const CString& text)
{
    HKEY key = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    ASSERT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    // The size counts the terminating zero, as REG_SZ data should: "TW" is stored as 3 bytes.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                  static_cast<DWORD>(text.GetLength() + 1));
    RegCloseKey(key);
}

// Every failure to open counts as a missing key, not only the error for one that does not exist.
bool KeyExists(HKEY root, const CString& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A file that is missing or cannot be opened gives an empty string, so comparing the result with
// non-empty text also proves that the file is there. Binary mode keeps the bytes as they were
// written.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own program and data folders and an empty part of the registry. A test
// adjusts `places` if it needs to, then builds its CSetupCommands from it.
class SetupCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests of this fixture need different
        // names to keep their files apart.
        root = g_home->path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(root / "program");
        fs::create_directories(root / "data");
        // Company and product form the registry path SOFTWARE\Velmora\SetupTest that is deleted
        // below. If either changes, the deletions and the paths spelled out in the tests must
        // change with it.
        places.company = "Velmora";
        places.product = "SetupTest";
        places.appId = "SORVIKHLD";
        places.exeName = "sorvikhld";
        places.programFolder = (root / "program").string();
        places.userDataFolder = (root / "data").string();
        // Expected word for word at the head of the XML files that the backup and user list tests
        // compare.
        places.declaration = "<?xml version='1.0' encoding='big5' ?>";
        places.oldProductKey = "PellamSetupTest";
        // Registry values outlast a single test, so leftovers go first. Both hives are cleared
        // because CopyOnce moves keys from the machine to the user, and the uninstall entry
        // because the old user list test writes one. The result is ignored: a key that is not
        // there is fine.
        SHDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\SetupTest");
        SHDeleteKey(HKEY_CURRENT_USER, "Software\\Velmora\\SetupTest");
        SHDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PellamSetupTest");
    }
    fs::path root;
    CSetupCommands::Places places;
};

TEST(SetupCmdLine, OptionsAndTheirValues)
{
    // The quoted first token is the program path. "lone" comes before any option and gets an empty
    // name, both / and - start an option, "stray" is a second value and repeats the name commit,
    // and /Embedding has no value and gets an empty one. Commas do not split a value.
    CSetupCmdLine cmd("\"/opt/sorvik/sorvikhld\" lone /SetQvs 10.0.0.1 -commit a,,b,c stray /Embedding");
    EXPECT_STREQ(cmd.GetExePath(), "/opt/sorvik/sorvikhld");
    std::vector<std::pair<std::string, std::string>> pairs;
    CString name, value;
    for (BOOL more = cmd.GetFirstParam(name, value); more; more = cmd.GetNextParam(name, value))
        pairs.emplace_back(name.GetString(), value.GetString());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", "lone"}, {"SetQvs", "10.0.0.1"}, {"commit", "a,,b,c"}, {"commit", "stray"}, {"Embedding", ""}};
    EXPECT_EQ(pairs, expected);
    // The reader starts again from the first token.
    ASSERT_TRUE(cmd.GetFirstParam(name, value));
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(value, "lone");
    CSetupCmdLine bare("sorvikhld");
    // Both strings still hold the results of the reader above, "lone" among them, so this also
    // shows that a failed read empties them.
    EXPECT_FALSE(bare.GetFirstParam(name, value));
    EXPECT_TRUE(name.IsEmpty() && value.IsEmpty());
}

// Run reports whether it handled an option. An unknown option is passed over together with its
// value and does not stop a later one, and /setqvs shows that letter case does not matter.
TEST_F(SetupCommands, OnlyRecognisedOptionsOtherThanEmbeddingCount)
{
    struct Row {
        const char* line;
        BOOL handled;
    } rows[] = {{"p /Embedding", FALSE},
                {"p /NoSuchOption 1", FALSE},
                {"p /NoSuchOption 1 /setqvs 10.0.0.9", TRUE},
                {"p /Rollback", TRUE},
                {"p", FALSE}};
    for (const Row& r : rows) {
        CSetupCommands commands(places);
        CSetupCmdLine cmd(r.line);
        EXPECT_EQ(commands.Run(cmd), r.handled) << r.line;
    }
    CSetupCommands commands(places);
    // The registry is not cleared between rows, so this reads what the third row wrote, and shows
    // that the /Rollback row after it left the server in place.
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, commands.LoginKeyPath(), "Primary"), "10.0.0.9");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, commands.LoginKeyPath(), "Backup"), "");
}

// The option counts as handled even though its value is missing, because Run returns TRUE for a
// recognised name and the usage text goes to the printUsage callback.
TEST_F(SetupCommands, SetQvsWithoutValuePrintsUsageAndChangesNothing)
{
    CSetupCommands commands(places);
    CString printed;
    commands.printUsage = [&](const CString& text) { printed = text; };
    CSetupCmdLine cmd("p /SetQvs");
    EXPECT_TRUE(commands.Run(cmd));
    EXPECT_NE(printed.Find("Usage: qvc.exe /SetQvs <QvsIP>"), -1);
    // Not even an empty login key may be left behind.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, commands.LoginKeyPath()));
}

// Commit moves the staged subkeys under the program's own key and then fills in the servers from
// its argument. Attribute2 is in no argument, so it can only come from the staging key.
TEST_F(SetupCommands, CommitTakesTheStagingKeyAndFillsEmptyServers)
{
    CSetupCommands commands(places);
    SetText(HKEY_LOCAL_MACHINE, commands.StagingKeyPath() + "\\Qvs", "Attribute2", "kept");
    SetText(HKEY_LOCAL_MACHINE, commands.StagingKeyPath() + "\\Settings", "Lang", "TW");
    // Split at the commas, the empty field included: "a" becomes Primary, the third field "b"
    // Backup and the fourth "c" Attribute1.
    commands.Commit("a,,b,c");
    const CString key = commands.LoginKeyPath();
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Primary"), "a");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Backup"), "b");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Attribute1"), "c");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Attribute2"), "kept");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, commands.AppKeyPath() + "\\Settings", "Lang"), "TW");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, commands.StagingKeyPath()));
    // A second commit leaves servers that are set.
    commands.Commit("x,y,z");
    // Primary already holds "a", so "x" is dropped.
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Primary"), "a");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, key, "Attribute1"), "c");
}

// The text after the colon is the count and the text after the question mark the backup server.
// "a,b,c?d:2" gives servers a and b, attribute c, backup d and count 2. The count is stored as
// given: with "a,b:0" both servers are still written, and with "a:5" no empty servers are added.
// Text without a colon, "abc", is stored whole as the count.
TEST_F(SetupCommands, MultipleServers)
{
    struct Row {
        const char* value;
        std::vector<std::pair<const char*, const char*>> expected;
    } rows[] = {
        {"a,b,c?d:2",
         {{"PrimaryServerCnt", "2"}, {"Primary", "a"}, {"Primary1", "b"}, {"Attribute1", "c"}, {"Backup", "d"}}},
        {"a,b:0", {{"PrimaryServerCnt", "0"}, {"Primary", "a"}, {"Primary1", "b"}, {"Backup", "<none>"}}},
        {"a:5", {{"Primary", "a"}, {"Primary1", "<none>"}}},
        {"abc", {{"PrimaryServerCnt", "abc"}, {"Primary", "<none>"}}},
    };
    for (const Row& r : rows) {
        // Without this, Primary1 from the row "a,b:0" would still be there when "a:5" expects
        // none.
        SHDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\SetupTest");
        CSetupCommands commands(places);
        commands.SetMultiQvs(r.value);
        for (const auto& [name, text] : r.expected)
            EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, commands.LoginKeyPath(), name), text) << r.value << " " << name;
    }
}

// CopyOnce moves a whole tree, subkeys included, from the machine hive to the same path in the
// user hive, and returns TRUE. If the user key exists already it returns FALSE and changes neither
// side.
TEST_F(SetupCommands, CopyOnceLeavesAnExistingUserKeyAndTheMachineKey)
{
    CSetupCommands commands(places);
    const CString path = commands.AppKeyPath() + "\\Settings";
    SetText(HKEY_LOCAL_MACHINE, path, "UserIDFull", "QTEyMw==");
    SetText(HKEY_LOCAL_MACHINE, path + "\\Deeper", "Item", "1");
    EXPECT_TRUE(commands.CopyOnce(path));
    EXPECT_STREQ(Text(HKEY_CURRENT_USER, path, "UserIDFull"), "QTEyMw==");
    EXPECT_STREQ(Text(HKEY_CURRENT_USER, path + "\\Deeper", "Item"), "1");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, path));

    // The first call removed the machine key, so it is written again to give the second call
    // something it could copy.
    SetText(HKEY_LOCAL_MACHINE, path, "UserIDFull", "other");
    EXPECT_FALSE(commands.CopyOnce(path));
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, path, "UserIDFull"), "other");
    EXPECT_STREQ(Text(HKEY_CURRENT_USER, path, "UserIDFull"), "QTEyMw==");
}

TEST_F(SetupCommands, CopyOnceTakesValuesLongerThanItsFirstBuffer)
{
    CSetupCommands commands(places);
    const CString path = commands.AppListPath() + "\\History";
    const std::string list(6000, 'x');
    SetText(HKEY_LOCAL_MACHINE, path, "Versions", list.c_str());
    EXPECT_TRUE(commands.CopyOnce(path));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<char> data(8192);
    DWORD size = static_cast<DWORD>(data.size());
    EXPECT_EQ(RegQueryValueEx(key, "Versions", nullptr, nullptr, reinterpret_cast<LPBYTE>(data.data()), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::string(data.data()), list);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, path));
}

// The record's date, version and language are joined with commas under the next free name, Hist0
// and then Hist1. If one of them is missing, not even the History key is made.
TEST_F(SetupCommands, PreviousVersionJoinsTheMachineHistory)
{
    CSetupCommands commands(places);
    const CString record = commands.AppListPath();
    SetText(HKEY_LOCAL_MACHINE, record, "InstallDate", "20260101");
    SetText(HKEY_LOCAL_MACHINE, record, "Version", "6.1.0");
    commands.AddPrevVerToHist();
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, record + "\\History")) << "no language: nothing";
    SetText(HKEY_LOCAL_MACHINE, record, "Lang", "TW");
    commands.AddPrevVerToHist();
    // The same record again: entries are numbered and not compared, so a duplicate is added.
    commands.AddPrevVerToHist();
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, record + "\\History", "Hist0"), "20260101,6.1.0,TW");
    EXPECT_STREQ(Text(HKEY_LOCAL_MACHINE, record + "\\History", "Hist1"), "20260101,6.1.0,TW");
}

// Each text or number value becomes an attribute of one element, and the binary value is left out.
// Attribute1 has its own rule, in which = turns into : and & into _, so "h=1&p=2" is saved as
// "h:1_p:2". Other text, such as Name, gets XML entities. The whole file is compared, so the order
// of the values counts too.
TEST_F(SetupCommands, LoginBackupHoldsTextAndNumberValuesEscaped)
{
    CSetupCommands commands(places);
    // Written out and not taken from LoginKeyPath(), so the test also fixes the layout of company,
    // product, program id and Qvs.
    const CString path = "SOFTWARE\\Velmora\\SetupTest\\SORVIKHLD\\Qvs";
    SetText(HKEY_LOCAL_MACHINE, path, "Primary", "10.0.0.1");
    SetText(HKEY_LOCAL_MACHINE, path, "Attribute1", "h=1&p=2");
    SetText(HKEY_LOCAL_MACHINE, path, "Name", "O'Neil <&>");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueEx(key, "EnableSelectHost", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    const BYTE blob[] = {1, 2, 3};
    RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob);
    RegCloseKey(key);
    commands.BackUpLogin();
    const std::string xml = ReadFile(root / "program" / "Login.xml");
    EXPECT_EQ(xml, "<?xml version='1.0' encoding='big5' ?><QvsInfo Primary='10.0.0.1' Attribute1='h:1_p:2' "
                   "Name='O&apos;Neil &lt;&amp;&gt;' EnableSelectHost='1' />");
}

// The lists are found through the old product's uninstall entry. A code of digits gets ".TW" and
// "ABCD" is dropped. File 1 is shorter than a record and file 2 does not exist, so file 3 becomes
// the list with index 1: lists are numbered as they are found, not by file name.
TEST_F(SetupCommands, OldUserListsFromTheEarlierProduct)
{
    const fs::path old = root / "pellam";
    fs::create_directories(old / "config" / "elf");
    // Builds one 56-byte record: the code padded with spaces to 10 bytes, then zeros. The resize
    // to exactly 10 keeps the replacement from changing the record's length.
    auto record = [](const char* code) {
        std::string r(56, '\0');
        std::string c = code;
        c.resize(10, ' ');
        r.replace(0, 10, c);
        return r;
    };
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before TransUserList reads them.
    std::ofstream(old / "config" / "elf" / "Rovazedor0.cfg", std::ios::binary)
        << record("2330") << record("ABCD") << record("2317");
    std::ofstream(old / "config" / "elf" / "Rovazedor1.cfg", std::ios::binary) << "short";
    std::ofstream(old / "config" / "elf" / "Rovazedor3.cfg", std::ios::binary) << record("1101");
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PellamSetupTest",
            "UninstallString", CString((old.string() + "/UNWISE.EXE /S").c_str()));
    CSetupCommands commands(places);
    commands.TransUserList();
    EXPECT_EQ(ReadFile(root / "data" / "OldBRVList.xml"),
              "<?xml version='1.0' encoding='big5' ?><PellamUserList>\n"
              "\t<List Index = '0' IDs = '2330.TW,2317.TW'>\n\t</List>\n"
              "\t<List Index = '1' IDs = '1101.TW'>\n\t</List>\n"
              "</PellamUserList>");
    // Imported once: a marker file stops a second import.
    fs::remove(root / "data" / "OldBRVList.xml");
    // The list was removed just above, so if it is still missing after the next call, the marker
    // prevented the import.
    std::ofstream(root / "data" / "Added_OldBRVList.xml") << "x";
    commands.TransUserList();
    EXPECT_FALSE(fs::exists(root / "data" / "OldBRVList.xml"));
}

// The folder is the part up to and including the last slash before UNWISE.EXE, in any letter case
// and with arguments cut off. A drive path, a path with ".." or another program's name gives an
// empty string.
TEST(SetupPaths, UninstallerFolderAndUserFolderNames)
{
    struct Row {
        const char* uninstall;
        const char* folder;
    } rows[] = {{"/opt/pellam/UNWISE.EXE /S", "/opt/pellam/"},
                {"/opt/pellam/unwise.exe", "/opt/pellam/"},
                {"C:\\Pellam\\UNWISE.EXE", ""},
                {"/opt/../etc/UNWISE.EXE", ""},
                {"/opt/pellam/setup.exe", ""}};
    for (const Row& r : rows)
        EXPECT_EQ(CSetupCommands::FolderOfUninstaller(r.uninstall), r.folder) << r.uninstall;
    // A folder name has to be a single path component, so dots alone and both kinds of slash are
    // refused.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x"})
        EXPECT_FALSE(CSetupCommands::IsSafeFolderName(bad)) << bad;
    EXPECT_TRUE(CSetupCommands::IsSafeFolderName("A123456789"));
}

// The saved id decides the outcome step by step. With no value nothing happens, an empty value
// shows a message, an id with a path in it copies nothing, and a plain id copies the shared User
// folder into its own subfolder.
TEST_F(SetupCommands, DefaultUserFolderGoesToTheSavedUserOnly)
{
    CSetupCommands commands(places);
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::string> shown;
    // Stands in for the real copy: it records both paths and reports success, so no files move.
    commands.copyUserFolder = [&](const std::string& from, const std::string& to) {
        copies.emplace_back(from, to);
        return TRUE;
    };
    commands.showMessage = [&](const CString& text, const CString&) { shown.push_back(text.GetString()); };
    const CString settings = commands.AppKeyPath() + "\\Settings";
    commands.CopyDefToUser();
    EXPECT_TRUE(copies.empty() && shown.empty()) << "no saved user: nothing";
    SetText(HKEY_CURRENT_USER, settings, "UserIDFull", "");
    commands.CopyDefToUser();
    EXPECT_EQ(shown, std::vector<std::string>{"User full ID is not exist !"});
    // The id is stored in Base64, so it has to be judged after decoding; the encoded text would
    // show no "..".
    SetText(HKEY_CURRENT_USER, settings, "UserIDFull", CQvcUtil::Base64Enc("../escape"));
    commands.CopyDefToUser();
    EXPECT_TRUE(copies.empty()) << "an id that climbs out of the user folder is refused";
    SetText(HKEY_CURRENT_USER, settings, "UserIDFull", CQvcUtil::Base64Enc("A123"));
    commands.CopyDefToUser();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].first, (root / "program" / "User").string());
    EXPECT_EQ(copies[0].second, (root / "program" / "User" / "A123").string());
    fs::create_directories(root / "program" / "User" / "Data");
    std::ofstream(root / "program" / "User" / "Data" / "SysParam.xml") << "<SysParam/>";
    // The id is still valid here. Only the new SysParam.xml in the shared Data folder holds the
    // copy back, so the count stays at 1.
    commands.CopyDefToUser();
    EXPECT_EQ(copies.size(), 1u) << "a shared folder with its own settings is not copied";
}

// The folders a run of the commands works in are real native folders: the
// writable program folder for what is written beside the program, the
// installed one for the program itself and the libraries shipped with it.
TEST_F(SetupCommands, RunFoldersAreNativeAndTheInstalledProgramIsFoundThere)
{
    // A fresh Places and not the fixture's, so the folders checked are those that SetRunFolders
    // fills in itself.
    CSetupCommands::Places run;
    CSetupCommands::SetRunFolders(run);
    EXPECT_EQ(run.programFolder, win32::HomeProgramFolder());
    EXPECT_EQ(run.installedFolder, win32::ProgramFolder());
    for (const std::string* folder : {&run.programFolder, &run.installedFolder, &run.userDataFolder}) {
        EXPECT_TRUE(fs::path(*folder).is_absolute()) << *folder;
        EXPECT_EQ(folder->find('\\'), std::string::npos) << *folder;
    }

    const fs::path installed = root / "installed";
    fs::create_directories(installed);
    // Each library is in one folder only, which shows that both folders are searched. The User
    // folder they end up in is not made by the test.
    std::ofstream(installed / "qvRW.dll") << "shipped";
    std::ofstream(root / "program" / "qvRWT.dll") << "own copy";
    places.installedFolder = installed.string();
    CSetupCommands commands(places);
    commands.MoveRWDLLs();
    EXPECT_EQ(ReadFile(root / "program" / "User" / "qvSysFile.dll"), "shipped") << "from the installed program";
    EXPECT_EQ(ReadFile(root / "program" / "User" / "qvSysTitle.dll"), "own copy") << "the program folder's first";
    EXPECT_TRUE(fs::exists(installed / "qvRW.dll")) << "the source stays";

    // The path names the program in the installed folder, not in the writable one. The key here is
    // Setting, a different one from the Settings key used in the other tests.
    commands.SetApPath();
    EXPECT_EQ(Text(HKEY_CURRENT_USER, commands.AppKeyPath() + "\\Setting", "ApPath"),
              CString((installed / "sorvikhld").string().c_str()));
}

} // namespace

// The installer left to run at exit runs only with the digest published for
// it: an installer program is started, an install package is unpacked into
// the program folder; anything else, and a link, is refused.
TEST_F(SetupCommands, PendingInstallerRunsOnlyWithItsDigest)
{
    const fs::path program = root / "program";
    const fs::path marker = root / "ran";
    const fs::path setup = root / "qv_setup";
    // The script leaves a trace when it runs, so the marker file shows whether an installer was
    // started. The stream has to be closed before the file is hashed and executed, and it is, at
    // the end of the statement.
    std::ofstream(setup) << "#!/bin/sh\necho ran > '" << marker.string() << "'\n";
    // A newly written file has no execute permission and could not be started.
    fs::permissions(setup, fs::perms::owner_all);
    const std::string setupDigest = package::Sha256Hex(ReadFile(setup));
    const fs::path pack = root / "update.pkg";
    std::ofstream(pack, std::ios::binary) << package::Pack({{"Data/new.xml", "<x/>", false, false}});
    const std::string packDigest = package::Sha256Hex(ReadFile(pack));
    const fs::path link = root / "link_setup";
    // The link leads to an installer that is accepted under its own path, and the case below gives
    // the right digest, so being a link is the only reason for the refusal.
    fs::create_symlink(setup, link);

    // An empty path means there is no installer, even with a digest given. An empty digest, the
    // digest of another file and a missing file are all refused. The package is the one case here
    // that changes the program folder.
    const struct {
        fs::path file;
        std::string digest;
        int result;
    } cases[] = {
        {fs::path(), setupDigest, CQvcMgr::kNoInstaller},
        {setup, "", CQvcMgr::kInstallerRefused},
        {setup, packDigest, CQvcMgr::kInstallerRefused},
        {link, setupDigest, CQvcMgr::kInstallerRefused},
        {root / "gone_setup", setupDigest, CQvcMgr::kInstallerRefused},
        {pack, packDigest, CQvcMgr::kPackageInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string() + " " + c.digest);
        EXPECT_EQ(CQvcMgr::RunInstaller(c.file.string().c_str(), c.digest.c_str(), program.string()), c.result);
    }
    EXPECT_FALSE(fs::exists(marker)) << "nothing refused was run";
    EXPECT_EQ(ReadFile(program / "Data" / "new.xml"), "<x/>");

    HANDLE process = nullptr;
    std::string upper = setupDigest;
    // The digest in capitals must be accepted too. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The started program runs on its own, so the test takes its handle, waits for the end before
    // it reads the marker, and closes the handle itself.
    ASSERT_EQ(CQvcMgr::RunInstaller(setup.string().c_str(), upper.c_str(), program.string(), &process),
              CQvcMgr::kInstallerStarted);
    ASSERT_NE(process, nullptr);
    ::WaitForSingleObject(process, INFINITE);
    ::CloseHandle(process);
    EXPECT_EQ(ReadFile(marker), "ran\n");

    // The digest counts for the path it was published for only.
    CQvcMgr* mgr = GetQvcMgr();
    mgr->SetInstallerDigest(setup.string().c_str(), setupDigest.c_str());
    EXPECT_STREQ(mgr->GetInstallerDigest(setup.string().c_str()), setupDigest.c_str());
    EXPECT_TRUE(mgr->GetInstallerDigest(pack.string().c_str()).IsEmpty());
    EXPECT_TRUE(mgr->GetInstallerDigest("").IsEmpty());
    // The manager outlives this test, so the digest is cleared for the tests that follow.
    mgr->SetInstallerDigest("", "");
}
