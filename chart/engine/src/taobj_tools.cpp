// CTAObj: chart terms (bar, date, value) for drawing tools and the
// cross-hair, from and to pixels, and the cross-hair's read-out texts.
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "tafreq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One helper serves the short and the long texts: printf ignores arguments the format does not
// name, so "%d" takes the year and drops the four zeros behind it. The format may hold int
// conversions alone, five at most, and text past 63 characters is cut.
CString Fmt(const char* fmt, int a, int b = 0, int c = 0, int d = 0, int e = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d, e);
    return CString(buf);
}

} // namespace

// The title strip and the scale column are cut off in every area. The time axis takes room from
// the main chart alone, and there only while it is shown, so sub charts run down to the bottom of
// their rectangle.
RECT CTAObj::GetPlotRect(int area, const RECT& rc) const {
    if (area == 0)
        return RECT{rc.left, rc.top + kTitleHeight, rc.right - m_scaleWidth,
                    rc.bottom - (m_mainAxisShown ? kAxisHeight : 0)};
    return RECT{rc.left, rc.top + kTitleHeight, rc.right - m_scaleWidth, rc.bottom};
}

// Together with tradeDate this key tells one bar from another: the sequence number for ticks, the
// time for minute bars, and 0 for the rest, where the date is enough. It depends on the current
// frequency, so a key stored under one kind of frequency does not match bars of another kind.
int CTAObj::GetBarTimeKey(CStockKey* key, const QVHistData& bar) const {
    const int f = GetFrequency(key);
    if (tafreq::IsTick(f)) return bar.seq;
    if (tafreq::IsMin(f)) return bar.time;
    return 0;
}

// Turns a pixel into a bar and a value, with the bar's date and prices copied along. *beyondData
// is set to true but not cleared here, so the caller must start it at false.
bool CTAObj::GetPointAt(CStockKey* key, int area, const RECT& areaRect, int x, int y, ToolPoint* out,
                        bool* beyondData) {
    auto price = GetPriceSeries();
    if (!out || !price || price->GetShown() == 0 || price->GetSlots() == 0 || m_histCache.empty() || area < 0 ||
        area > 6)
        return true;
    const RECT plot = GetPlotRect(area, areaRect);
    TAChartFrame frame;
    GetFrame(area, plot, &frame);
    // Two counts of bars are in use. An index into m_histCache starts at the oldest loaded bar,
    // while barIndex starts at the first shown bar, so barIndex = cache index - lead. With a lead
    // of 20, cache index 50 is bar 30, and bars left of the window have negative indexes.
    const int lead = price->GetLead();
    const int limit = price->GetShown() + price->GetFuture();
    int b;
    // With 100 shown bars and 5 future slots the limit is 105. A pixel right of the plot gives
    // 105, which the check below turns into slot 104 with *beyondData set; a pixel left of the
    // plot gives bar 0.
    if (x > plot.right) b = limit;
    else if (x < plot.left) b = 0;
    else b = frame.BarAt(x) - lead;
    b = std::max(b, 0);
    if (b >= limit) {
        b = limit - 1;
        if (beyondData) *beyondData = true;
    }
    // A future slot past the loaded bars borrows the date and prices of the last cached bar, while
    // barIndex keeps the slot itself. Without the cap the index would run past the end of
    // m_histCache.
    const int i = std::min(lead + b, static_cast<int>(m_histCache.size()) - 1);
    const QVHistData& bar = m_histCache[static_cast<size_t>(i)];
    out->barIndex = b;
    out->tradeDate = bar.tradeDate;
    out->time = bar.time;
    out->open = bar.open;
    out->high = bar.high;
    out->low = bar.low;
    out->close = bar.close;
    out->timeKey = GetBarTimeKey(key, bar);
    // An area number above the sub chart count still gets its bar data, but out->value stays as
    // the caller left it.
    if (area > 0 && area > GetSubChartCount()) return true;
    const double hi = m_chartMax[area], lo = m_chartMin[area];
    // Indicator 1031 on a range of 2 or less reads 0.
    const CTAIndicator* sub = area > 0 ? GetSubChartIndicator(area) : nullptr;
    double v = sub && sub->GetId() == 1031 && !(hi - lo > 2) ? 0.0 : frame.ValueAt(y);
    // The value is held inside the scale once both ends of the range are set. The ends are sorted
    // first because std::clamp needs its lower bound not above the upper one.
    if (hi != kTAMissing && lo != kTARangeMin) v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    // The fraction is dropped before the comparison, so -1000000000.4 reads as 0 just like
    // 1000000000.
    if (std::fabs(std::trunc(v)) == 1000000000.0) v = 0.0;
    out->value = v;
    return true;
}

