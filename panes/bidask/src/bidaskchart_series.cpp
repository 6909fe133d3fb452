// The bid/ask chart's series and scales: the pane's rows turned into three
// plotted series, their ranges rounded, and values, times and rows mapped to
// pixels and back.
#include "panes/bidask/bidaskchart.h"

#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cmath>

namespace {

bool HasFraction(double v) { return v != std::trunc(v); }

// Whether trunc(v) is a multiple of m (m > 0).
bool TruncMultiple(double v, long long m) { return m > 0 && static_cast<long long>(std::trunc(v)) % m == 0; }

} // namespace

// The chart sits two levels below its pane: its parent is an intermediate window, and that
// window's parent is the pane. The result is null before the chart has a window or when the
// grandparent is of another class, so callers test it.
CBidAskPaneWnd* CBidAskChart::GetHostPane() const
{
    CWnd* split = GetSafeHwnd() ? GetParent() : nullptr;
    return split ? dynamic_cast<CBidAskPaneWnd*>(split->GetParent()) : nullptr;
}

CBidAskModeData* CBidAskChart::GetSettings() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    return pane ? pane->GetSettings() : nullptr;
}

CStockKey* CBidAskChart::GetStockKey() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    return pane ? pane->GetStockKey() : nullptr;
}

int CBidAskChart::CurrentType() const
{
    CBidAskModeData* settings = GetSettings();
    return settings ? settings->GetType() : 5;
}

BOOL CBidAskChart::IsKsei() const
{
    CBidAskModeData* settings = GetSettings();
    return settings && settings->GetID() == "KSEI.TE";
}

// The factor between the units of m_series and those of the ranges: with 100, a series value of
// 2500 stands at 25 on the scale. ComputeSeries scales its ranges under the same condition, so the
// two must change together.
double CBidAskChart::ValueDivisor() const
{
    const int type = CurrentType();
    // "KSEI.TE" draws its points, gridlines and labels on one unscaled range.
    if (type == 1 || type == 4 || IsKsei())
        return 1.0;
    return 100.0;
}

// The band flag has to be set first: ComputeSeries reads it to decide where row 0 counts, and
// RoundRanges may clear it again, so each recalculation sets it anew.
void CBidAskChart::RecalcSeries()
{
    const int type = CurrentType();
    SetBandByType(type);
    ComputeSeries(type);
}

void CBidAskChart::SetBandByType(int type)
{
    m_band = (type >= 1 && type <= 3) || (type >= 7 && type <= 10);
    if (!GetStockKey())
        m_band = FALSE;
}

