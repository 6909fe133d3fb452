// CLoginRMQTradeDlg: the account-number trade login dialog (template 395).
#include "trade/connection/loginrmqtradedlg.h"

#include "common/controls/dlgbanner.h"
#include "common/frame/framemgrservices.h"
#include "info/connsettingsdlg.h"
#include "common/managers/sessionmanager.h"
#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/mgrvt2.h"
#include "web/htmlmessagewnd.h"
#include "win32/msgbox.h"
#include "win32/picture.h"
#include "win32/sync.h"
#include "zirevu/qvcutil.h"

#include <cstring>
#include <vector>

namespace {
CQVLog g_log("CLoginRMQTradeDlg");

enum : UINT {
    IDC_ID = 1121,
    IDC_MSG_AREA = 1122,
    IDC_PASSWORD = 1123,
    IDC_KIND_ID = 1178,
    IDC_KIND_ACCOUNT = 1179,
    IDC_MODE_NORMAL = 1180,
    IDC_MODE_SIMPLE = 1181,
    IDC_REM_ACC = 1198,
    IDC_ACCOUNT_TYPE = 1275,
    IDC_BRANCH = 1276,
    IDC_KIND_LABEL = 651,
    IDC_TYPE_LABEL = 652,
    IDC_BRANCH_LABEL = 653,
    IDC_ID_LABEL = 654,
    IDC_PASSWORD_LABEL = 660,
    IDC_MODE_LABEL = 661,
    IDC_STATUS = 6535,
    IDC_AREA = 6536,
    IDC_LOGO = 6537,
    IDC_PROXY = 6900,
    IDC_LOGIN_MESSAGE = 236,
    IDC_BANNER = 1152,
};

enum : UINT {
    IDS_BROKER_UNREADABLE = 37059,
    IDS_WAIT_ABORTED_TEXT = 37062,
    IDS_MISSING_INPUT = 37069,
    IDS_CANCEL = 37073,
    IDS_LOGIN = 37074,
    IDS_STOP = 37075,
    IDS_SENT = 37080,
    IDS_LOGIN_FAILED = 37047,
    IDS_BRANCH_UNREADABLE = 37092,
    IDS_BROKER_PAGE_TITLE = 37093,
    IDS_STOCK_ACCOUNT = 37497,
    IDS_FUTURES_ACCOUNT = 37498,
    IDS_BALLOON_TITLE = 38981,
    IDS_BALLOON_TEXT = 38982,
    IDS_NO_ID = 59387,
    IDS_NO_PASSWORD = 59388,
    IDS_NO_ACCOUNT = 59394,
    IDS_ID_LABEL = 59395,
    IDS_ACCOUNT_LABEL = 59396,
};

constexpr DWORD kButtonStyle = 0x1010;
constexpr int kLoginMessageNo = 10002;
constexpr UINT kBalloonMs = 10000;
constexpr int kAccountDigits = 7;
// Account kinds of the account-type box (item data): stock, futures.
constexpr int kTypeStock = 2;
constexpr int kTypeFutures = 4;
// The session login that follows a trade login in trade-login mode is
// watched by this timer.
constexpr UINT_PTR kRmqSessionTimer = 3;
constexpr UINT kRmqSessionPollMs = 100;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

CTradeLoginSettings* Trade() {
    CUserSettings* s = GetUserSettingStore();
    return s ? &s->TradeLogin() : nullptr;
}

CRect ItemRect(CWnd* dlg, UINT id) {
    CRect r;
    if (CWnd* w = dlg->GetDlgItem(id)) {
        w->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

void MoveItem(CWnd* dlg, UINT id, int x, int y) {
    if (CWnd* w = dlg->GetDlgItem(id)) {
        CRect r = ItemRect(dlg, id);
        w->MoveWindow(x, y, r.Width(), r.Height());
    }
}

void ShowItem(CWnd* dlg, UINT id, BOOL show) {
    if (CWnd* w = dlg->GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
} // namespace

BEGIN_MESSAGE_MAP(CLoginRMQTradeDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_COMMAND(IDC_LOGO, OnBrokerPage)
    ON_COMMAND(IDC_KIND_ID, OnKindID)
    ON_COMMAND(IDC_KIND_ACCOUNT, OnKindAccount)
    ON_CONTROL(CBN_SELCHANGE, IDC_ACCOUNT_TYPE, OnAccountType)
    ON_COMMAND(IDC_PROXY, OnProxySettings)
END_MESSAGE_MAP()

CLoginRMQTradeDlg::CLoginRMQTradeDlg(CMgrVT* mgr, CWnd* pParent) : CDialog(IDD, pParent), m_pMgr(mgr) {}

CLoginRMQTradeDlg::~CLoginRMQTradeDlg() {
    if (m_bCounted)
        --s_nOpen;
    if (m_pConfig)
        m_pConfig->Release();
}

void CLoginRMQTradeDlg::SetService(int index, ITSConfig* config) {
    m_nService = index;
    if (config)
        config->AddRef();
    if (m_pConfig)
        m_pConfig->Release();
    m_pConfig = config;
}

CString CLoginRMQTradeDlg::PaddedAccount(const CString& account) {
    CString out = account;
    while (out.GetLength() < kAccountDigits)
        out = "0" + out;
    return out;
}

void CLoginRMQTradeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_PROXY, m_btnProxy);
    DDX_Control(pDX, IDC_ACCOUNT_TYPE, m_cbType);
    DDX_Control(pDX, IDC_BRANCH, m_cbBranch);
}

CString CLoginRMQTradeDlg::GetStatusText() const {
    CString text;
    GetDlgItemText(IDC_STATUS, text);
    return text;
}

void CLoginRMQTradeDlg::Report(const CString& text) { SetDlgItemText(IDC_STATUS, text); }

int CLoginRMQTradeDlg::ShowTop(UINT id) { return ShowMessageStr(this, Text(id), MB_OK | MB_TOPMOST); }

BOOL CLoginRMQTradeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ++s_nOpen;
    m_bCounted = TRUE;
    m_editPassword.SetTitle(Text(IDS_BALLOON_TITLE));
    m_editPassword.SetContent(Text(IDS_BALLOON_TEXT));
    m_editPassword.SetTimeout(kBalloonMs);
    for (CXTButton* b : {&m_btnOK, &m_btnCancel, &m_btnProxy})
        b->SetXButtonStyle(kButtonStyle);
    if (m_nService < 0 || !m_pConfig) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!LoadBrokerInfo()) {
        ShowTop(IDS_BROKER_UNREADABLE);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    LoadRememberedValues();
    EnableLoginControls(TRUE);
    m_btnCancel.SetWindowText(Text(IDS_CANCEL));
    Report(CString());
    CheckRadioButton(IDC_MODE_NORMAL, IDC_MODE_SIMPLE, IDC_MODE_NORMAL);
    if (IFrameMgrServices* frames = GetFrameMgrServices(); frames && frames->IsSimpleMode())
        CheckRadioButton(IDC_MODE_NORMAL, IDC_MODE_SIMPLE, IDC_MODE_SIMPLE);
    BringToFront();
    GetDlgItem(m_nKind == kKindID && IsDlgButtonChecked(IDC_REM_ACC) == BST_CHECKED ? IDC_PASSWORD : IDC_ID)->SetFocus();
    return FALSE;
}

void CLoginRMQTradeDlg::BringToFront() {
    // Restored when minimised; the foreground thread's input is attached
    // while switching so that the switch is allowed.
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    const HWND front = ::GetForegroundWindow();
    const DWORD frontThread = front ? ::GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = ::GetCurrentThreadId();
    const BOOL attach = frontThread && frontThread != ownThread && ::AttachThreadInput(ownThread, frontThread, TRUE);
    SetForegroundWindow();
    BringWindowToTop();
    if (attach)
        ::AttachThreadInput(ownThread, frontThread, FALSE);
}

BOOL CLoginRMQTradeDlg::LoadBrokerInfo() {
    VTP_BRANCH_INFO broker{};
    if (!m_pConfig->GetBrokerRecord(&broker) || !broker.name[0])
        return FALSE;
    broker.name[sizeof broker.name - 1] = 0;
    CString format, caption;
    GetWindowText(format);
    caption.Format(format.Find("%s") >= 0 ? format.GetString() : "%s", broker.name);
    SetWindowText(caption);
    // The broker's logo, when the service hands one out; without one its
    // place stays hidden and is no link.
    if (!m_hLogo)
        m_hLogo = LoadBrokerLogo();
    if (m_hLogo)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(IDC_LOGO), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hLogo));
    ShowItem(this, IDC_LOGO, m_hLogo != nullptr);
    CComboBox* types = &m_cbType;
    if (types) {
        types->ResetContent();
        types->SetItemData(types->AddString(Text(IDS_STOCK_ACCOUNT)), kTypeStock);
        types->SetItemData(types->AddString(Text(IDS_FUTURES_ACCOUNT)), kTypeFutures);
        types->SetCurSel(0);
    }
    FillBranches();
    ShowLoginMessage();
    return TRUE;
}

