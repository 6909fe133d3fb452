#pragma once
// The program's side of the trade views' callback object: every operation
// forwards to a service of the program. The frame manager makes one in its
// initialisation, keeps it for its life and registers it for the trade
// views (QVSetTradeServiceUtil).
//
//   ResolveSymbolText        the program's symbol search of the text (the
//                            window's text when the text is empty): the
//                            symbol table, the quote service's search and
//                            then the search dialog for the user to choose;
//   GetRequestHeaders        the header lines of the active trading
//                            service's login entry (CTradeSvcLoginEntry::
//                            BuildHeaderBlock), empty without one;
//   GetDefaultRequestHeaders the same for the customer's login ID (the
//                            per-user store's) and no stock;
//   IsConnected              whether the primary connection is up;
//   GetTradeDefaults         the customer's login ID and login password of
//                            the per-user store and the settle type of the
//                            system parameters (1 without them), for the
//                            signed web logins; never logged.
#include "qvtradeview/tradeservice.h"

class CHostTradeServiceInterface : public CTradeServiceInterface {
public:
    CHostTradeServiceInterface() = default;
    ~CHostTradeServiceInterface() override = default;

    BOOL ResolveSymbolText(CWnd* wnd, int kind, LPCSTR text, BOOL flag, CString* out) override;
    CString GetDefaultRequestHeaders() override;
    CString GetRequestHeaders(LPCSTR accountId, LPCSTR stockId) override;
    BOOL IsConnected() override;
    BOOL GetTradeDefaults(CString* first, CString* second, int* settleType) override;
};
