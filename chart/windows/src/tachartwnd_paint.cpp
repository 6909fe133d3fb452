// CTAChartWnd: painting. The whole chart is drawn into the window's memory
// bitmap and copied to the screen in one transfer; a partial invalidation
// only limits what reaches the screen and which steps run.
#include "chart/tachartwnd.h"
#include "common/symbol/symboleditbar.h"

#include "chart/symbolnewspanel.h"

#include "chart/tadataseries.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "pages/records/panerecord.h"
#include "chartwndutil.h"
#include "common/paint/colorset.h"
#include "common/paint/symbolbartheme.h"
#include "chart/toolyvaluewnd.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

using chartwnd::StepTimer;

namespace {

// Colour entries of the scheme.
constexpr int kBackground = 20;
constexpr int kTitleText = 21;
constexpr int kPlotBackground = 41;
constexpr int kFrame = 70;
constexpr int kTimeAxis = 74;
constexpr int kMajorLabel = 24;
constexpr int kSelectedFrame = 349;

bool Meets(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

int Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

BOOL CTAChartWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CTAChartWnd::InvalidateChart(const RECT* rect) {
    if (!GetSafeHwnd()) return;
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    RECT client{};
    GetClientRect(&client);
    if (!rect) {
        m_dirtyAll = TRUE;
    } else if (RECT r; !m_dirtyAll && IntersectRect(&r, rect, &client)) {
        // Several small rectangles are painted one by one; a rectangle
        // inside one already listed adds nothing.
        bool inside = false;
        for (const RECT& d : m_dirty) {
            RECT both;
            if (IntersectRect(&both, &d, &r) && EqualRect(&both, &r)) inside = true;
        }
        if (!inside) m_dirty.push_back(r);
    }
    InvalidateRect(rect, FALSE);
}

void CTAChartWnd::RepaintNow() {
    if (!GetSafeHwnd()) return;
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    Invalidate(FALSE);
    UpdateWindow();
}

void CTAChartWnd::OnColorSetChanged() {
    CColorSet* colors = GetColorSet();
    m_engine->SetColorSet(colors);
    if (m_newsPanel && !IsRectEmpty(&m_rcNews)) m_newsPanel->OnColorsChanged();
    // The value captions and the entry bar take the new colours too.
    if (m_valueWnd && m_valueWnd->GetSafeHwnd() && m_valueWnd->IsWindowVisible()) m_valueWnd->Invalidate(FALSE);
    if (m_timeWnd && m_timeWnd->GetSafeHwnd() && m_timeWnd->IsWindowVisible()) m_timeWnd->Invalidate(FALSE);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd() && colors) {
        m_symbolBar->SetBackColor(colors->GetColor(kBackground));
        m_symbolBar->SetTextColor(colors->GetColor(kTitleText));
        m_symbolBar->Invalidate(FALSE);
    }
    RepaintNow();
}

void CTAChartWnd::OnPaneMessage60E() {
    // The ex-dividend and ex-rights marks of the day and longer charts are
    // drawn anew over the main chart.
    KChartViewSettings* s = GetModeData();
    const int freq = GetFreq();
    if (!s || !s->showDR || freq < 8 || freq > 16 || IsRectEmpty(&m_rcArea[0])) return;
    InvalidateChart(&m_rcArea[0]);
}

void CTAChartWnd::OnPaint() {
    m_printing = FALSE;
    CPaintDC paint(this);
    StepTimer timer(IsLogPerformance());
    if (!GetKChartPane()) return;
    RECT client{};
    GetClientRect(&client);
    if (IsRectEmpty(&client)) return;
    CDC* mem = m_memDC->GetDC(client.right, client.bottom);
    if (!mem) return;
    // The bitmap keeps the last picture: only the invalid region is drawn
    // again, unless the size changed since the last paint.
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    RECT box = paint.m_ps.rcPaint;
    const bool sameSize = m_paintedSize.cx == client.right && m_paintedSize.cy == client.bottom;
    if (!sameSize || IsRectEmpty(&box) || ::GetClipRgn(paint.GetSafeHdc(), region) != 1) {
        if (!sameSize || IsRectEmpty(&box)) box = client;
        region.DeleteObject();
        region.CreateRectRgnIndirect(&box);
    }
    if (!sameSize || !PaintDirtyRects(&paint, mem, box)) {
        region.GetRgnBox(&box);
        mem->SelectClipRgn(&region);
        DrawChart(mem, box);
        mem->SelectClipRgn(nullptr);
        paint.BitBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, mem, box.left, box.top, SRCCOPY);
    }
    m_paintedSize = SIZE{client.right, client.bottom};
    m_dirty.clear();
    m_dirtyAll = FALSE;
    // The entry bar that reports to this chart shows while it stands over it.
    if (m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->GetOwner() == this) {
        if (IsActivePane() && m_symbolBarShown) {
            if (!(m_symbolBar->GetStyle() & WS_VISIBLE)) m_symbolBar->ShowDelayed(FALSE, FALSE);
        } else if (m_symbolBar->GetStyle() & WS_VISIBLE) {
            m_symbolBar->HideBar(FALSE);
        }
    }
    // The drawing tool's tracker and rubber band go over the fresh picture.
    if (!IsNoRubberBandAfterPaint())
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) mgr->DrawRubberBand(this, &paint, FALSE);
    // The pane's data inspection window follows what was painted (it
    // repaints only when its areas or values changed).
    if (CTAChartHost* host = GetKChartPane()) host->OnChartInspectChanged();
    if (unsigned ms = timer.Lap(); ms > 10)
        Log("[%s]TAChartWnd OnPaint() over elapse error([%d]millisecs)!", SymbolIdForLog().GetString(),
            static_cast<int>(ms));
}

