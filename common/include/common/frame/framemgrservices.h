#pragma once
// What the parts of the program below the application ask of the frame
// manager (the application's hidden main window, CFrameMgr of app/framemgr):
// its window, the main frames it owns, the simplified interface, the modal
// dialog slot, the re-login flag, the clock and the companion bridge.
//
// CFrameMgr implements it. It is found as the frame manager is found: the
// current thread's main window (else the application's) when that window
// implements it, so it answers exactly while the frame manager is the main
// window, and null before and after. The other interfaces the frame manager
// implements for the parts above common (the session events, the installers,
// the page map, the trade connection, the basket, the strategies) are found
// from this one.
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;
class CDialog;
class CFrameMgr;
class ICompanionBridge;
class IFrameClockListener;

// Private messages of the frame manager.
enum : UINT {
    // Order or fill records for the activity cards (wParam 100-102, lParam
    // a COrderArray*).
    WM_FRAMEMGR_REPORT_RECORDS = 0x536,
    WM_FRAMEMGR_OFFLINE = 0x5AF,
    WM_FRAMEMGR_LAUNCH = 0x5B6,
    WM_FRAMEMGR_TRAYMENU = 0x5B7,
    WM_FRAMEMGR_SHELLCMD = 0x5BB,
    WM_FRAMEMGR_NEWMAINFRAME = 0x784,
    // The server time of a quote-service timer event (wParam yyyymmdd,
    // lParam hhmmss), posted to itself.
    WM_FRAMEMGR_SERVERTIME = 0x5C0,
    // Show or hide the order basket dialog for the main frame of the window
    // in lParam (CFrameMgr::ToggleBasketWindow).
    WM_FRAMEMGR_TOGGLE_BASKET = 0x5C7,
};

class IFrameMgrServices {
public:
    // The volume multiplier gallery's items, and the command its choice runs.
    static constexpr int kGalleryItems = 7005;

    // The frame manager's own window.
    virtual CWnd* GetFrameMgrWnd() = 0;
    // The frame manager as the trade views' host interface hands it on
    // (CDatViewInterface::GetFrameMgr); never used below the application.
    virtual CFrameMgr* GetFrameMgrObject() = 0;

    // ---- main frames
    virtual int GetMainFrameCount() const = 0;
    // The main frame at a place of the list; null outside it.
    virtual CWnd* GetMainFrameWnd(int index) const = 0;
    // The first main frame whose window is active, else the first with a
    // window; null when none.
    virtual CWnd* FindActiveMainFrameWnd() const = 0;
    // Sends the message to every main frame in list order; with
    // `checkBroadcast` only when the application's broadcast switch is on.
    // FALSE for no frames.
    virtual BOOL SendToMainFrames(UINT msg, WPARAM wParam, LPARAM lParam, BOOL checkBroadcast) = 0;

    // ---- the simplified interface: the application's setting when it is 0
    // or 1, else the frame manager's flag
    virtual int IsSimpleMode() const = 0;
    virtual void SetSimpleMode(int value) = 0;

    // ---- the modal dialog slot
    // Runs the dialog modally with the slot holding it (a null dialog: 1).
    virtual INT_PTR DoModalTracked(CDialog* dlg) = 0;
    // Whether the dialog in the slot is a login dialog; with `bring` it is
    // brought to the foreground.
    virtual BOOL IsLoginDialogUp(BOOL bring) = 0;

    // ---- the session
    // The re-login flag: while it is set the logout asks no question, and
    // the logout of command 1941 takes it back and logs in again.
    virtual void SetReloginFlag(int flag) = 0;
    virtual int GetReloginFlag() const = 0;
    // The primary connection's last error in the login-failure dialog.
    virtual void ShowLoginFailure() = 0;
    // Marks the applications that a "Data" document names with a newer
    // version for download and offers them; 1.
    virtual int ApplyVersionData(const CString& xml) = 0;

    // ---- the clock (see common/base/frameclock.h)
    virtual void AddClockListener(IFrameClockListener* listener) = 0;
    virtual void RemoveClockListener(IFrameClockListener* listener) = 0;

    // ---- the bridge to the US-market companion program (from the end of
    // the frame manager's Init to its window's end); null outside that time
    virtual ICompanionBridge* GetCompanion() const = 0;

    // ---- closing: set from the first close of the program on
    virtual BOOL IsClosing() const = 0;

protected:
    ~IFrameMgrServices() = default;
};

// The frame manager when it is the current thread's main window (else the
// application's), null otherwise.
IFrameMgrServices* GetFrameMgrServices();
// The frame manager's window, null without the frame manager.
CWnd* GetFrameMgrWindow();
