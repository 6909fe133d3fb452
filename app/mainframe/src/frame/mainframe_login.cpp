// CMainFrame: the session's notifications (0x46E) that the frame follows:
// the connection state of the session and of the trading services, shown by
// the status bar's connection and trade indicators; the commands that show
// and hide the trade panes through the status bar's switch.
#include "app/mainframe/mainframe.h"
#include "common/base/sysparam.h"
#include "common/controls/qvtoolbar.h"
#include "kit/xtpcommandbarsbar.h"

#include "trade/sidepane/tarveldockmanager.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "app/managers/commlog.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "app/doc/qvdoc.h"
#include "app/managers/qvcmgr.h"
#include "app/mainframe/shellcmd.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "win32/afxext.h"
#include "win32/doc.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "app/mainframe/tradepaneswitch.h"
#include "kit/xtbutton.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/reports/tradereportdlg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEventConnectionState = 18;
constexpr int kEventSymbolBars = 4;
// The session's other events the frame follows: the menus changed (with a
// text), the start pages to be offered again, the fonts and the colours.
constexpr int kEventMenusChanged = 19;
constexpr int kEventRestorePages = 20;
constexpr int kEventFontsChanged = 24;
constexpr int kEventColorsChanged = 25;
constexpr UINT kMsgFontsChanged = 0x609;
// The message service's summary of its channels (0x478, wParam 7) and the
// status code that tells they are being connected again.
constexpr WPARAM kMsgEventChannels = 7;
constexpr int kMsgStatusReconnecting = 205;
constexpr UINT kIdsMsgReconnecting = 38986;
// The bar layout commands.
constexpr UINT kCmdOrderBarTop = 5085;
constexpr UINT kCmdOrderBarBottom = 5086;
constexpr UINT kCmdReportBarLeft = 5087;
constexpr UINT kCmdReportBarBottom = 5090;
constexpr UINT kCmdReportWindow = 5091;
// The module whose documents keep the order pane where it is.
constexpr int kFixedOrderBarModule = 23;
// The application right that opens the fill-report bar.
constexpr int kFillBarRight = 14;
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
    // The side pane takes the fonts again; after a login (a change of user
    // or server) its current page fills itself again.
    // (A pane still to be made takes them when it is made.)
    if (CTarvelDockingPaneManager* side = GetSidePaneManager(); side && !side->IsSidePanePending()) {
        side->RefreshFonts();
        if (wParam == QVS_NOTIFY_LOGIN && lParam) {
            int32_t code = -1;
            std::memcpy(&code, reinterpret_cast<const void*>(lParam), sizeof code);
            if (code == QVS_RESULT_OK)
                if (CTarvelPaneDlg* dialog = side->GetDialog()) dialog->SetHelpData(2, CString());
        }
    }
    if (wParam == QVS_NOTIFY_LOGIN && lParam) {
        // The account-query pop-up and the extra screens' controls of the
        // menu bar follow the connection: a frame made before the login, or
        // one that sees the user log out, builds its bar again when the
        // pop-up's presence no longer fits.
        int32_t result = -1;
        std::memcpy(&result, reinterpret_cast<const void*>(lParam), sizeof result);
        if (result == QVS_RESULT_OK || result == QVS_RESULT_CANCELLED) {   // logged in, logged out
            CXTPCommandBars* bars = GetCommandBars();
            CXTPMenuBar* menuBar = bars ? bars->GetMenuBar() : nullptr;
            if (menuBar && (menuBar->FindControl(static_cast<int>(kQueryMenuControl)) != nullptr) != WantsQueryMenu())
                RecreateMenuBar();
            // The group bar keeps only the groups the service trades; the
            // notice before an arbitrage order comes again.
            if (result == QVS_RESULT_OK) {
                ApplyServiceTypeToGroupBar();
                ArmOrderNotice();
            }
        }
        return 0;
    }
    if (wParam == QVS_NOTIFY_TSSTATUS && lParam) {
        OnTradeServiceStatus(reinterpret_cast<const char*>(lParam));
        return 0;
    }
    if (wParam != QVS_NOTIFY_EVENT || !lParam)
        return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t kind = 0;
    std::memcpy(&kind, block, sizeof kind);
    if (kind == kEventSymbolBars) {
        // The symbol lists changed: the bars' selectors reload them and
        // show the active pane's list again.
        ResetSymbolBars();
        RefreshSymbolBars();
        return 0;
    }
    char text[kEventBlockSize - kEventTextOffset + 1] = {};
    std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
    if (kind != kEventConnectionState)
        return OnSessionEvent(kind, text);
    int state = 0;
    char tsid[64] = {};
    if (std::sscanf(text, "%d %63s", &state, tsid) < 1)
        return 0;
    OnConnectionStateEvent(state, tsid);
    return 0;
}

