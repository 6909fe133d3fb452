// The sector pane's bubble chart: geometry, grid and labels, bubbles with
// their tips and hit regions, axis lines and the chosen symbol's path.
#include "panes/sector/sectorscatterwnd.h"

#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

CQVLog g_scatterLog("CSectorScatterChartWnd");

// Indices that go through Colour(), not colour values themselves.
constexpr int kGridGap = 20;
constexpr int kLabel = 21;
constexpr int kBorder = 70;
constexpr int kGrid = 73;
constexpr UINT kIdsXShare = 40314;
constexpr UINT kIdsXChange = 40315;
constexpr UINT kIdsYChange = 62696;
constexpr UINT kIdsVolume = 40307;
// Marks an absent double. A double holds -2147483648 exactly, so testing for it with == is
// reliable.
constexpr double kMissingDbl = -2147483648.0;

constexpr COLORREF kBubbleColours[CSectorScatterChartWnd::kColourCount] = {
    RGB(188, 117, 27),  RGB(47, 113, 152),  RGB(35, 154, 253),  RGB(255, 1, 255),   RGB(67, 4, 178),
    RGB(40, 133, 88),   RGB(253, 203, 80),  RGB(199, 206, 55),  RGB(255, 0, 0),     RGB(182, 135, 242),
    RGB(121, 131, 0),   RGB(90, 16, 238),   RGB(165, 229, 205), RGB(251, 135, 135), RGB(109, 156, 198),
    RGB(246, 207, 109), RGB(26, 166, 250),  RGB(61, 198, 143),  RGB(0, 242, 255),   RGB(90, 16, 238),
    RGB(80, 124, 167),  RGB(250, 250, 135), RGB(202, 199, 253), RGB(254, 106, 254), RGB(255, 78, 78),
    RGB(0, 160, 171),   RGB(163, 39, 165),  RGB(239, 174, 0),   RGB(177, 177, 206), RGB(121, 131, 0)};

// Nearest whole number, halves away from zero.
double Nearest(double v) { return std::round(v); }

// The result depends on the font selected in dc, so callers select LabelFont() first. DT_CALCRECT
// measures without drawing.
CSize TextSize(CDC* dc, const CString& text)
{
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return CSize(r.Width(), r.Height());
}

// The right and bottom edges are outside: in a plot from 10 to 790, x = 790 is rejected.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void DrawBubble(CDC* dc, const RECT& rect, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(&rect);
    // A GDI object must not be destroyed while it is selected, so the old pair goes back before
    // brush and pen leave scope.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

} // namespace

// Adding the count and taking the remainder again brings negative numbers into range: with 30
// colours, -1 gives 29 and 31 gives 1. Items beyond the table reuse its colours.
COLORREF CSectorScatterChartWnd::BubbleColour(int n) { return kBubbleColours[((n % kColourCount) + kColourCount) % kColourCount]; }

// The order of calls matters. CalcGeometry needs the value ranges to place the origin, and
// DrawGrid fills the label lists that both label passes read. The y labels go first, so when an x
// label collides with one, it is the x label that is left out. The path comes last and lies on
// top.
void CSectorScatterChartWnd::PaintChart(CDC* dc)
{
    CalcRanges();
    CalcGeometry();
    DrawBorder(dc);
    if (m_plot.right < m_x0 || m_plot.right < m_plot.left)
        return;
    DrawGrid(dc);
    // A plot under 200 pixels wide or 100 high keeps its border and grid but gets no bubbles,
    // labels or path.
    if (m_plot.right - m_plot.left < 200 || m_plot.bottom - m_plot.top < 100) {
        g_scatterLog.Write(QVLOG_TRACE, "chart is too small");
        return;
    }
    DrawBubbles(dc);
    DrawYLabels(dc);
    DrawXLabels(dc);
    BuildPath(m_chosen);
    DrawPath(dc);
}

