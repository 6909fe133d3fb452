// Sector groups from classification records, the group a pane shows (legacy
// ids included) on the simulated market, and the header-click sort order.
#include "panes/sector/sectorgroups.h"
#include "panes/sector/sectormodedata.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks how classification records become groups, sub-groups and sectors, how a pane's settings
// pick one of them, and how header clicks order the result. Hand-written records go through
// CSectorGroupTables::Build, while the fixture fills the same kind of table from the records of
// the simulated market. ResolveGroup then reads those tables and the settings, writes the chosen
// ids back into the settings and hands out the sector list with its title. CSectorOrder works on
// positions in that list, so it must be reset to the list's size and filled with values before it
// sorts.
CArray<CStringArray> Records(std::initializer_list<std::initializer_list<const char*>> rows) {
    CArray<CStringArray> out;
    for (const auto& row : rows) {
        CStringArray r;
        for (const char* t : row)
            r.Add(t);
        out.Add(r);
    }
    return out;
}

// A null list comes out empty, so lookup results can be passed in unchecked. A missing key and an
// empty list therefore look alike here; a test that must tell them apart has to compare the
// pointer itself.
std::vector<std::string> GroupTexts(const std::vector<CString>* v) {
    std::vector<std::string> out;
    if (v)
        for (const CString& s : *v)
            out.push_back(s.GetString());
    return out;
}

} // namespace

TEST(SectorGroups, TablesFollowTheRecordOrder) {
    CSectorGroupTables tables;
    // In each record, fields 0 and 1 are the group's name and id, 3 and 4 the sub-group's, 5 and 6
    // the sector's id and name.
    tables.Build(Records({
        {"台股", "1", "1", "產業", "1", "A.TW", "甲"},
        {"台股", "1", "1", "產業", "1", "B.TW", "乙"},
        {"short", "9", "1", "x"},  // too short: skipped
        {"台股", "1", "1", "市場", "2", "C.TW", "丙"},
        {"港股", "3", "0", "", "", "H.HK", "恒"},
        {"港股", "3", "0", "其他", "7", "I.HK", "依"},  // a group without sub-groups keeps one
    }));
    // Two records share id 1 and two share id 3, yet each id is listed once, at its first
    // appearance; the skipped row leaves no 9.
    EXPECT_EQ(GroupTexts(&tables.GetGroupIds()), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(tables.GetGroupName("3"), "港股");
    EXPECT_EQ(GroupTexts(tables.GetSubGroupKeys("1")), (std::vector<std::string>{"1,1", "1,2"}));
    // A key is the group id, a comma and the sub-group id. Group 3 opens with an empty sub-group
    // id, giving "3,", and its later record with id 7 joins that key instead of opening "3,7".
    EXPECT_EQ(GroupTexts(tables.GetSubGroupKeys("3")), (std::vector<std::string>{"3,"}));
    EXPECT_EQ(tables.GetSubGroupName("1,2"), "市場");
    EXPECT_EQ(GroupTexts(tables.GetSectors("1,1")), (std::vector<std::string>{"A.TW", "B.TW"}));
    EXPECT_EQ(GroupTexts(tables.GetSectors("1,2")), (std::vector<std::string>{"C.TW"}));
    EXPECT_EQ(GroupTexts(tables.GetSectors("3,")), (std::vector<std::string>{"H.HK", "I.HK"}));
    EXPECT_EQ(tables.GetSectorName("I.HK"), "依");
    EXPECT_EQ(tables.GetSubGroupKeys("9"), nullptr);

    CSectorGroupTables none;
    none.Build(Records({}));
    CSectorModeData settings;
    std::vector<CString> sectors;
    CString title;
    EXPECT_FALSE(sector::ResolveGroup(none, settings, sectors, title));
}

TEST(SectorGroups, LegacyIds) {
    struct Row {
        const char* id;
        const char* group;
        const char* sub;
    } rows[] = {{"G10010020", "1", "1,1"}, {"g10010025", "1", "1,2"}, {"G10010030", "1", "1,3"},
                {"G10010040", "1", "1,4"}, {"G99", "", ""}};
    // The prefix matches in either case. The unknown G99 sets no index but is still cleared, so it
    // can't be converted again.
    for (const Row& r : rows) {
        CSectorModeData settings;
        settings.SetGroupID(r.id);
        sector::ConvertLegacyGroupID(settings);
        EXPECT_EQ(settings.GetGroupIdx(), r.group) << r.id;
        EXPECT_EQ(settings.GetGroupSubIdx(), r.sub) << r.id;
        EXPECT_EQ(settings.GetGroupID(), "") << r.id;
    }
}

class SectorMarket : public ::testing::Test {
protected:
    static constexpr int kDate = 20240605;
    // A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        sim::SetQuoteExchange(20240605, kDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        const CArray<CStringArray>* records = CStockKey::GetInfoArray(INFO_SECTORS);
        ASSERT_NE(records, nullptr);
        tables.Build(*records);
    }
    void TearDown() override {
        VDFini();
        // The clock is a member of the fixture, so the library must let go of its pointer before
        // the fixture is destroyed.
        VDSetClock(nullptr);
    }
    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 11 * 3600)};
    CSectorGroupTables tables;
};

