// The averages one by one and the sub-chart indicators built on them: the
// band width, the detrended price oscillator, the average difference and
// change, and the volume oscillator.
#include "chart/taformulas.h"
#include "chart/taindicator.h"
#include "taformulakit.h"

#include <cmath>

using namespace taformula;

namespace {

constexpr double M = kTAMissing;

const TAKData& Bar(const std::vector<TAKData>& bars, int i) { return bars[static_cast<size_t>(i)]; }

} // namespace

// Slot 0 receives the average, slot 1 the running sum of the window, and slot 2 is blanked. For n
// = 3 and prices 1, 2, 3, 4 the sums are 1, 3, 6, 9 and the averages missing, missing, 2, 3. A
// start above 0 relies on the sum stored in the point before it.
template <class Points>
bool CalcSMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0), type = Param(params, 2);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double x = GetPriceByType(Bar(bars, a), type);
        double sum;
        if (a < n) {
            sum = a == 0 ? x : Slot(out, a - 1, 1) + x;
        } else {
            if (!Valid(Bar(bars, a - n))) continue;
            sum = Slot(out, a - 1, 1) - GetPriceByType(Bar(bars, a - n), type) + x;
        }
        Set(out, a, 0, a >= n - 1 ? sum / n : M);
        Set(out, a, 1, sum);
        Set(out, a, 2, M);
    }
    return true;
}

// The series is seeded at bar n - 1 with the plain average of the first n prices, then each step
// weights the new price by 2 / (n + 1). For n = 3 and prices 1, 2, 3, 6 the seed is 2 and the next
// value (2 * 6 + 2 * 2) / 4 = 4. A tail beyond the seed needs slot 0 of the previous point.
template <class Points>
bool CalcEMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0), type = Param(params, 2);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        double v = M;
        if (a == n - 1) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += GetPriceByType(Bar(bars, k), type);
            v = sum / n;
        } else if (a >= n) {
            v = (2.0 * GetPriceByType(Bar(bars, a), type) + (n - 1) * Slot(out, a - 1, 0)) / (n + 1);
        }
        Set(out, a, 0, v);
        Set(out, a, 1, M);
        Set(out, a, 2, M);
    }
    return true;
}

// The newest price has weight n and the oldest weight 1, divided by n * (n + 1) / 2. For n = 3 and
// prices 1, 2, 3 that is 14 / 6 = 2.33. No point depends on an earlier one, so a pass can start at
// any bar.
template <class Points>
bool CalcWMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0), type = Param(params, 2);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    const double weights = n * (n + 1) / 2.0;
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        double v = M;
        if (a >= n - 1) {
            double sum = 0;
            for (int k = 1; k <= n; ++k) sum += k * GetPriceByType(Bar(bars, a - n + k), type);
            v = sum / weights;
        }
        Set(out, a, 0, v);
        Set(out, a, 1, M);
        Set(out, a, 2, M);
    }
    return true;
}

template <class Points>
bool CalcBandWidth(const std::vector<TAKData>& bars, Points& out, std::vector<TAValueData>& work,
                        const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0), smoothing = Param(params, 3);
    if (bars.empty() || n <= 0 || from < 0) return false;
    const int end = End(bars, out, to);
    // Bars of the width: dated as the input where it is valid, the width in
    // thousandths as the close.
    std::vector<TAKData> widths(bars.size());
    work.resize(bars.size());
    // Points before the start are not reset: with smoothing on, slot 0 there still holds the
    // smoothed width of the last pass, from which CalcEMA goes on. For a tail the caller therefore
    // has to hand in the same work vector again.
    for (size_t i = static_cast<size_t>(from); i < work.size(); ++i) {
        work[i].SetDate(bars[i].date);
        work[i].SetTime(bars[i].time);
        work[i].ResetValues(4);
    }
    if (!CalcBollinger(bars, work, {n, Param(params, 1), Param(params, 2), 1}, from, end)) return false;
    // The close of a bar is a whole number, so a width is carried in thousandths and cut: 12.3456
    // becomes 12345.
    auto thousandths = [](double w) { return Present(w) ? static_cast<int>(std::trunc(w * 1000)) : 0; };
    for (int i = 0; i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) continue;
        double width;
        // Earlier widths are read back from out, because the seed in CalcEMA sums bars from 0
        // while the bands were recomputed only for the tail.
        if (i < from) {
            width = Slot(out, i, 0);
        } else {
            const double up = work[static_cast<size_t>(i)].GetValue(0), mean = work[static_cast<size_t>(i)].GetValue(1),
                         down = work[static_cast<size_t>(i)].GetValue(2);
            // The width is a percentage of the middle band: 110, 100 and 90 give 20. The test on
            // mean keeps a zero out of the division.
            width = Present(up) && Present(mean) && Present(down) && mean > 0.0 ? (up - down) / mean * 100.0 : M;
            Set(out, i, 0, width);
        }
        widths[static_cast<size_t>(i)].date = b.date;
        widths[static_cast<size_t>(i)].close = thousandths(width);
    }
    // This call overwrites slot 0 of work, so the bands must have been turned into widths before
    // it.
    if (smoothing > 0 && !CalcEMA(widths, work, {smoothing, 0, 0}, from, end)) return false;
    for (int i = from; i < end; ++i) {
        if (!Valid(Bar(bars, i))) continue;
        const double s = smoothing > 0 ? work[static_cast<size_t>(i)].GetValue(0) : M;
        Set(out, i, 1, Present(s) ? s * 0.001 : M);
    }
    return true;
}

