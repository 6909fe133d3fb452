// The quote-list pane's group combo on the simulated exchange: the groups
// chosen in the settings as its entries, the move of a list outside them to
// the first group's list, the switch of the pane's list from it, the lists
// the pane refuses while groups are chosen, the stacked field rows of a
// column set and the pane-frame caption.
#include "quotepane_fixture.h"
#include "client_picture.h"

#include "common/stock/stocklist.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvcombos.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace panetest {
namespace {

using sorvik::test::ClientPicture;
using QuoteGroups = QuotePaneFixture;

// One group of the settings. The id is a borrowed pointer: where it comes from market.id.c_str(),
// that Market has to outlive the Group.
struct Group {
    int kind;
    const char* id;
};

// The settings take the groups and the chosen positions.
void SetGroups(CQuoteModeData* data, const std::vector<Group>& groups, const std::vector<UINT>& chosen) {
    // The types and the ids are parallel arrays, one entry of each per group, so they are cleared
    // and filled together. The selected groups are positions in those arrays, and their order is
    // the order of the combo's entries. With groups A and B, chosen {1, 0} offers B first.
    data->GetGroupTypes().RemoveAll();
    data->GetGroupIDs().RemoveAll();
    data->GetSelectedGroups().RemoveAll();
    for (const Group& g : groups) {
        data->GetGroupTypes().Add(static_cast<UINT>(g.kind));
        data->GetGroupIDs().Add(CString(g.id));
    }
    for (UINT p : chosen) data->GetSelectedGroups().Add(p);
}

// Reads the entries from top to bottom, so that a whole combo can be compared with one vector,
// order included.
std::vector<std::string> Entries(CComboBox* combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

std::string Text(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }

// The first market group of the exchange with its first sub-group.
struct Market {
    // The strings stay empty when no group qualifies, so an empty id means that none was found.
    std::string id, name, firstSub;
};
// Walks the top level, which a null parent handle stands for, and takes the first group that has
// sub-groups, can be opened and has a readable first child. The callers join id and firstSub with
// a comma to name the list of that sub-group.
Market FirstMarket(CQVSymbolListMgr* lists) {
    Market m;
    for (int i = 0; i < lists->GetGroupCount(1, nullptr); ++i) {
        GroupInfo top{};
        void* handle = nullptr;
        // The order of the conditions matters: GetGroupInfo fills top before its id is used, and
        // the children are counted only once the handle has been set.
        if (!lists->GetGroupInfo(1, nullptr, i, &top) || !top.hasSubGroups ||
            !lists->GetGroupHandle(1, top.id, &handle, 1) || lists->GetGroupCount(1, handle) < 1)
            continue;
        GroupInfo sub{};
        if (!lists->GetGroupInfo(1, handle, 0, &sub)) continue;
        m.id = top.id;
        m.name = top.caption;
        m.firstSub = sub.id;
        return m;
    }
    return m;
}

// The cases share one pane, so each sets the list, the lock and the groups anew. LoadGroupNames
// runs before FillGroupCombo, which adds the chosen groups and selects the one that holds the
// current list. When none holds it, the pane's list itself moves to the first list of the first
// group.
TEST_F(QuoteGroups, TheComboOffersTheChosenGroupsInTheirOrderAndSelectsTheListsGroup) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const Market market = FirstMarket(mgr->GetSymbolListMgr());
    ASSERT_FALSE(market.id.empty()) << "a market group with groups";
    // One case below relies on the trade service's group being empty, so the test stops here if it
    // is not.
    ASSERT_EQ(mgr->GetSymbolListMgr()->GetQVSymbolListCount(LISTTYPE_TS), 0) << "no trade-service lists here";
    const std::string user = Text(46101);
    const std::string q200 = "Q200";
    // The list id of a sub-group: the market's id, a comma and the sub-group's id.
    const std::string moved = market.id + "," + market.firstSub;
    const struct {
        const char* what;
        std::vector<Group> groups;
        std::vector<UINT> chosen;
        bool lockGroup;
        std::vector<std::string> entries;
        // An index into the combo and not into the stored groups. In the second case the chosen
        // order {1, 0} puts the market first, so the user's lists are entry 1.
        int selected;
        // Refers to q200 or moved above, so both have to live as long as the table.
        const std::string& list;   // the settings' list afterwards
        // Expected in the one case where the trade service's empty group comes before the match.
        // The unnamed group that is left out in the case after it does not set it.
        bool notifyPage;
    } cases[] = {
        {"user lists then a market", {{1, ""}, {2, market.id.c_str()}}, {0, 1}, false, {user, market.name}, 0, q200,
         false},
        {"the chosen order, not the stored one", {{1, ""}, {2, market.id.c_str()}}, {1, 0}, false,
         {market.name, user}, 1, q200, false},
        // The trade service has no lists: its group is left out and the
        // user's lists keep their own entry.
        {"a match behind a group without lists", {{6, ""}, {1, ""}}, {0, 1}, false, {user}, 0, q200, true},
        {"a group without a name is left out", {{2, "NOSUCH"}, {1, ""}}, {0, 1}, false, {user}, 0, q200, false},
        {"a list outside the groups moves to the first group's", {{2, market.id.c_str()}}, {0}, false,
         {market.name}, 0, moved, false},
        {"a locked group is shown but cannot be changed", {{1, ""}}, {0}, true, {user}, 0, q200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CQuoteModeData* data = pane->GetQuoteModeData();
        CListID q200list(LISTTYPE_USER, "Q200");
        // Back to Q200 for each case, since a case that moves the list would otherwise pass its
        // own list on to the next.
        data->SetListID(q200list);
        data->SetLockGroup(c.lockGroup);
        SetGroups(data, c.groups, c.chosen);
        pane->LoadGroupNames();
        EXPECT_TRUE(pane->FillGroupCombo());
        CQVCustomizeComboBox* combo = pane->GetGroupCombo();
        EXPECT_EQ(Entries(combo), c.entries);
        EXPECT_EQ(combo->GetCurSel(), c.selected);
        EXPECT_EQ(std::string(data->GetListID(0)->GetID().GetString()), c.list);
        EXPECT_EQ(pane->IsNotifyPage(), c.notifyPage);
        EXPECT_EQ(combo->IsWindowEnabled() != FALSE, !c.lockGroup);
    }
    // No chosen group: an empty combo, and the list combo alone at the left.
    SetGroups(pane->GetQuoteModeData(), {{1, ""}}, {});
    EXPECT_FALSE(pane->FillGroupCombo());
    EXPECT_EQ(pane->GetGroupCombo()->GetCount(), 0);
}

// Choosing a group shows that group's first list, whatever was shown before: entry 1 leads to the
// market's first sub-group, and going back to entry 0 leads to the first of the user's lists. The
// list combo follows and offers the lists of the chosen group.
TEST_F(QuoteGroups, ChoosingAGroupShowsItsFirstListAndTheComboSitsLeftOfTheListCombo) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const Market market = FirstMarket(mgr->GetSymbolListMgr());
    ASSERT_FALSE(market.id.empty());
    CQuoteModeData* data = pane->GetQuoteModeData();
    SetGroups(data, {{1, ""}, {2, market.id.c_str()}}, {0, 1});
    pane->LoadGroupNames();
    ASSERT_TRUE(pane->FillGroupCombo());
    // The size message makes the pane place its combos now that the group combo has entries, so
    // the positions are read after it.
    pane->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 400));
    CRect group, list;
    pane->GetGroupCombo()->GetWindowRect(&group);
    pane->GetListCombo()->GetWindowRect(&list);
    // GetWindowRect gives screen coordinates, while the expected positions are relative to the
    // pane.
    pane->ScreenToClient(&group);
    pane->ScreenToClient(&list);
    EXPECT_TRUE(pane->GetGroupCombo()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(group.left, 0);
    EXPECT_EQ(group.Width(), 150);
    // The group combo ends at 150, so the list combo starts at 156.
    EXPECT_EQ(list.left, group.right + 6);

    pane->ChooseGroupItem(1);
    EXPECT_EQ(data->GetListID(0)->GetType(), LISTTYPE_GROUP);
    EXPECT_EQ(std::string(data->GetListID(0)->GetID().GetString()), market.id + "," + market.firstSub);
    ASSERT_NE(pane->GetStockList(), nullptr);
    EXPECT_GT(pane->GetStockList()->GetCount(), 0);
    EXPECT_EQ(pane->GetGroupCombo()->GetCurSel(), 1);
    // The list combo offers the market and its groups, with the group shown.
    CQVCustomizeComboBox* lists = pane->GetListCombo();
    ASSERT_GT(lists->GetCount(), 1);
    CString shown;
    lists->GetLBText(lists->GetCurSel(), shown);
    CString subName;
    // The name is looked up by the sub-group's id alone, without the market and the comma that the
    // list id has.
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetGroupName(1, market.firstSub.c_str(), subName, 0));
    EXPECT_EQ(shown, subName);

    pane->ChooseGroupItem(0);
    EXPECT_EQ(data->GetListID(0)->GetType(), LISTTYPE_USER);
    EXPECT_EQ(pane->GetGroupCombo()->GetCurSel(), 0);
    QVSymbolListInfo first{};
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetQVSymbolListInfo(0, &first, LISTTYPE_USER));
    EXPECT_STREQ(data->GetListID(0)->GetID().GetString(), first.id);
}

