// The pop-ups of the menu bar that list the user's own files: the common
// pages (pop-up 6269 of the page menu, commands 5955-5974) and the
// favourites (the pop-up that holds 6430).
#include "frame_fixture.h"

#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/files.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace frametest {
namespace {

// Drives the two file-backed pop-ups through real files in the test's home. Each test first has
// the path manager work out the folders, then writes pages, lists or links there, has the pop-up
// filled, and reads its items back as ids and captions. Choosing an item is a WM_COMMAND with its
// id, after which the active document's address or the recorded message boxes show what happened.
// Files are written by way of native paths, while the addresses stored inside them keep the
// program's backslash form.
fs::path Native(const CString& path) { return fs::path(win32::NativePath(path.GetString())); }

// The pop-up bar of the menu bar's control `id` (searched in every pop-up).
CXTPPopupBar* PopupOf(CMainFrame* frame, int id)
{
    // Each step passes null on, so a missing bar or control ends as a null result that the caller
    // asserts on. A control that is found but is no pop-up control also gives null, through the
    // cast.
    CXTPMenuBar* bar = frame->GetCommandBars() ? frame->GetCommandBars()->GetMenuBar() : nullptr;
    CXTPControl* control = bar ? bar->GetControls()->FindControl(xtpControlError, id, FALSE, TRUE) : nullptr;
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    return popup ? dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) : nullptr;
}

// The pop-up bar of the menu bar that holds the command `id`.
CXTPPopupBar* PopupHolding(CMainFrame* frame, int id)
{
    CXTPMenuBar* bar = frame->GetCommandBars() ? frame->GetCommandBars()->GetMenuBar() : nullptr;
    CXTPControl* control = bar ? bar->GetControls()->FindControl(xtpControlError, id, FALSE, TRUE) : nullptr;
    // The parent is the bar the command sits on, so the id of an ordinary item finds its whole
    // pop-up. An item directly on the menu bar gives null unless that bar is itself a pop-up bar.
    return control ? dynamic_cast<CXTPPopupBar*>(control->GetParent()) : nullptr;
}

struct Item {
    int id;
    std::string caption;
};

// The result is a copy in display order, so it stays valid when the pop-up is filled again and its
// controls are replaced. A null bar gives an empty list, which then fails the size checks instead
// of crashing.
std::vector<Item> Items(CXTPCommandBar* bar)
{
    std::vector<Item> out;
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        out.push_back({controls->GetAt(i)->GetID(), controls->GetAt(i)->GetCaption().GetString()});
    return out;
}

// A page file as the program writes one (a new page's layout).
std::string PageFile()
{
    CqvDoc page;
    // The document lives on the stack. MFC deletes a closed document whose m_bAutoDelete is set,
    // which must not happen to this one.
    page.m_bAutoDelete = FALSE;
    CString xml;
    if (!page.OnNewDocument() || !page.GetPageSet() || !CqvDoc::WritePageXml(*page.GetPageSet(), xml))
        return std::string();
    return CqvDoc::FileBytes(xml);
}

// True once `done` holds, false when it has not within ten seconds.
bool WaitFor(const std::function<bool()>& done)
{
    // The steady clock keeps the limit independent of changes to the system time. The condition is
    // tested before the limit, so one that already holds returns without sleeping. No messages are
    // pumped between polls: a condition that depends on this thread handling a posted message
    // would time out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sends the frame the notice that precedes the opening of a pop-up, which makes it fill the bar.
// No pop-up window is shown, so the tests can read the items directly and repeat the call to see
// what a second opening does.
void Open(HWND frame, CXTPPopupBar* popup)
{
    ::SendMessage(frame, WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));
}

