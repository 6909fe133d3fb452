#pragma once
// What the stock manager asks of the frame manager when the session's login,
// logout and connection change: the user's own stores, the symbol alerts and
// the quote connection's state shown on the tray icon and in the
// communication status and logs.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices, common/frame/framemgrservices.h) and is null whenever
// that is.
#include "win32/cstring.h"
#include "win32/types.h"

class ISessionFrameServices {
public:
    // After a login: the user's stores read again from the user's data folder.
    virtual void ReloadUserStores(const CString& folder) = 0;
    // At login the symbol-alert data is bound to the alert manager; at logout
    // it is detached.
    virtual BOOL InitSymbolAlerts() = 0;
    virtual void LogoutSymbolAlerts() = 0;
    // The last quote-connection status of the quote service (0 before the
    // first); the stock manager sets the lost form when the connection drops.
    virtual int GetQuoteStatusCode() const = 0;
    virtual void SetQuoteStatusCode(int status) = 0;
    // A connection state (0 not connected ... 5 disconnected) on the
    // connection icon, the communication status dialog and the logs.
    virtual void ShowConnectionState(int state, const CString& text) = 0;

protected:
    ~ISessionFrameServices() = default;
};

// The frame manager's session services, null without the frame manager.
ISessionFrameServices* GetSessionFrameServices();
