// The associated-UID dialog and the login of one UID.
#include "trade/connection/assocuiddlg.h"

#include "trade/connection/tradeframeservices.h"
#include "common/base/appwnd.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/afxwin.h"

namespace {

constexpr UINT kStrLoginFailed = 37047;
constexpr UINT kStrLoginCancelled = 37165;
constexpr UINT kStrLoggingIn = 37375;
constexpr UINT kStrClose = 59392;
constexpr UINT kStrAbort = 59251;
constexpr UINT kStrLogoutFailed = 59345;
constexpr UINT kStrLoggedIn = 59383;
constexpr UINT kStrAlreadyIn = 59384;
constexpr UINT kStrAskRemove = 59385;
constexpr UINT kStrAskLogoutRemove = 59386;
constexpr UINT kStrNeedUID = 59387;
constexpr UINT kStrNeedPassword = 59388;
constexpr UINT kStrMainUID = 59389;
constexpr UINT kStrAskLogout = 59391;
constexpr UINT kStrStateIn = 59393;
constexpr UINT kStrStateOut = 59390;

constexpr UINT kImageList = 55;
constexpr UINT_PTR kSubmitTimer = 1;
// A message box with no icon added.
constexpr UINT kPlain = 240;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// The trade password of the current login kind (kind 16: its own), offered
// for a UID's login.
CString TradeLoginPassword() {
    CUserSettings* s = GetUserSettingStore();
    return s ? s->TradeLoginPassword() : CString();
}

CString ItemText(HWND dlg, int id) {
    char buffer[256] = {};
    ::GetDlgItemText(dlg, id, buffer, sizeof buffer);
    CString s(buffer);
    ::SecureZeroMemory(buffer, sizeof buffer);
    return s;
}

} // namespace

// ---- the login of one UID -----------------------------------------------------------

IMPLEMENT_DYNAMIC(CAssocUIDLoginDlg, CDialog)

BEGIN_MESSAGE_MAP(CAssocUIDLoginDlg, CDialog)
    ON_WM_TIMER()
    ON_CONTROL(EN_SETFOCUS, CAssocUIDLoginDlg::IDC_UID, OnEditFocus)
    ON_CONTROL(EN_SETFOCUS, CAssocUIDLoginDlg::IDC_PWD, OnEditFocus)
END_MESSAGE_MAP()

CAssocUIDLoginDlg::CAssocUIDLoginDlg(const CString& uid, const CString& password, CWnd* pParent)
    : CDialog(kAssocUIDLoginDlgTemplate, pParent), m_strUID(uid), m_strPassword(password) {}

void CAssocUIDLoginDlg::SetStatus(const CString& text) { SetDlgItemText(IDC_STATUS, text); }

BOOL CAssocUIDLoginDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UID, m_strUID);
    const CString password = m_strPassword.IsEmpty() ? TradeLoginPassword() : m_strPassword;
    SetDlgItemText(IDC_PWD, password);
    CWnd* uid = GetDlgItem(IDC_UID);
    if (m_bAutomatic)
        m_nTimer = SetTimer(kSubmitTimer, 100, nullptr);
    else if (uid)
        uid->EnableWindow(FALSE);
    if (m_strUID.IsEmpty()) {
        if (uid) {
            uid->EnableWindow(TRUE);
            GotoDlgCtrl(uid);
        }
        return FALSE;
    }
    if (!password.IsEmpty()) {
        if (uid)
            uid->EnableWindow(FALSE);
        return TRUE;
    }
    if (CWnd* pwd = GetDlgItem(IDC_PWD)) {
        GotoDlgCtrl(pwd);
        return FALSE;
    }
    return TRUE;
}

void CAssocUIDLoginDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSubmitTimer)
        return;
    KillTimer(m_nTimer);
    m_nTimer = 0;
    OnOK();
}

void CAssocUIDLoginDlg::OnEditFocus() { SendMessage(DM_SETDEFID, IDOK, 0); }

