// The tick chart of the simulated market's busiest stock (2330.TW, some
// 60,000 trades a day) in a tick pane of 1200 x 700 pixels, minute and
// seconds modes:
//   BM_TickChartTrade/<mode>/<minutes>: one new trade handled (the pane's
//     notification, the chart's strip) and the strip repainted, after
//     <minutes> of trading (67: a quarter of the day, 265: 13:25);
//   BM_TickChartFullRepaint/<mode>/<minutes>: the whole chart painted.
// BM_TickChartTrade also paints the whole chart once in each round, untimed,
// and gives the full repaint over the trade's ("full_over_trade"; the target
// in both modes is above 20), both measured in the same rounds. Each round
// brings a trade in a new second. Each case
// builds its own chart and warms it up with a few trades and full repaints;
// the cases run as interleaved repetitions (--benchmark_repetitions and
// --benchmark_enable_random_interleaving, given by default), so that the
// quarter-day and full-day figures see the same machine.
// The quote service's own work (the simulated exchange making the trade and
// the store taking it) is not timed.
#include "app/doc/panemodes.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"
#include "../support/pane_scheme.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr const char* kSymbol = "2330.TW";

struct Rig {
    sim::ManualClock clock{sim::ExchangeMs(kDate, 9 * 3600)};
    CWnd host;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CPaneFrame* frame = nullptr;
    CTickPaneWnd* pane = nullptr;
    CTickChartWnd* chart = nullptr;
    std::vector<std::pair<int, std::vector<unsigned char>>> pending;

    static void Collect(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<Rig*>(ctx);
        void* rec = nullptr;
        int code = 0;
        if (msg != WM_QUOTE_NOTIFY || !VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        const auto* bytes = static_cast<const unsigned char*>(rec);
        self->pending.emplace_back(code, std::vector<unsigned char>(bytes, bytes + 512));
    }

    Rig(int chartSetting, int minutes) {
        bench::StartPaneApplication();
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Rig::Collect, this);
        VDInit(nullptr, "", "", "");
        VDInitData("", "bench", "TW");
        VDRTConnectInfo info;
        VDRTConnect(&info);

        host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 1200, 700), nullptr, 0);
        RegisterPaneModes();
        record = new CPaneRecord;
        record->SetModeNo(1);
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol(kSymbol, TRUE, FALSE);
        data->SetLayout(1);
        data->SetSubchart(1);
        data->SetFontSize(14);
        data->SetChart(chartSetting);
        data->Normalize();
        record->AddModeData(data, 1);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records);
        pane = dynamic_cast<CTickPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) return;
        pane->MoveWindow(&client, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsPaneReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
        host.ShowWindow(SW_SHOW);
        // The day so far, then the chart loads it (and builds its buckets).
        clock.Advance(static_cast<int64_t>(minutes) * 60 * 1000);
        pending.clear();
        VDPump();
        pending.clear();
        chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (!chart) return;
        chart->OnSymbolChanged();
        win32ui::PumpMessagesUntil([this] { return !chart->IsWorkerRunning(); }, 60000);
        chart->InvalidateRect(nullptr, TRUE);
        chart->UpdateWindow();
        WarmUp();
    }
    ~Rig() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        host.DestroyWindow();
        delete record;
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        bench::PaneScheme()->Destroy();
        bench::PaneScheme() = nullptr;
    }

    // Moves the market into the next second, then on until the symbol
    // traded, so that each trade comes in a second of its own (a new bucket
    // second in seconds mode); the notifications wait in `pending`.
    void NextTrade() {
        pending.clear();
        const int64_t now = clock.NowMs();
        clock.Advance(1000 - now % 1000);
        VDPump();
        for (auto& [code, bytes] : pending)
            if ((code == VDS_QUOTE_TICK || code == VDS_TICK) &&
                std::strcmp(reinterpret_cast<const char*>(bytes.data()), kSymbol) == 0)
                return;
        for (int i = 0; i < 600; ++i) {
            clock.Advance(250);
            VDPump();
            for (auto& [code, bytes] : pending)
                if ((code == VDS_QUOTE_TICK || code == VDS_TICK) &&
                    std::strcmp(reinterpret_cast<const char*>(bytes.data()), kSymbol) == 0)
                    return;
        }
    }

    void Relay() {
        for (auto& [code, bytes] : pending)
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }

    // Kept out of line, as is the trade, so that a profiler tells the two apart.
    [[gnu::noinline]] void FullRepaint() {
        chart->InvalidateRect(nullptr, TRUE);
        chart->UpdateWindow();
    }

    // The trade: its notifications relayed and the strip repainted; gives
    // the strip's width.
    [[gnu::noinline]] int TradeAndPaint() {
        Relay();
        const int width = chart->GetLastInvalidRect().Width();
        chart->UpdateWindow();
        return width;
    }

    // A few trades and full repaints before anything is timed: caches, the
    // glyph cache and the chart's buckets as they are in a running pane.
    void WarmUp() {
        for (int i = 0; i < 10; ++i) {
            NextTrade();
            Relay();
            chart->UpdateWindow();
            pane->ValidateRect(nullptr);
        }
        for (int i = 0; i < 3; ++i)
            FullRepaint();
    }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_TickChartTrade(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig.chart) {
        state.SkipWithError("no tick chart");
        return;
    }
    using Clock = std::chrono::steady_clock;
    long long stripWidth = 0, rounds = 0;
    double tradeSeconds = 0, fullSeconds = 0;
    for (auto _ : state) {
        rig.NextTrade();
        Clock::time_point t0 = Clock::now();
        stripWidth += rig.TradeAndPaint();
        Clock::time_point t1 = Clock::now();
        rig.pane->ValidateRect(nullptr);
        Clock::time_point f0 = Clock::now();
        rig.FullRepaint();
        Clock::time_point f1 = Clock::now();
        tradeSeconds += Seconds(t0, t1);
        fullSeconds += Seconds(f0, f1);
        state.SetIterationTime(Seconds(t0, t1));
        ++rounds;
    }
    state.counters["trades"] = rig.pane->GetStockKey()->GetTickCurrentIndex(1);
    state.counters["strip_px"] = rounds ? static_cast<double>(stripWidth) / static_cast<double>(rounds) : 0;
    if (rounds) {
        state.counters["full_us"] = fullSeconds / static_cast<double>(rounds) * 1e6;
        state.counters["full_over_trade"] = tradeSeconds > 0 ? fullSeconds / tradeSeconds : 0;
        // A trade costs under a twentieth of a full repaint in both modes.
        state.counters["target_above"] = 20;
    }
}
BENCHMARK(BM_TickChartTrade)
    ->ArgNames({"chart", "minutes"})
    ->Args({1, 67})
    ->Args({1, 265})
    ->Args({5, 67})
    ->Args({5, 265})
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TickChartFullRepaint(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig.chart) {
        state.SkipWithError("no tick chart");
        return;
    }
    for (auto _ : state)
        rig.FullRepaint();
    state.counters["trades"] = rig.pane->GetStockKey()->GetTickCurrentIndex(1);
}
BENCHMARK(BM_TickChartFullRepaint)
    ->ArgNames({"chart", "minutes"})
    ->Args({1, 265})
    ->Args({5, 265})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Interleaved repetitions unless the command line says otherwise.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitions = false, interleaving = false;
    for (int i = 1; i < argc; ++i) {
        repetitions = repetitions || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        interleaving = interleaving || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    }
    static char kRepetitions[] = "--benchmark_repetitions=5";
    static char kInterleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitions)
        args.push_back(kRepetitions);
    if (!interleaving)
        args.push_back(kInterleaving);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
