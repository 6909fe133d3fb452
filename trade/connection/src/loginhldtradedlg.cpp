// CLoginHLDTradeDlg: the broker's trade login dialog with its two login pages.
#include "trade/connection/loginhldtradedlg.h"

#include "common/base/appwnd.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"

namespace {

enum : UINT {
    IDC_SETTLE_ALL = 1184,
    IDC_SETTLE_EACH = 1185,
    IDC_REM_ACC = 1198,
    IDC_KEEP_PASS = 1200,
    IDC_ID_NORMAL = 6523,
    IDC_ID_PRO = 6524,
    IDC_BRANCH = 6532,
    IDC_PASSWORD = 6534,
    IDC_AREA = 6536,
    IDC_PAGE_TAB = 6945,
    IDC_MSG_AREA = 1122,
};

enum : UINT {
    IDS_MISSING_INPUT = 37069,
    IDS_NO_BRANCH = 37091,
    IDS_BRANCH_UNREADABLE = 37092,
    IDS_TAB_NORMAL = 38972,
    IDS_TAB_PRO = 38973,
    IDS_BALLOON_TITLE = 38981,
    IDS_BALLOON_TEXT = 38982,
    IDS_NO_ID = 59387,
    IDS_NO_PRO_ID = 59394,
    IDS_NO_PASSWORD = 59388,
    IDS_BAD_ID = 59403,
};

constexpr UINT kPageNormal = 516;
constexpr UINT kPagePro = 517;
constexpr int kKindNormal = 1;
constexpr int kKindPro = 16;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

CTradeLoginSettings* Trade() {
    CUserSettings* s = GetUserSettingStore();
    return s ? &s->TradeLogin() : nullptr;
}

CString Trimmed(const CWnd* w, UINT id) {
    CString s;
    w->GetDlgItemText(id, s);
    s.Trim();
    return s;
}

} // namespace

// ---- the pages ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLoginHLDPage, CDialog)
    ON_COMMAND(IDC_REM_ACC, OnRememberID)
    ON_COMMAND(IDC_KEEP_PASS, OnKeepPassword)
    ON_COMMAND(IDC_SETTLE_ALL, OnSettleType)
    ON_COMMAND(IDC_SETTLE_EACH, OnSettleType)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CLoginHLDPage::CLoginHLDPage(UINT templateId, int kind) : CDialog(templateId), m_nKind(kind) {}

CLoginHLDPage::~CLoginHLDPage() {
    if (m_pConfig)
        m_pConfig->Release();
}

void CLoginHLDPage::SetConfig(ITSConfig* config) {
    if (config)
        config->AddRef();
    if (m_pConfig)
        m_pConfig->Release();
    m_pConfig = config;
}

void CLoginHLDPage::OnDestroy() {
    m_editPassword.HideBalloon();
    CDialog::OnDestroy();
}

CWnd* CLoginHLDPage::LoginDialog() const {
    CWnd* tab = GetParent();
    return tab ? tab->GetParent() : nullptr;
}

BOOL CLoginHLDPage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_editPassword.SubclassDlgItem(IDC_PASSWORD, this);
    if (m_nKind == kKindPro)
        m_cbBranch.SubclassDlgItem(IDC_BRANCH, this);
    m_editPassword.SetTitle(Text(IDS_BALLOON_TITLE));
    m_editPassword.SetContent(Text(IDS_BALLOON_TEXT));
    m_editPassword.SetTimeout(10000);
    if (CWnd* id = GetDlgItem(IDC_ID_NORMAL))
        id->SendMessage(EM_LIMITTEXT, 10);
    if (m_nKind == kKindPro)
        FillBranches();
    LoadPage();
    return TRUE;
}

