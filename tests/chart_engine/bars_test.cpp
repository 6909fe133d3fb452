// Bars on the simulated market: history, the live bar of the current day
// merged into its day, week or month bar, minute charts of history plus
// today, and the repairs of the bar cache.
#include "chart_market.h"
#include "pages/modes/modedata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using charttest::ChartMarket;

// NewestClosed asks the history for its last closed day before the chart is built, so the expected
// date does not come from the merged chart itself. With 20 slots, slot 18 must hold that day and
// slot 19 the bar made from the quote, whose close is compared with field 48. The total is the
// history count plus that one live bar.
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

// Setting the last bar date to today tells the engine that the history already covers the current
// day. The merge still succeeds, but it must map nothing: slot and first live bar both read -1,
// and the records stay byte for byte as they were.
TEST_F(ChartMarket, HistoryHoldingTodayMapsNoLiveBar) {
    Open(20240605);
    Chart(8, 10);
    // The merge writes into the array it is given, so it works on a copy of the cache, and a
    // second copy serves for the comparison.
    std::vector<QVHistData> records(obj.GetCachedBars());
    std::vector<QVHistData> before = records;
    obj.SetLastBarDate(20240605);
    ASSERT_TRUE(obj.MergeLiveIntoSeries(&key, records.data(), 10, 10, 0, 0, 0));
    EXPECT_EQ(obj.GetCurSlot(), -1);
    EXPECT_EQ(obj.GetCurFrom(), -1);
    EXPECT_EQ(0, std::memcmp(records.data(), before.data(), sizeof(QVHistData) * records.size()));
}

// A week bar that already holds this week's closed days is widened by the live day instead of
// being followed by a new bar. High and low become the extremes of both, the close is the live
// one, the volumes add up, and the appended flag stays false.
TEST_F(ChartMarket, WeekBarTakesTheLiveDay) {
    Open(20240605);   // a Wednesday: Monday and Tuesday are history
    QVHistData week = NewestClosed(9);
    // 2 June 2024 is the Sunday that starts the week of the 5th. If the history's newest week were
    // older, the live day would have no bar to merge into and the checks below would not apply.
    ASSERT_GE(week.tradeDate, 20240602) << "the history's newest week is this week";
    Chart(9, 4);
    const QVHistData& b = Bar(3);
    EXPECT_EQ(b.high, std::max(week.high, key.GetField(8)));
    EXPECT_EQ(b.low, std::min(week.low, key.GetField(9)));
    EXPECT_EQ(b.close, key.GetField(48));
    EXPECT_DOUBLE_EQ(b.volume, week.volume + LiveVolume());
    EXPECT_FALSE(obj.GetBarAppended());
}

// On 3 June the newest month in the history is May, so the live day cannot be merged and starts
// its own bar. With two slots May stays in slot 0 and June takes slot 1, its open coming from
// today's quote and not from May.
TEST_F(ChartMarket, FirstDayOfAMonthOpensAMonthBar) {
    Open(20240603);   // the first trading day of June
    QVHistData may = NewestClosed(10);
    // Dividing by 100 drops the day digits, as in 20240531 / 100 = 202405, so the check holds
    // whatever May's last trading day is.
    ASSERT_EQ(may.tradeDate / 100, 202405);
    Chart(10, 2);
    EXPECT_EQ(Bar(0).tradeDate, may.tradeDate);
    EXPECT_EQ(Bar(1).tradeDate, 20240603);
    EXPECT_EQ(Bar(1).open, key.GetField(7));
    EXPECT_EQ(Bar(1).close, key.GetField(48));
    EXPECT_EQ(obj.GetCurSlot(), 1);
}

