// Fetching and fitting bars around an anchor, scrolling the window, the
// whole history and the scratch bars, on the simulated market.
#include "chart_market.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using charttest::ChartMarket;

// Checks the chart object's bar windows against bars read straight from the library, so an
// expected window is an index calculation into a separate list. The market tests first fix the
// trading day with Open, then load a window with Chart, and only then fetch or scroll through the
// shared obj and key. Closed bars come from History, the running day from the live bars, and the
// fetches must join both without a gap or a repeat. Intraday results are compared as lists of time
// stamps, daily and weekly ones by trade date. The last two tests use a bare CTAObj without a
// market.
class ChartFetch : public ChartMarket {
protected:
    // The newest closed bars of a frequency, oldest first, straight from the library.
    std::vector<QVHistData> History(int freq, int count) {
        // Starts as null so that the owning pointer below has a valid value even if the call
        // stores nothing; the array is then freed on the empty path too.
        QVHistData* raw = nullptr;
        int n = key.GetNewHistData(freq, -1, 0, count, 0, &raw, TRUE, FALSE);
        std::unique_ptr<QVHistData[]> bars(raw);
        return n > 0 ? std::vector<QVHistData>(bars.get(), bars.get() + n) : std::vector<QVHistData>{};
    }
    // Returns the first match, so it suits daily bars, where a trade date occurs once. The -1 for
    // a missing date must be ruled out before the result is used as an index.
    int IndexOf(const std::vector<QVHistData>& bars, int tradeDate) {
        for (size_t i = 0; i < bars.size(); ++i)
            if (bars[i].tradeDate == tradeDate) return static_cast<int>(i);
        return -1;
    }
    // Packs day of month and time into one number, so bars of neighbouring days stay distinct:
    // 20240605 at 90000 becomes 5090000. Month and year are dropped, which is enough for windows
    // of a few days.
    std::vector<int> Times(const std::vector<QVHistData>& bars) {
        std::vector<int> t;
        for (const QVHistData& b : bars) t.push_back(b.tradeDate % 100 * 1000000 + b.time);
        return t;
    }
    // Both ends are included, so 11 to 20 gives ten stamps, in the same packing as Times.
    std::vector<int> LiveTimes(int from, int to) {
        std::vector<int> t;
        for (int i = from; i <= to; ++i) t.push_back(obj.GetLiveBar(i)->tradeDate % 100 * 1000000 + obj.GetLiveBar(i)->time);
        return t;
    }
};

// An anchor must match a live bar exactly, except that one older than all of them still yields the
// first bars when going forward. A time between two bars gives nothing in either direction.
TEST_F(ChartFetch, LiveBarCopiesAroundAnAnchor) {
    Open(20240605);
    Chart(2, 100);
    ASSERT_GT(obj.GetLiveCount(), 20);
    const QVHistData l10 = *obj.GetLiveBar(10);
    const QVHistData l3 = *obj.GetLiveBar(3);
    struct Case {
        const char* what;
        int date, time, max;
        BOOL backward, inclusive;
        int from, to;   // live bars expected (to < from: none)
    };
    // With bar 10 as anchor and at most 4 bars backward, the inclusive copy is 7 to 10 and the
    // exclusive one 6 to 9. A limit of 50 from bar 3 is cut at the first live bar, leaving four.
    const Case cases[] = {
        {"older than every live bar, forward", 20240604, 133000, 5, FALSE, FALSE, 0, 4},
        {"older than every live bar, backward", 20240604, 133000, 5, TRUE, TRUE, 0, -1},
        {"between two live bars, forward", l3.tradeDate, l3.time + 1, 5, FALSE, FALSE, 0, -1},
        {"between two live bars, backward", l3.tradeDate, l3.time + 1, 5, TRUE, TRUE, 0, -1},
        {"date -1, forward", -1, 0, 5, FALSE, TRUE, 0, -1},
        {"date -1, backward", -1, 0, 5, TRUE, TRUE, 0, -1},
        {"exact, backward inclusive", l10.tradeDate, l10.time, 4, TRUE, TRUE, 7, 10},
        {"exact, backward", l10.tradeDate, l10.time, 4, TRUE, FALSE, 6, 9},
        {"exact, forward", l10.tradeDate, l10.time, 3, FALSE, FALSE, 11, 13},
        {"exact, forward inclusive", l10.tradeDate, l10.time, 3, FALSE, TRUE, 10, 12},
        {"exact, backward beyond the first", l3.tradeDate, l3.time, 50, TRUE, TRUE, 0, 3},
    };
    for (const Case& c : cases) {
        std::vector<QVHistData> got = obj.CopyLiveBarsFrom(c.date, c.time, -1, c.max, c.backward, c.inclusive);
        EXPECT_EQ(Times(got), c.to < c.from ? std::vector<int>{} : LiveTimes(c.from, c.to)) << c.what;
    }
}

