// The bid/ask chart window: layout, painting, the chart-type tabs, rotation.
#include "panes/bidask/bidaskchart.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "chart/chartcommand.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "ridaravir/drawfunc.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

CQVLog g_log("BidAskChart");

// Infinities count as whole and NaN as fractional here; DrawAxisLabel applies this to the grid
// step, not to the value it prints.
bool HasFraction(double v) { return v != std::trunc(v); }

// With `whole` set the value is cast to int, so 12.5 prints as "12"; otherwise it is rounded to
// one decimal and 12 prints as "12.0".
CString Format1(double v, bool whole)
{
    char buf[64];
    if (whole)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%.1f", v);
    return CString(buf);
}

} // namespace

IMPLEMENT_DYNCREATE(CBidAskChildWnd, CToolPaneBase)
IMPLEMENT_DYNCREATE(CBidAskChart, CBidAskChildWnd)

BEGIN_MESSAGE_MAP(CBidAskChildWnd, CToolPaneBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CBidAskChildWnd::OnPaint() { ValidateRect(nullptr); }

BEGIN_MESSAGE_MAP(CBidAskChart, CBidAskChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CBidAskChart::CBidAskChart() = default;

CBidAskChart::~CBidAskChart()
{
    for (auto& s : m_series)
        s.clear();
}

BOOL CBidAskChart::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the chart's own fills from painting over the tab strip and the two value windows,
    // which are children of this window.
    cs.style |= WS_CLIPCHILDREN;
    return CBidAskChildWnd::PreCreateWindow(cs);
}

CWnd* CBidAskChart::GetParentWnd() { return GetHostPane(); }

// Falls back to black when no colour set is found for the window, so callers need no check of
// their own.
COLORREF CBidAskChart::Color(int entry) const
{
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CBidAskChart*>(this));
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// Null when there are no settings or no font; FontHeight accepts that null and answers 12.
CFont* CBidAskChart::TextFont()
{
    CBidAskModeData* settings = GetSettings();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    return font ? font->GetFont() : nullptr;
}

CFont* CBidAskChart::SmallDigitFont()
{
    CBidAskModeData* settings = GetSettings();
    CFontRef* font = settings ? settings->GetSmallerFont(1) : nullptr;
    return font ? font->GetFont() : nullptr;
}

int CBidAskChart::FontHeight(CFont* font)
{
    if (!font)
        return 12;
    // Measures on a DC of its own, so the layout can be worked out without touching the font
    // selected in the DC being painted.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    const int h = dc.GetTextExtent("0").cy;
    dc.SelectObject(old);
    return h > 0 ? h : 12;
}

int CBidAskChart::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CBidAskChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Both a parent and a grandparent are required; returning -1 makes Windows abandon the
    // creation of the window.
    if (!GetParent() || !GetParent()->GetParent())
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabId))
        return -1;
    m_valueWnd = new CToolYValueWnd;
    m_timeWnd = new CToolYValueWnd;
    // A value window that cannot be created is left null and the chart still opens, so code using
    // m_valueWnd or m_timeWnd has to allow for null.
    for (CToolYValueWnd** w : {&m_valueWnd, &m_timeWnd}) {
        if (!(*w)->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, 9000)) {
            delete *w;
            *w = nullptr;
        }
    }
    ApplyTabStripScheme(m_tabs, this);
    m_tabs.FillTabs();
    if (CBidAskModeData* settings = GetSettings()) {
        m_tabs.SetTabFont(TextFont(), FALSE);
        // The timer starts even when rotation is off, because RotateStep checks the setting on
        // each tick. Switching rotation on later therefore needs no new timer. A cycle time of 0
        // or less becomes one second.
        SetTimer(kRotateTimer, static_cast<UINT>(std::max(settings->GetCycleTime(), 1)) * 1000, nullptr);
        m_rotate = settings->GetRotate();
        m_tabs.SetTabRotate(m_rotate);
    }
    return 0;
}

