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
    int GetInspectEntries(CString** cursor) override;
    // The legend always carries the unit after a value.
    int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL) override {
        return CTAIndicator::GetLegendEntries(barIndex, decimals, cursor, TRUE);
    }
    // The legend entries of the export of the visible bars: as
    // GetLegendEntries without the unit; the trend compares the volumes (the
    // texts shorten large ones with K and M).
    int GetLegendEntriesNoUnit(int barIndex, int decimals, CString** cursor);

private:
    // The largest of the scale and the bars' volumes: what decides the unit.
    double AmountHigh() const;

    bool m_amounts = false;   // the symbol's volumes are amounts (symbol types 2-4 and 11)
    double m_largest = 0;     // the largest volume of the bars last calculated
};

class CTAInd2007 : public CTAIndicator {
public:
    // One line: the traded value.
    CTAInd2007(const TAIndicatorParam& param, CTAObj* owner) : CTAIndicator(param, owner) { m_nLineCount = 1; }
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
    int GetInspectEntries(CString** cursor) override;

private:
    double m_dLastValue = kTAMissing;
};

// Colour index of bar i by the close's direction: 28 up, 29 down, 21 flat
// and at bar 0; with `missingIsFlat` also 21 where either close is missing
// (the volume bars; the traded value compares the closes as they stand).
int VolumeBarColorIndex(const QVHistData* bars, int count, int i, bool missingIsFlat = true);

// One inspection entry of an indicator at *cursor: the name, an empty value
// and colour 21 as a number (the fourth text left alone); *cursor moves past
// it. 0 without a cursor, else 1.
int WriteInspectEntry(const CTAIndicator& ind, CString** cursor, const CString& name);

// The volume flow indicators of the sub charts (ids 2002-2006 and
// 2008-2017): one line from price and volume (two for 2010), on their own
// scale. The shared base holds the computation protocol; each id's class
// holds its formula, name and the slots it changes.
class CTAIndVolumeFlow : public CTAIndicator {
public:
    CTAIndVolumeFlow(const TAIndicatorParam& param, CTAObj* owner);
    // The formula over all bars (from the year-start bar for the totals of
    // the year); the last value is kept for the change test.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    // The bars from the one before the new ones when the formula can
    // continue there; else in full.
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    int IsLastValueChanged() override;
    int GetInspectEntries(CString** cursor) override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 1; }
    CString FormatValue(double v, int line, int decimals) const override;
    int AllowsScaleBelowZero(CStockAttr* attr) const override;
    // The on-balance volume, the bar accumulation, the volume ratio and the
    // volume per price (2002, 2003, 2005, 2006) keep no further bounds and
    // leave both outputs as they are; the others answer the base's 0 and 0.
    void GetExtraRange(int* a, int* b) const override;
    // The first bar dated on or after 1 January of the year of the first
    // valid bar of the price series' window; 0 without bars or price series.
    int GetYearStartIndex(const std::vector<TAKData>& bars) const;

protected:
    virtual bool Full(const std::vector<TAKData>& bars, int n) = 0;
    // The bars from..to-1 continuing from the point before; false where the
    // formula cannot continue (the caller then computes in full).
    virtual bool Range(const std::vector<TAKData>& bars, int from, int to) = 0;
    // Whether a live update may continue the tail (2003, 2004 compare the bar).
    virtual bool TailRelevant(const std::vector<TAKData>* bars) { return true; }
    // The name string of the indicator.
    virtual unsigned NameId() const = 0;
    // Whether the name carries p0 ("%s%d").
    virtual bool NameWithPeriod() const { return false; }
    // The line range of line 0 as whole numbers (ids 2002, 2003, 2005, 2006).
    void LineRangeInt(int first, int last, int* max, int* min);

    int m_nReference = 0;   // the reference index of the last computation
    int m_nYearStart = 0;
    double m_dLastValue = kTAMissing;
};

class CTAInd2002 : public CTAIndVolumeFlow {   // on-balance volume, re-based
public:
    CTAInd2002(const TAIndicatorParam& param, CTAObj* owner);
    int IsValidValue(double, int) const override { return 1; }
    void GetValueRangeInt(int first, int last, int* max, int* min) override { LineRangeInt(first, last, max, min); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44123; }
};

