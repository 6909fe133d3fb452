// Seconds mode on a busy day: the bucket worker, its take-over and its
// faults.
#include "panes/tick/chart/tickchartwnd.h"
#include "tick_pane_fixture.h"

#include "common/stock/quotecheck.h"
#include "qvstock/qvstock.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

using namespace ticktest;
using tickchart::TickBucket;

// Fixture of the seconds-mode tests. The screen width, the hold flag's pointer and the fail switch
// are static settings of CTickChartWnd, so they outlive a chart and must be put back after each
// test. A test makes the chart, lets its worker go on or holds it, and then compares the chart's
// buckets with a plain fold over the key's trades.
class TickBuckets : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        CTickChartWnd::SetScreenWidthForTest(1920);
        clock.Advance(2LL * 3600 * 1000);   // 12:00: some 40,000 trades
    }
    // The order matters: the hold is lifted first so that a worker still waiting can go on, and
    // the pointer to it is withdrawn while the fixture, which owns the flag, still exists.
    void TearDown() override {
        hold = false;
        CTickChartWnd::SetWorkerHoldForTest(nullptr);
        CTickChartWnd::SetWorkerFailForTest(false);
        TickPaneFixture::TearDown();
        CTickChartWnd::SetScreenWidthForTest(0);
    }

    // The chart of 2330.TW in seconds mode; the worker waits while `hold`.
    CTickChartWnd* MakeSecondsChart(bool held) {
        // Set before the pane is made, so that the chart's first build already meets the hold.
        // Returns null when the pane or its chart is not there, which callers must check.
        hold = held;
        CTickChartWnd::SetWorkerHoldForTest(&hold);
        if (!MakePane("2330.TW", 1, false)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        pane->SetSubMode(1);
        data->SetChart(5);
        auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (chart) chart->OnYScaleChanged();
        return chart;
    }

    // Pumps messages instead of just sleeping, because the finished buckets reach the chart as a
    // window message on this thread. Gives up after 20 seconds.
    bool WaitForWorker(CTickChartWnd* chart) {
        return win32ui::PumpMessagesUntil([chart] { return !chart->IsWorkerRunning(); }, 20000);
    }

    // The buckets of the day grouped afresh from the key's trades: first and
    // last trade of each bucket by index, extremes and sums.
    std::map<int, TickBucket> Expected(CTickChartWnd* chart) {
        CStockKey* key = pane->GetStockKey();
        std::map<int, TickBucket> out;
        const int n = key->GetTickCurrentIndex(1);
        for (int i = 0; i < n; ++i) {
            const int t = key->GetTickField(1, i, 47), p = key->GetTickField(1, i, 48);
            // Trades without a usable time or price belong to no bucket; a missing or negative
            // volume further down counts as 0 and the trade stays.
            if (!IsValidSecondOfDay(t) || !IsValidQuoteValue(p, key->GetSymbolType(), key->GetSubType())) continue;
            int v = key->GetTickField(1, i, 51), w = key->GetTickField(1, i, 52);
            if (v < 0 || v == QV_MISSING) v = 0;
            if (w < 0 || w == QV_MISSING) w = 0;
            // With 5 seconds a bucket, a trade 12 seconds into the session falls in bucket 12 / 5
            // = 2.
            const int b = tickchart::SessionOffset(t, chart->GetSessions()) / chart->GetMergeSecs();
            if (b >= static_cast<int>(chart->GetBuckets().size())) continue;
            // The volume starts at 0 because the first trade passes through the additions below as
            // well. Trades 7, 8 and 9 in one bucket end as first trade 7 and end 10, one past the
            // last.
            auto [it, fresh] = out.try_emplace(b, TickBucket{t, p, p, p, p, 0, w, i, i + 1});
            TickBucket& e = it->second;
            e.nTime = std::min(e.nTime, t);
            e.nHigh = std::max(e.nHigh, p);
            e.nLow = std::min(e.nLow, p);
            e.nClose = p;   // trades come in index order
            e.nVolume += v;
            e.nField52 = std::max(e.nField52, w);
            e.nEndTick = i + 1;
        }
        return out;
    }

    // Buckets without a trade must equal a default TickBucket, and the used count must end right
    // after the last bucket with one. The first three differences are reported, so that a wholly
    // wrong build does not flood the log.
    void ExpectBucketsOfTheDay(CTickChartWnd* chart) {
        const std::map<int, TickBucket> expected = Expected(chart);
        ASSERT_FALSE(expected.empty());
        const auto& buckets = chart->GetBuckets();
        EXPECT_EQ(chart->GetBucketsUsed(), expected.rbegin()->first + 1);
        int mismatches = 0;
        for (int b = 0; b < chart->GetBucketsUsed(); ++b) {
            const auto it = expected.find(b);
            const TickBucket want = it == expected.end() ? TickBucket{} : it->second;
            if (!(buckets[static_cast<size_t>(b)] == want) && mismatches++ < 3)
                ADD_FAILURE() << "bucket " << b << " differs (first trade " << want.nFirstTick << ")";
        }
    }

    // Atomic because the test's thread writes it while the worker's thread reads it.
    std::atomic<bool> hold{false};
};

