// CTAObj: the close-line chart of the two-symbol chart, each symbol a line
// through its closes on a time axis shared by both sides.
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "tafreq.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Start values for a running maximum and minimum. They lie outside normal prices in the wrong
// direction, so the first real bar replaces both, and a side still equal to its start value is
// read later as "no price seen".
constexpr double kLineTop = -100000000.0;
constexpr double kLineBottom = 100000000.0;

// The slot of a bar on the shared axis between first and last: the first
// pair in the bar's unit of the frequency (a day, week, month, minute or
// second). The axis' dated pairs come first, the empty slots after them.
int SlotOf(const std::vector<std::pair<int, int>>& pairs, int date, int time, int first, int last, int frequency) {
    // The result is an index into pairs, or -1 when the window is empty or the bar has no slot in
    // it. last is inclusive, and both ends are cut to the vector: first -3 and last 50 over 20
    // pairs search indexes 0 to 19.
    const int size = static_cast<int>(pairs.size());
    int end = std::min(last + 1, size);
    const int from = std::max(first, 0);
    if (from >= end) return -1;
    const auto begin = pairs.begin() + from;
    // The binary search below needs sorted pairs. Empty slots carry a date of 0 or less behind the
    // dated ones and would break that order, so the search stops at the first of them.
    const auto dated = std::find_if(begin, pairs.begin() + end, [](const auto& p) { return p.first <= 0; });
    const auto range = std::equal_range(begin, dated, std::make_pair(date, time), FreqTimeLess(frequency));
    if (range.first == range.second) return -1;
    return static_cast<int>(range.first - pairs.begin());
}

// Prices are integers scaled by the symbol's decimals: 12345 with 2 decimals gives "123.45".
CString CloseText(int close, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, close / std::pow(10.0, decimals));
    return CString(buf);
}

} // namespace

// Insets the area so that the first and last points sit about half a candle from its edges. With
// area 0 to 100 and a candle width of 7 the plot runs from 4 to 95. Without a candle width one
// pixel is taken off each side.
RECT CTAObj::LineChartPlot(const RECT& area, int candleWidth) {
    RECT r = area;
    if (candleWidth > 0) {
        r.left = area.left + candleWidth / 2 + 1;
        r.right = area.right + candleWidth / 2 - candleWidth - 1;
    } else {
        r.left = area.left + 1;
        r.right = area.right - 1;
    }
    return r;
}

int CTAObj::LineChartX(const RECT& plot, int slot, int first, int last) {
    return XOfBar(plot, slot, first, last);
}

// max and min are read as well as written: the bars widen whatever range the caller passes in. The
// agreed range also goes into m_chartMax[0] and m_chartMin[0], which the drawing methods use to
// turn prices into rows, so this must run before them. reset clears that stored price range but
// not the volume extremes.
void CTAObj::CalcLineChartRange(CStockKey* key, const RECT& area, int lastIndex, double* max, double* min, BOOL reset) {
    auto price = GetPriceSeries();
    if (!price || !max || !min || !key || !key->IsQuoteValid() || IsRectEmpty(&area)) return;
    if (reset) {
        m_chartMax[0] = kLineTop;
        m_chartMin[0] = kLineBottom;
    }
    const int count = price->GetDataCount();
    if (count == 0) return;
    const QVHistData* bars = price->GetBars();
    for (int i = 0; i < count; ++i) {
        const QVHistData& b = bars[i];
        // One missing or non-positive price would stretch the scale until the line looked flat, so
        // such a bar counts for neither price nor volume.
        if (b.high <= 0 || b.low <= 0 || b.high == kTAMissingInt || b.low == kTAMissingInt) continue;
        *max = std::max(*max, static_cast<double>(b.high));
        *min = std::max(std::min(*min, static_cast<double>(b.low)), 0.0);
        m_volMax = std::max(m_volMax, b.volume);
        m_volMin = std::min(m_volMin, b.volume);
    }
    // Today's bar reaches the day's high and low of the quote.
    const int f = GetFrequency(key);
    // The quote widens the range just for daily or longer periods, when the view reaches the end
    // of the series and the newest bar is not older than m_lastBarDate. With a bar high of 10500
    // and a quote high of 10520, the top becomes 10520.
    const int upper = key->GetField(10), lower = key->GetField(11);
    if (bars[count - 1].tradeDate >= m_lastBarDate && lastIndex >= m_totalBars && upper > 0 && lower > 0 &&
        (tafreq::IsDWM(f) || tafreq::IsAdjustDWM(f) || tafreq::IsQHY(f)) && key->GetSymbolType() == 1) {
        if (std::trunc(*max) < upper) *max = upper;
        if (lower < std::trunc(*min)) *min = lower;
    }
    const bool topSet = *max != kLineTop && *max != kTAMissing;
    const bool bottomSet = *min != kLineBottom && *min != kTARangeMin;
    if (topSet && bottomSet) {
        // A new range strictly inside the stored one leaves the kept range in force, so the scale
        // does not shrink: 120 to 180 against a stored 100 to 200 gives back 200 and 100. After a
        // reset the stored values are the start values, so nothing counts as inside and the new
        // range is taken.
        const bool inside = *max < m_chartMax[0] && *min > m_chartMin[0];
        if (!inside) {
            m_keptMax = *max;
            m_keptMin = *min;
        }
        if (m_keptMax != kTAMissing && m_keptMin != kTARangeMin) {
            m_chartMax[0] = *max = m_keptMax;
            m_chartMin[0] = *min = m_keptMin;
        }
        return;
    }
    *max = m_chartMax[0];
    *min = m_chartMin[0];
    // Reached when at least one side found no price. The stored range is handed back first, and if
    // that is unset too, the quote's high and low stand in. These go to the caller alone; the
    // stored range stays as it was.
    const bool noRange = (*max == kLineTop || *max == kTAMissing) && (*min == kLineBottom || *min == kTARangeMin);
    if (noRange) {
        *max = key->GetField(10);
        *min = key->GetField(11);
    }
}

