// Speed of the trade report with 10,000 orders in a 1200 x 800 window (both
// grids side by side): the report refreshed after one new fill, from the
// answers' records to the painted grids (the round trip to the broker apart),
// against repainting the unchanged grids.
#include "qvreport/qvreport.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/reports/tradereportdlg.h"
#include "tsapi/tsstockrecords.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordList final : public ITSResultList {
public:
    long AddRef() override { return ++refs; }
    long Release() override {
        long n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    int GetCount() override { return static_cast<int>(records.size()); }
    const RAZRecord* GetRecord(int i) override { return records[static_cast<size_t>(i)].get(); }
    std::vector<std::unique_ptr<RAZRecord>> records;
    long refs = 1;
    virtual ~RecordList() = default;
};

const char* kSymbols[] = {"2330", "2317", "0050", "2303", "2412", "1101"};

// The day's orders; with `filled` the first order has one lot filled.
RecordList* Orders(int n, bool filled) {
    auto* list = new RecordList;
    for (int i = 0; i < n; ++i) {
        auto o = std::make_unique<TSOrderRecord>();
        using R = TSOrderRecord;
        o->Member(R::AID) = "9800051";
        o->Member(R::TDate) = "20261217";
        o->Member(R::TT) = "0";
        o->Member(R::StockID) = kSymbols[i % 6];
        o->Member(R::BS) = i % 2 ? "S" : "B";
        o->Member(R::Price) = std::to_string(100 + i % 500) + ".50";
        o->Member(R::Qoriginal) = std::to_string(1000 * (1 + i % 5));
        o->Member(R::Qmatched) = i == 0 && filled ? "1000" : "0";
        o->Member(R::OrderNo) = "A" + std::to_string(100000 + i);
        o->Member(R::State) = "1";
        o->Member(R::StateMsg) = "委託成功";
        o->Member(R::CreateDate) = "20261217";
        o->Member(R::CreateClock) = std::to_string(90000 + i % 3000);
        o->Member(R::Permissions) = "3";
        list->records.push_back(std::move(o));
    }
    return list;
}

RecordList* Fills(int n) {
    auto* list = new RecordList;
    for (int i = 0; i < n; ++i) {
        auto f = std::make_unique<TSMatchRecord>();
        f->Member(1) = "9800051";
        f->Member(5) = "20261217";
        f->Member(6) = "0";
        f->Member(7) = kSymbols[i % 6];
        f->Member(9) = "B";
        f->Member(11) = "581.00";
        f->Member(12) = "1000";
        f->Member(14) = "A" + std::to_string(100000 + i);
        f->Member(15) = "20261217";
        f->Member(16) = "093000";
        list->records.push_back(std::move(f));
    }
    return list;
}

struct Host {
    CTradeReportModeData mode;
    std::unique_ptr<CTradeReportDlg> dlg;
    RecordList* orders[2];
    RecordList* fills[2];
    // What a fill notice's look-ups give: the list's last order, filled or
    // not, and a fill (records of their own, as the proxy hands them out).
    RecordList* noticed[2];
    RecordList* noticedFill;
    Host() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
        mode.SetLayout(2);
        dlg = std::make_unique<CTradeReportDlg>(&mode);
        dlg->Create(nullptr, CRect(0, 0, 1200, 800));
        dlg->ShowWindow(SW_SHOW);
        orders[0] = Orders(10000, false);
        orders[1] = Orders(10000, true);
        fills[0] = Fills(200);
        fills[1] = Fills(201);
        noticed[0] = Orders(1, false);
        noticed[1] = Orders(1, true);
        for (RecordList* l : noticed)   // the last order of the list: found after a walk of all
            l->records[0]->Member(TSOrderRecord::OrderNo) = "A109999";
        noticedFill = Fills(200);   // its last fill: listed at the end
        Load(0);
        win32ui::PumpPendingMessages();
    }
    CTradeReportCore& Core() { return *dlg->GetCore(); }
    // What the report does with both answers (as on their completion
    // messages): the lists loaded and the rows they brought flagged.
    void Load(int k) {
        Core().GetOrdersController()->LoadList(orders[k]);
        Core().FlagNewRows(REPORT_GRID_ORDERS);
        Core().GetFillsController()->LoadList(fills[k]);
        Core().FlagNewRows(REPORT_GRID_FILLS);
    }
    // What the report does with a fill notice: the fetched order merged into
    // the orders (the last of 10,000), its fill into the fills (the last
    // listed one, so the grids keep their size; a new fill is found missing
    // by the same walk and inserted first), the grids refilled and new rows
    // flagged.
    void Merge(int k) {
        CTradeReportController* o = Core().GetOrdersController();
        CTradeReportController* f = Core().GetFillsController();
        o->MergeRecord(noticed[k]->GetRecord(0));
        o->GiveTemplate();
        Core().FlagNewRows(REPORT_GRID_ORDERS);
        f->MergeFill(noticedFill->GetRecord(199));
        f->GiveTemplate();
        Core().FlagNewRows(REPORT_GRID_FILLS);
    }
    void Paint() {
        Core().GetOrdersGrid().UpdateWindow();
        Core().GetFillsGrid().UpdateWindow();
    }
};

