// The tick chart as a drawing-tool host: its areas and their keys, tool
// points from and to pixels over trades and prices, the arrow-key steps of
// a point (also into the neighbouring area), the value and time windows
// beside the axes, the data inspector's rows, the mouse and key routing to
// the tools and the figures drawn over the chart.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "pages/records/panerecord.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace tickchart;

namespace {

constexpr int kFldTime = 47;
constexpr int kFldPrice = 48;
constexpr int kFldVolume = 51;
constexpr int kFldTotal = 52;
constexpr int kFldSide = 53;
constexpr int kFldChange = 78;
constexpr int kFldRatio = 79;
constexpr int kFldMinuteVolume = 515;
constexpr int kInspectorTool = 13;
// The chart frequency of the figures drawn on the tick chart (the tick frequency).
constexpr int kTickFrequency = 1;
// The curves of minute mode begin this far right of the area's left edge.
constexpr int kStub = 10;
// The main frame's command that turns the data inspector on or off.
// Id of the value windows.
constexpr UINT kValueWndId = 9000;

constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrChange = 40001, kStrChangeRatio = 40002,
               kStrVolume = 39005, kStrTotalVolume = 39006, kStrMinute = 39125, kStrMinuteVolume = 39126,
               kStrCursor = 39018, kStrNone = 39119, kStrAnchorText = 43756, kStrPriceDiff = 63030;

bool Missing(int v) { return v == QV_MISSING; }
// Looser than a clock check: whatever is neither 0 nor missing passes, because trade dates such as
// 20240315 go through this test too.
bool TimeOk(int t) { return t != 0 && t != QV_MISSING; }
bool PriceOk(int p) { return p != 0 && p != QV_MISSING; }

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString ClockText(int t, bool minuteOnly) {
    // Takes seconds of the day. 34265 reads "09:31:05", or "09:31:00" with minuteOnly, which cuts
    // the seconds and does not round.
    if (t < 1 || Missing(t)) return CString("--:--:--");
    CString s;
    if (minuteOnly) s.Format("%02d:%02d:00", t / 3600, t / 60 % 60);
    else s.Format("%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return s;
}

CString VolumeText(CStockKey* key, double value, int field) {
    CString t;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &t, value, field, key->GetField(13),
                     key->GetField(128), nullptr, 0);
    return t;
}

CString UnitText(CStockKey* key) {
    CString unit;
    GetQuantityUnitText(key, &unit);
    return unit;
}

} // namespace

// ---- areas ----

int CTickChartWnd::ToolTickCount(CStockKey* key) { return GetTickCurrentIndex(key, m_nTradeTickKind); }

// The three ToolTick helpers read the trade series in minute mode as well. A tool point's timeKey
// is therefore a trade index in both modes and not a minute index.
int CTickChartWnd::ToolTickTime(CStockKey* key, int tick) { return GetTickField(key, m_nTradeTickKind, tick, kFldTime); }

int CTickChartWnd::ToolTickPrice(CStockKey* key, int tick) {
    return GetTickField(key, m_nTradeTickKind, tick, kFldPrice);
}

BOOL CTickChartWnd::ToolPriceScale(CStockKey* key, const CRect& area, CRect& upper, CRect& lower, int& top,
                                   int& bottom, int& ref, BOOL& single) {
    return CalcPriceScale(key, area, upper, lower, top, bottom, ref, single);
}

int CTickChartWnd::TradeDate(CStockKey* key) {
    // The field may hold a day written as yyyymmdd or a count of seconds. 20240315 is returned as
    // it stands, while 1710460800 is above the day range and is converted. The result 0 means no
    // date, which callers test with TimeOk.
    const int v = key ? GetField(key, 3) : QV_MISSING;
    if (!TimeOk(v) || v < 0) return 0;
    if (v >= 19000101 && v <= 29991231) return v;   // already a day
    // Seconds since 1970: the local day.
    const COleDateTime t(static_cast<time_t>(v));
    if (t.GetStatus() != COleDateTime::valid || t.GetYear() < 1900) return 0;
    return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
}

BOOL CTickChartWnd::GetToolAreas(Areas& a) {
    if (!GetAreas(nullptr, a)) return FALSE;
    // Tools must measure from where the curves of minute mode begin, so these areas lose the stub
    // on the left. The minimum keeps an area narrower than the stub from turning inside out; it
    // becomes empty instead.
    if (!m_bTickMode)
        for (int i : {kCurve, kPrice, kVolume, kTime})
            if (!a[i].IsRectEmpty()) a[i].left = std::min<LONG>(a[i].left + kStub, a[i].right);
    if (m_nVolMode != 1) a[kVolume].SetRectEmpty();   // an overlaid volume has no area of its own
    return TRUE;
}

namespace {

CRect AreaRectOf(const Areas& a, int area) {
    // These are the area numbers used by the methods of this file: 0 the prices, 1 the volume, 2
    // the indicator. An unknown number gives an empty rectangle, the same answer as for an area
    // that is not shown.
    switch (area) {
    case 0: return a[kPrice];
    case 1: return a[kVolume];
    case 2: return a[kInd];
    default: return CRect();
    }
}

} // namespace

BOOL CTickChartWnd::GetAreaRect(RECT* out, int) {
    Areas a;
    if (!out || !GetToolAreas(a) || a[kCurve].IsRectEmpty()) return FALSE;
    *out = a[kCurve];
    return TRUE;
}

int CTickChartWnd::GetAreaCount() { return 1 + (m_nVolMode != 0 ? 1 : 0) + (m_bShowInd ? 1 : 0); }

// The key is the area number plus one as text, so area 0 has "1". An unknown area still writes "1"
// but returns FALSE. FindAreaByKey is the inverse, and DrawToolFigures selects the figures of an
// area by this key.
BOOL CTickChartWnd::GetAreaKey(int area, CString* out) {
    const bool known = area >= 0 && area <= 2;
    if (out) out->Format("%d", known ? area + 1 : 1);
    return known ? TRUE : FALSE;
}

int CTickChartWnd::FindAreaByKey(const char* key, BOOL) {
    const CString k = key ? key : "";
    if (k == "1") return 0;
    if (k == "2") return 1;
    if (k == "3") return 2;
    return -1;
}

// Gives the part of an area that holds trades, with the indices of its first and last one. Both
// are -1 and the rectangle is empty when nothing can be placed. The index argument is the area
// number and matters for the volume, whose bars stand on whole minutes.
CRect CTickChartWnd::GetAreaDataRange(const CRect& area, int index, int& first, int& last) {
    first = last = -1;
    CStockKey* key = GetStockKey();
    const int n = ToolTickCount(key);
    if (!key || index < 0 || index > 2 || (m_bTickMode && (n <= 0 || m_nTickFirst < 0))) return CRect();
    CRect r(area);
    if (m_bTickMode) {
        // Tick mode begins at the first held trade, which stands at the area's left, so the right
        // edge alone has to be computed.
        first = m_nTickFirst;
        last = n - 1;
        r.right = TickIndexToX(area, last);
        return r;
    }
    // A volume bar stands at its minute's first second: a trade at 34265 is placed at 34260 in
    // area 1 and at its own time elsewhere.
    const auto xOf = [&](int t) { return TimeToX(area, index == 1 ? t - t % 60 : t, FALSE); };
    for (int i = n - 1; i >= 0; --i)
        if (const int t = ToolTickTime(key, i); TimeOk(t)) {
            last = i;
            r.right = xOf(t);
            break;
        }
    if (last < 0) return CRect();
    // This second scan cannot fail, because it may run up to last, which is known to have a time.
    // With a single timed trade left equals right and IsRectEmpty is true, so callers also compare
    // first with last before taking the range for empty.
    for (int i = 0; i <= last; ++i)
        if (const int t = ToolTickTime(key, i); TimeOk(t)) {
            first = i;
            r.left = xOf(t);
            break;
        }
    return r;
}

