#pragma once
// The axes of the performance chart: a value axis left of the plot, and
// under it either a numeric axis (x values of the relative-performance
// lines) or a category axis (the symbols' names under the bars of returns).
// An axis picks its labels, measures them in the DC's current font, makes
// room for them by moving an edge of the plot rectangle, keeps the label
// rectangles (for hit tests) and draws labels, ticks and dotted grid lines.
// Also the shared numeric helpers: rounding to a step, a step for a numeric
// axis and an evenly spaced tick list.
#include "win32/afxwin.h"

#include <vector>

namespace chartkit {

// Rounds `value` in place to a multiple of |step| (down or up); a step of 0
// leaves it.
void RoundToStep(double& value, double step, bool down);
double RoundedToStep(double value, double step, bool down);
// 2000, 1000, 500, 100, 10, 5 or 1 by the range max - min.
double ChooseNumberStep(double min, double max);
// `count` ticks from the range's rounded bottom to its rounded top, the
// inner ones on the step, one of them 0 when the range spans zero; a flat
// range is widened by 5 % of its integer part each way and takes 3 ticks.
std::vector<double> CalcNiceTicks(const std::vector<double>& values, double step, int count);

} // namespace chartkit

class CChartAxis {
public:
    CChartAxis();
    virtual ~CChartAxis();

    virtual void SetValues(CDC* dc, const std::vector<double>& values, RECT* plotRect, bool* changed) {
        (void)dc; (void)values; (void)plotRect; (void)changed;
    }
    virtual void SetCategories(CDC* dc, const std::vector<CString>& names, RECT* plotRect, bool* changed) {
        (void)dc; (void)names; (void)plotRect; (void)changed;
    }
    virtual void DrawLabels(CDC* dc, COLORREF color) { (void)dc; (void)color; }
    virtual void DrawGrid(CDC* dc, const RECT& plotRect, COLORREF color) { (void)dc; (void)plotRect; (void)color; }
    // Below the plot: the plot's left and right, the top at its bottom.
    virtual void SetRect(const RECT& plotRect);
    virtual bool ResolveOverlap(CDC* dc, std::vector<CString>& texts, std::vector<RECT>& rects) {
        (void)dc; (void)texts; (void)rects;
        return false;
    }
    // Horizontal: rect.left + (v - min) / (max - min) of the width; 0 when
    // max <= min.
    virtual int ValueToPos(double v, double max, double min, const RECT& rect) const;

    void SetRange(double min, double max) {
        m_min = min;
        m_max = max;
    }
    void GetRange(double* min, double* max) const {
        if (min) *min = m_min;
        if (max) *max = m_max;
    }
    void SetStep(double step, int count) {
        m_step = step;
        m_stepCount = count;
    }
    void GetStep(double* step, int* count) const {
        if (step) *step = m_step;
        if (count) *count = m_stepCount;
    }
    void ClearLabels() {
        m_labelRects.clear();
        m_labelTexts.clear();
    }
    RECT& AxisRect() { return m_axis; }
    const RECT& GetAxisRect() const { return m_axis; }
    const std::vector<RECT>& GetLabelRects() const { return m_labelRects; }
    const std::vector<CString>& GetLabelTexts() const { return m_labelTexts; }

protected:
    double m_max = 0.0;
    double m_min = 0.0;
    double m_step = 5.0;
    int m_stepCount = 5;
    RECT m_axis{};
    std::vector<RECT> m_labelRects;
    std::vector<CString> m_labelTexts;
};

class CNumberAxis : public CChartAxis {
public:
    // Labels on the whole multiples of the range's step that fit the axis
    // and do not crowd the one before (the last x value's label wins over
    // its neighbour).
    void SetValues(CDC* dc, const std::vector<double>& values, RECT* plotRect, bool* changed) override;
    void DrawLabels(CDC* dc, COLORREF color) override;
    void DrawGrid(CDC* dc, const RECT& plotRect, COLORREF color) override;
    bool ResolveOverlap(CDC* dc, std::vector<CString>& texts, std::vector<RECT>& rects) override;
};

class CCategoryAxis : public CChartAxis {
public:
    // One name under each bar slot (2k + 1 .. 2k + 2 of 0 .. 2n + 1); names
    // that overlap in one row take two rows and the plot gives up the room.
    void SetCategories(CDC* dc, const std::vector<CString>& names, RECT* plotRect, bool* changed) override;
    // Two rows when one overlaps, then names cut to two bytes; still
    // overlapping: nothing drawn and no label rectangles.
    void DrawLabels(CDC* dc, COLORREF color) override;
    bool ResolveOverlap(CDC* dc, std::vector<CString>& texts, std::vector<RECT>& rects) override;
    // Whether label rectangles overlap (or the first starts left of the axis).
    bool LabelsOverlap(const std::vector<RECT>& rects) const;
};

class CValueAxis : public CChartAxis {
public:
    // Left of the plot: its right at the plot's left, the plot's top and bottom.
    void SetRect(const RECT& plotRect) override;
    // Vertical: rect.bottom - (v - min) / (max - min) of the height.
    int ValueToPos(double v, double max, double min, const RECT& rect) const override;
    // As wide as the widest value's text (or "NA" without values); the plot
    // starts 4 pixels right of it; the ticks by CalcTicks.
    void SetValues(CDC* dc, const std::vector<double>& values, RECT* plotRect, bool* changed) override;
    void DrawLabels(CDC* dc, COLORREF color) override;
    void DrawGrid(CDC* dc, const RECT& plotRect, COLORREF color) override;
    // Drops labels that overlap the last kept one, except the top label and
    // the zero label, which replace their neighbour.
    bool ResolveOverlap(CDC* dc, std::vector<CString>& texts, std::vector<RECT>& rects) override;
    // CalcNiceTicks with a flat range widened by 0.95 and 1.05.
    std::vector<double> CalcTicks(const std::vector<double>& values, double step, int count) const;
    const std::vector<double>& GetTickValues() const { return m_ticks; }

private:
    std::vector<double> m_ticks;
    std::vector<double> m_labelValues;
};
