#pragma once
// The sub-chart indicators that draw the lines of one formula each:
//   prices     1009 average difference, 1020 breakout state (tower line),
//              1022 detrended price, 1029 average change, 1031 line break,
//              1033 band width;
//   volumes    1018 and 1028 Williams accumulation/distribution, 2002 OBV,
//              2003 money flow volume, 2004 accumulation/distribution,
//              2005 volume ratio, 2006 volume per price, 2009 volume force,
//              2010 ease of movement, 2011 money flow index, 2012 and 2013
//              the negative and positive volume index, 2014 price-volume
//              trend, 2015 intraday intensity, 2016 volume rate of change,
//              2017 volume oscillator;
//   server values 14-21, 32, 33, 45, 48, 54, 106, 107, 214, 218 and 2008
//              (the bars carry the values the quote service sends).
// A tick or new bars recompute the tail where the formula has a range
// form; the others (and a tail that cannot continue) recompute in full.
#include "chart/taindosc.h"

class CTAIndFormula : public CTAIndOscBase {
public:
    CTAIndFormula(const TAIndicatorParam& param, CTAObj* owner);
    static bool IsFormulaId(int id);

    // `to` is the reference index of the computation (the re-based totals
    // anchor to it; the accumulations start in its year).
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    // The server values first try their range form from the bar before the
    // new ones (only 48's computes; the others decline), then recompute in
    // full.
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    // The server values report every computation as a change.
    int IsLastValueChanged() override;
    // The server values: one entry with the indicator's name.
    int GetInspectEntries(CString** cursor) override;
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    int GetDrawKind() const override;
    int GetTitleLineCount() const override;
    CString FormatValue(double v, int line, int decimals) const override;
    CString GetUnitText(int line) const override;
    int AllowsScaleBelowZero(CStockAttr*) const override;
    // The tower and the line-break chart draw boxes; the others lines.
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;

    // The accumulation start bar: the first valid bar dated on or after 1
    // January of the year of the first valid bar at or after `ref`; 0 for no
    // bars or a reference past them.
    static int GetAccumulationStart(const std::vector<TAKData>& bars, int count, int ref);

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;

private:
    // Whether the id is one of the server values (14-21, 32, 33, 45, 48,
    // 54, 214, 218).
    static bool IsServerValueId(int id);
    bool Update(const std::vector<TAKData>& bars, int barCount, int from, int to);
    void DrawBoxes(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth);
    int m_ref = 0;
    int m_start = 0;
    // The band and the smoothed width of the band-width indicator.
    std::vector<TAValueData> m_band;
};
