#pragma once
// The chart engine that every chart-like window embeds: the bars of one
// symbol at one chart frequency (history plus the live bars of the current
// day), the data series the indicators read, the indicators of the main chart
// and of the sub charts, the bar window, the value ranges, the price scale,
// the time axis and the drawing of the main chart and the sub charts.
//
// The host owns the window, the subscription and the timing and drives the
// engine on its user-interface thread: SetModeData, then on a symbol or
// frequency change SetColorSet, SetRightMargin, LoadHistory,
// ApplyChartSettings, UpdateData, the computations (CalcMainChartIndicators,
// CalcSubChartIndicators), CalcRanges and the drawing; on a quote
// notification IsLiveUpdated, SyncLastBar, ReloadBars, the incremental
// computations and a repaint of GetMainRect.
#include "chart/tadataseries.h"
#include "chart/tarecords.h"
#include "pages/records/tatoolpoint.h"
#include "qvstock/qvdefs.h"
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CDC;
class CFont;
class CStockKey;
class CStockAttr;
class CModeData;
class CColorSet;
class CTAIndicator;
class CBalloonHelp;
class CWnd;
class CStringArray;
struct InspectGroup;

// One day's server trade signals: a moving-average signal (MAS) and a
// stochastic signal (KD), each a code and a value.
struct KSignal {
    CString date;   // yyyymmdd as the list gives it
    int mas = 0;
    int kd = 0;
    float masValue = 0.0f;
    float kdValue = 0.0f;
};

// An icon drawn for a signal and the texts of its tooltip.
struct TASignalTip {
    RECT rect{};
    CString title;
    CString text;
};

// The main-chart settings of one frequency that the engine turns into
// overlays: up to eight moving averages and the band overlays.
struct KChartMainSettings {
    int type = 1;                       // 0 line, 1 and 4 candles, 2 bars
    bool maShown[8] = {true, true, true, true, false, false, false, false};
    int maPeriod[8] = {5, 10, 20, 60, 120, 240, 300, 360};
    int maCalcType[8] = {};             // 0 simple, 1 exponential, 2 weighted
    int maBasis[8] = {};                // price type
    bool alligator = false;
    bool maChannel = false;
    int maChannelValue[4] = {10, 3, 3, 1};
    bool bBand = false;
    int bBandValue[4] = {20, 200, 200, 1};
    bool sar = false;                   // parabolic stop and reverse
    int sarValue[3] = {2, 2, 2};
    bool cdp = false;                   // contrarian levels
    bool ikh = false;                   // Ichimoku lines
    int ikhValue[3] = {9, 26, 52};
    bool pvhAccum = false;              // price-volume histogram
    int pvhValue[2] = {10, 0};          // bands, label style
    bool zigZag = false;                // swing-point segments
    int zigZagValue[3] = {5, 0, 3};     // reversal size, unit, price used
    bool ctrlCost = false;              // controlling cost line
};

// One sub chart: the indicator shown, its four parameters and line flags.
struct KChartSubChart {
    bool shown = true;
    int indicatorId = 2001;
    int params[4] = {5, 10, 20, 60};
    int lineFlags[4] = {1, 1, 0, 0};
    CString paramText;
};

// The chart settings of the frequency in use.
struct KChartSettings {
    KChartMainSettings main;
    std::vector<KChartSubChart> subs{KChartSubChart{}};
    bool showGrid = true;
    bool showHighLowPrice = true;
    // Captions show the symbol's code after its name.
    bool showSymbolID = false;
    int lineWidth = 1;
    // The indicators' title lines over the charts.
    bool drawTitles = true;
    // The record allows the server's trade signals on this chart (its
    // ShowTickSignal on a daily chart of line, candle or bar type).
    bool showSignals = false;
    // The chevrons under the bar where each moving average's window starts.
    bool drawMAStartMarks = true;
    // The moving averages (3001-3008) take part in the overlays' title line.
    bool titlesWithMA = true;
};

// Sets the moving-average periods and the volume sub chart's parameters of
// a frequency in the engine's default chart (three averages and a volume
// sub chart). The K-line settings library registers it with
// SetTADefaultChartFiller; without it the engine keeps the day periods.
using TADefaultChartFiller = void (*)(int frequency, KChartMainSettings* main, KChartSubChart* volume);
void SetTADefaultChartFiller(TADefaultChartFiller filler);

// The main-chart type that a K-line pane's settings record (CKChartModeData)
// gives a frequency. The K-line settings library registers it with
// SetTAMainChartTypeReader; the engine passes only records for which
// CTAObj::GetKChartModeData answers.
using TAMainChartTypeReader = int (*)(CModeData* record, int frequency);
void SetTAMainChartTypeReader(TAMainChartTypeReader reader);

// One label of the time axis.
struct TATimeLabel {
    int bar = 0;        // bar index
    CString text;
    bool major = false; // a new year (daily kinds) or a new day (intraday)
};

// One label of the main chart's price scale: its row and its text.
struct PriceMark {
    int y = 0;
    CString text;
};

// One mark of the unit-based time axis: the x of its bar's centre and its
// text.
struct TimeMark {
    int x = 0;
    CString text;
};

// The placed time-axis labels carry their text and whether they are bold.
using TimeLabel = TATimeLabel;

// Where a moving average's window starts: the overlay, its period, the x of
// the bar and the span of the mark, and the overlay's colour.
struct MAStartMark {
    int id = 0;
    int period = 0;
    int x = 0;
    int left = 0;
    int right = 0;
    COLORREF colour = 0;
};

// What PlaceHighLabel and PlaceLowLabel place a price label with.
struct TALabelRequest {
    CDC* dc = nullptr;
    CStockAttr* attr = nullptr;
    const QVHistData* bars = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;   // bounds
    int barLeft = 0, barRight = 0;                  // the bar's x
    int priceY = 0;
    int chartType = 0;                              // main-chart type
    // Replaces priceY unless it is the "none" marker (0x80000000 for the
    // high label, 0x7FFFFFFF for the low label).
    int anchorY = 0;
};

// Orders (date, time) pairs by the unit of a chart frequency: a lies in an
// earlier day, week, month, second (ticks) or minute than b. A pair whose
// date is not above 0 is never less.
struct FreqTimeLess {
    int freq = 8;
    explicit FreqTimeLess(int f) : freq(f) {}
    bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const;
};

class CTAObj : public CObject {
    DECLARE_DYNAMIC(CTAObj)

public:
    CTAObj();
    ~CTAObj() override;
    CTAObj(const CTAObj&) = delete;
    CTAObj& operator=(const CTAObj&) = delete;

    // ---- binding ----
    void SetModeData(CModeData* modeData) { m_pModeData = modeData; }
    CModeData* GetModeData() const { return m_pModeData; }
    // The settings record when it is a K-line pane's (run-time class
    // "CKChartModeData"), else null. The class lives above the engine, so
    // the record comes back as its CModeData base.
    CModeData* GetKChartModeData() const;
    void SetColorSet(CColorSet* colors) { m_pColorSet = colors; }
    COLORREF GetColor(int index) const;
    // Chart settings applied by ApplyChartSettings and read by the drawing.
    // Without them the engine charts the default: three moving averages and a
    // volume sub chart.
    void SetChartSettings(const KChartSettings& s) {
        m_settings = s;
        m_hasSettings = true;
    }
    const KChartSettings& GetChartSettings() const { return m_settings; }
    // The bar drawing of the main chart in the settings in use (the type of
    // KChartMainSettings), for a host whose own record chooses it.
    void SetMainChartType(int type) { m_settings.main.type = type; }
    // The chart frequency when the host has no settings record (8 by default).
    void SetFrequency(int freq) { m_freq = freq; }
    // The system parameter ShowTSEKData: listed stocks chart the alternative
    // history series (day 24 ... year 29).
    void SetShowTSEKData(bool on) { m_showTSEKData = on; }
    // The qv.ini switch LogPerformance: slow incremental steps are logged.
    void SetLogPerformance(bool on) { m_logPerformance = on; }

    // ---- frequencies ----
    int GetFrequency(CStockKey* key) const;
    int GetHistFrequency(CStockKey* key, int frequency) const;

