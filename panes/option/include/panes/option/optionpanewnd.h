#pragma once
// The option T-quote pane (mode 6) and its two quote grids.
//
// The pane shows the calls and puts of one option product: one row per
// strike of the chosen expiry month (or per month of the chosen strike), the
// call contracts' quote columns at the left, the strike (or month) in the
// middle and the put contracts' columns at the right. Above the rows stand
// the quotes of the underlying index and of the product's futures, and a
// header band with the side captions and the month choice. The value cells
// come from one quote-table engine per side (inner and time values, implied
// volatility and the Greeks through the quote library's option calculator);
// with the arbitrage columns on, the put side also shows the synthetic
// futures prices and the conversion and reversal profits against a futures
// contract.
//
// Only the visible rows are subscribed. A contract's quote repaints its own
// row, an index or futures quote the title strips. While a menu or dialog
// holds painting, updates only note that a repaint is owed; releasing the
// hold repaints once. Timer 9160 rotates the pages, timer 9161 ends the
// highlights of changed cells after a second.
#include "pages/view/panewnd.h"
#include "panes/option/optioncompare.h"
#include "panes/option/optionquotepanes.h"
#include "panes/option/optionseries.h"
#include "panes/option/optionspreadgridwnd.h"
#include "qvstock/stockkey.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvcombos.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/ctrl.h"
#include "win32/tooltip.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class COptionModeData;
class COptionPaneWnd;
class CQuoteTableModel;
class CColorSet;
class CFontRef;
class COrder;

// A row's small button at one end of its middle cell: the call button (ids
// 100 + visible row) faces the calls, the put button (200 + visible row) the
// puts. A press opens the row's contracts; the tool tip names the contract.
struct COptRowButton {
    int nID = -1;
    CRect rc;
    BOOL bCallSide = FALSE;
};

// The column-scroll arrows of the header cells: 1102 and 1103 show the next
// column of the call and the put grid, 1104 and 1105 the previous one. The
// button is owner drawn: a triangle in a raised frame, greyed without a frame
// while disabled.
class COptArrowButton : public CButton {
    DECLARE_DYNAMIC(COptArrowButton)
public:
    static constexpr UINT kNextCallId = 1102;
    static constexpr UINT kNextPutId = 1103;
    static constexpr UINT kPrevCallId = 1104;
    static constexpr UINT kPrevPutId = 1105;

    BOOL Create(COptionPaneWnd* pane, UINT id);
    // 1102 and 1103 point right, 1104 and 1105 left.
    BOOL PointsRight() const;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // The button's look in `rect` of `dc` (also used for the pane's picture).
    void Draw(CDC* dc, const CRect& rect, BOOL enabled);
    // The raised (released) or sunken (held) frame on the button.
    void DrawFrame(CDC* dc, BOOL sunken);

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    COptionPaneWnd* m_pane = nullptr;
    UINT m_nID = 0;
};

// One side's quote grid: a header row of column titles and a row per visible
// strike, painted from the pane's engine of that side.
class COptionQuoteGridWnd : public CWnd {
    DECLARE_DYNAMIC(COptionQuoteGridWnd)
public:
    COptionQuoteGridWnd() = default;
    BOOL Create(COptionPaneWnd* pane, BOOL callSide, UINT id);

    BOOL IsCallSide() const { return m_bCall; }
    // Column ids and their widths (pixels), in shown order; lists of
    // different lengths leave the grid without columns.
    void SetColumns(const CUIntArray& ids, const std::vector<int>& widths);
    // Column ids with the widths their titles and values need and the
    // widths kept in the settings: automatic widths take the first, else the
    // kept ones (below 10 pixels become 10). Lists of different lengths
    // leave the grid without columns.
    void SetColumns(const CUIntArray& ids, const std::vector<int>& natural, const std::vector<int>& kept);
    void SetAutoWidth(BOOL on) { m_bAutoWidth = on; }
    BOOL IsAutoWidth() const { return m_bAutoWidth; }
    // The columns' widths as they stand.
    void GetColumnWidths(std::vector<int>& out) const { out = m_widths; }
    // Back to the first column, nothing held at the left.
    void ResetScroll();
    // Places the columns across the grid from the scroll column rightwards;
    // the call grid beside the strikes stands against its right edge while
    // its columns fit.
    void LayoutColumns();
    int GetColumnCount() const { return static_cast<int>(m_columns.GetSize()); }
    UINT GetColumnID(int position) const;
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetRowHeight() const { return m_nRowHeight; }
    void SetMetrics(int headerHeight, int rowHeight);
    // Column scrolling: columns before the scroll column are not shown; the
    // rest start at the grid's left edge (the call grid's stand against the
    // middle column while they all fit). 1452 scrolls to the next column
    // while the last one is cut, 1453 to the previous one; TRUE when the
    // scroll column moved.
    void SetScrollColumn(int column);
    int GetScrollColumn() const { return m_nScrollCol; }
    BOOL ScrollColumn(UINT command);
    // 1 left, 2 right: the direction of the last column scroll, kept for
    // the settings' "GridAlign"; 3 after a resize (placed as 1).
    void SetAlignMode(int mode)
    {
        m_nAlignMode = mode;
        m_bLayoutStale = TRUE;
    }
    int GetAlignMode() const { return m_nAlignMode; }
    // First and last (partly) shown column, -1 without columns.
    int GetFirstShownColumn() const;
    int GetLastShownColumn() const;
    BOOL IsColumnFullyShown(int position) const;
    // A visible row's rectangle (row 0 the first below the header); one
    // cell's rectangle; the header's.
    CRect GetRowRect(int visibleRow) const;
    CRect GetCellRect(int visibleRow, int position) const;
    CRect GetHeaderRect() const;
    void InvalidateRow(int visibleRow);
    void InvalidateCell(int visibleRow, int position);
    // The visible row and column position under a client point; FALSE for
    // the header or outside the cells.
    BOOL HitTestCell(CPoint point, int& visibleRow, int& position) const;
    // The column position of a header point, -1 outside.
    int HitTestHeader(CPoint point) const;

