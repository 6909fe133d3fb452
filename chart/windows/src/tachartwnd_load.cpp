// CTAChartWnd: the bar window (capacity, span, visible slots), loading and
// computing through the engine, the scroll bar, and the reactions to
// settings, symbol and frequency changes and to resizing.
#include "chart/tachartwnd.h"

#include "chart/symbolnewspanel.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "chartwndutil.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>

using chartwnd::IsTickFreq;
using chartwnd::StepTimer;

namespace {

int Width(const RECT& r) { return r.right - r.left; }

// The time section tool, which works on daily charts of bars only.
constexpr int kTimeSectionTool = 20;

// The engine's chart settings of the window's settings: the indicator sub
// charts are slots 0-4.
KChartSettings EngineSettings(const KChartViewSettings& s) {
    // The cut is made on a copy, so the window's own settings keep their entry for the news slot,
    // which the engine never gets to see.
    KChartSettings c = s.chart;
    if (c.subs.size() > static_cast<size_t>(kTANewsSlot)) c.subs.resize(static_cast<size_t>(kTANewsSlot));
    return c;
}

} // namespace

int CTAChartWnd::GetTotalBars() const {
    return m_engine->GetTotalBarCount();
}

// Counts the bar slots that fit beside the price scale. A plot 802 pixels wide with a 60 pixel
// scale leaves 742; less 2 pixels and at 8 pixels a bar that makes 740 / 8 = 92 slots. It reads
// m_rcPlot, so CalcLayout must have run for the current size.
int CTAChartWnd::CalcCapacity() const {
    // Before the first real size there is no plot to measure, and a fixed count stands in. OnSize
    // loads the chart again when that size arrives.
    if (m_lastSize.cx == 0 && m_lastSize.cy == 0) return kUnsizedCapacity;
    KChartViewSettings* s = GetModeData();
    const int width = Width(m_rcPlot) - m_engine->GetScaleWidth();
    if (!s || width < 3) return 0;
    return std::max((width - 2) / std::max(s->GetBarWidth(), 1), 0);
}

// Though const, this writes the result back into the view settings. A blank size of 30 at capacity
// 20 becomes 19 and stays 19 when the window grows to 100 slots again.
int CTAChartWnd::BlankSlotsFor(int capacity) const {
    KChartViewSettings* s = GetModeData();
    if (!s) return 0;
    const bool tick = IsTickFreq(GetFreq());
    int n = tick ? s->tickNullSize : s->nullSize;
    // A tick chart takes a fifth of the capacity whatever was stored, so 100 slots give 20 blanks;
    // other charts keep their stored size. A size that reaches the capacity is cut to one less,
    // which leaves a slot for a bar.
    if (n < capacity) {
        if (tick) n = capacity / 5;
    } else {
        n = std::max(capacity - 1, 0);
    }
    (tick ? s->tickNullSize : s->nullSize) = n;
    return std::max(n, 0);
}

// Sets the scroll range in slots: the bars, then the forward slots the engine wants, then the
// blanks. The bar count comes from the engine, so the history must be loaded first. With 500 bars,
// 10 forward and 5 blank slots the span is 515.
void CTAChartWnd::CalcSpan() {
    const int total = GetTotalBars();
    m_future = m_engine->GetMaxForwardBars(m_capacity, m_blank);
    const int need = m_future + m_blank + total;
    if (m_capacity < need) {
        m_span = need;
    } else {
        m_span = std::max(1, need);
        // A short history lowers the capacity to what is there: 60 bars, 10 forward and 5 blank
        // slots in a plot for 100 give 75 for both. m_plotCapacity still says 100, which is what
        // OnSize compares with.
        m_capacity = m_span;
    }
}

