// The quote-list pane's life on the simulated exchange: its children, a sort
// that keeps the selected symbol, list changes by text and by settings, the
// refresh, the login's notices and the automatic column widths.
#include "quotepane_fixture.h"

#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/sysparam.h"
#include "common/paint/quotetablemodel.h"
#include "common/stock/stocklist.h"
#include "common/symbol/quotetitleref.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvcombos.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotecolbutton.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "scoped_responder.h"
#include "win32/dlg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace panetest {
namespace {

using QuotePaneLife = QuotePaneFixture;

std::string SymbolAt(CQuotePaneWnd* pane, int row) { return pane->SymbolOfRow(row).GetString(); }

// Message 1134 of kind 0 with a login status.
void SendLoginStatus(CQuotePaneWnd* pane, int status) {
    std::vector<char> record(128, 0);
    const int32_t value = status;
    std::memcpy(record.data(), &value, sizeof value);
    pane->SendMessage(WM_SESSION_NOTIFY, 0, reinterpret_cast<LPARAM>(record.data()));
}

TEST_F(QuotePaneLife, TheScrollBarAndButtonsHaveTheirIdsAndTips) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_NE(pane->GetScrollBar(), nullptr);
    EXPECT_EQ(pane->GetScrollBar()->GetDlgCtrlID(), 8058);
    ASSERT_NE(pane->GetCycleButton(), nullptr);
    EXPECT_EQ(pane->GetCycleButton()->GetDlgCtrlID(), 8057);
    ASSERT_NE(pane->GetPartialSortButton(), nullptr);
    EXPECT_EQ(pane->GetPartialSortButton()->GetDlgCtrlID(), 105000);
    EXPECT_NE(pane->GetButtonTips(), nullptr);
    for (int forward : {0, 1}) {
        ASSERT_NE(pane->GetColumnButton(forward), nullptr) << forward;
        EXPECT_EQ(pane->GetColumnButton(forward)->GetDlgCtrlID(), forward ? 8069 : 8068);
    }
}

// A list that starts with a heading: the first symbol below it is selected
// at start and kept as the settings' symbol.
TEST_F(QuotePaneLife, AListStartingWithAHeadingSelectsItsFirstSymbol) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    ASSERT_GE(pane->GetRows().size(), 2u);
    ASSERT_GE(pane->GetRows()[0].listIndex, 10000) << "row 0 is the heading";
    EXPECT_EQ(pane->GetSelectedRow(), 1);
    EXPECT_EQ(std::string(pane->GetQuoteModeData()->GetActiveSymbolID().GetString()), ids[0]);
}

TEST_F(QuotePaneLife, ASortKeepsTheSelectedSymbolAndTurnsToItsPage) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    Run(600);   // volumes differ
    // The 200 rows need the progress dialog; it ends with the load, which
    // the market's next seconds bring while it is up.
    int shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != 358) return;
            ++shown;
            Run(2);
        });
    pane->SelectDisplayRow(7);
    pane->NotifySelection(TRUE, FALSE);
    const std::string chosen = SymbolAt(pane, 7);
    pane->OnHeaderClick(pane->GetGrid(0), 5);   // volume, largest first
    Run(2);
    ASSERT_EQ(pane->GetSortState(), 1);
    EXPECT_EQ(shown, 1);
    const int row = pane->GetSelectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(SymbolAt(pane, row), chosen) << "the selection follows its symbol to its new place";
    // (wider columns after the sort may cost the grid a row)
    const int perScreen = pane->GetRowsPerScreen();
    ASSERT_GT(perScreen, 0);
    EXPECT_EQ(pane->GetTopRow(), std::min(row / perScreen * perScreen, kListSize - perScreen))
        << "the screen shows the selection's page; row " << row;
    EXPECT_EQ(pane->GetCursorGrid(), 0);
    EXPECT_EQ(std::string(pane->GetQuoteModeData()->GetActiveSymbolID().GetString()), chosen);
}

