// CTAChartWnd as the host of the drawing tools: its areas and keys, chart
// terms from and to pixels through the engine, the value captions, and the
// drawing of the stored figures.
#include "chart/tachartwnd.h"

#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "pages/records/panerecord.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// The comma-separated fields of a key.
std::vector<std::string> Fields(const char* key) {
    // Null reads as an empty key. The last field is pushed before the loop ends, so the result
    // holds at least one field: "5,14" gives two, "" gives one empty field, and a trailing comma
    // adds an empty one.
    std::vector<std::string> out;
    std::string k = key ? key : "";
    size_t start = 0;
    while (true) {
        const size_t at = k.find(',', start);
        out.push_back(k.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

} // namespace

// The main chart has an engine rectangle of its own, while a sub chart hands over its whole area,
// price scale included. An area number out of range gives an empty rectangle.
RECT CTAChartWnd::EngineRect(int area) const {
    return area == 0 ? MainEngineRect() : (area > 0 && area < kMaxAreas ? m_rcArea[area] : RECT{});
}

// The tools draw left of the price scale, the right-hand strip of every
// area that the engine writes its prices in.
RECT CTAChartWnd::ToolRect(const RECT& r) const {
    RECT out = r;
    // The left edge is the floor, so an area narrower than the scale shrinks to zero width instead
    // of turning inside out: left 0, right 40 and a scale of 60 give right 0, not -20.
    if (!IsRectEmpty(&out)) out.right = std::max(out.right - m_engine->GetScaleWidth(), out.left);
    return out;
}

BOOL CTAChartWnd::GetAreaRect(RECT* out, int area) {
    if (!out) return FALSE;
    // Area -1 stands for the whole plot. When the news panel starts below the plot's top, the
    // rectangle ends 2 pixels above it at the latest.
    if (area == -1) {
        *out = ToolRect(m_rcPlot);
        if (!IsRectEmpty(&m_rcNews) && m_rcNews.top > m_rcPlot.top) out->bottom = std::min(out->bottom, m_rcNews.top - 2);
        return TRUE;
    }
    *out = area >= 0 && area < kMaxAreas ? ToolRect(m_rcArea[area]) : RECT{};
    return TRUE;
}

// The cast picks the const overload. Without it this method would call itself without end.
int CTAChartWnd::GetAreaCount() { return static_cast<const CTAChartWnd*>(this)->GetAreaCount(); }

// The key is what ties a stored figure to its area; FindAreaByKey is the way back. The main
// chart's key is fixed, so it is given even while that area is empty.
BOOL CTAChartWnd::GetAreaKey(int area, CString* out) {
    if (!out) return FALSE;
    if (area == 0) {
        *out = "2";
        return TRUE;
    }
    const int slot = SlotOfArea(area);
    // An area with no slot, the news area and an area without a rectangle have no key. DrawFigures
    // relies on this FALSE to pass over them.
    if (area < 0 || area >= kMaxAreas || slot < 0 || slot >= kTANewsSlot || IsRectEmpty(&m_rcArea[area])) return FALSE;
    *out = MakeSubChartKey(slot, area);
    return TRUE;
}

int CTAChartWnd::FindAreaByKey(const char* key, BOOL) {
    const CString k = key ? key : "";
    if (k == "2") return 0;
    // The answer is -1 both for these keys and for a sub chart that isn't shown, so a caller can't
    // tell the two apart by the result.
    if (k == "4" || k.IsEmpty()) return -1;
    // A sub chart is found by its indicator and parameters, not by its
    // number, so figures follow a sub chart that moved.
    std::vector<std::string> want = Fields(key);
    // Both sides are cut to four fields before they are compared, so a fifth field, such as the
    // area number, plays no part. A key that NormaliseKey shortened from five fields to four still
    // matches. If two sub charts agree in those four, the lower area number wins.
    if (want.size() >= 5) want.resize(4);
    for (int area = 1; area < kMaxAreas; ++area) {
        const int slot = SlotOfArea(area);
        if (slot < 0 || slot >= kTANewsSlot || IsRectEmpty(&m_rcArea[area])) continue;
        std::vector<std::string> have = Fields(MakeSubChartKey(slot, area));
        if (have.size() >= 5) have.resize(4);
        if (have == want) return area;
    }
    return -1;
}

// Call this once per key: a second call would cut off the next field as well. A key without a
// comma stays as it is.
void CTAChartWnd::NormaliseKey(CString* key) {
    if (!key || *key == "2") return;
    // The area-number suffix goes.
    const int at = key->ReverseFind(',');
    if (at >= 0) *key = key->Left(at);
}

// With byYOnly the x position is ignored and a point above or below the areas snaps to the nearest
// end; otherwise the point must lie inside an area's rectangle.
int CTAChartWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) {
    if (!pt) return -1;
    const int count = kMaxAreas;
    if (byYOnly) {
        int first = -1, last = -1;
        for (int area = 0; area < count; ++area) {
            const RECT& r = m_rcArea[area];
            if (IsRectEmpty(&r) || SlotOfArea(area) == kTANewsSlot) continue;
            if (first < 0) first = area;
            last = area;
            // The top edge belongs to the area and the bottom edge doesn't, so a point on a shared
            // border hits the lower area. When out is given, the area must also yield its info to
            // count as a hit.
            if (pt->y >= r.top && pt->y < r.bottom && (!out || GetAreaInfo(area, out))) return area;
        }
        // Above the first shown area the answer is the main chart, below the plot it is the last
        // shown area, and a gap between areas gives -1. In these cases out is left untouched.
        if (first >= 0 && pt->y < m_rcArea[first].top) return 0;
        if (last >= 0 && pt->y >= m_rcPlot.bottom) return last;
        return -1;
    }
    if (!IsRectEmpty(&m_rcArea[0]) && PtInRect(&m_rcArea[0], *pt)) {
        if (out) GetAreaInfo(0, out);
        return 0;
    }
    for (int area = 1; area < count; ++area) {
        if (IsRectEmpty(&m_rcArea[area]) || !PtInRect(&m_rcArea[area], *pt)) continue;
        if (out) GetAreaInfo(area, out);
        return area;
    }
    return -1;
}

// With a null out this serves as a plain test that the area can carry tools, as PointToToolPoint
// uses it. Area 0 needs no indicator slot, but a sub chart does.
BOOL CTAChartWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (area < 0 || area >= kMaxAreas || SlotOfArea(area) == kTANewsSlot || IsRectEmpty(&m_rcArea[area])) return FALSE;
    if (area > 0 && SlotOfArea(area) < 0) return FALSE;
    if (out) {
        // This rectangle leaves out the price scale, while the engine is given the one that
        // includes it, because the engine works out its own plot from that.
        out->area = ToolRect(m_rcArea[area]);
        out->bars = RECT{};
        m_engine->GetAreaBarRange(area, EngineRect(area), &out->bars);
        out->frequency = GetFreq();
    }
    return TRUE;
}

