// Bars on the simulated market: history, the live bar of the current day
// merged into its day, week or month bar, minute charts of history plus
// today, and the repairs of the bar cache.
#include "chart_market.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using charttest::ChartMarket;

TEST_F(ChartMarket, DayChartAppendsTodayAfterTheHistory) {
    Open(20240605);
    QVHistData last = NewestClosed(8);
    Chart(8, 20);
    EXPECT_EQ(Bar(18).tradeDate, last.tradeDate);
    EXPECT_EQ(Bar(19).tradeDate, 20240605);
    EXPECT_EQ(Bar(19).close, key.GetField(48));
    EXPECT_EQ(obj.GetCurSlot(), 19);
    EXPECT_EQ(obj.GetTotalBarCount(), obj.GetHistCount() + 1);
}

TEST_F(ChartMarket, HistoryHoldingTodayMapsNoLiveBar) {
    Open(20240605);
    Chart(8, 10);
    std::vector<QVHistData> records(obj.GetCachedBars());
    std::vector<QVHistData> before = records;
    obj.SetLastBarDate(20240605);
    ASSERT_TRUE(obj.MergeLiveIntoSeries(&key, records.data(), 10, 10, 0, 0, 0));
    EXPECT_EQ(obj.GetCurSlot(), -1);
    EXPECT_EQ(obj.GetCurFrom(), -1);
    EXPECT_EQ(0, std::memcmp(records.data(), before.data(), sizeof(QVHistData) * records.size()));
}

TEST_F(ChartMarket, WeekBarTakesTheLiveDay) {
    Open(20240605);   // a Wednesday: Monday and Tuesday are history
    QVHistData week = NewestClosed(9);
    ASSERT_GE(week.tradeDate, 20240602) << "the history's newest week is this week";
    Chart(9, 4);
    const QVHistData& b = Bar(3);
    EXPECT_EQ(b.high, std::max(week.high, key.GetField(8)));
    EXPECT_EQ(b.low, std::min(week.low, key.GetField(9)));
    EXPECT_EQ(b.close, key.GetField(48));
    EXPECT_DOUBLE_EQ(b.volume, week.volume + LiveVolume());
    EXPECT_FALSE(obj.GetBarAppended());
}

TEST_F(ChartMarket, FirstDayOfAMonthOpensAMonthBar) {
    Open(20240603);   // the first trading day of June
    QVHistData may = NewestClosed(10);
    ASSERT_EQ(may.tradeDate / 100, 202405);
    Chart(10, 2);
    EXPECT_EQ(Bar(0).tradeDate, may.tradeDate);
    EXPECT_EQ(Bar(1).tradeDate, 20240603);
    EXPECT_EQ(Bar(1).open, key.GetField(7));
    EXPECT_EQ(Bar(1).close, key.GetField(48));
    EXPECT_EQ(obj.GetCurSlot(), 1);
}

TEST_F(ChartMarket, MinuteChartIsLastHistoryBarsThenToday) {
    Open(20240605);
    Chart(2, 100);
    int live = obj.GetLiveCount();
    ASSERT_GT(live, 50);
    ASSERT_LT(live, 100);
    for (int i = 0; i < 100 - live; ++i) EXPECT_EQ(Bar(i).tradeDate, 20240604) << i;
    for (int i = 100 - live; i < 100; ++i) EXPECT_EQ(Bar(i).tradeDate, 20240605) << i;
    EXPECT_EQ(Bar(99 - live).time, 133000) << "yesterday's closing auction";
    EXPECT_EQ(Bar(100 - live).time, 90000) << "today's first minute bar";
    EXPECT_EQ(obj.GetCurSlot(), 100 - live);
    EXPECT_EQ(obj.GetCurTo(), live - 1);
}

