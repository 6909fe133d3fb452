// The merged rows of a tick list: trades with event ticks, marks, rows
// without a valid time, and what an incremental build appends.
#include "panes/tick/lists/ticklist.h"

#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Event {
    int time;
    std::string text;
    int trade;
};

// Ticks held in the test: trades by their times, events by time, text and trade.
class Ticks : public ITickListSource {
public:
    std::vector<int> trades;
    std::vector<Event> events;

    int GetTickCount(int kind) const override {
        return kind == 1 ? static_cast<int>(trades.size()) : kind == 28 ? static_cast<int>(events.size()) : 0;
    }
    int GetTickValue(int kind, int index, int field) const override {
        if (kind == 1 && field == 47) return trades.at(static_cast<size_t>(index));
        if (kind == 28 && field == 47) return events.at(static_cast<size_t>(index)).time;
        if (kind == 28 && field == 198) return events.at(static_cast<size_t>(index)).trade;
        return QV_MISSING;
    }
    CString GetTickText(int kind, int index, int field) const override {
        if (kind == 28 && field == 197) return events.at(static_cast<size_t>(index)).text.c_str();
        return CString();
    }
};

std::vector<int> Times(int count) {
    std::vector<int> t;
    for (int i = 0; i < count; ++i) t.push_back(32400 + i);
    return t;
}

std::string MarkA() { return std::string(CStrUtil::LoadResourceString(39136)); }
std::string MarkB() { return std::string(CStrUtil::LoadResourceString(39137)); }

struct MergeCase {
    const char* name;
    std::vector<int> trades;
    std::vector<Event> events;
    std::vector<int> rows;   // entries: trade index, or -(event + 1)
};

class MergeRows : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeRows, FullBuildPlacesEventsBeforeTheirTrade) {
    const MergeCase& c = GetParam();
    Ticks ticks;
    ticks.trades = c.trades;
    ticks.events = c.events;
    CTickListRows rows;
    rows.Rebuild(ticks, TRUE, TRUE);
    EXPECT_EQ(rows.GetRows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRows,
    ::testing::Values(
        MergeCase{"NoEvents", Times(3), {}, {0, 1, 2}},
        MergeCase{"AtZeroMiddleAndPastTheEnd",
                  Times(5),
                  {{33000, "開", 0}, {33001, "停", 2}, {33002, "收", 9}},
                  {-1, 0, 1, -2, 2, 3, 4, -3}},
        MergeCase{"SameTradeKeepsTheirOrder", Times(3), {{33000, "x", 1}, {33001, "y", 1}}, {0, -1, -2, 1, 2}},
        MergeCase{"PastTheEndKeepTheirOrder", Times(2), {{33000, "x", 7}, {33001, "y", 5}, {33002, "z", 7}},
                  {0, 1, -2, -1, -3}},
        MergeCase{"EventWithoutTimeDropped", Times(2), {{0, "x", 1}}, {0, 1}},
        MergeCase{"TradesTimedZeroOrPastTheDayDropped", {32400, 0, 86401, 86400, QV_MISSING}, {}, {0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TickListRows, MarkEventsMarkTheirTradeInsteadOfARow) {
    Ticks ticks;
    ticks.trades = Times(4);
    ticks.events = {{33000, MarkA(), 1}, {33001, MarkB(), 3}, {33002, "收", 2}};
    CTickListRows rows;
    rows.Rebuild(ticks, TRUE, TRUE);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, -3, 2, 3}));
    EXPECT_TRUE(rows.IsMarkedA(1));
    EXPECT_TRUE(rows.IsMarkedB(3));
    EXPECT_FALSE(rows.IsMarkedA(2));
    EXPECT_EQ(std::string(rows.GetMark(ticks, 1)), MarkA());
    EXPECT_EQ(std::string(rows.GetMark(ticks, 3)), MarkB());
    EXPECT_EQ(std::string(rows.GetMark(ticks, -3)), "收");
    EXPECT_TRUE(rows.GetMark(ticks, 0).IsEmpty());

    // A list that does not read events has none of them.
    rows.Rebuild(ticks, TRUE, FALSE);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(rows.IsMarkedA(1));
}

TEST(TickListRows, IncrementalBuildAppendsEachNewEntryOnce) {
    Ticks ticks;
    ticks.trades = Times(5);
    CTickListRows rows;
    rows.Rebuild(ticks, TRUE, TRUE);

    // New trades are appended.
    ticks.trades.push_back(32500);
    EXPECT_EQ(rows.Rebuild(ticks, FALSE, TRUE), 1);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // An event of a shown trade is appended once; the last trade is not
    // shown a second time.
    ticks.events = {{33000, "停", 2}};
    EXPECT_EQ(rows.Rebuild(ticks, FALSE, TRUE), 1);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(rows.Rebuild(ticks, FALSE, TRUE), 0);

    // An event past the end, then the trades it precedes arrive.
    ticks.events.push_back({33001, "收", 8});
    ticks.trades.push_back(32501);
    ticks.trades.push_back(32502);
    ticks.trades.push_back(32503);
    rows.Rebuild(ticks, FALSE, TRUE);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, 6, 7, -2, 8}));

    // A full build puts every event in its place.
    rows.Rebuild(ticks, TRUE, TRUE);
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0, 1, -1, 2, 3, 4, 5, 6, 7, -2, 8}));
    EXPECT_EQ(rows.FindRow(-2), 9);
    EXPECT_EQ(rows.FindRow(42), -1);
}