// The main chart's values are whole numbers scaled by the symbol's decimals and are divided back
// here; a sub chart leaves the text to its indicator. Without a key the decimals count as 0 and
// the price is written undivided.
bool CTAObj::FormatAreaValue(CStockKey* key, int area, double value, CString* out) const {
    if (!out || area < 0 || area > 6) return false;
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    if (area == 0) {
        // The digits the price scale chose (its tick's decimals + 1); the
        // symbol's decimals before any scale was made.
        const int digits = m_chartDecimals[0] > 0 ? std::min(m_chartDecimals[0], 12) : decimals;
        char buf[64];
        // With 2 symbol decimals and 3 scale digits, 12345 is divided by 100 and written as
        // "123.450".
        std::snprintf(buf, sizeof buf, "%.*f", digits, value / std::pow(10.0, decimals));
        *out = buf;
        return true;
    }
    // The sub chart's value as its scale writes the cross-hair's value.
    CTAIndicator* ind = GetSubChartIndicator(area);
    if (!ind) return false;
    out->Empty();
    ind->FormatValueText(key, GetFrequency(key), value, out, FALSE);
    return true;
}

// The bar index is forced into the shown and future slots, but the value is not forced into the
// plot. out->x is always set on success, while out->y is written just for a row inside the plot;
// otherwise it keeps the caller's value and *yInside becomes false.
bool CTAObj::PointToPixelClamped(int area, const RECT& areaRect, const ToolPoint& pt, POINT* out,
                                 bool* yInside) const {
    auto price = GetPriceSeries();
    if (!out || !price || price->GetShown() == 0 || price->GetSlots() == 0 || area < 0 || area > 6) return false;
    if (area > 0 && area > GetSubChartCount()) return false;
    const RECT plot = GetPlotRect(area, areaRect);
    TAChartFrame frame;
    GetFrame(area, plot, &frame);
    // std::clamp needs an upper bound not below 0, which the check for a shown count of 0 above
    // provides for.
    const int b = std::clamp(pt.barIndex, 0, price->GetShown() + price->GetFuture() - 1);
    out->x = frame.BarX(price->GetLead() + b);
    const int y = frame.ValueY(pt.value);
    const bool inside = y >= plot.top && y <= plot.bottom;
    if (inside) out->y = y;
    if (yInside) *yInside = inside;
    return true;
}

// Unlike PointToPixelClamped this accepts the lead bars left of the window and writes y even when
// it lies outside the plot. Without clamp, a bar outside the loaded lead and the window gives the
// point 0, 0 and false.
bool CTAObj::PointToPixel(int area, const RECT& areaRect, const ToolPoint& pt, POINT* out, bool clamp) const {
    auto price = GetPriceSeries();
    if (!out || !price || area < 0 || area > 6) return false;
    if (area > 0 && area > GetSubChartCount()) return false;
    const int lead = price->GetLead();
    const int last = price->GetShown() + price->GetFuture() - 1;
    int b = pt.barIndex;
    const bool inside = b >= -lead && b <= last;
    if (!inside && !clamp) {
        *out = POINT{0, 0};
        return false;
    }
    // With a lead of 20 and 105 slots the range is -20 to 104, so bar 110 becomes 104 and is drawn
    // at cache index 124. The inner max keeps the bounds in order when the window has no slots.
    b = std::clamp(b, -lead, std::max(last, -lead));
    TAChartFrame frame;
    GetFrame(area, GetPlotRect(area, areaRect), &frame);
    *out = POINT{frame.BarX(lead + b), frame.ValueY(pt.value)};
    return true;
}