void CAssocUIDLoginDlg::OnOK() {
    if (!m_pEntry)
        return;
    CWnd* ok = GetDlgItem(IDOK);
    auto okAgain = [&] {
        if (ok)
            ok->EnableWindow(TRUE);
    };
    SetStatus(CString());
    CString uid = ItemText(m_hWnd, IDC_UID);
    CString password = ItemText(m_hWnd, IDC_PWD);
    uid.Trim();
    password.Trim();
    SetStatus(Text(kStrLoggingIn));
    if (ok)
        ok->EnableWindow(FALSE);
    SetDlgItemText(IDCANCEL, Text(kStrAbort));
    if (uid.IsEmpty()) {
        SetStatus(Text(kStrNeedUID));
        qvShowMessageStr(m_hWnd, Text(kStrNeedUID), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(IDC_UID)) {
            w->EnableWindow(TRUE);
            GotoDlgCtrl(w);
        }
        okAgain();
        return;
    }
    uid.MakeUpper();
    if (password.IsEmpty()) {
        SetStatus(Text(kStrNeedPassword));
        qvShowMessageStr(m_hWnd, Text(kStrNeedPassword), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(IDC_PWD))
            GotoDlgCtrl(w);
        okAgain();
        return;
    }
    m_strUID = uid;
    if (uid == m_pEntry->MainUID()) {
        qvShowMessageStr(m_hWnd, Text(kStrAlreadyIn), MB_OK | MB_ICONINFORMATION);
        SetStatus(CString());
        okAgain();
        return;
    }
    if (CTradeSvcUIDEntry* e = m_pEntry->FindUID(uid); e && e->m_bLoggedIn) {
        qvShowMessageStr(m_hWnd, Text(kStrAlreadyIn), MB_OK | MB_ICONINFORMATION);
        m_bResult = TRUE;
        EndDialog(0);
        return;
    }
    CMgrVT2* mgr = m_pMgr ? m_pMgr : GetMgrVT2();
    m_bRunning = TRUE;
    const int done = mgr ? mgr->ConnectUID(m_pEntry->ServiceID(), uid, password, m_hWnd, 1) : 0;
    m_bRunning = FALSE;
    password.Empty();
    if (!GetSafeHwnd())
        return;
    if (!done) {
        CString why = mgr ? mgr->GetLastErrorText() : CString();
        if (why.IsEmpty())
            why = Text(kStrLoginFailed);
        SetStatus(why);
        qvShowMessageStr(m_hWnd, why, MB_OK | MB_ICONEXCLAMATION);
        okAgain();
        SendMessage(DM_SETDEFID, IDOK, 0);
        if (CWnd* pwd = GetDlgItem(IDC_PWD)) {
            pwd->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
            GotoDlgCtrl(pwd);
        }
        m_bResult = FALSE;
        if (m_bAutomatic)
            EndDialog(0);
        return;
    }
    SetStatus(Text(kStrLoggedIn));
    m_bLoggedIn = TRUE;
    m_bResult = TRUE;
    okAgain();
    qvShowMessageStr(m_hWnd, Text(kStrLoggedIn), kPlain);
    SetDlgItemText(IDCANCEL, Text(kStrClose));
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        GotoDlgCtrl(cancel);
    if (m_pEntry->FindUID(uid))
        EndDialog(0);
}

void CAssocUIDLoginDlg::OnCancel() {
    CWnd* ok = GetDlgItem(IDOK);
    if (m_bRunning || (ok && !ok->IsWindowEnabled())) {
        // A login runs: it ends, the dialog stays.
        if (CMgrVT2* mgr = m_pMgr ? m_pMgr : GetMgrVT2(); mgr && mgr->GetTracker().GetPendingCount() > 0)
            mgr->GetTracker().Abort(1);
        SetStatus(Text(kStrLoginCancelled));
        if (ok)
            ok->EnableWindow(TRUE);
        SetDlgItemText(IDCANCEL, Text(kStrClose));
        return;
    }
    if (m_bLoggedIn) {
        EndDialog(IDOK);
        return;
    }
    m_strUID.Empty();
    EndDialog(IDCANCEL);
}

// ---- the associated UIDs ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CAssocUIDDlg, CDialog)

BEGIN_MESSAGE_MAP(CAssocUIDDlg, CDialog)
    ON_COMMAND(CAssocUIDDlg::IDC_ADD, OnAdd)
    ON_COMMAND(CAssocUIDDlg::IDC_CLOSE, OnClose2)
    ON_COMMAND(CAssocUIDDlg::IDC_UP, OnMoveUp)
    ON_COMMAND(CAssocUIDDlg::IDC_DOWN, OnMoveDown)
    ON_COMMAND(CAssocUIDDlg::IDC_REMOVE, OnRemove)
    ON_COMMAND(CAssocUIDDlg::IDC_LOGIN, OnLogin)
    ON_COMMAND(CAssocUIDDlg::IDC_LOGOUT, OnLogout)
    ON_COMMAND(CAssocUIDDlg::IDC_NOTHING, OnNothing)
    ON_CONTROL(LBN_SELCHANGE, CAssocUIDDlg::IDC_LIST, OnSelChange)
END_MESSAGE_MAP()

CAssocUIDDlg::CAssocUIDDlg(CWnd* pParent) : CDialog(kAssocUIDDlgTemplate, pParent) {}

CString CAssocUIDDlg::LineOf(const Item& item) {
    return item.text + " " + Text(item.loggedIn ? kStrStateIn : kStrStateOut);
}

