#pragma once
// The bid/ask pane (mode 7): the order-book statistics of one market over the
// trading day -- the running totals of bid orders, ask orders and trades of a
// statistics symbol ("TSE.TW" by default) -- as a chart above a table, or one
// of them alone, with a title strip naming the market, the row interval and
// the chart type.
//
// The pane owns the symbol's subscription and the statistics rows; the split
// window (CBidAskSplitWnd) with its chart (CBidAskChart) and table
// (CBidAskQuoteTable) reads the rows through GetRowValue / GetCell and
// GetRowCount.
//
// Rows: one per time bucket (a minute for Freq 101, five minutes for 105,
// every distinct tick time for 115), 13 integer columns each: 0 the time in
// seconds of the day; 1, 2, 3 the bid, ask and trade quantities; 5, 6, 7 the
// bid, ask and trade counts (running totals summed over the chosen data sets,
// the limit-price parts taken out while UpDownLimit is 0); 9, 10, 11 the
// quotients 1/5, 2/6, 3/7 in hundredths of a percent; 4, 8, 12 are not
// computed (QV_MISSING).
//
// Data sets (categories) and their tick kinds: 0 kind 33, 1 kind 35, 2 kind
// 36, 3 kind 37, 4 kind 34. While data set 0 is chosen and kind 33 has no
// ticks yet, the market statistics of tick kind 2 stand in for every set until
// the set's own kind has ticks.
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"

#include <array>
#include <memory>
#include <vector>

class CBidAskModeData;
class ChartQuickCodeMap;
class CBidAskChart;
class CBidAskQuoteTable;
class CBidAskSplitWnd;

class CBidAskPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CBidAskPaneWnd)
public:
    static constexpr int kModeNo = 7;
    static constexpr int kColumns = 13;
    static constexpr UINT kSplitId = 1;
    static constexpr UINT kPaneMenu = 8501;
    static constexpr UINT kCmdFreqFirst = 8512;    // 8512 101, 8513 105, 8514 115
    static constexpr UINT kCmdTypeFirst = 8515;    // 8515 .. 8524: chart types 1 .. 10
    static constexpr UINT kCmdToggleTitle = 7502;
    static constexpr UINT kCmdSettings = 6115;
    static constexpr int kFallbackKind = 2;
    using Row = std::array<int, kColumns>;

    CBidAskPaneWnd();
    ~CBidAskPaneWnd() override;

    // ---- the pane base's operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void DrawContent(CDC* pDC, int scale) override;
    // The pane into a DC through the program's shared memory DC: the title,
    // then each part at its place in the pane (offset 1) or at the origin
    // (offset 0). Print is the same.
    void DrawToDC(CDC* pDC, BOOL offset);
    void Print(CDC* pDC, BOOL offset) { DrawToDC(pDC, offset); }
    void DrawPaneInto(CDC* pDC, BOOL offset, int scale);
    void ApplyModeData(CModeData* data) override;
    // The pane base's drawing-tool hand-over; the chart is repainted while
    // the data window tool (13) is the current one.
    void OnPaneActivate(BOOL active) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    // Hiding the pane's tab drops the subscription; showing it again
    // subscribes and rebuilds the rows from the ticks.
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    CWnd* GetToolWnd() override;
    BOOL RunQuickCode(const CString& code) override;
    BOOL WantsMessage(MSG* pMsg) override;

    CBidAskModeData* GetSettings() const;
    CBidAskSplitWnd& GetSplit() { return *m_split; }
    CBidAskChart* GetChart() const;
    CBidAskQuoteTable* GetTable() const;
    // The class of split part i: 0 the chart, 1 the table, else none.
    static CRuntimeClass* GetPartClass(int i);
    BOOL IsMenuOpen() const { return m_menuOpen; }
    // While the context menu or the settings sheet is open.
    BOOL IsMenuOrDialogOpen() const { return m_menuOpen || m_settingsOpen; }

    // ---- data sets and rows ----
    // The data sets of a DataType: 0 gives [0]; otherwise each non-zero
    // decimal digit, from the units digit on, adds the set (units 4, tens 3,
    // hundreds 2, thousands 1, ten-thousands 0).
    static std::vector<int> DataSetsOf(int dataType);
    void SetDataTypes(int dataType);
    const std::vector<int>& GetDataSets() const { return m_sets; }
    // The tick kind of a data set (33 for any number other than 1 .. 4).
    static int KindForType(int set);
    // The kind a set is read from now (kind 2 under the fallback).
    int ReadKind(int set) const;
    BOOL HasDataType(int set) const;
    BOOL HasDataSet(int set) const { return HasDataType(set); }
    // The tick kind of a data set as the table measures its columns.
    static int GetTickKind(int set) { return KindForType(set); }
    BOOL IsFallback() const { return m_fallback; }
    // TRUE while the settings sheet runs.
    BOOL IsSettingsOpen() const { return m_settingsOpen; }

    BOOL Subscribe();
    CStockKey* GetStockKey() const { return m_key; }
    void RebuildRows();
    void UpdateLastRow();
    void BuildRow(int index);
    // The value of a row's column; QV_MISSING outside the table.
    int GetRowValue(int row, int column) const;
    int GetCell(int row, int column) const { return GetRowValue(row, column); }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    void ClearRows() { m_rows.clear(); }
    BOOL AnyCategoryTickUpdated() const;
    // Ends the fallback when a chosen set's own kind has ticks; TRUE when it
    // ended (the rows were rebuilt).
    BOOL LeaveFallback();

    // ---- what the pane reads of the statistics symbol (tests feed their own) ----
    virtual int TickCount(int kind) const;
    virtual int TickField(int kind, int index, int fid) const;
    // Whether there is a statistics symbol to read ticks from (its key).
    virtual BOOL HasTickSource() const { return m_key != nullptr; }

    // ---- settings ----
    // Takes the new settings into the current record and brings the pane and
    // its parts in line with what changed.
    BOOL ApplySettings(CBidAskModeData* current, const CBidAskModeData& fresh);
    // The stored frequency for a command (8512 .. 8514); FALSE when unchanged.
    BOOL SetFrequency(UINT id);
    // Shows or merges the chart and table as the settings ask.
    void ReconcileParts(BOOL oldChart, BOOL oldTable);
    // The first layout of the split window: the chart above the table in
    // the settings' shares of the height, or one of them alone.
    BOOL CreateSplitLayout();
    int GetTitleHeight();
    // The colour entry of the title text: 21, or 25 while the market's
    // exchange gives no real-time data.
    int GetTitleColorEntry() const;
    // The title line: the market and interval format with the chart type.
    CString GetTitleText();
    // The statistics symbol's position in its group of kind 4 (-1 none).
    int FindGroupPosition() const;
    // Places the split window below the title strip.
    void PlaceSplit();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnFontCommand(UINT id);
    void OnUpdateFontCommand(CCmdUI* pCmdUI);
    void OnChartType(UINT id);
    void OnUpdateChartType(CCmdUI* pCmdUI);
    void OnFrequency(UINT id);
    void OnUpdateFrequency(CCmdUI* pCmdUI);
    void OnRestorePage();
    // The main frame whose command routing ends at this pane; null outside one.
    CWnd* RoutingMainFrame();
    // Runs the settings sheet on a copy of the settings and takes it on OK.
    void OnSettings();
    LRESULT OnSetSymbol(WPARAM wParam, LPARAM);
    LRESULT OnToolMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorSchemeChanged(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnServiceNotify(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    // The sum of a field over the chosen sets at a tick (QV_MISSING when the
    // tick has no time or without settings).
    int SumField(int index, int field, int limitField) const;
    void ForgetKey();
    void RefreshData();
    void DrawTitle(CDC* pDC);

    CStockkeyPoolMgr m_pool;
    CStockKey* m_key = nullptr;
    BOOL m_subscribed = FALSE;
    BOOL m_menuOpen = FALSE;
    CBidAskSplitWnd* m_split;
    int m_dataType = 0;
    std::vector<int> m_sets{0};
    std::vector<Row> m_rows;
    BOOL m_fallback = FALSE;
    BOOL m_settingsOpen = FALSE;
    // The pane's quick codes (code set 5), made with the window.
    std::unique_ptr<ChartQuickCodeMap> m_quickCodes;
};
