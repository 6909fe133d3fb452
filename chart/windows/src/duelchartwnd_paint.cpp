// CDuelChartWnd: layout, the price ranges of both lines, painting, the
// title rows, the tips over the lines and the mouse on the titles.
#include "chart/duelchartwnd.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "pages/view/paneservices.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "pages/records/panerecord.h"
#include "dizi/qviconbutton.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Indexes into the colour set, passed to CColorSet::GetColor. The two title colours also tint the
// left price scale, so a scale can be matched to its symbol.
constexpr int kBackground = 20;
constexpr int kChartBackground = 41;
constexpr int kSecondTitle = 223;
constexpr int kMainTitle = 224;
// The title line starts this far into its row (the status mark 2 further).
constexpr int kRowInset = 2;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The bar before and the shown bar of a series' window (its newest bar).
bool TitleBars(const CTAObj& engine, QVHistData out[3]) {
    // The end is the smaller of the data end and the record count, so no bar past either limit is
    // read. With an end of 1 there is no earlier bar and out[0] stays zeroed. The newest bar fills
    // both out[1] and out[2]. False means no usable bar, and the title row then passes a null bar
    // pointer on.
    auto series = engine.GetPriceSeries();
    if (!series || !series->GetBars()) return false;
    const int end = std::min(series->GetDataEnd(), series->GetRecordCount());
    if (end <= 0) return false;
    const QVHistData* bars = series->GetBars();
    out[0] = end >= 2 ? bars[end - 2] : QVHistData{};
    out[1] = out[2] = bars[end - 1];
    return true;
}

} // namespace

// ---- layout ------------------------------------------------------------------------------------------

void CDuelChartWnd::Layout(const RECT& client) {
    KChartViewSettings* s = GetModeData();
    // With no settings or an empty client area, all rectangles keep their earlier values.
    if (!s || IsRectEmpty(&client)) return;
    EnsureFonts();
    CDC dc;
    // This memory DC only measures text and nothing is drawn on it. The axis strips are as wide as
    // the sample text in the digit font; with the price axis off the width stays 0 and both strips
    // come out empty.
    dc.CreateCompatibleDC(nullptr);
    int scaleWidth = 0;
    if (s->showPriceAxis) {
        CFont* old = dc.SelectObject(m_digitFont.get());
        scaleWidth = static_cast<int>(dc.GetTextExtent(CString("999999M")).cx);
        dc.SelectObject(old);
    }
    RECT rc = client;
    InflateRect(&rc, -2, -2);
    m_topLineRect = RECT{rc.left, rc.top, rc.right, rc.top};
    rc.top += 2;
    rc.bottom -= 2;
    if (rc.bottom <= rc.top) return;
    // Integer arithmetic: the tallest of both fonts and 16 pixels, plus 8 percent, plus 2. Font
    // heights of 14 and 12 give 16 * 108 / 100 = 17, so the row is 19 high and the 16-pixel
    // compare button fits in it.
    m_rowHeight = std::max({m_textHeight, m_digitHeight, 16}) * 108 / 100 + 2;
    const bool two = IsTwoSymbols() != FALSE;
    // The embedded entry bar gets the main row's room.
    int firstRow = m_rowHeight;
    if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        CRect bar;
        m_symbolBar->GetWindowRect(&bar);
        firstRow = std::max(firstRow, static_cast<int>(bar.Height()));
    }
    const int titleHeight = firstRow + (two ? m_rowHeight : 0);
    // At this point the rectangle spans both title rows; it is split further down, after the chart
    // has been placed below its bottom. With titles off it has no height, so the chart moves up.
    m_titleRect = RECT{rc.left, rc.top, rc.right, s->showTitle ? std::min(rc.top + titleHeight, rc.bottom) : rc.top};
    // The hover rectangles: as wide as each symbol's caption, after the
    // row's trading-status mark.
    const int mainLeft = m_titleRect.left + kRowInset + StatusMarkWidth(GetStockKey());
    m_captionRect =
        RECT{mainLeft, m_titleRect.top, mainLeft + m_main->CalcCaptionWidth(&dc, GetStockKey()), m_titleRect.bottom};
    m_secondHoverRect = RECT{};
    int secondWidth = m_second->CalcCaptionWidth(&dc, m_secondKey.get());
    // The entry bar over the caption is as wide at least.
    if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        CRect bar;
        m_symbolBar->GetWindowRect(&bar);
        secondWidth = std::max(secondWidth, static_cast<int>(bar.Width()));
    }

    // Half a digit line stays free above the chart, because DrawChart lets the right scale reach
    // half a text line beyond its strip at the top and bottom.
    const int half = m_digitHeight / 2;
    RECT chart{rc.left, m_titleRect.bottom + half, rc.right, rc.bottom};
    m_leftAxisRect = m_rightAxisRect = m_timeAxisRect = RECT{};
    // Example with a client 600 wide and strips of 50: the area is 2 to 598, the right strip 548
    // to 598, the chart's right edge 546, the left strip 2 to 52 and the chart's left edge 54. If
    // the area is no wider than one strip, the chart gets no width and DrawChart stops after the
    // titles.
    if (Width(chart) > scaleWidth) {
        m_rightAxisRect = RECT{chart.right - scaleWidth, chart.top, chart.right, chart.bottom};
        const int fullLeft = chart.left, fullRight = chart.right;
        // 2 pixels apart from each strip (also from the edges when the
        // strips have no width).
        chart.right = std::max(static_cast<int>(m_rightAxisRect.left) - 2, fullLeft);
        m_leftAxisRect = RECT{chart.left, chart.top, chart.left + scaleWidth, chart.bottom};
        // The time axis runs under the left strip too.
        m_timeAxisRect = RECT{fullLeft, chart.bottom - (half + m_digitHeight + 2), chart.right, chart.bottom};
        // When the left strip and its gap do not fit, the chart collapses to zero width instead of
        // getting a right edge left of its left edge.
        if (chart.left + scaleWidth + 2 < chart.right)
            chart.left += scaleWidth + 2;
        else
            chart.right = chart.left;
        (void)fullRight;
        // The chart and both price strips end where the time axis starts, so prices and the scale
        // labels share one vertical span.
        chart.bottom = m_timeAxisRect.top;
        m_rightAxisRect.bottom = m_leftAxisRect.bottom = chart.bottom;
    } else {
        chart.right = chart.left;
    }
    // A very low or narrow window can turn the edges around; pulling them together keeps the
    // rectangle empty but ordered for the height and width sums made later.
    if (chart.bottom < chart.top) chart.bottom = chart.top;
    if (chart.right < chart.left) chart.right = chart.left;
    m_chartRect = chart;

    // The title area is split here: the main row keeps firstRow, which may be taller because of
    // the entry bar, and the compare symbol gets the rest. The main caption is cut to its own row
    // as well, otherwise it would also catch the mouse over the second row.
    if (two && s->showTitle) {
        m_secondTitleRect = RECT{m_titleRect.left, m_titleRect.top + firstRow, m_titleRect.right, m_titleRect.bottom};
        m_titleRect.bottom = m_titleRect.top + firstRow;
        m_captionRect.bottom = m_titleRect.bottom;
        const int captionLeft = m_secondTitleRect.left + kRowInset + StatusMarkWidth(m_secondKey.get());
        // Only this branch fills the compare symbol's hover rectangle. In every other case it
        // stays empty, and PtInRect never hits an empty rectangle, so hover and clicks on the
        // second title are off.
        m_secondHoverRect = RECT{captionLeft, m_secondTitleRect.top, captionLeft + secondWidth, m_secondTitleRect.bottom};
        // The compare button 2 pixels right of the compare symbol's caption,
        // in the room its title line keeps there.
        if (m_compareButton && m_compareButton->GetSafeHwnd()) {
            const int y = m_secondHoverRect.top + (Height(m_secondHoverRect) - 16) / 2;
            m_compareButton->MoveWindow(m_secondHoverRect.right + 2, y, 16, 16, FALSE);
            m_compareButton->ShowWindow(SW_SHOW);
        }
    } else {
        // One symbol: one title row and no compare button (the pane's menus
        // offer the compare symbol).
        m_secondTitleRect = RECT{};
        if (m_compareButton && m_compareButton->GetSafeHwnd()) m_compareButton->ShowWindow(SW_HIDE);
    }
}

