// CTLBChartWnd: line slots, the history it asks its engine for (200 bars at
// a time, until the lines fill three widths of the chart, and further back
// when the user scrolls to the left end), and the scroll bar, keys and zoom
// commands that move the view.
#include "chart/tlbchartwnd.h"

#include "chart/tatlbobj.h"
#include "chart/toolmgr.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Keeps a view of m_visible slots, m_first to m_last, over m_total slots: the built lines plus a
// few empty ones at the right end. LoadChart clears the paging state, sets up the engine, fetches
// bars and puts the view at the right end. FetchHistory and CheckHistory call each other until
// there are enough lines or the bars run out. Scroll bar and key commands are turned into a signed
// slot count that ScrollSlots clamps and applies, fetching older bars near the left end. The
// limits for that come from m_scroll, so UpdateScrollBar has to follow a change of the view.
constexpr UINT kZoomOut = 8552;
constexpr UINT kZoomIn = 8553;
constexpr UINT kZoomReset = 8554;

} // namespace

// ---- slot arithmetic -------------------------------------------------------------------------------

int CTLBChartWnd::CalcVisibleSlots(int chartWidth) const {
    // Two pixels of the width are not used for slots: 802 pixels at a bar width of 8 give (802 -
    // 2) / 8 = 100. The result is never below 1, even for a chart without width.
    KChartViewSettings* s = GetModeData();
    const int w = s ? std::max(s->GetBarWidth(), 1) : 8;
    if (chartWidth < 3) return 1;
    return std::max((chartWidth - 2) / w, 1);
}

// Empty slots to the right of the newest line: three at most, and always fewer than the visible
// ones, so that a line still fits. Two visible slots give 1, one gives 0.
int CTLBChartWnd::ReserveFor(int visible) {
    if (visible > 3) return 3;
    if (visible >= 1) return visible - 1;
    return 0;
}

// The total never falls below the visible count. With 100 visible slots and a reserve of 3, 40
// lines give 100 and 300 lines give 303.
int CTLBChartWnd::TotalSlotsFor(int lines) const {
    return m_visible < lines + m_reserve ? lines + m_reserve : m_visible;
}

// The engine keeps its own copy of the first slot, so m_first is changed here and not directly;
// SetLast does the same for the right end.
void CTLBChartWnd::SetFirst(int v) {
    m_first = std::max(v, 0);
    m_engine->SetFirstVisible(m_first);
}

void CTLBChartWnd::SetLast(int v) {
    m_last = std::max(v, 0);
    m_engine->SetLastVisible(m_last);
}

// Keeps the right end where it is if the total still allows it and derives the left end from it.
// Returns how far the right end had to move left: from slot 502 with a new total of 403 it goes to
// 402, which gives 100.
int CTLBChartWnd::CalcVisibleWindow() {
    const int old = m_last;
    m_total = TotalSlotsFor(m_engine->GetLineCount());
    SetLast(std::min(m_last, m_total - 1));
    SetFirst(m_visible == 0 ? 0 : std::max(0, m_last - m_visible + 1));
    return old - m_last;
}

void CTLBChartWnd::ResetPaging() {
    m_total = 0;
    m_complete = FALSE;
    m_request = 0;
    m_depth = 0;
    m_requests.clear();
}

// ---- loading -----------------------------------------------------------------------------------------

BOOL CTLBChartWnd::LoadChart(CStockKey* key, int freq, BOOL releaseTypes) {
    (void)freq;
    // Cleared ahead of the early returns below, so that a load that fails leaves no total or
    // request of the previous symbol.
    ResetPaging();
    m_engine->SetColorSet(GetColorSet());
    KChartViewSettings* s = GetModeData();
    m_engine->SetSettings(s, GetFreq());
    CTAChartHost* host = GetKChartPane();
    m_engine->SetShowTSEKData(host && host->IsShowTSEKData());
    if (!key || (key->GetSymbolType() == 6 && key->GetSubType() == 1) || !s) return FALSE;
    // The zoom is put right before the slots are counted, because the visible count and the
    // reserve both follow from the bar width.
    if (s->GetBarWidth() < 3) {
        s->ResetZoom();
        WriteBackSettings();
    }
    RECT client{};
    if (GetSafeHwnd()) GetClientRect(&client);
    m_visible = IsRectEmpty(&client) ? kUnsizedSlots : CalcVisibleSlots(ChartWidth());
    m_reserve = ReserveFor(m_visible);
    m_engine->SetReserveCount(m_reserve);
    if (!m_engine->Init(GetColorSet(), key, m_visible, releaseTypes)) return FALSE;
    if (!FetchHistory(key, s, GetFreq())) return FALSE;
    // The first request becomes entry 0 of m_requests, the depth PageHistory comes back to.
    if (std::find(m_requests.begin(), m_requests.end(), m_request) == m_requests.end()) m_requests.push_back(m_request);
    m_total = TotalSlotsFor(m_engine->GetLineCount());
    // With 300 lines, a reserve of 3 and 100 visible slots the total is 303, so the view runs from
    // slot 203 to 302.
    SetLast(m_total - 1);
    SetFirst(m_visible < 1 ? m_last : m_last - m_visible + 1);
    if (!CalcChartInfo(TRUE, nullptr)) {
        ResetPaging();
        return FALSE;
    }
    // The record must hold this symbol's figures before their anchors are matched to the new
    // lines.
    LoadToolData();
    UpdateToolData(FALSE);
    m_engine->RefreshInstantData(key);
    if (GetToolMgr()) UpdateCaptionWindows();
    return TRUE;
}

