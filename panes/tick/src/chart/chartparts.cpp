// The geometry parts of the intraday tick charts (see chartparts.h).
#include "panes/tick/chart/chartparts.h"

#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"
#include "win32/wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// kTrades and kSeries choose a table of tick rows in a stock key; the other constants choose a
// field within a row. kVolume is also handed to FormatQuoteValue as the field being formatted.
constexpr int kTrades = 1;
constexpr int kTime = 47;
constexpr int kPrice = 48;
constexpr int kVolume = 51;
constexpr int kSeries = 50;
constexpr int kSeriesPrice = 514;

bool Missing(int v) { return v == QV_MISSING; }
// The sentinel is tested by itself, so the answer does not depend on its sign.
bool Positive(int v) { return v != QV_MISSING && v > 0; }
bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Counts decimal digits without the sign. Zero has one digit, and 12345 is divided four times and
// gives 5.
int Digits(long long v) {
    v = std::llabs(v);
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Any n of zero or less gives 1, so the result can always be used as a divisor.
long long Pow10(int n) {
    long long p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The highest and lowest positive value of the minute series; FALSE when
// the series holds none.
bool SeriesRange(CStockKey* key, int& high, int& low) {
    // The first positive value replaces whatever the caller had in high and low, and an empty
    // series leaves both alone. AutoRange depends on this: it presets both to the reference price
    // and keeps that when there is no data.
    bool any = false;
    const int n = key ? key->GetTickCurrentIndex(kSeries) : 0;
    for (int i = 0; i < n; ++i) {
        const int v = key->GetTickField(kSeries, i, kSeriesPrice);
        if (!Positive(v)) continue;
        high = any ? std::max(high, v) : v;
        low = any ? std::min(low, v) : v;
        any = true;
    }
    return any;
}

} // namespace

// ---------------------------------------------------------------- time axis

CChartTimeAxis::CChartTimeAxis() {
    // -1 marks a session that was never set. TimeToX tests the first session for it.
    std::fill(std::begin(m_start), std::end(m_start), -1);
    std::fill(std::begin(m_end), std::end(m_end), -1);
}

CChartTimeAxis::~CChartTimeAxis() = default;

// The third session keeps its earlier times; only SetAll replaces it.
void CChartTimeAxis::Set(int start1, int start2, int end1, int end2) {
    m_start[0] = start1;
    m_start[1] = start2;
    m_end[0] = end1;
    m_end[1] = end2;
}

void CChartTimeAxis::SetAll(int start1, int start2, int start3, int end1, int end2, int end3) {
    Set(start1, start2, end1, end2);
    m_start[2] = start3;
    m_end[2] = end3;
}

namespace {

// A session's span; 0 for one that is not set.
long long Span(int start, int end) { return start < 0 || end < 0 || end < start ? 0 : end - start; }
// A pair of zeros is what ReadSessions leaves for a session it did not find, so it counts as not
// set, just like -1.
bool IsSet(int start, int end) { return start >= 0 && end >= 0 && !(start == 0 && end == 0) && end > start; }

} // namespace

// Lays the sessions end to end, so the breaks between them take no width. With 09:00-12:00 and
// 13:00-15:00 the total is 18000 seconds. In an area from 0 to 301, 14:00 has offset 10800 + 3600
// = 14400 and lands on 300 * 14400 / 18000 = 240. 12:30 falls in the break and lands on 180, the
// same as 12:00.
int CChartTimeAxis::TimeToX(const RECT& area, int t) const {
    const int b1 = m_start[0], e1 = m_end[0];
    if (b1 == -1 || e1 == -1) return area.left;
    const long long s1 = Span(b1, e1), s2 = Span(m_start[1], m_end[1]), s3 = Span(m_start[2], m_end[2]);
    const long long total = s1 + s2 + s3;
    if (total <= 0) return area.left;
    const bool has2 = IsSet(m_start[1], m_end[1]);
    const bool has3 = IsSet(m_start[2], m_end[2]);
    // Times inside a session are matched first. The tests after them handle only breaks and times
    // outside the trading day, and they rely on the sessions being in ascending order.
    long long offset;
    if (t >= b1 && t <= e1) offset = t - b1;
    else if (has2 && t >= m_start[1] && t <= m_end[1]) offset = s1 + (t - m_start[1]);
    else if (has3 && t >= m_start[2] && t <= m_end[2]) offset = s1 + s2 + (t - m_start[2]);
    else if (!has2) offset = t < b1 ? 0 : s1;                 // held within session 1
    else if (t < b1) offset = 0;
    else if (t < m_start[1]) offset = s1;                      // the gap after session 1
    else if (has3 && t < m_start[2]) offset = s1 + s2;         // the gap after session 2
    else offset = total;                                       // past the last session
    // The right edge is exclusive, so the last moment maps to area.right - 1. The product is
    // formed in 64 bits before the division.
    return static_cast<int>(area.left + (static_cast<long long>(area.right - area.left) - 1) * offset / total);
}

// Turns a column back into a time. With the example sessions of TimeToX, column 240 gives offset
// 240 * 18000 / 300 = 14400, which is 3600 seconds into the second session, or 14:00.
int CChartTimeAxis::XToTime(int x, const RECT& area) const {
    const int b1 = m_start[0], e1 = m_end[0];
    const bool has2 = IsSet(m_start[1], m_end[1]);
    if (x <= area.left) return b1;
    if (x >= area.right - 1) return has2 ? m_end[1] : e1;
    const long long s1 = Span(b1, e1);
    const long long total = s1 + Span(m_start[1], m_end[1]) + Span(m_start[2], m_end[2]);
    if (area.right - 1 - area.left <= 0) return b1;
    const long long offset = (x - area.left) * total / (area.right - 1 - area.left);
    // The column where two sessions meet belongs to the end of the first one, so it reads 12:00
    // and not 13:00 in that example.
    if (offset <= s1 || !has2) return static_cast<int>(b1 + offset);
    return static_cast<int>(m_start[1] + offset - s1);
}

// Rows without a time or a price are dropped, so positions in the result differ from row numbers.
// Each entry therefore carries its row index, and that index is what the Find methods return.
std::vector<CChartTimeAxis::Tick> CChartTimeAxis::ValidTicks(CStockKey* key, const RECT& area) const {
    std::vector<Tick> out;
    const int n = key ? key->GetTickCurrentIndex(kTrades) : 0;
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int t = key->GetTickField(kTrades, i, kTime);
        const int p = key->GetTickField(kTrades, i, kPrice);
        if (t == 0 || Missing(t) || p == 0) continue;
        out.push_back({i, t, TimeToX(area, t)});
    }
    return out;
}

