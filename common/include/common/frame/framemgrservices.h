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

#include <cstdint>
#include <ctime>

class CWnd;
class COrder;
class CCmdUI;
class CDialog;
class CFrameMgr;
class COrder;
// A main frame (app/mainframe) as it hands itself over; never looked into here.
class CMainFrame;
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
    // The environment test report, modal over `owner` (a login dialog offers
    // it while the customer cannot log in yet); -1 when it cannot be shown.
    virtual INT_PTR ShowEnvTest(CWnd* owner) {
        (void)owner;
        return -1;
    }
    // The connection (proxy) settings, modal over `owner`, with the first
    // login server on the secure port as the connection's test target; on OK
    // the record is stored and saved. The dialog's result; -1 when it cannot
    // be shown.
    virtual INT_PTR EditProxySettings(CWnd* owner) {
        (void)owner;
        return -1;
    }
    // Whether the main frames run their dialogs through their own modal
    // runner (CMainFrame::RunHostedDialog), so that they can be cancelled
    // from outside.
    virtual BOOL IsHostedDialogMode() const { return FALSE; }
    // The order window (the mini trade's host) shown for the frame (the
    // first main frame when none) with a copy of the order in the mini
    // dialog of its deal kind; nothing without an order.
    virtual void OpenMiniTradeWithOrder(CWnd* owner, const COrder* order) { (void)owner; (void)order; }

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

    // ---- the clock (see common/frame/frameclock.h)
    virtual void AddClockListener(IFrameClockListener* listener) = 0;
    virtual void RemoveClockListener(IFrameClockListener* listener) = 0;

    // ---- the bridge to the US-market companion program (from the end of
    // the frame manager's Init to its window's end); null outside that time
    virtual ICompanionBridge* GetCompanion() const = 0;

    // ---- what the main frames ask of it
    // The program's close: set from its first close on (a main frame closed
    // then saves its settings without asking), taken back when the user
    // keeps the last frame; the exit sequence closes every main frame.
    virtual BOOL IsClosing() const = 0;
    virtual void SetClosing(BOOL bClosing) = 0;
    virtual void CloseApplication() = 0;
    // Called from a main frame's OnDestroy; the last frame going closes the
    // frame manager.
    virtual BOOL RemoveMainFrame(CMainFrame* frame) = 0;
    // Opens main frames: kind 1 a new window, 2 a new window that leaves its
    // start page for later; `param` is the window whose place a new frame
    // takes. FALSE (with message 35006) when twice the allowance is open.
    virtual BOOL CreateMainFrames(int kind, LPARAM param) = 0;
    // A login state of a main frame's connection (0 logged out, 2 logged
    // in; other states do nothing) for the frame manager's own windows, and
    // the text of the login state in the frames' titles.
    virtual void ApplyLoginState(int state, LPCSTR text) = 0;
    virtual const CString& GetLoginStateText() const = 0;
    // After a login: the pending shell command runs in the active main frame
    // and is cleared.
    virtual void RunPendingShellCommand() = 0;
    // Appends an entry to the communication log of `kind` (1 the activity
    // reports, else the real-time connection). Always 1.
    virtual int AddCommLog(uint32_t kind, const CString& text, int value) = 0;
    // The message service's state on the trade icon of the notification
    // area (0 off).
    virtual void ShowTradeTrayState(int state, const CString& text) = 0;
    // The server time (seconds; 0 before the quote service has one); with
    // `resync` read again from the quote service.
    virtual std::time_t GetServerTime(BOOL resync) const = 0;
    // Mini mode: 0 normal, 1 mini (the main frames hidden, the mini window
    // shown), 2 hidden (nothing of the program on screen).
    virtual void SetMiniMode(int state) = 0;
    virtual int GetMiniMode() const = 0;
    // The two hot keys of mini mode (0 outside index 0 and 1), and both read
    // again from the hot-key file and registered with the hook.
    virtual int GetHotkeyValue(int index) const = 0;
    virtual void ReloadHotkeys() = 0;
    // The trade windows it keeps for the frames: one more quick-trade dialog
    // (0 when all five are shown or none can be made), the mini trade's
    // host shown or hidden, the trade book bar made when it was not tried.
    virtual int OpenNextQuickTradeBar(CWnd* owner) = 0;
    virtual void ToggleMiniTrade(CWnd* owner) = 0;
    virtual BOOL EnsureTradeBookBar() = 0;
    // The state of command 1923 (the log-file viewer).
    virtual void UpdateLogViewerCommand(CCmdUI* pCmdUI) = 0;
    // Every main frame's bookmark bar writes the group it shows.
    virtual void SaveBookmarkGroups() = 0;
    // Every main frame's colour scheme reads a colour list again from the
    // system parameters (1 the field colour rules, 2 the symbol category
    // colours); its windows repaint.
    virtual void ReloadColorLists(int which) = 0;
    // A user folder copied into another: from `first` to `second` with
    // `direction` set, else the other way; files the target has are kept.
    virtual void CopyUserFolderFiles(const CString& first, const CString& second, BOOL direction) = 0;
    // Every main frame's registry settings between the shared and the
    // per-user key of the session's user (with `direction` to the per-user
    // key).
    virtual void CopyFrameSettings(BOOL direction) = 0;
    // The hosted components that read the colour scheme hear that it
    // changed (nothing without the host service).
    virtual void NotifyHostColorChanged() = 0;
    // The manager's own windows that show system messages (the message
    // record window and the open message cards at the screen's bottom
    // corner) hear `message` (the colour-preset change, 0x604).
    virtual void SendToMessageWindows(UINT message) = 0;

protected:
    ~IFrameMgrServices() = default;
};

// The frame manager when it is the current thread's main window (else the
// application's), null otherwise.
IFrameMgrServices* GetFrameMgrServices();
// The frame manager's window, null without the frame manager.
CWnd* GetFrameMgrWindow();