// Splits the slots first to last into real bars and forward slots. With 500 bars, 10 forward slots
// and the window 415 to 514, shown is 499 - 415 + 1 = 85, future is 509 - 500 + 1 = 10 and after
// is 0; the remaining 5 slots are blanks. The window 300 to 399 gives shown 100 and after 100.
TALoadWindow CTAChartWnd::CalcLoadWindow(int first, int last) const {
    TALoadWindow w;
    const int total = GetTotalBars();
    w.slots = std::max(std::max(m_plotCapacity, m_capacity), 1);
    w.shown = std::max(0, std::min(last, total - 1) - first + 1);
    w.future = std::max(0, std::min(last, total + m_future - 1) - std::max(first, total) + 1);
    // The bars before the window feed the longest indicator period, as far as the history reaches:
    // a period of 60 at first = 20 gives a lead of 20, and at first = 0 none.
    w.lead = std::min(std::max(1, m_engine->GetMaxIndicatorPeriod()), std::max(first, 0));
    // The engine fetches the newest bars: the bars after the window place it.
    w.after = std::max(0, total - first - w.shown);
    return w;
}

// Fits the window to the current span and keeps its right end where possible. With span 515 and
// capacity 100, an m_last of 600 becomes 514 and m_first 415; the result is the shift of the right
// end, here -86.
int CTAChartWnd::CalcVisibleWindow() {
    const int total = GetTotalBars();
    m_span = std::max(m_capacity, m_future + m_blank + total);
    const int old = m_last;
    m_last = std::min(m_last, m_span - 1);
    m_first = m_last - m_capacity + 1;
    // Too few slots lie left of m_last to fill the window, so it moves to the start: capacity 100
    // and m_last 50 give 0 to 99.
    if (m_first < 0) {
        m_last = m_capacity - 1;
        m_first = 0;
        if (m_capacity == 0) m_last = m_first;
    }
    return m_last - old;
}

// m_first, m_last and m_future must be settled before this call, since the request is built from
// them. Callers pass atEnd as true when the window reaches the newest bar.
BOOL CTAChartWnd::LoadWindowIntoEngine(CStockKey* key, BOOL atEnd) {
    const TALoadWindow w = CalcLoadWindow(m_first, m_last);
    return m_engine->UpdateData(key, w.slots, w.shown, w.lead, w.future, w.after, 0, atEnd) ? TRUE : FALSE;
}

// Asks for the server data of the shown charts and stops at the first series that cannot be
// loaded, leaving later slots unasked. With nothing to ask for it succeeds.
BOOL CTAChartWnd::RequestServerIndicators(CStockKey* key, KChartViewSettings* s) {
    if (!key || !s) return FALSE;
    m_engine->ClearNeedsServerIndicators();
    // The controlling cost overlay reads a server series.
    if (s->IsMainChartShown() && s->chart.main.ctrlCost && !m_engine->LoadTAData(key, 3017, "")) return FALSE;
    for (int slot = 0; slot < kTANewsSlot; ++slot) {
        if (!s->IsSubChartShown(slot)) continue;
        const int id = s->GetSubChartId(slot);
        // 54 also lies in the range 1 to 238 tested below, so this case has to come first and skip
        // the rest, or the id would be loaded as a series too.
        if (id == 54) {
            // Its lines come from the symbol's tick kinds 2 and 33 to 37.
            key->UpdateTick(2);
            for (int kind = 33; kind <= 37; ++kind) key->UpdateTick(kind);
            continue;
        }
        if ((id >= 1 && id <= 238) || id == 2007 || id == 2008) {
            // The series is the one the sub chart's indicator reads.
            const CString text = CTAObj::GetSubChartParamText(&s->chart.subs[static_cast<size_t>(slot)], key);
            if (!m_engine->LoadTAData(key, id, text.GetString())) return FALSE;
        }
    }
    // The newest point of each server series follows today's quote. A
    // series the quote cannot refresh keeps its history values.
    m_engine->RefreshInstantSeries(key);
    return TRUE;
}

// Computes over every record the engine holds, lead bars included, and ignores the two arguments;
// indicators need the lead to have values at the first shown bar. m_incremental is set only once
// both the main and the sub charts have succeeded.
BOOL CTAChartWnd::CalcCurrentTA(int, int) {
    CStockKey* key = GetStockKey();
    auto price = m_engine->GetPriceSeries();
    if (!key || !price || price->GetDataCount() == 0) return FALSE;
    const int to = price->GetDataCount() - 1;
    if (!m_engine->CalcMainChartIndicators(key, 0, to)) return FALSE;
    if (!m_engine->CalcSubChartIndicators(key, 0, to)) return FALSE;
    m_incremental = TRUE;
    return TRUE;
}

