// CTradePaneSwitchWnd: the status bar's trade-pane switch (see the header).
#include "app/mainframe/tradepaneswitch.h"

#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/base/appwnd.h"
#include "kit/xtbutton.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/menu.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CTradePaneSwitchWnd, CXTPStatusBarPaneWnd)

namespace {

constexpr UINT kStrChooseService = 37007;
constexpr UINT kStrShowFormat = 37022;   // "顯示%s": the pane is hidden
constexpr UINT kStrHideFormat = 37023;   // "隱藏%s": the pane is shown
constexpr UINT kStrReport = 57880;
constexpr UINT kCmdFirstPane = 1;        // pop-up list: pane index + 1

constexpr UINT kMsgReportRefresh = 0x563;   // (0, 0): the report refreshes
constexpr int kHideNarrowing = 5;            // a group hidden: the pane this much narrower

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// The report window that floats instead of the report pane, while the main
// frame of the bar shows the report so; null otherwise.
CTradeReportDlg* FloatingReport(CWnd* bar, CTradePaneManager* manager) {
    auto* frame = bar ? dynamic_cast<CMainFrame*>(GetMainFrameOfWnd(bar)) : nullptr;
    if (!frame || !frame->IsReportFloating() || !manager)
        return nullptr;
    CTradeReportDlg* dlg = manager->GetReportDialog(TRUE);
    return dlg && dlg->GetSafeHwnd() ? dlg : nullptr;
}

CString Label(BOOL bShown, UINT what) {
    CString text;
    text.Format(Text(bShown ? kStrHideFormat : kStrShowFormat).GetString(), Text(what).GetString());
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CTradePaneSwitchWnd, CXTPStatusBarPaneWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTradePaneSwitchWnd::CTradePaneSwitchWnd() = default;

CTradePaneSwitchWnd::~CTradePaneSwitchWnd() { DestroyButtons(); }

BOOL CTradePaneSwitchWnd::MakeButton(std::unique_ptr<CXTButton>& button, UINT id, BOOL bEnabled) {
    button = std::make_unique<CXTButton>();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | BS_VCENTER | BS_CENTER;
    if (!button->Create("", style, CRect(0, 0, 0, 0), this, id)) {
        button.reset();
        return FALSE;
    }
    if (m_pBar)
        button->SetFont(m_pBar->GetStatusFont(), FALSE);
    button->EnableWindow(bEnabled);
    return TRUE;
}

BOOL CTradePaneSwitchWnd::Create(CMainStatusBar* pBar, CTradePaneManager* pManager) {
    if (!pBar || !pBar->m_hWnd)
        return FALSE;
    m_pBar = pBar;
    m_pManager = pManager;
    const int trades = pManager ? pManager->CountPanes(CTradePane::kKindTradeBar) +
                                      pManager->CountPanes(CTradePane::kKindWebTrade)
                                : 0;
    const int reports = pManager ? pManager->CountPanes(CTradePane::kKindReport) : 0;
    CXTPStatusBarPane* pane = pBar->FindPane(CMainStatusBar::kPaneTradeSwitch);
    if (!pane)
        pane = pBar->AddIndicator(CMainStatusBar::kPaneTradeSwitch, pBar->CommandToIndex(CMainStatusBar::kPaneTrade));
    if (!pane)
        return FALSE;
    if (!CXTPStatusBarPaneWnd::Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pBar,
                                      CMainStatusBar::kPaneTradeSwitch))
        return FALSE;
    MeasureButtons();
    BOOL ok = TRUE;
    if (trades > 1)
        ok = MakeButton(m_service, kCmdService, TRUE) && ok;
    ok = MakeButton(m_trade, kCmdTrade, trades > 0) && ok;
    ok = MakeButton(m_report, kCmdReport, reports > 0) && ok;
    if (m_trade)
        SetCaption(m_trade.get(), Label(FALSE, 37009));
    if (m_report)
        SetCaption(m_report.get(), Label(FALSE, kStrReport));
    RefreshServiceCaption();
    pane->SetStyle(pane->GetStyle() | SBPS_NOBORDERS);
    pane->SetWidth(GetSwitchWidth());
    pane->SetControl(this);
    pBar->SetTradePaneSwitch(this);
    CQVLog("MainFrame").Write(QVLOG_INFO, "trade-pane switch made: trade panes %d, report panes %d", trades, reports);
    return ok;
}

void CTradePaneSwitchWnd::DestroyButtons() {
    for (auto* button : {&m_report, &m_trade, &m_service}) {
        if (*button && (*button)->m_hWnd)
            (*button)->DestroyWindow();
        button->reset();
    }
}

void CTradePaneSwitchWnd::MeasureButtons() {
    if (m_tradeWidth > 0 || !m_pBar || !m_pBar->m_hWnd)
        return;
    // As wide as six characters of the bar's font (the service button
    // seven and its arrow); a bar that cannot measure yet is asked again.
    CClientDC dc(m_pBar);
    CFont* old = dc.SelectObject(m_pBar->GetStatusFont());
    m_tradeWidth = m_reportWidth = dc.GetTextExtent(CString("國國國 國國國")).cx;
    m_serviceWidth = dc.GetTextExtent(CString("國國國國國 ▼國")).cx;
    dc.SelectObject(old);
}

int CTradePaneSwitchWnd::GetSwitchWidth() const {
    if (!IsTradePaneSwitchShown())
        return 0;
    int width = 0;
    if (m_report && m_report->IsWindowEnabled() && !m_bReportButtonHidden)
        width += m_reportWidth;
    if (m_bTradeButtonsHidden)
        return width;
    if (m_trade && m_trade->IsWindowEnabled())
        width += m_tradeWidth;
    if (m_service && m_service->IsWindowEnabled())
        width += m_serviceWidth;
    return width;
}

void CTradePaneSwitchWnd::SetTradeButtonsHidden(BOOL bHide) {
    bHide = bHide ? TRUE : FALSE;
    if (bHide == m_bTradeButtonsHidden)
        return;
    m_bTradeButtonsHidden = bHide;
    for (CXTButton* button : {m_service.get(), m_trade.get()})
        if (button && button->m_hWnd)
            button->ShowWindow(bHide ? SW_HIDE : SW_SHOWNA);
    ApplyWidth();
}

void CTradePaneSwitchWnd::ApplyWidth() {
    if (!m_pBar || !m_hWnd)
        return;
    if (CXTPStatusBarPane* pane = m_pBar->FindPane(CMainStatusBar::kPaneTradeSwitch))
        pane->SetWidth(GetSwitchWidth());
    m_pBar->UpdateStretchWidth();
    // The bar hides a control while its pane is empty.
    ShowWindow(GetSwitchWidth() > 0 ? SW_SHOWNA : SW_HIDE);
    m_pBar->Invalidate();
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
}

void CTradePaneSwitchWnd::OnSize(UINT nType, int cx, int cy) {
    CXTPStatusBarPaneWnd::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CTradePaneSwitchWnd::Layout(int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const BOOL trade = !m_bTradeButtonsHidden && m_trade && m_trade->IsWindowEnabled();
    const BOOL report = !m_bReportButtonHidden && m_report && m_report->IsWindowEnabled();
    auto place = [h](CXTButton* b, int x, int width) {
        if (b && b->m_hWnd)
            b->MoveWindow(x, 0, std::max(width, 0), width > 0 ? h : 0);
    };
    const int reportWidth = report ? m_reportWidth : 0;
    if (m_service && !m_bTradeButtonsHidden) {
        if (trade) {
            place(m_service.get(), 0, w - reportWidth - m_tradeWidth - 1);
            place(m_trade.get(), w - reportWidth - m_tradeWidth, m_tradeWidth - 1);
            place(m_report.get(), w - reportWidth, reportWidth);
        } else {
            place(m_report.get(), 0, reportWidth);
        }
        return;
    }
    if (trade && report) {
        place(m_trade.get(), 0, w - m_reportWidth - 1);
        place(m_report.get(), w - m_reportWidth, m_reportWidth);
    } else if (trade) {
        place(m_trade.get(), 0, m_tradeWidth);
        place(m_report.get(), 0, 0);
    } else if (report) {
        place(m_trade.get(), 0, 0);
        place(m_report.get(), 0, m_reportWidth);
    }
}

void CTradePaneSwitchWnd::SetCaption(CXTButton* pButton, const CString& text) {
    if (!pButton || !pButton->m_hWnd)
        return;
    CString now;
    pButton->GetWindowText(now);
    if (now != text)
        pButton->SetWindowText(text);
}

void CTradePaneSwitchWnd::RefreshServiceCaption() {
    if (!m_service || !m_pManager)
        return;
    CTradePane* pane = m_pManager->FindTradePane(-1);
    if (!pane)
        return;
    CString caption;
    caption.Format(" %s ▼ ", pane->DisplayName().GetString());
    SetCaption(m_service.get(), caption);
}

void CTradePaneSwitchWnd::Refresh() {
    if (!m_pManager)
        return;
    // Panes of services the session listed after the frame was made: the
    // buttons follow the panes there are now.
    const BOOL trades = m_pManager->CountPanes(CTradePane::kKindTradeBar) +
                            m_pManager->CountPanes(CTradePane::kKindWebTrade) > 0;
    const BOOL reports = m_pManager->CountPanes(CTradePane::kKindReport) > 0;
    const int widthBefore = m_tradeWidth;
    MeasureButtons();
    BOOL changed = m_tradeWidth != widthBefore;
    for (auto [button, enabled] : {std::pair{m_trade.get(), trades}, std::pair{m_report.get(), reports}}) {
        if (button && button->m_hWnd && (button->IsWindowEnabled() != FALSE) != (enabled != FALSE)) {
            button->EnableWindow(enabled);
            changed = TRUE;
        }
    }
    if (changed && m_pBar) {
        CQVLog("MainFrame").Write(QVLOG_INFO, "trade-pane switch: trade panes %d, report pane %d", trades, reports);
        ApplyWidth();
    }
    if (CTradePane* pane = m_pManager->FindTradePane(-1))
        SetCaption(m_trade.get(), Label(m_pManager->IsPaneShown(pane), 37009));
    if (CTradeReportDlg* dlg = FloatingReport(m_pBar, m_pManager))
        SetCaption(m_report.get(), Label(dlg->IsWindowVisible(), kStrReport));
    else if (CTradePane* report = m_pManager->FindTradePane(kTradeReportPaneId))
        SetCaption(m_report.get(), Label(m_pManager->IsPaneShown(report), kStrReport));
    RefreshServiceCaption();
}

BOOL CTradePaneSwitchWnd::ToggleDockPane(int mode, BOOL bReport, BOOL* pWasHidden) {
    if (!m_pManager)
        return FALSE;
    if (CTradeReportDlg* dlg = bReport ? FloatingReport(m_pBar, m_pManager) : nullptr) {
        // The report shows in its floating window instead of the pane.
        const BOOL hidden = !dlg->IsWindowVisible();
        if (pWasHidden)
            *pWasHidden = hidden;
        if (mode == kQuery)
            return TRUE;
        if (mode == kHide || (mode == kToggle && !hidden)) {
            if (!hidden)
                m_pManager->ShowReportDialog(FALSE);
        } else {
            m_pManager->ShowReportDialog(TRUE);
            dlg->PostMessage(kMsgReportRefresh, 0, 0);
        }
        Refresh();
        return TRUE;
    }
    CTradePane* pane = m_pManager->FindTradePane(bReport ? kTradeReportPaneId : -1);
    if (!pane)
        return FALSE;
    const BOOL hidden = !m_pManager->IsPaneShown(pane);
    if (pWasHidden)
        *pWasHidden = hidden;
    if (mode == kQuery)
        return TRUE;
    if (mode == kHide || (mode == kToggle && !hidden)) {
        if (!hidden)
            m_pManager->ClosePane(pane);
    } else {
        // A pane the customer floated comes back in its floating frame.
        if (hidden && pane->WasFloating())
            m_pManager->ShowTradePane(pane);
        else
            m_pManager->DockTradePane(pane, -1);
        if (CTradePane* report = m_pManager->FindTradePane(kTradeReportPaneId))
            if (CWnd* content = report->GetContentWnd(); content && content->m_hWnd)
                content->PostMessage(0x563, 0, 0);
    }
    Refresh();
    return TRUE;
}

BOOL CTradePaneSwitchWnd::CanToggleTradePane() const {
    if (m_pManager)
        if (CTradePane* first = m_pManager->FindTradePane(6600); first && m_pManager->IsPaneShown(first))
            return TRUE;
    return !(m_trade && !IsTradeButtonUsable());
}

BOOL CTradePaneSwitchWnd::IsTradeButtonUsable() const {
    return m_trade && m_trade->m_hWnd && m_trade->IsWindowEnabled() && !m_bTradeButtonsHidden;
}

BOOL CTradePaneSwitchWnd::ToggleTradePane(int mode) {
    return CanToggleTradePane() && ToggleDockPane(mode, FALSE);
}

BOOL CTradePaneSwitchWnd::SelectTradePane(int id) {
    if (!m_pManager || id <= 0 || !m_pManager->FindTradePane(id))
        return FALSE;
    if (id != m_pManager->GetCurrentPaneID()) {
        ToggleDockPane(kHide, FALSE);
        m_pManager->ActivateTradePane(id);
    }
    SetCaption(m_trade.get(), Label(FALSE, 37009));
    return ToggleDockPane(kShow, FALSE);
}

int CTradePaneSwitchWnd::ChooseTradePane() {
    if (!m_pManager || !m_service)
        return 0;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    std::vector<int> ids;
    auto& list = m_pManager->GetPaneList();
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* pane = dynamic_cast<CTradePane*>(list.GetNext(pos));
        if (!pane || pane->GetKind() == CTradePane::kKindReport)
            continue;
        ids.push_back(pane->GetID());
        UINT flags = MF_STRING;
        if (pane->GetID() == m_pManager->GetCurrentPaneID())
            flags |= MF_CHECKED;
        menu.AppendMenu(flags, static_cast<UINT_PTR>(kCmdFirstPane + ids.size() - 1), pane->DisplayName().GetString());
    }
    if (m_pBar)
        m_pBar->SetPaneText(0, Text(kStrChooseService));
    CRect rc;
    m_service->GetWindowRect(&rc);
    const int chosen = static_cast<int>(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD | TPM_RIGHTALIGN |
                                                             TPM_BOTTOMALIGN, rc.right, rc.bottom, 0, m_hWnd, nullptr));
    if (chosen < static_cast<int>(kCmdFirstPane) || chosen >= static_cast<int>(kCmdFirstPane + ids.size()))
        return 0;
    return ids[static_cast<size_t>(chosen - kCmdFirstPane)];
}

