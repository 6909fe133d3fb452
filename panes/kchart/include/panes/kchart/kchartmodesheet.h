#pragma once
// The K-line chart pane's settings dialog (mode 10): a sheet holding a
// working copy of the pane's CKChartModeData and up to five pages:
//   - general: symbol, lock, watch list and rotation, frequency, fonts, line
//     width and the display switches;
//   - main chart: chart type, point-and-figure and line-break parameters,
//     price scale, compare symbol;
//   - moving averages, overlays and indicators: edited separately for every
//     chart frequency through a working copy per frequency, with a dialog
//     (CFreqCopyDlg) that copies the shown frequency's values to others.
// Which sub-chart parameters the indicator page shows for a chosen
// indicator (rows, labels, ranges, text parameter, choices) is decided per
// indicator by IndicatorParamMap.
#include "chart/kchartmodedata.h"
#include "dizi/qvcombos.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/modesheet.h"
#include "win32/afxdlgs.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

class CKChartModeSheet;

// Copies one frequency's settings to others: one check box per chart
// frequency in display order, all checked, the owner's own frequency fixed,
// the tick frequency offered disabled, the first frequency hidden.
class CFreqCopyDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 246;
    static constexpr int kCount = 22;

    // listPos: the selection in the owner's frequency list (which leaves out
    // the first frequency); flags: kCount bytes, one per frequency in
    // display order, filled on OK.
    CFreqCopyDlg(CWnd* owner, int listPos, unsigned char* flags);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // One check box per frequency, ids 1198 + k, made with the window.
    void CreateBoxes();
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()

private:
    std::array<CButton, kCount> m_boxes;
    int m_listPos;
    unsigned char* m_flags;
};

class CKChartModePage : public CModePropertyPage {
public:
    using CModePropertyPage::CModePropertyPage;

protected:
    CKChartModeData* Record() const;
    BOOL Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    void Check(UINT id, BOOL on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
    void Show(UINT id, BOOL on);
    void Enable(UINT id, BOOL on);
    // Etched lines through the hidden placeholder statics.
    void PaintSeparators(std::initializer_list<int> ids);
    // Fills a frequency list with every frequency but the first, item data
    // the code, and selects `freq` (1 counts as 2).
    static void FillFreqCombo(CComboBox& combo, int freq);
    static void SelectFreq(CComboBox& combo, int freq);
    static int SelectedFreq(CComboBox& combo);
    // Runs the frequency copy dialog for the list's selection; FALSE on Cancel.
    BOOL AskCopyTargets(CComboBox& combo, unsigned char flags[CFreqCopyDlg::kCount]);
};

class CKChartGeneralPage : public CKChartModePage {
public:
    static constexpr UINT kTemplate = 319;
    CKChartGeneralPage();
    ~CKChartGeneralPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnKillActive() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Resolves typed text to one symbol and stores it; FALSE leaves the
    // record as it was.
    BOOL ValidateSymbolText(const CString& text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnSearch();
    void OnChooseList();
    void OnLockClicked();
    void OnRotateClicked();
    void OnSwitchClicked(UINT id);
    void OnFreqChanged();
    void OnFontSizeChanged();
    void OnLineWidthChanged();
    void OnSymbolKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ShowListName();
    void EnableRotation();

    CComboBox m_freq;
    CComboBox m_fontSize;
    // Each width drawn as a line of that thickness beside its digit.
    CQvLineWidthComboBox m_lineWidth;
    CComboBox m_textFace;
    CComboBox m_digitFace;
    CQVIconButton m_search;
    CQVSpinBox m_rotateSpin;
    std::unique_ptr<CQVToolTip> m_tip;
    CString m_symbolText;
    BOOL m_busy = FALSE;
    int m_rotateSeconds = 5;
};

class CKChartMainChartPage : public CKChartModePage {
public:
    static constexpr UINT kTemplate = 320;
    CKChartMainChartPage();
    ~CKChartMainChartPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL ValidateCompareText(const CString& text);
    // The user's feature list holds the tick-signal feature.
    void SetTickSignalFeature(BOOL on) { m_tickSignal = on; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    void OnTypeClicked();
    void OnBoxKindChanged();
    void OnScaleClicked();
    void OnSearch();
    void OnPanClicked();
    void OnTickSignalClicked();
    void OnCompareKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ShowBoxSize();

    CQVSpinBox m_boxSize;
    CQVSpinBox m_reversal;
    CQVSpinBox m_lineBreak;
    CComboBox m_boxKind;
    CQVIconButton m_search;
    std::unique_ptr<CQVToolTip> m_tip;
    CString m_compareText;
    BOOL m_busy = FALSE;
    BOOL m_tickSignal = FALSE;
    int m_boxValue = 0;
    int m_reversalValue = 3;
    int m_lineBreakValue = 3;
};

// The per-frequency pattern of the moving-average and overlay pages: a
// frequency list, a working copy per frequency swapped in and out of the
// controls, copy to other frequencies, every frequency written on apply.
template <class Work>
class CKChartFreqPage : public CKChartModePage {
public:
    using CKChartModePage::CKChartModePage;
    const Work& GetWork(int freq) { return m_work[freq]; }

protected:
    virtual void ClearWork(Work& w) = 0;
    virtual void LoadWork(Work& w, const kchart::KChartMainSettings& main) = 0;
    virtual void ShowWork(const Work& w) = 0;
    virtual void StoreControls(Work& w) = 0;
    void InitFreqControls();
    BOOL SetActiveFreq();
    void OnFreqDropDown();
    void OnFreqChanged();
    void OnCopy();
    BOOL ApplyFreqs(const std::function<BOOL(kchart::KChartMainSettings&, const Work&)>& write);

