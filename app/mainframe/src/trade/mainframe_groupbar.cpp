// The group bar of the trade screen: a tool bar (id 1013, "GroupView") with a
// button per view group of the active trading service's trade layout
// (commands 500-514), the group and tab choice of the trade page, and the
// colour theme of the command bars.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/groupbartheme.h"
#include "app/managers/qvcmgr.h"
#include "common/menu/tradeconfigkeys.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/connection/tradepanes.h"
#include "trade/views/viewtabcontainer.h"
#include "trade/views/viewtrade.h"
#include "app/mainframe/mainstatusbar.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr UINT kGroupBarId = 1013;
constexpr char kGroupBarTitle[] = "GroupView";
constexpr UINT kHomeGroupCommand = 508;
constexpr UINT kGroupImagesNormal = 1014;
constexpr UINT kGroupImagesHot = 1015;
constexpr UINT kGroupImagesChecked = 1016;
constexpr UINT kMsgViewShown = 0x5F3;   // to the active trade view after a group switch
constexpr int kServiceTypeFlag = 0x40;

// Only an XML node has a compact mode; the cast lets any other kind of exchange, or null, pass
// untouched.
void Compact(CXTPPropExchange* section) {
    if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(section)) node->SetCompactMode(TRUE);
}

// Loads the layout on first use and returns null unless it is really loaded, so callers need test
// only the pointer.
CTradePaneContext* ActiveLayout(CMainFrame* frame) {
    CTradePanes* panes = CTradePanes::Of(frame, TRUE);
    CTradePaneContext* store = panes ? panes->Find(-1) : nullptr;
    if (store && !store->IsLoaded()) store->LoadAppProp();
    return store && store->IsLoaded() ? store : nullptr;
}

// The "GroupDoc" section of a group command id, in the store's present mode.
std::unique_ptr<CXTPPropExchange> FindGroupSection(CXTPPropExchange* store, UINT id) {
    // A null store is accepted, so ActiveLayout's result can be passed in unchecked.
    if (!store) return nullptr;
    // Loading mode makes the PX_ calls read instead of write. The store is left in that mode on
    // return.
    store->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr sections(store->GetEnumerator("GroupDoc"));
    POSITION pos = sections->GetPosition();
    while (pos) {
        std::unique_ptr<CXTPPropExchange> section(sections->GetNext(pos));
        Compact(section.get());
        DWORD sectionId = 0;
        PX_DWord(section.get(), "ID", sectionId, 0);
        // The first section with the ID wins and the caller owns it. A section without an ID reads
        // as 0 and so matches no group command.
        if (sectionId == id) return section;
    }
    return nullptr;
}

// The trade library's defaults ask the frame to leave the service type alone.
bool DefaultsFixTheGroups() {
    // A missing deal manager or a failed read counts as "not fixed", so the service type then
    // still governs the groups.
    CDealMgr* mgr = DealMgr();
    TradeDefaultSetting defaults;
    return mgr && mgr->GetTradeDefault(defaults) && defaults.Values[6] != 0;
}

} // namespace

CXTPToolBar* CMainFrame::GetGroupBar() const {
    CXTPCommandBars* bars = GetCommandBars();
    return bars ? bars->GetToolBar(kGroupBarId) : nullptr;
}