// subIndex counts sub charts from 0, while the indicator and range lookups count them from 1
// because area 0 is the main chart; hence the + 1 throughout. The result is 1 when a value was
// found. *date and *timeKey are filled before the search, so they can be set even when the result
// is 0.
int CTAObj::GetSubChartValue(CStockKey* key, int subIndex, double* value, int* date, int* timeKey,
                             bool newest) const {
    auto price = GetPriceSeries();
    const CTAIndicator* sub = GetSubChartIndicator(subIndex + 1);
    if (!price || !sub || m_histCache.empty()) return 0;
    // The indicator's input series must be loaded (the price series for the
    // computed ones).
    const int type = GetTADataType(sub->GetId());
    if (!FindSeries(type, type == 0 ? nullptr : sub->GetParamText().GetString(), nullptr)) return 0;
    // newest picks the last shown bar, otherwise the first shown one. Future slots are left out
    // because they need not have a bar.
    const int i = newest ? price->GetLead() + price->GetShown() - 1 : price->GetLead();
    if (i < 0 || i >= static_cast<int>(m_histCache.size())) return 0;
    if (date) *date = m_histCache[static_cast<size_t>(i)].tradeDate;
    if (timeKey) *timeKey = GetBarTimeKey(key, m_histCache[static_cast<size_t>(i)]);
    const CTAIndicator& ind = *sub;
    // Walks back from the chosen bar to the nearest point whose first line is valid, so the value
    // may be older than the date reported. The start is capped because an indicator can have fewer
    // points than there are bars, and without points the loop does not run.
    for (int k = std::min(i, ind.GetPointCount() - 1); k >= 0; --k) {
        const double v = ind.GetPoint(k)->GetValue(0);
        if (!ind.IsValidValue(v, 0)) continue;
        // Indicator 1031 reads as a value only when its third line is not 3,
        // past the sixth chart or on a range above 2.
        if (ind.GetId() == 1031 && ind.GetPoint(k)->GetValue(2) == 3.0 && subIndex < 6 &&
            !(m_chartMax[subIndex + 1] - m_chartMin[subIndex + 1] > 2))
            continue;
        if (value) *value = v <= kTAMissing ? 0.0 : v;
        return 1;
    }
    return 0;
}

// Finds the bar with this date and time key and fills pt from it. The result 1 means the inputs
// could be used, not that a bar matched: with no match pt stays unchanged and *hasRange is 0.
int CTAObj::FindToolPoint(CStockKey* key, bool anyRange, int date, int timeKey, double value, ToolPoint* pt,
                          int* hasRange) const {
    auto price = GetPriceSeries();
    if (!pt || !price || m_histCache.empty()) return 0;
    const int lead = price->GetLead();
    // A bar left of the window reports 0. Others report 1 when the caller waives the range with
    // anyRange or when either end of the main chart's range is not 0.
    auto rangeFlag = [&](int barIndex) {
        if (!hasRange) return;
        *hasRange = barIndex < 0 ? 0 : (anyRange || m_chartMax[0] != 0 || m_chartMin[0] != 0) ? 1 : 0;
    };
    // The date -10 marks such a point. The search is skipped, and the value argument is not stored
    // either.
    if (date == -10) {
        // A point tied to no bar keeps its bar index.
        pt->tradeDate = date;
        pt->timeKey = timeKey;
        rangeFlag(pt->barIndex);
        return 1;
    }
    const int end = std::min(lead + price->GetShown() + price->GetFuture(), static_cast<int>(m_histCache.size()));
    // The search starts at the oldest loaded bar, not at the window, so a match can have a
    // negative barIndex: cache index 5 with a lead of 20 gives -15.
    for (int i = 0; i < end; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (b.tradeDate != date || GetBarTimeKey(key, b) != timeKey) continue;
        pt->barIndex = i - lead;
        pt->tradeDate = date;
        pt->timeKey = timeKey;
        pt->time = b.time;
        pt->open = b.open;
        pt->high = b.high;
        pt->low = b.low;
        pt->close = b.close;
        pt->value = value;
        rangeFlag(pt->barIndex);
        return 1;
    }
    if (hasRange) *hasRange = 0;
    return 1;
}