HBITMAP CLoginRMQTradeDlg::LoadBrokerLogo() {
    // The broker's logo as the service hands it out (its encoded picture);
    // a service without one leaves the picture hidden.
    const unsigned char* picture = nullptr;
    size_t pictureSize = 0;
    if (!m_pConfig || !m_pConfig->GetBrokerLogoPicture(&picture, &pictureSize))
        return nullptr;
    return CreateBitmapFromPicture(picture, pictureSize);
}

CString CLoginRMQTradeDlg::GetBrokerPageAddress() const {
    return CMenuCustomHandler::BrokerPageAddress(m_pConfig);
}

void CLoginRMQTradeDlg::OnBrokerPage() {
    const CString address = GetBrokerPageAddress();
    if (address.IsEmpty()) {
        g_log.Write(64, "The service names no web page. Service=%d", m_nService);
        return;
    }
    CQvcUtil::IEBrowser(address, "", Text(IDS_BROKER_PAGE_TITLE), "", 0);
}

BOOL CLoginRMQTradeDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd && pWnd->GetDlgCtrlID() == static_cast<int>(IDC_LOGO) && m_hLogo) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CLoginRMQTradeDlg::OnPaint() {
    CPaintDC dc(this);
    // The banner strip, where the template gives it a place.
    PaintDlgBanner(&dc, this, IDC_BANNER, kDlgBannerTradeLogin);
}