TEST_F(TickBuckets, TheWidestMonitorSetsTheWidth) {
    CTickChartWnd* chart = MakeSecondsChart(false);
    ASSERT_NE(chart, nullptr);
    // 09:00 to 13:30 and the close 10 minutes later (benchmarks shown):
    // 16,800 seconds on 1920 pixels, r = 8.
    pane->GetTickModeData(1)->SetShowBenchmark(true);
    chart->OnYScaleChanged();
    // 09:00 to 13:40 is 4 h 40 min, or 16,800 seconds.
    ASSERT_EQ(tickchart::TotalSeconds(chart->GetSessions()), 16800);
    chart->InitChartDrawSecs();
    EXPECT_EQ(chart->GetMergeSecs(), 5);
    EXPECT_EQ(chart->GetBuckets().size(), 16800u / 5);
    // A new width takes effect with the next InitChartDrawSecs. 16,800 / 700 is 24 seconds a
    // pixel, which gives 20-second buckets, 840 of them.
    CTickChartWnd::SetScreenWidthForTest(700);   // r = 24
    chart->InitChartDrawSecs();
    EXPECT_EQ(chart->GetMergeSecs(), 20);
    EXPECT_EQ(chart->GetBuckets().size(), 16800u / 20);
    // 16,800 / 500 is 33.6, cut to 33; the merge becomes 60 seconds and the chart leaves seconds
    // mode.
    CTickChartWnd::SetScreenWidthForTest(500);   // r = 33: no buckets
    chart->InitChartDrawSecs();
    EXPECT_EQ(chart->GetMergeSecs(), 60);
    EXPECT_TRUE(chart->GetBuckets().empty());
    EXPECT_FALSE(chart->IsSecsMode());
}

TEST_F(TickBuckets, TheWorkersBucketsEqualAFoldFromScratchAndKeepTradesOfTheBuild) {
    CTickChartWnd* chart = MakeSecondsChart(true);
    ASSERT_NE(chart, nullptr);
    ASSERT_GT(pane->GetStockKey()->GetTickCurrentIndex(1), 3000);
    ASSERT_TRUE(chart->IsWorkerRunning());
    // Only the newest trade is folded here while the worker builds the rest.
    EXPECT_EQ(chart->GetBuckets()[static_cast<size_t>(chart->GetBucketsUsed() - 1)].nEndTick,
              pane->GetStockKey()->GetTickCurrentIndex(1));
    // Trades of the next seconds come while the worker waits.
    const int before = pane->GetStockKey()->GetTickCurrentIndex(1);
    Run(20);
    // Without new trades during the hold the comparison at the end would not show whether such
    // trades survive the take-over of the worker's result.
    ASSERT_GT(pane->GetStockKey()->GetTickCurrentIndex(1), before);
    hold = false;
    ASSERT_TRUE(WaitForWorker(chart));
    ExpectBucketsOfTheDay(chart);
}

