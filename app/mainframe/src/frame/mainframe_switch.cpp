// Screen switching and the start pages of screens.
//
// m_currentScreen changes only when a screen's child frame is activated (the
// child frame's activation handler stores its screen there), so every step of
// a switch before the activation still sees the screen being left.
//
// Start page of a standard screen 0-2, by the system parameter HomePageType of
// the screen: 0 the item of start-page map 1700, 1 the page of the last run,
// 2 the user's own "title@address" (HomePageUrl). A page-file address whose
// file is gone, and an empty one, fall back to the map's item.
#include "app/mainframe/lastpagesdlg.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/screencolors.h"
#include "common/paint/colorset.h"

#include "app/doc/childframe.h"
#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "common/base/qvcpathmgr.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/doc/qvdoc.h"
#include "common/base/appservices.h"
#include "common/symbol/listgroupselector.h"
#include "common/controls/qvtoolbar.h"
#include "pages/modes/modedata.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panetools.h"
#include "pages/view/panewnd.h"
#include "pages/view/qvview.h"
#include "chart/toolmgr.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "win32/files.h"
#include "kit/xtpcommandbars.h"
#include "trade/orderentry/tradepage.h"

#include <filesystem>

namespace {

constexpr UINT kMsgLeavePage = 0x60E;
constexpr UINT kMsgEnterQueryScreen = 0x60B;
constexpr UINT kMsgEnterOtherScreen = 0x604;
constexpr int kStartPageMapId = 1700;
constexpr int kInspectorTool = 13;
// The page refresh a web page view takes (it reloads its page).
constexpr UINT kMsgRefreshWebPage = 0x605;

// The active pane of the page a view window shows, and the window of that
// pane the drawing tools draw on (null when either is missing).
CPaneWnd* ActivePaneOfView(CWnd* view)
{
    auto* qv = dynamic_cast<CqvView*>(view);
    auto* page = qv ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(qv->GetChildWnd())) : nullptr;
    return page ? page->GetActivePane() : nullptr;
}

IPaneToolWnd* ToolTargetOfPane(CPaneWnd* pane)
{
    CWnd* wnd = pane && pane->GetSafeHwnd() ? pane->GetToolWnd() : nullptr;
    auto* target = dynamic_cast<IPaneToolWnd*>(wnd);
    return target && wnd->GetSafeHwnd() ? target : nullptr;
}

bool IsEmptyModulePage(const CqvDoc* doc)
{
    return doc && doc->IsModuleDoc() && doc->GetModuleNo() == 0;
}

CqvDoc* ScreenDoc(CChildFrame* frame)
{
    return frame && frame->GetSafeHwnd() ? dynamic_cast<CqvDoc*>(frame->GetActiveDocument()) : nullptr;
}

bool IsTradeViewSetPage(const CqvDoc* doc)
{
    return doc && doc->IsModuleDoc() && doc->GetModuleNo() == 23;
}

bool AppReady()
{
    IAppServices* app = GetAppServices();
    return app && app->IsAppStartStateReady();
}

} // namespace

