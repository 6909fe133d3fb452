// The side pane's pages filled from the symbol library on the simulated
// exchange, the indicator catalogue, a favourite folder and help menus; the
// dialog's state values; the manager's rules by document kind and the
// collapse and restore of the docked pane.
#include "trade/sidepane/sidepanepages.h"
#include "trade/sidepane/tarveldockmanager.h"

#include "../common_stock/stock_fixture.h"
#include "chart/indicatorcatalog.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The main frame as the pages see it: records what they send.
class RecordingOwner : public CWnd {
public:
    std::vector<std::string> symbols;
    std::vector<std::string> lists;
    std::vector<std::string> pages;
    std::vector<std::string> addresses;
    std::vector<UINT> commands;
    std::vector<std::pair<int, CXTPDockingPane*>> paneActions;   // the kit's docking notices

protected:
    LRESULT OnDockingNotify(WPARAM w, LPARAM l) {
        if (w == XTP_DPN_ACTION && l) {
            const auto* action = reinterpret_cast<const XTP_DOCKINGPANE_ACTION*>(l);
            paneActions.emplace_back(static_cast<int>(action->action), action->pPane);
        }
        return 0;
    }
    LRESULT OnSymbol(WPARAM w, LPARAM) {
        symbols.emplace_back(reinterpret_cast<const char*>(w));
        return 1;
    }
    LRESULT OnList(WPARAM w, LPARAM) {
        lists.emplace_back(reinterpret_cast<const CListID*>(w)->ToString().GetString());
        return 1;
    }
    LRESULT OnPage(WPARAM w, LPARAM) {
        pages.emplace_back(reinterpret_cast<const char*>(w));
        return 1;
    }
    LRESULT OnAddress(WPARAM w, LPARAM) {
        addresses.emplace_back(reinterpret_cast<const CString*>(w)->GetString());
        return 1;
    }
    BOOL OnCommand(WPARAM w, LPARAM) override {
        commands.push_back(LOWORD(w));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingOwner, CWnd)
    ON_MESSAGE(0x601, OnSymbol)
    ON_MESSAGE(0x602, OnList)
    ON_MESSAGE(0x5F4, OnPage)
    ON_MESSAGE(0x5C8, OnAddress)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingNotify)
END_MESSAGE_MAP()

std::vector<std::string> ChildTexts(CTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM at = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); at; at = tree.GetNextSiblingItem(at))
        out.emplace_back(tree.GetItemText(at).GetString());
    return out;
}

HTREEITEM Find(CTreeCtrl& tree, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM at = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); at; at = tree.GetNextSiblingItem(at))
        if (tree.GetItemText(at).GetString() == text) return at;
    return nullptr;
}

std::string Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

class SidePane : public stocktest::StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900, 700, nullptr, nullptr));
        ASSERT_TRUE(dialog.CreateIn(&owner));
        dialog.MoveWindow(0, 0, 210, 600);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
        if (owner.GetSafeHwnd()) owner.DestroyWindow();
        StockFixture::TearDown();
    }
    void WriteSymbolLists() override {
        WriteFile("SymbolList.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
                  "<List Type=\"1\" ID=\"L1\" Name=\"Mine\">1101.TW,2330.TW</List>"
                  "<List Type=\"1\" ID=\"L2\" Name=\"Chips\">2330.TW</List></SymbolList>");
    }
    CTarvelPaneTreeCtrl& Tree() { return dialog.GetTree(); }
    // The user opens an item the way the tree's expand button does.
    void Open(HTREEITEM item) { ASSERT_TRUE(Tree().ExpandWithNotify(item, TVE_EXPAND)); }
    void Choose(HTREEITEM item) {
        Tree().SelectItem(item);
        win32ui::PumpPendingMessages();
    }
    RecordingOwner owner;
    CTarvelPaneDlg dialog;
};

TEST_F(SidePane, SymbolPageOpensListsAndGroupsDownToSymbols) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageSymbol));
    const std::vector<std::string> top = ChildTexts(Tree(), nullptr);
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top[0], Text(tarvelpane::kStrUserListRoot));
    HTREEITEM root = Tree().GetRootItem();
    Open(root);
    EXPECT_EQ(ChildTexts(Tree(), root), (std::vector<std::string>{"Mine", "Chips"}));
    HTREEITEM mine = Find(Tree(), root, "Mine");
    Open(mine);
    const std::vector<std::string> symbols = ChildTexts(Tree(), mine);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NE(symbols[1].find("(2330.TW)"), std::string::npos) << symbols[1];
    Choose(Tree().GetChildItem(mine));
    ASSERT_EQ(owner.symbols, (std::vector<std::string>{"1101.TW"}));

    // A market group: its industries, then an industry's symbols.
    HTREEITEM market = Tree().GetNextSiblingItem(root);
    while (market && Tree().GetItemText(market) == Text(tarvelpane::kStrSystemListRoot).c_str())
        market = Tree().GetNextSiblingItem(market);
    ASSERT_NE(market, nullptr);
    Open(market);
    HTREEITEM industry = Tree().GetChildItem(market);
    ASSERT_NE(industry, nullptr);
    Open(industry);
    HTREEITEM symbol = Tree().GetChildItem(industry);
    ASSERT_NE(symbol, nullptr);
    Choose(symbol);
    ASSERT_EQ(owner.symbols.size(), 2u);
    EXPECT_NE(std::string(Tree().GetItemText(symbol).GetString()).find("(" + owner.symbols[1] + ")"), std::string::npos);

    // Opening another market group closes the first and drops its rows.
    Open(root);
    EXPECT_EQ(Tree().GetItemState(market, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(ChildTexts(Tree(), market).size(), 1u) << "only the placeholder is left";
}

TEST_F(SidePane, SymbolMenuTextOfAListSymbolNamesNoGroup) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageSymbol));
    HTREEITEM root = Tree().GetRootItem();
    Open(root);
    HTREEITEM chips = Find(Tree(), root, "Chips");
    Open(chips);
    auto* page = static_cast<CSymbolTreePage*>(dialog.GetPage(CTarvelPaneDlg::kPageSymbol));
    CString symbol, text;
    ASSERT_TRUE(page->MenuTextOfItem(&Tree(), Tree().GetChildItem(chips), symbol, text));
    EXPECT_STREQ(text, "2330.TW|0,");
}

TEST_F(SidePane, ListPageSendsListsAndGroups) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageList));
    HTREEITEM root = Tree().GetRootItem();
    Open(root);
    Choose(Find(Tree(), root, "Chips"));
    ASSERT_EQ(owner.lists, (std::vector<std::string>{"1,L2"}));
    // Lists are leaves in the list browser.
    EXPECT_EQ(Tree().GetChildItem(Find(Tree(), root, "Chips")), nullptr);

    HTREEITEM market = nullptr;
    for (HTREEITEM at = Tree().GetRootItem(); at; at = Tree().GetNextSiblingItem(at))
        if (!Tree().GetParentItem(at) && at != root && Tree().GetItemText(at) != Text(tarvelpane::kStrSystemListRoot).c_str())
            market = market ? market : at;
    ASSERT_NE(market, nullptr);
    Open(market);
    HTREEITEM industry = Tree().GetChildItem(market);
    ASSERT_NE(industry, nullptr);
    Choose(industry);
    ASSERT_EQ(owner.lists.size(), 2u);
    EXPECT_EQ(owner.lists[1].rfind("2,", 0), 0u) << owner.lists[1];
    EXPECT_NE(owner.lists[1].find(','), owner.lists[1].rfind(',')) << "market code, a comma and the industry code";
}

// The list browser shows the special lists (groups of the third kind) after
// the market groups; a special list under its top group is sent as a list id
// of type 3 naming the top group and the list.
TEST_F(SidePane, ListPageShowsGroupsOfTheThirdKind) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageList));
    HTREEITEM special = nullptr;
    for (HTREEITEM at = Tree().GetRootItem(); at; at = Tree().GetNextSiblingItem(at))
        if (Tree().GetItemData(at) & 0x80000000u) special = special ? special : at;
    ASSERT_NE(special, nullptr) << "a top-level group of the third kind";
    for (HTREEITEM at = Tree().GetNextSiblingItem(special); at; at = Tree().GetNextSiblingItem(at))
        EXPECT_TRUE(Tree().GetItemData(at) & 0x80000000u) << "the third kind comes after the others";
    Open(special);
    HTREEITEM list = Tree().GetChildItem(special);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(Tree().GetItemText(list).IsEmpty());
    EXPECT_NE(Tree().GetChildItem(list), nullptr) << "sub-groups of the third kind keep an expand button";
    Choose(list);
    ASSERT_EQ(owner.lists.size(), 1u);
    EXPECT_EQ(owner.lists[0].rfind("3,", 0), 0u) << owner.lists[0];
    EXPECT_NE(owner.lists[0].find(','), owner.lists[0].rfind(',')) << "the top group's code, a comma and the list's";

    // The symbol browser shows the markets only.
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageSymbol));
    for (HTREEITEM at = Tree().GetRootItem(); at; at = Tree().GetNextSiblingItem(at))
        EXPECT_FALSE(Tree().GetItemData(at) & 0x80000000u);
}