// ---- price ranges ------------------------------------------------------------------------------------

BOOL CDuelChartWnd::CalcPriceRanges(BOOL) {
    KChartViewSettings* s = GetModeData();
    const int barWidth = s ? s->GetBarWidth() : 8;
    // The gap before the first bar is at most one bar width. Once there are enough bars to fill
    // the view it shrinks to what the visible bars leave free: with 8-pixel bars, a chart of 400
    // and 49 visible bars, 400 - 392 - 2 = 6. With 50 bars the result is -2, which the next step
    // raises to 0.
    m_firstBarOffset = barWidth;
    if (m_main->GetTotalBarCount() >= m_barsInView)
        m_firstBarOffset = std::min(m_firstBarOffset, ChartWidth() - barWidth * (m_lastVisible - m_firstVisible + 1) - 2);
    m_firstBarOffset = std::max(m_firstBarOffset, 0);
    // The maximum starts below the minimum on purpose. If no bar is accepted the pair stays
    // crossed, and hi < lo is the test for an empty range below.
    double hi[2] = {-100000000.0, -100000000.0};
    double lo[2] = {100000000.0, 100000000.0};
    CTAObj* engines[2] = {m_main.get(), m_second.get()};
    for (int k = 0; k < 2; ++k) {
        auto series = engines[k]->GetPriceSeries();
        if (!series || !series->GetBars() || (k == 1 && !IsTwoSymbols())) continue;
        const QVHistData* bars = series->GetBars();
        const int count = series->GetDataCount();
        for (int i = 0; i < count; ++i) {
            const QVHistData& b = bars[i];
            // A bar with any price missing is left out of the range, although only its close is
            // used. CurvePoints applies the same price test, so a skipped bar adds no point there.
            if (b.close <= 0 || b.open <= 0 || b.high <= 0 || b.low <= 0) continue;
            if (CTAObj::FindBarByDateTime(m_aligned, b.date > 0 ? b.date : b.tradeDate, b.time, m_firstSlot,
                                          m_lastSlot) < 0)
                continue;
            hi[k] = std::max(hi[k], static_cast<double>(b.close));
            lo[k] = std::min(lo[k], static_cast<double>(b.close));
        }
    }
    // Both ranges must hold at least one bar here; otherwise the crossed starting values of one
    // symbol would be mixed into the range of the other.
    if (IsTwoSymbols() && lo[0] <= hi[0] && lo[1] <= hi[1]) EqualiseRanges(&hi[0], &lo[0], &hi[1], &lo[1]);
    bool changed = false;
    for (int k = 0; k < 2; ++k) {
        // The engine receives marker values in place of the crossed pair, and CurvePoints looks
        // for exactly these markers before it scales anything.
        if (hi[k] < lo[k]) {
            // No bar in the shown slots: the range stays unset.
            engines[k]->SetChartMax(0, kTAMissing);
            engines[k]->SetChartMin(0, kTARangeMin);
        } else {
            engines[k]->SetChartMax(0, hi[k]);
            engines[k]->SetChartMin(0, lo[k]);
        }
        // The comparison is with the values kept from the previous call. The crossed pair is
        // stored too, so a symbol that gains its first bar or loses its last one in view also
        // counts as a change.
        changed = changed || hi[k] != m_valueMax[k] || lo[k] != m_valueMin[k];
        m_valueMax[k] = hi[k];
        m_valueMin[k] = lo[k];
    }
    return changed ? TRUE : FALSE;
}

