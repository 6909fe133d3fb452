// Orders started from quotes: the clicked symbol becomes the trade pane
// manager's context order, which is built into a COrder and handed to the
// order entry the trade settings choose. Nothing here sends an order: the
// customer sends it from the order entry.
#include "trade/orderentry/tradepanemanager.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradeconfig.h"
#include "quote/vdapi.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/webtradewnd.h"
#include "trade/views/tradekinds.h"
#include "win32/afxwin.h"
#include "win32/menu.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr UINT kOrderCursor = 999;
constexpr UINT kMsgTradeContext = 0x537;
constexpr int kNoDeal = 99;
constexpr double kNoPrice = -2147483648.0;

// The trade id of a quote symbol; empty when the quote library has none.
CString TradeIdOf(LPCSTR symbol) {
    char buffer[64] = {};
    if (!symbol || !*symbol || !VDGetTradeID(symbol, buffer, sizeof buffer))
        return CString();
    return buffer;
}

// The product-kind bit (CDealMgr::GetSupportTrade) a deal kind needs.
int SupportBitOfDeal(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return 1;
    case VT_DEAL_FUTURE:
    case VT_DEAL_FUTURE_COMBO: return 2;
    case VT_DEAL_OPTION: return 4;
    case VT_DEAL_OPTION_COMBO: return 8;
    case VT_DEAL_OVERSEAS: return 16;
    default: return 0;
    }
}

// The markets the Taiwan deal kinds trade on: orders there need no entry in
// the service's market list (that list names the overseas markets).
bool IsDomesticMarket(const CString& market) {
    return market.CompareNoCase("TW") == 0 || market.CompareNoCase("TWO") == 0 || market.CompareNoCase("TF") == 0;
}

CString MarketOf(LPCSTR symbol) {
    CString text = symbol ? symbol : "";
    const int dot = text.ReverseFind('.');
    return dot >= 0 ? text.Mid(dot + 1) : text;
}

// Whether orders of a quote symbol have trade ids: its own, or those of
// both month contracts of a calendar spread.
bool HasTradeIds(LPCSTR symbol) {
    if (!TradeIdOf(symbol).IsEmpty())
        return true;
    CString first, second;
    return COrderUtil::FutureMID2TwoID(symbol, first, second) && !TradeIdOf(first).IsEmpty() &&
           !TradeIdOf(second).IsEmpty();
}

} // namespace

BOOL CTradePaneManager::IsOrderField(int field) {
    return (field >= 6 && field <= 11) || (field >= 17 && field <= 21) || (field >= 27 && field <= 31) ||
           field == 44 || (field >= 48 && field <= 50) || (field >= 82 && field <= 85) || field == 143 ||
           field == 170 || field == 171 || (field >= 226 && field <= 228) || field == 1001 || field == 1003;
}

UINT CTradePaneManager::SideCommandOfField(int field) {
    if ((field >= 6 && field <= 9) || (field >= 17 && field <= 21) || field == 48 || field == 49 || field == 226 ||
        field == 228)
        return kCmdBuy;
    if ((field >= 27 && field <= 31) || field == 50 || field == 227)
        return kCmdSell;
    return 0;
}

int CTradePaneManager::DealTypeOfSymbol(int kind, int subKind) { return SymbolKindToTradeType(kind, subKind); }

BOOL CTradePaneManager::IsSupportedTradeSymbolType(int kind, int subKind) const {
    CDealMgr* mgr = DealMgr();
    CTradePane* pane = FindTradePane(-1);
    if (!mgr || !pane)
        return FALSE;
    const int bit = SupportBitOfDeal(DealTypeOfSymbol(kind, subKind));
    return bit != 0 && (mgr->GetSupportTrade(pane->GetTSID()) & bit) != 0;
}

