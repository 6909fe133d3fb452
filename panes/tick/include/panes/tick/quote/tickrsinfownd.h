#pragma once
// The price-level child of a tick pane (kind 6): a two-column table of the
// named price levels the quote service delivers for the pane's symbol
// (stored data of kind 2: a name key and a price each), every level under
// its display name from the level-name information table, plus one row for
// the current price (the deal price, else the reference price), sorted from
// the highest price to the lowest. Prices are coloured against the reference
// price and the daily limits.
//
// A 16 x 16 toggle button at the bottom right keeps the current-price row in
// the middle of the view (follow mode); the flat scroll bar above it, the
// keys and the wheel of the scroll bar leave follow mode. Every symbol load
// and every quote of the symbol turn follow mode on again.
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"

#include <memory>
#include <utility>
#include <vector>

class CQVToolTip;

// One row of the price-level table: a price in the quote library's integer
// price unit and the level's name key (or the current-price caption).
class CRSInfoItem {
public:
    virtual ~CRSInfoItem() = default;
    int m_nPrice = 0;
    CString m_strLabel;
};

class CTickRSInfoWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickRSInfoWnd)
public:
    static constexpr int kMaxEntries = 30;
    static constexpr UINT kScrollBarId = 7607;
    static constexpr UINT kFollowButtonId = 7608;
    static constexpr UINT kButtonBitmap = 57;
    static constexpr int kButtonCell = 8;
    static constexpr UINT kStrPriceHeader = 39002;
    static constexpr UINT kStrLabelHeader = 39056;
    static constexpr UINT kStrDealCaption = 39276;
    static constexpr UINT kStrRefCaption = 40008;
    static constexpr UINT kStrFollowTip = 43670;

    // Why the scroll state is brought up to date (UpdateScroll).
    enum ScrollReason { kByButton = 1, kBySymbol = 2, kByFont = 3, kByData = 4, kBySize = 5, kByRefresh = 6 };

    // ---- rules that need no window ----
    // qsort order: higher price first; equal prices the greater label first.
    static int CompareRSInfoItems(const void* a, const void* b);
    // Fills `entries` (room for kMaxEntries) with the levels that have a
    // price (name key, price as decimal text; prices are scaled by `scale`
    // and rounded) and, when `caption` is not empty, the current price after
    // them, then sorts them. Returns the last index used (-1 when none).
    static int FillEntries(CRSInfoItem* entries, const std::vector<std::pair<CString, CString>>& levels, int scale,
                           int currentPrice, const CString& caption);
    // The first entry shown in follow mode: the current-price row `target`
    // in the middle of `visible` rows, the last page full.
    static int CalcFollowStart(int target, int visible, int lastIndex);

    // How a price cell is painted (colour entries of the scheme).
    struct PriceLook {
        bool blank = false;    // the price repeats the row above: nothing shown
        bool dashes = false;   // no price: "--"
        int text = 27;
        int back = 20;
    };
    // `text` the cell's price text, `above` the one of the row painted
    // before (empty for the first row), `current` the current-price text,
    // `refText` the reference price's text.
    static PriceLook ChoosePriceLook(const CString& text, const CString& above, const CString& current, int price,
                                     int limitUp, int limitDown, int ref, const CString& refText);

    CTickRSInfoWnd();
    ~CTickRSInfoWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- the tick child protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // ---- layout ----
    // The table: the client less a 1-pixel edge and the side column, below
    // the header line unless `withHeader`.
    virtual CRect GetTableRect(CDC* pDC, BOOL withHeader);
    // The side column of the button and the scroll bar (16 pixels wide).
    virtual CRect GetSideColumnRect();
    virtual CRect GetTableAreaRect(CDC* pDC);

    // ---- entries ----
    int RebuildEntries();
    // Brings the current-price row to the key's current price; TRUE when
    // there is a current price (the table was re-sorted and re-measured).
    BOOL UpdateCurrentPriceEntry();
    int FindEntryByLabel(const CString& label) const;
    void ClearEntries();
    void MeasureColumns();
    // Returns 1 when the scroll position changed.
    int UpdateScroll(int reason);
    int GetRowHeight(CDC* pDC);
    // The current price of `key` and its caption; QV_MISSING without one.
    static int GetCurrentPrice(CStockKey* key, CString& caption);
    static CString GetCurrentPriceText(CStockKey* key);
    static CString PriceText(CStockKey* key, int price);

    int GetLastIndex() const { return m_nLastIndex; }
    const CRSInfoItem& GetEntry(int i) const { return m_entries[i]; }
    BOOL IsFollowing() const { return m_bFollow; }
    int GetPriceWidth() const { return m_nPriceWidth; }
    int GetScrollPosition() const;
    // The display text of an entry's label (the level name, or the caption).
    CString GetEntryCaption(int i) const;
    CFlatScrollbar& GetScrollBar() { return m_scroll; }
    CQVIconButton& GetFollowButton() { return m_btnFollow; }

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnFollowButton();
    BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ClearScroll();
    void SetButtonPressed(BOOL pressed);
    void DrawTable(CDC* pDC, const CRect& update);
    // Repaints `rect` (all when null) unless the pane holds painting back.
    void RequestRepaint(const RECT* rect);
    CRect BodyRect();

    CFlatScrollbar m_scroll;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    BOOL m_bFollow = FALSE;
    CQVIconButton m_btnFollow;
    CRSInfoItem m_entries[kMaxEntries];
    int m_nLastIndex = -1;
    int m_nPriceWidth = 0;
    int m_nLabelOffset = 14;
};
