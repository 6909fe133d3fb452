// The relative-performance chart of a warrant analysis: a colour tab strip
// of two tabs over the performance chart of the chart kit.
#include "panes/quotelist/effectchartwnd.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "chart/perfchart.h"
#include "common/symbol/symbolinput.h"
#include "dizi/qvtooltip.h"
#include "panes/quotelist/quotepanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kIdsTabLines = 41070;     // 相對績效
constexpr UINT kIdsTabBars = 41071;      // 獲利率
constexpr UINT kIdsPointTip = 40147;     // underlying price and return rate of a point
constexpr UINT kIdsBarTip = 40148;       // a bar's symbol and return rate
constexpr UINT kIdsBarTipNone = 40150;   // a bar's symbol without a value
constexpr UINT kIdsXTitle = 41055;
constexpr UINT kIdsYTitle = 40149;
// The strip takes client rows 4 to 20, which leaves row 0 free for the line DrawContents draws
// across the top.
constexpr int kTabStripTop = 4;
constexpr int kTabStripHeight = 17;

CString Loaded(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Case is ignored, so "03001.tw" finds the series stored as "03001.TW".
bool SameSymbol(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// NaN and infinite values count as missing too, because one of them would spoil the minimum and
// maximum the axis ticks are made from.
bool Missing(double v) { return v == QV_MISSING_DBL || !std::isfinite(v); }

// The code part of a symbol id ("03001.TW" -> "03001").
CString CodeOf(const CString& id) {
    // The last dot counts, and an id that starts with its only dot or has none comes back whole.
    const int dot = id.ReverseFind('.');
    return dot > 0 ? id.Left(dot) : id;
}

// Sorts a copy, so the stored order stays as it was handed in. PrepareBars depends on that order
// when it takes a series' middle point.
std::vector<std::pair<double, double>> SortedByX(const CEffectSeries& s) {
    CEffectSeries copy = s;
    copy.SortPoints(CEffectSeries::Order::XAscending);
    return copy.points;
}

} // namespace

void CEffectSeries::SortPoints(Order order) {
    auto less = [order](const std::pair<double, double>& a, const std::pair<double, double>& b) {
        switch (order) {
        case Order::XAscending: return a.first < b.first;
        case Order::XDescending: return a.first > b.first;
        case Order::YAscending: return a.second < b.second;
        case Order::YDescending: return a.second > b.second;
        }
        // An order outside the four ranks no point before another, so the stable sort then leaves
        // the points as they are.
        return false;
    };
    // Points with equal keys keep their relative order.
    std::stable_sort(points.begin(), points.end(), less);
}

IMPLEMENT_DYNCREATE(CEffectChartWnd, CWnd)

BEGIN_MESSAGE_MAP(CEffectChartWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
    ON_CONTROL(CQVTabCtrl::kTabChosen, CEffectChartWnd::kTabStripId, OnTabChange)
    ON_COMMAND(CEffectChartWnd::kCmdIgnored, OnIgnoredCommand)
END_MESSAGE_MAP()

CEffectChartWnd::CEffectChartWnd() : m_pChart(std::make_unique<CPerformanceChart>()) {}

// Defined here, where the chart and tip classes are complete types, as the unique_ptr members need
// that to delete them.
CEffectChartWnd::~CEffectChartWnd() = default;

// The tab strip is required: if it cannot be made, -1 makes the creation of this window fail. It
// starts with an empty rectangle and gets its place in OnSize.
int CEffectChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTabStripId)) return -1;
    // Without a tip control the chart works on, only without tips.
    try {
        auto tips = std::make_unique<CQVToolTip>();
        // The pointer is kept only after a successful Create, so the tip methods can take a null
        // pointer to mean that there are no tips.
        if (tips->Create(this, 0)) m_pToolTip = std::move(tips);
    } catch (...) {
    }
    return 0;
}

