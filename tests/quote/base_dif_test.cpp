// Basis texts in each symbol's own decimals.
#include "quote_fixture.h"

namespace quotetest {
namespace {

using BaseDif = QuoteFixture;

// Passes a raw basis through GetBaseDifString and expects the same number back, while the text
// follows the bound symbol: 1250 reads +12.50 for 2330.TW, but 35 reads +35 for TX00.TF. Zero
// carries no sign, and QV_MISSING gives dashes.
TEST_F(BaseDif, TextsInTheSymbolsDecimals) {
    struct Case {
        const char* id;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {"2330.TW", 1250, "+12.50"}, {"2330.TW", -5, "-0.05"}, {"2330.TW", 0, "0.00"},
        {"2330.TW", QV_MISSING, "--"}, {"TX00.TF", 35, "+35"},  {"TX00.TF", -120, "-120"},
        {"TX00.TF", 0, "0"},
    };
    for (const Case& c : cases) {
        CStockKey key(c.id);
        ASSERT_TRUE(key.IsBound()) << c.id;
        CString text;
        EXPECT_EQ(key.GetBaseDifString(c.value, text), c.value);
        EXPECT_STREQ(text.GetString(), c.text) << c.id << " " << c.value;
    }
}

} // namespace
} // namespace quotetest
