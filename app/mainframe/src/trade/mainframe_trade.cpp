// Order entry from quote windows: a clicked quote cell opens the current trade
// pane's order entry filled with the symbol, side and price; a multi-leg cell
// (the option T-quote's conversion and reversal columns) opens the trade
// page's multi-order view with the legs. Nothing is sent from here: the
// customer checks the order and sends it.
#include "app/mainframe/mainframe.h"

#include "pages/view/qvview.h"
#include "common/frame/framemgrservices.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"
#include "common/base/appwnd.h"
#include "app/managers/mgrvd.h"
#include "common/stock/stockmgr.h"
#include "app/managers/qvcmgr.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebar.h"
#include "qvtradeview/qvtradeview.h"
#include "qvtradeview/tradeservice.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/connection/tradepanes.h"
#include "trade/connection/tradesvcconfig.h"
#include "quote/vdapi.h"
#include "trade/views/viewtrade.h"
#include "trade/quick/viewtradem.h"
#include "trade/reports/reportorderview.h"
#include "trade/reports/tradereportdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kNoPrice = -2147483648.0;
constexpr int kFuturesOptionsGroup = 1;
constexpr int kTradeContextOrder = -22;
constexpr int kTradeContextEntry = -11;
constexpr int kTradeScreen = 4;   // the trade page's screen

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

CString CMainFrame::GetOrderTradeServiceID() const {
    return ::GetMainFrameTradeTSID(const_cast<CMainFrame*>(this));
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

constexpr UINT kMsgNoTradeService = 47831;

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

BOOL CMainFrame::OpenTradeDialog(LPCSTR symbol, char side, double price) {
    auto* page = dynamic_cast<CDatView*>(GetTradeView());
    CTradeBar* bar = page ? page->GetTradeBar() : nullptr;
    CTradePaneManager* manager = GetTradePaneManager();
    if (!bar || !bar->GetSafeHwnd() || !manager || !symbol || !*symbol || !g_pStockMgr)
        return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key)
        return FALSE;
    std::unique_ptr<CStockKey> owned(key);
    if (!manager->SetContextOrder(key->GetSymbolType(), key->GetSubType(), SymbolOf(key), price))
        return FALSE;
    const UINT command = side == 'B' ? CTradePaneManager::kCmdBuy : side == 'S' ? CTradePaneManager::kCmdSell : 0;
    COrder order;
    if (!manager->BuildContextOrder(command, order, -1, command == 0))
        return FALSE;
    // The trade page's order entry shows the order; nothing is sent.
    return bar->LoadOrder(&order, 1, 0);
}

namespace {

// The trade form of a quote id; empty when the quotes give none.
CString TradeIdOfSymbol(const CString& symbol) {
    char trade[64] = {};
    if (symbol.IsEmpty() || !VDGetTradeID(symbol.GetString(), trade, sizeof trade))
        return CString();
    return CString(trade);
}

} // namespace

