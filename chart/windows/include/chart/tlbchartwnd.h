#pragma once
// The three-line-break chart window of a K-line chart pane: one symbol at
// one frequency drawn as lines (bricks) built from the closes, one line per
// slot, under a title row and above a date axis, with the price axis at the
// right. It owns its engine (CTATLBObj), decides how many slots fit and
// which lines are visible, asks the engine for history in steps of 200 bars
// until the lines fill three widths of the chart (and further back when the
// user scrolls to the left end), and answers the pane's scroll bar, keys and
// zoom commands.
#include "chart/tabasewnd.h"

#include <memory>
#include <vector>

class CTATLBObj;
class CFont;
class CQVSymbolEditToolBar;
class CMemDC;
class CToolTipCtrl;

class CTLBChartWnd : public CTABaseWnd {
    DECLARE_DYNCREATE(CTLBChartWnd)

public:
    // History is asked for in steps of this many bars.
    static constexpr int kHistoryStep = 200;
    // A scroll that brings the first visible slot within this many slots of
    // the first line pages further history in.
    static constexpr int kPagingEdge = 18;
    static constexpr int kUnsizedSlots = 200;
    // The pane's command that switches the data window tool on or off.
    static constexpr UINT kDataWindowCommand = 8990;

    CTLBChartWnd();
    ~CTLBChartWnd() override;

    // ---- operations of the pane ----
    void ApplySettings() override;
    void OnSymbolChanged() override;
    void OnHistoryReset() override;
    void OnLoginNotify(int state) override;
    void ResetLayout() override;
    int RecalcLayout() override;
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
    // A tick or a quote arrived: the day's bars go into the lines at the
    // right end; the view follows the end unless the user scrolled away.
    void UpdateNow() override;
    // The symbol table (1), a changed symbol (2), a quote (3), a reload of
    // the day's ticks (6, with the symbol's text) and new bars (10) rebuild
    // the lines; a tick (5) extends them (UpdateNow); unless handled nothing
    // happens.
    void OnVDDataNotify(int kind, const char* data, BOOL handled) override;
    BOOL ScrollBy(int n) override;
    // The main chart maximised or back (the settings' maximised area); with
    // the news area shown and nothing maximised nothing changes.
    void ToggleAreaMaximized() override;
    // The next (or previous) area becomes the selected one; nothing while an
    // area is maximised. With the one area of this chart it stays 0.
    void SelectNextArea(BOOL forward) override;
    // A shown symbol-entry bar goes away when the pane is activated.
    void OnPaneActivate(BOOL active) override;
    // The settings' font size changed: the fonts follow and the chart is
    // laid out again.
    void OnFontChanged() override;