BOOL CTradePaneManager::IsMarketSupported(LPCSTR symbol) const {
    CDealMgr* mgr = DealMgr();
    CTradePane* pane = FindTradePane(-1);
    if (!mgr || !pane || !symbol || !*symbol)
        return FALSE;
    const CString market = MarketOf(symbol);
    if (IsDomesticMarket(market))
        return TRUE;
    std::vector<CMarketInfo> markets;
    if (!mgr->GetSupportMarket(pane->GetTSID(), markets))
        return FALSE;
    for (const CMarketInfo& m : markets)
        if (m.Code == market)
            return TRUE;
    return FALSE;
}

BOOL CTradePaneManager::SetContextOrder(int kind, int subKind, LPCSTR symbol, double price) {
    m_strContextID.Empty();
    m_strContextID2.Empty();
    m_bMenuContext = FALSE;
    if (!DealMgr() || !IsMarketSupported(symbol))
        return FALSE;
    // A calendar spread trades as its two month contracts.
    CString first = symbol, second;
    if (TradeIdOf(symbol).IsEmpty() &&
        (!COrderUtil::FutureMID2TwoID(symbol, first, second) || TradeIdOf(first).IsEmpty() ||
         TradeIdOf(second).IsEmpty()))
        return FALSE;
    if (!FindTradePane(-1) || !IsSupportedTradeSymbolType(kind, subKind))
        return FALSE;
    m_strContextID = first;
    m_strContextID2 = second;
    m_nContextKind = kind;
    m_nContextSubKind = subKind;
    m_dContextPrice = price;
    return TRUE;
}

BOOL CTradePaneManager::TestOrderCursor(int kind, int subKind, LPCSTR symbol, int field) {
    if (!HasTradeIds(symbol) || !IsOrderField(field) || !DealMgr() || !FindTradePane(-1))
        return FALSE;
    if (!IsSupportedTradeSymbolType(kind, subKind))
        return FALSE;
    if (HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kOrderCursor)))
        ::SetCursor(cursor);
    return TRUE;
}

BOOL CTradePaneManager::AppendOrderItems(int kind, int subKind, LPCSTR symbol, CMenu* pMenu) {
    if (!pMenu || !pMenu->GetSafeHmenu() || !SetContextOrder(kind, subKind, symbol, kNoPrice))
        return FALSE;
    CString buy, sell;
    buy.LoadString(kCmdBuy);
    sell.LoadString(kCmdSell);
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, kCmdBuy, buy);
    pMenu->AppendMenu(MF_STRING, kCmdSell, sell);
    pMenu->AppendMenu(MF_SEPARATOR);
    m_bMenuContext = TRUE;
    return TRUE;
}

BOOL CTradePaneManager::TakeMenuContext() {
    const BOOL menu = m_bMenuContext;
    m_bMenuContext = FALSE;
    return menu;
}

void CTradePaneManager::SetPendingTradeType(int field) {
    m_nPendingTradeType = field >= 226 && field <= 228 ? 1 : 999;
}

BOOL CTradePaneManager::FillDefaultQuantity(UINT, COrder& order, int routeSetting) {
    order.Vol = 0;
    CDealMgr* mgr = DealMgr();
    if (routeSetting == -1)
        routeSetting = mgr ? mgr->GetTradeSetting()->route : -1;
    if (!mgr || routeSetting != 0)
        return TRUE;
    CTradePane* pane = FindTradePane(-1);
    if (!pane)
        return FALSE;
    CTradeBar* bar = pane->GetTradeBar();
    if (!bar || !bar->m_hWnd || !bar->ChangeTrade(order.DealType, 0))
        return TRUE;
    // The same symbols on the same side keep the quantity the entry shows.
    const COrder shown = bar->GetOrder();
    if (shown.ID.CompareNoCase(order.ID) == 0 && shown.Leg2ID.CompareNoCase(order.Leg2ID) == 0 &&
        shown.BS == order.BS && shown.Vol > 0)
        order.Vol = shown.Vol;
    return TRUE;
}

