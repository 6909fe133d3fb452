// The registration of the time-and-sales pane's mode (see timesalespanemodes.h).
#include "panes/timesales/timesalespanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalesmodetooldlg.h"
#include "panes/timesales/timesalespanewnd.h"
#include "panes/timesales/timesalessheet.h"

// Ties the settings class, the pane window, the tool dialog and the two wizard pages together
// under mode number 5, the number RAZPaneWnd::GetSettings passes to GetModeData to reach its
// settings.
void RegisterTimeSalesPaneModes()
{
    CModeClassTable::Register(5, RUNTIME_CLASS(RAZModeData));
    RegisterPaneClass(5, RUNTIME_CLASS(RAZPaneWnd));
    RegisterModeToolClass(5, RUNTIME_CLASS(RAZModeToolDlg));
    RegisterWizardSettingPages(5, MakeWizardPages<RAZDisplayPage, RAZFieldPage>);
}
