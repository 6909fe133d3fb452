// The intraday mini chart of the integrated information window (see
// panechartwnd.h).
#include "panes/tick/info/panechartwnd.h"

#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"

#include <algorithm>
#include <chrono>
#include <cstring>

IMPLEMENT_DYNCREATE(CPaneChartWnd, CPaneChildWnd)

BEGIN_MESSAGE_MAP(CPaneChartWnd, CPaneChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

constexpr int kSeriesKind = 50;
constexpr int kSeriesTime = 47;
constexpr int kSeriesPrice = 514;
// Milliseconds a notification or a paint may take before it is logged. The test is "greater than"
// on a truncated count, so 10.9 ms counts as 10 and stays unlogged, while 11 ms is written.
constexpr long long kSlowMs = 10;
constexpr BYTE kDotted = 170;
constexpr BYTE kBroken = 204;
// Pixels of flat line between the left edge of the chart and the first column when GetChart() is
// not 3. GetNewTickRect, DrawHourAxis and DrawIntradayLine shift their left edge by this same
// amount; if one of them differed, hour lines, repaint strip and price line would no longer line
// up.
constexpr int kLeadIn = 10;

CQVLog& ChartLog() {
    static CQVLog log("PaneChartWnd");
    return log;
}

bool LogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Accepts 1 to 172799, so a time past midnight that is counted on from the previous day (90000 for
// 1:00) passes.
bool ValidSecond(int t) { return t > 0 && t != QV_MISSING && t < 2 * 86400; }

} // namespace

// -1 marks a session that has not been read yet; DrawHourAxis skips a session whose start is
// negative.
CPaneChartWnd::CPaneChartWnd() {
    std::fill(std::begin(m_starts), std::end(m_starts), -1);
    std::fill(std::begin(m_ends), std::end(m_ends), -1);
}

CPaneChartWnd::~CPaneChartWnd() = default;

BOOL CPaneChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CPaneChildWnd::PreCreateWindow(cs);
}

int CPaneChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPaneChildWnd::OnCreate(lpcs) == -1) return -1;
    EnableToolTips(TRUE);
    return 0;
}

// Falls back to black when the host has no colour set, so the drawing steps need no null test of
// their own.
COLORREF CPaneChartWnd::Colour(int entry) {
    CColorSet* colours = GetColorSet();
    return colours ? colours->GetColor(entry) : RGB(0, 0, 0);
}

// Forgets what was derived from the old data. A range of 0/0 makes Paint leave out labels and line
// until OnDraw copies a range from m_scale again, and a draw start of -1 makes DrawIntradayLine
// begin at the first tick.
void CPaneChartWnd::ResetChart() {
    m_nRangeMax = m_nRangeMin = 0;
    m_nDrawStart = -1;
    m_nDrawStartX = 0;
}

// Copies the session times from m_sessions into the mapper, three starts followed by three ends.
// TimeToX works from these, so this has to run after the sessions change and before x positions
// are computed.
void CPaneChartWnd::ReadSessions() {
    m_sessions.GetSessionTimes(m_starts, m_ends);
    m_mapper.SetSessions(m_starts[0], m_starts[1], m_starts[2], m_ends[0], m_ends[1], m_ends[2]);
}

// Recalculates range, levels and label width inside m_scale, leaving the members of the window
// alone. OnDraw fetches the results later through GetRange, GetLevels and GetLabelWidth. The
// change flag is dropped because the callers repaint the whole chart or are being resized;
// GetNewTickRect calls Recalc itself since it needs the flag.
void CPaneChartWnd::Rescale() {
    int changed = 0;
    m_scale.Recalc(&changed, &m_related);
    m_scale.CalcLevels(nullptr, this);
    m_scale.CalcLabelWidth(nullptr);
}

// ---- triggers ----------------------------------------------------------------

