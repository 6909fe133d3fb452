// The login-server list file: reading (junk, dropped and backup entries),
// writing and reading back, and the older sources it is made from.
#include "app/managers/loginserverlist.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name, host, path;
    int backup;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const CLoginServerList& list) {
    std::vector<Entry> out;
    for (const QVS_SERVERINFO* e : list.GetEntries()) out.push_back({e->Name, e->Host, e->Path, e->Backup});
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ReadCase {
    const char* name;
    const char* file;  // UTF-8 text, stored in the declared encoding
    bool ok;
    int hostSel;
    std::vector<Entry> entries;
};

class LoginServerListRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LoginServerListRead, ReadsWhatTheFileGives) {
    const ReadCase& c = GetParam();
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/Qvs.cfg";
    WriteBytes(path, win32::FromUtf8(c.file, 950));
    CLoginServerList list(home.str().c_str());
    EXPECT_EQ(list.ReadFile(path.c_str()), c.ok ? TRUE : FALSE);
    EXPECT_EQ(list.IsHostSelEnabled(), c.hostSel);
    EXPECT_EQ(Entries(list), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoginServerListRead,
    ::testing::Values(
        ReadCase{"PrimariesAndBackups",
                 "<?xml version='1.0' encoding='big5' ?>\r\n<Config>\r\n<Server EnableHostSel='1' >\r\n"
                 "<Qvs Name='台北主機' IP='10.0.0.1' Path='qvssvr' Backup='0' />\r\n"
                 "<Qvs Name='' IP='10.0.0.2:7451' Path='qvs2' Backup='1' />\r\n</Server>\r\n</Config>",
                 true, 1, {{"台北主機", "10.0.0.1", "qvssvr", 0}, {"", "10.0.0.2:7451", "qvs2", 1}}},
        ReadCase{"EntriesWithoutIpOrPathAreDroppedAnyElementNameCounts",
                 "<?xml version='1.0' encoding='big5' ?><Config><Server>"
                 "<Qvs Name='a' Path='p' /><Qvs Name='b' IP='h' /><Host IP='h3' Path='p3' Backup='1x' />"
                 "<!-- note --></Server></Config>",
                 true, 0, {{"", "h3", "p3", 1}}},
        ReadCase{"JunkLinesAroundTheElements",
                 "<?xml version='1.0' encoding='big5' ?>\r\n<Config>\r\n garbage text\r\n<Server EnableHostSel='x'>"
                 "\r\n ### \r\n<Qvs IP='h1' Path='p1' Backup='2' />\r\n</Server>\r\n</Config>",
                 true, 0, {{"", "h1", "p1", 0}}},
        ReadCase{"NotXml", "Server=10.0.0.1/qvssvr\r\n<<<", false, 0, {}},
        ReadCase{"NoServerElement", "<?xml version='1.0' encoding='big5' ?><Config><Qvs IP='h' Path='p'/></Config>",
                 false, 0, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(LoginServerList, AMissingFileIsAFailure) {
    sorvik::test::TempHome home;
    CLoginServerList list(home.str().c_str());
    EXPECT_FALSE(list.ReadFile((home.str() + "/none.cfg").c_str()));
}

TEST(LoginServerList, WrittenFileReadsBackTheSameServers) {
    sorvik::test::TempHome home;
    CLoginServerList list(home.str().c_str());
    QVS_SERVERINFO a{};
    std::strcpy(a.Name, "中華 'A' & <B>");
    std::strcpy(a.Host, "127.0.0.1:7450");
    std::strcpy(a.Path, "qvssvr");
    QVS_SERVERINFO b = a;
    std::strcpy(b.Name, "備援");
    b.Backup = 1;
    list.Add(a);
    list.Add(b);
    list.SetHostSelEnabled(1);
    ASSERT_TRUE(list.WriteFile());

    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(win32::NativePath(list.GetPath().GetString()), bytes));
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='big5' ?>\r\n<Config>\r\n<Server EnableHostSel='1' >\r\n", 0),
              0u);
    EXPECT_TRUE(bytes.ends_with("</Server>\r\n</Config>"));

    CLoginServerList back(home.str().c_str());
    ASSERT_TRUE(back.ReadFile(back.GetPath()));
    EXPECT_EQ(Entries(back), Entries(list));
    EXPECT_EQ(back.IsHostSelEnabled(), 1);
    EXPECT_EQ(back.GetBackupCount(), 1);
}

struct TextCase {
    const char* text;
    bool added;
    const char* host;
    const char* path;
};

TEST(LoginServerList, HostAndPathTexts) {
    const TextCase cases[] = {
        {"10.1.1.1/qvssvr", true, "10.1.1.1", "qvssvr"},
        {"10.1.1.1:7450/a/b", true, "10.1.1.1:7450", "a/b"},
        {"10.1.1.1", false, "", ""},
        {"/qvssvr", false, "", ""},
        {"10.1.1.1/", false, "", ""},
        {"", false, "", ""},
    };
    for (const TextCase& c : cases) {
        CLoginServerList list("/nonexistent");
        EXPECT_EQ(list.AddServerText(c.text, TRUE), c.added ? TRUE : FALSE) << c.text;
        if (!c.added) {
            EXPECT_EQ(list.GetCount(), 0) << c.text;
            continue;
        }
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_STREQ(list.GetAt(0).Host, c.host);
        EXPECT_STREQ(list.GetAt(0).Path, c.path);
        EXPECT_EQ(list.GetAt(0).Backup, 1);
    }
}

TEST(LoginServerList, FirstUseMakesTheFileFromTheBuiltInServer) {
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CLoginServerList list(home.str().c_str());
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(Entries(list), (std::vector<Entry>{{"", "127.0.0.1:7450", "qvssvr", 0}}));
    CLoginServerList again(home.str().c_str());
    ASSERT_TRUE(again.ReadFile(again.GetPath())) << "the file was written";
    EXPECT_EQ(Entries(again), Entries(list));
}

} // namespace

namespace {

TEST(LoginServerList, AFileThatCannotBeWrittenLeavesTheListInUse) {
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    std::ofstream(home.str() + "/blocker") << "a file where the folder would be";
    CLoginServerList list((home.str() + "/blocker/program").c_str());
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(list.WriteFile());
}

} // namespace