// The counterpart of CalcCurrentTA for a live update: the same record range goes to the engine's
// Update calls together with the number of new bars. It leaves m_incremental alone.
BOOL CTAChartWnd::CalcCurrentTAInstant(int, int, int newBars) {
    CStockKey* key = GetStockKey();
    auto price = m_engine->GetPriceSeries();
    if (!key || !price || price->GetDataCount() == 0) return FALSE;
    const int to = price->GetDataCount() - 1;
    StepTimer timer(IsLogPerformance());
    if (!m_engine->UpdateMainChartIndicators(key, 0, to, newBars)) return FALSE;
    if (unsigned ms = timer.Lap(); ms > 5)
        Log("[%s]TAChartWnd CalcMainChartTAInstant over elapse([%d]millisecs)!", SymbolIdForLog().GetString(),
            static_cast<int>(ms));
    if (!m_engine->UpdateSubChartIndicators(key, 0, to, newBars)) return FALSE;
    if (unsigned ms = timer.Lap(); ms > 5)
        Log("[%s]TAChartWnd CalcSubChartTAInstant over elapse([%d]millisecs)!", SymbolIdForLog().GetString(),
            static_cast<int>(ms));
    return TRUE;
}

// The engine keeps the marks and DrawTimeAxis reads them back when painting. They depend on the
// plot's width, so they are worked out again after a load or resize; without a symbol or a plot
// the former marks stay.
void CTAChartWnd::CalcTimeAxisMarks(BOOL) {
    CStockKey* key = GetStockKey();
    const RECT plot = XPlot();
    if (!key || IsRectEmpty(&plot)) return;
    m_engine->CalcTimeAxis(key, Width(plot), 9 * 7);
}

// Works out what painting needs from bars and indicators already computed: the right reserve, the
// value range of each chart and the title rectangles. changed reports whether a range differs from
// the one noted last time, and is FALSE whenever the method fails.
BOOL CTAChartWnd::CalcChartInfo(BOOL, BOOL* changed) {
    if (changed) *changed = FALSE;
    KChartViewSettings* s = GetModeData();
    auto price = m_engine->GetPriceSeries();
    if (!s || !price) return FALSE;
    const CString id = SymbolIdForLog();
    StepTimer timer(IsLogPerformance());
    auto lap = [&](const char* step, unsigned limit) {
        if (unsigned ms = timer.Lap(); ms > limit)
            Log("[%s]TAChartWnd CalcKChartInfo(%s) over elapse([%d]millisecs)!", id.GetString(), step,
                static_cast<int>(ms));
    };
    // Pixels left right of the last slot.
    const int bar = s->GetBarWidth();
    const int plotWidth = Width(m_rcPlot) - m_engine->GetScaleWidth();
    // With 742 pixels, 8 pixel bars and 92 slots, 742 - 736 - 2 leaves a reserve of 4 pixels. It
    // is at most one bar wide, and exactly one bar when bars and forward slots do not fill the
    // window.
    if (m_future + GetTotalBars() >= m_capacity)
        m_reserve = std::min(plotWidth - bar * (m_last - m_first + 1) - 2, bar);
    else
        m_reserve = bar;
    m_reserve = std::max(m_reserve, 0);
    lap("CalcChartReserveWidth", 2);
    lap("CalcMABackInfo", 2);
    BOOL moved = FALSE;
    if (!m_engine->CalcRanges()) return FALSE;
    // The comparison has to come before the two assignments below, which overwrite the values of
    // the last call.
    if (m_engine->GetChartMax(0) != m_labelHigh[0] || m_engine->GetChartMin(0) != m_labelLow[0]) moved = TRUE;
    m_labelHigh[0] = m_engine->GetChartMax(0);
    m_labelLow[0] = m_engine->GetChartMin(0);
    lap("CalcMainChartLabelHighLow", 2);
    int index = 0;
    for (int area = 0; area < kMaxAreas; ++area) {
        const int slot = m_areaSlot[area];
        // Negative slots hold no sub chart, and the news area has no value range.
        if (slot < 0 || slot >= kTANewsSlot || IsRectEmpty(&m_rcArea[area])) continue;
        // The engine numbers the shown indicator sub charts from 1.
        index = 0;
        // Hidden slots do not count: with slots 0 and 3 shown, slot 3 is the engine's chart 2.
        // Number 0 is the main chart, and DrawChart counts the same way.
        for (int k = 0; k <= slot; ++k)
            if (s->IsSubChartShown(k)) ++index;
        const double hi = m_engine->GetChartMax(index), lo = m_engine->GetChartMin(index);
        if (hi != m_labelHigh[area] || lo != m_labelLow[area]) moved = TRUE;
        m_labelHigh[area] = hi;
        m_labelLow[area] = lo;
    }
    lap("CalcSubCharLabeltHighLow", 2);
    {
        // The title rectangles: the main chart's, then the sub charts', each
        // step timed on its own.
        StepTimer titles(timer.IsOn());
        auto titleLap = [&](const char* step) {
            if (unsigned ms = titles.Lap(); ms > 2)
                Log("[%s]TAChartWnd CalcTATitleRect(%s) over elapse([%d]millisecs)!", id.GetString(), step,
                    static_cast<int>(ms));
        };
        m_prevTitle[0] = m_engine->GetTitleRect(0);
        titleLap("CalcMainChartTATitle");
        for (int area = 1; area < kMaxAreas; ++area) m_prevTitle[area] = m_engine->GetTitleRect(area);
        titleLap("CalcSubChartTATitle");
    }
    lap("CalcTATitleRect", 2);
    if (changed) *changed = moved;
    return TRUE;
}

