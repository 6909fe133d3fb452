#pragma once
// The quote grid window: one owner-drawn block of a quote list. One row per
// display row of its owner (a symbol or a caption line), one column per field
// of the owner's column set. Cells are painted by the quote-cell painter
// (common/paint/quotecell.h) from the owner's quote-table engine; the grid adds the
// header with its sort mark, the K-bar glyphs, the status-mark boxes, caption
// rows, the row mark and the hover underline of symbol links, and it drops the
// change highlights of the engine's cells a second after their change time
// (a clock listener of the frame manager). Quote updates and highlight
// expiry repaint single cells (RepaintCell), never whole rows.
//
// The owner is the parent pane; what the grid asks of it is the interface
// CQuoteGridOwner below. Everything runs on the user-interface thread.
#include "common/frame/frameclock.h"
#include "common/controls/gridbasewnd.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <map>
#include <memory>
#include <vector>

class CFontRef;
class CQuoteModeData;
class CQuoteTableModel;
class CQuoteTitleRef;
class CStockKey;
class CStockList;
class CToolTipCtrl;

// A display row of the owner: a symbol index into the stock list (10000 or
// more: a caption row; negative: not painted), a second integer, a sort
// value, a key text and a caption text.
struct QuoteDisplayRow {
    int symbolIndex = -1;
    int second = 0;
    double sortValue = 0;
    CString keyText;
    CString caption;
};
using QuoteDisplayRowList = std::vector<QuoteDisplayRow>;

inline constexpr int kQuoteCaptionRowBase = 10000;
inline constexpr int kQuoteMessageField = 1000;   // the extra message column

// What the grid asks of its owner (the quote-list pane).
class CQuoteGridOwner {
public:
    virtual ~CQuoteGridOwner() = default;
    virtual CQuoteTitleRef* GetTitleRef() = 0;
    virtual int GetSortField() = 0;
    virtual CQuoteTableModel* GetQuoteModel() = 0;
    virtual CFontRef* GetTextFont() = 0;
    virtual CFontRef* GetDigitFont() = 0;
    virtual CQuoteModeData* GetQuoteModeData() = 0;
    // The row mark of the selected row (empty while ShowCursor is set).
    virtual CString GetRowMark() = 0;
    // 450 + row mod 12 for label fields other than 1 in display mode 2, else -1.
    virtual int GetLabelColorEntry(int field, int row) = 0;
    virtual CStockKey* GetPoolKey(const CString& symbol) = 0;
    virtual CStockKey* GetUnderlyingKey(const CString& symbol) = 0;
    // The background cue of a cell: a colour index, 20 for none.
    virtual int GetBackgroundCue(int symbolIndex, int field) { return 20; }
    // The K bar of a symbol (open, high, low, close); FALSE for none.
    virtual BOOL GetKBar(int /*symbolIndex*/, double& /*open*/, double& /*high*/, double& /*low*/,
                         double& /*close*/) {
        return FALSE;
    }
    // The message column's text and colour index of a symbol; FALSE for none.
    virtual BOOL GetSymbolMessage(const CString& /*symbol*/, CString& /*text*/, int& /*colour*/) { return FALSE; }
    // Field 51 of the first sub-title spans every sub-title.
    virtual BOOL HasSpanningField51() { return FALSE; }
    // ---- mouse actions ----
    virtual BOOL IsInPage() { return TRUE; }
    virtual BOOL IsMiniTradePane() { return FALSE; }
    // TRUE and a cursor while the page's drag cursor is active.
    virtual BOOL GetDragCursor(HCURSOR& /*cursor*/) { return FALSE; }
    virtual int GetPageSplitState() { return 0; }
    virtual void OnSymbolContextMenu(CWnd* /*wnd*/, CPoint /*client*/, int /*row*/, CPoint /*screen*/,
                                     int /*field*/) {}
    virtual void OnLinkOpen(CStockKey* /*key*/, CStockList* /*list*/) {}
    virtual void OnSymbolNotify(const CString& /*symbol*/, int /*kind*/, int /*flag*/, const CString& /*text*/,
                                int /*value*/) {}
    // Order entry for a symbol and field (the main frame's, or the mini-trade
    // pane's own); with `probe` only whether it is possible. TRUE when opened
    // (or possible).
    virtual BOOL OpenOrderEntry(CStockKey* /*key*/, int /*field*/, BOOL /*probe*/) { return FALSE; }
    // The page is told the symbol (click kind 0, double click 1).
    virtual void NotifyPageSymbol(const CString& /*symbol*/, int /*kind*/) {}
    // Whether symbol table 110 holds the id (the symbol can be linked).
    virtual BOOL IsLinkableSymbol(const CString& symbol);
};

