#pragma once
// The quote table child of the tick pane (child kind 2): the pane's symbol
// as label/value pairs in two columns, a middle bar with the two trade-side
// percentages, and under it more pairs or the best bid/ask levels with
// volume bars, or for the dealer-quoted types the two-sided list of the
// quote providers' standing quotes. What a symbol type shows comes from the layout table and
// field rules of tickquotelayout.h; the window measures its columns while it
// paints and keeps them from growing back and forth on every tick.
#include "panes/tick/hk/hkbrokerqueue.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "panes/tick/quote/tickquotestats.h"

#include <array>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

class CQVTwoStateBtn;

// One quote provider's standing quote in the quote table's provider lists:
// its code from tick kind 9, the names looked up for it, quantity and price.
using CQuoteProviderRow = CBrokerRow;

class CTickQuoteWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickQuoteWnd)
public:
    CTickQuoteWnd();
    ~CTickQuoteWnd() override;

    BOOL IsAvailable() override { return TRUE; }
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    // The table takes no part in the drawing tools: the mouse stays its own.
    BOOL OnToolMouse(UINT, UINT, int, int) override { return 0; }

    // Fills the window's copy of the layout table (the main table here).
    virtual void LoadLayoutTable();
    virtual CString GetFieldLabel(int field);
    // FALSE (style 0) without a key.
    virtual BOOL GetDrawStyle(CStockKey* key, int& style);
    // The raw value of a field and the text its cell shows.
    virtual int GetFieldValueText(int field, CString& text);
    // Paints the whole table in `area` by draw style.
    virtual int DrawAll(CDC* pDC, const CRect& area, const CRect& clip);
    // The self-measuring painter of symbol types 1, 6 and 9 for windows that
    // draw those types their own way: the upper pairs (MeasuredUpper), the
    // middle bar 8 rows + 1 pixel (type 1) or 7 rows + 4 pixels (6, 9) under
    // the top, then the best bid/ask table (type 6 with the book depth of
    // extended attribute 8). Other types draw nothing.
    virtual void DoDrawQDT_123(CDC* pDC, const CRect& area, CStockKey* key);
    // Draw style 4 (symbol types 1, 6 and 9): the hand-made upper list, the
    // middle bar and the best bid/ask table.
    virtual void DrawFixedListTable(CDC* pDC, const CRect& area, const CRect& clip, CStockKey* key);
    // The row under the upper part and the middle bar of a table row: the
    // client rectangle less 1 pixel, (U/2 + 1) rows down, one row high.
    virtual void GetToggleRowRect(int row, RECT& rect);
    // The table's background under `clip` (scheme entry 20).
    virtual void FillTableBackground(CDC* pDC, const CRect& client, const CRect& clip);
    // Widens the four columns (label, value, label, value) of the pair rows
    // to `width`; returns the gap between columns.
    virtual int FitPairColumns(int width, int* widths);

    // A value cell of the last painting: where, which field, the text and
    // the colour-scheme entries it was drawn with (box -1 when not boxed).
    struct PaintedCell {
        CRect rect;
        int field = 0;
        CString text;
        int textEntry = 0;
        int boxEntry = -1;
    };
    const std::vector<PaintedCell>& GetPaintedCells() const { return m_cells; }
    const PaintedCell* FindPaintedCell(int field) const;
    // The field of the value cell under a point, 0 when none.
    int HitTest(CPoint point) const;
    // The best bid/ask table of the last painting: levels drawn and columns
    // (4 without volume bars, 6 with), 0 when none.
    int GetLastBookLevels() const { return m_lastBookLevels; }
    int GetLastBookColumns() const { return m_lastBookColumns; }
    // The room a value's mark takes when its column is measured: "+" (text
    // font) for a positive field 37, field 48's mark letter (digit font; "="
    // in the text font for the level sign, "s" for the arrows) + 2, "ss"
    // (digit font) for a non-zero 78, 79 or 225; 0 otherwise.
    int GetMarkWidth(CDC* pDC, int field, int value);
    // The market toggle of symbol type 2 (1 or 2), kept in the settings record.
    int GetTSEMarket();
    // Day totals of the two trade sides and their volumes of the last
    // sixteen minutes of trades (empty for a symbol without trade sides).
    const tickquote::MinuteStats& GetMinuteStats() {
        if (m_sideDirty) UpdateTradeSideValues();
        return m_stats;
    }
    const std::vector<int>& GetTradeSideValues() {
        if (m_sideDirty) UpdateTradeSideValues();
        return m_sideValues;
    }

    // ---- trades left out of the statistics ----
    // Gathers the trades that the notes of tick kind 28 mark as trial
    // matches (note text string 39136); they are not counted per minute.
    virtual void CollectExcludedTicks();
    virtual BOOL IsExcludedTick(int index) const;
    const std::set<int>& GetExcludedTicks() const { return m_excluded; }
    // The tick kind of the notes.
    static constexpr int kNotesTickKind = 28;

    // ---- the quote providers of symbol types 12 and 27 ----
    // The tick kind the symbol type adds to the trades: 5 for types 2, 3, 4,
    // 11 and 15, 9 (the providers' quotes) for 12 and 27, else -1.
    int GetRefreshTickKind() const;
    // The same for a key (the table's, or null).
    static int RefreshTickKindOf(const CStockKey* key);
    // Asks the quote library for the information table that names the
    // providers (1 for type 12, 5 for type 27).
    void RequestInfoData(CStockKey* key);
    // Refills both lists from the rows of tick kind 9: side A the rows whose
    // side is '0', side B the others, at most kMaxProviderRows a side.
    BOOL LoadProviderRows();
    static constexpr int kMaxProviderRows = 20;
    int GetProviderCount(int side) const { return side == 0 ? m_providerCount[0] : m_providerCount[1]; }
    const CQuoteProviderRow* GetProviderRow(int side, int index) const;
    // Rows of each side the last painting drew under the header.
    int GetLastProviderRowsDrawn(int side) const { return side == 0 ? m_providerDrawn[0] : m_providerDrawn[1]; }

    // ---- the market toggle of symbol type 2 and order entry ----
    // Makes the two toggle buttons (1101 all trades, 1102 regular trades)
    // once; they are placed and shown only for symbol type 2.
    virtual void CreateToggleButtons();
    CQVTwoStateBtn* GetToggleButton(int index) const {
        return index == 0 || index == 1 ? m_toggle[static_cast<size_t>(index)].get() : nullptr;
    }
    // Whether a double click on a value cell opens order entry.
    virtual BOOL IsOrderEntryEnabled() { return TRUE; }
    // Order entry for the symbol at the price of a field, through the main
    // frame's trade panes; with `query` only whether it is possible there.
    virtual BOOL OpenOrderEntry(CStockKey* key, int field, BOOL query);
    // The same for any quote window: `from` finds the main frame.
    static BOOL OpenOrderEntryFrom(CWnd* from, CStockKey* key, int field, BOOL query);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnToggleMarket(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

    int RowHeight(CDC* pDC);
    // The timing-log lines of the steps of a painting: the columns measured
    // (calc1), fitted to the room (calc2) and the cells drawn (draw; the
    // best bid/ask table's drawing without volume bars logs drawNoBars).
    // A null line is not timed.
    struct StepLogs {
        const char* calc1 = nullptr;
        const char* calc2 = nullptr;
        const char* draw = nullptr;
        const char* drawNoBars = nullptr;
    };
    // Pair rows from `top` in `area`, measured as they are drawn; returns
    // the bottom of the last row drawn. With `bookPrices` the columns are
    // also as wide as the best bid and ask prices.
    int DrawPairs(CDC* pDC, const CRect& area, int top, const std::vector<std::pair<int, int>>& rows,
                  bool bookPrices = false, const StepLogs* logs = nullptr);
    // When the four measured columns do not fit `width`: the value columns
    // narrowed to what their shortened texts need (`widths` changed, with
    // the gap), or, when not even those fit beside the labels, the pairs
    // stacked one a row. Neither when they fit.
    struct PairColumns {
        bool fitted = false;
        bool stacked = false;
        int gap = 0;
    };
    PairColumns NarrowPairColumns(CDC* pDC, int width, const std::vector<std::pair<int, int>>& rows, int* widths,
                                  int gap);
    static constexpr int kPairGap = 2;   // the least gap between narrowed columns
    void DrawLabelCell(CDC* pDC, const CRect& cell, int field, bool rightAligned);
    // A label of the best bid/ask header (17 or 27), right-aligned, with the
    // arrow of the trade side (field 12) `arrowWidth` pixels wide beside it.
    void DrawHeaderLabel(CDC* pDC, const CRect& cell, int field, int arrowWidth);
    // One value cell: its text, colours and marks (`inset` keeps room for
    // brackets at both sides).
    virtual void DrawValueCell(CDC* pDC, const CRect& cell, int field, bool inset = false);
    // The upper list of draw style 4 for a symbol type, and the table the
    // plan of draw style 6 reads its row 16 from.
    virtual std::span<const int> Style4Upper(int symbolType);
    virtual const tickquote::LayoutTable& Style6Table();
    // The upper list of DoDrawQDT_123 for a symbol type.
    virtual std::span<const int> MeasuredUpper(int symbolType);
    void DrawBar(CDC* pDC, const CRect& bar);
    // Painters for subclasses' own draw styles, measured while painting in
    // `area`; each returns the bottom of what it drew. The upper pairs of the
    // symbol type's table row; the same with the middle bar 4 pixels under
    // them; the arrangement of draw style 3 (upper pairs of the layout row,
    // the bar 1 pixel under them, for symbol type 2 the toggle row one row
    // high with the buttons, then the lower pairs; the buttons hidden for
    // other types); the upper pairs with the book's prices, the bar 1 pixel
    // under them and the best bid/ask table with 5 levels.
    int DrawRowUpperMeasured(CDC* pDC, const CRect& area);
    int DrawRowUpperAndBar(CDC* pDC, const CRect& area);
    int DrawRowFullMeasured(CDC* pDC, const CRect& area);
    int DrawRowWithBook(CDC* pDC, const CRect& area);
    // The best bid/ask table with `levels` levels; the bottom drawn.
    // Volume bars are drawn when both bar columns are at least `minBar`
    // pixels wide.
    int DrawBook(CDC* pDC, const CRect& rect, int levels, int minBar = 20, const StepLogs* logs = nullptr);
    // The two-sided list of the providers' quotes (style 7) in `area`.
    void DrawProviderList(CDC* pDC, const CRect& area);
    void UpdateTradeSideValues();
    // Brings the minute statistics up to the key's trades.
    void UpdateMinuteStats();
    // One trade of the key as the statistics read it.
    static tickquote::TradeRow ReadTrade(CStockKey* key, int index);
    void ResetMeasures();
    // The mark field 48 shows after a value of the key.
    static tickquote::Mark MarkOf48(CStockKey* key, int value);
    // Shows the toggle buttons in `row` (symbol type 2) or hides them.
    void PlaceToggleButtons(const CRect* row);
    void LoadToggleBitmaps();

    // A value cell painted by a subclass's own drawing, for hits and tests.
    void AddPaintedCell(const PaintedCell& cell) { m_cells.push_back(cell); }

    tickquote::LayoutTable m_table{};

    // Draws a text single-line, vertically centred in a cell, right-aligned
    // or left; a number too wide keeps its leading digits (unless `shorten`
    // is cleared), another text its end behind "..." when `ellipsis` is set.
    void DrawText(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, bool right, COLORREF colour,
                  bool ellipsis, bool shorten = true);

    // A quote notification; `collectExcluded` gathers the trades left out
    // of the statistics again first (the tick pane's table does, the mini
    // edition's does not).
    void TakeDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol, bool collectExcluded);