void CBidAskChart::OnDestroy()
{
    KillTimer(kRotateTimer);
    // The tool manager is told before the base class handles the message, while this window still
    // has its handle.
    if (CToolMgr* tools = GetToolMgr())
        tools->OnPaneDestroyed(this);
    CBidAskChildWnd::OnDestroy();
}

void CBidAskChart::ShowTabStrip(BOOL show)
{
    if (!m_tabs.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    if (show) {
        m_tabs.SetWindowPos(nullptr, 0, client.Height() - kTabHeight, client.Width(), kTabHeight,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        // A hidden strip is also shrunk to nothing, so it keeps no area at the bottom of the
        // chart.
        m_tabs.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
}

void CBidAskChart::OnSize(UINT type, int cx, int cy)
{
    CBidAskChildWnd::OnSize(type, cx, cy);
    // A minimized or empty window keeps its previous layout, and the next real size rebuilds it.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    CBidAskModeData* settings = GetSettings();
    // The strip is shown only if the window is taller than the strip itself; otherwise it would
    // cover the whole chart.
    const BOOL show = settings && settings->GetShowChart() && settings->GetShowTab() && cy > kTabHeight &&
                      !IsFullScreenBare(this);
    ShowTabStrip(show);
    ResetDrawing();
}

void CBidAskChart::ApplyRotate()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    m_rotate = settings->GetRotate();
    m_tabs.SetTabRotate(m_rotate);
    // Restarting the timer makes a changed cycle time take effect and gives the current type a
    // full interval. With rotation off the old timer keeps ticking and RotateStep ignores it.
    if (m_rotate && GetSafeHwnd()) {
        KillTimer(kRotateTimer);
        SetTimer(kRotateTimer, static_cast<UINT>(std::max(settings->GetCycleTime(), 1)) * 1000, nullptr);
    }
}

void CBidAskChart::RefillTabs()
{
    m_tabs.FillTabs();
    SelectCurrentType();
}

void CBidAskChart::SelectCurrentType() { m_tabs.SelectCurrentType(); }

void CBidAskChart::OnColorChange()
{
    ApplyTabStripScheme(m_tabs, this);
    m_tabs.Invalidate(FALSE);
    RefreshInspectorBar();
    ResetDrawing();
    Invalidate(FALSE);
}

void CBidAskChart::OnFontChange()
{
    m_tabs.SetTabFont(TextFont(), TRUE);
    ResetDrawing();
    Invalidate(FALSE);
}

void CBidAskChart::OnTabChosen()
{
    CBidAskModeData* settings = GetSettings();
    const int sel = m_tabs.GetCurSel();
    if (!settings || sel < 0)
        return;
    UpdateToolValue(FALSE, 0, 0, 0);
    // A tab carries the chart id counted from 0 while the settings keep that id plus one, so a tab
    // holding 3 stores type 4. The series are recalculated only after this, so that they and the
    // value range belong to the new type.
    settings->SetType(static_cast<int>(m_tabs.GetTabData(sel)) + 1);
    RecalcSeries();
    ResetDrawing();
    Invalidate(FALSE);
    if (CBidAskPaneWnd* pane = GetHostPane()) {
        pane->Invalidate(FALSE);
        EndToolUpdate(TRUE);
        pane->SetPageModified(1, 1, 0);
    }
}

// Handles the tab strip's notifications: the low word of wParam is the control id and the high
// word the notification code. Everything else goes to the base class.
BOOL CBidAskChart::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kTabId) {
        const UINT code = HIWORD(wParam);
        if (code == CQVTabCtrl::kTabChosen) {
            OnTabChosen();
            return TRUE;
        }
        if (code == CQVTabCtrl::kRotateSwitched) {
            if (CBidAskModeData* settings = GetSettings()) {
                // Only the setting and its copy in m_rotate change here. The timer keeps its
                // phase, so the first switch may come sooner than a full cycle.
                settings->SetRotate(settings->GetRotate() ? 0 : 1);
                m_rotate = settings->GetRotate();
            }
            return TRUE;
        }
    }
    return CBidAskChildWnd::OnCommand(wParam, lParam);
}

