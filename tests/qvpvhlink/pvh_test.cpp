// The price-volume histogram array.
#include "qvpvhlink/qvpvhlink.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<int, int, int, double>;     // price, low, high, volume

// The order argument goes straight to fnGetSession: 1 lists by price, 0 by the last volume sort,
// or by price when no sort stands. Rows are read without a null check, so every index below
// fnGetSize must yield one.
std::vector<Row> Rows(const CSessionArray& a, int order) {
    std::vector<Row> out;
    for (int i = 0; i < a.fnGetSize(); ++i) {
        const PVHSession* s = a.fnGetSession(i, order);
        out.emplace_back(s->nPrice, s->nLow, s->nHigh, s->dVolume);
    }
    return out;
}

TEST(SessionArray, TradesSumPerPriceInPriceOrder) {
    CSessionArray a;
    // Prices come unsorted and repeated, so rows must be both merged and ordered: 99 gets 2 + 3 =
    // 5 and 101 gets 5 + 1 = 6.
    for (auto [p, v] : std::vector<std::pair<int, double>>{{101, 5}, {99, 2}, {101, 1}, {100, 7}, {99, 3}})
        ASSERT_EQ(a.fnAddTickVerT(p, v), 1);
    EXPECT_EQ(Rows(a, 1), (std::vector<Row>{{99, 99, 99, 5}, {100, 100, 100, 7}, {101, 101, 101, 6}}));
    EXPECT_EQ(a.fnGetMaxVolume(), 7);
    EXPECT_EQ(a.fnGetTotalVolume(), 18);
    a.fnSortByVolumeEx();
    EXPECT_EQ(Rows(a, 0), (std::vector<Row>{{100, 100, 100, 7}, {101, 101, 101, 6}, {99, 99, 99, 5}}));
    EXPECT_EQ(Rows(a, 1).front(), (Row{99, 99, 99, 5})) << "price order stays readable";
    // By volume 98 would come last and by price it comes first, so the two listings can match only
    // if the sort was dropped.
    a.fnAddTickVerT(98, 1);
    EXPECT_EQ(Rows(a, 0), Rows(a, 1)) << "a change forgets the volume order";
    // Four rows stand now, so index 4 is the first past the end.
    EXPECT_EQ(a.fnGetSession(4, 1), nullptr);
    EXPECT_EQ(a.fnGetSession(-1, 0), nullptr);
    a.fnRemoveAll();
    EXPECT_EQ(a.fnGetSize(), 0);
    EXPECT_EQ(a.fnGetMaxVolume(), 0);
}

struct Refusal {
    int (CSessionArray::*add)(int, double);
    int price;
    double volume;
    // Serves both as the expected return value and as the row count, since each case starts from
    // an empty array.
    int accepted;
};

// The two feeds differ on price: fnAddTickVerT needs one above zero, fnAddTick also takes zero and
// negatives. Zero volume still makes a row. 0.0 / 0.0 is NaN, which a plain "less than zero" check
// would let through.
TEST(SessionArray, WhatEachFeedRefuses) {
    const Refusal cases[] = {
        {&CSessionArray::fnAddTickVerT, 0, 1, 0},      {&CSessionArray::fnAddTickVerT, -5, 1, 0},
        {&CSessionArray::fnAddTickVerT, 10, -1, 0},    {&CSessionArray::fnAddTickVerT, 10, 0.0 / 0.0, 0},
        {&CSessionArray::fnAddTick, -5, 1, 1},         {&CSessionArray::fnAddTick, 0, 3, 1},
        {&CSessionArray::fnAddTick, 10, -1, 0},        {&CSessionArray::fnAddTickVerT, 10, 0, 1},
    };
    for (const Refusal& c : cases) {
        CSessionArray a;
        EXPECT_EQ((a.*c.add)(c.price, c.volume), c.accepted) << c.price << " " << c.volume;
        EXPECT_EQ(a.fnGetSize(), c.accepted);
    }
    CSessionArray a;
    EXPECT_EQ(a.fnAddRangeVerT(100, 0, 105, 1), 0);
    EXPECT_EQ(a.fnAddRange(100, 105, 95, 1), 1) << "a reversed range is put right";
    EXPECT_EQ(Rows(a, 1), (std::vector<Row>{{100, 95, 105, 1}}));
}

TEST(SessionArray, RangesJoinWhatTheyOverlap) {
    CSessionArray a;
    a.fnAddTick(100, 4);
    a.fnAddTick(102, 9);
    a.fnAddTick(110, 1);
    // The joined volume is 4 + 9 + 2 = 15, and the row's price is 102, which held the most volume,
    // not the 101 passed in.
    a.fnAddRange(101, 99, 103, 2);     // covers 100 and 102
    EXPECT_EQ(Rows(a, 1), (std::vector<Row>{{102, 99, 103, 15}, {110, 110, 110, 1}}));
    a.fnAddTick(100, 1);               // inside the joined row
    EXPECT_EQ(Rows(a, 1).front(), (Row{102, 99, 103, 16}));
    CSessionArray b;
    b.fnAddTick(110, 2);
    b.fnAddTick(120, 3);
    a.fnAppendArray(b);
    EXPECT_EQ(Rows(a, 1), (std::vector<Row>{{102, 99, 103, 16}, {110, 110, 110, 3}, {120, 120, 120, 3}}));
    // Appending an array to itself must count each row once more: 16 + 3 + 3 = 22 becomes 44.
    a.fnAppendArray(a);
    EXPECT_EQ(a.fnGetTotalVolume(), 44);
}

struct ShrinkCase {
    int rows;
    int limit;
};

TEST(SessionArray, ShrinkJoinsNeighboursUpToTheLimit) {
    // 31 to 30 needs a single join, 7 to 7 none, 50 to 1 joins everything, and a limit of 0 means
    // no shrinking.
    const ShrinkCase cases[] = {{10, 3}, {100, 30}, {31, 30}, {7, 7}, {50, 1}, {5, 0}};
    for (const ShrinkCase& c : cases) {
        CSessionArray a;
        double total = 0;
        for (int i = 0; i < c.rows; ++i) {
            // Uneven whole volumes from 1 to 11, whose sum is exact in whatever order rows are
            // joined.
            double v = 1 + (i * 37) % 11;
            a.fnAddTickVerT(1000 + 5 * i, v);
            total += v;
        }
        a.fnShrink(c.limit);
        int expect = c.limit <= 0 || c.rows <= c.limit ? c.rows : c.limit;
        // Asserted, because the reads below dereference row expect - 1.
        ASSERT_EQ(a.fnGetSize(), expect) << c.rows << " to " << c.limit;
        EXPECT_DOUBLE_EQ(a.fnGetTotalVolume(), total) << "no volume lost";
        const PVHSession* first = a.fnGetSession(0, 1);
        const PVHSession* last = a.fnGetSession(expect - 1, 1);
        EXPECT_EQ(first->nLow, 1000);
        EXPECT_EQ(last->nHigh, 1000 + 5 * (c.rows - 1));
        for (int i = 0; i < expect; ++i) {
            const PVHSession* s = a.fnGetSession(i, 1);
            EXPECT_LE(s->nLow, s->nPrice);
            EXPECT_LE(s->nPrice, s->nHigh);
            if (i > 0) {
                // Strict, since a shared bound would put one price in two rows.
                EXPECT_LT(a.fnGetSession(i - 1, 1)->nHigh, s->nLow) << "rows do not overlap";
            }
        }
    }
}

} // namespace
