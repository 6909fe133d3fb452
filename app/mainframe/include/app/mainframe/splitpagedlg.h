#pragma once
// The split page view's settings sheet (command 6115): one page on which the
// user picks the symbol list, the number of symbols (N = 2, 3, 4, 6 or 9, by
// five picture buttons), the two sub-chart kinds and the fonts. The sheet
// edits a copy of the view's settings; the view takes it back only on OK.
// Choosing another list or another N starts the view at the list's first
// symbol again. The special variant's page (template 249) has no N buttons.
#include "app/mainframe/splitpageview.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"

#include <memory>

class CQVModeIcon;
class CSplitPageSheet;

class CSplitPagePage : public CPropertyPage {
public:
    CSplitPagePage(CSplitPageSheet* sheet, BOOL special);
    ~CSplitPagePage() override;

    static constexpr UINT kTemplate = 248;
    static constexpr UINT kTemplateSpecial = 249;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The N of the selected picture button (0 when none).
    int GetSelectedCount() const;
    // Selects the button of N (the 2-symbol button for a count not offered)
    // and enables the second sub-chart kind only for N of 2 and 3.
    void SelectCount(int n);
    // The display name of a list id: a user or system list's name, a group's
    // name; "" when none.
    static CString ListDisplayName(const CListID& id);
    const CString& GetListText() const { return m_listText; }

protected:
    void OnPaint();
    void OnDestroy();
    void OnChooseList();
    void OnCountButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowListName();

    CSplitPageSheet* m_pSheet;
    BOOL m_bSpecial;
    CImageList m_images;
    std::unique_ptr<CQVModeIcon> m_icons[5];
    CEdit m_listEdit;
    CComboBox m_subChart1;
    CComboBox m_subChart2;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CComboBox m_fontSize;
    CString m_listText;
    CToolTipCtrl m_tips;
};

class CSplitPageSheet : public CPropertySheet {
public:
    CSplitPageSheet(CWnd* parent, const CSplitPageSettings& settings, BOOL special);
    ~CSplitPageSheet() override;

    BOOL OnInitDialog() override;
    CSplitPageSettings& GetSettings() { return m_settings; }
    CSplitPagePage* GetSettingsPage() const { return m_pPage.get(); }

private:
    CSplitPageSettings m_settings;
    BOOL m_bSpecial;
    CButton m_extra;
    std::unique_ptr<CSplitPagePage> m_pPage;
};
