#pragma once
// The price-volume analysis child of a tick pane (kind 37): one row per
// price the pane's symbol traded at today or that stands among the five best
// bid and ask levels, highest price first. Per price: the order-book level
// and its quantity, the volume, a bar of the volume split by trade side, the
// share of the day's volume, the number of trades and the average trade.
//
// Columns that do not fit are dropped in a fixed order (trades, average,
// the bar, the share, the volume, the book quantity; the price last). The
// 16 x 16 button under the scroll bar keeps the last price's row in the
// middle; any scroll that moves the list turns that off. A double click on
// a price starts an order at it: buy, or sell for a best ask level and a
// price below the reference.
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"

#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CQVToolTip;

// One row of the analysis: a price and what traded and stands there.
struct PVHAnalysisRow {
    int nPrice = 0;
    int nVolume = 0;
    int nVolSide1 = 0;
    int nVolSide2 = 0;
    int nVolSide0 = 0;
    int nTrades = 0;
    int bBook = 0;
    int nBookLabel = 0;    // 62941..62945 bid levels 1-5, 62946..62950 ask levels 1-5
    int nBookQty = 0;
    double dVolume = 0;
    double dVolSide1 = 0;
    double dVolSide2 = 0;
    double dVolSide0 = 0;
};

class CPVHAnalysisWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CPVHAnalysisWnd)
public:
    static constexpr UINT kScrollBarId = 7606;
    static constexpr UINT kFollowId = 8987;
    static constexpr UINT kButtonBitmap = 57;
    static constexpr int kButtonCell = 8;
    static constexpr UINT kStrFollowTip = 43670;
    static constexpr UINT kStrBidLabel = 62941;
    static constexpr UINT kStrAskLabel = 62946;
    static constexpr UINT kStrMarketPrice = 40700;
    static constexpr int kColPrice = 62951, kColBook = 62952, kColVolume = 62953, kColTrades = 62954,
                         kColAverage = 62955, kColBar = 62956, kColShare = 62957;
    static constexpr int kMarketPrice = 999999999;

    // ---- rules that need no window ----
    // Fits the columns (widths by column id, in display order) into `area`
    // pixels in their priority order; a column that does not fit gets width
    // 0 with every one after it. Returns the gap between the kept columns.
    static int FitColumns(const std::array<int, 7>& ids, std::array<int, 7>& widths, int area);
    // Colours (text, background) and order command of a price cell.
    struct PriceStyle {
        int text = 27;
        int back = 20;
        UINT command = 0;
    };
    static PriceStyle GetPriceCellStyle(int price, int last, int ref, int limitUp, int limitDown);

    CPVHAnalysisWnd();
    ~CPVHAnalysisWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    BOOL IsAvailable() override;
    // The drawing tools take no mouse input here.
    BOOL OnToolMouse(UINT, UINT, int, int) override { return 0; }

    // ---- the rows ----
    void BindKey();
    void BuildRows(BOOL full);
    int FindRowByPrice(int price) const;
    int FindLastPriceRow() const;
    int GetValidLastPrice() const;
    const std::vector<PVHAnalysisRow>& GetRows() const { return m_arrRows; }
    int GetTotalVolume() const { return m_nTotalVolume; }
    CString GetCellText(int column, const PVHAnalysisRow& row) const;

    // ---- view ----
    void UpdateAnalysisScroll();
    int GetScrollPosition() const;
    BOOL IsFollowing() const { return m_bFollow; }
    CRect GetAnalysisRect(BOOL strip) const;
    BOOL IsEntitlementNoticeShown();
    // The column widths of the rows now shown and the gap (by DrawAnalysis).
    void ComputeColumnWidths(CDC* pDC, std::array<int, 7>& widths, int& gap);
    const std::array<int, 7>& GetColumns() const { return m_aColumns; }
    // The price texts of the last drawing with their price and command.
    struct PriceHit {
        CRect rect;
        double price = 0;
        UINT command = 0;
    };
    const std::vector<PriceHit>& GetPriceHits() const { return m_arrPriceHits; }
    void OnFollow();

protected:
    void ClearRows();
    void PlaceControls();
    BOOL DrawEntitlementNotice(CDC* pDC, const CRect& rect);
    void DrawAnalysis(CDC* pDC, const CRect& clip);
    void AfterBuild();
    const PriceHit* HitPrice(CPoint point) const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnToolTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    std::array<int, 7> m_aColumns{kColPrice, kColBook, kColVolume, kColBar, kColShare, kColTrades, kColAverage};
    int m_nHeaderHeight = 0;
    int m_nRowHeight = 0;
    int m_nTotalVolume = 0;
    double m_dTotalVolume = 0;
    CStockKey* m_pKey = nullptr;
    std::vector<PVHAnalysisRow> m_arrRows;
    CFlatScrollbar m_scrollBar;
    CQVIconButton m_btnFollow;
    BOOL m_bFollow = TRUE;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    BOOL m_bShowBook = TRUE;
    int m_nTicksDone = 0;
    std::set<int> m_setPrices;
    std::set<int> m_setTraded;
    std::set<int> m_setBook;
    std::vector<PriceHit> m_arrPriceHits;
};