// The refresh operation: a new symbol (or new settings) binds everything
// again and rescales.
void CPaneChartWnd::OnSymbolChanged() {
    ResetChart();
    // Clears the range held by the scale as well, so the previous symbol's prices do not carry
    // over into the new chart.
    m_scale.SetRange(0, 0);
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (key && settings) {
        key->UpdateTick(kSeriesKind, 0, 0);
        // The order matters: the sessions are bound first, then read into the mapper, and the
        // scale gets the filled mapper before it is bound and recalculated.
        m_sessions.Bind(key, settings);
        ReadSessions();
        m_scale.SetSessions(m_mapper);
        m_scale.Bind(key, settings);
        m_layout.Bind(key, settings);
        m_font.Bind(key, settings);
        Rescale();
    }
    // Reached without a key or settings too; OnDraw then returns before painting anything.
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// FALSE is ignored, so hiding the window through OnShowChild costs nothing and keeps the present
// state.
void CPaneChartWnd::RequestRefresh(BOOL flag) {
    if (!flag) return;
    ResetChart();
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (key && settings) {
        // The day's series is asked for too: the chart may be the only
        // window of the pane that shows it.
        key->UpdateTick(kSeriesKind, 0, 0);
        m_scale.Bind(key, settings);
        m_sessions.Bind(key, settings);
        ReadSessions();
        m_layout.Bind(key, settings);
        Rescale();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Recalculates without binding again, then paints synchronously: Invalidate marks the client area
// and UpdateWindow sends the paint before this returns. Without a window just the state is
// refreshed.
void CPaneChartWnd::RepaintNow() {
    ResetChart();
    ReadSessions();
    if (GetStockKey()) Rescale();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// Shown: the refresh request with its flag. The data reloaded (after a
// reconnection): repainted at once with the present binding.
void CPaneChartWnd::OnShowChild(BOOL shown) { RequestRefresh(shown); }

void CPaneChartWnd::OnDataReload() { RepaintNow(); }

void CPaneChartWnd::OnSize(UINT type, int cx, int cy) {
    CPaneChildWnd::OnSize(type, cx, cy);
    CStockKey* key = GetStockKey();
    if (!key) return;
    ResetChart();
    ReadSessions();
    CTickModeData* settings = GetHostModeData();
    if (!settings) return;
    m_scale.Bind(key, settings);
    m_sessions.Bind(key, settings);
    // Overwrites the times that ReadSessions stored above, now from the freshly bound sessions, so
    // the mapper has to be filled a second time before Rescale.
    m_sessions.ReadSessionTimes(m_starts, m_ends);
    m_mapper.SetSessions(m_starts[0], m_starts[1], m_starts[2], m_ends[0], m_ends[1], m_ends[2]);
    Rescale();
}

// Returns the area to invalidate for a notification, an empty rectangle meaning no repaint. It is
// more than a query: depending on the kind it resets, rebinds and rescales the chart, so call it
// once per notification.
CRect CPaneChartWnd::GetNotifyUpdateRect(int kind) {
    CRect client;
    GetClientRect(&client);
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key) return CRect();
    switch (kind) {
    // Kinds 1 and 2 rebuild sessions and scale on the existing binding; kind 3 does the same but
    // binds key and settings again first.
    case 1:
    case 2:
        ResetChart();
        ReadSessions();
        m_sessions.ReadSessionTimes(m_starts, m_ends);
        m_mapper.SetSessions(m_starts[0], m_starts[1], m_starts[2], m_ends[0], m_ends[1], m_ends[2]);
        Rescale();
        return client;
    case 3:
        ResetChart();
        ReadSessions();
        if (!settings) return CRect();
        m_scale.Bind(key, settings);
        m_sessions.Bind(key, settings);
        m_sessions.ReadSessionTimes(m_starts, m_ends);
        m_mapper.SetSessions(m_starts[0], m_starts[1], m_starts[2], m_ends[0], m_ends[1], m_ends[2]);
        Rescale();
        return client;
    // The cheap path for new ticks: nothing happens unless the series was updated, and then
    // GetNewTickRect tries to limit the repaint to a narrow strip at the right end of the line.
    case 4:
    case 5:
        return key->IsTickUpdated(kSeriesKind) ? GetNewTickRect() : CRect();
    // Also needs an updated series, but drops the range and rescales from zero, so the whole
    // client area is repainted.
    case 6:
        if (!key->IsTickUpdated(kSeriesKind)) return CRect();
        m_nRangeMax = m_nRangeMin = 0;
        m_scale.SetRange(0, 0);
        if (settings) m_scale.Bind(key, settings);
        Rescale();
        return client;
    default: return CRect();
    }
}

void CPaneChartWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    // Read once, so the setting cannot change between taking the start time and deciding whether
    // to log.
    const bool timed = LogPerformance();
    const auto start = std::chrono::steady_clock::now();
    if (forThisSymbol && GetSafeHwnd()) {
        const CRect rc = GetNotifyUpdateRect(static_cast<int>(kind));
        if (!rc.IsRectEmpty()) InvalidateRect(&rc, FALSE);
    }
    if (!timed) return;
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (ms > kSlowMs) {
        CStockKey* key = GetStockKey();
        ChartLog().Write(QVLOG_INFO, "[%s]PaneChartWnd OnVDDataNotify over elapse([%d]millisecs, message=[%d])!",
                         key ? key->GetID().GetString() : "", static_cast<int>(ms), static_cast<int>(kind));
    }
}

// Finds the smallest strip that must be repainted after new ticks and remembers where
// DrawIntradayLine may start for it. If the range changed, each y position moves, so levels and
// label width are taken over and the whole client area is returned.
CRect CPaneChartWnd::GetNewTickRect() {
    CRect client;
    GetClientRect(&client);
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    int changed = 0;
    if (!key || !m_scale.Recalc(&changed, &m_related)) return CRect();
    if (changed) {
        m_scale.CalcLevels(nullptr, this);
        m_scale.CalcLabelWidth(nullptr);
        m_scale.GetLevels(m_levels);
        m_nLabelWidth = m_scale.GetLabelWidth();
        return client;
    }
    CTickChartLayout::Areas areas;
    // Lays out with the label width already in use, so the strip is measured against the same
    // chart area as the picture on screen.
    m_layout.SetLabelWidth(m_nLabelWidth);
    if (!m_layout.Layout(nullptr, client, areas)) return CRect();
    RECT c = areas.chart;
    if (settings && settings->GetChart() != 3) c.left += kLeadIn;
    const int n = key->GetTickCurrentIndex(kSeriesKind);
    if (n <= 0) return CRect();
    const int r = m_mapper.TimeToX(c, key->GetTickField(kSeriesKind, n - 1, kSeriesTime));
    int l = c.left;
    // Walks back from the newest tick over two earlier columns. With ticks at x = 100, 103, 105
    // and 105, r is 105 and the limit 104, so 103 becomes the left edge and the limit drops to
    // 101. The tick at 100 then becomes the draw start: it lies left of the strip, so the segment
    // entering the strip is drawn from its true origin.
    int limit = r - 1;
    bool edgeFound = false;
    for (int i = n - 1; i >= 0; --i) {
        const int x = m_mapper.TimeToX(c, key->GetTickField(kSeriesKind, i, kSeriesTime));
        if (x > limit) continue;
        if (!edgeFound) {
            l = x;
            limit = x - 2;
            edgeFound = true;
            continue;
        }
        m_nDrawStart = i;
        m_nDrawStartX = x;
        break;
    }
    // The right side is exclusive: with r = 105 the strip ends at 107 and covers pixels 103 to
    // 106, leaving one pixel beyond the newest column. Both sides are kept inside the chart area.
    return CRect(std::max(l, static_cast<int>(c.left)), c.top, std::min(r + 2, static_cast<int>(c.right)), c.bottom);
}

// ---- painting ----------------------------------------------------------------

BOOL CPaneChartWnd::Paint(CDC* pDC, const CRect& client) {
    // Draws from the members m_nRangeMax, m_nRangeMin, m_levels and m_nLabelWidth, which must be
    // loaded beforehand. The steps overlap on purpose: background first, then hour lines, level
    // lines and frame, with the price line last so that nothing covers it.
    CTickChartLayout::Areas areas;
    m_layout.SetLabelWidth(m_nLabelWidth);
    if (!m_layout.Layout(pDC, client, areas)) return FALSE;
    // The whole chart area shows prices; the labels reach down to the axis.
    RECT price = areas.chart;
    RECT labels = areas.label;
    if (!Empty(labels) && !Empty(areas.timeAxis)) labels.bottom = areas.timeAxis.top;
    pDC->FillSolidRect(&areas.chart, Colour(41));
    DrawHourAxis(pDC, areas.timeAxis, areas.chart);
    int kind = 0;
    if ((m_nRangeMax != 0 || m_nRangeMin != 0) && m_scale.GetReferenceKind(&kind, nullptr))
        DrawLevelLabels(pDC, labels, price);
    DrawChartFrame(pDC, areas.chart);
    // A bound of -1 or a range of 0/0 means there is no scale to place prices on; the frame and
    // the hours remain as an empty chart.
    if (m_nRangeMax != -1 && m_nRangeMin != -1 && !(m_nRangeMax == 0 && m_nRangeMin == 0) && !Empty(price))
        DrawIntradayLine(pDC, price);
    return TRUE;
}

void CPaneChartWnd::OnDraw(CDC* pDC) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!pDC || !GetColorSet() || !key || !settings) return;
    const bool timed = LogPerformance();
    const auto start = std::chrono::steady_clock::now();
    CRect client;
    GetClientRect(&client);
    CRect paint;
    const int clip = pDC->GetClipBox(&paint);
    // An empty clip box is treated as a request for the whole client area.
    if (paint.IsRectEmpty()) paint = client;
    // Draws in memory and copies the result to avoid flicker. Without a clip box or a memory DC,
    // the same steps draw straight on pDC.
    CDC* mem = clip != 0 ? GetMemDC(client.Width(), client.Height(), FALSE) : nullptr;
    CDC* dc = mem ? mem : pDC;
    const int saved = mem ? mem->SaveDC() : 0;
    // Limits the memory DC to the area being repainted. DrawIntradayLine reads this clip box to
    // decide whether it can start at m_nDrawStart instead of the first tick. SaveDC and RestoreDC
    // bracket the change because the DC may be shared with other windows.
    if (mem) mem->IntersectClipRect(paint.left, paint.top, paint.right, paint.bottom);
    dc->FillSolidRect(&client, Colour(20));
    m_sessions.Bind(key, settings);
    ReadSessions();
    m_layout.Bind(key, settings);
    m_scale.Bind(key, settings);
    m_font.Bind(key, settings);
    // Takes over what Rescale left in the scale; Paint and its steps read these copies. The
    // recalculation itself belongs to the triggers, not to painting.
    int range[2] = {0, 0};
    m_scale.GetRange(range);
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    m_scale.GetLevels(m_levels);
    m_nLabelWidth = m_scale.GetLabelWidth();
    // Paint adds the hours it labels, so the list is emptied first or it would grow with each
    // paint.
    m_drawnHours.RemoveAll();
    Paint(dc, client);
    if (mem) {
        // Must come before RestoreDC and copies just the clipped part, as the rest of the memory
        // DC was not drawn.
        pDC->BitBlt(paint.left, paint.top, paint.Width(), paint.Height(), mem, paint.left, paint.top, SRCCOPY);
        mem->RestoreDC(saved);
    }
    if (!timed) return;
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (ms > kSlowMs)
        ChartLog().Write(QVLOG_INFO, "[%s]PaneChartWnd OnDraw over elapse([%d]millisecs)!", key->GetID().GetString(),
                         static_cast<int>(ms));
}