BOOL CTickChartWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    Areas a;
    if (area < 0 || area > 2 || !GetToolAreas(a)) return FALSE;
    // The output is optional: with null the call merely tells whether the area number is valid and
    // the layout available.
    if (out) {
        out->area = AreaRectOf(a, area);
        int first = 0, last = 0;
        out->bars = GetAreaDataRange(out->area, area, first, last);
        out->frequency = kTickFrequency;
    }
    return TRUE;
}

int CTickChartWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL nearest) {
    Areas a;
    if (!pt || !GetToolAreas(a)) return -1;
    // The frequency is set even if no area is hit and the result is -1; the rectangles are filled
    // in when there is an area.
    if (out) out->frequency = kTickFrequency;
    const CRect& curve = a[kCurve];
    int area = -1;
    if (curve.PtInRect(*pt)) {
        for (int i = 0; i < 3 && area < 0; ++i)
            if (AreaRectOf(a, i).PtInRect(*pt)) area = i;
    } else if (nearest) {
        const auto rows = [&](int i) {
            const CRect r = AreaRectOf(a, i);
            return !r.IsRectEmpty() && pt->y >= r.top && pt->y < r.bottom;
        };
        // With nearest set, a point outside the curve area still gets an area. Above it this is
        // the price area; below it, whichever shown area reaches down to the curve area's bottom.
        if (pt->y < curve.top) {
            area = 0;
        } else if (pt->y >= curve.bottom) {
            for (int i : {0, 2, 1})
                if (const CRect r = AreaRectOf(a, i); area < 0 && !r.IsRectEmpty() && r.bottom == curve.bottom) area = i;
        } else {
            // Beside the curve area the row decides, and a row in neither the price nor the
            // indicator area is given to the volume.
            area = rows(0) ? 0 : (rows(2) ? 2 : 1);
        }
    }
    if (area >= 0 && out) GetAreaInfo(area, out);
    return area;
}

// ---- scales ----

BOOL CTickChartWnd::PriceToPoint(double price, POINT& out, BOOL fill) {
    CStockKey* key = GetStockKey();
    Areas a;
    if (!key || !GetToolAreas(a)) return FALSE;
    const CRect& area = a[kPrice];
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    // Without a usable scale the point goes to the bottom row if fill is set, and the result is
    // FALSE. Only y is written by this method; x belongs to the caller.
    if (area.IsRectEmpty() || !ToolPriceScale(key, area, upper, lower, top, bottom, ref, single)) {
        if (fill) out.y = area.bottom - 1;
        return FALSE;
    }
    // The nudge away from zero undoes rounding errors before the cast cuts the fraction:
    // 12299.99999 becomes 12300 and not 12299.
    const int p = static_cast<int>(price < 0 ? price - 0.0001 : price + 0.0001);
    const BOOL inside = p >= bottom && p <= top ? TRUE : FALSE;
    // Off the scale the point stands on the nearer edge of the area.
    if (fill) out.y = PriceToY(std::clamp(p, bottom, top), upper, lower, ref, top, bottom, single != FALSE);
    return inside;
}

BOOL CTickChartWnd::YToToolPrice(double y, double& price) {
    // The counterpart of PriceToPoint for a pixel row. On FALSE the price is left as the caller
    // set it, which MoveToolPointAcross relies on for its fallback.
    CStockKey* key = GetStockKey();
    Areas a;
    if (!key || !GetToolAreas(a) || a[kPrice].IsRectEmpty()) return FALSE;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!ToolPriceScale(key, a[kPrice], upper, lower, top, bottom, ref, single)) return FALSE;
    price = YToPrice(y, upper, lower, ref, top, bottom, single != FALSE);
    return TRUE;
}

BOOL CTickChartWnd::YToToolVolume(double y, double& volume) {
    Areas a;
    // GetToolAreas empties the volume area unless the volume has an area of its own, so an
    // overlaid volume gives FALSE here.
    if (!GetToolAreas(a) || a[kVolume].IsRectEmpty()) return FALSE;
    BOOL linear = FALSE;
    const double maximum = VolumeScaleMaximum(nullptr, a[kVolume], linear);
    // A maximum of 0 or less means there is no scale to read a volume from.
    if (maximum <= 0) return FALSE;
    volume = tickchart::YToVolume(y, a[kVolume], linear != FALSE, maximum);
    return TRUE;
}

int CTickChartWnd::NearestMinuteTick(CStockKey* key, const CRect& area, int x, BOOL volume) {
    const int n = ToolTickCount(key);
    // Returns -1 if no trade has both a time and a price. For trades on the columns 100, 100 and
    // 104 and x = 101 the distances are 1, 1 and 3: the second trade replaces the first and the
    // third ends the scan.
    int best = -1, bestDistance = INT_MAX;
    for (int i = 0; i < n; ++i) {
        int t = ToolTickTime(key, i);
        if (!TimeOk(t) || !PriceOk(ToolTickPrice(key, i))) continue;
        // Volume distances are measured to the bar of the minute, in line with GetAreaDataRange
        // for area 1.
        if (volume) t -= t % 60;
        const int distance = std::abs(TimeToX(area, t, FALSE) - x);
        // Of the trades on one column the latest stands for it.
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        } else if (best >= 0) {
            break;   // the times only grow: past the nearest column
        }
    }
    return best;
}

// ---- points ----

