// The stock manager's relay: each quote notification of a simulated trading
// day (60 subscribed stocks, every kind in the order the service sent them,
// from the open on) sent to every registered window in order, then to the
// quote data library. The windows do nothing with it: this is the bare
// relay, the floor of the fan-out benchmarks. The relay must not allocate;
// the counter "allocs" is the allocations per relay.
#include "common/stock/stockmgr.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../support/count_allocations.h"
#include "../quote/day_stream.h"
#include "sim/quotemarket.h"

namespace {

constexpr int kDate = 20240605;
long long g_seen = 0;

LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        ++g_seen;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void BM_RelayToWindows(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PaneProc;
        wc.lpszClassName = "RelayBenchPane";
        registered = RegisterClass(&wc) != 0;
    }
    // The quote service on the simulated market, 60 listed stocks subscribed.
    sim::ManualClock clock(sim::ExchangeMs(kDate, 9 * 3600));
    sim::SetQuoteExchange(1, kDate);
    VDSetClock(&clock);
    bench::ConnectQuoteService();
    std::string ids;
    for (const std::string& id : bench::GroupSymbols("TSE", 60)) ids += id + ",";
    auto subscribed = std::make_unique<CStockkeyPoolMgr>();
    subscribed->AddQuoteListWithData(ids.c_str());
    VDPump();
    bench::DayStream stream(clock);
    stream.Attach();

    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    auto owned = std::make_unique<CStockMgr>();   // gone before the quote service stops
    CStockMgr& mgr = *owned;
    mgr.CreateNotifyWnd(&frame);
    std::vector<HWND> panes;
    for (int i = 0; i < state.range(0); ++i) {
        HWND h = CreateWindowEx(0, "RelayBenchPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        panes.push_back(h);
        mgr.AddNotifyWnd(h);
    }
    int date = kDate;
    const bench::DayStream::Record* next = stream.end();
    long long allocs = 0, relays = 0;
    for (auto _ : state) {
        if (next == stream.end()) {
            // the next second of the day that brought notifications
            state.PauseTiming();
            for (int days = 0; days < 10; ++days) {
                while (stream.NextSecond() && stream.size() == 0) {}
                if (stream.size() != 0) break;
                // past the close: the next day from its open
                date = sim::AddDays(date, 1);
                clock.Set(sim::ExchangeMs(date, 9 * 3600));
            }
            next = stream.begin();
            if (stream.size() == 0) {
                state.SkipWithError("no notification");
                break;
            }
            state.ResumeTiming();
        }
        const long long before = g_allocs.load();
        mgr.SendNotifyWndMsg(WM_QUOTE_NOTIFY, static_cast<WPARAM>(next->code), reinterpret_cast<LPARAM>(next->bytes.data()));
        allocs += g_allocs.load() - before;
        ++relays;
        ++next;
    }
    state.counters["allocs"] = relays ? static_cast<double>(allocs) / static_cast<double>(relays) : 0;
    state.counters["windows"] = static_cast<double>(state.range(0));
    state.counters["day_seconds"] = static_cast<double>(stream.Seconds());
    // the keys go before the stock manager ends the quote data library
    subscribed.reset();
    mgr.Fini();
    for (HWND h : panes) DestroyWindow(h);
    owned.reset();
    frame.DestroyWindow();
    VDSetNotifyCallback(nullptr, nullptr);
    VDFini();
    VDSetClock(nullptr);
}
BENCHMARK(BM_RelayToWindows)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