BOOL CDuelChartWnd::CalcChartInfo(BOOL reset, BOOL* changed) {
    // The return value is always TRUE; whether the ranges moved is reported only through the
    // optional pointer.
    const BOOL c = CalcPriceRanges(reset);
    if (changed) *changed = c;
    return TRUE;
}

// Finds the bars with the highest and lowest close among the shown slots, for the labels on the
// curves. The results are indexes into the series' own bars, not slots of the shared time line,
// and -1 stands for no label. They are cleared first, so switching the setting off removes old
// marks.
void CDuelChartWnd::UpdateHighLowMarks() {
    KChartViewSettings* s = GetModeData();
    CTAObj* engines[2] = {m_main.get(), m_second.get()};
    for (int k = 0; k < 2; ++k) {
        m_highIndex[k] = m_lowIndex[k] = -1;
        if (!s || !s->chart.showHighLowPrice) continue;
        auto series = engines[k]->GetPriceSeries();
        if (!series || !series->GetBars()) continue;
        const QVHistData* bars = series->GetBars();
        double hi = -1e18, lo = 1e18;
        for (int i = 0; i < series->GetDataCount(); ++i) {
            const QVHistData& b = bars[i];
            if (b.close <= 0) continue;
            if (CTAObj::FindBarByDateTime(m_aligned, b.date > 0 ? b.date : b.tradeDate, b.time, m_firstSlot,
                                          m_lastSlot) < 0)
                continue;
            // The comparisons are strict, so of several bars with the same close the earliest
            // keeps the label. A single bar in view becomes both the high and the low.
            if (b.close > hi) hi = b.close, m_highIndex[k] = i;
            if (b.close < lo) lo = b.close, m_lowIndex[k] = i;
        }
    }
}

// ---- the lines' points and the tips -------------------------------------------------------------------

std::vector<POINT> CDuelChartWnd::CurvePoints(int which) const {
    std::vector<POINT> out;
    if (which == 1 && !IsTwoSymbols()) return out;
    const CTAObj* engine = which == 0 ? m_main.get() : m_second.get();
    auto series = engine->GetPriceSeries();
    if (!series || !series->GetBars() || m_aligned.empty()) return out;
    KChartViewSettings* s = GetModeData();
    const bool log = s && s->coord == 2;
    // The plot is built from the same chart rectangle and first-bar offset that DrawChart hands to
    // DrawCloseLine. A change to either must reach both places, or the tips drift away from the
    // visible line.
    const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
    const double hi = engine->GetChartMax(0), lo = engine->GetChartMin(0);
    // An unset or crossed range has no scale to convert prices with, so there are no points and
    // the curve cannot be hit.
    if (hi == kTAMissing || lo == kTARangeMin || hi < lo) return out;
    const QVHistData* bars = series->GetBars();
    for (int i = 0; i < series->GetDataCount(); ++i) {
        const QVHistData& b = bars[i];
        if (b.tradeDate <= 0 || b.close <= 0 || b.open <= 0 || b.high <= 0 || b.low <= 0) continue;
        const int slot =
            CTAObj::FindBarByDateTime(m_aligned, b.date > 0 ? b.date : b.tradeDate, b.time, m_firstSlot, m_lastSlot);
        // Bars outside the shown slots add no point. The neighbours on either side become adjacent
        // in the list, and NearPolyline joins them with a straight segment.
        if (slot < 0) continue;
        out.push_back(POINT{CTAObj::LineChartX(plot, slot, m_firstSlot, m_lastSlot),
                            CTAObj::YOfValue(b.close, plot.top, plot.bottom, hi, lo, log)});
    }
    return out;
}

namespace {

// Whether pt lies within `band` pixels above or below the polyline.
bool NearPolyline(const std::vector<POINT>& pts, POINT pt, int band) {
    // Written as k + 1 < size because the size is unsigned: size - 1 would wrap to a huge number
    // for an empty list.
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        const POINT a = pts[k], b = pts[k + 1];
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        if (pt.x < x0 || pt.x > x1) continue;
        // Finds the line's height at the mouse column by interpolation. From (100,50) to (110,70)
        // with the mouse at (105,61), t is 0.5 and y is 60; the distance of 1 lies within a band
        // of 2. For a segment without width t is 0, which avoids dividing by zero.
        const double t = x1 == x0 ? 0.0 : static_cast<double>(pt.x - a.x) / (b.x - a.x);
        const double y = a.y + t * (b.y - a.y);
        if (std::abs(pt.y - y) <= band) return true;
    }
    // A single point has no segment, so the band is applied as a small square around it.
    if (pts.size() == 1) return std::abs(pt.x - pts[0].x) <= band && std::abs(pt.y - pts[0].y) <= band;
    return false;
}

} // namespace

