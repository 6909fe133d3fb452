// The tick chart's axis lookups on a table of trades: the tick-by-tick
// slots, and the searches of minute mode that turn an x or a time into a
// trade.
#include "panes/tick/chart/tickchartwnd.h"

#include "qvstock/qvstock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A chart whose trades are a table of (time, price) and whose minute
// records are their times rounded down.
class TableChart : public CTickChartWnd {
public:
    std::vector<std::pair<int, int>> trades;
    // Kind 1 (trades) and kind 50 (minute records) share one table, so there is one minute record
    // per trade and neighbouring records can carry the same minute.
    int GetTickCurrentIndex(CStockKey*, int kind) override {
        return kind == 1 || kind == 50 ? static_cast<int>(trades.size()) : 0;
    }
    int GetTickField(CStockKey*, int kind, int index, int field) override {
        if (index < 0 || index >= static_cast<int>(trades.size())) return tickchart::kMissing;
        const auto [t, p] = trades[static_cast<size_t>(index)];
        // 10:15:10 is 36910 seconds, which kind 50 reports as 36900, 10:15:00.
        if (field == 47) return kind == 50 ? t - t % 60 : t;
        if (field == 48) return p;
        return tickchart::kMissing;
    }
    BOOL ReadsKeyTicks() const override { return FALSE; }
    // start[i] pairs with end[i], both in seconds since midnight.
    void Sessions(std::vector<unsigned> start, std::vector<unsigned> end) {
        tickchart::Sessions s;
        s.start = std::move(start);
        s.end = std::move(end);
        SetSessions(std::move(s));
    }
};