    // ---- series ----
    std::shared_ptr<CTADataSeries> GetPriceSeries() const;
    // Symbol type and sub-type of the bars cached last (-1 before any).
    int GetCachedSymbolType() const { return m_cachedType; }
    int GetCachedSubType() const { return m_cachedSubType; }
    std::shared_ptr<CTADataSeries> FindSeries(int type, const char* text, int* index) const;
    // False when the series cannot be made (the list stays as it was).
    bool AddSeries(CStockKey* key, int indicatorId, const char* text, const void* records, int count, int recordKind,
                   int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    int RemoveSeries(CStockKey* key, int index);
    void ClearSeries(CStockKey* key, bool unregister);
    void ResetData(CStockKey* key, bool unregister);

    // ---- accessors ----
    int GetTotalBarCount() const { return m_totalBars; }
    int GetHistCount() const { return m_histCount; }
    int GetLiveCount() const { return m_liveCount; }
    int GetHasVolume() const { return m_hasVolume; }
    int GetLotSize() const { return m_lotSize; }
    void SetRightMargin(int n) { m_rightMargin = n; }
    int GetRightMargin() const { return m_rightMargin; }
    void SetLastBarDate(int d) { m_lastBarDate = d; }
    int GetLastBarDate() const { return m_lastBarDate; }
    void SetLastVisibleDate(int d) { m_lastVisibleDate = d; }
    int GetLastVisibleDate() const { return m_lastVisibleDate; }
    void SetBarAppended(bool b) { m_barAppended = b; }
    bool GetBarAppended() const { return m_barAppended; }
    bool GetInvertScale() const { return m_invertScale; }
    bool IsLogScale() const { return m_bLogScale; }
    void SetLogScale(bool b) { m_bLogScale = b; }
    // The look of the main chart's price scale and time axis: their font
    // (null: the engine's label font) and colour entries (scale 21; time
    // axis -1: 24 for the major marks, 21 for the others).
    void SetAxisLook(CFont* font, int scaleEntry, int timeEntry) {
        m_axisFont = font;
        m_scaleEntry = scaleEntry;
        m_timeEntry = timeEntry;
    }
    // The host's painting between a chart's grid and its bars (the drawn
    // figures that lie behind the bars): chart 0 the main chart, k sub chart
    // k. The painter leaves the DC as it found it.
    void SetBehindBarsPainter(std::function<void(CDC*, int)> painter) { m_behindBars = std::move(painter); }
    // The info line's label and value fonts (null: the settings' larger
    // fonts, or the engine's own).
    void SetInfoFonts(CFont* label, CFont* value) {
        m_infoLabelFont = label;
        m_infoValueFont = value;
    }
    // The price scale's width at the right of each area (kScaleWidth; 0
    // hides the scale: no ticks and no labels, the plot takes its room).
    void SetScaleWidth(int width) { m_scaleWidth = width > 0 ? width : 0; }
    int GetScaleWidth() const { return m_scaleWidth; }
    // Whether the main chart writes its own date row under its plot (the
    // default). A host that writes the dates elsewhere (DrawMainTimeAxis)
    // turns it off: the plot then reaches the bottom of the main chart's
    // rectangle, which keeps the vertical grid at the dates.
    void SetMainTimeAxisShown(bool shown) { m_mainAxisShown = shown; }
    bool IsMainTimeAxisShown() const { return m_mainAxisShown; }
    // The main chart's dates, as its last drawing laid them out, written in
    // `strip` (under the bars of that drawing's plot) in `colour` and `font`
    // (the engine's label font when null): for a main chart drawn without
    // its own date row. A date that would run into the one before it (the
    // first date is kept within the strip's left edge) is left out.
    void DrawMainTimeAxis(CDC* dc, CStockKey* key, const RECT& strip, COLORREF colour, CFont* font);
    RECT GetMainRect() const { return m_rcMain; }
    RECT GetTitleRect(int i) const;
    // The box of the title texts of chart `chartIndex` (0 the main chart,
    // then the sub charts) that the bars as they stand would change against
    // the last paint, from the first changed text to the end of the line;
    // empty when every text reads as drawn. `dc` measures the texts.
    RECT GetChangedTitleRect(CDC* dc, CStockKey* key, int chartIndex);
    // Draws only the title line of chart `chartIndex` (0 the main chart, then
    // the sub charts) into the band of the last drawing, on the background
    // colour: what a repaint of changed title texts needs.
    void DrawTitleLine(CDC* dc, CStockKey* key, int chartIndex);
    // Between these, the charts drawn several times (one paint of several
    // rectangles over the same bars) work out their ranges and scales once.
    void BeginPaintBatch();
    void EndPaintBatch();
    double GetChartMax(int i) const { return i >= 0 && i < 7 ? m_chartMax[i] : kTAMissing; }
    double GetChartMin(int i) const { return i >= 0 && i < 7 ? m_chartMin[i] : kTARangeMin; }
    void SetChartMax(int i, double v) {
        if (i >= 0 && i < 7) m_chartMax[i] = v;
    }
    void SetChartMin(int i, double v) {
        if (i >= 0 && i < 7) m_chartMin[i] = v;
    }
    int GetCurFrom() const { return m_curFrom; }
    int GetCurTo() const { return m_curTo; }
    int GetCurSlot() const { return m_curSlot; }
    int GetHighBar() const { return m_highBar; }
    int GetLowBar() const { return m_lowBar; }
    // Where the highest and the lowest price labels were last placed.
    RECT GetHighLabelRect() const { return m_rcHighLabel; }
    RECT GetLowLabelRect() const { return m_rcLowLabel; }
    const std::vector<QVHistData>& GetCachedBars() const { return m_histCache; }
    // Whether a data series other than the bars feeds the indicators (those
    // take the symbol's newest quote values).
    bool HasInstantSeries() const;
    const std::vector<TAKData>& GetKData() const { return m_kData; }
    // The price columns of `bars` when they are this engine's bars as it
    // last wrote them (null otherwise: formulas then read the records).
    const TAPriceColumns* GetPriceColumns(const std::vector<TAKData>* bars) const {
        return m_kColumns.Holds(bars) ? &m_kColumns : nullptr;
    }
    const std::vector<TATimeLabel>& GetTimeLabels() const { return m_timeLabels; }
    const std::vector<std::pair<double, CString>>& GetPriceLabels() const { return m_priceLabels; }

    // ---- live-update handshake ----
    int IsLiveUpdated(CStockKey* key, int frequency) const;
    int AckLiveUpdate(CStockKey* key, int frequency, int a, int b);

    // ---- history and the bar window ----
    BOOL LoadHistory(CColorSet* colors, CStockKey* key, int barCount, bool unregister, int reserved);
    bool UpdateData(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int shift,
                    bool extend);
    bool ResizeWindow(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    bool ApplyWindow(int arraySize, int nSlots, int nShown, int nLead, int nFuture, int nAfter, CStockKey* key);
    bool MergeLiveIntoSeries(CStockKey* key, QVHistData* bars, int nSlots, int nShown, int nLead, int nFuture,
                             int nAfter);
    // Copies the records into the bar cache, filling missing prices. Slots
    // from `dataEnd` on (default: none) are blank: only their dates are kept.
    bool CacheBars(const QVHistData* records, int count, const CStockAttr* attr, int dataEnd = -1);
    // As CacheBars when only the records from `from` on changed since the
    // last caching of as many records: the slots before keep their entries.
    bool CacheBarsFrom(const QVHistData* records, int count, const CStockAttr* attr, int dataEnd, int from);
    static bool TicksToBars(QVHistTick** ticks, QVHistData** bars, int count);

    // ---- fetching and fitting bars around an anchor ----
    // The anchor (date, time, seq) of bars[i]: the bar's calendar date when
    // present, else its trade date. FALSE without a key, bars or price
    // series, for i outside the price series' data, or an invalid frequency.
    BOOL GetBarAnchor(CStockKey* key, const QVHistData* bars, int i, int* date, int* time, int* seq) const;
    // Whether the bar is the server's newest bar of the chart frequency.
    bool IsBarServerCurrent(CStockKey* key, const QVHistData* bar) const;
    // The live bar at an anchor: *how 1 for an exact match, 2 for the newest
    // live bar before the anchor (or the newest of all for date -1); -1 and
    // *how unchanged when none.
    int FindLiveBar(int date, int time, int seq, int* how) const;
    // Up to `max` live bars after (forward) or before (backward) the anchor.
    std::vector<QVHistData> CopyLiveBarsFrom(int date, int time, int seq, int max, BOOL backward,
                                             BOOL inclusive) const;
    // Index of the bar of `bars` at (date, time): day kinds the same day,
    // week kinds the same Sunday-to-Saturday week (the last such bar), month
    // and longer the same month (the last), ticks the same trade date and
    // sequence, minutes the same minute; -1 when none.
    static int FindBarByTime(int freq, int date, int time, const QVHistData* bars, int count);
    // Up to `count` bars before (backward) or after the anchor, history and
    // live bars fitted together (the live day merged into its period bar or
    // appended on daily and longer charts).
    std::vector<QVHistData> GetFitHistData(CStockKey* key, int date, int time, int seq, int count, BOOL backward,
                                           BOOL inclusive, BOOL mergeFull);
    // Completes a daily-or-longer history with the live day bar: merged into
    // the newest bar of its period or appended (a full buffer drops its
    // oldest bar when the kind or mergeFull says so). Answers the bar count.
    int MergeLiveDailyBar(CStockKey* key, std::vector<QVHistData>& bars, int count, BOOL mergeFull);
    int MergeLiveDailyBarForward(CStockKey* key, std::vector<QVHistData>& bars, int count);
    // Registers fitted bars as the price series; the window numbers are cut
    // to the bars and written back. With `apply` the window is applied too.
    BOOL InstallFittedBars(CStockKey* key, std::vector<QVHistData> bars, int* nSlots, int* nShown, int* nLead,
                           int* nFuture, int* nAfter, bool apply);
    // Makes the loaded bars fit another window (refetched around the newest
    // loaded bar when the array size changes).
    BOOL ScrollBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    // Move the window `len` bars into the past / towards the present, in
    // steps of at most nSlots - 1 bars (the window is not applied).
    BOOL LoadOlderBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len);
    BOOL LoadNewerBars(CStockKey* key, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len);
    BOOL LoadOlderBars(CStockKey* key, int, int, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len) {
        return LoadOlderBars(key, nSlots, nShown, nLead, nFuture, nAfter, len);
    }
    BOOL LoadNewerBars(CStockKey* key, int, int, int nSlots, int nShown, int nLead, int nFuture, int nAfter, int len) {
        return LoadNewerBars(key, nSlots, nShown, nLead, nFuture, nAfter, len);
    }
    // Refetches the window ending at the series' newest bar and merges the
    // live bars (the two-symbol chart).
    BOOL ReloadFromLastBar(CStockKey* key, int nSlots, int nShown, int nLead, const CTADataSeries* series);

    // ---- whole history ----
    // The symbol's whole server history at the chart frequency, oldest first.
    // The copy is read from the quote library when it is first looked at
    // (GetAllBars, GetAllCount), not at every settings, symbol or frequency
    // change: a whole history is large and seldom needed. False without a
    // symbol.
    bool LoadAllBars(CStockKey* key, int frequency);
    // Refetches the whole history only when the server's count, oldest or
    // newest bar changed (a copy not read yet stays to be read).
    bool RefreshAllBars(CStockKey* key, int frequency);
    // Drops the whole-history copy (a history reset makes it stale).
    void ReleaseAllBars() {
        std::vector<QVHistData>().swap(m_allBars);
        m_allKey = nullptr;
    }
    const QVHistData* GetAllBars() const {
        ReadAllBars();
        return m_allBars.empty() ? nullptr : m_allBars.data();
    }
    int GetAllCount() const {
        ReadAllBars();
        return static_cast<int>(m_allBars.size());
    }
    // A zeroed scratch array of at least `count` bars for the host (grown to
    // twice the request; null when that fails).
    QVHistData* AllocWorkBars(int count);
    int GetWorkCapacity() const { return static_cast<int>(m_workBars.size()); }
    // Moves the price series' window by `shift` bars (negative: older).
    bool ShiftWindowEx(CStockKey* key, int, int, int nSlots, int nShown, int nLead, int nFuture, int nAfter,
                       int shift);

    // ---- live bars ----
    int SyncLastBar(CStockKey* key, int reserved);
    int BuildMinuteBars(CStockKey* key, int tickKind, int reserved);
    int BuildTickBars(CStockKey* key, int tickKind, int tickCount);
    bool FillTickBars(CStockKey* key, QVHistData* bars, int tickKind, int tradeDate, int from, int to);
    // Fills ticks from..from+count-1 into the live bars (which must have room
    // for them) and carries the mapped live bars into the price series.
    bool AppendTickBars(CStockKey* key, int tickKind, int from, int count);
    int BuildQuoteBar(CStockKey* key);
    bool ReloadBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    bool MergeQuoteDay(CStockKey* key);
    bool MergeQuotePeriod(CStockKey* key, int newCount, bool skipWhenInHistory);
    // Quarter, half-year and year charts: the live day joins its period bar
    // even when the history already holds the day.
    bool MergeQuoteQHY(CStockKey* key, int newCount) { return MergeQuotePeriod(key, newCount, false); }
    bool MergeLiveBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    bool RemapLiveBars(CStockKey* key, int newCount, int nSlots, int nShown, int nLead, int nFuture, int nAfter);
    // Brings every indicator data series up to the live quote: the instant
    // value into the newest slot at day and longer frequencies, the minute
    // data asked for otherwise. False at the first series that fails.
    bool RefreshInstantSeries(CStockKey* key);
    bool RefreshDataSeries(CStockKey* key) { return RefreshInstantSeries(key); }
    // Whether the server series were aligned to bars that have moved since
    // (new bars merged, or the window's bars fetched again): the host asks
    // for them again and clears the flag.
    bool NeedsServerIndicators() const { return m_serverSeriesStale; }
    void ClearNeedsServerIndicators() { m_serverSeriesStale = false; }
    bool MergeQuoteIntoPeriodBar(QVHistData* bar, CStockKey* key, bool onlyWhenNewer);
    bool IsHistoryCurrent(CStockKey* key) const;
    bool IsQuoteInLastBarMonth(CStockKey* key, int frequency) const;
    void SetPeriodKey(CStockKey* key, QVHistData* bar) const;
    int IsSamePeriod(CStockKey* key, int dateA, int dateB, BOOL extend) const;
    // The key of bars[i] within its date (GetBarTimeKey of the bar); 0
    // without bars or for a negative index.
    int GetBarTimeKey(CStockKey* key, const QVHistData* bars, int i) const;
    const QVHistData* GetLiveBar(int i) const;
    void CopyLiveBars(QVHistData* out, int max, int from, int to) const;

    // ---- indicators ----
    // An indicator of the class registered for the id (chart/taindregistry.h)
    // with this engine as its owner; null for an id nobody registered.
    std::shared_ptr<CTAIndicator> CreateIndicator(int id, int symbolType, int p1, int p2, int p3, int p4,
                                                  const CString& text, const std::vector<int>& lineFlags);
    // Builds the overlays and the sub-chart indicators of the chart settings
    // (without settings: moving averages 0-2 and a volume sub chart). A main
    // chart of type 5 gets sub-chart indicators only.
    BOOL ApplyChartSettings(CStockKey* key);
    // Appends the overlays switched on in `settings` (for the symbol's type;
    // type 0 without a key); FALSE without settings.
    BOOL SetMainIndicators(CStockKey* key, const KChartMainSettings* settings);
    // Appends the indicator of a shown sub chart (nothing for one not
    // shown); FALSE without a record.
    BOOL AddSubIndicator(CStockKey* key, const KChartSubChart* sub);
    // The text parameter of a sub chart's indicator (also the text of its
    // server series): the compared symbol of 37 with its kind in the symbol
    // table ("id,kind"; empty when the table does not know it), the code of
    // 38-40 and 46, the symbol's commodity (field 184) for the
    // institutions' positions 215-217 and 219-236, empty for the others.
    static CString GetSubChartParamText(const KChartSubChart* sub, CStockKey* key);
    void ClearIndicators();
    void ClearIndicatorValues();
    int GetMaxIndicatorPeriod() const;
    int GetMaxShiftBars() const;
    int GetMaxForwardBars(int slotCount, int rightMargin) const;
    bool IsLastValueChanged(int chartIndex);
    const std::vector<std::shared_ptr<CTAIndicator>>& GetMainIndicators() const { return m_mainIndicators; }
    const std::vector<std::shared_ptr<CTAIndicator>>& GetSubIndicators() const { return m_subIndicators; }
    void AddMainIndicator(std::shared_ptr<CTAIndicator> ind);
    // Appends one shown sub chart; a null indicator (an id no class serves)
    // still takes its sub chart so the later ones keep their numbers.
    void AddSubIndicator(std::shared_ptr<CTAIndicator> ind);
    // The indicator of shown sub chart `chartIndex` (1 = the first), null
    // for one whose indicator could not be built or beyond the last.
    CTAIndicator* GetSubChartIndicator(int chartIndex) const;
    // The number of shown sub charts, built or not.
    int GetSubChartCount() const { return static_cast<int>(m_subSlots.size()); }

    // ---- server-computed series ----
    static int GetTADataType(int indicatorId);
    static int GetTARecordKind(int indicatorId);
    bool IsTADataAllowed(CStockKey* key, int indicatorId) const;
    BOOL LoadTAData(CStockKey* key, int indicatorId, const char* text);
    // Aligns m server records of a kind (1-4: one to four values) to the bar
    // slots of the price series, one record per bar of its period (found by
    // FindTARecord); records dated 0 or before are passed over. Answers the
    // index of the first record matched, 0 when none matched, for an unknown
    // kind or without a price series (then *out is left empty).
    int AlignTAData(CStockKey* key, const void* records, int m, int kind, std::vector<char>* out);
    // The record of the bar dated barDate among m records of `size` bytes,
    // searched from *position: at most five steps one by one, then by
    // halving. Answers its index or -1; *position is left where the next
    // bar's search starts (one record back when the search met a record
    // after the bar's period).
    int FindTARecord(CStockKey* key, int barDate, const void* records, int m, int size, int* position) const;
    bool IsInBarPeriod(CStockKey* key, int barDate, int recordDate) const;
    static int GetPeriodEndDate(int frequency, int date);

    // ---- computation ----
    void FillKDataFromHist();
    BOOL FillKDataFromTA(const CTADataSeries& series);
    BOOL CalcMainChartIndicators(CStockKey* key, int from, int to);
    BOOL UpdateMainChartIndicators(CStockKey* key, int from, int to, int newBars);
    BOOL CalcSubChartIndicators(CStockKey* key, int from, int to);
    BOOL UpdateSubChartIndicators(CStockKey* key, int from, int to, int newBars);
    // The title lines of the overlays in `area` (the main chart from its
    // title band down), in the DC's font: the moving averages side by side
    // on the first line, each two digit widths after the titles before it,
    // every other overlay on a line of its own a digit height and 2 pixels
    // below the line before. `io` grows by the rectangle they cover.
    void CalcMainChartTitleRect(CDC* dc, CStockKey* key, const RECT& area, RECT* io);
    // The rectangle the title line of sub chart `subIndex` (1-6) covers in
    // `area`; empty for a sub chart without an indicator. Slow steps are
    // logged when performance logging is on.
    void CalcSubChartTitleRect(CDC* dc, CStockKey* key, const RECT& area, int subIndex, RECT* out);
    // Subscribe and unsubscribe the server-computed data of the configured
    // sub charts (settings 0-5, ids 1-237); FALSE without a symbol or chart
    // settings, and when fewer than six sub-chart settings exist (those
    // there are still subscribed).
    BOOL AddTADataTypes(CStockKey* key);
    BOOL RemoveTADataTypes(CStockKey* key);

    // ---- ranges and geometry ----
    // Value ranges of the window: main chart (bars and overlays, the highest
    // and the lowest bar) and every sub chart.
    bool CalcRanges();
    // Time-axis labels of the window for a plot of that width.
    void CalcTimeAxis(CStockKey* key, int plotWidth, int labelWidth);
    // Frame of chart area i (0 main, 1-6 sub charts) on a plot rectangle.
    bool GetFrame(int area, const RECT& plot, struct TAChartFrame* frame) const;
    // Whether bar date/time a lies before b in the chart's bar order (local
    // calendar days and weeks for the daily kinds).
    bool FreqTimeLess(int freq, int dateA, int timeA, int dateB, int timeB) const;
    // Index of the data bar at or just before (date, time); -1 when none.
    int FindBarByTime(int freq, int date, int time) const;

    // ---- drawing ----
    // Draws the main chart into `rc` (title band, plot, price scale on the
    // right, time axis below); only bars inside the clip box are drawn.
    void DrawMainChart(CDC* dc, CStockKey* key, const RECT& rc);
    // The main-chart overlays drawn behind the price series (the
    // price-volume histogram) or in front of it (a line width above 1 one
    // pixel thinner), in list order, over the plot `main` and the slots
    // first..last; nothing when the plot misses the clip box or the chart
    // has nothing to draw.
    void DrawOverlaysBehind(CDC* dc, CStockKey* key, const RECT& main, const RECT& scale, const RECT& clip,
                            bool showGrid, int barWidth, int first, int last, CFont* font, int lineWidth);
    void DrawOverlaysInFront(CDC* dc, CStockKey* key, const RECT& main, const RECT& scale, const RECT& clip,
                             bool showGrid, int barWidth, int first, int last, CFont* font, int lineWidth);
    // The value scale of sub chart `subIndex` (1-6) over its plot: the
    // values of the window's bars in the indicator's lines widen *max /
    // *min (the caller's start values; kTAMissing / kTARangeMin for none),
    // then the indicator pads and rounds the range to whole label steps and
    // lays out its labels (CTAIndicator::CalcValueRange). The sub chart's
    // range becomes the scale (1..-1 without shown bars) until CalcRanges
    // works out the ranges of the data again, as the main chart's price
    // scale does. False for an index without an indicator.
    bool CalcSubChartRange(CStockKey* key, int subIndex, const RECT& plot, int labelHeight, double* max,
                           double* min, int* labelCount);
    // Draws sub chart `index` (1-6) into `rc`: the frame, the time grid and
    // the value grid (with the settings' ShowGrid), the value scale, the
    // indicator in the settings' line width less one (1 stays 1) and, with
    // the settings' title flag, its title line. A symbol without prices
    // shows only the volume sub chart, and at a weekly or monthly frequency
    // no chart at all (only the frames).
    void DrawSubChart(CDC* dc, CStockKey* key, int index, const RECT& rc);
    // A frame whose two edges both have `colour`.
    static void DrawAreaFrame(CDC* dc, const RECT& rc, COLORREF colour);
    // One solid line of that width and colour.
    static void DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int width);
    // The engine keeps no panel left of the chart.
    static bool HasLeftPanel() { return false; }
    // Appends the rows of the main chart's price-scale labels as last drawn.
    void GetPriceMarkYs(std::vector<int>* out) const;
    // Whether the logged-in user's feature codes ("Features") hold the trade
    // signals' code BRV02.
    static bool HasSignalFeature();
    // Dotted vertical lines through `plot` at the time axis' label columns
    // (those inside the clip box).
    void DrawVerticalGrid(CDC* dc, const RECT& plot) const;
    // A symbol without prices: type 6, sub-type 1.
    static bool IsNoPriceSymbol(CStockKey* key);
    // The chart frequency is weekly or monthly, plain or adjusted.
    bool IsWeekOrMonth(CStockKey* key) const;
    // The pen width of the sub charts' lines for a settings' line width.
    static int SubChartLineWidth(int lineWidth) { return lineWidth <= 1 ? 1 : lineWidth - 1; }