// The tools are removed while this window's handle is still valid, then the tip window goes, then
// its object. The base handler runs last.
void CEffectChartWnd::OnDestroy() {
    if (m_pToolTip) {
        m_pToolTip->ClearAllToolTip(this);
        if (m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
        m_pToolTip.reset();
    }
    if (m_tabs.GetSafeHwnd()) m_tabs.DestroyWindow();
    CWnd::OnDestroy();
}

// ---- what the pane hands in ----

void CEffectChartWnd::SetupTabs() {
    // Fills the strip anew and selects m_nTab, so a tab set through SetTab before the strip
    // existed shows up here. Tab 0 is the line chart and tab 1 the bar chart throughout this
    // class.
    if (!m_tabs.GetSafeHwnd()) return;
    m_tabs.RemoveAllTabs();
    m_tabs.InsertTab(0, Loaded(kIdsTabLines));
    m_tabs.InsertTab(1, Loaded(kIdsTabBars));
    m_tabs.SetCurSel(m_nTab, FALSE);
    ApplyTabStripScheme(m_tabs, GetParent() ? GetParent() : this);
    m_tabs.ShowRotateButton(FALSE);
}

// Any number but 0 and 1 becomes 0. The call also works before the window exists: the tab and
// chart mode are stored, while Layout returns at once and nothing is invalidated.
void CEffectChartWnd::SetTab(int tab) {
    if (tab != 0 && tab != 1) tab = 0;
    // Chosen without a notice: the pane calls this from its settings.
    if (m_tabs.GetSafeHwnd()) m_tabs.SetCurSel(tab, FALSE);
    m_nTab = tab;
    m_pChart->SetMode(tab);
    Layout();
    if (m_hWnd) Invalidate(FALSE);
}

// Runs when the strip reports a choice, unlike SetTab. Any selection other than 1, including none
// at all, counts as tab 0.
void CEffectChartWnd::OnTabChange() {
    SetAxisTitles(Loaded(kIdsXTitle), Loaded(kIdsYTitle));
    const int sel = m_tabs.GetCurSel();
    m_nTab = sel == 1 ? 1 : 0;
    // Only a parent that is a CQuotePaneWnd is told of the new tab; with another parent or none
    // the change stays in this window.
    if (auto* pane = DYNAMIC_DOWNCAST(CQuotePaneWnd, GetParent())) pane->SetEffectTab(m_nTab);
    m_pChart->SetMode(m_nTab);
    Layout();
    if (m_hWnd) Invalidate(FALSE);
}

// Builds a font of this window's own from the source's LOGFONT, so the caller may destroy its font
// afterwards. A null, empty or unreadable source leaves the target as it was.
void CEffectChartWnd::CopyFont(CFont& target, CFont* source) {
    LOGFONT lf{};
    if (!source || !source->GetSafeHandle() || !source->GetObject(sizeof lf, &lf)) return;
    // The old font has to go first, since CreateFontIndirect attaches its handle to an object that
    // must be empty.
    target.DeleteObject();
    target.CreateFontIndirect(&lf);
}

void CEffectChartWnd::SetTitleFont(CFont* font) { CopyFont(m_titleFont, font); }

void CEffectChartWnd::SetChartFont(CFont* font) {
    if (!font) return;
    CopyFont(m_chartFont, font);
    // The strip gets the member copy, so it does not depend on the lifetime of the caller's font.
    if (m_tabs.GetSafeHwnd()) m_tabs.SetTabFont(&m_chartFont, TRUE);
}

void CEffectChartWnd::SetThirdFont(CFont* font) { CopyFont(m_thirdFont, font); }

// The single setters neither lay out nor repaint, so both are done once here after all three fonts
// are in place. The strip's handle is read after SetChartFont, which may have replaced it.
void CEffectChartWnd::SetFonts(CFont* title, CFont* chart, CFont* third) {
    SetTitleFont(title);
    SetChartFont(chart);
    SetThirdFont(third);
    if (m_tabs.GetSafeHwnd())
        m_tabs.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_chartFont.GetSafeHandle()), TRUE);
    Layout();
    if (m_hWnd) Invalidate(FALSE);
}

