// The related key of a symbol: the underlying its derived values use.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using RelatedKey = QuoteFixture;

TEST_F(RelatedKey, IsTheLinkedUnderlying) {
    CStockKey index("TSE.TW");
    CStockKey other("2330.TW");
    CStockKey future("TX00.TF");
    ASSERT_TRUE(future.IsBound());
    EXPECT_EQ(future.GetRelatedStockKey(), nullptr);

    // each step links a key (or none) and reads back what is linked
    struct Step {
        CStockKey* link;
        BOOL result;
    };
    const Step steps[] = {{&index, TRUE}, {&other, TRUE}, {nullptr, FALSE}, {&index, TRUE}};
    for (const Step& s : steps) {
        EXPECT_EQ(future.SetUpInnerValueStockKey(s.link), s.result);
        EXPECT_EQ(future.GetRelatedStockKey(), s.link);
    }
    future.Reset();     // a key given up forgets its link
    EXPECT_EQ(future.GetRelatedStockKey(), nullptr);
}

} // namespace
} // namespace quotetest
