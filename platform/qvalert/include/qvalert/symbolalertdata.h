#pragma once
// The symbol-alert data: the program-wide handle on the alert manager that the
// plug-ins and the day-start reset use, alive from login to logout.
class CQvAlertMgr;

class ITarvelSymbolAlertData {
public:
    virtual ~ITarvelSymbolAlertData() = default;
    virtual CQvAlertMgr* GetAlertMgr() = 0;
    // Clears the raised marks of the alerts for a new trading day.
    virtual void Reset() = 0;
};

// Initialises with the alert manager (FALSE for null). Logout detaches the
// manager until the next initialisation; Fini forgets everything.
bool InitTarvelSymbolAlertData(CQvAlertMgr* mgr);
void LogoutTarvelSymbolAlertData();
void FiniTarvelSymbolAlertData();
inline void FinitTarvelSymbolAlertData() { FiniTarvelSymbolAlertData(); }
// The data object; null before initialisation, after logout and after Fini.
ITarvelSymbolAlertData* GetITarvelSymbolAlertData();
inline ITarvelSymbolAlertData* GetITarvelSymbolAlertDataHandle() { return GetITarvelSymbolAlertData(); }
