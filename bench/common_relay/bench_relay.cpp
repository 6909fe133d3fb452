// One quote notification through the stock manager to 200 registered windows,
// each holding a stock list of its own and asking it whether the
// notification concerns one of its symbols (MatchNotify). Counts the
// allocations made per notification (there must be none).
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "../support/count_allocations.h"
#include "sim/quotemarket.h"

namespace {

constexpr int kDate = 20240605;
constexpr int kWindows = 200;
long long g_matched = 0;

// A pane: its list sits in the window's user data.
LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        auto* list = reinterpret_cast<CStockList*>(GetWindowLongPtr(h, GWLP_USERDATA));
        if (list && list->MatchNotify(static_cast<int>(wp), lp)) ++g_matched;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void BM_QuoteThroughStockMgr(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    const auto home = std::filesystem::temp_directory_path() / ("bench_common_relay_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    sim::ManualClock clock(sim::ExchangeMs(kDate, 10 * 3600));
    sim::SetQuoteExchange(kDate, kDate);
    VDSetClock(&clock);
    VDInit(nullptr, "", "", "");
    VDInitData("", "bench", "TW");

    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    auto* mgr = new CStockMgr();
    g_pStockMgr = mgr;
    mgr->CreateNotifyWnd(&frame);
    mgr->SetUserDataFolder(home.string().c_str());
    mgr->Init();

    WNDCLASS wc{};
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "BenchRelayPane";
    RegisterClass(&wc);
    // every window shows a few symbols; one in ten shows the notified one
    const char* lists[] = {"1101.TW,0050.TW,0056.TW,TSE.TW,OTC.TW", "2330.TW,TW50.TW,1101.TW,0050.TW,0056.TW"};
    std::vector<HWND> panes;
    std::vector<CStockList*> held;
    for (int i = 0; i < kWindows; ++i) {
        HWND h = CreateWindowEx(0, "BenchRelayPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        CListID id(LISTTYPE_ADHOC, lists[i % 10 == 0 ? 1 : 0]);
        CStockList* list = nullptr;
        if (!mgr->CreateStockList(&id, &list, FALSE)) {
            state.SkipWithError("no stock list");
            return;
        }
        SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(list));
        mgr->AddNotifyWnd(h);
        panes.push_back(h);
        held.push_back(list);
    }
    VDSSymbolRecord record{};
    std::strcpy(record.symbol, "2330.TW");
    const LPARAM data = reinterpret_cast<LPARAM>(&record);

    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, data);   // warm up
    g_matched = 0;
    const long long before = g_allocs.load();
    for (auto _ : state) benchmark::DoNotOptimize(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, data));
    const long long allocs = g_allocs.load() - before;
    state.counters["allocs_per_notification"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["matches_per_notification"] =
        benchmark::Counter(static_cast<double>(g_matched) / static_cast<double>(state.iterations()));

    for (HWND h : panes) {
        mgr->RemoveNotifyWnd(h);
        DestroyWindow(h);
    }
    for (CStockList* list : held) list->Release();
    delete mgr;
    frame.DestroyWindow();
    VDFini();
    VDSetClock(nullptr);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_QuoteThroughStockMgr)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
