// The account-query service keeps the server's clock it is handed: the
// server's local date and time go on from the notice; a moment that is none
// leaves the last good clock.
#include "qvquery/torapi.h"

#include <gtest/gtest.h>

TEST(QueryServerTime, KeepsTheServersClockFromTheNotice) {
    TORResetServerTime();
    int date = -1, time = -1;
    EXPECT_FALSE(TORGetServerTime(&date, &time)) << "nothing known before the first notice";
    EXPECT_EQ(date, -1);

    TORSetServerTime(20200303, 90507);
    ASSERT_TRUE(TORGetServerTime(&date, &time));
    EXPECT_EQ(date, 20200303);
    EXPECT_GE(time, 90507);
    EXPECT_LT(time, 90607) << "the clock goes on from the notice";

    // moments that are none are refused; the clock stays the last good one
    const int bad[][2] = {{20201303, 90000}, {20200300, 90000}, {20200303, 240000},
                          {20200303, 96000}, {20200303, 90560}, {20200303, -1}, {19691231, 90000}};
    for (const auto& b : bad) {
        TORSetServerTime(b[0], b[1]);
        ASSERT_TRUE(TORGetServerTime(&date, nullptr));
        EXPECT_EQ(date, 20200303) << b[0] << " " << b[1];
    }

    TORResetServerTime();
    EXPECT_FALSE(TORGetServerTime(&date, &time));
}