TEST_F(QuotePaneLife, AListByItsTextReplacesTheListAndEndsTheSort) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    pane->OnHeaderClick(pane->GetGrid(0), 5);
    Run(1);
    ASSERT_EQ(pane->GetSortState(), 1);
    pane->SelectDisplayRow(5);
    CListID list(LISTTYPE_USER, "Q200");
    list.SetNameAndList(mgr->GetSymbolListMgr());
    const CString text = list.ToString();
    pane->SendMessage(0x608, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ASSERT_NE(pane->GetStockList(), nullptr);
    EXPECT_EQ(pane->GetRowCount(), kListSize);
    EXPECT_EQ(pane->GetSortState(), 0);
    EXPECT_EQ(pane->GetSortField(), -1);
    EXPECT_EQ(pane->GetQuoteModeData()->GetSortColumn(), -1);
    EXPECT_EQ(pane->GetQuoteModeData()->GetAscending(), 0);
    EXPECT_EQ(pane->GetSelectedRow(), 0) << "the new list starts at its first row";
    EXPECT_EQ(pane->GetTopRow(), 0);
    EXPECT_EQ(std::string(pane->GetQuoteModeData()->GetActiveSymbolID().GetString()), ids[0]);
    // A text that is no list id changes nothing.
    pane->SendMessage(0x608, 0, reinterpret_cast<LPARAM>("no list"));
    EXPECT_EQ(pane->GetRowCount(), kListSize);
}

TEST_F(QuotePaneLife, ARefreshBuildsTheCellsAgainWithoutCues) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    pane->GetQuoteModeData()->SetBkCue(1);
    Run(30);
    EXPECT_EQ(pane->SendMessage(kMsgPaneReloadQuote, 0, 0), 0);
    EXPECT_TRUE(pane->GetBackgroundCues().empty());
    CQuoteTableModel* model = pane->GetQuoteModel();
    ASSERT_NE(model, nullptr);
    for (int row = 0; row < 20; ++row) {
        CString price;
        ASSERT_TRUE(model->GetCellText(static_cast<UINT>(row), 48, price)) << row;
        EXPECT_FALSE(price.IsEmpty()) << row;
    }
    EXPECT_EQ(pane->LookupSubscribed(ids[10].c_str()), 10) << "the window stays subscribed";
}

TEST_F(QuotePaneLife, LoginAndLogoutAreTheConnectionOfTheAutomaticSort) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_TRUE(pane->IsConnected());
    SendLoginStatus(pane, 999);
    EXPECT_FALSE(pane->IsConnected());
    EXPECT_FALSE(pane->IsAutoSortTimerRunning());
    SendLoginStatus(pane, 5);   // another status changes nothing
    EXPECT_FALSE(pane->IsConnected());
    SendLoginStatus(pane, 0);
    EXPECT_TRUE(pane->IsConnected());
}

TEST_F(QuotePaneLife, AutomaticWidthsWidenANarrowColumnOnTheThirdTick) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    ASSERT_GE(data->GetColumnWidths().GetSize(), 3);
    auto tick = [&] { pane->SendMessage(WM_TIMER, CQuotePaneWnd::kAutoWidthTimer, 0); };
    // The name column made too narrow by hand; the widths fit themselves.
    SendSessionEvent(18, "1");
    for (int i = 0; i < 3; ++i) tick();   // whatever was due before
    data->GetColumnWidths()[1] = 12;
    data->SetAutoFit(1);
    // New values in the cells' text cache: every column is fitted.
    ASSERT_NE(pane->GetDerivedCache(), nullptr);
    pane->GetDerivedCache()->SetUpdated(1);
    SendSessionEvent(18, "1");
    tick();
    tick();
    EXPECT_EQ(data->GetColumnWidths()[1], 12u) << "two ticks: not yet";
    tick();
    EXPECT_GT(data->GetColumnWidths()[1], 12u) << "the third";
    // Fitted once: nothing more until widths are due again.
    data->GetColumnWidths()[1] = 12;
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(data->GetColumnWidths()[1], 12u);
    // Without the settings' flag nothing is fitted.
    data->SetAutoFit(0);
    SendSessionEvent(18, "1");
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(data->GetColumnWidths()[1], 12u);
}

TEST_F(QuotePaneLife, AColumnSetAtANewPaceKeepsItsSortAndColumns) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    pane->OnHeaderClick(pane->GetGrid(0), 5);
    Run(1);
    ASSERT_EQ(pane->GetSortField(), 52);
    RODIvuviRer* titles = mgr->GetTitleMgr();
    CQVTitle* set = titles->GetTitle("UQ", FALSE);
    ASSERT_NE(set, nullptr);
    CQVTitle paced(*set);
    paced.SetCycleTime(9);
    ASSERT_TRUE(titles->ReplaceTitle(paced));
    SendSessionEvent(5, "");
    EXPECT_EQ(pane->GetSortField(), 52) << "only the pace changed";
    ASSERT_NE(pane->GetTitleRef(), nullptr);
    EXPECT_EQ(pane->GetTitleRef()->GetCycleTime(), 9);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// The rows' symbols, in the pane's order.
std::vector<std::string> RowSymbols(CQuotePaneWnd* pane) {
    std::vector<std::string> out;
    for (const QuoteRowEntry& row : pane->GetRows()) out.emplace_back(row.text.GetString());
    return out;
}

