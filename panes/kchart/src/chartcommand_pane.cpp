// Chart command objects that act on a K-line pane: the choice lists,
// editing, adding and removing sub charts, the view switches and steps.
#include "chart/chartcommand.h"

#include "common/base/appwnd.h"
#include "panes/kchart/choicelistdlg.h"
#include "panes/kchart/indicatordlg.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/stock/quotecheck.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/kchart/kchartpanewnd.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"

#include <algorithm>

namespace {

// Runs the menu commands of a K-line pane. Each Execute casts its target window to the pane, and
// most then take the pane's settings record. Commands with a dialog, and those that add, hide or
// lay out sub charts, edit a copy and hand it with the live record to Apply. The simple switches
// write into the live record and then have the pane take it up. Areas are numbered from the top: 0
// is the main chart and n is the nth shown sub chart, so the kchartcmd helpers turn an area number
// into a sub chart index.
constexpr int kSixthArea = 5;
constexpr int kFreeSubCharts = 5;   // sub charts 0-4; the sixth keeps its place
constexpr UINT kNoRoomMessage = 43526;
constexpr UINT kCannotRemoveMessage = 43525;
constexpr UINT kSubChartsOnlyCommand = 8611;
// The settings sheet with only its moving-average and overlay pages.
constexpr int kMainChartPages = 3;

// Main chart types under which the sub chart commands do nothing or refuse; the type must be that
// of the current frequency.
bool HasNoSubCharts(int type) { return type == 3 || type == 4 || type == 6; }

// Gives null for a null target and for a window of another class, so callers must test the result.
CKChartPaneWnd* PaneOf(CWnd* target) { return dynamic_cast<CKChartPaneWnd*>(target); }

// Needs both records, the pane's own and the edited one; the pane is repainted only when
// ApplySettings returns nonzero.
void Apply(CKChartPaneWnd* pane, CKChartModeData* current, CKChartModeData* edited) {
    if (pane->ApplySettings(current, edited)) pane->InvalidateRect(nullptr, TRUE);
}

// The main chart selected: the sheet's moving-average and overlay pages.
void EditMainChart(CKChartPaneWnd* pane, CKChartModeData* data) {
    CKChartModeSheet sheet(pane, kMainChartPages);
    sheet.GetRecord().Assign(*data);
    sheet.GetRecord() = *data;
    // Without the save-as-default and restore-default buttons.
    sheet.EnableDefaultButtons(FALSE);
    // The sheet edits its own record, so leaving it without OK needs no undoing.
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK) return;
    CKChartModeData edited(sheet.GetRecord());
    Apply(pane, data, &edited);
}

// One path for both sub chart dialogs. Dialog must be constructible from the pane and offer
// SetData and GetData. With area 0 selected there is no sub chart to edit, so either command opens
// the main chart's sheet instead.
template <class Dialog>
void EditSubChart(CWnd* target) {
    CKChartPaneWnd* pane = PaneOf(target);
    // The checker lives until the function returns and so spans the modal dialog.
    CSingleDBChecker gate;
    if (!pane || !gate.Check(pane)) return;
    CKChartModeData* data = pane->GetChartModeData();
    if (!data) return;
    if (HasNoSubCharts(data->GetMainChartType(data->GetFreqType()))) return;
    const int area = data->GetSelectedArea();
    if (area == 0) {
        EditMainChart(pane, data);
        return;
    }
    // The copy keeps the live record unchanged if the user cancels, and gives Apply an old and a
    // new state.
    CKChartModeData copy(*data);
    const int index = kchartcmd::EditableSubChart(copy, area);
    // The sixth sub chart, or a selection beyond the shown ones, ends the command without a
    // message.
    if (index < 0) return;
    Dialog dlg(pane);
    // SetData must come before the dialog runs, since its initialisation fills the controls from
    // the sub chart taken here.
    dlg.SetData(&copy, index);
    if (qvDoModal(&dlg, 0, 1, 0) != IDOK) return;
    dlg.GetData(&copy);
    Apply(pane, data, &copy);
}

} // namespace