// What the symbol library and the session announce: a refresh of one market
// group by its code (an unknown code changes nothing), and the user lists
// changing, after which the root opens again down to the list last opened.
TEST_F(SidePane, SymbolPageFollowsGroupAndListNotices) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageSymbol));
    auto* page = static_cast<CSymbolTreePage*>(dialog.GetPage(CTarvelPaneDlg::kPageSymbol));
    HTREEITEM market = nullptr;
    for (HTREEITEM at = Tree().GetRootItem(); at && !market; at = Tree().GetNextSiblingItem(at))
        if (!page->IsRootItem(&Tree(), at)) market = at;
    ASSERT_NE(market, nullptr);
    ASSERT_FALSE(page->m_groups[0].empty());
    const GroupInfo stored = page->m_groups[0][Tree().GetItemData(market)];
    Open(market);
    ASSERT_GT(ChildTexts(Tree(), market).size(), 1u);

    struct Notice {
        int16_t kind;
        char code[30];
    };
    Notice unknown{1, "NO-SUCH-GROUP"};
    dialog.SendMessage(CTarvelPaneDlg::kMsgQuoteNotify, 14, reinterpret_cast<LPARAM>(&unknown));
    EXPECT_GT(ChildTexts(Tree(), market).size(), 1u) << "an unknown code touches no item";
    Notice known{1, {}};
    std::strncpy(known.code, stored.id, sizeof known.code - 1);
    Tree().SetItemText(market, "stale");
    dialog.SendMessage(CTarvelPaneDlg::kMsgQuoteNotify, 14, reinterpret_cast<LPARAM>(&known));
    EXPECT_STREQ(Tree().GetItemText(market), stored.caption);
    const std::vector<std::string> after = ChildTexts(Tree(), market);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().empty(), stored.hasSubGroups != 0) << "the first child gives way to an expand placeholder";
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem()).GetString()), Text(tarvelpane::kStrUserListRoot))
        << "the list root is no group";

    // The markets reloaded: the list roots stay in front of them.
    const std::vector<std::string> before = ChildTexts(Tree(), nullptr);
    dialog.SendMessage(CTarvelPaneDlg::kMsgQuoteNotify, 13, reinterpret_cast<LPARAM>(&known));
    EXPECT_EQ(ChildTexts(Tree(), nullptr), before);

    HTREEITEM root = Tree().GetRootItem();
    Open(root);
    Open(Find(Tree(), root, "Mine"));
    std::vector<char> event(512, 0);
    const int32_t listsChanged = 4;
    std::memcpy(event.data(), &listsChanged, sizeof listsChanged);
    dialog.SendMessage(CTarvelPaneDlg::kMsgSessionNotify, 3, reinterpret_cast<LPARAM>(event.data()));
    root = Tree().GetRootItem();
    ASSERT_EQ(std::string(Tree().GetItemText(root).GetString()), Text(tarvelpane::kStrUserListRoot));
    HTREEITEM mine = Find(Tree(), root, "Mine");
    ASSERT_NE(mine, nullptr) << "the root is open again";
    EXPECT_EQ(ChildTexts(Tree(), mine).size(), 2u) << "and so is the list last opened";

    // Logged in again: the tree is built anew.
    const int32_t connState = 18;
    std::memcpy(event.data(), &connState, sizeof connState);
    std::strcpy(event.data() + 76, "2 TS");
    dialog.SendMessage(CTarvelPaneDlg::kMsgSessionNotify, 3, reinterpret_cast<LPARAM>(event.data()));
    root = Tree().GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Tree().GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    EXPECT_EQ(ChildTexts(Tree(), root).size(), 1u) << "only the placeholder";
}

// The rows are 5 pixels taller than the dialog's font (an even height, as
// the tree keeps it), and the tab row is of flat buttons without separators.
TEST_F(SidePane, TreeRowsFollowTheFontAndTheTabsAreFlatButtons) {
    dialog.RefreshFonts();
    LOGFONT lf{};
    ASSERT_NE(dialog.GetFont(), nullptr);
    dialog.GetFont()->GetLogFont(&lf);
    const int want = (std::abs(static_cast<int>(lf.lfHeight)) + 5) & ~1;
    EXPECT_EQ(static_cast<int>(Tree().SendMessage(TVM_GETITEMHEIGHT)), want);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    CRect row;
    ASSERT_TRUE(Tree().GetItemRect(Tree().GetRootItem(), &row, FALSE));
    EXPECT_EQ(row.Height(), want);
    // -1 gives the rows their own height back.
    Tree().SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1));
    Tree().GetItemRect(Tree().GetRootItem(), &row, FALSE);
    EXPECT_NE(static_cast<int>(Tree().SendMessage(TVM_GETITEMHEIGHT)), 0);

    const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(dialog.GetTabCtrl().GetSafeHwnd(), GWL_STYLE));
    EXPECT_TRUE(style & TCS_BUTTONS);
    EXPECT_TRUE(style & TCS_FLATBUTTONS);
    EXPECT_FALSE(dialog.GetTabCtrl().SendMessage(TCM_GETEXTENDEDSTYLE) & TCS_EX_FLATSEPARATORS);
}

