#pragma once
// CTickChartWnd: the intraday chart of the tick pane's symbol (child kind 1
// of CTickPaneWnd). It draws the day's price curve from the minute ticks
// (minute mode), from every trade (tick-by-tick mode, `Chart` 3) or from
// buckets of a few seconds (seconds mode, `Chart` 5), the volume in an area
// of its own or laid over the price area, the time axis over the trading
// sessions, the price and volume scales and the market's status text.
//
// The chart keeps no settings: it reads the pane's CTickModeData each time
// (once for the whole of a paint).
// Every read of quote and tick data goes through the five accessors
// (GetTickFieldString ... GetFieldString), so a subclass can show other
// data. The window-free rules (axis, scales, areas, buckets) are in
// tickchartrules.h.
//
// Painting goes through the pane's shared memory DC and copies only the
// clip box; after a trade only the strip at the right end of the curves is
// invalidated and the curves redraw from a restart record (the draw state).
//
// Seconds mode folds the trades into buckets. A day of more than 3,000
// trades is folded by one worker thread per chart on a private copy of the
// key; it posts message 1404 when done and the chart takes the buckets over.
#include "panes/tick/chart/tickchartind.h"
#include "panes/tick/chart/tickchartrules.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/tickseriesmark.h"
#include "qvtrade/order.h"

#include <array>
#include <climits>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBalloonHelp;
class CFontRef;

class CStockKey;
class CToolYValueWnd;
struct InspectItem;
class CTickModeData;

// Message posted by the bucket worker to its chart when its buckets are built.
inline constexpr UINT WM_TICKCHART_BUCKETS_READY = 1404;

// What the incremental curve drawing has drawn so far.
struct TickChartDrawState {
    struct Curve {
        int restart = -1;   // record to restart drawing from; -1 none
        int restartX = 0;   // x at which that record was drawn
        int last = -1;      // last record drawn
    };
    Curve minutePrice, secsPrice, volume;
    void Reset() { *this = TickChartDrawState(); }
};

struct TickChartWorkJob;

// A pen kept from paint to paint: made again only when its style, width or
// colour changes (a paint's pens are nearly always the last one's). It is
// selected into a DC only while a drawing function runs.
class TickChartPen {
public:
    CPen* Get(int style, int width, COLORREF colour);

private:
    CPen m_pen;
    int m_style = -1, m_width = -1;
    COLORREF m_colour = 0;
};

class CTickChartWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickChartWnd)
    // The pre-market chart draws its curve, bars and range from the same
    // state (extremes, largest-volume mark, sessions).
    friend class CTickPMSChartWnd;

