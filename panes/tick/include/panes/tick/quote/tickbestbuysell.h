#pragma once
// The best bid/ask windows of the tick pane.
//
// CTickBestBuySellWnd shows the five best bid and ask levels of the pane's
// symbol as a table: a header row with the two sides' totals and labels,
// then one row per level (bid volume, bid price, ask price, ask volume),
// with a volume bar beside each volume when the window is wide enough. A
// double click on a price or volume cell opens order entry at that price.
//
// CTickBestBuySellExWnd adds the ten-level layouts of symbols whose
// exchange grants ten levels (a ladder of asks over bids, or bids and asks
// side by side), a layout button (command 8987) and a scroll bar; the
// button toggles the pane's setting "BestBuySellQdtType" (3 ladder, 4
// columns). It is the pane's child kind 57, offered where the ten levels
// show.
//
// CTickBestBuySellExWnd2 is the pane's child kind 30: the five best levels
// as a ladder (a price column with asks 5..1 over bids 1..5, volume bars
// and volumes on both sides) or as a table (bid volume, bar, bid price, ask
// price, bar, ask volume), switched by the same button, whose tip tells
// which layout a press brings. Both layouts drop the bars when there is no
// room for 20-pixel bars or every level volume is 0.
//
// Every window keeps the value cells of its last painting (rectangle, field,
// text and colours): a double click hits them as they were drawn, and a
// quote notification repaints only the rows whose cells would look
// different now, or the whole window when a column or the bars' scale moves.
#include "dizi/flatscrollbar.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "win32/tooltip.h"

#include <vector>

class CStockKey;
class CFontRef;

class CTickBestBuySellWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickBestBuySellWnd)
public:
    static constexpr int kMissing = static_cast<int>(0x80000000u);

    CTickBestBuySellWnd();
    ~CTickBestBuySellWnd() override;

    // A value cell as it was painted: where, which field, the text and the
    // colour-scheme entries of its text and of its box (-1 when none).
    struct PaintedCell {
        CRect rect;
        int field = 0;
        CString text;
        int textEntry = 27;
        int backEntry = -1;
    };
    // A volume bar as it was painted.
    struct PaintedBar {
        CRect rect;
        int field = 0;   // the volume field it shows
        int value = 0;
        int maximum = 0;
    };
    // What a value cell shows now: text, raw value and colours.
    struct CellLook {
        CString text;
        int value = kMissing;
        int textEntry = 27;
        int backEntry = -1;
        bool boxToText = false;   // the box shrinks to the text at the right
        bool brackets = false;    // shown as "(text)"
    };

    // ---- the tick pane's protocol ----
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;

    // ---- the table's own operations ----
    virtual void MeasureHeaderColumns(CDC* pDC);
    virtual void MeasureBarColumns(CDC* pDC);
    virtual int FitBarColumns(const CRect& area, int& gap);
    virtual void DrawTable(CDC* pDC, const CRect& area, const CRect& clip);
    virtual void DrawStockTable(CDC* pDC, const CRect& area, CStockKey* key);
    virtual void DrawDepthTable(CDC* pDC, const CRect& area, CStockKey* key);
    // align is DT_LEFT, DT_CENTER or DT_RIGHT.
    virtual void DrawLabelCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align, BOOL markerRule);
    virtual void DrawValueCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align);
    // 1 for symbol types 1, 6, 9; 2 for type 16; else 0. FALSE without a key.
    virtual BOOL GetTableMode(CStockKey* key, int& mode);
    virtual CString GetFieldLabel(int field);
    // The raw value of a field and its display text.
    virtual int GetFieldValueText(int field, CString& text);
    virtual CellLook GetCellLook(int field);

    // ---- quote reads; every value the windows show passes here ----
    virtual int ReadField(int field);
    virtual int ReadFieldString(int field, CString& text);
    // A volume field's raw value and its text in the symbol's unit ("--" when
    // the field or the unit's scale is missing).
    int ReadVolumeText(CStockKey* key, int field, CString& text);

    // ---- helpers ----
    static BOOL IsTableSymbol(CStockKey* key);
    // The order-book tick kind: 5 for symbol types 2-4, 11, 15; 9 for 12 and
    // 27; -1 otherwise.
    int GetBookTickKind();
    void InitBarColumns(CDC* pDC);
    void MeasureLevelPrices(CDC* pDC);
    int FitTextColumns(const CRect& area, int& gap);
    // Shares `available` among `count` columns: a column wider than an equal
    // share keeps its width, the narrower ones share the rest the same way;
    // when none is wider, each gets the share. TRUE.
    static BOOL ShareWidth(int available, int* widths, int count);
    void DrawTextTable(CDC* pDC, const CRect& area, int gap, int evenWidth, int rows);
    void DrawBarTable(CDC* pDC, const CRect& area, int gap, int evenWidth, int rows);
    // Largest raw volume of fields 22-26 and 32-36, at least 0.
    int GetMaxLevelVolume();
    // The field of the value cell at a point; FALSE when none.
    BOOL HitTestCell(CPoint point, int& field) const;
    // One volume bar: the bottom part of `cell` as high as "8" in the text
    // font, drawn towards the price (ask bars grow to the right).
    void DrawVolumeBar(CDC* pDC, const CRect& cell, int volumeField, int maximum, bool askSide);
    int GetRowHeight(CDC* pDC);

    const std::vector<PaintedCell>& GetPaintedCells() const { return m_cells; }
    const PaintedCell* FindPaintedCell(int field) const;
    const std::vector<PaintedBar>& GetPaintedBars() const { return m_bars; }
    // Columns of the last painting: 4 without bars, 6 with, 0 when nothing
    // was drawn.
    int GetLastColumns() const { return m_lastColumns; }

    // Order entry at the price of a field through the main frame's trade
    // panes; with `query` only whether it is possible. A level's volume cell
    // opens it at that level's price, on that side.
    virtual BOOL OpenOrderEntry(CStockKey* key, int field, BOOL query);
    // The field whose price and side an order from a cell takes: a level
    // volume (22-26, 32-36) stands for its level's price (17-21, 27-31).
    static int GetOrderField(int field);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);

