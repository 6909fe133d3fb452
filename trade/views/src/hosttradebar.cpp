// The order-entry bar of a trade view host.
#include "trade/views/hosttradebar.h"

#include "qvtrade/dealmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtradeproxy/tradeproxy.h"
#include "win32/afxwin.h"

BOOL InitHostTradeBar(LPCTSTR lpszTSID, CTradeBar* pBar, CWnd* pHost, int, BOOL bQuote) {
    CDealMgr* mgr = DealMgr();
    if (!pBar || !mgr || !pHost)
        return FALSE;
    int mask = 0;
    VTGetTSServiceType(lpszTSID, &mask);
    // The bar knows stock (1) and futures and options (2).
    if (const int bits = (mask & 1) | ((mask & (2 | 4 | 8)) ? 2 : 0))
        pBar->SetSupportTrade(bits);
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
