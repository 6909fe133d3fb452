#pragma once
// The news pane's settings dialog (mode 11): a working copy of the pane's
// CNewsModeData edited by two pages.
// - Display page (dialog 324): headline list (1179), list with the story
//   (1180) or scrolling strip (1178); the strip's speed (1277, enabled only
//   for the strip); the title line (1199); font size (1276) and text face
//   (1275). Read when applied; it never refuses.
// - Filter page (dialog 325): only the news of a watch list's symbols (1200,
//   name 1122, chooser 1102), of the checked providers (1198, tree 1225) or
//   of the checked categories (1199, tree 1226). A provider or category filter
//   with nothing checked refuses with its message and keeps the sheet open on
//   this page.
// Alt+G shows the display page, Alt+R the filter page.
#include "info/checktreectrl.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "pages/modes/modesheet.h"

#include <vector>

class CNewsDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 324;
    CNewsDisplayPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetSpeedCombo() { return m_speed; }
    CComboBox& GetSizeCombo() { return m_size; }
    CComboBox& GetFaceCombo() { return m_face; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Clicks on the three kinds: the speed only for the strip.
    void UpdateSpeedState();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CNewsModeData* Record() const;
    void ShowType();
    void ShowSpeed();
    void ShowFont();
    void StoreType();
    void StoreSpeed();
    void StoreFont();
    void ShowTitleCheck();
    void StoreTitleCheck();

    CButton m_listKind;     // 1179: headline list
    CButton m_storyKind;    // 1180: list with the story window
    CButton m_stripKind;    // 1178: scrolling strip
    CButton m_titleCheck;   // 1199: the title line
    CComboBox m_speed;
    CComboBox m_size;
    CComboBox m_face;
};

class CNewsFilterPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 325;
    CNewsFilterPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnApply() override;

    CCheckTreeCtrl& GetProviderTree() { return m_providers; }
    CCheckTreeCtrl& GetCategoryTree() { return m_categories; }
    const CListID& GetPageListID() const { return m_list; }
    // The providers and categories the trees offer (filled from the news
    // service each time the controls are shown); FillTrees shows them again.
    CNewsFilterList& GetFilterList() { return m_filter; }
    void FillTrees() {
        FillProviderTree();
        FillCategoryTree();
    }
    // The record key of a tree item (provider or category code).
    CString ItemKey(const CCheckTreeCtrl& tree, HTREEITEM item) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChooseList();
    void OnProviderFilter();
    void OnCategoryFilter();
    // The trees' notice: wParam the tree's id, lParam 1 when any top-level
    // item is checked; the tree's switch follows.
    LRESULT OnTreeCheckChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CNewsModeData* Record() const;
    void ShowListFilter();
    void ShowListName(int kind, const CString& name);
    void FillProviderTree();
    void FillCategoryTree();
    // Checks the first item (top level or child) whose key equals `key`, any case.
    void CheckByKey(CCheckTreeCtrl& tree, const CString& key);
    static BOOL AnyTopChecked(const CCheckTreeCtrl& tree);
    void FreeRecordBuffers();

    CCheckTreeCtrl m_providers;
    CCheckTreeCtrl m_categories;
    CNewsFilterList m_filter;
    CListID m_list;
    std::vector<NewsProviderRecord> m_providerRecords;
    std::vector<NewsCategoryRecord> m_categoryRecords;
};

class CNewsModeSheet : public CModePropertySheet {
public:
    explicit CNewsModeSheet(CWnd* pane);
    ~CNewsModeSheet() override;

    CNewsModeData& GetRecord() { return m_record; }
    CNewsDisplayPage& GetDisplayPage() { return m_display; }
    CNewsFilterPage& GetFilterPage() { return m_filter; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnPageAccelerator(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CNewsModeData m_record;
    CNewsDisplayPage m_display;
    CNewsFilterPage m_filter;
    CButton m_pageKeys[2];
};
