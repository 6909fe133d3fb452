// The certificate setting of a login UID of the multi-account store, and
// the trade connection manager's operation that runs it.
#include "trade/connection/certsettingdlg.h"

#include "qvlog/qvlog.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt.h"
#include "win32/afxdlgs.h"
#include "win32/winbase.h"

#include <algorithm>

namespace {

CQVLog g_certLog("CCertSettingDlg");
constexpr int kCertLogAccount = 64;
// The file types of the certificate file dialog.
constexpr UINT kStrCertFileFilter = 63675;

UINT CertMethodButton(int method) {
    switch (method) {
    case 1: return CCertSettingDlg::IDC_METHOD1;
    case 2: return CCertSettingDlg::IDC_METHOD2;
    default: return CCertSettingDlg::IDC_METHOD0;
    }
}

CString CertCurrentFolder() {
    char buffer[MAX_PATH] = {};
    const DWORD n = ::GetCurrentDirectory(sizeof buffer, buffer);
    return n > 0 && n < sizeof buffer ? CString(buffer) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CCertSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CCertSettingDlg, CDialog)
    ON_COMMAND(CCertSettingDlg::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CCertSettingDlg::CCertSettingDlg(const CString& uid, const CString& keyPath, const CString& password, int method,
                                 CWnd* pParent)
    : CDialog(kCertSettingDlgTemplate, pParent), m_strUID(uid), m_strKeyPath(keyPath), m_strPassword(password),
      m_nMethod(method) {}

CCertSettingDlg::~CCertSettingDlg() { m_strPassword.Empty(); }

BOOL CCertSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UID, m_strUID);
    SetDlgItemText(IDC_PATH, m_strKeyPath.IsEmpty() ? CertCurrentFolder() : m_strKeyPath);
    SetDlgItemText(IDC_PASSWORD, m_strPassword);
    CheckRadioButton(IDC_METHOD0, IDC_METHOD2, static_cast<int>(CertMethodButton(m_nMethod)));
    if (CWnd* path = GetDlgItem(IDC_PATH)) {
        path->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void CCertSettingDlg::OnBrowse() {
    CString current;
    GetDlgItemText(IDC_PATH, current);
    CString filter;
    filter.LoadString(kStrCertFileFilter);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter, this);
    // Start where the current file is, or in the folder the box names.
    CString folder = current;
    if (const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
        slash > 0 && ::GetFileAttributes(folder) != INVALID_FILE_ATTRIBUTES &&
        !(::GetFileAttributes(folder) & FILE_ATTRIBUTE_DIRECTORY))
        folder = folder.Left(slash);
    dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_PATH, dlg.GetPathName());
}

void CCertSettingDlg::OnOK() {
    GetDlgItemText(IDC_UID, m_strUID);
    GetDlgItemText(IDC_PATH, m_strKeyPath);
    m_strKeyPath.Trim();
    GetDlgItemText(IDC_PASSWORD, m_strPassword);
    switch (GetCheckedRadioButton(IDC_METHOD0, IDC_METHOD2)) {
    case IDC_METHOD1: m_nMethod = 1; break;
    case IDC_METHOD2: m_nMethod = 2; break;
    default: m_nMethod = 0; break;
    }
    CDialog::OnOK();
}

// ---- the trade connection manager's operation -----------------------------------------

int CMgrVT::SetUIDCertificate(const CString& uid, int accountType, CWnd* pOwner) {
    CAccountMgr* store = GetAccountMgr();
    CUIDItem* item = store && !uid.IsEmpty() ? store->FindUIDItem(uid) : nullptr;
    if (!item)
        return 0;
    CUIDCertInfo& cert = item->GetCertInfo();
    CCertSettingDlg dlg(item->GetID(), cert.m_strKeyPath, cert.m_strPassword, cert.m_nCaMethod, pOwner);
    if (dlg.DoModal() != IDOK)
        return 0;
    // The folder the path box starts in names no certificate file.
    CString keyPath = dlg.GetKeyPath();
    if (const DWORD attributes = keyPath.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributes(keyPath);
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        keyPath.Empty();
    const BOOL changed = keyPath != cert.m_strKeyPath || dlg.GetPassword() != cert.m_strPassword ||
                         dlg.GetMethod() != cert.m_nCaMethod;
    if (!changed)
        return 0;
    cert.m_strUID = item->GetID();
    cert.m_strKeyPath = keyPath;
    cert.m_strPassword = dlg.GetPassword();
    cert.m_nCaMethod = static_cast<short>(dlg.GetMethod());
    g_certLog.Write(kCertLogAccount, "Multi Account - SetUIDCertificate(): UID %s market %d method %d",
                    item->GetID().GetString(), accountType, dlg.GetMethod());
    return 1;
}
