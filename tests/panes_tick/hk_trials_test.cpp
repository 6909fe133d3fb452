// A Hong Kong stock's pre-opening trial matches, which its market lists
// among the trades with a note each: the time-and-sales list marks them
// beside the price.
#include "tick_pane_fixture.h"

#include "panes/tick/lists/ticktswnd.h"
#include "panes/tick/stats/pvhanalysiswnd.h"
#include "panes/tick/stats/tickpvhwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

using namespace ticktest;

namespace {

class HongKongTrials : public TickPaneFixture {};

TEST_F(HongKongTrials, TheTimeAndSalesListMarksThem) {
    auto* list = dynamic_cast<CTickTSWnd*>(ShowSubKind("0005.HK", 3));
    ASSERT_NE(list, nullptr);
    Run(2);
    CStockKey* key = list->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int notes = key->GetTickCurrentIndex(TICK_NOTES);
    ASSERT_EQ(notes, 30);
    for (int i = 0; i < notes; ++i)
        EXPECT_TRUE(list->GetRows().IsMarkedA(key->GetTickField(TICK_NOTES, i, FID_NOTE_TRADE))) << i;
    EXPECT_FALSE(list->GetRows().IsMarkedA(notes)) << "the first trade of the day";
    // The list's top: the trials with their mark.
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    SavePanePicture("tick-ts-hk-trials.png");
}

// The volume of a symbol's trades, with and without the trials; the count
// of trials.
size_t TradeVolumes(CStockKey* key, double& day, double& all) {
    const std::set<int> trials = CTickChildWnd::TrialMatchRows(key);
    day = all = 0;
    for (int i = 0, n = key->GetTickCurrentIndex(1); i < n; ++i) {
        const int p = key->GetTickField(1, i, FID_PRICE), v = key->GetTickField(1, i, FID_VOLUME);
        if (p < 1 || p == QV_MISSING || v < 1 || v == QV_MISSING) continue;
        all += v;
        if (!trials.count(i)) day += v;
    }
    return trials.size();
}

// The price-volume table and the price-volume analysis count the day's
// trades only: the trials listed before them add no volume at their price.
TEST_F(HongKongTrials, ThePriceVolumeTableLeavesThemOut) {
    auto* table = dynamic_cast<CTickPVHTableWnd*>(ShowSubKind("0005.HK", 4));
    ASSERT_NE(table, nullptr);
    Run(2);
    double day = 0, all = 0;
    ASSERT_EQ(TradeVolumes(table->GetStockKey(), day, all), 30u);
    ASSERT_GT(all, day) << "the trials carry volume";
    double shown = 0;
    for (int i = 0; i < table->GetToday().fnGetSize(); ++i) shown += table->GetToday().fnGetSession(i, 1)->dVolume;
    EXPECT_DOUBLE_EQ(shown, day);
}

TEST_F(HongKongTrials, ThePriceVolumeAnalysisLeavesThemOut) {
    auto* analysis = dynamic_cast<CPVHAnalysisWnd*>(ShowSubKind("0005.HK", 37));
    ASSERT_NE(analysis, nullptr);
    Run(2);
    double day = 0, all = 0;
    ASSERT_EQ(TradeVolumes(analysis->GetStockKey(), day, all), 30u);
    ASSERT_GT(all, day);
    EXPECT_EQ(analysis->GetTotalVolume(), static_cast<int>(day));
}

} // namespace
