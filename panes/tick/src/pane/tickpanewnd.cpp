// The tick pane: creation, child kinds, the sub-mode list, the layouts and
// painting. Notifications are in tickpanewnd_notify.cpp, the symbol and the
// settings in tickpanewnd_symbol.cpp, the title strip in tickpanewnd_title.cpp.
#include "panes/tick/pane/tickpanewnd.h"
#include "pages/view/frametools.h"
#include "panes/tick/pane/ticksubmodetab.h"
#include "panes/tick/pane/tickpanerules.h"
#include "panes/tick/bidask/tickbachartwnd.h"
#include "panes/tick/related/benchmarkwnd.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "panes/tick/lists/ticktswnd.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/base/appservices.h"
#include "common/menu/menuconfig.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvcolortabctrl.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/info/integratedinfownd.h"
#include "panes/tick/info/tickf10wnd.h"
#include "panes/tick/hk/tickhkrulewnd.h"
#include "panes/tick/chart/tickkwnd.h"
#include "panes/tick/lists/ticknewswnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/quote/tickrsinfownd.h"
#include "panes/tick/stats/tickpvhwnd.h"
#include "panes/tick/stats/pvhanalysiswnd.h"
#include "panes/tick/bidask/tickbaorderqueuewnd.h"
#include "panes/tick/stats/tickcancelrankwnd.h"
#include "panes/tick/stats/tickrankwnd.h"
#include "panes/tick/bidask/ticksinglebaorderwnd.h"
#include "panes/tick/quote/tickquoteexwnd.h"
#include "panes/tick/bidask/tickbatablewnd.h"
#include "panes/tick/stats/tickmatchstatswnd.h"
#include "panes/tick/stats/ticksimulatewnd.h"
#include "panes/tick/bidask/tickderivedorderswnd.h"
#include "panes/tick/related/tickrelatedwnd.h"
#include "panes/tick/stats/tickpremarketwnd.h"
#include "panes/tick/info/tickhtmlsink.h"
#include "panes/tick/lists/tickhttablewnd.h"
#include "panes/tick/chart/histtickchartwnd.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "qvstock/qvstock.h"
#include "dizi/qviconbutton.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbarsdefs.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/icon.h"
#include "win32/tooltip.h"
#include "common/symbol/chartquickcode.h"
#include "common/base/sysparam.h"

#include "qvlog/qvlog.h"

#include <typeinfo>
#include <algorithm>
#include <chrono>

// Keeps one child object for each kind in m_children and uses m_position to say which of them fill
// the places of the current layout. The symbol, the menu configuration and the user's rights go
// through RebuildSubModeList into m_allowedKinds, which SetSubMode checks before it swaps the
// sub-mode child. SelectChildren fills the places and has the windows made, and ArrangeChildren
// then gives them their rectangles, so a new layout needs both in that order. The pane paints its
// own background, title and group band from the rectangles ArrangeChildren left behind; the
// children paint themselves.
IMPLEMENT_DYNCREATE(CTickPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CTickPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnListNotify)
    ON_MESSAGE(kMsgPaneSymbol, OnSetSymbolText)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorSchemeChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadData)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetWatchList)
    ON_MESSAGE(0x608, OnForceSymbol)
    ON_MESSAGE(0x603, OnToolChanged)
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(7513, OnSymbolSearch)
    ON_UPDATE_COMMAND_UI(7513, OnUpdateSymbolSearch)
    ON_COMMAND_RANGE(6204, 6205, OnStepSymbol)
    ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateStepSymbol)
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_UPDATE_COMMAND_UI(7502, OnUpdateToggleTitle)
    ON_COMMAND(7502, OnToggleTitle)
    ON_COMMAND_RANGE(7516, 7515 + tickpane::kKindCount, OnSubModeCmd)
    ON_UPDATE_COMMAND_UI_RANGE(7516, 7515 + tickpane::kKindCount, OnUpdateSubModeCmd)
    ON_COMMAND_RANGE(7591, 7595, OnYScaleCmd)
    ON_UPDATE_COMMAND_UI_RANGE(7591, 7595, OnUpdateYScaleCmd)
    ON_CONTROL(CQVTabCtrl::kTabChosen, 9115, OnTabChosen)
    ON_CONTROL(CQVTabCtrl::kRotateSwitched, 9115, OnRotationSwitched)
    ON_COMMAND(6118, OnAddSymbolCmd)
    ON_COMMAND(6123, OnAddSymbolCmd)
    ON_UPDATE_COMMAND_UI(6118, OnUpdateAddSymbolCmd)
    ON_COMMAND(6121, OnRestorePageCmd)
    ON_COMMAND(7511, OnBenchmarks)
    ON_COMMAND(6115, OnSettings)
    ON_UPDATE_COMMAND_UI(7511, OnUpdateBenchmarks)
    ON_COMMAND(7512, OnIndicator)
    ON_UPDATE_COMMAND_UI(7512, OnUpdateIndicator)
    ON_COMMAND(8987, OnGroupMenu)
    ON_COMMAND_EX_RANGE(1, 100, OnGroupLinkCmd)
    ON_WM_VSCROLL()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_SHOW_SYMBOL_BAR, OnTitleBoxDue)
    ON_MESSAGE(0x668, OnTitleBoxGone)
    ON_XTP_EXECUTE(kSymbolEditControlId, OnTitleBoxSymbol)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnTitleTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTitleTipText)
END_MESSAGE_MAP()

namespace {

// The message map repeats this id as the literal 9115 for the tab notices, so the two have to
// change together.
constexpr UINT kTabStripId = 9115;
// A child that takes longer than this to paint is logged while the
// performance log is on.
constexpr long long kSlowChildPaintMs = 50;

// The log object is built on the first call and shared by every tick pane.
CQVLog& PaintLog() {
    static CQVLog log("TickPaneWnd");
    return log;
}

// Without application services the answer is false, and OnPaint then updates the child without
// timing it.
bool PaneLogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}
// The message map has the same number as a literal command, so a click on the button arrives at
// OnGroupMenu.
constexpr UINT kGroupButtonCtrlId = 8987;
// The group button's pictures: 13 x 13, one per colour preset, grey 127
// transparent; the normal one and the one under the mouse.
constexpr int kGroupIconSize = 13;
// The order matters: OnCreate loads them into m_groupIcons by index, and ApplyGroupButtonIcons
// hands index 0 and index 1 to the button in that order.
constexpr UINT kGroupIconBitmaps[2] = {84, 85};
constexpr COLORREF kGroupIconMask = RGB(127, 127, 127);

} // namespace

// Places hold zero-based indexes, so an empty one must be -1; a place left at 0 would stand for
// kind 1.
CTickPaneWnd::CTickPaneWnd() : m_pool(std::make_unique<CStockkeyPoolMgr>()) { m_position.fill(-1); }

// The sink is detached before the children go, because Windows destroys a window's child windows
// along with it and the sink may be standing inside one of them. The icon handles belong to the
// pane and are freed here for the last time.
CTickPaneWnd::~CTickPaneWnd() {
    m_shownCount = 0;
    for (HICON icon : m_groupIconHandles)
        if (icon) ::DestroyIcon(icon);
    DetachHtmlSink();
    DestroyChildObjects(m_children);
}

