// The fill-report bar's settings dialog.
//
// The query password goes from its field into the verification record and
// from there to the account-query service; the record and the field are
// wiped as soon as the request is sent, and nothing of it is logged.
#include "trade/fillbar/matchreportbardlg.h"

#include "common/base/appwnd.h"
#include "common/stock/featurecheck.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "trade/connection/querywait.h"
#include "win32/winbase.h"

#include <cstring>

namespace {

// String resource ids. Most important to tell apart are IDS_TEXT_FACE and IDS_DIGIT_FACE, which
// are not messages: they load the font names SelectFace falls back to.
enum : UINT {
    IDS_NOT_LOGGED_IN = 57602,
    IDS_NO_FEATURE = 57603,
    IDS_NO_ACCOUNT = 57605,
    IDS_ALREADY_LISTED = 50274,
    IDS_FAIL_NOT_CONNECTED = 50276,
    IDS_FAIL_SEND = 50308,
    IDS_FAIL_TIMEOUT = 57607,
    IDS_FAIL_BAD_ANSWER = 57606,
    IDS_FAIL_CLOSED = 50304,
    IDS_STATUS_7 = 50300,
    IDS_STATUS_8 = 50301,
    IDS_STATUS_9 = 50302,
    IDS_STATUS_10 = 57604,
    IDS_STATUS_12 = 50303,
    IDS_TEXT_FACE = 36021,
    IDS_DIGIT_FACE = 36022,
};

constexpr int kFillReportFeature = 14;
constexpr UINT kButtonBitmap = 55;
// The plus of the program's button strip (its cell 5 is left blank there).
constexpr int kAddCell = 8;
constexpr int kDeleteCell = 7;
constexpr COLORREF kMask = 0xC0C0C0;

// The order matters: after clear() the size would be 0 and the characters would stay in the
// buffer.
void Wipe(CString& text) {
    std::string& s = text.str();
    SecureZeroMemory(s.data(), s.size());
    s.clear();
}

// Copies a text into a record field, cut to the field's width.
template <std::size_t N>
void PutField(char (&field)[N], const CString& text) {
    // The last byte stays zero for a text of whatever length, so the field is always a terminated
    // string.
    std::memset(field, 0, N);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
    std::memcpy(field, text.GetString(), n);
}

// The log object is made on the first call and shared by later ones.
CQVLog& DlgLog() {
    static CQVLog log("MatchReportBar");
    return log;
}

// An empty or unlisted face falls back to the name in the resources. If that is not in the combo
// either, SetCurSel(-1) leaves nothing selected and ComboText then returns an empty text.
void SelectFace(CComboBox& combo, const CString& face, UINT fallback) {
    int at = face.IsEmpty() ? -1 : combo.FindStringExact(-1, face);
    if (at < 0) at = combo.FindStringExact(-1, CStrUtil::LoadResourceString(fallback));
    combo.SetCurSel(at);
}

CString ComboText(CComboBox& combo) {
    CString text;
    if (const int sel = combo.GetCurSel(); sel >= 0) combo.GetLBText(sel, text);
    return text;
}

} // namespace

// The dialog edits m_settings: OnInitDialog fills the controls from it, and the controls hold the
// changes until OnOK writes them back. Adding an account is a separate round trip. OnAddAccount
// sends the verification and sets m_pending, OnQueryNotify receives the answer and lists the
// account or shows a message, and EndVerification releases the request and frees the buttons. Keys
// reach the same methods through PreTranslateMessage.
IMPLEMENT_DYNAMIC(CMatchReportBarDlg, CDialog)

BEGIN_MESSAGE_MAP(CMatchReportBarDlg, CDialog)
    ON_NOTIFY(NM_CLICK, CMatchReportBarDlg::kAccountList, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CMatchReportBarDlg::kAccountList, OnListClick)
    ON_BN_CLICKED(CMatchReportBarDlg::kAddButton, OnAddAccount)
    ON_BN_CLICKED(CMatchReportBarDlg::kDeleteButton, OnDeleteAccount)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMatchReportBarDlg::CMatchReportBarDlg() : CDialog(kTemplate, nullptr) {}