BOOL CMainFrame::ActivateScreen(int screen, BOOL bRedraw, BOOL bFreeze)
{
    if (IsExtraScreen(screen))
        EnsureExtraScreens();
    if (screen < 0 || !HasScreenFrame(screen))
        return FALSE;
    if (screen == m_currentScreen)
        return TRUE;
    StopActivityAnimation();
    // The drawing tool lets go of the active pane of the screen left.
    if (m_toolMgr)
        if (IPaneToolWnd* target = ToolTargetOfPane(ActivePaneOfView(GetActiveViewWnd())))
            m_toolMgr->CancelToolOn(target);
    BroadcastToActivePage(kMsgLeavePage);

    CChildFrame* frame = FindScreenFrame(screen);
    if (!frame)
        return FALSE;
    const int oldKind = TabKind(m_currentScreen);
    const bool kindChanged = oldKind != TabKind(screen);
    if (bFreeze)
        SetRedraw(FALSE);
    // The bars of the new kind come before it is shown, except the account
    // screen's: they come once it is active (after what the trade screen
    // brings back).
    if (kindChanged && TabKind(screen) != 2)
        ApplyScreenKind(oldKind, TabKind(screen), FALSE);
    // A trade view set (module page 23) has the trade panes in the page: the
    // status bar's trade-pane buttons make way while it is shown, as on the
    // trade screen, and come back when a screen without it is selected.
    const bool leftTradeSet = IsTradeViewSetPage(ScreenDoc(FindScreenFrame(m_currentScreen)));
    const bool newTradeSet = IsTradeViewSetPage(ScreenDoc(frame));
    if (leftTradeSet != newTradeSet)
        ShowTradePaneButtons(newTradeSet);
    MDIActivate(frame);
    // The colours of the screen: the account screen its own (preset 2 with
    // the light account colours, else 0), the others the frame's choice.
    ApplyScreenColorSet(m_colorSet, TabKind(screen) == 2, m_matchColorSet, m_colorPreset);
    if (kindChanged)
        SendMessageToDescendants(TabKind(screen) == 2 ? kMsgEnterQueryScreen : kMsgEnterOtherScreen, 0, 0,
                                 TRUE, TRUE);
    // The tool chosen so far; the data window's values go with the screen.
    const int keptTool = m_toolMgr ? m_toolMgr->GetCurrentToolID() : 0;
    HideToolOptionBar(FALSE);
    frame->ActivateFrame();
    if (kindChanged && TabKind(screen) == 2)
        ApplyScreenKind(oldKind, 2, FALSE);
    if (bFreeze)
        SetRedraw(TRUE);
    if (bRedraw) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME);
        RecalcLayout();
        frame->NotifyTradeView(1);
    }
    if (m_statusBar)
        m_statusBar->SelectScreen(m_currentScreen);
    RefreshSymbolBars();
    // The tools start on the active pane of the new screen: the data window
    // tool stays when that pane takes it, any other tool is put away.
    if (m_toolMgr) {
        CPaneWnd* pane = ActivePaneOfView(GetActiveViewWnd());
        if (IPaneToolWnd* target = ToolTargetOfPane(pane)) {
            m_toolMgr->AttachToolTo(target);
            const BOOL inspector = keptTool == kInspectorTool && target->CanUseTool(kInspectorTool);
            m_toolMgr->SetCurrentTool(inspector ? kInspectorTool : 0);
            pane->SendMessage(kMsgPaneToolState, inspector ? kInspectorTool : 0, 1);
            if (inspector)
                if (CWnd* wnd = pane->GetToolWnd()) wnd->Invalidate(FALSE);
        }
    }
    return m_currentScreen == screen;
}

void CMainFrame::SelectScreen(int screen, BOOL bRedraw, BOOL bFreeze)
{
    if (screen == m_currentScreen || !IsScreenAvailable(screen))
        return;
    // A trade-kind screen is entered there; any other is selected here.
    if (EnterTradeScreen(screen, bRedraw, bFreeze))
        return;
    m_previousScreen = m_currentScreen;
    KillAutoPlayTimer();
    if (!ActivateScreen(screen, bRedraw, bFreeze))
        return;
    if (((screen >= 0 && screen <= 2) || (screen >= 5 && screen <= 7)) && AppReady())
        LoadScreenStartPage(TRUE);
}

BOOL CMainFrame::SwitchToScreen(int screen, BOOL bRedraw, BOOL bLock)
{
    SelectScreen(screen, bRedraw, bLock);
    return m_currentScreen == screen;
}

