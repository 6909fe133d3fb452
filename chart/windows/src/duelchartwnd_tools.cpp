// CDuelChartWnd as the host of the drawing tools and the data inspector: one
// area over the chart rectangle, points as the main symbol's bars on the
// shared time axis and the main symbol's price range.
#include "chart/duelchartwnd.h"

#include "chart/datawindowitem.h"
#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/panerecord.h"
#include "pages/records/tooldatastore.h"
#include "pages/records/tooldraw.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The series index of the bar at (date, time) of an aligned slot; -1 none.
int SeriesIndexOf(const CTAObj& engine, int date, int time) {
    // Scans from the oldest bar and returns the first match, as an index into the whole bar array,
    // lead bars included. A bar without a positive date is matched by its tradeDate, and the time
    // must be equal in every case.
    auto series = engine.GetPriceSeries();
    if (!series || !series->GetBars()) return -1;
    const QVHistData* bars = series->GetBars();
    for (int i = 0; i < series->GetDataCount(); ++i) {
        const QVHistData& b = bars[i];
        if ((b.date > 0 ? b.date : b.tradeDate) == date && b.time == time) return i;
    }
    return -1;
}

} // namespace

// Area 0 and -1 both give the whole chart rectangle. While that rectangle is empty the call fails
// and *out stays as it was.
BOOL CDuelChartWnd::GetAreaRect(RECT* out, int area) {
    if (!out || (area != 0 && area != -1) || IsRectEmpty(&m_chartRect)) return FALSE;
    *out = m_chartRect;
    return TRUE;
}

BOOL CDuelChartWnd::GetAreaKey(int, CString* out) {
    if (!out) return FALSE;
    *out = "4";
    return TRUE;
}

// Every key resolves to the single area 0, so a drawing is accepted whatever key it was stored
// under.
int CDuelChartWnd::FindAreaByKey(const char*, BOOL) { return 0; }

int CDuelChartWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) {
    // With byYOnly the answer is 0 before pt or out is looked at, so pt may be null and *out is
    // not filled.
    if (byYOnly) return 0;
    if (!pt || !PtInRect(&m_chartRect, *pt)) return -1;
    if (out && !GetAreaInfo(0, out)) return -1;
    return 0;
}

BOOL CDuelChartWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (area != 0 || IsRectEmpty(&m_chartRect)) return FALSE;
    // A null out is allowed and turns the call into a plain check that the area can be used.
    if (out) {
        out->area = m_chartRect;
        const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
        // Horizontally the bars rectangle runs from the x of the first shown slot to the x of the
        // last one, not over the full plot width.
        out->bars = RECT{CTAObj::LineChartX(plot, m_firstSlot, m_firstSlot, m_lastSlot), plot.top,
                         CTAObj::LineChartX(plot, m_lastSlot, m_firstSlot, m_lastSlot), plot.bottom};
        out->frequency = GetFreq();
    }
    return TRUE;
}

// Splits the plot into equal columns, one per shown slot. With slots 100 to 149 and a plot 500
// wide, an x 237 pixels in gives 237 * 50 / 500 = 23, so slot 123. The right edge would give 150
// and is clamped to 149; an x left of the plot gives the first slot.
int CDuelChartWnd::SlotOfX(int x) const {
    const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
    const int n = std::max(m_lastSlot - m_firstSlot + 1, 1);
    const int width = std::max(static_cast<int>(plot.right - plot.left), 1);
    const int slot = m_firstSlot + static_cast<int>(static_cast<long long>(x - plot.left) * n / width);
    return std::clamp(slot, m_firstSlot, m_lastSlot);
}

// Fails for a slot outside m_aligned, for a blank slot (date not positive) and for a slot where
// the main symbol has no bar. *out is written only once all checks have passed, so callers can try
// slot after slot with the same target.
BOOL CDuelChartWnd::SlotToToolPoint(int slot, double value, ToolPoint* out) const {
    if (!out || slot < 0 || slot >= static_cast<int>(m_aligned.size())) return FALSE;
    const auto [date, time] = m_aligned[static_cast<size_t>(slot)];
    if (date <= 0) return FALSE;
    const int i = SeriesIndexOf(*m_main, date, time);
    auto series = m_main->GetPriceSeries();
    if (i < 0 || !series) return FALSE;
    const QVHistData& b = series->GetBars()[i];
    *out = ToolPoint{};
    // barIndex leaves out the lead bars: array index 25 with a lead of 20 becomes 5.
    // ToolPointToPoint adds the lead back, so the two must change together.
    out->barIndex = i - series->GetLead();
    out->value = value;
    out->tradeDate = b.tradeDate;
    out->time = b.time;
    // For ticks the key is the sequence number instead of the time. Code that looks a point up
    // again has to compare with timeKey, not with time.
    out->timeKey = IsTick() ? b.seq : b.time;
    out->open = b.open;
    out->high = b.high;
    out->low = b.low;
    out->close = b.close;
    return TRUE;
}

