// The page-number table: lookups, ranges, PageNo.xml and the companion map.
#include "common/menu/pagenumbers.h"

#include "resources/strings.h"
#include "test_home.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode hands back the bytes as stored, so the whole-text comparison in
// SaveListsEveryUserNumberInOrder also checks the line ends. A file that can't be opened reads as
// an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The stream is a temporary, so it is flushed and closed at the end
// of the statement, before the test asks the table to load the file.
void WriteFile(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// googletest builds a new fixture for each test, so no entry or file carries over from one test to
// the next.
class PageNumbers : public ::testing::Test {
protected:
    // Runs after the members are built, so the table already exists when the edition is selected.
    void SetUp() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    sorvik::test::TempHome home;
    CPageNoTable table;
    CString Folder() const { return CString(home.str()); }
    // The path the table itself reads and writes once it has been given Folder(). Tests use it to
    // plant a file or to inspect a saved one.
    std::filesystem::path File() const { return home.path() / "PageNo.xml"; }
};

struct TitleCase {
    const char* address;
    const char* title;
};

// Separate from the PageNumbers fixture because the title comes from the address text alone and
// needs no folder or table.
class PageTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PageTitle, FromAddress)
{
    EXPECT_STREQ(GetPageTitle(GetParam().address), GetParam().title);
}

// With a separator, of either slash kind, the title is the last part up to its first dot:
// "My.Page.qao" gives "My". Without a separator the address comes back whole, extension included,
// and a trailing separator gives an empty title.
INSTANTIATE_TEST_SUITE_P(Cases, PageTitle,
                         ::testing::Values(TitleCase{"C:\\Data\\Page\\My.Page.qao", "My"},
                                           TitleCase{"abc.qao", "abc.qao"},
                                           TitleCase{"/home/u/Page/盤後/My.Page.qap", "My"},
                                           TitleCase{"page://C:\\x\\Quotes", "Quotes"},
                                           TitleCase{"C:\\x\\", ""}));

TEST_F(PageNumbers, RangesOfTheNumbers)
{
    // The rows sit on both sides of each limit: system numbers run from 0 to 499 and user numbers
    // from 500 to 999. The reserved numbers 891 and 985 are user numbers as well, so the flags
    // don't exclude each other.
    struct Row {
        int n;
        bool system, user, reserved;
    } rows[] = {{-1, false, false, false}, {0, true, false, false},  {499, true, false, false},
                {500, false, true, false}, {891, false, true, true}, {892, false, true, false},
                {985, false, true, true},  {999, false, true, false}, {1000, false, false, false}};
    for (const Row& r : rows) {
        // The checks below don't print the number, so the trace tells which row failed.
        SCOPED_TRACE(r.n);
        // The double negation turns any nonzero BOOL into true before it is compared with a bool.
        EXPECT_EQ(!!CPageNoTable::IsSystemNumber(r.n), r.system);
        EXPECT_EQ(!!CPageNoTable::IsUserNumber(r.n), r.user);
        EXPECT_EQ(!!CPageNoTable::IsReservedNumber(r.n), r.reserved);
    }
}

TEST_F(PageNumbers, SettersKeepToTheirRanges)
{
    // Each setter ignores a number outside its own range without reporting it. 500 is one past the
    // system numbers, 499 one before the user numbers, and 1000 and -1 lie just outside the code
    // entries.
    table.SetSystemEntry(500, "page://a", "A");
    table.SetUserPage(499, "page://b");
    table.SetCodeEntry(1000, "page://c", "C");
    table.SetCodeEntry(-1, "page://c", "C");
    // Filled beforehand, so the checks after the loop prove that a failed Get empties both outputs
    // instead of leaving old text in them.
    CString address = "x", title = "y";
    for (int n : {499, 500, 1000, -1})
        EXPECT_FALSE(table.Get(n, &address, &title)) << n;
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_TRUE(title.IsEmpty());

    table.SetSystemEntry(7, "page://seven", "Seven");
    ASSERT_TRUE(table.Get(7, &address, &title));
    EXPECT_STREQ(address, "page://seven");
    EXPECT_STREQ(title, "Seven");
    table.ClearSystemEntries();
    EXPECT_FALSE(table.HasAddress(7));
}

