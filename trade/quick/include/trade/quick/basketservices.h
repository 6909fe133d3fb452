#pragma once
// What the trade windows ask of the frame manager about the order basket:
// its one store and its floating dialog.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"

class CBucketOrderMgr;
class CWnd;

class IBasketServices {
public:
    // The one basket store (made with the frame manager, saved and gone with
    // its window).
    virtual CBucketOrderMgr* GetBucketOrderMgr() const = 0;
    // Sends a message to the basket dialog (0x537 reaches the basket window),
    // after showing it when `show` is set. Returns 1.
    virtual LRESULT ForwardToBasketWindow(UINT message, WPARAM wParam, LPARAM lParam, CWnd* frame, BOOL show) = 0;

protected:
    ~IBasketServices() = default;
};

inline IBasketServices* GetBasketServices() { return dynamic_cast<IBasketServices*>(GetFrameMgrServices()); }
