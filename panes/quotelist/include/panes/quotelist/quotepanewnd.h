#pragma once
// The quote-list pane (mode 4): one symbol list shown as live quote rows in
// Row x Column quote grids, with the columns of a column set of the title
// library.
//
// Rows: the list's items in list order, with a caption row (list index
// 10000, 20000, ...) at the position of each heading of a user list. The
// grids are tiled left to right, top to bottom; grid i shows the rows that
// follow those of grid i - 1, so one screen is (grids x rows per grid) rows.
//
// Subscriptions: only the rows of a window three screens high around the
// screen (one screen above, the screen, one below) are subscribed, through
// the pane's own key pool; m_idTable maps their symbol ids to list indexes so
// that a quote notification reaches the one row of its symbol and nothing
// else. A hidden pane subscribes nothing.
//
// Live updates: a quote or tick of a symbol in the window has the engine
// refresh that row's cells; the grid repaints the cells that changed, and the
// frame manager's clock clears their highlights a second later. List and
// column-set changes (quote kinds 1, 2, 13, 14; session kind 3 sub-kinds 4
// and 5) reload the rows.
#include "pages/panewnd.h"
#include "panes/quotelist/quotegridwnd.h"

#include <memory>
#include <string>
#include <vector>

class CBackProcProgressDlg;
class CFontRef;
struct VDSBackProgress;
class CQuoteModeData;
class CQuoteTableModel;
class CQuoteTitleRef;
class CStockList;
class CStockTable;
class CStockkeyPoolMgr;

// One row of the pane in display order.
struct QuoteRowEntry {
    int listIndex = -1;   // item number; 10000 or more a caption row; negative empty
    int rowId = -1;       // position in the list's own order
    double sortValue = -2147483648.0;
    CString text;         // the symbol id
    CString sortText;     // the caption of a caption row
};

class CQuotePaneWnd : public CPaneWnd, public CQuoteGridOwner {
    DECLARE_DYNCREATE(CQuotePaneWnd)
public:
    CQuotePaneWnd();
    ~CQuotePaneWnd() override;

    // ---- base operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void ApplyModeData(CModeData* modeData) override;
    void SetSubscribed(BOOL active) override;
    void DrawBackground(CDC* pDC) override;
    void OnFontChanged() override;

    // ---- the grids' owner ----
    CQuoteTitleRef* GetTitleRef() override { return m_pTitle; }
    int GetSortField() override { return m_nSortField; }
    CQuoteTableModel* GetQuoteModel() override { return m_pTableModel.get(); }
    CFontRef* GetTextFont() override { return m_pTextFont; }
    CFontRef* GetDigitFont() override { return m_pDigitFont; }
    // The pane's settings (mode data of mode 4), or null.
    CQuoteModeData* GetQuoteModeData() override;
    CString GetRowMark() override;
    int GetLabelColorIndex(int field, int row) override;
    CStockKey* GetPoolKey(const CString& symbol) override;
    CStockKey* GetUnderlyingKey(const CString& symbol) override;
    BOOL IsInPage() override { return TRUE; }
    int GetPageSplitState() override { return CPaneWnd::GetPageSplitState(); }
    void OnLinkOpen(CStockKey* key, CStockList* list) override;
    void NotifyPageSymbol(const CString& symbol, int kind) override;

