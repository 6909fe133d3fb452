// The oscillator formulas: the stochastic family, Williams %R, RSI, MACD and
// directional movement. Every smoothed value rides in the points, so a range
// computation continues from the point before its first bar and nothing is
// allocated per bar.
#include "chart/taformulas.h"

#include "chart/taindicator.h"
#include "taformulakit.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr double kEmptyHigh = 2.2250738585072014e-308;
constexpr double kEmptyLow = 1.7976931348623157e308;

int Param(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }
bool Valid(const TAKData& b) { return TAIsValidDate(b.date); }
template <class Points>
int End(const std::vector<TAKData>& bars, const Points& out, int to) {
    return std::min({to, static_cast<int>(bars.size()), static_cast<int>(out.size())});
}
const TAKData& Bar(const std::vector<TAKData>& bars, int i) { return bars[static_cast<size_t>(i)]; }
template <class Points>
decltype(auto) Pt(Points& out, int i) { return out[static_cast<size_t>(i)]; }
template <class Points>
double V(const Points& out, int i, unsigned slot) { return out[static_cast<size_t>(i)].GetValue(slot); }

// Index of the nearest point before i whose slot holds a value, or -1: a
// running value continues across points left empty by undated bars.
template <class Points>
int PrevWith(const Points& out, int i, unsigned slot) {
    for (int k = i - 1; k >= 0; --k)
        if (out[static_cast<size_t>(k)].GetValue(slot) != kTAMissing) return k;
    return -1;
}

// RSV of the n bars ending at a; `flat` answers for a window whose high
// equals its low (or an incomplete window).
double Rsv(const std::vector<TAKData>& bars, int a, int n, double flat) {
    if (a < n - 1) return flat;
    const double h = GetHighest(bars, a - n + 1, a + 1, 1);
    const double l = GetLowest(bars, a - n + 1, a + 1, 2);
    if (h == l || h == kEmptyHigh || l == kEmptyLow) return flat;
    return (Bar(bars, a).close - l) / (h - l) * 100.0;
}

// The previous smoothed value of a stochastic line: 50 before bar n-1, else
// the slot of the last point that holds one (50 when none does).
template <class Points>
double PrevSmoothed(const Points& out, int a, int n, unsigned slot) {
    if (a < n - 1) return 50.0;
    int k = PrevWith(out, a, slot);
    return k >= 0 && k >= n - 2 ? out[static_cast<size_t>(k)].GetValue(slot) : 50.0;
}

// The weights of the new value in the three exponential averages of MACD,
// 2 / (period + 1), and of the average before, 1 less that, taken once per
// computation.
struct MacdWeights {
    MacdWeights(int f, int s, int g)
        : fast(2.0 / (f + 1)), slow(2.0 / (s + 1)), signal(2.0 / (g + 1)), fastKeep(1.0 - fast),
          slowKeep(1.0 - slow), signalKeep(1.0 - signal) {}
    double fast, slow, signal, fastKeep, slowKeep, signalKeep;
};

// One step of an average of MACD: the average before times its weight plus
// the new value times its own. The average's chain from bar to bar is one
// multiplication and one addition (within a rounding or two of the form
// avg + (x - avg) * w).
inline double MacdStep(double avg, double x, double w, double keep) { return avg * keep + x * w; }

// One step of Wilder's smoothing: 1/n of the way from the mean to the new
// value, with rn = 1/n taken once per computation.
inline double WilderStep(double mean, double x, double rn) { return mean + (x - mean) * rn; }

// One smoothing step of a stochastic line, ((m-1) x' + x) / m, taken as the
// new value plus (m-1)/m of the way back to the value before ((m-1)/m
// worked out once per computation): a line that meets its own value stays
// exactly there, and a period of 1 answers the new value itself.
struct KdStep {
    explicit KdStep(int m) : keep(static_cast<double>(m - 1) / m) {}
    double operator()(double prev, double x) const { return x + (prev - x) * keep; }
    double keep;
};

// The stochastic parameters; false unless all three are at least 1.
bool KDParams(const std::vector<TAKData>& bars, const std::vector<int>& params, bool needD, int* n, int* k, int* d) {
    *n = Param(params, 0);
    *k = Param(params, 1);
    *d = needD ? Param(params, 2) : 1;
    return !bars.empty() && *n > 0 && *k > 0 && *d > 0;
}

// ---- the same formulas over a TALineSet ---------------------------------------------------------
// One loop per formula over the raw slot arrays, the running values of the
// point before carried in registers: the same operations in the same order
// as the point form, so both give the same values bit for bit. Where the
// point form looks back for the last point holding a value (after an undated
// bar, or at the first bar of a range), these do the same over the slot
// array. A slot that the point form sets to the missing value at every
// point is not written (TALineSet::Realign leaves it missing).

// How far ahead of the bar in hand a long run asks for the bars it will
// read (about 7 KB of bar records), so that a run writing several lines does
// not wait on each bar it reads.
constexpr int kPrefetchBars = 128;
inline void AskAhead(const TAKData* b, int i, int end) { __builtin_prefetch(b + std::min(i + kPrefetchBars, end - 1)); }

// Slot k for writing the points from `from` on (slots 0..count-1 made to exist).
double* WriteColumn(TALineSet& out, unsigned count, unsigned k, int from) {
    out.EnsureSlots(count);
    return out.ColumnFrom(k, static_cast<size_t>(std::max(from, 0)));
}

// PrevWith over a slot array.
int PrevWithIn(const double* col, int i) {
    for (int k = i - 1; k >= 0; --k)
        if (col[k] != kTAMissing) return k;
    return -1;
}

// The highest high (or lowest low) of the dated bars among the n bars
// ending at the bar in hand, for a window that moves forward: the bar that
// holds it is kept, and the window is searched again only when that bar
// leaves it.
template <bool kHighest>
struct WindowExtreme {
    static constexpr int kType = kHighest ? 1 : 2;
    static bool Beats(double v, double best) { return kHighest ? v >= best : v <= best; }
    // Moves the window to first..a (bar a dated) and answers its extreme.
    double Next(const TAKData* b, int first, int a) {
        if (at < first) {
            at = -1;
            for (int t = first; t <= a; ++t) {
                if (!Valid(b[t])) continue;
                const double x = GetPriceByType(b[t], kType);
                if (at < 0 || Beats(x, value)) value = x, at = t;
            }
        } else {
            const double v = GetPriceByType(b[a], kType);
            if (Beats(v, value)) value = v, at = a;
        }
        return value;
    }
    int at = -1;
    double value = 0;
};

// Windows up to this many bars are searched whole at each bar.
constexpr int kShortWindow = 16;

// A high or low as GetPriceByType reads it (the missing value reads 0), in
// whole numbers: the extreme of a window is found among the integers and
// turned into a double once.
inline int PriceOf(int v) { return v == static_cast<int>(kTAMissing) ? 0 : v; }

// The RSV of a window with its extremes; 50 for a flat one (the division
// is made either way, so that the choice costs no branch).
inline double RsvOf(double close, double h, double l) {
    const double range = h - l;
    const double r = (close - l) / (range != 0 ? range : 1.0) * 100.0;
    return range != 0 ? r : 50.0;
}