TEST_F(PageNumbers, PrimaryEntryWinsOverCodeEntry)
{
    // A number can hold a primary entry and a code entry at once. Get falls back on the code entry
    // when there is no primary one, while HasAddress looks at the primary entry only and so stays
    // false here.
    table.SetCodeEntry(891, "module://891", "Account");
    CString address, title;
    ASSERT_TRUE(table.Get(891, &address, &title));
    EXPECT_STREQ(address, "module://891");
    EXPECT_STREQ(title, "Account");
    EXPECT_FALSE(table.HasAddress(891));

    // SetUserPage takes no title, so the title "Mine" is derived from the address.
    table.SetUserPage(891, "C:\\Pages\\Mine.qao");
    ASSERT_TRUE(table.Get(891, &address, &title));
    EXPECT_STREQ(address, "C:\\Pages\\Mine.qao");
    EXPECT_STREQ(title, "Mine");

    // An empty address removes the user's page. The code entry has to go too, or Get would fall
    // back on it again.
    table.SetUserPage(891, "");
    table.ClearCodeEntries();
    EXPECT_FALSE(table.Get(891, &address, &title));
}

TEST_F(PageNumbers, FirstFreeUserNumber)
{
    EXPECT_EQ(table.GetFirstFreeUserNumber(), 500);
    table.SetUserPage(500, "a.qao");
    table.SetUserPage(502, "c.qao");
    // The lowest gap is returned, not the number after the highest one in use: with 500 and 502
    // taken, the answer is 501.
    EXPECT_EQ(table.GetFirstFreeUserNumber(), 501);
    // Fills all 500 user numbers, reserved ones included, so that no number is left and the result
    // is -1.
    for (int n = 500; n < 1000; ++n)
        table.SetUserPage(n, "p.qao");
    EXPECT_EQ(table.GetFirstFreeUserNumber(), -1);
    table.ClearUserEntries();
    EXPECT_EQ(table.GetFirstFreeUserNumber(), 500);
}

TEST_F(PageNumbers, SaveListsEveryUserNumberInOrder)
{
    // The result is not checked because there is no file to load yet. The call still matters: it
    // gives the table the folder that Save needs.
    table.SetFolderAndLoad(Folder());
    table.SetUserPage(501, "C:\\D\\Tom's & Jerry's <1>.qao");
    ASSERT_TRUE(table.Save());
    const std::string text = ReadFile(File());
    std::string expected = "<?xml version='1.0' encoding='big5' ?>\n<Configuration>\n";
    // Save writes a line for each user number, with an empty URL where no page is set, so the file
    // has 500 Page lines.
    for (int n = 500; n < 1000; ++n) {
        expected += "\t<Page ID='" + std::to_string(n) + "' URL='";
        // The values stand in single quotes, so an apostrophe must be escaped along with the
        // ampersand and the angle brackets.
        if (n == 501)
            expected += "C:\\D\\Tom&apos;s &amp; Jerry&apos;s &lt;1&gt;.qao";
        expected += "'/>\n";
    }
    expected += "</Configuration>\n";
    EXPECT_EQ(text, expected);

    // A second table proves that the values come from the file. The title is not stored there and
    // is derived again from the address.
    CPageNoTable again;
    ASSERT_TRUE(again.SetFolderAndLoad(Folder()));
    CString address, title;
    ASSERT_TRUE(again.Get(501, &address, &title));
    EXPECT_STREQ(address, "C:\\D\\Tom's & Jerry's <1>.qao");
    EXPECT_STREQ(title, "Tom's & Jerry's <1>");
    // An empty URL in the file loads as no page at all.
    EXPECT_FALSE(again.HasAddress(500));
}

