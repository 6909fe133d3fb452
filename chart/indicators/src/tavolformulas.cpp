/*
 * Turns price bars into volume-based indicator series, written bar by bar into numbered slots of
 * an output point set. Some slots hold working state beside the result, such as running sums or
 * the flows of a window, so a later call with a higher `from` can go on from the points before it.
 * Those earlier points must therefore come from the same bars and parameters. Totals that run from
 * a start bar find their base through RunningTotalBefore and return false when there is none; the
 * re-based totals need the whole series and shift it so that an anchor bar reads 0.
 */
#include "chart/tavolformulas.h"

#include "chart/taindicator.h"
#include "taformulakit.h"

#include <cmath>
#include <cstdlib>

using namespace taformula;

namespace {

constexpr double M = kTAMissing;

// The index is tested before the bar is read, so callers may ask about i - 1 or i - n without
// checking that such a bar exists; a position outside the series counts as a bar without data.
bool ValidAt(const std::vector<TAKData>& bars, int i) {
    return i >= 0 && i < static_cast<int>(bars.size()) && Valid(bars[static_cast<size_t>(i)]);
}

// Does no range check: the caller keeps i within 0 to size - 1.
const TAKData& Bar(const std::vector<TAKData>& bars, int i) { return bars[static_cast<size_t>(i)]; }

// Price-change sign of bar i against bar i-1 (no bar tests).
int CloseMove(const std::vector<TAKData>& bars, int i) {
    const int c = Bar(bars, i).close, cp = Bar(bars, i - 1).close;
    return c > cp ? 1 : c < cp ? -1 : 0;
}

} // namespace

// ---- series helpers -------------------------------------------------------------------------

template <class Points>
bool CalcSeriesMA(const std::vector<double>& series, int first, Points& out, unsigned slot, int n, int from, int to) {
    // Averages `series` over n bars into `slot`, where series[0] belongs to bar `from`, not to bar
    // 0. Slot 3 keeps each input value and slot 4 the running sum, so `slot` must be neither of
    // them. With first = 1, n = 3 and 2, 4, 6, 8 on bars 1 to 4, the sums are 2, 6, 12 and 12 + 8
    // - 2 = 18, which gives averages of 4 on bar 3 and 6 on bar 4.
    if (n < 1 || from < 0) return false;
    const int end = std::min(to, static_cast<int>(out.size()));
    for (int i = from; i < end; ++i) {
        const size_t at = static_cast<size_t>(i - from);
        // A series shorter than the range counts as missing values at its end.
        const double c = at < series.size() ? series[at] : M;
        if (!Present(c)) {
            Set(out, i, slot, M);
            Set(out, i, 3, c);
            // The sum is carried across the gap, so the next bar with a value goes on from it
            // instead of starting again.
            Set(out, i, 4, i > 0 ? Slot(out, i - 1, 4) : M);
            continue;
        }
        double sum;
        // On the first bar of a continued computation this reads the sum that the earlier call
        // left in slot 4.
        const double before = i > 0 ? Slot(out, i - 1, 4) : M;
        if (i <= first || !Present(before)) {
            sum = c;
        } else if (i < first + n) {
            // The window is still filling, so nothing leaves it yet.
            sum = before + c;
        } else {
            sum = before + c;
            // The value that drops out comes from slot 3, since `series` may start after bar i -
            // n. A missing one was never added and so is not taken off.
            const double leaving = Slot(out, i - n, 3);
            if (Present(leaving)) sum -= leaving;
        }
        // The first average stands on bar first + n - 1, where n values have been taken in.
        Set(out, i, slot, i >= first + n - 1 ? sum / n : M);
        Set(out, i, 3, c);
        Set(out, i, 4, sum);
    }
    return true;
}

// Exponential average with weight 2 / (n + 1) for the newest value, seeded with the first source
// value. With n = 3, the values 10 and 20 give 10 and (2 * 10 + 2 * 20) / 4 = 15. Source and
// target must be different vectors, because assign clears the target before the source is read.
bool CalcArrayEMA(const std::vector<double>& source, std::vector<double>& target, int n) {
    if (source.empty()) return false;
    target.assign(source.size(), 0.0);
    target[0] = source[0];
    for (size_t i = 1; i < source.size(); ++i) target[i] = ((n - 1) * target[i - 1] + 2.0 * source[i]) / (n + 1);
    return true;
}

