// The fill-report pane's settings sheet: the account page.
//
// The query password goes from its field into the verification record and
// from there to the account-query service; the record and the field are
// wiped as soon as the request is sent, and nothing of it is logged.
#include "common/base/appwnd.h"
#include "common/paint/windowhelpers.h"
#include "common/stock/featurecheck.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "info/usersettings.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "trade/connection/querywait.h"
#include "trade/fillbar/matchreportbardlg.h"
#include "trade/fillbar/matchreportsheet.h"
#include "win32/winbase.h"
#include "win32/wnddc.h"

#include <cstring>

namespace {

// String resource ids of the messages shown to the user. IDS_LIST_FULL is used as a format text,
// so its string needs one integer placeholder for kMaxAccounts.
enum : UINT {
    IDS_NOT_LOGGED_IN = 57602,
    IDS_NO_FEATURE = 57603,
    IDS_NO_ACCOUNT = 57605,
    IDS_ALREADY_LISTED = 50274,
    IDS_LIST_FULL = 50278,
    IDS_FAIL_NOT_CONNECTED = 50276,
    IDS_FAIL_SEND = 50308,
    IDS_FAIL_TIMEOUT = 57607,
    IDS_FAIL_BAD_ANSWER = 57606,
    IDS_FAIL_CLOSED = 50304,
    IDS_STATUS_7 = 50300,
    IDS_STATUS_8 = 50301,
    IDS_STATUS_10 = 57604,
    IDS_STATUS_12 = 50303,
};

constexpr int kFillReportFeature = 14;
constexpr UINT kButtonBitmap = 55;
constexpr int kAddCell = 5;
constexpr int kDeleteCell = 7;
constexpr COLORREF kMask = 0xC0C0C0;
// The same seven digits that NormalizeAccountText pads a shorter number to.
constexpr int kAccountLength = 7;
constexpr int kPasswordLength = 10;
constexpr int kSeparatorMargin = 7;
// Picture and caption placement of the two buttons.
constexpr int kButtonLayout = 16;

// Overwrites the characters before the text is cleared; clearing first would set the size to 0 and
// leave nothing to overwrite. SecureZeroMemory is used because a plain memset on a buffer that is
// not read again may be optimised away.
void Wipe(CString& text)
{
    std::string& s = text.str();
    SecureZeroMemory(s.data(), s.size());
    s.clear();
}

// Copies a text into a record field, cut to the field's width.
template <std::size_t N>
void PutField(char (&field)[N], const CString& text)
{
    // Zeroing the whole field removes an earlier, longer text and supplies the terminator, since
    // the copy stops at N - 1. With N = 8, a 10-character text leaves 7 characters and a zero
    // byte.
    std::memset(field, 0, N);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
    std::memcpy(field, text.GetString(), n);
}

} // namespace

// An account enters the list only after its password has been verified. OnAdd checks login and
// feature, StartVerify sends the request and locks the buttons, and OnVerifyResult takes the
// WM_QUERY_NOTIFY answer, adds the account or shows a message, and unlocks the page. m_request and
// m_waiting describe the one request that may run at a time. The list itself is the working copy:
// FillList loads it from the sheet's record and ApplyChanges writes it back.
BEGIN_MESSAGE_MAP(CMatchReportAccountPage, CModePropertyPage)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CMatchReportAccountPage::kAddButton, OnAdd)
    ON_BN_CLICKED(CMatchReportAccountPage::kDeleteButton, OnDelete)
    ON_NOTIFY(NM_CLICK, CMatchReportAccountPage::kAccountList, OnListChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, CMatchReportAccountPage::kAccountList, OnListChanged)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnVerifyResult)
END_MESSAGE_MAP()

CMatchReportAccountPage::CMatchReportAccountPage() : CModePropertyPage(kTemplate) {}

// Covers a request that is still held when the object goes away. CancelWaiting sets m_request to
// 0, so a request it has released is not released again here.
CMatchReportAccountPage::~CMatchReportAccountPage()
{
    SecureZeroMemory(&m_verify, sizeof m_verify);
    if (m_request)
        TORRelease(m_request);
}

// The result may be null; FillList and ApplyChanges test it before use.
CMatchReportModeData* CMatchReportAccountPage::Record() const
{
    return SheetRecord<CMatchReportModeData, CMatchReportModeSheet>();
}

void CMatchReportAccountPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    // These members have no window until the first data exchange has attached them, which is why
    // InitControls and GetSelectedIndex test GetSafeHwnd.
    DDX_Control(pDX, kAccountEdit, m_account);
    DDX_Control(pDX, kPasswordEdit, m_password);
    DDX_Control(pDX, kAccountList, m_list);
}

int CMatchReportAccountPage::OnCreate(LPCREATESTRUCT cs)
{
    if (CModePropertyPage::OnCreate(cs) == -1)
        return -1;
    // The account-query service's answers reach the page through the stock
    // manager's relay.
    if (g_pStockMgr && !m_registered)
        m_registered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

BOOL CMatchReportAccountPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // a stock manager that came up after the page was created
    if (g_pStockMgr && !m_registered)
        m_registered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    // Hidden but still needed: OnPaint passes the same id to DrawDlgSeparatorLine.
    if (CWnd* item = GetDlgItem(1151))
        item->ShowWindow(SW_HIDE);
    InitControls();
    m_add = std::make_unique<CQVIconButton>();
    // The picture is set only once subclassing has worked. The button object is a member because
    // it has to outlive the control it is attached to.
    if (m_add->SubclassDlgItem(kAddButton, this)) {
        m_add->SetBitmap(kButtonBitmap, 16, 16, kAddCell, kMask);
        m_add->SetDisplayStyle(kButtonLayout, TRUE);
    }
    m_delete = std::make_unique<CQVIconButton>();
    if (m_delete->SubclassDlgItem(kDeleteButton, this)) {
        m_delete->SetBitmap(kButtonBitmap, 16, 16, kDeleteCell, kMask);
        m_delete->SetDisplayStyle(kButtonLayout, TRUE);
    }
    UpdateDeleteButton();
    // Limits what can be typed or pasted; text set by code is not cut by it.
    m_account.LimitText(kAccountLength);
    m_password.LimitText(kPasswordLength);
    // FALSE tells the dialog manager not to set the keyboard focus itself.
    return FALSE;
}

// Undoes the registration while the window handle still exists, then drops the pending request and
// blanks the password field before the base class finishes.
void CMatchReportAccountPage::OnDestroy()
{
    if (g_pStockMgr && m_registered)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_registered = FALSE;
    // A verification still pending is given up: its answer has nowhere to go.
    CancelWaiting();
    if (m_password.GetSafeHwnd())
        m_password.SetWindowText("");
    CModePropertyPage::OnDestroy();
}

void CMatchReportAccountPage::OnPaint()
{
    // Constructing the CPaintDC validates the update region; without it WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    DrawDlgSeparatorLine(&dc, this, 1151, kSeparatorMargin);
}

