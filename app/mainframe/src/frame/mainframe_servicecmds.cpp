// The main frame's commands of the login service and the help: the service's
// windows (alerts, alert history, notices, network, user, login password) and
// its update and version calls go to the session service, which hands them to
// the programs of the family; the application's help; the alert set-up of the
// menu symbol through the frame manager.
#include "app/mainframe/mainframe.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvs/qvsapi.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "resources/strings.h"

namespace {

// The session service's code of a window command: 6 to 11 for 6412-6417.
constexpr UINT kServiceWindowFirst = 6412;
constexpr int kServiceWindowCodeOffset = 6406;
constexpr int kServiceUpdateCode = 21;
constexpr int kServiceVersionCode = 22;
constexpr UINT kStrVersionQuestion = 37260;
constexpr UINT kMsgSymbolAlertSetup = 0x5A5;

BOOL PasswordModeLocked()
{
    CUserSettings* settings = GetUserSettingStore();
    return settings && settings->AutoPro == 2;
}

} // namespace

void CMainFrame::OnServiceWindowCommand(UINT nID)
{
    QVSCall("", -1, static_cast<int>(nID) - kServiceWindowCodeOffset, "");
}

void CMainFrame::OnUpdateServiceWindowCommand(CCmdUI* pCmdUI)
{
    switch (pCmdUI->m_nID) {
    case kServiceWindowFirst + 2:   // notices
    case kServiceWindowFirst + 4:   // the user's settings
        pCmdUI->Enable(IsPrimaryConnected());
        break;
    case kServiceWindowFirst + 5:   // the login password
        pCmdUI->Enable(!PasswordModeLocked() && IsPrimaryConnected());
        break;
    default:                        // alerts, alert history, network
        pCmdUI->Enable(TRUE);
        break;
    }
}

void CMainFrame::OnServiceUpdate()
{
    QVSCall("", -1, kServiceUpdateCode, "");
}

void CMainFrame::OnUpdateServiceUpdate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(QVSIsLogin());
}

void CMainFrame::OnServiceVersion()
{
    const CString question = CStrUtil::LoadResourceString(kStrVersionQuestion);
    if (ShowTopMostMessage(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        QVSCall("", -1, kServiceVersionCode, "");
}

void CMainFrame::OnAppHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, 1);
}

void CMainFrame::OnSymbolAlertSetup()
{
    // The frame manager opens the set-up with the symbol of the menu.
    if (CWnd* mgr = GetFrameMgrWindow(); mgr && mgr->GetSafeHwnd())
        mgr->SendMessage(kMsgSymbolAlertSetup, 0, reinterpret_cast<LPARAM>(m_menuSymbol.GetString()));
    m_menuSymbol.Empty();
}
