// The main frame's parts of the trade login's accounts.
#include "app/mainframe/mainframe.h"

#include "common/base/appservices.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "trade/connection/accountmgr.h"

namespace {

constexpr UINT kCmdIdentityCheck = 6274;

} // namespace

// The identity-check button is visible only while the application's start state is ready and an
// account manager exists. Without the bar or the button this does nothing.
void CMainFrame::UpdateMultiAccountButton() {
    CXTPToolBar* bar = m_toolBars[kEasyBar];
    CXTPControl* button = bar ? bar->GetControls()->FindControl(static_cast<int>(kCmdIdentityCheck)) : nullptr;
    if (!button)
        return;
    IAppServices* app = GetAppServices();
    const BOOL shown = app && app->IsAppStartStateReady() && GetAccountMgr() != nullptr;
    // An unchanged state ends here, which spares the parent bar a needless layout.
    if (button->IsVisible() == shown)
        return;
    button->SetVisible(shown);
    button->DelayLayoutParent();
}
