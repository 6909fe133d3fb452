#pragma once
// The tick pane's time-and-sales list (child kind 3): the symbol's trades one
// row each, with the event ticks (kind 28) of the symbols that have them
// merged in (panes/tick/lists/ticklist.h), a title row, a flat scroll bar and a small
// button under it that switches between oldest-first and newest-first
// ("LatestAtTop" of the pane's settings, saved with the page).
//
// Columns by symbol type (layouts 0..5): time, bid, ask, price, volume and
// total for stocks and futures; time, price, volume, total for indexes; and
// so on (GetLayoutForSymbolType). Prices are red above the reference, green
// below, boxed at the limits; volumes take the trade's side colour.
//
// Quote notifications of kinds 4 and 5 only append rows; a view scrolled
// back stays where it is (only the scroll bar changes), a view at the newest
// rows follows them. Kinds 1 to 3 and 6 rebuild the rows. Ticks whose time is
// missing, 0 or beyond 86400 are skipped and logged.
#include "panes/tick/lists/ticklistwnd.h"
#include "panes/tick/pane/tickseriesmark.h"

#include <memory>
#include <string>
#include <vector>

class CQVTwoStateBtn;
class CQVToolTip;

class CTickTSWnd : public CTickListWnd {
    DECLARE_DYNCREATE(CTickTSWnd)
public:
    static constexpr UINT kOrderButtonId = 105000;
    // The button's id as its click arrives (the low 16 bits).
    static constexpr UINT kOrderCommand = kOrderButtonId & 0xFFFF;

    CTickTSWnd();
    ~CTickTSWnd() override;

    // ---- the pane's hooks ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    // ---- steps subclasses may replace ----
    // The tick chart's cursor stands on a trade: bring it into view.
    void SyncToTickIndex(int tick) override;
    virtual void DrawPriceCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                               int limit, int symbolType);
    virtual void DrawTickVolumeCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                                    int limit, int symbolType);
    virtual BOOL IsTradeTickUpdated(int kind);
    virtual void PaintList(CDC* pDC, const CRect& rect);
    virtual void ApplyLatestAtTop(BOOL toggle, BOOL markPageChanged);
    virtual void LayoutParts(int cx, int cy);

    // ---- state ----
    // Symbols with event ticks: type 16 of sub-type 2, 201..205 or 301..304.
    static BOOL HasInfoTicks(const CStockKey* key);
    BOOL IsLatestAtTop() const { return m_latestAtTop; }
    // The rows in view: oldest-first first <= last, newest-first first >= last;
    // both -1 without rows.
    void GetVisibleRowRange(BOOL scrollable, int& first, int& last);
    // The rectangle of a cell (column, display row from the top); empty
    // outside the layout or the page.
    CRect GetCellRect(int column, int displayRow);
    CQVTwoStateBtn* GetOrderButton() const { return m_orderButton.get(); }

    BOOL RecalcColumnWidths(BOOL titles, BOOL cells);
    // RecalcColumnWidths with the key (the list's), whether the rows outgrow
    // the body and whether the symbol has event ticks (HasInfoTicks) as the
    // caller knows them (new trades know them already).
    BOOL RecalcColumnWidthsOf(CStockKey* key, bool scrollable, bool events, BOOL titles = TRUE, BOOL cells = TRUE);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnOrderButton();

protected:
    // Reasons: 1 symbol, 2 fonts, 3 new data, 4 size, 5 reload, 6 order switched.
    // Returns whether the bar is shown afterwards (false without a bar).
    // barStyleShown: whether the bar's style was visible as the caller just
    // read it (1 or 0), or -1 to read it here.
    bool UpdateScrollBar(int reason, int barStyleShown = -1);
    void RebuildRows(BOOL full);
    // New trades appended to the rows of `key` (the list's, not null);
    // events: HasInfoTicks(key). False when the list has no window or its
    // repaint waits for its pane (the widths were not measured).
    bool OnTicksAppended(int oldLastRow, CStockKey* key, bool events);
    // Whether the key's trades (and events) are those the list last took
    // (MarksTradesSeen: the lists that keep the mark).
    bool TradesSeen(CStockKey* key);
    bool MarksTradesSeen() const;
    // Whether a trade notification's record lists the event tick kind.
    static bool HasEventKind(LPARAM data);
    // The kinds that build the rows anew (1 to 3 and 6), out of a trade's way.
    [[gnu::cold]] [[gnu::noinline]] void OnRowsNotify(WPARAM kind, LPARAM data, CStockKey* key);
    // A quote's new reference price (repainting when it is valid) and new
    // limits (repainting).
    [[gnu::noinline]] void TakeReference(CStockKey* key, int ref);
    [[gnu::noinline]] void TakeLimits(int up, int down);
    BOOL RefreshInfoTicks(CStockKey* key, BOOL flag);
    void PlaceParts();
    void RelayoutClient();
    // New trades: a relayout only when they change whether the rows fit (the
    // client, the heights and the full-screen state reach the list through
    // its size and its font changes, which lay it out themselves). barShown is
    // the bar as the scroll bar's update just left it, scrollable whether the
    // rows outgrow the body (IsScrollable) as it was laid out; returns that
    // answer as the list is laid out afterwards, and the client rectangle it
    // read in `client` (empty without a window).
    bool RelayoutForNewRows(bool barShown, bool scrollable, CRect& client);
    bool BarShown() const;
    void RepaintAll();
    // Moves the view to a position (clamped) and repaints as scrolling does.
    void ScrollToPosition(int position) override;
    // Whether a notification record names another symbol than the pane's.
    BOOL IsOtherSymbol(LPARAM data);
    // The same for a record whose bytes differ from the id's: letters'
    // case folded.
    [[gnu::noinline]] static BOOL IsOtherSymbolFolded(const char* record, const std::string& id);

    // Half a blank and "國" in the smaller digit font for symbols with event
    // ticks, else 0.
    int GetMarkWidth(CDC* pDC);
    void DrawContents(CDC* pDC, const CRect& clip);

    DECLARE_MESSAGE_MAP()

    int m_lastRow = -1;
    CTickSeriesMark m_tradesSeen;
    std::unique_ptr<CQVToolTip> m_toolTip;
    std::unique_ptr<CQVTwoStateBtn> m_orderButton;
    int m_refPrice = 0;
    BOOL m_latestAtTop = FALSE;
    int m_limitUp;
    int m_limitDown;
    CRect m_rcBarPlaced;       // where PlaceParts last put the scroll bar
    CRect m_rcButtonPlaced;    // and the order button
    // What PlaceParts last placed the parts for.
    struct PlacedFor {
        CRect list;
        int titleHeight = 0;
        int rowHeight = 0;
        bool scrollable = false;
        bool barShown = false;   // the scroll bar as PlaceParts left it (the bar's updates may show it)
        bool operator==(const PlacedFor&) const = default;
    };
    PlacedFor m_placedFor;
    bool m_bPlaced = false;
};
