#pragma once
// The two bid/ask charts of a tick pane:
//
//   CTickBAChartWnd  kind 12, the day's bid/ask strength: minute by minute
//                    over the trading sessions two or three running series
//                    (A, B, C) read from the symbol's ticks as lines, and
//                    their difference D = A - B as thin bars about a zero
//                    line under them;
//   CTickOpenBAWnd   kind 13, the opening bid/ask of the last trading days:
//                    A and B of each day (the quote library's indicator
//                    data 13, today's record merged in as ticks arrive) as
//                    two lines over the upper half, D as bars in the lower.
//
// For indexes and sector indexes (symbol types 2, 3, 4 and 11) two picture
// buttons choose between all trades and regular trading alone; the choice is
// the pane's "SubMarket" (kind 12) or "OpenBAMarket" (kind 13), saved with
// the page.
//
// Both host the drawing tools and the data window through their common base
// CTickBAChartBase: two areas (the lines and the difference), a point is an
// item (a minute or a day) at a value, the data window's rows, a status line
// and two small labels that follow the cursor along the axes.
#include "panes/tick/pane/tickchildwnd.h"

#include <algorithm>
#include <memory>
#include <vector>

class CQVTwoStateBtn;
class CTAStockKey;
class CToolYValueWnd;
class CFontRef;

// One item of a chart: a minute bucket (kind 12) or a trading day (kind 13).
struct TickBAItem {
    int key = 0;          // second of the day of the minute's start, or the date yyyymmdd
    int firstTick = 0;    // minute buckets: the first tick that went into it
    int endTick = 0;      //                 one past the last
    double a = 0, b = 0, c = 0, d = 0;
};

class CTickBAChartBase : public CTickChildWnd {
    DECLARE_DYNAMIC(CTickBAChartBase)
public:
    static constexpr UINT kTimeLabelId = 8999;
    static constexpr UINT kValueLabelId = 9000;
    static constexpr UINT kBitmapAll = 7620;       // + the picture style, cells 32 x 16
    static constexpr UINT kBitmapRegular = 7686;   // + the picture style, cells 64 x 16
    static constexpr UINT kStrUnavailable = 39112;
    static constexpr UINT kStrName = 39016;
    static constexpr UINT kStrTime = 39003;
    static constexpr UINT kStrDiff = 40443;

    // ---- rules that need no window ----
    // Index-like symbols: the two data modes apply to them.
    static bool HasModeButtons(int symbolType) {
        return symbolType == 2 || symbolType == 3 || symbolType == 4 || symbolType == 11;
    }
    // The unit string: 39104 for market indexes, 39102 for futures and
    // options, 39100 for others.
    static UINT UnitStringOf(int symbolType);
    // The value as shown: with one decimal or none; market indexes show
    // their volumes in ten thousands.
    static CString FormatBAValue(double value, int symbolType, bool oneDecimal);
    // y of a value in [top, bottom] for the range [low, high], and back.
    static int ValueToY(double value, double low, double high, int top, int bottom);
    static double YToValue(int y, double low, double high, int top, int bottom);
    // The picture style of a colour scheme's style (above 5 counts as 3).
    static int PictureStyle(int schemeStyle) { return schemeStyle > 5 ? 3 : std::max(schemeStyle, 0); }

    CTickBAChartBase();
    ~CTickBAChartBase() override;

    const std::vector<TickBAItem>& GetItems() const { return m_items; }
    int GetDataMode() const { return m_mode; }
    CQVTwoStateBtn* GetModeButton(int i) const { return i == 0 ? m_btnAll.get() : m_btnRegular.get(); }
    BOOL IsValueShown() const { return m_valueShown; }

    // ---- drawing-tool host ----
    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 2; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL anchor, BOOL* inRange) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int key, int index, double value, ToolPoint* out,
                           BOOL* inRange) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep) override;
    // A vertical step past the lower edge of the lines passes into the
    // difference area (and past the upper edge of the difference back).
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep,
                             ToolStepArea* where) override;
    // Both moves: `across` lets a vertical step pass into the other area.
    BOOL StepToolPoint(int area, ToolPoint* in, ToolPoint* out, int indexStep, int yStep, BOOL across,
                       ToolStepArea* where);
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    CFont* GetToolValueFont() override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    CWnd* GetParentWnd() override { return GetParent(); }

    BOOL UsesDrawingTools() { return TRUE; }
    BOOL IsToolTarget() override;
    // Feeds the tool the last item when it is on this chart (and, with
    // `onlyShown`, when its value is shown); `attach` cancels and attaches
    // it again first, as a new tool target does.
    void FeedToolLast(BOOL attach, BOOL onlyShown, BOOL endFlag);
    // The tool took this chart as its target.
    void OnToolActivate(BOOL active) override;
    // The mode buttons take the pictures of the new scheme.
    void OnColorChanged() override;

    // The status line of a point ("name time label:value ...").
    CString GetStatusText(const ToolPoint& pt);
    // The data window's rows of a point.
    int GetDataWindowRows(const ToolPoint& pt, InspectItem* items, int max);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnShowWindow(BOOL show, UINT status);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) {}
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