// Draws the chart on a DC supplied by the caller, without a memory DC. Nothing is bound or fetched
// here: range, levels and label width are those of the last OnDraw.
void CPaneChartWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetColorSet() || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Colour(20));
    if (!GetStockKey() || !GetHostModeData()) return;
    m_drawnHours.RemoveAll();
    Paint(pDC, client);
}

// OnDraw fills the background itself; erasing here as well would make the chart flicker.
BOOL CPaneChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CPaneChartWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) {
        ::SetCursor(arrow);
        return TRUE;
    }
    return CPaneChildWnd::OnSetCursor(pWnd, hitTest, message);
}

void CPaneChartWnd::OnLButtonDown(UINT flags, CPoint point) { CWnd::OnLButtonDown(flags, point); }

void CPaneChartWnd::OnMouseMove(UINT, CPoint) {}

BOOL CPaneChartWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    if (!header) return FALSE;
    ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    // Turns off prefix handling, which would otherwise treat an ampersand in the tip as a mnemonic
    // mark. The style is written only if it is not set yet.
    const LONG style = ::GetWindowLong(header->hwndFrom, GWL_STYLE);
    if (!(style & TTS_NOPREFIX)) ::SetWindowLong(header->hwndFrom, GWL_STYLE, style | TTS_NOPREFIX);
    // A tip would join one line per flag of the tool id's low 8 bits; no
    // flag has a text, so the tip is empty.
    const CString text;
    if (header->code == TTN_NEEDTEXTW) {
        // The text is kept in a member because the tooltip control reads the pointer after this
        // handler has returned; a local buffer would be gone by then. The narrow branch does the
        // same.
        m_tipWide = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_tipWide.data());
    } else {
        m_tipNarrow.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_tipNarrow.data();
    }
    if (result) *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---- drawing steps -------------------------------------------------------------

