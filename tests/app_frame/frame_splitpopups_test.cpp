// The split buttons a user puts on a tool bar (the custom bars): back and
// forward list the active document's history and run a chosen entry; the
// favourites, drawing-tool and common-page buttons show their menus.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/view/navhistory.h"
#include "app/mainframe/screentabs.h"
#include "dizi/gifanimation.h"
#include "win32/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace frametest {
namespace {

// Holds copies, so a list can still be read after its pop-up has been closed.
struct Item {
    int id;
    std::string caption;
};

// A null bar also gives an empty list. A test that expects no items must therefore first assert
// that the pop-up exists.
std::vector<Item> Items(CXTPCommandBar* bar)
{
    std::vector<Item> out;
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        out.push_back({controls->GetAt(i)->GetID(), controls->GetAt(i)->GetCaption().GetString()});
    return out;
}

class SplitPopups : public FrameTest {
protected:
    // The first custom bar made with `ids`, as the customisation sheet does.
    CXTPToolBar* CustomBar(std::initializer_list<UINT> ids, int textOption = 0)
    {
        CMainFrame::CustomBar& custom = frame->GetCustomBar(0);
        custom.textOption = textOption;
        // The old commands are removed first, so the bar holds just `ids`, in their order.
        custom.commands.RemoveAll();
        for (UINT id : ids) custom.commands.Add(id);
        if (!frame->BuildCustomToolBar(0, TRUE))
            return nullptr;
        // The bar is fetched only after it has been built, then shown and laid out, so that its
        // buttons have a place from which a pop-up can open.
        CXTPToolBar* bar = frame->GetToolBar(CMainFrame::kCustomBar0);
        if (bar) {
            bar->SetVisible(TRUE);
            frame->RecalcLayout();
            win32ui::PumpPendingMessages();
        }
        return bar;
    }
    CXTPControlPopup* Button(CXTPToolBar* bar, int id)
    {
        // Gives null for a missing bar, a missing command or a button without a pop-up, and Open()
        // passes null on. The callers can so chain the two and assert once at the end.
        return bar ? dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(id)) : nullptr;
    }
    // Opens the button's pop-up the way a click on its arrow does.
    CXTPPopupBar* Open(CXTPControlPopup* button)
    {
        auto* popup = button ? dynamic_cast<CXTPPopupBar*>(button->GetCommandBar()) : nullptr;
        if (!popup || !popup->Popup(button, FALSE))
            return nullptr;
        win32ui::PumpPendingMessages();
        return popup;
    }
    void Close(CXTPPopupBar* popup)
    {
        // The window is destroyed here, so a test must not use the pop-up pointer after this; it
        // asks Open() for it again.
        if (popup) popup->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    CqvDoc* OpenPage(const char* address)
    {
        CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, 0, 0);
        win32ui::PumpPendingMessages();
        return doc;
    }
};

