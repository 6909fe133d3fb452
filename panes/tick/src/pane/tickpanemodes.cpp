// The registration of the tick pane's mode (see tickpanemodes.h).
#include "panes/tick/pane/tickpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "panes/tick/pane/tickmodetooldlg.h"
#include "panes/tick/pane/tickpanewnd.h"

// Ties mode 1 to its data class, pane window, tool dialog and wizard pages. All four calls must
// use the same number, or the parts would be registered under different modes.
void RegisterTickPaneModes()
{
    CModeClassTable::Register(1, RUNTIME_CLASS(CTickModeData));
    RegisterPaneClass(1, RUNTIME_CLASS(CTickPaneWnd));
    RegisterModeToolClass(1, RUNTIME_CLASS(CTickModeToolDlg));
    RegisterWizardSettingPages(1, MakeWizardPages<CTickGeneralPage, CTickChartPage, CTickRotatePage>);
}
