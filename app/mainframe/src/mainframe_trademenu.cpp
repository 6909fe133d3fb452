// The trade menu of the menu bar: the current trade pane's menu, filled into
// the pop-up that holds item 6910, and its items (6705-6798) run:
// a view address opens that view of the trade page, an item with the
// parameter "CMD" posts its command, a web item runs its handler.
#include "app/mainframe/mainframe.h"

#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"

namespace {

constexpr int kTradeMenuPlace = 6910;
constexpr int kFirstGroupCommand = 500;

} // namespace

void CMainFrame::RefreshTradeMenu() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPMenuBar* menuBar = bars ? bars->GetMenuBar() : nullptr;
    CXTPControl* place =
        menuBar ? menuBar->GetControls()->FindControl(xtpControlError, kTradeMenuPlace, FALSE, TRUE) : nullptr;
    CXTPControls* controls = place ? place->GetControls() : nullptr;
    if (!controls)
        return;
    // Everything after the place holder is the last menu built.
    for (int i = controls->GetCount() - 1; i > controls->IndexOf(place); --i)
        controls->Remove(i);
    CTradePaneManager* manager = GetTradePaneManager();
    const int added = manager ? manager->BuildTradeMenu2007(controls) : 0;
    // The place holder shows (to read the menu again) only while there is none.
    place->SetVisible(added == 0);
}

void CMainFrame::OnTradeMenuCommand(UINT nID) {
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager)
        return;
    const CString param = manager->LookupItemParam(nID);
    const DWORD tag = manager->LookupMenuAddress(nID);
    if (tag == 0) {
        if (manager->PostMenuCommand(nID, param) || manager->RunMenuHandler(nID, param))
            return;
    }
    if (tag == 0)
        return;
    // View group (low word - 500) and view (high word) of the trade page.
    const int group = static_cast<int>(LOWORD(tag)) - kFirstGroupCommand;
    HandleTradeJump(this, MAKEWPARAM(static_cast<WORD>(group), HIWORD(tag)), 0);
}

void CMainFrame::OnUpdateTradeMenuCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
