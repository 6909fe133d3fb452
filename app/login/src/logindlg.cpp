// CLoginDlg: the login window (dialog template 371).
#include "app/login/logindlg.h"
#include "info/refreshdlg.h"

#include "common/base/appwnd.h"
#include "info/connsettingsdlg.h"
#include "app/login/componentdlg.h"
#include "app/managers/loginserverlist.h"
#include "app/managers/managerframeservices.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/frame/framemgrservices.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/icon.h"
#include "win32/msgbox.h"
#include "zirevu/regconfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
CQVLog g_log("LoginDlg");

enum : UINT {
    IDC_USERID = 6510,
    IDC_PASSWORD = 6511,
    IDC_AUTOPRO = 6515,
    IDC_STATUS = 6516,
    IDC_SERVER = 6514,
    IDC_MANUAL_HOST = 6517,
    IDC_SPARE = 6518,
    IDC_CONN_SETTINGS = 6900,
    IDC_NOTE = 1121,
};

enum : UINT {
    IDS_MISSING_INPUT = 37069,
    IDS_CANCEL = 37073,
    IDS_LOGIN = 37074,
    IDS_STOP = 37075,
    IDS_CHOOSE_SERVER = 37076,
    IDS_NOT_SENT = 37077,
    IDS_BAD_IP = 37078,
    IDS_CONNECTING = 37079,
    IDS_SENT = 37080,
    IDS_LOGGED_IN = 37081,
    IDS_REFRESH_DONE = 37085,
    IDS_REFRESH_FAILED = 37087,
    IDS_DATA_SET = 37088,
    IDS_USE_BACKUP = 37090,
    IDS_SERVER_TEXT = 37224,
    IDS_LOCKED_SECONDS = 37226,
    IDS_LOCKED_MINUTES = 37227,
    IDS_HERE_WAIT_SECONDS = 37228,
    IDS_HERE_WAIT_MINUTES = 37230,
    IDS_NOTE = 43785,
    IDS_DATASET_CHANGED = 59347,
};

constexpr DWORD kButtonStyle = 0x1010;

// Sent to every main frame when a login through the window is finished:
// wParam 3, then 4 (the bookmark bar is restored on 4).
constexpr UINT WM_LOGIN_FINISHED = 1457;
constexpr WPARAM kFinishedFrames = 3, kFinishedBars = 4;
constexpr long kResultVersion = 17;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A wait made by wrong passwords ends: the server says when and whose wrong
// passwords made it ("too many wrong passwords for this user; try again in N
// seconds", or "on this connection", "from this address", "with this
// device"); an operator's lock has no end and keeps `fixed`.
CString LockedText(const CString& serverText, const CString& fixed) {
    static const char kWhen[] = "try again in ";
    const char* at = std::strstr(serverText.GetString(), kWhen);
    const long seconds = at ? std::strtol(at + sizeof kWhen - 1, nullptr, 10) : 0;
    if (seconds <= 0)
        return fixed;
    // The user's own count, or one of this machine's (its connection, its
    // address, its device token).
    const bool user = serverText.Find("for this user") >= 0;
    CString text;
    if (seconds < 120)
        text.Format(Text(user ? IDS_LOCKED_SECONDS : IDS_HERE_WAIT_SECONDS), static_cast<int>(seconds));
    else
        text.Format(Text(user ? IDS_LOCKED_MINUTES : IDS_HERE_WAIT_MINUTES), static_cast<int>((seconds + 59) / 60));
    return text;
}

int AutoPro() {
    CUserSettings* s = GetUserSettingStore();
    return s ? s->AutoPro : 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CLoginDlg, CXTResizeDialog)
    ON_WM_DESTROY()
    ON_COMMAND(IDC_CONN_SETTINGS, OnConnSettings)
    ON_CONTROL(CBN_SELCHANGE, IDC_SERVER, OnSelChangeServer)
    ON_MESSAGE(WM_QVS_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_DATASET_REFRESHED, OnDataSetRefreshed)
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(CWnd* pParent) : CXTResizeDialog(IDD, pParent) {}

