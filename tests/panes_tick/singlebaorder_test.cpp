// The single bid/ask order list as a kind of the tick pane on the simulated
// Shanghai and Shenzhen shares: rows in the server's list order, the runs of
// equal times, new orders appended, the exchanges it is offered for and the
// band it keeps free in the side-by-side layouts.
#include "panes/tick/bidask/ticksinglebaorderwnd.h"

#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvstock/store.h"
#include "tick_pane_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ticktest {
namespace {

using W = CTickSingleBAOrderWnd;

class SingleOrderList : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        QVSSetLoginInfo(28, "68", "8");
        QVSSetLoginInfo(28, "69", "9");
    }
    void TearDown() override {
        QVSSetLoginInfo(28, "", "8");
        QVSSetLoginInfo(28, "", "9");
        TickPaneFixture::TearDown();
    }
    W* Show(const char* symbol, int layout = 2) { return dynamic_cast<W*>(ShowSubKind(symbol, W::kKind, layout)); }
    // The book refreshes every five seconds; each refresh may add orders.
    void RunBooks(int seconds) {
        for (int t = 0; t < seconds; t += 5) Run(5);
    }
    static std::string TimeOf(W* w, int entry) {
        CString t;
        w->GetCellText(entry, 47, t, 0);
        return t.GetString();
    }
};

// Every order of the day in the server's list order; inside a run of equal
// times the time shows once and the others count 2, 3, ...; new orders are
// appended as the book refreshes.
TEST_F(SingleOrderList, ListsTheOrdersInListOrderWithTheirRuns) {
    const std::vector<int> offered = tickmodesheet::RotationKinds(false);
    EXPECT_NE(std::find(offered.begin(), offered.end(), W::kKind), offered.end()) << "on the settings' rotation page";
    W* w = Show("600000.SH");
    ASSERT_NE(w, nullptr);
    RunBooks(600);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int orders = key->GetTickCurrentIndex(W::kOrderKind);
    ASSERT_GT(orders, 10);
    ASSERT_EQ(w->GetRowCount(), orders);
    const auto& entries = w->GetEntries();
    int runs = 0;
    int counter = 0;
    for (int row = 0; row < w->GetRowCount(); ++row) {
        const int entry = entries[static_cast<size_t>(row)];
        ASSERT_LT(entry, 0);
        EXPECT_EQ(w->GetCellValue(entry, W::kPositionField), row) << "the server's list position";
        const bool same = row > 0 && TimeOf(w, entry) == TimeOf(w, entries[static_cast<size_t>(row - 1)]);
        counter = same ? (counter == 0 ? 2 : counter + 1) : 0;
        EXPECT_EQ(w->GetRunCounter(entry), counter) << row;
        if (counter != 0) ++runs;
    }
    ASSERT_GT(runs, 0) << "orders of one refresh share their time";
    // A run's later line shows its counter, except as the top line.
    int runRow = -1;
    for (int row = 1; row < w->GetRowCount() && runRow < 0; ++row)
        if (w->GetRunCounter(entries[static_cast<size_t>(row)]) != 0) runRow = row;
    ASSERT_GE(runRow, 1);
    ASSERT_TRUE(w->NeedsScrollBar());
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, runRow - 1), 0);
    EXPECT_EQ(w->GetScrollPosition(), runRow - 1);
    CString shown = w->GetTimeCellText(runRow);
    EXPECT_EQ(std::string(shown.GetString()), std::to_string(w->GetRunCounter(entries[static_cast<size_t>(runRow)])));
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, runRow), 0);
    EXPECT_EQ(std::string(w->GetTimeCellText(runRow).GetString()), TimeOf(w, entries[static_cast<size_t>(runRow)]));
    EXPECT_FALSE(w->RequestMissingRows()) << "the library holds every row of the day";
    // Live: later orders join the end of the list.
    RunBooks(120);
    EXPECT_GT(key->GetTickCurrentIndex(W::kOrderKind), orders);
    EXPECT_EQ(w->GetRowCount(), key->GetTickCurrentIndex(W::kOrderKind));
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    SavePanePicture("tick-singleorders.png");
}

