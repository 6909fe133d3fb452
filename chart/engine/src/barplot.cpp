// The bar plots and their item set.
#include "chart/barplot.h"

#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Draws labelled values as horizontal or vertical bars through a GDI device context. A layout call
// comes first: it stores the plot rectangle, turns the item ranges into row sizes, fits a font to
// them and measures the widest label. That font stays selected until ReleaseFont puts the former
// one back, which DrawWithFont does after drawing. Horizontal bars grow from the left edge in
// proportion to the largest value, vertical ones up or down from a base value.
constexpr double kMissing = CChartItemSet::kMissing;
constexpr int kMinBar = 5;   // pixels of the shortest bar

int TextWidth(CDC* dc, const CString& s) { return s.IsEmpty() ? 0 : static_cast<int>(dc->GetTextExtent(s).cx); }

} // namespace

// ---- the item set ----

void CChartItemSet::AddItem(const ChartPair& range, double value, COLORREF fill, COLORREF edge, const CString& label,
                            COLORREF text) {
    // The six lists run in parallel, index i meaning the same item in each, so a new attribute has
    // to be pushed here and cleared in Clear as well.
    m_ranges.push_back(range);
    m_values.push_back(value);
    m_labels.push_back(label);
    m_fillColors.push_back(fill);
    m_edgeColors.push_back(edge);
    m_textColors.push_back(text);
}

void CChartItemSet::AppendItem(double value, COLORREF fill, COLORREF edge, const CString& label, COLORREF text) {
    // The count before insertion starts a range one unit wide, so the third item appended gets 2
    // to 3.
    const double n = static_cast<double>(m_values.size());
    AddItem(ChartPair{n, n + 1}, value, fill, edge, label, text);
}

void CChartItemSet::Clear() {
    m_ranges.clear();
    m_values.clear();
    m_labels.clear();
    m_fillColors.clear();
    m_edgeColors.clear();
    m_textColors.clear();
}

double CChartItemSet::GetMaxValue() const {
    if (m_values.empty()) return 0.0;
    double best = m_values.front();
    // A missing entry takes over as best and the next entry then replaces it, so the search
    // restarts: 5, missing, 3 gives 3. GetMinValue follows the same rule.
    for (size_t i = 1; i < m_values.size(); ++i)
        if (m_values[i] > best || best == kMissing || m_values[i] == kMissing) best = m_values[i];
    return best;
}

double CChartItemSet::GetMinValue() const {
    if (m_values.empty()) return 0.0;
    double best = m_values.front();
    for (size_t i = 1; i < m_values.size(); ++i)
        if (m_values[i] < best || best == kMissing || m_values[i] == kMissing) best = m_values[i];
    return best;
}

// ---- the base ----

CBarPlot::CBarPlot() = default;
CBarPlot::~CBarPlot() = default;

// Y grows downwards, so high lands on rect.top and low on rect.bottom: on a rectangle from 0 to
// 100 with a scale of 0 to 10, the value 7.5 gives 25. An empty scale returns the top edge instead
// of dividing by zero.
int CBarPlot::ValueToY(double v, const RECT& rect, double high, double low) {
    if (high - low <= 0) return rect.top;
    return static_cast<int>(rect.top + (rect.bottom - rect.top) * (high - v) / (high - low) + 0.5);
}

int CBarPlot::ValueToX(double v, const RECT& rect, double high, double low) {
    if (high - low <= 0) return rect.left;
    return static_cast<int>(rect.left + (rect.right - rect.left) * (v - low) / (high - low) + 0.5);
}

// The new font differs from the current one only in height, kept at 1 or more because GDI reads 0
// as a default height. It comes back still selected and owned by the caller, who must select
// another font before destroying it. On failure *old is left untouched.
std::unique_ptr<CFont> CBarPlot::SelectFontHeight(CDC* dc, int h, CFont** old) {
    CFont* current = dc->GetCurrentFont();
    LOGFONT lf{};
    if (!current || !current->GetLogFont(&lf)) return nullptr;
    lf.lfHeight = std::max(h, 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf)) return nullptr;
    CFont* was = dc->SelectObject(font.get());
    if (old) *old = was;
    return font;
}