namespace kchartcmd {

// Turns an area number into a sub chart index by counting n down over the shown ones only. With
// sub charts 0, 2 and 5 shown, n = 2 gives 2, n = 3 gives 5 and n = 4 gives -1; area 0 also gives
// -1.
int ShownSubChart(CKChartModeData& record, int n) {
    if (n <= 0) return -1;
    const int freq = record.GetFreqType();
    for (int i = 0; i < CKChartModeData::kSubCount; ++i)
        if (record.IsSubChartShown(freq, i) && --n == 0) return i;
    return -1;
}

// The test is on the index, not the area number: with only 0 and 5 shown, area 2 is the sixth sub
// chart and gives -1.
int EditableSubChart(CKChartModeData& record, int n) {
    const int index = ShownSubChart(record, n);
    return index == kSixthArea ? -1 : index;
}

int VisibleAreaCount(CKChartModeData& record) {
    const int freq = record.GetFreqType();
    int n = record.GetMainChartType(freq) == kchart::kMainTypeNone ? 0 : 1;
    for (int i = 0; i < CKChartModeData::kSubCount; ++i)
        if (record.IsSubChartShown(freq, i)) ++n;
    return n;
}

// Makes room for a new sub chart in "to", which must start as a copy of "from". Returns its index,
// with its area number in *area, or -1 when there is no room. With 0 and 2 shown and area 1
// selected, they are packed into 0 and 1, n becomes 2 and p 1, the second moves on to 2 and a
// blank one takes index 1. The caller marks it shown.
int InsertSubChart(CKChartModeData& from, CKChartModeData& to, int* area) {
    const int freq = from.GetFreqType();
    int shown = 0;
    // The sixth is not counted, so showing it takes no room from the other five.
    for (int i = 0; i < kFreeSubCharts; ++i)
        if (from.IsSubChartShown(freq, i)) ++shown;
    if (shown == kFreeSubCharts) return -1;
    // The shown sub charts move together at the top.
    int k = 0;
    for (int i = 0; i < kFreeSubCharts; ++i)
        if (from.IsSubChartShown(freq, i)) *to.GetSubChart(freq, k++) = *from.GetSubChart(freq, i);
    // Without this reset the places behind would still hold the sub charts just moved up, which
    // would then appear twice.
    for (; k < kFreeSubCharts; ++k) *to.GetSubChart(freq, k) = kchart::KChartSubChart();
    // Right below the selected area, never below the sixth.
    int n = from.GetSelectedArea();
    const bool sixth = from.IsSubChartShown(freq, kSixthArea) != FALSE;
    // Sub chart areas start at 1 even when the main chart is hidden, so the main chart is taken
    // off the count.
    const int subAreas = VisibleAreaCount(from) - (from.IsMainChartShown(freq) ? 1 : 0);
    // With 0, 1 and the sixth shown, subAreas is 3. Selecting area 3 keeps n at 3, so the new one
    // gets index 2, just above the sixth.
    if (!(sixth && n == subAreas)) ++n;
    const int p = n - 1;
    if (p < 0 || p >= kFreeSubCharts) return -1;
    if (to.IsSubChartShown(freq, p)) {
        // Runs from the back so that no sub chart is overwritten before it has moved. Index 4 is
        // free here, because fewer than five are shown and they are packed.
        for (int i = kFreeSubCharts - 2; i >= p; --i)
            if (to.IsSubChartShown(freq, i)) *to.GetSubChart(freq, i + 1) = *to.GetSubChart(freq, i);
    }
    *to.GetSubChart(freq, p) = kchart::KChartSubChart();
    if (area) *area = n;
    return p;
}

// The only area left cannot be removed.
bool CanRemoveArea(CKChartModeData& record) {
    const int freq = record.GetFreqType();
    const int a = VisibleAreaCount(record);
    const int t = record.GetMainChartType(freq);
    const int s = record.GetSelectedArea();
    if (a == 1 || HasNoSubCharts(t)) return false;
    // With two areas, one of them the sixth sub chart, the other must stay, be it the main chart
    // or the single free sub chart. The sixth itself may still go.
    if (record.IsSubChartShown(freq, kSixthArea) && a == 2 &&
        ((t != kchart::kMainTypeNone && s == 0) || (t == kchart::kMainTypeNone && s == 1)))
        return false;
    return true;
}

} // namespace kchartcmd

