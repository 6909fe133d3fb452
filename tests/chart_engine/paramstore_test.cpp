// The default-parameter table and the indicator parameter store.
#include "chart/tadefaults.h"
#include "chart/taparamstore.h"
#include "chart_market.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// One answer of the store, with every output preset to a value that no record in the default table
// holds. A member that still shows its preset after the call was not written, which is how the
// tests tell "left alone" from "set to 0 or empty".
struct Got {
    BOOL ok = FALSE;
    int p[4] = {-1, -1, -1, -1};
    CString name = "unchanged";
    int extra = -1;
    // One element, where a successful read gives four. Flags that were appended instead of
    // replaced would come out as five and fail the comparison.
    std::vector<int> flags{9};
};

// Takes the outputs straight into a fresh Got, so nothing from an earlier read can carry over into
// the next one.
Got Read(const IndicatorParamStore& store, int id) {
    Got g;
    g.ok = store.GetParams(id, &g.p[0], &g.p[1], &g.p[2], &g.p[3], &g.name, &g.extra, &g.flags);
    return g;
}

TEST(IndicatorDefaultTable, RecordsInTheirOrder) {
    int n = 0;
    const IndicatorDefaultRecord* t = IndicatorDefaults(&n);
    // Fatal on purpose: t[58] below is read without a further check and would lie outside a
    // shorter table. A record added to the table needs this count and the last index changed along
    // with the list in EveryRecordAsListed.
    ASSERT_EQ(n, 59);
    EXPECT_EQ(t[0].id, 3001);
    EXPECT_EQ(t[58].id, 107);
    const IndicatorDefaultRecord* r = FindIndicatorDefaults(3011);
    // Stops the test before the record is dereferenced below.
    ASSERT_NE(r, nullptr);
    // The parentheses around the braced vector keep the preprocessor from splitting it at its
    // commas into extra macro arguments.
    EXPECT_EQ(std::vector<int>(r->param, r->param + 4), (std::vector<int>{20, 200, 200, 1}));
    EXPECT_EQ(r->limits[1].decimals, 2) << "200 means 2.00";
    // In the same scale as the default, so 1000 stands for 10.00.
    EXPECT_EQ(r->limits[1].max, 1000);
    // Both ids fall in gaps of the table (3008 is followed by 3010, 1016 by 1020), so a lookup
    // that settled for a neighbouring record would fail here.
    EXPECT_EQ(FindIndicatorDefaults(3009), nullptr);
    EXPECT_EQ(FindIndicatorDefaults(1017), nullptr);
}

