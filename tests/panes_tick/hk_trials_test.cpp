// A Hong Kong stock's pre-opening trial matches, which its market lists
// among the trades with a note each: the time-and-sales list marks them
// beside the price.
#include "tick_pane_fixture.h"

#include "panes/tick/lists/ticktswnd.h"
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

} // namespace
