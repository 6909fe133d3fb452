// The reference price and limits of a day, read without generating the day,
// agree with the day's generated tape, and say "no tape" exactly when there is
// none: weekends, holidays, expired and not yet listed contracts, and the
// days a continuous futures month rolls.
#include <gtest/gtest.h>

#include "sim/exchange.h"

namespace {

constexpr int kListing = 20240605;

class DayLimits : public ::testing::TestWithParam<int> {};

TEST_P(DayLimits, AgreeWithTheGeneratedTape) {
    const int date = GetParam();
    sim::Exchange ex(3, kListing);
    for (int i = 0; i < ex.Count(); ++i) {
        SCOPED_TRACE(ex.At(i).id);
        int32_t ref = 1, up = 2, down = 3;
        const bool has = ex.DayLimits(i, date, &ref, &up, &down);
        const auto tape = ex.Tape(i, date);
        ASSERT_EQ(has, tape != nullptr);
        if (!tape) {
            EXPECT_EQ(ref, 1);     // nothing set
            EXPECT_EQ(up, 2);
            EXPECT_EQ(down, 3);
            continue;
        }
        EXPECT_EQ(ref, tape->ref);
        EXPECT_EQ(up, tape->limitUp);
        EXPECT_EQ(down, tape->limitDown);
    }
}

// a trading day; a Saturday; Labour Day (a Wednesday); the day after the June
// contracts' last trading day; months before the far contracts are listed
INSTANTIATE_TEST_SUITE_P(Dates, DayLimits, ::testing::Values(20240605, 20240608, 20240501, 20240620, 20240301));

TEST(DayLimitsArgs, OutOfRangeIndexOrDateIsNoDay) {
    sim::Exchange ex(3, kListing);
    int32_t ref = 0, up = 0, down = 0;
    EXPECT_FALSE(ex.DayLimits(-1, kListing, &ref, &up, &down));
    EXPECT_FALSE(ex.DayLimits(ex.Count(), kListing, &ref, &up, &down));
    EXPECT_FALSE(ex.DayLimits(0, 20241341, &ref, &up, &down));
}

} // namespace