BOOL CTradePaneManager::BuildContextOrder(UINT commandId, COrder& order, int routeSetting, BOOL fromQuote) {
    CTradePane* pane = FindTradePane(-1);
    if (!pane)
        return FALSE;
    const int deal = DealTypeOfSymbol(m_nContextKind, m_nContextSubKind);
    if (deal == kNoDeal)
        return FALSE;
    order.DealType = deal;
    order.TSID = pane->GetTSID();
    if (commandId == kCmdBuy)
        order.BS = VT_BS_BUY;
    else if (commandId != 0)
        order.BS = VT_BS_SELL;
    else if (CTradeBar* bar = pane->GetTradeBar(); bar && bar->m_hWnd && pane->GetKind() == CTradePane::kKindTradeBar)
        order.BS = bar->GetUiBS();
    else if (CKBTradeBar* kb = pane->GetKBTradeBar();
             kb && kb->m_hWnd && pane->GetKind() == CTradePane::kKindKeyboardBar)
        order.BS = kb->GetUiBS();
    else
        order.BS = VT_BS_NONE;
    order.StockID = m_strContextID;
    order.Leg2StockID = m_strContextID2;
    CString id, code;
    if (COrderUtil::ConvertSymbol(m_strContextID, deal, id, code)) {
        order.ID = id;
        order.SymbolCode = code;
    } else {
        order.ID = m_strContextID;
    }
    order.Leg2ID = m_strContextID2;
    // A calendar spread's side is its far leg's; the near leg takes the
    // other side.
    if (deal == VT_DEAL_FUTURE_COMBO && !m_strContextID2.IsEmpty() &&
        (order.BS == VT_BS_BUY || order.BS == VT_BS_SELL)) {
        order.Leg2BS = order.BS;
        order.Leg1BS = order.BS == VT_BS_BUY ? VT_BS_SELL : VT_BS_BUY;
    }
    if (m_dContextPrice != kNoPrice && std::isfinite(m_dContextPrice)) {
        order.Price = VTPrice::FromDouble(m_dContextPrice);
    } else if (commandId != 0 && fromQuote && m_strContextID2.IsEmpty()) {
        // Buy or sell of a quote without a clicked price: the price of the
        // quote side the customer's price-side rule names. A quote without
        // that price leaves the price empty. A spread's price is no one
        // contract's, so a spread gets none.
        VTPrice price;
        if (COrderUtil::GetQuoteSidePrice(m_strContextID, COrderUtil::GetTradeSetBS(deal, order.BS), &price))
            order.Price = price;
    }
    order.TT = m_nPendingTradeType;
    m_nPendingTradeType = 999;
    order.OT = -1;
    // Futures and options take the open/close code the trade settings name.
    if (CDealMgr* mgr = DealMgr(); mgr && SupportBitOfDeal(deal) & (2 | 4 | 8)) {
        const int offset = mgr->GetTradeSetting()->DefaultOffset();
        if (offset >= 0)
            order.Offset = offset;
    }
    order.Cond = VT_COND_ROD;
    if (!FillDefaultQuantity(commandId, order, routeSetting))
        return FALSE;
    if (CTradeSvcConfig* config = GetTradeSvcConfig(pane->GetTSID()))
        config->ResolveMarketInfo(&order, order.TT == 999);
    return TRUE;
}

