/*
 * Supplies the id-specific behaviour of several chart indicators: value ranges for scaling, legend
 * entries, title text and bar drawing. Two local helpers carry the shared work, one filling legend
 * strings four at a time through a moving cursor, the other painting bars from the zero row. The
 * class methods choose ids, line numbers and colours and pass the rest to these helpers or to the
 * base class. Range methods must collect the line ranges before reading or combining them.
 * Sentinel values stand for missing data, so values are tested for validity before they are
 * compared or drawn.
 */
#include "chart/taindserverids.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The colour travels as decimal text because legend entries are strings. A 32-bit value needs at
// most ten digits, so the buffer has room to spare.
CString ColourText(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(c));
    return CString(buf);
}

// The legend as the chart shows it: per title line the name, the value text
// (its unit after it whenever it is a value), the colour and the mark
// against the bar before as the two texts read.
int PositionLegend(CTAIndicator& ind, int barIndex, int decimals, CString** cursor, int lines) {
    // With no cursor nothing is written and the count is 0. Otherwise the caller must provide four
    // strings per line, and the cursor ends just past the last one written.
    if (!cursor || !*cursor) return 0;
    const CString none = TAResText(41169), dashes = TAResText(39118);
    const bool inside = barIndex >= 0 && barIndex < ind.GetPointCount();
    for (int line = 0; line < lines; ++line) {
        CString* e = *cursor;
        const double v = inside ? ind.GetValue(barIndex, line) : kTAMissing;
        e[0] = ind.GetLineName(line);
        e[1] = ind.FormatValue(v, line, decimals);
        // Keeps the text before the unit is added, since the mark below compares bare numbers.
        const CString shown = e[1];
        if (e[1] != none && e[1] != dashes) e[1] += ind.GetUnitText(line);
        e[2] = ColourText(ind.GetLineColor(line));
        // The mark stays empty outside the data, on the first bar, or when either value is
        // invalid.
        e[3].Empty();
        if (inside) {
            const double pv = barIndex > 0 ? ind.GetValue(barIndex - 1, line) : kTAMissing;
            if (ind.IsValidValue(v, line) && ind.IsValidValue(pv, line)) {
                // Comparing the formatted texts keeps the mark in step with what is displayed. If
                // 1.001 and 1.004 both format as 1.00, the result is "N", although the raw values
                // differ.
                const double a = std::atof(ind.FormatValue(pv, line, decimals).GetString());
                const double b = std::atof(shown.GetString());
                e[3] = b > a ? "U" : b < a ? "D" : "N";
            }
        }
        *cursor += 4;
    }
    return lines;
}

// Bars of one line from the zero row of `f`: `up` above zero, `down` at
// and below it, the inside of wide bars half the background.
void DrawZeroBars(const CTAIndicator& ind, CDC* dc, const TAChartFrame& f, int first, int last, int line,
                  int barWidth, COLORREF up, COLORREF down, bool tradedOnly) {
    const COLORREF background = ind.GetColor(0);
    // When zero lies outside the visible scale, the base row moves to the nearest plot edge and
    // the bars grow from there.
    const int zero = std::clamp(f.ValueY(0.0), static_cast<int>(f.plot.top), static_cast<int>(f.plot.bottom));
    const int w = std::max(barWidth, 1);
    const int count = ind.GetBarCount() > 0 ? ind.GetBarCount() : ind.GetPointCount();
    // The loop must stay inside both the points and the bars. With last 120, 100 points and 90
    // bars it ends at 89.
    const int end = std::min({last, ind.GetPointCount() - 1, count - 1});
    const std::vector<QVHistData>* records = ind.GetOwner() ? &ind.GetOwner()->GetCachedBars() : nullptr;
    for (int i = std::max(first, 0); i <= end; ++i) {
        const double v = ind.GetValue(i, line);
        if (!ind.IsValidValue(v, line)) continue;
        // Only bars of a day that traded.
        if (tradedOnly && records && i < static_cast<int>(records->size())) {
            const QVHistData& r = (*records)[static_cast<size_t>(i)];
            // A single price that is not positive drops the bar. An index beyond the cached
            // records skips this test and is still drawn.
            if (!(r.close > 0 && r.open > 0 && r.high > 0 && r.low > 0)) continue;
        }
        const COLORREF c = v > 0 ? up : down;
        const int x = f.BarX(i);
        const int y = std::clamp(f.ValueY(v), static_cast<int>(f.plot.top), static_cast<int>(f.plot.bottom));
        // Splitting the width this way keeps it exact for odd numbers: a width of 5 gives x-2 to
        // x+3, a width of 4 gives x-2 to x+2.
        RECT r{x - w / 2, std::min(y, zero), x + w - w / 2, std::max(y, zero)};
        // A value that falls on the zero row would give an empty rectangle, so it gets one pixel
        // row, above the base when positive and below it otherwise.
        if (r.top == r.bottom) {
            if (v > 0) r.top -= 1;
            else r.bottom += 1;
        }
        dc->FillSolidRect(&r, c);
        // From 3 pixels each way there is an interior left after a one-pixel border in the full
        // colour. Each channel is averaged with the background, so 255 and 0 give 127.
        if (r.right - r.left >= 3 && r.bottom - r.top >= 3) {
            auto mix = [](int b, int k) { return (b + k) / 2; };
            dc->FillSolidRect(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2,
                              RGB(mix(GetRValue(background), GetRValue(c)), mix(GetGValue(background), GetGValue(c)),
                                  mix(GetBValue(background), GetBValue(c))));
        }
    }
}

} // namespace

