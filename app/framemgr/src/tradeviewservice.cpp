// CHostTradeServiceInterface: the trade views' callback object.
#include "app/framemgr/tradeviewservice.h"

#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradesvcloginreg.h"

BOOL CHostTradeServiceInterface::ResolveSymbolText(CWnd* wnd, int, LPCSTR text, BOOL, CString* out) {
    if (wnd && !wnd->GetSafeHwnd()) return FALSE;
    CString input = text ? CString(text) : CString();
    if (input.IsEmpty() && wnd) wnd->GetWindowText(input);
    input.Trim();
    if (input.IsEmpty()) return FALSE;
    // The program's symbol search: the symbol table, the quote service's
    // search, then the search dialog over the window (or the main window)
    // for the user to choose.
    HWND owner = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd()) owner = main->GetSafeHwnd();
    CString found;
    if (!ResolveSymbolInput(owner, input, found) || found.IsEmpty()) return FALSE;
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