void CTickPaneWnd::DetachHtmlSink() {
    // The sink lives on while the children that borrow it go.
    if (!m_htmlSink || !m_htmlSink->GetSafeHwnd()) return;
    // Hidden first, so the browser view does not show up over the pane once it is moved there.
    // With no pane window left to take it, its window is destroyed; the sink object itself stays
    // with m_htmlSink.
    m_htmlSink->ShowWindow(SW_HIDE);
    if (GetSafeHwnd()) m_htmlSink->SetParent(this);
    else m_htmlSink->DestroyWindow();
}

// Owns what the table holds and leaves every slot null, so a second call on the same table does
// nothing. The window goes before the delete so that the child's own handlers still run during its
// destruction. A child class must therefore not delete itself when its window is destroyed.
void CTickPaneWnd::DestroyChildObjects(ChildTable& table) {
    for (CTickChildWnd*& child : table) {
        if (!child) continue;
        if (child->GetSafeHwnd()) child->DestroyWindow();
        delete child;
        child = nullptr;
    }
}

namespace {

// The record's settings as the tick pane's: a record made as one (nearly
// all) is told by its type alone, without the cast's walk of the classes.
CTickModeData* AsTickModeData(CModeData* data) {
    // The null test has to come first, because typeid on a dereferenced null pointer throws. A
    // class derived from CTickModeData fails the exact match and is found by the dynamic cast; a
    // record of another class gives null.
    if (data && typeid(*data) == typeid(CTickModeData)) return static_cast<CTickModeData*>(data);
    return dynamic_cast<CTickModeData*>(data);
}

} // namespace

// While m_notifyDepth is above zero the record is looked up once and then reused, since many calls
// ask for it in a row. m_notifyDataKnown is separate from the pointer so that a null answer is
// remembered too. Any index other than 1 gives null.
CTickModeData* CTickPaneWnd::GetTickModeData(int index) {
    if (index != 1) return nullptr;
    if (m_notifyDepth == 0) return AsTickModeData(GetModeData(1));
    if (!m_notifyDataKnown) {
        m_notifyData = AsTickModeData(GetModeData(1));
        m_notifyDataKnown = true;
    }
    return m_notifyData;
}

// Kinds count from 1 and slots from 0, so kind 1 is slot 0. Kind 0, which GetPositionKind gives
// for an empty place, comes back as null.
CTickChildWnd* CTickPaneWnd::GetChild(int kind) const {
    return kind >= 1 && kind <= tickpane::kKindCount ? m_children[static_cast<size_t>(kind - 1)] : nullptr;
}

// A place out of range and an empty place both give null, so callers can loop over the places
// without checking them first. A child returned here may still have no window.
CTickChildWnd* CTickPaneWnd::GetChildAt(int position) const {
    if (position < 0 || position >= tickpane::kPositionCount) return nullptr;
    const int index = m_position[static_cast<size_t>(position)];
    return index < 0 ? nullptr : m_children[static_cast<size_t>(index)];
}

// The +1 turns an index into a kind and an empty place's -1 into 0, so 0 means no kind both for an
// empty place and for a bad position.
int CTickPaneWnd::GetPositionKind(int position) const {
    if (position < 0 || position >= tickpane::kPositionCount) return 0;
    return m_position[static_cast<size_t>(position)] + 1;
}

// ---- child kinds ----

CRuntimeClass* CTickPaneWnd::GetChildClass(int kind) {
    // Kinds whose window is still to come are the pending child, which is
    // never offered.
    if (kind < 1 || kind > tickpane::kKindCount) return nullptr;
    // The tests run from the top and the first match wins, so a new kind must not reuse a number
    // that is already taken higher up.
    if (kind == tickpane::kTickChartKind) return RUNTIME_CLASS(CTickChartWnd);
    if (kind == tickpane::kQuoteTableKind) return RUNTIME_CLASS(CTickQuoteWnd);
    if (kind == 3) return RUNTIME_CLASS(CTickTSWnd);
    if (kind == 4) return RUNTIME_CLASS(CTickPVHTableWnd);
    if (kind == 5) return RUNTIME_CLASS(CTickPVHChartWnd);
    if (kind == 6) return RUNTIME_CLASS(CTickRSInfoWnd);
    if (kind == 7) return RUNTIME_CLASS(CTickBATableWnd);
    if (kind == 8) return RUNTIME_CLASS(CTickKWnd);
    if (kind == 9) return RUNTIME_CLASS(CTickNewsWnd);
    if (kind == 21) return RUNTIME_CLASS(CTickPVHTableWnd1);
    if (kind == 30) return RUNTIME_CLASS(CTickBestBuySellExWnd2);
    if (kind == 37) return RUNTIME_CLASS(CPVHAnalysisWnd);
    if (kind == CTickOddLotTradeWnd::kKind) return RUNTIME_CLASS(CTickOddLotTradeWnd);
    if (kind == CHKMarketRuleWnd::kKind) return RUNTIME_CLASS(CHKMarketRuleWnd);
    if (kind == CF10QuickWatchWnd::kKind) return RUNTIME_CLASS(CF10QuickWatchWnd);
    if (kind == CHistTickChartWnd::kKind) return RUNTIME_CLASS(CHistTickChartWnd);
    if (kind == 22) return RUNTIME_CLASS(CTickBasicInfoWnd);
    // One class serves whichever kinds HtmlKindOf recognises; such a kind does not reach the tests
    // below.
    if (CTickHtmlSinkBaseWnd::HtmlKindOf(kind) != 0) return RUNTIME_CLASS(CTickHtmlSinkBaseWnd);
    if (kind == 39) return RUNTIME_CLASS(CIntegratedInfoWnd);
    if (kind == 40) return RUNTIME_CLASS(CIntegratedInfoTwoWnd);
    if (kind == CTickMatchStatisticsWnd::kKind) return RUNTIME_CLASS(CTickMatchStatisticsWnd);
    if (kind == CTickStockSimulate::kKind) return RUNTIME_CLASS(CTickStockSimulate);
    if (kind == CTickDerivedOrdersWnd::kKind) return RUNTIME_CLASS(CTickDerivedOrdersWnd);
    if (kind == CTickDerivedWnd::kKind) return RUNTIME_CLASS(CTickDerivedWnd);
    if (kind == CTickCompareWnd::kKind) return RUNTIME_CLASS(CTickCompareWnd);
    if (kind == CTickHKWnd::kKind) return RUNTIME_CLASS(CTickHKWnd);
    if (kind == CTickPreMarketSimWnd::kKind) return RUNTIME_CLASS(CTickPreMarketSimWnd);
    if (kind == CTickBAChartWnd::kKind) return RUNTIME_CLASS(CTickBAChartWnd);
    if (kind == CTickOpenBAWnd::kKind) return RUNTIME_CLASS(CTickOpenBAWnd);
    if (kind == CBenchMarkWnd::kKind) return RUNTIME_CLASS(CBenchMarkWnd);
    if (kind == CTickHTSTableWnd::kKind) return RUNTIME_CLASS(CTickHTSTableWnd);
    if (kind == CTickHTCTableWnd::kKind) return RUNTIME_CLASS(CTickHTCTableWnd);
    if (kind == CTickBAOrderQueueWnd::kKind) return RUNTIME_CLASS(CTickBAOrderQueueWnd);
    if (kind == CTotalOrderRank::kKind) return RUNTIME_CLASS(CTotalOrderRank);
    if (kind == CTransIndustryRank::kKind) return RUNTIME_CLASS(CTransIndustryRank);
    if (kind == CSingleOrderCancelRank::kKind) return RUNTIME_CLASS(CSingleOrderCancelRank);
    if (kind == CAccOrderCancelRank::kKind) return RUNTIME_CLASS(CAccOrderCancelRank);
    if (kind == CTickSingleBAOrderWnd::kKind) return RUNTIME_CLASS(CTickSingleBAOrderWnd);
    if (kind == CTickQuoteExWnd::kKind) return RUNTIME_CLASS(CTickQuoteExWnd);
    if (kind == CTickBestBuySellExWnd::kKind) return RUNTIME_CLASS(CTickBestBuySellExWnd);
    // A kind in range with no class of its own still gets an object, because CreateChildObjects
    // treats a null class as failure and gives up the whole table.
    return RUNTIME_CLASS(CTickPendingChildWnd);
}

