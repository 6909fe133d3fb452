#pragma once
// Two overlays of the main chart computed from the bars of the visible
// window: CTAIndPVHAccum (3015) sums the volume of the shown bars into equal
// price bands and draws them as a horizontal histogram behind the bars;
// CTAIndZigZag (3016) finds the swing points where the price turns by at
// least a percentage or a number of price steps and joins them with
// straight segments. CTAIndCtrlCost (3017) draws the controlling cost that
// the quote service computes per share, times the symbol's multiplier.
#include "chart/taindicator.h"
#include "chart/barplot.h"
#include "chart/taoverlaybands.h"

#include <vector>

// An overlay whose title is one line: its name and the value at the bar,
// haloed.
class CTAIndOneLineTitle : public CTAIndicator {
public:
    using CTAIndicator::CTAIndicator;
    int DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline = FALSE) override;
};

class CTAIndPVHAccum : public CTAIndOneLineTitle, public ITAOverlayBands {
public:
    CTAIndPVHAccum(const TAIndicatorParam& param, CTAObj* owner);

    // Bands over the shown bars: p0 equal bands from the lowest low to the
    // highest high, each holding the volume of the bars whose close lies in
    // it. TRUE also when the window is flat (no bands then).
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    int GetPeriod() const override { return 0; }
    // The bands never widen the price range.
    bool GetValueRange(int, int, double*, double*) override { return false; }
    void GetValueRangeInt(int first, int last, int* max, int* min) override;
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    bool IsDrawnBehindBars() const override { return true; }
    COLORREF GetLineColor(int) const override { return GetColor(21); }
    CString GetLineName(int line) const override;
    int GetTitleLineCount() const override { return 1; }
    int GetDrawKind() const override { return 0; }
    // The title reads the band count; the no-value text without a symbol.
    CString FormatValue(double v, int line, int decimals) const override;
    // The name and the band count on one line, haloed.
    // The bands with the fillers from the scale's bottom and to its top, as
    // the horizontal bar plot gets them; `scaleMax` / `scaleMin` the scale.
    // On a logarithmic scale the items span the logarithms of the prices.
    void BuildBandItems(CChartItemSet* items, double scaleMax, double scaleMin, bool logScale = false) const;

    const std::vector<PVHBin>& GetBins() const override { return m_bins; }
    // Label of a band by the label style p1 (empty for no label or no
    // volume); `total` is the volume of every band.
    CString BandLabel(const PVHBin& bin, double total) const;
    // The price that marks the current band: the quote's last trade, else
    // the newest close of the window.
    double GetCurrentPrice() const { return m_dCurrent; }

private:
    bool ValidBound(double v) const;
    std::vector<PVHBin> m_bins;
    double m_dLastClose = kTAMissing;
    double m_dCurrent = kTAMissing;
    bool m_hasSymbol = false;
    int m_symbolType = 0;
    int m_subType = 0;
};

struct ZigZagPivot {
    int bar = 0;
    double value = 0.0;
    int direction = 0;   // 1 a trough, -1 a peak
};

class CTAIndZigZag : public CTAIndOneLineTitle {
public:
    CTAIndZigZag(const TAIndicatorParam& param, CTAObj* owner);

    // Swing points of the p2 price over the data slots; the list holds the
    // last swing point before the window, those inside it and the newest
    // bar as the point the price stands at now. Line 0 of a swing point's
    // bar (and of the newest bar) holds its value.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int GetPeriod() const override { return 420; }
    int GetShiftBars() const override { return 420; }
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    COLORREF GetLineColor(int) const override { return GetColor(21); }
    CString GetLineName(int line) const override;
    int GetTitleLineCount() const override { return 1; }
    int GetDrawKind() const override { return 1; }
    // The value of the swing point at the bar (line 0 holds it there) in
    // the decimals of the symbol's price step at 1; the no-value text where
    // no swing point lies or without a symbol.
    CString FormatValue(double v, int line, int decimals) const override;

    const std::vector<ZigZagPivot>& GetPivots() const { return m_pivots; }

    // The steps of the swing search, each over the bars from..to-1 of a
    // list of one entry per bar. Rising (falling) bars: the bar's price when
    // it is not below (not above) the bar before, else -1; bar 0 is -1.
    virtual void MarkRisingBars(const std::vector<TAKData>& bars, std::vector<int>& list, int from, int to) const;
    virtual void MarkFallingBars(const std::vector<TAKData>& bars, std::vector<int>& list, int from, int to) const;
    // On the rising list the value of bar i-1 when it is a peak, on the
    // falling list of a trough; -1 otherwise.
    virtual int GetSwingCandidate(const std::vector<int>& list, int i) const;
    // Moves (x1, y1) along the segment to (x2, y2) into the rectangle.
    virtual void ClipSegmentStart(int* x1, int* y1, int x2, int y2, const RECT& rc) const;
    virtual int LineYAtX(int x1, int y1, int x2, int y2, int x) const;
    virtual int LineXAtY(int x1, int y1, int x2, int y2, int y) const;

private:
    int PriceOf(const TAKData& b) const;
    std::vector<ZigZagPivot> m_pivots;
    double m_dLastValue = kTAMissing;
    bool m_hasSymbol = false;
    int m_decimalPt = 0;       // the symbol's decimal point
    int m_stepDecimals = 0;    // decimals of the price step at 1
    // Work lists of one computation, kept so that a tick allocates nothing.
    std::vector<int> m_rise, m_fall, m_value, m_mark;
};

class CTAIndCtrlCost : public CTAIndicator {
public:
    CTAIndCtrlCost(const TAIndicatorParam& param, CTAObj* owner);

    // Line 0 of each bar: 10^decimals x extra value 0 x the multiplier (the
    // symbol's contract multiplier, else its emerging-stock unit), missing
    // for an empty slot or a value of 0.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    // A line through the present values; a lone value shows as a tick.
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    CString GetLineName(int line) const override;
    int GetTitleLineCount() const override { return 1; }
    int GetDrawKind() const override { return 1; }
    // One entry: the name, no value, colour 21.
    int GetInspectEntries(CString** cursor) override;
};
