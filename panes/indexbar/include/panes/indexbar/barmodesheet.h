#pragma once
// The index bar pane's settings dialog (mode 2): one page (dialog 304) on a
// working copy of the pane's CBarModeData. The user composes the bars the
// pane offers (BarID, in order) from six categories, ticks the bars it draws
// (Select), and chooses the title switch and the font. A two-list chooser:
// available 1225, chosen check list 1226, add 1101, remove 1102, up 1103,
// down 1104. Written when applied; no bar, or no ticked bar, refuses.
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modesheet.h"

#include <memory>

class CBarItemPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 304;
    CBarItemPage() : CModePropertyPage(kTemplate) {}
    ~CBarItemPage() override;

    // The category of a bar id (-1 when none holds it) and a bar's text.
    static int CategoryOf(UINT id);
    static CString BarText(UINT id);

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetCategory() { return m_category; }
    CListBox& GetAvailable() { return m_available; }
    CCheckListBox& GetChosen() { return m_chosen; }
    CComboBox& GetSizeCombo() { return m_size; }

    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnCategoryChanged();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnAvailableChanged();
    void OnChosenChanged();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CBarModeData* Record() const;
    void FillAvailable(int category);
    void Refill();
    void ApplyMoveRule(int index);
    void ApplyAddRemoveRule();
    void Move(int delta);
    static int Find(CListBox& list, const CString& text);

    CButton m_add;
    CButton m_remove;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CComboBox m_category;
    CComboBox m_size;
    CListBox m_available;
    CCheckListBox m_chosen;
    CButton m_title;
    std::unique_ptr<CQVToolTip> m_tips;
    CUIntArray m_barIDs;
    CUIntArray m_select;
    CComboBox m_textFace;
    CComboBox m_digitFace;
};

class CBarModeSheet : public CModePropertySheet {
public:
    explicit CBarModeSheet(CWnd* pane);
    ~CBarModeSheet() override;

    CBarModeData& GetRecord() { return m_record; }
    CBarItemPage& GetItemPage() { return m_page; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

private:
    CBarModeData m_record;
    CBarItemPage m_page;
};
