#pragma once
// The engine of the three-line-break chart. It holds the daily (or other)
// bars of one symbol at one frequency: the newest bars of the quote
// library's history with the bar of the current day merged in, a cleaned
// copy of them, and the lines (bricks) built from their closes. A new line
// is added only when a close goes beyond the last line in its direction; a
// line of the other colour (a reversal) only when the close goes beyond the
// extreme of the last N lines, N being the pane's line count.
//
// The engine also keeps the layout state that its drawing uses (area
// rectangles, value range, price and date marks) and paints the main chart,
// the date axis and the title line into a device context its window gives.
//
// Prices are in the symbol's integer price unit (the price times 10 to the
// power of its decimals); lines carry them as doubles.
#include "chart/tachartview.h"
#include "chart/tadataseries.h"
#include "chart/taindicator.h"
#include "pages/records/tatoolpoint.h"
#include "chart/datawindowitem.h"
#include "qvstock/qvdefs.h"
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <vector>

class CDC;
class CFont;
class CColorSet;
class CStockKey;
class CTAIndicator;
class CWnd;

// One line of the chart.
struct TLBLine {
    static constexpr double kNoValue = -2147483648.0;
    static constexpr double kRising = 1.0;
    static constexpr double kFalling = 2.0;

    int startTradeDate = 0;
    int endTradeDate = 0;     // 0: not used for matching
    int startDate = 0;        // calendar dates, <= 0 when the bar has none
    int endDate = 0;
    int startTime = 0;
    int endTime = 0;
    double volume = kNoValue;
    int seq = QV_MISSING;
    int close = QV_MISSING, open = QV_MISSING, high = QV_MISSING, low = QV_MISSING;
    std::vector<double> values;   // top, bottom, colour code

    TLBLine() = default;
    // A line made from a bar: start and end fields, volume, sequence value
    // and prices from the bar, and the given values.
    TLBLine(const QVHistData& bar, std::vector<double> v);
    // Entry i of the values; kNoValue when there is none.
    double GetValue(int i) const;
    double Top() const { return GetValue(0); }
    double Bottom() const { return GetValue(1); }
    double Colour() const { return GetValue(2); }
};

// A label of the date axis.
struct TLBDateMark {
    int x = 0;
    CString text;
    bool bold = false;
    RECT rect{};
};

// A label of the price axis.
struct TLBPriceMark {
    int y = 0;
    CString text;
};

// A signal mark at the bottom of the main chart: two strokes from (x,
// plot bottom - 8) down to left and right at the plot bottom.
struct TLBSignal {
    int x = 0;
    int left = 0;
    int right = 0;
    COLORREF colour = 0;
};

class CTATLBObj : public CObject {
    DECLARE_DYNCREATE(CTATLBObj)

public:
    static constexpr int kAreas = 7;

    CTATLBObj();
    ~CTATLBObj() override;
    CTATLBObj(const CTATLBObj&) = delete;
    CTATLBObj& operator=(const CTATLBObj&) = delete;

    // ---- binding (read on every call) ----
    // The pane's settings; the line count and the chart frequency come from
    // them. Without settings the chart is daily and builds no lines.
    void SetSettings(KChartViewSettings* settings, int freq) {
        m_settings = settings;
        m_settingsFreq = freq;
    }
    KChartViewSettings* GetSettings() const { return m_settings; }
    void SetColorSet(CColorSet* colors) { m_colors = colors; }
    CColorSet* GetColorSet() const { return m_colors; }
    void SetReserveCount(int n) { m_reserveCount = n; }
    int GetReserveCount() const { return m_reserveCount; }
    // The system parameter ShowTSEKData: listed stocks read the alternative
    // daily-and-longer history (24-29).
    void SetShowTSEKData(bool on) { m_showTSEKData = on; }
    void SetLogScale(bool on) { m_logScale = on; }
    void SetFirstVisible(int i) { m_firstVisible = i; }
    int GetFirstVisible() const { return m_firstVisible; }
    // The window's last visible slot, mirrored as the first one is.
    void SetLastVisible(int i) { m_lastVisible = i; }
    int GetLastVisible() const { return m_lastVisible; }
    void SetValueLabels(bool on) { m_valueLabels = on; }

    // ---- frequencies ----
    int GetFrequency(CStockKey* key) const;
    int GetHistFrequency(CStockKey* key, int freq) const;
    // The line count N of the settings; 0 when there is none.
    int GetLineBreakCount() const;