// The steady run of KD over the price columns from bar a to `limit` (every
// bar of the windows dated, a window of at most kShortWindow bars), the
// smoothed values of bar a - 1 in `*kPrev` and `*dPrev`. The windows'
// extremes come from blocks of n bars: the window of a bar is the tail of
// the block before (its extremes from that block's end, worked out once per
// block) and the head of the bar's own block (running as the block fills),
// so a bar costs a few comparisons whatever n is. Gives `limit`.
[[gnu::noinline]] int KdRun(const TAPriceColumns& cols, double* kc, double* dc, double* rc, int a, int limit, int n,
                            const KdStep& ks, const KdStep& ds, double* kPrev, double* dPrev) {
    const int* high = cols.High();
    const int* low = cols.Low();
    const int* close = cols.Close();
    double kk = *kPrev, dd = *dPrev;
    // The block in hand and the extremes of the block before from each of
    // its bars to its end.
    int blockHigh[kShortWindow], blockLow[kShortWindow], tailHigh[kShortWindow], tailLow[kShortWindow];
    const auto put = [&](int t, int h, int l) {
        const double rsv = RsvOf(close[t], h, l);
        kk = ks(kk, rsv);
        dd = ds(dd, kk);
        kc[t] = kk;
        dc[t] = dd;
        rc[t] = rsv;
    };
    const auto tails = [&] {
        tailHigh[n - 1] = blockHigh[n - 1];
        tailLow[n - 1] = blockLow[n - 1];
        for (int x = n - 2; x >= 0; --x) {
            tailHigh[x] = std::max(blockHigh[x], tailHigh[x + 1]);
            tailLow[x] = std::min(blockLow[x], tailLow[x + 1]);
        }
    };
    // The first block is the window of bar a.
    int h = INT_MIN, l = INT_MAX;
    for (int x = 0; x < n; ++x) {
        const int t = a - n + 1 + x;
        blockHigh[x] = PriceOf(high[t]);
        blockLow[x] = PriceOf(low[t]);
        h = std::max(h, blockHigh[x]);
        l = std::min(l, blockLow[x]);
    }
    put(a++, h, l);
    while (a < limit) {
        tails();
        // The next block, from bar a: a bar's window is the tail of the block
        // before from the bar one block back plus the head of this block.
        h = INT_MIN;
        l = INT_MAX;
        const int stop = std::min(limit, a + n - 1);
        for (int x = 0; a < stop; ++x, ++a) {
            blockHigh[x] = PriceOf(high[a]);
            blockLow[x] = PriceOf(low[a]);
            h = std::max(h, blockHigh[x]);
            l = std::min(l, blockLow[x]);
            put(a, std::max(tailHigh[x + 1], h), std::min(tailLow[x + 1], l));
        }
        if (a >= limit) break;
        // The last bar of the block: its window is the block itself.
        blockHigh[n - 1] = PriceOf(high[a]);
        blockLow[n - 1] = PriceOf(low[a]);
        put(a, std::max(h, blockHigh[n - 1]), std::min(l, blockLow[n - 1]));
        ++a;
    }
    *kPrev = kk;
    *dPrev = dd;
    return a;
}

#ifdef SORVIK_FOUR_BARS
using taformula::FourInts;

