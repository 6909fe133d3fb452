#pragma once
// The login window as the session manager opens it (MgrQvs::Connect(1, 0)):
// the dialog it runs, the user id and password the window starts with, and
// the result of its last login answer; and whether a login window is open.
//
// The window (CLoginDlg of app/login, which stands above the managers)
// implements ILoginWindow; app/login names its maker here with
// RegisterLoginWindow (app/login/logindlg.h), which the application calls at
// start-up (CSorvikApp::InitInstance) and the tests that open the login
// through the session manager call in their set-up. Without a maker the
// session manager opens no window.
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>

class CDialog;
class CWnd;

class ILoginWindow {
public:
    virtual ~ILoginWindow() = default;
    // The window's dialog, run modally by the session manager.
    virtual CDialog& GetLoginDialog() = 0;
    // The user id and password the window starts with.
    virtual void SetLoginUser(const CString& userId, const CString& password) = 0;
    // The result code of the last login answer (-1 before any).
    virtual long GetLastResult() const = 0;
};

// Makes a login window with its parent.
using LoginWindowMaker = std::unique_ptr<ILoginWindow> (*)(CWnd* pParent);
void SetLoginWindowMaker(LoginWindowMaker maker);
// A new login window (null while no maker is named).
std::unique_ptr<ILoginWindow> MakeLoginWindow(CWnd* pParent);

// Whether a login window is open: each window counts itself in when its
// dialog starts and out when its window goes (never below none).
BOOL IsLoginWindowOpen();
void CountLoginWindow(BOOL open);