LRESULT CMainFrame::OnSessionEvent(int kind, const CString& text) {
    switch (kind) {
    case kEventMenusChanged:
        if (!text.IsEmpty() && m_menuBuilder)
            m_menuBuilder->RebuildMenus(GetCommandBars());
        break;
    case kEventRestorePages:
        PostPagesRestore();
        break;
    case kEventFontsChanged:
        // (The status bar is one of the descendants.)
        if (m_statusBar && m_statusBar->m_hWnd && GetSafeHwnd())
            SendMessageToDescendants(kMsgFontsChanged, 0, 0, TRUE);
        break;
    case kEventColorsChanged:
        if (GetSafeHwnd())
            SendMessageToDescendants(kMsgColorsChanged, 0, 0, TRUE);
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::RunStartStep(WPARAM step) {
    switch (step) {
    case 2:
        ApplyNormalScreenLayout();
        break;
    case 3:
        if (g_pSysParam && g_pSysParam->GetLastTVMode())
            RestoreScreenMode();
        else
            SetScreenMode(0);
        break;
    case 4:
        RestoreBookmarkBar();
        break;
    default:
        break;
    }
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
        if (indicator >= 1 && indicator <= 3) {
            m_statusBar->SetTradeState(indicator);
        } else {
            // The quote connection's states go to the real-time log with
            // the indicator's text.
            CString tip;
            m_statusBar->SetConnectionState(indicator, &tip);
            if (IFrameMgrServices* mgr = GetFrameMgrServices())
                mgr->AddCommLog(COMMLOG_REALTIME, tip, indicator);
        }
    }
    if (state == 2 || state == 0) {
        OnLoginStateChanged(state);
        UpdateMultiAccountButton();
        // The frame manager's own windows follow the login too.
        if (IFrameMgrServices* mgr = GetFrameMgrServices())
            mgr->ApplyLoginState(state, tsid);
    }
}

void CMainFrame::OnTradeServiceStatus(const char* record) {
    // The record: the service's id (32 bytes), whether it is logged in, and
    // whether its type is to be read again.
    char tsid[33] = {};
    std::memcpy(tsid, record, 32);
    int32_t loggedIn = 0;
    int32_t typeAgain = 0;
    std::memcpy(&loggedIn, record + 32, sizeof loggedIn);
    std::memcpy(&typeAgain, record + 36, sizeof typeAgain);
    if (typeAgain)
        OnServiceTypeChanged();
    const int state = loggedIn ? 2 : 0;
    if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager))
        trade->OnTradeConnState(tsid, state, 0);
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        mgr->ApplyLoginState(state, tsid);
    // The trade pane is offered by the active trading service's accounts.
    for (int i = 0; i < kToolBarCount; ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(GetToolBar(i)))
            bar->RefillModeBox();
}

LRESULT CMainFrame::OnMsgServiceNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != kMsgEventChannels)
        return 0;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (static_cast<int>(lParam) == kMsgStatusReconnecting) {
        if (mgr)
            mgr->AddCommLog(COMMLOG_ACTREPORT, CStrUtil::LoadResourceString(kIdsMsgReconnecting),
                            kMsgStatusReconnecting);
        return 0;
    }
    CString tip;
    int state = 0;
    if (m_statusBar && m_statusBar->m_hWnd)
        m_statusBar->UpdateMessageServiceState(&tip, &state);
    m_msgServiceState = state;
    OnUpdateFrameTitle(TRUE);
    if (mgr) {
        mgr->ShowTradeTrayState(state, tip);
        if (!tip.IsEmpty())
            mgr->AddCommLog(COMMLOG_ACTREPORT, tip, state);
    }
    return 0;
}

void CMainFrame::OnLoginStateChanged(int state) {
    // The pane-type boxes offer the panes this login allows (the
    // account-query pane, the trade pane).
    for (int i = 0; i < kToolBarCount; ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(GetToolBar(i)))
            bar->RefillModeBox();
    if (state == 2) {
        // What the user may use came with the login: menus, tabs and start
        // page follow it.
        if (CMenuConfig* config = GetMenuConfig())
            config->Load();
        // What the web pages kept belonged to the session before.
        ClearPageValues();
        RecreateMenuBar();
        ReloadRecentListForUser();
        UpdateScreenTabTitles();
        UpdateExtraScreenTabs();
        LoadScreenStartPage();
        // The pages of the last run are offered once a run, after the first
        // login has shown the start page, when the user asked for it.
        if (!m_lastPagesOffered && g_pSysParam && g_pSysParam->GetUseLastPageStored())
            PostPagesRestore();
        ApplyFillBarRight(state);
        // The frame manager runs it in its active main frame; without one
        // it is only dropped.
        if (IFrameMgrServices* mgr = GetFrameMgrServices())
            mgr->RunPendingShellCommand();
        else
            ClearPendingShellCmd();
    } else if (state == 0) {
        // A shell command that waited for the login is dropped.
        ClearPendingShellCmd();
        UpdateExtraScreenTabs();
        ApplyFillBarRight(state);
        // A log-out on the way to logging in again keeps what is open as it is.
        IFrameMgrServices* mgr = GetFrameMgrServices();
        if (!mgr || mgr->GetReloginFlag() == 0) {
            SaveBarLayout();
            if (m_docManager)
                m_docManager->SaveAllModified();
        }
    }
    if (state == 2) {
        // (The re-login mark is taken back by the connection manager that
        // runs the re-login, not here: a trading service's login on the way
        // must not drop a re-login still to come.)
        // The help pane docks once, as it was at the last close.
        PostMessage(kMsgStartStep, 1, 0);
    }
}