    CComboBox m_freqList;
    int m_dataFreq = 23;
    int m_prevFreq = 23;
    std::map<int, kchart::KChartMainSettings*> m_settings;
    std::map<int, Work> m_work;
};

struct KChartMAWork {
    std::array<int, 8> shown{};
    std::array<int, 8> period{};
    std::array<int, 8> calc{};
    std::array<int, 8> basis{};
};

class CKChartMAPage : public CKChartFreqPage<KChartMAWork> {
public:
    static constexpr UINT kTemplate = 321;
    static constexpr int kDefaults[8] = {5, 10, 20, 30, 60, 240, 300, 360};
    CKChartMAPage();

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ClearWork(KChartMAWork& w) override;
    void LoadWork(KChartMAWork& w, const kchart::KChartMainSettings& main) override;
    void ShowWork(const KChartMAWork& w) override;
    void StoreControls(KChartMAWork& w) override;
    void OnShowClicked(UINT id);
    void OnPanClicked();
    void OnFreqDropDownCmd() { OnFreqDropDown(); }
    void OnFreqChangedCmd() { OnFreqChanged(); }
    void OnCopyCmd() { OnCopy(); }
    DECLARE_MESSAGE_MAP()

private:
    std::array<CQVSpinBox, 8> m_period;
    std::array<CComboBox, 8> m_calc;
    std::array<CComboBox, 8> m_basis;
};

struct KChartOverlayWork {
    int alligator = 0, channel = 0, band = 0, sar = 0, cdp = 0, ikh = 0, pvh = 0, zigzag = 0, ctrlCost = 0;
    std::array<int, 4> channelParam{};
    std::array<int, 4> bandParam{};
    std::array<int, 3> sarParam{};
    std::array<int, 3> ikhParam{};
    int pvhParam = 0;
    int pvDisplayType = 0;
    int zgParam = 0;
    int zgParamType = 0;
    int zgCalcBasis = 3;
};

class CKChartOverlayPage : public CKChartFreqPage<KChartOverlayWork> {
public:
    static constexpr UINT kTemplate = 322;
    CKChartOverlayPage();

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // With SAR checked, its first value must lie below its third.
    BOOL CheckSARParams();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ClearWork(KChartOverlayWork& w) override;
    void LoadWork(KChartOverlayWork& w, const kchart::KChartMainSettings& main) override;
    void ShowWork(const KChartOverlayWork& w) override;
    void StoreControls(KChartOverlayWork& w) override;
    void OnStudyClicked(UINT id);
    void OnPanClicked();
    void OnUnitChanged();
    void OnFreqDropDownCmd() { OnFreqDropDown(); }
    void OnFreqChangedCmd() { OnFreqChanged(); }
    void OnCopyCmd() { OnCopy(); }
    DECLARE_MESSAGE_MAP()

private:
    // Spin boxes 1129-1144 (index id - 1129).
    std::array<CQVSpinBox, 16> m_spin;
    CComboBox m_pvType;
    CComboBox m_zgUnit;
    CComboBox m_zgBasis;
};

// One frequency's sub charts as the indicator page edits them.
struct IndicatorPageRecord {
    std::array<int, 6> shown{};
    std::array<int, 5> category{};
    std::array<int, 5> entry{};
    std::array<int, 5> labelShowType{};
    std::array<int, 20> params{};
    std::array<int, 5> choice1030{};
    std::array<CString, 5> text;
    std::array<int, 20> lineFlags{};
    std::array<int, 5> choice37{};
};

class CKChartIndicatorPage;

// Which rows, labels, ranges and values a slot of the indicator page shows
// for the indicator chosen in it, by the key "%d%d" of (category index + 1,
// entry position + 1).
class IndicatorParamMap {
public:
    struct RowSpec {
        unsigned text;     // label string id
        int minimum;
        int maximum;
        int decimals;
    };
    enum class Shape { None, Numeric, Check1030, CheckSpin, Text };
    struct Handler {
        int indicator = 0;
        Shape shape = Shape::None;
        std::array<RowSpec, 4> rows{};
        int rowCount = 0;
    };

