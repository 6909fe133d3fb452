// CHostTradeServiceInterface: the trade views' callback object.
#include "app/framemgr/tradeviewservice.h"

#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradesvcloginreg.h"

BOOL CHostTradeServiceInterface::ResolveSymbolText(CWnd* wnd, int, LPCSTR text, BOOL, CString* out) {
    if (wnd && !wnd->GetSafeHwnd()) return FALSE;
    CString input = text ? CString(text) : CString();
    if (input.IsEmpty() && wnd) wnd->GetWindowText(input);
    input.Trim();
    CString found;
    if (input.IsEmpty() || !g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(SYMFLD_EXISTS, input, "", found) ||
        found.IsEmpty())
        return FALSE;
    if (wnd) wnd->SetWindowText(found);
    if (out) *out = found;
    return TRUE;
}

CString CHostTradeServiceInterface::GetRequestHeaders(LPCSTR accountId, LPCSTR stockId) {
    CDealMgr* deal = DealMgr();
    if (!deal) return CString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(deal->GetActServiceTSID());
    if (!entry) return CString();
    return entry->BuildHeaderBlock(accountId ? CString(accountId) : CString(), stockId ? CString(stockId) : CString());
}

CString CHostTradeServiceInterface::GetDefaultRequestHeaders() {
    CUserSettings* store = GetUserSettingStore();
    const CString login = store ? store->LoginID() : CString();
    return GetRequestHeaders(login, "");
}

BOOL CHostTradeServiceInterface::IsConnected() { return IsPrimaryConnected() ? TRUE : FALSE; }

BOOL CHostTradeServiceInterface::GetTradeDefaults(CString* first, CString* second, int* settleType) {
    CUserSettings* store = GetUserSettingStore();
    if (first) *first = store ? store->LoginID() : CString();
    if (second) *second = store ? store->LoginPassword() : CString();
    if (settleType) *settleType = g_pSysParam ? static_cast<int>(g_pSysParam->GetSettleType()) : 1;
    return TRUE;
}