int CTAObj::FindBarByDateTime(const std::vector<std::pair<int, int>>& pairs, int date, int time, int first,
                              int last) {
    // Date and time must match exactly here, unlike SlotOf, which matches by the unit of the
    // frequency. last is inclusive, and -1 means not found.
    const int end = std::min(last, static_cast<int>(pairs.size()) - 1);
    for (int i = std::max(first, 0); i <= end; ++i)
        if (pairs[static_cast<size_t>(i)].first == date && pairs[static_cast<size_t>(i)].second == time) return i;
    return -1;
}

// Maps each usable bar to a slot, joins neighbouring slots, and then writes the high and low
// labels if marks is set. highBar and lowBar are indexes into the bars, not slots on the axis.
void CTAObj::DrawCloseLine(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                           const RECT& area, int candleWidth, int first, int last, BOOL secondLine, BOOL marks,
                           int highBar, int lowBar) {
    auto price = GetPriceSeries();
    if (!dc || !price || !price->GetBars()) return;
    const QVHistData* bars = price->GetBars();
    const int count = price->GetDataCount();
    const int freq = GetFrequency(key);
    std::vector<std::pair<int, int>> points;   // (slot, bar)
    for (int i = 0; i < count; ++i) {
        const QVHistData& b = bars[i];
        // A bar without a full set of prices gets no point. As segments join adjacent slots, its
        // absence shows as a gap in the line rather than a straight bridge across it.
        if (b.tradeDate <= 0 || b.close <= 0 || b.open <= 0 || b.high <= 0 || b.low <= 0) continue;
        const int slot = SlotOf(pairs, b.date > 0 ? b.date : b.tradeDate, b.time, first, last, freq);
        if (slot >= 0) points.emplace_back(slot, i);
    }
    if (points.empty()) return;
    TAChartFrame frame;
    frame.plot = LineChartPlot(area, candleWidth);
    frame.max = m_chartMax[0];
    frame.min = m_chartMin[0];
    frame.invert = m_invertScale;
    frame.logScale = m_bLogScale;
    const COLORREF colour = GetColor(secondLine ? 223 : 224);
    int width = std::max(m_settings.lineWidth, 1);
    // The second line is one pixel thinner but never below 1: a setting of 3 gives 3 and 2, a
    // setting of 1 gives 1 for both.
    if (secondLine) width = std::max(width - 1, 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, width, colour);
    CPen* old = dc->SelectObject(&pen);
    auto xOf = [&](int slot) { return LineChartX(frame.plot, slot, first, last); };
    auto yOf = [&](int bar) { return frame.ValueY(bars[bar].close); };
    // Several bars can fall into the same slot when the axis unit is longer than a bar. No segment
    // has any width then, so the newest close is drawn as a dot, as for a single point.
    const bool allOne = std::all_of(points.begin(), points.end(), [&](const auto& p) { return p.first == points[0].first; });
    if (points.size() >= 2 && !allOne) {
        const int f = GetFrequency(key);
        const bool weekOrMonth = tafreq::IsWAdjustW(f) || tafreq::IsMAdjustM(f);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const auto& a = points[k];
            const auto& b = points[k + 1];
            if (b.first - a.first == 1) {
                dc->MoveTo(xOf(a.first), yOf(a.second));
                // Applies to the last pair of points alone. With points on slots 5 and 9, the
                // segment runs from slot 5 to slot 6 but ends at the height of the last close. A
                // peer with at most one bar, as counted by SetPeerBarCount, suppresses it.
                dc->LineTo(xOf(b.first), yOf(b.second));
            } else if (k + 2 == points.size() && weekOrMonth && (!m_hasPeer || m_peerBarCount > 1)) {
                // The newest period may not be on the axis yet: its segment
                // ends on the slot after the one before it.
                dc->MoveTo(xOf(a.first), yOf(a.second));
                dc->LineTo(xOf(a.first + 1), yOf(b.second));
            }
        }
    } else {
        const int dot = std::max(width - (secondLine ? 1 : 0), 4);
        const auto& p = points.back();
        const COLORREF c = colour;
        dc->FillSolidRect(xOf(p.first) - dot / 2, yOf(p.second) - dot / 2, dot, dot, c);
    }
    // The pen must leave the device context before its destructor deletes it, as a GDI object may
    // not be deleted while selected.
    dc->SelectObject(old);
    if (!marks) return;
    RECT places[2];
    CString texts[2];
    CloseLabelPlaces(dc, key, pairs, area, candleWidth, first, last, highBar, lowBar, m_bLogScale, places, texts);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    for (int pass = 0; pass < 2; ++pass)
        if (!texts[pass].IsEmpty())
            dc->DrawText(texts[pass], &places[pass], DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// Shared by DrawCloseLine, PlaceCloseLabels and DrawHighLowMarks, so a label is measured just as
// it is drawn. Index 0 is the high, index 1 the low. An empty text means there is no label. Sizes
// come from the font selected in dc, so the caller must select it first.
void CTAObj::CloseLabelPlaces(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                              const RECT& area, int candleWidth, int first, int last, int highBar, int lowBar,
                              bool logScale, RECT places[2], CString texts[2]) const {
    // Both outputs are cleared before any early return, so callers can test the texts whatever
    // happens below.
    for (int pass = 0; pass < 2; ++pass) {
        places[pass] = RECT{};
        texts[pass].Empty();
    }
    auto price = GetPriceSeries();
    if (!dc || !price || !price->GetBars()) return;
    const QVHistData* bars = price->GetBars();
    const int count = price->GetDataCount();
    TAChartFrame frame;
    frame.plot = LineChartPlot(area, candleWidth);
    frame.max = m_chartMax[0];
    frame.min = m_chartMin[0];
    frame.invert = m_invertScale;
    frame.logScale = logScale;
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    const int freq = GetFrequency(key);
    for (int pass = 0; pass < 2; ++pass) {
        const int i = pass == 0 ? highBar : lowBar;
        if (i < 0 || i >= count) continue;
        const QVHistData& b = bars[i];
        // The same filter as in DrawCloseLine, so a label is not placed at a bar for which the
        // line has no point.
        if (b.tradeDate <= 0 || b.close <= 0 || b.open <= 0 || b.high <= 0 || b.low <= 0) continue;
        const int slot = SlotOf(pairs, b.date > 0 ? b.date : b.tradeDate, b.time, first, last, freq);
        if (slot < 0) continue;
        texts[pass] = CloseText(b.close, decimals);
        // Centred over (under) its point, raised (lowered) by a tenth of its
        // height and kept inside the area.
        TALabelRequest q;
        q.dc = dc;
        q.attr = key;
        q.bars = bars;
        q.left = area.left;
        q.top = area.top;
        q.right = area.right;
        q.bottom = area.bottom;
        q.barLeft = q.barRight = LineChartX(frame.plot, slot, first, last);
        q.priceY = frame.ValueY(b.close);
        q.chartType = 4;
        q.anchorY = pass == 0 ? static_cast<int>(0x80000000) : 0x7FFFFFFF;
        places[pass] = PlaceLabelRect(q, dc->GetTextExtent(texts[pass]), pass == 0);
    }
}

// Gives the label rectangles without drawing. Either output may be null, and a label that cannot
// be placed yields an all-zero rectangle.
void CTAObj::PlaceCloseLabels(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                              const RECT& area, int candleWidth, int first, int last, int highBar, int lowBar,
                              RECT* high, RECT* low) const {
    RECT places[2];
    CString texts[2];
    CloseLabelPlaces(dc, key, pairs, area, candleWidth, first, last, highBar, lowBar, m_bLogScale, places, texts);
    if (high) *high = places[0];
    if (low) *low = places[1];
}

// The caller chooses logScale here, while DrawCloseLine uses m_bLogScale; the labels meet the line
// when the two agree. TRUE means the series had bars, not that a label was drawn.
BOOL CTAObj::DrawHighLowMarks(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                              const RECT& area, int candleWidth, int first, int last, int highBar, int lowBar,
                              BOOL logScale) {
    auto price = GetPriceSeries();
    if (!dc || !price || !price->GetBars() || price->GetDataCount() == 0) return FALSE;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetColor(224));
    RECT places[2];
    CString texts[2];
    CloseLabelPlaces(dc, key, pairs, area, candleWidth, first, last, highBar, lowBar, logScale != FALSE, places,
                     texts);
    // The labels placed are the chart's highest and lowest labels.
    if (!texts[0].IsEmpty()) m_rcHighLabel = places[0];
    // Without a new label the rectangle from an earlier call stays in place.
    if (!texts[1].IsEmpty()) m_rcLowLabel = places[1];
    for (int pass = 0; pass < 2; ++pass)
        if (!texts[pass].IsEmpty()) dc->DrawText(texts[pass], &places[pass], DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    return TRUE;
}

void CTAObj::DrawLineChartFrame(CDC* dc, const RECT& rc) const {
    if (dc) dc->Draw3dRect(&rc, GetColor(70), GetColor(70));
}

// A null peer still sets m_hasPeer, with a count of 0, which makes DrawCloseLine leave out the
// stretched last segment of week and month charts.
void CTAObj::SetPeerBarCount(const CTAObj* peer) {
    m_peerBarCount = 0;
    m_hasPeer = true;
    if (!peer) return;
    auto price = peer->GetPriceSeries();
    if (price && price->GetBars()) m_peerBarCount = price->GetDataCount();
}

// ---- labels at given rows (the scale marks beside a second scale) ------------------------------

int CTAObj::YOfValue(double v, int top, int bottom, double topValue, double bottomValue, bool logScale) {
    // Values of 1 or less map to 0, which keeps the logarithm finite and non-negative.
    if (logScale) {
        const auto ln = [](double x) { return x > 1 ? std::log(x) : 0.0; };
        v = ln(v);
        topValue = ln(topValue);
        bottomValue = ln(bottomValue);
    }
    const double range = topValue - bottomValue;
    // A flat or non-finite range has no slope to divide by, so the value lands in the middle.
    if (range == 0 || !std::isfinite(range) || !std::isfinite(v)) return top + (bottom - top) / 2;
    // Adding 0.5 rounds to the nearest row. With rows 0 to 200 and values 110 to 90, 105 gives 50.
    // An inverted scale passes the values swapped: the range turns negative and 105 lands on 150.
    const double y = (bottom - top) * (topValue - v) / range + 0.5 + top;
    // Converting a double outside the range of int is undefined, hence the clamp before the cast.
    return static_cast<int>(std::clamp(y, -1.0e9, 1.0e9));
}

// The inverse of YOfValue: row 50 of 0 to 200 with values 110 to 90 gives 105 again. On a log
// scale the interpolation runs between logarithms and is undone by exp at the end. An area without
// height gives the midpoint.
double CTAObj::ValueOfY(int top, int bottom, int y, double topValue, double bottomValue, bool logScale) {
    if (logScale) {
        topValue = topValue > 1 ? std::log(topValue) : 0.0;
        bottomValue = bottomValue > 1 ? std::log(bottomValue) : 0.0;
    }
    const double v = bottom == top ? (topValue + bottomValue) / 2
                                   : bottomValue + (bottom - y) * (topValue - bottomValue) / (bottom - top);
    return logScale ? std::exp(v) : v;
}

void CTAObj::FormatScaleValue(CStockAttr* attr, CString* out, int value, int decimals) {
    if (!out) return;
    const int dp = attr ? std::max(attr->GetDecimalPt(), 0) : 0;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value / std::pow(10.0, dp));
    std::string s(buf);
    const size_t point = s.find('.');
    // Digits are cut off, not rounded: 12349 with two symbol decimals and one wanted gives
    // "123.4". With none wanted the point goes too. The min keeps resize from padding the text
    // when more digits are wanted than "%f" printed.
    if (point != std::string::npos) s.resize(decimals > 0 ? std::min(s.size(), point + 1 + static_cast<size_t>(decimals)) : point);
    *out = s.c_str();
}