TEST_F(ChartMarket, TicksExtendTheLastMinuteAndOpenNewOnes) {
    Open(20240605);
    Chart(2, 100);
    int live = obj.GetLiveCount();
    Run(150);   // two and a half minutes of trading
    int added = obj.SyncLastBar(&key, 1);
    EXPECT_GE(added, 2);
    ASSERT_TRUE(obj.ReloadBars(&key, added, 100, 100, 0, 0, 0));
    EXPECT_TRUE(obj.GetBarAppended());
    EXPECT_EQ(obj.GetLiveCount(), live + added);
    EXPECT_EQ(Bar(99).tradeDate, 20240605);
    EXPECT_EQ(Bar(99).close, key.GetField(48));
    // The mapping names live bars that are still in the array.
    EXPECT_GE(obj.GetCurSlot(), 0);
    EXPECT_EQ(obj.GetCurTo(), obj.GetLiveCount() - 1);
    EXPECT_EQ(obj.GetCurTo() - obj.GetCurFrom(), 99 - obj.GetCurSlot());
}

TEST_F(ChartMarket, LiveBarsScrollOutAtTheFront) {
    Open(20240605, 9 * 3600 + 30 * 60);
    Chart(2, 40);   // 30 minutes of today in a window of 40
    int live = obj.GetLiveCount();
    ASSERT_LT(live, 40);
    Run(20 * 60);
    int added = obj.SyncLastBar(&key, 1);
    ASSERT_TRUE(obj.ReloadBars(&key, added, 40, 40, 0, 0, 0));
    int total = obj.GetLiveCount();
    ASSERT_GT(total, 40);
    EXPECT_EQ(obj.GetCurSlot(), 0);
    EXPECT_EQ(obj.GetCurFrom(), total - 40) << "the first live bar left in the array";
    EXPECT_EQ(Bar(0).time, obj.GetLiveBar(obj.GetCurFrom())->time);
}

TEST(BarCache, RepairsMissingAndZeroValues) {
    CStockKey attr;   // no symbol: type 0 takes positive prices only
    CTAObj obj;
    auto bar = [](int date, int o, int h, int l, int c, double v) {
        QVHistData b{};
        b.tradeDate = date;
        b.open = o;
        b.high = h;
        b.low = l;
        b.close = c;
        b.volume = v;
        return b;
    };
    const int M = kTAMissingInt;
    std::vector<QVHistData> in = {
        bar(20240101, M, M, M, M, 10),          // first bar, nothing known: first valid close
        bar(20240102, 0, 1050, 990, 1000, -5),  // open 0: previous close; negative volume: 0
        bar(20240103, 1000, 0, 0, 1020, kTAMissing),
        bar(0, 0, 0, 0, 0, 0),                  // an empty slot stays as it is
        bar(20240105, 1030, 1010, 1040, 1025, 7),   // high below the others, low above
    };
    ASSERT_TRUE(obj.CacheBars(in.data(), static_cast<int>(in.size()), &attr));
    const auto& c = obj.GetCachedBars();
    ASSERT_EQ(c.size(), in.size());
    EXPECT_EQ(c[0].open, 1000);
    EXPECT_EQ(c[0].close, 1000);
    EXPECT_EQ(c[0].high, 1000);
    EXPECT_EQ(c[0].low, 1000);
    EXPECT_EQ(c[1].open, 1000);
    EXPECT_DOUBLE_EQ(c[1].volume, 0.0);
    EXPECT_EQ(c[2].high, 1020);
    EXPECT_EQ(c[2].low, 1000);
    EXPECT_DOUBLE_EQ(c[2].volume, 0.0);
    EXPECT_EQ(c[3].tradeDate, 0);
    EXPECT_EQ(c[4].high, 1040);
    EXPECT_EQ(c[4].low, 1025) << "the smallest of open, raised high, close and low";
    EXPECT_EQ(obj.GetHasVolume(), 1);
    EXPECT_FALSE(obj.CacheBars(nullptr, 3, &attr));
    EXPECT_FALSE(obj.CacheBars(in.data(), 0, &attr));
}

} // namespace