int CMainFrame::LoadScreenStartPage(BOOL bReload)
{
    CqvDoc* doc = GetActiveDoc();
    if (!doc)
        return 0;
    if (!IsEmptyModulePage(doc)) {
        UpdateSidePaneForUrl(doc->GetUrlText());
        // A web page shows itself afresh.
        if (doc->IsWebDoc())
            if (CWnd* view = GetActiveViewWnd(); view && view->GetSafeHwnd())
                view->SendMessageToDescendants(kMsgRefreshWebPage, 0, 0, TRUE, TRUE);
        if (!AppReady())
            OpenExtraScreenPage();
        return 0;
    }
    const int screen = m_currentScreen;
    BOOL loaded = FALSE;
    if (screen >= 0 && screen <= 2)
        loaded = OpenRegularStartPage(screen, bReload);
    else if (screen >= 5 && screen <= 7)
        loaded = OpenExtraScreenHome(screen);
    else {
        RefreshSymbolBars();
        return 1;
    }
    if (!loaded)
        return 0;
    RefreshSymbolBars();
    return 1;
}

void CMainFrame::OpenSkippedStartPage()
{
    if (!m_hWnd || !AppReady())
        return;
    SwitchToScreen(0, FALSE, FALSE);
    LoadScreenStartPage();
}

BOOL CMainFrame::GetStartPageItem(int item, CString& url, CString& title) const
{
    url.Empty();
    title.Empty();
    CMenuConfig* config = GetMenuConfig();
    CModuleMap* map = config ? config->GetUrlMap(kStartPageMapId) : nullptr;
    CModuleGroup group;
    if (!map || !map->GetGroup(kStartPageMapId, group) || group.m_items.empty())
        return FALSE;
    const size_t index = item >= 0 && static_cast<size_t>(item) < group.m_items.size() ? static_cast<size_t>(item) : 0;
    url = group.m_items[index].m_strUrl;
    title = group.m_items[index].m_strName;
    return TRUE;
}

BOOL CMainFrame::ReadLastRunPages(CStringArray& pages) const
{
    pages.RemoveAll();
    const CString section = GetSettingSection();
    CString user = "\\User";
    const CString sub = GetQvcPathMgr().GetUserSubDir(FALSE);
    if (!sub.IsEmpty())
        user += "\\" + sub;
    for (int i = 0; i < 3; ++i) {
        CString key, titleKey;
        key.Format("LastUrl%d", i);
        titleKey.Format("LastUrlTitle%d", i);
        CString url = m_registry.LoadString(section, key, "");
        const CString title = m_registry.LoadString(section, titleKey, CStrUtil::LoadResourceString(61443));
        if (url.Find(user) < 0) {
            url.Replace("\\User", user);
            url.Replace("\\[SORVIK.USER]", user);
        }
        if (!url.IsEmpty()) {
            pages.Add(title);
            pages.Add(url);
        }
    }
    return pages.GetSize() > 0;
}

void CMainFrame::OnRestorePages()
{
    if (m_startPagePending || !m_hWnd || (m_lastPagesDlg && m_lastPagesDlg->m_hWnd))
        return;
    CStringArray pages;
    if (!ReadLastRunPages(pages))
        return;
    auto dlg = std::make_unique<CLastPagesDlg>();
    dlg->GetOfferedPages().Copy(pages);
    EnableWindow(FALSE);
    if (!dlg->Open(this)) {
        EnableWindow(TRUE);
        return;
    }
    CQVLog("MainFrame").Write(QVLOG_INFO, "the pages of the last run are offered (%d)", static_cast<int>(pages.GetSize() / 2));
    m_lastPagesOffered = 1;
    m_lastPagesDlg = std::move(dlg);
}

void CMainFrame::OnRestorePagesDone()
{
    EnableWindow(TRUE);
    BringWindowToTop();
    SetForegroundWindow();
    if (!m_lastPagesDlg)
        return;
    CStringArray chosen;
    chosen.Copy(m_lastPagesDlg->GetChosenPages());
    m_lastPagesDlg.reset();
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
        const int semi = chosen[i].Find(';');
        const CString address = semi < 0 ? CString() : chosen[i].Mid(semi + 1);
        if (!address.IsEmpty())
            OpenUrlAsDocument(address, 0);
    }
}