BOOL CTickChartWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    // FALSE has two meanings here: with no scale, date or trades the output is untouched, while a
    // point outside the area's rows is filled in with the nearest row and still gives FALSE.
    CStockKey* key = GetStockKey();
    Areas a;
    if (!pt || !out || !key || area < 0 || area > 2 || !GetToolAreas(a)) return FALSE;
    const CRect rect = AreaRectOf(a, area);
    int first = -1, last = -1;
    const CRect data = GetAreaDataRange(rect, area, first, last);
    // An empty data rectangle is accepted if first equals last, since a single trade has a range
    // of no width.
    if (rect.IsRectEmpty() || (data.IsRectEmpty() && first != last)) return FALSE;
    const int date = TradeDate(key);
    if (!TimeOk(date)) return FALSE;
    const int n = ToolTickCount(key);
    int tick = -1, position = 0;
    if (m_bTickMode) {
        if (n <= 0 || m_nTickFirst < 0) return FALSE;
        if (pt->x < data.left) {
            tick = m_nTickFirst;
        } else if (pt->x > data.right) {
            tick = n - 1;
        } else {
            const int px = std::max(m_nPxPerTick, 1);
            // Half a slot is added before dividing, so the nearer trade is taken. With 4 pixels a
            // trade and rect.left = 100, x = 110 gives (9 + 2) / 4 = slot 2 and x = 111 gives slot
            // 3.
            const int slot = (pt->x - (rect.left + 1) + px / 2) / px;
            tick = std::clamp(m_nTickFirst + slot, m_nTickFirst, n - 1);
        }
        // In tick mode barIndex counts from the first held trade and timeKey from the start of the
        // series. In minute mode both are the trade index.
        position = tick - m_nTickFirst;
    } else {
        if (pt->x < data.left) tick = first;
        else if (pt->x > data.right) tick = last;
        else tick = NearestMinuteTick(key, rect, pt->x, area == 1);
        // If no trade near x has both time and price, the newest timed trade is used, else the
        // newest of all. With no trades tick stays -1 and the result is FALSE.
        if (tick < 0) tick = last >= 0 ? last : n - 1;
        position = tick;
    }
    // The last row is bottom - 1, as the bottom edge is outside the rectangle. A row changed by
    // the clamp is remembered in inside and makes the result FALSE.
    const int y = std::clamp(static_cast<int>(pt->y), static_cast<int>(rect.top), static_cast<int>(rect.bottom - 1));
    const bool inside = y == pt->y;
    // Starting from the caller's point keeps the members that are not set here, and *out changes
    // only once nothing can fail any more.
    ToolPoint p = *out;
    p.barIndex = position;
    p.tradeDate = date;
    p.timeKey = tick;
    if (area == 0) {
        double price = 0;
        if (!YToToolPrice(y, price)) return FALSE;
        p.value = price;
        p.open = p.high = p.low = p.close = static_cast<int>(price);
    } else {
        // Outside the price area a tool point's value is a pixel row and not a volume. Methods
        // that need the volume convert it with YToToolVolume.
        p.value = y;
        p.open = p.high = p.low = p.close = y;
    }
    *out = p;
    return tick >= 0 && inside ? TRUE : FALSE;
}

// The way back from a tool point to pixels. The result speaks of the column alone, while inside
// also requires the value to lie within the area's rows. The row is brought onto the area in
// either case.
BOOL CTickChartWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL clamp, BOOL* inside) {
    if (inside) *inside = FALSE;
    CStockKey* key = GetStockKey();
    Areas a;
    if (!out || !in || !key || area < 0 || area > 2 || !GetToolAreas(a)) return FALSE;
    const CRect rect = AreaRectOf(a, area);
    if (rect.IsRectEmpty()) return FALSE;
    const int n = ToolTickCount(key);
    const int index = in->timeKey;
    BOOL found = FALSE;
    if (m_bTickMode) {
        if (n <= 0 || m_nTickFirst < 0) return FALSE;
        if (index >= m_nTickFirst && index <= n - 1) {
            // Tick columns are measured in the price area whichever area is asked for, so a trade
            // has the same x in each.
            out->x = TickIndexToX(a[kPrice], index);
            found = TRUE;
        } else if (clamp) {
            // The point is moved to the nearest held trade for drawing, but found stays FALSE
            // because its own trade is not there.
            out->x = TickIndexToX(a[kPrice], std::clamp(index, m_nTickFirst, n - 1));
        }
    } else {
        if (index >= 0 && index < n) {
            int t = ToolTickTime(key, index);
            // The same rounding as for the volume bars, so a point in area 1 falls on the column
            // of its minute.
            if (area == 1 && TimeOk(t)) t -= t % 60;
            out->x = TimeToX(rect, t, FALSE);
            found = TRUE;
        } else if (clamp) {
            int first = -1, last = -1;
            const CRect data = GetAreaDataRange(rect, area, first, last);
            // In minute mode with clamp set, out->x is an input: the caller's column is tested and
            // then pulled into the range of the trades. It has to be set before the call.
            found = out->x >= a[kCurve].left && out->x < a[kCurve].right ? TRUE : FALSE;
            if (!data.IsRectEmpty() || first == last) out->x = std::clamp<LONG>(out->x, data.left, data.right);
        }
    }
    BOOL yInside = FALSE;
    if (area == 0) {
        // With fill set the row is written even for a price off the scale, on the nearer edge,
        // while yInside still reports FALSE.
        POINT p{out->x, 0};
        yInside = PriceToPoint(in->value, p, TRUE);
        out->y = p.y;
    } else {
        yInside = in->value >= rect.top && in->value < rect.bottom ? TRUE : FALSE;
        out->y = std::clamp(static_cast<int>(in->value), static_cast<int>(rect.top), static_cast<int>(rect.bottom - 1));
    }
    if (inside) *inside = found && yInside ? TRUE : FALSE;
    return found;
}

// In minute mode a trade index out of range gives FALSE and leaves out->x as it was, though the
// row may already have been written.
BOOL CTickChartWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (!out) return FALSE;
    // Tick-by-tick mode puts a trade outside the held ones on the nearer edge.
    return ToolPointToClient(area, out, in, m_bTickMode ? TRUE : FALSE, nullptr);
}

// Turns a stored anchor (day, trade index, value) into a tool point on the present data. An anchor
// off the held trades or off the scale is still filled in, moved to the nearest trade, but
// reported as FALSE.
BOOL CTickChartWnd::AnchorToToolPoint(int area, int, int date, int tick, double value, ToolPoint* out,
                                      BOOL* inside) {
    if (inside) *inside = FALSE;
    CStockKey* key = GetStockKey();
    Areas a;
    if (!out || date == 0 || !key || area < 0 || area > 2 || !GetToolAreas(a)) return FALSE;
    const int today = TradeDate(key);
    // The present day is written before the comparison, so the caller finds it in the point even
    // if the anchor belongs to another day.
    out->tradeDate = today;
    if (date != today) return FALSE;
    const int n = ToolTickCount(key);
    // The lowest index allowed is the first held trade in tick mode and 0 otherwise. It must not
    // exceed n - 1, since std::clamp needs its bounds in order.
    const int low = m_bTickMode ? m_nTickFirst : 0;
    if (n <= 0 || low < 0 || low > n - 1) return FALSE;
    const bool found = tick >= low && tick <= n - 1;
    int index = std::clamp(tick, low, n - 1);
    const CRect rect = AreaRectOf(a, area);
    BOOL valueInside = FALSE;
    int priceInt = static_cast<int>(value);
    if (area == 0) {
        POINT p{};
        valueInside = PriceToPoint(value, p, FALSE);
        // The trade's price, else that of the nearest earlier trade with one.
        int i = index;
        while (i >= 0 && !PriceOk(ToolTickPrice(key, i))) --i;
        // If the search ran below the held trades, the index stays and the value cut to an integer
        // stands in for the price.
        if (i >= low) {
            index = i;
            priceInt = ToolTickPrice(key, i);
        }
        int kind = 0, cls = 0;
        // On a scale of kind 4 the price is held within the chart's low and high. They are
        // compared first because std::clamp is undefined for a low above the high.
        if (ScaleKind(key, kind, cls) && kind == 4 && m_nLowPrice <= m_nHighPrice)
            priceInt = std::clamp(priceInt, m_nLowPrice, m_nHighPrice);
    } else {
        valueInside = !rect.IsRectEmpty() && value >= rect.top && value < rect.bottom ? TRUE : FALSE;
    }
    out->timeKey = index;
    out->barIndex = m_bTickMode ? index - m_nTickFirst : index;
    // The anchor's value is kept unchanged, even off the scale. The four prices carry the trade's
    // price and may differ from it.
    out->value = value;
    out->open = out->high = out->low = out->close = priceInt;
    const BOOL ok = found && valueInside ? TRUE : FALSE;
    if (inside) *inside = ok;
    return ok;
}