    // ---- data load ----
    // Resets (and with releaseTypes gives the history type back to the key);
    // with load, reads the newest bar, the history count and the lot size
    // and builds the day's bar. FALSE without a key or without load.
    BOOL Init(CColorSet* colors, CStockKey* key, BOOL load, BOOL releaseTypes);
    // Loads the newest fetch + reserve bars into a window of slots + reserve
    // slots (the rest zero) and merges the day's bar in. A window already
    // loaded is moved to end at its newest record when its size differs
    // (ReloadKWindow) and synced.
    BOOL LoadHistory(CStockKey* key, int slots, int fetch, int reserve);
    // After new day's bars (UpdateDayBars): the window is read again with
    // them merged in, as LoadHistory does.
    BOOL MergeDayBars(CStockKey* key, int newBars, int slots, int fetch, int reserve);
    // Takes bars read elsewhere (oldest first) as the whole history: the
    // window holds exactly them and the bar copy is made from them.
    void SetHistory(const QVHistData* records, int count);
    // Rebuilds the day's bars: from the quote for daily and longer
    // frequencies, from the minute bars for minute frequencies. Returns the
    // number of new day's bars.
    int UpdateDayBars(CStockKey* key);
    // The day's bars and the quote's instant values (nothing beyond the bars
    // is kept here): TRUE.
    BOOL RefreshInstantData(CStockKey* key);
    BOOL IsTickUpdated(CStockKey* key, int freq) const;
    // A yyyymmdd date n months on (1..12), the day kept up to the month's end.
    static int AddMonths(int date, int n);
    // Whether two dates lie in the same period of the chart's frequency.
    BOOL IsSamePeriod(CStockKey* key, int date1, int date2, BOOL strict) const;
    // The period test of the day's bars and the TA data: the same-period test,
    // and at plain daily, weekly and monthly frequencies (which it tells no
    // periods apart) the same day, Sunday-to-Saturday week or month, with
    // `strict` also any two dates the history already covers.
    BOOL SharesPeriod(CStockKey* key, int date1, int date2, BOOL strict) const;
    // Whether the newest data reach the month of the symbol's end date.
    BOOL IsPeriodCovered(CStockKey* key, int freq) const;

    // ---- K data window (tatlbobj_kdata.cpp) ----
    // The key of record `index`: the calendar date at tick and minute
    // frequencies when it has one, else the trade date; its time; sequence 0.
    BOOL GetRecordKey(CStockKey* key, const QVHistData* records, int index, int* date, int* time, int* seq) const;
    const QVHistData* GetDayBar(int i) const;
    // Day's bars from..to (inclusive) into dest.
    void CopyDayBars(QVHistData* dest, int from, int to) const;
    // The day's bar of a date, time and sequence value (seq -1: any): *how 1
    // for that bar; otherwise *how 2 and the newest bar before the point
    // (date -1: the last bar). -1 when none.
    int FindDayBar(int date, int time, int seq, int* how) const;
    // Up to `max` day's bars before (or after) the point, with or without the
    // bar of the point itself, oldest first; the caller owns the array
    // (delete[]). Null and *n 0 when none.
    QVHistData* TakeDayBars(int date, int time, int seq, int max, BOOL before, BOOL inclusive, int* n) const;
    // Up to `count` records before (or after) a point: the quote library's
    // K data joined with the day's bars, oldest first, the last record made
    // whole for its period. The caller owns the array (delete[]).
    QVHistData* FetchKData(CStockKey* key, int date, int time, int seq, int count, BOOL before, BOOL inclusive,
                           int* n);
    // The window of slots + reserve records moved to end at the newest
    // record it holds: nothing when it already has that size.
    BOOL ReloadKWindow(CStockKey* key, int slots, int fetch, int reserve);
    BOOL RefillKWindow(CStockKey* key, int slots, int fetch, int reserve);
    // Takes n records (oldest first) as the window of slots + reserve.
    BOOL SetKWindow(CStockKey* key, int slots, int fetch, int reserve, QVHistData* records, int n);
    // The first and last dates and times the window holds.
    int GetFirstViewDate() const { return m_viewDate[0]; }
    int GetLastViewDate() const { return m_viewDate[1]; }
    // The server-computed data types of the pane's sub charts (ids 1-237)
    // given back to the key or registered with it; FALSE without settings
    // or when fewer than six sub-chart settings exist.
    BOOL RemoveSubChartTypes(CStockKey* key);
    BOOL AddSubChartTypes(CStockKey* key);
    // ---- TA data of the sub-chart settings ----
    // The quote library's TA data type of an indicator id; 0 (the history
    // data) for ids without one.
    static int GetTADataType(int indicatorId);
    // The TA data text of a sub chart: for the compared-symbol indicator (37)
    // the symbol and its kind in the symbol table ("%s,%d"), for 38-40 the
    // sub chart's text as it is, else empty.
    static CString GetSubChartDataText(const KChartSubChart* sub);

