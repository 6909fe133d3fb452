// CMainFrame: bar and pane commands of the view menu that the frame answers
// itself: the status bar shown or hidden (59393), the next tab of the active
// pane frame (6261), the send-log command forwarded to the frame manager
// (12002), the items offered in every state, the bar controls whose pop-up
// closes when they run, and the small services the frame manager calls
// before a modal window (StopForModal, EndPageDialog) and for the message
// service's indicator.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/mainstatusbar.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/qvview.h"
#include "pages/modes/wizardsheet.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/modes/modedata.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxext.h"

namespace {

constexpr UINT kCmdCloseMessageBar = 9596;
// "The easy bar and the bookmark bar cannot both be hidden."
constexpr UINT kStrOneBarNeeded = 62962;

struct IdRange {
    UINT first, last;
    bool Has(UINT id) const { return id >= first && id <= last; }
};

// Offered in every state (their pop-ups and split buttons fill when they open).
constexpr IdRange kAlwaysEnabled[] = {
    {6150, 6150}, {5012, 5017}, {5031, 5040}, {7130, 7145}, {6286, 6286},
    {6290, 6290}, {6450, 6458}, {6257, 6260}, {6269, 6270},
};

// Bar controls whose pop-up closes when they run.
constexpr IdRange kClosePopupControls[] = {
    {5031, 5040}, {6257, 6260}, {6269, 6270}, {6286, 6286}, {6290, 6290}, {7101, 7102}, {7130, 7145},
};

CPageViewWnd* ActivePageView(CWnd* view) {
    auto* qv = dynamic_cast<CqvView*>(view);
    return qv ? dynamic_cast<CPageViewWnd*>(qv->GetChildWnd()) : nullptr;
}

} // namespace

BOOL CMainFrame::IsAlwaysEnabledCommand(UINT nID) {
    for (const IdRange& r : kAlwaysEnabled)
        if (r.Has(nID)) return TRUE;
    return FALSE;
}

BOOL CMainFrame::IsPopupClosingControl(UINT nID) {
    for (const IdRange& r : kClosePopupControls)
        if (r.Has(nID)) return TRUE;
    return FALSE;
}

void CMainFrame::OnToggleStatusBar() {
    if (!m_statusBar || !m_statusBar->m_hWnd) return;
    // (Its own style says whether it shows: the frame may not be shown yet.)
    m_statusBarVisible = (m_statusBar->GetStyle() & WS_VISIBLE) ? 0 : 1;
    m_statusBar->ShowWindow(m_statusBarVisible ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

// 6268: the easy bar shown or hidden. It may be hidden only while the
// bookmark bar shows, so that one of the two stays on the frame.
void CMainFrame::OnToggleEasyBar() {
    CXTPToolBar* easy = m_toolBars[kEasyBar];
    if (!easy) return;
    const BOOL bookmarksShown = m_bookmarkBar && m_bookmarkBar->IsVisible();
    if (bookmarksShown) {
        m_showEasyBar = m_showEasyBar ? 0 : 1;
    } else if (m_showEasyBar) {
        ShowMessageId(this, kStrOneBarNeeded, MB_OK | MB_ICONEXCLAMATION);
        return;
    } else {
        m_showEasyBar = 1;
    }
    easy->SetVisible(m_showEasyBar ? TRUE : FALSE);
    RecalcLayout();
}

void CMainFrame::OnUpdateToggleEasyBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_toolBars[kEasyBar] != nullptr);
    pCmdUI->SetCheck(m_showEasyBar ? 1 : 0);
}

void CMainFrame::OnUpdateToggleStatusBar(CCmdUI* pCmdUI) {
    const BOOL visible = m_statusBar && m_statusBar->m_hWnd && (m_statusBar->GetStyle() & WS_VISIBLE);
    pCmdUI->SetCheck(visible ? 1 : 0);
}

void CMainFrame::OnNextPaneTab() {
    CPageViewWnd* page = ActivePageView(GetActiveViewWnd());
    CPaneFrame* frame = page && page->GetSafeHwnd() ? page->GetActiveFrame() : nullptr;
    if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, kCmdFrameNextTab, 0);
}

void CMainFrame::OnSendLogCommand() {
    if (CWnd* mgr = GetFrameMgrWindow()) mgr->SendMessage(WM_COMMAND, kCmdSendLog, 0);
}

void CMainFrame::OnUpdateSendLogCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected() ? TRUE : FALSE); }