BOOL CTAChartWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    if (!pt || !out || !GetAreaInfo(area, nullptr) || m_span == 0) return FALSE;
    CStockKey* key = GetStockKey();
    if (!key || !m_engine->GetPriceSeries()) return FALSE;
    bool beyond = false;
    return m_engine->GetPointAt(key, area, EngineRect(area), pt->x, pt->y, out, &beyond) ? TRUE : FALSE;
}

BOOL CTAChartWnd::FormatValue(int area, double value, CString* out) {
    return m_engine->FormatAreaValue(GetStockKey(), area, value, out) ? TRUE : FALSE;
}

// With flag set, a point outside the plot still counts as converted, and found tells whether it
// really lay inside. Without flag, such a point gives FALSE.
BOOL CTAChartWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) {
    if (!out || !in || area < 0 || area >= kMaxAreas) return FALSE;
    const RECT& r = m_rcArea[area];
    // An area squeezed below the smallest height takes no points, whatever flag says.
    if (r.bottom - r.top < m_smallHeight) return FALSE;
    const bool inside = m_engine->PointToPixel(area, EngineRect(area), *in, out, flag != FALSE);
    if (found) *found = inside;
    return inside || flag ? TRUE : FALSE;
}

BOOL CTAChartWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (!in || !out || area < 0 || area >= kMaxAreas) return FALSE;
    return m_engine->PointToPixel(area, EngineRect(area), *in, out, true) ? TRUE : FALSE;
}