BOOL CDuelChartWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    if (area != 0 || !pt || !out || m_aligned.empty()) return FALSE;
    KChartViewSettings* s = GetModeData();
    const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
    // The price comes from the pointer's row alone, so it stays the same whichever bar the search
    // below settles on.
    const double value = CTAObj::ValueOfY(plot.top, plot.bottom, pt->y, m_valueMax[0], m_valueMin[0], s && s->coord == 2);
    // A blank slot at the right takes the newest bar before it.
    for (int slot = SlotOfX(pt->x); slot >= m_firstSlot; --slot)
        if (SlotToToolPoint(slot, value, out)) return TRUE;
    return FALSE;
}

// The reverse of PointToToolPoint: bar index to bar, bar to slot by date and time, slot and value
// to pixels. The slot search is given the shown range only, so a bar scrolled out of view has no
// pixel position and the call fails.
BOOL CDuelChartWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (area != 0 || !in || !out) return FALSE;
    auto series = m_main->GetPriceSeries();
    if (!series || !series->GetBars()) return FALSE;
    const int i = in->barIndex + series->GetLead();
    if (i < 0 || i >= series->GetDataCount()) return FALSE;
    const QVHistData& b = series->GetBars()[i];
    const int slot = CTAObj::FindBarByDateTime(m_aligned, b.date > 0 ? b.date : b.tradeDate, b.time, m_firstSlot,
                                               m_lastSlot);
    if (slot < 0) return FALSE;
    KChartViewSettings* s = GetModeData();
    const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
    out->x = CTAObj::LineChartX(plot, slot, m_firstSlot, m_lastSlot);
    out->y = CTAObj::YOfValue(in->value, plot.top, plot.bottom, m_valueMax[0], m_valueMin[0], s && s->coord == 2);
    return TRUE;
}

// Searches the shown slots only, from the left, so an anchor outside the view is not found even if
// its bar is loaded. *found is cleared first and is TRUE exactly when the function returns TRUE.
BOOL CDuelChartWnd::AnchorToToolPoint(int area, int, int date, int time, double value, ToolPoint* out, BOOL* found) {
    if (found) *found = FALSE;
    if (area != 0 || !out) return FALSE;
    for (int slot = m_firstSlot; slot <= m_lastSlot && slot < static_cast<int>(m_aligned.size()); ++slot) {
        ToolPoint p{};
        if (!SlotToToolPoint(slot, value, &p) || p.tradeDate != date) continue;
        // A time of 0 accepts the first shown bar of the date; any other value must equal timeKey,
        // which is the sequence number for ticks.
        if (time != 0 && p.timeKey != time) continue;
        *out = p;
        if (found) *found = TRUE;
        return TRUE;
    }
    return FALSE;
}

// Skips the blank slots at the right end. The -1 for "none" is below any valid first slot, which
// is how MoveToolPoint recognises it.
int CDuelChartWnd::LastDatedSlot() const {
    for (int slot = std::min(m_lastSlot, static_cast<int>(m_aligned.size()) - 1); slot >= m_firstSlot; --slot)
        if (m_aligned[static_cast<size_t>(slot)].first > 0) return slot;
    return -1;
}