// Writes the size of the change from the bar before, cut to a whole number: 10.7 to 12.0 gives 1.
// `source` is indexed by bar, while `target` is appended to and not cleared; a target that starts
// empty holds bar `from` at index 0, the layout CalcSeriesMA expects.
template <class Points>
bool CalcAbsChange(const std::vector<double>& source, std::vector<double>& target, int from, int to, Points& out,
                   unsigned slot) {
    if (from < 0) return false;
    const int end = std::min({to, static_cast<int>(source.size()), static_cast<int>(out.size())});
    for (int i = from; i < end; ++i) {
        const double v = i == 0 ? 0.0 : std::trunc(std::fabs(source[static_cast<size_t>(i)] - source[static_cast<size_t>(i - 1)]));
        Set(out, i, slot, v);
        target.push_back(v);
    }
    return true;
}

// The largest of high - low and the distances of high and low from the close `lag` bars earlier.
// With high 12, low 10 and an earlier close of 7 these are 2, 5 and 3, so the result is 5. Without
// a usable earlier bar, or with lag 0 or less, plain high - low remains.
double CalcTrueRange(const std::vector<TAKData>& bars, int i, int lag) {
    if (i < 0 || i >= static_cast<int>(bars.size())) return M;
    const TAKData& b = Bar(bars, i);
    double r = static_cast<double>(b.high) - b.low;
    if (lag > 0 && ValidAt(bars, i - lag)) {
        const double cp = Bar(bars, i - lag).close;
        r = std::max({r, std::fabs(b.high - cp), std::fabs(b.low - cp)});
    }
    return r;
}

// Finds the bar whose reference number is the last multiple of p, where r is the number of the
// newest bar, count - 1. With count 10, r 23 and p 5 the search goes from 23 down to 20, three
// bars back, which is bar 6. It stops at the number of bar 0, so the result stays inside the
// series even when no multiple is found.
int GetAnchorBar(int count, int r, int p) {
    if (p < 1) return 0;   // no step: the totals keep their start at bar 0
    int e = r;
    while (e % p != 0 && e > r - count + 1) --e;
    return count - 1 - (r - e);
}

// ---- re-based totals --------------------------------------------------------------------------

template <class Points>
bool CalcOBV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int ref) {
    if (bars.empty()) return false;
    // A range without bars is a success with nothing written, while an empty bar list is a
    // failure.
    const int n = End(bars, out, static_cast<int>(bars.size()));
    if (n <= 0) return true;
    const int anchor = GetAnchorBar(n, ref, Param(params, 0));
    PutSlots(out, 0, {0.0, M, M});
    // The offset is known only once the anchor is reached, so the totals are gathered here first
    // and written in a second pass. Totals 0, 100, 300, 250 with anchor 2 give offset -300 and the
    // values -200, 0 and -50 on bars 1 to 3.
    std::vector<double> totals(static_cast<size_t>(n), 0.0);
    double offset = 0.0;
    for (int i = 1; i < n; ++i) {
        const double v = Bar(bars, i).volume;
        const int move = CloseMove(bars, i);
        totals[static_cast<size_t>(i)] = totals[static_cast<size_t>(i - 1)] + (move > 0 ? v : move < 0 ? -v : 0.0);
        if (i == anchor) offset = -totals[static_cast<size_t>(i)];
    }
    for (int i = 1; i < n; ++i) PutSlots(out, static_cast<size_t>(i), {totals[static_cast<size_t>(i)] + offset, offset, 0.0});
    return true;
}

// Extends a series CalcOBV has written. Slot 0 already includes the offset, so adding to it keeps
// the same zero point and no anchor is needed. `from` must be at least 1, because both the close
// and the total of the bar before are read.
template <class Points>
bool CalcOBVFrom(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from <= 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const double v = Bar(bars, i).volume;
        const int move = CloseMove(bars, i);
        PutSlots(out, static_cast<size_t>(i), {Slot(out, i - 1, 0) + (move > 0 ? v : move < 0 ? -v : 0.0), M, M});
    }
    return true;
}

