// The warrant chart of a warrant analysis: a tab strip of two pages over the
// performance chart of the chart kit.
#include "panes/quotelist/effectchartwnd.h"

#include "chart/perfchart.h"
#include "common/symbolinput.h"
#include "dizi/qvtooltip.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kIdsPageCurves = 41070;
constexpr UINT kIdsPageValues = 41071;
constexpr UINT kIdsPointTip = 40147;     // base price and value of a point
constexpr UINT kIdsBarTip = 40148;       // a bar's symbol and value
constexpr UINT kIdsBarTipNone = 40150;   // a bar's symbol without a value

CString Loaded(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

bool SameSymbol(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// The code part of a symbol id ("03001.TW" -> "03001").
CString CodeOf(const CString& id) {
    const int dot = id.ReverseFind('.');
    return dot > 0 ? id.Left(dot) : id;
}

// Lighter or darker by `step` on each channel, for the chosen tab.
COLORREF Shade(COLORREF c, int step) {
    auto ch = [&](int v) { return std::clamp(v + step, 0, 255); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

} // namespace

void WarrantCurve::SortPoints(Order order) {
    auto less = [order](const std::pair<double, double>& a, const std::pair<double, double>& b) {
        switch (order) {
        case Order::XAscending: return a.first < b.first;
        case Order::XDescending: return a.first > b.first;
        case Order::YAscending: return a.second < b.second;
        case Order::YDescending: return a.second > b.second;
        }
        return false;
    };
    std::stable_sort(points.begin(), points.end(), less);
}

IMPLEMENT_DYNAMIC(CEffectChartWnd, CWnd)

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
END_MESSAGE_MAP()

CEffectChartWnd::CEffectChartWnd() : m_pChart(std::make_unique<CPerformanceChart>()) {}

CEffectChartWnd::~CEffectChartWnd() = default;

int CEffectChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    InitPages();
    // Without a tip control the chart works on, only without tips.
    auto tips = std::make_unique<CQVToolTip>();
    if (tips->Create(this, TTS_ALWAYSTIP)) m_pToolTip = std::move(tips);
    return 0;
}

void CEffectChartWnd::OnDestroy() {
    if (m_pToolTip) {
        m_pToolTip->ClearAllToolTip(this);
        if (m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
        m_pToolTip.reset();
    }
    CWnd::OnDestroy();
}

CString CEffectChartWnd::SymbolCaption(const CString& symbol) {
    const CString name = GetSymbolCaption(symbol);
    return name.IsEmpty() || name == symbol ? CodeOf(symbol) : name;
}

bool CEffectChartWnd::IsExcluded(const CString& symbol) const {
    if (symbol.IsEmpty() || m_strUnderlyingCodes.IsEmpty()) return false;
    CString codes = m_strUnderlyingCodes, id = symbol;
    codes.MakeUpper();
    id.MakeUpper();
    return codes.Find(id) >= 0;
}

void CEffectChartWnd::ApplyTips() {
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    m_pToolTip->ClearAllToolTip(this);
    for (size_t i = 0; i < m_tipRects.size() && i < m_tipTexts.size(); ++i)
        m_pToolTip->AddRectTool(this, m_tipTexts[i], &m_tipRects[i], static_cast<UINT_PTR>(i + 1));
}

void CEffectChartWnd::SetHover(int bar) {
    if (bar == m_nHoverBar) return;
    auto invalidate = [this](int k) {
        if (k < 0 || k >= static_cast<int>(m_nameRects.size())) return;
        CRect r(m_nameRects[static_cast<size_t>(k)]);
        r.bottom += 2;
        if (m_hWnd) InvalidateRect(&r, FALSE);
    };
    invalidate(m_nHoverBar);
    m_nHoverBar = bar;
    invalidate(m_nHoverBar);
}

void CEffectChartWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_nPage == 1 && !m_nameRects.empty()) {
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
    SetHover(-1);
}

void CEffectChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_nPage == 1 && m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_barSymbols.size()))
        if (CWnd* parent = GetParent())
            parent->SendMessage(kMsgOpenSymbol, reinterpret_cast<WPARAM>(m_barSymbols[static_cast<size_t>(m_nHoverBar)].GetString()), 0);
    CWnd::OnLButtonDblClk(flags, point);
}

