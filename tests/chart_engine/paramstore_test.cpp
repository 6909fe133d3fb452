// The default-parameter table and the indicator parameter store.
#include "chart/tadefaults.h"
#include "chart/taparamstore.h"
#include "chart_market.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

namespace {

struct Got {
    BOOL ok = FALSE;
    int p[4] = {-1, -1, -1, -1};
    CString name = "unchanged";
    int extra = -1;
    std::vector<int> flags{9};
};

Got Read(const IndicatorParamStore& store, int id) {
    Got g;
    g.ok = store.GetParams(id, &g.p[0], &g.p[1], &g.p[2], &g.p[3], &g.name, &g.extra, &g.flags);
    return g;
}

TEST(IndicatorDefaultTable, RecordsInTheirOrder) {
    int n = 0;
    const IndicatorDefaultRecord* t = IndicatorDefaults(&n);
    ASSERT_EQ(n, 59);
    EXPECT_EQ(t[0].id, 3001);
    EXPECT_EQ(t[58].id, 107);
    const IndicatorDefaultRecord* r = FindIndicatorDefaults(3011);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::vector<int>(r->param, r->param + 4), (std::vector<int>{20, 200, 200, 1}));
    EXPECT_EQ(r->limits[1].decimals, 2) << "200 means 2.00";
    EXPECT_EQ(r->limits[1].max, 1000);
    EXPECT_EQ(FindIndicatorDefaults(3009), nullptr);
    EXPECT_EQ(FindIndicatorDefaults(1017), nullptr);
}

TEST(IndicatorParamStore, DefaultsUntilStoredThenTheStoredValues) {
    IndicatorParamStore store;
    struct Case {
        int id;
        BOOL ok;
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
        EXPECT_STREQ(g.name.GetString(), c.name) << c.id;
        EXPECT_EQ(g.extra, 0) << c.id;
        EXPECT_EQ(g.flags, c.flags) << c.id;
    }
    // No defaults: FALSE and nothing touched (1004 is in the table but keeps
    // its class's own).
    for (int id : {1004, 1002, 1030, 2001, 3009, 1017, 0}) {
        Got g = Read(store, id);
        EXPECT_FALSE(g.ok) << id;
        EXPECT_EQ(g.p[0], -1) << id;
        EXPECT_STREQ(g.name.GetString(), "unchanged") << id;
        EXPECT_EQ(g.flags, std::vector<int>{9}) << id;
    }
    store.SetParams(3001, 7, 0, 0, 0, "", 0, {1, 0, 1, 1});
    store.SetParams(3001, 8, 1, 2, 3, "X", 4, {0, 1});   // the second replaces the first
    store.SetParams(1004, 10, 20, 5, 0, "", 0, {});
    Got g = Read(store, 3001);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(std::vector<int>(g.p, g.p + 4), (std::vector<int>{8, 1, 2, 3}));
    EXPECT_STREQ(g.name.GetString(), "X");
    EXPECT_EQ(g.extra, 4);
    EXPECT_EQ(g.flags, (std::vector<int>{0, 1, 0, 0})) << "two flags stored, four answered";
    g = Read(store, 1004);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.p[1], 20);
    // Copies are independent.
    IndicatorParamStore copy = store;
    copy.SetParams(3001, 1, 1, 1, 1, "", 0, {});
    EXPECT_EQ(Read(store, 3001).p[0], 8);
    EXPECT_EQ(Read(copy, 3001).p[0], 1);
}

TEST(IndicatorParamEntry, GrowsAndReadsBeyondItsLists) {
    IndicatorParamEntry e;
    EXPECT_EQ(e.GetParam(3), 0);
    EXPECT_FALSE(e.GetLineFlag(2));
    e.SetParam(2, 7);
    e.SetLineFlag(3, TRUE);
    EXPECT_EQ(e.GetParam(0), 0);
    EXPECT_EQ(e.GetParam(2), 7);
    EXPECT_TRUE(e.GetLineFlag(3));
    EXPECT_FALSE(e.GetLineFlag(1));
}

using charttest::ChartMarket;

TEST_F(ChartMarket, InfoTableIndicatorsNameTheFirstCodeOfTheirTable) {
    Open(20240605);
    const struct {
        int id, table;
    } cases[] = {{38, 8}, {39, 10}, {40, 11}, {46, 24}};
    for (const auto& c : cases) {
        CString first;
        if (const CArray<CStringArray>* t = CStockKey::GetInfoArray(c.table))
            for (INT_PTR i = 0; i < t->GetSize() && first.IsEmpty(); ++i)
                if (t->GetAt(i).GetSize() >= 3) first = t->GetAt(i).GetAt(2);
        Got g;
        g.ok = IndicatorParamStore::GetDefaultParams(c.id, &g.p[0], &g.p[1], &g.p[2], &g.p[3], &g.name, &g.extra,
                                                     &g.flags);
        EXPECT_TRUE(g.ok) << c.id;
        EXPECT_STREQ(g.name.GetString(), first.GetString()) << c.id;
    }
}

} // namespace
