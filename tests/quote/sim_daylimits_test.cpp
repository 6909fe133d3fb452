// The reference price and limits of a day, read without generating the day,
// agree with the day's generated tape, and say "no tape" exactly when there is
// none: weekends, holidays, expired and not yet listed contracts, and the
// days a continuous futures month rolls.
#include <gtest/gtest.h>

#include "sim/exchange.h"

#include <iterator>
#include <vector>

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

// The calendar's remembered answers give what it computes anew: the limits,
// prices and neighbouring trading days of every instrument over weekends,
// holidays of both calendars and month and year edges, asked instrument by
// instrument (the remembered dates replacing one another) against the same
// asked date by date with nothing remembered.
TEST(DayLimitsArgs, RememberedCalendarAnswersAreTheComputedOnes) {
    static constexpr int kDates[] = {20231229, 20231230, 20231231, 20240101, 20240102, 20240228, 20240229,
                                     20240301, 20240404, 20240405, 20240408, 20240501, 20240605, 20240630,
                                     20240701, 20240702, 20241001, 20241010, 20241224, 20241225, 20241226,
                                     20241227, 20241231, 20250101, 20250102, 20250228, 20250301, 20250303};
    struct Day {
        bool has = false;
        int32_t ref = 0, up = 0, down = 0, refPrice = 0, close = 0;
        int prev = 0, next = 0;
        bool operator==(const Day&) const = default;
    };
    sim::Exchange ex(3, kListing);
    auto dayOf = [&](int i, int date) {
        Day d;
        d.has = ex.DayLimits(i, date, &d.ref, &d.up, &d.down);
        d.refPrice = ex.RefPrice(i, date);
        d.close = ex.ClosePrice(i, date);
        d.prev = ex.PrevTradingDay(i, date);
        d.next = ex.NextTradingDay(i, date);
        return d;
    };
    std::vector<std::vector<Day>> plain(std::size(kDates), std::vector<Day>(static_cast<size_t>(ex.Count())));
    sim::SetCalendarMemo(false);
    for (size_t k = 0; k < std::size(kDates); ++k)
        for (int i = 0; i < ex.Count(); ++i) plain[k][static_cast<size_t>(i)] = dayOf(i, kDates[k]);
    sim::SetCalendarMemo(true);
    for (int i = 0; i < ex.Count(); ++i)
        for (size_t k = 0; k < std::size(kDates); ++k)
            ASSERT_TRUE(dayOf(i, kDates[k]) == plain[k][static_cast<size_t>(i)]) << ex.At(i).id << " " << kDates[k];
}

TEST(DayLimitsArgs, OutOfRangeIndexOrDateIsNoDay) {
    sim::Exchange ex(3, kListing);
    int32_t ref = 0, up = 0, down = 0;
    EXPECT_FALSE(ex.DayLimits(-1, kListing, &ref, &up, &down));
    EXPECT_FALSE(ex.DayLimits(ex.Count(), kListing, &ref, &up, &down));
    EXPECT_FALSE(ex.DayLimits(0, 20241341, &ref, &up, &down));
}

} // namespace
