// The auto-play lists: the store's operations, the file's text, reading it
// back, and the rewrite of folder texts.
#include "common/menu/autoplaylist.h"

#include "resources/ui.h"
#include "test_home.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the line ends as stored, which the exact "\n" comparisons below rely on. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a list on the heap from {name, url, seconds} triples. The tests pass the raw pointer
// straight to Add or ReplaceByID and never delete it themselves.
CAutoPlayList* List(const char* name, const char* id, std::initializer_list<CAutoPlayItem> items) {
    auto* l = new CAutoPlayList;
    l->SetName(name);
    l->SetID(id);
    for (const CAutoPlayItem& i : items)
        l->AddItem(i);
    return l;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own TempHome
// and no list file from a test before it.
class AutoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
    }
    sorvik::test::TempHome home;
    // The same folder as home.path(), in the string type that Save, Load and ReplaceInFile are
    // called with. That is why the tests look for AutoPlayList.xml directly under home.path().
    CString folder() const { return home.str().c_str(); }
};

TEST_F(AutoPlay, AnEmptyStoreWritesOnlyItsFrameAndReadsBackEmpty) {
    CAutoPlayListStore store;
    ASSERT_TRUE(store.Save(folder()));
    const std::string text = ReadAll(home.path() / "AutoPlayList.xml");
    EXPECT_NE(text.find("<?xml"), std::string::npos);
    // Everything up to the first line end is the XML declaration, which is only checked for being
    // there. The rest must match to the byte, with no list element in it.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "<AutoPlayList>\n</AutoPlayList>\n");
    ASSERT_TRUE(store.Load(folder()));
    EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(AutoPlay, ListsSurviveASaveAndALoadWithTheirEscapedTexts) {
    CAutoPlayListStore store;
    // The texts carry the characters that have a meaning of their own in XML: an ampersand, angle
    // brackets and both kinds of quote. Written unescaped they would break the file or come back
    // changed.
    ASSERT_TRUE(store.Add(List("台股 & 期貨", "A1", {{"報價", "page://a<b>.qap", 7}, {"'x'", "file://\"q\"", 120}})));
    ASSERT_TRUE(store.Add(List("二", "B2", {})));
    // Frame 1 gets a real choice here, so the -1 after the load shows that it was dropped and not
    // merely never set.
    store.SetSelection(1, 1);
    ASSERT_TRUE(store.Save(folder()));
    // Attribute values stand between single quotes, so an apostrophe inside one has to become
    // &apos; or it would end the value early. The match also fixes the two tabs and the spacing
    // around the equals signs.
    EXPECT_NE(ReadAll(home.path() / "AutoPlayList.xml")
                  .find("\t\t<Item Name = '&apos;x&apos;' Url = 'file://&quot;q&quot;' Time = '120' />\n"),
              std::string::npos);
    // The store still holds both lists at this point. A count of 2 afterwards, not 4, shows that a
    // load replaces the contents and does not add to them.
    ASSERT_TRUE(store.Load(folder()));
    EXPECT_EQ(store.GetSelection(1), -1);   // choices are not kept in the file
    ASSERT_EQ(store.GetCount(), 2);
    CAutoPlayList* first = nullptr;
    ASSERT_TRUE(store.FindByID("A1", first));
    EXPECT_EQ(std::string(first->GetName()), "台股 & 期貨");
    ASSERT_EQ(first->GetItemCount(), 2);
    CAutoPlayItem item;
    ASSERT_TRUE(first->GetItem(0, item));
    EXPECT_EQ(std::string(item.GetUrl()), "page://a<b>.qap");
    EXPECT_EQ(item.GetTime(), 7);
    // Index 2 is one past the last of two items and must be refused.
    EXPECT_FALSE(first->GetItem(2, item));
}

TEST_F(AutoPlay, ReplaceRemoveAndLookUpByExactId) {
    CAutoPlayListStore store;
    store.Add(List("a", "ID1", {}));
    store.Add(List("b", "ID2", {}));
    // IDs are compared with case, so "id1" does not find "ID1". An empty ID finds nothing either.
    EXPECT_EQ(store.IndexOfID("id1"), -1);
    EXPECT_EQ(store.IndexOfID(""), -1);
    EXPECT_FALSE(store.Add(nullptr));
    EXPECT_FALSE(store.RemoveByID("ID9"));
    EXPECT_EQ(store.GetCount(), 2);
    // A refused replacement must leave the old entry in place, since the next line still has to
    // find ID1.
    EXPECT_FALSE(store.ReplaceByID("ID1", nullptr));
    ASSERT_TRUE(store.ReplaceByID("ID1", List("a2", "ID1", {{"p", "u", 5}})));
    CAutoPlayList* l = nullptr;
    ASSERT_TRUE(store.GetAt(0, l));
    EXPECT_EQ(std::string(l->GetName()), "a2");
    // Removal closes the gap: ID2 moves from index 1 to index 0. An index taken before a removal
    // may therefore point at another list after it.
    ASSERT_TRUE(store.RemoveByID("ID1"));
    EXPECT_EQ(store.IndexOfID("ID2"), 0);
    store.SetSelection(3, 0);
    EXPECT_EQ(store.GetSelection(3), 0);
    // Frame 4 never chose a list, and -1 is the answer for that.
    EXPECT_EQ(store.GetSelection(4), -1);
    // Clear drops the frames' choices along with the lists, otherwise frame 3 would keep index 0
    // into an empty store.
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.GetSelection(3), -1);
}