// Decides what lies under the mouse, in order of priority: marks, then the main curve, then the
// compare curve. Where the curves cross, the main symbol therefore wins. The points are computed
// anew on each call that gets as far as the curves, so they follow the current scroll position and
// range.
int CDuelChartWnd::HitTestTip(POINT pt) const {
    // A mark wins over a line passing beneath it.
    if (PtInRect(&m_markRect[0], pt)) return kTipMainMark;
    if (PtInRect(&m_markRect[1], pt)) return kTipSecondMark;
    if (!PtInRect(&m_chartRect, pt)) return kTipNone;
    if (NearPolyline(CurvePoints(0), pt, 2)) return kTipMainCurve;
    if (NearPolyline(CurvePoints(1), pt, 2)) return kTipSecondCurve;
    return kTipNone;
}

CString CDuelChartWnd::TipText(int tip) const {
    if (tip == kTipMainMark || tip == kTipSecondMark) {
        // The mark tip is worked out from the same two key fields that DrawTitleRow uses for the
        // mark, so the two agree. Without a key the text stays empty.
        CStockKey* owner = tip == kTipMainMark ? GetStockKey() : m_secondKey.get();
        CString text;
        if (owner) GetStatusMarkTip(owner->GetField(5), owner->GetField(12), text);
        return text;
    }
    CStockKey* key = tip == kTipMainCurve ? GetStockKey() : tip == kTipSecondCurve ? m_secondKey.get() : nullptr;
    return key ? key->GetName() : CString();
}

// Called by MFC's tooltip support. A result of -1 means no tool here; otherwise the tip kind
// serves as the tool id and comes back to OnTipText as idFrom.
INT_PTR CDuelChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    const int tip = HitTestTip(POINT{point.x, point.y});
    if (tip == kTipNone) return -1;
    if (info) {
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(tip);
        // A mark counts as one tool over its whole square. On a curve the tool is just the pixel
        // under the mouse, so the next movement leaves it and leads to a new hit test. The index
        // relies on the two mark constants being consecutive, main first.
        info->rect = tip == kTipMainMark || tip == kTipSecondMark ? m_markRect[tip - kTipMainMark]
                                                                  : RECT{point.x, point.y, point.x + 1, point.y + 1};
        // The text is not given here; the tooltip control asks for it when it is about to show,
        // and OnTipText answers.
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return tip;
}

BOOL CDuelChartWnd::OnTipText(UINT, NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    // The id must be within the tip kinds, because it is cast to one below. Notifications with
    // larger ids are left to other handlers.
    if (!nm || nm->idFrom > kTipSecondMark) return FALSE;
    // Raises the tooltip to the top of the window order without moving, resizing or activating it,
    // so the focus stays where it is.
    if (CWnd* tip = CWnd::FromHandle(nm->hwndFrom))
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetTipText(nm, TipText(static_cast<int>(nm->idFrom)));
    return TRUE;
}

// ---- the mouse on the titles --------------------------------------------------------------------------

void CDuelChartWnd::OnCaptionHover(POINT pt) {
    // The old flags are kept so that only a caption whose state really changed is redrawn at the
    // end. At most one of the two flags is set, and the main caption is tested first.
    const BOOL oldMain = m_mainHover, oldSecond = m_secondHover;
    if (GetStockKey() && PtInRect(&m_captionRect, pt)) {
        m_mainHover = TRUE;
        m_secondHover = FALSE;
    } else if (m_secondKey && PtInRect(&m_secondHoverRect, pt)) {
        m_mainHover = FALSE;
        m_secondHover = TRUE;
    } else {
        m_mainHover = m_secondHover = FALSE;
    }
    // A mouse that leaves the window sends it no further move messages, so a timer has to notice
    // the departure. Calling SetTimer again with the same id restarts the running timer and does
    // not add a second one.
    if (m_mainHover || m_secondHover) SetTimer(kHoverTimer, kHoverMs, nullptr);
    else KillTimer(kHoverTimer);
    // Over the main caption of the active chart the entry bar comes after its
    // delay while the mouse stays; off it a pending bar goes.
    CTAChartHost* host = GetKChartPane();
    const BOOL active = host && host->IsActiveChartPane();
    if (m_mainHover) {
        // Over the main caption of an inactive chart the bar is not requested, and a shown state
        // left over is dropped.
        if (!active) {
            m_symbolBarShown = FALSE;
        } else if (!m_symbolBarShown) {
            RefreshSymbolBar();
            if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->ShowDelayed(TRUE, FALSE);
        }
    } else if (active && !m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        m_symbolBar->HideBar(TRUE);
    }
    if (oldMain != m_mainHover) InvalidateRect(&m_captionRect, FALSE);
    if (oldSecond != m_secondHover) InvalidateRect(&m_secondHoverRect, FALSE);
    // Repaints at once, so the highlight does not wait behind further mouse messages.
    if (oldMain != m_mainHover || oldSecond != m_secondHover) UpdateWindow();
}