void CBidAskChart::ComputeSeries(int type)
{
    CBidAskPaneWnd* pane = GetHostPane();
    const int rows = pane ? pane->GetRowCount() : 0;
    // An index in a series equals a row of the pane, so a row without a valid time keeps its place
    // as 0.0 and still takes part in the ranges below.
    for (auto& s : m_series) {
        s.clear();
        s.resize(static_cast<size_t>(rows), 0.0);
    }
    m_shown = {TRUE, TRUE, TRUE};
    if (type == 7 || type == 8)
        m_shown[2] = FALSE;
    else if (type == 9 || type == 10)
        m_shown = {FALSE, FALSE, TRUE};
    const double d = pane && (pane->HasDataSet(0) || pane->HasDataSet(1)) ? 100.0 : 1.0;
    auto cell = [&](int row, int column) -> double {
        const int v = pane->GetCell(row, column);
        return v == QV_MISSING ? 0.0 : static_cast<double>(v);
    };
    // Row 0 has nothing before it and gives its full value: cells 100, 130, 125 become 100, 30,
    // -5.
    auto change = [&](int row, int column) {
        return row == 0 ? cell(row, column) : cell(row, column) - cell(row - 1, column);
    };
    auto quotient = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
    for (int i = 0; i < rows; ++i) {
        const int time = pane->GetCell(i, 0);
        if (time == QV_MISSING || time <= 0)
            continue;
        double v[3] = {0, 0, 0};
        switch (type) {
        case 1:
            for (int s = 0; s < 3; ++s)
                v[s] = quotient(change(i, 1 + s), change(i, 5 + s));
            break;
        case 2:
            for (int s = 0; s < 3; ++s)
                v[s] = change(i, 1 + s) / d;
            break;
        case 3:
            for (int s = 0; s < 3; ++s)
                v[s] = change(i, 5 + s) / d;
            break;
        case 4:
            for (int s = 0; s < 3; ++s)
                v[s] = quotient(cell(i, 1 + s), cell(i, 5 + s));
            break;
        case 5:
            for (int s = 0; s < 3; ++s)
                v[s] = cell(i, 1 + s) / d;
            break;
        case 6:
            for (int s = 0; s < 3; ++s)
                v[s] = cell(i, 5 + s) / d;
            break;
        case 7:
            v[0] = (change(i, 1) - change(i, 3)) / d;
            v[1] = (change(i, 2) - change(i, 3)) / d;
            break;
        case 8:
            v[0] = (cell(i, 1) - cell(i, 3)) / d;
            v[1] = (cell(i, 2) - cell(i, 3)) / d;
            break;
        case 9: v[2] = (change(i, 1) - change(i, 2)) / d; break;
        case 10: v[2] = (cell(i, 1) - cell(i, 2)) / d; break;
        default: break;
        }
        for (int s = 0; s < 3; ++s)
            m_series[static_cast<size_t>(s)][static_cast<size_t>(i)] = v[s];
    }

    double max = 0, min = 0, bandMax = 0, bandMin = 0;
    const bool wholeFirst = IsKsei() || type == 5 || type == 6;
    for (int i = 0; i < rows; ++i) {
        // With the band on, row 0 holds full values beside the differences of later rows. It gets
        // a range of its own, so a large opening does not flatten the main plot.
        if (i == 0 && m_band) {
            for (int s = 0; s < 3; ++s) {
                const double v = m_series[static_cast<size_t>(s)][0];
                bandMax = std::max(bandMax, v);
                bandMin = std::min(bandMin, v);
            }
            continue;
        }
        if (i == 0 && !wholeFirst) {
            bool any = false;
            double low = 0;
            for (int s = 0; s < 3; ++s) {
                if (!m_shown[static_cast<size_t>(s)])
                    continue;
                const double v = m_series[static_cast<size_t>(s)][0];
                low = any ? std::min(low, v) : v;
                any = true;
            }
            if (any)
                min = low;
            continue;
        }
        for (int s = 0; s < 3; ++s) {
            if (!m_shown[static_cast<size_t>(s)])
                continue;
            const double v = m_series[static_cast<size_t>(s)][static_cast<size_t>(i)];
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    // "KSEI.TE" keeps its unscaled values: its points, gridlines and labels
    // are all mapped without the divisor 100.
    if (type != 1 && type != 4 && !IsKsei()) {
        max *= 0.01;
        min *= 0.01;
        bandMax *= 0.01;
        bandMin *= 0.01;
    }
    // When the main rows are flat at zero, as with a single row under the band, the opening's
    // range serves the main plot. RoundRanges then finds the band's maximum not above M and turns
    // the band off.
    if (max == 0 && max == min) {
        max = bandMax;
        min = bandMin;
    }
    m_max = max;
    m_min = min;
    m_bandMax = bandMax;
    m_bandMin = bandMin;
    RoundRanges();
}

// Widens the main range to whole ends whose span divides by 3, or by 30 from 30 upwards. Traced
// for -12.5 to 47.3: step is 5; the ends move to -13.5 and 48.3; the lower one drops to -20.5, a
// multiple of ten once truncated; M rises to 50.3 for a span of 70, then to 70.3 for 90. The
// result is -20 to 70.
void CBidAskChart::RoundRanges()
{
    double M = m_max, m = m_min;
    long long step = 5;
    if (M < 10)
        step = 2;
    if (M < 5)
        step = 1;
    if (M - m < 50)
        step = 2;
    // Small ranges from zero are fixed at 0 to 3, which also gives an empty chart a span that can
    // be divided by.
    if (M <= 3 && m == 0) {
        M = 3;
    } else {
        long long multiplier = 1;
        if (M > 100)
            multiplier = 10;
        if (M > 300)
            multiplier = 20;
        if (HasFraction(m))
            m -= 1;
        if (HasFraction(M))
            M += 1;
        if (M - m > 10)
            while (!TruncMultiple(m, 10))
                m -= 1;
        const long long unit = step * multiplier;
        while ((static_cast<long long>(std::trunc(M)) - static_cast<long long>(std::trunc(m))) % unit != 0)
            M += 1;
        auto span = [&] { return static_cast<long long>(std::trunc(M)) - static_cast<long long>(std::trunc(m)); };
        if (span() < 30) {
            while (span() % 3 != 0)
                M += 1;
        } else if (span() % 30 != 0) {
            while (span() % 30 != 0)
                M += 1;
        }
    }
    m = std::trunc(m);
    M = std::trunc(M);
    if (HasFraction(m_bandMin))
        m_bandMin = std::trunc(m_bandMin - 1);
    if (HasFraction(m_bandMax))
        m_bandMax = std::trunc(m_bandMax + 1);
    // The band is kept only for an opening that exceeds the main range.
    if (m_bandMax <= M)
        m_band = FALSE;
    // The band starts above the main range so that the two do not overlap: with M at 70, a band
    // minimum of 0 becomes 71.
    if (m_bandMin < M)
        m_bandMin = M + 1;
    m_max = M;
    m_min = m;
}

// The value is in series units, min and max in scale units, and min comes before max, the reverse
// of GetAreaRange. For rows 0 to 100, range 0 to 50 and divisor 100, 2500 gives 99 - 25 * 100 / 50
// = 49. Results outside the rectangle are held at its first or last pixel.
int CBidAskChart::ValueToY(double value, double min, double max, const RECT& rect) const
{
    const double span = std::fabs(max - min);
    const int t = rect.top, u = rect.bottom;
    int y;
    // The band can have no span, as when its maximum is 71 and its minimum was raised to 71.
    if (span == 0)
        y = t;
    else
        y = static_cast<int>(std::trunc((u - 1) - ((value / ValueDivisor() - min) * (u - t)) / span));
    if (y >= u)
        y = u - 1;
    if (y <= t)
        y = t;
    return y;
}

// The inverse of ValueToY, in series units and held within the range: with the same numbers, y 49
// gives 100 * (50 * 50 / 100) = 2500.
double CBidAskChart::YToValue(int y, const RECT& rect, double min, double max) const
{
    const double f = ValueDivisor();
    const int t = rect.top, u = rect.bottom;
    if (u == t)
        return f * min;
    double value = f * (min + (u - y - 1) * (max - min) / (u - t));
    value = std::min(value, f * max);
    value = std::max(value, f * min);
    return value;
}

// The trade time packs start and end as hhmmhhmm: 9001530 gives 32400 for 09:00 and 55800 for
// 15:30. Without a key or a time both ends are 0, and TimeToX then puts everything at the left
// edge.
int CBidAskChart::GetSessionSeconds(BOOL start) const
{
    CStockKey* key = GetStockKey();
    if (!key)
        return 0;
    const int t = key->GetTradeTime(0);
    if (t <= 0)
        return 0;
    if (start)
        return (t / 1000000) * 3600 + (t / 10000 % 100) * 60;
    return (t % 10000 / 100) * 3600 + (t % 100) * 60;
}

// Times outside the session are held at its ends, which fall on the left pixel and on right - 1.
// Half the session length is added before dividing so that the result rounds to the nearest pixel.
int CBidAskChart::TimeToX(int seconds, const RECT& rect) const
{
    const int start = GetSessionSeconds(TRUE), end = GetSessionSeconds(FALSE);
    if (end <= start)
        return rect.left;
    const int clamped = std::clamp(seconds, start, end);
    const long long width = std::max<long long>(rect.right - 1 - rect.left, 0);
    return rect.left + static_cast<int>((static_cast<long long>(clamped - start) * width + (end - start) / 2) /
                                        (end - start));
}

int CBidAskChart::RowToX(int row, const RECT& rect) const
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!pane)
        return rect.left;
    if (row == 0 && IsKsei())
        return TimeToX(GetSessionSeconds(TRUE), rect);
    return TimeToX(pane->GetCell(row, 0), rect);
}