// OnOK closes the dialog without releasing a running request, so that is left to this destructor.
// The other endings set m_request to 0 and so prevent a second release.
CMatchReportBarDlg::~CMatchReportBarDlg() {
    SecureZeroMemory(&m_verify, sizeof m_verify);
    if (m_request) TORRelease(m_request);
}

// Pads a purely numeric text with zeros to seven digits, so that "123" becomes "0000123" and
// compares equal to a listed number. Text with any other character, such as "12a", comes back as
// typed, as does empty text. Normalizing twice gives the same result as once, which the key
// handling relies on when OnAddAccount repeats it.
CString CMatchReportBarDlg::NormalizeAccountText(const CString& text) {
    if (text.IsEmpty()) return text;
    long value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9') return text;
        // Growth stops at nine digits, so the value is at most 999999999 and fits a 32-bit long.
        if (value < 100000000) value = value * 10 + (text[i] - '0');
    }
    // Zeros alone, such as "000", are not padded.
    if (value == 0) return text;
    CString out;
    out.Format("%.7ld", value);
    return out;
}

void CMatchReportBarDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAccountList, m_list);
    DDX_Control(pDX, kAccountEdit, m_account);
    DDX_Control(pDX, kPasswordEdit, m_password);
    DDX_Control(pDX, kRowsCombo, m_rows);
    DDX_Control(pDX, kFontSizeCombo, m_fontSize);
    DDX_Control(pDX, kTextFaceCombo, m_textFace);
    DDX_Control(pDX, kDigitFaceCombo, m_digitFace);
}

BOOL CMatchReportBarDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members; the code below needs
    // them attached.
    CDialog::OnInitDialog();
    // Registers the window for the notices that OnQueryNotify handles; OnDestroy takes it off
    // again.
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    m_add = std::make_unique<CQVIconButton>();
    if (m_add->SubclassDlgItem(kAddButton, this)) m_add->SetBitmap(kButtonBitmap, 16, 16, kAddCell, kMask);
    m_delete = std::make_unique<CQVIconButton>();
    if (m_delete->SubclassDlgItem(kDeleteButton, this)) m_delete->SetBitmap(kButtonBitmap, 16, 16, kDeleteCell, kMask);
    m_account.LimitText(kAccountLength);
    m_password.LimitText(kPasswordLength);

    CUIntArray kinds;
    // A record without kinds reports both, so both boxes start out ticked.
    m_settings.GetDisType(&kinds);
    BOOL kind1 = FALSE, kind2 = FALSE;
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
        kind1 = kind1 || kinds[i] == 1;
        kind2 = kind2 || kinds[i] == 2;
    }
    CheckDlgButton(kKind1Box, kind1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kKind2Box, kind2 ? BST_CHECKED : BST_UNCHECKED);
    // a kind the login's reports do not support is not offered
    ::EnableWindow(::GetDlgItem(m_hWnd, kKind1Box), IsSupportedReportKind(1));
    ::EnableWindow(::GetDlgItem(m_hWnd, kKind2Box), IsSupportedReportKind(2));

    m_rows.ResetContent();
    for (int rows = CMatchReportBarData::kMinRows; rows <= CMatchReportBarData::kMaxRows; ++rows) {
        CString text;
        text.Format("%d", rows);
        m_rows.AddString(text);
    }
    // The first entry stands for kMinRows, so index and row count differ by that amount and OnOK
    // adds it back. The entries must therefore stay in rising order without gaps.
    m_rows.SetCurSel(m_settings.GetMatchRows() - CMatchReportBarData::kMinRows);

    m_list.DeleteAllItems();
    // Deletes the first column until none is left; the break avoids an endless loop when a
    // deletion fails.
    for (CHeaderCtrl* header = m_list.GetHeaderCtrl(); header && header->GetItemCount() > 0;)
        if (!m_list.DeleteColumn(0)) break;
    InitListData();

    m_textFace.ResetContent();
    m_digitFace.ResetContent();
    if (g_pFontMgr)
        if (CMapStringToString* faces = g_pFontMgr->GetFaceNames()) {
            POSITION pos = faces->GetStartPosition();
            while (pos) {
                CString key, value;
                faces->GetNextAssoc(pos, key, value);
                // A font whose map value is empty is listed under its key. Both combos get the
                // same names.
                m_textFace.AddString(value.IsEmpty() ? key : value);
                m_digitFace.AddString(value.IsEmpty() ? key : value);
            }
        }
    FillFontSizeCombo(&m_fontSize);
    // A stored size of 0 means that none was chosen, so the system default is shown.
    SelectFontSizeCombo(&m_fontSize, m_settings.GetFontSize() > 0 ? m_settings.GetFontSize() : GetSystemDefaultFontSize());
    SelectFace(m_textFace, m_settings.GetTextFontFace(), IDS_TEXT_FACE);
    SelectFace(m_digitFace, m_settings.GetDigitFontFace(), IDS_DIGIT_FACE);
    UpdateDeleteButton();
    return TRUE;
}