    // ---- info line, bar texts and export ----
    // The line above the main chart: the symbol and frequency, the bar's
    // date, open, high, low, close, volume and change. `bars` are the bar
    // before and two candidates for the shown bar (the later of bars[1] and
    // bars[2] is shown, the record before it is the previous bar; null: no
    // bars). Items are fitted by importance (caption, date, close, volume,
    // change, then open, high, low) and drawn in display order; answers the
    // codes drawn (2 caption, 47 date, 7-9 open/high/low, 48 close,
    // 51 volume, 78 change).
    // The width of the info line's symbol caption (what DrawInfoLine draws first).
    int CalcCaptionWidth(CDC* dc, CStockKey* key) const;
    std::vector<int> DrawInfoLine(CDC* dc, CStockKey* key, const QVHistData* bars, const RECT& line, const RECT& clip,
                                  bool showName, bool underlineName, COLORREF textColour, int reserved);
    // The title line of a chart whose bars are not kept in this engine (the
    // point-and-figure chart): the info line over the symbol's quote of the
    // day (date, open, high, low, last price, volume and the change against
    // the reference price). `title` is where the line starts (after a
    // symbol-entry bar over the caption), `clip` the whole title; without
    // `barHidden` the caption is left to the bar; `hover` underlines it;
    // `volMax` and `lotSize` pick the volume's unit.
    std::vector<int> DrawTitle(CDC* dc, CStockKey* key, const RECT& title, const RECT& clip, bool barHidden,
                               bool hover, double volMax, int lotSize, COLORREF textColour);
    // The width of the title's symbol caption with the frequency after it
    // (what DrawTitle draws first and the pointer hovers to edit).
    int CalcTitleCaptionWidth(CDC* dc, CStockKey* key) const;
    // What the info line's items share while it is fitted and drawn.
    struct InfoLineState {
        CDC* dc = nullptr;
        CStockKey* key = nullptr;
        const QVHistData* bars = nullptr;   // the three records (null: none)
        const QVHistData* cur = nullptr;    // the shown bar
        const QVHistData* prev = nullptr;   // the record before it
        RECT line{}, clip{};
        bool showName = false, underlineName = false;
        COLORREF textColour = 0;
        int reserved = 0;
        double volMax = 0.0;
        int lotSize = 1;
        CFont* labelFont = nullptr;         // kind 0: labels, caption, units
        CFont* valueFont = nullptr;         // kind 1: values and marks
        int s = 0;                          // the width of "9"
        int arrowHeight = 0;                // the height of "9"
        int f = 0;                          // the frequency, 1 taken as 2
        double factor = 1.0;                // widths on a printer with a non-Latin digit face
        int limitUp = 0, limitDown = 0, reference = 0;
        int x = 0;                          // the current position
        bool more = true;                   // cleared by an item that does not fit
    };
    // The two passes of the info line with the window's largest volume and
    // the lot size: fit by importance, draw in display order.
    std::vector<int> DrawInfoItems(CDC* dc, CStockKey* key, const QVHistData* bars, const RECT& line, const RECT& clip,
                                   bool showName, bool underlineName, COLORREF textColour, int reserved,
                                   double volMax, int lotSize);
    // One item at st.x (measured only, or drawn); clears st.more and draws
    // nothing when it does not fit. Answers st.more.
    bool DrawInfoItem(InfoLineState& st, int code, bool measureOnly);
    // A price text at st.x on its background: limit-up and limit-down prices
    // in their colours (intraday and daily), else coloured against the
    // reference price.
    void DrawInfoValue(InfoLineState& st, int value, const CString& text);
    // The arrow of the last trade's direction (quote field 12) before the
    // close of a stock; st.x moves on by st.s when there is one.
    void DrawTickDirectionArrow(InfoLineState& st, bool measureOnly);
    // The mark after the close: end-of-day, delayed or closed data, a symbol
    // not yet open or halted, else the direction of the shown bar.
    void DrawQuoteStatusMark(InfoLineState& st, bool measureOnly);
    // The info line's volume value and unit word for a bar (null: none shown,
    // the value "--"): the bar's volume times the lot size in the symbol's
    // volume unit (FormatVolumeText), the unit word by the larger of the
    // bar's volume and the window's largest.
    void VolumeItemTexts(CStockKey* key, const QVHistData* bar, CString* value, CString* unit) const;
    // The inspector's rows of the bar under a tool point, four texts a row
    // (label, value, colour as a number, mark) appended to `rows`: the
    // date (and time on intraday charts), the symbol, the four prices, the
    // change and its percentage, the cursor value on the main chart, then
    // every indicator's legend entries with the cursor value after the
    // indicator of the cursor's area. Answers the rows written (0 for a
    // point before the window).
    // In mode 4 the rows after the date and time are drawn in the first line
    // colour (entry 223), or the second (224) with insideData.
    int GetInspectorRows(CStockKey* key, int area, const ToolPoint& pt, std::vector<CString>* rows, bool insideData,
                         int mode = 0);
    // The data window's groups of the bar under a tool point: the bar (its
    // date, or its time on intraday charts, the four prices, the change and
    // the volume with its unit), the overlays' legends and one group per
    // sub-chart indicator. Answers the rows appended (0 for a point before
    // the window).
    int GetDataWindowRows(CStockKey* key, const ToolPoint& pt, std::vector<InspectGroup>* groups, int mode);
    // One line about cached bar `bar`: symbol, date, prices and volume.
    bool GetBarTipText(CStockKey* key, int bar, CString* out) const;
    // The same for the bar of a tool point (the last slot for one beyond
    // them), with the point's prices.
    bool GetBarTipText(CStockKey* key, const ToolPoint& pt, CString* out) const;
    // The shown bars with every indicator value as texts: row 0 the labels,
    // each later row one bar with its values written as "=" + text. Answers
    // 1 when exported.
    int ExportToSafeArray(class COleSafeArray* out, int* rowCount, int* columnCount, CStockKey* key);