BOOL CMainFrame::PutChosenSymbolIntoOrderPane(LPCSTR symbol) {
    CDealMgr* deal = DealMgr();
    CTradePaneManager* manager = GetTradePaneManager();
    if (!symbol || !*symbol || !deal || !deal->GetTradeSetting() || !deal->GetTradeSetting()->GetPriceToOrder() ||
        !manager || !g_pStockMgr)
        return FALSE;
    // The login's exchange rights must cover the symbol.
    BOOL authorized = FALSE;
    g_pStockMgr->IsSymbolExchAuthorized(symbol, &authorized);
    if (!authorized)
        return FALSE;
    CStockKey* key = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &key, 1) || !key)
        return FALSE;
    std::unique_ptr<CStockKey> owned(key);
    const int type = CTradePaneManager::DealTypeOfSymbol(key->GetSymbolType(), key->GetSubType());
    CTradePane* pane = manager->FindTradePane(-1);
    if (type == 99 || !pane || pane->IsHidden() || pane->IsClosed())
        return FALSE;
    COrder order;
    order.DealType = type;
    order.TSID = pane->GetTSID();
    order.StockID = SymbolOf(key);
    order.ID = order.StockID;
    if (type == VT_DEAL_STOCK || type == VT_DEAL_OVERSEAS) {
        order.ID = TradeIdOfSymbol(order.StockID);
        if (order.ID.IsEmpty())
            return FALSE;
        if (type == VT_DEAL_OVERSEAS)
            if (CTradeSvcConfig* config = GetTradeSvcConfig(order.TSID))
                config->ResolveMarketInfo(&order, TRUE);
    } else if (type == VT_DEAL_FUTURE_COMBO) {
        CString first, second;
        if (!COrderUtil::FutureMID2TwoID(order.StockID, first, second))
            return FALSE;
        order.ID = TradeIdOfSymbol(first);
        order.Leg2ID = TradeIdOfSymbol(second);
        if (order.ID.IsEmpty() || order.Leg2ID.IsEmpty())
            return FALSE;
        order.StockID = first;
        order.Leg2StockID = second;
    }
    return manager->RouteOrderToTradePane(CTradePaneManager::kCmdReadyOrderInput, &order, -1, FALSE);
}

