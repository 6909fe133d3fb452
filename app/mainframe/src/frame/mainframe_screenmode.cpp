// CMainFrame: the display modes (0 normal, 1 full screen with the full-screen
// bar, 2 full screen without any bar), the bar layout of the account screen
// (the fill-report bar in place of the tool bars) and the commands of both:
// 6207 and 6251 switch the full-screen modes, 6445-6447 are the full-screen
// bar's minimise, restore and close, 6275-6281 open the account reports.
#include "app/mainframe/mainframe.h"

#include "pages/view/qvview.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/controls/qvtoolbar.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/tradepaneswitch.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "win32/preview.h"

#include <algorithm>

namespace {

constexpr UINT kCmdFullScreen = 6207;
constexpr UINT kCmdBareFullScreen = 6251;
constexpr UINT kCmdFullScreenMinimise = 6445;
constexpr UINT kCmdFullScreenRestore = 6446;
constexpr UINT kCmdFullScreenClose = 6447;
constexpr UINT kCmdReportFirst = 6275;
constexpr UINT kCmdReportLast = 6281;
constexpr int kReportFirstModule = 8;
constexpr int kQueryScreen = 3;
constexpr int kQueryScreenKind = 2;
constexpr int kNormalScreenKind = 1;
// The extra screens 5-7 have kinds 4-6; kind k shows numbered menu list k - 4.
constexpr int kFirstHtmlScreenKind = 4;
constexpr int kMaxHtmlPopups = 10;
bool IsHtmlScreenKind(int kind) { return kind >= kFirstHtmlScreenKind && kind <= kFirstHtmlScreenKind + 2; }
// The caption and the sizing border go in the full-screen modes.
constexpr DWORD kFrameEdges = WS_CAPTION | WS_THICKFRAME;
constexpr DWORD kFullScreenExStyle = 0x40;

} // namespace

BOOL CMainFrame::IsFullScreen() const { return m_screenMode == 1; }
BOOL CMainFrame::IsBareFullScreen() const { return m_screenMode == 2; }

void CMainFrame::HideStatusBar()
{
    if (m_statusBar && m_statusBar->m_hWnd)
        m_statusBar->ShowWindow(SW_HIDE);
}

void CMainFrame::RestoreStatusBar()
{
    if (m_statusBar && m_statusBar->m_hWnd && m_statusBarVisible)
        m_statusBar->ShowWindow(SW_SHOW);
}

void CMainFrame::HideDockedTradePanes(BOOL bRestore)
{
    CTradePaneSwitchWnd* toggle = m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd ? m_tradePaneSwitch : nullptr;
    for (const BOOL report : {FALSE, TRUE}) {
        int& shown = report ? m_previewReportPaneShown : m_previewTradePaneShown;
        if (bRestore) {
            if (shown == 1 && toggle)
                toggle->ToggleDockPane(CTradePaneSwitchWnd::kShow, report);
            shown = -1;
            continue;
        }
        BOOL hidden = TRUE;
        if (!toggle || !toggle->ToggleDockPane(CTradePaneSwitchWnd::kQuery, report, &hidden))
            continue;
        shown = hidden ? 0 : 1;
        if (!hidden)
            toggle->ToggleDockPane(CTradePaneSwitchWnd::kHide, report);
    }
}

void CMainFrame::ShowBarsForPreview(BOOL bShow)
{
    // The status bar and the docked trade panes give the preview their room;
    // the tool bars and docking bars are the preview state's (SetPreviewState).
    if (!bShow) {
        m_previewStatusHidden = m_statusBar && m_statusBar->m_hWnd && m_statusBar->IsWindowVisible();
        if (m_previewStatusHidden)
            HideStatusBar();
        HideDockedTradePanes(FALSE);
        return;
    }
    if (m_previewStatusHidden && m_statusBar && m_statusBar->m_hWnd)
        m_statusBar->ShowWindow(SW_SHOW);
    m_previewStatusHidden = FALSE;
    HideDockedTradePanes(TRUE);
}

