// The tick pane's commands, context menu, keys, quick codes, wheel and the
// two rotation timers (sub-mode and symbol).
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/pane/ticksubmodetab.h"
#include "panes/tick/pane/tickpanerules.h"

#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "common/symbol/chartquickcode.h"
#include "common/menu/menuconfig.h"
#include "chart/toolmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "resources/strings.h"
#include "dizi/qvcolortabctrl.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "common/base/sysparam.h"
#include "panes/tick/related/benchmarkwnd.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/bidask/tickbachartwnd.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/chart/tickkwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "qvstock/qvstock.h"
#include "zirevu/dbchecker.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT kCmdAddSymbol = 6118;
constexpr UINT kCmdPrevSymbol = 6204;
constexpr UINT kCmdNextSymbol = 6205;
constexpr UINT kCmdShowTitle = 7502;
// The two bases start ranges of command ids: the kind or scale is the id minus its base. So 7517
// is kind 2, and 7594 is scale 4, the percent scale.
constexpr UINT kCmdSubModeBase = 7515;
constexpr UINT kCmdYScaleBase = 7590;
constexpr UINT kCmdYScalePercent = 7594;
constexpr UINT kStrPercentScale = 59400;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kStrLayoutCaption = 36002;
constexpr UINT kStrKindNotHere = 42069;
constexpr UINT kStrNotSpecialSymbol = 35082;
constexpr UINT_PTR kTimerSubMode = 1;
constexpr UINT_PTR kTimerSymbol = 2;
constexpr UINT kMainCmdQuick71 = 7150;
constexpr UINT kMainCmdQuick79 = 7163;
constexpr UINT kMainCmdInsertSymbol = 6482;
constexpr int kMainActionOpenModule = 50;
constexpr int kUrlTypeProfile = 8;

// Without system parameters the type is 0, which is also the value that turns HandleHotKey off.
int KeyBoardType() { return g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0; }

// Whether a kind is shown at a fixed place of the layout (kind 1 in layouts
// 2 to 5, kind 2 in layouts 4 and 5).
bool IsFixedByLayout(int kind, int layout) {
    // Such a kind is always in view, so it is not offered as a sub-mode: its menu entry is checked
    // but disabled, and its quick code is accepted without a message.
    return (kind == tickpane::kTickChartKind && layout >= 2 && layout <= 5) ||
           (kind == tickpane::kQuoteTableKind && (layout == 4 || layout == 5));
}

// A chart child fills position 0 alone in the hot-key shapes.
bool IsChartChild(CTickChildWnd* child) {
    if (!child) return false;
    if (dynamic_cast<CTickChartWnd*>(child)) return true;
    // These kinds are recognised by class name rather than by a cast. GetLayoutShape relies on the
    // result to tell its shapes 0 and 1 apart.
    for (const char* name : {"CTickPVHChartWnd", "CTickKWnd", "CTickBAChartWnd", "CTickOpenBAWnd", "CBenchMarkWnd",
                             "CTickHKWnd"})
        if (IsWndOfClass(child, name)) return true;
    return false;
}

} // namespace

// Loads a fresh map for the current keyboard type at each call, unlike RunQuickCode, which uses
// the pane's own map. 0 means that the code is unknown.
int CTickPaneWnd::LookUpQuickCode(const CString& code) {
    ChartQuickCodeMap map;
    map.Load(4, KeyBoardType());
    int number = 0;
    return map.Lookup(code, number) ? number : 0;
}

// ---- context menu ----

void CTickPaneWnd::PrepareContextMenu(CMenu* popup) {
    // The kinds and scales submenus are found by their position, 2 and 3, so reordering the menu
    // resource means changing these numbers too.
    CTickModeData* data = GetTickModeData(1);
    if (!popup || !data) return;
    if (CMenu* kinds = popup->GetSubMenu(2)) {
        // Kinds run from 1, and each one the pane does not allow loses its entry. Removing by
        // command id keeps the loop independent of the positions that shift as entries go.
        for (int kind = 1; kind <= tickpane::kKindCount; ++kind)
            if (FindAllowedKind(kind) < 0) kinds->RemoveMenu(kCmdSubModeBase + static_cast<UINT>(kind), MF_BYCOMMAND);
    }
    if (CMenu* scales = popup->GetSubMenu(3)) {
        CString text;
        // The resource string is itself the format and receives the current percentage, so the
        // entry must be built anew for each popup.
        text.Format(CStrUtil::LoadResourceString(kStrPercentScale).GetString(), data->GetPercent());
        scales->InsertMenu(3, MF_BYPOSITION | MF_STRING, kCmdYScalePercent, text);
    }
}