// Builds the complete table aside and swaps it in only when every kind has been made, so a failure
// returns FALSE with m_children and m_position as they were. The windows come later, through
// EnsureCreated, when a kind is first shown.
BOOL CTickPaneWnd::CreateChildObjects() {
    ChildTable made{};
    for (int kind = 1; kind <= tickpane::kKindCount; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        CObject* object = cls ? cls->CreateObject() : nullptr;
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            // An object that is not a CTickChildWnd still belongs to this method and is deleted
            // before it gives up; deleting null is harmless.
            delete object;
            DestroyChildObjects(made);
            return FALSE;
        }
        child->SetParentPane(this);
        // The children borrow a plain pointer to the sink, which m_htmlSink owns, so the sink has
        // to exist before the children are made.
        child->SetHtmlSink(m_htmlSink.get());
        made[static_cast<size_t>(kind - 1)] = child;
    }
    ReplaceChildObjects(made);
    return TRUE;
}

// Empties the places first, so that messages sent while the old children are torn down find none
// of them through GetChildAt. After the swap, made holds the old children, and they are destroyed
// at the end with the sink already out of their windows. On return no place is filled, and
// SelectChildren has to run before anything shows.
void CTickPaneWnd::ReplaceChildObjects(ChildTable& made) {
    m_position.fill(-1);
    RememberShownChildren();
    DetachHtmlSink();
    std::swap(made, m_children);
    for (CTickChildWnd* child : m_children) {
        if (!child || !child->GetSafeHwnd()) continue;
        child->ShowWindow(SW_HIDE);
        child->OnPaneActivate(FALSE);
    }
    DestroyChildObjects(made);
}

// Packs the filled places to the front of m_shown as pairs of place and child, in place order.
// With places 0 and 2 filled, m_shownCount is 2 and the pairs are for 0 and 2. It must follow each
// change of m_position, or m_shown keeps pointers to children that are no longer shown.
void CTickPaneWnd::RememberShownChildren() {
    m_shownCount = 0;
    m_ownOnlyKnown = false;
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p)) m_shown[static_cast<size_t>(m_shownCount++)] = ShownChild{p, child};
}

// ---- sub-mode list ----

BOOL CTickPaneWnd::IsRestrictedSymbol() const {
    // Only symbols of type 16 on exchange 7 can be restricted; all others, and a pane without a
    // symbol, leave here.
    if (!m_stockKey || m_stockKey->GetSymbolType() != 16 || m_stockKey->GetExchID() != 7) return FALSE;
    IAppServices* app = GetAppServices();
    const CString rights = app ? app->GetUserInfoValue("REALTIMEEXCHAUTH") : CString();
    int start = 0;
    // Walks a comma-separated list of exchange numbers. For "3,7" the first pass reads 3 and sets
    // start to 2, and the second finds no comma, takes the end of the text and reads 7, which
    // lifts the restriction. When no entry is 7, including when there are no application services
    // to ask, the symbol counts as restricted.
    while (start <= rights.GetLength()) {
        int comma = rights.Find(',', start);
        if (comma < 0) comma = rights.GetLength();
        if (std::atoi(rights.Mid(start, comma - start)) == 7) return FALSE;
        start = comma + 1;
    }
    return TRUE;
}

// Gathers everything the choice depends on into one input and leaves the decision to
// BuildAllowedKinds. The child objects have to exist by now, since each is asked whether it is
// available. It has to run again when the symbol, the rights or the record's pane list changes,
// because m_allowedKinds is only a snapshot.
void CTickPaneWnd::RebuildSubModeList() {
    CTickModeData* data = GetTickModeData(1);
    tickpane::SubModeInput in;
    if (data) {
        const CUIntArray& ids = data->GetActiveRotatePaneIDs();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) in.requested.push_back(ids[i]);
        in.layout = data->GetSavedLayout();   // the temporary layout is suspended here
    }
    in.hasMenuConfig = GetTickModeText(in.tickModeText);
    in.hasKey = m_stockKey != nullptr;
    if (IAppServices* app = GetAppServices()) {
        // The semicolons added at both ends make the search match whole entries: "A;BS" becomes
        // ";A;BS;" and is found, while "ABS" becomes ";ABS;" and is not.
        const CString features = ";" + app->GetUserInfoValue("FEATURES") + ";";
        in.hasFeatureBS = features.Find(";BS;") >= 0;
    }
    if (m_stockKey) {
        int kind = 0;
        CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        // Only whether the lookup succeeds counts here, and the value written to kind is ignored.
        // Without a symbol table, a bound key is taken as a known symbol.
        in.symbolKnown = table ? table->LookUpSymbolGetInt(110, m_stockKey->GetID(), "", &kind) != FALSE
                               : m_stockKey->IsBound() != FALSE;
        in.restricted = IsRestrictedSymbol() != FALSE;
    }
    // A kind without a child object counts as unavailable, so nothing is offered that GetChild
    // could not deliver.
    m_allowedKinds = tickpane::BuildAllowedKinds(in, [this](int kind) {
        CTickChildWnd* child = GetChild(kind);
        return child && child->IsAvailable();
    });
}

BOOL CTickPaneWnd::GetTickModeText(CString& text) const {
    text.Empty();
    CMenuConfig* config = GetMenuConfig();
    if (!config) return FALSE;
    // The default list stands in when there is no symbol, when the configuration has no entry for
    // its type, or when that entry is empty. FALSE therefore means only that there is no menu
    // configuration, and the text can still be empty when the result is TRUE.
    if (!m_stockKey || !config->GetTickModes(m_stockKey->GetSymbolType(), m_stockKey->GetSubType(), text) ||
        text.IsEmpty())
        config->GetDefaultTickModes(text);
    return TRUE;
}

