// The login registry alone: account and certificate records, the .uid file
// (Big5 XML in USER/UID, written by an atomic save) and the X-Vexo- headers.
#include "trade/connection/tradesvcloginreg.h"

#include "qvtradeproxy/tradeproxy.h"
#include "test_home.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The braces zero the whole record first, so credit and the other fields not set here start at 0.
// strcpy checks no length, so the ids passed in must fit the record's arrays.
VTP_ACCOUNT_INFO Account(int type, const char* id, const char* uid, const char* disp = "") {
    VTP_ACCOUNT_INFO a{};
    a.type = type;
    std::strcpy(a.tradeId, id);
    std::strcpy(a.uid, uid);
    std::strcpy(a.displayUid, disp);
    return a;
}

// Binary mode keeps the Big5 bytes and line ends as they are on disk. A file that can't be opened
// reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set here, and the folder is not created. UidNames relies on that when
        // it expects no UID folder, and tests that plant a file create the folder themselves.
        folder = home.path() / "program" / "USER" / "UID";
        CTradeSvcLoginEntry::SetUIDFolder(folder.string().c_str());
    }
    // The folder is set on the class, not on one entry, so without this reset it would carry over
    // into the next test.
    void TearDown() override { CTradeSvcLoginEntry::SetUIDFolder(""); }
    sorvik::test::TempHome home;
    std::filesystem::path folder;
};

TEST_F(Registry, EntriesAreKeptByExactServiceId) {
    CTradeSvcLoginRegistry reg;
    reg.AddEntry("tshld");
    reg.AddEntry("tshld");
    reg.AddEntry("TSHLD");
    // Three adds leave two entries: the repeated "tshld" is dropped, while "TSHLD" differs in case
    // and counts as its own service.
    EXPECT_EQ(reg.GetCount(), 2);
    EXPECT_FALSE(reg.SetServiceName("other", "x"));
    EXPECT_TRUE(reg.SetServiceName("tshld", "豪利達證券"));
    EXPECT_EQ(reg.FindByServiceID("tshld")->ServiceName(), CString("豪利達證券"));
    EXPECT_EQ(reg.GetAt(2), nullptr);
    EXPECT_EQ(reg.GetAt(-1), nullptr);
}

TEST_F(Registry, AccountsOfTheSameKindAndIdAreOneRecordAndCertificatesAreNotDoubled) {
    CTradeSvcLoginRegistry reg;
    reg.AddEntry("tshld");
    VTP_ACCOUNT_INFO a = Account(1, "98A0011", "U1", "X-U1");
    // Same type, and an id that differs from the first only in case, so this one replaces the
    // first record instead of adding to it; credit 7 shows which survived.
    VTP_ACCOUNT_INFO b = Account(1, "98a0011", "U1");
    b.credit = 7;
    EXPECT_TRUE(reg.AddAccount("tshld", a));
    EXPECT_TRUE(reg.AddAccount("tshld", b));
    EXPECT_TRUE(reg.AddAccount("tshld", Account(2, "98A0011", "U1")));
    // No AddUID was called: adding an account under an unknown UID creates the UID's record as
    // well.
    CTradeSvcUIDEntry* u = reg.FindUID("tshld", "U1");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->m_accounts.size(), 2u);
    EXPECT_EQ(u->m_accounts[0]->credit, 7);
    // FALSE compares the whole id and ignores case; TRUE takes the text as the start of an id,
    // with case counting.
    EXPECT_TRUE(reg.HasAccount(1, "98A0011", FALSE));
    EXPECT_FALSE(reg.HasAccount(1, "98A", TRUE));   // the second record's "98a0011"; exact characters
    EXPECT_TRUE(reg.HasAccount(2, "98A", TRUE));
    EXPECT_FALSE(reg.HasAccount(3, "98A0011", FALSE));
    CTradeSvcLoginEntry* e = reg.FindByServiceID("tshld");
    // The explicit length 3 matters: the data holds a zero byte, and a plain C string would end
    // after the first byte.
    EXPECT_TRUE(e->AddCARecord("U1", std::string("\x01\x00\x02", 3)));
    // A repeated certificate still reports success, though the count stays at 1.
    EXPECT_TRUE(e->AddCARecord("U1", std::string("\x01\x00\x02", 3)));
    EXPECT_EQ(u->m_caRecords.size(), 1u);
    EXPECT_FALSE(e->SwapUIDs("U1", "U9"));
}