void CEffectChartWnd::OnRButtonUp(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    CWnd* parent = GetParent();
    if (!parent) return CWnd::OnRButtonUp(flags, point);
    if (m_nPage == 1 && m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_barSymbols.size()))
        parent->SendMessage(kMsgSymbolMenu, reinterpret_cast<WPARAM>(m_barSymbols[static_cast<size_t>(m_nHoverBar)].GetString()), at);
    else
        parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), at);
}

void CEffectChartWnd::InitPages() {
    m_pageNames.clear();
    for (UINT id : {kIdsPageCurves, kIdsPageValues}) {
        CString name;
        name.LoadString(id);
        m_pageNames.push_back(name);
    }
    m_nPage = std::clamp(m_nPage, 0, GetPageCount() - 1);
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::SetPage(int index) {
    if (index < 0 || index >= GetPageCount()) index = 0;
    m_nPage = index;
    m_pChart->SetMode(index);
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::SetColors(COLORREF back, COLORREF text1, COLORREF text2, COLORREF text3) {
    m_crBack = back;
    m_crText[0] = text1;
    m_crText[1] = text2;
    m_crText[2] = text3;
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::SetChartColors(const WarrantChartColors& colours) {
    m_chartColours = colours;
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::ClearCurves() { m_curves.clear(); }

void CEffectChartWnd::AddCurve(const WarrantCurve& curve) { m_curves.push_back(curve); }

void CEffectChartWnd::ReplaceCurve(const WarrantCurve& curve, BOOL bySymbol) {
    for (WarrantCurve& c : m_curves)
        if (bySymbol ? SameSymbol(c.symbol, curve.symbol) : c.index == curve.index) {
            c = curve;
            return;
        }
    m_curves.push_back(curve);
}

void CEffectChartWnd::SetCurveColor(const CString& symbol, COLORREF colour) {
    for (WarrantCurve& c : m_curves)
        if (SameSymbol(c.symbol, symbol)) c.colour = colour;
}

void CEffectChartWnd::MarkSymbol(const CString& symbol, COLORREF colour1, COLORREF colour2) {
    m_strMarked = symbol;
    m_crMark1 = colour1;
    m_crMark2 = colour2;
    if (m_hWnd) Invalidate(FALSE);
}

void CEffectChartWnd::SetTitles(const CString& text1, const CString& text2) {
    (void)text1;
    m_strYTitle = text2;
    m_pChart->SetTitle("", 0);
    m_pChart->SetTitle(text2, 1);
}

void CEffectChartWnd::CopyFont(CFont& target, CFont* source) {
    LOGFONT lf{};
    if (!source || !source->GetSafeHandle() || !source->GetObject(sizeof lf, &lf)) return;
    target.DeleteObject();
    target.CreateFontIndirect(&lf);
}

void CEffectChartWnd::SetTitleFont(CFont* font) { CopyFont(m_titleFont, font); }
void CEffectChartWnd::SetTextFont(CFont* font) { CopyFont(m_textFont, font); }
void CEffectChartWnd::SetDigitFont(CFont* font) { CopyFont(m_digitFont, font); }

void CEffectChartWnd::SetFonts(CFont* title, CFont* text, CFont* digit) {
    SetTitleFont(title);
    SetTextFont(text);
    SetDigitFont(digit);
    if (m_hWnd) Invalidate(FALSE);
}

CFont* CEffectChartWnd::TextFont() {
    if (m_textFont.GetSafeHandle()) return &m_textFont;
    return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

CFont* CEffectChartWnd::DigitFont() { return m_digitFont.GetSafeHandle() ? &m_digitFont : TextFont(); }

int CEffectChartWnd::GetTabHeight() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(TextFont());
    const int h = dc.GetTextExtent(CString("國")).cy + 6;
    dc.SelectObject(old);
    return h;
}

CRect CEffectChartWnd::GetTabRect(int index) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(TextFont());
    const int h = dc.GetTextExtent(CString("國")).cy + 6;
    int left = 2;
    CRect rect;
    for (int i = 0; i <= index && i < GetPageCount(); ++i) {
        const int w = dc.GetTextExtent(m_pageNames[static_cast<size_t>(i)]).cx + 16;
        rect.SetRect(left, 0, left + w, h);
        left += w + 2;
    }
    dc.SelectObject(old);
    return rect;
}

void CEffectChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetTabRect(i).PtInRect(point)) {
            SetPage(i);
            // The pane keeps the page shown in its settings.
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_COMMAND, MAKEWPARAM(kControlId, static_cast<WORD>(i)), reinterpret_cast<LPARAM>(m_hWnd));
            return;
        }
    if (m_nPage == 1 && m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_barSymbols.size()))
        if (CWnd* parent = GetParent())
            parent->SendMessage(kMsgSelectSymbol, reinterpret_cast<WPARAM>(m_barSymbols[static_cast<size_t>(m_nHoverBar)].GetString()), 0);
    CWnd::OnLButtonDown(flags, point);
}