CDC* CTAChartWnd::GetPictureDC() const {
    if (!m_memDC || m_paintedSize.cx <= 0 || m_paintedSize.cy <= 0) return nullptr;
    return m_memDC->GetDC(m_paintedSize.cx, m_paintedSize.cy);
}

BOOL CTAChartWnd::PaintDirtyRects(CPaintDC* paint, CDC* mem, const RECT& box) {
    if (m_dirtyAll || m_dirty.empty() || m_dirty.size() > 16) return FALSE;
    // The listed rectangles must hold the whole invalid region (the system
    // or a caller may have invalidated more): what the paint box keeps
    // outside them must be outside the paint's clip.
    std::vector<RECT> rest{box}, next;
    for (const RECT& d : m_dirty) {
        next.clear();
        for (const RECT& r : rest) {
            RECT both;
            if (!IntersectRect(&both, &r, &d)) {
                next.push_back(r);
                continue;
            }
            const RECT pieces[4] = {{r.left, r.top, r.right, both.top},
                                    {r.left, both.bottom, r.right, r.bottom},
                                    {r.left, both.top, both.left, both.bottom},
                                    {both.right, both.top, r.right, both.bottom}};
            for (const RECT& piece : pieces)
                if (!IsRectEmpty(&piece)) next.push_back(piece);
        }
        rest.swap(next);
        if (rest.size() > 64) return FALSE;
    }
    for (const RECT& r : rest)
        if (paint->RectVisible(&r)) return FALSE;
    // Each rectangle is drawn with its own clip, so that the drawing skips
    // whatever lies outside it, and copied to the screen; the engine works
    // out its ranges once for them all.
    m_engine->BeginPaintBatch();
    for (const RECT& r : m_dirty) {
        CRgn clip;
        clip.CreateRectRgnIndirect(&r);
        mem->SelectClipRgn(&clip);
        DrawChart(mem, r);
        mem->SelectClipRgn(nullptr);
        paint->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top, SRCCOPY);
    }
    m_engine->EndPaintBatch();
    return TRUE;
}

void CTAChartWnd::PrintToDC(CDC* dc, int offsetFactor) {
    if (!dc) return;
    m_printing = TRUE;
    RECT client{};
    GetClientRect(&client);
    DrawChart(dc, client);
    // The news list is a child window: drawn at its place in the chart.
    if (m_newsPanel && m_newsPanel->m_hWnd && !IsRectEmpty(&m_rcNews) &&
        (m_newsPanel->GetStyle() & WS_VISIBLE) != 0) {
        const int f = std::max(offsetFactor, 1);
        RECT r{};
        m_newsPanel->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint org = dc->GetViewportOrg();
        dc->SetViewportOrg(org.x + f * r.left, org.y + f * r.top);
        m_newsPanel->Print(dc, f);
        dc->SetViewportOrg(org);
    }
    // The entry bar over the title goes into the picture where it stands,
    // and off the screen.
    if (SymbolBarOverTitle()) {
        const int f = std::max(offsetFactor, 1);
        CRect r;
        m_symbolBar->GetWindowRect(&r);
        ScreenToClient(&r);
        m_symbolBar->HideBar(TRUE);
        const CPoint org = dc->GetViewportOrg();
        dc->SetViewportOrg(org.x + f * r.left, org.y + f * r.top);
        CSymbolBarTheme::SetCommandBarPaintToDC(m_symbolBar.get(), TRUE);
        m_symbolBar->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                 PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN);
        CSymbolBarTheme::SetCommandBarPaintToDC(m_symbolBar.get(), FALSE);
        dc->SetViewportOrg(org);
    }
}