// The second half of a load, to follow a successful LoadWindowIntoEngine. Each step uses the one
// before: server series feed the indicators, these set the ranges, and the marks and rectangles
// come last. It leaves m_span alone on failure; the callers set it to 0.
BOOL CTAChartWnd::RequestAndCompute(CStockKey* key) {
    KChartViewSettings* s = GetModeData();
    if (!RequestServerIndicators(key, s) || !CalcCurrentTA(m_first, m_last)) return FALSE;
    BOOL changed = FALSE;
    if (!CalcChartInfo(TRUE, &changed)) return FALSE;
    CalcTimeAxisMarks(TRUE);
    CalcLastBarRect();
    // A drawing tool's value captions stand at its point in the new bars.
    UpdateCrossInfo();
    return TRUE;
}

BOOL CTAChartWnd::LoadChart(CStockKey* key, int freq, BOOL keepExtra) {
    // A span of 0 means that no chart is loaded: DrawChart then draws frames without bars.
    // Clearing it here covers the early returns below, and a failure after CalcSpan clears it
    // again.
    m_span = 0;
    // Counts every attempt to load, including one without a symbol or one that fails.
    ++m_dataRevision;
    KChartViewSettings* s = GetModeData();
    CColorSet* colors = GetColorSet();
    m_engine->SetColorSet(colors);
    LoadToolData();
    if (!key || !s) {
        m_engine->ResetData(nullptr, false);
        return FALSE;
    }
    m_engine->SetFrequency(freq);
    m_engine->SetChartSettings(EngineSettings(*s));
    m_engine->SetLogScale(s->coord == 2);
    m_engine->SetLogPerformance(IsLogPerformance() != FALSE);
    CTAChartHost* host = GetKChartPane();
    m_engine->SetShowTSEKData(host && host->IsShowTSEKData());
    // Capacity, blanks and right margin are set before the history is fetched, because LoadHistory
    // is given the capacity. The span must wait until the bar count is known.
    m_plotCapacity = m_capacity = CalcCapacity();
    m_blank = BlankSlotsFor(m_capacity);
    m_engine->SetRightMargin(m_blank);
    if (!m_engine->LoadHistory(colors, key, m_capacity, keepExtra != FALSE, 1) ||
        !m_engine->ApplyChartSettings(key)) {
        m_engine->ResetData(key, false);
        return FALSE;
    }
    // ApplyIndicators takes these registrations back with RemoveTADataTypes before it gives the
    // engine other settings.
    m_engine->AddTADataTypes(key);
    CalcSpan();
    // A load starts at the newest end, blanks included: span 515 and capacity 100 show slots 415
    // to 514.
    m_last = m_span - 1;
    m_first = m_capacity >= 1 ? std::max(m_last - m_capacity + 1, 0) : 0;
    // m_last also counts forward and blank slots, so it may lie beyond the last bar's index;
    // reaching total - 1 is enough for the newest bar to be in the window.
    if (!LoadWindowIntoEngine(key, m_last >= GetTotalBars() - 1) || !RequestAndCompute(key)) {
        m_span = 0;
        return FALSE;
    }
    m_maShown = s->IsMAShown();
    return TRUE;
}