// One bar's share of the total, for i of at least 1. A rise counts from the lower of the previous
// close and the low, a fall from the higher of the previous close and the high. With a previous
// close of 100, a close of 105 and a low of 98 give 7; a close of 95 and a high of 103 give -8.
double WilliamsADStep(const std::vector<TAKData>& bars, int i) {
    const TAKData& b = Bar(bars, i);
    const int cp = Bar(bars, i - 1).close;
    if (b.close > cp) return static_cast<double>(b.close) - std::min(cp, b.low);
    if (b.close < cp) return static_cast<double>(b.close) - std::max(cp, b.high);
    return 0.0;
}

// Works like CalcOBV, but keeps the unshifted total in slot 1 of the output instead of a separate
// vector. The last loop derives slot 0 from it, so it has to run after slot 1 is complete and the
// offset is known.
template <class Points>
bool CalcWilliamsAD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int ref) {
    if (bars.empty()) return false;
    const int n = End(bars, out, static_cast<int>(bars.size()));
    if (n <= 0) return true;
    const int anchor = GetAnchorBar(n, ref, Param(params, 0));
    PutSlots(out, 0, {0.0, 0.0, M});
    double raw = 0.0, offset = 0.0;
    for (int i = 1; i < n; ++i) {
        raw += WilliamsADStep(bars, i);
        PutSlots(out, static_cast<size_t>(i), {0.0, raw, 0.0});
        if (i == anchor) offset = -raw;
    }
    for (int i = 1; i < n; ++i) Set(out, i, 0, Slot(out, i, 1) + offset);
    return true;
}

// ---- totals from the start bar ----------------------------------------------------------------

// The running total a computation from `from` continues: 0 for the full
// computation (from the start bar), else slot 0 of the last point before
// `from` that holds one, so that a bar without data inside the series is
// passed over as the full computation passes it. False when no point before
// `from` holds a total (the indicator then computes in full).
template <class Points>
bool RunningTotalBefore(const Points& out, int start, int from, double* running) {
    *running = 0.0;
    // A full computation starts from 0 and must not pick up totals that an earlier run left in the
    // output.
    if (from <= start) return true;
    for (int k = from - 1; k >= start; --k) {
        // Slot 0 is both the result and the state carried on, so rounding or scaling it between
        // calls would alter each later total.
        const double v = Slot(out, k, 0);
        if (Present(v)) {
            *running = v;
            return true;
        }
    }
    return false;
}

// The same steps as CalcWilliamsAD, but counted from a start bar, without an anchor, and able to
// continue at `from`.
template <class Points>
bool CalcWilliamsADSum(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double running;
    if (!RunningTotalBefore(out, start, from, &running)) return false;
    for (int i = std::max(from, start); i < end; ++i) {
        if (!Valid(Bar(bars, i))) continue;
        // The first bar has no earlier close to compare with and sets the total to 0. The test for
        // bar 0 keeps WilliamsADStep from reading bar -1 when `start` is negative.
        running = i == start || i == 0 ? 0.0 : running + WilliamsADStep(bars, i);
        Set(out, i, 0, running);
    }
    return true;
}

// Adds up volume weighted by where the close lies in the bar's range, from -1 at the low to +1 at
// the high. High 110, low 100, close 108 and volume 1000 give 1000 * (216 - 210) / 10 = 600.
template <class Points>
bool CalcChaikinAD(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double running;
    if (!RunningTotalBefore(out, start, from, &running)) return false;
    for (int a = std::max(from, start); a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b)) continue;
        const double range = static_cast<double>(b.high) - b.low;
        // A bar with high equal to low has no position within its range and adds 0, which also
        // avoids a division by zero.
        const double term = range == 0.0 ? 0.0 : b.volume * (2.0 * b.close - b.low - b.high) / range;
        running = a == start ? term : running + term;
        Set(out, a, 0, running);
    }
    return true;
}

// Starts at volume times close and then adds volume times the change in close. Volume 10 at 50
// gives 500; volume 20 at 53 on the next bar adds 60, for 560.
template <class Points>
bool CalcVolumeForce(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double running;
    if (!RunningTotalBefore(out, start, from, &running)) return false;
    for (int i = std::max(from, start); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        if (i == start) {
            running = b.volume * b.close;
        } else {
            // Without a valid neighbour there is no change to measure. The point stays unwritten
            // and the total waits for the next bar that has one.
            if (!ValidAt(bars, i - 1)) continue;
            running += b.volume * (static_cast<double>(b.close) - Bar(bars, i - 1).close);
        }
        Set(out, i, 0, running);
    }
    return true;
}

