#pragma once
// CQuoteCellOrder: an order from a click on a price cell of a quote window
// inside the mini trade. The quote windows make one on the stack with their
// host dialog's trade context (CTradeCtxBase), ask it whether a cell can be
// traded (for the cursor) and let it build the order that the context then
// loads into its order dialog.
//
// The side of the order follows the customer's price-side rule of the market
// (COrderUtil::GetTradeSetBS): a bid-side cell (fields 6 to 9, 17 to 21, 48,
// 49, 226, 228) is asked with 'B', an ask-side cell (27 to 31, 50, 227) with
// 'S'; every other tradable cell takes the context's default side. The price
// is the cell's, else the last price (48), else the reference price (6).
#include "qvtrade/order.h"

class CStockKey;
class CTradeCtxBase;

class CQuoteCellOrder {
public:
    explicit CQuoteCellOrder(CTradeCtxBase* pContext) : m_pContext(pContext) {}
    virtual ~CQuoteCellOrder() = default;

    // With bCheckOnly whether the cell can be traded; otherwise the order is
    // built and handed to the context. FALSE while the quote connection is
    // down, without context, for a market the service does not trade or a
    // cell that is no price of the symbol.
    BOOL MakeOrder(CStockKey* pKey, int nField, BOOL bCheckOnly);
    // The same for a price the caller gives (a price drawn in a pane child):
    // the context's default side at that price.
    BOOL MakeOrderAtPrice(CStockKey* pKey, double price, BOOL bCheckOnly);
    BOOL CanTrade(CStockKey* pKey, const CString& id, int nField);
    BOOL FillOrder(CStockKey* pKey, const CString& id, int nField, COrder& order);

    // The trade type of an order from a cell other than the odd-lot cells
    // (226 to 228): none chosen yet.
    static constexpr int kOpenTradeType = VT_TT_NONE;

    static bool IsTradableField(int nField);
    // The price of an order from the texts of the cell, the last price (48)
    // and the reference price (6): the first that shows one ("--" or blank
    // shows none); no price when none does.
    static VTPrice PriceOfTexts(const CString& cell, const CString& last, const CString& reference);
    // 6621 the bid side, 6622 the ask side, 0 none.
    static int SideGroup(int nField);

private:
    // The symbol id an order takes (its read id, else its id): FALSE while the
    // quote connection is down, without a context or for a market the
    // service does not trade.
    BOOL OrderableId(CStockKey* pKey, CString& id) const;
    // The quote ids of the symbol's legs (the symbol itself, or a spread's two
    // legs) and their trade ids from the quote service; FALSE when it trades
    // not.
    static BOOL TradeIds(const CString& id, CString& first, CString& second, CString& firstTrade,
                         CString& secondTrade);
    // The context's service places orders of the symbol's type
    // (CDealMgr::IsSupportedTradeSymbolType); FALSE without a deal manager or
    // a context.
    BOOL ServiceTrades(CStockKey* pKey) const;

    CTradeCtxBase* m_pContext;
};