void CPaneChartWnd::DrawHourAxis(CDC* pDC, const RECT& timeAxis, RECT chart) {
    CFontRef* font = nullptr;
    if (!m_font.GetFont(&font) || !font) return;
    const CSize zero = font->CalcTextSize(pDC, CString("0"));
    const int gap = std::max(static_cast<int>(zero.cx), 3);
    // Too small for two digits across or one text line down: no hours and no hour lines.
    if (chart.right - chart.left < 2 * zero.cx || chart.bottom - chart.top < zero.cy) return;
    CTickModeData* settings = GetHostModeData();
    if (settings && settings->GetChart() != 3) chart.left += kLeadIn;
    int lastEnd = -1;
    for (int s = 0; s < 3; ++s) {
        if (m_starts[s] == m_ends[s] || m_starts[s] < 0) continue;
        // Rounds the start up to a full hour: 34200 (9:30) gives 9 plus 1, so 10, while 32400
        // stays 9.
        int first = m_starts[s] / 3600 + (m_starts[s] % 3600 ? 1 : 0);
        // When the second session starts where the first ended, the first loop has already handled
        // that hour: with both at 43200 the second begins at 13 instead of drawing 12 again. The
        // modulo makes times of different days comparable.
        if (s == 1 && m_ends[0] % 86400 == m_starts[1] % 86400) ++first;
        const int last = m_ends[s] / 3600;
        for (int h = first; h <= last; ++h) {
            CString text;
            text.Format("%d:00", h);
            const CSize size = font->CalcTextSize(pDC, text);
            const int x = m_mapper.TimeToX(chart, h * 3600);
            // A label is centred on its hour and left out if it would touch the previous one or
            // pass the right edge. With a width of 30 and a gap of 6, a label at x = 100 sets
            // lastEnd to 121, so the next needs x of at least 137. The hour line below is drawn
            // even when its label is left out.
            if (!Empty(timeAxis) && (lastEnd < 0 || x - size.cx / 2 > lastEnd) && x + size.cx / 2 < timeAxis.right) {
                DrawCellText(pDC, text, x - size.cx / 2, timeAxis.top, &timeAxis, font, Colour(74), Colour(20), 0);
                pDC->FillSolidRect(x, chart.bottom, 1, size.cy / 2, Colour(74));
                lastEnd = x + size.cx / 2 + gap;
                m_drawnHours.Add(text);
            }
            // Skips lines that would run right beside the left or right side of the frame.
            if (x != chart.left + 1 && x != chart.right - 1)
                CDrawFunc::DrawArtLine(pDC, x, chart.top + 1, x, chart.bottom, kDotted, Colour(73), Colour(20));
        }
    }
}

