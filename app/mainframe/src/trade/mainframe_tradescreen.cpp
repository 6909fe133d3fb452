// Entering and leaving the trade screen: the trade page (screen 4) takes the
// frame's place without the tool bars, the bottom news bar and the trade-pane
// switch's service and trade buttons; leaving it brings back what entering
// hid.
#include "app/mainframe/mainframe.h"

#include "trade/sidepane/tarveldockmanager.h"

#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/newsbarhost.h"
#include "app/mainframe/tradepaneswitch.h"
#include "kit/xtpcommandbars.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/datview.h"
#include "trade/connection/tradepanes.h"
#include "trade/views/tradegroupdoc.h"
#include "common/menu/tradeconfigkeys.h"
#include "kit/xtppropexchange.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kTradeScreenKind = 3;
// The group a trade layout opens first when it names none (InitDoc).
constexpr DWORD kDefaultInitDoc = 508;
constexpr char kTradeViewInitSection[] = "Setting";
constexpr char kTradeViewInitKey[] = "TradeViewInit";

// Frees what a strategy message carries, as its sender made it.
void DeleteTradeViewPayload(UINT message, LPARAM lParam)
{
    if (!lParam)
        return;
    switch (message) {
    case WM_DATVIEW_STRATEGYPACKS: delete reinterpret_cast<CPtrArray*>(lParam); break;
    case WM_DATVIEW_STRATEGYOBJECT: delete reinterpret_cast<CObject*>(lParam); break;
    case WM_DATVIEW_STRATEGYORDERS: delete reinterpret_cast<std::vector<COrder>*>(lParam); break;
    default: break;
    }
}

} // namespace

int CMainFrame::GetInitialTradeGroup()
{
    CTradePanes* panes = CTradePanes::Of(this, TRUE);
    CTradePaneContext* layout = panes ? panes->Find(-1) : nullptr;
    if (layout && !layout->IsLoaded())
        layout->LoadAppProp();
    DWORD initDoc = kDefaultInitDoc;
    if (layout && layout->IsLoaded()) {
        layout->SetLoading(TRUE);
        PX_DWord(layout, szTcInitDoc, initDoc, kDefaultInitDoc);
    }
    // A group the layout does not describe is never asked for.
    auto described = [layout](int group) {
        return group >= 0 && group < kTradeGroupNone && layout && layout->IsLoaded() &&
               CTradeGroupDoc::Load(layout, static_cast<DWORD>(kTradeGroupFirstId + group)) != nullptr;
    };
    int initGroup = static_cast<int>(initDoc) - kTradeGroupFirstId;
    if (!described(initGroup))
        initGroup = 0;
    // The group the frame showed when it closed, when the service's accounts
    // trade what the start group trades; else the group bar's first group.
    CDealMgr* deals = DealMgr();
    const int support = deals ? deals->GetSupportTrade() : 0;
    const int mask = GroupKindToServiceMask(initGroup);
    if (mask == 0 || (mask & support) != 0) {
        const int saved = m_registry.LoadInt(kTradeViewInitSection, kTradeViewInitKey, initGroup);
        return described(saved) ? saved : initGroup;
    }
    const int first = GetFirstVisibleGroup();
    return first >= 0 ? first : initGroup;
}

void CMainFrame::SaveTradeViewGroup()
{
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    const int group = view && view->m_hWnd ? view->GetCurrentKind() : kTradeGroupNone;
    if (group >= 0 && group < kTradeGroupNone)
        m_registry.Save(kTradeViewInitSection, kTradeViewInitKey, group);
}

LRESULT CMainFrame::HandOnTradeViewPayload(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int group = static_cast<short>(LOWORD(wParam));
    const int tab = HIWORD(wParam);
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    if (!view || !view->m_hWnd || group != view->GetCurrentKind())
        view = group >= 0 && group < kTradeGroupNone ? ShowTradePage(this, group) : nullptr;
    if (!view || !view->m_hWnd || !view->JumpToView(MAKEWPARAM(static_cast<WORD>(group), static_cast<WORD>(tab)), 0)) {
        DeleteTradeViewPayload(message, lParam);
        return 1;
    }
    // The page hands the object to the view of its tab and frees it.
    view->SendMessage(message, static_cast<WPARAM>(tab), lParam);
    return 1;
}

LRESULT CMainFrame::OnStrategyPacksMessage(WPARAM wParam, LPARAM lParam)
{
    return HandOnTradeViewPayload(WM_DATVIEW_STRATEGYPACKS, wParam, lParam);
}

LRESULT CMainFrame::OnStrategyObjectMessage(WPARAM wParam, LPARAM lParam)
{
    return HandOnTradeViewPayload(WM_DATVIEW_STRATEGYOBJECT, wParam, lParam);
}

LRESULT CMainFrame::OnStrategyOrdersMessage(WPARAM wParam, LPARAM lParam)
{
    return HandOnTradeViewPayload(WM_DATVIEW_STRATEGYORDERS, wParam, lParam);
}

void CMainFrame::ShowTradePaneButtons(BOOL bHide)
{
    if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd)
        m_tradePaneSwitch->SetTradeButtonsHidden(bHide);
}

