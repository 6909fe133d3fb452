#pragma once
// Plain C-style loops computing the chart engine's indicators by the same
// definitions, in the form of the common C indicator libraries: one pass
// over the bar records, the running values in locals, each output line a
// plain array of doubles, the periods' reciprocals taken once. They are the
// yardstick of the engine's indicator classes in bench_chart: the same bars,
// the same lines, nothing else written.
#include "chart/tarecords.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace reference {

// Output lines of one indicator, each as long as the series.
struct Lines {
    explicit Lines(size_t count, unsigned lines) : v(lines, std::vector<double>(count, kTAMissing)) {}
    double* operator[](unsigned k) { return v[k].data(); }
    std::vector<std::vector<double>> v;
};

// Simple average of the close over n bars.
inline void Sma(const TAKData* b, int count, int n, double* out) {
    const double rn = 1.0 / n;
    double sum = 0;
    for (int i = 0; i < count && i < n; ++i) {
        sum += b[i].close;
        if (i == n - 1) out[i] = sum * rn;
    }
    for (int i = n; i < count; ++i) {
        sum += b[i].close - b[i - n].close;
        out[i] = sum * rn;
    }
}

// Exponential average of the close: the mean of the first n closes, then
// 2/(n+1) of the close plus (n-1)/(n+1) of the average before.
inline void Ema(const TAKData* b, int count, int n, double* out) {
    if (count < n) return;
    const double a = 2.0 / (n + 1), keep = static_cast<double>(n - 1) / (n + 1);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += b[i].close;
    double e = sum / n;
    out[n - 1] = e;
    for (int i = n; i < count; ++i) {
        e = keep * e + a * b[i].close;
        out[i] = e;
    }
}

// Bollinger band of the close over n bars, `width` deviations either side:
// upper, middle and lower line.
inline void Bollinger(const TAKData* b, int count, int n, double width, double* up, double* mid, double* lo) {
    const double rn = 1.0 / n;
    double sum = 0, sq = 0;
    for (int i = 0; i < count; ++i) {
        const double c = b[i].close;
        sum += c;
        sq += c * c;
        if (i >= n) {
            const double d = b[i - n].close;
            sum -= d;
            sq -= d * d;
        }
        if (i < n - 1) continue;
        const double m = sum * rn;
        const double sd = std::sqrt(std::max(sq * rn - m * m, 0.0));
        up[i] = m + width * sd;
        mid[i] = m;
        lo[i] = m - width * sd;
    }
}

// RSI of two periods: Wilder's smoothed mean rise and fall of the close,
// seeded with a quarter per cent of the close of bar n-1.
inline void Rsi(const TAKData* b, int count, const int n[2], double* out0, double* out1) {
    double* out[2] = {out0, out1};
    double rise[2], fall[2], rn[2];
    for (int j = 0; j < 2; ++j) {
        if (count < n[j]) return;
        rise[j] = fall[j] = b[n[j] - 1].close * 0.0025;
        rn[j] = 1.0 / n[j];
    }
    for (int i = 0; i < count; ++i) {
        const double change = i > 0 ? static_cast<double>(b[i].close - b[i - 1].close) : 0.0;
        const double up = change > 0 ? change : 0.0, down = change < 0 ? -change : 0.0;
        for (int j = 0; j < 2; ++j) {
            if (i > 0) {
                rise[j] += (up - rise[j]) * rn[j];
                fall[j] += (down - fall[j]) * rn[j];
            }
            const double sum = rise[j] + fall[j];
            if (i >= n[j]) out[j][i] = sum == 0 ? 0.0 : rise[j] / sum * 100.0;
        }
    }
}

// MACD of the price (H + 2C + L) / 4: the fast and slow exponential
// averages seeded with the first price, the signal line seeded with 0;
// DIF, signal and their difference from bar max(fast, slow) on.
inline void Macd(const TAKData* b, int count, int f, int s, int g, double* dif, double* sig, double* osc) {
    const double af = 2.0 / (f + 1), as = 2.0 / (s + 1), ag = 2.0 / (g + 1);
    const int shown = std::max(f, s);
    double fast = 0, slow = 0, signal = 0;
    for (int i = 0; i < count; ++i) {
        const double p = (static_cast<double>(b[i].low) + 2.0 * b[i].close + b[i].high) * 0.25;
        if (i == 0) {
            fast = slow = p;
        } else {
            fast += (p - fast) * af;
            slow += (p - slow) * as;
            signal += (fast - slow - signal) * ag;
        }
        if (i < shown) continue;
        dif[i] = fast - slow;
        sig[i] = signal;
        osc[i] = fast - slow - signal;
    }
}

// Average true range: the simple n-bar average of the true range (the
// high-low range stretched to the close before).
inline void Atr(const TAKData* b, int count, int n, double* out, double* tr) {
    const double rn = 1.0 / n;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(b[i].high) - b[i].low;
        if (i > 0) {
            const double pc = b[i - 1].close;
            t = std::max({t, std::fabs(pc - b[i].high), std::fabs(pc - b[i].low)});
        }
        tr[i] = t;
        sum += t;
        if (i >= n) sum -= tr[i - n];
        if (i >= n - 1) out[i] = sum * rn;
    }
}

// Stochastic K and D: RSV = (close - lowest low) / (highest high - lowest
// low) x 100 over n bars (50 before the window fills or over a flat
// window), K = ((k-1) K' + RSV) / k and D likewise from K, both from 50.
// The window's extremes are kept as in the C libraries: the index of the
// highest high and of the lowest low, the window rescanned only when that
// bar leaves it.
inline void Kd(const TAKData* b, int count, int n, int k, int d, double* kOut, double* dOut, double* rsvOut) {
    const double kKeep = static_cast<double>(k - 1) / k, dKeep = static_cast<double>(d - 1) / d;
    int hiAt = -1, loAt = -1;
    double hi = 0, lo = 0, kk = 50, dd = 50;
    for (int i = 0; i < count; ++i) {
        const int first = std::max(i - n + 1, 0);
        const double h = b[i].high, l = b[i].low;
        if (hiAt < first) {
            hiAt = first;
            hi = b[first].high;
            for (int t = first + 1; t <= i; ++t)
                if (b[t].high >= hi) hi = b[t].high, hiAt = t;
        } else if (h >= hi) {
            hi = h, hiAt = i;
        }
        if (loAt < first) {
            loAt = first;
            lo = b[first].low;
            for (int t = first + 1; t <= i; ++t)
                if (b[t].low <= lo) lo = b[t].low, loAt = t;
        } else if (l <= lo) {
            lo = l, loAt = i;
        }
        if (i < n - 2) continue;
        const double rsv = i < n - 1 || hi == lo ? 50.0 : (b[i].close - lo) / (hi - lo) * 100.0;
        kk = rsv + (kk - rsv) * kKeep;
        dd = kk + (dd - kk) * dKeep;
        kOut[i] = kk;
        dOut[i] = dd;
        if (i >= n - 1) rsvOut[i] = rsv;
    }
}

} // namespace reference
