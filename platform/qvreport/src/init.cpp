// Set-up of the report library and the settings every grid shares.
#include "qvreport/qvreport.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

// Keeps the process-wide state of the report library: the set-up flag, the configuration pointer,
// the broker type and a colour set per main window. The single values are atomic and need no lock,
// while the map of colour sets is reached under g_colorMutex. Only pointers are stored, so the
// objects behind them must live as long as they are set here.
std::atomic<bool> g_init{false};
std::atomic<IActReportConfig*> g_config{nullptr};
std::atomic<int> g_brokerType{0};
std::mutex g_colorMutex;
std::map<HWND, const QvReportColors*>& ColorSets() {
    static std::map<HWND, const QvReportColors*> m;
    return m;
}

} // namespace

BOOL qvReportInit() {
    // The classes the column tables and hosts create by name must be
    // registered: touching their run-time classes links them in.
    CRuntimeClass* classes[] = {
        RUNTIME_CLASS(CDatReportCol),  RUNTIME_CLASS(CDatRepColCheck),       RUNTIME_CLASS(CDatRepColOT),
        RUNTIME_CLASS(CDatRepColBS),   RUNTIME_CLASS(CDatRepColVol),         RUNTIME_CLASS(CDatRepColPrice),
        RUNTIME_CLASS(CDatReportCtrl), RUNTIME_CLASS(CReportDatRepPaintMgr), RUNTIME_CLASS(CDatRepPaintMgr),
        RUNTIME_CLASS(CDatReportRow),  RUNTIME_CLASS(CQTDatReportCtrl3),     RUNTIME_CLASS(CQTDatRepPaintMgr3),
    };
    // One class that cannot be found by name ends the set-up with FALSE, before g_init is set.
    for (CRuntimeClass* c : classes)
        if (!c || !CRuntimeClass::FromName(c->m_lpszClassName)) return FALSE;
    g_init = true;
    return TRUE;
}

BOOL IsQvReportInit() { return g_init.load(); }

void QVSetReportConfigUtil(IActReportConfig* pConfig) { g_config = pConfig; }
IActReportConfig* QVGetReportConfigUtil() { return g_config.load(); }

// A null colour set removes the window's entry, after which GetQvColorSet returns null for it.
void SetQvColorSet(HWND hMainWnd, const QvReportColors* pColorSet) {
    std::lock_guard<std::mutex> lock(g_colorMutex);
    if (pColorSet)
        ColorSets()[hMainWnd] = pColorSet;
    else
        ColorSets().erase(hMainWnd);
}

const QvReportColors* GetQvColorSet(HWND hMainWnd) {
    std::lock_guard<std::mutex> lock(g_colorMutex);
    auto it = ColorSets().find(hMainWnd);
    return it == ColorSets().end() ? nullptr : it->second;
}

void ReportSetBrokerType(int nType) { g_brokerType = nType; }
int ReportGetBrokerType() { return g_brokerType.load(); }
