// Order entry for an alert: the alert library's trade request becomes an
// order the first main frame opens in its order entry, filled with the
// alert's symbol and, for a price alert, its price. Nothing is sent from
// here: the customer checks the order and sends it.
#include "app/managers/mgralert.h"

#include "common/frame/framebars.h"
#include "common/frame/framemgrservices.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "trade/orderentry/tradepanemanager.h"

#include <memory>

namespace {

// The main frame's trade message and its code for an order to open in order
// entry; the frame takes the order over.
constexpr UINT kMsgTradeContext = 0x537;
constexpr WPARAM kTradeContextEntry = static_cast<WPARAM>(-11);
// The quote field of the trade price: a price alert orders at its price.
constexpr int kFieldPrice = 48;

CQVLog& TradeLog() {
    static CQVLog log("MgrAlert");
    return log;
}

} // namespace

int MgrAlert::TradeKindOfSymbol(int symbolType, int subType) {
    switch (symbolType) {
    case 6: return subType == 1 ? VT_TT_FUTURE_COMBO : VT_TT_FUTURE;
    case 9: return VT_TT_OPTION;
    case 12: return VT_TT_EMERGING;
    case 16: return kTradeKindOverseas;
    default: return VT_TT_CASH;
    }
}

BOOL MgrAlert::OnTradeRequest(const char* symbol, int field, int price) {
    // The managers' parent is the frame manager; its first main frame's
    // docking trade panes take the order.
    auto* frameMgr = dynamic_cast<IFrameMgrServices*>(m_pParent);
    CWnd* frame = frameMgr && frameMgr->GetMainFrameCount() > 0 ? frameMgr->GetMainFrameWnd(0) : nullptr;
    auto* bars = dynamic_cast<IFrameBars*>(frame);
    CTradePaneManager* panes =
        frame && frame->GetSafeHwnd() && bars ? dynamic_cast<CTradePaneManager*>(bars->GetTradeDockManager()) : nullptr;
    if (!panes || !symbol || !*symbol || !g_pStockMgr) return FALSE;
    CStockKey* raw = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &raw, 0) || !raw) return FALSE;
    std::unique_ptr<CStockKey> key(raw);

    const int kind = TradeKindOfSymbol(key->GetSymbolType(), key->GetSubType());
    auto order = std::make_unique<COrder>();
    order->DealType = COrderUtil::Convert(COrderUtil::Transform(kind), kind);
    order->TT = kind;
    order->BS = VT_BS_BUY;       // 66
    order->Vol = 0;
    order->Cond = VT_COND_ROD;   // 82
    if (field == kFieldPrice && price != QV_MISSING)
        order->Price = VTPrice::FromScaled(price, key->GetDecimalPt());
    CTradePane* pane = panes->FindTradePane(-1);
    if (pane) order->TSID = pane->GetTSID();
    order->StockID = key->GetReadID();
    if (order->StockID.IsEmpty()) order->StockID = key->GetID();
    CString id, code;
    if (COrderUtil::ConvertSymbol(order->StockID, order->DealType, id, code)) {
        order->ID = id;
        order->SymbolCode = code;
    } else {
        order->ID = order->StockID;
    }
    if (!frame->PostMessage(kMsgTradeContext, kTradeContextEntry, reinterpret_cast<LPARAM>(order.get()))) {
        TradeLog().Write(QVLOG_ERROR, "order entry for the alert of %s not opened", symbol);
        return FALSE;
    }
    order.release();   // the main frame owns the posted order
    return TRUE;
}