    // ---- TA data series, indicators and signals ----
    // Loads the TA data series of an indicator id (its data type, the TA
    // text) aligned to the history window: one record per slot, the record
    // of the slot's period, or the last matched record's values with date 0.
    // TRUE without loading when the quote library does not offer the type;
    // FALSE without a key or history, or for a record format outside 1-4.
    BOOL LoadTAData(CStockKey* key, int indicatorId, const char* text);
    const std::vector<std::shared_ptr<CTADataSeries>>& GetTASeries() const { return m_taSeries; }
    // The TA series of a data type and text; null when none.
    CTADataSeries* FindTASeries(int type, const char* text) const;
    // Removes the series of a type and text and gives its type back to the
    // key at every frequency of the program's list.
    void RemoveTASeries(CStockKey* key, int type, const char* text);
    void AddMainIndicator(CTAIndicatorPtr ind) {
        if (ind) m_mainIndicators.push_back(std::move(ind));
    }
    void AddSubIndicator(CTAIndicatorPtr ind) {
        if (ind) m_subIndicators.push_back(std::move(ind));
    }
    const std::vector<CTAIndicatorPtr>& GetMainIndicators() const { return m_mainIndicators; }
    const std::vector<CTAIndicatorPtr>& GetSubIndicators() const { return m_subIndicators; }
    // The indicator of sub chart i (area i + 1); null when none.
    CTAIndicator* GetSubIndicator(int i) const {
        return i >= 0 && i < static_cast<int>(m_subIndicators.size()) ? m_subIndicators[static_cast<size_t>(i)].get()
                                                                     : nullptr;
    }
    // Clears the computed values of every indicator of both lists (the
    // indicators stay).
    void ResetIndicators();
    // The largest line count of all indicators of both lists; 0 without any.
    int GetMaxIndicatorLines() const;
    void AddSignal(const TLBSignal& s) { m_signals.push_back(s); }
    void ClearSignals() { m_signals.clear(); }
    const std::vector<TLBSignal>& GetSignals() const { return m_signals; }

    // ---- lines ----
    int BuildLines();
    int ExtendLines(CStockKey* key);
    void DropDayLines(CStockKey* key);
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const std::vector<TLBLine>& GetLines() const { return m_lines; }
    COLORREF GetLineColor(int i) const;
    CString GetLineStateText(int i) const;

    // ---- cursor dates (the news of the current line) ----
    // The date the news list asks about for window position `pos`: the
    // trade date of the history record at the current line index (with
    // `reset`, first moved to the newest filled record); at the newest record
    // when pos reaches the end of the bars, `date` when it is a date, else
    // the last history date. Without filled records `date` when positive.
    // FALSE when nothing was written.
    BOOL GetCursorDate(int pos, int date, int* out, BOOL reset);
    // The days of news up to `date` that belong to the current record:
    // intraday from the last history date (1 for an older record); daily and
    // longer from the previous record's date (from the record's own date for
    // the first one, counting that day). 1 without filled records. FALSE
    // when nothing was written.
    BOOL GetDaysToDate(int date, int freq, int* days) const;