void CBarPlot::ReleaseFont(CDC* dc) {
    // The former font goes back in before reset, since a GDI font should not be deleted while it
    // is selected.
    if (dc && m_layoutFont && m_oldFont) dc->SelectObject(m_oldFont);
    m_oldFont = nullptr;
    m_layoutFont.reset();
}

void CBarPlot::LayoutRows(CDC* dc, const CChartItemSet& items, int extent, int cross) {
    m_rowSizes.clear();
    if (items.IsEmpty() || cross <= 0) return;
    const int n = items.GetCount();
    // Rows share the extent in proportion to their ranges: four ranges of one unit over 200 pixels
    // get 50 each. Sizes are truncated, so their sum can fall short of the extent.
    const double span = items.GetRange(n - 1).To - items.GetRange(0).From;
    if (span <= 0) return;
    int smallest = extent;
    for (int i = 0; i < n; ++i) {
        const ChartPair& r = items.GetRange(i);
        const int size = static_cast<int>((r.To - r.From) * extent / span);
        m_rowSizes.push_back(size);
        // The first and last rows do not limit the font height; with one or two items the whole
        // extent stands in for the smallest row.
        if (i > 0 && i < n - 1) smallest = std::min(smallest, size);
    }
    const int digit = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
    CFont* before = nullptr;
    auto fitted = SelectFontHeight(dc, std::min(2 * digit, smallest), &before);
    if (fitted) {
        // A new layout's font replaces the last one; the DC's own stays the one to put back.
        if (!m_layoutFont) m_oldFont = before;
        // The new font is already selected here, so the assignment can destroy the previous layout
        // font. The label widths below are then measured in the new one.
        m_layoutFont = std::move(fitted);
    }
    m_widestLabel = 0;
    for (int i = 0; i < n; ++i) m_widestLabel = std::max(m_widestLabel, TextWidth(dc, items.GetLabel(i)));
}

void CBarPlot::DrawWithFont(CDC* dc, const CRect& rect, const CChartItemSet& items, CFont* font, bool drawLabels) {
    if (!dc || items.IsEmpty()) return;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    Draw(dc, rect, items, drawLabels);
    // The caller's font is taken out first, which may bring the layout font back into the device
    // context; ReleaseFont then swaps that for the original.
    if (old) dc->SelectObject(old);
    ReleaseFont(dc);
}

// ---- horizontal bars ----

void CHorzBarPlot::Layout(CDC* dc, const CRect& rect, const CChartItemSet& items) {
    if (!dc) return;
    m_plotRect = rect;
    LayoutRows(dc, items, rect.Height(), rect.Width());
}

void CHorzBarPlot::LayoutWithLabels(CDC* dc, const CRect& rect, const CChartItemSet& items,
                                    const std::vector<CString>& valueLabels, const std::vector<CString>& categoryLabels) {
    if (!dc) return;
    CRect r = rect;
    int widest = 0;
    for (const CString& s : valueLabels) widest = std::max(widest, TextWidth(dc, s));
    const CSize digit = dc->GetTextExtent(CString("9"));
    if (widest > 0) r.left += widest + digit.cx;
    if (!categoryLabels.empty()) r.bottom -= digit.cy + 2;
    Layout(dc, r, items);
}

