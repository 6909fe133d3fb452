// The Hong Kong page's intraday tick chart as a drawing-tool host: its two
// areas (0 the price area, key "1"; 1 the volume area, key "2"), points of
// the chart from and to pixels, key moves of a point, the data window's rows
// and status text, and the value and time labels of the cross-hair.
#include "panes/tick/chart/tickcharthkmodule.h"
#include "panes/tick/hk/tickhkmodules.h"

#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "panes/tick/chart/tickkfreq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each trade read in these methods passes kTrades as the series, and the other three are field
// numbers within it. Times in field 47 are seconds since midnight, as HhMmSs and the minute
// arithmetic below take them.
constexpr int kTrades = 1;
constexpr int kTime = 47;
constexpr int kPrice = 48;
constexpr int kVolume = 51;

bool Missing(int v) { return v == QV_MISSING; }
// Entries in the series can be empty, so scans have to step over them. An entry counts only with a
// time that is neither 0 nor missing and a price other than 0.
bool ValidTick(CStockKey* key, int i) {
    const int t = key->GetTickField(kTrades, i, kTime);
    return t != 0 && !Missing(t) && key->GetTickField(kTrades, i, kPrice) != 0;
}
// Packs seconds since midnight into decimal hhmmss: 34215 gives 9 * 10000 + 30 * 100 + 15 = 93015.
int HhMmSs(int seconds) { return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60; }

} // namespace

// Scans forward from index 0, because leading entries can be ones ValidTick rejects. Returns -1
// without a stock or without a valid trade, so callers must test before using the index.
int CTickChartHKModuleWnd::GetFirstTick() {
    CStockKey* key = GetStockKey();
    if (!key) return -1;
    const int n = key->GetTickCurrentIndex(kTrades);
    for (int i = 0; i < n; ++i)
        if (ValidTick(key, i)) return i;
    return -1;
}

// The area index is ignored: the result is the whole plot, price and volume together. GetAreaInfo
// gives the single areas.
BOOL CTickChartHKModuleWnd::GetAreaRect(RECT* out, int) {
    CChartLayout::Areas a;
    if (!out || !CalcAreas(a) || a.plot.IsRectEmpty()) return FALSE;
    *out = a.plot;
    return TRUE;
}

// The key is written even when the result is FALSE; an index other than 1 gets "1", so rely on the
// return value and not on the text.
BOOL CTickChartHKModuleWnd::GetAreaKey(int area, CString* out) {
    if (out) *out = area == 1 ? "2" : "1";
    return area == 0 || area == 1;
}

// A null or unknown key falls back to the price area; there is no failure value.
int CTickChartHKModuleWnd::FindAreaByKey(const char* key, BOOL) { return key && CString(key) == "2" ? 1 : 0; }

// The point conversions, the hit test and the key moves take their geometry from here. The area
// member is the full rectangle, while bars narrows left and right to the x span of the valid
// trades.
BOOL CTickChartHKModuleWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    CStockKey* key = GetStockKey();
    CChartLayout::Areas a;
    if (!key || area < 0 || area > 2 || !CalcAreas(a)) return FALSE;
    // Index 2 is accepted, but out stays untouched, so a caller must not read it for that area.
    if (area == 2) return TRUE;
    const CRect& rect = area == 0 ? a.price : a.volume;
    if (out) {
        out->area = rect;
        // With no valid trade the bars keep zero width at the left edge.
        out->bars = RECT{rect.left, rect.top, rect.left, rect.bottom};
        int first = -1, last = -1;
        for (int i = 0; i < key->GetTickCurrentIndex(kTrades); ++i)
            if (ValidTick(key, i)) {
                if (first < 0) first = i;
                last = i;
            }
        if (first >= 0) {
            int t0 = key->GetTickField(kTrades, first, kTime), t1 = key->GetTickField(kTrades, last, kTime);
            // Volume is drawn by the minute, so both ends drop to the start of their minute: 34215
            // (09:30:15) becomes 34200. ToolPointToClient rounds the same way; the two must agree,
            // or points would fall outside the bars.
            if (area == 1) {
                t0 -= t0 % 60;
                t1 -= t1 % 60;
            }
            out->bars.left = m_time.TimeToX(rect, t0);
            out->bars.right = m_time.TimeToX(rect, t1);
        }
        out->frequency = 0;
    }
    return TRUE;
}

