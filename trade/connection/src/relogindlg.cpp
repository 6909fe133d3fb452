// The other-account login dialogs: the re-login by account number and the
// futures and options password login.
#include "trade/connection/relogindlg.h"

#include "common/base/appwnd.h"
#include "info/usersettings.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/commctrl.h"

namespace {

// Gathers the credentials for a further login in dialogs. The account dialog and the futures and
// options dialog write what was typed into the shared trade login settings and then call the
// manager's ReloginService, which gets the dialog but neither account nor password as an argument.
// Success closes the dialog; failure shows the manager's error text and leaves it open. Both flag
// a requested login first, so that Cancel can abort the manager's wait. The last dialog calls no
// manager and just keeps the typed password in its own member.
enum : UINT {
    IDS_KIND_STOCK = 37497,
    IDS_KIND_FUTOPT = 37498,
    IDS_NO_ACCOUNT = 59394,
    IDS_ACCOUNT_HELD = 37509,
    IDS_NO_PASSWORD = 59388,
    IDS_BRANCH_UNREADABLE = 37092,
    IDS_ABORT_LOGIN = 6906,
};

constexpr int kAccountDigits = 7;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// Null while there is no user settings store, so a caller must test the pointer before it touches
// a setting.
CTradeLoginSettings* Trade() {
    CUserSettings* s = GetUserSettingStore();
    return s ? &s->TradeLogin() : nullptr;
}

// Trims the returned copy; the control itself keeps the text as typed.
CString Trimmed(const CWnd* w, UINT id) {
    CString s;
    w->GetDlgItemText(id, s);
    s.Trim();
    return s;
}

// The login of a wait Cancel ends: the manager's running wait is aborted.
void AbortWait(CMgrVT2* mgr, int& requested) {
    // The tracker is the manager's, so it is left alone unless this dialog has flagged a login of
    // its own.
    if (requested && mgr)
        mgr->GetTracker().Abort(1);
    requested = 0;
}

} // namespace

// ---- RAZReLoginDlg ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(RAZReLoginDlg, CDialog)
    ON_CONTROL(CBN_SELCHANGE, RAZReLoginDlg::IDC_KIND, OnKindChange)
END_MESSAGE_MAP()

RAZReLoginDlg::RAZReLoginDlg(CMgrVT2* mgr, CWnd* pParent) : CDialog(kReLoginDlgTemplate, pParent), m_pMgr(mgr) {}

RAZReLoginDlg::~RAZReLoginDlg() {
    // Gives back the reference SetService took.
    if (m_pConfig)
        m_pConfig->Release();
}

void RAZReLoginDlg::SetService(int index, ITSConfig* config, const CString& serviceId) {
    // The new reference is taken before the old one is dropped: if the same configuration is set
    // again, releasing first could destroy it.
    if (config)
        config->AddRef();
    if (m_pConfig)
        m_pConfig->Release();
    m_pConfig = config;
    m_nServiceIndex = index;
    m_strServiceID = serviceId;
}

// Fills up with zeros on the left to seven digits: "12345" becomes "0012345". A longer number is
// returned unchanged. An empty one would become seven zeros, so OnOK rejects empty input
// beforehand.
CString RAZReLoginDlg::PadAccount(const CString& number) {
    CString out = number;
    while (out.GetLength() < kAccountDigits)
        out = "0" + out;
    return out;
}

// The result is compared with the market field of the branches. For a kind that is neither of the
// two it is empty and matches just branches without a market.
const char* RAZReLoginDlg::MarketOfKind(int kind) {
    return kind == kKindStock ? "S" : kind == kKindFutOpt ? "F" : "";
}

void RAZReLoginDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BRANCH, m_cbBranch);
    DDX_Control(pDX, IDC_KIND, m_cbKind);
    DDX_Control(pDX, IDC_ACCOUNT, m_editAccount);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
}

BOOL RAZReLoginDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members; the combo boxes
    // cannot be used before it.
    CDialog::OnInitDialog();
    m_cbKind.ResetContent();
    const struct {
        UINT text;
        int kind;
    } kinds[] = {{IDS_KIND_STOCK, kKindStock}, {IDS_KIND_FUTOPT, kKindFutOpt}};
    // Preselects the kind stored by the last login from this dialog or, if the setting matches
    // neither kind, the entry at position 0.
    const int method = Trade() ? Trade()->TradeMethod : 0;
    int selected = 0;
    for (const auto& k : kinds) {
        const int pos = m_cbKind.AddString(Text(k.text));
        m_cbKind.SetItemData(pos, static_cast<DWORD_PTR>(k.kind));
        if (k.kind == method)
            selected = pos;
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so the branch list has to be filled
    // by hand here.
    m_cbKind.SetCurSel(selected);
    FillBranches();
    return TRUE;
}