void CDuelChartWnd::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) {
        CTABaseWnd::OnTimer(id);
        return;
    }
    // Hover may have ended through a mouse move in the meantime; then the timer has nothing left
    // to watch.
    if (!m_mainHover && !m_secondHover) {
        KillTimer(kHoverTimer);
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CWnd* under = CWnd::WindowFromPoint(CPoint(cursor.x, cursor.y));
    // The window under the cursor must be this very object. A child such as the entry bar or the
    // compare button counts as outside, so the caption highlight ends there too.
    if (under != this) {
        m_mainHover = m_secondHover = FALSE;
        KillTimer(kHoverTimer);
        InvalidateRect(&m_captionRect, FALSE);
        InvalidateRect(&m_secondHoverRect, FALSE);
    }
}

void CDuelChartWnd::OnMouseMove(UINT flags, CPoint point) {
    KChartViewSettings* s = GetModeData();
    // Nothing while the page drags a pane or its split bar.
    if (!s || IsPageBusy()) return;
    // One position for all two-symbol charts: a balloon opens once per move.
    static POINT last{0, 0};
    if (point.x != last.x || point.y != last.y) {
        // The stored position filters out repeated move messages for the same point. The
        // ex-dividend marks are told only of real movement, while the hover and tool handling
        // below runs every time.
        last = POINT{point.x, point.y};
        for (int which : {0, 1}) m_drMarks[which].OnMouseMove(point.x, point.y, s->showDR ? TRUE : FALSE);
    }
    OnCaptionHover(POINT{point.x, point.y});
    RouteMouseToTool(WM_MOUSEMOVE, flags, POINT{point.x, point.y});
}

void CDuelChartWnd::OnLButtonUp(UINT flags, CPoint point) {
    // The entry bar is put away before the tool sees the release. The base class gets the message
    // only if no tool has used it.
    HideSymbolBar();
    if (RouteMouseToTool(WM_LBUTTONUP, flags, POINT{point.x, point.y})) return;
    CTABaseWnd::OnLButtonUp(flags, point);
}

void CDuelChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    // The focus goes to the parent pane first, on every press, whether a title, a tool or the
    // empty chart is hit.
    if (CWnd* pane = GetParent()) pane->SetFocus();
    // A click on a title hands that symbol to the page's linked panes.
    const POINT pt{point.x, point.y};
    CTAChartHost* host = GetKChartPane();
    if (host && GetStockKey() && PtInRect(&m_captionRect, pt)) host->LinkChartSymbol(GetStockKey()->GetID(), FALSE);
    else if (host && m_secondKey && PtInRect(&m_secondHoverRect, pt)) host->LinkChartSymbol(m_secondKey->GetID(), FALSE);
    // A press on a title does not end here: after linking the symbol it still goes to the tool
    // and, if unused, to the base class.
    if (RouteMouseToTool(WM_LBUTTONDOWN, flags, pt)) return;
    CTABaseWnd::OnLButtonDown(flags, point);
}

void CDuelChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    const POINT pt{point.x, point.y};
    // A double click on a title opens that symbol's page.
    CTAChartHost* host = GetKChartPane();
    // The press that began the double click has already run OnLButtonDown and linked the symbol
    // with FALSE; this second call passes TRUE. The return keeps the base class from handling the
    // double click as well.
    if (host && GetStockKey() && PtInRect(&m_captionRect, pt)) {
        host->LinkChartSymbol(GetStockKey()->GetID(), TRUE);
        return;
    }
    if (host && m_secondKey && PtInRect(&m_secondHoverRect, pt)) {
        host->LinkChartSymbol(m_secondKey->GetID(), TRUE);
        return;
    }
    // In the chart a double click switches the data inspector on or off.
    if (PtInRect(&m_chartRect, pt)) {
        if (CWnd* pane = GetParent()) pane->SendMessage(WM_COMMAND, kInspectorCommand, 0);
        return;
    }
    CTABaseWnd::OnLButtonDblClk(flags, point);
}

// ---- painting ----------------------------------------------------------------------------------------

BOOL CDuelChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CDuelChartWnd::OnPaint() {
    // The paint DC is created before any early return, because its lifetime marks the dirty area
    // as painted; without it Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    if (IsRectEmpty(&client)) return;
    // The whole client area is drawn off screen and copied in one step. Together with
    // OnEraseBkgnd, which erases nothing, this avoids flicker.
    CDC* mem = m_memDC->GetDC(client.right, client.bottom);
    if (!mem) return;
    DrawChart(mem, client);
    paint.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    // The embedded symbol-entry bar stays over the title (printing hides it).
    if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd() && !(m_symbolBar->GetStyle() & WS_VISIBLE))
        m_symbolBar->ShowWindow(SW_SHOWNA);
    // The rubber band goes straight onto the window after the copy; drawn earlier, it would be
    // covered by the bitmap.
    if (!IsNoRubberBandAfterPaint())
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) mgr->DrawRubberBand(this, &paint, FALSE);
}

