#pragma once
// The quick-trade price ladder: one symbol as a column of prices from the
// upper limit down to the lower limit, with the best-five volumes and the
// customer's own working orders at each price. Clicks and keys place orders
// and cancels through the owning window's IQuickTradeContext.
//
// Prices are integers in the symbol's quote units (the price times the
// symbol's decimal base) everywhere here; the owning window turns them into
// exact order prices.
#include "qvreport/qtladder.h"
#include "qvreport/qtreport.h"
#include "qvreport/stocktraderec.h"
#include "win32/afxwin.h"

#include <map>
#include <memory>
#include <vector>

class QTModeData;
class COrder;
class CStockKey;
class CStockkeyPoolMgr;

// Price kinds the ladder passes with an order.
enum : int {
    QT_PRICE_LIMIT = 0,      // at the given price
    QT_PRICE_LIMIT_UP = 1,   // a stock buy at the upper limit (no price given)
    QT_PRICE_LIMIT_DOWN = 2, // a stock sell at the lower limit
    QT_PRICE_MARKET = 4,     // a futures or options order at the market
};

// What the ladder, the information panel and the bar ask of their
// quick-trade window. Prices are integers in the symbol's quote units.
class IQuickTradeContext {
public:
    virtual int CancelSide(char side) = 0;                                              // 0 ('B', 'S', 'N' both)
    virtual int CancelAtPrice(int nPrice, char side) = 0;                               // 1
    virtual int SendOrders(char side, int priceKind, const std::vector<int>& prices) = 0;  // 2
    virtual int SendOrder(char side, int priceKind, int nPrice) = 0;                    // 3
    virtual int RefreshOrders(int flag) = 0;                                            // 4
    virtual QTModeData* GetSettings() = 0;                                              // 5
    virtual int ApplySettings(const QTModeData* settings, int notify) = 0;              // 6
    virtual int Reserved7() { return 0; }                                               // 7
    virtual int SetSymbol(const CString& symbol, int deal, int clear) = 0;              // 8
    virtual int TrimFinishedOrders() = 0;                                               // 9
    virtual int ResetQueries() = 0;                                                     // 10
    virtual int ToggleInfoPanel(int flag) = 0;                                          // 11
    virtual int SelectQuantityPreset(int digit) = 0;                                    // 12
    virtual int FocusLadderIfHotKeys() = 0;                                             // 13
    virtual int FocusLadder(int flag) = 0;                                              // 14
    virtual int HandleKey(int vk) = 0;                                                  // 15

protected:
    virtual ~IQuickTradeContext() = default;
};

// A ladder button cell: its one cancel action is drawn and clickable only
// while it is shown.
class CQTCancelItemButton : public CQTReportItemButton {
public:
    explicit CQTCancelItemButton(CQTActionArgs* pActions) : CQTReportItemButton(pActions) {}
    BOOL IsShown() const;
    void SetShown(BOOL bShown);
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
};

// One ladder row: a cancel button, five text cells and a cancel button. The
// row holds no order and no price: the ladder keeps the price of row i in
// entry i of its own table. The two action lists belong to the row's button
// cells from the constructor call on (also when building fails: what was
// built is freed with the row and the exception goes to the caller).
class CQuickTradeRec3 : public CStockTradeRec {
    DECLARE_DYNAMIC(CQuickTradeRec3)
public:
    CQuickTradeRec3(CQTActionArgs* pActions0, CQTActionArgs* pActions6);
    ~CQuickTradeRec3() override;
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
    CQTReportItemText* Text(int column) const;
    CQTCancelItemButton* Button(int column) const;
};

class CQTLadderWnd3 : public CWnd {
public:
    static constexpr UINT kGridId = 6950;
    static constexpr int kCancelAction = 6905;