// With the tabs shown, an item code reaches the help page only while it is
// current: a code sent while another page fills the tree is dropped.
// Closing a help folder from the keyboard keeps its entries, as a click does:
// the help page has no way to build them again, so opening the folder with
// the right arrow shows them once more.
TEST_F(SidePane, HelpFolderClosedByTheLeftArrowKeepsItsEntries) {
    dialog.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    ASSERT_TRUE(dialog.SetHelpData(0, "<Menu><PopupMenu Text=\"F\"><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/>"
                                      "<MenuItem Text=\"B\" Url=\"http://h/b\" Code=\"2\"/></PopupMenu></Menu>"));
    HTREEITEM folder = Tree().GetRootItem();
    ASSERT_NE(folder, nullptr);
    auto press = [&](UINT key) {
        win32ui::SimulateKey(Tree().m_hWnd, key, true);
        win32ui::SimulateKey(Tree().m_hWnd, key, false);
        win32ui::PumpPendingMessages();
    };
    Tree().SelectItem(folder);
    win32ui::PumpPendingMessages();
    press(VK_RIGHT);
    EXPECT_EQ(tarvelpane::ItemImage(&Tree(), folder), 0);
    EXPECT_TRUE(Tree().GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED);
    press(VK_LEFT);
    EXPECT_EQ(tarvelpane::ItemImage(&Tree(), folder), 1);
    EXPECT_FALSE(Tree().GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(ChildTexts(Tree(), folder), (std::vector<std::string>{"A", "B"}));
    press(VK_RIGHT);
    EXPECT_TRUE(Tree().GetItemState(folder, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(ChildTexts(Tree(), folder), (std::vector<std::string>{"A", "B"}));
    press(VK_DOWN);
    ASSERT_NE(Tree().GetSelectedItem(), nullptr);
    EXPECT_STREQ(Tree().GetItemText(Tree().GetSelectedItem()), "A");
    EXPECT_EQ(owner.addresses, (std::vector<std::string>{"http://h/a"}));

    // The other pages still build a closed folder's children again.
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    HTREEITEM category = Tree().GetRootItem();
    ASSERT_NE(category, nullptr);
    Tree().SelectItem(category);
    win32ui::PumpPendingMessages();
    press(VK_RIGHT);
    ASSERT_NE(Tree().GetChildItem(category), nullptr);
    press(VK_LEFT);
    EXPECT_EQ(Tree().GetChildItem(category), nullptr);
}

// The up and down arrows walk the rows as they are shown: down into an open
// folder and on to the next folder after its last entry; up from a folder
// into the last entry of the open folder above it, up from a first entry to
// its folder; at either end the selection stays.
TEST_F(SidePane, UpAndDownArrowsWalkTheShownRows) {
    dialog.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    ASSERT_TRUE(dialog.SetHelpData(0, "<Menu><PopupMenu Text=\"F1\"><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/>"
                                      "<MenuItem Text=\"B\" Url=\"http://h/b\" Code=\"2\"/></PopupMenu>"
                                      "<PopupMenu Text=\"F2\"><MenuItem Text=\"C\" Url=\"http://h/c\" Code=\"3\"/>"
                                      "</PopupMenu></Menu>"));
    HTREEITEM first = Tree().GetRootItem();
    ASSERT_NE(first, nullptr);
    Tree().SelectItem(first);
    win32ui::PumpPendingMessages();
    auto press = [&](UINT key) {
        win32ui::SimulateKey(Tree().m_hWnd, key, true);
        win32ui::SimulateKey(Tree().m_hWnd, key, false);
        win32ui::PumpPendingMessages();
        HTREEITEM at = Tree().GetSelectedItem();
        return at ? std::string(Tree().GetItemText(at).GetString()) : std::string();
    };
    EXPECT_EQ(press(VK_UP), "F1") << "a first top-level row stays";
    press(VK_RIGHT);
    ASSERT_EQ(tarvelpane::ItemImage(&Tree(), first), 0);
    const std::vector<std::pair<UINT, std::string>> walk = {
        {VK_DOWN, "A"}, {VK_DOWN, "B"}, {VK_DOWN, "F2"}, {VK_DOWN, "F2"},
        {VK_UP, "B"},   {VK_UP, "A"},   {VK_UP, "F1"},
    };
    for (const auto& [key, expected] : walk) {
        EXPECT_EQ(press(key), expected) << (key == VK_UP ? "up" : "down") << " to " << expected;
        EXPECT_EQ(::GetFocus(), Tree().m_hWnd);
    }
}

TEST_F(SidePane, HelpCodeWhileAnotherPageIsCurrentIsDropped) {
    ASSERT_FALSE(dialog.SetTabOrder({0, 4}));
    dialog.SelectPage(CTarvelPaneDlg::kPageHelp);
    ASSERT_TRUE(dialog.SetHelpData(0, "<Menu><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/>"
                                      "<MenuItem Text=\"B\" Url=\"http://h/b\" Code=\"2\"/></Menu>"));
    ASSERT_EQ(ChildTexts(Tree(), nullptr), (std::vector<std::string>{"A", "B"}));
    dialog.SelectPage(CTarvelPaneDlg::kPageSymbol);
    EXPECT_TRUE(dialog.SetHelpData(1, "2"));
    EXPECT_EQ(dialog.GetCurrentPage(), CTarvelPaneDlg::kPageSymbol);
    dialog.SelectPage(CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr) << "the code sent meanwhile was not kept";
    EXPECT_TRUE(dialog.SetHelpData(1, "2"));
    ASSERT_NE(Tree().GetSelectedItem(), nullptr);
    EXPECT_STREQ(Tree().GetItemText(Tree().GetSelectedItem()), "B");
    EXPECT_TRUE(owner.addresses.empty()) << "a selection by code opens nothing";
}

// A refresh fills the shown page again, except the indicator and help pages;
// in help-only mode it reaches no page with the pane's orders. A help menu
// for a row that offers no help tab makes the help page current and nothing
// more.
TEST_F(SidePane, HelpRefreshAndMenuFollowTheShownPage) {
    struct Case {
        int page;
        bool refilled;
    };
    for (const Case& c : {Case{CTarvelPaneDlg::kPageSymbol, true}, Case{CTarvelPaneDlg::kPageList, true},
                          Case{CTarvelPaneDlg::kPageIndicator, false}, Case{CTarvelPaneDlg::kPageFavorite, true},
                          Case{CTarvelPaneDlg::kPageHelp, false}}) {
        SCOPED_TRACE(c.page);
        dialog.SelectPage(c.page);
        Tree().DeleteAllItems();
        Tree().InsertItem("stale");
        Tree().SetPageId(-1);
        EXPECT_TRUE(dialog.SetHelpData(2, ""));
        EXPECT_EQ(Tree().GetPageId(), c.page);
        EXPECT_EQ(Find(Tree(), nullptr, "stale") == nullptr, c.refilled);
    }

    ASSERT_FALSE(dialog.SetTabOrder({0, 1, 2, 3}));
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageList));
    const std::vector<std::string> lists = ChildTexts(Tree(), nullptr);
    EXPECT_TRUE(dialog.SetHelpData(0, "<Menu><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/></Menu>"));
    EXPECT_EQ(dialog.GetCurrentPage(), CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(dialog.GetTabCtrl().GetCurSel(), 1);
    EXPECT_EQ(ChildTexts(Tree(), nullptr), lists) << "the shown list tree is left as it is";

    ASSERT_FALSE(dialog.SetTabOrder({0, 4}));
    dialog.ShowTabs(FALSE);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    ASSERT_TRUE(dialog.SetHelpData(0, "<Menu><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/></Menu>"));
    EXPECT_TRUE(dialog.SetHelpData(2, ""));
    EXPECT_EQ(ChildTexts(Tree(), nullptr), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Tree().GetPageId(), CTarvelPaneDlg::kPageHelp);
}

TEST_F(SidePane, IndicatorPageListsTheCatalogueAndPostsCommands) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    const std::vector<std::string> top = ChildTexts(Tree(), nullptr);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], std::string(GetIndicatorCategory(1000).name.GetString()));
    HTREEITEM first = Tree().GetRootItem();
    HTREEITEM second = Tree().GetNextSiblingItem(first);
    Open(first);
    EXPECT_EQ(static_cast<int>(ChildTexts(Tree(), first).size()), GetIndicatorCategory(1000).count);
    Open(second);
    EXPECT_FALSE(Tree().GetItemState(first, TVIS_EXPANDED) & TVIS_EXPANDED) << "the category opened before is closed";
    EXPECT_EQ(ChildTexts(Tree(), first), std::vector<std::string>{""}) << "its indicators are gone";
    int image = -1, selected = -1;
    Tree().GetItemImage(first, image, selected);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 1);
    // It keeps its expand button and opens again with its indicators.
    Open(first);
    EXPECT_EQ(static_cast<int>(ChildTexts(Tree(), first).size()), GetIndicatorCategory(1000).count);
    EXPECT_EQ(ChildTexts(Tree(), second), std::vector<std::string>{""}) << "the other one closes in turn";
    Open(second);
    HTREEITEM entry = Tree().GetChildItem(second);
    ASSERT_NE(entry, nullptr);
    Choose(entry);
    Choose(first);
    ASSERT_EQ(owner.commands.size(), 2u);
    EXPECT_EQ(owner.commands[0], static_cast<UINT>(GetIndicatorEntry(2000, 0).secondId));
    EXPECT_EQ(owner.commands[1], 1000u) << "a category posts its own number";
}

TEST_F(SidePane, FavouritePageShowsPagesAndOpensThemAsLinkFiles) {
    const std::filesystem::path folder = home.path() / "Favorite";
    std::filesystem::create_directories(folder / "Daily");
    for (const char* name : {"a.qap", "b.qal", "c.txt"}) std::ofstream(folder / name) << "x";
    auto* page = static_cast<CFavoriteTreePage*>(dialog.GetPage(CTarvelPaneDlg::kPageFavorite));
    page->SetFolder(folder.string().c_str());
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageFavorite));
    std::vector<std::string> top = ChildTexts(Tree(), nullptr);
    std::sort(top.begin() + 1, top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"Daily", "b", "c"}));
    HTREEITEM daily = Tree().GetRootItem();
    EXPECT_NE(Tree().GetChildItem(daily), nullptr) << "an empty folder keeps its expand button until opened";
    Choose(Find(Tree(), nullptr, "c"));
    Choose(Find(Tree(), nullptr, "b"));
    ASSERT_EQ(owner.pages.size(), 2u);
    EXPECT_EQ(owner.pages[0], folder.string() + "\\c.qal");
    EXPECT_EQ(owner.pages[1], folder.string() + "\\b.qal");
    Open(daily);
    EXPECT_EQ(Tree().GetChildItem(daily), nullptr);
}

TEST_F(SidePane, HelpPageBuildsTheMenuAndOpensEntries) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    const CString menu =
        "<Menu><PopupMenu Text=\"Futures\"><MenuItem Text=\"Margin\" Url=\"http://h/m\" Code=\"0012\"/>"
        "<MenuItem Text=\"Hours\" Url=\"http://h/h1\" Code=\"7\"/></PopupMenu>"
        "<MenuItem Text=\"Fees\" Url=\"http://h/h2\" Code=\"7\"/><MenuItem Text=\"Nothing\"/>"
        "<MenuItem Text=\"Plain\" Url=\"http://h/p\" Code=\"x1\"/></Menu>";
    ASSERT_TRUE(dialog.SetHelpData(0, menu));
    EXPECT_EQ(ChildTexts(Tree(), nullptr), (std::vector<std::string>{"Futures", "Fees", "Plain"}));
    HTREEITEM folder = Tree().GetRootItem();
    // Code 0012 selects by its attribute text; 12 does not.
    EXPECT_TRUE(dialog.SetHelpData(1, "12"));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_TRUE(dialog.SetHelpData(1, "0012"));
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().GetChildItem(folder));
    EXPECT_TRUE(owner.addresses.empty()) << "the page's own selection opens nothing";
    // The later entry with code 7 wins for both.
    Choose(Find(Tree(), folder, "Hours"));
    Choose(Find(Tree(), nullptr, "Plain"));
    Choose(Find(Tree(), folder, "Margin"));
    EXPECT_EQ(owner.addresses, (std::vector<std::string>{"http://h/h2", "http://h/m"}));
    auto* page = static_cast<CHelpMenuPage*>(dialog.GetPage(CTarvelPaneDlg::kPageHelp));
    EXPECT_STREQ(page->GetCurrentCode(), "12");

    // An empty menu and a text that is no menu give no tree.
    EXPECT_FALSE(dialog.SetHelpData(0, "<Menu/>"));
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_FALSE(dialog.SetHelpData(0, "<Menu><MenuItem"));
    EXPECT_FALSE(dialog.SetHelpData(0, "<Menu><MenuItem"));
}

