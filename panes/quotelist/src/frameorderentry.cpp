// The main frame's order entry found from a window.
#include "panes/quotelist/frameorderentry.h"

#include "common/base/appwnd.h"
#include "win32/afxwin.h"

IFrameOrderEntry* GetFrameOrderEntryOfWnd(CWnd* pWnd) {
    return dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(pWnd));
}
