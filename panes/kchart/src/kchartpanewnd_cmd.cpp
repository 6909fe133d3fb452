// The K-line chart pane's commands: the bottom strip's menu and frequency
// buttons, the frequency and chart-type commands, stepping through the
// watch list and the display switches.
#include "panes/kchart/kchartpanewnd.h"

#include "kchartfreq.h"

#include "chart/chartcommand.h"
#include "chart/indicatorcatalog.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/toolmgr.h"
#include "common/stock/stocklist.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneactivator.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "panes/kchart/kchartmodesheet.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"
#include "qvstock/qvstock.h"
#include "win32/afxadv.h"

#include <algorithm>

namespace {

constexpr UINT kPaneMenu = 25286;
// The chart's context menu and the positions of its first popup.
constexpr UINT kContextMenu = 8580;
constexpr UINT kFreqPopupPos = 0;
constexpr UINT kOverlayPopupPos = 2;
constexpr UINT kFirstIndicatorPos = 3;
constexpr int kIndicatorPopups = 5;
constexpr UINT kStylePopupPos = 17;
constexpr UINT kFirstStyleCommand = 25600;
constexpr UINT kLastStyleCommand = 25699;
constexpr UINT kExportCommand = 8559;
constexpr int kMaxChartAreas = 8;
constexpr UINT kUnnamedIndicator = 57705;
// Catalogue categories in the order of the indicator lists.
constexpr int kIndicatorCategoryCodes[kIndicatorPopups] = {1000, 2000, 0, 100, 200};
// The indicator command rows: command = first + id - first id.
struct IndicatorRow {
    UINT first;
    int firstId;
    int endId;
};
constexpr IndicatorRow kIndicatorRows[] = {{8650, 0, 55}, {8720, 100, 108}, {8750, 200, 238}, {8800, 1000, 1034}, {8850, 2000, 2019}};
constexpr UINT kFirstFreqCommand = 8582;
constexpr UINT kLastFreqCommand = 8603;
constexpr UINT kTickFreqCommand = 8582;
// The adjusted day, week and month.
constexpr UINT kAdjustedFreqCommands[] = {8598, 8599, 8600};

struct TypeCommand {
    UINT command;
    int type;
};
constexpr TypeCommand kTypeCommands[] = {{8605, 0}, {8606, 1}, {8607, 2}, {8608, 3}, {8609, 4}, {8610, 6}, {8611, 5}};

} // namespace

// ---- tables ----

int CKChartPaneWnd::ChartTypeOfCommand(UINT command) {
    for (const TypeCommand& t : kTypeCommands)
        if (t.command == command) return t.type;
    return 1;
}

UINT CKChartPaneWnd::CommandOfChartType(int type) {
    for (const TypeCommand& t : kTypeCommands)
        if (t.type == type) return t.command;
    return 8606;
}

CString CKChartPaneWnd::NeighbourOf(const std::vector<CString>& items, const CString& current, BOOL forward) {
    if (items.empty()) return " ";
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != current) continue;
        if (forward) return items[(i + 1) % items.size()];
        return items[i == 0 ? items.size() - 1 : i - 1];
    }
    return items.front();
}

std::vector<CString> CKChartPaneWnd::GetWatchListSymbols() const {
    std::vector<CString> items;
    if (!m_watchList) return items;
    for (int i = 0; i < m_watchList->GetCount(); ++i) {
        CString id;
        m_watchList->GetSymbolIdString(i, id, FALSE);
        id.Trim();
        if (!id.IsEmpty()) items.push_back(id);
    }
    return items;
}

// ---- the strip's menus ----

CPoint CKChartPaneWnd::ButtonCorner(UINT id) const {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtonIds[i] != id || !m_buttons[i]->GetSafeHwnd()) continue;
        CRect r;
        m_buttons[i]->GetWindowRect(&r);
        return r.TopLeft();
    }
    CRect r;
    GetWindowRect(&r);
    return r.TopLeft();
}