// Reads the menu configuration directly and not m_allowedKinds, so it tells what the configuration
// lists, which may differ from what the pane offers.
BOOL CTickPaneWnd::IsKindInTickModeList(int kind) const {
    CString text;
    if (!GetTickModeText(text)) return FALSE;
    for (UINT listed : tickpane::ParseTickModeText(text, true))
        if (static_cast<int>(listed) == kind) return TRUE;
    return FALSE;
}

// The kind to show can differ from the kind asked for, so callers must keep the two apart. The
// answer rests on m_allowedKinds and is only as fresh as the last RebuildSubModeList.
int CTickPaneWnd::ResolveSubMode(int kind, int layout) {
    return tickpane::ResolveSubMode(kind, layout, m_allowedKinds, IsRestrictedSymbol() != FALSE);
}

// An index outside the list comes back unchanged: with three allowed kinds, 2 gives the third kind
// but 5 gives 5.
int CTickPaneWnd::GetAllowedKind(int i) const {
    return i >= 0 && i < GetAllowedKindCount() ? static_cast<int>(m_allowedKinds[static_cast<size_t>(i)]) : i;
}

// Gives the index in m_allowedKinds, or -1 when the kind is not offered, which is how SetSubMode
// refuses it.
int CTickPaneWnd::FindAllowedKind(int kind) const {
    for (size_t i = 0; i < m_allowedKinds.size(); ++i)
        if (static_cast<int>(m_allowedKinds[i]) == kind) return static_cast<int>(i);
    return -1;
}

// The sub-mode child stands in the last place its layout fills: 0 for layout 1, 1 for layouts 2
// and 3, and 2 for the others. SelectChildren fills the places by the same rule, so the two have
// to be changed together.
int CTickPaneWnd::SubModePosition(int layout) const {
    if (layout == 1) return 0;
    if (layout == 2 || layout == 3) return 1;
    return 2;
}

void CTickPaneWnd::UpdateTabCtrl() {
    CTickModeData* data = GetTickModeData(1);
    RebuildSubModeList();
    if (m_tabStrip && m_tabStrip->GetSafeHwnd() && data) {
        ApplyTabStripScheme(*m_tabStrip, this);
        if (CFontRef* font = data->GetFont(0)) m_tabStrip->SetTabFont(font->GetFont(), FALSE);
        // Refresh may change the selection, and this flag makes OnTabChosen ignore that. Otherwise
        // a rebuild could pass for the user's choice, switch the sub-mode and mark the page
        // modified.
        m_rebuildingTabs = true;
        m_tabStrip->Refresh();
        m_rebuildingTabs = false;
        m_tabStripFlag = 1;
        // A single tab offers no choice, so the strip shows only with two or more. SelectChildren
        // and ArrangeChildren apply the same test.
        const bool show = data->GetShowTab() && m_tabStrip->GetTabCount() > 1;
        m_tabStrip->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    // Copied even when there is no strip or record, so m_rotationKinds follows m_allowedKinds
    // after every update.
    m_rotationKinds = m_allowedKinds;
}

// The first allowed kind wins whatever the layout; the layout decides only while the list is
// empty.
int CTickPaneWnd::GetDefaultSubMode(int layout) const {
    return m_allowedKinds.empty() ? tickpane::LayoutDefaultKind(layout) : static_cast<int>(m_allowedKinds[0]);
}

// Switches only what is on screen: unlike SetSubMode it neither stores the kind in the record nor
// marks the page modified, and it does not check m_allowedKinds. An empty sub-mode place stays
// empty.
void CTickPaneWnd::ShowSubChart(int kind) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return;
    const int position = SubModePosition(data->GetLayout());
    if (GetPositionKind(position) != kind && GetChildAt(position)) ShowKindAtSubModePosition(kind);
}

void CTickPaneWnd::ShowKindAtSubModePosition(int kind) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || kind < 1 || kind > tickpane::kKindCount) return;
    const int layout = data->GetLayout();
    const size_t position = static_cast<size_t>(SubModePosition(layout));
    // The old child has to be fetched and hidden before m_position is overwritten, because
    // afterwards GetChildAt no longer finds it and its window would stay visible under the new
    // one.
    if (CTickChildWnd* old = GetChildAt(static_cast<int>(position)); old && old->GetSafeHwnd()) {
        old->ShowWindow(SW_HIDE);
        old->OnShowChild(FALSE);
    }
    m_position[position] = kind - 1;
    RememberShownChildren();
    // EnsureCreated takes the zero-based index, not the kind. The show notice goes out before
    // ShowWindow, so the child is not yet visible while it handles it.
    if (CTickChildWnd* child = GetChild(kind); child && child->EnsureCreated(this, kind - 1)) {
        child->OnShowChild(TRUE);
        child->ShowWindow(SW_SHOW);
    }
    CClientDC dc(this);
    // The new child's window may have just been made or may still have the size of an earlier
    // layout, so the places are worked out again.
    ArrangeChildren(&dc, layout);
    if (layout == 1) RepaintRect(&m_titleRect);
}

// Returns FALSE with nothing changed when the kind is not on the allowed list or when no window
// stands at the sub-mode place. TRUE also covers the case where the kind is already chosen and
// shown.
BOOL CTickPaneWnd::SetSubMode(int kind) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || FindAllowedKind(kind) < 0) return FALSE;
    const int layout = data->GetLayout();
    const int position = SubModePosition(layout);
    // A kind the symbol may not show in real time shows as the quick watch.
    const int shown = ResolveSubMode(kind, layout);
    // Both tests are needed. After ShowSubChart the record can still name this kind while another
    // one is on screen, and then the switch has to go ahead.
    if (kind == data->GetSubchart() && GetPositionKind(position) == shown) return TRUE;
    // Without a window at the sub-mode place nothing changes.
    if (CTickChildWnd* current = GetChildAt(position); !current || !current->GetSafeHwnd()) return FALSE;
    // The record gets the kind asked for and not the one shown in its stead, so the user's choice
    // is kept for a symbol that may show it.
    data->SetSubchart(kind);
    ShowKindAtSubModePosition(shown);
    // By now the record and the place agree, so if reselecting the tab reports a choice of its
    // own, the early return above ends it.
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStrip->Reselect();
    m_tabStripFlag = 1;
    MarkPageModified(1);
    RefreshFrameTabs();
    return TRUE;
}

// Each tab carries its kind as its data, so the tab order need not follow the kind numbers. The
// range test covers the strip having no selection.
void CTickPaneWnd::OnTabChosen() {
    if (m_rebuildingTabs || !m_tabStrip) return;
    const int index = m_tabStrip->GetCurSel();
    if (index >= 0 && index < m_tabStrip->GetTabCount()) SetSubMode(static_cast<int>(m_tabStrip->GetTabData(index)));
}

void CTickPaneWnd::SetTabStripFlag(int value) {
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStripFlag = value;
}

void CTickPaneWnd::InvalidateTabStrip() {
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStrip->InvalidateRect(nullptr, TRUE);
}

