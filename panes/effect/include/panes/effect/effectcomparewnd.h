#pragma once
// CEffectCompareWnd: the chart of the performance pane. For the pane's main
// symbol and up to six other symbols it draws each symbol's cumulative
// return in percent from the first bar of the pane's date range, all on one
// date axis: a legend line per symbol above the plot (name, price, return),
// a percent axis on the right, date labels below and one line per symbol
// (the main symbol's on top). It hosts the drawing tools: one area, the plot,
// whose points are (axis slot, percent).
//
// The chart owns no settings and no quote keys: it asks its parent, the
// performance pane, for the settings record, the keys and their bar
// frequencies. It keeps the loaded history of each symbol (replaced on each
// load of that symbol) and today's bar; everything else is computed again
// at every paint.
#include "chart/toolpanebase.h"
#include "panes/effect/effectcalc.h"
#include "qvstock/qvdefs.h"
#include "win32/afxwin.h"

#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CEffectPaneWnd;
class CEffectModeData;
class CStockKey;
class CColorSet;
class CToolYValueWnd;
class CToolTipCtrl;

class CEffectCompareWnd : public CToolPaneBase {
    DECLARE_DYNCREATE(CEffectCompareWnd)
public:
    static constexpr UINT kTipId = 9000;

    CEffectCompareWnd();
    ~CEffectCompareWnd() override;

    // ---- what the pane calls ----
    // Today's bar and the history of the key; FALSE for a null key.
    BOOL LoadSeries(CStockKey* key, int frequency = 0);
    void ClearSeries() { m_series.clear(); }
    // Takes the tool to the last slot; FALSE when no symbol has a record there.
    BOOL FollowLastPoint(int mode);
    BOOL HitSymbolMark(POINT pt, RECT* out) const;
    // Every symbol loaded again (a tool on the chart is put down first).
    virtual BOOL Reload();
    // A quote notification with the pane's result for its main key.
    virtual LRESULT OnQuoteNotify(WPARAM kind, LPARAM data, LRESULT paneResult);
    virtual BOOL OnToolChanged(BOOL chosen);
    // The series forgotten until the history arrives again.
    virtual void ResetSeries();
    // Paints the whole chart into a DC.
    virtual void Draw(CDC* dc);

    // ---- the data (effectcomparewnd_data.cpp) ----
    struct Series {
        CString id;
        std::vector<QVHistData> records;
    };
    const Series* FindSeries(const CString& id) const;
    // The index of the record of the period key, -1 when none.
    int FindBarIndex(int key, const CString& id) const;
    // The number of axis slots (0 without settings, -1 without range keys).
    int BuildDateAxis();
    void ComputeReturns();
    // The last price, else the newest daily close; 0 when none.
    int GetCurrentPrice(CStockKey* key);
    BOOL GetDateRange(CTime* start, CTime* end) const;
    BOOL GetRangeKeys(const CTime& start, const CTime& end, int* startKey, int* endKey) const;
    int GetPeriodKey(int date) const;
    const std::vector<int>& GetAxis() const { return m_axis; }
    const std::deque<double>& GetMainValues() const { return m_mainValues; }
    const std::deque<double>& GetOtherValues(int i) const { return m_otherValues[static_cast<size_t>(i)]; }
    double GetTopValue() const { return m_topValue; }
    double GetBottomValue() const { return m_bottomValue; }
    int GetEarliestDate() const { return m_earliest; }
    const QVHistData* GetTodayBar() const { return m_today.get(); }

    // ---- layout and coordinates (effectcomparewnd_draw.cpp) ----
    void CalcLayout(const CRect& r);
    int IndexToX(int i, int first, int last) const;
    int XToIndex(int x, int first, int last) const;
    int ValueToY(double v, int bottom) const;
    double YToValue(int y) const;
    const CRect& GetPlotRect() const { return m_plot; }
    const CRect& GetPercentStrip() const { return m_percentStrip; }
    const CRect& GetDateStrip() const { return m_dateStrip; }
    const std::vector<CString>& GetDateLabelTexts() const { return m_labelTexts; }
    const std::vector<std::pair<int, CString>>& GetPercentLabels() const { return m_percentLabels; }
    // The text cut to the box's width, ending with at most three dots.
    static CString ShortenNumberText(CDC* dc, const CRect& box, const CString& text);