// Rebuilds the bar from nothing: an old one is removed and its visibility carried over, while a
// first bar starts floating and hidden. FALSE means there are no command bars or the bar could not
// be added. TRUE may still mean an empty bar, when no layout is loaded.
BOOL CMainFrame::BuildGroupBar() {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return FALSE;
    BOOL visible = FALSE;
    const CXTPToolBar* old = bars->GetToolBar(kGroupBarId);
    const bool hadOld = old != nullptr;
    if (old) {
        // Must be read before Remove, after which the old bar can no longer be asked.
        visible = old->IsVisible();
        bars->Remove(const_cast<CXTPToolBar*>(old));
    }
    CXTPToolBar* bar = bars->Add(kGroupBarTitle, hadOld ? xtpBarTop : xtpBarFloating);
    if (!bar) return FALSE;
    bar->SetBarID(kGroupBarId);
    bar->GetControls()->RemoveAll();
    bar->SetVisible(hadOld ? visible : FALSE);
    CTradePaneContext* store = ActiveLayout(this);
    if (!store) return TRUE;
    store->SetLoading(TRUE);
    int colorBase = 2;
    // A layout without ColorBase keeps 2, which ApplyCommandBarTheme turns into
    // OFFICE2007AQUA.INI.
    PX_Int(store, "ColorBase", colorBase, 2);
    ApplyCommandBarTheme(colorBase);
    DWORD bmpBar = 1;
    PX_DWord(store, "BmpBar", bmpBar, 1);
    // BmpBar 1 gives image buttons and every other value caption buttons. The theme chosen further
    // down looks for 2 instead, so a value of 3 would give captions drawn with CGroupBarTheme.
    if (bmpBar == 1) {
        if (CXTPImageManager* images = bar->GetImageManager()) {
            images->SetIcons(kGroupImagesNormal, xtpImageNormal);
            images->SetIcons(kGroupImagesHot, xtpImageHot);
            images->SetIcons(kGroupImagesChecked, xtpImageChecked);
        }
    }
    CSize iconSize(0, 0), buttonSize(0, 0);
    PX_Size(store, "IconSize", iconSize, CSize(0, 0));
    PX_Size(store, "ButtonSize", buttonSize, CSize(0, 0));
    bar->SetIconSize(iconSize);
    bar->SetButtonSize(buttonSize);
    CXTPPropExchangeEnumeratorPtr sections(store->GetEnumerator("GroupDoc"));
    POSITION pos = sections->GetPosition();
    while (pos) {
        // GetNext has already moved pos on, so the continue statements below cannot stall the
        // loop.
        CXTPPropExchangeSection section(sections->GetNext(pos));
        Compact(&section);
        DWORD id = 0;
        CString description, tips;
        PX_DWord(&section, "ID", id, 0);
        PX_String(&section, "Description", description, "");
        PX_String(&section, "Tips", tips, "");
        // Sections outside the trade group commands get no button, as their ids would not reach
        // OnTradeGroupCommand as a valid group.
        if (id < kCmdTradeGroupFirst || id > kCmdTradeGroupLast) continue;
        CXTPControl* button = bar->GetControls()->Add(xtpControlButton, static_cast<int>(id));
        if (!button) continue;
        // This group is right-aligned and shows icon and caption whatever BmpBar says, hence its
        // own branch ahead of the style choice.
        if (id == kHomeGroupCommand) {
            button->SetFlags(xtpFlagRightAlign);
            button->SetStyle(xtpButtonIconAndCaption);
            button->SetCaption(description);
            button->SetTooltip(tips);
            button->SetDescription(tips);
            continue;
        }
        if (bmpBar == 1) {
            button->SetStyle(xtpButtonAutomatic);
        } else {
            button->SetStyle(xtpButtonCaption);
            button->SetCaption(description);
        }
        button->SetTooltip(tips);
        button->SetDescription(description);
    }
    // Fixed in its docking row, as the menu bar is.
    bar->EnableDocking(xtpFlagStretched);
    bar->m_dwStyle &= ~(0xFFFFu | (1u << 22));
    bar->m_nMRUWidth = 0;
    bar->m_bCustomizable = FALSE;
    if (bmpBar == 2) bar->SetPaintManager(new CGroupBarPlainTheme());
    else bar->SetPaintManager(new CGroupBarTheme());
    // Comes last because the filter walks the finished controls; run earlier, it would miss
    // buttons not yet added.
    ApplyServiceTypeToGroupBar();
    return TRUE;
}