int RAZReLoginDlg::SelectedKind() const {
    const int sel = m_cbKind.GetCurSel();
    return sel < 0 ? 0 : static_cast<int>(m_cbKind.GetItemData(sel));
}

// Rebuilds the list with the branches of the selected market. Without a configuration it ends up
// empty and SelectedBranch then fails.
void RAZReLoginDlg::FillBranches() {
    m_cbBranch.ResetContent();
    const CString market = MarketOfKind(SelectedKind());
    const int count = m_pConfig ? m_pConfig->GetBranchCount() : 0;
    for (int i = 0; i < count; ++i) {
        VTP_BRANCH_INFO b{};
        if (!m_pConfig->GetBranch(i, &b) || !b.code[0])
            continue;
        // Terminates the fixed-size field, since the comparison below reads it as a string.
        b.market[sizeof b.market - 1] = 0;
        if (market != b.market)
            continue;
        CString item;
        item.Format("%s-%s", b.name, b.code);
        const int pos = m_cbBranch.AddString(item);
        // The item data holds the index in the configuration, not the list position: skipped
        // branches make the two differ. SelectedBranch relies on it.
        m_cbBranch.SetItemData(pos, static_cast<DWORD_PTR>(i));
    }
    m_cbBranch.SetCurSel(0);
}

void RAZReLoginDlg::OnKindChange() { FillBranches(); }

// Reads the branch afresh from the configuration through the index FillBranches stored. The output
// is cleared first, so an early failure leaves an empty record, and on success its code is
// terminated.
BOOL RAZReLoginDlg::SelectedBranch(VTP_BRANCH_INFO* branch) const {
    *branch = VTP_BRANCH_INFO{};
    const int sel = m_cbBranch.GetCurSel();
    if (sel < 0 || !m_pConfig)
        return FALSE;
    const int index = static_cast<int>(m_cbBranch.GetItemData(sel));
    if (!m_pConfig->GetBranch(index, branch) || !branch->code[0])
        return FALSE;
    branch->code[sizeof branch->code - 1] = 0;
    return TRUE;
}

// Looks through the accounts of the current UID of the manager's service 0. The id must have the
// form branch code, hyphen, padded number, such as "123-0012345"; an unpadded number would not be
// found. A missing login entry or UID counts as not held.
BOOL RAZReLoginDlg::IsHeldAccount(CMgrVT2* vt, const CString& tradeId) {
    CTradeSvcLoginEntry* entry = vt ? GetTradeSvcLoginRegistry().FindByServiceID(vt->GetTSID(0)) : nullptr;
    CTradeSvcUIDEntry* uid = entry ? entry->FindUID(entry->GetCurrentUID()) : nullptr;
    if (!uid)
        return FALSE;
    for (const auto& a : uid->m_accounts)
        if (a && tradeId == a->tradeId)
            return TRUE;
    return FALSE;
}

void RAZReLoginDlg::OnOK() {
    m_bLoginRequested = 1;
    CString account = Trimmed(this, IDC_ACCOUNT);
    const CString password = Trimmed(this, IDC_PASSWORD);
    if (account.IsEmpty()) {
        ShowMessageId(this, IDS_NO_ACCOUNT);
        m_editAccount.SetFocus();
        return;
    }
    if (password.IsEmpty()) {
        ShowMessageId(this, IDS_NO_PASSWORD);
        m_editPassword.SetFocus();
        return;
    }
    // Padding comes before the held-account test, which compares whole ids, and the padded number
    // is shown in the field as well.
    account = PadAccount(account);
    SetDlgItemText(IDC_ACCOUNT, account);
    // An account the current login already holds is not logged in again.
    VTP_BRANCH_INFO branch{};
    if (!SelectedBranch(&branch)) {
        ShowMessageId(this, IDS_BRANCH_UNREADABLE);
        return;
    }
    if (IsHeldAccount(m_pMgr, CString(branch.code) + "-" + account)) {
        ShowMessageId(this, IDS_ACCOUNT_HELD);
        return;
    }
    CTradeLoginSettings* t = Trade();
    if (!t || !m_pMgr)
        return;
    // The settings must be complete before ReloginService is called, as they carry the branch,
    // kind, account and password. The kind decides which of the two account settings is written;
    // the other keeps its value.
    t->TradeBID = branch.code;
    if (SelectedKind() == kKindStock) {
        t->TradeMethod = kKindStock;
        t->TradeIVACNO = account;
    } else {
        t->TradeMethod = kKindFutOpt;
        t->TradeFOID = account;
    }
    t->TradePWD = password;
    // The flag is cleared before the dialog closes, since no wait is left to abort.
    if (m_pMgr->ReloginService(m_strServiceID, 0, this, -1)) {
        m_bLoginRequested = 0;
        EndDialog(IDOK);
        return;
    }
    ShowMessageStr(this, m_pMgr->GetLastErrorText(), MB_OK | MB_ICONEXCLAMATION);
}