// While no event is read the new trades are appended: after every step the
// rows and marks equal those of a fresh full build of the same ticks.
TEST(TickListRows, WithoutEventsAnIncrementalBuildEqualsAFullOne) {
    Ticks ticks;
    CTickListRows rows;
    const struct {
        const char* name;
        int newTrades;
        std::vector<Event> events;
        BOOL readEvents;
    } steps[] = {
        {"the first trades", 5, {}, TRUE},
        {"more trades", 2, {}, TRUE},
        {"a marked trade", 1, {{33000, MarkA(), 1}}, TRUE},
        {"the mark gone", 1, {}, TRUE},
        {"events not read", 1, {{33001, MarkB(), 2}, {33002, "停", 3}}, FALSE},
        {"a trade after them", 1, {{33001, MarkB(), 2}, {33002, "停", 3}}, FALSE},
        {"none again", 0, {}, TRUE},
    };
    for (const auto& st : steps) {
        for (int i = 0; i < st.newTrades; ++i) ticks.trades.push_back(32400 + static_cast<int>(ticks.trades.size()));
        ticks.events = st.events;
        rows.Rebuild(ticks, FALSE, st.readEvents);
        CTickListRows fresh;
        fresh.Rebuild(ticks, TRUE, st.readEvents);
        EXPECT_EQ(rows.GetRows(), fresh.GetRows()) << st.name;
        for (int t = 0; t < static_cast<int>(ticks.trades.size()); ++t) {
            EXPECT_EQ(rows.IsMarkedA(t), fresh.IsMarkedA(t)) << st.name << " trade " << t;
            EXPECT_EQ(rows.IsMarkedB(t), fresh.IsMarkedB(t)) << st.name << " trade " << t;
        }
    }
    EXPECT_FALSE(rows.IsMarkedA(1)) << "the mark stays after its note went";
}

TEST(TickListRows, SkippedTicksAreLoggedByTheListThatSkipsThem) {
    sorvik::test::TempHome home;
    const std::filesystem::path logs = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    Ticks ticks;
    ticks.trades = {32400, 86401, 0};
    CTickListRows rows;
    rows.SetLogName("CTickTSWnd");
    rows.Rebuild(ticks, TRUE, TRUE);
    QVLogFini();
    EXPECT_EQ(rows.GetRows(), (std::vector<int>{0}));
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    EXPECT_NE(log.find("CTickTSWnd: FilterValidTimeData Idx = 1, TickIdx = 1, lTime = 86401"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Idx = 2, TickIdx = 2, lTime = 0"), std::string::npos) << log;
}

// A full build holds room for a day's rows: the trades of the day append
// to the same storage, one by one, from the open and from a build that
// came with trades already there (half as many again held).
TEST(TickListRows, TradesAfterAFullBuildAppendWithoutMovingTheRows) {
    for (const int atLoad : {0, 10, CTickListRows::kDayRows}) {
        Ticks ticks;
        ticks.trades = Times(atLoad);
        CTickListRows rows;
        rows.Rebuild(ticks, TRUE, TRUE);
        const size_t room = CTickListRows::DayCapacity(atLoad);
        ASSERT_GE(room, static_cast<size_t>(CTickListRows::kDayRows));
        ticks.trades.push_back(32400 + atLoad);
        rows.Rebuild(ticks, FALSE, TRUE);
        const int* storage = rows.GetRows().data();
        const int* merged = rows.GetMerged().data();
        while (ticks.trades.size() < room) {
            ticks.trades.push_back(32400 + static_cast<int>(ticks.trades.size()) % 40000);
            ASSERT_EQ(rows.Rebuild(ticks, FALSE, TRUE), 1);
        }
        EXPECT_EQ(rows.GetRows().data(), storage) << atLoad;
        EXPECT_EQ(rows.GetMerged().data(), merged) << atLoad;
        EXPECT_EQ(rows.GetRowCount(), static_cast<int>(room)) << atLoad;
        EXPECT_EQ(rows.GetEntry(static_cast<int>(room) - 1), static_cast<int>(room) - 1) << atLoad;
    }
}

} // namespace