BOOL CTradePaneSwitchWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCmdService:
        if (const int id = ChooseTradePane(); id > 0)
            SelectTradePane(id);
        return TRUE;
    case kCmdTrade:
        ToggleTradePane(kToggle);
        return TRUE;
    case kCmdReport:
        ToggleDockPane(kToggle, TRUE);
        return TRUE;
    default: return CXTPStatusBarPaneWnd::OnCommand(wParam, lParam);
    }
}

BOOL CTradePaneSwitchWnd::IsTradePaneSwitchShown() const {
    return m_pBar ? m_pBar->GetTradeSwitchMemory().shown != 0 : TRUE;
}

void CTradePaneSwitchWnd::ShowTradePaneSwitch(BOOL bShow, int group, BOOL bRememberReport) {
    if (!m_hWnd || !m_pBar)
        return;
    CMainStatusBar::TradeSwitchMemory& memory = m_pBar->GetTradeSwitchMemory();
    CXTPStatusBarPane* pane = m_pBar->FindPane(CMainStatusBar::kPaneTradeSwitch);
    if (group == 1 || group == 2) {
        if (group == 1) {
            m_bReportButtonHidden = bShow ? FALSE : TRUE;
            if (m_report && m_report->m_hWnd)
                m_report->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        } else {
            m_bTradeButtonsHidden = bShow ? FALSE : TRUE;
            for (CXTButton* button : {m_service.get(), m_trade.get()})
                if (button && button->m_hWnd)
                    button->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        }
        if (pane)
            pane->SetWidth(std::max(0, GetSwitchWidth() - (bShow ? 0 : kHideNarrowing)));
    } else if (group == 3) {
        memory.shown = bShow ? 1 : 0;
        EnableWindow(bShow);
        ShowWindow(bShow && GetSwitchWidth() > 0 ? SW_SHOWNA : SW_HIDE);
        if (pane)
            pane->SetWidth(bShow ? GetSwitchWidth() : 0);
    }
    m_pBar->UpdateStretchWidth();
    if (m_pManager) {
        CTradePane* report = m_pManager->FindTradePane(kTradeReportPaneId);
        if (bShow) {
            if (bRememberReport)
                m_pManager->SetReportShownFlag(report && m_pManager->IsPaneShown(report));
            m_pManager->SetReportBarDirection(memory.reportPaneDirection);
            m_pManager->SetOrderBarDirection(memory.tradePaneDirection);
            if (!memory.reportPaneWasHidden)
                ToggleDockPane(kShow, TRUE);
            if (!memory.tradePaneWasHidden)
                ToggleDockPane(kShow, FALSE);
        } else {
            memory.reportPaneDirection = m_pManager->GetReportBarDirection();
            memory.tradePaneDirection = m_pManager->GetOrderBarDirection();
            m_pManager->SetReportBarDirection(3);
            BOOL wasHidden = TRUE;
            if (!ToggleDockPane(kHide, TRUE, &wasHidden))
                wasHidden = TRUE;
            memory.reportPaneWasHidden = wasHidden ? 1 : 0;
            wasHidden = TRUE;
            if (!ToggleDockPane(kHide, FALSE, &wasHidden))
                wasHidden = TRUE;
            memory.tradePaneWasHidden = wasHidden ? 1 : 0;
            if (bRememberReport && m_pManager->GetReportShownFlag())
                ToggleDockPane(kShow, TRUE);
        }
    }
    m_pBar->Invalidate();
    m_pBar->RepaintControls();
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
}
