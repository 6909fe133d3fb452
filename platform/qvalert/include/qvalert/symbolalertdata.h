#pragma once
// The symbol-alert data: the program-wide handle on the alert manager that the
// plug-ins and the day-start reset use, alive from login to logout.
#include <string>
#include <vector>

class CQvAlertMgr;
class IAlertHistHost;

class ITarvelSymbolAlertData {
public:
    virtual ~ITarvelSymbolAlertData() = default;
    virtual CQvAlertMgr* GetAlertMgr() = 0;
    // Clears the raised marks of the alerts for a new trading day.
    virtual void Reset() = 0;
    // The session's user (nine texts: -, application id, user id, -, region,
    // quote key, -, -, quote server) and its exchange rights text.
    void SetUserRecord(const std::vector<std::string>& record, const std::string& exchAuth) {
        m_record = record;
        m_exchAuth = exchAuth;
    }
    const std::vector<std::string>& GetUserRecord() const { return m_record; }
    const std::string& GetExchAuth() const { return m_exchAuth; }
    // On (non-zero) once the session's user is known.
    void Enable(int on) { m_on = on != 0; }
    bool IsEnabled() const { return m_on; }

private:
    std::vector<std::string> m_record;
    std::string m_exchAuth;
    bool m_on = false;
};

// Initialises with the alert manager (FALSE for null). Logout detaches the
// manager until the next initialisation; Fini forgets everything.
bool InitTarvelSymbolAlertData(CQvAlertMgr* mgr);
void LogoutTarvelSymbolAlertData();
void FiniTarvelSymbolAlertData();
inline void FinitTarvelSymbolAlertData() { FiniTarvelSymbolAlertData(); }
// The symbol-alert manager of a session: binds the data's alert manager to
// the program that opens the history window's symbols. FALSE without data
// or alert manager. Fini takes the program away again.
bool InitTarvelSymbolAlertMgr(ITarvelSymbolAlertData* data, IAlertHistHost* host);
void FiniTarvelSymbolAlertMgr();
// The data object; null before initialisation, after logout and after Fini.
ITarvelSymbolAlertData* GetITarvelSymbolAlertData();
inline ITarvelSymbolAlertData* GetITarvelSymbolAlertDataHandle() { return GetITarvelSymbolAlertData(); }
