#pragma once
// The base of every indicator of the chart engine. An indicator keeps its
// parameter record, its output points (m_values: one array per value slot
// over all bars, see TALineSet), its value lines' ranges of the current view, title texts and rectangles, and a pointer to
// the CTAObj that owns it (colours and the price series are read through it).
//
// Calling order for one computation: SetBarCount(n); a full computation is
// ClearValues, AlignValues(bars, 0, n), Calculate; an update after k new bars
// is AlignValues(bars, n - k - 1, n), CalculateEx(k). Per paint: the ranges,
// Draw, the titles.
#include "chart/talineset.h"
#include "chart/tarecords.h"
#include "win32/types.h"

#include <array>
#include <memory>
#include <vector>

// The text of string resource `id` in the current edition (empty for 0 and
// for an id without a text).
CString TAResText(UINT id);

class CDC;
class CFont;
class CStockKey;
class CStockAttr;
class CTAObj;

// The pixel frame of one chart area as the indicators draw into it.
struct TAChartFrame {
    RECT plot{};          // the plot rectangle of the area
    int first = 0;        // index of the bar in the leftmost slot
    int slots = 1;        // slots across the plot
    double max = kTAMissing;
    double min = kTARangeMin;
    bool logScale = false;
    bool invert = false;

    // Left edge and width of slot s (bar first + s).
    double SlotWidth() const;
    int BarX(int bar) const;          // centre of the bar's slot
    // y of a value; a flat range or an empty plot maps to the middle row.
    int ValueY(double v) const;
    // Bar index of the slot under x (not clamped to the slots).
    int BarAt(int x) const;
    // Value at row y (the inverse of ValueY); the range's middle for a flat
    // range or an empty plot.
    double ValueAt(int y) const;
};

// One item of an indicator's title line: its box and its text.
struct TATitleItem {
    RECT rect{};
    CString text;
};

class CTAIndicator {
public:
    CTAIndicator(const TAIndicatorParam& param, CTAObj* owner);
    virtual ~CTAIndicator();
    CTAIndicator(const CTAIndicator&) = delete;
    CTAIndicator& operator=(const CTAIndicator&) = delete;

    int GetId() const { return m_param.id; }
    const TAIndicatorParam& GetParamRecord() const { return m_param; }
    int GetParamCount() const { return static_cast<int>(m_param.params.size()); }
    // Parameter i; 0 outside the list (nothing is read past it).
    int GetParam(int i) const;
    CString GetParamText() const { return m_param.text; }
    int GetLineCount() const { return m_nLineCount; }
    int GetPointCount() const { return static_cast<int>(m_values.size()); }
    // Point i as a record of its own; null outside the list. The record is
    // a copy that stays valid until a few more points have been asked for.
    const TAValueData* GetPoint(int i) const;
    // Value of slot `line` at point i; the missing value outside the points.
    double GetValue(int i, int line) const {
        return i >= 0 && i < GetPointCount() && line >= 0 ? m_values.GetValue(static_cast<size_t>(i), static_cast<unsigned>(line))
                                                           : kTAMissing;
    }
    // Date of point i; 0 outside the points.
    int GetPointDate(int i) const { return i >= 0 && i < GetPointCount() ? m_values.GetDate(static_cast<size_t>(i)) : 0; }
    void SetBarCount(int n) { m_nBarCount = n; }
    int GetBarCount() const { return m_nBarCount; }
    COLORREF GetColor(int index) const;
    CTAObj* GetOwner() const { return m_pOwner; }
    // The owner's price columns of `bars` when they hold them (null else).
    const TAPriceColumns* PriceColumns(const std::vector<TAKData>& bars) const;