// TRUE doesn't mean that the date has a bar: found says so. It gives FALSE, with out unwritten,
// when the stock, the price series or the engine's search fails.
BOOL CTAChartWnd::AnchorToToolPoint(int area, int, int date, int time, double value, ToolPoint* out, BOOL* found) {
    CStockKey* key = GetStockKey();
    if (!out || !key || area < 0 || !m_engine->GetPriceSeries()) return FALSE;
    ToolPoint p{};
    p.tradeDate = -1;
    p.value = value;
    int hasRange = 0;
    if (!m_engine->FindToolPoint(key, false, date, time, value, &p, &hasRange)) return FALSE;
    // A hit needs exactly the date asked for, so a neighbouring bar that the search settles on
    // counts as a miss.
    const bool hit = p.tradeDate == date && date > 0;
    if (!hit) {
        p.tradeDate = date;
        p.timeKey = time;
        p.value = value;
        // On a miss the point keeps the date, time and value asked for, and its index lies far
        // left of any bar. Half of INT_MIN leaves room to add or subtract an offset without
        // overflow.
        p.barIndex = INT_MIN / 2;
    }
    *out = p;
    if (found) *found = hit;
    return TRUE;
}

BOOL CTAChartWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) {
    return MoveToolPointAcross(area, in, out, barStep, pixelStep, nullptr);
}

BOOL CTAChartWnd::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                                      ToolStepArea* where) {
    CStockKey* key = GetStockKey();
    // Set before the checks, so that a refused step reports the area it started in.
    if (where) *where = ToolStepArea{area, FALSE, FALSE};
    if (!in || !out || !key || area < 0 || area >= kMaxAreas) return FALSE;
    bool atLast = false, bottom = false, top = false;
    int state = 0, next = area;
    const RECT plot = m_engine->GetPlotRect(area, EngineRect(area));
    bool moved = m_engine->MoveToolPoint(key, area, GetAreaCount(), plot, *in, out, barStep, pixelStep, &atLast,
                                         &state, &next, &bottom, &top);
    // A step past the first or the last visible bar scrolls the chart
    // while there are bars beyond, and the point moves on in the new view.
    const bool pastLeft = state == 0 && barStep < 0 && m_first > 0;
    // The last slot that can be shown includes the future ones: with 100 bars and 5 future slots
    // it is 104, so the chart scrolls on while m_last is below 104.
    const bool pastRight = state == 1 && barStep > 0 && m_last < GetTotalBars() + m_future - 1;
    if (moved && (pastLeft || pastRight)) {
        const int before = m_first;
        if (!ScrollBars(barStep)) return FALSE;
        ToolPoint shifted = *in;
        // Point indexes count from the first visible bar, so the scroll must be taken out of them.
        // If m_first goes from 20 to 19, index 0 becomes 1, and the step of -1 then lands on 0,
        // one bar older than before.
        shifted.barIndex -= m_first - before;
        state = 2;
        moved = m_engine->MoveToolPoint(key, area, GetAreaCount(), plot, shifted, out, barStep, pixelStep, &atLast,
                                        &state, &next, &bottom, &top);
        InvalidateChart(nullptr);
    }
    // The chart follows new bars only while the point is on the last bar and the view reaches the
    // end of the span. Any other step turns following off.
    SetFollowLatest(atLast && m_last >= m_span - 1);
    // The bottom and top marks hold only if the step really led into another area.
    if (where) *where = ToolStepArea{next, bottom && next != area ? TRUE : FALSE, top && next != area ? TRUE : FALSE};
    return moved ? TRUE : FALSE;
}

BOOL CTAChartWnd::AnchorToPointExt(int area, ToolDrawObject*, ToolAnchor* anchor, POINT* out, BOOL* found, BOOL) {
    if (!anchor || !out || anchor->barIndex < 0) return FALSE;
    // The stored bar index counts slots from the start of the span.
    ToolAnchor a = *anchor;
    // The change is made on a copy, so the stored anchor keeps its index: stored 130 with m_first
    // 100 gives 30 in the view.
    a.barIndex -= m_first;
    a.date = 0;
    if (!m_engine->AnchorToPixel(GetStockKey(), area, EngineRect(area), a, out)) return FALSE;
    if (found) *found = FALSE;
    return TRUE;
}

