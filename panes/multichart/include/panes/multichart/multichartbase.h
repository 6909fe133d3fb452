#pragma once
// CMultiChartBase: the grid window inside the multi-chart pane (mode 12).
//
// It shows one page of a symbol list as Col x Row small intraday charts (each
// 1..5), one CMultiChartItem per cell in row-major order, with one more item
// for an optional benchmark symbol. It pages through the list with a flat
// scroll bar (vertical, or horizontal when Row is 1), the paging keys, the
// mouse wheel (through the pane) and an auto-paging timer; it keeps only the
// shown page (and the benchmark) in the pane's quote pool; all charts share
// one percentage scale, rounded to whole percents; a quote notification
// repaints only the charts it touched unless the scale or the title split
// changed. The names in the titles behave like links (underlined under the
// pointer; a click sends the symbol to the linked panes, a double click opens
// its page), the menu is built for the named symbol, tips name the symbol
// whose line is under the pointer or explain a status icon, and the drawing
// tools read values and areas of the charts through the host operations.
//
// Every setting comes from the pane's CMultiChartModeData; ScreenStart is
// written back when paging.
#include "chart/toolpanebase.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/multichart/multichartitem.h"

#include <memory>
#include <set>
#include <string>

class CQVToolTip;
class CStockList;
class CStockKey;
class CFontRef;
class CMultiChartModeData;
class CMultiChartPaneWnd;
class CStockkeyPoolMgr;

class CMultiChartBase : public CToolPaneBase {
    DECLARE_DYNCREATE(CMultiChartBase)
public:
    static constexpr int kMaxCells = 25;
    static constexpr UINT kID = 7850;
    static constexpr UINT kScrollID = 7600;
    static constexpr UINT kCycleButtonID = 7851;
    static constexpr UINT kCycleTimer = 7852;
    static constexpr UINT kCycleBitmap = 57;
    static constexpr UINT kStrCycleTip = 43671;
    static constexpr UINT kStrAddToList = 40031;
    static constexpr UINT kStrValueText = 43756;
    static constexpr int kBarSize = 16;

    CMultiChartBase();
    ~CMultiChartBase() override;

    // ---- operations the pane calls ----
    void Rebuild();
    void Reload(BOOL keepPosition);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    void OnLoginNotify(WPARAM wParam, LPARAM data);
    void ReloadData();
    void OnColorSchemeChanged();
    void GoToSymbol(const CString& id);
    BOOL FindSymbol(const CString& id, int* index) const;
    void RefreshLabels();
    void RefreshVolumes();
    void RefreshMark();
    void RefreshScale();
    void ResetMark();
    void RebuildGrid();
    void ApplyCycleMode();
    void SetLineWidth(int width);
    void OnToggleCycle();
    void OnPaneResized();
    // The menu of the symbol whose name is under the pointer (the caller
    // owns it) with the point under that name; null when no name is hovered.
    CMenu* BuildContextMenu(int* cell, POINT* screenPoint);
    virtual void DrawCharts(CDC* dc);
    virtual void DrawToDC(CDC* dc, int scale);

