#pragma once
// The member list of the sector pane (control id 8421): one row per sector of
// the pane's group, in the pane's display order, with the quote columns of
// the sector's index, three share columns and, in layout 1, a bar column.
//
// Columns: 0 name, 1 time (47), 2 index (48), 3 change (78), 4 change ratio
// (79), 5 total volume (52) in ten-thousands, 6 share of the market's volume
// (159), 7 the previous day's share (177), 8 the change of the share, 9 the
// bar of the pane's value type (only with ShowChart and Layout 1).
//
// The list holds no quotes and no subscription of its own: it reads the
// sectors' keys, names, ids and the benchmarks through its parent
// CSectorPaneWnd, which drives every refill. A changed cell keeps a mark for
// one to two seconds (whole-second expiry tested every 100 ms). The list
// pages by itself every CycleSec seconds while cycling is on.
#include "common/controls/gridbasewnd.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/tooltip.h"

#include <vector>

class CFontRef;
class CSectorModeData;
class CSectorPaneWnd;
class CStockKey;

struct CSectorMemberRow {
    CString name;
    CString time;        // field 47
    CString price;       // field 48
    CString change;      // field 78
    int changeValue;
    CString percent;     // field 79
    int percentValue;
    int volume;          // field 52
    struct Mark {
        long long expiry = 0;
        BOOL on = FALSE;
    } marks[10];
    CSectorMemberRow();
};

class CSectorMemberListWnd : public CGridBaseWnd {
public:
    static constexpr UINT kScrollBarId = 8058;
    static constexpr UINT kCycleButtonId = 8428;
    static constexpr UINT kMarkTimer = 1;
    static constexpr UINT kCycleTimer = 2;
    static constexpr UINT kHoverTimer = 3;
    static constexpr int kStripWidth = 16;
    static constexpr int kBarCapacity = 100;
    static constexpr double kNoValue = -100;

    CSectorMemberListWnd();
    ~CSectorMemberListWnd() override;

    // Creates the grid, its scroll bar (8058), cycle button (8428) and starts
    // timers 1 (marks, 100 ms) and 2 (cycling, 3 s). 0, or -1 on failure.
    int Create(CWnd* parent, const RECT& rect, UINT id);

    // ---- set-up ----
    BOOL SetupColumns();
    void SetFixedColumns();
    void SetRowCount(int count);
    void ResetRows();
    void UpdateTextHeight();
    void SetSortColumn(int column) { m_sortColumn = column; }
    int GetSortColumn() const { return m_sortColumn; }
    void SetCycle(BOOL on, int seconds);
    void LoadCycleSettings();
    BOOL IsCycling() const { return m_cycling; }
    void ApplyColorSetChange();

    // ---- filling ----
    void RefreshAll(BOOL refill);
    void RefreshRow(int row, BOOL refill);
    void FillField177Column();
    void RefreshNames();
    BOOL IsRowUnchanged(CStockKey* key, int row);
    // Marks a row (column -1: all ten) as changed and repaints it at once.
    BOOL FlashCell(int row, int column);
    BOOL IsMarked(int row, int column) const;
    // Clears the marks whose expiry lies before `now` (whole seconds).
    void ExpireMarks(long long now);

    // ---- rows and scrolling ----
    int GetRowCount() const { return m_count; }
    const CSectorMemberRow* GetRow(int row) const;
    double GetColumnValue(int array, int row) const;
    double GetBarValue(int row) const;
    double GetBarScale() const { return m_barScale; }
    void SetTopRow(int row);
    virtual int GetTopRow() const { return m_topRow; }
    void UpdateScrollInfo();
    BOOL LayoutScrollBar();
    BOOL NeedsScrollBar();
    void ScrollTo(int row);
    int GetMinimumHeight();
    int GetFullHeight();

    // ---- selection ----
    void SyncSelection();
    void SelectVisibleRow(int row);
    void SelectSymbol(const CString& id);
    int GetSelectedRow() const { return m_selectedRow; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetCursorRow() const { return m_cursorRow; }
    int GetHoverRow() const { return m_hoverRow; }

    // Draws the list (and the scroll bar and cycle button while they show)
    // into a DC at the list's own origin, `factor` percent.
    void PrintTo(CDC* dc, int factor);

    // The text of column 5: total volume in ten-thousands, rounded half away
    // from zero to two decimals; "--" when missing.
    static CString FormatVolume(int value);
    // Column 8: signed share change ("+1.20", "-0.35", "0.00", "--").
    static CString FormatShareChange(double value);

    // ---- the grid base's operations ----
    void LayoutColumns() override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    void DrawHeader(const RECT* header, CDC* pDC, RECT update) override;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnCycleButton();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    DECLARE_MESSAGE_MAP()

private:
    CSectorPaneWnd* GetPane() const;
    CSectorModeData* GetSettings() const;
    CStockKey* KeyOf(int row) const;
    COLORREF Color(int entry) const;
    BOOL HasBarColumn();
    BOOL BenchmarksValid();
    void FillAllRows();
    void FillRow(int row);
    void FillShareColumn();
    void FillShareRow(int row);
    void FillShareChangeColumn();
    void FillShareChangeRow(int row);
    void FillBarValues();
    void UpdateLongestName();
    void UpdateBarScale();
    void UpdateChangeTextWidth();
    int MeasureColumn(CDC* dc, int column);
    void DrawBarCell(CDC* dc, const RECT& rect, double value, double scale);
    void UpdateHover(CPoint point);
    void EndHover();
    void SetCursorRow(int visible);
    BOOL MoveCursorUp();
    BOOL MoveCursorDown();
    int FindSelectedRow();
    int ClampTopRow(int row);
    void ScrollToSelection();
    // Publishes the selected row's symbol; the pane's active sector follows
    // when the selected index differs from `previousIndex`.
    void PublishSelection(BOOL open, int previousIndex);
    void RepaintVisibleRow(int visible);
    void RepaintCell(int visible, int column);
    int VisibleRows();

    CFlatScrollbar m_scrollBar;
    CQVTwoStateBtn m_cycleButton;
    CToolTipCtrl m_tip;
    CString m_selectedSymbol;
    CString m_longestName;
    SCROLLINFO m_scrollInfo{};
    int m_count = 0;
    int m_topRow = 0;
    int m_sortColumn = -1;
    int m_hoverRow = -1;
    int m_cursorRow = 0;
    int m_selectedIndex = -1;
    int m_selectedRow = 0;
    BOOL m_cycling = FALSE;
    BOOL m_hoverOn = FALSE;
    int m_changeWidth = 0;
    std::vector<double> m_values[3];
    std::vector<CSectorMemberRow> m_rows;
    double m_barValues[kBarCapacity] = {};
    double m_barScale = 0;
};