void CBidAskChart::NextType()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    const CUIntArray& types = settings->GetActiveChartIDs();
    const int n = static_cast<int>(types.GetSize());
    if (n == 0)
        return;
    // With no tab selected (-1) the step counts from the first tab. The selected tab's index is
    // used directly as an index into the active ids, so the tabs must be in the same order as that
    // list.
    const int sel = std::max(m_tabs.GetCurSel(), 0);
    // The remainder wraps from the last type to the first: with 4 types and tab 3 selected, (3 +
    // 1) % 4 gives 0.
    settings->SetType(static_cast<int>(types[(sel + 1) % n]) + 1);
    RecalcSeries();
    ResetDrawing();
    SelectCurrentType();
    Invalidate(FALSE);
}

void CBidAskChart::PrevType()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    const CUIntArray& types = settings->GetActiveChartIDs();
    const int n = static_cast<int>(types.GetSize());
    if (n == 0)
        return;
    const int sel = std::max(m_tabs.GetCurSel(), 0);
    // Adding n before subtracting keeps the index from going negative: with 4 types and tab 0
    // selected, (0 + 4 - 1) % 4 gives 3.
    settings->SetType(static_cast<int>(types[(sel + n - 1) % n]) + 1);
    RecalcSeries();
    ResetDrawing();
    SelectCurrentType();
    Invalidate(FALSE);
}

// A tick that arrives while a menu or dialog is open is dropped, not queued; the repeating timer
// tries again one cycle later.
void CBidAskChart::RotateStep()
{
    CBidAskModeData* settings = GetSettings();
    CBidAskPaneWnd* pane = GetHostPane();
    if (!settings || !pane || pane->IsMenuOrDialogOpen() || !settings->GetRotate())
        return;
    NextType();
    pane->Invalidate(FALSE);
}

void CBidAskChart::OnTimer(UINT_PTR id)
{
    if (id == kRotateTimer)
        RotateStep();
    CBidAskChildWnd::OnTimer(id);
}

void CBidAskChart::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Only double clicks inside the plot area open the inspector; those on the axis labels or the
    // tab strip just reach the base class.
    if (PtInRect(&m_chartRect, point))
        if (CBidAskPaneWnd* pane = GetHostPane()) {
            CInspectorCommand command;
            command.Execute(pane);
        }
    CBidAskChildWnd::OnLButtonDblClk(flags, point);
}

BOOL CBidAskChart::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (CBidAskPaneWnd* pane = GetHostPane(); pane && pane->ShowDragCursor())
        return TRUE;
    return CBidAskChildWnd::OnSetCursor(wnd, hitTest, message);
}

// Recalculates the series and reports how much of the window must be repainted. It returns FALSE
// and leaves *out untouched when there are no rows, no pane or no rectangle to fill.
BOOL CBidAskChart::GetDirtyRect(int kind, RECT* out)
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!out || !pane || pane->GetRowCount() == 0)
        return FALSE;
    if (kind == 6)
        SetMainRange(0, 0);
    // The old range is remembered because a changed minimum or maximum moves every point already
    // drawn, and then the whole client area has to be repainted. Kind 6 always takes that path.
    const double oldMin = m_min, oldMax = m_max;
    RecalcSeries();
    if (kind == 6 || oldMin != m_min || oldMax != m_max) {
        ResetDrawing();
        GetClientRect(out);
        return TRUE;
    }
    const int rows = pane->GetRowCount();
    // With an unchanged range only the stretch between the last two rows is reported, for example
    // rows 8 and 9 of 10. It is widened by the line width on both sides because a thick pen
    // spreads around its path.
    const int prevX = rows >= 2 ? RowToX(rows - 2, m_chartRect) : 0;
    const int lastX = std::max(RowToX(rows - 1, m_chartRect), 0);
    const int width = GetSettings() ? GetSettings()->GetLineWidth() : 2;
    *out = RECT{prevX - width, m_mainRect.top, lastX + width, m_mainRect.bottom};
    return TRUE;
}

