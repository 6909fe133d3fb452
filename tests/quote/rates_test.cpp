// The bills market's rate series: trade rates and accumulated rates by tenor.
#include "quote_fixture.h"

#include <algorithm>
#include <cmath>

namespace quotetest {
namespace {

struct Tenor {
    const char* trade;
    const char* accumulated;
};
constexpr Tenor kTenors[] = {{"RIT01.TW", "RI01.TW"}, {"RIT03.TW", "RI03.TW"}, {"RIT06.TW", "RI06.TW"},
                             {"RIT09.TW", "RI09.TW"}, {"RIT12.TW", "RI12.TW"}};

// Mean absolute change from one trade to the next, in price units.
double MeanStep(const sim::DayTape& tape) {
    double sum = 0;
    for (size_t i = 1; i < tape.trades.size(); ++i) sum += std::abs(tape.trades[i].price - tape.trades[i - 1].price);
    return tape.trades.size() > 1 ? sum / static_cast<double>(tape.trades.size() - 1) : 0;
}

TEST(RateSeries, TradeAllDayAsFractionsWithoutBookOrSide) {
    sim::Exchange ex(kSeed, kDate);
    sim::Exchange again(kSeed, kDate);
    for (const Tenor& t : kTenors) {
        for (const char* id : {t.trade, t.accumulated}) {
            SCOPED_TRACE(id);
            const int i = ex.Find(id);
            ASSERT_GE(i, 0);
            const sim::Instrument& in = ex.At(i);
            EXPECT_EQ(in.kind, sim::Kind::Rate);
            EXPECT_EQ(in.symbolType, sim::kRateSymbolType);
            EXPECT_EQ(in.decimals, 5);
            auto tape = ex.Tape(i, kDate);
            ASSERT_TRUE(tape);
            ASSERT_FALSE(tape->trades.empty());
            EXPECT_GE(tape->trades.front().secs, 9 * 3600);
            EXPECT_LT(tape->trades.back().secs, 15 * 3600 + 30 * 60);
            for (const sim::Trade& tr : tape->trades) {
                // a rate between 0.5 % and 3 %, in 10^-5
                ASSERT_GT(tr.price, 500);
                ASSERT_LT(tr.price, 3000);
                ASSERT_GE(tr.volume, 1);
                ASSERT_EQ(tr.side, 0);
            }
            const sim::Book book = ex.BookAt(i, *tape, 10 * 3600, static_cast<int>(tape->trades.size()));
            EXPECT_EQ(book.bid[0].price, sim::kNone);
            EXPECT_EQ(book.ask[0].price, sim::kNone);
            auto same = again.Tape(again.Find(id), kDate);
            ASSERT_TRUE(same);
            ASSERT_EQ(same->trades.size(), tape->trades.size());
            EXPECT_EQ(same->trades.back().price, tape->trades.back().price);
        }
        // the accumulated rate moves less from trade to trade
        EXPECT_LT(MeanStep(*ex.Tape(ex.Find(t.accumulated), kDate)), MeanStep(*ex.Tape(ex.Find(t.trade), kDate)))
            << t.accumulated;
    }
}

using RateQuotes = QuoteFixture;

TEST_F(RateQuotes, ServedInTheirGroupWithTradesAndNoQueues) {
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol("RATE", "", &records, &count, 0));
    EXPECT_EQ(count, 10);
    VDFree(records);

    clock.Set(sim::ExchangeMs(kDate, 11 * 3600));
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.AddPoolStockKey("ri03.tw"));   // ids are found whatever their letter case
    CStockKey& key = *pool.GetPoolStockKey("ri03.tw");
    ASSERT_TRUE(key.UpdateTick(TICK_TRADE));
    ASSERT_TRUE(key.UpdateQuote());
    EXPECT_EQ(key.GetSymbolType(), sim::kRateSymbolType);
    EXPECT_EQ(key.GetDecimalPt(), 5);
    EXPECT_EQ(key.GetTradingDate(), kDate);
    EXPECT_NE(key.GetField(FID_PRICE), QV_MISSING);
    EXPECT_NE(key.GetField(FID_REF), QV_MISSING);
    EXPECT_EQ(key.GetField(FID_LIMIT_UP), QV_MISSING);
    EXPECT_GT(key.GetTickCurrentIndex(TICK_TRADE), 100);
    EXPECT_EQ(key.GetField(FID_BID1), QV_MISSING);
}

} // namespace
} // namespace quotetest
