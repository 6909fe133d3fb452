// CMainFrame: the start-up steps of message 0x5B1: the trading service's
// notice in the frame's notice window (0), the help pane (1), the standard
// screen's layout (2), the screen mode (3) and the bookmark bar (4).
#include "app/mainframe/mainframe.h"

#include "app/mainframe/noticebar.h"
#include "app/managers/qvcmgr.h"
#include "common/base/sysparam.h"
#include "trade/connection/mgrvt2.h"

CNoticeBar* CMainFrame::GetNoticeWindow() const {
    EnsureFloatingBars();
    return dynamic_cast<CNoticeBar*>(m_noticeBar);
}

LRESULT CMainFrame::OnStartStep(WPARAM wParam, LPARAM) {
    if (wParam == 0) ShowNoticeBar();
    if (wParam == 1) DockHelpPaneOnce();
    if (wParam >= 2) RunStartStep(wParam);
    return 0;
}

void CMainFrame::ShowNoticeBar() {
    CNoticeBar* notice = GetNoticeWindow();
    CMgrVT2* vt = GetMgrVT2();
    if (!notice || !notice->GetSafeHwnd() || !vt) return;
    CNoticeRequest request;
    request.url = vt->GetNoticeText();
    request.cookie = vt->GetNoticeCookie();
    if (request.url.IsEmpty() || request.cookie.IsEmpty()) return;
    notice->ShowNotice(&request);
}
