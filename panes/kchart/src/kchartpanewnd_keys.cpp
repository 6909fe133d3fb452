// The K-line chart pane's keys (the two keyboard schemes), the quick codes
// typed into the main window's entry box, the main frame's hot keys and
// area-layout commands, the font commands, the symbol search and the
// symbol-list command.
#include "panes/kchart/kchartpanewnd.h"

#include "chart/chartcommand.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "chart/toolmgr.h"
#include "common/base/sysparam.h"
#include "qvstock/stockkey.h"
#include "panes/kchart/inspwnd.h"
#include "win32/afxwin.h"

namespace {

constexpr UINT kZoomOut = 8552;
constexpr UINT kZoomIn = 8553;
constexpr UINT kZoomReset = 8554;
constexpr UINT kPrevSymbol = 6204;
constexpr UINT kNextSymbol = 6205;
constexpr UINT kFontLarger = 6105;
constexpr UINT kFontSmaller = 6106;
// The nine layout ids must stay contiguous: RunCommandId derives the layout number from the
// distance to the first one. The two price commands follow directly after 9250, so the range
// cannot grow upwards without taking over their ids.
constexpr UINT kFirstLayoutCommand = 9242;
constexpr UINT kLastLayoutCommand = 9250;
constexpr UINT kPriceScaleCommand = 9251;
constexpr UINT kPriceKindCommand = 9252;
// The key a tool does not use.
constexpr UINT kUnusedKey = 0x5B;
// The last function key (F24).
constexpr UINT kLastFunctionKey = 0x87;

// GetKeyState sets the high bit while a key is down, which makes the SHORT negative. It tells the
// state as of the message being handled, so a Ctrl released since then still counts.
bool CtrlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }

// Drawing-tool commands of quick-code numbers 9 to 28 and 31.
int ToolCommandOfQuickNumber(int number) {
    // Ordered by quick number, not by command id: number 11 gives 7162, 12 gives 7152 and 22 gives
    // 7163. The twenty entries must match the range 9 to 28 tested below.
    static constexpr int kTools[] = {7150, 7151, 7162, 7152, 7153, 7154, 7155, 7156, 7157, 7158,
                                     7159, 7160, 7161, 7163, 7164, 7165, 7166, 7167, 7168, 7169};
    if (number >= 9 && number <= 28) return kTools[number - 9];
    if (number == 31) return 7170;
    // 0 stands for "no tool"; MakeQuickCommand then falls back to the null command.
    return 0;
}

void Post(CWnd* pane, UINT id) { CPostCommand(static_cast<int>(id)).Execute(pane); }

} // namespace

// ---- keys ----

UINT CKChartPaneWnd::MapKeyForChart(UINT code, int chartType, BOOL hasChart, BOOL trackingOrCtrl) {
    // Only chart type 0 has keys withheld from it; for another type, or without a chart, the code
    // passes unchanged.
    if (chartType != 0 || !hasChart) return code;
    switch (code) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RIGHT:
    case VK_APPS: return kUnusedKey;
    case 'A':
    case 'Q':
    case VK_NUMPAD1:
    // These keys are withheld only while a tool is tracking or Ctrl is down: 'A' stays 'A'
    // otherwise and becomes 0x5B then.
    case VK_F2: return trackingOrCtrl ? kUnusedKey : code;
    default: return code;
    }
}

UINT CKChartPaneWnd::MapKeyForChart(UINT code) {
    const BOOL tracking = m_chart && m_chart->IsToolTracking();
    return MapKeyForChart(code, m_chartType, m_chart != nullptr, tracking || CtrlHeld());
}

// With a drawing tool selected, keys go to the tool and only Ctrl with the numpad plus or minus
// zooms; with none, Ctrl with the left or right arrow zooms and the rest goes to the chart. FALSE
// makes OnKeyDown call Default().
BOOL CKChartPaneWnd::HandleKeyScheme0(UINT key, UINT repeat, UINT flags) {
    CToolMgr* tools = GetToolMgr();
    if (!tools) return FALSE;
    const bool ctrl = CtrlHeld();
    if (tools->GetCurrentToolID() != 0) {
        BOOL used = FALSE;
        if (ctrl && key == VK_ADD) {
            Post(this, kZoomIn);
            used = TRUE;
        } else if (ctrl && key == VK_SUBTRACT) {
            Post(this, kZoomOut);
            used = TRUE;
        }
        // The right arrow skips the mapping, which on a type 0 chart would turn it into the unused
        // key and keep it from the tool.
        const UINT routed = key == VK_RIGHT ? key : MapKeyForChart(key);
        // Routed even when the key has already zoomed, so the tool sees each key; the result is
        // taken before the return so that "used" cannot short-circuit the call.
        const BOOL took = m_chart && m_chart->RouteKeyToTool(WM_KEYDOWN, routed, repeat, flags);
        return used || took;
    }
    if (ctrl && key == VK_LEFT) {
        Post(this, kZoomIn);
        return TRUE;
    }
    if (ctrl && key == VK_RIGHT) {
        Post(this, kZoomOut);
        return TRUE;
    }
    // No return here: Home also goes on to the chart, whose answer decides whether the key counts
    // as used.
    if (key == VK_HOME) Post(this, kZoomReset);
    return m_chart ? m_chart->OnKeyDown(key, repeat, flags) : FALSE;
}