    // ---- rows, columns and subscriptions ----
    // The settings' list through the stock manager (a list id that no longer
    // exists becomes the default group); FALSE leaves no list.
    BOOL LoadList();
    // The settings' column set; FALSE leaves none. Sizes the width list.
    BOOL LoadTitle();
    void BuildRows();
    void RebuildRows();
    void ComputeFixedColumns();
    BOOL CreateGrids();
    // Tiles the grids over the client area; with `request` subscribes the
    // window around the screen.
    void LayoutPane(int cx, int cy, BOOL request);
    // Rows of one screen: grids x rows per grid.
    int GetRowsPerScreen();
    // Subscribes the rows from one screen above `firstRow` to one below;
    // with `refreshOnly` the engine's rows are kept and only refreshed.
    void RequestWindow(int firstRow, BOOL refreshOnly);
    void RebuildTableModel(int count, int start);
    // Scrolls the grids so that display row `row` is the first shown, and
    // subscribes the window around it.
    void ScrollToRow(int row);
    // Reloads list, rows and subscriptions (list changes).
    void ReloadList();
    // Reloads the column set (column-set changes); with `resetSort` the sort goes.
    void ReloadTitle(BOOL resetSort);
    // ---- sorting ----
    // A click on the header of a grid's column: none, largest first,
    // smallest first in turn.
    void OnHeaderClick(CQuoteGridWnd* grid, int column);
    // Sorts by `field` in `state` (0 list order, 1 largest first, 2 smallest
    // first) once the quote service has brought every listed quote up to date.
    BOOL RequestSort(int field, int state);
    void ApplySort(int field);
    int GetSortState() const { return m_nSortState; }
    // Applies a new settings record against the current one by difference.
    BOOL ApplyModeDataChange(CQuoteModeData* current, CQuoteModeData* next);

    // ---- what tests and the page read ----
    CStockList* GetStockList() const { return m_pStockList; }
    const std::vector<QuoteRowEntry>& GetRows() const { return m_rows; }
    int GetRowCount() const { return m_nRowCount; }
    int GetSubTitleRowCount() const { return m_nSubTitleRows; }
    // Rows the grids show: without caption rows when they are hidden.
    int GetShownRowCount() const;
    int GetGridCount() const { return static_cast<int>(m_grids.size()); }
    CQuoteGridWnd* GetGrid(int index) const;
    int GetFixedColumns() const { return m_nFixedCols; }
    int GetTopRow() const { return m_nTopRow; }
    // The list index of a subscribed symbol id, -1 when it is not subscribed.
    int LookupSubscribed(const char* id) const;
    const CString& GetSubscribedCodes() const { return m_strWindowCodes; }
    CStockkeyPoolMgr* GetPool() const { return m_pool.get(); }

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnBackProcAnswer(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Kinds 3-6 and 25: the changed list indexes' rows are refreshed.
    void UpdateRows(int kind, LPARAM data, const CUIntArray& changed);
    // Refreshes one row's cells and repaints the changed ones; TRUE when shown.
    BOOL UpdateOneRow(int listIndex, CStockKey* key);
    void PassRowsToGrids();
    void PassSettingsToGrids(BOOL all);
    void LoadFonts();
    void DestroyGrids();
    void DropSubscriptions();
    QuoteDisplayRowList DisplayRows() const;
    void ComputeSortKey(QuoteRowEntry& row, int field);
    static double SortValueOf(CStockKey* key, int field, int value, const CString& text);
    void OnBackProgress(const VDSBackProgress& progress);
    void RestoreListOrder();
    void SortRanges(int state, bool textColumn);

    std::unique_ptr<CQuoteTableModel> m_pTableModel;
    CStockList* m_pStockList = nullptr;
    CQuoteTitleRef* m_pTitle = nullptr;
    std::vector<QuoteRowEntry> m_rows;
    int m_nRowCount = 0;
    int m_nSubTitleRows = 0;
    std::unique_ptr<CStockTable> m_idTable;
    std::unique_ptr<CStockkeyPoolMgr> m_pool;
    int m_nQuoteListHandle = 0;
    CString m_strWindowCodes;
    std::vector<CQuoteGridWnd*> m_grids;
    int m_cxClient = 0;
    int m_cyClient = 0;
    int m_nSortField = -1;
    int m_nSortState = 0;
    int m_nPrevSortField = -1;
    int m_nPrevSortState = 0;
    int m_hBackProc = 0;
    int m_nProgressState = 888;
    bool m_bSortResultReady = false;
    std::unique_ptr<CBackProcProgressDlg> m_pProgressDlg;
    int m_nTopRow = 0;
    int m_nFixedCols = 2;
    bool m_bShowSubTitle = true;
    bool m_bQuoteArrived = false;
    bool m_bShown = true;
    CFontRef* m_pTextFont = nullptr;
    CFontRef* m_pDigitFont = nullptr;
};