// ---- integer ranges ----

void CTAIndIntRange::GetValueRangeInt(int first, int last, int* max, int* min) {
    if (!max || !min) return;
    switch (GetId()) {
    case 1:
        CollectLineRanges(first, last, 2);
        CombineRangesByKind(max, min);
        break;
    case 2:
        CollectLineRanges(first, last, 2);
        GetLineRangeInt(max, min, 1);
        break;
    default:
        CollectLineRanges(first, last, 1);
        GetLineRangeInt(max, min, 0);
        break;
    }
}

// Takes the same route as id 1 of CTAIndIntRange, for every id.
void CTAIndOptionValue::GetValueRangeInt(int first, int last, int* max, int* min) {
    if (!max || !min) return;
    CollectLineRanges(first, last, 2);
    CombineRangesByKind(max, min);
}

// ---- extra-value formulas with bars ----

int CTAIndExtraBars::GetDrawKind() const {
    switch (GetId()) {
    case 17: case 18: return 15;
    case 48: return 13;
    default: return 14;
    }
}

// ---- futures and options positions ----

int CTAIndPositionBase::GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL) {
    // A symbol without prices has no positions to show.
    if (m_pOwner && m_pOwner->GetCachedSymbolType() == 6 && m_pOwner->GetCachedSubType() == 1) return 0;
    return PositionLegend(*this, barIndex, decimals, cursor, GetTitleLineCount());
}

void CTAIndPairBase::GetLineRange(int first, int last, int line, double* max, double* min) const {
    if (line == 2) {
        if (max) *max = kTAMissing;
        if (min) *min = kTARangeMin;
        return;
    }
    CTAIndServer::GetLineRange(first, last, line, max, min);
}

void CTAIndPairBase::GetValueRangeInt(int first, int last, int* max, int* min) {
    if (!max || !min) return;
    // The two series alone, then the combination of the draw kind.
    CollectLineRanges(first, last, 2);
    int hi = *max, lo = *min;
    GetLineRangeInt(&hi, &lo, 0);
    int hi1 = hi, lo1 = lo;
    GetLineRangeInt(&hi1, &lo1, 1);
    *max = std::max(hi, hi1);
    *min = std::min(lo, lo1);
}

// ---- another symbol ----

CString CTAInd37::GetCaption() const { return GetLineName(0); }

// Draws caption, then four prices from left to right, each with its change mark and unit. Returns
// the x after the last item, or the right edge as soon as something required no longer fits. Draw
// kind 1 uses the base title instead.
int CTAInd37::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline) {
    if (GetDrawKind() == 1) return CTAIndServer::DrawTitle(dc, left, top, right, barIndex, decimals, underline);
    if (!dc) return left;
    dc->SetBkMode(TRANSPARENT);
    const CSize nine = dc->GetTextExtent(CString("9"));
    const int u = std::max(static_cast<int>(nine.cx), 4);
    // This path stores no title rectangles or texts, so entries left by an earlier draw are
    // cleared.
    std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
    std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
    int x = left;
    // Draws text only if it fits whole, then moves x past it plus a quarter digit width. With u =
    // 8, a text 40 wide advances x by 42.
    auto put = [&](const CString& text, COLORREF colour) {
        const CSize sz = dc->GetTextExtent(text);
        if (x + sz.cx > right) return false;
        RECT r{x, top, x + static_cast<int>(sz.cx), top + static_cast<int>(sz.cy)};
        dc->SetTextColor(colour);
        dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        x = r.right + u / 4;
        return true;
    };
    if (!put(GetCaption(), GetLineColor(0))) return right;
    x += u / 2;
    // Open, high, low and close: lines 1, 2, 3 and 0.
    static const int kLine[4] = {1, 2, 3, 0};
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    for (int k = 1; k <= 4; ++k) {
        const int line = kLine[k - 1];
        const double v = inside ? GetValue(barIndex, line) : kTAMissing;
        const CString value = FormatValue(v, line, decimals);
        const CString text = TAResText(41050 + static_cast<unsigned>(k)) + " " + value;
        const CString unit = IsValidValue(v, line) ? GetUnitText(line) : CString();
        // Room for the unit is reserved only at the last price. For the first three, a unit that
        // does not fit is simply left out.
        const int unitWidth = k == 4 && !unit.IsEmpty() ? static_cast<int>(dc->GetTextExtent(unit).cx) : 0;
        // The extra u holds the arrow or even mark. Checking it before drawing prevents a price
        // from appearing without room for its mark.
        if (x + static_cast<int>(dc->GetTextExtent(text).cx) + u + unitWidth > right) return right;
        put(text, GetLineColor(0));
        const double pv = inside && barIndex > 0 ? GetValue(barIndex - 1, line) : kTAMissing;
        if (IsValidValue(v, line) && IsValidValue(pv, line)) {
            // As in PositionLegend, the formatted texts decide, so prices that look equal get the
            // even mark.
            const double a = std::atof(FormatValue(pv, line, decimals).GetString());
            const double b = std::atof(value.GetString());
            if (a != b) CDrawFunc::DrawArrow(dc, b > a ? 1 : 0, GetColor(b > a ? 28 : 29), x, top, u, nine.cy, nine.cy);
            else CDrawFunc::DrawEven(dc, GetColor(21), x, top, u, nine.cy, nine.cy);
            x += u;
        }
        if (!unit.IsEmpty()) put(unit, GetLineColor(0));
        x += u / 2;
    }
    return x;
}

