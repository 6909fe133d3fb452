// Frame windows: CFrameWnd, CMDIFrameWnd, CMDIChildWnd.
#include "core/wndcore.h"
#include "mfc/afximpl.h"
#include "win32/afxext.h"
#include "win32/app.h"
#include "win32/doc.h"
#include "win32/frame.h"
#include "win32/preview.h"
#include "win32/view.h"

using namespace win32ui;

namespace {

// Gives the extent between two edges. An origin of CW_USEDEFAULT passes through unchanged, so
// rectDefault asks the system for both position and size. Subtracting would overflow there, as
// CW_USEDEFAULT is the smallest int. Otherwise it is plain difference: Span(10, 110) is 100.
int Span(int from, int to) {
    if (from == CW_USEDEFAULT) return CW_USEDEFAULT;
    return static_cast<int>(static_cast<long long>(to) - from);
}

// Cuts a resource string at its first newline: "Editor\nText" gives "Editor". A string without a
// newline comes back whole, and one that starts with a newline gives an empty string.
CString FirstPart(const CString& s) {
    int n = s.Find('\n');
    return n < 0 ? s : s.Left(n);
}

} // namespace

BOOL AfxLoadString(UINT nID, CString& text) { return text.LoadString(nID); }

// ----------------------------------------------------------------------------
// CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() { AddFrameWnd(this); }

// Pairs with AddFrameWnd in the constructor, so a frame object is registered from construction to
// deletion, whether or not its window was ever made.
CFrameWnd::~CFrameWnd() { RemoveFrameWnd(this); }

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    if (lpszMenuName) hMenu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);  // none without the resources layer
    // Set before CreateEx, since handlers that run during creation can already build a caption
    // from m_strTitle.
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, Span(rect.left, rect.right),
                  Span(rect.top, rect.bottom), pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, hMenu, pContext)) {
        // No window took over the menu, so it is freed here. Just the local handle is used: a
        // failed creation can already have run PostNcDestroy, which deletes this object.
        if (hMenu) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// One resource ID serves for the caption string, the menu and the accelerator table. A missing
// string leaves m_strTitle as it was, and the result of LoadAccelTable is not checked, so a frame
// without accelerators still loads.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString full;
    if (AfxLoadString(nIDResource, full)) m_strTitle = FirstPart(full);
    // Create assigns m_strTitle from the name it is given, so it gets a copy here and not a
    // pointer into the very string being assigned.
    CString title = m_strTitle;
    if (!Create(nullptr, title.GetString(), dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0, pContext))
        return FALSE;  // the frame has deleted itself
    // OnUpdateFrameMenu falls back to this handle, so it is taken while the window still carries
    // the menu it was created with.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // With a context, the initial update is left to the caller; InitialUpdateFrame sends the same
    // message. Sending it here as well would initialise the views twice.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// The table is loaded once per frame. A second call returns FALSE and keeps the first table, even
// when the new name is valid.
BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    if (m_hAccelTable) return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDFRAMEORVIEW;
    // A caption that shows a document puts the document's name first, unless a derived class
    // clears the flag after this call.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// Common to CFrameWnd and CMDIChildWnd, which find their context in different places. The client
// comes before RecalcLayout so that there is a pane to size. The idle message is posted, not sent,
// and so arrives after creation, when a derived class has had time to make its status bar.
// Returning -1 makes the window creation fail.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!OnCreateClient(lpcs, pContext)) return -1;
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

// A frame without a context or a view class is valid and succeeds with no client window. It fails
// just when a view was asked for and could not be made.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
    }
    return TRUE;
}

// Makes the view from its runtime class, with an empty rectangle because RecalcLayout sizes it
// later. An object that is not a CWnd is deleted here; one whose Create failed must not be, as it
// has already gone.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(obj);
    if (!pView) {
        delete obj;
        return nullptr;
    }
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;  // the view has deleted itself
    // The view draws its own sunken edge, so the frame drops the one set in PreCreateWindow to
    // avoid a double border. SWP_FRAMECHANGED makes the system apply the new style to the existing
    // window.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

