// Fee and tax schedules: reading the texts, choosing the entry, bounds.
#include "dizi/feespec.h"

#include <gtest/gtest.h>

namespace {

// Entries end with a semicolon and read name=rate[,minimum[,maximum]]. The name may be narrowed by
// deal (.5), by deal and side (.0.S) or by symbol prefix (:00). Two schedules share the text, so
// Setup has to pick by key.
constexpr const char* kText =
    "FeeRate=0.001425,20; FeeRate.5=0.001425,1;"
    "FeeRate.0.S=0.002,20,5000; FeeRate:00=0.0005,20;"
    "TaxRate=0.003; TaxRate:00=0.001";

struct Case {
    const char* key;
    double amount;
    int deal;
    int side;
    const char* symbol;
    double expected;
};

class FeeSpecCases : public ::testing::TestWithParam<Case> {};

// Setup returns the number of entries it took for the key, so a result above 0 shows the schedule
// was found before amounts are checked.
TEST_P(FeeSpecCases, TakesTheMostSpecificEntry) {
    const Case& c = GetParam();
    CFeeSpec spec;
    ASSERT_GT(spec.Setup(kText, c.key), 0);
    EXPECT_DOUBLE_EQ(spec.Calculate(c.amount, c.deal, c.side, c.symbol), c.expected);
}

// The result is amount x rate, then held within the entry's bounds: 1000000 x 0.002 = 2000 lies
// between 20 and 5000, while 9000000 x 0.002 = 18000 is cut to 5000.
INSTANTIATE_TEST_SUITE_P(
    Schedules, FeeSpecCases,
    ::testing::Values(Case{"FeeRate", 1000000, 0, 'B', "2330", 1425.0},  // plain rate
                      Case{"FeeRate", 10000, 0, 'B', "2330", 20.0},      // 14.25 raised to the minimum
                      Case{"FeeRate", 10000, 5, 'B', "2330", 14.25},     // odd lots: minimum 1
                      Case{"FeeRate", 1000000, 0, 'S', "2330", 2000.0},  // deal and side
                      Case{"FeeRate", 9000000, 0, 'S', "2330", 5000.0},  // capped at the maximum
                      Case{"FeeRate", 1000000, 0, 'S', "0050", 500.0},   // the prefix wins over deal and side
                      Case{"FeeRate", 0, 0, 'B', "2330", 0.0},           // nothing traded, no minimum
                      Case{"TaxRate", 1000000, 99, 'N', "2330", 3000.0},
                      Case{"TaxRate", 1000000, 99, 'N', "0056", 1000.0}));

TEST(FeeSpec, ABareNumberIsARateForEveryTrade) {
    CFeeSpec spec;
    // Blanks around the number are accepted, and 200000 x 0.003 gives 600.
    EXPECT_EQ(spec.Setup(" 0.003 ", "TaxRate"), 1);
    EXPECT_DOUBLE_EQ(spec.Calculate(200000, 99, 'N', "1101"), 600.0);
}

TEST(FeeSpec, UnreadableTextLeavesNoStaleRate) {
    CFeeSpec spec;
    // A good rate is loaded first so that the first bad text has something to clear.
    ASSERT_EQ(spec.Setup("FeeRate=0.001", "FeeRate"), 1);
    // In turn: no number, no value, a deal that is not a number, one name part too many, a maximum
    // below the minimum, a negative rate, and a fourth value.
    for (const char* bad : {"FeeRate=abc", "FeeRate", "FeeRate.x=0.1", "FeeRate.0.B.9=0.1", "FeeRate=0.1,50,10",
                            "FeeRate=-0.1", "FeeRate=0.1,1,2,3"}) {
        EXPECT_EQ(spec.Setup(bad, "FeeRate"), -1) << bad;
        EXPECT_EQ(spec.GetRuleCount(), 0) << bad;
        EXPECT_DOUBLE_EQ(spec.Calculate(1000, 0, 'B', "2330"), 0.0) << bad;
    }
    // Having no entry for the key gives 0, as distinct from the -1 for text that cannot be read.
    EXPECT_EQ(spec.Setup("", "FeeRate"), 0);
    EXPECT_EQ(spec.Setup("TaxRate=0.003", "FeeRate"), 0);  // only another schedule's entries
}

}  // namespace
