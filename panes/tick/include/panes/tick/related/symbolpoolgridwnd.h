#pragma once
// The quote grid of the related-symbol children of a tick pane (kinds 18 and
// 19, and the Hong Kong module's derived and compare tabs): one row per
// symbol of a list its owner supplies, one column per quote field (at most
// eight), values and colours from the owner's quote-table model over the
// owner's pool.
//
// Over the owner-drawn grid base it adds sorting by a column (numeric, or by
// text for the code and name columns; descending, ascending, none), a row
// order that can also be imposed as a list of symbols, links in the code and
// name columns (hover underline, a click opens the symbol, a double click
// opens it with its page, the right button gives the symbol menu), a double
// click on a price cell to order entry, symbol tips, a 200 ms timer that
// ends the change highlight of cells, and keeping the selected symbol in view
// after a re-sort (WM_NOTIFY 7580 and WM_VSCROLL to the parent).
//
// The owner creates it, supplies columns, symbols, pool and model, scrolls it
// (top row) and answers its header-click notification by asking it to sort.
// The sort state is kept per sub-mode in the host tick pane's settings
// record (CTickModeData::SetGridSortState).
#include "common/controls/gridbasewnd.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CQuoteTableModel;
class CStockKey;
class CStockkeyPoolMgr;
class CModeData;
class CTickModeData;
class CFontRef;

class CSymbolPoolGridWnd : public CGridBaseWnd {
public:
    static constexpr int kMaxFields = 8;
    static constexpr UINT kFlashTimer = 1;
    static constexpr UINT kFlashMs = 200;
    // WM_NOTIFY (wParam) sent to the parent before it is asked to scroll.
    static constexpr UINT kNotifySelectionScrolled = 7580;
    static constexpr double kNoValue = -2147483648.0;

    // One sort record per model row, in display order.
    struct SortRecord {
        int modelRow = 0;
        std::array<int, kMaxFields> fields{};
        std::array<double, kMaxFields> values{};
        std::array<CString, kMaxFields> texts;
    };

    CSymbolPoolGridWnd();
    ~CSymbolPoolGridWnd() override;

    // ---- rules that need no window ----
    // The sort value of a cell: 48, 79 and 158 read the number of the text,
    // 78 the text's number with the model value's sign, 121 at least 0; "--"
    // gives kNoValue for 48, 78, 79 and 158; other fields keep the value.
    static double ParseSortValue(int field, double value, const CString& text);
    static BOOL IsAutoSortField(int field) { return field == 78 || field == 79 || field == 51 || field == 52; }
    static BOOL IsLinkField(int field) { return field == 1 || field == 2; }
    // The next state of a clicked column: the column clicked last (shared by
    // every grid of this kind) steps none, descending, ascending, none;
    // another column starts descending.
    static int NextSortState(int column, int current);
    // Forgets the column clicked last (for a fresh start).
    static void ResetLastClickedColumn();

    // ---- owner operations ----
    int Create(CWnd* parent, const RECT& rect, UINT id, int columns);
    int AddGridColumn(const CString& title, int width) { return AddColumn(title, width, TRUE); }
    void SetColumnFieldId(int column, int field);
    int GetColumnFieldId(int column) const;
    // The first column showing `field`; -1 when none (or no columns were made).
    int FindColumn(int field) const;
    // Stores a width without the base's minimum or repaint (0: hidden at the
    // next layout).
    void SetColumnWidthValue(int column, int width);
    // A negative count is refused (FALSE) and the rows stay.
    BOOL SetRowCount(int count)
    {
        if (count < 0) return FALSE;
        m_rowCount = count;
        return TRUE;
    }
    int GetRowCount() const { return m_rowCount; }
    void SetSymbols(const std::vector<CString>& symbols) { m_symbols = symbols; }
    const std::vector<CString>& GetSymbols() const { return m_symbols; }
    void SetPool(CStockkeyPoolMgr* pool) { m_pool = pool; }
    void SetModel(CQuoteTableModel* model, int sortSubMode, BOOL resort);
    CQuoteTableModel* GetModel() const { return m_model; }

