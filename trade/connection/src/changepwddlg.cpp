// The password change dialog: layout of the shown rows, the local checks and
// the change through the login service.
#include "trade/connection/changepwddlg.h"

#include "common/managers/managerregistry.h"
#include "common/managers/sessionmanager.h"
#include "info/usersettings.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcconfig.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int kNotice = 6964;
constexpr int kRule = 6527;
constexpr int kAccountCombo = 670;
constexpr int kAccountName = 651;
constexpr int kAccountLabel = 652;
constexpr int kNameLabel = 653;
constexpr int kAnchor = 1121;
constexpr int kOldBox = 6511, kNewBox = 6512, kConfirmBox = 6513;
constexpr int kOldLabel = 6961, kNewLabel = 6962, kConfirmLabel = 6963;

constexpr UINT kStrNotice = 37064;
constexpr UINT kStrMismatch = 37072;
constexpr UINT kStrChangeFailed = 37196;
constexpr UINT kStrChanged = 37197;
constexpr UINT kStrNotConnected = 37198;
constexpr UINT kStrEmpty = 37220;
constexpr UINT kStrRule = 38141;
constexpr UINT kStrChangedNotice = 38142;
constexpr UINT kStrBadLength = 47485;
constexpr UINT kStrCapsContent = 47486;
constexpr UINT kStrCapsTitle = 47487;
constexpr UINT kStrBadCharacters = 51291;
constexpr UINT kStrWrongOld = 60109;

constexpr COLORREF kNoticeColor = 0x0000FF;
constexpr DWORD kButtonStyle = 0x1010;
constexpr unsigned kBalloonTimeoutMs = 10000;

CQVLog& Log()
{
    static CQVLog log("CChangePwdDlg");
    return log;
}

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

} // namespace

IMPLEMENT_DYNAMIC(CChangePwdDlg, CDialog)

BEGIN_MESSAGE_MAP(CChangePwdDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_MOVE()
    ON_CONTROL(CBN_SELCHANGE, kAccountCombo, OnAccountChange)
END_MESSAGE_MAP()

CChangePwdDlg::CChangePwdDlg(CWnd* pParent) : CDialog(kChangePwdDialog, pParent) {}

CChangePwdDlg::~CChangePwdDlg()
{
    // The typed passwords do not outlive the dialog in its buffers.
    m_strOld.Empty();
    m_strConfirm.Empty();
    m_strPresent.Empty();
}

BOOL CChangePwdDlg::IsPlainPasswordText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || std::ispunct(c) || std::isspace(c) || std::iscntrl(c))
            return FALSE;
    }
    return TRUE;
}

void CChangePwdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, kOldBox, m_editOld);
    DDX_Control(pDX, kNewBox, m_editNew);
    DDX_Control(pDX, kConfirmBox, m_editConfirm);
    DDX_Text(pDX, kOldBox, m_strOld);
    DDX_Text(pDX, kNewBox, m_strNew);
    DDX_Text(pDX, kConfirmBox, m_strConfirm);
}

