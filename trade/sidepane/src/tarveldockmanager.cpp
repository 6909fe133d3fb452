// The side pane's docking manager and its container, floating window and
// auto-hide panel.
#include "trade/sidepane/tarveldockmanager.h"

#include "pages/records/pageurl.h"
#include "win32/afxwin.h"
#include "common/frame/monitorlist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kStrHideTip = 62917;   // the hide button's tip while the pane is shown
constexpr UINT kStrShowTip = 62920;   // its tip while the pane is auto-hidden
// Taken off the frame's height when the pane is made: a frame 800 high gives a pane of 704.
constexpr int kFrameHeightMargin = 96;
// The size that a later collapse with width -1 uses once ResizeSidePane has restored the pane.
constexpr int kRestoreSize = 22;

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Borders and splitter around a docked container's content.
int ContainerExtra(const CXTPDockingPaneManager* manager) {
    // Without a paint manager the splitter counts as 4, which makes the extra 6. Container width
    // is content width plus this extra, and the sizing code below converts between the two with
    // it.
    const int splitter = manager && manager->GetPaintManager() ? manager->GetPaintManager()->GetSplitterSize() : 4;
    return splitter + 2;
}

} // namespace

// ---- tabbed container ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CTarvelPaneTabbedContainer, CXTPDockingPaneTabbedContainer)

BEGIN_MESSAGE_MAP(CTarvelPaneTabbedContainer, CXTPDockingPaneTabbedContainer)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTarvelPaneTabbedContainer::CTarvelPaneTabbedContainer() = default;

int CTarvelPaneTabbedContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CXTPDockingPaneTabbedContainer::OnCreate(lpCreateStruct) == -1) return -1;
    // Needed for OnToolHitTest to be asked for the caption buttons' tips.
    EnableToolTips(TRUE);
    return 0;
}

void CTarvelPaneTabbedContainer::OnSize(UINT nType, int cx, int cy) {
    // Done before the base class lays out the container, so that the layout already sees the
    // caption option for the new width.
    UpdateCaption(cx);
    CXTPDockingPaneTabbedContainer::OnSize(nType, cx, cy);
}

// Switches the caption by width: with a collapsed width of 22 and an extra of 6 it is hidden up to
// a container width of 28 and shown from 29. A floating container keeps its caption at every
// width.
void CTarvelPaneTabbedContainer::UpdateCaption(int width) {
    auto* pane = dynamic_cast<CTarvelPane*>(GetSelected());
    if (!pane) return;
    const int extra = ContainerExtra(GetDockingPaneManager());
    const BOOL floating = IsFloatingContainer();
    // The caption shows while the pane is wider than its collapsed strip.
    const BOOL caption = floating || pane->m_collapsedWidth + extra < width;
    DWORD options = pane->GetOptions();
    // Only the caption bit changes; the pane's other options are carried over.
    options = caption ? (options & ~static_cast<DWORD>(xtpPaneNoCaption)) : (options | xtpPaneNoCaption);
    pane->SetOptions(options);
    // The pane gets the content width, held at 0 when the container is narrower than its borders.
    if (!floating) pane->OnSizeParent(std::max(0, width - extra));
}

// Decides from the selected pane's options and state. Without a CTarvelPane selected no button
// shows, and a button not named in the switch is visible.
BOOL CTarvelPaneTabbedContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) {
    auto* pane = dynamic_cast<CTarvelPane*>(GetSelected());
    if (!pane || !pButton) return FALSE;
    switch (pButton->GetID()) {
    case XTP_IDS_DOCKINGPANE_CLOSE:
        return !(pane->GetOptions() & xtpPaneNoHideable) && pane->m_closable && (pButton->GetState() & 1);
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
        return !(pane->GetOptions() & xtpPaneNoCloseable);
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: return IsPaneRestored();
    case XTP_IDS_DOCKINGPANE_RESTORE: return IsPaneMaximized();
    case kOptionButton: return (pane->GetOptions() & 16) != 0;
    default: return TRUE;
    }
}

