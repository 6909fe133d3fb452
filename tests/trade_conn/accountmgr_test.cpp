// The multi-account store alone: its file in the user's data folder, the
// digest that finds changes made outside the program, protected passwords
// and the UID and default-account operations.
#include "trade/connection/accountmgr.h"
#include "trade/connection/tradesvcloginreg.h"

#include "test_home.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/qvcutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The registry entry id and the main UID that SetUp joins together. LoadFor is given the entry id
// and finds the main UID through the registry, so the store file is named
// A123456789-AccountMgr.xml and not after the id.
constexpr const char* kService = "tshld";
constexpr const char* kMain = "A123456789";

// Binary mode keeps line ends as they are on disk, which the check for a carriage return depends
// on. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadFor needs the registry entry and its MainUID to build the file name, so both are set
        // before any test loads. The registry is shared by the whole process, which is why
        // TearDown empties it.
        GetTradeSvcLoginRegistry().AddEntry(kService);
        GetTradeSvcLoginRegistry().FindByServiceID(kService)->MainUID(kMain);
        folder = (home.path() / "Data").string();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { GetTradeSvcLoginRegistry().RemoveAll(); }
    std::filesystem::path File() const { return std::filesystem::path(folder) / (std::string(kMain) + "-AccountMgr.xml"); }
    // A store with two UIDs (one with certificate settings) and defaults.
    void Fill(CAccountMgr& s) {
        // An ASSERT inside a helper returns from the helper alone: if it fails, the calling test
        // goes on with a store that holds nothing.
        ASSERT_EQ(s.LoadFor(folder.c_str(), kService), 0);   // no file yet
        CUIDItem* a = s.AddUIDItem(kMain, "main-Pw-1");
        a->AddAcc("9800021", 1);
        a->AddAcc("F900021", 0);
        // This password mixes a non-ASCII character with a quote, an ampersand and a less-than
        // sign. Written as they stand, these would end or spoil the single-quoted XML attribute,
        // so reading it back unchanged proves more than a plain word would.
        CUIDItem* b = s.AddUIDItem("C198765432", "林-Pw'&<2");
        b->SetStatus(2);
        b->GetCertInfo().m_strKeyPath = "/home/u/cert/林.pfx";
        b->GetCertInfo().m_strPassword = "ca-Pw-3";
        b->GetCertInfo().m_nCaMethod = 2;
        b->AddAcc("9800022", 1);
        s.SetDefAcc("S", "9800022");
        s.SetDefAcc("F", "F900021");
    }
    sorvik::test::TempHome home;
    std::string folder;
};

TEST_F(Store, ASavedStoreReadsBackWholeAndPassesTheCheck) {
    CAccountMgr s;
    Fill(s);
    ASSERT_EQ(s.Save(), 1);
    const std::string bytes = ReadBytes(File());
    EXPECT_EQ(bytes.find("main-Pw-1"), std::string::npos);   // passwords never readable
    EXPECT_EQ(bytes.find("ca-Pw-3"), std::string::npos);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    // rfind with start position 0 matches only at the beginning, so this is a prefix test of the
    // heading and the first two elements.
    EXPECT_EQ(bytes.rfind("<?xml version='1.0' encoding='big5' ?>\n<Data>\n<UIDs>\n", 0), 0u);
    EXPECT_NE(bytes.find("<UID ID='A123456789' PWD='"), std::string::npos);
    EXPECT_NE(bytes.find("<ACC ID='9800021' USE='1'/>\n"), std::string::npos);
    EXPECT_NE(bytes.find("<Account Type='S' ID='9800022' />\n"), std::string::npos);

    // A second object does the reading, so each value below comes from the file and not from what
    // Fill left in memory.
    CAccountMgr r;
    ASSERT_EQ(r.LoadFor(folder.c_str(), kService), 1);
    EXPECT_EQ(r.GetErrorCode(), 0u);
    ASSERT_EQ(r.GetUIDCount(), 2);
    EXPECT_EQ(r.GetLoadedUIDCount(), 2);
    const CUIDItem* a = r.GetUIDItem(0);
    EXPECT_EQ(a->GetID(), CString(kMain));
    EXPECT_EQ(a->GetPassword(), CString("main-Pw-1"));
    // No status was set for this UID, so 1 is what a new one carries. The second UID was given 2
    // and must come back with it.
    EXPECT_EQ(a->GetStatus(), 1);
    EXPECT_TRUE(a->GetCertInfo().m_strKeyPath.IsEmpty());
    ASSERT_EQ(a->GetAccCount(), 2);
    EXPECT_EQ(a->GetAccUse("9800021"), 1);
    EXPECT_EQ(a->GetAccUse("F900021"), 0);
    const CUIDItem* b = r.GetUIDItem(1);
    EXPECT_EQ(b->GetPassword(), CString("林-Pw'&<2"));
    EXPECT_EQ(b->GetStatus(), 2);
    EXPECT_EQ(b->GetCertInfo().m_strKeyPath, CString("/home/u/cert/林.pfx"));
    EXPECT_EQ(b->GetCertInfo().m_strPassword, CString("ca-Pw-3"));
    EXPECT_EQ(b->GetCertInfo().m_nCaMethod, 2);
    EXPECT_EQ(r.GetDefAcc("S"), CString("9800022"));
    EXPECT_EQ(r.GetDefAcc("F"), CString("F900021"));
    EXPECT_EQ(r.GetDefAcc("H"), CString(""));
    CStringArray list;
    EXPECT_EQ(r.GetUIDList(list), 2);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[1], CString("C198765432"));
}

