#pragma once
// The sector pane (mode 9): one sector group of a market, its sectors (one
// index symbol each) as rows of the member list (8421) and as bars of the
// bar chart (8420), with the value type chosen on a tab strip (8426): 1 the
// change ratio, 2 the share of the market's volume, 3 the change of that
// share, against the group's benchmark index.
//
// The pane owns the group tables built from the quote library's
// classification records (information table 26), the subscription of the
// sectors (one quote list in its sector pool) and of the benchmarks, the
// display order of the sectors (sorted by a header click, per pane), the
// rotation of the value type (timer 4, ChartCycleTime seconds), and relays
// notifications, commands and settings changes to its children.
//
// The left column holds the title line, the member list, the bar chart and
// the tab strip. The settings' switches ShowIdxInfo and ShowScatter add a
// right-hand column: the index information windows 8029 (members of the
// current sector) over 8030 (members of the row chosen above) and the
// scatter chart 8031 below them, with draggable splitter bars between the
// columns and between the column's windows (their places are kept in the
// settings' SeparateRate). With both switches off the column's windows stay
// hidden and get none of the calls made only with them.
#include "dizi/qvcolortabctrl.h"
#include "pages/view/panewnd.h"
#include "panes/sector/sectorchartwnd.h"
#include "panes/sector/sectorgroups.h"
#include "panes/sector/sectoridxinfo.h"
#include "panes/sector/sectorlistwnd.h"
#include "panes/sector/sectorscatterwnd.h"
#include "qvstock/stockkey.h"

#include <vector>

class CSectorModeData;
class CStockList;

// The value-type tab strip: tabs 0..2 for Types 1..3 (only tab 0 while
// NationalIndex is set).
class CSectorTabCtrl : public CQVColorTabCtrl {
public:
    CSectorModeData* GetSettings() const;
    void FillTabs(int nationalIndex);
    // Selects tab Type - 1 without notifying.
    void SelectTypeTab();
    // The background and the tab faces from the colour scheme.
    void ApplyScheme();
};

class CSectorPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CSectorPaneWnd)
public:
    static constexpr UINT kChartId = 8420;
    static constexpr UINT kListId = 8421;
    static constexpr UINT kTabId = 8426;
    static constexpr UINT kMenuId = 8422;
    static constexpr UINT kScatterId = 8031;
    static constexpr UINT kIdxInfoFIId = 8029;
    static constexpr UINT kIdxInfoId = 8030;
    static constexpr UINT kRotationTimer = 4;
    static constexpr int kTabHeight = 18;
    static constexpr UINT kCmdShowIdxInfo = 7504;
    static constexpr UINT kCmdShowScatter = 7507;
    // The splitter bars: 0 between the columns, 1 between the two index
    // windows, 2 above the scatter chart.
    static constexpr int kSplitterCount = 3;
    static constexpr int kSplitterWidth = 4;

    CSectorPaneWnd();
    ~CSectorPaneWnd() override;

    // ---- the pane base's operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    // The title, the shown children and the tab strip at their places, the
    // scale in percent.
    void DrawContent(CDC* pDC, int scale) override;
    void ApplyModeData(CModeData* data) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    void HoldRepaint(BOOL hold) override;
    // A typed space steps the value type instead of starting symbol entry.
    BOOL WantsMessage(MSG* pMsg) override;
    // Remembers which right-hand window a click fell into: keys then go there.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CSectorModeData* GetSettings() const;

    // ---- what the children ask ----
    int GetSectorCount() const;
    int GetListIndex(int display) const;
    int FindDisplayIndex(int listIndex) const;
    CStockKey* GetSectorKey(int display) const;
    BOOL GetSectorID(int display, CString& id) const;
    CString GetSectorName(int display) const;
    CStockKey* GetBenchmarkKey(int i) const;
    CStockKey* GetIndexKeyFor(int kind) const;
    CStockList* GetStockList() const { return m_list; }
    CString GetMarket() const { return m_market; }
    void SetMenuSymbol(const CString& id) { m_menuSymbol = id; }
    const CString& GetMenuSymbol() const { return m_menuSymbol; }
    // TRUE while a splitter bar is pressed and has been moved.
    BOOL IsSplitterDragging() const { return m_dragSplitter >= 0 && m_dragMoved; }
    // A splitter bar's place in client coordinates (empty when not shown).
    CRect GetSplitterRect(int i) const;
    // Whether the right-hand column shows its index windows / its chart.
    BOOL IsIdxInfoShown() const { return m_showIdxInfo != 0; }
    BOOL IsScatterShown() const { return m_showScatter != 0; }
    // The right-hand window that takes the keys (after a click in it), or null.
    CWnd* GetKeyTarget() const;
    BOOL IsPageSplitBusy() const { return GetPageSplitState(); }
    void SelectSector(const CString& id);
    void SetActiveSectorIndex(int display);
    void ShowSectorMenu(CWnd* wnd, CPoint screen, int display, const RECT& label);
    void ShowRowMenu(CWnd* wnd, CPoint screen, int row, int column, const RECT& cell);
    // A click on a bubble of the scatter chart; only with the column shown.
    void OnScatterSymbolClicked(const CString& id);
    // Reloads the lower index window (the upper one's selection changed).
    void ReloadIndexInfo();
    // ActiveSymbolID[0] changed: the right-hand column follows it.
    void NotifyActiveSectorChanged();
    // Both index windows: header and up/down switches, column sets, tabs;
    // activated only with the index-information switch.
    void ApplyIdxInfoSettings();

    // ---- the pane's own state and steps ----
    CSectorMemberListWnd& GetMemberList() { return m_memberList; }
    CSectorBarChartWnd& GetBarChart() { return m_barChart; }
    CSectorTabCtrl& GetTabCtrl() { return m_tabs; }
    CSectorScatterChartWnd& GetScatterChart() { return m_scatter; }
    CSectorIdxInfoFI& GetIdxInfoFI() { return m_idxInfoFI; }
    CSectorIdxInfo& GetIdxInfo() { return m_idxInfo; }
    const CSectorGroupTables& GetTables() const { return m_tables; }
    const CSectorOrder& GetOrder() const { return m_order; }
    const std::vector<CString>& GetSectorIds() const { return m_sectorIds; }
    const CString& GetTitle() const { return m_title; }
    int GetSortColumn() const { return m_order.GetColumn(); }
    BOOL IsRotationPaused() const { return m_rotationPause != 0; }
    BOOL HasSubscription() const { return m_sectorHandle != 0; }

    void BuildGroupTables();
    BOOL LoadSectorGroup();
    void SubscribeBenchmarks();
    void StartSectorData();
    void ResetSectorOrder();
    void SortSectors(int column);
    // A header click on a member-list column.
    void SortByColumn(int column);
    // Type by the selected tab (notification 1 of the strip).
    void OnTabSelChange();
    // Backspace and Space: the previous or the next value type.
    void StepType(UINT key);
    // One rotation step (timer 4).
    void Rotate();
    void RecalcLayout(int cx, int cy);
    int GetTitleHeight() const;
    BOOL ApplySettings(const CSectorModeData& edited);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data);
    LRESULT OnColorSetChange(WPARAM, LPARAM);
    LRESULT OnReloadQuotes(WPARAM, LPARAM);
    void OnToggleTitle();
    void OnToggleHeader();
    void OnToggleUpDown();
    void OnToggleSuttle();
    void OnUpdateToggle(CCmdUI* pCmdUI);
    void OnToggleIdxInfo();
    void OnToggleScatter();
    // Turns the index windows' (FALSE) or the scatter chart's (TRUE) switch over.
    void ToggleColumnSwitch(BOOL scatter);
    void OnUpdateColumnSwitch(CCmdUI* pCmdUI);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnCaptureChanged(CWnd* pWnd);
    void OnFontSize(UINT id);
    void OnAddToList();
    void OnRestorePage();
    // 6115: the settings sheet edits a copy; OK applies it.
    void OnSettings();
    DECLARE_MESSAGE_MAP()

