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
#include "common/symbol/symbolorderdlg.h"
#include "pages/view/panewnd.h"
#include "panes/quotelist/autosortrequestmgr.h"
#include "panes/quotelist/quotegridwnd.h"
#include "common/paint/quotetablemodel.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CColorSet;
class CQuoteSortProgressDlg;
class CConditionSetDlg;
class CEffectChartWnd;
class CQVCustomizeComboBox;
class CQuoteColButton;
class CFlatScrollbar;
class CQVToolTip;
class CQVTwoStateBtn;
class CFontRef;
struct VDSBackProgress;
class CQuoteModeData;
class CQuoteTableModel;
class CDerivedValueCache;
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

// A cue of one cell: the colour entry it is painted in (20, the background,
// for none), the second from which it may end, and whether it shows.
struct CueState {
    int colour = 20;
    std::time_t until = 0;
    bool flash = false;
};

// A row's message (the message column): when it was set (plus a second),
// the alert tick's value, whether it is new, its colour entry, the alert
// list it came from and its text (empty once it expired).
struct AlertText {
    std::time_t time = 0;
    int value = static_cast<int>(0x80000000u);
    bool fresh = false;
    int colour = 20;
    CString alertId;
    CString text;
};

// The open, high, low and last price (quote fields 7, 8, 9 and 48) of a row
// as last seen; QV's missing value (0x80000000) where a field has none.
struct PriceSnapshot {
    int values[4] = {static_cast<int>(0x80000000u), static_cast<int>(0x80000000u), static_cast<int>(0x80000000u),
                     static_cast<int>(0x80000000u)};
    bool operator==(const PriceSnapshot& o) const {
        return values[0] == o.values[0] && values[1] == o.values[1] && values[2] == o.values[2] &&
               values[3] == o.values[3];
    }
};

class CQuoteModeData;

// Width of a cell text of a field, before the 4 pixels of margin. `measure`
// (face, text) gives a text's width: face 0 the text font, 1 the digit font,
// 2 the face the cell is drawn in.
int QuoteCellWidth(int field, const CString& text, const CQuoteModeData* data,
                   const std::function<int(int, const CString&)>& measure);

class CQuotePaneWnd : public CPaneWnd, public CQuoteGridOwner, public IQuoteSortSink, public CSymbolListEditor {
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
    int GetLabelColorEntry(int field, int row) override;
    CStockKey* GetPoolKey(const CString& symbol) override;
    // While a trade repaints its row, a stacked column whose first field is
    // 51 (the trade's volume) shows that field whatever row is shown.
    BOOL HasSpanningField51() override { return m_bRowRepaint; }
    BOOL UsesPriceOnUpdate(int column) const;
    CStockKey* GetUnderlyingKey(const CString& symbol) override;
    // Hover links work while the pane sits in a page's pane frame and the
    // page shows no drag cursor (the link dialog's).
    BOOL IsInPage() override { return GetPaneFrame() != nullptr; }
    BOOL GetDragCursor(HCURSOR& cursor) override { return CPaneWnd::GetDragCursor(&cursor) && cursor; }
    using CPaneWnd::GetDragCursor;
    // A press on a symbol link: the page is told the symbol (its linked
    // panes follow); the warrant analysis also marks it on its chart.
    void OnSymbolNotify(const CString& symbol, int kind, int flag, const CString& text, int value) override;
    int GetPageSplitState() override { return CPaneWnd::GetPageSplitState(); }
    void OnLinkOpen(CStockKey* key, CStockList* list) override;
    // A right click on a row's symbol link: the row's symbol menu (add the
    // symbol to a list, edit a user list, send the symbol), for the
    // underlying symbol on field 208.
    void OnSymbolContextMenu(CWnd* wnd, CPoint client, int row, CPoint screen, int field) override;
    const CString& GetMenuSymbol() const { return m_strMenuSymbol; }
    // The symbol of the last symbol menu, waiting to be offered to a list.
    void SetMenuSymbol(const CString& text) { m_strMenuSymbol = text; }
    // A symbol whose key the pane holds becomes the pane's current symbol.
    void SelectMenuSymbol(const CString& text);
    // The waiting menu symbol offered to a symbol list (the library's add
    // dialog), then no longer waiting; FALSE (nothing shown) without one.
    BOOL OfferAddMenuSymbol();
    // The symbol menu of `symbol` at a screen point (also for message 0x64a7);
    // with `waiting` the symbol waits for the menu's 6118.
    void ShowSymbolMenu(const CString& symbol, CPoint screen, BOOL waiting);
    // The list position and row of the open symbol menu (-1 for none).
    int GetMenuListIndex() const { return m_nMenuListIndex; }
    void SetMenuListIndex(int index) { m_nMenuListIndex = index; }
    // 0x64a6 (wParam: symbol text): a symbol of the pane opens its symbol page.
    LRESULT OnOpenSymbol(WPARAM wParam, LPARAM lParam);
    // 0x64a7 (wParam: symbol text, lParam: screen x and y, signed 16 bits).
    LRESULT OnSymbolMenuAt(WPARAM wParam, LPARAM lParam);
    void NotifyPageSymbol(const CString& symbol, int kind) override;
    // Order entry from a double click on a price cell (the main frame's).
    BOOL OpenOrderEntry(CStockKey* key, int field, BOOL probe) override;
    // The selected row's symbol (the linked panes follow it).
    BOOL GetSymbolID(CString& id) override;

