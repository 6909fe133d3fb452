// The registration of the sector pane's mode (see sectorpanemodes.h).
#include "panes/sector/sectorpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectormodetooldlg.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorsheet.h"

// Ties number 9 to the sector mode's data class, pane window, tool strip and settings page, one
// table each; the pane and its tab strip pass the same number to GetModeData, so the two must
// agree.
void RegisterSectorPaneModes()
{
    CModeClassTable::Register(9, RUNTIME_CLASS(CSectorModeData));
    RegisterPaneClass(9, RUNTIME_CLASS(CSectorPaneWnd));
    RegisterModeToolClass(9, RUNTIME_CLASS(CSectorModeToolDlg));
    RegisterWizardSettingPages(9, MakeWizardPages<CSectorGeneralPage>);
}
