// The performance chart: layout, data and painting of its layers and axes.
#include "chart/perfchart.h"

#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>

namespace {

// Lays out and paints a chart built from one layer, a value axis and an x axis. SetMode picks the
// layer and x axis, Layout divides the rectangle, and the value and category setters may then
// alter the plot area. The drawing methods read the resulting m_plot, so they belong after those
// steps.
const char* const kWide = "國";

bool HasArea(const RECT& r) { return r.right - r.left > 0 && r.bottom - r.top > 0; }

} // namespace

CPerformanceChart::CPerformanceChart() { m_axes = {&m_valueAxis, m_xAxis}; }
CPerformanceChart::~CPerformanceChart() = default;

// Mode 1 selects bars with categories and mode 0 lines with numbers; other values keep the current
// choice. Layout sets the axis rectangle of the selected x axis alone, so it has to run again
// after a change.
void CPerformanceChart::SetMode(int mode) {
    if (mode == 1) {
        m_layer = &m_barLayer;
        m_xAxis = &m_categoryAxis;
    } else if (mode == 0) {
        m_layer = &m_lineLayer;
        m_xAxis = &m_numberAxis;
    }
    // m_axes holds a copy of the x axis pointer and would otherwise still refer to the previous
    // axis.
    m_axes = {&m_valueAxis, m_xAxis};
}

void CPerformanceChart::SetTitle(const CString& text, int index) {
    // Index 0 is the title drawn beside the x axis and 1 the vertical title.
    if (index < 0 || index > 2) return;
    m_titles[index] = text;
}

void CPerformanceChart::Layout(CDC* dc, const RECT& rect) {
    if (!dc) return;
    const int h9 = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
    m_titleRect = rect;
    m_titleRect.left = m_titleRect.right = rect.left + 4;
    RECT o = rect;
    o.left = rect.left + 4;
    o.right = rect.right - 16;
    // The vertical title takes a column from the left, so it must be set before Layout for the
    // plot to make room.
    if (!m_titles[1].IsEmpty()) {
        m_titleRect.right = m_titleRect.left + static_cast<int>(dc->GetTextExtent(CString(kWide)).cy) + 4;
        o.left = m_titleRect.right + 4;
    }
    // With a digit height of 12, a margin of 4 and no top extra, the plot starts 6 below the top
    // and ends 4 + 18 = 22 above the bottom.
    m_plot = RECT{o.left + 4, m_topExtra + o.top + std::max(m_margin, h9 / 2), o.right,
                  o.bottom - m_margin - static_cast<int>(1.5 * h9)};
    if (m_plot.right - m_plot.left <= 0) m_plot.left = m_titleRect.left;
    m_layer->SetLayerRect(m_plot);
    // Both axes get the outer rectangle for their labels here and the inner plot through SetRect
    // below.
    m_xAxis->AxisRect() = o;
    m_valueAxis.AxisRect() = o;
    for (CChartAxis* a : m_axes) a->SetRect(m_plot);
    m_axesRect = m_plot;
}

// ---- data ----

void CPerformanceChart::Reset() {
    // Clears the selected layer and x axis; those of the other mode keep their contents.
    m_layer->ClearData();
    m_xAxis->ClearLabels();
    m_valueAxis.ClearLabels();
}

void CPerformanceChart::SetLayerData(const std::vector<ChartSeriesRec>& series, int emphasisIndex, COLORREF textColor) {
    m_layer->SetData(series, emphasisIndex, textColor);
}

// Runs after an axis reports that it changed m_plot, so that both axes work from the same
// rectangle. The layer receives it later, in DrawLayer.
void CPerformanceChart::AxesChanged() {
    if (m_plot.right - m_plot.left < 1) m_plot.left = m_titleRect.left;
    for (CChartAxis* a : m_axes) a->SetRect(m_plot);
    m_axesRect = m_plot;
}

void CPerformanceChart::SetYValues(CDC* dc, const std::vector<double>& ticks) {
    bool changed = false;
    m_valueAxis.SetValues(dc, ticks, &m_plot, &changed);
    if (changed) AxesChanged();
}

void CPerformanceChart::SetXValues(CDC* dc, const std::vector<double>& xValues) {
    bool changed = false;
    m_xAxis->SetValues(dc, xValues, &m_plot, &changed);
    if (changed) AxesChanged();
}