TEST_F(ChartFetch, IntradayFetchJoinsHistoryAndLiveBarsInTimeOrder) {
    Open(20240605);
    Chart(2, 100);
    const QVHistData l20 = *obj.GetLiveBar(20);
    // All wanted bars are live bars of today.
    EXPECT_EQ(Times(obj.GetFitHistData(&key, l20.tradeDate, l20.time, l20.seq, 10, TRUE, TRUE, FALSE)),
              LiveTimes(11, 20));
    // Nine bars of yesterday's close, then today's first 21.
    std::vector<QVHistData> hist = History(2, 20);
    // Guards the iterators and the index counted back from the end of the history further down.
    ASSERT_GT(hist.size(), 9u);
    std::vector<int> want = Times(std::vector<QVHistData>(hist.end() - 9, hist.end()));
    std::vector<int> live = LiveTimes(0, 20);
    // 30 bars ending at live bar 20 take the 21 live bars 0 to 20, so 9 remain for the history.
    want.insert(want.end(), live.begin(), live.end());
    EXPECT_EQ(Times(obj.GetFitHistData(&key, l20.tradeDate, l20.time, l20.seq, 30, TRUE, TRUE, FALSE)), want);
    // Forward from the fifth bar before yesterday's close: four history bars,
    // then live bars.
    const QVHistData& h = hist[hist.size() - 5];
    want = Times(std::vector<QVHistData>(hist.end() - 4, hist.end()));
    // The anchor itself is excluded, so 4 history bars follow it and live bars 0 to 5 fill the
    // request of 10.
    live = LiveTimes(0, 5);
    want.insert(want.end(), live.begin(), live.end());
    EXPECT_EQ(Times(obj.GetFitHistData(&key, h.tradeDate, h.time, h.seq, 10, FALSE, FALSE, FALSE)), want);
}

// Unlike a new day, a live day inside the newest week adds no bar: four weeks are asked for and
// the same four come back, the last one updated.
TEST_F(ChartFetch, WeekFetchMergesTheLiveDayIntoItsWeek) {
    Open(20240605);   // a Wednesday; the history's newest week began on Sunday
    Chart(9, 4);
    std::vector<QVHistData> weeks = History(9, 4);
    ASSERT_GE(weeks.size(), 4u);
    const QVHistData week = weeks.back();
    // The newest weekly bar is dated by its last closed day, the day before the live one. The
    // merge checked below depends on that.
    ASSERT_EQ(week.tradeDate, 20240604);
    std::vector<QVHistData> got = obj.GetFitHistData(&key, 20240605, 0, 0, 4, TRUE, TRUE, FALSE);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].tradeDate, weeks[weeks.size() - 4 + i].tradeDate);
    EXPECT_EQ(got[3].open, week.open);
    // The open stays that of the week, high and low widen only if the live day went beyond them,
    // and the volume is added.
    EXPECT_EQ(got[3].high, std::max(week.high, key.GetField(8)));
    EXPECT_EQ(got[3].low, std::min(week.low, key.GetField(9)));
    EXPECT_EQ(got[3].close, key.GetField(48));
    EXPECT_DOUBLE_EQ(got[3].volume, week.volume + LiveVolume());
}