BOOL CKChartPaneWnd::HandleKeyScheme1(UINT key, UINT repeat, UINT flags) {
    // Page Up and Page Down step the symbol before the tool checks, so they work with a tool
    // selected and even without a tool manager.
    if (key == VK_PRIOR || key == VK_NEXT) {
        CStepSymbolCommand(key == VK_PRIOR ? kPrevSymbol : kNextSymbol).Execute(this);
        return TRUE;
    }
    CToolMgr* tools = GetToolMgr();
    if (!tools) return FALSE;
    const bool ctrl = CtrlHeld();
    if (tools->GetCurrentToolID() != 0) {
        BOOL used = TRUE;
        // Unlike scheme 0, plus and minus zoom here without Ctrl, while Home needs it. The other
        // function keys have no command while a tool is selected and are only offered to the tool.
        if (ctrl && key == VK_HOME) Post(this, kZoomReset);
        else if (key == VK_ADD) Post(this, kZoomIn);
        else if (key == VK_SUBTRACT) Post(this, kZoomOut);
        else if (key == VK_F2) CInspectorCommand().Execute(this);
        else used = FALSE;
        const UINT routed = key == VK_RIGHT ? key : MapKeyForChart(key);
        const BOOL took = m_chart && m_chart->RouteKeyToTool(WM_KEYDOWN, routed, repeat, flags);
        return used || took;
    }
    // Tested before the plain keys so that Ctrl+F3 switches the grid and not the overlays. A Ctrl
    // combination not listed falls through to the second switch: Ctrl+F2 does the same as F2.
    if (ctrl) {
        switch (key) {
        case VK_HOME: Post(this, kZoomReset); return TRUE;
        case 'D': CToggleBarFlagCommand().Execute(this); return TRUE;
        case 'M': CToggleMAOverlaysCommand().Execute(this); return TRUE;
        case VK_F3: CToggleGridCommand().Execute(this); return TRUE;
        case VK_F4: CToggleHighLowCommand().Execute(this); return TRUE;
        case VK_F10: CTogglePriceAxisCommand().Execute(this); return TRUE;
        default: break;
        }
    }
    switch (key) {
    case VK_F6: CChangeSymbolCommand().Execute(this); return TRUE;
    case VK_F7: CAddSubChartCommand().Execute(this); return TRUE;
    case VK_F8: CSubChartIndicatorCommand().Execute(this); return TRUE;
    case VK_F9: CMaximizeAreaCommand().Execute(this); return TRUE;
    case VK_F12: CSubChartParamCommand().Execute(this); return TRUE;
    case VK_MULTIPLY: CFreqChoiceCommand().Execute(this); return TRUE;
    case VK_ADD: Post(this, kZoomIn); return TRUE;
    case VK_SUBTRACT: Post(this, kZoomOut); return TRUE;
    case VK_F2: CInspectorCommand().Execute(this); return TRUE;
    case VK_F3: CToggleOverlaysCommand().Execute(this); return TRUE;
    default: break;
    }
    return m_chart ? m_chart->OnKeyDown(key, repeat, flags) : FALSE;
}

void CKChartPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const int scheme = GetKeyBoardType();
    // With a keyboard type other than 0 or 1 the key ends here, without Default().
    if (scheme != 0 && scheme != 1) return;
    const BOOL used = scheme == 0 ? HandleKeyScheme0(key, repeat, flags) : HandleKeyScheme1(key, repeat, flags);
    if (!used) Default();
}

void CKChartPaneWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat;
    CToolMgr* tools = GetToolMgr();
    const bool noTool = !tools || tools->GetCurrentToolID() == 0;
    // The flags are the high word of the message's lParam, where KF_ALTDOWN is the Alt bit; the
    // key state is the second way to see Alt.
    const bool alt = (flags & KF_ALTDOWN) != 0 || ::GetKeyState(VK_MENU) < 0;
    if (noTool && alt && key == VK_F5) {
        CToggleCoordCommand().Execute(this);
        return;
    }
    // Other system keys must reach Default(), or Alt+F4 and the menu keys would stop working in
    // the pane.
    Default();
}

void CKChartPaneWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (m_chart && m_chart->RouteKeyToTool(WM_KEYUP, key, repeat, flags)) {
        // A figure the key moved is a change of the page (forced to level 1).
        CPaneWnd::SetPageModified(1, TRUE, TRUE);
        return;
    }
    Default();
}

void CKChartPaneWnd::OnChar(UINT key, UINT repeat, UINT flags) {
    if (m_chart && m_chart->RouteKeyToTool(WM_CHAR, MapKeyForChart(key), repeat, flags)) return;
    CToolMgr* tools = GetToolMgr();
    // While a tool is selected, a character it does not take is dropped; without one it goes to
    // the default handling.
    if (!tools || tools->GetCurrentToolID() == 0) Default();
}

BOOL CKChartPaneWnd::PreTranslateMessage(MSG* msg) {
    // The chart window takes the focus when clicked; its keys still belong
    // to the pane, which hands the chart what it does not use. The page and
    // the main frame see the message afterwards as before.
    if (msg && m_chart && msg->hwnd && msg->hwnd == m_chart->GetSafeHwnd()) {
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        // The message itself is redirected, so the later translation and dispatch go to the pane,
        // and the WM_CHAR made from a key press is posted to it too.
        case WM_CHAR: msg->hwnd = m_hWnd; break;
        default: break;
        }
    }
    return CPaneWnd::PreTranslateMessage(msg);
}

// Runs the scheme 1 handler whatever the keyboard type is. F5 is left out of the accepted keys; a
// key outside them returns FALSE without reaching the handler. *pDefault is 1 in either case.
BOOL CKChartPaneWnd::HandleHotKey(UINT key, int* pDefault) {
    if (pDefault) *pDefault = 1;
    const bool scheme1Key = key == VK_ADD || key == VK_SUBTRACT || (key >= VK_F2 && key <= VK_F4) ||
                            (key >= VK_F6 && key <= kLastFunctionKey);
    return scheme1Key ? HandleKeyScheme1(key, 0, 0) : FALSE;
}

// ---- quick codes and outside commands ----

std::shared_ptr<CChartCommand> CKChartPaneWnd::MakeQuickCommand(int number, int keyBoardType) {
    // The result is never null: an unknown number, or 29 and 30 under a keyboard type other than
    // 1, gives a command object that stands for nothing to do.
    switch (number) {
    case 0: return std::make_shared<CFreqChoiceCommand>();
    case 1: return std::make_shared<CChartTypeChoiceCommand>();
    case 2: return std::make_shared<CSubChartIndicatorCommand>();
    case 3: return std::make_shared<CSubChartParamCommand>();
    case 4: return std::make_shared<CAddSubChartCommand>();
    case 5: return std::make_shared<CRemoveSubChartCommand>();
    case 6: return std::make_shared<CToggleGridCommand>();
    case 7: return std::make_shared<CToggleHighLowCommand>();
    case 8: return std::make_shared<CInspectorCommand>();
    case 29:
        if (keyBoardType == 1) return std::make_shared<CToggleOverlaysCommand>();
        break;
    case 30:
        if (keyBoardType == 1) return std::make_shared<CPostCommand>(CChangeSymbolCommand::kChooseSymbolCommand);
        break;
    default:
        if (const int tool = ToolCommandOfQuickNumber(number)) return std::make_shared<CFrameChartCommand>(tool);
        break;
    }
    return std::make_shared<CNullChartCommand>();
}

const ChartQuickCodeMap& CKChartPaneWnd::GetQuickCodes() {
    // Loaded at first use; later changes of the keyboard type arrive through ReloadQuickCodes,
    // which the session notification for changed system parameters calls.
    if (!m_quickCodesLoaded) ReloadQuickCodes();
    return m_quickCodes;
}

void CKChartPaneWnd::ReloadQuickCodes() {
    m_quickCodes.Load(3, GetKeyBoardType());
    m_quickCodesLoaded = TRUE;
}

BOOL CKChartPaneWnd::RunQuickCode(const CString& code) {
    int number = 0;
    // FALSE means only that the code is not in the map. A known code returns TRUE even if its
    // command is the null one, as number 29 is under scheme 0.
    if (!GetQuickCodes().Lookup(code, number)) return FALSE;
    const int scheme = GetKeyBoardType();
    if (scheme == 0 || scheme == 1) m_quickCommand = MakeQuickCommand(number, scheme);
    // Held for the call: a dialog of the command may outlive a new code.
    if (std::shared_ptr<CChartCommand> command = m_quickCommand) command->Execute(this);
    return TRUE;
}