// Returns 0 only for a colour base outside 0 to 5 under an Office 2007 or ribbon theme. Under
// other themes nothing is loaded and the answer is 1.
int CMainFrame::ApplyCommandBarTheme(int colorBase) {
    const int theme = XTPPaintManager() ? XTPPaintManager()->GetCurrentTheme() : -1;
    if (theme != xtpThemeOffice2007 && theme != xtpThemeRibbon) return 1;
    const char* name = nullptr;
    // Bases repeat after three: 4 loads the same file as 1.
    switch (colorBase) {
    case 0: case 3: name = "OFFICE2007BLACK.INI"; break;
    case 1: case 4: name = "OFFICE2007BLUE.INI"; break;
    case 2: case 5: name = "OFFICE2007AQUA.INI"; break;
    default: return 0;
    }
    XTPOffice2007Images()->SetHandle(nullptr, name);
    XTPOffice2007Images()->RefreshImages();
    if (CXTPCommandBars* bars = GetCommandBars()) bars->RedrawCommandBars();
    // Nothing moves or resizes; SWP_FRAMECHANGED makes Windows recalculate the frame's non-client
    // area, and the redraw after it covers the child windows.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return 1;
}

// A button shows when its group's mask shares at least one bit with serviceMask: mask 2 is shown
// for 3 and hidden for 1. A mask of 0 leaves the button's visibility as it was.
void CMainFrame::FilterGroupButtons(int serviceMask) {
    CXTPToolBar* bar = GetGroupBar();
    if (!bar) return;
    CXTPControls* controls = bar->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
        CXTPControl* c = controls->GetAt(i);
        const int mask = GroupKindToServiceMask(c->GetID() - static_cast<int>(kCmdTradeGroupFirst));
        if (mask != 0) c->SetVisible((mask & serviceMask) != 0);
    }
}

// Returns a group index, not a command id: if 502 is the first visible button, the result is 2.
// Order is that of the controls, which BuildGroupBar adds in the layout's section order. No bar or
// no visible button gives -1.
int CMainFrame::GetFirstVisibleGroup() const {
    CXTPToolBar* bar = GetGroupBar();
    if (!bar) return -1;
    CXTPControls* controls = bar->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i) {
        CXTPControl* c = controls->GetAt(i);
        if (c->IsVisible()) return c->GetID() - static_cast<int>(kCmdTradeGroupFirst);
    }
    return -1;
}

// Does two separate jobs: filters the buttons when the flag is set, then moves the trade page off
// a group the type does not cover. Both need the primary connection, and neither happens when the
// trade defaults fix the groups.
void CMainFrame::ApplyServiceTypeToGroupBar() {
    if (!IsPrimaryConnected() || DefaultsFixTheGroups()) return;
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    int type = 0;
    if (tsid.IsEmpty() || !VTGetTSServiceType(tsid, &type)) return;
    // The flag asks once for the buttons to follow the type; the trade page
    // leaves a group outside the type whenever the type is applied.
    if (type & kServiceTypeFlag) {
        // The type is written back without the flag, so the filter runs once per request. A type
        // of 0x43 is stored as 0x03 and the buttons are filtered with 3; the next call reads 3 and
        // goes straight to the page check.
        type &= ~kServiceTypeFlag;
        VTSetTSServiceType(tsid, type);
        FilterGroupButtons(type);
    }
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    if (!view || view->GetCurrentKind() >= kTradeGroupNone) return;
    // A group without a mask is never hidden by the type: it stays.
    const int mask = GroupKindToServiceMask(view->GetCurrentKind());
    if (mask == 0 || (mask & type)) return;
    // Looked up after the filter, so the page lands on a group whose button is still shown. With
    // none visible the page stays where it is.
    const int first = GetFirstVisibleGroup();
    if (first >= 0) view->SwitchGroup(first);
    RefreshGroupBar();
}