// Returns the area index, or -1 for none. With outside set, a point beyond the plot is assigned by
// its height alone, so dragging past the left or right edge keeps its area.
int CTickChartHKModuleWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL outside) {
    CChartLayout::Areas a;
    if (!pt || !GetStockKey() || !CalcAreas(a)) return -1;
    int area = -1;
    if (a.plot.PtInRect(*pt)) {
        // Whatever lies in the plot but not in the volume rectangle counts as price, including a
        // gap between the two.
        area = a.volume.PtInRect(*pt) ? 1 : 0;
    } else if (outside) {
        // Above the plot belongs to price. Below it, the area whose bottom edge is the plot's
        // bottom wins, which is price when the volume area does not reach down there.
        if (pt->y < a.plot.top || (pt->y >= a.price.top && pt->y < a.price.bottom)) area = 0;
        else if (pt->y >= a.volume.top && pt->y < a.volume.bottom) area = 1;
        else if (pt->y >= a.plot.bottom) area = a.volume.bottom == a.plot.bottom ? 1 : (a.price.bottom == a.plot.bottom ? 0 : -1);
    }
    // A hit turns into -1 when the area's details were asked for and can't be had, so a result of
    // 0 or more means out was handled.
    if (area >= 0 && out && !GetAreaInfo(area, out)) return -1;
    return area;
}

// Snaps x to a trade and turns y into a value. FALSE can still come with a filled out: the last
// test rejects a y outside the area or a missing trade only after the point has been written.
BOOL CTickChartHKModuleWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    const int date = GetTradingDate();
    if (!pt || !out || !key || date == 0 || (area != 0 && area != 1) || !GetAreaInfo(area, &info)) return FALSE;
    const CRect rect(info.area);
    int tick;
    // Left of the bars takes the first valid trade and right of them the newest, so the search by
    // x only runs inside the span.
    if (pt->x < info.bars.left) tick = GetFirstTick();
    else if (pt->x > info.bars.right) tick = GetNewestTick();
    else tick = m_time.FindTickAtX(key, rect, pt->x);
    if (tick < 0) tick = GetNewestTick();
    ToolPoint p{};
    p.tradeDate = date;
    // In this chart barIndex and timeKey both hold the trade's index; the clock time goes into
    // time as hhmmss.
    p.barIndex = tick;
    p.timeKey = tick;
    if (tick >= 0) p.time = HhMmSs(key->GetTickField(kTrades, tick, kTime));
    // In the volume area the value is the client y in pixels, not a volume. The other methods
    // treat it so as well, and only the display code turns it into a volume.
    if (area == 1) {
        p.value = pt->y;
    } else {
        // The axis object is shared, so the range is set from m_high and m_low before each
        // conversion, and GetAreas must then fill split for it.
        m_price.SetRange(m_high, m_low);
        CChartPriceAxis::Split split;
        if (!m_price.GetAreas(rect, split)) return FALSE;
        p.value = m_price.YToPrice(pt->y, split);
    }
    p.close = static_cast<int>(p.value);
    *out = p;
    return pt->y >= rect.top && pt->y < rect.bottom && tick >= 0;
}