    void ClearValues() { m_values.clear(); }
    // Makes m_values hold `count` points dated as bars 0..count-1, the points
    // from `first` on reset to missing values. False (nothing changed) on bad
    // bounds or when a kept point's date or time differs from its bar's.
    bool AlignValues(const std::vector<TAKData>* bars, int first, int count);
    bool HasPointsInRange(int first, int last) const;
    // Index of the first bar of the calendar year of the first bar shown in
    // the owner's window (where year-to-date sums start); 0 without bars or
    // a price series, or when the window start is outside the bars.
    int GetYearStartIndex(const std::vector<TAKData>* bars) const;
    // Date that begins record i of a record array of `kind` (sizes: kind 2
    // 16 bytes, 3 24, 4 32, 5 40, others 48); 0 when i is not below count.
    static int GetTARecordDate(const void* records, int i, int count, int kind);
    // Value `line` (0-3) of record i, after the record's 8-byte date slot:
    // kind 2 holds line 0, 3 lines 0-1, 4 lines 0-2, 5 lines 0-3; 0.0
    // outside those, for other kinds or when i is not below count.
    static double GetTARecordValue(const void* records, int i, int count, int kind, int line);

    // ---- computation ----
    virtual BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind);
    virtual BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                             int recordKind);
    virtual int GetPeriod() const;
    // The indicator's own entries of the inspection rows (four texts each, as
    // the legend's) written at *cursor, which moves past them; the number
    // written. None here.
    virtual int GetInspectEntries(CString** cursor) { return 0; }
    // A further pair of bounds of the classes that keep one; 0 and 0.
    virtual void GetExtraRange(int* a, int* b) const {
        if (a) *a = 0;
        if (b) *b = 0;
    }
    virtual int GetShiftBars() const { return 0; }
    virtual int GetForwardBars() const { return 0; }
    virtual int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) { return 0; }
    virtual int IsLastValueChanged() { return 1; }
    virtual int IsValidValue(double v, int line) const { return v != kTAMissing ? 1 : 0; }

    // ---- ranges ----
    // Largest and smallest valid value of a line over bars first..last.
    virtual void GetLineRange(int first, int last, int line, double* max, double* min) const;
    // Range of the lines that the draw kind takes (GetIntRangeLines) over
    // first..last; stores the per-line maxima and minima. False when no
    // value was found.
    virtual bool GetValueRange(int first, int last, double* max, double* min);
    // First and last line that define the range by draw kind; (0, -1) none.
    void GetIntRangeLines(int* from, int* to) const;
    // Stores the scale of the current view.
    void SetScale(double max, double min) {
        m_dMax = max;
        m_dMin = min;
    }
    double GetScaleMax() const { return m_dMax; }
    double GetScaleMin() const { return m_dMin; }
    // The scale as it stands, as doubles and truncated to whole numbers.
    virtual void GetDisplayRange(double* max, double* min) const {
        if (max) *max = m_dMax;
        if (min) *min = m_dMin;
    }
    virtual void GetDisplayRangeInt(int* max, int* min) const;
    // The fixed ranges of the percent oscillators.
    virtual void GetFixedRange0To100(double* max, double* min) const { *max = 100.0, *min = 0.0; }
    virtual void GetFixedRangeSym100(double* max, double* min) const { *max = 100.0, *min = -100.0; }
    virtual void GetFixedRangeNeg100To0(double* max, double* min) const { *max = 0.0, *min = -100.0; }
    // A line's range by the range mode: a fixed pair, or GetLineRange.
    void GetLineRangeByMode(int first, int last, int line, double* max, double* min) const;
    // Whether the newest dated point of the window differs from m_lastPoint
    // (which a class stores when it keeps track of its last point).
    virtual bool IsLastPointChanged() const;

    // ---- value axis of a sub chart ----
    // Range of the values: 0 from the data, 1 fixed 100..0, 2 fixed
    // 100..-100, 3 fixed 0..-100 (by id).
    int GetRangeMode() const;
    // Label style: 0 fixed label rows, 1 general, 2 integer-valued,
    // 3 logarithmic, 4 symmetric around zero, 5 mirrored maximum (by id).
    int GetScaleStyle() const;
    bool IsLogScale() const { return GetScaleStyle() == 3; }
    // Whether the scale may be padded below zero although the values stay
    // at or above it.
    virtual int AllowsScaleBelowZero(CStockAttr* attr) const;
    // The scale of one paint: the values of bars first..last widen the
    // incoming *max / *min (the caller's start values), then the range is
    // padded and rounded to whole label steps and the labels are laid out
    // over the area (left, top, right, bottom) with labels of `labelHeight`
    // pixels. *step receives the label step, *labelCount the labels made.
    // No bars (first or last negative) give the default scale -1..1 (log:
    // 0.5..2) and leave the labels and *labelCount as they were.
    void CalcValueRange(CStockAttr* attr, int first, int last, int left, int top, int right, int bottom,
                        int labelHeight, int decimalPt, int frequency, double* max, double* min, double* step,
                        int* labelCount);
    // The values of bars first..last merged into *max / *min by the range
    // mode and the draw kind; also the per-line maxima and minima.
    void ExtendRange(int first, int last, double* max, double* min);
    // The range, step and labels from a data range (see CalcValueRange).
    virtual void CalcScaleLabels(CStockAttr* attr, double* max, double* min, double* step, int left, int top,
                                 int right, int bottom, int labelHeight, int decimalPt, int frequency,
                                 BOOL extendBelow);
    // Text of an axis value; `decimals` and `hasDecimals` come from the
    // step, `forReadout` adds a decimal (the cross-hair), `fullNumber`
    // keeps every digit of large values (no K or M).
    virtual void FormatScaleLabel(CStockAttr* attr, int frequency, CString* out, double value, double step,
                                  double max, double min, int decimalPt, int decimals, BOOL hasDecimals,
                                  BOOL forReadout, BOOL fullNumber);
    // The cross-hair value text of the scale as it stands.
    void FormatValueText(CStockAttr* attr, int frequency, double value, CString* out, BOOL fullNumber);
    const std::vector<CString>& GetScaleTexts() const { return m_scaleTexts; }
    const std::vector<int>& GetScaleYs() const { return m_scaleYs; }
    double GetScaleStep() const { return m_dScaleStep; }
    // The label texts at their rows, left aligned from `left`, in colour 21;
    // remembers the first and the last text.
    void DrawScaleLabels(CDC* dc, int left, int right, CFont* labelFont = nullptr);
    // Dotted lines from left to right at the label rows not below limitY.
    void DrawScaleGrid(CDC* dc, int left, int right, int limitY, bool draw) const;
    // 1 when the first or last label text differs from the ones last drawn.
    virtual int IsScaleChanged() const;
    // Row of a value on the scale as it stands (log or linear).
    int YOfValue(int left, int top, int right, int bottom, double v) const;
    // Value at row y; 0 unless (max, min) is the scale as it stands.
    double ValueAtY(int left, int top, int right, int bottom, int y, double max, double min) const;
    // Row of v between max (top) and min (bottom), rounded; a flat range or
    // an area of no height gives the middle row.
    static int YOfValueLinear(double v, int left, int top, int right, int bottom, double max, double min);
    // Row of v on the logarithmic scale whose top is lnMax and bottom lnMin:
    // the value 1 on the middle row.
    static int YOfValueLog(double v, int left, int top, int right, int bottom, double lnMax, double lnMin);
    static double ValueOfYLinear(int left, int top, int right, int bottom, int y, double max, double min);
    // Centre column of bar `index` when bars first..last share the width
    // right - left in whole pixels each; 0 without bars.
    static int XOfBar(int left, int top, int right, int bottom, int index, int first, int last);
    // Row of v between max (top) and min (bottom), truncated.
    static int YOfIntValue(double v, int left, int top, int right, int bottom, double max, double min);
    // The top plus the rounded distance of v below max (the top itself for max).
    static int YOfValueClipped(double v, int left, int top, int right, int bottom, double max, double min);

    // ---- integer ranges (histograms and the mark scales of some classes) ----
    // Every line below `lines` of m_lineRanges set to the values of bars
    // first..last that have a point (a line without a value keeps the pair
    // (-10000000, 10000000)).
    void CollectLineRanges(int first, int last, int lines);
    // The pair of a line as whole numbers: the maximum rounded up, the
    // minimum down. Nothing is written for a line outside the pairs.
    void GetLineRangeInt(int* max, int* min, int line) const;
    void GetLineRangePair(double* max, double* min, int line) const;
    // The integer range of bars first..last: ids 1, 2001 and 3001-3017 widen
    // the incoming *max / *min by every valid value of bars first..last - 1
    // (truncated); the others collect three lines and combine them by draw
    // kind.
    virtual void GetValueRangeInt(int first, int last, int* max, int* min);
    // The largest maximum and smallest minimum of the lines a draw kind
    // uses; kind 19 the stacked range of three lines over the price
    // series' window; other kinds 0 and 0.
    void CombineRangesByKind(int* max, int* min) const;
    // As CombineRangesByKind with kinds 10, 14 and 15 too (no stacking).
    virtual void GetIntRangeByKind(int* max, int* min) const;
    // The range of lines 0 (kinds 1, 10) or 0-1 (2, 7, 12) as doubles;
    // kinds 3, 8, 9 and 13 leave the outputs; other kinds 0.0 and 0.0.
    virtual void GetRangeByKindD(double* max, double* min) const;
    // Kinds 7, 8, 9: line 1, 2 or 4 widened to whole marks; kinds 12, 13:
    // line 1 or 2 made symmetric about zero; others leave the outputs.
    virtual void GetRangeByKind(int* max, int* min, CDC* dc, int top, int bottom) const;
    // Marks from the kind's range over the area's height: a nice step and
    // `count` marks from the first whole step at or below the minimum.
    // Nothing changes when the marks cannot be stored.
    virtual void GetScaleMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom) const;
    // The sum of lines 0..n-1 at its largest over the dated points
    // first..last, from zero; (-2147483648, 2147483648) without such points.
    void GetStackedRange(int first, int last, double* max, double* min, int n) const;
    // A step of the 88-value table for n marks over max..min.
    static int GetNiceStep(int n, int max, int min);
    // Marks that fit between top and bottom with the height of "9" in dc.
    static int GetIntMarkCount(CDC* dc, int top, int bottom);
    static void RoundRangeToMarks(int* max, int* min, CDC* dc, int top, int bottom);
    static void SymmetricMarksRange(int* max, int* min, CDC* dc, int top, int bottom);
    // Percent marks (0..100) in the largest count that fits.
    static void GetPercentMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom);
    // The mark step of volume-like scales for a range.
    static int GetVolumeMarkStep(const double* range);

    // ---- drawing ----
    virtual void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth);
    // Draws the title line at (left, top): the line names and values of the
    // bar (haloed), the arrows against the bar before and the units, each
    // entry underlined with `underline`; returns the right edge reached.
    virtual int DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline = FALSE);
    // The items DrawTitle would draw (nothing is drawn): each line's box,
    // from its name to the end of its arrow and unit, and its text.
    virtual int MeasureTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals,
                             std::vector<TATitleItem>* items);
    // The items the last DrawTitle drew.
    void GetDrawnTitleItems(std::vector<TATitleItem>* items) const;
    virtual bool IsDrawnBehindBars() const { return false; }
    virtual COLORREF GetLineColor(int line) const;
    virtual CString GetLineName(int line) const { return CString(); }
    // The line's name as the narrow rows of the inspection window show it
    // (the sub chart's group names the indicator): the full name unless a
    // class has a shorter one.
    virtual CString GetShortLineName(int line) const { return GetLineName(line); }
    virtual int GetTitleLineCount() const;
    virtual int GetDrawKind() const { return 0; }
    virtual bool IsLineShown(int line) const { return true; }
    // Value text of a line (prices in the symbol's decimals). The text of a
    // valid value depends on the value, the line and the decimals alone (the
    // title line keeps the texts it formatted); an invalid value gives the
    // no-value text.
    virtual CString FormatValue(double v, int line, int decimals) const;

    // Value text by id and symbol type (GetSymbolType of the attributes
    // given to SetSymbolAttr, else the type the indicator was made for):
    // volumes as they are or in units of ten thousand, short scale (K, M),
    // price-like values in the symbol's decimals, percent lines times 100;
    // the other ids "%.2f" (`twoDecimals`) or "%.0f". An invalid value gives
    // the no-value text.
    CString FormatValueById(double v, int line, int decimalPt, bool twoDecimals) const;

    // Unit word of a line's values by id and symbol type (GetUnitTextOf the
    // scale's top); empty for most.
    virtual CString GetUnitText(int line) const;
    // The unit word for a value (the ids whose unit follows the size).
    CString GetUnitTextOf(double value, int line) const;
    // The unit after the cross-hair value of the sub chart: line 2's for
    // id 10, line 0's for the others.
    CString GetReadoutUnitText() const { return GetUnitText(GetId() == 10 ? 2 : 0); }
    // Whether a text is drawn in the digit font: ASCII letters, digits,
    // spaces and % ( ) + , - . / = ? _ only.
    static bool IsPlainText(const CString& text);
    // "%f" of value / 10^decimalPt cut `decimals` digits after the point
    // (at the point for 0); nothing without the symbol's attributes.
    virtual void FormatPrice(CStockAttr* attr, CString* out, double value, int decimals) const;
    // The symbol the values belong to: a copy of its attributes, kept for
    // the value and unit texts (null forgets it).
    void SetSymbolAttr(const CStockAttr* attr);
    // The symbol type and sub type the texts follow.
    int SymbolType() const;
    int SymbolSubType() const;
    // Legend entries of bar `barIndex`: per title line four texts at the
    // cursor (the name, the value text with its unit when asked, the line
    // colour as a number, the trend against the bar before: "U", "D", "N" or
    // empty). A bar outside the points gives the no-value text. Answers the
    // number of entries (0 without a cursor).
    virtual int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit);
    // The most entries GetLegendEntries writes (four texts each): the title
    // lines, five for candles (the symbol and its four prices).
    int GetLegendEntryCount() const { return GetDrawKind() == 20 ? 5 : GetTitleLineCount(); }
    // The legend entries with the short line names (GetShortLineName).
    int GetShortLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit);

    // Draws the empty-chart mark (no value in the window): a dotted line
    // across the middle row of rc and "0" at its right end, just beyond rc
    // (where the value axis is), in the DC's font.
    virtual void DrawEmpty(CDC* dc, const RECT& rc) const;