BOOL CLoginHLDPage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (CWnd* dlg = LoginDialog())
            dlg->PostMessage(WM_COMMAND, pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CLoginHLDPage::FillBranches() {
    CComboBox* box = m_cbBranch.GetSafeHwnd() ? &m_cbBranch : nullptr;
    if (!box)
        return;
    box->ResetContent();
    const int count = m_pConfig ? m_pConfig->GetBranchCount() : 0;
    for (int i = 0; i < count; ++i) {
        VTP_BRANCH_INFO b{};
        if (!m_pConfig->GetBranch(i, &b) || !b.code[0])
            continue;
        CString item;
        item.Format("%s-%s", b.code, b.name);
        const int pos = box->AddString(item);
        box->SetItemData(pos, static_cast<DWORD_PTR>(i));
    }
    box->SetCurSel(0);
}

void CLoginHLDPage::LoadPage() {
    CTradeLoginSettings* t = Trade();
    CUserSettings* s = GetUserSettingStore();
    if (!t || !s)
        return;
    if (m_nKind == kKindNormal) {
        SetDlgItemText(IDC_ID_NORMAL, t->TradePID);
        if (t->TradeKeepPass && t->TradeRemAcc && !t->TradePID.IsEmpty())
            SetDlgItemText(IDC_PASSWORD, s->Password());
        else if (!t->TradeRemAcc)
            SetDlgItemText(IDC_ID_NORMAL, "");
        const DWORD settle = g_pSysParam->GetSettleTypeLogin();
        CheckRadioButton(IDC_SETTLE_ALL, IDC_SETTLE_EACH,
                         settle == 1 || settle == 10000 ? IDC_SETTLE_ALL : IDC_SETTLE_EACH);
    } else {
        const BOOL remembered = t->TradeRemAcc && !t->TradeProID.IsEmpty();
        SetDlgItemText(IDC_ID_PRO, remembered ? t->TradeProID : CString());
        SetDlgItemText(IDC_PASSWORD, remembered && t->TradeKeepPass ? t->TradeProPWD : CString());
        CComboBox* box = m_cbBranch.GetSafeHwnd() ? &m_cbBranch : nullptr;
        for (int i = 0; box && m_pConfig && i < box->GetCount(); ++i) {
            VTP_BRANCH_INFO b{};
            if (m_pConfig->GetBranch(static_cast<int>(box->GetItemData(i)), &b) && t->TradeBID == b.code) {
                box->SetCurSel(i);
                break;
            }
        }
    }
    CheckDlgButton(IDC_REM_ACC, t->TradeRemAcc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KEEP_PASS, t->TradeKeepPass ? BST_CHECKED : BST_UNCHECKED);
}

void CLoginHLDPage::ResetPassword() {
    SetDlgItemText(IDC_PASSWORD, "");
    m_editPassword.SetFocus();
}

void CLoginHLDPage::OnRememberID() {
    if (IsDlgButtonChecked(IDC_REM_ACC) != BST_CHECKED)
        CheckDlgButton(IDC_KEEP_PASS, BST_UNCHECKED);
}

void CLoginHLDPage::OnKeepPassword() {
    if (IsDlgButtonChecked(IDC_KEEP_PASS) == BST_CHECKED)
        CheckDlgButton(IDC_REM_ACC, BST_CHECKED);
}

void CLoginHLDPage::OnSettleType() {
    if (m_nKind == kKindNormal)
        SetDlgItemText(IDC_PASSWORD, "");
}

BOOL CLoginHLDPage::CheckPage() {
    const UINT idField = m_nKind == kKindPro ? IDC_ID_PRO : IDC_ID_NORMAL;
    CWnd* owner = LoginDialog();
    CString id, password;
    GetDlgItemText(idField, id);
    GetDlgItemText(IDC_PASSWORD, password);
    if (id.IsEmpty()) {
        if (CWnd* w = GetDlgItem(idField))
            w->SetFocus();
        ShowMessageId(owner, m_nKind == kKindPro ? IDS_NO_PRO_ID : IDS_NO_ID);
        return FALSE;
    }
    if (CLoginTrade2Dlg::IsBadLoginID(id)) {
        ShowMessageStr(owner, Text(IDS_BAD_ID), MB_OK | MB_TOPMOST);
        if (CWnd* w = GetDlgItem(idField))
            w->SetFocus();
        return FALSE;
    }
    if (password.IsEmpty()) {
        m_editPassword.SetFocus();
        ShowMessageId(owner, IDS_NO_PASSWORD);
        return FALSE;
    }
    return TRUE;
}

BOOL CLoginHLDPage::SavePage() {
    CTradeLoginSettings* t = Trade();
    if (!t)
        return FALSE;
    CWnd* owner = LoginDialog();
    auto refuse = [&](UINT text, UINT focus) {
        ShowMessageStr(owner, Text(text), MB_OK | MB_TOPMOST);
        if (CWnd* w = focus ? GetDlgItem(focus) : nullptr)
            w->SetFocus();
        return FALSE;
    };
    if (m_nKind == kKindNormal) {
        t->TradeMethod = kKindNormal;
        CString id = Trimmed(this, IDC_ID_NORMAL);
        if (id.IsEmpty())
            return refuse(IDS_MISSING_INPUT, IDC_ID_NORMAL);
        id.MakeUpper();
        t->TradePID = id;
        const CString password = Trimmed(this, IDC_PASSWORD);
        if (password.IsEmpty())
            return refuse(IDS_MISSING_INPUT, IDC_PASSWORD);
        t->TradePWD = password;
        t->TradeRemAcc = IsDlgButtonChecked(IDC_REM_ACC) == BST_CHECKED;
        t->TradeKeepPass = IsDlgButtonChecked(IDC_KEEP_PASS) == BST_CHECKED;
        g_pSysParam->SetSettleType(IsDlgButtonChecked(IDC_SETTLE_ALL) == BST_CHECKED ? 10000 : 4);
        return TRUE;
    }
    t->TradeMethod = kKindPro;
    if (GetDlgItem(IDC_ID_PRO)) {
        CString id = Trimmed(this, IDC_ID_PRO);
        if (id.IsEmpty())
            return refuse(IDS_MISSING_INPUT, IDC_ID_PRO);
        id.MakeUpper();
        t->TradeProID = id;
    }
    g_pSysParam->SetSettleType(1);
    t->TradeRemAcc = IsDlgButtonChecked(IDC_REM_ACC) == BST_CHECKED;
    t->TradeKeepPass = IsDlgButtonChecked(IDC_KEEP_PASS) == BST_CHECKED;
    const CString password = Trimmed(this, IDC_PASSWORD);
    if (password.IsEmpty())
        return refuse(IDS_MISSING_INPUT, IDC_PASSWORD);
    t->TradeProPWD = password;
    CComboBox* box = m_cbBranch.GetSafeHwnd() ? &m_cbBranch : nullptr;
    const int sel = box ? box->GetCurSel() : -1;
    if (sel < 0)
        return refuse(IDS_NO_BRANCH, 0);
    VTP_BRANCH_INFO b{};
    if (!m_pConfig || !m_pConfig->GetBranch(static_cast<int>(box->GetItemData(sel)), &b))
        return refuse(IDS_BRANCH_UNREADABLE, 0);
    t->TradeBID = b.code;
    return TRUE;
}

// ---- the tab -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLoginHLDPageTab, CTabCtrl)
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CLoginHLDPageTab::CLoginHLDPageTab() {
    m_pages[0] = new CLoginHLDPage(kPageNormal, kKindNormal);
    m_pages[1] = new CLoginHLDPage(kPagePro, kKindPro);
}

CLoginHLDPageTab::~CLoginHLDPageTab() {
    for (CLoginHLDPage*& p : m_pages) {
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
        delete p;
        p = nullptr;
    }
}

void CLoginHLDPageTab::OnDestroy() {
    for (CLoginHLDPage* p : m_pages)
        if (p && p->GetSafeHwnd())
            p->DestroyWindow();
    CTabCtrl::OnDestroy();
}

CLoginHLDPage* CLoginHLDPageTab::GetPage(int index) const {
    return index >= 0 && index < 2 ? m_pages[index] : nullptr;
}

BOOL CLoginHLDPageTab::CreatePages(ITSConfig* config, int current) {
    InsertItem(0, Text(IDS_TAB_NORMAL));
    InsertItem(1, Text(IDS_TAB_PRO));
    for (CLoginHLDPage* p : m_pages) {
        p->SetConfig(config);
        if (!p->Create(p->GetKind() == kKindPro ? kPagePro : kPageNormal, this))
            return FALSE;
        p->ShowWindow(SW_HIDE);
    }
    m_nCurrent = current == 1 ? 1 : 0;
    SetCurSel(m_nCurrent);
    PlacePages();
    m_pages[m_nCurrent]->ShowWindow(SW_SHOW);
    m_pages[m_nCurrent]->SetFocus();
    return TRUE;
}

void CLoginHLDPageTab::PlacePages() {
    CRect item, client;
    GetItemRect(0, &item);
    GetClientRect(&client);
    const CRect area(item.left, item.bottom + 1, client.right - 1, client.bottom - 2);
    for (CLoginHLDPage* p : m_pages)
        if (p->GetSafeHwnd())
            p->MoveWindow(&area);
}

void CLoginHLDPageTab::SelectPage(int index) {
    if (index < 0 || index > 1 || !m_pages[index]->GetSafeHwnd())
        return;
    if (index != m_nCurrent)
        m_pages[m_nCurrent]->ShowWindow(SW_HIDE);
    m_nCurrent = index;
    if (GetCurSel() != index)
        SetCurSel(index);
    m_pages[index]->ShowWindow(SW_SHOW);
    m_pages[index]->SetFocus();
}

void CLoginHLDPageTab::OnLButtonDown(UINT nFlags, CPoint point) {
    CTabCtrl::OnLButtonDown(nFlags, point);
    const int focused = GetCurFocus();
    if (focused != m_nCurrent)
        SelectPage(focused);
}

void CLoginHLDPageTab::OnSelChange(NMHDR*, LRESULT* pResult) {
    const int sel = GetCurSel();
    if (sel != m_nCurrent)
        SelectPage(sel);
    *pResult = 0;
}

BOOL CLoginHLDPageTab::SavePage() { return m_pages[m_nCurrent]->SavePage(); }

BOOL CLoginHLDPageTab::CheckPage(int) { return m_pages[m_nCurrent]->CheckPage(); }

// ---- the dialog --------------------------------------------------------------------

CLoginHLDTradeDlg::CLoginHLDTradeDlg(CMgrVT* mgr, CWnd* pParent) : CLoginTrade2Dlg(mgr, pParent) {}

CLoginHLDTradeDlg::~CLoginHLDTradeDlg() = default;

void CLoginHLDTradeDlg::DoDataExchange(CDataExchange* pDX) {
    CLoginTrade2Dlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_TAB, m_tab);
}