    BOOL Build(CKChartIndicatorPage* page);
    // A key without a handler changes nothing.
    void Show(int freq, int slot, int type, int kind);
    static int Key(int type, int kind);
    const Handler* Find(int key) const;
    size_t Size() const { return m_handlers.size(); }

private:
    void Run(const Handler& h, int freq, int slot);
    CKChartIndicatorPage* m_page = nullptr;
    std::map<int, Handler> m_handlers;
    int m_firstRow = 0;
    int m_slot = 0;
};

class CKChartIndicatorPage : public CKChartModePage {
public:
    static constexpr UINT kTemplate = 323;
    static constexpr int kSlots = 5;
    CKChartIndicatorPage();
    ~CKChartIndicatorPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    static int GetCategoryBase(int category);
    static int GetIndicatorId(int category, int entry);
    static void FindIndicator(int id, int& category, int& entry);

    IndicatorPageRecord& GetPageRecord(int freq) { return m_records[freq]; }
    int GetShownFreq();
    IndicatorParamMap& GetParamMap() { return m_map; }
    CQVSpinBox& GetSpin(int row) { return m_spin[static_cast<size_t>(row)]; }

    // ---- operations of the parameter map (row r, slot s) ----
    void ShowParamRow(int r, BOOL show, const CString& text);
    void ShowCheckRow(int r, BOOL show, const CString& text);
    void ShowSpinOnly(int r, BOOL show);
    void SetLineCheck(int r, BOOL on);
    void SetParamValue(int r, int s, int minimum, int maximum, int value);
    void ResetParamRow(int r);
    void HideParamRows(int s);
    void HideLineChecks(int first, int last);
    void ShowTextGroup(int s, BOOL show);
    void HideTextGroup(int s) { ShowTextGroup(s, FALSE); }
    void SetTextReadOnly(int s, BOOL readOnly);
    void ShowTextParam(int s, const CString& text, int id);
    void ShowChoice1030(int s, BOOL show);
    void ShowChoice37(int s, BOOL show);
    void SetChoice1030(int s);
    void SetChoice37(int id, int s);
    // The parameters the record gives sub chart `s` of `freq` for `id`.
    BOOL GetSubChartParams(int freq, int s, int id, int p[4], CString& text, int& label, int lines[4]);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnIndicatorChanged(UINT id);
    void OnCategoryChanged(UINT id);
    void OnShownClicked(UINT id);
    void OnSearchClicked(UINT id);
    void OnTextKillFocus(UINT id);
    void OnPanClicked();
    void OnFreqChanged();
    void OnFreqDropDown();
    void OnCopy();
    void OnChoice1030(UINT id);
    void OnChoice37(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ResetRecords();
    void FillFrequencyList();
    void LoadRecords();
    void ShowFrequency();
    void FillCategoryList(int s);
    void FillIndicatorList(int s, int category);
    void ShowSlotParams(int s);
    void TypeKind(int category, int entry, int& type, int& kind) const;
    int SelectedIndicator(int s);
    BOOL SaveControls(int freq);
    BOOL CheckShownSymbols();
    BOOL ResolveSymbolText(int s, const CString& text);
    BOOL ValidateSymbolText(int s, BOOL allowEmpty);
    void SelectFreqItem(int freq);
    // The control's own visible style (whatever the page's).
    BOOL IsShownItem(int id) const;

    std::map<int, IndicatorPageRecord> m_records;
    int m_freqMember = 23;
    int m_rememberedFreq = 23;
    std::array<CString, kSlots> m_resolved;
    std::array<int, kSlots> m_labelShowType{};
    std::array<int, kSlots> m_counts{};
    IndicatorParamMap m_map;
    std::unique_ptr<CQVToolTip> m_tip;
    BOOL m_suppress = FALSE;
    std::array<CQVSpinBox, 20> m_spin;
    std::array<CQVIconButton, kSlots> m_search;
    std::array<CComboBox, kSlots> m_category;
    std::array<CComboBox, kSlots> m_indicator;
    CComboBox m_freqList;
};

class CKChartModeSheet : public CModePropertySheet {
public:
    static constexpr int kPages = 5;
    // pageSet 2: moving averages, overlays, indicators; 3: moving averages
    // and overlays; anything else all five.
    CKChartModeSheet(CWnd* pane, int pageSet);
    // No page yet: SelectPages adds them once the record is filled.
    explicit CKChartModeSheet(CWnd* pane);
    ~CKChartModeSheet() override;