// ---- painting ----

int CBidAskChart::GetAxisLabelWidth(CDC* dc)
{
    // The bounds are formatted only to measure them, and the longer text by character count sets
    // the margin. One decimal is assumed except for KSEI types other than 1 and 4.
    const char* format = IsKsei() && CurrentType() != 1 && CurrentType() != 4 ? "%.0f" : "%.1f";
    char low[64], high[64];
    std::snprintf(low, sizeof low, format, m_min);
    std::snprintf(high, sizeof high, format, std::max(m_max, m_bandMax));
    CString a(low), b(high);
    CString longer = a.GetLength() > b.GetLength() ? a : b;
    // The margin is never narrower than two digits, so a one-character label does not squeeze the
    // axis.
    if (longer.GetLength() == 1)
        longer = "00";
    CFont* old = dc->SelectObject(SmallDigitFont());
    const int w = dc->GetTextExtent(longer).cx;
    dc->SelectObject(old);
    return w + 6;
}

void CBidAskChart::DrawAxisLabel(CDC* dc, int x, int y, double value, double step)
{
    // The grid step decides the decimals of all labels alike. With half steps on, a step of 5
    // gives 2.5 and every label shows one decimal; a step of 4 gives 2 and the labels are whole.
    const CString text = Format1(value, !HasFraction(m_halfSteps ? step / 2 : step));
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const int width = text.GetLength() * std::max<int>(tm.tmAveCharWidth, 1) + 6;
    const int h = tm.tmHeight > 0 ? tm.tmHeight : 12;
    // The label ends at x and is centred on y, then is pushed back inside the window, so the top
    // and bottom labels are not cut off. One taller than the window is left out.
    CRect r(x - width, y - h / 2, x, y - h / 2 + h);
    CRect client;
    GetClientRect(&client);
    if (r.Height() > client.Height())
        return;
    if (r.top < client.top)
        r.OffsetRect(0, client.top - r.top);
    if (r.bottom > client.bottom)
        r.OffsetRect(0, client.bottom - r.bottom);
    dc->SetTextColor(Color(21));
    dc->SetBkColor(Color(20));
    dc->SetBkMode(OPAQUE);
    dc->DrawText(text, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CBidAskChart::DrawHourLabel(CDC* dc, int x, int hour, int* lastRight)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:00", hour);
    // Every hour label gets the width of "xx:xx", so "9:00" and "13:00" take equal room and the
    // overlap test is even.
    const int width = dc->GetTextExtent("xx:xx").cx;
    const int h = dc->GetTextExtent("0").cy;
    CRect client;
    GetClientRect(&client);
    CRect r(x - width / 2, m_chartRect.bottom + h / 2, x - width / 2 + width, m_chartRect.bottom + h / 2 + h);
    const bool leftOut = r.left < client.left, rightOut = r.right > client.right;
    if (leftOut && rightOut)
        return;
    if (leftOut)
        r.OffsetRect(client.left - r.left, 0);
    if (rightOut)
        r.OffsetRect(client.right - r.right, 0);
    // A label that would begin left of the last drawn one's right edge is skipped, and *lastRight
    // stays as it was. With labels 30 wide, x = 100 covers 85 to 115, x = 110 is skipped (95) and
    // x = 130 is drawn (115).
    if (r.left < *lastRight)
        return;
    dc->SetTextColor(Color(74));
    dc->SetBkColor(Color(20));
    dc->SetBkMode(OPAQUE);
    dc->DrawText(CString(buf), &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    *lastRight = r.right;
}

void CBidAskChart::DrawPlotBackground(CDC* dc)
{
    CRect chart = m_chartRect;
    chart.right += 1;
    if (m_fullRedraw) {
        dc->FillSolidRect(&chart, Color(41));
        CDrawFunc::DrawChartBorder(dc, chart, Color(70), 1);
        return;
    }
    // An incremental paint clears only the columns from m_firstRow to m_lastValid, and one pixel
    // less at top and bottom so that the border survives. The grid and curves must be drawn again
    // over this strip afterwards.
    const int from = RowToX(m_firstRow, m_chartRect), to = RowToX(std::max(m_lastValid, 0), m_chartRect);
    CRect strip(from, chart.top + 1, to + 1, chart.bottom - 1);
    strip.IntersectRect(&strip, &chart);
    if (!strip.IsRectEmpty())
        dc->FillSolidRect(&strip, Color(41));
}

// Lays out the plot, then paints background, grid, hour marks and finally the curves, each over
// the one before. It must run before anything that converts rows or values to pixels, as
// m_chartRect, m_mainRect and m_bandRect are set here.
void CBidAskChart::DrawChartFrame(CDC* dc)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return;
    CRect client;
    GetClientRect(&client);
    CFont* small = SmallDigitFont();
    const int h = FontHeight(small);
    const int textH = FontHeight(TextFont());
    const int tabs = settings->GetShowTab() && !IsFullScreenBare(this) ? kTabHeight : 0;
    // One and a half digit heights are kept for the hours: DrawHourLabel leaves half a height
    // below the plot and then uses one full height.
    const int hours = h * 3 / 2;
    const int bottom = client.bottom - tabs - hours;
    const int topEstimate = (textH / 2) * 3;
    // Half-step lines need at least 18 digit heights of room, which is 216 pixels for a height of
    // 12. Otherwise up to three steps are used, one per digit height: 30 pixels give 30 / 12 = 2.
    m_halfSteps = h > 0 && (bottom - topEstimate) / (6 * h) >= 3;
    m_gridCount = h > 0 ? std::min((bottom - topEstimate) / h, 3) : 0;
    // Too low for a single step: the rectangles are still set, but nothing is drawn. m_fullRedraw
    // is not cleared on this path, so a pending full redraw stays pending.
    if (m_gridCount < 1) {
        m_chartRect = RECT{client.left, topEstimate, client.right - kRightMargin, bottom};
        m_mainRect = m_chartRect;
        m_bandRect = RECT{};
        return;
    }
    CFont* old = dc->SelectObject(small);
    const int margin = GetAxisLabelWidth(dc);
    m_chartRect = RECT{client.left + margin, textH / 2, client.right - kRightMargin + 1, bottom};
    if (m_band) {
        // The band takes the top tenth of the plot and the main range the rest: a height of 200
        // splits into 20 and 180.
        const int bandH = (m_chartRect.bottom - m_chartRect.top) / 10;
        m_bandRect = RECT{m_chartRect.left, m_chartRect.top, m_chartRect.right, m_chartRect.top + bandH};
        m_mainRect = RECT{m_chartRect.left, m_chartRect.top + bandH, m_chartRect.right, m_chartRect.bottom};
    } else {
        m_mainRect = m_chartRect;
        m_bandRect = RECT{};
    }
    if (m_mainRect.right - m_mainRect.left < 10 || m_mainRect.bottom - m_mainRect.top <= 10) {
        dc->SelectObject(old);
        return;
    }
    DrawPlotBackground(dc);
    double min = m_min, max = m_max;
    double step = (max - min) / m_gridCount;
    // A flat range would give a step of 0, so the grid falls back to 0, 1, 2 up to m_gridCount.
    // Only the local copies change; m_min and m_max stay as they are.
    if (step == 0) {
        min = 0;
        max = m_gridCount;
        step = 1;
    }
    const double scale = ValueDivisor();
    if (m_band && m_bandRect.bottom - m_bandRect.top > h) {
        DrawBandLabel(dc, step);
        DrawBreakMark(dc);
    }
    if (m_fullRedraw) {
        DrawAxisLabel(dc, m_chartRect.left - 2, m_mainRect.bottom - 1, min, step);
        DrawAxisLabel(dc, m_chartRect.left - 2, m_mainRect.top, max, step);
    }
    // Without a band the maximum lies on the plot's top edge, so no line is needed there. With a
    // band that edge is inside the plot and gets its own line, three instead of two for three
    // steps.
    const int lines = m_band ? m_gridCount : m_gridCount - 1;
    const int stripFrom = m_fullRedraw ? m_mainRect.left : RowToX(m_firstRow, m_chartRect);
    const int stripTo = m_fullRedraw ? m_mainRect.right - 1 : RowToX(std::max(m_lastValid, 0), m_chartRect);
    // Full redraws label every line, the half-step ones too (their labels
    // take a decimal when half a step has one).
    auto gridLine = [&](double value) {
        // The range is in axis units while ValueToY takes unscaled values like those in m_series,
        // hence the multiplication: with a divisor of 100, the line for 25 is placed at 2500.
        const int y = ValueToY(value * scale, min, max, m_mainRect);
        CDrawFunc::DrawArtLine(dc, stripFrom, y, stripTo, y, 170, Color(73), Color(41));
        if (m_fullRedraw)
            DrawAxisLabel(dc, m_chartRect.left - 2, y, value, step);
    };
    for (int k = 1; k <= lines; ++k)
        gridLine(min + k * step);
    // These lines fall midway between the full steps: from 0 with a step of 4 and three steps they
    // are at 2, 6 and 10.
    if (m_halfSteps)
        for (int k = 0; k < m_gridCount; ++k)
            gridLine(min + k * step + step / 2);
    // Hour marks, labelled from 9 on.
    const int start = GetSessionSeconds(TRUE), end = GetSessionSeconds(FALSE);
    // The session bounds are seconds of the day, and the marks start at the full hour at or before
    // the opening. A session from 32400 to 48600 (9:00 to 13:30) gives 13 - 9 = 4, so k runs from
    // 0 to 4 and the labels from 9:00 to 13:00.
    if (end > start) {
        int lastRight = -100000;
        const int hours = end / 3600 - start / 3600;
        for (int k = 0; k <= hours; ++k) {
            const int x = TimeToX(start / 3600 * 3600 + 3600 * k, m_chartRect);
            if (x > m_mainRect.right)
                continue;
            // The lines again on every paint: a new strip's fill covers them.
            if (k > 0)
                CDrawFunc::DrawArtLine(dc, x, m_chartRect.top + 1, x, m_chartRect.bottom - 1, 170, Color(73),
                                       Color(41));
            if (m_fullRedraw)
                DrawHourLabel(dc, x, 9 + k, &lastRight);
        }
    }
    dc->SelectObject(old);
    DrawSeries(dc);
}

void CBidAskChart::DrawSeries(CDC* dc)
{
    CBidAskModeData* settings = GetSettings();
    CBidAskPaneWnd* pane = GetHostPane();
    if (!settings || !pane || m_lastValid < 0)
        return;
    // If any series, even a hidden one, is too short to contain m_lastValid, nothing is drawn. The
    // loops below index by row without checking and rely on this.
    for (const auto& s : m_series)
        if (m_lastValid >= static_cast<int>(s.size()))
            return;
    const int entries[3] = {28, 29, 78};
    // The limit is the truncated axis maximum in unscaled units. With m_max 12.7 and a divisor of
    // 100 it is 1200, so a first value of 1250 is placed in the band, and the curve descends from
    // there into the main area.
    const double firstLimit = std::trunc(m_max) * ValueDivisor();
    for (int s = 0; s < kSeries; ++s) {
        if (!m_shown[static_cast<size_t>(s)])
            continue;
        const std::vector<double>& series = m_series[static_cast<size_t>(s)];
        CPen pen(PS_SOLID, std::max(settings->GetLineWidth(), 1), Color(entries[s]));
        CPen* old = dc->SelectObject(&pen);
        int prevTime = QV_MISSING;
        for (int i = m_firstRow; i <= m_lastValid; ++i) {
            const int time = pane->GetCell(i, 0);
            const int x = RowToX(i, m_chartRect);
            if (i == m_firstRow) {
                int y;
                if (i == 0 && m_band && series[0] >= firstLimit)
                    y = ValueToY(series[0], m_bandMin, m_bandMax, m_bandRect);
                else
                    y = ValueToY(series[static_cast<size_t>(i)], m_min, m_max, m_mainRect);
                dc->MoveTo(x, y);
                // LineTo leaves out its end point, so a lone value needs a stroke one pixel long
                // to be visible.
                if (series.size() == 1)
                    dc->LineTo(x + 1, y);
            } else {
                const int y = ValueToY(series[static_cast<size_t>(i)], m_min, m_max, m_mainRect);
                // A row is joined only if its time is later than the previous row's, or if it is
                // the pane's last row. With times 10, 10, 11 and more rows after them, the second
                // is passed over and the third is connected straight to the first.
                if (i == pane->GetRowCount() - 1 || prevTime < time)
                    dc->LineTo(x, y);
            }
            prevTime = time;
        }
        // The old pen goes back before `pen` leaves its scope, since a GDI object must not be
        // deleted while it is selected.
        dc->SelectObject(old);
    }
    // Not while drawing into another DC (a print or a picture): the stroke
    // goes to the window.
    if (!m_printing && pane->TickCount(GetDataTickKind()) > m_lastValid + 1)
        DrawNewSegment();
    // From here on paints are incremental. The next one starts one row before the last valid row,
    // at 39 after 40, so the new stroke joins the old curve and the last stretch is renewed.
    m_fullRedraw = FALSE;
    m_firstRow = std::max(m_lastValid - 1, 0);
}

// A row outside the series is treated as the value 0, so callers get a point in any case.
POINT CBidAskChart::SeriesPoint(int series, int row) const
{
    const std::vector<double>& values = m_series[static_cast<size_t>(series)];
    const double value = row >= 0 && row < static_cast<int>(values.size()) ? values[static_cast<size_t>(row)] : 0.0;
    return POINT{RowToX(row, m_chartRect), ValueToY(value, m_min, m_max, m_mainRect)};
}

// Draws from the last valid row to the newest point of each shown series, straight to the window
// rather than to the paint DC. Only frequencies 101 and 105 get this stroke, but m_lastValid is
// refreshed for every frequency.
void CBidAskChart::DrawNewSegment()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd() || m_lastValid < 0)
        return;
    const int freq = settings->GetFreq();
    if (freq == 101 || freq == 105) {
        CClientDC dc(this);
        CRgn clip;
        clip.CreateRectRgnIndirect(&m_mainRect);
        // The stroke is clipped to the main area so that it cannot run into the band, the axis
        // labels or the hours.
        dc.SelectClipRgn(&clip);
        const int entries[3] = {28, 29, 78};
        for (int s = 0; s < kSeries; ++s) {
            const int last = static_cast<int>(m_series[static_cast<size_t>(s)].size()) - 1;
            if (!m_shown[static_cast<size_t>(s)] || last < 0)
                continue;
            const POINT from = SeriesPoint(s, m_lastValid);
            POINT to = SeriesPoint(s, last);
            if (freq == 101)
                to.x -= 1;
            CPen pen(PS_SOLID, std::max(settings->GetLineWidth(), 1), Color(entries[s]));
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
            dc.SelectObject(old);
        }
        dc.SelectClipRgn(nullptr);
    }
    m_lastValid = GetLastValidRow();
}