void CChangePwdDlg::PlaceAt(int id, CPoint pos)
{
    CWnd* control = GetDlgItem(id);
    if (!control)
        return;
    CRect rc;
    control->GetWindowRect(&rc);
    control->SetWindowPos(nullptr, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    control->ShowWindow(SW_SHOW);
    control->EnableWindow(TRUE);
}

namespace {

// A zero-terminated text field of a fixed size (no terminator: the whole field).
template <size_t N>
CString FieldText(const char (&field)[N])
{
    return CString(field, static_cast<int>(strnlen(field, N)));
}

// The name part of an account's name text: what follows its first "-" (the
// whole text when it has none).
CString AccountNamePart(const VTP_ACCOUNT_INFO& account)
{
    const CString name = FieldText(account.message);
    return name.Mid(name.Find('-') + 1);
}

CRect ItemRect(CWnd* dlg, int id)
{
    CRect rc;
    if (CWnd* control = dlg->GetDlgItem(id)) {
        control->GetWindowRect(&rc);
        dlg->ScreenToClient(&rc);
    }
    return rc;
}

} // namespace

BOOL CChangePwdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnOK.SetXButtonStyle(kButtonStyle, TRUE);
    m_btnCancel.SetXButtonStyle(kButtonStyle, TRUE);
    m_editOld.SetLimitText(16);
    m_editNew.SetLimitText(12);
    m_editConfirm.SetLimitText(12);

    // Every rect is read from the template before anything moves.
    CRect client;
    GetClientRect(&client);
    const CRect notice = ItemRect(this, kNotice), rule = ItemRect(this, kRule);
    const CRect anchor = ItemRect(this, kAnchor), ok = ItemRect(this, IDOK), cancel = ItemRect(this, IDCANCEL);
    const int rows[5][2] = {{kAccountCombo, kAccountLabel},
                            {kAccountName, kNameLabel},
                            {kOldLabel, kOldBox},
                            {kNewLabel, kNewBox},
                            {kConfirmLabel, kConfirmBox}};
    CRect rowRects[5][2];
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            rowRects[r][c] = ItemRect(this, rows[r][c]);
    CPoint pos = notice.TopLeft();

    for (CBalloonEdit* box : {&m_editOld, &m_editNew, &m_editConfirm}) {
        box->SetContent(Text(kStrCapsContent));
        box->SetTitle(Text(kStrCapsTitle));
        box->SetTimeout(kBalloonTimeoutMs);
    }
    for (int id : {kAccountName, kAccountLabel, kNameLabel, kAccountCombo, kAnchor, kRule, kOldBox, kNewBox,
                   kConfirmBox, kOldLabel, kNewLabel, kConfirmLabel, kNotice}) {
        if (CWnd* control = GetDlgItem(id)) {
            control->EnableWindow(FALSE);
            control->ShowWindow(SW_HIDE);
        }
    }

    if (m_bNotice) {
        m_noticeBrush.CreateSolidBrush(::GetSysColor(COLOR_3DFACE));
        SetDlgItemText(kNotice, Text(kStrNotice));
        PlaceAt(kNotice, pos);
        pos.y += notice.Height() + (rule.top - notice.bottom);
    }
    ModifyStyle(WS_SYSMENU, 0);

    // A trading service's rule comes from its configuration (the login
    // password has none).
    if (m_nTradeService >= 0 && m_nMinLength == 0 && m_nMaxLength == 0)
        if (CMgrVT2* vt = GetMgrVT2())
            if (CTradeSvcConfig* config = GetTradeSvcConfig(vt->GetTSID(m_nTradeService)))
                config->GetPwdSetting(m_nMinLength, m_nMaxLength);
    if (m_nMinLength != 0 && m_nMaxLength != 0) {
        CString text;
        text.Format(Text(kStrRule).GetString(), m_nMinLength, m_nMaxLength);
        SetDlgItemText(kRule, text);
        if (CWnd* label = GetDlgItem(kRule))
            label->SetWindowPos(nullptr, 0, 0, rule.Width() + rule.right, rule.Height(), SWP_NOMOVE | SWP_NOZORDER);
        PlaceAt(kRule, pos);
        pos.y += rule.Height() + (rowRects[0][0].top - rule.bottom);
    }

    // The account rows only while there are accounts to choose from.
    FillAccounts();
    m_bFirstFill = FALSE;
    const LRESULT accountCount = ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_GETCOUNT, 0, 0);
    const bool withAccounts = accountCount > 0;
    for (int r = withAccounts ? 0 : 2; r < 5; ++r) {
        const CRect& first = rowRects[r][0];
        const CRect& second = rowRects[r][1];
        PlaceAt(rows[r][0], pos);
        PlaceAt(rows[r][1], CPoint(pos.x + first.Width() + 4, pos.y + (first.Height() - second.Height()) / 2));
        const int nextTop = r < 4 ? rowRects[r + 1][0].top : anchor.top;
        pos.y += std::max(first.Height(), second.Height()) + (nextTop - std::max(first.bottom, second.bottom));
    }

    PlaceAt(IDOK, CPoint(ok.left - 15, pos.y + 25 - ok.Height()));
    PlaceAt(IDCANCEL, CPoint(cancel.left - 5, pos.y + 25 - ok.Height()));
    pos.y += 25 + (client.bottom - ok.bottom);

    if (pos.y < client.bottom) {
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - (client.bottom - pos.y),
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    CenterWindow();
    m_editOld.SetFocus();
    return FALSE;
}

HBRUSH CChangePwdDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd && pWnd->GetDlgCtrlID() == kNotice && m_noticeBrush.GetSafeHandle()) {
        pDC->SetTextColor(kNoticeColor);
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_noticeBrush.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CChangePwdDlg::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    for (CBalloonEdit* box : {&m_editOld, &m_editNew, &m_editConfirm})
        if (box->GetSafeHwnd())
            box->HideBalloon();
}

void CChangePwdDlg::OnAccountChange() { FillAccounts(); }

