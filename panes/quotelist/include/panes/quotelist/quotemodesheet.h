#pragma once
// The quote list's settings dialog (mode 4): a property sheet of three pages
// that edit a copy of the pane's CQuoteModeData; the pane takes the copy
// back on OK.
//
//   CQuoteDisplayPage  the column set (new and edit through the title
//                      library), the symbol list (the list chooser, and the
//                      group editor of a user list), the grids' rows and
//                      columns, the title, headings, header, marks, cursor
//                      and cue switches, automatic paging and its time, the
//                      lock switches and the fonts; most switches go into the
//                      copy when clicked, the spin boxes, faces and four
//                      switches when the page is applied
//   CQuoteGroupPage    the lists and market groups the pane pages through,
//                      in order, each switched on or off
//   CQuoteAlertPage    the alert items the pane shows (by category and
//                      sub-category of the alert groups), each on or off, the
//                      per-exchange alert conditions and the message column
//
// A page the user never opened is not read back: its settings reach the pane
// unchanged.
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/shared/alertcondition.h"
#include "panes/shared/alertlistbox.h"
#include "qvstock/qvdefs.h"
#include "win32/afxcoll.h"

#include <memory>
#include <vector>

class CQuoteModeSheet;

class CQuoteDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 306;
    // The width of a line of field names before the next column name goes below.
    static constexpr int kFieldLine = 370;

    CQuoteDisplayPage();

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    // The text of the list-name box for a list kind and name; FALSE (text
    // left as it is) for a group the library does not know.
    static BOOL ListNameText(int kind, const CString& name, CString& text);
    // The text of a column set's field names: names joined by blanks, a
    // line break before a name that would take the line past `limit` pixels
    // (each further line `limit` more), as measured by `width`.
    template <class Width>
    static CString BuildFieldText(const std::vector<CString>& names, int limit, Width width) {
        CString text;
        int line = limit;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i == 0) {
                text = names[0];
                continue;
            }
            if (width(text) + width(names[i]) > line) {
                text += "\r\n" + names[i];
                line += limit;
            } else {
                text += " " + names[i];
            }
        }
        return text;
    }

    CComboBox& GetColumnSets() { return m_columnSets; }
    CComboBox& GetTextFaces() { return m_textFace; }
    CComboBox& GetDigitFaces() { return m_digitFace; }
    CQVSpinBox& GetRowSpin() { return m_rowSpin; }
    CQVSpinBox& GetColumnSpin() { return m_columnSpin; }
    CQVSpinBox& GetCycleSpin() { return m_cycleSpin; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnSelectList();
    void OnEditGroups();
    void OnNewColumnSet();
    void OnEditColumnSet();
    void OnColumnSetChanged();
    void OnFontSizeChanged();
    void OnShowTitle();
    void OnShowSubTitle();
    void OnPartialSort();
    void OnCycleMode();
    void OnLockSymbol();
    void OnLockGroup();
    void OnBkCue();
    DECLARE_MESSAGE_MAP()

private:
    CQuoteModeData* Record() const;
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    void FillColumnSetCombo();
    void UpdateEditButton();
    void UpdateFieldNames();
    void ShowListName(int kind, const CString& name);
    void SelectFace(CComboBox& combo, const CString& face, UINT fallback);
    // The record's column-set id, or the library's default when it knows
    // the record's no more.
    CString ValidTitleID() const;

    CQVIconButton m_newSet;
    CQVIconButton m_editSet;
    CComboBox m_columnSets;
    CComboBox m_fontSize;
    CEdit m_listName;
    CEdit m_fieldNames;
    CQVSpinBox m_cycleSpin;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CQVSpinBox m_rowSpin;
    CQVSpinBox m_columnSpin;
    int m_cycleTime = 3;
    int m_rows = 1;
    int m_columns = 1;
};

class CQuoteGroupPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 307;

    // One entry of the lists: a list kind (1 and 6 lists, 2, 3 and 7 groups)
    // and a group id (empty for the two lists).
    struct GroupEntry {
        int kind = 0;
        char id[17] = {};
    };

    CQuoteGroupPage() : CModePropertyPage(kTemplate) {}
    ~CQuoteGroupPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    CListBox& GetAvailable() { return m_available; }
    CCheckListBox& GetChosen() { return m_chosen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAvailableChanged();
    void OnChosenChanged();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CQuoteModeData* Record() const;
    void FreeEntries();
    // Reads the groups of a group kind (top level) into the cache, in
    // place of what it held of that kind; FALSE when they cannot be held.
    BOOL LoadGroupKind(int kind);
    void FreeGroupKinds();
    void FillAvailableList();
    void FillChosenList();
    void DropChosenFromAvailable();
    void ApplyChosenRule(int index);
    void ApplyListRule();
    void Move(int delta);
    GroupEntry* AddEntry(int kind, const char* id);
    static const GroupEntry* EntryOf(const CListBox& list, int row);
    BOOL ChosenHasText(const CString& text, BOOL prefix) const;

    std::unique_ptr<CQVToolTip> m_tips;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CButton m_add;
    CButton m_remove;
    CListBox m_available;
    CCheckListBox m_chosen;
    // The groups of each loaded group kind, in loading order, with the
    // kind and the number of groups of each.
    std::vector<std::vector<GroupInfo>> m_groupCache;
    std::vector<int> m_groupKinds;
    std::vector<int> m_groupLengths;
    std::vector<std::unique_ptr<GroupEntry>> m_entries;
    std::vector<CString> m_texts;   // the available items in list order
    std::vector<const GroupEntry*> m_textEntries;
    CStringArray m_groupIDs;
    CUIntArray m_groupTypes;
    CUIntArray m_selected;
};

class CQuoteAlertPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 308;
    static constexpr int kConditions = 3;

    CQuoteAlertPage() : CModePropertyPage(kTemplate) {}
    ~CQuoteAlertPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }

    // The exchange a category's name names: 1, 7, 8, or -1.
    static int ExchangeFromCategoryName(const CString& name);
    // The text appended to a chosen item of an exchange (1, 7, 8 or 9).
    static CString ExchangeSuffix(int exchange);

    CComboBox& GetCategories() { return m_category; }
    CComboBox& GetSubCategories() { return m_subCategory; }
    CAlertListBox& GetAvailable() { return m_available; }
    CAlertCheckListBox& GetChosen() { return m_chosen; }
    CDeltaSpinBox& GetSpin(int index) { return m_spins[index]; }
    const AlertConditionControls& GetControls() const { return m_controls; }
    // Whether the active trading service may trade Hong Kong and China shares.
    BOOL HasTradeService() const { return m_tradeService; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnChosenChanged();
    void OnCategoryChanged();
    void OnSubCategoryChanged();
    void OnConditionClicked(UINT id);
    void OnMessageField();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Range {
        int kind;
        int first;
        int last;
    };
    struct Category {
        QVBaseAttr* items = nullptr;   // from the symbol-list library; freed with the page's data
        int count = 0;
        std::vector<std::vector<CString>> subSymbols;
    };

    CQuoteModeData* Record() const;
    const Range* RangeOf(int category) const;
    BOOL CategoryInfo(int category, GroupInfo& info) const;
    void FreeData();
    void BuildCategoryRanges();
    void FillCategoryCombo();
    void FillSubCategoryCombo();
    void LoadCategories();
    void SelectSubCategoryItems(int sub);
    void FillAvailableItems(int sub);
    void FillChosenItems();
    // An item's name as its rows show it, placeholders filled.
    CString ShownName(const QVBaseAttr* item) const;
    void DropChosenFromAvailable();
    void ApplyChosenRule(int index);
    void ApplyListRule();
    void Move(int delta);
    void ShowPermittedConditions();
    void ShowConditionParameters(int checkId);
    CString CategorySuffix() const;
    static const QVBaseAttr* RowItem(const CListBox& list, int row);

    std::unique_ptr<CQVToolTip> m_tips;
    CAlertListBox m_available;
    CAlertCheckListBox m_chosen;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CButton m_add;
    CButton m_remove;
    CStringArray m_selectIDs;    // the record's SelectAlertID as the page was filled
    CStringArray m_checkedIDs;   // and its CheckedAlertID
    CComboBox m_subCategory;
    CComboBox m_category;
    std::vector<Category> m_categories;
    std::vector<const QVBaseAttr*> m_subItems;
    std::vector<Range> m_ranges;
    CButton m_boxes[kConditions];
    CDeltaSpinBox m_spins[kConditions];
    AlertConditionControls m_controls;
    CButton m_messageField;
    BOOL m_tradeService = FALSE;
};

class CQuoteModeSheet : public CModePropertySheet {
public:
    static constexpr int kMode = 4;
    explicit CQuoteModeSheet(CWnd* pane);
    ~CQuoteModeSheet() override;

    CQuoteModeData& GetRecord() { return m_record; }
    CQuoteDisplayPage& GetDisplayPage() { return m_display; }
    CQuoteGroupPage& GetGroupPage() { return m_group; }
    CQuoteAlertPage& GetAlertPage() { return m_alert; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    // 1115 to 1117: the invisible buttons whose mnemonics (Alt+D, Alt+G,
    // Alt+A) switch to the display, group and alert pages.
    void OnSelectPage(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CQuoteModeData m_record;
    CQuoteDisplayPage m_display;
    CQuoteGroupPage m_group;
    CQuoteAlertPage m_alert;
    CButton m_pageKeys[3];
};
