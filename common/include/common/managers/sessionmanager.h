#pragma once
// What the parts of the program ask of the login (session) service manager:
// a login and logout of the session, the rights a trade login brings, a
// password change, the version check, the program's initialisation state, and whether its login
// window is open.
//
// Implemented by MgrQvs (app/managers/mgrqvs.h); found through the manager
// registry (IManagerRegistry::GetSessionMgr, common/managers/managerregistry.h).
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;

class ISessionManager {
public:
    virtual ~ISessionManager() = default;

    // Turns the session on or off (see MgrQvs::Connect).
    virtual int Connect(int on, int mode) = 0;
    // Starts a login at the active server; no owner means a silent login.
    // 1 when the request went out (the outcome comes as notification 0).
    virtual int HandleConn(const CString& userId, const CString& password, CWnd* pOwner, const CString& extra) = 0;
    virtual CString GetLastErrorText() const = 0;
    // Asks the session server to change the user's password; TRUE when the
    // request went out.
    virtual BOOL RequestPasswordChange(const CString& newPassword) = 0;
    virtual BOOL RequestVersionCheck() = 0;
    virtual void SetAppInitState(int state) = 0;
    // One right list of the broker's login answer ("Exch", "News" or the
    // application's id), and the whole right text.
    virtual void SetTradeRightList(const CString& name, const CString& list, int count) = 0;
    virtual void SetTradeRightText(const CString& text) = 0;
    // TRUE while the login window is open.
    virtual BOOL IsLoginDialogOpen() const = 0;
    // The result code of the last login that failed (0: none, or the trade
    // login dialog has shown it already); set to 0 by the dialog that shows it.
    virtual int GetPendingLoginError() const { return 0; }
    virtual void SetPendingLoginError(int code) { (void)code; }

    // The string id (and whether a retry makes sense) for a login result code.
    static UINT LoginErrorTextId(long code, BOOL* pRetry = nullptr);
};