BOOL CAssocUIDDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PWD, TradeLoginPassword());
    const struct {
        CQVIconButton& button;
        UINT id;
        int cell;
    } icons[] = {{m_up, IDC_UP, 3}, {m_down, IDC_DOWN, 4}, {m_remove, IDC_REMOVE, 7}};
    for (const auto& icon : icons)
        if (icon.button.SubclassDlgItem(icon.id, this)) {
            icon.button.SetBitmap(kImageList, 16, 16, icon.cell, RGB(192, 192, 192));
            icon.button.SetDisplayStyle(2);
        }
    ShowCurrent();
    FillList();
    return TRUE;
}

void CAssocUIDDlg::FillList() {
    ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_RESETCONTENT, 0, 0);
    m_items.clear();
    m_index.clear();
    if (m_pEntry) {
        const CString mainUid = m_pEntry->MainUID();
        for (int i = 0; i < m_pEntry->GetUIDCount(); ++i) {
            CTradeSvcUIDEntry* e = m_pEntry->GetUIDAt(i);
            if (!e || e->m_strUID == mainUid)
                continue;
            Item item{e->m_strUID, e->m_strDispUID.IsEmpty() ? e->m_strUID : e->m_strDispUID, e->m_bLoggedIn ? 1 : 0};
            m_index[item.uid] = static_cast<int>(m_items.size());
            ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LineOf(item).GetString()));
            m_items.push_back(item);
        }
    }
    if (!m_items.empty())
        Select(0);
    UpdateButtons();
}

int CAssocUIDDlg::Selected() const {
    const int sel = static_cast<int>(::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_GETCURSEL, 0, 0));
    return sel >= 0 && sel < static_cast<int>(m_items.size()) ? sel : -1;
}

void CAssocUIDDlg::Select(int index) { ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void CAssocUIDDlg::RewriteLine(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_INSERTSTRING, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(LineOf(m_items[static_cast<size_t>(index)]).GetString()));
}

void CAssocUIDDlg::UpdateButtons() {
    const int count = static_cast<int>(m_items.size());
    const int sel = Selected();
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(on);
    };
    enable(IDC_LIST, count > 0);
    const BOOL chosen = count == 1 || (count > 1 && sel >= 0);
    const int at = count == 1 ? 0 : sel;
    const BOOL in = chosen && m_items[static_cast<size_t>(at)].loggedIn;
    enable(IDC_REMOVE, chosen);
    enable(IDC_LOGIN, chosen && !in);
    enable(IDC_LOGOUT, chosen && in);
    enable(IDC_UP, count > 1 && sel > 0);
    enable(IDC_DOWN, count > 1 && sel >= 0 && sel < count - 1);
}

void CAssocUIDDlg::ShowCurrent() {
    CString text;
    if (m_pEntry) {
        text = m_pEntry->GetCurrentUID();
        if (CTradeSvcUIDEntry* e = m_pEntry->FindUID(text); e && !e->m_strDispUID.IsEmpty())
            text = e->m_strDispUID;
    }
    SetDlgItemText(IDC_CURRENT, text);
}

void CAssocUIDDlg::MakeCurrent(const CString& uid) {
    if (ITradeFrameServices* frames = GetTradeFrameServices(); frames && m_pEntry)
        frames->ActivateUID(m_pEntry->ServiceID(), uid, this, m_pMgr);
}