BOOL CTAChartWnd::UpdateAnchorIndex(int delta, ToolPoint*, ToolAnchor* anchor) {
    if (!anchor) return FALSE;
    // This is the reverse of AnchorToPointExt: view index 30 with m_first 100 is stored as 130. An
    // index before the span becomes 0, and an empty span passes -1 as the last index.
    SetAnchorBarIndex(*anchor, std::max(m_first + delta, 0), m_span > 0 ? m_span - 1 : -1);
    return TRUE;
}

BOOL CTAChartWnd::MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                                     int* state) {
    if (!out || !to || area < 0 || area >= kMaxAreas || !GetStockKey() || !m_engine->GetPriceSeries()) return FALSE;
    *out = in;
    // An anchor that lies on no bar of the chart stays where it is.
    if (in.barIndex < 0) return TRUE;
    bool atLast = false;
    int moved = 0;
    // The scroll bar reaches over the future slots too, which have no bar to
    // take a date from: the anchor goes no further than the newest bar. A
    // held anchor still answers; it only stays at its limit.
    const int limit = std::max(m_scroll.nMax - m_future, 0);
    ToolAnchor dragged = in;
    m_engine->DragAnchor(area, limit, EngineRect(area), in, &dragged, from, to, &atLast, &moved);
    // An anchor that would lie on no loaded bar is not moved this way.
    ToolAnchor settled = dragged;
    // The lookup runs on a copy as a trial, and its result is dropped. The caller gets the dragged
    // anchor and has SettleMovedAnchor do the lookup on it. On failure out still equals in.
    if (!m_engine->GetAnchorKey(GetStockKey(), m_first, &settled)) return FALSE;
    *out = dragged;
    // The flags are added to those already there, so one state can gather the result of several
    // anchors; the caller must clear it first.
    if (state) *state |= moved;
    return TRUE;
}

BOOL CTAChartWnd::SettleMovedAnchor(int, ToolAnchor* anchor) {
    if (!anchor || !GetStockKey()) return FALSE;
    return m_engine->GetAnchorKey(GetStockKey(), m_first, anchor) ? TRUE : FALSE;
}

BOOL CTAChartWnd::IsToolPointVisible(ToolPoint* pt, int, int) {
    return pt && m_engine->HasPointBar(GetStockKey(), *pt) ? TRUE : FALSE;
}

void CTAChartWnd::FormatToolPoint(int area, ToolPoint* pt, CString* out) {
    if (!pt || !out) return;
    CString value;
    FormatValue(area, pt->value, &value);
    char buf[64];
    // The date is packed as year * 10000 + month * 100 + day, and the divisions take it apart
    // again.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", pt->tradeDate / 10000, pt->tradeDate / 100 % 100,
                  pt->tradeDate % 100);
    *out = buf;
    const int f = GetFreq();
    // Frequencies 1 to 7 also show the time, packed as hours, minutes and seconds: 93000 gives 9
    // and 30, written " 09:30".
    if (f >= 1 && f <= 7) {
        std::snprintf(buf, sizeof buf, " %02d:%02d", pt->time / 10000, pt->time / 100 % 100);
        *out += buf;
    }
    *out += " ";
    *out += value;
}

void CTAChartWnd::OnToolObjectChanged(int, const char*) { InvalidateChart(nullptr); }

CFont* CTAChartWnd::GetToolValueFont() {
    // The font may not exist before the first use. It stays owned by m_smallFont, so the caller
    // must not delete it.
    EnsureFonts();
    return m_smallFont.get();
}

int CTAChartWnd::GetBarWidth() {
    KChartViewSettings* s = GetModeData();
    return s ? s->GetBarWidth() : 8;
}

int CTAChartWnd::GetToolMainChartType() {
    KChartViewSettings* s = GetModeData();
    return s ? s->GetMainChartType() : 1;
}

std::vector<ToolPoint> CTAChartWnd::GetBarsBetween(int date1, int time1, int date2, int time2) {
    return m_engine->GetPointsBetween(GetStockKey(), date1, time1, date2, time2);
}