int CBidAskChart::GetLastValidRow() const
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!pane)
        return -1;
    for (int i = pane->GetRowCount() - 1; i >= 0; --i) {
        const int t = pane->GetCell(i, 0);
        if (t != QV_MISSING && t > 0)
            return i;
    }
    return -1;
}

// Takes the first row at or right of x, then compares it with the row before; a tie goes to the
// earlier one. With rows at 100 and 110, x 105 gives the first and 106 the second. Right of the
// last row the result is -1, which PointToToolPoint reads as the last row.
int CBidAskChart::RowFromX(int x, const RECT& rect) const
{
    CBidAskPaneWnd* pane = GetHostPane();
    const int rows = pane ? pane->GetRowCount() : 0;
    for (int i = 0; i < rows; ++i) {
        const int xi = RowToX(i, rect);
        if (xi < x)
            continue;
        if (i > 0 && std::abs(x - RowToX(i - 1, rect)) <= std::abs(xi - x))
            return i - 1;
        return i;
    }
    return -1;
}

// Each output may be null. An unknown area empties the rectangle but leaves max and min alone, so
// callers preset them. Area 1 is answered even while m_band is off.
BOOL CBidAskChart::GetAreaRange(int area, RECT* rect, double* max, double* min) const
{
    if (area == 0) {
        if (rect) *rect = m_mainRect;
        if (max) *max = m_max;
        if (min) *min = m_min;
        return TRUE;
    }
    if (area == 1) {
        if (rect) *rect = m_bandRect;
        if (max) *max = m_bandMax;
        if (min) *min = m_bandMin;
        return TRUE;
    }
    if (rect) *rect = RECT{};
    return FALSE;
}
