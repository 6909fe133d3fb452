// Speed of the indicator classes of the chart engine over 1,000,000 bars of
// a random walk: each class against a plain C-style loop of the same
// definition (reference_loops.h) and against a plain loop summing the same
// bars' closes. The table printed before the benchmarks gives both ratios
// next to their targets: at most the reference loop's time, at most twice
// the plain loop's. Built with Tulip Indicators (the open-source C library;
// scripts/tulip-table.sh fetches it and builds this program with it), the
// table also times Tulip's function of each definition on the same series,
// in the same turns, with the target at most Tulip's time.
#include "reference_loops.h"
#include "synthetic_bars.h"
#include "chart/taindicator.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <benchmark/benchmark.h>
#ifdef SORVIK_WITH_TULIP
extern "C" {
#include <indicators.h>
}
#endif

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
// Server-valued lines: a change line, running window sums and a share with
// its running mean. They read the two values the server sends with each bar
// (a balance or a buying figure and a selling figure), so their bars carry
// them: made-up amounts in 0-99999 from the same fixed bars.
const std::vector<TAKData>& ServedBars() {
    static const std::vector<TAKData> bars = [] {
        std::vector<TAKData> v = Bars();
        for (size_t i = 0; i < v.size(); ++i) {
            v[i].extras.resize(2);
            v[i].extras[0] = static_cast<double>((i * 7919 + static_cast<size_t>(v[i].close)) % 100000);
            v[i].extras[1] = static_cast<double>((i * 104729 + static_cast<size_t>(v[i].open)) % 100000);
        }
        return v;
    }();
    return bars;
}

void BM_ServedIndicator(benchmark::State& state, int id, int p1) {
    const auto& bars = ServedBars();
    CTAObj obj;
    auto ind = obj.CreateIndicator(id, 1, p1, 0, 0, 0, "", {1, 1, 1, 1});
    ind->SetBarCount(kBars);
    ind->AlignValues(&bars, 0, kBars);
    ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0);
    for (auto _ : state) benchmark::DoNotOptimize(ind->Calculate(nullptr, &bars, kBars, kBars - 1, 0));
    // A line of nothing but missing points would time the wrong path.
    if (ind->GetValue(kBars - 1, id == 1 ? 1 : 0) == kTAMissing) state.SkipWithError("no served values computed");
}
BENCHMARK_CAPTURE(BM_ServedIndicator, MarginChange1, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServedIndicator, WindowNet25, 25, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServedIndicator, BuyingShare105, 105, 10)->Unit(benchmark::kMillisecond);

// ---- the indicator table -------------------------------------------------------------------