// With anchor set, an index outside the trades is placed at the left or right end of the bars
// instead of failing. The found flag is TRUE whatever the result.
BOOL CTickChartHKModuleWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL anchor, BOOL* found) {
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    if (found) *found = TRUE;
    if (!out || !in || !key || (area != 0 && area != 1) || !GetAreaInfo(area, &info)) return FALSE;
    const CRect rect(info.area);
    const int n = key->GetTickCurrentIndex(kTrades);
    const bool inside = in->barIndex >= 0 && in->barIndex < n;
    if (!inside && !anchor) return FALSE;
    int x;
    if (inside) {
        int t = key->GetTickField(kTrades, in->barIndex, kTime);
        // Same minute rounding as in GetAreaInfo, so the x of a volume point lines up with its
        // minute.
        if (area == 1) t -= t % 60;
        x = m_time.TimeToX(rect, t);
    } else {
        x = in->barIndex < 0 ? info.bars.left : info.bars.right;
    }
    // For the volume area the value already is a y coordinate; only prices go through the axis.
    double y = in->value;
    if (area == 0) {
        m_price.SetRange(m_high, m_low);
        CChartPriceAxis::Split split;
        if (!m_price.GetAreas(rect, split)) return FALSE;
        y = m_price.PriceToYExact(in->value, split);
    }
    out->x = x;
    // A value off the scale sticks to the edge row. The bottom of a rectangle is exclusive, hence
    // bottom - 1.
    out->y = std::clamp(static_cast<int>(y), static_cast<int>(rect.top), static_cast<int>(rect.bottom - 1));
    return TRUE;
}

// Stricter than ToolPointToClient, which would clamp a value off the scale: here such a point
// fails, as does an index outside the trades.
BOOL CTickChartHKModuleWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    // the index within the trades and the value within the area's range
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    if (!in || !key || (area != 0 && area != 1) || !GetAreaInfo(area, &info)) return FALSE;
    if (in->barIndex < 0 || in->barIndex >= key->GetTickCurrentIndex(kTrades)) return FALSE;
    // Pixel values use a half-open range like the rectangle, while prices include both m_low and
    // m_high.
    const bool inRange = area == 1 ? in->value >= info.area.top && in->value < info.area.bottom
                                   : in->value >= m_low && in->value <= m_high;
    if (!inRange) return FALSE;
    return ToolPointToClient(area, out, in, FALSE, nullptr);
}

BOOL CTickChartHKModuleWnd::IsToolPointVisible(ToolPoint* pt, int frequency, int area) {
    // only points of the tick frequency: x within the trades' x range, the
    // value within the area's range
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    if (!pt || !key || !tickkfreq::IsTick(frequency) || (area != 0 && area != 1) || !GetAreaInfo(area, &info))
        return FALSE;
    if (pt->barIndex < 0 || pt->barIndex >= key->GetTickCurrentIndex(kTrades)) return FALSE;
    // An index within the count can still name an entry that ValidTick rejects, so x is also
    // tested against the span of the valid trades.
    POINT at{};
    if (!ToolPointToClient(area, &at, pt, FALSE, nullptr) || at.x < info.bars.left || at.x > info.bars.right)
        return FALSE;
    if (area == 1) return pt->value >= info.area.top && pt->value < info.area.bottom;
    return pt->value >= m_low && pt->value <= m_high;
}

// Rebuilds a point from a stored date, index and value. It fails for a date other than the trading
// date; an index outside the trades is clamped, and inRange reports whether it was left as given.
BOOL CTickChartHKModuleWnd::AnchorToToolPoint(int area, int, int date, int index, double value, ToolPoint* out,
                                              BOOL* inRange) {
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    if (inRange) *inRange = FALSE;
    if (!out || !key || date == 0 || date != GetTradingDate() || (area != 0 && area != 1) || !GetAreaInfo(area, &info))
        return FALSE;
    const int n = key->GetTickCurrentIndex(kTrades);
    if (n <= 0) return FALSE;
    const int tick = std::clamp(index, 0, n - 1);
    ToolPoint p{};
    p.tradeDate = date;
    p.barIndex = p.timeKey = tick;
    p.time = HhMmSs(key->GetTickField(kTrades, tick, kTime));
    if (area == 1) {
        // The value is a pixel row in this area, so it is held within the area's current rows.
        p.value = std::clamp<double>(value, info.area.top, info.area.bottom - 1);
    } else {
        const int price = static_cast<int>(value);
        // The price goes down to a multiple of the price step: 1003 with a step of 5 gives 1000.
        // The minimum of 1 keeps the remainder from dividing by zero.
        const int step = std::max(key->FindSpread(price), 1);
        p.value = price - price % step;
    }
    p.close = static_cast<int>(p.value);
    *out = p;
    if (inRange) *inRange = tick == index ? TRUE : FALSE;
    return TRUE;
}