// The caller's focus argument is dropped and the manager's setting used instead, so a document
// change that turned focus off cannot have it taken by a pane selection. Under another manager
// class the focus is not taken.
void CTarvelPaneTabbedContainer::SelectPane(CXTPDockingPane* pPane, BOOL) {
    auto* manager = dynamic_cast<CTarvelDockingPaneManager*>(GetDockingPaneManager());
    CXTPDockingPaneTabbedContainer::SelectPane(pPane, manager ? manager->IsFocusAllowed() : FALSE);
}

void CTarvelPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
    CXTPDockingPaneManager* manager = GetDockingPaneManager();
    // A slid-out pane is closed before the button acts, whichever button it is.
    if (manager) manager->CollapseExpanded();
    if (!pButton || pButton->GetID() != XTP_IDS_DOCKINGPANE_AUTOHIDE) {
        CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton);
        return;
    }
    auto* pane = dynamic_cast<CTarvelPane*>(GetSelected());
    if (!pane || !manager) return;
    if (IsFloatingContainer()) {
        // The floating window's hide button toggles the window; the
        // commands bring it back.
        if (auto* mini = dynamic_cast<CTarvelPaneMiniWnd*>(GetParent())) mini->ToggleShown();
        return;
    }
    // A pane that may close is hidden (auto-hidden: its strip takes no room).
    if (pane->m_closable) manager->HidePane(pane);
    // Sent straight to the site window and not through NotifyOwner, so m_quiet does not hold it
    // back. For a pane that is not closable this message is what the click amounts to. The struct
    // may live on the stack because SendMessage waits for the handler.
    XTP_DOCKINGPANE_ACTION action{xtpPaneActionClosing, pane, nullptr, xtpPaneDockLeft, FALSE};
    if (CWnd* site = manager->GetSite())
        site->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&action));
}

// Caption buttons are tested first, and points outside them go to the base class. The auto-hide
// button has two tips depending on the pane's state; the others use their id as the string id.
INT_PTR CTarvelPaneTabbedContainer::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CXTPDockingPaneCaptionButton* button = GetCaptionButton(i);
        if (!button || !button->GetRect().PtInRect(point)) continue;
        CString text;
        if (button->GetID() == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
            CXTPDockingPane* pane = GetSelected();
            text = LoadText(pane && pane->IsHidden() ? kStrShowTip : kStrHideTip);
        } else {
            text = LoadText(button->GetID());
        }
        // A button without a text gets no tip, and -1 is the value MFC takes as no hit.
        if (text.IsEmpty()) return -1;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = button->GetID();
            pTI->rect = button->GetRect();
            // uId holds a button id here, not a window handle, so the flag that says otherwise is
            // cleared.
            pTI->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
            // MFC releases lpszText with free, so the text has to be allocated this way. A pointer
            // into the local CString would be invalid after the return.
            pTI->lpszText = ::strdup(text.GetString());
        }
        return static_cast<INT_PTR>(button->GetID());
    }
    return CXTPDockingPaneTabbedContainer::OnToolHitTest(point, pTI);
}

// ---- floating window ------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTarvelPaneMiniWnd, CXTPDockingPaneMiniWnd)

void CTarvelPaneMiniWnd::ToggleShown() {
    if (!GetSafeHwnd()) return;
    if (IsWindowVisible()) {
        // The pane is closed with its window, so that the frame's commands
        // see it hidden and bring it back.
        auto* manager = dynamic_cast<CTarvelDockingPaneManager*>(GetDockingPaneManager());
        // Without the side pane's own manager there is no pane state to keep, and hiding the
        // window is enough.
        if (!manager) {
            ShowWindow(SW_HIDE);
            return;
        }
        // Records the choice for the current document kind, so that OnDocumentChanged does not
        // bring the pane back on its own.
        manager->SetShown(FALSE);
        manager->HideSidePane();
        return;
    }
    ShowInWorkArea();
}