protected:
    DECLARE_MESSAGE_MAP()

    // Invalidates the rows whose cells would now look different.
    void RepaintChangedRows();
    void RequestBookTicks();
    // Draws `text` single-line, vertically centred, with end ellipsis.
    void DrawCellTextIn(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, UINT align, int textEntry);
    static bool IsPriceField(int field);
    static bool IsVolumeField(int field);

    int m_textWidths[4] = {0, 0, 0, 0};   // bid volume, bid price, ask price, ask volume
    int m_barWidths[6] = {0, 0, 0, 0, 0, 0};   // bid volume, bid bar, bid price, ask price, ask bar, ask volume
    std::vector<PaintedCell> m_cells;
    std::vector<PaintedBar> m_bars;
    int m_lastColumns = 0;
    int m_lastLimitUp = kMissing;
    int m_lastLimitDown = kMissing;
};

class CTickBestBuySellExWnd : public CTickBestBuySellWnd {
    DECLARE_DYNCREATE(CTickBestBuySellExWnd)
public:
    static constexpr UINT kScrollBarId = 7600;
    static constexpr UINT kLayoutButtonId = 8987;
    // The pane's kind of this window: the ten levels of the symbols whose
    // exchange grants them.
    static constexpr int kKind = 57;

    CTickBestBuySellExWnd();
    ~CTickBestBuySellExWnd() override;

    // Offered where the ten-level layouts show: type-16 symbols of
    // exchanges 8 and 9 with the exchange's right.
    BOOL IsAvailable() override;

    void OnSymbolChanged() override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnDraw(CDC* pDC) override;