// Moves a point by bars, by pixel rows or both. *state tells the outcome: 0 for a step left from
// the first bar, 1 for a step right from the last slot, 2 for a move that was worked out. The
// first two return true and leave *to alone; for state 2 the result tells whether *to changed.
bool CTAObj::MoveToolPoint(CStockKey* key, int area, int areaCount, const RECT& plot, const ToolPoint& from,
                           ToolPoint* to, int barStep, int pixelStep, bool* atLastBar, int* state, int* nextArea,
                           bool* hitBottom, bool* hitTop) {
    auto price = GetPriceSeries();
    if (!to || !price || m_histCache.empty() || area < 0 || area > 6) return false;
    const int last = price->GetShown() + price->GetFuture() - 1;
    if (from.barIndex == last && barStep > 0) {
        if (atLastBar) *atLastBar = true;
        if (state) *state = 1;
        return true;
    }
    if (from.barIndex == 0 && barStep < 0) {
        if (state) *state = 0;
        return true;
    }
    ToolPoint p = from;
    // A step that overshoots stops at the edge: from bar 98 with a step of 10 and a last slot of
    // 104 it lands on 104, which also sets *atLastBar below.
    const int b = std::clamp(from.barIndex + barStep, 0, std::max(last, 0));
    const int i = std::min(price->GetLead() + b, static_cast<int>(m_histCache.size()) - 1);
    const QVHistData& bar = m_histCache[static_cast<size_t>(i)];
    p.barIndex = b;
    p.tradeDate = bar.tradeDate;
    p.time = bar.time;
    p.timeKey = GetBarTimeKey(key, bar);
    p.open = bar.open;
    p.high = bar.high;
    p.low = bar.low;
    p.close = bar.close;
    if (atLastBar) *atLastBar = b == last;
    double v = from.value;
    if (pixelStep != 0) {
        TAChartFrame frame;
        // The frame is one pixel smaller on the left, right and bottom, so the lowest row allowed
        // is plot.bottom - 2. The clamp and the bottom test below both rely on that row.
        GetFrame(area, RECT{plot.left + 1, plot.top, plot.right - 1, plot.bottom - 1}, &frame);
        // Rows are converted on the upright scale even when the chart is drawn inverted. The same
        // frame is used in both directions, so the step stays consistent.
        frame.invert = false;
        const int y = std::clamp(frame.ValueY(v) + pixelStep, static_cast<int>(plot.top), static_cast<int>(plot.bottom) - 2);
        v = frame.ValueAt(y);
        // With plot.bottom at 200, a step down from row 195 by 10 stops at 198 and reports the
        // bottom. *nextArea is set just when there is an area below, so the last one leaves it
        // unchanged; the top case mirrors this.
        if (y == plot.bottom - 2 && pixelStep > 0) {
            if (hitBottom) *hitBottom = true;
            if (nextArea && area + 1 < areaCount) *nextArea = area + 1;
        }
        if (y == plot.top && pixelStep < 0) {
            if (hitTop) *hitTop = true;
            if (nextArea && area > 0) *nextArea = area - 1;
        }
    } else if (area == 0) {
        v = bar.close;
    } else if (const CTAIndicator* sub = GetSubChartIndicator(area); sub && sub->GetId() == 1031) {
        // Indicator 1031: 0 on a range of 2 or less, else the close when the
        // value lies below the range.
        if (!(m_chartMax[area] - m_chartMin[area] > 2)) v = 0.0;
        else if (v < m_chartMin[area] && bar.close != kTAMissingInt) v = bar.close;
    }
    // On the main chart a bar step puts the point on the new bar's close and overrides a pixel
    // step given with it. A close of 0 keeps the old value. Other moves are held inside the area's
    // range if it has one.
    if (area == 0 && barStep != 0) {
        p.value = bar.close != 0 ? bar.close : from.value;
    } else {
        const double hi = m_chartMax[area], lo = m_chartMin[area];
        p.value = hi != kTAMissing && lo != kTARangeMin ? std::clamp(v, std::min(lo, hi), std::max(lo, hi)) : v;
    }
    if (state) *state = 2;
    // The comparison must come before *to is overwritten. The caller therefore has to pass the
    // previous point in *to for the result to mean anything.
    const bool changed = !(p == *to);
    *to = p;
    return changed;
}

