// The tick-by-tick kinds: trades with their incoming orders (39), the day's
// order statistics (40), fills (42), resting orders (43) and best prices (53),
// on a store of their own and on the simulated market.
#include "qvstock/updater.h"
#include "quote_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A symbol with no market behind it, so the books and trades it receives are just those that a
// test applies.
qv::SymbolData MakeFuture() {
    qv::SymbolStatic st;
    st.id = "TX00.TF";
    st.decimals = 0;
    st.symbolType = 6;
    return qv::SymbolData(st);
}

// Rows are read by column position, which the series looks up from the field id; this helper and
// the next one hide that step.
std::string TextAt(const qv::TickSeries* s, int row, int fid) { return s->Text(row, s->Column(fid)); }
int ValueAt(const qv::TickSeries* s, int row, int fid) { return s->Get(row, s->Column(fid)); }

TEST(TickByTick, TradesShareTheirOrderNumberAndMarkWhatTradedBeyondTheBest) {
    qv::SymbolData data = MakeFuture();
    // The series are created before any book or trade is applied, and a missing one stops the test
    // here because the pointers are dereferenced below.
    for (int k : {TICK_HT_TRADES, TICK_HT_FILLS, TICK_HT_BOOK_ORDERS, TICK_HT_ORDER_STATS, TICK_HT_BEST})
        ASSERT_NE(data.EnsureTicks(k), nullptr) << k;
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    qv::BookUpdate book{};
    book.secs = 36000;
    // A level is price, volume and number of orders: 10 lots at 100 in 2 orders.
    book.bid[0] = {100, 10, 2};
    book.bid[1] = {99, 5, 1};
    book.ask[0] = {101, 6, 3};
    up.ApplyBook(book);

    // The volumes in fills are the expected split of the trade among the resting orders it meets,
    // so they add up to volume.
    struct TradeCase {
        int secs, side, price, volume;
        int order;             // number of its incoming order
        const char* mark;
        std::vector<int> fills;
    };
    // Four lots against three resting asks split as 1, 1 and 2, the remainder going to the last.
    // Two lots give two fills, since a fill holds at least one lot. The first two trades share
    // second and side and so order 1; the third changes both and starts order 2, which the fourth
    // shares.
    const TradeCase trades[] = {
        {36000, 2, 101, 4, 1, "", {1, 1, 2}},   // three resting asks at the best
        {36000, 2, 102, 2, 1, "M", {1, 1}},     // the same order, beyond the best ask
        {36001, 1, 100, 1, 2, "", {1}},         // a new second and side: a new order
        {36001, 1, 98, 3, 2, "M", {1, 1, 1}},   // beyond the best bid, which three orders rest at
    };
    // The change is made here but applied just before the fourth trade, so the earlier trades
    // still meet the first book.
    book.bid[0].orders = 3;   // the last trade meets three bids
    const qv::TickSeries* list = data.Ticks(TICK_HT_TRADES);
    const qv::TickSeries* fills = data.Ticks(TICK_HT_FILLS);
    // Fills of all the trades go into one series, so this row runs on across the loop. The four
    // trades make 3 + 2 + 1 + 3 = 9 rows, and the count after the loop shows that there are no
    // extra ones.
    int fillRow = 0;
    for (size_t i = 0; i < std::size(trades); ++i) {
        const TradeCase& c = trades[i];
        if (i == 3) up.ApplyBook(book);
        // The last two values are the best bid and ask that the trade is held against: 102 on side
        // 2 is above 101 and 98 on side 1 is below 100, so both get the mark, while 101 and 100 do
        // not.
        up.ApplyTrade({c.secs, c.price, c.volume, c.side, 100, 101});
        const int row = static_cast<int>(i);
        ASSERT_EQ(list->Count(), row + 1);
        EXPECT_EQ(TextAt(list, row, FID_CODE), "TX00.TF");
        EXPECT_EQ(ValueAt(list, row, FID_ORDER_SEQ), c.order) << i;
        EXPECT_EQ(TextAt(list, row, FID_NOTE_TEXT), c.mark) << i;
        // The side is stored as a character code, not as the number 1 or 2 that was passed in.
        EXPECT_EQ(ValueAt(list, row, FID_SIDE), c.side == 1 ? '1' : '2') << i;
        for (int size : c.fills) {
            ASSERT_LT(fillRow, fills->Count()) << i;
            EXPECT_EQ(ValueAt(fills, fillRow, FID_VOLUME), size) << i;
            EXPECT_EQ(ValueAt(fills, fillRow, FID_ORDER_SEQ), c.order) << i;
            EXPECT_EQ(TextAt(fills, fillRow, FID_NOTE_TEXT), c.mark) << i;
            ++fillRow;
        }
    }
    EXPECT_EQ(fills->Count(), fillRow);
    // The total is a running sum up to and including the row: 4 + 2 + 1 + 3 = 10.
    EXPECT_EQ(ValueAt(list, 3, FID_TOTAL_VOLUME), 10);
}

