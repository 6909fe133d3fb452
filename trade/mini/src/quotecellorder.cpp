// Orders from the price cells of the mini trade's quote windows.
#include "trade/mini/quotecellorder.h"

#include <cmath>

#include "common/managers/quotemanager.h"
#include "common/managers/managerregistry.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvreport/qvreport.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/mini/minitradebase.h"
#include "win32/app.h"

#include <cstdlib>

namespace {

constexpr UINT kOrderCursor = 999;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The price a cell shows, else the last price, else the reference price.
VTPrice CellPrice(CStockKey* key, int field) {
    CString texts[3];
    const int fields[3] = {field, 48, 6};
    for (int i = 0; i < 3; ++i)
        key->GetFieldString(fields[i], texts[i]);
    return CQuoteCellOrder::PriceOfTexts(texts[0], texts[1], texts[2]);
}

} // namespace

VTPrice CQuoteCellOrder::PriceOfTexts(const CString& cell, const CString& last, const CString& reference) {
    VTPrice price;
    for (const CString* shown : {&cell, &last, &reference}) {
        CString text = *shown;
        text.Trim();
        if (!text.IsEmpty() && text != "--") {
            VTPrice::FromText(text.GetString(), &price);
            break;
        }
    }
    return price;
}

bool CQuoteCellOrder::IsTradableField(int f) {
    return In(f, 6, 11) || In(f, 17, 21) || In(f, 27, 31) || f == 44 || In(f, 48, 50) || In(f, 82, 85) ||
           f == 143 || f == 170 || f == 171 || In(f, 226, 228) || f == 1001 || f == 1003;
}

int CQuoteCellOrder::SideGroup(int f) {
    if (In(f, 6, 9) || In(f, 17, 21) || f == 48 || f == 49 || f == 226 || f == 228)
        return 6621;
    if (In(f, 27, 31) || f == 50 || f == 227)
        return 6622;
    return 0;
}

BOOL CQuoteCellOrder::TradeIds(const CString& id, CString& first, CString& second, CString& firstTrade,
                               CString& secondTrade) {
    // The quote service's trade id (a continuous month's current contract);
    // none for a symbol that does not trade as itself.
    auto tradeId = [](const CString& symbol, CString& out) {
        char buffer[64] = {};
        out.Empty();
        if (VDGetTradeID(symbol, buffer, sizeof buffer) && buffer[0])
            out = buffer;
        return !out.IsEmpty();
    };
    second.Empty();
    secondTrade.Empty();
    if (tradeId(id, firstTrade)) {
        first = id;
        return TRUE;
    }
    // A spread trades as its two legs.
    CString leg1, leg2;
    if (!COrderUtil::FutureMID2TwoID(id, leg1, leg2) || !tradeId(leg1, firstTrade) || !tradeId(leg2, secondTrade))
        return FALSE;
    first = leg1;
    second = leg2;
    return TRUE;
}

BOOL CQuoteCellOrder::ServiceTrades(CStockKey* pKey) const {
    CDealMgr* mgr = DealMgr();
    return mgr && m_pContext && mgr->IsSupportedTradeSymbolType(m_pContext->GetTSID(), pKey->GetSymbolType());
}

BOOL CQuoteCellOrder::OrderableId(CStockKey* pKey, CString& id) const {
    IQuoteManager* quotes = GetQuoteMgr();
    const int state = quotes ? quotes->GetConnState() : 0;
    if ((state != 2 && state != 3) || !pKey)
        return FALSE;
    id = pKey->GetReadID();
    if (id.IsEmpty())
        id = pKey->GetID();
    return m_pContext && m_pContext->IsSupportedMarket(id);
}

BOOL CQuoteCellOrder::MakeOrder(CStockKey* pKey, int nField, BOOL bCheckOnly) {
    CString id;
    if (!OrderableId(pKey, id))
        return FALSE;
    if (bCheckOnly)
        return CanTrade(pKey, id, nField);
    COrder order;
    if (!FillOrder(pKey, id, nField, order))
        return FALSE;
    m_pContext->OnOrder(&order);
    return TRUE;
}

