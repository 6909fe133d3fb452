#pragma once
// ITradePage: the trade page of a frame (CDatView, trade/orderentry) as the
// code below it reaches it: the frame's trade panes (CTradePanes) switch its
// group and follow the logins with it, and the views and the order basket ask
// it what only the page knows (the view shown, its jump targets, whether the
// main frame is jumping into it).
//
// Implemented by CDatView alone, so a window is the trade page exactly when
// dynamic_cast<ITradePage*> finds it. The page registers itself with its
// frame's trade panes when its window is made (CTradePanes::SetTradeView)
// and leaves when the window goes.
#include "win32/types.h"

#include <utility>

class ITradePage {
public:
    // Shows the group of a kind; FALSE for 13 and above or when it fails.
    virtual BOOL SwitchGroup(int kind) = 0;
    // Saves (loading FALSE) or reloads (TRUE) the views' settings: every
    // tab's view, or the selected one.
    virtual void ExchangeViewLayout(BOOL bLoading, BOOL bAll) = 0;
    // Dealing on or off for every view of the group and the bar.
    virtual void EnableDealAll(LPCTSTR lpszTSID, BOOL bEnable, int nValue) = 0;
    // The jump target of a type (0 QueryView ... 5 PreOrderView): (group, tab).
    virtual std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int nType) = 0;
    // The window of the view shown; null when none.
    virtual HWND GetActiveViewWnd() = 0;
    // Whether the main frame is switching the page to a group and tab now.
    virtual BOOL IsMainFrameJumping() = 0;

protected:
    virtual ~ITradePage() = default;
};
