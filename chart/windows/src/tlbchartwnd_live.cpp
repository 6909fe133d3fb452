// CTLBChartWnd and the data notifications the pane passes on: the symbol
// table, a changed symbol, a quote and a reload of the day's ticks or bars
// each rebuild the lines; after a reload the view stays where the user had
// scrolled to unless it was at the right end. Ticks extend the lines at the
// right end.
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "chart/toolmgr.h"
#include "pages/records/panerecord.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstring>

void CTLBChartWnd::OnVDDataNotify(int kind, const char* data, BOOL handled) {
    CStockKey* key = GetStockKey();
    if (!handled || !key || !GetModeData() || !GetKChartPane()) return;
    const int freq = GetFreq();
    const int position = m_scroll.nPos, page = static_cast<int>(m_scroll.nPage), max = m_scroll.nMax;
    const int oldLast = m_last;
    const bool news = GetModeData()->IsSubChartShown(kTANewsSlot);
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        LoadChart(key, freq, FALSE);
        break;
    case VDS_QUOTE:
    case VDS_BAR_DATA:
        LoadChart(key, freq, FALSE);
        if (news) UpdateNewsQuery();
        break;
    case VDS_TICK_RELOAD: {
        if (!data) return;
        const int oldRight = page + position - 1;
        LoadChart(key, freq, FALSE);
        // Back to the slots the user was looking at: whole pages, then the
        // rest slot by slot.
        if (position + page != max + 1 && m_last > oldRight) {
            int n = oldRight - m_last;
            if (ScrollPages(n) && n != 0) ScrollSlots(n);
        }
        break;
    }
    case VDS_QUOTE_TICK:   // a quote that carries the ticks
    case VDS_TICK:
        if (!key->IsQuoteUpdated() && !m_engine->IsTickUpdated(key, freq)) return;
        UpdateNow();
        return;
    default: return;
    }
    UpdateScrollBar(m_total, m_visible, m_first);
    if (kind == VDS_BAR_DATA) {
        UpdateToolData(TRUE);
        FollowTools(oldLast);
    }
    RepaintNow();
}

void CTLBChartWnd::UpdateNow() {
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    if (!key || !s) return;
    const int freq = GetFreq();
    const bool intraday = freq == 1 || (freq >= 2 && freq <= 7) || (freq >= 17 && freq <= 22);
    const int oldFirst = m_first, oldLast = m_last;
    // The strip above the area's bottom edge.
    RECT bottomStrip = m_rcArea[0];
    bottomStrip.top = bottomStrip.bottom - 9;
    const double oldHigh = m_engine->GetAreaHigh(0), oldLow = m_engine->GetAreaLow(0);
    const int n = m_engine->UpdateDayBars(key);
    if (n > 0) m_visible = CalcVisibleSlots(ChartWidth());
    int r = m_reserve;
    BOOL reset = FALSE;
    if (intraday && n > 0) {
        r -= n;
        if (m_reserve + m_last - n - m_total + 1 < 0) {
            if (freq != 1) r = m_visible < 4 ? m_visible - 1 : 3;
            m_followEnd = FALSE;
            reset = TRUE;
        } else {
            m_followEnd = TRUE;
        }
    }
    r = std::max(r, 0);
    m_engine->SetReserveCount(r);
    const int lines = m_engine->GetLineCount();
    if (lines == 0 || m_last + n >= lines - 1) {
        const BOOL merged = m_engine->MergeDayBars(key, n, m_visible, m_visible, m_request - m_visible);
        // Lines that the day's bars cannot extend (the day's lines all
        // dropped) are built again from the bars.
        const BOOL built = merged && (m_followEnd ? ExtendLinesChecked(m_first, m_last, n) || RebuildLines(m_first, m_last)
                                                  : RebuildLines(m_first, m_last));
        if (!built) {
            InvalidateRect(&m_rcTitle, FALSE);
            return;
        }
        const int now = m_engine->GetLineCount();
        m_total = m_visible < now + r ? now + r : m_visible;
        if (m_visible >= now + r) SetLast(m_total - 1);
        else if (!intraday) SetLast(std::min(m_last + n, m_total - 1));
        else if (m_last < now - 1) SetLast(m_total - 1);
        if (m_last != oldLast) SetFirst(std::max(m_last - m_visible + 1, 0));
        if (!CalcChartInfo(reset || m_last != oldLast, nullptr)) {
            InvalidateRect(&m_rcTitle, FALSE);
            return;
        }
        const bool rangeChanged = m_engine->GetAreaHigh(0) != oldHigh || m_engine->GetAreaLow(0) != oldLow;
        if (IsPageBusy()) {
            m_repaintPending = TRUE;
        } else if (rangeChanged) {
            Invalidate(FALSE);
        } else if (n == 0 || r < m_reserve) {
            if (m_engine->IsTickUpdated(key, freq)) {
                // Only the indicator titles, the bottom strip and the right
                // end change.
                for (int i = 0; i < 7; ++i) {
                    RECT titles = AreaTitlesRect(i);
                    if (IsRectEmpty(&titles)) continue;
                    InvalidateRect(&titles, FALSE);
                }
                InvalidateRect(&bottomStrip, FALSE);
                RECT strip{};
                if (m_engine->GetUpdateRect(m_rcChart, m_first, m_last, m_leftGap, &strip)) {
                    strip.top = m_rcChart.top;
                    strip.bottom = std::max(strip.bottom, m_rcTimeAxis.bottom);
                    InvalidateRect(&strip, FALSE);
                }
            }
        } else {
            Invalidate(FALSE);
        }
    }
    if (n > 0 || m_first != oldFirst || m_last != oldLast) Invalidate(FALSE);
    const BOOL busy = IsPageBusy();
    if (busy) m_repaintPending = TRUE;
    UpdateScrollBar(m_total, m_visible, m_first);
    if (!busy) FeedToolAtEnd(oldLast);
    InvalidateToolFigures();
    InvalidateRect(&m_rcTitle, FALSE);
    // The captions of the cross-hair show the new values.
    if (m_captionShown) UpdateCaptionWindows();
}