BOOL CEffectChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CEffectChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Invalidate(FALSE);
}

void CEffectChartWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, std::max(client.Width(), 1), std::max(client.Height(), 1));
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    PaintChart(&mem, client);
    ApplyTips();
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBmp);
}

void CEffectChartWnd::PaintChart(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, m_crBack);
    if (client.IsRectEmpty()) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(TextFont());
    const COLORREF oldText = dc->SetTextColor(m_crText[0]);

    // The tab strip.
    const int tabH = dc->GetTextExtent(CString("國")).cy + 6;
    {
        CPen line(PS_SOLID, 1, m_chartColours.colours[0]);
        CPen* oldPen = dc->SelectObject(&line);
        int left = 2;
        for (int i = 0; i < GetPageCount(); ++i) {
            const CString& name = m_pageNames[static_cast<size_t>(i)];
            const int w = dc->GetTextExtent(name).cx + 16;
            CRect tab(left, 1, left + w, tabH);
            if (i == m_nPage) dc->FillSolidRect(&tab, Shade(m_crBack, 48));
            dc->MoveTo(tab.left, tab.bottom);
            dc->LineTo(tab.left, tab.top);
            dc->LineTo(tab.right, tab.top);
            dc->LineTo(tab.right, tab.bottom);
            dc->SetTextColor(i == m_nPage ? m_crText[0] : m_crText[1]);
            dc->DrawText(name, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            left += w + 2;
        }
        dc->MoveTo(client.left, tabH);
        dc->LineTo(client.right, tabH);
        dc->SelectObject(oldPen);
    }

    // The chart below it; without curves only the tab strip.
    m_barSymbols.clear();
    m_nameRects.clear();
    m_tipRects.clear();
    m_tipTexts.clear();
    CRect area(client.left, tabH + 1, client.right, client.bottom);
    bool anyPoints = false;
    for (const WarrantCurve& c : m_curves) anyPoints = anyPoints || !c.points.empty();
    if (anyPoints && area.Height() > 20 && area.Width() > 40) {
        CPerformanceChart& chart = *m_pChart;
        chart.SetMode(m_nPage);
        chart.SetTitle(m_strYTitle, 1);
        dc->SelectObject(DigitFont());
        chart.Layout(dc, area);
        chart.Reset();
        std::vector<ChartSeriesRec> series;
        std::vector<CString> names;
        std::vector<double> ys;
        std::vector<double> xs;
        int emphasis = -1;
        for (const WarrantCurve& c : m_curves) {
            // The value page leaves out the symbols of the underlying codes.
            if (m_nPage == 1 && IsExcluded(c.symbol)) continue;
            if (m_nPage == 0 && c.points.empty()) continue;
            ChartSeriesRec r;
            r.Index = static_cast<double>(series.size());
            r.Name = SymbolCaption(c.symbol);
            r.Color = c.colour == static_cast<COLORREF>(-1) ? m_crText[0] : c.colour;
            // The base price's point is the middle one of the 21 points.
            r.Value = c.points.empty() ? QV_MISSING_DBL : c.points[c.points.size() / 2].second;
            WarrantCurve sorted = c;
            sorted.SortPoints(WarrantCurve::Order::XAscending);
            for (const auto& p : sorted.points) {
                r.Points.push_back(ChartPair{p.first, p.second});
                if (m_nPage == 0 && p.second != QV_MISSING_DBL) ys.push_back(p.second);
            }
            if (xs.empty())
                for (const auto& p : sorted.points) xs.push_back(p.first);
            r.Emphasis = !m_strMarked.IsEmpty() && SameSymbol(c.symbol, m_strMarked);
            if (r.Emphasis) emphasis = static_cast<int>(series.size());
            names.push_back(r.Name);
            if (m_nPage == 1 && r.Value != QV_MISSING_DBL) ys.push_back(r.Value);
            m_barSymbols.push_back(c.symbol);
            series.push_back(std::move(r));
        }
        // The bars' zero line in the border colour.
        chart.SetLayerData(series, emphasis, m_nPage == 1 ? m_chartColours.colours[0] : m_crText[0]);
        double lo = 0, hi = 0;
        chart.GetLayerYRange(&lo, &hi);
        if (m_nPage == 1) {
            ys.push_back(lo);
            ys.push_back(hi);
        }
        if (ys.empty()) ys = {0.0, 1.0};
        chart.SetYValues(dc, chartkit::CalcNiceTicks(ys, 5, 5));
        if (m_nPage == 0) chart.SetXValues(dc, xs);
        else chart.SetXCategories(dc, names);
        const COLORREF* col = m_chartColours.colours;
        chart.DrawBackground(dc, col[1]);
        chart.DrawYAxis(dc, col[3]);
        chart.DrawYGrid(dc, col[2]);
        chart.DrawXAxis(dc, col[3]);
        if (m_nPage == 0) chart.DrawXGrid(dc, col[2]);
        chart.DrawLayer(dc);
        chart.DrawBorder(dc, col[0]);
        if (m_nPage == 0) chart.DrawMarkers(dc, m_crMark1);

        const std::vector<RECT> hits = chart.GetHitRects();
        if (m_nPage == 0 && emphasis >= 0) {
            // A tip on each marked point of the picked symbol, in x order.
            const ChartSeriesRec& picked = series[static_cast<size_t>(emphasis)];
            const CString format = Loaded(kIdsPointTip);
            const CString caption = SymbolCaption(m_strMarked);
            size_t i = 0;
            for (const ChartPair& p : picked.Points) {
                if (p.From == QV_MISSING_DBL || p.To == QV_MISSING_DBL) continue;
                if (i >= hits.size()) break;
                CString text;
                text.Format(format.GetString(), p.From, p.To);
                m_tipRects.push_back(hits[i++]);
                m_tipTexts.push_back(caption + " " + text);
            }
        } else if (m_nPage == 1) {
            m_nameRects = chart.GetXLabelRects();
            if (m_nHoverBar >= 0 && m_nHoverBar < static_cast<int>(m_nameRects.size())) {
                const RECT& n = m_nameRects[static_cast<size_t>(m_nHoverBar)];
                CDrawFunc::DrawChartBorder(dc, CRect(n.left, n.bottom, n.right, n.bottom), col[3], 1);
            }
            // Bar k stands on item 2k + 1 (a spacer before and after it).
            for (size_t k = 0; k < series.size() && 2 * k + 1 < hits.size(); ++k) {
                CString text;
                if (series[k].Value == QV_MISSING_DBL)
                    text.Format(Loaded(kIdsBarTipNone).GetString(), SymbolCaption(m_barSymbols[k]).GetString());
                else
                    text.Format(Loaded(kIdsBarTip).GetString(), SymbolCaption(m_barSymbols[k]).GetString(), series[k].Value);
                m_tipRects.push_back(hits[2 * k + 1]);
                m_tipTexts.push_back(text);
            }
        }
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