// Shared by FindTickAtX and FindTickNearX, which differ only to the right of the last tick:
// pastLast picks the last tick there instead of -1. The binary search needs the columns to ascend,
// which holds while the rows are in time order.
int CChartTimeAxis::FindByX(CStockKey* key, const RECT& area, int x, bool pastLast) const {
    const std::vector<Tick> ticks = ValidTicks(key, area);
    if (ticks.empty()) return -1;
    if (x > ticks.back().x) return pastLast ? ticks.back().index : -1;
    if (x < ticks.front().x) return ticks.front().index;
    // the last tick at or left of x and the first one right of it
    auto right = std::upper_bound(ticks.begin(), ticks.end(), x, [](int v, const Tick& t) { return v < t.x; });
    // x is not left of the first tick here, so right is never the first element and right - 1
    // exists. When several ticks share a column, left is the latest of them.
    const Tick& left = *(right - 1);
    if (left.x == x || right == ticks.end()) return left.index;
    // The nearer tick wins, and a tie goes to the right. Between ticks at 100 and 104, column 101
    // gives the left one and 102 the right one.
    return x - left.x < right->x - x ? left.index : right->index;
}

int CChartTimeAxis::FindTickAtX(CStockKey* key, const RECT& area, int x) const { return FindByX(key, area, x, false); }

int CChartTimeAxis::FindTickNearX(CStockKey* key, const RECT& area, int x) const { return FindByX(key, area, x, true); }

// Finds the last tick that is not later than t. The column matters only outside the drawn ticks:
// left of the first there is no result, and right of the last the last tick is returned if t has
// reached it.
int CChartTimeAxis::FindTickAtTime(CStockKey* key, const RECT& area, int x, int t) const {
    const std::vector<Tick> ticks = ValidTicks(key, area);
    if (ticks.empty()) return -1;
    if (x > ticks.back().x && t >= ticks.back().time) return ticks.back().index;
    if (x < ticks.front().x) return -1;
    int found = -1;
    for (const Tick& tick : ticks) {
        // Stopping at the first later tick relies on time order. If even the first tick is later
        // than t, found is still -1.
        if (tick.time > t) break;
        found = tick.index;
    }
    return found;
}

// ---------------------------------------------------------------- part base

CChartPart::~CChartPart() = default;

CFontRef* CChartPart::GetFont() const { return m_settings ? m_settings->GetSmallerFont(1) : nullptr; }

CSize CChartPart::TextSize(CDC* pDC, const CString& text) const {
    // Without a font every text measures 0 by 0, which is why the layout and the label width
    // methods check GetFont first.
    CFontRef* font = GetFont();
    return font ? font->CalcTextSize(pDC, text) : CSize(0, 0);
}

// ---------------------------------------------------------------- sessions

int CChartSessions::CloseExtension() const {
    // The result is in minutes: 10 while the benchmark is shown or for the listed symbol types, 7
    // otherwise.
    const int type = m_key ? m_key->GetSymbolType() : 0;
    const bool longer = (m_settings && m_settings->GetShowBenchmark()) || type == 2 || type == 3 || type == 4 ||
                        type == 11 || type == 15;
    return longer ? 10 : 7;
}

// Fills sessions from the packed form HHMMHHMM and returns how many were found. 9001500 splits
// into 9, 0, 15 and 0: the start is 540 * 60 = 32400, and with an extension of 7 the end is (900 +
// 7) * 60 = 54420. The caller must have checked m_key.
int CChartSessions::ReadSessions(int count, int* starts, int* ends) const {
    // Sessions that are not found stay at 0 and 0, which the time axis reads as not set.
    for (int i = 0; i < count; ++i) starts[i] = ends[i] = 0;
    const int extension = CloseExtension();
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const int t = m_key->GetTradeTime(i);
        // The first absent session ends the list; later ones are not looked at.
        if (t <= 0 || Missing(t)) break;
        const int hh = t / 1000000, mm = t / 10000 % 100, eh = t / 100 % 100, em = t % 100;
        starts[i] = (hh * 60 + mm) * 60;
        ends[i] = (eh * 60 + em + extension) * 60;
        ++found;
    }
    return found;
}

BOOL CChartSessions::Read(int starts[2], int ends[2]) const {
    if (!m_key || !m_settings) return FALSE;
    // ReadSessions extends each close. With two sessions only the day's final close should be
    // longer, so the first gives its extension back: a 12:00 close read as 43620 returns to 43200.
    if (ReadSessions(2, starts, ends) == 2) ends[0] -= CloseExtension() * 60;
    // TRUE says only that there was a key and settings. With no session found, both arrays hold
    // zeros.
    return TRUE;
}

BOOL CChartSessions::ReadThree(int starts[3], int ends[3]) const {
    if (!m_key || !m_settings) return FALSE;
    if (ReadSessions(3, starts, ends) == 3) ends[0] -= CloseExtension() * 60;
    return TRUE;
}

// ---------------------------------------------------------------- layout