void CChangePwdDlg::FillAccounts()
{
    CString remembered;
    if (!m_bFirstFill) {
        const LRESULT sel = ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_GETCURSEL, 0, 0);
        const LRESULT length = sel >= 0 ? ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_GETLBTEXTLEN, sel, 0) : -1;
        if (length >= 0) {
            std::string buffer(static_cast<size_t>(length) + 1, '\0');
            ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buffer.data()));
            remembered = buffer.c_str();
        }
    }
    CAccountMgr* store = GetAccountMgr();
    CDealMgr* deal = DealMgr();
    CTradeSvcLoginEntry* entry =
        deal ? GetTradeSvcLoginRegistry().FindByServiceID(deal->GetActServiceTSID()) : nullptr;
    if (!store || !entry)
        return;
    CUserSettings* settings = GetUserSettingStore();
    const bool byAccount = settings && settings->TradeLogin().TradeMethod == 16;
    bool named = false;
    for (int i = 0; i < store->GetUIDCount(); ++i) {
        const CUIDItem* item = store->GetUIDItem(i);
        CTradeSvcUIDEntry* user = item ? entry->FindUID(item->GetID()) : nullptr;
        if (!user || user->m_accounts.empty() || !user->m_accounts.front())
            continue;
        const VTP_ACCOUNT_INFO& account = *user->m_accounts.front();
        // The entry as the combo shows it: the selection is matched by it.
        const CString shown = byAccount ? FieldText(account.tradeId) : item->GetID();
        if (m_bFirstFill) {
            ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.GetString()));
            if (!named)
                SetDlgItemText(kAccountName, AccountNamePart(account));
            named = true;
        } else if (shown == remembered) {
            SetDlgItemText(kAccountName, AccountNamePart(account));
        }
    }
    if (m_bFirstFill)
        ::SendDlgItemMessage(m_hWnd, kAccountCombo, CB_SETCURSEL, 0, 0);
    for (int box : {kOldBox, kNewBox, kConfirmBox})
        SetDlgItemText(box, "");
}

void CChangePwdDlg::Refuse(int boxId, const CString& message, UINT type)
{
    qvShowMessageStr(m_hWnd, message, type);
    if (CWnd* box = GetDlgItem(boxId))
        box->SetFocus();
}

BOOL CChangePwdDlg::SendChange(CString& error)
{
    // A trading service's password changes at its broker through the trade
    // connection, for the account chosen (none: the service's login).
    if (m_nTradeService >= 0) {
        CMgrVT2* vt = GetMgrVT2();
        if (!vt)
            return FALSE;
        CString account;
        GetDlgItemText(kAccountCombo, account);
        CUserSettings* settings = GetUserSettingStore();
        const int type = settings && settings->TradeLogin().TradeMethod == 16 ? 10 : 0;
        if (vt->ChangePwd(m_nTradeService, m_strNew, CString(), type, account.Trim()))
            return TRUE;
        error = vt->GetLastMessage();
        return FALSE;
    }
    ISessionManager* qvs = GetSessionMgr();
    if (!qvs)
        return FALSE;
    if (qvs->RequestPasswordChange(m_strNew))
        return TRUE;
    error = qvs->GetLastErrorText();
    return FALSE;
}

void CChangePwdDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const UINT onTop = MB_OK | MB_ICONWARNING | MB_TOPMOST;
    IManagerRegistry* registry = GetManagerRegistry();
    if (!registry || !registry->IsPrimaryConnected()) {
        qvShowMessageStr(m_hWnd, Text(kStrNotConnected), onTop);
        return;
    }
    m_strOld.Trim();
    m_strNew.Trim();
    m_strConfirm.Trim();
    const struct {
        const CString& text;
        int box;
        int label;
    } boxes[] = {{m_strOld, kOldBox, kOldLabel}, {m_strNew, kNewBox, kNewLabel}, {m_strConfirm, kConfirmBox, kConfirmLabel}};
    for (const auto& b : boxes) {
        if (!b.text.IsEmpty())
            continue;
        CString label;
        GetDlgItemText(b.label, label);
        Refuse(b.box, label + Text(kStrEmpty), MB_OK);
        return;
    }
    if (m_strOld != m_strPresent) {
        Refuse(kOldBox, Text(kStrWrongOld), onTop);
        return;
    }
    if (m_strNew != m_strConfirm) {
        Refuse(kNewBox, Text(kStrMismatch), onTop);
        return;
    }
    if (!IsPlainPasswordText(m_strNew) || !IsPlainPasswordText(m_strConfirm)) {
        Refuse(IsPlainPasswordText(m_strNew) ? kConfirmBox : kNewBox, Text(kStrBadCharacters), onTop);
        return;
    }
    if (m_nTradeService >= 0 && m_nMinLength != 0 && m_nMaxLength != 0 &&
        (m_strNew.GetLength() < m_nMinLength || m_strNew.GetLength() > m_nMaxLength)) {
        CString text;
        text.Format(Text(kStrBadLength).GetString(), m_nMinLength, m_nMaxLength);
        Refuse(kNewBox, text, onTop);
        return;
    }

    m_btnOK.EnableWindow(FALSE);
    CString error;
    const BOOL changed = SendChange(error);
    m_btnOK.EnableWindow(TRUE);
    if (changed) {
        const UINT id = m_bNotice ? kStrChangedNotice : kStrChanged;
        const CString text = Text(id);
        qvShowMessageStr(m_hWnd, text, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
        Log().Write(64, "ERRID = %d, strErr = %s", static_cast<int>(id), text.GetString());
        EndDialog(IDOK);
        return;
    }
    qvShowMessageStr(m_hWnd, error.IsEmpty() ? Text(kStrChangeFailed) : error, onTop);
}

void CChangePwdDlg::OnCancel() { CDialog::OnCancel(); }