void CLoginRMQTradeDlg::FillBranches() {
    CComboBox* types = &m_cbType;
    CComboBox* branches = &m_cbBranch;
    if (!types || !branches || !m_pConfig)
        return;
    const int sel = types->GetCurSel();
    const int type = sel < 0 ? kTypeStock : static_cast<int>(types->GetItemData(sel));
    const CString market = type == kTypeStock ? "S" : "F";
    branches->ResetContent();
    for (int i = 0; i < m_pConfig->GetBranchCount(); ++i) {
        VTP_BRANCH_INFO b{};
        if (!m_pConfig->GetBranch(i, &b) || !b.code[0])
            continue;
        b.market[sizeof b.market - 1] = 0;
        if (market != b.market)
            continue;
        CString item;
        item.Format("%s-%s", b.name, b.code);
        branches->SetItemData(branches->AddString(item), static_cast<DWORD_PTR>(i));
    }
    branches->SetCurSel(0);
}

void CLoginRMQTradeDlg::ShowLoginMessage() {
    CWnd* place = GetDlgItem(IDC_MSG_AREA);
    if (!place)
        return;
    place->ShowWindow(SW_HIDE);
    CString url, text;
    int width = 0, height = 0;
    CDealMgr* deal = DealMgr();
    const CString tsid = m_pMgr ? m_pMgr->GetTSID(m_nService) : CString();
    if (!deal || tsid.IsEmpty() || !deal->GetHtmlTextMessage(tsid, kLoginMessageNo, "LoginDBMessage", url, text, width, height))
        return;
    const CRect r = ItemRect(this, IDC_MSG_AREA);
    m_pLoginMessage = std::make_unique<CHtmlMessageWnd>();
    if (!m_pLoginMessage->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, this, IDC_LOGIN_MESSAGE)) {
        g_log.Write(QVLOG_ERROR, "The login message area was not created.");
        m_pLoginMessage.reset();
        return;
    }
    m_pLoginMessage->SetScroll(FALSE);
    if (!url.IsEmpty())
        m_pLoginMessage->SetHtmlUrl(url, "");
    else
        m_pLoginMessage->SetHtmlText(text);
}

void CLoginRMQTradeDlg::LoadRememberedValues() {
    CTradeLoginSettings* t = Trade();
    if (!t)
        return;
    CComboBox* branches = &m_cbBranch;
    CComboBox* types = &m_cbType;
    // A remembered futures login (TradeMethod 4) chooses the futures kind.
    if (types && t->TradeMethod == 4) {
        types->SetCurSel(1);
        FillBranches();
    }
    for (int i = 0; branches && i < branches->GetCount(); ++i) {
        VTP_BRANCH_INFO b{};
        if (m_pConfig->GetBranch(static_cast<int>(branches->GetItemData(i)), &b) && t->TradeBID == b.code) {
            branches->SetCurSel(i);
            break;
        }
    }
    CheckDlgButton(IDC_REM_ACC, t->TradeRemAcc ? BST_CHECKED : BST_UNCHECKED);
    SetKind(t->TradeMethod == 2 || t->TradeMethod == 4 ? kKindAccount : kKindID);
}