// Shows the window without activating it and first lifts it if it lies below the monitor's work
// area. If no monitor is found, it is shown where it is.
void CTarvelPaneMiniWnd::ShowInWorkArea() {
    if (!GetSafeHwnd()) return;
    CRect rc;
    GetWindowRect(&rc);
    CMonitorList& monitors = CMonitorList::Instance();
    CRect work;
    const int monitor = monitors.MonitorOfWindow(m_hWnd);
    // Moved only when less than two pixels of its top would show. With a work area ending at 1040,
    // a window 300 high at top 1039 goes to 740, while one at 1038 stays. The horizontal position
    // is not changed.
    if (monitor >= 0 && monitors.GetMonitorWorkRect(monitor, work) && !(rc.top <= work.bottom - 2))
        rc.OffsetRect(0, work.bottom - rc.bottom);
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CTarvelPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneBase* pContainer) {
    CXTPDockingPaneMiniWnd::OnChildContainerChanged(pContainer);
    // Applied again after each change of the child container, once the base class has done its
    // part.
    SetSizingBorder(FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- auto-hide panel ------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTarvelPaneAutoHidePanel, CXTPDockingPaneAutoHidePanel)

BEGIN_MESSAGE_MAP(CTarvelPaneAutoHidePanel, CXTPDockingPaneAutoHidePanel)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentZero)
END_MESSAGE_MAP()

BOOL CTarvelPaneAutoHidePanel::HasActiveWindow() const { return GetExpandedPane() != nullptr; }

// Answers the frame's layout request without reducing lp->rect, so the space stays with the other
// windows.
LRESULT CTarvelPaneAutoHidePanel::OnSizeParentZero(WPARAM, LPARAM lParam) {
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp) return 0;
    // The slid-out window of an auto-hidden pane closes with every layout,
    // once it shows: the layout that sliding it out asks for runs before its
    // window is shown, and closing it then would pull the window away from
    // under the slide.
    if (CXTPDockingPane* expanded = GetExpandedPane()) {
        CXTPDockingPaneTabbedContainer* container = expanded->GetTabbedContainer();
        CWnd* slid = container && container->GetSafeHwnd() ? container->GetParent() : nullptr;
        if (slid && slid->IsWindowVisible())
            if (CXTPDockingPaneManager* manager = GetDockingPaneManager()) manager->CollapseExpanded();
    }
    // Auto-hidden panes leave no tab strip and take no room from the frame.
    CRect r(lp->rect);
    CRect rc;
    // The panel becomes a strip of zero thickness on its own edge: in a rectangle from 0,0 to
    // 800,600 a left panel gets 0,0 to 0,600.
    switch (GetDirection()) {
    case xtpPaneDockLeft: rc = CRect(r.left, r.top, r.left, r.bottom); break;
    case xtpPaneDockRight: rc = CRect(r.right, r.top, r.right, r.bottom); break;
    case xtpPaneDockTop: rc = CRect(r.left, r.top, r.right, r.top); break;
    default: rc = CRect(r.left, r.bottom, r.right, r.bottom); break;
    }
    // hDWP is null when the layout is merely calculated; the window is then left alone.
    if (lp->hDWP) {
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(SW_HIDE);
    }
    return 0;
}

// ---- manager ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTarvelDockingPaneManager, CXTPDockingPaneManager)

CTarvelDockingPaneManager::CTarvelDockingPaneManager() = default;

// The panes are destroyed here, while virtual calls such as NotifyOwner still reach this class. In
// the base destructor they would not.
CTarvelDockingPaneManager::~CTarvelDockingPaneManager() { DestroyAll(); }

// Supplies this program's classes for the four pane types, which the dynamic_casts in this file
// rely on. Lack of memory gives null instead of an exception.
CXTPDockingPaneBase* CTarvelDockingPaneManager::OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) {
    switch (type) {
    case xtpPaneTypeDockingPane: return new (std::nothrow) CTarvelPane;
    case xtpPaneTypeTabbedContainer: return new (std::nothrow) CTarvelPaneTabbedContainer;
    case xtpPaneTypeMiniWnd: return new (std::nothrow) CTarvelPaneMiniWnd;
    case xtpPaneTypeAutoHidePanel: return new (std::nothrow) CTarvelPaneAutoHidePanel;
    default: return CXTPDockingPaneManager::OnCreatePane(type, pLayout);
    }
}

// While m_quiet is set, action notices are dropped and answered with 0; other codes still reach
// the owner.
LRESULT CTarvelDockingPaneManager::NotifyOwner(UINT nCode, LPARAM lParam) {
    // What the program does to the pane is not a user's action.
    if (m_quiet && nCode == XTP_DPN_ACTION) return 0;
    return CXTPDockingPaneManager::NotifyOwner(nCode, lParam);
}