// Places a stored anchor in the current window. A barIndex of -1 marks an anchor without a place
// and gives false.
bool CTAObj::AnchorToPixel(CStockKey* key, int area, const RECT& areaRect, const ToolAnchor& anchor,
                           POINT* out) const {
    auto price = GetPriceSeries();
    if (!out || !price || anchor.barIndex == -1 || area < 0 || area > 6) return false;
    const RECT plot = GetPlotRect(area, areaRect);
    TAChartFrame frame;
    GetFrame(area, plot, &frame);
    const int lead = price->GetLead();
    int index = anchor.barIndex;
    // Bar indexes shift when the window or the loaded bars change, so a dated anchor is looked up
    // again. An anchor without a date, or whose bar is not found, uses its stored index. The
    // search ends at the last shown bar and leaves out future slots.
    if (key && anchor.date > 0) {
        const int f = GetFrequency(key);
        const int count = std::min(lead + price->GetShown(), static_cast<int>(m_histCache.size()));
        const int i = FindBarByTime(f, anchor.date, anchor.timeKey, m_histCache.data(), count);
        if (i >= 0) index = i - lead;
    }
    out->x = frame.BarX(lead + index);
    out->y = frame.ValueY(anchor.value);
    return true;
}

// Moves an anchor by the distance between two pixels. A drag past either end stops the anchor
// there, pulls to->x back to match and returns false, with out->value still holding the moved
// value.
bool CTAObj::DragAnchor(int area, int slotLimit, const RECT& areaRect, const ToolAnchor& in, ToolAnchor* out,
                        POINT from, POINT* to, bool* atLast, int* state, int* nextArea, bool* hitBottom,
                        bool* hitTop) {
    if (!out || !to) return false;
    *out = in;
    auto price = GetPriceSeries();
    if (!price || area < 0 || area > 6) return false;
    const RECT plot = GetPlotRect(area, areaRect);
    TAChartFrame frame;
    GetFrame(area, plot, &frame);
    const double o = frame.ValueAt(from.y), t = frame.ValueAt(to->y);
    const int lead = price->GetLead();
    const int s0 = frame.BarAt(from.x) - lead, s1 = frame.BarAt(to->x) - lead;
    // The drag counts in whole slots, so moving within one slot gives 0 and changes the value
    // alone.
    const int ds = s1 - s0;
    const int d = in.barIndex;
    const int a = price->GetShown() + price->GetFuture() - 1;
    if (atLast) *atLast = std::clamp(d + ds, 0, std::max(a, 0)) == a;
    // The value moves by the difference between the two rows' values, and the main chart does not
    // let it fall below 0.
    out->value = area == 0 ? std::max(0.0, in.value + t - o) : in.value + t - o;
    // The old date no longer fits the moved anchor. While it is 0, AnchorToPixel goes by barIndex,
    // until GetAnchorKey fills in the new bar's date.
    out->date = 0;
    if (state) *state = 2;
    // On a logarithmic main chart the value follows the anchor's own row
    // moved by the drag (the difference of two values is no distance there).
    // Only there a drag that reaches the plot's bottom or top row reports
    // it (the area above is named for the top).
    const int dy = to->y - from.y;
    if (m_bLogScale && dy != 0) {
        TAChartFrame upright = frame;
        upright.invert = false;
        upright.logScale = area == 0;
        int y = upright.ValueY(in.value) + dy;
        if (y < 0) --y;
        if (area == 0) out->value = upright.ValueAt(y);
        if (y == plot.bottom - 1 && dy > 0 && hitBottom) *hitBottom = true;
        if (y == plot.top && dy < 0) {
            if (hitTop) *hitTop = true;
            if (nextArea && area > 0) *nextArea = area - 1;
        }
    }
    // With an anchor at bar 90, a drag of 20 and a limit of 100, the anchor stops at 100 and the
    // pointer is put 10 slots from its start, not 20. At the left end, bar 5 dragged by -8 stops
    // at 0 with the pointer 5 slots back.
    const int lim = slotLimit - m_rightMargin;
    if (d + ds > lim) {
        out->barIndex = lim;
        to->x = frame.BarX(lead + s0 + lim - d);
        return false;
    }
    if (d + ds < 0) {
        out->barIndex = 0;
        to->x = frame.BarX(lead + s0 - d);
        return false;
    }
    out->barIndex = d + ds;
    return true;
}

