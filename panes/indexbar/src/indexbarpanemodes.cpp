// The registration of the index bar's mode (see indexbarpanemodes.h).
#include "panes/indexbar/indexbarpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "panes/indexbar/barmodesheet.h"
#include "panes/indexbar/barpanewnd.h"

void RegisterIndexBarPaneModes()
{
    RegisterPaneClass(2, RUNTIME_CLASS(CBarPaneWnd));
    RegisterWizardSettingPages(2, MakeWizardPages<CBarItemPage>);
}
