// The quote table's per-minute trade statistics and their sixteen-minute
// window, over hand-made trades.
#include "panes/tick/quote/tickquotestats.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace tickquote;

namespace {

// Feeds hand-made trades to MinuteStats through a small Tape and checks the per-minute records and
// the two window sums. A test keeps one MinuteStats across Build calls, so later index ranges
// extend or recount what earlier ones left.
TradeRow Side1(int time, int price, int volume) { return {time, price, volume, true, volume, 0}; }
TradeRow Side2(int time, int price, int volume) { return {time, price, volume, true, 0, volume}; }

struct Tape {
    std::vector<TradeRow> trades;
    std::set<int> excluded;
    // The range is half-open, from first up to but not including end. Trades and exclusions are
    // read from the tape during the call, so a test can edit them between builds.
    int Build(MinuteStats& s, int first, int end) {
        return s.Build(
            first, end, static_cast<int>(trades.size()), [this](int i) { return trades[static_cast<size_t>(i)]; },
            [this](int i) { return excluded.count(i) != 0; });
    }
};

TEST(MinuteStats, TradesOfOneMinuteShareARecordAndTheWindowSpansTheSkippedMinute) {
    // The times are 32405, 32440 and 32530 seconds: two trades in minute 32400, none in 32460, one
    // in 32520.
    Tape tape{{Side1(9 * 3600 + 5, 100, 10), Side2(9 * 3600 + 40, 101, 20), Side1(9 * 3600 + 130, 99, 5)}};
    MinuteStats s;
    EXPECT_EQ(tape.Build(s, 0, 2), 1);
    ASSERT_EQ(s.Records().size(), 1u);
    const MinuteRecord& r = s.Records()[0];
    EXPECT_EQ(r.minute, 32400);
    EXPECT_EQ(r.volume, 30);
    EXPECT_EQ(r.side1, 10);
    EXPECT_EQ(r.side2, 20);
    EXPECT_EQ(r.open, 100);
    EXPECT_EQ(r.high, 101);
    EXPECT_EQ(r.close, 101);
    EXPECT_EQ(r.end, 2);
    EXPECT_EQ(tape.Build(s, 2, 3), 1);
    ASSERT_EQ(s.Records().size(), 2u);
    EXPECT_EQ(s.Records()[1].minute, 32520);
    EXPECT_EQ(s.Position(), 2);
    int w1 = 0, w2 = 0;
    s.GetWindow(w1, w2);
    // Side 1 sums 10 + 5 across both records; the empty minute between them adds nothing.
    EXPECT_EQ(w1, 15);
    EXPECT_EQ(w2, 20);
}

TEST(MinuteStats, ATradeMoreThanSixteenMinutesLaterStartsTheWindowAgain) {
    Tape tape{{Side1(32400, 100, 10), Side2(32400 + 17 * 60, 100, 7)}};
    MinuteStats s;
    tape.Build(s, 0, 2);
    int w1 = 0, w2 = 0;
    s.GetWindow(w1, w2);
    EXPECT_EQ(w1, 0);
    EXPECT_EQ(w2, 7);
}

TEST(MinuteStats, TheWindowHoldsSixteenMinutes) {
    Tape tape;
    // One lot a minute makes the sum equal the number of minutes held, so it must stop growing at
    // the seventeenth trade.
    for (int m = 0; m < 18; ++m) tape.trades.push_back(Side1(32400 + m * 60, 100, 1));
    MinuteStats s;
    int w1 = 0, w2 = 0;
    for (int i = 0; i < 18; ++i) {
        tape.Build(s, i, i + 1);
        s.GetWindow(w1, w2);
        EXPECT_EQ(w1, std::min(i + 1, 16)) << i;
    }
}

TEST(MinuteStats, RepeatedExcludedAndOneSidedTrades) {
    Tape tape{{Side1(32405, 100, 10), Side1(32410, 100, 4), {32420, 102, 6, true, 0, 0}, Side2(32430, 100, 3)}};
    // Exclusion goes by trade index, so this drops the last trade.
    tape.excluded = {3};
    MinuteStats s;
    EXPECT_EQ(tape.Build(s, 0, 4), 1);
    ASSERT_EQ(s.Records().size(), 1u);
    EXPECT_EQ(s.Records()[0].volume, 20) << "the excluded trade is left out";
    EXPECT_EQ(s.Records()[0].side1, 14) << "a trade of neither side adds only volume";
    EXPECT_EQ(s.Records()[0].side2, 0);
    // The second trade corrected and counted again: its minute is recounted.
    tape.trades[1].volume = tape.trades[1].side1 = 9;
    EXPECT_EQ(tape.Build(s, 1, 2), 1);
    ASSERT_EQ(s.Records().size(), 1u);
    // Recounted from the minute's first trade: 10 + 9 + 6. Adding the corrected trade to the old
    // 20 would give 29.
    EXPECT_EQ(s.Records()[0].volume, 25);
    EXPECT_EQ(s.Records()[0].side1, 19);
    // A trade with unknown sides (a cumulative field that fell) stays in its
    // minute's volume.
    tape.trades.push_back({32440, 100, 5, true, -3, 8});
    tape.excluded.clear();
    tape.Build(s, 3, 5);
    // 25 + 3 + 5: the readmitted trade counts on side 2, while the -3 and 8 of the new one reach
    // neither side.
    EXPECT_EQ(s.Records()[0].volume, 33);
    EXPECT_EQ(s.Records()[0].side1, 19);
    EXPECT_EQ(s.Records()[0].side2, 3);
}

TEST(MinuteStats, BadRangesAndInvalidTradesCountNothing) {
    Tape tape{{Side1(32405, 100, 10), {0, 100, 5, true, 5, 0}, {32410, 100, 5, false, 5, 0}}};
    MinuteStats s;
    EXPECT_EQ(tape.Build(s, 1, 1), 0);
    // The range covers the good trade 0, yet the records stay empty: a bad range is refused whole,
    // not clipped.
    EXPECT_EQ(tape.Build(s, -1, 2), 0);
    EXPECT_EQ(tape.Build(s, 0, 4), 0) << "past the trades";
    EXPECT_EQ(tape.Build(s, 1, 3), 2) << "a zero time and an invalid trade are skipped";
    EXPECT_TRUE(s.Records().empty());
}

} // namespace