// Walks back and forward through four pages of one document, and checks at each stop that list
// position, command id and history entry agree.
TEST_F(SplitPopups, BackAndForwardListTheHistoryAndGoToTheChosenEntry)
{
    // Made only when there is none, so that a manager already in place is not replaced.
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    CXTPToolBar* bar = CustomBar({6201, 6202});
    ASSERT_NE(bar, nullptr);
    CXTPControlPopup* back = Button(bar, 6201);
    CXTPControlPopup* forward = Button(bar, 6202);
    ASSERT_TRUE(back && forward);
    EXPECT_EQ(back->GetType(), xtpControlSplitButtonPopup);
    EXPECT_EQ(forward->GetType(), xtpControlSplitButtonPopup);

    // Two modules, each without and with a symbol, so that all four addresses differ and each adds
    // its own step to the history.
    const char* const addresses[] = {"module://5", "module://18", "module://5?2330.TW", "module://18?2317.TW"};
    CqvDoc* doc = nullptr;
    for (const char* address : addresses) {
        CqvDoc* opened = OpenPage(address);
        ASSERT_NE(opened, nullptr) << address;
        if (!doc) doc = opened;
        // The lists show the history of the active document alone. Pages spread over several
        // documents would leave too few entries in it.
        ASSERT_EQ(opened, doc) << "the pages go through one document";
    }
    ASSERT_EQ(frame->GetActiveDoc(), doc);
    std::vector<CNavHistoryItem*> history;
    // The screen's first page and the three pages left.
    ASSERT_EQ(doc->GetHistory().GetBackList(history), 4);
    const std::string last = doc->GetPageUrl().GetUrl().GetString();
    const std::string twoBack = history[2]->GetTarget().GetUrl().GetString();

    // Back: the newest first, as one, two, ... steps back.
    CXTPPopupBar* popup = Open(back);
    ASSERT_NE(popup, nullptr);
    std::vector<Item> items = Items(popup);
    ASSERT_EQ(items.size(), 4u);
    // The list runs against the history: item 0 has id 6301 and belongs to history[3], item 3 has
    // id 6304 and belongs to history[0].
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, 6301 + static_cast<int>(i));
        CNavHistoryItem* entry = history[history.size() - 1 - i];
        // An entry without a title is listed by its address.
        const std::string wanted = entry->GetTitle().IsEmpty() ? entry->GetTarget().GetUrl().GetString()
                                                               : entry->GetTitle().GetString();
        EXPECT_EQ(items[i].caption, wanted) << i;
    }
    Close(popup);
    // Forward is empty: nothing is listed.
    popup = Open(forward);
    // The pop-up itself still opens when there is nothing ahead; only its list is empty.
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Items(popup).empty());
    Close(popup);

    // Two steps back, then the forward list holds the two pages left.
    ::SendMessage(hFrame, WM_COMMAND, 6302, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(doc->GetPageUrl().GetUrl().GetString()), twoBack);
    // Button states are refreshed by hand, so that the check sees the state after the step and not
    // the one before it.
    frame->GetCommandBars()->UpdateCommandBars();
    EXPECT_TRUE(forward->GetEnabled()) << "pages ahead: the button opens";
    popup = Open(forward);
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_EQ(items.size(), 2u);
    // Forward ids start at 6351 with the nearest page. 6352 is two steps ahead and so undoes the
    // 6302 sent above.
    EXPECT_EQ(items[0].id, 6351);
    EXPECT_EQ(items[1].id, 6352);
    Close(popup);
    ::SendMessage(hFrame, WM_COMMAND, 6352, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(doc->GetPageUrl().GetUrl().GetString()), last);

    // Opened again, the lists are made again, not added to.
    popup = Open(back);
    ASSERT_NE(popup, nullptr);
    // The last page is open again, so the same four lie behind it. A list that was only added to
    // would now hold eight.
    EXPECT_EQ(Items(popup).size(), 4u);
    Close(popup);
}

// A single ampersand in a menu text marks the next letter as its access key and is not drawn; a
// doubled one shows as one. This must hold for titles as well as for addresses.
TEST_F(SplitPopups, HistoryItemCaptionsDoubleTheirAmpersands)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CNavHistoryItem titled;
    titled.m_strTitle = "R&D";
    CNavHistoryItem untitled;
    // No title is set, so the caption has to come from the address.
    ASSERT_TRUE(untitled.m_pTarget->Parse("module://5?a&b"));
    EXPECT_TRUE(CMainFrame::AppendHistoryItem(&menu, &titled, 6301));
    EXPECT_TRUE(CMainFrame::AppendHistoryItem(&menu, &untitled, 6302));
    // A null entry is refused and leaves nothing behind, which the count of 2 below confirms.
    EXPECT_FALSE(CMainFrame::AppendHistoryItem(&menu, nullptr, 6303));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(6301, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "R&&D");
    menu.GetMenuString(6302, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "module://5?a&&b");
}

