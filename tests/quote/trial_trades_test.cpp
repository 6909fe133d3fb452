// The trial matches a Hong Kong stock's pre-opening session lists among its
// trades, each marked by a note.
#include "quote_fixture.h"

#include <set>

namespace quotetest {
namespace {

using TrialTrades = QuoteFixture;

TEST_F(TrialTrades, PreOpeningTrialsAreListedOnceAMinuteWithANote) {
    CStockKey key("0005.HK");
    ASSERT_TRUE(key.IsBound());
    Run(2);
    key.UpdateQuote();
    const int notes = key.GetTickCurrentIndex(TICK_NOTES);
    const int trades = key.GetTickCurrentIndex(TICK_TRADE);
    ASSERT_EQ(notes, 30) << "09:00 to 09:29, one a minute";
    ASSERT_GT(trades, notes);
    std::set<int> marked;
    for (int i = 0; i < notes; ++i) {
        const int trade = key.GetTickField(TICK_NOTES, i, FID_NOTE_TRADE);
        EXPECT_EQ(trade, i) << "the trials come before the day's trades";
        marked.insert(trade);
        const int t = key.GetTickField(TICK_TRADE, trade, FID_TIME);
        EXPECT_EQ(t, 9 * 3600 + i * 60);
        EXPECT_GT(key.GetTickField(TICK_TRADE, trade, FID_PRICE), 0);
        EXPECT_GE(key.GetTickField(TICK_TRADE, trade, FID_VOLUME), 0);
    }
    // The day's volume, open and minute bars are the trades' alone.
    long long volume = 0;
    for (int i = 0; i < trades; ++i)
        if (!marked.count(i)) volume += key.GetTickField(TICK_TRADE, i, FID_VOLUME);
    EXPECT_EQ(key.GetField(FID_TOTAL_VOLUME), volume);
    EXPECT_EQ(key.GetField(FID_OPEN), key.GetTickField(TICK_TRADE, notes, FID_PRICE));
    EXPECT_GE(key.GetTickField(TICK_MINUTE_BARS, 0, FID_TIME), 9 * 3600 + 30 * 60);
    // Later steps add no further trials.
    Run(30);
    EXPECT_EQ(key.GetTickCurrentIndex(TICK_NOTES), notes);
    CStockKey taiwan("2330.TW");
    EXPECT_EQ(taiwan.GetTickCurrentIndex(TICK_NOTES), 0) << "only the Hong Kong stocks list them";
}

} // namespace
} // namespace quotetest
