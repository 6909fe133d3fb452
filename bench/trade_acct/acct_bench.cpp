// Speed of the account reports' record model: 20 new fills pushed into a
// day of 5,000 stock records (decoded, merged without repeats, orders
// rebuilt with their display lines, statistics and merged fills), and a
// whole stream of 5,000 or 10,000 records loaded and rebuilt (the second
// should take at most 2.5 times the first). The same push into the stock
// fill window: the records merged, the rows of the orders view rebuilt, the
// columns fitted and the window painted.
#include "acct_records.h"
#include "trade/acct/acctmatchwnd.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctstats.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const char* kSymbols[] = {"2330", "2317", "0050", "2303", "2412", "1101"};

std::string Time(int i) {
    const int s = 9 * 3600 + i % 16000;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// `n` records of a day: per order, the order, three fills and a cancel of
// the rest. Records are 128 bytes, one block.
std::string Day(int n, int firstSeq = 1) {
    std::string block;
    block.reserve(static_cast<std::size_t>(n) * 128);
    for (int i = 0; i < n; ++i) {
        const int order = (firstSeq - 1 + i) / 5;
        accttest::StockRec r;
        char no[8];
        std::snprintf(no, sizeof no, "%05d", order % 100000);
        r.authNo = no;
        r.symbol = kSymbols[order % 6];
        r.side = order % 2 ? 'S' : 'B';
        r.price = 10000 + (order % 500) * 5 + (i % 5) * 5;
        r.seq = firstSeq + i;
        r.time = Time(firstSeq + i);
        switch (i % 5) {
        case 0: r.event = "01"; r.qty = 5; break;
        case 4: r.event = "04"; r.qty = 2; r.price = 10000 + (order % 500) * 5; break;
        default: r.event = "88"; r.qty = 1; r.qty2 = i % 5; break;
        }
        block += r.str();
    }
    return block;
}

// 20 fills of orders already in the day.
std::string Fills(int dayRecords) {
    std::string block;
    for (int i = 0; i < 20; ++i) {
        accttest::StockRec r;
        const int order = (i * 97) % (dayRecords / 5);
        char no[8];
        std::snprintf(no, sizeof no, "%05d", order);
        r.authNo = no;
        r.symbol = kSymbols[order % 6];
        r.side = order % 2 ? 'S' : 'B';
        r.event = "88";
        r.qty = 1;
        r.price = 10000 + (order % 500) * 5;
        r.seq = dayRecords + 1 + i;
        r.time = Time(dayRecords + 1 + i);
        block += r.str();
    }
    return block;
}

// What the fill window does after an answer: orders rebuilt with their
// display lines, statistics, merged fills.
void Rebuild(CReportRecordModel& model) {
    AuthArrangeList* list = model.ArrangeByAuthNo(3, false, false);
    std::vector<AuthMatchData> lines;
    if (list) {
        lines.reserve(list->size());
        for (const auto& a : *list) {
            lines.emplace_back();
            CReportRecordModel::MakeDisplayRecord(a, lines.back());
        }
    }
    BSStatisticsData stats;
    model.CalcBSStatistics(stats);
    auto& merged = model.BuildTradeMerger(true);
    benchmark::DoNotOptimize(lines.data());
    benchmark::DoNotOptimize(merged.data());
}

void BM_TwentyFillsIntoADayOf5000(benchmark::State& state) {
    SetupFeeSpec("FeeRate=0.001425,20");
    SetupTaxSpec("TaxRate=0.003");
    const std::string day = Day(5000);
    const std::string fills = Fills(5000);
    CReportRecordModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.ClearStock();
        model.LoadRecords(day.data(), 5000, 128);
        state.ResumeTiming();
        model.LoadRecords(fills.data(), 20, 128);
        Rebuild(model);
    }
    if (model.StockRecords.size() != 5020)
        state.SkipWithError("the fills were not added");
}
BENCHMARK(BM_TwentyFillsIntoADayOf5000)->Unit(benchmark::kMillisecond);

void BM_LoadAndRebuild(benchmark::State& state) {
    SetupFeeSpec("FeeRate=0.001425,20");
    SetupTaxSpec("TaxRate=0.003");
    const int n = static_cast<int>(state.range(0));
    const std::string day = Day(n);
    for (auto _ : state) {
        CReportRecordModel model;
        model.LoadRecords(day.data(), n, 128);
        Rebuild(model);
        benchmark::DoNotOptimize(model.StockRecords.data());
    }
}
BENCHMARK(BM_LoadAndRebuild)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The fill window's own steps, without a hosting view or services.
class CBenchMatchWnd : public CReportMatchWnd {
public:
    using CReportWindowFrame::InstallArranger;
    using CReportWindowFrame::LoadModel;
};

void BM_TwentyFillsIntoTheFillWindow(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    SetupFeeSpec("FeeRate=0.001425,20");
    SetupTaxSpec("TaxRate=0.003");
    CWnd host;
    CBenchMatchWnd window;
    if (!host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1100, 700, nullptr, nullptr) ||
        !window.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1060, 660), &host, 9701)) {
        state.SkipWithError("no window");
        return;
    }
    window.InstallArranger(window.MakeArranger(static_cast<int>(state.range(0))));
    const std::string day = Day(5000);
    const std::string fills = Fills(5000);
    CReportRecordModel& model = window.GetModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.ClearStock();
        model.LoadRecords(day.data(), 5000, 128);
        window.LoadModel(true);
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        state.ResumeTiming();
        model.LoadRecords(fills.data(), 20, 128);
        window.LoadModel(true);
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    if (model.StockRecords.size() != 5020)
        state.SkipWithError("the fills were not added");
    window.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_TwentyFillsIntoTheFillWindow)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