void CPaneChartWnd::DrawLevelLabels(CDC* pDC, const RECT& labels, const RECT& price) {
    CStockKey* key = GetStockKey();
    const int ref = CTickPriceScale::GetReferencePrice(key);
    // Without a reference price the area cannot be split, so neither the reference line nor the
    // labels appear.
    if (ref == QV_MISSING || ref <= 0) return;
    CFontRef* font = nullptr;
    if (!m_font.GetFont(&font) || !font) return;
    BOOL percent = FALSE;
    if (!m_scale.IsPercentLabel(&percent)) return;
    RECT upper{}, lower{};
    int split = 0;
    if (!m_scale.SplitArea(ref, price, &upper, &lower, &split)) return;
    DrawReferenceLine(pDC, price, split);
    const BOOL decimal = m_scale.IsDecimalScale();
    for (int v : m_levels) {
        // Levels outside the visible range would land outside the chart; a zero entry is passed
        // over as well.
        if (v < m_nRangeMin || v > m_nRangeMax || v == 0) continue;
        const int y = CTickAxisMapper::PriceToY(v, upper, lower, ref, m_nRangeMax, m_nRangeMin, FALSE);
        DrawLevelLabel(pDC, v, labels, y, percent);
        if (v == ref) continue;
        // The label is already drawn; this decides on the line alone. It needs more than 3 pixels
        // from the top edge, and from the reference line either 3 pixels or, on a decimal scale,
        // merely a different y.
        const bool apart = std::abs(y - price.top) > 3 && (decimal ? y != split : std::abs(y - split) >= 3);
        if (apart) CDrawFunc::DrawArtLine(pDC, price.left + 1, y, price.right, y, kDotted, Colour(73), Colour(20));
    }
}