// The live day needs a slot of its own, so of the ten closed days the oldest gives way and the
// newest nine move to slots 0 to 8.
TEST_F(ChartFetch, FullDayFetchDropsTheOldestForTheLiveDay) {
    Open(20240605);
    Chart(8, 20);
    std::vector<QVHistData> days = History(8, 10);
    std::vector<QVHistData> got = obj.GetFitHistData(&key, 20240605, 0, 0, 10, TRUE, TRUE, FALSE);
    ASSERT_EQ(got.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i].tradeDate, days[days.size() - 9 + i].tradeDate) << i;
    EXPECT_EQ(got[9].tradeDate, 20240605);
    EXPECT_EQ(got[9].close, key.GetField(48));
}

// A step is one less than the slot count, so neighbouring windows share one bar. 100 bars need two
// steps of 59, a move of 118.
TEST_F(ChartFetch, OlderAndNewerBarsMoveInSteps) {
    Open(20240605);
    Chart(8, 60);
    std::vector<QVHistData> days = History(8, 200);
    // The live day takes slot 59 and is not in days, so slot 0 lies 59 closed days before the end
    // of the list.
    const int i0 = IndexOf(days, Bar(0).tradeDate);
    ASSERT_GE(i0, 118);
    // 100 bars with 60 slots: two steps of 59.
    ASSERT_TRUE(obj.LoadOlderBars(&key, 60, 60, 0, 0, 0, 100));
    EXPECT_EQ(Bar(0).tradeDate, days[static_cast<size_t>(i0 - 118)].tradeDate);
    EXPECT_EQ(Bar(59).tradeDate, days[static_cast<size_t>(i0 - 118 + 59)].tradeDate);
    EXPECT_EQ(obj.GetCurSlot(), -1) << "the live day is out of the window";
    // Moving 118 forward undoes the two steps exactly: slot 59 lands one past the last closed day,
    // which is the live day.
    ASSERT_TRUE(obj.LoadNewerBars(&key, 60, 60, 0, 0, 0, 118));
    EXPECT_EQ(Bar(59).tradeDate, 20240605) << "back at the present, the live day last";
    EXPECT_EQ(Bar(58).tradeDate, days.back().tradeDate);
    EXPECT_EQ(obj.GetCurSlot(), 59);
}

TEST_F(ChartFetch, NewerBarsAnchorOnTheNewestBarBeforeEmptySlots) {
    Open(20240605);
    Chart(8, 60);
    std::vector<QVHistData> days = History(8, 200);
    // Moving back first leaves closed days newer than the anchor for the later step to reach.
    ASSERT_TRUE(obj.LoadOlderBars(&key, 60, 60, 0, 0, 0, 30));
    // The last ten data slots of the loaded bars hold no bar.
    std::vector<QVHistData> bars(obj.GetPriceSeries()->GetBars(), obj.GetPriceSeries()->GetBars() + 60);
    const int newest = bars[49].tradeDate;
    // Slot 49 is now the newest filled one. Anchoring on the last slot instead would start from a
    // bar without a date.
    std::fill(bars.begin() + 50, bars.end(), QVHistData{});
    ASSERT_TRUE(obj.AddSeries(&key, 0, nullptr, bars.data(), 60, 0, 60, 60, 0, 0, 0));
    ASSERT_TRUE(obj.LoadNewerBars(&key, 60, 60, 0, 0, 0, 5));
    const int i = IndexOf(days, newest);
    ASSERT_GE(i, 0);
    EXPECT_EQ(Bar(59).tradeDate, days[static_cast<size_t>(i + 5)].tradeDate) << "five bars after the newest one";
    EXPECT_EQ(Bar(0).tradeDate, days[static_cast<size_t>(i + 5 - 59)].tradeDate);
    // Nothing but empty slots gives no anchor.
    std::fill(bars.begin(), bars.end(), QVHistData{});
    ASSERT_TRUE(obj.AddSeries(&key, 0, nullptr, bars.data(), 60, 0, 60, 60, 0, 0, 0));
    EXPECT_FALSE(obj.LoadNewerBars(&key, 60, 60, 0, 0, 0, 5));
    EXPECT_FALSE(obj.LoadOlderBars(&key, 60, 60, 0, 0, 0, 5));
    EXPECT_FALSE(obj.ScrollBars(&key, 30, 30, 0, 0, 0));
}

