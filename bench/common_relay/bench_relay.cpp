// The quote notifications of a simulated trading day (60 subscribed stocks,
// every kind in the order the service sent them, one second of the day an
// iteration from the open) through the stock manager to 200 registered
// windows, each holding a stock list of five of those stocks and asking it
// whether the notification concerns one of its symbols (MatchNotify). The
// same notifications relayed to 200 bare windows, measured in the same run,
// give the floor (ratio). Counts the allocations made per notification
// (there must be none).
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "../support/count_allocations.h"
#include "../quote/day_stream.h"
#include "sim/quotemarket.h"
#include "../support/relay_counters.h"

#include <chrono>
#include <string>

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
LRESULT CALLBACK BareProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) return 0;
    return DefWindowProc(h, msg, wp, lp);
}

void BM_QuoteThroughStockMgr(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    const auto home = std::filesystem::temp_directory_path() / ("bench_common_relay_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    sim::ManualClock clock(sim::ExchangeMs(kDate, 9 * 3600));
    sim::SetQuoteExchange(kDate, kDate);
    VDSetClock(&clock);
    VDInit(nullptr, "", "", "");
    VDInitData("", "bench", "TW");
    VDRTConnectInfo info;
    VDRTConnect(&info);
    std::vector<std::string> symbols;
    {
        void* recs = nullptr;
        int count = 0;
        VDGetGroupSymbol("TSE", "", &recs, &count, 1);
        for (int i = 0; i < count && symbols.size() < 60; ++i) symbols.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
        VDFree(recs);
    }
    if (symbols.empty()) {
        state.SkipWithError("no listed stock");
        return;
    }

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
    WNDCLASS bareClass{};
    bareClass.lpfnWndProc = BareProc;
    bareClass.lpszClassName = "BenchRelayBare";
    RegisterClass(&bareClass);
    // every window shows five of the subscribed stocks
    std::vector<HWND> panes;
    std::vector<CStockList*> held;
    for (int i = 0; i < kWindows; ++i) {
        HWND h = CreateWindowEx(0, "BenchRelayPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        std::string ids;
        for (std::size_t k = 0; k < 5; ++k) ids += (k ? "," : "") + symbols[(static_cast<std::size_t>(i) * 7 + k) % symbols.size()];
        CListID id(LISTTYPE_ADHOC, ids.c_str());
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
    // The floor: a bare stock manager relaying to 200 windows that do nothing.
    CWnd bareFrame;
    bareFrame.CreateEx(0, nullptr, "bare", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    auto* bareMgr = new CStockMgr();
    bareMgr->CreateNotifyWnd(&bareFrame);
    std::vector<HWND> bare;
    for (int i = 0; i < kWindows; ++i) {
        HWND h = CreateWindowEx(0, "BenchRelayBare", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        bareMgr->AddNotifyWnd(h);
        bare.push_back(h);
    }

    // the 60 stocks subscribed, as the windows showing them ask
    std::string all;
    for (const std::string& sym : symbols) all += sym + ",";
    auto subscribed = std::make_unique<CStockkeyPoolMgr>();
    subscribed->AddQuoteListWithData(all.c_str());
    VDPump();
    bench::DayStream stream(clock);
    stream.Attach();
    g_matched = 0;
    double relayTime = 0, bareTime = 0;
    long long allocs = 0, notifications = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!stream.NextSecond()) {
            state.SkipWithError("the day closed before the iterations ended");
            break;
        }
        state.ResumeTiming();
        const long long before = g_allocs.load();
        const auto t0 = std::chrono::steady_clock::now();
        for (const bench::DayStream::Record& r : stream)
            benchmark::DoNotOptimize(RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data())));
        relayTime += bench::SecondsSince(t0);
        allocs += g_allocs.load() - before;
        notifications += static_cast<long long>(stream.size());
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        for (const bench::DayStream::Record& r : stream)
            bareMgr->SendNotifyWndMsg(WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data()));
        bareTime += bench::SecondsSince(t1);
        state.ResumeTiming();
    }
    bench::SetRelayCounters(state, relayTime, bareTime, allocs, notifications);
    state.counters["matches_per_notification"] = static_cast<double>(g_matched) / static_cast<double>(std::max(1LL, notifications));
    VDSetNotifyCallback(nullptr, nullptr);

    for (HWND h : panes) {
        mgr->RemoveNotifyWnd(h);
        DestroyWindow(h);
    }
    for (CStockList* list : held) list->Release();
    subscribed.reset();
    delete mgr;
    frame.DestroyWindow();
    // Ending a stock manager ends the quote data library: the bare one goes
    // last, after every list and key.
    for (HWND h : bare) DestroyWindow(h);
    delete bareMgr;
    bareFrame.DestroyWindow();
    VDFini();
    VDSetClock(nullptr);
    std::filesystem::remove_all(home);
}
// The whole day: 09:00 to 13:30 (16,200 seconds).
BENCHMARK(BM_QuoteThroughStockMgr)->Unit(benchmark::kMillisecond)->Iterations(16200);

} // namespace

BENCHMARK_MAIN();
