#pragma once
// The single bid/ask order list of a tick pane: the single orders that the
// quote server publishes for the pane's symbol (tick kind 32), one line per
// order with its time, price and lots, scrolling like the time-and-sales
// list it derives from. Offered for the Shanghai and Shenzhen exchanges (8
// and 9) when the user holds the exchange's data level.
//
// The rows are ordered by the server's list position (tick field 198): a
// rebuild sorts the orders by position and inserts each at its position; new
// orders are appended. Where consecutive orders carry the same time, only the
// first shows it, the following ones their place in that run (2, 3, ...);
// the top line of the view always shows the time. Rows the library has not
// loaded yet (price missing or 0) are asked for when the view comes near
// them, from 500 rows above the first line in view.
//
// The header is one caption over the whole width; the column block is
// centred in the rows area. In pane layouts 3 and 4 a band at the bottom
// stays free (it lines the list up with the order-queue areas beside it).
//
// Nothing is listed before the window has been shown once.
#include "panes/tick/lists/razbase.h"

#include <unordered_map>
#include <vector>

class CTickSingleBAOrderWnd : public RAZBaseWnd {
    DECLARE_DYNCREATE(CTickSingleBAOrderWnd)
public:
    static constexpr int kKind = 55;
    static constexpr int kOrderKind = 32;
    static constexpr int kPositionField = 198;
    static constexpr UINT kStrCaption = 62630;
    // How far above the first line in view missing rows are looked for.
    static constexpr int kLookBehind = 500;

    CTickSingleBAOrderWnd();
    ~CTickSingleBAOrderWnd() override;

    // ---- the pane's hooks ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnFontChanged() override;
    // The symbol's data was cleared and asked for again: the list is laid
    // out afresh from what the key holds now.
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // Offered without a symbol, and for symbols of exchange 8 or 9 with the
    // exchange's data level.
    BOOL IsAvailable() override;

    // ---- the base's steps ----
    int GetLayoutForSymbolType(int symbolType) override;
    void GetHeaderRect(CRect& rect, BOOL reserve) override;
    void GetScrollBarRect(CRect& rect) override;
    void GetBodyRect(CRect& rect, BOOL reserve) override;
    void RebuildRows(BOOL full) override;
    void DrawList(CDC* pDC, const CRect& rect) override;
    void DrawHeader(CDC* pDC, const CRect& paint, const CRect& header, int gap, BOOL marks, int markWidth) override;
    void DrawRows(CDC* pDC, const CRect& paint, const CRect& body, int gap, int first, int last,
                  int markWidth) override;
    void DrawCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code, int symbolType,
                  int markWidth) override;
    // The orders are the list's own ticks: every symbol takes kind 32.
    BOOL WantsEventTicks(CStockKey* key) override;
    BOOL RequestEventTicks(CStockKey* key, BOOL flag) override;

    // ---- the list ----
    // Entries: -(i + 1) for order i of tick kind 32 (entries of 0 and above
    // would be trades, tick kind 1).
    static int EntryOf(int order) { return -order - 1; }
    static int OrderOf(int entry) { return -entry - 1; }
    const std::vector<int>& GetEntries() const { return m_entries; }
    int GetRowCount() const { return static_cast<int>(m_entries.size()); }
    // The tick field text or value of an entry; 0 without a key.
    int GetCellText(int entry, int field, CString& text, int flag);
    int GetCellValue(int entry, int field);
    // Appends the orders that a notification announced (start row, count; a
    // count of -1 means 1, a negative count does nothing) and are not listed
    // yet, in position order, then recounts the runs.
    void AppendRows(int start, int count);
    // The place of an entry in its run of equal times (2, 3, ...); 0 for the
    // first of a run and for entries outside one.
    int GetRunCounter(int entry) const;
    // What the time cell of a row shows: the run counter, except on the top
    // line of the view, else the time.
    CString GetTimeCellText(int row);
    // Asks the library for the rows near the view whose price is missing or
    // 0; returns whether it asked (with the first row and count asked).
    BOOL RequestMissingRows(int* first = nullptr, int* count = nullptr);
    // The last rows asked for (first order index, count); -1 and 0 before
    // any request.
    int GetRequestedFirst() const { return m_requestedFirst; }
    int GetRequestedCount() const { return m_requestedCount; }
    // The rectangle less the band at the bottom that pane layouts 3 and 4
    // keep free: 3h/2 + 3 pixels (h the height of "00:00" in the smaller
    // digit font), 20 pixels less with the tab strip at the bottom.
    CRect ReserveBottomBand(CDC* pDC, const CRect& rect);
    BOOL IsReady() const { return m_ready; }

    void OnSize(UINT type, int cx, int cy);

protected:
    void ScrollToPosition(int position) override;
    DECLARE_MESSAGE_MAP()

private:
    void RecountRuns();
    // Puts the rows into the base's row list (order indexes).
    void SyncRows();
    // The scroll bar from under the header to above the band.
    void PlaceScrollBar();
    // Scroll bar, widths and repaint after a rebuild or an append.
    void FinishUpdate();
    // Measures the band again (size, fonts, symbol).
    void UpdateBottomBand();
    CString TimeCellText(int row, int topRow);

    std::vector<int> m_entries;
    std::unordered_map<int, int> m_runs;
    bool m_ready = false;
    int m_drawLimit = 0;
    int m_firstDrawn = -1;
    int m_bandHeight = 0;
    int m_requestedFirst = -1;
    int m_requestedCount = 0;
};