TEST_F(SidePane, HelpFoldersShowTheirStateAndTheSameMenuKeepsTheTree) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    const CString menu = "<Menu><PopupMenu Text=\"Rules\"><PopupMenu Text=\"Margins\">"
                         "<MenuItem Text=\"Index\" Url=\"http://h/i\" Code=\"3\"/></PopupMenu></PopupMenu></Menu>  ";
    ASSERT_TRUE(dialog.SetHelpData(0, menu));
    HTREEITEM outer = Tree().GetRootItem();
    ASSERT_NE(outer, nullptr);
    HTREEITEM inner = Tree().GetChildItem(outer);
    ASSERT_NE(inner, nullptr);
    HTREEITEM entry = Tree().GetChildItem(inner);
    auto image = [&](HTREEITEM item) {
        int normal = -1, selected = -1;
        Tree().GetItemImage(item, normal, selected);
        return normal;
    };
    EXPECT_EQ(image(outer), 1);
    EXPECT_EQ(image(entry), 2);
    // Selecting by code opens every folder above the entry.
    EXPECT_TRUE(dialog.SetHelpData(1, "3"));
    EXPECT_EQ(Tree().GetSelectedItem(), entry);
    EXPECT_EQ(image(outer), 0);
    EXPECT_EQ(image(inner), 0);
    ASSERT_TRUE(Tree().ExpandWithNotify(inner, TVE_COLLAPSE));
    EXPECT_EQ(image(inner), 1);
    ASSERT_TRUE(Tree().ExpandWithNotify(inner, TVE_EXPAND));
    EXPECT_EQ(image(inner), 0);
    EXPECT_TRUE(owner.addresses.empty());

    // The text as kept (blanks trimmed, one line feed) leaves the tree and
    // its selection alone; the text as first sent differs and rebuilds it.
    EXPECT_TRUE(dialog.SetHelpData(0, "<Menu><PopupMenu Text=\"Rules\"><PopupMenu Text=\"Margins\">"
                                      "<MenuItem Text=\"Index\" Url=\"http://h/i\" Code=\"3\"/></PopupMenu></PopupMenu></Menu>\n"));
    EXPECT_EQ(Tree().GetSelectedItem(), entry);
    EXPECT_TRUE(dialog.SetHelpData(0, menu));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr) << "rebuilt";
    ASSERT_NE(Tree().GetRootItem(), nullptr);
    EXPECT_EQ(image(Tree().GetRootItem()), 1);
}

// A code that arrives after the menu while the tree is empty is kept: the
// next activation rebuilds the menu and selects that entry, opening nothing.
TEST_F(SidePane, HelpCodeWhileTheTreeIsEmptyWaitsForTheNextActivation) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    ASSERT_TRUE(dialog.SetHelpData(0, "<Menu><PopupMenu Text=\"F\"><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/>"
                                      "<MenuItem Text=\"B\" Url=\"http://h/b\" Code=\"2\"/></PopupMenu></Menu>"));
    auto* page = static_cast<CHelpMenuPage*>(dialog.GetPage(CTarvelPaneDlg::kPageHelp));
    Tree().SelectItem(nullptr);
    Tree().DeleteAllItems();
    EXPECT_FALSE(page->SetData(1, "2"));
    EXPECT_STREQ(page->GetCurrentCode(), "2");
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_TRUE(page->Populate(&Tree()));
    HTREEITEM selected = Tree().GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(Tree().GetItemText(selected), "B");
    int normal = -1, chosen = -1;
    Tree().GetItemImage(Tree().GetParentItem(selected), normal, chosen);
    EXPECT_EQ(normal, 0) << "its folder is open";
    EXPECT_TRUE(owner.addresses.empty()) << "the page's own selection opens nothing";
}

// The same menu sent again while another page fills the tree puts the menu
// back in the tree (the help tab is selected without being filled); the code
// that follows selects its entry.
TEST_F(SidePane, TheSameHelpMenuWhileAnotherPageShowsFillsTheTreeAgain) {
    const CString menu = "<Menu><MenuItem Text=\"A\" Url=\"http://h/a\" Code=\"1\"/>"
                         "<MenuItem Text=\"B\" Url=\"http://h/b\" Code=\"2\"/></Menu>\n";
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    ASSERT_TRUE(dialog.SetHelpData(0, menu));
    dialog.SelectPage(CTarvelPaneDlg::kPageIndicator);
    ASSERT_EQ(ChildTexts(Tree(), nullptr).size(), 5u);
    EXPECT_TRUE(dialog.SetHelpData(0, menu));
    EXPECT_EQ(dialog.GetCurrentPage(), CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(ChildTexts(Tree(), nullptr), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Tree().GetPageId(), CTarvelPaneDlg::kPageHelp) << "the tree is marked as the help page's";
    EXPECT_TRUE(dialog.SetHelpData(1, "2"));
    ASSERT_NE(Tree().GetSelectedItem(), nullptr);
    EXPECT_STREQ(Tree().GetItemText(Tree().GetSelectedItem()), "B");
    EXPECT_TRUE(owner.addresses.empty());
    Choose(Find(Tree(), nullptr, "A"));
    EXPECT_EQ(owner.addresses, std::vector<std::string>{"http://h/a"});
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(dialog.GetSafeHwnd(), (std::string(dir) + "/sidepane-help.png").c_str()));
    }
    // Sent once more while the help menu shows, the tree and its selection stay.
    HTREEITEM shown = Tree().GetSelectedItem();
    EXPECT_TRUE(dialog.SetHelpData(0, menu));
    EXPECT_EQ(Tree().GetSelectedItem(), shown);
}

TEST_F(SidePane, HelpCodeBeforeAnyMenuIsDropped) {
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageHelp));
    EXPECT_FALSE(dialog.SetHelpData(1, "5"));
    auto* page = static_cast<CHelpMenuPage*>(dialog.GetPage(CTarvelPaneDlg::kPageHelp));
    EXPECT_TRUE(page->GetCurrentCode().IsEmpty());
}

TEST_F(SidePane, StateTextRoundTripsThroughTheRegistry) {
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\Velmora\\SidePaneTest\\Frame1"));
    reg.Save("Setting", "szTarvelHelpMode", 1);
    reg.Save("Setting", "szTarvelHelpState", "0:0,4:4");
    ASSERT_TRUE(dialog.LoadState(&reg));
    EXPECT_FALSE(dialog.IsTabsVisible());
    EXPECT_EQ(dialog.GetTabOrder(), (std::vector<unsigned>{0, 4}));
    EXPECT_EQ(dialog.GetCurrentPage(), 4);
    EXPECT_EQ(Tree().GetPageId(), 4);
    reg.Save("Setting", "szTarvelHelpState", "");
    ASSERT_TRUE(dialog.SaveState(&reg));
    EXPECT_STREQ(reg.LoadString("Setting", "szTarvelHelpState", ""), "0:0,4:4");
    EXPECT_EQ(reg.LoadInt("Setting", "szTarvelHelpMode", -1), 1);
    EXPECT_FALSE(dialog.SaveState(nullptr));

    // An empty state keeps the order and mode and activates the stored position.
    reg.Save("Setting", "szTarvelHelpMode", 0);
    reg.Save("Setting", "szTarvelHelpState", "");
    ASSERT_TRUE(dialog.LoadState(&reg));
    EXPECT_EQ(dialog.GetTabOrder(), (std::vector<unsigned>{0, 4}));
    EXPECT_EQ(Tree().GetPageId(), 0);

    // Empty parts of the order are skipped; "1" in any case shows the tabs.
    reg.Save("Setting", "szTarvelHelpState", "1::,2,,3,:3");
    ASSERT_TRUE(dialog.LoadState(&reg));
    EXPECT_TRUE(dialog.IsTabsVisible());
    EXPECT_EQ(dialog.GetTabOrder(), (std::vector<unsigned>{2, 3}));
    EXPECT_EQ(dialog.GetCurrentPage(), 3);
    EXPECT_EQ(Tree().GetPageId(), 3);

    // An empty order (every page) is saved as an empty field and comes back
    // empty: the current page's id is not taken for the order.
    dialog.SetTabOrder({});
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageFavorite));
    ASSERT_TRUE(dialog.SaveState(&reg));
    EXPECT_STREQ(reg.LoadString("Setting", "szTarvelHelpState", ""), "1::3");
    dialog.SetTabOrder({0, 4});
    ASSERT_TRUE(dialog.LoadState(&reg));
    EXPECT_TRUE(dialog.GetTabOrder().empty());
    EXPECT_EQ(dialog.GetTabCtrl().GetItemCount(), CTarvelPaneDlg::kPageCount);
    EXPECT_EQ(dialog.GetCurrentPage(), CTarvelPaneDlg::kPageFavorite);
    EXPECT_EQ(Tree().GetPageId(), CTarvelPaneDlg::kPageFavorite);
    reg.Delete("Setting", "szTarvelHelpMode");
    reg.Delete("Setting", "szTarvelHelpState");
}

