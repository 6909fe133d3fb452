/*
 * Computes indicator points from the extra values that bars carry beside their prices: plain
 * copies, differences, shares, changes, running sums and averages. Each Calc function and
 * CopyExtraValueLine walks the bars in ascending order, reads them through GetExtra and writes the
 * slots of the point with the same index. Most points depend on their own bar alone.
 * CalcExtraChange, CalcExtraDiffAverages and CalcExtraDiffSum also read slots of earlier points,
 * so those slots are state as well as output and must be filled before a later point is computed.
 * An empty bar vector gives false before anything is written.
 */
#include "chart/taextraformulas.h"

#include "taformulakit.h"

#include <array>

using namespace taformula;

namespace {

constexpr double M = kTAMissing;
// The date field is compared with an integer marker, so it needs its own constant beside the
// double M that is written into slots.
constexpr int kMissingDate = kTAMissingInt;

// Passes the bar count as the wanted end to End, so the forms without a range get their limit from
// the same helper as the range forms below.
template <class Points>
int Count(const std::vector<TAKData>& bars, const Points& out) {
    return End(bars, out, static_cast<int>(bars.size()));
}

} // namespace

// Writes three slots at every point, with slots 1 and 2 always missing. An undated bar gets
// missing in slot 0 too, so a value left from an earlier run does not survive there.
template <class Points>
bool CopyExtraValueLine(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        PutSlots(out, static_cast<size_t>(i), {Dated(b) ? b.GetExtra(0) : M, M, M});
    }
    return true;
}

template <class Points>
bool CalcNegatedExtraLine(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        // A bar without the value shows none (not the negated missing value).
        const bool ok = b.date != 0 && b.date != kMissingDate && !b.extras.empty();
        PutSlots(out, static_cast<size_t>(i), {ok ? -b.GetExtra(0) : M, M, M});
    }
    return true;
}

// Writes slot 0 alone, and only for bars that pass Valid. Points of other bars keep what they held
// before the call, unlike in CopyExtraValueLine, which overwrites them with missing values.
template <class Points>
bool CalcExtraLine(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i)
        if (Valid(bars[static_cast<size_t>(i)])) Set(out, i, 0, bars[static_cast<size_t>(i)].GetExtra(0));
    return true;
}

// Slots 0 and 1 repeat the two extra values and slot 2 is the first minus the second: 7 and 4 give
// 3.
template <class Points>
bool CalcExtraPairDiff(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        const double e0 = b.GetExtra(0), e1 = b.GetExtra(1);
        if (Dated(b)) PutSlots(out, static_cast<size_t>(i), {e0, e1, e0 - e1});
        else PutSlots(out, static_cast<size_t>(i), {M, M, M});
    }
    return true;
}

// Same layout as CalcExtraPairDiff with the opposite sign in slot 2: 7 and 4 give -3. Slots 0 and
// 1 are not swapped.
template <class Points>
bool CalcExtraPairRevDiff(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        const double e0 = b.GetExtra(0), e1 = b.GetExtra(1);
        if (Dated(b)) PutSlots(out, static_cast<size_t>(i), {e0, e1, e1 - e0});
        else PutSlots(out, static_cast<size_t>(i), {M, M, M});
    }
    return true;
}

// Slot 0 is the part of extra value 1 in the sum of both, in per cent: values 1 and 3 give 3 / 4 x
// 100 = 75.
template <class Points>
bool CalcExtraShare(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        const double e0 = b.GetExtra(0), e1 = b.GetExtra(1);
        // With both values 0 there is no share to form (0 / 0), so the point is left untouched, as
        // it is for an undated bar.
        if (!Dated(b) || (e0 == 0.0 && e1 == 0.0)) continue;
        PutSlots(out, static_cast<size_t>(i), {e1 / (e0 + e1) * 100.0, M, M});
    }
    return true;
}

// Slot 0 is the extra value `which`, slot 1 its change from the bar before. For the values 5, 8,
// an undated bar, then 9, the changes are 0, 3, missing, missing: a gap is not bridged, and the
// series resumes one bar later.
template <class Points>
bool CalcExtraChange(const std::vector<TAKData>& bars, Points& out, unsigned which) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Dated(b)) {
            PutSlots(out, static_cast<size_t>(i), {M, M, M});
            continue;
        }
        const double x = b.GetExtra(which);
        double change = 0.0;
        if (i > 0) {
            // Reads back what the previous pass of this loop wrote, so the loop has to run upwards
            // and undated bars must have their missing value written, or an old slot 0 would be
            // taken as the previous value.
            const double before = Slot(out, i - 1, 0);
            change = Present(before) ? x - before : M;
        }
        PutSlots(out, static_cast<size_t>(i), {x, change, M});
    }
    return true;
}

