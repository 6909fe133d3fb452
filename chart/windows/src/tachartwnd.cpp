// CTAChartWnd: construction, the title strip, the time axis and the plot,
// and the heights of the chart areas.
#include "chart/tachartwnd.h"

#include "chart/symbolnewspanel.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbarsdefs.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

IMPLEMENT_DYNCREATE(CTAChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CTAChartWnd, CTABaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_HSCROLL()
    ON_WM_SETCURSOR()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTipText)
    ON_MESSAGE(WM_SHOW_SYMBOL_BAR, OnSymbolBarDue)
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolTyped)
END_MESSAGE_MAP()

namespace {

// Gap between stacked areas.
constexpr int kAreaGap = 2;
// Font faces of the chart texts.
constexpr const char* kFace = "Noto Sans CJK TC";

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

} // namespace

CTAChartWnd::CTAChartWnd() : m_engine(std::make_unique<CTAObj>()), m_memDC(std::make_unique<CMemDC>()) {
    RegisterTAIndicators();
    for (int i = 0; i < kMaxAreas; ++i) {
        // High starts far below low, an inverted range that stands for no labels yet.
        m_labelHigh[i] = i == 0 ? -1e8 : -1e9;
        m_labelLow[i] = i == 0 ? 1e8 : 1e9;
    }
    m_scroll.cbSize = sizeof m_scroll;
    // The callback captures this, so the engine must not paint after the window object is gone;
    // the window owns the engine through m_engine.
    m_engine->SetBehindBarsPainter([this](CDC* dc, int chart) { DrawFiguresBehind(dc, chart); });
}

CTAChartWnd::~CTAChartWnd() { delete m_newsPanel; }

int CTAChartWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CTABaseWnd::OnCreate(cs) == -1) return -1;
    EnsureFonts();
    if (!CreateNewsPanel()) return -1;
    // The value and time captions of the drawing tools, hidden until a tool
    // places them at the price scale and the time axis.
    for (CToolYValueWnd** wnd : {&m_valueWnd, &m_timeWnd}) {
        auto* caption = new CToolYValueWnd;
        // Until Create succeeds the caption belongs to this loop, which is why it is deleted here;
        // the member is set only afterwards. Returning -1 makes the window's own creation fail.
        if (!caption->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, kValueCaptionId)) {
            delete caption;
            return -1;
        }
        *wnd = caption;
    }
    // The status mark in the title explains itself in a tip.
    EnableToolTips(TRUE);
    return 0;
}

void CTAChartWnd::OnDestroy() {
    // An open drag is committed while the window still exists: that stores the area ratios and
    // releases the mouse capture and the cursor clip, which would otherwise keep the cursor
    // confined.
    if (m_dragging) EndBorderDrag(TRUE);
    m_drMarks.CloseBalloon();
    m_engine->HideSignalTip();
    KillTimer(kCaptionTimer);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
    m_symbolBar.reset();
    if (CToolMgr* mgr = GetToolMgr()) mgr->OnPaneDestroyed(this);
    m_valueWnd = nullptr;
    m_timeWnd = nullptr;
    CWnd::OnDestroy();
}

void CTAChartWnd::EnsureFonts() {
    // m_titleFont stands for the whole font set, so a rebuild has to reset it first, as
    // OnFontChanged does.
    if (m_titleFont) return;
    const KChartViewSettings* s = GetModeData();
    // Without a usable text height the small font is 12 high, which makes the title and info fonts
    // 15. The negative heights passed to CreateFont ask for character height rather than cell
    // height.
    const int small = s && s->textHeight > 0 ? s->textHeight : 12;
    m_titleFont = std::make_unique<CFont>();
    m_titleFont->CreateFont(-(small + 3), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_smallFont = std::make_unique<CFont>();
    m_smallFont->CreateFont(-small, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The engine's title line in the larger size.
    m_infoFont = std::make_unique<CFont>();
    m_infoFont->CreateFont(-(small + 3), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The engine gets plain pointers to a font this window owns, so they must be taken back before
    // m_infoFont is reset.
    m_engine->SetInfoFonts(m_infoFont.get(), m_infoFont.get());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TEXTMETRIC tm{};
    CFont* old = dc.SelectObject(m_titleFont.get());
    dc.GetTextMetrics(&tm);
    // The measured heights drive CalcLayout; the minimums of 12 and 10 keep the strips usable if
    // the metrics come back as zero.
    m_titleHeight = std::max(static_cast<int>(tm.tmHeight), 12);
    dc.SelectObject(m_smallFont.get());
    dc.GetTextMetrics(&tm);
    m_smallHeight = std::max(static_cast<int>(tm.tmHeight), 10);
    dc.SelectObject(old);
}

BOOL CTAChartWnd::SupportsRequest(const TAChartRequest& request) {
    return request.kind == 258 && request.subKind == 32;
}

void CTAChartWnd::GetChartAreaRect(int area, RECT* out) {
    // For an area out of range the caller's rectangle is left as it was, so it should be
    // initialised beforehand.
    if (out && area >= 0 && area < kMaxAreas) *out = m_rcArea[area];
}

int CTAChartWnd::RecalcLayout() {
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects(FALSE);
    BOOL changed = FALSE;
    // m_span is 0 while there is no computed bar window, as after a failed load in ScrollBars, and
    // then there is nothing to recalculate.
    if (m_span > 0) CalcChartInfo(FALSE, &changed);
    Invalidate(FALSE);
    return 1;
}

void CTAChartWnd::OnFontChanged() {
    // The engine lets go of the fonts before they are destroyed. EnsureFonts then creates the new
    // set and hands it over again, and the symbol bar and news panel are given the new fonts after
    // that.
    m_engine->SetInfoFonts(nullptr, nullptr);
    m_infoFont.reset();
    m_titleFont.reset();
    m_smallFont.reset();
    EnsureFonts();
    if (m_symbolBar) m_symbolBar->SetBarFont(m_titleFont.get());
    if (m_newsPanel) {
        m_newsPanel->SetListFont(m_smallFont.get());
        m_newsPanel->OnFontChanged();
    }
    RecalcLayout();
}

int CTAChartWnd::GetSelectedArea() const {
    KChartViewSettings* s = GetModeData();
    return s ? s->selectedArea : 0;
}

int CTAChartWnd::GetAreaCount() const {
    int n = 0;
    for (const RECT& r : m_rcArea)
        if (!IsRectEmpty(&r)) ++n;
    // This counts visible areas, whereas m_areaTotal also counts a hidden main chart and the areas
    // behind a maximised one.
    return n;
}

int CTAChartWnd::AreaOfSlot(int slot) const {
    for (int i = 0; i < kMaxAreas; ++i)
        if (m_areaSlot[i] == slot && !IsRectEmpty(&m_rcArea[i])) return i;
    // A slot that is switched on but hidden behind a maximised area gives -1 as well, because its
    // rectangle is empty.
    return -1;
}

int CTAChartWnd::SlotOfArea(int area) const {
    // The result -1 means the main chart, an unused area or an index out of range; callers that
    // must tell them apart have to check the area first.
    return area >= 0 && area < kMaxAreas ? m_areaSlot[area] : -1;
}

CString CTAChartWnd::MakeSubChartKey(int slot, int area) const {
    KChartViewSettings* s = GetModeData();
    if (!s || slot < 0 || slot >= kTANewsSlot || slot >= static_cast<int>(s->chart.subs.size())) return "2";
    return SubChartKeyOf(s->chart.subs[static_cast<size_t>(slot)], area);
}

// ---- layout ------------------------------------------------------------------------------------

void CTAChartWnd::CalcLayout(const RECT& client) {
    // The title and axis heights below come from the font metrics, so the fonts must exist first.
    EnsureFonts();
    KChartViewSettings* s = GetModeData();
    // The entry bar of the active pane's chart stands at the title's start.
    if (IsActivePane()) PlaceSymbolBar();
    RECT rc = client;
    InflateRect(&rc, -2, -2);
    if (rc.right <= rc.left || rc.bottom <= rc.top) rc = RECT{};
    // Title strip.
    if (s && s->showTitle && !IsRectEmpty(&rc)) {
        int h = m_titleHeight + 4;
        // The shown symbol-entry bar gets the title row's room.
        if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
            CRect bar;
            m_symbolBar->GetWindowRect(&bar);
            h = std::max(h, bar.Height());
        }
        h = std::min(h, Height(rc));
        m_rcTitle = RECT{rc.left, rc.top, rc.right, rc.top + h};
        // Two pixels separate the title from the plot, and the clamp keeps the rest from turning
        // inside out in a low window.
        rc.top = std::min(rc.top + h + 2, rc.bottom);
    } else {
        m_rcTitle = RECT{};
    }
    CalcCaptionRect();
    // Time axis at the bottom, half a line and a line of the small font and
    // 2 pixels high; the engine's price scale is the right-hand strip of
    // every area.
    const int axis = std::min(m_smallHeight / 2 + m_smallHeight + 2, Height(rc));
    // With a small font 14 pixels high the axis takes 7 + 14 + 2 = 23 pixels, or whatever height
    // is left if that is less.
    m_rcTimeAxis = RECT{rc.left, rc.bottom - axis, rc.right, rc.bottom};
    rc.bottom = m_rcTimeAxis.top;
    m_rcPlot = rc.bottom > rc.top ? rc : RECT{};
    // The price axis: the engine's scale strip at the right of every area,
    // none while the settings' price-axis switch is off.
    m_engine->SetScaleWidth(s && !s->showPriceAxis ? 0 : CTAObj::kScaleWidth);
    // The strip is limited to the plot's width, so in a very narrow window it covers the plot
    // instead of reaching past its left edge.
    const int scale = std::min(m_engine->GetScaleWidth(), Width(m_rcPlot));
    m_rcPriceAxis = IsRectEmpty(&m_rcPlot) ? RECT{}
                                           : RECT{m_rcPlot.right - scale, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom};
}

// Needs m_rcPlot from CalcLayout. It maps areas to slots, picks the areas present, turns the
// stored ratios into heights (or falls back to a default split) and stacks the rectangles. With
// forceRatios the resulting heights are written back to the settings as ratios.
void CTAChartWnd::CalcAreaRects(BOOL forceRatios) {
    for (int i = 0; i < kMaxAreas; ++i) {
        m_rcArea[i] = RECT{};
        m_areaSlot[i] = -1;
    }
    m_rcNews = RECT{};
    m_areaTotal = 1;
    KChartViewSettings* s = GetModeData();
    const int total = Height(m_rcPlot);
    if (!s) {
        // The panel is placed on the early returns too, so that it does not keep the rectangle of
        // an earlier layout.
        PlaceNewsPanel(m_rcNews);
        return;
    }
    // Area 0 is the main chart (empty without one), then one area per shown
    // sub-chart slot in order.
    std::vector<int> slots{-1};
    for (int i = 0; i < kTASubSlots; ++i)
        if (s->IsSubChartShown(i)) slots.push_back(i);
    const int areas = static_cast<int>(slots.size());
    // The main chart's entry is counted even when it is hidden, so area numbers stay the same and
    // SelectNextArea has to skip area 0 itself.
    m_areaTotal = areas;
    for (int k = 0; k < areas; ++k) m_areaSlot[k] = slots[static_cast<size_t>(k)];
    if (total <= 0) {
        PlaceNewsPanel(m_rcNews);
        return;
    }
    // With no sub chart shown the main chart appears whatever its setting, so one area is left to
    // fill the plot.
    const bool mainShown = s->IsMainChartShown() || areas == 1;
    // Without a main chart the first sub chart is the selected area at least.
    if (!mainShown && s->selectedArea == 0) {
        s->SetSelectedArea(1);
        if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    }
    std::vector<bool> present(static_cast<size_t>(areas), true);
    present[0] = mainShown;
    int maxIndex = -1;
    // In maximized, 0 is the main chart, n above 0 is slot n - 1 and a negative value is none. If
    // the area it names is not shown, maxIndex stays -1 and the normal split applies.
    if (s->maximized == 0 && mainShown) maxIndex = 0;
    for (int k = 1; k < areas && s->maximized > 0; ++k)
        if (slots[static_cast<size_t>(k)] == s->maximized - 1) maxIndex = k;
    const bool maximized = maxIndex >= 0;
    if (maximized)
        for (int k = 0; k < areas; ++k) present[static_cast<size_t>(k)] = k == maxIndex;
    int count = 0;
    for (bool p : present) count += p ? 1 : 0;
    const int freq = GetFreq();
    const auto stored = m_areaCount.find(freq);
    // The count is remembered per frequency, and a frequency met for the first time counts as
    // changed. A maximised layout is left out, since its count of 1 would make the return to the
    // normal view look like a change and discard the user's split.
    const bool countChanged = !maximized && (stored == m_areaCount.end() || stored->second != count);
    if (countChanged) m_areaCount[freq] = count;
    // Ratios refer to the height without the gaps: three areas in 404 pixels share 404 - 2 * 2 =
    // 400.
    const int h = total - kAreaGap * (count - 1);
    std::vector<int> heights(static_cast<size_t>(areas), 0);
    // Returns a reference into the settings, so assigning through it changes the stored ratio.
    auto ratioOf = [&](int k) -> double& {
        const int slot = slots[static_cast<size_t>(k)];
        return slot < 0 ? s->mainRatio : s->subRatio[slot];
    };
    auto weightOf = [&](int k) {
        const int slot = slots[static_cast<size_t>(k)];
        return slot < 0 ? s->mainHeight : s->subHeight[slot];
    };
    if (maximized) {
        heights[static_cast<size_t>(maxIndex)] = total;
    } else {
        int units = 0;
        for (int k = 0; k < areas; ++k)
            if (present[static_cast<size_t>(k)]) units += weightOf(k);
        if (units <= 0) units = h;
        double sum = 0.0;
        for (int k = 0; k < areas; ++k) {
            if (!present[static_cast<size_t>(k)]) continue;
            double& ratio = ratioOf(k);
            // A ratio of 0 means not set yet and is derived from the height weights; with weights
            // 2, 1 and 1 the first area gets 2 / 4 = 0.5.
            if (ratio <= 0.0) ratio = static_cast<double>(weightOf(k)) / units;
            sum += ratio;
            heights[static_cast<size_t>(k)] = static_cast<int>(ratio * h);
        }
        // Hidden areas lose their ratio, so that one shown again starts from its weight and not
        // from an outdated share.
        for (int i = 0; i < kTASubSlots; ++i)
            if (!s->IsSubChartShown(i)) s->subRatio[i] = 0.0;
        if (!mainShown) s->mainRatio = 0.0;
        // Shares that do not add up, an empty main chart or another area
        // count: the main chart twice as high as each sub chart.
        if (sum < 0.99 || sum > 1.01 || (mainShown && heights[0] <= 0) || countChanged) {
            const int subs = areas - 1;
            const int parts = subs + (mainShown ? 2 : 0);
            // The main chart counts as two parts: with h = 401 and two sub charts there are 4
            // parts, each sub chart gets 100 and the main chart takes the remaining 201.
            const int each = parts > 0 ? h / parts : 0;
            int used = 0;
            for (int k = 1; k < areas; ++k) {
                heights[static_cast<size_t>(k)] = each;
                used += each;
            }
            if (mainShown) {
                heights[0] = h - used;
            } else {
                // Without a main chart the leftover pixels go to the sub charts one by one from
                // the first: h = 302 over three gives 101, 101 and 100.
                for (int k = 1, rest = h - used; rest > 0 && subs > 0; k = k % subs + 1, --rest)
                    ++heights[static_cast<size_t>(k)];
            }
            forceRatios = TRUE;
        }
        // Otherwise the stored ratios stay untouched, so the rounding to whole pixels in repeated
        // resizes does not creep into them.
        if (forceRatios || mainShown != static_cast<bool>(m_lastMainShown)) {
            for (int k = 0; k < areas; ++k)
                if (present[static_cast<size_t>(k)])
                    ratioOf(k) = h > 0 ? static_cast<double>(heights[static_cast<size_t>(k)]) / h : 0.0;
        }
    }
    m_lastMainShown = mainShown;
    // Stack the areas from the top; the last one ends at the plot bottom.
    int top = m_rcPlot.top;
    int lastShown = -1;
    for (int k = 0; k < areas; ++k)
        if (present[static_cast<size_t>(k)]) lastShown = k;
    for (int k = 0; k < areas; ++k) {
        if (!present[static_cast<size_t>(k)]) continue;
        RECT& r = m_rcArea[k];
        r = RECT{m_rcPlot.left, top, m_rcPlot.right, top + heights[static_cast<size_t>(k)]};
        // The truncated heights can add up to a few pixels less than the plot; the last area takes
        // these up.
        if (k == lastShown || r.bottom > m_rcPlot.bottom) r.bottom = m_rcPlot.bottom;
        // An area with no height becomes an empty rectangle, the mark the other methods use for
        // not shown, and adds no gap.
        if (r.bottom <= r.top) r = RECT{};
        if (!IsRectEmpty(&r)) top = r.bottom + kAreaGap;
    }
    const int news = AreaOfSlot(kTANewsSlot);
    if (news >= 0) m_rcNews = m_rcArea[news];
    PlaceNewsPanel(m_rcNews);
}

void CTAChartWnd::StoreAreaRatios() {
    KChartViewSettings* s = GetModeData();
    // A maximised area fills the plot alone; storing its share would overwrite the split to return
    // to.
    if (!s || s->IsAreaMaximized()) return;
    const int count = GetAreaCount();
    // The same base as in CalcAreaRects, gaps excluded, so the stored ratios add up to about 1 and
    // pass its check for 0.99 to 1.01 in the next layout.
    const int h = Height(m_rcPlot) - kAreaGap * (count - 1);
    if (h <= 0) return;
    for (int i = 0; i < kMaxAreas; ++i) {
        if (IsRectEmpty(&m_rcArea[i])) continue;
        const double ratio = static_cast<double>(Height(m_rcArea[i])) / h;
        if (m_areaSlot[i] < 0) s->mainRatio = ratio;
        else s->subRatio[m_areaSlot[i]] = ratio;
    }
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
}

// The engine's rectangle of the main chart: the area with the engine's own
// time-axis strip below it, which the sub charts and the window's time axis
// cover.
RECT CTAChartWnd::MainEngineRect() const {
    // With the main chart hidden the area is empty, and the result, though it gains height, still
    // has no width.
    RECT r = m_rcArea[0];
    r.bottom += CTAObj::kAxisHeight;
    return r;
}

// The areas share the plot's left and right edges, so the first shown one gives the horizontal
// range of the bars for the whole stack. Its top and bottom describe that area alone.
RECT CTAChartWnd::XPlot() const {
    for (const RECT& area : m_rcArea) {
        if (IsRectEmpty(&area)) continue;
        RECT r = area;
        r.top = std::min(r.top + CTAObj::kTitleHeight, r.bottom);
        r.right = std::max(r.right - m_engine->GetScaleWidth(), r.left);
        return r;
    }
    return RECT{};
}

// ---- logging ----------------------------------------------------------------------------------

CString CTAChartWnd::SymbolIdForLog() const {
    CStockKey* key = GetStockKey();
    // Without a key the log gets an empty text, so callers need no check of their own.
    return key ? key->GetID() : CString();
}

void CTAChartWnd::Log(const char* format, ...) const {
    // One log object, created on the first call, serves every chart window.
    static CQVLog log("TAChartWnd");
    va_list args;
    va_start(args, format);
    // The arguments are passed on unchecked, printf style, so their types must match the format.
    log.WriteV(QVLOG_INFO, format, args);
    va_end(args);
}
