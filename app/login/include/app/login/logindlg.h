#pragma once
// The login window: user id, password, the login server (or a typed IP
// address when the list has no primary server), remember password, a status
// line, and the connection settings button. It starts the login through the
// login manager, receives the login result itself (message 1134), retries and
// fails over to the backup servers, and finishes the login. The session
// manager opens it as its ILoginWindow (app/managers/loginwindow.h), made by
// the maker RegisterLoginWindow names.
#include "app/managers/loginwindow.h"
#include "kit/xtbutton.h"
#include "kit/xtcontrols.h"
#include "kit/xtresize.h"

class CUserSettings;

class MgrQvs;

// Data-set refresh finished: wParam 1 success, 0 failure, 2 progress.
inline constexpr UINT WM_DATASET_REFRESHED = 1447;

class CLoginDlg : public CXTResizeDialog, public ILoginWindow {
public:
    enum { IDD = 371 };
    explicit CLoginDlg(CWnd* pParent = nullptr);
    ~CLoginDlg() override;

    // Set by the login manager before the dialog runs.
    CString m_strUserID;
    CString m_strPassword;

    // The result code of the last login answer (-1 before any).
    long GetLastResult() const override { return m_nLastResult; }
    int GetEntryCount() const { return m_nEntryCount; }
    int GetBackupLeft() const { return m_nBackupLeft; }
    int GetAttemptsLeft() const { return m_nAttemptsLeft; }
    BOOL IsStopped() const { return m_bStopped; }
    // The status line's text.
    CString GetStatusText() const;

    // TRUE while a login dialog is open (IsLoginWindowOpen).
    static BOOL IsOpen() { return IsLoginWindowOpen(); }

    // Fills the server list and selects the current server.
    void FillServerList();

    // ---- ILoginWindow: the window as the session manager opens it
    CDialog& GetLoginDialog() override { return *this; }
    void SetLoginUser(const CString& userId, const CString& password) override;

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
};

// Names the login window's maker for the session manager (SetLoginWindowMaker):
// the application calls it at start-up, the tests that open the login
// through the session manager in their set-up. A second call changes nothing.
void RegisterLoginWindow();
