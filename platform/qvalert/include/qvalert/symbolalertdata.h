#pragma once
// The symbol-alert data: the program-wide handle on the alert manager that the
// plug-ins and the day-start reset use, alive from login to logout.
#include "qvalert/strategystore.h"

#include <memory>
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

    // The program's access to the cloud strategy store (kept until logout)
    // with the service's address list and store base: given to the store,
    // which splits the list and logs in when both are there. Whether the
    // store became ready.
    bool SetStrategyStore(std::shared_ptr<IStrategyStore> store, const std::string& urlList,
                          const std::string& storeBase) {
        m_store = std::move(store);
        if (!m_store) return false;
        m_store->SetURLList(urlList);
        m_store->SetStoreBase(storeBase);
        m_store->SetEnabled(urlList.empty() || storeBase.empty() ? 0 : 1);
        if (m_store->ParseURLList()) m_store->Login();
        return m_store->IsReady();
    }
    IStrategyStore* GetStrategyStore() const { return m_store.get(); }

private:
    std::shared_ptr<IStrategyStore> m_store;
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