void CTAChartWnd::DrawAreaFrame(CDC* dc, const RECT& rect) {
    if (IsRectEmpty(&rect)) return;
    CColorSet* colors = GetColorSet();
    CDrawFunc::DrawChartBorder(dc, rect, colors ? colors->GetColor(kFrame) : RGB(128, 128, 128), 1);
}

namespace {

// The title's bars for the engine's info line: the bar before the newest
// shown one and that bar twice (false without bars).
bool TitleBars(const CTAObj& engine, QVHistData out[3]) {
    auto series = engine.GetPriceSeries();
    if (!series || !series->GetBars()) return false;
    const int end = std::min(series->GetVisibleEnd(), series->GetRecordCount());
    if (end <= 0) return false;
    const QVHistData* bars = series->GetBars();
    out[0] = end >= 2 ? bars[end - 2] : QVHistData{};
    out[1] = out[2] = bars[end - 1];
    return true;
}

} // namespace

BOOL CTAChartWnd::SymbolBarOverTitle() const {
    return m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd() &&
                   (m_symbolBar->GetStyle() & WS_VISIBLE) != 0
               ? TRUE
               : FALSE;
}

void CTAChartWnd::DrawStatusMark(CDC* dc, RECT* title) {
    CStockKey* key = GetStockKey();
    if (!key) {
        m_rcStatusMark = RECT{};
        return;
    }
    DrawStatusMarkOf(dc, title, key->GetField(5), key->GetField(12));
}

void CTAChartWnd::DrawStatusMarkOf(CDC* dc, RECT* title, int status, int second) {
    m_rcStatusMark = RECT{};
    CString text;
    COLORREF textColour = 0, backColour = 0;
    if (!dc || !title || !GetStatusMarkInfo(status, second, text, &textColour, &backColour, GetColorSet())) return;
    // A square as high as the title font, starting 4 pixels in, centred in
    // the title's height; its text in that font made 2 pixels smaller.
    LOGFONT lf{};
    if (CFont* current = dc->GetCurrentFont()) current->GetLogFont(&lf);
    const int side = std::abs(static_cast<int>(lf.lfHeight));
    if (side <= 0 || title->right - title->left < 4 + side) return;
    const int e = std::max(side - 2, 1);
    lf.lfHeight = lf.lfHeight < 0 ? -e : e;
    const int top = title->top + (Height(*title) - side) / 2;
    const RECT mark{title->left + 4, top, title->left + 4 + side, top + side};
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    CDrawFunc::DrawContinuousTradeICON(dc, mark, text, textColour, backColour);
    dc->SelectObject(old);
    m_rcStatusMark = mark;
    title->left += side + 8;
    CalcCaptionRect();
}

