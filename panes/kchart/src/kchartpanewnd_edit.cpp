// The K-line chart pane's sub-chart commands (edit, add, remove), the
// inspector tool, the spreadsheet export and the chart styles.
#include "panes/kchart/kchartpanewnd.h"

#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/chartstyledlg.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolmgr.h"
#include "pages/records/pagerecord.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "win32/afxdlgs.h"
#include "win32/ole.h"
#include "zirevu/dbchecker.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kExportTitle = 47300;
constexpr UINT kExportFailedMessage = 62961;
constexpr UINT kTooManyStylesMessage = 62972;
constexpr int kInspectorTool = 13;
// Sub chart positions count from zero here, so 5 is the sixth one.
constexpr int kSixthArea = 5;

// Type 4 is the comparison that OnCompareSymbolCommand switches to. The menu updates and the
// export below refuse all three types.
bool HasNoSubCharts(int type) { return type == 3 || type == 4 || type == 6; }

// The export array as the spreadsheet library's table; value cells carry a
// leading "=" for spreadsheets that read them as formulas.
qvexcel::StringTable ToTable(const COleSafeArray& data, int rows, int cols) {
    qvexcel::StringTable table(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The index gives the row first and then the column.
            const long at[2] = {r, c};
            CString cell = data.GetString(at);
            // Row 0 keeps its text even with a leading "=". In later rows "=12.5" becomes "12.5";
            // an empty cell has the terminator as its first character and is left alone.
            if (r > 0 && cell.GetString()[0] == '=') cell.Delete(0);
            table.Put(r, c, cell.GetString());
        }
    }
    return table;
}

} // namespace

// The mode data is asked first; a pane without it falls back to counting its shown charts.
int CKChartPaneWnd::GetVisibleAreaCount() {
    CKChartModeData* data = GetChartModeData();
    return data ? kchartcmd::VisibleAreaCount(*data) : CountShownCharts();
}

// ---- sub charts ----

void CKChartPaneWnd::OnEditSubChart() {
    // Only readiness is tested here. The chart type and the sixth area are tested in
    // OnUpdateEditSubChart, which greys the menu entry.
    if (!IsReady()) return;
    CSubChartIndicatorCommand command;
    command.Execute(this);
}

void CKChartPaneWnd::OnEditSubChartAlt() {
    if (!IsReady()) return;
    CSubChartParamCommand command;
    command.Execute(this);
}

void CKChartPaneWnd::OnAddSubChart() {
    if (!IsReady()) return;
    CAddSubChartCommand command;
    command.Execute(this);
}

void CKChartPaneWnd::OnRemoveSubChart() {
    if (!IsReady()) return;
    CRemoveSubChartCommand command;
    command.Execute(this);
}

namespace {

// Whether the selected area is the sixth sub chart's, which the edit
// dialogs leave alone.
bool SixthSelected(CKChartModeData& data) {
    const int freq = data.GetFreqType();
    if (!data.IsSubChartShown(freq, kSixthArea)) return false;
    // Area 0 is the main chart and the sub charts follow from 1, so the sixth, being the last, has
    // the number of shown sub charts. With the main chart and six sub charts, 7 - 1 = 6. With the
    // main chart hidden and sub charts 1, 2 and 6 shown, 3 - 0 = 3.
    const int subAreas = kchartcmd::VisibleAreaCount(data) - (data.IsMainChartShown(freq) ? 1 : 0);
    return data.GetSelectedArea() == subAreas;
}

} // namespace

void CKChartPaneWnd::OnUpdateEditSubChart(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    if (!data) {
        ui->Enable(FALSE);
        return;
    }
    const int type = data->GetMainChartType(data->GetFreqType());
    // The pan setting asked depends on the selection: 3 for a selected sub chart, 2 for area 0,
    // the main chart.
    const BOOL pages = data->GetSelectedArea() > 0 ? data->GetShowPan(3) : data->GetShowPan(2);
    ui->Enable(pages && !HasNoSubCharts(type) && !SixthSelected(*data));
}

void CKChartPaneWnd::OnUpdateEditSubChartAlt(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    // The test of data comes first because the later operands dereference it; without mode data
    // the entry is greyed.
    ui->Enable(data && !HasNoSubCharts(data->GetMainChartType(data->GetFreqType())) && !SixthSelected(*data));
}

void CKChartPaneWnd::OnUpdateSubChartCommand(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    // Unlike the two edit entries, this one is not greyed when there is no mode data: the pane's
    // own chart type decides instead.
    const int type = data ? data->GetMainChartType(data->GetFreqType()) : m_chartType;
    ui->Enable(!HasNoSubCharts(type));
}

// ---- the inspector tool ----

void CKChartPaneWnd::OnInspectorCommand() {
    CInspectorCommand command;
    command.Execute(this);
}

void CKChartPaneWnd::OnUpdateInspectorCommand(CCmdUI* ui) {
    if (!ui) return;
    CToolMgr* tools = GetToolMgr();
    ui->Enable(TRUE);
    // The entry stays enabled without a tool manager and just shows no check mark.
    ui->SetCheck(tools && tools->GetCurrentToolID() == kInspectorTool ? 1 : 0);
}

