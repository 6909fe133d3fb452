#include "chart/tatrendformulas.h"

#include "chart/taformulas.h"
#include "taformulakit.h"

#include <algorithm>

using namespace taformula;

namespace {

constexpr double M = kTAMissing;

const TAKData& Bar(const std::vector<TAKData>& bars, int i) { return bars[static_cast<size_t>(i)]; }
bool ValidAt(const std::vector<TAKData>& bars, int i) {
    return i >= 0 && i < static_cast<int>(bars.size()) && Valid(bars[static_cast<size_t>(i)]);
}

} // namespace

template <class Points>
bool CalcSAR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const double a0 = Param(params, 0) * 10.0, step = Param(params, 1) * 10.0, limit = Param(params, 2) * 100.0;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b)) continue;
        if (a == 0) {
            if (!ValidAt(bars, 1)) continue;
            const bool up = Bar(bars, 1).high > b.high;
            const double stop = up ? b.low : b.high;
            PutSlots(out, 0, {stop, stop, a0, static_cast<double>(up ? b.high : b.low), up ? 1.0 : -1.0});
            continue;
        }
        const double base = Slot(out, a - 1, 1);
        double acc = Slot(out, a - 1, 2), extreme = Slot(out, a - 1, 3), dir = Slot(out, a - 1, 4);
        if (!Present(base) || !Present(acc) || !Present(extreme) || !Present(dir)) continue;
        const double stop = base + (extreme - base) * acc * 0.001;
        double next = stop;
        auto grow = [&] { acc = acc >= limit ? limit : acc + step; };
        if (dir > 0) {
            if (b.high > extreme) {
                extreme = b.high;
                grow();
            }
            if (b.low <= stop) {
                next = extreme;
                extreme = b.low;
                acc = a0;
                dir = -1;
            }
        } else {
            if (b.low < extreme) {
                extreme = b.low;
                grow();
            }
            if (b.high >= stop) {
                next = extreme;
                extreme = b.high;
                acc = a0;
                dir = 1;
            }
        }
        PutSlots(out, static_cast<size_t>(a), {stop, next, acc, extreme, dir});
    }
    return true;
}

template <class Points>
bool CalcCDP(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        if (a == 0) {
            if (ValidAt(bars, 0)) PutSlots(out, 0, {M, M, M, M, M});
            continue;
        }
        if (!ValidAt(bars, a) || !ValidAt(bars, a - 1)) continue;
        const TAKData& p = Bar(bars, a - 1);
        const double h = p.high, l = p.low, c = p.close;
        const double cdp = (h + l + 2 * c) * 0.25, r = h - l;
        PutSlots(out, static_cast<size_t>(a), {cdp + r, 2 * cdp - l, cdp, 2 * cdp - h, cdp - r});
    }
    return true;
}

template <class Points>
bool CalcIchimoku(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int fill, int from,
                  int to, int priced) {
    if (bars.empty() || from < 0) return false;
    const int p1 = std::max(Param(params, 0), 1), p2 = std::max(Param(params, 1), 1), p3 = std::max(Param(params, 2), 1);
    const int end = End(bars, out, to);
    auto middle = [&](int first, int last) {
        const double hi = GetHighest(bars, first, last + 1, 1), lo = GetLowest(bars, first, last + 1, 2);
        return (hi + lo) * 0.5;
    };
    for (int a = from; a < end; ++a) {
        const bool beyond = a >= priced && a >= fill;
        if (!ValidAt(bars, a) && !beyond) continue;
        double v[5] = {M, M, M, M, M};
        if (!beyond) {
            if (a >= p1 - 1 && a < priced) v[0] = middle(a - p1 + 1, a);
            if (a >= p2 - 1 && a < priced) v[1] = middle(a - p2 + 1, a);
            if (a < priced - p2) {
                if (!ValidAt(bars, a + p2)) continue;
                v[2] = Bar(bars, a + p2).close;
            }
            if (a >= p2 + std::max(p1, p2) - 1 && a < fill) {
                const double c0 = Slot(out, a - p2, 0), c1 = Slot(out, a - p2, 1);
                if (Present(c0) && Present(c1)) v[3] = (c0 + c1) * 0.5;
            }
            if (a >= p2 + p3 - 1 && a < fill) v[4] = middle(a - p2 - p3 + 1, a - p2);
        }
        PutSlots(out, static_cast<size_t>(a), {v[0], v[1], v[2], v[3], v[4]});
    }
    return true;
}