protected:
    // ---- what each chart gives ----
    // Rectangle and value range of area 0 or 1, or of the whole plot (-1).
    virtual BOOL GetAreaGeometry(int area, RECT* rect, double* low, double* high) = 0;
    // x of an item (the first drawn item is `FirstDrawn`).
    virtual int ItemX(int index) = 0;
    virtual int FirstDrawn() { return 0; }
    // The time text of an item key (data window and status; `window` for the
    // time label).
    virtual CString KeyText(int key, bool window) = 0;
    // The int of the area information: 1 minutes, 8 days.
    virtual int AreaFrequency() const = 0;
    // The labels of the value rows and their colour entries (A, B, C, D).
    virtual void ValueRows(std::vector<UINT>& labels, std::vector<int>& colours, std::vector<int>& which) = 0;
    // The strip of the time label and the left edge of the value label.
    virtual RECT TimeStrip() = 0;
    virtual int ValueStripLeft() = 0;
    virtual bool OpeningChart() const { return false; }
    // The mode buttons' command ids.
    virtual UINT AllButtonId() const = 0;
    // The data mode the settings record holds for the chart (0 none).
    virtual int SavedMode(CTickModeData* data) = 0;
    // Whether a point is inside the chart's plot for the double click.
    virtual bool InPlotForDblClk(POINT pt) = 0;

    int SymbolType();
    bool ItemPoint(int index, double value, ToolPoint* out) const;
    void CheckModeButtons();
    void ShowModeButtons(bool show);
    // Loads the pictures of the scheme's style into the mode buttons (only
    // when the style changed, unless `force`).
    void SetButtonPictures(bool force = true);
    // The current tool's figure over a fresh picture.
    void DrawToolFigure(CDC* dc);
    // The data mode from a button command; FALSE when nothing changed.
    BOOL TakeModeCommand(int mode);
    CFontRef* SmallDigitFont();
    void HideValueLabels();

    std::vector<TickBAItem> m_items;
    int m_mode = 2;
    BOOL m_valueShown = FALSE;
    bool m_noRise = false;
    int m_pictureStyle = -1;                // style of the pictures loaded
    std::unique_ptr<CQVTwoStateBtn> m_btnAll;
    std::unique_ptr<CQVTwoStateBtn> m_btnRegular;
    CToolYValueWnd* m_timeLabel = nullptr;    // children that end with the window
    CToolYValueWnd* m_valueLabel = nullptr;

    DECLARE_MESSAGE_MAP()
};

// ---- kind 12 ----

class CTickBAChartWnd : public CTickBAChartBase {
    DECLARE_DYNCREATE(CTickBAChartWnd)
public:
    static constexpr int kKind = 12;
    static constexpr UINT kAllButtonId = 1101;
    static constexpr UINT kRegularButtonId = 1102;
    static constexpr UINT kStrTitle = 39062;

    struct Sessions {
        int count = 0;
        int start[3]{};
        int end[3]{};
    };

    // ---- rules that need no window ----
    // The tick kind the chart reads for a symbol type (1 stocks, 2 indexes
    // and derivatives), 0 for none.
    static int TickKindOf(int symbolType);
    // The legend's text of the difference series: 40433 for market and
    // sector indexes (2, 11), 40439 for futures and options, 40436 others.
    static UINT LegendDiffLabelOf(int symbolType);
    // The sessions of "HHMMhhmm" values (-1 ends them; the first is always
    // taken): the later sessions start on their whole hour, each end gets
    // 10 extra minutes for types 2, 3 and 11 and 5 for others, the first
    // none when a second follows.
    static Sessions SessionsOf(const int tradeTimes[3], int symbolType);
    // The rounded scale of a pass's extremes (after the 7% margins).
    static void RoundScale(double& low, double& high);
    // x of a minute over the sessions in a chart of `left`..`right`.
    static int MinuteX(const Sessions& s, int minute, int left, int right, bool first);

    CTickBAChartWnd();

    const Sessions& GetSessions() const { return m_sessions; }
    double GetScaleLow() const { return m_scaleLow; }
    double GetScaleHigh() const { return m_scaleHigh; }
    int GetMaxAbsDiff() const { return m_maxAbsDiff; }
    bool IsNoRise() const { return m_noRise; }

    // The data pass: from scratch with `clear`, else from the tick after the
    // last one already in a bucket. TRUE when the scale changed.
    BOOL Rebuild(BOOL clear);
    void LoadSessions();

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnToolActivate(BOOL active) override;

    void OnSize(UINT type, int cx, int cy);
    void OnAllButton();
    void OnRegularButton();

protected:
    BOOL GetAreaGeometry(int area, RECT* rect, double* low, double* high) override;
    int ItemX(int index) override;
    CString KeyText(int key, bool window) override;
    int AreaFrequency() const override { return 1; }
    void ValueRows(std::vector<UINT>& labels, std::vector<int>& colours, std::vector<int>& which) override;
    RECT TimeStrip() override { return m_rcTimeAxis; }
    int ValueStripLeft() override { return m_rcYLabels.left; }
    UINT AllButtonId() const override { return kAllButtonId; }
    int SavedMode(CTickModeData* data) override;
    bool InPlotForDblClk(POINT pt) override { return PtInRect(&m_rcLines, pt) != FALSE; }