void RAZReLoginDlg::OnCancel() {
    AbortWait(m_pMgr, m_bLoginRequested);
    EndDialog(IDCANCEL);
}

// ---- CFutOptPassDlg -------------------------------------------------------------------

// The window message that asks for the icon shown while a minimised window
// is dragged.
constexpr UINT kFutOptQueryDragIcon = 0x0037;

BEGIN_MESSAGE_MAP(CFutOptPassDlg, CDialog)
    ON_MESSAGE(kFutOptQueryDragIcon, OnQueryDragIcon)
END_MESSAGE_MAP()

CFutOptPassDlg::CFutOptPassDlg(CMgrVT2* mgr, CWnd* pParent) : CDialog(kFutOptPassDlgTemplate, pParent), m_pMgr(mgr) {
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
}

BOOL CFutOptPassDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // The edit members are attached by hand here and must be before the calls through them below.
    m_editID.SubclassDlgItem(IDC_ID, this);
    m_editPassword.SubclassDlgItem(IDC_PASSWORD, this);
    SetDlgItemText(IDC_ID, m_strID);
    // The id is given by the caller and is only displayed; OnOK reads it back from the disabled
    // field.
    m_editID.EnableWindow(FALSE);
    CTradeLoginSettings* t = Trade();
    // The stored password is filled in only if the template has the keep box and the user chose to
    // keep it.
    if (GetDlgItem(IDC_KEEP) && t && t->TradeKeepFutOptPass) {
        SetDlgItemText(IDC_PASSWORD, t->TradeFutOptPass);
        CheckDlgButton(IDC_KEEP, BST_CHECKED);
    }
    m_editPassword.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // default control.
    return FALSE;
}

LRESULT CFutOptPassDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

void CFutOptPassDlg::OnOK() {
    CString okText, cancelText;
    // The captions are saved because Cancel reads as an abort button during the login; each path
    // that leaves the dialog open restores them at the end.
    GetDlgItemText(IDOK, okText);
    GetDlgItemText(IDCANCEL, cancelText);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    SetDlgItemText(IDCANCEL, Text(IDS_ABORT_LOGIN));
    CTradeLoginSettings* t = Trade();
    if (t && GetDlgItem(IDC_KEEP))
        t->TradeKeepFutOptPass = IsDlgButtonChecked(IDC_KEEP) == BST_CHECKED ? 1 : 0;
    m_bLoginRequested = 1;
    const CString id = Trimmed(this, IDC_ID);
    const CString password = Trimmed(this, IDC_PASSWORD);
    if (id.IsEmpty()) {
        ShowMessageId(this, IDS_NO_ACCOUNT);
    } else if (password.IsEmpty()) {
        ShowMessageId(this, IDS_NO_PASSWORD);
    } else if (!m_strServiceID.IsEmpty() && t && m_pMgr) {
        t->TradeFOID = id;
        t->TradeFutOptPass = password;
        // The OK button stays disabled during this call, so a second login cannot be started from
        // it meanwhile.
        if (m_pMgr->ReloginService(m_strServiceID, 0, this, 4)) {
            m_bLoginRequested = 0;
            EndDialog(IDOK);
            return;
        }
        ShowMessageStr(this, m_pMgr->GetLastErrorText(), MB_OK | MB_ICONEXCLAMATION);
    }
    // The window may be gone by the time the login call or a message box returns; its controls are
    // then not touched.
    if (!IsWindow(GetSafeHwnd()))
        return;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
    SetDlgItemText(IDOK, okText);
    SetDlgItemText(IDCANCEL, cancelText);
}

void CFutOptPassDlg::OnCancel() {
    AbortWait(m_pMgr, m_bLoginRequested);
    EndDialog(IDCANCEL);
}

// ---- CUIDPassDlg ----------------------------------------------------------------------

CUIDPassDlg::CUIDPassDlg(CWnd* pParent) : CDialog(kUIDPassDlgTemplate, pParent) {}

CUIDPassDlg::~CUIDPassDlg() { m_strPassword.Empty(); }

BOOL CUIDPassDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UID, m_strUID);
    if (CWnd* edit = GetDlgItem(IDC_PASSWORD))
        edit->SetFocus();
    return FALSE;
}

// An empty password keeps the dialog open with the focus in the field. Unlike in the other dialogs
// the text is not trimmed, so spaces count as part of the password.
void CUIDPassDlg::OnOK() {
    CString password;
    GetDlgItemText(IDC_PASSWORD, password);
    if (password.IsEmpty()) {
        if (CWnd* edit = GetDlgItem(IDC_PASSWORD))
            edit->SetFocus();
        return;
    }
    m_strPassword = password;
    password.Empty();
    EndDialog(IDOK);
}