BOOL CLoginHLDTradeDlg::OnInitDialog() {
    const BOOL focusDefault = CLoginTrade2Dlg::OnInitDialog();
    if (!GetSafeHwnd() || !m_tab.GetSafeHwnd())
        return focusDefault;
    // The pages take the place of the id and password area.
    for (const IdType& t : kIdTypes)
        for (UINT id : {t.radio, t.edit, t.label})
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    for (UINT id : {1151u, 6531u, 6532u, 6534u, 1198u, 1200u, 1184u, 1185u, static_cast<UINT>(IDC_AREA)})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);
    // The password label of the area is the static right before 6534.
    if (CWnd* pw = GetDlgItem(IDC_PASSWORD))
        if (CWnd* label = pw->GetWindow(GW_HWNDPREV))
            label->ShowWindow(SW_HIDE);
    CTradeLoginSettings* t = GetUserSettingStore() ? &GetUserSettingStore()->TradeLogin() : nullptr;
    m_tab.ShowWindow(SW_SHOW);
    m_tab.CreatePages(m_pConfig, t && t->TradeMethod == kKindPro ? 1 : 0);
    SetResize(IDC_PAGE_TAB, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_MSG_AREA, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    return TRUE;
}

BOOL CLoginHLDTradeDlg::PreCheck() { return m_tab.CheckPage(m_nService); }

BOOL CLoginHLDTradeDlg::ValidateAndSave() { return m_tab.SavePage(); }

void CLoginHLDTradeDlg::ResetPassword() {
    if (CLoginHLDPage* page = m_tab.GetCurrent())
        page->ResetPassword();
}