    void Paint(CDC* dc, const CRect& client, const CRect& clip, bool background);
    void Layout(CDC* dc, const CRect& client, bool background);
    int LabelWidth(CDC* dc);
    CString YLabelText(double value);
    void DrawLegend(CDC* dc);
    void DrawChart(CDC* dc, const CRect& clip);
    void DrawHourAxis(CDC* dc);
    void InvalidateRightEnd();
    int DrawStartIndex(const CRect& clip);
    void ModeCommand(int mode);
    DECLARE_MESSAGE_MAP()

private:
    Sessions m_sessions;
    double m_scaleLow = 0, m_scaleHigh = 0;
    int m_maxAbsDiff = 0;
    int m_cacheIndex = -1, m_cacheX = 0;
    int m_band = 0;
    CRect m_rcTopRow, m_rcLegend, m_rcChart, m_rcLines, m_rcBars, m_rcTimeAxis, m_rcYLabels;
    int m_axisTop = 0;
};

// ---- kind 13 ----

class CTickOpenBAWnd : public CTickBAChartBase {
    DECLARE_DYNCREATE(CTickOpenBAWnd)
public:
    static constexpr int kKind = 13;
    static constexpr UINT kAllButtonId = 1103;
    static constexpr UINT kRegularButtonId = 1104;
    static constexpr UINT kStrTitle = 39063;
    static constexpr int kDataType = 13;
    static constexpr int kDays = 100;

    // ---- rules that need no window ----
    static bool IsChartedType(int symbolType);
    // The tick kind whose updates bring a new instant record (0 none).
    static int WatchedTickKindOf(int symbolType);
    // The top of the A and B range for a largest value (a safe 16 for
    // nothing above 0), and the half range of the differences.
    static int UpperHigh(double largest);
    static int DiffHalfRange(int largestAbs);
    // The interval counts of the two grids for a label column of height h.
    static int UpperIntervals(int h, int lineH, int range);
    static int LowerIntervals(int h, int lineH, int range);
    // Merges an instant record (date, A, B) into days; TRUE when they
    // changed. `appended` tells whether the last day came from an instant.
    static BOOL MergeInstantInto(std::vector<TickBAItem>& days, bool& appended, int date, double a, double b);

    CTickOpenBAWnd();
    ~CTickOpenBAWnd() override;

    int GetFirstVisible() const { return m_first; }
    int GetAbLow() const { return m_abLow; }
    int GetAbHigh() const { return m_abHigh; }
    int GetDiffLow() const { return m_diffLow; }
    int GetDiffHigh() const { return m_diffHigh; }

    // Reads the days and today's record; FALSE when it could not run.
    BOOL Load();
    BOOL MergeInstant();
    // Scale of the visible days; FALSE without any.
    BOOL Rescale();
    void LayoutClient(const CRect& client);

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnToolActivate(BOOL active) override;

    void OnSize(UINT type, int cx, int cy);
    void OnAllButton();
    void OnRegularButton();

protected:
    BOOL GetAreaGeometry(int area, RECT* rect, double* low, double* high) override;
    int ItemX(int index) override { return DayX(index) + 3; }
    int FirstDrawn() override { return m_first; }
    CString KeyText(int key, bool window) override;
    int AreaFrequency() const override { return 8; }
    void ValueRows(std::vector<UINT>& labels, std::vector<int>& colours, std::vector<int>& which) override;
    RECT TimeStrip() override { return m_rcDateAxis; }
    int ValueStripLeft() override { return m_rcYLabels.left; }
    bool OpeningChart() const override { return true; }
    UINT AllButtonId() const override { return kAllButtonId; }
    int SavedMode(CTickModeData* data) override;
    bool InPlotForDblClk(POINT pt) override { return PtInRect(&m_rcChart, pt) != FALSE; }

    int Capacity() const { return m_rcChart.Width() / 12; }
    int DayX(int index) const;
    BOOL ModeFlag();
    CTAStockKey* TAKey();
    void RefreshWatchedTick();
    void Paint(CDC* dc);
    void DrawUpperGrid(CDC* dc);
    void DrawLowerGrid(CDC* dc);
    void DrawDateAxis(CDC* dc);
    void DrawSeries(CDC* dc);
    int LowerStep();
    void AfterInstant();
    void ModeCommand(int mode);
    DECLARE_MESSAGE_MAP()

private:
    bool m_instantAppended = false;
    int m_first = 0;
    int m_abLow = 0, m_abHigh = 0, m_diffLow = 0, m_diffHigh = 0;
    int m_lowerLow = 0, m_lowerHigh = 0;    // the lower half's drawing range
    CRect m_rcButtons, m_rcLegend, m_rcDateAxis, m_rcYLabels, m_rcChart, m_rcUpper, m_rcLower;
    std::unique_ptr<CTAStockKey> m_taKey;   // the pane's symbol read for the instant record
};