template <class Points>
bool CalcExtraValueChange(const std::vector<TAKData>& bars, Points& out) {
    return CalcExtraChange(bars, out, 0);
}

// The value lands in slot 0 although it is extra value 1, because CalcExtraChange compares with
// slot 0 whatever `which` is.
template <class Points>
bool CalcExtraValue1Change(const std::vector<TAKData>& bars, Points& out) {
    return CalcExtraChange(bars, out, 1);
}

template <class Points>
bool CalcExtraPairSpread(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Dated(b)) {
            PutSlots(out, static_cast<size_t>(i), {M, M, M});
            continue;
        }
        // A dated bar 0 is skipped and its point stays as it was, while an undated bar 0 has
        // already received missing values above. From bar 1 on the result matches
        // CalcExtraPairDiff.
        if (i == 0) continue;
        const double e0 = b.GetExtra(0), e1 = b.GetExtra(1);
        PutSlots(out, static_cast<size_t>(i), {e0, e1, e0 - e1});
    }
    return true;
}

// Extra value 2 is the common base: slots 0 and 1 are the distances of values 0 and 1 from it, so
// 12, 9 and 10 give 2 and -1. There is no date test here.
template <class Points>
bool CalcExtraOffsets(const std::vector<TAKData>& bars, Points& out) {
    if (bars.empty()) return false;
    const int n = Count(bars, out);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        Set(out, i, 0, b.GetExtra(0) - b.GetExtra(2));
        Set(out, i, 1, b.GetExtra(1) - b.GetExtra(2));
    }
    return true;
}

// Slot 0 is (s0 / s1) / (s2 / s3), where s0 to s3 are the sums of extra values 0 to 3 over the
// last `period` bars. Sums of 6, 3, 4 and 4 give 2 / 1 = 2.
template <class Points>
bool CalcExtraRatioSum(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params) {
    const int period = Param(params, 0);
    if (bars.empty() || period < 1) return false;
    const int n = Count(bars, out);
    // One running sum per extra value 0 to 3, one element per bar.
    std::array<std::vector<double>, 4> sums;
    for (auto& s : sums) s.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Dated(b)) continue;
        for (unsigned k = 0; k < 4; ++k) {
            double& s = sums[k][static_cast<size_t>(i)];
            // The sum grows until the window is full, then each step drops the bar `period` back
            // and adds the new one. With period 3 and values 1, 2, 3, 4 it reads 6 at bar 2 and 6
            // - 1 + 4 = 9 at bar 3.
            if (i < period) s = b.GetExtra(k) + (i > 0 ? sums[k][static_cast<size_t>(i - 1)] : 0.0);
            else
                s = sums[k][static_cast<size_t>(i - 1)] - bars[static_cast<size_t>(i - period)].GetExtra(k) +
                    b.GetExtra(k);
        }
        const double s0 = sums[0][static_cast<size_t>(i)], s1 = sums[1][static_cast<size_t>(i)];
        const double s2 = sums[2][static_cast<size_t>(i)], s3 = sums[3][static_cast<size_t>(i)];
        double v = M;
        if (i < period) {
            // The first full window, at bar period - 1, answers 0 when any of the four sums is 0.
            // Bars before it show the missing value.
            if (i == period - 1) v = s0 == 0.0 || s1 == 0.0 || s2 == 0.0 || s3 == 0.0 ? 0.0 : (s0 / s1) / (s2 / s3);
        } else {
            // Later windows answer 1 when a divisor sum is 0. s0 is not tested because 0 there
            // divides normally and gives 0.
            v = s1 == 0.0 || s2 == 0.0 || s3 == 0.0 ? 1.0 : (s0 / s1) / (s2 / s3);
        }
        Set(out, i, 0, v);
    }
    return true;
}