BOOL CTickChartWnd::IsToolPointVisible(ToolPoint* pt, int frequency, int area) {
    CStockKey* key = GetStockKey();
    Areas a;
    // Figures of another frequency are not shown on this chart, whatever trade index they carry.
    if (!pt || !key || area < 0 || area > 2 || frequency != kTickFrequency || !GetToolAreas(a)) return FALSE;
    const CRect rect = AreaRectOf(a, area);
    bool onAxis = false;
    if (m_bTickMode) {
        const int n = ToolTickCount(key);
        onAxis = m_nTickFirst >= 0 && pt->timeKey >= m_nTickFirst && pt->timeKey < n - 1;
    } else {
        // The trade lies between the first and the newest trade with a time.
        int first = -1, last = -1;
        GetAreaDataRange(rect, area, first, last);
        onAxis = first >= 0 && pt->timeKey >= first && pt->timeKey <= last;
    }
    if (!onAxis) return FALSE;
    if (area == 0) {
        POINT p{};
        // Called without fill, PriceToPoint serves as a pure range test and the point is thrown
        // away.
        return PriceToPoint(pt->value, p, FALSE);
    }
    return !rect.IsRectEmpty() && pt->value > rect.top && pt->value <= rect.bottom ? TRUE : FALSE;
}

BOOL CTickChartWnd::IsAnchorOnLatestTick(int area, int date, int tick) {
    CStockKey* key = GetStockKey();
    if (!key || area < 0 || area > 2) return FALSE;
    const int today = TradeDate(key);
    const int n = ToolTickCount(key);
    // Both the day and the index must match, since the same index may exist on another day. The
    // answer feeds SetFollowLatest, so an empty series must not count as the newest trade.
    return TimeOk(today) && today == date && n > 0 && tick == n - 1 ? TRUE : FALSE;
}

// ---- arrow-key steps ----

int CTickChartWnd::AreaBeyond(int area, BOOL upwards) const {
    // The areas stand in the order price, volume, indicator from top to bottom, and those not
    // shown are stepped over: with an overlaid volume the way down from 0 leads to 2. The same
    // number comes back if there is no area that way, which callers detect by comparing.
    const bool ownVolume = m_nVolMode == 1;
    const bool ind = m_bShowInd != FALSE;
    switch (area) {
    case 0: return upwards ? 0 : (ownVolume ? 1 : (ind ? 2 : 0));
    case 1: return upwards ? 0 : (ind ? 2 : 1);
    case 2: return upwards ? (ownVolume ? 1 : 0) : 2;
    default: return area;
    }
}

// Positive steps move down the screen and so to lower prices. The first step uses one pair of
// lookups and the rest another. Steps must not be 0, which would still move up once; the caller in
// this file tests for that.
int CTickChartWnd::StepPrice(CStockKey* key, double price, int steps, double& out) {
    // Whole tick steps from the integer part; the fraction stays where
    // the tick is one unit.
    int p = static_cast<int>(price);
    const double fraction = price - p;
    const bool down = steps > 0;
    p = down ? key->FindLowerPrice1(p) : key->FindUpperPrice1(p);
    // One step is already done, so 3 steps run this loop twice. A missing price ends it early, and
    // the result is then missing with out untouched.
    for (int i = 1; i < std::abs(steps) && !Missing(p); ++i) p = down ? key->FindLowerPrice(p) : key->FindUpperPrice(p);
    if (Missing(p)) return QV_MISSING;
    out = p;
    // With a tick of one unit, a step from 100.4 that lands on 99 gives 99.4; with a larger tick
    // it gives 99.
    if (key->FindSpread(p) == 1) out += fraction;
    return p;
}

BOOL CTickChartWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int tickStep, int valueStep) {
    return MoveToolPointAcross(area, in, out, tickStep, valueStep, nullptr);
}