TEST_F(FrameTest, CommonPagePopupListsTheEntriesWhosePagesAreThere)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());   // the folders of this test's home
    const fs::path pages = Native(GetQvcPathMgr().GetUserPageDir());
    fs::create_directories(pages / "Sub");
    fs::create_directories(Native(GetQvcPathMgr().GetUserDataDir()));
    // The temporary stream closes at the end of the statement, so the whole page is on disk before
    // the next step. The other one-line writes below rely on the same thing.
    std::ofstream(pages / "A.qap") << PageFile();
    std::ofstream(pages / "Sub" / "B.qap") << PageFile();
    const std::string a = (GetQvcPathMgr().GetUserPageDir() + "\\A.qap").GetString();
    const std::string b = (GetQvcPathMgr().GetUserPageDir() + "\\Sub\\B.qap").GetString();
    const std::string gone = (GetQvcPathMgr().GetUserPageDir() + "\\Gone.qap").GetString();
    // Three entries with gaps between their Index values: A.qap and Sub\B.qap exist, Gone.qap is
    // never written. The gaps tell an id that follows the Index apart from one that follows the
    // position in the menu.
    std::ofstream(Native(GetQvcPathMgr().GetUserDataDir()) / "CommonPage.xml")
        << "<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n"
        << "\t<PAGE Index='0' Url='page://" << a << "' Name='Alpha'/>\n"
        << "\t<PAGE Index='3' Url='page://" << gone << "' Name='Gone'/>\n"
        << "\t<PAGE Index='5' Url='page://" << b << "' Name='B &amp; C'/>\n"
        << "</COMMONUSEPAGE>\n";

    CXTPPopupBar* popup = PopupOf(frame, CMainFrame::kCmdCommonPagePopup);
    ASSERT_NE(popup, nullptr);
    Open(hFrame, popup);
    const std::vector<Item> items = Items(popup);
    ASSERT_EQ(items.size(), 3u);
    // The id is 5955 plus the Index, while the number in the caption counts the items shown. Index
    // 5 therefore gives 5960 but is labelled 2, as Gone is left out. The name's single ampersand
    // is doubled, since a menu would otherwise take it as a mnemonic mark.
    EXPECT_EQ(items[0].id, 5955);
    EXPECT_EQ(items[0].caption, "(&1)Alpha");
    EXPECT_EQ(items[1].id, 5960);
    EXPECT_EQ(items[1].caption, "(&2)B && C");
    EXPECT_EQ(items[2].id, 6000);
    Open(hFrame, popup);   // opened again: the same items, not twice
    EXPECT_EQ(Items(popup).size(), 3u);

    ::SendMessage(hFrame, WM_COMMAND, 5960, 0);
    win32ui::PumpPendingMessages();
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(std::string(doc->GetUrlText().GetString()).find("B.qap"), std::string::npos) << doc->GetUrlText().GetString();
    // An unused entry opens nothing; the dropped one is read from the list
    // again and reports its missing page.
    ::SendMessage(hFrame, WM_COMMAND, 5959, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetActiveDoc(), doc);
    EXPECT_TRUE(asked.empty());
    ::SendMessage(hFrame, WM_COMMAND, 5958, 0);
    win32ui::PumpPendingMessages();
    // 5958 is 5955 plus Index 3, the entry for Gone.qap. It is not in the pop-up, but its command
    // still works from the list file.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("Gone.qap"), std::string::npos) << asked[0].text;
}

// No CommonPage.xml is written here, so this also covers a missing list file: the pop-up opens
// without entries and 6000 alone remains.
TEST_F(FrameTest, CommonPagePopupWithoutEntriesHoldsTheOrganiser)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    CXTPPopupBar* popup = PopupOf(frame, CMainFrame::kCmdCommonPagePopup);
    ASSERT_NE(popup, nullptr);
    Open(hFrame, popup);
    const std::vector<Item> items = Items(popup);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 6000);
}

