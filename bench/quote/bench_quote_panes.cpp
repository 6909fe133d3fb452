// The stock manager's relay to the windows a heavy layout really makes: 200
// K-line panes (day charts) over 60 listed stocks, each in its pane frame,
// registered with the manager as a pane registers itself and with its pool
// added for its window as the pane adds it. The service's notifications of a
// simulated trading day, every kind in the order they came, one new second
// of the day an iteration from the open to the close. The same
// notifications relayed by a second manager to 200 bare windows, measured in
// the same run, give the floor (ratio). With pools:0 the panes' pools are
// taken off the manager again, as before the panes added them: every
// notification reaches every pane.
//
// Nothing paints between the seconds (no message loop runs): the figure is
// the relay and the panes' handling of what they are handed.
#include "app/doc/panemodes.h"
#include "chart/kchartmodedata.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneframe.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../support/count_allocations.h"
#include "sim/quotemarket.h"
#include "day_stream.h"
#include "../support/pane_scheme.h"
#include "../support/relay_counters.h"

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr int kPanes = 200;
constexpr int kSymbols = 60;

LRESULT CALLBACK BareProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) return 0;
    return DefWindowProc(h, msg, wp, lp);
}

struct PaneRig {
    sim::ManualClock clock{sim::ExchangeMs(kDate, 9 * 3600)};
    bench::DayStream stream{clock};
    std::vector<std::string> symbols;
    CWnd managers;   // parent of both managers' notify windows
    CStockMgr panesMgr;
    CStockMgr bareMgr;
    CWnd host;
    std::vector<std::unique_ptr<CPaneRecord>> records;
    std::vector<std::unique_ptr<CPaneRecordList>> lists;
    std::vector<CPaneFrame*> frames;
    std::vector<CKChartPaneWnd*> panes;
    std::vector<HWND> bare;

    explicit PaneRig(bool pools) {
        bench::StartPaneApplication();
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        stream.Attach();
        bench::ConnectQuoteService();
        symbols = bench::GroupSymbols("TSE", kSymbols);

        managers.CreateEx(0, nullptr, "managers", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
        panesMgr.CreateNotifyWnd(&managers);
        bareMgr.CreateNotifyWnd(&managers);
        // The panes register with the program's manager as they are made.
        g_pStockMgr = &panesMgr;
        host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 2000, 1000), nullptr, 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = BareProc;
        wc.lpszClassName = "FanOutPanesBare";
        RegisterClass(&wc);
        RegisterPaneModes();
        for (int i = 0; i < kPanes; ++i) {
            auto record = std::make_unique<CPaneRecord>();
            record->SetModeNo(10);
            auto* data = new CKChartModeData;
            data->SetInit(1);
            data->SetSymbol(symbols[static_cast<size_t>(i % static_cast<int>(symbols.size()))].c_str(), TRUE, FALSE);
            data->Normalize();
            record->AddModeData(data, 10);
            auto list = std::make_unique<CPaneRecordList>();
            list->push_back(record.get());
            auto* frame = new CPaneFrame;
            const CRect r((i % 20) * 100, (i / 20) * 100, (i % 20) * 100 + 100, (i / 20) * 100 + 100);
            frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, &host, 1 + i, list.get());
            if (auto* pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0))) {
                pane->MoveWindow(CRect(0, 0, r.Width(), r.Height()), TRUE);
                pane->ShowWindow(SW_SHOW);
                if (!pane->IsReady()) pane->InitialUpdate();
                pane->SendMessage(WM_SIZE, 0, MAKELPARAM(r.Width(), r.Height()));
                panes.push_back(pane);
            }
            frames.push_back(frame);
            records.push_back(std::move(record));
            lists.push_back(std::move(list));
            HWND h = CreateWindowEx(0, "FanOutPanesBare", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            bare.push_back(h);
            bareMgr.AddNotifyWnd(h);
        }
        if (!pools)
            for (CKChartPaneWnd* pane : panes) panesMgr.RemoveNotifyPool(const_cast<CStockkeyPoolMgr*>(&pane->GetQuotePool()));
        // The open (the auction's trade) taken before the measured seconds.
        stream.NextSecond();
        Send(panesMgr);
    }
    ~PaneRig() {
        for (CPaneFrame* f : frames) {
            if (f->GetSafeHwnd()) f->DestroyWindow();   // the frame deletes itself
            else delete f;
        }
        host.DestroyWindow();
        for (HWND h : bare) DestroyWindow(h);
        if (g_pStockMgr == &panesMgr) g_pStockMgr = nullptr;
        panesMgr.Fini();
        bareMgr.Fini();
        managers.DestroyWindow();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        bench::PaneScheme()->Destroy();
        bench::PaneScheme() = nullptr;
    }
    int BoundPanes() const {
        int n = 0;
        for (CKChartPaneWnd* pane : panes) n += pane->GetQuotePool().GetRelay() != nullptr;
        return n;
    }
    [[gnu::noinline]] void Send(CStockMgr& mgr) {
        for (const bench::DayStream::Record& r : stream)
            mgr.SendNotifyWndMsg(WM_QUOTE_NOTIFY, static_cast<WPARAM>(r.code), reinterpret_cast<LPARAM>(r.bytes.data()));
    }
};

void BM_NotifyFanOutKChartPanes(benchmark::State& state) {
    PaneRig rig(state.range(0) != 0);
    double paneTime = 0, bareTime = 0;
    long long allocs = 0, notifications = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!rig.stream.NextSecond()) {
            state.SkipWithError("the day closed before the iterations ended");
            break;
        }
        state.ResumeTiming();
        const long long before = g_allocs.load();
        const auto t0 = std::chrono::steady_clock::now();
        rig.Send(rig.panesMgr);
        paneTime += bench::SecondsSince(t0);
        allocs += g_allocs.load() - before;
        notifications += static_cast<long long>(rig.stream.size());
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        rig.Send(rig.bareMgr);
        bareTime += bench::SecondsSince(t1);
        state.ResumeTiming();
    }
    state.counters["panes"] = static_cast<double>(rig.panes.size());
    state.counters["panes_with_pool"] = static_cast<double>(rig.BoundPanes());
    bench::SetRelayCounters(state, paneTime, bareTime, allocs, notifications);
}
// The whole day: 09:00 to 13:30 (16,200 seconds, the open taken before).
BENCHMARK(BM_NotifyFanOutKChartPanes)->ArgName("pools")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(16199);

} // namespace

BENCHMARK_MAIN();