std::vector<std::string> ListSymbols(CStockList* list) {
    std::vector<std::string> out;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString id;
        list->GetSymbolIdString(i, id, FALSE);
        out.emplace_back(id.GetString());
    }
    return out;
}

TEST_F(QuotePaneLife, ASpecialListThatTheServerRebuiltIsShownAnew) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    const CString text = CListID(LISTTYPE_SPECIAL, "SPC03").ToString();
    pane->SendMessage(0x608, 0, reinterpret_cast<LPARAM>(text.GetString()));
    CStockList* list = pane->GetStockList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 1);
    const std::vector<std::string> first = ListSymbols(list);
    ASSERT_EQ(RowSymbols(pane), first);
    // The list combo offers the server's special groups, this one chosen.
    CQVCustomizeComboBox* combo = pane->GetListCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_GT(combo->GetCount(), 1);
    CString name, shown;
    ASSERT_TRUE(mgr->GetSymbolListMgr()->GetGroupName(3, "SPC03", name, 1));
    ASSERT_GE(combo->GetCurSel(), 0);
    combo->GetLBText(combo->GetCurSel(), shown);
    EXPECT_EQ(shown, name);
    // The day's trading reorders the most traded shares: the pane's rows
    // follow every rebuild of the list.
    bool rebuilt = false;
    for (int minute = 0; minute < 30 && !rebuilt; ++minute) {
        Run(60);
        rebuilt = ListSymbols(pane->GetStockList()) != first;
    }
    ASSERT_TRUE(rebuilt) << "the market changed the members' order";
    EXPECT_EQ(RowSymbols(pane), ListSymbols(pane->GetStockList()));
    EXPECT_EQ(pane->GetRowCount(), pane->GetStockList()->GetCount());
    EXPECT_GE(pane->GetSelectedRow(), 0);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// Applies a copy of the pane's settings changed by `change`.
template <class Change>
void ApplyChanged(CQuotePaneWnd* pane, Change change) {
    auto* next = new CQuoteModeData;
    next->CopyFrom(*pane->GetQuoteModeData());
    change(*next);
    pane->ApplyModeData(next);
    delete next;
}

TEST_F(QuotePaneLife, SortingWithinHeadingsSwitchedOffSortsTheWholeList) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    Run(600);
    ASSERT_NE(pane->GetQuoteModeData()->GetPartialSort(), 0);
    pane->OnHeaderClick(pane->GetGrid(0), 5);   // volume, largest first
    Run(1);
    ASSERT_EQ(pane->GetRows()[0].listIndex, 10000) << "sorted under the headings";
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetPartialSort(0); });
    EXPECT_EQ(pane->GetSortState(), 1) << "the sort stays";
    const auto& rows = pane->GetRows();
    ASSERT_EQ(rows.size(), 32u);
    // One order over all 30 symbols; the headings after them.
    for (size_t r = 1; r < 30; ++r) {
        CStockKey* a = pane->GetPool()->GetPoolStockKey(rows[r - 1].text.GetString());
        CStockKey* b = pane->GetPool()->GetPoolStockKey(rows[r].text.GetString());
        ASSERT_NE(a, nullptr) << r;
        ASSERT_NE(b, nullptr) << r;
        EXPECT_GE(a->GetField(52), b->GetField(52)) << r;
    }
    EXPECT_GE(rows[30].listIndex, 10000);
    EXPECT_GE(rows[31].listIndex, 10000);
    EXPECT_NE(pane->GetPartialSortButton()->GetCheck(), 0) << "checked while the whole list sorts";
    // Back on: under the headings again.
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetPartialSort(1); });
    EXPECT_EQ(pane->GetRows()[0].listIndex, 10000);
    EXPECT_EQ(pane->GetPartialSortButton()->GetCheck(), 0);
}

TEST_F(QuotePaneLife, ASortColumnTheSetNoLongerHasEndsTheSort) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    pane->OnHeaderClick(pane->GetGrid(0), 5);   // field 52
    Run(1);
    ASSERT_EQ(pane->GetSortField(), 52);
    RODIvuviRer* titles = mgr->GetTitleMgr();
    CQVTitle* set = titles->GetTitle("UQ", FALSE);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(titles->AddNewTitle("UQ2", "Without volume", 5, "1,2,48,78,79,49,50"));
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetTitleListID("UQ2"); });
    EXPECT_EQ(pane->GetSortField(), -1);
    EXPECT_EQ(pane->GetSortState(), 0);
    EXPECT_EQ(pane->GetQuoteModeData()->GetSortColumn(), -1);
    EXPECT_EQ(pane->GetQuoteModeData()->GetAscending(), 0);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

