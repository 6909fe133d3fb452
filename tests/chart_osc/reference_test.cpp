// Every price and volume formula against a plain form written from its
// definition (one bar after the other, each window summed again), over bar
// tables with flat windows, unchanged closes, zero volumes and a zero close,
// for the full computation and for a tail computed after it.
#include "chart/taformulas.h"
#include "chart/taratioformulas.h"
#include "chart/tatrendformulas.h"
#include "chart/tavolformulas.h"
#include "chart/taextraformulas.h"
#include "chart/taindicator.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace plainform {
using namespace formulakit;
namespace {

using BarList = std::vector<TAKData>;
using Pts = std::vector<TAValueData>;

// A date of 0 and the smallest int both fail here. Some forms below test date != 0 instead, which
// lets the smallest int through; the two tests are not interchangeable, because a bar with that
// date is then computed rather than skipped.
bool Ok(const TAKData& b) { return b.date > 0; }
// Maps a price kind to one number per bar: a low of 90, close of 100 and high of 110 give 100 for
// kinds 3 and 4. The sums start from a double, so they are not formed in int. An unlisted kind
// such as 6 reads as 0, and a price equal to M also becomes 0 so that it can enter a sum.
double Px(const TAKData& b, int t) {
    double v = 0;
    switch (t) {
    case 0: v = b.close; break;
    case 1: v = b.high; break;
    case 2: v = b.low; break;
    case 3: v = (double(b.low) + b.close + b.high) * 0.3333333333333333; break;
    case 4: v = (double(b.low) + 2.0 * b.close + b.high) * 0.25; break;
    case 5: v = (double(b.low) + b.close + b.high + b.open) * 0.25; break;
    case 7: v = b.volume; break;
    default: v = 0; break;
    }
    return v == M ? 0.0 : v;
}
// Index -1 reads as M, so code at bar 0 may ask for the point before it without a check of its
// own.
double S(const Pts& o, int i, unsigned k) { return i < 0 ? M : o[size_t(i)].GetValue(k); }
void W(Pts& o, int i, unsigned k, double v) { o[size_t(i)].SetValue(v, k); }
void Put(Pts& o, int i, std::vector<double> v) { o[size_t(i)].SetValues(v); }
// The window is half open, from f up to but not including e. A start below 0 is cut to 0, bars
// that fail Ok are passed over, and a table that ends before e answers M.
double Hi(const BarList& b, int f, int e, int t) {
    if (int(b.size()) < e) return M;
    double r = DBL_MIN;
    for (int i = std::max(f, 0); i < e; ++i)
        if (Ok(b[size_t(i)]) && Px(b[size_t(i)], t) >= r) r = Px(b[size_t(i)], t);
    return r;
}
// Same window rules as Hi. Callers pass kind 1 to Hi and kind 2 to Lo to get the range of a
// window.
double Lo(const BarList& b, int f, int e, int t) {
    if (int(b.size()) < e) return M;
    double r = DBL_MAX;
    for (int i = std::max(f, 0); i < e; ++i)
        if (Ok(b[size_t(i)]) && Px(b[size_t(i)], t) <= r) r = Px(b[size_t(i)], t);
    return r;
}
// A parameter left out counts as 0, so a short list such as {9, 3} can go to a form that also
// looks at positions 2 and 3.
int P(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }
const TAKData& B(const BarList& b, int i) { return b[size_t(i)]; }

// ---- averages, bands and channels ----
void RSMA(const BarList& b, Pts& o, int n, int t, int f, int e) {
    // Slot 1 carries the running sum from point to point and slot 0 shows sum / n once n bars are
    // in. With n = 3 and prices 10, 20, 30, 40 the sums are 10, 30, 60, 90 and the averages M, M,
    // 20, 30. Because the sum is read from the point before, a tail can start at f as long as
    // point f - 1 is filled.
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        double sum;
        // Up to bar n - 1 nothing leaves the window. Bar n is the first that also takes one out,
        // namely bar 0.
        if (a < n) sum = a == 0 ? Px(B(b, a), t) : S(o, a - 1, 1) + Px(B(b, a), t);
        else {
            if (!Ok(B(b, a - n))) continue;
            sum = S(o, a - 1, 1) - Px(B(b, a - n), t) + Px(B(b, a), t);
        }
        W(o, a, 0, a >= n - 1 ? sum / n : M);
        W(o, a, 1, sum);
        W(o, a, 2, M);
    }
}
void REMA(const BarList& b, Pts& o, int n, int t, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        double v = M;
        // The average is seeded at bar n - 1 with the plain mean of the first n prices and then
        // moves by 2 / (n + 1). With n = 3 and 10, 20, 30 the seed is 20, and a next price of 40
        // gives (2 * 40 + 2 * 20) / 4 = 30. Later bars read slot 0 of the point before.
        if (a == n - 1) {
            v = 0;
            for (int k = 0; k < n; ++k) v += Px(B(b, k), t);
            v /= n;
        } else if (a >= n)
            v = (2 * Px(B(b, a), t) + (n - 1) * S(o, a - 1, 0)) / (n + 1);
        W(o, a, 0, v);
        W(o, a, 1, M);
        W(o, a, 2, M);
    }
}
void RWMA(const BarList& b, Pts& o, int n, int t, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        double v = M;
        // The newest bar weighs n and the oldest 1: for 10, 20, 30 the result is (10 + 40 + 90) /
        // 6 = 23.33. No running state is kept, so a tail needs just the bars.
        if (a >= n - 1) {
            v = 0;
            for (int k = 1; k <= n; ++k) v += k * Px(B(b, a - n + k), t);
            v /= n * (n + 1) / 2.0;
        }
        W(o, a, 0, v);
        W(o, a, 1, M);
        W(o, a, 2, M);
    }
}
// Serves both the percentage channel and the deviation band. For k bands a side, slots 0 to k - 1
// hold the upper lines from the outermost inwards, slot k the average, the next k the lower lines
// going outwards, and slot 2k + 1 the running sum of closes. With k = 1 the sum is in slot 3, with
// k = 2 in slot 5.
void RBand(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e, bool boll) {
    const int n = P(p, 0), u = P(p, 1), d = P(p, 2), k = P(p, 3);
    const unsigned ss = unsigned(2 * k + 1);
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        double sum;
        if (a < n) sum = a == 0 ? B(b, a).close : S(o, a - 1, ss) + B(b, a).close;
        else {
            if (!Ok(B(b, a - n))) continue;
            sum = S(o, a - 1, ss) - B(b, a - n).close + B(b, a).close;
        }
        const double avg = sum / n;
        // The lines start as M, so before the window is full the point still receives its sum,
        // which the next bar needs.
        std::vector<double> v(size_t(2 * k + 2), M);
        if (a >= n - 1) {
            double dev = 0;
            if (boll) {
                for (int j = a - n + 1; j <= a; ++j)
                    if (Ok(B(b, j))) dev += (B(b, j).close - avg) * (B(b, j).close - avg);
                // The deviation divides by n, not by n - 1: closes 1200 and 1300 around 1250 give
                // sqrt((2500 + 2500) / 2) = 50.
                dev = std::sqrt(dev / n);
            }
            // The steps are in hundredths of a deviation for the band and in per cent for the
            // channel. With k = 2 and u = 150 the band's upper lines lie 3 and 1.5 deviations
            // above the average; with u = 2 the channel's lie at 104 and 102 per cent.
            for (int j = 0; j < k; ++j)
                v[size_t(j)] = boll ? avg + (u / 100.0) * (k - j) * dev : avg * (100 + (k - j) * u) * 0.01;
            v[size_t(k)] = avg;
            for (int m = 1; m <= k; ++m)
                v[size_t(k + m)] = boll ? avg - (d / 100.0) * m * dev : avg * (100 - m * d) * 0.01;
        }
        v[ss] = sum;
        Put(o, a, v);
    }
}
void RAlligator(const BarList& b, Pts& o, int f, int e) {
    // Three smoothed lines of the median price, each drawn later by its shift. The pairs are 13
    // with 8, 8 with 5 and 5 with 3, so the lines begin at bars 20, 12 and 7, which is n + s - 1.
    const int ns[3] = {13, 8, 5}, sh[3] = {8, 5, 3};
    auto med = [&](int k) { return (double(B(b, k).high) + B(b, k).low) * 0.5; };
    for (int i = f; i < std::min(e, int(b.size())); ++i) {
        std::vector<double> v(3, M);
        for (int l = 0; l < 3; ++l) {
            const int n = ns[l], s = sh[l];
            if (i < n + s - 1) continue;
            // The seed walks over bars 0 to n - 1, starting at the first median and moving 1 / n
            // of the way to each next one. The last bar it uses is i - s, so the following bar
            // carries on with exactly the next median and none is used twice.
            if (i == n + s - 1) {
                double x = med(0);
                for (int k = 1; k < n; ++k)
                    if (Ok(B(b, k))) x += (med(k) - x) / n;
                // From here on the line's own previous value is the state, read from the store;
                // that is why the points must be computed in rising order.
                v[size_t(l)] = x;
            } else if (Ok(B(b, i - s)))
                v[size_t(l)] = S(o, i - 1, unsigned(l)) + (med(i - s) - S(o, i - 1, unsigned(l))) / n;
        }
        Put(o, i, v);
    }
}
void RDPO(const BarList& b, Pts& o, int n, int f, int e) {
    // The simple average lands in slot 0 first. The loop then moves it to slot 2 and puts the
    // oscillator in its place.
    RSMA(b, o, n, 0, f, e);
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        // The average has to be read before slot 0 is overwritten on the next line. That line
        // looks n / 2 + 1 bars back in slot 2, where earlier turns of the loop have already moved
        // the averages. With n = 10 the first value is at bar 15 and uses the average of bar 9,
        // the first there is.
        const double m = S(o, a, 0);
        W(o, a, 0, a >= n + n / 2 ? B(b, a).close - S(o, a - n / 2 - 1, 2) : M);
        W(o, a, 2, m);
    }
}
void RMADiff(const BarList& b, Pts& o, int n, int m, int f, int e) {
    // Two running sums live side by side in slots 1 and 2. The difference appears once the longer
    // window is full, so periods 5 and 10 give their first value at bar 9.
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        const int per[2] = {n, m};
        for (int q = 0; q < 2; ++q) {
            const int w = per[q];
            const unsigned sl = unsigned(q + 1);
            // A period of 0 is left out here, so no sum is kept for it.
            if (w == 0) continue;
            if (a >= w) {
                if (!Ok(B(b, a - w))) continue;
                W(o, a, sl, S(o, a - 1, sl) - B(b, a - w).close + B(b, a).close);
            } else
                W(o, a, sl, a == 0 ? B(b, a).close : S(o, a - 1, sl) + B(b, a).close);
        }
        W(o, a, 0, a >= std::max(n, m) - 1 ? S(o, a, 1) / n - S(o, a, 2) / m : M);
    }
}
void RMAChange(const BarList& b, Pts& o, int n, int c, int f, int e) {
    // Works like RDPO: averages into slot 0, then moved to slot 2 so that later bars can still
    // find them. For n = 10 and c = 4 the first change is at bar 13, the average there less the
    // one at bar 9.
    RSMA(b, o, n, 0, f, e);
    for (int a = f; a < std::min(e, int(b.size())); ++a) {
        const double m = S(o, a, 0);
        W(o, a, 0, a >= n + c - 1 ? m - S(o, a - c, 2) : M);
        W(o, a, 2, m);
    }
}
void RVolumeMA(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    // Remembers the last average and sum per window, for the case below where the bar that should
    // leave the window has no data.
    double last[5][2] = {};
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        // Slots 0 to 4 hold the averages and 5 to 9 their sums. Everything starts as 0.0 rather
        // than M, and a window whose period is 0 keeps that 0.0 in both of its slots.
        std::vector<double> v(10, 0.0);
        for (int k = 0; k < 5; ++k) {
            const int n = P(p, size_t(k));
            if (n <= 0) continue;
            double sum;
            if (a < n) sum = a == 0 ? B(b, a).volume : S(o, a - 1, unsigned(5 + k)) + B(b, a).volume;
            else if (!Ok(B(b, a - n))) {
                // The sum cannot be moved on without the leaving volume, so the previous average
                // and sum are repeated instead of leaving the slots at 0.
                v[size_t(k)] = last[k][0];
                v[size_t(5 + k)] = last[k][1];
                continue;
            } else
                sum = S(o, a - 1, unsigned(5 + k)) - B(b, a - n).volume + B(b, a).volume;
            v[size_t(k)] = a >= n - 1 ? sum / n : M;
            v[size_t(5 + k)] = sum;
            last[k][0] = v[size_t(k)];
            last[k][1] = sum;
        }
        Put(o, a, v);
    }
}
void RVolumeOsc(const BarList& b, Pts& o, int n, int f, int e) {
    // Slot 1 keeps the volume sum from the simple average, so overwriting slot 0 with the
    // percentage does not disturb a later tail. A volume of 150 against an average of 100 gives
    // 50, and an average of 0 gives 0.
    RSMA(b, o, n, 7, f, e);
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        const double avg = S(o, a, 0);
        W(o, a, 0, a >= n - 1 ? (avg == 0 ? 0 : (B(b, a).volume - avg) / avg * 100) : M);
    }
}