// A loaded order rebuilds the tab row, and each tip moves with its page: the
// help tip over the help tab, no tip left for a page the order drops.
TEST_F(SidePane, TabTipsFollowTheLoadedOrder) {
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\Velmora\\SidePaneTest\\Frame1"));
    dialog.ShowWindow(SW_SHOWNA);
    dialog.ShowTabs(TRUE);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(dialog.GetToolTip().GetToolCount(), CTarvelPaneDlg::kPageCount);
    reg.Save("Setting", "szTarvelHelpMode", 1);
    reg.Save("Setting", "szTarvelHelpState", "1:0,4:4");
    ASSERT_TRUE(dialog.LoadState(&reg));
    ASSERT_EQ(dialog.GetTabCtrl().GetItemCount(), 2);
    EXPECT_EQ(dialog.GetToolTip().GetToolCount(), 2);
    TOOLINFO list{};
    list.cbSize = sizeof list;
    EXPECT_FALSE(dialog.GetToolTip().GetToolInfo(list, &dialog.GetTabCtrl(), CListTreePage::kTabText));
    TOOLINFO help{};
    help.cbSize = sizeof help;
    ASSERT_TRUE(dialog.GetToolTip().GetToolInfo(help, &dialog.GetTabCtrl(), CHelpMenuPage::kTabTip));
    CRect second;
    ASSERT_TRUE(dialog.GetTabCtrl().GetItemRect(1, &second));
    EXPECT_EQ(CRect(help.rect), second);
    CString tip;
    dialog.GetToolTip().GetText(tip, &dialog.GetTabCtrl(), CHelpMenuPage::kTabTip);
    EXPECT_EQ(std::string(tip.GetString()), Text(CHelpMenuPage::kTabTip));
    reg.Delete("Setting", "szTarvelHelpMode");
    reg.Delete("Setting", "szTarvelHelpState");
}

// A new tab order on a shown row at its present width: the row keeps to
// that width (the names go when the tabs would run past its edge, and come
// back when they fit), with no resize to prompt it.
TEST_F(SidePane, NewTabOrderKeepsTheRowToItsWidth) {
    dialog.ShowWindow(SW_SHOWNA);
    win32ui::PumpPendingMessages();
    CTabCtrl& tab = dialog.GetTabCtrl();
    auto lastRight = [&] {
        CRect last;
        EXPECT_TRUE(tab.GetItemRect(tab.GetItemCount() - 1, &last));
        return last.right;
    };
    auto firstText = [&] {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text - 1;
        tab.GetItem(0, &item);
        return std::string(text);
    };
    CRect row;
    tab.GetClientRect(&row);
    ASSERT_FALSE(dialog.SetTabOrder({0, 4}));
    EXPECT_EQ(firstText(), Text(CSymbolTreePage::kTabText)) << "two tabs keep their names";
    EXPECT_LE(lastRight(), row.right);
    ASSERT_FALSE(dialog.SetTabOrder({0, 1, 2, 3}));
    ASSERT_EQ(tab.GetItemCount(), 4);
    EXPECT_LE(lastRight(), row.right) << "four named tabs would run past the edge";
    EXPECT_EQ(firstText(), "");
}

// Resting the mouse on a tab shows that tab's tip (the row may show icons
// alone, the names then being in the tips).
TEST_F(SidePane, MouseOnATabShowsItsTip) {
    owner.ShowWindow(SW_SHOWNA);
    dialog.ShowWindow(SW_SHOWNA);
    win32ui::PumpPendingMessages();
    CTabCtrl& tab = dialog.GetTabCtrl();
    CToolTipCtrl& tip = dialog.GetToolTip();
    CRect second;
    ASSERT_TRUE(tab.GetItemRect(1, &second));
    win32ui::SimulateMouse(tab.m_hWnd, WM_MOUSEMOVE, second.CenterPoint().x, second.CenterPoint().y);
    win32ui::SimulateMouse(tab.m_hWnd, WM_MOUSEMOVE, second.CenterPoint().x + 1, second.CenterPoint().y);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return tip.IsWindowVisible() != FALSE; }, 3000));
    TOOLINFO shown{};
    shown.cbSize = sizeof shown;
    ASSERT_TRUE(tip.SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&shown)));
    EXPECT_EQ(shown.uId, static_cast<UINT_PTR>(CListTreePage::kTabText));
}

TEST_F(SidePane, ArrowButtonPointsByTheCollapsedState) {
    EXPECT_EQ(dialog.GetArrowButton().GetDirection(), CPaneArrowButton::kLeft);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.IsCollapsed());
    EXPECT_EQ(dialog.GetArrowButton().GetDirection(), CPaneArrowButton::kRight);
    POINT pts[3];
    CPaneArrowButton::ArrowPoints(CRect(0, 0, 10, 40), CPaneArrowButton::kRight, pts);
    EXPECT_GT(pts[0].x, pts[1].x) << "the apex is on the right";
    // The box: the button less 2 on every side (6 x 36), and along its
    // length (6 + 15) / 2 = 10 either side of the centre.
    EXPECT_EQ(pts[0].x, 8);
    EXPECT_EQ(pts[1].x, 2);
    EXPECT_EQ(pts[1].y, 10);
    EXPECT_EQ(pts[2].y, 30);
}