    // ---- queries ----
    int GetTotalBarCount() const { return m_totalBars; }
    int GetHistCount() const { return m_histCount; }
    int GetDayBarCount() const { return static_cast<int>(m_dayBars.size()); }
    const std::vector<QVHistData>& GetDayBars() const { return m_dayBars; }
    const std::vector<QVHistData>& GetBarCopy() const { return m_bars; }
    const std::vector<QVHistData>& GetHistory() const { return m_hist; }
    bool HasHistory() const { return m_hasHist; }
    int GetWindowSlots() const { return m_slots; }
    int GetWindowFetch() const { return m_fetch; }
    int GetWindowReserve() const { return m_reserve; }
    int GetLotSize() const { return m_lotSize; }
    int GetLastHistDate() const { return m_lastHistDate; }
    int GetLastSlotDate() const { return m_lastSlotDate; }
    bool HasVolume() const { return m_hasVolume; }
    double GetAreaHigh(int area) const { return area >= 0 && area < kAreas ? m_high[area] : 0.0; }
    double GetAreaLow(int area) const { return area >= 0 && area < kAreas ? m_low[area] : 0.0; }
    void SetAreaRange(int area, double high, double low) {
        if (area >= 0 && area < kAreas) m_high[area] = high, m_low[area] = low;
    }
    // The volume sub chart's (indicator 2001) largest and smallest value.
    double GetVolumeHigh() const { return m_volumeHigh; }
    double GetVolumeLow() const { return m_volumeLow; }
    void SetVolumeRange(double high, double low) { m_volumeHigh = high, m_volumeLow = low; }
    int GetDecimals() const { return m_decimals; }
    void SetDecimals(int d) { m_decimals = d; }
    void SetAreaRect(int area, const RECT& r) {
        if (area >= 0 && area < kAreas) m_area[area] = r;
    }
    RECT GetAreaRect(int area) const { return area >= 0 && area < kAreas ? m_area[area] : RECT{}; }
    // The same with its left and right taken from a window's client
    // rectangle (the area as wide as the window).
    RECT GetAreaRect(int area, const CWnd* wnd) const;
    const std::vector<TLBPriceMark>& GetPriceMarks() const { return m_priceMarks; }
    const std::vector<TLBDateMark>& GetDateMarks() const { return m_dateMarks; }

    // ---- mapping ----
    // The plot of an area for a left gap w: one pixel in, w / 2 to the left
    // and the rest to the right.
    static RECT PlotRect(const RECT& area, int gap);
    static int IndexToX(const RECT* plot, int index, int first, int last);
    static int ValueToY(double v, const RECT* plot, double max, double min, BOOL log);
    static int XToIndex(const RECT* plot, int x, int count);
    static double YToValue(const RECT* plot, int y, double max, double min, BOOL log);
    // Brick width for n lines across a plot width: the bar width of the
    // slot less a gap of a quarter of it (at least 1 pixel).
    static int FitLineWidth(int plotWidth, int n);

    // ---- lookups ----
    // The plot of an area for the window's left gap.
    static RECT GetPlotRect(const RECT& area, int leftGap);
    // The widest odd body, 41 down to 3 pixels, that with a 2-pixel gap fits
    // `count` times into `width` (3 when none does).
    static int GetLineBodyWidth(int width, int count);
    // A bar's open and close as the top and bottom of *body (its left and
    // right kept) and its high and low as y; a bar with a price at or below
    // 0 gives an empty body and 0 for both.
    static void MapBarToRect(const QVHistData* bar, const RECT& plot, double top, double bottom, RECT* body,
                             int* yHigh, int* yLow, BOOL log);
    // The part of the chart a live update may change: from half a body left
    // of the last but one fetched slot to the right edge (the whole chart
    // while nothing is fetched). FALSE without history.
    BOOL GetUpdateRect(const RECT& chart, int first, int last, int leftGap, RECT* out) const;
    // Lays out and draws the titles of the main chart's overlays from the
    // top left of `area` (2 pixels in) in the settings' smaller digit font:
    // moving averages (3001-3006) side by side, 2 digit widths apart (one
    // that would start right of the area is left out), 3009-3014 one row
    // each. A title is drawn once a title row lies above the area's bottom
    // (and from then on), else only measured. *inOut is united with the
    // titles' rectangle (the first title row when there is none) and becomes
    // the area title rectangle of area 0. Nothing without dc, key, settings
    // or history.
    void DrawMainTitles(CDC* dc, CStockKey* key, KChartViewSettings* settings, RECT* area, int decimals,
                        int symbolType, RECT* inOut);
    RECT GetAreaTitleRect(int area) const { return area >= 0 && area < kAreas ? m_areaTitle[area] : RECT{}; }
    // The line of a date and time: daily the first line of that day, weekly
    // the last of that Sunday-to-Saturday week, monthly and longer the last
    // of that month, other frequencies the first of that minute; -1 when
    // none. Mode 4 matches the lines' calendar end dates where they have one.
    static int FindLineByTime(int freq, int date, int time, const TLBLine* lines, int count, int mode);

