// The time-and-sales pane's menus: the pane menu and a trade row's menu.
#include "panes/timesales/timesalespanewnd.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "panes/timesales/timesalesmodedata.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "zirevu/dbchecker.h"

#include <memory>

namespace {

constexpr UINT kPaneMenu = 9001;
constexpr UINT kCmdAddSymbol = 6120;

} // namespace

void RAZPaneWnd::OnContextMenu(CWnd*, CPoint point) { ShowPaneMenu(point); }

// Runs the pane's own menu from loading to command. TPM_RETURNCMD makes the choice come back as a
// return value, so it can be run after the saved state is restored.
void RAZPaneWnd::ShowPaneMenu(CPoint screen)
{
    if (!GetSettings())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kPaneMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ActivateInPage();
    // the ticker holds still and the grids take no rows while the menu is open
    const BOOL busy = m_busy;
    // The earlier states are kept rather than assumed, so a ticker that was already paused stays
    // paused once the menu closes.
    const BOOL paused = m_marquee.IsPaused();
    m_busy = TRUE;
    m_marquee.PauseThread(TRUE);
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    // The menu runs its own message loop, in which the pane can be destroyed. The handle is copied
    // to a local because no member may be read until IsWindow has confirmed that the window still
    // exists.
    HWND self = m_hWnd;
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this);
    if (!::IsWindow(self))
        return;
    m_busy = busy;
    m_marquee.PauseThread(paused);
    RunMenuCommand(chosen);
}

// Shows the menu of the symbol in a trade row. An empty id, or a symbol for which no menu is
// built, shows nothing and leaves the current symbol as it was.
void RAZPaneWnd::ShowRecordMenu(CPoint screen, const CString& id)
{
    if (id.IsEmpty())
        return;
    // The symbol's own commands of the main frame, then the pane's.
    CStockKey key;
    key.Setup(id.GetString());
    // The pooled key is preferred for building the menu. The local key stands in when the pool has
    // none, and it also serves the dispatch after the menu closes.
    CStockKey* shown = m_pool.GetPoolStockKey(id.GetString());
    std::unique_ptr<CMenu> menu(BuildRowSymbolMenu(shown ? shown : &key, kCmdAddSymbol));
    if (!menu)
        return;
    // OnAddSymbol takes no argument, so the symbol is left here for it before the menu opens.
    m_menuSymbol = id;
    SetCurrentSymbol(&key, GetSettings() ? GetSettings()->GetListID(1) : nullptr, CString());
    const BOOL busy = m_busy;
    const BOOL paused = m_marquee.IsPaused();
    m_busy = TRUE;
    m_marquee.PauseThread(TRUE);
    HWND self = m_hWnd;
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    if (!::IsWindow(self))
        return;
    m_busy = busy;
    m_marquee.PauseThread(paused);
    // The add command belongs to the pane; other ids go to the symbol dispatcher. Zero means that
    // the menu was closed without a choice.
    if (chosen == kCmdAddSymbol)
        OnAddSymbol();
    else if (chosen != 0)
        DispatchSymbolCommand(chosen, &key);
}

void RAZPaneWnd::OnToggleTitle()
{
    RAZModeData* settings = GetSettings();
    if (!settings)
        return;
    // Flips any nonzero value to 0 and 0 to 1. The layout is redone before the refill and the
    // repaint, so that both work with the new title state.
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    Layout();
    FillDisplay(1);
    Invalidate(FALSE);
    SetPageModified(2, TRUE, 0);
}

void RAZPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI)
{
    // The ticker alone has no title strip.
    RAZModeData* settings = GetSettings();
    const bool shown = settings && settings->GetType() != 2;
    pCmdUI->Enable(shown ? TRUE : FALSE);
    pCmdUI->SetCheck(shown && settings->GetShowTitle() ? 1 : 0);
}

void RAZPaneWnd::OnAddSymbol() { AddSymbolToList(m_menuSymbol, GetSettings()); }

void RAZPaneWnd::OnRestorePage() { PostRestorePage(); }
