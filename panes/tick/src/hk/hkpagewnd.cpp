// The Hong Kong page: its children, layout 6, notifications and timers.
#include "panes/tick/hk/hkpagewnd.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pages/view/frametools.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/chart/tickcharthkmodule.h"
#include "panes/tick/hk/tickhkbroker.h"
#include "panes/tick/hk/tickhkstrips.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "panes/tick/related/tickrelatedwnd.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Runs a page window that fills a fixed grid with ten child panes, two of them tab containers, and
// keeps them on one symbol. The mode data holds that symbol, and the stock key subscribed for it
// supplies quotes and ticks. InitialUpdate settles the symbol, loads the lists, places the
// children and starts two timers; ChangeSymbol repeats much of this for a new symbol. Quote
// notifications go to the key first, then to the host view's index windows, and last to the
// children. Children are addressed by a kind starting at 1, while rectangles and saved tab state
// use kind - 1.
IMPLEMENT_DYNCREATE(CHKPageWnd, CTickPaneWnd)

namespace {

// Both received and sent: OnToolMessage gets this message and passes the same one on to the tab
// containers.
constexpr UINT kMsgToolChanged = 0x603;
constexpr UINT kStrLayoutFailed = 35083;
constexpr char kDefaultSymbol[] = "0005.HK";

// Captions of the two containers' tabs.
constexpr int kTabs6[4] = {39056, 39071, -1, -1};
constexpr int kTabs9[4] = {39068, 39069, 39051, 39058};

} // namespace

BEGIN_MESSAGE_MAP(CHKPageWnd, CTickPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_PAINT()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgToolChanged, OnToolMessage)
END_MESSAGE_MAP()

CHKPageWnd::CHKPageWnd() {
    // Stays in force only if InitialUpdate gets no symbol from the host view, or there is no host
    // view.
    m_modeData.SetSymbol(kDefaultSymbol, TRUE, FALSE);
    // The screen's default size: 14 below 1024 pixels of width, 15 at 1024, 16 above.
    m_modeData.SetFontSize(g_pFontMgr ? g_pFontMgr->GetScreenDefaultFontSize()
                                      : CFontMgr::DefaultFontSizeForWidth(::GetSystemMetrics(SM_CXSCREEN)));
    // ArrangeChildren acts only on this layout number and ignores other values.
    m_modeData.SetLayout(kLayout);
    m_modeData.SetShowBenchmark(true);
    m_modeData.SetShowTab(0);
    m_modeData.SetShowInd(0);
    m_modeData.SetShowTitle(0);
}

CHKPageWnd::~CHKPageWnd() = default;

// The page belongs to its view: nothing to delete with the window.
void CHKPageWnd::PostNcDestroy() {}

// The page has no page frame of its own: clicks and keys reach it as they are.
BOOL CHKPageWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// The index is ignored: the page has a single mode data object, so each caller shares the same
// settings.
CTickModeData* CHKPageWnd::GetTickModeData(int) { return &m_modeData; }

void CHKPageWnd::MarkPageModified(int) {}

BOOL CHKPageWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) {
    return CTickPaneWnd::LoadBenchmarkLists(data, key, reload);
}

// A null pointer or a window of another class leaves the present host view in place, so this call
// cannot clear it.
void CHKPageWnd::SetHostView(CWnd* view) {
    if (auto* v = dynamic_cast<CHKModuleViewWnd*>(view)) m_hostView = v;
}

// Maps a kind to the class CreateChildObjects instantiates. Kinds 6 and 9 share the container
// class and differ only in the pages given to them there. A null result means the kind has no
// child, and its slot stays empty.
CRuntimeClass* CHKPageWnd::GetChildClass(int kind) {
    switch (kind) {
    case 1: return RUNTIME_CLASS(CTickQuoteHKModule_1Wnd);
    case 2: return RUNTIME_CLASS(CTickSymbolInfoWnd);
    case 3: return RUNTIME_CLASS(CTickTSHKModuleWnd);
    case 4: return RUNTIME_CLASS(CTickQuoteHKModuleWnd);
    case 5: return RUNTIME_CLASS(CTickBidAskWnd);
    case 7: return RUNTIME_CLASS(CTickCreditRateWnd);
    case 6:
    case 9: return RUNTIME_CLASS(CTabContainerWnd);
    case 8: return RUNTIME_CLASS(CTickHKBrokerWnd);
    case 10: return RUNTIME_CLASS(CTickNewsHKModuleWnd);
    default: return nullptr;
    }
}