    // ---- drawing-tool services ----
    // A slot is a line: a point's bar position counts lines from the first
    // visible one. `visible` is the view's slot count, `filled` the slots
    // that hold a line.
    static int FilledSlots(int visible, int first, int lines);
    // The area with left and right at the x of slot 0 and of slot filled - 1.
    static RECT GetPlotSpan(const RECT& area, int gap, int visible, int filled);
    // The point of line `line` (slot = line - first visible) with `value`.
    void FillToolPoint(CStockKey* key, int line, double value, ToolPoint* out) const;
    // The line under a point, its prices and the value at y (snapped to the
    // line's close within a pixel on the main chart, 0 on a sub chart); a
    // point right of the filled slots takes the last one and sets *pastEnd.
    BOOL PointToToolPoint(CStockKey* key, int area, const RECT& areaRect, int gap, POINT pt, int visible,
                          ToolPoint* out, bool* pastEnd) const;
    // x of the point's slot (clamped into the filled slots), y of its value
    // written only when inside the plot; FALSE without lines.
    BOOL ToolPointToPoint(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int visible, POINT* out) const;
    // As ToolPointToPoint, TRUE only when the slot lies in -first .. filled - 1;
    // with `clamp` it is first moved into the visible slots; outside and
    // unclamped the point is (0, 0).
    BOOL ToolPointToPointChecked(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int visible,
                                 POINT* out, BOOL clamp) const;
    // The first line ending on date with that time: the point with the given
    // value; *valid when its slot is not left of the view and (keep, or the
    // value lies in the main chart's range). FALSE when no line matches.
    BOOL AnchorToToolPoint(CStockKey* key, BOOL keep, int date, int time, double value, ToolPoint* out,
                           BOOL* valid) const;
    // x of a slot also outside the view (first .. last), y of its value.
    BOOL AnchorToPointExt(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int first, int last,
                          POINT* out) const;
    // A point moved by keys: `slotStep` lines along the filled slots of the
    // view (never beyond them; at the last slot a step right only reports
    // *length 1 and kMoveAtEnd, at slot 0 a step left *length 0), and
    // `pixelStep` pixels up or down (kept between the plot's top and 2
    // pixels above its bottom; reaching the bottom sets kMoveAtBottom and,
    // when `areaCount` has a next area, kMoveNextArea; reaching the top
    // kMoveAtTop and, below the main chart, kMovePrevArea). Without a pixel
    // step, and on the main chart after a slot step, the value is the line's
    // close. *length is 2 after a move. TRUE when the point changed, and for
    // the two end cases.
    static constexpr int kMoveAtEnd = 1, kMoveAtBottom = 2, kMoveAtTop = 4, kMoveNextArea = 8, kMovePrevArea = 16;
    BOOL MoveToolPoint(CStockKey* key, int area, const RECT& areaRect, int gap, int visible, int areaCount,
                       const ToolPoint& in, ToolPoint* out, int slotStep, int pixelStep, int* length,
                       int* flags) const;
    // A figure's anchor dragged from one client point to another. `in`
    // carries the anchor's line counted from the first line and its value;
    // the line moves by the slots between the two x positions (within 0 ..
    // slotTotal - the reserve count) and the value by the values between the
    // two y positions (never below 0 on the main chart). At a limit the line
    // stops there, to->x is taken back to the x of the slot that the line
    // did reach counted from `from` and the result is FALSE.
    // *flags gets kDragAtEnd for a move right from the last filled slot and
    // kDragAtStart for a move left from slot 0.
    static constexpr int kDragAtEnd = 1, kDragAtStart = 2;
    BOOL DragToolPoint(int area, const RECT& areaRect, int gap, int visible, int slotTotal, POINT from, POINT* to,
                       const ToolPoint& in, ToolPoint* out, int* flags) const;
    // An anchor whose line (counted from the first line) lies in the view
    // that starts at line `first`: it takes that line's end date and time.
    // FALSE, the anchor unchanged, when the line is not shown.
    BOOL GetSlotDate(CStockKey* key, int first, int visible, ToolAnchor* anchor) const;
    // Whether a line of the filled slots ends on the point's date and time.
    BOOL HasLineAt(CStockKey* key, const ToolPoint& pt, int visible) const;
    // Whether the line ending on date and time is the last line.
    BOOL IsLastLine(CStockKey* key, int date, int time) const;
    // One point per line from the line ending on (date1, time1) to the one
    // ending on (date2, time2), valued at the close; empty when either is
    // missing or the second lies before the first.
    std::vector<ToolPoint> GetBarsBetween(CStockKey* key, int date1, int time1, int date2, int time2) const;
    // Close, end date and time of the line of the last filled slot.
    BOOL GetInspectSlot(CStockKey* key, int visible, int* close, int* date, int* time) const;
    // The cross-hair captions: in the main chart (area 0) the value as a
    // price with the area's decimals at its y beside the price axis, in a sub
    // chart its indicator's text and row (string 41169 while it has no
    // values); and the
    // date (and time) of the line in slot `slot` (clamped to the last line)
    // centred on that slot's x, 2 pixels below the plot. FALSE for a sub
    // chart without indicator or without lines.
    BOOL GetCaptionTexts(CStockKey* key, int area, double value, int slot, int visible, const RECT& plot,
                         const RECT& priceAxis, CString* priceText, POINT* pricePoint, CString* timeText,
                         POINT* timePoint) const;
    // The status-bar text of a point: symbol, date, the line's prices and volume.
    void FormatToolPoint(CStockKey* key, const ToolPoint& pt, int visible, CString* out) const;
    // The data window rows of the line at the point: date, symbol, prices,
    // the value (unless `withValue` is FALSE), the line's state and its
    // start, end, top and bottom. The line is the one of the point's slot
    // when it ends on the point's date and time, else the first line that
    // does; without one only the point's date is listed. In mode 4 the
    // symbol and the rows after it take colour 223 (224 with `alt`). The
    // line becomes the current line.
    int SetInspectSlot(CStockKey* key, const ToolPoint& pt, InspectItem* items, int max, int mode = 0,
                       BOOL alt = FALSE, BOOL withValue = TRUE);
    // The rows of the pane's data-inspection panel for the line at the point
    // (found as SetInspectSlot finds it): group 0 the symbol caption, group 1
    // the date (the time at tick and minute frequencies), open, high, low,
    // close, the change against the previous line, the volume and the
    // line's state in its colour. `mainType` is the main-chart type of the
    // frequency. Returns the number of rows of group 1, 0 without a line.
    // The line becomes the current line.
    int GetInspectValues(CStockKey* key, const ToolPoint& pt, std::vector<InspectGroup>* out, int mainType);
    int GetInspectLine() const { return m_inspectLine; }
    // The line an inspection at the point shows: the line of its slot when
    // that ends on the point's date and time, else the first line that does;
    // -1 when none.
    int FindInspectLine(CStockKey* key, const ToolPoint& pt) const;
    // The index of the (date, time) pair of a date and time within first ..
    // min(last, count - 1), pairs with a date <= 0 skipped: day frequencies
    // (8, 11) the first on that day, week frequencies (9, 12) the last in
    // that Sunday-to-Saturday week, month and longer (10, 13-16) the last in
    // that month, others the first in that minute; -1 when none, without
    // pairs or for a date <= 0.
    struct DateTime {
        int date = 0;
        int time = 0;
    };
    static int FindBarByTime(const DateTime* bars, int first, int last, int date, int time, int freq, int count);
    void ResetInspectSlot(int visible);
    // The row of a value in an area: the main chart's range for area 0, the
    // sub chart's indicator scale for the others; FALSE for a sub chart
    // without indicator.
    BOOL AreaValueY(int area, const RECT& plot, double v, int* y) const;
    // The line's time as points and anchors carry it: the end time at tick
    // and minute frequencies, 0 otherwise.
    int LineTime(CStockKey* key, const TLBLine& line) const;