RECT CTLBChartWnd::AreaTitlesRect(int area) const {
    RECT out{};
    // Only the main chart is laid out; its indicator titles stand in rows
    // at its top edge, one row for the moving averages and one more for
    // every further title of the channel indicators (3009-3014). The
    // engine's measure of the last paint when it has one.
    if (area != 0 || IsRectEmpty(&m_rcArea[0])) return out;
    const RECT measured = m_engine->GetAreaTitleRect(0);
    if (!IsRectEmpty(&measured)) return measured;
    int rows = 1, channels = 0;
    for (const auto& ind : m_engine->GetMainIndicators())
        if (ind && ind->GetId() >= 3009 && ind->GetId() <= 3014 && ++channels > 1) ++rows;
    out = m_rcArea[0];
    out.bottom = std::min(out.bottom, out.top + 2 + (m_smallHeight + 2) * rows);
    return out;
}

void CTLBChartWnd::FollowTools(int oldLast) {
    FeedToolAtEnd(oldLast);
    InvalidateToolFigures();
}

void CTLBChartWnd::FeedToolAtEnd(int oldLast) {
    CToolMgr* mgr = GetToolMgr();
    CStockKey* key = GetStockKey();
    if (!mgr || !key) return;
    if (mgr->IsToolOn(this) && m_last >= m_engine->GetLineCount() - 1) {
        m_engine->SetFirstVisible(m_first);
        int close = 0, date = 0, time = 0;
        // The data window follows the newest line.
        if (mgr->GetCurrentToolID() == 13 && m_engine->GetInspectSlot(key, m_visible, &close, &date, &time)) {
            mgr->UpdateValue(this, TRUE, close, date, time);
            mgr->EndUpdate(this, TRUE);
        }
        if (m_last != oldLast && IsToolTracking()) {
            // The lines moved under a figure being placed: the placing ends.
            ::ReleaseCapture();
            SendMessage(WM_CANCELMODE);
            mgr->CancelTool(this);
            AttachTool();
            Invalidate(FALSE);
        }
    }
}

void CTLBChartWnd::InvalidateToolFigures() {
    CToolMgr* mgr = GetToolMgr();
    if (mgr && mgr->GetCurrentToolID() == 11 && IsToolTracking()) Invalidate(FALSE);
    if (CPaneRecord* record = GetPaneData()) {
        for (const ToolDrawObject& obj : *record->GetToolList())
            if (obj.kind == 11 && obj.frequency == GetFreq() && std::strcmp(obj.key, "5") == 0) {
                InvalidateRect(&m_rcArea[0], FALSE);
                break;
            }
    }
}
