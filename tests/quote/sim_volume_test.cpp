// The simulated market's busy names, its option ladder and the order book at
// the price floor.
#include "sim/exchange.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Looks at the extremes of one seeded market: its busiest stocks, its densest strike ladder and
// its cheapest books. Each test builds the exchange anew with the same seed and listing date and
// picks instruments by their fields. Counters such as busy and cheap prove that the cases looked
// for did occur.
constexpr int kDate = 20240605;

TEST(SimVolume, BusiestStocksTradeTensOfThousandsOfTimesADay) {
    sim::Exchange ex(20240605, kDate);
    int busy = 0;
    for (int i = 0; i < ex.Count(); ++i) {
        const sim::Instrument& in = ex.At(i);
        // tradesPerDay is the instrument's setting; the tapes below show that the days really
        // reach it.
        if (in.kind != sim::Kind::Stock || in.tradesPerDay < sim::kBusyTrades) continue;
        ++busy;
        for (int date : {20240603, 20240604}) {
            auto tape = ex.Tape(i, date);
            ASSERT_TRUE(tape) << in.id;
            EXPECT_GE(tape->trades.size(), static_cast<size_t>(sim::kBusyTrades)) << in.id << " " << date;
        }
    }
    EXPECT_GE(busy, 3);
    EXPECT_GE(ex.At(ex.Find("2330.TW")).tradesPerDay, sim::kBusyTrades);
}

TEST(SimVolume, NearMonthListsAFullLadderOfStrikes) {
    sim::Exchange ex(20240605, kDate);
    std::map<int, std::map<int, int>> byExpiry;    // expiry -> strike -> rights listed
    for (const sim::Instrument& in : ex.Instruments())
        if (in.kind == sim::Kind::Option) ++byExpiry[in.expiry][in.strike];
    ASSERT_FALSE(byExpiry.empty());
    // The map is ordered by expiry, so its first entry is the nearest month.
    const auto& near = byExpiry.begin()->second;
    EXPECT_GE(near.size(), 90u);
    for (const auto& [strike, rights] : near) EXPECT_EQ(rights, 2) << "a call and a put at " << strike;
}

TEST(SimVolume, BookLevelsStrictlyStepAwayFromTheTouch) {
    sim::Exchange ex(20240605, kDate);
    int cheap = 0;
    for (int i = 0; i < ex.Count(); ++i) {
        const sim::Instrument& in = ex.At(i);
        if (in.kind != sim::Kind::Option && in.kind != sim::Kind::Warrant) continue;
        auto tape = ex.Tape(i, 20240604);
        if (!tape || tape->trades.empty()) continue;
        // The last argument of BookAt is the number of trades done: none, half and all.
        for (int done : {0, static_cast<int>(tape->trades.size()) / 2, static_cast<int>(tape->trades.size())}) {
            sim::Book b = ex.BookAt(i, *tape, 11 * 3600, done);
            // The tick at price 0 is the lowest price above zero, where a bid has no room for
            // further levels.
            if (b.bid[0].price == sim::TickSize(in.rule, 0)) ++cheap;
            for (int k = 1; k < 5; ++k) {
                // Both kNone and 0 mark an empty level, which has no order to keep.
                if (b.bid[k].price != sim::kNone && b.bid[k].price != 0) {
                    EXPECT_LT(b.bid[k].price, b.bid[k - 1].price) << in.id << " bid level " << k + 1;
                }
                if (b.ask[k].price != sim::kNone && b.ask[k].price != 0) {
                    EXPECT_GT(b.ask[k].price, b.ask[k - 1].price) << in.id << " ask level " << k + 1;
                }
            }
        }
    }
    EXPECT_GT(cheap, 0) << "some deep out-of-the-money options bid at the lowest price";
}

} // namespace