void CKChartPaneWnd::OnDrawingToolCommand(UINT id) {
    CFrameChartCommand command(static_cast<int>(id));
    command.Execute(this);
}

void CKChartPaneWnd::OnUpdateDrawingToolCommand(CCmdUI* ui) {
    if (!ui) return;
    // The frame decides the state of the drawing tool entries; a pane outside a frame greys them.
    if (CPaneFrame* frame = GetPaneFrame()) frame->OnUpdateDrawingToolCmd(ui);
    else ui->Enable(FALSE);
}

// ---- export ----

BOOL CKChartPaneWnd::CanExport() {
    CKChartModeData* data = GetChartModeData();
    if (!data || !m_key || HasNoSubCharts(data->GetMainChartType(data->GetFreqType()))) return FALSE;
    auto* chart = dynamic_cast<CTAChartWnd*>(m_chart);
    // With no CTAChartWnd to ask, the answer rests on the chart type and the symbol alone. The
    // cast also gives null when the pane has no chart at all.
    if (!chart) return TRUE;
    CString name;
    COleSafeArray array;
    int rows = 0;
    int cols = 0;
    // This is a trial run of the export: the data is collected only to learn whether there is any,
    // then dropped with the locals.
    return chart->GetExportData(name, array, rows, cols);
}

BOOL CKChartPaneWnd::ExportToSpreadsheet() {
    CKChartModeData* data = GetChartModeData();
    // The returns up to the chart test are silent. The failure message appears only once there was
    // a chart to export from.
    if (!data || HasNoSubCharts(data->GetMainChartType(data->GetFreqType()))) return FALSE;
    auto* chart = dynamic_cast<CTAChartWnd*>(m_chart);
    if (!chart) return FALSE;
    CString name;
    COleSafeArray array;
    int rows = 0;
    int cols = 0;
    BOOL written = FALSE;
    if (chart->GetExportData(name, array, rows, cols)) {
        CString title;
        title.LoadString(kExportTitle);
        // The table is built only after GetExportData succeeded, because that call fills in the
        // name, the array and both sizes.
        written = DDETA(title.GetString(), name.GetString(), ToTable(array, rows, cols), rows, cols);
    }
    // A workbook that could not be written is reported as well.
    if (!written) qvShowMessage(m_hWnd, kExportFailedMessage, 0);
    array.Clear();
    return written;
}

// ---- chart styles ----

BOOL CKChartPaneWnd::LoadStyles(const CKChartModeData& data) {
    // Load takes a pointer it may write through, so it gets a copy and the pane's current settings
    // stay untouched.
    CKChartModeData scratch(data);
    // A damaged file that was set aside leaves an empty list to start anew;
    // one left in place stops the commands that would save over it.
    return m_styles.Load(&scratch) || !m_styles.IsFileHeld();
}

void CKChartPaneWnd::OnSelectStyleCommand() {
    CKChartModeData* data = GetChartModeData();
    if (!data || IsPageLocked()) return;
    // The gate is a local of the whole function, so it lives through the dialog and the save that
    // follows.
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    // A damaged file that could not be set aside is not saved over.
    if (!LoadStyles(*data)) return;
    CKChartSelGraDlg dlg(&m_styles, this);
    if (qvDoModal(&dlg, 0, 1, 0) != IDOK) return;
    // The list is read again once the dialog has closed, so that the check mark and the save below
    // start from what the file holds now. If that fails, nothing is applied or saved.
    if (!LoadStyles(*data)) return;
    const CString name = dlg.GetSelName();
    // OK without a selected style applies nothing but still writes the list.
    if (name.IsEmpty()) {
        m_styles.Save();
        return;
    }
    m_styles.SetChecked(name, 1);
    // A name that is not in the list read above ends the command here, with neither a style
    // applied nor a save.
    if (const CKChartModeData* style = m_styles.GetStyle(name)) {
        // ApplySettings gets an editable copy, so the stored style keeps its own settings.
        CKChartModeData edited(*style);
        // The pane is repainted only when ApplySettings returns nonzero; the list with its new
        // check mark is saved either way.
        if (ApplySettings(data, &edited)) InvalidateRect(nullptr, TRUE);
        m_styles.Save();
    }
}

BOOL CKChartPaneWnd::AddCurrentStyle(const CString& name) {
    CKChartModeData* data = GetChartModeData();
    if (!data || name.IsEmpty()) return FALSE;
    // The checked styles are counted before the new one joins them. While fewer than
    // kMaxMenuStyles are checked the new style is checked too; from that number on it is stored
    // unchecked.
    const int flag = m_styles.GetCheckedCount() < kMaxMenuStyles ? 1 : 0;
    m_styles.AddStyle(name, *data);
    m_styles.SetChecked(name, flag);
    // The name is kept before the save, so it stands even when Save fails; the caller learns of a
    // failure from the return value.
    m_styleName = name;
    return m_styles.Save();
}