    // Paints the part `box` of the grid into `dc` (the grid's top-left
    // corner at the origin).
    void Paint(CDC* dc, const CRect& box);

    // The transposed form: each row is a field and each column a contract
    // (a row of the pane's rows); the headers name the contracts' months.
    void SetTransposed(BOOL on) { m_bTransposed = on; }
    BOOL IsTransposed() const { return m_bTransposed; }
    // Columns of the transposed form: the pane's row each column shows, its
    // title and its width (three lists of one length).
    void SetContractColumns(const std::vector<int>& dataRows, const CStringArray& titles,
                            const std::vector<int>& widths);
    // The header title of a column: the field's name, or the month of the
    // transposed form's contract.
    CString GetHeaderTitle(int position) const;
    // The column showing a row of the pane's rows (transposed form), -1.
    int ColumnOfDataRow(int dataRow) const;
    // The header's sort mark; off in the transposed form.
    void SetSortMarkShown(BOOL on) { m_bSortMark = on; }
    BOOL IsSortMarkShown() const { return m_bSortMark; }
    // What a cell shows: the row of the pane's rows, the position of the
    // field among the pane's shown columns and the field id; FALSE outside
    // the data.
    BOOL CellTarget(int visibleRow, int position, int& dataRow, int& fieldPosition, UINT& field) const;
    // Repaints the cells of one of the pane's rows (a row, or a column in
    // the transposed form); the cell of one field position of it; the cells
    // of one field id of it.
    void InvalidateDataRow(int dataRow);
    void InvalidateDataCell(int dataRow, int fieldPosition);
    void InvalidateDataField(int dataRow, UINT field);
    // The header column under a screen point, with this grid's id.
    BOOL HitTestScreenPoint(CPoint screen, int* column, UINT* gridId) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // The order cursor over a cell that starts an order, the sizing cursor
    // over a column border of the header, else the arrow.
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnCaptureChanged(CWnd* wnd);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

public:
    // The column whose border of the header lies under a client point (the
    // left border while the call side's columns stand against the middle,
    // else the right border), -1 for none.
    int HitTestBorder(CPoint point) const;
    int GetColumnWidth(int position) const;
    // Widths below 10 pixels become 10.
    void SetColumnWidth(int position, int width);
    BOOL IsSizingColumn() const { return m_nSizingCol >= 0; }
    // The header cell under the mouse, -1 for none; none while a column
    // border of either grid is dragged.
    int GetHotColumn() const { return m_nHotCol; }
    // The header cell held down by the mouse (drawn sunken), -1 for none.
    int GetPressedColumn() const { return m_nPressedCol; }
    void SetColumnDrag(BOOL drag);

private:
    void PaintCell(CDC* dc, int visibleRow, int position, const CRect& cell);
    // One header cell: raised, or lit under the mouse; the sort mark of the
    // sorted column at its right end; the title right-aligned.
    void DrawHeaderCell(CDC* dc, int position, const CRect& cell);
    void InvalidateHeaderCell(int position);
    // A column border's drag ends: painting is let go, the width is kept.
    void EndSizing();
    // Lays the columns out again when they, their widths, the scroll column,
    // the alignment or the grid's width changed since the last layout.
    void EnsureLayout() const;
    // The pane keeps the call grid's scroll column as "FirstCol".
    void TellScrollColumn();

    COptionPaneWnd* m_pane = nullptr;
    BOOL m_bCall = TRUE;
    BOOL m_bTransposed = FALSE;
    BOOL m_bSortMark = TRUE;
    int m_nHotCol = -1;
    int m_nPressedCol = -1;
    BOOL m_bColumnDrag = FALSE;
    BOOL m_bTrackingLeave = FALSE;
    CStringArray m_titles;   // the transposed form's column titles
    CUIntArray m_columns;
    std::vector<int> m_widths;
    std::vector<int> m_natural;   // what the titles and values need
    BOOL m_bAutoWidth = TRUE;
    // The header cell of each column as last laid out (empty: not shown),
    // and the grid width it was laid out for.
    std::vector<CRect> m_rects;
    BOOL m_bLaidOut = FALSE;
    BOOL m_bLayoutStale = TRUE;
    int m_nLaidWidth = -1;
    BOOL m_bLaidAgainstStrikes = FALSE;
    int m_nHeaderHeight = 20;
    int m_nRowHeight = 18;
    int m_nScrollCol = 0;
    int m_nAlignMode = 1;
    // A column border dragged: the column, where the drag began, its width
    // then and which border it is.
    int m_nSizingCol = -1;
    int m_nSizeStartX = 0;
    int m_nSizeStartWidth = 0;
    BOOL m_bSizeLeftEdge = FALSE;
};

class COptionPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(COptionPaneWnd)
public:
    static constexpr UINT kCallGridId = 10;
    static constexpr UINT kPutGridId = 11;
    static constexpr UINT kMonthComboId = 1275;
    static constexpr UINT kCallSideComboId = 1276;
    static constexpr UINT kPutSideComboId = 1277;
    static constexpr UINT kProductComboId = 1278;
    static constexpr UINT kFuturesComboId = 1279;
    static constexpr UINT kScrollBarId = 9165;
    static constexpr UINT kRotationTimer = 9160;
    static constexpr UINT kHighlightTimer = 9161;
    static constexpr int kArrowWidth = 16;
    static constexpr UINT kRowOpenMsg = 0x5ac;
    static constexpr UINT kRowMenuMsg = 0x5ab;
    static constexpr UINT kCycleButtonId = 1101;
    // The pane menu's commands.
    static constexpr UINT kCmdByMonth = 9151;
    static constexpr UINT kCmdByStrike = 9152;
    static constexpr UINT kCmdShowBoth = 9153;
    static constexpr UINT kCmdShowPuts = 9155;
    static constexpr UINT kCmdFitColumns = 9157;
    static constexpr UINT kCmdAddToList = 6120;
    static constexpr UINT kCmdExportShown = 8034;
    static constexpr UINT kCmdExportList = 8035;

    COptionPaneWnd();
    ~COptionPaneWnd() override;

    // ---- the pane base's operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void ApplyModeData(CModeData* data) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void HoldRepaint(BOOL hold) override;
    // The pane's quote data on (the product resolved again, the visible rows
    // subscribed and built) or off (the pools emptied, the contracts' quote
    // list replaced by an empty one).
    void SetSubscribed(BOOL subscribed) override;
    // The font of the page changed: the pane measures and lays out afresh.
    void OnFontChanged() override;

    COptionModeData* GetSettings() const;

    // ---- series and rows ----
    // Loads the product again: newSymbol and rebuild remake the series.
    BOOL Reload(BOOL newSymbol, BOOL rebuild, BOOL newList, BOOL keepCombos, BOOL quiet);
    // Chooses month (or strike group) `index` of the combo and shows it;
    // choosing the one on show does nothing.
    void SelectGroup(int index);
    // The chosen month (type 1) or strike group (type 2).
    int GetGroupSel() const { return m_nType == 1 ? m_nMonthSel : m_nStrikeSel; }

    // ---- product, month and side choice ----
    // Shows option product `id` (any product the settings accept); FALSE for
    // an empty id, the product on show or one the settings refuse.
    BOOL ChangeSymbol(const CString& id);
    // The product ids listed in the product combo, in its order.
    const CStringArray& GetProducts() const { return m_arrProducts; }
    CQVCustomizeComboBox& GetProductCombo() { return m_cbProduct; }
    CQVCustomizeComboBox& GetMonthCombo() { return m_cbMonth; }
    CQVCustomizeComboBox& GetFuturesCombo() { return m_cbFutures; }
    CQVCustomizeComboBox& GetSideCombo(BOOL callSide) { return callSide ? m_cbCallSide : m_cbPutSide; }
    // Lays the pane out again for the settings' show type (1 both sides,
    // 2 calls, 3 puts) and rebuilds what the shown rows need.
    void ApplyShowType();
    // The settings' "ActiveItem" as this view reads it: in the spread view a
    // weekly month is read as its month.
    CString GetActiveItemText(COptionModeData* settings) const;
    BOOL HasWeeklyMonth() const;
    // The first monthly series from *index on when the month there is weekly.
    int FindStandardMonth(int* index) const;
    // The first item whose text is `text`, -1 for none or an empty text.
    static int FindComboItem(CComboBox* combo, const CString& text);
    // "group,class,product id": the first product the user may see.
    CString DefaultSymbolGroupInfo() const;
    // Mends a stored "group,class,product id" against the products the
    // user may see (stored back when the pane has settings).
    void FixSymbolGroupInfo(CString& text);
    // The (exchange name, product group) pairs of the option products, in
    // table order, less the exchanges the user has no right to.
    static void GetExchangeGroups(CStringArray& names, CStringArray& groups);
    static void FilterGroupsByRights(CStringArray& names, CStringArray& groups);
    // Appends to `out` the option contracts of the products that the
    // product record's related-products attribute (19, item "V1", a list
    // joined by ",") names.
    static void CollectRelatedContracts(CStockKey* record, CStringArray& out);
    const COptionSeries& GetSeries() const { return m_series; }
    const COptionRowSet* GetRowSet() const { return m_pRowSet.get(); }
    // The first row shown (in the spread view the first spread row).
    int GetTopRow() const
    {
        return m_nShowType == 4 ? m_nSpreadTop : (m_pRowSet ? std::max(m_pRowSet->nTopRow, 0) : 0);
    }
    int GetPageRows() const { return m_nPageRows; }
    // Visible rows: the smaller of a page and the rows below the top row.
    int GetVisibleRowCount() const;
    // Scrolls so that `top` is the first row shown.
    void ScrollToRow(int top);
    // The row that the pane centres (nearest the index), -1 without one.
    int GetATMRow() const;
    void CentreATMRow();
    CString GetAtTheMoneyStrike() const;
    BOOL IsAtmContractFlagged() const;
    // The mark after a quote strip's price: a letter of the exchange's data
    // rule ("e" end of day, "d" delayed, "c" the closing session) while it
    // trades, a status letter ("s" not open, "!" halted; "*" pre-open and
    // "#" closing auction with `showFlagMarks`), "=" at the previous trade
    // price, else an arrow up or down from it. The text and colour entry.
    enum { kMarkNone = 0, kMarkText = 1, kMarkUp = 2, kMarkDown = 3 };
    static int GetPriceMark(CStockKey* quote, BOOL showFlagMarks, CString* text, int* colourEntry);
    // `text` as it fits `width` in `font`: whole, or cut at the end with
    // "..." (only "..." when nothing more fits).
    static CString ShortenToWidth(CFontRef* font, const CString& text, int width);
    int GetDaysValue() const { return m_nDaysValue; }
    // Days from today (the server's date) to the key's last trading date,
    // both counted; 0 without a date, and 0 with a log line for a last date
    // more than three years ahead; 0 in the spread list.
    int ComputeDaysToExpiry(CStockKey* key) const;

    // ---- what the grids ask ----
    CStockkeyPoolMgr& GetContractPool() { return m_poolContracts; }
    CStockkeyPoolMgr& GetMainPool() { return m_poolMain; }
    CQuoteTableModel* GetModel(BOOL callSide) const { return callSide ? m_pCallModel.get() : m_pPutModel.get(); }
    COptContract* GetContract(int row, BOOL callSide) const;
    const CUIntArray& GetShownColumns() const { return m_arrShownCols; }
    const CUIntArray& GetEngineColumns() const { return m_arrEngineCols; }
    // The column lists from `ids` (a sort on a column not among them is
    // cleared); with autoWidth the saved widths are let go, with
    // resetScroll both grids start at their first column again (either
    // also aligns them left, "GridAlign" 1).
    void SetColumnIDs(const CUIntArray& ids, BOOL autoWidth, BOOL resetScroll);
    // Whether `ids` differs from the engine's quote fields.
    BOOL ColumnsChanged(const CUIntArray& ids) const;
    // The shown row set's top row, kept also with its month or strike.
    void SetTopRow(int top);
    CString GetColumnTitle(UINT id) const;
    CColorSet* GetColorSet() const;
    CFontRef* GetTextFont() const;
    CFontRef* GetDigitFont() const;
    COptionQuoteGridWnd& GetGrid(BOOL callSide) { return callSide ? m_gridCall : m_gridPut; }
    BOOL IsArbitrage() const { return m_bArbitrage; }
    int GetShowType() const { return m_nShowType; }
    CString GetFuturesID() const { return m_strFuturesID; }
    CString GetArbFuturesID() const { return m_strArbFutures; }
    const CString& GetSpotID() const { return m_strSpotID; }

    // ---- arbitrage columns ----
    static CString GetDerivedColumnTitle(UINT id);
    // The value of an arbitrage cell times 1000; -2147483648.0 without one.
    double GetArbitrageValue(int row, UINT id) const;
    // "%.1f" of the cell's value, "--" without one.
    CString GetArbitrageText(int row, UINT id) const;
    void ComputeArbitrage(BOOL visibleOnly);

    // ---- the transposed form (strike arrangement, fields as rows) ----
    // "Type" 2 with "FieldType" 2: each grid row is a field, each column a
    // contract of the strike; the middle column names the fields.
    BOOL IsTransposed() const { return m_bTransposed; }
    // The grids' rows: the row set's rows, or the fields when transposed;
    // the first shown (the row set's top row, or the scroll bar's position
    // when transposed) and how many are shown.
    int GetGridRowCount() const;
    int GetGridFirstRow() const;
    int GetGridVisibleRows() const;
    // The rows of the row set whose contracts a side shows, [first, last):
    // the visible rows, or the columns the grids show when transposed
    // (with one column more when there is one).
    void GetShownDataRows(BOOL callSide, int& first, int& last) const;
    // What a grid cell shows (both forms): the row of the row set and the
    // field id; FALSE outside the data.
    BOOL GridCellTarget(BOOL callSide, int visibleRow, int position, int& dataRow, UINT& field) const;
    // The row of the row set that row button (or, transposed, header
    // column) `id` stands for: 100.. calls, 200.. puts; -1 for none.
    int ButtonDataRow(int id) const;
    // While a column border is dragged the pane holds its updates.
    void HoldGridUpdates(BOOL hold);
    BOOL IsHoldingUpdates() const { return m_bHoldUpdates; }
    // The contracts subscribed for what is on show.
    const CStringArray& GetVisibleIDs() const { return m_arrVisibleIDs; }

    // ---- column widths ----
    // A grid's column was dragged to `width`: both grids take it, the
    // widths are kept in the settings and the page is marked changed.
    void OnColumnResized(BOOL callSide, int position, int width);

    // ---- sorting ----
    void ToggleSortByColumn(int side, int position);
    int GetSortState() const { return m_nAscending; }
    int GetSortColumn() const { return m_nSortColumn; }
    int GetSortSide() const { return m_nCallSetting; }

    // ---- order entry from a cell ----
    // Builds what a double click on (visible row, column) of a grid orders:
    // the contract for a quote column, the three legs of an arbitrage column
    // (1001 or 1003, put grid). `legs` receives the orders, unsent; FALSE
    // when the cell orders nothing.
    BOOL BuildOrderFromCell(BOOL callSide, int visibleRow, int position, CString& symbol, UINT& field,
                            std::vector<std::unique_ptr<COrder>>& legs);

    // ---- the spread view, show type 4 (optionpanewnd_spread.cpp) ----
    // The spread grid (12) takes the body; the title line holds the four
    // spread buttons (1106 calls, 1107 puts, 1108 bull, 1109 bear), the gap
    // caption and the strike-gap combo (1280); the grid's header holds the
    // month combo (1281, monthly series only).
    static constexpr UINT kSpreadGridId = 12;
    static constexpr UINT kGapComboId = 1280;
    static constexpr UINT kSpreadMonthComboId = 1281;
    static constexpr UINT kSpreadButtonFirst = 1106;
    static constexpr UINT kSpreadButtonLast = 1109;
    static constexpr UINT kCmdShowSpread = 9156;
    CSpreadQuoteGridWnd& GetSpreadGrid() { return m_gridSpread; }
    CQVCustomizeComboBox& GetGapCombo() { return m_cbPriceGap; }
    CQVCustomizeComboBox& GetSpreadMonthCombo() { return m_cbSpreadMonth; }
    COptSpreadButton& GetSpreadButton(int i) { return m_btnSpread[i]; }
    const std::vector<COptionSpreadRow>& GetSpreadRows() const { return m_spreadRows; }
    // The spread type 1-4 ("SpreadQuoteType") and the first spread row shown.
    int GetSpreadType() const { return m_nSpreadType; }
    int GetSpreadTop() const { return m_nSpreadTop; }
    const CRect& GetSpreadLabelRect() const { return m_rcSpreadLabel; }
    // The rows of the month on show for the chosen type and gap, their
    // subscription and values; the rows go to the grid.
    void BuildSpreadRows();
    void SubscribeSpreadRows(BOOL visibleOnly);
    void RefreshSpreadRows(BOOL visibleOnly);
    // A leg's quote: its rows computed with change marks and repainted.
    void OnSpreadSymbolQuote(const CString& id);
    // Timer 9161: change marks older than two seconds end.
    void ClearSpreadHighlights();
    // Message 0x605: every text "--" until the quotes come back.
    void ResetSpreadRows();
    // Scrolls the spread rows so that `top` is the first shown.
    void ScrollSpreadToRow(int top);
    // Command 9157 in the spread view: each column as wide as its widest text.
    void FitSpreadColumnWidths();

    // ---- notifications and painting ----
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnSessionNotify(WPARAM code, LPARAM record);
    // Holds painting (a menu or dialog is open); releasing repaints once when
    // a repaint was owed meanwhile.
    void SetMenuOpen(BOOL open);
    BOOL IsRefreshPending() const { return m_bRefreshPending; }
    void RefreshAll();
    void ExpireHighlights();
    // One rotation step of timer 9160.
    void RotatePage();
    // The pane as one picture (title, header, grids, middle column).
    void DrawImage(CDC* dc);

    // ---- commands (optionpanewnd_commands.cpp) ----
    // The row button (or, in transposed form, the column) whose menu was
    // opened last: 100 + row calls, 200 + row puts, 500 a title name, -1
    // none.
    int GetCellMenuID() const { return m_nCellMenuID; }
    void SetCellMenuID(int id) { m_nCellMenuID = id; }
    // The symbol command 6120 adds to a list, from the menu that was opened
    // last; empty when none.
    CString GetCellMenuSymbol() const;
    // The symbol of the title strip under a client point (the index or the
    // futures), with the strip; empty outside both.
    CString TitleSymbolAt(CPoint point, CRect* strip) const;
    // Which title strip holds a client point: 1 the index, 2 the futures, 0
    // neither.
    int HitTestTitleName(int x, int y) const;
    // The name under a client point becomes the hot name (underlined); the
    // name's rectangle, empty when the point is on no name with a quote.
    CRect HitTestName(CPoint point);
    // 0 none, 1 the index's name, 2 the futures' name under the mouse.
    int GetHotName() const { return m_nHotName; }
    const CRect& GetHotNameRect() const { return m_nHotName == 2 ? m_rcFuturesName : m_rcSpotName; }
    // The symbol a title strip shows: 1 the index, 2 the futures.
    CString TitleNameSymbol(int name) const;
    // A row's text in the middle column: its strike (view by strike) or its
    // month with the week of a weekly series.
    CString MiddleLabel(const COptContract& c) const;
    // The fields and symbols command 8034 hands to the spreadsheet: "1,2,"
    // and the engine's fields, each followed by ","; the shown rows' call
    // contracts (not with puts only) and then put contracts (not with calls
    // only), each followed by ",".
    CString GetExportFieldIDs() const;
    CString GetExportSymbols() const;
    // Page rotation switched on or off by its button; nothing while the rows
    // fit or the button is disabled or hidden.
    void ToggleCycleMode();
    CQVTwoStateBtn& GetCycleButton() { return m_btnCycle; }
    // The pane menu (9150) as it is offered, its first pop-up the menu: the
    // caller owns it.
    std::unique_ptr<CMenu> BuildPaneMenu();
    // Whether settings `after` change what the page shows or keeps against
    // `before` (columns, arrangement, symbol and its group, fonts, rotation
    // and its seconds, sides, strike order, quote panel, arbitrage, spread
    // type and gap); widths and scroll positions are not the sheet's.
    static BOOL SettingsChangeThePage(const COptionModeData& before, const COptionModeData& after);
    // Fonts and colours of the combos from the settings and the scheme.
    void ApplyComboFonts();
    void ApplyComboColors();

    // ---- the quote panel below the rows (optionquotepanes_panel.cpp) ----
    // With "ShowQuote" on, the lower part of the pane shows the call quote
    // pane, the contract comparison window and the put quote pane (9140,
    // 9142, 9141) under a splitter kept as "Separator".
    static constexpr UINT kCallQuoteId = 9140;
    static constexpr UINT kPutQuoteId = 9141;
    static constexpr UINT kContractWndId = 9142;
    BOOL CreateQuotePanel();
    // After the first load: the windows' own initial updates, pool, fonts,
    // show type, splitter and the remembered contracts.
    void InitQuotePanel();
    // Cuts the panel from `area` (the rows' part is left in it) and places
    // or hides the three windows.
    void LayoutQuotePanel(CRect* area);
    // The first call and/or put row's contract to the panel.
    void SendContractsToQuotePanel(BOOL calls, BOOL puts);
    void ShowContractsInQuotePanel(const CString& call, const CString& put);
    void RestoreQuotePanelContracts();
    void ApplyQuotePanelFonts();
    BOOL IsContractOfProduct(const CString& id) const;
    void LoadSplitterRect();
    CRect DefaultSplitterRect() const;
    void PassShowTypeToContractWnd();
    // The show type and the fonts of the settings to the panel's windows.
    void ApplyQuotePanelSettings();
    // Repaints the shown panel windows; sends them 0x605.
    void RefreshQuotePanel();
    void RefreshQuotePanelData();
    // The middle cell at visible row `m_nHitMiddleRow` was clicked: its
    // row's contracts go to the panel and are remembered.
    void OnMiddleCellClicked();
    // Draws the shown panel windows at their places into the pane's image.
    void DrawQuotePanelImage(CDC* dc);
    BOOL IsQuotePanelShown() const { return m_bShowQuote; }
    // The splitter takes the mouse only while the panel is shown (not in
    // the spread view, which hides the panel).
    BOOL IsSplitterShown() const { return m_bShowQuote && m_nShowType != 4; }
    CCallQuotePaneWnd& GetCallQuotePane() { return m_wndCallQuote; }
    CPutQuotePaneWnd& GetPutQuotePane() { return m_wndPutQuote; }
    COptCallPutContractWnd& GetContractWnd() { return m_wndContract; }
    const CRect& GetSplitterRect() const { return m_rcSplitter; }
    void SetHitMiddleRow(int row) { m_nHitMiddleRow = row; }
    int GetHitMiddleRow() const { return m_nHitMiddleRow; }
    // The splitter's drag: a press on the band starts it, each move places
    // the band at `y` (kept between the month choice and the panel's bottom
    // strip) with its track inverted on the pane, the release stores the
    // band as "Separator" and lays the pane out again.
    void DrawSplitterTrack(CDC* dc);
    void DragSplitter(int y);
    // The up-down cursor over the band and during a drag, else the arrow.
    void UpdateSplitterCursor(int x, int y);
    BOOL IsSplitterPressed() const { return m_bMouseDown; }
    BOOL IsDraggingSplitter() const { return m_bDragging; }

    // ---- the middle cells ----
    // The middle cells of the visible rows that show a strike (or month),
    // each without the row buttons' width at either end, with the visible
    // row each belongs to.
    const std::vector<CRect>& GetMiddleCells() const { return m_arrMiddleCells; }
    const std::vector<int>& GetMiddleCellRows() const { return m_arrMiddleRows; }
    // The middle cell under a client point; its visible row becomes the
    // hit row that a click shows in the quote panel.
    BOOL HitTestMiddleCell(CPoint point, CRect* out);
    BOOL IsHotCell() const { return m_bHotCell; }
    BOOL IsPressedCell() const { return m_bPressedCell; }
    const CRect& GetHotCell() const { return m_rcHotCell; }
    const CRect& GetPressedCell() const { return m_rcPressedCell; }

    // ---- column arrows, row buttons and tool tips ----
    // Arrow button 1102 + i (i 0 to 3).
    COptArrowButton& GetArrowButton(int i) { return m_btnArrow[i]; }
    // Places, shows and hides the arrows by what the grids can scroll.
    void PlaceArrowButtons();
    // One column back or on in both grids (settings "GridAlign" 1 or 2,
    // "FirstCol" the call grid's scroll column).
    void ScrollColumnsPrev(BOOL thenRefresh);
    void ScrollColumnsNext(BOOL thenRefresh);
    int GetFirstShownCol() const { return m_nFirstShownCol; }
    int GetLastShownCol() const { return m_nLastShownCol; }
    const std::vector<COptRowButton>& GetRowButtons(BOOL callSide) const
    {
        return callSide ? m_arrCallButtons : m_arrPutButtons;
    }
    int GetRowButtonWidth() const;
    // The row button under a client point.
    BOOL HitTestRowButton(CPoint point, COptRowButton* out) const;
    const COptRowButton& GetHotButton() const { return m_hotButton; }
    BOOL IsHotButton() const { return m_bHotButton; }
    BOOL IsPressedButton() const { return m_bPressedButton; }
    // The pane's tool-tip control; null when it could not be made.
    CToolTipCtrl* GetToolTip() const { return m_pToolTip.get(); }
    // The tips of the row buttons, remade for the rows on show.
    void UpdateRowTips();

    // ---- layout and column widths ----
    // The header of the grid that governs the layout (the put grid with puts
    // only, else the call grid), in pane coordinates.
    CRect GetGridHeaderRect() const;
    const CRect& GetTitleRect() const { return m_rcTitle; }
    const CRect& GetSpotQuoteRect() const { return m_rcSpotQuote; }
    const CRect& GetFuturesQuoteRect() const { return m_rcFuturesQuote; }
    const CRect& GetHeaderBandRect() const { return m_rcHeader; }
    const CRect& GetMiddleHeaderRect() const { return m_rcMiddleHeader; }
    const CRect& GetMiddleRect() const { return m_rcMiddle; }
    const CRect& GetBodyRect() const { return m_rcBody; }
    const CRect& GetFrameRect() const { return m_rcFrame; }
    int GetMiddleWidth() const { return m_nMiddleWidth; }
    // The width a title strip's quote takes (name, price, change, percent).
    int MeasureQuoteStrip(CStockKey* key) const;
    // Column widths: a title's, a text cell's and a value column's (its
    // template or the widest text on show of the field).
    int HeaderTextWidth(UINT id) const;
    int TextCellWidth(const CString& text) const;
    int ValueColumnWidth(UINT id);
    // The middle column's width (shared with the month combo above it).
    int ComputeMiddleWidth();
    const CRect& GetSpotNameRect() const { return m_rcSpotName; }
    const CRect& GetFuturesNameRect() const { return m_rcFuturesName; }
    // The product's own quote record in the main pool, null without one.
    CStockKey* GetProductStockKey();
    // The arbitrage values last computed, by (row, column id).
    const std::map<std::pair<int, UINT>, double>& GetDerivedValues() const { return m_derivedValues; }
    // The futures' read id standing for `id` (TRUE, `id` replaced).
    BOOL FindReadIDOfSymbol(CString& id) const;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    // The page's drag cursor while it offers one, the splitter's over the
    // band, else the arrow.
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSelMonth();
    void OnSelCallSide();
    void OnSelPutSide();
    void OnSelProduct();
    LRESULT OnSetSymbol(WPARAM text, LPARAM);
    void OnFuturesChosen();
    LRESULT OnQuoteNotifyMsg(WPARAM kind, LPARAM data) { return OnQuoteNotify(kind, data); }
    LRESULT OnSessionNotifyMsg(WPARAM code, LPARAM record) { return OnSessionNotify(code, record); }
    void OnScrollColumns(UINT id);
    void OnRowButton(UINT id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    // The pane's controls draw on the pane's background in text colour 21.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // 6115: the settings sheet edits a copy; OK applies it.
    void OnSettings();
    void OnSeriesType(UINT id);
    void OnUpdateSeriesType(CCmdUI* ui);
    void OnShowType(UINT id);
    void OnUpdateShowType(CCmdUI* ui);
    void OnFitColumns();
    void OnAddToSymbolList();
    void OnCycleMode();
    void OnFontSize(UINT id);
    void OnPageCommand();
    void OnExport(UINT id);
    // Scroll Lock switches rotation; the arrows scroll columns and rows,
    // Page Up and Down a page; a wheel notch scrolls a page.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnRowButtonMenu(WPARAM id, LPARAM point);
    LRESULT OnRowButtonOpen(WPARAM id, LPARAM);
    LRESULT OnColorChange(WPARAM, LPARAM);
    LRESULT OnRefreshData(WPARAM, LPARAM);
    // The pane menu (9150) outside the title names and the cells.
    void OnContextMenu(CWnd* wnd, CPoint point);
    // The tool-tip control the pane makes when it is created.
    virtual std::unique_ptr<CToolTipCtrl> NewToolTipCtrl();
    DECLARE_MESSAGE_MAP()

private:
    void ScrollBothGrids(int align, UINT command, BOOL thenRefresh);
    // After a font change: measure, lay out, subscribe and build again.
    void ApplyFontChange();
    // The contract of a row-button id (100.. calls, 200.. puts), or null.
    COptContract* RowButtonContract(int id) const;
    // Tracks `menu` at a screen point with painting held; the chosen
    // command, 0 when none or when the pane went meanwhile.
    UINT TrackMenu(CMenu* menu, CPoint screen, CWnd* owner);
    // Buy and sell of a symbol menu's symbol from the trade panes, when the
    // menu is not the frame's (which has them).
    void AppendTradeOrderItems(CStockKey* key, BOOL frameMenu, CMenu* menu);
    // The cycle button's place, state and the rotation timer.
    void PlaceCycleButton(BOOL show, int x, int bottom);
    void SyncCycleButton();
    friend class COptionQuoteGridWnd;

    // The controls of the header and the tips: a failed tip control leaves
    // the pane without tips, the other controls are still made.
    BOOL CreateArrowsAndTips();
    void RebuildRowButtons();
    void PlaceLeftArrows();
    void PlaceArrow(int i, const CRect& cell, BOOL next, int minLeft);
    void ShowArrow(int i, BOOL show);
    void SetGridsAlign(int mode);
    void SendRowButtonCommand();
    // Takes the splitter's track away; after a move, keeps the band as
    // "Separator" and lays the pane out again.
    void EndSplitterDrag();
    void SendRowButtonDblClk();
    void InvalidateButton(const COptRowButton& button);
    void DrawRowButtons(CDC* dc);
    CString RowTipText(COptContract* contract);

    void TakeSettings();
    // The transposed switch from the settings, passed to both grids; a
    // change lets the grids size their columns afresh.
    void TakeTransposed();
    void BuildTransposedColumns();
    void ScrollTransposedColumns(BOOL next);
    void DrawTransposedMiddle(CDC* dc, const CRect& box);
    // A value column's widest text, by field id.
    static const char* ValueTemplate(UINT id);
    // The show type, the arbitrage switch and the columns from the settings.
    void TakeColumns();
    BOOL LoadSeries(BOOL newSymbol, BOOL reset);
    void FillGroupCombo();
    void EnsureSorted();
    BOOL BuildRowSet();
    void SelectAndShow(BOOL reset, BOOL resort);
    void SaveActiveItem();
    void RestoreActiveItem();
    // The product combo and the side combos.
    BOOL FillProductCombo(const CString& symbol, CQVCustomizeComboBox& combo);
    void SyncProductCombo(COptionModeData* settings);
    void SelectProductInCombo();
    void EnsureProductCombo();
    void ValidateSymbolGroupInfo();
    void SetGroupInfoSymbol(const CString& id);
    void FillSideCombos();
    void ResetSideCombo();
    void PlaceSideCombos();
    void ShowSideCombos();
    void PlaceProductCombo();
    void RefreshCombos();
    BOOL FindProductOfSymbol(CString& id) const;
    void OnSideChosen(BOOL callCombo);
    void SaveScrollPos();
    void RecalcColumns();
    void Layout();
    // The title's combos (product, then month or strike) and the side combos.
    void PlaceCombos();
    void PlaceCycleButtonAndScrollBar(BOOL scrolls);
    void LayoutQuoteStrips();
    // The timers work only in the active window and not under a menu.
    BOOL IsTimerWorkAllowed() const;
    // The days cell's value: the top row's contract's days to expiry.
    int ComputeDaysValue() const;
    void UpdateScrollBar();
    void SubscribeVisibleRows(BOOL visibleOnly);
    void SubscribeSpots();
    BOOL BuildEngines(BOOL rebuild, BOOL allRows);
    void GetOptionValues(COptContract* contract, long& inner, CString& innerText, long& timeValue,
                         CString& timeText);
    void UpdateContractRow(COptContract* contract, CStockKey* key, BOOL call);
    BOOL ComputeArbitrageCell(int row, UINT id, int position, BOOL highlight);
    int UpdateArbitrageRow(int row);
    // The futures of the row set's month: the two characters before the
    // market suffix of the chosen futures become the series' month; empty
    // without rows, futures or month.
    CString ComputeArbFuturesID() const;
    void SubscribeFutures();
    void FillFuturesCombo();
    void SortRowsByColumn();
    void RestoreRowOrder();
    void ResetSort();
    int GetSortValue(COptContract* contract, BOOL callSide, UINT id) const;
    BOOL DependsOnUnderlying() const;
    void OnSpotQuoteChanged(const CString& spotId);
    // New spread tables: every shown field of the strike rows on show is
    // refreshed in the call and put engines; the changed cells repaint (the
    // whole pane while a repaint waits).
    void RefreshChainRows();
    void Invalidated(BOOL held);
    BOOL ConcernsMoneyRow(const CString& id) const;

    // Painting.
    void PaintPane(CDC* dc, const CRect& box);
    // The index's strip (with the futures' after it), the futures' strip
    // (the arbitrage futures while the arbitrage columns show) and one strip:
    // name, price with its mark, change and percent change, each item whole
    // or not at all.
    void DrawSpotStrip(CDC* dc, const CRect& rect);
    void DrawFuturesStrip(CDC* dc, const CRect& rect);
    // The caption that flags the money contract in its pre-open or closing
    // auction, in the larger text font made bold; its width in that font.
    void DrawTitleCaption(CDC* dc);
    // With the quote panel: a line round the pane and round each of the
    // panel's windows.
    void DrawFrameLines(CDC* dc);
    BOOL MakeTitleCaptionFont(CFont& out) const;
    int GetTitleCaptionWidth();
    void DrawQuoteStrip(CDC* dc, const CRect& rect, CStockKey* key, CStockKey* priceKey, BOOL showFlagMarks);
    void DrawHeaderBand(CDC* dc);
    void DrawMiddleColumn(CDC* dc, const CRect& box);
    CRect MiddleCellRect(int visibleRow) const;
    // The contract whose strike (or month) a visible row's middle cell shows.
    COptContract* MiddleCellContract(int visibleRow) const;
    void RebuildMiddleCells();
    void InvalidateCell(const CRect& cell);

    // Symbols.
    CString m_strSymbolID, m_strSpotID, m_strFuturesID, m_strArbFutures;
    CStockkeyPoolMgr m_poolMain, m_poolSpot, m_poolContracts;
    int m_nContractListID = 0;
    std::map<CString, CString> m_mapReadID;
    std::map<CString, int> m_mapContractIDs;
    CStringArray m_arrFuturesChoices;
    CStringArray m_arrVisibleIDs;
    CStringArray m_arrProductIDs;   // every contract of the product
    CStringArray m_arrProducts;     // the product ids of the product combo

    // Series.
    COptionSeries m_series;
    std::unique_ptr<COptionRowSet> m_pRowSet;
    int m_nMonthSel = -1, m_nStrikeSel = -1;
    int m_nType = 1;
    int m_nCycleMode = 1;
    int m_nCycleSec = 10;
    int m_nShowType = 1;
    BOOL m_bStrikeAscending = TRUE;
    BOOL m_bArbitrage = FALSE;
    BOOL m_bCentred = FALSE;
    BOOL m_bTransposed = FALSE;
    int m_nFieldTop = 0;   // the first field row shown when transposed
    int m_nHitMiddleRow = 0;
    int m_nDaysValue = 0;
    mutable int m_daysCache[3] = {0, 0, 0};   // last trading date, trade date, days

    // Columns and engines.
    CUIntArray m_arrShownCols, m_arrEngineCols;
    std::unique_ptr<CQuoteTableModel> m_pCallModel, m_pPutModel;
    std::map<std::pair<int, UINT>, double> m_derivedValues;
    int m_nCallSetting = 1, m_nAscending = 0, m_nSortColumn = -1;

    // Painting state.
    BOOL m_bMenuOpen = FALSE, m_bRefreshPending = FALSE, m_bHoldUpdates = FALSE, m_bModalOpen = FALSE;
    int m_nPageRows = 0;
    int m_nMiddleWidth = 0;
    // Combo slots of 160 pixels at the title's left; labels measured for the
    // middle column.
    static constexpr int kComboSlotWidth = 160;
    static constexpr int kComboDropHeight = 160;
    int m_nLeftCombos = 1;
    CString m_strMonthText;
    CStringArray m_arrMonthLabels;
    CRect m_rcFrame, m_rcTitle, m_rcSpotQuote, m_rcFuturesQuote, m_rcHeader, m_rcBody, m_rcMiddle;
    CRect m_rcMiddleHeader, m_rcCallHeader, m_rcPutHeader, m_rcTitleText;

    // Children.
    COptionQuoteGridWnd m_gridCall, m_gridPut;
    CQVCustomizeComboBox m_cbMonth, m_cbFutures, m_cbCallSide, m_cbPutSide, m_cbProduct;
    CFlatScrollbar m_sbVert;

    // The quote panel.
    CCallQuotePaneWnd m_wndCallQuote;
    CPutQuotePaneWnd m_wndPutQuote;
    COptCallPutContractWnd m_wndContract;
    BOOL m_bShowQuote = FALSE;
    BOOL m_bQuotePanelReady = FALSE;
    CRect m_rcSplitter;
    double m_dSplitRatio = 0.0;
    int m_nSplitAreaHeight = 0;
    CRect m_rcCallPanel, m_rcContractPanel, m_rcPutPanel;
    BOOL m_bMouseDown = FALSE;   // the splitter band is held
    BOOL m_bDragging = FALSE;    // and the mouse moved since

    // Middle cells and their mouse states.
    std::vector<CRect> m_arrMiddleCells;
    std::vector<int> m_arrMiddleRows;
    CRect m_rcHotCell, m_rcPressedCell;
    BOOL m_bHotCell = FALSE, m_bPressedCell = FALSE;

    COptArrowButton m_btnArrow[4];
    CQVTwoStateBtn m_btnCycle;
    int m_nCellMenuID = -1;
    CString m_strCellMenuSymbol;   // the title name whose menu was opened
    int m_nHotName = 0;            // the title name under the mouse
    CRect m_rcSpotName, m_rcFuturesName;
    CBrush m_brBack;               // the controls' background (OnCtlColor)
    COLORREF m_crBrushBack = CLR_INVALID;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;

    // Column arrows and row buttons.
    int m_nFirstShownCol = -1, m_nLastShownCol = -1;
    int m_nCallFirstShownCol = -1, m_nCallLastShownCol = -1;
    std::vector<COptRowButton> m_arrCallButtons, m_arrPutButtons;
    COptRowButton m_hotButton;
    BOOL m_bHotButton = FALSE, m_bPressedButton = FALSE;
    BOOL m_bTrackingLeave = FALSE;
    int m_nRowTipCount = 0;   // row tools added: ids 100.. and 200..

    // The spread view (optionpanewnd_spread.cpp).
    BOOL CreateSpreadControls();
    void SetupSpreadColumns();
    void SetSpreadColumnWidths();
    void FillGapCombo();
    void FillSpreadMonthCombo();
    void SyncSpreadMonthCombo();
    void ShowSpreadTypeButtons();
    void ResetSpreadState();
    void LayoutSpreadControls();
    void HideSpreadControls();
    void LayoutSpreadBody(const CRect& area);
    void PlaceSpreadArrowButtons();
    void PaintSpreadLabel(CDC* dc);
    void DrawSpreadImage(CDC* dc);
    void ComputeSpreadRow(int index, BOOL marks);
    void HandSpreadRowsToGrid();
    void EndSpreadView();
    void OnSpreadOption(UINT id);
    void OnSelPriceGap();
    void OnSelSpreadMonth();
    CSpreadQuoteGridWnd m_gridSpread;
    CQVCustomizeComboBox m_cbPriceGap, m_cbSpreadMonth;
    COptSpreadButton m_btnSpread[4];
    std::vector<COptionSpreadRow> m_spreadRows;
    int m_nSpreadListID = 0;
    int m_nSpreadTop = 0;
    int m_nSpreadType = 1;
    BOOL m_bSpreadFitted = FALSE;
    CRect m_rcSpreadLabel;
};