void CPerformanceChart::SetXCategories(CDC* dc, const std::vector<CString>& names) {
    bool changed = false;
    m_xAxis->SetCategories(dc, names, &m_plot, &changed);
    if (changed) AxesChanged();
}

// ---- painting ----

void CPerformanceChart::DrawBackground(CDC* dc, COLORREF color) {
    if (!dc || !HasArea(m_plot)) return;
    CBrush brush;
    brush.CreateSolidBrush(color);
    CBrush* old = dc->SelectObject(&brush);
    // Rectangle also outlines the area with whatever pen is selected in the device context.
    dc->Rectangle(&m_plot);
    dc->SelectObject(old);
}

std::vector<CString> CPerformanceChart::SplitCharacters(const CString& text) {
    std::vector<CString> out;
    const char* p = text.GetString();
    for (int i = 0; p[i];) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        // The lead byte of a UTF-8 character tells its length: 0xE5 shifted right by 4 is 14, so
        // three bytes are taken. The text must be well-formed UTF-8.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(text.Mid(i, len));
        i += len;
    }
    return out;
}

void CPerformanceChart::DrawYAxis(CDC* dc, COLORREF color) {
    if (!dc) return;
    m_valueAxis.SetStep(5, 5);
    const RECT& a = m_valueAxis.GetAxisRect();
    if (a.right - a.left >= 1 && a.bottom - a.top >= 1) m_valueAxis.DrawLabels(dc, color);
    if (m_titles[1].IsEmpty()) return;
    const std::vector<CString> chars = SplitCharacters(m_titles[1]);
    const int n = static_cast<int>(chars.size());
    // A single character is not drawn, which also keeps the division by n - 1 below from dividing
    // by zero.
    if (n < 2) return;
    const int c = static_cast<int>(dc->GetTextExtent(CString(kWide)).cy);
    const int h = a.bottom - a.top;
    if (h < n * c) return;
    // Spreads the characters over the full height: four of 20 in a height of 200 get gaps of 40
    // and start at 0, 60, 120 and 180. If they do not fit, the title is left out.
    const int gap = (h - n * c) / (n - 1);
    const COLORREF old = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < n; ++i) {
        RECT r{m_titleRect.left, a.top + i * (c + gap), m_titleRect.right, 0};
        r.bottom = r.top + c;
        dc->DrawText(chars[static_cast<size_t>(i)], &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
}

void CPerformanceChart::DrawYGrid(CDC* dc, COLORREF color) {
    if (dc && m_plot.right - m_plot.left > 0) m_valueAxis.DrawGrid(dc, m_plot, color);
}

void CPerformanceChart::DrawXAxis(CDC* dc, COLORREF color) {
    if (!dc) return;
    const RECT& a = m_xAxis->GetAxisRect();
    if (!(a.right - a.left >= 1 && a.bottom - a.top >= 1)) return;
    m_xAxis->DrawLabels(dc, color);
    if (m_titles[0].IsEmpty()) return;
    int e = m_plot.right;
    // The last label can reach beyond the plot, so the title starts one wide character past
    // whichever ends further right.
    if (!m_xAxis->GetLabelRects().empty()) e = std::max(e, static_cast<int>(m_xAxis->GetLabelRects().back().right));
    const int left = e + static_cast<int>(dc->GetTextExtent(CString(kWide)).cx);
    RECT r{left, a.top, left + static_cast<int>(dc->GetTextExtent(m_titles[0]).cx), a.bottom};
    // In the labels' colour.
    const COLORREF old = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_titles[0], &r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
}

void CPerformanceChart::DrawXGrid(CDC* dc, COLORREF color) {
    if (dc && m_plot.bottom - m_plot.top > 0) m_xAxis->DrawGrid(dc, m_plot, color);
}

void CPerformanceChart::DrawLayer(CDC* dc) {
    if (!dc || m_plot.right - m_plot.left <= 0) return;
    // Set again because the axes may have changed m_plot since Layout.
    m_layer->SetLayerRect(m_plot);
    m_layer->Draw(dc);
}

void CPerformanceChart::DrawBorder(CDC* dc, COLORREF color) {
    if (dc && HasArea(m_plot)) CDrawFunc::DrawChartBorder(dc, m_plot, color, 1);
}

void CPerformanceChart::DrawMarkers(CDC* dc, COLORREF color) {
    // Needs an earlier DrawLayer, since the layer records its marker rectangles while drawing.
    if (dc) m_layer->DrawMarkers(dc, color);
}