void CChartLayout::SetLabelWidths(int priceWidth, int volumeWidth) {
    // At least 2 pixels each, so the label rectangles cut in Calc always have a width.
    m_priceWidth = std::max(priceWidth, 2);
    m_volumeWidth = std::max(volumeWidth, 2);
}

// Cuts the client rectangle into plot, label columns and time row. On FALSE out is empty. TRUE
// does not promise a price or volume area, because a small window gets only out.plot, so callers
// also test the area they need for being empty.
BOOL CChartLayout::Calc(CDC* pDC, const RECT& client, Areas& out) const {
    out = Areas{};
    if (EmptyRect(client) || !GetFont()) return FALSE;
    CRect r(client);
    r.DeflateRect(1, 1);
    r.left += TextSize(pDC, "0.").cx;
    if (r.right < r.left) return FALSE;
    const CSize clock = TextSize(pDC, "00:00");
    const int w = clock.cx, h = clock.cy;
    CRect time(r.left, r.bottom - h, r.right, r.bottom);
    if (time.top < r.top) return FALSE;
    // Half a text height and 3 pixels stay free above and below the plot, so a label centred on
    // its first or last row still fits.
    CRect plot(r.left, r.top + h / 2 + 3, r.right, time.top - (h / 2 + 3));
    if (plot.bottom < plot.top) return FALSE;
    if (plot.Width() < 3 * h || plot.Height() < h) {
        out.plot = plot;
        return TRUE;
    }
    const int p = m_priceWidth, v = m_volumeWidth;
    // Both label columns end at the same right edge, set by the wider one, and the plots start 3
    // pixels after it.
    const int labelRight = plot.left + std::max(p, v);
    const int height = plot.Height();
    // The volume part gets 33 percent rounded down, and the price part gets the rest: a height of
    // 250 splits into 168 and 82.
    const int priceHeight = height - height * 33 / 100;
    out.priceLabel = CRect(labelRight - p, plot.top - h / 2, labelRight, plot.top + priceHeight + h / 2);
    // Starts where the price labels end, half a text height below the dividing line, so the two
    // columns do not overlap.
    out.volumeLabel = CRect(labelRight - v, out.priceLabel.bottom, labelRight, plot.bottom + h / 2);
    plot.left = labelRight + 3;
    plot.right -= 3;
    out.plot = plot;
    out.price = CRect(plot.left, plot.top, plot.right, plot.top + priceHeight);
    out.volume = CRect(plot.left, out.price.bottom, plot.right, plot.bottom);
    // Begins half a clock text to the left of the plot, which leaves room for a time centred on
    // the first column.
    out.time = CRect(plot.left - w / 2, time.top, plot.right, time.bottom);
    return TRUE;
}

// ---------------------------------------------------------------- price axis

CChartPriceAxis::CChartPriceAxis() = default;

// Never less than 1, since the result is used as a divisor and as a loop increment throughout this
// class.
int CChartPriceAxis::Step(int price) const { return std::max(m_key ? m_key->FindSpread(price) : 1, 1); }

// Prefers field 6 and falls back to the first positive price of the minute series. It is read
// afresh on each call, and callers test the result with Positive.
int CChartPriceAxis::GetReferencePrice(CStockKey* key) {
    if (!key) return kNoPrice;
    const int ref = key->GetField(6);
    if (Positive(ref)) return ref;
    const int n = key->GetTickCurrentIndex(kSeries);
    for (int i = 0; i < n; ++i)
        if (const int v = key->GetTickField(kSeries, i, kSeriesPrice); Positive(v)) return v;
    return kNoPrice;
}

// The result is the kind of range CalcRange uses in Y scale 1. Kind 1 takes the limits in fields
// 10 and 11 and is given only when both are positive, 2 and 3 are bands around the reference
// price, 4 follows the data, and 0 means no key.
int CChartPriceAxis::GetScaleKind() const {
    if (!m_key) return 0;
    const int type = m_key->GetSymbolType();
    if (type == 1) return Positive(m_key->GetField(10)) && Positive(m_key->GetField(11)) ? 1 : 3;
    if (type == 12 || type == 15 || type == 16 || type == 26 || type == 27) return 3;
    if (type >= 2 && type <= 4) return 2;
    return 4;
}

BOOL CChartPriceAxis::IsIndexLike() const {
    const int type = m_key ? m_key->GetSymbolType() : 0;
    return (type >= 2 && type <= 4) || type == 15;
}

BOOL CChartPriceAxis::IsChangeRatioLabels() const { return m_settings && m_settings->GetYLabel() == 2; }

// Type 6 with subtype 1 may reach zero or below. For other symbols the low end is held at one
// price step or higher.
void CChartPriceAxis::KeepAboveZero(int& low) const {
    if (m_key && m_key->GetSymbolType() == 6 && m_key->GetSubType() == 1) return;
    low = std::max(low, Step(0));
}

void CChartPriceAxis::Type17Rounding(int& high, int& low) const {
    if (!m_key || m_key->GetSymbolType() != 17) return;
    const int step = Step(high);
    // Both ends move outwards to multiples of ten steps, even from an exact multiple. With a step
    // of 1, 123 and 97 become 130 and 90, while 120 and 90 become 130 and 80.
    const int b = 10 * step;
    high = (high / b + 1) * b;
    low = low % b == 0 ? low - b : low / b * b;
    low = std::max(low, 0);
    // A span under twenty steps gets five more at each end: 104 and 101 first become 110 and 100,
    // then 115 and 95.
    if (high - low < 20 * step) {
        high += b / 2;
        low = std::max(low - b / 2, 0);
    }
}