// An index based at 1.0 that follows the close only on bars whose volume is below that of the bar
// before. A close going from 100 to 103 on lower volume multiplies it by 1.03.
template <class Points>
bool CalcNVI(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double index;
    if (!RunningTotalBefore(out, start, from, &index)) return false;
    for (int i = std::max(from, start); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        if (i == start) {
            index = 1.0;
        } else {
            if (!ValidAt(bars, i - 1)) continue;
            const TAKData& p = Bar(bars, i - 1);
            if (p.close != 0 && p.volume > b.volume)
                index *= (static_cast<double>(b.close) - p.close) / p.close + 1.0;
        }
        // Written also when the index did not move, so that RunningTotalBefore finds the current
        // value on this bar.
        Set(out, i, 0, index);
    }
    return true;
}

// The counterpart of CalcNVI: the index moves only on rising volume. Equal volume leaves both
// indexes as they are.
template <class Points>
bool CalcPVI(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double index;
    if (!RunningTotalBefore(out, start, from, &index)) return false;
    for (int a = std::max(from, start); a < end; ++a) {
        if (a == start) {
            // The base is set before the bar is tested for data, so the products that follow have
            // 1.0 to build on.
            index = 1.0;
            Set(out, a, 0, index);
            continue;
        }
        if (!ValidAt(bars, a) || !ValidAt(bars, a - 1)) continue;
        const TAKData& b = Bar(bars, a);
        const TAKData& p = Bar(bars, a - 1);
        if (p.close != 0 && b.volume > p.volume) index *= static_cast<double>(b.close) / p.close;
        Set(out, a, 0, index);
    }
    return true;
}

// Adds volume times the relative change in close. From 50 to 51 on volume 200 adds 0.02 * 200 = 4.
template <class Points>
bool CalcPVT(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double running;
    if (!RunningTotalBefore(out, start, from, &running)) return false;
    for (int a = std::max(from, start); a < end; ++a) {
        if (a == start) {
            running = 0.0;
            Set(out, a, 0, running);
            continue;
        }
        if (!ValidAt(bars, a) || !ValidAt(bars, a - 1)) continue;
        const TAKData& b = Bar(bars, a);
        const double cp = Bar(bars, a - 1).close;
        // A previous close of 0 allows no relative change; the bar adds nothing but still gets the
        // carried total.
        if (cp != 0.0) running += (b.close - cp) / cp * b.volume;
        Set(out, a, 0, running);
    }
    return true;
}

// Adds up volume times the bar's body (close - open) as a share of its range. Open 100, close 104,
// high 106, low 98 and volume 400 give 400 * 4 / 8 = 200.
template <class Points>
bool CalcIntradayIntensity(const std::vector<TAKData>& bars, Points& out, int start, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    double running;
    if (!RunningTotalBefore(out, start, from, &running)) return false;
    for (int i = std::max(from, start); i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        const double range = static_cast<double>(b.high) - b.low;
        const double term = range != 0.0 ? b.volume * (static_cast<double>(b.close) - b.open) / range : 0.0;
        running = i == start ? term : running + term;
        Set(out, i, 0, running);
    }
    return true;
}

// ---- per bar and windowed -----------------------------------------------------------------------

template <class Points>
bool CalcMoneyFlowVolume(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    // No earlier point is read, so any range can be recomputed on its own.
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        const double range = static_cast<double>(b.high) - b.low;
        const double c = b.close;
        Set(out, i, 0, range == 0.0 ? 0.0 : b.volume * ((c - b.low) - (b.high - c)) / range);
    }
    return true;
}

// A close of 0 gives a missing value, since no ratio exists.
template <class Points>
bool CalcVolumePerPrice(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        Set(out, i, 0, b.close == 0 ? M : b.volume / b.close);
    }
    return true;
}

