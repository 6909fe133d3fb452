#pragma once
// IFrameStatusBar: what the trade windows tell a main frame's status bar
// (IFrameBars::GetStatusBarWnd): the trade indicator and the screen tabs.
// CMainStatusBar (app/mainframe) implements it.
class IFrameStatusBar {
public:
    virtual ~IFrameStatusBar() = default;
    // The trade indicator: 1 connected, 2 not.
    virtual void SetTradeState(int state) = 0;
    // Selects the tab of a screen (the strip answers with command 9450 + screen).
    virtual void SelectScreen(int screen) = 0;
};
