#pragma once
// The time-and-sales pane's settings dialog (mode 5): a working copy of the
// pane's RAZModeData edited by two pages.
// - Display page (dialog 309): the symbol list, grids (1 to 5 columns, header,
//   triangles) or ticker (speed), lock, title and font. Every choice but the
//   faces goes into the copy at once.
// - Field page (dialog 310): the trade line's fields in order with their
//   switches (a two-list chooser: available 1225, chosen 1226 with ticks, add
//   1101, remove 1102, up 1103, down 1104) and how the symbol is named.
//   Written when applied; neither symbol id nor name refuses.
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/timesales/timesalesmodedata.h"

#include <memory>

class RAZDisplayPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 309;
    RAZDisplayPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    // The name shown for a list id (kind and name); FALSE when a list or
    // group of kind 1, 2, 3, 6 or 7 is not found (the shown name then stays).
    static BOOL ListName(int kind, const CString& name, CString& shown);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnGridsClicked();
    void OnTickerClicked();
    void OnLockClicked();
    void OnTitleClicked();
    void OnHeaderClicked();
    void OnUpDownClicked();
    void OnColumnChanged();
    void OnSpeedChanged();
    void OnFontSizeChanged();
    void OnChooseList();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    RAZModeData* Record() const;
    void EnableByType(int type);

    CComboBox m_column;
    CComboBox m_size;
    CEdit m_listName;
    CButton m_title;
    CButton m_lock;
    CComboBox m_speed;
    CButton m_grids;
    CButton m_ticker;
    CButton m_header;
    CButton m_upDown;
    CComboBox m_textFace;
    CComboBox m_digitFace;
};

class RAZFieldPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 310;
    RAZFieldPage() : CModePropertyPage(kTemplate) {}
    ~RAZFieldPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    // The text of a trade-line field (string 42002 + id, '%' removed).
    static CString FieldText(UINT id);

    CListBox& GetAvailable() { return m_available; }
    CCheckListBox& GetChosen() { return m_chosen; }
    CQVToolTip* GetToolTip() { return m_tips.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnChosenChanged();
    void OnNameClicked();
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    RAZModeData* Record() const;
    void Refill();
    void ApplyMoveRule(int index);
    void ApplyAddRemoveRule();
    void Move(int delta);
    // The first entry of `list` whose text begins with `text` (any case).
    static int Find(CListBox& list, const CString& text);

    CButton m_add;
    CButton m_remove;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CListBox m_available;
    CCheckListBox m_chosen;
    std::unique_ptr<CQVToolTip> m_tips;
    // The record's field lists as the page was filled.
    CUIntArray m_selectIds;
    CUIntArray m_checkIds;
    CButton m_showId;
    CButton m_showName;
    CComboBox m_nameForm;
};

class RAZModeSheet : public CModePropertySheet {
public:
    explicit RAZModeSheet(CWnd* pane);
    ~RAZModeSheet() override;

    RAZModeData& GetRecord() { return m_record; }
    RAZDisplayPage& GetDisplayPage() { return m_display; }
    RAZFieldPage& GetFieldPage() { return m_fields; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnSelectPage(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    RAZModeData m_record;
    RAZDisplayPage m_display;
    RAZFieldPage m_fields;
    CButton m_pageKeys[2];
};
