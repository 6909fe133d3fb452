// The main frame's screens: the list of its MDI child frames (one per
// screen), the opening of the standard and extra screens with their default
// pages, screen availability, the idle update and the account-query login pair.
//
// Screens and their tab kinds:
//   0, 1, 2   standard screens, opened when the frame is set up      kind 1
//   3         account-query screen (service configured, logged in)   kind 2
//   4         the trade view, no child frame                         kind 3
//   5, 6, 7   extra screens (no account-query service, connected)    kinds 4-6
//
// Screens 3 and 5-7 are made after the frame's first paint, or before it by
// the first thing that needs one (EnsureExtraScreens).
#include "app/mainframe/mainframe.h"

#include "app/doc/childframe.h"
#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/mainstatusbar.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "common/menu/pagenumbers.h"
#include "qvs/qvsapi.h"
#include "pages/records/pageurl.h"
#include "pages/view/pageviewwnd.h"
#include "resources/strings.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "trade/sidepane/tarvelpane.h"
#include "win32/prefetch.h"
#include "win32/winbase.h"

namespace {

constexpr int kQueryScreen = 3;
constexpr int kTradeScreen = 4;
constexpr int kSalesMapId = 1500;
constexpr int kUserInfoChangePwd = 24;

int QueryLoginKind()
{
    IAppServices* app = GetAppServices();
    return app ? app->GetQueryLoginKind() : 0;
}

} // namespace

// ---- screen list ----------------------------------------------------------

CChildFrame* CMainFrame::GetScreenFrameAt(int pos) const
{
    if (pos < 0 || pos >= GetScreenFrameCount())
        return nullptr;
    return static_cast<CChildFrame*>(m_screens[pos]);
}

CChildFrame* CMainFrame::FindScreenFrame(int screen) const
{
    for (int i = 0; i < GetScreenFrameCount(); ++i) {
        CChildFrame* frame = GetScreenFrameAt(i);
        if (frame && frame->GetScreenNo() == screen)
            return frame;
    }
    return nullptr;
}

BOOL CMainFrame::HasScreenFrame(int screen) const
{
    return FindScreenFrame(screen) != nullptr;
}

void CMainFrame::AddScreenFrame(CChildFrame* pFrame)
{
    if (pFrame)
        m_screens.Add(pFrame);
}

