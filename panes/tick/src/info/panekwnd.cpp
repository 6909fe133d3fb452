/*
 * Shows a price bar chart of one fixed frequency, with its price and time axes, on top of a CTAObj
 * engine. Reload is the heavy path: it redoes the geometry, picks the window m_firstBar to
 * m_lastBar, refills the engine and recalculates range and time axis. Trade notices take the
 * lighter FollowTrades, which shifts that window and may repaint just the last column. OnDraw and
 * DrawToDC share Paint, which relies on the rectangles and the window those paths left behind. The
 * engine exists from OnCreate on, so the methods test for it or run after such a test.
 */
#include "panes/tick/info/panekwnd.h"

#include "common/base/appservices.h"
#include "chart/taindicator.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "common/base/sysparam.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNCREATE(CPaneKWnd, CPaneChildWnd)

BEGIN_MESSAGE_MAP(CPaneKWnd, CPaneChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// Built on first use, so it doesn't depend on the order in which static objects are set up.
CQVLog& KLog() {
    static CQVLog log("PaneKWnd");
    return log;
}

bool LogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// A draw slower than this is logged while the performance log is on.
constexpr long long kSlowDrawMs = 10;
// The bars asked for while the window has no size yet.
constexpr int kUnsizedBarCount = 200;

bool IsTickFreq(int freq) { return freq == FREQ_TICK; }
// The minute frequencies lie in two separate ranges of codes, so one range test wouldn't do.
bool IsMinuteFreq(int freq) { return (freq >= FREQ_MIN1 && freq <= FREQ_MIN60) || (freq >= FREQ_MIN20 && freq <= FREQ_MIN240); }

// Inverted rectangles count as empty too; CalcLayout can produce them when the window is smaller
// than its axes.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Copies the bytes because the offset needn't be aligned for a 16-bit read. Null data gives 0;
// otherwise the caller must know that the block reaches two bytes past offset.
int Field16(LPARAM data, int offset) {
    int16_t v = 0;
    if (data) std::memcpy(&v, reinterpret_cast<const char*>(data) + offset, sizeof v);
    return v;
}

} // namespace

// ---- geometry ----

CPaneKWnd::Layout CPaneKWnd::CalcLayout(const RECT& client, int w, int e) {
    Layout l;
    if (Empty(client)) return l;
    const RECT r{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    // Here w and e are the width and height of the sample text. For a client of 204 by 154 with w
    // = 40 and e = 12 the axis is 6 + 12 + 2 = 20 high, the price axis spans x 162 to 202, the
    // time axis y 132 to 152, and the chart x 2 to 160 and y 8 to 132.
    const int axisHeight = e / 2 + e + 2;
    l.priceAxis = RECT{r.right - w, r.top, r.right, r.bottom};
    l.timeAxis = RECT{r.left, r.bottom - axisHeight, r.right, r.bottom};
    l.chart = RECT{r.left, r.top + e / 2, r.right - w - 2, r.bottom - axisHeight};
    // The frame stays unset when the axes leave no room for a chart, and Paint then draws neither
    // chart nor frame.
    if (!Empty(l.chart)) l.frame = l.chart;
    return l;
}

int CPaneKWnd::CalcBarCount(int chartWidth) {
    // Rounds to the nearest count and gives at least one. If kSlotWidth were 4, a width of 158
    // would give 39.5 + 0.5 = 40 bars.
    return std::max(1, static_cast<int>(chartWidth / static_cast<double>(kSlotWidth) + 0.5));
}

// Empty slots kept right of the newest bar: for 40 bars that is 8 at tick frequency and 2
// otherwise. With one or two bars the margin stays below the bar count, so a bar remains in view.
int CPaneKWnd::CalcRightMargin(int barCount, bool tickFrequency) {
    if (barCount > 2) return tickFrequency ? barCount / 5 : 2;
    return std::max(barCount - 1, 0);
}

// Both ends are inclusive, and last may lie past the newest bar. With 40 slots, 100 bars and a
// margin of 2 the window is 62 to 101: 38 bars and 2 empty slots. With just 10 bars it is 0 to 39
// and the bars start at the left.
void CPaneKWnd::CalcWindow(int barCount, int total, int margin, int* first, int* last) {
    const int l = total < barCount ? barCount - 1 : total + margin - 1;
    *last = l;
    *first = std::max(l - barCount + 1, 0);
}

int CPaneKWnd::CalcBarStartX(int total, int barCount, const RECT& chart, int first, int last) {
    if (total < barCount) return kSlotWidth;
    // Pixels left over when the slots are set against the right edge. A chart 163 wide with 40
    // slots of 4 gives 163 - 160 - 2 = 1; a negative rest becomes 0.
    return std::max(static_cast<int>(chart.right - (last - first + 1) * kSlotWidth - chart.left - 2), 0);
}

// For symbol type 1 with the setting on, bar notices are matched under other frequency codes, such
// as 25 for 9. Other codes, types and settings pass through unchanged.
int CPaneKWnd::MapNotifyFrequency(int freq, int symbolType, bool showTSEKData) {
    if (symbolType != 1 || !showTSEKData) return freq;
    switch (freq) {
    case 8: return 24;
    case 9: return 25;
    case 10: return 26;
    case 14: return 27;
    case 15: return 28;
    case 16: return 29;
    default: return freq;
    }
}

// ---- window ----

CPaneKWnd::CPaneKWnd() = default;
CPaneKWnd::~CPaneKWnd() = default;

BOOL CPaneKWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CPaneChildWnd::PreCreateWindow(cs);
}

int CPaneKWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPaneChildWnd::OnCreate(lpcs) == -1) return -1;
    RegisterTAIndicators();
    m_pEngine = std::make_unique<CTAObj>();
    m_pSettings = std::make_unique<CTickModeData>();
    // The settings are copied so that the chart can set its own frequency without changing the
    // host's object.
    if (CTickModeData* host = GetHostModeData()) {
        *m_pSettings = *host;
        m_pSettings->SetFreqType(kFrequency);
        // The engine is given a plain pointer, while m_pSettings keeps the ownership; don't
        // replace that object without telling the engine.
        m_pEngine->SetModeData(m_pSettings.get());
    }
    // Bars only: no averages over them and no sub chart under them.
    KChartSettings bars;
    for (bool& shown : bars.main.maShown) shown = false;
    bars.subs.clear();
    bars.showHighLowPrice = false;
    bars.lineWidth = std::max(m_pSettings->GetLineWidth(), 1);
    m_pEngine->SetChartSettings(bars);
    return 0;
}

void CPaneKWnd::DoLayout() {
    // Cleared first, so that a missing host, window or font leaves empty rectangles, which the
    // other methods test for, and not those of an earlier size.
    m_chartRect = m_frameRect = m_priceAxisRect = m_timeAxisRect = RECT{};
    CTickModeData* host = GetHostModeData();
    if (!host || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CFontRef* font = host->GetSmallerFont(1);
    if (client.IsRectEmpty() || !font) return;
    CClientDC dc(this);
    // The sample text sets the width kept for the price scale and the height behind the time axis.
    const CSize size = font->CalcTextSizeCached(&dc, CString("999999."));
    const Layout l = CalcLayout(client, size.cx, size.cy);
    m_chartRect = l.chart;
    m_frameRect = l.frame;
    m_priceAxisRect = l.priceAxis;
    m_timeAxisRect = l.timeAxis;
}

// Returns FALSE when symbol, host or engine is missing or the engine can't update. Callers then
// decide about the repaint themselves, as nothing is invalidated here. full is handed on to
// LoadHistory.
BOOL CPaneKWnd::Reload(CStockKey* key, int frequency, BOOL full) {
    if (!key || !GetHostModeData() || !m_pEngine || !m_pSettings) return FALSE;
    DoLayout();
    m_rightMargin = 2;
    CRect client;
    GetClientRect(&client);
    // Before the window has a size there is no width to count slots in, so a fixed number is
    // loaded.
    m_barCount = client.IsRectEmpty() ? kUnsizedBarCount : CalcBarCount(m_chartRect.right - m_chartRect.left);
    m_rightMargin = CalcRightMargin(m_barCount, IsTickFreq(frequency));
    CTAObj& e = *m_pEngine;
    CColorSet* colours = GetColorSet();
    e.SetColorSet(colours);
    e.SetRightMargin(m_rightMargin);
    e.LoadHistory(colours, key, m_barCount, full != FALSE, 1);
    e.ApplyChartSettings(key);
    e.ClearIndicatorValues();
    // Read after LoadHistory, since the window below is placed by the number of bars that are
    // loaded now.
    const int total = e.GetTotalBarCount();
    int first = 0, last = 0;
    CalcWindow(m_barCount, total, m_rightMargin, &first, &last);
    const int shown = m_barCount - (last < total ? 0 : last - total + 1);
    // Bars before the window that the indicators need to start, as far as they exist. A longest
    // period of 20 asks for 19: from first = 62 it gets 19, from first = 5 just 5. If earlier bars
    // exist, at least one is included.
    int warmUp = std::min(e.GetMaxIndicatorPeriod() - 1, first);
    if (first > 0) warmUp = std::max(warmUp, 1);
    warmUp = std::max(warmUp, 0);
    // Splits the window into loaded bars, empty slots to the right and bars beyond it. For 62 to
    // 101 with 100 bars that is 38, 2 and 0; for 0 to 39 with 10 bars it is 10, 30 and 0.
    const int visible = std::max(0, std::min(last, total - 1) - first + 1);
    const int future = std::max(0, last - std::max(first, total) + 1);
    const int after = std::max(0, total - first - visible);
    (void)shown;
    if (!e.UpdateData(key, m_barCount, visible, warmUp, future, after, 0, m_lastBar >= total)) return FALSE;
    // Stored after the update has worked, so a failed one keeps the former window.
    m_firstBar = first;
    m_lastBar = last;
    AfterReload();
    return TRUE;
}

// Takes the new limits from the engine and reports whether they reach past the stored ones. A
// shrinking range isn't reported. Without an engine widened isn't written, so callers set it
// beforehand.
void CPaneKWnd::CalcRange(bool* widened) {
    if (!m_pEngine) return;
    m_pEngine->CalcRanges();
    const double high = m_pEngine->GetChartMax(0);
    const double low = m_pEngine->GetChartMin(0);
    // Must come before the two assignments below, which overwrite the limits it compares with.
    if (widened) *widened = high > m_rangeHigh || low < m_rangeLow;
    m_rangeHigh = high;
    m_rangeLow = low;
}

void CPaneKWnd::AfterReload() {
    // Upside-down limits make the new range start afresh instead of being compared with the one
    // before the reload.
    m_rangeHigh = -100000000;
    m_rangeLow = 100000000;
    bool widened = false;
    CalcRange(&widened);
    auto price = m_pEngine->GetPriceSeries();
    if (price && price->GetDataCount() > 0) {
        const int to = price->GetDataCount() - 1;
        m_pEngine->CalcMainChartIndicators(GetStockKey(), 0, to);
    }
    // The time axis is spread over the chart width, so it has to wait until there is one.
    if (!Empty(m_chartRect)) m_pEngine->CalcTimeAxis(GetStockKey(), m_chartRect.right - m_chartRect.left, 60);
}

// ---- notifications ----

void CPaneKWnd::OnVDDataNotify(WPARAM wParam, LPARAM data, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!key || !GetHostModeData() || !forThisSymbol) return;
    bool reload = false;
    switch (static_cast<int>(wParam)) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The trade list is refreshed before the reload reads from the key.
        key->UpdateTick(1, 0, 0);
        reload = true;
        break;
    case VDS_QUOTE:
    case VDS_DB_DATA: reload = true; break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        // Leaves the method at once, because FollowTrades asks for its own repaint and a full
        // reload per trade isn't needed.
        if (key->IsTickUpdated(1)) FollowTrades(key);
        return;
    case VDS_TICK_RELOAD: reload = Field16(data, VDS_OFS_KIND16) == 1 && key->IsTickUpdated(1); break;
    case 9: reload = Field16(data, 22) == CStockKey::beta_From(kFrequency); break;
    case VDS_BAR_DATA: {
        const int freq = MapNotifyFrequency(kFrequency, key->GetSymbolType(),
                                            g_pSysParam && g_pSysParam->GetShowTSEKData() != 0);
        // Bar notices for another frequency than the one shown here are ignored.
        reload = Field16(data, VDS_OFS_KIND16) == CStockKey::beta_From(freq);
        break;
    }
    default: break;
    }
    if (!reload || !Reload(key, kFrequency, FALSE)) return;
    if (IsPaneRepaintDeferred())
        SetPaneRepaintPending(TRUE);
    else
        Invalidate(FALSE);
}