    // ---- tool coordinates and the cross-hair read-out ----
    // Area 0 is the main chart, area k (1-6) the sub chart of indicator k-1;
    // `areaRect` is the rectangle the area was drawn into.
    RECT GetPlotRect(int area, const RECT& areaRect) const;
    // The key of a bar within its date: its sequence at tick frequency, its
    // time at minute frequencies, else 0.
    int GetBarTimeKey(CStockKey* key, const QVHistData& bar) const;
    // The point under pixel (x, y): the bar of the slot (clamped to the
    // window and its future slots; *beyondData when x lies past them) and
    // the area's value at y, clamped to the area's range.
    bool GetPointAt(CStockKey* key, int area, const RECT& areaRect, int x, int y, ToolPoint* out, bool* beyondData);
    // The value as the area's scale shows it.
    bool FormatAreaValue(CStockKey* key, int area, double value, CString* out) const;
    // Pixel of a point (its bar clamped into the window); *yInside tells
    // whether y lies within the plot.
    bool PointToPixelClamped(int area, const RECT& areaRect, const ToolPoint& pt, POINT* out, bool* yInside) const;
    // Pixel of a point without clamping: true when its bar index lies in
    // -lead .. shown + future - 1; with `clamp` an index outside is moved in
    // (and the answer is true); otherwise (0, 0) for one outside.
    bool PointToPixel(int area, const RECT& areaRect, const ToolPoint& pt, POINT* out, bool clamp) const;
    // The newest valid value of sub chart `subIndex` (0-based) at or before
    // the first shown bar, or the newest shown bar; 0 when not found.
    int GetSubChartValue(CStockKey* key, int subIndex, double* value, int* date, int* timeKey, bool newest) const;
    // The point of the bar with that date and key (0 without bars; the
    // point unchanged when no bar has them).
    int FindToolPoint(CStockKey* key, bool anyRange, int date, int timeKey, double value, ToolPoint* pt,
                      int* hasRange) const;
    // Moves a point by bars (keyboard) or, in the value, by pixels. Answers
    // whether the point changed; *state 1 at the last bar going right, 0 at
    // the first going left, 2 moved; a pixel step that leaves the plot names
    // the area beyond.
    bool MoveToolPoint(CStockKey* key, int area, int areaCount, const RECT& plot, const ToolPoint& from,
                       ToolPoint* to, int barStep, int pixelStep, bool* atLastBar, int* state, int* nextArea,
                       bool* hitBottom, bool* hitTop);
    // Pixel of a tool's anchor (its bar found again by date and key when the
    // window moved); false for an anchor without a bar.
    bool AnchorToPixel(CStockKey* key, int area, const RECT& areaRect, const ToolAnchor& anchor, POINT* out) const;
    // Drags an anchor by the mouse move from `from` to *to: the value by the
    // values under the two rows (never below 0 on the main chart), the bar
    // by the slots. Past the host's last slot (slotLimit less the right
    // margin) or before the first the bar is pinned, to->x moved onto it and
    // the answer is false.
    // On a logarithmic chart a vertical drag onto the plot's bottom row sets
    // *hitBottom, onto its top row *hitTop and names the area above.
    bool DragAnchor(int area, int slotLimit, const RECT& areaRect, const ToolAnchor& in, ToolAnchor* out,
                    POINT from, POINT* to, bool* atLast, int* state, int* nextArea = nullptr,
                    bool* hitBottom = nullptr, bool* hitTop = nullptr);
    // Date and key of an anchor's bar after the window moved by `shift`.
    bool GetAnchorKey(CStockKey* key, int shift, ToolAnchor* anchor) const;
    // The area rectangle narrowed to the x of the first and the last shown
    // bar; 0 without data.
    int GetAreaBarRange(int area, const RECT& areaRect, RECT* out) const;
    bool HasPointBar(CStockKey* key, const ToolPoint& pt) const;
    // 1 when a bar has the date and key; *newest whether it is the last.
    int IsNewestBar(CStockKey* key, int date, int timeKey, bool* newest) const;
    // The points of the bars from (date1, key1) to (date2, key2), valued at
    // their close.
    std::vector<ToolPoint> GetPointsBetween(CStockKey* key, int date1, int timeKey1, int date2, int timeKey2) const;
    // The close, date and key of the first shown bar, or of the newest.
    bool GetLastBarInfo(CStockKey* key, int* close, int* tradeDate, int* timeKey, bool newest) const;
    void UpdateCursorLimit();
    int GetCursorIndex() const { return m_cursorIndex; }
    // Texts and label positions of the cross-hair: the value at the scale's
    // left edge, the bar's date or time under the plot. Keeps the value, the
    // area, its plot and the host's two flags of the value update (the
    // second: whether the labels are shown).
    void CalcCrosshairReadout(CStockKey* key, const ToolPoint& pt, int area, const RECT& plot, const RECT& scale,
                              const RECT& axis, CString* valueText, CString* timeText, POINT* valuePos,
                              POINT* timePos, int hostA = 0, int hostB = 0);
    // The host's two flags as the last read-out kept them.
    int GetCursorState(int i) const { return i >= 0 && i < 2 ? m_cursorState[i] : 0; }
    RECT GetCursorAreaRect() const { return m_rcCursorArea; }

