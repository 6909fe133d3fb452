// The recent-page list: order of its entries, its registry values with the
// user's folder as a placeholder, the numbered pop-up entries, the pages a
// frame records and reopens, and the pruning of the Recent folder.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/recentpagelist.h"
#include "common/base/qvcpathmgr.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "common/base/sysparam.h"
#include "win32/files.h"
#include "win32/winbase.h"
#include "zirevu/regconfig.h"

#include <sys/time.h>

#include <string>
#include <vector>

namespace frametest {
namespace {

// Reads the entries by index, front first, so the vector shows the list's order. LinkTitle drops
// folder and extension: R\A.qal gives "A".
std::vector<std::string> Titles(const CRecentPageList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(CRecentPageList::LinkTitle(list.GetAt(i)).GetString());
    return out;
}

// One run of RecentOrder: the paths go in one by one, and the titles expected afterwards start
// with the path added last.
struct OrderCase {
    const char* name;
    std::vector<const char*> added;   // paths, in the order they are added
    std::vector<std::string> titles;  // entries afterwards, first to last
};

// In the last case the list is C, B, A when Other\a.link arrives. Folder, extension and letter
// case don't count for a title, so A goes and "a" enters at the front: a, C, B.
const OrderCase kOrderCases[] = {
    {"same_page_twice_is_one_entry_first", {"R\\A.qal", "R\\B.qal", "R\\A.qal"}, {"A", "B"}},
    {"ninth_page_drops_the_oldest",
     {"R\\1.qal", "R\\2.qal", "R\\3.qal", "R\\4.qal", "R\\5.qal", "R\\6.qal", "R\\7.qal", "R\\8.qal", "R\\9.qal"},
     {"9", "8", "7", "6", "5", "4", "3", "2"}},
    {"same_title_takes_the_older_entrys_place", {"R\\A.qal", "R\\B.qal", "R\\C.qal", "Other\\a.link"},
     {"a", "C", "B"}},
};

class RecentOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RecentOrder, EntriesAfterAdding) {
    CRecentPageList list;
    // The capacity is set before anything is added; the nine-page case rests on these 8 places,
    // with "1" falling out when "9" comes in.
    ASSERT_TRUE(list.SetCapacity(8, ""));
    for (const char* path : GetParam().added) list.MoveToFront(path);
    EXPECT_EQ(Titles(list), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(RecentPageList, RecentOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecentPageList, CapacityAndRemoval) {
    CRecentPageList list;
    ASSERT_TRUE(list.SetCapacity(20, ""));
    // A capacity above 9 is cut to 9.
    EXPECT_EQ(list.GetCapacity(), 9);
    // A negative capacity is accepted but changes nothing, so the 9 from before stays.
    ASSERT_TRUE(list.SetCapacity(-1, ""));
    EXPECT_EQ(list.GetCapacity(), 9);
    list.MoveToFront("R\\A.qal");
    list.MoveToFront("R\\B.qal");
    EXPECT_FALSE(list.Remove("page://R\\A.qal"));   // an address is never a link file
    EXPECT_FALSE(list.Remove(""));
    EXPECT_EQ(list.GetCount(), 2);
    // Paths are matched without regard to letter case. B was at the front, so its removal moves A
    // to index 0.
    EXPECT_TRUE(list.Remove("r\\b.QAL"));
    EXPECT_STREQ(list.GetAt(0).GetString(), "R\\A.qal");
    // An index past the last entry gives an empty string, whether it is still within the capacity
    // (1) or far beyond it (99).
    EXPECT_TRUE(list.GetAt(1).IsEmpty());
    EXPECT_TRUE(list.GetAt(99).IsEmpty());
}

// ---- registry ----

class RecentRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<sorvik::test::TempHome>();
        ASSERT_TRUE(reg.Init("Software\\Velmora\\RecentTest"));
        // The user folder and the per-account flag belong to process-wide objects. Their old
        // values are kept here so that TearDown can put them back for the tests that follow.
        oldUser = GetQvcPathMgr().GetUserSubDir(FALSE);
        GetQvcPathMgr().SetUserSubDir("A123");
        oldByAccount = g_pSysParam->GetSaveSettingByAcc();
    }
    void TearDown() override {
        g_pSysParam->SetSaveSettingByAcc(oldByAccount);
        GetQvcPathMgr().SetUserSubDir(oldUser);
    }
    // Declared before reg, so it is destroyed after it: the temporary home outlasts the registry
    // object.
    std::unique_ptr<sorvik::test::TempHome> home;
    CRegConfig reg;
    CString oldUser;
    int oldByAccount = 0;
};

TEST_F(RecentRegistry, PathsKeepTheUserFolderAsAPlaceholder) {
    g_pSysParam->SetSaveSettingByAcc(1);
    CRecentPageList list;
    ASSERT_TRUE(list.SetCapacity(8, "A123"));
    // Two is added first, so One ends up in front and is saved as Recent0.
    list.MoveToFront("C:\\Sorvik\\User\\A123\\Recent\\Two.qal");
    list.MoveToFront("C:\\Sorvik\\User\\A123\\Recent\\One.qal");
    list.Save(reg);

    // With the per-account flag on and a user set, the section name is the user, a dash and
    // "Setting".
    EXPECT_EQ(reg.LoadInt("A123-Setting", "Count", -1), 2);
    // The placeholder stands for both folder levels, User\A123, not for the user's name alone.
    EXPECT_STREQ(reg.LoadString("A123-Setting", "Recent0", "").GetString(), "C:\\Sorvik\\[SORVIK.USER]\\Recent\\One.qal");
    // The default of -1 comes back, which shows that nothing was written to the shared section.
    EXPECT_EQ(reg.LoadInt("Setting", "Count", -1), -1);

    // A second, empty list does the loading, so its entries can come from the registry alone. The
    // placeholder is turned back into the user's folder and the order is kept.
    CRecentPageList again;
    ASSERT_TRUE(again.SetCapacity(8, "A123"));
    again.Load(reg);
    EXPECT_STREQ(again.GetAt(0).GetString(), "C:\\Sorvik\\User\\A123\\Recent\\One.qal");
    EXPECT_STREQ(again.GetAt(1).GetString(), "C:\\Sorvik\\User\\A123\\Recent\\Two.qal");
}

TEST_F(RecentRegistry, WithoutAUserTheValuesGoToSetting) {
    g_pSysParam->SetSaveSettingByAcc(1);
    CRecentPageList list;
    // The flag is on but the user is empty, so there is no name to build a section from and the
    // plain one is used.
    ASSERT_TRUE(list.SetCapacity(8, ""));
    list.MoveToFront("D:\\x.qal");
    list.Save(reg);
    EXPECT_EQ(reg.LoadInt("Setting", "Count", -1), 1);
}

struct LoadCase {
    const char* name;
    const char* stored;
    const char* loaded;
};

// All three forms must load as the same kind of path, with the user's folder present exactly once:
// it is put in for the placeholder, left alone if there, and added after User if absent.
const LoadCase kLoadCases[] = {
    {"placeholder_becomes_the_users_folder", "C:\\S\\[SORVIK.USER]\\Recent\\P.qal", "C:\\S\\User\\A123\\Recent\\P.qal"},
    {"users_folder_is_kept", "C:\\S\\User\\A123\\Recent\\P.qal", "C:\\S\\User\\A123\\Recent\\P.qal"},
    {"folder_saved_without_a_user_gets_it", "C:\\S\\User\\Recent\\P.qal", "C:\\S\\User\\A123\\Recent\\P.qal"},
};

class RecentLoad : public RecentRegistry, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RecentLoad, StoredPath) {
    // With the flag off, Load reads the plain section even though the list has a user.
    g_pSysParam->SetSaveSettingByAcc(0);
    // The count covers Recent0 and Recent1. Recent1 is not stored and adds no entry, and Recent2
    // lies past the count, so one entry remains.
    reg.Save("Setting", "Count", 2);
    reg.Save("Setting", "Recent0", GetParam().stored);
    reg.Save("Setting", "Recent2", "C:\\beyond\\the\\count.qal");
    CRecentPageList list;
    ASSERT_TRUE(list.SetCapacity(8, "A123"));
    list.Load(reg);
    EXPECT_STREQ(list.GetAt(0).GetString(), GetParam().loaded);
    EXPECT_EQ(list.GetCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(RecentPageList, RecentLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the pop-up and the frame ----

TEST_F(FrameTest, RecentPopupListsNumberedEntriesAfterThePlaceholder) {
    // A list of the test's own, apart from the frame's, which must stay empty for the message sent
    // below.
    CRecentPageList list;
    ASSERT_TRUE(list.SetCapacity(8, ""));
    list.MoveToFront("R\\Third.qal");
    list.MoveToFront("R\\Tom & Jerry.qal");
    list.MoveToFront("R\\First.qal");

    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
    CXTPControls* controls = popup->GetControls();
    // Buttons 2001 and 2002 enclose the placeholder, so the test can see that the entries go in
    // between them.
    controls->Add(xtpControlButton, 2001);
    CXTPControl* placeholder = controls->Add(xtpControlButton, CRecentPageList::kFirstCommand);
    controls->Add(xtpControlButton, 2002);
    ::SendMessage(hFrame, WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));  // the frame's list is empty
    EXPECT_FALSE(placeholder->IsVisible());

    list.UpdateMenu(placeholder);
    list.UpdateMenu(placeholder);   // filled again: the entries are replaced, not added twice
    // Two outer buttons, the hidden placeholder and three entries. The entries start at index 2,
    // after 2001 and the placeholder.
    ASSERT_EQ(controls->GetCount(), 6);
    // An ampersand in a title is doubled; a single one would be taken as the mark of an access key
    // and not be shown.
    const char* const captions[] = {"&1 First", "&2 Tom && Jerry", "&3 Third"};
    for (int i = 0; i < 3; ++i) {
        CXTPControl* item = controls->GetAt(2 + i);
        // Command numbers run on from kFirstCommand, so the first entry has the same number as the
        // placeholder.
        EXPECT_EQ(item->GetID(), static_cast<int>(CRecentPageList::kFirstCommand) + i);
        EXPECT_STREQ(item->GetCaption().GetString(), captions[i]);
        EXPECT_TRUE(item->IsTemporary());
        EXPECT_EQ(item->GetBeginGroup() != FALSE, i == 0);
    }
    EXPECT_EQ(controls->GetAt(5)->GetID(), 2002);
    popup->InternalRelease();
}

TEST_F(FrameTest, ShownPagesAreRecordedAndReopened) {
    CRecentPageList* recent = frame->GetRecentList();
    ASSERT_NE(recent, nullptr);
    recent->SetCapacity(8, "");
    CPageDocTemplate* pages = frame->GetPageTemplate();

    ASSERT_NE(pages->OpenPage("module://0", 0, 0), nullptr);    // the empty module: never recorded
    EXPECT_EQ(recent->GetCount(), 0);
    ASSERT_NE(pages->OpenPage("module://5?100", 0, 4), nullptr);    // flag 4 keeps it out
    EXPECT_EQ(recent->GetCount(), 0);
    CqvDoc* doc = pages->OpenPage("module://5?100", 0, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(recent->GetCount(), 1);
    // A copy, because the entry itself leaves the list at the end of the test while the path is
    // still needed to delete the file.
    const CString link = recent->GetAt(0);
    EXPECT_STREQ(link.GetString(), CRecentPageList::MakeLinkPath(CRecentPageList::FileNameOfTitle(doc->GetTitle())).GetString());
    CString address;
    // The list holds the path of a link file, not the page's address; the address is read from
    // that file.
    ASSERT_TRUE(CqvDoc::ReadLinkFile(link, address));
    EXPECT_STREQ(address.GetString(), "module://5?100");

    // Reopened from the pop-up's first entry over another page.
    ASSERT_NE(pages->OpenPage("module://0", 0, 0), nullptr);
    ::SendMessage(hFrame, WM_COMMAND, CRecentPageList::kFirstCommand, 0);
    // SendMessage returns after the command was handled, so the new document can be checked at
    // once. Opening module 0 left the list alone, so the first entry is still module 5.
    CqvDoc* again = frame->GetActiveDoc();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsModuleDoc());
    EXPECT_EQ(again->GetModuleNo(), 5);

    // A link file that is gone leaves the list when chosen.
    ::DeleteFile(link);
    ::SendMessage(hFrame, WM_COMMAND, CRecentPageList::kFirstCommand, 0);
    EXPECT_EQ(recent->GetCount(), 0);
    EXPECT_FALSE(asked.empty());
}

TEST_F(FrameTest, TitlesNeverNameAFileOutsideTheRecentFolder) {
    // Backslash, slash and colon each become an underscore, while dots within a longer name stay.
    // A title of just two dots would mean the parent folder, so there the dots are replaced too.
    EXPECT_STREQ(CRecentPageList::FileNameOfTitle("..\\..\\x/y:z").GetString(), ".._.._x_y_z");
    EXPECT_STREQ(CRecentPageList::FileNameOfTitle("..").GetString(), "__");
}

TEST_F(FrameTest, RecentFolderIsPrunedOfTheLeastRecentlyUsedLinks) {
    const CString folder = GetQvcPathMgr().GetUserRecentDir();
    // The trailing backslash is needed: without it the call takes the last part for a file name
    // and does not create that folder.
    ASSERT_TRUE(::MakeSureDirectoryPathExists(folder + "\\"));
    const int kFiles = CRecentPageList::kFolderLimit + 3;
    for (int i = 0; i < kFiles; ++i) {
        CString name;
        name.Format("Page%03d", i);
        const CString path = CRecentPageList::MakeLinkPath(name);
        ASSERT_TRUE(win32::AtomicSave(win32::ResolvePath(path), "<Link/>"));
        // Page000 was used longest ago, then Page001, ...
        const struct timeval times[2] = {{1000000 + i * 10, 0}, {1000000 + i * 10, 0}};
        // Set after the save, which would otherwise leave the current time. Steps of ten seconds
        // fix the order of use, however fast the files are written.
        ASSERT_EQ(::utimes(win32::ResolvePath(path).c_str(), times), 0);
    }
    // Three files are over the limit, but one call deletes two at most, so Page002 survives
    // although it is the third oldest.
    CRecentPageList::PruneFolder(CRecentPageList::kFolderLimit);
    auto exists = [](const char* name) {
        return ::GetFileAttributes(CRecentPageList::MakeLinkPath(name)) != INVALID_FILE_ATTRIBUTES;
    };
    EXPECT_FALSE(exists("Page000"));
    EXPECT_FALSE(exists("Page001"));
    EXPECT_TRUE(exists("Page002"));   // at most two go per added page
    EXPECT_TRUE(exists("Page102"));
}

} // namespace
} // namespace frametest
