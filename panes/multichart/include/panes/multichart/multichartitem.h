#pragma once
// CMultiChartItem: one small intraday chart of the multi-chart grid.
//
// A plain object (no window) holding the rectangles of its cell, the trading
// sessions of its symbol, its price and minute-volume ranges and its pens. The
// grid (CMultiChartBase) sets it up and asks it to draw its layers into the
// grid's memory DC: the background, the hour axis, the reference line, the
// border, the volume bars, the price line and the benchmark line, then the
// title with its quote fields (last price with its status mark, change with a
// triangle, change percent), which moves to a second line over the price area
// when the title is too narrow. Every chart of a grid shares one percentage
// bound (hundredths of a percent) that each item turns into a price range
// around its own reference price. Time runs across the symbol's sessions only.
//
// Prices are the quote library's integer values; a price is valid when
// IsValidQuoteValue accepts it for the symbol's type, a time when it is a
// second of the day (1..86400). Tick series 50 is the intraday minute series.
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <vector>

class CColorSet;
class CFontRef;
class CStockAttr;
class CStockKey;
class CMultiChartModeData;

// The rectangles of one chart's cell.
class CMultiChartLayout {
public:
    CMultiChartLayout();
    virtual ~CMultiChartLayout();

    void SetHorzEdges(int left, int right);
    void SetVertEdges(int top, int bottom);
    // Every rectangle (the cell too) emptied.
    void Clear();
    // Empties the sub-rectangles and places them in the cell for the axis
    // font, the title line height and the volume switch. FALSE for an empty
    // cell; a cell too low for its title and axis keeps them empty (TRUE).
    BOOL Layout(CDC* dc, CFontRef* axisFont, int lineHeight, BOOL showVolume);

    RECT m_cell{};
    RECT m_icon{};
    RECT m_title{};
    RECT m_second{};
    RECT m_axis{};
    RECT m_price{};
    RECT m_volume{};
    BOOL m_showIcon = FALSE;
};

class CMultiChartItem {
public:
    static constexpr int kSessions = 4;
    static constexpr int kMinuteSeries = 50;
    static constexpr int kTradeSeries = 1;
    static constexpr int kMissing = static_cast<int>(0x80000000u);

    CMultiChartItem();
    virtual ~CMultiChartItem();

    // ---- set-up and data ----
    // Ranges and buckets emptied, label mode 0; with keepLayout the
    // rectangles stay. The sessions keep their values.
    void Reset(CColorSet* scheme, BOOL keepLayout);
    void SetSessions(int firstDay, int nextDay, const int starts[kSessions], const int ends[kSessions]);
    // Session i with its day tag (the next day's tag when an earlier session
    // runs past the start of the one after it); i outside 0..3 gives 0, 0.
    void GetSession(int i, int* day, int* start, int* end) const;
    BOOL HasOverlappingSession(int day, int start, int end) const;
    int GetFirstDayTag() const { return m_firstDay; }
    int GetNextDayTag() const { return m_nextDay; }

    // Field 6 when valid, else the first valid minute price, else missing.
    static int GetReferencePrice(CStockKey* key);
    BOOL ComputePriceRange(CStockKey* key, BOOL* changed);
    BOOL UpdatePriceRange(CStockKey* key, BOOL* changed);
    BOOL GetChangeRange(CStockKey* key, double* maxRatio, double* minRatio) const;
    void ClearPriceRange() { m_high = m_low = 0; }
    int GetHigh() const { return m_high; }
    int GetLow() const { return m_low; }

    void BuildVolumeBuckets(CStockKey* key);
    void UpdateLargestVolume();
    BOOL ComputeVolumeScale(BOOL* changed);
    // The top of the volume scale for the largest minute volume.
    static int VolumeScaleTop(int largest);
    void ResetVolume();          // the largest minute volume too (the scale top stays)
    void ResetVolumeBuckets();   // the largest minute volume stays
    int GetLargestVolume() const { return m_largestVolume; }
    int GetVolumeTop() const { return m_volumeTop; }
    int GetBucketCount() const { return static_cast<int>(m_minuteTimes.GetSize()); }
    UINT GetBucketTime(int i) const { return m_minuteTimes[i]; }
    UINT GetBucketVolume(int i) const { return m_minuteVolumes[i]; }

    void SetLineWidth(int width);
    int GetPricePenWidth() const { return m_pricePen; }
    int GetMarkPenWidth() const { return m_markPen; }
    void SetShowIcon(BOOL on) { m_layout.m_showIcon = on; }
    BOOL Layout(CDC* dc, CFontRef* axisFont, int lineHeight, BOOL showVolume) {
        return m_layout.Layout(dc, axisFont, lineHeight, showVolume);
    }
    CMultiChartLayout& GetLayout() { return m_layout; }
    const CMultiChartLayout& GetLayout() const { return m_layout; }

    const RECT& GetCellRect() const { return m_layout.m_cell; }
    const RECT& GetPriceRect() const { return m_layout.m_price; }
    const RECT& GetVolumeRect() const { return m_layout.m_volume; }
    const RECT& GetIconRect() const { return m_layout.m_icon; }
    const RECT& GetTitleRect() const { return m_layout.m_title; }
    const RECT& GetSecondRect() const { return m_layout.m_second; }
    RECT GetTitleArea(BOOL twoLines) const;
    BOOL PtInCell(int x, int y) const;

