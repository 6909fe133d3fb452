#pragma once
// The option pane's spread quote grid (control 12): the rows of the spread
// list under a header of two rows, whose upper row holds captions and the
// month choice spanning several columns. Each row keeps its leg texts and
// one display record per cell; the cells are painted as the records say,
// the strikes equal to the at-the-money strike in their own colour. A
// double click on the order column starts a two-leg spread order.
#include "panes/option/optionspread.h"
#include "panes/option/optionspreadgrid.h"
#include "win32/ctrl.h"
#include "win32/wnd.h"

#include <vector>

class COptionPaneWnd;
class CStockkeyPoolMgr;

// One of the spread view's four type buttons (1106 calls, 1107 puts, 1108
// bull, 1109 bear): owner drawn, a checked button sunk and lit, the others
// raised, in the pane's colours.
class COptSpreadButton : public CButton {
    DECLARE_DYNAMIC(COptSpreadButton)
public:
    BOOL Create(COptionPaneWnd* pane, const CString& text, UINT id);
    void SetChecked(BOOL checked);
    BOOL IsChecked() const { return m_bChecked; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // The button's look in `rect` of `dc` (also for the pane's picture).
    void Draw(CDC* dc, const CRect& rect);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    COptionPaneWnd* m_pane = nullptr;
    BOOL m_bChecked = FALSE;
};

class CSpreadQuoteGridWnd : public CWnd {
    DECLARE_DYNAMIC(CSpreadQuoteGridWnd)
public:
    static constexpr int kOrderColumn = 5;      // the column titled 43416
    static constexpr int kMaxColumns = 200;

    CSpreadQuoteGridWnd() = default;
    BOOL Create(COptionPaneWnd* pane, UINT id);

    // ---- what the pane hands over ----
    void SetPool(CStockkeyPoolMgr* pool) { m_pool = pool; }
    CStockkeyPoolMgr* GetPool() const { return m_pool; }
    void SetHeaderRows(int rows);
    int GetHeaderRows() const { return m_nHeaderRows; }
    void SetHeaderGroups(const std::vector<CSpreadLayoutRecord>& groups);
    void SetColumnRecords(const std::vector<CSpreadLayoutRecord>& columns);
    const std::vector<CSpreadLayoutRecord>& GetHeaderGroups() const { return m_groups; }
    const std::vector<CSpreadLayoutRecord>& GetColumnRecords() const { return m_columns; }
    // Column widths in pixels, in column order.
    void SetColumnWidths(const std::vector<int>& widths);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // 0 outside the columns (and outside 0-199).
    int GetColumnWidth(int column) const;
    void SetRows(const std::vector<COptionSpreadRow>& rows);
    // Replaces row `index` (or one cell of it) when it exists.
    void SetRow(int index, const COptionSpreadRow& row);
    void SetCell(int index, int column, const COptionGridCell& cell);
    const std::vector<COptionSpreadRow>& GetRows() const { return m_rows; }
    // The data row shown in visible row 0.
    void SetFirstRow(int row);
    int GetFirstRow() const { return m_nFirstRow; }
    // Text height of the pane's font (for the header band) and row height.
    void SetMetrics(int textHeight, int rowHeight);
    int GetRowHeight() const { return m_nRowHeight; }
    // The larger of text height + 6 and the groups' minimum heights, times
    // the header rows.
    int GetHeaderBandHeight() const;
    // Whole rows that fit below the header.
    int GetPageRows() const;
    // The visible rows that show a data row.
    int GetVisibleRowCount() const;

    // ---- columns ----
    // Back to the first column, no fixed columns; the titles carry no sort
    // mark and the borders cannot be dragged.
    void ResetScroll();
    // 1452 shows the next column while the last one is cut, 1453 the
    // previous one; TRUE when the grid moved.
    BOOL ScrollColumn(UINT command);
    int GetScrollColumn() const { return m_nScrollCol; }
    void SetAlignMode(int mode) { m_nAlignMode = mode; }
    int GetAlignMode() const { return m_nAlignMode; }
    BOOL IsColumnFullyShown(int column) const;
    int GetLastShownColumn() const;
    // Places the columns from the scroll column on, then the header groups
    // over them, and moves a group's child window onto its group.
    void LayoutColumns();
    // The header band, a column's title cell, a cell of a visible row.
    CRect GetHeaderRect() const;
    CRect GetHeaderCellRect(int column) const;
    CRect GetCellRect(int visibleRow, int column) const;
    BOOL IsColumnShown(int column) const;
    // The visible row and column of a client point; FALSE in the header or
    // outside the cells.
    BOOL HitTestCell(CPoint point, int& visibleRow, int& column) const;
    void InvalidateGridRow(int visibleRow);

    // The colour entry a cell's text is drawn in: the strike columns (8 and
    // 9) show the at-the-money strike in entry 466, every other text in the
    // cell's own entry.
    static int TextColourEntry(int column, const COptionGridCell& cell, const CString& atmStrike);

    // Paints the part `box` of the grid into `dc` (the grid's top-left at
    // the origin): background, header and rows.
    void Paint(CDC* dc, const CRect& box);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnPrint(WPARAM dc, LPARAM flags);
    void OnMonthChosen();
    DECLARE_MESSAGE_MAP()

private:
    void DrawHeader(CDC* dc, const CRect& box);
    void DrawHeaderCell(CDC* dc, int column);
    void DrawRow(CDC* dc, int visibleRow, const CRect& box);
    void DrawCell(CDC* dc, const COptionGridCell& cell, int column, const CRect& rect);

    COptionPaneWnd* m_pane = nullptr;
    CStockkeyPoolMgr* m_pool = nullptr;
    std::vector<CSpreadLayoutRecord> m_groups, m_columns;
    std::vector<int> m_widths;
    std::vector<CSpreadColumnBox> m_boxes;
    std::vector<COptionSpreadRow> m_rows;
    int m_nHeaderRows = 1;
    int m_nFirstRow = 0;
    int m_nScrollCol = 0;
    int m_nAlignMode = 1;
    int m_nTextHeight = 14;
    int m_nRowHeight = 18;
    CString m_strAtm;
};