BOOL CTAChartWnd::ReloadChart(CStockKey* key, int freq) {
    // The newest bars as the symbol has them now, the history's data
    // series kept registered.
    return LoadChart(key, freq, FALSE);
}

// Exchanges the indicators over the history already loaded, without fetching it again as LoadChart
// does, so the view can stay where the user scrolled to.
BOOL CTAChartWnd::ApplyIndicators(CStockKey* key, KChartViewSettings* s) {
    if (!key || !s) return FALSE;
    // A tool on the chart lets go of values that the new indicators replace.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) {
        CancelTool();
        AttachTool();
        mgr->UpdateValue(this, FALSE, 0.0, 0, 0);
    }
    // The server data of the sub charts as they were, then as they are.
    m_engine->RemoveTADataTypes(key);
    m_engine->ClearIndicators();
    m_engine->SetChartSettings(EngineSettings(*s));
    if (!m_engine->ApplyChartSettings(key)) return FALSE;
    m_engine->AddTADataTypes(key);
    m_maShown = s->IsMAShown();
    // The engine is asked for its forward slots again under the new settings. CalcVisibleWindow
    // then moves m_last only if it lies past the new end or too near the start to fill the window.
    CalcSpan();
    CalcVisibleWindow();
    if (!LoadWindowIntoEngine(key, m_last >= GetTotalBars() - 1) || !RequestAndCompute(key)) {
        m_span = 0;
        return FALSE;
    }
    RefreshNews(FALSE);
    return TRUE;
}

// Windows lets a scroll bar go up to nMax - nPage + 1. Span 515 and capacity 100 give 514 - 100 +
// 1 = 415, just the m_first of the newest view. SIF_DISABLENOSCROLL keeps the bar in place,
// disabled, when everything fits.
void CTAChartWnd::UpdateScrollBar() {
    m_scroll.cbSize = sizeof m_scroll;
    m_scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    m_scroll.nMin = 0;
    m_scroll.nMax = m_span > 0 ? m_span - 1 : 0;
    m_scroll.nPage = static_cast<UINT>(std::max(m_capacity, 0));
    m_scroll.nPos = m_first;
    if (CTAChartHost* host = GetKChartPane()) host->SetChartScrollInfo(m_scroll);
    UpdateToolData(FALSE);
}

// ---- hooks ------------------------------------------------------------------------------------

void CTAChartWnd::RelayoutAll() {
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(FALSE);
    BOOL changed = FALSE;
    // The capacity and the loaded bars stay as they are, so this suits a change of the areas'
    // heights; a new width needs the reload in OnSize.
    if (m_span > 0) {
        CalcChartInfo(TRUE, &changed);
        CalcTimeAxisMarks(TRUE);
        CalcLastBarRect();
    }
    // While the page is busy this only notes a pending repaint, and the news panel below is left
    // alone as well.
    RepaintNow();
    // The news list moved with its area: it repaints too.
    if (m_newsPanel && m_newsPanel->GetSafeHwnd() && !IsRectEmpty(&m_rcNews) && !IsPageBusy()) {
        m_newsPanel->Invalidate(FALSE);
        m_newsPanel->UpdateWindow();
    }
}

// Signals belong to the plain daily chart, frequency 8, and main chart types 0 to 2; adjusted
// days, frequency 11, show none.
BOOL CTAChartWnd::ShowsTradeSignals() const {
    KChartViewSettings* s = GetModeData();
    if (!s || !s->chart.showSignals || GetFreq() != 8) return FALSE;
    const int type = s->GetMainChartType();
    return type >= 0 && type <= 2 && CTAObj::HasSignalFeature() ? TRUE : FALSE;
}

// Dividends are asked for at any frequency once their switch is on, whereas UsesDBData also looks
// at the frequency before it says that the chart shows them.
void CTAChartWnd::RequestDBData() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key) return;
    if (s->showDR) key->UpdateDBData(DB_DIVIDENDS, "");
    if (ShowsTradeSignals()) key->UpdateDBData(DB_SIGNALS, "");
}