// While the old view is told of its deactivation the frame has no active view, so code called from
// there does not find the old one through GetActiveView. bNotify governs the notice to the new
// view alone; the old one is told in either case. Passing null clears the active view.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    m_pViewActive = nullptr;
    if (pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* v = GetActiveView();
    return v ? v->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving child windows can send size messages that lead back here. The flag turns such nested
    // calls into no-ops, so one pass finishes before another can begin.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    // The ID range 0 to 0xFFFF takes in the frame's bars; the pane with AFX_IDW_PANE_FIRST gets
    // the space they leave, less m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// With -1 the frame picks the command itself: a hidden frame is shown normally and a minimized one
// restored. A frame that is visible and not minimized keeps -1, and then nothing at all is done,
// not even raising it. Child frames are shown but not made the active top-level window.
void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (nCmdShow != SW_HIDE && !(GetStyle() & WS_CHILD)) {
            ::BringWindowToTop(m_hWnd);
            ::SetActiveWindow(m_hWnd);
        }
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* w = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (w && w->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(w);
            // Set without notice because the view has not had its initial update yet. The
            // activation notice follows below, once the views are initialised and the frame is
            // shown.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        HWND self = m_hWnd;
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        // A view's initial update may close the frame. The handle was saved beforehand because
        // this object may then be deleted, and no member can be read to find out.
        if (!::IsWindow(self)) return;
        if (pView) pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        // The first frame, shown before the application has a main window, uses the start-up show
        // command. Resetting it to -1 means it is used once; later frames let ActivateFrame
        // choose.
        if (app && !app->m_pMainWnd) {
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// Frames without FWS_ADDTOTITLE keep the caption they have. A null name passed on means that the
// caption is m_strTitle alone.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle().GetString());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// With m_strTitle "Editor", document "a.txt" and m_nWindow 2, the caption is "a.txt:2 - Editor"
// under FWS_PREFIXTITLE and "Editor - a.txt:2" without it. The number is left out when m_nWindow
// is zero or less.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
    CString text;
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName) {
            text = lpszDocName;
            if (m_nWindow > 0) text.AppendFormat(":%d", m_nWindow);
            text += " - ";
        }
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName) {
            text += " - ";
            text += lpszDocName;
            if (m_nWindow > 0) text.AppendFormat(":%d", m_nWindow);
        }
    }
    CString cur;
    GetWindowText(cur);
    // This also runs from idle updates, so an unchanged caption is not set again, which would
    // repaint the title bar for nothing.
    if (cur != text) SetWindowText(text.GetString());
}

// A null argument means the default menu. If that is null too, the present menu stays. The
// comparison spares a redraw of the menu bar when the right menu is already in place.
void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    CString s;
    rMessage.Empty();
    if (AfxLoadString(nID, s)) rMessage = FirstPart(s);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText)); }
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

// The state object carries the menu and the hidden bars from entry to exit, so the same one must
// be given to both calls. Testing m_bPreviewMode keeps a repeated call from overwriting or
// replaying what was saved.
void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (pState && bPreview && !m_bPreviewMode) {
        // The menu and the bars give way to the preview's own tool bar.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu) ::SetMenu(m_hWnd, nullptr);
        pState->hiddenBars.clear();
        for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
            UINT id = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(child)));
            // The panes stay, and bars that are already hidden are not recorded; otherwise leaving
            // the preview would show bars the user had turned off.
            if (id == AFX_IDW_PANE_FIRST || id == AFX_IDW_PANE_SAVE || !::IsWindowVisible(child)) continue;
            pState->hiddenBars.push_back(child);
        }
        // Hiding waits until the walk is over, as ShowWindow runs handlers that could change the
        // sibling order being followed.
        for (HWND bar : pState->hiddenBars) ::ShowWindow(bar, SW_HIDE);
    } else if (pState && !bPreview && m_bPreviewMode) {
        if (pState->hMenu) ::SetMenu(m_hWnd, pState->hMenu);
        pState->hMenu = nullptr;
        // A bar may have been destroyed during the preview, so each saved handle is tested before
        // use. Showing without activation leaves the focus where it is.
        for (HWND bar : pState->hiddenBars)
            if (::IsWindow(bar)) ::ShowWindow(bar, SW_SHOWNOACTIVATE);
        pState->hiddenBars.clear();
    }
    m_bPreviewMode = bPreview;
    if (m_hWnd) RecalcLayout();
}