// Falls back to the stock GUI font until a chart font is set. FromHandle may return a temporary
// object, so use the result at once and do not store it.
CFont* CEffectChartWnd::ChartFont() {
    if (m_chartFont.GetSafeHandle()) return &m_chartFont;
    return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

// The fallback runs from the title font to the chart font to the stock font.
CFont* CEffectChartWnd::TitleFont() { return m_titleFont.GetSafeHandle() ? &m_titleFont : ChartFont(); }

void CEffectChartWnd::SetColors(COLORREF back, COLORREF colour2, COLORREF text, COLORREF colour4) {
    m_crBack = back;
    m_crColour2 = colour2;
    m_crText = text;
    m_crColour4 = colour4;
    // The strip is a child window with its own painting, so it needs its scheme applied and its
    // own Invalidate.
    if (m_tabs.GetSafeHwnd()) {
        ApplyTabStripScheme(m_tabs, GetParent() ? GetParent() : this);
        m_tabs.Invalidate(FALSE);
    }
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::SetChartColors(const CEffectChartColors& colours) {
    m_chartColours = colours;
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::ClearSeries() { m_series.clear(); }

// Neither this nor ClearSeries repaints, and duplicates are not looked for. The order of the calls
// becomes the order of lines and bars.
void CEffectChartWnd::AddSeries(const CEffectSeries& series) { m_series.push_back(series); }

// Replaces the first series with the same symbol, or the same index when bySymbol is false, and
// appends if there is none. The whole record is overwritten, colour included, and the caller has
// to trigger the repaint.
void CEffectChartWnd::UpdateSeries(const CEffectSeries& series, BOOL bySymbol) {
    for (CEffectSeries& s : m_series)
        if (bySymbol ? SameSymbol(s.symbol, series.symbol) : s.index == series.index) {
            s = series;
            return;
        }
    m_series.push_back(series);
}

// Only the first series with the symbol changes, and an unknown symbol is ignored. A colour of -1
// makes the series use the text colour when it is drawn.
void CEffectChartWnd::SetSeriesColor(const CString& symbol, COLORREF colour) {
    for (CEffectSeries& s : m_series)
        if (SameSymbol(s.symbol, symbol)) {
            s.colour = colour;
            return;
        }
}

// An empty symbol clears the selection, as IsSelected then matches nothing. The first highlight
// colours the selected line or bar, the second goes to the markers.
void CEffectChartWnd::SetSelection(const CString& symbol, COLORREF highlight, COLORREF highlight2) {
    m_strSelected = symbol;
    m_crHighlight = highlight;
    m_crHighlight2 = highlight2;
    if (m_hWnd) Invalidate(FALSE);
}

// Title slot 1 holds the y title, which GetYTitle reads back; slot 0 is kept empty whatever the
// caller passes.
void CEffectChartWnd::SetAxisTitles(const CString& xTitle, const CString& yTitle) {
    (void)xTitle;
    m_pChart->SetTitle("", 0);
    m_pChart->SetTitle(yTitle, 1);
}

const CString& CEffectChartWnd::GetYTitle() const { return m_pChart->GetTitle(1); }

// ---- layout and painting ----

void CEffectChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty window keeps its last layout, so there is nothing to redo when it comes
    // back at the same size.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    if (m_tabs.GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_tabs.MoveWindow(client.left, client.top + kTabStripTop, client.Width(), kTabStripHeight, TRUE);
        m_tabs.ShowWindow(SW_SHOWNA);
    }
    Layout();
    Invalidate(FALSE);
}

// Derives m_plotRect from the lower edge of the tabs and needs an existing, non-empty window.
// DrawChart relies on the rectangle at every paint.
void CEffectChartWnd::Layout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(TitleFont());
    // Used when there is no strip: it ends at 4 + 17 = 21, so the plot starts at 26.
    CRect tabs(client.left, client.top, client.right, client.top + kTabStripTop + kTabStripHeight);
    if (m_tabs.GetSafeHwnd()) {
        tabs = m_tabs.GetTabListRect();
        // The list rectangle is in the strip's coordinates and is needed in this window's.
        m_tabs.MapWindowPoints(this, &tabs);
    }
    m_plotRect = client;
    // In a very low window the top stops at the client's bottom, giving an empty plot rather than
    // an inverted one.
    m_plotRect.top = std::min<LONG>(tabs.bottom + 5, client.bottom);
    // Measured in the title font here; every paint lays the chart out again
    // in the chart font it draws with.
    m_pChart->Layout(&dc, m_plotRect);
    dc.SelectObject(old);
}

