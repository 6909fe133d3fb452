// The calculation objects of the small intraday charts (see tickchartcalc.h).
#include "panes/tick/chart/tickchartcalc.h"

#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "panes/tick/chart/tickchartrules.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"
#include "win32/wnd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSeriesKind = 50;
constexpr int kSeriesTime = 47;
constexpr int kSeriesPrice = 514;

// Zero counts as absent, just like QV_MISSING.
bool Present(int v) { return v != QV_MISSING && v != 0; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

CSize TextSize(CFontRef* font, CDC* pDC, const char* text) {
    return font ? font->CalcTextSize(pDC, CString(text)) : CSize(0, 0);
}

// Never less than 1, even without a key, so callers can divide by it and a range widened by one
// step really grows.
int Step(CStockKey* key, int price) { return std::max(key ? key->FindSpread(price) : 1, 1); }

} // namespace

// ---------------------------------------------------------------- axis mapper

CTickAxisMapper::CTickAxisMapper() {
    // A negative start marks a session as unused, so until SetSessions is called TimeToX puts
    // every time at the left edge.
    std::fill(std::begin(m_start), std::end(m_start), -1);
    std::fill(std::begin(m_end), std::end(m_end), -1);
}

void CTickAxisMapper::SetSessions(int start0, int start1, int start2, int end0, int end1, int end2) {
    m_start[0] = start0;
    m_start[1] = start1;
    m_start[2] = start2;
    m_end[0] = end0;
    m_end[1] = end1;
    m_end[2] = end2;
}

void CTickAxisMapper::GetSessions(int starts[3], int ends[3]) const {
    for (int i = 0; i < 3; ++i) {
        starts[i] = m_start[i];
        ends[i] = m_end[i];
    }
}

// Joins the sessions end to end, so breaks take no width. With sessions 0 to 100 and 150 to 250 on
// an area 201 wide, the total is 200: second 160 is at position 110 and lands at left + 110, while
// 120, inside the break, lands at left + 100. The first unused or empty session ends the list.
int CTickAxisMapper::TimeToX(const RECT& area, int seconds) const {
    if (m_start[0] < 0 || m_end[0] <= m_start[0]) return area.left;
    long long total = 0, position = -1;
    for (int s = 0; s < 3; ++s) {
        if (m_start[s] < 0 || m_end[s] <= m_start[s]) break;
        if (position < 0) {
            if (seconds < m_start[s]) position = total;
            else if (seconds <= m_end[s]) position = total + (seconds - m_start[s]);
        }
        total += m_end[s] - m_start[s];
    }
    // Still negative means the time lies after the last session, so it goes to the right end.
    if (position < 0) position = total;
    if (total <= 0) return area.left;
    // The span is one less than the width, so the closing second falls on the last pixel inside
    // the area. The product is taken in 64 bits before dividing.
    return static_cast<int>(area.left + (static_cast<long long>(area.right - area.left) - 1) * position / total);
}

// Prices from the reference up are scaled in the upper area and those below it in the lower, each
// with its own pixels per price. In single mode one scale covers everything.
int CTickAxisMapper::PriceToY(int price, const RECT& upper, const RECT& lower, int reference, int maximum, int minimum,
                              BOOL single) {
    if (maximum == minimum) return upper.top;
    auto place = [](int p, const RECT& r, int hi, int lo) {
        if (hi == lo) return static_cast<int>(r.top);
        // The low price sits on the last pixel row and the high one on the first. For rows 0 to
        // 100 and prices 100 to 110, a price of 105 gives 100 - 100 * 5 / 10 = 50. Prices outside
        // the range are held at the edge.
        const long long y = (r.bottom - 1) - (static_cast<long long>(r.bottom - 1 - r.top) * (p - lo)) / (hi - lo);
        return static_cast<int>(std::clamp<long long>(y, r.top, r.bottom - 1));
    };
    if (single) return place(price, upper, maximum, minimum);
    return price >= reference ? place(price, upper, maximum, reference) : place(price, lower, reference, minimum);
}

// ---------------------------------------------------------------- sessions and font

BOOL CTickSessionTimes::GetSessionTimes(int starts[3], int ends[3]) const {
    // When unbound, this leaves the caller's arrays untouched, whereas ReadSessionTimes zeroes
    // them first.
    if (!m_pKey || !m_pSettings) return FALSE;
    return ReadSessionTimes(starts, ends);
}

