// The trade panes' containers and their caption commands, the pane chooser,
// the service's home page and the report keys.
#include "trade/orderentry/tradepanemanager.h"

#include "kit/xtpcommandbars.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/tradebar.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/menuhandlers.h"
#include "trade/reports/tradereportcore.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/menu.h"
#include "win32/monitor.h"

namespace {

// The size of the service object's home-page text.
constexpr int kServicePageSize = 2056;

CTradePaneManager* ManagerOf(const CXTPDockingPaneBase* element) {
    return element ? dynamic_cast<CTradePaneManager*>(element->GetDockingPaneManager()) : nullptr;
}

// The report market of a deal type: 0 Taiwan stock, 1 futures and options,
// 2 overseas; -1 for none.
int ReportMarketOfDeal(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return 0;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return 1;
    case VT_DEAL_OVERSEAS: return 2;
    default: return -1;
    }
}

} // namespace

// ---- the container

BEGIN_MESSAGE_MAP(CTradePaneContainer, CXTPDockingPaneTabbedContainer)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CTradePaneContainer::CTradePaneContainer() { AddCaptionButton(kCmdServicePage); }

BOOL CTradePaneContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) {
    if (!pButton)
        return FALSE;
    switch (pButton->GetID()) {
    case kCmdServicePage: {
        auto* pane = dynamic_cast<CTradePane*>(GetSelected());
        return pane && pane->GetKind() != CTradePane::kKindReport;
    }
    case XTP_IDS_DOCKINGPANE_CLOSE: return FALSE;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: return GetSelected() != nullptr;
    default: return CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(pButton);
    }
}

void CTradePaneContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
    auto* pane = dynamic_cast<CTradePane*>(GetSelected());
    if (!pButton || !pane)
        return;
    switch (pButton->GetID()) {
    case kCmdServicePage: pane->OpenServicePage(); break;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
        // Hides the pane (docked) or its floating frame.
        if (CXTPDockingPaneManager* manager = GetDockingPaneManager())
            manager->ClosePane(pane);   // may destroy this container
        break;
    default: CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton); break;
    }
}

void CTradePaneContainer::OnRButtonUp(UINT nFlags, CPoint point) {
    CTradePaneManager* manager = ManagerOf(this);
    if (!manager || !IsFloatingContainer() || !GetCaptionRect().PtInRect(point)) {
        CXTPDockingPaneTabbedContainer::OnRButtonUp(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const int chosen = manager->ShowPaneChooser(screen.x, screen.y, nullptr);   // may destroy this container
    if (chosen > 0 && manager->ActivateTradePane(chosen))
        manager->ShowPane(chosen);
}

// ---- floating trade panes

namespace {
// The work area of the monitor nearest a screen rectangle.
CRect WorkAreaNear(const CRect& rc) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!::GetMonitorInfo(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi))
        return CRect();
    return CRect(mi.rcWork);
}
} // namespace

