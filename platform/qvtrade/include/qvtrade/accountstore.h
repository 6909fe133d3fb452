#pragma once
// What the trade library asks of the program's multi-account store (the
// trade connection's CAccountMgr implements it).
#include "win32/afx.h"
#include "win32/afxcoll.h"

class IAccountMgr {
public:
    virtual ~IAccountMgr() = default;
    // The default account id of a market type ("S", "F", "H"); "" when none.
    virtual CString GetDefaultAccount(const CString& type) = 0;
    // Fills `list` with the store's UIDs; the number of UIDs.
    virtual int GetUIDList(CStringArray& list) = 0;
};

class CWnd;

// The program's window where the customer maintains the login's accounts
// (every account of the login and its further UIDs, the default account of
// each market); the trade connection provides it.
class IAccountMaintenance {
public:
    virtual ~IAccountMaintenance() = default;
    // Opens the window over `owner`; FALSE when it cannot open.
    virtual BOOL OpenAccountMaintenance(CWnd* owner) = 0;
};
