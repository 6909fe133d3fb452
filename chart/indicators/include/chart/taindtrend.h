#pragma once
// The trend overlays of the main chart, drawn on the price scale:
// CTAIndSAR (3012, the parabolic stop-and-reverse levels as small crosses),
// CTAIndCDP (3013, five levels from the bar before: upper extreme, upper
// level, pivot, lower level, lower extreme) and CTAIndIKH (3014, the five
// lines of the equilibrium chart; the two leading spans run p1 slots past
// the last bar, with the cloud filled between them).
#include "chart/taindma.h"

class CTAIndSAR : public CTAIndicator {
public:
    CTAIndSAR(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int GetPeriod() const override { return 420; }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int) const override { return GetColor(251); }
    // "SAR(0.020, 0.020, 0.200)": the start and step in hundredths, the
    // largest acceleration in tenths.
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 17; }
    CString FormatValue(double v, int line, int decimals) const override {
        return CTAIndicator::FormatValue(v, line, decimals);
    }
};

class CTAIndCDP : public CTAIndOverlay {
public:
    using CTAIndOverlay::CTAIndOverlay;
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override {
        return Calculate(key, bars, barCount, to, recordKind);
    }
    int GetPeriod() const override { return 1; }
    int IsLastValueChanged() override { return 0; }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int line) const override { return GetColor(252 + line); }
    CString GetLineName(int line) const override;
    int GetTitleLineCount() const override { return 5; }
    int GetDrawKind() const override { return 5; }
};

class CTAIndIKH : public CTAIndicator {
public:
    CTAIndIKH(const TAIndicatorParam& param, CTAObj* owner);
    // Lines 0-2 over the bars; the leading spans also over the empty slots
    // after the newest bar, up to the end of the price series' span.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override {
        return Calculate(key, bars, barCount, to, recordKind);
    }
    int GetPeriod() const override;
    int GetShiftBars() const override { return GetParamCount() >= 3 ? GetParam(1) : 0; }
    int GetForwardBars() const override { return GetParamCount() >= 3 ? GetParam(1) : 0; }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    // The base title with an arrow (or "=") against the bar before per line,
    // each text haloed; a line that does not fit is skipped.
    int DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline = FALSE) override;
    // Lines 0-4: 257 + line; 5 and 6 the cloud colours 262 and 263.
    COLORREF GetLineColor(int line) const override;
    CString GetLineName(int line) const override;
    int GetTitleLineCount() const override { return 5; }
    int GetDrawKind() const override { return 5; }

private:
    std::vector<TAKData> m_span;   // the bars with the dated slots after them
};
