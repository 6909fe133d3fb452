// Address dispatch: every request that names a place in the program (menus,
// tool bars, bookmarks, recent files, panes, shell commands) arrives here as
// an address text and becomes one of, in this order:
//   1. a frame command: "command://<name>" posts WM_COMMAND with the id that
//      the menu configuration gives the name (exact, case-sensitive); a query
//      ("command://x?y") goes to the plug-in runner instead;
//   2. a page of the companion program, when the companion map knows the
//      address's key and the companion bridge takes it;
//   3. the desktop's browser, for "ohttp"/"ohttps" addresses;
//   4. a page document opened on the active screen (a new child frame when the
//      screen has none, else the screen's page is replaced).
// An address or file that opens nothing shows message 35042 (unless the quiet
// flag 2 is given) and leaves the screens as they were.
#include "app/mainframe/mainframe.h"
#include "trade/connection/tradeconncmds.h"

#include "common/base/appwnd.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/recentpagelist.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "common/base/appservices.h"
#include "common/menu/pagenumbers.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "win32/fileapi.h"
#include "win32/process.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFlagQuiet = 2;
constexpr UINT kMsgCannotOpen = 35042;
constexpr const char* kCommandScheme = "command://";
// The frame manager's new-window command for a module of its own window.
constexpr UINT kCmdNewWindowModule = 6463;

CQVLog& DispatchLog()
{
    static CQVLog log("MainFrame");
    return log;
}

} // namespace

// ---- the dispatcher -----------------------------------------------------------

BOOL CMainFrame::ExecuteUrl(LPCSTR pszUrl, int nFlags)
{
    WORD id = 0;
    if (RunCommandUrl(pszUrl, id))
        return TRUE;
    if (HandleTarvelUS(pszUrl))
        return TRUE;
    if (OpenUrlInBrowser(pszUrl))
        return FALSE;
    return OpenUrlAsDocument(pszUrl, nFlags) != nullptr;
}

BOOL CMainFrame::ExecuteUrlOnScreen(LPCSTR pszUrl, int screen, int nFlags)
{
    WORD id = 0;
    if (RunCommandUrl(pszUrl, id))
        return TRUE;
    if (OpenUrlInBrowser(pszUrl))
        return FALSE;
    return OpenPageUrlOnScreen(pszUrl, screen, nFlags) != nullptr;
}

BOOL CMainFrame::RunCommandUrl(LPCSTR pszUrl, WORD& nCmdId)
{
    const CString text(pszUrl);
    const int at = text.Find(kCommandScheme);
    if (at < 0)
        return FALSE;
    const int nameStart = at + static_cast<int>(std::strlen(kCommandScheme));
    int queryStart = text.Find('?', nameStart);
    if (queryStart < 0)
        queryStart = text.GetLength();
    const CString name = text.Mid(nameStart, queryStart - nameStart);
    const CString query = text.Mid(queryStart);
    if (!query.IsEmpty()) {
        OpenPluginByName(query, 1);
        return TRUE;
    }
    UINT id = 0;
    CMenuConfig* config = GetMenuConfig();
    if (name.IsEmpty() || !config || !config->LookupCommandName(name, id))
        return FALSE;
    nCmdId = static_cast<WORD>(id);
    PostMessage(WM_COMMAND, MAKEWPARAM(nCmdId, 0), 0);
    return TRUE;
}

namespace {
CMainFrame::PluginRunner g_pluginRunner = nullptr;
}

void CMainFrame::SetPluginRunner(PluginRunner runner)
{
    g_pluginRunner = runner;
}

void CMainFrame::OpenPluginByName(LPCSTR pszQuery, int nFlag)
{
    if (g_pluginRunner) {
        g_pluginRunner(this, pszQuery, nFlag);
        return;
    }
    CString name(pszQuery);
    name.TrimLeft('?');
    DispatchLog().Write(QVLOG_INFO, "CMainFrame: no plug-in library for %s", name.GetString());
}