TEST_F(SplitPopups, FavouritesDrawingToolsAndCommonPagesShowTheirMenus)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    const fs::path favourites(win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString()));
    // Creating the sub-folder also creates the favourites folder above it, so both link files can
    // be written.
    fs::create_directories(favourites / "Sub");
    std::ofstream(favourites / "One.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / "Sub" / "Two.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    CXTPToolBar* bar = CustomBar({6257, 6259, 6269});
    ASSERT_NE(bar, nullptr);

    CXTPControlPopup* button = Button(bar, 6257);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), xtpControlButtonPopup);
    CXTPPopupBar* popup = Open(button);
    ASSERT_NE(popup, nullptr);
    std::vector<Item> items = Items(popup);
    // The menu starts with a fixed command, 6430, and ends with the user's own entries, folders
    // before files. "Sub" is therefore the last but one and "One" the last.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].id, 6430);
    EXPECT_EQ(items[items.size() - 2].caption, "Sub");
    EXPECT_EQ(items.back().caption, "One");
    // Ids for the user's pages begin at 50001, away from the fixed commands.
    EXPECT_GE(items.back().id, 50001);
    Close(popup);
    popup = Open(button);   // made again
    ASSERT_NE(popup, nullptr);
    // The same count the second time shows that the entries are replaced on opening and do not
    // pile up.
    EXPECT_EQ(Items(popup).size(), items.size());
    Close(popup);

    popup = Open(Button(bar, 6259));
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].id, 7150);
    Close(popup);

    popup = Open(Button(bar, 6269));
    ASSERT_NE(popup, nullptr);
    items = Items(popup);
    ASSERT_EQ(items.size(), 1u);   // no common page yet: the organiser alone
    EXPECT_EQ(items[0].id, 6000);
    Close(popup);
}

// The item of a command anywhere in a bar and its pop-ups.
CXTPControl* FindDeep(CXTPCommandBar* bar, int id)
{
    // Hidden items are found too, as the visible-only flag is FALSE, so a result does not mean
    // that the item can be seen. A null bar gives null.
    return bar && bar->GetControls() ? bar->GetControls()->FindControl(xtpControlError, id, FALSE, TRUE) : nullptr;
}

// The pop-up of the bar whose bar holds the command.
CXTPControlPopup* PopupHolding(CXTPCommandBar* bar, int id)
{
    // Looks only into the pop-ups that sit directly on this bar. For a menu one level deeper, the
    // caller passes the bar of the pop-up in between, as is done for the trade settings.
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i)
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i)))
            if (popup->GetCommandBar() && popup->GetCommandBar()->GetControls()->FindControl(id))
                return popup;
    return nullptr;
}

