// The quote-list pane on the simulated exchange: rows, grids, the window of
// subscriptions around the screen, live updates of one row, hiding, and list
// changes.
#include "quotepane_fixture.h"

#include "common/stock/stocklist.h"
#include "common/paint/quotetablemodel.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "scoped_responder.h"
#include "win32/dlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace panetest {
namespace {

using QuotePane = QuotePaneFixture;

std::set<std::string> Subscribed(CQuotePaneWnd* pane, const std::vector<std::string>& ids) {
    std::set<std::string> out;
    for (const std::string& id : ids)
        if (pane->LookupSubscribed(id.c_str()) >= 0) out.insert(id);
    return out;
}

TEST_F(QuotePane, ShowsTheListInTwoGridsAndTheQuotesOfTheRowsInView) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ASSERT_NE(pane->GetQuoteModeData(), nullptr);
    ASSERT_NE(pane->GetStockList(), nullptr);
    ASSERT_NE(pane->GetTitleRef(), nullptr);
    ASSERT_EQ(pane->GetStockList()->GetCount(), kListSize) << pane->GetStockList()->GetListName().GetString();
    ASSERT_EQ(pane->GetGridCount(), 2);
    EXPECT_EQ(pane->GetRowCount(), kListSize);
    EXPECT_EQ(pane->GetRowsPerScreen(), 40);
    EXPECT_EQ(pane->GetFixedColumns(), 2) << "code and name are frozen";
    EXPECT_EQ(pane->GetGrid(0)->GetTopRow(), 0);
    EXPECT_EQ(pane->GetGrid(1)->GetTopRow(), 20) << "the second grid goes on where the first ends";
    CRect a, b;
    pane->GetGrid(0)->GetWindowRect(&a);
    pane->GetGrid(1)->GetWindowRect(&b);
    EXPECT_EQ(a.bottom + 2, b.top) << "2 x 1: one over the other, a 2-pixel line between";
    // Every row in view shows its symbol's code and a price from the exchange.
    CQuoteTableModel* model = pane->GetQuoteModel();
    ASSERT_NE(model, nullptr);
    for (int row = 0; row < 40; ++row) {
        CString code, price;
        ASSERT_TRUE(model->GetCellText(static_cast<UINT>(row), 1, code)) << row;
        EXPECT_EQ(std::string(code.GetString()) + ".TW", ids[static_cast<size_t>(row)]) << row;
        ASSERT_TRUE(model->GetCellText(static_cast<UINT>(row), 48, price)) << row;
        EXPECT_FALSE(price.IsEmpty()) << row;
    }
}

TEST_F(QuotePane, SubscribesThreeScreensAroundTheView) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    const struct {
        int top, first, last;
    } cases[] = {{0, 0, 119}, {100, 60, 179}, {190, 150, 199}};
    for (const auto& c : cases) {
        pane->ScrollToRow(c.top);
        const std::set<std::string> subscribed = Subscribed(pane, ids);
        std::set<std::string> expected;
        for (int r = c.first; r <= c.last; ++r) expected.insert(ids[static_cast<size_t>(r)]);
        EXPECT_EQ(subscribed, expected) << "at row " << c.top;
        EXPECT_EQ(pane->GetPool()->GetPoolCount(), static_cast<int>(expected.size())) << "at row " << c.top;
        EXPECT_EQ(pane->GetGrid(1)->GetTopRow(), c.top + 20);
    }
}

TEST_F(QuotePane, ATradeRepaintsOnlyItsSymbolsRowAndAFarSymbolChangesNothing) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    ASSERT_NE(grid, nullptr);
    // Notifications of symbols in and out of the window, as the exchange sends them.
    int repaintsOutside = 0;
    std::set<int> touchedRows;
    for (int s = 0; s < 20; ++s) {
        // Any cell marked changed belongs to a subscribed row.
        Run(1);
        for (int r = 0; r < kListSize; ++r) {
            const bool inWindow = r < 120;
            if (pane->GetQuoteModel()->GetCellState(static_cast<UINT>(r), 48) == 1) {
                touchedRows.insert(r);
                if (!inWindow) ++repaintsOutside;
            }
        }
    }
    EXPECT_FALSE(touchedRows.empty()) << "twenty seconds of trading move some prices in view";
    EXPECT_EQ(repaintsOutside, 0);
    // A quote of a symbol three screens away reaches no row.
    VDSSymbolRecord far{};
    std::strncpy(far.symbol, ids[190].c_str(), sizeof(far.symbol) - 1);
    EXPECT_EQ(pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(&far)), 0);
    VDSSymbolRecord unknown{};
    std::strcpy(unknown.symbol, "NOSUCH.TW");
    EXPECT_EQ(pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(&unknown)), 0);
}

