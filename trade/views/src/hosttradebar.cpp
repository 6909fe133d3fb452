// The order-entry bar of a trade view host.
#include "trade/views/hosttradebar.h"

#include "common/menu/tradeconfigkeys.h"
#include "kit/xtppropexchange.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradepanes.h"
#include "win32/afxwin.h"

namespace {

// The layout handler the host's trade layout names (ClassBarLayoutHandler,
// the kit's CTradeBarLayout when it names none); null without a layout store
// or for a class that is no bar layout.
CTradeBarLayout* HostBarLayoutHandler(CWnd* pHost) {
    try {
        CTradePaneContext* store = ::GetTradePaneContext(pHost, "");
        if (!store)
            return nullptr;
        store->SetLoading(TRUE);
        CRuntimeClass* cls = nullptr;
        if (!store->ExchangeRuntimeClass(szTcClassBarLayoutHandler, cls, RUNTIME_CLASS(CTradeBarLayout)) || !cls)
            cls = RUNTIME_CLASS(CTradeBarLayout);
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(CTradeBarLayout)))
            return nullptr;
        CObject* object = cls->CreateObject();
        auto* layout = dynamic_cast<CTradeBarLayout*>(object);
        if (!layout)
            delete object;
        return layout;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

BOOL InitHostTradeBar(LPCTSTR lpszTSID, CTradeBar* pBar, CWnd* pHost, int nMode, BOOL bQuote) {
    CDealMgr* mgr = DealMgr();
    if (!pBar || !mgr || !pHost)
        return FALSE;
    pBar->SetupMarketInfo(mgr, lpszTSID);
    if (CTradeBarLayout* layout = HostBarLayoutHandler(pHost))
        pBar->SetLayoutHandler(layout, lpszTSID);
    int mask = 0;
    VTGetTSServiceType(lpszTSID, &mask);
    // The bar knows stock (1), futures and options (2; also for options and
    // option combinations) and overseas stock (16). A service of no known
    // type keeps the markets the bar has.
    if (const int bits = (mask & 1) | ((mask & (2 | 4 | 8)) ? 2 : 0) | (mask & 16))
        pBar->SetSupportTrade(bits);
    pBar->SetHostMode(nMode);
    pBar->EnableQuote(bQuote);
    pBar->EnableIndicator(FALSE);
    pBar->SetTrade((mask & 1) ? 0 : (mask & 16) ? 4 : 0);
    if (!pBar->TradeBarCreate(pHost))
        return FALSE;
    pBar->SetOwner(pHost);
    CTradeBarCtxInterface* dlg = pBar->GetActiveTradeDlgInterface();
    if (!dlg)
        return FALSE;
    dlg->SetDlgViewData(4);
    dlg->SetDlgCreditType(mgr->GetCreditType(), 0);
    return TRUE;
}
