#pragma once
// CMultiAccSetDlg (template 26040): the customer's further login UIDs of the
// active trading service, as the multi-account store keeps them. A UID with
// accounts is listed only when the service holds the certificate record of
// its first account's market; its row has a certificate button unless that
// record says it has none. A UID is
// added only after a verifying login with its password; ticked UIDs are
// deleted (the main UID cannot be ticked), together with the default
// accounts they held. The dialog always ends with OK; IsChanged tells the
// caller whether the store changed.
#include "kit/xtpreportrecord.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"

#include <memory>

class CAccountMgr;
class CDatReportCtrl;
class CMgrVT2;

inline constexpr UINT kMultiAccSetDlgTemplate = 26040;

// One row: a UID, its name, whether its check box may be ticked and whether
// it has a certificate button.
class CMultiAccSetRec : public CXTPReportRecord {
    DECLARE_DYNAMIC(CMultiAccSetRec)
public:
    CMultiAccSetRec(const CString& uid, const CString& name, BOOL selectable, BOOL certButton);
    const CString& GetUID() const { return m_strUID; }
    BOOL IsSelectable() const { return m_bSelectable; }
    BOOL HasCertButton() const { return m_bCertButton; }
    BOOL IsTicked() const;
    void SetTicked(BOOL ticked);

private:
    CString m_strUID;
    BOOL m_bSelectable;
    BOOL m_bCertButton;
};

class CMultiAccSetDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CMultiAccSetDlg)
public:
    enum : UINT { IDC_REPORT = 1152, IDC_PLACE = 665, IDC_ADD = 1101, IDC_DELETE = 1102, IDC_UID = 1121, IDC_PWD = 1122 };

    CMultiAccSetDlg(CMgrVT2* pMgr, CWnd* pParent = nullptr);
    ~CMultiAccSetDlg() override;

    BOOL IsChanged() const { return m_bChanged; }
    CDatReportCtrl* GetReport() const { return m_pReport.get(); }
    int GetRowCount() const;
    CMultiAccSetRec* GetRow(int index) const;
    const CString& GetListedText() const { return m_strListed; }
    // The UID and market kind (VTP_ACC_*, 0 for none) whose certificate
    // button was clicked last; the click opens that UID's certificate
    // setting, and a confirmed change counts as a change of the store.
    const CString& GetCertUID() const { return m_strCertUID; }
    int GetCertKind() const { return m_nCertKind; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnDestroy();
    void OnAddAccount();
    void OnDeleteAccount();
    void OnCertButton(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void BuildColumns();
    void FillRows();
    void UpdateDeleteButton();
    void SetIdle();
    void SetBusy();
    CString ActiveTSID() const;
    void Show(const CString& text, UINT flags);

    CMgrVT2* m_pMgr;
    std::unique_ptr<CDatReportCtrl> m_pReport;
    CString m_strListed;
    CAccountMgr* m_pStore = nullptr;
    BOOL m_bChanged = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bIdle = TRUE;
    CString m_strCertUID;
    int m_nCertKind = 0;
};

// The account setting of the menu: runs the dialog over the active trading
// service's store; when it changed, saves the store, logs the UIDs it added
// in and those it deleted out. Shows why when the service is not logged in.
// Returns the dialog's result (0 when it did not open).
int RunMultiAccountSetting(CMgrVT2* pMgr, CWnd* pOwner);
