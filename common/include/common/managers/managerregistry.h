#pragma once
// What the parts of the program ask of the registry of the service managers:
// the quote, session and message managers, the version key handed to the
// libraries, the alert folders, and the primary connection (the connection
// that carries the login: the trade connection in trade-login mode, else the
// login service).
//
// Implemented by CQvcMgr (app/managers/qvcmgr.h); the program's registry
// names itself here when it is made (GetQvcMgr) and withdraws when it goes.
// The session settings and the trade connection manager are reached through
// their own libraries' accessors (GetUserSettingStore in info/usersettings.h,
// GetMgrVT2 in trade/connection/mgrvt2.h), which the registry sets too.
#include "win32/cstring.h"

class IQuoteManager;
class ISessionManager;
class IMessageManager;

class IManagerRegistry {
public:
    virtual ~IManagerRegistry() = default;

    virtual IQuoteManager* GetQuoteMgr() = 0;
    virtual ISessionManager* GetSessionMgr() = 0;
    virtual IMessageManager* GetMessageMgr() = 0;

    // "version,language,application id", the key the libraries take.
    virtual const CString& GetVersionKey() const = 0;
    // Moves the alert manager's folders to the user's own (after a login).
    virtual void ResetAlertFolders() = 0;
    // The alert manager makes the quote keys of its alerts' symbols that it
    // has none for yet (once the quote data library's tables are up).
    virtual void MakeAlertStockKeys() = 0;
    // The user id of the last user who logged out (the stock manager sets it
    // at every logout); empty before the first logout.
    virtual void SetRememberedUserId(const CString& userId) = 0;
    virtual CString GetRememberedUserId() const = 0;

    // Whether the primary connection is up; logs it out (and the quotes with it).
    virtual bool IsPrimaryConnected() = 0;
    virtual void LogoutPrimary(int mode) = 0;
};

// The program's registry; null before it is made and after it went.
IManagerRegistry* GetManagerRegistry();
void SetManagerRegistry(IManagerRegistry* pRegistry);

// The program registry's managers; null without a registry.
IQuoteManager* GetQuoteMgr();
ISessionManager* GetSessionMgr();
IMessageManager* GetMessageMgr();

// True when the application logs in through the trade connection (its
// trade-login mode text is not empty): the application object's identity once
// it was read, else the program's version record.
bool UsesTradeLogin();