void CSubChartIndicatorCommand::Execute(CWnd* target) { EditSubChart<CIndicatorSelectDlg>(target); }

void CSubChartParamCommand::Execute(CWnd* target) { EditSubChart<CIndicatorParamDlg>(target); }

void CAddSubChartCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = PaneOf(target);
    CSingleDBChecker gate;
    if (!pane || !gate.Check(pane)) return;
    CKChartModeData* data = pane->GetChartModeData();
    if (!data || HasNoSubCharts(data->GetMainChartType(data->GetFreqType()))) return;
    CKChartModeData copy(*data);
    int area = 0;
    // On failure the copy may already be rearranged; it is simply dropped.
    const int p = kchartcmd::InsertSubChart(*data, copy, &area);
    if (p < 0) {
        ShowMessageId(pane, kNoRoomMessage, 0);
        return;
    }
    CIndicatorSelectDlg dlg(pane);
    // The dialog treats a sub chart that is not shown as a new one, so it must not be marked shown
    // before this.
    dlg.SetData(&copy, p);
    if (qvDoModal(&dlg, 0, 1, 0) != IDOK) return;
    dlg.GetData(&copy);
    // Has to follow GetData, which overwrites the whole sub chart including its shown flag.
    copy.GetSubChart(copy.GetFreqType(), p)->SetShown(TRUE);
    copy.SetSelectedArea(area);
    Apply(pane, data, &copy);
}

void CRemoveSubChartCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = PaneOf(target);
    CKChartModeData* data = pane ? pane->GetChartModeData() : nullptr;
    if (!data) return;
    if (!kchartcmd::CanRemoveArea(*data)) {
        ShowMessageId(pane, kCannotRemoveMessage, 0);
        return;
    }
    const int s = data->GetSelectedArea();
    if (s == 0) {
        // The main chart is not hidden here; the pane gets another command, handled before
        // SendMessage returns.
        pane->SendMessage(WM_COMMAND, kSubChartsOnlyCommand, 0);
        return;
    }
    CKChartModeData copy(*data);
    int index = kchartcmd::ShownSubChart(copy, s);
    // A selection that matches no shown sub chart falls to the sixth.
    if (index < 0) index = kSixthArea;
    copy.GetSubChart(copy.GetFreqType(), index)->SetShown(FALSE);
    // The last area hidden: the one above it becomes the selected one (the
    // selection would otherwise point past the areas shown).
    const int areas = pane->GetVisibleAreaCount();
    // The pane is asked before Apply, so the count still includes the area being hidden. With the
    // main chart and two sub charts, areas is 3; removing area 2 selects area 1.
    if (areas > 1 && s >= areas - 1)
        copy.SetSelectedArea(areas - 2);
    Apply(pane, data, &copy);
}

// ---- choice lists ----

namespace {

// The provider carries the choice: Prepare loads it from the copy, the dialog changes it and
// WriteSettings puts it back after OK.
template <class Provider>
void RunChoice(CWnd* target, bool selectMain) {
    CKChartPaneWnd* pane = PaneOf(target);
    CSingleDBChecker gate;
    if (!pane || !gate.Check(pane)) return;
    CKChartModeData* data = pane->GetChartModeData();
    if (!data) return;
    CKChartModeData copy(*data);
    CChoiceListDlg dlg(pane);
    Provider provider;
    // Must precede the dialog, which reads items, title and current choice while initialising.
    provider.Prepare(copy);
    dlg.SetProvider(&provider);
    if (qvDoModal(&dlg, 0, 1, 0) != IDOK) return;
    provider.WriteSettings(copy);
    if (selectMain) copy.SetSelectedArea(0);
    Apply(pane, data, &copy);
}

// The record and the chart window, or null.
CKChartModeData* DataOf(CWnd* target, CKChartPaneWnd** pane) {
    *pane = PaneOf(target);
    return *pane ? (*pane)->GetChartModeData() : nullptr;
}

// Any nonzero value counts as on, so 2 becomes 0.
int Inverted(int value) { return value == 0 ? 1 : 0; }

} // namespace

void CFreqChoiceCommand::Execute(CWnd* target) { RunChoice<CFreqChoiceProvider>(target, false); }

