// The main frame's interfaces found from a window.
#include "common/base/appwnd.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/sysparam.h"

#include "win32/afxwin.h"

// The lookups find the main frame of a window and cast it to one interface, giving null when the
// frame does not implement it.
IFramePages* GetFramePagesOfWnd(CWnd* pWnd) { return dynamic_cast<IFramePages*>(GetMainFrameOfWnd(pWnd)); }

IFrameSymbolEntry* GetFrameSymbolEntryOfWnd(CWnd* pWnd) {
    return dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(pWnd));
}

IFrameBars* GetFrameBarsOfWnd(CWnd* pWnd) { return dynamic_cast<IFrameBars*>(GetMainFrameOfWnd(pWnd)); }

// Without system parameters, or with a keyboard type of 0, the prefix is "*".
CString IFrameSymbolEntry::TypedCommandPrefix() {
    return g_pSysParam && g_pSysParam->GetKeyBoardType() > 0 ? "/" : "*";
}
