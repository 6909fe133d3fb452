// Painting a list view that shows a 50-row by 20-column grid of text cells,
// as a quote page does: the whole paint (custom-draw notifications, cell
// texts, grid lines) into the window image.
//
// Run (Release): QT_QPA_PLATFORM=offscreen build/bin/bench_win32ctrl
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 50;
constexpr int kCols = 20;

struct Grid {
    CWnd parent;
    CListCtrl list;
    CFont font;

    explicit Grid(DWORD exStyle) {
        win32ui::EnsureTestApplication();
        InitCommonControls();
        LPCSTR cls = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        parent.CreateEx(0, cls, "grid", WS_POPUP | WS_VISIBLE, 0, 0, kCols * 62 + 40, 1000, nullptr, nullptr);
        list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, kCols * 62 + 20, 990), &parent, 1);
        font.CreatePointFont(90, "Arial");
        list.SetFont(&font);
        list.SetExtendedStyle(exStyle);
        for (int c = 0; c < kCols; ++c) {
            char head[16];
            std::snprintf(head, sizeof(head), "欄%d", c);
            list.InsertColumn(c, head, c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, 62);
        }
        char buf[32];
        for (int r = 0; r < kRows; ++r) {
            std::snprintf(buf, sizeof(buf), "%04d", 1100 + r);
            list.InsertItem(r, buf);
            for (int c = 1; c < kCols; ++c) {
                std::snprintf(buf, sizeof(buf), "%d.%02d", 100 + r * 3 + c, (r * 7 + c) % 100);
                list.SetItemText(r, c, buf);
            }
        }
        win32ui::PumpPendingMessages();
    }
    ~Grid() {
        list.DestroyWindow();
        parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
};

void BM_ListViewGrid50x20(benchmark::State& state) {
    Grid g(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (g.list.GetCountPerPage() < kRows) state.SkipWithError("the window does not show 50 rows");
    for (auto _ : state) {
        g.list.Invalidate(FALSE);
        g.list.UpdateWindow();
    }
}
BENCHMARK(BM_ListViewGrid50x20)->Unit(benchmark::kMillisecond);

// The same grid with every number new before each paint (SetItemText of all
// cells, with their LVN_ITEMCHANGED notifications).
void BM_ListViewGrid50x20Changing(benchmark::State& state) {
    Grid g(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    int tick = 0;
    char buf[32];
    for (auto _ : state) {
        ++tick;
        for (int r = 0; r < kRows; ++r)
            for (int c = 1; c < kCols; ++c) {
                std::snprintf(buf, sizeof(buf), "%d.%02d", 100 + r + c + tick % 50, (r * 7 + c + tick) % 100);
                g.list.SetItemText(r, c, buf);
            }
        g.list.UpdateWindow();
    }
}
BENCHMARK(BM_ListViewGrid50x20Changing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
