#pragma once
// The quote data library: keys, pools and the notification entry.
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

// The library's notification entry, called by the program's stock manager
// after it relayed a notification to its windows: refreshes the shared tables
// a notification invalidates (information tables on kind 11, the exchange
// table on kind 1). Returns 1 when the notification was understood.
LRESULT qvStockVDSDataNotify(HWND hwnd, WPARAM kind, LPARAM data);
// Frees the library's shared tables (safe to call more than once).
void qvStockFini();
// Number of notifications the entry has seen (diagnostics and tests).
long long qvStockNotifyCount();
