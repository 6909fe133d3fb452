// Asking for a tick kind, against the simulated exchange.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using AddTickKind = QuoteFixture;

TEST_F(AddTickKind, ChecksTheKindAndTakesNothing) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    ASSERT_TRUE(key.UpdateTick(TICK_TRADE));
    Run(5);
    ASSERT_TRUE(key.IsTickUpdated(TICK_TRADE));
    const int taken = key.GetTakenTickCount(TICK_TRADE);

    struct Case {
        int kind;
        bool ok;
    };
    const Case cases[] = {{TICK_TRADE, true}, {21, true},  {50, true}, {QV_TICK_KIND_COUNT - 1, true},
                          {0, false},         {-1, false}, {QV_TICK_KIND_COUNT, false}};
    for (const Case& c : cases) EXPECT_EQ(key.AddTickID(c.kind) != FALSE, c.ok) << c.kind;
    // the new trades are still new, and the rows taken are those of before
    EXPECT_TRUE(key.IsTickUpdated(TICK_TRADE));
    EXPECT_EQ(key.GetTakenTickCount(TICK_TRADE), taken);

    CStockKey unbound;
    EXPECT_FALSE(unbound.AddTickID(TICK_TRADE));
}

} // namespace
} // namespace quotetest