// ---- commands ----

void CTickPaneWnd::OnFontSize(UINT id) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !IsPaneReady()) return;
    // Id 6105 enlarges, 6106 reduces and any other id resets. FALSE means the size did not move,
    // and then no layout work is done.
    const BOOL changed = id == 6105 ? data->IncreaseFontSize() : id == 6106 ? data->DecreaseFontSize()
                                                                             : data->ResetFontSize();
    if (!changed) return;
    RefreshTitleBox();
    CClientDC dc(this);
    // The positions are laid out for the new size first; the children are then told to take up the
    // font.
    ArrangeChildren(&dc, data->GetLayout());
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnFontChanged();
    MarkPageModified(2);
    InvalidateRect(nullptr, TRUE);
    if (CTickChildWnd* sub = GetChildAt(SubModePosition(data->GetLayout())); sub && sub->GetSafeHwnd())
        sub->InvalidateRect(nullptr, TRUE);
}

void CTickPaneWnd::OnAddSymbolCmd() {
    if (!m_stockKey) return;
    // The symbol picked for the menu comes before the pane's own, which is used only when none was
    // picked.
    const CString symbol = m_menuSymbol.IsEmpty() ? CString(m_stockKey->GetID()) : m_menuSymbol;
    AddSymbolToList(symbol, GetTickModeData(1));
}

void CTickPaneWnd::OnUpdateAddSymbolCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CTickPaneWnd::OnSymbolSearch() { SearchSymbolForPane(); }

void CTickPaneWnd::OnUpdateSymbolSearch(CCmdUI* pCmdUI) {
    CTickModeData* data = GetTickModeData(1);
    pCmdUI->Enable(!(data && data->IsSymbolLocked()));
}

void CTickPaneWnd::OnStepSymbol(UINT id) { StepSymbol(id, TRUE); }

void CTickPaneWnd::OnUpdateStepSymbol(CCmdUI* pCmdUI) {
    CTickModeData* data = GetTickModeData(1);
    if (data && data->IsSymbolLocked()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Stepping needs a list with at least one symbol; a locked symbol has already disabled the
    // command above.
    pCmdUI->Enable(m_watchList && m_watchList->GetCount() > 0);
}

void CTickPaneWnd::OnToggleTitle() {
    CTickModeData* data = GetTickModeData(1);
    // The title flag is flipped between 0 and 1. If the data refuses the change, the layout and
    // the page's modified mark are left alone.
    if (!data || !data->SetShowTitle(data->GetShowTitle() ? 0 : 1)) return;
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    MarkPageModified(2);
    InvalidateRect(nullptr, TRUE);
}

void CTickPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI) {
    CTickModeData* data = GetTickModeData(1);
    pCmdUI->Enable(data != nullptr);
    pCmdUI->SetCheck(data && data->GetShowTitle() ? 1 : 0);
}

void CTickPaneWnd::OnSubModeCmd(UINT id) {
    // The base id itself would be kind 0, which is no kind, so it is ignored.
    if (id > kCmdSubModeBase) SetSubMode(static_cast<int>(id - kCmdSubModeBase));
}