BOOL CChartPriceAxis::AutoRange(int kind, const std::vector<CStockKey*>* compare, int& high, int& low) const {
    const int R = GetReferencePrice(m_key);
    if (!Positive(R)) return FALSE;
    // The reference price stands in for the data until SeriesRange finds some.
    high = low = R;
    SeriesRange(m_key, high, low);
    if (compare) {
        const int date = m_key->GetField(3);
        for (CStockKey* other : *compare) {
            // Only symbols whose field 3 matches that of the main key are compared.
            if (!other || other->GetField(3) != date) continue;
            const int r = GetReferencePrice(other);
            int h = 0, l = 0;
            if (!Positive(r) || !SeriesRange(other, h, l)) continue;
            // Each compared symbol is scaled by its own reference price, so equal percentage moves
            // meet at the same height: with R = 100, a high of 55 against a reference of 50 counts
            // as 110.
            high = std::max<long long>(high, static_cast<long long>(R) * h / r);
            low = std::min<long long>(low, static_cast<long long>(R) * l / r);
        }
    }
    if (kind == 2) {
        // Takes the larger distance from the reference price plus one step, then the first
        // percentage band that is wider. With R = 1000, high 1030, low 990 and a step of 1, d is
        // 31; 2 percent is too narrow, so the range is 1050 to 950. Past 500 percent no band fits
        // and the data range stays.
        const long long d = std::max(std::llabs(static_cast<long long>(high) - R), std::llabs(static_cast<long long>(low) - R)) +
                            (high == 0 && low == 0 ? Step(R) : Step(high));
        for (int p : {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500}) {
            if (R + d < R * (1 + p / 100.0)) {
                high = static_cast<int>(R * (1 + p / 100.0));
                low = static_cast<int>(R * (1 - p / 100.0));
                break;
            }
        }
    } else if (kind == 3) {
        const int s = Step(R);
        const long long d = std::max(std::llabs(static_cast<long long>(high) - R), std::llabs(static_cast<long long>(low) - R)) + s;
        // -1 means no band was wide enough; high and low then keep the data range.
        long long half = -1;
        bool halfPercent = false;
        if (d == 0 || static_cast<double>(R + d) / R < 1.005) {
            half = static_cast<long long>(R * 0.5 / 100);
            halfPercent = true;
        } else {
            static constexpr double kSteps[] = {0.5, 2,   3,   4,    5,    7,    10,   15,   25,   50,   100,  200,
                                                300, 500, 1000, 1150, 1300, 1500, 1650, 1800, 2000, 2300, 2500, 3000};
            for (double p : kSteps)
                if (R + d < R * (1 + p / 100.0)) {
                    half = static_cast<long long>(R * p / 100.0);
                    halfPercent = p == 0.5;
                    break;
                }
        }
        if (half >= 0) {
            // The half width is rounded up to whole steps. With R = 970, a step of 5 and d = 10,
            // the 2 percent band gives 19, which becomes 20, and the range is 990 to 950.
            if (half % s != 0 && (halfPercent || s >= 2)) half = (half / s + 1) * s;
            half = std::max<long long>(half, s);
            const long long top = R + half;
            // The step can be larger at the top price than at R, so the top is aligned again with
            // its own step. If that brings it down to R, one step above R is used.
            long long h = top - top % Step(static_cast<int>(top));
            if (h <= R) h = R + s;
            high = static_cast<int>(h);
            // The low end mirrors the high one, which puts the reference price in the middle.
            low = static_cast<int>(2LL * R - h);
        }
    } else {
        // A flat series is opened by one step on each side, so that the range is not empty.
        if (high == low) {
            high += Step(high);
            low -= Step(high);
        }
        Type17Rounding(high, low);
    }
    return TRUE;
}

BOOL CChartPriceAxis::PercentRange(int& high, int& low) const {
    const int R = GetReferencePrice(m_key);
    if (!Positive(R) || !m_settings) return FALSE;
    const double p = m_settings->GetPercent();
    long long h = static_cast<long long>(R * (1 + p / 100));
    long long s = Step(static_cast<int>(h));
    // Rounded down to a whole step so the top does not pass the chosen percentage: with R = 1030,
    // 10 percent and a step of 5, 1133 becomes 1130. A value under two steps is raised by one step
    // instead.
    h = h >= 2 * s ? h / s * s : h + s;
    while (h > R && (h - R) * 100.0 / R > p) h -= Step(static_cast<int>(h));
    // The conversion cuts the fraction off, which can put the low end just past the percentage.
    // The loop then raises it: with R = 1015 and 10 percent, 913 is 10.05 percent below, and one
    // step of 5 makes it 918.
    long long l = static_cast<long long>(R * (1 - p / 100));
    while ((R - l) * 100.0 / R > p) l += Step(static_cast<int>(std::max<long long>(l, 0)));
    high = static_cast<int>(h);
    low = static_cast<int>(l);
    KeepAboveZero(low);
    Type17Rounding(high, low);
    return TRUE;
}

