// The line and bar layers of the performance chart.
#include "chart/chartlayer.h"

#include "chart/chartaxis.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns chart series into value ranges and pixels for two kinds of layer, one drawing polylines
// and one drawing bars. In both, SetData copies the input and works out the range, and Draw maps
// it into the layer's rectangle and refills the shared list of hit rectangles. DrawMarkers paints
// that list, so it has nothing to show until Draw has run.
constexpr double kMissing = CChartItemSet::kMissing;

} // namespace

CChartLayer::CChartLayer() = default;
CChartLayer::~CChartLayer() = default;

void CChartLayer::SetRect(const RECT& rect) {
    m_rect = rect;
    // The inset is applied to a fresh copy of the caller's rectangle, so repeated calls do not add
    // up.
    m_rect.left += 4;
}

void CChartLayer::DrawMarkers(CDC* dc, COLORREF color) {
    if (!dc || m_hitRects.empty()) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    for (const RECT& r : m_hitRects) dc->FillSolidRect(&r, color);
    dc->SelectObject(old);
}

// ---- lines ----

void CLineLayer::SetData(const std::vector<ChartSeriesRec>& series, int, COLORREF) {
    // An empty list leaves the earlier series and ranges in place instead of clearing them.
    if (series.empty()) return;
    m_series.clear();
    bool anyX = false, anyY = false;
    double xHi = 0, xLo = 0, yHi = 0, yLo = 0;
    for (const ChartSeriesRec& in : series) {
        ChartSeriesRec copy;
        copy.Color = in.Color;
        copy.Name = in.Name;
        copy.Emphasis = in.Emphasis;
        copy.Points = in.Points;
        for (const ChartPair& p : in.Points) {
            // The first usable value sets both ends of its range; starting from 0 would pull 0
            // into a range such as 95 to 110. From and To are tested apart, so a point lacking one
            // still widens the other axis.
            if (p.From != kMissing) {
                xHi = anyX ? std::max(xHi, p.From) : p.From;
                xLo = anyX ? std::min(xLo, p.From) : p.From;
                anyX = true;
            }
            if (p.To != kMissing) {
                yHi = anyY ? std::max(yHi, p.To) : p.To;
                yLo = anyY ? std::min(yLo, p.To) : p.To;
                anyY = true;
            }
        }
        m_series.push_back(std::move(copy));
    }
    // A flat line has no height to scale by, so a level of 100 is widened to 95 and 105 before
    // rounding.
    if (!(yHi > yLo)) {
        yLo -= std::fabs(std::trunc(yLo)) * 0.05;
        yHi += std::fabs(std::trunc(yHi)) * 0.05;
    }
    chartkit::RoundToStep(yLo, 5, true);
    chartkit::RoundToStep(yHi, 5, false);
    m_yMin = yLo;
    m_yMax = yHi;
    m_xMin = xLo;
    m_xMax = xHi;
}

void CLineLayer::Draw(CDC* dc) {
    if (!dc || m_series.empty()) return;
    m_hitRects.clear();
    const int width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
    for (const ChartSeriesRec& s : m_series) {
        if (s.Points.empty()) continue;
        std::vector<POINT> pixels;
        for (const ChartPair& p : s.Points) {
            // A point lacking either value is left out, and its neighbours are joined by one
            // straight segment with no gap.
            if (p.From == kMissing || p.To == kMissing) continue;
            POINT px;
            px.x = m_xMax <= m_xMin || width <= 0
                       ? m_rect.left
                       : m_rect.left + static_cast<int>((p.From - m_xMin) / (m_xMax - m_xMin) * width);
            // Pixel y grows downwards, so the offset is taken from the bottom: with a range of 0
            // to 10, a height of 100 and a bottom of 200, the value 2.5 lands on 175.
            px.y = m_yMax <= m_yMin || height <= 0
                       ? m_rect.top
                       : m_rect.bottom - static_cast<int>((p.To - m_yMin) / (m_yMax - m_yMin) * height);
            pixels.push_back(px);
            if (s.Emphasis) m_hitRects.push_back(RECT{px.x - 3, px.y - 3, px.x + 3, px.y + 3});
        }
        if (pixels.empty()) continue;
        CPen pen;
        pen.CreatePen(PS_SOLID, s.Emphasis ? 2 : 1, s.Color);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(pixels.front());
        for (const POINT& p : pixels) dc->LineTo(p);
        // The pen must be out of the device context before the local CPen is destroyed at the end
        // of this pass.
        dc->SelectObject(old);
    }
}

// ---- bars ----

CBarLayer::CBarLayer() { m_plot.SetBaseValue(0); }

void CBarLayer::SetData(const std::vector<ChartSeriesRec>& series, int, COLORREF textColor) {
    if (series.empty()) return;
    m_items.Clear();
    // A blank item leads, then each series adds its bar and a zero-valued spacer, so three series
    // make seven items. A series with a missing value still takes its two places.
    m_items.AppendItem(kMissing, textColor, textColor, CString(), textColor);
    double hi = kMissing, lo = kMissing;
    for (const ChartSeriesRec& r : series) {
        m_items.AppendItem(r.Value, r.Color, r.Color, r.Name, textColor);
        m_items.AppendItem(0, textColor, textColor, CString(), textColor);
        if (r.Value == kMissing) continue;
        hi = hi == kMissing ? r.Value : std::max(hi, r.Value);
        lo = lo == kMissing ? r.Value : std::min(lo, r.Value);
    }
    m_hitRects.clear();
    double low = 0, high = 0;
    if (lo != kMissing) {
        // The range is made symmetric about zero from the larger magnitude: values from -3 to 10
        // give -11 to 11 before rounding.
        low = std::min(lo, -hi) * 1.1;
        high = -low;
        chartkit::RoundToStep(low, 10, true);
        chartkit::RoundToStep(high, 10, false);
    }
    m_yMin = low;
    m_yMax = high;
}

void CBarLayer::Draw(CDC* dc) {
    if (!dc || m_items.IsEmpty()) return;
    const CRect r(m_rect);
    m_plot.Layout(dc, r, m_items);
    m_plot.SetValueRange(m_yMin, m_yMax);
    m_plot.DrawWithFont(dc, r, m_items, nullptr, false);
    m_hitRects.clear();
    // Blank and spacer items get a rectangle too, which keeps the indexes of m_hitRects equal to
    // those of m_items.
    for (int i = 0; i < m_items.GetCount(); ++i) {
        RECT out{};
        m_plot.GetItemRect(m_items, m_items.GetRange(i), m_items.GetValue(i), &out);
        m_hitRects.push_back(out);
    }
}
