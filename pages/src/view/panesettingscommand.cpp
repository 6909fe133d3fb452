// The pane frame's settings commands of its active pane.
#include "pages/view/panesettingscommand.h"

#include "pages/modes/modedata.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pages/dialogs/quotetitledlg.h"
#include "chart/kchartmodedata.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalsheet.h"
#include "panes/timesales/timesalesmodedata.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

namespace {

constexpr int kTickMode = 1;
constexpr int kQuoteMode = 4;
constexpr int kTimeSalesMode = 5;
constexpr int kOptionMode = 6;
constexpr int kBidAskMode = 7;
constexpr int kSignalMode = 8;
constexpr int kKChartMode = 10;
constexpr int kPerformanceMode = 16;

// The active pane's current settings, when it is of class Data.
template <class Data>
Data* ActiveSettings(CPaneFrame* frame)
{
    CPaneRecord* record = frame ? frame->GetActivePaneRecord() : nullptr;
    return record ? dynamic_cast<Data*>(record->GetCurrentModeData()) : nullptr;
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

void PaneSettingsCommand::OpenQuoteTitleDialog()
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    CQuoteModeData* source = ActiveSettings<CQuoteModeData>(m_frame);
    if (!source)
        return;
    CQuoteModeData copy;
    copy.CopyFrom(*source);
    CQuoteTitleDlg dlg(m_frame, &copy);
    if (qvDoModal(&dlg, 0, 1, 0) == 0)
        return;
    // OK and Cancel both hand the dialog's record back; after Cancel it is
    // the unchanged copy.
    CQuoteModeData edited;
    edited.CopyFrom(dlg.GetRecord());
    HandToPane(m_frame, &edited);
}

void PaneSettingsCommand::OpenKChartSheet(int kind)
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    CKChartModeData* source = ActiveSettings<CKChartModeData>(m_frame);
    if (!source)
        return;
    CKChartModeSheet sheet(m_frame);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.SelectPages(kind == 0 ? 0 : 1);
    sheet.EnableDefaultButtons(FALSE);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return;
    CKChartModeData edited(sheet.GetRecord());
    HandToPane(m_frame, &edited);
}

void PaneSettingsCommand::OpenOptionSheet()
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    COptionModeData* source = ActiveSettings<COptionModeData>(m_frame);
    if (!source)
        return;
    COptionModeSheet sheet(m_frame);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.EnableDefaultButtons(FALSE);
    // The pages write some choices into the copy at once: only OK hands it
    // back, so that Cancel leaves the pane as it was.
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return;
    COptionModeData edited;
    edited.Assign(sheet.GetRecord());
    edited = sheet.GetRecord();
    HandToPane(m_frame, &edited);
}

void PaneSettingsCommand::OpenSignalSheet()
{
    if (!m_frame)
        return;
    CSingleDBChecker gate;
    if (!gate.Check(m_frame))
        return;
    CSignalModeData* source = ActiveSettings<CSignalModeData>(m_frame);
    if (!source || !source->GetShowDB())
        return;
    CSignalModeSheet sheet(m_frame);
    sheet.GetRecord().Assign(*source);
    sheet.GetRecord() = *source;
    sheet.EnableDefaultButtons(FALSE);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK)
        return;
    CSignalModeData edited;
    edited.CopyFrom(sheet.GetRecord());
    // The alert lists follow the edited conditions, as after the pane's own
    // settings command.
    edited.SyncAlertLists();
    HandToPane(m_frame, &edited);
}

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
    if (mode == kTimeSalesMode) {
        auto* settings = dynamic_cast<RAZModeData*>(source);
        if (!settings)
            return;
        RAZModeData copy;
        copy.CopyFrom(*settings);
        copy.SetColumn(n + 1);
        HandToPane(m_frame, &copy);
    } else if (mode == kQuoteMode) {
        auto* settings = dynamic_cast<CQuoteModeData*>(source);
        if (!settings)
            return;
        CQuoteModeData copy;
        copy.CopyFrom(*settings);
        copy.SetColumn(n + 1);
        HandToPane(m_frame, &copy);
    }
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
        if (!record) {
            pCmdUI->Enable(FALSE);
            return;
        }
        pCmdUI->Enable(TRUE);
        int column = 0;
        if (auto* quote = mode == kQuoteMode ? dynamic_cast<CQuoteModeData*>(data) : nullptr)
            column = quote->GetColumn();
        else if (auto* ts = mode == kTimeSalesMode ? dynamic_cast<RAZModeData*>(data) : nullptr)
            column = ts->GetColumn();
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
    case kCmdPaneTitleList: enable = mode == kQuoteMode; break;
    case kCmdPaneKChartMain:
    case kCmdPaneKChartSub:
        if (auto* chart = mode == kKChartMode ? dynamic_cast<CKChartModeData*>(data) : nullptr)
            enable = id == kCmdPaneKChartMain ? chart->GetShowPan(1) != 0
                                              : (chart->GetShowPan(2) != 0 || chart->GetShowPan(3) != 0);
        break;
    case kCmdPaneOptionSheet: enable = mode == kOptionMode; break;
    case kCmdPaneSignalSheet:
        if (auto* signal = mode == kSignalMode ? dynamic_cast<CSignalModeData*>(data) : nullptr)
            enable = signal->GetShowDB() != 0;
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
