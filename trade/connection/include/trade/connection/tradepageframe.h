#pragma once
// ITradePageFrame: what the trade windows ask of a main frame about its trade
// page (screen 4): the page's view, the group bar built from the trading
// service's layout, and the trade-view addresses. CMainFrame (app/mainframe)
// implements it; GetTradePageFrameOfWnd finds the one of a window
// (common/base/appwnd.h, GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;
class CXTPToolBar;

class ITradePageFrame {
public:
    virtual ~ITradePageFrame() = default;

    // The trade page's view (a CDatView of trade/orderentry), or null; the
    // view sets itself when it is made and clears itself when it goes.
    virtual CWnd* GetTradeView() const = 0;
    virtual void SetTradeView(CWnd* pView) = 0;
    // The group bar (id 1013), and the bar built again from the active
    // service's trade layout.
    virtual CXTPToolBar* GetGroupBar() const = 0;
    virtual BOOL BuildGroupBar() = 0;
    // A trade-view address ("Q|F:<service>:<kind>...", "M:<service>:<group>,<tab>").
    virtual BOOL OpenTradeViewAddress(const CString& text) = 0;
    // Integers that the trade view's windows keep in the frame by key;
    // GetTradeViewValue is FALSE (the value left as it was) for a key never
    // set.
    virtual void SetTradeViewValue(LPCSTR key, int value) = 0;
    virtual BOOL GetTradeViewValue(LPCSTR key, int& value) const = 0;
};

// The trade page of the main frame of a window (GetMainFrameOfWnd), or null.
ITradePageFrame* GetTradePageFrameOfWnd(CWnd* pWnd);
