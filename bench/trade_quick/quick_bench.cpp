// Speed of the quick-trade price ladder (2330.TW, a 420 x 700 ladder, about
// 130 price rows, locked): one quote update (the ladder refreshed as on a
// quote notification, then painted) and one fill (one price level updated,
// then painted), against a full repaint of the ladder.
#include "qvreport/qvreport.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "trade/quick/qtladderwnd.h"
#include "trade/quick/qtmodedata.h"
#include "qvtrade/order.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The window and data the three benchmarks share. The constructor returns at the first step that
// fails, so test ok before using the ladder.
struct Ladder {
    CWnd host;
    CQTLadderWnd3 ladder;
    CStockkeyPoolMgr pool;
    QTModeData settings;
    bool ok = false;

    Ladder() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
        sim::SetQuoteExchange();   // the quote service's market
        if (!VDInit(nullptr, "", "", "") || !VDInitData("", "test", "TW")) return;
        pool.Init("QuickTradeBench");
        if (!pool.AddPoolStockKey("2330.TW", false, false, true)) return;
        if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 700), nullptr, 0))
            return;
        if (!ladder.Create(&host, 6632, CRect(0, 0, 420, 700))) return;
        ladder.SetStockPool(&pool);
        ladder.ApplySettings(&settings);
        ladder.SetSymbol("2330.TW", 0);
        ladder.RefreshLadder();
        ladder.CentreOnCurrentPrice();
        ladder.RefreshLadder();
        Paint();
        // Set last, so an early return leaves it false. A ladder of 100 rows or fewer is refused
        // too, as its timings would not stand for the intended size.
        ok = ladder.GetRowCount() > 100;
    }
    // UpdateWindow paints at once, and only what has been invalidated, so the cost of a call
    // depends on what the step before it marked.
    void Paint() { ladder.GetGrid()->UpdateWindow(); }
};

// Built on first use, before that benchmark's timed loop starts. The object is never deleted, so
// no window destructor runs at program exit.
Ladder& Shared() {
    static Ladder* l = new Ladder;
    return *l;
}

void BM_FullRepaint(benchmark::State& state) {
    Ladder& l = Shared();
    if (!l.ok) {
        state.SkipWithError("no ladder");
        return;
    }
    for (auto _ : state) {
        // Marks the whole grid; without it UpdateWindow would find nothing to paint after the
        // first round.
        l.ladder.GetGrid()->Invalidate(FALSE);
        l.Paint();
    }
}

void BM_QuoteUpdate(benchmark::State& state) {
    Ladder& l = Shared();
    if (!l.ok) {
        state.SkipWithError("no ladder");
        return;
    }
    for (auto _ : state) {
        // The refresh itself has to mark what needs painting. An Invalidate here would turn this
        // into the full repaint it is compared with.
        l.ladder.RefreshLadder();
        l.Paint();
    }
}

void BM_Fill(benchmark::State& state) {
    Ladder& l = Shared();
    if (!l.ok) {
        state.SkipWithError("no ladder");
        return;
    }
    const int row = l.ladder.GetCurPriceRow() + 2;
    const int price = l.ladder.GetRowPrice(row);
    COrder o;
    o.BS = VT_BS_BUY;
    o.Vol = 5000;
    o.Price = VTPrice::FromScaled(price, 2);
    std::int64_t filled = 0;
    for (auto _ : state) {
        // MatchVol runs 0, 1000, 2000, 3000, 4000 and back to 0, so it differs from the round
        // before and never reaches the order's volume of 5000.
        o.MatchVol = filled;
        filled = (filled + 1000) % 5000;
        l.ladder.UpdatePriceLevel(price, VT_BS_BUY, {&o});
        l.Paint();
    }
}

// Benchmarks run in this order by default and share one ladder, so the fill, which alone writes an
// order into a price level, comes last.
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuoteUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