void CTAChartWnd::DrawTitleStrip(CDC* dc) {
    CColorSet* colors = GetColorSet();
    CStockKey* key = GetStockKey();
    if (IsRectEmpty(&m_rcTitle) || !colors) return;
    dc->FillSolidRect(&m_rcTitle, colors->GetColor(kBackground));
    CFont* old = dc->SelectObject(m_titleFont.get());
    RECT r = m_rcTitle;
    // The shown symbol-entry bar takes the title's start; the title follows it.
    const BOOL barShown = SymbolBarOverTitle();
    if (barShown) {
        CRect bar;
        m_symbolBar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        r.left = std::max(static_cast<int>(r.left), static_cast<int>(bar.right) + 4);
    }
    DrawStatusMark(dc, &r);
    KChartViewSettings* s = GetModeData();
    if (!key) {
        // No symbol object (yet): the symbol text the pane was given.
        if (s && !s->symbol.IsEmpty() && !barShown) {
            CFont* before = dc->SelectObject(m_infoFont.get());
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(colors->GetColor(kTitleText));
            dc->DrawText(s->symbol, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            dc->SelectObject(before);
        }
        dc->SelectObject(old);
        CalcCaptionRect();
        return;
    }
    // The engine's title line: the symbol's name and frequency (the name
    // not while the entry bar stands over it), then the shown bar's date,
    // prices, volume and change.
    QVHistData bars[3]{};
    const bool have = key && TitleBars(*m_engine, bars);
    m_engine->DrawInfoLine(dc, key, have ? bars : nullptr, r, m_rcTitle, !barShown, m_captionHover != FALSE,
                           colors->GetColor(kTitleText), 0);
    dc->SelectObject(old);
    CalcCaptionRect();
}

void CTAChartWnd::CalcCaptionRect() {
    RECT caption{};
    if (!IsRectEmpty(&m_rcTitle)) {
        int left = m_rcTitle.left;
        if (!IsRectEmpty(&m_rcStatusMark)) left = m_rcStatusMark.right + 4;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const int width = m_engine->CalcCaptionWidth(&dc, GetStockKey());
        if (width > 0)
            caption = RECT{left, m_rcTitle.top, std::min(left + width, static_cast<int>(m_rcTitle.right)),
                           m_rcTitle.bottom};
    }
    // Hovering the entry bar that stands over the caption keeps the hover.
    if (SymbolBarOverTitle() && !IsRectEmpty(&m_rcSymbolBar)) UnionRect(&caption, &caption, &m_rcSymbolBar);
    m_captionRect = caption;
}

void CTAChartWnd::DrawTimeAxis(CDC* dc) {
    CColorSet* colors = GetColorSet();
    if (IsRectEmpty(&m_rcTimeAxis)) return;
    dc->FillSolidRect(&m_rcTimeAxis, colors->GetColor(kBackground));
    const RECT plot = XPlot();
    if (IsRectEmpty(&plot) || m_span == 0) return;
    TAChartFrame frame;
    if (!m_engine->GetFrame(0, plot, &frame)) return;
    CFont* old = dc->SelectObject(m_smallFont.get());
    dc->SetBkMode(TRANSPARENT);
    int lastRight = m_rcTimeAxis.left - 1;
    for (const TATimeLabel& label : m_engine->GetTimeLabels()) {
        const int x = frame.BarX(label.bar);
        CSize size = dc->GetTextExtent(label.text);
        RECT r{x - static_cast<int>(size.cx) / 2, m_rcTimeAxis.top + 1, x + static_cast<int>(size.cx) / 2 + 1,
               m_rcTimeAxis.bottom};
        if (r.left < m_rcTimeAxis.left) OffsetRect(&r, m_rcTimeAxis.left - r.left, 0);
        if (r.right > plot.right || r.left <= lastRight) continue;
        dc->SetTextColor(colors->GetColor(label.major ? kMajorLabel : kTimeAxis));
        dc->DrawText(label.text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        dc->FillSolidRect(x, m_rcTimeAxis.top, 1, 3, colors->GetColor(kFrame));
        lastRight = r.right + 4;
    }
    dc->SelectObject(old);
}

void CTAChartWnd::DrawChart(CDC* dc, const RECT& clip) {
    CColorSet* colors = GetColorSet();
    if (!dc || !colors) return;
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, colors->GetColor(kBackground));
    if (Height(client) < Height(m_rcTitle)) return;
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    const CString id = SymbolIdForLog();
    if (Meets(m_rcTitle, clip)) DrawTitleStrip(dc);
    // The engine calls DrawFiguresBehind between its grids and its bars.
    struct Drawing {
        BOOL& on;
        explicit Drawing(BOOL& flag) : on(flag) { on = TRUE; }
        ~Drawing() { on = FALSE; }
    } drawing(m_drawingChart);
    m_drawingClip = clip;
    if (!s) return;
    const int h = m_smallHeight;
    const int areas = GetAreaCount();
    // A plot too low for its areas shows their frames only.
    if (Height(m_rcPlot) < (h + 2) * areas - 2 || IsRectEmpty(&m_rcPlot)) {
        for (int i = 0; i < kMaxAreas && i < 5; ++i) DrawAreaFrame(dc, m_rcArea[i]);
        if (!IsRectEmpty(&m_rcNews) && Meets(m_rcNews, clip)) DrawAreaFrame(dc, m_rcNews);
        return;
    }
    dc->FillSolidRect(&m_rcPlot, colors->GetColor(kPlotBackground));
    const bool drawn = m_span > 0 && key && m_engine->GetPriceSeries();
    StepTimer timer(IsLogPerformance());
    // Each chart is timed in two halves: up to the end of what lies behind
    // its bars (the grid, the scale, the filled figures and, on the main
    // chart, the ex-rights marks: DrawFiguresBehind, which the engine calls
    // between its grid and its bars), and the bars and lines themselves.
    struct Halves {
        CTAChartWnd& wnd;
        Halves(CTAChartWnd& w, StepTimer* t) : wnd(w) { wnd.m_paintTimer = t; }
        ~Halves() { wnd.m_paintTimer = nullptr; }
    } halves(*this, &timer);
    auto drawHalves = [&](auto&& draw) {
        timer.Lap();
        m_preDrawMs = 0;
        draw();
        // Without the painter's call (no bars) the whole time is the drawing's.
        return std::pair<unsigned, unsigned>(m_preDrawMs, timer.Lap());
    };
    // Main chart.
    if (!IsRectEmpty(&m_rcArea[0])) {
        RECT strip = m_rcArea[0];
        InflateRect(&strip, 0, h / 2);
        if (Meets(m_rcArea[0], clip) || Meets(strip, clip)) {
            m_drMarks.SetOwner(this);
            // The marks' hover areas are those of this paint.
            m_drMarks.ClearAreas();
            const auto [pre, draw] = drawHalves([&] {
                if (drawn) {
                    m_engine->DrawMainChart(dc, key, MainEngineRect());
                } else {
                    dc->FillSolidRect(&m_rcArea[0], colors->GetColor(kBackground));
                    DrawAreaFrame(dc, m_rcArea[0]);
                }
            });
            if (pre > 10)
                Log("[%s]TAChartWnd PreDrawMainChart over elapse([%d]millisecs)!", id.GetString(), static_cast<int>(pre));
            if (draw > 10)
                Log("[%s]TAChartWnd DrawMainChart over elapse([%d]millisecs)!", id.GetString(), static_cast<int>(draw));
        }
    }
    // Indicator sub charts, numbered as the engine numbers them.
    int number;
    for (int area = 0; area < kMaxAreas; ++area) {
        const int slot = m_areaSlot[area];
        if (slot < 0 || slot >= kTANewsSlot) continue;
        number = 0;
        for (int k = 0; k <= slot; ++k)
            if (s->IsSubChartShown(k)) ++number;
        const RECT& r = m_rcArea[area];
        if (IsRectEmpty(&r) || Height(r) < h || !drawn) {
            if (Meets(r, clip)) {
                dc->FillSolidRect(&r, colors->GetColor(kBackground));
                DrawAreaFrame(dc, r);
            }
            continue;
        }
        RECT strip = r;
        InflateRect(&strip, 0, h / 2 - 1);
        if (!Meets(r, clip) && !Meets(strip, clip)) continue;
        const auto [pre, draw] = drawHalves([&] { m_engine->DrawSubChart(dc, key, number, r); });
        if (pre > 10)
            Log("[%s]TAChartWnd PreDrawSubChart%d over elapse([%d]millisecs)!", id.GetString(), number,
                static_cast<int>(pre));
        if (draw > 10)
            Log("[%s]TAChartWnd DrawSubChart%d over elapse([%d]millisecs)!", id.GetString(), number,
                static_cast<int>(draw));
    }
    // News area: its frame (the list is a child window of its own).
    if (!IsRectEmpty(&m_rcNews) && Meets(m_rcNews, clip)) {
        dc->FillSolidRect(&m_rcNews, colors->GetColor(kBackground));
        DrawAreaFrame(dc, m_rcNews);
    }
    if (Meets(m_rcTimeAxis, clip)) DrawTimeAxis(dc);
    // The figures of the drawing tools in front of the charts, clipped to
    // the plot (the filled shapes went behind the bars: DrawFiguresBehind).
    CRgn figures;
    RECT plot;
    GetAreaRect(&plot, -1);
    IntersectRect(&plot, &plot, &clip);
    figures.CreateRectRgnIndirect(&plot);
    CPaneRecord* record = GetPaneData();
    const bool haveFigures = record && record->GetToolCount() > 0 && m_span > 0;
    const int freq = GetFreq();
    if (haveFigures) {
        for (int area = 0; area < kMaxAreas; ++area) {
            CString areaKey;
            if (GetAreaKey(area, &areaKey)) DrawToolObjects(dc, freq, areaKey, &figures);
        }
        dc->SelectClipRgn(nullptr);
    }
    // Selection frame around the selected (or the maximised) area.
    int selected = s->selectedArea;
    if (s->IsAreaMaximized())
        for (int i = 0; i < kMaxAreas; ++i)
            if (!IsRectEmpty(&m_rcArea[i])) {
                selected = i;
                break;
            }
    if (selected >= 0 && selected < kMaxAreas && !IsRectEmpty(&m_rcArea[selected])) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, colors->GetColor(kSelectedFrame));
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        const RECT& r = m_rcArea[selected];
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // The figures drawn for every symbol go over the frame.
    if (haveFigures) {
        for (int area = 0; area < kMaxAreas; ++area) {
            CString areaKey;
            if (GetAreaKey(area, &areaKey)) DrawAllSymbolObjects(dc, freq, areaKey, &figures);
        }
        dc->SelectClipRgn(nullptr);
    }
    // The border being dragged.
    if (m_dragging && !IsRectEmpty(&m_dragLine)) dc->InvertRect(&m_dragLine);
}

