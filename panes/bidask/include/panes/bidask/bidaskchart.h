#pragma once
// CBidAskChart: the chart part of the bid/ask pane -- up to three lines (the
// bid side, the ask side and the trades) of one of ten series derived from
// the pane's rows, over the trading session, with a value axis on the left,
// hour marks below, an opening band at the top for the first row's point and
// a strip of chart-type tabs along the bottom edge.
//
// Chart types (series 0 / 1 / 2, V the quantities, N the counts, "change"
// the difference to the previous row, d the unit divisor):
//   1 change V / change N  2 change V / d  3 change N / d  4 V / N  5 V / d
//   6 N / d  7 (change V1 - change V3) and (change V2 - change V3) / d
//   8 (V1 - V3) and (V2 - V3) / d  9 (change V1 - change V2) / d
//   10 (V1 - V2) / d
// d is 100 while the pane sums data set 0 or 1, else 1. The ranges of types
// other than 1 and 4 carry a factor 0.01 that the value-to-y mapping divides
// out again ("KSEI.TE" excepted: its ranges, points and labels stay on its
// unscaled values).
//
// The chart paints incrementally: after a tick only the newest segment is
// drawn, unless the range changed. It hosts the drawing tools and the data
// window over two areas, the main plot ("1") and the opening band
// ("FIRST"); its points are the pane's rows.
#include "chart/toolpanebase.h"
#include "panes/bidask/bidasktypetabctrl.h"

#include <array>
#include <vector>

class CBidAskModeData;
class CBidAskPaneWnd;
class CFontRef;
class CToolYValueWnd;
class CStockKey;

// The base of the chart part: a tool-hosting window that deletes itself once
// its window is gone; its own paint handler only validates the window.
class CBidAskChildWnd : public CToolPaneBase {
    DECLARE_DYNCREATE(CBidAskChildWnd)
public:
    CBidAskChildWnd() = default;
    void PostNcDestroy() override { delete this; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    int m_unused = 0;
};

class CBidAskChart : public CBidAskChildWnd {
    DECLARE_DYNCREATE(CBidAskChart)
public:
    static constexpr UINT kTabId = CBidAskChartTabCtrl::kCtrlId;
    static constexpr UINT kRotateTimer = 10;
    static constexpr int kTabHeight = 18;
    static constexpr int kRightMargin = 18;
    static constexpr int kDataTickKind = 33;
    static constexpr int kSeries = 3;

    CBidAskChart();
    ~CBidAskChart() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- host pane and settings ----
    CBidAskPaneWnd* GetHostPane() const;
    CBidAskModeData* GetSettings() const;
    CStockKey* GetStockKey() const;

    // ---- series and scales ----
    void RecalcSeries();
    void Reload() { RecalcSeries(); ResetDrawing(); }
    void SetBandByType(int type);
    void ComputeSeries(int type);
    // Rounds the main and band ranges to grid-friendly values.
    void RoundRanges();
    int ValueToY(double value, double min, double max, const RECT& rect) const;
    double YToValue(int y, const RECT& rect, double min, double max) const;
    int GetSessionSeconds(BOOL start) const;
    int GetLastValidRow() const;
    int RowFromX(int x, const RECT& rect) const;
    int TimeToX(int seconds, const RECT& rect) const;
    int RowToX(int row, const RECT& rect) const;
    BOOL GetAreaRange(int area, RECT* rect, double* max, double* min) const;
    static int GetDataTickKind() { return kDataTickKind; }
    // The value-to-y divisor (100, 1 for types 1 and 4 and "KSEI.TE").
    double ValueDivisor() const;

    const std::vector<double>& GetSeries(int i) const { return m_series[static_cast<size_t>(i)]; }
    BOOL IsSeriesShown(int i) const { return m_shown[static_cast<size_t>(i)]; }
    double GetMainMax() const { return m_max; }
    double GetMainMin() const { return m_min; }
    void SetMainRange(double min, double max) { m_min = min; m_max = max; }
    BOOL HasBand() const { return m_band; }
    double GetBandMax() const { return m_bandMax; }
    double GetBandMin() const { return m_bandMin; }
    void SetBandRange(BOOL on, double min, double max) { m_band = on; m_bandMin = min; m_bandMax = max; }
    const RECT& GetChartRect() const { return m_chartRect; }
    const RECT& GetMainRect() const { return m_mainRect; }
    const RECT& GetBandRect() const { return m_bandRect; }
    int GetGridCount() const { return m_gridCount; }