BOOL CTickSessionTimes::ReadSessionTimes(int starts[3], int ends[3]) const {
    // Sessions that are not filled in stay 0 to 0, which TimeToX takes as the end of the list.
    for (int i = 0; i < 3; ++i) starts[i] = ends[i] = 0;
    if (!m_pSettings || !m_pKey) return FALSE;
    std::array<int, 4> times{};
    for (int i = 0; i < 4; ++i) times[static_cast<size_t>(i)] = m_pKey->GetTradeTime(i);
    const tickchart::Sessions s =
        tickchart::SessionsFromTradeTimes(times, tickchart::CloseExtension(false, m_pKey->GetSymbolType()));
    for (int i = 0; i < std::min(s.Count(), 3); ++i) {
        starts[i] = static_cast<int>(s.start[static_cast<size_t>(i)]);
        ends[i] = static_cast<int>(s.end[static_cast<size_t>(i)]);
    }
    return TRUE;
}

// Needs only the settings, not the key. The output is cleared first, so a failed call leaves a
// null font and not a stale one.
BOOL CTickChartFont::GetFont(CFontRef** font, int) const {
    if (font) *font = nullptr;
    if (!m_pSettings || !font) return FALSE;
    *font = m_pSettings->GetSmallerFont(1);
    return *font != nullptr;
}

// ---------------------------------------------------------------- layout

BOOL CTickChartLayout::Layout(CDC* pDC, const RECT& client, Areas& out) const {
    // There are three outcomes: FALSE with all areas empty, TRUE with only the chart set when
    // there is no room for a scale, and TRUE with every area set. Callers therefore have to test
    // the area they need, not just the result.
    out = Areas{};
    if (Empty(client)) return FALSE;
    CTickChartFont source;
    source.Bind(m_pKey, m_pSettings);
    CFontRef* font = nullptr;
    if (!source.GetFont(&font)) return FALSE;
    const CSize zero = TextSize(font, pDC, "0.");
    const CSize clock = TextSize(font, pDC, "00:00");
    const int textHeight = clock.cy;
    RECT inner{client.left + 1 + zero.cx, client.top + 1, client.right - 1, client.bottom - 1};
    if (Empty(inner)) return FALSE;
    RECT time{inner.left, inner.bottom - clock.cy, inner.right, inner.bottom};
    // Half a text height and three pixels are kept free above and below, since a label centred on
    // the chart's edge reaches that far beyond it. With text 12 high that is 9 pixels.
    RECT chart{inner.left, inner.top + clock.cy / 2 + 3, inner.right, time.top - (clock.cy / 2 + 3)};
    if (Empty(chart)) return FALSE;
    out.chart = chart;
    if (chart.right - chart.left < 3 * textHeight || chart.bottom - chart.top < textHeight) return TRUE;
    const int labelWidth = std::max(m_nLabelWidth, 2);
    RECT label{chart.left, chart.top, chart.left + labelWidth, chart.bottom};
    chart.left = label.right + 3;
    chart.right -= 3;
    // When the labels use up the width, the label column itself is returned as the chart and the
    // other areas stay empty.
    if (Empty(chart)) {
        out = Areas{};
        out.chart = RECT{label.left, label.top, label.right, label.bottom};
        return TRUE;
    }
    out.chart = chart;
    const int height = chart.bottom - chart.top;
    // Volume gets a third of the height, rounded down, and price the rest: a height of 101 splits
    // into 68 and 33.
    out.price = RECT{chart.left, chart.top, chart.right, chart.bottom - height * 33 / 100};
    out.volume = RECT{chart.left, out.price.bottom, chart.right, chart.bottom};
    out.label = RECT{label.left, out.price.top - textHeight / 2, label.right, out.price.bottom + textHeight / 2};
    out.volumeLabel = RECT{label.left, out.volume.top, label.right, out.volume.bottom};
    // Starts half a clock text to the left, so that a time centred on the chart's left edge is not
    // cut.
    out.timeAxis = RECT{chart.left - clock.cx / 2, time.top, time.right, time.bottom};
    return TRUE;
}

// ---------------------------------------------------------------- price scale

CTickPriceScale::CTickPriceScale() = default;

