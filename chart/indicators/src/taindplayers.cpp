/*
 * Computes indicators from the extra values attached to each bar rather than from its prices. A
 * Calculate either builds one vector per line, with kTAMissing where a bar lacks its date or
 * inputs, and stores them through WriteLines, or hands m_values to a formula that fills it. The
 * constructors put the first parameter in order before the base receives it, so later code can
 * rely on that entry. The yearly total also needs the owner's price series and fails without it.
 */
#include "chart/taindplayers.h"

#include "chart/taextraformulas.h"
#include "chart/taindvolume.h"
#include "chart/tadataseries.h"
#include "chart/taobj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

CString NameAndNumber(unsigned id, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", TAResText(id).GetString(), n);
    return CString(buf);
}

// A date of 0 marks a bar that stands for no trading day; such bars are skipped.
bool Dated(const TAKData& b) { return b.date != 0; }

bool Present(double v) { return v != kTAMissing; }

// The parameter list holds at least one value; `first` replaces entry 0
// when given.
TAIndicatorParam WithFirstParam(TAIndicatorParam p, bool replace, int first) {
    // Works on its own copy, so the caller's record stays unchanged. The added 0 makes entry 0
    // exist before it is replaced or read.
    if (p.params.empty()) p.params.push_back(0);
    if (replace) p.params[0] = first;
    return p;
}

} // namespace

// ---- the family's base ------------------------------------------------------------------------

CTAIndPlayers::CTAIndPlayers(const TAIndicatorParam& param, CTAObj* owner, unsigned nameId)
    : CTAIndicator(WithFirstParam(param, false, 0), owner), m_nameId(nameId) {}

int CTAIndPlayers::GetInspectEntries(CString** cursor) { return WriteInspectEntry(*this, cursor, TAResText(m_nameId)); }

// The smallest of the three counts bounds both the reading of bars and the writing of values: 250
// requested, 300 bars and 200 points give 200. A negative count becomes 0.
int CTAIndPlayers::ComputedCount(const std::vector<TAKData>& bars, int barCount) const {
    return std::max(0, std::min({barCount, static_cast<int>(bars.size()), GetPointCount()}));
}

// Each vector must hold at least count entries, as the copy does not check. Stored values from
// count on are not touched.
void CTAIndPlayers::WriteLines(int count, const std::vector<double>& l0, const std::vector<double>& l1,
                               const std::vector<double>& l2) {
    // The columns written below have to exist before their addresses are taken.
    m_values.EnsureSlots(3);
    const std::vector<double>* in[3] = {&l0, &l1, &l2};
    for (unsigned k = 0; k < 3; ++k) {
        double* out = m_values.Column(k);
        std::copy(in[k]->begin(), in[k]->begin() + count, out);
    }
}

// ---- 101 ----------------------------------------------------------------------------------------

CTAInd101::CTAInd101(const TAIndicatorParam& param, CTAObj* owner) : CTAIndPlayers(param, owner, 44183) {}

BOOL CTAInd101::Calculate(CStockKey*, const std::vector<TAKData>* bars, int barCount, int, int) {
    if (!bars || bars->empty()) return FALSE;
    const int n = ComputedCount(*bars, barCount);
    const size_t un = static_cast<size_t>(n);
    // The result starts out as missing, so a skipped bar stays a gap. The two unused lines hold 0
    // here, where the other indicators leave theirs missing.
    std::vector<double> v(un, kTAMissing), zero(un, 0.0);
    for (size_t i = 0; i < un; ++i) {
        const TAKData& b = (*bars)[i];
        const double x0 = b.GetExtra(0), x1 = b.GetExtra(1);
        if (!Dated(b) || !Present(x0) || !Present(x1)) continue;
        // The difference cut toward zero to a whole number, then its size.
        const double d = x0 - x1;
        // The limits are tested before the cast because converting a double outside the int range
        // is undefined. 10.9 against 13.6 gives -2.7, cut to -2 and stored as 2.
        const std::int32_t whole = d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN
                                                                                          : static_cast<std::int32_t>(d);
        // The size is taken as a double, since the positive counterpart of INT32_MIN does not fit
        // in an int.
        v[i] = std::fabs(static_cast<double>(whole));
    }
    WriteLines(n, v, zero, zero);
    return TRUE;
}

