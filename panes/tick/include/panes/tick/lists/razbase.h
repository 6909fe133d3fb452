#pragma once
// The tick-list base window: one symbol's trades, oldest at the top and
// newest at the bottom, with the event ticks (kind 28) merged in, a header
// of column titles and a flat scroll bar on the right. The time-and-sales
// modules (single-order, module and Hong Kong lists) derive from it and
// replace single steps: geometry, rows, header, cells, widths.
//
// Rows come from CTickListRows (panes/tick/lists/ticklist.h) over the pane's key: a full
// rebuild on a symbol change and on notifications of kinds 1 to 3, 4 (when
// the quote changed) and 6; appended rows on kind 5. Appended rows are
// painted alone when the list stands at its end (the rows scrolled up, the
// strip of the new rows painted), and not at all when the list is scrolled
// back (only the scroll bar moves). Every partial repaint locates rows at the
// row height the rows are drawn with.
#include "panes/tick/lists/ticklistwnd.h"

class RAZBaseWnd : public CTickListWnd {
    DECLARE_DYNCREATE(RAZBaseWnd)
public:
    RAZBaseWnd();
    ~RAZBaseWnd() override;

    // ---- the pane's hooks ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The tick chart's cursor stands on a trade: bring its row to the top.
    void SyncToTickIndex(int tick) override;

    // ---- steps subclasses replace ----
    // Client less 1 on the left, top and right, the title line high; with
    // `reserve` (and a settings record, not in bare full screen) 18 pixels
    // narrower for the scroll bar.
    virtual void GetHeaderRect(CRect& rect, BOOL reserve);
    virtual void GetScrollBarRect(CRect& rect);
    virtual void GetBodyRect(CRect& rect, BOOL reserve);
    // Returns whether a column had to grow.
    virtual BOOL RecalcColumnWidths(BOOL rows);
    virtual void OnRowsAdded(BOOL flag);
    virtual void RedrawLastRow();
    virtual void RebuildRows(BOOL full);
    virtual void DrawList(CDC* pDC, const CRect& rect);
    virtual void DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL marks, int markWidth);
    virtual void DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                          int markWidth);
    virtual void DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                          int symbolType, int markWidth);
    // The columns of the current layout drawn into the header and body
    // rectangles: the gap between them, the block centred when it is
    // narrower than the header, then the header and the rows.
    virtual void LayoutAndDraw(CDC* pDC, const CRect& paint, CRect header, CRect body, int first, int last);
    // One title in the cell, cut at `limit`; over the prices it leaves the
    // marks' room when a row in view has a mark.
    virtual void DrawHeaderCell(CDC* pDC, CFontRef* font, const CRect& cell, int code, int limit, BOOL marks,
                                int markWidth);
    // The cells by field: 47 time, 49 and 50 prices, 48 the trade price
    // with its mark, 51 volume, 52 total volume, 99 text.
    virtual void DrawTimeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row);
    virtual void DrawPriceCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code);
    virtual void DrawPriceCell2(CDC* pDC, CFontRef* digit, const CRect& cell, int row);
    virtual void DrawDealPriceCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int markWidth);
    virtual void DrawVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code, int symbolType);
    virtual void DrawTotalVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row);
    virtual void DrawTextCell(CDC* pDC, CFontRef* text, const CRect& cell, int row);
    // The widths the titles and the cells of the rows in view need, one per
    // column (kMaxColumns, 0 past the layout's columns); each returns
    // whether one of them is wider than the column is now.
    virtual BOOL MeasureHeaderWidths(std::vector<int>& widths);
    virtual BOOL MeasureRowWidths(std::vector<int>& widths);
    virtual BOOL IsTickUpdated(int kind);
    // Type 16 of sub-type 2, 201..204 or 301..304.
    virtual BOOL WantsEventTicks(CStockKey* key);
    virtual BOOL RequestEventTicks(CStockKey* key, BOOL flag);
    // Paints a rectangle of the client area at once (the default draws on a
    // client DC).
    virtual void PaintNow(const CRect& rect);

    // ---- state ----
    int GetLastRowIndex() const { return m_lastRow; }
    BOOL NeedsScrollBar();
    // First and last row in view; -1, -1 while the bar has no information.
    void GetVisibleRange(BOOL scrolling, int& first, int& last);
    // The widest mark room (half a blank and the mark) over the visible rows
    // and whether any of them has a mark.
    int MeasureMarkColumn(CDC* pDC, BOOL& anyMark);
    // Fills a rectangle with the background and draws the list in it.
    void PaintRect(CDC* pDC, const CRect& rect);
    // The rectangle of row `row` (an index of the rows) in the body, empty
    // when it is not in view.
    CRect GetRowRect(int row);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);

protected:
    // Reasons: 1 symbol, 2 fonts, 3 new data, 4 size, 5 reload.
    void UpdateScrollBar(int reason);
    void LayoutScrollBar(int cx, int cy);
    void ScrollToPosition(int position) override;
    BOOL ReserveForBar();
    void RepaintAll();

    DECLARE_MESSAGE_MAP()

    int m_lastRow = -1;
    CRect m_rcHeader;
    CRect m_rcHeader2;
    int m_lastQuote10;
    int m_lastQuote11;
};