// ---- children ----

void CTickPaneWnd::SelectChildren(int layout) {
    // All places are hidden and cleared before any new one is set. A child that stays on screen is
    // therefore told it is hidden and later that it is shown again.
    for (int p = 0; p < tickpane::kPositionCount; ++p) {
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) {
            child->ShowWindow(SW_HIDE);
            child->OnShowChild(FALSE);
        }
        m_position[static_cast<size_t>(p)] = -1;
    }
    // Done here as well as after the filling, because a missing record returns just below, and
    // m_shown must then be empty like the places.
    RememberShownChildren();
    CTickModeData* data = GetTickModeData(1);
    if (!data) return;
    // Turns the kind into an index. A resolved kind of 0 would give -1, which leaves the place
    // empty.
    const int sub = ResolveSubMode(data->GetSubchart(), layout) - 1;
    // Layout 1 shows the sub-mode child alone. Layouts 2 and 3 put kind 1 before it, and the
    // others put kinds 1 and 2 before it. With sub-mode kind 5 the places hold 4, then 0 and 4,
    // then 0, 1 and 4.
    if (layout == 1) {
        m_position[0] = sub;
    } else if (layout == 2 || layout == 3) {
        m_position[0] = 0;
        m_position[1] = sub;
    } else {
        m_position[0] = 0;
        m_position[1] = 1;
        m_position[2] = sub;
    }
    RememberShownChildren();
    // Windows are made here the first time a kind is shown. If that fails the place stays filled
    // by a child without a window, which is why other loops test GetSafeHwnd as well as the
    // pointer. Sizes are left to ArrangeChildren.
    for (int p = 0; p < tickpane::kPositionCount; ++p) {
        const int index = m_position[static_cast<size_t>(p)];
        CTickChildWnd* child = GetChildAt(p);
        if (!child || !child->EnsureCreated(this, index)) continue;
        child->ShowWindow(SW_SHOW);
        child->OnShowChild(TRUE);
    }
    if (m_tabStrip && m_tabStrip->GetSafeHwnd())
        m_tabStrip->ShowWindow(data->GetShowTab() && m_tabStrip->GetTabCount() > 1 ? SW_SHOW : SW_HIDE);
}

// The tick chart child supplies the text measures for every layout, even one that does not show
// it. Without that child only the title height is filled in and the rest keep their defaults.
tickpane::LayoutMetrics CTickPaneWnd::MeasureLayout(CDC* pDC) {
    tickpane::LayoutMetrics m;
    m.titleHeight = GetTitleHeight(pDC);
    if (CTickChildWnd* chart = GetChild(tickpane::kTickChartKind)) {
        m.quoteAreaHeight = chart->GetQuoteAreaHeight(pDC);
        m.sideColumnWidth = chart->GetSideColumnWidth(pDC);
        m.sideTableWidth = chart->GetSideTableWidth(pDC);
        m.extraLinesHeight = chart->GetExtraLinesHeight(pDC);
        m.textLineHeight = chart->GetLineHeight(pDC, 0, FALSE, TRUE);
    }
    return m;
}

// Gathers the client area, the record's settings and the text measures, lets ArrangeLayout compute
// the rectangles, and then moves the windows. It also stores m_tabRect and m_titleRect, which
// later painting relies on, so it has to run after any change of size, font, layout or title.
void CTickPaneWnd::ArrangeChildren(CDC* pDC, int layout) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !GetSafeHwnd()) return;
    if (m_titleBoxShown) PlaceTitleBox();
    tickpane::LayoutInput in;
    GetClientRect(&in.client);
    in.layout = layout;
    in.hasKey = m_stockKey != nullptr;
    in.showTitle = data->GetShowTitle() != 0;
    in.showGroupBand = data->GetShowGroupInfo() && m_stockKey && !m_groups.empty();
    // The layout reserves room for the strip only when it will really show: it is switched on, has
    // at least two tabs, and the pane is not in the bare full-screen view.
    in.tabStripUsed = data->GetShowTab() && m_tabStrip && m_tabStrip->GetTabCount() > 1 && !IsFullScreenBare(this);
    in.tabAlignType = data->GetTabAlignType();
    in.metrics = MeasureLayout(pDC);
    // Must follow MeasureLayout, whose result replaces all the metrics. The band is 4 pixels
    // higher than a line of text, so a 16-pixel line gives a 20-pixel band.
    if (in.showGroupBand) in.metrics.groupBandHeight = GetGroupLineHeight(pDC) + 4;
    const tickpane::LayoutResult r = tickpane::ArrangeLayout(in);
    if (r.groupBand.IsRectEmpty()) {
        HideGroupBand();
    } else {
        CRect band = r.groupBand;
        LayoutGroupBand(pDC, band);
    }
    for (int p = 0; p < 3; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd())
            child->MoveWindow(&r.position[static_cast<size_t>(p)], TRUE);
    m_tabRect = r.tabStrip;
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) {
        // An empty rectangle only hides the strip; its window keeps the last real place and size.
        if (!r.tabStrip.IsRectEmpty()) m_tabStrip->MoveWindow(&r.tabStrip, TRUE);
        m_tabStrip->ShowWindow(r.tabStrip.IsRectEmpty() ? SW_HIDE : SW_SHOW);
    }
    // An empty m_titleRect stands for no title, and DrawBackground then skips it.
    m_titleRect = in.showTitle ? r.title : CRect();
    // Without a symbol the layout may return no title rectangle, so one is made across the top.
    // With a client area 400 wide and a title height of 20 it covers 0, 0 to 400, 20.
    if (in.showTitle && m_titleRect.IsRectEmpty() && !in.hasKey) {
        CRect client = in.client;
        m_titleRect = CRect(client.left, client.top, client.right, client.top + in.metrics.titleHeight);
    }
}

// Each place is looked up just before its own send, so if a handler changes the places along the
// way, the next send goes to the child that is there then.
void CTickPaneWnd::SendToChildren(UINT message, WPARAM wParam, LPARAM lParam) {
    for (int p = 0; p < tickpane::kPositionCount; ++p) SendToChildAt(p, message, wParam, lParam);
}

void CTickPaneWnd::SendToChildAt(int position, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CTickChildWnd* child = GetChildAt(position); child && child->GetSafeHwnd())
        child->SendMessage(message, wParam, lParam);
}

void CTickPaneWnd::InvalidateShownChildren() {
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd())
            CTickChildWnd::InvalidateUnlessPending(child, nullptr);
}

// The hold flag is asked afresh each time, but the page's split state is read once and kept while
// m_notifyDepth is above zero. A split change during a notification is thus not seen until the
// stored answer is dropped.
BOOL CTickPaneWnd::IsPaintHeld() {
    if (IsHoldingRepaint()) return TRUE;
    if (m_notifyDepth == 0) return GetPageSplitState() ? TRUE : FALSE;
    if (!m_notifySplitKnown) {
        m_notifySplit = GetPageSplitState() ? TRUE : FALSE;
        m_notifySplitKnown = true;
    }
    return m_notifySplit;
}

