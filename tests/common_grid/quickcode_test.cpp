// Chart quick codes: each set's codes and gaps, the two variants, the refused
// "*34" and the command box expansion.
#include "common/symbol/chartquickcode.h"
#include "win32/app.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// One lookup in a freshly loaded set. The number doubles as the expected result: 0 and above must
// be found with that value, and -1 means that Lookup has to fail.
struct CodeCase {
    const char* name;
    int set;
    int variant;
    const char* code;
    int number;   // -1: not found
};

class QuickCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(QuickCodeTest, CodeGivesItsNumber) {
    const CodeCase& c = GetParam();
    ChartQuickCodeMap map;
    map.Load(c.set, c.variant);
    int number = -1;
    const bool found = map.Lookup(c.code, number);
    EXPECT_EQ(found, c.number >= 0);
    // After a failed lookup the number is not looked at, so the test makes no promise about what
    // Lookup leaves in it.
    if (found) {
        EXPECT_EQ(number, c.number);
    }
}

// In set 1 the number is the code minus 21: "*21" gives 0, "*34" gives 13 and "*36" gives 15, with
// 14 left out along with "*35". "*34" is found here, while StarThirtyFourNeedsTheFeature refuses
// it once a CWinApp exists. The leading blank in " 98" is not trimmed, so the code is unknown
// although "98" belongs to the set.
const CodeCase kCodes[] = {
    {"Set1First", 1, 0, "*21", 0},
    {"Set1Gap", 1, 0, "*35", -1},
    {"Set1AfterGap", 1, 0, "*36", 15},
    {"Set1WithoutApplicationAllows34", 1, 0, "*34", 13},
    {"Set2", 2, 0, "*4", 3},
    {"Set3StarOnly", 3, 0, "*02", 2},
    {"Set3StarHasNoSlash", 3, 0, "/00", -1},
    {"Set3SlashNotStar", 3, 1, "*00", -1},
    {"Set3Slash", 3, 1, "/00", 0},
    {"Set3SlashOwnNumbers", 3, 1, "/26", 30},
    {"Set3NoSixInEither", 3, 0, "*06", -1},
    {"Set3OtherVariantEmpty", 3, 2, "*00", -1},
    {"Set4Run", 4, 0, "*55", 15},
    {"Set4RunEnd", 4, 0, "*70", 30},
    {"Set4Skips38", 4, 0, "*82", 39},
    {"Set4Long", 4, 0, "*999", 999},
    {"Set4AnyOtherVariantIsSlash", 4, 5, "/41", 1},
    {"Set4SlashHasNoStar", 4, 5, "*41", -1},
    {"Set5", 5, 1, "*79", 1},
    {"Set6", 6, 0, "89", 1},
    {"UnknownSet", 7, 0, "*21", -1},
    {"CaseAndBlanksMatter", 6, 0, " 98", -1},
};

INSTANTIATE_TEST_SUITE_P(Codes, QuickCodeTest, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuickCodeMap, LoadingASetForgetsThePrevious) {
    ChartQuickCodeMap map;
    map.Load(1, 0);
    EXPECT_EQ(map.GetCount(), 15);
    map.Load(2, 0);
    int number = -1;
    EXPECT_FALSE(map.Lookup("*21", number));
    // Had the second Load added to the first, the count would be 15 + 4 = 19.
    EXPECT_EQ(map.GetCount(), 4);
    map.Load(4, 0);
    EXPECT_EQ(map.GetCount(), 48);
}

TEST(QuickCodeMap, EachSetHoldsAllItsCodes) {
    // A row dropped from a set shows as a short count.
    const struct {
        int set, variant, count;
    } sets[] = {{1, 0, 15}, {2, 1, 4},  {3, 0, 30}, {3, 1, 32}, {3, 2, 0},
                {4, 0, 48}, {4, 1, 48}, {5, 0, 2},  {6, 1, 2},  {0, 0, 0}};
    // One map serves all rows, so an unknown set or variant must also empty what the row before it
    // loaded: {3, 2, 0} follows a set of 32 codes.
    ChartQuickCodeMap map;
    for (const auto& s : sets) {
        map.Load(s.set, s.variant);
        EXPECT_EQ(map.GetCount(), s.count) << "set " << s.set << " variant " << s.variant;
    }
    // The "/" variant of set 4 holds the same numbers under "/" codes.
    map.Load(4, 1);
    int number = -1;
    for (const auto& [code, expected] : {std::pair{"/70", 30}, std::pair{"/82", 39}, std::pair{"/98", 48}}) {
        EXPECT_TRUE(map.Lookup(code, number)) << code;
        EXPECT_EQ(number, expected) << code;
    }
}

TEST(QuickCodeMap, StarThirtyFourNeedsTheFeature) {
    // Before any login the account-query mode is 0: feature 14 is refused.
    CWinApp app;
    ChartQuickCodeMap map;
    map.Load(1, 0);
    int number = -1;
    // The refusal happens in the lookup of this one code; its neighbour "*33" still gives 12, so
    // the set itself is loaded.
    EXPECT_FALSE(map.Lookup("*34", number));
    EXPECT_TRUE(map.Lookup("*33", number));
    EXPECT_EQ(number, 12);
}

TEST(QuickCodeMap, CommandBoxExpansion) {
    ChartQuickCodeMap map;
    map.Load(6, 0);
    CString text = "old";
    // The expansion replaces the text and does not append to it: "old" is gone, and "98" becomes
    // "981".
    EXPECT_TRUE(map.ExpandCode("98", text));
    EXPECT_EQ(std::string(text), "981");
    EXPECT_TRUE(map.ExpandCode("89", text));
    EXPECT_EQ(std::string(text), "891");
    EXPECT_FALSE(map.ExpandCode("99", text));
    // A code outside the set clears the text, which still held "891" from the call before.
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
