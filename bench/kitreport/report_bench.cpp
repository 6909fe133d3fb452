// Speed of the report control in virtual mode: 100,000 rows of 20 columns in
// a 1200 x 800 window. Scrolling one page and repainting; a header click that
// the owner answers as the program does: it reads the clicked column's values
// out of its rows once, has the control order its rows by them
// (SortVirtualRows) and populates; then the repaint. The click's counters:
// click_ms (the click, sort and repaint; target under 10), sort_ms (the
// owner's part: the keys read out and ordered), repaint_ms (a full repaint of
// the grid timed in the same iterations) and ratio (click over repaint).
#include "kit/xtpreportcontrol.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

struct Data {
    std::vector<int> order;            // display row -> data row
    std::vector<std::vector<int>> v;   // column -> value per data row
};

class CQuoteRecord : public CXTPReportRecord {
public:
    explicit CQuoteRecord(const Data* d) : m_d(d) {
        for (int c = 0; c < kColumns; ++c) AddItem(new CXTPReportRecordItemText());
    }
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* args, XTP_REPORTRECORDITEM_METRICS* m) override {
        int data = m_d->order[static_cast<size_t>(args->pRow->GetIndex())];
        int c = args->pColumn->GetItemIndex();
        int v = m_d->v[static_cast<size_t>(c)][static_cast<size_t>(data)];
        if (c == 0)
            m->strText.Format("%05d", data);
        else
            m->strText.Format("%d.%02d", v / 100, v % 100);
        if (c % 3 == 1) m->clrForeground = v % 2 ? RGB(200, 30, 30) : RGB(20, 140, 60);
    }

private:
    const Data* m_d;
};

class COwner : public CWnd {
public:
    Data* data = nullptr;
    CXTPReportControl* report = nullptr;
    std::vector<double> keys;
    double sortSeconds = 0;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) return TRUE;
        auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(lParam);
        const auto t0 = std::chrono::steady_clock::now();
        // The column's values read out of the rows once (prices in cents).
        const std::vector<int>& column = data->v[static_cast<size_t>(nm->pColumn->GetItemIndex())];
        keys.resize(column.size());
        for (size_t i = 0; i < column.size(); ++i) keys[i] = column[i] / 100.0;
        report->SortVirtualRows(keys.data(), static_cast<int>(keys.size()), data->order);
        sortSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        report->Populate();
        return TRUE;
    }
};

struct Grid {
    Data data;
    COwner owner;
    CXTPReportControl report;
    Grid() {
        win32ui::EnsureTestApplication();
        data.order.resize(kRows);
        std::iota(data.order.begin(), data.order.end(), 0);
        data.v.resize(kColumns);
        unsigned seed = 12345;
        for (auto& col : data.v) {
            col.resize(kRows);
            for (auto& x : col) {
                seed = seed * 1103515245u + 12345u;
                x = static_cast<int>((seed >> 8) % 100000);
            }
        }
        owner.data = &data;
        owner.report = &report;
        owner.CreateEx(0, nullptr, "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1220, 840, nullptr, nullptr);
        report.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &owner, 100);
        report.GetReportHeader()->SetAutoColumnSizing(FALSE);
        for (int c = 0; c < kColumns; ++c) {
            char caption[16];
            std::snprintf(caption, sizeof caption, "Col %d", c);
            report.AddColumn(new CXTPReportColumn(c, caption, 60, FALSE));
        }
        report.SetVirtualMode(new CQuoteRecord(&data), kRows);
        report.Populate();
        report.UpdateWindow();
        win32ui::PumpPendingMessages();
    }
};

Grid& TheGrid() {
    static Grid* g = new Grid;  // lives for the process (windows go with it)
    return *g;
}

void BM_ScrollOnePageAndRepaint(benchmark::State& state) {
    Grid& g = TheGrid();
    int page = std::max(1, g.report.GetScreenRowsCount() - 1);
    int top = 0;
    for (auto _ : state) {
        top += page;
        if (top > kRows - 2 * page) top = 0;
        g.report.SetTopRow(top);
        g.report.UpdateWindow();
    }
    state.counters["rows_on_screen"] = g.report.GetScreenRowsCount();
}
BENCHMARK(BM_ScrollOnePageAndRepaint)->Unit(benchmark::kMillisecond);

void BM_PageDownMessage(benchmark::State& state) {
    Grid& g = TheGrid();
    g.report.SetTopRow(0);
    for (auto _ : state) {
        if (g.report.GetTopRowIndex() > kRows - 200) g.report.SetTopRow(0);
        g.report.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        g.report.UpdateWindow();
    }
}
BENCHMARK(BM_PageDownMessage)->Unit(benchmark::kMillisecond);

void BM_SortByHeaderClickAndRepaint(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Grid& g = TheGrid();
    g.report.SetTopRow(0);
    g.report.UpdateWindow();
    g.owner.sortSeconds = 0;
    int col = 0;
    double clickSeconds = 0, repaintSeconds = 0;
    for (auto _ : state) {
        CXTPReportColumn* c = g.report.GetColumns()->GetAt(1 + (col++ % (kColumns - 1)));
        CPoint pt = c->GetRect().CenterPoint();
        const auto t0 = Clock::now();
        g.report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        g.report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        g.report.UpdateWindow();
        const auto t1 = Clock::now();
        g.report.Invalidate(FALSE);
        g.report.UpdateWindow();
        const auto t2 = Clock::now();
        clickSeconds += std::chrono::duration<double>(t1 - t0).count();
        repaintSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = clickSeconds / n * 1e3;
    state.counters["sort_ms"] = g.owner.sortSeconds / n * 1e3;
    state.counters["repaint_ms"] = repaintSeconds / n * 1e3;
    state.counters["ratio"] = repaintSeconds > 0 ? clickSeconds / repaintSeconds : 0;
    state.counters["target_ms"] = 10;
}
BENCHMARK(BM_SortByHeaderClickAndRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RepaintWholeGrid(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        g.report.Invalidate(FALSE);
        g.report.UpdateWindow();
    }
}
BENCHMARK(BM_RepaintWholeGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