public:
    CTickChartWnd();
    ~CTickChartWnd() override;

    // ---- the tick child protocol ----
    void OnDraw(CDC* pDC) override;
    // While OnDraw runs the pane's settings record cannot change: the first
    // lookup is kept for the rest of the paint (the drawing asks many times).
    CTickModeData* GetHostModeData() override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnLineWidthChanged() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // Whether the mouse cursor lies in the window's rectangle.
    virtual BOOL IsMouseInside();

    // ---- settings changes the pane announces ----
    virtual void OnYScaleChanged();
    // After the benchmark dialog: the benchmark keys and the range again.
    virtual void OnBenchmarkChanged();
    // After the indicator choice: the indicator flag again, the indicator's
    // tick kinds subscribed, every curve redrawn, the tool's value hidden.
    virtual void OnIndicatorChanged();

    // ---- the intraday indicator ----
    // Whether the indicator area is shown: the symbol's type has indicators
    // and the settings record's show switch is on.
    virtual BOOL UpdateIndicatorFlag();
    BOOL IsIndicatorShown() const { return m_bShowInd; }
    // The chosen indicator over the day's trades (false when the trades do
    // not give it); x of each trade in `area`, INT_MIN where not shown.
    bool ComputeIndicator(CStockKey* key, const CRect& area, tickchart::IndResult& out, std::vector<int>& xs);
    // Subscribes the tick kinds of the record's indicator on the key (kind
    // 38 also on every key linked behind it).
    void SubscribeIndicatorTicks();

    // ---- benchmark curves ----
    virtual BOOL IsBenchmarkShown();
    // The benchmark list in use: 0 (performance against the reference) or
    // 1 (levels); 1 without a settings record.
    int GetBenchmarkKind();
    // Reloads the keys of the checked benchmarks of the list in use (kept
    // when the checked symbols did not change).
    void LoadBenchmarks();
    void ClearBenchmarks();
    int GetBenchmarkCount() const { return static_cast<int>(m_arrBenchKeys[1].size() + m_arrBenchKeys[0].size()); }
    // Benchmark key i of a list (null past the end).
    CStockKey* GetBenchmarkKey(int list, int i) const {
        if (list < 0 || list > 1 || i < 0 || i >= static_cast<int>(m_arrBenchKeys[static_cast<size_t>(list)].size()))
            return nullptr;
        return m_arrBenchKeys[static_cast<size_t>(list)][static_cast<size_t>(i)].get();
    }
    // A benchmark price on the chart's price axis: kind 0 scaled by the two
    // reference prices, kind 1 rescaled between the two symbols' decimals.
    int ScaleBenchmarkPrice(CStockKey* bench, int price, int chartRef, int benchRef);
    // Widens the sessions to a level benchmark's trading-time sections (a
    // benchmark without sections is logged and changes nothing).
    virtual void MergeBenchmarkSessions(CStockKey* key, CStockKey* bench);

    // ---- data accessors (every read of quote and tick data) ----
    virtual int GetTickFieldString(CStockKey* key, int kind, int index, int field, CString& text, int flag);
    virtual int GetTickCurrentIndex(CStockKey* key, int kind);
    virtual int GetTickField(CStockKey* key, int kind, int index, int field);
    // Whether GetTickCurrentIndex and GetTickField read the key's own rows as
    // CStockKey gives them. A chart that overrides either (other rows, other
    // fields) answers FALSE: the walks over the newest rows then read through
    // them instead of straight from the key's series (TickRows).
    virtual BOOL ReadsKeyTicks() const { return TRUE; }
    virtual int GetField(CStockKey* key, int field);
    virtual int GetFieldString(CStockKey* key, int field, CString& text, int flag);

    // ---- layout ----
    // The areas of a client rectangle (tickchart::Area order) plus the CDP
    // column; false when nothing can be laid out.
    virtual BOOL CalcLayout(CDC* pDC, const RECT& client, tickchart::Areas& areas);
    // The areas but the CDP column (areas 1 to 9) of a rectangle.
    virtual BOOL CalcAreas(CDC* pDC, const RECT& rc, tickchart::Areas& areas);
    // The three splits of the curve area by the volume mode, with the
    // chart's label widths and the text height `th` (also for the charts
    // that lay out areas of their own).
    BOOL LayoutPlain(const RECT& work, CRect& curve, tickchart::Areas& out, int th);
    BOOL LayoutSepVol(const RECT& work, CRect& curve, tickchart::Areas& out, int th);
    BOOL LayoutOverVol(const RECT& work, CRect& curve, tickchart::Areas& out, int th);
    // One area of the client rectangle's split; FALSE when it is empty.
    BOOL GetCurveAreaRect(CDC* pDC, CRect& out);
    BOOL GetPriceAreaRect(CDC* pDC, CRect& out);
    BOOL GetVolumeAreaRect(CDC* pDC, CRect& out);
    BOOL GetCurveAndTimeRects(CDC* pDC, CRect& curve, CRect& time);
    // With a symbol outside tick-by-tick mode the curves start 10 pixels
    // in: each non-empty area given loses them on its left.
    void InsetCurveAreas(CRect& curve, CRect& price, CRect& volume, CRect& ind);
    // The rectangle of one line of text in the chart's text font at the
    // top left of a rectangle; FALSE without the font.
    BOOL GetTextLineRect(CDC* pDC, const RECT& rc, const CString& text, CRect& out);
    BOOL GetAreas(CDC* pDC, tickchart::Areas& areas);
    // A line of the chart's digit font with its leading.
    int GetDigitLineHeight(CDC* pDC);

    // ---- modes and scales ----
    BOOL IsTickMode() const { return m_bTickMode != 0; }
    int GetVolMode() const { return m_nVolMode; }
    BOOL IsSecsMode();
    int GetMergeSecs() const { return m_nMergeSecs; }
    int GetBucketsUsed() const { return m_nBucketsUsed; }
    const std::vector<tickchart::TickBucket>& GetBuckets() const { return m_arrBuckets; }
    const tickchart::Sessions& GetSessions() const { return m_sessions; }
    int GetHighPrice() const { return m_nHighPrice; }
    int GetLowPrice() const { return m_nLowPrice; }
    const std::array<int, 10>& GetPriceLabels() const { return m_aPriceLabels; }
    const std::array<int, 4>& GetVolumeLabels() const { return m_aVolLabels; }
    int GetVolumeLabelWidth() const { return m_nVolLabelW; }
    int GetVolumeMax() const { return m_nVolMax; }
    // The largest one-minute volume drawn, when its mark is set.
    int GetMaxMinuteVolume() const { return m_bMaxMinVolSet ? m_nMaxMinVol : 0; }
    const CRect& GetMaxMinuteVolumeRect() const { return m_rcMaxMinVol; }
    int GetTickFirst() const { return m_nTickFirst; }
    int GetPxPerTick() const { return m_nPxPerTick; }
    // The reference price of a key: quote field 6, else the first usable
    // trade price; false when there is none.
    virtual BOOL GetRefPrice(CStockKey* key, int& value);
    // Price-scale kind (2 limits, 3 data range, 4 percent) and price class.
    BOOL ScaleKind(CStockKey* key, int& kind, int& cls);
    // Scale kind and where the reference stands in the range: 1 middle,
    // 2 inside, 3 elsewhere (one linear scale).
    BOOL RefPosition(CStockKey* key, int& kind, int& position);
    // The price scale over the area rc: the upper (and lower, split at the
    // reference) rectangle, the range's top and bottom prices, the reference
    // and whether one linear scale serves; FALSE without a range.
    BOOL CalcPriceScale(CStockKey* key, const CRect& rc, CRect& upper, CRect& lower, int& top, int& bottom,
                        int& ref, BOOL& single);
    // With the percent scale (kind 4) the price area shrinks so that the
    // range held, the step prices within the frame, sits where the frame's
    // exact range puts it; FALSE (area unchanged) for the other scales.
    BOOL FitPercentRect(CStockKey* key, CRect& rc);
    // CalcPriceScale for the newest strokes, kept while its inputs hold.
    BOOL KeptPriceScale(CStockKey* key, const CRect& rc, CRect& upper, CRect& lower, int& top, int& bottom,
                        int& ref, BOOL& single);
    virtual void FormatPrice(CStockKey* key, double value, CString& text);
    // A price-scale value: as many decimals as the symbol has, less those
    // the price step at the scale's level makes idle (one more with
    // `extraDecimal`).
    void FormatScaleValue(CStockKey* key, int value, CString& text, BOOL extraDecimal);
    // A value with one decimal more than the price step at it has.
    void FormatStepValue(CStockKey* key, double value, CString& text);
    // The reference price and, when there is one, its price text.
    int RefPriceText(CStockKey* key, CString& text);
    // Minutes the last session's end is drawn later than the trade time.
    virtual int GetCloseExtension(CStockKey* key, CTickModeData* data);
    int TimeToX(const RECT& rc, int time, BOOL clamp);
    // The time of the symbol's first minute bar, QV_MISSING without one.
    int FirstMinuteTime(CStockKey* key);
    int TickIndexToX(const RECT& rc, int index) const;
    // ---- the axes both ways and the tick lookups ----
    // The time of day at an x of an area, and the session holding a time
    // (the last one after the last end; -1 none).
    int XToTime(double x, const RECT& rc) const;
    int GetSessionIndex(int time) const;
    // Tick-by-tick slots over the price area (only its left edge counts):
    // the x of a slot; the slot nearest an x (ties go right) and at or after
    // an x, and their absolute trade indexes (capped at count - 1); -1 when
    // no trade is shown or x is off the slots.
    int SlotX(const RECT& rc, int slot) const;
    int NearestSlot(const RECT& rc, int x) const;
    int NearestTickIndex(const RECT& rc, int x, int count) const;
    int SlotAtOrAfter(const RECT& rc, int x) const;
    int TickIndexAtOrAfter(const RECT& rc, int x, int count) const;
    // The trades of the slot at or after x: where its trades start, the
    // priced trade standing for it, where they end, and the absolute slot.
    BOOL GetSlotTicks(CStockKey* key, const RECT& rc, int x, int count, int& start, int& priced, int& end,
                      int& slot);
    // Minute and seconds modes: one pass narrowing the trades [first, last]
    // around a time (TRUE when it moved a bound); the trade at or right of
    // an x; the trade nearest an x; the trade of a time from an x; the
    // minute record of a time (rounded down to its minute, written back).
    virtual BOOL FindTickRange(CStockKey* key, int time, int& first, int& last);
    virtual BOOL FindTickAtX(CStockKey* key, const RECT& rc, int x, int& index);
    virtual BOOL FindTickAtX2(CStockKey* key, const RECT& rc, int x, int& index);
    BOOL FindTickByTime(CStockKey* key, const RECT& rc, int x, int time, int& index);
    BOOL FindMinuteTick(CStockKey* key, int& time, int& index);
    // The trades [first, last] cut to those of the first session, or of
    // session `session` (FALSE when it holds none, and in tick-by-tick mode).
    BOOL LimitToFirstSession(CStockKey* key, int& first, int& last);
    BOOL LimitToSession(CStockKey* key, int& first, int& last, int session);

    // Recomputes the price range, the labels and the volume scale.
    virtual BOOL RecalcAll(CDC* pDC, CStockKey* key);
    // The same without moving the shown trades (RecalcScales), and the
    // labels alone, over the price range as it stands (RecalcLabels).
    BOOL RecalcScales(CDC* pDC, CStockKey* key);
    BOOL RecalcLabels(CDC* pDC, CStockKey* key);
    // On the percent scale (scale kind 4): the rectangle narrowed so that
    // the range drawn sits inside the exact percent frame around the
    // reference price; any other scale leaves it alone.
    void FitPercentRect(CStockKey* key, int& high, int& low, CRect& rc);
    // Label step fitting over top..bottom (FitLabelStep: both -1 stand for
    // the chart's price range; FitLabelStepExact counts without the one
    // kept free), and the price-step labels of the whole range, seven at
    // most, in a rectangle of label lines `lineHeight` high.
    BOOL FitLabelStep(int span, int capacity, int unit, int most, int& step, int& count, int top = -1,
                      int bottom = -1);
    BOOL FitLabelStepExact(int span, int capacity, int unit, int most, int& step, int& count, int top, int bottom);
    // The window-free rule itself, so that the chart and its subclasses
    // reach it by the same name.
    static bool FitLabelStep(int span, int capacity, int unit, int most, int top, int bottom, bool exact, int& step,
                             int& count) {
        return tickchart::FitLabelStep(span, capacity, unit, most, top, bottom, exact, step, count);
    }
    BOOL PriceStepLabels(CStockKey* key, const CRect& rc, int lineHeight, int& step, int& count);
    BOOL CalcPriceRange(BOOL& changed);
    virtual BOOL CalcPriceLabels(CDC* pDC);
    BOOL CalcPriceLabelWidth(CDC* pDC);
    virtual BOOL CalcVolumeMax(BOOL& changed);
    // The volume maximum over the trades not scanned yet (tick-by-tick mode).
    [[gnu::noinline]] void ScanTradeVolumes(CStockKey* key);
    BOOL CalcVolumeLabels(CDC* pDC);
    int CalcVolumeLabelWidth(CDC* pDC);

    // ---- repaint strips ----
    // The rows of one tick kind of a key as GetTickCurrentIndex and
    // GetTickField read them: straight from the key's series (its columns
    // looked up once) while the chart reads the key's own rows, else through
    // the chart's accessors. Field gives a field's handle for At.
    class TickRows {
    public:
        TickRows(CTickChartWnd& chart, CStockKey* key, int kind)
            : m_chart(chart), m_key(key), m_kind(kind), m_direct(key && chart.ReadsKeyTicks()) {
            if (m_direct) m_reader = CTickReader(*key, kind);
        }
        int Count() const { return m_direct ? m_reader.Count() : CountThroughChart(); }
        int Field(int fid) const { return m_direct ? m_reader.Column(fid) : fid; }
        int At(int index, int field) const { return m_direct ? m_reader.Get(index, field) : AtThroughChart(index, field); }

    private:
        // The accessors' way, kept out of the walks that inline the rest.
        [[gnu::noinline]] int CountThroughChart() const;
        [[gnu::noinline]] int AtThroughChart(int index, int field) const;
        CTickChartWnd& m_chart;
        CStockKey* m_key;
        int m_kind;
        bool m_direct;
        CTickReader m_reader;
    };

    // A minute curve's walk back from its newest record, as the price strip
    // made it: the volume strip takes it instead of walking again when its
    // area spans the same columns and its curve was drawn to the same record.
    struct NewestWalk {
        bool done = false;       // a newest record was found
        bool allValid = false;   // every record looked at had a valid time
        int left = 0, right = 0; // the area's columns
        int bound = 0;
        int last = -1;           // the curve's last record drawn
        int xNew = 0, x0 = 0;
        bool restartSet = false; // the walk set the curve's restart
        int restart = -1, restartX = 0;
    };
    // `areas`: the chart's areas as the caller just laid them out (null:
    // they are asked for).
    BOOL CalcNewestPriceRect(CRect& out, NewestWalk* walk = nullptr, const tickchart::Areas* areas = nullptr);
    // The strip of one benchmark's newest data (index in the set in use);
    // empty for a key outside that set.
    BOOL CalcNewestBenchRect(CStockKey* bench, int index, CRect& out);
    // Narrows a minute curve's newest strip to the rows its strokes reach
    // (x0: the point the newest strokes start from).
    void TrimPriceStrip(CStockKey* key, const CRect& price, int x0, int lineWidth, CRect& strip);
    // The rows of a minute curve's newest strokes (none when they cannot be
    // told) and the scale they were worked out on; `extreme` when the newest
    // minute holds the day's high or low.
    struct StripRows {
        int top = INT_MAX, bottom = INT_MIN;
        CRect upper, lower;
        int high = 0, low = 0, ref = 0, chart = 0, lineWidth = 0;
        // The rows yTop..yBottom on the price scale they were worked out on.
        void Set(int yTop, int yBottom, const CRect& up, const CRect& down, int hi, int lo, int reference,
                 int chartKind, int width) {
            top = yTop;
            bottom = yBottom;
            upper = up;
            lower = down;
            high = hi;
            low = lo;
            ref = reference;
            chart = chartKind;
            lineWidth = width;
        }
        bool SameScale(const StripRows& o) const {
            return upper == o.upper && lower == o.lower && high == o.high && low == o.low && ref == o.ref &&
                   chart == o.chart && lineWidth == o.lineWidth;
        }
    };
    StripRows NewestStrokeRows(CStockKey* key, const CRect& price, int x0, bool& extreme);
    // The rows the strokes of seconds mode reach from the bucket at the
    // strip's left edge x0 to the newest one (none when they come from
    // further left, or when something else drawn with them may reach rows
    // of its own); `extreme` when the newest bucket meets the day's high or
    // low.
    StripRows NewestBucketRows(CStockKey* key, const CRect& price, int x0, bool& extreme);
    BOOL CalcNewestBucketRect(CRect& out);
    BOOL CalcNewestVolumeRect(CRect& out, const NewestWalk* priceWalk = nullptr,
                              const tickchart::Areas* areas = nullptr);
    // The two strips of a caller without the areas: laid out here, out of
    // the trade's way.
    [[gnu::noinline]] BOOL NewestPriceRectOnAreas(CRect& out, NewestWalk* walk);
    [[gnu::noinline]] BOOL NewestVolumeRectOnAreas(CRect& out, const NewestWalk* priceWalk);
    // The x a trade notification gives a time on an area: the same as
    // TimeToX with the axis' first minute (tests compare the two).
    int TradeTimeToXForTest(const RECT& rc, int time, bool clamp);
    // What the notifications since the last paint invalidated (empty when
    // nothing).
    const CRect& GetLastInvalidRect() const { return m_rcLastInvalid; }
    // The newest trade's price strip as the last notification worked it out.
    const CRect& GetPriceStrip() const { return m_rcPriceStrip; }
    const TickChartDrawState& GetDrawStateForTest() const { return m_drawState; }
    // Drops what the strips keep of the closed minutes (the next trade
    // reads them all again), nothing else.
    void ForgetClosedMinutesForTest() {
        m_closedStrokes = ClosedStrokeRows{};
        m_closedVolumeTops = ClosedVolumeTops{};
    }
    // Drops the mark of the trades worked out last: the next notification
    // works them out again, as one after new trades does.
    void ForgetTradesSeenForTest() { m_tradesSeen.Forget(); }

    // ---- seconds buckets ----
    void InitChartDrawSecs();
    // Whether the sessions differ from these starts and ends (in size or in
    // any element).
    BOOL IsSessionChanged(const std::vector<unsigned>& starts, const std::vector<unsigned>& ends) const;
    // Folds trade ticks first..count-1: 0 nothing done, 1 a bucket changed,
    // 2 no bucket changed.
    int UpdateSecsBuckets(int first, int count);
    void StartSecsThread();
    BOOL IsWorkerRunning() const { return m_pWorkJob != nullptr; }
    int GetPendingBuilds() const { return m_nPendingBuilds; }
    // Widest monitor width the bucket width is chosen for (0: ask the
    // monitors); tests set it.
    static void SetScreenWidthForTest(int width);
    // The shown trades of tick-by-tick mode: the first one, the slot width
    // and the times of the shown trades (tests only).
    void SetTickSlotsForTest(int first, int pxPerTick, std::vector<int> times) {
        m_nTickFirst = first;
        m_nPxPerTick = pxPerTick;
        m_arrTickTimes = std::move(times);
    }
    // The worker waits before each tick while this is set (tests only).
    static void SetWorkerHoldForTest(std::atomic<bool>* hold);
    // The next workers fail as by an exception while this is set (tests only).
    static void SetWorkerFailForTest(bool fail);
    // What the bucket workers of the process did so far.
    struct WorkerStats {
        int started = 0;      // threads started
        int delivered = 0;    // message 1404 posted with buckets
        int abandoned = 0;    // ended by an error, or released without buckets
        int stopped = 0;      // told to stop before the end
    };
    static WorkerStats GetWorkerStats();

    // ---- the drawing tools' host ----
    // Areas: 0 the price area (key "1"), 1 the volume area when it has an
    // area of its own (key "2"), 2 the indicator area (key "3"; empty while
    // the indicator flag is off, which the settings record always answers).
    // A tool point holds the tick's place on the axis (the trade index in
    // minute mode, its offset from the first held trade in tick-by-tick
    // mode) in barIndex, the trade index in timeKey, the trade date and
    // the value: a price in the price area, a y pixel in the volume area.
    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override;
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL nearest) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL clamp, BOOL* inside) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int tick, double value, ToolPoint* out,
                           BOOL* inside) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int tickStep, int valueStep) override;
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int tickStep, int valueStep,
                             ToolStepArea* where) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    BOOL CanUseTool(int toolId) override;
    // Whether the chart's tick pane is the active pane of its page (the
    // page view sits inside the main frame's view, so the pane asks its
    // own page).
    BOOL IsOnActivePage() override;
    CFont* GetToolValueFont() override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL show) override;
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    // The tool's point moved to (date, trade index): the chart follows the
    // newest trade while the point stands on it; with the data inspector
    // the pane's lists follow the trade.
    void OnToolObjectSelect(int area, int frequency, int date, int tick, double value) override;
    BOOL IsToolTarget() override;
    void OnToolActivate(BOOL active) override;

    // The data rectangle of an area (x from the first to the newest trade
    // with data) and the first and last trade index; empty when none.
    virtual CRect GetAreaDataRange(const CRect& area, int index, int& first, int& last);
    // The data inspector's rows of a trade (-1: placeholders) into at most
    // `max` rows; the count.
    virtual int FillTickRows(int tick, CStockKey* key, InspectItem* rows, int max, BOOL cursorRow, double cursor,
                             BOOL priceArea, const CRect& volumeArea);
    // The value text of a value of an area and the time text of a trade;
    // with `unit` the quantity unit follows a volume.
    virtual BOOL FormatAreaValue(int area, CStockKey* key, double value, int tick, CString& valueText,
                                 CString& timeText, BOOL unit);
    // Hands the newest trade's price to the current tool (attaching it
    // first with `attach`) and follows the newest trade.
    virtual BOOL TrackLatestTick(BOOL attach);
    virtual BOOL IsAnchorOnLatestTick(int area, int date, int tick);
    // The trade date (quote field 3) as yyyymmdd; 0 when there is none.
    int TradeDate(CStockKey* key);
    // What the tools stand on: the count, the time of day and the price of
    // the chart's points (the trades; a chart of other points says so) and
    // the price area's scale.
    virtual int ToolTickCount(CStockKey* key);
    virtual int ToolTickTime(CStockKey* key, int tick);
    virtual int ToolTickPrice(CStockKey* key, int tick);
    virtual BOOL ToolPriceScale(CStockKey* key, const CRect& area, CRect& upper, CRect& lower, int& top, int& bottom,
                                int& ref, BOOL& single);
    // Three rows (name, price, change ratio) of each shown benchmark at a
    // time of day after `count` rows; the new count.
    int FillBenchmarkRows(int count, CStockKey* key, int time, InspectItem* rows, int max);
    // The point of a price on the price area's scale: TRUE when the price
    // lies on the scale; with `fill` the y (the area's bottom off the scale).
    BOOL PriceToPoint(double price, POINT& out, BOOL fill);
    // The price at a y of the price area (clamped to its rows).
    BOOL YToToolPrice(double y, double& price);
    // The volume at a y of the volume area; FALSE without a volume scale.
    virtual BOOL YToToolVolume(double y, double& volume);
    // The areas the tools work in: those of the layout, in minute mode
    // after the curves' left stub.
    virtual BOOL GetToolAreas(tickchart::Areas& a);
    // The figures of the pane record over the price and volume areas.
    void DrawToolFigures(CDC* pDC);
    // The last point a tool showed the value windows for.
    const ToolPoint& GetToolPoint() const { return m_ptTool; }
    CToolYValueWnd* GetTimeValueWnd() const { return m_wndYValueL; }
    CToolYValueWnd* GetValueWnd() const { return m_wndYValueR; }
    // Colours of the inspector's rows (scheme entries 27 flat, 28 rise, 29 fall).
    COLORREF PriceColor(int ref, int price);
    COLORREF SignColor(int value);
    COLORREF TickDirectionColor(CStockKey* key, int tick);

    // ---- marks: the day's highest and lowest, the CDP levels, the
    // price differences and the alert prices ----
    struct CDPLevel {
        int value = static_cast<int>(0x80000000u);   // missing when not loaded
        CString price;                              // price text
        CString text;                               // description
        CRect rect;                                 // the "*" mark as drawn
    };
    // Fills the four CDP levels from the key's price-level data (AH, NH, NL
    // and AL, top down); levels of equal value share their descriptions.
    void LoadCDPLevels(CStockKey* key);
    // Asks for the price-level data and their names, then loads the levels.
    void RequestCDPLevels(CStockKey* key);
    const std::array<CDPLevel, 4>& GetCDPLevels() const { return m_aCDP; }
    // The text and rectangle of the highest (or lowest) price mark over a
    // price area; FALSE when there is no mark to show.
    BOOL CalcMaxMinMark(CDC* pDC, CStockKey* key, CFontRef* font, const CRect& priceArea, BOOL highest, CRect& out,
                        CString& text);
    // A one-pixel line at a price across a price area (with its label unless
    // `noLabel`); its y, or missing when the price is off the drawn scale.
    int DrawPriceLine(CDC* pDC, CStockKey* key, const CRect& area, int price, COLORREF colour, BOOL noLabel,
                      const CString& caption);
    void DrawPriceLineLabel(CDC* pDC, CStockKey* key, const CRect& area, int y, int price, COLORREF colour,
                            const CString& caption);
    // How many labels of height h fit between top a and bottom b:
    // (b - h / 2 - a - 1) / (h + 1); TRUE when that is 0 or more (the
    // second form: above 0).
    static BOOL FitLabelCount(int top, int bottom, int height, int& count);
    static BOOL FitLabelCountPositive(int top, int bottom, int height, int& count);
    // Pixels per trade in tick mode for a width (0: the client's): 1 up to
    // 100, 4 above 200, else 2.
    void PxPerTickForWidth(int width);
    // The point a third of the way back from b to a: b - (b - a) / 3.
    static int ThirdPoint(int a, int b) { return b - (b - a) / 3; }
    void DrawMaxMin(CDC* pDC, CStockKey* key, const CRect& priceArea);
    void DrawCDPLevels(CDC* pDC, CStockKey* key, const CRect& priceArea, const CRect& column);
    void DrawCDPMarks(CDC* pDC, const std::array<int, 4>& ys, const CRect& column);
    const CRect& GetMaxMarkRect() const { return m_rcMaxMark; }
    const CRect& GetMinMarkRect() const { return m_rcMinMark; }
    int GetMaxPrice() const { return m_nMaxPrice; }
    int GetMinPrice() const { return m_nMinPrice; }
    // Price differences (futures less the underlying, as the quote store
    // gives them): ticks first..end-1 of a kind into the series of the
    // current mode; FALSE without a key (both series emptied).
    virtual BOOL BuildPriceDiffPoints(CStockKey* key, int kind, int first, int end);
    void ClearPriceDiff();
    void CalcPriceDiffMax();
    // The index of the point of a time (rounded down to its minute outside
    // tick mode, written back); FALSE when there is none.
    BOOL FindPriceDiffPoint(CStockKey* key, int& time, int& index);
    void CalcPriceDiffArea(const CRect& curve, const CRect& volume, const CRect& price);
    void DrawPriceDiffBars(CDC* pDC, const CRect& strip);
    static int PriceDiffToY(int value, const CRect& strip, int maxAbs);
    // Whether the symbol has price differences: futures other than spreads.
    static BOOL HasPriceDiff(CStockKey* key);
    const std::vector<std::pair<int, int>>& GetPriceDiffPoints() const {
        return m_bTickMode ? m_vecDiffTick : m_vecDiffMin;
    }
    int GetPriceDiffMax() const { return m_nPriceDiffMax; }
    const CRect& GetPriceDiffRect() const { return m_rcPriceDiff; }
    int GetDiffBase() const { return m_nDiffBase; }
    // The values of the symbol's active price alerts, as typed.
    void ReloadAlertPrices();
    const std::vector<CString>& GetAlertPrices() const { return m_arrAlertPrices; }
    void DrawAlertPriceLines(CDC* pDC, const CRect& priceArea);
    // The tick pane's relay of the session service's notices: alerts
    // changed (3 with event 39), or everything to be drawn again (0).
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);

    // ---- excluded ticks ----
    // The trades that annotation ticks (kind 28) mark as trial matches
    // (string 39136): the curves, the tick volumes and the buckets leave
    // them out.
    virtual void LoadSkipTicks();
    // The trades the trial-matching notes name (LoadSkipTicks, with notes).
    [[gnu::noinline]] void SkipTicksOfNotes(CStockKey* key, int notes);
    virtual BOOL IsSkippedTick(int index) { return m_setSkipTicks.count(index) != 0; }
    const std::set<int>& GetSkipTicks() const { return m_setSkipTicks; }

    // ---- the user's deals ----
    // One working order (kind 1) or fill (kind 4) of the trade library's
    // records, as the deal marks use it.
    struct DealMark {
        const COrder* order = nullptr;
        int kind = 0;
    };
    // The day's working orders and fills of the symbol from the trade
    // centre, grouped by minute and price; nothing without the deal
    // manager.
    void ReloadDeals();
    void FreeDeals();
    BOOL RegisterDealNotify();
    void UnregisterDealNotify();
    const std::map<std::string, std::vector<DealMark>>& GetDealMap() const { return m_mapDeals; }
    // Texts and colour of a deal by side ('B', 'S') and kind (1, 4).
    static CString GetDealKindText(char side, int kind);
    COLORREF GetDealColor(char side, int kind);
    // The price text of a deal; `price` takes the quote value the price type
    // names (1 limit up, 2 limit down, 3 reference).
    BOOL GetDealPriceText(CStockKey* key, int& price, int priceType, BOOL ownPrice, CString& text);
    // The chart point of a minute (seconds of the day) and price.
    BOOL GetDealPoint(const CRect& curve, const CRect& priceArea, CPoint& out, int price, int time);
    // The arrow and the label and price rectangles of each deal of a group
    // of one side; FALSE when the marks do not fit with these switches.
    BOOL LayoutDealMarks(CDC* pDC, const CRect& curve, const CRect& priceArea, const std::vector<DealMark>& deals,
                         std::vector<CRect>& out, BOOL left, BOOL up);
    BOOL LayoutFirstDealLabel(CDC* pDC, const CRect& area, CPoint pt, const CString& kindText,
                              const CString& priceText, BOOL left, BOOL up, CRect& arrow, CRect& label,
                              CRect& price);
    BOOL LayoutNextDealLabel(CDC* pDC, const CRect& area, CPoint corner, const CString& kindText,
                             const CString& priceText, BOOL up, CRect& label, CRect& price);
    void DrawDealMarks(CDC* pDC, const CRect& curve, const CRect& priceArea);
    void DrawDealMarkGroup(CDC* pDC, const CRect& curve, const CRect& priceArea, const std::vector<DealMark>& deals,
                           BOOL buy, BOOL bothSides);
    // The deals of the symbol changed (the trade centre's message 1336).
    LRESULT OnDealsChanged(WPARAM, LPARAM);

    // ---- curve tips and CDP balloons ----
    // The hit flags of the curves through the 3 x 3 square around a point
    // (bit 0 the chart's own curve, bit 2i its benchmark i); 0 outside the
    // price area.
    int CurveHitFlags(CPoint point);
    // Whether one curve passes through a square: the chart's own (bench
    // null) or a benchmark's.
    virtual BOOL HitTestCurve(CStockKey* bench, const CRect& square);
    // The names of the flagged curves, the chart's own first, one a line.
    CString CurveTipText(int flags);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    // The balloon of the CDP level under a point (ShowCDP); -1 none.
    void UpdateCDPBalloon(CPoint point);
    void DropCDPBalloon();
    int GetTipIndex() const { return m_nTipIndex; }
    CWnd* GetCDPBalloon() const;

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnBucketsReady(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // Tells the host tick pane (its drawing tool leaves or takes this
    // window), then the default handling.
    void OnShowWindow(BOOL show, UINT status);

protected:
    // The indicator area is shown (UpdateIndicatorFlag).
    BOOL m_bShowInd = FALSE;
    // Width of the widest label of the indicator area (DrawIndicator).
    int m_nIndLabelW = 0;
    // Set to 0 whenever the price labels are worked out again.
    int m_nLabelFlag = 0;
    // The indicator area: the chosen indicator computed from the trades,
    // its name, last values, value labels and lines or bars.
    void DrawIndicator(CDC* pDC, CStockKey* key, const tickchart::Areas& a);
    // Reloads everything for the pane's symbol.
    void FullReload(BOOL remember);
    void ResetData(BOOL withPoints);
    void UpdateModes();
    virtual void LoadSessions(CStockKey* key, CTickModeData* data);
    // The sessions worked out again from the trade times (and the level
    // benchmarks' hours) when they differ from those last loaded.
    [[gnu::noinline]] void LoadSessionsAgain(const std::array<int, 4>& times, int extension, bool levelBenchmarks);
    // For charts of other tick kinds: the kinds read as trades and as
    // minutes, and sessions of their own (LoadSessions).
    void SetTickKinds(int trade, int minute) {
        m_nTradeTickKind = trade;
        m_nMinuteTickKind = minute;
    }
    void SetSessions(tickchart::Sessions sessions);
    // Puts labels of a subclass's own rule in place (missing past the
    // given ones) with the reference line's y (-1 none).
    void SetPriceLabels(const std::vector<int>& labels, int refLineY);
    BOOL LoadTickTimes();
    BOOL ScrollTicksToEnd(BOOL& changed);
    BOOL KeepLastTickVisible();
    // What a trade was worked out for, for the rest of its notification: the
    // client rectangle and the settings record (empty and null otherwise).
    struct NotifyFacts {
        CRect client;
        CTickModeData* data = nullptr;
    };
    CRect OnQuoteNotify(WPARAM kind, LPARAM data, NotifyFacts* facts = nullptr);
    // The kinds other than trades (symbol tables, quotes, reloads, CDP data).
    [[gnu::noinline]] CRect OnOtherQuoteNotify(WPARAM kind, LPARAM data);

    // ---- painting ----
    void PaintChart(CDC* pDC, const CRect& client, BOOL forPrint);
    // The chart's backgrounds: the whole client (`plot` null, scheme entry
    // 20), then the plot area (entry 41).
    virtual void FillChartBackground(CDC* pDC, const CRect& client, const CRect* plot);
    virtual void DrawStatusText(CDC* pDC, const CRect& area);
    // The highest/lowest price marks and the largest-volume mark start
    // afresh (a chart whose day is fixed lays them out on every paint).
    void ClearPriceMarks() { ResetMarks(); }
    // The four volume-axis label values are worked out again.
    void ClearVolumeLabels() { m_aVolLabels.fill(0); }
    virtual void DrawSessionTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, CRect curve);
    void DrawTickTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, const CRect& curve);
    // The size of an hour label of the time axis ("9:00" for 9), or of "0"
    // for kZeroLabel, in the digit font: measured once for the fonts that
    // CheckHourLabelFont last saw (it forgets the sizes when they change).
    static constexpr int kZeroLabel = 24;
    void CheckHourLabelFont(CFontRef* font);
    CSize HourLabelSize(CDC* pDC, CFontRef* font, int label);
    void DrawPriceScale(CDC* pDC, CStockKey* key, const CRect& column, const CRect& area, BOOL split);
    virtual void DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price, const CRect& column, int y,
                                BOOL percent);
    // Whether the price labels' column lies wholly outside the clip box of
    // the scale being drawn: its labels cannot change a pixel.
    BOOL IsPriceLabelColumnClipped() const { return m_bPriceLabelsClipped; }
    void DrawAreaBorders(CDC* pDC, const tickchart::Areas& a);
    void DrawVolumeLabels(CDC* pDC, const tickchart::Areas& a);
    virtual void DrawMinVol(CDC* pDC, CRect area);
    void DrawTickVol(CDC* pDC, const CRect& area);
    void DrawMaxMinVol(CDC* pDC, const tickchart::Areas& a);
    // The largest-volume label beside its bar, clear of the highest- and
    // lowest-price marks: its text (arrow and value) and rectangle.
    BOOL PlaceMaxMinVolLabel(CDC* pDC, const CRect& area, const CString& value, CString& text, CRect& rc);
    // The largest-volume mark forgotten: its value, bar point and flag.
    void ResetMaxMinVolMark();
    // A column of a curve: the pen chosen by the two closes draws to (x, y);
    // the rise pen draws the upper tail from yAbove and the fall pen the
    // lower tail from yBelow to yEnd, where the pen is left.
    static void DrawStrokeWithTails(CDC* pDC, CPen* flat, CPen* rise, CPen* fall, int closeBefore, int close, int x,
                                    int y, int yEnd, int yAbove, int yBelow);
    void DrawPriceCurves(CDC* pDC, const CRect& area);
    virtual void DrawMinPrice(CDC* pDC, CStockKey* key, CRect upper, CRect lower, int top, int bottom, int ref,
                              int count,
                      BOOL single, BOOL buckets);
    void DrawTickPrice(CDC* pDC, CStockKey* key, const CRect& upper, const CRect& lower, int top, int bottom,
                       int ref, int count, BOOL single);
    // The curves of the benchmarks of the list in use that trade on the
    // symbol's date, at a common time and have ticks of the curve's kind.
    void DrawBenchmarkCurves(CDC* pDC, CStockKey* key, const CRect& upper, const CRect& lower, int top, int bottom,
                             int ref, BOOL single);
    void DrawBenchMark(CDC* pDC, CStockKey* bench, CRect upper, CRect lower, int top, int bottom, int ref,
                       BOOL single, int index);
    void DrawTickBenchMark(CDC* pDC, CStockKey* bench, const CRect& upper, const CRect& lower, int top, int bottom,
                           int ref, BOOL single, int index);
    // x of the first held trade at or after a time (left + 1 when none).
    int TickTimeToX(const RECT& rc, int time) const;
    // The trades of a key from the last one not after the first held trade's
    // time to the last one not after the newest held trade's time.
    BOOL GetShownTickRange(CStockKey* key, int count, int& first, int& last);
    int LastTickNotAfter(CStockKey* key, int from, int to, int time);
    CRect OnBenchmarkNotify(CStockKey* bench, int index, WPARAM kind);
    // The price range, labels and widths (with an overlaid volume its
    // labels when its maximum moved) again after a benchmark changed; gives
    // the client area.
    CRect BenchmarkRangeAgain();
    // Takes benchmark `index` of the list in use anew under its symbol id
    // (the old key stays when the symbol cannot be set up).
    void ReplaceBenchmarkKey(int index);
    BOOL WidenByBenchmarks(CStockKey* key, int& hi, int& lo);
    // Whether two symbols trade at a common time of the day.
    static BOOL BenchTradesWith(const CStockKey* a, const CStockKey* b);
    BOOL SplitPriceArea(CStockKey* key, int ref, const CRect& rc, CRect& upper, CRect& lower, int& splitY);

    CFontRef* GetChartFont(int kind);
    // The clip box of a DC drawn on; empty when the DC tells none (then all
    // is drawn). The paint's own DC answers from what OnDraw set up.
    CRect PaintClip(CDC* pDC);
    // The top of the volume scale of a volume area as the bars are drawn
    // (0: no scale) and whether it is linear.
    double VolumeScaleMaximum(CDC* pDC, const CRect& area, BOOL& linear);
    BOOL LogPerformance() const;
    // Runs a step; with LogPerformance on, a step over 10 ms is logged.
    template <class Step>
    void TimedStep(CStockKey* key, const char* step, Step&& run) {
        TimedStep(LogPerformance() != FALSE, key, step, run);
    }
    // The same with LogPerformance read by the caller.
    template <class Step>
    void TimedStep(bool log, CStockKey* key, const char* step, Step&& run) {
        if (log) [[unlikely]]
            TimedRun(key, step, run);
        else
            run();
    }
    template <class Step>
    [[gnu::cold, gnu::noinline]] void TimedRun(CStockKey* key, const char* step, Step& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        LogStepTime(key, step, start);
    }

    DECLARE_MESSAGE_MAP()