CString CTAInd101::GetLineName(int) const { return TAResText(44183); }

// ---- 102 ----------------------------------------------------------------------------------------

CTAInd102::CTAInd102(const TAIndicatorParam& param, CTAObj* owner) : CTAIndPlayers(param, owner, 44184) {}

// Finds the first bar of the year in which the visible window starts. The year comes from the
// first valid date at or after the window start, or from bar 0 if none follows. Without a price
// series the window is taken to start at 0.
int CTAInd102::GetYearStartIndex(const std::vector<TAKData>& bars, int count) const {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    count = std::min(count, static_cast<int>(bars.size()));
    const int lead = price ? price->GetWindowStart() : 0;
    if (count <= 0 || lead < 0 || lead >= count) return 0;
    int ref = 0;
    for (int i = lead; i < count; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date)) {
            ref = i;
            break;
        }
    // Dates are numbers of the form yyyymmdd: 20240315 / 10000 * 10000 + 101 is 20240101.
    const int jan1 = bars[static_cast<size_t>(ref)].date / 10000 * 10000 + 101;
    // Searches from the very first bar, not from the window start, so the total can begin before
    // the visible part. The year's first bar may well be later than January 1, hence the >= test.
    for (int i = 0; i < count; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date) && bars[static_cast<size_t>(i)].date >= jan1) return i;
    return 0;
}

BOOL CTAInd102::Calculate(CStockKey*, const std::vector<TAKData>* bars, int barCount, int, int) {
    if (!bars || bars->empty()) return FALSE;
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!price) return FALSE;
    const int n = ComputedCount(*bars, barCount);
    const size_t un = static_cast<size_t>(n);
    std::vector<double> v(un, kTAMissing), none(un, kTAMissing);
    const int start = GetYearStartIndex(*bars, n);
    // Bars at or beyond the visible end stay missing. The clamp to n keeps the loop inside both
    // the bars and the result.
    const int end = std::clamp(price->GetVisibleEnd(), 0, n);
    // A bar without a date or without the two values shows nothing; the
    // total carries over it to the next bar that has them.
    double total = 0.0;
    // Differences of 5, none and -2 give 5, a gap and 3.
    for (int i = start; i < end; ++i) {
        const TAKData& b = (*bars)[static_cast<size_t>(i)];
        const double x0 = b.GetExtra(0), x1 = b.GetExtra(1);
        if (!Dated(b) || !Present(x0) || !Present(x1)) continue;
        total = (i == start ? 0.0 : total) + x0 - x1;
        v[static_cast<size_t>(i)] = total;
    }
    WriteLines(n, v, none, none);
    return TRUE;
}

CString CTAInd102::GetLineName(int) const { return TAResText(44184); }

// ---- 103 ----------------------------------------------------------------------------------------