// OnPaint copies a bitmap over the whole client area, so erasing first would only cause flicker.
BOOL CEffectChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CEffectChartWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    // At least one by one pixel, so that an empty client area still gets a usable bitmap.
    bmp.CreateCompatibleBitmap(&dc, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    // The drawing has to come first: it fills the tip rectangles and texts that ApplyTips hands to
    // the control.
    DrawContents(&mem);
    ApplyTips();
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before its destructor runs, as a selected bitmap cannot be
    // deleted.
    mem.SelectObject(oldBmp);
}

// Draws the chart and then the strip on a DC whose mapping the caller has set, with scale in
// percent. Unlike OnPaint it leaves the tools of the tip control alone.
void CEffectChartWnd::DrawTo(CDC* dc, int scale) {
    if (!dc) return;
    DrawContents(dc);
    if (!m_tabs.GetSafeHwnd()) return;
    CRect r;
    m_tabs.GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint origin = dc->GetViewportOrg();
    // The strip draws from its own origin, so the viewport is moved to its place. Viewport origins
    // are in device units, hence the scale: a strip at top 4 with scale 300 moves down by 12.
    dc->SetViewportOrg(origin.x + r.left * scale / 100, origin.y + r.top * scale / 100);
    m_tabs.PrintTabs(dc);
    dc->SetViewportOrg(origin);
}

void CEffectChartWnd::DrawContents(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crBack);
    // A rectangle one pixel high comes out as a single line along the top edge.
    dc->Draw3dRect(CRect(client.left, client.top, client.right, client.top + 1), m_crText, m_crText);
    // This first selection keeps the DC's original font for the end; the chart itself is drawn in
    // the chart font selected below.
    CFont* oldFont = dc->SelectObject(TitleFont());
    const COLORREF oldBk = dc->SetBkColor(m_crBack);
    const COLORREF oldText = dc->SetTextColor(m_crText);
    dc->SelectObject(ChartFont());
    DrawChart(dc);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
    dc->SelectObject(oldFont);
}

// Rebuilds the lists that the mouse and tip code reads, together with the picture they belong to.
// They are emptied first, so a chart that cannot be drawn leaves no name to hover over and no tip.
void CEffectChartWnd::DrawChart(CDC* dc) {
    m_barSymbols.clear();
    m_barValues.clear();
    m_nameRects.clear();
    m_tipRects.clear();
    m_tipTexts.clear();
    // The axes give up room to their labels as the items arrive, so the
    // chart object is laid out afresh on the plot rectangle each time.
    m_pChart->SetMode(m_nTab);
    m_pChart->Layout(dc, m_plotRect);
    const bool ready = m_nTab == 0 ? PrepareLines(dc) : PrepareBars(dc);
    if (!ready) return;
    DrawLayers(dc);
    if (m_nTab == 0) {
        // The line chart gives tips only to the points of the selected series.
        if (!m_strSelected.IsEmpty()) AddPointToolTips(m_strSelected);
        return;
    }
    m_nameRects = m_pChart->GetXLabelRects();
    // The hovered bar may be left over from a longer list, so it is checked against the names just
    // laid out.
    if (m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_nameRects.size())) {
        const RECT& n = m_nameRects[static_cast<size_t>(m_nHoverBar)];
        // Top and bottom are equal, so the border shrinks to an underline below the hovered name.
        CDrawFunc::DrawChartBorder(dc, CRect(n.left, n.bottom, n.right, n.bottom),
                                   m_chartColours.colours[CEffectChartColors::kXAxis], 1);
    }
    AddBarToolTips();
}

bool CEffectChartWnd::IsSelected(const CString& symbol) const {
    return !m_strSelected.IsEmpty() && SameSymbol(symbol, m_strSelected);
}