    void DrawTable(CDC* pDC, const CRect& area, const CRect& clip) override;
    void DrawLabelCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align, BOOL markerRule) override;
    CellLook GetCellLook(int field) override;
    // 1 for types 1, 6, 9; type 16: 3 with the exchange's ten-level right on
    // exchanges 8 and 9, else 2; 0 otherwise. FALSE without a key.
    BOOL GetTableMode(CStockKey* key, int& mode) override;
    CString GetFieldLabel(int field) override;
    int GetFieldValueText(int field, CString& text) override;

    virtual void DrawLadderLayout(CDC* pDC, const CRect& clip);
    virtual void DrawColumnsLayout(CDC* pDC, const CRect& clip);
    virtual void MeasureTenLevelColumns(CDC* pDC);
    virtual void UpdateScrollBar();
    virtual CRect CalcQuoteArea();

    // The layout setting as the window uses it (3 ladder, 4 columns).
    int GetQdtType() const { return m_qdtType; }
    // The layout the window draws for its symbol (0 nothing).
    int GetCurrentLayout();
    CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
    CQVTwoStateBtn& GetLayoutButton() { return m_button; }
    // Exchanges 8 and 9 grant ten levels to users whose login information
    // says so (kind 28 of the exchange: 68 for 8, 69 for 9).
    static BOOL HasExchangeQuoteRight(int exchange);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnToggleQdtType();

protected:
    DECLARE_MESSAGE_MAP()

    void RelayoutQuote();
    // The layout and what it means for the button and the scroll bar.
    void ApplyLayout();
    void ReadQdtType();
    int GetScrollRow() const { return m_scrollBar.GetSafeHwnd() ? m_scrollBar.GetScrollPos() : 0; }
    void DrawLadderRow(CDC* pDC, const CRect& row, const CRect& area, int field);
    BOOL IsRowShown(const CRect& row) const;
    void DrawPriceMarkers(CDC* pDC, const CRect& box, int rowHeight, const std::vector<CRect>& rows, bool bidSide);

    int m_qdtType = 3;
    int m_tenWidths[3] = {0, 0, 0};   // label, price, volume
    int m_tenGap = 10;
    CRect m_quoteArea;
    CFlatScrollbar m_scrollBar;
    CQVTwoStateBtn m_button;
};

class CTickBestBuySellExWnd2 : public CTickBestBuySellExWnd {
    DECLARE_DYNCREATE(CTickBestBuySellExWnd2)
public:
    CTickBestBuySellExWnd2();
    ~CTickBestBuySellExWnd2() override;

    void OnShowChild(BOOL shown) override;
    // Kind 30: offered as the best bid/ask table always is.
    BOOL IsAvailable() override;
    void MeasureHeaderColumns(CDC* pDC) override;
    void MeasureBarColumns(CDC* pDC) override;
    int FitBarColumns(const CRect& area, int& gap) override;
    // Types 1, 6, 9, 12 and 16: the layout setting (3 or 4).
    BOOL GetTableMode(CStockKey* key, int& mode) override;
    void DrawLadderLayout(CDC* pDC, const CRect& clip) override;
    void DrawColumnsLayout(CDC* pDC, const CRect& clip) override;
    void UpdateScrollBar() override;
    CRect CalcQuoteArea() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The tip the layout button shows now (empty before the window exists).
    CString GetButtonTip() const;
    const CString& GetTipText(int qdtType) const { return qdtType == 4 ? m_tipTable : m_tipLadder; }
    CToolTipCtrl& GetToolTip() { return m_tip; }
    // The ladder or table of the last painting: 3 or 4 with bars, 0 nothing.
    int GetLastLayout() const { return m_lastLayout; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnToggleQdtType();

protected:
    DECLARE_MESSAGE_MAP()

    void UpdateButtonTip();
    // The frame both layouts share: the quote area less the scroll bar and
    // 15 pixels, moved up by the scrolled rows.
    CRect DrawingArea(int rowHeight);
    void FitLadderColumns(int width, int& gap);
    void FitNarrowLadder(int width, int& gap, int* three);

    CToolTipCtrl m_tip;
    CString m_tipLadder;   // shown while the ladder is displayed
    CString m_tipTable;    // shown while the table is displayed
    int m_outerWidth = 0;  // the common width of the outer columns; never shrinks
    int m_lastLayout = 0;
};
