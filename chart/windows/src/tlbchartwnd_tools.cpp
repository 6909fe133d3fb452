// CTLBChartWnd as the host of the drawing tools: one chart area with the
// key "5" (the K-line chart's main chart is "2", so the two keep their own
// figures), points as (line slot, price) and lines known by their end date
// and time.
#include "chart/tlbchartwnd.h"

#include "chart/tatlbobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/symbol/symboleditbar.h"
#include "common/paint/colorset.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lets the drawing tools work on the chart by converting between client pixels, tool points and
// the anchors stored with a figure. A tool point normally counts its slot from the left end of the
// view, while an anchor holds the line's index in the whole chart, so m_first is added or taken
// off between the two. The engine does the conversions from its own first slot, which is why
// methods hand it m_first beforehand. UpdateToolData matches stored anchors to the lines after a
// load. The mouse handlers deal with captions and area selection before passing events to the
// tools.
constexpr const char* kAreaKey = "5";

// The comma-separated fields of a key.
std::vector<std::string> Fields(const char* key) {
    // Starts with one empty field, so a null or empty key gives one empty string, and "1,,2" gives
    // three fields with an empty one in the middle.
    std::vector<std::string> out(1);
    for (const char* p = key; p && *p; ++p) {
        if (*p == ',') out.emplace_back();
        else out.back() += *p;
    }
    return out;
}

} // namespace

// Area -1 stands for the whole chart, 0 to 6 for an entry of m_rcArea. An area that is not laid
// out is not turned away: TRUE only says that the number is valid. The call also refreshes the
// stored rectangles.
BOOL CTLBChartWnd::GetAreaRect(RECT* out, int area) {
    if (!out) return FALSE;
    // The layout of the client rectangle as it stands now.
    if (GetSafeHwnd()) {
        RECT client{};
        GetClientRect(&client);
        CalcLayout(client);
        CalcAreaRects();
    }
    if (area == -1) {
        if (!GetModeData()) return FALSE;
        *out = m_rcChart;
        return TRUE;
    }
    if (area < 0 || area >= 7) return FALSE;
    *out = m_rcArea[area];
    return TRUE;
}

// The news slot has no key, and the settings may hold fewer sub charts than there are slots. The
// empty string for such a slot becomes FALSE in GetAreaKey.
CString CTLBChartWnd::MakeSubChartKey(int slot, int area) const {
    KChartViewSettings* s = GetModeData();
    if (!s || slot < 0 || slot >= kTANewsSlot || slot >= static_cast<int>(s->chart.subs.size())) return CString();
    return SubChartKeyOf(s->chart.subs[static_cast<size_t>(slot)], area);
}

BOOL CTLBChartWnd::GetAreaKey(int area, CString* out) {
    KChartViewSettings* s = GetModeData();
    if (!out || !s || area < 0) return FALSE;
    if (area == 0) {
        *out = kAreaKey;
        return TRUE;
    }
    // Area n: the n-th shown sub chart.
    int n = 0;
    // Only shown slots raise n, because the test for hidden ones comes first. With slots 0 and 2
    // shown, area 2 is slot 2.
    for (int slot = 0; slot < kTANewsSlot; ++slot) {
        if (!s->IsSubChartShown(slot) || ++n != area) continue;
        *out = MakeSubChartKey(slot, area);
        return !out->IsEmpty();
    }
    return FALSE;
}

