#pragma once
// What the pane frame's drawing-tool commands (7150 + tool id and the tool
// groups) need of the drawing-tool manager and of the chart window of a pane
// that hosts the tools. chart/tools implements both: CToolMgr derives from
// IPaneToolMgr, CToolPaneBase from IPaneToolWnd.
//
// A frame reaches the manager its page view gives (an opaque CToolMgr)
// through PaneToolMgrOf, whose look-up chart/tools sets at start-up
// (RegisterChartToolsPaneTools in chart/toolmgr.h, called with the pane
// modes), and the tool window of a pane (CPaneWnd::GetToolWnd) by
// dynamic_cast.
#include "win32/types.h"

class CToolMgr;

// A chart window that hosts the drawing tools.
class IPaneToolWnd {
public:
    virtual ~IPaneToolWnd() = default;
    // Whether the tool (its id) can draw on this window now.
    virtual BOOL CanUseTool(int toolId) = 0;
    // Whether the window's drawing tool is being dragged now.
    virtual BOOL IsToolDragging() const = 0;
};

// The drawing-tool manager of a main frame.
class IPaneToolMgr {
public:
    virtual ~IPaneToolMgr() = default;
    // The id of the current tool; 0 without one.
    virtual int GetCurrentToolID() const = 0;
    virtual BOOL SetCurrentTool(int id) = 0;
    // The current tool lets go of the window (a figure half drawn goes).
    virtual void CancelToolOn(IPaneToolWnd* wnd) = 0;
    // The current tool starts on the window, with no points yet.
    virtual void AttachToolTo(IPaneToolWnd* wnd) = 0;
    // The manager lets go of the window its tool worked on (a page being
    // opened starts with no tool at work).
    virtual void ClearToolState() = 0;
    // A key message (WM_CHAR, WM_KEYDOWN...) for the current tool on the
    // window; non-zero when the tool takes the key.
    virtual int OnToolKeyMessage(IPaneToolWnd* wnd, UINT msg, UINT key) = 0;
};

// Sets the look-up that gives the interface of a tool manager.
void SetPaneToolMgrLookup(IPaneToolMgr* (*lookup)(CToolMgr* mgr));
// The interface of a tool manager; null for null or before the look-up is set.
IPaneToolMgr* PaneToolMgrOf(CToolMgr* mgr);