// Gives an anchor the date and time key of its bar, so AnchorToPixel can find it again after the
// window moves. barIndex itself is not changed.
bool CTAObj::GetAnchorKey(CStockKey* key, int shift, ToolAnchor* anchor) const {
    auto price = GetPriceSeries();
    if (!anchor || !price) return false;
    const int lead = price->GetLead();
    // Any slot of the window, the newest shown bar included; a slot without
    // a loaded bar has no key.
    if (!(shift - lead <= anchor->barIndex && anchor->barIndex < price->GetShown() + price->GetFuture() + shift))
        return false;
    // shift tells how far the anchor's index is ahead of the current count: bar 10 with a lead of
    // 20 and a shift of 3 is cache index 27.
    const int i = anchor->barIndex + lead - shift;
    if (i < 0 || i >= static_cast<int>(m_histCache.size())) return false;
    anchor->date = m_histCache[static_cast<size_t>(i)].tradeDate;
    anchor->timeKey = GetBarTimeKey(key, m_histCache[static_cast<size_t>(i)]);
    return true;
}

// Top and bottom are the whole area's, while left and right are the x positions of the first and
// last shown bars. Future slots do not widen the range.
int CTAObj::GetAreaBarRange(int area, const RECT& areaRect, RECT* out) const {
    auto price = GetPriceSeries();
    if (!out || !price || price->GetShown() == 0 || area < 0 || area > 6) return 0;
    TAChartFrame frame;
    GetFrame(area, GetPlotRect(area, areaRect), &frame);
    *out = areaRect;
    out->left = frame.BarX(price->GetLead());
    out->right = frame.BarX(price->GetLead() + price->GetShown() - 1);
    return 1;
}

// The search starts at the first shown bar, so a bar that is loaded but lies left of the window
// does not count, unlike in FindToolPoint.
bool CTAObj::HasPointBar(CStockKey* key, const ToolPoint& pt) const {
    auto price = GetPriceSeries();
    if (!price) return false;
    const int lead = price->GetLead();
    const int end = std::min(lead + price->GetShown() + price->GetFuture(), static_cast<int>(m_histCache.size()));
    for (int i = lead; i < end; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (b.tradeDate == pt.tradeDate && GetBarTimeKey(key, b) == pt.timeKey) return true;
    }
    return false;
}

// The result tells whether the bar was found, and *newest whether it is the last one loaded within
// the window. With a lead of 20, 105 slots and 120 cached bars, the newest is index 119, since the
// future slots have no bars.
int CTAObj::IsNewestBar(CStockKey* key, int date, int timeKey, bool* newest) const {
    auto price = GetPriceSeries();
    if (!price) return 0;
    const int end = std::min(price->GetLead() + price->GetShown() + price->GetFuture(), static_cast<int>(m_histCache.size()));
    for (int i = 0; i < end; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        if (b.tradeDate != date || GetBarTimeKey(key, b) != timeKey) continue;
        if (newest) *newest = i == end - 1;
        return 1;
    }
    return 0;
}

// Returns the bars from the first key to the second, both included, with the close as each point's
// value. Bars left of the window take part and get negative indexes.
std::vector<ToolPoint> CTAObj::GetPointsBetween(CStockKey* key, int date1, int timeKey1, int date2,
                                                int timeKey2) const {
    std::vector<ToolPoint> out;
    auto price = GetPriceSeries();
    if (!price) return out;
    const int lead = price->GetLead();
    const int end = std::min(lead + price->GetShown() + price->GetFuture(), static_cast<int>(m_histCache.size()));
    int a = -1, z = -1;
    for (int i = 0; i < end; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        const int k = GetBarTimeKey(key, b);
        if (a < 0 && b.tradeDate == date1 && k == timeKey1) a = i;
        if (z < 0 && b.tradeDate == date2 && k == timeKey2) z = i;
    }
    // Once a is known to be 0 or more, z < a covers both a missing second bar (-1) and keys given
    // in the wrong order.
    if (a < 0 || z < a) return out;
    for (int i = a; i <= z; ++i) {
        const QVHistData& b = m_histCache[static_cast<size_t>(i)];
        ToolPoint p;
        p.barIndex = i - lead;
        p.tradeDate = b.tradeDate;
        p.time = b.time;
        p.timeKey = GetBarTimeKey(key, b);
        p.open = b.open;
        p.high = b.high;
        p.low = b.low;
        p.close = b.close;
        p.value = b.close;
        out.push_back(p);
    }
    return out;
}