    // ---- window ----
    // After a tick notification (kinds 4, 5, 6): recomputes and gives the
    // rectangle to repaint; FALSE when there is nothing to repaint.
    BOOL GetDirtyRect(int kind, RECT* out);
    void ResetDrawing() { m_fullRedraw = TRUE; m_firstRow = 0; }
    BOOL IsFullRedraw() const { return m_fullRedraw; }
    void ShowTabStrip(BOOL show);
    void ShowTabs(BOOL show) { ShowTabStrip(show); }
    void ApplyRotate();
    void RestartRotation() { ApplyRotate(); }
    void RefillTabs();
    void OnChartTypesChanged() { RefillTabs(); }
    void NextType();
    void PrevType();
    void NextChartType() { NextType(); }
    void PreviousChartType() { PrevType(); }
    void OnColorChange();
    void OnFontChange();
    void PrintTo(CDC* dc, int scale);
    void DrawToDC(CDC* dc, int scale) { PrintTo(dc, scale); }
    CBidAskChartTabCtrl& GetTabStrip() { return m_tabs; }
    // One rotation step as the timer makes it (while Rotate is on and the
    // pane has no menu or sheet open).
    void RotateStep();

    // ---- drawing-tool and data-window host ----
    int GetSupportedToolFlags() override { return 0x1001; }
    // The tools' pane is the bid/ask pane (the splitter's parent).
    CWnd* GetParentWnd() override;
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 2; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL follow, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                           BOOL* found) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) override;
    // A key step up out of the main plot enters the opening band (while it
    // is shown), a step down out of the band the main plot; otherwise the
    // point moves on past the range's edge.
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                             ToolStepArea* where) override;
    // The inspector moved to a row: the chart follows the newest row while
    // the row is at or beyond the newest tick.
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    void UpdateLatestFlag(int row);
    // Whether a point's first three ints are the three series at its row.
    BOOL IsPointOnSeries(const ToolPoint& pt) const;
    // The least height of a usable plot: 10 pixels or the smaller digit
    // font's height.
    int MinPlotHeight();
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    // Today's date (yyyymmdd) of the quote; 0 when the quote has none.
    int TodayDate() const;
    // The cursor value's text at a value of an area.
    CString GetCursorValueText(int area, double value) const;
    // The status-bar text of a point.
    CString GetPointStatusText(const ToolPoint& pt) const;
    // The tool point of a row at a value.
    BOOL RowToToolPoint(int row, double value, ToolPoint* out) const;
    BOOL GetLatestPoint(ToolPoint* out) const;
    // The current tool's value update and its end, through the tool manager.
    void UpdateToolValue(BOOL show, double value, int date, int time);
    void EndToolUpdate(BOOL flag);
    void FeedInspectorLatest(BOOL flag);
    void RefreshInspector();
    void EndInspector();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnTimer(UINT_PTR id);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void DrawChartFrame(CDC* dc);
    void DrawPlotBackground(CDC* dc);
    void DrawSeries(CDC* dc);
    // The band's top label: the band maximum (10 while it is 0).
    void DrawBandLabel(CDC* dc, double step);
    // The break in the value axis beside the opening band.
    void DrawBreakMark(CDC* dc);
    // Strokes, through a window DC, each shown series from the last valid
    // row to its last entry (rows of 101 and 105 only), then reads the last
    // valid row again.
    void DrawNewSegment();
    // The point of a series entry in the main plot.
    POINT SeriesPoint(int series, int row) const;
    void DrawAxisLabel(CDC* dc, int x, int y, double value, double step);
    void DrawHourLabel(CDC* dc, int x, int hour, int* lastRight);
    int GetAxisLabelWidth(CDC* dc);
    CFont* TextFont();
    CFont* SmallDigitFont();
    int FontHeight(CFont* font);
    COLORREF Color(int entry) const;
    BOOL IsKsei() const;
    int CurrentType() const;
    void SelectCurrentType();
    void OnTabChosen();

    std::array<std::vector<double>, kSeries> m_series;
    std::array<BOOL, kSeries> m_shown{TRUE, TRUE, TRUE};
    double m_min = 0;
    double m_max = 1.0;
    BOOL m_band = FALSE;
    double m_bandMax = 1.0;
    double m_bandMin = 0;
    int m_gridCount = 3;
    BOOL m_halfSteps = FALSE;
    CBidAskChartTabCtrl m_tabs;
    CToolYValueWnd* m_valueWnd = nullptr;
    CToolYValueWnd* m_timeWnd = nullptr;
    RECT m_chartRect{};
    RECT m_bandRect{};
    RECT m_mainRect{};
    int m_lastValid = -1;
    int m_firstRow = 0;
    BOOL m_fullRedraw = TRUE;
    BOOL m_printing = FALSE;   // PrintTo is drawing into its DC
    int m_rotate = 0;
};
