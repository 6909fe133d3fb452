#pragma once
// The sub-chart indicators that draw the lines of one formula each:
//   prices     1009 average difference, 1020 breakout state (tower line),
//              1022 detrended price, 1029 average change, 1031 line break,
//              1033 band width;
//   volumes    1018 and 1028 Williams accumulation/distribution;
//   server values 14-21, 32, 33, 45, 48, 54, 214, 218 (the bars carry
//              the values the quote service sends).
// (The volume flow indicators 2002-2017 have classes of their own, see
// taindvolume.h.)
// A tick or new bars recompute the tail where the formula has a range
// form; the others (and a tail that cannot continue) recompute in full.
#include "chart/taindcomputed.h"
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

    // The accumulation start bar: the first valid bar dated on or after 1
    // January of the year of the first valid bar at or after `ref`; 0 for no
    // bars or a reference past them.
    static int GetAccumulationStart(const std::vector<TAKData>& bars, int count, int ref);

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;

    // The reference index of the last full computation and the start bar of
    // the accumulations.
    int m_ref = 0;
    int m_start = 0;

private:
    // Whether the id is one of the server values (14-21, 32, 33, 45, 48,
    // 54, 214, 218).
    static bool IsServerValueId(int id);
    bool Update(const std::vector<TAKData>& bars, int barCount, int from, int to);
    // The band and the smoothed width of the band-width indicator.
    std::vector<TAValueData> m_band;
};

// ---- the accumulation and price-state classes ----------------------------------------------------

// Id 1018: Williams' accumulation/distribution anchored to 0 at the last bar
// whose index counted from the reference is a multiple of 420 (parameter 0,
// set by the constructor), in the symbol's units. Always computed in full;
// every value counts, the missing one included.
class CTAInd1018 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1018(const TAIndicatorParam& param, CTAObj* owner);
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 420; }
    int GetDrawKind() const override { return 1; }
    int IsValidValue(double, int) const override { return 1; }
    // The value is already in the symbol's units.
    CString FormatValue(double v, int line, int decimals) const override;

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>&, int, int) override { return false; }
    int KeptLines() const override { return 2; }
    bool UpdatesTail() const override { return false; }
    void AfterCompute(CStockKey* key, int from, int to) override;
};

// Id 1028: the same accumulation counted from the first bar of the year.
class CTAInd1028 : public CTAIndComputed<CTAIndFormula> {
public:
    CTAInd1028(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    CString GetLineName(int line) const override;
    int GetPeriod() const override { return 420; }
    int GetDrawKind() const override { return 1; }

protected:
    bool Full(const std::vector<TAKData>& bars) override;
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    int KeptLines() const override { return 1; }
};

// The shared part of the breakout state (1020) and the three-line break
// (1031): boxes coloured by state on a price axis of their own, and a
// title of the name and the state's word.
class CTAIndPriceState : public CTAIndComputed<CTAIndFormula> {
public:
    CTAIndPriceState(const TAIndicatorParam& param, CTAObj* owner) : CTAIndComputed(param, owner) {}
    int GetPeriod() const override { return 420; }
    int GetDrawKind() const override { return 2; }
    // One title line: the name and the state's word.
    int GetTitleLineCount() const override { return 1; }
    // Values are prices, in the symbol's decimals.
    CString FormatValue(double v, int line, int decimals) const override {
        return CTAIndicator::FormatValue(v, line, decimals);
    }
    // The price axis stays at or above zero unless the symbol allows less.
    int AllowsScaleBelowZero(CStockAttr* attr) const override { return CTAIndicator::AllowsScaleBelowZero(attr); }
    // Both ends of the boxes take part in the range (line 0's range takes
    // line 1's too; the title has the one line).
    void GetLineRange(int first, int last, int line, double* max, double* min) const override;
    // "%s%d": the name and the period.
    CString GetLineName(int line) const override;
    // The colour of the state of point i: 28 up, 29 down, 267 none yet, 21
    // otherwise (or for a bar before the first).
    COLORREF StateColor(int i) const;
    // The colour of point i is its state's.
    COLORREF GetLineColor(int i) const override { return StateColor(i); }
    // The word of the state of bar i (empty outside the points).
    virtual CString StateText(int i) const = 0;
    // The price axis: the range padded, a tick-size step that leaves room
    // for a label, the labels in the symbol's decimals. Only with a valid
    // quote; no labels without a step.
    void CalcScaleLabels(CStockAttr* attr, double* max, double* min, double* step, int left, int top, int right,
                         int bottom, int labelHeight, int decimalPt, int frequency, BOOL extendBelow) override;
    // The name and the state's word of the bar, in the state's colour.
    int DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline = FALSE) override;
    int MeasureTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals,
                     std::vector<TATitleItem>* items) override;
    // One entry: the name, the state's word, the state's colour (the
    // no-value text for a bar outside the points, as every indicator gives
    // one entry per title line).
    int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) override;
    // A box per bar from value 0 to value 1, filled in the state's colour,
    // its inside in the mean of that colour and the background.
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;

protected:
    virtual unsigned NameId() const = 0;
    // Both box ends taken as 0 (a flat scale of the line break).
    virtual bool FlatScale() const { return false; }
    // With `frame` the entry gets a border (the title's underline flag).
    int PlaceTitle(CDC* dc, int left, int top, int right, int barIndex, bool draw, std::vector<TATitleItem>* items,
                   bool frame);
};

// Id 1020: the breakout state (the tower line). A last bar changed in its
// high or low updates the tail.
class CTAInd1020 : public CTAIndPriceState {
public:
    CTAInd1020(const TAIndicatorParam& param, CTAObj* owner) : CTAIndPriceState(param, owner) {}
    CString StateText(int i) const override;

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44120; }
    int KeptLines() const override { return 3; }
    UpdateTest GetUpdateTest() const override { return kChangedHL; }
};

// Id 1031: the three-line break. A changed close updates the tail.
class CTAInd1031 : public CTAIndPriceState {
public:
    CTAInd1031(const TAIndicatorParam& param, CTAObj* owner) : CTAIndPriceState(param, owner) {}
    CString StateText(int i) const override;
    // The empty chart first when no line is in the window, then the boxes.
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    // Inside the plot (the boxes are drawn clipped to it): "N/A" at the
    // right and a dotted line across the middle.
    void DrawEmptyChart(CDC* dc, const RECT& rc) const;
    // No value in the window: the dotted line across the middle of rc and
    // "N/A" just beyond its right end (where the value axis is).
    void DrawEmpty(CDC* dc, const RECT& rc) const override;

private:
    // "N/A" and the dotted middle line: the text just beyond rc's right end
    // (on the value axis) or ending 2 pixels inside it.
    void DrawNotAvailable(CDC* dc, const RECT& rc, bool onAxis) const;

protected:
    bool Full(const std::vector<TAKData>& bars) override { return Range(bars, 0, m_nBarCount); }
    bool Range(const std::vector<TAKData>& bars, int from, int to) override;
    unsigned NameId() const override { return 44231; }
    bool FlatScale() const override { return m_dMax - m_dMin <= 2; }
    int KeptLines() const override { return 6; }
    UpdateTest GetUpdateTest() const override { return kClose; }
};