// The band width from the band and the exponential average of the library
// (both checked above), as the width's definition combines them.
void RBandWidth(const BarList& b, Pts& o, Pts& work, const std::vector<int>& p, int f, int e) {
    // The width is smoothed by passing it through a table of made-up bars, because the exponential
    // average reads closes. The table is rebuilt in full on each call, while the work points
    // before f are kept from the earlier call, so a tail has to be given the same work store as
    // the full computation.
    BarList tmp(b.size());
    work.resize(b.size());
    for (size_t i = size_t(f); i < work.size(); ++i) work[i].ResetValues(4);
    CalcBollinger(b, work, {P(p, 0), P(p, 1), P(p, 2), 1}, f, e);
    for (int i = 0; i < e; ++i) {
        if (!Ok(B(b, i))) continue;
        double w;
        // Widths before the range are taken from the output, not computed again; the band itself
        // is worked out from f on.
        if (i < f) w = S(o, i, 0);
        else {
            const double up = S(work, i, 0), mid = S(work, i, 1), lo = S(work, i, 2);
            // Upper 110, middle 100 and lower 90 give a width of 20. The division needs a middle
            // other than 0, and a bar without its three lines gets M.
            w = up != M && mid != M && lo != M && mid != 0 ? (up - lo) / mid * 100 : M;
            W(o, i, 0, w);
        }
        tmp[size_t(i)].date = B(b, i).date;
        // A close is a whole number here, so the width goes in as thousandths, cut rather than
        // rounded: 20.1239 becomes 20123 and comes back as 20.123 after the factor 0.001 below. A
        // missing width enters the average as 0.
        tmp[size_t(i)].close = w == M ? 0 : int(std::trunc(w * 1000));
    }
    CalcEMA(tmp, work, {P(p, 3), 0, 0}, f, e);
    for (int i = f; i < e; ++i)
        if (Ok(B(b, i))) W(o, i, 1, S(work, i, 0) != M ? S(work, i, 0) * 0.001 : M);
}

// ---- trend overlays ----
void RSAR(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    // The factors are kept in thousandths. Parameters 2, 2, 2 mean a start of 20, a step of 20 and
    // a limit of 200, that is 0.02, 0.02 and 0.2 once multiplied by 0.001 below.
    const double a0 = P(p, 0) * 10, st = P(p, 1) * 10, lim = P(p, 2) * 100;
    for (int a = f; a < std::min(e, int(b.size())); ++a) {
        if (!Ok(B(b, a))) continue;
        const TAKData& x = B(b, a);
        if (a == 0) {
            // The first direction comes from comparing the highs of bars 0 and 1, so bar 0 cannot
            // be worked out without a valid bar 1. A rising start puts the stop at the low and the
            // extreme at the high; a falling one swaps them.
            if (b.size() < 2 || !Ok(B(b, 1))) continue;
            const bool up = B(b, 1).high > x.high;
            const double s = up ? x.low : x.high;
            Put(o, 0, {s, s, a0, double(up ? x.high : x.low), up ? 1.0 : -1.0});
            continue;
        }
        // The state of a bar is the base of the stop (slot 1), the factor (2), the extreme reached
        // (3) and the direction (4). Slot 0 is the line that is shown.
        const double Sb = S(o, a - 1, 1);
        double A = S(o, a - 1, 2), E = S(o, a - 1, 3), dir = S(o, a - 1, 4);
        // The stop closes part of the gap to the extreme: base 100, extreme 110 and factor 20 give
        // 100.2. It is fixed from the previous bar's state before the present high and low are
        // looked at.
        const double stop = Sb + (E - Sb) * A * 0.001;
        double base = stop;
        // The new high is taken in before the reversal test, so on a bar that does both, the base
        // of the new falling stop is that new high. A reversal resets the factor to its start,
        // while slot 0 still shows the stop that was hit.
        if (dir > 0) {
            if (x.high > E) E = x.high, A = A >= lim ? lim : A + st;
            if (x.low <= stop) base = E, E = x.low, A = a0, dir = -1;
        } else {
            if (x.low < E) E = x.low, A = A >= lim ? lim : A + st;
            if (x.high >= stop) base = E, E = x.high, A = a0, dir = 1;
        }
        W(o, a, 0, stop);
        W(o, a, 1, base);
        W(o, a, 2, A);
        W(o, a, 3, E);
        W(o, a, 4, dir);
    }
}
void RCDP(const BarList& b, Pts& o, int f, int e) {
    // The five levels come entirely from the bar before, so bar 0 has none. A previous high of
    // 110, low of 90 and close of 100 give a middle of 100 and a range of 20, hence 120, 110, 100,
    // 90 and 80 from slot 0 to slot 4.
    for (int a = f; a < e; ++a) {
        if (a == 0) {
            if (Ok(B(b, 0))) Put(o, 0, {M, M, M, M, M});
            continue;
        }
        if (!Ok(B(b, a)) || !Ok(B(b, a - 1))) continue;
        const TAKData& y = B(b, a - 1);
        const double cdp = (double(y.high) + y.low + 2.0 * y.close) * 0.25, r = double(y.high) - y.low;
        W(o, a, 0, cdp + r);
        W(o, a, 1, 2 * cdp - y.low);
        W(o, a, 2, cdp);
        W(o, a, 3, 2 * cdp - y.high);
        W(o, a, 4, cdp - r);
    }
}
void RIchimoku(const BarList& b, Pts& o, const std::vector<int>& p, int fill, int f, int e, int R) {
    // R bounds the bars the first three lines may use and fill bounds the two lines drawn forward.
    // In the test both lie inside the 90 bars, at 80 and 85, so points 80 to 84 have just the
    // forward lines and those after them are M.
    const int p1 = P(p, 0), p2 = P(p, 1), p3 = P(p, 2);
    for (int a = f; a < e; ++a) {
        if (!(Ok(B(b, a)) || (a >= R && a >= fill))) continue;
        std::vector<double> v(5, M);
        if (a >= R && a >= fill) {
            Put(o, a, v);
            continue;
        }
        // Each of the first two lines is the middle between the highest high and the lowest low of
        // its window, so with a period of 9 it starts at bar 8.
        if (p1 - 1 <= a && a < R) v[0] = (Hi(b, a - p1 + 1, a + 1, 1) + Lo(b, a - p1 + 1, a + 1, 2)) * 0.5;
        if (p2 - 1 <= a && a < R) v[1] = (Hi(b, a - p2 + 1, a + 1, 1) + Lo(b, a - p2 + 1, a + 1, 2)) * 0.5;
        // This line shows the close from p2 bars ahead. If that later bar has no date the whole
        // point is skipped, not just this slot.
        if (a < R - p2) {
            if (!Ok(B(b, a + p2))) continue;
            v[2] = B(b, a + p2).close;
        }
        // Reads the first two lines p2 bars back out of the store, so points have to be filled in
        // rising order. With 9 and 26 it starts at bar 51, which reads bar 25, the first where
        // both lines exist.
        if (a >= p2 + std::max(p1, p2) - 1 && a < fill) v[3] = (S(o, a - p2, 0) + S(o, a - p2, 1)) * 0.5;
        // With 26 and 52 this starts at bar 77, whose window is bars 0 to 51: 52 bars that end 26
        // bars earlier.
        if (a >= p2 + p3 - 1 && a < fill)
            v[4] = (Hi(b, a - p2 - p3 + 1, a - p2 + 1, 1) + Lo(b, a - p2 - p3 + 1, a - p2 + 1, 2)) * 0.5;
        Put(o, a, v);
    }
}
void RBreakout(const BarList& b, Pts& o, int n, int f, int e) {
    // Slot 0 is the previous close, slot 1 this close and slot 2 the state: 1 after a breakout
    // upwards, 2 downwards, 3 before there is a window.
    for (int a = f; a < std::min(e, int(b.size())); ++a) {
        if (!Ok(B(b, a))) continue;
        const double c = B(b, a).close;
        if (a < n) {
            W(o, a, 0, c), W(o, a, 1, c), W(o, a, 2, 3);
            continue;
        }
        // The range covers the n bars before this one and leaves the bar itself out; with it
        // included, a close could not rise above the high. A close inside the range keeps the
        // state of the point before.
        const double h = Hi(b, a - n, a, 1), l = Lo(b, a - n, a, 2);
        const double st = c >= h ? 1 : c <= l ? 2 : S(o, a - 1, 2);
        W(o, a, 0, S(o, a - 1, 1)), W(o, a, 1, c), W(o, a, 2, st);
    }
}


void RLineBreak(const BarList& b, Pts& o, int d, int f, int e) {
    // Slots 0 and 1 hold the upper and lower end of the current line, slot 2 its kind (1 up, 2
    // down, 3 nothing new), slots 3 and 4 its start and end, and slot 5 is 1 where a line was
    // drawn and -1 where the old one is carried on.
    const int N = std::min(e, int(b.size()));
    // A close with this value counts as no close: the point is filled with M, or repeats the first
    // close while no line exists yet.
    const int MI = int(0x80000000);
    // Continues from the point before, so its slots 3 and 4 must already hold a line. It stops at
    // the first bar without a valid date and leaves the later points alone.
    auto main = [&](int from) {
        for (int i = from; i < N; ++i) {
            if (!Ok(B(b, i))) return;
            const int cc = B(b, i).close;
            if (cc == MI) { Put(o, i, {M, M, M, M, M, M}); continue; }
            const double C = cc, Sx = S(o, i - 1, 3), E = S(o, i - 1, 4);
            auto last = [&](bool lowest) {
                // The last d points where a line was drawn (fewer when
                // fewer exist).
                double T = lowest ? 100000000.0 : -100000000.0;
                // Points marked -1 repeat an older line and are passed over, so d counts lines,
                // not bars. With three equal closes after a line, the search simply walks past
                // them.
                int taken = 0;
                for (int j = i - 1; j >= 0 && taken < d; --j) {
                    if (S(o, j, 5) != 1) continue;
                    const double a3 = S(o, j, 3), a4 = S(o, j, 4);
                    T = lowest ? std::min(T, std::min(a3, a4)) : std::max(T, std::max(a3, a4));
                    ++taken;
                }
                return T;
            };
            // In a rising line a close above the end draws the next one from that end. A reversal
            // needs a close below the lowest of the last d lines. After 100-110, 110-120 and
            // 120-130 with d = 3, a close of 135 draws 130-135, 105 draws nothing, and 99 draws
            // 120-99, from the start of the last line.
            if (Sx < E) {
                if (C > E) Put(o, i, {C, E, 1, E, C, 1});
                else if (C < last(true)) Put(o, i, {Sx, C, 2, Sx, C, 1});
                else Put(o, i, {E, E, 3, Sx, E, -1});
            } else if (Sx > E) {
                if (C < E) Put(o, i, {E, C, 2, E, C, 1});
                else if (C > last(false)) Put(o, i, {C, Sx, 1, Sx, C, 1});
                else Put(o, i, {E, E, 3, Sx, E, -1});
            } else
                Put(o, i, {Sx, Sx, 3, Sx, E, -1});
        }
    };
    // A tail can go on only from a point that knows a line. Points before the first line hold M in
    // slots 3 and 4, and then the search below starts again at bar 0, whatever f is.
    if (f > 0 && S(o, f - 1, 3) != M && S(o, f - 1, 4) != M) { main(f); return; }
    bool known = false;
    double c0 = 0;
    for (int i = 0; i < N; ++i) {
        if (!Ok(B(b, i))) return;
        const int cc = B(b, i).close;
        if (!known) {
            if (cc == MI) { Put(o, i, {M, M, M, M, M, M}); continue; }
            known = true, c0 = cc;
            Put(o, i, {c0, c0, 3, M, M, -1});
            continue;
        }
        // While the closes equal the first one there is no direction, so these points show a flat
        // line at it, with no start or end.
        if (cc == c0 || cc == MI) { Put(o, i, {c0, c0, 3, M, M, -1}); continue; }
        const double c = cc;
        // The first close that differs makes the first line, from the first close to it; main then
        // takes over from the next bar.
        Put(o, i, {std::max(c0, c), std::min(c0, c), c > c0 ? 1.0 : 2.0, c0, c, 1});
        main(i + 1);
        return;
    }
}