// Without a where argument a move past an area's edge just stops there and no crossing is
// reported.
BOOL CTickChartHKModuleWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) {
    return MoveToolPointAcross(area, in, out, barStep, pixelStep, nullptr);
}

// Moves by trades with barStep and vertically with pixelStep, where positive is down. The point
// stays in its own area; where only tells the caller that the step ran over the edge and which
// area comes next. The result is TRUE when the point differs from the input, but out is written
// either way.
BOOL CTickChartHKModuleWnd::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep,
                                                int pixelStep, ToolStepArea* where) {
    if (where) *where = ToolStepArea{area, FALSE, FALSE};
    CStockKey* key = GetStockKey();
    ChartAreaInfo info;
    if (!in || !out || !key || (area != 0 && area != 1) || !GetAreaInfo(area, &info)) return FALSE;
    ToolPoint p = *in;
    const int n = key->GetTickCurrentIndex(kTrades);
    if (barStep != 0) {
        int i = std::clamp(p.barIndex, 0, std::max(n - 1, 0));
        // The minute the move starts in, used in the volume area only. From 34215 (minute 570) a
        // trade at 34220 is passed over without using up a step, and one at 34261 (minute 571)
        // counts.
        const int startMinute = area == 1 && i < n ? key->GetTickField(kTrades, i, kTime) / 60 : -1;
        int left = std::abs(barStep);
        const int dir = barStep > 0 ? 1 : -1;
        while (left > 0) {
            int j = i + dir;
            while (j >= 0 && j < n && !ValidTick(key, j)) j += dir;
            // When the trades run out, the move ends on the last valid trade reached, even if
            // steps are left.
            if (j < 0 || j >= n) break;
            i = j;
            // the volume area steps by minutes
            if (area == 1 && key->GetTickField(kTrades, i, kTime) / 60 == startMinute) continue;
            --left;
        }
        p.barIndex = p.timeKey = i;
        p.time = HhMmSs(key->GetTickField(kTrades, i, kTime));
    }
    if (pixelStep != 0) {
        // A step past the price area's low goes on in the volume area, one
        // past the volume area's top in the price area.
        ChartAreaInfo other;
        if (area == 0) {
            // One pixelStep is one price step at the current price, at least 1. Down the screen
            // means a lower price, hence the subtraction.
            const int step = std::max(key->FindSpread(static_cast<int>(p.value)), 1);
            double next = p.value - static_cast<double>(pixelStep) * step;
            // at least one pixel
            m_price.SetRange(m_high, m_low);
            CChartPriceAxis::Split split;
            if (m_price.GetAreas(info.area, split)) {
                const double y0 = m_price.PriceToYExact(p.value, split);
                // On a coarse scale one price step may not be visible. If 1000 to 995 covers a
                // quarter of a pixel and the row below reads 980, next becomes 980. The row's
                // price is taken only if it goes further than the plain step, so a move is never
                // shortened.
                if (std::fabs(m_price.PriceToYExact(next, split) - y0) < 1.0) {
                    const int y1 = static_cast<int>(std::lround(y0)) + (pixelStep > 0 ? 1 : -1);
                    const int moved = m_price.YToPrice(y1, split);
                    if (pixelStep > 0 ? moved < next : moved > next) next = moved;
                }
            }
            // Reported only when a volume area is shown to go on in. The value is still clamped to
            // m_low below, so the point stays valid if the caller does not cross.
            if (next < m_low && pixelStep > 0 && where && GetAreaInfo(1, &other) && !::IsRectEmpty(&other.area))
                *where = ToolStepArea{1, TRUE, FALSE};
            p.value = std::clamp<double>(next, m_low, m_high);
        } else {
            const double next = p.value + pixelStep;
            if (next < info.area.top && pixelStep < 0 && where) *where = ToolStepArea{0, FALSE, TRUE};
            p.value = std::clamp<double>(next, info.area.top, info.area.bottom - 1);
        }
    }
    p.tradeDate = GetTradingDate();
    // Landing on the newest trade turns following on and leaving it turns following off.
    // SetFollowLatest and m_follow are set together and must stay equal.
    const bool newest = p.barIndex == GetNewestTick();
    SetFollowLatest(newest ? TRUE : FALSE);
    m_follow = newest ? TRUE : FALSE;
    const bool changed = !(p == *in);
    *out = p;
    return changed ? TRUE : FALSE;
}