Host& TheHost() {
    static Host* h = new Host;   // lives for the process (windows go with it)
    return *h;
}

// One new fill: both answers' lists are loaded and both grids painted.
void BM_RefreshAfterOneFill(benchmark::State& state) {
    Host& h = TheHost();
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Load(k);
        h.Paint();
    }
    state.counters["orders"] = h.Core().GetOrdersController()->GetRowCount();
}
BENCHMARK(BM_RefreshAfterOneFill)->Unit(benchmark::kMillisecond);

// The report's own work of that refresh, without the painting.
void BM_OwnWorkAfterOneFill(benchmark::State& state) {
    Host& h = TheHost();
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Load(k);
    }
}
BENCHMARK(BM_OwnWorkAfterOneFill)->Unit(benchmark::kMillisecond);

// The same grids repainted unchanged.
void BM_RepaintUnchanged(benchmark::State& state) {
    Host& h = TheHost();
    for (auto _ : state) {
        h.Core().GetOrdersGrid().RedrawControl();
        h.Core().GetFillsGrid().RedrawControl();
        h.Paint();
    }
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

// The refresh with the orders sorted by price: the sort in force is applied
// to the new list.
void BM_RefreshSortedAfterOneFill(benchmark::State& state) {
    Host& h = TheHost();
    CTradeReportController* c = h.Core().GetOrdersController();
    c->SetSortColumn(6, TRUE);
    c->Sort(1);
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Load(k);
        h.Paint();
    }
    c->Sort(0);
}
BENCHMARK(BM_RefreshSortedAfterOneFill)->Unit(benchmark::kMillisecond);

// The own work of the sorted refresh.
void BM_OwnWorkSortedAfterOneFill(benchmark::State& state) {
    Host& h = TheHost();
    CTradeReportController* c = h.Core().GetOrdersController();
    c->SetSortColumn(6, TRUE);
    c->Sort(1);
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Load(k);
    }
    c->Sort(0);
}
BENCHMARK(BM_OwnWorkSortedAfterOneFill)->Unit(benchmark::kMillisecond);

// A fill notice merged (the look-up's round trip apart) and both grids painted.
void BM_MergeFillNotice(benchmark::State& state) {
    Host& h = TheHost();
    h.Load(0);
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Merge(k);
        h.Paint();
    }
}
BENCHMARK(BM_MergeFillNotice)->Unit(benchmark::kMillisecond);

// The own work of the merge, without the painting.
void BM_OwnWorkMergeFillNotice(benchmark::State& state) {
    Host& h = TheHost();
    h.Load(0);
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Merge(k);
    }
}
BENCHMARK(BM_OwnWorkMergeFillNotice)->Unit(benchmark::kMillisecond);

// The merge with the orders sorted by price: the order changes its key and
// is placed again by it.
void BM_OwnWorkMergeSortedFillNotice(benchmark::State& state) {
    Host& h = TheHost();
    h.Load(0);
    CTradeReportController* c = h.Core().GetOrdersController();
    c->SetSortColumn(9, TRUE);
    c->Sort(1);
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        h.Merge(k);
    }
    c->Sort(0);
}
BENCHMARK(BM_OwnWorkMergeSortedFillNotice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