void CTradePaneManager::KeepFrameOnWorkArea(CWnd* pFrame) {
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    CRect rc;
    pFrame->GetWindowRect(&rc);
    const CRect work = WorkAreaNear(rc);
    if (work.IsRectEmpty() || rc.top < work.bottom - 2)
        return;
    pFrame->SetWindowPos(nullptr, rc.left, work.bottom - rc.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CTradePaneManager::CanMoveFloatingFrame(CXTPDockingPaneMiniWnd*, const CRect& rcTarget) {
    CRect meet;
    return meet.IntersectRect(&rcTarget, WorkAreaNear(rcTarget));
}

BOOL CTradePaneManager::ShowTradePane(CTradePane* pPane) {
    if (!pPane)
        return FALSE;
    if (IsPaneShown(pPane))
        return TRUE;
    if (!pPane->WasFloating()) {
        DockTradePane(pPane, -1);
        return IsPaneShown(pPane);
    }
    // Back in a floating frame where it floated: the content is made afresh
    // in the frame's container (it is never moved between containers).
    pPane->DestroyContent();
    ShowPane(pPane, FALSE);
    if (!pPane->IsFloating()) {
        DockTradePane(pPane, -1);
        return IsPaneShown(pPane);
    }
    if (CWnd* container = pPane->GetTabbedContainer())
        pPane->RebuildContent(container, FALSE);
    if (CXTPDockingPaneMiniWnd* mini = pPane->GetMiniWnd()) {
        KeepFrameOnWorkArea(mini);
        mini->ShowWindow(SW_SHOWNA);
    }
    return IsPaneShown(pPane);
}

// ---- the manager's chooser and report window

int CTradePaneManager::ShowPaneChooser(int x, int y, LPCSTR statusText) {
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return -1;
    if (statusText && *statusText) {
        menu.AppendMenu(MF_STRING | MF_GRAYED, 1, statusText);
        menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    }
    int items = 0;
    POSITION pos = GetPaneList().GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(GetPaneList().GetNext(pos));
        if (!pane || (pane->GetKind() != CTradePane::kKindTradeBar && pane->GetKind() != CTradePane::kKindWebTrade))
            continue;
        CString name = pane->DisplayName();
        if (name.IsEmpty())
            name = pane->GetTSID();
        menu.AppendMenu(MF_STRING | (pane->GetID() == GetCurrentPaneID() ? MF_CHECKED : 0),
                        static_cast<UINT_PTR>(pane->GetID()), name);
        ++items;
    }
    if (items == 0)
        return 0;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y,
                                                        m_pFrame ? static_cast<CWnd*>(m_pFrame) : this);
    return chosen > 1 ? static_cast<int>(chosen) : 0;
}

BOOL CTradePaneManager::OpenReportForKey(const CString& key) {
    // "<prefix>:<TSID>:<deal type>[:...]"
    CString fields[3];
    int start = 0;
    for (int i = 0; i < 3; ++i) {
        const int end = key.Find(':', start);
        fields[i] = end < 0 ? key.Mid(start) : key.Mid(start, end - start);
        if (end < 0)
            break;
        start = end + 1;
    }
    if (fields[0] != "Q" && fields[0] != "F" && fields[0] != "M")
        return FALSE;
    const int market = fields[2].IsEmpty() ? -1 : ReportMarketOfDeal(std::atoi(fields[2]));
    std::shared_ptr<CTradeReportCore> core;
    CTradePane* reportPane = FindTradePane(kTradeReportPaneId);
    if (reportPane && IsPaneShown(reportPane) && reportPane->GetReportPane())
        core = reportPane->GetReportPane()->GetCore();
    if (!core) {
        ShowReportDialog(TRUE);
        CTradeReportDlg* dlg = GetReportDialog(FALSE);
        if (!dlg || !dlg->GetSafeHwnd())
            return FALSE;
        core = dlg->GetCore();
    }
    if (core && market >= 0 && core->IsMarketButtonShown(market) && core->GetShownMarket() != market)
        core->OnMarketButton(market);
    return core != nullptr;
}

// ---- the pane

BOOL CTradePane::OpenServicePage() {
    CDealMgr* mgr = DealMgr();
    ITSConfig* config = mgr && !m_strTSID.IsEmpty() ? mgr->GetConfigObject(m_strTSID) : nullptr;
    char address[kServicePageSize] = "";
    if (!config || !config->GetServicePage(address, sizeof address) || !*address)
        return FALSE;
    CMenuWebRequest request;
    request.url = CMenuCustomHandler::ExpandAddress(address);
    request.front = TRUE;
    return OpenMenuWebRequest(request);
}

BOOL CTradePane::OpenReportKey(LPCSTR prefix, LPCSTR text) {
    CString key;
    key.Format("%s:%s:%s", prefix ? prefix : "", m_strTSID.GetString(), text ? text : "");
    m_strLastReportKey = key;
    // The broker names no trade program of its own: the key goes to the
    // frame's report window.
    CTradePaneManager* manager = ManagerOf(this);
    return manager && manager->OpenReportForKey(key);
}

BOOL CTradePane::OpenTradeBarReport() {
    if (!m_pBar)
        return FALSE;
    CString text;
    if (m_pBar->m_hWnd) {
        const COrder order = m_pBar->GetOrder();
        text.Format("%d:%d", order.DealType, order.TT);
    } else {
        text.Format("%d", m_pBar->GetTrade());
    }
    return OpenReportKey("F", text);
}