void CMainFrame::OnOrderSideCommand(UINT nID) {
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager || !manager->FindTradePane(-1)) {
        ShowMessageId(this, kMsgNoTradeService, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A context menu's item takes the symbol it was shown for; the menu bar's
    // the active page's symbol. Without a tradable symbol the order window
    // still opens on the side chosen, its symbol field empty.
    const BOOL fromQuoteMenu = manager->TakeMenuContext();
    if (!fromQuoteMenu && !SetContextFromPage(this, manager)) {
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
    // A quote's menu item prices the order by the customer's price-side rule.
    if (!manager->RouteOrderToTradePane(nID, nullptr, -1, fromQuoteMenu))
        return;
    FocusOrderEntry(manager);
    // A calendar spread is named to the page by its spread id.
    CString symbol = manager->GetContextSymbol();
    if (CString spread; !manager->GetContextSymbol2().IsEmpty() &&
                        COrderUtil::MakeFutureMProdID(symbol, manager->GetContextSymbol2(), spread))
        symbol = spread;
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
        CViewTrade::FillOrderAccount(DealToAccountKind(leg->DealType), leg.get());
        view->AddOrder(std::move(leg), TRUE, CString());
    }
    return 1;
}

namespace {

constexpr int kCodeQuotaDetail = -24;
constexpr int kCodeSettings = -19;
constexpr int kCodePageSymbol = -18;
constexpr int kCodeFutOptLogin = -15;
constexpr int kCodeBasketOrders = -14;
constexpr int kCodeBasketOrder = -2;
constexpr int kCodeTradeGroup = -10;
constexpr int kCodeClosePane = -8;
constexpr UINT kCmdFutOptLogin = 11069;
constexpr UINT kCmdTradeSettings = 6423;
constexpr UINT kCmdTradeSafeSettings = 6424;
constexpr UINT kMsgServiceUnavailable = 0x5C4;
constexpr int kOrderGroup = 0;
constexpr int kFutOptGroup = 1;

// The trade page's group of a trade kind: the stock order group for kinds 0
// and 5, the futures and options group for 1 to 3 and 6; -1 for the others.
int GroupOfTradeKind(int kind) {
    switch (kind) {
    case 0:
    case 5: return kOrderGroup;
    case 1:
    case 2:
    case 3:
    case 6: return kFutOptGroup;
    default: return -1;
    }
}

} // namespace

BOOL CMainFrame::TradeEntryOnPage(COrder* order) {
    if (!order || !dynamic_cast<CDatView*>(GetTradeView()))
        return FALSE;
    int group = 0;
    switch (order->DealType) {
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: group = 1; break;
    case VT_DEAL_OVERSEAS: group = 9; break;
    case VT_DEAL_EMERGING: group = 11; break;
    default: group = 0; break;
    }
    if (!SelectTradeViewKind(group, 2))
        return FALSE;
    auto* page = dynamic_cast<CDatView*>(GetTradeView());
    CWnd* active = page ? CWnd::FromHandle(page->GetActiveViewWnd()) : nullptr;
    auto* entry = dynamic_cast<CViewTrade*>(active);
    if (!entry)
        return FALSE;
    if (entry->HasBar())
        return entry->LoadOrderToBar(order);
    // The page's shared order entry.
    CTradeBar* bar = page->GetTradeBar();
    return bar && bar->GetSafeHwnd() && bar->LoadOrder(order, 1, 0);
}

LRESULT CMainFrame::OnTradeContextMessage(WPARAM wParam, LPARAM lParam) {
    LRESULT opened = 0;
    if (OnQuickTradeContext(wParam, lParam, &opened))
        return opened;
    CTradePaneManager* manager = GetTradePaneManager();
    const int code = static_cast<int>(wParam);
    // What the trade pane manager does with a code after the frame's part.
    auto handOn = [&](LPARAM data) -> LRESULT { return manager ? manager->OnTradeCommand(wParam, data) : 1; };
    switch (code) {
    case kTradeContextOrder: {
        // An order the trade settings send to the order window (routes 1
        // and 2): the frame owns what it receives and hands on a copy.
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        if (!order)
            return 1;
        // (Pages here hold no order pane of their own, so the order always
        // goes to the frame manager's order window.)
        if (IFrameMgrServices* mgr = GetFrameMgrServices())
            mgr->OpenMiniTradeWithOrder(this, order.get());
        return 1;
    }
    case kTradeContextEntry: {
        // These two carry an order the frame owns.
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        if (!order || !manager || !QuoteConnected() || !manager->IsMarketSupported(order->StockID))
            return 1;
        // On the trade screen an order entry goes to the trade page's order
        // view of its market, which takes the order into its entry.
        if (code == kTradeContextEntry && GetActiveScreen() == kTradeScreen && TradeEntryOnPage(order.get()))
            return 1;
        // Routed straight to the trade pane: the frame is where the other routes end.
        manager->RouteOrderToTradePane(CTradePaneManager::kCmdReadyOrder, order.get(), 0, 0);
        return 1;
    }
    case kCodeQuotaDetail: {
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        if (order) {
            EnsureReportOrderText();
            // With the program's trade-service interface, as every trade view has it.
            qvTradeViewQuotaDetail(this, order.get(), QVGetTradeServiceUtil());
        }
        return 1;
    }
    case kCodeSettings: {
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        SendMessage(WM_COMMAND, order ? kCmdTradeSettings : kCmdTradeSafeSettings, 0);
        return handOn(lParam);
    }
    case kCodePageSymbol: {
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        const CString symbol = order ? (order->StockID.IsEmpty() ? order->ID : order->StockID) : CString();
        if (symbol.IsEmpty())
            return 1;
        if (CPageViewWnd* page = ActivePageOf(this))
            page->SendMessage(kMsgPageBroadcastSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
        int mode = 2;
        if (auto* carried = dynamic_cast<CTradeContextOrder*>(order.get())) {
            const auto it = carried->properties.find(CTradeContextOrder::kSymbolInputKey);
            if (it != carried->properties.end() && it->second == 1)
                mode = 1;
        }
        // The keyboard stays where the customer enters the order.
        ShowSymbolInput(symbol, FALSE, 0, mode);
        return 1;
    }
    case kCodeFutOptLogin:
        SendMessage(WM_COMMAND, kCmdFutOptLogin, 0);
        return handOn(lParam);
    case kCodeBasketOrders:
    case kCodeBasketOrder: {
        // The page goes to its basket's group and tab; the sender keeps the
        // orders, of which the view there takes copies.
        auto* page = dynamic_cast<CDatView*>(GetTradeView());
        if (!page)
            return 1;
        std::pair<int, int> basket(-1, -1);
        page->GetViewTarget(basket, 2);
        if (basket.first < static_cast<int>(kCmdTradeGroupFirst) || basket.second < 0 ||
            !SelectTradeGroup(basket.first - static_cast<int>(kCmdTradeGroupFirst), basket.second, CString()))
            return 1;
        if (HWND view = page->GetActiveViewWnd(); view && ::IsWindow(view))
            ::SendMessage(view, kMsgTradeContext, wParam, lParam);
        return handOn(lParam);
    }
    case kCodeTradeGroup: {
        std::unique_ptr<TradeContextGroupRecord> record(reinterpret_cast<TradeContextGroupRecord*>(lParam));
        if (!record)
            return 1;
        if (record->value == 2) {
            if (CWnd* mgr = GetFrameMgrWindow())
                mgr->PostMessage(kMsgServiceUnavailable, 0, 0);
            return 1;
        }
        const int group = GroupOfTradeKind(record->kind);
        if (group < 0)
            return 1;
        const int groupId = static_cast<int>(kCmdTradeGroupFirst) + group;
        // The group as the active service's layout holds it now.
        int tab = 0;
        CTradePanes* panes = CTradePanes::Of(this, TRUE);
        CTradePaneContext* store = panes ? panes->Find(-1) : nullptr;
        if (store && !store->IsLoaded())
            store->LoadAppProp();
        if (CMenuConfig* config = GetMenuConfig(); config && store && store->IsLoaded()) {
            CTradeViewGroupMap& groups = config->GetTradeViewGroups();
            groups.ReloadGroup(store, groupId);
            if (const CTradeViewGroup* g = groups.FindGroup(groupId)) {
                const LONG chosen = record->value == 0 ? g->m_orderView.y : record->value == 1 ? g->m_trackView.y : 0;
                tab = chosen >= 0 ? static_cast<int>(chosen) : 0;
            }
        }
        if (ShowTradePage(this, group))
            SelectTradeGroup(group, tab, CString());
        return 1;
    }
    case kCodeClosePane:
        if (lParam == kTradeReportPaneId && m_floating && manager) {
            CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
            if (dlg && dlg->GetSafeHwnd() && dlg->IsWindowVisible()) {
                manager->ShowReportDialog(FALSE);
                return 1;
            }
        }
        if (lParam == kTradeReportPaneId) {
            // The report's close: the docked pane goes; answered 1 either way.
            handOn(lParam);
            return 1;
        }
        return handOn(lParam);
    default:
        return handOn(lParam);
    }
}

namespace {

// The current trade pane when it trades for the service lParam points to.
CTradePane* CurrentPaneOfService(CTradePaneManager* manager, LPARAM lParam) {
    const auto* tsid = reinterpret_cast<const CString*>(lParam);
    CTradePane* pane = manager && tsid ? manager->FindTradePane(-1) : nullptr;
    return pane && !tsid->IsEmpty() && pane->GetTSID() == *tsid ? pane : nullptr;
}

} // namespace

LRESULT CMainFrame::OnAccountsReloading(WPARAM, LPARAM lParam) {
    if (CTradePane* pane = CurrentPaneOfService(GetTradePaneManager(), lParam))
        pane->EnableDeal(FALSE, 0);
    return 1;
}

LRESULT CMainFrame::OnAccountsReloaded(WPARAM, LPARAM lParam) {
    if (CTradePane* pane = CurrentPaneOfService(GetTradePaneManager(), lParam)) {
        ApplyServiceTypeToGroupBar();
        CDealMgr* deal = DealMgr();
        const int state = deal ? deal->TradeConnState(pane->GetTSID()) : VT_CONN_NONE;
        pane->EnableDeal(state == VT_CONN_READY, 0);
    }
    return 1;
}
