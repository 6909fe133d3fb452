// The bills market's rate series: trade rates and accumulated rates by tenor.
#include "quote_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quotetest {
namespace {

// Checks the rate series twice, on the exchange's own tapes and through the quote service. Each
// Tenor pairs a trade rate with its accumulated rate, and MeanStep measures how restless a tape is
// so that the two can be compared. The service tests set the clock, take a key from a pool, update
// it and read its fields and ticks. The deal series is matched tick by tick with the exchange's
// list of deals.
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
    // n trades make n - 1 steps, so prices 100, 103, 101 give (3 + 2) / 2 = 2.5. With fewer than
    // two trades there is no step, and 0 avoids a division by zero.
    return tape.trades.size() > 1 ? sum / static_cast<double>(tape.trades.size() - 1) : 0;
}

TEST(RateSeries, TradeAllDayAsFractionsWithoutBookOrSide) {
    sim::Exchange ex(kSeed, kDate);
    // A second exchange from the same seed and date must produce the same tapes; its trade count
    // and last price are compared below.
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
    EXPECT_EQ(count, 11) << "five trade rates, five accumulated rates and the deal series";
    VDFree(records);

    clock.Set(sim::ExchangeMs(kDate, 11 * 3600));
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.AddPoolStockKey("ri03.tw"));   // ids are found whatever their letter case
    CStockKey& key = *pool.GetPoolStockKey("ri03.tw");
    // The clock was moved without a VDPump, so the test relies on these two updates to bring the
    // key to 11:00.
    ASSERT_TRUE(key.UpdateTick(TICK_TRADE));
    ASSERT_TRUE(key.UpdateQuote());
    EXPECT_EQ(key.GetSymbolType(), sim::kRateSymbolType);
    EXPECT_EQ(key.GetDecimalPt(), 5);
    EXPECT_EQ(key.GetTradingDate(), kDate);
    EXPECT_NE(key.GetField(FID_PRICE), QV_MISSING);
    EXPECT_NE(key.GetField(FID_REF), QV_MISSING);
    // A rate has a reference price but no price limit, and like its queues the limit reads as
    // QV_MISSING, not as 0.
    EXPECT_EQ(key.GetField(FID_LIMIT_UP), QV_MISSING);
    EXPECT_GT(key.GetTickCurrentIndex(TICK_TRADE), 100);
    EXPECT_EQ(key.GetField(FID_BID1), QV_MISSING);
}

// The deal series: every trade tick carries its deal data; a replacement or
// a cancellation names a deal made before it, never itself.
TEST_F(RateQuotes, DealSeriesCarriesDealDataInItsTradeTicks) {
    sim::Exchange ex(kSeed, kDate);
    const int index = ex.Find("SIRQ.TW");
    ASSERT_GE(index, 0);
    EXPECT_EQ(ex.At(index).subType, sim::kBillDealSubType);
    const std::vector<sim::BillDeal> deals = ex.BillDeals(index, kDate);
    // Deals and trades run in parallel, one deal for each trade in the same order, which is what
    // lets the loop below use one index for both.
    ASSERT_EQ(deals.size(), ex.Tape(index, kDate)->trades.size());
    EXPECT_TRUE(ex.BillDeals(ex.Find("RIT01.TW"), kDate).empty()) << "only the deal series has deal data";

    clock.Set(sim::ExchangeMs(kDate, 16 * 3600));
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.AddPoolStockKey("SIRQ.TW"));
    CStockKey& key = *pool.GetPoolStockKey("SIRQ.TW");
    ASSERT_TRUE(key.UpdateTick(TICK_TRADE));
    const int n = key.GetTickCurrentIndex(TICK_TRADE);
    // This has to stop the test when it fails, because the loop indexes deals by tick number.
    ASSERT_EQ(n, static_cast<int>(deals.size()));
    std::set<int> made;
    int statuses[3] = {};
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const int deal = key.GetTickField(TICK_TRADE, i, FID_DEAL_NUMBER);
        const int status = key.GetTickField(TICK_TRADE, i, FID_DEAL_STATUS);
        ASSERT_EQ(deal, deals[static_cast<size_t>(i)].deal);
        ASSERT_GE(key.GetTickField(TICK_TRADE, i, FID_DEAL_KIND), 1);
        ASSERT_LE(key.GetTickField(TICK_TRADE, i, FID_DEAL_KIND), 5);
        ASSERT_GE(key.GetTickField(TICK_TRADE, i, FID_DEAL_CLASS), 1);
        ASSERT_LE(key.GetTickField(TICK_TRADE, i, FID_DEAL_CLASS), 2);
        ASSERT_GE(key.GetTickField(TICK_TRADE, i, FID_DEAL_DAYS), 1);
        ASSERT_LE(key.GetTickField(TICK_TRADE, i, FID_DEAL_DAYS), 365);
        ASSERT_GE(status, 0);
        ASSERT_LE(status, 2);
        // The status serves as an index into three counters, so the two range checks above must
        // stay fatal and come first.
        ++statuses[status];
        // made holds only deals from earlier ticks. If tick 0 makes deal 7, a later replacement of
        // 7 finds it, while one that names a number not yet made fails; replacements and
        // cancellations are not added to the set.
        if (status == 0) EXPECT_TRUE(made.insert(deal).second) << "a new deal has a number of its own";
        else EXPECT_TRUE(made.count(deal)) << "a fix names an earlier deal";
    }
    EXPECT_GT(statuses[1], 0);
    EXPECT_GT(statuses[2], 0);
    // New deals must outnumber the others by more than ten to one: with 3 replacements and 2
    // cancellations the bound is 20 x 5 / 2 = 50.
    EXPECT_GT(statuses[0], 20 * (statuses[1] + statuses[2]) / 2);
}

} // namespace
} // namespace quotetest