BOOL CAssocUIDDlg::Logout(const CString& uid) {
    CMgrVT2* mgr = m_pMgr ? m_pMgr : GetMgrVT2();
    if (mgr && m_pEntry && mgr->ConnectUID(m_pEntry->ServiceID(), uid, CString(), m_hWnd, 0))
        return TRUE;
    CString why = mgr ? mgr->GetLastErrorText() : CString();
    if (why.IsEmpty())
        why = Text(kStrLogoutFailed);
    qvShowMessageStr(m_hWnd, why, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CAssocUIDDlg::OnOK() { OnAdd(); }

void CAssocUIDDlg::OnClose2() { EndDialog(0); }

void CAssocUIDDlg::OnAdd() {
    if (!m_pEntry)
        return;
    CString uid = ItemText(m_hWnd, IDC_UID);
    CString password = ItemText(m_hWnd, IDC_PWD);
    uid.Trim();
    password.Trim();
    if (uid.IsEmpty()) {
        qvShowMessageStr(m_hWnd, Text(kStrNeedUID), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_UID));
        return;
    }
    uid.MakeUpper();
    if (password.IsEmpty()) {
        qvShowMessageStr(m_hWnd, Text(kStrNeedPassword), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_PWD));
        return;
    }
    if (CTradeSvcUIDEntry* e = m_pEntry->FindUID(uid); e && e->m_bLoggedIn) {
        qvShowMessageStr(m_hWnd, Text(kStrAlreadyIn), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CAssocUIDLoginDlg login(uid, password, this);
    password.Empty();
    login.SetLoginEntry(m_pEntry);
    login.SetManager(m_pMgr);
    login.SetAutomatic(TRUE);
    const INT_PTR answer = login.DoModal();
    if (answer == IDCANCEL || !login.GetResult()) {
        GotoDlgCtrl(GetDlgItem(IDC_UID));
        return;
    }
    SetDlgItemText(IDC_UID, "");
    if (login.GetUID() != m_pEntry->GetCurrentUID())
        MakeCurrent(login.GetUID());
    FillList();
    if (!m_items.empty())
        Select(static_cast<int>(m_items.size()) - 1);
    GotoDlgCtrl(GetDlgItem(IDC_LIST));
    UpdateButtons();
    ShowCurrent();
}

void CAssocUIDDlg::OnLogin() {
    const int sel = Selected();
    if (sel < 0 || !m_pEntry)
        return;
    const CString uid = m_items[static_cast<size_t>(sel)].uid;
    CAssocUIDLoginDlg login(uid, CString(), this);
    login.SetLoginEntry(m_pEntry);
    login.SetManager(m_pMgr);
    if (login.DoModal() == IDCANCEL)
        return;
    if (!login.GetUID().IsEmpty() && login.GetUID() != m_pEntry->GetCurrentUID())
        MakeCurrent(uid);
    if (auto it = m_index.find(uid); it != m_index.end()) {
        CTradeSvcUIDEntry* e = m_pEntry->FindUID(uid);
        m_items[static_cast<size_t>(sel)].loggedIn = e && e->m_bLoggedIn ? 1 : 0;
        RewriteLine(sel);
        Select(sel);
        GotoDlgCtrl(GetDlgItem(IDC_LIST));
        UpdateButtons();
        ShowCurrent();
    }
}

void CAssocUIDDlg::OnLogout() {
    const int sel = Selected();
    if (sel < 0 || !m_pEntry)
        return;
    const CString question = Text(kStrMainUID) + m_pEntry->MainUID() + "\n" + Text(kStrAskLogout);
    if (qvShowMessageStr(m_hWnd, question, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    const CString uid = m_items[static_cast<size_t>(sel)].uid;
    if (!Logout(uid))
        return;
    if (m_index.count(uid)) {
        m_items[static_cast<size_t>(sel)].loggedIn = 0;
        RewriteLine(sel);
        Select(sel);
        GotoDlgCtrl(GetDlgItem(IDC_LIST));
        UpdateButtons();
    }
    if (uid == m_pEntry->GetCurrentUID())
        MakeCurrent(m_pEntry->MainUID());
    ShowCurrent();
}

void CAssocUIDDlg::OnRemove() {
    const int sel = Selected();
    if (sel < 0 || !m_pEntry)
        return;
    const Item item = m_items[static_cast<size_t>(sel)];
    if (item.loggedIn) {
        if (qvShowMessageStr(m_hWnd, Text(kStrAskLogoutRemove), MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
        if (!Logout(item.uid))
            return;
        if (!m_pEntry->FindUID(item.uid))
            return;
        m_pEntry->ClearUID(item.uid, TRUE);
        MakeCurrent(m_pEntry->MainUID());
    } else {
        if (qvShowMessageStr(m_hWnd, Text(kStrAskRemove), MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
        m_pEntry->ClearUID(item.uid, TRUE);
    }
    m_items.erase(m_items.begin() + sel);
    m_index.erase(item.uid);
    ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    if (!m_items.empty())
        Select(sel > 0 ? sel - 1 : 0);
    GotoDlgCtrl(GetDlgItem(IDC_LIST));
    ShowCurrent();
    UpdateButtons();
}

void CAssocUIDDlg::Move(int step) {
    const int sel = Selected();
    const int other = sel + step;
    if (sel < 0 || other < 0 || other >= static_cast<int>(m_items.size()) || !m_pEntry)
        return;
    if (!m_pEntry->SwapUIDs(m_items[static_cast<size_t>(sel)].uid, m_items[static_cast<size_t>(other)].uid))
        return;
    std::swap(m_items[static_cast<size_t>(sel)], m_items[static_cast<size_t>(other)]);
    RewriteLine(sel);
    RewriteLine(other);
    Select(other);
    GotoDlgCtrl(GetDlgItem(IDC_LIST));
    UpdateButtons();
}

void CAssocUIDDlg::OnMoveUp() { Move(-1); }

void CAssocUIDDlg::OnMoveDown() { Move(1); }

void CAssocUIDDlg::OnSelChange() { UpdateButtons(); }