// Chooses a range by the Y scale setting and stores it in m_high and m_low. On FALSE the previous
// range remains, and changed, when given, is FALSE. The scale mode, the split and the labels all
// read the stored range, so this runs before them.
BOOL CChartPriceAxis::CalcRange(const std::vector<CStockKey*>* compare, BOOL* changed) {
    if (changed) *changed = FALSE;
    if (!m_key || !m_settings) return FALSE;
    const int oldHigh = m_high, oldLow = m_low;
    const int S = GetScaleKind();
    const int up = m_key->GetField(10), down = m_key->GetField(11);
    const bool limits = Positive(up) && Positive(down);
    int high = 0, low = 0;
    int autoKind = 0;     // the automatic kind to run, 0 for none
    BOOL ok = TRUE;
    switch (m_settings->GetYScale()) {
    case 1:
        // Kind 1 already guarantees that both limits are positive.
        if (S == 1) {
            high = up;
            low = down;
        } else {
            autoKind = S;
        }
        break;
    case 2:
        if (limits) {
            high = up;
            low = down;
        } else {
            autoKind = 3;
        }
        break;
    case 3: autoKind = 4; break;
    case 4: ok = PercentRange(high, low); break;
    case 5: autoKind = 3; break;
    default: return FALSE;
    }
    // a limit range without both limits falls back to the data range
    if (autoKind == 0 && m_settings->GetYScale() <= 2 && !(Positive(high) && Positive(low))) autoKind = 4;
    if (autoKind) {
        ok = AutoRange(autoKind, compare, high, low);
        if (ok) {
            // Adds half a percent at each end and then moves outwards to a whole step. 1050 and
            // 950 become 1055 and 945, and with a step of 10 they end at 1060 and 940. Negative
            // prices use the opposite factor and rounding, because they grow outwards in the other
            // direction.
            high = static_cast<int>(high > 0 ? high * 1.005 : high * 0.995);
            low = static_cast<int>(low > 0 ? low * 0.995 : low * 1.005);
            if (const int s = Step(high); high % s != 0) high = high >= 0 ? (high / s + 1) * s : high / s * s;
            if (const int s = Step(low); low % s != 0) low = low >= 0 ? low / s * s : (low / s - 1) * s;
            // The added margin must not pass the price limits. Only zero and missing limits are
            // ignored here, so negative ones still apply.
            if (!Missing(up) && !Missing(down) && up != 0 && down != 0) {
                high = std::min(high, up);
                low = std::max(low, down);
            }
            KeepAboveZero(low);
            if (IsIndexLike()) {
                // Rounds outwards to the four leading digits of the low end, the precision
                // FormatAxisPrice prints. 23987 and 23456 have m = 10 and become 23990 and 23450.
                const int n = Digits(low);
                if (n > 4) {
                    const long long m = Pow10(n - 4);
                    high = static_cast<int>((high + m - 1) / m * m);
                    low = static_cast<int>(low / m * m);
                }
            }
            // The rounding above may have passed the limits again, so Y scale 1 applies them once
            // more.
            if (m_settings->GetYScale() == 1) {
                if (Positive(up)) high = std::min(high, up);
                low = Missing(down) || down < 1 ? std::max(low, Step(0)) : std::max(low, down);
            }
        }
    }
    if (!ok) return FALSE;
    m_high = high;
    m_low = low;
    if (changed) *changed = m_high != oldHigh || m_low != oldLow;
    return TRUE;
}

// 1 means the reference price is exactly in the middle, 2 that it divides the range unevenly, and
// 3 that one scale serves the whole area. A reference price outside the range also gives 3.
int CChartPriceAxis::GetScaleMode() const {
    const int kind = GetScaleKind();
    const int R = GetReferencePrice(m_key);
    if (kind == 4 || kind == 0 || !Positive(R) || R < m_low || R > m_high) return 3;
    return m_high - R == R - m_low ? 1 : 2;
}

BOOL CChartPriceAxis::GetAreas(const RECT& priceArea, Split& out) const {
    out = Split{};
    if (GetScaleMode() == 3) {
        out.upper = priceArea;
        out.single = TRUE;
        out.y = priceArea.top;
        return TRUE;
    }
    const int R = GetReferencePrice(m_key);
    // The reference price at the very bottom leaves no lower part, and the ratio below would
    // divide by zero.
    if (R == m_low) return FALSE;
    // The row of the reference price divides the area in the ratio of the two spans. With 1100,
    // 1000 and 950 the ratio is 2, and a height of 151 puts the split 100 rows below the top.
    double r = static_cast<double>(m_high - R) / (R - m_low);
    // For type 9 the lower part keeps about a sixth of the height. The test uses whole division,
    // so a ratio of 5.9 is left alone and 6 is cut to 5.
    if (m_key && m_key->GetSymbolType() == 9 && (m_high - R) / (R - m_low) > 5) r = 5;
    const int height = priceArea.bottom - priceArea.top;
    const int split = priceArea.top + static_cast<int>((height - 1) * r / (r + 1));
    // The two parts share the split row, so the reference price has the same row in both.
    out.upper = CRect(priceArea.left, priceArea.top, priceArea.right, split + 1);
    out.lower = CRect(priceArea.left, split, priceArea.right, priceArea.bottom);
    out.y = split;
    return TRUE;
}

namespace {

double PlaceY(double price, const RECT& r, double hi, double lo) {
    if (hi == lo) return r.top;
    const double y = (r.bottom - 1) - (r.bottom - 1 - r.top) * (price - lo) / (hi - lo);
    // Prices outside the range are held on the first or last row.
    return std::clamp<double>(y, r.top, r.bottom - 1);
}

} // namespace

double CChartPriceAxis::PriceToYExact(double price, const Split& areas) const {
    if (areas.single) return PlaceY(price, areas.upper, m_high, m_low);
    const int R = GetReferencePrice(m_key);
    // The reference price itself is placed by the upper part.
    return price < R ? PlaceY(price, areas.lower, R, m_low) : PlaceY(price, areas.upper, m_high, R);
}

int CChartPriceAxis::PriceToY(int price, const Split& areas) const {
    if (areas.single) {
        if (m_high == m_low) return areas.upper.top;
        // In a single area of rows 0 to 100 with a range of 1000 to 1100, price 1025 gives 100 -
        // 100 * 25 / 100 = 75.
        const long long y = (areas.upper.bottom - 1) -
                            static_cast<long long>(areas.upper.bottom - 1 - areas.upper.top) * (price - m_low) / (m_high - m_low);
        return static_cast<int>(std::clamp<long long>(y, areas.upper.top, areas.upper.bottom - 1));
    }
    const int R = GetReferencePrice(m_key);
    auto place = [](int p, const RECT& r, int hi, int lo) {
        if (hi == lo) return static_cast<int>(r.top);
        const long long y = (r.bottom - 1) - static_cast<long long>(r.bottom - 1 - r.top) * (p - lo) / (hi - lo);
        return static_cast<int>(std::clamp<long long>(y, r.top, r.bottom - 1));
    };
    return price < R ? place(price, areas.lower, R, m_low) : place(price, areas.upper, m_high, R);
}