TEST_F(QuotePaneLife, AStackedColumnStartingWithTheTradeVolumeShowsItOnATrade) {
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ3", "Stacked volume", 3, "1,2,51/52,48/79"));
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetTitleListID("UQ3"); });
    ASSERT_NE(pane->GetTitleRef(), nullptr);
    ASSERT_EQ(pane->GetTitleRef()->GetRowCount(), 2);
    const struct {
        int column;
        BOOL uses;
    } cases[] = {{0, FALSE}, {1, FALSE}, {2, TRUE}, {3, FALSE}, {4, FALSE}, {-1, FALSE}};
    for (const auto& c : cases) EXPECT_EQ(pane->UsesPriceOnUpdate(c.column), c.uses) << c.column;
    pane->ShowTitleRow(1);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    EXPECT_EQ(grid->GetColumnField(2), 52) << "the second field row shows the total volume";
    Run(30);   // trades repaint their rows with the trade's volume
    EXPECT_FALSE(pane->HasSpanningField51()) << "only while a row repaints";
    EXPECT_EQ(grid->GetColumnField(2), 52);
    // The same set with one field row: no column takes field 51's place.
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ4", "Flat", 3, "1,2,51,48"));
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetTitleListID("UQ4"); });
    EXPECT_FALSE(pane->UsesPriceOnUpdate(2));
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

TEST_F(QuotePaneLife, ALargerFontFitsTheColumnsAgain) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    pane->FitColumns(TRUE);
    const UINT before = pane->GetQuoteModeData()->GetColumnWidths()[1];   // the names
    ASSERT_GT(before, 0u);
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetFontSize(20); });
    EXPECT_GT(pane->GetQuoteModeData()->GetColumnWidths()[1], before);
    CUIntArray shown;
    pane->GetGrid(0)->GetColumnWidths(shown);
    ASSERT_GT(shown.GetSize(), 1);
    EXPECT_EQ(shown[1], pane->GetQuoteModeData()->GetColumnWidths()[1]) << "the grid has the new width";
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// Message 1124 of kind 0 with a connection state.
void SendConnectionState(CQuotePaneWnd* pane, int state) {
    int value = state;
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_CONNECT_STATE, reinterpret_cast<LPARAM>(&value));
}

