// Order entry from quote windows: a clicked quote cell opens the current trade
// pane's order entry filled with the symbol, side and price; a multi-leg cell
// (the option T-quote's conversion and reversal columns) opens the trade
// page's multi-order view with the legs. Nothing is sent from here: the
// customer checks the order and sends it.
#include "app/mainframe/mainframe.h"

#include "app/doc/qvview.h"
#include "app/startup/appwnd.h"
#include "app/managers/mgrvd.h"
#include "common/stockmgr.h"
#include "app/startup/qvcmgr.h"
#include "pages/pageviewwnd.h"
#include "pages/panewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/tradebar.h"
#include "trade/orderentry/datview.h"
#include "trade/orderentry/tradegroupdoc.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/orderentry/tradepanes.h"
#include "trade/orderentry/viewtrade.h"
#include "trade/orderentry/viewtradem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kNoPrice = -2147483648.0;
constexpr int kFuturesOptionsGroup = 1;
constexpr int kTradeContextOrder = -22;
constexpr int kTradeContextEntry = -11;

bool QuoteConnected() {
    MgrVD* quotes = GetMgrVD();
    const int state = quotes ? quotes->GetConnState() : 0;
    return state == 2 || state == 3;
}

CString SymbolOf(CStockKey* key) {
    CString symbol = key->GetReadID();
    if (symbol.IsEmpty())
        symbol = key->GetID();
    return symbol;
}

// The price of a clicked field: the field, else the last price, else the
// reference price; none when all three are "--".
double PriceOfField(CStockKey* key, int field) {
    for (int f : {field, 48, 6}) {
        if (f <= 0 || f >= 1000)
            continue;
        CString text;
        key->GetFieldString(f, text, 0);
        text.Trim();
        if (text.IsEmpty() || text == "--")
            continue;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        if (end && end != text.GetString())
            return value;
    }
    return kNoPrice;
}

// The account kind of a deal kind: 1 stock, 2 futures and options, 3 overseas.
int AccountKindOfDeal(int deal) {
    switch (deal) {
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return 2;
    case VT_DEAL_OVERSEAS: return 3;
    default: return 1;
    }
}

} // namespace

CTradePaneManager* CMainFrame::GetTradePaneManager() const {
    return dynamic_cast<CTradePaneManager*>(m_tradePaneManager);
}

BOOL CMainFrame::OpenOrderEntry(CStockKey* key, int field, BOOL cursorOnly, int extra) {
    if (!key || !QuoteConnected())
        return FALSE;
    const CString symbol = SymbolOf(key);
    const double price = PriceOfField(key, field);
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager || !manager->IsMarketSupported(symbol))
        return FALSE;
    if (cursorOnly)
        return manager->TestOrderCursor(key->GetSymbolType(), key->GetSubType(), symbol, field);
    if (!CTradePaneManager::IsOrderField(field))
        return FALSE;
    if (!manager->SetContextOrder(key->GetSymbolType(), key->GetSubType(), symbol, price))
        return FALSE;
    manager->SetPendingTradeType(field);
    return manager->RouteOrderToTradePane(CTradePaneManager::SideCommandOfField(field), nullptr, extra, TRUE);
}

BOOL CMainFrame::OpenOrderEntryAtPrice(CStockKey* key, double price, UINT commandId, BOOL cursorOnly, int route) {
    if (!key || !QuoteConnected())
        return FALSE;
    const CString symbol = SymbolOf(key);
    if (price == 0.0 || price == kNoPrice || !std::isfinite(price))
        price = PriceOfField(key, 48);
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager || !manager->IsMarketSupported(symbol))
        return FALSE;
    if (cursorOnly)
        return manager->TestOrderCursor(key->GetSymbolType(), key->GetSubType(), symbol, 48);
    if (!manager->SetContextOrder(key->GetSymbolType(), key->GetSubType(), symbol, price))
        return FALSE;
    manager->SetPendingTradeType(48);
    return manager->RouteOrderToTradePane(commandId, nullptr, route, TRUE);
}