// The inverse of PriceToY, rounded to the nearest integer but not to a price step. Rows outside
// the area are not clamped and give prices beyond the range.
int CChartPriceAxis::YToPrice(int y, const Split& areas) const {
    auto invert = [y](const RECT& r, double hi, double lo) {
        const int span = r.bottom - 1 - r.top;
        if (span <= 0) return static_cast<int>(hi);
        return static_cast<int>(std::lround(lo + (r.bottom - 1 - y) * (hi - lo) / span));
    };
    if (areas.single) return invert(areas.upper, m_high, m_low);
    const int R = GetReferencePrice(m_key);
    // The split row goes to the upper part, where it reads as the reference price.
    return y > areas.y ? invert(areas.lower, R, m_low) : invert(areas.upper, m_high, R);
}

void CChartPriceAxis::FormatAxisPrice(int price, CString& text, BOOL extraDecimal) const {
    const int R = GetReferencePrice(m_key);
    // The digits are counted on the smaller of the reference price and the high end, so all labels
    // of an axis get the same number of decimals.
    const long long base = Positive(R) ? std::min<long long>(R, m_high > 0 ? m_high : R) : m_high;
    const int digits = Digits(base);
    // Each digit beyond four costs one decimal. With two decimals, 1234 prints as 12.34, 12348 as
    // 123.5 and 123456 as 1235.
    const int n = digits > 4 ? digits - 4 : 0;
    const int d = m_key ? std::max(m_key->GetDecimalPt(), 0) : 0;
    CString format;
    if (n < d) format.Format("%s%d%s", "%.", d - n + (extraDecimal ? 1 : 0), "f");
    else format = extraDecimal ? "%.1f" : "%.f";
    text.Format(format, price / static_cast<double>(Pow10(d)));
}

CString CChartPriceAxis::LabelText(int price, int styleArgument) const {
    CString text;
    if (!m_key) return text;
    const int R = GetReferencePrice(m_key);
    if (IsChangeRatioLabels()) {
        // Without a reference price there is no ratio, and the label stays empty.
        if (Positive(R) && !Missing(price)) m_key->GetPriceChangeRatioString(price, R, text, 0);
    } else if (IsIndexLike()) {
        FormatAxisPrice(price, text, FALSE);
    } else {
        m_key->GetPriceString(price, text, styleArgument);
    }
    return text;
}

// Fills m_labels with the reference price first, then the labels above it, then those below.
// Unused places hold 0. It needs the range from CalcRange and a window large enough for a price
// area.
BOOL CChartPriceAxis::CalcLabels(CDC* pDC, CWnd* window) {
    std::fill(std::begin(m_labels), std::end(m_labels), 0);
    if (!m_key || (m_high == 0 && m_low == 0) || m_high <= m_low || !window || !window->GetSafeHwnd()) return FALSE;
    const int R = GetReferencePrice(m_key);
    if (!Positive(R)) return FALSE;
    CRect client;
    window->GetClientRect(&client);
    CChartLayout::Areas areas;
    Split split;
    if (!m_layout.Calc(pDC, client, areas) || areas.price.IsRectEmpty() || !GetAreas(areas.price, split)) return FALSE;
    const int row = TextSize(pDC, "0").cy * 108 / 100;
    // the step of one side: no more than three labels between R and the end
    auto sideStep = [&](int span, int s, int areaHeight) {
        // Starts with as many labels as there are text rows, then widens the step until three or
        // fewer fit. With a span of 100, a step of 1, a height of 100 and a row of 12, there are 7
        // rows and the first step is 15. It grows by 1 until 100 / 26 gives 3.
        const long long ticks = span / s;
        long long rows = (areaHeight - row / 2 - 1) / (row + 1);
        if (rows <= 0) rows = 1;
        long long step = (ticks + rows - 1) / rows * s;
        if (step <= 0) step = s;
        long long count = span / step;
        while (count > 3) {
            // Counts of nine or more multiply the step, so a wide span settles in few rounds;
            // smaller counts add one price step at a time.
            step = count / 3 < 3 ? (step / s + 1) * s : step * (count / 3);
            count = span / step;
        }
        return std::max<long long>(step, 1);
    };
    const CRect& upperArea = split.upper;
    const CRect& lowerArea = split.single ? split.upper : split.lower;
    int n = 0;
    m_labels[n++] = R;
    // Two labels need more than a text row between them, or their texts would touch.
    auto far = [&](int a, int b) { return std::abs(PriceToY(a, split) - PriceToY(b, split)) > row + 1; };
    if (m_high > R) {
        const long long step = sideStep(m_high - R, Step(m_high), upperArea.Height());
        int last = R;
        for (long long p = R + step; p < m_high && n < kLabels; p += step) {
            const int s = Step(static_cast<int>(p));
            // Snapped towards the reference price onto a valid step. That can repeat the previous
            // label, which the next test skips.
            const int candidate = static_cast<int>(p - p % s);
            if (candidate <= last || candidate >= m_high) continue;
            if (far(candidate, last) && far(candidate, m_high)) m_labels[n++] = last = candidate;
        }
        // The end of the range gets a label of its own only if the last one left room for it.
        if (n < kLabels && far(m_high, last)) m_labels[n++] = m_high;
    }
    if (m_low < R) {
        const long long step = sideStep(R - m_low, Step(R), lowerArea.Height());
        int last = R;
        for (long long p = R - step; p > m_low && n < kLabels; p -= step) {
            const int s = Step(static_cast<int>(p));
            // Below the reference price the snap goes upwards: 1003 with a step of 5 becomes 1005.
            const int candidate = static_cast<int>(p % s == 0 ? p : p + s - p % s);
            if (candidate >= last || candidate <= m_low) continue;
            if (far(candidate, last) && far(candidate, m_low)) m_labels[n++] = last = candidate;
        }
        if (n < kLabels && far(m_low, last)) m_labels[n++] = m_low;
    }
    return TRUE;
}