    // ---- rows, columns and subscriptions ----
    // The settings' list through the stock manager (a list id that no longer
    // exists becomes the default group); FALSE leaves no list.
    BOOL LoadList();
    // The settings' column set; FALSE leaves none. Sizes the width list.
    BOOL LoadTitle();
    void BuildRows();
    // The rows built again from the list: with `keepOrder` in the saved
    // order (when it fits the rows), else sorted again when a sort is set.
    void RebuildRows(BOOL keepOrder = TRUE);
    // The list's rows anew in list order (hidden caption rows last).
    void RebuildRowsInListOrder();
    void MoveHiddenCaptionRowsLast();
    // The unscrolled columns (2 for a code and a name column, else 1), and
    // the settings' first scrolling column kept inside the set.
    void ComputeFixedColumns();
    // The first scrolling column of the set: 0 for fewer than two columns,
    // 2 after a code and a name column, else 1.
    int DefaultFirstScrollColumn() const;
    BOOL CreateGrids();
    // Tiles the grids over the client area; with `request` subscribes the
    // window around the screen.
    void LayoutPane(int cx, int cy, BOOL request);
    // The grids, the scroll bar and the buttons alone placed for the client
    // size, below the title bar and the warrant panel as they stand (after
    // a column fitting, a new grid order).
    void LayoutGrids(int cx, int cy);
    // Rows of one screen: grids x rows per grid.
    int GetRowsPerScreen();
    // LayoutGrids' steps: the grid area, the screen start, the scroll bar,
    // the column buttons, the strip's buttons and the tiles; `applyPanel`
    // also places the warrant panel and chart.
    void PlaceGrids(int cx, int cy, BOOL applyPanel);
    // Whether a grid shows every column of the set side by side.
    BOOL AllColumnsFit(CQuoteGridWnd* grid) const;
    // Subscribes the rows from one screen above `firstRow` to one below;
    // with `refreshOnly` the engine's rows are kept and only refreshed.
    void RequestWindow(int firstRow, BOOL refreshOnly);
    void RebuildTableModel(int count, int start);
    // Scrolls the grids so that display row `row` is the first shown, and
    // subscribes the window around it.
    void ScrollToRow(int row);
    // Reloads list, rows and subscriptions (list changes): with `resetSort`
    // the sort goes and row 0 is selected (else the settings' symbol stays
    // selected), with `syncSymbol` the linked panes take the selection, with
    // `sortAgain` a set sort is applied to the new rows.
    void ReloadList(BOOL resetSort = FALSE, BOOL syncSymbol = FALSE, BOOL sortAgain = TRUE);
    // 0x605: the quotes of the rows in view (and of their underlyings and
    // related listings) asked for again, the cells recomputed.
    LRESULT OnRefreshQuotes(WPARAM wParam, LPARAM lParam);
    // 0x608 (lParam: the text form of a list id): the pane shows that list.
    LRESULT OnSetListText(WPARAM wParam, LPARAM lParam);
    // Timer 1: the columns widened to their texts while the settings fit
    // the widths by themselves, on every third tick after a change.
    void OnAutoWidthTick();
    static constexpr UINT_PTR kAutoWidthTimer = 1;
    BOOL IsConnected() const { return m_bConnected; }
    // Reloads the column set (column-set changes); with `resetSort` the sort goes.
    void ReloadTitle(BOOL resetSort);
    // ---- navigation ----
    // Whole rows one grid shows (R), and the last shown row.
    int GetRowsPerGrid();
    int GetLastRow() const { return GetShownRowCount() - 1; }
    // Whether every shown row fits on one screen.
    BOOL RowsFit();
    // A start row clamped so that a full screen is shown while the list is
    // longer than one (0 when nothing is left to show).
    int ClampScreenStart(int start);
    // Each grid's first row and cursor from the screen start and the selection.
    void UpdateGrids();
    // Selects row `position` of grid `gridIndex` (a click); FALSE beyond the rows.
    BOOL SelectRow(int position, int gridIndex);
    // Selects display row `row` (a symbol row), scrolling it into view.
    void SelectDisplayRow(int row);
    // Keeps the selection on a symbol row, stores it as the settings' active
    // symbol, marks the page changed and passes the symbol to the linked panes.
    void NotifySelection(BOOL notifyPage, BOOL sync);
    // A row's symbol was activated (selected by the user; `flag` whether the
    // selection moved): the linked panes follow it unless the symbol is
    // locked. A pane outside a page gives it another use. TRUE when taken.
    virtual BOOL ActivateSymbol(const CString& symbol, int flag);
    // The selected display row, -1 for none; the grid showing it, -1 for none.
    int GetSelectedRow() const { return m_nCurRow; }
    int GetCursorGrid() const { return m_nCurGrid; }
    CFlatScrollbar* GetScrollBar() const { return m_pScrollBar.get(); }
    // The row's symbol (empty for a caption row or none).
    CString SymbolOfRow(int row) const;
    int FindSymbolRow(const CString& symbol) const;
    // One page down from the timer of the cycle mode.
    void OnCycleTick();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    LRESULT OnSelectSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectShownSymbol(WPARAM wParam, LPARAM lParam);
    // ---- grid tiles (quotepanewnd_tiles.cpp) ----
    // Grid i shows the rows from the first shown row + i x R. The settings'
    // grid order places the grids: set, row by row (tile (r, c) is grid
    // c + r x Column); clear, column by column (grid r + c x Row).
    BOOL IsRowByRowOrder();
    // The grid of tile (row, column), -1 outside the tiles.
    int GridOfTile(int row, int column);
    // The tile of grid `index`; FALSE (and -1, -1) for no such grid.
    BOOL TileOfGrid(int index, int& row, int& column);
    // Tiles of (width / Column) x (height / Row) from the top of `area`,
    // each grid 2 pixels smaller (the lines between the grids).
    void TileGrids(int width, int height, const CRect& area, CQuoteModeData* data);
    // The tile after (before) the selected grid's, row by row: its grid,
    // and -1 (row and column -1) past the last (first) tile.
    int NextGridIndex(BOOL forward, int& row, int& column);
    // The same from the tile of grid `index`.
    int NextTile(int index, BOOL forward, int& row, int& column);
    // Column-by-column order: from the selected grid's tile, the next
    // column (past the last, the next row from column 0), then the rows
    // below, each from that column on (backward: to the left and up); the
    // first grid that shows a symbol row. FALSE when none.
    BOOL FindGridWithRows(BOOL forward, int& index);
    // Whether grid `index` shows at least one symbol row.
    BOOL GridHasRows(int index);
    // Left and Right: the row at the selection's place in the next
    // (previous) grid that has rows, by the grid order; -1 when there is
    // none or that place holds no symbol row.
    int SideGridRow(BOOL forward);
    // Down at a grid's end, Up at its top: the first row of the next grid
    // (the last row of the previous one) that has rows, grids taken down
    // each column and then the next column; -1 when there is none.
    int NeighbourGridRow(BOOL forward);
    // The selection moved there; FALSE (unchanged) when there is none.
    BOOL MoveToNeighbourGrid(BOOL forward);
    // Whether the grid stands at the last (first) tile of the column order.
    BOOL IsLastTileInColumnOrder(int index);
    BOOL IsFirstTileInColumnOrder(int index);
    // ---- menus and commands ----
    // The pane menu (resource 8101) or, on a grid's header, the header menu
    // (8151 with the fields to insert); the chosen command goes to the pane.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // The items of the pane menu by position, among its first `ownItems`:
    // in the warrant analysis (ShowType 2) all but 4, 9, 10, 11, 22 and 23
    // are disabled; else 1 and 3 need heading rows and 7 symbol rows.
    void EnablePaneMenu(CMenu* popup, int ownItems);
    void DisableMenuPosition(CMenu* popup, int position);
    // The pane's menu filter: the base's, then in the warrant analysis the
    // area's copy (6113) and paste (6114) leave the menu.
    void TrimMenuForSimpleMode(CMenu* menu) override;
    // Items disabled by position stay disabled while the menu shows; the
    // area's copy and paste go on to the page view.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // 8009 and 8010: the grids numbered row by row or column by column.
    void OnGridOrder(UINT id);
    void OnUpdateGridOrder(CCmdUI* pCmdUI);
    BOOL BuildHeaderMenu(CMenu& menu);
    int GetHeaderColumn() const { return m_nHeaderCol; }
    void SetHeaderColumn(int column) { m_nHeaderCol = column; }
    // A field list with `field` inserted after `column` (appended after the
    // last column, beyond the set and for a set of one column), and without
    // `column` (never the first).
    static CString InsertFieldText(const CString& list, int column, int field);
    static CString RemoveColumnText(const CString& list, int column);
    // Replaces the fields of the pane's column set (a user's set), saves the
    // user's sets and tells the windows; FALSE when nothing changed.
    BOOL ChangeColumnSet(const CString& fieldList);
    BOOL CanEditColumnSet();
    void OnAddField(UINT id);
    void OnRemoveColumn();
    void OnGridColumns(UINT id);
    void OnUpdateGridColumns(CCmdUI* pCmdUI);
    void OnToggleSubTitle();
    void OnPartialSort(UINT id);
    void OnToggleFlag(UINT id);
    // Automatic paging on or off: timer 8060 runs every CycleTime seconds
    // while it is on, the cycle button shows the state, the page is changed.
    void SetAutoPaging(BOOL on);
    void OnUpdateViewCmd(CCmdUI* pCmdUI);
    void OnScrollColumns(UINT id);
    void OnFontSize(UINT id);
    void OnFitColumns();
    // Column widths from the headers and the cells in view; with `force` a
    // column may also become narrower.
    // TRUE when a width changed.
    BOOL FitColumns(BOOL force);
    int MeasureColumn(int column, CDC* dc);
    // A border double-click: the column as wide as the widest header and
    // cell text of each of its field rows, in the settings and every grid.
    void FitColumn(int column);
    // A column border dragged to a new width: the width goes to every grid
    // and the settings and stays until the columns are fitted again.
    void ApplyResizedColumn(int column, int width);
    BOOL IsColumnDragging() const { return m_bColumnDrag; }
    BOOL HasHandSizedColumns() const { return m_bHandSized; }
    // The width of a column's headers (the message column's title), with
    // the row mark in the first column and the sort mark.
    int GetHeaderWidth(int column, CDC* dc);
    // The width a cell text of a field needs in its column.
    int CellTextWidth(int column, int field, const CString& text, CDC* dc);
    // The width list sized to the column set (one more in the message
    // column's mode) and handed to the grids, then the columns fitted.
    void ApplyColumnWidths();
    // Widens the columns (never narrows) to their headers and the widest
    // texts by field of the rows just loaded, the message column to the
    // messages of the rows in view. Nothing while the widths are still to
    // be fitted (a first or last column-set width of 0).
    void FitColumnWidths(const std::map<int, CString>& texts);
    // The set's fields of every row (all) or of the selected row, written to
    // a workbook (fields 253 and 126 left out); a failure is shown.
    BOOL ExportToSpreadsheet(BOOL all);
    void OnExport(UINT id);
    void OnAddToList();
    // 6123: the main frame's typed symbol into this user list (else as 6118).
    void OnAddFrameSymbol();
    void AddSymbolCommand(BOOL frameSymbol);
    // The symbol 6118 offers to a list: the symbol at the open symbol menu's
    // list position (its underlying from a link of field 208), else the
    // selected row's. A selected column that shows field 208 in one of its
    // field rows has the underlying's quote checked instead of the row's;
    // empty when the quote checked is not valid yet.
    CString SymbolToOffer();
    // Whether the selected grid's clicked column is a column of the set, and
    // whether it shows `field` in one of its three field rows.
    BOOL HasSelectedColumn();
    BOOL SelectedColumnShowsField(int field);
    // 6204/6205: the previous/next symbol, as the Up/Down keys.
    void OnSymbolStep(UINT id);
    void OnUpdateSymbolStep(CCmdUI* pCmdUI);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnRestorePages();
    // The settings dialog (6115) on a copy of the settings, applied on OK.
    void OnSettings();
    // The settings may be opened once the column set is loaded.
    BOOL CanOpenSettings(BOOL proposed) override;
    void OnEditList();
    void OnDeleteKey();
    // ---- the list-edit dialog's operations (a user list) ----
    CWnd* GetListWnd() override { return this; }
    int GetListRowCount() override { return GetShownRowCount() - (m_bShowSubTitle ? m_nSubTitleRows : 0); }
    void SelectPrevRow(CString& current, BOOL& atTop, BOOL& atBottom) override;
    void SelectNextRow(CString& current, BOOL& atTop, BOOL& atBottom) override;
    void DeleteCurrentSymbol(CString& current, BOOL& atTop, BOOL& atBottom) override;
    void MoveCurrentSymbolUp(CString& current, BOOL& atTop, BOOL& atBottom) override;
    void MoveCurrentSymbolDown(CString& current, BOOL& atTop, BOOL& atBottom) override;
    void InsertSymbolAtCurrent(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) override;
    void InsertSymbolAfterCurrent(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) override;
    void ReplaceCurrentSymbol(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) override;
    // Whether the selected row is the first and the last symbol row.
    void GetMoveLimits(BOOL& atTop, BOOL& atBottom) const;
    BOOL IsUserList();
    // ---- the title bar ----
    // Its height: the list combo's or the text font's + 4; 0 while hidden
    // (unless `always`) and for a list made of a text.
    int GetTitleBarHeight(BOOL always);
    BOOL CreateTitleBar();
    void ApplyTitleColours();
    // The list combo: the user's lists of the list's kind, or the market
    // group that holds the list followed by its groups.
    void FillListCombo();
    // Whether list changes go on to the main frame's list selectors: set
    // while a group of the settings' chosen groups of the user's or the
    // trade service's lists (kinds 1 and 6) has no list yet.
    BOOL IsNotifyPage() const { return m_bNotifyPage; }
    void UpdateNotifyPage();
    CQVCustomizeComboBox* GetListCombo() const { return m_pListCombo.get(); }
    // The list of combo entry `item` becomes the pane's (and its group's).
    void ChooseListItem(int item);
    void OnListChosen();
    void LayoutTitleBar(int cx);
    void DrawTitleBar(CDC* pDC);
    const CRect& GetListLabelRect() const { return m_rcListLabel; }
    const CRect& GetTitleLabelRect() const { return m_rcTitleLabel; }
    // The list label edits the user's list groups, the column-set label the set.
    void OnTitleBarClick(CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    // The pane-frame caption: the list's name, a blank and the mode's name
    // (the mode's name alone when the list has none).
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    // The caption of the shown list by its kind (a user or trade-service
    // list's name, a group's name, every symbol, or the default list).
    CString GetListCaption();
    // The name of the settings' list by its kind; the default list's name
    // for an unknown kind or a list without a name.
    CString GetListName();

    // ---- the group combo (quotepanewnd_groups.cpp) ----
    // The list id of the settings: theirs of `index` (1 checks that the
    // list still exists), always the unchecked one (0) while the list is a
    // trade service's (kind 6), whose lists come with the service's login.
    // Null without settings.
    virtual CListID* GetListID(CModeData* data, int index);
    // The groups the settings chose (SelectedGroup over GroupType and
    // GroupID), in that order, as the entries of combo 1275; the entry of
    // the list's group is selected. When the list is in none of them, the
    // first entry is selected and the settings take that group's first
    // list. FALSE without settings, list, list manager, chosen groups or
    // entries.
    BOOL FillGroupCombo();
    // Group id -> name of the market groups (1), the special groups (3) and,
    // with the user feature "BRV01", the groups of kind 101.
    void LoadGroupNames();
    // The position in SelectedGroup of a chosen group of `kind` (and, for a
    // named group, of id `groupId`, case ignored); -1 and FALSE for none.
    BOOL FindSelectedGroup(int kind, const CString& groupId, int& index);
    // Whether the pane's page is a warrant page (its name holds "Warrant").
    BOOL IsWarrantPage();
    // A list id text split at its first ",": the group id before it, the
    // sub-group id after it (empty without ",").
    static void SplitGroupText(const CString& text, CString& groupId, CString& subGroupId);
    // Whether the groups of two settings records differ.
    static BOOL GroupSettingsDiffer(CQuoteModeData& before, CQuoteModeData& after);
    // The id text of the first list of a group: the first list of the
    // family for kinds 1 and 6, else the group id, "," and the id of its
    // first sub-group; empty when the group has none.
    CString FirstListOfGroup(int kind, const CString& groupId);
    // The group of combo entry `item` becomes the pane's list (the page's
    // panes and the main frame told).
    void ChooseGroupItem(int item);
    void OnGroupChosen();
    CQVCustomizeComboBox* GetGroupCombo() const { return m_pGroupCombo.get(); }
    const std::map<CString, CString>& GetGroupNames() const { return m_groupNames; }
    static constexpr UINT kGroupComboId = 1275;

    // ---- the stacked field rows of the column set ----
    // Timer 8061 shows the next field row (after the last, the first again)
    // in every grid, for column sets of more than one field row.
    void StartTitleRowTimer();
    void ShowTitleRow(int row);
    void OnTitleRowTick();
    int GetTitleRow() const { return m_nTitleRow; }
    static constexpr UINT_PTR kTitleRowTimer = 8061;
    // ---- the column-scroll buttons ----
    // Placed at the right end of the first grid's header, one above the
    // other, while the columns are wider than the grid; hidden otherwise.
    // Returns whether they are shown.
    // The two column buttons, one above the other over the header's height,
    // at `left`, shown while the columns are wider than a grid.
    BOOL LayoutColumnButtons(const CRect& gridArea, int gridWidth, int left);
    BOOL ColumnButtonsWanted(int gridWidth);
    // 8069 while columns are cut at the right, 8068 while the grid is
    // scrolled; both off when every column shows.
    void EnableColumnButtons();
    CQuoteColButton* GetColumnButton(int forward) const { return m_pColButtons[forward ? 1 : 0].get(); }
    // ---- the buttons by the scroll bar ----
    // 8057 checked while the pages turn by themselves; 105000 checked while
    // the whole list sorts as one, with a tool tip that says which sort runs.
    void ApplyButtons();
    // The partial-sort button is wanted for a user's or market list whose
    // headings are shown.
    BOOL IsPartialSortButtonWanted();
    // Its click: sorting within the headings on or off.
    void OnPartialSortButton();
    CQVTwoStateBtn* GetCycleButton() const { return m_pCycleBtn.get(); }
    CQVTwoStateBtn* GetPartialSortButton() const { return m_pPartialSortBtn.get(); }
    CQVToolTip* GetButtonTips() const { return m_pToolTip.get(); }
    static constexpr UINT kCycleButtonId = 8057;
    static constexpr UINT kPartialSortButtonId = 105000;
    // A command carries the low 16 bits of the button's id.
    static constexpr UINT kPartialSortButtonCommand = kPartialSortButtonId & 0xFFFF;
    // Message 0x604: the colour scheme changed.
    LRESULT OnColorSchemeChanged(WPARAM wParam, LPARAM lParam);
    static constexpr UINT kListComboId = 1276;
    static constexpr UINT kScrollBarId = 8058;
    static constexpr UINT_PTR kCycleTimer = 8060;
    static constexpr int kScrollWidth = 16;

    // ---- sorting ----
    // A click on the header of a grid's column: none, largest first,
    // smallest first in turn.
    void OnHeaderClick(CQuoteGridWnd* grid, int column);
    // The quote service is connected; a field the server sorts automatically.
    static BOOL IsQuoteServiceUp();
    static BOOL IsServerSortable(int field);
    // Sorts by `field` in `state` (0 list order, 1 largest first, 2 smallest
    // first) once the quote service has brought every listed quote up to date.
    BOOL RequestSort(int field, int state);
    void ApplySort(int field);
    int GetSortState() const { return m_nSortState; }
    // ---- shared sorts and automatic-sort replies ----
    // A "sort:" text of another quote list of the page (0x602 with a text):
    // "sort:<symbol>,<first row>,<field>,<state>;<word>:<list indexes>".
    void ApplySortCommand(const CString& text);
    // TRUE when (state, field, indexes) differ from the pane's sort and order.
    BOOL SortCommandChanged(int state, int field, const CUIntArray& indexes);
    // Both saved order lists from a comma-joined text, then the saved order.
    void SetSortIndexes(const CString& text);
    // Puts back the saved order when it fits the rows (a sort column of the
    // set, or a warrant page).
    void RestoreSavedOrder();
    // Writes the rows' order into the settings' saved order.
    void SaveOrder();
    // No automatic sort for a user list of more than 300 symbols.
    void CheckAutoSortAllowed();
    // The local automatic sort when every row fits on one screen.
    void UpdateLocalAutoSort();
    // Starts the automatic sort when it is active and the quote service is
    // connected: every row on one screen sorts here again each
    // FieldAutoSortSecs (timer 9); a longer list asks the sort manager. Without
    // `restart` a held request is left running.
    void StartAutoSort(BOOL restart);
    void StopAutoSort();
    BOOL IsAutoSortTimerRunning() const { return m_bSortTimer; }
    // Timer 8 once, 3000 ms after the pane is shown or activated.
    void ScheduleAutoSort();
    void OnPaneActivate(BOOL active) override;
    static constexpr UINT_PTR kAutoSortStartTimer = 8;
    static constexpr UINT_PTR kAutoSortTimer = 9;
    BOOL IsAutoSortActive();
    BOOL IsLocalAutoSortActive() { return IsAutoSortActive() && m_bLocalAutoSort; }
    // The text of a server sort request of the settings' list.
    CString BuildSortRequestText(int field, int notDescending);
    // The user's values that go with a server sort request, from the login
    // service, once per connection while automatic sorting is allowed
    // (m_strSortParam).
    void BuildSortParam();
    const CString& GetSortParam() const { return m_strSortParam; }
    // "key:value" of each pair with a value, joined by ";"; in a value the
    // characters ";", ":", "|", "=", "%" and control characters are written
    // as "%XX" (they would end the value or the request's field).
    static CString BuildSortParamText(const std::map<CString, CString>& pairs);
    // The login service's values of the user that a sort request carries:
    // the user id, the exchanges the user may see (also in real time), the
    // features and the data set. The session's keys are not among them.
    static BOOL GetSessionUserInfo(std::map<CString, CString>& pairs);
    void SendAutoSortCommand();
    // Exchange numbers and names of the quote service; FALSE without them.
    BOOL LoadExchangeNames();
    // "code.<exchange number>" to "code.<exchange name>" (toNames) or back;
    // an empty text for a code without an exchange part.
    CString ConvertCode(const CString& code, BOOL toNames) const;
    CString ConvertCodeList(const CString& text, BOOL toNames) const;
    // The ids of a sort reply "<Result ID="..."/>"; empty when it is not one.
    static CString ParseSortReply(const CString& reply);
    void BuildSortRanks();
    void BuildCodeToRow();
    void InsertSortRank(const CString& id, int rank);
    void RenameSortRank(const CString& oldId, const CString& newId);
    // Rows in the order of m_strOrderCodes.
    void ApplyAutoSortOrder(BOOL keepSelection);
    // The order text of all rows and the sort ranks from it.
    void TakeOrderCodes();
    // Hands the order to the page's other quote lists (warrant pages).
    void SendSortToPage();
    // Text of the symbol ids of the first `count` rows.
    CString RowCodes(int count) const;
    // The row (display order) of the settings' active symbol, -1 for none.
    int FindActiveSymbolRow();
    // Selects display row `row` in the grid that shows it.
    void PlaceCursor();
    CAutoSortRequestMgr* GetSortMgr() const { return m_pSortMgr.get(); }
    int GetSortRequestId() const { return m_nSortRequestId; }
    const CString& GetOrderCodes() const { return m_strOrderCodes; }
    void SetOrderCodes(const CString& codes) { m_strOrderCodes = codes; }
    const std::map<CString, int>& GetSortRanks() const { return m_sortRanks; }
    BOOL IsAutoSortAllowed() const { return m_bAutoSortAllowed; }
    BOOL IsLocalAutoSort() const { return m_bLocalAutoSort; }
    int GetCurRow() const { return m_nCurRow; }
    // The sort manager's notices (posted on to the window).
    void OnRequestData(int requestId, int value, int reserved1, int reserved2) override;
    void OnRequestEnd(int requestId, int reserved1, int reserved2) override;
    LRESULT OnAutoSortReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoSortEnded(WPARAM wParam, LPARAM lParam);
    // 0x602: a list id (wParam) or, with a text in lParam, a shared sort.
    LRESULT OnSetSymbolList(WPARAM wParam, LPARAM lParam);

    // ---- warrant analysis (ShowType 2) ----
    // Rows are the warrants of the settings' base symbol; a condition panel
    // across the top holds the base symbol, base price, volatility and hold
    // days, and the warrant chart under the grids draws each visible
    // warrant's value as the base price moves 10 % each way. With any other
    // ShowType these do nothing.
    // The panel and the chart, at start-up with ShowType 2.
    void CreateWarrantPanel();
    // Places panel and chart in `rect` (the client area) and leaves there
    // the part for the grids.
    void ReserveWarrantPanel(CRect& rect, BOOL apply);
    // The settings' list becomes the warrants of BaseSymbol; a base without
    // warrants leaves an empty list (and, with `showMessage`, says so).
    void LoadWarrantsOfBase(CQuoteModeData* data, BOOL showMessage);
    // 0x68A (wParam: the condition text "WarrantAnalyze:symbol,price,vol,days").
    LRESULT OnWarrantAnalyze(WPARAM wParam, LPARAM lParam);
    BOOL TakeWarrantCondition(const CString& text);
    // The settings into the panel (`first`: after a list or column change).
    void SyncConditionDialog(BOOL first);
    void SetWarrantChartTitles();
    void ApplyWarrantFonts();
    void ApplyWarrantColors();
    void ApplyWarrantChartColors();
    // Remaining life in years of every row's warrant (visible rows only when asked).
    void ComputeRemainYears(BOOL visibleOnly);
    void UpdateRemainYears(const CString& symbol);
    double RemainYearsOf(CStockKey* key) const;
    // Whether the base has what the curves need: a price, its tick size and
    // decimals, and a base price of the analysis.
    BOOL HasCurveBase(CStockKey* base) const;
    BOOL BuildWarrantCurves();
    BOOL UpdateWarrantCurve(const CString& symbol);
    BOOL UpdateCurveInputs(const CString& symbol);
    // The selected symbol to the page; with ShowType 2 the chart marks it.
    // Passes the symbol to the page (the main frame's current symbol, the
    // linked panes) and, in the warrant analysis, marks it on the chart.
    void SyncSymbolToPage(const CString& symbol);
    // The warrant analysis' chart marks the symbol, kept as WrtActiveID.
    void MarkWarrantSymbol(const CString& symbol);
    // The chart's tab the user chose: kept in the pane and its settings.
    void SetEffectTab(int tab);
    // The base symbol's key (the pane's pools).
    CStockKey* GetBaseKey(BOOL poolFirst);
    // The warrant chart's page tab chosen (the settings keep it).
    CConditionSetDlg* GetConditionDlg() const { return m_pConditionDlg.get(); }
    CEffectChartWnd* GetWarrantChart() const { return m_pWarrantChart.get(); }
    double GetBasePrice() const { return m_fBasePrice; }
    double GetVolatility() const { return m_fVolatility; }
    int GetHoldDays() const { return m_nHoldDays; }
    const std::map<CString, double>& GetRemainYears() const { return m_remainYears; }
    static constexpr int kWarrantChartRows = 12;

    // ---- warrant and option values of the rows (derived columns) ----
    // The shown fields of the derived table (warrant and option values from
    // the row's underlying), in table order; TRUE when any.
    BOOL CollectDerivedFields(std::vector<int>& fields);
    // The shown fields that depend on the warrants' base values (strike,
    // ratio and the like); RecomputeBaseColumns computes them again in every
    // shown row when new base values arrive.
    BOOL CollectBaseDependentFields(std::vector<int>& fields);
    void RecomputeBaseColumns();
    // Subscribes the underlying of every row in the subscribed window that
    // has one, once each (`m_strUnderlyingCodes`); nothing without derived
    // columns.
    void CollectUnderlyings(BOOL allRows = FALSE);
    // The volatility of each underlying and each row (warrant field 141, the
    // analysis' own volatility for its base).
    void ComputeUnderlyingVolatility(BOOL allRows = FALSE);
    void ComputeWarrantVolatility(BOOL clear, BOOL allRows = FALSE);
    void UpdateSymbolVolatility(const CString& id);
    // The underlying of a row's symbol: its key in the underlying pool, else
    // in the rows' pool; null without one.
    CStockKey* GetUnderlyingKeyOf(const CString& symbol);
    BOOL IsUnderlyingCode(const CString& id) const;
    // An underlying traded: the derived cells of its rows again.
    void OnUnderlyingQuote(CStockKey* underlying);
    BOOL HasWarrantColumns() const { return m_bWarrantColumns; }
    const CString& GetUnderlyingCodes() const { return m_strUnderlyingCodes; }
    const std::map<CString, double>& GetWarrantValues() const { return m_warrantValues; }
    // The context of one row's derived cells: its volatility (its
    // underlying's, else its own, in percent).
    CQuoteUpdateContext MakeRowContext(const CString& symbol, const CString& underlying) const;
    // The engine's rows' context: the per-symbol volatility, the underlying
    // pool for the underlyings.
    void FillListContext(CQuoteUpdateContext& context) const;

    // ---- columns of a related listing (66, 217) ----
    // The shown fields of the related table (66, 217); TRUE when any.
    BOOL CollectRelatedFields(std::vector<int>& fields);
    // Finds the related listing of every row in the subscribed window and
    // subscribes each once (`m_strRelatedCodes`, by read id); `m_relatedMap`
    // maps a row's symbol to it. Nothing without related columns.
    void CollectRelated();
    // The other listing of a symbol of the rows: a market index of the
    // listed or OTC market takes the first of its listings (relation kind
    // 7); an index elsewhere, a futures contract (not a spread) and a symbol
    // of type 13 follow the quote library's chain of linked keys. Empty for
    // any other symbol or one without a key in the rows' pool.
    CString ResolveRelatedSymbol(const CString& symbol);
    BOOL IsRelatedCode(const CString& id) const;
    // The related listing's key of a row's symbol; null without one.
    CStockKey* GetRelatedKeyOf(const CString& symbol) const;
    // A related listing (or a row's own read symbol) traded: the related
    // cells of its rows again.
    void OnRelatedQuote(CStockKey* related);
    BOOL HasRelatedColumns() const { return m_bRelatedColumns; }
    const CString& GetRelatedCodes() const { return m_strRelatedCodes; }
    const std::map<CString, CString>& GetRelatedMap() const { return m_relatedMap; }

    // ---- cues, price snapshots and row refresh (quotepanewnd_cues.cpp) ----
    // With BkCue a row whose quote moved on a trade shows its name cell in
    // the rise or fall colour; with SignalCue its price cell flashes. A cue
    // lasts until the first expiry run (timers 5 and 6, every 3 s) that
    // finds it more than a second past its time. Field 253 draws the K bar
    // of each row's snapshot of open, high, low and last.
    using CueKey = std::pair<int, int>;   // (list index, field: 2 name, 48 price)
    using CueMap = std::map<CueKey, CueState>;
    static constexpr UINT_PTR kBkCueTimer = 5;
    static constexpr UINT_PTR kSignalCueTimer = 6;
    // The colour entry of a cue of `kind` for a row's key: 1 and 2 by the
    // last price against the open (28 above, 29 below, 20 equal or none),
    // 48 entry 35, 51 entry 34, 1000 the alert list's class in the group
    // attributes (0 rise 28, 1 fall 29, 2 or none 27); flash tells whether
    // it shows. 20 without a key or a colour scheme.
    int GetCueColor(int listIndex, int kind, CStockKey* key, BOOL& flash);
    // Sets the row's background cue (with `withBackground`) and signal cue
    // as the settings have them switched on, for a second from now.
    void UpdateCues(int listIndex, CStockKey* key, CQuoteModeData* data, BOOL withBackground);
    void ExpireBackgroundCues(BOOL apply);
    void ExpireSignalCues(BOOL apply);
    // The snapshots of the rows on screen (or of every row) when field 253
    // is a column.
    void TakeSnapshots(BOOL visibleOnly);
    // TRUE when the row's snapshot was new or changed (and is now stored).
    BOOL UpdateSnapshot(int listIndex, CStockKey* key);
    // Every cell of every row on screen computed again from its key.
    void RefreshVisibleRows();
    void RepaintVisibleRows();
    // 0x9DC: every shown row of every grid painted again.
    LRESULT OnRepaintShownRows(WPARAM wParam, LPARAM lParam);
    // The columns showing a field, once per field row that has it (1000 also
    // gives the message column after the set's columns).
    void ColumnsOfField(int field, CUIntArray& columns);
    void RepaintFieldInRow(int gridIndex, int row, int field);
    void RepaintFieldsInRow(int gridIndex, int row, const CUIntArray& fields);
    // Rows less caption rows.
    int GetSymbolRowCount() const { return m_nRowCount - m_nSubTitleRows; }
    // Timers 5 and 6 as the settings ask and 8 (the automatic sort's
    // start); the result of starting timer 8.
    BOOL StartCueTimers();
    const CueMap& GetBackgroundCues() const { return m_bkCues; }
    const CueMap& GetSignalCues() const { return m_signalCues; }
    const std::map<int, PriceSnapshot>& GetSnapshots() const { return m_snapshots; }
    // ---- automatic column widths (timer 1, OnAutoWidthTick): all the
    // columns refitted when there is no derived cache or it asks for a
    // relayout, else widened to the widest texts the cache met ----
    // A refit is due when the derived cache met a wider text.
    void NoteWiderTexts();
    BOOL IsAutoWidthDue() const { return m_bAutoWidthDue; }
    void SetAutoWidthDue(BOOL due) { m_bAutoWidthDue = due != FALSE; }
    // The widest cell text met per field since the columns were last fitted
    // (none when it could not be made).
    CDerivedValueCache* GetDerivedCache() const { return m_pDerivedCache.get(); }
    // The grids' painting: the cue of a name (2) or price (48) cell and the
    // K bar of field 253.
    int GetBackgroundCue(int symbolIndex, int field) override;
    BOOL GetKBar(int symbolIndex, double& open, double& high, double& low, double& close) override;
    // ---- the message column (quotepanewnd_message.cpp) ----
    static constexpr UINT_PTR kMessageTimer = 7;
    BOOL IsCheckedAlertList(const CString& id);
    // The rows on screen take the newest alert of list `alertId` that names
    // their symbol, worded by the settings' condition (a message of a
    // smaller value leaves a shown one).
    void UpdateAlertTexts(CQuoteModeData* data, const CString& alertId);
    void ClearAlertTexts();
    // Timer 7: messages of an earlier minute than a second ago end.
    void ExpireAlertTexts();
    CString BuildAlertText(const CString& symbol, CQuoteModeData* data, const CString& alertId, int& value);
    // Whether the newest valid alert tick of the list names the symbol.
    BOOL FindSymbolInAlertTicks(const CString& symbol, CStockKey* alertKey, int& value);
    static CString GetMarketLabel(const CString& alertId, int& code);
    static BOOL GetAlertListKind(const CString& alertId, int& kind);
    BOOL FormatAlertText(CString& text, const CString& alertId, int code, int kind, double value);
    // The width of a message cell (field 1000): "8" in the digit font and
    // the text in the text font, plus 4; 4 for another field; 0 without
    // settings or fonts. With `useDefaultFont` both fonts are the font
    // manager's default text font.
    int MessageColumnWidth(int field, const CString& text, BOOL useDefaultFont);
    const std::map<CString, AlertText>& GetAlertTexts() const { return m_alertTexts; }
    BOOL GetSymbolMessage(const CString& symbol, CString& text, int& colour) override;
    // An alert list's notification: its rows' messages again.
    void OnAlertListQuote(const CString& alertId);
    // After new or changed messages: the message column widens to the widest
    // message of the rows on screen (never narrower; not a hand-sized one).
    void WidenMessageColumn();

    // The base attributes of the alert lists of the group kinds 1, 7 and 8
    // (the class of each list for its message colour).
    void LoadGroupAttrs();

    // Applies a new settings record against the current one by difference.
    BOOL ApplyModeDataChange(CQuoteModeData* current, CQuoteModeData* next);

    // ---- printing (quotepanewnd_print.cpp) ----
    // The pane paginates itself, three printer units a pane unit.
    BOOL GetPrintScale(int* scale) override;
    // Builds the print table for the printable area (left, top, right,
    // bottom) at `scale`; the number of pages, at least 1.
    BOOL PreparePrint(int scale, int left, int top, int right, int bottom, int, int) override;
    // Prints page `page` (from 1) of the table.
    void PrintInRect(CDC* pDC, int scale, int page, RECT rect, int dx, int dy) override;
    // The pane as on screen (a copy or a page preview).
    void DrawContent(CDC* pDC, int scale) override;
    // The same for paper: no combo boxes and no warrant windows, the
    // background and the strip's labels only with a title strip, the column
    // buttons whenever the columns are cut.
    void DrawPrintPage(CDC* pDC, int scale);
    // The children of the picture at their places (`forPrint`: as on paper).
    void DrawChildrenTo(CDC* pDC, int scale, BOOL forPrint);
    int GetPrintRowPages() const { return m_nPrintRowPages; }
    int GetPrintColumnPages() const { return m_nPrintColPages; }
    int GetPrintRowsPerPage() const { return m_nPrintRowsPerPage; }
    const std::vector<int>& GetPrintColumnPageStarts() const { return m_printColPageStarts; }
    // The printed text of a row (by list index) and column; empty when none.
    CString GetPrintText(int listIndex, int column) const;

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
    // The real-time connection (or the login) came up or went down: the
    // automatic sort goes on or waits.
    void OnConnectionChanged(BOOL up);
    // A special list the server rebuilt: rows, order and window again.
    void ReloadFromServerList();
    // Kinds 3-6 and 25: the changed list indexes' rows are refreshed.
    void UpdateRows(int kind, LPARAM data, const CUIntArray& changed);
    // Refreshes one row's cells and repaints the changed ones; TRUE when shown.
    // With `trade` (the notification carried trades) the background cue is set.
    BOOL UpdateOneRow(int listIndex, CStockKey* key, BOOL trade = FALSE);
    void PassRowsToGrids();
    void PassSettingsToGrids(BOOL all);
    void LoadFonts();
    void DestroyGrids();
    void DropSubscriptions();
    QuoteDisplayRowList DisplayRows() const;
    void ComputeSortKey(QuoteRowEntry& row, int field);
    static double SortValueOf(CStockKey* key, int field, int value, const CString& text);
    // A warrant or option value of a row for sorting (none for other symbols).
    double WarrantSortValue(CStockKey* key, const CString& symbol, int field);
    void OnBackProgress(const VDSBackProgress& progress);
    void RestoreListOrder();
    void SortRanges(int state, bool textColumn);
    void FinishViewCommand(BOOL layout);
    void ReorderRows();
    void ReportCurrent(CString& current, BOOL& atTop, BOOL& atBottom);
    // Rows built again from the edited list, `select` selected (or the row
    // now at the selection), the view and the subscriptions brought along.
    void AfterListEdit(const CString& select);
    void MoveSymbol(int step, CString& current, BOOL& atTop, BOOL& atBottom);
    // A symbol the list holds already: its row selected and the user told.
    BOOL RefuseListedSymbol(const CString& symbol);
    void InsertSymbol(const CString& symbol, BOOL before);
    void SaveEditedList();

    // Printing.
    // The numbers the bid/ask cell painter takes for fields 48, 268 and 103:
    // the status (field 5), the previous price (82), the price, the exchange,
    // the entitlement (714) and the trade mode (12).
    struct PrintMarkData {
        int status = 0, prevPrice = 0, price = 0, exchange = 0, entitlement = 0, tradeMode = 0;
        bool present = false;
    };
    struct PrintRow {
        std::vector<CString> texts;   // a text a column
        std::vector<int> values;      // the formatter's number a column (bars and marks)
        std::vector<PrintMarkData> marks;   // a column of field 48, 268 or 103
    };
    void ResetPrintState();
    CFontRef* PrintFont() const;
    void PreparePrintData(CDC* dc, CFontRef* font);
    void ComputePrintColumns(CDC* dc, int scale, int pageWidth, int averageChar);
    void PrintPage(CDC* dc, int scale, int page);
    void PrintCell(CDC* dc, CFontRef* font, int field, CRect text, CString value, int number,
                   const PrintMarkData& mark, int listIndex, CColorSet* scheme);
    void PrintUpDownCell(CDC* dc, CRect text, int value, const CString& formatted, CColorSet* scheme);
    int m_nPrintRows = 0;
    int m_nPrintRowsPerPage = 0;
    int m_nPrintRowPages = 1;
    int m_nPrintColPages = 1;
    COLORREF m_clrPrintUp = 0;
    COLORREF m_clrPrintDown = 0;
    COLORREF m_clrPrintExtra1 = 0;
    COLORREF m_clrPrintExtra2 = 0;
    std::map<int, PrintRow> m_printRows;   // by list index
    std::vector<int> m_printColWidths;
    std::vector<int> m_printColPageStarts;   // closed by the column count
    std::vector<int> m_printFieldIds;

    std::unique_ptr<CQuoteTableModel> m_pTableModel;
    std::unique_ptr<CDerivedValueCache> m_pDerivedCache;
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
    std::unique_ptr<CFlatScrollbar> m_pScrollBar;
    int m_nCurGrid = -1;
    int m_nHeaderCol = -1;
    std::unique_ptr<CQVCustomizeComboBox> m_pListCombo;
    std::unique_ptr<CQVCustomizeComboBox> m_pGroupCombo;
    std::map<CString, CString> m_groupNames;
    int m_nTitleRow = 0;
    std::unique_ptr<CQuoteColButton> m_pColButtons[2];
    std::unique_ptr<CQVTwoStateBtn> m_pCycleBtn;
    std::unique_ptr<CQVTwoStateBtn> m_pPartialSortBtn;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    std::vector<CListID> m_listChoices;
    CRect m_rcListLabel;
    CRect m_rcTitleLabel;
    bool m_bListHover = false;
    bool m_bTitleHover = false;
    bool m_bMenuOpen = false;
    bool m_bForwardingCommand = false;
    std::set<UINT> m_menuDisabled;
    int m_nMenuRow = -1;
    int m_nMenuListIndex = -1;
    int m_nMenuField = -1;
    CString m_strMenuSymbol;
    int m_nCycleSeconds = 0;
    int m_cxClient = 0;
    int m_cyClient = 0;
    int m_nSortField = -1;
    int m_nSortState = 0;
    int m_nPrevSortField = -1;
    int m_nPrevSortState = 0;
    int m_hBackProc = 0;
    int m_nProgressState = 888;
    bool m_bSortResultReady = false;
    std::unique_ptr<CQuoteSortProgressDlg> m_pProgressDlg;
    int m_nTopRow = 0;
    int m_nFixedCols = 2;
    bool m_bShowSubTitle = true;
    bool m_bQuoteArrived = false;
    bool m_bNotifyPage = false;
    bool m_bShown = true;
    // Set while a grid reports a column border drag; the timers wait.
    bool m_bColumnDrag = false;
    // A column was sized by hand: rebuilt rows no longer widen the columns.
    bool m_bHandSized = false;
    CFontRef* m_pTextFont = nullptr;
    CFontRef* m_pDigitFont = nullptr;

    // Shared sorts and the automatic server sort.
    std::unique_ptr<CAutoSortRequestMgr> m_pSortMgr;
    int m_nSortRequestId = 0;
    int m_nCurRow = -1;
    int m_nPrevRow = -1;
    CString m_strAutoSortReply;
    CString m_strPrevOrderCodes;
    CString m_strOrderCodes;
    CString m_strSortParam;
    // Set while the pane draws its picture (no combo boxes in it).
    bool m_bDrawingPicture = false;
    bool m_bSortParamDue = true;
    // The real-time connection is up (quote state and login).
    bool m_bConnected = true;
    // Timer 1: the widths are due to be fitted, on the third tick.
    bool m_bAutoWidthDue = true;
    // Set while one row is repainted after a trade.
    bool m_bRowRepaint = false;
    int m_nAutoWidthTick = 2;
    bool m_bAutoSortAllowed = true;
    bool m_bLocalAutoSort = false;
    bool m_bSortTimer = false;
    // Row text (symbol id or caption) -> (list index, row id).
    std::map<CString, std::pair<int, int>> m_codeToRow;
    std::map<CString, int> m_sortRanks;
    std::map<int, CString> m_exchangeNames;

    // Cues and snapshots.
    void ExpireCues(CueMap& cues, int field, BOOL apply);
    BOOL IsFieldColumn(int field);
    std::map<CString, AlertText> m_alertTexts;
    bool m_bMessageTextsGrew = false;   // a message came or changed since the last widening
    int m_nMessagePeriod = 60000;
    CueMap m_bkCues;
    CueMap m_signalCues;
    std::map<int, PriceSnapshot> m_snapshots;
    // Per group kind: each alert list's id and its 16-bit class (byte 94).
    std::vector<std::vector<std::pair<CString, int>>> m_groupAttrs;

    // The warrant analysis.
    struct CurveInputs {
        bool valid = false;
        std::map<int, double> values;
        bool operator==(const CurveInputs& o) const { return valid == o.valid && values == o.values; }
    };
    int m_nShowType = 1;
    std::unique_ptr<CConditionSetDlg> m_pConditionDlg;
    std::unique_ptr<CEffectChartWnd> m_pWarrantChart;
    std::unique_ptr<CStockkeyPoolMgr> m_underlyingPool;
    int m_nUnderlyingHandle = 0;
    double m_fBasePrice = -2147483648.0;
    double m_fVolatility = -2147483648.0;
    int m_nHoldDays = 0;
    int m_nWrtChartType = 0;
    CString m_strUnderlyingCodes;
    std::map<CString, double> m_remainYears;
    std::map<std::pair<CString, int>, CurveInputs> m_curveInputs;
    std::map<CString, double> m_warrantValues;
    mutable std::map<CString, double> m_basePriceValues;   // the analysis' base price by base id, for a rebuild
    CString m_strPagedSymbol;                              // the symbol last passed to the page
    bool m_bWarrantColumns = false;
    std::vector<int> m_warrantFieldIds;
    std::unique_ptr<CStockkeyPoolMgr> m_relatedPool;
    int m_nRelatedHandle = 0;
    CString m_strRelatedCodes;
    std::map<CString, CString> m_relatedMap;
    bool m_bRelatedColumns = false;
    std::vector<int> m_relatedFieldIds;
    std::map<CString, int> m_exchangeIds;
};
