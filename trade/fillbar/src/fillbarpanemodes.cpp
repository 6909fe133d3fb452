// The registration of the fill report's mode (see fillbarpanemodes.h).
#include "trade/fillbar/fillbarpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "trade/fillbar/matchreportpanewnd.h"
#include "trade/fillbar/matchreportsheet.h"

void RegisterFillBarPaneModes()
{
    RegisterPaneClass(14, RUNTIME_CLASS(CMatchReportPaneWnd));
    RegisterWizardSettingPages(14, MakeWizardPages<CMatchReportDisplayPage, CMatchReportAccountPage>);
}
