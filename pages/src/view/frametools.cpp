// The main frame's drawing tools found from a window.
#include "pages/view/frametools.h"

#include "common/base/appwnd.h"
#include "win32/afxwin.h"

IFrameTools* GetFrameToolsOfWnd(CWnd* pWnd) { return dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(pWnd)); }