// Asks for one step more bars unless m_complete is set; then the same depth is loaded again. A
// failed load clears the paging state, m_total included.
BOOL CTLBChartWnd::FetchHistory(CStockKey* key, KChartViewSettings* settings, int freq) {
    if (m_engine->GetTotalBarCount() <= 0 || !settings) return FALSE;
    if (!m_complete) m_request += kHistoryStep;
    m_engine->ResetIndicators();
    // The visible bars and the remainder passed last add up to m_request.
    if (!m_engine->LoadHistory(key, m_visible, m_visible, m_request - m_visible)) {
        ResetPaging();
        return FALSE;
    }
    return CheckHistory(key, settings, freq);
}

// Builds the lines and decides whether to fetch again. At 100 visible slots it goes on until there
// are 300 lines. With m_complete set it stops after building, which is what ends the recursion.
BOOL CTLBChartWnd::CheckHistory(CStockKey* key, KChartViewSettings* settings, int freq) {
    const int n = m_engine->BuildLines();
    if (m_complete) return TRUE;
    const int total = m_engine->GetTotalBarCount();
    if (n > 0 && total >= m_request) {
        if (n < 3 * CalcVisibleSlots(ChartWidth())) return FetchHistory(key, settings, freq);
        // A chart without width is content with three lines but is not marked complete, so the
        // next fetch still goes deeper.
        if (ChartWidth() >= 1) m_complete = TRUE;
        return TRUE;
    }
    if (n <= 0 && total < 1) return TRUE;
    // The library had fewer bars than asked for, or no line came out.
    m_complete = TRUE;
    // As m_complete is now set, this fetch repeats the same request and the nested check returns
    // right after building.
    FetchHistory(key, settings, freq);
    return TRUE;
}

// FALSE means that this depth is already recorded, which PageHistory reports as no step made.
BOOL CTLBChartWnd::PushRequest(int value) {
    if (std::find(m_requests.begin(), m_requests.end(), value) != m_requests.end()) return FALSE;
    m_requests.push_back(value);
    return TRUE;
}

// Forward means further into the past. m_depth is the index in m_requests of the request in use;
// going back takes the entry before it.
BOOL CTLBChartWnd::PageHistory(BOOL forward) {
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    if (forward) {
        // Without this FetchHistory would repeat the old request instead of raising it.
        m_complete = FALSE;
        FetchHistory(key, s, GetFreq());
        ExtendLinesChecked(m_first, m_last, 0);
        if (!PushRequest(m_request)) return FALSE;
        ++m_depth;
        return TRUE;
    }
    --m_depth;
    if (m_depth < 0) {
        m_depth = 0;
        return FALSE;
    }
    m_request = m_requests[static_cast<size_t>(m_depth)];
    // Set so that FetchHistory loads exactly the recorded request and adds no step.
    m_complete = TRUE;
    FetchHistory(key, s, GetFreq());
    ExtendLinesChecked(m_first, m_last, 0);
    return TRUE;
}

// Builds all lines again from the loaded bars. The range is only tested for being in order; it
// does not limit what is built.
BOOL CTLBChartWnd::RebuildLines(int from, int to) {
    if (to < from || !GetStockKey()) return FALSE;
    m_engine->ResetIndicators();
    return m_engine->BuildLines() > 0;
}

BOOL CTLBChartWnd::ExtendLinesChecked(int from, int to, int newBars) {
    (void)newBars;
    if (to < from || !GetStockKey()) return FALSE;
    return m_engine->ExtendLines(GetStockKey()) > 0;
}

// ---- scrolling ---------------------------------------------------------------------------------------