// Calls nest: the first Begin disables the frame and the matching last End enables it. After two
// Begins, one End leaves the count at 1 and the frame still disabled. An End without a Begin is
// ignored, so the count never goes below zero.
void CFrameWnd::BeginModalState() {
    if (m_cModalStack++ == 0) EnableWindow(FALSE);
}

void CFrameWnd::EndModalState() {
    if (m_cModalStack > 0 && --m_cModalStack == 0) EnableWindow(TRUE);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view first (it passes on to its document and template), then
    // the frame itself, then the application.
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    if (app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

// The object dies with its window, so frames must be allocated with new. Code that may destroy the
// window has to keep what it needs in locals, as OnClose does with its handle.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() { CWnd::OnDestroy(); }

void CFrameWnd::OnClose() {
    HWND self = m_hWnd;
    CDocument* pDocument = GetActiveDocument();
    // The document can refuse, for instance when the user cancels saving; nothing has been changed
    // at this point.
    if (pDocument && !pDocument->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Without a document of its own, the main frame has asked nobody yet, so all open
        // documents are asked here. With one, CanCloseFrame above has already done the asking for
        // it.
        if (!pDocument && !app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents can destroy this very frame; the saved handle tells without
        // touching a member.
        if (!::IsWindow(self)) return;
        if (!app->m_pMainWnd) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    // Looks for a view of the document in another frame. If there is none, this is the document's
    // last frame, so the document is closed and takes over from DestroyWindow. Otherwise
    // PreCloseFrame lets it prepare for losing this frame, and just the window goes.
    if (pDocument && pDocument->m_bAutoDelete) {
        bool other = false;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos) {
            CView* v = pDocument->GetNextView(pos);
            if (v->GetParentFrame() != this) {
                other = true;
                break;
            }
        }
        if (!other) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, and laying out in it would squeeze the panes to
    // nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// A frame with no view of its own asks GetActiveFrame, which for an MDI frame gives the active
// child, so the child's view is told. Passing the same view as new and old marks a change of frame
// activation, not a switch between views. OnActivateFrame is sent on deactivation and for
// minimized frames too.
void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* pActiveView = GetActiveView();
    if (!pActiveView) {
        CFrameWnd* f = GetActiveFrame();
        if (f) pActiveView = f->GetActiveView();
    }
    if (pActiveView) {
        if (nState != WA_INACTIVE && !bMinimized) pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

// Updates the items just before the pop-up is shown, by sending each command through DoUpdate. The
// system menu is left alone.
void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A pop-up: updated by its first item's command, never disabled for lack of a handler.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            // The pop-up takes the ID of its first item. It is skipped if that item is a separator
            // (0) or itself a pop-up (-1), as neither gives a command to route.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // An item without a handler is greyed only if m_bAutoMenuEnable is set and its ID is
            // below 0xF000. IDs from there up include the system commands, which are not handled
            // through message maps.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        UINT count = static_cast<UINT>(pMenu->GetMenuItemCount());
        if (count < state.m_nIndexMax) {  // the update removed items
            // Steps back so that no item is missed. If item 2 of five removes itself, the count is
            // 4, the index becomes 1 and the loop's increment returns to 2, where the next item
            // now stands. At index 0 the unsigned value wraps and the increment brings it back to
            // 0. Items that still carry the ID just updated are passed over. An update that adds
            // items simply raises the limit.
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    // Reporting the background as erased avoids a flash before the view paints over it.
    if (m_pViewActive) return TRUE;  // the view draws itself
    return CWnd::OnEraseBkgnd(pDC);
}

// Other code sets flags to ask for work, which is done here together, so several requests for the
// same thing cost one update. Clearing the flags keeps the next idle pass from repeating it.
LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
    m_nIdleFlags = 0;
    return 0;
}

// Text in lParam wins over a string ID in wParam; with neither, the bar is cleared. Text is passed
// as a bare pointer, so that form must be sent and not posted: the caller's buffer need not
// outlive the call.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    CWnd* bar = GetMessageBar();
    if (!bar) return 0;
    CString text;
    if (lParam)
        text = reinterpret_cast<LPCSTR>(lParam);
    else if (wParam)
        GetMessageString(static_cast<UINT>(wParam), text);
    bar->SetWindowText(text.GetString());
    return 0;
}

BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* app = AfxGetApp();
    // Just the main frame asks about unsaved documents, so the user is not asked again by each
    // further frame; the others agree at once.
    return app && app->m_pMainWnd == this ? app->SaveAllModified() : TRUE;
}

// Control bars are looked up first, then any descendant window with the command's ID, so the
// command ID must equal the bar's window ID. If neither is found, routing goes on and another
// handler may update the item.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    if (CControlBar* controlBar = GetControlBar(pCmdUI->m_nID)) {
        pCmdUI->SetCheck(controlBar->IsVisible() ? 1 : 0);
        return;
    }
    CWnd* bar = GetDescendantWindow(static_cast<int>(pCmdUI->m_nID), TRUE);
    if (bar) {
        pCmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

// ----------------------------------------------------------------------------
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    CMenu* pMenu = nullptr;
    if (HMENU bar = ::GetMenu(m_hWnd)) {
        HMENU popup = GetWindowMenuPopup(bar);
        if (popup) pMenu = CMenu::FromHandle(popup);
    }
    return CreateClient(lpcs, pMenu);
}

// The client window has the ID of the first pane, so RecalcLayout sizes it like a view; it starts
// empty for that reason. The system adds the list of open children to pWindowMenu, which may be
// null, and numbers them from AFX_IDM_FIRST_MDICHILD.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
    CLIENTCREATESTRUCT ccs{pWindowMenu ? static_cast<HANDLE>(pWindowMenu->m_hMenu) : nullptr, AFX_IDM_FIRST_MDICHILD};
    DWORD style = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, style, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    if (!m_hWndMDIClient) return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

// Recognises the pop-up by a command from ID_WINDOW_NEW to ID_WINDOW_TILE_VERT, not by its
// caption, so translated menus work. The search runs from the right and looks at direct items, not
// into nested pop-ups.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (!hMenuBar) return nullptr;
    int n = ::GetMenuItemCount(hMenuBar);
    for (int i = n - 1; i >= 0; --i) {
        HMENU sub = ::GetSubMenu(hMenuBar, i);
        if (!sub) continue;
        int items = ::GetMenuItemCount(sub);
        for (int k = 0; k < items; ++k) {
            UINT id = ::GetMenuItemID(sub, k);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return sub;
        }
    }
    return nullptr;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

// Safe to call before the client exists, as messages during creation do; the flag is then cleared
// by hand, since no client window is there to write it. Null also means that the active child has
// no CMDIChildWnd object.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (!m_hWndMDIClient) {
        if (pbMaximized) *pbMaximized = FALSE;
        return nullptr;
    }
    HWND h = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWnd) {
    if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// The same message as MDINext; a nonzero lParam reverses the direction.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    HMENU old = reinterpret_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU,
                                                      reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
                                                      reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    if (pFrameMenu) ::SetMenu(m_hWnd, pFrameMenu->m_hMenu);
    return old ? CMenu::FromHandle(old) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* c = MDIGetActive();
    return c ? static_cast<CFrameWnd*>(c) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The active child gets the command first, through its window procedure, where a nonzero result
// means handled.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMDIChildWnd* child = MDIGetActive();
    if (child && AfxCallWndProc(child, child->m_hWnd, WM_COMMAND, wParam, lParam) != 0) return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
    // Menu and accelerator commands with IDs from 0xF000 up, such as 0xF120, go to DefFrameProc,
    // which carries out system commands for a maximized child and the choice of a child from the
    // window list. Without this call those items would do nothing.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    }
    return FALSE;
}

