#pragma once
// The owner-drawn grid base of the light-weight quote, list and report grids.
//
// CGridBaseWnd owns the column model (up to 200 columns: a number of fixed
// columns that never scroll, then the scrollable ones from the scroll
// column), the geometry of the header and the rows, the painting order,
// double buffering through one memory DC shared by every grid of the program,
// hit testing, column resizing by dragging a header border, and the
// notifications to its parent. It holds no row data: a subclass gives the
// text height and draws the background, the header cells and the body cells.
//
// Notifications go to the parent as WM_NOTIFY, sent, with the notification
// value in wParam and a GRIDNOTIFY record in lParam (see the GN_ values).
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CColorSetUtil;
class CMemDC;

// WM_NOTIFY values of the grid (wParam). The record's fields for each:
//   GN_HEADERCLICK    id: control id,  code: column      header cell pressed and released inside itself
//   GN_COLUMNDRAG     id: control id,  code: 1 begins, 0 ends
//   GN_CELLCLICK      id: control id,  code: row         left button down on a cell
//                     id: 0,           code: -1          left button down outside the cells
//   GN_COLUMNRESIZED  id: new width,   code: column      a border drag ended (the parent applies it)
//   GN_BORDERDBLCLK   id: control id,  code: column      double click on a column border
inline constexpr UINT GN_HEADERCLICK = 8063;
inline constexpr UINT GN_COLUMNDRAG = 8064;
inline constexpr UINT GN_CELLCLICK = 8065;
inline constexpr UINT GN_COLUMNRESIZED = 8066;
inline constexpr UINT GN_BORDERDBLCLK = 8067;

// The record of a grid notification, laid out as NMHDR.
using GRIDNOTIFY = NMHDR;

// Commands of ScrollColumn.
inline constexpr int GRID_SCROLL_NEXT = 1452;
inline constexpr int GRID_SCROLL_PREV = 1453;

// Layout modes.
enum GridLayoutMode : int {
    GRID_LAYOUT_LEFT = 1,        // left-aligned from the scroll column
    GRID_LAYOUT_RIGHT = 2,       // right-aligned to the end column
    GRID_LAYOUT_LEFT_KEEP = 3,   // left-aligned, the scroll column keeping its (clipped) rectangle
};

class CGridBaseWnd : public CWnd {
public:
    static constexpr int kMaxColumns = 200;
    static constexpr int kMinColumnWidth = 10;

    struct Column {
        int width = 0;
        CString title;
        BOOL visible = FALSE;
        BOOL fullyVisible = FALSE;
        RECT rect{0, 0, 0, 0};
        BOOL pressed = FALSE;
        BOOL shown = FALSE;
    };

    CGridBaseWnd();
    ~CGridBaseWnd() override;
    CGridBaseWnd(const CGridBaseWnd&) = delete;
    CGridBaseWnd& operator=(const CGridBaseWnd&) = delete;

    // Creates the child window (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) and
    // takes the colour scheme that applies to it.
    BOOL CreateGrid(CWnd* pParent, const RECT& rect, UINT nID);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- columns ----
    // Fills the next column record; returns the new column count, or -1 when
    // 200 columns exist.
    int AddColumn(const CString& title, int width, BOOL shown = TRUE);
    void SetColumnTitle(int column, const CString& title);
    void SetColumnShown(int column, BOOL shown);
    BOOL IsColumnShown(int column) const;
    BOOL RemoveAllColumns();
    // Width, title, visible flag and rectangle of a column.
    BOOL GetColumnInfo(int column, Column* info) const;
    void GetColumnWidths(CUIntArray& widths) const;
    // TRUE for a column shown narrower than its width, cut at the grid's
    // edge: its texts wait for the columns to scroll to it.
    BOOL IsColumnCutAtEdge(int column) const;
    // FALSE for a column outside 0-199. A width below 10 is stored as 10 and
    // the window invalidated in any case; otherwise the window is invalidated
    // only with bRedraw. The layout is not recomputed.
    BOOL SetColumnWidth(int column, int width, BOOL bRedraw = TRUE);

