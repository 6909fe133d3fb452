// The quote-list pane's cues and price snapshots on the simulated exchange:
// cue colours by kind, how long a cue lasts, the K-bar snapshots of field
// 253, and which columns a field repaints.
#include "quotepane_fixture.h"

#include "common/paint/quotetablemodel.h"
#include "common/symbol/quotetitleref.h"
#include "qvstock/stockkey.h"
#include "qvtitle/qvtitle.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace panetest {
namespace {

class QuoteCues : public QuotePaneFixture {
protected:
    // The pane's column set becomes `fields` (a new user set), as the
    // settings dialog would apply it.
    void UseColumns(const char* id, const char* fields) {
        ASSERT_TRUE(mgr->GetTitleMgr()->AddNewTitle(id, id, 5, fields));
        CQuoteModeData next;
        next.CopyFrom(*pane->GetQuoteModeData());
        next.SetTitleListID(id);
        pane->ApplyModeData(&next);
        ASSERT_NE(pane->GetTitleRef(), nullptr);
        ASSERT_STREQ(pane->GetTitleRef()->GetID(), id);
    }
    qv::SymbolData* Store(int row) {
        CStockKey* key = pane->GetPool()->GetPoolStockKey(ids[static_cast<size_t>(row)].c_str());
        return key ? const_cast<qv::SymbolData*>(key->GetData()) : nullptr;
    }
    CStockKey* Key(int row) { return pane->GetPool()->GetPoolStockKey(ids[static_cast<size_t>(row)].c_str()); }
};

TEST_F(QuoteCues, CueColoursByKindAndPrices) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CStockKey* key = Key(3);
    qv::SymbolData* store = Store(3);
    ASSERT_TRUE(key && store);
    const struct {
        int kind, open, last, colour;
        BOOL flash;
    } cases[] = {
        {2, 1000, 1010, 28, TRUE},          // above the open: rise
        {1, 1000, 990, 29, TRUE},           // below: fall
        {2, 1000, 1000, 20, FALSE},         // unchanged: no cue
        {2, 1000, QV_MISSING, 20, FALSE},   // no price: never a cue
        {48, 1000, 1010, 35, TRUE},
        {51, 1000, 1010, 34, TRUE},
        {1000, 1000, 1010, 27, TRUE},       // a symbol of no alert list's record
        {7, 1000, 1010, 20, FALSE},
    };
    for (const auto& c : cases) {
        store->SetField(7, c.open);
        store->SetField(FID_PRICE, c.last);
        BOOL flash = !c.flash;
        EXPECT_EQ(pane->GetCueColor(3, c.kind, key, flash), c.colour) << c.kind << " " << c.last;
        EXPECT_EQ(flash, c.flash) << c.kind << " " << c.last;
    }
    BOOL flash = TRUE;
    EXPECT_EQ(pane->GetCueColor(3, 2, nullptr, flash), 20);
    EXPECT_FALSE(flash);
}

TEST_F(QuoteCues, ACueLastsUntilTheFirstExpiryMoreThanTwoSecondsOn) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    data->SetBkCue(1);
    data->SetSignalCue(1);
    qv::SymbolData* store = Store(4);
    ASSERT_NE(store, nullptr);
    store->SetField(7, 1000);
    store->SetField(FID_PRICE, 1020);
    const struct {
        int seconds;
        bool shows;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        pane->UpdateCues(4, Key(4), data, TRUE);
        win32::Clock::Advance(c.seconds * 1000000LL);
        pane->ExpireBackgroundCues(TRUE);
        pane->ExpireSignalCues(TRUE);
        EXPECT_EQ(pane->GetBackgroundCue(4, 2), c.shows ? 28 : 20) << c.seconds << " s on";
        EXPECT_EQ(pane->GetBackgroundCue(4, 48), c.shows ? 35 : 20) << c.seconds << " s on";
        // An ended cue stays in the map, in the background colour.
        ASSERT_EQ(pane->GetBackgroundCues().count({4, 2}), 1u);
        EXPECT_EQ(pane->GetBackgroundCues().at({4, 2}).colour, c.shows ? 28 : 20);
    }
    // Without a trade only the signal cue is set.
    pane->UpdateCues(5, Key(5), data, FALSE);
    EXPECT_EQ(pane->GetBackgroundCues().count({5, 2}), 0u);
    EXPECT_EQ(pane->GetSignalCues().count({5, 48}), 1u);
    // Switching the background cue off forgets its cues.
    CQuoteModeData next;
    next.CopyFrom(*data);
    next.SetBkCue(0);
    pane->ApplyModeData(&next);
    EXPECT_TRUE(pane->GetBackgroundCues().empty());
    EXPECT_FALSE(pane->GetSignalCues().empty());
}