void CBidAskChart::DrawBandLabel(CDC* dc, double step)
{
    DrawAxisLabel(dc, m_chartRect.left - 2, m_chartRect.top, m_bandMax == 0 ? 10 : m_bandMax, step);
}

void CBidAskChart::DrawBreakMark(CDC* dc)
{
    // Interrupts the axis line over the middle half of the band and crosses it with four short
    // ticks. A band from 100 to 120 is erased from 105 to 115, with ticks at 105, 109, 111 and
    // 115.
    const int bandH = m_bandRect.bottom - m_bandRect.top;
    const int x = m_chartRect.left;
    const int y0 = m_bandRect.top + bandH / 4, y1 = m_bandRect.top + bandH * 3 / 4;
    dc->FillSolidRect(x, y0, 1, y1 - y0, Color(20));
    const int mid = (y0 + y1) / 2;
    for (int y : {y0, mid - 1, mid + 1, y1})
        dc->FillSolidRect(x - 3, y, 7, 1, Color(21));
}

void CBidAskChart::OnPaint()
{
    CPaintDC dc(this);
    IAppServices* app = GetAppServices();
    const bool timed = app && app->GetSettings().nLogPerformance != 0;
    const auto began = std::chrono::steady_clock::now();
    CToolMgr* tools = GetToolMgr();
    const RECT& paint = dc.m_ps.rcPaint;
    // An update area that begins at the window's top left corner is taken as a request for a full
    // redraw, as is any paint while tool 13 is current. Other areas keep the incremental state.
    if ((tools && tools->GetCurrentToolID() == 13) || (paint.left == 0 && paint.top == 0))
        ResetDrawing();
    // Copied now because DrawSeries clears m_fullRedraw, and the log entry at the end still needs
    // to know which kind of paint this was.
    const BOOL full = m_fullRedraw;
    if (full)
        dc.FillSolidRect(&paint, Color(20));
    // Must precede DrawChartFrame, which uses m_lastValid for the width of the strip and for the
    // end of the curves.
    m_lastValid = GetLastValidRow();
    DrawChartFrame(&dc);
    SelectCurrentType();
    if (!dc.IsPrinting() && GetSettings()) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&m_mainRect);
        dc.SelectClipRgn(&clip);
        DrawToolObjects(&dc, GetSettings()->GetFreq(), "1", &clip);
        dc.SelectClipRgn(nullptr);
    }
    // The rubber band comes last, so that the background and curves do not cover it.
    if (tools && !IsNoRubberBandAfterPaint())
        tools->DrawRubberBand(this, &dc, FALSE);
    if (timed) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        g_log.Write(64, full ? "BidAskChart OnPaint ReDraw All ([%d]millisecs)!"
                             : "BidAskChart OnPaint over elaspse ([%d]millisecs)!",
                    static_cast<int>(ms.count()));
    }
}