// Takes a margin of 10 on each side and 20 more at the bottom, then places the origin. A client
// area of 800 by 600 gives a plot from 10 to 790 across and 10 to 570 down. With y from -1 to 3,
// m_y0 is 3 / 4 * 560 + 10 = 430. With x from -5 to 15 on tab 1, m_x0 is 5 / 20 * 780 + 10 = 205
// before any shift for the labels.
void CSectorScatterChartWnd::CalcGeometry()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    m_plot = client;
    InflateRect(&m_plot, -10, -10);
    m_plot.bottom -= 20;
    int w = 0;
    if (GetSafeHwnd()) {
        // No drawing context is passed in, so the label width is measured on the window's own.
        // Without a window w stays 0.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(LabelFont());
        w = TextSize(&dc, "-00.00%-").cx;
        dc.SelectObject(old);
    }
    const int width = m_plot.right - m_plot.left;
    // On these two tabs the y axis stands one label width in from the left edge, whatever the x
    // range is.
    if (m_tab == 0 || m_tab == 2) {
        m_x0 = m_plot.left + w;
    } else {
        const double span = m_xMax - m_xMin;
        m_x0 = span != 0 ? static_cast<int>(std::fabs(m_xMin) / span * width + m_plot.left) : m_plot.left;
        // The y texts stand to the left of the axis and need room. With w = 60 and the plot
        // starting at 10, an axis at 40 moves to 100; one within w of the right edge moves left by
        // w instead.
        if (m_x0 < m_plot.left + w)
            m_x0 += w;
        else if (m_x0 + w > m_plot.right)
            m_x0 -= w;
    }
    const double ySpan = m_yMax - m_yMin;
    m_y0 = ySpan != 0 ? static_cast<int>(m_yMax / ySpan * (m_plot.bottom - m_plot.top) + m_plot.top) : m_plot.top;
}

// Each side of zero has its own scale: positive values are measured against m_xMax, negative ones
// against the size of m_xMin. One percent can therefore take a different width on each side. Zero
// falls on m_x0, and so does any value whose limit is 0, which avoids a division by zero.
int CSectorScatterChartWnd::ValueToX(double v) const
{
    if (v >= 0)
        return m_xMax != 0 ? static_cast<int>(v / m_xMax * (m_plot.right - m_plot.left - m_x0) + m_x0) : m_x0;
    return m_xMin != 0 ? static_cast<int>(m_x0 - (-v) / std::fabs(m_xMin) * m_x0) : m_x0;
}

// Both signs share one scale, the one CalcGeometry used for m_y0. Pixels grow downwards, hence the
// subtraction: with m_y0 = 430, a height of 560 and a span of 4, a value of 1 gives 290 and -1
// gives 570.
int CSectorScatterChartWnd::ValueToY(double v) const
{
    const double span = m_yMax - m_yMin;
    return span != 0 ? static_cast<int>(m_y0 - v / span * (m_plot.bottom - m_plot.top)) : m_y0;
}

void CSectorScatterChartWnd::DrawBorder(CDC* dc) { CDrawFunc::DrawChartBorder(dc, m_plot, Colour(kBorder), 1); }