void CTickPaneWnd::OnUpdateSubModeCmd(CCmdUI* pCmdUI) {
    CTickModeData* data = GetTickModeData(1);
    const int kind = static_cast<int>(pCmdUI->m_nID) - static_cast<int>(kCmdSubModeBase);
    const int layout = data ? data->GetLayout() : 1;
    const bool hasTabs = m_tabStrip && m_tabStrip->GetTabCount() > 0;
    int current = 0;
    // With tabs the selected tab decides the current kind; without them it is the kind at the
    // layout's sub-mode position. A tab index out of range leaves 0, which matches no kind's
    // entry.
    if (hasTabs) {
        const int tab = m_tabStrip->GetCurSel();
        if (tab >= 0 && tab < m_tabStrip->GetTabCount()) current = static_cast<int>(m_tabStrip->GetTabData(tab));
    } else if (data) {
        current = GetPositionKind(SubModePosition(layout));
    }
    // In layout 1 without tabs no entry gets a check here. The fixed kinds below override this
    // result.
    pCmdUI->SetCheck((layout != 1 || hasTabs) && kind == current ? 1 : 0);
    if (IsFixedByLayout(kind, layout)) {
        pCmdUI->SetCheck(1);
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
}

LRESULT CTickPaneWnd::OnToolChanged(WPARAM wParam, LPARAM lParam) {
    // Any value but 1 switches the tool off on the current target, which stays remembered for the
    // next activation.
    if (lParam != 1) {
        if (m_toolTarget && m_toolTarget->GetSafeHwnd()) m_toolTarget->OnToolActivate(FALSE);
        return 0;
    }
    // The shown children that take the tools, in position order.
    std::vector<CTickChildWnd*> charts;
    for (int p = 0; p < tickpane::kPositionCount; ++p) {
        CTickChildWnd* child = GetChildAt(p);
        if (!child || !child->GetSafeHwnd() || !(child->GetStyle() & WS_VISIBLE)) continue;
        // A visible Hong Kong module ends the search at once, even if charts were already
        // collected from earlier positions.
        if (dynamic_cast<CTickHKWnd*>(child)) {
            // The Hong Kong module passes it on to its own chart.
            child->SendMessage(0x603, wParam, lParam);
            return 0;
        }
        if (dynamic_cast<CTickChartWnd*>(child) || dynamic_cast<CTickKWnd*>(child) ||
            dynamic_cast<CTickBAChartBase*>(child))
            charts.push_back(child);
    }
    if (charts.empty()) return 0;
    CTickChildWnd* target = charts.front();
    // The previous target is kept if it is still among the shown charts, so a tool does not jump
    // to another chart; otherwise the first in position order takes it.
    for (CTickChildWnd* child : charts)
        if (child == m_toolTarget) target = child;
    SetToolTarget(target);
    target->OnToolActivate(TRUE);
    return 0;
}

void CTickPaneWnd::OnYScaleCmd(UINT id) {
    CTickModeData* data = GetTickModeData(1);
    const int scale = static_cast<int>(id - kCmdYScaleBase);
    // Choosing the scale already in use does nothing, which spares the running tool from being
    // cancelled.
    if (!data || data->GetYScale() == scale) return;
    data->SetYScale(scale);
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    InvalidateRect(nullptr, TRUE);
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChildAt(p)); chart && chart->GetSafeHwnd()) {
            // The tool on the chart starts afresh on the new scale.
            if (CToolMgr* mgr = chart->GetToolMgr(); mgr && mgr->GetToolPane() == chart) {
                mgr->CancelTool(chart);
                mgr->AttachPane(chart);
            }
            chart->OnYScaleChanged();
        }
        else if (auto* bench = dynamic_cast<CBenchMarkWnd*>(GetChildAt(p)); bench && bench->IsWindowVisible())
            bench->RefreshScale();
    if (CPaneFrame* frame = GetPaneFrame()) frame->PublishActivePane();
    MarkPageModified(1);
}

void CTickPaneWnd::OnUpdateYScaleCmd(CCmdUI* pCmdUI) {
    CTickModeData* data = GetTickModeData(1);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(data && data->GetYScale() == static_cast<int>(pCmdUI->m_nID - kCmdYScaleBase) ? 1 : 0);
}

void CTickPaneWnd::OnRotationSwitched() {
    CTickModeData* data = GetTickModeData(1);
    // Only the flag changes: the sub-mode timer keeps running, and OnTimer looks at the flag at
    // each tick. The choice is also kept in the mode data when there is any.
    m_rotateOn = !m_rotateOn;
    if (data) data->SetRotate(m_rotateOn ? 1 : 0);
}

// ---- sub-mode and symbol stepping ----