// A new list arrives as kMsgPaneSymbolList with a pointer to its CListID. The answer alone does
// not tell whether the list changed: one outside the groups gets 0, but one in another chosen
// group gets 1 while a locked pane keeps its own. That is why the settings' list is compared after
// each message.
TEST_F(QuoteGroups, WhileGroupsAreChosenAListOutsideThemOrAnotherLockedGroupIsRefused) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const Market market = FirstMarket(mgr->GetSymbolListMgr());
    ASSERT_FALSE(market.id.empty());
    CQuoteModeData* data = pane->GetQuoteModeData();
    SetGroups(data, {{1, ""}}, {0});
    pane->LoadGroupNames();
    ASSERT_TRUE(pane->FillGroupCombo());
    // A local is enough for the pointer, because SendMessage returns only after the message has
    // been handled.
    CListID outside(LISTTYPE_GROUP, market.id.c_str());
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&outside), 0), 0);
    EXPECT_STREQ(data->GetListID(0)->GetID().GetString(), "Q200");
    // A user list is in the group of the user's lists, also when it is locked.
    data->SetLockGroup(true);
    // QSUB is a user list like Q200 and so in the same group. The lock fixes the group, not the
    // list within it.
    CListID other(LISTTYPE_USER, "QSUB");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&other), 0), 1);
    EXPECT_STREQ(data->GetListID(0)->GetID().GetString(), "QSUB");
    // The count shows that the pane has loaded QSUB and not merely stored its id.
    EXPECT_EQ(pane->GetStockList()->GetCount(), 30);

    // A locked market group keeps the pane in that market.
    SetGroups(data, {{2, market.id.c_str()}, {2, "OTHER"}}, {0, 1});
    pane->LoadGroupNames();
    // The list is QSUB at this point, which is in neither market, so filling the combo moves the
    // pane to the market's first sub-group. That list is what before holds.
    pane->FillGroupCombo();
    const CString before = data->GetListID(0)->GetID();
    ASSERT_EQ(std::string(before.GetString()), market.id + "," + market.firstSub);
    // OTHER is one of the chosen groups, so here it is the lock, and not the choice of groups,
    // that keeps the pane where it is.
    CListID elsewhere(LISTTYPE_GROUP, "OTHER,X");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&elsewhere), 0), 1);
    EXPECT_EQ(data->GetListID(0)->GetID(), before);
    // A symbol list lock refuses every list.
    data->SetLockGroup(false);
    data->SetLockSymbol(1);
    CListID user(LISTTYPE_USER, "Q200");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&user), 0), 0);
    EXPECT_EQ(data->GetListID(0)->GetID(), before);
}