BOOL CDuelChartWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int) {
    POINT p{};
    if (area != 0 || !in || !out || !ToolPointToPoint(0, in, &p)) return FALSE;
    const int lastDated = LastDatedSlot();
    if (lastDated < m_firstSlot) return FALSE;
    // The starting slot is found by way of the point's pixel, so a point whose bar is not in view
    // has already been refused above.
    const int from = std::clamp(SlotOfX(p.x), m_firstSlot, lastDated);
    const int target = from + barStep;
    // Within the shown bars the anchor moves; at an edge it stops there.
    const bool pastRight = barStep > 0 && from == lastDated, pastLeft = barStep < 0 && from == m_firstSlot;
    if (!pastRight && !pastLeft) {
        // A step beyond the edge is cut short without scrolling: with 149 as last dated slot, +5
        // from 147 lands on 149. Only the next step, starting at 149, scrolls.
        if (!SlotToToolPoint(std::clamp(target, m_firstSlot, lastDated), in->value, out)) return FALSE;
        // Landing on the same bar, as with a step of 0, returns FALSE so that the caller can tell
        // nothing moved.
        if (out->tradeDate == in->tradeDate && out->time == in->time && out->barIndex == in->barIndex) return FALSE;
        NoteToolOnNewestBar(out->tradeDate, out->timeKey);
        return TRUE;
    }
    // Standing on the last dated slot (first slot) with a step further: the
    // chart scrolls by the step and the anchor is placed again where it stood.
    const int oldLast = m_lastVisible;
    // Steps longer than the view less one bar go through ScrollInSteps: with 50 bars in view, 60
    // does and 49 uses Scroll.
    const int stepped = std::abs(barStep) > std::max(m_barsInView - 1, 1) ? barStep : 0;
    if (stepped != 0) {
        if (!ScrollInSteps(barStep)) return FALSE;
    } else if (!Scroll(barStep)) {
        return FALSE;
    }
    // The edge is read anew because the scroll can change the slot range; lastDated from above
    // belongs to the old view.
    const int edge = pastRight ? LastDatedSlot() : m_firstSlot;
    if (edge < m_firstSlot || !SlotToToolPoint(edge, in->value, out)) return FALSE;
    if (m_lastVisible != oldLast) {
        SetScrollBar();
        RepaintNow();
    }
    NoteToolOnNewestBar(out->tradeDate, out->timeKey);
    return TRUE;
}

void CDuelChartWnd::NoteToolOnNewestBar(int date, int timeKey) {
    // The tools follow new bars only while their position is the newest bar
    // and the chart shows the end of its bars.
    CStockKey* key = GetStockKey();
    bool newest = false;
    const bool onBar = key && m_main && m_main->IsNewestBar(key, date, timeKey, &newest) != 0;
    // Following is switched off as well as on here. With 300 bars the last visible index must be
    // at least 299; without a stock key the result is FALSE.
    SetFollowLatest(onBar && newest && m_lastVisible >= m_main->GetTotalBarCount() - 1 ? TRUE : FALSE);
}

void CDuelChartWnd::OnToolObjectSelect(int, int, int date, int time, double) { NoteToolOnNewestBar(date, time); }

BOOL CDuelChartWnd::UpdateAnchorIndex(int delta, ToolPoint*, ToolAnchor* anchor) {
    if (!anchor) return FALSE;
    // The anchor's index counts slots from the start of the scroll range.
    SetAnchorBarIndex(*anchor, std::max(m_firstVisible + delta, 0), m_totalSlots > 0 ? m_totalSlots : -1);
    return TRUE;
}

// Places the anchors of the current frequency's drawings on bars again. After a reload, drawings
// that differ from their stored copy are handled; otherwise a drawing with unplaced anchors gets
// just those placed, and one without any gets all its anchors placed again.
void CDuelChartWnd::ReanchorToolObjects(BOOL reloaded) {
    CPaneRecord* record = GetPaneData();
    ToolDrawObjectList* list = record ? record->GetToolList() : nullptr;
    CStockKey* key = GetStockKey();
    if (!list || list->empty() || !key || m_totalSlots <= 0) return;
    ToolDrawObjectList stored;
    if (reloaded) CToolDataStore::ParseToolSection(key->GetID(), record->GetToolDataCommand(), &stored);
    const int freq = GetFreq();
    const int total = m_main->GetTotalBarCount();
    const int added = std::max(total - m_main->GetHistCount(), 0);
    for (ToolDrawObject& obj : *list) {
        if (obj.frequency != freq) continue;
        const int area = FindAreaByKey(obj.key, TRUE);
        if (area < 0) continue;
        // A drawing equal to its stored copy keeps the indexes it was stored with.
        if (reloaded && std::find(stored.begin(), stored.end(), obj) != stored.end()) continue;
        bool anyUnplaced = false;
        // Worked out before the next loop, which fills in bar indexes. Testing inside that loop
        // would change the answer for the later anchors of the same drawing.
        for (const ToolAnchor& anchor : obj.anchors) anyUnplaced = anyUnplaced || anchor.barIndex == -1;
        for (ToolAnchor& anchor : obj.anchors) {
            if (anchor.date == -1 || (!reloaded && anyUnplaced && anchor.barIndex != -1)) continue;
            ToolPoint tp{};
            BOOL found = FALSE;
            if (AnchorToToolPoint(area, freq, anchor.date, anchor.timeKey, anchor.value, &tp, &found)) {
                if (found) UpdateAnchorIndex(tp.barIndex, &tp, &anchor);
            } else if (reloaded && anchor.barIndex >= 0 && anchor.barIndex + added < total) {
                // An anchor that is not among the shown bars is shifted by the bars beyond the
                // history count. With 310 bars in total and 300 in the history, index 120 becomes
                // 130; a result of 310 or more is not applied.
                SetAnchorBarIndex(anchor, anchor.barIndex + added, m_totalSlots);
            }
        }
    }
}