template <class F>
double Millis(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// An engine holding the bars as the chart holds a loaded series: its bar
// store (the records and their price columns) made from the bars' records.
struct BarOwner {
    CTAObj obj;
    std::vector<QVHistData> records;
    CStockKey attr;
};

BarOwner& TheOwner() {
    static BarOwner owner;
    static const bool loaded = [] {
        const auto& bars = Bars();
        owner.records.resize(bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            QVHistData& r = owner.records[i];
            r = QVHistData{};
            r.tradeDate = bars[i].date;
            r.open = bars[i].open;
            r.high = bars[i].high;
            r.low = bars[i].low;
            r.close = bars[i].close;
            r.volume = bars[i].volume;
        }
        CTAObj& obj = owner.obj;
        if (!obj.CacheBars(owner.records.data(), static_cast<int>(owner.records.size()), &owner.attr)) return false;
        obj.FillKDataFromHist();
        return obj.GetKData().size() == bars.size() && obj.GetPriceColumns(&obj.GetKData()) != nullptr;
    }();
    if (!loaded) {
        std::fprintf(stderr, "the engine did not take the bars\n");
        std::exit(1);
    }
    return owner;
}
CTAObj& OwnerOfTheBars() { return TheOwner().obj; }

// What the engine pays for its bars and price columns, where it pays it:
// once per load (the records cached, then made into bars and columns, as a
// new series or a new frequency brings them) and once per new bar (the last
// record written again, then the bars and columns brought up to it, as each
// trade on the live bar does before the indicators run). Timed in turns,
// the best of `rounds`.
struct ColumnCosts {
    double loadMs = 1e300, barUs = 1e300;
};

ColumnCosts TimeColumns(int rounds) {
    BarOwner& owner = TheOwner();
    CTAObj& obj = owner.obj;
    const int n = static_cast<int>(owner.records.size());
    ColumnCosts c;
    for (int r = 0; r < rounds; ++r) {
        c.loadMs = std::min(c.loadMs, Millis([&] {
            obj.CacheBars(owner.records.data(), n, &owner.attr);
            obj.FillKDataFromHist();
        }));
        // A trade moves the last bar's close and high, then takes them back.
        constexpr int kTrades = 64;
        const auto t0 = std::chrono::steady_clock::now();
        for (int t = 0; t < kTrades; ++t) {
            QVHistData& last = owner.records.back();
            const int step = (t % 2) ? -1 : 1;
            last.close += step;
            last.high += step;
            obj.CacheBarsFrom(owner.records.data(), n, &owner.attr, -1, n - 1);
            obj.FillKDataFromHist();
        }
        const double each =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kTrades;
        c.barUs = std::min(c.barUs, each);
    }
    if (obj.GetPriceColumns(&obj.GetKData()) == nullptr || obj.GetKData().back().close != owner.records.back().close) {
        std::fprintf(stderr, "the engine's bars do not stand for its records\n");
        std::exit(1);
    }
    return c;
}

// Each indicator class against its reference loop and the plain loop, timed
// in turns (engine, reference, plain, over and over) so that a busy machine
// slows all three alike; the best round of each counts. The engine computes
// over the bars of its own store (reading its price columns); "records" is
// the same class over a plain vector of the same bars (reading the records).

struct TableRow {
    const char* name;
    int id, p1, p2, p3, p4;
    std::function<void(const TAKData*, int)> reference;
    std::function<void()> tulip;   // empty without Tulip Indicators
};

#ifdef SORVIK_WITH_TULIP
// Tulip's inputs are arrays of doubles: the series' prices, made once (its
// callers keep their prices so). Its outputs start where its first value is.
struct TulipSeries {
    std::vector<double> open, high, low, close;
    std::vector<std::vector<double>> out;
    explicit TulipSeries(const std::vector<TAKData>& bars) : out(3, std::vector<double>(bars.size())) {
        for (const TAKData& b : bars) {
            open.push_back(b.open);
            high.push_back(b.high);
            low.push_back(b.low);
            close.push_back(b.close);
        }
    }
    // Calls one indicator; a failure stops the table, it would time nothing.
    void Run(const ti_indicator_info* info, std::initializer_list<const double*> inputs,
             std::initializer_list<double> options) {
        const double* const* in = inputs.begin();
        double* outs[3] = {out[0].data(), out[1].data(), out[2].data()};
        if (info->indicator(static_cast<int>(close.size()), in, options.begin(), outs) != TI_OKAY) {
            std::fprintf(stderr, "Tulip's %s failed\n", info->name);
            std::exit(1);
        }
    }
};

const ti_indicator_info* TulipIndicator(const char* name) {
    const ti_indicator_info* info = ti_find_indicator(name);
    if (!info) {
        std::fprintf(stderr, "Tulip Indicators has no %s\n", name);
        std::exit(1);
    }
    return info;
}
#endif

// The rows named in `only` (a comma-separated list of row name prefixes;
// empty for every row).
bool RowChosen(const std::string& only, const char* name) {
    if (only.empty()) return true;
    size_t at = 0;
    while (at <= only.size()) {
        const size_t comma = std::min(only.find(',', at), only.size());
        const std::string prefix = only.substr(at, comma - at);
        if (!prefix.empty() && std::string(name).rfind(prefix, 0) == 0) return true;
        at = comma + 1;
    }
    return false;
}

void PrintIndicatorTable(int rounds, const std::string& only) {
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
    std::vector<TableRow> table = rows;
#ifdef SORVIK_WITH_TULIP
    // The same definitions in Tulip: RSI's two lines are two calls, KD is
    // its slow stochastic (%K over 9 bars smoothed over 3, %D over 3).
    static TulipSeries t(bars);
    const double* c = t.close.data();
    const double* h = t.high.data();
    const double* l = t.low.data();
    const std::vector<std::function<void()>> tulip = {
        [=] { t.Run(TulipIndicator("sma"), {c}, {20}); },
        [=] { t.Run(TulipIndicator("ema"), {c}, {20}); },
        [=] { t.Run(TulipIndicator("bbands"), {c}, {20, 2}); },
        [=] {
            t.Run(TulipIndicator("rsi"), {c}, {14});
            t.Run(TulipIndicator("rsi"), {c}, {28});
        },
        [=] { t.Run(TulipIndicator("macd"), {c}, {12, 26, 9}); },
        [=] { t.Run(TulipIndicator("atr"), {h, l, c}, {14}); },
        [=] { t.Run(TulipIndicator("stoch"), {h, l, c}, {9, 3, 3}); },
    };
    for (size_t i = 0; i < table.size(); ++i) table[i].tulip = tulip[i];
    std::printf("Indicators over %d bars, best of %d interleaved rounds; Tulip Indicators %s\n", kBars, rounds,
                TI_VERSION);
#else
    std::printf("Indicators over %d bars, best of %d interleaved rounds (built without Tulip Indicators: "
                "scripts/tulip-table.sh adds its column)\n",
                kBars, rounds);
#endif
    std::printf("%-16s %9s %9s %10s %9s %10s %7s %9s %12s %7s", "indicator", "engine ms", "M bars/s", "records ms",
                "ref ms", "engine/ref", "target", "plain ms", "engine/plain", "target");
#ifdef SORVIK_WITH_TULIP
    std::printf(" %9s %9s %12s %7s", "tulip ms", "M bars/s", "engine/tulip", "target");
#endif
    std::printf("\n");
    CTAObj& owner = OwnerOfTheBars();
    const std::vector<TAKData>& owned = owner.GetKData();
    for (const TableRow& row : table) {
        if (!RowChosen(only, row.name)) continue;
        CTAObj obj;
        auto ind = PreparedIndicator(obj, row.id, row.p1, row.p2, row.p3, row.p4);
        auto own = owner.CreateIndicator(row.id, 1, row.p1, row.p2, row.p3, row.p4, "", {1, 1, 1, 1});
        own->SetBarCount(kBars);
        own->AlignValues(&owned, 0, kBars);
        own->Calculate(nullptr, &owned, kBars, kBars - 1, 0);
        double engine = 1e300, records = 1e300, refMs = 1e300, plain = 1e300, tulipMs = 1e300;
        for (int r = 0; r < rounds; ++r) {
            engine = std::min(engine, Millis([&] {
                benchmark::DoNotOptimize(own->Calculate(nullptr, &owned, kBars, kBars - 1, 0));
            }));
            records = std::min(records, Millis([&] {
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
            if (row.tulip)
                tulipMs = std::min(tulipMs, Millis([&] {
                    row.tulip();
                    benchmark::ClobberMemory();
                }));
        }
        std::printf("%-16s %9.2f %9.1f %10.2f %9.2f %10.2f %7s %9.2f %12.2f %7s", row.name, engine,
                    kBars / engine / 1000.0, records, refMs, engine / refMs, "<= 1.00", plain, engine / plain, "<= 2.00");
        if (row.tulip)
            std::printf(" %9.2f %9.1f %12.2f %7s", tulipMs, kBars / tulipMs / 1000.0, engine / tulipMs, "<= 1.00");
        std::printf("\n");
    }
    // The engine's column reads the price columns; their cost is paid once
    // per load and once per new bar, not per indicator.
    const ColumnCosts costs = TimeColumns(rounds);
    std::printf("Bars and price columns of the %d bars: per load %.2f ms (once per series or frequency), "
                "per new bar %.2f us (each trade on the live bar)\n",
                kBars, costs.loadMs, costs.barUs);
    std::fflush(stdout);
}

} // namespace

// The indicator table first (--table_rounds=N sets its rounds,
// --table_rows=SMA,MACD keeps the rows whose names start so, --table_only
// skips the benchmarks), then the benchmarks.
int main(int argc, char** argv) {
    int rounds = 7;
    std::string only;
    bool tableOnly = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--table_rounds=", 0) == 0) rounds = std::max(1, std::atoi(arg.c_str() + 15));
        else if (arg.rfind("--table_rows=", 0) == 0) only = arg.substr(13);
        else if (arg == "--table_only") tableOnly = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    RegisterTAIndicators();
    PrintIndicatorTable(rounds, only);
    if (tableOnly) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
