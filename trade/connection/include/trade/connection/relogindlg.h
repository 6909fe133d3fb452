#pragma once
// The dialogs that log the active trading service in again under another of
// the customer's accounts while the program runs (the main frame's 交易 menu,
// through CMgrVT2::LoginOtherAccount and LoginOtherAccountPrompt):
// - RAZReLoginDlg (template 25161): the account kind (stock or futures and
//   options), the branch of that kind, the account number and its password;
// - CFutOptPassDlg (template 11068): the customer's ID, fixed, and the
//   futures and options password.
// Each stores what was typed in the user settings, logs the service in again
// (CMgrVT2::ReloginService) and ends with IDOK when that succeeds; a failure
// shows the manager's last error and keeps the dialog open. Cancel during
// the login's wait aborts the wait.
#include "win32/ctrl.h"
#include "win32/dlg.h"

class CMgrVT2;
class ITSConfig;
struct VTP_BRANCH_INFO;

inline constexpr UINT kReLoginDlgTemplate = 25161;
inline constexpr UINT kFutOptPassDlgTemplate = 11068;
inline constexpr UINT kUIDPassDlgTemplate = 233;

class RAZReLoginDlg : public CDialog {
public:
    enum : UINT {
        IDC_ACCOUNT = 1121,
        IDC_PASSWORD = 1122,
        IDC_KIND = 1275,
        IDC_BRANCH = 1276,
    };
    // The kinds of the kind box (its items' data).
    static constexpr int kKindStock = 2;
    static constexpr int kKindFutOpt = 4;

    RAZReLoginDlg(CMgrVT2* mgr, CWnd* pParent = nullptr);
    ~RAZReLoginDlg() override;

    // Before DoModal: the service's index, configuration (one reference is
    // taken) and id.
    void SetService(int index, ITSConfig* config, const CString& serviceId);

    // The account number as it is sent: "0" put in front up to 7 characters.
    static CString PadAccount(const CString& number);
    // The market letters of the branches of a kind ("S", "F"; empty for any
    // other kind).
    static const char* MarketOfKind(int kind);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnKindChange();
    DECLARE_MESSAGE_MAP()

private:
    // Fills the branch box with the branches of the selected kind.
    void FillBranches();
    int SelectedKind() const;
    // The branch record of the branch box's selection; FALSE when none can
    // be read.
    BOOL SelectedBranch(VTP_BRANCH_INFO* branch) const;
    // TRUE when the current UID of service 0 already holds `tradeId`.
    static BOOL IsHeldAccount(CMgrVT2* mgr, const CString& tradeId);

    CComboBox m_cbBranch;
    CComboBox m_cbKind;
    CEdit m_editAccount;
    CButton m_btnCancel;
    CButton m_btnOK;
    CEdit m_editPassword;
    CString m_strSpare;
    CString m_strServiceID;
    ITSConfig* m_pConfig = nullptr;
    int m_bLoginRequested = 0;
    int m_nServiceIndex = 0;
    CMgrVT2* m_pMgr = nullptr;
};

class CFutOptPassDlg : public CDialog {
public:
    enum : UINT {
        IDC_ID = 1121,
        IDC_PASSWORD = 1122,
        IDC_KEEP = 1198,
    };

    CFutOptPassDlg(CMgrVT2* mgr, CWnd* pParent = nullptr);

    void SetLoginID(const CString& id) { m_strID = id; }
    void SetServiceID(const CString& id) { m_strServiceID = id; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Dragged while minimised, the dialog shows the program's icon.
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_editID;
    CEdit m_editPassword;
    CString m_strID;
    CString m_strServiceID;
    HICON m_hIcon = nullptr;
    int m_bLoginRequested = 0;
    CMgrVT2* m_pMgr = nullptr;
};

// The password prompt of a further login ID of the customer that is logged
// in without a stored password (CMgrVT2::ConnectUID): shows the ID and asks
// its password. OK closes only with a password typed; the caller tries the
// login and asks again after a refusal. The password is kept only in this
// object until the caller has used it.
class CUIDPassDlg : public CDialog {
public:
    enum : UINT {
        IDC_UID = 1151,
        IDC_PASSWORD = 1121,
    };

    explicit CUIDPassDlg(CWnd* pParent = nullptr);
    ~CUIDPassDlg() override;

    void SetUID(const CString& uid) { m_strUID = uid; }
    // After IDOK: the password typed.
    const CString& GetPassword() const { return m_strPassword; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strUID;
    CString m_strPassword;
};
