// The main frame's commands of the login service and the help: the service's
// windows (alerts, alert history, notices, network, user, login password) and
// its update and version calls go to the session service, which hands them to
// the programs of the family; the application's help; the alert set-up of the
// menu symbol through the frame manager; the editors of the symbol lists and
// the column sets; the frame manager's commands 1910-1919 and the trading
// service's password page; the frame's hint text, the locked-page query and
// the login query.
#include "app/mainframe/mainframe.h"

#include "app/doc/qvdoc.h"
#include "common/stock/stockmgr.h"
#include "pages/records/pagesetrecord.h"
#include "common/stock/stockmgrtools.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradeconncmds.h"
#include "zirevu/dbchecker.h"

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
// The frame manager's page of the active trading service's password.
constexpr UINT kCmdFrameMgrTradePasswordPage = 1936;
constexpr int kTradePasswordPageMessage = 10010;
constexpr const char* kTradePasswordPageKey = "FutChgPwdUrl";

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

void CMainFrame::OnSymbolListDialog()
{
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pStockMgr)
        return;
    if (DoSymbolListUI(g_pStockMgr, this))
        ResetSymbolBars();
}

void CMainFrame::OnTitleListDialog()
{
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pStockMgr)
        return;
    DoTitleListUI(g_pStockMgr, this);
}

void CMainFrame::OnFrameMgrCommand(UINT nID)
{
    if (CWnd* mgr = GetFrameMgrWindow(); mgr && mgr->GetSafeHwnd())
        mgr->SendMessage(WM_COMMAND, nID, 0);
}

void CMainFrame::OnUpdateFrameMgrCommand(CCmdUI* pCmdUI)
{
    // The frame manager's own rule, as it has one; nothing without it.
    if (CWnd* mgr = GetFrameMgrWindow(); mgr && mgr->GetSafeHwnd())
        mgr->OnCmdMsg(pCmdUI->m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), pCmdUI, nullptr);
}

void CMainFrame::OnTradePasswordPage()
{
    // The broker's password page of the active trading service, which the
    // frame manager opens; a broker that names no such page changes the
    // password in the trading service's own dialog.
    CDealMgr* deal = DealMgr();
    CString url, text;
    int width = 0, height = 0;
    const bool page = deal &&
                      deal->GetHtmlTextMessage(deal->GetActServiceTSID(), kTradePasswordPageMessage,
                                               kTradePasswordPageKey, url, text, width, height) &&
                      !url.IsEmpty();
    CWnd* mgr = GetFrameMgrWindow();
    if (page && mgr && mgr->GetSafeHwnd())
        mgr->SendMessage(WM_COMMAND, kCmdFrameMgrTradePasswordPage, 0);
    else if (!page)
        TradeConnOnCmdMsg(this, kCmdTradeChangePwd, CN_COMMAND, nullptr, nullptr);
}

void CMainFrame::OnUpdateTradePasswordPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!PasswordModeLocked() && IsPrimaryConnected());
}

void CMainFrame::SetStatusText(LPCSTR pszText)
{
    // The frame's message bar is its status bar.
    if (CWnd* bar = CFrameWnd::GetMessageBar(); bar && bar->GetSafeHwnd()) {
        bar->SetWindowText(pszText ? pszText : "");
        bar->UpdateWindow();
    }
}

BOOL CMainFrame::IsActivePagePinned() const
{
    CqvDoc* doc = GetActiveDoc();
    if (!doc || !doc->IsPageDoc())
        return FALSE;
    const CPageSetRecord* set = doc->GetPageSet();
    return set && set->IsLocked();
}

BOOL CMainFrame::IsLoggedIn() const
{
    return g_pStockMgr && QVSIsLogin() ? TRUE : FALSE;
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnUpdateAlwaysDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CMainFrame::OnUpdateWhileConnected(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

void CMainFrame::OnNoAction() {}

// 1937: the trade library's maintenance of the login's accounts, for this frame.
void CMainFrame::OnMaintainAccounts() {
    if (!IsPrimaryConnected())
        return;
    if (CDealMgr* deal = DealMgr())
        deal->SetMaintAcct(this);
}

// The item keeps the state it was given.
void CMainFrame::OnUpdateNoAction(CCmdUI*) {}