    // ---- close-line chart of the two-symbol chart ----
    // Range of the close line over every loaded bar (prices above 0, the
    // bottom never below 0); with `reset` the main range starts afresh.
    // Without bars and without a range yet it takes the limit prices.
    void CalcLineChartRange(CStockKey* key, const RECT& area, int lastIndex, double* max, double* min, BOOL reset);
    // Slot of (date, time) on the shared time axis between first and last;
    // -1 when the axis has no such pair.
    static int FindBarByDateTime(const std::vector<std::pair<int, int>>& pairs, int date, int time, int first,
                                 int last);
    // The close line on the shared axis: segments between bars in adjacent
    // slots (a gap breaks the line, except the newest segment of a weekly or
    // monthly chart), a dot when every bar falls on one slot, and the
    // highest and lowest close labels with `marks`.
    void DrawCloseLine(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs, const RECT& area,
                       int candleWidth, int first, int last, BOOL secondLine, BOOL marks, int highBar, int lowBar);
    // Where DrawCloseLine puts the highest and lowest close labels (in the
    // device context's font); an empty rectangle for a bar not shown.
    void PlaceCloseLabels(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs, const RECT& area,
                          int candleWidth, int first, int last, int highBar, int lowBar, RECT* high, RECT* low) const;
    // The high (0) and low (1) close labels' rectangles and texts (an empty
    // text where the bar is not shown), in the device context's font.
    void CloseLabelPlaces(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs, const RECT& area,
                          int candleWidth, int first, int last, int highBar, int lowBar, bool logScale, RECT places[2],
                          CString texts[2]) const;
    void DrawLineChartFrame(CDC* dc, const RECT& rc) const;
    // The time axis of slots a..b of the shared axis over `area` (narrowed
    // as the close line is): the labels by the time-axis rules, the x of
    // each label (the grid) and the rectangle of its text under the area.
    void CalcLineChartTimeAxis(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs,
                               const RECT& area, int a, int b, int candleWidth);
    const std::vector<int>& GetLineChartGridX() const { return m_gridX; }
    // Where the last DrawTimeAxis drew the label texts.
    const std::vector<RECT>& GetLineChartLabelRects() const { return m_drawnLabelRects; }
    // The dotted vertical grid at the label columns.
    void DrawLineChartGrid(CDC* dc, const RECT& area) const;
    // The labels under the area the axis was laid out for (DrawTimeAxis:
    // a tick and the text, bold years), in the time-axis colour (74).
    void DrawLineChartTimeLabels(CDC* dc);
    // The price scale of the close line in `scale` over the range of the
    // main area (no margin added): labels at least a text height apart on
    // whole steps, their horizontal grid over `plot` with `grid`. A flat
    // range shows one label on the middle row; no range or a plot of no
    // height shows none.
    void DrawLineChartScale(CDC* dc, CStockKey* key, const RECT& plot, const RECT& scale, BOOL grid);
    // Rows of the labels the last DrawLineChartScale drew.
    void GetLineChartMarkYs(std::vector<int>* ys) const;
    // The second symbol's values at the rows of the first symbol's scale
    // (`ys`, from GetLineChartMarkYs): DrawPriceScaleAt and then
    // DrawPriceScaleAtNoGrid over this engine's main range in colour 223.
    void DrawLineChartScaleMarks(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT& clip,
                                 const std::vector<int>* ys, BOOL grid, CFont* font, BOOL logScale);
    // Labels at given rows of `chart`: each row's value between max (top)
    // and min (bottom), swapped on an inverted scale, as FormatScaleValue
    // writes it in the symbol's tick decimals, right-aligned in `scale`;
    // with `grid` a dotted line across the chart at each row first. A label
    // that meets the one drawn before is skipped; the first that reaches
    // past the scale's bottom (top when inverted) ends the labels. Nothing
    // without a DC or a key, when min > max or the chart is lower than a
    // digit. Answers the labels drawn.
    // The rows of the price-volume histogram's band edges in `chart` (top
    // edge of the top band, then each band's lower edge), empty without a
    // key or without the histogram.
    void MapOverlayBandsToY(CStockKey* key, const RECT& chart, bool logScale, std::vector<int>* out) const;
    int DrawPriceScaleAt(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT& clip, BOOL grid,
                         double max, double min, CFont* font, COLORREF colour, const std::vector<int>* ys,
                         BOOL logScale, UINT align);
    int DrawPriceScaleAtNoGrid(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT& clip,
                               double max, double min, CFont* font, COLORREF colour, const std::vector<int>* ys,
                               BOOL logScale, UINT align);
    // value / 10^(decimal point) cut (not rounded) to `decimals` decimals,
    // at the point for 0.
    static void FormatScaleValue(CStockAttr* attr, CString* out, int value, int decimals);
    // y of a value between topValue and bottomValue over rows top..bottom
    // (logarithms of values up to 1 taken as 0), and the inverse.
    static int YOfValue(double v, int top, int bottom, double topValue, double bottomValue, bool logScale);
    static double ValueOfY(int top, int bottom, int y, double topValue, double bottomValue, bool logScale);
    // The highest and lowest close labels alone: for highBar and lowBar (-1
    // none) with four prices and a trade date, the close's text at its slot.
    // FALSE without a DC or records.
    BOOL DrawHighLowMarks(CDC* dc, CStockKey* key, const std::vector<std::pair<int, int>>& pairs, const RECT& area,
                          int candleWidth, int first, int last, int highBar, int lowBar, BOOL logScale);
    // The plot of the close line in `area`: a pixel in from each side, half a
    // candle more when candles are laid out; and the x of a slot in it.
    static RECT LineChartPlot(const RECT& area, int candleWidth);
    static int LineChartX(const RECT& plot, int slot, int first, int last);
    // Records the other side's bar count.
    void SetPeerBarCount(const CTAObj* peer);
    int GetPeerBarCount() const { return m_peerBarCount; }