BOOL CTAChartWnd::UsesDBData() const {
    KChartViewSettings* s = GetModeData();
    if (!s) return FALSE;
    const int freq = GetFreq();
    return (s->showDR && freq >= 8 && freq <= 16) || ShowsTradeSignals() ? TRUE : FALSE;
}

void CTAChartWnd::ApplySettings() {
    CTABaseWnd::ApplySettings();
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    RefreshSymbolBar();
    m_engine->SetLogScale(s->coord == 2);
    m_maShown = s->IsMAShown();
    if (s->selectedArea == 0 && !s->IsMainChartShown()) s->selectedArea = 1;
    RECT client{};
    GetClientRect(&client);
    // The layout comes before LoadChart, which takes its capacity from the plot rectangle set
    // here.
    CalcLayout(client);
    CalcAreaRects(FALSE);
    PlaceNewsPanel(m_rcNews);
    CStockKey* key = GetStockKey();
    const int freq = GetFreq();
    // The whole history of the frequency, against which later refreshes
    // tell whether the server's bars changed.
    if (key && !IsTickFreq(freq)) m_engine->LoadAllBars(key, freq);
    LoadChart(key, freq, FALSE);
    if (s->IsSubChartShown(kTANewsSlot)) RefreshNews(FALSE);
    UpdateScrollBar();
    RequestDBData();
    RepaintNow();
    // The pane's inspection window takes the new areas and the newest bar.
    if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
}

void CTAChartWnd::OnSymbolChanged() {
    m_drMarks.CloseBalloon();   // it tells of the old symbol's events
    m_engine->HideSignalTip();  // and so does a trade signal's
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    const int freq = GetFreq();
    if (key && !IsTickFreq(freq)) m_engine->LoadAllBars(key, freq);
    // The result is not needed: a failed load leaves m_span at 0, and UpdateScrollBar then sets an
    // empty range.
    LoadChart(key, freq, FALSE);
    UpdateScrollBar();
    // The news follow the bars, because CalcNewsQuery takes its date from the price series and
    // m_last.
    RefreshNews(FALSE);
    CToolMgr* mgr = GetToolMgr();
    if (!key) {
        // Nothing to draw on: the tool lets go of its figure and the
        // captions go.
        if (mgr && mgr->IsToolOn(this)) {
            mgr->UpdateValue(this, FALSE, 0.0, 0, 0);
            mgr->EndUpdate(this, FALSE);
            mgr->ClearToolState();
        }
        CancelTool();
        for (CWnd* caption : {static_cast<CWnd*>(m_valueWnd), static_cast<CWnd*>(m_timeWnd)})
            if (caption && caption->GetSafeHwnd()) caption->ShowWindow(SW_HIDE);
        m_valueCaption.Empty();
        m_timeCaption.Empty();
    } else if (mgr && mgr->IsToolOn(this)) {
        // The tool starts again at the new symbol's newest bar.
        double value = 0;
        int date = 0, time = 0;
        // A negative tool area stands for area 0. If no value can be read there, the tool is not
        // updated.
        if (GetToolValue(std::max(GetToolArea(), 0), &value, &date, &time)) {
            mgr->UpdateValue(this, FALSE, value, date, time);
            mgr->EndUpdate(this, FALSE);
        }
    }
    // The ex-rights marks of the new symbol are laid out by the next paint.
    if (s && s->showDR && freq >= 8 && freq <= 16) m_drMarks.ClearAreas();
    RequestDBData();
    RefreshSymbolBar();
    RepaintNow();
    if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
}