// The symbol of a symbol menu waits to be offered to a list; with none
// waiting nothing is offered or shown. A symbol the pane holds becomes its
// current symbol; one it does not hold changes nothing.
TEST_F(QuoteGroups, TheMenuSymbolWaitsToBeOfferedToAList) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    EXPECT_TRUE(pane->GetMenuSymbol().IsEmpty());
    EXPECT_FALSE(pane->OfferAddMenuSymbol());
    pane->SetMenuSymbol("2330.TW");
    EXPECT_EQ(pane->GetMenuSymbol(), "2330.TW");
    const int selected = pane->GetSelectedRow();
    // Neither an unknown symbol nor an empty one may move the selection or replace the symbol that
    // is waiting.
    pane->SelectMenuSymbol("NOSUCH.TW");
    pane->SelectMenuSymbol("");
    EXPECT_EQ(pane->GetSelectedRow(), selected);
    EXPECT_EQ(pane->GetMenuSymbol(), "2330.TW");
}

// SplitGroupText cuts at the first comma only, and without a comma the whole text is the group.
// GroupSettingsDiffer looks at the kinds, the ids with their case, and the chosen positions with
// their order.
TEST_F(QuoteGroups, GroupTextsSplitAtTheFirstCommaAndGroupSettingsCompare) {
    const struct {
        const char* text;
        const char* group;
        const char* sub;
    } splits[] = {{"TSE", "TSE", ""}, {"TSE,01", "TSE", "01"}, {"A,B,C", "A", "B,C"}, {"", "", ""}, {",X", "", "X"}};
    for (const auto& s : splits) {
        // Both start with a text, so a part that is merely left alone instead of emptied shows up
        // as "stale".
        CString group = "stale", sub = "stale";
        CQuotePaneWnd::SplitGroupText(s.text, group, sub);
        EXPECT_STREQ(group.GetString(), s.group) << s.text;
        EXPECT_STREQ(sub.GetString(), s.sub) << s.text;
    }
    const struct {
        const char* what;
        std::vector<Group> groups;
        std::vector<UINT> chosen;
        bool differs;
    } compares[] = {
        {"the same", {{1, ""}, {2, "TSE"}}, {1, 0}, false},
        {"another id", {{1, ""}, {2, "OTC"}}, {1, 0}, true},
        {"a group more", {{1, ""}, {2, "TSE"}, {3, "S"}}, {1, 0}, true},
        {"another order", {{1, ""}, {2, "TSE"}}, {0, 1}, true},
        {"one chosen less", {{1, ""}, {2, "TSE"}}, {1}, true},
        {"an id in another case", {{1, ""}, {2, "tse"}}, {1, 0}, true},
        {"the same id of another kind", {{1, ""}, {3, "TSE"}}, {1, 0}, true},
    };
    // before is the same in each case, and each row but the first changes one thing in after, so a
    // failure points at the part that was not compared.
    for (const auto& c : compares) {
        CQuoteModeData before, after;
        SetGroups(&before, {{1, ""}, {2, "TSE"}}, {1, 0});
        SetGroups(&after, c.groups, c.chosen);
        EXPECT_EQ(CQuotePaneWnd::GroupSettingsDiffer(before, after) != FALSE, c.differs) << c.what;
    }
}

