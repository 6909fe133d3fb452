// Message 0x40C: commands another part of the program sends the frame from
// outside its windows (the mini window of mini mode).
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "qvminiapp/miniwnd.h"

LRESULT CMainFrame::OnOutsideCommand(WPARAM wParam, LPARAM lParam) {
    CFrameMgr* mgr = GetFrameMgr();
    switch (wParam) {
    case 1:
        if (mgr) mgr->SetMiniMode(CFrameMgr::kMiniHidden);
        return 1;
    case 5:
        if (mgr) mgr->SetMiniMode(CFrameMgr::kMiniNormal);
        return 1;
    case kMiniCmdFloatingSymbol:
        if (mgr && lParam) mgr->SendMessage(kMsgMiniOutsideCommand, 0, lParam);
        return 1;
    default:
        return Default();
    }
}