void CTAChartWnd::OnFreqChanged() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    int freq = GetFreq();
    // Adjusted prices without adjusted data: the plain day, week or month.
    if (key && freq >= 11 && freq <= 13 && !key->IsAdjustDataAvailable()) {
        // 11, 12 and 13 become 8, 9 and 10. The local value is used for the rest of this method,
        // and the pane is told so that both agree.
        freq -= 3;
        if (CTAChartHost* host = GetKChartPane()) host->SetChartFreq(freq);
    }
    CToolMgr* mgr = GetToolMgr();
    const int type = s ? s->GetMainChartType() : 1;
    // The tool survives only on frequency 8 or 11 with a main chart type other than 3, 4 or 6.
    // Without settings the type counts as 1, which does not drop it.
    if (mgr && mgr->GetCurrentToolID() == kTimeSectionTool &&
        ((freq != 8 && freq != 11) || type == 3 || type == 4 || type == 6))
        mgr->SetCurrentTool(0);
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(TRUE);
    PlaceNewsPanel(m_rcNews);
    if (key && !IsTickFreq(freq)) m_engine->LoadAllBars(key, freq);
    LoadChart(key, freq, FALSE);
    UpdateScrollBar();
    RefreshNews(FALSE);
    RequestDBData();
    // A tool on the chart starts again on the new bars.
    if (mgr && mgr->IsToolOn(this)) OnToolChanged(TRUE);
    RepaintNow();
    if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
}

void CTAChartWnd::OnIndicatorsChanged() {
    KChartViewSettings* s = GetModeData();
    // Old and new are the same object, already changed, so no weight or switch can appear
    // different. A changed number of areas is still noticed, as that is compared with the window's
    // own state.
    OnSettingsChanged(s, s, 0);
}

// Notes the old state, copies the new settings, lays out the areas and then takes the cheapest way
// that suffices: new indicators only, a new frequency or a whole new symbol.
void CTAChartWnd::OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int) {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !newSettings) return;
    // Stays empty when the engine has no price series. The comparison below then fails, and
    // OnSymbolChanged does a full load.
    const CString oldSymbol = m_engine->GetPriceSeries() && key ? key->GetID() : CString();
    // This is the frequency the engine has loaded, not the one the pane is set to; the difference
    // between them shows that the bars must be replaced.
    const int oldFreq = m_engine->GetFrequency(nullptr);
    const bool oldShownMain = m_lastMainShown != FALSE;
    const int oldCount = GetAreaCount();
    // The database switches as they were before the copy.
    const KChartViewSettings* before = oldSettings ? oldSettings : s;
    const bool drWasOn = before->showDR, signalsWereOn = before->chart.showSignals;
    const bool pvhWasOn = before->chart.main.pvhAccum;
    const int oldTextHeight = before->textHeight;
    if (newSettings != s) *s = *newSettings;
    m_engine->SetLogScale(s->coord == 2);
    m_maShown = s->IsMAShown();
    int count = s->IsMainChartShown() ? 1 : 0;
    for (int i = 0; i < kTASubSlots; ++i)
        if (s->IsSubChartShown(i)) ++count;
    // Weights can be compared only if the caller passed a separate old object. The test also comes
    // before the reset below, so default weights are not taken for a change made by the user.
    const bool weightsChanged =
        oldSettings && oldSettings != s &&
        (oldSettings->mainHeight != s->mainHeight ||
         !std::equal(std::begin(oldSettings->subHeight), std::end(oldSettings->subHeight), std::begin(s->subHeight)));
    // Areas that appear or vanish make the old shares meaningless, so all return to the defaults,
    // where the main chart weighs twice as much as a sub chart.
    if (count != oldCount || s->IsMainChartShown() != oldShownMain) {
        s->mainHeight = 10;
        std::fill(std::begin(s->subHeight), std::end(s->subHeight), 5);
        s->mainRatio = 0.0;
        std::fill(std::begin(s->subRatio), std::end(s->subRatio), 0.0);
    }
    // New weights, the price-volume overlay or another text size lay the
    // areas out afresh.
    const bool relayout = weightsChanged || pvhWasOn != s->chart.main.pvhAccum || oldTextHeight != s->textHeight;
    // Outside a zoomed split view the areas are laid out afresh too, and,
    // when nothing of the layout changed, their shares are kept as they are.
    CTAChartHost* host = GetKChartPane();
    const bool zoomed = host && host->IsPageSplitZoomed();
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(relayout || !zoomed ? TRUE : FALSE);
    if (!relayout && !zoomed) StoreAreaRatios();
    const bool sameSymbol = key && oldSymbol.CompareNoCase(key->GetID()) == 0;
    // Only a switch going from off to on needs data here. The symbol and frequency paths below
    // make the request themselves.
    if (sameSymbol && ((!drWasOn && s->showDR) || (!signalsWereOn && s->chart.showSignals))) RequestDBData();
    if (!sameSymbol) {
        OnSymbolChanged();
    } else if (oldFreq == GetFreq()) {
        ApplyIndicators(key, s);
        UpdateScrollBar();
        RepaintNow();
    } else {
        OnFreqChanged();
    }
    // At least 1, since the next line divides by it. A selection of 4 with 3 areas left becomes 1.
    const int areas = std::max(GetAreaCount(), 1);
    s->selectedArea %= areas;
    if (s->selectedArea == 0 && !s->IsMainChartShown()) s->selectedArea = 1;
    if (m_newsPanel && s->IsSubChartShown(kTANewsSlot)) {
        RefreshNews(FALSE);
        m_newsPanel->OnFontChanged();
    }
}