void CSectorScatterChartWnd::DrawGrid(CDC* dc)
{
    CFont* oldFont = dc->SelectObject(LabelFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->SaveDC();
    // The first grid value is rounded and may lie just below the range: -1.6 becomes -2, whose
    // line would fall under the plot without this clipping.
    dc->IntersectClipRect(&m_plot);
    const CSize c = TextSize(dc, "--00.00%");
    // Turns a spacing of two label sizes into a whole number of percent, never below 1, so the
    // loops below advance. With labels 50 wide, m_xMax = 30 and 600 pixels of room, the step is 2
    // * 50 * 30 / 600 = 5.
    auto step = [](double span, double divisor) {
        if (divisor == 0)
            return 1.0;
        const double s = span / divisor;
        return s < 1 ? 1.0 : Nearest(s);
    };
    const double xPos = step(2.0 * c.cx * m_xMax, m_plot.right - m_x0 - m_plot.left);
    const double xNeg = step(2.0 * c.cx * std::fabs(m_xMin), m_x0);
    const double yStep = step(2.0 * c.cy * (m_yMax - m_yMin), m_plot.bottom - m_plot.top);
    // The lists are rebuilt on every paint. The boxes must go too, or the last paint's texts would
    // block the new ones in LabelFits.
    m_xLabels.clear();
    m_yLabels.clear();
    m_labelBoxes.clear();
    char buf[32];
    for (double v = Nearest(m_yMin); v < m_yMax; v += yStep) {
        const int py = ValueToY(v);
        std::snprintf(buf, sizeof buf, "%.2f%%", v);
        m_yLabels.push_back({m_x0, py, buf});
        CDrawFunc::DrawArtLine(dc, m_plot.left, py, m_plot.right, py, 0xAA, Colour(kGrid), Colour(kGridGap));
    }
    // Zero is left to the positive loop, so it is listed once. Both loops move from 0 in whole
    // steps, so the cast to int loses nothing.
    for (double v = -xNeg; v >= Nearest(m_xMin); v -= xNeg) {
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(v));
        m_xLabels.push_back({ValueToX(v), m_y0, buf});
    }
    for (double v = 0; v <= m_xMax; v += xPos) {
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(v));
        m_xLabels.push_back({ValueToX(v), m_y0, buf});
    }
    // Removes the clipping. The font and background mode were changed before SaveDC, so they are
    // put back by hand.
    dc->RestoreDC(-1);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// TRUE when the text box lies in the plot and touches no axis line, placed text or visible tick.
// It reads m_labelBoxes, so the answer depends on which labels were placed earlier.
BOOL CSectorScatterChartWnd::LabelFits(const CRect& box) const
{
    if (box.left < m_plot.left || box.top < m_plot.top || box.right > m_plot.right || box.bottom > m_plot.bottom)
        return FALSE;
    // Neither axis line runs through a label's text.
    if ((box.left <= m_x0 && m_x0 < box.right) || (box.top <= m_y0 && m_y0 < box.bottom))
        return FALSE;
    auto meets = [&box](const RECT& other) {
        CRect common;
        return common.IntersectRect(&box, &other) != FALSE;
    };
    for (const CRect& other : m_labelBoxes)
        if (meets(other))
            return FALSE;
    // Nor does a tick of another label.
    for (const AxisLabel& l : m_yLabels)
        if (Inside(m_plot, l.x, l.y) && meets(CRect(l.x - 5, l.y, l.x + 6, l.y + 1)))
            return FALSE;
    // A label's own tick is in the list as well, so DrawAxisLabel has to set each text clear of
    // its tick.
    for (const AxisLabel& l : m_xLabels)
        if (Inside(m_plot, l.x, l.y) && meets(CRect(l.x, l.y - 5, l.x + 1, l.y + 1)))
            return FALSE;
    return TRUE;
}

void CSectorScatterChartWnd::DrawAxisLabel(CDC* dc, int x, int y, const CString& text, BOOL xAxis)
{
    if (!Inside(m_plot, x, y))
        return;
    const CSize size = TextSize(dc, text);
    int left = 0;
    int top = 0;
    if (!xAxis) {
        dc->MoveTo(x - 5, y);
        dc->LineTo(x + 5, y);
        // The text ends 10 pixels left of the axis point while the tick reaches only 5, so the two
        // do not touch.
        left = x - size.cx - 10;
        top = y - size.cy / 2;
        // A text across the x axis moves off it, to the side of its value.
        if (top <= m_y0 && m_y0 < top + size.cy)
            top = y <= m_y0 ? m_y0 - size.cy : m_y0 + 1;
    } else {
        dc->MoveTo(x, y - 5);
        dc->LineTo(x, y);
        left = x - size.cx / 2;
        top = y + size.cy / 2;
        // A text across the y axis moves off it, to the side of its value;
        // one that would leave the plot at the bottom stands above its tick.
        if (left <= m_x0 && m_x0 < left + size.cx)
            left = x >= m_x0 ? m_x0 + 2 : m_x0 - size.cx - 1;
        // The raised text ends at y - 6, just above the tick that starts at y - 5.
        if (top + size.cy > m_plot.bottom)
            top = y - 6 - size.cy;
    }
    // The text stays inside the plot; one that would still cross an axis, a
    // tick or another label is left out (its tick stays).
    left = std::clamp(left, static_cast<int>(m_plot.left), std::max<int>(m_plot.left, m_plot.right - size.cx));
    // std::clamp needs its lower bound not to exceed the upper one. The std::max keeps that true
    // when the text is larger than the plot.
    top = std::clamp(top, static_cast<int>(m_plot.top), std::max<int>(m_plot.top, m_plot.bottom - size.cy));
    const CRect box(left, top, left + size.cx, top + size.cy);
    if (!LabelFits(box))
        return;
    // Only texts that are really drawn reserve their place; a label left out blocks nobody.
    m_labelBoxes.push_back(box);
    dc->TextOut(left, top, text);
}

