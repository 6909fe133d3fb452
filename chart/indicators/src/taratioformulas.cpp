// The momentum, deviation and sentiment ratio formulas.
#include "chart/taratioformulas.h"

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
const TAKData& Bar(const std::vector<TAKData>& bars, int i) { return bars[static_cast<size_t>(i)]; }
template <class Points>
decltype(auto) Pt(Points& out, int i) { return out[static_cast<size_t>(i)]; }

// BIAS of period w at bar a; missing when the window does not fit.
double Bias(const std::vector<TAKData>& bars, int a, int w) {
    if (w < 1 || a < w - 1) return kTAMissing;
    double s = 0;
    for (int j = a - w + 1; j <= a; ++j) s += Bar(bars, j).close;
    if (s == 0) return kTAMissing;
    return w * (Bar(bars, a).close - s / w) * 100.0 / s;
}

} // namespace

void CalcSMAOfSeries(const std::vector<double>& source, std::vector<double>& target, int first, int end, int n) {
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(source.size()));
    if (end <= first) return;
    if (static_cast<int>(target.size()) < end) target.resize(static_cast<size_t>(end), kTAMissing);
    // A range shorter than the period has no average.
    if (n < 1 || end - first < n) {
        std::fill(target.begin() + first, target.begin() + end, kTAMissing);
        return;
    }
    double sum = 0;
    for (int i = first; i < first + n - 1; ++i) {
        target[static_cast<size_t>(i)] = kTAMissing;
        sum += source[static_cast<size_t>(i)];
    }
    for (int i = first + n - 1; i < end; ++i) {
        sum += source[static_cast<size_t>(i)];
        if (i >= first + n) sum -= source[static_cast<size_t>(i - n)];
        target[static_cast<size_t>(i)] = sum / n;
    }
}

template <class Points>
bool CalcBias(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (!Valid(Bar(bars, a))) continue;
        for (unsigned k = 0; k < 3; ++k) Pt(out, a).SetValue(Bias(bars, a, Param(params, k)), k);
    }
    return true;
}

