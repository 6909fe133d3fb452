#pragma once
// The sector pane's two index information windows and their member list.
//
// `CSectorIdxInfo` lists the member symbols of one index symbol (read from
// the index's data item 37 or 38 through the quote service's base
// attributes) as a live quote table: an embedded list window
// (`CSectorIdxListWnd`, 8889), a tab strip of column sets below it (8891)
// and a flat scroll bar on the right when the rows do not fit (8890). The
// window owns the data: member ids, its quote pool, the quote-table model,
// the derived-value cache and the list of every member's own constituents.
// `CSectorIdxInfoFI`, the upper window, lists the members of the pane's
// current sector; its selected row is the index of the plain lower window,
// which the pane reloads whenever that selection changes.
//
// Selection, top row and sort of each window are kept in the pane's settings
// (entries 1 and 2 of ActiveSymbolID, ScreenStart, SortFieldId, SortState),
// the column set as CSTabType and FITabType. The pane creates both windows
// in its right-hand column and shows them on its ShowIdxInfo switch.
#include "dizi/flatscrollbar.h"
#include "dizi/qvcolortabctrl.h"
#include "panes/tick/related/symbolpoolgridwnd.h"
#include "qvstock/stockkey.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CDerivedValueCache;
class CQuoteTableModel;
class CSectorIdxInfo;
class CSectorModeData;
class CSectorPaneWnd;
class CStockList;

// The index list's column-set tabs.
class CSectorIdxTabCtrl : public CQVColorTabCtrl {
public:
    // Three tabs (62694-62696) or, for the upper window, two (62696, 62698).
    void Fill(BOOL three);
};

// The member list: a symbol-pool grid in the sector pane's fonts that keeps
// its sort per window and hands sort and scroll position to its information
// window, with two derived columns (159 and -1034).
class CSectorIdxListWnd : public CSymbolPoolGridWnd {
public:
    static constexpr int kDerivedShare = 159;
    static constexpr int kDerivedChange = -1034;

    CSectorIdxListWnd();
    ~CSectorIdxListWnd() override;

    void SetOwnerWnd(CWnd* owner) { m_owner = owner; }
    CWnd* GetOwnerWnd() const { return m_owner; }
    void SetUpDownSymbol(int on) { m_upDown = on; }
    int GetUpDownSymbol() const { return m_upDown; }

    BOOL SetDefaultColumns(const CUIntArray& widths);
    BOOL SetColumns(const CUIntArray& widths, const CStringArray& titles);
    void ClearColumnFields();
    int FindColumnOfField(int field) const;
    int FindDisplayRow(int modelRow) const;
    CStockKey* GetStockKeyOf(const CString& id) const;
    // The field of the sort column; 0 without one.
    int GetSortFieldIdOfColumn() const;
    void ResetDerivedTexts(BOOL prime);
    void MarkDerivedChanges();
    BOOL UpdateDerivedText(CStockKey* key, int field);
    CString GetDerivedText(int field, CStockKey* key) const;
    static CString GetDerivedFieldText(CStockKey* key, int field);
    // Forgets the column sorted last and every column's state.
    void ResetSortStates();
    // Sorts by the current column and state, keeping the selection.
    void ApplySort();
    int GetLastSortedColumn() const { return m_lastSorted; }

    // ---- the base's steps ----
    void SetTopRow(int row) override;
    void SortByClickedColumn() override;
    void SaveSortState(int subMode) override;
    void LoadSortState(int& column, int& order, int subMode) override;
    void SetSortState(int column, int order) override;
    // One record per model row: every column's field, sort value and text
    // (derived columns from their own texts; a row without key keeps the
    // previous row's scale).
    void BuildSortBuffer() override;
    int MeasureColumnWidth(int field, const CString& text) override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // TRUE when the point lies on the row mark and name caption of a shown
    // row's name cell (the hover link).
    BOOL HitNameText(CPoint point, const RECT& cell, int row);
    // The change highlight of a derived cell (until its end, whole seconds).
    BOOL IsDerivedMarked(const CString& id, int field) const;
    // Ends the derived highlights whose end lies before `now`; TRUE when one
    // of a shown row ended (that row is repainted).
    BOOL ExpireDerivedMarks(long long now);

    CSectorModeData* GetModeData() const;
    CSectorPaneWnd* GetSectorPane() const;

protected:
    CModeData* GetFontModeData() const override;
    BOOL GetOwnSortCell(CStockKey* key, int field, double& value, CString& text) override;
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMouseLeave();
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CSectorIdxInfo* Info() const;
    void DrawDerivedCell(CDC* dc, CFontRef* font, CStockKey* key, const RECT& rect, int field);
    void ClearShownDerivedMarks();

    CWnd* m_owner = nullptr;
    int m_upDown = 1;
    int m_lastSorted = -1;
    std::map<CString, CString> m_texts159;
    std::map<CString, CString> m_texts1034;
    // Highlight ends (whole seconds) of the derived cells: symbol id to the
    // end of field 159 and of field -1034 (0: none).
    std::map<CString, std::array<long long, 2>> m_derivedMarks;
};

class CSectorIdxInfo : public CWnd {
public:
    static constexpr UINT kListId = 8889;
    static constexpr UINT kScrollId = 8890;
    static constexpr UINT kTabId = 8891;
    static constexpr UINT kTimer = 1;
    static constexpr int kTabHeight = 18;
    static constexpr int kScrollWidth = 16;

    CSectorIdxInfo();
    ~CSectorIdxInfo() override;

