// The fill-report bar's settings without a login record: the registry form,
// the accounts file, the account-list helpers and the dialog's account text.
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportbardlg.h"

#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/wndtest.h"
#include "win32/files.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns an MFC list into a vector, so a test can compare the whole list, order included, and a
// failure prints its entries.
std::vector<std::string> Texts(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i].GetString());
    return out;
}

std::vector<unsigned> Kinds(const CUIntArray& a) {
    std::vector<unsigned> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
}

class BarData : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // A failed ASSERT here keeps the test body from running, so the tests use reg without
        // checking it first.
        ASSERT_TRUE(reg.Init("Software\\Velmora\\FillBarTest\\Frame1"));
    }
    sorvik::test::TempHome home;
    CRegConfig reg;
};

TEST_F(BarData, RegistryValuesAreReadBack) {
    // The third row traced: "1x,,2" gives kinds 1 and 2, 2 rows become 3, and with BID 9800 only
    // 98001111111 is kept, as 1111111. 1234567 has no branch in front and 97002222222 has a
    // different one.
    struct Case {
        const char* disType;
        int rows;
        const char* accounts;   // the stored list
        const char* bid;
        std::vector<unsigned> kinds;
        int rowsRead;
        std::vector<std::string> accountsRead;
    } cases[] = {
        {"2,5,1", 4, "98001234567,98009876543", "9800", {2, 1}, 4, {"1234567", "9876543"}},
        {"", 11, "", "", {}, 3, {}},
        {"1x,,2", 2, "1234567,98001111111,97002222222", "9800", {1, 2}, 3, {"1111111"}},
    };
    for (const Case& c : cases) {
        reg.Save("Setting", "DisType", c.disType);
        reg.Save("Setting", "MatchRows", c.rows);
        // The list is stored as raw bytes of exactly the text's length, without the terminating
        // null; an empty list is a value of length 0.
        reg.Save("Setting", "Accounts", reinterpret_cast<const BYTE*>(c.accounts),
                 static_cast<UINT>(std::string(c.accounts).size()));
        reg.Save("Setting", "BID", c.bid);
        // The object is new for each row but reg keeps its values, so each row has to write all
        // four of them.
        CMatchReportBarData d;
        ASSERT_TRUE(d.LoadFromConfig(&reg));
        EXPECT_EQ(Kinds(d.GetStoredDisType()), c.kinds) << c.disType;
        EXPECT_EQ(d.GetMatchRows(), c.rowsRead) << c.rows;
        EXPECT_EQ(Texts(d.GetStoredAccounts()), c.accountsRead) << c.accounts;
        // GetStoredDisType returns what was stored, even when that is nothing, while GetDisType
        // supplies kinds in that case. The second row therefore has an empty stored list and a
        // non-empty shown one.
        CUIntArray shown;
        ASSERT_TRUE(d.GetDisType(&shown));
        EXPECT_FALSE(shown.GetSize() == 0) << "no kinds stored means both";
    }
    EXPECT_FALSE(CMatchReportBarData().LoadFromConfig(nullptr));
}

TEST_F(BarData, WithoutALoginTheRegistryKeepsItsAccounts) {
    reg.Save("Setting", "Accounts", reinterpret_cast<const BYTE*>("98001234567"), 11);
    reg.Save("Setting", "BID", "9800");
    CMatchReportBarData d;
    CStringArray accounts;
    accounts.Add("7654321");
    d.SetAccounts(accounts);
    CUIntArray kinds;
    kinds.Add(2);
    d.SetDisType(kinds);
    d.SetMatchRows(7);
    ASSERT_TRUE(d.SaveToConfig(&reg));
    std::vector<BYTE> stored;
    ASSERT_TRUE(reg.Load("Setting", "Accounts", stored));
    // The 7654321 set above does not replace the stored list: without a login, saving leaves the
    // accounts alone but still writes the kinds and the rows.
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "98001234567");
    EXPECT_STREQ(reg.LoadString("Setting", "DisType", "?").GetString(), "2");
    EXPECT_EQ(reg.LoadInt("Setting", "MatchRows", 0), 7);
}