protected:
    // Draws the collected points as a polyline (a single point as a square).
    void DrawPolyline(CDC* dc, const TAChartFrame& frame, const std::vector<int>& bars,
                      const std::vector<double>& values, COLORREF color, int penWidth) const;
    void DrawLines(CDC* dc, const TAChartFrame& frame, int first, int last, int fromLine, int toLine, int penWidth,
                   bool checkBars);
    // Lays out (and with `draw` draws) the title line; the items go to
    // `items` when given.
    int LayoutTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, bool draw,
                    std::vector<TATitleItem>* items, bool underline);
    // The extent of a title text in the DC's font, from the texts measured
    // before in that font where it is one of them.
    CSize TitleExtent(CDC* dc, const CString& text);
    // The value text of a title line and the number it reads as (`slot` 0
    // the shown bar's value, 1 the bar before's), formatted again only when
    // the value or the decimals differ from the last look.
    struct TitleValue {
        bool set = false;
        double v = 0.0;
        int decimals = 0;
        int formatLine = 0;
        CString text;
        double number = 0.0;
    };
    // `formatLine` is the line FormatValue is given (the bar for 3016).
    const TitleValue& TitleValueOf(int line, int slot, double v, int decimals, int formatLine);
    // A line's name as GetLineName gives it, asked again only when the
    // id, the parameters, the line count or the edition's code page
    // changed.
    const CString& TitleNameOf(int line);
    // Draw kind 19: lines 0..lines-1 of each bar stacked from the bottom of
    // the stacked range (colours 223 + line).
    void DrawStackedBars(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int lines);
    // Draw kind 21: line 0 up from zero (265) and line 1 down from it
    // (266) on the indicator's scale, the zero row kept inside the area.
    void DrawTwoColourBarsClipped(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth);
    // Bar of value v at bar i from the scale's bottom; a bar at least 3
    // pixels high and wide gets its inside filled with `blend` of the colour
    // and the rest of the background.
    void DrawValueBar(CDC* dc, const TAChartFrame& frame, int bar, double v, int barWidth, COLORREF color,
                      double blend = 0.6) const;
    // The bars and candles of the draw kinds; `frame` gives the columns and
    // the rows, (max, min) the range the bars stand on.
    // Bars of a line from the bottom of (max, min), in colour 21, values cut
    // to whole numbers.
    void DrawIntBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth, double max,
                     double min) const;
    // Bars of a line from zero, in colour 225, not blended.
    void DrawSignedIntBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                           double max, double min) const;
    // Columns of a line up from zero in colour 265 and down from it in 266.
    void DrawHistogram(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth, double max,
                       double min) const;
    // Columns from zero in colours 28 (above) and 29 (below), for bars with
    // prices; `negate` turns the values over and `up` / `down` replace the
    // two colours (the two-coloured bars).
    void DrawSymmetricBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                           double max, double min, bool negate = false, int upColour = 28, int downColour = 29) const;
    // Up bars of line 0 (265) and down bars of line 1 (266) over the scale.
    void DrawTwoColourBars(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) const;
    // Candles of lines 0 (close-like), 1 (open-like), 2 (upper) and 3
    // (lower): bars that did not rise (line 1 at or above line 0) filled in
    // 285 (green), rising ones hollow in 265 (red).
    void DrawCandles(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) const;
    // One bar or candle of the operations above. The rows of (max, min)
    // over the frame's plot (its bottom - 1 the lowest row); x the bar's
    // column.
    // A segment in a solid pen of the width and colour, the pen restored.
    static void DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int width);
    // A whole-number bar from the bottom of (max, min), colour 21, blended.
    void DrawIntBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                    double min) const;
    // A bar from zero, colour 225, not blended.
    void DrawSignedIntBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                          double min) const;
    // A column from the zero row up (value >= 0) or down (one row lower when
    // max > 0); an empty one a line across the bar at the zero row; blended
    // 0.4 / 0.6.
    void DrawSignedBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                       double min, COLORREF colour) const;
    // As DrawSignedBar, at least one row high either way, blended half and
    // half.
    void DrawSignedBarHalf(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                           double min, COLORREF colour) const;
    // A column between the value's row and the zero row, both kept inside
    // the plot (the frame's range), blended half and half.
    void DrawSignedBarClipped(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth,
                              COLORREF colour) const;
    // Row of a candle value between max (top) and min (bottom): linear, or
    // on natural logarithms (negative ones taken as 0).
    static int YOfCandleValue(double v, int top, int bottom, double max, double min, bool logScale);
    // The body (rows of close-like and open-like, normalised, left = x -
    // w/2, right = left + w) and the wick rows (upper, lower) of a candle.
    void CandleRect(const TAChartFrame& frame, int bar, double close, double open, double upper, double lower,
                    int barWidth, RECT* body, int* wickTop, int* wickBottom) const;
    // A candle: the wick (a column of width / 11 each side of the middle
    // when wider than 10, else a line), the filled body, a hollow one's
    // inside blended half and half.
    void DrawCandle(CDC* dc, const RECT& body, int wickTop, int wickBottom, COLORREF colour, bool hollow) const;
    // The colour a value line is drawn in (kind 16 draws line 2 in 264).
    COLORREF DrawnLineColor(int line) const;
    // The last bar drawn: `last` kept inside the price series' window and
    // the bars the points were computed for.
    int LastDrawnBar(int last) const;

    TAIndicatorParam m_param;
    int m_nLineCount = 5;
    int m_nBarCount = 0;
    // The legend names its lines by GetShortLineName (GetShortLegendEntries).
    bool m_shortLineNames = false;
    int m_nScaleDecimals = 0;
    double m_dScaleStep = 0.0;
    double m_dMax = kTAMissing;
    double m_dMin = kTARangeMin;
    std::vector<std::pair<double, double>> m_lineRanges;
    std::vector<CString> m_titleTexts;
    std::vector<CString> m_valueTexts;
    std::vector<RECT> m_titleRects;
    // Title texts measured in the font m_extentFont (a live update changes
    // one or two of them at a time).
    std::vector<std::pair<CString, CSize>> m_titleExtents;
    HGDIOBJ m_extentFont = nullptr;
    size_t m_nextTitleExtent = 0;
    // Per title line: the shown bar's value and the bar before's.
    std::vector<std::array<TitleValue, 2>> m_titleValues;
    // The line names and what they were asked under.
    std::vector<std::pair<bool, CString>> m_titleNames;
    std::vector<int> m_titleNameParams;
    int m_titleNameId = -1;
    int m_titleNameLines = -1;
    UINT m_titleNameCodePage = 0;
    std::vector<double> m_lineMax;
    std::vector<double> m_lineMin;
    // Per line and window, the range of points first..upTo-1 (kept while none of them
    // is written), so that the range over a window that grew or whose last
    // point changed scans only the points from upTo on.
    struct LineRangeMemo {
        int first = -1;
        int upTo = 0;
        double max = kTAMissing;
        double min = kTARangeMin;
    };
    mutable std::vector<LineRangeMemo> m_rangeMemo;   // two a line (GetLineRange)
    std::vector<CString> m_scaleTexts;
    std::vector<int> m_scaleYs;
    CString m_strScaleFirst;
    CString m_strScaleLast;
    TALineSet m_values;
    // The copies GetPoint hands out.
    mutable TAValueData m_pointCopies[4];
    mutable unsigned m_nextPointCopy = 0;
    CTAObj* m_pOwner = nullptr;
    // The point IsLastPointChanged compares with (set by the classes).
    TAValueData m_lastPoint;
    // The symbol's attributes for the texts (SetSymbolAttr) and the unit of
    // an emerging stock's volumes.
    std::shared_ptr<CStockAttr> m_attr;
    CString m_emergingUnit;
    // The caption of the symbol a candle indicator shows (from the text
    // parameter), looked up once.
    const CString& CandleCaption();
    CString m_candleCaption;
    bool m_candleCaptionKnown = false;
    // Scratch lists of the drawing, kept so that a paint allocates nothing.
    std::vector<int> m_drawBars;
    std::vector<double> m_drawValues;
};

using CTAIndicatorPtr = std::shared_ptr<CTAIndicator>;

// Price of a bar by type: 0 close, 1 high, 2 low, 3 (H+L+C)/3, 4 (H+2C+L)/4,
// 5 (O+H+L+C)/4, 7 volume, any other type 0.0. A missing result is 0.0.
inline double GetPriceByType(const TAKData& b, int type) {
    double v;
    switch (type) {
    case 0: v = b.close; break;
    case 1: v = b.high; break;
    case 2: v = b.low; break;
    case 3: v = (static_cast<double>(b.low) + b.close + b.high) * 0.3333333333333333; break;
    case 4: v = (static_cast<double>(b.low) + 2.0 * b.close + b.high) * 0.25; break;
    case 5: v = (static_cast<double>(b.low) + b.close + b.high + b.open) * 0.25; break;
    case 7: v = b.volume; break;
    default: v = 0.0; break;
    }
    return v == kTAMissing ? 0.0 : v;
}
