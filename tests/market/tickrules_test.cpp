// Rounding to the tick and the daily limits, checked against prices worked out
// by hand from the Taiwan tick table.
#include "market/tickrules.h"

#include <gtest/gtest.h>

namespace {

using market::TickRule;

struct LimitCase {
    int ref;
    int up;
    int down;
};

TEST(MarketRules, DailyLimitsRoundInwardToTheTick) {
    const LimitCase cases[] = {
        {1234, 1355, 1115},     // 12.34: 13.574 -> 13.55, 11.106 -> 11.15 (steps of 0.05)
        {10000, 11000, 9000},   // 100.00: both limits on the tick already
        {4800, 5280, 4320},     // 48.00: 52.80 in steps of 0.10, 43.20 in steps of 0.05
        {999, 1095, 900},       // 9.99: 10.989 -> 10.95 above 10.00, 8.991 -> 9.00
    };
    for (const LimitCase& c : cases) {
        int up = 0, down = 0;
        market::DailyLimits(TickRule::TwStock, c.ref, &up, &down);
        EXPECT_EQ(up, c.up) << c.ref;
        EXPECT_EQ(down, c.down) << c.ref;
    }
    for (int ref : {0, -5, market::kNoPrice}) {
        int up = 0, down = 0;
        market::DailyLimits(TickRule::TwStock, ref, &up, &down);
        EXPECT_EQ(up, market::kNoPrice) << ref;
        EXPECT_EQ(down, market::kNoPrice) << ref;
    }
}

TEST(MarketRules, RoundToTickTakesTheNearestValidPrice) {
    EXPECT_EQ(market::RoundToTick(TickRule::TwStock, 1002), 1000);
    EXPECT_EQ(market::RoundToTick(TickRule::TwStock, 1003), 1005) << "half a tick rounds up";
    EXPECT_EQ(market::RoundToTick(TickRule::TwStock, 123456), 123500);
    EXPECT_EQ(market::RoundToTick(TickRule::TwStock, 0), 1) << "never below one tick";
    EXPECT_EQ(market::RoundToTick(TickRule::Future, 18003), 18003);
}

} // namespace