    CQTLadderWnd3();
    ~CQTLadderWnd3() override;

    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect = CRect(0, 0, 0, 0));

    void SetStockPool(CStockkeyPoolMgr* pPool);
    void SetContext(IQuickTradeContext* pContext) { m_pContext = pContext; }
    int SetSymbol(const CString& symbol, int deal);
    int ClearSymbol(int flag);
    // The customer's orders of the symbol (null entries are skipped).
    int SetOrders(const std::vector<const COrder*>* orders);
    // One price level of one side again, from the orders now at it.
    int UpdatePriceLevel(int nPrice, char side, const std::vector<const COrder*>& orders);
    int ApplySettings(const QTModeData* settings);
    int RefreshLadder();
    void CentreOnCurrentPrice();
    void FocusGrid();
    void ToggleLock();

    // ---- State the window and tests read
    CQTDatReportCtrl3* GetGrid() const { return m_pGrid.get(); }
    int GetRowCount() const { return m_nCount; }
    int GetRowPrice(int row) const;
    int GetCurPriceRow() const { return m_nCurRow; }
    int GetBuyCursor() const { return m_nBuyCursor; }
    int GetSellCursor() const { return m_nSellCursor; }
    BOOL IsLocked() const { return m_bLock; }
    BOOL IsKeyMode() const { return m_bKeyMode; }
    int GetDeal() const { return m_nDeal; }
    int GetDecimalBase() const;
    // The row of a price (-1 none) and the totals row (last wholly visible).
    int FindRow(int nPrice) const;
    int GetTotalsRow();
    // The text of a cell as shown.
    CString GetCellText(int row, int column) const;
    BOOL IsCancelShown(int row, int column) const;
    const std::map<int, CQTPriceOrder>& GetBuyMap() const { return m_buy; }
    const std::map<int, CQTPriceOrder>& GetSellMap() const { return m_sell; }
    // Whether a typed price may be ordered: inside the limits and on the
    // symbol's tick grid with no more decimals than its prices.
    BOOL IsPriceOrderable(double dPrice, int* pScaled = nullptr) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Grid;
    struct Slot {
        int key;
        COLORREF fill;
        COLORREF text;
    };

    CStockKey* Key() const;
    int CurrentPrice(CStockKey* key) const;
    int BuildPriceRows();
    int BuildRowsAroundPrice(CStockKey* key, int cur);
    void RebuildRows();
    void RefreshRow(int row);
    void RefreshTotalsRow();
    void AddOwnOrder(const COrder* order);
    int ScaledPrice(const COrder* order) const;
    void OrderFromCell(int row, int column, BOOL bCancel, BOOL bPlace);
    void PlaceSpreadOrders(char side, int row);
    LRESULT OnGridNotify(NMHDR* pHdr);
    void OnFooterCommand(UINT id);
    void OnTypedPrice(QT_LADDER_PRICE* pRec);
    void OnKey(UINT vk);
    void MoveCursors(BOOL bUp);
    void ClearCursors();
    void Paint();
    void Layout(int cx, int cy);
    void ColourOf(int key, COLORREF& fill, COLORREF& text) const;
    void SetButtonCaptions();
    int VolUnit() const;

    std::unique_ptr<CQTDatReportCtrl3> m_pGrid;
    IQuickTradeContext* m_pContext = nullptr;
    CStockkeyPoolMgr* m_pPool = nullptr;
    CString m_strSymbol;
    int m_nDeal = 99;
    std::map<int, CQTPriceOrder> m_buy;
    std::map<int, CQTPriceOrder> m_sell;
    std::vector<int> m_prices;  // one per record, then a trailing 0
    int m_nCount = 0;
    int m_nCurRow = 0;
    int m_nDblClk = 1;
    BOOL m_bRightCancel = FALSE;
    BOOL m_bSpread = FALSE;
    int m_nSpreadStep = 0;
    int m_nSpreadCount = 0;
    BOOL m_bLock = FALSE;
    BOOL m_bKeyMode = FALSE;
    int m_nRowHeight = 22;
    std::vector<UINT> m_keyActions;
    std::map<UINT, int> m_hotKeys;
    int m_nBuyCursor = -1;
    int m_nSellCursor = -1;
    int m_nBuyCursorPrice = 0;
    int m_nSellCursorPrice = 0;
    BOOL m_bFirstBuilt = FALSE;
    DWORD m_dwDblClkTick = 0;  // single-click mode: when the last double click came
    Slot m_slots[14];
};
