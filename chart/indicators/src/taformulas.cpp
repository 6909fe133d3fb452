#include "chart/taformulas.h"

#include "chart/taindicator.h"
#include "taformulakit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

namespace {

bool ProcessorHasAvx() {
#ifdef SORVIK_FOUR_BARS
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
#else
    return false;
#endif
}

std::atomic<bool>& FourBarStepsFlag() {
    static std::atomic<bool> on{ProcessorHasAvx()};
    return on;
}

} // namespace

void TASetFourBarSteps(bool on) { FourBarStepsFlag().store(on && ProcessorHasAvx(), std::memory_order_relaxed); }

bool TAFourBarSteps() { return FourBarStepsFlag().load(std::memory_order_relaxed); }

namespace {

int Param(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }
bool Valid(const TAKData& b) { return TAIsValidDate(b.date); }
template <class Points>
int End(const std::vector<TAKData>& bars, const Points& out, int to) {
    return std::min({to, static_cast<int>(bars.size()), static_cast<int>(out.size())});
}

// The steps both point stores share, so that they give the same values bit
// for bit. Divisions are taken once per call as reciprocals: a step on the
// chain from one bar to the next costs a multiplication and an addition.

// The sum of a window moved by one bar: the price that enters less the one
// that leaves, added to the sum before (one addition on the chain).
inline double SlideSum(double prev, double in, double out) { return prev + (in - out); }

// Exponential average: 2x/(n+1) + (n-1)/(n+1) of the value before.
struct EmaStep {
    explicit EmaStep(int n) : a(2.0 / (n + 1)), b(static_cast<double>(n - 1) / (n + 1)) {}
    double operator()(double x, double prev) const { return b * prev + a * x; }
    double a, b;
};

// Smoothed average: (n-1)/n of the value before plus x/n.
struct SmoothStep {
    explicit SmoothStep(int n) : r(1.0 / n), keep(1.0 - 1.0 / n) {}
    double operator()(double x, double prev) const { return keep * prev + r * x; }
    double r, keep;
};

// Mean and population deviation of a window from its sum and the sum of its
// squares (mean of the squares less the squared mean).
inline double BandDeviation(double sum, double sq, double rn, double* mean) {
    const double m = sum * rn;
    *mean = m;
    return std::sqrt(std::max(sq * rn - m * m, 0.0));
}

// Factor of channel line j of k above the average (percent `up` per line).
inline double ChannelUp(int k, int j, int up) { return ((k - j) * up + 100) * 0.01; }
inline double ChannelDown(int k, int j, int down) { return (100 - (j - k) * down) * 0.01; }

// Running sum of a price over the n bars ending at i, continued from the
// previous point's `slot`. False when bar i - n is not dated (the point keeps
// its values).
template <class Points>
bool RunningSum(const std::vector<TAKData>& bars, const Points& out, int i, int n, int type,
                unsigned slot, double* sum) {
    double x = GetPriceByType(bars[static_cast<size_t>(i)], type);
    if (i > 0 && out[static_cast<size_t>(i - 1)].GetValue(slot) == kTAMissing) {
        // The previous point has no sum (an empty slot): sum the window
        // afresh rather than continue from the missing marker.
        double s = 0;
        for (int k = std::max(i - n + 1, 0); k <= i; ++k) {
            const TAKData& b = bars[static_cast<size_t>(k)];
            if (!Valid(b)) return false;
            s += GetPriceByType(b, type);
        }
        *sum = s;
        return true;
    }
    if (i < n) {
        *sum = i == 0 ? x : out[static_cast<size_t>(i - 1)].GetValue(slot) + x;
        return true;
    }
    const TAKData& drop = bars[static_cast<size_t>(i - n)];
    if (!Valid(drop)) return false;
    *sum = SlideSum(out[static_cast<size_t>(i - 1)].GetValue(slot), x, GetPriceByType(drop, type));
    return true;
}

// ---- the same formulas over a TALineSet ----------------------------------------------------------
// One tight loop per formula over the raw slot arrays, the value of the
// point before carried in a register. Each gives bit for bit the values of
// the point form (the same operations in the same order). A slot that the
// point form sets to the missing value on every call (a spare slot of the
// average type, the lines before
// a full window) is not written: an indicator's parameters never change and
// TALineSet::Realign leaves every slot of a realigned point missing.

// The sum of a price over the n bars ending at i, all of them dated.
bool FreshSum(const TAKData* b, int i, int n, int type, double* sum) {
    double s = 0;
    for (int k = std::max(i - n + 1, 0); k <= i; ++k) {
        if (!Valid(b[k])) return false;
        s += GetPriceByType(b[k], type);
    }
    *sum = s;
    return true;
}

// How far ahead of the bar in hand a steady run asks for the bars it will
// read (about 7 KB of bars: far enough to cover the memory's latency at the
// pace of a run that also writes its lines; without the hint a long run
// waits on each bar it reads).
constexpr int kPrefetchBars = 128;

inline void AskAhead(const TAKData* b, int i, int end) {
    __builtin_prefetch(b + std::min(i + kPrefetchBars, end - 1));
}

// A value of the point before, kept from the last bar the loop wrote.
struct Carry {
    double value = 0;
    int at = -2;
    double Prev(const double* col, int i) const { return at == i - 1 ? value : col[i - 1]; }
    void Keep(double v, int i) {
        value = v;
        at = i;
    }
};

// RunningSum over the slot array `sums`.
inline bool NextSum(const TAKData* b, const double* sums, int i, int n, int type, const Carry& c, double* sum) {
    const double x = GetPriceByType(b[i], type);
    const double prev = i > 0 ? c.Prev(sums, i) : 0.0;
    if (i > 0 && prev == kTAMissing) return FreshSum(b, i, n, type, sum);
    if (i < n) {
        *sum = i == 0 ? x : prev + x;
        return true;
    }
    if (!Valid(b[i - n])) return false;
    *sum = SlideSum(prev, x, GetPriceByType(b[i - n], type));
    return true;
}

// The sum of the closes over the n bars ending at i, continued from the
// sum of the bar before when the loop has it, else summed afresh (false
// when a bar of the window is not dated). The closes are whole numbers, so
// the continued and the fresh sum are the same number.
inline bool NextCloseSum(const TAKData* b, int i, int n, const Carry& c, double* sum) {
    if (i > 0 && c.at == i - 1) {
        const double x = b[i].close;
        if (i < n) {
            *sum = c.value + x;
            return true;
        }
        if (!Valid(b[i - n])) return false;
        *sum = SlideSum(c.value, x, GetPriceByType(b[i - n], 0));
        return true;
    }
    return FreshSum(b, i, n, 0, sum);
}

// Slots 0..count-1 for writing the points from `from` on.
std::vector<double*> Columns(TALineSet& out, unsigned count, int from) {
    out.EnsureSlots(count);
    std::vector<double*> cols(count);
    for (unsigned k = 0; k < count; ++k) cols[k] = out.ColumnFrom(k, static_cast<size_t>(std::max(from, 0)));
    return cols;
}

// Calls f with the price type as a constant (std::integral_constant) for
// the common types, so that a steady run reads its price without choosing
// the type at every bar; other types are passed as they are.
template <class F>
void WithPriceType(int price, F&& f) {
    switch (price) {
    case 0: f(std::integral_constant<int, 0>()); break;
    case 1: f(std::integral_constant<int, 1>()); break;
    case 2: f(std::integral_constant<int, 2>()); break;
    case 3: f(std::integral_constant<int, 3>()); break;
    case 4: f(std::integral_constant<int, 4>()); break;
    case 5: f(std::integral_constant<int, 5>()); break;
    case 7: f(std::integral_constant<int, 7>()); break;
    default: f(price); break;
    }
}

// The steady runs are functions of their own (not inlined): inlined into
// the loops around them, their running values were kept in memory and
// reloaded after every store of a line.

#ifdef SORVIK_FOUR_BARS
using taformula::FourInts;

// at[0..3] as prices: as doubles, the missing value as 0 (TAPriceColumns::Price).
[[gnu::target("avx")]] inline __m256d FourPrices(const int* at) {
    return taformula::MissingToZero(FourInts(at));
}

// The steady run of the simple average of the closes from bar i to `stop`,
// four bars a step, for processors with AVX: the closes in and out side by
// side, the sums one bar after the other, the four averages side by side,
// each lane with the operations of the one-by-one form (SlideSum). The sum
// of bar i - 1 comes in and that of the last bar stepped goes out in
// `*sum`; gives the first bar not stepped.
[[gnu::target("avx")]] int SmaFour(const int* close, double* v, int i, int stop, int n, double rn, double* sum) {
    const __m256d rn4 = _mm256_set1_pd(rn);
    double s = *sum;
    for (; i + 3 < stop; i += 4) {
        alignas(32) double slide[4], sums[4];
        _mm256_store_pd(slide, _mm256_sub_pd(FourPrices(close + i), FourPrices(close + i - n)));
        for (int t = 0; t < 4; ++t) sums[t] = s = s + slide[t];
        _mm256_storeu_pd(v + i, _mm256_mul_pd(_mm256_load_pd(sums), rn4));
    }
    *sum = s;
    return i;
}
#endif

// The steady run of the simple average from bar i, the sum of bar i - 1 in
// `*sum`: one step per bar while the bar and the bar it drops are dated,
// the price columns read up to the first undated bar. The sums are stored
// from bar `keep` on. Gives the first bar not stepped.
template <class Type>
[[gnu::noinline]] int SmaRun(const TAKData* b, const TAPriceColumns* cols, Type type, double* v, double* s, int i,
                             int n, int end, int keep, double rn, double* carried) {
    double sum = *carried;
    if (cols && TAPriceColumns::Serves(type)) {
        const int limit = cols->DatedRun(i, n, end);
#ifdef SORVIK_FOUR_BARS
        const bool avx = TAFourBarSteps();
        if (avx && type == 0) i = SmaFour(cols->Close(), v, i, std::min(limit, keep), n, rn, &sum);
#endif
#ifdef __SSE2__
        // Two bars a step: the prices in and out and the averages of both
        // side by side, the sums one after the other.
        const taformula::TwoValues rn2 = {rn, rn};
        for (; i + 1 < limit; i += 2) {
            const auto slide = taformula::PriceTwo(*cols, static_cast<size_t>(i), type) -
                               taformula::PriceTwo(*cols, static_cast<size_t>(i - n), type);
            const double sum0 = sum + slide[0];
            sum = sum0 + slide[1];
            taformula::StoreTwo(v + i, taformula::TwoValues{sum0, sum} * rn2);
            if (i >= keep) s[i] = sum0;
            if (i + 1 >= keep) s[i + 1] = sum;
        }
#endif
        for (; i < limit; ++i) {
            const double add = cols->Price(static_cast<size_t>(i), type);
            sum = SlideSum(sum, add, cols->Price(static_cast<size_t>(i - n), type));
            v[i] = sum * rn;
            if (i >= keep) s[i] = sum;
        }
    }
    for (; i < end && Valid(b[i]) && Valid(b[i - n]); ++i) {
        AskAhead(b, i, end);
        sum = SlideSum(sum, GetPriceByType(b[i], type), GetPriceByType(b[i - n], type));
        v[i] = sum * rn;
        if (i >= keep) s[i] = sum;
    }
    *carried = sum;
    return i;
}

bool SmaLines(const TAKData* b, const TAPriceColumns* cols, TALineSet& out, int n, int price, int from, int end) {
    out.EnsureSlots(3);
    // A tail continues from the sum of a dated bar before it.
    if (from > 0 && from <= end && Valid(b[from - 1]) && out.GetValue(static_cast<size_t>(from - 1), 1) == kTAMissing)
        return false;
    double* v = out.ColumnFrom(0, static_cast<size_t>(std::max(from, 0)));
    double* s = out.ColumnFrom(1, static_cast<size_t>(std::max(from, 0)));
    const double rn = 1.0 / n;
    const int keep = taformula::KeepRunningFrom(end);
    Carry c;
    for (int i = from; i < end; ++i) {
        if (i >= n && c.at == i - 1 && c.value != kTAMissing) {
            // The steady run: the sum of the bar before at hand, the bar and
            // the bar it drops dated.
            double sum = c.value;
            WithPriceType(price, [&](auto type) { i = SmaRun(b, cols, type, v, s, i, n, end, keep, rn, &sum); });
            c.Keep(sum, i - 1);
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        double sum;
        if (!NextSum(b, s, i, n, price, c, &sum)) continue;
        v[i] = i < n - 1 ? kTAMissing : sum * rn;
        s[i] = sum;
        c.Keep(sum, i);
    }
    return true;
}

bool EmaLines(const TAKData* b, const TAPriceColumns* cols, TALineSet& out, int n, int price, int from, int end) {
    out.EnsureSlots(3);
    double* v = out.ColumnFrom(0, static_cast<size_t>(std::max(from, 0)));
    const EmaStep step(n);
    Carry c;
    for (int i = from; i < end; ++i) {
        if (i > n - 1 && c.at == i - 1 && c.value != kTAMissing) {
            double prev = c.value;
            WithPriceType(price, [&](auto type) {
                if (cols && TAPriceColumns::Serves(type)) {
                    for (const int limit = std::min(end, cols->NextUndated(i)); i < limit; ++i) {
                        prev = step(cols->Price(static_cast<size_t>(i), type), prev);
                        v[i] = prev;
                    }
                }
                for (; i < end && Valid(b[i]); ++i) {
                    AskAhead(b, i, end);
                    prev = step(GetPriceByType(b[i], type), prev);
                    v[i] = prev;
                }
            });
            c.Keep(prev, i - 1);
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        double val = kTAMissing;
        if (i == n - 1) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += GetPriceByType(b[k], price);
            val = sum / n;
        } else if (i > n - 1) {
            const double prev = c.Prev(v, i);
            if (prev != kTAMissing) val = step(GetPriceByType(b[i], price), prev);
        }
        v[i] = val;
        c.Keep(val, i);
    }
    return true;
}

bool WmaLines(const TAKData* b, TALineSet& out, int n, int price, int from, int end) {
    const std::vector<double*> col = Columns(out, 5, from);
    Carry cw, cs;
    const double rw = 1.0 / (n * (n + 1) / 2);
    for (int i = from; i < end; ++i) {
        if (i >= n && cw.at == i - 1 && cs.at == i - 1 && cw.value != kTAMissing && cs.value != kTAMissing) {
            double w = cw.value, sum = cs.value;
            for (; i < end && Valid(b[i]) && Valid(b[i - n]); ++i) {
                AskAhead(b, i, end);
                const double x = GetPriceByType(b[i], price);
                const double drop = GetPriceByType(b[i - n], price);
                w = SlideSum(w, n * x, sum);
                sum = SlideSum(sum, x, drop);
                col[0][i] = w * rw;
                col[3][i] = w;
                col[4][i] = sum;
            }
            cw.Keep(w, i - 1);
            cs.Keep(sum, i - 1);
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        const double x = GetPriceByType(b[i], price);
        double w = kTAMissing, sum = kTAMissing;
        const double p3 = i > 0 ? cw.Prev(col[3], i) : kTAMissing;
        const double p4 = i > 0 ? cs.Prev(col[4], i) : kTAMissing;
        if (i >= n && i > 0 && p3 != kTAMissing && p4 != kTAMissing && Valid(b[i - n])) {
            w = SlideSum(p3, n * x, p4);
            sum = SlideSum(p4, x, GetPriceByType(b[i - n], price));
        } else if (i >= n - 1) {
            bool ok = true;
            w = sum = 0;
            for (int k = 0; k < n && ok; ++k) {
                const TAKData& t = b[i - n + 1 + k];
                ok = Valid(t);
                double v = GetPriceByType(t, price);
                w += (k + 1) * v;
                sum += v;
            }
            if (!ok) w = sum = kTAMissing;
        }
        col[0][i] = w == kTAMissing ? kTAMissing : w * rw;
        col[3][i] = w;
        col[4][i] = sum;
        cw.Keep(w, i);
        cs.Keep(sum, i);
    }
    return true;
}

// One step of a smoothed median: the line continues from its previous value
// when the bar s back is dated, else it has no value.
inline double AlligatorStep(const TAKData* b, int i, const SmoothStep& step, int s, double prev) {
    if (!Valid(b[i - s]) || prev == kTAMissing) return kTAMissing;
    return step((static_cast<double>(b[i - s].high) + b[i - s].low) * 0.5, prev);
}

bool AlligatorLines(const TAKData* b, TALineSet& out, int from, int end) {
    static const int kN[3] = {13, 8, 5};
    static const int kS[3] = {8, 5, 3};
    const std::vector<double*> col = Columns(out, 3, from);
    const SmoothStep steps[3] = {SmoothStep(kN[0]), SmoothStep(kN[1]), SmoothStep(kN[2])};
    auto median = [&](int k) { return (static_cast<double>(b[k].high) + b[k].low) * 0.5; };
    // Up to the seed of the slowest line (bar 20) each line takes its own
    // path; from there on every bar is one step of each line.
    const int steady = kN[0] + kS[0];
    int i = from;
    for (; i < end && i < std::max(steady, from + 1); ++i) {
        for (int j = 0; j < 3; ++j) {
            const int n = kN[j], s = kS[j];
            double v = kTAMissing;
            if (i == n + s - 1) {
                v = median(0);
                for (int k = 1; k < n; ++k)
                    if (Valid(b[k])) v = steps[j](median(k), v);
            } else if (i > n + s - 1) {
                v = AlligatorStep(b, i, steps[j], s, col[static_cast<size_t>(j)][i - 1]);
            }
            col[static_cast<size_t>(j)][i] = v;
        }
    }
    if (i >= end) return true;
    double* c0 = col[0];
    double* c1 = col[1];
    double* c2 = col[2];
    double p0 = c0[i - 1], p1 = c1[i - 1], p2 = c2[i - 1];
    for (; i < end; ++i) {
        if (p0 != kTAMissing && p1 != kTAMissing && p2 != kTAMissing && Valid(b[i - 8]) && Valid(b[i - 7]) &&
            Valid(b[i - 6]) && Valid(b[i - 5]) && Valid(b[i - 4])) {
            // The steady run: every line has a value and the bars it takes
            // are dated, so each line is one step from the value before.
            // Bars i-8 .. i-4 are dated, so each later bar needs only the
            // newest bar it takes (i-3) checked. r x (h + l) / 2 is taken as
            // (r / 2) x (h + l), the same value (halving is exact), and the
            // integer sum h + l converts exactly.
            const double k0 = steps[0].keep, k1 = steps[1].keep, k2 = steps[2].keep;
            const double h0 = steps[0].r * 0.5, h1 = steps[1].r * 0.5, h2 = steps[2].r * 0.5;
            auto hl = [&](int t) { return static_cast<double>(static_cast<long long>(b[t].high) + b[t].low); };
            for (; i < end && Valid(b[i - 3]); ++i) {
                AskAhead(b, i, end);
                p0 = k0 * p0 + h0 * hl(i - 8);
                p1 = k1 * p1 + h1 * hl(i - 5);
                p2 = k2 * p2 + h2 * hl(i - 3);
                c0[i] = p0;
                c1[i] = p1;
                c2[i] = p2;
            }
            if (i >= end) break;
        }
        p0 = AlligatorStep(b, i, steps[0], 8, p0);
        p1 = AlligatorStep(b, i, steps[1], 5, p1);
        p2 = AlligatorStep(b, i, steps[2], 3, p2);
        c0[i] = p0;
        c1[i] = p1;
        c2[i] = p2;
    }
    return true;
}

// The running sum of the closes of the channel and the band (slot 2k+1) for
// the last bars of a line-set pass (kTARunningValuesKept), as the point form
// writes it at every bar: the closes are whole numbers, so the sum worked out
// again here is the very number the lines were made from.
void KeepCloseSums(const TAKData* b, double* sums, int n, int from, int end) {
    Carry c;
    for (int i = std::max(from, taformula::KeepRunningFrom(end)); i < end; ++i) {
        if (!Valid(b[i])) continue;
        double sum;
        if (!NextCloseSum(b, i, n, c, &sum)) continue;
        c.Keep(sum, i);
        sums[i] = sum;
    }
}

bool ChannelLines(const TAKData* b, TALineSet& out, int n, int up, int down, int k, int from, int end) {
    const std::vector<double*> col = Columns(out, static_cast<unsigned>(2 * k + 2), from);
    const double rn = 1.0 / n;
    std::vector<double> factor(static_cast<size_t>(2 * k + 1), 1.0);
    for (int j = 0; j < k; ++j) factor[static_cast<size_t>(j)] = ChannelUp(k, j, up);
    for (int j = k + 1; j <= 2 * k; ++j) factor[static_cast<size_t>(j)] = ChannelDown(k, j, down);
    Carry c;
    for (int i = from; i < end; ++i) {
        if (i >= n && c.at == i - 1 && c.value != kTAMissing) {
            // The steady run: the sum of the bar before at hand, the bar and
            // the bar it drops dated.
            double sum = c.value;
            const double* f = factor.data();
            for (; i < end && Valid(b[i]) && Valid(b[i - n]); ++i) {
                AskAhead(b, i, end);
                sum = SlideSum(sum, GetPriceByType(b[i], 0), GetPriceByType(b[i - n], 0));
                const double g = sum * rn;
                if (k == 1) {
                    col[0][i] = g * f[0];
                    col[1][i] = g * f[1];
                    col[2][i] = g * f[2];
                } else {
                    for (int j = 0; j <= 2 * k; ++j) col[static_cast<size_t>(j)][i] = g * f[j];
                }
            }
            c.Keep(sum, i - 1);
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        double sum;
        if (!NextCloseSum(b, i, n, c, &sum)) continue;
        c.Keep(sum, i);
        if (i < n - 1) continue;
        const double g = sum * rn;
        for (int j = 0; j <= 2 * k; ++j) col[static_cast<size_t>(j)][i] = g * factor[static_cast<size_t>(j)];
    }
    KeepCloseSums(b, col[static_cast<size_t>(2 * k + 1)], n, from, end);
    return true;
}

#ifdef SORVIK_FOUR_BARS

// The steady run of a single band over the close column from bar i to
// `stop`, four bars a step, for processors with AVX: the closes in and out
// and their squares side by side, the sums one bar after the other, then
// the four means, deviations (one square root for four) and lines side by
// side. Each lane performs the operations of the one-by-one form
// (SlideSum, BandDeviation), so the bits are the same. The sums of bar
// i - 1 come in and those of the last bar stepped go out in `*sum` and
// `*sq`; gives the first bar not stepped.
[[gnu::target("avx")]] int BandFour(const int* close, double* hi, double* mid, double* lo, int i, int stop, int n,
                                    double rn, double cu, double cd, double* sum, double* sq) {
    const __m256d rn4 = _mm256_set1_pd(rn), cu4 = _mm256_set1_pd(cu), cd4 = _mm256_set1_pd(cd);
    const __m256d zero = _mm256_setzero_pd();
    double s = *sum, q = *sq;
    for (; i + 3 < stop; i += 4) {
        const __m256d c = FourInts(close + i), d = FourInts(close + i - n);
        const __m256d in = _mm256_sub_pd(c, d);
        const __m256d inSq = _mm256_sub_pd(_mm256_mul_pd(c, c), _mm256_mul_pd(d, d));
        alignas(32) double step[4], stepSq[4], sums[4], sqs[4];
        _mm256_store_pd(step, in);
        _mm256_store_pd(stepSq, inSq);
        for (int t = 0; t < 4; ++t) {
            s += step[t];
            q += stepSq[t];
            sums[t] = s;
            sqs[t] = q;
        }
        const __m256d m = _mm256_mul_pd(_mm256_load_pd(sums), rn4);
        const __m256d var = _mm256_sub_pd(_mm256_mul_pd(_mm256_load_pd(sqs), rn4), _mm256_mul_pd(m, m));
        const __m256d sd = _mm256_sqrt_pd(_mm256_andnot_pd(_mm256_cmp_pd(var, zero, _CMP_LT_OQ), var));
        _mm256_storeu_pd(hi + i, _mm256_add_pd(_mm256_mul_pd(cu4, sd), m));
        _mm256_storeu_pd(mid + i, m);
        _mm256_storeu_pd(lo + i, _mm256_sub_pd(m, _mm256_mul_pd(cd4, sd)));
    }
    *sum = s;
    *sq = q;
    return i;
}
#endif

// The steady run of a single band from bar i, the sums of the closes of bar
// i - 1 and of their squares in `*carriedSum` and `*carriedSq`: one step per
// bar while the bar and the bar it drops are dated, the close column read up
// to the first undated bar. Gives the first bar not stepped.
[[gnu::noinline]] int BandRun(const TAKData* b, const TAPriceColumns* cols, double* hi, double* mid, double* lo, int i,
                              int n, int end, double rn, double cu, double cd, double* carriedSum, double* carriedSq) {
    double sum = *carriedSum, sq = *carriedSq;
    if (cols) {
        const int* close = cols->Close();
        const int limit = cols->DatedRun(i, n, end);
#ifdef SORVIK_FOUR_BARS
        const bool avx = TAFourBarSteps();
        if (avx) i = BandFour(close, hi, mid, lo, i, limit, n, rn, cu, cd, &sum, &sq);
#endif
#ifdef __SSE2__
        // Two bars a step: the sums one after the other, then the mean, the
        // deviation (one square root for both) and the lines of both bars
        // side by side, each with the operations of the one-by-one form.
        using Two = taformula::TwoValues;
        const Two rn2 = {rn, rn}, cu2 = {cu, cu}, cd2 = {cd, cd}, zero = {0.0, 0.0};
        for (; i + 1 < limit; i += 2) {
            const double c0 = close[i], d0 = close[i - n], c1 = close[i + 1], d1 = close[i + 1 - n];
            const double sum0 = SlideSum(sum, c0, d0), sq0 = SlideSum(sq, c0 * c0, d0 * d0);
            sum = SlideSum(sum0, c1, d1);
            sq = SlideSum(sq0, c1 * c1, d1 * d1);
            const Two m = Two{sum0, sum} * rn2;
            const Two var = Two{sq0, sq} * rn2 - m * m;
            const Two sd = _mm_sqrt_pd(var < zero ? zero : var);
            taformula::StoreTwo(hi + i, cu2 * sd + m);
            taformula::StoreTwo(mid + i, m);
            taformula::StoreTwo(lo + i, m - cd2 * sd);
        }
#endif
        for (; i < limit; ++i) {
            const double c = close[i], d = close[i - n];
            sum = SlideSum(sum, c, d);
            sq = SlideSum(sq, c * c, d * d);
            double m;
            const double sd = BandDeviation(sum, sq, rn, &m);
            hi[i] = cu * sd + m;
            mid[i] = m;
            lo[i] = m - cd * sd;
        }
    }
    for (; i < end && Valid(b[i]) && Valid(b[i - n]); ++i) {
        AskAhead(b, i, end);
        const double c = b[i].close, d = b[i - n].close;
        sum = SlideSum(sum, c, d);
        sq = SlideSum(sq, c * c, d * d);
        double m;
        const double sd = BandDeviation(sum, sq, rn, &m);
        hi[i] = cu * sd + m;
        mid[i] = m;
        lo[i] = m - cd * sd;
    }
    *carriedSum = sum;
    *carriedSq = sq;
    return i;
}

bool BandLines(const TAKData* b, const TAPriceColumns* cols, TALineSet& out, int n, int up, int down, int k,
               int from, int end) {
    const std::vector<double*> col = Columns(out, static_cast<unsigned>(2 * k + 2), from);
    const double rn = 1.0 / n;
    // Line j's multiple of the deviation (negative below the average).
    std::vector<double> coef(static_cast<size_t>(2 * k + 1), 0.0);
    for (int j = 0; j < k; ++j) coef[static_cast<size_t>(j)] = up / 100.0 * (k - j);
    for (int j = k + 1; j <= 2 * k; ++j) coef[static_cast<size_t>(j)] = down / 100.0 * (j - k);
    auto lines = [&](int i, double m, double sd) {
        for (int j = 0; j < k; ++j) col[static_cast<size_t>(j)][i] = coef[static_cast<size_t>(j)] * sd + m;
        col[static_cast<size_t>(k)][i] = m;
        for (int j = k + 1; j <= 2 * k; ++j) col[static_cast<size_t>(j)][i] = m - coef[static_cast<size_t>(j)] * sd;
    };
    Carry cs, cq;
    for (int i = from; i < end; ++i) {
        if (i >= n && cs.at == i - 1 && cq.at == i - 1 && cs.value != kTAMissing && cq.value != kTAMissing) {
            // The steady run: both sums of the bar before at hand, the bar
            // and the bar it drops dated.
            double sum = cs.value, sq = cq.value;
            if (k == 1) {
                i = BandRun(b, cols, col[0], col[1], col[2], i, n, end, rn, coef[0], coef[2], &sum, &sq);
            } else {
                for (; i < end && Valid(b[i]) && Valid(b[i - n]); ++i) {
                    AskAhead(b, i, end);
                    const double c = b[i].close, d = b[i - n].close;
                    sum = SlideSum(sum, c, d);
                    sq = SlideSum(sq, c * c, d * d);
                    double m;
                    const double sd = BandDeviation(sum, sq, rn, &m);
                    lines(i, m, sd);
                }
            }
            cs.Keep(sum, i - 1);
            cq.Keep(sq, i - 1);
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        double sum;
        if (!NextCloseSum(b, i, n, cs, &sum)) continue;
        const double c = b[i].close;
        double sq;
        if (i > 0 && cq.at == i - 1) {
            const double d = i >= n ? static_cast<double>(b[i - n].close) : 0.0;
            sq = SlideSum(cq.value, c * c, d * d);
        } else {
            sq = 0;
            for (int t = std::max(i - n + 1, 0); t <= i; ++t) {
                const double v = b[t].close;
                if (Valid(b[t])) sq += v * v;
            }
        }
        cs.Keep(sum, i);
        cq.Keep(sq, i);
        if (i < n - 1) continue;
        double m;
        const double sd = BandDeviation(sum, sq, rn, &m);
        lines(i, m, sd);
    }
    KeepCloseSums(b, col[static_cast<size_t>(2 * k + 1)], n, from, end);
    return true;
}

// The volume averages keep their running sums for the last bars of a pass
// only (kTARunningValuesKept): a tail pass continues from the sum of
// the bar before it (CTAInd2001::CalculateEx computes in full when that slot
// is empty); the sums of older bars would only cost stores.

// Whether every volume line continues at bar i from a running sum kept by
// the bar before.
bool SteadyVolume(const int* len, const Carry* cs, int i) {
    for (unsigned k = 0; k < 5; ++k)
        if (len[k] > 0 && (cs[k].at != i - 1 || cs[k].value == kTAMissing)) return false;
    return true;
}

// The volume lines in use, stepped side by side.
struct VolumeRun {
    unsigned count = 0;
    unsigned on[5] = {};
    double sum[5] = {};
    double r[5] = {};
    int back[5] = {};
    double* line[5] = {};
    double* sums[5] = {};

    // Running sums are stored from this bar on (the bars a tail pass may
    // continue from); before it they stay in registers only.
    int storeFrom = 0;

    // Steps every line from bar i while the bars and the bars they drop are
    // dated; gives the first bar not stepped.
    template <unsigned N>
    int Steps(const TAKData* b, int i, int end, int longest) {
        double s[N], rr[N];
        int bk[N];
        double* ln[N];
        double* sm[N];
        for (unsigned q = 0; q < N; ++q) {
            s[q] = sum[q];
            rr[q] = r[q];
            bk[q] = back[q];
            ln[q] = line[q];
            sm[q] = sums[q];
        }
        // With the `longest` bars before i dated, a later bar needs only
        // itself checked: every bar it drops lies in that window or in the run.
        bool window = true;
        for (int t = i - longest; t < i && window; ++t) window = Valid(b[t]);
        const auto run = [&](auto store, int limit) {
            if (window) {
                for (; i < limit && Valid(b[i]); ++i) {
                    AskAhead(b, i, limit);
                    const double vol = b[i].volume;
                    for (unsigned q = 0; q < N; ++q) {
                        s[q] = SlideSum(s[q], vol, b[i - bk[q]].volume);
                        ln[q][i] = s[q] * rr[q];
                        if constexpr (decltype(store)::value) sm[q][i] = s[q];
                    }
                }
            } else {
                for (; i < limit && Valid(b[i]); ++i) {
                    bool dated = true;
                    for (unsigned q = 0; q < N; ++q) dated &= Valid(b[i - bk[q]]);
                    if (!dated) return;
                    const double vol = b[i].volume;
                    for (unsigned q = 0; q < N; ++q) {
                        s[q] = SlideSum(s[q], vol, b[i - bk[q]].volume);
                        ln[q][i] = s[q] * rr[q];
                        if constexpr (decltype(store)::value) sm[q][i] = s[q];
                    }
                }
            }
        };
        const int split = std::clamp(storeFrom, i, end);
        run(std::false_type{}, split);
        // A run that stopped early stops here; else it goes on storing.
        if (i == split) run(std::true_type{}, end);
        for (unsigned q = 0; q < N; ++q) sum[q] = s[q];
        return i;
    }
};

bool VolumeLines(const TAKData* b, TALineSet& out, const std::vector<int>& params, int from, int end) {
    const std::vector<double*> col = Columns(out, 10, from);
    int len[5];
    for (unsigned k = 0; k < 5; ++k) len[k] = Param(params, k);
    Carry cv[5], cs[5];
    int longest = 0;
    for (int c : len) longest = std::max(longest, c);
    double rc[5];
    for (unsigned k = 0; k < 5; ++k) rc[k] = len[k] > 0 ? 1.0 / len[k] : 0.0;
    for (int i = from; i < end; ++i) {
        if (longest > 0 && i > longest && SteadyVolume(len, cs, i)) {
            // Every running sum of the bar before is at hand: step all lines
            // side by side while the bars and the bars they drop are dated.
            // The lines in use, packed; their running sums stay in
            // registers (one step each per bar).
            VolumeRun run;
            run.storeFrom = taformula::KeepRunningFrom(end);
            for (unsigned k = 0; k < 5; ++k) {
                if (len[k] <= 0) continue;
                const unsigned q = run.count++;
                run.on[q] = k;
                run.sum[q] = cs[k].value;
                run.r[q] = rc[k];
                run.back[q] = len[k];
                run.line[q] = col[k];
                run.sums[q] = col[k + 5];
            }
            switch (run.count) {
            case 1: i = run.Steps<1>(b, i, end, longest); break;
            case 2: i = run.Steps<2>(b, i, end, longest); break;
            case 3: i = run.Steps<3>(b, i, end, longest); break;
            case 4: i = run.Steps<4>(b, i, end, longest); break;
            default: i = run.Steps<5>(b, i, end, longest); break;
            }
            const unsigned count = run.count;
            const unsigned* on = run.on;
            double* const* line = run.line;
            const double* sum = run.sum;
            for (unsigned q = 0; q < count; ++q) {
                cv[on[q]].Keep(line[q][i - 1], i - 1);
                cs[on[q]].Keep(sum[q], i - 1);
            }
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        const double vol = b[i].volume;
        for (unsigned k = 0; k < 5; ++k) {
            const int c = len[k];
            double* line = col[k];
            double* sums = col[k + 5];
            if (c <= 0) continue;
            const double prevSum = i > 0 ? cs[k].Prev(sums, i) : kTAMissing;
            double sum;
            if (i > 0 && prevSum == kTAMissing) {
                sum = 0;
                bool ok = true;
                for (int t = std::max(i - c + 1, 0); t <= i && ok; ++t) {
                    ok = Valid(b[t]);
                    sum += b[t].volume;
                }
                if (!ok) {
                    line[i] = kTAMissing;
                    sums[i] = kTAMissing;
                    cv[k].Keep(kTAMissing, i);
                    cs[k].Keep(kTAMissing, i);
                    continue;
                }
            } else if (i < c) {
                sum = i == 0 ? vol : prevSum + vol;
            } else {
                if (!Valid(b[i - c])) {
                    const double pv = cv[k].Prev(line, i);
                    line[i] = pv;
                    sums[i] = prevSum;
                    cv[k].Keep(pv, i);
                    cs[k].Keep(prevSum, i);
                    continue;
                }
                sum = SlideSum(prevSum, vol, b[i - c].volume);
            }
            const double v = i < c - 1 ? kTAMissing : sum * rc[k];
            line[i] = v;
            sums[i] = sum;
            cv[k].Keep(v, i);
            cs[k].Keep(sum, i);
        }
    }
    // A period switched off holds 0.0 in its line and its sum at every bar
    // with data, as the point form writes it (the points' own dates are read,
    // the bars' dates aligned to them, rather than the whole bar records).
    for (unsigned k = 0; k < 5; ++k) {
        if (len[k] > 0) continue;
        for (int i = from; i < end; ++i)
            if (TAIsValidDate(out.GetDate(static_cast<size_t>(i)))) col[k][i] = col[k + 5][i] = 0.0;
    }
    return true;
}

} // namespace

template <class Points>
bool CalcMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
            int to, const TAPriceColumns* columns) {
    const int n = Param(params, 0), type = Param(params, 1), price = Param(params, 2);
    if (bars.empty() || n <= 0 || type < 0 || type > 2 || from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) {
        if (type == 0) return SmaLines(bars.data(), columns, out, n, price, from, end);
        if (type == 1) return EmaLines(bars.data(), columns, out, n, price, from, end);
        return WmaLines(bars.data(), out, n, price, from, end);
    }
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        if (type == 0) {
            double sum;
            if (!RunningSum(bars, out, i, n, price, 1, &sum)) continue;
            p.SetValue(i < n - 1 ? kTAMissing : sum * (1.0 / n), 0);
            p.SetValue(sum, 1);
            p.SetValue(kTAMissing, 2);
        } else if (type == 1) {
            double v = kTAMissing;
            if (i == n - 1) {
                double s = 0;
                for (int k = 0; k < n; ++k) s += GetPriceByType(bars[static_cast<size_t>(k)], price);
                v = s / n;
            } else if (i > n - 1) {
                double prev = out[static_cast<size_t>(i - 1)].GetValue(0);
                if (prev != kTAMissing) v = EmaStep(n)(GetPriceByType(b, price), prev);
            }
            p.SetValue(v, 0);
            p.SetValue(kTAMissing, 1);
            p.SetValue(kTAMissing, 2);
        } else {
            // Weighted: W(i) = W(i-1) + n x(i) - S(i-1), with S the plain sum of
            // the n prices before bar i; both sums ride in values 3 and 4.
            const double x = GetPriceByType(b, price);
            double w = kTAMissing, sum = kTAMissing;
            const bool hasPrev = i > 0;
            const auto& prev = out[static_cast<size_t>(hasPrev ? i - 1 : 0)];
            if (i >= n && hasPrev && prev.GetValue(3) != kTAMissing && prev.GetValue(4) != kTAMissing &&
                Valid(bars[static_cast<size_t>(i - n)])) {
                w = SlideSum(prev.GetValue(3), n * x, prev.GetValue(4));
                sum = SlideSum(prev.GetValue(4), x, GetPriceByType(bars[static_cast<size_t>(i - n)], price));
            } else if (i >= n - 1) {
                bool ok = true;
                w = sum = 0;
                for (int k = 0; k < n && ok; ++k) {
                    const TAKData& t = bars[static_cast<size_t>(i - n + 1 + k)];
                    ok = Valid(t);
                    double v = GetPriceByType(t, price);
                    w += (k + 1) * v;
                    sum += v;
                }
                if (!ok) w = sum = kTAMissing;
            }
            p.SetValue(w == kTAMissing ? kTAMissing : w * (1.0 / (n * (n + 1) / 2)), 0);
            p.SetValue(kTAMissing, 1);
            p.SetValue(kTAMissing, 2);
            p.SetValue(w, 3);
            p.SetValue(sum, 4);
        }
    }
    return true;
}

template <class Points>
bool CalcAlligator(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    static const int kN[3] = {13, 8, 5};
    static const int kS[3] = {8, 5, 3};
    if (from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return AlligatorLines(bars.data(), out, from, end);
    auto median = [&](int k) {
        const TAKData& b = bars[static_cast<size_t>(k)];
        return (static_cast<double>(b.high) + b.low) * 0.5;
    };
    for (int i = from; i < end; ++i) {
        auto&& p = out[static_cast<size_t>(i)];
        for (int j = 0; j < 3; ++j) {
            const int n = kN[j], s = kS[j];
            double v = kTAMissing;
            if (i == n + s - 1) {
                v = median(0);
                for (int k = 1; k < n; ++k)
                    if (Valid(bars[static_cast<size_t>(k)])) v = SmoothStep(n)(median(k), v);
            } else if (i > n + s - 1 && Valid(bars[static_cast<size_t>(i - s)])) {
                double prev = out[static_cast<size_t>(i - 1)].GetValue(static_cast<unsigned>(j));
                if (prev != kTAMissing) v = SmoothStep(n)(median(i - s), prev);
            }
            p.SetValue(v, static_cast<unsigned>(j));
        }
    }
    return true;
}

template <class Points>
bool CalcMAChannel(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to) {
    const int n = Param(params, 0), up = Param(params, 1), down = Param(params, 2);
    const int k = std::max(Param(params, 3), 1);
    if (n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return ChannelLines(bars.data(), out, n, up, down, k, from, end);
    // The running sum of the closes is carried from bar to bar within one
    // call and summed afresh where a call starts or after a gap.
    Carry c;
    for (int i = from; i < end; ++i) {
        if (!Valid(bars[static_cast<size_t>(i)])) continue;
        double sum;
        if (!NextCloseSum(bars.data(), i, n, c, &sum)) continue;
        c.Keep(sum, i);
        auto&& p = out[static_cast<size_t>(i)];
        p.SetValue(sum, static_cast<unsigned>(2 * k + 1));
        if (i < n - 1) {
            for (int j = 0; j <= 2 * k; ++j) p.SetValue(kTAMissing, static_cast<unsigned>(j));
            continue;
        }
        const double g = sum * (1.0 / n);
        for (int j = 0; j < k; ++j) p.SetValue(g * ChannelUp(k, j, up), static_cast<unsigned>(j));
        p.SetValue(g * 1.0, static_cast<unsigned>(k));
        for (int j = k + 1; j <= 2 * k; ++j) p.SetValue(g * ChannelDown(k, j, down), static_cast<unsigned>(j));
    }
    return true;
}

template <class Points>
bool CalcBollinger(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
               int from, int to, const TAPriceColumns* columns) {
    const int n = Param(params, 0), up = Param(params, 1), down = Param(params, 2);
    const int k = std::max(Param(params, 3), 1);
    if (n <= 0 || from < 0) return false;
    // The sums of the closes and of their squares are carried from bar to
    // bar within one call only and summed afresh over the window where a
    // call starts (or after a bar skipped).
    const int end = End(bars, out, to);
    double carriedSq = 0;
    int carriedAt = -2;
    if constexpr (std::is_same_v<Points, TALineSet>) return BandLines(bars.data(), columns, out, n, up, down, k, from, end);
    Carry cs;
    for (int i = from; i < end; ++i) {
        if (!Valid(bars[static_cast<size_t>(i)])) continue;
        double sum;
        if (!NextCloseSum(bars.data(), i, n, cs, &sum)) continue;
        cs.Keep(sum, i);
        const double c = bars[static_cast<size_t>(i)].close;
        double sq;
        if (i > 0 && carriedAt == i - 1) {
            const double d = i >= n ? static_cast<double>(bars[static_cast<size_t>(i - n)].close) : 0.0;
            sq = SlideSum(carriedSq, c * c, d * d);
        } else {
            sq = 0;
            for (int t = std::max(i - n + 1, 0); t <= i; ++t) {
                const double v = bars[static_cast<size_t>(t)].close;
                if (Valid(bars[static_cast<size_t>(t)])) sq += v * v;
            }
        }
        auto&& p = out[static_cast<size_t>(i)];
        p.SetValue(sum, static_cast<unsigned>(2 * k + 1));
        carriedSq = sq;
        carriedAt = i;
        if (i < n - 1) {
            for (int j = 0; j <= 2 * k; ++j) p.SetValue(kTAMissing, static_cast<unsigned>(j));
            continue;
        }
        double m;
        const double sd = BandDeviation(sum, sq, 1.0 / n, &m);
        for (int j = 0; j < k; ++j) p.SetValue(up / 100.0 * (k - j) * sd + m, static_cast<unsigned>(j));
        p.SetValue(m, static_cast<unsigned>(k));
        for (int j = k + 1; j <= 2 * k; ++j) p.SetValue(m - down / 100.0 * (j - k) * sd, static_cast<unsigned>(j));
    }
    return true;
}

template <class Points>
bool CalcVolumeMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                  int from, int to) {
    if (from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return VolumeLines(bars.data(), out, params, from, end);
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        for (unsigned k = 0; k < 5; ++k) {
            const int c = Param(params, k);
            const unsigned slot = k + 5;
            if (c <= 0) {
                // A period switched off holds 0.0 in its line and its sum.
                p.SetValue(0.0, k);
                p.SetValue(0.0, slot);
                continue;
            }
            double sum;
            if (i > 0 && out[static_cast<size_t>(i - 1)].GetValue(slot) == kTAMissing) {
                // No running sum before this bar (an empty slot): sum the window afresh.
                sum = 0;
                bool ok = true;
                for (int t = std::max(i - c + 1, 0); t <= i && ok; ++t) {
                    ok = Valid(bars[static_cast<size_t>(t)]);
                    sum += bars[static_cast<size_t>(t)].volume;
                }
                if (!ok) {
                    // No sum either: the next bar sums its window afresh
                    // rather than continue from a stale slot.
                    p.SetValue(kTAMissing, k);
                    p.SetValue(kTAMissing, slot);
                    continue;
                }
            } else if (i < c) {
                sum = i == 0 ? b.volume : out[static_cast<size_t>(i - 1)].GetValue(slot) + b.volume;
            } else {
                const TAKData& drop = bars[static_cast<size_t>(i - c)];
                const auto& prev = out[static_cast<size_t>(i - 1)];
                if (!Valid(drop)) {
                    p.SetValue(prev.GetValue(k), k);
                    p.SetValue(prev.GetValue(slot), slot);
                    continue;
                }
                sum = SlideSum(prev.GetValue(slot), b.volume, drop.volume);
            }
            p.SetValue(i < c - 1 ? kTAMissing : sum * (1.0 / c), k);
            p.SetValue(sum, slot);
        }
    }
    return true;
}

template <class Points>
bool CalcExtraValue(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        double v = b.GetExtra(0);
        p.SetValue(v != 0.0 ? v : kTAMissing, 0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

// The two point stores the formulas serve.
#define TA_FORMULAS_FOR(P) \
    template bool CalcMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, \
                            const TAPriceColumns*); \
    template bool CalcMAChannel<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcBollinger<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, \
                               const TAPriceColumns*); \
    template bool CalcVolumeMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcAlligator<P>(const std::vector<TAKData>&, P&, int, int); \
    template bool CalcExtraValue<P>(const std::vector<TAKData>&, P&, int, int);
TA_FORMULAS_FOR(std::vector<TAValueData>)
TA_FORMULAS_FOR(TALineSet)
#undef TA_FORMULAS_FOR