[[gnu::target("avx")]] inline __m128i FourAt(const int* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The highs (or lows) at[0..count-1] as PriceOf reads them, into to[].
[[gnu::target("avx")]] void PricesOf(const int* at, int count, int* to) {
    const __m128i missing = _mm_set1_epi32(INT_MIN);
    int x = 0;
    for (; x + 3 < count; x += 4) {
        const __m128i v = FourAt(at + x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_andnot_si128(_mm_cmpeq_epi32(v, missing), v));
    }
    for (; x < count; ++x) to[x] = PriceOf(at[x]);
}

// The steady run of KD over the price columns (as KdRun) four bars a step,
// for processors with AVX and windows of N bars. A stretch of up to 256
// bars and the N - 1 before it has its highs and lows read once (PriceOf);
// the four bars' windows are searched whole side by side, and their RSVs
// worked out side by side with the operations of RsvOf; K and D follow one
// bar after the other. Stops before the last (limit - a) % 4 bars; gives the
// first bar not stepped.
template <int N>
[[gnu::target("avx")]] int KdFour(const TAPriceColumns& cols, double* kc, double* dc, double* rc, int a, int limit,
                                  const KdStep& ks, const KdStep& ds, double* kPrev, double* dPrev) {
    constexpr int kStretch = 256;
    int hb[kStretch + N], lb[kStretch + N];
    const int* close = cols.Close();
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d hundred = _mm256_set1_pd(100.0), fifty = _mm256_set1_pd(50.0);
    double kk = *kPrev, dd = *dPrev;
    while (a + 3 < limit) {
        const int len = std::min(kStretch, (limit - a) & ~3);
        const int first = a - N + 1;   // hb[j] holds bar first + j
        PricesOf(cols.High() + first, len + N - 1, hb);
        PricesOf(cols.Low() + first, len + N - 1, lb);
        for (int j = 0; j < len; j += 4, a += 4) {
            __m128i h = FourAt(hb + j), l = FourAt(lb + j);
            for (int x = 1; x < N; ++x) {
                h = _mm_max_epi32(h, FourAt(hb + j + x));
                l = _mm_min_epi32(l, FourAt(lb + j + x));
            }
            const __m256d hd = _mm256_cvtepi32_pd(h), ld = _mm256_cvtepi32_pd(l);
            const __m256d range = _mm256_sub_pd(hd, ld);
            const __m256d flat = _mm256_cmp_pd(range, zero, _CMP_EQ_OQ);
            const __m256d r = _mm256_mul_pd(
                _mm256_div_pd(_mm256_sub_pd(FourInts(close + a), ld), _mm256_blendv_pd(range, one, flat)), hundred);
            _mm256_storeu_pd(rc + a, _mm256_blendv_pd(r, fifty, flat));
            for (int x = 0; x < 4; ++x) {
                kk = ks(kk, rc[a + x]);
                dd = ds(dd, kk);
                kc[a + x] = kk;
                dc[a + x] = dd;
            }
        }
    }
    *kPrev = kk;
    *dPrev = dd;
    return a;
}

using KdFourRun = int (*)(const TAPriceColumns&, double*, double*, double*, int, int, const KdStep&, const KdStep&,
                          double*, double*);
template <size_t... I>
constexpr std::array<KdFourRun, sizeof...(I)> KdFourRuns(std::index_sequence<I...>) {
    return {&KdFour<static_cast<int>(I) + 1>...};
}
// KdFour for windows of 1..kShortWindow bars.
constexpr std::array<KdFourRun, kShortWindow> kKdFour = KdFourRuns(std::make_index_sequence<kShortWindow>());
#endif

// Stochastic K, D and RSV over the slot arrays.
bool KDLines(const std::vector<TAKData>& bars, const TAPriceColumns* cols, TALineSet& out, int n, int k, int d,
             int from, int end) {
    double* kc = WriteColumn(out, 3, 0, from);
    double* dc = WriteColumn(out, 3, 1, from);
    double* rc = WriteColumn(out, 3, 2, from);
    const TAKData* b = bars.data();
    WindowExtreme<true> high;
    WindowExtreme<false> low;
    // The smoothed values of the last bar written, at index `at`.
    double kPrev = 50.0, dPrev = 50.0;
    int at = -2;
    auto prevOf = [&](const double* col, int a, double carried) {
        if (a < n - 1) return 50.0;
        if (at == a - 1) return carried;
        const int q = PrevWithIn(col, a);
        return q >= 0 && q >= n - 2 ? col[q] : 50.0;
    };
    const KdStep ks(k), ds(d);
    const auto rsvOf = RsvOf;
    // The last undated bar before the one in hand (-1 for none): a window
    // after it holds dated bars only.
    int undated = -1;
    for (int t = std::max(from - n + 1, 0); t < from; ++t)
        if (!Valid(b[t])) undated = t;
    for (int a = from; a < end; ++a) {
        if (a >= n - 1 && at == a - 1 && a - n + 1 > undated) {
            // The steady run: the values of the bar before at hand, every
            // bar of the window dated. A short window is searched whole at
            // each bar (no branch on the prices); a long one keeps its
            // extremes.
            double kk = kPrev, dd = dPrev;
            if (n <= kShortWindow) {
                if (cols) {
                    const int limit = std::min(end, cols->NextUndated(a));
#ifdef SORVIK_FOUR_BARS
                    const bool avx = TAFourBarSteps();
                    if (avx) a = kKdFour[static_cast<size_t>(n - 1)](*cols, kc, dc, rc, a, limit, ks, ds, &kk, &dd);
#endif
                    if (a < limit) a = KdRun(*cols, kc, dc, rc, a, limit, n, ks, ds, &kk, &dd);
                }
                for (; a < end && Valid(b[a]); ++a) {
                    int h = PriceOf(b[a - n + 1].high), l = PriceOf(b[a - n + 1].low);
                    for (int t = a - n + 2; t <= a; ++t) {
                        h = std::max(h, PriceOf(b[t].high));
                        l = std::min(l, PriceOf(b[t].low));
                    }
                    const double rsv = rsvOf(b[a].close, h, l);
                    kk = ks(kk, rsv);
                    dd = ds(dd, kk);
                    kc[a] = kk;
                    dc[a] = dd;
                    rc[a] = rsv;
                }
                high.at = low.at = -1;
            } else {
                for (; a < end && Valid(b[a]); ++a) {
                    const double h = high.Next(b, a - n + 1, a), l = low.Next(b, a - n + 1, a);
                    const double rsv = rsvOf(b[a].close, h, l);
                    kk = ks(kk, rsv);
                    dd = ds(dd, kk);
                    kc[a] = kk;
                    dc[a] = dd;
                    rc[a] = rsv;
                }
            }
            kPrev = kk;
            dPrev = dd;
            at = a - 1;
            if (a >= end) break;
        }
        const TAKData& bar = b[a];
        if (!Valid(bar)) {
            undated = a;
            continue;
        }
        double rsv = 50.0;
        if (a >= n - 1) {
            const double h = high.Next(b, a - n + 1, a), l = low.Next(b, a - n + 1, a);
            if (h != l) rsv = (bar.close - l) / (h - l) * 100.0;
        }
        if (a < n - 2) {
            kc[a] = kTAMissing;
            dc[a] = kTAMissing;
        } else {
            const double kk = ks(prevOf(kc, a, kPrev), rsv);
            const double dd = ds(prevOf(dc, a, dPrev), kk);
            kc[a] = kk;
            dc[a] = dd;
            kPrev = kk;
            dPrev = dd;
            at = a;
        }
        rc[a] = a >= n - 1 ? rsv : kTAMissing;
    }
    return true;
}

using taformula::TwoValues;

// The steady run of RSI from bar i (bar i - 1 dated): the smoothed rises
// and falls of both periods in `rise` and `fall`, one step per dated bar,
// the close column read up to the first undated bar. The lines are written
// at every bar, the rises and falls from bar `keep` on. Gives the first bar
// not stepped.
[[gnu::noinline]] int RsiRun(const TAKData* b, const TAPriceColumns* cols, double* const* lines, int i, int end,
                             int keep, TwoValues rn, TwoValues* rise, TwoValues* fall) {
    TwoValues r = *rise, f = *fall;
    const TwoValues one = {1.0, 1.0}, zero = {0.0, 0.0}, hundred = {100.0, 100.0};
    double* const l0 = lines[0];
    double* const l1 = lines[1];
    double* const u0 = lines[3];
    double* const u1 = lines[4];
    double* const d0 = lines[5];
    double* const d1 = lines[6];
    // One step of bar i by the change of its close.
    const auto step = [&](int change) {
        const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
        const TwoValues ups = {up, up}, downs = {down, down};
        r = r + (ups - r) * rn;
        f = f + (downs - f) * rn;
        const TwoValues s = r + f;
        const auto some = s != zero;
        const TwoValues q = r / (some ? s : one) * hundred;
        const TwoValues v = some ? q : zero;
        l0[i] = v[0];
        l1[i] = v[1];
        if (i >= keep) {
            u0[i] = r[0];
            u1[i] = r[1];
            d0[i] = f[0];
            d1[i] = f[1];
        }
    };
    if (cols) {
        const int* close = cols->Close();
        for (const int limit = std::min(end, cols->NextUndated(i)); i < limit; ++i) step(close[i] - close[i - 1]);
    }
    for (; i < end && Valid(b[i]); ++i) {
        AskAhead(b, i, end);
        step(b[i].close - b[i - 1].close);
    }
    *rise = r;
    *fall = f;
    return i;
}

// RSI of two periods over the slot arrays (the full computation).
bool RSILines(const std::vector<TAKData>& bars, const TAPriceColumns* cols, TALineSet& out, const int n[2],
              int end) {
    double* lines[7];
    for (unsigned k = 0; k < 7; ++k) lines[k] = WriteColumn(out, 7, k, 0);
    double* const* rsi = lines;
    double* const* rise = lines + 3;
    double* const* fall = lines + 5;
    const TAKData* b = bars.data();
    double r0 = 0, r1 = 0, f0 = 0, f1 = 0;
    const double rn0 = 1.0 / n[0], rn1 = 1.0 / n[1];
    auto put = [&](int i) {
        const double s0 = r0 + f0, s1 = r1 + f1;
        rsi[0][i] = i < n[0] ? kTAMissing : s0 == 0 ? 0.0 : r0 / s0 * 100.0;
        rsi[1][i] = i < n[1] ? kTAMissing : s1 == 0 ? 0.0 : r1 / s1 * 100.0;
        rise[0][i] = r0;
        rise[1][i] = r1;
        fall[0][i] = f0;
        fall[1][i] = f1;
    };
    int i = 0;
    while (i < end && !Valid(b[i])) ++i;
    if (i >= end) return true;
    r0 = f0 = b[n[0] - 1].close * 0.0025;
    r1 = f1 = b[n[1] - 1].close * 0.0025;
    put(i);
    int prev = i;
    const int longer = std::max(n[0], n[1]);
    // The smoothed rises and falls a tail continues from (CalcRSIFrom) are
    // stored for the last bars of the pass only.
    const int keep = taformula::KeepRunningFrom(end);
    for (++i; i < end; ++i) {
        if (i >= longer && prev == i - 1) {
            // The steady run: every bar dated and both lines shown.
            TwoValues r = {r0, r1}, f = {f0, f1};
            i = RsiRun(b, cols, lines, i, end, keep, TwoValues{rn0, rn1}, &r, &f);
            r0 = r[0], r1 = r[1], f0 = f[0], f1 = f[1];
            prev = i - 1;
            if (i >= end) break;
        }
        if (!Valid(b[i])) continue;
        const int change = b[i].close - b[prev].close;
        const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
        r0 = WilderStep(r0, up, rn0);
        f0 = WilderStep(f0, down, rn0);
        r1 = WilderStep(r1, up, rn1);
        f1 = WilderStep(f1, down, rn1);
        put(i);
        prev = i;
    }
    return true;
}

// The steady runs of MACD and the average true range are functions of their
// own (not inlined): inlined into the loops around them, their running
// values were kept in memory and reloaded after every store of a line.

#ifdef SORVIK_FOUR_BARS

// The steady run of MACD over the price columns from bar a to `stop`, four
// bars a step, for processors with AVX: the four prices side by side, the
// fast and the slow average side by side (one bar after the other), the
// four bars' differences, signal weights and lines side by side, the signal
// average one bar after the other. Each lane performs the operations of the
// one-by-one form (TAPriceColumns::Price, MacdStep), so the bits are the
// same. The averages of the bar before a come in and those of the last bar
// stepped go out in `avg`; gives the first bar not stepped.
[[gnu::target("avx")]] int MacdFour(const int* lo, const int* cl, const int* hi, double* dl, double* sl, double* ol,
                                    int a, int stop, const MacdWeights& w, double avg[3]) {
    const __m256d two = _mm256_set1_pd(2.0), quarter = _mm256_set1_pd(0.25);
    const __m256d af = _mm256_set1_pd(w.fast), as = _mm256_set1_pd(w.slow), ag = _mm256_set1_pd(w.signal);
    const __m128d keep = _mm_setr_pd(w.fastKeep, w.slowKeep);
    const double kg = w.signalKeep;
    __m128d both = _mm_setr_pd(avg[0], avg[1]);   // the fast and the slow average
    double signal = avg[2];
    for (; a + 3 < stop; a += 4) {
        const __m256d mid = _mm256_mul_pd(
            _mm256_add_pd(_mm256_add_pd(FourInts(lo + a), _mm256_mul_pd(two, FourInts(cl + a))), FourInts(hi + a)),
            quarter);
        const __m256d price = taformula::MissingToZero(mid);
        // Each bar's price times both weights: bars 0 and 2 in `even`, 1 and 3 in `odd`.
        const __m256d pf = _mm256_mul_pd(price, af), ps = _mm256_mul_pd(price, as);
        const __m256d even = _mm256_unpacklo_pd(pf, ps), odd = _mm256_unpackhi_pd(pf, ps);
        const __m128d b0 = _mm_add_pd(_mm_mul_pd(both, keep), _mm256_castpd256_pd128(even));
        const __m128d b1 = _mm_add_pd(_mm_mul_pd(b0, keep), _mm256_castpd256_pd128(odd));
        const __m128d b2 = _mm_add_pd(_mm_mul_pd(b1, keep), _mm256_extractf128_pd(even, 1));
        both = _mm_add_pd(_mm_mul_pd(b2, keep), _mm256_extractf128_pd(odd, 1));
        const __m256d x = _mm256_insertf128_pd(_mm256_castpd128_pd256(b0), b2, 1);
        const __m256d y = _mm256_insertf128_pd(_mm256_castpd128_pd256(b1), both, 1);
        const __m256d dif = _mm256_sub_pd(_mm256_unpacklo_pd(x, y), _mm256_unpackhi_pd(x, y));
        const __m256d weighted = _mm256_mul_pd(dif, ag);
        const __m128d w01 = _mm256_castpd256_pd128(weighted), w23 = _mm256_extractf128_pd(weighted, 1);
        const double s0 = signal * kg + _mm_cvtsd_f64(w01);
        const double s1 = s0 * kg + _mm_cvtsd_f64(_mm_unpackhi_pd(w01, w01));
        const double s2 = s1 * kg + _mm_cvtsd_f64(w23);
        signal = s2 * kg + _mm_cvtsd_f64(_mm_unpackhi_pd(w23, w23));
        const __m256d sig = _mm256_setr_pd(s0, s1, s2, signal);
        _mm256_storeu_pd(dl + a, dif);
        _mm256_storeu_pd(sl + a, sig);
        _mm256_storeu_pd(ol + a, _mm256_sub_pd(dif, sig));
    }
    avg[0] = _mm_cvtsd_f64(both);
    avg[1] = _mm_cvtsd_f64(_mm_unpackhi_pd(both, both));
    avg[2] = signal;
    return a;
}
#endif

// The steady run of MACD from bar a, the averages of bar a - 1 in
// `avg` (fast, slow, signal): one step per dated bar at its price (H + 2C +
// L) / 4, the price columns read up to the first undated bar. The three
// lines are written at every bar, the averages from bar `keep` on. Gives the
// first bar not stepped.
[[gnu::noinline]] int MacdRun(const TAKData* b, const TAPriceColumns* cols, double* const* col, int a, int end,
                              int keep, const MacdWeights& w, double avg[3]) {
    const double af = w.fast, as = w.slow, ag = w.signal;
    const double kf = w.fastKeep, ks = w.slowKeep, kg = w.signalKeep;
    double fast = avg[0], slow = avg[1], signal = avg[2];
    double* const dl = col[0];
    double* const sl = col[1];
    double* const ol = col[2];
    double* const fa = col[3];
    double* const sa = col[4];
    double* const ga = col[5];
    if (cols) {
        const int limit = std::min(end, cols->NextUndated(a));
#ifdef __SSE2__
        // Two bars a step, each lane with the operations of the one-by-one
        // form: the prices of both bars side by side (TAPriceColumns::Price),
        // the fast and the slow average side by side (one bar after the
        // other), so both bars' differences come out side by side; the signal
        // average one bar after the other; the lines of both bars side by
        // side. The bars before `keep` (all but the last few) store the lines
        // only.
        const int* const lo = cols->Low();
        const int* const cl = cols->Close();
        const int* const hi = cols->High();
#ifdef SORVIK_FOUR_BARS
        const bool avx = TAFourBarSteps();
        if (avx) {
            avg[0] = fast, avg[1] = slow, avg[2] = signal;
            a = MacdFour(lo, cl, hi, dl, sl, ol, a, std::min(limit, keep), w, avg);
            fast = avg[0], slow = avg[1], signal = avg[2];
        }
#endif
        const TwoValues two = {2.0, 2.0}, quarter = {0.25, 0.25};
        const TwoValues missing = {kTAMissing, kTAMissing}, zero = {0.0, 0.0};
        const TwoValues keepBoth = {kf, ks}, weightBoth = {af, as}, signalWeight = {ag, ag};
        TwoValues both = {fast, slow};   // the fast and the slow average
        // Bars at and at + 1 at their prices.
        auto step = [&](int at, TwoValues price, bool kept) {
            const TwoValues p0 = {price[0], price[0]}, p1 = {price[1], price[1]};
            const TwoValues both0 = both * keepBoth + p0 * weightBoth;
            both = both0 * keepBoth + p1 * weightBoth;
            const TwoValues fasts = {both0[0], both[0]}, slows = {both0[1], both[1]};
            const TwoValues dif = fasts - slows, weighted = dif * signalWeight;
            const double signal0 = signal * kg + weighted[0];
            signal = signal0 * kg + weighted[1];
            const TwoValues sig = {signal0, signal};
            taformula::StoreTwo(dl + at, dif);
            taformula::StoreTwo(sl + at, sig);
            taformula::StoreTwo(ol + at, dif - sig);
            if (kept) {
                if (at >= keep) fa[at] = both0[0], sa[at] = both0[1], ga[at] = signal0;
                if (at + 1 >= keep) fa[at + 1] = both[0], sa[at + 1] = both[1], ga[at + 1] = signal;
            }
        };
        auto pricesAt = [&](int at) {
            const TwoValues mid = (taformula::IntsTwo(lo + at) + two * taformula::IntsTwo(cl + at) +
                                   taformula::IntsTwo(hi + at)) * quarter;
            return mid == missing ? zero : mid;
        };
        for (const int stop = std::min(limit, keep); a + 1 < stop; a += 2) step(a, pricesAt(a), false);
        for (; a + 1 < limit; a += 2) step(a, pricesAt(a), true);
        fast = both[0];
        slow = both[1];
#endif
        for (; a < limit; ++a) {
            const double price = cols->Price(static_cast<size_t>(a), 4);
            fast = MacdStep(fast, price, af, kf);
            slow = MacdStep(slow, price, as, ks);
            const double dif = fast - slow;
            signal = MacdStep(signal, dif, ag, kg);
            dl[a] = dif;
            sl[a] = signal;
            ol[a] = dif - signal;
            if (a >= keep) fa[a] = fast, sa[a] = slow, ga[a] = signal;
        }
    }
    for (; a < end && Valid(b[a]); ++a) {
        AskAhead(b, a, end);
        const double price = GetPriceByType(b[a], 4);
        fast = MacdStep(fast, price, af, kf);
        slow = MacdStep(slow, price, as, ks);
        const double dif = fast - slow;
        signal = MacdStep(signal, dif, ag, kg);
        dl[a] = dif;
        sl[a] = signal;
        ol[a] = dif - signal;
        if (a >= keep) fa[a] = fast, sa[a] = slow, ga[a] = signal;
    }
    avg[0] = fast;
    avg[1] = slow;
    avg[2] = signal;
    return a;
}

// MACD over the slot arrays.
bool MACDLines(const std::vector<TAKData>& bars, const TAPriceColumns* cols, TALineSet& out, int f, int s, int g,
               int from, int end) {
    const TAKData* b = bars.data();
    out.EnsureSlots(6);
    // A tail continues from the averages of the last dated bar before it.
    int before = from - 1;
    while (before >= 0 && before < end && !Valid(b[before])) --before;
    if (before >= 0 && before < end && out.GetValue(static_cast<size_t>(before), 5) == kTAMissing) return false;
    double* col[6];
    for (unsigned k = 0; k < 6; ++k) col[k] = WriteColumn(out, 6, k, from);
    const int shown = std::max(f, s);
    const int keep = taformula::KeepRunningFrom(end);
    const MacdWeights w(f, s, g);
    const double af = w.fast, as = w.slow, ag = w.signal;
    const double kf = w.fastKeep, ks = w.slowKeep, kg = w.signalKeep;
    // The averages of the last bar written, at index `at`.
    double avg[3] = {0, 0, 0};
    int at = -2;
    for (int a = from; a < end; ++a) {
        if (a >= shown && at == a - 1) {
            // The steady run: the averages of the bar before at hand, every
            // bar dated and every line shown.
            a = MacdRun(b, cols, col, a, end, keep, w, avg);
            at = a - 1;
            if (a >= end) break;
        }
        if (!Valid(b[a])) continue;
        const double price = GetPriceByType(b[a], 4);
        double fast = price, slow = price, dif = 0.0, signal = 0.0;
        int q = -1;
        if (a > 0) {
            if (at >= from) {
                // The last dated bar before this one, written by this pass.
                q = at;
            } else {
                q = PrevWithIn(col[5], a);
                if (q >= 0) avg[0] = col[3][q], avg[1] = col[4][q], avg[2] = col[5][q];
            }
        }
        if (q >= 0) {
            fast = MacdStep(avg[0], price, af, kf);
            slow = MacdStep(avg[1], price, as, ks);
            dif = fast - slow;
            signal = MacdStep(avg[2], dif, ag, kg);
        }
        const bool show = a >= shown;
        col[0][a] = show ? dif : kTAMissing;
        col[1][a] = show ? signal : kTAMissing;
        col[2][a] = show ? dif - signal : kTAMissing;
        col[3][a] = fast;
        col[4][a] = slow;
        col[5][a] = signal;
        avg[0] = fast;
        avg[1] = slow;
        avg[2] = signal;
        at = a;
    }
    return true;
}

// The factor that turns a sum of n true ranges into their mean, worked out
// once per computation: a multiplication a bar instead of a division (the
// product is within a rounding or two of the quotient). Both forms use it.
inline double AtrScale(int n) { return 1.0 / n; }

// The true range of bar j as the point form keeps it in slot 3: missing for
// an undated bar and for a bar after an undated one.
inline double TrueRangeAt(const TAKData* b, int j) {
    const TAKData& bar = b[j];
    if (!Valid(bar) || (j > 0 && !Valid(b[j - 1]))) return kTAMissing;
    double c = static_cast<double>(bar.high) - bar.low;
    if (j >= 1) {
        const double pc = b[j - 1].close;
        c = std::max({c, std::fabs(pc - bar.high), std::fabs(pc - bar.low)});
    }
    return c;
}

// The true range of a bar from its high and low and the close before,
// worked out among the integer prices (the same number as TrueRangeAt).
inline double TrueRange(int64_t h, int64_t l, int64_t pc) {
    const int64_t up = pc > h ? pc - h : h - pc, down = pc > l ? pc - l : l - pc;
    return static_cast<double>(std::max(h - l, std::max(up, down)));
}

// The last true ranges of a steady run, by bar index modulo a power of two
// above the period: what leaves the window is read back from here rather
// than from the range slots, which a long run does not write.
struct RangeRing {
    explicit RangeRing(int n) {
        size_t size = 1;
        while (size <= static_cast<size_t>(n)) size *= 2;
        v.assign(size, 0.0);
        mask = static_cast<int>(size - 1);
    }
    double& operator[](int i) { return v[static_cast<size_t>(i & mask)]; }
    std::vector<double> v;
    int mask;
};

// Bars stepped before the averages of a stretch are divided out (their
// sums wait in the average slots, in the first-level cache).
constexpr int kAtrStretch = 256;

// The true ranges of `count` bars from their highs, lows and the closes
// before, as TrueRangeAt works them out.
void TrueRanges(const int* high, const int* low, const int* closeBefore, int count, double* out) {
    for (int t = 0; t < count; ++t) {
        const double h = high[t], l = low[t], pc = closeBefore[t];
        const double up = std::fabs(pc - h), down = std::fabs(pc - l);
        out[t] = std::max(h - l, std::max(up, down));
    }
}

// The averages of `count` sums in place: sum times 1/n, a missing sum
// kept. Two sums a multiplication (the same products as one by one).
void ScaleSums(double* v, int count, double inv) {
    int t = 0;
#ifdef __SSE2__
    const __m128d f = _mm_set1_pd(inv), missing = _mm_set1_pd(kTAMissing);
    for (; t + 2 <= count; t += 2) {
        const __m128d s = _mm_loadu_pd(v + t);
        const __m128d present = _mm_cmpneq_pd(s, missing);
        const __m128d q = _mm_mul_pd(s, f);
        _mm_storeu_pd(v + t, _mm_or_pd(_mm_and_pd(present, q), _mm_andnot_pd(present, missing)));
    }
#endif
    for (; t < count; ++t) v[t] = v[t] != kTAMissing ? v[t] * inv : kTAMissing;
}

// The window sums of a stretch of bars and their averages, two bars a step:
// `range` holds the n ranges before the stretch and then its `count` ranges,
// so the range leaving the window of bar t is range[t] and the one coming in
// range[n + t]. The sums are whole numbers below 2^53, so the two lanes'
// sums (the sum before plus the first change, plus both changes) are the
// sums one by one give, and each average is its sum times 1/n as ScaleSums
// gives it. Gives the sum of the stretch's last bar.
double WindowAverages(const double* range, int n, int count, double sum, double inv, double* avg) {
    int t = 0;
#ifdef __SSE2__
    const __m128d f = _mm_set1_pd(inv), missing = _mm_set1_pd(kTAMissing), zero = _mm_setzero_pd();
    __m128d carried = _mm_set1_pd(sum);
    for (; t + 2 <= count; t += 2) {
        const __m128d change = _mm_sub_pd(_mm_loadu_pd(range + n + t), _mm_loadu_pd(range + t));
        // {d0, d0 + d1}: each lane's change since the sum before the pair.
        const __m128d both = _mm_add_pd(change, _mm_unpacklo_pd(zero, change));
        const __m128d sums = _mm_add_pd(carried, both);
        const __m128d present = _mm_cmpneq_pd(sums, missing);
        const __m128d q = _mm_mul_pd(sums, f);
        _mm_storeu_pd(avg + t, _mm_or_pd(_mm_and_pd(present, q), _mm_andnot_pd(present, missing)));
        carried = _mm_unpackhi_pd(sums, sums);
    }
    sum = _mm_cvtsd_f64(carried);
#endif
    for (; t < count; ++t) {
        sum = sum + (range[n + t] - range[t]);
        avg[t] = sum != kTAMissing ? sum * inv : kTAMissing;
    }
    return sum;
}

// The steady run of the average true range from bar i (bars i - 1 and i
// dated, the sum of bar i - 1 in `*carried`): one step per dated bar, the
// price columns read up to the first undated one. The ring holds the ranges
// of the n bars before i (as TrueRangeAt gives them, a missing one as 0).
// The ranges are whole numbers and so are their sums (exact below 2^53), so
// adding the range in less the range out gives the sum the point form
// gives. The ranges and sums are stored from bar `keep` on. Gives the first
// bar not stepped.
[[gnu::noinline]] int AtrRun(const TAKData* b, const TAPriceColumns* cols, RangeRing& ring, double* avg,
                             double* trs, double* sums, int i, int n, int end, int keep, double* carried) {
    double sum = *carried;
    const double inv = AtrScale(n);
    if (cols) {
        const int* high = cols->High();
        const int* low = cols->Low();
        const int* close = cols->Close();
        // A stretch at a time: its true ranges side by side (whole vector
        // registers) after the n ranges before it, then the sums and the
        // averages two bars a step; the stretch's last n ranges move to the
        // front for the next one. A stretch of at least twice the period
        // keeps that move short.
        const int stretch = std::max(kAtrStretch, 2 * n);
        std::vector<double> range(static_cast<size_t>(n + stretch));
        for (int t = 0; t < n; ++t) range[static_cast<size_t>(t)] = ring[i - n + t];
        double* const r = range.data();
        const int limit = std::min(end, cols->NextUndated(i));
        while (i < limit) {
            const int first = i, count = std::min(limit - i, stretch);
            TrueRanges(high + first, low + first, close + first - 1, count, r + n);
            // The bars whose ranges and sums are kept go one by one.
            const int fast = std::clamp(keep - first, 0, count);
            sum = WindowAverages(r, n, fast, sum, inv, avg + first);
            for (int t = fast; t < count; ++t) {
                const double c = r[n + t];
                sum = sum + (c - r[t]);
                avg[first + t] = sum != kTAMissing ? sum * inv : kTAMissing;
                trs[first + t] = c, sums[first + t] = sum;
            }
            i += count;
            std::memmove(r, r + count, sizeof(double) * static_cast<size_t>(n));
        }
        for (int t = 0; t < n; ++t) ring[i - n + t] = r[t];
    }
    for (bool dated = true; dated && i < end;) {
        const int first = i;
        for (const int stop = std::min(end, i + kAtrStretch); i < stop; ++i) {
            if (!Valid(b[i])) {
                dated = false;
                break;
            }
            AskAhead(b, i, end);
            const double c = TrueRange(b[i].high, b[i].low, b[i - 1].close);
            sum = sum + (c - ring[i - n]);
            ring[i] = c;
            avg[i] = sum;
            if (i >= keep) trs[i] = c, sums[i] = sum;
        }
        ScaleSums(avg + first, i - first, inv);
    }
    *carried = sum;
    return i;
}

// The average true range over the slot arrays, in one pass.
bool ATRLines(const std::vector<TAKData>& bars, const TAPriceColumns* cols, TALineSet& out, int n, int from,
              int end) {
    out.EnsureSlots(5);
    // A tail continues from the sum of the bar before it.
    if (from > 0 && from <= end && out.GetValue(static_cast<size_t>(from - 1), 4) == kTAMissing) return false;
    double* avg = WriteColumn(out, 5, 0, from);
    double* trs = WriteColumn(out, 5, 3, from);
    double* sums = WriteColumn(out, 5, 4, from);
    const TAKData* b = bars.data();
    const int keep = taformula::KeepRunningFrom(end);
    // Sums of whole numbers stay exact below 2^53: ranges of 32-bit prices
    // over windows shorter than 2^20 bars.
    const bool exact = n < (1 << 20);
    RangeRing ring(exact ? n : 0);
    double prevSum = from > 0 ? sums[from - 1] : kTAMissing;
    const double inv = AtrScale(n);
    for (int i = from; i < end; ++i) {
        if (exact && i >= n && prevSum != kTAMissing && Valid(b[i - 1]) && Valid(b[i])) {
            for (int t = i - n; t < i; ++t) {
                const double r = TrueRangeAt(b, t);
                ring[t] = r != kTAMissing ? r : 0.0;
            }
            i = AtrRun(b, cols, ring, avg, trs, sums, i, n, end, keep, &prevSum);
            if (i >= end) break;
        }
        const double c = TrueRangeAt(b, i);
        if (c == kTAMissing) {
            avg[i] = kTAMissing;
            trs[i] = kTAMissing;
            sums[i] = prevSum;
            continue;
        }
        double sum = i == 0 || prevSum == kTAMissing ? c : prevSum + c;
        if (i >= n && prevSum != kTAMissing) {
            const double drop = TrueRangeAt(b, i - n);
            if (drop != kTAMissing) sum -= drop;
        }
        avg[i] = i >= n - 1 && sum != kTAMissing ? sum * inv : kTAMissing;
        trs[i] = c;
        sums[i] = sum;
        prevSum = sum;
    }
    return true;
}

} // namespace