// A minute chart gives today's bars the end of the window and fills the slots before them with the
// newest history. With 60 live bars in 100 slots, slots 0 to 39 are yesterday's and 40 to 99
// today's, so the first live slot is 40 and the last live index 59.
TEST_F(ChartMarket, MinuteChartIsLastHistoryBarsThenToday) {
    Open(20240605);
    Chart(2, 100);
    int live = obj.GetLiveCount();
    // More than 50 live bars leave fewer than 50 slots to the history, few enough to come from
    // yesterday alone. Fewer than 100 keep at least one history slot, which the 13:30 check at 99
    // - live reads.
    ASSERT_GT(live, 50);
    ASSERT_LT(live, 100);
    for (int i = 0; i < 100 - live; ++i) EXPECT_EQ(Bar(i).tradeDate, 20240604) << i;
    for (int i = 100 - live; i < 100; ++i) EXPECT_EQ(Bar(i).tradeDate, 20240605) << i;
    EXPECT_EQ(Bar(99 - live).time, 133000) << "yesterday's closing auction";
    EXPECT_EQ(Bar(100 - live).time, 90000) << "today's first minute bar";
    EXPECT_EQ(obj.GetCurSlot(), 100 - live);
    EXPECT_EQ(obj.GetCurTo(), live - 1);
}

// Live bars are placed right behind the last filled history slot, not against the end of the
// window. With 60 live bars and five history bars, today fills slots 5 to 64 and slot 65 stays
// blank.
TEST_F(ChartMarket, LiveMinuteBarsFollowAShortHistoryWithoutAGap) {
    Open(20240605);
    Chart(2, 100);
    const int live = obj.GetLiveCount();
    ASSERT_GT(live, 10);
    // The last check reads slot 5 + live, which has to lie inside the 100 records.
    ASSERT_LT(live, 90);
    // Only five history bars came back for a window of 100.
    std::vector<QVHistData> records(100);
    // This copies the five newest history bars of the loaded chart, slots 95 - live to 99 - live,
    // to the front. The last of them is yesterday's 13:30 bar, which the check on records[4]
    // relies on.
    for (int i = 0; i < 5; ++i) records[static_cast<size_t>(i)] = Bar(99 - live - 4 + i);
    ASSERT_TRUE(obj.MergeLiveIntoSeries(&key, records.data(), 100, 100, 0, 0, 0));
    EXPECT_EQ(records[4].time, 133000);
    EXPECT_EQ(records[5].tradeDate, 20240605);
    EXPECT_EQ(records[5].time, obj.GetLiveBar(0)->time);
    EXPECT_EQ(records[static_cast<size_t>(4 + live)].time, obj.GetLiveBar(live - 1)->time);
    EXPECT_EQ(records[static_cast<size_t>(5 + live)].tradeDate, 0);
    EXPECT_EQ(obj.GetCurSlot(), 5);
    EXPECT_EQ(obj.GetCurFrom(), 0);
    EXPECT_EQ(obj.GetCurTo(), live - 1);
}

// SyncLastBar brings the live bars up to the current ticks and returns how many new ones were
// opened. ReloadBars then needs that count to shift the window, so the two calls belong together
// in this order.
TEST_F(ChartMarket, TicksExtendTheLastMinuteAndOpenNewOnes) {
    Open(20240605);
    Chart(2, 100);
    int live = obj.GetLiveCount();
    Run(150);   // two and a half minutes of trading
    int added = obj.SyncLastBar(&key, 1);
    // From 10:00:00 a run of 150 seconds ends at 10:02:30 and crosses at least two minute
    // boundaries, hence at least two new bars.
    EXPECT_GE(added, 2);
    ASSERT_TRUE(obj.ReloadBars(&key, added, 100, 100, 0, 0, 0));
    EXPECT_TRUE(obj.GetBarAppended());
    EXPECT_EQ(obj.GetLiveCount(), live + added);
    EXPECT_EQ(Bar(99).tradeDate, 20240605);
    EXPECT_EQ(Bar(99).close, key.GetField(48));
    // The mapping names live bars that are still in the array.
    EXPECT_GE(obj.GetCurSlot(), 0);
    EXPECT_EQ(obj.GetCurTo(), obj.GetLiveCount() - 1);
    // Live bars and slots run in step up to the last slot, so both spans are equal. With 62 live
    // bars in 100 slots the first live slot is 38 and the live indices are 0 to 61: 61 - 0 = 99 -
    // 38.
    EXPECT_EQ(obj.GetCurTo() - obj.GetCurFrom(), 99 - obj.GetCurSlot());
}