void CTickPriceScale::Bind(CStockKey* key, CTickModeData* settings) {
    m_pKey = key;
    m_pSettings = settings;
    m_layout.Bind(key, settings);
}

void CTickPriceScale::SetSessions(const CTickAxisMapper& mapper) {
    int s[3], e[3];
    mapper.GetSessions(s, e);
    m_mapper.SetSessions(s[0], s[1], s[2], e[0], e[1], e[2]);
}

// Uses field 6 when it is positive, else the first positive price of the day's ticks, else
// QV_MISSING. Callers must test for that last case before calculating with the result.
int CTickPriceScale::GetReferencePrice(CStockKey* key) {
    if (!key) return QV_MISSING;
    const int ref = key->GetField(6);
    if (ref != QV_MISSING && ref > 0) return ref;
    const int n = key->GetTickCurrentIndex(kSeriesKind);
    for (int i = 0; i < n; ++i) {
        const int p = key->GetTickField(kSeriesKind, i, kSeriesPrice);
        if (p != QV_MISSING && p > 0) return p;
    }
    return QV_MISSING;
}

// Works out the price range and reports through changed whether it differs from the stored one. On
// FALSE the stored range is left as it was. CalcLevels and CalcLabelWidth build on this range, so
// they come after it.
BOOL CTickPriceScale::Recalc(int* changed, CPtrArray*) {
    if (changed) *changed = 0;
    if (!m_pKey || !m_pSettings) return FALSE;
    const int ref = GetReferencePrice(m_pKey);
    if (ref == QV_MISSING || ref <= 0) return FALSE;
    const int up = m_pKey->GetField(10), down = m_pKey->GetField(11);
    const bool limits = Present(up) && Present(down) && up > down;
    const int type = m_pKey->GetSymbolType();
    int hi = ref, lo = ref;
    const int scale = m_pSettings->GetYScale();
    // 1: limits for listed stocks that have them, 2: limits whenever there
    // are some, 4: a percentage round the reference, else the day's range.
    const bool useLimits = limits && ((scale == 1 && type == 1) || scale == 2);
    if (useLimits) {
        hi = up;
        lo = down;
    } else if (scale == 4) {
        // At least one percent is used. A reference of 200 with 10 percent gives 220 and 180;
        // fractions are cut off.
        const int percent = std::max(m_pSettings->GetPercent(), 1);
        hi = static_cast<int>(ref * (1 + percent / 100.0));
        lo = static_cast<int>(ref * (1 - percent / 100.0));
    } else {
        const int n = m_pKey->GetTickCurrentIndex(kSeriesKind);
        // Both ends start at the reference, so a day without ticks still gets a range of one step
        // to each side.
        for (int i = 0; i < n; ++i) {
            const int p = m_pKey->GetTickField(kSeriesKind, i, kSeriesPrice);
            if (!IsValidQuoteValue(p, type, m_pKey->GetSubType())) continue;
            hi = std::max(hi, p);
            lo = std::min(lo, p);
        }
        // Even room on both sides of the reference, a step beyond the
        // furthest price.
        const int d = std::max(hi - ref, ref - lo) + Step(m_pKey, std::max(hi, ref));
        hi = ref + d;
        lo = ref - d;
        if (limits) {
            hi = std::min(hi, up);
            lo = std::max(lo, down);
        }
        // Keeps the minimum above zero, because a level of 0 stands for an unused slot and the
        // test below takes a range of 0 as not yet set.
        lo = std::max(lo, Step(m_pKey, 0));
        // Within the day the range only grows.
        if (m_nMax > 0 && m_nMin > 0 && !(m_nMax == hi && m_nMin == lo)) {
            hi = std::max(hi, m_nMax);
            lo = std::min(lo, m_nMin);
        }
    }
    // Trimming or rounding can close the range; one step on either side of the reference opens it
    // again.
    if (hi <= lo) {
        hi = ref + Step(m_pKey, ref);
        lo = std::max(ref - Step(m_pKey, ref), 1);
    }
    // Compared before the new range is stored, otherwise it would never show a change.
    if (changed) *changed = hi != m_nMax || lo != m_nMin;
    m_nMax = hi;
    m_nMin = lo;
    return TRUE;
}

