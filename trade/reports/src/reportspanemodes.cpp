// The registration of the quick report's mode (see reportspanemodes.h).
#include "trade/reports/reportspanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpanewnd.h"
#include "trade/reports/quickreportsetpage.h"

// The three registrations share the key 15, which ties the mode's data class, pane window class
// and wizard page together; a new number has to go into all three calls.
void RegisterReportsPaneModes()
{
    CModeClassTable::Register(15, RUNTIME_CLASS(CQuickReportModeData));
    RegisterPaneClass(15, RUNTIME_CLASS(CQuickReportPaneWnd));
    RegisterWizardSettingPages(15, MakeWizardPages<CQuickReportSetPage>);
}
