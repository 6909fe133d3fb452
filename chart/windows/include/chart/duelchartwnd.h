#pragma once
// The two-symbol chart window of a K-line chart pane: the closes of the
// pane's symbol and of a compare symbol drawn as two lines over one time
// axis (the main symbol's bars), each line on its own price range, the two
// ranges widened to the same highest/lowest ratio so that equal heights are
// equal percentage moves. The main symbol's scale is at the right, the
// compare symbol's at the left; one title row per symbol. With a compare
// symbol equal to the main symbol the window shows the main symbol alone.
//
// The window runs one chart engine per symbol, owns the compare symbol's
// key, follows the pane's scroll bar, keys and zoom commands and the quote
// notifications of both keys, and shows tips over the lines and the titles.
#include "chart/drmarks.h"
#include "chart/tabasewnd.h"

#include <memory>
#include <utility>
#include <vector>

class CTAObj;
class CTAStockKey;
class CFont;
class CQVSymbolEditToolBar;
class CMemDC;
class CQVIconButton;
class CQVToolTip;
class CToolYValueWnd;

class CDuelChartWnd : public CTABaseWnd {
    DECLARE_DYNCREATE(CDuelChartWnd)

public:
    // The compare button (it asks the pane for another compare symbol).
    static constexpr UINT kCompareButtonId = 5015;
    static constexpr UINT kCompareCommand = 8641;
    static constexpr UINT kCompareBitmap = 25190;
    static constexpr UINT kCompareTipString = 43681;
    // The pane's command that switches the data inspector on and off.
    static constexpr UINT kInspectorCommand = 8990;
    // Slots when the window has no size yet.
    static constexpr int kUnsizedSlots = 200;
    // The cross-hair value windows' id.
    static constexpr UINT kValueWndId = 9000;
    // Timer that clears a title's highlight once the mouse has left.
    static constexpr UINT_PTR kHoverTimer = 8996;
    static constexpr UINT kHoverMs = 600;
    // Tip ids: the main line, the compare line, the trading-status mark of
    // each title row.
    enum TipId { kTipNone = -1, kTipMainCurve = 0, kTipSecondCurve = 1, kTipMainMark = 2, kTipSecondMark = 3 };

    // The window counts of a slot range: blank slots past the newest bar,
    // bars shown, bars before the first shown one for the indicators.
    struct WindowCounts {
        int rightBlank = 0;
        int shown = 0;
        int lead = 0;
    };

    CDuelChartWnd();
    ~CDuelChartWnd() override;