std::vector<CXTPToolBar*> CMainFrame::HideShownBars(BOOL bWithMenus)
{
    std::vector<CXTPToolBar*> hidden;
    CXTPCommandBars* bars = GetCommandBars();
    auto hide = [&hidden](CXTPToolBar* bar) {
        if (bar && bar->GetSafeHwnd() && bar->IsVisible()) {
            bar->SetVisible(FALSE);
            hidden.push_back(bar);
        }
    };
    if (bars && bWithMenus)
        hide(bars->GetMenuBar());
    for (int i = 0; i <= kLeftBar; ++i)
        hide(m_toolBars[i]);
    if (bWithMenus)
        hide(m_toolBars[kEasyBar]);
    hide(m_bookmarkBar);
    return hidden;
}

void CMainFrame::ShowHiddenBars(std::vector<CXTPToolBar*>& hidden)
{
    // Only bars that still belong to the frame's command bars come back (a
    // user bar may have been built again meanwhile).
    CXTPCommandBars* bars = GetCommandBars();
    for (int i = -1; bars && i < bars->GetCount(); ++i) {
        CXTPToolBar* bar = i < 0 ? bars->GetMenuBar() : bars->GetAt(i);
        if (bar && std::find(hidden.begin(), hidden.end(), bar) != hidden.end())
            bar->SetVisible(TRUE);
    }
    hidden.clear();
}