// The way back from GetAreaKey: 0 for the main chart, the area number of a sub chart, or -1 when
// nothing shown matches.
int CTLBChartWnd::FindAreaByKey(const char* key, BOOL) {
    KChartViewSettings* s = GetModeData();
    if (!key || !s) return -1;
    if (std::strcmp(key, kAreaKey) == 0) return 0;
    if (std::strcmp(key, "4") == 0) return -1;
    // A key of a sub chart with its area number last: that number alone.
    const size_t len = std::strlen(key);
    // Four commas mean five fields, the last being the area. "3,12,26,9,2" gives 2; only the final
    // character is read, so the area has to be a single digit.
    if (std::count(key, key + len, ',') == 4) {
        const char last = key[len - 1];
        return last >= '0' && last <= '9' ? last - '0' : -1;
    }
    // Otherwise the shown sub chart with that indicator and parameters.
    std::vector<std::string> want = Fields(key);
    // Indicator number and three parameters are compared as text. A key with fewer than four
    // fields therefore matches nothing, and neither does a number written with a leading zero.
    if (want.size() > 4) want.resize(4);
    int n = 0;
    for (int slot = 0; slot < kTANewsSlot && slot < static_cast<int>(s->chart.subs.size()); ++slot) {
        if (!s->IsSubChartShown(slot)) continue;
        ++n;
        const KChartSubChart& sub = s->chart.subs[static_cast<size_t>(slot)];
        const std::vector<std::string> have{std::to_string(sub.indicatorId), std::to_string(sub.params[0]),
                                            std::to_string(sub.params[1]), std::to_string(sub.params[2])};
        if (have == want) return n;
    }
    return -1;
}

// Cuts off the comma and the one-digit area number: "3,12,26,9,2" becomes "3,12,26,9". The two
// characters are not looked at, so a second call on the same key would cut into the parameters.
void CTLBChartWnd::NormaliseKey(CString* key) {
    if (!key || key->CompareNoCase(kAreaKey) == 0) return;
    if (key->GetLength() >= 2) *key = key->Left(key->GetLength() - 2);
}

// With byYOnly the horizontal position is ignored and any height answers area 0, so a point
// outside the area still belongs to it. Otherwise the point must lie inside. When out is given, an
// area without information counts as no hit.
int CTLBChartWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) {
    if (!pt) return -1;
    const RECT& a = m_rcArea[0];
    int area = -1;
    if (byYOnly) {
        if (pt->y >= a.top && pt->y < a.bottom) area = 0;
        else if (pt->y < a.top || pt->y >= a.bottom) area = 0;   // above the first or below the last (one area)
    } else if (PtInRect(&a, *pt)) {
        area = 0;
    }
    if (area < 0 || (out && !GetAreaInfo(area, out))) return -1;
    return area;
}

// With a null out this is only the test that the area exists and is laid out, which is how
// PointToToolPoint uses it.
BOOL CTLBChartWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (area != 0 || !GetModeData() || IsRectEmpty(&m_rcArea[0])) return FALSE;
    if (out) {
        out->area = m_rcArea[0];
        // The span of the bars is worked out from the slots that hold a line, not from the visible
        // count alone.
        const int filled = CTATLBObj::FilledSlots(m_visible, m_first, m_engine->GetLineCount());
        out->bars = CTATLBObj::GetPlotSpan(m_rcArea[0], m_leftGap, m_visible, filled);
        out->frequency = GetFreq();
    }
    return TRUE;
}

BOOL CTLBChartWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key || !GetAreaInfo(area, nullptr)) return FALSE;
    // The engine counts slots from its own first visible line; with an old value there the point
    // would land on a different line.
    m_engine->SetFirstVisible(m_first);
    bool pastEnd = false;
    return m_engine->PointToToolPoint(key, area, m_rcArea[area], m_leftGap, *pt, m_visible, out, &pastEnd);
}

BOOL CTLBChartWnd::FormatValue(int area, double value, CString* out) {
    CStockKey* key = GetStockKey();
    return key && out ? m_engine->FormatAreaValue(key, area, value, out) : FALSE;
}

BOOL CTLBChartWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) {
    if (found) *found = FALSE;
    if (!GetModeData() || !in || !out || area != 0) return FALSE;
    // An area lower than one row of small text is treated as having no room for figures.
    if (m_rcArea[0].bottom - m_rcArea[0].top < m_smallHeight) return FALSE;
    m_engine->SetFirstVisible(m_first);
    const BOOL ok = m_engine->ToolPointToPointChecked(area, m_rcArea[0], m_leftGap, *in, m_visible, out, flag);
    if (found) *found = ok;
    return ok;
}