BOOL CQuoteCellOrder::MakeOrderAtPrice(CStockKey* pKey, double price, BOOL bCheckOnly) {
    CString id;
    if (!std::isfinite(price) || price <= 0 || !OrderableId(pKey, id))
        return FALSE;
    // The last price's cell stands for any price of the symbol.
    constexpr int kPriceField = 48;
    if (bCheckOnly)
        return CanTrade(pKey, id, kPriceField);
    COrder order;
    if (!FillOrder(pKey, id, kPriceField, order))
        return FALSE;
    const char side = static_cast<char>(m_pContext->GetCtxKind());
    order.BS = side == VT_BS_BUY || side == VT_BS_SELL ? side : static_cast<char>(VT_BS_NONE);
    order.Price = VTPrice::FromDouble(price);
    m_pContext->OnOrder(&order);
    return TRUE;
}

BOOL CQuoteCellOrder::CanTrade(CStockKey* pKey, const CString& id, int nField) {
    if (!pKey || !IsTradableField(nField))
        return FALSE;
    CString first, second, firstTrade, secondTrade;
    if (!TradeIds(id, first, second, firstTrade, secondTrade) || !ServiceTrades(pKey))
        return FALSE;
    // Over a cell that places an order the pointer becomes the order cursor.
    if (HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kOrderCursor)))
        ::SetCursor(cursor);
    return TRUE;
}

BOOL CQuoteCellOrder::FillOrder(CStockKey* pKey, const CString& id, int nField, COrder& order) {
    if (!pKey || !IsTradableField(nField))
        return FALSE;
    const int deal = minitrade::SymbolKindToTradeType(pKey->GetSymbolType(), pKey->GetSubType());
    CString first, second, firstTrade, secondTrade;
    if (deal == 99 || !TradeIds(id, first, second, firstTrade, secondTrade))
        return FALSE;
    char side = VT_BS_NONE;
    switch (SideGroup(nField)) {
    case 6621: side = COrderUtil::GetTradeSetBS(deal, VT_BS_BUY); break;
    case 6622: side = COrderUtil::GetTradeSetBS(deal, VT_BS_SELL); break;
    default: side = m_pContext ? static_cast<char>(m_pContext->GetCtxKind()) : static_cast<char>(VT_BS_NONE); break;
    }
    if (!ServiceTrades(pKey))
        return FALSE;
    CString trade, code;
    order.ID = firstTrade;
    if (second.IsEmpty()) {
        order.StockID = id;
    } else {
        order.Leg2ID = secondTrade;
        order.StockID = first;
        order.Leg2StockID = second;
    }
    if (COrderUtil::ConvertSymbol(first, deal, trade, code))
        order.SymbolCode = code;
    order.DealType = deal;
    order.BS = side == VT_BS_BUY || side == VT_BS_SELL ? side : static_cast<char>(VT_BS_NONE);
    order.Price = CellPrice(pKey, nField);
    // The odd-lot cells give an odd-lot order; any other cell leaves the
    // trade type open (kOpenTradeType): the market's trade type fills it in
    // below, and otherwise the order-entry bar keeps the kind it shows.
    order.TT = In(nField, 226, 228) ? static_cast<int>(VT_TT_ODDLOT) : kOpenTradeType;
    order.OT = -1;
    order.Offset = VT_OFFSET_AUTO;
    order.Cond = VT_COND_ROD;
    // The same symbol and side as the order being entered keeps its volume.
    if (const COrder* current = m_pContext->GetCurrentOrder())
        if (current->StockID.CompareNoCase(order.StockID) == 0 &&
            current->Leg2StockID.CompareNoCase(order.Leg2StockID) == 0 && current->BS == order.BS &&
            current->Vol > 0)
            order.Vol = current->Vol;
    // The market fields from the configuration of the context's service; an
    // order whose trade type is open also takes the market's trade type.
    IActReportConfig* config = GetTradeSvcConfig(m_pContext->GetTSID());
    if (!config)
        config = QVGetReportConfigUtil();
    if (config)
        config->ResolveMarketInfo(&order, order.TT == kOpenTradeType);
    return TRUE;
}