CTAInd103::CTAInd103(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndPlayers(WithFirstParam(param, true, 1), owner, 44185) {}

BOOL CTAInd103::Calculate(CStockKey*, const std::vector<TAKData>* bars, int barCount, int, int) {
    if (!bars || bars->empty()) return FALSE;
    const int n = ComputedCount(*bars, barCount);
    const size_t un = static_cast<size_t>(n);
    std::vector<double> v(un, kTAMissing), none(un, kTAMissing);
    for (size_t i = 0; i < un; ++i) {
        const TAKData& b = (*bars)[i];
        if (!Dated(b)) continue;
        // With x0 = 8, x1 = 4, x2 = 3 and x3 = 6 the result is (6 / 3) * (8 / 4) = 4.
        const double x0 = b.GetExtra(0), x1 = b.GetExtra(1), x2 = b.GetExtra(2), x3 = b.GetExtra(3);
        // A zero divisor reads as a ratio of 1, before the missing values.
        if (x1 == 0.0 || x2 == 0.0) v[i] = 1.0;
        else if (Present(x0) && Present(x1) && Present(x2) && Present(x3)) v[i] = (x3 / x2) * (x0 / x1);
    }
    WriteLines(n, v, none, none);
    return TRUE;
}

CString CTAInd103::GetLineName(int) const { return TAResText(44185); }

// ---- 105 ----------------------------------------------------------------------------------------

CTAInd105::CTAInd105(const TAIndicatorParam& param, CTAObj* owner) : CTAIndPlayers(param, owner, 44187) {}

BOOL CTAInd105::Calculate(CStockKey*, const std::vector<TAKData>* bars, int barCount, int, int) {
    if (!bars || bars->empty()) return FALSE;
    const int n = ComputedCount(*bars, barCount);
    const size_t un = static_cast<size_t>(n);
    std::vector<double> r(un, kTAMissing), mean(un, kTAMissing), none(un, kTAMissing);
    for (size_t i = 0; i < un; ++i) {
        const TAKData& b = (*bars)[i];
        const double x0 = b.GetExtra(0), x1 = b.GetExtra(1);
        if (!Dated(b) || !Present(x0) || !Present(x1)) continue;
        // The first value's share in percent: 30 and 10 give 75. When the two add up to 0 the
        // share is set to the middle, 50, which avoids the division.
        r[i] = x0 + x1 == 0.0 ? 50.0 : 100.0 * x0 / (x0 + x1);
    }
    // The mean of the last w shares; a window with a missing share, or
    // whose shares add up to 0, has none.
    const int w = GetParam(0);
    // Starting at w - 1 keeps i - w + 1 from going below 0; for w = 5 the first mean is at bar 4.
    // A period of 0 or less gives no means at all.
    for (int i = std::max(w - 1, 0); i < n && w > 0; ++i) {
        // Looking at the oldest share first drops many incomplete windows without summing them.
        if (!Dated((*bars)[static_cast<size_t>(i)]) || !Present(r[static_cast<size_t>(i - w + 1)])) continue;
        double sum = 0.0;
        for (int j = i; j > i - w; --j) {
            const double x = r[static_cast<size_t>(j)];
            if (!Present(x)) {
                // Clearing the partial sum is what tells the test after the loop that this window
                // has no mean.
                sum = 0.0;
                break;
            }
            sum += x;
        }
        if (sum != 0.0) mean[static_cast<size_t>(i)] = sum / w;
    }
    WriteLines(n, r, mean, none);
    return TRUE;
}

CString CTAInd105::GetLineName(int line) const {
    if (line == 0) return TAResText(44187);
    if (line == 1) return NameAndNumber(44217, GetParam(0));
    return CString();
}

// ---- 106 ----------------------------------------------------------------------------------------

CTAInd106::CTAInd106(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndPlayers(WithFirstParam(param, true, 10), owner, 44188) {}

// The period is always 10, as the constructor overwrites whatever the record holds. The formula
// gets the whole bar list and m_values, so neither ComputedCount nor WriteLines takes part.
BOOL CTAInd106::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty()) return FALSE;
    return CalcExtraRatioSum(*bars, m_values, m_param.params) ? TRUE : FALSE;
}

CString CTAInd106::GetLineName(int) const { return TAResText(44188); }

// ---- 107 ----------------------------------------------------------------------------------------

// A period outside 1-360 (settings that never stored one) takes the
// default of 10: the smoothing has no meaning without one.
CTAInd107::CTAInd107(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndPlayers(WithFirstParam(param, param.params.empty() || param.params[0] < 1 || param.params[0] > 360, 10),
                    owner, 44189) {}

// The constructor has already brought the period into 1 to 360, so it is not tested again before
// the smoothing.
BOOL CTAInd107::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty()) return FALSE;
    return CalcExtraShareEMA(*bars, m_values, m_param.params) ? TRUE : FALSE;
}

CString CTAInd107::GetLineName(int line) const { return NameAndNumber(44189, GetParam(line)); }