void CMainFrame::RestoreTradeScreenBars()
{
    if (!m_tradeScreenEntered)
        return;
    m_tradeScreenEntered = FALSE;
    // Only bars that still belong to the frame's command bars come back (a
    // user bar may have been built again meanwhile).
    if (CXTPCommandBars* bars = GetCommandBars()) {
        for (int i = 0; i < bars->GetCount(); ++i) {
            CXTPToolBar* bar = bars->GetAt(i);
            if (bar && std::find(m_tradeHiddenToolBars.begin(), m_tradeHiddenToolBars.end(), bar) !=
                           m_tradeHiddenToolBars.end())
                bar->SetVisible(TRUE);
        }
    }
    m_tradeHiddenToolBars.clear();
    if (CXTPToolBar* group = GetGroupBar()) group->SetVisible(FALSE);
    ShowTradePaneButtons(FALSE);
    // The bottom news bar again when the user keeps it shown.
    if (m_tradeHidNewsBar && m_showNewsBar)
        ShowBar(GetNewsBarHost(), TRUE);
    m_tradeHidNewsBar = FALSE;
    // The side pane again when it was shown before.
    if (CTarvelDockingPaneManager* side = GetSidePaneManager()) side->RestoreAfterScreen();
    RecalcLayout();
}

void CMainFrame::HideBarsForTradeScreen(BOOL bFreeze)
{
    CXTPCommandBars* bars = GetCommandBars();
    if (m_tradeScreenEntered || !bars)
        return;
    m_tradeScreenEntered = TRUE;
    // The trade-pane switch shows, without its service and trade buttons.
    if (m_tradePaneSwitch && m_tradePaneSwitch->m_hWnd && !m_tradePaneSwitch->IsWindowVisible())
        m_tradePaneSwitch->ShowWindow(SW_SHOW);
    ShowTradePaneButtons(TRUE);
    if (bFreeze)
        SetRedraw(FALSE);
    // The tool bars that carry the menus stay as they are; every other shown
    // bar is hidden and remembered.
    m_tradeHiddenToolBars.clear();
    // The group bar chooses the trade page's view group: made once the
    // trade layout is known, shown while the screen is.
    CXTPToolBar* group = GetGroupBar();
    if (!group && BuildGroupBar()) group = GetGroupBar();
    for (int i = 0; i < bars->GetCount(); ++i) {
        CXTPToolBar* bar = bars->GetAt(i);
        if (!bar || bar == group || bar == bars->GetMenuBar() || bar == m_toolBars[kEasyBar] || !bar->IsVisible())
            continue;
        bar->SetVisible(FALSE);
        m_tradeHiddenToolBars.push_back(bar);
    }
    if (group) {
        if (group->GetPosition() == xtpBarFloating) group->SetPosition(xtpBarTop);
        group->SetVisible(TRUE);
    }
    // The side pane hides while the trade screen is active.
    if (CTarvelDockingPaneManager* side = GetSidePaneManager()) side->HideForScreen();
    CNewsBarHost* news = GetNewsBarHost();
    m_tradeHidNewsBar = m_showNewsBar && news && news->m_hWnd && news->IsWindowVisible();
    if (m_tradeHidNewsBar)
        ShowBar(news, FALSE);
    if (bFreeze)
        SetRedraw(TRUE);
    RecalcLayout();
}

void CMainFrame::SetCurrentScreen(int screen)
{
    m_currentScreen = screen;
    // Whichever road activated the screen, the trade screen shows without the
    // frame's bars and they come back with the first screen of another kind.
    if (screen < 0 || !m_hWnd)
        return;
    if (TabKind(screen) == kTradeScreenKind)
        HideBarsForTradeScreen(FALSE);
    else
        RestoreTradeScreenBars();
}

int CMainFrame::EnterTradeScreen(int screen, BOOL bRedraw, BOOL bFreeze)
{
    if (screen == m_currentScreen)
        return 1;
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return 0;
    // Another kind of screen is the caller's to select; its activation
    // brings back what the trade screen hid (SetCurrentScreen), so a switch
    // that fails leaves the trade screen as it is.
    if (!m_statusBar || !m_statusBar->m_hWnd || TabKind(screen) != kTradeScreenKind)
        return 0;
    // A full-screen mode ends before the trade screen's bars are set.
    if (m_screenMode != 0)
        SetScreenMode(0);
    // The page is made when it is first asked for; making it enters here again.
    if (!HasScreenFrame(screen)) {
        m_previousScreen = m_currentScreen;
        KillAutoPlayTimer();
        return screen == kTradePageScreen && ShowTradePage(this, GetInitialTradeGroup()) ? 1 : 0;
    }

    m_previousScreen = m_currentScreen;
    KillAutoPlayTimer();
    // Its activation hides the bars (SetCurrentScreen).
    ActivateScreen(screen, bRedraw, bFreeze);
    // A trade page still without a group opens its first one.
    if (auto* view = dynamic_cast<CDatView*>(GetTradeView()); view && view->m_hWnd && view->GetCurrentKind() >= kTradeGroupNone)
        ShowTradePage(this, GetInitialTradeGroup());
    return 1;
}
