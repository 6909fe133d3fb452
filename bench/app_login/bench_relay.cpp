// The stock manager's relay: one quote notification sent to every registered
// window in order, then to the quote data library. The relay must not
// allocate; the counter "allocs" is the allocations per relay.
#include "common/stock/stockmgr.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "../support/count_allocations.h"

namespace {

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
    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    CStockMgr mgr;
    mgr.CreateNotifyWnd(&frame);
    std::vector<HWND> panes;
    for (int i = 0; i < state.range(0); ++i) {
        HWND h = CreateWindowEx(0, "RelayBenchPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        panes.push_back(h);
        mgr.AddNotifyWnd(h);
    }
    char record[512] = "2330.TW";
    long long allocs = 0, relays = 0;
    for (auto _ : state) {
        const long long before = g_allocs.load();
        mgr.SendNotifyWndMsg(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record));
        allocs += g_allocs.load() - before;
        ++relays;
    }
    state.counters["allocs"] = relays ? static_cast<double>(allocs) / static_cast<double>(relays) : 0;
    state.counters["windows"] = static_cast<double>(state.range(0));
    mgr.Fini();
    for (HWND h : panes) DestroyWindow(h);
    frame.DestroyWindow();
}
BENCHMARK(BM_RelayToWindows)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