private:
    void ResetViews();
    void RepaintViews();
    // tabChange: the strip chose the type (the bar chart repaints without the
    // table); resort: a list sorted by the value type sorts again.
    void AfterTypeChange(BOOL tabChange, BOOL resort);
    void BenchmarkStep(int kind, LPARAM data);
    void RowStep(int listIndex);
    void NotifyColumnOfQuotes(int kind, LPARAM data);
    void StopSectorData();
    void LoadSectorNames();
    void UpdateActiveSector();
    void RebuildListColumns();
    CString JoinIds(const std::vector<CString>& ids) const;
    void ShowSymbolMenu(CWnd* wnd, CPoint at, int display, BOOL fromList);
    // The column's switches from the settings took new values: the windows
    // start or stop, the layout follows.
    void ApplyColumnSwitches(int oldIdxInfo, int oldScatter);
    void RelayoutClient();
    void LoadSplitRatios();
    void SaveSplitRatios();
    int HitSplitter(CPoint point) const;
    // Ends a drag; a moved bar keeps its place in the settings.
    void EndSplitterDrag();
    BOOL HasRightColumn() const { return m_showIdxInfo || m_showScatter; }

    CSectorMemberListWnd m_memberList;
    CSectorBarChartWnd m_barChart;
    CSectorTabCtrl m_tabs;
    CSectorIdxInfoFI m_idxInfoFI;
    CSectorIdxInfo m_idxInfo;
    CSectorScatterChartWnd m_scatter;
    CSectorOrder m_order;
    CStockList* m_list = nullptr;
    CStockKey* m_benchmarks[2] = {nullptr, nullptr};
    CStockkeyPoolMgr m_benchmarkPool;
    CStockkeyPoolMgr m_sectorPool;
    int m_sectorHandle = 0;
    int m_gridFocus = 0;
    std::vector<CString> m_sectorIds;
    CString m_market;
    CString m_menuSymbol;
    CString m_title;
    std::vector<CString> m_sectorNames;
    int m_rotationPause = 0;
    int m_noBenchmark = 0;
    int m_showIdxInfo = 0;
    int m_showScatter = 0;
    // The splitters: share of the client width for the left column, of the
    // index windows' height for the upper one, of the column's height for
    // both index windows.
    double m_ratio[kSplitterCount] = {0.6, 0.5, 0.66};
    CRect m_splitRect[kSplitterCount];
    int m_splitExtent[kSplitterCount] = {0, 0, 0};
    int m_dragSplitter = -1;
    BOOL m_dragMoved = FALSE;
    CPoint m_dragStart;
    int m_dragGrab = 0;
    HWND m_keyTarget = nullptr;
    // The sector the column was last told about.
    CString m_notifiedSector;
    CSectorGroupTables m_tables;
};