void CKChartPaneWnd::OnSaveStyleCommand() {
    CKChartModeData* data = GetChartModeData();
    if (!data || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    // Another pane may have saved styles since this one read them.
    if (!LoadStyles(*data)) return;
    // The limit is tested before the name dialog opens, so a user with a full list is not asked
    // for a name first.
    if (m_styles.GetCount() >= kMaxStyles) {
        CString text;
        text.LoadString(kTooManyStylesMessage);
        qvShowMessageStr(m_hWnd, text.GetString(), 0);
        return;
    }
    CChartStyleNameDlg dlg(&m_styles, this);
    if (qvDoModal(&dlg, 0, 1, 0) != IDOK) return;
    AddCurrentStyle(dlg.GetName());
}

void CKChartPaneWnd::OnManageStylesCommand() {
    CKChartModeData* data = GetChartModeData();
    if (!data || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    if (!LoadStyles(*data)) return;
    // The dialog works directly on the pane's list, which is why the list has to be loaded just
    // before. Its result is not used here.
    CKChartGraSetDlg dlg(&m_styles, 0, this);
    qvDoModal(&dlg, 0, 1, 0);
}

// ---- drawn figures of old pages ----

namespace {

// The tool numbering of format 105 to today's.
int RenumberOldTool(int kind) {
    // Old tool 2 moved to the end, so 3 to 12 each drop by one: 3 becomes 2 and 12 becomes 11,
    // while 0 and 1 stay. The mapping must run once per figure, since a second pass would turn the
    // new 12 into 11. Numbers outside 0 to 12 become 0.
    if (kind == 0 || kind == 1) return kind;
    if (kind == 2) return 12;
    if (kind >= 3 && kind <= 12) return kind - 1;
    return 0;
}

// A compared symbol's sub chart key "37,2[,...]" becomes "37,1[,...]".
bool RekeyComparedSymbol(CString& key) {
    const CString head = "37,2";
    if (key.Left(head.GetLength()) != head) return false;
    // The head must end the key or be followed by a comma: "37,2" and "37,2,8" become "37,1" and
    // "37,1,8", while "37,25" is another key and is left alone.
    if (key.GetLength() > head.GetLength() && key[head.GetLength()] != ',') return false;
    key = "37,1" + key.Mid(head.GetLength());
    return true;
}

} // namespace

BOOL CKChartPaneWnd::ConvertOldToolData(CString& text, int pageVersion) {
    // Pages from format 115 on need no conversion. Below that compared symbols are rekeyed, and
    // format 105 also has its tools renumbered.
    if (pageVersion >= 115 || text.IsEmpty()) return FALSE;
    // The section keys first: rewriting a section moves the ones after it.
    std::vector<CString> keys;
    // Each key is taken once even if its section appears twice. A repeated key would be parsed
    // again from the converted text and its tools renumbered a second time.
    std::set<std::string> seen;
    for (int at = text.Find('['); at >= 0; at = text.Find('[', at + 1)) {
        const int close = text.Find(']', at + 1);
        // An opening bracket without a closing one ends the scan; the keys found before it are
        // still converted.
        if (close < 0) break;
        const CString key = text.Mid(at + 1, close - at - 1);
        if (!key.IsEmpty() && seen.insert(key.GetString()).second) keys.push_back(key);
    }
    BOOL changed = FALSE;
    for (const CString& key : keys) {
        ToolDrawObjectList list;
        // A section that does not parse stays in the text as it was.
        if (!CToolDataStore::ParseToolSection(key, text, &list)) continue;
        bool any = false;
        for (ToolDrawObject& obj : list) {
            if (pageVersion == 105) {
                const int kind = RenumberOldTool(obj.kind);
                any = any || kind != obj.kind;
                obj.kind = kind;
            }
            if (RekeyComparedSymbol(obj.key)) any = true;
        }
        // Sections in which nothing changed are not written back, so their text is not
        // reformatted.
        if (!any) continue;
        // The result replaces the text at once, so the next key is parsed from a text that already
        // holds this change.
        text = CToolDataStore::MergeToolSection(key, text, CToolDataStore::FormatTools(list));
        changed = TRUE;
    }
    return changed;
}

void CKChartPaneWnd::ConvertRecordToolData() {
    CPaneRecord* pane = GetPaneRecord();
    CPageRecord* page = GetPageRecord();
    // Without a page the format is unknown: the figures are taken as they
    // are. A text that differs from the one read has been converted or
    // edited already.
    if (!pane || !page || pane->GetToolDataCommand() != pane->GetLoadedToolDataCommand()) return;
    CString text = pane->GetToolDataCommand();
    if (!ConvertOldToolData(text, page->GetVersion())) return;
    // From here on the text differs from the loaded one, so a later call stops at the test above
    // and does not convert twice.
    pane->SetToolDataCommand(text);
    CString key;
    pane->GetToolDataKey(key);
    // The key is read after the new text is in place; an empty one leaves the tool key as it was.
    if (!key.IsEmpty()) pane->SetToolKey(key);
}