TEST_F(FrameTest, FavouritesPopupListsTheFavouritesFolder)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const fs::path favourites = Native(GetQvcPathMgr().GetUserFavoriteDir());
    fs::create_directories(favourites / "Stocks");
    // A sub-folder without links and a file with another extension are put there to be left out;
    // neither appears among the five items checked below.
    fs::create_directories(favourites / "Empty");
    std::ofstream(favourites / "Tom & Jerry.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / "Stocks" / "Deep.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / "notes.txt") << "not a favourite";

    CXTPPopupBar* popup = PopupHolding(frame, 6430);
    ASSERT_NE(popup, nullptr);
    Open(hFrame, popup);
    std::vector<Item> items = Items(popup);
    // Menu 12 (6430, 6431, the bookmarks), then the folder: sub-folders
    // first, then the links.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].id, 6430);
    EXPECT_EQ(items[1].id, 6431);
    EXPECT_EQ(items[3].caption, "Stocks");
    EXPECT_EQ(items[4].caption, "Tom && Jerry");
    // Favourites take their command ids from 50001 to 60000, apart from the fixed ids of the menu.
    EXPECT_GE(items[4].id, 50001);
    EXPECT_LE(items[4].id, 60000);
    // A sub-folder is a pop-up control with a bar of its own, already filled when the outer pop-up
    // opens. Its links are captioned by file name without the extension.
    auto* stocks = dynamic_cast<CXTPControlPopup*>(popup->GetControls()->GetAt(3));
    ASSERT_NE(stocks, nullptr);
    const std::vector<Item> inner = Items(stocks->GetCommandBar());
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].caption, "Deep");

    // A file added later is there when the pop-up opens after the folder
    // watcher has seen it.
    EXPECT_TRUE(frame->IsFavouritesLoaded());
    const fs::path page = Native(GetQvcPathMgr().GetUserPageDir()) / "Linked.qap";
    fs::create_directories(page.parent_path());
    std::ofstream(page) << PageFile();
    std::ofstream(favourites / "Added.qal") << "<Link Version='100'><Param Url='page://"
                                            << (GetQvcPathMgr().GetUserPageDir() + "\\Linked.qap").GetString()
                                            << "'/></Link>";
    // The list was marked loaded just above, so the flag can only fall because the watcher noticed
    // the new file. By now Added.qal is closed, and the next opening reads it whole.
    ASSERT_TRUE(WaitFor([&] { return !frame->IsFavouritesLoaded(); }));
    Open(hFrame, popup);
    items = Items(popup);
    ASSERT_EQ(items.size(), 6u);
    // Added sorts ahead of Tom & Jerry and takes position 4, after the three menu items and
    // Stocks.
    EXPECT_EQ(items[4].caption, "Added");
    const int added = items[4].id;

    // While no change is seen the list is kept: a file the watcher missed
    // shows only once the list is marked out of date.
    frame->m_favouritesWatcher->Stop();
    std::ofstream(favourites / "Kept.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    Open(hFrame, popup);
    EXPECT_EQ(Items(popup).size(), 6u);
    // Called directly in the watcher's place. It marks the list out of date; the folder is read
    // again by the opening that follows.
    frame->OnFolderChanged();
    Open(hFrame, popup);
    items = Items(popup);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[5].caption, "Kept");
    // Added has the same id after the list was rebuilt, so the command sent below still means its
    // link.
    EXPECT_EQ(items[4].id, added);

    // Choosing a favourite opens the page of its link.
    ::SendMessage(hFrame, WM_COMMAND, static_cast<WPARAM>(added), 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(frame->GetActiveDoc(), nullptr);
    EXPECT_NE(std::string(frame->GetActiveDoc()->GetUrlText().GetString()).find("Linked.qap"), std::string::npos)
        << frame->GetActiveDoc()->GetUrlText().GetString();
    EXPECT_TRUE(asked.empty());
}

// Pictures of both pop-ups in both editions, for a person to look at: into
// SORVIK_FRAME_PICTURES when it names a folder, else into the test's folder.
class PopupPicture : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    // Chosen in the constructor so that it is in place before SetUp runs.
    PopupPicture() { edition = GetParam(); }
};

