#pragma once
// IFrameTools: the drawing tools of a main frame as the pages, charts and
// panes reach them: the frame's tool manager (CToolMgr of chart/tools, handed
// out here and never looked into), the tool option bar in which the data
// window tool shows its values, the web page bar of the time-section tool and
// the tool bars' tool-group buttons. CMainFrame (app/mainframe) implements
// it; GetFrameToolsOfWnd finds the one of a window (common/base/appwnd.h,
// GetMainFrameOfWnd).
#include "win32/types.h"

class CControlBar;
class CToolMgr;
class CWnd;

class IFrameTools {
public:
    virtual ~IFrameTools() = default;

    virtual CToolMgr* GetToolMgr() const = 0;
    // The floating bar of the data window tool.
    virtual CControlBar* GetToolOptionBar() const = 0;
    // When that bar is shown: hides it and tells the active pane the tool is off.
    virtual void HideToolOptionBar(BOOL flag) = 0;
    // The web page bar (the time-section window).
    virtual CControlBar* GetWebBar() const = 0;
    // The icon id (the tool shown) of a tool-group button; -1 when none has it.
    virtual int GetPaneToolbarIconId(UINT id) = 0;
    // The tool-group buttons `button` show `chosen` when their pop-up holds it.
    virtual BOOL UpdatePaneToolbarSplitButton(UINT chosen, UINT button) = 0;
};

// The drawing tools of the main frame of a window (GetMainFrameOfWnd), or null.
IFrameTools* GetFrameToolsOfWnd(CWnd* pWnd);