BOOL CMainFrame::OpenMultiLegOrder(CStockKey* key, int field, BOOL cursorOnly, const CString& text,
                                   std::unique_ptr<COrderLegList> legs) {
    // `legs` is freed on every path that does not post it.
    if (!key || text == "--" || text.IsEmpty())
        return FALSE;
    CTradePaneManager* manager = GetTradePaneManager();
    const CString symbol = SymbolOf(key);
    if (!manager || !manager->IsMarketSupported(symbol))
        return FALSE;
    if (cursorOnly)
        return manager->TestOrderCursor(key->GetSymbolType(), key->GetSubType(), symbol, field);
    if (!legs || legs->empty() || !CTradePaneManager::IsOrderField(field) || !m_hWnd)
        return FALSE;
    // The multi-order view of the futures-and-options group, as the current
    // service's layout names it.
    WPARAM target = kMultiLegDefaultTarget;
    CTradePanes* panes = CTradePanes::Of(this, TRUE);
    CTradePaneContext* store = panes ? panes->Find(-1) : nullptr;
    if (store && !store->IsLoaded())
        store->LoadAppProp();
    if (store && store->IsLoaded()) {
        if (auto group = CTradeGroupDoc::Load(store, kTradeGroupFirstId + kFuturesOptionsGroup)) {
            const auto [groupId, tab] = group->targets[CTradeGroupDoc::OrderBucket];
            if (groupId == kTradeGroupFirstId + kFuturesOptionsGroup && tab >= 0)
                target = MAKELONG(kFuturesOptionsGroup, tab);
        }
    }
    COrderLegList* list = legs.get();
    m_pendingLegLists.push_back(std::move(legs));
    if (!PostMessage(kMsgMultiLegOrders, target, reinterpret_cast<LPARAM>(list)))
        m_pendingLegLists.pop_back();
    return FALSE;
}

namespace {

constexpr UINT kMsgNoTradeService = 47830;

// The page view the frame's active view hosts, or null.
CPageViewWnd* ActivePageOf(CMainFrame* frame) {
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    return view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
}

// The symbol of the active page's active pane as the context order, at its
// last price; FALSE when the page shows none or the service cannot trade it.
BOOL SetContextFromPage(CMainFrame* frame, CTradePaneManager* manager) {
    CPageViewWnd* page = ActivePageOf(frame);
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    CString symbol;
    if (!pane || !pane->GetSymbolID(symbol) || symbol.IsEmpty() || !g_pStockMgr)
        return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key)
        return FALSE;
    std::unique_ptr<CStockKey> owned(key);
    key->UpdateQuote();
    return manager->SetContextOrder(key->GetSymbolType(), key->GetSubType(), SymbolOf(key), PriceOfField(key, 48));
}

// The keyboard goes to the order window's field to fill next: the symbol
// when it is empty, else the quantity.
void FocusOrderEntry(CTradePaneManager* manager) {
    CTradePane* pane = manager->FindTradePane(-1);
    CTradeBar* bar = pane ? pane->GetTradeBar() : nullptr;
    if (!bar || !bar->m_hWnd || !::IsWindowVisible(bar->m_hWnd))
        return;
    CString symbol;
    bar->GetDlgItemText(IDC_VTBAR_SYMBOL, symbol);
    symbol.Trim();
    if (CWnd* field = bar->GetDlgItem(symbol.IsEmpty() ? IDC_VTBAR_SYMBOL : IDC_VTBAR_QTY)) {
        field->SetFocus();
        field->SendMessage(EM_SETSEL, 0, -1);
    }
}

} // namespace