// Expects the engine to exist; OnVDDataNotify calls it without a test of its own. It brings the
// last bar up to date, moves the window by n bars, and tells the engine which part to reload.
void CPaneKWnd::FollowTrades(CStockKey* key) {
    CTAObj& e = *m_pEngine;
    if (!e.GetPriceSeries()) return;
    const int n = e.SyncLastBar(key, 0);
    const int total = e.GetTotalBarCount();
    // While the bars still fit the slots, the window stays where it is and new ones fill the empty
    // slots.
    if (total > m_barCount) {
        const int freq = kFrequency;
        if (IsTickFreq(freq) || IsMinuteFreq(freq)) {
            if (n < 1) {
                m_firstBar += n;
                m_lastBar += n;
            } else {
                // New bars first use up the empty slots on the right, so the chart doesn't move
                // with each one. With 40 slots, 100 bars, a margin of 2 and the window 62 to 101,
                // the next two bars leave the window in place and take the margin to 0.
                m_rightMargin -= n;
                if (m_rightMargin < 0)
                    m_rightMargin = IsTickFreq(freq) ? m_barCount / 5
                                    : m_barCount < 3                ? m_barCount - 1
                                                                    : 2;
                // The third bar takes the margin to -1, which resets it to 2. There are 103 bars,
                // and 102 is past 101, so the window jumps to 65 to 104: 40 slots again, two of
                // them empty.
                if (total - 1 >= m_lastBar) {
                    m_lastBar = m_rightMargin + total - 1;
                    m_firstBar = total + m_rightMargin - m_barCount;
                }
            }
        } else {
            // Other frequencies move along with each new bar and keep their margin.
            m_firstBar += n;
            m_lastBar += n;
        }
    }
    // The same split as in Reload, now for the moved window.
    const int visible = std::max(0, std::min(m_lastBar, total - 1) - m_firstBar + 1);
    const int future = std::max(0, m_lastBar - std::max(m_firstBar, total) + 1);
    const int after = std::max(0, total - m_firstBar - visible);
    int warmUp = std::min(e.GetMaxIndicatorPeriod() - 1, m_firstBar);
    if (m_firstBar > 0) warmUp = std::max(warmUp, 1);
    warmUp = std::max(warmUp, 0);
    e.ReloadBars(key, n, m_barCount, visible, warmUp, future, after);
    bool widened = false;
    CalcRange(&widened);
    if (!Empty(m_chartRect)) e.CalcTimeAxis(key, m_chartRect.right - m_chartRect.left, 60);
    // While the host pane holds painting, just a mark is left there. The engine data above is
    // already up to date by then.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    // With the same bar count and no wider range the other bars keep their places, so repainting
    // the last column is enough. A wider range changes the scale of the whole chart.
    if (!widened && n == 0) {
        const RECT column = LastBarColumn();
        if (!Empty(column)) {
            InvalidateRect(&column, FALSE);
            return;
        }
    }
    Invalidate(FALSE);
}