TEST_F(BarData, AccountsFileEntriesOfSevenCharactersAreSkipped) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Info Accounts='98001234567,1111111,,97002222222'/>"));
    CMatchReportBarData d;
    // Besides the seven-character entry the empty one is dropped. The others lose their first four
    // characters, so 97002222222 gives 2222222 although no branch was set on d.
    EXPECT_EQ(d.ReadAccountsXml(doc), 1);
    EXPECT_EQ(Texts(d.GetStoredAccounts()), (std::vector<std::string>{"1234567", "2222222"}))
        << "entries of any branch are read";
    ASSERT_TRUE(doc.LoadString("<Other/>"));
    // d still holds two accounts here. A document without the Info element also returns 1, and it
    // empties the list instead of keeping the earlier one.
    EXPECT_EQ(d.ReadAccountsXml(doc), 1);
    EXPECT_EQ(d.GetStoredAccounts().GetSize(), 0);
}

TEST_F(BarData, AccountsFileIsWrittenWholeWithAnEmptyListWithoutALogin) {
    CMatchReportBarData d;
    CStringArray accounts;
    accounts.Add("1234567");
    d.SetAccounts(accounts);
    EXPECT_FALSE(d.WriteAccountsXml(""));
    const std::string path = home.str() + "/MatchReport/Accounts0.xml";
    ASSERT_TRUE(win32::CreateFolders(home.str() + "/MatchReport"));
    ASSERT_TRUE(d.WriteAccountsXml(path.c_str()));
    std::string text;
    ASSERT_TRUE(win32::ReadWholeFile(path, text));
    EXPECT_NE(text.find("<Info Accounts=''/>"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '>') << "no terminator after the element";
}

TEST_F(BarData, LinesOutsideTheRangeBecomeThree) {
    // 2 and 11 lie just outside the range. A value that is too high also becomes 3, not the upper
    // limit; 10, checked after the loop, is the highest one kept.
    for (int rows : {2, 11, 0, -1}) {
        CMatchReportBarData d;
        d.SetMatchRows(rows);
        d.Normalize();
        EXPECT_EQ(d.GetMatchRows(), 3) << rows;
    }
    CMatchReportBarData d;
    d.SetMatchRows(10);
    d.Normalize();
    EXPECT_EQ(d.GetMatchRows(), 10);
}

TEST(BarAccountList, StripAndSplit) {
    CStringArray a;
    for (const char* t : {"1234567", "98001111111", "97002222222", "9800"}) a.Add(t);
    EXPECT_FALSE(StripBranchFromAccounts("", a));
    EXPECT_EQ(a.GetSize(), 4);
    // 1234567 has no branch to strip and stays, 98001111111 is cut to 1111111, and 97002222222 is
    // removed. 9800 is nothing but the branch, so it remains as an empty entry.
    ASSERT_TRUE(StripBranchFromAccounts("9800", a));
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"1234567", "1111111", ""}));

    struct Case {
        const char* text;
        BOOL result;
        const char* field;
        const char* rest;
    } cases[] = {{"a,b,c", TRUE, "a", "b,c"}, {"abc", TRUE, "abc", ""}, {",x", TRUE, "", "x"}, {"", FALSE, "", ""}};
    // text is both input and output: the field and its separator are taken off the front. An empty
    // field, as in ",x", still returns TRUE; only an empty text returns FALSE, so a loop must stop
    // on the result and not on an empty field.
    for (const Case& c : cases) {
        CString text = c.text, field;
        EXPECT_EQ(SplitNextField(text, ',', field), c.result) << c.text;
        EXPECT_STREQ(field.GetString(), c.field) << c.text;
        EXPECT_STREQ(text.GetString(), c.rest) << c.text;
    }
    // Leading blanks are skipped and reading stops at the first character that is not a digit;
    // without a number the result is 0.
    for (const auto& [text, value] : std::vector<std::pair<const char*, int>>{{" 12ab", 12}, {"-3", -3}, {"x", 0}, {"", 0}})
        EXPECT_EQ(LeadingNumber(text), value) << text;
}

TEST(BarDialog, AccountTextIsNormalisedToSevenDigits) {
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {{"123", "0000123"}, {"1234567", "1234567"}, {"12a3", "12a3"}, {"0", "0"}, {"000", "000"}, {"", ""}};
    // Only a non-zero number is padded, 123 to 0000123. Text with a letter, zeros alone and empty
    // text come back unchanged.
    for (const Case& c : cases)
        EXPECT_STREQ(CMatchReportBarDlg::NormalizeAccountText(c.typed).GetString(), c.sent) << c.typed;
}

} // namespace