void CTLBChartWnd::UpdateScrollBar(int total, int page, int position) {
    m_scroll.cbSize = sizeof m_scroll;
    m_scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    m_scroll.nMin = 0;
    // The maximum is the last slot, not the count: 303 slots give 302, and the view is at the
    // right end when position + page equals 303.
    m_scroll.nMax = total > 0 ? total - 1 : 0;
    m_scroll.nPage = static_cast<UINT>(std::max(page, 0));
    m_scroll.nPos = position;
    m_scroll.nTrackPos = position;
    if (CTAChartHost* host = GetKChartPane()) host->SetChartScrollInfo(m_scroll);
    UpdateToolData(FALSE);
}

// Negative n moves towards older lines. Only the leading end is clamped and the other follows one
// page away: from 203 to 302, n = -250 gives 0 to 99. FALSE without a move lets callers stop
// paging or skip the repaint.
BOOL CTLBChartWnd::ScrollSlots(int n) {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key || !GetKChartPane()) return FALSE;
    const int min = m_scroll.nMin, max = m_scroll.nMax, page = static_cast<int>(m_scroll.nPage);
    int first, last;
    if (n < 0) {
        first = std::max(m_first + n, min);
        last = page + first - 1;
    } else {
        last = std::min(m_last + n, max);
        first = last - page + 1;
    }
    if (first == m_first && last == m_last) return FALSE;
    // Older bars are fetched only on the way left, close to the left end, and while the library
    // holds more bars than were asked for.
    if (m_request < m_engine->GetTotalBarCount() && n < 0 && first >= 0 && first <= kPagingEdge &&
        first < m_engine->GetLineCount()) {
        if (PageHistory(TRUE)) {
            m_total = TotalSlotsFor(m_engine->GetLineCount());
            // The older lines come in front and shift the slot numbers, so the target worked out
            // above no longer fits and the view is placed anew.
            first = kPagingEdge;
            last = std::min(m_visible + kPagingEdge - 1, m_total - 1);
        }
    }
    m_total = TotalSlotsFor(m_engine->GetLineCount());
    SetFirst(first);
    SetLast(last);
    if (m_last >= m_engine->GetLineCount() - 1) m_engine->RefreshInstantData(key);
    if (!CalcChartInfo(TRUE, nullptr)) return FALSE;
    UpdateScrollBar(m_total, page, m_first);
    return TRUE;
}

BOOL CTLBChartWnd::ScrollPages(int& n) {
    // Pages overlap by one slot. The part that is left stays in n for the caller: with 100 visible
    // slots, -250 becomes -151, then -52, which ScrollSlots has to finish.
    const int step = n > 0 ? m_visible - 1 : 1 - m_visible;
    // A single visible slot pages by nothing: the rest is left to the caller.
    while (step != 0 && std::abs(step) < std::abs(n)) {
        if (!ScrollSlots(step)) return FALSE;
        n -= step;
    }
    Invalidate(FALSE);
    return TRUE;
}

void CTLBChartWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    int n = 0;
    switch (code) {
    case SB_LINEUP: n = -1; break;
    case SB_LINEDOWN: n = 1; break;
    case SB_PAGEUP: n = 1 - m_visible; break;
    case SB_PAGEDOWN: n = m_visible - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb gives an absolute slot, so the distance from the last position is taken; whole
        // pages go first and the rest falls to ScrollSlots below.
        n = static_cast<int>(pos) - m_scroll.nPos;
        if (!ScrollPages(n)) return;
        break;
    case SB_TOP: n = -1; break;
    case SB_BOTTOM: n = 1; break;
    default: return;
    }
    if (ScrollSlots(n)) RepaintNow();
}

BOOL CTLBChartWnd::ScrollBy(int n) {
    const BOOL moved = ScrollSlots(n);
    if (moved) Invalidate(FALSE);
    return moved;
}

BOOL CTLBChartWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (RouteKeyDownToTool(key, repeat, flags)) return TRUE;
    CTAChartHost* host = GetKChartPane();
    if (!host) return FALSE;
    const int type = host->GetKeyBoardType();
    if (type != 0 && type != 1) return FALSE;
    const bool ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
    if (ctrl && (key == VK_RETURN || key == VK_UP)) {
        // The host gets the command first, and the chart acts by itself only if the host did not
        // take it. Area selection and scrolling below work the same way.
        if (!host->RunMaximizeAreaCommand()) ToggleAreaMaximized();
        return TRUE;
    }
    if (key == VK_RETURN || key == VK_SPACE) {
        if (!host->RunSelectAreaCommand(TRUE)) SelectNextArea(TRUE);
        return TRUE;
    }
    const int lines = m_engine->GetLineCount();
    int n = 0;
    BOOL handled = TRUE;
    if (type == 0) {
        switch (key) {
        case VK_PRIOR: n = 1 - m_visible; break;
        case VK_NEXT: n = m_visible - 1; break;
        case VK_LEFT: n = -1; break;
        case VK_RIGHT: n = 1; break;
        default: n = 0; break;
        }
    } else {
        switch (key) {
        // The distance may be larger than needed, since ScrollSlots clamps it at either end.
        case VK_END: n = lines - 1; break;
        case VK_HOME: n = 1 - lines; break;
        case VK_LEFT: n = 1 - m_visible; break;
        case VK_RIGHT: n = m_visible - 1; break;
        default: handled = FALSE; break;
        }
    }
    if (n != 0 && (host->RunScrollCommand(n) || ScrollBy(n))) UpdateWindow();
    return handled;
}

