#pragma once
// The volume bar indicators of the sub charts: CTAInd2001 (the volume of each
// bar with up to four moving averages of it) and CTAInd2007 (a
// server-computed value of each bar drawn as a bar).
#include "chart/taindicator.h"
#include "qvstock/qvdefs.h"

class CTAInd2001 : public CTAIndicator {
public:
    // The parameters become {1, p1, p2, p3, p4, 0}: line 0 is the volume
    // itself, lines 1-4 its averages (a period of 0 switches a line off).
    CTAInd2001(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int IsValidValue(double v, int line) const override { return v != kTAMissing && v >= 0 ? 1 : 0; }
    bool IsLineShown(int line) const override;
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int line) const override { return GetColor(line == 0 ? 21 : 222 + line); }
    CString GetLineName(int line) const override;
    CString FormatValue(double v, int line, int decimals) const override;
    // An index's volumes are amounts (10^4 of the currency): shown in 10^8
    // with that unit once the scale reaches 10^4, else in 10^4.
    CString GetUnitText(int line) const override;
    int GetDrawKind() const override { return 9; }

private:
    // The largest of the scale and the bars' volumes: what decides the unit.
    double AmountHigh() const;

    bool m_amounts = false;   // the symbol's volumes are amounts (symbol types 2-4 and 11)
    double m_largest = 0;     // the largest volume of the bars last calculated
};

class CTAInd2007 : public CTAIndicator {
public:
    using CTAIndicator::CTAIndicator;
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int IsValidValue(double v, int line) const override { return v != kTAMissing && v >= 0 ? 1 : 0; }
    int IsLastValueChanged() override;
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    CString GetLineName(int line) const override;
    CString FormatValue(double v, int line, int decimals) const override;
    int GetDrawKind() const override { return 18; }
    int GetTitleLineCount() const override { return 1; }

private:
    double m_dLastValue = kTAMissing;
};

// Colour index of bar i by the close's direction: 28 up, 29 down, 21 flat,
// at bar 0 or with a missing close.
int VolumeBarColorIndex(const QVHistData* bars, int count, int i);
