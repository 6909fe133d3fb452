#pragma once
// The two layers of the performance chart: one polyline per symbol over a
// common x axis (relative performance over time) and one bar per symbol
// around zero (each symbol's return). Both take the same series records,
// work out their value range, draw into the plot rectangle and keep the
// rectangles of what they drew (markers of the picked symbol's line, every
// bar's rectangle) for the window's tool tips.
#include "chart/barplot.h"
#include "win32/afxwin.h"

#include <vector>

// One symbol's data.
struct ChartSeriesRec {
    double Index = 0.0;              // the caller's running number
    double Value = 0.0;              // the bar's value (a return); kMissing when none
    COLORREF Color = 0;
    CString Name;
    std::vector<ChartPair> Points;   // the line: From = x, To = y; either may be missing
    bool Emphasis = false;           // the symbol the user picked: thicker, with markers
};

class CChartLayer {
public:
    CChartLayer();
    virtual ~CChartLayer();

    virtual void Draw(CDC* dc) { (void)dc; }
    virtual void SetData(const std::vector<ChartSeriesRec>& series, int emphasisIndex, COLORREF textColor) {
        (void)series; (void)emphasisIndex; (void)textColor;
    }
    // Fills every kept rectangle with the colour.
    virtual void DrawMarkers(CDC* dc, COLORREF color);
    virtual void ClearData() {}
    // The plot rectangle, its left edge 4 pixels in.
    virtual void SetRect(const RECT& rect);
    // The plot rectangle as it is.
    void SetLayerRect(const RECT& rect) { m_rect = rect; }

    void GetYRange(double* min, double* max) const {
        if (min) *min = m_yMin;
        if (max) *max = m_yMax;
    }
    void SetYRange(double min, double max) {
        m_yMin = min;
        m_yMax = max;
    }
    void SetXRange(double min, double max) {
        m_xMin = min;
        m_xMax = max;
    }
    void GetXRange(double* min, double* max) const {
        if (min) *min = m_xMin;
        if (max) *max = m_xMax;
    }
    const RECT& GetLayerRect() const { return m_rect; }
    const std::vector<RECT>& GetHitRects() const { return m_hitRects; }

protected:
    RECT m_rect{};
    std::vector<RECT> m_hitRects;
    double m_yMin = 0.0, m_yMax = 0.0;
    double m_xMin = 0.0, m_xMax = 0.0;
};

class CLineLayer : public CChartLayer {
public:
    // Copies the series; the y range widened by 5 % when flat and rounded
    // out to steps of 5, the x range of the points that are not missing.
    void SetData(const std::vector<ChartSeriesRec>& series, int emphasisIndex, COLORREF textColor) override;
    // One line per series joining its points (missing ones left out), the
    // picked symbol's 2 pixels wide with a 6 x 6 marker per point.
    void Draw(CDC* dc) override;
    void ClearData() override { m_series.clear(); }
    const std::vector<ChartSeriesRec>& GetSeries() const { return m_series; }

private:
    std::vector<ChartSeriesRec> m_series;
};

class CBarLayer : public CChartLayer {
public:
    CBarLayer();
    // One bar per record on the slots 2k + 1 .. 2k + 2 between spacers; the
    // range symmetric around 0, 10 % beyond the largest magnitude, rounded
    // out to tens.
    void SetData(const std::vector<ChartSeriesRec>& series, int emphasisIndex, COLORREF textColor) override;
    // The bars through a vertical bar plot; every item's rectangle is kept.
    void Draw(CDC* dc) override;
    void DrawMarkers(CDC*, COLORREF) override {}
    void ClearData() override { m_items.Clear(); }
    const CChartItemSet& GetItems() const { return m_items; }

private:
    CChartItemSet m_items;
    CVertBarPlot m_plot;
};