// Draws the chart into a foreign DC and then adds the child windows, which DrawChart does not
// paint. Their positions are multiplied by offsetFactor, taken as at least 1, while the chart
// itself is drawn in client coordinates.
void CDuelChartWnd::PrintToDC(CDC* dc, int offsetFactor) {
    if (!dc) return;
    RECT client{};
    GetClientRect(&client);
    DrawChart(dc, client);
    if (m_compareButton && m_compareButton->GetSafeHwnd() && m_compareButton->IsWindowVisible()) {
        CRect r;
        m_compareButton->GetWindowRect(&r);
        ScreenToClient(&r);
        const int f = std::max(offsetFactor, 1);
        m_compareButton->Printing(dc, r.left * f, r.top * f, r.right * f, r.bottom * f);
    }
    // The symbol-entry bar embedded over the title is printed where it stands.
    if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        CRect r;
        m_symbolBar->GetWindowRect(&r);
        ScreenToClient(&r);
        if (!r.IsRectEmpty()) {
            const int f = std::max(offsetFactor, 1);
            // The bar is hidden before it is asked to print itself. WM_PRINT is sent without
            // PRF_CHECKVISIBLE, so visibility is no condition, and the next OnPaint shows the bar
            // again because m_symbolBarShown is still set.
            m_symbolBar->ShowWindow(SW_HIDE);
            const int saved = dc->SaveDC();
            // Moves the origin so that the bar's own (0,0) lands at its place in the chart. With
            // left 30, top 5 and factor 2 the origin moves by (-60,-10) and the bar starts at
            // (60,10). SaveDC and RestoreDC keep the shift from leaking to the caller.
            dc->OffsetWindowOrg(-r.left * f, -r.top * f);
            m_symbolBar->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                     PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN);
            dc->RestoreDC(saved);
        }
    }
}

void CDuelChartWnd::DrawTitleRow(CDC* dc, CTAObj* engine, CStockKey* key, const RECT& row, bool hover,
                                 COLORREF colour) {
    if (!key || IsRectEmpty(&row)) return;
    QVHistData bars[3]{};
    const bool have = TitleBars(*engine, bars);
    RECT line = row;
    // The compare symbol's row keeps room after its caption for the button.
    const bool buttonRow = IsTwoSymbols() && row.top == m_secondTitleRect.top;
    line.left += kRowInset;
    // The trading-status mark (halted, limit locked, ...) ahead of the
    // caption, a square as high as the font, in a font 2 smaller.
    RECT& mark = m_markRect[key == GetStockKey() ? 0 : 1];
    // Cleared before the test, so a row without a mark leaves an empty rectangle and HitTestTip
    // finds nothing there. The filled rectangle is what the tips use later, so hit testing depends
    // on the last drawing.
    mark = RECT{};
    CString text;
    COLORREF frame = 0, fill = 0;
    const int side = m_textHeight;
    if (GetStatusMarkInfo(key->GetField(5), key->GetField(12), text, &frame, &fill, GetColorSet()) &&
        Width(line) >= 4 + side) {
        const int top = line.top + (Height(line) - side) / 2;
        mark = RECT{line.left + 2, top, line.left + 2 + side, top + side};
        CFont* old = dc->SelectObject(m_smallFont.get());
        CDrawFunc::DrawContinuousTradeICON(dc, mark, text, frame, fill);
        dc->SelectObject(old);
        // The advance of side + 8 must equal what StatusMarkWidth returns, since Layout places the
        // hover rectangles with it. With a font height of 14, the mark covers 4 to 18 from the
        // row's left edge and the caption starts at 24 in both places.
        line.left += side + 8;
    }
    engine->DrawInfoLine(dc, key, have ? bars : nullptr, line, row, true, hover, colour, buttonRow ? 1 : 0);
}

void CDuelChartWnd::DrawTitles(CDC* dc) {
    CColorSet* colors = GetColorSet();
    if (!colors) return;
    CFont* old = dc->SelectObject(m_textFont.get());
    RECT mainRow = m_titleRect;
    // The embedded entry bar takes the row's start; the title follows it.
    if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd() && (m_symbolBar->GetStyle() & WS_VISIBLE)) {
        CRect bar;
        m_symbolBar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        // The bar's right edge plus 4 pixels becomes the new start, but never further left than
        // the row's own edge.
        mainRow.left = std::max(static_cast<int>(mainRow.left), static_cast<int>(bar.right) + 4);
    }
    DrawTitleRow(dc, m_main.get(), GetStockKey(), mainRow, m_mainHover != FALSE, colors->GetColor(kMainTitle));
    if (IsTwoSymbols())
        DrawTitleRow(dc, m_second.get(), m_secondKey.get(), m_secondTitleRect, m_secondHover != FALSE,
                     colors->GetColor(kSecondTitle));
    dc->SelectObject(old);
}

