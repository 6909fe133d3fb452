// The row count of the past day loaded last, against the simulated exchange.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using HistDayIndex = QuoteFixture;

TEST_F(HistDayIndex, FollowsThePastDayLoadedLast) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    EXPECT_EQ(key.GetHistDailyTickCurrentIndex(TICK_TRADE), 0);   // nothing loaded

    // each step: the day asked, whether it loads, the day whose rows count afterwards
    struct Step {
        int date;
        bool loads;
        int current;
    };
    const Step steps[] = {
        {20240604, true, 20240604},
        {20240603, true, 20240603},
        {20240605, false, 20240603},   // the running day is not a past day
        {20240230, false, 20240603},   // no such date
        {20240604, true, 20240604},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.date);
        EXPECT_EQ(key.AddHistDailyDataRequest(FREQ_TICK, s.date) != FALSE, s.loads);
        int rows = key.GetHistDailyTickCount(s.current, TICK_TRADE);
        EXPECT_GT(rows, 100);
        EXPECT_EQ(key.GetHistDailyTickCurrentIndex(TICK_TRADE), rows);
    }
    // the two days differ, so the index really follows the day
    EXPECT_NE(key.GetHistDailyTickCount(20240603, TICK_TRADE), key.GetHistDailyTickCount(20240604, TICK_TRADE));

    key.ClearHistDailyData();
    EXPECT_EQ(key.GetHistDailyTickCurrentIndex(TICK_TRADE), 0);
    CStockKey unbound;
    EXPECT_EQ(unbound.GetHistDailyTickCurrentIndex(TICK_TRADE), 0);
}

} // namespace
} // namespace quotetest
