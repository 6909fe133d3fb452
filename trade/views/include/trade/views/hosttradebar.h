#pragma once
// The order-entry bar of a trade view host (the trade page, the trade
// windows, the order basket, the docking trade panes).
#include "win32/types.h"

class CTradeBar;
class CWnd;

// Sets up a host's order-entry bar for a service and creates it in `pHost`;
// FALSE without bar or deal manager, or when the bar has no active entry.
BOOL InitHostTradeBar(LPCTSTR lpszTSID, CTradeBar* pBar, CWnd* pHost, int nMode, BOOL bQuote);