template <class Points>
bool CalcBreakoutState(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                       int to) {
    if (bars.empty() || from < 0) return false;
    const int n = Param(params, 0);
    const int end = End(bars, out, to);
    for (int a = from; a < end; ++a) {
        const TAKData& b = Bar(bars, a);
        if (!Valid(b)) continue;
        const double c = b.close;
        if (a < n) {
            PutSlots(out, static_cast<size_t>(a), {c, c, 3.0});
            continue;
        }
        const double hi = GetHighest(bars, a - n, a, 1), lo = GetLowest(bars, a - n, a, 2);
        const double state = c >= hi ? 1.0 : c <= lo ? 2.0 : Slot(out, a - 1, 2);
        PutSlots(out, static_cast<size_t>(a), {Slot(out, a - 1, 1), c, state});
    }
    return true;
}

namespace {

// The lowest bottom (or highest top) of the last d lines up to point i:
// the points where a line was drawn, walking back from i, at most d of
// them (fewer when fewer lines exist).
template <class Points>
double LastLinesExtreme(const Points& out, int i, int d, bool lowest) {
    double t = lowest ? 100000000.0 : -100000000.0;
    int taken = 0;
    for (int j = i; j >= 0 && taken < d; --j) {
        if (Slot(out, j, 5) != 1.0) continue;
        const double s = Slot(out, j, 3), e = Slot(out, j, 4);
        t = lowest ? std::min({t, s, e}) : std::max({t, s, e});
        ++taken;
    }
    return t;
}

template <class Points>
void LineBreakRule(const std::vector<TAKData>& bars, Points& out, int d, int from, int end) {
    for (int i = from; i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) return;
        if (b.close == kTAMissingInt) {
            PutSlots(out, static_cast<size_t>(i), {M, M, M, M, M, M});
            continue;
        }
        const double s = Slot(out, i - 1, 3), e = Slot(out, i - 1, 4), c = b.close;
        if (s < e) {
            if (c > e) {
                PutSlots(out, static_cast<size_t>(i), {c, e, 1, e, c, 1});
            } else if (c < LastLinesExtreme(out, i - 1, d, true)) {
                PutSlots(out, static_cast<size_t>(i), {s, c, 2, s, c, 1});
            } else {
                PutSlots(out, static_cast<size_t>(i), {e, e, 3, s, e, -1});
            }
        } else if (s > e) {
            if (c < e) {
                PutSlots(out, static_cast<size_t>(i), {e, c, 2, e, c, 1});
            } else if (c > LastLinesExtreme(out, i - 1, d, false)) {
                PutSlots(out, static_cast<size_t>(i), {c, s, 1, s, c, 1});
            } else {
                PutSlots(out, static_cast<size_t>(i), {e, e, 3, s, e, -1});
            }
        } else {
            PutSlots(out, static_cast<size_t>(i), {s, s, 3, s, e, -1});
        }
    }
}

} // namespace

template <class Points>
bool CalcLineBreak(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to) {
    const int d = Param(params, 0);
    if (bars.empty() || d <= 0 || !Valid(bars[0]) || from < 0) return false;
    const int end = End(bars, out, to);
    if (from > 0 && Present(Slot(out, from - 1, 3)) && Present(Slot(out, from - 1, 4))) {
        LineBreakRule(bars, out, d, from, end);
        return true;
    }
    // The first line: from the first close to the first close that differs.
    bool known = false;
    double c0 = 0;
    for (int i = 0; i < end; ++i) {
        const TAKData& b = Bar(bars, i);
        if (!Valid(b)) return true;
        if (!known) {
            if (b.close == kTAMissingInt) {
                PutSlots(out, static_cast<size_t>(i), {M, M, M, M, M, M});
                continue;
            }
            known = true;
            c0 = b.close;
            PutSlots(out, static_cast<size_t>(i), {c0, c0, 3, M, M, -1});
            continue;
        }
        const double c = b.close;
        if (b.close == kTAMissingInt || c == c0) {
            PutSlots(out, static_cast<size_t>(i), {c0, c0, 3, M, M, -1});
            continue;
        }
        PutSlots(out, static_cast<size_t>(i), {std::max(c0, c), std::min(c0, c), c > c0 ? 1.0 : 2.0, c0, c, 1});
        LineBreakRule(bars, out, d, i + 1, end);
        return true;
    }
    return true;
}

#define TA_TREND_FORMULAS_FOR(P)                                                                                \
    template bool CalcSAR<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);               \
    template bool CalcCDP<P>(const std::vector<TAKData>&, P&, int, int);                                        \
    template bool CalcIchimoku<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int, int); \
    template bool CalcBreakoutState<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);     \
    template bool CalcLineBreak<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int);
TA_TREND_FORMULAS_FOR(std::vector<TAValueData>)
TA_TREND_FORMULAS_FOR(TALineSet)
#undef TA_TREND_FORMULAS_FOR