int CTAInd37::GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL) {
    if (GetDrawKind() == 1) return CTAIndServer::GetLegendEntries(barIndex, decimals, cursor, TRUE);
    if (!cursor || !*cursor) return 0;
    const CString colour = ColourText(GetLineColor(0));
    CString* e = *cursor;
    e[0] = TAResText(39016);
    e[1] = GetCaption();
    e[2] = colour;
    e[3].Empty();
    *cursor += 4;
    // Must keep the order used in DrawTitle, because the label resources 41051 to 41054 are
    // matched to it by position.
    static const int kLine[4] = {1, 2, 3, 0};
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    for (int k = 0; k < 4; ++k) {
        e = *cursor;
        const int line = kLine[k];
        e[0] = TAResText(41051 + static_cast<unsigned>(k));
        e[1] = FormatValue(inside ? GetValue(barIndex, line) : kTAMissing, line, decimals);
        e[2] = colour;
        e[3].Empty();
        *cursor += 4;
    }
    return 5;
}

// ---- code series ----

CString CTAIndCodeSeries::GetLineName(int) const {
    CString name;
    GetInfoNameByCode(&name, GetParamText(), 8);
    // Kind 8 is tried first for every id. Ids 39, 40 and 46 have a second kind to fall back on
    // when that yields no name; for other ids the name stays empty.
    const int own = GetId() == 39 ? 10 : GetId() == 40 ? 11 : GetId() == 46 ? 24 : 8;
    if (name.IsEmpty() && own != 8) GetInfoNameByCode(&name, GetParamText(), own);
    return name;
}

CString CTAIndCodeSeries::GetShortLineName(int) const { return TAResText(62901); }

// ---- trading power ----

CString CTAInd45::GetLineName(int line) const {
    switch (line) {
    case 0: return TAResText(37143);
    case 1: return TAResText(37144);
    case 2: return TAResText(41154);
    default: return CString();
    }
}

// Without a valid value in the range, both sentinels are returned. The first valid value replaces
// them outright, so they never enter a min or max comparison.
void CTAInd45::GetLineRange(int first, int last, int line, double* max, double* min) const {
    if (!max || !min) return;
    double hi = kTAMissing, lo = kTARangeMin;
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount > 0 ? m_nBarCount - 1 : GetPointCount() - 1});
    for (int a = std::max(first, 0); a <= end; ++a) {
        const double v = GetValue(a, line);
        if (!IsValidValue(v, line)) continue;
        hi = hi == kTAMissing ? v : std::max(hi, v);
        const double low = line == 1 ? -v : v;
        lo = lo == kTARangeMin ? low : std::min(lo, low);
    }
    *max = hi;
    *min = lo;
}

void CTAInd45::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    if (m_pOwner) {
        // Stops at the last bar the price series shows, so the indicator does not run on past it.
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    // The difference on the indicator's own scale (not one symmetric about
    // zero), then buying and selling on the same scale.
    TAChartFrame f = frame;
    // Only the copy is shortened; the lines below still get the caller's frame.
    f.plot.bottom -= 1;
    DrawZeroBars(*this, dc, f, first, last, 2, barWidth, GetColor(28), GetColor(29), true);
    // Comes after the bars so that the lines stay visible on top of them.
    DrawLines(dc, frame, first, last, 0, 1, penWidth, false);
}

// ---- buying and selling offsets ----

CString CTAInd54::GetLineName(int line) const {
    switch (line) {
    case 0: return TAResText(63725);
    case 1: return TAResText(63726);
    default: return CString();
    }
}

int CTAInd54::GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL) {
    // Unlike CTAIndPositionBase, this makes no check of the symbol type first.
    return PositionLegend(*this, barIndex, decimals, cursor, GetTitleLineCount());
}