BOOL CTickPaneWnd::StepSubModeTab(UINT key) {
    const bool slash = KeyBoardType() == 1;
    // Keyboard type 1 knows only the multiply key, which steps forward. The other types use space
    // for forward and backspace for back.
    if (slash ? key != VK_MULTIPLY : key != VK_SPACE && key != VK_BACK) return FALSE;
    const int n = GetAllowedKindCount();
    if (n <= 0) return FALSE;
    CTickModeData* data = GetTickModeData(1);
    // The start is the stored sub-chart's place among the allowed kinds, overruled by the tab
    // selected on the strip. If neither gives a place, counting starts at 0.
    int tab = FindAllowedKind(data ? data->GetSubchart() : 0);
    if (m_tabStrip && m_tabStrip->GetTabCount() > 0 && m_tabStrip->GetCurSel() >= 0) tab = m_tabStrip->GetCurSel();
    if (tab < 0) tab = 0;
    // Adding n before the modulo keeps the value from going negative. With n = 5, backspace on tab
    // 0 gives (0 + 5 - 1) % 5 = 4, and space on tab 4 gives 0.
    tab = key == VK_BACK ? (tab + n - 1) % n : (tab + 1) % n;
    SetSubMode(GetAllowedKind(tab));
    return TRUE;
}

void CTickPaneWnd::StepRotation() {
    CTickModeData* data = GetTickModeData(1);
    // A single tab has nowhere to rotate to.
    if (!data || !m_tabStrip || m_tabStrip->GetTabCount() <= 1) return;
    const int tab = m_tabStrip->GetCurSel();
    if (tab < 0 || tab >= m_tabStrip->GetTabCount()) return;
    // The successor is chosen from the kinds set for rotation, not simply from the next tab; 0
    // means there is none and the pane stays as it is.
    const int next = tickpane::NextRotationKind(m_rotationKinds, static_cast<int>(m_tabStrip->GetTabData(tab)));
    if (next != 0) SetSubMode(next);
}

// Shared by the menu, the hot keys and the symbol timer; fromUser tells them apart. TRUE means
// that the symbol changed or that a page was opened for it.
BOOL CTickPaneWnd::StepSymbol(UINT commandId, BOOL fromUser) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || data->IsSymbolLocked() || !m_watchList) return FALSE;
    // The reference keeps the list alive while its ids are copied. From there on only the copy is
    // used, so the list may be released before the symbol is switched.
    m_watchList->AddRef();
    std::vector<CString> ids;
    for (int i = 0; i < m_watchList->GetCount(); ++i) {
        CString symbol;
        if (m_watchList->GetSymbolIdString(i, symbol, FALSE)) ids.push_back(symbol);
    }
    m_watchList->Release();
    const CString current = data->GetSymbolID();
    // Any command other than next steps backwards. An empty result or the same symbol ends the
    // step before anything is touched.
    const CString next = NeighbourSymbol(ids, current, commandId == kCmdNextSymbol);
    if (next.IsEmpty() || next == current) return FALSE;
    if (CPageViewWnd* view = GetPageView()) {
        // The list travels as its type and id joined by a comma. If the page view opens a page for
        // the symbol, this pane's own data is left unchanged.
        CString listText;
        listText.Format("%d,%s", data->GetWatchListID().GetType(), data->GetWatchListID().GetID().GetString());
        if (view->OpenSymbolPage(next, listText)) return TRUE;
    }
    // The data gets the symbol first, since the steps below read it. Subscription, tabs and
    // benchmark lists follow, and only after the layout is arranged do the children hear of the
    // change.
    data->SetSymbol(next, TRUE, TRUE);
    RefreshTitleBox();
    SyncSymbol(next);
    SubscribeSymbol(TRUE);   // the groups are rebuilt with the key
    UpdateTabCtrl();
    LoadBenchmarkLists(data, m_stockKey, TRUE);
    if (m_stockKey) SyncIndicatorForSymbolType(data, m_stockKey);
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnSymbolChanged();
    if (CPaneFrame* frame = GetPaneFrame()) {
        if (frame->IsMultiSync())
            frame->ShareActiveSymbol();
        else
            frame->UpdateTabNames(TRUE);
    }
    // The timer passes FALSE, so automatic rotation moves this pane without pulling the other tabs
    // along.
    if (fromUser)
        if (CPageViewWnd* view = GetPageView()) view->SyncSymbolAcrossTabs(FALSE, nullptr, next);
    MarkPageModified(1);
    InvalidateRect(nullptr, TRUE);
    return TRUE;
}

void CTickPaneWnd::ToggleTempLayout() {
    CTickModeData* data = GetTickModeData(1);
    // With layout 1 saved and no temporary layout set, switching to temporary layout 1 would
    // change nothing, so the call ends.
    if (!data || (data->GetTempLayout() == 0 && data->GetSavedLayout() == 1)) return;
    // The temporary value is either 1 or 0, where 0 means none. The saved layout is not written,
    // so a second call brings it back.
    data->SetTempLayout(data->GetTempLayout() == 0 ? 1 : 0);
    UpdateTabCtrl();
    SelectChildren(data->GetLayout());
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    InvalidateRect(nullptr, TRUE);
}