// The plain conversion, without the height test and the found result of ToolPointToClient.
BOOL CTLBChartWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (!in || !out || area != 0) return FALSE;
    m_engine->SetFirstVisible(m_first);
    return m_engine->ToolPointToPoint(area, m_rcArea[0], m_leftGap, *in, m_visible, out);
}

// The return value tells whether the engine could place the anchor by its date and time; found
// also asks that the value was accepted. A caller that only needs the line can ignore found, as
// UpdateToolData does.
BOOL CTLBChartWnd::AnchorToToolPoint(int area, int, int date, int time, double value, ToolPoint* out, BOOL* found) {
    if (found) *found = FALSE;
    CStockKey* key = GetStockKey();
    if (!key || !out) return FALSE;
    m_engine->SetFirstVisible(m_first);
    // Only the main chart has the value tested against its range.
    BOOL valid = FALSE;
    const BOOL ok = m_engine->AnchorToToolPoint(key, area != 0, date, time, value, out, &valid);
    if (found) *found = ok && valid;
    return ok;
}

// Moves a point by slots and pixels, and scrolls the view when the point cannot go further inside
// it. In the end the view follows the newest line only if the point stands at the end and that
// line is in view.
BOOL CTLBChartWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) {
    CStockKey* key = GetStockKey();
    if (!key || !in || !out || !GetKChartPane() || area < 0 || area >= 7) return FALSE;
    m_engine->SetFirstVisible(m_first);
    int length = 0, flags = 0;
    if (!m_engine->MoveToolPoint(key, area, m_rcArea[area], m_leftGap, m_visible, GetAreaCount(), *in, out, barStep,
                                 pixelStep, &length, &flags))
        return FALSE;
    if (length != 2 && barStep != 0) {
        // The point stood at an end: the view moves by the step (whole
        // pages, then slot by slot) and the point is taken again there.
        const int oldLast = m_last;
        // ScrollPages takes n by reference and leaves the part smaller than a page, so n may
        // differ from barStep afterwards.
        int n = barStep;
        ScrollPages(n);
        if (n != 0 && !ScrollSlots(n)) return FALSE;
        m_engine->SetFirstVisible(m_first);
        // The steps are zero here because the scrolling has already made the move; passing barStep
        // again would move the point twice.
        if (!m_engine->MoveToolPoint(key, area, m_rcArea[area], m_leftGap, m_visible, GetAreaCount(), *in, out, 0, 0,
                                     &length, &flags))
            return FALSE;
        // Near an end the scrolling may change nothing, and then there is nothing to refresh.
        if (m_last != oldLast) {
            if (KChartViewSettings* s = GetModeData(); s && s->IsSubChartShown(kTANewsSlot)) UpdateNewsQuery();
            UpdateScrollBar(m_total, m_visible, m_first);
            Invalidate(FALSE);
            UpdateWindow();
        }
    }
    SetFollowLatest((flags & CTATLBObj::kMoveAtEnd) && m_last >= m_engine->GetLineCount() - 1 ? TRUE : FALSE);
    return TRUE;
}

BOOL CTLBChartWnd::ShiftToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep) {
    CStockKey* key = GetStockKey();
    const int lines = m_engine->GetLineCount();
    const int filled = CTATLBObj::FilledSlots(m_visible, m_first, lines);
    // The test for filled slots also protects the clamp below, whose upper limit would otherwise
    // lie under its lower one.
    if (!key || !in || !out || area != 0 || filled <= 0) return FALSE;
    // A figure being moved stays within the shown lines; the view keeps still.
    const int slot = std::clamp(in->barIndex + barStep, 0, filled - 1);
    m_engine->SetFirstVisible(m_first);
    // The engine wants the index in the whole chart here, hence m_first + slot; the price is
    // carried over unchanged.
    m_engine->FillToolPoint(key, std::min(m_first + slot, lines - 1), in->value, out);
    return TRUE;
}

