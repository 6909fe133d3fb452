// The option T-quote pane's settings command.
#include "panes/option/optionpanewnd.h"

#include "kit/xtpcommandbars.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "zirevu/dbchecker.h"

void COptionPaneWnd::OnSettings()
{
    COptionModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // Rotation and repaints hold while the sheet is open.
    m_bModalOpen = TRUE;
    COptionModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    m_bModalOpen = FALSE;
    if (result != IDOK) {
        RefreshAll();
        return;
    }
    ApplyModeData(&sheet.GetRecord());
    SetPageModified(2, TRUE, 0);
}