template <class Points>
bool CalcBiasDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        const double b1 = Bias(bars, a, Param(params, 0)), b2 = Bias(bars, a, Param(params, 1));
        auto&& p = Pt(out, a);
        p.SetValue(b1 != kTAMissing && b2 != kTAMissing ? b1 - b2 : kTAMissing, 0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcMTM(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n < 1 || from < 0) return false;
    const int end = End(bars, out, to);
    const int start = std::max(0, from - 2 * n + 1);
    std::vector<double> mtm(bars.size(), 0.0), avg;
    for (int i = start; i < end; ++i) {
        if (Bar(bars, i).date == 0) continue;
        mtm[static_cast<size_t>(i)] = i < n ? kTAMissing : Bar(bars, i).close - Bar(bars, i - n).close;
    }
    avg.assign(mtm.size(), kTAMissing);
    CalcSMAOfSeries(mtm, avg, n + start, static_cast<int>(mtm.size()), n);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        auto&& p = Pt(out, a);
        p.SetValue(a < n ? kTAMissing : mtm[static_cast<size_t>(a)], 0);
        p.SetValue(avg[static_cast<size_t>(a)], 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcMomentumChange(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n < 1 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        auto&& p = Pt(out, a);
        p.SetValue(a < 2 * n ? kTAMissing
                             : static_cast<double>(Bar(bars, a).close) - 2.0 * Bar(bars, a - n).close +
                                   Bar(bars, a - 2 * n).close,
                   0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcPriceRatio(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int n = Param(params, 0);
    if (bars.empty() || n < 1 || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        auto&& p = Pt(out, a);
        double v = kTAMissing;
        if (a >= n && Valid(Bar(bars, a)) && Valid(Bar(bars, a - n))) {
            const double base = Bar(bars, a - n).close;
            v = base == 0 ? 1.0 : Bar(bars, a).close / base * 100.0;
        }
        p.SetValue(v, 0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    return true;
}

template <class Points>
bool CalcAR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    // A period below 1 is an empty window: 1000 on every bar with a price.
    const int n = Param(params, 0);
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        double v;
        if (a < n - 1) {
            v = kTAMissing;
        } else if (Bar(bars, a).close == 0) {
            v = -1;
        } else if (n < 1) {
            v = 1000.0;
        } else {
            double up = 0, down = 0;
            for (int j = a - n + 1; j <= a; ++j) {
                up += Bar(bars, j).high - Bar(bars, j).open;
                down += Bar(bars, j).open - Bar(bars, j).low;
            }
            v = down == 0 ? 1000.0 : up * 100.0 / down;
        }
        auto&& p = Pt(out, a);
        p.SetValue(v, 0);
        p.SetValue(0.0, 1);
        p.SetValue(0.0, 2);
    }
    return true;
}

template <class Points>
bool CalcBR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    // A period below 1 is an empty window: 1000 on every bar with a price.
    const int n = Param(params, 0);
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        double v;
        if (a < n - 1) {
            v = kTAMissing;
        } else if (Bar(bars, a).close == 0) {
            v = -1;
        } else if (a == 0 || n < 1) {
            v = 1000.0;
        } else {
            double up = 0, down = 0;
            for (int j = std::max(a - n + 1, 1); j <= a; ++j) {
                up += Bar(bars, j).high - Bar(bars, j - 1).close;
                down += Bar(bars, j - 1).close - Bar(bars, j).low;
            }
            v = down == 0 ? 1000.0 : up * 100.0 / down;
        }
        auto&& p = Pt(out, a);
        p.SetValue(v, 0);
        p.SetValue(0.0, 1);
        p.SetValue(0.0, 2);
    }
    return true;
}

template <class Points>
bool CalcPSY(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (Bar(bars, a).date == 0) continue;
        for (unsigned k = 0; k < 2; ++k) {
            const int w = Param(params, k);
            double v = kTAMissing;
            if (w >= 1 && a >= w) {
                int rising = 0;
                for (int j = a - w + 1; j <= a; ++j) {
                    const int c = Bar(bars, j).close, prev = Bar(bars, j - 1).close;
                    if (c != 0 && prev != 0 && c > prev) ++rising;
                }
                v = rising * 100.0 / w;
            }
            Pt(out, a).SetValue(v, k);
        }
    }
    return true;
}

template <class Points>
bool CalcCCI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    int m = 0;
    for (unsigned k = 0; k < 3; ++k) m = std::max(m, Param(params, k));
    if (m < 1) return false;
    std::vector<double> typical(bars.size(), 0.0), avg;
    for (int i = std::max(0, from - 2 * m + 1); i < end; ++i)
        if (Bar(bars, i).date != 0)
            typical[static_cast<size_t>(i)] =
                (static_cast<double>(Bar(bars, i).high) + Bar(bars, i).close + Bar(bars, i).low) * 0.3333333333333333;
    for (unsigned k = 0; k < 3; ++k) {
        const int e = Param(params, k);
        if (e < 1) continue;
        const int f = std::max(0, from - 2 * e + 1);
        avg.assign(typical.size(), kTAMissing);
        CalcSMAOfSeries(typical, avg, f, static_cast<int>(typical.size()), e);
        for (int i = f; i < end; ++i) {
            if (Bar(bars, i).date == 0 || i < from) continue;
            double v = kTAMissing;
            if (i - f + 1 >= 2 * e - 1) {
                double d = 0;
                for (int l = i - e + 1; l <= i; ++l)
                    d += std::fabs(avg[static_cast<size_t>(l)] - typical[static_cast<size_t>(l)]);
                d /= e;
                v = d == 0 ? 0.0 : (typical[static_cast<size_t>(i)] - avg[static_cast<size_t>(i)]) / (d * 0.015);
            }
            Pt(out, i).SetValue(v, k);
        }
    }
    return true;
}

template <class Points>
bool CalcADOsc(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b) || b.close == 0) continue;
        const double range = static_cast<double>(b.high) - b.low;
        auto&& p = Pt(out, a);
        p.SetValue(range == 0 ? 50.0 : ((b.close - b.open) + range) / (2 * range) * 100.0, 0);
        p.SetValue(0.0, 1);
        p.SetValue(0.0, 2);
    }
    return true;
}

template <class Points>
bool CalcUpRangeRatio(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                      int to) {
    const int n = std::max(Param(params, 0), 1);
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = std::max(from, n - 1); a < end; ++a) {
        if (a < 1 || !Valid(Bar(bars, a)) || !Valid(Bar(bars, a - 1))) continue;
        const TAKData& b = Bar(bars, a);
        const int prev = Bar(bars, a - 1).close;
        const int tr = std::max({b.high - b.low, b.high - prev, prev - b.low});
        auto&& p = Pt(out, a);
        p.SetValue(tr == 0 ? 0.0 : (b.high - prev) * 100.0 / tr, 0);
        p.SetValue(kTAMissing, 1);
        p.SetValue(kTAMissing, 2);
    }
    for (int a = 0; a <= n - 2 && a < static_cast<int>(out.size()); ++a)
        for (unsigned s = 0; s < 3; ++s) Pt(out, a).SetValue(kTAMissing, s);
    return true;
}

#define TA_RATIO_FORMULAS_FOR(P) \
    template bool CalcBias<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcBiasDiff<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcMTM<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcMomentumChange<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcPriceRatio<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcAR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcBR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcPSY<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcCCI<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcADOsc<P>(const std::vector<TAKData>&, P&, int, int); \
    template bool CalcUpRangeRatio<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);
TA_RATIO_FORMULAS_FOR(std::vector<TAValueData>)
TA_RATIO_FORMULAS_FOR(TALineSet)
#undef TA_RATIO_FORMULAS_FOR