    // ---- the tools' host operations ----
    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 1; }
    int FindAreaByKey(const char*, BOOL) override { return 0; }
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    // The point of a period key on the axis now (slot the fallback when the
    // key is not on it); FALSE for a negative key or an axis of one slot.
    BOOL AnchorToToolPoint(int area, int frequency, int date, int slot, double value, ToolPoint* out,
                           BOOL* found) override;
    // The slot moved by barStep, with the prices of the first symbol that
    // has a record there; a value step moves by 2 % of the scale.
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int valueStep) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    // The tool's point chosen on the chart: on the newest slot the tool
    // follows it again (the base always lets go), elsewhere it stays.
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    BOOL SupportsInspector() override { return TRUE; }
    BOOL ToolQueryFlag() override { return FALSE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    RECT GetDateScaleRect() override { return m_dateStrip; }
    int GetToolMainChartType() override { return 0; }
    CColorSet* GetToolColorSet() override;
    // The long date text of a period key (tips, inspector) and the short one.
    CString FormatLongDate(int key) const;
    CString FormatShortDate(int key) const;

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // Mouse moves go to the status marks' tip control first.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnToolMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

private:
    CEffectPaneWnd* GetPane() const;
    CEffectModeData* GetSettings() const;
    CStockKey* GetMainKey() const;
    int GetKeyFrequency(CStockKey* key) const;
    // The symbol ids in the order the chart looks for a record: the main
    // symbol, then the six others (empty ones left in place).
    void GetLookupIds(CStringArray* out) const;

    void MakeTodayBar(CStockKey* key);
    void LoadHistory(CStockKey* key);
    void StoreSeries(const CString& id, std::vector<QVHistData> records);
    // The return of a symbol's record from the first close.
    static double ReturnOf(const Series& s, size_t index);

    void DrawChart(CDC* dc, const CRect& client);
    void DrawEmptyChart(CDC* dc, CEffectModeData* settings);
    void DrawLegend(CDC* dc, BOOL measure);
    void DrawLegendEntry(CDC* dc, CStockKey* key, const CString& id, COLORREF colour, int position, CRect& line,
                         int& x, BOOL measure, BOOL& full);
    void DrawStatusMark(CDC* dc, const CRect& box, CStockKey* key);
    static bool HasStatusMark(CStockKey* key);
    void ComputeYScale(CDC* dc);
    void DrawPercentLabels(CDC* dc, BOOL grid, CFont* font, COLORREF colour);
    void PlaceDateLabels(CDC* dc, int first, int last);
    bool PlaceLabel(CDC* dc, int x, const CString& text, int top, int bottom);
    void DrawDateLabels(CDC* dc, CFont* font, COLORREF colour);
    void DrawValueLine(CDC* dc, const std::deque<double>& values, int last, int width, COLORREF colour);
    CString PriceText(CStockKey* key, int price) const;

    std::vector<Series> m_series;
    std::unique_ptr<QVHistData> m_today;
    CToolYValueWnd* m_valueTip = nullptr;   // child windows, deleted with their windows
    CToolYValueWnd* m_dateTip = nullptr;
    CRect m_percentStrip;
    CRect m_dateStrip;
    CRect m_plot;
    CRect m_otherMarks[6];
    CRect m_mainMark;
    std::vector<int> m_labelX;
    std::vector<CString> m_labelTexts;
    std::vector<CRect> m_labelBoxes;
    double m_topValue = -1000.0;
    double m_bottomValue = 10000000.0;
    std::deque<double> m_otherValues[6];
    std::deque<double> m_mainValues;
    std::vector<std::pair<int, CString>> m_percentLabels;
    int m_lastSlot = -1;
    std::vector<int> m_axis;
    CString m_widestLabel;
    int m_earliest = -1;
    std::unique_ptr<CToolTipCtrl> m_toolTip;   // the status marks' tips, made with the window
    int m_lastFitYear = 0;
    int m_lastFitMonth = 0;
};