void CMatchReportBarDlg::OnDestroy() {
    // Done here because the relay identifies the dialog by m_hWnd, which is still valid at this
    // point.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CString password;
    if (m_password.GetSafeHwnd()) m_password.SetWindowText("");
    CDialog::OnDestroy();
}

void CMatchReportBarDlg::InitListData() {
    CStringArray accounts;
    // GetAccounts empties the array even when it refuses, so accounts of another branch leave the
    // list blank.
    m_settings.GetAccounts(&accounts);
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        const CString& a = accounts[i];
        if (a.IsEmpty()) {
            DlgLog().Write(QVLOG_INFO, "CMatchReportBarDlg::InitListData()--IDEMPTY");
            continue;
        }
        if (!g_pStockMgr || !g_pStockMgr->IsAccountSelected(a)) {
            DlgLog().Write(QVLOG_INFO, "CMatchReportBarDlg::InitListData()--NOInAID--%s", a.GetString());
            continue;
        }
        m_list.InsertItem(m_list.GetItemCount(), a);
    }
}

int CMatchReportBarDlg::SelectedItem() const {
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Depends on m_pending, so callers must change that flag before they call this.
void CMatchReportBarDlg::UpdateDeleteButton() {
    if (CWnd* button = GetDlgItem(kDeleteButton)) button->EnableWindow(!m_pending && SelectedItem() >= 0);
}

void CMatchReportBarDlg::OnListClick(NMHDR*, LRESULT* result) {
    UpdateDeleteButton();
    if (result) *result = 0;
}

// Only one verification runs at a time. The login and feature checks come before the password is
// read; after that, both the empty-number return and the normal path wipe the local copy.
void CMatchReportBarDlg::OnAddAccount() {
    if (m_pending) return;
    if (!QVSIsLogin()) {
        ShowMessageId(this, IDS_NOT_LOGGED_IN);
        return;
    }
    if (!IsFeatureAllowed(kFillReportFeature)) {
        ShowMessageId(this, IDS_NO_FEATURE);
        return;
    }
    CString account, password;
    m_account.GetWindowText(account);
    m_password.GetWindowText(password);
    account = NormalizeAccountText(account);
    m_account.SetWindowText(account);
    if (account.IsEmpty()) {
        Wipe(password);
        ShowMessageId(this, IDS_NO_ACCOUNT);
        return;
    }
    CString branch, userId;
    if (g_pStockMgr) g_pStockMgr->GetQueryAccount(branch, userId, 0, TRUE);
    CUserSettings* store = GetUserSettingStore();
    // All five fields are filled again for each request, because the record is zeroed after
    // sending.
    PutField(m_verify.userId, userId);
    PutField(m_verify.branch, branch);
    PutField(m_verify.queryId, account);
    PutField(m_verify.loginName, store ? store->Name() : CString());
    PutField(m_verify.password, password);
    Wipe(password);
    m_password.SetWindowText("");
    DWORD handle = 0;
    TORVerify(&m_verify, &handle);
    SecureZeroMemory(&m_verify, sizeof m_verify);
    // Kept to recognise the answer in OnQueryNotify and to release the request afterwards.
    m_request = handle;
    m_pending = TRUE;
    GetDlgItem(kAddButton)->EnableWindow(FALSE);
    GetDlgItem(kDeleteButton)->EnableWindow(FALSE);
}

// Returns the dialog to its idle state after an answer. A number still in the field is selected so
// that it can be overtyped. m_pending is cleared before UpdateDeleteButton, which would otherwise
// keep Delete disabled.
void CMatchReportBarDlg::EndVerification() {
    m_account.SetFocus();
    m_account.SetSel(0, -1);
    if (m_request) TORRelease(m_request);
    m_request = 0;
    m_pending = FALSE;
    GetDlgItem(kAddButton)->EnableWindow(TRUE);
    UpdateDeleteButton();
}

LRESULT CMatchReportBarDlg::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    // Drops notices that do not belong to the running request, such as a late answer to one
    // cancelled with Escape, whose handle is no longer in m_request.
    if (!m_pending || static_cast<DWORD>(lParam) != m_request || m_request == 0) return 0;
    switch (static_cast<int>(wParam)) {
    case 0: {
        ITORVerify* answer = nullptr;
        const TORVerifyResult* result =
            TORGetInterfaceVerify(m_request, &answer) && answer ? answer->GetResult() : nullptr;
        // A missing result is given -1 and goes to the default branch, so the locked case can read
        // from result.
        switch (result ? result->status : -1) {
        case TOR_STATUS_OK: {
            CString account;
            m_account.GetWindowText(account);
            BOOL listed = FALSE;
            // Stops at the first equal row. The comparison is by exact text, which works because
            // numbers are padded before they are sent.
            for (int i = 0; i < m_list.GetItemCount() && !listed; ++i) listed = m_list.GetItemText(i, 0) == account;
            if (listed)
                ShowMessageId(this, IDS_ALREADY_LISTED);
            else
                m_list.InsertItem(m_list.GetItemCount(), account);
            // verified: the fields are cleared for the next account either way
            m_account.SetWindowText("");
            m_password.SetWindowText("");
            break;
        }
        case TOR_STATUS_UNKNOWN_ID: ShowMessageId(this, IDS_STATUS_7); break;
        case TOR_STATUS_WRONG_PASSWORD: ShowMessageId(this, IDS_STATUS_8); break;
        case TOR_STATUS_LOCKED: ShowMessageStr(this, QueryWaitText(result->lockSeconds, result->cause)); break;
        case TOR_STATUS_BAD_INPUT: ShowMessageId(this, IDS_STATUS_10); break;
        case TOR_STATUS_SERVER_ERROR: ShowMessageId(this, IDS_STATUS_12); break;
        default: break;
        }
        break;
    }
    case TOR_FAIL_NOT_CONNECTED: ShowMessageId(this, IDS_FAIL_NOT_CONNECTED); break;
    case TOR_FAIL_SEND:
    case TOR_FAIL_REFUSED: ShowMessageId(this, IDS_FAIL_SEND); break;
    case TOR_FAIL_TIMEOUT: ShowMessageId(this, IDS_FAIL_TIMEOUT); break;
    case TOR_FAIL_BAD_ANSWER: ShowMessageId(this, IDS_FAIL_BAD_ANSWER); break;
    case TOR_FAIL_CLOSED: ShowMessageId(this, IDS_FAIL_CLOSED); break;
    default: break;
    }
    // Reached by failures and unknown codes too, so the buttons come back in those cases. It has
    // to follow the switch because it releases the request the answer was taken from.
    EndVerification();
    return 1;
}

