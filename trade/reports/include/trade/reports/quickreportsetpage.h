#pragma once
// CQuickReportSetPage: the quick report's page of the page wizard (mode 15,
// dialog 291). It chooses the report a new quick-report pane shows, as the
// pane's settings page does, and shows the wizard's steps in a vertical tab
// at its left: the quick report, then one step per further page of the
// sheet, then the finish. A click on an empty part of the page goes to the
// sheet. The page edits the sheet's record of mode 15.
#include "dizi/verticaltab.h"
#include "pages/modes/wizardsheet.h"
#include "trade/reports/quickreportsheet.h"

class CQuickReportSetPage : public CQuickReportPropertyPage, public CWizardButtonsMover {
public:
    static constexpr UINT kWizardTemplate = 291;
    static constexpr UINT kStepPlaceholder = 8499;
    static constexpr UINT kStepTabId = 8464;

    CQuickReportSetPage() : CQuickReportPropertyPage(kWizardTemplate) {}

    void InitControls() override;
    // Active, the page asks the sheet for Back and Finish and puts the
    // sheet's Back button where Next stands, Next hidden; inactive, both go
    // back as they were.
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    CVerticalTab& GetStepTab() { return m_steps; }
    // The step texts for a sheet of `pageCount` pages (title, second line).
    static std::vector<std::pair<CString, CString>> MakeSteps(int pageCount);

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void BuildStepTab();
    CVerticalTab m_steps;
    CRect m_placeholder;
    bool m_stepsCreated = false;
    // The sheet's Back button's place before the page moved it.
    CRect m_backRect;
    bool m_backMoved = false;
};
