#pragma once
// The user pane's settings dialog (mode 13): one page (dialog 327) on a
// working copy of the pane's CUserPaneModeData: the page's address (stored
// exactly as typed) and whether it shows scroll bars (stored at once).
#include "pages/modes/modesheet.h"
#include "pages/modes/userpanemodedata.h"

class CUserPaneLinkPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 327;
    CUserPaneLinkPage() : CModePropertyPage(kTemplate) {}
    ~CUserPaneLinkPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override { CPropertyPage::OnOK(); }
    BOOL OnApply() override { return ApplyChanges(); }

    CEdit& GetAddressEdit() { return m_address; }
    void OnShowScroll();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CUserPaneModeData* Record() const;

    CEdit m_address;
    CButton m_scroll;
    CString m_addressText;
};

class CUserPaneModeSheet : public CModePropertySheet {
public:
    explicit CUserPaneModeSheet(CWnd* pane);
    ~CUserPaneModeSheet() override;

    CUserPaneModeData& GetRecord() { return m_record; }
    CUserPaneLinkPage& GetLinkPage() { return m_page; }

    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

private:
    CUserPaneModeData m_record;
    CUserPaneLinkPage m_page;
};
