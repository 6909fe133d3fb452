// CMainFrame: quick-trade dialogs asked for through the trade context.
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainframe.h"

namespace {

constexpr int kCodeOpenQuickTrade = -9;

} // namespace

BOOL CMainFrame::OnQuickTradeContext(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    (void)lParam;
    // The code is a negative int, whether the sender widened it or not.
    if (static_cast<int>(wParam) != kCodeOpenQuickTrade) return FALSE;
    if (IFrameMgrServices* mgr = GetFrameMgrServices()) mgr->OpenNextQuickTradeBar(this);
    if (pResult) *pResult = 1;
    return TRUE;
}
