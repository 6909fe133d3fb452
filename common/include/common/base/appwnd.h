#pragma once
// Application-wide window functions: the frame manager, the main frame and
// colour scheme of a window, and message boxes in the house style (caption:
// the application title, string 57344).
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;
// The frame manager (app/framemgr): handed out here, never looked into.
class CFrameMgr;
class CColorSet;
class CToolTipCtrl;
class CQVColorTabCtrl;

// The frame manager when it is the current thread's main window, else null.
CFrameMgr* GetFrameMgr();
// The top-level frame of a window when it is a main frame or the frame
// manager; for null, the frame manager's first main frame. Null otherwise.
// A main frame answers the interfaces of common/frame/framepages.h,
// framesymbolentry.h and framebars.h (and those of the higher libraries'
// headers that name it) to a dynamic_cast.
CWnd* GetMainFrameOfWnd(CWnd* pWnd);
// Whether a window is a main frame.
bool IsMainFrameWnd(const CWnd* pWnd);
// The frame manager's main frames, by their place in its list: their number
// (0 without a frame manager) and each one (null past the end).
int GetMainFrameCount();
CWnd* GetMainFrameAt(int index);
// The main frame that is the active window, else the first one with a
// window (the frame manager's FindActiveMainFrame); null without one.
CWnd* GetActiveMainFrame();
// The colour scheme that applies to a window (see appwnd.cpp), or null.
CColorSet* GetColorSetOfWnd(CWnd* pWnd);
// Paints a colour tab strip in the scheme of `pSchemeWnd`: background, tag
// faces and frame, and its texts (the selected and the others) from then on.
// Nothing without a scheme.
void ApplyTabStripScheme(CQVColorTabCtrl& strip, CWnd* pSchemeWnd);
// Shows a message box. With no icon bits and the buttons OK, OK/Cancel,
// Yes/No/Cancel or Yes/No, the warning icon is added. Returns the button.
int ShowMessageStr(CWnd* pOwner, LPCSTR pszText, UINT nFlags = 0);
// The same with string `nID` of the resource module.
int ShowMessageId(CWnd* pOwner, UINT nID, UINT nFlags = 0);
// A message box over every other window (MB_TOPMOST), owned by the frame
// manager's window when there is one.
int ShowTopMostMessage(LPCSTR pszText, UINT nFlags = 0);
// The same owned by `pOwner` (null: the frame manager's window).
int ShowTopMostMessage(LPCSTR pszText, CWnd* pOwner, UINT nFlags);
// The flags ShowMessageStr hands on for `nFlags`.
UINT MessageFlagsWithIcon(UINT nFlags);

// Whether a window is of the run-time class of that name or derived from it
// (false while no class of that name is linked into the program).
bool IsWndOfClass(const CWnd* pWnd, const char* pszClassName);

// How the functions above see the frame manager: set by its constructor
// (app/framemgr), once.
struct CFrameMgrHooks {
    // The window as the frame manager, or null when it is none.
    CFrameMgr* (*frameMgrOfWnd)(CWnd* pWnd) = nullptr;
    // The number of its main frames, and the one at a place (null past the end).
    int (*mainFrameCount)(CFrameMgr* pMgr) = nullptr;
    CWnd* (*mainFrameAt)(CFrameMgr* pMgr, int index) = nullptr;
};
void SetFrameMgrHooks(const CFrameMgrHooks& hooks);

// Lets the main-frame and frame-manager classes answer the questions of the
// functions above that need their operations: each is set once by the class
// that provides it.
struct CAppWndHooks {
    // The frame manager's first main frame, or null.
    CWnd* (*firstMainFrame)(CFrameMgr* pMgr) = nullptr;
    // A window that answers with its own colour scheme (the mini-trade quote
    // windows), or with the first main frame's (the quick-report window).
    // Returns 1 when answered (into *ppSet), 0 to go on to the parent.
    int (*colorSetOfWindow)(CWnd* pWnd, CColorSet** ppSet) = nullptr;
};
void SetAppWndHooks(const CAppWndHooks& hooks);
const CAppWndHooks& GetAppWndHooks();