class CQuoteGridWnd : public CGridBaseWnd, public IFrameClockListener {
public:
    CQuoteGridWnd();
    ~CQuoteGridWnd() override;

    // Creates the grid, enables its tips and listens to the frame manager's clock.
    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID, CQuoteGridOwner* owner);
    CQuoteGridOwner* GetOwnerPane() const { return m_owner; }

    // ---- what the owner feeds ----
    // One column per field of the column set (titled from sub-title 0), plus
    // the message column when the list holds one width more; the fixed row
    // height becomes the height of "國" in the text font.
    void SetColumns(const CUIntArray& widths);
    void RefreshColumnTitles(int subTitle);
    void SetSubTitle(int subTitle) { m_subTitle = subTitle; }
    int GetSubTitle() const { return m_subTitle; }
    void SetStockList(CStockList* list) { m_list = list; }
    CStockList* GetStockList() const { return m_list; }
    BOOL SetRowCount(int count);
    int GetRowCount() const { return m_rowCount; }
    int GetTopRow() const { return m_topRow; }
    BOOL SetTopRow(int row);
    void SetDisplayRows(const QuoteDisplayRowList& rows, int count);
    void ClearDisplayRows();
    int GetDisplayRowSymbol(int row) const;
    CString GetRowKeyText(int row) const;
    BOOL HasSymbolRows() const;
    // The height that shows the header and `rows` rows.
    int GetRowsHeight(int rows) { return GetHeaderHeight() + rows * GetRowHeight(); }
    void SetFixedColumns(int n);
    void SetSortState(int state) { m_sortState = state; }
    int GetSortState() const { return m_sortState; }
    void SetAutoSortMark(BOOL on) { m_autoSortMark = on ? 1 : 0; }
    void SetShowCaptionRows(BOOL on) { m_showCaptionRows = on ? 1 : 0; }
    BOOL GetShowCaptionRows() const { return m_showCaptionRows; }
    void SetSelectionMode(int mode) { m_selectionMode = mode; }
    int GetSelectionMode() const { return m_selectionMode; }
    int GetSelectedRow() const { return m_selectedRow; }
    BOOL SelectRow(int row);
    BOOL SelectNext();
    BOOL SelectPrevious();
    // The column of the last click on a cell (left or right button), -1
    // before one and after the columns change.
    int GetSelectedColumn() const { return m_selectedColumn; }
    void SetSelectedColumn(int column) { m_selectedColumn = column; }
    int GetHoverRow() const { return m_hoverRow; }
    int GetHoverColumn() const { return m_hoverColumn; }
    int GetHotHeaderColumn() const { return m_hotHeader; }
    int GetContextHeaderColumn(BOOL* onHeader = nullptr) const {
        if (onHeader) *onHeader = m_contextOnHeader;
        return m_contextHeader;
    }

    // ---- repainting ----
    // Paints one cell at once (background, lines, cell), through the shared
    // memory DC when double-buffered.
    void RepaintCell(int row, int column);
    // Repaints every cell of visible row `row`: at once with `now`, else at
    // the next paint. FALSE without a window or for a row not shown.
    BOOL RepaintRow(int row, BOOL now);
    // A cell of visible row `row` whose value changed is painted again at once.
    void MarkCellChanged(int row, int column);
    // Repaints the first changed cell of a visible display row; TRUE when one was.
    BOOL RepaintFirstMarkedCell(int displayRow);
    int GetHeightForRows(int rows);
    void StartTimer(UINT_PTR id) { SetTimer(id, 100, nullptr); }
    void StopTimer(UINT_PTR id) { KillTimer(id); }
    void SetClockListening(BOOL on);
    // The K-bar glyph of a symbol; with `plain` a bar whose open is not below
    // its close gets colour 0 instead of entry 285.
    void DrawKBarCell(int symbolIndex, const RECT& rect, CDC* pDC, BOOL plain);

    // The clock: clears the marks of cells whose change time is a second old.
    void OnClockTick() override;

    // ---- tips ----
    CString BuildSymbolTip(CStockKey* key) const;
    static CString BuildMarkTip(CStockKey* key);
    // The tip of header column `column` (empty for none).
    CString BuildHeaderTip(int column);
    // The text a link cell shows and where it is drawn; FALSE for no link.
    BOOL HitTestLinkText(int visibleRow, int column, CPoint point);
    // The field of a column in the grid's sub-title (-1 beyond the set).
    int GetColumnField(int column);

    // ---- the base's virtual operations ----
    // Nothing is laid out without a column set; the left-aligned layout
    // starts at the only scrolled column when just one is not fixed; the
    // rest is the base's layout.
    void LayoutColumns() override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Message handlers.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMouseLeave();
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

