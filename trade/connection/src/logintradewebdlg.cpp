// CLoginTradeWebDlg: the web trade login dialog (template 11061).
#include "trade/connection/logintradewebdlg.h"

#include "common/frame/framemgrservices.h"
#include "common/managers/sessionmanager.h"
#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "common/base/appservices.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "web/htmlexternal.h"
#include "web/htmlmessagewnd.h"

namespace {
CQVLog g_log("CLoginTradeWebDlg");

enum : UINT {
    IDC_HTML_PLACE = 1123,
    IDC_HTML_AREA = 236,
};

enum : UINT {
    IDS_WAIT_ABORTED_TEXT = 37062,
    IDS_NO_LOGIN_REQUEST = 37077,
    IDS_SENT = 37080,
    IDS_LOGIN_FAILED = 37047,
    IDS_RETRY_AT_PAGE = 58121,
    IDS_START_TEXT = 58122,
};

constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kLaunchStartMs = 1000;
// Trade-login mode: how often the dialog looks at the session login it
// started after the trade login.
constexpr UINT_PTR kSessionTimer = 3;
constexpr UINT kSessionPollMs = 100;
constexpr int kActionLoginPage = 0;
// The page host's name of the launch values a web login page hands over.
constexpr const char* kLaunchValueName = "loginVask";

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

CString HtmlEscaped(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (const char c = text[i]) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\r': break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

CTradeSvcConfig* ServiceConfig(CMgrVT* mgr, int index) {
    const CString tsid = mgr ? mgr->GetTSID(index) : CString();
    return tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
}
} // namespace

// The page host of the login page: a trusted page's launch values go to the
// frame manager as a web login answer (0x5B6, action 1), which checks that
// this dialog is the one it runs before it hands them on. Nothing else of the
// host interface is offered to the page.
class CLoginTradeWebDlg::PageHost : public CHtmlExternal {
public:
    void SetNamedValue(CString& name, CString& value) override {
        if (name != kLaunchValueName)
            return;
        IFrameMgrServices* frames = GetFrameMgrServices();
        if (!frames || !frames->GetFrameMgrWnd()->GetSafeHwnd())
            return;
        // The launch text holds the token: it is handed on, never logged.
        g_log.Write(64, "The login page handed over its launch values.");
        ::SendMessage(frames->GetFrameMgrWnd()->GetSafeHwnd(), WM_FRAMEMGR_LAUNCH, 1,
                      reinterpret_cast<LPARAM>(value.GetString()));
    }
};

namespace {
// The program's icon, and WM_QUERYDRAGICON: the icon shown while the
// minimised dialog is dragged.
constexpr UINT kProgramIcon = 2;
constexpr UINT kMsgQueryDragIcon = 0x0037;
} // namespace

BEGIN_MESSAGE_MAP(CLoginTradeWebDlg, CXTResizeDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(kMsgQueryDragIcon, OnQueryDragIcon)
    ON_MESSAGE(CLoginTradeWebDlg::WM_WEBLOGIN_LAUNCH, OnLaunch)
END_MESSAGE_MAP()

CLoginTradeWebDlg::CLoginTradeWebDlg(CMgrVT* mgr, CWnd* pParent) : CXTResizeDialog(IDD, pParent), m_pMgr(mgr) {}

CLoginTradeWebDlg::~CLoginTradeWebDlg() {
    if (m_bCounted)
        --s_nOpen;
    if (m_pConfig)
        m_pConfig->Release();
}

void CLoginTradeWebDlg::SetService(int index, ITSConfig* config) {
    m_nService = index;
    if (config)
        config->AddRef();
    if (m_pConfig)
        m_pConfig->Release();
    m_pConfig = config;
}

CString CLoginTradeWebDlg::StartPageText() {
    return "<HTML><BODY>" + HtmlEscaped(Text(IDS_START_TEXT)) + "<div name=msg></div></BODY></HTML>";
}

BOOL CLoginTradeWebDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    ++s_nOpen;
    m_bCounted = TRUE;
    if (CWinApp* app = AfxGetApp())
        m_hIcon = app->LoadIcon(kProgramIcon);
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    if (m_nService < 0 || !m_pMgr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    // The HTML area takes the place holder's rectangle.
    CRect r;
    if (CWnd* place = GetDlgItem(IDC_HTML_PLACE)) {
        place->GetWindowRect(&r);
        ScreenToClient(&r);
        place->ShowWindow(SW_HIDE);
    } else {
        GetClientRect(&r);
    }
    m_pHtml = std::make_unique<CHtmlMessageWnd>();
    if (!m_pHtml->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, this, IDC_HTML_AREA)) {
        g_log.Write(QVLOG_ERROR, "CLoginTradeWebDlg::OnInitDialog() the HTML area was not created.");
        m_pHtml.reset();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetResize(IDC_HTML_AREA, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    m_pHost = std::make_unique<PageHost>();
    m_pHtml->GetHtmlCtrl().SetHtmlExternal(m_pHost.get());
    m_pHtml->SetScroll(FALSE);
    CString url = m_strUrl;
    if (IAppServices* app = GetAppServices(); app && !url.IsEmpty())
        url = app->ExpandUrlMacros(url);
    if (url.IsEmpty() || !m_pHtml->SetHtmlUrl(url, ""))
        m_pHtml->SetHtmlText(StartPageText());
    // After a launch from the broker's web page the login starts by itself.
    if (CTradeSvcConfig* config = ServiceConfig(m_pMgr, m_nService); config && config->TakeLaunchMark())
        SetTimer(kStartTimer, kLaunchStartMs, nullptr);
    return TRUE;
}

LRESULT CLoginTradeWebDlg::OnLaunch(WPARAM wParam, LPARAM) {
    // The page's script is still running the host call: the login starts
    // from the dialog's own message loop.
    if (wParam == 1 && !m_bRunning)
        SetTimer(kStartTimer, 0, nullptr);
    return 1;
}

void CLoginTradeWebDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kSessionTimer) {
        OnSessionLoginTimer();
        return;
    }
    if (nIDEvent != kStartTimer) {
        CXTResizeDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kStartTimer);
    StartLogin();
}

void CLoginTradeWebDlg::StartLogin() {
    if (m_bRunning || !m_pMgr)
        return;
    m_bRunning = TRUE;
    m_bAbort = FALSE;
    m_pMgr->SetTradeConnState(m_nService, 1, 0);
    Report(Text(IDS_SENT));
    m_pMgr->ClearLastError();
    // The launch values the page handed over log the customer in; they serve
    // this one login.
    CUserSettings* settings = GetUserSettingStore();
    const BOOL launch = settings && settings->TradeLogin().LaunchKind == 1 && !settings->TradeLogin().LaunchToken.IsEmpty();
    m_pMgr->SetLaunchLogin(launch);
    const int done = m_pMgr->HandleConn(m_nService, m_hWnd, 1, -1, -1);
    m_pMgr->SetLaunchLogin(FALSE);
    if (settings)
        settings->TradeLogin().LaunchKind = 0;
    if (!::IsWindow(m_hWnd))
        return;
    if (!done) {
        LoginFailed(m_pMgr->GetLastErrorText());
        if (m_pMgr->GetLoginCode() == 17)
            EndDialog(IDCANCEL);
        return;
    }
    if (!UsesTradeLogin()) {
        m_pMgr->SetTradeConnState(m_nService, 2, 0);
        FinishLogin();
        return;
    }
    // The trade login is the program's primary login: the session login by
    // the trade UID follows; its end decides the dialog.
    if (m_pMgr->StartSessionLogin(m_nService)) {
        SetTimer(kSessionTimer, kSessionPollMs, nullptr);
        return;
    }
    CString reason = m_pMgr->GetLastErrorText();
    if (reason.IsEmpty())
        reason = Text(IDS_NO_LOGIN_REQUEST);
    LoginFailed(reason);
}

void CLoginTradeWebDlg::OnSessionLoginTimer() {
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) == 2) {
        KillTimer(kSessionTimer);
        // The login's finishing steps, as after a web trade login alone.
        FinishLogin();
        return;
    }
    if (QVSIsLogin())
        return;
    KillTimer(kSessionTimer);
    LoginFailed(QVSLastError());
}