// A negative shift goes to older bars and a positive one to newer, with the same rounding to whole
// steps as the direct loads.
TEST_F(ChartFetch, UpdateDataWithAShiftScrollsByBars) {
    Open(20240605);
    Chart(8, 60);
    std::vector<QVHistData> days = History(8, 200);
    const int i0 = IndexOf(days, Bar(0).tradeDate);
    ASSERT_GE(i0, 118);
    ASSERT_TRUE(obj.UpdateData(&key, 60, 60, 0, 0, 0, -100, false));
    EXPECT_EQ(Bar(0).tradeDate, days[static_cast<size_t>(i0 - 118)].tradeDate) << "two steps of 59";
    EXPECT_EQ(obj.GetLastVisibleDate(), days[static_cast<size_t>(i0 - 118 + 59)].tradeDate);
    EXPECT_EQ(obj.GetCachedBars().front().tradeDate, Bar(0).tradeDate) << "the window applied";
    // A wider window after the move keeps its newest bar where it was.
    const int lastShown = Bar(59).tradeDate;
    // Growing from 60 to 80 slots adds the 20 bars on the old side: slot 79 keeps the date slot 59
    // had, and slot 0 lies 79 bars before it.
    ASSERT_TRUE(obj.UpdateData(&key, 80, 80, 0, 0, 0, 0, false));
    ASSERT_EQ(obj.GetPriceSeries()->GetDataCount(), 80);
    EXPECT_EQ(Bar(79).tradeDate, lastShown);
    EXPECT_EQ(Bar(0).tradeDate, days[static_cast<size_t>(i0 - 118 + 59 - 79)].tradeDate);
    ASSERT_TRUE(obj.UpdateData(&key, 60, 60, 0, 0, 0, 0, false));
    EXPECT_EQ(Bar(59).tradeDate, lastShown);
    ASSERT_TRUE(obj.UpdateData(&key, 60, 60, 0, 0, 0, 118, true));
    EXPECT_EQ(Bar(59).tradeDate, 20240605);
    EXPECT_EQ(Bar(59).close, key.GetField(48));
    EXPECT_EQ(obj.GetLastVisibleDate(), 20240605);
}

TEST_F(ChartFetch, BackAtTheNewestWeekTheLiveDayIsMergedOnce) {
    Open(20240605);
    Chart(9, 20);
    // Copies of the week already merged with the live day, to compare with after scrolling away
    // and back.
    const QVHistData week = Bar(19), before = Bar(18);
    ASSERT_TRUE(obj.UpdateData(&key, 20, 20, 0, 0, 0, -10, false));
    EXPECT_LT(Bar(19).tradeDate, before.tradeDate);
    ASSERT_TRUE(obj.UpdateData(&key, 20, 20, 0, 0, 0, 10, true));
    EXPECT_EQ(Bar(18).tradeDate, before.tradeDate);
    EXPECT_EQ(Bar(19).tradeDate, week.tradeDate);
    EXPECT_EQ(Bar(19).open, week.open);
    EXPECT_EQ(Bar(19).high, week.high);
    EXPECT_EQ(Bar(19).close, week.close);
    // The volume would show a second merge most clearly, since adding the live day again raises it
    // while high, low and close could stay equal.
    EXPECT_DOUBLE_EQ(Bar(19).volume, week.volume);
    EXPECT_FALSE(obj.GetBarAppended());
}