double GetHighest(const std::vector<TAKData>& bars, int first, int end, int type) {
    if (static_cast<int>(bars.size()) < end) return kTAMissing;
    if (first >= end) return kEmptyHigh;
    double best = -DBL_MAX;
    bool found = false;
    for (int i = std::max(first, 0); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        const double v = GetPriceByType(b, type);
        if (v >= best) best = v, found = true;
    }
    return found ? best : kEmptyHigh;
}

double GetLowest(const std::vector<TAKData>& bars, int first, int end, int type) {
    if (static_cast<int>(bars.size()) < end) return kTAMissing;
    double best = kEmptyLow;
    for (int i = std::max(first, 0); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        const double v = GetPriceByType(b, type);
        if (v <= best) best = v;
    }
    return best;
}

// ---- stochastic family ----------------------------------------------------------------------

template <class Points>
bool CalcKD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
            int to, const TAPriceColumns* columns) {
    int n, k, d;
    if (!KDParams(bars, params, true, &n, &k, &d) || from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return KDLines(bars, columns, out, n, k, d, from, end);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        auto&& p = Pt(out, a);
        const double rsv = Rsv(bars, a, n, 50.0);
        if (a < n - 2) {
            p.SetValue(kTAMissing, 0);
            p.SetValue(kTAMissing, 1);
        } else {
            const double kk = KdStep(k)(PrevSmoothed(out, a, n, 0), rsv);
            const double dd = KdStep(d)(PrevSmoothed(out, a, n, 1), kk);
            p.SetValue(kk, 0);
            p.SetValue(dd, 1);
        }
        p.SetValue(a >= n - 1 ? rsv : kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcKSmooth(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
           int to) {
    int n, k, d;
    if (!KDParams(bars, params, false, &n, &k, &d) || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        auto&& p = Pt(out, a);
        const double rsv = Rsv(bars, a, n, 50.0);
        if (a < n - 2) {
            p.SetValue(kTAMissing, 0);
            p.SetValue(kTAMissing, 1);
        } else {
            p.SetValue(rsv, 0);
            p.SetValue(KdStep(k)(PrevSmoothed(out, a, n, 1), rsv), 1);
        }
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcKDJ(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to) {
    int n, k, d;
    if (!KDParams(bars, params, true, &n, &k, &d) || from < 0) return false;
    const int mode = Param(params, 3);
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        auto&& p = Pt(out, a);
        const double rsv = Rsv(bars, a, n, 50.0);
        if (a < n - 2) {
            for (unsigned s = 0; s < 4; ++s) p.SetValue(kTAMissing, s);
            continue;
        }
        const double kk = KdStep(k)(PrevSmoothed(out, a, n, 0), rsv);
        const double dd = KdStep(d)(PrevSmoothed(out, a, n, 1), kk);
        p.SetValue(kk, 0);
        p.SetValue(dd, 1);
        p.SetValue(mode == 1 ? 3 * kk - 2 * dd : mode == 2 ? 3 * dd - 2 * kk : kTAMissing, 2);
        p.SetValue(a >= n - 1 ? rsv : kTAMissing, 3);
    }
    return true;
}

template <class Points>
bool CalcRSV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        auto&& p = Pt(out, a);
        p.SetValue(Rsv(bars, a, n, kTAMissing), 0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcWilliamsR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (b.date == 0) continue;
        for (unsigned j = 0; j < 3; ++j) {
            const int w = Param(params, j);
            double v = kTAMissing;
            if (w >= 1 && a >= w - 1) {
                double h = Bar(bars, a - w + 1).high, l = Bar(bars, a - w + 1).low;
                for (int i = a - w + 2; i <= a; ++i) {
                    h = std::max(h, static_cast<double>(Bar(bars, i).high));
                    l = std::min(l, static_cast<double>(Bar(bars, i).low));
                }
                v = h == l ? -50.0 : (h - b.close) / (h - l) * -100.0;
            }
            Pt(out, a).SetValue(v, j);
        }
    }
    return true;
}

// ---- RSI --------------------------------------------------------------------------------------

namespace {

// One RSI step at bar i from the means in rise[2] and fall[2].
template <class Points>
void RsiStep(const std::vector<TAKData>& bars, Points& out, int i, int prevBar, const int n[2],
             double rise[2], double fall[2]) {
    auto&& p = Pt(out, i);
    if (prevBar >= 0) {
        const int change = Bar(bars, i).close - Bar(bars, prevBar).close;
        const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
        for (int j = 0; j < 2; ++j) {
            const double rn = 1.0 / n[j];
            rise[j] = WilderStep(rise[j], up, rn);
            fall[j] = WilderStep(fall[j], down, rn);
        }
    }
    for (unsigned j = 0; j < 2; ++j) {
        const double sum = rise[j] + fall[j];
        double rsi = sum == 0 ? 0.0 : rise[j] / sum * 100.0;
        p.SetValue(i < n[j] ? kTAMissing : rsi, j);
        p.SetValue(rise[j], 3 + j);
        p.SetValue(fall[j], 5 + j);
    }
    p.SetValue(kTAMissing, 2);
}

int PrevValidBar(const std::vector<TAKData>& bars, int i) {
    for (int k = i - 1; k >= 0; --k)
        if (Valid(Bar(bars, k))) return k;
    return -1;
}

} // namespace

template <class Points>
bool CalcRSI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
             const TAPriceColumns* columns) {
    const int n[2] = {Param(params, 0), Param(params, 1)};
    if (bars.empty() || n[0] <= 0 || n[1] <= 0) return false;
    const int count = static_cast<int>(bars.size());
    if (count < std::max(n[0], n[1])) return true;
    const int end = End(bars, out, count);
    if constexpr (std::is_same_v<Points, TALineSet>) return RSILines(bars, columns, out, n, end);
    double rise[2] = {0, 0}, fall[2] = {0, 0};
    int prev = -1;
    for (int i = 0; i < end; ++i) {
        if (!Valid(Bar(bars, i))) continue;
        if (prev < 0) {
            for (int j = 0; j < 2; ++j) rise[j] = fall[j] = Bar(bars, n[j] - 1).close * 0.0025;
        }
        RsiStep(bars, out, i, prev, n, rise, fall);
        prev = i;
    }
    return true;
}

template <class Points>
bool CalcRSIFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                 int from, int to) {
    const int n[2] = {Param(params, 0), Param(params, 1)};
    if (bars.empty() || n[0] <= 0 || n[1] <= 0 || from <= 0) return false;
    if (static_cast<int>(bars.size()) < std::max(n[0], n[1])) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        if (!Valid(Bar(bars, i))) continue;
        const int prevBar = PrevValidBar(bars, i);
        if (prevBar < 0) return false;
        const auto& q = out[static_cast<size_t>(prevBar)];
        double rise[2] = {q.GetValue(3), q.GetValue(4)}, fall[2] = {q.GetValue(5), q.GetValue(6)};
        if (rise[0] == kTAMissing || rise[1] == kTAMissing || fall[0] == kTAMissing || fall[1] == kTAMissing)
            return false;
        RsiStep(bars, out, i, prevBar, n, rise, fall);
    }
    return true;
}

