// The frame manager's communication windows: the status dialog, the two
// communication log windows, the one writer of the logs, and the quote
// service's system status that the status dialog shows.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/tarvelapp.h"

#include "app/managers/commlog.h"
#include "app/framemgr/commstatusdlg.h"
#include "qvstock/qvdefs.h"

#include <cstring>
#include <vector>

namespace {

// Log texts enter through AddCommLog, which builds one entry, hands it to the background saver and
// then to the log window of its kind. OpenCommLogs and CloseCommLogs write a line at either end of
// that traffic, while LogLoginState and OnQuoteNotify add lines as the login and quote states
// change. Quote notices also update the host service and the status dialog. Windows may be absent:
// pointers are tested before use, and entries still go to the saver.
constexpr UINT kIdsLogOpened = 37487;
constexpr UINT kIdsLogClosed = 37488;
constexpr UINT kIdsLoggedIn = 37182;
constexpr UINT kIdsLoggedOut = 38991;
// State texts of the quote connection shown in the status dialog.
constexpr UINT kIdsQuoteConnected = 38993;
constexpr UINT kIdsQuoteConnecting = 37181;
constexpr UINT kIdsQuoteDisconnected = 38992;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// Slot 0 belongs to the real-time kind and slot 1 to every other value. CloseCommLogs repeats the
// same expression and has to stay in step. The result may be null.
CCommLogDlg* CFrameMgr::GetCommLogDlg(uint32_t kind) const {
    return m_pCommLogs[kind != COMMLOG_REALTIME ? 1 : 0].get();
}

int CFrameMgr::AddCommLog(uint32_t kind, const CString& text, int value) {
    auto* entry = new CommLogEntry{kind, COleDateTime::GetCurrentTime(), text, value};
    // Saved on the logs' writer thread; a failed save is logged there.
    AppendCommLogLater(*entry);
    // The window takes ownership only when AddEntries returns true; otherwise, or with no window,
    // the entry is deleted here. The save is handed over earlier because the entry may be gone
    // afterwards.
    std::vector<CommLogEntry*> entries{entry};
    CCommLogDlg* dlg = GetCommLogDlg(kind);
    if (!dlg || !dlg->AddEntries(entries))
        for (CommLogEntry* e : entries) delete e;
    return 1;
}

void CFrameMgr::OpenCommLogs() {
    EnsureCommLogFolder();
    m_bCommLogsOpen = TRUE;
    const CString opened = LoadText(kIdsLogOpened);
    AddCommLog(COMMLOG_ACTREPORT, opened, 0);
    AddCommLog(COMMLOG_REALTIME, opened, 0);
}

void CFrameMgr::CloseCommLogs() {
    const CString closed = LoadText(kIdsLogClosed);
    for (uint32_t kind : {COMMLOG_ACTREPORT, COMMLOG_REALTIME}) {
        if (!GetCommLogDlg(kind)) continue;
        // The closing line has to come before the reset that destroys the window. If the logs were
        // not opened, the window goes without one.
        if (m_bCommLogsOpen) AddCommLog(kind, closed, 0);
        m_pCommLogs[kind != COMMLOG_REALTIME ? 1 : 0].reset();
    }
    m_bCommLogsOpen = FALSE;
    m_pCommStatus.reset();
    // The closing entries are in their files before the frame manager goes.
    FlushCommLogs();
}

void CFrameMgr::LogLoginState(int state) {
    if (state == m_nLoggedLoginState) return;
    // Remembered before the text is loaded, so a missing text is not looked up again for a repeat
    // of the same state. Every state other than FRAMEMGR_LOGGED_IN reads as logged out.
    m_nLoggedLoginState = state;
    const CString text = LoadText(state == FRAMEMGR_LOGGED_IN ? kIdsLoggedIn : kIdsLoggedOut);
    if (text.IsEmpty()) return;
    AddCommLog(COMMLOG_REALTIME, text, state);
    AddCommLog(COMMLOG_ACTREPORT, text, state);
}

void CFrameMgr::OnShowCommStatus() {
    if (m_pCommStatus) m_pCommStatus->ShowStatus(this);
}

void CFrameMgr::OnShowCommLogRealtime() {
    if (CCommLogDlg* dlg = GetCommLogDlg(COMMLOG_REALTIME)) dlg->ShowLog(this);
}

void CFrameMgr::OnShowCommLogActReport() {
    if (CCommLogDlg* dlg = GetCommLogDlg(COMMLOG_ACTREPORT)) dlg->ShowLog(this);
}

// Folds the status codes into the dialog's states: 3 connected, 4 connecting, 5 disconnected, 0
// for codes that set no new state. The down codes give 4; only a lost connection or a failed pull
// gives 5.
int CFrameMgr::QuoteStateOfStatus(int status) {
    switch (status) {
    case VDCONN_UP:
    case VDCONN_UP_PULL:
    case VDCONN_UP_HTTP: return 3;
    case VDCONN_DOWN:
    case VDCONN_DOWN_PULL:
    case VDCONN_DOWN_HTTP:
    case VDCONN_SWAP_GROUP:
    case VDCONN_RETRY: return 4;
    case VDCONN_LOST:
    case VDCONN_PULL_FAILED: return 5;
    default: return 0;
    }
}

LRESULT CFrameMgr::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) != VDS_CONNECT_STATE || !lParam) return 0;
    // lParam holds the address of the status, not the number itself; memcpy reads it whatever its
    // alignment.
    int32_t status = 0;
    std::memcpy(&status, reinterpret_cast<const void*>(lParam), sizeof status);
    m_nQuoteStatus = status;
    // Hosted components hear whether quotes are up (0) or down (1).
    const int hostState = status == 100 || status == 106 || status == 108   ? 0
                          : status == 101 || status == 107 || status == 109 ? 1
                                                                             : -1;
    if (hostState >= 0 && m_pHostService) {
        m_nHostQuoteState = hostState;
        m_pHostService->NotifyQuoteConn(hostState);
    }
    const int state = QuoteStateOfStatus(status);
    if (status == VDCONN_RETRY) AddCommLog(COMMLOG_REALTIME, LoadText(38987), status);
    // VDCONN_RETRY, for example, maps to 4, so the dialog shows the connecting text besides the
    // log line above. State 0 only refreshes the dialog.
    if (state && m_pCommStatus) {
        const UINT id = state == 3 ? kIdsQuoteConnected : state == 4 ? kIdsQuoteConnecting : kIdsQuoteDisconnected;
        m_pCommStatus->SetConnectionState(state, LoadText(id));
    } else if (m_pCommStatus) {
        m_pCommStatus->RefreshStateInfo();
    }
    return 0;
}