TEST_F(ChartFetch, ScrollBarsRefetchesAnotherSizeAroundTheNewestBar) {
    Open(20240605);
    Chart(8, 20);
    std::vector<QVHistData> days = History(8, 200);
    ASSERT_TRUE(obj.ScrollBars(&key, 30, 30, 0, 0, 0));
    ASSERT_EQ(obj.GetPriceSeries()->GetDataCount(), 30);
    EXPECT_EQ(Bar(29).tradeDate, 20240605);
    // 30 slots hold the live day and 29 closed days, so slot 0 is the 29th from the end.
    EXPECT_EQ(Bar(0).tradeDate, days[days.size() - 29].tradeDate);
    EXPECT_EQ(obj.GetLastVisibleDate(), 20240605);
    // The same size only applies the window; shifting by 0 likewise.
    const QVHistData before = Bar(5);
    ASSERT_TRUE(obj.ScrollBars(&key, 30, 30, 0, 0, 0));
    EXPECT_TRUE(obj.ShiftWindowEx(&key, 0, 0, 30, 30, 0, 0, 0, 0));
    EXPECT_EQ(Bar(5).tradeDate, before.tradeDate);
    EXPECT_EQ(obj.GetCachedBars().size(), 30u);
}

// During the session the whole history ends with the previous day; the running day is not part of
// it.
TEST_F(ChartFetch, WholeHistoryIsRefetchedOnlyWhenItChanged) {
    Open(20240605, 10 * 3600, "030001.TW");   // a warrant: a short history
    ASSERT_TRUE(obj.LoadAllBars(&key, 8));
    const int n = obj.GetAllCount();
    EXPECT_EQ(n, key.GetHistDataCount(8));
    EXPECT_EQ(obj.GetAllBars()[n - 1].tradeDate, 20240604);
    // Kept only to compare addresses: the same pointer after a refresh shows that the array was
    // not replaced.
    const QVHistData* kept = obj.GetAllBars();
    ASSERT_TRUE(obj.RefreshAllBars(&key, 8));
    EXPECT_EQ(obj.GetAllBars(), kept) << "nothing changed: the array stays";
    clock->Advance(5LL * 3600 * 1000);   // past the close: today joins the history
    ASSERT_TRUE(obj.RefreshAllBars(&key, 8));
    EXPECT_EQ(obj.GetAllCount(), n + 1);
    EXPECT_EQ(obj.GetAllBars()[n].tradeDate, 20240605);
}

// A request for 10 reserves 20, so 15 fits the same array, while 25 exceeds it and reserves 50.
// Reused bars must come back zeroed, or the 123 written before would leak into the next
// calculation.
TEST(ChartWorkBars, GrowToTwiceTheRequestAndComeBackZeroed) {
    CTAObj obj;
    QVHistData* a = obj.AllocWorkBars(10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(obj.GetWorkCapacity(), 20);
    a[3].close = 123;
    QVHistData* b = obj.AllocWorkBars(15);
    EXPECT_EQ(a, b);
    EXPECT_EQ(obj.GetWorkCapacity(), 20);
    EXPECT_EQ(b[3].close, 0);
    obj.AllocWorkBars(25);
    EXPECT_EQ(obj.GetWorkCapacity(), 50);
}

TEST(ChartFetchNoKey, AnswersNothing) {
    CTAObj obj;
    EXPECT_TRUE(obj.GetFitHistData(nullptr, 20240605, 0, 0, 10, TRUE, TRUE, TRUE).empty());
    EXPECT_FALSE(obj.ScrollBars(nullptr, 10, 10, 0, 0, 0));
    EXPECT_FALSE(obj.LoadAllBars(nullptr, 8));
    EXPECT_FALSE(obj.ShiftWindowEx(nullptr, 0, 0, 10, 10, 0, 0, 0, -5));
    // Moving by 0 bars succeeds even without a key, because there is nothing to fetch.
    EXPECT_TRUE(obj.LoadOlderBars(nullptr, 10, 10, 0, 0, 0, 0));
    // A marker value that shows whether the search writes its second result: a dated search
    // without live bars leaves it alone, while date -1 sets it to 2 although no bar is found.
    int how = 7;
    EXPECT_EQ(obj.FindLiveBar(20240605, 90000, -1, &how), -1);
    EXPECT_EQ(how, 7);
    EXPECT_EQ(obj.FindLiveBar(-1, 0, -1, &how), -1) << "the newest of no live bars";
    EXPECT_EQ(how, 2);
}

} // namespace