// Writes one label, right-aligned and centred on y. The colour is chosen from the price text
// first, and only then may the text be replaced by the percentage; swapping these steps would
// break the comparison with fields 10 and 11.
void CPaneChartWnd::DrawLevelLabel(CDC* pDC, int price, const RECT& labels, int y, BOOL percent) {
    CStockKey* key = GetStockKey();
    CFontRef* font = nullptr;
    if (!key || !m_font.GetFont(&font) || !font || Empty(labels)) return;
    const COLORREF oldText = pDC->SetTextColor(Colour(22));
    const COLORREF oldBack = pDC->SetBkColor(Colour(20));
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CString upText, downText, text;
    int up = key->GetFieldString(10, upText, 0);
    int down = key->GetFieldString(11, downText, 0);
    const int r6 = key->GetField(6);
    // On a decimal scale all three texts go through FormatValue, so that equal prices give equal
    // strings in the comparison below.
    if (m_scale.IsDecimalScale()) {
        m_scale.FormatValue(price, text, FALSE);
        if (up != QV_MISSING) m_scale.FormatValue(up, upText, FALSE);
        if (down != QV_MISSING) m_scale.FormatValue(down, downText, FALSE);
    } else {
        key->GetPriceString(price, text, 0);
    }
    bool opaque = false;
    // Compares the displayed text rather than the number, so a level that shows the same digits as
    // the field is highlighted with an opaque background.
    if (up != 0 && up != QV_MISSING && text == upText) {
        pDC->SetTextColor(Colour(347));
        pDC->SetBkColor(Colour(31));
        opaque = true;
    } else if (down != 0 && down != QV_MISSING && text == downText) {
        pDC->SetTextColor(Colour(348));
        pDC->SetBkColor(Colour(33));
        opaque = true;
    } else if (price == 0) {
        pDC->SetTextColor(Colour(27));
    } else if (price == QV_MISSING) {
        text = "--";
        pDC->SetTextColor(Colour(27));
    } else if (r6 <= 0 || price == r6) {
        pDC->SetTextColor(Colour(27));
    } else {
        pDC->SetTextColor(Colour(price > r6 ? 28 : 29));
    }
    bool draw = true;
    if (percent) {
        const int ref = CTickPriceScale::GetReferencePrice(key);
        // A percentage needs a valid reference. The flag is used instead of a return so that font
        // and colours are still restored at the end.
        if (ref == QV_MISSING || ref <= 0 || price == QV_MISSING) draw = false;
        else key->GetPriceChangeRatioString(price, ref, text, 0);
    }
    if (draw) {
        const CSize size = pDC->GetTextExtent(text);
        const int saved = pDC->GetBkMode();
        pDC->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
        pDC->ExtTextOut(labels.right - size.cx, y - size.cy / 2, ETO_CLIPPED, &labels, text, nullptr);
        pDC->SetBkMode(saved);
    }
    pDC->SelectObject(oldFont);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
}

void CPaneChartWnd::DrawReferenceLine(CDC* pDC, const RECT& price, int y) {
    CDrawFunc::DrawArtLine(pDC, price.left + 1, y, price.right, y, kBroken, Colour(90), Colour(20));
}

void CPaneChartWnd::DrawChartFrame(CDC* pDC, const RECT& chart) {
    pDC->Draw3dRect(&chart, Colour(70), Colour(70));
}