TEST(TickByTick, BookChangesReplaceTheRestingOrdersAndCountWhatTheLevelsGained) {
    qv::SymbolData data = MakeFuture();
    for (int k : {TICK_HT_BOOK_ORDERS, TICK_HT_ORDER_STATS, TICK_HT_BEST}) data.EnsureTicks(k);
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    qv::BookUpdate first{};
    first.secs = 36000;
    first.bid[0] = {100, 10, 2};
    first.bid[1] = {99, 5, 1};
    first.ask[0] = {101, 6, 3};
    // Starting from a copy means that the lines below are the complete difference between the two
    // books.
    qv::BookUpdate second = first;
    second.secs = 36005;
    second.bid[0] = {100, 12, 3};   // two more lots in one more order
    second.bid[1] = {98, 4, 1};     // a new price counts whole
    second.ask[0] = {101, 5, 2};    // what a level lost counts nothing
    struct Case {
        const qv::BookUpdate* book;
        std::vector<int> sides, prices, volumes;   // the resting orders, bids first
        int stats[4];                              // bid volume, bid orders, ask volume, ask orders
    };
    // A level's volume is shared evenly with the remainder on its last order: 12 lots in 3 orders
    // give 4 each, 5 lots in 2 give 2 and 3. The statistics add up gains. The first book counts
    // whole, 10 + 5 = 15 bid lots in 3 orders; the second adds 2 lots and 1 order at 100 and 4
    // lots and 1 order at 98, giving 21 and 5. The ask level shrank, so 6 and 3 stay.
    const Case cases[] = {
        {&first, {'0', '0', '0', '1', '1', '1'}, {100, 100, 99, 101, 101, 101}, {5, 5, 5, 2, 2, 2}, {15, 3, 6, 3}},
        {&second, {'0', '0', '0', '0', '1', '1'}, {100, 100, 100, 98, 101, 101}, {4, 4, 4, 4, 2, 3}, {21, 5, 6, 3}},
    };
    for (const Case& c : cases) {
        up.ApplyBook(*c.book);
        // dirtyKinds has one bit for each kind. The constant must be 64 bits wide because this
        // kind's number, 43, is beyond the width of an int.
        EXPECT_NE(up.dirtyKinds & (1ULL << TICK_HT_BOOK_ORDERS), 0u);
        const qv::TickSeries* orders = data.Ticks(TICK_HT_BOOK_ORDERS);
        // The count equals the orders of the current book alone, 2 + 1 + 3 and then 3 + 1 + 2, so
        // rows left over from the previous book would show up here.
        ASSERT_EQ(orders->Count(), static_cast<int>(c.sides.size()));
        for (int r = 0; r < orders->Count(); ++r) {
            EXPECT_EQ(ValueAt(orders, r, FID_LEVEL_SIDE), c.sides[r]) << r;
            EXPECT_EQ(ValueAt(orders, r, FID_PRICE), c.prices[r]) << r;
            EXPECT_EQ(ValueAt(orders, r, FID_VOLUME), c.volumes[r]) << r;
            EXPECT_EQ(ValueAt(orders, r, FID_ORDER_SEQ), c.prices[r]) << r;   // a level's orders form one group
        }
        const qv::TickSeries* stats = data.Ticks(TICK_HT_ORDER_STATS);
        // The totals run through the day, so the last row is the one that holds the state after
        // this book.
        const int last = stats->Count() - 1;
        const int fids[] = {FID_STAT_BID_VOLUME, FID_STAT_BID_ORDERS, FID_STAT_ASK_VOLUME, FID_STAT_ASK_ORDERS};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ValueAt(stats, last, fids[k]), c.stats[k]) << k;
        const qv::TickSeries* best = data.Ticks(TICK_HT_BEST);
        // The best prices of a symbol take one row that is overwritten, so the count is still 1
        // after the second book.
        ASSERT_EQ(best->Count(), 1);
        EXPECT_EQ(ValueAt(best, 0, FID_BID), c.book->bid[0].price);
        EXPECT_EQ(ValueAt(best, 0, FID_BEST_ASK_VOLUME), c.book->ask[0].volume);
    }
}

