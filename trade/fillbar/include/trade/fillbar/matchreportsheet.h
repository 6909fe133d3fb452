#pragma once
// The fill-report pane's settings dialog (mode 14): a working copy of the
// pane's CMatchReportModeData edited by two pages.
// - Display page (dialog 328): the list (1178) or the scrolling strip (1179)
//   with its speed (1275, enabled only for the strip), the fonts (size 1276,
//   text face 1277, digit face 1278), the title line (1198) and the account
//   kinds whose fills are shown (1199 kind 1, 1200 kind 2; none checked reads
//   back as both). It never refuses.
// - Account page (dialog 329): the accounts whose fills the pane shows. An
//   account enters the list only after the account-query service verified
//   its query password; the password goes from its field into the request
//   and both are wiped as soon as the request is sent. On apply the list is
//   stored under the branch of the current account-query login.
// Alt+G shows the display page, Alt+I the account page.
#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/modesheet.h"
#include "qvquery/torapi.h"
#include "win32/ctrl.h"

#include <memory>

class CQVIconButton;

class CMatchReportDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 328;
    enum : int {
        kListRadio = 1178, kStripRadio = 1179, kSpeedCombo = 1275, kSizeCombo = 1276, kTextFaceCombo = 1277,
        kDigitFaceCombo = 1278, kTitleBox = 1198, kKind1Box = 1199, kKind2Box = 1200,
    };
    CMatchReportDisplayPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetSpeedCombo() { return m_speed; }
    CComboBox& GetSizeCombo() { return m_size; }
    CComboBox& GetTextFaceCombo() { return m_textFace; }
    CComboBox& GetDigitFaceCombo() { return m_digitFace; }
    void OnListType();
    void OnStripType();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMatchReportModeData* Record() const;
    void ShowShowType();
    void ShowSpeed();
    void ShowFonts();
    void ShowKinds();
    void StoreShowType();
    void StoreSpeed();
    void StoreFonts();
    void StoreKinds();

    CComboBox m_speed;
    CComboBox m_size;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CUIntArray m_kinds;
};

class CMatchReportAccountPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 329;
    static constexpr int kMaxAccounts = 2000;
    enum : int { kAddButton = 1101, kDeleteButton = 1102, kAccountEdit = 1121, kPasswordEdit = 1122, kAccountList = 1225 };

    CMatchReportAccountPage();
    ~CMatchReportAccountPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CListCtrl& GetAccountList() { return m_list; }
    BOOL IsWaiting() const { return m_waiting; }
    DWORD GetRequestHandle() const { return m_request; }

    void OnAdd();
    void OnDelete();
    // The verification's answer (1154, relayed by the stock manager):
    // wParam the result kind, lParam the request handle.
    LRESULT OnVerifyResult(WPARAM wParam, LPARAM lParam);
    // A verified account joins the list unless it is there already or the
    // list is full.
    void AddAccount(const CString& account);
    // Return in the account or password field, or Alt+A; FALSE when the
    // focus is elsewhere.
    BOOL OnEnterKey();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnDestroy();
    void OnListChanged(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CMatchReportModeData* Record() const;
    void FillList();
    int GetSelectedIndex() const;
    void UpdateDeleteButton();
    void SetInputEnabled(BOOL enable);
    void StartVerify(const CString& account, CString& password);
    void CancelWaiting();

    std::unique_ptr<CQVIconButton> m_add;
    std::unique_ptr<CQVIconButton> m_delete;
    CEdit m_account;
    CEdit m_password;
    CListCtrl m_list;
    TORParamVerify m_verify{};
    DWORD m_request = 0;
    BOOL m_waiting = FALSE;
    BOOL m_registered = FALSE;
};

class CMatchReportModeSheet : public CModePropertySheet {
public:
    explicit CMatchReportModeSheet(CWnd* pane);
    ~CMatchReportModeSheet() override;

    CMatchReportModeData& GetRecord() { return m_record; }
    CModeData* GetModeData() override { return &m_record; }
    CMatchReportDisplayPage& GetDisplayPage() { return m_display; }
    CMatchReportAccountPage& GetAccountPage() { return m_accounts; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnPageAccelerator(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CMatchReportModeData m_record;
    CMatchReportDisplayPage m_display;
    CMatchReportAccountPage m_accounts;
    CButton m_pageKeys[2];
};