TEST_F(SectorMarket, ALegacyGroupIdLoadsTheMarketIndexes) {
    CSectorModeData settings;
    settings.SetGroupID("g10010025");
    std::vector<CString> sectors;
    CString title;
    ASSERT_TRUE(sector::ResolveGroup(tables, settings, sectors, title));
    EXPECT_EQ(settings.GetGroupIdx(), "1");
    EXPECT_EQ(settings.GetGroupSubIdx(), "1,2");
    EXPECT_EQ(settings.GetGroupID(), "");
    EXPECT_EQ(GroupTexts(&sectors), (std::vector<std::string>{"TSE.TW", "OTC.TW", "TW50.TW"}));
    EXPECT_EQ(title, "上市類股市場指數");
    EXPECT_EQ(tables.GetSectorName("TSE.TW"), "加權指數");

    // Nothing chosen: the first group and its first sub-group, stored.
    CSectorModeData fresh;
    ASSERT_TRUE(sector::ResolveGroup(tables, fresh, sectors, title));
    EXPECT_EQ(fresh.GetGroupIdx(), "1");
    EXPECT_EQ(fresh.GetGroupSubIdx(), "1,1");
    // The same vector held three sectors from the first call, so ten or more proves that the other
    // sub-group was loaded.
    EXPECT_GE(sectors.size(), 10u);
}

TEST_F(SectorMarket, HeaderClicksSortDescendingAscendingThenListOrderPerPane) {
    CSectorModeData settings;
    settings.SetGroupID("G10010025");
    std::vector<CString> sectors;
    CString title;
    ASSERT_TRUE(sector::ResolveGroup(tables, settings, sectors, title));
    ASSERT_EQ(sectors.size(), 3u);
    std::vector<double> prices;
    for (const CString& id : sectors) {
        CStockKey key(id);
        ASSERT_TRUE(key.IsBound());
        prices.push_back(key.GetField(48));
    }
    // The expected orders, from the prices alone.
    std::vector<int> byPrice = {0, 1, 2};
    // Sorts list positions, not prices: prices 5, 2, 9 would give {1, 0, 2}, and {2, 0, 1} when
    // reversed.
    std::sort(byPrice.begin(), byPrice.end(), [&](int a, int b) { return prices[a] < prices[b]; });
    std::vector<int> descending(byPrice.rbegin(), byPrice.rend());

    CSectorOrder order;
    CSectorOrder other;  // another pane's
    order.Reset(3);
    other.Reset(3);
    auto fillPrices = [&](CSectorOrder& o) {
        o.Fill([&](CSectorOrder::Item& item) { item.value = prices[static_cast<size_t>(item.listIndex)]; });
    };
    auto positions = [&](const CSectorOrder& o) {
        std::vector<int> v;
        for (int i = 0; i < 3; ++i)
            v.push_back(o.GetListIndex(i));
        return v;
    };
    const int column = 2;  // the price column
    struct Step {
        int direction;
        int storedColumn;
        std::vector<int> order;
    } steps[] = {{1, column, descending}, {2, column, byPrice}, {0, -1, {0, 1, 2}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.direction);
        // The return value says whether sorting is needed. The order is checked either way, so the
        // third click must bring back list order even if nothing is sorted here.
        if (order.OnHeaderClick(column, settings)) {
            fillPrices(order);
            order.Sort(column);
        }
        EXPECT_EQ(order.GetDirection(), s.direction);
        EXPECT_EQ(settings.GetSortType(), s.direction);
        EXPECT_EQ(settings.GetSortColumn(), s.storedColumn);
        EXPECT_EQ(positions(order), s.order);
        EXPECT_EQ(other.GetDirection(), 0);  // the other pane keeps its own
    }
    // The other pane sorts ascending on its own while the first is descending.
    CSectorModeData otherSettings;
    order.OnHeaderClick(column, settings);
    fillPrices(order);
    order.Sort(column);
    other.OnHeaderClick(column, otherSettings);
    // The first order stood at 0 after its three clicks, so one more makes it descending; this one
    // needs two, 0 to 1 to 2, to ascend.
    other.OnHeaderClick(column, otherSettings);
    fillPrices(other);
    other.Sort(column);
    EXPECT_EQ(positions(order), descending);
    EXPECT_EQ(positions(other), byPrice);
    // A new column starts over from list order and descends.
    order.OnHeaderClick(1, settings);
    // Another click on the price column would have given 2, so 1 shows that the cycle restarted.
    EXPECT_EQ(order.GetDirection(), 1);
    EXPECT_EQ(settings.GetSortColumn(), 1);
}
