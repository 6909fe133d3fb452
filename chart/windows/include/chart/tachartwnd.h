#pragma once
// The K-line chart window: one symbol at one frequency, a main chart (bars
// and overlays) above up to five indicator sub charts and a news area, a
// title strip at the top and a time axis at the bottom. It owns the chart
// engine (CTAObj), decides the bar window (capacity, span, visible slots),
// lays out the areas, paints double buffered, follows live quotes and answers
// the mouse, the keys, the scroll bar and the zoom commands.
#include "chart/drmarks.h"
#include "chart/tabasewnd.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace chartwnd {
class StepTimer;
}
class CTAObj;
class CFont;
class CMemDC;
class CPaintDC;
class CQVLog;
class CToolYValueWnd;
class CSymbolNewsPanel;

// The window of bars handed to the engine: slots across the plot, bars
// shown, bars before the window (warm-up), future slots shown and bars after
// the window.
// What the news area lists: the symbol's news of `days` days that end with
// `date`, from the sources of `mode` (SymbolNewsMode).
struct TANewsQuery {
    bool valid = false;
    CString symbol;
    int date = 0;
    int days = 0;
    int mode = 0;
};

struct TALoadWindow {
    int slots = 0;
    int shown = 0;
    int lead = 0;
    int future = 0;
    int after = 0;
};

class CQVSymbolEditToolBar;

class CTAChartWnd : public CTABaseWnd {
    DECLARE_DYNCREATE(CTAChartWnd)

public:
    static constexpr int kMaxAreas = 7;
    // Capacity before the window has a size.
    static constexpr int kUnsizedCapacity = 200;
    // Timer of the symbol caption hover.
    static constexpr UINT_PTR kCaptionTimer = 8996;
    // Child id of the news panel.
    static constexpr UINT kNewsPanelId = 9090;
    // Child id of the two value captions.
    static constexpr UINT kValueCaptionId = 9000;
    // The pane's command that changes the selected area's indicator.
    static constexpr UINT kChangeIndicatorCommand = 8991;
    // The pane's command that turns the data inspector (tool 13) on or off.
    static constexpr UINT kInspectorToolCommand = 7163;

    CTAChartWnd();
    ~CTAChartWnd() override;

