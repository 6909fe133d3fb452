// CTAIndicator: the integer ranges and mark scales that histograms and some
// indicator classes use, beside the general value axis.
#include "chart/taindicator.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Reduces indicator values to whole-number ranges and turns those into evenly spaced marks.
// CollectLineRanges first fills m_lineRanges with a maximum and minimum per line; the getters by
// draw kind then read what the last collection left there, except kind 19, which sums lines
// directly. For marks, the pane height gives a count, GetNiceStep picks a step from the table, and
// FirstStep places the lowest mark.
constexpr double kUnsetMax = -10000000.0;
constexpr double kUnsetMin = 10000000.0;

// The steps a mark scale may take, smallest first.
constexpr int kNiceSteps[] = {
    1, 2, 5, 10, 25, 50,
    100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200,
    250, 300, 400, 500,
    600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000,
    2500,
    3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000,
    20000, 25000,
    30000, 40000, 50000, 60000, 70000, 80000, 90000, 100000,
    200000, 250000,
    300000, 400000, 500000, 600000, 700000, 800000, 900000, 1000000,
    2000000, 2500000,
    3000000, 4000000, 5000000, 6000000, 7000000, 8000000, 9000000, 10000000,
    20000000, 25000000,
    30000000, 40000000, 50000000, 60000000, 70000000, 80000000, 90000000, 100000000,
    200000000, 250000000, 300000000,
};
static_assert(std::size(kNiceSteps) == 88);

// An int from a double, kept inside what an int holds (truncated).
int ToInt(double v) {
    // NaN compares unequal to itself and gives 0. The clamp must precede the cast, because
    // converting a double that an int cannot hold is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The first whole step at or below `min` in steps: one lower when min is
// negative or itself a whole step.
long long FirstStep(int min, int step) {
    // With step 5, min 7 gives 1 (mark 5), min 10 also gives 1, min -7 gives -2 (mark -10) and min
    // 0 gives -1 (mark -5).
    long long e = min / step;
    if (min < 0 || min % step == 0) --e;
    return e;
}

// Line sets the draw kinds combine: the last line used (-1 none).
int LastLineOf(int kind, bool withLooseKinds) {
    switch (kind) {
    case 1: return 0;
    case 2: case 7: case 12: return 1;
    case 3: case 8: case 13: return 2;
    case 4: case 20: return 3;
    case 9: return 4;
    // Kinds 10, 14 and 15 have lines for GetIntRangeByKind alone; CombineRangesByKind passes false
    // and reports 0 to 0 for them.
    case 10: return withLooseKinds ? 0 : -1;
    case 15: return withLooseKinds ? 1 : -1;
    case 14: return withLooseKinds ? 2 : -1;
    default: return -1;
    }
}

} // namespace

void CTAIndicator::CollectLineRanges(int first, int last, int lines) {
    // Pairs past `lines` are reset too, so no earlier range survives. A line without a valid value
    // keeps its maximum below its minimum. `last` is inclusive here.
    for (auto& pair : m_lineRanges) pair = {kUnsetMax, kUnsetMin};
    const int count = std::min(lines, static_cast<int>(m_lineRanges.size()));
    const int end = std::min(last, GetPointCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i) {
        if (GetPointDate(i) == 0) continue;
        for (int line = 0; line < count; ++line) {
            const double v = GetValue(i, line);
            if (!IsValidValue(v, line)) continue;
            auto& pair = m_lineRanges[static_cast<size_t>(line)];
            pair.first = std::max(pair.first, v);
            pair.second = std::min(pair.second, v);
        }
    }
}

void CTAIndicator::GetLineRangeInt(int* max, int* min, int line) const {
    // A line outside the table leaves both outputs as they were. Rounding goes outwards so that
    // the whole numbers enclose the values: 2.1 to 7.3 becomes 2 to 8.
    if (!max || !min || line < 0 || line >= static_cast<int>(m_lineRanges.size())) return;
    const auto& pair = m_lineRanges[static_cast<size_t>(line)];
    *max = ToInt(std::ceil(pair.first));
    *min = ToInt(std::floor(pair.second));
}

void CTAIndicator::GetLineRangePair(double* max, double* min, int line) const {
    if (!max || !min || line < 0 || line >= static_cast<int>(m_lineRanges.size())) return;
    *max = m_lineRanges[static_cast<size_t>(line)].first;
    *min = m_lineRanges[static_cast<size_t>(line)].second;
}