// The pane is made at the first call that needs it, so even this const getter can create windows.
// The result is null if nothing was installed or the making failed.
CTarvelPane* CTarvelDockingPaneManager::GetSidePane() const {
    if (m_pendingFrame) const_cast<CTarvelDockingPaneManager*>(this)->MakeSidePane();
    return dynamic_cast<CTarvelPane*>(FindPane(kPaneId));
}

CTarvelPaneDlg* CTarvelDockingPaneManager::GetDialog() const {
    CTarvelPane* pane = GetSidePane();
    return pane ? &pane->GetDialog() : nullptr;
}

BOOL CTarvelDockingPaneManager::CreateSidePane(CWnd* pFrame, UINT titleId) {
    return InstallSidePane(pFrame, titleId) && MakeSidePane();
}

// Prepares docking on the frame but leaves the pane itself to MakeSidePane. The frame pointer is
// kept until then, so the CWnd object must live that long.
BOOL CTarvelDockingPaneManager::InstallSidePane(CWnd* pFrame, UINT titleId) {
    if (!pFrame || !pFrame->GetSafeHwnd()) return FALSE;
    // FindPane is used because GetSidePane would make a pending pane right here.
    if (FindPane(kPaneId) || m_pendingFrame) return FALSE;   // one side pane
    if (!GetSafeHwnd() && !InstallDockingPanes(pFrame)) return FALSE;
    SetCustomTheme(new CXTPDockingPaneOffice2003Theme);
    SetThemedFloatingFrames(TRUE);
    m_pendingFrame = pFrame;
    m_pendingTitle = titleId;
    return TRUE;
}

BOOL CTarvelDockingPaneManager::MakeSidePane() {
    CWnd* pFrame = m_pendingFrame;
    // With nothing pending the answer is whether the pane already exists, so repeated calls do no
    // harm.
    if (!pFrame) return FindPane(kPaneId) != nullptr;
    // Cleared first: what the making asks of the pane finds it being made.
    m_pendingFrame = nullptr;
    const UINT titleId = m_pendingTitle;
    // The pending frame is already cleared, so a frame whose window is gone is not tried again.
    if (!pFrame->GetSafeHwnd()) return FALSE;
    // The frame's height sets that of the pane, with 40 as the least: a frame less than 136 high
    // gives 40.
    CRect frame;
    pFrame->GetWindowRect(&frame);
    // Holds back action notices until the method returns, including those from closing the pane at
    // the end.
    Quiet quiet(this);
    auto* pane = dynamic_cast<CTarvelPane*>(
        CreatePane(kPaneId, CRect(0, 0, kExpandedWidth, std::max<int>(frame.Height() - kFrameHeightMargin, 40)),
                   xtpPaneDockLeft));
    if (!pane) return FALSE;
    pane->SetTitle(LoadText(titleId));
    pane->m_expandedWidth = kExpandedWidth;
    pane->m_suspended = FALSE;
    pane->SetOptions(kPaneOptions);
    CTarvelPaneDlg& dialog = pane->GetDialog();
    if (!dialog.CreateIn(pFrame)) {
        DestroyPane(pane);   // no pane without its dialog
        return FALSE;
    }
    dialog.SetManager(this);
    pane->Attach(&dialog);
    // The pane starts closed; docking, floating or a document change brings it up.
    ClosePane(pane);
    // Called last, when dialog and manager are connected, so the callback can use the pane fully.
    // GetSidePane finds it at this point and does not start another making.
    if (m_onPaneMade) m_onPaneMade(*pane);
    return TRUE;
}

// A missing pane counts as hidden. Asking this makes a pending pane, which IsSidePaneShown avoids
// by testing m_pendingFrame first.
BOOL CTarvelDockingPaneManager::IsHiddenOrClosed() const {
    CTarvelPane* pane = GetSidePane();
    return !pane || pane->IsHidden() || pane->IsClosed();
}