// Fills m_levels with the prices to label; slots left at 0 are unused. It needs a live window for
// the client size and fails while there is no range.
BOOL CTickPriceScale::CalcLevels(CDC* pDC, CWnd* pWnd) {
    std::fill(std::begin(m_levels), std::end(m_levels), 0);
    if (!m_pKey || !m_pSettings || !pWnd || !pWnd->GetSafeHwnd() || m_nMax <= m_nMin) return FALSE;
    CRect client;
    pWnd->GetClientRect(&client);
    CTickChartLayout::Areas areas;
    // The label width is set on a copy, so m_layout itself stays unchanged. The width is the one
    // found by the last CalcLabelWidth.
    CTickChartLayout layout = m_layout;
    layout.SetLabelWidth(m_nLabelWidth);
    if (!layout.Layout(pDC, client, areas) || Empty(areas.chart)) return FALSE;
    CTickChartFont source;
    source.Bind(m_pKey, m_pSettings);
    CFontRef* font = nullptr;
    if (!source.GetFont(&font)) return FALSE;
    const int lh = TextSize(font, pDC, "0").cy + 1;
    const RECT area = areas.chart;
    const int ref = GetReferencePrice(m_pKey);
    int n = 0;
    // Drops prices outside the range, duplicates, and anything beyond kLevelCount. The order of
    // the calls below is therefore an order of importance.
    auto add = [&](int v) {
        if (n < kLevelCount && v >= m_nMin && v <= m_nMax && std::find(m_levels, m_levels + n, v) == m_levels + n)
            m_levels[n++] = v;
    };
    // The reference, the bounds, and evenly spaced prices of the ladder
    // between them where the labels do not touch.
    if (ref != QV_MISSING && ref > m_nMin && ref < m_nMax) add(ref);
    add(m_nMax);
    add(m_nMin);
    // Each row is given two label heights. An area 120 high with lh 13 has 4 rows, so 2 extra
    // levels go to each side. For a range of 94 to 106 around 100 with a step of 1 these are 102
    // and 104, then 98 and 96.
    const int rows = std::max(0, (area.bottom - area.top) / (2 * lh));
    for (int side = 0; side < 2; ++side) {
        const int from = ref != QV_MISSING && ref > m_nMin && ref < m_nMax ? ref : (m_nMax + m_nMin) / 2;
        const int to = side == 0 ? m_nMax : m_nMin;
        const int count = std::min(rows / 2, 3);
        for (int k = 1; k <= count; ++k) {
            const int raw = from + (to - from) * k / (count + 1);
            const int step = Step(m_pKey, raw);
            // Rounds down to a price that can be traded: 103 with a step of 5 becomes 100, which
            // add drops if it is already listed.
            add(raw / step * step);
        }
    }
    return n > 0;
}

// Takes the widest of the level texts, so CalcLevels has to run first. Without levels the
// reference price is measured instead, which keeps the column from collapsing.
BOOL CTickPriceScale::CalcLabelWidth(CDC* pDC) {
    m_nLabelWidth = 0;
    CTickChartFont source;
    source.Bind(m_pKey, m_pSettings);
    CFontRef* font = nullptr;
    if (!m_pKey || !source.GetFont(&font)) return FALSE;
    // Has to start as FALSE because IsPercentLabel only ever sets the flag, never clears it.
    BOOL percent = FALSE;
    IsPercentLabel(&percent);
    const int ref = GetReferencePrice(m_pKey);
    CString text;
    for (int v : m_levels) {
        if (v == 0) continue;
        if (percent && ref > 0) m_pKey->GetPriceChangeRatioString(v, ref, text, 0);
        else if (IsDecimalScale()) FormatValue(v, text, FALSE);
        else m_pKey->GetPriceString(v, text, 0);
        m_nLabelWidth = std::max(m_nLabelWidth, static_cast<int>(font->CalcTextSize(pDC, text).cx));
    }
    if (m_nLabelWidth == 0 && ref > 0) {
        m_pKey->GetPriceString(ref, text, 0);
        m_nLabelWidth = font->CalcTextSize(pDC, text).cx;
    }
    return TRUE;
}

void CTickPriceScale::GetRange(int out[2]) const {
    out[0] = m_nMax;
    out[1] = m_nMin;
}