TEST_F(PageNumbers, LoadKeepsOnlyUserNumbersAndLaterDuplicatesWin)
{
    // 499 and 1000 lie just outside the user numbers, 600 appears twice, and 700 sits on an
    // element that is not a Page. The declared encoding is utf-8 here, although Save writes big5.
    WriteFile(File(), "<?xml version='1.0' encoding='utf-8' ?>\n<Configuration>\n"
                      "<Page ID='499' URL='low.qao'/><Page ID='1000' URL='high.qao'/>\n"
                      "<Page ID='600' URL='first.qao'/><Page ID='600' URL='second.qao'/>\n"
                      "<Other ID='700' URL='x.qao'/><Page ID='999' URL='\xe5\x8f\xb0.qao'/>\n"
                      "</Configuration>\n");
    // Set before the load to show that loading neither clears system entries nor lets ID 499 in
    // the file replace one.
    table.SetSystemEntry(499, "keep", "Keep");
    ASSERT_TRUE(table.SetFolderAndLoad(Folder()));
    CString address;
    // Get accepts a null pointer for an output the caller doesn't want.
    ASSERT_TRUE(table.Get(499, &address, nullptr));
    EXPECT_STREQ(address, "keep");
    EXPECT_FALSE(table.Get(1000, &address, nullptr));
    ASSERT_TRUE(table.Get(600, &address, nullptr));
    EXPECT_STREQ(address, "second.qao");
    EXPECT_FALSE(table.HasAddress(700));
    ASSERT_TRUE(table.Get(999, &address, nullptr));
    EXPECT_STREQ(address, "\xe5\x8f\xb0.qao");
}

TEST_F(PageNumbers, MissingOrJunkFileLeavesUserNumbersEmpty)
{
    table.SetUserPage(650, "old.qao");
    // The load fails, yet it has already dropped page 650, so no user page from before the call
    // survives.
    EXPECT_FALSE(table.SetFolderAndLoad(Folder()));
    EXPECT_FALSE(table.HasAddress(650));

    // Set again so that the second failure also has something to clear. The file this time breaks
    // off inside an element.
    table.SetUserPage(650, "old.qao");
    WriteFile(File(), "<Configuration><Page ID='650' URL='x'");
    // Load takes no folder: the table kept the one from SetFolderAndLoad even though that call
    // failed.
    EXPECT_FALSE(table.Load());
    EXPECT_FALSE(table.HasAddress(650));
}

TEST_F(PageNumbers, SaveIntoMissingFolderFailsAndKeepsNothing)
{
    // Save does not create missing folders.
    table.SetFolderAndLoad(CString((home.path() / "no" / "such").string()));
    table.SetUserPage(500, "a.qao");
    EXPECT_FALSE(table.Save());
    // A table that was never given a folder can't save either.
    CPageNoTable noFolder;
    noFolder.SetUserPage(500, "a.qao");
    EXPECT_FALSE(noFolder.Save());
}

