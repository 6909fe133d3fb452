// The tick pane's K-line child as a drawing-tool host: its two areas and
// their keys, chart terms from and to pixels through the engine, the
// data window tool's lines, the cross-hair labels on the price scale and the time
// axis, and the mouse routing to the tools.
#include "panes/tick/chart/tickkwnd.h"

#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/datawindowitem.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "dizi/fontref.h"
#include "pages/records/panerecord.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Lets drawing tools work on the K-line child in chart terms while the engine behind m_pTAObj does
// the computing. The host calls check the symbol key, the engine and the area, widen m_rcArea
// through EngineRect and pass the job on, so their answers depend on the last layout. Activating a
// tool, moving its point or selecting a bar sets whether the chart follows the newest bar. The
// cross-hair takes its own path: ShowValueCaption stores its state in m_crossValue, and
// UpdateValueLabels turns that state into two small label windows.
bool Degenerate(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

// ---- area keys ----

CString CTickKWnd::AreaKeyOf(int area) {
    if (area == 0) return CString("2");
    char buf[48];
    // The area number comes last, so area 1 gives "2001,5,10,2,1"; AreaOfKey and TrimKey both rely
    // on that position.
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d", 2001, 5, 10, 2, area);
    return CString(buf);
}

// Reads back what AreaKeyOf writes. A null or empty key, or one without exactly four commas,
// counts as area 0. Otherwise the last character alone is the area, so "2001,5,10,2,1" gives '1' -
// '0' = 1; this form suits one-digit areas.
int CTickKWnd::AreaOfKey(const char* key) {
    const CString k = key ? key : "";
    if (k.CompareNoCase("2") == 0) return 0;
    int commas = 0;
    for (int i = 0; i < k.GetLength(); ++i)
        if (k[i] == ',') ++commas;
    if (commas != 4 || k.IsEmpty()) return 0;
    return k[k.GetLength() - 1] - '0';
}

// Cuts the comma and the area digit off the end: "2001,5,10,2,1" becomes "2001,5,10,2". The key
// "2" has no such ending and stays whole, and the max keeps a text shorter than two characters
// from asking for a negative length.
void CTickKWnd::TrimKey(CString* key) {
    if (!key || key->CompareNoCase("2") == 0) return;
    *key = key->Left(std::max(key->GetLength() - 2, 0));
}

// The borders count as inside on all four sides, so a point on a line shared by both areas belongs
// to area 0, which is tested first. An area without width or height can't be hit; -1 means no hit.
int CTickKWnd::AreaAt(const RECT areas[2], POINT pt) {
    for (int i = 0; i < 2; ++i) {
        const RECT& r = areas[i];
        if (Degenerate(r)) continue;
        if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom) return i;
    }
    return -1;
}

// ---- host operations ----

RECT CTickKWnd::EngineRect(int area) const {
    // As PaintChart hands the areas to the engine.
    const RECT& a = m_rcArea[area == 1 ? 1 : 0];
    // An area that isn't laid out stays an empty rectangle; adding the scale and axis sizes would
    // make it look like a real one.
    if (Degenerate(a)) return RECT{};
    // The engine expects the price scale to the right of the area and, for area 0, the time axis
    // below it. Calls that hand the engine an area go through here so that pixels agree with what
    // was painted.
    RECT r{a.left, a.top, a.right + CTAObj::kScaleWidth, a.bottom};
    if (area == 0) r.bottom += CTAObj::kAxisHeight;
    return r;
}

BOOL CTickKWnd::IsToolTarget() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    return pane && pane->GetToolTarget() == this ? TRUE : FALSE;
}

// Area -1 asks for the whole chart, 0 and 1 for a single area. Another number gets an all-zero
// rectangle and still TRUE, so a caller has to look at the rectangle itself.
BOOL CTickKWnd::GetAreaRect(RECT* out, int area) {
    if (!out) return FALSE;
    if (area == -1) {
        CRect client;
        // The layout is worked out again from the present client area before the chart rectangle
        // is read; without a window the stored rectangle is given as it stands.
        if (GetSafeHwnd()) {
            GetClientRect(&client);
            CalcLayoutFor(client);
        }
        *out = m_rcChart;
        return TRUE;
    }
    *out = area == 0 || area == 1 ? m_rcArea[area] : RECT{};
    return TRUE;
}

