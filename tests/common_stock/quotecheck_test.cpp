// Frequency and status-index order, and the quote-value tests.
#include "common/stock/quotecheck.h"
#include "qvstock/qvdefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins the order in which the frequency and status-index iterators step, and the answers of the
// quote-value checks at their limits. The iterator tests walk once from Begin to End, then start
// at single codes, including the last one and unknown ones, to show where stepping stops. The
// value tests are tables around the missing marker, zero and the range ends, with null arguments
// at the close.
TEST(FreqIterator, WalksTheDisplayOrder) {
    std::vector<int> walked;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) walked.push_back(*it);
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 22, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    const struct {
        int code;
        int next;
        int index;
    } cases[] = {{16, 23, 21}, {18, 3, 2}, {23, 23, 22}, {0, 23, 22}, {99, 23, 22}, {1, 2, 0}};
    // Code 16 is the last, at index 21, and steps to the end code 23 at index 22. The unknown
    // codes 0 and 99 also count as index 22, and a step from 23 stays there.
    for (const auto& c : cases) {
        CFreqIterator it(c.code);
        EXPECT_EQ(it.IndexOf(), c.index) << c.code;
        EXPECT_EQ(*++it, c.next) << c.code;
    }
}

TEST(StatusIdxIterator, StepsBothWays) {
    std::vector<int> walked;
    for (CStatusIdxIterator it = CStatusIdxIterator::Begin(); it != CStatusIdxIterator::End(); ++it)
        walked.push_back(*it);
    ASSERT_EQ(walked.size(), 22u);
    EXPECT_EQ(walked.front(), 21);
    EXPECT_EQ(walked[1], 0);
    EXPECT_EQ(walked.back(), 20);
    const struct {
        int value;
        int next;
        int previous;
    } cases[] = {{20, 22, 19}, {22, 22, 20}, {21, 0, 21}, {0, 1, 21}, {50, 22, 22}};
    for (const auto& c : cases) {
        // Stepping changes the iterator, so each direction gets its own. Going down stops at 21,
        // the first value; the end value 22 goes back to 20, but the unknown 50 gives 22 both
        // ways.
        CStatusIdxIterator up(c.value), down(c.value);
        EXPECT_EQ(*++up, c.next) << c.value;
        EXPECT_EQ(*--down, c.previous) << c.value;
    }
}

TEST(QuoteValues, MissingMarkerAndRanges) {
    const struct {
        int value;
        BOOL positive;
        BOOL second;
    } ints[] = {{QV_MISSING, FALSE, FALSE}, {0, FALSE, FALSE}, {1, TRUE, TRUE}, {86400, TRUE, TRUE},
                {86401, TRUE, FALSE}, {-5, FALSE, FALSE}};
    for (const auto& c : ints) {
        EXPECT_EQ(IsValidPositive(c.value), c.positive) << c.value;
        // Zero does not count as a second of the day, while 86400 still does.
        EXPECT_EQ(IsValidSecondOfDay(c.value), c.second) << c.value;
    }
    const struct {
        int value, type, sub;
        BOOL valid;
    } quotes[] = {{0, 6, 1, TRUE},  {-3, 6, 1, TRUE},  {QV_MISSING, 6, 1, FALSE}, {0, 6, 0, FALSE},
                  {-3, 1, 1, FALSE}, {12, 1, 0, TRUE}, {QV_MISSING, 1, 0, FALSE}};
    // Type 6 with sub 1 accepts zero and negative values; with sub 0 it refuses zero.
    for (const auto& c : quotes) EXPECT_EQ(IsValidQuoteValue(c.value, c.type, c.sub), c.valid) << c.value << "/" << c.type;
    EXPECT_TRUE(IsValidNonNegative(0.0));
    EXPECT_TRUE(IsValidNonNegative(2.5));
    EXPECT_FALSE(IsValidNonNegative(-0.5));
    EXPECT_FALSE(IsValidNonNegative(QV_MISSING_DBL));
}

TEST(QuoteValues, AlternativePriceFields) {
    const int map[][2] = {{'/', 467}, {'0', 468}, {'3', 469}, {'4', 470}, {'5', 473}, {'N', 479}, {'O', 480},
                          {48, 468},  {'1', '1'}, {500, 500}};
    // 48 is the character '0', so both rows give 468. Codes without an entry, such as '1' and 500,
    // come back unchanged.
    for (const auto& m : map) EXPECT_EQ(MapFieldCodeChar(m[0]), m[1]) << m[0];
    EXPECT_FALSE(UsesStatusPriceField(nullptr));
    EXPECT_EQ(GetQuoteScale(nullptr), QV_MISSING);
    EXPECT_TRUE(GetEmergingStockUnit(nullptr).IsEmpty());
    EXPECT_TRUE(GetEmergingStockFormat(nullptr, 1, 1.0).IsEmpty());
}

} // namespace