    // ---- overridable steps ----
    virtual void PaintBackground(CDC*) {}
    virtual void PaintOverlay(CDC*) {}
    virtual void PaintContent(CDC*) {}
    virtual void Print(CDC* dc, int scale);
    virtual CSectorModeData* GetModeData() const;
    virtual void Activate(BOOL on);
    virtual void OnColorSetChange();
    virtual void Relayout();
    virtual void OnQuoteNotify(UINT kind, LPARAM data);
    virtual void SaveTopRow(int row);
    virtual int GetSavedTopRow() const;
    virtual void SetupTabs(BOOL showTabs);
    virtual CStockKey* GetSelectedKey() const;
    virtual void SaveActiveSymbol(const CString& id);
    virtual void SaveSort(int field, int state);
    virtual void OnActiveSymbolChanged(const CString& id);
    virtual void RestoreSelection();
    virtual void RestoreSort();
    virtual int BuildColumns();
    virtual void OnTabChanged();
    virtual CStockKey* GetIndexKey() const;
    virtual void GetColumnTitles(CStringArray& titles, int tabType) const;
    virtual BOOL LoadMembers(CStockKey* index);

    // ---- what the pane calls ----
    void SelectTab(int type);
    void SetShowHeader(BOOL show);
    void SetShowUpDownSymbol(BOOL show);
    void Reload();
    void SetLive(BOOL live);
    void SelectSymbol(const CString& id);
    void ResetAndRefresh();
    void MarkPageModified(int level);

    // ---- state ----
    int GetTabType() const { return m_tabType; }
    void SetTabType(int type) { m_tabType = type; }
    BOOL IsReady() const { return m_ready; }
    BOOL IsShowingTabs() const { return m_showTabs; }
    const std::vector<CString>& GetMemberIds() const { return m_members; }
    int GetTopRow() const { return m_topRow; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetSortField() const { return m_sortField; }
    const CString& GetActiveSymbol() const { return m_activeSymbol; }
    int GetColumnCount() const { return static_cast<int>(m_fields.size()); }
    int GetColumnField(int i) const { return m_fields[static_cast<size_t>(i)]; }
    const CUIntArray& GetColumnWidths() const { return m_widths; }
    CSectorIdxListWnd& GetList() { return m_list; }
    CSectorIdxTabCtrl& GetTabCtrl() { return m_tabs; }
    CFlatScrollbar& GetScrollBar() { return m_scroll; }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    CQuoteTableModel* GetModel() const { return m_model.get(); }
    CStockList* GetConstituentList() const { return m_constituents; }
    const std::map<CString, int>& GetConstituentTable() const { return m_constituentTable; }
    BOOL NeedsScrollBar(int height);

    // The constituent ratio of a key: its stock value over the sum of field
    // 52 of its constituents; missing (and "--") when any is missing.
    static int ComputeRatio(CStockList* list, const std::map<CString, int>& table, CStockKey* key, CString& text);
    // The text of a derived field (159, -1034) of a key; "--" and the
    // missing value otherwise.
    int GetDerivedText(CStockKey* key, int field, CString& text) const;

protected:
    // The settings slot of the stored selection, top row and sort: 2 for a
    // column set of the lower window, 1 otherwise.
    virtual int SettingsSlot() const { return m_tabType != 0 ? 2 : 1; }
    virtual int MembersItem() const { return m_tabType == 0 ? 37 : 38; }
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data);
    void OnTabCommand();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    CSectorPaneWnd* Pane() const;
    void Load(BOOL applyColumns);
    void Rebuild();
    void Subscribe();
    void BuildConstituentList();
    void IndexConstituents();
    void BuildModel();
    void ApplyColumns(BOOL full);
    void Refresh(BOOL resubscribe);
    void ReapplySort();
    void LayoutColumns();
    void LayoutWindows(int cx, int cy);
    void SyncList();
    void ClampTopRow(int height);
    int VisibleRows(int height);
    int GetRowHeight();
    void MeasureTitleWidths();
    int MeasureColumn(int i);
    void FitCheck();
    void SelectScreenRow(int row);
    void ScrollTo(int top);
    CString SelectedId() const;
    BOOL HasDerivedColumn() const;
    CString JoinedMembers() const;

    CSectorIdxListWnd m_list;
    CSectorIdxTabCtrl m_tabs;
    CFlatScrollbar m_scroll;
    CStockkeyPoolMgr m_pool;
    std::unique_ptr<CQuoteTableModel> m_model;
    std::unique_ptr<CDerivedValueCache> m_cache;
    CStockList* m_constituents = nullptr;
    std::map<CString, int> m_constituentTable;
    std::vector<CString> m_members;
    std::map<CString, int> m_rowMap;
    CUIntArray m_widths;
    std::vector<int> m_fields;
    int m_quoteList = 0;
    int m_topRow = 0;
    int m_selectedRow = 0;
    int m_tabType = 1;
    int m_ticks = 2;
    int m_sortField = -1;
    CString m_activeSymbol;
    BOOL m_ready = FALSE;
    BOOL m_widthCheck = TRUE;
    BOOL m_showTabs = FALSE;
    BOOL m_showHeader = TRUE;
    BOOL m_showUpDown = TRUE;
    BOOL m_enter = FALSE;
    std::map<CString, CString> m_memberTexts;
    CObject* m_settingsOwner = nullptr;
};

class CSectorIdxInfoFI : public CSectorIdxInfo {
public:
    CSectorIdxInfoFI();

    void OnQuoteNotify(UINT kind, LPARAM data) override;
    void SetupTabs(BOOL showTabs) override;
    void OnActiveSymbolChanged(const CString& id) override;
    int BuildColumns() override;
    void OnTabChanged() override;
    CStockKey* GetIndexKey() const override;
    void GetColumnTitles(CStringArray& titles, int tabType) const override;

protected:
    int SettingsSlot() const override { return 1; }
    int MembersItem() const override { return 37; }
};