// ---- MACD -------------------------------------------------------------------------------------

template <class Points>
bool CalcMACD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
              int from, int to, const TAPriceColumns* columns) {
    const int f = Param(params, 0), s = Param(params, 1), g = Param(params, 2);
    if (bars.empty() || f <= 0 || s <= 0 || g <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return MACDLines(bars, columns, out, f, s, g, from, end);
    const int shown = std::max(f, s);
    const MacdWeights w(f, s, g);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double price = GetPriceByType(Bar(bars, a), 4);
        double fast = price, slow = price, dif = 0.0, signal = 0.0;
        const int k = a > 0 ? PrevWith(out, a, 5) : -1;
        if (k >= 0) {
            const auto& q = out[static_cast<size_t>(k)];
            fast = MacdStep(q.GetValue(3), price, w.fast, w.fastKeep);
            slow = MacdStep(q.GetValue(4), price, w.slow, w.slowKeep);
            dif = fast - slow;
            signal = MacdStep(q.GetValue(5), dif, w.signal, w.signalKeep);
        }
        auto&& p = Pt(out, a);
        const bool show = a >= shown;
        p.SetValue(show ? dif : kTAMissing, 0);
        p.SetValue(show ? signal : kTAMissing, 1);
        p.SetValue(show ? dif - signal : kTAMissing, 2);
        p.SetValue(fast, 3);
        p.SetValue(slow, 4);
        p.SetValue(signal, 5);
    }
    return true;
}

