// Message 0x40C: commands another part of the program sends the frame from
// outside its windows (the mini window of mini mode).
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "qvminiapp/miniwnd.h"

namespace {

// The frame manager's mini-mode states.
constexpr int kMiniNormal = 0;
constexpr int kMiniHidden = 2;

} // namespace

LRESULT CMainFrame::OnOutsideCommand(WPARAM wParam, LPARAM lParam) {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    switch (wParam) {
    case 1:
        if (mgr) mgr->SetMiniMode(kMiniHidden);
        return 1;
    case 5:
        if (mgr) mgr->SetMiniMode(kMiniNormal);
        return 1;
    case kMiniCmdFloatingSymbol:
        if (mgr && lParam) mgr->GetFrameMgrWnd()->SendMessage(kMsgMiniOutsideCommand, 0, lParam);
        return 1;
    default:
        return Default();
    }
}
