// Speed of the K-line chart window on the simulated market: a WM_PAINT of
// 2,000 visible one-minute bars with two moving averages and the volume
// area; a trade on the newest bar from the notification to the end of its
// paint; and, in the same run, a full LoadChart and a full paint.
#include "chart/tachartwnd.h"
#include "common/paint/colorset.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kDate = 20240605;
constexpr int kVisible = 2000;

class BenchPane : public CWnd, public CTAChartHost {
public:
    KChartViewSettings settings;
    CStockKey* key = nullptr;
    CColorSet* colors = nullptr;
    KChartViewSettings* GetChartViewSettings() override { return &settings; }
    CStockKey* GetChartStockKey() override { return key; }
    int GetChartFreq() override { return 2; }
    CColorSet* GetChartColorSet() override { return colors; }
};

struct Market {
    // Early in the session: every timed trade falls before the close.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 9 * 3600 + 300)};
    CTAStockKey key;
    CColorSet colors;
    BenchPane pane;
    CTAChartWnd* chart = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> notes;

    Market() {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        CColorSet::LoadPresets(kColorSetResourceId);
        colors.SelectPreset(0);
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        VDInit(nullptr, "", "", "");
        VDInitData("", "bench", "TW");
        VDRTConnectInfo info;
        VDRTConnect(&info);
        VDSetNotifyCallback(
            [](void* context, UINT, WPARAM kind, LPARAM handle) {
                static_cast<Market*>(context)->notes.emplace_back(kind, handle);
            },
            this);
        VDPump();
        key.Setup("2317.TW");
        VDPump();
        pane.key = &key;
        pane.colors = &colors;
        // Two averages, the volume area, 1-pixel bars: 2,000 slots.
        pane.settings.chart.main.maShown[2] = pane.settings.chart.main.maShown[3] = false;
        pane.settings.zoomStep = 21;
        pane.settings.nullSize = 0;
        pane.settings.chart.showHighLowPrice = false;
        const int width = kVisible + 2 + 64 + 4;
        pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, width + 20, 720), nullptr, 0);
        chart = new CTAChartWnd;
        chart->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 700), &pane, 101);
        chart->ApplySettings();
        pane.ShowWindow(SW_SHOW);
    }
    ~Market() {
        pane.DestroyWindow();
        VDSetNotifyCallback(nullptr, nullptr);
        key.Reset();
        VDFini();
        VDSetClock(nullptr);
    }
    // The market moves a second (not timed); then the notifications go to
    // the key and the chart, and the chart paints.
    void Trade(benchmark::State& state) {
        state.PauseTiming();
        Pump();
        state.ResumeTiming();
        Deliver();
    }
    // Seconds of the market until one brings a trade (at most ten).
    void Pump() {
        notes.clear();
        for (int second = 0; second < 10; ++second) {
            clock.Advance(1000);
            VDPump();
            for (auto [kind, handle] : notes)
                if (kind == VDS_TICK || kind == VDS_QUOTE_TICK) return;
        }
    }
    void Deliver() {
        for (auto [kind, handle] : notes) {
            void* record = nullptr;
            int code = 0;
            if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) continue;
            const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(record)) ? TRUE : FALSE;
            chart->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(record), handled);
        }
        const auto paintStart = std::chrono::steady_clock::now();
        chart->UpdateWindow();
        const auto paintEnd = std::chrono::steady_clock::now();
        if (chart->IsTickInvalidAll()) {
            ++full;
        } else {
            lastBarPaint += std::chrono::duration<double, std::milli>(paintEnd - paintStart).count();
            ++lastBarPaints;
        }
    }
    int full = 0;
    // Paint time of the trades that repainted only the newest bar's strips.
    double lastBarPaint = 0;
    int lastBarPaints = 0;
};

Market& TheMarket() {
    static Market m;
    return m;
}

void BM_Paint2000Bars(benchmark::State& state) {
    Market& m = TheMarket();
    for (auto _ : state) {
        m.chart->Invalidate(FALSE);
        m.chart->UpdateWindow();
    }
    state.counters["visible"] = m.chart->GetCapacity();
}
BENCHMARK(BM_Paint2000Bars)->Unit(benchmark::kMillisecond);

void BM_TradeToEndOfPaint(benchmark::State& state) {
    Market& m = TheMarket();
    m.full = 0;
    for (auto _ : state) m.Trade(state);
    state.counters["whole"] = m.full;
}
BENCHMARK(BM_TradeToEndOfPaint)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_LoadChartAndFullPaint(benchmark::State& state) {
    Market& m = TheMarket();
    for (auto _ : state) {
        m.chart->LoadChart(&m.key, 2, FALSE);
        m.chart->Invalidate(FALSE);
        m.chart->UpdateWindow();
    }
}
BENCHMARK(BM_LoadChartAndFullPaint)->Unit(benchmark::kMillisecond);

// Side by side in one loop: a trade to the end of its paint, then a
// LoadChart and a full paint. The counters give the mean of each, the trades
// on the newest bar alone (those that moved nothing else and repainted only
// what they changed) and their share of a load and full paint.
void BM_TradeShareOfLoadAndPaint(benchmark::State& state) {
    Market& m = TheMarket();
    using Clock = std::chrono::steady_clock;
    m.lastBarPaint = 0;
    m.lastBarPaints = 0;
    double trade = 0, load = 0, lastBar = 0;
    int64_t n = 0, lastBarCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Pump();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        m.Deliver();
        const auto t1 = Clock::now();
        const bool whole = m.chart->IsTickInvalidAll() != FALSE;
        m.chart->LoadChart(&m.key, 2, FALSE);
        m.chart->Invalidate(FALSE);
        m.chart->UpdateWindow();
        const auto t2 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        trade += ms;
        if (!whole) {
            lastBar += ms;
            ++lastBarCount;
        }
        load += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++n;
    }
    if (n == 0) return;
    state.counters["trade_ms"] = trade / n;
    state.counters["last_bar_ms"] = lastBarCount ? lastBar / lastBarCount : 0;
    state.counters["last_bar_trades"] = static_cast<double>(lastBarCount);
    state.counters["load_paint_ms"] = load / n;
    state.counters["last_bar_paint_ms"] = m.lastBarPaints ? m.lastBarPaint / m.lastBarPaints : 0;
    state.counters["share"] = load > 0 && lastBarCount ? (lastBar / lastBarCount) / (load / n) : 0;
}
BENCHMARK(BM_TradeShareOfLoadAndPaint)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