// A click on the blank part of a row (right of its label) is the tree's own:
// it selects nothing. The right arrow on a leaf changes nothing but keeps
// the focus in the tree.
TEST_F(SidePane, BlankRowClickSelectsNothingAndRightArrowOnALeafKeepsIt) {
    dialog.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    HTREEITEM category = Tree().GetRootItem();
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(Tree().GetSelectedItem(), nullptr);
    CRect label;
    ASSERT_TRUE(Tree().GetItemRect(category, &label, TRUE));
    CRect client;
    Tree().GetClientRect(&client);
    const int x = std::min<int>(label.right + 30, client.right - 4);
    ASSERT_GT(x, label.right);
    win32ui::SimulateMouse(Tree().m_hWnd, WM_LBUTTONDOWN, x, label.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(Tree().m_hWnd, WM_LBUTTONUP, x, label.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr) << "the blank part of a row selects nothing";
    EXPECT_FALSE(Tree().GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED);

    // A click on the label opens the category; its first indicator is a leaf.
    win32ui::SimulateMouse(Tree().m_hWnd, WM_LBUTTONDOWN, label.CenterPoint().x, label.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(Tree().m_hWnd, WM_LBUTTONUP, label.CenterPoint().x, label.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Tree().GetSelectedItem(), category);
    HTREEITEM leaf = Tree().GetChildItem(category);
    ASSERT_NE(leaf, nullptr);
    ASSERT_EQ(tarvelpane::ItemImage(&Tree(), leaf), 2);
    Tree().SelectItem(leaf);
    win32ui::PumpPendingMessages();
    const UINT children = Tree().GetCount();
    owner.commands.clear();
    win32ui::SimulateKey(Tree().m_hWnd, VK_RIGHT, true);
    win32ui::SimulateKey(Tree().m_hWnd, VK_RIGHT, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Tree().GetSelectedItem(), leaf);
    EXPECT_EQ(tarvelpane::ItemImage(&Tree(), leaf), 2);
    EXPECT_EQ(Tree().GetCount(), children);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(::GetFocus(), Tree().m_hWnd);
}

// ---- the manager in a frame ----

class SidePaneManager : public SidePane {
protected:
    void SetUp() override {
        SidePane::SetUp();
        dialog.DestroyWindow();
        owner.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(manager.CreateSidePane(&owner, CTarvelDockingPaneManager::kTitleString));
        manager.SetClosable(FALSE);
        manager.ShowTabs(FALSE);
        pane = manager.GetSidePane();
        ASSERT_NE(pane, nullptr);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        manager.DestroyAll();
        SidePane::TearDown();
    }
    CTarvelDockingPaneManager manager;
    CTarvelPane* pane = nullptr;
};

TEST_F(SidePaneManager, WebDocumentsShowThePaneOnlyWithTheHelpMarker) {
    EXPECT_TRUE(pane->IsClosed()) << "made hidden";
    manager.OnDocumentChanged("http://host/page.aspx?a=1;TarvelHELP");
    EXPECT_FALSE(pane->IsClosed() || pane->IsHidden());
    EXPECT_EQ(manager.GetDocumentKind(), CTarvelDockingPaneManager::kKindWeb);
    EXPECT_EQ(pane->GetDialog().GetTabOrder(), (std::vector<unsigned>{0, 4}));
    EXPECT_EQ(pane->GetDialog().GetCurrentPage(), CTarvelPaneDlg::kPageHelp);
    manager.OnDocumentChanged("http://host/page.aspx?a=1");
    EXPECT_TRUE(pane->IsClosed() || pane->IsHidden());
}

// The pane's dialog hands the focus on to its tree only when the tree has a
// selected row and the manager lets the pane take the focus.
TEST_F(SidePaneManager, FocusGoesToTheTreeOnlyWithASelectionAndWhenAllowed) {
    manager.OnDocumentChanged("page://a.qvp");
    manager.SetShown(TRUE);
    manager.OnDocumentChanged("page://b.qvp");
    ASSERT_TRUE(manager.IsSidePaneShown());
    CTarvelPaneDlg& pane_dialog = pane->GetDialog();
    ASSERT_TRUE(pane_dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    CTarvelPaneTreeCtrl& tree = pane_dialog.GetTree();
    auto focusDialog = [&] {
        owner.SetFocus();
        win32ui::PumpPendingMessages();
        pane_dialog.SetFocus();
        win32ui::PumpPendingMessages();
        return ::GetFocus();
    };
    manager.SetFocusAllowed(TRUE);
    ASSERT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(focusDialog(), pane_dialog.m_hWnd) << "no selected row";
    tree.SelectItem(tree.GetRootItem());
    win32ui::PumpPendingMessages();
    manager.SetFocusAllowed(FALSE);
    EXPECT_EQ(focusDialog(), pane_dialog.m_hWnd) << "the manager keeps the focus away";
    manager.SetFocusAllowed(TRUE);
    EXPECT_EQ(focusDialog(), tree.m_hWnd);
}

TEST_F(SidePaneManager, PageDocumentsShareTheUsersChoice) {
    manager.OnDocumentChanged("page://a.qvp");
    EXPECT_EQ(manager.GetDocumentKind(), CTarvelDockingPaneManager::kKindPage);
    EXPECT_EQ(pane->GetDialog().GetTabOrder(), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_FALSE(manager.IsSidePaneShown()) << "no choice yet: hidden";
    manager.SetShown(TRUE);
    manager.OnDocumentChanged("page://b.qvp");
    EXPECT_TRUE(manager.IsSidePaneShown());
    manager.SetShown(FALSE);
    manager.OnDocumentChanged("page://c.qvp");
    EXPECT_FALSE(manager.IsSidePaneShown());
    EXPECT_EQ(manager.GetShownOfKind(CTarvelDockingPaneManager::kKindWeb), -1) << "web documents keep their own";
    manager.OnDocumentChanged("not an address");
    EXPECT_EQ(manager.GetDocumentKind(), CTarvelDockingPaneManager::kKindPage);
}

TEST_F(SidePaneManager, HelpMenusShowAndHideThePane) {
    // In a page document the help page is not current: nothing happens.
    manager.OnDocumentChanged("page://a.qvp");
    EXPECT_FALSE(manager.SetHelpData(0, "<Menu><MenuItem Text=\"F\" Url=\"u\"/></Menu>"));
    EXPECT_FALSE(manager.IsSidePaneShown());
    manager.OnDocumentChanged("http://host/page.aspx?a=1");
    EXPECT_TRUE(manager.SetHelpData(0, "<Menu><MenuItem Text=\"Fees\" Url=\"http://h/f\" Code=\"1\"/></Menu>"));
    EXPECT_TRUE(manager.IsSidePaneShown());
    EXPECT_FALSE(manager.SetHelpData(0, "<Menu/>"));
    EXPECT_FALSE(manager.IsSidePaneShown());
}

TEST_F(SidePaneManager, ArrowCollapsesTheDockedPaneAndRestoresItsWidth) {
    manager.SetShown(TRUE);
    manager.DockSidePane();
    win32ui::PumpPendingMessages();
    manager.RecalcFrameLayout();
    CXTPDockingPaneTabbedContainer* container = pane->GetTabbedContainer();
    ASSERT_NE(container, nullptr);
    CRect before;
    container->GetWindowRect(&before);
    CTarvelPaneDlg& dlg = pane->GetDialog();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
    manager.RecalcFrameLayout();
    CRect collapsed;
    pane->GetTabbedContainer()->GetWindowRect(&collapsed);
    EXPECT_LT(collapsed.Width(), 30);
    EXPECT_TRUE(dlg.IsCollapsed());
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
    manager.RecalcFrameLayout();
    CRect after;
    pane->GetTabbedContainer()->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(dlg.GetArrowButton().GetDirection(), CPaneArrowButton::kLeft);
}

// With the tabs shown, the collapsed strip is the arrow alone: the tab row,
// which has no room left, is hidden rather than left over the arrow, so the
// arrow is seen and a press on it expands the pane again.
TEST_F(SidePaneManager, CollapsedStripShowsTheArrowAndItsPressExpands) {
    manager.SetShown(TRUE);
    manager.DockSidePane();
    manager.ShowTabs(TRUE);
    win32ui::PumpPendingMessages();
    manager.RecalcFrameLayout();
    CTarvelPaneDlg& dlg = pane->GetDialog();
    CPaneArrowButton& arrow = dlg.GetArrowButton();
    ASSERT_TRUE(dlg.GetTabCtrl().IsWindowVisible());
    auto press = [&] {
        CRect r;
        arrow.GetWindowRect(&r);
        const CPoint at = r.CenterPoint();
        EXPECT_EQ(::WindowFromPoint(at), arrow.m_hWnd) << "the arrow is the window under its own middle";
        win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateScreenMouse(WM_LBUTTONUP, at.x, at.y, 0);
        win32ui::PumpPendingMessages();
        manager.RecalcFrameLayout();
        win32ui::PumpPendingMessages();
    };
    press();
    ASSERT_TRUE(dlg.IsCollapsed());
    CRect client;
    dlg.GetClientRect(&client);
    ASSERT_EQ(client.Width(), CTarvelPaneDlg::kArrowWidth);
    EXPECT_FALSE(dlg.GetTabCtrl().IsWindowVisible()) << "no tab row over the arrow";
    EXPECT_FALSE(dlg.GetTree().IsWindowVisible());
    press();
    EXPECT_FALSE(dlg.IsCollapsed());
    EXPECT_EQ(arrow.GetDirection(), CPaneArrowButton::kLeft);
    EXPECT_TRUE(dlg.GetTabCtrl().IsWindowVisible()) << "the row comes back with the width";
    EXPECT_TRUE(dlg.GetTree().IsWindowVisible());
}

// The container's caption buttons: the kit's restore and maximise buttons
// only where the container shares its strip (never for the side pane
// alone at the left), and button 9909 when the pane's options ask for it.
TEST_F(SidePaneManager, CaptionButtonsFollowThePaneAndItsStrip) {
    manager.DockSidePane();
    win32ui::PumpPendingMessages();
    auto* container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(container, nullptr);
    CXTPDockingPaneCaptionButton maximise(XTP_IDS_DOCKINGPANE_MAXIMIZE, container);
    CXTPDockingPaneCaptionButton restore(XTP_IDS_DOCKINGPANE_RESTORE, container);
    CXTPDockingPaneCaptionButton option(CTarvelPaneTabbedContainer::kOptionButton, container);
    CXTPDockingPaneCaptionButton close(XTP_IDS_DOCKINGPANE_CLOSE, container);
    EXPECT_FALSE(container->IsCaptionButtonVisible(&maximise));
    EXPECT_FALSE(container->IsCaptionButtonVisible(&restore));
    EXPECT_FALSE(container->IsCaptionButtonVisible(&option));
    EXPECT_FALSE(container->IsCaptionButtonVisible(&close)) << "the host's pane may not close";
    const DWORD options = pane->GetOptions();
    pane->SetOptions(options | 16);
    EXPECT_TRUE(container->IsCaptionButtonVisible(&option));
    pane->SetOptions(options);
    // A closable pane shows its close button while the button's state allows.
    pane->m_closable = TRUE;
    EXPECT_TRUE(container->IsCaptionButtonVisible(&close));
    close.SetState(0);
    EXPECT_FALSE(container->IsCaptionButtonVisible(&close));
    pane->m_closable = FALSE;

    // A second pane below it in the strip: the side pane can be maximised.
    CXTPDockingPane* other = manager.CreatePane(6705, CRect(0, 0, 200, 100), xtpPaneDockBottom, pane);
    ASSERT_NE(other, nullptr);
    manager.RecalcFrameLayout();
    container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->IsCaptionButtonVisible(&maximise));
    container->OnCaptionButtonClick(&maximise);
    EXPECT_TRUE(container->IsPaneMaximized());
    EXPECT_TRUE(container->IsCaptionButtonVisible(&restore));
    EXPECT_FALSE(container->IsCaptionButtonVisible(&maximise));
    container->OnCaptionButtonClick(&restore);
    EXPECT_TRUE(container->IsPaneRestored());
    manager.DestroyPane(other);
}

// The floating side pane: a themed frame without a sizing border, its hide
// button closes it with the window, and it comes back inside the work area.
TEST_F(SidePaneManager, FloatingFrameIsThemedWithoutSizingBorder) {
    EXPECT_TRUE(manager.IsThemedFloatingFrames());
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    ASSERT_TRUE(pane->IsFloating());
    auto* mini = dynamic_cast<CTarvelPaneMiniWnd*>(pane->GetMiniWnd());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsThemed());
    EXPECT_FALSE(mini->HasSizingBorder());
    auto* container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(container, nullptr);
    CXTPDockingPaneCaptionButton hide(XTP_IDS_DOCKINGPANE_AUTOHIDE, container);
    container->OnCaptionButtonClick(&hide);
    EXPECT_FALSE(manager.IsSidePaneShown());
    EXPECT_EQ(manager.GetShownOfKind(manager.GetDocumentKind()), 0);
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(manager.IsSidePaneShown());
}

// With the tab order 0, 4 shown, a click on a tab makes its page current
// and records it as the current page of the active document kind.
TEST_F(SidePaneManager, ClickedTabIsRecordedForTheDocumentKind) {
    manager.OnDocumentChanged("http://host/page.aspx?a=1;TarvelHELP");
    manager.ShowTabs(TRUE);
    win32ui::PumpPendingMessages();
    CTarvelPaneDlg& dlg = pane->GetDialog();
    CTabCtrl& tabs = dlg.GetTabCtrl();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    ASSERT_TRUE(tabs.IsWindowVisible());
    auto click = [&](int position) {
        CRect r;
        ASSERT_TRUE(tabs.GetItemRect(position, &r));
        win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y, 0);
        win32ui::PumpPendingMessages();
    };
    click(0);
    EXPECT_EQ(dlg.GetCurrentPage(), CTarvelPaneDlg::kPageSymbol);
    EXPECT_EQ(manager.GetCurrentPageOfKind(CTarvelDockingPaneManager::kKindWeb), CTarvelPaneDlg::kPageSymbol);
    EXPECT_EQ(dlg.GetTree().GetPageId(), CTarvelPaneDlg::kPageSymbol);
    click(1);
    EXPECT_EQ(dlg.GetCurrentPage(), CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(manager.GetCurrentPageOfKind(CTarvelDockingPaneManager::kKindWeb), CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(dlg.GetTree().GetPageId(), CTarvelPaneDlg::kPageHelp);
    EXPECT_EQ(manager.GetCurrentPageOfKind(CTarvelDockingPaneManager::kKindPage), -1) << "page documents keep theirs";
}

// A page document gets back the tab last clicked in a page document, after a
// web document showed its help page; the first page document leaves the
// current page as it is and starts the record at the first tab.
TEST_F(SidePaneManager, PageDocumentsGetTheirLastTabBackAfterAWebDocument) {
    manager.OnDocumentChanged("page://a.qvp");
    EXPECT_EQ(manager.GetCurrentPageOfKind(CTarvelDockingPaneManager::kKindPage), CTarvelPaneDlg::kPageSymbol);
    manager.SetShown(TRUE);
    manager.OnDocumentChanged("page://a.qvp");
    manager.ShowTabs(TRUE);
    win32ui::PumpPendingMessages();
    CTarvelPaneDlg& dlg = pane->GetDialog();
    CTabCtrl& tabs = dlg.GetTabCtrl();
    ASSERT_EQ(tabs.GetItemCount(), 4);
    CRect r;
    ASSERT_TRUE(tabs.GetItemRect(2, &r));
    win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(dlg.GetCurrentPage(), CTarvelPaneDlg::kPageIndicator);
    EXPECT_EQ(manager.GetCurrentPageOfKind(CTarvelDockingPaneManager::kKindPage), CTarvelPaneDlg::kPageIndicator);

    manager.OnDocumentChanged("http://host/page.aspx?a=1;TarvelHELP");
    EXPECT_EQ(dlg.GetCurrentPage(), CTarvelPaneDlg::kPageHelp);
    manager.OnDocumentChanged("page://b.qvp");
    EXPECT_EQ(dlg.GetCurrentPage(), CTarvelPaneDlg::kPageIndicator);
    EXPECT_EQ(dlg.GetTabOrder(), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(dlg.GetTree().GetPageId(), CTarvelPaneDlg::kPageIndicator);
    EXPECT_TRUE(manager.IsSidePaneShown()) << "the choice to show it holds for page documents";
}

// RestoreWidth widens a docked pane narrower than its expanded width and
// leaves a wider one as it is; an auto-hidden pane is not resized.
TEST_F(SidePaneManager, RestoreWidthKeepsAWiderPaneAndAHiddenPaneIsNotResized) {
    manager.DockSidePane();
    win32ui::PumpPendingMessages();
    manager.RecalcFrameLayout();
    CXTPDockingPaneTabbedContainer* container = pane->GetTabbedContainer();
    ASSERT_NE(container, nullptr);
    const int extra = manager.GetStripThickness(container) - pane->GetDockedSize().cx;
    manager.SetStripThickness(container, 320 + extra);
    manager.RecalcFrameLayout();
    manager.RestoreWidth();
    manager.RecalcFrameLayout();
    EXPECT_EQ(manager.GetStripThickness(pane->GetTabbedContainer()), 320 + extra) << "a wider pane keeps its width";
    manager.SetStripThickness(pane->GetTabbedContainer(), 120 + extra);
    manager.RecalcFrameLayout();
    manager.RestoreWidth();
    manager.RecalcFrameLayout();
    EXPECT_EQ(manager.GetStripThickness(pane->GetTabbedContainer()), pane->m_expandedWidth + extra);
    EXPECT_EQ(pane->GetDockedSize().cx, pane->m_expandedWidth);

    manager.HidePane(pane);
    ASSERT_TRUE(pane->IsHidden());
    const CSize size = pane->GetDockedSize();
    manager.ResizeSidePane(10, FALSE);
    EXPECT_EQ(pane->GetDockedSize(), size);
    EXPECT_EQ(pane->m_collapsedWidth, 10) << "unchanged from its start";
}

// The hide button's tip reads "hide" while the pane is shown and "show"
// while it is auto-hidden; a button the kit has no text for gets no tip.
// An auto-hidden pane leaves no tab strip: the frame keeps its whole width.
TEST_F(SidePaneManager, HideButtonTipFollowsThePaneAndAnAutoHiddenPaneTakesNoRoom) {
    manager.DockSidePane();
    win32ui::PumpPendingMessages();
    manager.RecalcFrameLayout();
    auto* container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
    ASSERT_NE(container, nullptr);
    container->Relayout();
    CXTPDockingPaneCaptionButton* hide = container->FindCaptionButton(XTP_IDS_DOCKINGPANE_AUTOHIDE);
    ASSERT_NE(hide, nullptr);
    ASSERT_FALSE(hide->GetRect().IsRectEmpty());
    const auto tipAt = [&](CPoint at, INT_PTR& hit) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        hit = container->OnToolHitTest(at, &ti);
        std::string text = ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK ? ti.lpszText : "";
        if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) std::free(ti.lpszText);
        return text;
    };
    INT_PTR hit = 0;
    EXPECT_EQ(tipAt(hide->GetRect().CenterPoint(), hit), Text(62917));
    EXPECT_EQ(hit, static_cast<INT_PTR>(XTP_IDS_DOCKINGPANE_AUTOHIDE));
    EXPECT_FALSE(Text(62917).empty());
    // A closable pane shows its close button, which has no text here.
    pane->m_closable = TRUE;
    container->Relayout();
    CXTPDockingPaneCaptionButton* close = container->FindCaptionButton(XTP_IDS_DOCKINGPANE_CLOSE);
    ASSERT_NE(close, nullptr);
    ASSERT_FALSE(close->GetRect().IsRectEmpty());
    EXPECT_EQ(tipAt(close->GetRect().CenterPoint(), hit), "");
    EXPECT_EQ(hit, -1);
    pane->m_closable = FALSE;
    container->Relayout();

    CRect client;
    owner.GetClientRect(&client);
    manager.OnDocumentChanged("http://host/page.aspx?a=1");   // no help marker: auto-hidden
    ASSERT_TRUE(pane->IsHidden());
    manager.RecalcFrameLayout();
    win32ui::PumpPendingMessages();
    CXTPDockingPaneAutoHidePanel* panel = manager.GetAutoHidePanel(xtpPaneDockLeft, FALSE);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<CTarvelPaneAutoHidePanel*>(panel), nullptr);
    ASSERT_TRUE(panel->GetSafeHwnd());
    CRect rc;
    panel->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 0);
    EXPECT_FALSE(panel->IsWindowVisible());
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = client;
    manager.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    panel->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), client) << "no strip and no tab row for the auto-hidden pane";
}

