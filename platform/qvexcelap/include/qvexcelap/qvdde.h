#pragma once
// The DDE server of the spreadsheet feed: serves the live quote feed
// (qvexcelap/feed.h) on the socket "dde-<application id>" while it runs.
// Every call is made on the thread that owns the quote layer.
#include "win32/types.h"

// Starts the server. `title` names the service (shown by clients), `mode` is
// kept for the caller's bookkeeping. FALSE when the socket cannot be made or a
// live server of the same application id already serves.
BOOL InitDDEServer(const char* appId, const char* title, int mode);
void FiniDDEServer();
// Passes one quote notification (kind and handle of message 1124) to the
// server, which sends the changed values of the symbols that clients advise.
void OnDDEDSNotify(WPARAM kind, LPARAM data);