// With newest false this reads the first shown bar, not the last. Neither choice takes a future
// slot.
bool CTAObj::GetLastBarInfo(CStockKey* key, int* close, int* tradeDate, int* timeKey, bool newest) const {
    auto price = GetPriceSeries();
    if (!price || m_histCache.empty()) return false;
    const int i = newest ? price->GetLead() + price->GetShown() - 1 : price->GetLead();
    if (i < 0 || i >= static_cast<int>(m_histCache.size())) return false;
    const QVHistData& b = m_histCache[static_cast<size_t>(i)];
    if (close) *close = b.close;
    if (tradeDate) *tradeDate = b.tradeDate;
    if (timeKey) *timeKey = GetBarTimeKey(key, b);
    return true;
}

// The limit is a cache index, lead included, and counts the future slots, so it can lie past the
// end of m_histCache.
void CTAObj::UpdateCursorLimit() {
    auto price = GetPriceSeries();
    m_cursorIndex = price ? price->GetLead() + price->GetShown() + price->GetFuture() - 1 : -1;
}

// The cursor's value, area and rectangle are stored before the data is checked, so they stay
// current even when no text can be made. Each text is written just when its position pointer is
// given too.
void CTAObj::CalcCrosshairReadout(CStockKey* key, const ToolPoint& pt, int area, const RECT& plot, const RECT& scale,
                                  const RECT& axis, CString* valueText, CString* timeText, POINT* valuePos,
                                  POINT* timePos, int hostA, int hostB) {
    m_cursorValue = pt.value;
    SetCursorArea(area);
    m_rcCursorArea = plot;
    m_cursorState[0] = hostA;
    m_cursorState[1] = hostB;
    auto price = GetPriceSeries();
    if (!price || m_histCache.empty() || area < 0 || area > 6 || pt.barIndex >= price->GetShown() + price->GetFuture())
        return;
    const int lead = price->GetLead();
    const int i = lead + std::max(pt.barIndex, 0);
    // A future slot may have no loaded bar. The pointer is then null, the date reads as 0 and the
    // time text becomes the "none" string.
    const QVHistData* bar = i < static_cast<int>(m_histCache.size()) ? &m_histCache[static_cast<size_t>(i)] : nullptr;
    TAChartFrame frame;
    GetFrame(area, plot, &frame);
    CString none;
    none.LoadString(41169);
    if (valueText && valuePos) {
        if (area == 0 || (GetSubChartIndicator(area) && GetSubChartIndicator(area)->GetPointCount() > 0)) {
            FormatAreaValue(key, area, pt.value, valueText);
        } else {
            *valueText = none;
        }
        *valuePos = POINT{scale.left, frame.ValueY(pt.value)};
    }
    if (timeText && timePos) {
        const int d = bar ? (IsValidPositive(bar->date) ? bar->date : bar->tradeDate) : 0;
        const int t = bar ? bar->time : 0;
        const int f = GetFrequency(key);
        // 20240315 splits into 2024, 3 and 15. Times are split the same way, so 93005 is shown as
        // 09:30:05 for ticks.
        const int y = d / 10000, m = d / 100 % 100, dd = d % 100;
        if (d <= 0) *timeText = none;
        else if (f == 16) *timeText = Fmt("%d", y);
        else if (f == 14 || f == 15) *timeText = Fmt("%d/%02d", y, m);
        else if (tafreq::IsDailyKind(f)) *timeText = Fmt("%d/%02d/%02d", y, m, dd);
        else if (tafreq::IsTick(f)) *timeText = Fmt("%02d/%02d %02d:%02d:%02d", m, dd, t / 10000, t / 100 % 100, t % 100);
        else *timeText = Fmt("%02d/%02d %02d:%02d", m, dd, t / 10000, t / 100 % 100);
        *timePos = POINT{frame.BarX(i), axis.top + 2};
    }
}
