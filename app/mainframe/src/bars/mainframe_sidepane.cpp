// CMainFrame: the side pane at the left edge (pane 6704 of the help-pane
// manager): made with the bars, shown and hidden by commands 6255 (floating)
// and 6256 (docked), following the active document, its state kept in the
// frame's registry key, and the requests its pages send.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "info/htmlviewwnd.h"
#include "pages/view/qvview.h"
#include "app/mainframe/mainstatusbar.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "qvlog/qvlog.h"
#include "qvsymbol/qvsymbol.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "trade/orderentry/tradepanemanager.h"
#include "qvtrade/tradebar.h"
#include "win32/afxwin.h"

namespace {
constexpr int kFloatingMargin = 96;
constexpr int kTradePaneFirstId = 6600;          // order panes 6600-6619
constexpr UINT kMsgTradeReportRefresh = 0x563;   // (0, 0): the report refreshes

CTarvelPane* SidePaneOf(const CTarvelDockingPaneManager* manager) { return manager ? manager->GetSidePane() : nullptr; }

CPageViewWnd* PageViewOfView(CWnd* view) {
    auto* qv = dynamic_cast<CqvView*>(view);
    return qv ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(qv->GetChildWnd())) : nullptr;
}
} // namespace

CTarvelDockingPaneManager* CMainFrame::GetSidePaneManager() const {
    return dynamic_cast<CTarvelDockingPaneManager*>(m_helpPaneManager);
}

BOOL CMainFrame::CreateSidePane() {
    // The manager is installed on the frame now, in its place among the
    // frame's children; the pane and its dialog, hidden at start, are made
    // after the first paint (OnAfterFirstPaint) or by whatever asks for them
    // first. The pane's saved state is read when it is made.
    auto* manager = new CTarvelDockingPaneManager;
    m_helpPaneManager = manager;
    manager->SetPaneMadeHandler([this, manager](CTarvelPane& pane) {
        manager->SetClosable(FALSE);
        manager->ShowTabs(FALSE);
        if (m_sidePaneStateRead && !pane.m_suspended) pane.GetDialog().LoadState(&m_registry);
    });
    if (!manager->InstallSidePane(this, CTarvelDockingPaneManager::kTitleString)) {
        CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: the side pane is not made");
        return FALSE;
    }
    if (CXTPCommandBars* bars = GetCommandBars())
        if (CXTPImageManager* images = bars->GetImageManager()) {
            images->InternalAddRef();
            manager->SetImageManager(images);
        }
    return TRUE;
}

void CMainFrame::EnsureSidePane() {
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    if (!manager || !manager->IsSidePanePending()) return;
    if (!manager->MakeSidePane()) CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: the side pane is not made");
}

void CMainFrame::DestroySidePane() {
    if (auto* manager = GetSidePaneManager()) manager->DestroyAll();
    delete m_helpPaneManager;
    m_helpPaneManager = nullptr;
}

BOOL CMainFrame::IsHelpPaneShown() const {
    // (A pane not made yet is not shown, and asking does not make it.)
    const CTarvelDockingPaneManager* manager = GetSidePaneManager();
    return manager && manager->IsSidePaneShown();
}

void CMainFrame::UpdateSidePaneForUrl(const CString& address) {
    if (CTarvelDockingPaneManager* manager = GetSidePaneManager()) manager->OnDocumentChanged(address);
    // The active web page's own side menu comes back with it (only for the
    // address of that page: another page's address leaves its menu alone).
    auto* html = dynamic_cast<CHtmlViewWnd*>(PageWindowOfView(GetActiveViewWnd()));
    IPageDocument* doc = html && html->GetSafeHwnd() ? html->GetDocument() : nullptr;
    if (doc && doc->GetUrlText() == address && html->HasSideMenu()) {
        html->UpdateSidePaneMenu();
        html->UpdateSidePaneSecond();
    }
}

BOOL CMainFrame::SetSidePaneHelpData(int kind, const CString& text) {
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    return manager ? manager->SetHelpData(kind, text) : FALSE;
}

void CMainFrame::SetSidePaneFocusAllowed(BOOL bAllowed) {
    if (CTarvelDockingPaneManager* manager = GetSidePaneManager()) manager->SetFocusAllowed(bAllowed);
}

void CMainFrame::ShowSidePaneForPage(BOOL bShow) {
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    if (!manager) return;
    if (bShow)
        manager->DockSidePane();
    else
        manager->HideSidePane();
}

void CMainFrame::ToggleHelpPane(BOOL bDock) {
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    CTarvelPane* pane = SidePaneOf(manager);
    if (!pane) return;
    CTarvelPaneDlg& dialog = pane->GetDialog();
    dialog.SetCollapsed(dialog.IsCollapsed());
    if (dialog.GetSafeHwnd()) dialog.ShowWindow(SW_HIDE);
    if (IsHelpPaneShown()) {
        manager->SetShown(FALSE);
        manager->HideSidePane();
        return;
    }
    if (bDock) {
        if (dialog.GetSafeHwnd()) dialog.ShowWindow(SW_SHOWNA);
        manager->SetShown(TRUE);
        manager->DockSidePane();
        return;
    }
    manager->RestoreWidth();
    manager->SetShown(FALSE);
    CRect frame;
    GetWindowRect(&frame);
    manager->FloatSidePane(CRect(frame.left + 40, frame.top + kFloatingMargin, frame.left + 40 + pane->m_expandedWidth,
                                 frame.bottom - kFloatingMargin));
}