// ---- directional movement ----------------------------------------------------------------------

namespace {

// Seeds point 0 (bar 0 dated).
template <class Points>
void DmiSeed(const std::vector<TAKData>& bars, Points& out) {
    auto&& p = Pt(out, 0);
    const float dm = static_cast<float>(Bar(bars, 0).close * 0.0001);
    const float tr = static_cast<float>(Bar(bars, 0).close * 0.0005);
    p.SetValue(20.0, 3);
    p.SetValue(dm, 4);
    p.SetValue(dm, 5);
    p.SetValue(tr, 6);
}

// The bars from..end-1 continued from the last computed point; a bar is
// computed only when it and the bar before it are dated. Points before bar
// n-1 get no lines. False when no earlier point holds the means.
template <class Points>
bool DmiSteps(const std::vector<TAKData>& bars, Points& out, int n, int from, int end) {
    for (int i = std::max(from, 1); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        const TAKData& pb = Bar(bars, i - 1);
        if (!Valid(b) || !Valid(pb)) continue;
        const int k = PrevWith(out, i, 6);
        if (k < 0) return false;
        const auto& q = out[static_cast<size_t>(k)];
        float plusAvg = static_cast<float>(q.GetValue(4)), minusAvg = static_cast<float>(q.GetValue(5));
        float trAvg = static_cast<float>(q.GetValue(6));
        const double prevAdx = q.GetValue(3);
        double up = static_cast<double>(b.high) - pb.high, down = static_cast<double>(pb.low) - b.low;
        up = std::max(up, 0.0);
        down = std::max(down, 0.0);
        const double plusDM = up > down ? up : 0.0, minusDM = down > up ? down : 0.0;
        double tr;
        if (pb.close > b.high) tr = static_cast<double>(pb.close) - b.low;
        else if (pb.close < b.low) tr = static_cast<double>(b.high) - pb.close;
        else tr = static_cast<double>(b.high) - b.low;
        plusAvg += static_cast<float>((plusDM - plusAvg) / n);
        minusAvg += static_cast<float>((minusDM - minusAvg) / n);
        trAvg += static_cast<float>((tr - trAvg) / n);
        const double plusDI = plusAvg * 100.0 / trAvg, minusDI = minusAvg * 100.0 / trAvg;
        const double sum = plusDI + minusDI;
        // DX in single precision, as the means.
        const double dx = sum == 0 ? 0.0 : static_cast<float>(std::fabs(plusDI - minusDI) * 100.0 / sum);
        const double adx = prevAdx + (dx - prevAdx) / n;
        auto&& p = Pt(out, i);
        const bool show = i >= n - 1;
        p.SetValue(show ? plusDI : kTAMissing, 0);
        p.SetValue(show ? minusDI : kTAMissing, 1);
        p.SetValue(show ? adx : kTAMissing, 2);
        p.SetValue(adx, 3);
        p.SetValue(plusAvg, 4);
        p.SetValue(minusAvg, 5);
        p.SetValue(trAvg, 6);
    }
    return true;
}

// The oscillator's lines from the DMI lines of the points from..end-1.
template <class Points>
void DIOscLines(const std::vector<TAKData>& bars, Points& out, int n, int from, int end) {
    for (int i = std::max(from, n - 1); i < end; ++i) {
        if (!Valid(Bar(bars, i))) continue;
        auto&& p = Pt(out, i);
        const double plus = p.GetValue(0), minus = p.GetValue(1);
        if (plus == kTAMissing || minus == kTAMissing) continue;
        p.SetValue(plus - minus, 0);
        p.SetValue(plus, 1);
        p.SetValue(minus, 2);
    }
}

template <class Points>
bool DmiFull(const std::vector<TAKData>& bars, Points& out, int n) {
    const int end = End(bars, out, static_cast<int>(bars.size()));
    if (end <= 0 || !Valid(Bar(bars, 0))) return true;   // nothing to start from
    DmiSeed(bars, out);
    DmiSteps(bars, out, n, 1, end);
    return true;
}

} // namespace