// The test calls neither LoadGroupNames nor FillGroupCombo here: ApplyModeData has to do their
// work. Q200 is outside the one chosen market, so applying the settings also moves the list to the
// market's first sub-group and loads its symbols.
TEST_F(QuoteGroups, NewGroupsInTheSettingsRefillTheCombo) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const Market market = FirstMarket(mgr->GetSymbolListMgr());
    ASSERT_FALSE(market.id.empty());
    EXPECT_EQ(pane->GetGroupCombo()->GetCount(), 0);
    CQuoteModeData next;
    // next is a copy, so the pane still holds its old groups when the new ones are applied.
    next.CopyFrom(*pane->GetQuoteModeData());
    SetGroups(&next, {{2, market.id.c_str()}}, {0});
    pane->ApplyModeData(&next);
    EXPECT_EQ(Entries(pane->GetGroupCombo()), std::vector<std::string>{market.name});
    CQuoteModeData* data = pane->GetQuoteModeData();
    EXPECT_EQ(data->GetListID(0)->GetType(), LISTTYPE_GROUP);
    EXPECT_EQ(std::string(data->GetListID(0)->GetID().GetString()), market.id + "," + market.firstSub);
    EXPECT_GT(pane->GetStockList()->GetCount(), 0);
}

// A column such as 48/52/79 stacks three fields, and a timer tick moves all grids of the pane to
// the next row together. The deepest column sets the number of rows. A column with fewer stays at
// its last one: 78/49 shows 49 in row 1 and also in row 2, and returns to 78 when the rows start
// over.
TEST_F(QuoteGroups, AColumnSetOfStackedRowsShowsItsNextRowOnEachTick) {
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ2", "Stacked", 3, "1,2,48/52/79,78/49"));
    ASSERT_NE(MakePane("Q200", 1, 2, 20), nullptr);
    CQuoteModeData next;
    next.CopyFrom(*pane->GetQuoteModeData());
    next.SetTitleListID("UQ2");
    pane->ApplyModeData(&next);
    ASSERT_EQ(pane->GetGridCount(), 2);
    const struct {
        // The title row after the tick and the fields then shown in columns 2 and 3. With three
        // rows the ticks lead to 1, 2, 0 and 1 again.
        int row, price, change;
    } steps[] = {{1, 52, 49}, {2, 79, 49}, {0, 48, 78}, {1, 52, 49}};
    EXPECT_EQ(pane->GetTitleRow(), 0);
    EXPECT_EQ(pane->GetGrid(1)->GetColumnField(2), 48);
    for (const auto& s : steps) {
        // The timer message is sent directly with the timer's id, so the test does not wait for
        // real time to pass.
        pane->SendMessage(WM_TIMER, CQuotePaneWnd::kTitleRowTimer, 0);
        EXPECT_EQ(pane->GetTitleRow(), s.row);
        for (int g = 0; g < pane->GetGridCount(); ++g) {
            EXPECT_EQ(pane->GetGrid(g)->GetSubTitle(), s.row);
            EXPECT_EQ(pane->GetGrid(g)->GetColumnField(2), s.price);
            EXPECT_EQ(pane->GetGrid(g)->GetColumnField(3), s.change);
        }
    }
    // A new column set starts again from its first row; one of a single
    // row stays there.
    next.SetTitleListID("UQ");
    // The four ticks left the pane at row 1, so the 0 below shows that a new column set resets the
    // row.
    pane->ApplyModeData(&next);
    EXPECT_EQ(pane->GetTitleRow(), 0);
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kTitleRowTimer, 0);
    EXPECT_EQ(pane->GetTitleRow(), 0);
    EXPECT_EQ(pane->GetGrid(0)->GetColumnField(2), 48);
}