// Answers 1 on every path. Work is done only while the flag is set; ApplyServiceTypeToGroupBar
// clears it, unless the primary connection is down, in which case the flag stays for a later call.
int CMainFrame::OnServiceTypeChanged() {
    if (DefaultsFixTheGroups()) return 1;
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    int type = 0;
    if (tsid.IsEmpty() || !VTGetTSServiceType(tsid, &type) || !(type & kServiceTypeFlag)) return 1;
    if (CXTPCommandBars* bars = GetCommandBars())
        if (CXTPMenuBar* menuBar = bars->GetMenuBar()) AdjustMenuBar(menuBar);
    RefreshTradeMenu();
    ApplyServiceTypeToGroupBar();
    return 1;
}

// OnUpdateCmdUI asks OnUpdateTradeGroupCommand for the check marks again, and the redraw paints
// them at once instead of at the next idle time.
void CMainFrame::RefreshGroupBar() {
    if (CXTPToolBar* bar = GetGroupBar(); bar && bar->GetSafeHwnd()) {
        bar->OnUpdateCmdUI();
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

// The group index is the offset from the first command, so 503 opens group 3. Choosing the group
// already shown does nothing, which also keeps its tab.
void CMainFrame::OnTradeGroupCommand(UINT nID) {
    const int kind = static_cast<int>(nID - kCmdTradeGroupFirst);
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    if (view && view->GetSafeHwnd() && view->GetCurrentKind() == kind) return;
    view = ShowTradePage(this, kind);
    if (!view) return;
    RefreshGroupBar();
    // Posted, not sent, so the view handles it after this command has finished.
    if (HWND active = view->GetActiveViewWnd()) ::PostMessage(active, kMsgViewShown, 0, 0);
}

void CMainFrame::OnUpdateTradeGroupCommand(CCmdUI* pCmdUI) {
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    pCmdUI->Enable(TRUE);
    // With no trade page no button is checked, though all stay enabled so that a click can open
    // the page.
    pCmdUI->SetCheck(view && view->GetCurrentKind() == static_cast<int>(pCmdUI->m_nID - kCmdTradeGroupFirst));
}

// wParam is a group command id and lParam is passed on with the tab message. The group is switched
// first so that the tab choice applies to the new group, and the view is fetched again because the
// command may have opened it.
LRESULT CMainFrame::OnSelectGroupMessage(WPARAM wParam, LPARAM lParam) {
    OnTradeGroupCommand(static_cast<UINT>(wParam));
    if (CWnd* view = GetTradeView(); view && view->GetSafeHwnd())
        view->PostMessage(WM_DATVIEW_SELECTTAB, wParam, lParam);
    return 1;
}

// A group already on show is adjusted in place. For another group the start tab is first written
// into its layout section, then the group is opened. FALSE means there is no trade page; TRUE does
// not prove that the tab was found.
BOOL CMainFrame::SelectTradeGroup(int group, int tab, const CString& text) {
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    if (!view) return FALSE;
    if (view->GetCurrentKind() == group) {
        CDatMainTab& tabs = view->GetTab();
        // Sent, not posted: the tab switch must be handled before the tab's window is looked up
        // below.
        if (tabs.GetCurSel() != tab) view->SendMessage(WM_DATVIEW_SELECTTAB, 0, tab);
        if (!text.IsEmpty()) {
            CWnd* page = CWnd::FromHandle(tabs.GetViewWindow(tab));
            if (auto* container = dynamic_cast<CViewTabContainer*>(page)) {
                // The text is a sub-tab index in decimal, so "2" picks sub-tab 2 and text that is
                // no number picks 0.
                container->SetCurSel(std::atoi(text));
                container->ActivateSelected();
            }
        }
        if (tabs.GetCurSel() != tab) view->SendMessage(WM_DATVIEW_SELECTTAB, 0, tab);
        return TRUE;
    }
    CTradePaneContext* store = ActiveLayout(this);
    if (std::unique_ptr<CXTPPropExchange> section =
            FindGroupSection(store, kCmdTradeGroupFirst + static_cast<UINT>(group))) {
        if (!text.IsEmpty()) {
            CXTPPropExchangeSection element(section.get(), CTradeGroupDoc::ViewElementName(tab));
            Compact(&element);
            CString cls;
            PX_String(&element, "Class", cls, "");
            // Only a tab container has sub-tabs. Its class is read while the element is still
            // loading; turning loading off then makes the PX_Int below store the index instead of
            // reading it.
            if (cls == "CViewTabContainer") {
                element->SetLoading(FALSE);
                int sub = std::atoi(text);
                PX_Int(&element, szTcInitView, sub, -1);
            }
        }
        // The trade page opens a group on the tab its section names.
        section->SetLoading(FALSE);
        int start = tab;
        PX_Int(section.get(), szTcInitView, start, -1);
        // Back to loading, so that later PX_ calls on the store read the layout and do not
        // overwrite it.
        store->SetLoading(TRUE);
    }
    OnTradeGroupCommand(kCmdTradeGroupFirst + static_cast<UINT>(group));
    return TRUE;
}

// The section of the asked group names where each kind of view lives, and that may be in another
// group. A target parsed as (501, 2) leads to group 1, tab 2. FALSE means no section, no usable
// target or no trade page.
BOOL CMainFrame::SelectTradeViewKind(int group, int kind) {
    CTradePaneContext* store = ActiveLayout(this);
    std::unique_ptr<CXTPPropExchange> section = FindGroupSection(store, kCmdTradeGroupFirst + static_cast<UINT>(group));
    if (!section) return FALSE;
    const char* key = kind == 0 ? "QueryView" : kind == 1 ? "MatchView" : kind == 3 ? "PreOrderView" : "OrderView";
    CString target;
    PX_String(section.get(), key, target, "-1,-1");
    const std::pair<int, int> where = CTradeGroupDoc::ParseTarget(target);
    // A key missing from the section yields the default of -1, which is stopped here before it
    // could become a negative group.
    if (where.first < static_cast<int>(kCmdTradeGroupFirst)) return FALSE;
    return SelectTradeGroup(where.first - static_cast<int>(kCmdTradeGroupFirst), where.second, CString());
}

// ---- the trade screen's commands and trade-view addresses ----

void CMainFrame::OnTradeScreenCommand(UINT nID) {
    if (!m_statusBar || !m_statusBar->m_hWnd) return;
    switch (nID) {
    case kCmdFirstTradeScreen: {
        // A negative answer means no such screen, and the present one stays.
        const int screen = m_statusBar->FindKindScreen();
        if (screen >= 0) SelectScreenTab(screen);
        break;
    }
    case kCmdScreenThree:
        if (m_statusBar->GetScreenKind(3) >= 0) SelectScreenTab(3);
        break;
    case kCmdScreenFive:
        SelectScreenTab(5);
        break;
    default:
        break;
    }
}

// Takes the same kinds as SelectTradeViewKind, whose numbers differ from the target types: kind 3
// is pre-order and becomes type 5, while kind 2 is order and becomes type 3. Without a trade page
// the answer is (-1, -1).
std::pair<int, int> CMainFrame::GetTradeViewPosition(int kind) {
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    if (!view) return {-1, -1};
    std::pair<int, int> out{-1, -1};
    // The host interface's target types: 0 query, 1 fill, 3 order, 5 pre-order.
    const int type = kind == 0 ? 0 : kind == 1 ? 1 : kind == 3 ? 5 : 3;
    return view->GetViewTarget(out, type);
}

// Accepts "M:service:group,tab" for a fixed place, or "Q" or "F" followed by service, trade kind,
// sub-kind, symbol and flags. The trade screen is selected before the text is checked, so a text
// of fewer than three fields still shows it and returns TRUE.
BOOL CMainFrame::OpenTradeViewAddress(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    OnTradeScreenCommand(kCmdFirstTradeScreen);
    // Fields separated by ":"; runs of separators count as one.
    std::vector<CString> fields;
    // Tokenize sets start to -1 at the end of the text, which ends the loop. Since empty fields
    // vanish, a field left blank shifts the later ones down: in "Q:A:0::X" the X is fields[3], not
    // the symbol's fields[4].
    for (int start = 0; start >= 0;)
        if (CString field = text.Tokenize(":", start); !field.IsEmpty()) fields.push_back(field);
    if (fields.size() < 3) return TRUE;
    CTradePaneManager* manager = GetTradePaneManager();
    CTradePane* pane = manager ? manager->FindTradePaneByTSID(fields[1]) : nullptr;
    // The service's pane is activated before any group is chosen, because the group lookups below
    // use the active service's layout.
    if (!pane || !manager->ActivateTradePane(pane->GetID())) return FALSE;
    const CString kind = fields[0];
    if (kind.CompareNoCase("M") == 0) {
        const int comma = fields[2].Find(',');
        if (comma < 0) return FALSE;
        // The address carries a command id: "503,2" means group 3, tab 2. The cast to short turns
        // a tab written as 65535 into -1.
        const int group = std::atoi(fields[2].Left(comma)) - static_cast<int>(kCmdTradeGroupFirst);
        const int tab = static_cast<short>(std::atoi(fields[2].Mid(comma + 1)));
        return SelectTradeGroup(group, tab, CString());
    }
    if (kind.CompareNoCase("Q") != 0 && kind.CompareNoCase("F") != 0) return FALSE;
    const bool query = kind.CompareNoCase("Q") == 0;
    const int trade = std::atoi(fields[2]);
    int group = 0, fallback = -1;
    switch (trade) {
    case 0:
        group = 0;
        if (fields.size() > 3) {
            const int sub = std::atoi(fields[3]);
            // Sub-kinds 1 and 2 have groups of their own; group 0 is the fallback if the layout
            // gives no target there.
            if (sub == 1) group = 5, fallback = 0;
            else if (sub == 2) group = 4, fallback = 0;
        }
        break;
    case 4: group = 9; break;
    case 1: case 2: case 3: case 6: group = 1; break;
    case 5: group = 11; break;
    default: group = 0; break;
    }
    const CString symbol = fields.size() > 4 ? fields[4] : CString();
    // Without a flags field, "Q" counts as 1 and leads to the query view, "F" as 0 and leads to
    // the order view.
    const int flags = fields.size() > 5 ? std::atoi(fields[5]) : (query ? 1 : 0);
    // The bits are tested in the order 2, 4, 1, so flags of 6 open the pre-order view and not the
    // fill view.
    const int viewKind = (flags & 2) ? 3 : (flags & 4) ? 1 : (flags & 1) ? 0 : 2;
    auto* view = dynamic_cast<CDatView*>(GetTradeView());
    // The mark spans both attempts and is taken off before any return, so the page is not left in
    // its jumping state.
    if (view) view->SetMainFrameJumping(TRUE);
    BOOL shown = SelectTradeViewKind(group, viewKind);
    if (!shown && fallback >= 0) shown = SelectTradeViewKind(fallback, viewKind);
    if (view) view->SetMainFrameJumping(FALSE);
    if (!shown || !view) return shown;
    CWnd* active = CWnd::FromHandle(view->GetActiveViewWnd());
    // A query passes its symbol to the view now active. An "F" address sets the trade kind
    // instead, and only for group 1, which kinds 1, 2, 3 and 6 share. A view of another class is
    // left alone and the answer is still TRUE.
    if (query && !symbol.IsEmpty()) {
        if (auto* base = dynamic_cast<CViewBase*>(active)) base->SetQueryData(symbol, TRUE);
    } else if (!query && group == 1) {
        if (auto* entry = dynamic_cast<CViewTrade*>(active)) entry->ChangeTrade(trade);
    }
    return TRUE;
}