void CTAChartWnd::DrawFiguresBehind(CDC* dc, int chart) {
    // Only while the window draws itself (not for the engine's other uses).
    if (!dc || !m_drawingChart) return;
    CPaneRecord* record = GetPaneData();
    CString areaKey;
    RECT area{};
    if (m_span > 0 && record && record->GetToolCount() > 0 && GetAreaKey(chart, &areaKey) &&
        GetAreaRect(&area, chart) && IntersectRect(&area, &area, &m_drawingClip)) {
        const int saved = dc->SaveDC();
        CRgn region;
        region.CreateRectRgnIndirect(&area);
        DrawShapeObjects(dc, GetFreq(), areaKey, &region);
        dc->RestoreDC(saved);
    }
    // The ex-dividend and ex-rights marks of the day and longer charts lie
    // behind the bars too, between the centres of the first and the last
    // slot (the 1-pixel zoom step gives 1-pixel bars).
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (chart == 0 && s && s->showDR && key && m_span > 0) {
        const RECT& main = m_engine->GetMainRect();
        m_drMarks.ShowMarks(dc, key, GetFreq(), m_engine.get(), GetColorSet(),
                            CDRMarks::InsetBarRect(main.left, main.top, main.right, main.bottom, GetBarWidth()),
                            s->GetMainChartType());
    }
    if (m_paintTimer) m_preDrawMs = m_paintTimer->Lap();
}