void CMainFrame::SetScreenMode(int mode)
{
    if (mode < 0 || mode > 2 || mode == m_screenMode)
        return;
    const int old = m_screenMode;
    if (!m_hWnd) {
        m_screenMode = mode;
        return;
    }
    // The screens not made yet are made first: making one activates it,
    // and a change of screen kind returns to the normal mode.
    EnsureExtraScreens();
    if (CXTPToolBar* quick = m_toolBars[kSymbolInputBar]; quick && quick->GetSafeHwnd())
        quick->SetVisible(FALSE);
    if (mode != 0) {
        SetRedraw(FALSE);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(&placement);
        if (old == 0) {
            SaveBarLayout();
            if (placement.showCmd == SW_SHOWMAXIMIZED) {
                // Floating bars would stand over the whole screen.
                for (int i = 0; i <= kLeftBar; ++i)
                    if (CXTPToolBar* bar = m_toolBars[i]; bar && bar->GetSafeHwnd() && CQVToolBar::IsFloatingBar(bar))
                        bar->SetVisible(FALSE);
                ShowWindow(SW_RESTORE);
            }
            m_screenModeBars = HideShownBars(TRUE);
            m_statusBarVisible = m_statusBar && m_statusBar->m_hWnd && m_statusBar->IsWindowVisible();
        }
        // Between modes 1 and 2 the full-screen placement is kept, so the
        // return to mode 0 shows the window maximised.
        m_screenPlacement = placement;
        m_screenPlacementSaved = TRUE;
        m_screenMode = mode;
        ModifyStyle(kFrameEdges, 0, SWP_FRAMECHANGED);
        ModifyStyleEx(0, kFullScreenExStyle);
        SetScreenViewEdge(-1, FALSE);
        if (CXTPToolBar* full = m_toolBars[kFullScreenBar])
            full->SetVisible(mode == 1);
        ShowWindow(SW_SHOWMAXIMIZED);
        HideStatusBar();
        SetRedraw(TRUE);
    } else {
        m_screenMode = 0;
        if (CXTPToolBar* full = m_toolBars[kFullScreenBar])
            full->SetVisible(FALSE);
        ShowHiddenBars(m_screenModeBars);
        ModifyStyle(0, kFrameEdges, SWP_FRAMECHANGED);
        ModifyStyleEx(kFullScreenExStyle, 0);
        SetScreenViewEdge(-1, TRUE);
        if (m_screenPlacementSaved) {
            SetWindowPlacement(&m_screenPlacement);
            // A normal window stands where it stood (the placement is applied
            // while the window is still maximised).
            if (m_screenPlacement.showCmd != SW_SHOWMAXIMIZED && !IsIconic()) {
                const RECT& r = m_screenPlacement.rcNormalPosition;
                SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        m_screenPlacementSaved = FALSE;
        RestoreStatusBar();
    }
    ::BringWindowToTop(m_hWnd);
    SetFocus();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
}

void CMainFrame::ApplyNormalScreenLayout() {
    // The simplified interface has its own keys: the frame's key again.
    SetFrameNumber(m_frameNumber);
    if (!m_statusBar || !m_statusBar->m_hWnd || m_statusBar->GetScreenKind(m_currentScreen) != 1)
        return;
    SetRedraw(FALSE);
    if (!LoadBarLayout())
        ApplyDefaultBarLayout();
    m_statusBarVisible = m_statusBar->IsWindowVisible() ? 1 : 0;
    if (CXTPToolBar* group = GetGroupBar())
        group->SetVisible(FALSE);
    ApplyScreenBars(m_currentScreen);
    LoadSettings();
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    RecalcLayout();
}

void CMainFrame::SwitchScreenKind(int screen, BOOL bRecalc)
{
    if (!m_statusBar || !m_statusBar->m_hWnd)
        return;
    ApplyScreenKind(TabKind(m_currentScreen), TabKind(screen), bRecalc);
}

void CMainFrame::ApplyScreenKind(int oldKind, int newKind, BOOL bRecalc)
{
    if (oldKind == newKind)
        return;
    SetScreenMode(0);
    const bool oldHtml = IsHtmlScreenKind(oldKind);
    const bool newHtml = IsHtmlScreenKind(newKind);
    // An extra screen's bars go first when a screen of another kind comes.
    if (oldHtml && !newHtml)
        ShowHtmlToolBarScreen(newKind);
    if (newKind == kQueryScreenKind)
        ShowTradeScreenBars(kQueryScreenKind);
    else if (oldKind == kQueryScreenKind)
        ShowTradeScreenBars(newKind);
    if (newHtml)
        ShowHtmlToolBarScreen(newKind);
    if (bRecalc)
        RecalcLayout();
}

void CMainFrame::FillHtmlToolBar(int kind)
{
    auto* bar = dynamic_cast<CQVToolBar*>(m_toolBars[kHtmlBar]);
    if (!bar || !IsHtmlScreenKind(kind))
        return;
    const int list = kind - kFirstHtmlScreenKind;
    CMenuConfig* config = GetMenuConfig();
    // The pop-up menus of a kind are built once and kept while the ids their
    // items take from the top-menu table hold (until the menus are rebuilt).
    std::vector<std::unique_ptr<CMenu>>& menus = m_htmlPopups[list];
    const int epoch = m_menuBuilder ? m_menuBuilder->GetTableEpoch() : 0;
    if (m_htmlPopupsEpoch[list] != epoch && config) {
        m_htmlPopupsEpoch[list] = epoch;
        menus.clear();
        const int count = std::min(config->GetExtraMenuCount(list), kMaxHtmlPopups);
        for (int i = 0; i < count; ++i) {
            auto menu = std::make_unique<CMenu>();
            if (!menu->CreatePopupMenu())
                break;
            if (const CTopMenuData* entry = config->GetExtraMenu(list, i); entry && m_menuBuilder)
                m_menuBuilder->BuildMenuItem2(m_menuBuilder->GetTable(CMenuBuilder::kTopMenuTable), *entry, *menu);
            menus.push_back(std::move(menu));
        }
    }
    std::vector<CMenu*> pointers;
    for (const auto& menu : menus)
        pointers.push_back(menu.get());
    bar->AddMenuPopups(pointers, config, list);
}

void CMainFrame::ShowHtmlToolBarScreen(int kind)
{
    if (!GetCommandBars() || (!IsHtmlScreenKind(kind) && !m_htmlScreenBarsShown))
        return;
    CXTPToolBar* html = m_toolBars[kHtmlBar];
    CTarvelDockingPaneManager* side = GetSidePaneManager();
    SetRedraw(FALSE);
    if (IsHtmlScreenKind(kind)) {
        if (!m_htmlScreenBarsShown) {
            SaveBarLayout();
            if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd && m_tradePaneSwitch->IsWindowVisible()) {
                m_tradePaneSwitch->ShowWindow(SW_HIDE);
                m_htmlHidTradeSwitch = TRUE;
            }
            // The menu bar, tool bars 0-6, the bookmark bar and 7010.
            m_htmlScreenBars = HideShownBars(TRUE);
            if (side)
                side->HideForScreen();
            m_htmlScreenBarsShown = TRUE;
        }
        FillHtmlToolBar(kind);
        if (html)
            html->SetVisible(TRUE);
    } else if (m_htmlScreenBarsShown) {
        m_htmlScreenBarsShown = FALSE;
        if (m_htmlHidTradeSwitch && m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd)
            m_tradePaneSwitch->ShowWindow(SW_SHOW);
        m_htmlHidTradeSwitch = FALSE;
        if (html)
            html->SetVisible(FALSE);
        ShowHiddenBars(m_htmlScreenBars);
        if (side)
            side->RestoreAfterScreen();
    }
    SetRedraw(TRUE);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
}

void CMainFrame::ShowTradeScreenBars(int kind)
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    CXTPToolBar* fill = m_toolBars[kFillReportBar];
    SetRedraw(FALSE);
    if (kind == kQueryScreenKind) {
        // The account screen: the fill-report bar in place of the tool bars;
        // the bars that carry the menus stay as they are.
        if (!m_queryScreenBarsShown) {
            SaveBarLayout();
            m_queryScreenBars = HideShownBars(FALSE);
            m_queryScreenBarsShown = TRUE;
        }
        if (auto* report = dynamic_cast<CMatchReportToolBar*>(fill)) {
            // The trade views follow the user's report group.
            CUIntArray kinds;
            report->TradeViewKinds(kinds);
            report->RebuildTradeViewButtons(kinds);
            report->SetVisible(TRUE);
        }
    } else if (m_queryScreenBarsShown) {
        m_queryScreenBarsShown = FALSE;
        if (fill)
            fill->SetVisible(FALSE);
        ShowHiddenBars(m_queryScreenBars);
    }
    SetRedraw(TRUE);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
}

