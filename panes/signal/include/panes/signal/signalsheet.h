#pragma once
// The signal pane's settings dialog (mode 8): a working copy of the pane's
// CSignalModeData edited by four pages.
// - Display page (dialog 315): table (1) or scrolling line (2) with its
//   speed, tab strip, rotation and its cycle time, the table's fields in order
//   with their ticks, fonts and ShowDB. Rotate, ShowTab and ShowDB go into the
//   copy at once; the rest when applied. At least one field must be ticked.
// - Alert-list page (dialog 316): the alert lists offered (AlertSelectID, in
//   order) and those switched on (AlertID), chosen from the alert categories
//   of the symbol-list manager. Refuses an empty list or no switched-on list.
// - Condition page (dialog 340): two alert conditions per market (1 Taiwan,
//   7 Hong Kong, 8 China), each a check box with one parameter.
// - Filter page (dialog 317): the exchanges let through, the price and
//   average-volume thresholds (two dialogs, 332 and 333) and the watch list.
// Alt+G, Alt+F, Alt+H and Alt+N switch to the four tabs.
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/shared/alertcondition.h"
#include "panes/shared/alertlistbox.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"

#include <memory>
#include <vector>

// ---- pages ----

class CSignalModeSheet;

class CSignalDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 315;
    CSignalDisplayPage() : CModePropertyPage(kTemplate) {}
    ~CSignalDisplayPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CCheckListBox& GetFields() { return m_fields; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTypeClicked();
    void OnRotateClicked();
    void OnShowTabClicked();
    void OnShowDBClicked();
    void OnMoveUp();
    void OnMoveDown();
    void OnFieldChanged();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSignalModeData* Record() const;
    void ApplyMoveRule(int index);
    void Move(int delta);

    CButton m_table;
    CButton m_ticker;
    CComboBox m_speed;
    CButton m_showTab;
    CButton m_rotate;
    CQVSpinBox m_cycle;
    CCheckListBox m_fields;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CComboBox m_size;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CButton m_showDB;
    int m_cycleTime = 5;
    std::unique_ptr<CQVToolTip> m_tips;
};

class CSignalAlertListPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 316;
    CSignalAlertListPage() : CModePropertyPage(kTemplate) {}
    ~CSignalAlertListPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CComboBox& GetCategories() { return m_category; }
    CComboBox& GetSubCategories() { return m_subCategory; }
    CAlertListBox& GetAvailable() { return m_available; }
    CAlertCheckListBox& GetChosen() { return m_chosen; }

    // The market a category's name names: 1 Taiwan, 7 Hong Kong, 8 China, -1 none.
    static int MarketOfName(const CString& name);
    // What a row's text gets appended for a market code (-1: the selected category's).
    CString MarketSuffix(int market) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnChosenChanged();
    void OnCategoryChanged();
    void OnSubCategoryChanged();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Range {
        int kind;
        int first;
        int last;
    };
    struct Category {
        QVBaseAttr* records = nullptr;   // from the symbol-list manager; freed with the tables
        int count = 0;
        std::vector<std::vector<CString>> subLists;   // alert-list ids per sub-category
    };

    CSignalModeData* Record() const;
    // Whether any category holds an alert list the user could choose.
    bool HasListedAlerts() const;
    const Range* RangeOf(int category) const;
    BOOL CategoryInfo(int category, GroupInfo& info) const;
    void FreeTables();
    void FillSubCategories();
    void BuildTables();
    void BuildSelection(int sub);
    void FillAvailable(int sub);
    void FillChosen();
    void DropChosenFromAvailable();
    void ApplyMoveRule(int index);
    void ApplyAddRemoveRule();
    void Move(int delta);
    static const QVBaseAttr* RowRecord(const CListBox& list, int row);
    // A record's name as its rows show it, placeholders filled.
    CString ShownName(const QVBaseAttr* record) const;

    CComboBox m_category;
    CComboBox m_subCategory;
    CAlertListBox m_available;
    CAlertCheckListBox m_chosen;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CButton m_add;
    CButton m_remove;
    std::vector<Range> m_ranges;
    std::vector<Category> m_categories;
    std::vector<std::vector<const QVBaseAttr*>> m_selection;
    std::unique_ptr<CQVToolTip> m_tips;
};

class CSignalConditionPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 340;
    static constexpr int kGroups = 6;
    CSignalConditionPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CDeltaSpinBox& GetSpin(int index) { return m_spins[index]; }
    const AlertConditionControls& GetControls() const { return m_controls; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnConditionClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CSignalModeData* Record() const;
    void BuildControls();
    void ApplySpinRule(int checkId);

    CButton m_boxes[kGroups];
    CDeltaSpinBox m_spins[kGroups];
    AlertConditionControls m_controls;
};