TEST_F(SplitPopups, SystemTradeHelpAndColumnButtonsShowTheirMenus)
{
    CXTPToolBar* bar = CustomBar({6258, 6260, 6270, 7101, 7102, 5040});
    ASSERT_NE(bar, nullptr);
    // Each case names a button and some commands its menu must hold at any depth. Further commands
    // are allowed. 7101 is on the bar but not in the table, because its list is expected to be
    // empty.
    struct Case {
        int button;
        std::vector<int> holds;
    } cases[] = {
        {6258, {1940, 1941, 6266, 6267, 1942}},
        {6260, {6264, 6265, 6272}},
        {6270, {6439, 6441, 57664}},
        {7102, {9661, 9662, 9663, 9664, 9665}},
        {5040, {6401, 6402, 6403}},   // the menu bar's colour schemes
    };
    for (const Case& c : cases) {
        CXTPControlPopup* button = Button(bar, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->GetType(), xtpControlButtonPopup) << c.button;
        CXTPPopupBar* popup = Open(button);
        ASSERT_NE(popup, nullptr) << c.button;
        for (int id : c.holds)
            EXPECT_NE(FindDeep(popup, id), nullptr) << c.button << " holds " << id;
        if (c.button == 6258) {
            // The frame manager's hot keys (F1 and F2 at first) beside mini
            // mode and hide.
            EXPECT_EQ(std::string(FindDeep(popup, 6266)->GetShortcutText().GetString()), "F1");
            EXPECT_EQ(std::string(FindDeep(popup, 6267)->GetShortcutText().GetString()), "F2");
            ASSERT_NE(PopupHolding(popup, 6699), nullptr) << "the account sub-menu";
        }
        if (c.button == 6260) {
            auto* settings = dynamic_cast<CXTPControlPopup*>(popup->GetControls()->FindControl(7008));
            ASSERT_NE(settings, nullptr) << "the trade settings pop-up";
            // The account sub-menu lies inside the settings pop-up, so the search starts from that
            // pop-up's bar.
            EXPECT_NE(PopupHolding(settings->GetCommandBar(), 6699), nullptr);
        }
        Close(popup);
    }
    // The active pane is no bid/ask, K-line or performance pane: the pane
    // button's list stays as it was.
    const int mode = frame->GetActivePaneMode();
    // The empty list expected below depends on the pane's mode, so the test first makes sure that
    // it is none of these three.
    ASSERT_TRUE(mode != 7 && mode != 10 && mode != 16) << mode;
    CXTPPopupBar* panes = Open(Button(bar, 7101));
    ASSERT_NE(panes, nullptr);
    EXPECT_TRUE(Items(panes).empty());
    Close(panes);
}

TEST_F(SplitPopups, CounterTextsAndMenuPaths)
{
    // The text is F followed by the value less 111: 112 gives F1 and 123 gives F12. The values 0
    // and 111 stand for no key and give an empty text.
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, ""}, {111, ""}, {112, "F1"}, {113, "F2"}, {123, "F12"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CMainFrame::CounterText(c.value).GetString()), c.text) << c.value;
    // A shortcut with a modifier reads as the shortcut, not as a number.
    EXPECT_NE(CMainFrame::CounterText(0x200 | 112).Find("F1"), -1);
    // 0x200 | 112 is 624, and 624 less 111 is 513. "F513" is what would come out if the modifier
    // bit were counted as part of the number.
    EXPECT_EQ(CMainFrame::CounterText(0x200 | 112).Find("F513"), -1);

    CXTPCommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    // The menu bar's mini-mode and hide items carry the hot keys.
    EXPECT_EQ(std::string(FindDeep(menuBar, 6266)->GetShortcutText().GetString()), "F1");
    EXPECT_EQ(std::string(FindDeep(menuBar, 6267)->GetShortcutText().GetString()), "F2");
    CXTPControl* mini = FindDeep(menuBar, 6266);
    const std::string caption = mini->GetCaption().GetString();
    // CounterText gives nothing for 111, and SetCounterText then leaves the item alone and does
    // not blank it.
    CMainFrame::SetCounterText(6266, 111, menuBar);
    EXPECT_EQ(std::string(mini->GetShortcutText().GetString()), "F1") << "111 leaves the text";

    // A path of caption beginnings down to the system pop-up.
    auto* system = dynamic_cast<CXTPControlPopup*>(PopupHolding(menuBar, 6266));
    ASSERT_NE(system, nullptr);
    // A step of the path needs only the beginning of a caption; here the first two characters are
    // enough to find the pop-up.
    const std::vector<CString> path{system->GetCaption().Left(2)};
    // The last argument picks the text that is set: with 2 it is the description, as the next
    // check shows.
    EXPECT_TRUE(CMainFrame::SetCommandTextOnPath(path, menuBar, 6266, "X", 2));
    EXPECT_EQ(std::string(mini->GetDescription().GetString()), "X");
    EXPECT_FALSE(CMainFrame::SetCommandTextOnPath(path, menuBar, 1, "Y", 0)) << "no such command";
    // A path that leads nowhere returns TRUE, while a missing command at the end of a good path
    // returns FALSE. TRUE alone is therefore no proof that something was changed.
    EXPECT_TRUE(CMainFrame::SetCommandTextOnPath({CString("no such menu")}, menuBar, 6266, "Z", 0));
    EXPECT_EQ(std::string(mini->GetCaption().GetString()), caption) << "a path to nowhere changes nothing";
    // The item is hidden and then shown again, so both directions are checked and it ends visible.
    EXPECT_TRUE(CMainFrame::SetCommandVisibleOnPath(path, menuBar, 6266, FALSE));
    EXPECT_FALSE(mini->IsVisible());
    EXPECT_TRUE(CMainFrame::SetCommandVisibleOnPath(path, menuBar, 6266, TRUE));
    EXPECT_TRUE(mini->IsVisible());
}

