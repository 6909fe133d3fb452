// Speed of the chart engine (the indicators over 1,000,000 bars are in
// indicator_bench.cpp): drawing the main chart with two
// overlays and the volume area over 2,000 visible bars; and a tick on the
// last bar (merge, incremental passes, ranges, repaint of the main rectangle)
// each round with a new trade, against a full repaint timed in the same
// rounds.
#include "chart/taindicator.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "sim/exchange.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A chart of 2,000 visible daily bars on the simulated market.
struct Market {
    Market() {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(kColorSetResourceId);
        colors.SelectPreset(0);
        RegisterTAIndicators();
        sim::SetQuoteExchange(20240605, 20240605);
        VDSetClock(&clock);
        VDInit(nullptr, "", "", "");
        VDInitData("", "test", "TW");
        VDRTConnectInfo info;
        VDRTConnect(&info);
        VDPump();
        key.Setup("TSE.TW");
        VDPump();
        KChartSettings s;
        s.main.maShown[2] = s.main.maShown[3] = false;   // two overlays
        obj.SetChartSettings(s);
        obj.SetFrequency(8);
        obj.LoadHistory(&colors, &key, kSlots, false, 1);
        obj.ApplyChartSettings(&key);
        int total = obj.GetTotalBarCount();
        int shown = std::min(total, kSlots);
        int lead = std::min(obj.GetMaxIndicatorPeriod(), total - shown);
        obj.UpdateData(&key, kSlots, shown, lead, 0, 0, 0, false);
        dc = mem.GetDC(kWidth, kHeight);
    }
    ~Market() {
        key.Reset();
        VDFini();
        VDSetClock(nullptr);
    }
    void ComputeAndDraw() {
        int to = obj.GetPriceSeries()->GetDataCount() - 1;
        obj.CalcMainChartIndicators(&key, 0, to);
        obj.CalcSubChartIndicators(&key, 0, to);
        obj.DrawMainChart(dc, &key, RECT{0, 0, kWidth, 600});
        obj.DrawSubChart(dc, &key, 1, RECT{0, 600, kWidth, kHeight});
    }
    static constexpr int kSlots = 2000, kWidth = 2200, kHeight = 800;
    sim::ManualClock clock{sim::ExchangeMs(20240605, 10 * 3600)};
    CTAStockKey key;
    CColorSet colors;
    CTAObj obj;
    CMemDC mem;
    CDC* dc = nullptr;
};

Market& TheMarket() {
    static Market m;
    return m;
}

void BM_MainChartAndVolume_2000Bars(benchmark::State& state) {
    Market& m = TheMarket();
    state.counters["bars"] = m.obj.GetPriceSeries()->GetShown();
    for (auto _ : state) {
        m.dc->SelectClipRgn(nullptr);
        m.obj.DrawMainChart(m.dc, &m.key, RECT{0, 0, Market::kWidth, 600});
        m.obj.DrawSubChart(m.dc, &m.key, 1, RECT{0, 600, Market::kWidth, Market::kHeight});
    }
}
BENCHMARK(BM_MainChartAndVolume_2000Bars)->Unit(benchmark::kMillisecond);

void BM_FullComputeAndDraw_2000Bars(benchmark::State& state) {
    Market& m = TheMarket();
    for (auto _ : state) {
        m.dc->SelectClipRgn(nullptr);
        m.ComputeAndDraw();
    }
}
BENCHMARK(BM_FullComputeAndDraw_2000Bars)->Unit(benchmark::kMillisecond);

// A trade on the last bar: each round the simulated market moves on until
// the index has a new trade (the clock and the quote service's own work are
// not timed), then the live bar, the merge, the incremental passes, the
// ranges and a repaint clipped to the newest bars of the main rectangle are
// timed. Each round also times a full repaint of the same chart (the main
// chart and the volume area, unclipped), so that "trade_over_full" divides
// the trade by a repaint measured on the same machine in the same rounds;
// the target is under 0.05.
struct LastTrade {
    int last = 0;
    CString volume;
    bool operator==(const LastTrade& o) const { return last == o.last && volume == o.volume; }
};

LastTrade TradeOf(CTAStockKey& key) {
    LastTrade t;
    t.last = key.GetField(48);
    key.GetFieldString(52, t.volume);
    return t;
}

// Moves the market on until the index's last price or volume changed;
// false when the day brought none in five simulated minutes.
bool NextTrade(Market& m) {
    const LastTrade before = TradeOf(m.key);
    for (int i = 0; i < 1200; ++i) {
        m.clock.Advance(250);
        VDPump();
        if (!(TradeOf(m.key) == before)) return true;
    }
    return false;
}

void BM_TickOnLastBar(benchmark::State& state) {
    Market& m = TheMarket();
    auto price = m.obj.GetPriceSeries();
    m.dc->SelectClipRgn(nullptr);
    m.ComputeAndDraw();
    RECT main = m.obj.GetMainRect();
    using Clock = std::chrono::steady_clock;
    double tradeSeconds = 0, fullSeconds = 0;
    long long rounds = 0, added = 0;
    for (auto _ : state) {
        if (!NextTrade(m)) {
            state.SkipWithError("the market brought no new trade");
            return;
        }
        const int to = price->GetDataCount() - 1;
        const auto t0 = Clock::now();
        const int bars = m.obj.SyncLastBar(&m.key, 1);
        m.obj.ReloadBars(&m.key, bars, price->GetSlots(), price->GetShown(), price->GetLead(), price->GetFuture(),
                         price->GetAfter());
        m.obj.UpdateMainChartIndicators(&m.key, 0, to, bars);
        m.obj.UpdateSubChartIndicators(&m.key, 0, to, bars);
        // DrawMainChart works out the ranges of the window itself.
        CRgn clip;
        clip.CreateRectRgn(main.right - 40, main.top, main.right, main.bottom);
        m.dc->SelectClipRgn(&clip);
        m.obj.DrawMainChart(m.dc, &m.key, RECT{0, 0, Market::kWidth, 600});
        m.dc->SelectClipRgn(nullptr);
        const auto t1 = Clock::now();
        m.obj.DrawMainChart(m.dc, &m.key, RECT{0, 0, Market::kWidth, 600});
        m.obj.DrawSubChart(m.dc, &m.key, 1, RECT{0, 600, Market::kWidth, Market::kHeight});
        const auto t2 = Clock::now();
        const double trade = std::chrono::duration<double>(t1 - t0).count();
        tradeSeconds += trade;
        fullSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(trade);
        added += bars;
        ++rounds;
    }
    if (rounds) {
        state.counters["full_ms"] = fullSeconds / static_cast<double>(rounds) * 1e3;
        state.counters["trade_over_full"] = fullSeconds > 0 ? tradeSeconds / fullSeconds : 0;
        state.counters["target_below"] = 0.05;
        state.counters["new_bars"] = static_cast<double>(added);
    }
}
BENCHMARK(BM_TickOnLastBar)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