    // ---- operations of the pane ----
    void ApplySettings() override;
    void OnVDDataNotify(int kind, const char* data, BOOL handled) override;
    void OnSymbolChanged() override;
    void OnHistoryReset() override;
    void OnLoginNotify(int state) override;
    void ResetLayout() override;
    int RecalcLayout() override;
    void OnFreqChanged() override;
    // The record's font size changed: new fonts, layout and window of slots.
    void OnFontChanged() override;
    void OnIndicatorsChanged() override;
    void OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int flag) override;
    // The pane's message 0x60E: the dividend balloons close (while the marks
    // are shown).
    void OnPaneMessage60E() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnColorSetChanged() override;
    void OnZoomCommand(UINT id) override;
    // A drawing tool was chosen: it starts on this chart at the newest bar.
    void OnToolChanged(BOOL on) override;
    // The pane went behind or out of view: an embedded symbol-entry bar goes.
    void OnPaneActivate(BOOL active) override;
    BOOL SupportsRequest(const TAChartRequest& request) override;
    BOOL WantsVerticalScrollBar() override { return FALSE; }
    // Of the pane's key messages only the typed space.
    BOOL AcceptsKeyMessage(const MSG* msg) override {
        return msg && msg->message == WM_CHAR && msg->wParam == ' ' ? TRUE : FALSE;
    }
    void PrintToDC(CDC* dc, int offsetFactor) override;
    BOOL CalcChartInfo(BOOL reset, BOOL* changed) override;
    void GetChartAreaRect(int area, RECT* out) override;
    void OnCaptionHover(POINT pt) override;
    BOOL OnQuoteUpdated(CStockKey* key) override;
    RECT GetSecondCaptionRect() override { return m_secondHoverRect; }
    BOOL ScrollBy(int bars) override;
    // The cross-hair values of both symbols in two small windows over the
    // scales (the main symbol's at the right, the compare symbol's at the
    // left); area -1 hides them.
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;

    // ---- arithmetic of the slots ----
    // Bar slots in a chart width: 1 below 3 pixels, else (width - 2) / barWidth, at least 1.
    static int BarsFit(int width, int barWidth);
    // Blank slots kept right of the newest bar for a slot count.
    static int CalcRightMargin(bool tick, int bars);
    static WindowCounts CalcWindow(int barsInView, int first, int last, int period, int total);
    // Widens both ranges around their geometric means to the larger of the
    // two highest/lowest ratios (the range with that ratio stays).
    static void EqualiseRanges(double* max1, double* min1, double* max2, double* min2);
    // y of a close in rows top..bottom between max and min (logarithms with `log`).
    static int CloseToY(double close, int top, int bottom, double max, double min, bool log);

    // ---- loading, the window and scrolling ----
    BOOL Reload();
    BOOL LoadSecondSymbol();
    BOOL LoadBars();
    BOOL Recalc();
    // Fits the window into the slots; answers the old last slot minus the new.
    int ClampWindow();
    BOOL Scroll(int n);
    BOOL ScrollInSteps(int n);
    void SetScrollBar();
    BOOL AlignTimeAxis(bool endMode);
    BOOL CalcPriceRanges(BOOL firstLoad);
    void UpdateHighLowMarks();
    // The drawn figures' anchors placed again on the bars: after a scroll-bar
    // change (FALSE: anchors without a bar index are looked up), after the
    // bars were reloaded (TRUE: figures not in the stored section move with
    // the new bars).
    void ReanchorToolObjects(BOOL reloaded);
    // The current drawing tool's value moves to the newest bar.
    void FollowNewestBar(BOOL mode);

    // ---- layout, painting and the mouse ----
    void Layout(const RECT& client);
    void DrawChart(CDC* dc, const RECT& clip);
    // The tip under a point: a line's band (2 pixels above and below its
    // points; the main line wins where both meet), else kTipNone.
    int HitTestTip(POINT pt) const;
    // The points of a symbol's line as drawn (0 main, 1 compare).
    std::vector<POINT> CurvePoints(int which) const;
    CString TipText(int tip) const;

    // ---- drawing-tool host: one area (key "4"), the main symbol's bars ----
    int GetSupportedToolFlags() override { return 0x3002; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 1; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                           BOOL* found) override;
    // Ends by noting whether the moved anchor stands on the newest bar.
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) override;
    // The tool's position moved: whether it now stands on the newest bar
    // with the end of the bars in view (the tools then follow new bars).
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    void NoteToolOnNewestBar(int date, int timeKey);
    BOOL AnchorToPointExt(int area, ToolDrawObject* obj, ToolAnchor* anchor, POINT* out, BOOL* found,
                          BOOL flag) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    // An anchor's index: the first shown slot plus the offset, at most the slot count.
    BOOL UpdateAnchorIndex(int delta, ToolPoint* pt, ToolAnchor* anchor) override;
    int GetBarWidth() override;
    // The font of the drawing tools' value texts (the record's size, smaller).
    CFont* GetToolValueFont() override;
    static constexpr int kToolFontSteps = 4;
    static constexpr int kSmallestFont = 9;
    BOOL SupportsInspector() override { return TRUE; }
    // The main symbol's inspection lines, then the compare symbol's (without
    // its date line).
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;

    // ---- state ----
    BOOL IsTwoSymbols() const;
    CString GetCompareSymbol() const;
    CTAStockKey* GetSecondKey() const { return m_secondKey.get(); }
    CTAObj* GetMainEngine() const { return m_main.get(); }
    CTAObj* GetSecondEngine() const { return m_second.get(); }
    int GetBarsInView() const { return m_barsInView; }
    int GetRightMargin() const { return m_rightMargin; }
    int GetTotalSlots() const { return m_totalSlots; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetLastVisible() const { return m_lastVisible; }
    int GetFirstSlot() const { return m_firstSlot; }
    int GetLastSlot() const { return m_lastSlot; }
    int GetFirstBarOffset() const { return m_firstBarOffset; }
    const std::vector<std::pair<int, int>>& GetAlignedSlots() const { return m_aligned; }
    double GetValueMax(int which) const { return m_valueMax[which & 1]; }
    double GetValueMin(int which) const { return m_valueMin[which & 1]; }
    RECT GetChartRect() const { return m_chartRect; }
    RECT GetTitleRect() const { return m_titleRect; }
    RECT GetSecondTitleRect() const { return m_secondTitleRect; }
    RECT GetLeftAxisRect() const { return m_leftAxisRect; }
    RECT GetRightAxisRect() const { return m_rightAxisRect; }
    RECT GetTimeAxisRect() const { return m_timeAxisRect; }
    int GetRowHeight() const { return m_rowHeight; }
    BOOL IsMainTitleHover() const { return m_mainHover; }
    // Where each title row's trading-status mark was drawn (0 main, 1 compare).
    RECT GetMarkRect(int which) const { return m_markRect[which & 1]; }
    // The ex-dividend and ex-rights marks of a curve (0 main, 1 compare).
    CDRMarks& GetDRMarks(int which) { return m_drMarks[which & 1]; }
    // The value windows of the cross-hair (0 main, 1 compare); null before the first.
    CToolYValueWnd* GetValueWnd(int which) const { return m_valueWnd[which & 1]; }
    // The cross-hair's last value, area and position as the tools gave them.
    double GetCrossValue() const { return m_crossValue; }
    int GetCrossArea() const { return m_crossArea; }
    const ToolPoint& GetCrossPoint() const { return m_crossPoint; }
    BOOL IsSecondTitleHover() const { return m_secondHover; }
    CWnd* GetCompareButton() const;
    // The symbol-entry bar over the main title: armed while the main caption
    // of the active chart is hovered, embedded when its delay has come
    // (0x667), put away by the next left-button release.
    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    BOOL IsSymbolBarShown() const { return m_symbolBarShown; }
    LRESULT OnSymbolBarDue(WPARAM wParam, LPARAM lParam);
    void OnSymbolTyped(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    DECLARE_MESSAGE_MAP()
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnCompareButton();
    BOOL OnTipText(UINT id, NMHDR* nm, LRESULT* result);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

private:
    void EnsureFonts();
    // The tool point of aligned slot `slot` (FALSE for a blank slot).
    BOOL SlotToToolPoint(int slot, double value, ToolPoint* out) const;
    int SlotOfX(int x) const;
    // The last shown slot that holds a bar; -1 none.
    int LastDatedSlot() const;
    void SetFirstVisible(int v) { m_firstVisible = v < 0 ? 0 : v; }
    void SetLastVisible(int v) { m_lastVisible = v < 0 ? 0 : v; }
    void LoadSecondWindow(const WindowCounts& w);
    void CollectMainKeys(std::vector<std::pair<int, int>>* out) const;
    void DrawTitles(CDC* dc);
    void DrawTitleRow(CDC* dc, CTAObj* engine, CStockKey* key, const RECT& row, bool hover, COLORREF colour);
    void RepaintNow();
    void RefreshSymbolBar();
    void HideSymbolBar();
    // The width a symbol's status mark takes in its title row (side + 8), 0 without one.
    int StatusMarkWidth(CStockKey* key);
    // The compare symbol's highest and lowest close labels that would cover
    // one of the main symbol's are left out (index -1).
    void DropClashingLabels(CDC* dc, int* secondHigh, int* secondLow) const;
    // Closes both curves' open dividend balloons.
    void CloseDRBalloons();
    // Asks for both symbols' dividend and rights events while the marks are shown.
    void RequestDRData();
    // The newest bar's close, date and time of the main symbol.
    BOOL GetNewestBarValue(double* value, int* date, int* time);
    // The current tool cancelled and attached again at the newest bar.
    void ReattachTool();
    // After a quote update: the tool follows the newest bar, a figure being
    // placed ends when the window moved.
    void FollowToolsAfterUpdate(int oldLast, int total);
    // A quote update that left the ranges and bars alone: the title rows and
    // the newest bar's column are repainted.
    void RepaintNewestBar();
    int ChartWidth() const { return m_chartRect.right - m_chartRect.left; }
    bool IsTick() const;

    double m_crossValue = 0.0;
    int m_crossArea = -1;
    ToolPoint m_crossPoint{};
    std::unique_ptr<CTAObj> m_main;
    std::unique_ptr<CTAObj> m_second;
    std::unique_ptr<CTAStockKey> m_secondKey;
    CString m_secondSymbol;
    std::unique_ptr<CMemDC> m_memDC;
    std::unique_ptr<CFont> m_textFont;
    std::unique_ptr<CFont> m_digitFont;
    std::unique_ptr<CFont> m_smallFont;
    std::unique_ptr<CFont> m_toolFont;
    std::unique_ptr<CQVIconButton> m_compareButton;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    BOOL m_symbolBarShown = FALSE;
    std::unique_ptr<CQVToolTip> m_buttonTip;
    int m_textHeight = 0;
    int m_digitHeight = 0;
    int m_smallHeight = 0;
    int m_rowHeight = 0;

    std::vector<std::pair<int, int>> m_aligned;   // (date, time); (0, 0) blank
    int m_firstSlot = 0;
    int m_lastSlot = 0;
    int m_barsInView = 0;
    int m_rightMargin = 3;
    int m_totalSlots = 0;
    int m_firstBarOffset = 0;
    int m_firstVisible = 0;
    int m_lastVisible = 0;
    int m_lead = 0;
    double m_valueMax[2] = {};
    double m_valueMin[2] = {};
    int m_highIndex[2] = {-1, -1};
    int m_lowIndex[2] = {-1, -1};
    BOOL m_mainHover = FALSE;
    BOOL m_secondHover = FALSE;
    RECT m_topLineRect{};
    RECT m_titleRect{};
    RECT m_secondTitleRect{};
    RECT m_secondHoverRect{};
    RECT m_leftAxisRect{};
    RECT m_rightAxisRect{};
    RECT m_timeAxisRect{};
    RECT m_chartRect{};
    RECT m_markRect[2]{};
    CDRMarks m_drMarks[2];
    CToolYValueWnd* m_valueWnd[2] = {nullptr, nullptr};   // child windows, deleted with their window
};
