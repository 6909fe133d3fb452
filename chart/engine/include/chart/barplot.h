#pragma once
// A small kit that paints a list of items as bars into a rectangle: each item
// covers a range along the item axis (from, to), has a value that sets the
// bar's length, a label and three colours. CHorzBarPlot stacks horizontal
// bars by their ranges from the bottom up, growing rightwards with the label
// after the bar (the price-volume histogram); CVertBarPlot places vertical
// bars by their ranges from the left, growing up or down from a base value
// with the label above (the bar layer of the performance chart). Values map
// to pixels with rounding (add 0.5, then truncate).
#include "win32/afxwin.h"

#include <memory>
#include <vector>

// Two doubles: an item's range, or an (x, y) point.
struct ChartPair {
    double From = 0.0;
    double To = 0.0;
};

// The items of a plot: six lists of one entry per item.
class CChartItemSet {
public:
    // The missing value.
    static constexpr double kMissing = -2147483648.0;

    void AddItem(const ChartPair& range, double value, COLORREF fill, COLORREF edge, const CString& label,
                 COLORREF text);
    // AddItem with the range (n, n + 1), n the number of items so far.
    void AppendItem(double value, COLORREF fill, COLORREF edge, const CString& label, COLORREF text);
    void Clear();
    bool IsEmpty() const { return m_values.empty(); }
    int GetCount() const { return static_cast<int>(m_values.size()); }
    // Checked access (std::out_of_range outside the lists).
    const ChartPair& GetRange(int i) const { return m_ranges.at(static_cast<size_t>(i)); }
    double GetValue(int i) const { return m_values.at(static_cast<size_t>(i)); }
    const CString& GetLabel(int i) const { return m_labels.at(static_cast<size_t>(i)); }
    COLORREF GetFillColor(int i) const { return m_fillColors.at(static_cast<size_t>(i)); }
    COLORREF GetEdgeColor(int i) const { return m_edgeColors.at(static_cast<size_t>(i)); }
    COLORREF GetTextColor(int i) const { return m_textColors.at(static_cast<size_t>(i)); }
    // Largest and smallest value in list order: an entry replaces the best
    // when it is larger (smaller) or when either is the missing value; 0 for
    // an empty set.
    double GetMaxValue() const;
    double GetMinValue() const;

private:
    std::vector<ChartPair> m_ranges;
    std::vector<double> m_values;
    std::vector<CString> m_labels;
    std::vector<COLORREF> m_fillColors;
    std::vector<COLORREF> m_edgeColors;
    std::vector<COLORREF> m_textColors;
};

class CBarPlot {
public:
    CBarPlot();
    virtual ~CBarPlot();
    CBarPlot(const CBarPlot&) = delete;
    CBarPlot& operator=(const CBarPlot&) = delete;

    // Layout with a column for value labels left of the plot and a band for
    // category labels below it.
    virtual void LayoutWithLabels(CDC* dc, const CRect& rect, const CChartItemSet& items,
                                  const std::vector<CString>& valueLabels, const std::vector<CString>& categoryLabels) = 0;
    // The plot rectangle, the row sizes and the widest label; selects a font
    // fitted to the rows into dc (kept selected for Draw).
    virtual void Layout(CDC* dc, const CRect& rect, const CChartItemSet& items) = 0;
    virtual void GetItemRect(const CChartItemSet& items, const ChartPair& range, double value, RECT* out) = 0;
    virtual void SetSymmetricScale(std::vector<CString>& valueLabels) = 0;
    virtual void Draw(CDC* dc, const CRect& rect, const CChartItemSet& items, bool drawLabels) = 0;

    // Draw in `font` (null: the DC's font), then the DC gets back the font
    // it had before the layout.
    void DrawWithFont(CDC* dc, const CRect& rect, const CChartItemSet& items, CFont* font, bool drawLabels);
    // Puts back the font the DC had before the layout and frees the fitted one.
    void ReleaseFont(CDC* dc);
    void SetValueRange(double low, double high) {
        m_lowBound = low;
        m_highBound = high;
    }
    void SetBaseValue(double v) { m_baseValue = v; }
    double GetBaseValue() const { return m_baseValue; }
    const RECT& GetPlotRect() const { return m_plotRect; }
    const std::vector<int>& GetRowSizes() const { return m_rowSizes; }
    int GetWidestLabel() const { return m_widestLabel; }
    double GetLowBound() const { return m_lowBound; }
    double GetHighBound() const { return m_highBound; }

    // Whether the layout left its fitted font selected (Draw then keeps it).
    bool HasLayoutFont() const { return m_layoutFont != nullptr; }
    static int ValueToY(double v, const RECT& rect, double high, double low);
    static int ValueToX(double v, const RECT& rect, double high, double low);

protected:
    // Row sizes over `extent` pixels along the item axis; the font's height
    // becomes the smaller of twice a digit's height and the thinnest inner
    // row.
    void LayoutRows(CDC* dc, const CChartItemSet& items, int extent, int cross);
    // A copy of the DC's font at height h (at least 1), selected into dc;
    // the caller keeps it alive while it is selected. Null when none.
    static std::unique_ptr<CFont> SelectFontHeight(CDC* dc, int h, CFont** old);

    RECT m_plotRect{};
    double m_baseValue = 0.0;
    std::vector<int> m_rowSizes;
    int m_widestLabel = 0;
    double m_lowBound = 0.0;
    double m_highBound = 0.0;

private:
    std::unique_ptr<CFont> m_layoutFont;   // the layout's fitted font, kept while selected
    CFont* m_oldFont = nullptr;            // the DC's font before it
};

class CHorzBarPlot : public CBarPlot {
public:
    void LayoutWithLabels(CDC* dc, const CRect& rect, const CChartItemSet& items, const std::vector<CString>& valueLabels,
                          const std::vector<CString>& categoryLabels) override;
    void Layout(CDC* dc, const CRect& rect, const CChartItemSet& items) override;
    void GetItemRect(const CChartItemSet&, const ChartPair&, double, RECT*) override {}
    void SetSymmetricScale(std::vector<CString>&) override {}
    void Draw(CDC* dc, const CRect& rect, const CChartItemSet& items, bool drawLabels) override;
};

class CVertBarPlot : public CBarPlot {
public:
    void LayoutWithLabels(CDC* dc, const CRect& rect, const CChartItemSet& items, const std::vector<CString>& valueLabels,
                          const std::vector<CString>& categoryLabels) override;
    void Layout(CDC* dc, const CRect& rect, const CChartItemSet& items) override;
    // A bar at least 5 pixels high from the base value (a missing value
    // counts as the base).
    void GetItemRect(const CChartItemSet& items, const ChartPair& range, double value, RECT* out) override;
    // Bounds symmetric around the base, the labels replaced by the integers
    // between them in four steps.
    void SetSymmetricScale(std::vector<CString>& valueLabels) override;
    void Draw(CDC* dc, const CRect& rect, const CChartItemSet& items, bool drawLabels) override;

private:
    void Ranges(const CChartItemSet& items, double* high, double* low, double* xLow, double* xHigh) const;
};