// ---- areas ------------------------------------------------------------------------------------------

void CTLBChartWnd::ToggleAreaMaximized() {
    KChartViewSettings* s = GetModeData();
    if (!s || !GetStockKey()) return;
    // The news area is the last area: with it shown the one chart area is
    // not the last, and nothing is maximised over it.
    if (s->IsSubChartShown(kTANewsSlot) && !s->IsAreaMaximized()) return;
    // The field holds the number of the maximised area, or -1 for none; here only area 0 can be
    // maximised.
    s->maximized = s->IsAreaMaximized() ? -1 : 0;
    s->layoutChanged = false;
    RelayoutAll();
    UpdateCaptionWindows();
    ReloadIndicators();
    UpdateScrollBar(m_total, m_visible, m_first);
    FeedInspectWindow();
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    UpdateWindow();
}

void CTLBChartWnd::SelectNextArea(BOOL forward) {
    KChartViewSettings* s = GetModeData();
    const int count = GetAreaCount();
    if (!s || s->IsAreaMaximized() || count < 1) return;
    const int old = std::clamp(s->selectedArea, 0, count - 1);
    // Wraps round in both directions: with three areas, going back from 0 gives (0 + 2) % 3 = 2.
    int area = (old + (forward ? 1 : count - 1)) % count;
    if (area == 0 && !s->IsMainChartShown() && count > 1) area = 1;
    if (old >= 0 && old < 7) InvalidateRect(&m_rcArea[old], FALSE);
    s->SetSelectedArea(area);
    InvalidateRect(&m_rcArea[area], FALSE);
    if (area != old)
        if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
}

// ---- zoom --------------------------------------------------------------------------------------------

void CTLBChartWnd::OnZoomCommand(UINT id) {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key || !GetToolMgr()) return;
    const int lines = m_engine->GetLineCount();
    if (id == kZoomReset) {
        s->ResetZoom();
        WriteBackSettings();
        LoadChart(key, GetFreq(), FALSE);
        UpdateScrollBar(m_total, m_visible, m_first);
        FeedToolLastSlot();
        SetFollowLatest(TRUE);
        if (s->IsSubChartShown(kTANewsSlot)) RefreshNews();
    } else if (id == kZoomOut || id == kZoomIn) {
        if (id == kZoomOut) {
            // All lines are in view already, so narrower bars would show nothing more.
            if (m_visible >= lines + m_reserve) return;
            s->NarrowerBarStep();
        } else {
            if (!s->WiderBarStep()) return;
            // Bars keep widening until the lines and the reserve fill the chart: 40 lines and 3
            // reserve slots in a chart for 60 go on until at most 43 fit.
            while (lines + m_reserve < CalcVisibleSlots(ChartWidth()))
                if (!s->WiderBarStep()) return;
        }
        WriteBackSettings();
        m_visible = CalcVisibleSlots(ChartWidth());
        m_reserve = ReserveFor(m_visible);
        m_engine->SetReserveCount(m_reserve);
        if (m_visible < lines + m_reserve) {
            // The right end stays put: going from 100 to 80 visible slots with the last at 302
            // moves the first from 203 to 223.
            CalcVisibleWindow();
            m_total = lines + m_reserve;
            SetFirst(m_last - m_visible + 1);
            SetLast(m_first + m_visible - 1);
            if (m_visible < 1) SetFirst(m_last);
        } else {
            // Everything fits, so the visible count is cut down to the slots in use and the view
            // starts at 0.
            m_total = m_visible = lines + m_reserve;
            SetFirst(0);
            SetLast(m_total - 1);
        }
        UpdateScrollBar(m_total, m_visible, m_first);
        if (m_engine->LoadHistory(key, m_visible, m_visible, m_request - m_visible) &&
            CheckHistory(key, s, GetFreq())) {
            if (m_last >= lines - 1) m_engine->RefreshInstantData(key);
            CalcChartInfo(TRUE, nullptr);
        }
    } else {
        return;
    }
    if (CWnd* pane = GetParent()) pane->SetFocus();
    Invalidate(FALSE);
    UpdateWindow();
}