void CTAIndicator::GetValueRangeInt(int first, int last, int* max, int* min) {
    if (!max || !min) return;
    const int id = GetId();
    // These ids widen the range passed in, so `max` and `min` must hold starting values. For the
    // remaining ids CombineRangesByKind replaces both.
    if (id == 1 || id == 2001 || (id >= 3001 && id <= 3017)) {
        const int end = std::min({last - 1, GetPointCount() - 1, m_nBarCount - 1});
        for (int i = std::max(first, 0); i <= end; ++i) {
            if (GetPointDate(i) == 0) continue;
            for (int line = 0; line < m_nLineCount; ++line) {
                const double v = GetValue(i, line);
                if (!IsValidValue(v, line)) continue;
                const int whole = ToInt(v);
                *max = std::max(*max, whole);
                *min = std::min(*min, whole);
            }
        }
        return;
    }
    CollectLineRanges(first, last, 3);
    CombineRangesByKind(max, min);
}

void CTAIndicator::CombineRangesByKind(int* max, int* min) const {
    if (!max || !min) return;
    const int kind = GetDrawKind();
    // Kind 19 sums three lines over the price series' window. A sentinel left in hi or lo means no
    // dated point was found and becomes 0.
    if (kind == 19) {
        auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
        double hi = kTAMissing, lo = kTARangeMin;
        if (price) GetStackedRange(price->GetWindowStart(), price->GetWindowLimit() - 1, &hi, &lo, 3);
        *max = hi == kTAMissing ? 0 : ToInt(hi);
        *min = lo == kTARangeMin ? 0 : ToInt(lo);
        return;
    }
    const int lastLine = LastLineOf(kind, false);
    if (lastLine < 0) {
        *max = *min = 0;
        return;
    }
    GetLineRangeInt(max, min, 0);
    for (int line = 1; line <= lastLine; ++line) {
        // hi and lo start from the result so far, so a line missing from m_lineRanges changes
        // nothing in the merge.
        int hi = *max, lo = *min;
        GetLineRangeInt(&hi, &lo, line);
        *max = std::max(*max, hi);
        *min = std::min(*min, lo);
    }
}

void CTAIndicator::GetIntRangeByKind(int* max, int* min) const {
    if (!max || !min) return;
    const int lastLine = LastLineOf(GetDrawKind(), true);
    if (lastLine < 0) {
        *max = *min = 0;
        return;
    }
    GetLineRangeInt(max, min, 0);
    for (int line = 1; line <= lastLine; ++line) {
        int hi = *max, lo = *min;
        GetLineRangeInt(&hi, &lo, line);
        *max = std::max(*max, hi);
        *min = std::min(*min, lo);
    }
}

void CTAIndicator::GetRangeByKindD(double* max, double* min) const {
    if (!max || !min) return;
    switch (GetDrawKind()) {
    case 1:
    case 10: GetLineRangePair(max, min, 0); break;
    case 2:
    case 7:
    case 12: {
        double hi0 = 0, lo0 = 0, hi1 = 0, lo1 = 0;
        GetLineRangePair(&hi0, &lo0, 0);
        GetLineRangePair(&hi1, &lo1, 1);
        *max = std::max(hi0, hi1);
        *min = std::min(lo0, lo1);
        break;
    }
    case 3:
    case 8:
    case 9:
    case 13: break;
    default:
        *max = 0.0;
        *min = 0.0;
        break;
    }
}

void CTAIndicator::GetRangeByKind(int* max, int* min, CDC* dc, int top, int bottom) const {
    if (!max || !min) return;
    switch (GetDrawKind()) {
    case 7: GetLineRangeInt(max, min, 1); RoundRangeToMarks(max, min, dc, top, bottom); break;
    case 8: GetLineRangeInt(max, min, 2); RoundRangeToMarks(max, min, dc, top, bottom); break;
    case 9: GetLineRangeInt(max, min, 4); RoundRangeToMarks(max, min, dc, top, bottom); break;
    case 12: GetLineRangeInt(max, min, 1); SymmetricMarksRange(max, min, dc, top, bottom); break;
    case 13: GetLineRangeInt(max, min, 2); SymmetricMarksRange(max, min, dc, top, bottom); break;
    default: break;
    }
}

void CTAIndicator::GetStackedRange(int first, int last, double* max, double* min, int n) const {
    if (!max || !min) return;
    *max = kTAMissing;
    *min = kTARangeMin;
    const int end = std::min(last, GetPointCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i) {
        if (!TAIsValidDate(GetPointDate(i))) continue;
        double s = 0;
        for (int line = 0; line < n; ++line) s += GetValue(i, line);
        // The first dated point replaces the sentinel whatever its sign. Without a dated point
        // both sentinels remain for the caller to test.
        if (*max == kTAMissing || s > *max) *max = s;
        *min = 0;
    }
}