BOOL CTickKWnd::GetAreaKey(int area, CString* out) {
    if (!out || !GetHostModeData()) return FALSE;
    *out = AreaKeyOf(area);
    return TRUE;
}

int CTickKWnd::FindAreaByKey(const char* key, BOOL) { return AreaOfKey(key); }

int CTickKWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL) {
    if (!pt) return -1;
    int area = AreaAt(m_rcArea, *pt);
    if (area < 0) return -1;
    if (Degenerate(m_rcArea[0]) && Degenerate(m_rcChart)) --area;
    if (area < 0) return -1;
    // With a null out the hit alone decides; with one, a hit also fails when GetAreaInfo can't
    // describe the area.
    if (out && !GetAreaInfo(area, out)) return -1;
    return area;
}

// Also serves as a plain test: with a null out it tells whether the area can be used at all, which
// is how PointToToolPoint calls it.
BOOL CTickKWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (!GetStockKey() || !GetHostModeData() || !m_pTAObj || (area != 0 && area != 1)) return FALSE;
    if (Degenerate(m_rcArea[area])) return FALSE;
    if (out) {
        out->area = m_rcArea[area];
        // Cleared first, so that the bar range is empty if the engine writes nothing.
        out->bars = RECT{};
        m_pTAObj->GetAreaBarRange(area, EngineRect(area), &out->bars);
        out->frequency = GetChartFreq(GetStockKey(), GetHostModeData());
    }
    return TRUE;
}

BOOL CTickKWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    // GetAreaInfo has to come before GetPriceSeries here, since it is the check that m_pTAObj
    // isn't null.
    if (!pt || !out || !GetAreaInfo(area, nullptr) || !m_pTAObj->GetPriceSeries()) return FALSE;
    bool beyond = false;
    return m_pTAObj->GetPointAt(GetStockKey(), area, EngineRect(area), pt->x, pt->y, out, &beyond) ? TRUE : FALSE;
}

BOOL CTickKWnd::FormatValue(int area, double value, CString* out) {
    CStockKey* key = GetStockKey();
    if (!key || !out || !m_pTAObj) return FALSE;
    return m_pTAObj->FormatAreaValue(key, area, value, out) ? TRUE : FALSE;
}

// The flag asks for a position even when the point lies outside: the result is then TRUE whatever
// the engine answers, and found alone tells inside from outside. Without the flag, the result and
// found agree.
BOOL CTickKWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) {
    if (!out || !in || !m_pTAObj || (area != 0 && area != 1) || Degenerate(m_rcArea[area])) return FALSE;
    const bool inside = m_pTAObj->PointToPixel(area, EngineRect(area), *in, out, flag != FALSE);
    if (found) *found = inside;
    return inside || flag ? TRUE : FALSE;
}

BOOL CTickKWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (!in || !out || !m_pTAObj || !GetHostModeData() || (area != 0 && area != 1)) return FALSE;
    return m_pTAObj->PointToPixel(area, EngineRect(area), *in, out, true) ? TRUE : FALSE;
}

// Turns a stored date, time and value into a point on the present bars. It succeeds even when the
// date has no bar of its own; found tells the two cases apart.
BOOL CTickKWnd::AnchorToToolPoint(int area, int, int date, int time, double value, ToolPoint* out, BOOL* found) {
    CStockKey* key = GetStockKey();
    if (!out || !key || area < 0 || !m_pTAObj || !m_pTAObj->GetPriceSeries()) return FALSE;
    ToolPoint p{};
    // A trade date that can't match, so a point the engine leaves untouched isn't taken for a hit.
    p.tradeDate = -1;
    p.value = value;
    int hasRange = 0;
    if (!m_pTAObj->FindToolPoint(key, false, date, time, value, &p, &hasRange)) return FALSE;
    const bool hit = p.tradeDate == date && date > 0;
    if (!hit) {
        p.tradeDate = date;
        p.timeKey = time;
        p.value = value;
        // Marks the point as far to the left of the bars. Half of INT_MIN leaves room to add or
        // subtract bar offsets without overflow.
        p.barIndex = INT_MIN / 2;
    }
    *out = p;
    if (found) *found = hit;
    return TRUE;
}

BOOL CTickKWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) {
    return MoveToolPointAcross(area, in, out, barStep, pixelStep, nullptr);
}

