// The registration of the user pane's mode (see userpanemodes.h).
#include "panes/user/userpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/wizardsheet.h"
#include "panes/user/userpanesheet.h"
#include "panes/user/userpanewnd.h"

void RegisterUserPaneModes()
{
    RegisterPaneClass(13, RUNTIME_CLASS(CUserPaneWnd));
    RegisterWizardSettingPages(13, MakeWizardPages<CUserPaneLinkPage>);
}