// An auto-hidden pane that the kit slides out (its ShowPane) survives the
// layout the slide itself asks for; the layout after it, with the window
// shown, closes it again. The floating command then brings a pane closed
// from there up floating.
TEST_F(SidePaneManager, AutoHiddenPaneSlidesOutAndTheFloatingCommandFloatsIt) {
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    ASSERT_TRUE(pane->IsFloating());
    manager.HideSidePane();
    manager.DockSidePane();
    ASSERT_TRUE(pane->IsDocked());
    manager.OnDocumentChanged("http://host/page.aspx?a=1");   // no help marker: auto-hidden
    ASSERT_TRUE(pane->IsHidden());
    manager.ShowPane(pane, FALSE);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(pane->IsHidden());
    EXPECT_EQ(manager.GetExpandedPane(), nullptr) << "no slid-out window stays";
    CXTPDockingPaneAutoHidePanel* panel = manager.GetAutoHidePanel(xtpPaneDockLeft, FALSE);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(dynamic_cast<CTarvelPaneAutoHidePanel*>(panel)->HasActiveWindow());

    // The page takes its menu away (closed from auto-hide); the user floats it.
    manager.HideSidePane();
    ASSERT_TRUE(pane->IsClosed());
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(manager.IsSidePaneShown());
}

// From an auto-hidden pane (a web page without the help marker), docking
// and floating bring it up where asked.
TEST_F(SidePaneManager, AutoHiddenPaneDocksOrFloatsWhenAsked) {
    for (const bool floating : {false, true}) {
        manager.DockSidePane();
        manager.OnDocumentChanged("http://host/page.aspx?a=1");
        ASSERT_TRUE(pane->IsHidden()) << floating;
        if (floating)
            manager.FloatSidePane(CRect(100, 100, 300, 500));
        else
            manager.DockSidePane();
        win32ui::PumpPendingMessages();
        EXPECT_EQ(pane->IsFloating(), floating);
        EXPECT_EQ(pane->IsDocked(), !floating);
        EXPECT_TRUE(manager.IsSidePaneShown()) << floating;
        manager.HideSidePane();
    }
}

