// The registration of the quote list's mode (see quotelistpanemodes.h).
#include "panes/quotelist/quotelistpanemodes.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "pages/view/panesettingscommand.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotemodesheet.h"
#include "panes/quotelist/quotemodetooldlg.h"
#include "panes/quotelist/quotepanewnd.h"
#include "panes/quotelist/quotetitledlg.h"
#include "win32/afxdlgs.h"

namespace {

constexpr int kQuoteMode = 4;

BOOL OffersTitleDialog(int mode, CModeData*) { return mode == kQuoteMode; }

// The column set dialog on a copy of the quote list's settings; the dialog's
// record is handed back after OK and after Cancel (then the unchanged copy).
std::unique_ptr<CModeData> RunTitleDialog(CWnd* parent, CModeData* settings)
{
    auto* source = dynamic_cast<CQuoteModeData*>(settings);
    if (!source)
        return nullptr;
    CQuoteModeData copy;
    copy.CopyFrom(*source);
    CQuoteTitleDlg dlg(parent, &copy);
    if (qvDoModal(&dlg, 0, 1, 0) == 0)
        return nullptr;
    auto edited = std::make_unique<CQuoteModeData>();
    edited->CopyFrom(dlg.GetRecord());
    return edited;
}

} // namespace

void RegisterQuoteListPaneModes()
{
    CModeClassTable::Register(kQuoteMode, RUNTIME_CLASS(CQuoteModeData));
    RegisterPaneClass(kQuoteMode, RUNTIME_CLASS(CQuotePaneWnd));
    RegisterModeToolClass(kQuoteMode, RUNTIME_CLASS(CQuoteModeToolDlg));
    RegisterWizardSettingPages(kQuoteMode, MakeWizardPages<CQuoteDisplayPage, CQuoteGroupPage, CQuoteAlertPage>);
    RegisterPaneSettingsDialog(kCmdPaneTitleList, {OffersTitleDialog, RunTitleDialog});
}