using TickByTickMarket = quotetest::QuoteFixture;

TEST_F(TickByTickMarket, AFutureListsEveryTradeAndAnIndexItsMembersBestPrices) {
    CStockKey future("TX00.TF");
    CStockKey index("TW50.TW");
    ASSERT_TRUE(future.IsBound());
    ASSERT_TRUE(index.IsBound());
    Run(600);
    ASSERT_GT(future.GetTickCurrentIndex(TICK_TRADE), 0);
    EXPECT_EQ(future.GetTickCurrentIndex(TICK_HT_TRADES), future.GetTickCurrentIndex(TICK_TRADE));
    // A trade makes at least one fill and may make several, hence not an equality as for the
    // trades above.
    EXPECT_GE(future.GetTickCurrentIndex(TICK_HT_FILLS), future.GetTickCurrentIndex(TICK_TRADE));
    EXPECT_GT(future.GetTickCurrentIndex(TICK_HT_BOOK_ORDERS), 0);
    EXPECT_GT(future.GetTickCurrentIndex(TICK_HT_ORDER_STATS), 0);
    EXPECT_EQ(future.GetField(FID_TICK_DATE), quotetest::kDate);
    // the resting orders add up to the book's best level
    int bestBid = 0;
    // Several rows can carry the best bid price, one for each order resting there, so their
    // volumes are added before the comparison with the level.
    for (int r = 0; r < future.GetTickCurrentIndex(TICK_HT_BOOK_ORDERS); ++r)
        if (future.GetTickField(TICK_HT_BOOK_ORDERS, r, FID_PRICE) == future.GetField(FID_BID1))
            bestBid += future.GetTickField(TICK_HT_BOOK_ORDERS, r, FID_VOLUME);
    EXPECT_EQ(bestBid, future.GetField(FID_BIDVOL1));

    // An exchange built from the fixture's own seed and date has the same index members as the one
    // being run, which gives a member list that does not come from the series under test.
    sim::Exchange ex(quotetest::kSeed, quotetest::kDate);
    std::set<std::string> members;
    for (int m : ex.At(ex.Find("TW50.TW")).members) members.insert(ex.At(m).id);
    ASSERT_GT(index.GetTickCurrentIndex(TICK_HT_BEST), 0);
    // Fewer rows than members are accepted, but more would mean that some member has a second row.
    ASSERT_LE(index.GetTickCurrentIndex(TICK_HT_BEST), static_cast<int>(members.size()));
    for (int r = 0; r < index.GetTickCurrentIndex(TICK_HT_BEST); ++r) {
        CString code;
        index.GetTickFieldString(TICK_HT_BEST, r, FID_CODE, code);
        EXPECT_EQ(members.count(code.str()), 1u) << code.str();
    }
}

} // namespace
