// The quote-list pane's title bar on the simulated exchange: the list combo
// of the user's lists and of a market group with its industry groups, the
// switch of the pane's list from it, the two labels, and hiding the bar.
#include "quotepane_fixture.h"

#include "common/stock/stocklist.h"
#include "dizi/qvcombos.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvsymbol/qvsymbol.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace panetest {
namespace {

using QuoteTitle = QuotePaneFixture;

int FindEntry(CComboBox* combo, const char* text) {
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString item;
        combo->GetLBText(i, item);
        if (item == text) return i;
    }
    return -1;
}

TEST_F(QuoteTitle, TheComboOfTheUsersListsSwitchesTheListAndTheGridsStartBelowTheBar) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQVCustomizeComboBox* combo = pane->GetListCombo();
    ASSERT_NE(combo, nullptr);
    const int bar = pane->GetTitleBarHeight(FALSE);
    EXPECT_GT(bar, 10);
    CRect grid;
    pane->GetGrid(0)->GetWindowRect(&grid);
    pane->ScreenToClient(&grid);
    EXPECT_EQ(grid.top, bar);
    EXPECT_TRUE(combo->GetStyle() & WS_VISIBLE);
    for (const char* name : {"Two hundred", "Headed", "Three hundred"}) EXPECT_GE(FindEntry(combo, name), 0) << name;
    EXPECT_EQ(combo->GetCurSel(), FindEntry(combo, "Two hundred"));
    // Both labels for a user list, at the right and clear of the combo.
    EXPECT_FALSE(pane->GetTitleLabelRect().IsRectEmpty());
    EXPECT_FALSE(pane->GetListLabelRect().IsRectEmpty());
    EXPECT_LT(pane->GetListLabelRect().right, pane->GetTitleLabelRect().left);

    pane->ChooseListItem(FindEntry(combo, "Headed"));
    EXPECT_EQ(pane->GetStockList()->GetCount(), 30);
    EXPECT_EQ(pane->GetRowCount(), 32);
    EXPECT_STREQ(pane->GetQuoteModeData()->GetListID(1)->GetID().GetString(), "QSUB");
    EXPECT_EQ(combo->GetCurSel(), FindEntry(combo, "Headed"));

    // Hiding the bar gives its rows to the grids.
    pane->SendMessage(WM_COMMAND, 7502, 0);
    EXPECT_EQ(pane->GetTitleBarHeight(FALSE), 0);
    pane->GetGrid(0)->GetWindowRect(&grid);
    pane->ScreenToClient(&grid);
    EXPECT_EQ(grid.top, 0);
    EXPECT_FALSE(combo->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pane->GetTitleLabelRect().IsRectEmpty());
}

TEST_F(QuoteTitle, AMarketGroupOffersItselfAndItsGroupsAndAGroupShowsItsStocksAlone) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CListID market(LISTTYPE_GROUP, "TSE");
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&market), 0);
    ASSERT_STREQ(pane->GetQuoteModeData()->GetListID(1)->GetID().GetString(), "TSE");
    const int whole = pane->GetStockList()->GetCount();
    EXPECT_GT(whole, 0);
    CQVCustomizeComboBox* combo = pane->GetListCombo();
    ASSERT_GT(combo->GetCount(), 2) << "the market and its groups";
    EXPECT_EQ(combo->GetCurSel(), 0) << "the market itself comes first";
    EXPECT_TRUE(pane->GetListLabelRect().IsRectEmpty()) << "no group editing for a market list";
    EXPECT_FALSE(pane->GetTitleLabelRect().IsRectEmpty());

    pane->ChooseListItem(1);
    const int group = pane->GetStockList()->GetCount();
    EXPECT_GT(group, 0);
    EXPECT_LT(group, whole);
    EXPECT_STRNE(pane->GetQuoteModeData()->GetListID(1)->GetID().GetString(), "TSE");
    EXPECT_EQ(combo->GetCurSel(), 1) << "the combo still offers the market's groups";
    pane->ChooseListItem(0);
    EXPECT_EQ(pane->GetStockList()->GetCount(), whole);
}

TEST_F(QuoteTitle, PictureOfTheTitleBar) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    ASSERT_NE(MakePane("Q200", 1, 1, 12, true, 760), nullptr);
    Run(10);
    if (!folder || !*folder) return;
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    pane->Invalidate(FALSE);
    pane->GetGrid(0)->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    pane->ShowWindow(SW_SHOW);
    pane->UpdateWindow();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + "/quote_pane_title.png").c_str()));
    host->ShowWindow(SW_HIDE);
}

// Lists added or renamed elsewhere join the list combo of a pane whose own
// list did not change, and its rows are not reloaded; a broadcast without
// those words leaves the combo as it was.
TEST_F(QuoteTitle, ListsAddedOrRenamedElsewhereJoinTheComboWithoutAReload) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 20), nullptr);
    CQVCustomizeComboBox* combo = pane->GetListCombo();
    ASSERT_NE(combo, nullptr);
    CStockList* shown = pane->GetStockList();
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    CString q200;
    ASSERT_TRUE(lists->GetSymbolList("Q200", q200, LISTTYPE_USER));
    const struct {
        const char* id;
        const char* name;
        const char* text;
        bool offered;
    } cases[] = {{"QNEW", "Newcomers", "", false},
                 {"QNEW", "Newcomers", "ListCntChange", true},
                 {"Q200", "Renamed", "ListNameChange", true}};
    for (const auto& c : cases) {
        const CString symbols = CString(c.id) == "Q200" ? q200 : CString(ids[0].c_str());
        ASSERT_TRUE(lists->AddSymbolList(c.id, LISTTYPE_USER, c.name, symbols, 0));
        SendSessionEvent(4, c.text);
        EXPECT_EQ(FindEntry(combo, c.name) >= 0, c.offered) << c.text;
        EXPECT_EQ(pane->GetStockList(), shown) << "the pane's own list did not change";
        EXPECT_EQ(pane->GetRowCount(), 32);
    }
    EXPECT_LT(FindEntry(combo, "Two hundred"), 0) << "the old name went";
    EXPECT_EQ(combo->GetCurSel(), FindEntry(combo, "Headed"));
}

// A chosen group of list kind 1 or 6 without any list of that kind yet: the
// pane's list changes also go to the main frame's list selectors.
TEST_F(QuoteTitle, AChosenGroupWithoutListsSendsListChangesOnToTheMainFrame) {
    const struct {
        UINT kind;
        bool notify;
    } cases[] = {{6, true}, {LISTTYPE_USER, false}};
    for (const auto& c : cases) {
        ASSERT_NE(MakePane("QSUB", 1, 1, 20), nullptr);
        CQuoteModeData* data = pane->GetQuoteModeData();
        data->GetGroupIDs().Add("");
        data->GetGroupTypes().Add(c.kind);
        data->GetSelectedGroups().Add(0);
        const int rows = pane->GetRowCount();
        ASSERT_TRUE(mgr->GetSymbolListMgr()->InsertSymbolList("QSUB", 1, ids[100 + c.kind].c_str(), TRUE));
        SendSessionEvent(4, "ListCntChange");
        EXPECT_EQ(pane->GetRowCount(), rows + 1) << c.kind;
        EXPECT_EQ(pane->IsNotifyPage() != FALSE, c.notify) << c.kind;
        TearDownPane();
    }
}

} // namespace
} // namespace panetest