void CTAChartWnd::ShowValueCaption(double, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) {
    // The arguments are kept before any check, so that UpdateCrossInfo can place the same captions
    // again after the layout changes. A negative area kept here stops that.
    m_captionArea = area;
    m_captionPoint = pt;
    m_captionColour = colour;
    m_captionFlag = flag;
    CStockKey* key = GetStockKey();
    auto hide = [&] {
        m_valueCaption.Empty();
        m_timeCaption.Empty();
        if (m_valueWnd && m_valueWnd->GetSafeHwnd()) m_valueWnd->ShowWindow(SW_HIDE);
        if (m_timeWnd && m_timeWnd->GetSafeHwnd()) m_timeWnd->ShowWindow(SW_HIDE);
    };
    if (area < 0 || area >= kMaxAreas || !key || !GetSafeHwnd()) {
        hide();
        return;
    }
    const RECT rect = EngineRect(area);
    const RECT plot = m_engine->GetPlotRect(area, rect);
    // The strip between the plot's right edge and the area's right edge is the price scale, where
    // the value caption goes.
    const RECT scale{plot.right, plot.top, rect.right, plot.bottom};
    CString value, time;
    POINT vp{}, tp{};
    m_engine->CalcCrosshairReadout(key, pt, area, plot, scale, m_rcTimeAxis, &value, &time, &vp, &tp,
                                   static_cast<int>(colour), flag);
    EnsureFonts();
    auto place = [&](CToolYValueWnd*& wnd, const CString& text, POINT at, bool centreX) {
        // The caption window is made on first use and then kept. If creation fails, the pointer
        // goes back to null, so the next call tries again.
        if (!wnd) {
            wnd = new CToolYValueWnd;
            if (!wnd->Create(nullptr, "", WS_CHILD, RECT{0, 0, 1, 1}, this, 0)) {
                delete wnd;
                wnd = nullptr;
                return;
            }
        }
        wnd->SetColorSet(GetColorSet());
        wnd->SetWindowText(text);
        RECT r;
        wnd->CalcTextRect(m_smallFont.get(), &r);
        const int w = r.right + 4, h = r.bottom;
        // The time is centred on its point, so x 100 and width 40 start at 80. The value starts
        // one pixel right of its point and is centred by height.
        int x = centreX ? at.x - w / 2 : at.x + 1;
        int y = centreX ? at.y : at.y - h / 2;
        if (centreX) {
            x = std::min(x, static_cast<int>(scale.right) - w);
            // The left limit is applied last, so a text wider than the room keeps its beginning
            // visible and runs over on the right.
            x = std::max(x, static_cast<int>(plot.left));
        } else {
            // Without a price axis the value stands inside the plot's right edge.
            RECT client{};
            GetClientRect(&client);
            x = std::max(std::min(x, static_cast<int>(client.right) - w), static_cast<int>(plot.left));
        }
        wnd->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        wnd->Invalidate(TRUE);
    };
    m_valueCaption = value;
    m_timeCaption = time;
    if (!value.IsEmpty()) place(m_valueWnd, value, vp, false);
    if (!time.IsEmpty()) place(m_timeWnd, time, tp, true);
}

// The news panel is placed in any case. The captions are redrawn only with a tool chosen and the
// value caption still visible, so a hidden caption doesn't come back.
void CTAChartWnd::UpdateCrossInfo() {
    PlaceNewsPanel(m_rcNews);
    CToolMgr* mgr = GetToolMgr();
    if (!mgr || mgr->GetCurrentToolID() == 0 || m_captionArea < 0 || !IsValueCaptionShown()) return;
    ShowValueCaption(m_captionPoint.value, m_captionArea, m_captionPoint, m_captionColour, m_captionFlag);
}

BOOL CTAChartWnd::IsValueCaptionShown() const {
    return m_valueWnd && m_valueWnd->GetSafeHwnd() && m_valueWnd->IsWindowVisible() ? TRUE : FALSE;
}

CString CTAChartWnd::GetToolDataKey() const {
    CStockKey* key = GetStockKey();
    return key ? key->GetID() : CString();
}

void CTAChartWnd::LoadToolData() {
    CPaneRecord* record = GetPaneData();
    const CString key = GetToolDataKey();
    if (!record || key.IsEmpty()) return;
    CString current;
    record->GetToolDataKey(current);
    // The record is given a key only when the stock differs, ignoring case, so repeated calls for
    // the same stock leave it alone.
    if (current.CompareNoCase(key) != 0) record->SetToolKey(key);
}