    // Group 0: the main-chart page alone; 1: the moving-average, overlay and
    // indicator pages; anything else every page; each only when its
    // ShowPan entry is on (entry 0 the general page, 1 the main-chart page,
    // 2 the moving-average and overlay pages, 3 the indicator page).
    void SelectPages(int group);

    CKChartModeData& GetRecord() { return m_record; }
    CModeData* GetModeData() override { return &m_record; }
    CKChartGeneralPage& GetGeneralPage() { return m_general; }
    CKChartMainChartPage& GetMainChartPage() { return m_main; }
    CKChartMAPage& GetMAPage() { return m_ma; }
    CKChartOverlayPage& GetOverlayPage() { return m_overlay; }
    CKChartIndicatorPage& GetIndicatorPage() { return m_indicator; }
    BOOL IsPagePresent(int k) const { return k >= 0 && k < kPages && m_present[static_cast<size_t>(k)]; }

    BOOL OnInitDialog() override;
    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

protected:
    void OnPageAccelerator(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CModePropertyPage* PageAt(int k);

    CKChartModeData m_record;
    CKChartGeneralPage m_general;
    CKChartMainChartPage m_main;
    CKChartMAPage m_ma;
    CKChartOverlayPage m_overlay;
    CKChartIndicatorPage m_indicator;
    std::array<int, kPages> m_present{1, 1, 1, 1, 1};
    std::array<CButton, kPages> m_keys;
};