BOOL CTLBChartWnd::AnchorToPointExt(int area, ToolDrawObject*, ToolAnchor* anchor, POINT* out, BOOL* found, BOOL) {
    if (found) *found = FALSE;
    if (!GetModeData() || !anchor || !out || anchor->barIndex < 0) return FALSE;
    ToolPoint p{};
    p.barIndex = anchor->barIndex - m_first;
    p.value = anchor->value;
    return m_engine->AnchorToPointExt(area, m_rcArea[0], m_leftGap, p, m_first, m_last, out);
}

BOOL CTLBChartWnd::UpdateAnchorIndex(int delta, ToolPoint*, ToolAnchor* anchor) {
    if (!anchor) return FALSE;
    // A slot counted from the view becomes an index in the whole chart: slot 10 in a view starting
    // at 203 is 213. The last argument is the highest valid index, or -1 while the chart has no
    // slots.
    SetAnchorBarIndex(*anchor, std::max(m_first + delta, 0), m_total > 0 ? m_total - 1 : -1);
    return TRUE;
}

BOOL CTLBChartWnd::MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                                      int* state) {
    if (!GetStockKey() || !GetModeData() || !out || !to || area != 0) return FALSE;
    *out = in;
    // An anchor that lies on no line of the chart stays where it is.
    if (in.barIndex < 0) return TRUE;
    m_engine->SetFirstVisible(m_first);
    ToolPoint p{};
    // Unlike the points elsewhere, this one keeps the anchor's index in the whole chart, and the
    // limit m_scroll.nMax is counted the same way.
    p.barIndex = in.barIndex;
    p.value = in.value;
    ToolPoint moved{};
    int flags = 0;
    // The anchor may go as far as the scroll bar reaches; a held anchor
    // still answers, it only stays at its limit.
    m_engine->DragToolPoint(area, m_rcArea[0], m_leftGap, m_visible, m_scroll.nMax, from, to, p, &moved, &flags);
    // Flags are added to what state already holds, so one variable can collect them over several
    // anchors; the caller has to clear it first.
    if (state) *state |= flags;
    out->barIndex = moved.barIndex;
    out->value = moved.value;
    return TRUE;
}

// MoveAnchorByOffset changes only the index and the value of an anchor; the date belonging to the
// new slot is looked up here.
BOOL CTLBChartWnd::SettleMovedAnchor(int, ToolAnchor* anchor) {
    if (!GetModeData()) return FALSE;
    return m_engine->GetSlotDate(GetStockKey(), m_first, m_visible, anchor);
}

BOOL CTLBChartWnd::IsToolPointVisible(ToolPoint* pt, int, int) {
    CStockKey* key = GetStockKey();
    if (!pt || !key) return FALSE;
    m_engine->SetFirstVisible(m_first);
    return m_engine->HasLineAt(key, *pt, m_visible);
}

void CTLBChartWnd::FormatToolPoint(int, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    if (!key || !pt || !out) return;
    m_engine->SetFirstVisible(m_first);
    m_engine->FormatToolPoint(key, *pt, m_visible, out);
}

void CTLBChartWnd::OnToolObjectChanged(int, const char*) { Invalidate(FALSE); }

void CTLBChartWnd::RefreshNews() {
    m_engine->SetFirstVisible(m_first);
    // The inspected slot is reset before the news query, which works from the current line.
    m_engine->ResetInspectSlot(m_visible);
    KChartViewSettings* s = GetModeData();
    if (s && s->IsSubChartShown(kTANewsSlot)) UpdateNewsQuery();
}

void CTLBChartWnd::UpdateNewsQuery() {
    KChartViewSettings* s = GetModeData();
    if (!s || !s->IsSubChartShown(kTANewsSlot)) return;
    CToolMgr* mgr = GetToolMgr();
    // While a tool is on, the current line belongs to it and must not jump to the newest one.
    if (mgr && mgr->GetCurrentToolID() != 0) return;
    // The current line goes back to the newest one.
    int date = 0;
    // The date is not used; the call is made for its effect on the engine's current line.
    m_engine->GetCursorDate(m_last, 0, &date, TRUE);
}

int CTLBChartWnd::GetBarWidth() {
    KChartViewSettings* s = GetModeData();
    // At least 1, also without settings, so that a caller may divide by it.
    return s ? std::max(s->GetBarWidth(), 1) : 1;
}

