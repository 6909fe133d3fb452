#pragma once
// The news bar's settings dialog (template 336): how many headline rows the
// bar shows (3 to 10), its font, and which providers and categories pass,
// each choice behind a filter switch. The dialog edits its own copy of the
// settings; the caller copies them in before and takes them back after OK.
// OK refuses a switched-on filter without a checked provider (43513) or
// category (43514).
#include "info/checktreectrl.h"
#include "info/newsbarmodedata.h"
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"
#include "win32/dlg.h"

#include <vector>

class CNewsBarSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CNewsBarSettingDlg)
public:
    enum : UINT { kTemplate = 336 };
    enum : int {
        kRowsCombo = 1275, kFontSizeCombo = 1276, kFaceCombo = 1277,
        kProviderTree = 1225, kCategoryTree = 1226, kProviderBox = 1198, kCategoryBox = 1199,
    };
    CNewsBarSettingDlg();
    ~CNewsBarSettingDlg() override;

    CNewsBarModeData& GetSettings() { return m_settings; }
    CCheckTreeCtrl& GetProviderTree() { return m_providers; }
    CCheckTreeCtrl& GetCategoryTree() { return m_categories; }
    // The record key of a tree item (provider or category code).
    CString ItemKey(const CCheckTreeCtrl& tree, HTREEITEM item) const;
    // Fills every control from the news service and the settings copy.
    void Refresh();
    // Reads the controls into the settings copy; FALSE (with the message
    // shown) when a switched-on filter has nothing checked.
    BOOL Collect();
    // The providers and categories the trees offer (filled from the news
    // service by Refresh), and the trees built again from them.
    CNewsFilterList& GetFilterList() { return m_filter; }
    void FillTrees() {
        FillProviderTree();
        FillCategoryTree();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnProviderFilter();
    void OnCategoryFilter();
    LRESULT OnTreeCheckChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillProviderTree();
    void FillCategoryTree();
    void CheckByKey(CCheckTreeCtrl& tree, const CString& key);
    void FreeRecords();

    CComboBox m_rows;
    CComboBox m_fontSize;
    CComboBox m_face;
    CCheckTreeCtrl m_providers;
    CCheckTreeCtrl m_categories;
    CNewsFilterList m_filter;
    std::vector<NewsProviderRecord> m_providerRecords;
    std::vector<NewsCategoryRecord> m_categoryRecords;
    CNewsBarModeData m_settings;
};