// ---- oscillators ----
double RRsv(const BarList& b, int a, int n, double flat) {
    // Gives the place of the close in the window's range in per cent: low 100, high 120 and close
    // 115 make 75. A window that is not full, or has no range, gives the neutral value passed in.
    if (a < n - 1) return flat;
    const double h = Hi(b, a - n + 1, a + 1, 1), l = Lo(b, a - n + 1, a + 1, 2);
    return h == l ? flat : (B(b, a).close - l) / (h - l) * 100;
}
// All three modes share the smoothing and differ in the slots. K alone keeps the raw value in slot
// 0 and its smoothing in slot 1; the other two put K and D there, with the raw value in slot 2 or
// 3.
void RKD(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e, int mode) {
    // mode 0 KD, 1 K, 2 KDJ
    const int n = P(p, 0), k = P(p, 1), d = mode == 1 ? 1 : P(p, 2), jm = P(p, 3);
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        const double rsv = RRsv(b, a, n, 50);
        if (mode == 1) {
            // Until the window is full the previous value counts as 50, and values are shown from
            // bar n - 2, one bar before the window fills. That bar therefore shows 50 and is the
            // start of the smoothing.
            const double pk = a < n - 1 ? 50 : S(o, a - 1, 1);
            if (a < n - 2) W(o, a, 0, M), W(o, a, 1, M);
            else W(o, a, 0, rsv), W(o, a, 1, (rsv + (k - 1) * pk) / k);
            W(o, a, 2, M);
            continue;
        }
        const double pk = a < n - 1 ? 50 : S(o, a - 1, 0), pd = a < n - 1 ? 50 : S(o, a - 1, 1);
        double K = M, D = M;
        // D is computed from the K just found, so the order matters. With k = d = 3, both previous
        // values at 50 and a raw value of 80, K is (2 * 50 + 80) / 3 = 60 and D is (2 * 50 + 60) /
        // 3 = 53.33.
        if (a >= n - 2) K = ((k - 1) * pk + rsv) / k, D = ((d - 1) * pd + K) / d;
        W(o, a, 0, K), W(o, a, 1, D);
        if (mode == 0) W(o, a, 2, a >= n - 1 ? rsv : M);
        else {
            // The last parameter picks the third line: 1 gives 3K - 2D, 2 gives 3D - 2K, and 0
            // leaves it as M. For K = 60 and D = 53.33 the first is 73.33.
            W(o, a, 2, a < n - 2 ? M : jm == 1 ? 3 * K - 2 * D : jm == 2 ? 3 * D - 2 * K : M);
            W(o, a, 3, a >= n - 1 ? rsv : M);
        }
    }
}
void RRSV(const BarList& b, Pts& o, int n, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        double v = M;
        if (a >= n - 1) {
            const double h = Hi(b, a - n + 1, a + 1, 1), l = Lo(b, a - n + 1, a + 1, 2);
            // Unlike RRsv, a window without a range stays M here and does not become 50.
            if (h != l) v = (B(b, a).close - l) / (h - l) * 100;
        }
        W(o, a, 0, v), W(o, a, 1, M), W(o, a, 2, M);
    }
}
void RWR(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (B(b, a).date == 0) continue;
        for (int q = 0; q < 3; ++q) {
            const int w = P(p, size_t(q));
            double v = M;
            // A period below 1 or a window not yet full leaves this slot as M without affecting
            // the other two.
            if (!(w < 1 || a < w - 1)) {
                double h = -DBL_MAX, l = DBL_MAX;
                // The result runs from 0 at the window's high to -100 at its low: high 120, low
                // 100 and close 115 give -25, and a window without a range gives -50. The factor
                // 0.01 scales the prices and cancels out in the quotient.
                for (int j = a - w + 1; j <= a; ++j) h = std::max(h, B(b, j).high * 0.01), l = std::min(l, B(b, j).low * 0.01);
                v = h == l ? -50 : (h - B(b, a).close * 0.01) / (h - l) * -100;
            }
            W(o, a, unsigned(q), v);
        }
    }
}
void RRSI(const BarList& b, Pts& o, const std::vector<int>& p) {
    const int n1 = P(p, 0), n2 = P(p, 1);
    // With fewer bars than the longer period nothing is written. The check also protects the seed
    // below, which reads the close of bar n - 1 for both periods.
    if (int(b.size()) < std::max(n1, n2)) return;
    double up[2] = {}, dn[2] = {};
    const int ns[2] = {n1, n2};
    for (int i = 0; i < int(b.size()); ++i) {
        if (!Ok(B(b, i))) continue;
        if (i == 0) {
            // Both averages start at the same small share of one close, so the ratio starts
            // balanced; a close of 10000 gives 25 for each.
            for (int q = 0; q < 2; ++q) up[q] = dn[q] = B(b, ns[q] - 1).close * 0.0025;
        } else {
            const int ch = B(b, i).close - B(b, i - 1).close;
            const double r = ch > 0 ? ch : 0, fl = ch < 0 ? -ch : 0;
            // Each average moves 1 / n of the way to the new gain or loss: 3 with a gain of 9 and
            // n = 6 becomes 4.
            for (int q = 0; q < 2; ++q) up[q] += (r - up[q]) / ns[q], dn[q] += (fl - dn[q]) / ns[q];
        }
        for (int q = 0; q < 2; ++q) {
            const double s = up[q] + dn[q];
            // The averages run from bar 0 but are shown from bar n. If both are 0 the result is 0,
            // which avoids a division by zero.
            W(o, i, unsigned(q), i < ns[q] ? M : s == 0 ? 0 : up[q] / s * 100);
        }
        // The four averages are stored next to the lines, gains in slots 3 and 4 and losses in 5
        // and 6, and are compared with the library's as well.
        W(o, i, 2, M), W(o, i, 3, up[0]), W(o, i, 4, up[1]), W(o, i, 5, dn[0]), W(o, i, 6, dn[1]);
    }
}

// ---- MACD, directional movement, smoothed rates ----
void RMACD(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    // The price is kind 4, where the close counts twice. Slots 3 and 4 carry the two averages and
    // slot 5 the signal, from bar 0 on, so a tail can continue from them although the shown slots
    // may be M.
    const int F = P(p, 0), Sl = P(p, 1), G = P(p, 2);
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        const double x = Px(B(b, a), 4);
        double fa, sa, dif, sig;
        if (a == 0) fa = sa = x, dif = 0, sig = 0;
        else {
            // Both averages start at the first price, so their difference and the signal start at
            // 0. A period of 12 moves 2 / 13 of the gap at each bar.
            fa = S(o, a - 1, 3) + (x - S(o, a - 1, 3)) * 2 / (F + 1);
            sa = S(o, a - 1, 4) + (x - S(o, a - 1, 4)) * 2 / (Sl + 1);
            dif = fa - sa;
            sig = S(o, a - 1, 5) + (dif - S(o, a - 1, 5)) * 2 / (G + 1);
        }
        // The lines are hidden until the longer period has passed, so with 12 and 26 they begin at
        // bar 26. The hidden state goes on regardless.
        const bool show = a >= std::max(F, Sl);
        W(o, a, 0, show ? dif : M), W(o, a, 1, show ? sig : M), W(o, a, 2, show ? dif - sig : M);
        W(o, a, 3, fa), W(o, a, 4, sa), W(o, a, 5, sig);
    }
}
void RDMI(const BarList& b, Pts& o, int n, bool osc) {
    if (osc && !Ok(B(b, 0))) return;
    // The smoothed values are held in float, so each step rounds to single precision; doubles
    // would give other digits. The range starts at five times the size of the moves, so it is not
    // 0 for a close other than 0, and it is divided by later.
    float pdm = float(B(b, 0).close * 0.0001), mdm = pdm, tr = float(B(b, 0).close * 0.0005);
    W(o, 0, 3, 20.0), W(o, 0, 4, pdm), W(o, 0, 5, mdm), W(o, 0, 6, tr);
    for (int i = 1; i < int(b.size()); ++i) {
        // The difference form passes over a bar unless it and the one before it are valid. The
        // plain form makes no such check.
        if (osc && !(Ok(B(b, i)) && Ok(B(b, i - 1)))) continue;
        const TAKData &y = B(b, i - 1), &x = B(b, i);
        double up = x.high - y.high, dn = y.low - x.low;
        up = std::max(up, 0.0), dn = std::max(dn, 0.0);
        // Just the larger of the two moves counts. A high 8 above the last and a low 3 below it
        // give 8 and 0, and equal moves give 0 for both.
        const double pd = up > dn ? up : 0, md = dn > up ? dn : 0;
        // The true range, by cases: when the previous close lies above the bar it replaces the
        // high, when it lies below it replaces the low. A previous close of 120 over a bar of 110
        // to 100 gives 20.
        const double t = y.close > x.high ? y.close - x.low : y.close < x.low ? x.high - y.close : x.high - x.low;
        pdm += float((pd - pdm) / n), mdm += float((md - mdm) / n), tr += float((t - tr) / n);
        const double pdi = pdm * 100.0 / tr, mdi = mdm * 100.0 / tr;
        const double dx = pdi + mdi == 0 ? 0 : float(std::fabs(pdi - mdi) * 100 / (pdi + mdi));
        // Slot 3 carries the smoothed index and starts at 20 on bar 0. It goes into slot 2 for
        // display and slot 3 as state, so blanking slot 2 afterwards loses nothing.
        const double adx = S(o, i - 1, 3) + (dx - S(o, i - 1, 3)) / n;
        W(o, i, 0, pdi), W(o, i, 1, mdi), W(o, i, 2, adx), W(o, i, 3, adx);
        W(o, i, 4, pdm), W(o, i, 5, mdm), W(o, i, 6, tr);
    }
    // The first n - 1 points are blanked after the loop. The state in slots 3 to 6 stays.
    for (int i = 0; i <= n - 2 && i < int(b.size()); ++i) W(o, i, 0, M), W(o, i, 1, M), W(o, i, 2, M);
    if (osc)
        for (int i = n - 1; i < int(b.size()); ++i) {
            // Both values are read before slot 0 is overwritten with their difference. Starting at
            // n - 1 keeps the loop off the points that were just set to M.
            const double pdi = S(o, i, 0), mdi = S(o, i, 1);
            W(o, i, 0, pdi - mdi), W(o, i, 1, pdi), W(o, i, 2, mdi);
        }
}
void RROC(const BarList& b, Pts& o, int bb, int c, int f, int e) {
    for (int a = f; a < std::min(e, int(b.size())); ++a) {
        // A bar without a valid partner bb bars back gets M in its three slots instead of being
        // skipped.
        if (a < bb || !Ok(B(b, a)) || !Ok(B(b, a - bb))) {
            W(o, a, 0, M), W(o, a, 1, M), W(o, a, 2, M);
            continue;
        }
        const double cp = B(b, a - bb).close;
        const double r = cp == 0 ? 0 : (B(b, a).close - cp) / cp;
        // The rate is a fraction, 0.1 for 110 after 100. Its average starts with the first rate at
        // bar bb and lives in slot 2, while slot 1 shows it from bar bb + c, so with 12 and 12
        // from bar 24.
        const double avg = a == bb ? r : ((c - 1) * S(o, a - 1, 2) + 2 * r) / (c + 1);
        W(o, a, 0, r), W(o, a, 1, a >= bb + c ? avg : M), W(o, a, 2, avg);
    }
}
void RMass(const BarList& b, Pts& o, int bb, int c, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        const double r = Px(B(b, a), 1) - Px(B(b, a), 2);
        double e1 = r, e2 = r;
        // The high-low range is smoothed, and the result smoothed again with the same period. The
        // second line needs the new e1, so the two must stay in this order.
        if (a > 0) e1 = ((bb - 1) * S(o, a - 1, 1) + 2 * r) / (bb + 1), e2 = ((bb - 1) * S(o, a - 1, 2) + 2 * e1) / (bb + 1);
        const double ratio = e2 == 0 ? 0 : e1 / e2;
        double mi = M;
        // The first value adds the ratios of c bars: with 9 and 25 it is at bar 33 and covers bars
        // 9 to 33. Later bars add the newest ratio and drop the one c bars back, so bar 34 drops
        // bar 9.
        if (a == bb + c - 1) {
            mi = ratio;
            for (int j = bb; j < a; ++j) mi += S(o, j, 3);
        } else if (a > bb + c - 1)
            mi = S(o, a - 1, 0) + ratio - S(o, a - c, 3);
        W(o, a, 0, mi), W(o, a, 1, e1), W(o, a, 2, e2), W(o, a, 3, ratio);
    }
}
void RATR(const BarList& b, Pts& o, int n, int f, int e) {
    // true range into slot 0, then the series average
    for (int a = f; a < e; ++a) {
        // The true range is written to slot 0 first. Bar 0 has no previous close and takes its
        // plain high-low range.
        if (!Ok(B(b, a))) continue;
        const TAKData& x = B(b, a);
        if (a < 1) W(o, a, 0, double(x.high) - x.low);
        else if (Ok(B(b, a - 1))) {
            const double cp = B(b, a - 1).close;
            W(o, a, 0, std::max({double(x.high) - x.low, std::fabs(cp - x.high), std::fabs(cp - x.low)}));
        } else
            continue;
        W(o, a, 1, M), W(o, a, 2, M);
    }
    // The ranges are copied out before averaging, since the average goes back into the same slot
    // 0. The list begins at f, so its entry 0 belongs to bar f.
    std::vector<double> ser;
    for (int a = f; a < e; ++a) ser.push_back(S(o, a, 0));
    CalcSeriesMA(ser, 0, o, 0, n, f, e);
}
void RVHF(const BarList& b, Pts& o, int n, int f, int e) {
    // A first pass stores the size of each close change in slot 1, because the second adds up n of
    // them. In a tail, the changes before f come from the points already there.
    for (int a = f; a < e; ++a) W(o, a, 1, a == 0 ? 0 : std::trunc(std::fabs(double(B(b, a).close) - B(b, a - 1).close)));
    for (int a = f; a < e; ++a) {
        if (!Ok(B(b, a))) continue;
        if (a < n) {
            W(o, a, 0, M);
            continue;
        }
        double hc = -DBL_MAX, lc = DBL_MAX, s = 0;
        for (int j = a - n + 1; j <= a; ++j) hc = std::max(hc, double(B(b, j).close)), lc = std::min(lc, double(B(b, j).close)), s += S(o, j, 1);
        // The span of the closes over the sum of their changes: closes 100, 110, 105, 115 with n =
        // 3 give (115 - 105) / (10 + 5 + 10) = 0.4. A window without changes gives 1.
        W(o, a, 0, s == 0 ? 1 : std::trunc(std::fabs(hc - lc)) / s);
    }
}
// Starts at the first value and needs at least one. With n = 3, the values 10 and 20 give 10 and
// (2 * 10 + 2 * 20) / 4 = 15.
std::vector<double> REMAArr(const std::vector<double>& s, int n) {
    std::vector<double> t(s.size());
    t[0] = s[0];
    for (size_t i = 1; i < s.size(); ++i) t[i] = ((n - 1) * t[i - 1] + 2 * s[i]) / (n + 1);
    return t;
}
void RTRIX(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    // The series is smoothed three times from bar 0 in each call, even for a tail, and only f to e
    // is written. The averages have no place in the points, so nothing could be continued from
    // them.
    std::vector<double> c;
    for (auto& x : b) c.push_back(x.close);
    for (int q = 0; q < 2; ++q) {
        const int n = P(p, size_t(q));
        const auto e3 = REMAArr(REMAArr(REMAArr(c, n), n), n);
        for (int j = f; j < e; ++j) W(o, j, unsigned(q), j >= n ? (e3[size_t(j)] - e3[size_t(j - 1)]) / e3[size_t(j - 1)] * 100 : M);
    }
    for (int j = f; j < e; ++j) W(o, j, 2, M);
}