BOOL CTarvelDockingPaneManager::IsSidePaneShown() const {
    return !m_pendingFrame && GetSidePane() && !IsHiddenOrClosed();   // a pane not made yet is not shown
}

void CTarvelDockingPaneManager::DockSidePane() {
    CTarvelPane* pane = GetSidePane();
    if (!pane || !IsHiddenOrClosed()) return;
    Quiet quiet(this);
    DockPane(pane, xtpPaneDockLeft, nullptr);
}

// An auto-hidden pane is closed as well, since only a closed one returns early.
void CTarvelDockingPaneManager::HideSidePane() {
    CTarvelPane* pane = GetSidePane();
    if (!pane || pane->IsClosed()) return;
    Quiet quiet(this);
    ClosePane(pane);
}

// Remembers whether this call did the hiding. It pairs with one RestoreAfterScreen: a second call
// in between finds the pane closed and sets the flag to FALSE.
void CTarvelDockingPaneManager::HideForScreen() {
    m_hiddenForScreen = IsSidePaneShown();
    if (m_hiddenForScreen) HideSidePane();
}

void CTarvelDockingPaneManager::RestoreAfterScreen() {
    CTarvelPane* pane = GetSidePane();
    const BOOL again = m_hiddenForScreen;
    // The flag is used up even if nothing is restored, so a later call cannot reopen the pane by
    // an old state. A pane that was shown again in the meantime is left as it is.
    m_hiddenForScreen = FALSE;
    if (!again || !pane || !pane->IsClosed()) return;
    Quiet quiet(this);
    ShowPane(pane, FALSE);
}

void CTarvelDockingPaneManager::FloatSidePane(const CRect& rc) {
    CTarvelPane* pane = GetSidePane();
    if (!pane || pane->IsFloating()) return;
    Quiet quiet(this);
    // A closed pane that has floated before is shown again in its old place, and rc is ignored. If
    // it comes back in another state, the code goes on and floats it at rc.
    if (pane->IsClosed() && pane->GetState() == CXTPDockingPane::stateClosed && m_floatedOnce) {
        ShowPane(pane, FALSE);
        if (pane->IsFloating()) {
            // Where it floated last may lie below the work area now.
            KeepFloatingInWorkArea();
            return;
        }
    }
    FloatPane(pane, rc);
    // Takes the actual state, so a failed attempt does not count as having floated.
    m_floatedOnce = pane->IsFloating();
    KeepFloatingInWorkArea();
}

void CTarvelDockingPaneManager::KeepFloatingInWorkArea() {
    CTarvelPane* pane = GetSidePane();
    if (!pane || !pane->IsFloating()) return;
    if (auto* mini = dynamic_cast<CTarvelPaneMiniWnd*>(pane->GetMiniWnd())) mini->ShowInWorkArea();
}

// Chooses page, tab order and visibility for the new document. A web document shows the help page,
// and the pane is visible only if the address holds the marker; for other documents the page and
// the visibility last recorded are brought back.
void CTarvelDockingPaneManager::OnDocumentChanged(const CString& address) {
    CTarvelPane* pane = GetSidePane();
    if (!pane) return;
    CTarvelPaneDlg& dialog = pane->GetDialog();
    const BOOL marker = !address.IsEmpty() && address.Find(kHelpMarker) >= 0;
    CPageUrl url;
    m_documentKind = url.Parse(address) && url.GetKind() == URL_HTTP ? kKindWeb : kKindPage;
    // Cleared before pages and panes are switched, because SelectPane reads it to decide about the
    // focus.
    m_focusAllowed = FALSE;
    Quiet quiet(this);
    if (m_documentKind == kKindWeb) {
        dialog.SelectPage(CTarvelPaneDlg::kPageHelp);
        SetTabOrderForKind(kKindWeb);
        if (dialog.GetSafeHwnd()) dialog.ShowWindow(SW_SHOWNA);
        if (!marker) {
            HidePane(pane);
            // A pane that could not auto-hide (floating) closes instead.
            if (!IsHiddenOrClosed()) ClosePane(pane);
        } else if (IsHiddenOrClosed()) {
            DockPane(pane, xtpPaneDockLeft, nullptr);
        }
        return;
    }
    // The first document of a kind records page 0 and leaves the dialog's page alone; later ones
    // return to the recorded page.
    auto page = m_currentPage.find(m_documentKind);
    if (page == m_currentPage.end())
        m_currentPage[m_documentKind] = 0;
    else
        dialog.SelectPage(page->second);
    SetTabOrderForKind(kKindPage);
    // Three cases: with no recorded choice the pane is hidden, with TRUE it is docked if it is not
    // showing, and with FALSE it is hidden if it is.
    auto shown = m_shown.find(m_documentKind);
    if (shown == m_shown.end()) {
        if (!pane->IsHidden()) HidePane(pane);
        // A pane that could not auto-hide (floating) closes instead.
        if (!IsHiddenOrClosed()) ClosePane(pane);
    } else if (shown->second) {
        if (IsHiddenOrClosed()) {
            SetShown(TRUE);
            if (dialog.GetSafeHwnd()) dialog.ShowWindow(SW_SHOWNA);
            DockPane(pane, xtpPaneDockLeft, nullptr);
        }
    } else if (!IsHiddenOrClosed()) {
        HidePane(pane);
        if (!IsHiddenOrClosed()) ClosePane(pane);
    }
}