BOOL CMainFrame::RemoveScreenFrame(CChildFrame* pFrame)
{
    for (int i = 0; i < GetScreenFrameCount(); ++i) {
        if (m_screens[i] == pFrame) {
            m_screens.RemoveAt(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CMainFrame::SetScreenViewEdge(int screen, BOOL bOn)
{
    if (screen == -1 || IsExtraScreen(screen))
        EnsureExtraScreens();
    auto apply = [bOn](CChildFrame* frame) {
        CWnd* view = frame ? frame->GetActiveView() : nullptr;
        if (!view || !view->GetSafeHwnd())
            return;
        view->ModifyStyleEx(bOn ? 0 : WS_EX_CLIENTEDGE, bOn ? WS_EX_CLIENTEDGE : 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
        view->Invalidate();
    };
    if (screen != -1) {
        if (CChildFrame* frame = FindScreenFrame(screen)) {
            apply(frame);
            return;
        }
    }
    for (int i = 0; i < GetScreenFrameCount(); ++i)
        apply(GetScreenFrameAt(i));
}

// ---- opening screens -------------------------------------------------------

BOOL CMainFrame::CreateScreen(int screen)
{
    CPageDocTemplate* tmpl =
        (!m_statusBar || m_statusBar->GetScreenKind(screen) == 3) ? m_dataTemplate : m_pageTemplate;
    if (!tmpl)
        return FALSE;
    return tmpl->OpenPage(CqvDoc::EmptyModuleAddress(), screen, 0) != nullptr;
}

BOOL CMainFrame::RecreateExtraScreen(int screen)
{
    if (CChildFrame* frame = FindScreenFrame(screen))
        RemoveScreenFrame(frame);
    CreateScreen(screen);
    return LoadExtraScreenPage(screen);
}

void CMainFrame::EnsureExtraScreens()
{
    if (m_extraScreensMade || !GetSafeHwnd())
        return;
    // Set first: making a screen activates it, which asks for them again.
    m_extraScreensMade = 1;
    for (int screen : {3, 5, 6, 7})
        RecreateExtraScreen(screen);
}

LRESULT CMainFrame::OnAfterFirstPaint(WPARAM, LPARAM)
{
    // The side pane's pictures are decoded on threads of their own while the
    // extra screens and the fill bar are made; the pane, made next, takes
    // them (once a run: a later frame's pane finds them decoded). Before the
    // first paint those decodes would hold the font database's lock (the
    // pictures draw text) while this thread's fonts and the splash's picture
    // wait for it.
    static bool sidePanePicturesAsked = false;
    if (const CTarvelDockingPaneManager* manager = GetSidePaneManager();
        !sidePanePicturesAsked && manager && manager->IsSidePanePending()) {
        sidePanePicturesAsked = true;
        win32::PrefetchBitmap(CTarvelPaneDlg::kTreeImages);
        win32::PrefetchBitmap(CTarvelPaneDlg::kTabImages);
    }
    EnsureExtraScreens();
    EnsureFillBarReady();
    EnsureNewsBar();
    EnsureSidePane();
    EnsureFloatingBars();
    // The favourites folder's watcher, unless the menu's opening started it.
    if (!m_bFavouritesWatchStarted)
        StartFavouritesWatch();
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        mgr->EnsureTradeBookBar();
    // The memory mapped in ahead for the windows made at start that they
    // have not taken is given back.
    win32::EndWindowImagePrefetch();
    return 0;
}

BOOL CMainFrame::LoadExtraScreenPage(int screen)
{
    const int remembered = m_currentScreen;
    if (!ActivateScreen(screen, FALSE, FALSE))
        return FALSE;
    // A special screen's page is made in built-in preset 2; the switch back
    // gives the frame its own preset again.
    if (m_colorSet)
        m_colorSet->SelectPreset(2);

    BOOL opened = FALSE;
    CString url;
    bool tryOpen = true;
    if (screen == kQueryScreen) {
        tryOpen = LookupMapText(QueryLoginKind(), url) && !url.IsEmpty();
    } else if (screen >= 5 && screen <= 7) {
        url = CqvDoc::EmptyModuleAddress();
    }
    if (tryOpen) {
        if (!url.IsEmpty())
            opened = OpenUrlAsDocument(url, 0) != nullptr;
        if (!opened)
            opened = OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0) != nullptr;
    }

    const int back = (m_statusBar && m_statusBar->GetScreenKind(remembered) == 1) ? remembered : 0;
    ActivateScreen(back, FALSE, FALSE);
    RefreshSymbolBars();
    return opened;
}

BOOL CMainFrame::LoadScreenPage(int screen, LPCSTR pszUrl, int nFlags)
{
    const int remembered = m_currentScreen;
    ActivateScreen(screen, FALSE, FALSE);
    BOOL opened = FALSE;
    if (pszUrl && *pszUrl)
        opened = OpenUrlAsDocument(pszUrl, nFlags) != nullptr;
    if (!opened)
        opened = OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0) != nullptr;
    ActivateScreen(TabKind(remembered) == 1 ? remembered : 0, TRUE, FALSE);
    return opened;
}

int CMainFrame::TabKind(int screen) const
{
    return m_statusBar ? m_statusBar->GetScreenKind(screen) : GetScreenKind(screen);
}

BOOL CMainFrame::ShowExtraScreenTab(BOOL bShow, int screen)
{
    // The symbol input box's list refresh comes with the symbol box.
    if (!m_statusBar)
        return FALSE;
    if (screen == kQueryScreen) {
        if (QueryLoginKind() == 0)
            return FALSE;
        return bShow ? m_statusBar->AddReportScreenTab() : m_statusBar->RemoveReportScreenTab();
    }
    if (screen >= 5 && screen <= 7) {
        if (bShow && !IsPrimaryConnected())
            return FALSE;
        if (QueryLoginKind() != 0)
            return FALSE;
        return bShow ? m_statusBar->AddExtraScreenTab(screen) : m_statusBar->RemoveExtraScreenTab(screen);
    }
    return FALSE;
}

BOOL CMainFrame::IsQueryPaneAvailable(BOOL bUpdate, int screen)
{
    if (screen != kQueryScreen || !m_statusBar || !m_statusBar->m_hWnd)
        return FALSE;
    // The tab is put there; without an account-query service a tab left
    // from an earlier login goes.
    if (bUpdate)
        m_statusBar->AddReportScreenTab();
    return QueryLoginKind() != 0 && m_statusBar->GetScreenKind(kQueryScreen) == 2;
}

// ---- availability -----------------------------------------------------------

BOOL CMainFrame::IsScreenAvailable(int screen) const
{
    if (screen < kQueryScreen)
        return TRUE;
    IAppServices* app = GetAppServices();
    if (!app)
        return FALSE;
    if (screen == kQueryScreen)
        return app->GetQueryLoginKind() != 0 && g_pStockMgr && QVSIsLogin();
    // An extra screen while the status bar shows its tab, so that the tab
    // switches to it.
    if (screen >= 5 && screen <= 7)
        return m_statusBar && m_statusBar->m_hWnd && m_statusBar->GetScreenKind(screen) == 4 + (screen - 5);
    return screen == kTradeScreen;
}

BOOL CMainFrame::IsExtraScreenConfigured(int screen) const
{
    CMenuConfig* config = GetMenuConfig();
    if (!config || screen < 5 || screen > 7)
        return FALSE;
    CString home;
    return config->GetHomeUrl(screen - 5, home) || config->GetExtraMenuCount(screen - 5) > 0;
}

void CMainFrame::UpdateExtraScreenTabs()
{
    if (!m_statusBar || !m_statusBar->m_hWnd || QueryLoginKind() != 0)
        return;
    const BOOL connected = IsPrimaryConnected();
    for (int screen = 5; screen <= 7; ++screen) {
        const BOOL hasTab = m_statusBar->GetScreenKind(screen) == 4 + (screen - 5);
        const BOOL want = connected && IsExtraScreenConfigured(screen);
        if (want == hasTab)
            continue;
        // A screen whose tab goes is left for screen 0 first.
        if (!want && m_currentScreen == screen)
            SelectScreen(0, TRUE, TRUE);
        ShowExtraScreenTab(want, screen);
    }
}

BOOL CMainFrame::IsQueryPageNo(int pageNo) const
{
    return QueryLoginKind() != 0 && CPageNoTable::IsReservedNumber(pageNo);
}

BOOL CMainFrame::LookupMapText(int /*nIgnored*/, CString& url) const
{
    CMenuConfig* config = GetMenuConfig();
    CModuleMap* map = config ? config->GetUrlMap(kSalesMapId) : nullptr;
    if (!map)
        return FALSE;
    char info[1024] = {};
    if (!QVSGetUserInfo(kUserInfoChangePwd, info, sizeof info, "ChangePwd"))
        info[0] = '\0';
    CModuleGroup group;
    if (!map->GetGroup(GetQueryGroupId(info), group) || group.m_items.empty())
        return FALSE;
    url = group.m_items.front().m_strUrl;
    return TRUE;
}

// ---- idle update and login pair ---------------------------------------------

void CMainFrame::UpdateIdleUI(BOOL bSendUpdate)
{
    if (!GetSafeHwnd() || !IsWindowEnabled())
        return;
    // The current drawing tool follows the cursor over the active chart.
    if (m_toolMgr)
        m_toolMgr->TrackCursorOnActivePage();
    RefreshStatusBar();
    if (bSendUpdate) {
        SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, TRUE, TRUE);
    }
}

void CMainFrame::SetQueryLogin(LPCSTR account, LPCSTR password)
{
    std::string& old = m_queryPassword.str();
    SecureZeroMemory(old.data(), old.size());
    old.clear();
    m_queryAccount = account ? account : "";
    m_queryPassword = password ? password : "";
}

int CMainFrame::GetReportMapId() const
{
    char info[1024] = {};
    if (!QVSGetUserInfo(kUserInfoChangePwd, info, sizeof info, "ChangePwd"))
        info[0] = '\0';
    return GetQueryGroupId(info);
}

void CMainFrame::GetQueryLogin(CString& account, CString& password) const
{
    account = m_queryAccount;
    password = m_queryPassword;
}

// ---- the active page --------------------------------------------------------

BOOL CMainFrame::GetActivePageInfo(CString& url, CString& title, CString& message) const
{
    message = "Unknown";
    CqvDoc* doc = FindScreenFrame(m_currentScreen) ? GetActiveDoc() : nullptr;
    if (!doc)
        return FALSE;
    const UrlKind kind = doc->GetPageUrl().GetKind();
    if (kind == URL_HTTP || kind == URL_OHTTP || kind == URL_OHTTPS || kind == URL_HTTP2) {
        message = CStrUtil::LoadResourceString(47445);
        return FALSE;
    }
    if (doc->IsBlankPage()) {
        url.Empty();
        title.Empty();
        message = CStrUtil::LoadResourceString(47446);
        return FALSE;
    }
    url = doc->GetUrlText();
    if (url.IsEmpty()) {
        title.Empty();
        return FALSE;
    }
    message.Empty();
    title = doc->GetTitle();
    return TRUE;
}

BOOL CMainFrame::IsPageCommandRefused(UINT id) const
{
    // New and opened pages (6001, 6002) belong on the page screens, not on
    // the account-query (kind 2) and trade (kind 3) screens, and to the
    // interface the frame manager runs in.
    return !IsCommandAllowed(id, const_cast<CMainFrame*>(this), GetFrameMgrServices());
}

void CMainFrame::OnUpdatePageCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsPageCommandRefused(pCmdUI->m_nID));
}