// An MDI frame must end in DefFrameProc, which needs the client's handle to handle its children,
// menus and focus.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// While the child is maximized, the system itself adds the child's caption to the frame's, so the
// document name is left out here to avoid showing it twice. A child without FWS_ADDTOTITLE
// supplies its own title instead.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CMDIChildWnd* child = nullptr;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && (child = MDIGetActive()) != nullptr && !(child->GetStyle() & WS_MAXIMIZE) &&
        (doc || (doc = child->GetActiveDocument()) != nullptr)) {
        UpdateFrameTitleForDocument(doc->GetTitle().GetString());
    } else {
        CString title;
        if (child && !(child->GetStyle() & FWS_ADDTOTITLE)) title = child->GetTitle();
        UpdateFrameTitleForDocument(title.IsEmpty() ? nullptr : title.GetString());
    }
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIChildWnd* child = MDIGetActive();
    if (child) child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
    else CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) { CFrameWnd::RecalcLayout(bNotify); }

// The message is not passed on: DefFrameProc would stretch the client over the whole frame,
// beneath the bars that RecalcLayout has just made room for.
void CMDIFrameWnd::OnSize(UINT nType, int, int) {
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CMDIFrameWnd::OnDestroy() { CFrameWnd::OnDestroy(); }

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// Opens another frame on the same document, with the active child as the model. It needs a
// document that came from a template and otherwise does nothing.
void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!doc || !doc->GetDocTemplate()) return;
    CFrameWnd* frame = doc->GetDocTemplate()->CreateNewFrame(doc, child);
    if (frame) doc->GetDocTemplate()->InitialUpdateFrame(frame, doc);
}