void CLoginDlg::SetLoginUser(const CString& userId, const CString& password) {
    m_strUserID = userId;
    m_strPassword = password;
}

void RegisterLoginWindow() {
    SetLoginWindowMaker([](CWnd* pParent) -> std::unique_ptr<ILoginWindow> {
        return std::make_unique<CLoginDlg>(pParent);
    });
}

CLoginDlg::~CLoginDlg() = default;

MgrQvs* CLoginDlg::Mgr() const { return GetMgrQvs(); }

void CLoginDlg::DoDataExchange(CDataExchange* pDX) {
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERVER, m_cbServer);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_CONN_SETTINGS, m_btnSettings);
    DDX_Text(pDX, IDC_USERID, m_strUserID);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

BOOL CLoginDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    CountLoginWindow(TRUE);
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    SetResize(IDC_CONN_SETTINGS, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    for (UINT id : {IDC_USERID, IDC_PASSWORD, IDC_SERVER, IDC_MANUAL_HOST, IDC_STATUS})
        SetResize(id, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_NOTE, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);

    FillServerList();
    for (CXTButton* b : {&m_btnOK, &m_btnCancel, &m_btnSettings}) b->SetXButtonStyle(kButtonStyle);
    SetBusy(FALSE);
    m_btnCancel.SetWindowText(Text(IDS_CANCEL));
    SetStatus(CString());
    if (CWnd* spare = GetDlgItem(IDC_SPARE)) {
        spare->ShowWindow(SW_HIDE);
        spare->EnableWindow(FALSE);
    }
    BOOL focusSet = FALSE;
    if (!m_strUserID.IsEmpty()) {
        if (CWnd* pw = GetDlgItem(IDC_PASSWORD)) pw->SetFocus();
        focusSet = TRUE;
    } else if (CWnd* user = GetDlgItem(IDC_USERID)) {
        user->SetFocus();
        user->SendMessage(EM_SETSEL, 0, -1);
        focusSet = TRUE;
    }
    if (AutoPro() != 0 && !m_strPassword.IsEmpty()) PostMessage(WM_COMMAND, IDOK, 0);
    SetDlgItemText(IDC_NOTE, Text(IDS_NOTE));
    return focusSet ? FALSE : TRUE;
}