// New bars move the bars under the server series' values: the engine asks
// its host for them again, once; without server series, or without new
// bars, it does not.
TEST_F(ChartMarket, NewBarsUnderServerSeriesAskForThemAgain) {
    Open(20240605);
    Chart(2, 100);
    // A reload with no new bars sets the starting state, so that the bars added next are the one
    // change before the first check.
    ASSERT_TRUE(obj.ReloadBars(&key, 0, 100, 100, 0, 0, 0));
    Run(150);
    int added = obj.SyncLastBar(&key, 1);
    ASSERT_GE(added, 1);
    ASSERT_TRUE(obj.ReloadBars(&key, added, 100, 100, 0, 0, 0));
    EXPECT_FALSE(obj.NeedsServerIndicators()) << "no server series";
    // A server series of one value a bar, aligned to the bars as they are.
    std::vector<char> records(100 * 16, 0);
    // One 16-byte record per slot makes the series as long as the bars. The zeroed records carry
    // no dates, which is enough here because the check concerns the request flag and not the
    // values.
    ASSERT_TRUE(obj.AddSeries(&key, 5, "", records.data(), 100, 2, 100, 100, 0, 0, 0));
    ASSERT_TRUE(obj.ReloadBars(&key, 0, 100, 100, 0, 0, 0));
    EXPECT_FALSE(obj.NeedsServerIndicators()) << "the running bar only";
    // Another 90 seconds lead from 10:02:30 to 10:04:00, so a new minute bar is certain, this time
    // with a server series present.
    Run(90);
    added = obj.SyncLastBar(&key, 1);
    ASSERT_GE(added, 1);
    ASSERT_TRUE(obj.ReloadBars(&key, added, 100, 100, 0, 0, 0));
    EXPECT_TRUE(obj.NeedsServerIndicators());
    // The host acknowledges the request by clearing it; the flag then reads false although the
    // bars have moved and the series is still there.
    obj.ClearNeedsServerIndicators();
    EXPECT_FALSE(obj.NeedsServerIndicators());
    // A new load starts without series.
    ASSERT_TRUE(obj.LoadHistory(nullptr, &key, 100, false, 1));
    EXPECT_FALSE(obj.NeedsServerIndicators());
}

