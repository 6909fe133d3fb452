// The broker queue of Hong Kong stocks.
#include "quote_fixture.h"

#include <map>

namespace quotetest {
namespace {

using BrokerQueue = QuoteFixture;

// Subscribes to the broker queue, lets the simulated exchange run, then sums the rows by side and
// price and sets the totals against the order book. Quote and queue are updated after the run with
// no further Run between them, so that their volumes can be compared exactly. A second run must
// then bring a reload notice for this symbol and tick kind. The last test puts other symbols
// through the same calls and expects no rows.
TEST_F(BrokerQueue, BrokersAtTheBestPricesHoldTheLevelsVolume) {
    CStockKey key("0005.HK");
    ASSERT_TRUE(key.IsBound());
    ASSERT_TRUE(key.UpdateTick(TICK_BROKER_QUEUE));
    Run(5);
    key.UpdateQuote();
    key.UpdateTick(TICK_BROKER_QUEUE);
    const int rows = key.GetTickCurrentIndex(TICK_BROKER_QUEUE);
    ASSERT_GT(rows, 2);
    const int lot = key.GetField(FID_HK_LOT);
    ASSERT_GT(lot, 0);
    // volume and share per (side, price)
    std::map<std::pair<int, int>, int64_t> volume, share;
    std::map<std::pair<int, int>, int> count;
    for (int i = 0; i < rows; ++i) {
        const int side = key.GetTickField(TICK_BROKER_QUEUE, i, FID_LEVEL_SIDE);
        const int price = key.GetTickField(TICK_BROKER_QUEUE, i, FID_PRICE);
        const int qty = key.GetTickField(TICK_BROKER_QUEUE, i, FID_BROKER_QTY);
        CString broker;
        key.GetTickFieldString(TICK_BROKER_QUEUE, i, FID_BROKER_CODE, broker);
        ASSERT_TRUE(side == '0' || side == '1');
        EXPECT_GT(qty, 0);
        EXPECT_EQ(qty % lot, 0);
        const int number = std::atoi(broker.GetString());
        EXPECT_TRUE(number >= 1000 && number <= 1999) << broker.GetString();
        volume[{side, price}] += qty;
        share[{side, price}] += key.GetTickField(TICK_BROKER_QUEUE, i, FID_ODD_LAST_VOLUME);
        ++count[{side, price}];
    }
    for (const auto& [level, s] : share) {
        EXPECT_LE(s, 10000);
        // Each row loses less than one unit to rounding, so a level loses less than its row count:
        // three equal brokers give 3 * 3333 = 9999, above the bound of 9997.
        EXPECT_GT(s, 10000 - count[level]);     // shares in 0.01 %, each rounded down
    }
    // the best levels' volume is the book's
    const std::pair<int, int> bestBid{'0', key.GetField(FID_BID1)}, bestAsk{'1', key.GetField(FID_ASK1)};
    // Indexing a map adds a zero entry for an absent key, so a best price without brokers shows up
    // as volume 0 against the book.
    EXPECT_EQ(volume[bestBid], key.GetField(FID_BIDVOL1));
    EXPECT_EQ(volume[bestAsk], key.GetField(FID_ASKVOL1));
    EXPECT_LE(volume.size(), 4u);

    // five seconds on the queue is replaced, announced as a reload of its rows
    notes.clear();
    Run(5);
    bool reloaded = false;
    for (const Note& n : notes) {
        void* rec = nullptr;
        int code = 0;
        // Notices of other kinds, and those whose record can't be fetched, are passed over.
        if (n.kind != VDS_TICK_RELOAD || !VDGetNotify(n.handle, &rec, &code, n.kind) || !rec) continue;
        int16_t kind = 0;
        // The tick kind is a 16-bit value 20 bytes into the record; memcpy reads it whatever the
        // alignment.
        std::memcpy(&kind, static_cast<char*>(rec) + 20, 2);
        reloaded = reloaded || (SymbolOf(rec) == "0005.HK" && kind == TICK_BROKER_QUEUE);
    }
    EXPECT_TRUE(reloaded);
}

// HSI.HK is among the cases because the Hong Kong suffix alone must not bring a queue.
TEST_F(BrokerQueue, OnlyHongKongStocksHaveOne) {
    for (const char* id : {"2330.TW", "TX00.TF", "HSI.HK"}) {
        CStockKey key(id);
        ASSERT_TRUE(key.IsBound());
        key.UpdateTick(TICK_BROKER_QUEUE);
        Run(5);
        key.UpdateTick(TICK_BROKER_QUEUE);
        EXPECT_EQ(key.GetTickCurrentIndex(TICK_BROKER_QUEUE), 0) << id;
    }
}

} // namespace
} // namespace quotetest
