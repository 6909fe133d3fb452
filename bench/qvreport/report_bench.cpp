// Speed of the report grid with order rows in a 1200 x 800 window: 10,000
// orders filled (rows made, added, populated) and painted; a repaint; a sort
// from the header.
#include "order_rows.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

using namespace orderrows;

namespace {

struct Host {
    CWnd owner;
    CDatReportCtrl grid;
    std::vector<OrderFields> orders;
    Host() {
        win32ui::EnsureTestApplication();
        InstallStrings();
        qvReportInit();
        orders = MakeOrders(10000);
        owner.CreateEx(0, nullptr, "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1220, 840, nullptr, nullptr);
        grid.Create(&owner, 6947, CRect(0, 0, 1200, 800), 32, 16, 74, WS_CHILD | WS_VISIBLE);
        CCustomReportHeader::InitHeader(&grid, ColumnTable(), kColumns);
        win32ui::PumpPendingMessages();
    }
    void Fill() {
        grid.ResetContent(FALSE);
        for (const OrderFields& f : orders) grid.AddRecord(new COrderRow(f));
        grid.Populate();
    }
};

Host& TheHost() {
    static Host* h = new Host;  // lives for the process (windows go with it)
    return *h;
}

void BM_FillAndPaint10000Orders(benchmark::State& state) {
    Host& h = TheHost();
    for (auto _ : state) {
        h.Fill();
        h.grid.UpdateWindow();
    }
    state.counters["rows"] = h.grid.GetRows()->GetCount();
    state.counters["rows_on_screen"] = h.grid.GetScreenRowsCount();
}
BENCHMARK(BM_FillAndPaint10000Orders)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State& state) {
    Host& h = TheHost();
    h.Fill();
    for (auto _ : state) {
        h.grid.RedrawControl();
        h.grid.UpdateWindow();
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

void BM_SortByPriceAndPaint(benchmark::State& state) {
    Host& h = TheHost();
    h.Fill();
    int dir = 1;
    for (auto _ : state) {
        h.grid.GetCustomHeader()->SetSort(kPrice, dir);
        dir = -dir;
        h.grid.Populate();
        h.grid.UpdateWindow();
    }
}
BENCHMARK(BM_SortByPriceAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