// Builds the whole set in a local table and hands it over only once it is complete. If one object
// cannot be made, those already built are deleted and the page keeps the children it had. Only the
// objects are made here; SelectChildren asks for their windows.
BOOL CHKPageWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    for (int kind = 1; kind <= tickpane::kKindCount; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            // The object may exist yet not be a CTickChildWnd, so it is deleted through the
            // CObject pointer; deleting null is harmless.
            delete object;
            for (CTickChildWnd*& c : made) {
                delete c;
                c = nullptr;
            }
            return FALSE;
        }
        child->SetParentPane(this);
        if (auto* tabs = dynamic_cast<CTabContainerWnd*>(child)) {
            if (kind == 6) {
                // Classes and captions pair up by position, so the two null classes go with the
                // two -1 captions. Reordering one list means reordering the other.
                tabs->SetPageClasses(RUNTIME_CLASS(CTickRSInfoHKModuleWnd), RUNTIME_CLASS(CTickHKModulePVHTableWnd1),
                                     nullptr, nullptr);
                tabs->SetPageCaptions(kTabs6[0], kTabs6[1], kTabs6[2], kTabs6[3]);
            } else {
                tabs->SetPageClasses(RUNTIME_CLASS(CTickHKModuleDerivedWnd), RUNTIME_CLASS(CTickHKModuleCompareWnd),
                                     RUNTIME_CLASS(CTickChartHKModuleWnd), RUNTIME_CLASS(CTickKHKModuleWnd));
                tabs->SetPageCaptions(kTabs9[0], kTabs9[1], kTabs9[2], kTabs9[3]);
            }
        }
        made[static_cast<size_t>(kind - 1)] = child;
    }
    ReplaceChildObjects(made);
    return TRUE;
}

// Gives each tab container its start page before its window is created, then creates and shows the
// children in order of kind. A failed creation ends the loop, so later kinds are not shown either.
void CHKPageWnd::SelectChildren(int) {
    int previousTab = -1;
    for (int kind = 1; kind <= kChildKinds; ++kind) {
        CTickChildWnd* child = GetChild(kind);
        if (!child) continue;
        if (auto* tabs = dynamic_cast<CTabContainerWnd*>(child)) {
            auto it = m_tabState.find(kind - 1);
            // The saved tab wins, then the tab of the container before it, then 1. With only
            // "1;5,0#" restored, kind 6 opens tab 0 and kind 9 follows with 0; with nothing
            // restored both open tab 1.
            int tab = it != m_tabState.end() ? it->second : previousTab >= 0 ? previousTab : 1;
            previousTab = tab;
            tabs->SetStartPage(tab);
        }
        if (!child->EnsureCreated(this, kind - 1)) break;
        child->ShowWindow(SW_SHOW);
        child->OnShowChild(TRUE);
    }
}

// Splits the client area into a left column, a middle column and a double-width right part, above
// a full-width strip at the bottom. Each rectangle in a column starts where the previous one ends,
// so they must be computed in this order. With w = 800, h = 700 and lh = 15, a is 640 and q is
// 200: the left column splits at 560, the middle one at 160, 224 and 416, the right one at 21 and
// 336, and the strip runs from 640 to 700.
std::array<CRect, CHKPageWnd::kChildKinds> CHKPageWnd::LayoutSixRects(int w, int h, int lh) {
    std::array<CRect, kChildKinds> r;
    const int a = h - 3 * lh - 15;
    const int q = w / 4;
    r[0] = CRect(0, 0, q, a * 7 / 8);
    r[1] = CRect(0, a * 7 / 8, q, a);
    r[2] = CRect(q, 0, 2 * q, a / 4);
    r[3] = CRect(q, r[2].bottom, 2 * q, r[2].bottom + a / 10);
    r[4] = CRect(q, r[3].bottom, 2 * q, r[3].bottom + a * 6 / 20);
    r[5] = CRect(q, r[4].bottom, 2 * q, a);
    // The top right line collapses to zero height when the window is too low: with lh = 15 it
    // needs h of at least 81.
    r[6] = CRect(2 * q, 0, w, h < 4 * lh + 21 ? 0 : lh + 6);
    r[7] = CRect(2 * q, r[6].bottom, w, r[6].bottom + (h - 4 * lh - 9) / 2);
    r[8] = CRect(2 * q, r[7].bottom, w, a);
    // In a very low window a turns negative; the strip then starts at 0 and covers the whole
    // height.
    r[9] = CRect(0, a < 0 ? 0 : a, w, h);
    return r;
}

