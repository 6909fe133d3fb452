// The updater that applies exchange updates to a symbol's store, on a store of
// its own (no quote service).
#include "qvstock/updater.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// The order queue at the best bid as its stream: one cell per row.
std::vector<int32_t> QueueCells(const qv::SymbolData& data) {
    std::vector<int32_t> cells;
    const qv::TickSeries* queue = data.Ticks(TICK_BID_QUEUE);
    if (!queue) return cells;
    const int column = queue->Column(FID_PRICE);
    for (int r = 0; r < queue->Count(); ++r) cells.push_back(queue->Get(r, column));
    return cells;
}

qv::SymbolData SpreadFuture() {
    qv::SymbolStatic st;
    st.id = "TXS.TF";
    st.decimals = 2;
    st.symbolType = 6;
    st.subType = 1;
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_BID_QUEUE);
    return data;
}

TEST(QuoteUpdater, OrderQueueStreamKeepsThePriceWithItsSign) {
    // spread futures trade at 0 and below: the queue keeps the sign; the
    // level's volume is shared by its orders
    struct Case {
        int32_t price, volume, orders;
        std::vector<int32_t> cells;
    } cases[] = {
        {-50, 10, 2, {-50, 2, 5, 5, 5, 2}},
        {-150, 3, 1, {-150, 1, 3, 5, 1}},
        {0, 4, 4, {0, 4, 1, 1, 1, 1, 5, 4}},
        {12345, 7, 2, {12345, 2, 3, 4, 5, 2}},
    };
    for (const Case& c : cases) {
        qv::SymbolData data = SpreadFuture();
        qv::QuoteUpdater up;
        up.Attach(&data);
        up.StartDay(20240605);
        qv::BookUpdate book{};
        book.secs = 10 * 3600;
        book.bid[0] = {c.price, c.volume, c.orders};
        up.ApplyBook(book);
        EXPECT_EQ(QueueCells(data), c.cells) << c.price;
        EXPECT_EQ(data.Field(FID_BID), c.price);
        EXPECT_NE(up.dirtyKinds & (1ULL << TICK_BID_QUEUE), 0u);
    }
}

TEST(QuoteUpdater, OrderQueueStreamTellsWhatChangedAtTheSamePrice) {
    // from a queue 4, 4, 4 (12 at 100.00, three orders) each next book at
    // the same price gives the queue before it and the commands that change it
    struct Step {
        int32_t secs, volume, orders;
        std::vector<int32_t> cells;
    } steps[] = {
        {36000, 12, 3, {10000, 3, 4, 4, 4, 5, 3}},
        // 5 traded: the head order and one lot of the next
        {36002, 7, 2, {10000, 3, 4, 4, 4, 4, 1, 0, 3, 1, 1, 3, 5, 2}},
        // 6 more at the tail, in two orders
        {36004, 13, 4, {10000, 2, 3, 4, 1, 2, 3, 3, 5, 4}},
        // on an odd second a drop by the volume of an inner order cancels it
        {36005, 9, 3, {10000, 4, 3, 4, 3, 3, 4, 1, 1, 5, 3}},
        // a new price starts a new queue
        {36006, 6, 3, {10050, 3, 2, 2, 2, 5, 3}},
    };
    qv::SymbolData data = SpreadFuture();
    qv::QuoteUpdater up;
    up.Attach(&data);
    up.StartDay(20240605);
    for (const Step& st : steps) {
        qv::BookUpdate book{};
        book.secs = st.secs;
        book.bid[0] = {st.secs == 36006 ? 10050 : 10000, st.volume, st.orders};
        up.ApplyBook(book);
        EXPECT_EQ(QueueCells(data), st.cells) << st.secs;
    }
    // no best bid: no queue
    qv::BookUpdate empty{};
    empty.secs = 36008;
    up.ApplyBook(empty);
    EXPECT_TRUE(QueueCells(data).empty());
}

} // namespace

namespace {

// Tick kind 31 holds one row for each price and side of the day, the rows in
// the order the prices first traded: a day of many prices on both sides, and
// the same again after a new day starts.
TEST(QuoteUpdater, PriceLevelsKeepOneRowForEachPriceAndSide) {
    qv::SymbolStatic st;
    st.id = "2330.TW";
    st.decimals = 2;
    qv::SymbolData data(st);
    data.EnsureTicks(TICK_PRICE_LEVELS);
    qv::QuoteUpdater up;
    up.Attach(&data);
    for (int day = 0; day < 2; ++day) {
        data.Ticks(TICK_PRICE_LEVELS)->Clear();
        up.StartDay(20240605 + day);
        std::map<std::pair<int32_t, int>, int32_t> expected;   // (price, side) -> volume
        std::vector<std::pair<int32_t, int>> firstSeen;
        int secs = 9 * 3600;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 150; ++i) {
                const int32_t price = 50000 + ((i * 37) % 150) * 50;   // 150 prices, out of order
                const int side = 1 + (i + round) % 2;
                const int32_t volume = 1 + (i + round) % 7;
                up.ApplyTrade({secs++, price, volume, side, QV_MISSING, QV_MISSING});
                if (!expected.count({price, side})) firstSeen.push_back({price, side});
                expected[{price, side}] += volume;
            }
        }
        up.ApplyTrade({secs++, 60000, 5, 0, QV_MISSING, QV_MISSING});   // no side: no level
        const qv::TickSeries* levels = data.Ticks(TICK_PRICE_LEVELS);
        ASSERT_EQ(levels->Count(), static_cast<int>(firstSeen.size())) << "day " << day;
        for (int r = 0; r < levels->Count(); ++r) {
            const auto [price, side] = firstSeen[static_cast<size_t>(r)];
            EXPECT_EQ(levels->RowData(r)[0], price) << r;
            EXPECT_EQ(levels->RowData(r)[1], (expected[{price, side}])) << r;
            EXPECT_EQ(levels->RowData(r)[2], side == 1 ? '0' : '1') << r;
        }
    }
}

} // namespace
