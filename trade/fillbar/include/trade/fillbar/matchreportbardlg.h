#pragma once
// The fill-report bar's settings dialog (template 341): the accounts the
// bar lists, the report kinds, the number of lines and the fonts. An
// account enters the list only after its query password was verified at
// the account-query service; the password is sent and then wiped, never
// kept. The dialog edits its own copy of the settings; the main frame
// copies them in before and takes them back after OK.
#include "qvquery/torapi.h"
#include "trade/fillbar/matchreportbardata.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>

class CQVIconButton;

class CMatchReportBarDlg : public CDialog {
    DECLARE_DYNAMIC(CMatchReportBarDlg)
public:
    enum : UINT { kTemplate = 341 };
    enum : int {
        kAccountList = 1225, kAccountEdit = 1121, kPasswordEdit = 1122, kAddButton = 1101, kDeleteButton = 1102,
        kKind1Box = 1198, kKind2Box = 1199, kRowsCombo = 1275, kFontSizeCombo = 1276, kTextFaceCombo = 1277,
        kDigitFaceCombo = 1278,
    };
    static constexpr int kAccountLength = 7;
    static constexpr int kPasswordLength = 10;

    CMatchReportBarDlg();
    ~CMatchReportBarDlg() override;

    CMatchReportBarData& GetSettings() { return m_settings; }
    BOOL IsVerifying() const { return m_pending; }
    DWORD GetRequestHandle() const { return m_request; }
    CListCtrl& GetAccountList() { return m_list; }

    // "123" -> "0000123": an all-digit account whose value is not 0 becomes
    // its 7-digit form; any other text stays as typed.
    static CString NormalizeAccountText(const CString& text);
    void OnAddAccount();
    void OnDeleteAccount();
    // The verification's answer (1154, relayed by the stock manager).
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The list from the copy's accounts, leaving out those the account
    // filter does not allow.
    void InitListData();
    void UpdateDeleteButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnListClick(NMHDR* nm, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void EndVerification();
    int SelectedItem() const;

    CListCtrl m_list;
    CEdit m_account;
    CEdit m_password;
    CComboBox m_rows;
    CComboBox m_fontSize;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    std::unique_ptr<CQVIconButton> m_add;
    std::unique_ptr<CQVIconButton> m_delete;
    CMatchReportBarData m_settings;
    BOOL m_pending = FALSE;
    TORParamVerify m_verify{};
    DWORD m_request = 0;
};