BOOL CHKPageWnd::LayoutSix(CDC* pDC) {
    CTickChildWnd* first = GetChild(1);
    if (!first) return FALSE;
    CRect client;
    GetClientRect(&client);
    // The taller of the two line heights is used, so that the rows measured in lines have room for
    // either. It comes from the first child, which is why the layout fails without it.
    const int lh = std::max(first->GetLineHeight(pDC, 1, FALSE, TRUE), first->GetLineHeight(pDC, 0, FALSE, TRUE));
    const auto rects = LayoutSixRects(client.Width(), client.Height(), lh);
    for (int kind = 1; kind <= kChildKinds; ++kind) {
        CTickChildWnd* child = GetChild(kind);
        if (child && child->GetSafeHwnd()) child->MoveWindow(&rects[static_cast<size_t>(kind - 1)], TRUE);
    }
    return TRUE;
}

void CHKPageWnd::ArrangeChildren(CDC* pDC, int layout) {
    // Sizes before the page is set up (its creation) wait for InitialUpdate.
    if (!GetStockKey() || layout != kLayout || !GetSafeHwnd() || !IsPaneReady()) return;
    if (!LayoutSix(pDC)) ShowMessageId(this, kStrLayoutFailed);
}

// SubscribeSymbol is passed no symbol, so the mode data has to hold the new one before the call.
// Quote and tick are requested only once a key exists.
BOOL CHKPageWnd::CreateOwnKey(const CString& symbol) {
    if (symbol.IsEmpty()) return FALSE;
    m_modeData.SetSymbol(symbol, TRUE, TRUE);
    if (!SubscribeSymbol(FALSE)) return FALSE;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    key->UpdateQuote();
    key->UpdateTick(1, 0, 0);
    return TRUE;
}

BOOL CHKPageWnd::CreateWatchList() {
    CString list = m_hostView ? hkview::DocListID(m_hostView->GetDocAddress()) : CString();
    if (!list.IsEmpty()) {
        CListID id;
        // An empty or unreadable list ID leaves the mode data's present list alone, and the reload
        // then works with that one.
        if (id.FromString(list)) m_modeData.SetListID(id);
    }
    return ReloadWatchList();
}

// Start-up sequence, also run again by RestartForNewTables. The symbol is looked up only while
// there is no key. A view that is not hosted is first asked for the part of its address after '?',
// so "page?0005.HK" passes "0005.HK" on; a hosted view, or an empty result, falls back to
// GetSymbolText.
void CHKPageWnd::InitialUpdate() {
    if (m_hostView && GetStockKey() == nullptr) {
        CString symbol;
        if (!m_hostView->IsHosted()) {
            CString address = m_hostView->GetDocAddress();
            const int q = address.Find('?');
            symbol = hkview::DocSymbolPlain(q >= 0 ? address.Mid(q + 1) : CString());
        }
        if (symbol.IsEmpty()) m_hostView->GetSymbolText(symbol);
        if (!symbol.IsEmpty()) m_modeData.SetSymbol(symbol, TRUE, TRUE);
    }
    if (!GetWatchList()) CreateWatchList();
    // The benchmark checks read again from the key (the tick pane's own
    // start keeps the lists it holds).
    if (CStockKey* key = GetStockKey()) LoadBenchmarkLists(&m_modeData, key, TRUE);
    CTickPaneWnd::InitialUpdate();
    {
        CClientDC dc(this);
        ArrangeChildren(&dc, kLayout);
    }
    if (CStockKey* key = GetStockKey()) {
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
    }
    if (GetSafeHwnd()) {
        // Setting a timer again with the same id on the same window replaces the old one, so a
        // repeated start does not add timers.
        SetTimer(kSlowTimer, 5000, nullptr);
        SetTimer(kFastTimer, 500, nullptr);
    }
}

