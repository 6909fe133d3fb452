// The registration of the best bid/ask pane's mode (see bidaskpanemodes.h).
#include "panes/bidask/bidaskpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskmodesheet.h"
#include "panes/bidask/bidaskmodetooldlg.h"
#include "panes/bidask/bidaskpanewnd.h"

// Registers the settings record, pane window, tool strip and wizard pages of the bid/ask mode. All
// four calls must use the same number, 7, or the mode's pieces would no longer belong together.
void RegisterBidAskPaneModes()
{
    CModeClassTable::Register(7, RUNTIME_CLASS(CBidAskModeData));
    RegisterPaneClass(7, RUNTIME_CLASS(CBidAskPaneWnd));
    RegisterModeToolClass(7, RUNTIME_CLASS(CBidAskModeToolDlg));
    RegisterWizardSettingPages(7, MakeWizardPages<CBidAskDisplayPage, CBidAskChartListPage>);
}