void CMainFrame::OnUpdateAccountTextCommand(CCmdUI* pCmdUI) {
    CUserSettings* settings = GetUserSettingStore();
    pCmdUI->Enable(settings && !settings->Name().IsEmpty() ? TRUE : FALSE);
}

BOOL CMainFrame::OnClosePopupControl(UINT, NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
    CXTPControl* control = nm ? nm->pControl : nullptr;
    if (!control || !IsPopupClosingControl(static_cast<UINT>(control->GetID()))) return FALSE;
    if (CXTPCommandBar* bar = control->GetParent()) bar->SetPopuped(FALSE);
    if (pResult) *pResult = 1;
    // Handled: the button only opens its pop-up, it runs no command.
    return TRUE;
}

void CMainFrame::StopForModal(BOOL bCancel) {
    if (m_messageBar && m_messageBar->GetSafeHwnd()) m_messageBar->SendMessage(WM_COMMAND, kCmdCloseMessageBar, 0);
    if (bCancel) CancelHostedDialog();
    if (m_autoPlayIndex != -1) KillAutoPlayTimer();
}

void CMainFrame::EndPageDialog() {
    if (m_autoPlayIndex != -1) KillAutoPlayTimer();
    if (CPageViewWnd* page = ActivePageView(GetActiveViewWnd()); page && page->GetSafeHwnd()) page->CloseModalDialog();
}

void CMainFrame::SetMessageServiceState() {
    if (!m_statusBar || !m_statusBar->m_hWnd) return;
    CString tip;
    int state = 0;
    m_statusBar->UpdateMessageServiceState(&tip, &state);
    m_msgServiceState = state;
    OnUpdateFrameTitle(TRUE);
}

LRESULT CMainFrame::OnBottomBarsChanged(WPARAM, LPARAM) {
    const auto shown = [](CControlBar* bar) { return bar && bar->GetSafeHwnd() && bar->IsWindowVisible(); };
    if (shown(m_newsBar) || shown(m_fillReportBar)) RecalcLayout();
    return 0;
}

LRESULT CMainFrame::OnPageWizardMessage(WPARAM wParam, LPARAM) {
    // The page wizard of one mode: on Finish a new blank page whose active
    // pane shows that mode with the wizard's settings.
    const int mode = static_cast<int>(wParam);
    if (mode < 1 || mode > kWizardModeCount) return 0;
    CPaneRecord chosen;
    CWizardPropertySheet sheet("", this, 1);
    sheet.SetChosenType(mode - 1);
    sheet.SetPane(nullptr);
    sheet.SetPaneRecord(&chosen);
    CWizardPage first;
    sheet.AddPage(&first);
    sheet.AddModePages(mode);
    if (qvDoModal(&sheet) != ID_WIZFINISH) return 0;
    if (!NewPageFromLayout("Blank", TRUE)) return 0;
    RefreshSymbolBars();
    CPageViewWnd* page = ActivePageView(GetActiveViewWnd());
    CPaneFrame* frame = page && page->GetSafeHwnd() ? page->GetActiveFrame() : nullptr;
    CPaneRecord* record = frame ? frame->GetActivePaneRecord() : nullptr;
    if (!record) return 0;
    sheet.SetPaneRecord(record);
    if (sheet.GetModeData(mode) && !sheet.Apply(mode)) return 0;
    if (CModeData* data = record->GetModeData(mode)) {
        data->Normalize();
        data->SetInit(1);
    }
    frame->SelectMode(mode, FALSE);
    return 0;
}

void CMainFrame::SetPageRotation(BOOL bOn) {
    CPageViewWnd* page = ActivePageView(GetActiveViewWnd());
    if (!page || !page->GetSafeHwnd()) return;
    const CPageSetRecord* set = page->GetPageSetRecord();
    if (bOn && set && set->m_nRotate && set->m_nRotateTimer > 0)
        page->SetTimer(kPageRotateTimer, static_cast<UINT>(set->m_nRotateTimer) * 1000u, nullptr);
    else
        page->KillTimer(kPageRotateTimer);
}

void CMainFrame::HideMessageBar() {
    if (m_messageBar && m_messageBar->GetSafeHwnd() && m_messageBar->IsWindowVisible())
        ShowControlBar(m_messageBar, FALSE, FALSE);
}

void CMainFrame::HideInspectorBar() {
    if (m_inspectorBar && m_inspectorBar->GetSafeHwnd() && m_inspectorBar->IsWindowVisible())
        ShowControlBar(m_inspectorBar, FALSE, FALSE);
}