    // ---- window geometry and price labels ----
    // first = nLead, last = nSlots + nLead - 1 of the price series
    // (unchanged without one).
    void GetWindowRange(int* first, int* last) const;
    // The plot inside `rect` for bars `barWidth` wide: a pixel in at left,
    // right and bottom, and half a bar more at each side, so that the first
    // and last slots' centres fall on the inner edges. Non-zero (and *out
    // unchanged) for an empty rectangle.
    static int GetBarAreaRect(const RECT* rect, int barWidth, RECT* out);
    // Narrows `rect` to the caption of the settings' symbol in the settings'
    // text font one size larger (unchanged without that font).
    void FitTitleRect(CDC* dc, CModeData* settings, RECT* rect) const;
    // The highest (lowest) price label of the main chart: the close for line
    // types 0 and 4, the high (low) for bar types 1 and 2, centred on the
    // bar, above (below) the price's row, kept inside the bounds; stored as
    // the high (low) label rectangle. FALSE for other types.
    BOOL PlaceHighLabel(const TALabelRequest& request);
    BOOL PlaceLowLabel(const TALabelRequest& request);
    // The rectangle of a label of `size` by those rules.
    static RECT PlaceLabelRect(const TALabelRequest& request, const CSize& size, bool high);
    // The date the cursor's bar stands for (the newest bar past the data
    // takes `date`, or the last bar date); toNewest moves the cursor onto
    // the newest shown bar first.
    void GetCursorDate(int position, int date, int* out, bool toNewest);
    // The days from the cursor's bar to `date` (1 for the bar itself).
    void GetDaysFromCursor(int date, int frequency, int* days) const;
    void SetCursorIndex(int i) { m_cursorIndex = i; }

    // ---- coordinates and the price scale ----
    // x of slot i of the window first..last over the plot (slot centres a
    // whole number of pixels apart); 0 for an invalid window.
    static int XOfBar(const RECT& plot, int i, int first, int last);
    // The slot (from the window's first) under x, n slots over left..right.
    static int BarOfX(int left, int top, int right, int bottom, int x, int n);
    // y of v between topValue (row top) and bottomValue (row bottom), and
    // back; with logScale on natural logarithms (values up to 1 as 0).
    static int YOfValue(double v, int left, int top, int right, int bottom, double topValue, double bottomValue,
                        bool logScale);
    static double ValueOfY(int left, int top, int right, int bottom, int y, double topValue, double bottomValue,
                           bool logScale);
    // The dotted grid at the rows of the price marks.
    void DrawHorizontalGrid(CDC* dc, CStockKey* key, const RECT& chart, bool show) const;
    // The price marks' labels in `scale` (a label meeting the one drawn
    // before is skipped; the first past the scale's bottom, top when
    // inverted, ends them).
    void DrawPriceScale(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, const RECT& clip, bool show,
                        double max, double min, CFont* font, COLORREF colour, UINT align) const;
    const std::vector<PriceMark>& GetPriceMarks() const { return m_priceMarks; }