// Seconds since midnight: H(9, 1) is 9 * 3600 + 60 = 32460.
constexpr int H(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

TEST(TickChartLookup, SlotsOfThreePixels) {
    TableChart chart;
    // The first slot holds trade 10, and slots are 3 pixels wide.
    chart.SetTickSlotsForTest(10, 3, {H(9, 0), H(9, 1), H(9, 1), H(9, 2)});
    const RECT rc{100, 0, 400, 200};
    // A slot's x is its middle pixel: 100 + 2 * 3 + 1 = 107. Slot -1 gives the x of slot 0, not
    // 98.
    EXPECT_EQ(chart.SlotX(rc, 2), 107);
    EXPECT_EQ(chart.SlotX(rc, -1), 101);
    struct Case {
        int x, nearest, atOrAfter;
    } cases[] = {
        {101, 0, 0}, {102, 0, 1}, {103, 1, 1},   // halfway goes right
        {104, 1, 1}, {110, 3, 3}, {111, -1, 3},  // right of the last slot
        {100, -1, 0},
    };
    // The slots stand at 101, 104, 107 and 110. NearestSlot gives -1 outside that span, while
    // SlotAtOrAfter falls back to the first or last slot.
    for (const Case& c : cases) {
        EXPECT_EQ(chart.NearestSlot(rc, c.x), c.nearest) << c.x;
        EXPECT_EQ(chart.SlotAtOrAfter(rc, c.x), c.atOrAfter) << c.x;
    }
    // x 104 is slot 1, so trade 10 + 1 = 11. The last argument is the number of trades: with 11 of
    // them the highest index is 10.
    EXPECT_EQ(chart.NearestTickIndex(rc, 104, 100), 11);
    EXPECT_EQ(chart.NearestTickIndex(rc, 104, 11), 10) << "capped at the last trade";
    EXPECT_EQ(chart.TickIndexAtOrAfter(rc, 102, 100), 11);
    // With no slots, both searches report -1.
    chart.SetTickSlotsForTest(-1, 3, {});
    EXPECT_EQ(chart.NearestSlot(rc, 104), -1);
    EXPECT_EQ(chart.SlotAtOrAfter(rc, 104), -1);
}

TEST(TickChartLookup, AxisBothWaysAndSessions) {
    TableChart chart;
    chart.Sessions({H(9, 0), H(13, 30)}, {H(12, 0), H(15, 0)});
    const RECT rc{0, 0, 271, 100};   // 270 columns over 270 minutes
    EXPECT_EQ(chart.XToTime(0, rc), H(9, 0));
    EXPECT_EQ(chart.XToTime(270, rc), H(15, 0));
    // The break takes no width: the morning fills 180 columns, so column 190 is 10 minutes into
    // the second session.
    EXPECT_EQ(chart.XToTime(190, rc), H(13, 40));
    EXPECT_EQ(chart.GetSessionIndex(H(10, 0)), 0);
    EXPECT_EQ(chart.GetSessionIndex(H(14, 0)), 1);
    EXPECT_EQ(chart.GetSessionIndex(H(16, 0)), 1) << "after the last end: the last session";
    EXPECT_EQ(chart.GetSessionIndex(H(8, 0)), -1);
    EXPECT_FALSE(chart.IsSessionChanged({H(9, 0), H(13, 30)}, {H(12, 0), H(15, 0)}));
    EXPECT_TRUE(chart.IsSessionChanged({H(9, 0), H(13, 30)}, {H(12, 0), H(15, 1)}));
    EXPECT_TRUE(chart.IsSessionChanged({H(9, 0)}, {H(12, 0)}));
}

TEST(TickChartLookup, SearchesOfMinuteMode) {
    TableChart chart;
    chart.Sessions({H(9, 0), H(13, 30)}, {H(12, 0), H(15, 0)});
    // Trades every 20 seconds in both sessions, and two around 10:15:30.
    for (int t = H(9, 0); t < H(10, 15); t += 20) chart.trades.emplace_back(t, 100);
    // The only trade of minute 10:15. The next one comes at 10:16:05, so a search for 10:15:30
    // finds no exact match.
    chart.trades.emplace_back(H(10, 15, 10), 101);
    const int at1510 = static_cast<int>(chart.trades.size()) - 1;
    chart.trades.emplace_back(H(10, 16, 5), 102);
    for (int t = H(10, 17); t <= H(14, 0); t += 20)
        if (t <= H(12, 0) || t >= H(13, 30)) chart.trades.emplace_back(t, 103);
    const int n = static_cast<int>(chart.trades.size());
    // TableChart's getters ignore the key, so an empty one will do.
    CStockKey key;
    const RECT rc{0, 0, 271, 100};
    int index = -1;

    ASSERT_TRUE(chart.FindTickByTime(&key, rc, chart.TimeToX(rc, H(10, 15, 30), FALSE), H(10, 15, 30), index));
    EXPECT_EQ(index, at1510) << "the last trade before 10:16:00";
    // An exact time wins here, although 13:40:20 and 13:40:40 follow in the same minute.
    ASSERT_TRUE(chart.FindTickByTime(&key, rc, chart.TimeToX(rc, H(13, 40), FALSE), H(13, 40), index));
    EXPECT_EQ(chart.trades[static_cast<size_t>(index)].first, H(13, 40));
    // Column 260 is 14:50 (180 + 80), but trading in the table stops at 14:00.
    ASSERT_TRUE(chart.FindTickByTime(&key, rc, 260, H(14, 50), index));
    EXPECT_EQ(index, n - 1) << "past the last trade";

    // The narrowing keeps the time between its bounds.
    int first = 0, last = n - 1;
    // Each call moves first and last in place. If it gave up early, the width check below would
    // fail.
    while (last - first > 10 && chart.FindTickRange(&key, H(11, 0), first, last)) {
    }
    EXPECT_LE(chart.trades[static_cast<size_t>(first)].first, H(11, 0));
    EXPECT_GE(chart.trades[static_cast<size_t>(last)].first, H(11, 0));
    EXPECT_LE(last - first, 10);

    // An x: the trade at or right of it, and the nearest.
    const int x = chart.TimeToX(rc, H(11, 0), FALSE);
    ASSERT_TRUE(chart.FindTickAtX(&key, rc, x, index));
    EXPECT_GE(chart.TimeToX(rc, chart.trades[static_cast<size_t>(index)].first, FALSE), x);
    // At one column a minute, several trades share a column; the trade before being left of x
    // proves that index is the first of them.
    EXPECT_LT(chart.TimeToX(rc, chart.trades[static_cast<size_t>(index - 1)].first, FALSE), x);
    ASSERT_TRUE(chart.FindTickAtX2(&key, rc, x, index));
    // Compares columns, not indices, since any trade in that column is equally near.
    EXPECT_EQ(chart.TimeToX(rc, chart.trades[static_cast<size_t>(index)].first, FALSE), x);
    // Column 270 is 15:00 and the last trade stands at column 210. FindTickAtX settles for that
    // trade, FindTickAtX2 fails.
    ASSERT_TRUE(chart.FindTickAtX(&key, rc, 270, index));
    EXPECT_EQ(index, n - 1);
    EXPECT_FALSE(chart.FindTickAtX2(&key, rc, 270, index)) << "right of the last trade";

    // The ranges of one session.
    first = 0;
    last = n - 1;
    ASSERT_TRUE(chart.LimitToFirstSession(&key, first, last));
    EXPECT_LE(chart.trades[static_cast<size_t>(last)].first, H(12, 0));
    // The next trade is already in the afternoon, so the range was not cut short.
    EXPECT_GE(chart.trades[static_cast<size_t>(last + 1)].first, H(13, 30));
    first = 0;
    last = n - 1;
    // Sessions count from 0, so 1 is the afternoon. This time first moves up, and the trade before
    // it must belong to the morning.
    ASSERT_TRUE(chart.LimitToSession(&key, first, last, 1));
    EXPECT_GE(chart.trades[static_cast<size_t>(first)].first, H(13, 30));
    EXPECT_LE(chart.trades[static_cast<size_t>(first - 1)].first, H(12, 0));

    // A minute record by a time within the minute.
    int time = H(10, 15, 40);
    // time is also an output: on success it becomes the start of the minute found.
    ASSERT_TRUE(chart.FindMinuteTick(&key, time, index));
    EXPECT_EQ(time, H(10, 15));
    time = H(7, 0);
    EXPECT_FALSE(chart.FindMinuteTick(&key, time, index));
}

} // namespace
