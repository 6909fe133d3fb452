#pragma once
// IFrameBars: the bars of a main frame and what it shows them in: its tool
// bars and floating bars, the status bar, the message window, the trade
// panes' docking manager, the side pane, the link display, the layout mode,
// the colour scheme and fonts. CMainFrame (app/mainframe) implements it;
// GetFrameBarsOfWnd finds the one of a window (common/base/appwnd.h,
// GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

class CColorSet;
class CControlBar;
class CWnd;
class CXTPDockingPaneManager;
class CXTPToolBar;

class IFrameBars {
public:
    virtual ~IFrameBars() = default;

    // Number of the frame's tool bars (GetToolBar's indexes).
    static constexpr int kToolBarCount = 11;
    virtual CXTPToolBar* GetToolBar(int index) const = 0;
    // Hides a floating bar of the frame.
    virtual void HideBar(CControlBar* pBar, int nFlags = 0) = 0;
    // The status bar (an IFrameStatusBar, common/frame/framestatusbar.h), or null.
    virtual CWnd* GetStatusBarWnd() const = 0;
    // The message bar: the message window of one opened headline.
    virtual CControlBar* GetMessageBar() const = 0;
    // The status bar shows a hint text (nothing without a status bar).
    virtual void SetStatusText(LPCSTR pszText) = 0;
    // The docking manager of the trade panes (the trade pane manager of
    // trade/orderentry), or null.
    virtual CXTPDockingPaneManager* GetTradeDockManager() const = 0;
    // Help data of the active web page for the side pane's help page.
    virtual BOOL SetSidePaneHelpData(int kind, const CString& text) = 0;
    // The web page asks for the side pane (shown docked) or not (hidden).
    virtual void ShowSidePaneForPage(BOOL bShow) = 0;
    // The side pane follows the document address of the active page.
    virtual void ShowSidePaneForAddress(const CString& address) = 0;
    // Whether the side pane is shown (FALSE for a frame without one).
    virtual BOOL IsHelpPaneShown() const { return FALSE; }
    // Whether the frame has the side pane's docking manager.
    virtual BOOL HasSidePaneManager() const { return FALSE; }
    // Whether the side pane keeps the keyboard focus when its content
    // changes: set while a navigation that the pane started is on its way.
    virtual void SetSidePaneFocusAllowed(BOOL bAllowed) { (void)bAllowed; }
    // The link display: pane frames draw their link-group colours while set.
    virtual int GetShowSync() const = 0;
    virtual void SetShowSync(int on) = 0;
    // The frame's layout mode (2: the quote grids' compact rows).
    virtual int GetLayoutMode() const = 0;
    // The colour scheme the frame's windows paint in.
    virtual CColorSet* GetColorSet() const = 0;
    // Font faces from the system parameters, and every pane told of the
    // colours and fonts.
    virtual void ApplySystemFonts() = 0;
};

// The bars of the main frame of a window (GetMainFrameOfWnd), or null.
IFrameBars* GetFrameBarsOfWnd(CWnd* pWnd);