int CTAIndicator::GetNiceStep(int n, int max, int min) {
    if (n <= 1) return 1;
    const double x = (static_cast<double>(max) - min) / (n - 1);
    size_t k = 0;
    while (k < std::size(kNiceSteps) && !(kNiceSteps[k] > x)) ++k;
    if (k == std::size(kNiceSteps)) return 1;
    int step = kNiceSteps[k];
    // A step just above the average gap can still be too small, because the lowest mark lies below
    // min. For 5 marks over 4 to 100 the gap is 24, and step 25 puts the top mark at 100, not
    // above the maximum, so the loop moves on to 50 with marks 0 to 200.
    long long e = FirstStep(min, step);
    // Larger steps while n marks from the first one still reach the maximum.
    while ((n - 1 + e) * step <= max && k + 1 < std::size(kNiceSteps)) {
        step = kNiceSteps[++k];
        e = FirstStep(min, step);
    }
    return step;
}

int CTAIndicator::GetIntMarkCount(CDC* dc, int top, int bottom) {
    // Without a device context a text height of 12 is assumed. 140 pixels then give 140 / 14 + 2 =
    // 12 marks, and a pane of no height still gives 2.
    int height = 12;
    if (dc) height = std::max(static_cast<int>(dc->GetTextExtent(CString("9")).cy), 1);
    return std::max(bottom - top, 0) / (height + 2) + 2;
}

void CTAIndicator::RoundRangeToMarks(int* max, int* min, CDC* dc, int top, int bottom) {
    if (!max || !min) return;
    const int n = GetIntMarkCount(dc, top, bottom);
    // Step and first mark must be found as in GetNiceStep, or the top could fall short of the
    // maximum. With 5 marks, 4 to 100 becomes 0 to 200.
    const int step = GetNiceStep(n, *max, *min);
    const long long e = FirstStep(*min, step);
    *min = ToInt(static_cast<double>(step) * e);
    *max = ToInt(static_cast<double>(step) * (e + n - 1));
}

void CTAIndicator::SymmetricMarksRange(int* max, int* min, CDC* dc, int top, int bottom) {
    if (!max || !min) return;
    const int r = ToInt(std::max(std::fabs(static_cast<double>(*max)), std::fabs(static_cast<double>(*min))));
    int n0 = GetIntMarkCount(dc, top, bottom) - 2;
    // An odd count, so that zero sits on the middle mark.
    n0 = n0 > 0 && n0 % 2 == 0 ? n0 + 1 : n0 + 2;
    // Just the upper half is fitted, from 0 to r. For 80 and -30 with 12 marks, n0 goes from 10 to
    // 11, GetNiceStep gets 6 marks and returns 25, and the range becomes -150 to 150.
    const int step = GetNiceStep(n0 / 2 + 1, r, 0);
    *max = ToInt(static_cast<double>(step) * (n0 - n0 / 2));
    *min = -*max;
}

void CTAIndicator::GetScaleMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom) const {
    if (!count || !marks) return;
    const int n = GetIntMarkCount(dc, top, bottom);
    int max = 0, min = 0;
    GetIntRangeByKind(&max, &min);
    const int step = GetNiceStep(n, max, min);
    const long long c = FirstStep(min, step);
    // Built aside and swapped in, so when memory runs out the caller's count and list both stay
    // unchanged.
    std::vector<int> made;
    try {
        made.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int i = 0; i < n; ++i) made[static_cast<size_t>(i)] = ToInt(static_cast<double>(step) * (c + i));
    marks->swap(made);
    *count = n;
}

void CTAIndicator::GetPercentMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom) {
    if (!count || !marks) return;
    const int n = GetIntMarkCount(dc, top, bottom);
    static const int kRows[][2] = {{21, 5}, {11, 10}, {6, 20}, {5, 25}, {3, 50}, {2, 100}};
    int marksCount = 2, step = 100;
    // Rows run from dense to coarse, and the first that fits wins: room for 12 marks gives 11 with
    // step 10. Since n is at least 2, the last row fits in any case.
    for (const auto& row : kRows)
        if (row[0] <= n) {
            marksCount = row[0];
            step = row[1];
            break;
        }
    std::vector<int> made;
    try {
        made.resize(static_cast<size_t>(marksCount));
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int i = 0; i < marksCount; ++i) made[static_cast<size_t>(i)] = step * i;
    marks->swap(made);
    *count = marksCount;
}

int CTAIndicator::GetVolumeMarkStep(const double* range) {
    // The limits are exclusive: 1000 gives 25 and 1001 gives 250. A null pointer counts as 0 and
    // gives 1.
    const double r = range ? *range : 0;
    if (r > 100000000) return 2500000;
    if (r > 1000000) return 250000;
    if (r > 100000) return 25000;
    if (r > 10000) return 2500;
    if (r > 1000) return 250;
    if (r > 100) return 25;
    return 1;
}