// Labels the rows in ys with the values they stand for and returns how many labels were drawn. The
// font is selected before the row height is measured, because spacing and overlap depend on it.
int CTAObj::DrawPriceScaleRows(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, bool grid, double max,
                               double min, CFont* font, COLORREF colour, const std::vector<int>* ys, bool logScale,
                               UINT align) {
    if (!dc || !key || !ys || min > max) return 0;
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const int h = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
    int drawn = 0;
    if (chart.bottom - chart.top >= h && h > 0) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(colour);
        int decimals = key->GetDecimalPt();
        if (key->IsBound()) key->FindSpread(1, &decimals);
        // An inverted scale has its smallest price at the top, so the two ends swap before
        // ValueOfY sees them.
        const double topValue = m_invertScale ? min : max, bottomValue = m_invertScale ? max : min;
        RECT last{};
        bool haveLast = false;
        for (int y : *ys) {
            // Drawn before the overlap test, so a row whose label is skipped still gets its grid
            // line.
            if (grid) CDrawFunc::DrawArtLine(dc, chart.left, y, chart.right, y, 170, GetColor(73), GetColor(20));
            RECT r{scale.left, y - h / 2, scale.right, y - h / 2 + h};
            RECT both;
            // Compared with the last row accepted, not the last one tried. With a height of 12,
            // rows 100 and 110 overlap and the second is skipped, while 112 just touches 100 and
            // is kept.
            if (haveLast && IntersectRect(&both, &r, &last)) continue;
            last = r;
            haveLast = true;
            // This ends the loop, grid lines included, so ys must run downwards on a normal scale
            // and upwards on an inverted one. In another order, rows that still fit would be lost.
            if (m_invertScale ? r.top < scale.top : r.bottom > scale.bottom) break;
            const double v = ValueOfY(chart.top, chart.bottom, y, topValue, bottomValue, logScale);
            CString text;
            FormatScaleValue(key, &text, static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0)),
                             decimals);
            // The left edge is set from the text width, so even with DT_LEFT the labels end flush
            // at the right of the scale.
            r.left = scale.right - static_cast<int>(dc->GetTextExtent(text).cx);
            dc->DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            ++drawn;
        }
    }
    if (oldFont) dc->SelectObject(oldFont);
    return drawn;
}