class CTAInd2003 : public CTAIndVolumeFlow {   // bar accumulation
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int IsValidValue(double, int) const override { return 1; }
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    void GetValueRangeInt(int first, int last, int* max, int* min) override { LineRangeInt(first, last, max, min); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    bool TailRelevant(const std::vector<TAKData>* bars) override { return IsPriceUpdateRelevant(bars) != 0; }
    unsigned NameId() const override { return 44124; }
    TAKData m_lastBar;
};

class CTAInd2004 : public CTAIndVolumeFlow {   // accumulation line of the year
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetPeriod() const override { return 420; }
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    bool TailRelevant(const std::vector<TAKData>* bars) override { return IsPriceUpdateRelevant(bars) != 0; }
    unsigned NameId() const override { return 44125; }
    TAKData m_lastBar;
};

class CTAInd2005 : public CTAIndVolumeFlow {   // volume ratio
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return 420; }
    void GetValueRangeInt(int first, int last, int* max, int* min) override { LineRangeInt(first, last, max, min); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44126; }
    bool NameWithPeriod() const override { return true; }
};

class CTAInd2006 : public CTAIndVolumeFlow {   // volume per price
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    void GetValueRangeInt(int first, int last, int* max, int* min) override { LineRangeInt(first, last, max, min); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44127; }
};

class CTAInd2008 : public CTAIndVolumeFlow {   // extra-value balance
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return 420; }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44205; }
};

class CTAInd2009 : public CTAIndVolumeFlow {   // volume times price change, year
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return 420; }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44206; }
};

class CTAInd2010 : public CTAIndVolumeFlow {   // ease of movement and its average
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetPeriod() const override { return GetParam(0); }
    int IsLastValueChanged() override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override { return 2; }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44207; }
    double m_dLastValue2 = kTAMissing;
};

class CTAInd2011 : public CTAIndVolumeFlow {   // money flow index
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return GetParam(0); }
    CString GetUnitText(int) const override { return CString("%"); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44209; }
    bool NameWithPeriod() const override { return true; }
};

// The indexes and trends of the year (2012-2015) share their protocol.
class CTAIndYearFlow : public CTAIndVolumeFlow {
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return 420; }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Year(bars, m_nYearStart, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override {
        return from > m_nYearStart && Year(bars, m_nYearStart, from, to);
    }
    virtual bool Year(const std::vector<TAKData>& bars, int start, int from, int to) = 0;
};

class CTAInd2012 : public CTAIndYearFlow {   // negative volume index
public:
    using CTAIndYearFlow::CTAIndYearFlow;
protected:
    bool Year(const std::vector<TAKData>& bars, int start, int from, int to) override;
    unsigned NameId() const override { return 44210; }
};

class CTAInd2013 : public CTAIndYearFlow {   // positive volume index
public:
    using CTAIndYearFlow::CTAIndYearFlow;
protected:
    bool Year(const std::vector<TAKData>& bars, int start, int from, int to) override;
    unsigned NameId() const override { return 44211; }
};

class CTAInd2014 : public CTAIndYearFlow {   // price-volume trend
public:
    using CTAIndYearFlow::CTAIndYearFlow;
    // Every call reports a change (a changed value is still kept).
    int IsLastValueChanged() override {
        CTAIndYearFlow::IsLastValueChanged();
        return 1;
    }
protected:
    bool Year(const std::vector<TAKData>& bars, int start, int from, int to) override;
    unsigned NameId() const override { return 44212; }
};

class CTAInd2015 : public CTAIndYearFlow {   // intraday accumulation
public:
    using CTAIndYearFlow::CTAIndYearFlow;
protected:
    bool Year(const std::vector<TAKData>& bars, int start, int from, int to) override;
    unsigned NameId() const override { return 44213; }
};

class CTAInd2016 : public CTAIndVolumeFlow {   // volume rate of change
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return GetParam(0); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44214; }
    bool NameWithPeriod() const override { return true; }
};

class CTAInd2017 : public CTAIndVolumeFlow {   // volume oscillator
public:
    using CTAIndVolumeFlow::CTAIndVolumeFlow;
    int GetPeriod() const override { return GetParam(0); }
protected:
    bool Full(const std::vector<TAKData>& bars, int n) override { return Range(bars, 0, n); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44215; }
    bool NameWithPeriod() const override { return true; }
};
