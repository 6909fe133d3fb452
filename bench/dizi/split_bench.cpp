// Dragging a split bar across a page of four panes: each step moves the bar,
// lays the panes out and repaints them, measured against repainting the same
// four panes without moving anything, in the same run.
#include "dizi/qvsplitwnd.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// A pane that paints what a quote pane paints in bulk: a background and
// rows of numbers.
class CBenchPane : public CWnd {
    DECLARE_DYNCREATE(CBenchPane)

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 60, 60));
        for (int y = 2; y < r.bottom; y += 18)
            for (int x = 2; x < r.right; x += 90) dc.TextOut(x, y, "1234.50", 7);
    }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBenchPane, CWnd)
BEGIN_MESSAGE_MAP(CBenchPane, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void RepaintAll(CQVSplitWnd& split) {
    for (int i = 0; i < split.GetAreaCount(); ++i) split.GetAreaWnd(i)->UpdateWindow();
}

void BM_DragSplitBarFourPanes(benchmark::State& state) {
    win32ui::EnsureTestApplication();
    CWnd host;
    host.CreateEx(0, nullptr, "page", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1280, 800, nullptr, nullptr);
    CQVSplitWnd split;
    split.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 800), &host, 1);
    host.ShowWindow(SW_SHOW);
    CArea page;
    page.SetSinglePane(1000, 1000);
    page.Split(0, 0);
    page.Split(0, 1);
    page.Split(1, 1);
    split.CreatePanes(page, nullptr, RUNTIME_CLASS(CBenchPane));
    win32ui::PumpPendingMessages();
    RepaintAll(split);

    using Clock = std::chrono::steady_clock;
    Clock::duration drag{}, plain{};
    int x = 640, step = 9;
    POINT at{x, 200};
    split.StartTracking(at);
    for (auto _ : state) {
        if (x + step > 1100 || x + step < 180) step = -step;
        x += step;
        auto t0 = Clock::now();
        split.TrackTo(POINT{x, 200});
        RepaintAll(split);
        auto t1 = Clock::now();
        for (int i = 0; i < split.GetAreaCount(); ++i) split.GetAreaWnd(i)->Invalidate(FALSE);
        RepaintAll(split);
        auto t2 = Clock::now();
        drag += t1 - t0;
        plain += t2 - t1;
    }
    split.StopTracking();
    const double n = static_cast<double>(state.iterations());
    const double dragMs = std::chrono::duration<double, std::milli>(drag).count() / n;
    const double plainMs = std::chrono::duration<double, std::milli>(plain).count() / n;
    state.counters["drag_ms"] = dragMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? dragMs / plainMs : 0;
    host.DestroyWindow();
    win32ui::PumpPendingMessages();
}
BENCHMARK(BM_DragSplitBarFourPanes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