TEST_F(SplitPopups, MenuBarHidesWhatTheServicesDoNotOffer)
{
    // No trading service with linked IDs: the trade pop-up's account
    // sub-menu is hidden. No account-query service: no fill-report items
    // and no fill-report mode in the mode list.
    CXTPCommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    auto* trade = dynamic_cast<CXTPControlPopup*>(menuBar->GetControls()->FindControl(7008));
    ASSERT_NE(trade, nullptr);
    CXTPControlPopup* accounts = PopupHolding(trade->GetCommandBar(), 6699);
    ASSERT_NE(accounts, nullptr);
    EXPECT_FALSE(frame->IsLinkedLoginService());
    EXPECT_FALSE(accounts->IsVisible());
    // The expectations below hold only without an account-query service, so that is asserted
    // first.
    ASSERT_EQ(GetAccountQueryKind(), 0);
    for (int id : {6262, 6263})
        EXPECT_FALSE(FindDeep(menuBar, id)->IsVisible()) << id;

    // Modes 5, 14 and 17 are the ones left out here; the others stand for the modes that are
    // listed.
    struct Mode {
        int mode;
        BOOL listed;
    } modes[] = {{1, TRUE}, {4, TRUE}, {5, FALSE}, {10, TRUE}, {14, FALSE}, {15, TRUE}, {16, TRUE}, {17, FALSE}};
    for (const Mode& m : modes)
        EXPECT_EQ(CMainFrame::IsModeListed(m.mode), m.listed) << m.mode;
    auto* list = dynamic_cast<CXTPControlPopup*>(FindDeep(menuBar, 6150));
    ASSERT_NE(list, nullptr) << "the mode list in the layout pop-up";
    std::vector<Item> items = Items(list->GetCommandBar());
    // An item's id is 6150 plus its mode. Modes 1 to 16 without 5 and 14 make 14 items, from 6151
    // to 6166.
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items.front().id, 6151);
    // Captions are compared with the resource strings, 36001 plus the mode: 36002 for mode 1 and
    // 36017 for mode 16.
    EXPECT_EQ(items.front().caption, std::string(CStrUtil::LoadResourceString(36002).GetString()));
    for (const Item& item : items)
        EXPECT_TRUE(item.id != 6155 && item.id != 6164 && item.id < 6167) << item.id;
    EXPECT_EQ(items.back().id, 6166) << "the performance pane ends the list";
    EXPECT_EQ(items.back().caption, std::string(CStrUtil::LoadResourceString(36017).GetString()));
}