CString CMainFrame::GetScreenStartUrl(int screen, CString& title) const
{
    CString defaultUrl, defaultTitle;
    GetStartPageItem(screen, defaultUrl, defaultTitle);
    CString url = defaultUrl;
    title = defaultTitle;
    switch (g_pSysParam->GetHomePageType(screen)) {
    case 1: {
        CStringArray pages;
        if (ReadLastRunPages(pages) && pages.GetSize() > 2 * screen + 1) {
            title = pages[2 * screen];
            url = pages[2 * screen + 1];
        }
        break;
    }
    case 2: {
        const CString home = g_pSysParam->GetHomePageUrl(screen);
        const int at = home.Find('@');
        title = at < 0 ? home : home.Left(at);
        url = at < 0 ? CString() : home.Mid(at + 1);
        break;
    }
    default:
        break;
    }

    bool useDefault = url.IsEmpty();
    const CString ending = CStrUtil::LoadResourceString(36031);
    if (!useDefault && !ending.IsEmpty() && url.Right(ending.GetLength()) == ending) {
        CString path = url;
        path.MakeLower();
        path.Replace("page://", "");
        std::error_code ec;
        if (!std::filesystem::exists(win32::ResolvePath(path.str()), ec))
            useDefault = true;
    }
    if (useDefault) {
        url = defaultUrl;
        title = defaultTitle;
    }
    return url;
}

BOOL CMainFrame::OpenRegularStartPage(int screen, BOOL bReload)
{
    if (screen < 0 || screen > 2)
        return FALSE;
    ActivateScreen(screen, FALSE, FALSE);
    CString url;
    CString saved;
    if (bReload && m_screenUrls.Lookup(screen, saved)) {
        m_screenUrls.RemoveKey(screen);
        const int semi = saved.Find(';');
        url = semi < 0 ? CString() : saved.Mid(semi + 1);
    }
    CqvDoc* doc = nullptr;
    if (!url.IsEmpty()) {
        doc = OpenUrlAsDocument(url, 2);
    } else {
        CString title;
        const CString start = GetScreenStartUrl(screen, title);
        if (!start.IsEmpty())
            doc = OpenUrlAsDocument(start, 2);
    }
    // A trade view set as the start page: the trade-pane buttons make way.
    if (doc && IsTradeViewSetPage(doc))
        ShowTradePaneButtons(TRUE);
    if (doc)
        return TRUE;
    return OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0) != nullptr;
}

BOOL CMainFrame::OpenExtraScreenHome(int screen)
{
    CMenuConfig* config = GetMenuConfig();
    if (!config || screen < 5 || screen > 7)
        return FALSE;
    CString url;
    config->GetHomeUrl(screen - 5, url);
    if (url.IsEmpty())
        return FALSE;
    IAppServices* app = GetAppServices();
    if (app)
        url = app->ExpandUrlMacros(url);
    if (OpenUrlAsDocument(url, 2))
        return TRUE;
    return OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0) != nullptr;
}

BOOL CMainFrame::OpenExtraScreenPage()
{
    if (m_currentScreen < 5 || m_currentScreen > 7)
        return FALSE;
    if (AppReady()) {
        OpenExtraScreenHome(m_currentScreen);
        return TRUE;
    }
    if (CMenuConfig* config = GetMenuConfig()) {
        CString url;
        config->GetHomeUrl(3, url);
        if (IAppServices* app = GetAppServices())
            url = app->ExpandUrlMacros(url);
        if (!url.IsEmpty())
            OpenUrlAsDocument(url, 2);
        if (CqvDoc* doc = GetActiveDoc())
            doc->UpdateAllViews(nullptr);
    }
    return TRUE;
}

void CMainFrame::UpdateScreenTabTitles()
{
    if (!m_statusBar)
        return;
    CScreenTabCtrl& tabs = m_statusBar->GetScreenTabs();
    for (int screen = 0; screen <= 2; ++screen) {
        CString title;
        const CString url = GetScreenStartUrl(screen, title);
        CChildFrame* frame = FindScreenFrame(screen);
        CqvDoc* doc = frame ? dynamic_cast<CqvDoc*>(frame->GetActiveDocument()) : nullptr;
        if (url.IsEmpty() || title.IsEmpty() || !IsEmptyModulePage(doc))
            continue;
        for (int pos = 0; pos < tabs.GetEntryCount(); ++pos)
            if (tabs.GetEntry(pos).screen == screen)
                tabs.RenameScreenTab(pos, title);
    }
}