// Once today's bars outnumber the slots, the history is gone from the window and the oldest live
// bars leave too. The mapping then starts at slot 0 with a live index above 0: with 51 live bars
// in 40 slots it begins at live bar 11, and bars 11 to 50 fill slots 0 to 39.
TEST_F(ChartMarket, LiveBarsScrollOutAtTheFront) {
    Open(20240605, 9 * 3600 + 30 * 60);
    Chart(2, 40);   // 30 minutes of today in a window of 40
    int live = obj.GetLiveCount();
    // The window must still contain history at the start, otherwise the live bars would have
    // scrolled out before the run.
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

// CacheBars copies the bars and repairs them one after the other, so a later bar can lean on an
// already repaired close. Undated slots are left alone, and a null array or a count of zero is
// refused.
TEST(BarCache, RepairsMissingAndZeroValues) {
    CStockKey attr;   // no symbol: type 0 takes positive prices only
    CTAObj obj;
    // The braces zero the fields that the helper does not set, so the rows differ in the listed
    // values alone.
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
    // The first bar has no earlier close to fall back on, so all four prices come from the next
    // valid close, the 1000 of the second row.
    EXPECT_EQ(c[0].open, 1000);
    EXPECT_EQ(c[0].close, 1000);
    EXPECT_EQ(c[0].high, 1000);
    EXPECT_EQ(c[0].low, 1000);
    EXPECT_EQ(c[1].open, 1000);
    EXPECT_DOUBLE_EQ(c[1].volume, 0.0);
    // A zero high or low is rebuilt from the prices that are present: open 1000 and close 1020
    // give a high of 1020 and a low of 1000.
    EXPECT_EQ(c[2].high, 1020);
    EXPECT_EQ(c[2].low, 1000);
    EXPECT_DOUBLE_EQ(c[2].volume, 0.0);
    EXPECT_EQ(c[3].tradeDate, 0);
    // The high is repaired first, to the largest of 1030, 1010, 1040 and 1025, which is 1040. The
    // low then takes the smallest of 1030, 1040, 1040 and 1025, which is 1025.
    EXPECT_EQ(c[4].high, 1040);
    EXPECT_EQ(c[4].low, 1025) << "the smallest of open, raised high, close and low";
    EXPECT_EQ(obj.GetHasVolume(), 1);
    EXPECT_FALSE(obj.CacheBars(nullptr, 3, &attr));
    EXPECT_FALSE(obj.CacheBars(in.data(), 0, &attr));
}

// A settings record of one chart frequency.
class FreqRecord : public CModeData {
public:
    explicit FreqRecord(int f) : freq(f) {}
    // CTAObj gets the record's frequency through this override, so a test can present a frequency
    // without a stored settings record.
    int GetFreqType() const override { return freq; }
    int freq;
};

// Without a record the frequency is 8. In these cases the main chart type matters for frequency 1
// alone: types 4 and 6 turn it into 8, types 1 and 2 leave it, while records of 2, 9, 16 and 12
// pass through unchanged.
TEST(ChartFrequency, ByTheRecordAndTheMainChartType) {
    struct Case {
        int record;   // 0: no settings record
        int mainType;
        int want;
    };
    const Case cases[] = {
        {0, 1, 8},  {1, 1, 1}, {1, 4, 8}, {1, 6, 8}, {1, 2, 1},
        {2, 4, 2},  {9, 6, 9}, {16, 1, 16},
        {12, 1, 12},   // no symbol to ask: the adjusted week stays
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps settings of an earlier case from reaching the next one.
        CTAObj obj;
        FreqRecord record(c.record);
        if (c.record) obj.SetModeData(&record);
        KChartSettings s;
        s.main.type = c.mainType;
        obj.SetChartSettings(s);
        EXPECT_EQ(obj.GetFrequency(nullptr), c.want) << c.record << " " << c.mainType;
    }
    // A window that hands over its frequency and chart settings.
    CTAObj obj;
    // A frequency set directly obeys the same rule as one from a record: 1 stays 1 until main type
    // 4 turns it into 8.
    obj.SetFrequency(1);
    EXPECT_EQ(obj.GetFrequency(nullptr), 1);
    KChartSettings s;
    s.main.type = 4;
    obj.SetChartSettings(s);
    EXPECT_EQ(obj.GetFrequency(nullptr), 8);
}

TEST_F(ChartMarket, AdjustedKindsAndTheAlternativeHistorySeries) {
    Open(20240605, 10 * 3600, "TSE.TW");   // an index: no dividends to adjust for
    ASSERT_FALSE(key.IsAdjustDataAvailable());
    // Without adjustment data the adjusted kinds fall back to the plain ones three below: 11 to 8,
    // 12 to 9 and 13 to 10.
    for (int f : {11, 12, 13}) {
        obj.SetFrequency(f);
        EXPECT_EQ(obj.GetFrequency(&key), f - 3) << f;
    }
    obj.SetFrequency(12);
    EXPECT_EQ(obj.GetFrequency(nullptr), 12);
    // Only listed stocks chart the alternative series.
    obj.SetShowTSEKData(true);
    // The expected value follows the symbol's own type: 24 would be right for type 1, while any
    // other type keeps 8 even with the switch on.
    EXPECT_EQ(obj.GetHistFrequency(&key, 8), key.GetSymbolType() == 1 ? 24 : 8);
}

// The switch and the symbol type together change the frequency asked of the history: 8, 9, 10, 14,
// 15 and 16 become 24 to 29, while 2, 11 and 1 have no counterpart and stay. Without a key the
// frequency is returned as given.
TEST_F(ChartMarket, ListedStocksRequestTheAlternativeHistory) {
    Open(20240605);
    ASSERT_EQ(key.GetSymbolType(), 1);
    const int pairs[][2] = {{8, 24}, {9, 25}, {10, 26}, {14, 27}, {15, 28}, {16, 29}, {2, 2}, {11, 11}, {1, 1}};
    for (const auto& p : pairs) EXPECT_EQ(obj.GetHistFrequency(&key, p[0]), p[0]) << "switch off";
    obj.SetShowTSEKData(true);
    for (const auto& p : pairs) EXPECT_EQ(obj.GetHistFrequency(&key, p[0]), p[1]) << p[0];
    EXPECT_EQ(obj.GetHistFrequency(nullptr, 8), 8);
    obj.SetFrequency(16);
    EXPECT_EQ(obj.GetFrequency(&key), 16) << "the chart frequency itself stays";
}

// Series sit in one list with the price bars at index 0, and a server series is identified by its
// type and text. Adding a pair that exists removes the old entry and appends the new one, so
// indices found earlier may no longer be right.
TEST(ChartSeries, FoundByTypeAndText) {
    CTAObj obj;
    EXPECT_STREQ(obj.GetRuntimeClass()->m_lpszClassName, "CTAObj");
    EXPECT_TRUE(obj.IsKindOf(RUNTIME_CLASS(CObject)));
    std::vector<QVHistData> bars(3);
    for (int i = 0; i < 3; ++i) bars[static_cast<size_t>(i)].tradeDate = 20240603 + i;
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    // FindSeries searches by data type, not by the id given to AddSeries, so the id has to be
    // translated first.
    const int type = CTAObj::GetTADataType(2007);
    ASSERT_GT(type, 0);
    std::vector<char> records(3 * 16);
    ASSERT_TRUE(obj.AddSeries(nullptr, 2007, "A", records.data(), 3, 2, 3, 3, 0, 0, 0));
    ASSERT_TRUE(obj.AddSeries(nullptr, 2007, "B", records.data(), 3, 2, 3, 3, 0, 0, 0));
    int index = -1;
    ASSERT_TRUE(obj.FindSeries(type, "B", &index));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(obj.FindSeries(type, nullptr, &index));
    EXPECT_EQ(index, 1) << "without a text the first of the type";
    EXPECT_FALSE(obj.FindSeries(type, "C", nullptr));
    // The same type and text replaces the series.
    ASSERT_TRUE(obj.AddSeries(nullptr, 2007, "A", records.data(), 3, 2, 3, 3, 0, 0, 0));
    ASSERT_TRUE(obj.FindSeries(type, "A", &index));
    // A was at 1 and B at 2. Removing the old A moves B to 1, and the new A goes to the end at 2.
    EXPECT_EQ(index, 2);
    // With three series the last index is 2, so 3 removes nothing and returns 0. Removing index 0
    // takes the price bars away.
    EXPECT_EQ(obj.RemoveSeries(nullptr, 3), 0);
    EXPECT_EQ(obj.RemoveSeries(nullptr, 0), 1);
    EXPECT_FALSE(obj.GetPriceSeries());
}

// A load of zero slots fails and also drops the earlier chart: bar counts, last bar date and price
// series are all reset, so no stale bars remain after the false return.
TEST_F(ChartMarket, LoadingNoBarsClearsEverything) {
    Open(20240605);
    Chart(8, 20);
    ASSERT_GT(obj.GetTotalBarCount(), 0);
    EXPECT_FALSE(obj.LoadHistory(nullptr, &key, 0, false, 1));
    EXPECT_EQ(obj.GetTotalBarCount(), 0);
    EXPECT_EQ(obj.GetLiveCount(), 0);
    EXPECT_EQ(obj.GetLastBarDate(), 0);
    EXPECT_FALSE(obj.GetPriceSeries());
    EXPECT_FALSE(obj.LoadHistory(nullptr, nullptr, 20, false, 1));
    // The chart is loaded again so that ResetData has something to clear.
    Chart(8, 20);
    obj.ResetData(&key, false);
    EXPECT_EQ(obj.GetTotalBarCount(), 0);
    EXPECT_FALSE(obj.GetPriceSeries());
}

// The last shown bar is start + count - 1, so start 4 with count 2 gives bar 5. An empty window at
// 0 would give -1, and bar 0 is taken instead.
TEST_F(ChartMarket, AnEmptyWindowTakesTheFirstBarAsTheLastShown) {
    Open(20240605);
    Chart(8, 10);
    ASSERT_TRUE(obj.ApplyWindow(10, 10, 0, 0, 0, 0, &key));
    EXPECT_EQ(obj.GetLastVisibleDate(), Bar(0).tradeDate);
    ASSERT_TRUE(obj.ApplyWindow(10, 10, 4, 2, 0, 4, &key));
    EXPECT_EQ(obj.GetLastVisibleDate(), Bar(5).tradeDate);
    EXPECT_FALSE(obj.ApplyWindow(10, 10, 10, 0, 0, 0, nullptr));
}

// At 15:00 the history's newest day is already today, so a quote bar would show the day twice.
// Slot 19 comes from the history, no live bar is mapped, BuildQuoteBar returns 0, and the total
// equals the history count.
TEST_F(ChartMarket, AfterTheCloseTheHistoryHoldsTodayAndTheQuoteBarAddsNothing) {
    Open(20240605, 15 * 3600);
    Chart(8, 20);
    ASSERT_EQ(NewestClosed(8).tradeDate, 20240605) << "today is in the history";
    EXPECT_EQ(Bar(19).tradeDate, 20240605);
    EXPECT_LT(Bar(18).tradeDate, 20240605);
    EXPECT_EQ(obj.GetCurSlot(), -1) << "no live bar mapped";
    EXPECT_EQ(obj.BuildQuoteBar(&key), 0);
    EXPECT_EQ(obj.GetTotalBarCount(), obj.GetHistCount());
}

// SetPeriodKey redates a bar by comparing it with the server's newest bar of the chart frequency,
// so the frequency has to be set before the call.
TEST_F(ChartMarket, PeriodKeysOfQuarterBars) {
    Open(20241105);
    obj.SetFrequency(14);
    const QVHistData k = NewestClosed(14);
    ASSERT_EQ(k.tradeDate, 20241104) << "the quarter so far, to yesterday";
    struct Case {
        int barDate, want;
    };
    // Same date as the server's bar while the history lacks today: the next
    // quarter, past the year's end (the day kept).
    const Case cases[] = {{20241104, 20250304}, {20241105, 20241105}, {20241001, 20241104}};
    // 1 October lies in the same quarter as the server's bar and takes its date, 20241104. 5
    // November is today, later than that bar, and keeps its own. Both date fields must be
    // rewritten alike.
    for (const Case& c : cases) {
        QVHistData b{};
        b.tradeDate = b.date = c.barDate;
        obj.SetPeriodKey(&key, &b);
        EXPECT_EQ(b.tradeDate, c.want) << c.barDate;
        EXPECT_EQ(b.date, c.want) << c.barDate;
    }
    obj.SetFrequency(8);
    QVHistData day{};
    day.tradeDate = 20241104;
    obj.SetPeriodKey(&key, &day);
    EXPECT_EQ(day.tradeDate, 20241104) << "only quarter, half-year and year bars take a key";
}

// Remapping lays out the same bars for another slot count. With 31 live bars, 120 slots hold 20
// blanks, 69 history bars in slots 20 to 88 and today in 89 to 119. With 60 slots, history keeps
// slots 0 to 28 and today takes 29 to 59.
TEST_F(ChartMarket, RemappedLiveBarsFollowTheNewestHistoryBars) {
    Open(20240605, 9 * 3600 + 30 * 60);
    Chart(2, 100);
    const int live = obj.GetLiveCount();
    ASSERT_GT(live, 10);
    // Fewer than 50 live bars leave history slots in the 60-slot window, so the indices 59 - live
    // and 58 - live stay valid.
    ASSERT_LT(live, 50);
    const QVHistData lastHist = Bar(99 - live);
    ASSERT_EQ(lastHist.time, 133000);
    // A wider window: the history bars move up before the live bars, none twice.
    ASSERT_TRUE(obj.RemapLiveBars(&key, 0, 120, 120, 0, 0, 0));
    EXPECT_EQ(Bar(119 - live).time, 133000);
    EXPECT_EQ(Bar(120 - live).tradeDate, 20240605);
    EXPECT_EQ(Bar(120 - live).time, 90000);
    EXPECT_EQ(Bar(19).tradeDate, 0) << "no bar loaded there";
    EXPECT_EQ(Bar(20).tradeDate, 20240604);
    EXPECT_EQ(obj.GetCurSlot(), 120 - live);
    EXPECT_EQ(obj.GetCurFrom(), 0);
    EXPECT_FALSE(obj.GetBarAppended());
    // A narrower one keeps the newest history bars before today's.
    ASSERT_TRUE(obj.RemapLiveBars(&key, 0, 60, 60, 0, 0, 0));
    EXPECT_EQ(Bar(59 - live).time, 133000);
    EXPECT_EQ(Bar(58 - live).tradeDate, 20240604);
    EXPECT_EQ(Bar(60 - live).time, 90000);
    EXPECT_EQ(obj.GetCurSlot(), 60 - live);
    // The flag is set here although the call passed no new bars, so it must not be read as a sign
    // of new trades.
    EXPECT_TRUE(obj.GetBarAppended());
}

// AppendTickBars copies live ticks into the slots they are mapped to. A request beyond the room
// for live bars, or one without a key, returns false.
TEST_F(ChartMarket, AppendedTicksReachTheMappedBars) {
    Open(20240605);
    Chart(1, 200);
    ASSERT_GE(obj.GetCurSlot(), 0) << "today's ticks are in the chart";
    const int to = obj.GetCurTo();
    // Live index and slot advance together, so the slot of the last live tick is the first mapped
    // slot plus its distance from the first mapped tick.
    const int slot = obj.GetCurSlot() + to - obj.GetCurFrom();
    const int price = key.GetTickField(1, to, 48);
    auto series = obj.GetPriceSeries();
    // The close is made wrong on purpose, so that a call that writes nothing cannot pass.
    series->GetBars()[slot].close = price + 1;
    ASSERT_TRUE(obj.AppendTickBars(&key, 1, to, 1));
    EXPECT_EQ(Bar(slot).close, price);
    // The price series and the cache hold separate bars, and both have to receive the tick or they
    // drift apart.
    EXPECT_EQ(obj.GetCachedBars()[static_cast<size_t>(slot)].close, price);
    EXPECT_EQ(Bar(slot).seq, to);
    EXPECT_FALSE(obj.AppendTickBars(&key, 1, to, 1 << 20)) << "beyond the live bars' room";
    EXPECT_FALSE(obj.AppendTickBars(nullptr, 1, to, 1));
}

// The count of 4 does not limit the volume check, which looks at all six slots. It gives 0 when
// each slot is dated and without volume; one undated slot or one bar with volume turns it to 1.
TEST(BarCache, NoVolumeOnlyWhenEverySlotIsADatedBarWithoutOne) {
    CStockKey attr;
    CTAObj obj;
    std::vector<QVHistData> in(6);
    for (int i = 0; i < 6; ++i) {
        in[static_cast<size_t>(i)].tradeDate = 20240603 + i;
        in[static_cast<size_t>(i)].close = 100;
    }
    // Four bars and two dated blank slots after them.
    ASSERT_TRUE(obj.CacheBars(in.data(), 6, &attr, 4));
    EXPECT_EQ(obj.GetHasVolume(), 0);
    in[5].tradeDate = 0;   // an undated slot
    ASSERT_TRUE(obj.CacheBars(in.data(), 6, &attr, 4));
    EXPECT_EQ(obj.GetHasVolume(), 1);
    in[5].tradeDate = 20240608;
    in[2].volume = 3;
    ASSERT_TRUE(obj.CacheBars(in.data(), 6, &attr, 4));
    EXPECT_EQ(obj.GetHasVolume(), 1);
}

} // namespace