void CDuelChartWnd::DrawChart(CDC* dc, const RECT& clip) {
    CColorSet* colors = GetColorSet();
    KChartViewSettings* s = GetModeData();
    if (!dc || !colors || !s) return;
    // Both engines get the current colour set on each drawing, so a changed scheme takes effect
    // with the next paint.
    m_main->SetColorSet(colors);
    m_second->SetColorSet(colors);
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, colors->GetColor(kBackground));
    if (s->showTitle) {
        // If the window is lower than its title rows, the titles are left out and the compare
        // button is hidden, as it would otherwise float without its row.
        if (Height(client) >= Height(m_titleRect) + Height(m_secondTitleRect))
            DrawTitles(dc);
        else if (m_compareButton && m_compareButton->GetSafeHwnd())
            m_compareButton->ShowWindow(SW_HIDE);
    } else if (m_compareButton && m_compareButton->GetSafeHwnd()) {
        m_compareButton->ShowWindow(SW_HIDE);
    }
    if (IsRectEmpty(&m_chartRect)) return;
    dc->FillSolidRect(&m_chartRect, colors->GetColor(kChartBackground));
    // The filled shapes (kinds 17 and 18) lie under the curves.
    CPaneRecord* record = GetPaneData();
    if (record && record->GetToolCount() > 0 && !m_aligned.empty()) {
        CRgn under;
        under.CreateRectRgnIndirect(&m_chartRect);
        // The clip keeps shapes inside the chart and is removed again before the frame, grid and
        // scales, which also draw outside it.
        dc->SelectClipRgn(&under);
        DrawShapeObjects(dc, GetFreq(), "4", &under);
        dc->SelectClipRgn(nullptr);
    }
    if (Height(m_chartRect) < m_smallHeight + 2 - 2) return;
    CStockKey* key = GetStockKey();
    const bool two = IsTwoSymbols() != FALSE;
    const bool log = s->coord == 2;
    const bool grid = s->chart.showGrid;
    m_main->DrawLineChartFrame(dc, m_chartRect);
    // Selected only after the last early return, so the DC always gets its old font back at the
    // end.
    CFont* old = dc->SelectObject(m_smallFont.get());
    if (m_lastVisible >= m_firstVisible && m_main->GetTotalBarCount() > 0 && !m_aligned.empty()) {
        // The time axis is calculated first; the grid and the time labels that follow take no
        // slots or dates of their own.
        m_main->CalcLineChartTimeAxis(dc, key, m_aligned, m_chartRect, m_firstSlot, m_lastSlot, m_firstBarOffset);
        m_main->DrawLineChartGrid(dc, m_chartRect);
        m_main->DrawLineChartTimeLabels(dc);
    }
    // The main symbol's scale at the right, the compare symbol's at the left
    // with its labels on the rows of the main scale's labels.
    RECT right = m_rightAxisRect;
    right.top -= m_smallHeight / 2;
    right.bottom += m_smallHeight / 2;
    if (!IsRectEmpty(&m_rightAxisRect)) m_main->DrawLineChartScale(dc, key, m_chartRect, right, grid);
    // In a narrow window Layout can leave the left strip overlapping the collapsed chart; the
    // scale is then skipped.
    if (!IsRectEmpty(&m_leftAxisRect) && m_leftAxisRect.right <= m_chartRect.left) {
        std::vector<int> ys;
        m_main->GetLineChartMarkYs(&ys);
        RECT left = m_leftAxisRect;
        left.right -= 4;
        // With one symbol the left strip repeats the main symbol's scale in the main title colour.
        // Both cases use the label rows in ys, so left and right labels line up.
        if (two && m_secondKey)
            m_second->DrawPriceScaleAtNoGrid(dc, m_secondKey.get(), m_chartRect, left, clip, m_second->GetChartMax(0),
                                             m_second->GetChartMin(0), m_smallFont.get(), colors->GetColor(kSecondTitle),
                                             &ys, log, DT_LEFT);
        else if (key)
            m_main->DrawPriceScaleAtNoGrid(dc, key, m_chartRect, left, clip, m_main->GetChartMax(0),
                                           m_main->GetChartMin(0), m_smallFont.get(), colors->GetColor(kMainTitle),
                                           &ys, log, DT_LEFT);
    }
    // The lines: the compare symbol's under the main symbol's.
    const RECT chartClip = m_chartRect;
    CRgn region;
    region.CreateRectRgnIndirect(&chartClip);
    // SelectClipRgn works with a copy of the region, so the object remains usable and is handed on
    // to the drawing tools below.
    dc->SelectClipRgn(&region);
    // The ex-dividend and ex-rights marks of each curve, the compare
    // symbol's first.
    for (int which : {1, 0}) {
        CDRMarks& marks = m_drMarks[which];
        marks.SetOwner(this);
        CStockKey* markKey = which == 0 ? key : (two ? m_secondKey.get() : nullptr);
        CTAObj* engine = which == 0 ? m_main.get() : m_second.get();
        // When a symbol shows no marks its stored areas are cleared, because OnMouseMove keeps
        // passing the mouse position to both mark objects.
        if (!s->showDR || !markKey || m_aligned.empty()) {
            marks.ClearAreas();
            continue;
        }
        if (which == 1) marks.SetBarCountFrom(m_main.get());
        marks.ShowMarksByDate(dc, markKey, GetFreq(), engine, colors, m_aligned, m_chartRect.left, m_chartRect.top,
                              m_chartRect.right, m_chartRect.bottom, m_firstBarOffset, m_firstSlot, m_lastSlot);
    }
    if (two && m_secondKey && !m_aligned.empty()) {
        // Works on copies: a label dropped for this painting must not erase the indexes found by
        // UpdateHighLowMarks, as the clash may be gone at the next size.
        int secondHigh = m_highIndex[1], secondLow = m_lowIndex[1];
        if (s->chart.showHighLowPrice) DropClashingLabels(dc, &secondHigh, &secondLow);
        m_second->DrawCloseLine(dc, m_secondKey.get(), m_aligned, m_chartRect, m_firstBarOffset, m_firstSlot,
                                m_lastSlot, TRUE, s->chart.showHighLowPrice, secondHigh, secondLow);
    }
    if (key && !m_aligned.empty())
        m_main->DrawCloseLine(dc, key, m_aligned, m_chartRect, m_firstBarOffset, m_firstSlot, m_lastSlot, FALSE,
                              s->chart.showHighLowPrice, m_highIndex[0], m_lowIndex[0]);
    // The pane's figures drawn on this chart (key "4") at this frequency.
    if (record && record->GetToolCount() > 0 && !m_aligned.empty()) {
        DrawToolObjects(dc, GetFreq(), "4", &region);
        DrawAllSymbolObjects(dc, GetFreq(), "4", &region);
    }
    dc->SelectClipRgn(nullptr);
    dc->SelectObject(old);
}