private:
    // The parts of a notification: the trades left out gathered again (only
    // when there are notes, or trades were left out), the symbol's own
    // notification by kind, and out of line the information table and the
    // limits of a quote (true when they repaint).
    void RecollectExcludedTicks(CStockKey* key);
    void TakeOwnNotify(WPARAM kind, LPARAM data, CStockKey* key);
    [[gnu::noinline]] bool TakeTableOrLimits(WPARAM kind, LPARAM data, CStockKey* key);

    std::vector<PaintedCell> m_cells;
    std::vector<int> m_sideValues;
    int m_pairWidths[4] = {0, 0, 0, 0};
    int m_stickyVolumeWidth = 0;
    int m_lastBookLevels = 0;
    int m_lastBookColumns = 0;
    int m_lastLimitUp = tickquote::kMissing;
    int m_lastLimitDown = tickquote::kMissing;
    bool m_layoutDirty = true;
    bool m_sideDirty = true;
    bool m_statsRebuild = true;   // count every trade again at the next update
    std::set<int> m_excluded;
    std::array<std::array<CQuoteProviderRow, kMaxProviderRows>, 2> m_providers;
    int m_providerCount[2] = {0, 0};
    int m_providerDrawn[2] = {0, 0};
    int m_providerWidths[6] = {0, 0, 0, 0, 0, 0};
    tickquote::MinuteStats m_stats;
    std::array<std::unique_ptr<CQVTwoStateBtn>, 2> m_toggle;
};