    int GetColumnCount() const { return m_nColumnCount; }
    int GetScrollColumn() const { return m_nScrollColumn; }
    int GetFixedColumnCount() const { return m_nFixedColumns; }
    BOOL SetFixedColumnCount(int count);
    int GetEndColumn() const { return m_nEndColumn; }
    void SetEndColumn(int column) { m_nEndColumn = column; }
    void SetHeaderShown(BOOL shown) { m_bHeaderShown = shown; }
    BOOL IsHeaderShown() const { return m_bHeaderShown; }
    void SetResizable(BOOL resizable) { m_bResizable = resizable; }
    BOOL IsResizable() const { return m_bResizable; }
    BOOL IsDoubleBuffered() const { return m_bDoubleBuffered; }
    void SetDoubleBuffered(BOOL buffered) { m_bDoubleBuffered = buffered; }
    int GetLayoutMode() const { return m_nLayoutMode; }
    void SetLayoutMode(int mode) { m_nLayoutMode = mode; }
    BOOL IsDragging() const { return m_bDragging; }
    void SetDragging(BOOL dragging) { m_bDragging = dragging; }
    // Busy while a column border is being dragged: an owner holds back the
    // cell repaints it would start meanwhile (the drag line is drawn on the
    // grid's own picture).
    BOOL IsBusy() const { return m_bDragging; }
    BOOL IsHeaderPressed() const { return m_bHeaderPressed; }
    void ClearHeaderPress();
    BOOL IsLaidOut() const { return m_bLaidOut; }
    int GetRowMargin() const { return m_nRowMargin; }
    void SetRowMargin(int margin) { m_nRowMargin = margin; }
    // Text height used for the row height; -1: GetTextHeight().
    int GetRowTextHeight() const { return m_nRowTextHeight; }
    void SetRowTextHeight(int height) { m_nRowTextHeight = height; }
    CColorSetUtil* GetColorSet() const { return m_pColorSet; }
    void SetColorSet(CColorSetUtil* colorSet) { m_pColorSet = colorSet; }
    // The column whose border is under the pointer or being dragged.
    int GetDragColumn() const { return m_nDragColumn; }
    // A column record (null outside 0-199).
    const Column* GetColumn(int column) const;

    // ---- layout and geometry ----
    void RefreshLayout();
    BOOL SetScrollColumn(int column);
    // GRID_SCROLL_NEXT / GRID_SCROLL_PREV; FALSE when no move is possible.
    BOOL ScrollColumn(int command);
    // Whole rows that fit below the header (height 0: the client height).
    int GetVisibleRowCount(int height = 0);
    BOOL GetRowRect(int row, RECT* rect);
    BOOL GetCellRect(int row, int column, RECT* rect);
    BOOL PtInHeader(POINT point);

    // ---- repainting ----
    void InvalidateCell(int row, int column);
    void InvalidateColumn(int column);
    void InvalidateColumnStrip(int column);
    void InvalidateHeader(BOOL bErase);
    // Paints the whole client area into pDC (printing, WM_PRINT, pictures).
    void OnDraw(CDC* pDC);

    // ---- hit testing (client coordinates) ----
    BOOL HitTest(POINT point, int* row, int* column, RECT* cell);
    BOOL HeaderHitTest(POINT point, int* column, RECT* cell);
    // A header border within one pixel of the point; stores the drag column.
    BOOL BorderHitTest(POINT point, int* column);

    // ---- what subclasses override ----
    virtual void LayoutColumns();
    virtual BOOL GetHeaderRect(RECT* rect);
    virtual BOOL GetColumnRect(int column, RECT* rect) const;
    // bWholeRow: the row rectangle without erase; else only the row's first
    // shown cell (column 0, or column 1 with two fixed columns and column 0
    // hidden), with erase.
    virtual void InvalidateRow(int row, BOOL bWholeRow);
    virtual void DrawHeaderCell(int column, const RECT* cell, CDC* pDC);
    virtual void DrawDragLine(int x, int y);
    virtual void OnColumnDragBegin(int column);
    virtual void OnColumnDragEnd(int column);
    virtual void DrawBackground(CDC* pDC, const RECT* area);
    virtual int GetTextHeight();
    virtual void DrawRowCells(int row, const RECT* rowRect, CDC* pDC);
    virtual void DrawCell(int row, int column, const RECT* cell, CDC* pDC);
    virtual void DrawHeader(const RECT* header, CDC* pDC, RECT update);
    virtual int GetHeaderHeight();
    virtual int GetRowHeight();

    // The memory DC shared by every grid window (made on first use).
    static CMemDC& SharedMemDC();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    // Header and rows that meet the update rectangle.
    void DrawHeaderAndRows(CDC* pDC, const RECT& update);
    // Sends WM_NOTIFY(value) with the record (window, id, code) to the parent.
    void SendGridNotify(UINT value, UINT_PTR id, UINT code);
    // Whether the window's main frame shows the full screen with every bar hidden.
    BOOL IsInBareFullScreen();

    Column m_columns[kMaxColumns];
    int m_nColumnCount = 0;
    int m_nScrollColumn = 2;
    int m_nEndColumn = -1;
    int m_nFixedColumns = 2;
    int m_nDragColumn = -1;
    int m_nRowMargin = 1;
    int m_nPressedColumn = -1;
    BOOL m_bCaptured = FALSE;
    BOOL m_bDragging = FALSE;
    int m_nDragLineX = -1;
    BOOL m_bDragLineDrawn = FALSE;
    BOOL m_bHeaderShown = TRUE;
    BOOL m_bHeaderPressed = FALSE;
    BOOL m_bResizable = TRUE;
    BOOL m_bDoubleBuffered = TRUE;
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    int m_nLayoutMode = GRID_LAYOUT_LEFT;
    BOOL m_bLaidOut = FALSE;
    int m_nRowTextHeight = -1;
    CColorSetUtil* m_pColorSet = nullptr;
};
