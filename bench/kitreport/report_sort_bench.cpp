// Sorting a large report by a header click: the control holds its records
// (not virtual mode) and sorts its rows itself. Each click sorts by the
// price column (a number) or the name column (a text), turn about, flipping
// the direction each time it comes back to a column, and the grid repaints.
//
// The report is made here: N rows of a code, a price and a name, with prices
// and names that repeat (as a quote table's do), so the rows that tie keep
// their order; a hundred rows are selected and one focused, as a user's are.
// Run at 250,000 and 1,000,000 rows.
//
// Counters: ms (one click, sort and repaint), target_ms (200 at a million
// rows), ns_per_nlogn (the click's time over N log2 N: steady from one size
// to the next when the sort grows as N log N), repeat_ms, repeat_sys_ms and
// repeat_faults (the time, the time in the kernel and the page faults of the
// clicks after the first on each column; faults do not vary with the
// machine's load).
#include "kit/xtpreportcontrol.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

constexpr int kCode = 0, kPrice = 1, kName = 2;

struct Report {
    CWnd owner;
    CXTPReportControl report;
    explicit Report(int rows) {
        win32ui::EnsureTestApplication();
        owner.CreateEx(0, nullptr, "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1220, 840, nullptr, nullptr);
        report.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &owner, 100);
        report.GetReportHeader()->SetAutoColumnSizing(FALSE);
        report.AddColumn(new CXTPReportColumn(kCode, "Code", 120));
        report.AddColumn(new CXTPReportColumn(kPrice, "Price", 120));
        report.AddColumn(new CXTPReportColumn(kName, "Name", 200));
        // Prices on a 0.05 step between 10 and 1,010 (20,000 values), names
        // from a list of 5,000: both repeat across a million rows.
        unsigned seed = 20261221u;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        report.BeginUpdate();
        for (int i = 0; i < rows; ++i) {
            auto* record = new CXTPReportRecord;
            char text[32];
            std::snprintf(text, sizeof text, "%07u", next() % 10000000u);
            record->AddItem(new CXTPReportRecordItemText(text));
            record->AddItem(new CXTPReportRecordItemNumber(10.0 + static_cast<double>(next() % 20000u) * 0.05, "%.2f"));
            std::snprintf(text, sizeof text, "Name %04u", next() % 5000u);
            record->AddItem(new CXTPReportRecordItemText(text));
            report.AddRecord(record);
        }
        report.EndUpdate();
        report.Populate();
        // A user sorts with a row focused and a block of rows selected.
        report.GetSelectedRows()->AddBlock(100, 199);
        report.SetFocusedRow(report.GetRows()->GetAt(150), TRUE);
        report.UpdateWindow();
        win32ui::PumpPendingMessages();
    }
    void Click(int column) {
        CXTPReportColumn* c = report.GetColumns()->Find(column);
        CPoint pt = c->GetRect().CenterPoint();
        report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        report.UpdateWindow();
    }
};

void BM_SortLargeReportByHeaderClick(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto report = std::make_unique<Report>(rows);
    int click = 0;
    double seconds = 0, repeatSeconds = 0, repeatSys = 0, repeatFaults = 0;
    auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u;
    };
    for (auto _ : state) {
        const rusage u0 = usage();
        const auto t0 = std::chrono::steady_clock::now();
        report->Click(click++ % 2 ? kName : kPrice);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += took;
        if (click > 2) {
            repeatSeconds += took;
            const rusage u1 = usage();
            repeatSys += static_cast<double>(u1.ru_stime.tv_sec - u0.ru_stime.tv_sec) +
                         static_cast<double>(u1.ru_stime.tv_usec - u0.ru_stime.tv_usec) * 1e-6;
            repeatFaults += static_cast<double>(u1.ru_minflt + u1.ru_majflt - u0.ru_minflt - u0.ru_majflt);
        }
    }
    const double perClick = click ? seconds / click : 0;
    const double n = rows;
    state.counters["rows"] = report->report.GetRows()->GetCount();
    state.counters["selected"] = report->report.GetSelectedRows()->GetCount();
    state.counters["ms"] = perClick * 1e3;
    state.counters["target_ms"] = 200;
    state.counters["ns_per_nlogn"] = perClick * 1e9 / (n * std::log2(n));
    state.counters["repeat_ms"] = click > 2 ? repeatSeconds / (click - 2) * 1e3 : 0;
    state.counters["repeat_sys_ms"] = click > 2 ? repeatSys / (click - 2) * 1e3 : 0;
    state.counters["repeat_faults"] = click > 2 ? repeatFaults / (click - 2) : 0;
}
BENCHMARK(BM_SortLargeReportByHeaderClick)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
