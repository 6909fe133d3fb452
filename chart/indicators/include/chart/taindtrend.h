#pragma once
// The trend overlays of the main chart: CTAIndTrend draws the parabolic
// stop and reverse (3012, a dot per bar under a rise and over a fall), the
// contrarian levels (3013: high alert, near high, pivot, near low, low
// alert, from the bar before) and the Ichimoku lines (3014: conversion,
// base, lagging span and the two leading spans with the cloud between them).
#include "chart/taindosc.h"

class CTAIndTrend : public CTAIndOscBase {
public:
    CTAIndTrend(const TAIndicatorParam& param, CTAObj* owner);
    static bool IsTrendId(int id) { return id == 3012 || id == 3013 || id == 3014; }
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    // Every line takes part in the price range.
    int GetDrawKind() const override { return 5; }
    int GetTitleLineCount() const override { return GetId() == 3012 ? 1 : m_nLineCount; }
    COLORREF GetLineColor(int line) const override;
    // Prices, in the symbol's decimals.
    CString FormatValue(double v, int line, int decimals) const override {
        return CTAIndicator::FormatValue(v, line, decimals);
    }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    bool IsDrawnBehindBars() const override { return GetId() == 3014; }

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
};