// ---- the status mark's tip -------------------------------------------------------------------------

INT_PTR CTAChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    return StatusMarkHitTest(point, info, m_rcStatusMark);
}

BOOL CTAChartWnd::OnTipText(UINT, NMHDR* nmhdr, LRESULT* result) { return StatusMarkTipText(nmhdr, result); }

// ---- the newest bar ------------------------------------------------------------------------------

void CTAChartWnd::CalcLastBarRect() {
    m_rcLastBar = RECT{};
    auto price = m_engine->GetPriceSeries();
    const RECT plot = XPlot();
    if (!price || IsRectEmpty(&plot) || price->GetShown() <= 0) return;
    TAChartFrame frame;
    if (!m_engine->GetFrame(0, plot, &frame)) return;
    const int bar = price->GetVisibleEnd() - 1;
    const int x = frame.BarX(bar);
    const int half = static_cast<int>(frame.SlotWidth()) / 2 + 2;
    m_rcLastBar = RECT{std::max(x - half, static_cast<int>(m_rcPlot.left)), m_rcPlot.top,
                       std::min(x + half + 1, static_cast<int>(plot.right)), m_rcPlot.bottom};
}

void CTAChartWnd::CollectLastBarStrips(std::vector<RECT>* out) const {
    if (!out || IsRectEmpty(&m_rcLastBar)) return;
    auto price = m_engine->GetPriceSeries();
    const RECT plot = XPlot();
    TAChartFrame frame;
    if (!price || !m_engine->GetFrame(0, plot, &frame)) return;
    // The lines reach the newest bar from the one before it: their segment
    // and the pen's width on either side.
    const int bar = price->GetVisibleEnd() - 1;
    const int pen = std::max(m_engine->GetChartSettings().lineWidth, 1);
    int left = m_rcLastBar.left;
    if (bar - 1 >= frame.first) left = std::min(left, frame.BarX(bar - 1) - pen - 1);
    left = std::max(left, static_cast<int>(plot.left));
    for (int area = 0; area < kMaxAreas; ++area) {
        const RECT& a = m_rcArea[area];
        if (IsRectEmpty(&a) || m_areaSlot[area] >= kTANewsSlot) continue;
        RECT strip{left, std::min(a.top + CTAObj::kTitleHeight, a.bottom), m_rcLastBar.right, a.bottom};
        if (!IsRectEmpty(&strip)) out->push_back(strip);
    }
}