// Builds the status text from the trade's own fields and the stock's fields 6 to 9. If the
// resource string can't be loaded, out keeps its old content.
void CTickChartHKModuleWnd::FormatToolPoint(int, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key) return;
    const int i = pt->barIndex;
    CString price, volume, open, high, low, ref, total;
    key->GetTickFieldString(kTrades, i, kPrice, price, 0);
    key->GetTickFieldString(kTrades, i, kVolume, volume, 0);
    key->GetFieldString(7, open, 0);
    key->GetFieldString(8, high, 0);
    key->GetFieldString(9, low, 0);
    key->GetFieldString(6, ref, 0);
    key->GetTickFieldString(kTrades, i, 52, total, 0);
    const CString format = CStrUtil::LoadResourceString(kStrStatus);
    if (format.IsEmpty()) return;
    // The arguments are nine string pointers, so the resource text must hold nine string
    // placeholders in this order; Format does not check them.
    out->Format(format, key->GetName().GetString(), TickTimeText(i).GetString(), price.GetString(), volume.GetString(),
                open.GetString(), high.GetString(), low.GetString(), ref.GetString(), total.GetString());
}

CWnd* CTickChartHKModuleWnd::GetParentWnd() { return hkmodule::ToolParent(this); }

// An id of -1 means the current tool of this chart's own manager; another id is looked up in the
// main frame's manager. The base class decides last, with the id resolved.
BOOL CTickChartHKModuleWnd::CanUseTool(int toolId) {
    // The cast gives null for a frame without tool support, which then ends in FALSE for an
    // explicit id.
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    CToolMgr* manager = toolId == -1 ? GetToolMgr() : (frame ? frame->GetToolMgr() : nullptr);
    if (!manager || !AreToolsEnabled()) return FALSE;
    const int id = toolId == -1 ? manager->GetCurrentToolID() : toolId;
    if (!manager->GetTool(id)) return FALSE;
    return CToolPaneBase::CanUseTool(id);
}

CFont* CTickChartHKModuleWnd::GetToolValueFont() {
    CFontRef* font = m_font.GetFont();
    return font ? font->GetFont() : nullptr;
}

void CTickChartHKModuleWnd::OnToolObjectSelect(int area, int, int date, int time, double) {
    const int newest = GetNewestTick();
    CStockKey* key = GetStockKey();
    // The tool follows new trades when its point lies on the trading date, in
    // the price and volume areas only when it is on the newest trade.
    const bool onDate = key && date != 0 && date == GetTradingDate();
    // The time argument is matched in two forms: as a trade index, or as hhmmss such as 93015.
    const bool newestHere = newest >= 0 && (time == newest || time == HhMmSs(key->GetTickField(kTrades, newest, kTime)));
    const bool follow = onDate && (area == 2 || ((area == 0 || area == 1) && newestHere));
    SetFollowLatest(follow ? TRUE : FALSE);
    m_follow = follow ? TRUE : FALSE;
}

