// The main frame's fill-report bar settings found from a window.
#include "trade/fillbar/fillbarframe.h"

#include "common/base/appwnd.h"
#include "win32/afxwin.h"

IFillBarFrame* GetFillBarFrameOfWnd(CWnd* pWnd) { return dynamic_cast<IFillBarFrame*>(GetMainFrameOfWnd(pWnd)); }