int CDuelChartWnd::GetBarWidth() {
    KChartViewSettings* s = GetModeData();
    return s ? s->GetBarWidth() : CTABaseWnd::GetBarWidth();
}

int CDuelChartWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    if (area != 0 || !items || max <= 0 || !key) return 0;
    int count = 0;
    // Rows arrive as a flat list of four strings per item: label, value, colour, mark. Item 2
    // needs strings 8 to 11, hence the size test in the loop. Both symbols share count, so the
    // compare symbol gets only the room the main one left.
    auto append = [&](CTAObj& engine, CStockKey* k, const ToolPoint& p, int skip) {
        std::vector<CString> rows;
        const int written = engine.GetInspectorRows(k, 0, p, &rows, true);
        for (int i = skip; i < written && count < max && static_cast<size_t>(i) * 4 + 3 < rows.size(); ++i) {
            const size_t r = static_cast<size_t>(i) * 4;
            items[count].Label = rows[r];
            items[count].Value = rows[r + 1];
            // The colour travels as decimal text; text that is not a number gives 0, which is
            // black.
            items[count].Color = static_cast<COLORREF>(std::strtoul(rows[r + 2].GetString(), nullptr, 10));
            items[count].Mark = rows[r + 3];
            ++count;
        }
    };
    append(*m_main, key, pt, 0);
    if (IsTwoSymbols() && m_secondKey) {
        // The compare symbol's bar of the same date, its date line (and its
        // time line at intraday frequencies) left out.
        auto series = m_second->GetPriceSeries();
        ToolPoint p = pt;
        const int i = series ? SeriesIndexOf(*m_second, pt.tradeDate, pt.time) : -1;
        if (i >= 0) {
            // The index in pt counts the main symbol's bars, so the copy gets the compare symbol's
            // own index, again without its lead. The other fields still hold the main symbol's
            // values.
            p.barIndex = i - series->GetLead();
            const int freq = GetFreq();
            // Day, week, month (plain and adjusted), quarter, half-year, year:
            // one date line; the minute kinds 2-7 and 17-22 and ticks a time line too.
            const bool dailyKind = freq >= 8 && freq <= 16;
            append(*m_second, m_secondKey.get(), p, dailyKind ? 1 : 2);
        }
    }
    return count;
}

// Goes from anchor to shown bar and from there to pixels. It succeeds only if both steps do, and
// *found stays FALSE otherwise.
BOOL CDuelChartWnd::AnchorToPointExt(int area, ToolDrawObject* obj, ToolAnchor* anchor, POINT* out, BOOL* found,
                                     BOOL) {
    if (found) *found = FALSE;
    if (!anchor || !out) return FALSE;
    ToolPoint p{};
    BOOL at = FALSE;
    if (!AnchorToToolPoint(area, obj ? obj->frequency : GetFreq(), anchor->date, anchor->timeKey, anchor->value, &p,
                           &at) ||
        !ToolPointToPoint(area, &p, out))
        return FALSE;
    if (found) *found = at;
    return TRUE;
}

// Visible here means that the bar is among the shown slots; the row is not tested against the
// chart rectangle. A negative area is taken as area 0.
BOOL CDuelChartWnd::IsToolPointVisible(ToolPoint* pt, int, int area) {
    POINT p{};
    return pt && ToolPointToPoint(area < 0 ? 0 : area, pt, &p) ? TRUE : FALSE;
}

BOOL CDuelChartWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL, BOOL* found) {
    const BOOL ok = ToolPointToPoint(area, in, out);
    if (found) *found = ok;
    return ok;
}

