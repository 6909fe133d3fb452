// The frame manager as the service managers reach it (see
// app/managers/managerframeservices.h).
#include "app/managers/managerframeservices.h"

#include "common/frame/framemgrservices.h"
#include "win32/afxwin.h"

IManagerFrameServices* GetManagerFrameServices() {
    return dynamic_cast<IManagerFrameServices*>(GetFrameMgrServices());
}

IManagerFrameServices* GetManagerFrameServicesWithWindow() {
    CWnd* window = GetFrameMgrWindow();
    return window && window->GetSafeHwnd() ? GetManagerFrameServices() : nullptr;
}
