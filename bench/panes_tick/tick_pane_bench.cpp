// Sixteen tick panes (layout 5) on sixteen symbols of the simulated exchange
// take the notifications of a simulated trading day, one new second of it an
// iteration from the open to the close: each notification goes to every pane
// as the stock manager relays it (the pane passes it to its key, repaints
// what it touched and tells its shown children). The same notifications
// relayed to sixteen bare windows, each passing them to a pool holding its
// symbol, give the floor.
//
// Counters: ratio (panes against bare windows, measured in the same run)
// beside its target, allocs (allocations per relayed second) and
// allocs_per_notification.
#include "app/doc/panemodes.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Allocation counter: taking the notifications must not allocate.
#include "../support/count_allocations.h"
#include "sim/quotemarket.h"
#include "../quote/day_stream.h"
#include "../support/pane_scheme.h"

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr int kPanes = 16;
// The panes should take at most this many times the bare windows' time.
constexpr double kTargetRatio = 2.0;

// A bare window: its pool takes every notification.
struct BareWindow {
    HWND hwnd = nullptr;
    CStockkeyPoolMgr pool;
};

LRESULT CALLBACK BareProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        auto* self = reinterpret_cast<BareWindow*>(GetWindowLongPtr(h, GWLP_USERDATA));
        return self && self->pool.DoVDSDataNotify(wp, lp) ? 1 : 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

struct Rig {
    sim::ManualClock clock{sim::ExchangeMs(kDate, 9 * 3600)};
    std::vector<std::string> symbols;
    CWnd host;
    std::vector<std::unique_ptr<CPaneRecord>> records;
    std::vector<std::unique_ptr<CPaneRecordList>> lists;
    std::vector<CPaneFrame*> frames;
    std::vector<CTickPaneWnd*> panes;
    std::vector<std::unique_ptr<BareWindow>> bare;
    bench::DayStream second{clock};   // the notifications of the day's last second

    Rig() {
        bench::StartPaneApplication();
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        second.Attach();
        bench::ConnectQuoteService();
        symbols = bench::GroupSymbols("TSE", kPanes);

        host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1600, 1200), nullptr, 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = BareProc;
        wc.lpszClassName = "TickBenchBare";
        RegisterClass(&wc);
        RegisterPaneModes();
        for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
            auto record = std::make_unique<CPaneRecord>();
            record->SetModeNo(1);
            auto* data = new CTickModeData;
            data->SetInit(1);
            data->SetSymbol(symbols[static_cast<size_t>(i)].c_str(), TRUE, FALSE);
            data->SetLayout(5);
            data->SetFontSize(14);
            data->Normalize();
            record->AddModeData(data, 1);
            auto list = std::make_unique<CPaneRecordList>();
            list->push_back(record.get());
            auto* frame = new CPaneFrame;
            const CRect r((i % 4) * 400, (i / 4) * 300, (i % 4) * 400 + 400, (i / 4) * 300 + 300);
            frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, &host, 1 + i, list.get());
            auto* pane = dynamic_cast<CTickPaneWnd*>(frame->GetPaneWnd(0));
            if (pane) {
                pane->MoveWindow(CRect(0, 0, r.Width(), r.Height()), TRUE);
                pane->ShowWindow(SW_SHOW);
                if (!pane->IsPaneReady()) pane->InitialUpdate();
                pane->SendMessage(WM_SIZE, 0, MAKELPARAM(r.Width(), r.Height()));
            }
            if (pane) panes.push_back(pane);
            frames.push_back(frame);
            records.push_back(std::move(record));
            lists.push_back(std::move(list));

            auto window = std::make_unique<BareWindow>();
            window->pool.Init("bench");
            window->pool.AddPoolStockKey(symbols[static_cast<size_t>(i)].c_str());
            window->hwnd = CreateWindowEx(0, "TickBenchBare", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            SetWindowLongPtr(window->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
            bare.push_back(std::move(window));
        }
        // The open: the opening auction's trade and the first second of
        // trading, taken by the panes before the measured seconds.
        second.NextSecond();
        RelayToPanes();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    ~Rig() {
        for (CPaneFrame* f : frames) {
            if (f->GetSafeHwnd()) f->DestroyWindow();   // the frame deletes itself
            else delete f;
        }
        host.DestroyWindow();
        for (auto& b : bare) DestroyWindow(b->hwnd);
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        bench::PaneScheme()->Destroy();
        bench::PaneScheme() = nullptr;
    }

    // Kept out of line so that a profiler can count each relay on its own.
    [[gnu::noinline]] void RelayToPanes() {
        for (const bench::DayStream::Record& r : second)
            for (CTickPaneWnd* pane : panes)
                pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data()));
    }
    [[gnu::noinline]] void RelayToBare() {
        for (const bench::DayStream::Record& r : second)
            for (auto& b : bare)
                SendMessage(b->hwnd, WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data()));
    }
};

double Seconds(const std::chrono::steady_clock::time_point& from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_SixteenTickPanesThroughTheDay(benchmark::State& state) {
    Rig rig;
    double paneTime = 0, bareTime = 0;
    long long allocs = 0;
    long long rounds = 0, notifications = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!rig.second.NextSecond()) {
            state.SkipWithError("the day closed before the iterations ended");
            break;
        }
        state.ResumeTiming();
        notifications += static_cast<long long>(rig.second.size());
        const long long before = g_allocs.load();
        auto t0 = std::chrono::steady_clock::now();
        rig.RelayToPanes();
        paneTime += Seconds(t0);
        allocs += g_allocs.load() - before;
        state.PauseTiming();
        auto t1 = std::chrono::steady_clock::now();
        rig.RelayToBare();
        bareTime += Seconds(t1);
        state.ResumeTiming();
        ++rounds;
    }
    state.counters["notifications"] = static_cast<double>(notifications);
    state.counters["allocs_per_notification"] = notifications ? static_cast<double>(allocs) / static_cast<double>(notifications) : 0;
    state.counters["panes"] = static_cast<double>(rig.panes.size());
    state.counters["ratio"] = bareTime > 0 ? paneTime / bareTime : 0;
    state.counters["target"] = kTargetRatio;
    state.counters["allocs"] = rounds ? static_cast<double>(allocs) / static_cast<double>(rounds) : 0;
}
// The whole day after the open: 09:00:01 to 13:30 (16,199 seconds).
BENCHMARK(BM_SixteenTickPanesThroughTheDay)->Unit(benchmark::kMicrosecond)->Iterations(16199);

} // namespace

BENCHMARK_MAIN();