namespace {

// The price at row y between max (top) and min (bottom), on logarithms with `log`.
double PriceAtY(int y, int top, int bottom, double max, double min, bool log) {
    if (bottom <= top) return (max + min) / 2;
    const double r = static_cast<double>(y - top) / (bottom - top);
    // Logarithms need both bounds positive, otherwise the linear formula is used. Halfway between
    // 400 and 100 this gives 200, while the linear scale gives 250.
    if (log && max > 0 && min > 0) return std::exp(std::log(max) - r * (std::log(max) - std::log(min)));
    return max - r * (max - min);
}

CString PriceText(double v, CStockKey* key) {
    // Prices are held scaled by their decimals: with 2 decimals 12345 is shown as 123.45. Without
    // a key, or with a negative count, no decimals are used.
    const int decimals = key ? std::max(key->GetDecimalPt(), 0) : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v / std::pow(10.0, decimals));
    return CString(buf);
}

} // namespace

void CDuelChartWnd::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL) {
    // The cross-hair state is kept before the checks, so it is up to date even when the captions
    // end up hidden.
    m_crossValue = value;
    m_crossArea = area;
    m_crossPoint = pt;
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (area != 0 || !key || !s || !GetSafeHwnd() || IsRectEmpty(&m_chartRect) || m_valueMax[0] <= m_valueMin[0]) {
        for (CToolYValueWnd* w : m_valueWnd)
            if (w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE)) w->ShowWindow(SW_HIDE);
        return;
    }
    const bool log = s->coord == 2;
    // The main value fixes the row, and the compare symbol's price is then read off that same row
    // in its own range. Both captions therefore describe one horizontal line.
    const int y = CloseToY(value, m_chartRect.top, m_chartRect.bottom, m_valueMax[0], m_valueMin[0], log);
    CString texts[2] = {PriceText(value, key), CString()};
    if (IsTwoSymbols() && m_secondKey && m_valueMax[1] > m_valueMin[1])
        texts[1] = PriceText(PriceAtY(y, m_chartRect.top, m_chartRect.bottom, m_valueMax[1], m_valueMin[1], log),
                             m_secondKey.get());
    EnsureFonts();
    for (int which = 0; which < 2; ++which) {
        // A reference to the member's pointer, so a new window is kept for later calls. If
        // creation fails it is reset to null and the next call tries again.
        CToolYValueWnd*& wnd = m_valueWnd[which];
        if (texts[which].IsEmpty()) {
            if (wnd && wnd->GetSafeHwnd()) wnd->ShowWindow(SW_HIDE);
            continue;
        }
        if (!wnd) {
            wnd = new CToolYValueWnd;
            // Created without WS_VISIBLE and with a size of one pixel; SetWindowPos below gives it
            // its real place and shows it.
            if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, 9000)) {
                delete wnd;
                wnd = nullptr;
                continue;
            }
        }
        wnd->SetColorSet(GetColorSet());
        CString shown;
        wnd->GetWindowText(shown);
        const bool textChanged = shown != texts[which];
        if (textChanged) wnd->SetWindowText(texts[which]);
        RECT r{};
        wnd->CalcTextRect(m_smallFont.get(), &r);
        const int w = r.right + 4, h = r.bottom;
        // The main symbol's value over the right scale, the compare
        // symbol's over the left one, both on the cross-hair's row.
        const RECT& strip = which == 0 ? m_rightAxisRect : m_leftAxisRect;
        // The left caption ends at the strip's right edge but never starts left of 0: with the
        // edge at 40, a width of 36 gives x 4 and a width of 52 gives 0.
        const int x = which == 0 ? strip.left + 1 : std::max(static_cast<int>(strip.right) - w, 0);
        CRect now;
        wnd->GetWindowRect(&now);
        // GetWindowRect answers in screen coordinates, while x and y are client ones, so the
        // comparison below needs this conversion.
        ScreenToClient(&now);
        const bool visible = (wnd->GetStyle() & WS_VISIBLE) != 0;
        // Moved and shown only when its text or place changed or it was hidden.
        if (!textChanged && visible && now.left == x && now.top == y - h / 2 && now.Width() == w && now.Height() == h)
            continue;
        wnd->SetWindowPos(nullptr, x, y - h / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        wnd->Invalidate(TRUE);
    }
    UpdateWindow();
}