void CHorzBarPlot::Draw(CDC* dc, const CRect& rect, const CChartItemSet& items, bool drawLabels) {
    if (!dc || m_rowSizes.empty() || items.IsEmpty()) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int n = items.GetCount();
    const double maxValue = items.GetMaxValue();
    const double top = items.GetRange(n - 1).To, bottom = items.GetRange(0).From;
    if (bottom < top) {
        const CSize nine = dc->GetTextExtent(CString("9"));
        CFont* remembered = dc->GetCurrentFont();
        bool frames = true, labels = false;
        for (int s : m_rowSizes) frames = frames && s >= 3;
        for (int i = 0; i < n; ++i) labels = labels || !items.GetLabel(i).IsEmpty();
        // With three or more items only the inner rows count, as in LayoutRows. Row 1 must exist
        // when n is above 1, so the items have to be the set last laid out.
        int minRow = n == 1 ? m_rowSizes[0] : m_rowSizes[1];
        for (int i = 1; i + 1 < n && i < static_cast<int>(m_rowSizes.size()); ++i) minRow = std::min(minRow, m_rowSizes[static_cast<size_t>(i)]);
        // The layout's font is the one its labels were measured in; without
        // one the rows give the font.
        CFont* unused = nullptr;
        auto drawFont = HasLayoutFont() ? nullptr
                                        : SelectFontHeight(dc, std::min(2 * static_cast<int>(nine.cy), minRow), &unused);
        const int gap = labels ? static_cast<int>(dc->GetTextExtent(CString("9")).cx) / 2 : 0;
        const int plotWidth = m_plotRect.right - m_plotRect.left;
        if (m_widestLabel < plotWidth) {
            for (int i = n - 1; i >= 0; --i) {
                const ChartPair& r = items.GetRange(i);
                const int yFrom = ValueToY(r.From, rect, top, bottom), yTo = ValueToY(r.To, rect, top, bottom);
                const double v = items.GetValue(i);
                int length = 0;
                // The longest bar leaves room for the widest label: a plot of 300, a label of 40
                // and a gap of 4 leave 256 pixels, so 25 out of a maximum of 50 gives 128. Zero,
                // negative and missing values keep length 0 and show at most their label.
                if (v > 0 && maxValue != 0)
                    length = std::max(static_cast<int>(v * (plotWidth - m_widestLabel - gap) / maxValue), kMinBar);
                const RECT bar{m_plotRect.left, yTo + 1, m_plotRect.left + length, yFrom};
                if (length > 0) dc->FillSolidRect(&bar, items.GetFillColor(i));
                if (frames && bar.right - bar.left >= 3 && bar.bottom - bar.top >= 3)
                    dc->Draw3dRect(&bar, items.GetFillColor(i), items.GetEdgeColor(i));
                if (drawLabels) {
                    RECT label{bar.right + gap, yTo, bar.right + gap + TextWidth(dc, items.GetLabel(i)), yFrom};
                    const COLORREF old = dc->SetTextColor(items.GetTextColor(i));
                    dc->DrawText(items.GetLabel(i), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                    dc->SetTextColor(old);
                }
            }
        }
        // This must come before the block ends, because drawFont is destroyed there and would
        // otherwise still be selected.
        if (remembered) dc->SelectObject(remembered);
    }
    dc->SetBkMode(oldMode);
}

// ---- vertical bars ----

void CVertBarPlot::Layout(CDC* dc, const CRect& rect, const CChartItemSet& items) {
    if (!dc) return;
    m_plotRect = rect;
    LayoutRows(dc, items, rect.Width(), rect.Height());
}

void CVertBarPlot::LayoutWithLabels(CDC* dc, const CRect& rect, const CChartItemSet& items,
                                    const std::vector<CString>& valueLabels, const std::vector<CString>& categoryLabels) {
    if (!dc) return;
    CRect r = rect;
    int widest = 0;
    for (const CString& s : valueLabels) widest = std::max(widest, TextWidth(dc, s));
    const CSize digit = dc->GetTextExtent(CString("9"));
    if (widest > 0) r.left += widest + digit.cx;
    if (!categoryLabels.empty()) r.bottom -= digit.cy + 2;
    Layout(dc, r, items);
}

void CVertBarPlot::SetSymmetricScale(std::vector<CString>& valueLabels) {
    if (valueLabels.empty()) return;
    double hi = std::atof(valueLabels.front().GetString()), lo = hi;
    for (const CString& s : valueLabels) {
        const double v = std::atof(s.GetString());
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    // The scale reaches equally far on both sides of the base. The distance is raised to the next
    // multiple of 4 even when it is one already, so 8 becomes 12 and the furthest label stays
    // strictly inside the bounds.
    const double d = std::max(hi - m_baseValue, m_baseValue - lo);
    int g = static_cast<int>(d);
    g = g + 4 - (g % 4);
    m_lowBound = m_baseValue - g;
    m_highBound = m_baseValue + g;
    valueLabels.clear();
    // Base 0 and labels from -7 to 10 give bounds of -12 and 12, a step of 3 and so nine labels.
    const int step = std::max(g / 4, 1);
    for (int v = static_cast<int>(m_lowBound); v <= static_cast<int>(m_highBound); v += step) {
        CString t;
        t.Format("%d", v);
        valueLabels.push_back(t);
    }
}

void CVertBarPlot::Ranges(const CChartItemSet& items, double* high, double* low, double* xLow, double* xHigh) const {
    *high = std::max(items.GetMaxValue(), m_highBound);
    *low = std::min(items.GetMinValue(), m_lowBound);
    *xLow = std::trunc(items.GetRange(0).From);
    *xHigh = std::trunc(items.GetRange(items.GetCount() - 1).To);
}

void CVertBarPlot::GetItemRect(const CChartItemSet& items, const ChartPair& range, double value, RECT* out) {
    if (!out || items.IsEmpty()) return;
    double high, low, xLow, xHigh;
    Ranges(items, &high, &low, &xLow, &xHigh);
    // A missing value collapses onto the base line and then gets the minimum height, as does a
    // value equal to the base.
    if (value == kMissing) value = m_baseValue;
    out->left = ValueToX(range.From, m_plotRect, xHigh, xLow);
    out->right = ValueToX(range.To, m_plotRect, xHigh, xLow);
    if (value >= m_baseValue) {
        out->top = ValueToY(value, m_plotRect, high, low);
        out->bottom = ValueToY(m_baseValue, m_plotRect, high, low);
        if (out->bottom - out->top < kMinBar) out->top = out->bottom - kMinBar;
    } else {
        out->top = ValueToY(m_baseValue, m_plotRect, high, low);
        out->bottom = ValueToY(value, m_plotRect, high, low);
        if (out->bottom - out->top < kMinBar) out->bottom = out->top + kMinBar;
    }
}

void CVertBarPlot::Draw(CDC* dc, const CRect&, const CChartItemSet& items, bool drawLabels) {
    if (!dc || items.IsEmpty()) return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < items.GetCount(); ++i) {
        if (items.GetValue(i) == kMissing) continue;
        RECT r{};
        GetItemRect(items, items.GetRange(i), items.GetValue(i), &r);
        // Vertically a bar has to lie strictly inside the plot; one that touches the top or bottom
        // edge is not drawn. Horizontally it may touch the edges.
        if (!(r.top > m_plotRect.top && r.bottom < m_plotRect.bottom)) continue;
        if (!(m_plotRect.left <= r.left && r.left < m_plotRect.right && m_plotRect.left < r.right && r.right <= m_plotRect.right)) continue;
        dc->FillSolidRect(&r, items.GetFillColor(i));
        if (drawLabels) {
            // The text starts at the bar's left edge and rests two pixels above r.top, which for a
            // value under the base is the base line.
            RECT label{r.left, m_plotRect.top + 1, r.left + TextWidth(dc, items.GetLabel(i)), r.top - 2};
            const COLORREF old = dc->SetTextColor(items.GetTextColor(i));
            dc->DrawText(items.GetLabel(i), &label, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            dc->SetTextColor(old);
        }
    }
    dc->SetBkMode(oldMode);
}