// The average is moved to slot 2 and slot 0 becomes the close less an earlier average. With n = 20
// the first result is at bar 30 and uses the average of bar 19, the first one there is.
template <class Points>
bool CalcDPO(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0);
    if (!CalcSMA(bars, out, {n, 0, 0}, from, to)) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double m = Slot(out, a, 0);
        Set(out, a, 0, a >= n + n / 2 ? Bar(bars, a).close - Slot(out, a - n / 2 - 1, 2) : M);
        Set(out, a, 2, m);
    }
    return true;
}

// Slots 1 and 2 keep one running sum per period, and slot 0 gets the first average less the
// second. For periods 2 and 3 and closes 1, 2, 6 the third bar gives 8 / 2 - 9 / 3 = 1.
template <class Points>
bool CalcMADiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int periods[2] = {Param(params, 0), Param(params, 1)};
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    const int longest = std::max(periods[0], periods[1]);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double c = Bar(bars, a).close;
        for (unsigned j = 0; j < 2; ++j) {
            const int p = periods[j];
            if (p <= 0) continue;
            const unsigned slot = 1 + j;
            if (a >= p) {
                if (!Valid(Bar(bars, a - p))) continue;
                Set(out, a, slot, Slot(out, a - 1, slot) - Bar(bars, a - p).close + c);
            } else {
                Set(out, a, slot, a == 0 ? c : Slot(out, a - 1, slot) + c);
            }
        }
        double v = M;
        if (a >= longest - 1) {
            // A period that is off adds nothing.
            v = 0.0;
            if (periods[0] > 0) v += Slot(out, a, 1) / periods[0];
            if (periods[1] > 0) v -= Slot(out, a, 2) / periods[1];
        }
        Set(out, a, 0, v);
    }
    return true;
}

template <class Points>
bool CalcMAChange(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0), c = Param(params, 1);
    // A distance of 0 would read slot 2 of the bar itself before it is filled.
    if (c < 1) return false;
    if (!CalcSMA(bars, out, {n, 0, 0}, from, to)) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const double m = Slot(out, a, 0);
        // With n = 10 and c = 5 the first result is at bar 14, the average there less that of bar
        // 9.
        Set(out, a, 0, a >= n + c - 1 ? m - Slot(out, a - c, 2) : M);
        Set(out, a, 2, m);
    }
    return true;
}

template <class Points>
bool CalcVolumeOsc(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0);
    if (!CalcSMA(bars, out, {n, 0, 7}, from, to)) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        const double average = Slot(out, a, 0);
        double v = M;
        // The result is the volume's distance from its average in percent: 300 against 200 gives
        // 50. A zero average yields 0 instead of a division by zero.
        if (a >= n - 1) v = average == 0.0 ? 0.0 : (Bar(bars, a).volume - average) / average * 100.0;
        Set(out, a, 0, v);
    }
    return true;
}

// The template bodies are in this source file, so each formula is instantiated here for both point
// containers. A new formula needs its own line, or callers in other sources fail to link.
#define TA_MA_FORMULAS_FOR(P)                                                                            \
    template bool CalcSMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);        \
    template bool CalcEMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);        \
    template bool CalcWMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);        \
    template bool CalcBandWidth<P>(const std::vector<TAKData>&, P&, std::vector<TAValueData>&,      \
                                        const std::vector<int>&, int, int);                              \
    template bool CalcDPO<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);        \
    template bool CalcMADiff<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);     \
    template bool CalcMAChange<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);   \
    template bool CalcVolumeOsc<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);
TA_MA_FORMULAS_FOR(std::vector<TAValueData>)
TA_MA_FORMULAS_FOR(TALineSet)
#undef TA_MA_FORMULAS_FOR
