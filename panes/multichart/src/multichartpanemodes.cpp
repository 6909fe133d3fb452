// The registration of the multi-chart pane's mode (see multichartpanemodes.h).
#include "panes/multichart/multichartpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "panes/multichart/multichartpanewnd.h"
#include "panes/multichart/multichartsheet.h"

void RegisterMultiChartPaneModes()
{
    RegisterPaneClass(12, RUNTIME_CLASS(CMultiChartPaneWnd));
    RegisterWizardSettingPages(12, MakeWizardPages<CMultiChartGeneralPage>);
}
