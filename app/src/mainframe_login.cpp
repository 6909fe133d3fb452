// CMainFrame: the session's notifications (0x46E) that the frame follows:
// the connection state of the session and of the trading services, shown by
// the status bar's connection and trade indicators; the commands that show
// and hide the trade panes through the status bar's switch.
#include "app/mainframe.h"

#include "app/mainstatusbar.h"
#include "app/shellcmd.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "app/tradepaneswitch.h"
#include "kit/xtbutton.h"
#include "trade/tradepanemanager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kEventConnectionState = 18;
// Offsets in the notification block the session manager relays.
constexpr size_t kEventTextOffset = 76;
constexpr size_t kEventBlockSize = 512;

// The indicator value of a connection state: 1-3 are for the trade
// indicator (on, unchanged, off), 0 and 4-6 for the connection indicator
// (off, on, off, blinking).
int IndicatorOfState(int state) {
    switch (state) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 1;
    case 3: return 4;
    case 4: return 6;
    case 5: return 5;
    default: return 0;
    }
}

} // namespace

LRESULT CMainFrame::OnLoginNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != QVS_NOTIFY_EVENT || !lParam)
        return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t kind = 0;
    std::memcpy(&kind, block, sizeof kind);
    if (kind != kEventConnectionState)
        return 0;
    char text[kEventBlockSize - kEventTextOffset + 1] = {};
    std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
    int state = 0;
    char tsid[64] = {};
    if (std::sscanf(text, "%d %63s", &state, tsid) < 1)
        return 0;
    OnConnectionStateEvent(state, tsid);
    return 0;
}

void CMainFrame::OnConnectionStateEvent(int state, const CString& tsid) {
    CQVLog("MainFrame").Write(QVLOG_INFO, "connection state %d %s", state, tsid.GetString());
    // The title names the connection.
    OnUpdateFrameTitle(TRUE);
    CString active;
    if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager))
        active = trade->GetActiveTSID();
    if (m_statusBar && m_statusBar->m_hWnd && (tsid.IsEmpty() || tsid.CompareNoCase(active) == 0)) {
        const int indicator = IndicatorOfState(state);
        if (indicator >= 1 && indicator <= 3)
            m_statusBar->SetTradeState(indicator);
        else
            m_statusBar->SetConnectionState(indicator);
    }
    // Logged out: a shell command that waited for the login is dropped.
    if (state == 0)
        ClearPendingShellCmd();
}

void CMainFrame::OnToggleTradePane() {
    if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd)
        m_tradePaneSwitch->ToggleTradePane(CTradePaneSwitchWnd::kToggle);
}

void CMainFrame::OnToggleReportPane() {
    if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd)
        m_tradePaneSwitch->ToggleDockPane(CTradePaneSwitchWnd::kToggle, TRUE);
}

namespace {

// The pane state of command 5069 (trade) or 5074 (report).
void UpdatePaneCommand(CCmdUI* pCmdUI, CTradePaneSwitchWnd* sw, CXTPDockingPaneManager* base, BOOL bReport) {
    auto* manager = dynamic_cast<CTradePaneManager*>(base);
    CTradePane* pane = nullptr;
    if (sw && sw->m_hWnd && manager && manager->FindPane(bReport ? kTradeReportPaneId : 6600))
        pane = manager->FindTradePane(bReport ? kTradeReportPaneId : -1);
    BOOL enabled = pane != nullptr;
    if (enabled && !bReport)
        enabled = sw->GetTradeButton() && sw->GetTradeButton()->IsWindowEnabled();
    pCmdUI->Enable(enabled);
    pCmdUI->SetCheck(enabled && manager->IsPaneShown(pane) ? 1 : 0);
}

} // namespace

void CMainFrame::OnUpdateToggleTradePane(CCmdUI* pCmdUI) {
    UpdatePaneCommand(pCmdUI, m_tradePaneSwitch, m_tradePaneManager, FALSE);
}

void CMainFrame::OnUpdateToggleReportPane(CCmdUI* pCmdUI) {
    UpdatePaneCommand(pCmdUI, m_tradePaneSwitch, m_tradePaneManager, TRUE);
}