// ---- keys, quick codes and wheel ----

BOOL CTickPaneWnd::WantsMessage(MSG* pMsg) {
    if (!pMsg || pMsg->message != WM_CHAR) return FALSE;
    // Claims one character only: a space under keyboard type 0 and an asterisk under any other
    // type.
    return pMsg->wParam == (KeyBoardType() == 0 ? static_cast<WPARAM>(' ') : static_cast<WPARAM>('*'));
}

void CTickPaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // A key the current drawing tool takes reaches the tool's window only
    // (routing it there is its delivery: the other children do not hear it).
    if (CTickChildWnd* tool = GetToolTarget(); tool && tool->GetSafeHwnd() &&
                                               tool->RouteKeyToTool(WM_KEYDOWN, ch, repeat, flags))
        return;
    // The shown children get the key before the pane acts on it, so they hear it even when it goes
    // on to switch the sub-mode or layout.
    SendToChildren(WM_KEYDOWN, ch, MAKELPARAM(repeat, flags));
    // The high bit of GetKeyState is set while Ctrl is held; plain Up goes on to the base class.
    if (ch == VK_UP && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        ToggleTempLayout();
        return;
    }
    if ((ch == VK_BACK || ch == VK_SPACE) && !IsWndOfClass(this, "CHKPageWnd")) {
        // The drawing tool is cancelled first, because the step may replace the child it is
        // working on.
        if (CTickChildWnd* target = GetToolTarget()) target->CancelTool();
        StepSubModeTab(ch);
        return;
    }
    CPaneWnd::OnKeyDown(ch, repeat, flags);
}

// Entry for keys that a child received. TRUE tells the child that the pane has used the key.
// Unlike OnKeyDown it follows the keyboard type, so the multiply key works here under type 1.
BOOL CTickPaneWnd::OnChildKey(UINT key) {
    if (key == VK_UP && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        ToggleTempLayout();
        return TRUE;
    }
    const bool tabKey = KeyBoardType() == 1 ? key == VK_MULTIPLY : key == VK_BACK || key == VK_SPACE;
    if (!tabKey || IsWndOfClass(this, "CHKPageWnd")) return FALSE;
    if (CTickChildWnd* target = GetToolTarget()) target->CancelTool();
    return StepSubModeTab(key);
}

void CTickPaneWnd::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
    if (CTickChildWnd* tool = GetToolTarget(); tool && tool->GetSafeHwnd() &&
                                               tool->RouteKeyToTool(WM_KEYUP, ch, repeat, flags))
        return;
    // Hands the message on to the default window procedure with its original parameters.
    Default();
}

void CTickPaneWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    // The tool is asked first; default handling comes only when it declines the character and no
    // tool is selected.
    CTickChildWnd* tool = GetToolTarget();
    if (tool && tool->GetSafeHwnd() && tool->RouteKeyToTool(WM_CHAR, ch, repeat, flags)) return;
    // A character the tool did not take is dropped while a tool is chosen.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetCurrentToolID() != 0) return;
    Default();
}

BOOL CTickPaneWnd::FilterChar(const MSG* msg) const {
    if (!msg || msg->message != WM_CHAR) return FALSE;
    const BOOL hotKeys = KeyBoardType() != 0;
    return hotKeys ? msg->wParam == '*' : msg->wParam == ' ';
}

// Gives 2 or 3 for that many live children. Otherwise 0 stands for a chart at position 0 and 1 for
// anything else, including an empty position. A lone tick chart gives 0, a lone table gives 1.
int CTickPaneWnd::GetLayoutShape() const {
    int shown = 0;
    for (int p = 0; p < 3; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) ++shown;
    if (shown == 2 || shown == 3) return shown;
    return IsChartChild(GetChildAt(0)) ? 0 : 1;
}