template <class Points>
bool CalcDMI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0) return false;
    return DmiFull(bars, out, n);
}

template <class Points>
bool CalcDMIFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                 int from, int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0 || from <= 0 || static_cast<int>(bars.size()) < n) return false;
    return DmiSteps(bars, out, n, from, End(bars, out, to));
}

template <class Points>
bool CalcDMIDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0) return false;
    DmiFull(bars, out, n);
    DIOscLines(bars, out, n, 0, End(bars, out, static_cast<int>(bars.size())));
    return true;
}

template <class Points>
bool CalcDMIDiffFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0 || from <= 0 || static_cast<int>(bars.size()) < n) return false;
    const int end = End(bars, out, to);
    if (!DmiSteps(bars, out, n, from, end)) return false;
    DIOscLines(bars, out, n, from, end);
    return true;
}

// ---- smoothed rates ----------------------------------------------------------------------------

template <class Points>
bool CalcATR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to, const TAPriceColumns* columns) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    if constexpr (std::is_same_v<Points, TALineSet>) return ATRLines(bars, columns, out, n, from, end);
    // The true range with a lag of one bar; an undated bar and a bar after
    // an undated one have none (their slot 0 is cleared, so that the pass
    // below never takes a value left from an earlier computation for one).
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b)) {
            Pt(out, a).SetValue(kTAMissing, 0);
            continue;
        }
        double tr = static_cast<double>(b.high) - b.low;
        if (a >= 1) {
            const TAKData& p = Bar(bars, a - 1);
            if (!Valid(p)) {
                Pt(out, a).SetValue(kTAMissing, 0);
                continue;
            }
            tr = std::max({tr, std::fabs(static_cast<double>(p.close) - b.high),
                           std::fabs(static_cast<double>(p.close) - b.low)});
        }
        auto&& q = Pt(out, a);
        q.SetValue(tr, 0);
        q.SetValue(kTAMissing, 1);
        q.SetValue(kTAMissing, 2);
    }
    // Its average with the running sum in the points; a missing true range
    // adds nothing and subtracts nothing when it leaves the window.
    const double inv = AtrScale(n);
    for (int i = from; i < end; ++i) {
        auto&& q = Pt(out, i);
        const double c = q.GetValue(0);
        const double prevSum = i > 0 ? V(out, i - 1, 4) : kTAMissing;
        if (c == kTAMissing) {
            q.SetValue(kTAMissing, 0);
            q.SetValue(c, 3);
            q.SetValue(prevSum, 4);
            continue;
        }
        double sum;
        if (i == 0) sum = c;
        else if (prevSum == kTAMissing) sum = c;
        else sum = prevSum + c;
        if (i >= n && prevSum != kTAMissing) {
            const double drop = V(out, i - n, 3);
            if (drop != kTAMissing) sum -= drop;
        }
        q.SetValue(i >= n - 1 && sum != kTAMissing ? sum * inv : kTAMissing, 0);
        q.SetValue(c, 3);
        q.SetValue(sum, 4);
    }
    return true;
}

