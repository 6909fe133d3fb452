// Speed of the drawing helpers on their hot paths, each as a ratio to one
// plain FillSolidRect of the same area measured in the same run (counter
// "x_fill": 1.0 would cost no more than clearing the area).
#include "ridaravir/drawfunc.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

CMemDC& Surface() {
    static CMemDC mem;
    return mem;
}

// Nanoseconds of one FillSolidRect of w x h, averaged over many.
double FillCost(CDC* dc, int w, int h) {
    constexpr int kRounds = 2000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) dc->FillSolidRect(0, 0, w, h, RGB(i & 0xFF, 0, 0));
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / kRounds;
}

template <typename Paint>
void Measure(benchmark::State& state, int w, int h, Paint paint) {
    CDC* dc = Surface().GetDC(w, h);
    double fill = FillCost(dc, w, h);
    auto t0 = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        paint(dc);
        ++n;
    }
    auto t1 = std::chrono::steady_clock::now();
    double each = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(n);
    state.counters["x_fill"] = each / fill;
    state.counters["fill_ns"] = fill;
}

// One row of a quote table, 1200 x 18: the row's background, ten right-aligned
// numbers, a change triangle and a tick arrow.
void BM_QuoteRow(benchmark::State& state) {
    CFont font;
    font.CreatePointFont(100, "Arial");
    char texts[10][16];
    for (int i = 0; i < 10; ++i) std::snprintf(texts[i], sizeof texts[i], "%d.%02d", 100 + i * 37, i * 7);
    Measure(state, 1200, 18, [&](CDC* dc) {
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->FillSolidRect(0, 0, 1200, 18, RGB(0, 0, 0));
        dc->SetTextColor(RGB(255, 0, 0));
        CDrawFunc::DrawTriangle(dc, CRect(2, 2, 16, 16), TRUE);
        CDrawFunc::DrawArrow(dc, 1, RGB(255, 0, 0), 18, 0, 9, 12, 18);
        for (int i = 0; i < 10; ++i) {
            CRect cell(30 + i * 115, 0, 30 + i * 115 + 110, 18);
            dc->DrawText(texts[i], -1, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc->SelectObject(old);
    });
}
BENCHMARK(BM_QuoteRow);

// 500 K-bars of a day chart, 1500 x 600 (bars 2 wide and 1 apart) over the
// plot's background and its dotted grid.
void BM_KBars500(benchmark::State& state) {
    struct Bar { double o, h, l, c; };
    std::vector<Bar> bars;
    double p = 100;
    for (int i = 0; i < 500; ++i) {
        double o = p, c = p + std::sin(i * 0.37) * 3;
        bars.push_back({o, std::max(o, c) + 1.5, std::min(o, c) - 1.2, c});
        p = c;
    }
    double top = 0, bottom = 1e9;
    for (const Bar& b : bars) { top = std::max(top, b.h); bottom = std::min(bottom, b.l); }
    Measure(state, 1500, 600, [&](CDC* dc) {
        dc->FillSolidRect(0, 0, 1500, 600, RGB(0, 0, 0));
        for (int y = 60; y < 600; y += 60) CDrawFunc::DrawArtLine(dc, 1, y, 1499, y, 170, RGB(80, 80, 80), RGB(0, 0, 0));
        for (int i = 0; i < 500; ++i) {
            const Bar& b = bars[i];
            CKBar::DrawKBar(dc, CRect(i * 3, 0, i * 3 + 2, 600), b.o, b.h, b.l, b.c, top, bottom,
                            b.c > b.o ? RGB(255, 0, 0) : RGB(0, 255, 0), RGB(200, 200, 200));
        }
    });
}
BENCHMARK(BM_KBars500);

// Ten dotted grid lines across 1500 pixels, against one fill of 1500 x 10.
void BM_ArtLines(benchmark::State& state) {
    Measure(state, 1500, 10, [&](CDC* dc) {
        for (int y = 0; y < 10; ++y) CDrawFunc::DrawArtLine(dc, 0, y, 1500, y, y & 1 ? 204 : 170, RGB(80, 80, 80), RGB(0, 0, 0));
    });
}
BENCHMARK(BM_ArtLines);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