// A locked symbol refuses the change unless force is set. Without force, the symbol already shown,
// compared without regard to case, returns TRUE and does no work; with force it is subscribed and
// laid out again.
BOOL CHKPageWnd::ChangeSymbol(const CString& symbol, BOOL force) {
    if (symbol.IsEmpty()) return FALSE;
    if (m_modeData.IsSymbolLocked() && !force) return FALSE;
    if (!force && symbol.CompareNoCase(m_modeData.GetSymbolID()) == 0) return TRUE;
    CreateOwnKey(symbol);
    CreateWatchList();
    LoadBenchmarkLists(&m_modeData, GetStockKey(), TRUE);
    SelectChildren(kLayout);
    CClientDC dc(this);
    ArrangeChildren(&dc, kLayout);
    // Children hear of the change only now, when key, lists, windows and positions have been dealt
    // with, so their handlers can read the new state.
    for (int kind = 1; kind <= kChildKinds; ++kind)
        if (CTickChildWnd* child = GetChild(kind); child && child->GetSafeHwnd()) child->OnSymbolChanged();
    if (GetSafeHwnd()) {
        InvalidateRect(nullptr, TRUE);
        UpdateWindow();
    }
    return TRUE;
}

void CHKPageWnd::Refresh() {
    if (CStockKey* key = GetStockKey()) {
        // The buffer is cleared before the requests; clearing it afterwards could drop data they
        // had already brought in.
        key->ClearBuffer(15);
        key->UpdateQuote();
        key->UpdateTick(1, 0, 0);
        key->UpdateData(15);
    }
    if (GetTickModeData(1)) {
        for (int i = 0; m_hostView && i < 2; ++i)
            if (CTickChildWnd* line = m_hostView->GetIndexWnd(i); line && line->GetSafeHwnd()) line->OnDataReload();
        for (int kind = 1; kind <= kChildKinds; ++kind)
            if (CTickChildWnd* child = GetChild(kind); child && child->GetSafeHwnd()) child->OnDataReload();
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CHKPageWnd::OnFontChangedByView() {
    CClientDC dc(this);
    ArrangeChildren(&dc, kLayout);
    for (int kind = 1; kind <= kChildKinds; ++kind)
        if (CTickChildWnd* child = GetChild(kind); child && child->GetSafeHwnd()) child->OnFontChanged();
}

// Looks up the parent chain for a page view and lets the nearest one handle the symbol. Only when
// none is found does the main frame get it, as input text, and with flag set also as a chosen
// symbol.
void CHKPageWnd::ShowSymbolFromPane(const CString& symbol, BOOL flag) {
    if (symbol.IsEmpty()) return;
    for (CWnd* w = GetParent(); w; w = w->GetParent()) {
        if (auto* page = dynamic_cast<CPageViewWnd*>(w)) {
            page->OnPaneSymbol(symbol, nullptr, flag, 1, TRUE, CString(), -1);
            return;
        }
        if (!w->GetSafeHwnd()) break;
    }
    if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this))) {
        frame->ShowSymbolInputStr(symbol, FALSE, 0, -1);
        if (flag) frame->OnSymbolChosen(symbol, 4);
    }
}

CTickChildWnd* CHKPageWnd::GetToolTarget() {
    // While the container of kind 9 has a window, its active chart page is the target; the base
    // class decides only before that.
    if (auto* tabs = dynamic_cast<CTabContainerWnd*>(GetChild(9)); tabs && tabs->GetSafeHwnd())
        return tabs->GetActiveChartPage();
    return CTickPaneWnd::GetToolTarget();
}

// The answer comes from the pane around this page: host view, its CTickHKWnd parent, then that
// window's parent pane. A missing link gives FALSE, and the test against this keeps the call from
// recursing into itself.
BOOL CHKPageWnd::GetPageSplitState() const {
    CWnd* holder = m_hostView && m_hostView->GetSafeHwnd() ? m_hostView->GetParent() : nullptr;
    auto* hk = dynamic_cast<CTickHKWnd*>(holder);
    auto* outer = hk ? dynamic_cast<CTickPaneWnd*>(hk->GetParentPane()) : nullptr;
    return outer && outer != this ? outer->GetPageSplitState() : FALSE;
}

CWnd* CHKPageWnd::GetToolWnd() { return GetHKToolTarget(); }

void CHKPageWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC) return;
    for (int kind = 1; kind <= kChildKinds; ++kind) {
        CTickChildWnd* child = GetChild(kind);
        if (!child || !child->GetSafeHwnd()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.IsRectEmpty()) continue;
        // Each child draws from its own origin, so the viewport is moved to its scaled position: a
        // child at 200, 160 with scale 2 shifts it by 400, 320. The old origin is put back, or the
        // shifts would add up from child to child.
        CPoint old = pDC->OffsetViewportOrg(scale * r.left, scale * r.top);
        child->DrawToDC(pDC, scale);
        pDC->SetViewportOrg(old);
    }
}

// ---- tab state ----

