// The updater that applies exchange updates to a symbol's store, on a store of
// its own (no quote service).
#include "qvstock/updater.h"

#include <gtest/gtest.h>

namespace {

struct QueueCase {
    int32_t price;
    int32_t volume;
    int32_t orders;
    const char* text;
};

TEST(QuoteUpdater, OrderQueueTextsShowThePriceWithItsSign) {
    // spread futures trade at 0 and below: the queue text keeps the sign
    const QueueCase cases[] = {
        {-50, 10, 2, "-0.50,5,5"}, {-150, 3, 1, "-1.50,3"}, {0, 4, 4, "0.00,1,1,1,1"}, {12345, 7, 2, "123.45,3,4"},
    };
    for (const QueueCase& c : cases) {
        qv::SymbolStatic st;
        st.id = "TXS.TF";
        st.decimals = 2;
        st.symbolType = 6;
        st.subType = 1;
        qv::SymbolData data(st);
        ASSERT_NE(data.EnsureTicks(TICK_BID_QUEUE), nullptr);
        qv::QuoteUpdater up;
        up.Attach(&data);
        up.StartDay(20240605);
        qv::BookUpdate book{};
        book.secs = 10 * 3600;
        book.bid[0] = {c.price, c.volume, c.orders};
        up.ApplyBook(book);
        const qv::TickSeries* queue = data.Ticks(TICK_BID_QUEUE);
        ASSERT_EQ(queue->Count(), 1);
        EXPECT_EQ(queue->Text(0, queue->Column(FID_TICK_TEXT)), c.text) << c.price;
        EXPECT_EQ(data.Field(FID_BID), c.price);
        EXPECT_NE(up.dirtyKinds & (1ULL << TICK_BID_QUEUE), 0u);
    }
}

} // namespace