// Moves a point by trades or by value and tells in where if the step leads into the neighbouring
// area. In areas 0 and 1 a trade step takes precedence over a value step; in area 2 the trade step
// is ignored. The work is done on a copy and the result tells whether the point changed.
BOOL CTickChartWnd::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int tickStep, int valueStep,
                                        ToolStepArea* where) {
    // Filled before the checks, so that a failed call leaves no old answer in it.
    if (where) *where = ToolStepArea{area, FALSE, FALSE};
    CStockKey* key = GetStockKey();
    Areas a;
    if (!in || !out || !key || area < 0 || area > 2 || !GetToolAreas(a)) return FALSE;
    const CRect rect = AreaRectOf(a, area);
    if (rect.IsRectEmpty()) return FALSE;
    // The copy is what the result is compared with, and it keeps the method right if in and out
    // are the same point.
    const ToolPoint before = *in;
    ToolPoint p = before;
    const int n = ToolTickCount(key);
    const auto priceOf = [&](int i) { return ToolTickPrice(key, i); };
    int kind = 0, cls = 0;
    const bool percent = ScaleKind(key, kind, cls) && kind == 4 && m_nLowPrice <= m_nHighPrice;
    // The order of the two limits was tested in percent, so this clamp is defined; without percent
    // the price passes unchanged.
    const auto fitted = [&](int price) { return percent ? std::clamp(price, m_nLowPrice, m_nHighPrice) : price; };
    if (tickStep != 0 && (area == 0 || area == 1)) {
        int first = -1, last = -1;
        GetAreaDataRange(rect, area, first, last);
        if (first < 0 || last < first) return FALSE;
        int index = std::clamp(before.timeKey, first, last);
        if (m_bTickMode) {
            // The step counts from the point's own index here, and the clamp keeps it on the held
            // trades, so a large step stops at the end.
            index = std::clamp(before.timeKey + tickStep, std::max(m_nTickFirst, 0), n - 1);
            p.barIndex = index - m_nTickFirst;
            // A trade without a price moves the point sideways and leaves its value.
            if (area == 0 && PriceOk(priceOf(index))) p.value = priceOf(index);
        } else if (area == 1) {
            // The volume bars stand a minute apart: trades of the same
            // minute are passed over.
            const int t0 = ToolTickTime(key, index);
            // For a trade at 34265 this is 34260. Stepping right, a trade at 34290 lies in the
            // same minute and is passed over, and one at 34321 belongs to 34320, 60 seconds on,
            // and ends the loop.
            const int minute0 = TimeOk(t0) ? t0 - t0 % 60 : 0;
            int i = index;
            for (;;) {
                const int next = i + tickStep;
                // At the end of the range the last trade reached is kept, even if it is still in
                // the starting minute.
                if (next < first || next > last) break;
                i = next;
                const int t = ToolTickTime(key, i);
                if (TimeOk(t) && std::abs((t - t % 60) - minute0) >= 60) break;
            }
            index = i;
            p.barIndex = index;
        } else {
            const int dir = tickStep > 0 ? 1 : -1;
            // The full step is taken at once; the two loops after it go on singly in the same
            // direction. They stop at first or last, so neither can leave the range.
            int i = std::clamp(index + tickStep, first, last);
            while (i > first && i < last && !TimeOk(ToolTickTime(key, i))) i += dir;
            // Trades on the column the step began on are passed over: a step
            // moves the point on the screen.
            const auto xOf = [&](int k) { return TimeToX(rect, ToolTickTime(key, k), FALSE); };
            const int x0 = xOf(index);
            while (i > first && i < last && xOf(i) == x0) i += dir;
            index = std::clamp(i, first, last);
            p.barIndex = index;
            // The point jumps to the trade's price, held within the scale's limits if it is the
            // scale of kind 4.
            if (PriceOk(priceOf(index))) p.value = fitted(priceOf(index));
        }
        p.timeKey = index;
    } else if (valueStep != 0) {
        int next = area;
        if (area == 0) {
            POINT at{};
            // With fill set, a value off the scale is taken to stand on the edge row, so the edge
            // test below also catches points that have left the scale.
            PriceToPoint(before.value, at, TRUE);
            CRect upper, lower;
            int top = 0, bottom = 0, ref = 0;
            BOOL single = TRUE;
            if (!ToolPriceScale(key, a[kPrice], upper, lower, top, bottom, ref, single)) return FALSE;
            const bool down = valueStep > 0;
            double price = before.value;
            int y = at.y;
            if ((down && at.y >= rect.bottom - 1) || (!down && at.y <= rect.top)) {
                // On the edge row already: the point stays, asking for the area beyond.
                next = AreaBeyond(area, down ? FALSE : TRUE);
            } else {
                const int stepped = StepPrice(key, before.value, valueStep, price);
                if (Missing(stepped)) return FALSE;
                // A price under the scale asks for the area below. Beyond the top the price is
                // just clamped, since the price area is the uppermost one.
                if (price < bottom) next = AreaBeyond(area, FALSE);
                price = std::clamp(price, static_cast<double>(bottom), static_cast<double>(top));
                y = PriceToY(static_cast<int>(price), upper, lower, ref, top, bottom, single != FALSE);
                // A price tick may be less than a pixel high. From row 120 a step down that maps
                // to 120 again is moved to 121, so each key press is seen.
                if (down && y < at.y + 1) y = at.y + 1;
                if (!down && y > at.y - 1) y = at.y - 1;
                y = std::clamp(y, static_cast<int>(rect.top), static_cast<int>(rect.bottom - 1));
                // The value is read back from the final row, so that it agrees with where the
                // point is drawn; the stepped price remains if the row cannot be converted.
                double fromY = price;
                if (YToToolPrice(y, fromY)) price = fromY;
            }
            p.value = price;
        } else {
            // In the other areas the value is a row and the step counts pixels. With top = 300, a
            // step of -2 from 302 gives 300, which is below 301: the area above is asked for and
            // the point stops at 301.
            double v = before.value + valueStep;
            if (v < rect.top + 1) next = AreaBeyond(area, TRUE);
            else if (v > rect.bottom - 1) next = AreaBeyond(area, FALSE);
            p.value = std::clamp(v, static_cast<double>(rect.top + 1), static_cast<double>(rect.bottom - 1));
        }
        // This is filled even if the point itself stays, as on an edge row, where the method then
        // returns FALSE. Callers have to look at where as well as at the result.
        if (where && next != area) {
            where->area = next;
            if (valueStep > 0) where->intoBelow = TRUE;
            else where->intoAbove = TRUE;
        }
    }
    // Day and prices are renewed only for a point that moved. In the price area a trade without a
    // price cancels the move, and the old point is handed back.
    if (!(p == before)) {
        p.tradeDate = TradeDate(key);
        if (area == 0) {
            const int price = p.timeKey >= 0 && p.timeKey < n ? priceOf(p.timeKey) : QV_MISSING;
            if (PriceOk(price)) {
                p.open = p.high = p.low = p.close = fitted(price);
            } else {
                p = before;
            }
        } else {
            p.open = p.high = p.low = p.close = static_cast<int>(p.value);
        }
    }
    SetFollowLatest(IsAnchorOnLatestTick(area, before.tradeDate, before.timeKey));
    *out = p;
    return p == before ? FALSE : TRUE;
}

// ---- texts ----

void CTickChartWnd::FormatToolPoint(int area, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key || (area != 0 && area != 1)) return;
    const int i = pt->timeKey;
    const int kind = m_nTradeTickKind;
    CString time, price, open, high, low, ref;
    GetTickFieldString(key, kind, i, kFldTime, time, m_bTickMode ? 0 : 1);
    GetTickFieldString(key, kind, i, kFldPrice, price, 0);
    int volume = GetTickField(key, kind, i, kFldVolume);
    // A missing or negative amount is shown as 0, so the text has no gap where the format expects
    // a number.
    if (Missing(volume) || volume < 0) volume = 0;
    int total = GetTickField(key, kind, i, kFldTotal);
    if (Missing(total) || total < 0) total = 0;
    GetFieldString(key, 7, open, 0);
    GetFieldString(key, 8, high, 0);
    GetFieldString(key, 9, low, 0);
    GetFieldString(key, 6, ref, 0);
    const CString format = Load(kStrAnchorText);
    // If the string resource cannot be loaded, the output keeps what it had.
    if (format.IsEmpty()) return;
    // The nine strings must agree with the placeholders of the resource in number and order, which
    // the compiler cannot check. They are passed as plain pointers because of the variable
    // argument list; the temporaries live until the call ends.
    out->Format(format, key->GetName().GetString(), time.GetString(), price.GetString(),
                VolumeText(key, volume, kFldVolume).GetString(), open.GetString(), high.GetString(), low.GetString(),
                ref.GetString(), VolumeText(key, total, kFldTotal).GetString());
}

// In area 0 value is a price, in area 1 a pixel row. The two output texts are set at the end, so a
// FALSE result leaves them unchanged. There are no texts for area 2.
BOOL CTickChartWnd::FormatAreaValue(int area, CStockKey* key, double value, int tick, CString& valueText,
                                    CString& timeText, BOOL unit) {
    if (!key || area < 0 || area > 1) return FALSE;
    CTickModeData* data = GetHostModeData();
    CString text;
    if (area == 0) {
        if (unit) {
            key->GetPriceString(static_cast<int>(value), text, 1);
        } else {
            if (!data) return FALSE;
            const int type = key->GetSymbolType();
            int ref = 0;
            // Ratio labels need a reference price; without one the text falls through to the plain
            // price formats.
            if (data->GetYLabel() == 2 && GetRefPrice(key, ref)) {
                key->GetPriceChangeRatioString(static_cast<int>(value), ref, text, 0);
            } else if (type == 2 || type == 3 || type == 4 || type == 15) {
                // Index-like prices read with one more decimal than their scale.
                FormatQuoteValueFine(key->GetID(), type, key->GetSubType(), &text, value, kFldPrice, GetField(key, 13),
                                     GetField(key, 128));
            } else {
                FormatPrice(key, value, text);
            }
        }
    } else {
        double volume = 0;
        // The row is turned into a volume by the scale now in force, so the same point reads
        // differently once the scale has changed.
        if (!data || !YToToolVolume(value, volume)) return FALSE;
        text = VolumeText(key, volume, kFldVolume);
        if (unit) text += UnitText(key);
    }
    valueText = text;
    GetTickFieldString(key, m_nTradeTickKind, tick, kFldTime, timeText, 0);
    return TRUE;
}