// Scrolling asks the library for the rows near the view that have no price
// yet (missing or 0), from 500 rows above the first line in view down to the
// last: the first and the last such row give the range asked for.
TEST_F(SingleOrderList, ScrollingAsksForRowsWithoutAPrice) {
    W* w = Show("600000.SH");
    ASSERT_NE(w, nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    for (int t = 0; t < 7200 && key->GetTickCurrentIndex(W::kOrderKind) < 800; t += 60) RunBooks(60);
    ASSERT_GE(w->GetRowCount(), 800);
    ASSERT_TRUE(w->NeedsScrollBar());
    const int page = w->GetScrollPage();
    ASSERT_GT(page, 2);
    const int top = 700 - page;   // the first line in view
    ASSERT_GT(top, 600);
    auto* series = const_cast<qv::TickSeries*>(key->GetData()->Ticks(W::kOrderKind));
    ASSERT_NE(series, nullptr);
    const int price = series->Column(48);
    ASSERT_GE(price, 0);
    const auto& entries = w->GetEntries();
    auto orderAt = [&](int row) { return W::OrderOf(entries[static_cast<size_t>(row)]); };
    // Rows without a price: too far above, inside the look-behind, in view,
    // and below the view.
    const std::pair<int, int32_t> blanks[] = {
        {top - 520, 0}, {top - 480, QV_MISSING}, {top - 3, 0}, {top + 1, 0}, {top + page + 3, 0}};
    for (const auto& [row, value] : blanks) series->RowData(orderAt(row))[price] = value;
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), 0);
    ASSERT_EQ(w->GetScrollPosition(), top);
    EXPECT_EQ(w->GetRequestedFirst(), orderAt(top - 480));
    EXPECT_EQ(w->GetRequestedCount(), orderAt(top + 1) - orderAt(top - 480) + 1);
    // A line down keeps the range start inside the look-behind.
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(w->GetRequestedFirst(), orderAt(top - 480));
    // With every price there, nothing more is asked for.
    for (const auto& [row, value] : blanks) series->RowData(orderAt(row))[price] = 177;
    int first = -1;
    int count = 0;
    EXPECT_FALSE(w->RequestMissingRows(&first, &count));
    EXPECT_EQ(first, -1);
    SavePanePicture("tick-singleorders-scrolled.png");
}

// A reload of another tick kind leaves the list; one of the orders' kind
// appends what is not listed yet.
TEST_F(SingleOrderList, ReloadNoticesOfOtherKindsLeaveTheList) {
    W* w = Show("000002.SZ");
    ASSERT_NE(w, nullptr);
    RunBooks(120);
    const int rows = w->GetRowCount();
    ASSERT_GT(rows, 0);
    auto reload = [&](int16_t kind, int32_t start, int32_t count) {
        unsigned char rec[32] = {0};
        std::memcpy(rec, "000002.SZ", 9);
        std::memcpy(rec + VDS_OFS_KIND16, &kind, 2);
        std::memcpy(rec + 24, &start, 4);
        std::memcpy(rec + 28, &count, 4);
        w->OnVDDataNotify(VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(rec), TRUE);
    };
    reload(TICK_NOTES, 0, 5);
    EXPECT_EQ(w->GetRowCount(), rows);
    reload(W::kOrderKind, 0, rows);
    EXPECT_EQ(w->GetRowCount(), rows) << "nothing new: nothing appended twice";
    w->AppendRows(rows, -5);
    EXPECT_EQ(w->GetRowCount(), rows);
    w->OnDataReload();
    EXPECT_EQ(w->GetRowCount(), w->GetStockKey()->GetTickCurrentIndex(W::kOrderKind)) << "laid out afresh";
}

TEST_F(SingleOrderList, OfferedForTheMainlandExchangesWithTheirLevel) {
    struct Case {
        const char* symbol;
        const char* level;   // exchange 8's data level
        BOOL offered;
    } cases[] = {{"600000.SH", "68", TRUE}, {"600000.SH", "1", FALSE}, {"000002.SZ", "68", TRUE},
                 {"2330.TW", "68", FALSE}, {"0700.HK", "68", FALSE}};
    for (const Case& c : cases) {
        QVSSetLoginInfo(28, c.level, "8");
        ASSERT_NE(MakePane(c.symbol, 2, false), nullptr);
        CTickChildWnd* w = pane->GetChild(W::kKind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->IsAvailable(), c.offered) << c.symbol << " " << c.level;
        TearDownPane();
    }
}

// Layouts 3 and 4 keep 3h/2 + 3 pixels free under the list, 20 less with
// the tab strip at the bottom; the other layouts none.
TEST_F(SingleOrderList, KeepsABandFreeInTheSideBySideLayouts) {
    W* w = Show("000002.SZ", 4);
    ASSERT_NE(w, nullptr);
    RunBooks(300);
    CRect client;
    w->GetClientRect(&client);
    CRect body;
    w->GetBodyRect(body, TRUE);
    EXPECT_GT(client.bottom - 1 - body.bottom, 0) << "the band under the rows";
    SavePanePicture("tick-singleorders-layout4.png");
    CTickModeData* data = pane->GetTickModeData(1);
    CClientDC dc(w);
    const int h = data->GetSmallerFont(1)->CalcTextSizeCached(&dc, "00:00").cy;
    ASSERT_GT(h, 0);
    struct Case {
        int layout, showTab, align, band;
    } cases[] = {{2, 0, 2, 0}, {3, 0, 2, 3 * h / 2 + 3}, {4, 0, 1, 3 * h / 2 + 3}, {4, 1, 1, 3 * h / 2 + 3},
                 {3, 1, 2, std::max(3 * h / 2 + 3 - 20, 0)}, {5, 0, 2, 0}};
    const CRect rect(0, 0, 200, 300);
    for (const Case& c : cases) {
        data->SetLayout(c.layout);
        data->SetShowTab(c.showTab);
        data->SetTabAlignType(c.align);
        EXPECT_EQ(rect.bottom - w->ReserveBottomBand(&dc, rect).bottom, c.band) << c.layout << " " << c.showTab;
    }
    data->SetLayout(4);
    data->SetShowTab(0);
    EXPECT_EQ(w->ReserveBottomBand(&dc, CRect(0, 0, 200, 4)).bottom, 0) << "never above the top";
}

} // namespace
} // namespace ticktest