// The price (332) and average-volume (333) threshold dialogs: six markets,
// each a switch and a value; markets without an alert category are hidden.
class CSignalThresholdDlg : public CDialog {
public:
    static constexpr int kRows = CSignalModeData::kMarketCount;
    // Market flag each row needs: Shanghai A/B, Shenzhen A/B China (4), Hong Kong (2), Taiwan (1).
    static constexpr BYTE kRowMarket[kRows] = {4, 4, 4, 4, 2, 1};

    // Rows from the record (price or volume thresholds).
    void LoadFrom(const CSignalModeData& record);
    // The rows back into the record.
    void StoreTo(CSignalModeData& record) const;
    void SetMarkets(BYTE markets) { m_markets = markets; }
    // Whether row `row` is shown: the markets hold its market.
    BOOL RowShown(int row) const { return (m_markets & kRowMarket[row]) != 0; }

    int m_flags[kRows] = {};
    int m_values[kRows] = {};

protected:
    CSignalThresholdDlg(UINT templateId, BOOL price, int maximum, int decimals);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnRowClicked(UINT id);
    // Moves the rows below hidden ones up and shrinks the dialog.
    void CloseHiddenRows();
    virtual CQVSpinBox& Spin(int row) = 0;
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_price;
    int m_maximum;
    int m_decimals;
    BYTE m_markets = 0;
    CButton m_boxes[kRows];
    CStatic m_labels[kRows];
};

class CSignalPriceFilterDlg : public CSignalThresholdDlg {
public:
    static constexpr UINT kTemplate = 332;
    CSignalPriceFilterDlg() : CSignalThresholdDlg(kTemplate, TRUE, 999999, 2) {}

protected:
    CQVSpinBox& Spin(int row) override { return m_spins[row]; }

private:
    CDeltaSpinBox m_spins[kRows];
};

class CSignalVolumeFilterDlg : public CSignalThresholdDlg {
public:
    static constexpr UINT kTemplate = 333;
    CSignalVolumeFilterDlg() : CSignalThresholdDlg(kTemplate, FALSE, 100000, 0) {}

protected:
    CQVSpinBox& Spin(int row) override { return m_spins[row]; }

private:
    CQVSpinBox m_spins[kRows];
};

class CSignalFilterPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 317;
    CSignalFilterPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CCheckListBox& GetExchanges() { return m_exchanges; }
    BYTE GetMarkets() const { return m_markets; }
    // The name a list id (kind and name) shows.
    static CString ListName(int kind, const CString& name);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFilterByExchClicked();
    void OnExchangeChecked();
    void OnPriceClicked();
    void OnVolumeClicked();
    void OnPriceDialog();
    void OnVolumeDialog();
    void OnChooseList();
    DECLARE_MESSAGE_MAP()

private:
    enum Special { kTSE, kOTC, kHKStock, kHKFutOpt, kShanghai, kShenzhen, kSpecialCount };

    CSignalModeData* Record() const;
    BOOL AnyPriceFlag() const;
    BOOL AnyVolumeFlag() const;
    void RunThresholdDialog(CSignalThresholdDlg& dlg, BOOL price);

    CCheckListBox m_exchanges;
    CButton m_filterByExch;
    CButton m_priceBox;
    CButton m_volumeBox;
    CButton m_priceButton;
    CButton m_volumeButton;
    CButton m_symbolList;
    CEdit m_listName;
    CButton m_chooseList;
    BYTE m_markets = 0;
    int m_listKind = 0;
    CString m_listText;
    int m_special[kSpecialCount] = {-1, -1, -1, -1, -1, -1};
    BOOL m_priceSet = FALSE;
    BOOL m_volumeSet = FALSE;
};

// ---- the sheet ----

class CSignalModeSheet : public CModePropertySheet {
public:
    explicit CSignalModeSheet(CWnd* pane);
    ~CSignalModeSheet() override;

    CSignalModeData& GetRecord() { return m_record; }
    CSignalDisplayPage& GetDisplayPage() { return m_display; }
    CSignalAlertListPage& GetAlertListPage() { return m_alertLists; }
    CSignalFilterPage& GetFilterPage() { return m_filter; }
    CSignalConditionPage& GetConditionPage() { return m_conditions; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnPageAccelerator(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CSignalModeData m_record;
    CSignalDisplayPage m_display;
    CSignalAlertListPage m_alertLists;
    CSignalFilterPage m_filter;
    CSignalConditionPage m_conditions;
    CButton m_pageKeys[4];
};