// ---- value windows ----

CFont* CTickChartWnd::GetToolValueFont() {
    CFontRef* font = GetChartFont(1);
    return font ? font->GetFont() : nullptr;
}

// The meaning of x and y depends on centreX: if set, x is the middle and y the top, as for the
// time below the chart; otherwise x is the right edge and y the middle, as for the value beside
// it.
void CTickChartWnd::PlaceValueWnd(CToolYValueWnd* wnd, const CString& text, int x, int y, BOOL centreX, int minWidth) {
    CFont* font = GetToolValueFont();
    if (!wnd || !wnd->GetSafeHwnd() || !font) return;
    wnd->SetColorSet(GetColorScheme());
    CString old;
    wnd->GetWindowText(old);
    wnd->SetWindowText(text);
    RECT size{};
    wnd->CalcTextRect(font, &size);   // also the font the window paints with
    // A hidden window of no size measures nothing: the chart's font does.
    const CSize measured = GetChartFont(1)->CalcTextSizeCached(nullptr, text);
    // The larger of both measurements plus 4 pixels, but at least minWidth. Widths of 50 and 53
    // with a minimum of 40 give 57, and centred on x = 200 the left edge is 200 - 28 = 172.
    const int w = std::max<int>(std::max<int>(size.right, measured.cx) + 4, minWidth);
    const int h = std::max<int>(size.bottom, measured.cy);
    const int left = centreX ? x - w / 2 : x - w;
    const int top = centreX ? y : y - h / 2;
    CRect now;
    wnd->GetWindowRect(&now);
    ScreenToClient(&now);
    const bool shown = (wnd->GetStyle() & WS_VISIBLE) != 0;
    // A window that already shows this text at this place is left alone, which saves a move and a
    // repaint on each mouse move.
    if (old == text && shown && now.left == left && now.top == top && now.Width() == w) return;
    wnd->SetWindowPos(nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    wnd->Invalidate(TRUE);
}

void CTickChartWnd::ShowValueCaption(double, int area, const ToolPoint& pt, COLORREF, BOOL show) {
    // The point is kept even if the windows are being hidden; OnToolActivate later reads its
    // timeKey.
    m_ptTool = pt;
    const auto hide = [](CToolYValueWnd* wnd) {
        if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE)) wnd->ShowWindow(SW_HIDE);
    };
    if (!show) {
        hide(m_wndYValueL);
        hide(m_wndYValueR);
        return;
    }
    CStockKey* key = GetStockKey();
    Areas a;
    if (area < 0 || area > 1 || !key || !GetChartFont(1) || !GetToolAreas(a)) return;
    ToolPoint copy = pt;
    POINT at{};
    // A point whose trade is not on the chart hides both windows. The check above, for area 2 or a
    // missing font, returns and leaves them as they are.
    if (!ToolPointToPoint(area, &copy, &at)) {
        hide(m_wndYValueL);
        hide(m_wndYValueR);
        return;
    }
    CString value, time;
    if (!FormatAreaValue(area, key, pt.value, pt.timeKey, value, time, FALSE)) return;
    PlaceValueWnd(m_wndYValueL, time, at.x, a[kTime].top, TRUE, 0);
    // The value window covers the price labels it stands on.
    const CRect& labels = a[kPriceLabel];
    // The right edge ends 3 pixels before the curves and the least width reaches back to the
    // labels' left edge. With the curves at 60 and the labels from 5 on, that is 60 - 3 - 5 = 52.
    PlaceValueWnd(m_wndYValueR, value, a[kCurve].left - 3, at.y, FALSE,
                  labels.IsRectEmpty() ? 0 : a[kCurve].left - 3 - labels.left);
    // Paints whatever part of the chart is waiting for a repaint now and not after the queued
    // messages.
    UpdateWindow();
}

// ---- the data inspector's rows ----

COLORREF CTickChartWnd::PriceColor(int ref, int price) {
    // The colour indices are shared with SignColor and TickDirectionColor: 28 for up, 29 for down,
    // 27 for unchanged or unknown. A reference of 0 counts as unknown.
    if (ref == 0 || Missing(ref) || Missing(price)) return SchemeColor(27);
    return SchemeColor(ref < price ? 28 : (ref == price ? 27 : 29));
}

COLORREF CTickChartWnd::SignColor(int value) {
    if (value == 0 || Missing(value)) return SchemeColor(27);
    return SchemeColor(value > 0 ? 28 : 29);
}

COLORREF CTickChartWnd::TickDirectionColor(CStockKey* key, int tick) {
    if (!key || tick < 0) return SchemeColor(27);
    const int type = key->GetSymbolType();
    // For these symbol types the direction comes from the price of the trade before. The first
    // trade is compared with itself and so is flat.
    if (type == 2 || type == 3 || type == 4 || type == 11) {
        const int now = ToolTickPrice(key, tick);
        const int before = ToolTickPrice(key, std::max(tick - 1, 0));
        if (Missing(now) || Missing(before) || now == before) return SchemeColor(27);
        return SchemeColor(now > before ? 28 : 29);
    }
    const int side = GetTickField(key, m_nTradeTickKind, tick, kFldSide);
    // Other types go by the trade's side field: 50 is coloured as up and 49 as down, and other
    // values, a missing one included, are flat.
    return SchemeColor(side == 50 ? 28 : (side == 49 ? 29 : 27));
}

