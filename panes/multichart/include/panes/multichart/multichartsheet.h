#pragma once
// The multi-chart pane's settings dialog (mode 12): one page (dialog 326) on a
// working copy of the pane's CMultiChartModeData. The user chooses the watch
// list (button 1101, shown in 1121), the grid's rows (1123) and columns
// (1124), automatic page cycling (1202) with its interval (1122), symbol
// locking (1198), the benchmark symbol (1199 with the edit 1125 and its search
// button 1102), the volume chart (1200), the symbol ids (1201), the line width
// (1275) and the fonts (1278 size, 1276 text face, 1277 digit face). Check
// boxes, the size and line-width combos and the list chooser write into the
// copy at once; the rest is written when applied.
#include "dizi/qvcombos.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "pages/modes/modesheet.h"
#include "pages/modes/multichartmodedata.h"

class CMultiChartGeneralPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 326;
    static constexpr UINT kStrMarkMissing = 43519;
    CMultiChartGeneralPage() : CModePropertyPage(kTemplate) {}
    ~CMultiChartGeneralPage() override;

    BOOL ApplyChanges() override;
    void InitControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnApply() override { return ApplyChanges(); }
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Turns a typed text into the benchmark symbol: TRUE with the shown text
    // and the resolved id set; FALSE changes nothing.
    BOOL ResolveMarkText(const CString& text);
    const CString& GetResolvedMark() const { return m_markId; }
    const CString& GetShownMark() const { return m_markText; }
    CQVSpinBox& GetIntervalSpin() { return m_interval; }
    CQVSpinBox& GetRowsSpin() { return m_rowsSpin; }
    CQVSpinBox& GetColsSpin() { return m_colsSpin; }
    CComboBox& GetLineWidthCombo() { return m_lineWidth; }
    CComboBox& GetSizeCombo() { return m_size; }

    void OnChooseList();
    void OnMarkButton();
    void OnCycleClicked();
    void OnCheckClicked(UINT id);
    void OnSizeChanged();
    void OnLineWidthChanged();
    void OnMarkEditLeft();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CMultiChartModeData* Record() const;
    void ShowList();
    void ShowListName(int kind, const CString& name);
    void ShowFonts();
    void ShowInterval();
    void ShowGrid();
    void ShowMarkSymbol();
    void ShowLineWidth();
    void SelectFace(CComboBox& combo, const CString& face, UINT fallback);

    CComboBox m_size;
    CEdit m_listName;
    CEdit m_markEdit;
    CButton m_cycleCheck;
    CButton m_lockCheck;
    CButton m_markCheck;
    CButton m_volumeCheck;
    CButton m_idCheck;
    CQVIconButton m_markButton;
    CQVSpinBox m_interval;
    CQVSpinBox m_rowsSpin;
    CQVSpinBox m_colsSpin;
    int m_intervalValue = 3;
    int m_rowsValue = 3;
    int m_colsValue = 3;
    BOOL m_resolving = FALSE;
    CString m_markId;
    CString m_markText;
    CQvLineWidthComboBox m_lineWidth;
    CComboBox m_textFace;
    CComboBox m_digitFace;
};

class CMultiChartModeSheet : public CModePropertySheet {
public:
    explicit CMultiChartModeSheet(CWnd* pane);
    ~CMultiChartModeSheet() override;

    CMultiChartModeData& GetRecord() { return m_record; }
    CMultiChartGeneralPage& GetGeneralPage() { return m_page; }

    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;

private:
    CMultiChartModeData m_record;
    CMultiChartGeneralPage m_page;
};
