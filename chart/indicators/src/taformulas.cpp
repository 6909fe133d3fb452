#include "chart/taformulas.h"

#include "chart/taindicator.h"

#include <algorithm>
#include <cmath>

namespace {

int Param(const std::vector<int>& p, size_t i) { return i < p.size() ? p[i] : 0; }
bool Valid(const TAKData& b) { return TAIsValidDate(b.date); }
template <class Points>
int End(const std::vector<TAKData>& bars, const Points& out, int to) {
    return std::min({to, static_cast<int>(bars.size()), static_cast<int>(out.size())});
}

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
    *sum = x + (out[static_cast<size_t>(i - 1)].GetValue(slot) - GetPriceByType(drop, type));
    return true;
}

} // namespace

template <class Points>
bool CalcMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
            int to) {
    const int n = Param(params, 0), type = Param(params, 1), price = Param(params, 2);
    if (bars.empty() || n <= 0 || type < 0 || type > 2 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        if (type == 0) {
            double sum;
            if (!RunningSum(bars, out, i, n, price, 1, &sum)) continue;
            p.SetValue(i < n - 1 ? kTAMissing : sum / n, 0);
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
                if (prev != kTAMissing) v = (2.0 * GetPriceByType(b, price) + (n - 1) * prev) / (n + 1);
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
                w = prev.GetValue(3) + n * x - prev.GetValue(4);
                sum = prev.GetValue(4) + x - GetPriceByType(bars[static_cast<size_t>(i - n)], price);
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
            p.SetValue(w == kTAMissing ? kTAMissing : w / (n * (n + 1) / 2), 0);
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
                    if (Valid(bars[static_cast<size_t>(k)])) v += (median(k) - v) / n;
            } else if (i > n + s - 1 && Valid(bars[static_cast<size_t>(i - s)])) {
                double prev = out[static_cast<size_t>(i - 1)].GetValue(static_cast<unsigned>(j));
                if (prev != kTAMissing) v = prev + (median(i - s) - prev) / n;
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
    const unsigned sumSlot = static_cast<unsigned>(2 * k + 1);
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        if (!Valid(bars[static_cast<size_t>(i)])) continue;
        double sum;
        if (!RunningSum(bars, out, i, n, 0, sumSlot, &sum)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        p.SetValue(sum, sumSlot);
        if (i < n - 1) {
            for (int j = 0; j <= 2 * k; ++j) p.SetValue(kTAMissing, static_cast<unsigned>(j));
            continue;
        }
        const double g = sum / n;
        for (int j = 0; j < k; ++j) p.SetValue(g * ((k - j) * up + 100) * 0.01, static_cast<unsigned>(j));
        p.SetValue(g, static_cast<unsigned>(k));
        for (int j = k + 1; j <= 2 * k; ++j) p.SetValue(g * (100 - (j - k) * down) * 0.01, static_cast<unsigned>(j));
    }
    return true;
}

template <class Points>
bool CalcBBand(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
               int from, int to) {
    const int n = Param(params, 0), up = Param(params, 1), down = Param(params, 2);
    const int k = std::max(Param(params, 3), 1);
    if (n <= 0 || from < 0) return false;
    // The running sum of the closes and of their squares ride after the lines.
    const unsigned sumSlot = static_cast<unsigned>(2 * k + 1), sqSlot = sumSlot + 1;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        if (!Valid(bars[static_cast<size_t>(i)])) continue;
        double sum;
        if (!RunningSum(bars, out, i, n, 0, sumSlot, &sum)) continue;
        const double c = bars[static_cast<size_t>(i)].close;
        double sq;
        const bool hasPrev = i > 0;
            const auto& prev = out[static_cast<size_t>(hasPrev ? i - 1 : 0)];
        if (hasPrev && prev.GetValue(sqSlot) != kTAMissing && prev.GetValue(sumSlot) != kTAMissing) {
            const double d = i >= n ? static_cast<double>(bars[static_cast<size_t>(i - n)].close) : 0.0;
            sq = prev.GetValue(sqSlot) + c * c - d * d;
        } else {
            sq = 0;
            for (int t = std::max(i - n + 1, 0); t <= i; ++t) {
                const double v = bars[static_cast<size_t>(t)].close;
                if (Valid(bars[static_cast<size_t>(t)])) sq += v * v;
            }
        }
        auto&& p = out[static_cast<size_t>(i)];
        p.SetValue(sum, sumSlot);
        p.SetValue(sq, sqSlot);
        if (i < n - 1) {
            for (int j = 0; j <= 2 * k; ++j) p.SetValue(kTAMissing, static_cast<unsigned>(j));
            continue;
        }
        const double m = sum / n;
        // Population deviation: mean of the squares less the squared mean.
        const double sd = std::sqrt(std::max(sq / n - m * m, 0.0));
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
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        auto&& p = out[static_cast<size_t>(i)];
        for (unsigned k = 0; k < 5; ++k) {
            const int c = Param(params, k);
            const unsigned slot = k + 5;
            if (c <= 0) {
                p.SetValue(kTAMissing, k);
                p.SetValue(kTAMissing, slot);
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
                    p.SetValue(kTAMissing, k);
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
                sum = prev.GetValue(slot) - drop.volume + b.volume;
            }
            p.SetValue(i < c - 1 ? kTAMissing : sum / c, k);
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
    template bool CalcMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcMAChannel<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcBBand<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcVolumeMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcAlligator<P>(const std::vector<TAKData>&, P&, int, int); \
    template bool CalcExtraValue<P>(const std::vector<TAKData>&, P&, int, int);
TA_FORMULAS_FOR(std::vector<TAValueData>)
TA_FORMULAS_FOR(TALineSet)
#undef TA_FORMULAS_FOR