void CLoginTradeWebDlg::LoginFailed(const CString& reason) {
    m_bRunning = FALSE;
    if (m_pMgr)
        m_pMgr->SetTradeConnState(m_nService, 0, 0);
    if (m_bAbort)
        return;
    Report(reason.IsEmpty() ? Text(IDS_LOGIN_FAILED) : reason);
    // Where the customer logs in again: the service's login page.
    CString page, line;
    if (CTradeSvcConfig* config = ServiceConfig(m_pMgr, m_nService);
        config && config->GetActionUrl(kActionLoginPage, page) && !page.IsEmpty()) {
        if (IAppServices* app = GetAppServices())
            page = app->ExpandUrlMacros(page);
        line.Format(Text(IDS_RETRY_AT_PAGE).GetString(), page.GetString());
        Report(line);
    }
}

void CLoginTradeWebDlg::FinishLogin() {
    m_bRunning = FALSE;
    EndDialog(IDOK);
    // After the session login that followed, the state is 2 already.
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) != 2)
        m_pMgr->SetTradeConnState(m_nService, 2, 0);
    if (CWnd* main = GetMainFrameOfWnd(nullptr); main && main->GetSafeHwnd())
        main->PostMessage(0x5B1, 0, 0);
    if (ISessionManager* qvs = GetSessionMgr())
        qvs->RequestVersionCheck();
    g_log.Write(64, "Web trade login done. Service=%d", m_nService);
}

void CLoginTradeWebDlg::OnCancel() {
    KillTimer(kStartTimer);
    KillTimer(kSessionTimer);
    // A login that runs is aborted first.
    if (m_bRunning && m_pMgr && m_pMgr->TradeConnState(m_nService) != 0) {
        m_bAbort = TRUE;
        if (m_pMgr->GetTracker().GetPendingCount() > 0) {
            m_pMgr->GetTracker().Abort(1);
        } else {
            int silent = 1;
            m_pMgr->Connect(m_nService, 0, &silent);
            Report(Text(IDS_WAIT_ABORTED_TEXT));
        }
    }
    CXTResizeDialog::OnCancel();
}

void CLoginTradeWebDlg::OnDestroy() {
    KillTimer(kStartTimer);
    KillTimer(kSessionTimer);
    if (m_pHtml && m_pHtml->GetSafeHwnd()) {
        m_pHtml->GetHtmlCtrl().SetHtmlExternal(nullptr);
        m_pHtml->DestroyWindow();
    }
    m_pHtml.reset();
    CXTResizeDialog::OnDestroy();
}

void CLoginTradeWebDlg::Report(const CString& text) {
    if (text.IsEmpty())
        return;
    if (!m_strStatus.IsEmpty())
        m_strStatus += "\n";
    m_strStatus += text;
    if (m_pHtml)
        m_pHtml->SetTagText("Div", "msg", "<br>" + HtmlEscaped(text));
}

void CLoginTradeWebDlg::OnPaint() {
    if (!IsIconic() || !m_hIcon) {
        CXTResizeDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE));   // the icon's background
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((rect.Width() - cx + 1) / 2, (rect.Height() - cy + 1) / 2, m_hIcon);
}

LRESULT CLoginTradeWebDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }
