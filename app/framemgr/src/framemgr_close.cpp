// CFrameMgr: the exit sequence, the frame manager's own close, the offline
// logout, the launch request of the broker's web page and the modal slot.
#include "app/framemgr/framemgr.h"

#include "info/histscheduledlg.h"

#include "app/framemgr/companionbridge.h"

#include "app/mainframe/envtestdlg.h"
#include "app/mainframe/mainframe.h"
#include "app/managers/mgrqvs.h"
#include "common/base/appwnd.h"
#include "app/managers/logviewerdlg.h"
#include "info/histscheduledlg.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "resources/strings.h"
#include "app/login/logindlg.h"
#include "trade/connection/loginrmqtradedlg.h"
#include "trade/connection/logintrade2dlg.h"
#include "trade/connection/logintradewebdlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/app.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/sysinfo.h"
#include "zirevu/textutil.h"

#include <algorithm>

namespace {

constexpr UINT kCmdLogin = 1940;
constexpr UINT kStrOfflineDefault = 37224;
constexpr UINT kStrAskExit = 37601;
constexpr UINT kStrAskExitLast = 37602;
// The trade service the broker's web page logs in to.
constexpr const char* kLaunchService = "8840";

CQVLog& Log() {
    static CQVLog log("CFrameMgr");
    return log;
}

// The first enabled, visible top-level window of this thread: during a
// modal loop that is the dialog (its owners are disabled).
BOOL CALLBACK FindEnabledTopWindow(HWND hWnd, LPARAM lParam) {
    if (::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The value of attribute `name` in "a=1&b=2"; FALSE when absent.
BOOL LaunchAttr(const CString& text, const char* name, CString& value) {
    CString rest = text;
    CString field;
    const CString key = CString(name) + "=";
    while (CStrUtil::GetNextField(rest, field, '&')) {
        if (field.Left(key.GetLength()) == key) {
            value = field.Mid(key.GetLength());
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

CDialog* const CFrameMgr::kModalBusy = reinterpret_cast<CDialog*>(~uintptr_t{0});

// ---- the exit sequence ----

void CFrameMgr::OnExitCommand() {
    // The installer that waits for the program to end asks no question.
    const IAppServices* app = GetAppServices();
    if (!app || app->GetPendingInstaller().IsEmpty()) {
        const bool last = QVSApCount("") <= 1 && GetMainFrameCount() == 0;
        const CString text = CStrUtil::LoadResourceString(last ? kStrAskExitLast : kStrAskExit);
        if (ShowTopMostMessage(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    }
    CloseAllMainFrames();
}

void CFrameMgr::CloseAllMainFrames() {
    m_bClosing = TRUE;
    const int n = GetMainFrameCount();
    // Next start opens one frame per screen again when that is what was open.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Settings", "LastMonitorOpened", n == GetSystemMetrics(SM_CMONITORS) ? 0 : n);
    // The US-market companion program ends with this one.
    if (m_pCompanion) m_pCompanion->closetarvelus();
    if (n == 0) {
        OnAllMainFramesClosed();
        return;
    }
    m_nFramesToReport = n;
    // Each frame saves unasked now that the flag is set. The first one goes
    // last: the others are closed synchronously, it by a posted message.
    const std::vector<CMainFrame*> frames = m_mainFrames;
    for (int i = n - 1; i >= 0; --i) {
        CMainFrame* frame = frames[static_cast<size_t>(i)];
        if (std::find(m_mainFrames.begin(), m_mainFrames.end(), frame) == m_mainFrames.end() || !frame->m_hWnd)
            continue;
        if (i > 0)
            frame->SendMessage(WM_CLOSE);
        else
            frame->PostMessage(WM_CLOSE);
    }
}

void CFrameMgr::OnAllMainFramesClosed() {
    if (QVSApCount("") <= 1) {
        m_bExiting = TRUE;
        // Posted, not sent: the last main frame is still in its own
        // destruction when it reports.
        if (m_hWnd) PostMessage(WM_CLOSE);
        return;
    }
    // Other programs of the family share the session: they are told, and
    // the session manager closes this one when they have gone.
    if (m_bClosing)
        if (MgrQvs* qvs = GetMgrQvs()) qvs->CloseOtherPrograms();
}

LRESULT CFrameMgr::OnMainFrameClosed(WPARAM, LPARAM) {
    if (m_nFramesToReport > 0) {
        if (m_nFramesToReport == 1) m_bClosing = FALSE;
        --m_nFramesToReport;
    }
    return 1;
}

void CFrameMgr::OnClose() {
    CTimeCostLog scope("CFrameMgr::OnClose");
    // 1. Nothing of the program stays in the notification area.
    HideTrayIcons();
    // 2. An open modal loop ends first (its dialog is cancelled). The loop
    //    and the command that runs it are still on the stack: the rest of
    //    the close waits until they have returned.
    if (m_pModalDlg) {
        HWND top = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindEnabledTopWindow, reinterpret_cast<LPARAM>(&top));
        if (top) ::SendMessage(top, WM_COMMAND, IDCANCEL, 0);
        PostMessage(WM_CLOSE);
        return;
    }
    // 3-4. The notices.
    DestroyNotices();
    // 5. The owned windows; the quick-trade dialogs write their settings.
    if (m_pLogViewer && m_pLogViewer->GetSafeHwnd()) m_pLogViewer->DestroyWindow();
    if (m_pHistSchedule) {
        m_pHistSchedule->StopScheduler();
        if (m_pHistSchedule->GetSafeHwnd()) m_pHistSchedule->DestroyWindow();
        m_pHistSchedule.reset();
    }
    DestroyStartMessageDlg();
    DestroyQuickTradeBars(TRUE);
    // 6. The closing splash, unless the installation turned splashes off.
    const IAppServices* app = GetAppServices();
    if (!app || app->GetSettings().nShowSplash == 1)
        if (CQvcMgr* mgr = GetQvcMgr()) mgr->ShowSplash(1, this);
    // 7. Log out.
    if (IsPrimaryConnected()) LogoutPrimary(0);
    // 8. The user's settings.
    if (CUserSettings* settings = GetUserSettingStore()) settings->LoadSave(FALSE);
    // 10. The frame's own close destroys the window (OnDestroy).
    CXTPFrameWnd::OnClose();
}

void CFrameMgr::OnSysCommand(UINT, LPARAM) {}

// ---- the session service's offline notice ----

LRESULT CFrameMgr::OnOfflineLogout(WPARAM, LPARAM) {
    Log().Write(16, "Do Offline logout\n");
    CString text = QVSLastError();
    if (text.IsEmpty()) text = CStrUtil::LoadResourceString(kStrOfflineDefault);
    if (CMgrBase* primary = GetPrimaryManager(); primary && primary->GetConnState() != 0) LogoutPrimary(0);
    ShowSessionNotice(text);
    return 1;
}

// ---- the launch request ----

void CFrameMgr::ParseLaunchText(const CString& text, CUserSettings& settings) {
    CTradeLoginSettings& login = settings.TradeLogin();
    login.LaunchKind = 1;
    login.LaunchService = kLaunchService;
    CString value;
    if (LaunchAttr(text, "a", value) && !value.IsEmpty()) settings.LoginID(value);
    if (LaunchAttr(text, "b", value) && !value.IsEmpty()) login.LaunchParamB = value;
    if (LaunchAttr(text, "c", value) && !value.IsEmpty()) login.LaunchToken = value;
}

LRESULT CFrameMgr::OnLaunchRequest(WPARAM wParam, LPARAM lParam) {
    const char* raw = reinterpret_cast<const char*>(lParam);
    CUserSettings* settings = GetUserSettingStore();
    if (!raw || !settings) return 1;
    const CString text = CUrlEncoder::Decode(CString(raw));
    CTradeLoginSettings& login = settings->TradeLogin();
    const bool connected = IsPrimaryConnected();
    int action = static_cast<int>(wParam);
    if (action == 5) {
        if (!connected) {
            action = 0;
        } else {
            CString id, token, second;
            if (!LaunchAttr(text, "a", id) || id != settings->LoginID()) return 1;
            if (!LaunchAttr(text, "c", token)) return 1;
            if (token == login.LaunchToken && !(LaunchAttr(text, "b", second) && second != login.LaunchParamB))
                return 1;
            action = 3;
        }
    }
    switch (action) {
    case 0: {
        if (connected) return 1;
        ParseLaunchText(text, *settings);
        CDealMgr* deal = DealMgr();
        CTradeSvcConfig* config = deal ? GetTradeSvcConfig(deal->GetActServiceTSID()) : nullptr;
        if (!config) return 1;
        login.Launched = 1;
        config->SetLaunchMark(1);
        // The token itself never goes to the log.
        Log().Write(64, "launch request: a launch token arrived for service %s", config->GetTSID().GetString());
        PostMessage(WM_COMMAND, kCmdLogin, 0);
        return 1;
    }
    case 1: {
        // The broker's web login page answered: its launch values go to the
        // web trade login dialog that runs now, while its service is not
        // logged in.
        auto* web = m_pModalDlg && m_pModalDlg != kModalBusy ? dynamic_cast<CLoginTradeWebDlg*>(m_pModalDlg) : nullptr;
        if (!web || !web->GetSafeHwnd()) return 1;
        CMgrVT2* trade = GetMgrVT2();
        if (!trade || trade->TradeConnState(web->GetServiceIndex()) == 2) return 1;
        if (UsesTradeLogin() && connected) return 1;
        ParseLaunchText(text, *settings);
        web->SendMessage(WM_FRAMEMGR_LAUNCH, 1, 0);
        return 1;
    }
    case 2: {
        if (!connected) return 1;
        CString id;
        if (LaunchAttr(text, "a", id) && id != settings->LoginID()) return 1;
        LogoutPrimary(0);
        return 1;
    }
    case 3:
    case 4:
        ParseLaunchText(text, *settings);
        if (CStockMgr2* stocks = StockMgr(); stocks && stocks->GetSafeHwnd())
            ::PostMessage(stocks->GetSafeHwnd(), WM_VT_REQUERY, action == 3 ? 0 : 1, 0);
        return 1;
    default:
        return 1;
    }
}

// ---- the modal slot ----

BOOL CFrameMgr::IsLoginDialogUp(BOOL bring) {
    CDialog* dlg = m_pModalDlg;
    if (!dlg || dlg == kModalBusy) return FALSE;
    const bool login = dynamic_cast<CLoginDlg*>(dlg) || dynamic_cast<CLoginTrade2Dlg*>(dlg) ||
                       dynamic_cast<CLoginTradeWebDlg*>(dlg) || dynamic_cast<CLoginRMQTradeDlg*>(dlg);
    if (!login) return FALSE;
    if (bring) ForceForeground(dlg);
    return TRUE;
}

INT_PTR CFrameMgr::ShowEnvTest(CWnd* owner) {
    // Runs over the login dialog that holds the modal slot; the slot stays
    // that dialog's.
    CEnvTestingDlg dlg(owner);
    return qvDoModal(&dlg);
}

void CFrameMgr::ForceForeground(CWnd* wnd) {
    if (!wnd || !wnd->GetSafeHwnd()) return;
    if (wnd->IsIconic()) wnd->ShowWindow(SW_RESTORE);
    wnd->SetForegroundWindow();
}

INT_PTR CFrameMgr::DoModalTracked(CDialog* dlg) {
    if (!dlg) return 1;
    CDialog* previous = m_pModalDlg;
    m_pModalDlg = dlg;
    if (m_hWnd) {
        SetForegroundWindow();
        SetActiveWindow();
    }
    const INT_PTR result = qvDoModal(dlg);
    m_pModalDlg = previous;
    return result;
}