void CTLBChartWnd::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL flag) {
    // The values are kept so that the captions can be placed again after a load, a tick or a new
    // layout without the tool asking for it.
    m_captionArea = area;
    m_captionValue = value;
    m_captionSlot = pt.barIndex;
    m_captionShown = flag;
    UpdateCaptionWindows();
}

// Null until UpdateCaptionWindows has first shown the caption.
CWnd* CTLBChartWnd::GetValueCaptionWnd() const { return m_valueWnd; }
CWnd* CTLBChartWnd::GetTimeCaptionWnd() const { return m_timeWnd; }

void CTLBChartWnd::UpdateCaptionWindows() {
    CStockKey* key = GetStockKey();
    CString price, time;
    POINT pricePt{}, timePt{};
    const RECT plot = CTATLBObj::GetPlotRect(m_rcArea[0], m_leftGap);
    // Without a price axis the captions stand at the plot's right edge.
    const RECT axis = IsRectEmpty(&m_rcPriceAxis) ? RECT{plot.right, plot.top, plot.right, plot.bottom} : m_rcPriceAxis;
    // The order of the tests matters: the engine is asked for texts and positions only once there
    // are a caption, a symbol, a window and settings.
    const BOOL have = m_captionShown && m_captionArea >= 0 && key && GetSafeHwnd() && GetModeData() &&
                      m_engine->GetCaptionTexts(key, m_captionArea, m_captionValue, m_captionSlot, m_visible, plot,
                                                axis, &price, &pricePt, &time, &timePt);
    if (!have) {
        // The remembered texts are dropped together with the windows, so the next caption counts
        // as new and is painted.
        m_valueCaption.Empty();
        m_timeCaption.Empty();
        for (CToolYValueWnd* wnd : {m_valueWnd, m_timeWnd})
            if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE)) wnd->ShowWindow(SW_HIDE);
        return;
    }
    // The fonts must exist before the text is measured with m_smallFont.
    EnsureFonts();
    // The captions show the texts in the digit font; the price caption sits
    // on the price axis at the value's height, the time caption centred on
    // the slot below the plot, kept between the plot's left edge and the
    // price axis.
    auto place = [&](CToolYValueWnd*& wnd, CString& shown, const CString& text, POINT at, bool timeCaption) {
        // Made on first use and kept in the member through the reference. After a failed creation
        // the member is null again, so the next update tries once more.
        if (!wnd) {
            wnd = new CToolYValueWnd;
            if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{}, this, 9000)) {
                delete wnd;
                wnd = nullptr;
                return;
            }
        }
        // Has to be read before SetWindowPos shows the window, or a hidden caption would seem
        // visible. Despite the name it concerns the text and visibility: a caption that only
        // changes place is not painted again here.
        const bool moved = shown != text || !(wnd->GetStyle() & WS_VISIBLE);
        wnd->SetColorSet(GetColorSet());
        wnd->SetWindowText(text);
        RECT r{};
        wnd->CalcTextRect(m_smallFont.get(), &r);
        const int w = r.right + 4, h = r.bottom;
        // Centres the price caption on the height of its value; the time caption replaces both
        // coordinates below.
        int x = at.x, y = at.y - h / 2;
        if (timeCaption) {
            // With the slot at 790, a width of 60 and the axis at 800, centring gives 760 and the
            // axis limits it to 740. The left limit is applied last, so it wins when the plot is
            // too narrow for both.
            x = std::min(at.x - w / 2, static_cast<int>(axis.left) - w);
            x = std::max(x, static_cast<int>(plot.left));
            y = at.y;
        }
        wnd->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (moved) {
            wnd->Invalidate(TRUE);
            wnd->UpdateWindow();
        }
        shown = text;
    };
    place(m_valueWnd, m_valueCaption, price, pricePt, false);
    place(m_timeWnd, m_timeCaption, time, timePt, true);
}

int CTLBChartWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    CTAChartHost* host = GetKChartPane();
    if (!s || !host || !key || area != 0) return 0;
    m_engine->SetFirstVisible(m_first);
    m_engine->SetColorSet(GetColorSet());
    // This call makes the line under the point the inspected one and also fills at most max items
    // for the tool; the number written is returned.
    const int written = m_engine->SetInspectSlot(key, pt, items, max);
    // The pane's data-inspection window shows the same line.
    if (host->IsChartInspectShown()) {
        std::vector<InspectGroup> groups;
        if (m_engine->GetInspectValues(key, pt, &groups, s->GetMainChartType()) > 0 && area >= 0)
            host->SetChartInspectValues(groups);
    }
    return written;
}

// Keeps the pane's inspection window up to date with the newest shown line. It does nothing while
// the inspector tool is on, because InspectAt then supplies the values for the line under the
// mouse.
void CTLBChartWnd::UpdateInspectorValues() {
    CTAChartHost* host = GetKChartPane();
    CToolMgr* mgr = GetToolMgr();
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    if (!host || !mgr || !s || !key || mgr->GetCurrentToolID() == CToolMgr::kInspector || !host->IsChartInspectShown())
        return;
    m_engine->SetFirstVisible(m_first);
    int close = 0, date = 0, time = 0;
    if (!m_engine->GetInspectSlot(key, m_visible, &close, &date, &time)) return;
    // The point of the line of the last filled slot, at its close.
    const int filled = CTATLBObj::FilledSlots(m_visible, m_first, m_engine->GetLineCount());
    ToolPoint pt{};
    // The last filled slot as an index in the whole chart: a view from 203 with 97 filled slots
    // gives 299, the last of 300 lines. The limit keeps the index within the built lines.
    m_engine->FillToolPoint(key, std::min(m_first + filled - 1, m_engine->GetLineCount() - 1), close, &pt);
    (void)date;
    (void)time;
    const int area = GetToolArea();
    std::vector<InspectGroup> groups;
    if (m_engine->GetInspectValues(key, pt, &groups, s->GetMainChartType()) > 0 && area >= 0)
        host->SetChartInspectValues(groups);
}

// FALSE while the pane's inspection window is shown, TRUE otherwise and also without a host.
BOOL CTLBChartWnd::ToolQueryFlag() {
    CTAChartHost* host = GetKChartPane();
    return host && host->IsChartInspectShown() ? FALSE : TRUE;
}

// Areas without a rectangle are left out, so the position in the list need not be the area number;
// the first argument tells whether the main chart is shown.
void CTLBChartWnd::FeedInspectWindow() {
    CTAChartHost* host = GetKChartPane();
    KChartViewSettings* s = GetModeData();
    if (!host || !s) return;
    std::vector<RECT> areas;
    for (const RECT& r : m_rcArea)
        if (!IsRectEmpty(&r)) areas.push_back(r);
    host->SetChartInspectAreas(s->IsMainChartShown() ? TRUE : FALSE, areas);
}

void CTLBChartWnd::OnToolObjectSelect(int, int, int date, int time, double) {
    CStockKey* key = GetStockKey();
    const BOOL last = key && m_engine->IsLastLine(key, date, time);
    // Selecting a figure on the newest line makes the view follow new lines, but only if that line
    // is in view; any other figure ends the following.
    SetFollowLatest(last && m_last >= m_engine->GetLineCount() - 1 ? TRUE : FALSE);
}

std::vector<ToolPoint> CTLBChartWnd::GetBarsBetween(int date1, int time1, int date2, int time2) {
    CStockKey* key = GetStockKey();
    if (!key) return {};
    m_engine->SetFirstVisible(m_first);
    return m_engine->GetBarsBetween(key, date1, time1, date2, time2);
}

void CTLBChartWnd::LoadToolData() {
    CPaneRecord* record = GetPaneData();
    CStockKey* key = GetStockKey();
    if (!record || !key) return;
    CString current;
    record->GetToolDataKey(current);
    // The key is set only when the symbol differs, ignoring case, so loading the same symbol again
    // leaves the record's figures alone.
    if (current.CompareNoCase(key->GetID()) != 0) record->SetToolKey(key->GetID());
}