// ----------------------------------------------------------------------------
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

// Failures before a window exists call PostNcDestroy, so this object is deleted just as when a
// window is destroyed. After a FALSE result the caller must not use it. A null parent stands for
// the thread's main window.
BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd) {
        CWinThread* t = AfxGetThread();
        pParentWnd = t ? dynamic_cast<CMDIFrameWnd*>(t->m_pMainWnd) : nullptr;
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    // CREATESTRUCT lists height before width and y before x, hence the order of the spans.
    CREATESTRUCT cs{pContext, AfxGetInstanceHandle(), nullptr, pParentWnd->m_hWnd, Span(rect.top, rect.bottom),
                    Span(rect.left, rect.right), rect.top, rect.left, static_cast<LONG>(dwStyle), lpszWindowName,
                    lpszClassName, 0};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The visible and maximized styles are held back so that the child is built unseen. They
    // remain in cs.style, from which the code below applies them.
    MDICREATESTRUCT mcs{cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                        static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_MAXIMIZE | WS_VISIBLE),
                        reinterpret_cast<LPARAM>(cs.lpCreateParams)};
    AfxHookWindowCreate(this);
    HWND client = pParentWnd->m_hWndMDIClient;
    HWND hWnd = reinterpret_cast<HWND>(::SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // The hook ties the window made by WM_MDICREATE to this object. If it was never used, no
    // window will delete the object, so that is done here.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    if (!hWnd) return FALSE;
    if (cs.style & WS_VISIBLE) {
        ::BringWindowToTop(hWnd);
        if (cs.style & WS_MINIMIZE)
            ::ShowWindow(hWnd, SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ::SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
        else
            ::ShowWindow(hWnd, SW_SHOWNORMAL);
        ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hWnd), 0);
        ::SendMessage(client, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString full;
    if (AfxLoadString(nIDResource, full)) m_strTitle = FirstPart(full);
    CString title = m_strTitle;
    return Create(nullptr, title.GetString(), dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

// A child's parent is the MDI client, and the client's parent is the frame, hence two steps up.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND client = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(client)));
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// FWS_ADDTOTITLE is taken off the frame for the moment, so that OnUpdateFrameTitle returns early
// while other children are activated and the caption does not flicker. The style is then put back
// and the title updated once. The frame is found again by its handle, since it may have gone as
// well.
BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    HWND hFrame = frame ? frame->m_hWnd : nullptr;
    LONG_PTR style = hFrame ? ::GetWindowLongPtr(hFrame, GWL_STYLE) : 0;
    if (hFrame) ::SetWindowLongPtr(hFrame, GWL_STYLE, style & ~static_cast<LONG_PTR>(FWS_ADDTOTITLE));
    MDIDestroy();  // `this` may be gone from here on
    if (hFrame && ::IsWindow(hFrame)) {
        ::SetWindowLongPtr(hFrame, GWL_STYLE, style);
        if (auto* f = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(hFrame))) f->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

// With -1, a child opens maximized if the active child is maximized, so a new document does not
// break up a maximized workspace. Otherwise its own style decides.
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (nCmdShow == -1 && frame) {
        BOOL maximized = FALSE;
        frame->MDIGetActive(&maximized);
        DWORD style = GetStyle();
        if (maximized || (style & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    if (nCmdShow == SW_SHOWMAXIMIZED)
        MDIMaximize();
    else
        CFrameWnd::ActivateFrame(nCmdShow);
    if (frame) {
        frame->MDIActivate(this);
        ::SendMessage(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (CMDIFrameWnd* f = GetMDIFrame()) f->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    if (!bAddToTitle) return;
    CDocument* doc = GetActiveDocument();
    CString text = doc ? doc->GetTitle() : m_strTitle;
    if (m_nWindow > 0) text.AppendFormat(":%d", m_nWindow);
    CString cur;
    GetWindowText(cur);
    if (cur != text) SetWindowText(text.GetString());
}

// An explicit menu wins, then the shared menu while this child is active, then the frame's
// default. If none exists, the frame's menu stays.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd*, HMENU hMenuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    HMENU menu = hMenuAlt ? hMenuAlt : (bActive ? m_hMenuShared : nullptr);
    if (!menu) menu = frame->m_hMenuDefault;
    if (menu) ::SetMenu(frame->m_hWnd, menu);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL accel = GetDefaultAccelerator();
        CMDIFrameWnd* frame = GetMDIFrame();
        // Commands are sent to the frame and not to this child; the frame's OnCommand offers them
        // to the active child first.
        return accel && frame && ::TranslateAccelerator(frame->m_hWnd, accel, pMsg);
    }
    return FALSE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, and the context is in its
    // lParam, where Create put it. Reading it as CFrameWnd::OnCreate does would take the wrong
    // structure for a context.
    auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
    return OnCreateHelper(lpcs, mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    CView* view = GetActiveView();
    if (view) view->OnActivateView(bActivate, view, view);
    // When the last child goes, it is deactivated and no other window takes its place, so the
    // document name is dropped. In a switch between children it stays.
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // Maximizing or restoring changes whether the frame's caption must name the document, so it is
    // rebuilt here.
    if (CMDIFrameWnd* f = GetMDIFrame()) f->OnUpdateFrameTitle(TRUE);
}

BOOL CMDIChildWnd::OnNcActivate(BOOL bActive) { return CWnd::OnNcActivate(bActive); }
void CMDIChildWnd::OnChildActivate() { CWnd::OnChildActivate(); }
