#pragma once
// IFrameStatusBar: what the trade windows and the page documents' child
// frames tell a main frame's status bar (IFrameBars::GetStatusBarWnd): the
// trade indicator and the screen tabs.
// CMainStatusBar (app/mainframe) implements it.
#include "win32/cstring.h"

class IFrameStatusBar {
public:
    virtual ~IFrameStatusBar() = default;
    // The trade indicator: 1 connected, 2 not.
    virtual void SetTradeState(int state) = 0;
    // Selects the tab of a screen (the strip answers with command 9450 + screen).
    virtual void SelectScreen(int screen) = 0;
    // The page documents' child frames: the selected screen tab, when it is
    // the tab of `screen` and a page tab (kind 1), takes the page's name.
    virtual void NameScreenTab(int screen, const CString& text) = 0;
};
