#pragma once
// The program's side of the trade views' callback object: every operation
// forwards to a service of the program. The frame manager makes one in its
// initialisation, keeps it for its life and registers it for the trade
// views (QVSetTradeServiceUtil).
//
//   ResolveSymbolText        the stock manager's symbol lookup of the text
//                            (the window's text when the text is empty);
//   GetRequestHeaders        the header lines of the active trading
//                            service's login entry (CTradeSvcLoginEntry::
//                            BuildHeaderBlock), empty without one;
//   GetDefaultRequestHeaders the same for the stored account id (the per-user
//                            store's name) and no stock;
//   IsConnected              whether the primary connection is up;
//   GetTradeDefaults         the stored account id, the user's full id and
//                            the settle type of the system parameters (1
//                            without them). The store's login password is
//                            never handed out.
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