void CSectorScatterChartWnd::DrawYLabels(CDC* dc)
{
    CPen pen(PS_SOLID, 1, Colour(kLabel));
    CPen* oldPen = dc->SelectObject(&pen);
    CFont* oldFont = dc->SelectObject(LabelFont());
    const COLORREF oldText = dc->SetTextColor(Colour(kLabel));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const AxisLabel& l : m_yLabels)
        DrawAxisLabel(dc, l.x, l.y, l.text, FALSE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

void CSectorScatterChartWnd::DrawXLabels(CDC* dc)
{
    CPen pen(PS_SOLID, 1, Colour(kLabel));
    CPen* oldPen = dc->SelectObject(&pen);
    CFont* oldFont = dc->SelectObject(LabelFont());
    const COLORREF oldText = dc->SetTextColor(Colour(kLabel));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const AxisLabel& l : m_xLabels)
        DrawAxisLabel(dc, l.x, l.y, l.text, TRUE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

// Makes the bubble's area, not its radius, proportional to its share of the market volume, hence
// the square root. A plot of 1000 by 500 has an aspect of 2.0 and keeps the factor 1/24; a share
// of 0.1 then gives the root of about 663, rounded to 26. A drawable volume gets at least 2, and
// unusable volumes or an empty plot get 0.
int CSectorScatterChartWnd::CalcBubbleRadius(double volume) const
{
    const double w = m_plot.right - m_plot.left;
    const double h = m_plot.bottom - m_plot.top;
    if (w <= 0 || h <= 0)
        return 0;
    const double area = w * h;
    const double aspect = w / h;
    double factor = 1.0 / 24;
    if (aspect < 0.5)
        factor = 1.0 / 48;
    else if (aspect < 0.6)
        factor = 1.0 / 36;
    else if (aspect < 0.7)
        factor = 1.0 / 30;
    else if (aspect < 0.8)
        factor = 1.0 / 24;
    else if (aspect < 1.0)
        factor = 1.0 / 12;
    else if (aspect < 1.5)
        factor = 1.0 / 16;
    else if (aspect < 2.0)
        factor = 1.0 / 20;
    if (!(m_marketVolume > 0) || m_marketVolume == kMissingDbl || !(volume > 0) || volume == kMissingDbl)
        return 0;
    const int r = static_cast<int>(Nearest(std::sqrt(area * factor * volume / m_marketVolume * 0.31831015504887655)));
    return std::max(r, 2);
}

void CSectorScatterChartWnd::DrawBubbles(CDC* dc)
{
    // Frees the previous paint's regions before new ones are registered, so HitTest does not
    // answer for old positions.
    ClearBubbleRegions();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const bool change = m_tab == 1 || m_tab == 3;
    const CString xLabel = CStrUtil::LoadResourceString(change ? kIdsXChange : kIdsXShare);
    const CString yLabel = CStrUtil::LoadResourceString(kIdsYChange);
    const CString volumeLabel = CStrUtil::LoadResourceString(kIdsVolume);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ScatterItem& item = m_items[i];
        // A zero x is a reason to skip only on tabs 0 and 2. Skipped items still count in i, so a
        // bubble's colour follows its place in m_items.
        if (item.id.IsEmpty() || item.name.IsEmpty() || item.x == kMissingDbl || item.y == kMissingDbl ||
            item.volume == 0 || item.volume == QV_MISSING || ((m_tab == 0 || m_tab == 2) && item.x == 0))
            continue;
        const int px = ValueToX(item.x);
        const int py = ValueToY(item.y);
        int r = CalcBubbleRadius(item.volume);
        // The doubled radius is cut back to the nearest plot edge. Each step can only shrink r, so
        // a later one does not undo an earlier one: with py = 480, a bottom of 500 and r = 52, r
        // becomes 20.
        if (m_tab == 0 || m_tab == 1) {
            r *= 2;
            if (py + r > m_plot.bottom)
                r = m_plot.bottom - py;
            if (py - r < m_plot.top)
                r = py - m_plot.top;
            if (px + r > m_plot.right)
                r = m_plot.right - px;
            if (px - r < m_plot.left)
                r = px - m_plot.left;
        }
        if (px == m_x0 && py == m_y0)
            continue;
        const RECT rect{px - r, py - r, px + r, py + r};
        DrawBubble(dc, rect, BubbleColour(static_cast<int>(i)));
        CString tip;
        // The text opens with a line break because the item's name is put in front of it.
        tip.Format("\r\n%s:%5.2f%% \r\n%s:%5.2f%% \r\n%s: %d", xLabel.GetString(), item.x, yLabel.GetString(), item.y,
                   volumeLabel.GetString(), item.volume);
        RegisterBubble(rect, item.name + tip, item.id);
    }
    // The axis lines come after the loop, so bubbles do not hide them.
    CPen axis(PS_SOLID, 1, Colour(kGrid));
    CPen* oldPen = dc->SelectObject(&axis);
    dc->MoveTo(m_plot.left, m_y0);
    dc->LineTo(m_plot.right, m_y0);
    dc->MoveTo(m_x0, m_plot.top);
    dc->LineTo(m_x0, m_plot.bottom);
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
}

// Tip and rectangle are kept by id, so a repeated id replaces them, while the region map is keyed
// by handle. If the region cannot be created, the bubble has no hit area.
void CSectorScatterChartWnd::RegisterBubble(const RECT& rect, const CString& tip, const CString& id)
{
    m_tips[id] = tip;
    m_rects[id] = rect;
    if (HRGN region = ::CreateEllipticRgnIndirect(&rect))
        m_regions[region] = id;
}

void CSectorScatterChartWnd::ClearBubbleRegions()
{
    // The map owns its GDI regions; clearing it without DeleteObject would leak them.
    for (auto& [region, id] : m_regions)
        ::DeleteObject(region);
    m_regions.clear();
}

// Tests the ellipses rather than their rectangles, so a corner outside the curve does not count.
// An empty string means no bubble was hit.
CString CSectorScatterChartWnd::HitTest(int x, int y) const
{
    for (const auto& [region, id] : m_regions)
        if (::PtInRegion(region, x, y))
            return id;
    return CString();
}

void CSectorScatterChartWnd::DrawPath(CDC* dc)
{
    if (m_path.empty())
        return;
    const CPoint first = m_path.front();
    HRGN outer = ::CreateRectRgn(first.x - 8, first.y - 4, first.x, first.y + 4);
    HRGN inner = ::CreateRectRgn(first.x - 6, first.y - 2, first.x - 2, first.y + 2);
    // CombineRgn needs an existing region as its target, so an empty one is made first. The result
    // is an 8 by 8 frame, 2 pixels thick, ending at the first point's x.
    HRGN marker = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(marker, outer, inner, RGN_DIFF);
    dc->SaveDC();
    dc->IntersectClipRect(&m_plot);
    CBrush brush(RGB(255, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(first);
    ::FillRgn(dc->GetSafeHdc(), marker, static_cast<HBRUSH>(brush.GetSafeHandle()));
    // A path of one point skips this loop and shows only its marker.
    for (size_t i = 1; i < m_path.size(); ++i) {
        dc->LineTo(m_path[i]);
        dc->MoveTo(m_path[i]);
    }
    dc->SelectObject(oldPen);
    dc->RestoreDC(-1);
    ::DeleteObject(outer);
    ::DeleteObject(inner);
    ::DeleteObject(marker);
}
