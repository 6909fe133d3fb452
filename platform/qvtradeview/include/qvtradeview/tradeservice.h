#pragma once
// The callback object through which the trade views ask the program for
// what only it knows: a symbol text resolved by the program's symbol search,
// the request header lines of the active trading service, the connection
// state and the user's trade defaults. The program makes one for its whole
// run and hands it to every trade view it creates
// (CViewBase::SetTradeServiceInterface); QVGetTradeServiceUtil answers the
// one the program registered (null before and after).
#include "win32/afxwin.h"

class CTradeServiceInterface {
public:
    CTradeServiceInterface() = default;
    CTradeServiceInterface(const CTradeServiceInterface&) = delete;
    CTradeServiceInterface& operator=(const CTradeServiceInterface&) = delete;

    // Resolves `text` (the window's text when empty and a window is given)
    // to a symbol; the window, if any, takes the resolved text. FALSE for a
    // window without a handle or when nothing is found.
    virtual BOOL ResolveSymbolText(CWnd* wnd, int kind, LPCSTR text, BOOL flag, CString* out) = 0;
    // The header lines for the user's own account and no stock.
    virtual CString GetDefaultRequestHeaders() = 0;
    // "name: value" lines ended by CR LF of the active trading service's
    // login for an account and a stock; empty without such a login.
    virtual CString GetRequestHeaders(LPCSTR accountId, LPCSTR stockId) = 0;
    virtual BOOL IsConnected() = 0;
    // The user's account id, a second stored value and the settle type.
    virtual BOOL GetTradeDefaults(CString* first, CString* second, int* settleType) = 0;
    virtual ~CTradeServiceInterface() = default;
};

void QVSetTradeServiceUtil(CTradeServiceInterface* service);
CTradeServiceInterface* QVGetTradeServiceUtil();