TEST_F(PageNumbers, ReplaceInFileMovesTheFolderAndTrimsLines)
{
    table.SetFolderAndLoad(Folder());
    table.SetUserPage(500, "C:\\A\\x.qao");
    table.SetUserPage(501, "C:\\Other\\y.qao");
    ASSERT_TRUE(table.Save());

    CPageNoTable other;
    // Works on the text of the file, not on the entries of the table. Only the address under C:\A
    // changes, to D:\B\x.qao.
    other.ReplaceInFile("C:\\A", "D:\\B", Folder());
    const std::string text = ReadFile(File());
    // The line break directly before the element shows that the tab written by Save was trimmed.
    EXPECT_NE(text.find("\n<Page ID='500' URL='D:\\B\\x.qao'/>\n"), std::string::npos);
    EXPECT_NE(text.find("\n<Page ID='501' URL='C:\\Other\\y.qao'/>\n"), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // The call also sets the table's folder, which is why Load below needs no argument.
    EXPECT_STREQ(other.GetFolder(), Folder());
    EXPECT_FALSE(other.HasAddress(500));  // the table is reloaded by its caller

    ASSERT_TRUE(other.Load());
    CString address;
    ASSERT_TRUE(other.Get(500, &address, nullptr));
    EXPECT_STREQ(address, "D:\\B\\x.qao");
}

TEST_F(PageNumbers, ReplaceInFileWithEmptyTextOrNoFileDoesNothing)
{
    // The folder holds no PageNo.xml during either call, so the checks show that none gets
    // created.
    table.ReplaceInFile("", "D:\\B", Folder());
    EXPECT_FALSE(std::filesystem::exists(File()));
    table.ReplaceInFile("C:\\A", "D:\\B", Folder());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PageNumbers, CompanionTags)
{
    // Starts with text in it, to show that a failed lookup empties the output.
    CString tag = "junk";
    EXPECT_FALSE(table.GetCompanionTag("page://abc", tag));
    EXPECT_TRUE(tag.IsEmpty());
    table.SetCompanionTag("page://abc", "US_Quote");
    // Storing an empty tag counts as having none, so the lookup below returns false.
    table.SetCompanionTag("module://7", "");
    EXPECT_TRUE(table.GetCompanionTag("page://abc", tag));
    EXPECT_STREQ(tag, "US_Quote");
    EXPECT_FALSE(table.GetCompanionTag("module://7", tag));
    // Addresses are matched with regard to case.
    EXPECT_FALSE(table.GetCompanionTag("PAGE://ABC", tag));
}

// The program's store: menu pages win over module pages; clearing the module
// pages keeps the menu pages and the user's numbers.
TEST(PageNoStore, MenuAndModulePagesOfTheProgramTable)
{
    // This table is shared by the whole process, so entries left by earlier code are cleared
    // first. CPageNoStore works on the same table.
    CPageNoTable& program = CPageNoTable::Instance();
    program.ClearSystemEntries();
    program.ClearCodeEntries();
    CString address, name;
    CPageNoStore::SetModulePage(7, "module://7", "Module seven");
    ASSERT_TRUE(CPageNoStore::GetPage(7, address, name));
    EXPECT_STREQ(address, "module://7");
    EXPECT_STREQ(name, "Module seven");
    CPageNoStore::SetMenuPage(7, "page://menu7", "Menu seven");
    ASSERT_TRUE(CPageNoStore::GetPage(7, address, name));
    EXPECT_STREQ(address, "page://menu7");
    CPageNoStore::SetMenuPage(891, "page://query", "Query");     // not a menu page number
    CPageNoStore::SetModulePage(891, "page://query", "Query");   // an account-query page
    CPageNoStore::SetModulePage(1000, "page://x", "X");          // outside the table
    EXPECT_FALSE(CPageNoStore::GetPage(1000, address, name));
    CPageNoStore::ClearModulePages();
    // Finding nothing proves two things: the module page is gone, and the earlier SetMenuPage for
    // 891 stored nothing.
    EXPECT_FALSE(CPageNoStore::GetPage(891, address, name));
    ASSERT_TRUE(CPageNoStore::GetPage(7, address, name));
    EXPECT_STREQ(address, "page://menu7");
    // With both layers empty, number 7 has nothing to fall back on, and the address is emptied
    // too.
    CPageNoStore::ClearMenuPages();
    EXPECT_FALSE(CPageNoStore::GetPage(7, address, name));
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_TRUE(CPageNoStore::IsMenuCode(499) && !CPageNoStore::IsMenuCode(500));
    EXPECT_TRUE(CPageNoStore::IsUserCode(500) && CPageNoStore::IsTradeCode(985) && !CPageNoStore::IsTradeCode(984));
}

} // namespace