int CTickChartWnd::FillTickRows(int tick, CStockKey* key, InspectItem* rows, int max, BOOL cursorRow, double cursor,
                                BOOL priceArea, const CRect& volumeArea) {
    if (!key || !rows || max <= 0) return 0;
    int count = 0;
    const auto row = [&](UINT label, const CString& value, COLORREF colour) {
        // Rows beyond the caller's array are dropped silently, so the returned count cannot exceed
        // max and later rows need no check of their own.
        if (count >= max) return;
        rows[count].Label = Load(label);
        rows[count].Value = value;
        rows[count].Color = colour;
        ++count;
    };
    const COLORREF flat = SchemeColor(27);
    const CString none = Load(kStrNone);
    // A tick of -1 still produces the rows, with placeholders as values, so the inspector keeps
    // its layout when there is no trade under the cursor.
    const bool has = tick >= 0;
    const int kind = m_nTradeTickKind;
    const int time = has ? GetTickField(key, kind, tick, kFldTime) : QV_MISSING;
    row(kStrName, key->GetName(), flat);
    row(kStrTime, ClockText(time, false), flat);
    CString text;
    if (has) {
        GetTickFieldString(key, kind, tick, kFldPrice, text, 1);
        row(kStrPrice, text, PriceColor(GetField(key, 6), GetTickField(key, kind, tick, kFldPrice)));
        // The sign of the change colours both the change and the ratio row, so the two cannot
        // disagree.
        const COLORREF sign = SignColor(GetTickField(key, kind, tick, kFldChange));
        if (Missing(GetTickFieldString(key, kind, tick, kFldChange, text, 0))) text = "--";
        row(kStrChange, text, sign);
        if (Missing(GetTickFieldString(key, kind, tick, kFldRatio, text, 0))) text = "--";
        row(kStrChangeRatio, text, sign);
    } else {
        for (UINT id : {kStrPrice, kStrChange, kStrChangeRatio}) row(id, none, flat);
    }
    if (m_nVolMode != 0) {
        const CString unit = UnitText(key);
        if (has) {
            row(kStrVolume, VolumeText(key, GetTickField(key, kind, tick, kFldVolume), kFldVolume) + unit,
                TickDirectionColor(key, tick));
            row(kStrTotalVolume, VolumeText(key, GetTickField(key, kind, tick, kFldTotal), kFldTotal) + unit,
                flat);
        } else {
            row(kStrVolume, none, flat);
            row(kStrTotalVolume, none, flat);
        }
        if (!m_bTickMode) {
            row(kStrMinute, time < 0 ? CString("--:--:--") : ClockText(time, true), flat);
            // The minute record the trade belongs to (minute records carry
            // the minute's first second).
            int minuteTick = -1;
            if (has && TimeOk(time)) {
                // For a trade at 34265 this is 34260. The scan from the newest record passes 34380
                // and 34320 and stops at 34260; if that minute has no record it stops at 34200 and
                // minuteTick stays -1.
                const int minute = time - time % 60;
                for (int i = GetTickCurrentIndex(key, m_nMinuteTickKind) - 1; i >= 0; --i) {
                    const int t = GetTickField(key, m_nMinuteTickKind, i, kFldTime);
                    if (Missing(t)) continue;
                    if (t - t % 60 == minute) minuteTick = i;
                    if (t <= minute) break;
                }
            }
            if (minuteTick < 0) {
                row(kStrMinuteVolume, none, flat);
            } else {
                int v = GetTickField(key, m_nMinuteTickKind, minuteTick, kFldMinuteVolume);
                // A record without a minute volume falls back on its plain volume field. If both
                // are missing the row shows "--", unlike the placeholder for a minute that has no
                // record.
                if (Missing(v)) v = GetTickField(key, m_nMinuteTickKind, minuteTick, kFldVolume);
                CString value = "--";
                if (!Missing(v)) {
                    if (key->GetSymbolType() == 12) value.Format("%d", v);
                    else value = VolumeText(key, v, kFldVolume);
                    // An amount above 0 gets a plus sign, which sets this row apart from the
                    // trade's own volume above.
                    if (v > 0) value = CString("+") + value;
                }
                row(kStrMinuteVolume, value + unit, flat);
            }
        }
    }
    // The price difference of a future (not a spread) while its bars are
    // shown: the value of the trade's point of the difference series.
    if (CTickModeData* data = GetHostModeData();
        data && data->GetShowPriceDiff() && !data->GetSymbolID().IsEmpty() && HasPriceDiff(key)) {
        // The placeholder stays if no point of the series belongs to the trade; "--" means that
        // there is a point but its value is missing.
        CString value = none;
        int at = time, point = -1;
        if (has && TimeOk(at) && FindPriceDiffPoint(key, at, point)) {
            const int diff = GetPriceDiffPoints()[static_cast<size_t>(point)].second;
            value = "--";
            if (!Missing(diff)) key->GetBaseDifString(diff, value);
        }
        row(kStrPriceDiff, value, flat);
    }
    if (cursorRow) {
        CTickModeData* data = GetHostModeData();
        if (priceArea) {
            if (data) {
                // The same nudge as in PriceToPoint, so the row shows the price at which the point
                // is drawn.
                const int price = static_cast<int>(cursor < 0 ? cursor - 0.0001 : cursor + 0.0001);
                const int ref = GetField(key, 6);
                if (data->GetYLabel() == 2) key->GetPriceChangeRatioString(price, ref, text, 0);
                else key->GetPriceString(price, text, 1);
                row(kStrCursor, text, PriceColor(ref, price));
            }
        } else if (!volumeArea.IsRectEmpty()) {
            double volume = 0;
            // The cursor value is a pixel row in this area. If it cannot be converted the row is
            // left out.
            if (YToToolVolume(cursor, volume)) row(kStrCursor, VolumeText(key, volume, kFldVolume) + UnitText(key), flat);
        }
    }
    return count;
}

int CTickChartWnd::FillBenchmarkRows(int count, CStockKey* key, int time, InspectItem* rows, int max) {
    Areas a;
    // The rows are appended after those of the chart's own symbol. With nothing to add, the count
    // comes back unchanged and can be returned as it is.
    if (!key || !rows || !IsBenchmarkShown() || !GetToolAreas(a) || a[kPrice].IsRectEmpty()) return count;
    const auto row = [&](UINT label, const CString& value, COLORREF colour) {
        if (count >= max) return;
        rows[count].Label = Load(label);
        rows[count].Value = value;
        rows[count].Color = colour;
        ++count;
    };
    const CString none = Load(kStrNone);
    const int date = GetField(key, 3);
    const auto& list = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    for (size_t i = 0; i < list.size(); ++i) {
        CStockKey* bench = list[i].get();
        // A benchmark is compared on the same trading day and only if it trades together with the
        // symbol; one that fails is left out altogether, name included.
        if (!bench || GetField(bench, 3) != date || !BenchTradesWith(key, bench)) continue;
        const int n = GetTickCurrentIndex(bench, m_nTradeTickKind);
        int tick = -1;
        // Trades of two symbols do not share indices, so they are matched by time: the benchmark's
        // latest trade not after the given time. In tick mode the search keeps to the range shown
        // for the benchmark.
        if (n > 0 && TimeOk(time)) {
            int first = 0, last = n - 1;
            if (!m_bTickMode || GetShownTickRange(bench, n, first, last)) tick = LastTickNotAfter(bench, first, last, time);
        }
        // The colour follows the place in the list and not the row count, so a benchmark left out
        // does not shift the colours of the others.
        row(kStrName, bench->GetName(), GetRampColor(GetColorScheme(), static_cast<int>(i)));
        if (tick < 0) {
            row(kStrPrice, none, SchemeColor(27));
            row(kStrChangeRatio, none, SchemeColor(27));
            continue;
        }
        CString text;
        GetTickFieldString(bench, m_nTradeTickKind, tick, kFldPrice, text, 1);
        row(kStrPrice, text, PriceColor(GetField(bench, 6), GetTickField(bench, m_nTradeTickKind, tick, kFldPrice)));
        if (Missing(GetTickFieldString(bench, m_nTradeTickKind, tick, kFldRatio, text, 0))) text = "--";
        row(kStrChangeRatio, text, SignColor(GetTickField(bench, m_nTradeTickKind, tick, kFldChange)));
    }
    return count;
}

int CTickChartWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    Areas a;
    if (!items || max <= 0 || !key || area < 0 || area > 2 || !GetToolAreas(a)) return 0;
    int tick = -1, time = 0;
    // A point without a day means no trade: tick stays -1, and the rows are still made, with
    // placeholders.
    if (pt.tradeDate != 0) {
        tick = pt.timeKey;
        if (m_bTickMode) {
            // Tick mode takes the time kept for the slot and reads the trade itself if the slot is
            // outside the array.
            const int slot = pt.barIndex;
            time = slot >= 0 && slot < static_cast<int>(m_arrTickTimes.size()) ? m_arrTickTimes[static_cast<size_t>(slot)]
                                                                               : ToolTickTime(key, tick);
        } else {
            time = ToolTickTime(key, pt.barIndex);
        }
        // Invalidates the index but keeps the time, so the benchmark rows can still be looked up.
        if (tick < 0 || tick >= ToolTickCount(key)) tick = -1;
    }
    const int count =
        FillTickRows(tick, key, items, max, area == 0 || area == 1, pt.value, area == 0 ? TRUE : FALSE, a[kVolume]);
    return FillBenchmarkRows(count, key, time, items, max);
}

// ---- following the newest trade ----

BOOL CTickChartWnd::TrackLatestTick(BOOL attach) {
    CStockKey* key = GetStockKey();
    CToolMgr* mgr = GetToolMgr();
    const int date = key ? TradeDate(key) : 0;
    if (!key || !TimeOk(date)) return FALSE;
    int index = -1;
    // If no trade has a price, the tools are told of index -1 with the missing value, and
    // following is still switched on.
    double price = kMissingQuoteValue;
    for (int i = ToolTickCount(key) - 1; i >= 0; --i)
        if (const int p = ToolTickPrice(key, i); PriceOk(p)) {
            index = i;
            price = p;
            break;
        }
    // Attaching comes before the update, so that the tool manager is already tied to this window
    // when the new value reaches it.
    if (attach) AttachTool();
    if (mgr) {
        mgr->UpdateValue(this, TRUE, price, date, index);
        mgr->EndUpdate(this, TRUE);
    }
    SetFollowLatest(TRUE);
    return TRUE;
}

void CTickChartWnd::TellPaneOfTick(int tick) {
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->BroadcastCursorTick(tick);
}

void CTickChartWnd::OnToolObjectSelect(int area, int, int date, int tick, double) {
    // Picking the newest trade makes the tool follow later ones; picking an older trade keeps it
    // where it is.
    SetFollowLatest(IsAnchorOnLatestTick(area, date, tick));
    CToolMgr* mgr = GetToolMgr();
    // The pane is told of the trade only while the inspector is the current tool, and not for a
    // point without a trade.
    if (mgr && mgr->GetCurrentToolID() == kInspectorTool && tick >= 0) TellPaneOfTick(tick);
}

// ---- tools on this window ----

BOOL CTickChartWnd::IsToolTarget() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    // This decides whether the window passes mouse moves and keys on to the tool; see OnMouseMove
    // and OnKeyDown.
    return pane && pane->GetToolTarget() == this ? TRUE : FALSE;
}

BOOL CTickChartWnd::IsOnActivePage() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane) return FALSE;
    CPaneWnd* active = pane->GetActivePaneOfPage();
    // A page that names no active pane counts as having this one active.
    return !active || active == pane ? TRUE : FALSE;
}

BOOL CTickChartWnd::CanUseTool(int toolId) {
    // Tool 0 is allowed without the subchart, but a closed market refuses it like the others. The
    // base class has the last word.
    if (toolId != 0 && !IsSubchartAvailable()) return FALSE;
    if (IsMarketClosed()) return FALSE;
    return CToolPaneBase::CanUseTool(toolId);
}

void CTickChartWnd::OnToolActivate(BOOL active) {
    if (active) {
        // An unfinished tool is cancelled before the new one is attached and put on the newest
        // trade. The pane is told afterwards, from m_ptTool, the point last given to
        // ShowValueCaption.
        CancelTool();
        AttachTool();
        TrackLatestTick(TRUE);
        CToolMgr* mgr = GetToolMgr();
        if (mgr && mgr->GetCurrentToolID() == kInspectorTool) TellPaneOfTick(m_ptTool.timeKey);
    }
    // Deactivating does no more than end the following of new trades.
    SetFollowLatest(active);
}

void CTickChartWnd::DrawToolFigures(CDC* pDC) {
    CPaneRecord* record = GetPaneData();
    Areas a;
    if (!pDC || !record || record->GetToolCount() == 0 || !GetToolAreas(a)) return;
    // Figures are drawn over the price and the volume area, not over the indicator. An overlaid
    // volume has an empty rectangle here and is skipped.
    for (int area = 0; area < 2; ++area) {
        const CRect r = AreaRectOf(a, area);
        if (r.IsRectEmpty()) continue;
        CRgn clip;
        // Each area clips its own figures, so a line running off the prices does not continue into
        // the volume.
        clip.CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CString key;
        GetAreaKey(area, &key);
        DrawShapeObjects(pDC, kTickFrequency, key, &clip);
        DrawToolObjects(pDC, kTickFrequency, key, &clip);
    }
    // Takes the clipping off the device context entirely; a clip region set by the caller before
    // this method is not restored.
    pDC->SelectClipRgn(nullptr);
}

// ---- mouse and keys ----

void CTickChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    CToolMgr* mgr = GetToolMgr();
    // Without a tool manager the click ends here and does not reach the base class either.
    if (!mgr) return;
    // The window has to become the tool target before the base class handles the click, because
    // routing depends on it.
    TakeToolTarget();
    CToolPaneBase::OnLButtonDown(flags, point);
}

void CTickChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    // In the curve area the data inspector goes on or off for the parent
    // pane (the inspector command), unless the symbol's data are closed to
    // the user.
    Areas a;
    // The inspector command runs on the parent pane before the base class gets the double click,
    // which it receives in any case.
    if (GetToolAreas(a) && a[kCurve].PtInRect(point) && !IsMarketClosed())
        if (CWnd* pane = GetParentPane()) CInspectorCommand().Execute(pane);
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

void CTickChartWnd::OnMouseMove(UINT flags, CPoint point) {
    CTickChildWnd::OnMouseMove(flags, point);
    // The tool sees a move only in the window that is the target, while the balloon over the CDP
    // levels works in any window that shows them.
    if (IsToolTarget()) RouteMouseToTool(WM_MOUSEMOVE, flags, point);
    if (CTickModeData* data = GetHostModeData(); data && data->GetShowCDP()) UpdateCDPBalloon(point);
}

void CTickChartWnd::OnShowWindow(BOOL show, UINT status) {
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->OnChildShow(this, show);
    CTickChildWnd::OnShowWindow(show, status);
}

BOOL CTickChartWnd::IsMouseInside() {
    // The cursor and the window rectangle are both in screen coordinates, so no conversion is
    // needed. The result is FALSE without a window or if the cursor cannot be read.
    if (!GetSafeHwnd()) return FALSE;
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    return rect.PtInRect(cursor);
}

void CTickChartWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // A key used by the tool stops here. Otherwise the default window procedure handles the
    // current message with its original parameters.
    if (IsToolTarget() && RouteKeyDownToTool(key, repeat, flags)) return;
    Default();
}
