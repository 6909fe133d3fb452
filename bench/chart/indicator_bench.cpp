// Speed of the indicator classes of the chart engine over 1,000,000 bars of
// a random walk: each class against a plain C-style loop of the same
// definition (reference_loops.h) and against a plain loop summing the same
// bars' closes. The table printed before the benchmarks gives both ratios
// next to their targets: at most the reference loop's time, at most twice
// the plain loop's.
#include "reference_loops.h"
#include "synthetic_bars.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBars = 1000000;

const std::vector<TAKData>& Bars() {
    static const std::vector<TAKData> bars = MakeSyntheticBars(kBars);
    return bars;
}

void BM_PlainLoopOfCloses(benchmark::State& state) {
    const auto& bars = Bars();
    for (auto _ : state) {
        double sum = 0;
        for (const TAKData& b : bars) sum += b.close;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOfCloses)->Unit(benchmark::kMillisecond);

// An indicator made for the series and computed once, so that its points
// stand as the engine keeps them between computations.
auto PreparedIndicator(CTAObj& obj, int id, int p1, int p2, int p3, int p4) {
    const auto& bars = Bars();
    auto ind = obj.CreateIndicator(id, 1, p1, p2, p3, p4, "", {1, 1, 1, 1});
    ind->SetBarCount(kBars);
    ind->AlignValues(&bars, 0, kBars);
    ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0);   // the points of the previous round
    return ind;
}

// A full computation of one indicator, its points kept from the previous
// round as the engine keeps them between computations.
void BM_Indicator(benchmark::State& state, int id, int p1, int p2, int p3, int p4) {
    const auto& bars = Bars();
    CTAObj obj;
    auto ind = PreparedIndicator(obj, id, p1, p2, p3, p4);
    for (auto _ : state) benchmark::DoNotOptimize(ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0));
}

// The same with the alignment of the points before each computation.
void BM_AlignAndIndicator(benchmark::State& state, int id, int p1, int p2, int p3, int p4) {
    const auto& bars = Bars();
    CTAObj obj;
    auto ind = PreparedIndicator(obj, id, p1, p2, p3, p4);
    for (auto _ : state) {
        ind->AlignValues(&bars, 0, kBars);
        benchmark::DoNotOptimize(ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0));
    }
}
BENCHMARK_CAPTURE(BM_AlignAndIndicator, MA3001_Simple, 3001, 20, 0, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, MA3001_Simple, 3001, 20, 0, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, MA3001_Exponential, 3001, 20, 1, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, MA3001_Weighted, 3001, 20, 2, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, Alligator3009, 3009, 0, 0, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, MAChannel3010, 3010, 10, 3, 3, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, BBand3011, 3011, 20, 200, 200, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, Volume2001, 2001, 5, 10, 20, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, RSI1001, 1001, 14, 28, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, KD1002, 1002, 9, 3, 3, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, MACD1004, 1004, 12, 26, 9, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, ATR1021, 1021, 14, 0, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, BIAS1007, 1007, 5, 10, 20, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, OSC1009, 1009, 5, 10, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, TRIX1026, 1026, 9, 15, 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Indicator, CCI1016, 1016, 14, 28, 42, 0)->Unit(benchmark::kMillisecond);

// ---- the indicator table -------------------------------------------------------------------
// Each indicator class against its reference loop and the plain loop, timed
// in turns (engine, reference, plain, over and over) so that a busy machine
// slows all three alike; the best round of each counts.

struct TableRow {
    const char* name;
    int id, p1, p2, p3, p4;
    std::function<void(const TAKData*, int)> reference;
};

template <class F>
double Millis(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void PrintIndicatorTable(int rounds) {
    const auto& bars = Bars();
    reference::Lines ref(kBars, 3);
    const std::vector<TableRow> rows = {
        {"SMA(20)", 3001, 20, 0, 0, 0, [&](const TAKData* b, int n) { reference::Sma(b, n, 20, ref[0]); }},
        {"EMA(20)", 3001, 20, 1, 0, 0, [&](const TAKData* b, int n) { reference::Ema(b, n, 20, ref[0]); }},
        {"Bollinger(20,2)", 3011, 20, 200, 200, 1,
         [&](const TAKData* b, int n) { reference::Bollinger(b, n, 20, 2.0, ref[0], ref[1], ref[2]); }},
        {"RSI(14,28)", 1001, 14, 28, 0, 0,
         [&](const TAKData* b, int n) {
             const int p[2] = {14, 28};
             reference::Rsi(b, n, p, ref[0], ref[1]);
         }},
        {"MACD(12,26,9)", 1004, 12, 26, 9, 0,
         [&](const TAKData* b, int n) { reference::Macd(b, n, 12, 26, 9, ref[0], ref[1], ref[2]); }},
        {"ATR(14)", 1021, 14, 0, 0, 0, [&](const TAKData* b, int n) { reference::Atr(b, n, 14, ref[0], ref[1]); }},
        {"KD(9,3,3)", 1002, 9, 3, 3, 0,
         [&](const TAKData* b, int n) { reference::Kd(b, n, 9, 3, 3, ref[0], ref[1], ref[2]); }},
    };
    std::printf("Indicators over %d bars, best of %d interleaved rounds\n", kBars, rounds);
    std::printf("%-16s %9s %9s %9s %10s %7s %9s %12s %7s\n", "indicator", "engine ms", "M bars/s", "ref ms",
                "engine/ref", "target", "plain ms", "engine/plain", "target");
    for (const TableRow& row : rows) {
        CTAObj obj;
        auto ind = PreparedIndicator(obj, row.id, row.p1, row.p2, row.p3, row.p4);
        double engine = 1e300, refMs = 1e300, plain = 1e300;
        for (int r = 0; r < rounds; ++r) {
            engine = std::min(engine, Millis([&] {
                benchmark::DoNotOptimize(ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0));
            }));
            refMs = std::min(refMs, Millis([&] {
                row.reference(bars.data(), kBars);
                benchmark::ClobberMemory();
            }));
            plain = std::min(plain, Millis([&] {
                double sum = 0;
                for (const TAKData& b : bars) sum += b.close;
                benchmark::DoNotOptimize(sum);
            }));
        }
        std::printf("%-16s %9.2f %9.1f %9.2f %10.2f %7s %9.2f %12.2f %7s\n", row.name, engine, kBars / engine / 1000.0,
                    refMs, engine / refMs, "<= 1.00", plain, engine / plain, "<= 2.00");
    }
    std::fflush(stdout);
}

} // namespace

// The indicator table first (--table_rounds=N sets its rounds, --table_only
// skips the benchmarks), then the benchmarks.
int main(int argc, char** argv) {
    int rounds = 7;
    bool tableOnly = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--table_rounds=", 0) == 0) rounds = std::max(1, std::atoi(arg.c_str() + 15));
        else if (arg == "--table_only") tableOnly = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    PrintIndicatorTable(rounds);
    if (tableOnly) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
