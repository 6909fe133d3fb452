#pragma once
// The order-queue window of a tick pane: the resting orders at the best bid
// and at the best ask of the pane's symbol, one cell per order with its
// volume in queue order (at most 50 a side), under a title and a best row
// (price, volume, number of orders, average volume per order), optionally
// followed by the price levels 2 to 10. What changed since the previous
// queue is marked for one second: added orders, orders whose volume changed
// (with a callout of the change), orders dealt at the head and orders
// cancelled from inside. The two sides stand one above the other or side by
// side (button 8987); button 8988 shows or hides the further levels.
//
// The queues are the tick streams 30 (bid) and 31 (ask) of the key, decoded
// into COrderQueueData records.
#include "dizi/flatscrollbar.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/shared/marqueetimer.h"
#include "panes/tick/bidask/orderqueuedata.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "win32/tooltip.h"

#include <vector>

// A scroll bar in a window of its own, for the order-queue window.
class CVSContainer : public CWnd {
public:
    explicit CVSContainer(UINT scrollId = 0) : m_scrollId(scrollId) {}
    void SetScrollId(UINT id) { m_scrollId = id; }

    virtual void PrintTo(CDC* pDC, int factor);
    virtual void OnColorSetChange();
    SCROLLINFO GetScrollInfo() const;
    void SetScrollInfo(const SCROLLINFO& info);
    CFlatScrollbar& Bar() { return m_bar; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CFlatScrollbar m_bar;
    UINT m_scrollId;
};

// One order of a side: its volume, state (0 normal, 1 added, 2 changed,
// 3 dealt, 4 cancelled) and, while changed, the old volume minus the new.
struct COrderCell {
    int32_t volume = 0;
    int32_t state = 0;
    int32_t change = 0;
};

class CTickBAOrderQueueWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickBAOrderQueueWnd)
public:
    static constexpr int kKind = 50;
    static constexpr UINT kCmdLayout = 8987;
    static constexpr UINT kCmdDepth = 8988;
    static constexpr UINT kMsgTick = 0x41F;
    static constexpr UINT kMsgExpire = 0x420;
    static constexpr int kMaxCells = 50;
    static constexpr DWORD kHighlightMs = 1000;
    // How long the click balloon stays up.
    static constexpr DWORD kBalloonMs = 300;

    CTickBAOrderQueueWnd();
    ~CTickBAOrderQueueWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // Offered for symbols that have an order book.
    BOOL IsAvailable() override;

    virtual CRect GetScrollBarRect();
    virtual BOOL IsTickUpdated(int kind);
    virtual int GetVisibleRows(int flag, int height);

    // ---- what the window holds (side 0 bid, 1 ask) ----
    const std::vector<COrderCell>& GetCells(int side) const { return m_side[side].cells; }
    int GetTotal(int side) const { return m_side[side].total; }
    BOOL IsHighlightPending(int side) const { return m_side[side].pending; }
    int GetBAVertical() const { return m_vertical; }
    int GetBAShow() const { return m_showDepth; }
    const CRect& GetArea(int side) const { return m_side[side].area; }
    CVSContainer& SharedContainer() { return m_shared; }
    CVSContainer& BidContainer() { return m_bidContainer; }
    int RowsNeeded(int side);

    // Rebuilds cells from a record: its volumes, then its commands in order.
    // `total` takes the last type-5 value.
    static void RebuildCells(const COrderQueueData& record, std::vector<COrderCell>& cells, int& total);
    // Drops dealt and cancelled cells and returns added and changed ones to
    // normal (the change stays).
    static void ExpireCells(std::vector<COrderCell>& cells);
    // "%ld", or a negative volume -v shown as a fraction of its digits (-25 is 0.25).
    static CString FormatVolume(int32_t v);
    // The text cut with "..." at a character boundary until it fits `width`;
    // `tooNarrow` (when set) replaces it where even one character and "..." do not fit.
    static CString FitText(CDC* pDC, const CString& text, int width, const CString& tooNarrow);

    // Expires a side's highlights when a second has passed (0 ask, 1 bid).
    LRESULT OnHighlightExpire(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderQueueTick(WPARAM wParam, LPARAM lParam);
    void OnToggleLayout();
    void OnToggleDepth();
    // Stamps of the last rebuilds, for tests that do not wait.
    void AgeHighlights(DWORD ms);

    // ---- the click balloon ----
    // The order cell under a client point: its side (0 bid, 1 ask) and index;
    // FALSE when the point is on no cell.
    BOOL HitTestCell(CPoint point, int& side, int& index);
    // What the balloon says for a client point: the side's title, the
    // order's place in the queue and its volume; empty off the cells.
    CString BalloonTextAt(CPoint point);
    CToolTipCtrl& Balloon() { return m_balloon; }
    BOOL IsBalloonShown() const { return m_balloonShown; }
    const CString& GetBalloonText() const { return m_balloonText; }
    // The balloon's show time, for tests that do not wait.
    void AgeBalloon(DWORD ms) { m_balloonStamp -= ms; }
    BOOL IsTickerRunning() const { return m_tickerRunning; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    // The tips' text requests (either form, any id): handled; only the
    // click balloon's own tool gets a text.
    BOOL OnToolTipNeedText(UINT id, NMHDR* hdr, LRESULT* result);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct Side {
        std::vector<COrderCell> cells;
        COrderQueueData previous;
        CString price;
        int total = 0;
        BOOL pending = FALSE;
        DWORD stamp = 0;
        CRect area;
        CRect depth;
    };
    Side m_side[2];
    int m_vertical = 1;
    int m_showDepth = 0;
    BOOL m_reloadPending = FALSE;
    CQVTwoStateBtn m_layoutButton;
    CQVTwoStateBtn m_depthButton;
    CQVToolTip m_tip;
    CVSContainer m_shared{28000};
    CVSContainer m_bidContainer{28001};
    CPostMsgTimerThread m_ticker;
    BOOL m_tickerRunning = FALSE;
    // The tracking balloon a click flashes at its point; the ticker's next
    // message after kBalloonMs takes it down, so the wait never holds the
    // window's thread.
    CToolTipCtrl m_balloon;
    BOOL m_balloonShown = FALSE;
    DWORD m_balloonStamp = 0;
    CString m_balloonText;

    struct Metrics {
        int line = 0, title = 21, best = 27, row = 22, margin = 12;
    };
    Metrics GetMetrics(CDC* pDC);
    int CellWidth(int side);
    void LoadSide(int side, BOOL compare, BOOL* changed);
    void LoadBoth();
    void LayoutAreas(const CRect& rect);
    void LayoutClient();
    void RecalcScroll(int reason);
    BOOL SetContainer(CVSContainer& container, int side, int needed, int page, int reason);
    void PlaceContainer(CVSContainer& container, int side, BOOL shown);
    void ClearContainer(CVSContainer& container);
    void CheckReloadDone();
    void UpdateTips();
    void Invalidate(BOOL update);
    CVSContainer* ScrollTargetAt(CPoint point);
    int ScrollPosOf(int side);

    void DrawAll(CDC* pDC);
    void DrawHeader(CDC* pDC, int side, const Metrics& m);
    void DrawCells(CDC* pDC, int side, const Metrics& m);
    // Where a side's cells stand: the first cell's left and top, the cell
    // size, the columns, the first index shown, the cells shown and one past
    // the last item (cells and the "more" mark).
    struct CellGrid {
        int left = 0, top = 0, width = 0, height = 0, columns = 0, first = 0, shown = 0, last = 0, gridRight = 0;
    };
    CellGrid GridOf(int side, const Metrics& m);
    BOOL CreateBalloon();
    void BalloonToolInfo(TOOLINFO& ti);
    void HideBalloon();
    void DrawDepth(CDC* pDC, int side, const Metrics& m, int column);
    int MeasureDepthColumn(CDC* pDC);
    void DrawCell(CDC* pDC, const CString& text, COLORREF textColour, COLORREF back, const CRect& cell, BOOL bold,
                  BOOL strike);
    void DrawChangeCallout(CDC* pDC, int x, int y, int left, int right, const CString& label, const CString& value);
    COLORREF PriceColour(CStockKey* key, int field);
};