private:
    // Logs a step begun at start when it took over 10 ms.
    void LogStepTime(CStockKey* key, const char* step, std::chrono::steady_clock::time_point start) const;
    void DoThreadProc(TickChartWorkJob* job);
    // Every curve, the benchmarks' too, draws from its start next time.
    void ResetDrawState();
    // Folds trade ticks first..count-1 (the body of UpdateSecsBuckets).
    int FoldTradeTicks(int first, int count);
    void ReleaseWorkJob();
    void ResetMarks();
    // Whether the chart hears every notification: while its moved
    // largest-volume mark waits for the repaint one brings.
    void FollowMarkMove();
    int PriceTickKind() const { return m_bTickMode ? m_nTradeTickKind : m_nMinuteTickKind; }
    int MinuteHigh(CStockKey* key, int i);
    int MinuteLow(CStockKey* key, int i);
    BOOL CalcDataRange(CStockKey* key, int cls);
    virtual BOOL GetTickPriceRange(CStockKey* key, int first, int last, int& high, int& low);
    BOOL CalcPercentRange(CStockKey* key, int& high, int& low, BOOL exact);
    BOOL WalkBack(CStockKey* key, int kind, const CRect& rc, TickChartDrawState::Curve& curve, int bound,
                  int& xNew, int& x0, BOOL buckets, BOOL everyPoint, NewestWalk* walk = nullptr);
    int StartIndex(CStockKey* key, int kind, const CRect& area, const CRect& clip,
                   const TickChartDrawState::Curve& curve, BOOL buckets);

    int m_bTickMode = 0;
    tickchart::Sessions m_sessions;
    // What the sessions were made from, and whether the last load changed them.
    std::array<int, 4> m_sessionTimes{};
    int m_nSessionExtension = -1;
    std::vector<std::array<int, 4>> m_benchSessionTimes;
    bool m_bSessionsLoaded = false;
    bool m_bSessionsChanged = false;
    int m_nTickFirst = -1;
    int m_nPxPerTick = 1;
    std::vector<int> m_arrTickTimes;
    int m_nHighPrice = 0;
    int m_nLowPrice = 0;
    int m_nScaleTop = 0;
    int m_nScaleBottom = 0;
    std::array<int, 10> m_aPriceLabels{};
    int m_nPriceLabelW = 0;
    int m_nVolMode = 0;
    std::array<int, 4> m_aVolLabels{};
    // Volume label texts kept between paints: a volume's text follows from
    // the symbol's kinds, the value, the reference volume and the unit alone.
    struct VolumeLabelText {
        CString id, text;
        int type = 0, sub = 0, value = 0, ref = 0, unit = 0;
        bool set = false;
    };
    std::array<VolumeLabelText, 5> m_volumeTexts{};
    // Set by the price scale from one reading of the clip box per paint.
    BOOL m_bPriceLabelsClipped = FALSE;
    size_t m_nNextVolumeText = 0;
    int m_nRefLineY = -1;
    int m_nVolMax = 0;
    int m_nVolScanned = 0;   // trades whose volume m_nVolMax covers (tick-by-tick mode)
    int m_nMinuteVolScanned = 0;   // minutes whose volume m_nVolMax covers (minute modes)
    int m_nVolLabelW = 0;
    // A memory DC kept for measuring the volume labels outside a paint (a
    // label's width depends on its font alone; a trade that steps the scale
    // up measures without making a DC).
    std::unique_ptr<CDC> m_labelDC;
    CDC* LabelMeasuringDC();
    int m_nMinPriceIdx, m_nMinPrice, m_nMaxPriceIdx, m_nMaxPrice;
    int m_nMaxMinVolX = 0, m_nMaxMinVolY = 0, m_nMaxMinVol = 0, m_nMaxMinVolShown = 0;
    BOOL m_bMaxMinVolSet = FALSE;
    CRect m_rcMaxMinVol, m_rcMaxMinVolShown;
    int m_nTradeTickKind = 1;
    int m_nMinuteTickKind = 50;
    int m_nLastField5 = -1, m_nLastField12 = -1;
    int m_nLastField10, m_nLastField11;
    // The trades and minutes the last trade's strips were worked out from
    // (MarksTradesSeen: the charts that keep it).
    CTickSeriesMark m_tradesSeen;
    bool MarksTradesSeen(CStockKey* key);
    TickChartDrawState m_drawState;
    CRect m_rcLastInvalid;
    // What the chart's fonts are chosen by: the settings record, its size
    // and faces, and the program's font changes (OnFontChanged counts them).
    struct Fonts {
        const CTickModeData* data = nullptr;
        int size = 0;
        CString textFace;
        CString digitFace;
        unsigned fontChanges = 0;
    };
    // The fonts as last seen, and a count that moves whenever they are seen
    // to have changed; a trade notification compares them once.
    Fonts m_fontsSeen;
    unsigned m_nFontGeneration = 1;
    bool m_bTradeFontsKnown = false;
    unsigned FontGeneration(const CTickModeData* data) {
        if (m_bInTrade && m_bTradeFontsKnown) return m_nFontGeneration;
        return SeeFonts(data);
    }
    // Compares the fonts with those last seen (and moves the count when
    // they differ).
    [[gnu::noinline]] unsigned SeeFonts(const CTickModeData* data);
    [[gnu::cold, gnu::noinline]] void FontsChanged(const CTickModeData* data);
    // What a kept result was worked out for: the fonts' generation.
    struct FontStamp {
        unsigned generation = 0;
    };
    // Whether `stamp` still holds for the settings record `data`; makes it
    // hold when not.
    bool FontStampHolds(FontStamp& stamp, const CTickModeData* data) {
        const unsigned generation = FontGeneration(data);
        const bool holds = data && stamp.generation == generation;
        stamp.generation = data ? generation : 0;
        return holds;
    }
    unsigned m_nFontChanges = 0;
    // What OnDraw holds for its paint: the settings record, the chart's
    // text and digit fonts, the symbol and its first minute's time for
    // TimeToX, and the digit line's height on the paint's DC, looked up once
    // each.
    struct PaintHold;
    bool m_bPainting = false;
    CTickModeData* m_pPaintData = nullptr;
    std::array<CFontRef*, 2> m_paintFonts{};
    CDC* m_pPaintTarget = nullptr;   // the DC PaintChart draws on, and its clip box
    CRect m_rcPaintClip;
    bool m_bPaintFirstMinuteKnown = false;
    CStockKey* m_pPaintKey = nullptr;
    int m_nPaintFirstMinute = 0;
    int m_nPaintDigitLine = -1;   // -1 until measured
    // The time axis' label sizes, for the font they were measured in.
    CFontRef* m_hourLabelFont = nullptr;
    FontStamp m_hourLabelFonts;
    std::array<CSize, kZeroLabel + 1> m_hourLabelSizes{};
    std::array<bool, kZeroLabel + 1> m_hourLabelKnown{};
    // The paint's clip region and the update region it is cut down to.
    CRgn m_paintRegion, m_updateRegion;
    // The status text's font and what it was made from.
    CFont m_statusFont;
    LOGFONT m_statusLogFont{};
    // The price curve's flat, rise and fall pens and the volume bars' pen.
    std::array<TickChartPen, 3> m_curvePens;
    TickChartPen m_volumePen;
    // The areas last worked out without a DC, and for what: kept until the
    // size, the scales' label columns, the volume mode, the reference line,
    // the fonts or the CDP column change.
    struct AreasKey {
        CRect client;
        int volMode = 0, refLineY = 0, priceLabelW = 0, volLabelW = 0, showCDP = 0, showInd = 0, indLabelW = 0;
        bool operator==(const AreasKey&) const = default;
    };
    AreasKey m_areasKey;
    FontStamp m_areasFonts;
    bool m_bAreasValid = false;
    tickchart::Areas m_areasKept{};
    BOOL m_bAreasKept = FALSE;
    // The digit line height last measured without a DC, for its fonts.
    FontStamp m_digitLineFonts;
    bool m_bDigitLineValid = false;
    int m_nDigitLineKept = 0;
    // While a trade notification is worked out nothing moves the window,
    // changes its fonts or the symbol's records: the client rectangle, the
    // fonts and the first minute's time are read once for it (TradeScope,
    // on the trade notifications only).
    struct TradeScope;
    bool m_bInTrade = false;
    bool m_bTradeClientKnown = false;
    CRect m_rcTradeClient;
    bool m_bTradeFirstMinuteKnown = false;
    int m_nTradeFirstMinute = 0;
    CStockKey* m_pTradeKey = nullptr;   // the symbol's key for the notification
    CTickModeData* m_pTradeData = nullptr;   // the pane's settings record for it
    void GetChartClientRect(CRect& client);
    // The strips of a trade place the newest minutes again and again (the
    // price walk, the newest strokes' rows, the volume bars), and the next
    // trades place the same minutes: their x for an area's columns and the
    // axis' first minute, kept from trade to trade. Sessions that change
    // forget them.
    struct TradeX {
        LONG left = 0, right = 0;
        int time = 0;
        bool clamp = false;
        int x = 0;
    };
    std::array<TradeX, 8> m_tradeX{};   // a power of two
    int m_nTradeX = 0;       // entries in use
    int m_nTradeXNext = 0;   // the entry written next
    int m_nTradeXFirst = 0;  // the first minute's time and whether a key was there, for all entries
    bool m_bTradeXHaveKey = false;
    int TradeTimeToX(const RECT& rc, int time, bool clamp);
    // The price scale the newest strokes are placed on, kept from trade to
    // trade while the key, the price area, the range, the reference price,
    // the symbol's kind and decimals, the high/low marks' margin and the
    // fonts are the same.
    struct PriceScaleKey {
        const CStockKey* key = nullptr;
        CRect area;
        int high = 0, low = 0, ref = 0, type = 0, decimals = 0, maxMin = 0;
        BOOL refOk = FALSE;
        bool operator==(const PriceScaleKey&) const = default;
    };
    struct PriceScale {
        BOOL ok = FALSE;
        CRect upper, lower;
        int top = 0, bottom = 0, ref = 0;
        BOOL single = TRUE;
    };
    PriceScaleKey m_priceScaleKey;
    FontStamp m_priceScaleFonts;
    bool m_bPriceScaleValid = false;
    PriceScale m_priceScaleKept;
    // Rectangles invalidated since the last paint (the newest few; one that
    // continues another of the same columns or rows is kept as their union).
    std::array<CRect, 4> m_pendingRects{};
    int m_nPendingRects = 0;
    void KeepPendingRect(const CRect& r);
    // The window's pending bounds as read once for the strips of one
    // notification (`known` false until read, and again after an
    // invalidation grows them).
    struct PendingBounds {
        bool known = false;
        BOOL any = FALSE;
        CRect rect;
    };
    // The newest trade's price and volume strips, worked out by the last
    // trade notification (empty otherwise); they repaint as two rectangles.
    CRect m_rcPriceStrip, m_rcVolumeStrip;
    // Minute records when the last price strip was worked out (-1 after a
    // full repaint is asked for).
    int m_nStripMinutes = -1;
    StripRows m_stripRows;
    // The same for the buckets of seconds mode.
    StripRows m_bucketRows;
    // The rows of the closed minutes of the newest strokes, kept from one
    // trade to the next: a trade reads only the minutes that came since
    // (and the newest two), whatever time went by since the last paint.
    struct ClosedStrokeRows {
        CStockKey* key = nullptr;
        CRect area;
        int x0 = INT_MIN;
        int edge = -1;   // the minute at the strip's left edge; -1 none found
        int end = 0;     // minutes below this one are covered
        bool scaled = false;   // top and bottom hold rows on the scale below
        CRect upper, lower;
        int high = 0, low = 0, ref = 0;
        BOOL single = TRUE;
        int top = INT_MAX, bottom = INT_MIN;
    };
    ClosedStrokeRows m_closedStrokes;
    // The top of the closed minutes' volume bars in the newest volume strip
    // (a volume area of its own), kept the same way.
    struct ClosedVolumeTops {
        CStockKey* key = nullptr;
        CRect area;
        int left = INT_MIN, right = INT_MIN;
        BOOL linear = TRUE;
        double maximum = 0;
        int end = 0;             // minutes below this one are covered
        int top = INT_MAX;       // the highest bar's top among them
        int maxX = INT_MIN;      // the rightmost column among their bars
        bool pastRight = false;  // one of them stood right of the strip
    };
    ClosedVolumeTops m_closedVolumeTops;
    // The newest strips in tick-by-tick mode: the slots of the newest trades
    // (with their piece of the time axis) and their volume columns.
    [[gnu::noinline]] void NewestTickSlotsRect(CStockKey* key, const tickchart::Areas& a, CRect& out);
    [[gnu::noinline]] BOOL NewestTickVolumeColumns(CStockKey* key, const CRect& vol, int& x0, int& x1);
    void InvalidatePart(CRect r, int lineWidth, PendingBounds& pending);
    BOOL IsInvalidationPending(const CRect& r, PendingBounds& pending);
    // The parts of a notification that only some charts or moments need,
    // kept out of the trade's straight way: the box of the two strips, a
    // tool following the newest trade, the benchmark keys, the moved
    // largest-volume mark (gives the settings record it looked up) and a
    // repaint held while the page's split bar is dragged.
    CRect StripsBox() const {
        CRect strips;
        strips.UnionRect(&m_rcPriceStrip, &m_rcVolumeStrip);
        return strips;
    }
    [[gnu::noinline]] void FollowLatestTrade();
    [[gnu::noinline]] void NotifyBenchmarks(WPARAM kind, LPARAM data, CRect& more);
    [[gnu::noinline]] CTickModeData* MoveMaxMinVolMark(CRect& more);
    [[gnu::cold, gnu::noinline]] void DeferRepaint(CRect all, int lineWidth);

    // The drawing tools: the last tool point and the value windows beside
    // the time axis (L) and the price scale (R); they end with their windows.
    ToolPoint m_ptTool{};
    CToolYValueWnd* m_wndYValueL = nullptr;
    CToolYValueWnd* m_wndYValueR = nullptr;
    // The trade count the tool last moved to the newest trade at.
    int m_nTrackedTrades = -1;
    // Steps helpers of the tools.
    int StepPrice(CStockKey* key, double price, int steps, double& out);
    int AreaBeyond(int area, BOOL upwards) const;
    int NearestMinuteTick(CStockKey* key, const CRect& area, int x, BOOL volume);
    void PlaceValueWnd(CToolYValueWnd* wnd, const CString& text, int x, int y, BOOL centreX, int minWidth);
    void TellPaneOfTick(int tick);

    // Benchmark keys of lists 0 and 1 (the chart owns them) and the draw
    // state of each curve of the list in use.
    std::array<std::vector<std::unique_ptr<CStockKey>>, 2> m_arrBenchKeys;
    std::vector<TickChartDrawState::Curve> m_benchState;

    std::set<int> m_setSkipTicks;
    // The deal records (owned) and their groups by minute and price.
    std::vector<std::unique_ptr<COrder>> m_arrDealsA, m_arrDealsB;
    std::map<std::string, std::vector<DealMark>> m_mapDeals;
    BOOL m_bDealNotify = FALSE;
    // The last tip texts handed out, and the CDP balloon with its level.
    std::string m_tipNarrow;
    std::u16string m_tipWide;
    std::unique_ptr<CBalloonHelp> m_pBalloon;
    int m_nTipIndex = -1;
    // Marks (see the operations above).
    std::array<CDPLevel, 4> m_aCDP{};
    int m_nMinPriceShown = INT_MAX, m_nMaxPriceShown = static_cast<int>(0x80000000u);
    CRect m_rcMaxMark, m_rcMinMark, m_rcMaxMarkShown, m_rcMinMarkShown;
    std::vector<std::pair<int, int>> m_vecDiffMin, m_vecDiffTick;
    std::vector<int> m_vecDiffTickIndex;   // the trade of each tick-mode point
    int m_nPriceDiffMax = 0;
    int m_nDiffBuilt = 0;   // ticks of the current mode the series hold
    CRect m_rcPriceDiff;
    int m_nDiffBase = -1;
    std::vector<CString> m_arrAlertPrices;
    // The price differences, CDP levels and alert prices of the symbol anew.
    void ReloadMarkData(CStockKey* key);
    // Widens a price range by the CDP levels (with ShowCDP).
    void WidenByCDP(CStockKey* key, int& hi, int& lo);
    // The price differences of the ticks that came since the last build.
    BOOL UpdatePriceDiff(CStockKey* key);
    // Repaints of the highest and lowest marks that moved.
    void AddMovedMarks(CRect& r);
    void AddNewestExtremeMarks(CRect& r);
    BOOL CalcMaxMinMarkAt(CDC* pDC, CStockKey* key, CFontRef* font, const CRect& priceArea, BOOL highest, int index,
                          int price, CRect& out, CString& text);

    std::vector<tickchart::TickBucket> m_arrBuckets;
    int m_nMergeSecs = 5;
    int m_nBucketsUsed = 0;
    int m_nPendingBuilds = 0;
    std::unique_ptr<TickChartWorkJob> m_pWorkJob;
};