// Compares the label rectangles of both symbols and sets the compare symbol's index to -1 where
// one would overlap. Both parameters are read first and then possibly overwritten. Without both
// keys they stay untouched.
void CDuelChartWnd::DropClashingLabels(CDC* dc, int* secondHigh, int* secondLow) const {
    CStockKey* key = GetStockKey();
    if (!dc || !key || !m_secondKey) return;
    RECT main[2]{}, second[2]{};
    m_main->PlaceCloseLabels(dc, key, m_aligned, m_chartRect, m_firstBarOffset, m_firstSlot, m_lastSlot,
                             m_highIndex[0], m_lowIndex[0], &main[0], &main[1]);
    m_second->PlaceCloseLabels(dc, m_secondKey.get(), m_aligned, m_chartRect, m_firstBarOffset, m_firstSlot,
                               m_lastSlot, *secondHigh, *secondLow, &second[0], &second[1]);
    // An overlap with either main label is enough. If a main label spans 100 to 140 and the other
    // 130 to 170 on the same rows, they share 130 to 140 and the compare label goes. Labels that
    // merely touch do not intersect.
    auto clashes = [&](const RECT& r) {
        RECT cut{};
        return !IsRectEmpty(&r) && (IntersectRect(&cut, &r, &main[0]) || IntersectRect(&cut, &r, &main[1]));
    };
    // The compare symbol's label gives way to the main symbol's.
    if (clashes(second[0])) *secondHigh = -1;
    if (clashes(second[1])) *secondLow = -1;
}

int CDuelChartWnd::StatusMarkWidth(CStockKey* key) {
    if (!key) return 0;
    CString text;
    COLORREF frame = 0, fill = 0;
    return GetStatusMarkInfo(key->GetField(5), key->GetField(12), text, &frame, &fill, GetColorSet()) ? m_textHeight + 8
                                                                                                       : 0;
}

// ---- the symbol-entry bar ----------------------------------------------------------------------------

void CDuelChartWnd::RefreshSymbolBar() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !m_hWnd || !key) return;
    EnsureFonts();
    // The bar is created on first use and then kept. It moves into the member only after full
    // setup, so if creation fails the local pointer frees it, the member is unchanged and a later
    // call tries again.
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) {
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this)) return;
        bar->SetPaintManager(new CSymbolBarTheme);
        bar->SetOwner(this);
        bar->CreateSymbolCombo(m_captionRect.right - m_captionRect.left);
        bar->HideBar(TRUE);
        m_symbolBar = std::move(bar);
    }
    const CString symbol = key->GetID();
    m_symbolBar->SetSymbolText(symbol);
    if (CColorSet* colors = GetColorSet()) {
        m_symbolBar->SetBackColor(colors->GetColor(20));
        m_symbolBar->SetTextColor(colors->GetColor(21));
    }
    m_symbolBar->SetBarFont(m_textFont.get());
    // Placed last, when text and font are already set, over the caption rectangle from the latest
    // layout.
    m_symbolBar->PlaceOverCaption(m_captionRect, symbol);
}

// Hides the bar even when it is only pending after the hover delay. The layout is reset only if
// the bar was embedded, since only then did it claim room in the title row.
void CDuelChartWnd::HideSymbolBar() {
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->HideBar(TRUE);
    if (!m_symbolBarShown) return;
    m_symbolBarShown = FALSE;
    ResetLayout();
}

void CDuelChartWnd::OnPaneActivate(BOOL active) {
    // A pane going behind or out of view puts away the bar embedded over its title.
    if (!active) HideSymbolBar();
}

LRESULT CDuelChartWnd::OnSymbolBarDue(WPARAM, LPARAM) {
    // The delay may end after the mouse has left the caption; the request is then dropped with 0.
    if (!GetModeData() || !m_mainHover) return 0;
    // The flag comes before the layout reset, because Layout reads it to give the main row the
    // bar's height. The bar is shown only after that.
    m_symbolBarShown = TRUE;
    RefreshSymbolBar();
    ResetLayout();
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->ShowDelayed(FALSE, TRUE);
    return 1;
}

void CDuelChartWnd::OnSymbolTyped(NMHDR*, LRESULT* result) {
    // The result is set before any check, so the notification gets the same answer even when the
    // typed text is rejected.
    if (result) *result = 1;
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this));
    CStockKey* key = GetStockKey();
    if (!m_symbolBar || !main) return;
    // The text is copied out before the bar is hidden. Input that is empty or cannot be resolved
    // returns early and leaves the bar open for correction.
    const CString text = m_symbolBar->GetSymbolText();
    CString symbol;
    if (text.IsEmpty() || !main->ResolveSymbolText(text, symbol) || symbol.IsEmpty()) return;
    HideSymbolBar();
    // Entering the current symbol again, in upper or lower case, just closes the bar and sends
    // nothing to the pane.
    if (key && symbol.CompareNoCase(key->GetID()) == 0) return;
    // The pane takes the symbol; its change passes it on to its sync group.
    if (CWnd* pane = GetParent()) pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}