BOOL CTradePaneManager::RouteOrderToTradePane(UINT commandId, const COrder* pOrder, int routeSetting,
                                              BOOL fromQuote) {
    COrder order;
    if (commandId == kCmdReadyOrder || commandId == kCmdReadyOrderInput) {
        if (pOrder)
            order = *pOrder;
    } else {
        // What the context filled in goes on even when a step failed.
        BuildContextOrder(commandId, order, routeSetting, fromQuote);
    }
    // Futures and options go to the order entry under their trade ids.
    if (order.DealType == VT_DEAL_FUTURE || order.DealType == VT_DEAL_OPTION ||
        order.DealType == VT_DEAL_OPTION_COMBO || order.DealType == VT_DEAL_FUTURE_COMBO) {
        const std::pair<CString*, const CString*> legs[] = {{&order.ID, &order.StockID},
                                                            {&order.Leg2ID, &order.Leg2StockID}};
        for (const auto& [id, quoteId] : legs) {
            if (id->IsEmpty())
                continue;
            const CString trade = TradeIdOf(quoteId->IsEmpty() ? *id : *quoteId);
            if (!trade.IsEmpty())
                *id = trade;
        }
    }
    CDealMgr* mgr = DealMgr();
    if (routeSetting == -1)
        routeSetting = mgr ? mgr->GetTradeSetting()->route : 0;
    if ((routeSetting == 1 || routeSetting == 2) && commandId != kCmdReadyOrderInput) {
        if (!m_pFrame || !m_pFrame->m_hWnd)
            return FALSE;
        auto copy = std::make_unique<COrder>(order);
        if (routeSetting == 1) {
            // Handed to the frame's order handler at once (it owns the copy).
            m_pFrame->SendMessage(kMsgTradeContext, static_cast<WPARAM>(-22), reinterpret_cast<LPARAM>(copy.release()));
            return TRUE;
        }
        if (!m_pFrame->PostMessage(kMsgTradeContext, static_cast<WPARAM>(-22), reinterpret_cast<LPARAM>(copy.get())))
            return FALSE;
        copy.release();   // the frame owns the posted copy
        return TRUE;
    }
    CTradePane* pane = FindTradePane(-1);
    if (!pane)
        return FALSE;
    if (pane->GetKind() == CTradePane::kKindWebTrade) {
        ShowTradePane(pane);
        CWebTradeWnd* web = pane->GetWebTradeWnd();
        return web && web->SendOrder(&order);
    }
    if (pane->GetKind() != CTradePane::kKindTradeBar && pane->GetKind() != CTradePane::kKindKeyboardBar)
        return FALSE;
    if (!IsPaneShown(pane))
        ShowTradePane(pane);
    // The price options follow the order's market rule and the service's
    // connection.
    int options = 0;
    CTradeUtility::GetPriceRuleOpt(order, mgr ? mgr->TradeConnState(pane->GetTSID()) : VT_CONN_NONE, &options);
    if (pane->GetKind() == CTradePane::kKindKeyboardBar) {
        if (!pane->GetKBTradeBar() || !pane->GetKBTradeBar()->m_hWnd) {
            CWnd* host = pane->GetTabbedContainer() ? static_cast<CWnd*>(pane->GetTabbedContainer()) : m_pFrame;
            if (host)
                pane->RebuildContent(host, FALSE);
        }
        CKBTradeBar* kb = pane->GetKBTradeBar();
        if (!kb || !kb->m_hWnd || !kb->IsSupportedTradeDealType(order.DealType))
            return FALSE;
        pane->SetLegModeOfDeal(order.DealType);
        return kb->ChangeTrade(order.DealType, 0) && kb->Order2Ui(&order, 0, options);
    }
    // The service must hold an account of the kind that trades the order.
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(pane->GetTSID()) : nullptr;
    if (!service || !service->FindAccount(DealToAccountKind(order.DealType)))
        return FALSE;
    if ((!pane->GetTradeBar() || !pane->GetTradeBar()->m_hWnd) && m_pFrame)
        pane->RebuildContent(m_pFrame, FALSE);
    CTradeBar* bar = pane->GetTradeBar();
    if (!bar || !bar->m_hWnd || !bar->ChangeTrade(order.DealType, 0))
        return FALSE;
    CTradeBarCtxInterface* dlg = bar->GetActiveTradeDlgInterface();
    return dlg && dlg->LoadOrder(&order, 1, options);
}