void CLoginDlg::FillServerList() {
    MgrQvs* mgr = Mgr();
    m_cbServer.ResetContent();
    int remembered = -1;
    const int total = mgr ? mgr->GetServerCount() : 0;
    for (int i = 0; i < total; ++i) {
        const QVS_SERVERINFO* rec = mgr->GetServer(i);
        if (!rec || rec->Backup != 0) continue;
        const int pos = m_cbServer.AddString(rec->Name[0] ? rec->Name : rec->Host);
        m_cbServer.SetItemData(pos, static_cast<DWORD_PTR>(i));
        if (i == mgr->GetSelectedServer()) remembered = pos;
    }
    m_nEntryCount = m_cbServer.GetCount();
    m_nBackupLeft = total - m_nEntryCount;
    CWnd* manual = GetDlgItem(IDC_MANUAL_HOST);
    if (m_nEntryCount == 0) {
        if (manual && mgr && !mgr->GetManualHost().IsEmpty()) manual->SetWindowText(mgr->GetManualHost());
        m_cbServer.ShowWindow(SW_HIDE);
        m_cbServer.EnableWindow(FALSE);
        if (manual) {
            manual->ShowWindow(SW_SHOW);
            manual->EnableWindow(TRUE);
        }
    } else {
        if (manual) {
            manual->ShowWindow(SW_HIDE);
            manual->EnableWindow(FALSE);
        }
        m_cbServer.ShowWindow(SW_SHOW);
        m_cbServer.SetCurSel(remembered >= 0 ? remembered : 0);
    }
    CLoginServerList* list = GetQvcMgr() ? GetQvcMgr()->GetLoginServerList() : nullptr;
    m_cbServer.EnableWindow(m_nEntryCount > 0 && list && list->IsHostSelEnabled());
    const int autoPro = AutoPro();
    CheckDlgButton(IDC_AUTOPRO, autoPro != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (autoPro == 2) {
        if (CWnd* check = GetDlgItem(IDC_AUTOPRO)) check->EnableWindow(FALSE);
        if (!m_strPassword.IsEmpty())
            if (CWnd* pw = GetDlgItem(IDC_PASSWORD)) pw->EnableWindow(FALSE);
    }
}

void CLoginDlg::SetBusy(BOOL busy) {
    m_btnOK.SetWindowText(Text(busy ? IDS_STOP : IDS_LOGIN));
    m_btnCancel.EnableWindow(!busy);
    m_btnSettings.EnableWindow(!busy);
    m_btnOK.EnableWindow(TRUE);
    if (MgrQvs* mgr = Mgr()) mgr->SetConnState(busy ? 1 : 0);
}

void CLoginDlg::SetStatus(const CString& text) { SetDlgItemText(IDC_STATUS, text); }

CString CLoginDlg::GetStatusText() const {
    CString text;
    GetDlgItemText(IDC_STATUS, text);
    return text;
}

void CLoginDlg::OnSelChangeServer() { ReselectServer(); }

void CLoginDlg::ReselectServer() {
    MgrQvs* mgr = Mgr();
    if (!mgr) return;
    const int sel = m_cbServer.GetCurSel();
    if (sel < 0) mgr->SelectBackupServer(m_nBackupLeft + 1);
    else mgr->SetSelectedServer(static_cast<int>(m_cbServer.GetItemData(sel)));
}

BOOL CLoginDlg::ValidateHost() {
    MgrQvs* mgr = Mgr();
    if (!mgr) return FALSE;
    if (m_bReselect) {
        ReselectServer();
        m_bReselect = FALSE;
    }
    if (m_cbServer.GetCount() == 0) {
        CString host;
        GetDlgItemText(IDC_MANUAL_HOST, host);
        host.Trim();
        int a, b, c, d;
        char tail = 0;
        if (host.IsEmpty() || std::sscanf(host, "%d.%d.%d.%d%c", &a, &b, &c, &d, &tail) != 4) {
            qvShowMessageStr(m_hWnd, Text(IDS_BAD_IP), MB_OK | MB_ICONWARNING | MB_TOPMOST);
            if (CWnd* edit = GetDlgItem(IDC_MANUAL_HOST)) {
                edit->SetFocus();
                edit->SendMessage(EM_SETSEL, 0, -1);
            }
            return FALSE;
        }
        mgr->SetManualHost(host);
        mgr->SetSelectedServer(-1);
        return TRUE;
    }
    const int sel = m_cbServer.GetCurSel();
    if (sel < 0) {
        CString host, path, shown;
        mgr->GetActiveServer(host, path);
        shown.Format("%s(%s-%s)", Text(IDS_CHOOSE_SERVER).GetString(), host.GetString(), path.GetString());
        m_cbServer.SetWindowText(shown);
    } else {
        // The selected server's place in the server list (the session manager
        // selects that record again at the next start), not its place among
        // the primaries the box lists.
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileDword("Setting", "LastHostIdx", static_cast<DWORD>(m_cbServer.GetItemData(sel)));
    }
    return TRUE;
}

void CLoginDlg::OnOK() {
    MgrQvs* mgr = Mgr();
    if (!mgr) return;
    UpdateData(TRUE);
    m_bStopped = FALSE;
    // Rights that ended since the reference data were refreshed: the data
    // set is refreshed first, with this window hidden and disabled until the
    // refresh ends.
    IManagerFrameServices* frameMgr = GetManagerFrameServices();
    CUserSettings* userSettings = GetUserSettingStore();
    if (frameMgr && frameMgr->IsRightsExpired() && userSettings && userSettings->DataRefreshDone) {
        CLoginRefreshDlg refresh(this, TRUE, TRUE);
        refresh.DoModal();
        if (CWnd* owner = GetOwner() ? GetOwner() : GetMainFrameOfWnd(nullptr)) owner->RedrawWindow();
    }
    if (QVSIsLogin()) {
        // a login is under way: stop it
        mgr->SetAppInitState(3);
        m_bStopped = TRUE;
        m_nAttemptsLeft = 1;
        if (m_cbServer.GetCurSel() >= 0) {
            m_nEntryCount = m_cbServer.GetCount();
            m_nBackupLeft = mgr->GetServerCount() - m_nEntryCount;
        }
        mgr->Connect(0, 1);
        SetBusy(FALSE);
        return;
    }
    if (!ValidateHost()) return;
    m_strUserID.Trim();
    m_strPassword.Trim();
    if (m_strUserID.IsEmpty() || m_strPassword.IsEmpty()) {
        qvShowMessageStr(m_hWnd, Text(IDS_MISSING_INPUT), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        if (CWnd* edit = GetDlgItem(m_strUserID.IsEmpty() ? IDC_USERID : IDC_PASSWORD)) edit->SetFocus();
        return;
    }
    SetBusy(TRUE);
    CString host, path, status;
    mgr->GetActiveServer(host, path);
    status.Format(Text(IDS_CONNECTING), host.GetString());
    SetStatus(status);
    if (mgr->HandleConn(m_strUserID, m_strPassword, this, CString()) == 1) {
        SetStatus(Text(IDS_SENT));
    } else {
        SetBusy(FALSE);
        qvShowMessageStr(m_hWnd, Text(IDS_NOT_SENT), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }
}

LRESULT CLoginDlg::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != QVS_NOTIFY_LOGIN) return 0;
    if (m_bStopped) return 1;
    MgrQvs* mgr = Mgr();
    m_nLastResult = static_cast<long>(lParam);
    int32_t block[128] = {};
    block[0] = static_cast<int32_t>(m_nLastResult);
    RelayToStockMgr(WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(block));

    if (m_nLastResult == kResultVersion) {
        EndDialog(IDCANCEL);
        return 1;
    }
    if (m_nLastResult != QVS_RESULT_OK) {
        SetBusy(FALSE);
        if (mgr) mgr->Connect(0, 1);
        BOOL retry = FALSE;
        const UINT textId = MgrQvs::LoginErrorTextId(m_nLastResult, &retry);
        CString error;
        if (m_nLastResult == QVS_RESULT_SERVER_TEXT) {
            error = mgr ? mgr->GetLastErrorText() : CString();
            if (error.IsEmpty()) error = Text(IDS_SERVER_TEXT);
        } else if (m_nLastResult == QVS_RESULT_LOCKED) {
            error = LockedText(mgr ? mgr->GetLastErrorText() : CString(), Text(textId));
        } else {
            error = Text(textId);
        }
        SetStatus(error);
        g_log.Write(64, "CLoginDlg login result %ld", m_nLastResult);
        if (retry && mgr && mgr->GetSelectedServer() != -1) {
            if (--m_nAttemptsLeft > 0) {
                PostMessage(WM_COMMAND, IDOK, 0);
            } else if (m_nBackupLeft > 0) {
                if (qvShowMessageStr(m_hWnd, Text(IDS_USE_BACKUP),
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDYES) {
                    --m_nBackupLeft;
                    m_bReselect = TRUE;
                    CQvcRegMgr reg(KEY_READ);
                    DWORD selectHost = 0;
                    reg.GetProfileDword("Qvs", "EnableSelectHost", &selectHost);
                    if (selectHost == 0) m_cbServer.SetCurSel(-1);
                    PostMessage(WM_COMMAND, IDOK, 0);
                    m_nAttemptsLeft = 1;
                }
            }
        }
        return 1;
    }

    if (!mgr) return 1;
    CUserSettings* settings = GetUserSettingStore();
    const int done = mgr->OnLoginSucceeded(this);
    if (done == 2) {
        SetStatus(Text(IDS_DATASET_CHANGED));
        SetBusy(FALSE);
        QVSAbort(m_hWnd);
        if (settings) {
            settings->Name(m_strUserID);
            settings->Password(m_strPassword);
        }
        return 1;
    }
    if (settings) {
        settings->Name(m_strUserID);
        settings->Password(m_strPassword);
    }
    // The user's subscription items, and the rights that end soon or ended;
    // the same notice tells of others' wrong passwords since the last login.
    if (IManagerFrameServices* frameMgr = GetManagerFrameServices()) {
        frameMgr->LoadSubscriptionItems();
        const bool subscribed = settings && !settings->LoginValue31().IsEmpty();
        int missed = 0;
        if (subscribed || (QVSGetMissedLogins(&missed, nullptr) && missed > 0)) frameMgr->NotifyExpiringRights();
        if (subscribed) frameMgr->CheckExpiredRights();
    }
    SetStatus(Text(IDS_LOGGED_IN));
    if (settings && settings->DataRefreshDone == 0) {
        // The user's reference data are refreshed first; the refresh dialog
        // reports the program's state and brings the quotes up when it ends.
        CLoginRefreshDlg refresh(this, TRUE, TRUE);
        refresh.DoModal();
        if (!refresh.HasEnded()) {
            // The dialog could not run: the refresh waits for the next login,
            // the quotes come up now.
            mgr->SetAppInitState(3);
            ConnectQuotes(settings);
        }
        // The program's add-on components are brought up to date.
        CComponentDownloadDlg components(this);
        components.DoModal();
    } else {
        ConnectQuotes(settings);
        Finish();
        // The maker's page map for the user.
        if (IManagerFrameServices* frameMgr = GetManagerFrameServices()) frameMgr->RequestPageMap();
        return 1;
    }
    Finish();
    return 1;
}

LRESULT CLoginDlg::OnDataSetRefreshed(WPARAM wParam, LPARAM) {
    if (wParam == 2) return 0;
    MgrQvs* mgr = Mgr();
    CUserSettings* settings = GetUserSettingStore();
    if (wParam == 1) {
        if (settings) settings->DataRefreshDone = 1;
        SetStatus(Text(IDS_DATA_SET) + Text(IDS_REFRESH_DONE));
        if (mgr) mgr->SetAppInitState(2);
    } else {
        if (mgr) mgr->SetAppInitState(3);
        SetStatus(Text(IDS_DATA_SET) + Text(IDS_REFRESH_FAILED));
    }
    m_btnOK.SetWindowText(Text(IDS_STOP));
    ConnectQuotes(settings);
    Finish();
    return 1;
}

void CLoginDlg::ConnectQuotes(CUserSettings* settings) {
    if (settings) settings->UpdateRealtimeFlag();
    if (MgrVD* vd = GetMgrVD()) {
        vd->SetReconnect(0);
        vd->Connect(1, 3);
    }
}

void CLoginDlg::Finish() {
    m_btnOK.EnableWindow(FALSE);
    EndDialog(IDOK);
    if (MgrQvs* mgr = Mgr()) {
        mgr->SetConnState(2);
        mgr->RequestVersionCheck();
    }
    CWnd* owner = GetParent();
    if (!owner) owner = GetMainFrameOfWnd(nullptr);
    if (owner) owner->SetForegroundWindow();
    if (IFrameMgrServices* frameMgr = GetFrameMgrServices()) {
        frameMgr->SendToMainFrames(WM_LOGIN_FINISHED, kFinishedFrames, 0, FALSE);
        frameMgr->SendToMainFrames(WM_LOGIN_FINISHED, kFinishedBars, 0, FALSE);
    }
}

void CLoginDlg::OnDestroy() {
    if (CUserSettings* s = GetUserSettingStore()) {
        if (s->AutoPro != 2) s->AutoPro = IsDlgButtonChecked(IDC_AUTOPRO) ? 1 : 0;
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileDword("Settings", "AutoPro", static_cast<DWORD>(s->AutoPro));
    }
    CountLoginWindow(FALSE);
    CXTResizeDialog::OnDestroy();
}

void CLoginDlg::OnConnSettings() {
    CConnSettingsDlg::EditSessionSettings(this, GetUserSettingStore());
}