// Hands every series to the chart, sorted by x, and sets both axes. False means there is no series
// or no point at all, and DrawChart then draws no layers.
bool CEffectChartWnd::PrepareLines(CDC* dc) {
    CPerformanceChart& chart = *m_pChart;
    chart.Reset();
    if (m_series.empty()) return false;
    std::vector<ChartSeriesRec> items;
    int highlighted = -1;
    double lo = 0, hi = 0;
    bool any = false;
    std::vector<double> xs;
    bool haveXs = false;
    for (const CEffectSeries& s : m_series) {
        ChartSeriesRec r;
        r.Index = static_cast<double>(items.size());
        // A colour of -1 stands for none set.
        r.Color = s.colour == static_cast<COLORREF>(-1) ? m_crText : s.colour;
        for (const auto& p : SortedByX(s)) {
            r.Points.push_back(ChartPair{p.first, p.second});
            // A missing value stays in the point list but does not count towards the range.
            if (Missing(p.second)) continue;
            // The first real value starts both ends, so values from 3 to 5 give that range and not
            // 0 to 5.
            lo = any ? std::min(lo, p.second) : p.second;
            hi = any ? std::max(hi, p.second) : p.second;
            any = true;
        }
        // The x values come from the first series that has points; the others add none.
        if (!haveXs && !s.points.empty()) {
            for (const auto& p : SortedByX(s)) xs.push_back(p.first);
            haveXs = true;
        }
        if (IsSelected(s.symbol)) {
            r.Emphasis = true;
            r.Color = m_crHighlight;
            // The size before push_back is the index this item is about to get.
            highlighted = static_cast<int>(items.size());
        }
        items.push_back(std::move(r));
    }
    if (xs.empty()) return false;
    chart.SetLayerData(items, highlighted, m_chartColours.colours[CEffectChartColors::kPlotBorder]);
    std::vector<double> range{lo, hi};
    // Without a single real value the ticks are made for 0 to 1.
    if (!any) range = {0.0, 1.0};
    chart.SetYValues(dc, chartkit::CalcNiceTicks(range, 5, 5));
    chart.SetXValues(dc, xs);
    return true;
}

// Makes one bar per series that is not excluded. Bars, labels, m_barSymbols and m_barValues grow
// together, so index k means the same bar in all four. The value is the middle point in stored
// order, points[10] of 21, or missing for a series without points.
bool CEffectChartWnd::PrepareBars(CDC* dc) {
    CPerformanceChart& chart = *m_pChart;
    chart.Reset();
    if (m_series.empty()) return false;
    std::vector<ChartSeriesRec> bars;
    std::vector<CString> labels;
    std::vector<double> values;
    int highlighted = -1;
    for (const CEffectSeries& s : m_series) {
        // BarToSeriesIndex skips the same series; if the two tests differed, a click would reach
        // the wrong symbol.
        if (IsExcluded(s.symbol)) continue;
        ChartSeriesRec r;
        r.Index = static_cast<double>(bars.size());
        // The middle point: the current price's of the 21 the pane hands in.
        r.Value = s.points.empty() ? QV_MISSING_DBL : s.points[s.points.size() / 2].second;
        r.Color = s.colour == static_cast<COLORREF>(-1) ? m_crText : s.colour;
        if (IsSelected(s.symbol)) {
            r.Emphasis = true;
            r.Color = m_crHighlight;
            highlighted = static_cast<int>(bars.size());
        }
        // The symbol's name; a symbol the table does not hold keeps its
        // code, so that its bar still has a name to point at.
        r.Name = SymbolTableText(2, s.symbol);
        if (r.Name.IsEmpty()) r.Name = CodeOf(s.symbol);
        labels.push_back(r.Name);
        if (!Missing(r.Value)) values.push_back(r.Value);
        m_barSymbols.push_back(s.symbol);
        m_barValues.push_back(r.Value);
        bars.push_back(std::move(r));
    }
    chart.SetLayerData(bars, highlighted, m_chartColours.colours[CEffectChartColors::kPlotBorder]);
    double lo = 0, hi = 0;
    // The range can be read only after the layer data is set. Its two ends also keep the list from
    // being empty when every bar lacks a value.
    chart.GetLayerYRange(&lo, &hi);
    values.push_back(lo);
    values.push_back(hi);
    chart.SetYValues(dc, chartkit::CalcNiceTicks(values, 5, 5));
    chart.SetXCategories(dc, labels);
    return true;
}

// Later calls paint over earlier ones, so the background comes first, the data lies over the grid,
// and the border and markers end on top. Vertical grid lines belong to the line chart only.
void CEffectChartWnd::DrawLayers(CDC* dc) {
    CPerformanceChart& chart = *m_pChart;
    const COLORREF* col = m_chartColours.colours;
    chart.DrawBackground(dc, col[CEffectChartColors::kPlotBack]);
    chart.DrawYAxis(dc, col[CEffectChartColors::kYAxis]);
    chart.DrawYGrid(dc, col[CEffectChartColors::kGrid]);
    chart.DrawXAxis(dc, col[CEffectChartColors::kXAxis]);
    if (m_nTab == 0) chart.DrawXGrid(dc, col[CEffectChartColors::kGrid]);
    chart.DrawLayer(dc);
    chart.DrawBorder(dc, col[CEffectChartColors::kPlotBorder]);
    chart.DrawMarkers(dc, m_crHighlight2);
}

// ---- tips ----

CString CEffectChartWnd::SymbolTableText(int kind, const CString& symbol) {
    // Without a stock manager or a symbol the text stays empty, which callers treat as unknown.
    CString text;
    if (g_pStockMgr && !symbol.IsEmpty()) g_pStockMgr->LookUpSymbolText(kind, symbol.GetString(), "", text);
    return text;
}

CString CEffectChartWnd::SymbolCaption(const CString& symbol) {
    // A symbol the table does not know keeps its (empty) name; a known one
    // is shown as "name(id)".
    if (SymbolTableText(1, symbol).IsEmpty()) return SymbolTableText(2, symbol);
    return GetSymbolCaption(symbol, CString(), TRUE, FALSE);
}

// A plain substring search in upper case: the id counts as excluded wherever it occurs in the
// text. An empty id or an empty text excludes nothing.
bool CEffectChartWnd::IsExcluded(const CString& symbol) const {
    if (symbol.IsEmpty() || m_strExcluded.IsEmpty()) return false;
    CString codes = m_strExcluded, id = symbol;
    codes.MakeUpper();
    id.MakeUpper();
    return codes.Find(id) >= 0;
}

// Counts only the series that have a bar. With the second of three series excluded, bar 1 is
// series 2; a bar beyond the last gives -1.
int CEffectChartWnd::BarToSeriesIndex(int bar) const {
    if (bar < 0) return -1;
    int k = 0;
    for (size_t i = 0; i < m_series.size(); ++i) {
        if (IsExcluded(m_series[i].symbol)) continue;
        if (k++ == bar) return static_cast<int>(i);
    }
    return -1;
}

// Pairs the chart's hit rectangles with the points by position, in x order and without missing
// values, up to the end of the shorter list.
void CEffectChartWnd::AddPointToolTips(const CString& symbol) {
    if (!m_pToolTip) return;
    const CEffectSeries* found = nullptr;
    for (const CEffectSeries& s : m_series)
        if (SameSymbol(s.symbol, symbol)) {
            found = &s;
            break;
        }
    if (!found) return;
    const CString format = Loaded(kIdsPointTip);
    const CString caption = SymbolCaption(symbol);
    std::vector<std::pair<double, double>> points;
    for (const auto& p : SortedByX(*found))
        if (!Missing(p.first) && !Missing(p.second)) points.push_back(p);
    const std::vector<RECT> rects = m_pChart->GetHitRects();
    for (size_t i = 0; i < rects.size() && i < points.size(); ++i) {
        CString text;
        // The loaded format must take two doubles, x first and then y.
        text.Format(format.GetString(), points[i].first, points[i].second);
        m_tipRects.push_back(rects[i]);
        m_tipTexts.push_back(caption + " " + text);
    }
}

void CEffectChartWnd::AddBarToolTips() {
    if (!m_pToolTip) return;
    // Two rectangles per bar, the second the bar's own.
    const std::vector<RECT> rects = m_pChart->GetHitRects();
    // Bar 0 uses rectangle 1, bar 1 rectangle 3; the loop ends when either list runs out.
    for (size_t k = 0; k < m_barSymbols.size() && 2 * k + 1 < rects.size(); ++k) {
        CString text;
        const CString caption = SymbolCaption(m_barSymbols[k]);
        if (Missing(m_barValues[k]))
            text.Format(Loaded(kIdsBarTipNone).GetString(), caption.GetString());
        else
            text.Format(Loaded(kIdsBarTip).GetString(), caption.GetString(), m_barValues[k]);
        m_tipRects.push_back(rects[2 * k + 1]);
        m_tipTexts.push_back(text);
    }
}