TEST_F(TickBuckets, ThreeRebuildRequestsRestartOnce) {
    CTickChartWnd* chart = MakeSecondsChart(true);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsWorkerRunning());
    const int n = pane->GetStockKey()->GetTickCurrentIndex(1);
    // Taken after the first build has started, so that build counts among the deliveries below but
    // not among the starts.
    const CTickChartWnd::WorkerStats start = CTickChartWnd::GetWorkerStats();
    chart->UpdateSecsBuckets(0, n);
    chart->UpdateSecsBuckets(0, n);
    // The running build counts as one, the two requests made meanwhile as the others.
    EXPECT_EQ(chart->GetPendingBuilds(), 3);
    hold = false;
    // Two deliveries are due: the build that was held and a single restart standing for both
    // requests.
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return CTickChartWnd::GetWorkerStats().delivered == start.delivered + 2 && !chart->IsWorkerRunning(); },
        20000));
    // Pumps a little longer, so that a surplus third build would show up in the counts.
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const CTickChartWnd::WorkerStats end = CTickChartWnd::GetWorkerStats();
    EXPECT_EQ(end.started, start.started + 1);
    EXPECT_EQ(chart->GetPendingBuilds(), 0);
    EXPECT_FALSE(chart->IsWorkerRunning());
    ExpectBucketsOfTheDay(chart);
}

TEST_F(TickBuckets, AMessageOfNoRunningJobIsIgnored) {
    CTickChartWnd* chart = MakeSecondsChart(false);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(WaitForWorker(chart));
    // A copy, since the chart's own buckets are what the messages might change.
    const std::vector<TickBucket> before = chart->GetBuckets();
    chart->SendMessage(WM_TICKCHART_BUCKETS_READY, 0, 987654);
    chart->SendMessage(WM_TICKCHART_BUCKETS_READY, 1, 0);
    EXPECT_TRUE(chart->GetBuckets() == before);
    EXPECT_FALSE(chart->IsWorkerRunning());
}

TEST_F(TickBuckets, ACancelMidBuildStopsTheWorkerAndDeliversNothing) {
    CTickChartWnd* chart = MakeSecondsChart(true);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsWorkerRunning());
    const CTickChartWnd::WorkerStats start = CTickChartWnd::GetWorkerStats();
    // Called while the hold is still on, so the stop has to reach a worker that is waiting;
    // otherwise the join would not return.
    chart->InitChartDrawSecs();   // joins the stopped worker
    EXPECT_FALSE(chart->IsWorkerRunning());
    hold = false;
    // Gives a late result message time to arrive before the counts are read.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    const CTickChartWnd::WorkerStats end = CTickChartWnd::GetWorkerStats();
    EXPECT_EQ(end.stopped, start.stopped + 1);
    EXPECT_EQ(end.delivered, start.delivered);
    EXPECT_EQ(chart->GetBucketsUsed(), 0);
}

TEST_F(TickBuckets, ClosingThePaneMidBuildIsClean) {
    CTickChartWnd* chart = MakeSecondsChart(true);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsWorkerRunning());
    const CTickChartWnd::WorkerStats start = CTickChartWnd::GetWorkerStats();
    // The chart goes with its pane, so from here on the test reads the static counters and leaves
    // `chart` alone.
    TearDownPane();
    hold = false;
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(CTickChartWnd::GetWorkerStats().stopped, start.stopped + 1);
    EXPECT_EQ(CTickChartWnd::GetWorkerStats().delivered, start.delivered);
}

TEST_F(TickBuckets, AnAbandonedBuildIsReleasedSoThatLaterBuildsRun) {
    // Switched on before the chart exists, so that its very first build fails; the counters are
    // read before that too.
    CTickChartWnd::SetWorkerFailForTest(true);
    const CTickChartWnd::WorkerStats start = CTickChartWnd::GetWorkerStats();
    CTickChartWnd* chart = MakeSecondsChart(false);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(WaitForWorker(chart));
    // At least one, as setting up the chart may start more than one build.
    EXPECT_GE(CTickChartWnd::GetWorkerStats().abandoned, start.abandoned + 1);
    CTickChartWnd::SetWorkerFailForTest(false);
    // Asks for the whole day again. An abandoned job still held as the running one would keep this
    // request from starting a worker that finishes, and the buckets would stay incomplete.
    chart->UpdateSecsBuckets(0, pane->GetStockKey()->GetTickCurrentIndex(1));
    ASSERT_TRUE(chart->IsWorkerRunning());
    ASSERT_TRUE(WaitForWorker(chart));
    ExpectBucketsOfTheDay(chart);
}

} // namespace