TEST_F(QuoteCues, TradesInViewColourTheirNameCellsByTheirPrice) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    pane->GetQuoteModeData()->SetBkCue(1);
    Run(20);
    int shown = 0;
    for (const auto& [cueKey, cue] : pane->GetBackgroundCues()) {
        ASSERT_EQ(cueKey.second, 2);
        EXPECT_LT(cueKey.first, 120) << "only rows of the subscribed window get cues";
        CStockKey* key = Key(cueKey.first);
        ASSERT_NE(key, nullptr);
        if (!cue.flash) continue;
        ++shown;
        const int last = key->GetField(FID_PRICE), open = key->GetField(7);
        EXPECT_EQ(cue.colour, last > open ? 28 : 29) << ids[static_cast<size_t>(cueKey.first)];
    }
    EXPECT_GT(shown, 0) << "twenty seconds of trading cue some rows";
}

TEST_F(QuoteCues, KBarSnapshotsOfTheRowsOnScreen) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    EXPECT_TRUE(pane->GetSnapshots().empty()) << "no K-bar column, no snapshots";
    EXPECT_FALSE(pane->UpdateSnapshot(0, Key(0)));
    ASSERT_NO_FATAL_FAILURE(UseColumns("UK", "1,2,48,253"));
    const auto& snapshots = pane->GetSnapshots();
    ASSERT_EQ(snapshots.size(), 40u) << "the two grids' rows";
    for (int row = 0; row < 40; ++row) {
        ASSERT_EQ(snapshots.count(row), 1u) << row;
        CStockKey* key = Key(row);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(snapshots.at(row).values[3], key->GetField(FID_PRICE)) << row;
    }
    qv::SymbolData* store = Store(1);
    store->SetField(7, 1000);
    store->SetField(8, 1100);
    store->SetField(9, 950);
    store->SetField(FID_PRICE, 1050);
    EXPECT_TRUE(pane->UpdateSnapshot(1, Key(1))) << "changed";
    EXPECT_FALSE(pane->UpdateSnapshot(1, Key(1))) << "the same again";
    double open = 0, high = 0, low = 0, close = 0;
    ASSERT_TRUE(pane->GetKBar(1, open, high, low, close));
    EXPECT_EQ(open, 1000);
    EXPECT_EQ(high, 1100);
    EXPECT_EQ(low, 950);
    EXPECT_EQ(close, 1050);
    store->SetField(8, QV_MISSING);
    pane->UpdateSnapshot(1, Key(1));
    EXPECT_FALSE(pane->GetKBar(1, open, high, low, close)) << "no bar without a high";
    EXPECT_FALSE(pane->GetKBar(150, open, high, low, close)) << "a row off screen";
    // A replied automatic-sort order (one block) takes the snapshots of its
    // rows.
    pane->GetQuoteModeData()->SetPartialSort(false);
    const std::string codes = ids[150] + "," + ids[3];
    pane->SetOrderCodes(codes.c_str());
    pane->BuildSortRanks();
    pane->ApplyAutoSortOrder(FALSE);
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots.count(150), 1u);
    EXPECT_EQ(snapshots.count(3), 1u);
}

TEST_F(QuoteCues, ColumnsOfAField) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ASSERT_NO_FATAL_FAILURE(UseColumns("U2", "1,2,48/48,78,52/48,8,9,49,50,79,10,11"));
    const struct {
        int field;
        std::vector<UINT> columns;
    } cases[] = {
        {48, {2, 2, 4}},   // twice in one column's rows, once in another
        {78, {3, 3}},      // a single field stands in the second row too
        {1000, {12}},      // the message column after the twelve
        {222, {}},
    };
    for (const auto& c : cases) {
        CUIntArray columns;
        pane->ColumnsOfField(c.field, columns);
        std::vector<UINT> got(columns.GetData(), columns.GetData() + columns.GetSize());
        EXPECT_EQ(got, c.columns) << c.field;
    }
    EXPECT_EQ(pane->GetSymbolRowCount(), kListSize);
}