    // ---- queries ----
    int GetCount() const;
    int GetVisibleCount() const;
    int GetScreenStart();
    CStockKey* GetCellKey(int i);
    CStockKey* GetMarkKey();
    BOOL IsMarkShown();
    BOOL IsVolumeShown();
    BOOL UsesHorzPaging();
    CMultiChartModeData* GetModeData() const;
    CMultiChartPaneWnd* GetPane() const;
    CStockList* GetList() const { return m_list; }
    CMultiChartItem& GetItem(int i) { return m_items[i]; }
    CMultiChartItem& GetMarkItem() { return m_mark; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    double GetScaleMax() const { return m_scaleMax; }
    double GetScaleMin() const { return m_scaleMin; }
    int GetLabelMode() const { return m_labelMode; }
    int GetContextCell() const { return m_contextCell; }
    const std::set<CString>& GetSubscribedIds() const { return m_subscribed; }
    const CString& GetMarkId() const { return m_markId; }
    CFlatScrollbar& GetVScroll() { return m_vScroll; }
    CFlatScrollbar& GetHScroll() { return m_hScroll; }
    CQVTwoStateBtn& GetCycleButton() { return m_cycle; }
    const RECT& GetRowLabelRect(int r) const { return m_rowLabels[r]; }
    // The shown page's start when the pointer asks for `id`.
    int PageStartFor(const CString& id);

    // ---- pointer queries ----
    int GetHoverCell() const;
    int HitCell(int x, int y) const;
    int HitIcon(int x, int y, RECT* icon) const;
    int HitTestLines(const RECT& probe, int x, int y);
    static BOOL GetStatusTip(CStockKey* key, CString& tip);
    // The tip text of a tool id (the line's symbol names, or the status of
    // the icon under `pt`).
    CString GetTipText(UINT_PTR id, POINT pt);

    // ---- CWnd / CToolPaneBase ----
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    int GetSupportedToolFlags() override { return 0x410; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;

    // ---- parts of the paint (for the pane and the tests) ----
    BOOL LayoutGrid(CDC* dc);
    void Relayout();
    void RecomputeScale();
    void RoundScale(BOOL* changed);
    void ComputeChangeRange(BOOL full);
    void ComputeLabelWidth();
    void ComputeSessions();
    void ComputeItemSessions(int cell, CStockKey* key);
    void RecomputeVolumes();
    BOOL RecomputeVolume(int cell, CStockKey* key);
    BOOL IsMarkRelevant();
    BOOL SubscribePage();
    BOOL SubscribeMark();
    BOOL OpenList();
    void LayoutVScroll(int cx, int cy);
    void LayoutHScroll(int cx, int cy);
    const std::set<int>& GetDirtyCells() const { return m_dirty; }
    // The area a quote notification of `kind` repaints for cell i, and for
    // the benchmark; empty when nothing changed.
    RECT UpdateCell(WPARAM kind, LPARAM data, CStockKey* key, int i);
    RECT UpdateMark(WPARAM kind);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void OnCycleButton();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyScrollBarStyle();
    void ResetAll();
    void ApplyGridSettings();
    void UpdateScrollInfo();
    void UpdateVScrollInfo();
    void UpdateHScrollInfo();
    void SetPagingScrollInfo(CFlatScrollbar& bar);
    void ScrollTo(int p, int old);
    BOOL ComputeCellSize(int left, int top, int right, int bottom, int* cellW, int* cellH);
    BOOL UpdateLabelMode(int cell, RECT* titleArea);
    CStockKey* AddToPool(const CString& id);
    CStockkeyPoolMgr* Pool() const;
    CColorSet* Scheme() const;
    CFontRef* AxisFont() const;
    void DrawLayers(CDC* dc, const CRect& clip, BOOL full);
    BOOL IsEndOfDayOnly(CStockKey* key) const;
    BOOL IsFullRedraw() const;
    RECT DirtyRect(int cell) const;
    int LabelTextWidth(CDC* dc, int level) const;
    static CString LevelText(int level);
    void PostScrollCode(UINT code);
    void InvalidateOrHold(const CRect& r);

    CMultiChartItem m_items[kMaxCells];
    CMultiChartItem m_mark;
    int m_columns = 0;
    int m_rows = 0;
    double m_scaleMax = 0;
    double m_scaleMin = 0;
    double m_rawMax = 0;
    double m_rawMin = 0;
    std::set<int> m_dirty;
    BOOL m_scaleChanged = TRUE;
    BOOL m_wholeWindow = FALSE;
    int m_paintedLabelWidth = 0;
    int m_labelWidth = 0;
    int m_levels[5] = {};
    int m_pageDown = 0;
    CStockList* m_list = nullptr;
    std::string m_tipA;
    std::u16string m_tipW;
    CFlatScrollbar m_vScroll;
    CFlatScrollbar m_hScroll;
    CQVTwoStateBtn m_cycle;
    std::unique_ptr<CQVToolTip> m_toolTip;
    int m_labelMode = 0;
    int m_contextCell = -1;
    std::set<CString> m_subscribed;
    CString m_refreshedId;
    CString m_markId;
    RECT m_rowLabels[5] = {};
    BOOL m_tracking = FALSE;
};
