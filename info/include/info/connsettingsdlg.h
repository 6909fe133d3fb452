#pragma once
// The connection settings dialog: how the real-time quote connection reaches
// the servers, automatically (1180) or over HTTP (1181) with pulling or
// streaming chosen in the HTTP option dialog (button 740). It edits a copy of
// the session settings' proxy record; the proxy values it does not show are
// carried through unchanged.
#include "win32/afxwin.h"
#include "win32/dlg.h"

class CProxySettings;
class CUserSettings;

// The HTTP option dialog: pulling (1178, option 0) or streaming (1179, option 1).
class CHttpOptionDlg : public CDialog {
public:
    enum { IDD = 361 };
    explicit CHttpOptionDlg(CWnd* pParent = nullptr);
    int m_nOption = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CConnSettingsDlg : public CDialog {
public:
    enum { IDD = 355 };
    explicit CConnSettingsDlg(CWnd* pParent = nullptr);

    // Takes the values of a proxy record.
    void SetValues(const CProxySettings& proxy);
    // Gives the values back as a proxy record, and sets the session settings'
    // manual-real-time flag (when given) to 1 in HTTP mode, else 0.
    void GetValues(CProxySettings& proxy, CUserSettings* pSettings = nullptr) const;

    // Runs the dialog on the session settings' proxy record; on OK stores the
    // record in the session settings and saves it. TRUE on OK.
    static BOOL EditSessionSettings(CWnd* pParent, CUserSettings* pSettings);

    int m_nManualProxy = 0;
    CString m_strProxyHost;
    int m_nProxyPort = 8080;
    int m_nProxyAuth = 0;
    CString m_strProxyUser;
    CString m_strProxyPassword;
    int m_nHttpMode = 0;
    int m_nHttpOption = 0;  // 0 pulling, 1 streaming

    // The server the HTTP connection reaches (shown in 1182); none by default.
    void SetServer(const CString& host, int port) {
        m_strServer = host;
        m_nServerPort = port;
    }
    CString m_strServer;
    int m_nServerPort = 0;

protected:
    BOOL OnInitDialog() override;
    void OnAuto();
    void OnHttp();
    void OnHttpOption();

    DECLARE_MESSAGE_MAP()
};