    int GetNameHover() const { return m_nameHover; }
    void SetNameHover(int on) { m_nameHover = on; }
    int GetLabelMode() const { return m_labelMode; }
    void SetLabelMode(int mode) { m_labelMode = mode; }

    // ---- mappings ----
    int TimeToX(const RECT& area, int seconds, CStockKey* key) const;
    int XToTime(double x, int left, int right) const;
    int ValueToY(double value, const double* top, const double* bottom) const;
    BOOL YToValue(double y, const double* top, const double* bottom, double* value) const;
    static BOOL GetPriceBounds(CStockAttr* attr, int reference, double ratioBound, double* topPrice,
                               double* bottomPrice);
    static BOOL PriceToRatio(CStockAttr* attr, int reference, int price, double* ratio);

    // ---- chart layers ----
    void DrawBackground(CDC* dc);
    void DrawTimeAxis(CDC* dc, CFontRef* axisFont, CStockKey* key);
    void DrawReferenceLine(CDC* dc, int y);
    void DrawBorder(CDC* dc);
    void DrawVolumeBars(CDC* dc, CStockKey* key);
    void DrawPriceLine(CDC* dc, CStockKey* key, double ratioBound);
    void DrawMarkLine(CDC* dc, CStockKey* mark, CStockKey* cellSymbol, double ratioBound);

    // ---- repaint areas ----
    BOOL GetLastTickRect(CStockKey* key, RECT* out) const;
    BOOL GetLastTickColumn(CStockKey* key, RECT* out) const;
    BOOL GetLastVolumeColumn(CStockKey* key, RECT* out) const;
    RECT GetDataRect(const RECT& cell, CStockKey* key, int index, int* first = nullptr, int* last = nullptr) const;

    // ---- the benchmark's ticks over a cell ----
    static BOOL GetMarkTickRange(CStockKey* mark, CStockKey* cellSymbol, int* first, int* last, int* count);
    static BOOL HasNightSession(CStockKey* key);
    static BOOL SkipToDaySession(CStockKey* key, int* first, int count);

    // ---- titles ----
    void DrawTitle(CDC* dc, CStockKey* key, CMultiChartModeData* data, int labelMode, CFontRef* digitFont,
                   CFontRef* textFont, const RECT& clip, BOOL firstPass);
    void DrawTitleText(CDC* dc, const CString& text, CFontRef* textFont, const RECT& clip);
    int DrawField(CDC* dc, CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont, RECT textBox,
                  const RECT& lineRect, char code, BOOL onSecondLine, BOOL firstPass);
    int MeasureField(CDC* dc, CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont, char code);
    int ComputeLabelMode(CStockKey* key, CMultiChartModeData* data, CFontRef* digitFont, CFontRef* textFont);
    void DrawStatusIcon(CDC* dc, CMultiChartModeData* data, const RECT& icon, CStockKey* key);
    static BOOL HasStatusIcon(CStockKey* key);

    // ---- hit tests ----
    // FALSE when the line could not be tested (no line symbol, an empty
    // series); TRUE otherwise, with *hit 1 when the probe lies on the line.
    BOOL HitTestLine(CStockKey* cellSymbol, CStockKey* lineSymbol, double ratioBound, const RECT& probe, POINT pt,
                     int* hit, BOOL benchmark) const;
    static BOOL SegmentCrossesRect(int x1, int y1, int x2, int y2, const RECT& r);
    BOOL FindTickAtX(CStockKey* cellSymbol, CStockKey* lineSymbol, const RECT& priceArea, int x, int* index,
                     BOOL benchmark) const;
    BOOL FindNearestTick(CStockKey* key, const RECT& area, int x, int* index) const;
    BOOL NarrowTickRange(CStockKey* key, int targetTime, int* low, int* high) const;

    COLORREF Color(int entry) const;
    CColorSet* GetScheme() const { return m_scheme; }
    // A new colour scheme; ranges, buckets and layout stay.
    void SetScheme(CColorSet* scheme) { m_scheme = scheme; }

private:
    // The column rule of the price and benchmark lines, over ticks from..to.
    struct Column;
    void WalkColumns(CDC* dc, CStockKey* key, CStockKey* gapKey, int from, int to, const double* top,
                     const double* bottom, Column& col, BOOL started) const;
    BOOL IsValidPrice(CStockKey* key, int price) const;

    int m_firstDay = -1;
    int m_nextDay = -1;
    std::vector<int> m_starts;
    std::vector<int> m_ends;
    int m_high = 0;
    int m_low = 0;
    int m_largestVolume = 0;
    int m_volumeTop = 0;
    CUIntArray m_minuteTimes;
    CUIntArray m_minuteVolumes;
    CMultiChartLayout m_layout;
    int m_nameHover = 0;
    int m_labelMode = 0;
    int m_pricePen = 2;
    int m_markPen = 1;
    CColorSet* m_scheme = nullptr;
};
