// The plug-in download dialog (see info/plugininstalldlg.h).
#include "info/plugininstalldlg.h"

namespace {

enum : UINT { IDC_PLUGIN_STATUS = 1151, IDC_PLUGIN_PROGRESS = 1295 };

constexpr UINT kStrDownloadFailed = 36073;
constexpr UINT kStrDownloaded = 36074;

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CPluginInstallDlg, CDialog)
    ON_MESSAGE(WM_DOWNLOAD_PROGRESS, OnDownloadProgress)
END_MESSAGE_MAP()

CPluginInstallDlg::CPluginInstallDlg(CWnd* pParent) : CDialog(kPluginInstallTemplate, pParent) {}

CPluginInstallDlg::~CPluginInstallDlg() { m_downloader.Stop(); }

CString CPluginInstallDlg::PercentText(const CString& status, DWORD done, DWORD total) {
    const int colon = status.Find(':');
    const CString label = colon > 0 ? status.Left(colon) : status;
    const int percent = total ? static_cast<int>(static_cast<unsigned long long>(done) * 100 / total) : 0;
    CString text;
    text.Format("%s: %d%s", label.GetString(), percent, "%");
    return text;
}

BOOL CPluginInstallDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_PLUGIN_PROGRESS, this);
    if (m_progress.GetSafeHwnd())
        m_progress.SetRange32(0, 100);
    if (!m_strAddress.IsEmpty() && !m_strTarget.IsEmpty() && !m_downloader.IsRunning()) {
        m_downloader.SetTask(m_strAddress, m_strTarget, 1);
        m_downloader.SetHeaderRecord(nullptr);
        m_downloader.SetNotifyWindow(GetSafeHwnd());
        m_downloader.OpenSession();
        m_downloader.Start();
    }
    return TRUE;
}

LRESULT CPluginInstallDlg::OnDownloadProgress(WPARAM wParam, LPARAM lParam) {
    CString status;
    GetDlgItemText(IDC_PLUGIN_STATUS, status);
    switch (wParam) {
    case 2:
        m_nTotal = static_cast<DWORD>(lParam);
        if (m_progress.GetSafeHwnd())
            m_progress.SetPos(0);
        SetDlgItemText(IDC_PLUGIN_STATUS, PercentText(status, 0, m_nTotal));
        break;
    case 3: {
        const CString text = PercentText(status, static_cast<DWORD>(lParam), m_nTotal);
        if (m_progress.GetSafeHwnd() && m_nTotal)
            m_progress.SetPos(static_cast<int>(static_cast<unsigned long long>(lParam) * 100 / m_nTotal));
        SetDlgItemText(IDC_PLUGIN_STATUS, text);
        break;
    }
    case 4:
        m_downloader.CloseSession();
        SetDlgItemText(IDC_PLUGIN_STATUS, Text(kStrDownloadFailed));
        EndDialog(IDCANCEL);
        break;
    case 5:
        m_downloader.CloseSession();
        SetDlgItemText(IDC_PLUGIN_STATUS, Text(kStrDownloaded));
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
            cancel->EnableWindow(FALSE);
        EndDialog(IDOK);
        break;
    default:
        break;
    }
    return 0;
}

void CPluginInstallDlg::OnCancel() {
    if (m_downloader.IsRunning()) {
        m_downloader.Stop();
        m_downloader.CloseSession();
    }
    EndDialog(IDCANCEL);
}