void CLoginRMQTradeDlg::SetKind(int kind) {
    m_nKind = kind;
    CheckRadioButton(IDC_KIND_ID, IDC_KIND_ACCOUNT, kind == kKindID ? IDC_KIND_ID : IDC_KIND_ACCOUNT);
    CTradeLoginSettings* t = Trade();
    SetDlgItemText(IDC_ID, kind == kKindID && t && t->TradeRemAcc ? t->TradePID : CString());
    SetDlgItemText(IDC_ID_LABEL, Text(kind == kKindID ? IDS_ID_LABEL : IDS_ACCOUNT_LABEL));
    SetDlgItemText(IDC_PASSWORD, "");
    LayOut();
}

void CLoginRMQTradeDlg::LayOut() {
    // The rows of the login kind: the account kind and branch only for an
    // account-number login, the remember box only for an ID login.
    const BOOL account = m_nKind == kKindAccount;
    struct Row {
        UINT label, field;
        BOOL shown;
    };
    const Row rows[] = {{IDC_TYPE_LABEL, IDC_ACCOUNT_TYPE, account},
                        {IDC_BRANCH_LABEL, IDC_BRANCH, account},
                        {IDC_ID_LABEL, IDC_ID, TRUE},
                        {IDC_PASSWORD_LABEL, IDC_PASSWORD, TRUE},
                        {0, IDC_REM_ACC, !account},
                        // The interface choice belongs to the first look only.
                        {IDC_MODE_LABEL, IDC_MODE_NORMAL, !m_bKindSwitched}};
    CRect unit(0, 0, 4, 8);
    MapDialogRect(&unit);
    const int gap = account ? unit.Height() * 3 / 8 : unit.Height() * 5 / 8;
    const CRect kinds = ItemRect(this, IDC_KIND_ID);
    const CRect label = ItemRect(this, IDC_ID_LABEL);
    const CRect field = ItemRect(this, IDC_ID);
    int y = kinds.bottom + gap;
    for (const Row& row : rows) {
        if (row.label)
            ShowItem(this, row.label, row.shown);
        ShowItem(this, row.field, row.shown);
        if (!row.shown)
            continue;
        const CRect f = ItemRect(this, row.field);
        const int height = row.field == IDC_ACCOUNT_TYPE || row.field == IDC_BRANCH ? field.Height() : f.Height();
        if (row.label)
            MoveItem(this, row.label, label.left, y + (height - ItemRect(this, row.label).Height()) / 2);
        MoveItem(this, row.field, field.left, y);
        if (row.field == IDC_MODE_NORMAL)
            MoveItem(this, IDC_MODE_SIMPLE, ItemRect(this, IDC_MODE_NORMAL).right + unit.Width(), y);
        y += height + gap;
    }
    ShowItem(this, IDC_MODE_SIMPLE, !m_bKindSwitched);
    CRect area = ItemRect(this, IDC_AREA);
    if (CWnd* w = GetDlgItem(IDC_AREA))
        w->MoveWindow(area.left, area.top, area.Width(), y - area.top);
    y += gap / 2 + unit.Height() / 2;
    const CRect status = ItemRect(this, IDC_STATUS);
    MoveItem(this, IDC_STATUS, status.left, y);
    y += status.Height() + unit.Height() / 2;
    const UINT message = m_pLoginMessage ? static_cast<UINT>(IDC_LOGIN_MESSAGE) : static_cast<UINT>(IDC_MSG_AREA);
    if (m_pLoginMessage) {
        const CRect m = ItemRect(this, message);
        MoveItem(this, message, m.left, y);
        y += m.Height() + unit.Height() / 2;
    }
    int bottom = y;
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDC_PROXY), static_cast<UINT>(IDCANCEL)}) {
        const CRect b = ItemRect(this, id);
        MoveItem(this, id, b.left, y);
        bottom = y + b.Height();
    }
    // The window shrinks (or grows) to fit.
    CRect client, window;
    GetClientRect(&client);
    GetWindowRect(&window);
    const int height = window.Height() - client.Height() + bottom + unit.Height();
    SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLoginRMQTradeDlg::OnKindID() {
    m_bKindSwitched = TRUE;
    SetKind(kKindID);
}