    // ---- range and axes ----
    // The value range of the visible lines (first visible .. + slots - 1),
    // padded, with the price-axis marks. high and low come in as -1e8 and
    // 1e8 and leave as the range, or as they came without anything to
    // measure.
    // On a daily or longer chart of a listed stock that shows the newest line,
    // today's limit prices (quote fields 10 and 11) widen the range. A range
    // strictly inside the current axis keeps the axis (a tick does not
    // rescale the chart). `flag` is not read.
    void CalcMainRange(CStockKey* key, KChartViewSettings* settings, const RECT& chart, int lastVisible, double* high,
                       double* low, BOOL reset, BOOL flag, BOOL logScale);
    // Pads the range (half the span under 10 units, a tenth under 40, else
    // 3 %; the price tick at 1 without a span; the low never below 0) and
    // lays out the axis labels at a whole number of price ticks that leaves
    // the axis font's height plus 4 pixels between labels.
    void CalcPriceMarks(CStockKey* key, KChartViewSettings* settings, const RECT& chart, double* high, double* low,
                        BOOL flag, BOOL logScale);
    // Line height of the window's smaller digit font, the axis labels' font.
    void SetAxisFontHeight(int h) { m_axisFontHeight = h > 0 ? h : 12; }
    void CalcDateAxis(CDC* dc, int first, int last, int freq, const RECT& plot, CFont* font);
    void DrawPriceAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, BOOL grid, COLORREF colour,
                       CFont* font);
    // The value labels of sub chart `area` at the rows `ys` (the
    // indicator's scale rows): grid, overlap skip and stop at the axis bottom
    // as the main chart's, the text right-aligned in the axis, the value at
    // the row in the decimals of the symbol's price tick.
    void DrawSubPriceAxis(CDC* dc, CStockKey* key, int area, const RECT& plot, const RECT& axis,
                          const std::vector<int>& ys, BOOL grid, COLORREF colour, CFont* font);
    BOOL FormatAreaValue(CStockKey* key, int area, double v, CString* out) const;
    static void FormatPrice(CStockKey* key, CString* out, int value, int decimals);

    // ---- drawing ----
    // Area 0: frame, date marks and grid, price labels, the lines and the
    // line-count caption; with `overlays` the main-chart indicators (without
    // `allOverlays` the moving averages 3001-3006 left out); with `signals`
    // the signal marks.
    void DrawMainChart(CDC* dc, CStockKey* key, const RECT& area, const RECT& axis, const RECT& clip, BOOL grid,
                       int first, int last, int gap, COLORREF frame, CFont* font, BOOL overlays = TRUE,
                       BOOL allOverlays = FALSE, BOOL signals = TRUE);
    // Area sub + 1: frame, date marks and vertical grid, and, for a sub chart
    // with an indicator, its value labels and (with `draw`) the indicator in
    // the plot shrunk by a pixel at top and bottom.
    void DrawSubChart(CDC* dc, CStockKey* key, const RECT& area, const RECT& axis, const RECT& clip, BOOL grid,
                      int first, int last, int gap, COLORREF frame, int sub, BOOL draw, CFont* font);
    // The signal marks, clipped to the plot.
    void DrawSignals(CDC* dc, const RECT& plot, int gap);
    void DrawLines(CDC* dc, const RECT& plot, int first, int last, int width, double max, double min, BOOL log);
    void DrawCaption(CDC* dc, const RECT& rect, int line, CFont* font);
    void DrawTimeAxis(CDC* dc, const RECT& axis, int first, int last, COLORREF colour, CFont* font);
    // The title row: symbol and frequency, date, open, high, low, close,
    // volume and change of line `line` (the last visible one).
    void DrawTitle(CDC* dc, CStockKey* key, const RECT& rect, int line, COLORREF colour, CFont* labelFont,
                   CFont* valueFont, BOOL hover);
    // rect's right becomes its left plus the width of the symbol caption.
    void MeasureTitle(CDC* dc, CStockKey* key, RECT* rect, CFont* font) const;
    // The price boxes at the highest and the lowest source bar: drawn only
    // for the bar whose index is the stored highest (lowest) one. `kind` 0
    // and 4 label the close, 1 and 2 the high (the low), others nothing. The
    // box is centred on x and kept in the plot; the highest bar's sits on y
    // (the price's y when y is QV_MISSING) raised by a tenth of the text
    // height, the lowest bar's hangs from y lowered by a tenth. The box is
    // stored (GetHighMarkRect, GetLowMarkRect).
    void DrawHighMark(CDC* dc, CStockKey* key, const QVHistData* bar, int index, int x, int y, const RECT& plot,
                      int kind, CFont* font);
    void DrawLowMark(CDC* dc, CStockKey* key, const QVHistData* bar, int index, int x, int y, const RECT& plot,
                     int kind, CFont* font);
    void SetHighBar(int index) { m_highBar = index; }
    void SetLowBar(int index) { m_lowBar = index; }
    int GetHighBar() const { return m_highBar; }
    int GetLowBar() const { return m_lowBar; }
    void SetHighMarkRect(int left, int top, int right, int bottom) { m_highRect = RECT{left, top, right, bottom}; }
    void SetLowMarkRect(int left, int top, int right, int bottom) { m_lowRect = RECT{left, top, right, bottom}; }
    RECT GetHighMarkRect() const { return m_highRect; }
    RECT GetLowMarkRect() const { return m_lowRect; }
    void GetHighMarkRect(int* left, int* top, int* right, int* bottom) const { ReadRect(m_highRect, left, top, right, bottom); }
    void GetLowMarkRect(int* left, int* top, int* right, int* bottom) const { ReadRect(m_lowRect, left, top, right, bottom); }
    // Upside down: the price axis has the low at the top.
    void SetInverted(bool on) { m_inverted = on; }
    bool IsInverted() const { return m_inverted; }
    // The plot rectangle of the last cross-hair caption computation.
    RECT GetCaptionPlot() const { return m_captionPlot; }
    static void DrawFrame(CDC* dc, const RECT& r, COLORREF colour);
    static void DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int style);

    // The caption of the symbol: its name (with the id when asked) and the
    // frequency's short name.
    CString GetSymbolCaption(CStockKey* key) const;

