#pragma once
// The drawing object of a relative-performance window that compares a list
// of symbols: mode 0 one line per symbol over a numeric x axis, mode 1 one
// bar per symbol with the names under the bars. It owns both layers and the
// three axes, lays them out in a rectangle, passes data to them and paints
// them; the window reads back rectangles for hover and tool tips. The window
// paints background, y axis, y grid, x axis, x grid (mode 0), layer, border
// and markers, in that order.
#include "chart/chartaxis.h"
#include "chart/chartlayer.h"

#include <vector>

class CPerformanceChart {
public:
    CPerformanceChart();
    ~CPerformanceChart();
    CPerformanceChart(const CPerformanceChart&) = delete;
    CPerformanceChart& operator=(const CPerformanceChart&) = delete;

    // 0 lines over numbers, 1 bars over names; other values change nothing.
    void SetMode(int mode);
    int GetMode() const { return m_layer == &m_barLayer ? 1 : 0; }
    // Titles 0 (x axis), 1 (y axis, written downwards at the left), 2.
    void SetTitle(const CString& text, int index);
    const CString& GetTitle(int index) const { return m_titles[static_cast<size_t>(index < 0 || index > 2 ? 2 : index)]; }
    void SetMargin(int margin) { m_margin = margin; }
    void SetTopExtra(int extra) { m_topExtra = extra; }
    void Layout(CDC* dc, const RECT& rect);

    // ---- data, at the start of every paint ----
    void Reset();
    void SetLayerData(const std::vector<ChartSeriesRec>& series, int emphasisIndex, COLORREF textColor);
    void GetLayerYRange(double* min, double* max) const { m_layer->GetYRange(min, max); }
    void SetYValues(CDC* dc, const std::vector<double>& ticks);
    void SetXValues(CDC* dc, const std::vector<double>& xValues);
    void SetXCategories(CDC* dc, const std::vector<CString>& names);

    // ---- painting ----
    void DrawBackground(CDC* dc, COLORREF color);
    void DrawYAxis(CDC* dc, COLORREF color);
    void DrawYGrid(CDC* dc, COLORREF color);
    void DrawXAxis(CDC* dc, COLORREF color);
    void DrawXGrid(CDC* dc, COLORREF color);
    void DrawLayer(CDC* dc);
    void DrawBorder(CDC* dc, COLORREF color);
    void DrawMarkers(CDC* dc, COLORREF color);

    // ---- queries ----
    std::vector<RECT> GetHitRects() const { return m_layer->GetHitRects(); }
    std::vector<RECT> GetXLabelRects() const { return m_xAxis->GetLabelRects(); }
    RECT GetXAxisRect() const { return m_xAxis->GetAxisRect(); }
    const RECT& GetPlotRect() const { return m_plot; }
    const RECT& GetTitleRect() const { return m_titleRect; }
    const CValueAxis& GetValueAxis() const { return m_valueAxis; }
    CChartLayer* GetLayer() const { return m_layer; }
    CChartAxis* GetXAxis() const { return m_xAxis; }

    // The title split into characters (a double-byte character whole).
    static std::vector<CString> SplitCharacters(const CString& text);

private:
    void AxesChanged();

    int m_margin = 5;
    int m_topExtra = 0;
    RECT m_plot{};
    RECT m_titleRect{};
    CString m_titles[3];
    CBarLayer m_barLayer;
    CLineLayer m_lineLayer;
    CChartLayer* m_layer = &m_lineLayer;
    CNumberAxis m_numberAxis;
    CCategoryAxis m_categoryAxis;
    CChartAxis* m_xAxis = &m_numberAxis;
    CValueAxis m_valueAxis;
    std::vector<CChartAxis*> m_axes;
    RECT m_axesRect{};
};