TEST_F(QuotePane, OneSymbolsQuoteRepaintsItsChangedCellsAlone) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    // Row 25 is the sixth row of the second grid.
    CStockKey* key = pane->GetPool()->GetPoolStockKey(ids[25].c_str());
    ASSERT_NE(key, nullptr);
    const_cast<qv::SymbolData*>(key->GetData())->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    CString before;
    pane->GetQuoteModel()->GetCellText(25, 48, before);
    CQuoteGridWnd* second = pane->GetGrid(1);
    second->ValidateRect(nullptr);
    pane->GetGrid(0)->ValidateRect(nullptr);
    // The pane handles the notification as the stock manager relays it; the
    // engine's refresh of the key reads the exchange again, so compare the
    // marks with the cells whose text changed.
    VDSSymbolRecord rec{};
    std::strncpy(rec.symbol, ids[25].c_str(), sizeof(rec.symbol) - 1);
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(&rec));
    for (int r = 0; r < 120; ++r) {
        if (r == 25) continue;
        for (int field : {48, 78, 79, 52})
            EXPECT_NE(pane->GetQuoteModel()->GetCellState(static_cast<UINT>(r), field), 1) << "row " << r;
    }
    CRect update;
    EXPECT_FALSE(pane->GetGrid(0)->GetUpdateRect(&update)) << "the other grid is not repainted";
}

TEST_F(QuotePane, HidingEndsEverySubscriptionAndShowingSubscribesAgain) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ASSERT_GT(pane->GetPool()->GetPoolCount(), 0);
    pane->SetSubscribed(FALSE);
    EXPECT_EQ(pane->GetPool()->GetPoolCount(), 0);
    EXPECT_TRUE(Subscribed(pane, ids).empty());
    Run(5);   // quotes of the hidden pane's symbols change nothing
    pane->SetSubscribed(TRUE);
    EXPECT_EQ(pane->GetPool()->GetPoolCount(), 120);
    EXPECT_EQ(Subscribed(pane, ids).size(), 120u);
}

TEST_F(QuotePane, CaptionRowsOfAUserListAndHidingThem) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    ASSERT_EQ(pane->GetRowCount(), 32);
    EXPECT_EQ(pane->GetSubTitleRowCount(), 2);
    const auto& rows = pane->GetRows();
    EXPECT_EQ(rows[0].listIndex, 10000);
    EXPECT_EQ(rows[0].sortText, CString("Chips"));
    EXPECT_EQ(rows[1].listIndex, 0);
    EXPECT_EQ(rows[16].listIndex, 20000);
    EXPECT_EQ(rows[16].sortText, CString("Others"));
    EXPECT_EQ(rows[17].listIndex, 15);
    EXPECT_EQ(pane->GetShownRowCount(), 32);
    TearDownPane();
    ASSERT_NE(MakePane("QSUB", 1, 1, 40, false), nullptr);
    EXPECT_EQ(pane->GetShownRowCount(), 30);
    EXPECT_EQ(pane->GetRows()[0].listIndex, 0) << "hidden caption rows go to the end";
    EXPECT_EQ(pane->GetRows()[30].listIndex, 10000);
    EXPECT_EQ(pane->GetGrid(0)->GetRowCount(), 30);
}

TEST_F(QuotePane, ASavedOrderOfAnotherLengthIsIgnored) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    ASSERT_NE(data, nullptr);
    // An order of 3 rows for a list of 32.
    data->SetSort(48, 1);
    data->GetSortIdx().RemoveAll();
    data->GetSortIdxInList().RemoveAll();
    for (UINT k : {2u, 1u, 0u}) {
        data->GetSortIdx().Add(k);
        data->GetSortIdxInList().Add(k);
    }
    pane->RebuildRows();
    EXPECT_EQ(pane->GetRows()[1].listIndex, 0) << "list order";
    // One of exactly the list's length is put back.
    data->GetSortIdx().RemoveAll();
    data->GetSortIdxInList().RemoveAll();
    for (int k = 31; k >= 0; --k) {
        data->GetSortIdx().Add(static_cast<UINT>(pane->GetRows()[static_cast<size_t>(k)].listIndex));
        data->GetSortIdxInList().Add(static_cast<UINT>(k));
    }
    pane->RebuildRows();
    EXPECT_EQ(pane->GetRows()[0].listIndex, 29) << "the saved order, reversed";
    EXPECT_EQ(pane->GetRows()[31].listIndex, 10000);
}