void CLoginRMQTradeDlg::OnKindAccount() {
    m_bKindSwitched = TRUE;
    SetKind(kKindAccount);
}

void CLoginRMQTradeDlg::OnAccountType() { FillBranches(); }

void CLoginRMQTradeDlg::OnProxySettings() {
    if (CUserSettings* s = GetUserSettingStore())
        CConnSettingsDlg::EditSessionSettings(this, s);
}

void CLoginRMQTradeDlg::OnDestroy() {
    KillTimer(kRmqSessionTimer);
    m_editPassword.HideBalloon();
    if (m_hLogo) {
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(IDC_LOGO), STM_SETIMAGE, IMAGE_BITMAP, 0);
        ::DeleteObject(m_hLogo);
        m_hLogo = nullptr;
    }
    if (m_pLoginMessage && m_pLoginMessage->GetSafeHwnd())
        m_pLoginMessage->DestroyWindow();
    m_pLoginMessage.reset();
    CDialog::OnDestroy();
}

void CLoginRMQTradeDlg::EnableLoginControls(BOOL enable) {
    m_btnOK.EnableWindow(TRUE);
    m_btnOK.SetWindowText(Text(enable ? IDS_LOGIN : IDS_STOP));
    m_btnCancel.EnableWindow(enable);
    m_btnProxy.EnableWindow(enable);
    if (m_pMgr)
        m_pMgr->SetTradeConnState(m_nService, enable ? 0 : 1, 0);
}

BOOL CLoginRMQTradeDlg::ValidateAndSave() {
    CTradeLoginSettings* t = Trade();
    if (!t)
        return FALSE;
    CString id;
    GetDlgItemText(IDC_ID, id);
    id.Trim();
    id.MakeUpper();
    if (m_nKind == kKindID) {
        t->TradeMethod = 1;
        t->TradePID = id;
        t->TradeRemAcc = IsDlgButtonChecked(IDC_REM_ACC) == BST_CHECKED;
    } else {
        CComboBox* branches = &m_cbBranch;
        CComboBox* types = &m_cbType;
        const int sel = branches ? branches->GetCurSel() : -1;
        VTP_BRANCH_INFO b{};
        if (sel < 0 || !m_pConfig->GetBranch(static_cast<int>(branches->GetItemData(sel)), &b)) {
            ShowTop(IDS_BRANCH_UNREADABLE);
            return FALSE;
        }
        b.code[sizeof b.code - 1] = 0;
        t->TradeBID = b.code;
        const int type = types && types->GetCurSel() >= 0 ? static_cast<int>(types->GetItemData(types->GetCurSel()))
                                                         : kTypeStock;
        if (type == kTypeStock) {
            t->TradeMethod = 2;
            t->TradeIVACNO = id;
        } else {
            t->TradeMethod = 4;
            t->TradeFOID = id;
        }
    }
    CString password;
    GetDlgItemText(IDC_PASSWORD, password);
    if (password.IsEmpty()) {
        ShowTop(IDS_MISSING_INPUT);
        m_editPassword.SetFocus();
        return FALSE;
    }
    t->TradePWD = password;
    password.Empty();
    return TRUE;
}