CString CHKPageWnd::GetTabStateText() {
    int count = 0;
    CString items;
    for (int kind : {6, 9}) {
        auto* tabs = dynamic_cast<CTabContainerWnd*>(GetChild(kind));
        if (!tabs || !tabs->GetSafeHwnd()) continue;
        ++count;
        CString item;
        // Writes kind - 1, the index SelectChildren looks up. With kind 6 on tab 1 and kind 9 on
        // tab 3 the full text is "2;5,1#8,3#".
        item.Format("%d%s%d", kind - 1, ",", tabs->GetCurrentPage());
        items += item + "#";
    }
    CString text;
    // The count goes in front but is known only after the loop, since containers without a window
    // are left out.
    text.Format("%d%s", count, ";");
    return text + items;
}

// Reverses GetTabStateText: "2;5,1#8,3#" gives 5 -> 1 and 8 -> 3. Reading stops at the first item
// lacking '#' or ',' and keeps those before it. Empty text, a missing ';' or a count of zero or
// less gives an empty map, and a repeated index keeps its last value.
std::map<int, int> CHKPageWnd::ParseTabState(const CString& text) {
    std::map<int, int> out;
    if (text.IsEmpty()) return out;
    const int semi = text.Find(';');
    const int n = std::atoi(semi >= 0 ? text.Left(semi) : text);
    if (n <= 0 || semi < 0) return out;
    int at = semi + 1;
    for (int i = 0; i < n; ++i) {
        const int hash = text.Find('#', at);
        if (hash < 0) break;
        const CString item = text.Mid(at, hash - at);
        const int comma = item.Find(',');
        if (comma < 0) break;
        out[std::atoi(item.Left(comma))] = std::atoi(item.Mid(comma + 1));
        at = hash + 1;
    }
    return out;
}

// Only stores the tabs; they take effect at the next SelectChildren, so restore before the
// children are shown.
void CHKPageWnd::RestoreTabState(const CString& text) { m_tabState = ParseTabState(text); }

// ---- messages ----

int CHKPageWnd::OnCreate(LPCREATESTRUCT lpcs) { return CTickPaneWnd::OnCreate(lpcs) == -1 ? -1 : 0; }

void CHKPageWnd::OnDestroy() {
    CTickPaneWnd::OnDestroy();
    // A tool that was on the page's chart leaves its option bar behind.
    if (auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this))) frame->HideToolOptionBar(TRUE);
    KillTimer(kSlowTimer);
    KillTimer(kFastTimer);
}

BOOL CHKPageWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    if (m_hostView && m_hostView->GetSafeHwnd()) return m_hostView->OnSetCursor(pWnd, hitTest, message);
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}

// The slow timer serves only kind 7. The fast one repaints kind 3 at once without erasing its
// background, then has kinds 4 and 6 do their own checks. Other ids belong to the base class.
void CHKPageWnd::OnTimer(UINT_PTR id) {
    if (id == kSlowTimer) {
        if (auto* child = dynamic_cast<CTickNoToolChildWnd*>(GetChild(7)); child && child->GetSafeHwnd())
            child->OnSlowRefresh();
        return;
    }
    if (id == kFastTimer) {
        if (CTickChildWnd* ts = GetChild(3); ts && ts->GetSafeHwnd()) {
            ts->InvalidateRect(nullptr, FALSE);
            ts->UpdateWindow();
        }
        if (auto* quote = dynamic_cast<CTickQuoteHKModuleWnd*>(GetChild(4)); quote && quote->GetSafeHwnd())
            quote->CheckRatio();
        if (auto* tabs = dynamic_cast<CTabContainerWnd*>(GetChild(6)); tabs && tabs->GetSafeHwnd())
            tabs->OnFastRefresh();
        return;
    }
    CTickPaneWnd::OnTimer(id);
}

// The size arguments are not needed, because LayoutSix reads the client rectangle itself.
void CHKPageWnd::OnSize(UINT, int, int) {
    CClientDC dc(this);
    ArrangeChildren(&dc, kLayout);
}

void CHKPageWnd::OnContextMenu(CWnd*, CPoint point) {
    // Posted, not sent, so this handler returns before the parent opens anything. The point is in
    // screen coordinates and needs no conversion for the parent.
    if (CWnd* parent = GetParent(); parent && parent->GetSafeHwnd())
        parent->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(parent->GetSafeHwnd()), MAKELPARAM(point.x, point.y));
}

