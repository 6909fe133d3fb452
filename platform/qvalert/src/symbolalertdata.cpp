/*
 * Keeps one alert-data object for the process and binds a history host to its manager.
 * InitTarvelSymbolAlertData creates the object, GetITarvelSymbolAlertData returns it, and
 * InitTarvelSymbolAlertMgr registers the host and remembers the pair for FiniTarvelSymbolAlertMgr
 * to undo. The manager is a plain pointer that is not owned, so it must outlive both the object
 * and the binding.
 */
#include "qvalert/symbolalertdata.h"

#include "qvalert/alertmgr.h"

#include <memory>
#include <mutex>

namespace {

class SymbolAlertData : public ITarvelSymbolAlertData {
public:
    explicit SymbolAlertData(CQvAlertMgr* mgr) : m_mgr(mgr) {}
    CQvAlertMgr* GetAlertMgr() override { return m_mgr; }
    void Reset() override { m_mgr->ResetDay(); }
private:
    CQvAlertMgr* m_mgr;
};

std::mutex g_lock;
std::unique_ptr<SymbolAlertData> g_data;
// The alert manager and program bound by InitTarvelSymbolAlertMgr.
CQvAlertMgr* g_boundMgr = nullptr;
IAlertHistHost* g_boundHost = nullptr;

} // namespace

bool InitTarvelSymbolAlertData(CQvAlertMgr* mgr) {
    if (!mgr) return false;
    std::lock_guard<std::mutex> g(g_lock);
    g_data = std::make_unique<SymbolAlertData>(mgr);
    return true;
}

bool InitTarvelSymbolAlertMgr(ITarvelSymbolAlertData* data, IAlertHistHost* host) {
    CQvAlertMgr* mgr = data ? data->GetAlertMgr() : nullptr;
    if (!mgr) return false;
    // Releases the earlier pair first, so one host at most is bound here. A null manager has
    // already returned, leaving the old binding.
    FiniTarvelSymbolAlertMgr();
    mgr->AddAlertHistDlg(host);
    g_boundMgr = mgr;
    g_boundHost = host;
    return true;
}

void FiniTarvelSymbolAlertMgr() {
    if (g_boundMgr) g_boundMgr->RemoveAlertHistDlg(g_boundHost);
    g_boundMgr = nullptr;
    g_boundHost = nullptr;
}

void LogoutTarvelSymbolAlertData() {
    std::lock_guard<std::mutex> g(g_lock);
    g_data.reset();
}

void FiniTarvelSymbolAlertData() {
    std::lock_guard<std::mutex> g(g_lock);
    g_data.reset();
}

ITarvelSymbolAlertData* GetITarvelSymbolAlertData() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_data.get();
}
