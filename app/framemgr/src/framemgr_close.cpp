// CFrameMgr: closing the whole program from a main frame.
#include "app/framemgr/framemgr.h"

#include "app/mainframe/mainframe.h"
#include "win32/app.h"

void CFrameMgr::CloseApplication() {
    m_bClosing = TRUE;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt("Settings", "LastMonitorOpened", GetMainFrameCount());
    // Each frame saves unasked now that the flag is set, then goes.
    const std::vector<CMainFrame*> frames = m_mainFrames;
    for (CMainFrame* frame : frames)
        if (frame->m_hWnd) frame->PostMessage(WM_CLOSE);
}