// The docked container's hide button tells the frame that the pane is
// closing (action 2, not cancelled): a pane that may not close stays docked
// (the frame collapses it), a closable one is hidden (auto-hidden) first.
TEST_F(SidePaneManager, HideButtonHidesAClosablePaneAndTellsTheFrame) {
    for (const bool closable : {false, true}) {
        manager.SetClosable(closable ? TRUE : FALSE);
        manager.DockSidePane();
        win32ui::PumpPendingMessages();
        auto* container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
        ASSERT_NE(container, nullptr) << closable;
        CXTPDockingPaneCaptionButton hide(XTP_IDS_DOCKINGPANE_AUTOHIDE, container);
        owner.paneActions.clear();
        container->OnCaptionButtonClick(&hide);
        ASSERT_FALSE(owner.paneActions.empty()) << closable;
        EXPECT_EQ(owner.paneActions.back().first, static_cast<int>(xtpPaneActionClosing)) << closable;
        EXPECT_EQ(owner.paneActions.back().second, pane) << closable;
        if (closable)
            EXPECT_TRUE(pane->IsHidden());
        else
            EXPECT_TRUE(pane->IsDocked());
        manager.HideSidePane();
    }
    manager.SetClosable(FALSE);
}

// A web document without the help marker hides the pane also when it
// floats (a floating pane cannot auto-hide: it closes); the marker brings it
// back docked.
TEST_F(SidePaneManager, AWebDocumentWithoutTheMarkerHidesAFloatingPane) {
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    ASSERT_TRUE(pane->IsFloating());
    ASSERT_TRUE(manager.IsSidePaneShown());
    manager.OnDocumentChanged("http://host/page.aspx?a=1");
    EXPECT_FALSE(manager.IsSidePaneShown());
    CWnd* mini = pane->GetMiniWnd();
    EXPECT_FALSE(mini && mini->GetSafeHwnd() && mini->IsWindowVisible()) << "no floating window left on screen";
    manager.OnDocumentChanged("http://host/page.aspx?a=1;TarvelHELP");
    EXPECT_TRUE(manager.IsSidePaneShown());
    EXPECT_TRUE(pane->IsDocked());
}

TEST_F(SidePaneManager, FloatingPaneIsNotResized) {
    manager.FloatSidePane(CRect(100, 100, 300, 500));
    ASSERT_TRUE(pane->IsFloating());
    const CSize size = pane->GetDockedSize();
    manager.ResizeSidePane(10, FALSE);
    EXPECT_EQ(pane->GetDockedSize(), size);
}

} // namespace

namespace {

TEST_F(SidePaneManager, ScreenWithoutPagesHidesAShownPaneAndBringsItBack) {
    manager.HideForScreen();
    manager.RestoreAfterScreen();
    EXPECT_FALSE(manager.IsSidePaneShown()) << "a hidden pane stays hidden";
    manager.DockSidePane();
    manager.HideForScreen();
    EXPECT_FALSE(manager.IsSidePaneShown());
    manager.RestoreAfterScreen();
    EXPECT_TRUE(pane->IsDocked());
}

// A pane installed for later is made, once, by the first call that asks for
// it, and hands itself to the made handler; a pane made at once does not.
TEST_F(SidePane, AnInstalledPaneIsMadeByTheFirstAsk) {
    dialog.DestroyWindow();
    owner.ShowWindow(SW_SHOWNA);
    CTarvelDockingPaneManager later;
    int made = 0;
    later.SetPaneMadeHandler([&](CTarvelPane& pane) {
        ++made;
        EXPECT_TRUE(pane.GetDialog().GetSafeHwnd());
        EXPECT_TRUE(pane.IsClosed());
    });
    ASSERT_TRUE(later.InstallSidePane(&owner, CTarvelDockingPaneManager::kTitleString));
    EXPECT_TRUE(later.IsSidePanePending());
    EXPECT_FALSE(later.InstallSidePane(&owner, CTarvelDockingPaneManager::kTitleString)) << "one side pane";
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(later.IsSidePaneShown());   // not made: not shown, and still not made
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(later.IsSidePanePending());
    later.RefreshFonts();                    // acts on the pane: makes it
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(later.IsSidePanePending());
    CTarvelPane* pane = later.GetSidePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(later.MakeSidePane());
    EXPECT_EQ(later.GetSidePane(), pane);
    EXPECT_EQ(made, 1);
    later.DestroyAll();
}

} // namespace

// A double click on a folder's label opens it once: the first press opens
// it, the double click itself is ignored, so the icon and the open state
// stay together.
TEST_F(SidePane, DoubleClickOnAFolderOpensItOnce) {
    dialog.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(dialog.SelectPage(CTarvelPaneDlg::kPageIndicator));
    HTREEITEM category = Tree().GetRootItem();
    ASSERT_NE(category, nullptr);
    CRect label;
    ASSERT_TRUE(Tree().GetItemRect(category, &label, TRUE));
    const CPoint at = label.CenterPoint();
    for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        const bool left = down == WM_LBUTTONDOWN;
        const WPARAM held = left ? MK_LBUTTON : MK_RBUTTON;
        const UINT up = left ? WM_LBUTTONUP : WM_RBUTTONUP;
        const UINT dbl = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
        const BOOL wasOpen = (Tree().GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        win32ui::SimulateMouse(Tree().m_hWnd, down, at.x, at.y, held);
        win32ui::SimulateMouse(Tree().m_hWnd, up, at.x, at.y, 0);
        win32ui::SimulateMouse(Tree().m_hWnd, dbl, at.x, at.y, held);
        win32ui::SimulateMouse(Tree().m_hWnd, up, at.x, at.y, 0);
        win32ui::PumpPendingMessages();
        const BOOL open = (Tree().GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        EXPECT_NE(open, wasOpen) << (left ? "left" : "right") << " double click toggles once";
        EXPECT_EQ(tarvelpane::ItemImage(&Tree(), category), open ? 0 : 1) << "the icon follows the state";
        EXPECT_EQ(Tree().GetChildItem(category) != nullptr, open != FALSE);
        EXPECT_EQ(Tree().GetSelectedItem(), category);
    }
}

// The layout: the arrow strip 10 pixels wide at the right edge, 40 high about
// the middle (cut to the client area when it is lower); the tab row over the
// work area from 2 to the strip, from 5 down; the tree below the row's first
// tab and 5 more, or 5 below the work area's top with the tabs hidden. A
// press on the arrow collapses the pane and turns the arrow.
TEST_F(SidePane, LayoutPlacesTheArrowTheTabRowAndTheTree) {
    owner.ShowWindow(SW_SHOWNA);
    dialog.ShowWindow(SW_SHOWNA);
    auto placed = [&](CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    };
    struct Case {
        int width, height;
        BOOL tabs;
        CRect arrow;
    };
    const Case cases[] = {
        {210, 600, TRUE, CRect(200, 280, 210, 320)},
        {210, 600, FALSE, CRect(200, 280, 210, 320)},
        {180, 30, TRUE, CRect(170, 0, 180, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.tabs ? " tabs" : " help only"));
        dialog.MoveWindow(0, 0, c.width, c.height);
        dialog.ShowTabs(c.tabs);
        win32ui::PumpPendingMessages();
        CRect client;
        dialog.GetClientRect(&client);
        ASSERT_EQ(client.Width(), c.width);
        EXPECT_EQ(placed(dialog.GetArrowButton()), c.arrow);
        const CRect tree = placed(Tree());
        EXPECT_EQ(tree.left, 2);
        EXPECT_EQ(tree.right, c.width - CTarvelPaneDlg::kArrowWidth);
        if (c.tabs) {
            EXPECT_TRUE(dialog.GetTabCtrl().IsWindowVisible());
            EXPECT_EQ(placed(dialog.GetTabCtrl()), CRect(2, 5, c.width - CTarvelPaneDlg::kArrowWidth, c.height));
            CRect first;
            ASSERT_TRUE(dialog.GetTabCtrl().GetItemRect(0, &first));
            EXPECT_EQ(tree.top, std::min(5 + first.Height() + 5, c.height));
        } else {
            EXPECT_FALSE(dialog.GetTabCtrl().IsWindowVisible());
            EXPECT_TRUE(placed(dialog.GetTabCtrl()).IsRectEmpty());
            EXPECT_EQ(tree.top, 10);
        }
        EXPECT_EQ(tree.bottom, c.height);
        EXPECT_EQ(Tree().IsWindowVisible() != FALSE, !tree.IsRectEmpty());
    }

    dialog.MoveWindow(0, 0, 210, 600);
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(dialog.IsCollapsed());
    const CPoint middle = placed(dialog.GetArrowButton()).CenterPoint() - CPoint(200, 280);
    win32ui::SimulateMouse(dialog.GetArrowButton().m_hWnd, WM_LBUTTONDOWN, middle.x, middle.y, MK_LBUTTON);
    win32ui::SimulateMouse(dialog.GetArrowButton().m_hWnd, WM_LBUTTONUP, middle.x, middle.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(dialog.IsCollapsed());
    EXPECT_EQ(dialog.GetArrowButton().GetDirection(), CPaneArrowButton::kRight);
}