template <class Points>
bool CalcROC(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to) {
    const int b = Param(params, 0), c = Param(params, 1);
    if (bars.empty() || b <= 0 || c <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        auto&& p = Pt(out, a);
        if (a < b || !Valid(Bar(bars, a)) || !Valid(Bar(bars, a - b))) {
            for (unsigned s = 0; s < 3; ++s) p.SetValue(kTAMissing, s);
            continue;
        }
        const double base = Bar(bars, a - b).close;
        const double r = base == 0 ? 0.0 : (Bar(bars, a).close - base) / base;
        const int k = a > b ? PrevWith(out, a, 2) : -1;
        const double avg = k < 0 ? r : ((c - 1) * V(out, k, 2) + 2 * r) / (c + 1);
        p.SetValue(r, 0);
        p.SetValue(a >= b + c ? avg : kTAMissing, 1);
        p.SetValue(avg, 2);
    }
    return true;
}

namespace {

// target[0] = source[0]; target[i] = ((n - 1) target[i-1] + 2 source[i]) / (n + 1).
void ArrayEMA(const std::vector<double>& source, std::vector<double>& target, int n) {
    target.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        target[i] = i == 0 ? source[0] : ((n - 1) * target[i - 1] + 2 * source[i]) / (n + 1);
}

} // namespace

template <class Points>
bool CalcTRIX(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
              int from, int to) {
    const int p[2] = {Param(params, 0), Param(params, 1)};
    if (bars.empty() || p[0] <= 0 || p[1] <= 0 || from < 0) return false;
    // Scratch arrays kept between calls: one computation allocates nothing per bar.
    thread_local std::vector<double> closes, e1, e2, e3;
    closes.resize(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) closes[i] = bars[i].close;
    const int end = End(bars, out, to);
    for (unsigned j = 0; j < 2; ++j) {
        ArrayEMA(closes, e1, p[j]);
        ArrayEMA(e1, e2, p[j]);
        ArrayEMA(e2, e3, p[j]);
        for (int i = from; i < end; ++i) {
            const double prev = i > 0 ? e3[static_cast<size_t>(i - 1)] : 0.0;
            Pt(out, i).SetValue(i >= p[j] ? (e3[static_cast<size_t>(i)] - prev) / prev * 100.0 : kTAMissing, j);
        }
    }
    for (int i = from; i < end; ++i) Pt(out, i).SetValue(kTAMissing, 2);
    return true;
}

template <class Points>
bool CalcMassIndex(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to) {
    const int b = Param(params, 0), c = Param(params, 1);
    if (bars.empty() || b <= 0 || c <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double r = GetPriceByType(Bar(bars, a), 1) - GetPriceByType(Bar(bars, a), 2);
        double e1 = r, e2 = r;
        const int k = a > 0 ? PrevWith(out, a, 2) : -1;
        if (k >= 0) {
            e1 = ((b - 1) * V(out, k, 1) + 2 * r) / (b + 1);
            e2 = ((b - 1) * V(out, k, 2) + 2 * e1) / (b + 1);
        }
        const double ratio = e2 == 0 ? 0.0 : e1 / e2;
        auto&& p = Pt(out, a);
        p.SetValue(e1, 1);
        p.SetValue(e2, 2);
        p.SetValue(ratio, 3);
        double mi = kTAMissing;
        if (a >= b + c - 1) {
            const double prev = V(out, a - 1, 0);
            if (a > b + c - 1 && prev != kTAMissing && V(out, a - c, 3) != kTAMissing) {
                mi = prev + ratio - V(out, a - c, 3);
            } else {
                // The window summed afresh (the first one, or after a gap).
                mi = ratio;
                for (int i = a - c + 1; i < a; ++i)
                    if (V(out, i, 3) != kTAMissing) mi += V(out, i, 3);
            }
        }
        p.SetValue(mi, 0);
    }
    return true;
}

template <class Points>
bool CalcVHF(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const double change =
            i == 0 ? 0.0 : std::trunc(std::fabs(static_cast<double>(Bar(bars, i).close) - Bar(bars, i - 1).close));
        Pt(out, i).SetValue(change, 1);
    }
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        double v = kTAMissing;
        if (a >= n) {
            const double hc = GetHighest(bars, a - n + 1, a + 1, 0);
            const double lc = GetLowest(bars, a - n + 1, a + 1, 0);
            double s = 0;
            for (int i = a - n + 1; i <= a; ++i) s += V(out, i, 1);
            v = s == 0 ? 1.0 : std::trunc(std::fabs(hc - lc)) / s;
        }
        Pt(out, a).SetValue(v, 0);
    }
    return true;
}

// The two point stores the formulas serve.
#define TA_FORMULAS_FOR(P) \
    template bool CalcKD<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, \
                            const TAPriceColumns*); \
    template bool CalcKSmooth<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcKDJ<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcRSV<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcWilliamsR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcRSIFrom<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcMACD<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, \
                              const TAPriceColumns*); \
    template bool CalcDMIFrom<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcDMIDiffFrom<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcATR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, \
                             const TAPriceColumns*); \
    template bool CalcROC<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcTRIX<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcMassIndex<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcVHF<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcRSI<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, const TAPriceColumns*); \
    template bool CalcDMI<P>(const std::vector<TAKData>&, P&, const std::vector<int>&); \
    template bool CalcDMIDiff<P>(const std::vector<TAKData>&, P&, const std::vector<int>&);
TA_FORMULAS_FOR(std::vector<TAValueData>)
TA_FORMULAS_FOR(TALineSet)
#undef TA_FORMULAS_FOR