    // ---- hooks ----
    void ApplySettings() override;
    void OnVDDataNotify(int kind, const char* data, BOOL handled) override;
    void OnSymbolChanged() override;
    void OnHistoryReset() override;
    void OnLoginNotify(int state) override;
    void ResetLayout() override;
    int RecalcLayout() override;
    // The texts take the settings' text height; the layout follows.
    void OnFontChanged() override;
    void OnFreqChanged() override;
    void OnIndicatorsChanged() override;
    void OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int flag) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnColorSetChanged() override;
    void OnZoomCommand(UINT id) override;
    BOOL SupportsRequest(const TAChartRequest& request) override;
    BOOL WantsVerticalScrollBar() override { return FALSE; }
    void PrintToDC(CDC* dc, int offsetFactor) override;
    BOOL CalcChartInfo(BOOL reset, BOOL* changed) override;
    void GetChartAreaRect(int area, RECT* out) override;
    BOOL OnQuoteUpdated(CStockKey* key) override;
    // Moves on at every load and at every notification the chart takes other
    // than trades, which change the newest bars alone: a reader of the
    // engine's bars and values that saw the same number and the same bars
    // would read the same again.
    unsigned GetDataRevision() const { return m_dataRevision; }
    BOOL ScrollBy(int bars) override;
    void ToggleAreaMaximized() override;
    void SelectNextArea(BOOL forward) override;
    void UpdateNow() override;
    void OnCaptionHover(POINT pt) override;
    void OnLoginServiceNotify() override;
    void OnPaneActivate(BOOL active) override;
    void OnPaneMessage60E() override;
    void DetachSymbolBar(BOOL shown) override;

    // ---- bar window and loading ----
    BOOL LoadChart(CStockKey* key, int freq, BOOL keepExtra);
    BOOL ReloadChart(CStockKey* key, int freq);
    BOOL ApplyIndicators(CStockKey* key, KChartViewSettings* settings);
    BOOL RequestServerIndicators(CStockKey* key, KChartViewSettings* settings);
    // Asks the symbol for the chart's database data: the ex-rights and
    // dividend records (44) with ShowDR, the server's trade signals (46)
    // where the chart shows them (ShowsTradeSignals).
    void RequestDBData();
    // Whether kind 8 (database data) concerns the chart: ShowDR at a daily
    // or longer frequency, or the trade signals shown.
    BOOL UsesDBData() const;
    // The server's trade signals are drawn: switched on, on the day chart
    // of candles, bars or the close line, for a user with the feature.
    BOOL ShowsTradeSignals() const;
    // Slots that fit in the plot at the current bar width (0 under 3 pixels,
    // kUnsizedCapacity before the window has a size).
    int CalcCapacity() const;
    // The load window of the visible slots first..last.
    TALoadWindow CalcLoadWindow(int first, int last) const;
    // Keeps the view inside the span after a resize; returns how far the
    // last visible slot moved.
    int CalcVisibleWindow();
    BOOL CalcCurrentTA(int first, int last);
    BOOL CalcCurrentTAInstant(int first, int last, int newBars);
    void CalcTimeAxisMarks(BOOL reset);
    void UpdateScrollBar();

    // ---- layout ----
    void CalcLayout(const RECT& client);
    void CalcAreaRects(BOOL forceRatios);
    void StoreAreaRatios();
    // Key under which drawn figures of sub chart `slot` (area number
    // `area`) are filed; the main chart's key is "2".
    CString MakeSubChartKey(int slot, int area) const;

    // ---- painting ----
    void DrawChart(CDC* dc, const RECT& clip);
    // The symbol's status mark (halted, limit locked, ...) at the start of
    // the title; moves the title's left edge past it. Empty rectangle when
    // the symbol's state calls for none.
    void DrawStatusMark(CDC* dc, RECT* title);
    // The same for the symbol's quote status fields 5 and 12.
    void DrawStatusMarkOf(CDC* dc, RECT* title, int status, int second);
    RECT GetStatusMarkRect() const { return m_rcStatusMark; }
    // The tip of the status mark: the only tooltip area of the chart.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

    // ---- export ----
    // The shown bars with every indicator value for the spreadsheet: row 0
    // the column titles, then one row a bar; `name` the symbol and the
    // frequency. FALSE (and nothing filled) without bars.
    BOOL GetExportData(CString& name, class COleSafeArray& data, int& rows, int& columns);

    // ---- live updates ----
    void DoUpdateTick(BOOL reset);
    // Server-computed indicator data arrived (kind 9: the request code and
    // the parameter text): the sub charts that asked for it take it.
    BOOL OnServerIndicatorData(int requestCode, const char* text);
    BOOL TickTouchesTitles(CStockKey* key) const;
    // After new data: a figure being placed is cancelled when the bars moved
    // under it (the last visible slot is no longer `oldLast`), and the
    // regression channels, which follow every bar, are repainted.
    // With `onlyAtEnd` (a trade) the tool's value follows only a tool that
    // follows the newest bar while the view shows the end.
    void FollowToolsAfterUpdate(int oldLast, BOOL onlyAtEnd = FALSE);
    // Whether a stored figure of the chart lies at the point (its tool's hit
    // test, which also redraws it).
    BOOL FigureAt(POINT point);

    // ---- mouse, keys, scrolling ----
    int BorderAt(int x, int y) const;
    void StartBorderDrag(int index);
    void EndBorderDrag(BOOL commit);
    void SelectArea(int index);
    // The area holding the point; -1 none.
    int AreaAt(POINT point) const;
    BOOL ScrollBars(int delta);
    void RelayoutAll();

    // ---- drawing-tool host ----
    int GetSupportedToolFlags() override { return 0x3002; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override;
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    void NormaliseKey(CString* key) override;
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                           BOOL* found) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) override;
    // A pixel step onto an area's bottom or top row names the area beyond.
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                             ToolStepArea* where) override;
    BOOL AnchorToPointExt(int area, ToolDrawObject* obj, ToolAnchor* anchor, POINT* out, BOOL* found,
                          BOOL flag) override;
    BOOL UpdateAnchorIndex(int delta, ToolPoint* pt, ToolAnchor* anchor) override;
    // A figure dragged by the select-and-edit tool: the engine moves the
    // anchor by the offset between the two points, no further than the
    // scroll bar reaches (to->x pulled back to where it stopped).
    BOOL MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                            int* state) override;
    // The moved anchor's date and time from the bar it now lies on.
    BOOL SettleMovedAnchor(int area, ToolAnchor* anchor) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    void OnToolObjectChanged(int area, const char* key) override;
    CFont* GetToolValueFont() override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    int GetBarWidth() override;
    BOOL SupportsInspector() override { return TRUE; }
    // The inspector's lines: the bar's date, prices and change and every
    // indicator's values, with the value under the cursor in its area.
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    // FALSE while the host shows the inspected values itself.
    BOOL ToolQueryFlag() override { return !m_inspectShownByHost; }
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    // Told the client point of each inspected bar; answers whether the host
    // showed its values (a K-line pane's inspect panel).
    void SetInspectListener(std::function<BOOL(POINT)> listener) { m_inspectListener = std::move(listener); }
    std::vector<ToolPoint> GetBarsBetween(int date1, int time1, int date2, int time2) override;
    RECT GetDateScaleRect() override { return m_rcTimeAxis; }
    int GetToolMainChartType() override;
    // The key under which the pane record keeps this symbol's figures.
    CString GetToolDataKey() const;
    // Loads the symbol's figures into the pane record when it holds another
    // key's.
    void LoadToolData();
    // The newest shown bar's value in `area` with its date and key: the
    // close on the price chart, the sub chart's value on area k >= 1; FALSE
    // when there is none.
    BOOL GetToolValue(int area, double* value, int* date, int* time);
    // A drawing tool switched on (message 0x603): the tool starts again at
    // the newest shown bar of its area; off: the news area is refreshed.
    void OnToolChanged(BOOL on) override;
    // The data window tool, current on this chart, follows the newest shown
    // bar; answers the current tool id otherwise.
    int RefreshToolValue() override;
    // Brings the bar indexes of the pane's stored figures of this frequency
    // up to date: with `refresh` every anchor of a figure that differs from
    // the stored tool records, else only anchors without an index.
    virtual void UpdateToolData(BOOL refresh);
    // The cross-hair's value and time captions as last placed (empty when
    // hidden).
    const CString& GetValueCaptionText() const { return m_valueCaption; }
    const CString& GetTimeCaptionText() const { return m_timeCaption; }
    // Whether the value caption beside the price axis is up.
    BOOL IsValueCaptionShown() const;
    // The news panel over its area and, with a drawing tool current, the
    // value captions placed again at the cross-hair's point for the chart
    // as it stands now.
    void UpdateCrossInfo();
    // The ex-dividend and ex-rights marks of the last paint.
    CDRMarks& GetDRMarks() { return m_drMarks; }

    // ---- state ----
    CTAObj* GetEngine() const { return m_engine.get(); }
    int GetCapacity() const { return m_capacity; }
    int GetSpan() const { return m_span; }
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    int GetBlankSlots() const { return m_blank; }
    int GetFutureSlots() const { return m_future; }
    int GetTotalBars() const;
    int GetAreaCount() const;
    RECT GetAreaRect(int area) const { return area >= 0 && area < kMaxAreas ? m_rcArea[area] : RECT{}; }
    RECT GetPlotRect() const { return m_rcPlot; }
    RECT GetTitleStrip() const { return m_rcTitle; }
    RECT GetTimeAxisRect() const { return m_rcTimeAxis; }
    RECT GetNewsRect() const { return m_rcNews; }
    RECT GetLastBarRect() const { return m_rcLastBar; }
    int GetSelectedArea() const;
    int GetHoveredTitle() const { return m_hoverTitle; }
    BOOL IsDraggingBorder() const { return m_dragging; }
    // What the last tick update invalidated: empty when it invalidated the
    // whole window (or nothing when IsTickInvalidNone).
    const std::vector<RECT>& GetTickInvalidRects() const { return m_tickInvalid; }
    BOOL IsTickInvalidAll() const { return m_tickInvalidAll; }
    // The memory picture the window paints into (null before its first paint).
    CDC* GetPictureDC() const;
    // The pane's scroll bar as the window last set it.
    const SCROLLINFO& GetScrollInfo() const { return m_scroll; }

    // ---- news area ----
    CSymbolNewsPanel* GetNewsPanel() const { return m_newsPanel; }
    // The query for the bar at the cursor.
    TANewsQuery CalcNewsQuery();
    // Hands the panel the query when it changed (always with force).
    void UpdateNewsQuery(BOOL force);
    void RefreshNews(BOOL force);
    // Moves the panel over the news rectangle (less 2 pixels), hidden when empty.
    void PlaceNewsPanel(const RECT& rect);

    // ---- the symbol-entry bar over the caption ----
    // Hovering the caption of the active chart arms the bar; when its delay
    // has passed (0x667) it takes the caption's place with the symbol as its
    // text, and a symbol confirmed in it becomes the pane's.
    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    BOOL IsCaptionHover() const { return m_captionHover; }
    // The bar stands over this chart and its pane is the active one.
    BOOL IsSymbolBarShown() const { return m_symbolBarShown && IsActivePane(); }
    void RefreshSymbolBar();
    void ShowSymbolBar(BOOL show, BOOL delayed);
    // Places the bar at the title's top left, as wide as the symbol text
    // or the caption, and remembers where (GetSymbolBarRect).
    void PlaceSymbolBar() override;
    RECT GetSymbolBarRect() const { return m_rcSymbolBar; }
    LRESULT OnSymbolBarDue(WPARAM wParam, LPARAM lParam);
    void OnSymbolTyped(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnMouseLeave();
    void OnCancelMode();
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    // The title strip of area `area` repaints.
    void InvalidateTitleOf(int area);
    // The pane's page is dragging (linking) panes: the mouse is the page's.
    BOOL PageDragging() const;
    // The cursor over an indicator title: the colour preset's hand.
    HCURSOR TitleHandCursor();
    // The symbol text of the caption when the point is on it (empty else).
    CString CaptionSymbolAt(POINT point) const;

private:
    struct Timer;
    void EnsureFonts();
    int SmallFontHeight() const { return m_smallHeight; }
    // Blank slots for capacity c from the settings (tick charts keep a fifth).
    int BlankSlotsFor(int capacity) const;
    // Capacity and span from the engine's totals; false without bars.
    void CalcSpan();
    BOOL LoadWindowIntoEngine(CStockKey* key, BOOL atEnd);
    BOOL RequestAndCompute(CStockKey* key);
    void InvalidateChart(const RECT* rect);
    void RepaintNow();
    void DrawTitleStrip(CDC* dc);
    // The caption's rectangle: the engine's measure of the symbol caption
    // after the status mark, united with the shown symbol-entry bar.
    void CalcCaptionRect();
    // The entry bar stands, visible, over this chart's title.
    BOOL SymbolBarOverTitle() const;
    void DrawTimeAxis(CDC* dc);
    void DrawAreaFrame(CDC* dc, const RECT& rect);
    RECT MainEngineRect() const;
    // An area without the price scale at its right.
    RECT ToolRect(const RECT& r) const;
    // The rectangle the engine draws area `area` into.
    RECT EngineRect(int area) const;
    void DrawFigures(CDC* dc, CRgn* clip);
    // The filled shapes of chart `chart` (0 the main chart, k sub chart k),
    // which lie behind the bars: the engine's painter between grid and bars.
    void DrawFiguresBehind(CDC* dc, int chart);
    // The plot of the first area: every area maps bars to the same columns.
    RECT XPlot() const;
    int AreaOfSlot(int slot) const;
    int SlotOfArea(int area) const;
    void CalcLastBarRect();
    // The columns of the newest bar and the segment that joins it to the
    // bar before, in the plot of each area.
    void CollectLastBarStrips(std::vector<RECT>* out) const;
    // Paints the rectangles invalidated through InvalidateChart one by one
    // when they hold the whole invalid region; FALSE when they do not.
    BOOL PaintDirtyRects(CPaintDC* paint, CDC* mem, const RECT& box);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    CString SymbolIdForLog() const;

    std::unique_ptr<CTAObj> m_engine;
    std::unique_ptr<CMemDC> m_memDC;
    std::unique_ptr<CFont> m_titleFont;
    std::unique_ptr<CFont> m_infoFont;   // the title line's texts: the title's size, regular
    std::unique_ptr<CFont> m_smallFont;
    int m_titleHeight = 0;
    int m_smallHeight = 0;

    RECT m_rcTitle{};
    RECT m_rcPlot{};
    RECT m_rcPriceAxis{};
    RECT m_rcTimeAxis{};
    RECT m_rcArea[kMaxAreas]{};
    int m_areaTotal = 1;     // main chart plus the shown sub-chart slots
    int m_areaSlot[kMaxAreas] = {-1, -1, -1, -1, -1, -1, -1};   // -1 main chart, else sub-chart slot
    RECT m_rcNews{};
    RECT m_rcLastBar{};
    RECT m_prevTitle[kMaxAreas]{};
    double m_labelHigh[kMaxAreas]{};
    double m_labelLow[kMaxAreas]{};

    // Bar window.
    int m_capacity = 0;      // C: visible slots
    int m_plotCapacity = 0;  // slots the plot holds at the bar width (the engine's slot count)
    int m_span = 0;          // S
    unsigned m_dataRevision = 0;
    int m_first = 0;
    int m_last = 0;
    int m_blank = 0;         // N
    int m_future = 0;        // F
    int m_reserve = 0;

    BOOL m_maShown = TRUE;
    int m_hoverTitle = -1;
    BOOL m_captionHover = FALSE;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    BOOL m_symbolBarShown = FALSE;   // the bar stands over the caption
    RECT m_rcSymbolBar{};            // where the bar was last placed
    RECT m_rcStatusMark{};           // the status mark in the title (empty: none)
    BOOL m_printing = FALSE;
    BOOL m_incremental = TRUE;
    BOOL m_lastMainShown = TRUE;
    int m_newsStartDate = 0;
    std::map<int, int> m_areaCount;   // frequency -> areas last laid out

    // Border drag.
    BOOL m_dragging = FALSE;
    BOOL m_borderHover = FALSE;
    int m_dragBorder = -1;
    RECT m_dragBounds{};
    RECT m_dragLine{};

    SCROLLINFO m_scroll{};
    SIZE m_paintedSize{};    // client size of the picture in the memory bitmap
    std::vector<RECT> m_tickInvalid;
    // What InvalidateChart invalidated since the last paint (all: the window).
    std::vector<RECT> m_dirty;
    // Set while DrawChart runs, with its clip rectangle.
    BOOL m_drawingChart = FALSE;
    RECT m_drawingClip{};
    // The paint's step timer while a chart is drawn, and the time up to the
    // end of what lies behind its bars.
    chartwnd::StepTimer* m_paintTimer = nullptr;
    unsigned m_preDrawMs = 0;
    BOOL m_dirtyAll = FALSE;
    // Value captions of the drawing tools.
    int m_captionArea = -1;
    ToolPoint m_captionPoint{};
    COLORREF m_captionColour = 0;
    BOOL m_captionFlag = FALSE;
    CString m_valueCaption;
    CString m_timeCaption;
    RECT m_rcValueCaption{};
    RECT m_rcTimeCaption{};
    CToolYValueWnd* m_valueWnd = nullptr;   // child windows, deleted with their window
    CToolYValueWnd* m_timeWnd = nullptr;
    BOOL m_tickInvalidAll = FALSE;
    // News area: the panel (a child window, deleted with the chart) and the
    // date and day count it was last given.
    BOOL CreateNewsPanel();
    void NotifyNews(int kind, const char* data);
    CSymbolNewsPanel* m_newsPanel = nullptr;
    int m_newsDate = 0;
    int m_newsCount = 0;
    std::function<BOOL(POINT)> m_inspectListener;
    BOOL m_inspectShownByHost = FALSE;
    CDRMarks m_drMarks;
};
