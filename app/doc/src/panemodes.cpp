// Every family's pane modes (see panemodes.h).
#include "app/doc/panemodes.h"

#include "chart/settingspanemodes.h"
#include "chart/toolmgr.h"
#include "info/infopanemodes.h"
#include "pages/modes/modeclasstable.h"
#include "panes/adv/advpanemodes.h"
#include "panes/bidask/bidaskpanemodes.h"
#include "panes/effect/effectpanemodes.h"
#include "panes/indexbar/indexbarpanemodes.h"
#include "panes/kchart/kchartpanemodes.h"
#include "panes/multichart/multichartpanemodes.h"
#include "panes/news/newspanemodes.h"
#include "panes/option/optionpanemodes.h"
#include "panes/quotelist/quotelistpanemodes.h"
#include "panes/sector/sectorpanemodes.h"
#include "panes/signal/signalpanemodes.h"
#include "panes/tick/pane/tickpanemodes.h"
#include "panes/timesales/timesalespanemodes.h"
#include "panes/user/userpanemodes.h"
#include "trade/fillbar/fillbarpanemodes.h"
#include "trade/reports/reportspanemodes.h"

// Runs the registration function of each pane family in turn, so that code working by mode number
// can find a family's classes without naming them. It keeps no state and has no guard of its own:
// that a second call changes nothing rests on every function called here. A new family needs its
// own call in this list, and that function must also bear being run twice, since tests call this
// in their set-up.
void RegisterPaneModes()
{
    RegisterPagesModes();
    RegisterInfoPaneModes();
    RegisterChartSettingsPaneModes();
    RegisterChartToolsPaneTools();
    RegisterTickPaneModes();
    RegisterIndexBarPaneModes();
    RegisterAdvPaneModes();
    RegisterQuoteListPaneModes();
    RegisterTimeSalesPaneModes();
    RegisterOptionPaneModes();
    RegisterBidAskPaneModes();
    RegisterSignalPaneModes();
    RegisterSectorPaneModes();
    RegisterKChartPaneModes();
    RegisterNewsPaneModes();
    RegisterMultiChartPaneModes();
    RegisterUserPaneModes();
    RegisterFillBarPaneModes();
    RegisterReportsPaneModes();
    RegisterEffectPaneModes();
}