// The by-service forms look the service up first; a missing one gives none,
// 0, or 1 for the removals.
TEST_F(Registry, ByServiceFormsOfAUIDsAccounts) {
    CTradeSvcLoginRegistry reg;
    reg.AddUID("tshld", "U1", "X-U1");
    reg.AddAccount("tshld", Account(1, "98A0011", "U1"));
    reg.AddAccount("tshld", Account(2, "F900011", "U1"));
    EXPECT_EQ(reg.GetAccountCount("tshld", "U1"), 2);
    ASSERT_NE(reg.GetAccountAt("tshld", "U1", 1), nullptr);
    EXPECT_STREQ(reg.GetAccountAt("tshld", "U1", 1)->tradeId, "F900011");
    EXPECT_EQ(reg.GetAccountAt("tshld", "U1", 2), nullptr);
    ASSERT_NE(reg.FindAccount("tshld", "U1", "98a0011"), nullptr);
    // This lookup ignores case but needs the whole id, so a leading part finds nothing.
    EXPECT_EQ(reg.FindAccount("tshld", "U1", "98A"), nullptr);
    EXPECT_EQ(reg.GetUIDAt("tshld", 0), reg.FindUID("tshld", "U1"));
    for (const char* service : {"other", "TSHLD"}) {
        EXPECT_EQ(reg.GetAccountCount(service, "U1"), 0);
        EXPECT_EQ(reg.GetAccountAt(service, "U1", 0), nullptr);
        EXPECT_EQ(reg.FindAccount(service, "U1", "98A0011"), nullptr);
        EXPECT_EQ(reg.GetUIDAt(service, 0), nullptr);
        EXPECT_TRUE(reg.ClearUID(service, "U1", TRUE));
    }
    // FALSE empties the UID's accounts and keeps its record; TRUE removes the record too.
    EXPECT_TRUE(reg.ClearUID("tshld", "U1", FALSE));
    EXPECT_EQ(reg.GetAccountCount("tshld", "U1"), 0);
    EXPECT_NE(reg.FindUID("tshld", "U1"), nullptr);
    EXPECT_TRUE(reg.ClearUID("tshld", "U1", TRUE));
    EXPECT_EQ(reg.FindUID("tshld", "U1"), nullptr);
    // Nothing to write with no UID at all.
    reg.FindByServiceID("tshld")->MainUID("U1");
    EXPECT_TRUE(reg.FindByServiceID("tshld")->LoadOrSave(0));
}

TEST_F(Registry, HeaderBlockFollowsTheCurrentUID) {
    CTradeSvcLoginEntry e("tshld");
    // With no main or current UID the block is empty, even though a stock id was given.
    EXPECT_EQ(e.BuildHeaderBlock("", "2330"), CString(""));
    e.MainUID("A1");
    e.SetCurrentUID("B2");
    e.AddUID("A1", "X-A1");
    e.AddUID("B2", "X-B2");
    // The account, key and stock lines are left out while they have no value.
    EXPECT_EQ(e.BuildHeaderBlock("", ""), CString("X-Vexo-UIDMAIN: A1\r\nX-Vexo-UID: B2\r\nX-Vexo-BID: HLD\r\n"));
    e.SetAuthKey("B2", "k9");
    EXPECT_EQ(e.BuildHeaderBlock("98001", "2330"),
              CString("X-Vexo-UIDMAIN: A1\r\nX-Vexo-UID: B2\r\nX-Vexo-AID: 98001\r\nX-Vexo-AUTHKEY: k9\r\n"
                      "X-Vexo-BID: HLD\r\nX-Vexo-STKID: 2330\r\n"));
}

