// The registration of the advance/decline pane's mode (see advpanemodes.h).
#include "panes/adv/advpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "panes/adv/advmodesheet.h"
#include "panes/adv/advpanewnd.h"

void RegisterAdvPaneModes()
{
    RegisterPaneClass(3, RUNTIME_CLASS(CAdvPaneWnd));
    RegisterWizardSettingPages(3, MakeWizardPages<CAdvDisplayPage>);
}