// ---- momentum and ratios ----
void RBIAS(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e, bool diff) {
    // With s as the window's sum this equals (close - mean) / mean * 100: for 10, 10, 10, 10, 15
    // it is 5 * (15 - 11) * 100 / 55 = 36.36.
    auto bias = [&](int a, int w) {
        if (w < 1 || a < w - 1) return M;
        double s = 0;
        for (int j = a - w + 1; j <= a; ++j) s += B(b, j).close;
        return w * (B(b, a).close - s / w) * 100 / s;
    };
    for (int a = f; a < e; ++a) {
        if (diff) {
            if (B(b, a).date == 0) continue;
            // The difference needs both values, so periods 3 and 6 give their first one at bar 5.
            const double x = bias(a, P(p, 0)), y = bias(a, P(p, 1));
            W(o, a, 0, x != M && y != M ? x - y : M), W(o, a, 1, M), W(o, a, 2, M);
            continue;
        }
        if (!Ok(B(b, a))) continue;
        for (int q = 0; q < 3; ++q) W(o, a, unsigned(q), bias(a, P(p, size_t(q))));
    }
}
void RMTM(const BarList& b, Pts& o, int n, int f, int e) {
    std::vector<double> mom(b.size(), 0.0), avg(b.size(), M);
    // A tail begins early enough to fill the average at f. With n = 10 and f = 84 the momentum is
    // computed from bar 65 and summed from 75, so the ten values that end at 84 are complete.
    for (int i = std::max(0, f - 2 * n + 1); i < e; ++i)
        if (B(b, i).date != 0) mom[size_t(i)] = i < n ? M : double(B(b, i).close) - B(b, i - n).close;
    // In a full run this is bar n, the first with a real momentum. Starting sooner would add M
    // into the sum.
    const int st = n + std::max(0, f - 2 * n + 1);
    double sum = 0;
    for (int i = st; i < e; ++i) {
        sum += mom[size_t(i)];
        if (i >= st + n) sum -= mom[size_t(i - n)];
        if (i >= st + n - 1) avg[size_t(i)] = sum / n;
    }
    for (int a = f; a < e; ++a)
        if (B(b, a).date != 0) W(o, a, 0, mom[size_t(a)]), W(o, a, 1, avg[size_t(a)]), W(o, a, 2, M);
}
void RRatios(const BarList& b, Pts& o, int which, int n, int f, int e) {
    for (int a = f; a < e; ++a) {
        const TAKData& x = B(b, a);
        if (which == 0) { // MTM change
            if (x.date == 0) continue;
            // The change between two momentums: with n = 1, closes 100, 110, 130 give 130 - 220 +
            // 100 = 10, that is 20 less 10.
            W(o, a, 0, a < 2 * n ? M : double(x.close) - 2.0 * B(b, a - n).close + B(b, a - 2 * n).close);
        } else if (which == 1) { // price ratio
            double v = M;
            if (!(a < n || !Ok(x) || !Ok(B(b, a - n)))) v = B(b, a - n).close == 0 ? 1 : double(x.close) / B(b, a - n).close * 100;
            W(o, a, 0, v);
        } else if (which == 2) { // AR
            if (x.date == 0) continue;
            double v;
            if (a < n - 1) v = M;
            else if (x.close == 0) v = -1;
            else {
                double s1 = 0, s2 = 0;
                // The two sums measure how far the bars went above and below their opens. If the
                // opens all sit at the lows the second is 0 and the answer is 1000.
                for (int j = a - n + 1; j <= a; ++j) s1 += B(b, j).high - B(b, j).open, s2 += B(b, j).open - B(b, j).low;
                v = s2 == 0 ? 1000 : s1 * 100 / s2;
            }
            W(o, a, 0, v), W(o, a, 1, 0.0), W(o, a, 2, 0.0);
        } else if (which == 3) { // BR
            if (x.date == 0) continue;
            double v;
            if (a < n - 1) v = M;
            else if (x.close == 0) v = -1;
            else if (a == 0) v = 1000;
            else {
                // Same idea as the branch for AR, measured from the previous close. Bar 0 has
                // none, so the window of the first shown bar, 25 for a period of 26, holds 25
                // terms and not 26.
                double s1 = 0, s2 = 0;
                for (int j = std::max(a - n + 1, 1); j <= a; ++j)
                    s1 += B(b, j).high - B(b, j - 1).close, s2 += B(b, j - 1).close - B(b, j).low;
                v = s2 == 0 ? 1000 : s1 * 100 / s2;
            }
            W(o, a, 0, v), W(o, a, 1, 0.0), W(o, a, 2, 0.0);
        }
    }
}
void RPSY(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    for (int a = f; a < e; ++a) {
        if (B(b, a).date == 0) continue;
        for (int q = 0; q < 2; ++q) {
            const int w = P(p, size_t(q));
            // A count over w changes needs w + 1 closes, so the first value is at bar w and not at
            // w - 1.
            if (a < w) {
                W(o, a, unsigned(q), M);
                continue;
            }
            int cnt = 0;
            for (int j = a - w + 1; j <= a; ++j)
                if (j > 0 && B(b, j).close != 0 && B(b, j - 1).close != 0 && B(b, j).close > B(b, j - 1).close) ++cnt;
            // The share of rising closes in per cent: 9 rises in 12 bars give 75. An unchanged
            // close does not count as a rise, nor does a step from or to a close of 0.
            W(o, a, unsigned(q), cnt * 100.0 / w);
        }
    }
}
void RCCI(const BarList& b, Pts& o, const std::vector<int>& p, int f, int e) {
    int m = 0;
    for (int q = 0; q < 3; ++q) m = std::max(m, P(p, size_t(q)));
    std::vector<double> tp(b.size(), 0.0);
    // Typical prices are prepared far enough back for the longest of the periods; the shorter ones
    // use part of them.
    for (int i = std::max(0, f - 2 * m + 1); i < e; ++i)
        if (B(b, i).date != 0) tp[size_t(i)] = (double(B(b, i).high) + B(b, i).close + B(b, i).low) * 0.3333333333333333;
    for (int q = 0; q < 3; ++q) {
        const int w = P(p, size_t(q));
        if (w < 1) continue;
        // Two windows laid end to end reach 2w - 1 bars back, so each period starts that far
        // before f. With w = 14 and f = 84 the averages begin at bar 57.
        const int ff = std::max(0, f - 2 * w + 1);
        std::vector<double> avg(b.size(), 0.0);
        for (int i = ff; i < e; ++i) {
            if (i - ff + 1 < w) { avg[size_t(i)] = M; continue; }
            double s = 0;
            for (int j = i - w + 1; j <= i; ++j) s += tp[size_t(j)];
            avg[size_t(i)] = s / w;
        }
        for (int k = ff; k < e; ++k) {
            if (B(b, k).date == 0) continue;
            double v;
            if (k - ff + 1 < 2 * w - 1) v = M;
            else {
                double d = 0;
                // Each typical price is compared with the average of its own bar, not with the
                // average of bar k. That is why 2w - 1 bars are needed before the first value,
                // which puts it at bar 26 for w = 14.
                for (int l = k - w + 1; l <= k; ++l) d += std::fabs(avg[size_t(l)] - tp[size_t(l)]);
                d /= w;
                // A window without any deviation gives 0 and avoids the division. The results
                // before f are dropped below, since they served just to reach it.
                v = d == 0 ? 0 : (tp[size_t(k)] - avg[size_t(k)]) / (d * 0.015);
            }
            if (k >= f) W(o, k, unsigned(q), v);
        }
    }
}
void RADOsc(const BarList& b, Pts& o, int f, int e) {
    for (int a = f; a < e; ++a) {
        const TAKData& x = B(b, a);
        // A bar with a close of 0 is passed over, and its point keeps what it had.
        if (!Ok(x) || x.close == 0) continue;
        const double hl = double(x.high) - x.low;
        // A bar of open 10, high 20, low 10 and close 15 gives (5 + 10) / 20 * 100 = 75.
        W(o, a, 0, hl == 0 ? 50 : ((double(x.close) - x.open) + hl) / (2 * hl) * 100), W(o, a, 1, 0.0), W(o, a, 2, 0.0);
    }
}
void RUpRange(const BarList& b, Pts& o, int n, int f, int e) {
    for (int a = std::max(f, n - 1); a < e; ++a) {
        if (a < 1 || !Ok(B(b, a)) || !Ok(B(b, a - 1))) continue;
        const TAKData& x = B(b, a);
        const int pc = B(b, a - 1).close;
        // The widest of the three distances, so the previous close counts when it lies outside the
        // bar.
        const int tr = std::max({x.high - x.low, x.high - pc, pc - x.low});
        // The value turns negative when the high stays under the previous close: 95 and 90 after a
        // close of 100 give a range of 10 and -50.
        W(o, a, 0, tr == 0 ? 0 : double(x.high - pc) / tr * 100), W(o, a, 1, M), W(o, a, 2, M);
    }
    // Blanks the first n - 1 points in each call, wherever f is; with n = 5 these are bars 0 to 3.
    for (int a = 0; a <= n - 2 && a < int(b.size()); ++a) W(o, a, 0, M), W(o, a, 1, M), W(o, a, 2, M);
}

