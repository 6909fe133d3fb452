#pragma once
// The bid/ask pane's settings dialog (mode 7): a working copy of the pane's
// CBidAskModeData edited by two pages.
// - Display page (dialog 313): chart, tabs and table shown, chart type, line
//   width, rotation with its cycle, the twelve table columns, row interval,
//   data mode, data kind with its four sets, limit-price parts and market.
//   Chart/table/tab/type/market/interval/rotation go into the copy at once;
//   the rest when the page is applied.
// - Chart-list page (dialog 314): the chart kinds offered as tabs, in order
//   and switched on or off (a two-list chooser), the font and the title.
// Alt+J shows the display page, Alt+T the chart-list page.
#include "dizi/qvcombos.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/bidask/bidaskmodedata.h"

#include <memory>

class CBidAskDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 313;
    CBidAskDisplayPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetMarketCombo() { return m_market; }
    CComboBox& GetTypeCombo() { return m_type; }
    CComboBox& GetLineWidthCombo() { return m_lineWidth; }
    CQVSpinBox& GetCycleSpin() { return m_cycle; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnChartOrTable();
    void OnTabClicked();
    void OnTypeChanged();
    void OnMarketChanged();
    void OnFrequency();
    void OnRotate();
    void OnDataMode();
    void OnLimit();
    void OnDataKind();
    void OnSetClicked();
    void OnColumn(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CBidAskModeData* Record() const;
    void FillMarkets(const CString& id);
    void EnableChart(BOOL chart);
    void EnableTable(BOOL table);
    void EnableSets(BOOL sets);
    void ReadSets();
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    void Check(UINT id, BOOL on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
    void Enable(UINT id, BOOL on);

    CComboBox m_type;
    CComboBox m_market;
    CString m_marketSymbols;   // the market entries' symbols joined with ","
    CQVSpinBox m_cycle;
    CQvLineWidthComboBox m_lineWidth;
    int m_spinValue = 5;
    int m_columnCount = 0;
    int m_columns[12] = {};
    int m_dataMode = 1;
    int m_limit = 1;
    int m_dataKind = 0;
    int m_sets[CBidAskModeData::kDataSets] = {};
};

class CBidAskChartListPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 314;
    CBidAskChartListPage() : CModePropertyPage(kTemplate) {}
    ~CBidAskChartListPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    // The name of chart kind 0..9 (string 44030 + kind).
    static CString KindName(UINT kind);

    CListBox& GetAvailable() { return m_available; }
    CCheckListBox& GetChosen() { return m_chosen; }
    CButton& GetAddButton() { return m_add; }
    CButton& GetRemoveButton() { return m_remove; }
    CQVIconButton& GetUpButton() { return m_up; }
    CQVIconButton& GetDownButton() { return m_down; }

    // Move buttons follow the chosen entry at `index`; remove needs entries.
    void UpdateMoveButtons(int index);
    void UpdateAddRemoveButtons();
    // TRUE when the list has a selection, else message 43500.
    BOOL RequireSelection(BOOL chosen);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnChosenChanged();
    void OnSizeChanged();
    void OnTitleClicked();
    DECLARE_MESSAGE_MAP()

private:
    CBidAskModeData* Record() const;
    void FillAvailable();
    void Move(int delta);

    CButton m_add;
    CButton m_remove;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CListBox m_available;
    CCheckListBox m_chosen;
    std::unique_ptr<CQVToolTip> m_tip;
    CComboBox m_size;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CUIntArray m_chartIds;
    CUIntArray m_selectIds;
    CUIntArray m_allIds;
};

class CBidAskModeSheet : public CModePropertySheet {
public:
    explicit CBidAskModeSheet(CWnd* pane);
    ~CBidAskModeSheet() override;

    CBidAskModeData& GetRecord() { return m_record; }
    CBidAskDisplayPage& GetDisplayPage() { return m_display; }
    CBidAskChartListPage& GetChartListPage() { return m_charts; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnPageAccelerator(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CBidAskModeData m_record;
    CBidAskDisplayPage m_display;
    CBidAskChartListPage m_charts;
    CButton m_pageKeys[2];
};
