#pragma once
// The moving-average overlays of the main chart: CTAIndMA (ids 3001-3008),
// CTAIndAlligator (3009), CTAIndMAChannel (3010, bands at fixed percentages)
// and CTAIndBBand (3011, bands at multiples of the standard deviation).
#include "chart/taindicator.h"

// The base of the line overlays of the main chart: the overlay line drawing
// that takes a point only where the price series' bar has a valid open,
// high, low and close for the symbol (the symbol's kind is noted at each
// computation).
class CTAIndOverlay : public CTAIndicator {
public:
    using CTAIndicator::CTAIndicator;

protected:
    void NoteSymbol(CStockKey* key);
    // Lines fromLine..toLine over bars first..last (and below `limit` when
    // not negative), each in its colour.
    void DrawOverlayLines(CDC* dc, const TAChartFrame& frame, int first, int last, int fromLine, int toLine,
                          int penWidth, int limit);
    int m_symbolType = 0;
    int m_subType = 0;
};

class CTAIndMA : public CTAIndOverlay {
public:
    CTAIndMA(const TAIndicatorParam& param, CTAObj* owner) : CTAIndOverlay(param, owner) {}
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int GetPeriod() const override;
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    int IsLastValueChanged() override;
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int line) const override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 1; }

private:
    void StoreLast(const std::vector<TAKData>& bars);
    double m_dDropPrice = kTAMissing;
    double m_dLastPrice = kTAMissing;
    double m_dLastValue = kTAMissing;
};

class CTAIndAlligator : public CTAIndOverlay {
public:
    CTAIndAlligator(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int GetPeriod() const override { return 420; }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int line) const override { return GetColor(226 + line); }
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 3; }
};

// The band overlays share their computation steps and drawing.
class CTAIndBandBase : public CTAIndOverlay {
public:
    using CTAIndOverlay::CTAIndOverlay;
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int GetPeriod() const override { return GetParamCount() >= 2 ? GetParam(0) : 0; }
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    int IsLastValueChanged() override;
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    int GetTitleLineCount() const override { return m_nLineCount; }
    int GetDrawKind() const override { return 5; }
    COLORREF GetLineColor(int line) const override;
    int GetBandCount() const { return (m_nLineCount - 1) / 2; }

protected:
    virtual bool Formula(const std::vector<TAKData>& bars, int from, int to) = 0;
    virtual int CentreColor() const = 0;
    // Parameters with the band count the lines were made for.
    std::vector<int> FormulaParams() const;
    double m_dDropPrice = kTAMissing;
    double m_dLastPrice = kTAMissing;
    double m_dLastValue = kTAMissing;
};

class CTAIndMAChannel : public CTAIndBandBase {
public:
    using CTAIndBandBase::CTAIndBandBase;
    CString GetLineName(int line) const override;

protected:
    bool Formula(const std::vector<TAKData>& bars, int from, int to) override;
    int CentreColor() const override { return 229; }
};

class CTAIndBBand : public CTAIndBandBase {
public:
    using CTAIndBandBase::CTAIndBandBase;
    CString GetLineName(int line) const override;

protected:
    bool Formula(const std::vector<TAKData>& bars, int from, int to) override;
    int CentreColor() const override { return 240; }
};
