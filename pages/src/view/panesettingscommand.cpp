// The pane frame's settings commands of its active pane.
#include "pages/view/panesettingscommand.h"

#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "pages/modes/panecolumnsettings.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

namespace {

constexpr int kTickMode = 1;
constexpr int kQuoteMode = 4;
constexpr int kTimeSalesMode = 5;
constexpr int kBidAskMode = 7;
constexpr int kKChartMode = 10;
constexpr int kPerformanceMode = 16;

constexpr UINT kFirstDialogCommand = kCmdPaneTitleList;
constexpr UINT kLastDialogCommand = kCmdPaneSignalSheet;

PaneSettingsDialog (&Dialogs())[kLastDialogCommand - kFirstDialogCommand + 1]
{
    static PaneSettingsDialog dialogs[kLastDialogCommand - kFirstDialogCommand + 1];
    return dialogs;
}

// The registered dialog of a command; null for none.
const PaneSettingsDialog* DialogOf(UINT command)
{
    if (command < kFirstDialogCommand || command > kLastDialogCommand)
        return nullptr;
    const PaneSettingsDialog& dialog = Dialogs()[command - kFirstDialogCommand];
    return dialog.run ? &dialog : nullptr;
}

void HandToPane(CPaneFrame* frame, CModeData* edited)
{
    if (CPaneWnd* pane = frame->GetActivePane())
        pane->ApplyModeData(edited);
}

} // namespace

void PaneSettingsCommand::ForwardBenchmarkCommand()
{
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SendMessage(WM_COMMAND, kCmdPaneBenchmarkTarget, 0);
}

void PaneSettingsCommand::ForwardPageCommand()
{
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SendMessage(WM_COMMAND, kCmdPaneRestorePage, 0);
}

BOOL RegisterPaneSettingsDialog(UINT command, const PaneSettingsDialog& dialog)
{
    if (command < kFirstDialogCommand || command > kLastDialogCommand || !dialog.offered || !dialog.run ||
        DialogOf(command))
        return FALSE;
    Dialogs()[command - kFirstDialogCommand] = dialog;
    return TRUE;
}

void PaneSettingsCommand::RunDialog(UINT command)
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    CPaneRecord* record = m_frame->GetActivePaneRecord();
    CModeData* source = record ? record->GetCurrentModeData() : nullptr;
    const PaneSettingsDialog* dialog = DialogOf(command);
    if (!source || !dialog)
        return;
    std::unique_ptr<CModeData> edited = dialog->run(m_frame, source);
    if (edited)
        HandToPane(m_frame, edited.get());
}

void PaneSettingsCommand::OpenQuoteTitleDialog() { RunDialog(kCmdPaneTitleList); }

void PaneSettingsCommand::OpenKChartSheet(int kind) { RunDialog(kind == 0 ? kCmdPaneKChartMain : kCmdPaneKChartSub); }

void PaneSettingsCommand::OpenOptionSheet() { RunDialog(kCmdPaneOptionSheet); }

void PaneSettingsCommand::OpenSignalSheet() { RunDialog(kCmdPaneSignalSheet); }

void PaneSettingsCommand::SetColumnCount(int n)
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    CPaneRecord* record = m_frame->GetActivePaneRecord();
    CModeData* source = record ? record->GetCurrentModeData() : nullptr;
    if (!source)
        return;
    const int mode = record->GetModeNo();
    if (mode != kTimeSalesMode && mode != kQuoteMode)
        return;
    // A copy of the mode's class, when the settings are of that class.
    std::unique_ptr<CModeData> copy(CModeClassTable::CreateModeData(mode));
    auto* grids = dynamic_cast<IPaneColumnSettings*>(copy.get());
    if (!grids || !source->IsKindOf(copy->GetRuntimeClass()))
        return;
    copy->CopyFrom(*source);
    grids->SetColumn(n + 1);
    HandToPane(m_frame, copy.get());
}

void PaneSettingsCommand::UpdateCommand(CPaneFrame* frame, CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const UINT id = pCmdUI->m_nID;
    CPaneRecord* record = frame ? frame->GetActivePaneRecord() : nullptr;
    CModeData* data = record ? record->GetCurrentModeData() : nullptr;
    const int mode = record ? record->GetModeNo() : 0;
    if (id >= kCmdPaneColumnCountFirst && id <= kCmdPaneColumnCountLast) {
        if (!record || !data) {
            pCmdUI->Enable(FALSE);
            return;
        }
        pCmdUI->Enable(TRUE);
        int column = 0;
        if (auto* grids = mode == kQuoteMode || mode == kTimeSalesMode ? dynamic_cast<IPaneColumnSettings*>(data)
                                                                      : nullptr)
            column = grids->GetColumn();
        pCmdUI->SetCheck(column > 0 && static_cast<UINT>(column) + 9660 == id ? 1 : 0);
        return;
    }
    if (!record || !data) {
        pCmdUI->Enable(FALSE);
        return;
    }
    BOOL enable = FALSE;
    switch (id) {
    case kCmdPaneFrequencyMenu:
        enable = mode == kBidAskMode || mode == kKChartMode || mode == kPerformanceMode;
        break;
    case kCmdPaneColumnsMenu: enable = mode == kQuoteMode || mode == kTimeSalesMode; break;
    case kCmdPaneBenchmark: enable = mode == kTickMode; break;
    case kCmdPaneTitleList:
    case kCmdPaneKChartMain:
    case kCmdPaneKChartSub:
    case kCmdPaneOptionSheet:
    case kCmdPaneSignalSheet:
        if (const PaneSettingsDialog* dialog = DialogOf(id))
            enable = dialog->offered(mode, data);
        break;
    case kCmdPanePageCommand: {
        CPageSetRecord* set = frame->GetPageSet();
        enable = set && set->IsSystem();
        break;
    }
    default: break;
    }
    pCmdUI->Enable(enable);
}