void CLoginRMQTradeDlg::OnOK() {
    if (CDealMgr* deals = DealMgr())
        deals->bDelayQuery = 1;
    m_bAbort = FALSE;
    CString id, password;
    GetDlgItemText(IDC_ID, id);
    id.Trim();
    if (id.IsEmpty()) {
        GetDlgItem(IDC_ID)->SetFocus();
        ShowMessageId(this, m_nKind == kKindID ? IDS_NO_ID : IDS_NO_ACCOUNT);
        return;
    }
    if (m_nKind == kKindAccount && id.GetLength() < kAccountDigits) {
        id = PaddedAccount(id);
        SetDlgItemText(IDC_ID, id);
    }
    GetDlgItemText(IDC_PASSWORD, password);
    const BOOL noPassword = password.IsEmpty();
    password.Empty();
    if (noPassword) {
        m_editPassword.SetFocus();
        ShowMessageId(this, IDS_NO_PASSWORD);
        return;
    }
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) != 0) {
        // A login is running: the button aborts it, and the start of the
        // program hears that it did not come through.
        KillTimer(kRmqSessionTimer);
        if (ISessionManager* qvs = GetSessionMgr())
            qvs->SetAppInitState(3);
        m_bAbort = TRUE;
        if (m_pMgr->GetTracker().GetPendingCount() > 0) {
            m_pMgr->GetTracker().Abort(1);
        } else {
            int silent = 1;
            m_pMgr->Connect(m_nService, 0, &silent);
            Report(Text(IDS_WAIT_ABORTED_TEXT));
        }
        EnableLoginControls(TRUE);
        return;
    }
    if (m_pMgr)
        m_pMgr->ClearLastError();
    if (!ValidateAndSave())
        return;
    EnableLoginControls(FALSE);
    Report(Text(IDS_SENT));
    if (m_pMgr && m_pMgr->HandleConn(m_nService, m_hWnd, 1, -1, -1)) {
        if (!UsesTradeLogin()) {
            FinishLogin();
            return;
        }
        // The trade login is the program's primary login: the session login
        // by the trade UID follows; its end decides the dialog.
        if (m_pMgr->StartSessionLogin(m_nService)) {
            SetTimer(kRmqSessionTimer, kRmqSessionPollMs, nullptr);
            return;
        }
    }
    if (!::IsWindow(m_hWnd))
        return;
    CString text = m_pMgr ? m_pMgr->GetLastErrorText() : CString();
    if (text.IsEmpty())
        text = Text(IDS_LOGIN_FAILED);
    LoginFailed(text, !m_bAbort && m_pMgr && m_pMgr->GetLoginErrorNo() != -1002);
    if (m_pMgr && m_pMgr->GetLoginCode() == 17)
        EndDialog(IDCANCEL);
}

void CLoginRMQTradeDlg::LoginFailed(const CString& text, BOOL showBox) {
    Report(text);
    if (showBox) {
        ShowMessageStr(this, text, MB_OK | MB_ICONEXCLAMATION);
        SetDlgItemText(IDC_PASSWORD, "");
        m_editPassword.SetFocus();
    }
    EnableLoginControls(TRUE);
}

void CLoginRMQTradeDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRmqSessionTimer) {
        OnSessionLoginTimer();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CLoginRMQTradeDlg::OnSessionLoginTimer() {
    // The session manager sets the primary state 2 when the session login
    // succeeded; a login that ended otherwise has left the session.
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) == 2) {
        KillTimer(kRmqSessionTimer);
        FinishLogin();
        return;
    }
    if (QVSIsLogin())
        return;
    KillTimer(kRmqSessionTimer);
    CString text = QVSLastError();
    if (text.IsEmpty())
        text = Text(IDS_LOGIN_FAILED);
    LoginFailed(text, TRUE);
}

void CLoginRMQTradeDlg::FinishLogin() {
    m_btnOK.EnableWindow(FALSE);
    EndDialog(IDOK);
    if (!m_pMgr)
        return;
    m_pMgr->SetTradeConnState(m_nService, 2, 0);
    // The account of this login among the service's accounts
    // ("branch-account" of the current login kind), for the password check.
    VTP_ACCOUNT_INFO found{};
    const VTP_ACCOUNT_INFO* account = nullptr;
    CTradeLoginSettings* t = Trade();
    if (ITSObject* obj = m_pMgr->GetServiceObject(m_nService); obj && t) {
        const CString wanted = t->TradeBID + "-" + CMgrVT2::GetTradeIDOfMethod();
        VTP_ACCOUNT_INFO acc{};
        for (int i = 0; !account && obj->GetAccount(i, &acc); ++i) {
            acc.tradeId[sizeof acc.tradeId - 1] = 0;
            if (wanted == acc.tradeId) {
                found = acc;
                account = &found;
            }
            std::memset(acc.password, 0, sizeof acc.password);
        }
    }
    m_pMgr->CheckChangePwdAccounts(m_nService, 1, account);
    std::memset(found.password, 0, sizeof found.password);
    if (CWnd* main = GetMainFrameOfWnd(nullptr); main && main->GetSafeHwnd())
        main->PostMessage(0x5B1, 0, 0);
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        if (GetDlgItem(IDC_MODE_NORMAL) && GetDlgItem(IDC_MODE_SIMPLE))
            frames->SetSimpleMode(IsDlgButtonChecked(IDC_MODE_SIMPLE) == BST_CHECKED ? 1 : 0);
        frames->SendToMainFrames(0x5B1, 3, 0, FALSE);
    }
    m_pMgr->SetupCA(m_nService);
    if (ISessionManager* qvs = GetSessionMgr())
        qvs->RequestVersionCheck();
    g_log.Write(64, "Trade login done. Service=%d", m_nService);
}