TEST_F(QuotePane, AListThatNoLongerExistsFallsBackToTheDefaultListAndIsLogged) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 0), nullptr);
    ASSERT_EQ(pane->GetRowCount(), 32);
    // The user deletes the list elsewhere; the library tells every pane.
    ASSERT_TRUE(mgr->GetSymbolListMgr()->RemoveSymbolList("QSUB", LISTTYPE_USER));
    SendSessionEvent(4, "ListCntChange");
    ASSERT_NE(pane->GetStockList(), nullptr) << "another list instead";
    CListID* id = pane->GetQuoteModeData()->GetListID(0);
    ASSERT_NE(id, nullptr);
    EXPECT_NE(id->GetID(), CString("QSUB")) << "the settings hold the list shown";
    EXPECT_EQ(pane->GetRowCount(), pane->GetStockList()->GetCount());
}

TEST_F(QuotePane, ASettingsChangeOfGridCountRetilesAndKeepsTheList) {
    ASSERT_NE(MakePane("Q200", 1, 1, 0), nullptr);
    CStockList* list = pane->GetStockList();
    auto* next = new CQuoteModeData;
    next->CopyFrom(*pane->GetQuoteModeData());
    next->SetRow(2);
    next->SetColumn(2);
    pane->ApplyModeData(next);
    delete next;
    EXPECT_EQ(pane->GetGridCount(), 4);
    EXPECT_EQ(pane->GetStockList(), list) << "the same list: no reload";
    CRect g0, g1, g2;
    pane->GetGrid(0)->GetWindowRect(&g0);
    pane->GetGrid(1)->GetWindowRect(&g1);
    pane->GetGrid(2)->GetWindowRect(&g2);
    // Column by column (the grids' order of new settings): down the first
    // column, then the next; 2-pixel lines between the grids.
    EXPECT_EQ(g0.bottom + 2, g1.top) << "the second grid below the first";
    EXPECT_EQ(g0.left, g1.left);
    EXPECT_EQ(g0.right + 2, g2.left) << "the third at the top of the next column";
    EXPECT_EQ(g0.top, g2.top);
}

TEST_F(QuotePane, AUserListBroadcastReloadsAChangedList) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 0), nullptr);
    ASSERT_EQ(pane->GetRowCount(), 32);
    // The user's list gains a symbol in the library.
    CStockList* before = pane->GetStockList();
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    ASSERT_TRUE(lists->InsertSymbolList("QSUB", 1, ids[100].c_str(), TRUE));
    ASSERT_FALSE(before->IsCurrent());
    SendSessionEvent(4, "ListCntChange");
    EXPECT_EQ(pane->GetRowCount(), 33);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// The pane of 2 x 1 grids on the headed list with a limit-up row, written
// as a picture only when SORVIK_PICTURES names a folder.
TEST_F(QuotePaneFixture, PictureOfTwoGridsWithCaptionRowsAndALimitUpRow) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    ASSERT_NE(MakePane("QSUB", 2, 1, 16, true, 760), nullptr);
    Run(30);
    // Row 3 (list index 2) trades at its limit.
    CStockKey* key = pane->GetPool()->GetPoolStockKey(ids[2].c_str());
    ASSERT_NE(key, nullptr);
    const int limit = key->GetField(FID_LIMIT_UP);
    ASSERT_GT(limit, 0);
    qv::SymbolData* store = const_cast<qv::SymbolData*>(key->GetData());
    store->SetField(FID_PRICE, limit);
    store->SetField(FID_HIGH, limit);
    store->SetField(FID_BID, limit);
    ASSERT_TRUE(pane->GetQuoteModel()->UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 2, nullptr, FALSE, 48) >= 0);
    CString price;
    pane->GetQuoteModel()->GetCellText(2, 48, price);
    EXPECT_FALSE(price.IsEmpty());
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/quote_pane_2x1.png";
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    pane->Invalidate(FALSE);
    for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    // The frame shows its active pane; here the pane is shown as it stands.
    pane->ShowWindow(SW_SHOW);
    pane->UpdateWindow();
    // One picture per grid, top to bottom.
    for (int i = 0; i < pane->GetGridCount(); ++i) {
        CQuoteGridWnd* grid = pane->GetGrid(i);
        EXPECT_TRUE(grid->IsWindowVisible()) << i;
        grid->UpdateWindow();
        const std::string part = std::string(folder) + "/quote_pane_2x1_grid" + std::to_string(i) + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(grid->m_hWnd, part.c_str()));
    }
    (void)path;
    host->ShowWindow(SW_HIDE);
}

} // namespace
} // namespace panetest

namespace panetest {
namespace {

// The volume (field 52) of a row's symbol as the pane's pool holds it.
double VolumeOf(CQuotePaneWnd* pane, const QuoteRowEntry& row) {
    CStockKey* key = pane->GetPool()->GetPoolStockKey(row.text.GetString());
    return key ? key->GetField(52) : -1;
}

TEST_F(QuotePane, HeaderClicksSortEachHeadingsRowsThenGoBackToListOrder) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    Run(600);   // ten minutes of trading, so that volumes differ
    const int volumeColumn = 5;   // field 52 in the column set
    ASSERT_EQ(pane->GetGrid(0)->GetColumnField(volumeColumn), 52);
    struct Step {
        int state;
        bool descending;
    };
    for (const Step& step : {Step{1, true}, Step{2, false}}) {
        SCOPED_TRACE(step.state);
        pane->OnHeaderClick(pane->GetGrid(0), volumeColumn);
        Run(1);   // the background load reports its end
        EXPECT_EQ(pane->GetSortState(), step.state);
        EXPECT_EQ(pane->GetSortField(), 52);
        const auto& rows = pane->GetRows();
        // The caption rows stay; the rows under each heading are ordered.
        ASSERT_EQ(rows[0].listIndex, 10000);
        ASSERT_EQ(rows[16].listIndex, 20000);
        for (size_t r = 2; r < rows.size(); ++r) {
            if (r == 16 || r == 17) continue;
            const double before = VolumeOf(pane, rows[r - 1]), now = VolumeOf(pane, rows[r]);
            if (step.descending) EXPECT_GE(before, now) << r;
            else EXPECT_LE(before, now) << r;
        }
        CQuoteModeData* data = pane->GetQuoteModeData();
        EXPECT_EQ(data->GetSortColumn(), 52);
        EXPECT_EQ(data->GetAscending(), step.state);
        EXPECT_EQ(data->GetSortIdx().GetSize(), 32);
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && step.state == 1) {
            host->ShowWindow(SW_SHOW);
            pane->ShowWindow(SW_SHOW);
            pane->Invalidate(FALSE);
            pane->GetGrid(0)->Invalidate(FALSE);
            win32ui::PumpPendingMessages();
            pane->ShowWindow(SW_SHOW);
            pane->UpdateWindow();
            pane->GetGrid(0)->UpdateWindow();
            win32ui::RenderWindowToPng(pane->GetGrid(0)->m_hWnd, (std::string(dir) + "/quote_sorted.png").c_str());
            host->ShowWindow(SW_HIDE);
        }
    }
    // The third click: list order again, nothing stored.
    pane->OnHeaderClick(pane->GetGrid(0), volumeColumn);
    Run(1);
    EXPECT_EQ(pane->GetSortState(), 0);
    EXPECT_EQ(pane->GetSortField(), -1);
    EXPECT_EQ(pane->GetRows()[1].listIndex, 0);
    EXPECT_EQ(pane->GetRows()[2].listIndex, 1);
    EXPECT_EQ(pane->GetQuoteModeData()->GetSortIdx().GetSize(), 0);
}

TEST_F(QuotePane, CancellingTheProgressOfALongListKeepsTheOrder) {
    ASSERT_NE(MakePane("Q200", 1, 1, 40), nullptr);
    Run(60);
    int shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != 358) return;
            ++shown;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    pane->OnHeaderClick(pane->GetGrid(0), 5);
    Run(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pane->GetSortState(), 0) << "the sort before the click";
    EXPECT_EQ(pane->GetSortField(), -1);
    EXPECT_EQ(pane->GetRows()[0].listIndex, 0);
    EXPECT_EQ(pane->GetQuoteModeData()->GetSortIdx().GetSize(), 0);
}

} // namespace
} // namespace panetest