BOOL CTickKWnd::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                                    ToolStepArea* where) {
    CStockKey* key = GetStockKey();
    // Set before the checks, so a call that fails early reports that the point stayed in its area.
    if (where) *where = ToolStepArea{area, FALSE, FALSE};
    if (!in || !out || !key || !m_pTAObj || (area != 0 && area != 1)) return FALSE;
    bool atLast = false, bottom = false, top = false;
    int state = 0, next = area;
    const RECT plot = m_pTAObj->GetPlotRect(area, EngineRect(area));
    const bool moved = m_pTAObj->MoveToolPoint(key, area, 2, plot, *in, out, barStep, pixelStep, &atLast, &state,
                                               &next, &bottom, &top);
    // Follows the newest bar exactly when the engine says the point is on the last one, so
    // stepping back from it stops the following. This is set even when the move itself fails.
    SetFollowLatest(atLast ? TRUE : FALSE);
    // The bottom and top marks are passed on only if the point really changed areas.
    if (where) *where = ToolStepArea{next, bottom && next != area ? TRUE : FALSE, top && next != area ? TRUE : FALSE};
    return moved ? TRUE : FALSE;
}

BOOL CTickKWnd::IsToolPointVisible(ToolPoint* pt, int, int) {
    return pt && m_pTAObj && m_pTAObj->HasPointBar(GetStockKey(), *pt) ? TRUE : FALSE;
}

// Writes the date, for minute charts the time, then the value. A trade date of 20240315 splits
// into 2024, 3 and 15 and reads "2024/03/15"; a time of 93500 gives " 09:35".
void CTickKWnd::FormatToolPoint(int area, ToolPoint* pt, CString* out) {
    if (!pt || !out || !GetStockKey()) return;
    CString value;
    FormatValue(area, pt->value, &value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", pt->tradeDate / 10000, pt->tradeDate / 100 % 100,
                  pt->tradeDate % 100);
    *out = buf;
    const int f = GetChartFreq(GetStockKey(), GetHostModeData());
    // Only frequencies 1 to 7 show a time of day; the others have the date alone.
    if (f >= 1 && f <= 7) {
        std::snprintf(buf, sizeof buf, " %02d:%02d", pt->time / 10000, pt->time / 100 % 100);
        *out += buf;
    }
    *out += " ";
    *out += value;
}

void CTickKWnd::OnToolObjectChanged(int, const char*) {
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

CFont* CTickKWnd::GetToolValueFont() {
    CTickModeData* settings = GetHostModeData();
    CFontRef* font = settings ? settings->GetSmallerFont(1) : nullptr;
    return font ? font->GetFont() : nullptr;
}

int CTickKWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    if (!items || max <= 0 || !key || !GetHostModeData() || !m_pTAObj || !m_pTAObj->GetPriceSeries()) return 0;
    std::vector<CString> rows;
    const int written = m_pTAObj->GetInspectorRows(key, area, pt, &rows, true);
    // The engine's strings come in groups of four: label, value, colour and mark. The count is
    // held to the smallest of what it reports, what the caller has room for and the full groups
    // present, so 10 strings fill at most 2 items.
    const int count = std::min({written, max, static_cast<int>(rows.size() / 4)});
    for (int i = 0; i < count; ++i) {
        const size_t r = static_cast<size_t>(i) * 4;
        items[i].Label = rows[r];
        items[i].Value = rows[r + 1];
        // The colour arrives as decimal text, so "255" becomes the COLORREF 255.
        items[i].Color = static_cast<COLORREF>(std::strtoul(rows[r + 2].GetString(), nullptr, 10));
        items[i].Mark = rows[r + 3];
    }
    return std::max(count, 0);
}

void CTickKWnd::OnToolObjectSelect(int, int, int date, int time, double) {
    bool newest = false;
    CStockKey* key = GetStockKey();
    const int hit = key && m_pTAObj ? m_pTAObj->IsNewestBar(key, date, time, &newest) : 0;
    SetFollowLatest(hit && newest ? TRUE : FALSE);
}

// ---- following the newest bar ----