// Slot 0 gets the move of the bar's midpoint times its range, divided by volume; slot 1 gets the
// n-bar average. A bar of 12 to 10 after one of 10 to 8, on volume 4, gives 2 * 2 / 4 = 1.
template <class Points>
bool CalcEMV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int n = Param(params, 0);
    const int end = End(bars, out, to);
    // Each pass of the loop must push exactly one entry, missing or not, because CalcSeriesMA
    // matches entries to bars by position counted from `from`.
    std::vector<double> series;
    for (int i = from; i < end; ++i) {
        if (!ValidAt(bars, i) && i != 0) {
            series.push_back(M);
            continue;
        }
        if (i == 0) {
            Set(out, 0, 0, M);
            series.push_back(M);
            continue;
        }
        if (!ValidAt(bars, i - 1)) {
            series.push_back(M);
            continue;
        }
        const TAKData& b = Bar(bars, i);
        const TAKData& p = Bar(bars, i - 1);
        const double emv = b.volume == 0.0 ? 0.0
                                           : ((static_cast<double>(b.high) + b.low) / 2 - (static_cast<double>(p.high) + p.low) / 2) *
                                                 (static_cast<double>(b.high) - b.low) / b.volume;
        Set(out, i, 0, emv);
        series.push_back(emv);
    }
    if (series.empty()) return false;
    // `first` is 1 because bar 0 has no bar before it and so no value. The averaging also uses
    // slots 3 and 4 of these points.
    return CalcSeriesMA(series, 1, out, 1, n, from, end);
}

// Slots 0 to 5 hold the result, the bar's price, the rising and falling flow sums of the window,
// and the bar's own two flows. The sums roll: each point builds on the one before it and takes off
// the flows stored n bars back.
template <class Points>
bool CalcMFI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int n = Param(params, 0);
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b)) continue;
        const double tp = GetPriceByType(b, 3);
        double pos = 0.0, neg = 0.0;
        if (a > 0) {
            const double flow = tp * b.volume;
            // An unchanged price counts as falling flow. Bar 0 has nothing to compare with and
            // keeps both flows at 0.
            if (tp > Slot(out, a - 1, 1)) pos = flow;
            else neg = flow;
        }
        double ps, ns;
        // At bar n the sums cover bars 0 to n, but bar 0 has no flow, so they hold exactly n
        // flows. The first one to leave is that of bar 1, at bar n + 1; hence > and not >=.
        if (a > n) {
            ps = Slot(out, a - 1, 2) + pos - Slot(out, a - n, 4);
            ns = Slot(out, a - 1, 3) + neg - Slot(out, a - n, 5);
        } else {
            ps = (a == 0 ? 0.0 : Slot(out, a - 1, 2)) + pos;
            ns = (a == 0 ? 0.0 : Slot(out, a - 1, 3)) + neg;
        }
        // Without any flow the result is the neutral 50 instead of a division by zero. Flows of
        // 300 rising and 100 falling give 75.
        const double mfi = a < n ? M : ps == 0.0 && ns == 0.0 ? 50.0 : ps / (ps + ns) * 100.0;
        PutSlots(out, static_cast<size_t>(a), {mfi, tp, ps, ns, pos, neg});
    }
    return true;
}

namespace {

// Class of bar j against bar j-1: 10 rising, 1000 unchanged, 100 falling;
// 0 when either bar is not valid.
int VolumeClass(const std::vector<TAKData>& bars, int j) {
    // Also gives 0 for bar 0, as position -1 is not valid.
    if (!ValidAt(bars, j) || !ValidAt(bars, j - 1)) return 0;
    const int move = CloseMove(bars, j);
    return move > 0 ? 10 : move < 0 ? 100 : 1000;
}

// Class 0 matches no branch and changes no sum. A negative `v` takes a volume out again when its
// bar leaves the window.
void AddByClass(int cls, double v, double* rising, double* falling, double* flat) {
    if (cls == 10) *rising += v;
    else if (cls == 100) *falling += v;
    else if (cls == 1000) *flat += v;
}

} // namespace