// Slot 0 is an exponential average of the share of extra value 0 in the sum of both. The average
// lives in a local variable, not in the points, so the function always has to start at bar 0.
template <class Points>
bool CalcExtraShareEMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params) {
    const int period = Param(params, 0);
    if (bars.empty() || period < 1) return false;
    const int n = Count(bars, out);
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (Dated(bars[static_cast<size_t>(i)])) first = i;
    // Without a dated bar this is still a success, and the points are left as they were.
    if (first < 0) return true;
    double average = M;
    int wait = 0;   // bars still missing after a bar dated 0
    for (int i = 0; i < n; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Dated(b)) {
            if (i > first) {
                average = M;
                // A gap after the first dated bar restarts the average. With period 3 and a gap at
                // bar 10, bars 11 and 12 only count down `wait`, and bar 13 seeds the average with
                // its own share.
                wait = period - 1;
            }
            Set(out, i, 0, M);
            continue;
        }
        const double e0 = b.GetExtra(0), e1 = b.GetExtra(1);
        // A zero sum counts as an even split, which also avoids the division by 0.
        const double share = e0 + e1 == 0.0 ? 50.0 : e0 / (e0 + e1) * 100.0;
        if (i == 0) {
            // A dated bar 0 only opens the series: the average starts at bar 1.
        } else if (wait > 0) {
            --wait;
        } else if (!Present(average)) {
            average = share;
        } else {
            // The new share weighs 2 / (period + 1): with period 3, an average of 60 and a share
            // of 80 give (2 x 60 + 2 x 80) / 4 = 70.
            average = ((period - 1) * average + 2.0 * share) / (period + 1);
        }
        // The average already runs during the lead-in but is hidden: with period 3 and `first` 0,
        // bar 3 is the first to show it.
        Set(out, i, 0, i < period + first ? M : average);
    }
    return true;
}

// Slots 0 and 1 are the averages of the difference over the two periods, slot 2 the difference,
// and slots 3 and 4 the running sums behind the averages. A range with `from` above 0 takes the
// sums from point from - 1, so that point must be computed already.
template <class Points>
bool CalcExtraDiffAverages(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                     int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    const int periods[2] = {Param(params, 0), Param(params, 1)};
    auto diff = [&](int k) { return bars[static_cast<size_t>(k)].GetExtra(1) - bars[static_cast<size_t>(k)].GetExtra(0); };
    // The bounds test comes first because the loop asks for earlier bars by subtraction.
    auto valid = [&](int k) { return k >= 0 && k < static_cast<int>(bars.size()) && Valid(bars[static_cast<size_t>(k)]); };
    for (int k = from; k < end; ++k) {
        if (!valid(k)) continue;
        const double d = diff(k);
        std::vector<double> v{M, M, d, 0.0, 0.0};
        for (unsigned j = 0; j < 2; ++j) {
            const int m = periods[j];
            // A period of 0 or less switches off its own average only: that slot stays missing and
            // its sum 0.
            if (m <= 0) continue;
            const unsigned sumSlot = 3 + j;
            double sum;
            if (k < m) {
                if (k == 0) {
                    sum = d;
                } else if (valid(k - 1)) {
                    const double before = Slot(out, k - 1, sumSlot);
                    sum = (Present(before) ? before : 0.0) + d;
                } else {
                    continue;
                }
            } else {
                sum = valid(k - 1) ? Slot(out, k - 1, sumSlot) : 0.0;
                if (!Present(sum)) sum = 0.0;
                // The bar leaving the window is subtracted only if it is valid, since an invalid
                // bar never added a difference. For period 3 and differences 1, 2, 3, 4 the sum
                // goes from 6 to 9.
                sum = valid(k - m) ? sum - diff(k - m) + d : sum + d;
            }
            v[sumSlot] = sum;
            // An average needs a full window whose oldest bar is valid: with period 3, bar 1 shows
            // none and bar 2 is the first that can, 6 / 3 = 2 for differences 1, 2, 3.
            v[j] = k < m - 1 || !valid(k - m + 1) ? M : sum / m;
        }
        PutSlots(out, static_cast<size_t>(k), v);
    }
    return true;
}

// An extra value of 0 is shown as missing. Each point depends on its own bar alone, so a range can
// start anywhere without earlier points.
template <class Points>
bool CalcExtraNonZero(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        const double e0 = b.GetExtra(0);
        PutSlots(out, static_cast<size_t>(i), {e0 != 0.0 ? e0 : M, M, M});
    }
    return true;
}

