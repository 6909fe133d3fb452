#pragma once
// One grid of the time-and-sales pane. The pane shows several grids side by
// side as one long list of trades: grid i draws the display slots
// i * rows .. i * rows + rows - 1 of a row order (ring positions, -1 for
// none) that the pane keeps, from the ring of trade rows the pane owns
// (timesalesrows.h). Cells are painted from the rows' ready-made texts:
// prices rising red, falling green, limit prices on their limit colours; the
// latest row can be marked; the symbol name under the pointer is underlined
// and a click on it hands the symbol to the page.
//
// Settings (fonts, ShowUpDownSymbol) come from the parent pane's mode-5
// record, or from one given with SetModeData.
#include "common/controls/gridbasewnd.h"

#include <vector>

class CFontRef;
class CStockList;
class RAZGridRowRing;
class RAZModeData;
struct RAZGridRow;

class RAZGridWnd : public CGridBaseWnd {
public:
    static constexpr UINT kHoverTimer = 9027;
    // A cell's text is drawn a pixel inside each side of it.
    static constexpr int kCellInset = 2;
    // Column kinds (header alignment): 0 symbol id, 1 name, 11 exchange are
    // left-aligned; -1 a column without a kind (no header drawn).
    static constexpr int kKindSymbolId = 0;
    static constexpr int kKindName = 1;
    static constexpr int kKindExchange = 11;

    RAZGridWnd();
    ~RAZGridWnd() override;

    // Creates the grid, starts the hover timer and turns column resizing
    // off; -1 when the window cannot be made, else 0.
    int OnCreateGrid(CWnd* parent, const RECT& rect, UINT id);
    // Builds the text (kind 0) and digit (kind 1) fonts of the settings and
    // measures the samples; nothing without settings.
    void UpdateFonts();
    void SetRowStore(RAZGridRowRing* ring) { if (ring) m_ring = ring; }
    void SetRowOrder(std::vector<int>* order) { if (order) m_order = order; }
    void SetStockList(CStockList* list) { m_list = list; }
    CStockList* GetStockList() const { return m_list; }
    void SetModeData(RAZModeData* data) { m_settings = data; }
    // The parent's mode-5 settings unless some were given.
    RAZModeData* GetSettings() const;
    void SetGridIndex(int index) { m_gridIndex = index; }
    int GetGridIndex() const { return m_gridIndex; }
    int GetRowsPerGrid() { return GetVisibleRowCount(); }
    int GetSpareValue() const { return m_spare; }
    void SetSpareValue(int v) { m_spare = v; }
    void SetPaused(BOOL paused) { m_paused = paused; }

    // Marks a visible row as the latest (unmarking the previous one) and
    // repaints both at once.
    void SelectRow(int row);
    void ClearSelection();
    int GetSelectedRow() const { return m_selected ? m_selectedRow : -1; }

    // Columns: title, width, shown, kind and the field id of the row
    // (QV_MISSING: no field).
    int AddColumn(const CString& title, int width, BOOL shown, int kind, int fieldId);
    void ResetColumns();
    void SetColumnWidths(const std::vector<int>& widths);
    void SetColumnWidthAt(int column, int width);
    int GetTotalColumnWidth() const;
    int GetColumnFieldId(int column) const;
    // The text a cell of `row` shows for a field, as it is drawn ("--" for a
    // missing value), and the font it is drawn in (names and the exchange in
    // the text font, the rest in the digit font).
    CString GetShownText(const RAZGridRow& row, int fieldId) const;
    CFontRef* GetFontOfField(int fieldId) const;

    // Repaints one visible row at once.
    void RepaintRow(int row);
    // The name cell under `point` whose text the point is on: its row,
    // column, rectangle, field id and the row's full symbol id.
    BOOL HitNameCell(POINT point, int* row, int* column, RECT* cell, int* fieldId, CString* symbolId);
    // The symbol the pointer last rested on (the pane's menu symbol).
    const CString& GetMenuSymbol() const { return m_menuSymbol; }
    int GetHoverRow() const { return m_hoverRow; }
    int GetHoverColumn() const { return m_hoverColumn; }

    // ---- the grid base's operations ----
    int GetTextHeight() override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;

protected:
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static bool IsNameField(int fieldId);
    COLORREF Color(int entry) const;
    // The ring position shown in a visible row, -1 for none.
    int PositionOfRow(int row) const;
    const RAZGridRow* RowAt(int row) const;
    BOOL IsOverText(POINT point, int column, int row, const RECT& cell);
    void DrawCellValue(int row, int column, const RECT& cell, CDC* pDC);
    void SetPriceColor(CDC* pDC, int value, const RAZGridRow& row);
    COLORREF GetNameColor(const RAZGridRow& row) const;
    CString FormatVolume(int fieldId, int value, const RAZGridRow& row) const;
    // The symbol part of a row's id (without the exchange).
    static CString ShortId(const RAZGridRow& row);
    void InvalidateHover();
    void SetHover(int row, int column);
    void ReleaseFonts();

    int m_gridIndex = 0;
    RAZGridRowRing* m_ring = nullptr;
    std::vector<int>* m_order = nullptr;
    CStockList* m_list = nullptr;
    RAZModeData* m_settings = nullptr;
    int m_spare = 0;
    BOOL m_selected = FALSE;
    int m_selectedRow = -1;
    int m_hoverRow = -1;
    int m_hoverColumn = -1;
    BOOL m_paused = FALSE;
    CString m_menuSymbol;
    CFontRef* m_textFont = nullptr;
    CFontRef* m_digitFont = nullptr;
    int m_digitWidth = 0;
    int m_shortWidth = 0;
    int m_nameWidth = 0;
    int m_textHeight = 0;
    std::vector<int> m_fieldIds;  // per column
    std::vector<int> m_kinds;     // per column
};
