// Speed of the tail update of the sub-chart formulas: over 5,000 bars, the
// range form recomputing the last bar after a tick against the full form in
// the same run. Each range benchmark also reports full_over_range, the full
// computation's time divided by the tail update's, both timed in that run.
#include "synthetic_bars.h"
#include "chart/taformulas.h"
#include "chart/taindicator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kBars = 5000;

std::vector<TAKData> MakeBars() { return MakeSyntheticBars(kBars); }

std::vector<TAValueData> Points(const std::vector<TAKData>& bars) {
    std::vector<TAValueData> out(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        out[i].SetDate(bars[i].date);
        out[i].ResetValues(4);
    }
    return out;
}

using Full = std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)>;
using Range = std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&, int, int)>;

// Points reset as the indicator base resets them before a full computation.
void ResetAll(std::vector<TAValueData>& out) {
    for (auto& p : out) p.ResetValues(4);
}

double FullNs(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, const Full& full) {
    constexpr int kRounds = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) {
        ResetAll(out);
        full(bars, out);
        benchmark::DoNotOptimize(out.data());
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kRounds;
}

void BM_Full(benchmark::State& state, Full full) {
    auto bars = MakeBars();
    auto out = Points(bars);
    for (auto _ : state) {
        ResetAll(out);
        full(bars, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// A tick on the last bar: its close moves, its point is reset and the range
// form recomputes it from the point before.
void BM_LastBar(benchmark::State& state, Full full, Range range) {
    auto bars = MakeBars();
    auto out = Points(bars);
    full(bars, out);
    const double fullNs = FullNs(bars, out, full);
    full(bars, out);
    int tick = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bars.back().close += (++tick & 1) ? 3 : -3;
        out.back().ResetValues(4);
        if (!range(bars, out, kBars - 1, kBars)) state.SkipWithError("range form refused");
        benchmark::DoNotOptimize(out.back());
    }
    const double rangeNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["full_us"] = fullNs / 1000.0;
    state.counters["full_over_range"] = rangeNs > 0 ? fullNs / rangeNs : 0;
}

#define OSC_BENCH(NAME, FULL, RANGE)                                                                        \
    BENCHMARK_CAPTURE(BM_Full, NAME, Full(FULL))->Unit(benchmark::kMicrosecond);                           \
    BENCHMARK_CAPTURE(BM_LastBar, NAME, Full(FULL), Range(RANGE))->Unit(benchmark::kMicrosecond)

OSC_BENCH(MA20, [](auto& b, auto& o) { return CalcMA(b, o, {20, 0, 0}, 0, kBars); },
          [](auto& b, auto& o, int f, int t) { return CalcMA(b, o, {20, 0, 0}, f, t); });
OSC_BENCH(KD, [](auto& b, auto& o) { return CalcKD(b, o, {9, 3, 3}, 0, kBars); },
          [](auto& b, auto& o, int f, int t) { return CalcKD(b, o, {9, 3, 3}, f, t); });
OSC_BENCH(RSI, [](auto& b, auto& o) { return CalcRSI(b, o, {6, 12}); },
          [](auto& b, auto& o, int f, int t) { return CalcRSIFrom(b, o, {6, 12}, f, t); });
OSC_BENCH(MACD, [](auto& b, auto& o) { return CalcMACD(b, o, {12, 26, 9}, 0, kBars); },
          [](auto& b, auto& o, int f, int t) { return CalcMACD(b, o, {12, 26, 9}, f, t); });
OSC_BENCH(DMI, [](auto& b, auto& o) { return CalcDMI(b, o, {14}); },
          [](auto& b, auto& o, int f, int t) { return CalcDMIFrom(b, o, {14}, f, t); });

} // namespace

BENCHMARK_MAIN();