    // ---- value ranges, price scale and chart geometry ----
    // The main chart's range over the shown bars (and the bar before them):
    // padded for the title band with `margins`, widened by the overlays
    // (the top by at most a tenth, the bottom by 8 % of the range), kept
    // while a new range lies inside the shown one, then the price scale.
    void CalcMainChartRange(CStockKey* key, CModeData* fonts, RECT area, int lastIndex, double* max, double* min,
                            BOOL reset, BOOL margins, BOOL logScale);
    // Widens the range by a margin by its size and fills the price marks
    // on whole steps of the symbol's tick size, at least a text height + 4
    // pixels apart.
    void CalcPriceScale(CStockKey* key, CModeData* fonts, RECT area, double* max, double* min, BOOL margins,
                        BOOL logScale);
    // The same two with the margins' text height given (the main chart's
    // paint measures it in its label font without a settings record).
    void CalcMainChartRangeAt(CStockKey* key, int textHeight, RECT area, int lastIndex, double* max, double* min,
                              BOOL reset, BOOL margins, BOOL logScale);
    void CalcPriceScaleAt(CStockKey* key, int textHeight, RECT area, double* max, double* min, BOOL margins,
                          BOOL logScale);
    // The range of sub chart subIndex (1-6): its indicator's value range
    // over the window, a..d the plot, e the decimal point.
    void CalcSubChartRange(CStockKey* key, CModeData* fonts, int subIndex, int a, int b, int c, int d, int e,
                           double* max, double* min, int* labelCount);
    // The same with the labels' text height given (the sub-chart paint's).
    void CalcSubChartRangeAt(CStockKey* key, int textHeight, int subIndex, int a, int b, int c, int d, int e,
                             double* max, double* min, int* labelCount);
    // Marks the bar where each moving average's window starts.
    BOOL CalcMAStartMarks(int left, int top, int right, int bottom, int candleWidth);
    // The start marks as upward chevrons 8 pixels high on the bottom of the
    // plot P, clipped to it.
    void DrawMAStartMarks(CDC* dc, const RECT& plot) const;
    const std::vector<std::shared_ptr<MAStartMark>>& GetMAStartMarks() const { return m_maMarks; }
    // The highest and lowest bar (closes for kinds 0 and 4, highs and lows
    // for 1 and 2; a later bar wins a tie) from `from` to the newest shown
    // bar, below `count`.
    BOOL FindHighLowBars(const CTADataSeries* series, CStockKey* key, int from, int ignored, int count, int kind);
    // Adds the month, day, hour, 30-, 15-, 5-minute and minute changes of
    // the window's bars to the counters.
    BOOL CountTimeUnits(int counts[7]) const;
    // The odd width of a candle for `bars` bars over `width` pixels, two
    // less above 3.
    static int CalcBarWidth(int width, int bars);
    static RECT GetPlotRect(RECT area, int candleWidth);
    // The candle body (open to close) and the rows of high and low.
    static void CalcCandleRect(const QVHistData& bar, int left, int top, int right, int bottom, double topValue,
                               double bottomValue, RECT* body, int* highY, int* lowY, BOOL logScale);
    // The area from the newest bar but one to the right edge.
    void CalcTailRect(RECT area, int first, int last, int candleWidth, RECT* out) const;
    BOOL GetVisibleRange(int* first, int* last, int* end) const;
    // The cross-hair's value and date texts and the anchors of their labels.
    void CalcCursorReadout(CStockKey* key, CDC* dc, int slot, double value, int date, int time, int first, int last,
                           int area, const RECT& areaRect, int valueX, int dateBaseY, CFont* font, int stateA,
                           int stateB, CString* valueText, CString* dateText, POINT* valuePos, POINT* datePos);
    int GetChartDecimals(int area) const { return area >= 0 && area < 7 ? m_chartDecimals[area] : 0; }
    double GetVolMax() const { return m_volMax; }
    double GetVolMin() const { return m_volMin; }
    void SetCursorArea(int area) { m_cursorArea = area; }
    int GetCursorArea() const { return m_cursorArea; }
    double GetCursorValue() const { return m_cursorValue; }
    void SetHighBar(int i) { m_highBar = i; }
    void SetLowBar(int i) { m_lowBar = i; }
    void SetHighLabelRect(int l, int t, int r, int b) { m_rcHighLabel = RECT{l, t, r, b}; }
    void GetHighLabelRect(int* l, int* t, int* r, int* b) const;
    void SetLowLabelRect(int l, int t, int r, int b) { m_rcLowLabel = RECT{l, t, r, b}; }
    void GetLowLabelRect(int* l, int* t, int* r, int* b) const;

    // ---- time axis ----
    // The axis labels of bars first..last-1 (of `bars`, or of the date pairs
    // when `bars` is null) over the plot left..right by the frequency's
    // collector: which bars get a label, its text and boldness, and the
    // room it reserves. Nothing for a frequency outside 1..22.
    void CollectTimeLabels(CDC* dc, CModeData* modeData, const QVHistData* bars,
                           const std::vector<std::pair<int, int>>* pairs, int left, int top, int right, int bottom,
                           int frequency, int first, int last, int spanEnd, std::vector<int>* xs,
                           std::vector<TimeLabel>* labels, std::vector<RECT>* rects, bool newestDate) const;
    // Whether `rect` meets none of `rects` (touching edges do not count).
    static bool IsLabelRectFree(const RECT& rect, const std::vector<RECT>& rects);
    // The dotted vertical grid at the placed labels' x.
    void DrawVerticalGridAt(CDC* dc, const RECT& area) const;
    // The placed labels under the chart in the axis rectangle: a tick and
    // the text, bold ones in the font's bold weight.
    void DrawTimeAxis(CDC* dc, int left, int top, int right, int bottom, int barWidth, int first, int last,
                      COLORREF colour, CFont* font);
    // The unit-based time marks of the window (month ... minute); with
    // chooseUnit the unit is chosen from the counts of time units.
    int CalcTimeAxisMarks(CDC* dc, CStockKey* key, CModeData* modeData, int aLeft, int aTop, int aRight, int aBottom,
                          int xLeft, int xTop, int xRight, int xBottom, int barWidth, bool chooseUnit);
    const std::vector<TimeMark>& GetTimeMarks() const { return m_timeMarks; }
    int GetTimeAxisMode() const { return m_timeAxisMode; }
    void SetTimeAxisMode(int unit) { m_timeAxisMode = unit; }
    static void FormatTimeMark(QVHistData bar, bool newDay, CString* out, int unit);
    // The first pair equal to (date, time) at the frequency's unit in pairs
    // sorted by FreqTimeLess; -1 when none.
    static int FindBarByDateTime(const std::vector<std::pair<int, int>>& pairs, int date, int time, int frequency);
    const std::vector<int>& GetGridX() const { return m_gridX; }
    const std::vector<RECT>& GetTimeLabelRects() const { return m_timeLabelRects; }

    // ---- trade signals ----
    // Whether the main chart shows the server's trade signals (the host sets
    // it from the user's feature codes and the chart settings).
    void SetSignalsEnabled(bool on) { m_signalsEnabled = on; }
    // Reads one item of the signal list (database kind 46): FALSE for an item
    // with under five texts or an undated one.
    static BOOL ParseSignalItem(const CStringArray* texts, KSignal* out);
    void LoadSignals(CStockKey* key);
    const std::map<CString, KSignal>& GetSignals() const { return m_signals; }
    const std::vector<TASignalTip>& GetSignalTips() const { return m_signalTips; }
    // Draws the icons of the bars first..last over the main chart's plot.
    BOOL DrawSignals(CDC* dc, CStockKey* key, const RECT& plot, int first, int last);
    // The icons of one day at *iconRect (MAS, then KD 11 pixels lower), each
    // with its tooltip entry; a code that is not a signal draws nothing.
    void DrawSignalEntry(CDC* dc, RECT* iconRect, const KSignal& signal);
    // One signal picture (icon code 26001 + its index 0-7) from the strip of
    // the colour scheme's style at the top-left of *iconRect, after moving
    // the box below the icons already placed; nothing without the strip.
    void DrawSignalIcon(CDC* dc, RECT* iconRect, int iconCode, int style);
    // Moves *rect 18 pixels down while it meets an icon already placed.
    void MoveBelowSignalIcons(RECT* rect) const;
    void OnSignalMouseMove(int x, int y, CWnd* wnd);
    void HideSignalTip();
    bool IsSignalTipShown() const { return m_pBalloon != nullptr; }
    const CBalloonHelp* GetSignalBalloon() const { return m_pBalloon.get(); }

