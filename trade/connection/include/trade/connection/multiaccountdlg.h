#pragma once
// The multi-account dialog (template 9762): every trading account of the
// active trading service's main login UID and of the further UIDs of the
// multi-account store, one default account ticked per market (stock, futures
// and options, Hong Kong), removal of further UIDs, the account setting
// dialog to add UIDs and, when the store was written without its digest, the
// password check (template 9765) in place of adding. A confirmed change saves
// the store and logs the terminal out and in again.
#include "kit/xtpreportrecord.h"
#include "win32/dlg.h"

#include <memory>
#include <vector>

class CAccountMgr;
class CDatReportCtrl;
class CMgrVT2;

inline constexpr UINT kMultiAccountDlgTemplate = 9762;
inline constexpr UINT kMultiAccountVerifyDlgTemplate = 9765;

// The values of one row: the UID and name (on the first row of a UID only),
// whether the account is its market's default, the market text, the account
// id and whether the row carries the removal button.
class CMultiData : public CXTPReportRecord {
    DECLARE_DYNAMIC(CMultiData)
public:
    CMultiData(const CString& uid, const CString& name, int isDefault, const CString& market, const CString& account,
               int removable);

    CString m_strUID;
    CString m_strName;
    int m_nDefault;
    CString m_strMarket;
    CString m_strAccount;
    int m_nRemovable;
};

// The row as shown: UID, name, the default check box, market, account id
// and, on the first row of a further UID, its removal button.
class CMultiAccountRecord : public CMultiData {
    DECLARE_DYNAMIC(CMultiAccountRecord)
public:
    enum : int { kColUID = 0, kColName, kColDefault, kColMarket, kColAccount, kColRemove, kColCount };
    static constexpr int kActionRemove = 6902;

    CMultiAccountRecord(const CString& uid, const CString& name, int isDefault, const CString& market,
                        const CString& account, int removable);
    BOOL IsTicked() const;
    void SetTicked(BOOL ticked);
};

class CMultiAccountDlg : public CDialog {
    DECLARE_DYNAMIC(CMultiAccountDlg)
public:
    enum : UINT { IDC_ADD = 1101, IDC_VERIFY = 1102, IDC_REPORT = 1152, IDC_HINT = 1201 };

    explicit CMultiAccountDlg(CMgrVT2* pMgr, CWnd* pParent = nullptr);
    ~CMultiAccountDlg() override;

    CDatReportCtrl* GetReport() const { return m_pReport.get(); }
    int GetRowCount() const;
    CMultiAccountRecord* GetRow(int index) const;
    BOOL IsChanged() const { return m_bChanged; }
    // The removal button of a row (what the grid's button notification does).
    void RemoveUIDOfRow(int index);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnAddButton();
    void OnVerifyButton();
    void OnRowAction(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void BuildColumns();
    void FillRows();
    // OK's checks and saving; FALSE when a message stopped it.
    BOOL Confirm();
    // Ends the dialog and has the frame manager log the terminal in again.
    void Relogin();

    CMgrVT2* m_pMgr;
    CAccountMgr* m_pStore = nullptr;
    std::unique_ptr<CDatReportCtrl> m_pReport;
    CString m_strDefStock;
    CString m_strDefFutOpt;
    CString m_strDefHK;
    std::vector<CString> m_removed;
    BOOL m_bChanged = FALSE;
    BOOL m_bClosing = FALSE;
};

// The password check of a store written without its digest: up to three of
// the UIDs read from the file (never the first), each with its password box.
// Three failed checks in a row, over one run or several, end it unverified.
class CMultiAccountVerifyDlg : public CDialog {
    DECLARE_DYNAMIC(CMultiAccountVerifyDlg)
public:
    enum : UINT { IDC_UID_FIRST = 651, IDC_PWD_FIRST = 1121 };
    static constexpr int kMaxAsked = 3;
    static constexpr DWORD kMaxFailures = 3;

    explicit CMultiAccountVerifyDlg(CAccountMgr* pStore, CWnd* pParent = nullptr);

    BOOL IsVerified() const { return m_bVerified; }
    // The store positions asked for, in order.
    const std::vector<int>& GetAsked() const { return m_asked; }

    // The failure count of the registry ("Settings", "MultiAccountError").
    static DWORD GetFailureCount();
    static void SetFailureCount(DWORD count);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CAccountMgr* m_pStore;
    std::vector<int> m_asked;
    CString m_strError;
    BOOL m_bVerified = FALSE;
    BOOL m_bClosing = FALSE;
};

// Command 11075 of the main frames: runs the multi-account dialog over the
// active trading service's store; tells why when that service is not logged
// in. Returns the dialog's result (0 when it did not open).
int RunMultiAccountDialog(CMgrVT2* pMgr, CWnd* pOwner);