struct Damage {
    const char* name;
    std::function<void(std::string&, std::filesystem::path&)> apply;
    UINT code;
};

class StoreDamage : public Store, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamage, IsFoundAndTheUIDsAreStillRead) {
    {
        CAccountMgr s;
        Fill(s);
        ASSERT_EQ(s.Save(), 1);
    }
    std::string bytes = ReadBytes(File());
    std::filesystem::path target = File();
    // The case may change the text, the target path or both. The saved file is removed before
    // writing, so after a case that moves the store only the copy under the other name exists.
    GetParam().apply(bytes, target);
    std::filesystem::remove(File());
    WriteBytes(target, bytes);
    if (target != File())
        GetTradeSvcLoginRegistry().FindByServiceID(kService)->MainUID("B222222222");
    // For the moved copy the registry's main UID was changed just above, so LoadFor looks for
    // B222222222-AccountMgr.xml and finds it. The load gives 1 in each case: damage shows in the
    // error code alone, and both UIDs are still read.
    CAccountMgr r;
    ASSERT_EQ(r.LoadFor(folder.c_str(), kService), 1);
    EXPECT_EQ(r.GetErrorCode(), GetParam().code);
    EXPECT_EQ(r.GetUIDCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    All, StoreDamage,
    ::testing::Values(
        Damage{"AByteChanged", [](std::string& b, std::filesystem::path&) { b[b.find("9800021")] = '7'; },
               CAccountMgr::kErrHash},
        Damage{"InfoRemoved",
               [](std::string& b, std::filesystem::path&) {
                   const size_t at = b.find("<Info>");
                   // The erased length runs from the opening tag to the end of the closing line: 8
                   // is the seven characters of the closing tag plus its line feed.
                   b.erase(at, b.find("</Info>\n") + 8 - at);
               },
               CAccountMgr::kErrNoInfo},
        // Read line by line, a store whose line ends became CR LF is the same text.
        Damage{"LineEndsBecameCRLF",
               [](std::string& b, std::filesystem::path&) {
                   std::string out;
                   for (char c : b)
                       out += c == '\n' ? std::string("\r\n") : std::string(1, c);
                   b = out;
               },
               0u},
        Damage{"CopiedUnderAnotherMainUID",
               [](std::string&, std::filesystem::path& p) { p = p.parent_path() / "B222222222-AccountMgr.xml"; },
               CAccountMgr::kErrHash}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST_F(Store, AnOlderPlainPasswordIsReadAndComesBackProtected) {
    const std::string text = "<?xml version='1.0' encoding='big5' ?>\n<Data>\n<UIDs>\n<UID ID='A123456789' PWD='" +
                             std::string(CQvcUtil::Base64Enc("old-Pw-9").GetString()) +
                             "'>\n</UID>\n<UID>\n</UID>\n</UIDs>\n<DefAcc>\n<Account Type='' ID='1' />\n"
                             "<Account Type='H' ID='' />\n</DefAcc>\n</Data>\n";
    // The text has no Info block, hence kErrNoInfo on the first load. Its password is plain
    // Base64; Save writes it in the protected form with a digest, so the second load reports 0 and
    // still gives the same password.
    WriteBytes(File(), text);
    CAccountMgr s;
    ASSERT_EQ(s.LoadFor(folder.c_str(), kService), 1);
    EXPECT_EQ(s.GetErrorCode(), CAccountMgr::kErrNoInfo);
    ASSERT_EQ(s.GetUIDCount(), 1);   // a UID without ID is not read
    EXPECT_EQ(s.GetUIDItem(0)->GetPassword(), CString("old-Pw-9"));
    EXPECT_EQ(s.GetDefAcc("H"), CString(""));   // empty entries ignored
    ASSERT_EQ(s.Save(), 1);
    EXPECT_EQ(ReadBytes(File()).find(CQvcUtil::Base64Enc("old-Pw-9").GetString()), std::string::npos);
    CAccountMgr r;
    ASSERT_EQ(r.LoadFor(folder.c_str(), kService), 1);
    EXPECT_EQ(r.GetErrorCode(), 0u);
    EXPECT_EQ(r.GetUIDItem(0)->GetPassword(), CString("old-Pw-9"));
}

TEST_F(Store, AddAndDeleteCompareIdsIgnoringCase) {
    // Nothing is loaded here, so the operations work on memory alone and no file is needed.
    CAccountMgr s;
    s.AddUIDItem("C198765432", "pw-1");
    CUIDItem* same = s.AddUIDItem("c198765432", "");
    EXPECT_EQ(s.GetUIDCount(), 1);
    EXPECT_EQ(same->GetPassword(), CString("pw-1"));   // an empty password keeps the stored one
    s.AddUIDItem("c198765432", "pw-2");
    EXPECT_EQ(s.GetUIDItem(0)->GetPassword(), CString("pw-2"));
    EXPECT_TRUE(s.HasUIDAccount("C198765432", 0));
    EXPECT_FALSE(s.HasUIDAccount("c198765432", 0));   // exact here
    EXPECT_FALSE(s.HasUIDAccount("C198765432", 1));   // no active service
    EXPECT_EQ(s.DelUIDItem("X000000000"), 0);
    EXPECT_EQ(s.DelUIDItem("c198765432"), 1);
    EXPECT_EQ(s.GetUIDCount(), 0);
    EXPECT_EQ(s.GetUIDItem(0), nullptr);
    EXPECT_EQ(s.GetLoadedUIDItem(-1), nullptr);
}

TEST_F(Store, ALoginRebuildsTheAccountsKeepingKnownUseFlags) {
    CAccountMgr s;
    CUIDItem* u = s.AddUIDItem(kMain, "");
    u->AddAcc("9800021", 1);
    u->AddAcc("OLD0001", 1);
    // The result follows the order of the new list. 9800021 was known with use 1 and keeps it,
    // F900021 is new and gets 0, and OLD0001 is not in the list and goes.
    s.RebuildAccounts(kMain, {"F900021", "9800021"});
    ASSERT_EQ(u->GetAccCount(), 2);
    EXPECT_EQ(u->GetAcc(0)->m_strID, CString("F900021"));
    EXPECT_EQ(u->GetAcc(0)->m_nUse, 0);
    EXPECT_EQ(u->GetAcc(1)->m_nUse, 1);
    EXPECT_EQ(u->GetAccUse(""), 0);
}

TEST_F(Store, WithoutAMainUIDTheFileIsNamedByTheSuffixAlone) {
    // The entry "bare" has no MainUID, so the part before the suffix is empty. LoadFor gives 0
    // both for a file that does not exist and for a service id with no registry entry.
    GetTradeSvcLoginRegistry().AddEntry("bare");
    CAccountMgr s;
    EXPECT_EQ(s.LoadFor(folder.c_str(), "bare"), 0);
    EXPECT_EQ(s.GetFileName(), CString("-AccountMgr.xml"));
    EXPECT_EQ(s.LoadFor(folder.c_str(), "other"), 0);   // no login entry
}

}  // namespace