void CHKPageWnd::PaintPane(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!IsPaneReady() || !scheme || client.IsRectEmpty()) return;
    CRect clip;
    pDC->GetClipBox(&clip);
    // An empty clip box falls back to the whole client area.
    pDC->FillSolidRect(clip.IsRectEmpty() ? &client : &clip, scheme->GetColor(20));
}

CDC* CHKPageWnd::GetPageMemDC(int width, int height, BOOL compatible) {
    return GetSharedMemDC(width, height, compatible ? 0 : 1);
}

void CHKPageWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Without a ready pane, a colour set or a memory context, painting goes straight to the
    // window. The CPaintDC above is needed in either case: it validates the update region, and
    // without it WM_PAINT would keep coming.
    CDC* mem = IsPaneReady() && GetColorSetOfWnd(this) ? GetPageMemDC(client.Width(), client.Height(), TRUE) : nullptr;
    if (!mem) {
        PaintPane(&dc);
        return;
    }
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty()) clip = client;
    // The memory context paints the part the window asks for, then goes
    // to the window in one copy.
    mem->SelectClipRgn(nullptr);
    // The old clip is removed first because IntersectClipRect can only narrow what is there. It is
    // removed again after painting so that this clip does not stay on the shared context.
    mem->IntersectClipRect(&clip);
    PaintPane(mem);
    mem->SelectClipRgn(nullptr);
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CHKPageWnd::TellChildren(WPARAM wParam, LPARAM lParam, BOOL relevant) {
    for (int kind = 1; kind <= kChildKinds; ++kind)
        if (CTickChildWnd* child = GetChild(kind); child && child->GetSafeHwnd())
            child->OnVDDataNotify(wParam, lParam, relevant);
}

void CHKPageWnd::RestartForNewTables() {
    // The key of the old tables goes; the start-up steps make the new one
    // with its lists, benchmarks, children and layout.
    SubscribeSymbol(TRUE);
    // Called here because InitialUpdate makes a watch list only when there is none and would
    // otherwise keep the present one.
    CreateWatchList();
    InitialUpdate();
}

// The key judges first whether the notification concerns it. The index windows and children are
// told either way, with the verdict passed along, so they can decide for themselves. Without a
// key, or before the pane is ready, nothing is forwarded.
LRESULT CHKPageWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CStockKey* key = GetStockKey();
    if (!key || !IsPaneReady()) return 0;
    const int kind = static_cast<int>(wParam);
    BOOL relevant = key->OnVDSDataNotify(wParam, lParam) ? TRUE : FALSE;
    if (kind == VDS_TICK_RELOAD && lParam && !relevant) {
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        // The buffer is one byte longer than the symbol field and zero-filled, so the copy is
        // terminated even when the symbol fills the field completely.
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        // A reload the key did not claim still counts if it names the page's own symbol or one of
        // its benchmarks.
        relevant = m_modeData.GetSymbolID().CompareNoCase(id) == 0 || IsBenchmarkSymbol(id);
    }
    // Both flags are read before the switch, because cases 4 to 6 request only the part that is
    // marked as updated.
    m_quoteUpdated = key->IsQuoteUpdated();
    m_tickUpdated = key->IsTickUpdated(1);
    if (relevant) {
        switch (kind) {
        case 1: case 2: case 13: case 14:
            RestartForNewTables();
            // The restart can replace the key, so the pointer taken at the top must not be used
            // after it.
            key = GetStockKey();
            break;
        case 3:
            key->UpdateTick(1, 0, 0);
            key->UpdateQuote();
            InvalidateRect(nullptr, FALSE);
            break;
        case 4: case 5: case 6:
            if (m_quoteUpdated) key->UpdateQuote();
            if (m_tickUpdated) key->UpdateTick(1, 0, 0);
            break;
        default: break;
        }
    }
    // The index lines of the view's title strip first (they keep lists of
    // their own), then the page's windows.
    if (m_hostView) m_hostView->TellIndexWindows(wParam, lParam, relevant);
    TellChildren(wParam, lParam, relevant);
    return relevant;
}

// The incoming WPARAM is dropped and each container gets 13 instead; only LPARAM passes through
// unchanged. SendMessage waits, so the containers have handled it before this returns.
LRESULT CHKPageWnd::OnToolMessage(WPARAM, LPARAM lParam) {
    for (int kind = 1; kind <= kChildKinds; ++kind)
        if (auto* tabs = dynamic_cast<CTabContainerWnd*>(GetChild(kind)); tabs && tabs->GetSafeHwnd())
            tabs->SendMessage(kMsgToolChanged, 13, lParam);
    return 0;
}
