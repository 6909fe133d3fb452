// The registration of the news pane's mode (see newspanemodes.h).
#include "panes/news/newspanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "panes/news/newsmodetooldlg.h"
#include "panes/news/newspanewnd.h"
#include "panes/news/newssheet.h"

// Ties mode 11 to the news pane: its window class, its tool strip and its two wizard pages, the
// display page listed before the filter page.
void RegisterNewsPaneModes()
{
    RegisterPaneClass(11, RUNTIME_CLASS(CNewsPaneWnd));
    RegisterModeToolClass(11, RUNTIME_CLASS(CNewsModeToolDlg));
    RegisterWizardSettingPages(11, MakeWizardPages<CNewsDisplayPage, CNewsFilterPage>);
}