    virtual int GetTopRow() const { return m_topRow; }
    virtual void SetTopRow(int row);
    int GetSelectedRow() const { return m_selectedRow; }
    // The selected display row as an absolute row (top row + selected row).
    int GetSelectedAbsRow() const { return m_topRow + m_selectedRow; }
    void SetSelectedRow(int row);
    BOOL SelectPrevRow();
    BOOL SelectNextRow();
    int GetSelectedModelRow() const { return m_selectedModelRow; }
    void RepaintModelRow(int modelRow);
    void EnableFlashTimer(BOOL on);
    // The model row shown at a display index (the index itself without a
    // sort buffer); -1 outside the rows.
    int GetRowModelIndex(int display) const;
    // The symbol of a display row; empty outside the rows.
    CString GetRowSymbol(int display) const;
    void SetAutoSortEnabled(BOOL on) { m_autoSort = on ? 1 : 0; }
    int GetSortFieldId() const;
    int GetSortOrder() const { return m_sortOrder; }
    int GetSortColumn() const { return m_sortColumn; }
    // Applies an order given as comma-joined symbols (see the class comment).
    void ApplyOrderText(const CString& text);
    const CString& GetOrderText() const { return m_orderText; }

    // ---- sorting and measuring ----
    virtual BOOL HitSymbolText(CPoint point, const RECT& cell, int row, int column, int field);
    virtual int MeasureColumnWidth(int field, const CString& text);
    virtual void SortByClickedColumn();
    virtual void Resort();
    virtual void BuildSortBuffer();
    virtual void ResetColumnMeasures() { m_measures.fill(0); }
    virtual void SaveSortState(int subMode);
    virtual void LoadSortState(int& column, int& order, int subMode);
    virtual void SetSortState(int column, int order);
    const std::vector<SortRecord>& GetSortBuffer() const { return m_sort; }
    // Ends the change marks of the visible rows and repaints them.
    void ClearVisibleFlashes();

    // ---- the base's overrides ----
    void LayoutColumns() override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    void DrawHeader(const RECT* header, CDC* pDC, RECT update) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // The tip of a row's symbol (empty without a valid quote).
    CString BuildSymbolTip(int display);
    int GetHoverRow() const { return m_hoverRow; }
    int GetHoverColumn() const { return m_hoverColumn; }

protected:
    CTickModeData* GetHostModeData() const;
    // The settings whose text (0) and digit (1) fonts the grid draws with:
    // the host tick pane's.
    virtual CModeData* GetFontModeData() const;
    CStockKey* KeyOfDisplay(int display) const;
    // A sort cell that a subclass computes itself (its own columns): TRUE
    // with the value and text filled; FALSE leaves the model's cell.
    virtual BOOL GetOwnSortCell(CStockKey* key, int field, double& value, CString& text) {
        (void)key, (void)field, (void)value, (void)text;
        return FALSE;
    }
    // The sort records, for a subclass that fills them itself.
    std::vector<SortRecord>& SortRecords() { return m_sort; }
    void KeepSelectionVisible();
    void RebuildOrderText();
    void SetHover(int row, int column);
    void SetHeaderHover(int column);
    void OpenSymbol(int display, BOOL withList);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int m_rowCount = 0;
    int m_topRow = 0;
    int m_selectedRow = 0;
    int m_selectedModelRow = 0;
    int m_selectedPosition = 0;
    int m_hoverRow = -1;
    int m_hoverColumn = -1;
    int m_createdColumns = 0;
    std::array<int, kMaxFields> m_fields{};
    std::array<int, kMaxFields> m_measures{};
    std::vector<CString> m_symbols;
    CStockkeyPoolMgr* m_pool = nullptr;
    CQuoteTableModel* m_model = nullptr;
    int m_sortSubMode = 0;
    std::vector<SortRecord> m_sort;
    CString m_narrowTip;
    std::u16string m_wideTip;
    int m_hoverHeader = -1;
    int m_sortColumn = -1;
    int m_sortOrder = 0;
    std::array<int, kMaxFields> m_sortStates{};
    int m_autoSort = 0;
    int m_rowMark = 1;
    std::map<CString, int> m_symbolRows;
    CString m_orderText;
    BOOL m_tracking = FALSE;
};