BOOL CMainFrame::ScreenModeOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const bool report = nID >= kCmdReportFirst && nID <= kCmdReportLast;
    const bool mode = nID == kCmdFullScreen || nID == kCmdBareFullScreen;
    const bool window = nID >= kCmdFullScreenMinimise && nID <= kCmdFullScreenClose;
    if (!report && !mode && !window)
        return FALSE;
    // While a page is previewed its frame's active view is the preview.
    CWnd* active = GetActiveViewWnd();
    auto* view = dynamic_cast<CqvView*>(active);
    const BOOL previewing = dynamic_cast<CPreviewView*>(active) || (view && view->IsInPreview());
    const BOOL normalScreen = !m_statusBar || !m_statusBar->m_hWnd || TabKind(m_currentScreen) == kNormalScreenKind;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (!ui)
            return FALSE;
        if (report) {
            // The account overview only with an account-query service.
            const int access = GetAccountQueryMode();
            ui->Enable(nID != kCmdReportLast || access == 1 || access == 2 || access == 4);
        } else if (mode) {
            const int target = nID == kCmdFullScreen ? 1 : 2;
            ui->Enable(!previewing && (normalScreen || m_screenMode == target));
            ui->SetCheck(m_screenMode == target);
        } else {
            ui->Enable(m_screenMode == 1);
        }
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    if (pHandlerInfo)
        return TRUE;
    if (report) {
        // The report opens on the account-query screen when that screen can
        // be shown (its status-bar tab is put there first), else where the
        // user is.
        if (IsQueryPaneAvailable(TRUE, kQueryScreen))
            SelectScreen(kQueryScreen, FALSE, TRUE);
        CString address;
        address.Format("%s://%d", "module", kReportFirstModule + static_cast<int>(nID - kCmdReportFirst));
        ExecuteUrl(address, 0);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME);
        return TRUE;
    }
    if (mode) {
        const int target = nID == kCmdFullScreen ? 1 : 2;
        if (!previewing && normalScreen)
            SetScreenMode(m_screenMode == target ? 0 : target);
        return TRUE;
    }
    // The full-screen bar's window buttons act only in its mode.
    if (m_screenMode != 1)
        return TRUE;
    if (nID == kCmdFullScreenMinimise)
        ShowWindow(SW_MINIMIZE);
    else if (nID == kCmdFullScreenRestore)
        SetScreenMode(0);
    else
        PostMessage(WM_CLOSE);
    return TRUE;
}