protected:
    // Order entry for the symbol of a display row and a column's field; with
    // `probe` only whether it is possible.
    BOOL TryOrderEntry(int symbolIndex, int column, BOOL probe);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsLabelColumn(int column, int field) const;
    // A column after `column` is partly visible (the line right of it is drawn).
    BOOL HasLaterVisibleColumn(int column) const;
    // Every column after `column` is hidden (and there is one).
    BOOL OnlyHiddenColumnsAfter(int column) const;
    CString SymbolOfIndex(int symbolIndex) const;
    // The symbol row shown in visible row r (-1 none), and its display index.
    int SymbolIndexOfVisibleRow(int row) const;
    void DrawStatusMark(CStockKey* key, const CString& symbol, int column, CRect& text, CDC* pDC);
    void DrawCellBackground(int row, const RECT& cell, CDC* pDC, bool alone);
    void SetHover(int row, int column);
    void SetHotHeader(int column);
    BOOL LinkTextRect(int visibleRow, int column, CRect& rect, CString* text);
    void DrawHoverUnderline(int row, int column, int field, const CRect& text, const CString& drawn, CDC* pDC);

    CQuoteGridOwner* m_owner = nullptr;
    int m_rowCount = 0;
    int m_topRow = -1;
    CStockList* m_list = nullptr;
    QuoteDisplayRowList m_rows;
    int m_listedRows = 0;
    CStockKey* m_rowKey = nullptr;
    CStockKey* m_rowUnderlying = nullptr;
    CString m_narrowTip;
    std::u16string m_wideTip;
    int m_selectedRow = -1;
    int m_previousSelected = -1;
    int m_selectedColumn = -1;
    int m_selectionMode = 0;
    int m_subTitle = 0;
    int m_sortState = 0;
    int m_hoverRow = -1;
    int m_hoverColumn = -1;
    int m_hotHeader = -1;
    int m_contextHeader = -1;
    BOOL m_contextOnHeader = FALSE;
    BOOL m_showCaptionRows = FALSE;
    BOOL m_autoSortMark = FALSE;
    BOOL m_listening = FALSE;
    int m_fixedRowHeight = -1;
    std::unique_ptr<CToolTipCtrl> m_toolTip;
    // Where each status-mark box was drawn: symbol id -> column -> rectangle.
    std::map<CString, std::map<int, CRect>> m_markBoxes;
};
