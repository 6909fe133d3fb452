// The strategy K chart of the index on the simulated market: a full repaint
// of the window against the repaint after a trade that adds no bar (the
// newest bar's column and the title labels that changed). The ratio counter
// of BM_TickAgainstFullRepaint is the tick's time over the full repaint's,
// both measured in the same run.
#include "trade/strategy/strategykchart.h"

#include "chart/taobj.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/stockmgr.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDate = 20240605;

struct Market {
    Market() {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Market::Relay, this);
        VDInit(nullptr, "", "", "");
        VDInitData("", "bench", "TW");
        VDRTConnectInfo info;
        VDRTConnect(&info);
        VDPump();
        mgr = CStockMgr2::Create(nullptr, 1);
        if (mgr) mgr->Init("test");
        parent.CreateEx(0, AfxRegisterWndClass(0), "kchart", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CRect(0, 0, 620, 340), nullptr, 0);
        chart = std::make_unique<CStrategyKChart>();
        chart->Create(&parent, CRect(0, 0, 600, 300));
        VDPump();
        chart->Reload();
        parent.ShowWindow(SW_SHOW);
        chart->UpdateWindow();
        // Trades until one moves only the newest bar: its rectangles are the
        // tick's repaint.
        for (int i = 0; i < 600 && tickRects.empty(); ++i) {
            clock.Advance(1000);
            VDPump();
            if (!chart->WasLastUpdateFull() && !chart->GetLastUpdateRects().empty())
                tickRects = chart->GetLastUpdateRects();
            chart->UpdateWindow();
        }
    }
    ~Market() {
        chart.reset();
        parent.DestroyWindow();
        CStockMgr2::Destroy();
        mgr = nullptr;
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<Market*>(ctx);
        if (msg != WM_QUOTE_NOTIFY || !self->mgr) return;
        void* record = nullptr;
        int code = 0;
        if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) return;
        ::SendMessage(self->mgr->GetSafeHwnd(), WM_VT_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(record));
    }
    void FullRepaint() {
        chart->Invalidate(FALSE);
        chart->UpdateWindow();
    }
    void TickRepaint() {
        chart->InvalidateParts(tickRects);
        chart->UpdateWindow();
    }

    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CStockMgr2* mgr = nullptr;
    CWnd parent;
    std::unique_ptr<CStrategyKChart> chart;
    std::vector<RECT> tickRects;
};

Market& TheMarket() {
    static Market m;
    return m;
}

void BM_FullRepaint(benchmark::State& state) {
    Market& m = TheMarket();
    for (auto _ : state) m.FullRepaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_TickRepaint(benchmark::State& state) {
    Market& m = TheMarket();
    if (m.tickRects.empty()) {
        state.SkipWithError("no trade left the bars in place");
        return;
    }
    state.counters["rects"] = static_cast<double>(m.tickRects.size());
    for (auto _ : state) m.TickRepaint();
}
BENCHMARK(BM_TickRepaint)->Unit(benchmark::kMicrosecond);

// One rectangle of the tick's repaint: 0 and 1 the newest column, then the labels.
void BM_TickRepaintPart(benchmark::State& state) {
    Market& m = TheMarket();
    const size_t i = static_cast<size_t>(state.range(0));
    if (i >= m.tickRects.size()) {
        state.SkipWithError("no such rectangle");
        return;
    }
    const RECT r = m.tickRects[i];
    state.counters["width"] = r.right - r.left;
    state.counters["height"] = r.bottom - r.top;
    for (auto _ : state) {
        m.chart->InvalidateParts({r});
        m.chart->UpdateWindow();
    }
}
BENCHMARK(BM_TickRepaintPart)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Both repaints timed side by side; the ratio must stay at most 0.2.
void BM_TickAgainstFullRepaint(benchmark::State& state) {
    Market& m = TheMarket();
    if (m.tickRects.empty()) {
        state.SkipWithError("no trade left the bars in place");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration full{}, tick{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        m.FullRepaint();
        const auto t1 = Clock::now();
        m.TickRepaint();
        const auto t2 = Clock::now();
        full += t1 - t0;
        tick += t2 - t1;
    }
    const double f = std::chrono::duration<double, std::micro>(full).count();
    const double t = std::chrono::duration<double, std::micro>(tick).count();
    state.counters["full_us"] = benchmark::Counter(f, benchmark::Counter::kAvgIterations);
    state.counters["tick_us"] = benchmark::Counter(t, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = f > 0 ? t / f : 0.0;
}
BENCHMARK(BM_TickAgainstFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