TEST_F(Registry, UidFileRoundTripsInBig5WithoutTheMainUid) {
    CTradeSvcLoginEntry e("tshld");
    e.MainUID("A1");
    e.AddUID("A1", "林-A1");
    e.AddUID("B2", "陳-B2");
    ASSERT_TRUE(e.LoadOrSave(0));
    const std::string bytes = ReadFile(folder / "A1.uid");
    EXPECT_NE(bytes.find("encoding='big5'"), std::string::npos);
    EXPECT_NE(bytes.find(win32::FromUtf8("陳-B2", CP_BIG5)), std::string::npos);
    // The main UID is left out of the Assoc list, so the loading side has to add A1 itself before
    // it reads the file.
    EXPECT_EQ(bytes.find("<Assoc UID='A1'"), std::string::npos);
    CTradeSvcLoginEntry back("tshld");
    back.MainUID("A1");
    back.AddUID("A1", "林-A1");
    ASSERT_TRUE(back.LoadOrSave(1));
    // A1 was added by hand and B2 came from the file, which puts B2 at index 1.
    ASSERT_EQ(back.GetUIDCount(), 2);
    EXPECT_EQ(back.GetUIDAt(1)->m_strDispUID, CString("陳-B2"));
}

TEST_F(Registry, AnAssocWithoutDisplayUidIsSkippedAndALoneMainUidRewritesTheFile) {
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load.
    std::ofstream(folder / "A1.uid") << "<?xml version='1.0' encoding='big5' ?>\r\n<TSUID UID='A1' DispUID='x'>"
                                        "<Assoc UID='B2' DispUID=''/><Assoc UID='C3' DispUID='c'/></TSUID>";
    CTradeSvcLoginEntry e("tshld");
    e.MainUID("A1");
    e.AddUID("A1", "x");
    ASSERT_TRUE(e.LoadOrSave(1));
    // A1 and C3; B2 has an empty DispUID and is dropped.
    EXPECT_EQ(e.GetUIDCount(), 2);
    EXPECT_EQ(e.FindUID("B2"), nullptr);
    e.ClearUID("C3", TRUE);
    // With only the main UID left the save must still write, or the old file would bring C3 back
    // on the next load.
    ASSERT_TRUE(e.LoadOrSave(0));
    const std::string bytes = ReadFile(folder / "A1.uid");
    EXPECT_NE(bytes.find("<TSUID UID='A1'"), std::string::npos);
    EXPECT_EQ(bytes.find("Assoc"), std::string::npos);
}

TEST_F(Registry, AnUnreadableFileIsKept) {
    std::filesystem::create_directories(folder);
    const std::string junk = "<TSUID UID='A1'><Assoc";
    std::ofstream(folder / "A1.uid") << junk;
    CTradeSvcLoginEntry e("tshld");
    e.MainUID("A1");
    e.AddUID("A1", "x");
    EXPECT_FALSE(e.LoadOrSave(1));
    // The save reports success but leaves the file alone, so associations that could not be read
    // are not overwritten by a list holding just A1.
    EXPECT_TRUE(e.LoadOrSave(0));
    EXPECT_EQ(ReadFile(folder / "A1.uid"), junk);
}

class UidNames : public Registry, public ::testing::WithParamInterface<const char*> {};

TEST_P(UidNames, AUidThatIsNotAPlainNameNamesNoFile) {
    CTradeSvcLoginEntry e("tshld");
    e.MainUID(GetParam());
    e.AddUID(GetParam(), "x");
    // A second UID gives the save an association to write, so its failure comes from the main
    // UID's name and not from an empty list.
    e.AddUID("B2", "y");
    EXPECT_EQ(e.GetUIDFilePath(), CString(""));
    EXPECT_FALSE(e.LoadOrSave(0));
    EXPECT_FALSE(e.LoadOrSave(1));
    // This is where "../x" would land if it were simply appended: USER/UID/../x.uid is USER/x.uid.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "program" / "USER" / "x.uid"));
    // The name is refused before the folder is created, so a failed save leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "program" / "USER" / "UID"));
}

INSTANTIATE_TEST_SUITE_P(Names, UidNames, ::testing::Values("..\\x", "../x", "a/b", "..", "a\\b"));

}  // namespace