void CTickPriceScale::GetLevels(int out[kLevelCount]) const { std::copy(std::begin(m_levels), std::end(m_levels), out); }

// Kind 1 is a reference exactly in the middle, 2 one elsewhere inside the range, and 3 one that is
// missing, on a bound or outside. Comparing doubled values avoids rounding: 106 + 94 equals 2 *
// 100, but 107 + 94 does not. Either output may be null.
BOOL CTickPriceScale::GetReferenceKind(int* kind, int* scale) const {
    if (!m_pKey || !m_pSettings) return FALSE;
    const int ref = GetReferencePrice(m_pKey);
    int k = 3;
    if (ref != QV_MISSING && 2LL * ref == static_cast<long long>(m_nMax) + m_nMin) k = 1;
    else if (ref != QV_MISSING && ref > m_nMin && ref < m_nMax) k = 2;
    if (kind) *kind = k;
    if (scale) *scale = m_pSettings->GetYScale();
    return TRUE;
}

// Supplies what PriceToY needs. For kind 3 the whole area becomes the upper part and the lower is
// empty; otherwise SplitArea divides it at the reference. Unlike the outputs of GetReferenceKind,
// these pointers must not be null.
BOOL CTickPriceScale::GetDrawArea(const RECT& area, RECT* upper, RECT* lower, int* maximum, int* minimum,
                                  int* reference, BOOL* single) const {
    int kind = 0;
    if (!GetReferenceKind(&kind, nullptr)) return FALSE;
    if (m_nMax == -1 || m_nMin == -1 || (m_nMax == 0 && m_nMin == 0) || m_nMax == m_nMin) return FALSE;
    const int ref = GetReferencePrice(m_pKey);
    if (ref == QV_MISSING || ref <= 0) return FALSE;
    *maximum = m_nMax;
    *minimum = m_nMin;
    *reference = ref;
    if (kind == 3) {
        *single = TRUE;
        *upper = area;
        *lower = RECT{};
        return TRUE;
    }
    *single = FALSE;
    int y = 0;
    return SplitArea(ref, area, upper, lower, &y);
}

BOOL CTickPriceScale::IsDecimalScale() const {
    const int type = m_pKey ? m_pKey->GetSymbolType() : 0;
    return (type >= 2 && type <= 4) || type == 15;
}

BOOL CTickPriceScale::IsPercentLabel(BOOL* flag) const {
    if (!m_pSettings) return FALSE;
    if (flag && m_pSettings->GetYLabel() == 2) *flag = TRUE;
    return TRUE;
}

// With two decimals, 12345 prints as 123.45 while the range spans 50 units, and as 123 when it
// spans 200.
void CTickPriceScale::FormatValue(int value, CString& text, BOOL) const {
    const int decimals = m_pKey ? std::max(m_pKey->GetDecimalPt(), 0) : 0;
    double divisor = 1;
    for (int i = 0; i < decimals; ++i) divisor *= 10;
    // Whole numbers when the range spans more than a hundred units.
    const int shown = (m_nMax - m_nMin) / divisor > 100 ? 0 : decimals;
    text.Format("%.*f", shown, value / divisor);
}

// Without settings the answer is TRUE.
BOOL CTickPriceScale::IsThreeColourLine() const { return !m_pSettings || m_pSettings->GetLineColor() == 2; }

BOOL CTickPriceScale::SplitArea(int reference, const RECT& area, RECT* upper, RECT* lower, int* y) const {
    // The ratio below divides by this difference.
    if (m_nMin == reference) return FALSE;
    double r = static_cast<double>(m_nMax - reference) / (reference - m_nMin);
    // For type 9 the upper part is at most five times the lower, so the lower keeps about a sixth
    // of the height.
    if (m_pKey && m_pKey->GetSymbolType() == 9) r = std::min(r, 5.0);
    if (r < 0) r = 0;
    // The split follows the share of the range above the reference: for 106, 100 and 97 the ratio
    // is 2, and an area 91 high splits at top + 60. Both parts include that row, so the reference
    // price has the same y in either.
    const int split = area.top + static_cast<int>((area.bottom - area.top - 1) * r / (r + 1));
    *upper = RECT{area.left, area.top, area.right, split + 1};
    *lower = RECT{area.left, split, area.right, area.bottom};
    *y = split;
    return TRUE;
}