// Draws the whole chart into another DC using the window's own layout. The incremental state is
// saved and put back because DrawSeries overwrites it; otherwise the next window paint would start
// from the wrong row. m_printing keeps the new-segment stroke off the window meanwhile.
void CBidAskChart::PrintTo(CDC* dc, int scale)
{
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, Color(20));
    m_lastValid = GetLastValidRow();
    const BOOL full = m_fullRedraw;
    const int first = m_firstRow;
    m_fullRedraw = TRUE;
    m_firstRow = 0;
    m_printing = TRUE;
    DrawChartFrame(dc);
    m_printing = FALSE;
    m_fullRedraw = full;
    m_firstRow = first;
    CBidAskModeData* settings = GetSettings();
    if (settings && settings->GetShowTab() && settings->GetShowChart() && m_tabs.GetSafeHwnd() &&
        (m_tabs.GetStyle() & WS_VISIBLE)) {
        SelectCurrentType();
        CRect r;
        m_tabs.GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = dc->GetViewportOrg();
        const int s = scale > 0 ? scale : 100;
        // Moves the origin to the strip's place in the chart, scaled in percent: a strip at top
        // 200 with scale 150 is printed 300 units down. A scale of 0 or less counts as 100. The
        // old origin is restored for the caller.
        dc->SetViewportOrg(origin.x + r.left * s / 100, origin.y + r.top * s / 100);
        m_tabs.PrintTabs(dc);
        dc->SetViewportOrg(origin);
    }
}
