// Trading session ranges: built from the session codes, turned into
// date-times and back, widened to a range, and tested for overlap.
#include "common/stock/tradesessions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The tests read local times of Taipei (no daylight saving).
class TradeSessions : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "Asia/Taipei", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static int32_t At(int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_isdst = -1;
        return static_cast<int32_t>(std::mktime(&tm));
    }
    std::string saved;
    bool hadTz = false;
};

TEST_F(TradeSessions, BuildsTheListFromTheCodesUpToTheFirstEmptyOne) {
    TradeSessionList out{{1, 2}};
    BuildTradeSessionsFromCodes({9001330, 0, 8450900, 0}, out);
    EXPECT_EQ(out, (TradeSessionList{{32400, 48600}}));
    BuildTradeSessionsFromCodes({15000500, 8451345, static_cast<int>(0x80000000u), 9001000}, out);
    EXPECT_EQ(out, (TradeSessionList{{54000, 18000}, {31500, 49500}}));
    BuildTradeSessionsFromCodes({0, 9001330, 0, 0}, out);
    EXPECT_TRUE(out.empty());
    // A null key leaves the list as it was.
    TradeSessionList kept{{1, 2}};
    BuildTradeSessions(nullptr, kept);
    EXPECT_EQ(kept, (TradeSessionList{{1, 2}}));
}

TEST_F(TradeSessions, ANightSessionRunsIntoTheNextDayOnlyWithoutAQuoteDate) {
    const TradeSessionList night{{54000, 18000}};
    const std::time_t now = At(2026, 12, 30, 10, 0);
    TradeSessionList out;
    // No trading dates, no quote date: today 15:00 to tomorrow 05:00.
    ConvertSessionTimesWithDates(0, 0, 0, now, night, out, true);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 12, 30, 15, 0), At(2026, 12, 31, 5, 0)}}));
    // A quote date alone: both on it.
    ConvertSessionTimesWithDates(0, 0, At(2026, 6, 1, 0, 0), now, night, out, true);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 15, 0), At(2026, 6, 1, 5, 0)}}));
    // Two trading dates: the night runs from the first into the second.
    ConvertSessionTimesWithDates(At(2026, 6, 1, 0, 0), At(2026, 6, 2, 0, 0), 0, now, night, out, true);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 15, 0), At(2026, 6, 2, 5, 0)}}));
    // A next-day crossing: the sessions before it on the first date, it and
    // those after on the second; a date-time is copied unchanged.
    const int32_t fixed = At(2026, 5, 5, 9, 0);
    const TradeSessionList day{{54000, 86400 - 60}, {0, 18000}, {fixed, fixed + 60}};
    ConvertSessionTimesWithDates(At(2026, 6, 1, 0, 0), At(2026, 6, 2, 0, 0), 0, now, day, out, true);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 15, 0), At(2026, 6, 1, 23, 59)},
                                     {At(2026, 6, 2, 0, 0), At(2026, 6, 2, 5, 0)},
                                     {fixed, fixed + 60}}));
    // Back to times of day.
    TradeSessionList back;
    ConvertSessionTimesWithDates(0, 0, 0, now, out, back, false);
    EXPECT_EQ(back, (TradeSessionList{{54000, 86340}, {0, 18000}, {32400, 32460}}));
    // An empty input leaves the out list alone.
    TradeSessionList untouched{{7, 8}};
    ConvertSessionTimesWithDates(0, 0, 0, now, {}, untouched, true);
    EXPECT_EQ(untouched, (TradeSessionList{{7, 8}}));
}

TEST_F(TradeSessions, WidensTheSessionsToCoverARange) {
    TradeSessionList out;
    const TradeSessionList one{{At(2026, 6, 1, 9, 0), At(2026, 6, 1, 13, 30)}};
    WidenSessionsToRange(one, At(2026, 6, 1, 8, 45), At(2026, 6, 1, 13, 45), out);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 8, 45), At(2026, 6, 1, 13, 45)}}));
    const TradeSessionList two{{At(2026, 6, 1, 8, 45), At(2026, 6, 1, 13, 45)},
                               {At(2026, 6, 1, 15, 0), At(2026, 6, 2, 5, 0)}};
    WidenSessionsToRange(two, At(2026, 6, 1, 9, 0), At(2026, 6, 1, 14, 0), out);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 8, 45), At(2026, 6, 1, 14, 0)},
                                     {At(2026, 6, 1, 15, 0), At(2026, 6, 2, 5, 0)}}));
    // A range inside the gap between two sessions: the later session starts
    // at the range's start, which then holds its end too.
    const TradeSessionList gap{{At(2026, 6, 1, 9, 0), At(2026, 6, 1, 12, 0)},
                               {At(2026, 6, 1, 13, 0), At(2026, 6, 1, 15, 0)}};
    WidenSessionsToRange(gap, At(2026, 6, 1, 12, 30), At(2026, 6, 1, 12, 40), out);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 9, 0), At(2026, 6, 1, 12, 0)},
                                     {At(2026, 6, 1, 12, 30), At(2026, 6, 1, 15, 0)}}));
    // A range ending in the gap: the earlier session ends at the range's end.
    WidenSessionsToRange(gap, At(2026, 6, 1, 10, 0), At(2026, 6, 1, 12, 40), out);
    EXPECT_EQ(out, (TradeSessionList{{At(2026, 6, 1, 9, 0), At(2026, 6, 1, 12, 40)},
                                     {At(2026, 6, 1, 13, 0), At(2026, 6, 1, 15, 0)}}));
    // No range, or no sessions.
    WidenSessionsToRange(gap, 0, At(2026, 6, 1, 16, 0), out);
    EXPECT_EQ(out, gap);
    TradeSessionList untouched{{7, 8}};
    WidenSessionsToRange({}, At(2026, 6, 1, 9, 0), At(2026, 6, 1, 16, 0), untouched);
    EXPECT_EQ(untouched, (TradeSessionList{{7, 8}}));
}

TEST_F(TradeSessions, SessionsThatTouchOverlapAndBackwardOnesAreIgnored) {
    const struct {
        TradeSessionList a, b;
        bool overlap;
    } cases[] = {
        {{{32400, 48600}}, {{48600, 50000}}, true},    // touching at 13:30
        {{{32400, 48600}}, {{48660, 50000}}, false},
        {{{32400, 48600}}, {{54000, 18000}}, false},   // b's night session (end before start)
        {{{54000, 18000}, {32400, 48600}}, {{40000, 41000}}, true},
        {{}, {{32400, 48600}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SessionListsOverlap(c.a, c.b), c.overlap);
    EXPECT_FALSE(SessionsOverlap(nullptr, nullptr));
}

} // namespace