BOOL CTickKWnd::FollowLatestBar(BOOL attached) {
    CToolMgr* mgr = GetToolMgr();
    CStockKey* key = GetStockKey();
    if (!mgr || !key || !m_pTAObj) return FALSE;
    // With attached TRUE the caller has just attached the tool, so both tool checks are skipped.
    if (!attached && !mgr->IsToolOn(this)) return FALSE;
    // Following trades is the data window tool's: any other tool would end
    // at each trade what the user does with it (a figure selected or being
    // dragged).
    if (!attached && mgr->GetCurrentToolID() != CToolMgr::kInspector) return FALSE;
    int close = 0, date = 0, time = 0;
    if (!m_pTAObj->GetLastBarInfo(key, &close, &date, &time, true)) return FALSE;
    mgr->UpdateValue(this, TRUE, close, date, time);
    mgr->EndUpdate(this, TRUE);
    return TRUE;
}

void CTickKWnd::OnToolActivate(BOOL active) {
    CToolMgr* mgr = GetToolMgr();
    CStockKey* key = GetStockKey();
    if (!active || !mgr) return;
    // Ends whatever was in progress before the checks below, so it happens even when no symbol or
    // bars are there yet.
    CancelTool();
    // Only a tool working on the main chart starts on the newest bar.
    if (!key || !m_pTAObj || GetToolArea() != 0) return;
    // Called with null outputs just to learn whether a last bar exists; without one the tool isn't
    // attached.
    if (!m_pTAObj->GetLastBarInfo(key, nullptr, nullptr, nullptr, true)) return;
    // Has to precede FollowLatestBar(TRUE), which takes the tool as attached and doesn't check it.
    AttachTool();
    if (FollowLatestBar(TRUE)) SetFollowLatest(TRUE);
}

std::vector<ToolPoint> CTickKWnd::GetBarsBetween(int date1, int time1, int date2, int time2) {
    if (!m_pTAObj) return {};
    return m_pTAObj->GetPointsBetween(GetStockKey(), date1, time1, date2, time2);
}

// ---- stored figures ----

void CTickKWnd::SyncToolKey() {
    CPaneRecord* record = GetPaneData();
    CStockKey* key = GetStockKey();
    if (!record || !key) return;
    // The record holds the figures of one symbol at a time.
    const CString id = key->GetID();
    CString current;
    record->GetToolDataKey(current);
    // Compared without regard to case and set only on a difference, since this runs at each
    // drawing of the figures.
    if (current.CompareNoCase(id) != 0) record->SetToolKey(id);
}

void CTickKWnd::DrawStoredFigures(CDC* dc) {
    CPaneRecord* record = GetPaneData();
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!dc || !record || !key || !settings) return;
    // Must come before the count is read, or the count could be that of the symbol shown before.
    SyncToolKey();
    if (record->GetToolCount() == 0) return;
    const int freq = GetChartFreq(key, settings);
    for (int area = 0; area < 2; ++area) {
        const RECT& r = m_rcArea[area];
        if (Degenerate(r)) continue;
        CRgn clip;
        // Made from the area itself and not from EngineRect, so the region leaves out the price
        // scale and the time axis.
        clip.CreateRectRgn(r.left, r.top, r.right, r.bottom);
        const CString areaKey = AreaKeyOf(area);
        DrawShapeObjects(dc, freq, areaKey, &clip);
        DrawToolObjects(dc, freq, areaKey, &clip);
        DrawAllSymbolObjects(dc, freq, areaKey, &clip);
    }
}

// ---- cross-hair labels ----

void CTickKWnd::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL flag) {
    m_crossValue.value = value;
    m_crossValue.area = area;
    m_crossValue.point = pt;
    m_crossValue.extra = flag;
    // A negative area is the way to take the labels away.
    m_crossValue.show = area >= 0 ? TRUE : FALSE;
    UpdateValueLabels();
}

