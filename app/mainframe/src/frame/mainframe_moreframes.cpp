// CMainFrame: the commands that open one more main frame over this one
// (6491 with the start page, 6492 without it) and the log-out of the page
// menus (6018), which the frame manager runs as its own log-out (1941).
#include "common/frame/framemgrservices.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"

namespace {

constexpr UINT kCmdNewFrame = 6491;        // a new frame that opens its start page
constexpr UINT kCmdNewBlankFrame = 6492;   // a new frame left on its empty screens
constexpr UINT kCmdLogoutPage = 6018;      // log out, from the page menus
constexpr UINT kCmdFrameMgrLogout = 1941;  // the frame manager's log-out

} // namespace

BOOL CMainFrame::MoreFramesOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID != kCmdNewFrame && nID != kCmdNewBlankFrame && nID != kCmdLogoutPage)
        return FALSE;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (!ui)
            return TRUE;
        if (nID == kCmdLogoutPage)
            ui->Enable(mgr && IsPrimaryConnected() ? TRUE : FALSE);
        else
            ui->Enable(mgr && mgr->GetFrameMgrWnd()->GetSafeHwnd() ? TRUE : FALSE);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    // The router only asks whether the command is taken.
    if (pHandlerInfo)
        return TRUE;
    if (!mgr || !mgr->GetFrameMgrWnd()->GetSafeHwnd())
        return TRUE;
    if (nID == kCmdLogoutPage) {
        mgr->GetFrameMgrWnd()->SendMessage(WM_COMMAND, kCmdFrameMgrLogout, 0);
        return TRUE;
    }
    // The new frame takes this frame's rectangle; the frame manager says
    // when there are already too many frames.
    mgr->CreateMainFrames(nID == kCmdNewFrame ? 1 : 2, reinterpret_cast<LPARAM>(GetSafeHwnd()));
    return TRUE;
}