void CTickPaneWnd::RepaintRect(const CRect* rect) {
    if (!GetSafeHwnd()) return;
    // While painting is held only the need to repaint is kept and the rectangle is lost, which is
    // why HoldRepaint later invalidates the whole pane.
    if (IsPaintHeld()) {
        SetRepaintPending(TRUE);
        return;
    }
    CTickChildWnd::InvalidateUnlessPending(this, rect);
}

// The base class lifts the hold first, so the repaints below are not held back again. The pending
// mark is cleared before the children run, so that a request made by one of them is not wiped out
// afterwards.
void CTickPaneWnd::HoldRepaint(BOOL hold) {
    CPaneWnd::HoldRepaint(hold);
    if (hold || !IsRepaintPending()) return;
    SetRepaintPending(FALSE);
    InvalidateRect(nullptr, TRUE);
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnDeferredRepaint();
}

void CTickPaneWnd::MarkPageModified(int level) { SetPageModified(level, TRUE, FALSE); }

CWnd* CTickPaneWnd::GetToolWnd() { return GetToolTarget(); }

// Starts at place 1, so the child at place 0 is not told. In layout 1 only place 0 is filled and
// nothing is sent.
void CTickPaneWnd::BroadcastCursorTick(int tick) {
    for (int p = 1; p < tickpane::kPositionCount; ++p) {
        if (GetPositionKind(p) <= 0) continue;
        CTickChildWnd* child = GetChildAt(p);
        if (child && child->GetSafeHwnd()) child->SyncToTickIndex(tick);
    }
}

namespace {

// The children that take the drawing tools.
bool IsToolChart(CTickChildWnd* child) {
    // The casts also accept classes derived from these three, and a null child gives false.
    return dynamic_cast<CTickKWnd*>(child) != nullptr || dynamic_cast<CTickChartWnd*>(child) != nullptr ||
           dynamic_cast<CTickBAChartBase*>(child) != nullptr;
}

} // namespace

BOOL CTickPaneWnd::IsToolPaneWindow(CWnd* window) { return dynamic_cast<CToolPaneBase*>(window) != nullptr; }

// Finds the child that drawing tools should act on, or null when no suitable chart has a window.
// In layout 1 there is one candidate; in the others a stored target still on screen comes first,
// then the chart under the mouse, then the last chart.
CTickChildWnd* CTickPaneWnd::GetToolTarget() {
    CTickModeData* data = GetTickModeData();
    if (!data) return nullptr;
    if (data->GetLayout() == 1) {
        CTickChildWnd* first = GetChildAt(0);
        if (!first || !first->GetSafeHwnd()) return nullptr;
        // A Hong Kong view's own chart takes the tools for it.
        if (auto* hk = dynamic_cast<CTickHKWnd*>(first)) {
            CHKModuleViewWnd* view = hk->GetModuleView();
            CTickChildWnd* chart = view && view->GetSafeHwnd() ? view->GetPage().GetHKToolTarget() : nullptr;
            // Asking for the target also stores it here, so m_toolTarget follows the view's chart
            // even without a call to SetToolTarget.
            if (chart && chart->GetSafeHwnd()) m_toolTarget = chart;
            return chart && chart->GetSafeHwnd() ? chart : nullptr;
        }
        return IsToolChart(first) ? first : nullptr;
    }
    // The stored target counts only while the pane still shows it: the
    // children are rebuilt with the layout.
    CTickChildWnd* last = nullptr;
    // The stored pointer is compared with the shown children before it is used, because it may
    // point to a child deleted when the set was replaced.
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (m_toolTarget && GetChildAt(p) == m_toolTarget && m_toolTarget->GetSafeHwnd()) return m_toolTarget;
    // A chart under the mouse is taken at once; otherwise the last one wins. With charts at places
    // 0 and 2 and the mouse over neither, the one at place 2 is returned.
    for (int p = 0; p < std::min(3, tickpane::kPositionCount); ++p) {
        CTickChildWnd* child = GetChildAt(p);
        if (!child || !child->GetSafeHwnd() || !IsToolChart(child)) continue;
        if (child->IsMouseOver()) return child;
        last = child;
    }
    return last;
}

// Moves the tools to another child. Null is ignored, so it cannot be used to clear the target.
void CTickPaneWnd::SetToolTarget(CTickChildWnd* child) {
    if (!child) return;
    CToolMgr* mgr = GetToolMgr();
    // A repeated call for the same child does nothing while its tool is on; if the tool is off,
    // the child is attached again below.
    if (child == m_toolTarget && mgr && mgr->IsToolOn(child)) return;
    CTickChildWnd* old = nullptr;
    // The old target is used only when it is found among the shown children, since the stored
    // pointer may have outlived its child.
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (m_toolTarget && GetChildAt(p) == m_toolTarget) old = m_toolTarget;
    if (old && old != child && old->GetSafeHwnd()) {
        // Ends a drag or mouse capture on the old chart before its tools are taken away, so that
        // no half-finished action is left on it.
        old->SendMessage(WM_CANCELMODE);
        old->AttachIfUsable(FALSE);
    }
    m_toolTarget = child;
    if (child->GetSafeHwnd()) child->AttachIfUsable(TRUE);
}

// Follows only the child that holds the tools; the showing or hiding of any other child returns
// early. Showing attaches the child and sets a tool on it, while hiding detaches it and puts the
// tool option bar away.
void CTickPaneWnd::OnChildShow(CTickChildWnd* child, BOOL shown) {
    CTickChildWnd* target = child ? GetToolTarget() : nullptr;
    if (!target) return;
    if (target != child) {
        // A Hong Kong view's chart stands for the child that hosts the view.
        auto* hk = dynamic_cast<CTickHKWnd*>(target);
        CHKModuleViewWnd* view = hk ? hk->GetModuleView() : nullptr;
        if (!view || !view->GetSafeHwnd() || view->GetPage().GetHKToolTarget() != child) return;
    }
    CToolMgr* mgr = child->GetToolMgr();
    if (!mgr) return;
    CWnd* main = GetMainFrameOfWnd(this);
    auto* tools = dynamic_cast<IFrameTools*>(main);
    // A main window without IFrameTools is treated as no frame at all, so it gets neither the
    // option bar call nor the message at the end.
    if (!tools) main = nullptr;
    if (!shown) {
        mgr->SetPaneAttached(child, FALSE);
        if (tools) tools->HideToolOptionBar(FALSE);
        return;
    }
    // Whatever the tool was doing ends; it starts afresh on the shown child.
    mgr->CancelTool(child);
    mgr->AttachPane(child);
    // Tool 13 is the only one carried over, and only when the child can use it; any other current
    // tool becomes 0.
    const int tool = mgr->GetCurrentToolID() == 13 && child->CanUseTool(13) ? 13 : 0;
    mgr->SetCurrentTool(tool);
    // Posted: during its show notice the child is not visible yet, and the
    // frame hands the tool back to the pane, which gives it to a shown chart.
    if (main) main->PostMessage(kMsgPaneToolState, static_cast<WPARAM>(tool), 1);
}

// ---- window ----

int CTickPaneWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // A return of -1 makes Windows abandon the pane, so a failure with the strip, the children,
    // the pictures or the group button ends creation. The strip and the button start out hidden
    // until a layout asks for them.
    if (CPaneWnd::OnCreate(lpcs) == -1) return -1;
    m_tabStrip = std::make_unique<CTickSubModeTabCtrl>();
    if (!m_tabStrip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kTabStripId)) return -1;
    m_tabStrip->ShowWindow(SW_HIDE);
    ApplyTabStripScheme(*m_tabStrip, this);
    // The browser view's window is made when the first web-page child is
    // shown (the web engine loads with the first browser control).
    m_htmlSink = std::make_unique<CTickHtmlSink>();
    if (!CreateChildObjects()) return -1;
    ReloadQuickCodes();
    // Both lists have to be filled before ApplyGroupButtonIcons, which does nothing while either
    // is missing. The image list copies the bitmap, so the local one may go at the end of each
    // pass.
    for (size_t i = 0; i < m_groupIcons.size(); ++i) {
        auto list = std::make_unique<CImageList>();
        if (!list->Create(kGroupIconSize, kGroupIconSize, ILC_COLOR24 | ILC_MASK, 0, 1)) return -1;
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(kGroupIconBitmaps[i]) || list->Add(&bitmap, kGroupIconMask) < 0) return -1;
        m_groupIcons[i] = std::move(list);
    }
    m_groupButton = std::make_unique<CQVIconButton>();
    if (!m_groupButton->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this,
                               kGroupButtonCtrlId))
        return -1;
    m_groupButton->SetNoFocus(TRUE);
    ApplyGroupButtonIcons();
    m_groupButton->ShowWindow(SW_HIDE);
    EnableToolTips(TRUE);
    m_tooltip = std::make_unique<CToolTipCtrl>();
    // Tooltips are optional: if the control cannot be made the pointer is cleared and the pane
    // opens without it.
    if (!m_tooltip->Create(this)) m_tooltip.reset();
    return 0;
}

void CTickPaneWnd::ApplyTabPictureSide() {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !m_tabStrip || !m_tabStrip->GetSafeHwnd()) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    // The strip's pictures of the side it stands on: 1 above the sub-mode
    // child, 2 below it.
    m_tabStrip->SetTagStyle(scheme ? scheme->GetStyle() : 0, data->GetTabAlignType() == 2 ? 2 : 1);
    ApplyTabStripScheme(*m_tabStrip, this);
}

void CTickPaneWnd::RefreshTitleBox() {
    if (m_titleBox && m_titleBox->GetSafeHwnd()) UpdateTitleBox();
}

// The new map is loaded in full before it replaces the old one, so m_quickCodes does not hold a
// half-loaded map. Without system parameters the keyboard type is 0.
void CTickPaneWnd::ReloadQuickCodes() {
    auto codes = std::make_unique<ChartQuickCodeMap>();
    codes->Load(4, g_pSysParam ? g_pSysParam->GetKeyBoardType() : 0);
    m_quickCodes = std::move(codes);
}

void CTickPaneWnd::ApplyGroupButtonIcons() {
    if (!m_groupButton || !m_groupButton->GetSafeHwnd() || !m_groupIcons[0] || !m_groupIcons[1]) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    // Keeps the preset between 0 and 2, so an unexpected scheme style still picks a picture.
    const int preset = std::clamp(scheme ? scheme->GetStyle() : 0, 0, 2);
    std::array<HICON, 2> icons{};
    for (size_t i = 0; i < icons.size(); ++i) {
        CImageList& list = *m_groupIcons[i];
        // The index is also limited to the pictures that exist: with two pictures, preset 2 uses
        // index 1. Each call makes a new icon that the pane has to destroy.
        icons[i] = ImageList_GetIcon(list, std::min(preset, list.GetImageCount() - 1), 0);
    }
    const CSize size(kGroupIconSize, kGroupIconSize);
    m_groupButton->SetActiveIcon(size, icons[0], size, icons[1]);
    m_groupButton->SetUseActiveIcon(TRUE);
    // The old icons go only after the button has been given the new ones, so it is not left with a
    // destroyed handle. The new handles are then kept for the next change or for the destructor.
    for (HICON& old : m_groupIconHandles)
        if (old) ::DestroyIcon(old);
    m_groupIconHandles = icons;
}

// Only the windows go here; the child objects stay in m_children until the destructor. The sink's
// window goes before the children's because it may stand inside one of them.
void CTickPaneWnd::OnDestroy() {
    KillTimer(1);
    CPaneWnd::OnDestroy();
    if (m_watchList) {
        m_watchList->Release();
        m_watchList = nullptr;
        // Only m_watchList is released, and m_specialList is cleared along with it.
        m_specialList = nullptr;
    }
    if (m_htmlSink && m_htmlSink->GetSafeHwnd()) m_htmlSink->DestroyWindow();
    for (CTickChildWnd* child : m_children)
        if (child && child->GetSafeHwnd()) child->DestroyWindow();
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStrip->DestroyWindow();
    if (m_groupButton && m_groupButton->GetSafeHwnd()) m_groupButton->DestroyWindow();
    if (m_tooltip && m_tooltip->GetSafeHwnd()) m_tooltip->DestroyWindow();
    HideTitleBox();
    if (m_titleBox && m_titleBox->GetSafeHwnd()) m_titleBox->DestroyWindow();
    // The pane lets go of its own key and symbols before the pool is cleared, so it does not hold
    // on to a key the pool has dropped.
    m_stockKey = nullptr;
    m_keySymbols.Clear();
    m_pool->ClearPoolStockKey();
    m_poolSymbol.Empty();
}

// Tells Windows the background is done, because OnPaint fills the whole client area itself and a
// separate erase would flicker.
BOOL CTickPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTickPaneWnd::OnSysColorChange() { InvalidateRect(nullptr, TRUE); }

void CTickPaneWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CTickModeData* data = GetTickModeData(1);
    // A minimised pane reports a size of zero; skipping it keeps the last real layout.
    if (cx <= 0 || cy <= 0 || !IsPaneReady() || !data) return;
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    InvalidateRect(nullptr, TRUE);
}

void CTickPaneWnd::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // The pane is drawn in full off-screen, but only the clip box is copied to the window, which
    // avoids flicker. If there is no buffer, it draws straight to the window.
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    if (mem) {
        DrawBackground(mem);
        CRect clip;
        paint.GetClipBox(&clip);
        paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
    } else {
        DrawBackground(&paint);
    }
    // The symbol box stands over the title of the page's active pane only.
    if (m_titleBoxShown && !IsActivePaneOfPage()) HideTitleBox();
    for (int p = 0; p < tickpane::kPositionCount; ++p) {
        // The quote table is painted at once, in the same pass as the pane, while the other
        // children wait for their own paint messages. UpdateWindow does nothing when the child has
        // no area to repaint.
        if (GetPositionKind(p) != tickpane::kQuoteTableKind) continue;
        CTickChildWnd* child = GetChildAt(p);
        if (!child || !child->GetSafeHwnd()) continue;
        if (!PaneLogPerformance()) {
            child->UpdateWindow();
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        child->UpdateWindow();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // The limit itself is not logged: 50 milliseconds passes and 51 is written.
        if (ms > kSlowChildPaintMs)
            PaintLog().Write(QVLOG_INFO, "TickPaneWnd Child(%d) UpdateWindow over elapse(%d millisecs)!", p,
                             static_cast<int>(ms));
    }
}

