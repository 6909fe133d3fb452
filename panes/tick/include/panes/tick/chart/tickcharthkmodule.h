#pragma once
// CTickChartHKModuleWnd: the intraday tick chart of the Hong Kong page, the
// third tab (走勢圖, 39051) of the page's kind-9 tab container. It draws the
// day's trades of the page's symbol as a price line over a histogram of the
// volume of each minute, with the benchmark symbols of the tick settings as
// compare lines when they are shown, hour labels under the plot, price labels
// (or change ratios) left of it and volume labels beside the histogram. All
// geometry comes from the chart parts (chartparts.h).
//
// The chart hosts the drawing tools: its areas are the price area (0, key
// "1") and the volume area (1, key "2"); the data window tool (13) shows a
// cross-hair with a value label left of the plot and a time label under it,
// and rows of the trade under the point. A double click in the plot switches
// the data window on or off; the tooltip names the lines under the pointer.
#include "panes/tick/chart/chartparts.h"
#include "panes/tick/pane/tickchildwnd.h"

#include <string>
#include <vector>

class CToolYValueWnd;

class CTickChartHKModuleWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickChartHKModuleWnd)
public:
    static constexpr UINT kLabelId = 9000;
    static constexpr UINT kStrStatus = 43756;
    // The tooltip's hit mask: bit 0 the main line, bit i + 1 compare key i.
    static constexpr int kTipKeys = 10;

    CTickChartHKModuleWnd();
    ~CTickChartHKModuleWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CStockKey* GetStockKey() override;
    BOOL IsParentReady() override;

    // ---- the tick-child protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnToolActivate(BOOL active) override;
    BOOL IsToolTarget() override;

    // Re-reads sessions, compare keys and both axes and repaints.
    virtual void Reload();
    // The host pane's settings changed: the chart is worked out and drawn
    // again with them.
    virtual void ApplyHostSettings();
    // The key's quote field; the missing value without a key.
    virtual int GetQuoteField(CStockKey* key, int field);
    // The main frame has an active page whose view keeps drawing tools.
    virtual BOOL AreToolsEnabled();

    // ---- drawing-tool host ----
    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 2; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL outside) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL anchor, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    // A point of the trading date from a stored anchor: the trade index
    // held within the trades; a price snapped down to the price step, a
    // volume-area y held within the area.
    BOOL AnchorToToolPoint(int area, int frequency, int date, int index, double value, ToolPoint* out,
                           BOOL* inRange) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) override;
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                             ToolStepArea* where) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    BOOL CanUseTool(int toolId) override;
    // The drawing tools' pane: see hkmodule::ToolParent.
    CWnd* GetParentWnd() override;
    CFont* GetToolValueFont() override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;

    // The trading date (quote field 3 as yyyymmdd); 0 when missing.
    int GetTradingDate();
    // The first and the newest valid trade's index; -1 without one.
    int GetFirstTick();
    int GetNewestTick();
    // Places the data window's cross-hair on the newest trade (mode 1 on
    // tab activation).
    void MoveDataCursorToNewest(int mode);

    // ---- what the last computation left (tests, painting) ----
    const CRect& GetPlotRect() const { return m_plot; }
    const std::vector<CStockKey*>& GetCompareKeys() const { return m_compare; }
    void GetPriceRange(int& high, int& low) const {
        high = m_high;
        low = m_low;
    }
    const int* GetPriceLabels() const { return m_priceLabels; }
    const unsigned* GetVolumeLabels() const { return m_volumeLabels; }
    unsigned GetMaxVolume() const { return m_maxVolume; }
    const std::vector<unsigned>& GetMinuteTimes() const { return m_minuteTimes; }
    const std::vector<unsigned>& GetMinuteVolumes() const { return m_minuteVolumes; }
    int GetSessionStart(int i) const { return m_start[i]; }
    int GetSessionEnd(int i) const { return m_end[i]; }
    CToolYValueWnd* GetValueLabel() const { return m_valueLabel; }
    CToolYValueWnd* GetTimeLabel() const { return m_timeLabel; }
    // The hour labels the last paint drew.
    const CStringArray& GetDrawnHours() const { return m_drawnHours; }
    // The lines under a client point (bit 0 main, bit i + 1 compare key i).
    int HitMask(CPoint point);
    // The tip of a hit mask: the names of the hit symbols, one a line.
    CString TipText(int mask);
    // The time-label text of a tick (its trade time).
    CString TickTimeText(int tick);
    // A price (in the quote's integer unit) with one more decimal than the
    // price step at it needs: 49550 of a step of 50 at three decimals gives
    // "49.550".
    static CString FormatInspectorPrice(CStockKey* key, double price);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // The drawing tool's cursor (the tool-pane base's), else the arrow.
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnShowWindow(BOOL show, UINT status);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* Settings();
    // Binds every part to the pane's key and settings.
    void BindParts(CStockKey* key);
    void ReadSessions();
    void RecalcPrice(CDC* pDC);
    void RecalcVolume(CDC* pDC);
    void CopyAxes();
    void FullRecompute();
    void Paint(CDC* pDC, BOOL bind);
    void DrawTimeAxis(CDC* pDC, const CChartLayout::Areas& a);
    void DrawPriceLabels(CDC* pDC, const CChartLayout::Areas& a);
    void DrawVolumeLabels(CDC* pDC, const CChartLayout::Areas& a);
    void DrawBorders(CDC* pDC, const CChartLayout::Areas& a);
    void DrawVolumeBars(CDC* pDC, const CChartLayout::Areas& a);
    void DrawPriceLines(CDC* pDC, const CChartLayout::Areas& a);
    BOOL CalcAreas(CChartLayout::Areas& out);
    // The compare key's own trading sessions overlap the main symbol's.
    BOOL SessionsOverlap(CStockKey* other);
    BOOL HasTrades(CStockKey* key);
    void PlaceLabel(CToolYValueWnd* wnd, const CString& text, int x, int y, BOOL centreX);
    void HideLabels();
    void FollowDataCursor();

    CChartTimeAxis m_time;
    CChartPriceAxis m_price;
    CChartLayout m_layout;
    CChartVolumeAxis m_volume;
    CChartCompareList m_compareList;
    CChartSessions m_sessions;
    CChartPart m_font;
    std::vector<CStockKey*> m_compare;
    std::vector<unsigned> m_minuteTimes;
    std::vector<unsigned> m_minuteVolumes;
    int m_start[2] = {-1, -1};
    int m_end[2] = {-1, -1};
    int m_high = 0;
    int m_low = 0;
    int m_priceLabels[CChartPriceAxis::kLabels] = {};
    int m_priceLabelWidth = 0;
    unsigned m_volumeLabels[CChartVolumeAxis::kLabels] = {};
    unsigned m_maxVolume = 0;
    int m_volumeLabelWidth = 0;
    std::string m_tipNarrow;
    std::u16string m_tipWide;
    CToolYValueWnd* m_timeLabel = nullptr;
    CToolYValueWnd* m_valueLabel = nullptr;
    ToolPoint m_cursorPoint{};
    CRect m_plot;
    CStringArray m_drawnHours;
    BOOL m_follow = FALSE;
};