TEST_F(SplitPopups, BusyAnimationSitsOnTheMenuBar)
{
    CXTPCommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    auto* control = dynamic_cast<CXTPControlCustom*>(menuBar->GetControls()->FindControl(5071));
    ASSERT_NE(control, nullptr);
    CGifAnimation* animation = frame->GetBusyAnimation();
    ASSERT_NE(animation, nullptr);
    // The control on the bar only hosts the animation, which is a window with its own id, 5072.
    EXPECT_EQ(control->GetControl(), animation);
    EXPECT_EQ(animation->GetDlgCtrlID(), 5072);
    // More than one frame means that a moving picture was read, not just that the window exists.
    EXPECT_GT(animation->GetFrameCount(), 1) << "the animation picture is loaded";
    EXPECT_FALSE(animation->IsPlaying());
    frame->PlayBusyAnimation(TRUE);
    EXPECT_TRUE(animation->IsPlaying());
    // StopActivityAnimation() also ends what PlayBusyAnimation(TRUE) started.
    frame->StopActivityAnimation();
    EXPECT_FALSE(animation->IsPlaying());
    // The menu bar loaded again (a new login) shows the same animation.
    ASSERT_TRUE(frame->CreateMenuBar());
    win32ui::PumpPendingMessages();
    // The bar and its control are fetched again, since the earlier pointers may not outlive the
    // reload. The animation pointer is kept on purpose: the new bar has to host that same object.
    menuBar = frame->GetCommandBars()->GetMenuBar();
    control = dynamic_cast<CXTPControlCustom*>(menuBar->GetControls()->FindControl(5071));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetControl(), animation);
    EXPECT_EQ(frame->GetBusyAnimation(), animation);
}

// Pictures of the history pop-ups in both editions, for a person to look
// at: into SORVIK_FRAME_PICTURES when it names a folder, else the test's
// folder.
class SplitPopupPicture : public SplitPopups, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    // Set in the constructor, so that the edition is known before SetUp() makes the frame.
    SplitPopupPicture() { edition = GetParam(); }
};

// The folder and file names are written in the edition's own script, so the pictures also show
// whether such captions are drawn properly.
TEST_P(SplitPopupPicture, HistoryFavouritesAndDrawingTools)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    const bool tw = GetParam() == sorvik::res::Edition::Traditional;
    const fs::path favourites(win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString()));
    fs::create_directories(favourites / (tw ? "期貨選擇權" : "期货期权"));
    std::ofstream(favourites / (tw ? "台股大盤.qal" : "台股大盘.qal")) << "<Link Version='100'><Param Url='page://'/></Link>";
    std::ofstream(favourites / (tw ? "期貨選擇權" : "期货期权") / "TX.qal") << "<Link Version='100'><Param Url='page://'/></Link>";
    CXTPToolBar* bar = CustomBar({6201, 6202, 6257, 6259, 6269, 6258, 6260}, 1);   // with captions
    ASSERT_NE(bar, nullptr);
    for (const char* address : {"module://5", "module://18", "module://5?2330.TW", "module://18?2317.TW", "module://5?2454.TW"})
        ASSERT_NE(OpenPage(address), nullptr) << address;
    ::SendMessage(hFrame, WM_COMMAND, 6302, 0);
    // Five pages were opened and two steps taken back, so three entries lie behind and two ahead.
    // Both history pop-ups have something to show.
    win32ui::PumpPendingMessages();

    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const fs::path folder = wanted ? fs::path(wanted) : home->path();
    const std::string tag = tw ? "tw" : "cn";
    // Brings the buttons' enabled states up to date before the bar is drawn.
    frame->GetCommandBars()->UpdateCommandBars();
    win32ui::PumpPendingMessages();
    const std::string barPng = (folder / ("splitbar-" + tag + ".png")).string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(bar->GetSafeHwnd(), barPng.c_str())) << barPng;
    // The name ends in a hyphen and the tag follows, as in split-back-tw.png. 6269 is on the bar
    // but gets no picture of its own pop-up.
    struct Shot {
        int id;
        const char* name;
    } shots[] = {{6201, "split-back-"}, {6202, "split-forward-"}, {6257, "split-favourites-"}, {6259, "split-drawing-"},
                   {6258, "split-system-"}, {6260, "split-trade-"}};
    for (const Shot& shot : shots) {
        CXTPPopupBar* popup = Open(Button(bar, shot.id));
        ASSERT_NE(popup, nullptr) << shot.name;
        EXPECT_FALSE(Items(popup).empty()) << shot.name;
        const std::string png = (folder / (shot.name + tag + ".png")).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str())) << png;
        Close(popup);
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SplitPopupPicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