// ---- volume ----
int Anchor(int N, int r, int p) {
    // Goes back from r to a multiple of p, though not past the first bar. r is the position of the
    // last bar, so 90 bars with r = 93 and p = 5 stop at 90, three before the end, which is bar
    // 86.
    int e = r;
    while (e % p != 0 && e > r - N + 1) --e;
    return N - 1 - (r - e);
}
// A rise counts from the lower of the previous close and the low, a fall from the higher of the
// previous close and the high. After 100, a close of 105 with a low of 98 adds 7, and a close of
// 95 with a high of 102 takes 7 away.
double WStep(const BarList& b, int i) {
    const double c = B(b, i).close, cp = B(b, i - 1).close;
    return c > cp ? c - std::min(cp, double(B(b, i).low)) : c < cp ? c - std::max(cp, double(B(b, i).high)) : 0;
}
void ROBV(const BarList& b, Pts& o, int p, int r, bool wad) {
    const int N = int(b.size()), an = Anchor(N, r, p);
    double off = 0;
    if (wad) W(o, 0, 0, 0.0), W(o, 0, 1, 0.0), W(o, 0, 2, M);
    else W(o, 0, 0, 0.0), W(o, 0, 1, M), W(o, 0, 2, M);
    for (int i = 1; i < N; ++i) {
        // The raw total is read back from the slot that holds it in the first pass: slot 1 for the
        // Williams form, slot 0 for the other.
        const unsigned sl = wad ? 1 : 0;
        double t = S(o, i - 1, sl);
        if (wad) t += WStep(b, i);
        else if (B(b, i).close > B(b, i - 1).close) t += B(b, i).volume;
        else if (B(b, i).close < B(b, i - 1).close) t -= B(b, i).volume;
        if (wad) W(o, i, 0, 0.0), W(o, i, 1, t), W(o, i, 2, 0.0);
        else W(o, i, 0, t), W(o, i, 1, M), W(o, i, 2, M);
        // The total at the anchor, negated, is the shift that will bring that bar to 0.
        if (i == an) off = -t;
    }
    // The shift is known only after the first pass has gone by the anchor, so a second one is
    // needed to apply it. The Williams form leaves its raw total in slot 1; the other stores the
    // shift there.
    for (int i = 1; i < N; ++i) {
        if (wad) W(o, i, 0, S(o, i, 1) + off);
        else {
            const double t = S(o, i, 0);
            W(o, i, 0, t + off), W(o, i, 1, off), W(o, i, 2, 0.0);
        }
    }
}
// Seven running totals in slot 0. A total is started at bar s and continued from the point before
// at later bars, so a tail needs point f - 1. The loop alone would not start a total for a range
// that begins after s.
void RAccum(const BarList& b, Pts& o, int which, int s, int f, int e) {
    // which: 0 WADSum 1 Chaikin 2 VolumeForce 3 NVI 4 PVI 5 PVT 6 II   (full forms from s)
    for (int a = f; a < e; ++a) {
        const TAKData& x = B(b, a);
        const double C = x.close, H = x.high, L = x.low, O = x.open, V = x.volume;
        const bool prevOk = a > 0 && Ok(B(b, a - 1));
        switch (which) {
        case 0:
            if (!Ok(x)) break;
            W(o, a, 0, a == s ? 0 : S(o, a - 1, 0) + WStep(b, a));
            break;
        case 1: {
            if (!Ok(x)) break;
            // A close at the high counts the full volume, one at the low the negative: high 110,
            // low 90, close 110 and volume 10 give 10 * 20 / 20 = 10. A flat bar adds 0.
            const double t = H == L ? 0 : V * (2 * C - L - H) / (H - L);
            W(o, a, 0, a == s ? t : S(o, a - 1, 0) + t);
            break;
        }
        case 2:
            if (!Ok(x)) break;
            // Starts with volume times the close, then adds volume times the change of the close.
            if (a == s) W(o, a, 0, V * C);
            else if (prevOk) W(o, a, 0, S(o, a - 1, 0) + V * (C - B(b, a - 1).close));
            break;
        case 3:
            if (!Ok(x)) break;
            if (a == s) W(o, a, 0, 1.0);
            else if (prevOk) {
                const double cp = B(b, a - 1).close;
                double v = S(o, a - 1, 0);
                // The index moves on a bar whose volume fell, and otherwise repeats. A close going
                // from 100 to 110 on less volume multiplies it by 1.1.
                if (cp != 0 && B(b, a - 1).volume > V) v *= (C - cp) / cp + 1;
                W(o, a, 0, v);
            }
            break;
        case 4:
            // The starting value is written without a look at the bar's date, as in the next case
            // too; the other totals check the date first.
            if (a == s) W(o, a, 0, 1.0);
            else if (Ok(x) && prevOk) {
                const double cp = B(b, a - 1).close;
                double v = S(o, a - 1, 0);
                if (cp != 0 && V > B(b, a - 1).volume) v *= C / cp;
                W(o, a, 0, v);
            }
            break;
        case 5:
            if (a == s) W(o, a, 0, 0.0);
            else if (Ok(x) && prevOk) {
                const double cp = B(b, a - 1).close;
                // The relative change is weighted with the volume: from 100 to 110 on a volume of
                // 50 adds 5. A previous close of 0 adds nothing.
                W(o, a, 0, S(o, a - 1, 0) + (cp == 0 ? 0 : (C - cp) / cp * V));
            }
            break;
        case 6: {
            if (!Ok(x)) break;
            const double t = H != L ? V * (C - O) / (H - L) : 0;
            W(o, a, 0, a == s ? t : S(o, a - 1, 0) + t);
            break;
        }
        }
    }
}
void RPerBar(const BarList& b, Pts& o, int which, int f, int e) {
    for (int a = f; a < e; ++a) {
        const TAKData& x = B(b, a);
        if (!Ok(x)) continue;
        // The place of the close inside the bar, weighted by volume, for one bar at a time:
        // nothing is carried over, so a tail depends on its own bars alone. The other form has no
        // value on a close of 0.
        if (which == 0) W(o, a, 0, x.high == x.low ? 0 : x.volume * ((double(x.close) - x.low) - (double(x.high) - x.close)) / (double(x.high) - x.low));
        else W(o, a, 0, x.close == 0 ? M : x.volume / x.close);
    }
}
void REMV(const BarList& b, Pts& o, int n, int f, int e) {
    // One entry goes in for each bar from f, M included, so that entry j still belongs to bar f +
    // j when the average is taken.
    std::vector<double> ser;
    for (int i = f; i < std::min(e, int(b.size())); ++i) {
        const TAKData& x = B(b, i);
        if (!Ok(x)) { ser.push_back(M); continue; }
        if (i == 0) { W(o, i, 0, M); ser.push_back(M); continue; }
        if (!Ok(B(b, i - 1))) { ser.push_back(M); continue; }
        const TAKData& y = B(b, i - 1);
        // The move of the bar's middle times its range, over the volume: a middle going from 95 to
        // 100 with a range of 20 and a volume of 10 gives 10. A volume of 0 gives 0.
        const double v = x.volume == 0 ? 0 : ((double(x.high) + x.low) / 2 - (double(y.high) + y.low) / 2) * (double(x.high) - x.low) / x.volume;
        W(o, i, 0, v);
        ser.push_back(v);
    }
    CalcSeriesMA(ser, 1, o, 1, n, f, e);
}
void RMFI(const BarList& b, Pts& o, int n, int f, int e) {
    for (int a = f; a < e; ++a) {
        const TAKData& x = B(b, a);
        if (!Ok(x)) continue;
        const double tp = Px(x, 3);
        double pf = 0, nf = 0;
        // The flow goes to one side: up when the typical price rose, otherwise down, so an
        // unchanged price counts as down. Bar 0 has nothing to compare with and adds no flow.
        if (a > 0) (tp > S(o, a - 1, 1) ? pf : nf) = tp * x.volume;
        double ps, ns;
        // The flow that leaves is the one of bar a - n, read from slots 4 and 5. At a = n that
        // would be bar 0, whose flows are 0, so taking out can begin one bar later.
        if (a > n) ps = S(o, a - 1, 2) + pf - S(o, a - n, 4), ns = S(o, a - 1, 3) + nf - S(o, a - n, 5);
        else ps = (a == 0 ? 0 : S(o, a - 1, 2)) + pf, ns = (a == 0 ? 0 : S(o, a - 1, 3)) + nf;
        // An up flow of 300 and a down flow of 100 give 75. Without a flow on either side the
        // result is 50.
        const double mfi = a < n ? M : ps == 0 && ns == 0 ? 50 : ps / (ps + ns) * 100;
        Put(o, a, {mfi, tp, ps, ns, pf, nf});
    }
}
void RVR(const BarList& b, Pts& o, int n, int f, int e) {
    // Sorts a bar by its close against the one before: 10 for up, 100 for down, 1000 for
    // unchanged. The code is also stored in slot 5, so these numbers are part of what is compared.
    auto cls = [&](int j) {
        return B(b, j).close > B(b, j - 1).close ? 10 : B(b, j).close == B(b, j - 1).close ? 1000 : 100;
    };
    for (int t = f; t < std::min(e, int(b.size())); ++t) {
        if (t < n) { Put(o, t, {M, M, M, M, M, M}); continue; }
        double s[3] = {0, 0, 0};
        auto add = [&](int j, double sign) {
            const int c = cls(j);
            s[c == 10 ? 0 : c == 100 ? 1 : 2] += sign * B(b, j).volume;
        };
        // The first window is summed afresh over bars 1 to n. Later bars start from the three sums
        // of the point before.
        if (t == n) {
            for (int j = n; j >= 1; --j)
                if (Ok(B(b, j)) && Ok(B(b, j - 1))) add(j, 1);
        } else {
            if (!Ok(B(b, t)) || !Ok(B(b, t - 1))) continue;
            for (int q = 0; q < 3; ++q) s[q] = S(o, t - 1, unsigned(q + 1));
            add(t, 1);
            // Slots 4 and 5 of the point before hold the volume and the class of the bar that now
            // leaves, so its volume is taken out of the right sum without looking at its closes
            // again.
            const double lc = S(o, t - 1, 5);
            const int q = lc == 10 ? 0 : lc == 100 ? 1 : lc == 1000 ? 2 : -1;
            if (q >= 0) s[q] -= S(o, t - 1, 4);
        }
        if (!(Ok(B(b, t - n)) && Ok(B(b, t - n + 1)))) continue;
        const double dn = s[1] + s[2] / 2;
        // Half of the unchanged volume goes to each side: up 300, down 100 and unchanged 200 give
        // 400 * 100 / 200 = 200. With no down and no unchanged volume the answer is 1000.
        const double vr = s[1] + s[2] == 0 ? 1000 : (s[0] + s[2] / 2) * 100 / dn;
        // Bar t - n + 1 is the oldest in this window and therefore the one the next bar has to
        // take out.
        Put(o, t, {vr, s[0], s[1], s[2], B(b, t - n + 1).volume, double(cls(t - n + 1))});
    }
}
void RVROC(const BarList& b, Pts& o, int n, int f, int e) {
    for (int a = f; a < std::min(e, int(b.size())); ++a) {
        if (a < n) { W(o, a, 0, M); continue; }
        if (!Ok(B(b, a)) || !Ok(B(b, a - n))) continue;
        const double v0 = B(b, a - n).volume;
        // A volume of 150 after 100 gives 50, and a volume of 0 at the start of the span gives 0.
        W(o, a, 0, v0 == 0 ? 0 : (B(b, a).volume - v0) / v0 * 100);
    }
}

// ---- the tables ----
BarList Table(int variant) {
    // Variant 0 is the plain wave. Variant 1 changes single bars in it to reach the branches for
    // zero ranges and zero volumes.
    BarList b = Wave(90);
    for (size_t i = 0; i < b.size(); ++i) b[i].extras.clear();
    if (variant >= 1) {
        // flat windows, unchanged closes and zero volumes
        for (int i = 30; i < 36; ++i) b[size_t(i)].open = b[size_t(i)].high = b[size_t(i)].low = b[size_t(i)].close = 10500;
        b[40].volume = 0;
        b[41].close = b[40].close;
        // Copies the 0 just set on bar 40, so bar 41 has an unchanged close and no volume either.
        // It has to come after that line.
        b[41].volume = b[40].volume;
        b[55].open = b[55].low;
        b[60].close = b[60].high;
    }
    return b;
}

// One formula with its reference. lib and libSet are the same library call over the two point
// stores, and slots says how many slots are compared, hidden state included.
struct Case {
    std::string name;
    unsigned slots;
    std::function<bool(const BarList&, Pts&, int, int)> lib;  // from, to
    std::function<void(const BarList&, Pts&, int, int)> ref;
    // False for formulas whose call here ignores from and to; they are checked in full only.
    bool tail = true;
    std::function<bool(const BarList&, TALineSet&, int, int)> libSet;  // the same over a line set
};

// Compares slot by slot from one point on and reports two differences at most, so that a broken
// formula does not flood the output.
void Compare(const std::string& what, const Pts& got, const Pts& want, unsigned slots, int from) {
    int shown = 0;
    for (size_t i = size_t(from); i < got.size(); ++i)
        for (unsigned k = 0; k < slots; ++k) {
            const double g = got[i].GetValue(k), w = want[i].GetValue(k);
            // Values agree when they are equal, both not a number, or within a relative 1e-7. M
            // has to match exactly: the tolerance is not applied when one side is M.
            const bool same = (g == w) || (std::isnan(g) && std::isnan(w)) ||
                              (g != M && w != M && std::fabs(g - w) <= 1e-7 * std::max(1.0, std::fabs(w)));
            if (!same && shown++ < 2) ADD_FAILURE() << what << " point " << i << " slot " << k << ": " << g << " want " << w;
        }
}