void CKChartPaneWnd::TrackAndRun(CMenu* popup, CPoint screen) {
    if (!popup) return;
    HWND self = m_hWnd;
    // Tracked for the main frame: the chosen command goes to the frame and
    // comes back to the active pane, this one, by its command routing.
    // Without a main frame the pane answers it itself.
    CWnd* main = GetMainFrame();
    if (main) {
        // The pane's area becomes the page's active one (and stays so).
        CPaneActivator activator(this);
    }
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, main ? main : this);
    if (chosen == 0 || !::IsWindow(self)) return;
    if (main) DispatchSymbolCommand(chosen, m_key);
    else SendMessage(WM_COMMAND, chosen, 0);
}

void CKChartPaneWnd::OnMenuButton() {
    if (!IsReady() || !GetChartModeData()) return;
    CMenu menu;
    if (!menu.LoadMenu(kPaneMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    TrimMenuForSimpleMode(popup);
    TrackAndRun(popup, ButtonCorner(8563));
}

namespace {

// The first popup of the context menu's items; its handle leaves `menu` with
// it (the caller owns both).
HMENU DetachFreqPopup(CMenu* items) {
    CMenu* freq = items ? items->GetSubMenu(kFreqPopupPos) : nullptr;
    if (!freq) return nullptr;
    HMENU handle = freq->GetSafeHmenu();
    items->RemoveMenu(kFreqPopupPos, MF_BYPOSITION);
    return handle;
}

} // namespace

// The frequency list as the context menu holds it: the tick chart always
// removed, the adjusted day, week and month without adjusted data, the
// shown frequency checked.
void CKChartPaneWnd::EditFreqPopup(CMenu* freq) {
    CKChartModeData* data = GetChartModeData();
    if (!freq || !data) return;
    freq->DeleteMenu(kTickFreqCommand, MF_BYCOMMAND);
    if (!(m_key && m_key->IsAdjustDataAvailable()))
        for (UINT id : kAdjustedFreqCommands) freq->DeleteMenu(id, MF_BYCOMMAND);
    for (UINT id = kFirstFreqCommand; id <= kLastFreqCommand; ++id)
        freq->CheckMenuItem(id, MF_BYCOMMAND |
                                    (kchartfreq::OfCommand(id) == GetFrequency(m_key) ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CKChartPaneWnd::BuildFreqMenu(CMenu* menu) {
    CKChartModeData* data = GetChartModeData();
    if (!menu || !data || menu->GetSafeHmenu()) return FALSE;
    CMenu full;
    if (!full.LoadMenu(kContextMenu)) return FALSE;
    HMENU handle = DetachFreqPopup(full.GetSubMenu(0));
    if (!handle || !menu->Attach(handle)) {
        if (handle) ::DestroyMenu(handle);
        return FALSE;
    }
    EditFreqPopup(menu);
    return TRUE;
}

void CKChartPaneWnd::OnFreqMenuButton() {
    if (!IsReady()) return;
    CMenu menu;
    if (!BuildFreqMenu(&menu)) return;
    TrackAndRun(&menu, ButtonCorner(8558));
}

UINT CKChartPaneWnd::CommandOfIndicator(int id) {
    for (const IndicatorRow& r : kIndicatorRows)
        if (id >= r.firstId && id < r.endId) return r.first + static_cast<UINT>(id - r.firstId);
    return 0;
}

int CKChartPaneWnd::ContextMenuArea(CPoint screen) const {
    if (!m_chart || !m_chart->GetSafeHwnd()) return -1;
    CPoint p = screen;
    m_chart->ScreenToClient(&p);
    for (int i = 0; i < kMaxChartAreas; ++i) {
        RECT r{};
        m_chart->GetChartAreaRect(i, &r);
        if (!::IsRectEmpty(&r) && ::PtInRect(&r, p)) return i;
    }
    return -1;
}

void CKChartPaneWnd::FillStylePopup(CMenu* popup) {
    m_styleNames.clear();
    if (!popup) return;
    UINT next = kFirstStyleCommand;
    // The style commands stay below the styles, apart from them.
    if (popup->GetMenuItemCount() > 0 && m_styles.GetCheckedCount() > 0)
        popup->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    for (int i = m_styles.GetCount() - 1; i >= 0 && next <= kLastStyleCommand; --i) {
        const CString name = m_styles.GetName(i);
        if (m_styles.IsChecked(name) != 1) continue;
        CString text = name;
        text.Replace("&", "&&");
        popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, next++, text);
        m_styleNames.push_back(name);
        if (name.CompareNoCase(m_styleName) == 0) m_styleChosen = static_cast<int>(m_styleNames.size()) - 1;
    }
}

BOOL CKChartPaneWnd::BuildContextMenu(CMenu* menu, CPoint screen) {
    CKChartModeData* data = GetChartModeData();
    if (!menu || !data) return FALSE;
    // The styles are read again so that styles saved by another pane show.
    {
        CKChartModeData scratch(*data);
        m_styles.Load(&scratch);
    }
    if (!menu->LoadMenu(kContextMenu)) return FALSE;
    CMenu* items = menu->GetSubMenu(0);
    if (!items) return FALSE;
    EditFreqPopup(items->GetSubMenu(kFreqPopupPos));
    const int freq = data->GetFreqType();
    const int type = data->GetMainChartType(freq);
    const bool noWindowKind = type == 3 || type == 4 || type == 6;

    // The indicator lists, filled from the catalogue in its order.
    CString unnamed;
    unnamed.LoadString(kUnnamedIndicator);
    for (int pos = 0; pos < kIndicatorPopups; ++pos) {
        CMenu* list = items->GetSubMenu(kFirstIndicatorPos + pos);
        if (!list) continue;
        const int code = kIndicatorCategoryCodes[pos];
        for (int i = 0; i < GetIndicatorCategoryCount(pos); ++i) {
            IndicatorEntry e = GetIndicatorEntry(code, i);
            if (e.secondId <= 0) continue;
            // An indicator whose name text is missing is listed by its id,
            // as the settings sheet lists it.
            if (e.name.IsEmpty()) e.name.Format(unnamed.GetString(), e.id);
            list->AppendMenu(MF_STRING, static_cast<UINT>(e.secondId), e.name);
        }
    }
    // The lists act on the sub chart under the pointer: none on the main
    // chart, outside the areas or on the sixth sub chart.
    const int area = ContextMenuArea(screen);
    int sub = -1;
    if (area > 0) {
        sub = ShownSubChartIndex(data, area);
        if (sub < 0) return FALSE;
    }
    if (sub < 0 || sub == 5) {
        for (int pos = 0; pos < kIndicatorPopups; ++pos)
            items->EnableMenuItem(kFirstIndicatorPos + pos, MF_BYPOSITION | MF_GRAYED);
    } else if (auto* chart = data->GetSubChart(freq, sub)) {
        const UINT current = CommandOfIndicator(chart->GetIndicatorID(1));
        if (current) items->CheckMenuItem(current, MF_BYCOMMAND | MF_CHECKED);
    }
    if (noWindowKind) items->EnableMenuItem(kOverlayPopupPos, MF_BYPOSITION | MF_GRAYED);
    if (!CanExport()) items->EnableMenuItem(kExportCommand, MF_BYCOMMAND | MF_GRAYED);

    // The style popup is found before the page's items move positions.
    HMENU styles = nullptr;
    if (CMenu* s = items->GetSubMenu(kStylePopupPos)) styles = s->GetSafeHmenu();
    FilterContextMenu(items);
    AppendPanePrefMenuItem(items);
    TrimMenuForSimpleMode(items);
    if (styles) {
        CMenu popup;
        popup.Attach(styles);
        FillStylePopup(&popup);
        popup.Detach();
        if (m_styleNames.empty() && ::GetMenuItemCount(styles) == 0) {
            for (int i = 0; i < items->GetMenuItemCount(); ++i) {
                CMenu* s = items->GetSubMenu(i);
                if (s && s->GetSafeHmenu() == styles) items->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
            }
        }
    }
    return TRUE;
}

void CKChartPaneWnd::OnContextMenu(CWnd*, CPoint point) {
    if (!IsReady() || !GetChartModeData() || !m_chart) return;
    // The pane's area comes forward first, so the chosen command reaches it.
    CPaneActivator activator(this);
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: at the chart's top-left corner.
        CRect r;
        m_chart->GetWindowRect(&r);
        point = r.TopLeft();
    }
    // The symbol captions of the titles have the symbol's menu.
    if (const int title = TitleSymbolAt(point); title != kNoTitleSymbol && ShowTitleSymbolMenu(title)) return;
    CMenu menu;
    if (!BuildContextMenu(&menu, point)) return;
    TrackAndRun(menu.GetSubMenu(0), point);
}

void CKChartPaneWnd::OnStyleCommand(UINT id) {
    // The main frame takes the inspector tool around the change of style,
    // and gives it back on every way out.
    CInspectorCommand inspector;
    inspector.Execute(this);
    struct GiveBack {
        CInspectorCommand& command;
        CKChartPaneWnd* pane;
        ~GiveBack() { command.Execute(pane); }
    } giveBack{inspector, this};
    const int k = static_cast<int>(id) - static_cast<int>(kFirstStyleCommand);
    m_styleChosen = k;
    if (k < 0 || k >= static_cast<int>(m_styleNames.size())) return;
    m_styleName = m_styleNames[static_cast<size_t>(k)];
    CKChartModeData* data = GetChartModeData();
    const CKChartModeData* style = m_styles.GetStyle(m_styleName);
    if (!IsReady() || !data || !style) return;
    CKChartModeData edited(*style);
    if (ApplySettings(data, &edited)) InvalidateRect(nullptr, TRUE);
}

// ---- frequency and chart type ----

void CKChartPaneWnd::OnFreqCommand(UINT id) {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    const int freq = kchartfreq::OfCommand(id);
    // The frequency the chart shows (adjusted prices without adjusted data
    // show the plain ones) is not chosen again.
    if (freq == 0 || freq == GetFrequency(m_key)) return;
    data->SetFreq(freq);
    // Minute charts follow the minute ticks, the others the trades.
    if (m_key) m_key->UpdateTick(QVFrequencyMinutes(GetFrequency(m_key)) > 0 ? 51 : 1, 0, 0);
    FillViewSettings();
    if (m_chart) m_chart->OnFreqChanged();
    AddKChartQuoteData();
    SetPageModified(2);
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnUpdateFreqCommand(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    ui->Enable(TRUE);
    ui->SetCheck(data && kchartfreq::OfCommand(ui->m_nID) == GetFrequency(m_key) ? 1 : 0);
}

void CKChartPaneWnd::OnChartTypeCommand(UINT id) {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    // A maximised sub chart is undone: every area of the frequency shows.
    data->RestoreAreas(data->GetFreqType());
    const int type = ChartTypeOfCommand(id);
    // A kind whose chart window the program does not have is never chosen:
    // the pane would be left without a chart.
    if (!GetChartWndClass(type)) return;
    if (m_chart && type == data->GetMainChartType(data->GetFreqType())) return;
    SetPageModified(2);
    // A figure being drawn is let go before the window changes.
    CToolMgr* tools = GetToolMgr();
    if (tools && m_chart && (tools->IsToolOn(m_chart) || m_chart->IsToolTracking())) {
        m_chart->CancelTool();
        m_chart->AttachTool();
    }
    if (!CreateChartWnd(type)) return;
    data->SetMainChartType(type);
    m_chartType = type;
    FillViewSettings();
    CRect client;
    GetClientRect(&client);
    RelayoutClient(client);
    m_chart->ApplySettings();
    // The current drawing tool works on the new window; the inspector shows
    // its values at once.
    if (tools) {
        tools->SetPaneAttached(m_chart, TRUE);
        if (tools->GetCurrentToolID() == CToolMgr::kInspector) m_chart->OnToolChanged(TRUE);
    }
    m_chart->Invalidate(TRUE);
    m_chart->UpdateWindow();
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnUpdateChartTypeCommand(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    if (!data) {
        ui->Enable(FALSE);
        return;
    }
    const int type = ChartTypeOfCommand(ui->m_nID);
    BOOL enable = data->GetShowPan(1) && GetChartWndClass(type);
    if (ui->m_nID == 8611) {
        BOOL anySub = FALSE;
        for (int i = 0; i < 5; ++i) anySub = anySub || data->IsSubChartShown(data->GetFreqType(), i);
        enable = enable && anySub;
    }
    ui->Enable(enable);
    ui->SetCheck(CommandOfChartType(data->GetMainChartType(data->GetFreqType())) == ui->m_nID ? 1 : 0);
}

// ---- the watch list ----

CString CKChartPaneWnd::GetNeighbourSymbol(const CString& current, BOOL forward) const {
    return NeighbourOf(GetWatchListSymbols(), current, forward);
}

void CKChartPaneWnd::MoveSymbol(UINT cmd, BOOL notify) {
    CKChartModeData* data = GetChartModeData();
    if (!data || data->IsSymbolLocked()) return;
    CString current;
    data->GetSymbol(current);
    CString next = cmd == 6204 ? GetNeighbourSymbol(current, FALSE) : cmd == 6205 ? GetNeighbourSymbol(current, TRUE) : CString();
    next.Trim();
    if (next.IsEmpty()) next = GetFirstListSymbol();
    if (next.IsEmpty() || next == current) return;
    // A symbol page of the system store opens again on the new symbol: the
    // page view takes the step over, with the watch list as "type,name".
    if (CPageViewWnd* view = GetPageView()) {
        const CListID& list = data->GetWatchListID();
        CString listText;
        listText.Format("%d,%s", list.GetType(), list.GetID().GetString());
        if (view->OpenSymbolPage(next, listText)) return;
    }
    if (!ChangeSymbol(next, FALSE)) return;
    // The area's group and the other tabs follow the pane's own symbol.
    SyncSymbol(CString());
    if (notify) NotifyPageSymbol(next, 0, 0, CString(), -1);
}

void CKChartPaneWnd::OnSymbolStep(UINT id) {
    if (IsReady()) CStepSymbolCommand(static_cast<int>(id)).Execute(this);
}

void CKChartPaneWnd::OnUpdateSymbolStep(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    ui->Enable(data && !data->IsSymbolLocked() && m_watchList && m_watchList->GetCount() > 0);
}

// ---- display switches ----

void CKChartPaneWnd::OnToggleTitle() {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    data->SetShowTitle(data->GetShowTitle() ? 0 : 1);
    FillViewSettings();
    if (m_chart) m_chart->RecalcLayout();
    SetPageModified(2);
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnUpdateToggleTitle(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    ui->Enable(data != nullptr);
    ui->SetCheck(data && data->GetShowTitle() ? 1 : 0);
}

void CKChartPaneWnd::OnToggleHighLow() {
    // The chart command: not on the kinds without the high and low marks.
    if (IsReady()) CToggleHighLowCommand().Execute(this);
}

void CKChartPaneWnd::OnUpdateToggleHighLow(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    ui->Enable(data != nullptr);
    ui->SetCheck(data && data->GetShowHighLowPrice() ? 1 : 0);
}

void CKChartPaneWnd::OnToggleNewsArea() {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data || !dynamic_cast<CTAChartWnd*>(m_chart)) return;
    auto* news = data->GetSubChart(data->GetFreqType(), kTANewsSlot);
    if (!news) return;
    const KChartViewSettings before = m_view;
    news->SetShown(!news->IsShown());
    FillViewSettings();
    KChartViewSettings old = before;
    m_chart->OnSettingsChanged(&old, &m_view, 0);
    m_chart->Invalidate(TRUE);
    SetPageModified(2);
}

void CKChartPaneWnd::OnUpdateToggleNewsArea(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    const bool offered = data && dynamic_cast<CTAChartWnd*>(m_chart);
    ui->Enable(offered);
    ui->SetCheck(offered && data->IsSubChartShown(data->GetFreqType(), kTANewsSlot) ? 1 : 0);
}

// ---- main-chart overlays ----

int CKChartPaneWnd::GetOverlay(kchart::KChartMainSettings* main, UINT id) {
    if (!main) return -1;
    if (id >= 8620 && id <= 8627) return main->IsMAShown(static_cast<int>(id - 8620)) ? 1 : 0;
    switch (id) {
    case 8628: return main->GetAlligator() ? 1 : 0;
    case 8629: return main->GetMAChannel() ? 1 : 0;
    case 8630: return main->GetBBand() ? 1 : 0;
    case 8631: return main->GetSAR() ? 1 : 0;
    case 8632: return main->GetCDP() ? 1 : 0;
    case 8633: return main->GetIKH() ? 1 : 0;
    case 8634: return main->GetPVHAccum() ? 1 : 0;
    case 8635: return main->GetZigZag() ? 1 : 0;
    case 8636: return main->GetCtrlCost() ? 1 : 0;
    default: return -1;
    }
}

BOOL CKChartPaneWnd::SetOverlay(kchart::KChartMainSettings* main, UINT id, BOOL on) {
    if (!main) return FALSE;
    if (id >= 8620 && id <= 8627) {
        main->ShowMA(static_cast<int>(id - 8620), on);
        return TRUE;
    }
    switch (id) {
    case 8628: main->SetAlligator(on); return TRUE;
    case 8629: main->SetMAChannel(on); return TRUE;
    case 8630: main->SetBBand(on); return TRUE;
    case 8631: main->SetSAR(on); return TRUE;
    case 8632: main->SetCDP(on); return TRUE;
    case 8633: main->SetIKH(on); return TRUE;
    case 8634: main->SetPVHAccum(on); return TRUE;
    case 8635: main->SetZigZag(on); return TRUE;
    case 8636: main->SetCtrlCost(on); return TRUE;
    default: return FALSE;
    }
}

void CKChartPaneWnd::OnOverlayCommand(UINT id) {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    kchart::KChartMainSettings* main = data->GetMainSettings(data->GetFreqType());
    const int on = GetOverlay(main, id);
    if (on < 0 || !SetOverlay(main, id, on ? FALSE : TRUE)) return;
    // The chart applies the settings again over its current view.
    KChartViewSettings before = m_view;
    FillViewSettings();
    if (m_chart) {
        m_chart->OnSettingsChanged(&before, &m_view, 0);
        m_chart->Invalidate(TRUE);
    }
    SetPageModified(2);
    UpdateInspectPanel();
}

void CKChartPaneWnd::OnUpdateOverlayCommand(CCmdUI* ui) {
    if (!ui) return;
    CKChartModeData* data = GetChartModeData();
    const int type = data ? data->GetMainChartType(data->GetFreqType()) : m_chartType;
    if (!data || type == 3 || type == 4 || type == 6) {
        ui->Enable(FALSE);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(TRUE);
    ui->SetCheck(GetOverlay(data->GetMainSettings(data->GetFreqType()), ui->m_nID) == 1 ? 1 : 0);
}

// ---- rotation through the watch list ----

void CKChartPaneWnd::UpdateRotateTimer() {
    CKChartModeData* data = GetChartModeData();
    if (!GetSafeHwnd() || !data) return;
    if (m_rotate) {
        // A cycle below a second would step without pause.
        const int seconds = std::max(1, data->GetSymbolCycleTime());
        SetTimer(kRotateTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
    } else {
        KillTimer(kRotateTimer);
    }
}

void CKChartPaneWnd::OnTimer(UINT_PTR id) {
    if (IsClosing()) return;
    if (id == kRotateTimer) {
        if (IsReady()) MoveSymbol(6205, FALSE);
        return;
    }
    CPaneWnd::OnTimer(id);
}

// ---- indicators of the sub charts ----

BOOL CKChartPaneWnd::IndicatorOfCommand(UINT command, int* group, int* id) {
    struct GroupRange {
        UINT from;
        UINT to;
        int group;
    };
    static constexpr GroupRange kGroups[] = {
        {8651, 8659, 0},    {8662, 8671, 0},    {8677, 8680, 0},    {8686, 8704, 0},     {8660, 8661, 100},
        {8672, 8676, 100},  {8684, 8685, 100},  {8721, 8727, 100},  {8681, 8683, 200},   {8751, 8786, 200},
        {8800, 8833, 1000}, {8850, 8867, 2000},
    };
    int g = -1;
    int i = -1;
    for (const GroupRange& r : kGroups)
        if (command >= r.from && command <= r.to) g = r.group;
    for (const IndicatorRow& r : kIndicatorRows)
        if (command > r.first && static_cast<int>(command - r.first) < r.endId - r.firstId)
            i = r.firstId + static_cast<int>(command - r.first);
    if (group) *group = g;
    if (id) *id = i;
    return g != -1 || i != -1;
}

int CKChartPaneWnd::ShownSubChartIndex(CKChartModeData* data, int n) {
    if (!data || n <= 0) return -1;
    const int freq = data->GetFreqType();
    for (int i = 0; i < kTASubSlots; ++i)
        if (data->IsSubChartShown(freq, i) && --n == 0) return i;
    return -1;
}

int CKChartPaneWnd::CountShownCharts() {
    CKChartModeData* data = GetChartModeData();
    if (!data) return m_chartCount;
    const int freq = data->GetFreqType();
    int n = data->GetMainChartType(freq) == 5 ? 0 : 1;
    for (int i = 0; i < kTASubSlots; ++i)
        if (data->IsSubChartShown(freq, i)) ++n;
    m_chartCount = n;
    return n;
}

void CKChartPaneWnd::OnIndicatorCommand(UINT command) {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    // The selected area: 0 the main chart, n the n-th shown sub chart.
    const int index = ShownSubChartIndex(data, data->GetSelectedArea());
    if (index < 0) return;
    const int freq = data->GetFreqType();
    auto* sub = data->GetSubChart(freq, index);
    if (!sub) return;
    int group = -1;
    int id = -1;
    IndicatorOfCommand(command, &group, &id);
    sub->SetIndicatorID(0, group);
    sub->SetIndicatorID(1, id);
    if (group == -1 && id == -1) return;
    // The new indicator starts from its default parameters.
    data->InitSubChartParams(freq, sub);
    KChartViewSettings before = m_view;
    FillViewSettings();
    if (m_chart) {
        m_chart->OnSettingsChanged(&before, &m_view, 0);
        m_chart->Invalidate(TRUE);
    }
    SetPageModified(2);
    UpdateInspectPanel();
}

// ---- settings sheet ----

void CKChartPaneWnd::OnSettingsCommand(UINT id) {
    CKChartModeData* data = GetChartModeData();
    if (!data || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    m_settingsFlag = id == 6115 ? 1 : 0;
    // Maximised or hidden chart areas come back before the sheet shows them.
    data->RestoreAreas(data->GetFreqType());
    CKChartModeSheet sheet(this, m_settingsFlag ? 1 : 2);
    sheet.GetRecord().Assign(*data);
    sheet.GetRecord() = *data;
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK) return;
    CKChartModeData edited(sheet.GetRecord());
    // The chart styles are read again over the sheet's settings.
    LoadStyles(edited);
    if (ApplySettings(data, &edited)) InvalidateRect(nullptr, TRUE);
}