TEST_F(QuotePaneLife, TheLocalAutomaticSortWaitsWhileTheConnectionIsDown) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    Run(60);
    MgrVD* quotes = GetMgrVD();
    ASSERT_NE(quotes, nullptr);
    const int state = quotes->GetConnState();
    g_pSysParam->SetRTSortRight(1);
    g_pSysParam->SetFieldAutoSort(1);
    quotes->SetConnState(2);
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, [](const QvMessageBox&) { return IDOK; });
    pane->OnHeaderClick(pane->GetGrid(0), 5);   // volume: sorted by the server's rule
    Run(1);
    ASSERT_TRUE(pane->IsAutoSortActive());
    ASSERT_TRUE(pane->IsLocalAutoSort()) << "every row on one screen";
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kAutoSortStartTimer, 0);
    EXPECT_TRUE(pane->IsAutoSortTimerRunning());
    const struct {
        int state;
        bool connected, timer;
    } cases[] = {{101, false, false}, {100, true, true}, {107, false, false}, {108, true, true}, {5, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SendConnectionState(pane, c.state);
        EXPECT_EQ(pane->IsConnected() != FALSE, c.connected);
        EXPECT_EQ(pane->IsAutoSortTimerRunning() != FALSE, c.timer);
    }
    quotes->SetConnState(state);
    g_pSysParam->SetFieldAutoSort(0);
    g_pSysParam->SetRTSortRight(0);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

TEST_F(QuotePaneLife, AShownSymbolIsSelectedOnlyAmongTheFirstGridsRows) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    const struct {
        int symbol;    // index into the list
        int selected;  // the selection afterwards
    } cases[] = {{5, 5}, {19, 19}, {25, 19} /* the second grid's: not taken */, {150, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        pane->SendMessage(0x64a8, reinterpret_cast<WPARAM>(ids[static_cast<size_t>(c.symbol)].c_str()), 0);
        EXPECT_EQ(pane->GetSelectedRow(), c.selected);
        EXPECT_EQ(pane->GetTopRow(), 0) << "nothing scrolls";
    }
    EXPECT_EQ(pane->GetCursorGrid(), 0);
    EXPECT_EQ(pane->GetGrid(0)->GetSelectedRow(), 19);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// The grids scroll from the settings' first scrolling column: after a code
// and a name column from the third, after a code alone from the second (so
// no column of a set without names is hidden); a saved one inside the set
// is kept, one outside it starts again at the set's first.
TEST_F(QuotePaneLife, TheGridsScrollFromTheFirstScrollingColumnOfTheSet) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    EXPECT_EQ(pane->GetFixedColumns(), 2);
    EXPECT_EQ(pane->DefaultFirstScrollColumn(), 2);
    EXPECT_EQ(pane->GetGrid(0)->GetScrollColumn(), 2);
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ5", "Codes only", 5, "1,48,78,79,49"));
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetTitleListID("UQ5"); });
    EXPECT_EQ(pane->GetFixedColumns(), 1);
    EXPECT_EQ(pane->DefaultFirstScrollColumn(), 1);
    EXPECT_EQ(data->GetFirstCol(), 1);
    for (int g = 0; g < pane->GetGridCount(); ++g) EXPECT_EQ(pane->GetGrid(g)->GetScrollColumn(), 1) << g;
    struct Case {
        int saved, kept;
    };
    for (const Case& c : {Case{3, 3}, Case{-1, 1}, Case{0, 1}, Case{4, 1}}) {
        data->SetFirstCol(c.saved);
        pane->ComputeFixedColumns();
        EXPECT_EQ(data->GetFirstCol(), c.kept) << c.saved;
    }
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// A continuous futures month reads its quotes under the month contract's
// id: the row is found under both ids.
TEST_F(QuotePaneLife, AContinuousMonthIsFoundUnderTheIdItReadsAs) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CListID list(LISTTYPE_ADHOC, "TX00.TF,2330.TW");
    const CString text = list.ToString();
    pane->SendMessage(0x608, 0, reinterpret_cast<LPARAM>(text.GetString()));
    Run(1);
    ASSERT_EQ(pane->GetRowCount(), 2);
    CStockKey* month = pane->GetPoolKey("TX00.TF");
    ASSERT_NE(month, nullptr);
    const CString readId = month->GetReadID();
    ASSERT_FALSE(readId.IsEmpty());
    ASSERT_NE(readId, "TX00.TF") << "the continuous month reads as a contract month";
    EXPECT_EQ(pane->LookupSubscribed("TX00.TF"), 0);
    EXPECT_EQ(pane->LookupSubscribed(readId), 0);
    EXPECT_EQ(pane->LookupSubscribed("2330.TW"), 1);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// Another column set of as many columns fits its columns to their texts:
// a column narrowed by hand for the old set does not stay narrow.
TEST_F(QuotePaneLife, AnotherColumnSetFitsItsColumns) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteTitleRef* title = pane->GetTitleRef();
    ASSERT_NE(title, nullptr);
    CString fields;
    for (int c = 0; c < title->GetFieldCount(); ++c) {
        CString one;
        one.Format("%s%d", c ? "," : "", title->GetFieldID(0, c));
        fields += one;
    }
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ7", "Same fields", title->GetFieldCount(), fields));
    CQuoteModeData* data = pane->GetQuoteModeData();
    ASSERT_GT(data->GetColumnWidths().GetSize(), 2);
    ApplyChanged(pane, [](CQuoteModeData& d) {
        d.GetColumnWidths()[2] = 6;
        d.SetTitleListID("UQ7");
    });
    ASSERT_STREQ(pane->GetTitleRef()->GetID(), "UQ7");
    EXPECT_GT(data->GetColumnWidths()[2], 6u);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// Another column set drops the pane's sort: the rows come back in list
// order with the same symbol selected.
TEST_F(QuotePaneLife, AnotherColumnSetShowsTheRowsInListOrder) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    ASSERT_TRUE(pane->RequestSort(48, 1));
    for (int i = 0; i < 10 && pane->GetRows().front().sortValue == -2147483648.0; ++i) Run(1);
    ASSERT_EQ(pane->GetSortField(), 48);
    const CString selected = pane->SymbolOfRow(pane->GetSelectedRow());
    ASSERT_FALSE(selected.IsEmpty());
    ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle("UQ8", "Prices", 5, "1,2,48,78,79"));
    ApplyChanged(pane, [](CQuoteModeData& d) { d.SetTitleListID("UQ8"); });
    EXPECT_EQ(pane->GetSortField(), -1);
    const auto& rows = pane->GetRows();
    for (size_t r = 1; r < rows.size(); ++r) EXPECT_LT(rows[r - 1].listIndex, rows[r].listIndex) << r;
    EXPECT_EQ(pane->SymbolOfRow(pane->GetSelectedRow()), selected);
}

} // namespace
} // namespace panetest