BOOL CTarvelDockingPaneManager::SetHelpData(int kind, const CString& text) {
    CTarvelPaneDlg* dialog = GetDialog();
    if (!dialog) return FALSE;
    // When another page is showing, help data is accepted only for a web document. The dialog then
    // switches to the help page and its old content is cleared before the new data goes in.
    if (dialog->GetCurrentPage() != CTarvelPaneDlg::kPageHelp) {
        if (m_documentKind != kKindWeb) return FALSE;
        dialog->SelectPage(CTarvelPaneDlg::kPageHelp);
        dialog->ClearPages();
    }
    const BOOL result = dialog->SetHelpData(kind, text);
    Quiet quiet(this);
    CTarvelPane* pane = GetSidePane();
    // The result steers the pane: data that was taken brings it up, refused data hides it, or
    // closes it if it is still showing after Hide.
    if (result) {
        if (IsHiddenOrClosed()) DockPane(pane, xtpPaneDockLeft, nullptr);
    } else if (!IsHiddenOrClosed()) {
        pane->Hide();
        if (!IsHiddenOrClosed()) ClosePane(pane);
    }
    return result;
}

// After a call with TRUE on an ordinary document, each kind recorded so far except the web kind
// has TRUE. A call on a web document changes the web entry alone.
void CTarvelDockingPaneManager::SetShown(BOOL bShown) {
    m_shown[m_documentKind] = bShown ? TRUE : FALSE;
    if (m_documentKind == kKindWeb) return;
    // Every kind but the web document shares one choice.
    for (auto& entry : m_shown)
        if (entry.first != kKindWeb) entry.second = bShown ? TRUE : FALSE;
}

// Gives -1 when no choice is recorded, otherwise 1 for shown and 0 for hidden; a caller must not
// treat the result as a plain BOOL.
int CTarvelDockingPaneManager::GetShownOfKind(int kind) const {
    auto it = m_shown.find(kind);
    return it == m_shown.end() ? -1 : (it->second ? 1 : 0);
}

void CTarvelDockingPaneManager::SetCurrentPageOfKind(int pageId) { m_currentPage[m_documentKind] = pageId; }

int CTarvelDockingPaneManager::GetCurrentPageOfKind(int kind) const {
    auto it = m_currentPage.find(kind);
    return it == m_currentPage.end() ? -1 : it->second;
}

void CTarvelDockingPaneManager::ShowTabs(BOOL bShow) {
    if (CTarvelPaneDlg* dialog = GetDialog()) dialog->ShowTabs(bShow);
}

void CTarvelDockingPaneManager::SetClosable(BOOL bClosable) {
    if (CTarvelPane* pane = GetSidePane()) {
        pane->m_closable = bClosable ? TRUE : FALSE;
        // The layout is run again because the visibility of the close button depends on
        // m_closable.
        if (CXTPDockingPaneTabbedContainer* c = pane->GetTabbedContainer()) c->Relayout();
    }
}

void CTarvelDockingPaneManager::RefreshFonts() {
    if (CTarvelPaneDlg* dialog = GetDialog()) dialog->RefreshFonts();
}