template <class Points>
bool CalcExtraDiffSum(const std::vector<TAKData>& bars, Points& out, int from, int to) {
    if (bars.empty() || from < 0) return false;
    const int end = End(bars, out, to);
    // The running sum carries across bars without data: a range continues
    // from the last point before it that holds a sum (none: compute in full).
    double sum = 0.0;
    if (from > 0) {
        int k = from - 1;
        while (k >= 0 && !Present(Slot(out, k, 0))) --k;
        bool dataBefore = false;
        // Tells two cases apart when no earlier sum is found. If no bar before the range is valid,
        // the sum rightly starts at 0; if one is, its part of the total is unknown and the
        // function refuses with false.
        for (int t = 0; t < from && !dataBefore; ++t) dataBefore = Valid(bars[static_cast<size_t>(t)]);
        if (k >= 0) sum = Slot(out, k, 0);
        else if (dataBefore) return false;
    }
    for (int i = from; i < end; ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!Valid(b)) continue;
        // With a sum of 5 at bar 0, an invalid bar 1 and a range from bar 2, a difference of 3
        // there gives 8.
        sum += b.GetExtra(0) - b.GetExtra(1);
        Set(out, i, 0, sum);
    }
    return true;
}

// This and the nine Update functions after it ignore their arguments, leave the points untouched
// and answer false, so new values come only from the matching full computation.
template <class Points>
bool UpdateCopyExtraValueLine(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateNegatedExtraLine(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraLine(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraPairDiff(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraPairRevDiff(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraPairSpread(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraShare(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraValueChange(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraValue1Change(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

template <class Points>
bool UpdateExtraOffsets(const std::vector<TAKData>&, Points&, const std::vector<int>&, int, int, int) {
    return false;
}

// The templates are defined in a source file, so other sources can link only to the instantiations
// listed here. A new formula needs its own line in this list, with the same signature as its
// definition.
#define TA_EXTRA_FORMULAS_FOR(P)                                                                          \
    template bool CopyExtraValueLine<P>(const std::vector<TAKData>&, P&);                                     \
    template bool CalcNegatedExtraLine<P>(const std::vector<TAKData>&, P&);                              \
    template bool CalcExtraLine<P>(const std::vector<TAKData>&, P&);                                \
    template bool CalcExtraPairDiff<P>(const std::vector<TAKData>&, P&);                                  \
    template bool CalcExtraPairRevDiff<P>(const std::vector<TAKData>&, P&);                                \
    template bool CalcExtraShare<P>(const std::vector<TAKData>&, P&);                                     \
    template bool CalcExtraChange<P>(const std::vector<TAKData>&, P&, unsigned);                          \
    template bool CalcExtraValueChange<P>(const std::vector<TAKData>&, P&);                               \
    template bool CalcExtraValue1Change<P>(const std::vector<TAKData>&, P&);                              \
    template bool CalcExtraPairSpread<P>(const std::vector<TAKData>&, P&);                            \
    template bool CalcExtraOffsets<P>(const std::vector<TAKData>&, P&);                                  \
    template bool CalcExtraRatioSum<P>(const std::vector<TAKData>&, P&, const std::vector<int>&);         \
    template bool CalcExtraShareEMA<P>(const std::vector<TAKData>&, P&, const std::vector<int>&);         \
    template bool CalcExtraDiffAverages<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int); \
    template bool CalcExtraNonZero<P>(const std::vector<TAKData>&, P&, int, int);                         \
    template bool UpdateCopyExtraValueLine<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateNegatedExtraLine<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraLine<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraPairDiff<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraPairRevDiff<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraPairSpread<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraShare<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraValueChange<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraValue1Change<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool UpdateExtraOffsets<P>(const std::vector<TAKData>&, P&, const std::vector<int>&, int, int, int); \
    template bool CalcExtraDiffSum<P>(const std::vector<TAKData>&, P&, int, int);
// One line for each supported point container. Another container type needs its own line, and the
// slot helpers used above must accept it.
TA_EXTRA_FORMULAS_FOR(std::vector<TAValueData>)
TA_EXTRA_FORMULAS_FOR(TALineSet)
#undef TA_EXTRA_FORMULAS_FOR