void CMainFrame::OnOrderSideCommand(UINT nID) {
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager || !manager->FindTradePane(-1)) {
        ShowMessageId(this, kMsgNoTradeService, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A context menu's item takes the symbol it was shown for; the menu bar's
    // the active page's symbol. Without a tradable symbol the order window
    // still opens on the side chosen, its symbol field empty.
    if (!manager->TakeMenuContext() && !SetContextFromPage(this, manager)) {
        COrder order;
        CTradePane* pane = manager->FindTradePane(-1);
        CTradeBar* bar = pane->GetTradeBar();
        order.DealType = bar && bar->m_hWnd ? bar->GetTrade() : VT_DEAL_STOCK;
        order.TSID = pane->GetTSID();
        order.BS = nID == CTradePaneManager::kCmdBuy ? VT_BS_BUY : VT_BS_SELL;
        order.Cond = VT_COND_ROD;
        if (manager->RouteOrderToTradePane(CTradePaneManager::kCmdReadyOrderInput, &order, 0, FALSE))
            FocusOrderEntry(manager);
        return;
    }
    if (!manager->RouteOrderToTradePane(nID, nullptr, -1, FALSE))
        return;
    FocusOrderEntry(manager);
    const CString symbol = manager->GetContextSymbol();
    if (CPageViewWnd* page = ActivePageOf(this); page && !symbol.IsEmpty())
        if (CPaneWnd* pane = page->GetActivePane())
            pane->NotifyPageSymbol(symbol, FALSE, TRUE, CString(), 0);
}

void CMainFrame::OnUpdateOrderSideCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

LRESULT CMainFrame::OnMultiLegOrders(WPARAM wParam, LPARAM lParam) {
    // Only a list this frame posted is ever read; another value is ignored.
    auto it = std::find_if(m_pendingLegLists.begin(), m_pendingLegLists.end(),
                           [lParam](const auto& l) { return reinterpret_cast<LPARAM>(l.get()) == lParam; });
    if (it == m_pendingLegLists.end())
        return 1;
    std::unique_ptr<COrderLegList> legs = std::move(*it);
    m_pendingLegLists.erase(it);
    const int kind = static_cast<short>(LOWORD(wParam));
    CDatView* page = ShowTradePage(this, kind);
    if (!page || !page->JumpToView(wParam, 0))
        return 1;
    auto* view = dynamic_cast<CViewTradeM*>(page->GetActiveView());
    if (!view) {
        CQVLog("MainFrame").Write(QVLOG_INFO, "multi-leg order: no multi-order view at group %d tab %d; legs dropped",
                                  kind, static_cast<int>(HIWORD(wParam)));
        return 1;
    }
    // Legs built without a service go to the current trade pane's.
    const CString tsid = GetTradePaneManager() ? GetTradePaneManager()->GetActiveTSID() : CString();
    for (std::unique_ptr<COrder>& leg : *legs) {
        if (!leg)
            continue;
        if (leg->TSID.IsEmpty())
            leg->TSID = tsid;
        // The service's first account of the leg's market, as the basket fills its orders.
        CViewTrade::FillOrderAccount(AccountKindOfDeal(leg->DealType), leg.get());
        view->AddOrder(std::move(leg), TRUE, CString());
    }
    return 1;
}

LRESULT CMainFrame::OnTradeContextMessage(WPARAM wParam, LPARAM lParam) {
    LRESULT opened = 0;
    if (OnQuickTradeContext(wParam, lParam, &opened))
        return opened;
    CTradePaneManager* manager = GetTradePaneManager();
    const int code = static_cast<int>(wParam);
    if (code != kTradeContextOrder && code != kTradeContextEntry)
        return manager ? manager->OnTradeCommand(wParam, lParam) : 1;
    // These two carry an order the frame owns.
    std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
    if (!order || !manager || !QuoteConnected() || !manager->IsMarketSupported(order->StockID))
        return 1;
    // Routed straight to the trade pane: the frame is where the other routes end.
    manager->RouteOrderToTradePane(CTradePaneManager::kCmdReadyOrder, order.get(), 0, 0);
    return 1;
}