// ---- the cross-hair's labels ----

CString CTickChartHKModuleWnd::FormatInspectorPrice(CStockKey* key, double price) {
    CString text;
    if (!key) return text;
    // the decimals the price step at the price needs, and one more
    const int decimals = std::max(key->GetDecimalPt(), 0);
    // Trailing zeros of the step are decimals no price there needs. With 3 decimals and a step of
    // 20, one zero is dropped, leaving 2, and one more is added: 12340 shows as 12.340. With a
    // step of 1 the same price shows as 12.3400.
    int step = std::max(key->FindSpread(static_cast<int>(price)), 1);
    int needed = decimals;
    while (needed > 0 && step % 10 == 0) {
        step /= 10;
        --needed;
    }
    text.Format("%.*f", needed + 1, price / std::pow(10.0, decimals));
    return text;
}

// Labels that are null, have no window yet or are already hidden are skipped, so this can be
// called at any time.
void CTickChartHKModuleWnd::HideLabels() {
    for (CToolYValueWnd* wnd : {m_valueLabel, m_timeLabel})
        if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE)) wnd->ShowWindow(SW_HIDE);
}

// With centreX the text is centred on x and y is its top, as for the time label; otherwise x is
// its right edge and y its vertical middle, as for the value label.
void CTickChartHKModuleWnd::PlaceLabel(CToolYValueWnd* wnd, const CString& text, int x, int y, BOOL centreX) {
    CFont* font = GetToolValueFont();
    // A null font also stands for a null m_font.GetFont(), so this test covers the direct use of
    // it further down.
    if (!wnd || !wnd->GetSafeHwnd() || !font) return;
    wnd->SetColorSet(GetColorScheme());
    CString old;
    // The old text has to be read before the new one is set, as it decides below whether anything
    // changed.
    wnd->GetWindowText(old);
    wnd->SetWindowText(text);
    RECT r{};
    wnd->CalcTextRect(font, &r);   // also the font the label paints with
    // measured in the part font: a hidden label of no size measures nothing
    const CSize size = m_font.GetFont()->CalcTextSize(nullptr, text);
    // Four extra pixels of width: a text 40 wide gives a label of 44, placed 22 left of x when
    // centred and 44 otherwise.
    const int w = size.cx + 4, h = size.cy;
    const int left = centreX ? x - w / 2 : x - w;
    const int top = centreX ? y : y - h / 2;
    CRect now;
    wnd->GetWindowRect(&now);
    ScreenToClient(&now);
    // A visible label with the same text and place is left alone, which avoids repainting it on
    // each small mouse move.
    if (old == text && (wnd->GetStyle() & WS_VISIBLE) && now.left == left && now.top == top) return;
    wnd->SetWindowPos(nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    wnd->Invalidate(TRUE);
    UpdateWindow();
}

void CTickChartHKModuleWnd::ShowValueCaption(double, int area, const ToolPoint& pt, COLORREF, BOOL flag) {
    // Stored before the tests, so the cursor point is remembered even when the labels end up
    // hidden.
    m_cursorPoint = pt;
    CStockKey* key = GetStockKey();
    CChartLayout::Areas a;
    if (!flag || area < 0 || area > 2 || !key || !CalcAreas(a) || a.price.IsRectEmpty()) {
        HideLabels();
        return;
    }
    POINT at{};
    ToolPoint copy = pt;
    // The anchor flag is on, so a point whose index lies off the trades still gets its labels at
    // the end of the bars.
    if (area != 2 && !ToolPointToClient(area, &at, &copy, TRUE, nullptr)) {
        HideLabels();
        return;
    }
    CString value;
    if (area == 0) {
        // Field 6 is the reference the change ratio is taken from. When it is missing or not
        // positive there is no ratio, and the label falls back to a price.
        const int R = key->GetField(6);
        m_price.SetRange(m_high, m_low);
        if (m_price.IsChangeRatioLabels() && R > 0 && !Missing(R)) {
            key->GetPriceChangeRatioString(static_cast<int>(pt.value), R, value, 0);
        } else if (m_price.IsIndexLike()) {
            m_price.FormatAxisPrice(static_cast<int>(pt.value), value, TRUE);
        } else {
            value = FormatInspectorPrice(key, pt.value);
        }
    } else if (area == 1) {
        // The point's value is a pixel row here, and the axis turns it into a volume using the
        // current m_maxVolume.
        const double v = CChartVolumeAxis::YToVolume(static_cast<int>(pt.value), a.volume, m_maxVolume);
        m_volume.Bind(key, Settings());
        value = m_volume.VolumeText(v, nullptr);
    }
    if (!value.IsEmpty()) PlaceLabel(m_valueLabel, value, a.plot.left - 3, at.y, FALSE);
    PlaceLabel(m_timeLabel, TickTimeText(pt.barIndex), at.x, a.time.top, TRUE);
}

// ---- the data window's rows ----

int CTickChartHKModuleWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    if (!items || max <= 0 || !key || area < 0 || area > 2) return 0;
    CColorSet* scheme = GetColorScheme();
    auto colour = [&](int entry) { return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0); };
    const CString none = CStrUtil::LoadResourceString(39119);
    int count = 0;
    // Rows beyond max are dropped here, so the calls below need no check of their own.
    auto row = [&](UINT label, const CString& value, int entry) {
        if (count >= max) return;
        items[count].Label = CStrUtil::LoadResourceString(label);
        items[count].Value = value;
        items[count].Color = colour(entry);
        ++count;
    };
    // Picks a colour entry: 28 above the reference, 29 below it, and 27 when equal or when either
    // number can't be compared.
    auto against = [](int v, int ref) { return Missing(v) || Missing(ref) || ref <= 0 || v == ref ? 27 : (v > ref ? 28 : 29); };
    const int tick = area == 2 ? -1 : pt.barIndex;
    const bool has = tick >= 0 && tick < key->GetTickCurrentIndex(kTrades);
    const int ref = key->GetField(6);
    row(39016, key->GetName(), 27);
    row(39122, has ? TickTimeText(tick) : CString("--:--:--"), 27);
    CString text;
    if (has) {
        const int price = key->GetTickField(kTrades, tick, kPrice);
        key->GetPriceString(price, text, 0);
        row(39001, text, against(price, ref));
        const int change = key->GetTickField(kTrades, tick, 78);
        const int sign = Missing(change) || change == 0 ? 27 : (change > 0 ? 28 : 29);
        key->GetTickFieldString(kTrades, tick, 78, text, 0);
        row(40001, text.IsEmpty() ? CString("--") : text, sign);
        key->GetTickFieldString(kTrades, tick, 79, text, 0);
        row(40002, text.IsEmpty() ? CString("--") : text, sign);
        const int volume = key->GetTickField(kTrades, tick, kVolume);
        FormatStockKeyValue(key, &text, volume, kVolume);
        int side = 27;
        const int type = key->GetSymbolType();
        // For these symbol types the volume's colour comes from comparing the price with the
        // previous valid trade; with none before it, it stays neutral. Other types take it from
        // the trade's field 53.
        if (type == 2 || type == 3 || type == 4 || type == 11) {
            int before = tick - 1;
            while (before >= 0 && !ValidTick(key, before)) --before;
            if (before >= 0) side = against(price, key->GetTickField(kTrades, before, kPrice));
        } else {
            const int code = key->GetTickField(kTrades, tick, 53);
            side = code == 49 ? 29 : (code == 50 ? 28 : 27);
        }
        row(39005, text, side);
        FormatStockKeyValue(key, &text, key->GetTickField(kTrades, tick, 52), kVolume);
        row(39006, text, 27);
    } else {
        // Same labels in the same order as the branch above; a row added there needs its
        // counterpart here.
        for (UINT id : {39001u, 40001u, 40002u, 39005u, 39006u}) row(id, none, 27);
    }
    // the minute of the trade and its volume
    const int t = has ? key->GetTickField(kTrades, tick, kTime) : QV_MISSING;
    CString minute = "--:--:--";
    // Seconds are cut off and not rounded: 34215 shows as 09:30:00.
    if (!Missing(t)) minute.Format("%02d:%02d:00", t / 3600, t / 60 % 60);
    row(39125, minute, 27);
    if (has) {
        // The order matters: the buckets are built from the bound stock and then copied, and the
        // index FindBucket returns is used on the copied volumes.
        m_volume.BindAll(key, Settings());
        m_volume.BuildBuckets();
        m_volume.CopyBuckets(m_minuteTimes, m_minuteVolumes);
        const int b = m_volume.FindBucket(t);
        if (b >= 0) FormatStockKeyValue(key, &text, m_minuteVolumes[static_cast<size_t>(b)], kVolume);
        row(39126, b >= 0 ? text : CString("--"), 27);
    } else {
        row(39126, none, 27);
    }
    CChartLayout::Areas a;
    // The value under the cursor exists only in the price and volume areas; area 2 gets no such
    // row.
    if ((area == 0 || area == 1) && CalcAreas(a)) {
        if (area == 0) {
            const int v = static_cast<int>(pt.value);
            if (m_price.IsChangeRatioLabels() && ref > 0 && !Missing(ref)) key->GetPriceChangeRatioString(v, ref, text, 0);
            else key->GetPriceString(v, text, 1);
            row(39018, text, against(v, ref));
        } else {
            // Again the pixel row is converted first, then formatted like a traded volume.
            FormatStockKeyValue(key, &text, CChartVolumeAxis::YToVolume(static_cast<int>(pt.value), a.volume, m_maxVolume),
                                kVolume);
            row(39018, text, 27);
        }
    }
    // three rows a compare symbol of the same day whose sessions overlap
    if (m_compareList.IsShown()) {
        const int date = key->GetField(3);
        for (size_t i = 0; i < m_compare.size(); ++i) {
            CStockKey* other = m_compare[i];
            if (other->GetField(3) != date || !SessionsOverlap(other)) continue;
            // The colour entries come in two runs: symbols 0 to 9 use 79 to 88, and symbol 10 goes
            // on at 134.
            const int series = i <= 9 ? 79 + static_cast<int>(i) : 124 + static_cast<int>(i);
            row(39016, other->GetName(), series);
            // The other symbol has its own trade indexes, so its trade is looked up by the x and
            // time of the selected one. Without a selected trade the result is -1 and placeholders
            // follow.
            const int at = has && a.price.Width() > 0 ? m_time.FindTickAtTime(other, a.price, m_time.TimeToX(a.price, t), t) : -1;
            // Each compare symbol is coloured against its own reference, not the main stock's.
            const int oref = other->GetField(6);
            if (at >= 0) {
                const int price = other->GetTickField(kTrades, at, kPrice);
                other->GetPriceString(price, text, 0);
                row(39001, text, against(price, oref));
                const int change = other->GetTickField(kTrades, at, 78);
                other->GetTickFieldString(kTrades, at, 79, text, 0);
                row(40002, text.IsEmpty() ? CString("--") : text,
                    Missing(change) || change == 0 ? 27 : (change > 0 ? 28 : 29));
            } else {
                row(39001, none, 27);
                row(40002, CString("--"), 27);
            }
        }
    }
    return count;
}