void CMainFrame::ApplyFillBarRight(int state) {
    if (state == 0) {
        m_loginState = 0;
        return;
    }
    if (state != 2 || !m_fillReportBar || !m_fillReportBar->m_hWnd)
        return;
    EnsureFillBarReady();
    const BOOL show = HasFillBarRight() && m_showFillBar;
    const BOOL shown = (m_fillReportBar->GetStyle() & WS_VISIBLE) != 0;
    if (show != shown)
        ShowBar(m_fillReportBar, show);
}

void CMainFrame::OnToggleFillBar() {
    if (!HasFillBarRight()) return;
    m_showFillBar = m_showFillBar ? 0 : 1;
    EnsureFillBarReady();
    if (m_fillReportBar && m_fillReportBar->m_hWnd) ShowBar(m_fillReportBar, m_showFillBar);
}

void CMainFrame::OnUpdateToggleFillBar(CCmdUI* pCmdUI) {
    // Greyed for a user without the fill-report right, whom it would not serve.
    pCmdUI->Enable(HasFillBarRight());
    pCmdUI->SetCheck(m_showFillBar ? 1 : 0);
}

BOOL CMainFrame::HasFillBarRight() { return HasAppRight(kFillBarRight); }

BOOL CMainFrame::HasAppRight(int right) {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings)
        return FALSE;
    const CString list = settings->AppID();
    int start = 0;
    for (CString item = list.Tokenize(",;", start); start >= 0; item = list.Tokenize(",;", start)) {
        item.Trim();
        if (!item.IsEmpty() && std::atoi(item) == right && item.SpanIncluding("0123456789") == item)
            return TRUE;
    }
    return FALSE;
}

BOOL CMainFrame::RecreateMenuBar() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPMenuBar* menuBar = bars ? bars->GetMenuBar() : nullptr;
    if (!menuBar)
        return FALSE;
    if (bars->IsTracking())
        bars->ClosePopups();
    menuBar->GetControls()->RemoveAll();
    if (!InitMenus())
        return FALSE;
    return CreateMenuBar();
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
        enabled = sw->IsTradeButtonUsable();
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

namespace {

BOOL IsOrderBarFixed(const CMainFrame* frame) {
    const CqvDoc* doc = frame->GetActiveDoc();
    return doc && doc->IsModuleDoc() && doc->GetModuleNo() == kFixedOrderBarModule;
}

} // namespace

void CMainFrame::OnTradeBarLayout(UINT nID) {
    auto* manager = dynamic_cast<CTradePaneManager*>(m_tradePaneManager);
    if (!manager)
        return;
    const BOOL orderBar = nID == kCmdOrderBarTop || nID == kCmdOrderBarBottom;
    if (orderBar && IsOrderBarFixed(this))
        return;
    if (nID >= kCmdReportBarLeft && nID <= kCmdReportBarBottom)
        m_floating = 0;
    else if (nID == kCmdReportWindow)
        m_floating = 1;
    // The report window follows the choice and is told to query again.
    manager->ShowReportDialog(m_floating != 0);
    if (CTradeReportDlg* dlg = manager->GetReportDialog(FALSE))
        dlg->SendMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    if (m_floating) {
        if (CTradePane* report = manager->FindTradePane(kTradeReportPaneId))
            manager->ClosePane(report);
        if (orderBar)
            manager->ShowPaneDocked(nID == kCmdOrderBarTop ? 2 : 3, FALSE);
    } else if (orderBar) {
        manager->ShowPaneDocked(nID == kCmdOrderBarTop ? 2 : 3, FALSE);
    } else {
        manager->ShowPaneDocked(static_cast<int>(nID - kCmdReportBarLeft), TRUE);
    }
    if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd)
        m_tradePaneSwitch->Refresh();
}

void CMainFrame::OnUpdateTradeBarLayout(CCmdUI* pCmdUI) {
    auto* manager = dynamic_cast<CTradePaneManager*>(m_tradePaneManager);
    const UINT id = pCmdUI->m_nID;
    if (!manager) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (id == kCmdOrderBarTop || id == kCmdOrderBarBottom) {
        pCmdUI->Enable(!IsOrderBarFixed(this));
        pCmdUI->SetRadio(manager->GetOrderBarDirection() == (id == kCmdOrderBarTop ? 2 : 3));
    } else if (id == kCmdReportWindow) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetRadio(m_floating != 0);
    } else {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetRadio(!m_floating && manager->GetReportBarDirection() == static_cast<int>(id - kCmdReportBarLeft));
    }
}