std::vector<Case> Cases() {
    using V = std::vector<int>;
    std::vector<Case> c;
    // lib is a lambda with an auto point store. Storing it twice makes one version for the vector
    // of points and one for the line set, so a new case must keep that parameter as auto&.
    auto add = [&](std::string n, unsigned s, auto lib, auto ref, bool tail = true) {
        c.push_back({n, s, lib, ref, tail, lib});
    };
    // Kinds 0, 1 and 2 are the simple, exponential and weighted average, each with five of the
    // price kinds, 7 being the volume.
    for (int kind = 0; kind < 3; ++kind)
        for (int t : {0, 3, 4, 5, 7})
            add("MA" + std::to_string(kind) + "/" + std::to_string(t), 3,
                [=](const BarList& b, auto& o, int f, int e) { return CalcMA(b, o, V{7, kind, t}, f, e); },
                [=](const BarList& b, Pts& o, int f, int e) {
                    if (kind == 0) RSMA(b, o, 7, t, f, e);
                    else if (kind == 1) REMA(b, o, 7, t, f, e);
                    else RWMA(b, o, 7, t, f, e);
                });
    // With two bands a side six slots are in use; with one band the same six are compared, so the
    // slots after the sum have to match too.
    for (V p : {V{10, 3, 3, 1}, V{6, 2, 4, 2}})
        add("MAChannel", 6, [=](const BarList& b, auto& o, int f, int e) { return CalcMAChannel(b, o, p, f, e); },
            [=](const BarList& b, Pts& o, int f, int e) { RBand(b, o, p, f, e, false); });
    for (V p : {V{20, 200, 200, 1}, V{8, 150, 250, 2}})
        add("Bollinger", 6, [=](const BarList& b, auto& o, int f, int e) { return CalcBollinger(b, o, p, f, e); },
            [=](const BarList& b, Pts& o, int f, int e) { RBand(b, o, p, f, e, true); });
    {
        // The work stores are shared pointers because the lambdas are copied into the case: the
        // full and the tail call must meet the same work. There is one for each store and one for
        // the reference, so they cannot overwrite each other.
        auto libWork = std::make_shared<Pts>(), refWork = std::make_shared<Pts>(), setWork = std::make_shared<Pts>();
        add("BandWidth", 2,
            [=](const BarList& b, auto& o, int f, int e) {
                auto& work = std::is_same_v<std::decay_t<decltype(o)>, TALineSet> ? *setWork : *libWork;
                return CalcBandWidth(b, o, work, V{20, 200, 200, 3}, f, e);
            },
            [=](const BarList& b, Pts& o, int f, int e) { RBandWidth(b, o, *refWork, V{20, 200, 200, 3}, f, e); });
    }
    add("Alligator", 3, [](const BarList& b, auto& o, int f, int e) { return CalcAlligator(b, o, f, e); }, RAlligator);
    add("DPO", 3, [](const BarList& b, auto& o, int f, int e) { return CalcDPO(b, o, V{10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RDPO(b, o, 10, f, e); });
    add("DPO7", 3, [](const BarList& b, auto& o, int f, int e) { return CalcDPO(b, o, V{7}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RDPO(b, o, 7, f, e); });
    add("MADiff", 3, [](const BarList& b, auto& o, int f, int e) { return CalcMADiff(b, o, V{5, 10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMADiff(b, o, 5, 10, f, e); });
    add("MAChange", 3, [](const BarList& b, auto& o, int f, int e) { return CalcMAChange(b, o, V{10, 4}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMAChange(b, o, 10, 4, f, e); });
    add("VolumeMA", 10, [](const BarList& b, auto& o, int f, int e) { return CalcVolumeMA(b, o, V{5, 10, 20, 60, 0}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RVolumeMA(b, o, V{5, 10, 20, 60, 0}, f, e); });
    add("VolumeOsc", 3, [](const BarList& b, auto& o, int f, int e) { return CalcVolumeOsc(b, o, V{10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RVolumeOsc(b, o, 10, f, e); });
    add("SAR", 5, [](const BarList& b, auto& o, int f, int e) { return CalcSAR(b, o, V{2, 2, 2}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RSAR(b, o, V{2, 2, 2}, f, e); });
    add("CDP", 5, [](const BarList& b, auto& o, int f, int e) { return CalcCDP(b, o, f, e); }, RCDP);
    add("Ichimoku", 5,
        [](const BarList& b, auto& o, int, int) { return CalcIchimoku(b, o, V{9, 26, 52}, int(b.size()) - 5, 0, int(b.size()), int(b.size()) - 10); },
        [](const BarList& b, Pts& o, int, int) { RIchimoku(b, o, V{9, 26, 52}, int(b.size()) - 5, 0, int(b.size()), int(b.size()) - 10); },
        false);
    add("Breakout", 3, [](const BarList& b, auto& o, int f, int e) { return CalcBreakoutState(b, o, V{3}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RBreakout(b, o, 3, f, e); });
    for (int d : {1, 2, 3})
        add("LineBreak" + std::to_string(d), 6, [=](const BarList& b, auto& o, int f, int e) { return CalcLineBreak(b, o, V{d}, f, e); },
            [=](const BarList& b, Pts& o, int f, int e) { RLineBreak(b, o, d, f, e); });
    add("KD", 3, [](const BarList& b, auto& o, int f, int e) { return CalcKD(b, o, V{9, 3, 3}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RKD(b, o, V{9, 3, 3}, f, e, 0); });
    add("K", 3, [](const BarList& b, auto& o, int f, int e) { return CalcKSmooth(b, o, V{9, 3}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RKD(b, o, V{9, 3}, f, e, 1); });
    for (int jm : {0, 1, 2})
        add("KDJ" + std::to_string(jm), 4, [=](const BarList& b, auto& o, int f, int e) { return CalcKDJ(b, o, V{9, 4, 2, jm}, f, e); },
            [=](const BarList& b, Pts& o, int f, int e) { RKD(b, o, V{9, 4, 2, jm}, f, e, 2); });
    add("RSV", 3, [](const BarList& b, auto& o, int f, int e) { return CalcRSV(b, o, V{9}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RRSV(b, o, 9, f, e); });
    add("WilliamsR", 3, [](const BarList& b, auto& o, int f, int e) { return CalcWilliamsR(b, o, V{14, 28, 42}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RWR(b, o, V{14, 28, 42}, f, e); });
    add("RSI", 7, [](const BarList& b, auto& o, int, int) { return CalcRSI(b, o, V{6, 12}); },
        [](const BarList& b, Pts& o, int, int) { RRSI(b, o, V{6, 12}); }, false);
    add("MACD", 6, [](const BarList& b, auto& o, int f, int e) { return CalcMACD(b, o, V{12, 26, 9}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMACD(b, o, V{12, 26, 9}, f, e); });
    add("DMI", 7, [](const BarList& b, auto& o, int, int) { return CalcDMI(b, o, V{14}); },
        [](const BarList& b, Pts& o, int, int) { RDMI(b, o, 14, false); }, false);
    add("DIOsc", 7, [](const BarList& b, auto& o, int, int) { return CalcDMIDiff(b, o, V{14}); },
        [](const BarList& b, Pts& o, int, int) { RDMI(b, o, 14, true); }, false);
    add("TRIX", 3, [](const BarList& b, auto& o, int f, int e) { return CalcTRIX(b, o, V{9, 15}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RTRIX(b, o, V{9, 15}, f, e); });
    add("ROC", 3, [](const BarList& b, auto& o, int f, int e) { return CalcROC(b, o, V{12, 12}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RROC(b, o, 12, 12, f, e); });
    add("Mass", 4, [](const BarList& b, auto& o, int f, int e) { return CalcMassIndex(b, o, V{9, 25}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMass(b, o, 9, 25, f, e); });
    add("ATR", 5, [](const BarList& b, auto& o, int f, int e) { return CalcATR(b, o, V{14}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RATR(b, o, 14, f, e); });
    add("VHF", 2, [](const BarList& b, auto& o, int f, int e) { return CalcVHF(b, o, V{12}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RVHF(b, o, 12, f, e); });
    add("BIAS", 3, [](const BarList& b, auto& o, int f, int e) { return CalcBias(b, o, V{5, 10, 20}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RBIAS(b, o, V{5, 10, 20}, f, e, false); });
    add("BIASDiff", 3, [](const BarList& b, auto& o, int f, int e) { return CalcBiasDiff(b, o, V{3, 6}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RBIAS(b, o, V{3, 6}, f, e, true); });
    add("MTM", 3, [](const BarList& b, auto& o, int f, int e) { return CalcMTM(b, o, V{10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMTM(b, o, 10, f, e); });
    add("MTMChange", 1, [](const BarList& b, auto& o, int f, int e) { return CalcMomentumChange(b, o, V{10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RRatios(b, o, 0, 10, f, e); });
    add("PriceRatio", 1, [](const BarList& b, auto& o, int f, int e) { return CalcPriceRatio(b, o, V{10}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RRatios(b, o, 1, 10, f, e); });
    add("AR", 3, [](const BarList& b, auto& o, int f, int e) { return CalcAR(b, o, V{26}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RRatios(b, o, 2, 26, f, e); });
    add("BR", 3, [](const BarList& b, auto& o, int f, int e) { return CalcBR(b, o, V{26}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RRatios(b, o, 3, 26, f, e); });
    add("PSY", 2, [](const BarList& b, auto& o, int f, int e) { return CalcPSY(b, o, V{12, 24}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RPSY(b, o, V{12, 24}, f, e); });
    add("CCI", 3, [](const BarList& b, auto& o, int f, int e) { return CalcCCI(b, o, V{14, 28, 42}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RCCI(b, o, V{14, 28, 42}, f, e); });
    add("ADOsc", 3, [](const BarList& b, auto& o, int f, int e) { return CalcADOsc(b, o, f, e); }, RADOsc);
    add("UpRange", 3, [](const BarList& b, auto& o, int f, int e) { return CalcUpRangeRatio(b, o, V{5}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RUpRange(b, o, 5, f, e); });
    for (int p : {1, 5, 7})
        for (bool wad : {false, true})
            add(std::string(wad ? "WAD" : "OBV") + std::to_string(p), 3,
                [=](const BarList& b, auto& o, int, int) { return wad ? CalcWilliamsAD(b, o, V{p}, int(b.size()) + 3) : CalcOBV(b, o, V{p}, int(b.size()) + 3);
                },
                [=](const BarList& b, Pts& o, int, int) { ROBV(b, o, p, int(b.size()) + 3, wad); }, false);
    const char* acc[] = {"WADSum", "Chaikin", "VolumeForce", "NVI", "PVI", "PVT", "II"};
    // The totals start at bar 7, not 0, so bars before the start are covered too. The range is cut
    // to begin there, which makes from = 0 the full form.
    for (int w = 0; w < 7; ++w)
        add(acc[w], 1,
            [=](const BarList& b, auto& o, int f, int e) {
                const int s = 7;
                switch (w) {
                case 0: return CalcWilliamsADSum(b, o, s, std::max(f, s), e);
                case 1: return CalcChaikinAD(b, o, s, std::max(f, s), e);
                case 2: return CalcVolumeForce(b, o, s, std::max(f, s), e);
                case 3: return CalcNVI(b, o, s, std::max(f, s), e);
                case 4: return CalcPVI(b, o, s, std::max(f, s), e);
                case 5: return CalcPVT(b, o, s, std::max(f, s), e);
                default: return CalcIntradayIntensity(b, o, s, std::max(f, s), e);
                }
            },
            [=](const BarList& b, Pts& o, int f, int e) { RAccum(b, o, w, 7, std::max(f, 7), e); });
    add("MoneyFlowVolume", 1, [](const BarList& b, auto& o, int f, int e) { return CalcMoneyFlowVolume(b, o, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RPerBar(b, o, 0, f, e); });
    add("VolumePerPrice", 1, [](const BarList& b, auto& o, int f, int e) { return CalcVolumePerPrice(b, o, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RPerBar(b, o, 1, f, e); });
    add("EMV", 5, [](const BarList& b, auto& o, int f, int e) { return CalcEMV(b, o, V{14}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { REMV(b, o, 14, f, e); });
    add("MFI", 6, [](const BarList& b, auto& o, int f, int e) { return CalcMFI(b, o, V{6}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RMFI(b, o, 6, f, e); });
    add("VR", 6, [](const BarList& b, auto& o, int f, int e) { return CalcVR(b, o, V{26}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RVR(b, o, 26, f, e); });
    add("VolumeROC", 1, [](const BarList& b, auto& o, int f, int e) { return CalcVolumeROC(b, o, V{12}, f, e); },
        [](const BarList& b, Pts& o, int f, int e) { RVROC(b, o, 12, f, e); });
    return c;
}

} // namespace

TEST(FormulaDefinitions, EveryFormulaAgreesWithItsPlainForm) {
    for (int variant : {0, 1}) {
        const BarList b = Table(variant);
        const int n = int(b.size());
        // The cases are built again for each table, so the band width starts with empty work
        // stores.
        for (const Case& c : Cases()) {
            const std::string what = c.name + " table " + std::to_string(variant);
            Pts got = Points(b), want = Points(b);
            EXPECT_TRUE(c.lib(b, got, 0, n)) << what;
            c.ref(b, want, 0, n);
            Compare(what, got, want, c.slots, 0);
            // the line-set store gives the same lines, in full and after a tail
            TALineSet set = LineSet(b);
            EXPECT_TRUE(c.libSet(b, set, 0, n)) << what;
            Pts fromSet = Points(b);
            // The line set is copied into ordinary points first, so the same Compare serves both
            // stores.
            for (int i = 0; i < n; ++i)
                for (unsigned k = 0; k < c.slots; ++k) fromSet[size_t(i)].SetValue(set[size_t(i)].GetValue(k), k);
            Compare(what + " line set", fromSet, got, c.slots, 0);
            if (c.tail) {
                // The tail is written over the line set's own full result, and then compared with
                // got. That has to happen before got itself is reset and computed again below.
                c.libSet(b, set, n - 6, n);
                for (int i = n - 6; i < n; ++i)
                    for (unsigned k = 0; k < c.slots; ++k) fromSet[size_t(i)].SetValue(set[size_t(i)].GetValue(k), k);
                Compare(what + " line set tail", fromSet, got, c.slots, n - 6);
            }
            if (!c.tail) continue;
            // a tail over the points of the full computation
            for (int i = n - 6; i < n; ++i) got[size_t(i)].ResetValues(4), want[size_t(i)].ResetValues(4);
            // Both sides continue from their own earlier points. The last six were reset just
            // before, so old values cannot pass for recomputed ones.
            c.lib(b, got, n - 6, n);
            c.ref(b, want, n - 6, n);
            Compare(what + " tail", got, want, c.slots, n - 6);
        }
    }
}

// ---- server values ----
namespace {
double X(const TAKData& b, unsigned k) { return b.GetExtra(k); }

// The numbers match the which column of the test's table. The range f to e matters from case 12
// on; the cases before it go over the whole table.
void RExtra(const BarList& b, Pts& o, int which, int n1, int n2, int f, int e) {
    const int N = int(b.size());
    switch (which) {
    case 0: // copy
        for (int i = 0; i < N; ++i) Put(o, i, {b[size_t(i)].date != 0 ? X(B(b, i), 0) : M, M, M});
        break;
    case 1: // negated
        for (int i = 0; i < N; ++i) {
            // This one leaves out the smallest int as a date as well as 0, while the plain copy
            // above leaves out just 0.
            const int d = B(b, i).date;
            Put(o, i, {d != 0 && d != int(0x80000000) ? -X(B(b, i), 0) : M, M, M});
        }
        break;
    case 2:
        for (int i = 0; i < N; ++i)
            if (Ok(B(b, i))) W(o, i, 0, X(B(b, i), 0));
        break;
    case 3: case 4:
        for (int i = 0; i < N; ++i) {
            const double e0 = X(B(b, i), 0), e1 = X(B(b, i), 1);
            if (B(b, i).date == 0) Put(o, i, {M, M, M});
            else Put(o, i, {e0, e1, which == 3 ? e0 - e1 : e1 - e0});
        }
        break;
    case 5:
        for (int i = 0; i < N; ++i) {
            const double e0 = X(B(b, i), 0), e1 = X(B(b, i), 1);
            // The second value as a share of both: 5 and 2 give 2 / 7 * 100 = 28.57. When both are
            // 0 the point is not touched.
            if (B(b, i).date != 0 && (e0 != 0 || e1 != 0)) W(o, i, 0, e1 / (e0 + e1) * 100), W(o, i, 1, M), W(o, i, 2, M);
        }
        break;
    case 6: case 7:
        for (int i = 0; i < N; ++i) {
            // The change is measured against the value stored in the point before, so after a bar
            // dated 0 it is M for one bar. Bar 0 has a change of 0.
            const double x = X(B(b, i), which == 6 ? 0 : 1);
            if (B(b, i).date == 0) Put(o, i, {M, M, M});
            else Put(o, i, {x, i == 0 ? 0 : S(o, i - 1, 0) != M ? x - S(o, i - 1, 0) : M, M});
        }
        break;
    case 8:
        for (int i = 0; i < N; ++i) {
            if (B(b, i).date == 0) Put(o, i, {M, M, M});
            else if (i > 0) Put(o, i, {X(B(b, i), 0), X(B(b, i), 1), X(B(b, i), 0) - X(B(b, i), 1)});
        }
        break;
    case 9:
        // Both values are given relative to the third one, without a look at the date.
        for (int i = 0; i < N; ++i) W(o, i, 0, X(B(b, i), 0) - X(B(b, i), 2)), W(o, i, 1, X(B(b, i), 1) - X(B(b, i), 2));
        break;
    case 10: { // ratio of sums
        std::vector<std::array<double, 4>> s(size_t(N), {0, 0, 0, 0});
        for (int i = 0; i < N; ++i) {
            if (B(b, i).date == 0) continue;
            double v;
            for (unsigned k = 0; k < 4; ++k)
                s[size_t(i)][k] = i < n1 ? X(B(b, i), k) + (i > 0 ? s[size_t(i - 1)][k] : 0)
                                         : s[size_t(i - 1)][k] - X(B(b, i - n1), k) + X(B(b, i), k);
            // Sums of 6, 3, 4 and 4 give (6 / 3) / (4 / 4) = 2. A zero sum gives 0 on the first
            // full bar and 1 on later ones, where the first sum is no longer part of the test.
            const auto& q = s[size_t(i)];
            if (i < n1 - 1) v = M;
            else if (i == n1 - 1) v = (q[0] == 0 || q[1] == 0 || q[2] == 0 || q[3] == 0) ? 0 : (q[0] / q[1]) / (q[2] / q[3]);
            else v = (q[1] == 0 || q[2] == 0 || q[3] == 0) ? 1 : (q[0] / q[1]) / (q[2] / q[3]);
            W(o, i, 0, v);
        }
        break;
    }
    case 11: { // share EMA
        // The first dated bar sets how long the line stays hidden: values show from bar n1 + first
        // on.
        int first = -1;
        for (int i = 0; i < N && first < 0; ++i)
            if (B(b, i).date != 0) first = i;
        double avg = M;
        int restart = -1;  // bars since a start
        for (int i = 0; i < N; ++i) {
            if (B(b, i).date == 0) { W(o, i, 0, M); avg = M; restart = 0; continue; }
            const double e0 = X(B(b, i), 0), e1 = X(B(b, i), 1);
            // The first value's share of both, and 50 when both are 0.
            const double sh = e0 + e1 == 0 ? 50 : e0 / (e0 + e1) * 100;
            double v = M;
            if (restart >= 0) {
                // after a bar dated 0: n-1 missing, the n-th takes its share
                ++restart;
                if (restart < n1) v = M, avg = M;
                else if (restart == n1) avg = sh, v = avg;
                else avg = ((n1 - 1) * avg + 2 * sh) / (n1 + 1), v = avg;
            } else if (i == 0) {
                // Bar 0 gives nothing and the average starts with the share of bar 1. The
                // smoothing then goes on with 2 / (n1 + 1).
                v = M;
            } else if (i == 1) {
                avg = sh, v = avg;
            } else
                avg = ((n1 - 1) * avg + 2 * sh) / (n1 + 1), v = avg;
            W(o, i, 0, i < n1 + first ? M : v);
        }
        break;
    }
    case 12: { // diff MA
        for (int k = f; k < e; ++k) {
            if (!Ok(B(b, k))) continue;
            const double d = X(B(b, k), 1) - X(B(b, k), 0);
            // Slots 0 and 1 are the averages, slot 2 the difference itself, and 3 and 4 the
            // running sums that later bars and tails read back.
            std::vector<double> v = {M, M, d, 0, 0};
            const int ms[2] = {n1, n2};
            for (int q = 0; q < 2; ++q) {
                const int m = ms[q];
                if (m <= 0) continue;
                const unsigned as = unsigned(q), ss = unsigned(3 + q);
                double sum;
                if (k < m) {
                    if (k == 0) sum = d;
                    else if (Ok(B(b, k - 1))) sum = (S(o, k - 1, ss) == M ? 0 : S(o, k - 1, ss)) + d;
                    else continue;
                } else {
                    // If the bar before has no data the sum starts again from 0, as there is no
                    // total in its point to carry on.
                    sum = Ok(B(b, k - 1)) ? S(o, k - 1, ss) : 0;
                    if (Ok(B(b, k - m))) sum += -(X(B(b, k - m), 1) - X(B(b, k - m), 0)) + d;
                    else sum += d;
                }
                v[ss] = sum;
                // The average also needs a valid first bar in its window; otherwise the slot is M
                // although the sum is kept.
                v[as] = k < m - 1 ? M : Ok(B(b, k - m + 1)) ? sum / m : M;
            }
            Put(o, k, v);
        }
        break;
    }
    case 13:
        // A server value of 0 counts as no value and becomes M.
        for (int a = f; a < e; ++a)
            if (Ok(B(b, a))) W(o, a, 0, X(B(b, a), 0) != 0 ? X(B(b, a), 0) : M);
        break;
    case 14: {
        // the running sum carries across bars without data
        double sum = 0;
        // A tail finds its starting total by searching back for the nearest point with a value,
        // however many empty ones lie between. Without one it starts at 0.
        for (int k = f - 1; k >= 0; --k)
            if (S(o, k, 0) != M) { sum = S(o, k, 0); break; }
        for (int a = f; a < e; ++a)
            if (Ok(B(b, a))) sum += X(B(b, a), 0) - X(B(b, a), 1), W(o, a, 0, sum);
        break;
    }
    }
}
} // namespace

TEST(FormulaDefinitions, EveryServerValueFormulaAgreesWithItsPlainForm) {
    BarList b = Wave(80);
    b[3].extras = {0, 0};        // a zero pair
    b[9].extras = {5};           // one value only
    b[20].extras[0] = 0;
    for (int variant : {0, 1}) {
        // Later cases in this second round run over the same table with two holes in a row, one
        // dated 0 and one with the smallest int, which the two kinds of date test treat
        // differently.
        if (variant == 1) b[50].date = 0, b[51].date = int(0x80000000);
        const int n = int(b.size());
        using V = std::vector<int>;
        // which and the two periods go to RExtra, lib runs the library. The lambdas take b by
        // reference, so they see the dates changed above.
        struct XC { const char* name; int which, n1, n2; std::function<bool(Pts&, int, int)> lib; bool tail; };
        const std::vector<XC> cs = {
            {"copy", 0, 0, 0, [&](Pts& o, int, int) { return CopyExtraValueLine(b, o); }, false},
            {"negated", 1, 0, 0, [&](Pts& o, int, int) { return CalcNegatedExtraLine(b, o); }, false},
            {"valid", 2, 0, 0, [&](Pts& o, int, int) { return CalcExtraLine(b, o); }, false},
            {"pairdiff", 3, 0, 0, [&](Pts& o, int, int) { return CalcExtraPairDiff(b, o); }, false},
            {"pairspread", 4, 0, 0, [&](Pts& o, int, int) { return CalcExtraPairRevDiff(b, o); }, false},
            {"share", 5, 0, 0, [&](Pts& o, int, int) { return CalcExtraShare(b, o); }, false},
            {"change0", 6, 0, 0, [&](Pts& o, int, int) { return CalcExtraChange(b, o, 0); }, false},
            {"change1", 7, 0, 0, [&](Pts& o, int, int) { return CalcExtraChange(b, o, 1); }, false},
            {"afterfirst", 8, 0, 0, [&](Pts& o, int, int) { return CalcExtraPairSpread(b, o); }, false},
            {"relative", 9, 0, 0, [&](Pts& o, int, int) { return CalcExtraOffsets(b, o); }, false},
            {"ratiosum", 10, 10, 0, [&](Pts& o, int, int) { return CalcExtraRatioSum(b, o, V{10}); }, false},
            {"shareema", 11, 10, 0, [&](Pts& o, int, int) { return CalcExtraShareEMA(b, o, V{10}); }, false},
            {"diffma", 12, 5, 12, [&](Pts& o, int f, int e) { return CalcExtraDiffAverages(b, o, V{5, 12}, f, e); }, true},
            {"nonzero", 13, 0, 0, [&](Pts& o, int f, int e) { return CalcExtraNonZero(b, o, f, e); }, true},
            {"diffsum", 14, 0, 0, [&](Pts& o, int f, int e) { return CalcExtraDiffSum(b, o, f, e); }, true},
        };
        for (const XC& c : cs) {
            const std::string what = std::string(c.name) + " table " + std::to_string(variant);
            Pts got = Points(b), want = Points(b);
            EXPECT_TRUE(c.lib(got, 0, n)) << what;
            RExtra(b, want, c.which, c.n1, c.n2, 0, n);
            // Five slots are compared for each of them, because the difference averages use that
            // many.
            Compare(what, got, want, 5, 0);
            if (!c.tail) continue;
            for (int i = n - 6; i < n; ++i) got[size_t(i)].ResetValues(4), want[size_t(i)].ResetValues(4);
            c.lib(got, n - 6, n);
            RExtra(b, want, c.which, c.n1, c.n2, n - 6, n);
            Compare(what + " tail", got, want, 5, n - 6);
        }
    }
}

TEST(FormulaDefinitions, FalseForNoBarsAndForTheZerosTheyCountWith) {
    using V = std::vector<int>;
    const BarList bars = Table(0), none;
    const int n = int(bars.size());
    std::vector<TAValueData> work;
    struct F { const char* name; std::function<bool(const BarList&, Pts&)> call; bool emptyToo; };
    // A zero is refused where the formula would divide by it or count back with it. The forms that
    // continue from an earlier point refuse a start of 0, since there is no point before bar 0.
    const std::vector<F> fails = {
        {"MA kind 3", [&](const BarList& b, Pts& o) { return CalcMA(b, o, V{5, 3, 0}, 0, n); }, true},
        {"SMA 0", [&](const BarList& b, Pts& o) { return CalcSMA(b, o, V{0, 0, 0}, 0, n); }, true},
        {"EMA 0", [&](const BarList& b, Pts& o) { return CalcEMA(b, o, V{0, 0, 0}, 0, n); }, true},
        {"WMA 0", [&](const BarList& b, Pts& o) { return CalcWMA(b, o, V{0, 0, 0}, 0, n); }, true},
        {"channel 0", [&](const BarList& b, Pts& o) { return CalcMAChannel(b, o, V{0, 3, 3, 1}, 0, n); }, true},
        {"band 0", [&](const BarList& b, Pts& o) { return CalcBollinger(b, o, V{0, 200, 200, 1}, 0, n); }, true},
        {"band width 0", [&](const BarList& b, Pts& o) { return CalcBandWidth(b, o, work, V{0, 200, 200, 3}, 0, n); }, true},
        {"DPO 0", [&](const BarList& b, Pts& o) { return CalcDPO(b, o, V{0}, 0, n); }, true},
        {"MA change 0", [&](const BarList& b, Pts& o) { return CalcMAChange(b, o, V{0, 10}, 0, n); }, true},
        {"volume osc 0", [&](const BarList& b, Pts& o) { return CalcVolumeOsc(b, o, V{0}, 0, n); }, true},
        {"line break 0", [&](const BarList& b, Pts& o) { return CalcLineBreak(b, o, V{0}, 0, n); }, true},
        {"KD 0", [&](const BarList& b, Pts& o) { return CalcKD(b, o, V{0, 3, 3}, 0, n); }, true},
        {"K 0", [&](const BarList& b, Pts& o) { return CalcKSmooth(b, o, V{0, 3}, 0, n); }, true},
        {"KDJ 0", [&](const BarList& b, Pts& o) { return CalcKDJ(b, o, V{0, 3, 3, 1}, 0, n); }, true},
        {"RSV 0", [&](const BarList& b, Pts& o) { return CalcRSV(b, o, V{0}, 0, n); }, true},
        {"MACD signal 0", [&](const BarList& b, Pts& o) { return CalcMACD(b, o, V{12, 26, 0}, 0, n); }, true},
        {"RSI from 0", [&](const BarList& b, Pts& o) { return CalcRSIFrom(b, o, V{6, 12}, 0, n); }, true},
        {"DMI from 0", [&](const BarList& b, Pts& o) { return CalcDMIFrom(b, o, V{14}, 0, n); }, true},
        {"DI osc from 0", [&](const BarList& b, Pts& o) { return CalcDMIDiffFrom(b, o, V{14}, 0, n); }, true},
        {"OBV from 0", [&](const BarList& b, Pts& o) { return CalcOBVFrom(b, o, 0, n); }, true},
    };
    for (const F& f : fails) {
        Pts out = Points(bars);
        // The copy shows that a refused call has left the points alone; a half-written result
        // would be as wrong as a true answer.
        const Pts before = out;
        EXPECT_FALSE(f.call(bars, out)) << f.name;
        EXPECT_TRUE(out == before) << f.name << " wrote";
        Pts empty;
        EXPECT_FALSE(f.call(none, empty)) << f.name << " without bars";
    }
    // The channel and the band need bars, whatever their parameters.
    Pts empty;
    EXPECT_FALSE(CalcMAChannel(none, empty, V{10, 3, 3, 1}, 0, 0));
    EXPECT_FALSE(CalcBollinger(none, empty, V{20, 200, 200, 1}, 0, 0));
    // a line-break series whose first bar has no date
    BarList late = bars;
    // The line break has to start from the close of bar 0, so without a valid one it has nothing
    // to begin with.
    late[0].date = 0;
    Pts out = Points(late);
    EXPECT_FALSE(CalcLineBreak(late, out, V{3}, 0, n));
    // RSI over fewer bars than its longer period: true, nothing written
    const BarList few(bars.begin(), bars.begin() + 8);
    Pts small = Points(few);
    const Pts was = small;
    // Eight bars against a period of 12: too little data is not an error, in contrast to the zero
    // parameters above.
    EXPECT_TRUE(CalcRSI(few, small, V{6, 12}));
    EXPECT_TRUE(small == was);
}

// Hand-worked: a switched-off volume average holds 0.0, and the channel and
// the band keep the running sum of the closes after their lines, in both
// point stores.
TEST(FormulaDefinitions, SwitchedOffVolumeAverageAndTheBandSums) {
    using Ints = std::vector<int>;
    const BarList b = Closes({1000, 1100, 1200, 1300});
    Pts pts = Points(b);
    TALineSet set = LineSet(b);
    // Windows 1, 3 and 4 are off. Their averages are slots 1, 3 and 4 and their sums 6, 8 and 9,
    // and those six must hold 0.0 rather than M.
    ASSERT_TRUE(CalcVolumeMA(b, pts, Ints{2, 0, 3, 0, 0}, 0, 4));
    ASSERT_TRUE(CalcVolumeMA(b, set, Ints{2, 0, 3, 0, 0}, 0, 4));
    for (int i = 0; i < 4; ++i)
        for (unsigned k : {1u, 3u, 4u, 6u, 8u, 9u}) {
            EXPECT_EQ(V(pts, i, k), 0.0) << i << " " << k;
            EXPECT_EQ(set[size_t(i)].GetValue(k), 0.0) << i << " " << k;
        }
    EXPECT_EQ(V(pts, 1, 0), 100.0);
    // Slot 7 is the sum of the window of 3, which fills at bar 2.
    EXPECT_EQ(V(pts, 2, 7), 300.0);
    // channel of 2 bars, steps 3, two bands: 106, 103, 100, 97, 94 per cent, then the sum
    Pts ch = Points(b);
    TALineSet chSet = LineSet(b);
    ASSERT_TRUE(CalcMAChannel(b, ch, Ints{2, 3, 3, 2}, 0, 4));
    ASSERT_TRUE(CalcMAChannel(b, chSet, Ints{2, 3, 3, 2}, 0, 4));
    // The average of 1200 and 1300 is 1250, so the outer upper line is 1250 * 1.06 = 1325 and the
    // outer lower one 1250 * 0.94 = 1175.
    const double want[] = {1325, 1287.5, 1250, 1212.5, 1175, 2500};
    for (unsigned k = 0; k < 6; ++k) {
        EXPECT_NEAR(V(ch, 3, k), want[k], 1e-9) << k;
        EXPECT_EQ(chSet[3].GetValue(k), V(ch, 3, k)) << k;
    }
    // At bar 0 the window of 2 is not full: the sum is already there, while the middle line is
    // still M.
    EXPECT_EQ(V(ch, 0, 5), 1000.0);
    EXPECT_EQ(V(ch, 0, 2), M);
    // band of 2 bars over 1200 and 1300: deviation 50, sum 2500 in slot 3
    Pts bb = Points(b);
    TALineSet bbSet = LineSet(b);
    ASSERT_TRUE(CalcBollinger(b, bb, Ints{2, 200, 100, 1}, 0, 4));
    ASSERT_TRUE(CalcBollinger(b, bbSet, Ints{2, 200, 100, 1}, 0, 4));
    // The upper step of 200 is two deviations and the lower step of 100 one, so the lines are 1250
    // + 100 and 1250 - 50.
    const double band[] = {1350, 1250, 1200, 2500};
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_NEAR(V(bb, 3, k), band[k], 1e-9) << k;
        EXPECT_EQ(bbSet[3].GetValue(k), V(bb, 3, k)) << k;
    }
}

} // namespace plainform

namespace plainform {
// Over bars without data (date 0 at the start and inside, a missing date)
// each formula's tail continues its full computation exactly and its two
// point stores agree.
TEST(FormulaDefinitions, TailsAndStoresAgreeOverBarsWithoutData) {
    BarList b = Table(1);
    // The holes sit at the very start, where sums are seeded, and near the end, where the tails
    // below begin.
    b[0].date = 0, b[1].date = 0, b[70].date = 0, b[77].date = int(0x80000000);
    const int n = int(b.size());
    for (const Case& c : Cases()) {
        Pts full = Points(b);
        c.lib(b, full, 0, n);
        TALineSet set = LineSet(b);
        c.libSet(b, set, 0, n);
        Pts fromSet = Points(b);
        for (int i = 0; i < n; ++i)
            for (unsigned k = 0; k < c.slots; ++k) fromSet[size_t(i)].SetValue(set[size_t(i)].GetValue(k), k);
        Compare(c.name + " line set", fromSet, full, c.slots, 0);
        if (!c.tail) continue;
        // The starts lie two bars after the hole at 70, right after the one at 77, and six bars
        // before the end, so the windows of a tail meet the holes at different places.
        for (int from : {n - 6, 72, 78}) {
            Pts tail = full;
            // Points from the start of the tail on are cleared in a copy of the full result; those
            // before it stay as the state to continue from.
            for (int i = from; i < n; ++i) tail[size_t(i)].ResetValues(4);
            if (!c.lib(b, tail, from, n)) continue;   // the indicator then computes in full
            Compare(c.name + " tail from " + std::to_string(from), tail, full, c.slots, from);
        }
    }
}
} // namespace plainform

namespace plainform {
// Hand-worked: the running totals pass over a bar without data, in full and
// in a tail that starts right after it.
TEST(FormulaDefinitions, RunningTotalsPassOverABarWithoutData) {
    BarList b = Bars({{100, 110, 90, 110, 10}, {100, 110, 90, 90, 20}, {100, 110, 90, 100, 5}, {100, 110, 90, 110, 30}});
    // The bar keeps its prices and volume, so a formula that forgot the date would add its term
    // and give another total.
    b[2].date = 0;
    // accumulation/distribution terms V (2C - L - H) / (H - L): 10, -20, (none), 30
    Pts out = Points(b);
    ASSERT_TRUE(CalcChaikinAD(b, out, 0, 0, 4));
    EXPECT_EQ(V(out, 1, 0), -10.0);
    EXPECT_EQ(V(out, 2, 0), M);
    EXPECT_EQ(V(out, 3, 0), 20.0);
    // The tail starts next to the hole, where the point before it holds M. It has to reach back to
    // bar 1: -10 + 30 = 20.
    out[3].ResetValues(4);
    ASSERT_TRUE(CalcChaikinAD(b, out, 0, 3, 4));
    EXPECT_EQ(V(out, 3, 0), 20.0);
    // intraday intensity V (C - O) / (H - L): 5, -10, (none), 15
    Pts ii = Points(b);
    ASSERT_TRUE(CalcIntradayIntensity(b, ii, 0, 0, 4));
    // 5 - 10 + 15 = 10, with nothing from bar 2.
    EXPECT_EQ(V(ii, 3, 0), 10.0);
    ii[3].ResetValues(4);
    ASSERT_TRUE(CalcIntradayIntensity(b, ii, 0, 3, 4));
    EXPECT_EQ(V(ii, 3, 0), 10.0);
    // a tail with no total before it answers false (the indicator computes in full)
    Pts none = Points(b);
    EXPECT_FALSE(CalcChaikinAD(b, none, 0, 3, 4));
    // the server values' running difference: 3, 1, (none), 6
    BarList x = Extras({{5, 2}, {1, 3}, {9, 9}, {7, 2}});
    // The pair of 9 and 9 would add 0 anyway; what counts is that its point has no total, so the
    // next bar has to find the 1 of bar 1 and add 5.
    x[2].date = 0;
    Pts ds = Points(x);
    ASSERT_TRUE(CalcExtraDiffSum(x, ds, 0, 4));
    EXPECT_EQ(V(ds, 1, 0), 1.0);
    EXPECT_EQ(V(ds, 3, 0), 6.0);
}
} // namespace plainform