TEST(IndicatorDefaultTable, EveryRecordAsListed) {
    // The expected row is written out in full and apart from the table, so any edit of a default
    // has to be made in both places.
    struct Want {
        int id;
        int param[4];
        // Null and "" are different expectations: null means the record has no text at all, ""
        // that it has one which is empty.
        const char* text;
        int flags[4];
        // The first number of each limit repeats the default in param. The two are compared
        // separately below, so a changed default has to be entered twice in its row.
        IndicatorParamLimit limits[4];
    };
    // In table order: the defaults, the text, the line flags and the limits
    // {default, minimum, maximum, decimals} of each parameter.
    const Want want[] = {
{3001, {5, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{5, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3002, {10, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{10, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3003, {20, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{20, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3004, {30, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{30, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3005, {60, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{60, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3006, {240, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{240, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3007, {300, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{300, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3008, {360, 0, 0, 0}, nullptr, {1, 1, 0, 0}, {{360, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3010, {10, 3, 3, 1}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {3, 1, 50, 0}, {3, 1, 50, 0}, {1, 1, 5, 0}}},
        {3011, {20, 200, 200, 1}, nullptr, {0, 0, 0, 0}, {{20, 1, 720, 0}, {200, 1, 1000, 2}, {200, 1, 1000, 2}, {1, 1, 5, 0}}},
        {3012, {2, 2, 2, 0}, nullptr, {0, 0, 0, 0}, {{2, 0, 10, 2}, {2, 1, 10, 2}, {2, 1, 10, 1}, {0, 0, 0, 0}}},
        {3014, {9, 26, 52, 0}, nullptr, {0, 0, 0, 0}, {{9, 1, 360, 0}, {26, 1, 360, 0}, {52, 1, 360, 0}, {0, 0, 0, 0}}},
        {3015, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 99, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3016, {5, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{5, 1, 99, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {3017, {0, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1001, {6, 12, 0, 0}, nullptr, {0, 0, 0, 0}, {{6, 1, 360, 0}, {12, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1002, {9, 3, 3, 0}, nullptr, {0, 0, 0, 0}, {{9, 2, 720, 0}, {3, 2, 720, 0}, {3, 2, 720, 0}, {0, 0, 0, 0}}},
        {1003, {9, 3, 0, 0}, nullptr, {0, 0, 0, 0}, {{9, 2, 720, 0}, {3, 2, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1004, {12, 26, 9, 0}, nullptr, {0, 0, 0, 0}, {{12, 1, 360, 0}, {26, 1, 360, 0}, {9, 1, 360, 0}, {0, 0, 0, 0}}},
        {1005, {26, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{26, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1006, {26, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{26, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1007, {5, 10, 20, 0}, nullptr, {0, 0, 0, 0}, {{5, 2, 180, 0}, {10, 2, 180, 0}, {20, 2, 180, 0}, {0, 0, 0, 0}}},
        {1008, {3, 6, 0, 0}, nullptr, {0, 0, 0, 0}, {{3, 2, 45, 0}, {6, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1009, {5, 10, 0, 0}, nullptr, {0, 0, 0, 0}, {{5, 2, 45, 0}, {10, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1010, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1011, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1012, {14, 28, 42, 0}, nullptr, {0, 0, 0, 0}, {{14, 1, 90, 0}, {28, 1, 90, 0}, {42, 1, 90, 0}, {0, 0, 0, 0}}},
        {1013, {14, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{14, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1014, {14, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{14, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1015, {12, 24, 0, 0}, nullptr, {0, 0, 0, 0}, {{12, 2, 90, 0}, {24, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1016, {14, 28, 42, 0}, nullptr, {0, 0, 0, 0}, {{14, 2, 90, 0}, {28, 2, 90, 0}, {42, 2, 90, 0}, {0, 0, 0, 0}}},
        {1020, {3, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{3, 1, 10, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1021, {14, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{14, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1022, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1023, {9, 25, 0, 0}, nullptr, {0, 0, 0, 0}, {{9, 1, 360, 0}, {25, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1024, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1025, {12, 12, 0, 0}, nullptr, {0, 0, 0, 0}, {{12, 1, 360, 0}, {12, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1026, {9, 15, 0, 0}, nullptr, {0, 0, 0, 0}, {{9, 1, 360, 0}, {15, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1027, {42, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{42, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1029, {10, 10, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1030, {9, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{9, 2, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1031, {3, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{3, 1, 1000, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1032, {9, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{9, 1, 720, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1033, {20, 200, 200, 3}, nullptr, {0, 0, 0, 0}, {{20, 1, 720, 0}, {200, 1, 1000, 0}, {200, 1, 1000, 0}, {3, 1, 720, 0}}},
        {2001, {5, 10, 20, 60}, nullptr, {0, 0, 0, 0}, {{5, 0, 360, 0}, {10, 0, 360, 0}, {20, 0, 360, 0}, {60, 0, 360, 0}}},
        {2005, {26, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{26, 2, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {2010, {14, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{14, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {2011, {6, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{6, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {2016, {12, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{12, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {2017, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {37, {1, 0, 0, 0}, "TSE.TW", {0, 0, 0, 0}, {{1, 0, 2147483647, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {38, {0, 0, 0, 0}, "", {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {39, {0, 0, 0, 0}, "", {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {40, {0, 0, 0, 0}, "", {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {46, {0, 0, 0, 0}, "", {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {24, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {25, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 90, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {105, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {107, {10, 0, 0, 0}, nullptr, {0, 0, 0, 0}, {{10, 1, 360, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    int n = 0;
    const IndicatorDefaultRecord* t = IndicatorDefaults(&n);
    // Equal counts let one index walk both arrays, and a record added to the table without a row
    // here stops the test instead of going unnoticed.
    ASSERT_EQ(n, static_cast<int>(std::size(want)));
    for (int i = 0; i < n; ++i) {
        const Want& w = want[i];
        const IndicatorDefaultRecord& r = t[i];
        EXPECT_EQ(r.id, w.id) << i;
        // Compares addresses, not contents: the lookup has to return the table's own record. It
        // also rules out a repeated id, since one lookup cannot return the addresses of two
        // records.
        EXPECT_EQ(FindIndicatorDefaults(w.id), &r) << w.id;
        EXPECT_EQ(r.extra, 0) << w.id;
        // Null is tested apart from the contents, so a record whose text turned from null into ""
        // or back fails even though both would print as nothing.
        if (w.text) {
            ASSERT_NE(r.text, nullptr) << w.id;
            EXPECT_STREQ(r.text, w.text) << w.id;
        } else {
            EXPECT_EQ(r.text, nullptr) << w.id;
        }
        // Goes over all four positions, the unused ones too, which have to be zero in the table
        // and not merely ignored.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(r.param[k], w.param[k]) << w.id << " param " << k;
            EXPECT_EQ(r.lineFlags[k], w.flags[k]) << w.id << " flag " << k;
            EXPECT_EQ(r.limits[k].def, w.limits[k].def) << w.id << " limit " << k;
            EXPECT_EQ(r.limits[k].min, w.limits[k].min) << w.id << " limit " << k;
            EXPECT_EQ(r.limits[k].max, w.limits[k].max) << w.id << " limit " << k;
            EXPECT_EQ(r.limits[k].decimals, w.limits[k].decimals) << w.id << " limit " << k;
        }
    }
    // Ids the factory knows without a record.
    for (int id : {3009, 3013, 1017, 1018, 1019, 1028, 2002, 2004, 2006, 2009, 2012, 2015, 201, 236, 1, 23, 26, 41,
                   45, 54, 101, 104, 106})
        EXPECT_EQ(FindIndicatorDefaults(id), nullptr) << id;
}

// Follows one store through its states: empty, where some ids are answered from the default table
// and others refused, then with stored entries, which win over the defaults, and last copied.
TEST(IndicatorParamStore, DefaultsUntilStoredThenTheStoredValues) {
    IndicatorParamStore store;
    struct Case {
        int id;
        BOOL ok;
        // Needs all four values, since it is compared with the whole of Got::p and a shorter list
        // would never be equal.
        std::vector<int> params;
        const char* name;
        std::vector<int> flags;
    };
    const Case defaults[] = {
        {3001, TRUE, {5, 0, 0, 0}, "", {1, 1, 0, 0}},
        {3011, TRUE, {20, 200, 200, 1}, "", {0, 0, 0, 0}},
        {37, TRUE, {1, 0, 0, 0}, "TSE.TW", {0, 0, 0, 0}},
        {1026, TRUE, {9, 15, 0, 0}, "", {0, 0, 0, 0}},
    };
    for (const Case& c : defaults) {
        Got g = Read(store, c.id);
        EXPECT_EQ(g.ok, c.ok) << c.id;
        EXPECT_EQ(std::vector<int>(g.p, g.p + 4), c.params) << c.id;
        // A record with null text (3001, 3011, 1026) must still overwrite the name with an empty
        // one; leaving "unchanged" there would fail.
        EXPECT_STREQ(g.name.GetString(), c.name) << c.id;
        EXPECT_EQ(g.extra, 0) << c.id;
        EXPECT_EQ(g.flags, c.flags) << c.id;
    }
    // No defaults: FALSE and nothing touched (1004 is in the table but keeps
    // its class's own).
    for (int id : {1004, 1002, 1030, 2001, 3009, 1017, 0}) {
        // 1002, 1030 and 2001 are refused like 1004 although the table lists them, while 3009,
        // 1017 and 0 have no record. Being in the table is therefore not enough for an answer, and
        // a caller has to look at the result before using the outputs.
        Got g = Read(store, id);
        EXPECT_FALSE(g.ok) << id;
        EXPECT_EQ(g.p[0], -1) << id;
        EXPECT_STREQ(g.name.GetString(), "unchanged") << id;
        EXPECT_EQ(g.flags, std::vector<int>{9}) << id;
    }
    store.SetParams(3001, 7, 0, 0, 0, "", 0, {1, 0, 1, 1});
    // Differs from the first call in every parameter, the name, the extra value and the number of
    // flags, so a field left over from the first call shows up below.
    store.SetParams(3001, 8, 1, 2, 3, "X", 4, {0, 1});   // the second replaces the first
    // An id that was refused above, stored with an empty flag list; once stored it has to be
    // answered like any other.
    store.SetParams(1004, 10, 20, 5, 0, "", 0, {});
    Got g = Read(store, 3001);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(std::vector<int>(g.p, g.p + 4), (std::vector<int>{8, 1, 2, 3}));
    EXPECT_STREQ(g.name.GetString(), "X");
    EXPECT_EQ(g.extra, 4);
    // Also shows that flags are replaced and not merged: the first call's {1, 0, 1, 1} overlaid
    // with {0, 1} would give {0, 1, 1, 1}, whereas the missing two have to read 0.
    EXPECT_EQ(g.flags, (std::vector<int>{0, 1, 0, 0})) << "two flags stored, four answered";
    g = Read(store, 1004);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.p[1], 20);
    // Copies are independent.
    IndicatorParamStore copy = store;
    // Written after the copy was made. If the two shared their entries, the original would now
    // read 1 instead of 8.
    copy.SetParams(3001, 1, 1, 1, 1, "", 0, {});
    EXPECT_EQ(Read(store, 3001).p[0], 8);
    EXPECT_EQ(Read(copy, 3001).p[0], 1);
}

// An entry can be read and written at an index its lists do not reach yet: reading gives 0 or
// FALSE, writing extends the list.
TEST(IndicatorParamEntry, GrowsAndReadsBeyondItsLists) {
    IndicatorParamEntry e;
    // Read before anything is set, so these two cover the lists as a new entry has them.
    EXPECT_EQ(e.GetParam(3), 0);
    EXPECT_FALSE(e.GetLineFlag(2));
    // Index 2 is set first, with 0 and 1 never written. The list has to grow over them, and index
    // 0 must then read 0 and not a stray value.
    e.SetParam(2, 7);
    e.SetLineFlag(3, TRUE);
    EXPECT_EQ(e.GetParam(0), 0);
    EXPECT_EQ(e.GetParam(2), 7);
    EXPECT_TRUE(e.GetLineFlag(3));
    // Lies below the flag set at 3, so it was added by the growth and has to be FALSE.
    EXPECT_FALSE(e.GetLineFlag(1));
}

using charttest::ChartMarket;

// The table records of these four ids carry an empty text, so the name has to come from the info
// tables at run time. The test works out the expected code from the same tables and compares.
TEST_F(ChartMarket, InfoTableIndicatorsNameTheFirstCodeOfTheirTable) {
    Open(20240605);
    const struct {
        // Pairs an indicator id with the index of the info table that its default name is taken
        // from.
        int id, table;
    } cases[] = {{38, 8}, {39, 10}, {40, 11}, {46, 24}};
    for (const auto& c : cases) {
        CString first;
        // Takes the third field of the first row that has a non-empty one. Rows that are too short
        // or blank there are passed over, and the loop ends once a code is found. A null table
        // leaves the expected name empty.
        if (const CArray<CStringArray>* t = CStockKey::GetInfoArray(c.table))
            for (INT_PTR i = 0; i < t->GetSize() && first.IsEmpty(); ++i)
                if (t->GetAt(i).GetSize() >= 3) first = t->GetAt(i).GetAt(2);
        Got g;
        // Called on the class without a store, so no stored entry can take the place of the
        // default.
        g.ok = IndicatorParamStore::GetDefaultParams(c.id, &g.p[0], &g.p[1], &g.p[2], &g.p[3], &g.name, &g.extra,
                                                     &g.flags);
        EXPECT_TRUE(g.ok) << c.id;
        // The name was preset to "unchanged", so this also fails if the call succeeds without
        // writing it, even when no code was found.
        EXPECT_STREQ(g.name.GetString(), first.GetString()) << c.id;
    }
}

} // namespace
