#pragma once
// The option T-quote pane's settings dialog (mode 6): a working copy of the
// pane's COptionModeData edited by two pages.
// - Series page (dialog 311): the option series in three cascading steps
//   (group of the exchanges the login may see, series, contract), the
//   arrangement (by month or by strike), what is shown (both sides, calls,
//   puts, the spread view), strike order, field layout, the quote strip and
//   arbitrage switches, page rotation with its cycle and the font. Every
//   choice but the cycle and the faces goes into the copy at once.
// - Column page (dialog 312): the quote fields shown as columns, in order (a
//   two-list chooser whose chosen list always ends with a blank entry that
//   stands for "after the last column"). Written when applied.
// Alt+D shows the series page, Alt+Q the column page.
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/option/optionmodedata.h"

#include <memory>

class COptionSeriesPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 311;
    COptionSeriesPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetGroupCombo() { return m_group; }
    CComboBox& GetSeriesCombo() { return m_series; }
    CComboBox& GetContractCombo() { return m_contract; }
    CComboBox& GetSizeCombo() { return m_size; }
    CQVSpinBox& GetCycleSpin() { return m_cycle; }
    // The group keys, series and contract symbol ids the combos offer.
    const CStringArray& GetGroupKeys() const { return m_groupKeys; }
    const CStringArray& GetSeriesValues() const { return m_seriesValues; }
    const CStringArray& GetContractIds() const { return m_contractIds; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnSizeChanged();
    void OnGroupChanged();
    void OnSeriesChanged();
    void OnContractChanged();
    void OnCycleClicked();
    void OnTypeClicked();
    void OnShowTypeClicked();
    void OnPriceSortClicked();
    void OnFieldTypeClicked();
    void OnShowQuoteClicked();
    void OnArbitrageClicked();
    DECLARE_MESSAGE_MAP()

private:
    COptionModeData* Record() const;
    // The three levels of the cascade: each fills its combo and selects the
    // entry of the record's product row (entry 0 when none matches).
    void FillGroups();
    void FillSeries();
    void FillContracts();
    void ComposeGroupInfo();
    // ShowType 4 (the spread view) greys the switches it does not use;
    // arbitrage only goes with both sides shown.
    void EnableByShowType(int showType);
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

    CComboBox m_size;
    CComboBox m_group;
    CComboBox m_series;
    CComboBox m_contract;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CStringArray m_row;          // the option table row of the record's contract
    CStringArray m_groupKeys;
    CStringArray m_seriesValues;
    CStringArray m_contractIds;
    CQVSpinBox m_cycle;
    int m_cycleValue = 3;
};

class COptionColumnPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 312;
    // The quote fields offered, in this order.
    static constexpr UINT kOfferedFields[] = {49,  50,  48,  78,  79,  51,  52,  101, 102, 8,   9,   7,
                                              6,   77,  80,  37,  38,  39,  114, 151, 141, 147, 143, 137,
                                              138, 139, 140, 144, 142, 266, 267, 148, 145, 146, 272, 273};
    // Item data of the blank last entry of the chosen list.
    static constexpr DWORD_PTR kEndMarker = static_cast<DWORD_PTR>(-1);

    COptionColumnPage() : CModePropertyPage(kTemplate) {}
    ~COptionColumnPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CListBox& GetAvailable() { return m_available; }
    CListBox& GetChosen() { return m_chosen; }
    CButton& GetAddButton() { return m_add; }
    CButton& GetRemoveButton() { return m_remove; }
    CQVIconButton& GetUpButton() { return m_up; }
    CQVIconButton& GetDownButton() { return m_down; }
    CQVToolTip* GetToolTip() { return m_tip.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnChosenChanged();
    void OnAvailableChanged();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    COptionModeData* Record() const;
    void FillAvailable();
    // Takes the chosen texts out of the available list, selects the first
    // available entry (and the first chosen one when none is), then the
    // add/remove rule.
    void DropChosenFromAvailable();
    void ApplyMoveRule(int index);
    void ApplyAddRemoveRule();
    void Move(int delta);
    BOOL IsMarker(int index) const;
    // The first entry whose whole text equals `text`, any case; -1 for none.
    static int FindExact(CListBox& list, const CString& text);

    CButton m_add;
    CButton m_remove;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CListBox m_available;
    CListBox m_chosen;
    std::unique_ptr<CQVToolTip> m_tip;
    CUIntArray m_ids;
};

class COptionModeSheet : public CModePropertySheet {
public:
    explicit COptionModeSheet(CWnd* pane);
    ~COptionModeSheet() override;

    COptionModeData& GetRecord() { return m_record; }
    COptionSeriesPage& GetSeriesPage() { return m_seriesPage; }
    COptionColumnPage& GetColumnPage() { return m_columnPage; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    // The stored default also drops the pane's own column widths, first
    // column and scroll row.
    BOOL OnSaveAsDefault() override;

protected:
    void OnSelectPage(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    COptionModeData m_record;
    COptionSeriesPage m_seriesPage;
    COptionColumnPage m_columnPage;
    CButton m_pageKeys[2];
};