// Draws the series as one column per x position: a segment from the previous column to the first
// price, then vertical strokes for the highest and lowest price within the column. Ticks sharing a
// pixel are merged, so no more than one set of strokes is drawn per column.
void CPaneChartWnd::DrawIntradayLine(CDC* pDC, RECT area) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    CRect clip;
    pDC->GetClipBox(&clip);
    if (!key || !settings || !GetColorSet() || clip.IsRectEmpty()) return;
    RECT upper{}, lower{};
    int maximum = 0, minimum = 0, reference = 0;
    BOOL single = FALSE;
    if (!m_scale.GetDrawArea(area, &upper, &lower, &maximum, &minimum, &reference, &single)) return;
    const int width = std::max(settings->GetLineWidth(), 1);
    // Without three colours the rising and falling pens get the flat colour, so the code below can
    // select them in either case.
    const bool three = m_scale.IsThreeColourLine() != FALSE;
    CPen flat, rise, fall;
    if (!flat.CreatePen(PS_SOLID, width, Colour(78)) || !rise.CreatePen(PS_SOLID, width, Colour(three ? 76 : 78)) ||
        !fall.CreatePen(PS_SOLID, width, Colour(three ? 77 : 78)))
        return;
    const int n = key->GetTickCurrentIndex(kSeriesKind);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    auto xOf = [&](int i) { return m_mapper.TimeToX(upper, key->GetTickField(kSeriesKind, i, kSeriesTime)); };
    auto yOf = [&](int p) { return CTickAxisMapper::PriceToY(p, upper, lower, reference, maximum, minimum, single); };
    int first = 0;
    // For a partial repaint, skip ticks that cannot show. The start must lie left of the clip,
    // because the line from the chart's origin to that tick is wrong and has to be clipped away.
    if (m_nDrawStart >= 0 && clip.Width() < upper.right - upper.left) {
        if (m_nDrawStartX < clip.left) {
            first = m_nDrawStart;
        } else {
            first = 0;
            // The clip reaches further left than the remembered start, so look back for a valid
            // tick at least 3 pixels outside it; with clip.left at 80 that is x = 77 or less. If
            // none is found, the whole series is drawn.
            for (int i = m_nDrawStart - 1; i >= 0; --i) {
                const int t = key->GetTickField(kSeriesKind, i, kSeriesTime);
                if (ValidSecond(t) && xOf(i) < clip.left - 2) {
                    first = i;
                    break;
                }
            }
        }
    }
    const int x0 = m_mapper.TimeToX(upper, m_starts[0]);
    const int y0 = yOf(reference);
    pDC->MoveTo(x0, y0);
    CPen* old = pDC->SelectObject(&flat);
    int columnX = x0;
    // The line starts at the reference price at the first session's start and runs flat through
    // the lead-in. The areas are shifted afterwards, and since the lambdas capture them by
    // reference, later positions include the shift.
    if (settings->GetChart() != 3) {
        pDC->LineTo(x0 + kLeadIn, y0);
        upper.left += kLeadIn;
        lower.left += kLeadIn;
        columnX = x0 + kLeadIn;
    }
    int entryY = y0, topY = y0, bottomY = y0, lastY = y0;
    int previousLast = reference, firstPrice = reference, lastPrice = reference;
    // Draws the finished column. Take a previous last price of 99 and column prices 100, 103, 101:
    // the connection to 100 rises, the stroke from 103 down to 101 uses the falling pen, and the
    // one from 100 up to 101 the rising pen. The position ends at the last price, where the next
    // segment begins.
    auto closeColumn = [&] {
        pDC->SelectObject(previousLast > firstPrice ? &fall : previousLast < firstPrice ? &rise : &flat);
        pDC->LineTo(columnX, entryY);
        if (topY != lastY) {
            pDC->SelectObject(&fall);
            pDC->MoveTo(columnX, topY);
            pDC->LineTo(columnX, lastY);
        }
        if (bottomY != lastY) {
            pDC->SelectObject(&rise);
            pDC->MoveTo(columnX, bottomY);
            pDC->LineTo(columnX, lastY);
        }
        pDC->MoveTo(columnX, lastY);
    };
    for (int i = first; i < n; ++i) {
        const int t = key->GetTickField(kSeriesKind, i, kSeriesTime);
        const int p = key->GetTickField(kSeriesKind, i, kSeriesPrice);
        // Ticks without a time or a valid price are left out, and the line connects the valid ones
        // on either side.
        if (t == 0 || t == QV_MISSING || !IsValidQuoteValue(p, type, sub)) continue;
        const int x = m_mapper.TimeToX(upper, t);
        const int y = yOf(p);
        // Also drops points left of the current column, so the line cannot run backwards.
        if (x <= 0 || y <= 0 || x < columnX) continue;
        if (x == columnX) {
            if (y < topY) topY = y;
            else if (y > bottomY) bottomY = y;
            lastY = y;
            lastPrice = p;
            continue;
        }
        // A new x completes the column before it. Its last price has to be saved before the new
        // price overwrites it, as it decides the colour of the connecting segment.
        closeColumn();
        previousLast = lastPrice;
        firstPrice = lastPrice = p;
        columnX = x;
        entryY = topY = bottomY = lastY = y;
    }
    // The last column is still open when the loop ends; without this call the newest ticks would
    // be missing.
    if (n > 0) closeColumn();
    pDC->SelectObject(old);
}