BOOL CMainFrame::HandleTarvelUS(LPCSTR pszUrl)
{
    IFrameMgrServices* mgr = GetFrameMgrServices();
    ICompanionBridge* bridge = mgr ? mgr->GetCompanion() : nullptr;
    // Without the bridge or the US-market right the address goes on to the
    // later steps.
    if (!bridge || bridge->CheckEOD(ICompanionBridge::kUSMarketFunction))
        return FALSE;
    const CString key = BuildCompanionKey(pszUrl);
    DispatchLog().Write(64, "CMainFrame::HandleTarvelUS() Key:%s", key.GetString());
    CString page;
    if (!CPageNoTable::Instance().GetCompanionTag(key, page) || page.IsEmpty())
        return FALSE;
    // The companion shows the page (or is started, or says why it cannot).
    bridge->OpenPage(page);
    return TRUE;
}

// ---- documents ----------------------------------------------------------------

void CMainFrame::ShowLastError(UINT nMsgId, LPCSTR pszText, UINT nType)
{
    char error[256] = {};
    qvGetErrString(error, static_cast<int>(sizeof error));
    qvShowMessage(GetSafeHwnd(), nMsgId, nType, pszText ? pszText : "", error);
}

CqvDoc* CMainFrame::OpenUrlAsDocument(LPCSTR pszUrl, int nFlags)
{
    qvResetErrCode();
    CqvDoc* doc = OpenPageUrl(pszUrl, nFlags);
    if (!doc) {
        if (!(nFlags & kFlagQuiet))
            ShowLastError(kMsgCannotOpen, pszUrl, 0);
        // A link file that no longer opens leaves the recent list (an
        // address is never in it).
        if (m_recentList && pszUrl)
            m_recentList->Remove(pszUrl);
    }
    // A blank page left active keeps its place in the navigation history.
    if (CqvDoc* active = GetActiveDoc())
        active->PushHistoryIfNew();
    return doc;
}

namespace {

// The address that opens a text: an address as it is; a path made whole and
// read (page or link file). FALSE with the library's error code set.
BOOL AddressOfText(LPCSTR pszText, CString& url)
{
    const CString text(pszText);
    if (IsUrlText(text)) {
        url = text;
        return TRUE;
    }
    char path[MAX_PATH] = {};
    ResolveShortcutPath(path, text);
    IAppServices* app = GetAppServices();
    if (!app) {
        _qvSetErrCode(kErrDocAddress);
        return FALSE;
    }
    return app->ResolvePageFile(path, url);
}

} // namespace

CqvDoc* CMainFrame::OpenPageUrl(LPCSTR pszUrl, int nFlags)
{
    CString url;
    if (!m_pageTemplate || !pszUrl || !*pszUrl || !AddressOfText(pszUrl, url))
        return nullptr;
    UpdateSidePaneForUrl(url);
    return m_pageTemplate->OpenPage(url, -1, nFlags);
}

CqvDoc* CMainFrame::OpenPageUrlOnScreen(LPCSTR pszUrl, int screen, int nFlags)
{
    CString url;
    if (!m_pageTemplate || !pszUrl || !*pszUrl || !AddressOfText(pszUrl, url))
        return nullptr;
    const int current = m_currentScreen;
    CqvDoc* doc = m_pageTemplate->OpenPageInBackground(url, screen, nFlags);
    // A child frame made for the page activates itself; the current screen
    // stays the one the user is on.
    if (current >= 0 && m_currentScreen != current)
        ActivateScreen(current, FALSE, FALSE);
    return doc;
}

BOOL CMainFrame::AppendPageState(CString& url)
{
    CPageUrl parsed;
    if (!parsed.Parse(url))
        return FALSE;
    const int kind = parsed.GetKind();
    const int module = std::atoi(parsed.GetAddress());
    if (!(kind == URL_PAGE || kind == URL_HTTP_F10 || (kind == URL_MODULE && (module == 7 || module == 16))))
        return FALSE;
    CString state, second;
    if (!GetActivePageState(state, second) || state.IsEmpty())
        return FALSE;
    if (!second.IsEmpty())
        state += "|" + second;
    CString out;
    out.Format(url.Find('?') < 0 ? "%s?%s%s" : "%s%s%s", url.GetString(), ";PG,", state.GetString());
    url = out;
    return TRUE;
}