TEST_F(QuoteCues, WiderTextsRefitTheColumnsWhileTheWidthsAreAutomatic) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    ASSERT_NO_FATAL_FAILURE(UseColumns("AW", "1,2,48,52/48"));
    CQuoteModeData* data = pane->GetQuoteModeData();
    EXPECT_EQ(data->GetAutoFit(), 1) << "laid out without widths: fitted automatically";
    CDerivedValueCache* cache = pane->GetDerivedCache();
    ASSERT_NE(cache, nullptr);
    CUIntArray& widths = data->GetColumnWidths();
    ASSERT_GE(widths.GetSize(), 4);
    // Runs timer 1 until it acts (every third tick) or three ticks passed.
    auto tick = [&] {
        for (int i = 0; i < 3 && pane->IsAutoWidthDue(); ++i) pane->SendMessage(WM_TIMER, 1, 0);
    };
    auto narrow = [&] {
        widths[0] = 40;
        widths[2] = widths[3] = 12;
        cache->SetUpdated(0);
        cache->SetAt(48, "1234567.89");
        cache->SetEnabled(1);
    };
    // Widths the user set: the flag is off and the columns stay.
    narrow();
    data->SetAutoFit(0);
    pane->NoteWiderTexts();
    EXPECT_TRUE(pane->IsAutoWidthDue());
    tick();
    EXPECT_EQ(widths[2], 12u);
    EXPECT_TRUE(pane->IsAutoWidthDue()) << "still due when the widths become automatic again";
    // Automatic widths: the price column (field 48 on the first field row)
    // and the column that shows 48 on its second row widen to the text.
    data->SetAutoFit(1);
    tick();
    EXPECT_FALSE(pane->IsAutoWidthDue());
    EXPECT_GT(widths[2], 12u);
    EXPECT_GE(widths[3], widths[2]) << "field 48 on the second row raises its column too";
    EXPECT_FALSE(cache->IsEnabled()) << "the texts were taken";
    // The repaint of every shown row (0x9DC) marks a refit due when the
    // cache met a wider text, and only then.
    EXPECT_EQ(pane->SendMessage(0x9DC, 0, 0), 1);
    EXPECT_FALSE(pane->IsAutoWidthDue());
    cache->SetEnabled(1);
    EXPECT_EQ(pane->SendMessage(0x9DC, 0, 0), 1);
    EXPECT_TRUE(pane->IsAutoWidthDue());
    // The login service turning the automatic widths on (sub-kind 18, a
    // number other than 0) makes a refit due; 0 leaves it as it is.
    pane->SetAutoWidthDue(FALSE);
    SendSessionEvent(18, "0");
    EXPECT_FALSE(pane->IsAutoWidthDue());
    SendSessionEvent(18, "1");
    EXPECT_TRUE(pane->IsAutoWidthDue());
    // A relayout asked for (or no cache): all the columns, never narrower.
    widths[2] = widths[3] = 12;
    cache->SetUpdated(1);
    tick();
    EXPECT_GT(widths[2], 12u);
    EXPECT_EQ(cache->IsUpdated(), 0);
}

TEST_F(QuoteCues, PictureOfCuesAndKBarsWithLiveData) {
    ASSERT_NE(MakePane("Q200", 2, 1, 16, true, 760), nullptr);
    pane->GetQuoteModeData()->SetBkCue(1);
    pane->GetQuoteModeData()->SetSignalCue(1);
    ASSERT_NO_FATAL_FAILURE(UseColumns("UP", "1,2,48,78,79,52,253,8,9"));
    Run(15);
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    for (int i = 0; i < pane->GetGridCount(); ++i) {
        CQuoteGridWnd* grid = pane->GetGrid(i);
        grid->Invalidate(FALSE);
        grid->UpdateWindow();
        const std::string path = std::string(folder) + "/quote_cues_grid" + std::to_string(i) + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(grid->m_hWnd, path.c_str()));
    }
    host->ShowWindow(SW_HIDE);
}

} // namespace
} // namespace panetest