// Empties the list before filling it, so a repeated call does not double the rows. Does nothing
// while the page or the list has no window.
void CMatchReportAccountPage::InitControls()
{
    if (!GetSafeHwnd() || !m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    // Column 0 is deleted each time because the others move down. The break is needed since the
    // count would not reach 0 after a failed deletion.
    for (CHeaderCtrl* header = m_list.GetHeaderCtrl(); header && header->GetItemCount() > 0;)
        if (!m_list.DeleteColumn(0))
            break;
    FillList();
    UpdateDeleteButton();
}

void CMatchReportAccountPage::FillList()
{
    CMatchReportModeData* record = Record();
    if (!record)
        return;
    CStringArray accounts;
    record->GetAccounts(&accounts);
    // Cuts the surplus off the end: with kMaxAccounts + 2 stored entries the last 2 go.
    if (accounts.GetSize() > kMaxAccounts)
        accounts.RemoveAt(kMaxAccounts, accounts.GetSize() - kMaxAccounts);
    // Rows appear just for accounts the stock manager reports as selected; without a stock manager
    // the list stays empty.
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        if (!accounts[i].IsEmpty() && g_pStockMgr && g_pStockMgr->IsAccountSelected(accounts[i]))
            m_list.InsertItem(m_list.GetItemCount(), accounts[i]);
}

// Hands the rows to the record in list order. A missing record or window also returns TRUE, so the
// result does not show whether anything was stored.
BOOL CMatchReportAccountPage::ApplyChanges()
{
    CMatchReportModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return TRUE;
    CStringArray accounts;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        accounts.Add(m_list.GetItemText(i, 0));
    CString branch, user;
    // If the query account cannot be read, the record keeps the owner branch it had.
    if (g_pStockMgr && g_pStockMgr->GetQueryAccount(branch, user, 0, TRUE))
        record->SetOwnerBranch(branch);
    record->SetAccounts(&accounts);
    return TRUE;
}

// -1 means no selection, or a list that has no window yet.
int CMatchReportAccountPage::GetSelectedIndex() const
{
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CMatchReportAccountPage::UpdateDeleteButton()
{
    if (CWnd* button = GetDlgItem(kDeleteButton))
        button->EnableWindow(GetSelectedIndex() >= 0 && m_list.GetItemCount() > 0);
}

// Delete also needs a selected row, so the end of a wait does not enable it without one.
void CMatchReportAccountPage::SetInputEnabled(BOOL enable)
{
    if (CWnd* add = GetDlgItem(kAddButton))
        add->EnableWindow(enable);
    if (CWnd* del = GetDlgItem(kDeleteButton))
        del->EnableWindow(enable && GetSelectedIndex() >= 0);
}

// Handles both the click and the item change, so a selection made with the keyboard counts too.
// During a wait the button stays as SetInputEnabled left it.
void CMatchReportAccountPage::OnListChanged(NMHDR*, LRESULT* result)
{
    if (!m_waiting)
        UpdateDeleteButton();
    if (result)
        *result = 0;
}

// The checks run before the password is read, so their early returns leave no copy behind. The
// final Wipe covers the early return of StartVerify for an empty number; on the normal path the
// text is already empty.
void CMatchReportAccountPage::OnAdd()
{
    if (m_waiting)
        return;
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
    account = CMatchReportBarDlg::NormalizeAccountText(account);
    m_account.SetWindowText(account);
    StartVerify(account, password);
    Wipe(password);
}

// The password is passed by non-const reference because it is wiped here as soon as the record
// holds it.
void CMatchReportAccountPage::StartVerify(const CString& account, CString& password)
{
    if (account.IsEmpty()) {
        ShowMessageId(this, IDS_NO_ACCOUNT);
        return;
    }
    CString branch, userId;
    if (g_pStockMgr)
        g_pStockMgr->GetQueryAccount(branch, userId, 0, TRUE);
    CUserSettings* store = GetUserSettingStore();
    PutField(m_verify.userId, userId);
    PutField(m_verify.branch, branch);
    PutField(m_verify.queryId, account);
    PutField(m_verify.loginName, store ? store->Name() : CString());
    PutField(m_verify.password, password);
    Wipe(password);
    m_password.SetWindowText("");
    DWORD handle = 0;
    // The record is zeroed right after this call, so the call must not need it once it has
    // returned.
    TORVerify(&m_verify, &handle);
    SecureZeroMemory(&m_verify, sizeof m_verify);
    // OnVerifyResult matches answers against this handle, and CancelWaiting releases it.
    m_request = handle;
    SetInputEnabled(FALSE);
    m_waiting = TRUE;
}

// May be called with nothing pending. Setting m_request to 0 makes OnVerifyResult ignore a late
// answer. The buttons are left to the caller, as OnDestroy does not need them back.
void CMatchReportAccountPage::CancelWaiting()
{
    if (m_request)
        TORRelease(m_request);
    m_request = 0;
    m_waiting = FALSE;
}

LRESULT CMatchReportAccountPage::OnVerifyResult(WPARAM wParam, LPARAM lParam)
{
    // If request 5 was cancelled and request 6 is running, a late notice for 5 does not match and
    // leaves 6 pending.
    if (m_request == 0 || static_cast<DWORD>(lParam) != m_request)
        return 0;
    // A wParam of 0 means an answer is there and its status picks the message; the TOR_FAIL codes
    // report a failed request. Other codes show nothing but still end the wait.
    switch (static_cast<int>(wParam)) {
    case 0: {
        ITORVerify* answer = nullptr;
        const TORVerifyResult* result =
            TORGetInterfaceVerify(m_request, &answer) && answer ? answer->GetResult() : nullptr;
        // This break leaves the outer switch, so an answer that cannot be fetched still reaches
        // the common ending below.
        if (!result)
            break;
        switch (result->status) {
        case TOR_STATUS_OK: {
            CString account;
            m_account.GetWindowText(account);
            AddAccount(account);
            m_account.SetWindowText("");
            m_password.SetWindowText("");
            break;
        }
        case TOR_STATUS_UNKNOWN_ID: ShowMessageId(this, IDS_STATUS_7); break;
        case TOR_STATUS_WRONG_PASSWORD: ShowMessageId(this, IDS_STATUS_8); break;
        case TOR_STATUS_LOCKED:
            ShowMessageStr(this, QueryWaitText(result->lockSeconds, result->cause));
            break;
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
    // Common ending for success and failure. A number left in the field is selected so that typing
    // replaces it. The request is released only now, after the answer obtained from it has been
    // read.
    m_account.SetFocus();
    m_account.SetSel(0, -1);
    CancelWaiting();
    SetInputEnabled(TRUE);
    return 0;
}

void CMatchReportAccountPage::AddAccount(const CString& account)
{
    // Duplicates are tested before the limit, so an account that is already in a full list is
    // reported as listed, not as one too many.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 0) == account) {
            ShowMessageId(this, IDS_ALREADY_LISTED);
            return;
        }
    if (m_list.GetItemCount() >= kMaxAccounts) {
        CString text;
        text.Format(CStrUtil::LoadResourceString(IDS_LIST_FULL).GetString(), kMaxAccounts);
        ShowMessageStr(this, text);
        return;
    }
    m_list.InsertItem(m_list.GetItemCount(), account);
}

void CMatchReportAccountPage::OnDelete()
{
    const int at = GetSelectedIndex();
    if (at < 0)
        return;
    m_list.DeleteItem(at);
    CStringArray kept;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (CString t = m_list.GetItemText(i, 0); !t.IsEmpty())
            kept.Add(t);
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < kept.GetSize(); ++i)
        m_list.InsertItem(static_cast<int>(i), kept[i]);
    m_list.SetFocus();
    const int count = m_list.GetItemCount();
    if (count > 0) {
        // Selects the row that moved into the gap, or else the new last row. Of 3 rows, deleting
        // row 0 selects row 0 again; deleting row 2 leaves a count of 2 and selects row 1.
        const int next = at < count ? at : count - 1;
        m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateDeleteButton();
}

// Returns TRUE when the key has been used. In the account field it submits if a password is
// present and otherwise moves to the password field; in the password field it submits. With an
// empty account field in focus, or the focus elsewhere, FALSE lets the base class handle the key.
BOOL CMatchReportAccountPage::OnEnterKey()
{
    CString account;
    m_account.GetWindowText(account);
    account = CMatchReportBarDlg::NormalizeAccountText(account);
    m_account.SetWindowText(account);
    CWnd* focus = CWnd::GetFocus();
    if (focus == &m_account && !account.IsEmpty()) {
        if (m_password.GetWindowTextLength() > 0) {
            OnAdd();
            m_account.SetFocus();
        } else {
            m_password.SetFocus();
        }
        return TRUE;
    }
    if (focus == &m_password) {
        OnAdd();
        m_account.SetFocus();
        return TRUE;
    }
    return FALSE;
}

// Sees keys before the normal dialog handling, so Enter can move between the fields instead of
// pressing a default button. Alt combinations arrive as WM_SYSKEYDOWN: Alt+D deletes and Alt+A
// acts like Enter.
BOOL CMatchReportAccountPage::PreTranslateMessage(MSG* pMsg)
{
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (pMsg->message == WM_SYSKEYDOWN && key == 'D') {
        OnDelete();
        return TRUE;
    }
    if ((pMsg->message == WM_SYSKEYDOWN && key == 'A') || (pMsg->message == WM_KEYDOWN && key == VK_RETURN)) {
        if (OnEnterKey())
            return TRUE;
        return CModePropertyPage::PreTranslateMessage(pMsg);
    }
    // Escape gives up only the running verification; with none pending it goes on to the base
    // class.
    if (pMsg->message == WM_KEYDOWN && key == VK_ESCAPE && m_waiting) {
        CancelWaiting();
        SetInputEnabled(TRUE);
        return TRUE;
    }
    return CModePropertyPage::PreTranslateMessage(pMsg);
}