void CMatchReportBarDlg::OnDeleteAccount() {
    const int at = SelectedItem();
    if (at < 0) return;
    m_list.DeleteItem(at);
    // The remaining rows are collected without empty ones and inserted afresh, which numbers them
    // from 0.
    CStringArray kept;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (CString t = m_list.GetItemText(i, 0); !t.IsEmpty()) kept.Add(t);
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < kept.GetSize(); ++i) m_list.InsertItem(static_cast<int>(i), kept[i]);
    m_list.SetFocus();
    const int count = m_list.GetItemCount();
    if (count > 0) {
        // Keeps the selection near the deleted row: with 4 rows, deleting row 1 selects the new
        // row 1, while deleting row 3 leaves 3 rows and selects row 2.
        const int next = at < count ? at : count - 1;
        m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateDeleteButton();
}

// Handles the dialog's keys before the normal processing. Enter or Alt+A in the account field
// moves to an empty password field or submits, and in the password field it submits. With the
// focus elsewhere, or an empty account field in focus, the key goes on to CDialog, where Enter
// acts on the default button.
BOOL CMatchReportBarDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        // Alt may show as WM_SYSKEYDOWN or as a held key during WM_KEYDOWN; both count.
        const BOOL alt = pMsg->message == WM_SYSKEYDOWN || (::GetKeyState(VK_MENU) & 0x8000) != 0;
        const UINT key = static_cast<UINT>(pMsg->wParam);
        CWnd* focus = CWnd::GetFocus();
        if (key == VK_RETURN || (alt && key == 'A')) {
            CString account;
            m_account.GetWindowText(account);
            if (focus == &m_account && !account.IsEmpty()) {
                m_account.SetWindowText(NormalizeAccountText(account));
                if (m_password.GetWindowTextLength() > 0) {
                    OnAddAccount();
                    m_account.SetFocus();
                } else {
                    m_password.SetFocus();
                }
                return TRUE;
            }
            if (focus == &m_password) {
                m_account.SetWindowText(NormalizeAccountText(account));
                OnAddAccount();
                m_account.SetFocus();
                return TRUE;
            }
        } else if (alt && key == 'D') {
            OnDeleteAccount();
            return TRUE;
        } else if (key == VK_ESCAPE && m_pending) {
            // Escape ends only the verification and the dialog stays open; with nothing pending it
            // reaches CDialog and cancels. Unlike EndVerification this leaves the focus where it
            // is.
            if (m_request) TORRelease(m_request);
            m_request = 0;
            m_pending = FALSE;
            GetDlgItem(kAddButton)->EnableWindow(TRUE);
            UpdateDeleteButton();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMatchReportBarDlg::OnOK() {
    CUIntArray kinds;
    // Reads the tick, not the enabled state, so a stored kind whose box is disabled is kept on
    // saving.
    if (IsDlgButtonChecked(kKind1Box) == BST_CHECKED) kinds.Add(1);
    if (IsDlgButtonChecked(kKind2Box) == BST_CHECKED) kinds.Add(2);
    // With both boxes clear an empty list is stored, which GetDisType later reads as both kinds.
    m_settings.SetDisType(kinds);
    m_settings.SetMatchRows(m_rows.GetCurSel() + CMatchReportBarData::kMinRows);
    CStringArray accounts;
    for (int i = 0; i < m_list.GetItemCount(); ++i) accounts.Add(m_list.GetItemText(i, 0));
    m_settings.SetAccounts(accounts);
    // The branch is stored along with the accounts because GetAccounts withholds them when it
    // differs from the login's. Without a login the previous branch stays.
    if (QVSIsLogin() && g_pStockMgr) {
        CString branch, user;
        if (g_pStockMgr->GetQueryAccount(branch, user, 0, TRUE)) m_settings.SetBranch(branch);
    }
    m_settings.SetFontSize(GetFontSizeComboSel(&m_fontSize));
    m_settings.SetTextFontFace(ComboText(m_textFace));
    m_settings.SetDigitFontFace(ComboText(m_digitFace));
    m_password.SetWindowText("");
    // Closes the dialog directly, so CDialog::OnOK and its data exchange do not run; the values
    // were already collected above.
    EndDialog(IDOK);
}

// Gives up a running request and closes without copying the controls to m_settings.
void CMatchReportBarDlg::OnCancel() {
    if (m_request) TORRelease(m_request);
    m_request = 0;
    m_pending = FALSE;
    m_password.SetWindowText("");
    CDialog::OnCancel();
}
