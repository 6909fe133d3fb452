#pragma once
// The tick pane's settings dialog (mode 1): a working copy of the pane's
// CTickModeData edited by three pages. The pane copies its record in, runs
// the sheet and takes the copy back only on OK.
// - General page (dialog 301): the symbol and its lock, the watch list and
//   the symbol rotation through it, the layout (five pictures) and the kind
//   of the sub-chart, the tab strip, the title and group band, the sub-mode
//   rotation and the font. Rotate, SymbolRotate, ShowSymbolID and a resolved
//   symbol go into the copy at once; the rest when the page applies.
// - Chart page (dialog 302): the intraday chart's type, Y scale (with a
//   percent range 1..100), labels, line colour and width, volume part,
//   benchmark line and price marks; a percent outside the range refuses.
// - Rotation page (dialog 303): the sub-modes that take part in the pane's
//   rotation, in order, and which of them are ticked (a two-list chooser).
// Alt+D, Alt+P and Alt+T switch to the general, chart and rotation pages.
#include "dizi/qviconbutton.h"
#include "dizi/qvcombos.h"
#include "dizi/qvmodeicon.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "panes/tick/pane/tickmodedata.h"

#include <memory>
#include <utility>
#include <vector>

namespace tickmodesheet {

// Sub-mode kinds a settings page never offers.
bool IsExcludedKind(int kind);
// The kinds 1..49 less the excluded ones, each pair (a, b) of `moves` in
// turn taking a out and putting it right before b (nothing when either is
// missing).
std::vector<int> OrderedKinds(const std::vector<std::pair<UINT, UINT>>& moves);
// The sub-chart kinds the general page lists for a layout: kind 1 only in
// layout 1, kind 2 never in layouts 4 and 5.
std::vector<int> SubchartKinds(int layout);
// Whether a kind may be the sub-chart of a layout.
bool IsSubchartAllowed(int kind, int layout);
// The sub-chart a layout starts with: 1, 2 (layouts 2, 3) or 3 (4, 5); 0
// for other layouts.
int DefaultSubchart(int layout);
// The kinds the rotation page offers: kind 1 first, kinds 45 and 46 only
// with system pages editable.
std::vector<int> RotationKinds(bool editSystemPage);
// The text of a kind (string 39050 + kind).
CString KindText(int kind);

} // namespace tickmodesheet

class CTickModeSheet;

class CTickGeneralPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 301;
    CTickGeneralPage();
    ~CTickGeneralPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override { ApplyChanges(); }
    void OnCancel() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Resolves typed text to one symbol and puts it into the record at once;
    // FALSE (nothing changed) when it names none.
    BOOL SelectSymbol(const CString& text);
    const CString& GetCurrentSymbol() const { return m_symbol; }
    const CString& GetDisplayText() const { return m_display; }
    // The layout (1..5) whose icon is checked; 0 when none.
    int GetCheckedLayout() const;
    // The kinds the sub-chart list shows, in order, and the selected one (0
    // when none).
    std::vector<int> GetListedSubcharts();
    int GetSelectedSubchart();
    // Fills the sub-chart list for a layout; keepDefault selects the
    // layout's default kind, otherwise `wanted` when the layout allows it.
    void FillSubchartCombo(int layout, BOOL keepDefault, int wanted);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnSearch();
    void OnChooseList();
    void OnLayoutIcon(UINT id);
    void OnShowTabClicked();
    void OnRotateClicked();
    void OnSymbolRotateClicked();
    void OnShowSymbolIdClicked();
    void OnSymbolKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* Record() const;
    void ShowSymbol();
    void ShowListName();

    CString m_symbol;
    CString m_display;
    CListID m_list;
    CImageList m_layoutImages;
    CQVModeIcon m_layoutIcons[5];
    std::unique_ptr<CQVToolTip> m_tips;
    CQVIconButton m_search;
    CComboBox m_subchart;
    CComboBox m_fontSize;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CQVSpinBox m_cycleSpin;
    CQVSpinBox m_symbolCycleSpin;
    int m_cycleValue = 5;
    int m_symbolCycleValue = 5;
    BOOL m_busy = FALSE;
};

class CTickChartPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 302;
    CTickChartPage() : CModePropertyPage(kTemplate) {}

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override { ApplyChanges(); }

    // Switches the volume part off (remembering its options) or back on.
    void OnVolumeToggle();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnPercentFocus();
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* Record() const;
    void VolumeOptionsOff();
    void ShowPriceDiff();
    // The value of the first checked button of a group, else `fallback`.
    int CheckedValue(std::initializer_list<std::pair<int, int>> group, int fallback) const;
    void CheckValue(std::initializer_list<std::pair<int, int>> group, int value, int defaultId);

    CQVSpinBox m_percentSpin;
    CQvLineWidthComboBox m_lineWidth;
    int m_percentValue = 3;
    int m_rememberedScale = 2;
    BOOL m_rememberedSum = FALSE;
    BOOL m_rememberedMaxVol = FALSE;
};

class CTickRotatePage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 303;
    CTickRotatePage();
    ~CTickRotatePage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override { ApplyChanges(); }
    BOOL OnApply() override { return ApplyChanges(); }

    CListBox& GetAvailable() { return m_available; }
    CCheckListBox& GetChosen() { return m_chosen; }
    CQVToolTip* GetToolTip() { return m_tips.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnAvailableChanged();
    void OnChosenChanged();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData* Record() const;
    void FillAvailable();
    void ApplyMoveRule(int index);
    void ApplyAddRemoveRule();
    void Move(int delta);
    int FindChosenText(const CString& text);

    std::vector<int> m_availableIds;
    // The record's rotation kinds and ticked kinds as the page was filled.
    CUIntArray m_rotateIds;
    CUIntArray m_selectIds;
    CButton m_add;
    CButton m_remove;
    CQVIconButton m_up;
    CQVIconButton m_down;
    CListBox m_available;
    CCheckListBox m_chosen;
    std::unique_ptr<CQVToolTip> m_tips;
};

class CTickModeSheet : public CModePropertySheet {
public:
    explicit CTickModeSheet(CWnd* pane);
    ~CTickModeSheet() override;

    CTickModeData& GetRecord() { return m_record; }
    CTickGeneralPage& GetGeneralPage() { return m_general; }
    CTickChartPage& GetChartPage() { return m_chart; }
    CTickRotatePage& GetRotatePage() { return m_rotate; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnSelectPage(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData m_record;
    CTickGeneralPage m_general;
    CTickChartPage m_chart;
    CTickRotatePage m_rotate;
    CButton m_pageKeys[3];
};