BOOL CChartPriceAxis::CalcLabelWidth(CDC* pDC) {
    if (!GetFont()) return FALSE;
    const int R = GetReferencePrice(m_key);
    const bool range = !(m_high == 0 && m_low == 0);
    if (!m_key || !Positive(R)) {
        // With no reference price the width is that of a placeholder text.
        m_labelWidth = TextSize(pDC, "00.00").cx + TextSize(pDC, "0").cx;
        return TRUE;
    }
    if (!range) {
        // Before a range exists, the reference price alone stands for the labels to come.
        m_labelWidth = IsChangeRatioLabels() ? TextSize(pDC, "00.00").cx : TextSize(pDC, LabelText(R, 1)).cx;
        return TRUE;
    }
    // Measures the labels that CalcLabels stored, so that has to run first; with none stored the
    // width is 0.
    int width = 0;
    for (int v : m_labels) {
        if (v == 0 || Missing(v)) continue;
        width = std::max<int>(width, TextSize(pDC, LabelText(v, 1)).cx);
    }
    m_labelWidth = width;
    return TRUE;
}

// ---------------------------------------------------------------- volume axis

BOOL CChartVolumeAxis::IsLinear() const { return m_settings && m_settings->GetVolumeScale() == 1; }

// Adds the trade volumes up by minute. m_times and m_volumes run in parallel, so one index serves
// both.
BOOL CChartVolumeAxis::BuildBuckets() {
    m_times.clear();
    m_volumes.clear();
    if (!m_key) return FALSE;
    const int n = m_key->GetTickCurrentIndex(kTrades);
    for (int i = 0; i < n; ++i) {
        const int t = m_key->GetTickField(kTrades, i, kTime);
        const int v = m_key->GetTickField(kTrades, i, kVolume);
        if (t == 0 || Missing(t) || !Positive(v)) continue;
        // A bucket is named by the first second of its minute: 32475 goes to 32460.
        const unsigned minute = static_cast<unsigned>(t - t % 60);
        // Only the newest bucket is compared, which is enough while the trades arrive in time
        // order.
        if (!m_times.empty() && m_times.back() == minute) {
            m_volumes.back() += static_cast<unsigned>(v);
            continue;
        }
        if (m_times.size() == m_times.capacity()) {
            // Grown by 100 buckets at a time; without memory both go empty.
            try {
                m_times.reserve(m_times.size() + 100);
                m_volumes.reserve(m_volumes.size() + 100);
            } catch (const std::bad_alloc&) {
                m_times.clear();
                m_volumes.clear();
                return FALSE;
            }
        }
        m_times.push_back(minute);
        m_volumes.push_back(static_cast<unsigned>(v));
    }
    return TRUE;
}

BOOL CChartVolumeAxis::CalcMax(BOOL* changed) {
    const unsigned old = m_max;
    // Reads the buckets, so BuildBuckets comes first. Without buckets the maximum is 0, and the
    // labels and VolumeToY treat that as no scale.
    m_max = m_volumes.empty() ? 0 : *std::max_element(m_volumes.begin(), m_volumes.end());
    if (changed) *changed = m_max != old;
    return TRUE;
}

int CChartVolumeAxis::FindBucket(int seconds) const {
    const unsigned minute = static_cast<unsigned>(seconds - seconds % 60);
    for (size_t i = 0; i < m_times.size(); ++i)
        if (m_times[i] == minute) return static_cast<int>(i);
    // -1 means that nothing was traded in that minute.
    return -1;
}

int CChartVolumeAxis::VolumeToY(double volume, const RECT& area, double maximum) {
    if (maximum <= 0) return area.bottom - 1;
    const double y = (area.bottom - 1) - (area.bottom - 1 - area.top) * volume / maximum;
    // Volumes above the maximum are held at the top row.
    return std::max(static_cast<int>(y), static_cast<int>(area.top));
}

double CChartVolumeAxis::YToVolume(int y, const RECT& area, double maximum) {
    const int span = area.bottom - 1 - area.top;
    if (span <= 0 || maximum <= 0) return 0;
    // Rows below the base line read as 0, while rows above the area read as more than the maximum.
    return std::max(0.0, (area.bottom - 1 - y) * maximum / span);
}

unsigned CChartVolumeAxis::LabelStep(unsigned maximum) {
    // Allows a fifth more than the maximum and picks a round step from its two leading digits. For
    // 1000 this is 1200, c is 12, a quarter of that is 3, and the first larger unit is 5, which
    // makes the step 500.
    const long long a = static_cast<long long>(maximum) * 12 / 10;
    const int n = Digits(a);
    long long c = a == 0 ? 6 : (a < 5 ? a + 1 : a);
    if (n > 2) c /= Pow10(n - 2);
    int unit = 0;
    // c is at most 99 here and a quarter of it stays under 25, so a unit is always found.
    for (int u : {1, 2, 3, 5, 10, 15, 20, 25})
        if (u > c * 0.25) {
            unit = u;
            break;
        }
    return static_cast<unsigned>(unit * Pow10(std::max(n - 2, 0)));
}

CString CChartVolumeAxis::VolumeText(double value, double* shown) const {
    CString text;
    if (!m_key) return text;
    FormatQuoteValue(m_key->GetID(), m_key->GetSymbolType(), m_key->GetSubType(), &text, value, kVolume,
                     m_key->GetField(13), m_key->GetField(128), shown, 0);
    return text;
}