// Creates the label on first use, fits it to its text and places it; returns whether it had to be
// moved, shown or repainted.
bool CTickKWnd::PlaceLabel(CToolYValueWnd*& wnd, const CString& text, POINT at, bool timeLabel) {
    CFont* font = GetToolValueFont();
    if (!font || !GetSafeHwnd()) return false;
    if (!wnd) {
        wnd = new CToolYValueWnd;
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, kLabelId)) {
            delete wnd;
            // Back to null, so the next call tries to create the window again.
            wnd = nullptr;
            return false;
        }
    }
    wnd->SetColorSet(GetColorScheme());
    // The old text and the visible state have to be read before the new text is set, or a change
    // would go unseen.
    CString old;
    wnd->GetWindowText(old);
    bool move = old != text || !(wnd->GetStyle() & WS_VISIBLE);
    wnd->SetWindowText(text);
    RECT r{};
    wnd->CalcTextRect(font, &r);
    const int w = r.right - r.left + 4, h = r.bottom - r.top;
    // The price label is centred on the given height, while the time label starts half its height
    // lower: with a height of 14 and y at 100 their tops are 93 and 107.
    int x = at.x, y = at.y - h / 2;
    if (timeLabel) {
        y = at.y + h / 2;
        x = TimeLabelX(x, w, m_rcPriceScale.right);
    }
    CRect now;
    wnd->GetWindowRect(&now);
    // The label is a child of this window, so its screen rectangle is turned into client
    // coordinates before it is compared with x and y.
    ScreenToClient(&now);
    if (now.left != x || now.top != y || now.Width() != w || now.Height() != h) move = true;
    // An unchanged label is left alone and not repainted while the mouse moves.
    if (move) {
        wnd->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        wnd->Invalidate(TRUE);
        wnd->UpdateWindow();
    }
    return move;
}

namespace {

// Hides a label where it is, without moving or activating it.
void HideLabel(CToolYValueWnd* wnd) {
    if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE))
        wnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void CTickKWnd::OnShowWindow(BOOL show, UINT status) {
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->OnChildShow(this, show);
    // The labels are hidden along with the chart; showing it again doesn't bring them back here,
    // which is left to UpdateValueLabels.
    if (!show) {
        HideLabel(m_wndPriceLabel);
        HideLabel(m_wndTimeLabel);
    }
    CTickChildWnd::OnShowWindow(show, status);
}

void CTickKWnd::UpdateValueLabels() {
    auto hide = [](CToolYValueWnd* wnd) { HideLabel(wnd); };
    const int area = m_crossValue.area;
    CStockKey* key = GetStockKey();
    if (!m_crossValue.show || area < 0 || area > 1 || !key || !m_pTAObj || !GetSafeHwnd()) {
        hide(m_wndPriceLabel);
        hide(m_wndTimeLabel);
        return;
    }
    const RECT rect = EngineRect(area);
    const RECT plot = m_pTAObj->GetPlotRect(area, rect);
    // The strip between the plot's right edge and the engine rectangle's right edge, where the
    // price label goes.
    const RECT scale{plot.right, plot.top, rect.right, plot.bottom};
    CString value, time;
    POINT vp{}, tp{};
    m_pTAObj->CalcCrosshairReadout(key, m_crossValue.point, area, plot, scale, m_rcTimeAxis, &value, &time, &vp, &tp,
                                   0, m_crossValue.extra);
    // Each label stands for itself: an empty text from the engine hides that one and leaves the
    // other.
    if (!value.IsEmpty()) PlaceLabel(m_wndPriceLabel, value, vp, false);
    else hide(m_wndPriceLabel);
    if (!time.IsEmpty()) PlaceLabel(m_wndTimeLabel, time, tp, true);
    else hide(m_wndTimeLabel);
    UpdateWindow();
}

// ---- mouse ----

void CTickKWnd::OnLButtonDown(UINT flags, CPoint point) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    // Claims the tools for this child before the base class handles the click. Without a tool
    // manager the click ends above, with no base handling.
    TakeToolTarget();
    CToolPaneBase::OnLButtonDown(flags, point);
}

void CTickKWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    // Switches the data inspector on or off for the tick pane (or, outside
    // one, for the window that holds this window's parent).
    if (PtInRect(&m_rcChart, point)) {
        CWnd* parent = GetParent();
        CWnd* target = dynamic_cast<CTickPaneWnd*>(parent) ? parent : parent ? parent->GetParent() : nullptr;
        if (target) CInspectorCommand().Execute(target);
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

void CTickKWnd::OnMouseMove(UINT flags, CPoint point) {
    CTickChildWnd::OnMouseMove(flags, point);
    // Moves reach the tools only while this child is the pane's tool target, so passing over it
    // doesn't disturb a tool at work in another child.
    if (IsToolTarget()) RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}

BOOL CTickKWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (wnd && m_btnFreq.GetSafeHwnd() && wnd->GetSafeHwnd() == m_btnFreq.GetSafeHwnd()) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        // TRUE ends the cursor handling, so the base class can't replace the arrow over the
        // frequency button.
        return TRUE;
    }
    return CTickChildWnd::OnSetCursor(wnd, hitTest, message);
}