    // The first trade-signal picture's code and bitmap strip (styles 0-2
    // take 26001-26003).
    static constexpr int kSignalIconFirst = 26001;
    // Width of the price scale at the right of each area, and the heights of
    // the title band and of the time axis.
    static constexpr int kScaleWidth = 64;
    static constexpr int kTitleHeight = 16;
    static constexpr int kAxisHeight = 16;

private:
    BOOL SubscribeTADataTypes(CStockKey* key, bool add);
    // Lays out the overlays' titles in `area` for bar `bar` (see
    // CalcMainChartTitleRect): m_mainTitleAt gets each overlay's origin
    // ({-1, -1}: not shown), m_mainTitleCover what they cover.
    RECT LayoutMainTitles(CDC* dc, const RECT& area, int bar, int decimals);
    // Today's live bar fitted to bars fetched before or after an anchor.
    int MergeLiveDay(CStockKey* key, std::vector<QVHistData>& bars, int count, bool backward, bool mergeFull);
    friend class CTAObjAccess;
    int GetFrequencyOf(CStockKey* key) const { return GetFrequency(key); }
    int QuoteDate(CStockKey* key) const;
    int FetchBars(CStockKey* key, int count, QVHistData** out, bool forLoad);
    void ShiftBarsLeft(QVHistData* bars, int count, int by);
    // The bar cache from the price series again; `from` >= 0 when only the
    // records from there on changed.
    bool RecacheSeries(CStockKey* key, int from = -1);
    bool AllocLive(int n);
    void DrawPriceScaleTicks(CDC* dc, const RECT& plot, const RECT& scale) const;
    void DrawOverlays(CDC* dc, CStockKey* key, const RECT& main, const RECT& clip, int barWidth, int first, int last,
                      CFont* font, int lineWidth, bool behind);
    // The main chart's range and price marks for its paint (reset when the
    // bars shown or the plot changed).
    void CalcMainChartScale(CStockKey* key, const RECT& plot, int textHeight, double barsMax, double barsMin);
    // The vertical grid over `plot` (with `grid`) and the date labels in
    // `axis`, in `colour` (null: the settings' time colour, or the major and
    // minor label colours); with `dropOverlaps` a label that would meet the
    // one before it is left out.
    void DrawTimeAxis(CDC* dc, const RECT& plot, const RECT& axis, bool grid = true,
                      const COLORREF* colour = nullptr, bool dropOverlaps = false);
    void DrawCandles(CDC* dc, CStockKey* key, const struct TAChartFrame& frame, int first, int last, const RECT& clip);
    void DrawHighLowLabels(CDC* dc, CStockKey* key, const struct TAChartFrame& frame, int decimals);
    int DrawTitles(CDC* dc, const std::vector<std::shared_ptr<CTAIndicator>>& list, const RECT& band, int bar,
                   int decimals);

    std::vector<std::shared_ptr<CTADataSeries>> m_series;
    std::vector<std::shared_ptr<CTAIndicator>> m_mainIndicators;
    std::vector<std::shared_ptr<CTAIndicator>> m_subIndicators;
    // For each shown sub chart in order, its entry of m_subIndicators or -1.
    std::vector<int> m_subSlots;
    std::vector<POINT> m_mainTitleAt;
    RECT m_mainTitleCover{};
    std::vector<QVHistData> m_histCache;
    // What the bar cache was last filled for; the generation moves when a
    // slot's date, time or presence of a close changes (the time labels).
    unsigned m_cacheGeneration = 0;
    // The first slot of the bar cache written since CalcRanges last looked.
    int m_cacheWrittenFrom = 0;
    // The price range of slots start..upTo-1 as CalcRanges found it (kept
    // while none of them is written).
    struct PriceRangeMemo {
        int start = -1, lead = -1, upTo = 0;
        double hi = 0, lo = 0, volMax = 0, volMin = 0;
        int highBar = -1, lowBar = -1;
    };
    PriceRangeMemo m_priceRangeMemo;
    const QVHistData* m_cachedRecords = nullptr;
    int m_cachedDataEnd = -1;
    int m_cachedType = -1;
    int m_cachedSubType = -1;
    // The inputs the time labels were laid out from.
    struct TimeAxisKey {
        unsigned generation = 0;
        int frequency = -1, first = -1, last = -1, slots = -1, plotWidth = -1, labelWidth = -1;
        bool operator==(const TimeAxisKey&) const = default;
    };
    TimeAxisKey m_timeAxisKey;
    // The scale the price labels were made for.
    struct PriceScaleKey {
        bool made = false;
        double hi = 0, lo = 0;
        int plotHeight = 0, labelHeight = 0, decimals = 0;
        bool operator==(const PriceScaleKey&) const = default;
    };
    PriceScaleKey m_priceScaleKey;
    // What the main chart's range was last computed for.
    struct MainScaleKey {
        unsigned generation = 0;
        int frequency = -1, lead = -1, shown = -1, slots = -1, height = -1, textHeight = -1;
        bool logScale = false;
        bool operator==(const MainScaleKey&) const = default;
    };
    MainScaleKey m_mainScaleKey;
    double m_shownMainMax = kTAMissing, m_shownMainMin = kTARangeMin;
    std::vector<TAKData> m_kData;
    TAPriceColumns m_kColumns;   // the prices of m_kData, rewritten with it
    // The first bar of m_kData that no longer stands for its slot of the
    // bar cache (the cache written there since, or the bars made from
    // server records): FillKDataFromHist writes from there on.
    size_t m_kStaleFrom = 0;
    std::vector<QVHistData> m_curBars;   // live bars (capacity m_curCapacity)
    int m_curCapacity = 0;
    int m_curCount = 0;
    CModeData* m_pModeData = nullptr;
    std::function<void(CDC*, int)> m_behindBars;
    int m_scaleWidth = kScaleWidth;
    bool m_mainAxisShown = true;
    int m_timeAxisMode = -1;
    int m_hasVolume = 1;
    std::vector<std::pair<double, CString>> m_priceLabels;
    std::vector<TATimeLabel> m_timeLabels;
    int m_lastVisibleDate = 0;
    int m_lastBarDate = 0;
    double m_lastBarVolume = 0.0;
    int m_lotSize = 1;
    int m_curFrom = -1;
    int m_curTo = -1;
    int m_curSlot = -1;
    double m_volMax = -1e9;
    double m_volMin = 1e9;
    double m_chartMax[7];
    double m_chartMin[7];
    int m_totalBars = 0;
    int m_histCount = 0;
    int m_liveCount = 0;
    RECT m_rcMain{};
    RECT m_rcTitle[7]{};
    int m_rightMargin = 0;
    CColorSet* m_pColorSet = nullptr;
    int m_highBar = -1;
    int m_lowBar = -1;
    RECT m_rcHighLabel{};
    // The high and low labels' texts and extents as last drawn (a trade
    // that sets no new high or low leaves them as they are).
    struct HighLowText {
        bool set = false;
        double value = 0.0;
        int decimals = 0;
        HGDIOBJ font = nullptr;
        CString text;
        CSize size;
    };
    HighLowText m_highLowText[2];
    RECT m_rcLowLabel{};
    bool m_bLogScale = false;
    CFont* m_axisFont = nullptr;
    CFont* m_infoLabelFont = nullptr;
    CFont* m_infoValueFont = nullptr;
    int m_scaleEntry = 21;
    int m_timeEntry = -1;
    bool m_invertScale = false;
    bool m_barAppended = false;
    // The window was moved by bars (a shift): the loaded bars need not end
    // at the newest bar, so another window is fitted around them.
    bool m_windowMoved = false;
    // Server series hold values for bars that moved (NeedsServerIndicators).
    bool m_serverSeriesStale = false;
    void MarkServerSeriesStale();
    int m_freq = 8;
    // The ranges and scales of the paint batch under way: each chart's
    // once worked out, and the values the drawing leaves behind.
    struct BatchScale {
        bool done = false;
        double max = 0, min = 0;
        double indMax = 0, indMin = 0;
        double volMax = 0, volMin = 0;
    };
    bool m_batch = false;
    BatchScale m_batchScale[7];
    bool m_showTSEKData = false;
    bool m_logPerformance = false;
    KChartSettings m_settings;
    bool m_hasSettings = false;
    bool m_signalsEnabled = false;
    std::map<CString, KSignal> m_signals;
    std::vector<TASignalTip> m_signalTips;
    std::unique_ptr<CBalloonHelp> m_pBalloon;
    POINT m_lastMouse{-1, -1};
    RECT m_tipRect{};
    int m_cursorIndex = -1;
    std::vector<int> m_gridX;               // close-line time axis: label columns
    std::vector<RECT> m_timeLabelRects;     // and their texts' rectangles
    RECT m_lineAxis{};                      // the close line's time axis strip
    std::vector<RECT> m_drawnLabelRects;    // the label texts as DrawTimeAxis drew them
    int m_lineAxisSlots[2]{};
    int m_lineAxisCandle = 0;
    int DrawPriceScaleRows(CDC* dc, CStockKey* key, const RECT& chart, const RECT& scale, bool grid, double max,
                           double min, CFont* font, COLORREF colour, const std::vector<int>* ys, bool logScale,
                           UINT align);
    bool m_hasPeer = false;
    int m_peerBarCount = 0;
    double m_keptMax = kTAMissing;
    double m_keptMin = kTARangeMin;
    int m_cursorArea = -1;
    double m_cursorValue = 0.0;
    RECT m_rcCursorArea{};
    int m_cursorState[2]{};
    std::vector<PriceMark> m_priceMarks;
    std::vector<TimeMark> m_timeMarks;
    std::vector<std::shared_ptr<MAStartMark>> m_maMarks;
    int m_chartDecimals[7]{};
    // The whole history (LoadAllBars), and the symbol and frequency it is
    // still to be read for (no symbol once read).
    mutable std::vector<QVHistData> m_allBars;
    mutable CStockKey* m_allKey = nullptr;
    int m_allFreq = 0;
    void ReadAllBars() const;
    std::vector<QVHistData> m_workBars;   // the host's scratch bars
};
