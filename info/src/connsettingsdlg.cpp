#include "info/connsettingsdlg.h"

#include "info/usersettings.h"
#include "resources/strings.h"

namespace {
constexpr int IDC_RT_AUTO = 1180;
constexpr int IDC_RT_HTTP = 1181;
constexpr int IDC_HTTP_OPTION = 740;
constexpr int IDC_OPTION_PULL = 1178;
constexpr int IDC_OPTION_STREAM = 1179;
constexpr int IDC_SERVER = 1182;
constexpr UINT kStrServerLine = 37291;
} // namespace

// ---- HTTP option ----------------------------------------------------------------------

CHttpOptionDlg::CHttpOptionDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CHttpOptionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_OPTION_PULL, IDC_OPTION_STREAM, m_nOption == 1 ? IDC_OPTION_STREAM : IDC_OPTION_PULL);
    return TRUE;
}

void CHttpOptionDlg::OnOK() {
    m_nOption = IsDlgButtonChecked(IDC_OPTION_STREAM) ? 1 : 0;
    CDialog::OnOK();
}

// ---- connection settings ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CConnSettingsDlg, CDialog)
    ON_BN_CLICKED(IDC_RT_AUTO, OnAuto)
    ON_BN_CLICKED(IDC_RT_HTTP, OnHttp)
    ON_BN_CLICKED(IDC_HTTP_OPTION, OnHttpOption)
END_MESSAGE_MAP()

CConnSettingsDlg::CConnSettingsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CConnSettingsDlg::SetValues(const CProxySettings& p) {
    m_nManualProxy = p.AutoProxy == 0 ? 1 : 0;
    m_strProxyHost = p.ProxyIP;
    m_nProxyPort = p.ProxyPort;
    m_nProxyAuth = p.AuthProxy;
    m_strProxyUser = p.AuthID;
    m_strProxyPassword = p.AuthPwd;
    m_nHttpMode = p.AutoRT == 0 ? 1 : 0;
    m_nHttpOption = p.NonAutoRTOption;
}

void CConnSettingsDlg::GetValues(CProxySettings& p, CUserSettings* pSettings) const {
    p.AutoProxy = m_nManualProxy == 1 ? 0 : 1;
    p.ProxyIP = m_strProxyHost;
    p.ProxyPort = m_nProxyPort;
    p.AuthProxy = m_nProxyAuth;
    p.AuthID = m_strProxyUser;
    p.AuthPwd = m_strProxyPassword;
    p.AutoRT = m_nHttpMode == 1 ? 0 : 1;
    p.NonAutoRTOption = m_nHttpOption;
    if (pSettings)
        pSettings->SetNoRealtime(m_nHttpMode == 1 ? 1 : 0);
}

BOOL CConnSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_RT_AUTO, IDC_RT_HTTP, m_nHttpMode == 1 ? IDC_RT_HTTP : IDC_RT_AUTO);
    if (CWnd* server = GetDlgItem(IDC_SERVER)) {
        CString text;
        if (!m_strServer.IsEmpty())
            text.Format(CStrUtil::LoadResourceString(kStrServerLine).GetString(), m_strServer.GetString(),
                        m_nServerPort);
        server->SetWindowText(text);
    }
    return TRUE;
}

void CConnSettingsDlg::OnAuto() { m_nHttpMode = 0; }
void CConnSettingsDlg::OnHttp() { m_nHttpMode = 1; }

void CConnSettingsDlg::OnHttpOption() {
    CHttpOptionDlg dlg(this);
    dlg.m_nOption = m_nHttpOption;
    if (dlg.DoModal() == IDOK)
        m_nHttpOption = dlg.m_nOption;
}

BOOL CConnSettingsDlg::EditSessionSettings(CWnd* pParent, CUserSettings* pSettings) {
    if (!pSettings)
        return FALSE;
    CProxySettings proxy;
    pSettings->GetProxySettings(proxy);
    CConnSettingsDlg dlg(pParent);
    dlg.SetValues(proxy);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    dlg.GetValues(proxy, pSettings);
    pSettings->SetProxySettings(proxy);
    proxy.LoadSave(FALSE);
    return TRUE;
}