RECT CPaneKWnd::LastBarColumn() const {
    auto price = m_pEngine ? m_pEngine->GetPriceSeries() : nullptr;
    const RECT plot = m_pEngine ? m_pEngine->GetMainRect() : RECT{};
    if (!price || Empty(plot) || price->GetShown() <= 0) return RECT{};
    TAChartFrame frame;
    if (!m_pEngine->GetFrame(0, plot, &frame)) return RECT{};
    // The visible end is exclusive, hence the - 1 for the last bar.
    const int x = frame.BarX(price->GetVisibleEnd() - 1);
    const int half = kSlotWidth / 2 + 2;
    // Reaches one slot further to the left, so the bar before is repainted too. If kSlotWidth were
    // 4, half would be 4 and a bar at x = 150 would give 142 to 155, cut to the chart.
    return RECT{std::max(x - half - kSlotWidth, static_cast<int>(m_chartRect.left)), m_chartRect.top,
                std::min(x + half + 1, static_cast<int>(m_chartRect.right)), m_chartRect.bottom};
}

void CPaneKWnd::OnSymbolChanged() {
    // A failed reload, for instance without a symbol, still repaints, so that the old picture
    // doesn't stay.
    if (Reload(GetStockKey(), kFrequency, FALSE)) Invalidate(FALSE);
    else if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPaneKWnd::OnFontChanged() {
    // Reload lays out as well, but it returns early without a symbol; this call keeps the axis
    // sizes right for the new font in that case too.
    DoLayout();
    Reload(GetStockKey(), kFrequency, FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPaneKWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    // Asks for a full load, unlike a symbol change; hiding the window does nothing.
    Reload(GetStockKey(), kFrequency, TRUE);
    Repaint();
}

void CPaneKWnd::OnDataReload() {
    Reload(GetStockKey(), kFrequency, TRUE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CPaneKWnd::SetPaneRepaintPending(BOOL pending) {
    if (CTickPaneWnd* pane = GetHostTickPane()) pane->SetRepaintPending(pending);
}

BOOL CPaneKWnd::IsPaneRepaintDeferred() {
    CTickPaneWnd* pane = GetHostTickPane();
    // Without a host pane nothing holds the paint, so repaints go straight to the window.
    return pane && pane->IsPaintHeld();
}

BOOL CPaneKWnd::IsMouseOver() {
    if (!GetSafeHwnd()) return FALSE;
    // The test is made in screen coordinates and by rectangle alone, so another window lying on
    // top still counts as this one.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(cursor);
}

void CPaneKWnd::OnSize(UINT type, int cx, int cy) {
    CPaneChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    DoLayout();
    // The width decides how many bars fit, so just a new width needs a reload. A change in height
    // keeps the bars and recalculates the range.
    if (cx != m_lastWidth)
        Reload(GetStockKey(), kFrequency, FALSE);
    else
        CalcRange(nullptr);
    m_lastWidth = cx;
    m_lastHeight = cy;
    Invalidate(FALSE);
}

BOOL CPaneKWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the cursor handling, so no parent window changes the arrow again.
    return TRUE;
}

// ---- drawing ----

void CPaneKWnd::Paint(CDC* dc) {
    CColorSet* colours = GetColorSet();
    CStockKey* key = GetStockKey();
    CTickModeData* host = GetHostModeData();
    CRect client;
    GetClientRect(&client);
    if (!colours) return;
    // The background comes before the test for a symbol, so a window without one is still wiped.
    dc->FillSolidRect(&client, colours->GetColor(20));
    if (!key || !host || !m_pEngine) return;
    if (!Empty(m_chartRect)) dc->FillSolidRect(&m_chartRect, colours->GetColor(41));
    const int total = m_pEngine->GetTotalBarCount();
    m_barStartX = CalcBarStartX(total, m_barCount, m_chartRect, m_firstBar, m_lastBar);
    CFontRef* digits = host->GetSmallerFont(1);
    const int fontHeight = digits ? digits->CalcTextSizeCached(dc, CString("0000000000")).cy : 0;
    // The engine draws when the frame is at least one digit line high and the chart wider than 15
    // pixels; otherwise an empty frame takes its place.
    const bool roomy = !Empty(m_frameRect) && m_frameRect.bottom - m_frameRect.top >= fontHeight &&
                       m_chartRect.right - m_chartRect.left > 15;
    if (roomy && m_pEngine->GetPriceSeries()) {
        // The engine lays its chart out with a title band above the plot, a
        // scale column at its right and the time axis below: the plot is
        // placed on the chart rectangle and the band cut off.
        const RECT rc{m_chartRect.left, m_chartRect.top - CTAObj::kTitleHeight,
                      m_chartRect.right + CTAObj::kScaleWidth, m_chartRect.bottom + CTAObj::kAxisHeight};
        const int saved = dc->SaveDC();
        // Cuts off the title band above the chart but leaves the full client width, so the price
        // scale stays visible. RestoreDC takes the clip away again.
        dc->IntersectClipRect(client.left, m_chartRect.top, client.right, m_timeAxisRect.bottom);
        // The price scale in colour 70 and the time axis in 74, both in the
        // smaller digit font.
        m_pEngine->SetAxisLook(digits ? digits->GetFont() : nullptr, 70, 74);
        m_pEngine->DrawMainChart(dc, key, rc);
        dc->RestoreDC(saved);
    } else if (!Empty(m_frameRect)) {
        // Reached when the chart is too small or there is no price series yet.
        CPen pen(PS_SOLID, 1, colours->GetColor(70));
        CPen* old = dc->SelectObject(&pen);
        // The hollow brush keeps Rectangle from painting over the chart background.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&m_frameRect);
        dc->SelectObject(oldBrush);
        dc->SelectObject(old);
    }
}

void CPaneKWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    const bool timed = LogPerformance();
    const auto start = std::chrono::steady_clock::now();
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    if (mem) {
        CRect clip;
        pDC->GetClipBox(&clip);
        const int saved = mem->SaveDC();
        // Paint works on the whole client area, so the clip limits the work in memory to the part
        // that is copied below.
        mem->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        Paint(mem);
        mem->RestoreDC(saved);
        pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    } else {
        // Without a memory bitmap the chart is painted straight to the screen.
        Paint(pDC);
    }
    if (!timed) return;
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Whole milliseconds are compared, so a draw of 10 isn't logged and one of 11 is.
    if (ms > kSlowDrawMs) {
        CStockKey* key = GetStockKey();
        KLog().Write(QVLOG_INFO, "[%s]PaneKWnd OnDraw over elapse([%d]millisecs)!",
                     key ? key->GetID().GetString() : "", static_cast<int>(ms));
    }
}

void CPaneKWnd::DrawToDC(CDC* pDC, int) {
    // The window handle is needed even for a foreign DC, because Paint takes its size from the
    // client area.
    if (pDC && GetSafeHwnd()) Paint(pDC);
}