// Finds the line index for the anchors of figures drawn at this frequency. With all FALSE only
// anchors still at -1 are filled in, which is cheap enough for each scroll bar update. With all
// TRUE known indexes are worked out again too, since a reload can renumber the lines.
void CTLBChartWnd::UpdateToolData(BOOL all) {
    CPaneRecord* record = GetPaneData();
    CStockKey* key = GetStockKey();
    ToolDrawObjectList* list = record ? record->GetToolList() : nullptr;
    if (!list || list->empty() || !key) return;
    ToolDrawObjectList stored;
    if (all) CToolDataStore::ParseToolSection(key->GetID(), record->GetToolDataCommand(), &stored);
    const int freq = GetFreq();
    for (ToolDrawObject& obj : *list) {
        if (obj.frequency != freq) continue;
        const int area = FindAreaByKey(obj.key, TRUE);
        // The figure's sub chart is not shown at present; its anchors keep what they have.
        if (area < 0) continue;
        // Figures that still equal the stored ones are left out of the full update.
        if (all && std::find(stored.begin(), stored.end(), obj) != stored.end()) continue;
        for (ToolAnchor& anchor : obj.anchors) {
            // A date of -1 or a value of 0 marks an anchor that has not been set and so has no
            // line to look for.
            if (anchor.date == -1 || anchor.value == 0 || (!all && anchor.barIndex != -1)) continue;
            ToolPoint tp{};
            BOOL found = FALSE;
            if (AnchorToToolPoint(area, freq, anchor.date, anchor.timeKey, anchor.value, &tp, &found))
                UpdateAnchorIndex(tp.barIndex, &tp, &anchor);
        }
    }
}

void CTLBChartWnd::OnToolChanged(BOOL on) {
    CStockKey* key = GetStockKey();
    CToolMgr* mgr = GetToolMgr();
    if (!on || !GetModeData() || !key || !mgr) return;
    // The old tool is ended first. If there is no slot to inspect, the method returns below with
    // no tool attached.
    CancelTool();
    m_engine->SetFirstVisible(m_first);
    int close = 0, date = 0, time = 0;
    if (!m_engine->GetInspectSlot(key, m_visible, &close, &date, &time)) return;
    AttachTool();
    mgr->UpdateValue(this, TRUE, close, date, time);
    mgr->EndUpdate(this, TRUE);
    // The tool starts on the newest line, so the view follows it from here on.
    SetFollowLatest(TRUE);
}

// Draws one layer per call: pass 0 the shapes, pass 1 the tool objects, any other value the symbol
// objects.
void CTLBChartWnd::DrawFigures(CDC* dc, int pass) {
    CPaneRecord* record = GetPaneData();
    if (!dc || !record || record->GetToolCount() == 0 || IsRectEmpty(&m_rcArea[0]) || m_engine->GetLineCount() == 0)
        return;
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&m_rcArea[0])) return;
    // The device context takes a copy of the region, so the local one may go when the method ends.
    // The clip must be removed afterwards, or later painting would be cut to this area.
    dc->SelectClipRgn(&clip);
    m_engine->SetFirstVisible(m_first);
    if (pass == 0) DrawShapeObjects(dc, GetFreq(), kAreaKey, &clip);
    else if (pass == 1) DrawToolObjects(dc, GetFreq(), kAreaKey, &clip);
    else DrawAllSymbolObjects(dc, GetFreq(), kAreaKey, &clip);
    dc->SelectClipRgn(nullptr);
}

// ---- mouse -------------------------------------------------------------------------------------------

void CTLBChartWnd::SelectAreaAt(POINT point) {
    KChartViewSettings* s = GetModeData();
    if (!s || !PtInRect(&m_rcArea[0], point)) return;
    const int old = s->selectedArea;
    s->SetSelectedArea(0);
    // The host is told only about a real change; a click into the area already selected writes
    // nothing.
    if (old != 0) {
        InvalidateRect(&m_rcArea[0], FALSE);
        if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    }
}

void CTLBChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    // Without the focus the keys for scrolling and for the tools would not reach the chart.
    SetFocus();
    const POINT pt{point.x, point.y};
    // A click on the symbol's caption hands the symbol to the page's linked
    // panes and starts no drawing tool.
    if (PtInRect(&m_captionRect, pt)) {
        CStockKey* key = GetStockKey();
        if (CTAChartHost* host = GetKChartPane(); host && key && !s->symbol.IsEmpty())
            host->LinkChartSymbol(key->GetID(), FALSE);
        return;
    }
    SelectAreaAt(pt);
    RouteMouseToTool(WM_LBUTTONDOWN, flags, point);
}

void CTLBChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    const POINT pt{point.x, point.y};
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    CTAChartHost* host = GetKChartPane();
    // A double click on the caption tells the page about the symbol; on a
    // page of several panes the symbol's own page opens.
    if (PtInRect(&m_captionRect, pt) && s && key && host && !s->symbol.IsEmpty()) {
        // Under a parent that is not a pane window there is no page to notify, and the symbol is
        // linked directly.
        if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent())) {
            pane->NotifyPageSymbol(key->GetID(), TRUE, TRUE, CString(), -1);
            if (pane->HasSeveralAreas()) host->LinkChartSymbol(key->GetID(), TRUE);
        } else {
            host->LinkChartSymbol(key->GetID(), TRUE);
        }
        return;
    }
    // A press on the caption selects no area, even when the symbol is empty and the branch above
    // was passed over.
    if (!PtInRect(&m_captionRect, pt)) SelectAreaAt(pt);
    // In the chart the data window tool goes on or off.
    if (PtInRect(&m_rcChart, pt))
        if (CWnd* pane = GetParent()) pane->SendMessage(WM_COMMAND, kDataWindowCommand, 0);
    CToolPaneBase::OnLButtonDblClk(flags, point);
}

void CTLBChartWnd::OnLButtonUp(UINT flags, CPoint point) {
    // A release anywhere on the chart puts the symbol-entry bar away.
    ShowSymbolBar(FALSE, FALSE);
    if (m_symbolBarShown) {
        // The bar reports to the pane again.
        if (m_symbolBar && m_symbolBar->GetSafeHwnd() && GetParent()) m_symbolBar->SetOwner(GetParent());
        // The flag is cleared before the relayout, so that the layout is worked out with the bar
        // already gone.
        m_symbolBarShown = FALSE;
        RelayoutAll();
    }
    if (!GetToolMgr()) return;
    // Any release may have finished or moved a figure, so the page is marked as modified without
    // checking whether one did.
    if (CTAChartHost* host = GetKChartPane()) host->SetPageModified(1);
    RouteMouseToTool(WM_LBUTTONUP, flags, point);
}

void CTLBChartWnd::OnRButtonDown(UINT flags, CPoint point) {
    // The area under the mouse is selected before the tools and the context
    // menu see the press.
    SelectAreaAt(POINT{point.x, point.y});
    CToolPaneBase::OnRButtonDown(flags, point);
}

// Null means that no drag is going on. A parent of another type and a pane that reports a drag but
// gives no cursor are treated the same way.
HCURSOR CTLBChartWnd::PaneDragCursor() const {
    HCURSOR cursor = nullptr;
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()); pane && pane->GetDragCursor(&cursor)) return cursor;
    return nullptr;
}

BOOL CTLBChartWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // While the page view drags a pane its cursor stands.
    if (HCURSOR cursor = PaneDragCursor()) {
        ::SetCursor(cursor);
        // TRUE ends the handling of the message; otherwise the base class could put its own cursor
        // in place.
        return TRUE;
    }
    return CToolPaneBase::OnSetCursor(wnd, hitTest, message);
}

void CTLBChartWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!GetModeData()) return;
    // While the page view drags a pane the chart leaves the mouse alone.
    if (PaneDragCursor()) return;
    // The caption sees each move before the tools do, also while a figure is being placed.
    OnCaptionHover(POINT{point.x, point.y});
    RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}
