// The frame manager's services: found as the frame manager is, the current
// thread's main window (see common/frame/framemgrservices.h).
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"

#include "win32/afxwin.h"

IFrameMgrServices* GetFrameMgrServices() {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    if (!main && AfxGetApp()) main = AfxGetApp()->m_pMainWnd;
    return dynamic_cast<IFrameMgrServices*>(main);
}

CWnd* GetFrameMgrWindow() {
    IFrameMgrServices* frames = GetFrameMgrServices();
    return frames ? frames->GetFrameMgrWnd() : nullptr;
}

ISessionFrameServices* GetSessionFrameServices() {
    return dynamic_cast<ISessionFrameServices*>(GetFrameMgrServices());
}