// The pane's title is the list's name followed by the mode's, and GetListCaption gives the list's
// name alone. The two part for LISTTYPE_ALL: the title takes the name of the default user list,
// while the caption is string 46103.
TEST_F(QuoteGroups, TheFrameCaptionNamesTheListBeforeTheMode) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const Market market = FirstMarket(mgr->GetSymbolListMgr());
    ASSERT_FALSE(market.id.empty());
    const std::string mode = Text(kStrModeNameFirst + 4);
    int index = -1;
    QVSymbolListInfo fallback{};
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetDefaultListIdx(&index));
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetQVSymbolListInfo(index, &fallback, LISTTYPE_USER));
    const std::string fallbackName = fallback.name;
    CString subName;
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetGroupName(1, market.firstSub.c_str(), subName, 0));
    const struct {
        int kind;
        std::string id;
        std::string caption, listCaption;
    } cases[] = {
        {LISTTYPE_USER, "QSUB", "Headed " + mode, "Headed"},
        {LISTTYPE_GROUP, market.id, market.name + " " + mode, market.name},
        {LISTTYPE_GROUP, market.id + "," + market.firstSub, std::string(subName.GetString()) + " " + mode,
         subName.GetString()},
        {LISTTYPE_ALL, "", fallbackName + " " + mode, Text(46103)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CListID list(c.kind, c.id.c_str());
        // The captions are worked out from the list in the settings, so setting it there is enough
        // and the pane needs no message.
        pane->GetQuoteModeData()->SetListID(list);
        CString caption;
        pane->GetPaneTitle(&caption, FALSE);
        EXPECT_EQ(std::string(caption.GetString()), c.caption);
        EXPECT_EQ(std::string(pane->GetListCaption().GetString()), c.listCaption);
    }
    // A new list renames the frame's tab.
    CListID headed(LISTTYPE_USER, "QSUB");
    CListID q200(LISTTYPE_USER, "Q200");
    // The loop leaves LISTTYPE_ALL in the settings. Starting from Q200 makes the message below a
    // move from one user list to another.
    pane->GetQuoteModeData()->SetListID(q200);
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&headed), 0);
    CMultiDocTabCtrl* tabs = frame->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->GetItemCount(), 0);
    EXPECT_EQ(std::string(tabs->GetItemText(0).GetString()), "Headed " + mode);
}

