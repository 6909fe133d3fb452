#pragma once
// The page wizard: a wizard sheet that sets up a pane for one of the modes
// 1 to 16. It holds one settings record per mode, copied from the default
// pane record ("def.xml") when it is given its pane; its first page lets the
// user choose the mode (the chosen type, mode - 1), and the mode's setting
// pages edit that mode's record. Apply copies the record of a mode into the
// pane record, creating the mode's settings there when the pane has none.
#include "win32/afxdlgs.h"

#include <array>
#include <memory>
#include <vector>

class CModeData;
class CPaneRecord;
class CPaneWnd;

inline constexpr int kWizardModeCount = 16;

// A setting page of the wizard: it edits the settings record it is bound to.
class CWizardSettingPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
    void BindModeData(CModeData* data) { m_pModeData = data; }
    CModeData* GetModeData() const { return m_pModeData; }

protected:
    CModeData* m_pModeData = nullptr;
};

class CWizardPropertySheet : public CPropertySheet {
public:
    CWizardPropertySheet(LPCSTR caption, CWnd* parent, UINT firstPage = 0);
    ~CWizardPropertySheet() override;

    // Keeps the pane and fills the records of modes 1 to 16 from the default
    // pane record (fonts back to the defaults).
    void SetPane(CPaneWnd* pane);
    CPaneWnd* GetPane() const { return m_pPane; }
    // The pane record the sheet applies to: the pane's, or one given
    // without a pane window.
    void SetPaneRecord(CPaneRecord* record) { m_pRecord = record; }
    CPaneRecord* GetPaneRecord() const;
    // The record of a mode (1..16); null outside or before SetPane.
    CModeData* GetModeData(int mode) const;
    // Binds a setting page to the record of the current type.
    BOOL BindPage(CWizardSettingPage* page);
    // The chosen type: mode - 1 (0..15).
    int GetChosenType() const { return m_chosenType; }
    void SetChosenType(int type);
    // Copies the record of `mode` into the pane record's settings of that
    // mode (created and added when missing); FALSE for other modes or
    // without a pane record.
    BOOL Apply(int mode);

private:
    CPaneWnd* m_pPane = nullptr;
    CPaneRecord* m_pRecord = nullptr;
    std::array<std::unique_ptr<CModeData>, kWizardModeCount> m_data;
    int m_chosenType = 0;
};

// The common first page: the list of modes the user may choose (modes
// hidden by the menu configuration are left out).
class CWizardPage : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 53800;
    static constexpr int kModeList = 1001;
    CWizardPage();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    // The modes the list offers, in list order.
    const std::vector<int>& GetOfferedModes() const { return m_modes; }

private:
    BOOL TakeChoice();
    std::vector<int> m_modes;
};