void CMainFrame::RefreshSymbolBars()
{
    // The bars' list selectors follow the active pane: its mode and its list.
    CqvDoc* doc = GetActiveDoc();
    CPageRecord* page = doc ? doc->GetPageInfo() : nullptr;
    CPaneRecord* pane = page ? page->GetActivePaneRecord(page->GetActiveArea()) : nullptr;
    CModeData* data = pane ? pane->GetModeData(pane->GetModeNo()) : nullptr;
    UpdateSymbolCombos(pane ? pane->GetModeNo() : 0, data ? data->GetListID(0) : nullptr);
}

void CMainFrame::ResetSymbolBars()
{
    // Each bar's selector reloads its groups, the user and the system lists,
    // keeping what it shows.
    for (int i = 0; i < kToolBarCount; ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(m_toolBars[i]))
            bar->RefreshGroupSelector();
}

void CMainFrame::ApplyScreenBars(int /*screen*/)
{
    LoadCustomBars();
    for (int i = 0; i < 2; ++i)
        if (m_customBars[i].commands.GetSize() > 0 && !BuildCustomToolBar(i, TRUE))
            break;
    auto show = [this](int index, BOOL on) {
        if (m_toolBars[index])
            m_toolBars[index]->SetVisible(on);
    };
    // The group bar stays in its docking row (it is made with the trade screen).
    if (CXTPToolBar* group = GetGroupBar(); group && group->GetPosition() == xtpBarFloating)
        group->SetPosition(xtpBarTop);
    show(kSymbolInputBar, FALSE);
    show(kFullScreenBar, m_screenMode == 1);
    show(kFillReportBar, FALSE);

    IFrameMgrServices* mgr = GetFrameMgrServices();
    CXTPCommandBars* bars = GetCommandBars();
    if (mgr && mgr->IsSimpleMode() && bars) {
        for (int i = 0; i < bars->GetCount(); ++i)
            if (CXTPToolBar* bar = bars->GetAt(i))
                bar->SetVisible(FALSE);
        show(kEasyBar, m_showEasyBar);
    }
    const BOOL leftVisible = m_toolBars[kLeftBar] ? m_toolBars[kLeftBar]->IsVisible() : FALSE;
    if (bars && bars->GetMenuBar())
        bars->GetMenuBar()->SetVisible(FALSE);
    show(kLeftBar, leftVisible);

    if (m_bookmarkBar) {
        const int visible = m_registry.LoadInt("BMBar", "Visible", 0);
        m_bookmarkBar->SetVisible(visible && m_screenMode != 1 && m_screenMode != 2);
    }
}

BOOL CMainFrame::IsActiveViewPageView() const
{
    auto* qv = dynamic_cast<CqvView*>(GetActiveViewWnd());
    return qv && dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(qv->GetChildWnd())) != nullptr;
}

BOOL CMainFrame::IsInCurrentScreen(CWnd* pWnd) const
{
    CChildFrame* frame = FindScreenFrame(m_currentScreen);
    if (!frame || !pWnd)
        return FALSE;
    for (HWND h = pWnd->GetSafeHwnd(); h; h = ::GetParent(h))
        if (h == frame->GetSafeHwnd())
            return TRUE;
    return FALSE;
}

void CMainFrame::KillAutoPlayTimer()
{
    if (m_autoPlayIndex == -1)
        return;
    if (m_autoPlayTimerId)
        KillTimer(m_autoPlayTimerId);
    m_autoPlayTimerId = 0;
    m_autoPlayIndex = -1;
    m_autoPlayLeft = -1.0;
}

void CMainFrame::BroadcastToActivePage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CChildFrame* frame = FindScreenFrame(m_currentScreen))
        frame->SendMessageToDescendants(message, wParam, lParam, TRUE, TRUE);
}