// Without SORVIK_PICTURES the pane is still built and switched in both editions, and only the
// drawing is left out. The edition is selected before MakePane, so the pane is made with its
// texts.
TEST_F(QuoteGroups, PictureOfTheGroupCombo) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        ASSERT_NE(MakePane("Q200", 1, 1, 12, true, 760), nullptr);
        const Market market = FirstMarket(mgr->GetSymbolListMgr());
        SetGroups(pane->GetQuoteModeData(), {{1, ""}, {2, market.id.c_str()}}, {0, 1});
        pane->LoadGroupNames();
        pane->FillGroupCombo();
        // A market's group in one edition, the user's lists in the other.
        pane->ChooseGroupItem(edition == sorvik::res::Edition::Simplified ? 0 : 1);
        Run(10);
        if (folder && *folder) {
            host->ShowWindow(SW_SHOW);
            pane->ShowWindow(SW_SHOW);
            pane->Invalidate(FALSE);
            pane->GetGrid(0)->Invalidate(FALSE);
            // Showing the windows leaves messages waiting. They are handled first, and then the
            // pane and its grid are painted, so the picture has no part still to be drawn.
            win32ui::PumpPendingMessages();
            pane->ShowWindow(SW_SHOW);
            pane->UpdateWindow();
            pane->GetGrid(0)->UpdateWindow();
            // Does nothing when the folder is already there, so the second edition can repeat it.
            std::filesystem::create_directories(folder);
            const std::string name = edition == sorvik::res::Edition::Simplified ? "/quote_pane_groups_cn.png"
                                                                                  : "/quote_pane_groups.png";
            EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + name).c_str()));
            host->ShowWindow(SW_HIDE);
        }
        // Each edition gets a pane of its own, so this one goes before the loop makes the next.
        TearDownPane();
    }
    // The loop ends on the Simplified edition, and the choice would otherwise outlast this test.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}


// The pane's list id: the settings' checked one, but the unchecked one for a
// trade service's list (kind 6) whatever is asked.
TEST_F(QuoteGroups, ATradeServiceListIsTakenUnchecked) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    // Notes the flag the pane asks with and passes the call on, so the returned list is still the
    // real one. asked starts at -1, which no case expects, so a pane that does not ask at all
    // fails.
    struct AskingData : CQuoteModeData {
        CListID* GetListID(int flag) override {
            asked = flag;
            return CQuoteModeData::GetListID(flag);
        }
        int asked = -1;
    };
    const struct {
        int kind;
        const char* id;
        // index is what the pane is asked for and asked what must reach the settings. A user list
        // passes the value on, 1 as 1 and 0 as 0; for kind 6 both 1 and 3 arrive as 0.
        int index, asked;
    } cases[] = {{LISTTYPE_USER, "Q200", 1, 1}, {LISTTYPE_USER, "Q200", 0, 0}, {6, "TS1", 1, 0}, {6, "TS1", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.index));
        AskingData data;
        CListID list(c.kind, c.id);
        data.SetListID(list);
        CListID* got = pane->GetListID(&data, c.index);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(data.asked, c.asked);
        EXPECT_EQ(got->GetType(), c.kind);
    }
    // Without settings there is no list to give, so the answer is null.
    EXPECT_EQ(pane->GetListID(nullptr, 1), nullptr);
}

// The pane's picture (and print preview) leaves the combo boxes out: the
// list's caption stands in their place.
TEST_F(QuoteGroups, ThePicturesTitleBarShowsTheListCaption) {
    // The caption is found by its ink: the pane is drawn into a picture, and the pixels in the
    // combo's place that differ from the bar's background are counted. The list combo must have
    // entries and the caption must not be empty, or the drawing would prove nothing.
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_GT(pane->GetListCombo()->GetCount(), 0) << "on screen the combo shows the list";
    ASSERT_FALSE(pane->GetListCaption().IsEmpty());
    const int bar = pane->GetTitleBarHeight(FALSE);
    ASSERT_GT(bar, 0);
    ClientPicture picture(pane);
    pane->DrawContent(&picture.dc(), 1);
    // Text colour in the combo's place of the title bar.
    const COLORREF back = picture.Pixel(picture.client().Width() / 2, 1);
    int marked = 0;
    // Two pixels are left out at the left, the top and the bottom of the bar, so that an edge line
    // there is not counted as text.
    for (int x = 2; x < 150; ++x)
        for (int y = 2; y < bar - 2; ++y)
            if (picture.Pixel(x, y) != back) ++marked;
    // More than 20 pixels are asked for, so that a few stray dots do not pass for a caption.
    EXPECT_GT(marked, 20) << "the caption is drawn";
    const char* wanted = std::getenv("SORVIK_PICTURES");
    if (wanted && *wanted) {
        std::filesystem::create_directories(wanted);
        picture.SavePng(std::string(wanted) + "/quote_picture_caption.png");
    }
}

} // namespace
} // namespace panetest
