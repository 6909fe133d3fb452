// The registration of the performance pane's mode (see effectpanemodes.h).
#include "panes/effect/effectpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectmodesheet.h"
#include "panes/effect/effectmodetooldlg.h"
#include "panes/effect/effectpanewnd.h"

// Enters the pane's data class, window class, tool strip class and settings page under the same
// mode number, 16; the four calls must keep sharing one number to describe a single mode.
void RegisterEffectPaneModes()
{
    CModeClassTable::Register(16, RUNTIME_CLASS(CEffectModeData));
    RegisterPaneClass(16, RUNTIME_CLASS(CEffectPaneWnd));
    RegisterModeToolClass(16, RUNTIME_CLASS(CPerformanceModeToolDlg));
    RegisterWizardSettingPages(16, MakeWizardPages<CEffectComparePage>);
}