    // ---- drawing-tool host (one area, key "5"; a slot is a line) ----
    int GetSupportedToolFlags() override { return 0x3002; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 1; }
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
    BOOL ShiftToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep) override;
    BOOL AnchorToPointExt(int area, ToolDrawObject* obj, ToolAnchor* anchor, POINT* out, BOOL* found,
                          BOOL flag) override;
    BOOL UpdateAnchorIndex(int delta, ToolPoint* pt, ToolAnchor* anchor) override;
    BOOL MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                            int* state) override;
    BOOL SettleMovedAnchor(int area, ToolAnchor* anchor) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    void OnToolObjectChanged(int area, const char* key) override;
    // The key of the figures of a sub chart (never laid out here, but keys
    // of sub charts are still read and written): "id,param text,p1,p2,area"
    // for indicator 38, "id,p0,p1,p2,area" otherwise.
    CString MakeSubChartKey(int slot, int area) const;
    // The inspected line becomes the last filled slot's; the news query
    // follows while the news area is switched on.
    void RefreshNews();
    // This chart shows no news: the engine's current line only goes back to
    // the newest line while no drawing tool is current.
    void UpdateNewsQuery();
    CFont* GetToolValueFont() override { return m_smallFont.get(); }
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    int GetBarWidth() override;
    BOOL SupportsInspector() override { return TRUE; }
    // The tools leave their data window out while the pane shows its
    // data-inspection window.
    BOOL ToolQueryFlag() override;
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    std::vector<ToolPoint> GetBarsBetween(int date1, int time1, int date2, int time2) override;
    // The pane record keeps the figures under the symbol; the chart's own
    // figures carry the area key "5".
    void LoadToolData();
    // Brings the slot indexes of the pane's stored figures of this frequency
    // up to date: with `all` every anchor of a figure that differs from the
    // stored tool records, else only anchors without an index.
    void UpdateToolData(BOOL all);
    // A drawing tool switched on (message 0x603): the tool starts again at
    // the last filled slot.
    void OnToolChanged(BOOL on) override;
    const CString& GetValueCaptionText() const { return m_valueCaption; }
    const CString& GetTimeCaptionText() const { return m_timeCaption; }
    // Places (or hides) the price and time captions of the cross-hair from
    // the state the last ShowValueCaption stored.
    void UpdateCaptionWindows();
    // The pane's data-inspection window learns whether the main chart has
    // an area and where the (non-empty) areas are.
    void FeedInspectWindow();
    // While the pane shows its data-inspection window and the inspector is
    // not the current tool: the window shows the line of the last filled
    // slot.
    void UpdateInspectorValues();
    CWnd* GetValueCaptionWnd() const;
    CWnd* GetTimeCaptionWnd() const;

    // ---- slots, history and scrolling ----
    BOOL LoadChart(CStockKey* key, int freq, BOOL releaseTypes);
    BOOL FetchHistory(CStockKey* key, KChartViewSettings* settings, int freq);
    BOOL CheckHistory(CStockKey* key, KChartViewSettings* settings, int freq);
    BOOL PageHistory(BOOL forward);
    BOOL PushRequest(int value);
    BOOL RebuildLines(int from, int to);
    BOOL ExtendLinesChecked(int from, int to, int newBars);
    int CalcVisibleWindow();
    void UpdateScrollBar(int total, int page, int position);
    BOOL ScrollSlots(int n);
    BOOL ScrollPages(int& n);
    // Slots that fit in a chart width at the settings' bar width (at least 1).
    int CalcVisibleSlots(int chartWidth) const;
    // Empty slots kept at the right for a visible slot count.
    static int ReserveFor(int visible);

    // ---- layout and painting ----
    void CalcLayout(const RECT& client);
    void CalcAreaRects();
    void DrawChart(CDC* dc, const RECT& clip);
    BOOL IsLogScale() const;
    void RelayoutAll();

    // ---- state ----
    CTATLBObj* GetEngine() const { return m_engine.get(); }
    int GetFirstVisible() const { return m_first; }
    int GetLastVisible() const { return m_last; }
    int GetTotalSlots() const { return m_total; }
    int GetVisibleSlots() const { return m_visible; }
    int GetReserve() const { return m_reserve; }
    int GetLeftGap() const { return m_leftGap; }
    int GetHistoryRequest() const { return m_request; }
    int GetHistoryDepth() const { return m_depth; }
    BOOL IsHistoryComplete() const { return m_complete; }
    const std::vector<int>& GetRequestStack() const { return m_requests; }
    RECT GetTitleRect() const { return m_rcTitle; }
    // The symbol caption under the mouse: a flag and timer 8996 (600 ms)
    // that drops it once the cursor has left the window.
    static constexpr UINT_PTR kCaptionTimer = 8996;
    void OnCaptionHover(POINT pt) override;
    BOOL IsCaptionHover() const { return m_captionHover; }
    // The symbol-entry bar over the caption: armed by the hover of the
    // active pane's chart, shown when its delay has come (message 0x667);
    // a symbol typed there becomes the pane's and its linked panes'.
    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    BOOL IsSymbolBarShown() const { return m_symbolBarShown; }
    void RefreshSymbolBar();
    void ShowSymbolBar(BOOL show, BOOL delayed);
    // The trading-status mark (halted, delayed matching, an unusual trading state, the
    // price stabilisation measures) ahead of the title for the symbol's
    // status fields 5 and 12; the title's left edge moves past it. Nothing
    // (an empty mark) for a status without one or a title too narrow for it.
    void DrawStatusMark(CDC* dc, RECT* title);
    void DrawStatusMarkOf(CDC* dc, RECT* title, int status, int second);
    RECT GetStatusMarkRect() const { return m_statusMarkRect; }
    // The mark's tip: the status named in full.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    RECT GetChartRect() const { return m_rcChart; }
    // Where the engine drew the indicator titles of an area.
    RECT GetAreaTitleRect(int area) const { return area >= 0 && area < 7 ? m_rcAreaTitle[area] : RECT{}; }
    RECT GetPriceAxisRect() const { return m_rcPriceAxis; }
    RECT GetTimeAxisRect() const { return m_rcTimeAxis; }
    const SCROLLINFO& GetScrollInfo() const { return m_scroll; }

