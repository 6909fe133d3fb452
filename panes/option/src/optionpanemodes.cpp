// The registration of the option pane's mode (see optionpanemodes.h).
#include "panes/option/optionpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "pages/view/panesettingscommand.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "panes/option/optionmodetooldlg.h"
#include "panes/option/optionpanewnd.h"
#include "win32/afxdlgs.h"

namespace {

constexpr int kOptionMode = 6;

BOOL OffersOptionSheet(int mode, CModeData*) { return mode == kOptionMode; }

// The option settings sheet without the default buttons. The pages write
// some choices into the copy at once: only OK hands it back, so that Cancel
// leaves the pane as it was.
std::unique_ptr<CModeData> RunOptionSheet(CWnd* parent, CModeData* settings)
{
    auto* source = dynamic_cast<COptionModeData*>(settings);
    if (!source)
        return nullptr;
    COptionModeSheet sheet(parent);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.EnableDefaultButtons(FALSE);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return nullptr;
    auto edited = std::make_unique<COptionModeData>();
    edited->Assign(sheet.GetRecord());
    *edited = sheet.GetRecord();
    return edited;
}

} // namespace

void RegisterOptionPaneModes()
{
    CModeClassTable::Register(kOptionMode, RUNTIME_CLASS(COptionModeData));
    RegisterPaneClass(kOptionMode, RUNTIME_CLASS(COptionPaneWnd));
    RegisterModeToolClass(kOptionMode, RUNTIME_CLASS(COptionModeToolDlg));
    RegisterWizardSettingPages(kOptionMode, MakeWizardPages<COptionSeriesPage, COptionColumnPage>);
    RegisterPaneSettingsDialog(kCmdPaneOptionSheet, {OffersOptionSheet, RunOptionSheet});
}