BOOL CMainFrame::GetActivePageState(CString& state, CString& second)
{
    state.Empty();
    second.Empty();
    CqvDoc* doc = GetActiveDoc();
    auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
    CWnd* child = view ? reinterpret_cast<CWnd*>(view->GetChildWnd()) : nullptr;
    if (!doc || !child)
        return FALSE;
    // A page: the symbol text of its active pane, then the list text of
    // that pane's settings (the page view's answers).
    if (auto* page = dynamic_cast<CPageViewWnd*>(child)) {
        if (!page->GetSelectionText(state, FALSE))
            state.Empty();
        state.Trim();
        if (state.IsEmpty())
            return FALSE;
        if (!page->GetModeText(second, 0))
            second.Empty();
        return TRUE;
    }
    // A module view that follows a symbol gives that symbol.
    if (auto* module = dynamic_cast<CChildViewWnd*>(child); module && module->GetFollowedSymbol(state)) {
        state.Trim();
        return !state.IsEmpty();
    }
    return FALSE;
}

void CMainFrame::OnRecentFile(UINT nID)
{
    if (!m_recentList)
        return;
    const CString entry = m_recentList->GetAt(static_cast<int>(nID - CRecentPageList::kFirstCommand));
    if (entry.IsEmpty())
        return;
    if (!IsUrlText(entry)) {
        // A link file of a module that opens in a window of its own (8-15)
        // goes through the new-window command and leaves the list.
        char path[MAX_PATH] = {};
        ResolveShortcutPath(path, entry);
        CString url;
        IAppServices* app = GetAppServices();
        CPageUrl parsed;
        if (app && app->ResolvePageFile(path, url) && parsed.Parse(url) && parsed.GetKind() == URL_MODULE) {
            const int module = std::atoi(parsed.GetAddress());
            if (module >= 8 && module <= 15) {
                SendMessage(WM_COMMAND, kCmdNewWindowModule, 0);
                m_recentList->Remove(entry);
                ExecuteUrl(url, 0);
                return;
            }
        }
    }
    OpenUrlAsDocument(entry, 0);
}

void CMainFrame::ReloadRecentListForUser()
{
    const CString user = g_pStockMgr ? g_pStockMgr->GetUserID() : CString();
    if (!m_recentList || m_recentList->GetUserId() == user)
        return;
    m_recentList->SetCapacity(8);
    m_recentList->Load(m_registry);
}

LRESULT CMainFrame::OnInitCommandsPopup(WPARAM, LPARAM lParam)
{
    auto* popup = reinterpret_cast<CXTPPopupBar*>(lParam);
    CXTPControls* controls = popup ? popup->GetControls() : nullptr;
    if (!controls)
        return 0;
    if (FillSplitButtonPopup(popup) || FillModeListPopup(popup))
        return 0;
    // A pop-up named by the control that opens it.
    if (CXTPControlPopup* opener = popup->GetControlPopup(); opener && opener->GetID() == static_cast<int>(kCmdCommonPagePopup)) {
        FillCommonPagePopup(popup);
        return 0;
    }
    if (m_recentList)
        if (CXTPControl* placeholder = controls->FindControl(xtpControlError, CRecentPageList::kFirstCommand, FALSE, TRUE)) {
            m_recentList->UpdateMenu(placeholder);
            return 0;
        }
    if (FillFavouritesPopup(popup))
        return 0;
    if (FillSymbolWebPopup(popup))
        return 0;
    ApplyFillBarVisibility(popup);
    // A trade pop-up (7007, 7008): its account sub-menu by the linked IDs.
    if (CXTPControlPopup* opener = popup->GetControlPopup(); opener && (opener->GetID() == 7007 || opener->GetID() == 7008))
        SetPopupVisibleByCommand(popup, kCmdLinkedAccounts, IsLinkedLoginService());
    FillAccountPopup(popup);
    return 0;
}