void CTAChartWnd::ResetLayout() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s) return;
    s->layoutChanged = false;
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(TRUE);
    StoreAreaRatios();
    PlaceNewsPanel(m_rcNews);
    if (key && m_engine->GetPriceSeries()) {
        // CalcSpan may have lowered m_capacity for a short history, so it is measured afresh.
        // m_last is kept, and the view stays where it was as far as the new span allows.
        m_plotCapacity = m_capacity = CalcCapacity();
        m_blank = BlankSlotsFor(m_capacity);
        m_engine->SetRightMargin(m_blank);
        CalcSpan();
        CalcVisibleWindow();
        if (!LoadWindowIntoEngine(key, m_last >= GetTotalBars() - 1) || !RequestAndCompute(key)) m_span = 0;
    }
    if (m_newsPanel && s->IsSubChartShown(kTANewsSlot)) m_newsPanel->OnFontChanged();
    RefreshNews(FALSE);
    UpdateScrollBar();
    if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
    RepaintNow();
}

void CTAChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised window keeps its last real size in m_lastSize, so restoring it at the same size
    // needs no new load.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    const bool wasSized = m_lastSize.cx != 0 || m_lastSize.cy != 0;
    const int oldWidth = m_lastSize.cx;
    // Stored before CalcCapacity runs, which would otherwise still return the unsized count on the
    // first call.
    m_lastSize = SIZE{cx, cy};
    if (m_setUp) {
        RECT client{0, 0, cx, cy};
        CalcLayout(client);
        CalcAreaRects(FALSE);
        CStockKey* key = GetStockKey();
        if (!IsRectEmpty(&m_rcPlot)) {
            if (key && m_span > 0 && wasSized) {
                const int capacity = CalcCapacity();
                // The comparison is with what fits the plot, not with m_capacity: for a symbol
                // with 75 slots in a plot for 100, the latter would differ at every resize. A
                // change of height alone normally skips the load.
                if (cx != oldWidth || capacity != m_plotCapacity) {
                    m_plotCapacity = m_capacity = capacity;
                    m_blank = BlankSlotsFor(m_capacity);
                    m_engine->SetRightMargin(m_blank);
                    CalcSpan();
                    CalcVisibleWindow();
                    // RequestAndCompute is not used, because its later steps, from CalcChartInfo
                    // on, must also run when only the height changed; they follow below for both
                    // cases.
                    if (!LoadWindowIntoEngine(key, m_last >= GetTotalBars() - 1) ||
                        !RequestServerIndicators(key, GetModeData()) || !CalcCurrentTA(m_first, m_last))
                        m_span = 0;
                }
                BOOL changed = FALSE;
                if (m_span > 0) {
                    CalcChartInfo(TRUE, &changed);
                    CalcTimeAxisMarks(TRUE);
                    CalcLastBarRect();
                }
            } else {
                // Reached at the first size, without a symbol, or after a failed load, which a
                // resize thus tries again from the start.
                LoadChart(key, GetFreq(), FALSE);
            }
            UpdateScrollBar();
        }
    }
    UpdateCrossInfo();
    Invalidate(FALSE);
    if (m_newsPanel && m_newsPanel->GetSafeHwnd() && m_newsPanel->IsWindowVisible()) m_newsPanel->Invalidate(FALSE);
    if (m_setUp)
        if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
}
