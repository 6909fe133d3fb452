#pragma once
// The sector pane's settings dialog (mode 9): one page editing a working
// copy of the pane's CSectorModeData: the group and sub-group (from the
// classification records), the chart (shown, value type, layout, tabs,
// rotation), the table (shown, eight fields, header, triangles, paging),
// the title and the font. Most choices go into the copy at once; the cycle
// times, fields and faces when the page is applied. A group without
// sub-groups (a national index) turns off the sub-group choice, the last four
// fields, value types 2 and 3 and the rotation.
#include "dizi/qvspinbox.h"
#include "pages/modes/modesheet.h"
#include "panes/sector/sectormodedata.h"
#include "win32/afxcoll.h"

#include <map>
#include <string>
#include <vector>

class CSectorGeneralPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 318;

    CSectorGeneralPage();

    // Group tables from classification records (rows of at least five
    // texts: group name, group id, sub-level marker ("0": no sub-groups),
    // sub-group name, sub-group id).
    void BuildGroupTables(const CArray<CStringArray>& records);
    const std::vector<CString>& GetGroupIds() const { return m_groupIds; }
    const std::vector<CString>& GetSubGroupKeys() const { return m_subKeys; }
    std::vector<CString> GetKeysOfGroup(const CString& groupId) const;
    int IsNationalIndex() const { return m_national; }

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnGroupChanged();
    void OnSubGroupChanged();
    void OnFontSizeChanged();
    void OnTitleClicked();
    void OnTabsClicked();
    void OnTypeClicked();
    void OnLayoutClicked();
    void OnTableClicked();
    void OnChartClicked();
    void OnCycleClicked();
    void OnRotateClicked();
    void OnHeaderClicked();
    void OnUpDownClicked();
    void OnColumnSwitchClicked();
    DECLARE_MESSAGE_MAP()

private:
    CSectorModeData* Record() const;
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    void Enable(UINT id, BOOL on);
    void BuildGroupTablesFromQuotes();
    void FillGroupCombo();
    void FillSubGroupCombo();
    void EnableChartControls(BOOL enable, int national);
    void EnableTableControls(BOOL enable);
    void EnableIndexFields(BOOL enable);
    void ClearIndexOnlyFlags();
    void OnShowChartClicked();

    CComboBox m_subGroup;
    CComboBox m_group;
    CQVSpinBox m_cycleSpin;
    int m_cycleValue = 3;
    CQVSpinBox m_rotateSpin;
    int m_rotateValue = 3;
    CComboBox m_fontSize;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    std::vector<CString> m_groupIds;
    std::vector<CString> m_subKeys;
    int m_national = 0;
    std::map<std::string, std::vector<CString>> m_keysOfGroup;
    std::map<std::string, CString> m_groupNames;
    std::map<std::string, CString> m_subNames;
    std::map<std::string, CString> m_markers;
};

class CSectorModeSheet : public CModePropertySheet {
public:
    explicit CSectorModeSheet(CWnd* pane);
    ~CSectorModeSheet() override;

    CSectorModeData& GetRecord() { return m_record; }
    CSectorGeneralPage& GetGeneralPage() { return m_general; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

private:
    CSectorModeData m_record;
    CSectorGeneralPage m_general;
};