TEST_P(PopupPicture, CommonPagesAndFavourites)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    const fs::path pages = Native(GetQvcPathMgr().GetUserPageDir());
    const fs::path favourites = Native(GetQvcPathMgr().GetUserFavoriteDir());
    fs::create_directories(pages);
    fs::create_directories(Native(GetQvcPathMgr().GetUserDataDir()));
    fs::create_directories(favourites / (tw ? "期貨選擇權" : "期货期权"));
    // The second name holds an ampersand, which has to survive the escaping in the XML list as
    // well as the doubling in the menu caption.
    const char* const names[] = {tw ? "台股大盤" : "台股大盘", tw ? "電子類股 & 半導體" : "电子类股 & 半导体",
                                 tw ? "期貨報價" : "期货报价"};
    // The list is declared as UTF-8 because these names are not ASCII; the big5 list of the
    // earlier test holds ASCII names only.
    std::ofstream xml(Native(GetQvcPathMgr().GetUserDataDir()) / "CommonPage.xml");
    xml << "<?xml version='1.0' encoding='UTF-8' ?>\n<COMMONUSEPAGE>\n";
    for (int i = 0; i < 3; ++i) {
        const std::string file = "page" + std::to_string(i) + ".qap";
        std::ofstream(pages / file) << PageFile();
        std::string name = names[i];
        // The search goes on five characters further, past the inserted entity. In "A & B" the
        // ampersand is at 2, so the next search starts at 7; starting at 2 again would find the
        // entity's own ampersand and never end.
        for (size_t at = name.find('&'); at != std::string::npos; at = name.find('&', at + 5)) name.replace(at, 1, "&amp;");
        xml << "\t<PAGE Index='" << i * 2 << "' Url='page://"
            << (GetQvcPathMgr().GetUserPageDir() + "\\" + file.c_str()).GetString() << "' Name='" << name << "'/>\n";
        std::ofstream(favourites / (std::string(names[i]) + ".qal")) << "<Link Version='100'><Param Url='page://'/></Link>";
    }
    xml << "</COMMONUSEPAGE>\n";
    // This stream is a named variable that would stay open until the test ends, so it is closed
    // here to have the list on disk before the pop-up reads it.
    xml.close();
    // One link inside the sub-folder gets it listed, as an empty one is left out.
    std::ofstream(favourites / (tw ? "期貨選擇權" : "期货期权") / "TX.qal") << "<Link Version='100'><Param Url='page://'/></Link>";

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const fs::path folder = wanted ? fs::path(wanted) : home->path();
    const std::string tag = tw ? "tw" : "cn";
    struct Shot {
        CXTPPopupBar* popup;
        const char* name;
        // The number of items expected, with 0 for a pop-up whose count is not checked. The common
        // pages have three entries and 6000, so 4; the favourites have the three items of menu 12,
        // the sub-folder and three links, so 7.
        size_t items;
    } shots[] = {{PopupOf(frame, CMainFrame::kCmdCommonPagePopup), "popup-commonpages-", 4},
                 {PopupHolding(frame, 6430), "popup-favourites-", 7},
                 {PopupHolding(frame, 6001), "popup-pagemenu-", 0}};
    for (const Shot& shot : shots) {
        ASSERT_NE(shot.popup, nullptr) << shot.name;
        // Shows the real pop-up window, which a picture needs. Open is not called here, so the
        // counts below hold only if showing the pop-up has its list filled too.
        ASSERT_TRUE(shot.popup->Popup(40, 40, nullptr));
        win32ui::PumpPendingMessages();
        if (shot.items)
            EXPECT_EQ(Items(shot.popup).size(), shot.items) << shot.name;
        const std::string png = (folder / (shot.name + tag + ".png")).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(shot.popup->GetSafeHwnd(), png.c_str())) << png;
        // Closed before the next one is shown, so that only one pop-up is open for each picture.
        shot.popup->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, PopupPicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             // The suffix becomes part of the test's name, where gtest accepts
                             // only letters, digits and underscores.
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
