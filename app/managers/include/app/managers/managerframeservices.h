#pragma once
// What the service managers and the login window ask of the frame manager
// (CFrameMgr of app/framemgr, which stands above them): its notices (the
// session notice, the general notice, the quote service's warnings and
// system messages and their store), the update notice and dialogs, the
// history-download schedule, the login rights and subscription items, the
// page map, the trade icon of the account-query login and the modal dialog
// slot.
//
// CFrameMgr implements it. It is found with the frame manager
// (GetFrameMgrServices, common/frame/framemgrservices.h) and is null
// whenever that is. What every part asks of the frame manager (its window,
// its main frames, the modal slot's runner, the re-login flag, the
// login-failure dialog) stays in IFrameMgrServices; the connection icon's
// state is ISessionFrameServices', the installed applications
// IInstallServices'.
#include "win32/cstring.h"
#include "win32/types.h"

class CDialog;
class CMsgRecordDlg;
struct CPopupRequest;
struct SysMsgRecord;

class IManagerFrameServices {
public:
    // ---- notices (app/managers/popuprequest.h: the request and its commands)
    // The session notice: the text with a link that logs in.
    virtual int ShowSessionNotice(const CString& text) = 0;
    // The general notice: the request the callers fill, whether it is
    // showing, closing it and showing it.
    virtual CPopupRequest& GetGeneralRequest() = 0;
    virtual BOOL IsGeneralNoticeIdle() const = 0;
    virtual BOOL CloseGeneralNotice() = 0;
    virtual BOOL ShowGeneralNotice() = 0;
    // A warning of the quote service: kind 1-4 with a value; show 0 takes the
    // open warning of that kind away.
    virtual void ShowServiceWarning(int kind, int value, BOOL show) = 0;
    // A system message of the quote service: the request the caller fills,
    // shown in a pop-up of its own.
    virtual CPopupRequest& GetSystemMessageRequest() = 0;
    virtual int ShowSystemMessage() = 0;
    // Files a system message (the window or this call frees the record).
    virtual void AddSystemMessage(SysMsgRecord* record, const char* area) = 0;
    // The system message window (made with the frame manager), or null.
    virtual CMsgRecordDlg* GetMsgRecordDlg() const = 0;

    // ---- updates
    // The login service's update list in the general notice; 1 when some
    // application has a newer version.
    virtual int ShowUpdateNotice() = 0;
    // The user centre on a page, then command 1921.
    virtual void OpenUpdateDialog(int page) = 0;
    // The program-version dialog, told to start its download.
    virtual BOOL OpenVersionDialog() = 0;
    // The session service says the schedule of an application changed
    // ("<application id>,<file>").
    virtual void ReloadHistScheduler(const CString& text) = 0;

    // ---- the login's rights
    // The items of the session's EC-centre text, read again at every login;
    // the notice of the rights that end soon and the check of those that
    // ended.
    virtual void LoadSubscriptionItems() = 0;
    virtual void NotifyExpiringRights() = 0;
    virtual void CheckExpiredRights() = 0;
    virtual BOOL IsRightsExpired() const = 0;
    // Timer 3: the rights checked every 30 minutes.
    virtual void StartRightsTimer() = 0;
    // The session service's fill-report options ("<auto><sound>").
    virtual BOOL SetActReportOptions(const CString& text) = 0;
    // A password the session service changed.
    virtual BOOL ChangeSessionPassword(const CString& password) = 0;

    // ---- after a login
    // The maker's page map for the user.
    virtual BOOL RequestPageMap() = 0;
    // The trade icon made when missing (the account-query login).
    virtual int EnsureTradeTrayIcon() = 0;

    // ---- the modal dialog slot: the dialog DoModalTracked runs, a busy
    // marker while a command marked busy runs, or null
    virtual CDialog* GetModalSlot() const = 0;

protected:
    ~IManagerFrameServices() = default;
};

// The frame manager's services to the managers, null without the frame
// manager.
IManagerFrameServices* GetManagerFrameServices();
// The same while the frame manager's window is made (its handle set), else
// null: what the managers ask before they show anything through it.
IManagerFrameServices* GetManagerFrameServicesWithWindow();