void CChartTypeChoiceCommand::Execute(CWnd* target) { RunChoice<CChartTypeChoiceProvider>(target, true); }

// ---- switches and steps ----

void CToggleGridCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    // Written straight into the live record, so the pane has to be told to reapply it.
    data->SetShowGrid(Inverted(data->GetShowGrid()));
    pane->ReapplyChartSettings();
    pane->SetPageModified(2);
}

void CToggleHighLowCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    const int type = data->GetMainChartType(data->GetFreqType());
    // Type 4 passes here, although the sub chart commands turn it away.
    if (type == 3 || type == 6) return;
    data->SetShowHighLowPrice(Inverted(data->GetShowHighLowPrice()));
    pane->ReapplyChartSettings();
    pane->SetPageModified(2);
}

void CStepSymbolCommand::Execute(CWnd* target) {
    if (CKChartPaneWnd* pane = PaneOf(target)) pane->MoveSymbol(static_cast<UINT>(m_commandId), TRUE);
}

void CScrollBarsCommand::Execute(CWnd* target) {
    if (CKChartPaneWnd* pane = PaneOf(target)) pane->ScrollChart(m_bars);
}

void CMaximizeAreaCommand::Execute(CWnd* target) {
    if (CKChartPaneWnd* pane = PaneOf(target)) pane->ToggleMaximizedArea();
}

void CSelectAreaCommand::Execute(CWnd* target) {
    if (CKChartPaneWnd* pane = PaneOf(target)) pane->SelectNextArea(m_forward ? TRUE : FALSE);
}

void CToggleCoordCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data || !pane->GetChartWnd()) return;
    // The shown frequency's scale decides the one scale of every frequency.
    data->SetCoord(data->GetCoord() == 1 ? 2 : 1);
    pane->ReapplyChartSettings(1);
    pane->SetPageModified(2);
}

// The numbers are not one run, so no fixed offset would do: 10 gives 8600 but 11 gives 8595. Zero
// means the frequency has no such command.
int CAdjustedFreqCommand::CommandOfFreq(int freq) {
    switch (freq) {
    case 8: return 8598;
    case 9: return 8599;
    case 10: return 8600;
    case 11: return 8595;
    case 12: return 8596;
    case 13: return 8597;
    default: return 0;
    }
}

void CAdjustedFreqCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    if (const int command = CommandOfFreq(data->GetFreqType())) CPostCommand(command).Execute(pane);
}

void CTogglePriceAxisCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    data->ShowPriceAxis(!data->ShowPriceAxis());
    pane->FillViewSettings();
    // The windows keep their size, so WM_SIZE is sent by hand with the present client size to make
    // them lay themselves out again.
    for (CWnd* wnd : {static_cast<CWnd*>(pane), static_cast<CWnd*>(pane->GetChartWnd())}) {
        if (!wnd || !wnd->GetSafeHwnd()) continue;
        CRect client;
        wnd->GetClientRect(&client);
        wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    CPostCommand(8554).Execute(pane);
}

void CToggleBarFlagCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    data->ShowBarFlag(!data->ShowBarFlag());
    pane->ReapplyChartSettings();
}

void CToggleOverlaysCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    data->ShowOverlays(!data->ShowOverlays());
    pane->ReapplyChartSettings();
}

void CToggleMAOverlaysCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    data->ShowMAOverlays(!data->ShowMAOverlays());
    pane->ReapplyChartSettings();
}

void CSubChartLayoutCommand::Execute(CWnd* target) {
    CKChartPaneWnd* pane = nullptr;
    CKChartModeData* data = DataOf(target, &pane);
    if (!data) return;
    CKChartModeData copy(*data);
    copy.SetMainChartType(1);
    const int freq = copy.GetFreqType();
    // m_count includes the main chart: 3 shows sub charts 0 and 1, and 1 shows none.
    const int shown = std::min(m_count - 1, CKChartModeData::kSubCount);
    for (int i = 0; i < CKChartModeData::kSubCount; ++i)
        if (auto* sub = copy.GetSubChart(freq, i)) sub->SetShown(i < shown ? TRUE : FALSE);
    // The area selected before may now be hidden; the main chart is there after the type set
    // above.
    copy.SetSelectedArea(0);
    Apply(pane, data, &copy);
}