// A web document gets the symbol and help tabs; other kinds get symbol, list, indicator and
// favorite, without help.
void CTarvelDockingPaneManager::SetTabOrderForKind(int kind) {
    CTarvelPaneDlg* dialog = GetDialog();
    if (!dialog) return;
    if (kind == kKindWeb)
        dialog->SetTabOrder({CTarvelPaneDlg::kPageSymbol, CTarvelPaneDlg::kPageHelp});
    else
        dialog->SetTabOrder({CTarvelPaneDlg::kPageSymbol, CTarvelPaneDlg::kPageList, CTarvelPaneDlg::kPageIndicator,
                             CTarvelPaneDlg::kPageFavorite});
}

// Collapses the docked pane to a content width or restores it. Without bRestore it can only shrink
// the pane, and a width of -1 stands for m_collapseSize. A floating, closed or auto-hidden pane is
// left alone.
void CTarvelDockingPaneManager::ResizeSidePane(int width, BOOL bRestore) {
    CTarvelPane* pane = GetSidePane();
    if (!pane || !pane->IsDocked()) return;
    auto* container = dynamic_cast<CTarvelPaneTabbedContainer*>(pane->GetTabbedContainer());
    if (!container || !container->GetSafeHwnd() || container->IsFloatingContainer()) return;
    CRect r;
    container->GetWindowRect(&r);
    const int extra = ContainerExtra(this);
    // Content width: a container 206 wide with an extra of 6 gives 200.
    const int current = std::max(0, r.Width() - extra);
    // The rectangle before the collapse is kept, as a later restore takes its width from it.
    if (!bRestore && width < current) container->m_savedRect = r;
    int newWidth = 0;
    if (bRestore) {
        m_collapseSize = kRestoreSize;
        // If no rectangle was saved, this is not positive and the pane's expanded width is used
        // instead.
        const int saved = container->m_savedRect.Width() - extra;
        newWidth = saved > 0 ? saved : pane->m_expandedWidth;
    } else {
        if (width == -1) width = m_collapseSize;
        if (width >= current) return;
        m_collapseSize = width;
        newWidth = width;
    }
    CSize size = pane->GetDockedSize();
    // The same number is a width for a pane docked left or right and a height for one docked at
    // the top or bottom.
    const XTPDockingPaneDirection direction = GetPaneDirection(pane);
    if (direction == xtpPaneDockLeft || direction == xtpPaneDockRight)
        size.cx = newWidth;
    else
        size.cy = newWidth;
    pane->SetDockedSize(size);
    // Set before the strip is resized, so that UpdateCaption compares the new container width with
    // the new collapsed width. At exactly newWidth + extra the caption is hidden.
    if (!bRestore) pane->m_collapsedWidth = newWidth;
    SetStripThickness(container, newWidth + extra, TRUE);
}

// Widens the pane to its expanded width and leaves a wider one alone. For a pane that is not
// docked only the stored docked size changes, which counts when it is docked next.
void CTarvelDockingPaneManager::RestoreWidth() {
    CTarvelPane* pane = GetSidePane();
    if (!pane) return;
    CXTPDockingPaneTabbedContainer* container = pane->IsDocked() ? pane->GetTabbedContainer() : nullptr;
    const int extra = ContainerExtra(this);
    const int width = container ? GetStripThickness(container) - extra : pane->GetDockedSize().cx;
    if (width > pane->m_expandedWidth) return;
    CSize size = pane->GetDockedSize();
    size.cx = pane->m_expandedWidth;
    pane->SetDockedSize(size);
    if (container) SetStripThickness(container, pane->m_expandedWidth + extra, TRUE);
}

// For a pane that is not closable, a close request is turned into a click on the dialog's arrow
// button. A closable pane needs nothing here.
void CTarvelDockingPaneManager::OnPaneClosed() {
    CTarvelPane* pane = GetSidePane();
    if (!pane || pane->m_closable) return;
    CTarvelPaneDlg& dialog = pane->GetDialog();
    if (dialog.GetSafeHwnd()) dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CTarvelPaneDlg::kArrowId, BN_CLICKED), 0);
}