BOOL CTickPaneWnd::HandleHotKey(UINT key, int* pDefault) {
    // The default flag is 1 for every key except plus and minus, which set it to 0 although they
    // are reported as not handled.
    if (pDefault) *pDefault = 1;
    if (KeyBoardType() == 0) return FALSE;
    const int c = GetLayoutShape();
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
        // Page keys step the symbol in shapes 0, 2 and 3. In shape 1 they are left to others, and
        // the arrows step the symbol instead.
        if (c == 1) return FALSE;
        StepSymbol(key == VK_PRIOR ? kCmdPrevSymbol : kCmdNextSymbol, TRUE);
        return TRUE;
    // The result of the quick code is ignored: the key counts as used even if the code is not
    // known.
    case VK_END: RunQuickCode("/98"); return TRUE;
    case VK_HOME: RunQuickCode("/99"); return TRUE;
    case VK_UP:
    case VK_DOWN:
        // In shape 0 the arrow keys are reported as handled without stepping; in shapes 2 and 3
        // they are passed back unhandled.
        if (c == 2 || c == 3) return FALSE;
        if (c == 1) StepSymbol(key == VK_UP ? kCmdPrevSymbol : kCmdNextSymbol, TRUE);
        return TRUE;
    case VK_INSERT:
        if (m_stockKey) DispatchSymbolCommand(kMainCmdInsertSymbol, m_stockKey);
        return TRUE;
    case VK_MULTIPLY: StepSubModeTab(VK_MULTIPLY); return TRUE;
    case VK_ADD:
    case VK_SUBTRACT:
        if (pDefault) *pDefault = 0;
        return FALSE;
    default: return FALSE;
    }
}

BOOL CTickPaneWnd::RunQuickCode(const CString& code) {
    // A pane outside a main frame (a module view's, a test's) still takes
    // the codes of its own kinds; the codes that open something need one.
    if (!m_quickCodes) return FALSE;
    int number = 0;
    // A number of 0 is treated like a failed lookup, the same convention as in LookUpQuickCode.
    if (!m_quickCodes->Lookup(code, number) || number == 0) return FALSE;
    CTickModeData* data = GetTickModeData(1);
    if (number == 71 || number == 79) {
        CWnd* mainWnd = GetMainFrameOfWnd(this);
        if (!mainWnd) return FALSE;
        mainWnd->SendMessage(WM_COMMAND, number == 71 ? kMainCmdQuick71 : kMainCmdQuick79, 0);
        return TRUE;
    }
    if (number == 99) return OpenSymbolProfile();
    if (number == 999) {
        // From here on the code is recognised, so a symbol without a valid quote still returns
        // TRUE; FALSE would say that the code was not taken.
        if (!m_stockKey || !m_stockKey->IsQuoteValid()) return TRUE;
        if (!IsType16SpecialSubType(m_stockKey->GetSymbolType(), m_stockKey->GetSubType())) {
            ShowMessageId(this, kStrNotSpecialSymbol);
            return TRUE;
        }
        // The symbol's Hong Kong module view, with the pane's list.
        CString text;
        if (!GetSymbolAndListText(text)) return TRUE;
        text += ";SetSymbolToDoc";
        SetCurrentSymbol(m_stockKey, GetSymbolList(), text);
        CString address;
        address.Format("module://%d?", 16);
        RequestMainFrameAction(kMainActionOpenModule, address + text);
        return TRUE;
    }
    // The remaining numbers are taken as kinds. An allowed one becomes the sub-mode, one fixed in
    // the layout is already in view, and others bring up a message. All three count as taken.
    if (FindAllowedKind(number) >= 0) {
        SetSubMode(number);
    } else if (!IsFixedByLayout(number, data ? data->GetLayout() : 1)) {
        ShowMessageId(this, kStrKindNotHere);
    }
    return TRUE;
}

BOOL CTickPaneWnd::OpenSymbolProfile() {
    // Quick code 99: the symbol's profile page, the menu configuration's
    // address of type 8 with the symbol and list, the symbol's type and its
    // sub type of the symbol table.
    if (!m_stockKey || !m_stockKey->IsQuoteValid()) return TRUE;
    CString text;
    if (!GetSymbolAndListText(text)) return TRUE;
    CMenuConfig* config = GetMenuConfig();
    auto* pages = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    CString pattern;
    if (!config || !pages || !config->GetTypedUrl(kUrlTypeProfile, pattern)) return FALSE;
    // The address is formatted only when it asks for exactly a text and two
    // numbers, in that order.
    if (!tickpane::IsProfileUrlPattern(pattern)) return FALSE;
    // Both numbers stay 0 if there is no symbol table, so the address can still be formatted.
    int kind = 0;
    long value = 0;
    const CString id = m_stockKey->GetID();
    if (CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr) {
        table->LookUpSymbolGetInt(110, id, "", &kind);
        table->LookUpSymbolGetValue(111, id, "", &value);
    }
    CString url;
    // The configured pattern serves as the format, which is why it was checked above. The joined
    // text is a temporary that lives until the end of this statement, long enough for the pointer
    // passed to Format.
    url.Format(pattern.GetString(), (text + ";SetSymbolToDoc").GetString(), kind, static_cast<int>(value));
    pages->ExecuteUrl(url, 0);
    return TRUE;
}

