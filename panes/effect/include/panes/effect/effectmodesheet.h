#pragma once
// The performance pane's settings dialog (mode 16): one page (dialog 331) on
// a working copy of the pane's CEffectModeData. The page keeps its own copy
// of what it edits, loaded when it starts (LoadSettings) and written back
// only when it is applied (SaveSettings): the main symbol and its watch
// list, the six compared symbols, the frequency, the period (a preset
// period, from a date to today, or between two dates), lock and rotation,
// and the drawing options and fonts. OK checks the dates, the period for the
// frequency and removes repeated compared symbols before it stores.
#include "dizi/qvcombos.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/effect/effectmodedata.h"
#include "qvsymbol/qvsymbol.h"

#include <memory>

class CEffectComparePage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 331;
    CEffectComparePage() : CModePropertyPage(kTemplate) {}
    ~CEffectComparePage() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override { ApplyChanges(); }
    void OnCancel() override { CPropertyPage::OnCancel(); }
    BOOL OnApply() override;
    BOOL OnKillActive() override { return TRUE; }
    BOOL ApplyChanges() override;
    void SaveSettings() override;
    void LoadSettings() override;
    void InitControls() override;

    // A date edit read as year/month/day: TRUE with `time` set at midnight
    // (the edit rewritten "%04d/%02d/%02d"); FALSE with `outOfRange` set for
    // numbers out of range, left as it was for a text of another shape.
    BOOL ParseDateEdit(UINT id, CTime& time, BOOL& outOfRange);
    // Whether `start` comes before `end` for the frequency (daily, weekly
    // Sunday to Saturday, monthly); tells the user why not.
    BOOL CheckRange(int freq, const CTime& start, const CTime& end);
    static BOOL IsRangeOrdered(int freq, const CTime& start, const CTime& end);
    // Empties compared symbols equal to the main one or to an earlier one;
    // TRUE when any was emptied.
    BOOL RemoveDuplicateSymbols();

    const CString& GetMainSymbol() const { return m_symbol; }
    const CString& GetOther(int i) const { return m_others[i]; }
    void SetOther(int i, const CString& id) { m_others[i] = id; }
    int GetRangeMode() const { return m_rangeMode; }
    CComboBox& GetFreqCombo() { return m_freq; }
    CComboBox& GetRangeCombo() { return m_range; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnMainSymbolButton();
    void OnOtherSymbolButton(UINT id);
    void OnChooseList();
    void OnRangeMode(UINT id);
    void OnDateButton(UINT id);
    void OnShowIdClicked();
    void OnRotateClicked();
    void OnGridClicked();
    void OnLockClicked(UINT id);
    void OnTitleClicked();
    void OnHidePriceClicked();
    void OnComboChanged(UINT id);
    void OnMainSymbolLeft();
    void OnOtherSymbolLeft(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CEffectModeData* Record() const;
    CString ResolveSymbolEdit(UINT id, BOOL leaving);
    // The focus goes from a symbol edit to the sheet's Cancel: nothing is resolved.
    BOOL IsLeavingToCancel() const;
    void ShowOthers();
    void ShowListName();
    static CString ListName(int kind, const CString& name);
    static CString DateText(const CTime& t);
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

    CQVIconButton m_symbolButtons[7];   // 1101, 1103..1108
    CQVIconButton m_dateButtons[3];     // 1109..1111
    CQVSpinBox m_cycle;
    CComboBox m_freq;
    CComboBox m_range;
    CComboBox m_size;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CQvLineWidthComboBox m_lineWidth;
    std::unique_ptr<CQVToolTip> m_tips;

    CString m_symbol;
    CString m_others[6];
    int m_showId = 1;
    int m_rotate = 0;
    int m_lock = 0;
    int m_cycleTime = 5;
    int m_fontSize = 0;
    CString m_face;
    CString m_digitFaceText;
    int m_lineWidthValue = 1;
    int m_grid = 1;
    int m_freqType = 0;
    int m_rangeType = 5;
    int m_rangeMode = 0;
    CTime m_histDate;
    CTime m_startDate;
    CTime m_endDate;
    int m_title = 1;
    int m_hidePrice = 0;
    CQVSymbolListMgr* m_lists = nullptr;
    CListID m_listId;
    BOOL m_resolving = FALSE;
};

class CEffectModeSheet : public CModePropertySheet {
public:
    explicit CEffectModeSheet(CWnd* pane);
    ~CEffectModeSheet() override;

    CEffectModeData& GetRecord() { return m_record; }
    CEffectComparePage& GetComparePage() { return m_page; }

    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CEffectModeData m_record;
    CEffectComparePage m_page;
};
