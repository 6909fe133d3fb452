// The registration of the signal pane's mode (see signalpanemodes.h).
#include "panes/signal/signalpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "pages/view/panesettingscommand.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalmodetooldlg.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/signal/signalsheet.h"
#include "win32/afxdlgs.h"

namespace {

constexpr int kSignalMode = 8;

// Offered while the signal pane's record shows its table.
BOOL OffersSignalSheet(int mode, CModeData* settings)
{
    auto* signal = mode == kSignalMode ? dynamic_cast<CSignalModeData*>(settings) : nullptr;
    return signal && signal->GetShowDB() != 0;
}

} // namespace

// The signal settings sheet without the default buttons, while the record
// shows its table; handed back after OK only, its alert lists following the
// edited conditions as after the pane's own settings command.
std::unique_ptr<CModeData> RunSignalFrameSheet(CWnd* parent, CModeData* settings)
{
    auto* source = dynamic_cast<CSignalModeData*>(settings);
    if (!source || !source->GetShowDB())
        return nullptr;
    CSignalModeSheet sheet(parent);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.EnableDefaultButtons(FALSE);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return nullptr;
    auto edited = std::make_unique<CSignalModeData>();
    edited->CopyFrom(sheet.GetRecord());
    edited->SyncAlertLists();
    return edited;
}

void RegisterSignalPaneModes()
{
    CModeClassTable::Register(kSignalMode, RUNTIME_CLASS(CSignalModeData));
    RegisterPaneClass(kSignalMode, RUNTIME_CLASS(CSignalPaneWnd));
    RegisterModeToolClass(kSignalMode, RUNTIME_CLASS(CSignalModeToolDlg));
    RegisterWizardSettingPages(kSignalMode, MakeWizardPages<CSignalDisplayPage, CSignalAlertListPage, CSignalConditionPage, CSignalFilterPage>);
    RegisterPaneSettingsDialog(kCmdPaneSignalSheet, {OffersSignalSheet, RunSignalFrameSheet});
}
