// The order-entry bar of a trade view set: its markets, layout handler and
// market kind from the set's record.
#include "qvtrade/orderutil.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtradeproxy/tradeproxy.h"
#include "win32/afxwin.h"

#include <cstring>

// Configures an order-entry bar from a trade service id, a bar type and an optional layout class
// name. SetupTradeBar hands the bar its market data, layout handler, supported markets and
// starting deal type before the window is created, then uses the created window for the height
// check and the active dialog's settings. TradeBarTypeToDeal answers -1 for a bar type that fixes
// no deal type, and the service's mask then decides.
int CTradeUtility::TradeBarTypeToDeal(int barType) {
    switch (barType) {
    case 3: return VT_DEAL_FUTURE;
    case 4: return VT_DEAL_EMERGING;
    case 5: return VT_DEAL_OVERSEAS;
    default: return -1;
    }
}

BOOL CTradeUtility::SetupTradeBar(LPCSTR tsid, CTradeBar* bar, CWnd* host, int, BOOL quote, LPCSTR layoutClass,
                                  int barType) {
    CDealMgr* mgr = DealMgr();
    if (!bar || !host || !mgr)
        return FALSE;
    bar->SetupMarketInfo(mgr, tsid);
    CTradeBarLayout* layout = nullptr;
    if (layoutClass && *layoutClass) {
        CRuntimeClass* cls = CRuntimeClass::FromName(layoutClass);
        if (cls && cls->IsDerivedFrom(RUNTIME_CLASS(CTradeBarLayout))) {
            CObject* object = cls->CreateObject();
            layout = dynamic_cast<CTradeBarLayout*>(object);
            if (!layout)
                delete object;
        }
    }
    // A class name that is empty, unregistered or not derived from CTradeBarLayout leaves layout
    // null, and the plain handler is used instead.
    bar->SetLayoutHandler(layout ? layout : new CTradeBarLayout, tsid);
    int mask = 0;
    VTGetTSServiceType(tsid, &mask);
    // The bar knows stock (1), futures and options (2) and overseas (16).
    if (const int bits = (mask & 1) | ((mask & (2 | 4 | 8)) ? 2 : 0) | (mask & 16))
        bar->SetSupportTrade(bits);
    bar->EnableQuote(quote);
    bar->EnableIndicator(FALSE);
    const int deal = TradeBarTypeToDeal(barType);
    // The bar type wins over the mask, and stock wins over overseas: with no fixed deal type, mask
    // 17 gives stock, 16 gives overseas, and 2 falls through to stock.
    bar->SetTrade(deal >= 0 ? deal : (mask & 1) ? VT_DEAL_STOCK : (mask & 16) ? VT_DEAL_OVERSEAS : VT_DEAL_STOCK);
    if (!bar->TradeBarCreate(host))
        return FALSE;
    bar->SetOwner(host);
    // A layout that needs more rows than the bar's template gets its height.
    if (CTradeBarLayout* handler = bar->GetLayoutHandler()) {
        const SIZE need = handler->GetMinSize(bar);
        CRect rc;
        bar->GetWindowRect(&rc);
        // The bar only ever grows here, and its width stays as created.
        if (need.cy > rc.Height())
            bar->SetWindowPos(nullptr, 0, 0, rc.Width(), need.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CTradeBarCtxInterface* dlg = bar->GetActiveTradeDlgInterface();
    if (!dlg)
        return FALSE;
    dlg->SetDlgViewData(4);
    dlg->SetDlgCreditType(mgr->GetCreditType(), 0);
    return TRUE;
}