protected:
    DECLARE_MESSAGE_MAP()
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id);
    LRESULT OnSymbolBarDue(WPARAM, LPARAM);
    void OnSymbolTyped(NMHDR* nm, LRESULT* result);
    BOOL OnTipText(UINT id, NMHDR* nm, LRESULT* result);

private:
    void EnsureFonts();
    // Creates the price and time captions of the cross-hair (control 9000).
    BOOL CreateCaptionWindows();
    // After new lines or a new frequency: an attached tool takes the value
    // of the last filled slot and follows the newest line.
    void FeedToolLastSlot();
    // The history read again for the indicators, the chart computed again;
    // FALSE when a step fails.
    BOOL ReloadIndicators();
    void ResetPaging();
    void SetFirst(int v);
    void SetLast(int v);
    int TotalSlotsFor(int lines) const;
    int ChartWidth() const { return m_rcChart.right - m_rcChart.left; }
    void RepaintNow();
    void WriteBackSettings();
    // Pass 0 the shapes (under the lines), 1 the other figures, 2 those drawn
    // for every symbol.
    void DrawFigures(CDC* dc, int pass);
    // After new lines: the data window tool follows the last line while the
    // view is at the end; a figure being placed ends when the lines moved.
    void FollowTools(int oldLast);
    // The two halves of FollowTools: the data window and a figure being
    // placed follow the end; the figures that move with the lines (the
    // tool 11 being placed, stored figures of kind 11) are repainted.
    void FeedToolAtEnd(int oldLast);
    void InvalidateToolFigures();
    // The band of an area that its indicator titles take; empty for an
    // area not laid out.
    RECT AreaTitlesRect(int area) const;
    RECT PlotArea() const { return m_rcArea[0]; }
    // The area under a point becomes the selected one (-1: none, unchanged).
    void SelectAreaAt(POINT point);
    // The pane's drag cursor while it drags a pane over the page; null when
    // it offers none.
    HCURSOR PaneDragCursor() const;

    std::unique_ptr<CTATLBObj> m_engine;
    std::unique_ptr<CMemDC> m_memDC;
    std::unique_ptr<CToolTipCtrl> m_tip;
    std::unique_ptr<CFont> m_titleFont;
    std::unique_ptr<CFont> m_valueFont;
    std::unique_ptr<CFont> m_smallFont;
    int m_titleHeight = 0;
    int m_smallHeight = 0;

    int m_reserve = 3;
    int m_first = 0;
    int m_last = 0;
    int m_lastBeforeReload = 0;
    int m_total = 0;
    int m_visible = 0;
    int m_areaCount = 0;
    int m_leftGap = 0;
    RECT m_rcTitle{};
    RECT m_statusMarkRect{};
    RECT m_symbolCaption{};   // the caption as measured, before the mark's room
    BOOL m_captionHover = FALSE;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    BOOL m_symbolBarShown = FALSE;
    RECT m_rcPriceAxis{};
    RECT m_rcTimeAxis{};
    RECT m_rcChart{};
    RECT m_rcArea[7]{};
    RECT m_rcAreaTitle[7]{};
    double m_lastHigh = 0.0;
    double m_lastLow = 0.0;
    BOOL m_followEnd = TRUE;
    BOOL m_mainShown = TRUE;
    BOOL m_complete = FALSE;
    int m_request = 0;
    int m_depth = 0;
    std::vector<int> m_requests;
    SCROLLINFO m_scroll{};
    class CToolYValueWnd* m_valueWnd = nullptr;   // child window, deleted with its window
    CString m_valueCaption;
    class CToolYValueWnd* m_timeWnd = nullptr;    // child window, deleted with its window
    CString m_timeCaption;
    // Cross-hair state of the last ShowValueCaption.
    int m_captionArea = -1;
    double m_captionValue = 0.0;
    int m_captionSlot = 0;
    BOOL m_captionShown = FALSE;
};
