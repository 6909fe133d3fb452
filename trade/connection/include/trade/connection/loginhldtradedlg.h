#pragma once
// The broker's trade login dialog: the trade login dialog with its id and
// password area replaced by a tab of two pages, the normal login (national
// id and trade password, template 516) and the professional login (branch,
// professional id and password, template 517). The page that is current when
// Login is pressed decides the login kind (1 or 16).
#include "trade/connection/logintrade2dlg.h"

class CLoginHLDPage;

// The tab of the pages (control 6945); it owns both pages.
class CLoginHLDPageTab : public CTabCtrl {
public:
    CLoginHLDPageTab();
    ~CLoginHLDPageTab() override;

    // Makes both pages as children of the tab (needs the configuration the
    // professional page reads its branches from).
    BOOL CreatePages(ITSConfig* config, int current);
    CLoginHLDPage* GetPage(int index) const;
    int GetCurrentPage() const { return m_nCurrent; }
    // Hides the current page and shows `index`, focused.
    void SelectPage(int index);
    BOOL SavePage();
    BOOL CheckPage(int index);
    CLoginHLDPage* GetCurrent() const { return m_pages[m_nCurrent]; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PlacePages();
    CLoginHLDPage* m_pages[2] = {};
    int m_nCurrent = 0;
};

// A page of the tab: its login kind's controls. Enter in a field starts the
// login (command 1 of the dialog), Escape closes the dialog.
class CLoginHLDPage : public CDialog {
public:
    CLoginHLDPage(UINT templateId, int kind);
    ~CLoginHLDPage() override;

    void SetConfig(ITSConfig* config);
    int GetKind() const { return m_nKind; }
    // The settings into the fields.
    void LoadPage();
    // Input checks of the login button (messages shown, field focused).
    BOOL CheckPage();
    // The fields into the settings; FALSE with the field concerned focused.
    BOOL SavePage();
    void ResetPassword();

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnRememberID();
    void OnKeepPassword();
    void OnSettleType();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillBranches();
    CWnd* LoginDialog() const;
    int m_nKind;   // 1 normal, 16 professional
    ITSConfig* m_pConfig = nullptr;
    CBalloonEdit m_editPassword;
    CComboBox m_cbBranch;   // the professional page's branches
};

class CLoginHLDTradeDlg : public CLoginTrade2Dlg {
public:
    explicit CLoginHLDTradeDlg(CMgrVT* mgr, CWnd* pParent = nullptr);
    ~CLoginHLDTradeDlg() override;

    CLoginHLDPageTab& GetPageTab() { return m_tab; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreCheck() override;
    BOOL ValidateAndSave() override;
    void ResetPassword() override;

private:
    CLoginHLDPageTab m_tab;
};
