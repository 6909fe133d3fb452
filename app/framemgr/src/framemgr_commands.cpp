// Frame-wide commands of the frame manager that reach the main frames or the
// user's settings: the pop-up switch, the connection settings, the editors of
// the active main frame, the futures password page, the log sender, the key
// tables of every frame and the data refresh on request.
#include "app/framemgr/framemgr.h"

#include "info/connsettingsdlg.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "win32/afxdlgs.h"
#include "qvlog/qvlog.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/dealmgr.h"
#include "win32/process.h"
#include "zirevu/dbchecker.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"

namespace {

constexpr UINT kCmdSymbolListEditor = 6410;
constexpr UINT kCmdColumnSetEditor = 6411;
constexpr UINT kCmdAdapterInfo = 25178;
constexpr UINT kMsgConnSettingsSaved = 47430;
constexpr int kFuturesPasswordMessage = 10010;
constexpr const char* kFuturesPasswordKey = "FutChgPwdUrl";
constexpr const char* kLogSender = "SendLog.exe";

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

// Holds the busy marker in the modal slot while a command runs.
class CBusySlot {
public:
    explicit CBusySlot(CDialog*& slot) : m_slot(slot), m_previous(slot) { m_slot = CFrameMgr::kModalBusy; }
    ~CBusySlot() { m_slot = m_previous; }
    CBusySlot(const CBusySlot&) = delete;
    CBusySlot& operator=(const CBusySlot&) = delete;

private:
    CDialog*& m_slot;
    CDialog* m_previous;
};

// A part of a command line: quoted when it holds a blank.
CString CommandLinePart(const CString& text) {
    if (text.Find(' ') < 0 && text.Find('\t') < 0) return text;
    return "\"" + text + "\"";
}

} // namespace

BOOL CFrameMgr::ForwardToActiveMainFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    const IAppServices* app = GetAppServices();
    if (!app || !app->IsAppStartStateReady()) return FALSE;
    for (CMainFrame* frame : m_mainFrames) {
        if (!frame || !frame->GetSafeHwnd()) continue;
        WINDOWPLACEMENT place{};
        place.length = sizeof place;
        if (frame->GetWindowPlacement(&place) && place.showCmd == SW_SHOWMINIMIZED) continue;
        if (frame->IsIconic()) continue;
        // A command the frame has no handler for would be dropped there.
        if (message == WM_COMMAND) {
            AFX_CMDHANDLERINFO info{};
            if (!frame->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, &info)) return FALSE;
        }
        frame->SendMessage(message, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// ---- 1910: order and fill pop-ups ----

void CFrameMgr::OnTogglePopups() {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings) return;
    settings->ShowPopup = settings->ShowPopup == 1 ? 0 : 1;
    CQvcRegMgr reg(KEY_WRITE);
    reg.WriteProfileDword("Settings", "ShowPopup", static_cast<DWORD>(settings->ShowPopup));
}

void CFrameMgr::OnUpdateTogglePopups(CCmdUI* pCmdUI) {
    const CUserSettings* settings = GetUserSettingStore();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(settings && settings->ShowPopup == 1 ? 1 : 0);
}

// ---- 1912: connection and proxy settings ----

void CFrameMgr::OnConnectionSettings() {
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    CUserSettings* settings = GetUserSettingStore();
    if (!settings) return;
    CProxySettings proxy;
    settings->GetProxySettings(proxy);
    CConnSettingsDlg dlg(GetMainFrameOfWnd(nullptr));
    dlg.SetValues(proxy);
    if (qvDoModal(&dlg) != IDOK) return;
    dlg.GetValues(proxy, settings);
    settings->SetProxySettings(proxy);
    proxy.LoadSave(FALSE);
    ShowMessageId(this, kMsgConnSettingsSaved, 0);
}

// ---- 1932: the data refresh on request ----

void CFrameMgr::OnDataRefresh() {
    if (MgrVD* vd = GetMgrVD()) {
        vd->ShowQuoteSettingsDialog(GetMainFrameOfWnd(nullptr));
    }
}

// ---- 1913-1919 ----

void CFrameMgr::OnReservedCommand(UINT) {}

// Handled, so that nothing disables them, and left as the menu has them.
void CFrameMgr::OnUpdateReservedCommand(CCmdUI*) {}

// ---- 1928, 1929: the editors ----

void CFrameMgr::OnEditSymbolLists() {
    CBusySlot busy(m_pModalDlg);
    if (ForwardToActiveMainFrame(WM_COMMAND, kCmdSymbolListEditor, 0)) return;
    if (!g_pStockMgr) return;
    CWnd* owner = GetMainFrameOfWnd(nullptr);
    CQVSymbolListMgr::DoGroupListUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), "", 0,
                                    owner ? owner->GetSafeHwnd() : GetSafeHwnd(), 1);
}

void CFrameMgr::OnEditColumnSets() {
    CBusySlot busy(m_pModalDlg);
    if (ForwardToActiveMainFrame(WM_COMMAND, kCmdColumnSetEditor, 0)) return;
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    if (!titles) return;
    CWnd* owner = GetMainFrameOfWnd(nullptr);
    titles->DoTitleListUI(owner ? owner->GetSafeHwnd() : GetSafeHwnd());
}

// ---- 1936: futures password page ----

void CFrameMgr::OnFuturesPasswordPage() {
    CDealMgr* deal = DealMgr();
    CString url, text;
    int width = 0, height = 0;
    if (deal) {
        const CString tsid = deal->GetActServiceTSID();
        deal->GetHtmlTextMessage(tsid, kFuturesPasswordMessage, kFuturesPasswordKey, url, text, width, height);
    }
    CQvcUtil::IEBrowser(url, "", "", "", 0);
}

// ---- 12002: the log sender ----

CString CFrameMgr::SendLogCommandLine(const CString& folder, const CString& userId) {
    for (int i = 0; i < userId.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(userId[i]);
        if (c == '"' || c < 0x20 || c == 0x7F) return CString();
    }
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
    path += kLogSender;
    CString line;
    line.Format("%s /%s=%s", CommandLinePart(path).GetString(), "UserID", CommandLinePart(userId).GetString());
    return line;
}

void CFrameMgr::OnSendLogs() {
    const CUserSettings* settings = GetUserSettingStore();
    const CString userId = settings ? const_cast<CUserSettings*>(settings)->Name() : CString();
    CString line = SendLogCommandLine(CQvcUtil::GetModulePath(), userId);
    if (line.IsEmpty()) {
        Log().Write(QVLOG_WARN, "CFrameMgr::OnSendLogs: the user id cannot be passed on");
        return;
    }
    STARTUPINFO start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!::CreateProcess(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                         &start, &process)) {
        line.ReleaseBuffer();
        Log().Write(QVLOG_WARN, "CFrameMgr::OnSendLogs: the log sender did not start");
        return;
    }
    line.ReleaseBuffer();
    if (process.hThread) ::CloseHandle(process.hThread);
    if (process.hProcess) ::CloseHandle(process.hProcess);
}

// ---- 25178 ----

void CFrameMgr::OnAdapterInfo() {
    CBusySlot busy(m_pModalDlg);
    ForwardToActiveMainFrame(WM_COMMAND, kCmdAdapterInfo, 0);
}

void CFrameMgr::OnUpdateWhileConnected(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

// ---- 9253 ----

void CFrameMgr::OnReloadAccelerators() {
    for (CMainFrame* frame : m_mainFrames)
        if (frame && frame->GetSafeHwnd()) frame->OnReloadAccelerators();
}