BOOL CChartVolumeAxis::CalcLabels(CDC* pDC, CWnd* window) {
    std::fill(std::begin(m_labels), std::end(m_labels), 0u);
    // Only the linear scale has these labels; otherwise they all stay 0.
    if (!IsLinear() || !m_key || !window || !window->GetSafeHwnd() || m_max == 0) return FALSE;
    CRect client;
    window->GetClientRect(&client);
    CChartLayout::Areas areas;
    if (!m_layout.Calc(pDC, client, areas) || areas.volume.IsRectEmpty()) return FALSE;
    const int row = TextSize(pDC, "0").cy * 108 / 100;
    const int rows = (areas.volume.Height() - row / 2 - 1) / (row + 1);
    if (rows <= 0) return FALSE;
    unsigned step = LabelStep(m_max);
    if (step == 0) return FALSE;
    // When the step would put more than two labels on each text row, it is enlarged by that
    // factor. The loop after it doubles the step until at most three labels remain.
    const unsigned k = m_max / step / static_cast<unsigned>(rows);
    if (k > 2) step *= k;
    while (m_max / step > 3) step *= 2;
    const int zeroY = VolumeToY(0, areas.volume, m_max);
    // Place 0 stands for the zero line and keeps its 0, so the real labels start at 1.
    int n = 1;
    for (unsigned i = 1; i <= m_max / step && n < kLabels; ++i) {
        const unsigned v = i * step;
        // A label is stored only if it stands more than a text row above the zero line.
        if (zeroY - VolumeToY(v, areas.volume, m_max) > row) m_labels[n++] = v;
    }
    return TRUE;
}

// Also rewrites m_labels, so it runs after CalcLabels and before the labels are drawn.
BOOL CChartVolumeAxis::CalcLabelWidth(CDC* pDC) {
    if (!m_key || !GetFont()) return FALSE;
    double shown = 0;
    // The text of the zero label is the smallest width the column can have.
    int width = TextSize(pDC, VolumeText(m_labels[0], &shown)).cx;
    for (int i = 1; i < kLabels; ++i) {
        if (m_labels[i] == 0) continue;
        shown = 0;
        const CString text = VolumeText(m_labels[i], &shown);
        // The label becomes the value its text shows (0 when that repeats
        // the previous label), so its mark sits where its text says.
        const unsigned value = static_cast<unsigned>(std::max(shown, 0.0));
        m_labels[i] = value == m_labels[i - 1] ? 0 : value;
        if (m_labels[i] != 0 && value != 0) width = std::max<int>(width, TextSize(pDC, text).cx);
    }
    m_labelWidth = width;
    return TRUE;
}

// ---------------------------------------------------------------- compare list

void CChartCompareList::Clear(std::vector<CStockKey*>& list) {
    // The list owns its keys, so they are deleted and not just dropped.
    for (CStockKey* key : list) delete key;
    list.clear();
}

// Frees the old keys first, so pointers taken from the earlier list are no longer valid
// afterwards. Having no benchmark list is not an error: the result is TRUE with an empty list.
BOOL CChartCompareList::Rebuild(std::vector<CStockKey*>& list) {
    Clear(list);
    if (!m_settings) return FALSE;
    const int index = m_settings->GetBenchmarkListIndex();
    const CTickBenchmarkList* benchmarks = m_settings->GetBenchmarkList(index);
    if (!benchmarks) return TRUE;
    auto add = [&](const CString& id) {
        if (id.IsEmpty() || !g_pStockMgr) return;
        // A stand-alone key of the stock manager's.
        CStockKey* key = nullptr;
        if (!g_pStockMgr->NewStockKey(id.GetString(), &key, TRUE) || !key) return;
        if (!key->IsBound()) {
            // The key has not joined the list yet, so Clear would never reach it.
            delete key;
            return;
        }
        key->UpdateTick(kTrades, 0, 0);
        list.push_back(key);
    };
    for (int i = 0; i < benchmarks->GetCount(); ++i)
        if (benchmarks->IsCheckedAt(i)) add(benchmarks->GetSymbolAt(i));
    // The user's own symbols are added only for the list with index 0.
    if (index == 0)
        for (int i = 0; i < benchmarks->GetCustomCount(); ++i)
            if (benchmarks->IsCustomCheckedAt(i)) add(benchmarks->GetCustomSymbolAt(i));
    return TRUE;
}

BOOL CChartCompareList::IsShown() const { return m_settings && m_settings->GetShowBenchmark(); }

BOOL CChartCompareList::IsKeyTickUpdated() const { return m_key && m_key->IsTickUpdated(kTrades); }

// Gives the strip from the previous drawn column to the newest one, the part a new tick changes.
// With ticks at columns 118, 120 and 120 it runs from 118 to 121.
CRect CChartCompareList::CalcNewTickRect(CWnd* window) {
    if (!m_key || !window || !window->GetSafeHwnd()) return CRect();
    CRect client;
    window->GetClientRect(&client);
    CChartLayout::Areas areas;
    if (!m_layout.Calc(nullptr, client, areas) || areas.price.IsRectEmpty()) return CRect();
    const int n = m_key->GetTickCurrentIndex(kTrades);
    // If all ticks share one column, the strip begins at the left edge of the price area.
    int lastX = -1, fromX = areas.price.left;
    for (int i = n - 1; i >= 0; --i) {
        const int t = m_key->GetTickField(kTrades, i, kTime);
        // Skips the same rows as ValidTicks, so the strip is based on the same ticks as the
        // searches.
        if (t == 0 || Missing(t) || m_key->GetTickField(kTrades, i, kPrice) == 0) continue;
        const int x = m_time.TimeToX(areas.price, t);
        if (lastX < 0) {
            lastX = x;
            continue;
        }
        if (x != lastX) {
            fromX = x;
            break;
        }
    }
    if (lastX < 0) return CRect();
    return CRect(fromX, areas.price.top, lastX + 1, areas.price.bottom);
}
