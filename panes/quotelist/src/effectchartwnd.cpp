// The warrant chart of a warrant analysis: a tab strip of two pages over the
// performance chart of the chart kit.
#include "panes/quotelist/effectchartwnd.h"

#include "chart/perfchart.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kIdsPageCurves = 41070;
constexpr UINT kIdsPageValues = 41071;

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
END_MESSAGE_MAP()

CEffectChartWnd::CEffectChartWnd() : m_pChart(std::make_unique<CPerformanceChart>()) {}

CEffectChartWnd::~CEffectChartWnd() = default;

int CEffectChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    InitPages();
    return 0;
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

    // The chart below it.
    CRect area(client.left, tabH + 1, client.right, client.bottom);
    if (area.Height() > 20 && area.Width() > 40) {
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
            if (c.points.empty()) continue;
            ChartSeriesRec r;
            r.Index = static_cast<double>(series.size());
            r.Name = CodeOf(c.symbol);
            r.Color = c.colour == static_cast<COLORREF>(-1) ? m_crText[0] : c.colour;
            // The base price's point is the middle one of the 21 points.
            const size_t middle = c.points.size() > 10 ? 10 : c.points.size() - 1;
            r.Value = c.points[middle].second;
            WarrantCurve sorted = c;
            sorted.SortPoints(WarrantCurve::Order::XAscending);
            for (const auto& p : sorted.points) {
                r.Points.push_back(ChartPair{p.first, p.second});
                if (p.second != QV_MISSING_DBL) ys.push_back(p.second);
            }
            if (xs.empty())
                for (const auto& p : sorted.points) xs.push_back(p.first);
            r.Emphasis = !m_strMarked.IsEmpty() && SameSymbol(c.symbol, m_strMarked);
            if (r.Emphasis) emphasis = static_cast<int>(series.size());
            names.push_back(r.Name);
            if (r.Value != QV_MISSING_DBL) ys.push_back(r.Value);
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
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