BOOL CKChartPaneWnd::RunCommandId(UINT id) {
    if (id >= kFirstLayoutCommand && id <= kLastLayoutCommand) {
        // Layouts count from 1: id 9242 gives 1 and 9250 gives 9. The range test above keeps the
        // unsigned subtraction from wrapping.
        CSubChartLayoutCommand(static_cast<int>(id - kFirstLayoutCommand) + 1).Execute(this);
        return TRUE;
    }
    if (id == kPriceScaleCommand) {
        CToggleCoordCommand().Execute(this);
        return TRUE;
    }
    if (id == kPriceKindCommand) {
        CAdjustedFreqCommand().Execute(this);
        return TRUE;
    }
    return FALSE;
}

void CKChartPaneWnd::OnUpdateAreaLayoutCommand(CCmdUI* pCmdUI) {
    if (!pCmdUI) return;
    CKChartModeData* data = GetChartModeData();
    if (!data) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pCmdUI->m_nID == kPriceScaleCommand) {
        pCmdUI->Enable(m_chart != nullptr);
        // The check mark stands for coordinate kind 2; any other kind shows the item unchecked.
        pCmdUI->SetCheck(data->GetCoord() == 2 ? 1 : 0);
        return;
    }
    if (pCmdUI->m_nID == kPriceKindCommand) {
        // Enabled only when the current frequency has a command to switch to; 0 means it has none.
        pCmdUI->Enable(CAdjustedFreqCommand::CommandOfFreq(data->GetFreqType()) != 0);
        return;
    }
    // The layout commands need only the settings, not a chart window.
    pCmdUI->Enable(TRUE);
}

// ---- relays to the chart window ----

void CKChartPaneWnd::ReapplyChartSettings(int flag) {
    // Copied first because FillViewSettings overwrites m_view, and the chart needs both the old
    // and the new settings. The view settings are renewed even when there is no chart yet.
    const KChartViewSettings before = m_view;
    FillViewSettings();
    if (!m_chart) return;
    KChartViewSettings old = before;
    m_chart->OnSettingsChanged(&old, &m_view, flag);
    m_chart->Invalidate(TRUE);
    UpdateInspectPanel();
}

BOOL CKChartPaneWnd::ScrollChart(int bars) {
    // The inspect panel is renewed only when the chart reports that it moved.
    if (!m_chart || !m_chart->ScrollBy(bars)) return FALSE;
    UpdateInspectPanel();
    return TRUE;
}

void CKChartPaneWnd::ToggleMaximizedArea() {
    if (!m_chart) return;
    m_chart->ToggleAreaMaximized();
    UpdateInspectPanel();
}

void CKChartPaneWnd::SelectNextArea(BOOL forward) {
    if (m_chart) m_chart->SelectNextArea(forward);
}

// The chart window's keys as the pane's commands; before the pane holds its
// chart window the window steps itself.
BOOL CKChartPaneWnd::RunScrollCommand(int bars) {
    if (!m_chart) return FALSE;
    CScrollBarsCommand(bars).Execute(this);
    return TRUE;
}

BOOL CKChartPaneWnd::RunSelectAreaCommand(BOOL forward) {
    if (!m_chart) return FALSE;
    CSelectAreaCommand(forward ? 1 : 0).Execute(this);
    return TRUE;
}

BOOL CKChartPaneWnd::RunMaximizeAreaCommand() {
    if (!m_chart) return FALSE;
    CMaximizeAreaCommand().Execute(this);
    return TRUE;
}

// ---- font, symbol search and symbol lists ----

void CKChartPaneWnd::OnFontCommand(UINT id) {
    CKChartModeData* data = GetChartModeData();
    if (!IsReady() || !data) return;
    // Any id other than the larger and smaller commands resets the size.
    const BOOL changed = id == kFontLarger    ? data->IncreaseFontSize()
                         : id == kFontSmaller ? data->DecreaseFontSize()
                                              : data->ResetFontSize();
    if (changed) {
        // Refilled before the chart is told, so m_view already holds the new font size when the
        // chart reacts.
        FillViewSettings();
        if (m_chart) m_chart->OnFontChanged();
    }
    // Paints what is already invalid at once instead of waiting for the next WM_PAINT.
    if (IsInspectPanelShown()) UpdateWindow();
    SetPageModified(2);
}

void CKChartPaneWnd::OnSymbolSearch() { SearchSymbolForPane(); }

void CKChartPaneWnd::OnUpdateSymbolSearch(CCmdUI* ui) {
    CKChartModeData* data = GetChartModeData();
    // A pane without settings leaves the search enabled; only a locked symbol disables it.
    if (ui) ui->Enable(!data || !data->IsSymbolLocked());
}

void CKChartPaneWnd::OnAddToListCommand() {
    // The key is dropped while the pane is hidden or its symbol could not be set up; there is then
    // no id to add.
    if (!m_key) return;
    AddSymbolToList(CString(m_key->GetID()), GetChartModeData());
}