// Compares the volume of rising bars with that of falling bars over n bars, with unchanged bars
// split between both sides. Slots 1 to 3 keep the three sums, slots 4 and 5 the volume and class
// of the window's oldest bar, which the next point needs to remove it.
template <class Points>
bool CalcVR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int n = Param(params, 0);
    const int end = End(bars, out, to);
    for (int t = from; t < end; ++t) {
        // Each class needs the bar before, so bar n is the first with n classified bars behind its
        // window.
        if (t < n) {
            PutSlots(out, static_cast<size_t>(t), {M, M, M, M, M, M});
            continue;
        }
        double rising = 0.0, falling = 0.0, flat = 0.0;
        if (t == n || !Present(Slot(out, t - 1, 1))) {
            // The window summed afresh (its start, or after a point left
            // unwritten).
            for (int j = t; j > t - n; --j) AddByClass(VolumeClass(bars, j), Bar(bars, j).volume, &rising, &falling, &flat);
        } else {
            const int cls = VolumeClass(bars, t);
            // Leaves the point unwritten; the next bar then finds no sum in slot 1 and adds up its
            // window afresh.
            if (cls == 0) continue;
            rising = Slot(out, t - 1, 1);
            falling = Slot(out, t - 1, 2);
            flat = Slot(out, t - 1, 3);
            AddByClass(cls, Bar(bars, t).volume, &rising, &falling, &flat);
            // The point before stored its oldest bar, t - n, which is just the one leaving now.
            // Its class is stored too, so that the volume is taken from the sum it went into.
            AddByClass(static_cast<int>(Slot(out, t - 1, 5)), -Slot(out, t - 1, 4), &rising, &falling, &flat);
        }
        // The oldest bar is classified against bar t - n, so both must be valid for the class
        // stored in slot 5 to be usable by the next point.
        if (!ValidAt(bars, t - n) || !ValidAt(bars, t - n + 1)) continue;
        const double below = falling + flat / 2;
        // Without falling or unchanged volume the ratio has no divisor and 1000 is used. Sums of
        // 300 rising, 100 falling and 200 unchanged give (300 + 100) * 100 / (100 + 100) = 200.
        const double vr = falling + flat == 0.0 ? 1000.0 : (rising + flat / 2) * 100.0 / below;
        PutSlots(out, static_cast<size_t>(t),
                 {vr, rising, falling, flat, Bar(bars, t - n + 1).volume, static_cast<double>(VolumeClass(bars, t - n + 1))});
    }
    return true;
}

// Percentage change of volume against n bars earlier: 150 after 120 gives 25. An earlier volume of
// 0 gives 0, and the first n bars are marked missing.
template <class Points>
bool CalcVolumeROC(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int n = Param(params, 0);
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (a < n) {
            Set(out, a, 0, M);
            continue;
        }
        if (!ValidAt(bars, a) || !ValidAt(bars, a - n)) continue;
        const double before = Bar(bars, a - n).volume;
        Set(out, a, 0, before == 0.0 ? 0.0 : (Bar(bars, a).volume - before) / before * 100.0);
    }
    return true;
}

// The template bodies exist only in this source file, so other sources can link just the versions
// instantiated here. A new template needs a line in this list, with a signature that matches its
// definition; the plain functions need none.
#define TA_VOLUME_FORMULAS_FOR(P)                                                                                \
    template bool CalcSeriesMA<P>(const std::vector<double>&, int, P&, unsigned, int, int, int);                 \
    template bool CalcAbsChange<P>(const std::vector<double>&, std::vector<double>&, int, int, P&, unsigned);   \
    template bool CalcOBV<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int);                     \
    template bool CalcOBVFrom<P>(const std::vector<TAKData>&, P&, int, int);                                     \
    template bool CalcWilliamsAD<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int);              \
    template bool CalcWilliamsADSum<P>(const std::vector<TAKData>&, P&, int, int, int);                          \
    template bool CalcChaikinAD<P>(const std::vector<TAKData>&, P&, int, int, int);                              \
    template bool CalcVolumeForce<P>(const std::vector<TAKData>&, P&, int, int, int);                            \
    template bool CalcNVI<P>(const std::vector<TAKData>&, P&, int, int, int);                                    \
    template bool CalcPVI<P>(const std::vector<TAKData>&, P&, int, int, int);                                    \
    template bool CalcPVT<P>(const std::vector<TAKData>&, P&, int, int, int);                                    \
    template bool CalcIntradayIntensity<P>(const std::vector<TAKData>&, P&, int, int, int);                      \
    template bool CalcMoneyFlowVolume<P>(const std::vector<TAKData>&, P&, int, int);                             \
    template bool CalcVolumePerPrice<P>(const std::vector<TAKData>&, P&, int, int);                              \
    template bool CalcEMV<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);                \
    template bool CalcMFI<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);                \
    template bool CalcVR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);                 \
    template bool CalcVolumeROC<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);
// Another kind of point container needs its own line here.
TA_VOLUME_FORMULAS_FOR(std::vector<TAValueData>)
TA_VOLUME_FORMULAS_FOR(TALineSet)
#undef TA_VOLUME_FORMULAS_FOR
