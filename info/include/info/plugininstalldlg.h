#pragma once
// CPluginInstallDlg (dialog 362) downloads one file for a web page (the page
// host's download to the temporary folder) with a progress bar; it ends with
// IDOK when the file has arrived and IDCANCEL when the download failed or was
// cancelled.
//
// Messages: 0x5A8 from the downloader (2 total size, 3 bytes so far, 4 failed,
// 5 finished with the target file).
#include "info/httpdownloader.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

inline constexpr UINT kPluginInstallTemplate = 362;

class CPluginInstallDlg : public CDialog {
public:
    explicit CPluginInstallDlg(CWnd* pParent = nullptr);
    ~CPluginInstallDlg() override;

    void SetTask(const CString& address, const CString& target) {
        m_strAddress = address;
        m_strTarget = target;
    }
    BOOL OnInitDialog() override;
    // "%s: %d%s" of the status text's label (its text before the first ':'
    // when that is not at its start), the percentage and "%"; 0 % while the
    // total is unknown.
    static CString PercentText(const CString& status, DWORD done, DWORD total);
    CAsyncHttpDownloader& GetDownloader() { return m_downloader; }

protected:
    LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
    // Nothing downloaded is run: Enter does not end the dialog.
    void OnOK() override {}
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    CProgressCtrl m_progress;
    CAsyncHttpDownloader m_downloader;
    CString m_strAddress, m_strTarget;
    DWORD m_nTotal = 0;
};