private:
    static void ReadRect(const RECT& r, int* left, int* top, int* right, int* bottom) {
        if (left) *left = r.left;
        if (top) *top = r.top;
        if (right) *right = r.right;
        if (bottom) *bottom = r.bottom;
    }
    COLORREF Color(int entry) const;
    // What follows the close in the title: the last trade's direction
    // (listed stocks), the quote's state mark or the line's direction
    // against the previous line, and the price unit; draws at x when `draw`
    // and returns the width either way.
    int DrawCloseTail(CDC* dc, CStockKey* key, const TLBLine* line, const TLBLine* prev, int x, const RECT& rect,
                      bool draw) const;
    // String 47375 followed by the line count N.
    CString LineCountLabel() const;
    void Reset(CStockKey* key, BOOL releaseTypes);
    bool IsChartless(CStockKey* key) const;
    void MakeBarCopy(const std::vector<QVHistData>& records);
    void SyncWindow();
    void MergeDayBarsAtLoad(CStockKey* key, std::vector<QVHistData>& slots, int filled);
    // The date of a day's bar placed into a quarter, half-year or year slot,
    // from the newest K bar: an earlier date takes the K bar's; the K bar's
    // own date, while the history does not yet include the end date, moves
    // on by the period's months.
    void DatePeriodBar(CStockKey* key, QVHistData& bar, int endDate) const;
    // The newest record of a K data fetch made whole for its period at day
    // and longer frequencies: a day's bar of a quarter, half-year or year
    // takes its period's date; the library's newest record takes in the
    // day's bar of its period (`extend`: the strict period test) while the
    // history does not yet hold the day.
    void AdjustLastPeriodBar(CStockKey* key, QVHistData* bar, bool dayBar, BOOL extend) const;
    void UpdateTotal(CStockKey* key);
    bool ApplyBar(const QVHistData& bar, int n);
    int LineOfDayBarFirst() const;

    KChartViewSettings* m_settings = nullptr;
    int m_settingsFreq = 8;
    CColorSet* m_colors = nullptr;
    bool m_showTSEKData = false;
    bool m_logScale = false;
    int m_axisFontHeight = 12;
    bool m_valueLabels = false;

    // History window: slots + reserve records, the first fetch + reserve filled.
    std::vector<QVHistData> m_hist;
    bool m_hasHist = false;
    int m_slots = 0, m_fetch = 0, m_reserve = 0;
    int m_histFreq = 0;       // the history frequency the key was asked for

    std::vector<QVHistData> m_bars;      // the cleaned copy
    std::vector<QVHistData> m_dayBars;
    std::vector<TLBLine> m_lines;
    bool m_hasVolume = true;

    int m_lastSlotDate = 0;
    int m_lastHistDate = 0;
    int m_lotSize = 0;
    int m_place[3] = {-1, -1, -1};
    double m_baseVolume = 0.0;
    int m_totalBars = 0;
    int m_histCount = 0;
    int m_reserveCount = 0;
    int m_reserveCopy = 0;
    int m_firstVisible = 0;
    int m_lastVisible = 0;
    int m_inspectLine = 0;
    int m_decimals = 0;
    double m_high[kAreas]{};
    double m_low[kAreas]{};
    double m_steadyHigh = 0.0;
    double m_steadyLow = 0.0;
    double m_volumeHigh = -1e9;
    double m_volumeLow = 1e9;
    int m_viewDate[2] = {0, 0};   // first and last date of the K data window
    int m_viewTime[2] = {0, 0};
    RECT m_area[kAreas]{};
    mutable RECT m_captionPlot{};
    int m_highBar = -1, m_lowBar = -1;
    RECT m_highRect{}, m_lowRect{};
    void DrawExtremeMark(CDC* dc, CStockKey* key, const QVHistData* bar, int x, int y, const RECT& plot, int kind,
                         CFont* font, bool highest);

    std::vector<TLBPriceMark> m_priceMarks;
    std::vector<TLBDateMark> m_dateMarks;
    // The TA data series after the history (data type, TA text).
    std::vector<std::shared_ptr<CTADataSeries>> m_taSeries;
    std::vector<CTAIndicatorPtr> m_mainIndicators;
    std::vector<CTAIndicatorPtr> m_subIndicators;
    std::vector<TLBSignal> m_signals;
    RECT m_areaTitle[kAreas]{};
    bool m_inverted = false;
};
