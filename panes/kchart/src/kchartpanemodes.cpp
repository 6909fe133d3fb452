// The registration of the K-line chart pane's mode (see kchartpanemodes.h).
#include "panes/kchart/kchartpanemodes.h"

#include "chart/kchartmodedata.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "pages/view/panesettingscommand.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/kchart/kchartmodetooldlg.h"
#include "panes/kchart/kchartpanewnd.h"
#include "win32/afxdlgs.h"

namespace {

constexpr int kKChartMode = 10;

// The main-chart page is offered while the main chart is shown, the
// sub-chart pages while a sub chart is.
BOOL OffersMainPage(int mode, CModeData* settings)
{
    auto* chart = mode == kKChartMode ? dynamic_cast<CKChartModeData*>(settings) : nullptr;
    return chart && chart->GetShowPan(1) != 0;
}

BOOL OffersSubPages(int mode, CModeData* settings)
{
    auto* chart = mode == kKChartMode ? dynamic_cast<CKChartModeData*>(settings) : nullptr;
    return chart && (chart->GetShowPan(2) != 0 || chart->GetShowPan(3) != 0);
}

// The settings sheet with the main-chart page (group 0) or the moving-average,
// overlay and indicator pages (group 1), no default buttons; the edited copy
// is handed back after OK only.
std::unique_ptr<CModeData> RunSheet(CWnd* parent, CModeData* settings, int group)
{
    auto* source = dynamic_cast<CKChartModeData*>(settings);
    if (!source)
        return nullptr;
    CKChartModeSheet sheet(parent);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.SelectPages(group);
    sheet.EnableDefaultButtons(FALSE);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return nullptr;
    return std::make_unique<CKChartModeData>(sheet.GetRecord());
}

std::unique_ptr<CModeData> RunMainPage(CWnd* parent, CModeData* settings) { return RunSheet(parent, settings, 0); }
std::unique_ptr<CModeData> RunSubPages(CWnd* parent, CModeData* settings) { return RunSheet(parent, settings, 1); }

} // namespace

void RegisterKChartPaneModes()
{
    RegisterPaneClass(kKChartMode, RUNTIME_CLASS(CKChartPaneWnd));
    RegisterModeToolClass(kKChartMode, RUNTIME_CLASS(CKChartModeToolDlg));
    RegisterWizardSettingPages(kKChartMode, MakeWizardPages<CKChartGeneralPage, CKChartMainChartPage, CKChartMAPage, CKChartOverlayPage, CKChartIndicatorPage>);
    RegisterPaneSettingsDialog(kCmdPaneKChartMain, {OffersMainPage, RunMainPage});
    RegisterPaneSettingsDialog(kCmdPaneKChartSub, {OffersSubPages, RunSubPages});
}