void CTAChartWnd::DrawFigures(CDC* dc, CRgn* clip) {
    CPaneRecord* record = GetPaneData();
    if (!dc || !record || record->GetToolCount() == 0 || m_span == 0) return;
    const int freq = GetFreq();
    for (int area = 0; area < kMaxAreas; ++area) {
        CString key;
        if (!GetAreaKey(area, &key)) continue;
        // The order sets what lies on top: tool objects cover shapes, and symbols cover both.
        DrawShapeObjects(dc, freq, key, clip);
        DrawToolObjects(dc, freq, key, clip);
        DrawAllSymbolObjects(dc, freq, key, clip);
    }
}

// ---- tool values and stored anchors ----------------------------------------------------------

BOOL CTAChartWnd::GetToolValue(int area, double* value, int* date, int* time) {
    CStockKey* key = GetStockKey();
    if (!key || area < 0 || m_span == 0) return FALSE;
    int d = 0, t = 0;
    double v = 0;
    if (area == 0) {
        int close = 0;
        if (!m_engine->GetLastBarInfo(key, &close, &d, &t, true)) return FALSE;
        v = close;
    } else if (!m_engine->GetSubChartValue(key, area - 1, &v, &d, &t, true)) {
        return FALSE;
    }
    if (value) *value = v;
    if (date) *date = d;
    if (time) *time = t;
    return TRUE;
}

void CTAChartWnd::OnToolChanged(BOOL on) {
    if (!on) {
        if (!IsRectEmpty(&m_rcNews)) RefreshNews(FALSE);
        return;
    }
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    // The running tool is cancelled before the value is read. If there is no value, the method
    // ends here with no tool attached.
    CancelTool();
    // A negative tool area falls back to the main chart.
    const int area = std::max(GetToolArea(), 0);
    double value = 0;
    int date = 0, time = 0;
    if (!GetToolValue(area, &value, &date, &time)) return;
    AttachTool();
    mgr->UpdateValue(this, TRUE, value, date, time);
    mgr->EndUpdate(this, TRUE);
    SetFollowLatest(TRUE);
}

// The answer is the current tool's ID whether or not a value was refreshed, and 0 without a
// manager. Unlike OnToolChanged, this passes FALSE to the manager and neither cancels nor attaches
// a tool.
int CTAChartWnd::RefreshToolValue() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return 0;
    const int current = mgr->GetCurrentToolID();
    if (current != 13 || !mgr->IsToolOn(this)) return current;
    double value = 0;
    int date = 0, time = 0;
    if (GetToolValue(std::max(GetToolArea(), 0), &value, &date, &time)) {
        mgr->UpdateValue(this, FALSE, value, date, time);
        mgr->EndUpdate(this, FALSE);
    }
    return current;
}

// Without refresh this fills in the bar index of anchors that have none (-1). With refresh it
// works out existing indexes again too, for figures that differ from the stored ones.
void CTAChartWnd::UpdateToolData(BOOL refresh) {
    CPaneRecord* record = GetPaneData();
    ToolDrawObjectList* list = record ? record->GetToolList() : nullptr;
    if (!list || list->empty() || m_span == 0) return;
    ToolDrawObjectList stored;
    if (refresh) CToolDataStore::ParseToolSection(GetToolDataKey(), record->GetToolDataCommand(), &stored);
    const int freq = GetFreq();
    // This is how many bars the chart holds beyond the engine's history count, and 0 if it holds
    // fewer.
    const int added = std::max(GetTotalBars() - m_engine->GetHistCount(), 0);
    for (ToolDrawObject& obj : *list) {
        if (obj.frequency != freq) continue;
        const int area = FindAreaByKey(obj.key, TRUE);
        if (area < 0) continue;
        // A figure equal to its stored form is passed over, so a refresh touches only figures that
        // are new or changed.
        if (refresh && std::find(stored.begin(), stored.end(), obj) != stored.end()) continue;
        for (ToolAnchor& anchor : obj.anchors) {
            if (anchor.date == -1 || (!refresh && anchor.barIndex != -1)) continue;
            ToolPoint tp{};
            BOOL found = FALSE;
            if (AnchorToToolPoint(area, freq, anchor.date, anchor.timeKey, anchor.value, &tp, &found)) {
                // A date without a bar leaves the anchor as it was, since the far-left index of a
                // miss must not be stored.
                if (found) UpdateAnchorIndex(tp.barIndex, &tp, &anchor);
            } else if (refresh && anchor.barIndex >= 0 && anchor.barIndex + added < m_span) {
                SetAnchorBarIndex(anchor, anchor.barIndex + added, m_span - 1);
            }
        }
    }
}