int CTAObj::DrawPriceScaleAt(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT&, BOOL grid,
                             double max, double min, CFont* font, COLORREF colour, const std::vector<int>* ys,
                             BOOL logScale, UINT align) {
    return DrawPriceScaleRows(dc, key, chart, scale, grid != FALSE, max, min, font, colour, ys, logScale != FALSE,
                              align);
}

int CTAObj::DrawPriceScaleAtNoGrid(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT&,
                                   double max, double min, CFont* font, COLORREF colour, const std::vector<int>* ys,
                                   BOOL logScale, UINT align) {
    return DrawPriceScaleRows(dc, key, chart, scale, false, max, min, font, colour, ys, logScale != FALSE, align);
}

// Uses the stored range of this object and the colour DrawCloseLine gives the second line, so the
// marks match that line. CalcLineChartRange has to have filled the range beforehand.
void CTAObj::DrawLineChartScaleMarks(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale,
                                     const RECT& clip, const std::vector<int>* ys, BOOL grid, CFont* font,
                                     BOOL logScale) {
    DrawPriceScaleAt(dc, key, chart, scale, clip, grid, m_chartMax[0], m_chartMin[0], font, GetColor(223), ys,
                     logScale, DT_LEFT);
    DrawPriceScaleAtNoGrid(dc, key, chart, scale, clip, m_chartMax[0], m_chartMin[0], font, GetColor(223), ys,
                           logScale, DT_LEFT);
}
