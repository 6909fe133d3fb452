#pragma once
// The login window: user id, password, the login server (or a typed IP
// address when the list has no primary server), remember password, a status
// line, and the connection settings button. It starts the login through the
// login manager, receives the login result itself (message 1134), retries and
// fails over to the backup servers, and finishes the login.
#include "kit/xtbutton.h"
#include "kit/xtcontrols.h"
#include "kit/xtresize.h"

class CUserSettings;

class MgrQvs;

// Data-set refresh finished: wParam 1 success, 0 failure, 2 progress.
inline constexpr UINT WM_DATASET_REFRESHED = 1447;

class CLoginDlg : public CXTResizeDialog {
public:
    enum { IDD = 371 };
    explicit CLoginDlg(CWnd* pParent = nullptr);
    ~CLoginDlg() override;

    // Set by the login manager before the dialog runs.
    CString m_strUserID;
    CString m_strPassword;

    // The result code of the last login answer (-1 before any).
    long GetLastResult() const { return m_nLastResult; }
    int GetEntryCount() const { return m_nEntryCount; }
    int GetBackupLeft() const { return m_nBackupLeft; }
    int GetAttemptsLeft() const { return m_nAttemptsLeft; }
    BOOL IsStopped() const { return m_bStopped; }
    // The status line's text.
    CString GetStatusText() const;

    // TRUE while a login dialog is open.
    static BOOL IsOpen() { return s_nOpen > 0; }

    // Fills the server list and selects the current server.
    void FillServerList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnDestroy();
    void OnConnSettings();
    void OnSelChangeServer();
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDataSetRefreshed(WPARAM wParam, LPARAM lParam);

    // Idle (waiting for input) or busy (a login request is out).
    void SetBusy(BOOL busy);
    void SetStatus(const CString& text);
    // Re-selects the server from the combo box (or the next backup).
    void ReselectServer();
    // Checks the server (or the typed address) before a login; FALSE with a
    // message when it cannot be used.
    BOOL ValidateHost();
    void Finish();
    // The manual-real-time flag recomputed, then the quote service connects.
    void ConnectQuotes(CUserSettings* settings);

    DECLARE_MESSAGE_MAP()

private:
    MgrQvs* Mgr() const;

    CXTFlatComboBox m_cbServer;
    CXTButton m_btnOK;
    CXTButton m_btnCancel;
    CXTButton m_btnSettings;
    int m_nEntryCount = 0;
    int m_nBackupLeft = 0;
    int m_nAttemptsLeft = 1;
    long m_nLastResult = -1;
    BOOL m_bStopped = FALSE;
    BOOL m_bReselect = FALSE;
    HICON m_hIcon = nullptr;
    static inline int s_nOpen = 0;
};