// Used both for the screen and for pictures. It relies on m_titleRect and m_groupBandRect as the
// last arrangement left them and does not measure anything, and without a colour scheme the
// background is black.
void CTickPaneWnd::DrawBackground(CDC* pDC) {
    CTickModeData* data = GetTickModeData(1);
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    if (data && data->GetShowTitle() && !m_titleRect.IsRectEmpty()) DrawTitle(pDC, m_titleRect);
    if (!m_groupBandRect.IsRectEmpty()) {
        DrawGroups(pDC);
        DrawGroupBorder(pDC);
    }
}

// Adds the group button and the symbol box to the picture, which are windows of their own and
// would otherwise be missing.
void CTickPaneWnd::DrawContent(CDC* pDC, int scale) { DrawPicture(pDC, scale, TRUE); }

void CTickPaneWnd::DrawToDC(CDC* pDC, int scale) { DrawPicture(pDC, scale, FALSE); }

// Draws in layers: the pane's own strips, then the shown children, then the tab strip, all in
// client coordinates multiplied by the scale. A scale below 1 counts as 1.
void CTickPaneWnd::DrawPicture(CDC* pDC, int scale, BOOL content) {
    CTickModeData* data = GetTickModeData(1);
    if (!pDC || !data || !GetSafeHwnd()) return;
    if (scale < 1) scale = 1;
    CRect client;
    GetClientRect(&client);
    // The pane's own strips are drawn off-screen, then copied at the scale.
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    CDC* target = mem ? mem : pDC;
    DrawBackground(target);
    if (content) {
        // Tests the button's own visible style and not IsWindowVisible, which would also fail when
        // a parent window is hidden.
        if (m_groupButton && m_groupButton->GetSafeHwnd() && (m_groupButton->GetStyle() & WS_VISIBLE) &&
            m_groupIcons[0]) {
            CRect button;
            m_groupButton->GetWindowRect(&button);
            ScreenToClient(&button);
            CColorSet* scheme = GetColorSetOfWnd(this);
            const int preset = std::clamp(scheme ? scheme->GetStyle() : 0, 0, m_groupIcons[0]->GetImageCount() - 1);
            m_groupIcons[0]->Draw(target, preset, button.TopLeft(), ILD_TRANSPARENT);
        }
        if (m_titleBoxShown && !m_titleBoxRect.IsRectEmpty()) DrawTitleBoxPicture(target, m_titleBoxRect);
    }
    // The strips have to be copied before the children draw, as a later copy of the whole client
    // area would cover them.
    if (mem) {
        if (scale == 1)
            pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
        else
            pDC->StretchBlt(0, 0, client.Width() * scale, client.Height() * scale, mem, 0, 0, client.Width(),
                            client.Height(), SRCCOPY);
    }
    for (int p = 0; p < tickpane::kPositionCount; ++p) {
        CTickChildWnd* child = GetChildAt(p);
        if (!child || !child->GetSafeHwnd()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.IsRectEmpty()) continue;
        // Moves the origin so that the child can draw from 0, 0. A child at 100, 40 with scale 2
        // is shifted by 200, 80; restoring the origin keeps these shifts from adding up.
        const CPoint old = pDC->OffsetViewportOrg(r.left * scale, r.top * scale);
        child->DrawToDC(pDC, scale);
        pDC->SetViewportOrg(old);
    }
    if (!data->GetShowTab() || !m_tabStrip || !m_tabStrip->GetSafeHwnd()) return;
    CRect tabs;
    m_tabStrip->GetWindowRect(&tabs);
    ScreenToClient(&tabs);
    // With content asked for, a strip with fewer than two tabs or without a size is left out, as
    // it is on screen.
    if (content && (m_tabStrip->GetTabCount() <= 1 || tabs.IsRectEmpty())) return;
    const CPoint old = pDC->OffsetViewportOrg(tabs.left * scale, tabs.top * scale);
    m_tabStrip->PrintTabs(pDC);
    pDC->SetViewportOrg(old);
}

void CTickPaneWnd::DrawTitleBoxPicture(CDC* pDC, const CRect& rect) {
    // The symbol box as it stands over the title: its text, the symbol, on
    // the scheme's background in a frame of the text colour.
    CTickModeData* data = GetTickModeData(1);
    CColorSet* scheme = GetColorSetOfWnd(this);
    const COLORREF back = scheme ? scheme->GetColor(20) : RGB(0, 0, 0);
    const COLORREF text = scheme ? scheme->GetColor(21) : RGB(255, 255, 255);
    pDC->FillSolidRect(&rect, back);
    pDC->Draw3dRect(&rect, text, text);
    CFontRef* font = data ? data->GetLargerFont(0) : nullptr;
    // The font, text colour and background mode are put back at the end, because the context
    // belongs to the caller and is used for further drawing.
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldText = pDC->SetTextColor(text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect inner = rect;
    // Keeps the text off the frame, by 3 pixels at the sides and 1 above and below, so a 60 by 18
    // box leaves 54 by 16 for the text.
    inner.DeflateRect(3, 1);
    const CString symbol = data ? data->GetSymbolID() : CString();
    pDC->DrawText(symbol, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    if (old) pDC->SelectObject(old);
}

// The symbol box and the places come first, because the title height and column widths depend on
// the font; the children then hear of the change at their new sizes. It does nothing until the
// pane is ready and has a record.
void CTickPaneWnd::OnFontChanged() {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !GetSafeHwnd() || !IsPaneReady()) return;
    RefreshTitleBox();
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnFontChanged();
    MarkPageModified(2);
    InvalidateRect(nullptr, TRUE);
    if (CTickChildWnd* sub = GetChildAt(SubModePosition(data->GetLayout())); sub && sub->GetSafeHwnd())
        sub->InvalidateRect(nullptr, TRUE);
}

// Needs no pane, only the symbol's types. Unlike GetTickModeText it does not turn to the default
// list, so types without an entry of their own give FALSE.
BOOL IsKind27InTickModeList(int symbolType, int subType) {
    CMenuConfig* config = GetMenuConfig();
    CString text;
    if (!config || !config->GetTickModes(symbolType, subType, text)) return FALSE;
    for (UINT kind : tickpane::ParseTickModeText(text, true))
        if (kind == tickpane::kQuickWatchKind) return TRUE;
    return FALSE;
}

// Both values have to match: type 16 with sub-type 201 gives TRUE, while sub-type 202, or 201 with
// any other type, gives FALSE.
BOOL IsType16SpecialSubType(int symbolType, int subType) {
    return symbolType == 16 && (subType == 2 || subType == 201 || subType == 203 || subType == 204 || subType == 205);
}