void CMainFrame::OnToggleHelpPaneCommand(UINT nID) { ToggleHelpPane(nID == 6256); }

void CMainFrame::OnUpdateToggleHelpPane(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetSidePaneManager() != nullptr);
    pCmdUI->SetCheck(IsHelpPaneShown() ? 1 : 0);
}

// The docking-pane notifications of the trade panes: a pane about to
// show gets its content (made for this frame when it has none); an activated
// report refreshes, an expanded order pane takes the keyboard, and no docked
// trade pane is dragged out of its place.
LRESULT CMainFrame::OnTradePaneNotify(WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    if (wParam == XTP_DPN_SHOWWINDOW) {
        auto* pane = dynamic_cast<CTradePane*>(reinterpret_cast<CXTPDockingPane*>(lParam));
        if (!pane) return 1;
        if (CWnd* content = pane->GetContentWnd(); content && content->GetSafeHwnd()) {
            CTradeBar* bar = pane->GetTradeBar();
            if (bar && bar->GetSafeHwnd()) {
                bar->Invalidate();
                bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            }
        } else if (pane->GetID() >= kTradePaneFirstId && pane->GetID() < kTradePaneFirstId + 20) {
            pane->RebuildContent(pane->GetTabbedContainer() ? static_cast<CWnd*>(pane->GetTabbedContainer()) : this,
                                 FALSE);
        }
        return 1;
    }
    if (wParam != XTP_DPN_ACTION) return 0;
    auto* action = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
    auto* pane = dynamic_cast<CTradePane*>(action->pPane);
    if (!pane) return 0;
    switch (action->action) {
    case xtpPaneActionActivated:
        if (pane->GetKind() == CTradePane::kKindReport)
            if (CWnd* content = pane->GetContentWnd(); content && content->GetSafeHwnd())
                content->SendMessage(kMsgTradeReportRefresh, 0, 0);
        return 0;
    case xtpPaneActionExpanded:
        if (pane->GetKind() == CTradePane::kKindTradeBar || pane->GetKind() == CTradePane::kKindWebTrade)
            if (CTradeBar* bar = pane->GetTradeBar(); bar && bar->GetSafeHwnd())
                if (CWnd* first = bar->GetDlgItem(IDC_VTBAR_SYMBOL)) first->SetFocus();
        return 0;
    case xtpPaneActionDragging:
        // A docked pane stays in its place (5085-5091 place it); a pane that
        // floats already is moved by its frame.
        if (pane->IsFloating()) return 0;
        action->bCancel = TRUE;
        return 1;
    default:
        return 0;
    }
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = OnTradePaneNotify(wParam, lParam);
    if (wParam != XTP_DPN_ACTION || !lParam) return result;
    auto* action = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    CTarvelPane* pane = SidePaneOf(manager);
    if (!pane || action->pPane != pane || pane->m_suspended) return result;
    switch (action->action) {
    case xtpPaneActionClosing:
    case xtpPaneActionClosed:
        manager->SetShown(FALSE);
        manager->OnPaneClosed();
        break;
    case xtpPaneActionDocking:
    case xtpPaneActionDocked:
        if (pane->GetDialog().GetSafeHwnd()) pane->GetDialog().ShowWindow(SW_SHOWNA);
        manager->SetShown(TRUE);
        RecalcLayout();
        break;
    case xtpPaneActionDragging: action->bCancel = TRUE; break;
    default: break;
    }
    return result;
}

void CMainFrame::OnSidePaneDocumentMessage() {
    CqvDoc* doc = GetActiveDoc();
    UpdateSidePaneForUrl(doc ? doc->GetUrlText() : CString());
}

void CMainFrame::DockHelpPaneOnce() {
    CTarvelDockingPaneManager* manager = GetSidePaneManager();
    if (!manager || !m_helpDocked || !m_statusBar || !m_statusBar->m_hWnd ||
        m_statusBar->GetScreenKind(m_currentScreen) != 1)
        return;
    m_helpDocked = 0;
    CqvDoc* doc = GetActiveDoc();
    const CString address = doc ? doc->GetUrlText() : CString();
    CPageUrl url;
    const int kind = url.Parse(address) && url.GetKind() == URL_HTTP ? 2 : 1;
    if (m_registry.LoadInt("Setting", "szTarvelHelpDocType", 0) != kind) return;
    manager->DockSidePane();
    manager->OnDocumentChanged(address);
}

LRESULT CMainFrame::OnSymbolToActiveView(WPARAM wParam, LPARAM) {
    if (CWnd* view = GetActiveViewWnd(); view && view->GetSafeHwnd()) view->SendMessage(kMsgPageSymbol, wParam, 0);
    return 1;
}

LRESULT CMainFrame::OnListToActiveView(WPARAM wParam, LPARAM) {
    auto* list = reinterpret_cast<CListID*>(wParam);
    CWnd* view = GetActiveViewWnd();
    CPageViewWnd* page = view ? PageViewOfView(view) : nullptr;
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    if (!list || !view || !pane) return 0;
    if (pane->GetCurrentModeNo() == 1 && list->GetType() == LISTTYPE_SPECIAL) return 1;
    view->SendMessage(kMsgPageSymbolList, wParam, 0);
    RefreshSymbolBars();
    return 1;
}