// Replaces all tools after each paint, since the rectangles move with the layout. The ids start at
// 1.
void CEffectChartWnd::ApplyTips() {
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    m_pToolTip->ClearAllToolTip(this);
    for (size_t i = 0; i < m_tipRects.size() && i < m_tipTexts.size(); ++i)
        m_pToolTip->AddRectTool(this, m_tipTexts[i], &m_tipRects[i], static_cast<UINT_PTR>(i + 1));
}

// ---- mouse ----

void CEffectChartWnd::SetHover(int bar) {
    // Mouse moves within the same name end here, without a repaint.
    if (bar == m_nHoverBar) return;
    auto invalidate = [this](int k) {
        if (k < 0 || k >= static_cast<int>(m_nameRects.size())) return;
        CRect r(m_nameRects[static_cast<size_t>(k)]);
        // The underline lies on the rectangle's bottom edge, which the rectangle itself does not
        // include.
        r.bottom += 2;
        if (m_hWnd) InvalidateRect(&r, FALSE);
    };
    // The old name is invalidated before the index changes and the new one after it, so one
    // underline goes and the other appears.
    invalidate(m_nHoverBar);
    m_nHoverBar = bar;
    invalidate(m_nHoverBar);
}

void CEffectChartWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_nTab == 1 && !m_nameRects.empty()) {
        // Leave tracking lasts for one WM_MOUSELEAVE, so it is requested once per visit. After a
        // failed request the flag stays false and the next move tries again.
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 1};
            m_bTracking = TrackMouseEvent(&tme) != FALSE;
        }
        int found = -1;
        for (size_t k = 0; k < m_nameRects.size(); ++k)
            if (CRect(m_nameRects[k]).PtInRect(point)) {
                found = static_cast<int>(k);
                break;
            }
        // Tested before SetHover, which overwrites m_nHoverBar. Moving off the names repaints the
        // whole axis.
        if (found < 0 && m_nHoverBar >= 0 && m_hWnd) {
            const RECT axis = m_pChart->GetXAxisRect();
            InvalidateRect(&axis, FALSE);
        }
        SetHover(found);
    }
    CWnd::OnMouseMove(flags, point);
}

void CEffectChartWnd::OnMouseLeave() {
    m_bTracking = false;
    if (m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_nameRects.size())) SetHover(-1);
}

// Sends the hovered bar's symbol text to the parent in the WPARAM. The copy keeps the text alive
// even if the parent rebuilds the series while handling the message; the pointer is good only
// during the call.
void CEffectChartWnd::SendBarMessage(UINT msg, LPARAM lParam) {
    const int series = BarToSeriesIndex(m_nHoverBar);
    CWnd* parent = GetParent();
    if (series < 0 || !parent) return;
    const CString symbol = m_series[static_cast<size_t>(series)].symbol;
    parent->SendMessage(msg, reinterpret_cast<WPARAM>(symbol.GetString()), lParam);
}

// The hovered name decides which symbol is meant, so a click elsewhere in the chart sends nothing.
void CEffectChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (m_nTab == 1 && m_nHoverBar >= 0) SendBarMessage(kMsgSelectSymbol, 0);
    CWnd::OnLButtonDown(flags, point);
}

// Windows delivers a button-down before the double-click, so the parent gets the select message
// first and then the open message.
void CEffectChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_nTab == 1 && m_nHoverBar >= 0) SendBarMessage(kMsgOpenSymbol, 0);
    CWnd::OnLButtonDblClk(flags, point);
}

void CEffectChartWnd::OnRButtonUp(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Each coordinate keeps its low 16 bits, so -5 on a monitor left of the primary travels as
    // 65531 and the receiver must read it back as signed.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    CWnd* parent = GetParent();
    if (!parent) return CWnd::OnRButtonUp(flags, point);
    // Over a bar's name the parent gets the symbol menu request, elsewhere a general
    // WM_CONTEXTMENU. The base handler is skipped in both cases, as the default handling would
    // send another WM_CONTEXTMENU.
    if (m_nTab == 1 && m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_barSymbols.size()))
        SendBarMessage(kMsgSymbolMenu, at);
    else
        parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), at);
}