TEST_F(AutoPlay, BadFilesLeaveTheStoreEmptyOrStopAtTheBrokenList) {
    const auto path = home.path() / "AutoPlayList.xml";
    CAutoPlayListStore store;
    // The store is filled first, so the count of 0 below proves that a failed load also discards
    // what was there.
    store.Add(List("old", "X", {}));
    EXPECT_FALSE(store.Load(folder()));   // missing
    EXPECT_EQ(store.GetCount(), 0);
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(path) << "<Other/>";
    EXPECT_FALSE(store.Load(folder()));
    // The second list has no ID, and reading stops there. List "c" is well formed but comes later,
    // so the count is 1 and not 2, while Load still reports success.
    std::ofstream(path) << "<AutoPlayList><List Name='a' ID='1'><Item Name='p' Url='u' Time='9'/></List>"
                           "<List Name='b'/><List Name='c' ID='3'/></AutoPlayList>";
    EXPECT_TRUE(store.Load(folder()));
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(AutoPlay, NewIdsAreGuidTexts) {
    const std::string a(CAutoPlayList::NewID()), b(CAutoPlayList::NewID());
    // The third group is matched with lower-case hex letters and the other four with upper-case
    // ones, so the letter case is part of the expected form.
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << a;
    EXPECT_NE(a, b);
}

TEST_F(AutoPlay, FolderTextsAreRewrittenAndAMissingFileIsLeftAlone) {
    // With no file there is nothing to rewrite, and the call must not leave a new file behind.
    CAutoPlayListStore::ReplaceInFile("C:\\User", "C:\\User\\A1", folder());
    EXPECT_FALSE(std::filesystem::exists(home.path() / "AutoPlayList.xml"));
    CAutoPlayListStore store;
    // The new text contains the old one: C:\User is the start of C:\User\A1. The expected url has
    // A1 in it once, so text already put in must not be searched again.
    store.Add(List("a", "1", {{"p", "file://C:\\User\\Page\\p.qap", 5}}));
    ASSERT_TRUE(store.Save(folder()));
    // The rewrite works on the file and not on this store, which sees the new url only after
    // loading again.
    CAutoPlayListStore::ReplaceInFile("C:\\User", "C:\\User\\A1", folder());
    ASSERT_TRUE(store.Load(folder()));
    CAutoPlayList* l = nullptr;
    CAutoPlayItem item;
    ASSERT_TRUE(store.GetAt(0, l));
    ASSERT_TRUE(l->GetItem(0, item));
    EXPECT_EQ(std::string(item.GetUrl()), "file://C:\\User\\A1\\Page\\p.qap");
}

// A read-only file has its attribute cleared and is rewritten all the same.
TEST_F(AutoPlay, AReadOnlyFileIsRewritten) {
    CAutoPlayListStore store;
    store.Add(List("a", "1", {{"p", "file://C:\\User\\Page\\p.qap", 5}}));
    ASSERT_TRUE(store.Save(folder()));
    const auto file = home.path() / "AutoPlayList.xml";
    // Write permission is taken from owner, group and others alike, so no class of user is left
    // with it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    CAutoPlayListStore::ReplaceInFile("C:\\User", "C:\\User\\B2", folder());
    // The permission is checked as well as the text, because an account with full rights could
    // write the file without the attribute being cleared.
    EXPECT_NE(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    ASSERT_TRUE(store.Load(folder()));
    CAutoPlayList* l = nullptr;
    CAutoPlayItem item;
    ASSERT_TRUE(store.GetAt(0, l));
    ASSERT_TRUE(l->GetItem(0, item));
    EXPECT_EQ(std::string(item.GetUrl()), "file://C:\\User\\B2\\Page\\p.qap");
}

}  // namespace
