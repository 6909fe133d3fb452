// Row-range texts: pairs of first row and row count.
#include "qvstock/paramparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds row-range texts to the parser and compares each piece with an expected pair. A piece that
// cannot be read still takes up an entry, marked {-1, -1} in the table, and makes the whole parse
// report failure while the pieces after it are read as usual.
struct Case {
    const char* text;
    bool allOk;
    // each entry: first and count, or {-1, -1} for one that cannot be read
    std::vector<std::pair<int, int>> entries;
};

class ParamParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParamParserCases, ReadsEveryPiece) {
    const Case& c = GetParam();
    CParamParser p;
    EXPECT_EQ(p.fnParseParam(c.text) != FALSE, c.allOk);
    ASSERT_EQ(p.fnGetLength(), static_cast<int>(c.entries.size()));
    for (int i = 0; i < p.fnGetLength(); ++i) {
        // -7 occurs nowhere in the table, so finding it unchanged proves that a failed read leaves
        // both outputs alone.
        int first = -7, count = -7;
        bool ok = p.fnGetParamPair(i, first, count) != FALSE;
        const auto& want = c.entries[static_cast<size_t>(i)];
        EXPECT_EQ(ok, want.first >= 0) << i;
        EXPECT_EQ(first, ok ? want.first : -7) << i;
        EXPECT_EQ(count, ok ? want.second : -7) << i;
    }
    int first = 0, count = 0;
    EXPECT_FALSE(p.fnGetParamPair(-1, first, count));
    EXPECT_FALSE(p.fnGetParamPair(p.fnGetLength(), first, count));
}

// Blanks and empty pieces are ignored and a count of 0 is allowed. 2147483647 is the largest int
// and passes; 99999999999 does not fit and fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamParserCases,
    ::testing::Values(Case{"0,3", true, {{0, 3}}}, Case{"0,3;10,2", true, {{0, 3}, {10, 2}}},
                      Case{" 4 , 1 ; 7,0 ;", true, {{4, 1}, {7, 0}}}, Case{"", true, {}}, Case{";;", true, {}},
                      Case{"5", false, {{-1, -1}}}, Case{"1,2;x,3;4,5", false, {{1, 2}, {-1, -1}, {4, 5}}},
                      Case{"-1,2;3,-4", false, {{-1, -1}, {-1, -1}}}, Case{"1,2,3", false, {{-1, -1}}},
                      Case{"99999999999,1", false, {{-1, -1}}}, Case{"2147483647,1", true, {{2147483647, 1}}},
                      Case{"1.5,2", false, {{-1, -1}}}));

TEST(ParamParser, ANewTextReplacesTheOldAndNullReadsNothing) {
    CParamParser p;
    EXPECT_EQ(p.fnGetLength(), 0);
    ASSERT_TRUE(p.fnParseParam("1,2;3,4"));
    ASSERT_TRUE(p.fnParseParam("9,9"));
    EXPECT_EQ(p.fnGetLength(), 1);
    // Null fails and also empties the parser, whereas an empty text succeeds with no entries.
    EXPECT_FALSE(p.fnParseParam(nullptr));
    EXPECT_EQ(p.fnGetLength(), 0);
}

} // namespace
