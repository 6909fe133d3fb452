// The registration of the modes whose classes live in pages (see
// RegisterPagesModes in modeclasstable.h).
#include "pages/modes/modeclasstable.h"

#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/modetoolstrips.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/modes/tradepanemodedata.h"
#include "pages/modes/userpanemodedata.h"
#include "pages/view/unassignedpanewnd.h"

void RegisterPagesModes()
{
    CModeClassTable::Register(2, RUNTIME_CLASS(CBarModeData));
    CModeClassTable::Register(3, RUNTIME_CLASS(CAdvModeData));
    CModeClassTable::Register(12, RUNTIME_CLASS(CMultiChartModeData));
    CModeClassTable::Register(13, RUNTIME_CLASS(CUserPaneModeData));
    CModeClassTable::Register(14, RUNTIME_CLASS(CMatchReportModeData));
    CModeClassTable::Register(17, RUNTIME_CLASS(CTarvelTradePaneModeData));
    RegisterPaneClass(0, RUNTIME_CLASS(CUnassignedPaneWnd));
    // Modes 0, 15 and 17 have no settings of their own: the base strip.
    for (int mode : {0, 15, 17})
        RegisterModeToolClass(mode, RUNTIME_CLASS(CBaseModeToolDlg));
    RegisterModeToolClass(2, RUNTIME_CLASS(CBarModeToolDlg));
    RegisterModeToolClass(3, RUNTIME_CLASS(CAdvModeToolDlg));
    RegisterModeToolClass(12, RUNTIME_CLASS(CMultiChartModeToolDlg));
    RegisterModeToolClass(13, RUNTIME_CLASS(CUserModeToolDlg));
    RegisterModeToolClass(14, RUNTIME_CLASS(CMatchReportModeToolDlg));
}