BOOL CTickPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
    // Only whole notches of 120 count: 60 is declined. The size beyond one notch plays no part, so
    // 240 sends a single page up, just as 120 does.
    if (delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
    SendToChildren(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return TRUE;
}

// ---- caption ----

CString CTickPaneWnd::GetSubchartTitle() {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return CString();
    // The stored sub-chart is only the fallback; the kind of the selected tab wins when a tab
    // strip is in use.
    int kind = data->GetSubchart();
    if (m_tabStrip && m_tabStrip->GetTabCount() > 0) {
        const int tab = m_tabStrip->GetCurSel();
        if (tab >= 0 && tab < m_tabStrip->GetTabCount()) kind = static_cast<int>(m_tabStrip->GetTabData(tab));
    }
    return CStrUtil::LoadResourceString(tickpane::KindCaptionId(kind));
}

void CTickPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol) {
    if (!out) return;
    out->Empty();
    CTickModeData* data = GetTickModeData(1);
    if (!data) return;
    CString part;
    // Layout 1 is named after the kind it shows; the other layouts share one caption whatever
    // their children are.
    if (data->GetLayout() == 1) {
        part = GetSubchartTitle();
    } else {
        part = CStrUtil::LoadResourceString(kStrLayoutCaption);
    }
    if (!withSymbol) {
        *out = part;
        return;
    }
    CString name;
    if (m_stockKey) name = m_stockKey->GetName();
    // A missing key or an empty name falls back to the symbol's id, so the title does not start
    // with a blank.
    if (name.IsEmpty()) name = data->GetSymbolID();
    *out = name + " " + part;
}

// ---- timers ----

void CTickPaneWnd::StartRotateTimer() {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !GetSafeHwnd()) return;
    m_rotateOn = data->GetRotate() ? TRUE : FALSE;
    // The timer is started even when rotation is off, as the flag alone decides at each tick. The
    // cycle time is in seconds: 5 gives 5000 ms. Setting the same id again replaces the running
    // timer, so a new cycle time takes effect.
    SetTimer(kTimerSubMode, static_cast<UINT>(data->GetCycleTime()) * 1000U, nullptr);
}

void CTickPaneWnd::StartSymbolRotateTimer() {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !GetSafeHwnd()) return;
    // Here the setting does start or stop the timer, since OnTimer has no flag to check for symbol
    // rotation.
    if (data->GetSymbolRotate())
        SetTimer(kTimerSymbol, static_cast<UINT>(data->GetSymbolCycleTime()) * 1000U, nullptr);
    else
        KillTimer(kTimerSymbol);
}

void CTickPaneWnd::OnTimer(UINT_PTR id) {
    if (IsSubscribed()) return;
    if (!IsInActiveChildFrame(this)) return;
    // A tick that falls while a menu or the settings sheet is open is dropped, not made up for
    // later.
    if (id == kTimerSubMode && m_rotateOn && !m_menuBusy) StepRotation();
    if (id == kTimerSymbol) StepSymbol(kCmdNextSymbol, FALSE);
    CWnd::OnTimer(id);
}

// ---- settings sheet (6115) ----

void CTickPaneWnd::OnSettings() {
    CTickModeData* data = GetTickModeData(1);
    if (!data || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    // Busy while the sheet runs: the sub-mode rotation waits.
    const BOOL busy = m_menuBusy;
    m_menuBusy = TRUE;
    CTickModeSheet sheet(this);
    sheet.GetRecord().Assign(*data);
    sheet.GetRecord() = *data;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    m_menuBusy = busy;
    // The sheet works on its own record, so leaving it by anything but OK discards the edits and
    // the pane's data stays as it was.
    if (result == IDOK) ApplyModeData(&sheet.GetRecord());
}
