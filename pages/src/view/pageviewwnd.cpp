// Page view: page tabs, their split layouts built when first shown, the
// active area, keys and commands to the active area first.
#include "pages/view/pageviewwnd.h"

#include "panelink.h"

#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/records/pagetrigger.h"
#include "pages/dialogs/savepagedlg.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/modes/modedata.h"
#include "pages/view/panewnd.h"
#include "common/base/sysparam.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "pages/view/frametools.h"
#include "pages/view/panetools.h"
#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "dizi/multidoctabctrl.h"
#include "win32/afxdlgs.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <algorithm>

// The runtime class lets the framework create this window without arguments. The message map that
// follows also routes the tab commands, whose handlers are members of this class defined in
// pagetabs.cpp.
IMPLEMENT_DYNCREATE(CPageViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CPageViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(kMsgColorsChanged, OnColorsChanged)
    ON_MESSAGE(CMultiDocTabCtrl::kTabSelChanged, OnTabSelChanged)
    ON_MESSAGE(kMsgPageSymbol, OnSetSymbol)
    ON_MESSAGE(kMsgPageSymbolList, OnSetSymbolList)
    ON_MESSAGE(kMsgPageBroadcastSymbol, OnBroadcastSymbol)
    ON_WM_TIMER()
    ON_COMMAND(kCmdPageInsertTab, OnInsertTab)
    ON_COMMAND(kCmdPageInsertFileTabs, OnInsertFileTabs)
    ON_COMMAND(kCmdPageCopyArea, OnCopyArea)
    ON_COMMAND(kCmdPagePasteArea, OnPasteArea)
    ON_COMMAND(kCmdPagePasteAreaAs, OnPasteAreaAs)
    ON_UPDATE_COMMAND_UI(kCmdPageCopyArea, OnUpdateCopyArea)
    ON_UPDATE_COMMAND_UI(kCmdPagePasteArea, OnUpdatePasteArea)
    ON_UPDATE_COMMAND_UI(kCmdPagePasteAreaAs, OnUpdatePasteArea)
    ON_COMMAND(kCmdPageDeleteTab, OnDeleteTab)
    ON_COMMAND(kCmdPageShowTabs, OnShowTabs)
    ON_COMMAND(kCmdPageSyncSymbol, OnSyncSymbol)
    ON_COMMAND(kCmdPageNextTab, OnNextTab)
    ON_COMMAND(kCmdPageArrangeTabs, OnArrangeTabs)
    ON_COMMAND(kCmdPageRenameTab, OnRenameTab)
    ON_COMMAND(kCmdPageRotation, OnRotation)
    ON_UPDATE_COMMAND_UI(kCmdPageArrangeTabs, OnUpdateArrangeTabs)
    ON_UPDATE_COMMAND_UI(kCmdPageRenameTab, OnUpdateRenameTab)
    ON_UPDATE_COMMAND_UI(kCmdPageRotation, OnUpdateRotation)
    ON_MESSAGE(CMultiDocTabCtrl::kTabContextMenu, OnTabContextMenu)
    ON_UPDATE_COMMAND_UI(kCmdPageInsertTab, OnUpdateInsertTab)
    ON_UPDATE_COMMAND_UI(kCmdPageInsertFileTabs, OnUpdateInsertFileTabs)
    ON_UPDATE_COMMAND_UI(kCmdPageDeleteTab, OnUpdateDeleteTab)
    ON_UPDATE_COMMAND_UI(kCmdPageShowTabs, OnUpdateShowTabs)
    ON_UPDATE_COMMAND_UI(kCmdPageSyncSymbol, OnUpdateSyncSymbol)
    ON_COMMAND_RANGE(kCmdPageSplitFirst, kCmdPageSplitLast, OnSplitArea)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdPageSplitFirst, kCmdPageSplitLast, OnUpdateSplitArea)
    ON_COMMAND(kCmdPageMergeArea, OnMergeArea)
    ON_UPDATE_COMMAND_UI(kCmdPageMergeArea, OnUpdateMergeArea)
    ON_COMMAND(kCmdPageUndoLayout, OnUndoLayout)
    ON_UPDATE_COMMAND_UI(kCmdPageUndoLayout, OnUpdateUndoLayout)
    ON_COMMAND(kCmdPageZoomArea, OnZoomArea)
    ON_UPDATE_COMMAND_UI(kCmdPageZoomArea, OnUpdateZoomArea)
    ON_UPDATE_COMMAND_UI(kCmdPageZoomState, OnUpdateZoomState)
    ON_COMMAND(kCmdPageLock, OnLockPage)
    ON_COMMAND(kCmdPageDefaultFonts, OnDefaultFonts)
    ON_COMMAND(kCmdPageRestoreSystem, OnRestoreSystemPage)
    ON_UPDATE_COMMAND_UI(kCmdPageNextTab, OnUpdateNextTab)
    ON_UPDATE_COMMAND_UI(kCmdPageDefaultFonts, OnUpdateDefaultFonts)
    ON_UPDATE_COMMAND_UI(kCmdPageRestoreSystem, OnUpdateRestoreSystemPage)
    ON_UPDATE_COMMAND_UI(kCmdPageLock, OnUpdateLockPage)
    ON_UPDATE_COMMAND_UI(kCmdPageLockState, OnUpdateLockState)
    ON_COMMAND(kCmdPageLinkDisplay, OnLinkDisplay)
    ON_COMMAND(kCmdPageLinkAreas, OnLinkAreas)
    ON_UPDATE_COMMAND_UI(kCmdPageLinkAreas, OnUpdateLinkAreas)
    ON_UPDATE_COMMAND_UI(kCmdPageLinkDisplay, OnUpdateLinkDisplay)
    ON_COMMAND(kCmdPageUnlinkArea, OnUnlinkArea)
    ON_UPDATE_COMMAND_UI(kCmdPageUnlinkArea, OnUpdateUnlinkArea)
    ON_UPDATE_COMMAND_UI(kCmdPageLinkState, OnUpdateLinkState)
    ON_UPDATE_COMMAND_UI(kCmdPageRefresh, OnUpdateRefresh)
END_MESSAGE_MAP()

namespace {

// Indexes into the window's colour scheme, looked up through GetSchemeColor; GetSplitBackColor
// takes the second one in screen mode 2.
constexpr int kColorSplitBack = 0;
constexpr int kColorSplitBackFullScreen = 2;
constexpr int kColorSeparator = 12;
constexpr int kDataWindowTool = 13;  // the data window (inspector) tool

CQVLog& PageLog()
{
    // Created at the first call and shared by later ones.
    static CQVLog log("PageView");
    return log;
}

} // namespace

// Makes the control object without a window. The window comes in OnCreate, which is why the code
// tests GetSafeHwnd as well as the pointer.
CPageViewWnd::CPageViewWnd() : m_pTabStrip(std::make_shared<CMultiDocTabCtrl>(0)) {}

// OnDestroy deletes the splits and empties the vector, so the loop finds work just when splits are
// left without that step, as when creation of the view did not get that far.
CPageViewWnd::~CPageViewWnd()
{
    m_pTabStrip.reset();
    for (CPageSplitWnd* split : m_splits)
        delete split;
}

BOOL CPageViewWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the view from painting over the strip and the splits. With OnEraseBkgnd drawing
    // nothing, the separator column is what the view paints itself.
    cs.style |= WS_CLIPCHILDREN;
    return CChildViewWnd::PreCreateWindow(cs);
}

// ------------------------------------------------------------------ finding

CWnd* CPageViewWnd::GetMainFrame() const
{
    // The document's answer comes first. Without one the frame is searched from the window, which
    // needs a handle, and the result must prove to be a main frame. Callers have to expect null,
    // above all before the window exists.
    if (IPageDocument* doc = GetDocument())
        if (CWnd* main = doc->GetMainFrameWnd())
            return main;
    if (!GetSafeHwnd())
        return nullptr;
    CWnd* main = GetMainFrameOfWnd(const_cast<CPageViewWnd*>(this));
    return IsMainFrameWnd(main) ? main : nullptr;
}

CPageSetRecord* CPageViewWnd::GetPageSetRecord() const
{
    IPageDocument* doc = GetDocument();
    return doc ? doc->GetPageSet() : nullptr;
}

CPageRecord* CPageViewWnd::GetPageRecord() const
{
    IPageDocument* doc = GetDocument();
    return doc ? doc->GetPageInfo() : nullptr;
}

// Callers rely on null for an index out of range, -1 included. m_splits can be shorter than the
// record's tab count if OnCreate stopped early.
CPageSplitWnd* CPageViewWnd::GetSplit(int tab) const
{
    if (tab < 0 || tab >= static_cast<int>(m_splits.size()))
        return nullptr;
    return m_splits[static_cast<size_t>(tab)];
}

CPageSplitWnd* CPageViewWnd::GetCurrentSplit() const
{
    return GetSplit(m_nCurrentTab);
}

int CPageViewWnd::GetFrameCount() const
{
    const CPageSplitWnd* split = GetCurrentSplit();
    return split ? split->GetAreaCount() : 0;
}

CPaneFrame* CPageViewWnd::GetFrame(int index) const
{
    // An index outside the areas gives no frame rather than a stale table entry.
    const CPageSplitWnd* split = GetCurrentSplit();
    return split ? dynamic_cast<CPaneFrame*>(split->GetAreaWnd(index)) : nullptr;
}

// Compares window handles, so another CWnd object for the same window matches too. A frame that is
// null or not in the current split gives -1, but without a current split the answer is 0. Callers
// that go on with the index therefore test GetFrame as well, which is null in that case.
int CPageViewWnd::GetFrameIndex(CWnd* frame) const
{
    const CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return 0;
    if (split->GetAreaCount() <= 0 || !frame)
        return -1;
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        const CWnd* area = split->GetAreaWnd(i);
        if (area && area->m_hWnd == frame->m_hWnd)
            return i;
    }
    return -1;
}

// A pane returned here implies that m_pActiveFrame is set; GetModeText uses the frame on that
// ground.
CPaneWnd* CPageViewWnd::GetActivePane() const
{
    return m_pActiveFrame ? m_pActiveFrame->GetActivePane() : nullptr;
}

CToolMgr* CPageViewWnd::GetToolMgr() const
{
    auto* main = dynamic_cast<IFrameTools*>(GetMainFrame());
    return main ? main->GetToolMgr() : nullptr;
}

// ------------------------------------------------------------------- colours

COLORREF CPageViewWnd::GetSchemeColor(int entry) const
{
    // Without a window, or without a scheme for it, the system's button face colour is used.
    CColorSet* scheme = GetSafeHwnd() ? GetColorSetOfWnd(const_cast<CPageViewWnd*>(this)) : nullptr;
    return scheme ? scheme->GetColor(entry) : ::GetSysColor(COLOR_BTNFACE);
}

COLORREF CPageViewWnd::GetSplitBackColor() const
{
    const auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    return GetSchemeColor(main && main->GetScreenMode() == 2 ? kColorSplitBackFullScreen : kColorSplitBack);
}

void CPageViewWnd::ColourTabStrip()
{
    if (!m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return;
    // One row of scheme entries for a horizontal strip and one for a vertical strip; they differ
    // in the second and fourth place. The colours are looked up anew at each call, so
    // OnColorsChanged just calls this again after a scheme change.
    const int entries[2][5] = {{20, 42, 20, 43, 20}, {20, 396, 20, 397, 20}};
    const int* use = m_pTabStrip->IsVertical() ? entries[1] : entries[0];
    COLORREF colours[5];
    for (int i = 0; i < 5; ++i)
        colours[i] = GetSchemeColor(use[i]);
    m_pTabStrip->SetColorStyle(colours, 5);
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_pTabStrip->SetSysColorStyle(scheme ? scheme->GetStyle() : 0);
}

// ------------------------------------------------------------------ creation

int CPageViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // A result of -1 makes the window creation fail. Each tab gets its split window here but no
    // areas yet: BuildPage fills the current tab, and SwitchTab fills the others when they are
    // first shown.
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_pTabStrip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPageTabStripId))
        return -1;
    m_pTabFont = std::make_unique<CFontSet>();
    m_pTabFont->SetSize(13);
    m_pTabStrip->SetTabFont(m_pTabFont->GetFont(0), TRUE);
    m_pTabStrip->SetOwner(this);
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return -1;
    // Taken from the record so that the two agree; BuildPage refuses to build if they differ.
    m_nCurrentTab = set->m_nActive;
    m_pTrigger = std::make_unique<CPageTriggerHandler>();
    for (int i = 0; i < set->m_nTabCount; ++i) {
        CPageRecord* page = set->GetPage(i);
        if (!page)
            return -1;
        m_pTrigger->AddPageRules(page);
        auto* split = dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject());
        if (!split || !split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1)) {
            // The page then has fewer split windows than tabs and is not built.
            delete split;
            PageLog().Write(8, "CPageViewWnd::OnCreate(): split window of tab %d not created", i);
            return 0;
        }
        m_splits.push_back(split);
        CString name = page->GetName();
        // An unnamed page takes the title of the document. The name is then written to the record,
        // so strip and record show the same.
        if (name.IsEmpty())
            if (IPageDocument* doc = GetDocument())
                name = doc->AsDocument()->GetTitle();
        page->SetName(name);
        m_pTabStrip->InsertItem(i, name);
        m_pTabStrip->RecalcLayout();
        m_pTabStrip->SetCurSel(set->m_nActive);
    }
    ColourTabStrip();
    return 0;
}

void CPageViewWnd::OnInitialUpdate()
{
    CChildViewWnd::OnInitialUpdate();
    // Only with the main frame's drawing tools: a page opens with no tool at
    // work and the tools' option bar put away. The data window tool stays:
    // its values go with the screen, and the main frame carries it over the
    // page a screen opens when it is first shown.
    if (CToolMgr* tools = GetToolMgr()) {
        IPaneToolMgr* mgr = PaneToolMgrOf(tools);
        if (mgr && mgr->GetCurrentToolID() != kDataWindowTool) {
            if (auto* main = dynamic_cast<IFrameTools*>(GetMainFrame()))
                main->HideToolOptionBar(TRUE);
            // Let go first: the window the tool worked on may be gone with
            // the page this one replaces.
            mgr->ClearToolState();
            mgr->SetCurrentTool(0);
        }
    }
    // Comes before BuildPage because the parameters change records: the tab to open, the pane tab
    // of an area and the settings of the panes must be in place when the windows are made from
    // them.
    if (m_bApplyParams)
        if (IPageDocument* doc = GetDocument()) {
            CString params = doc->GetPageUrl().GetQuery();
            if (!params.IsEmpty())
                ApplyPageParams(params);
        }
    // A page that was not built gets no rotation timer, so ShowNextTab is not called on it from
    // there.
    if (!BuildPage())
        return;
    RestartPageRotation();
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(0, FALSE, TRUE);
}

// Turns a page record into area windows, at the place the split will have. It expects a split
// without areas, and on FALSE it leaves the split that way, so callers mark a split as built after
// success alone.
BOOL CPageViewWnd::CreateAreas(CPageSplitWnd* split, CPageRecord* page)
{
    CPageLayout layout;
    layout.FromPageRecord(*page);
    // Entries for areas the page does not have stay null. The loop is bounded by the array as well
    // as by the record's count.
    void* infos[kMaxPageAreas] = {};
    for (int i = 0; i < kMaxPageAreas && i < page->GetAreaCount(); ++i)
        infos[i] = page->GetAreaPaneList(i);
    // Laid out at its place first, so the areas are made at their size.
    const CRect rc = GetSplitRect();
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!split->CreatePanes(layout, infos, RUNTIME_CLASS(CPaneFrame))) {
        // The areas made before the failing one go too: a later attempt
        // starts from an empty split.
        split->DestroyAreaWindows();
        split->m_nAreaCount = 0;
        PageLog().Write(8, "CPageViewWnd: areas of a page tab not created");
        return FALSE;
    }
    return TRUE;
}

// Shows the active pane of each area, hides the others and ties the area records to their frames.
// Panes are not updated here: they are added to toUpdate, and the caller runs InitialUpdate when
// the sizes are right. With onlyNotReady, panes that are already ready are left out, as on the
// return to a tab shown before.
void CPageViewWnd::PrepareAreas(CPageSplitWnd* split, CPageRecord* page, BOOL onlyNotReady,
                                std::vector<CPaneWnd*>& toUpdate)
{
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i));
        if (!frame)
            continue;
        if (CPaneAreaRecord* area = page->GetArea(i))
            area->m_pFrame = frame;
        const int active = frame->GetActiveIndex();
        for (int t = 0; t < frame->GetPaneCount(); ++t) {
            CPaneWnd* pane = frame->GetPaneWnd(t);
            if (!pane || !pane->GetSafeHwnd())
                continue;
            if (t == active) {
                pane->ShowWindow(SW_SHOW);
                if (!onlyNotReady || !pane->IsReady())
                    toUpdate.push_back(pane);
            } else {
                pane->ShowWindow(SW_HIDE);
            }
        }
        frame->SelectTab(active);
        frame->RefreshTabNames();
        if (CMultiDocTabCtrl* strip = frame->GetTabStrip())
            if (strip->GetSafeHwnd())
                strip->RecalcLayout();
    }
}

// Restores a zoom that the record asks for. It needs the active frame and at least two areas and
// must not zoom twice, so callers run it last, once m_pActiveFrame is set and the split has its
// place.
void CPageViewWnd::ZoomActiveAreaIfAsked(CPageSplitWnd* split, CPageRecord* page)
{
    // Zoomed again only where zooming is possible (not on a warrant page).
    if (!page->GetZoom() || !m_pActiveFrame || split->GetAreaCount() < 2 || split->IsZoomed() ||
        page->IsWarrantPage())
        return;
    split->ZoomPane(m_pActiveFrame, TRUE);
    m_pActiveFrame->SetZoomButton(TRUE);
}

// Builds the current tab and hides the others, which wait for their first SwitchTab. It refuses if
// there are not as many splits as tabs, as after an early stop in OnCreate, or if view and record
// disagree about the active tab.
BOOL CPageViewWnd::BuildPage()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || m_splits.empty() || set->m_nTabCount != static_cast<int>(m_splits.size()) ||
        set->m_nActive != m_nCurrentTab)
        return FALSE;
    std::vector<CPaneWnd*> toUpdate;
    for (int tab = 0; tab < set->m_nTabCount; ++tab) {
        CPageRecord* page = set->GetPage(tab);
        if (!page)
            return FALSE;
        CPageSplitWnd* split = m_splits[static_cast<size_t>(tab)];
        split->ShowWindow(tab == m_nCurrentTab ? SW_SHOW : SW_HIDE);
        if (tab != m_nCurrentTab)
            continue;
        if (!CreateAreas(split, page))
            return FALSE;
        PrepareAreas(split, page, FALSE, toUpdate);
        for (int i = 0; i < split->GetAreaCount(); ++i)
            if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
                if (page->GetAreaRotate(i))
                    frame->SetTabRotation(TRUE);
        // GetFrame looks in the current split, which is this one. The record may name an area that
        // does not exist; the pointer is then null, and the steps below allow for that.
        m_pActiveFrame = GetFrame(page->GetActiveArea());
        split->SetBuilt(TRUE);
        const CRect rc = GetSplitRect();
        split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // The areas place their panes now, not at their posted layout: a
        // pane arranges its parts (title, chart, quote table) in its first
        // update, and one still without a size would show the page's first
        // frames black, until that layout ran.
        for (int i = 0; i < split->GetAreaCount(); ++i)
            if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
                frame->RecalcLayout();
        for (CPaneWnd* pane : toUpdate)
            pane->InitialUpdate();
        if (m_pActiveFrame)
            m_pActiveFrame->SetActive(TRUE);
        ZoomActiveAreaIfAsked(split, page);
    }
    return TRUE;
}

namespace {

// The "V1" attribute of a symbol: the list of a component-stocks page.
CString ComponentListOf(const CString& symbol)
{
    CString value;
    // An empty symbol, or one without the attribute, gives an empty list, and ApplyPageParams then
    // leaves its text as it was.
    if (symbol.IsEmpty() || !CStaticKey::GetExtAttrField(symbol, 10, "V1", value))
        return CString();
    return value;
}

} // namespace

// Writes the parameters of the page address into the records; OnInitialUpdate calls it before any
// area exists. The steps share one text and depend on their order: step 3 cuts the group off, step
// 4 may put the group's symbol in front, and step 5 gives what is left to the panes. The caller's
// string is changed on the way.
void CPageViewWnd::ApplyPageParams(CString& params)
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return;
    // 1. The tab to open with.
    int tab = 0;
    const CString pageTab = IPageDocument::TakeParameter("PageTab,", params);
    if (!pageTab.IsEmpty()) {
        // atoi gives 0 for text that is not a number, so such a value opens the first tab. An
        // index beyond the tabs is ignored. Record and view index are set together, because
        // BuildPage wants them equal.
        const int n = atoi(pageTab);
        if (n >= 0 && n < set->m_nTabCount && n < static_cast<int>(m_splits.size())) {
            set->m_nActive = n;
            m_nCurrentTab = n;
            if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
                m_pTabStrip->SetCurSel(n);
            tab = n;
        }
    }
    CPageRecord* current = set->GetPage(tab);
    // 2. The pane tab of the area that takes it.
    const CString paneTab = IPageDocument::TakeParameter("PaneTab,", params);
    if (!paneTab.IsEmpty() && current && current->GetArea(current->GetActiveArea())) {
        for (int i = 0; i < kMaxPageAreas; ++i) {
            CPaneAreaRecord* area = current->GetArea(i);
            // The first area marked with m_bAssignTab takes the number. The search ends there even
            // if the area has no such pane, so no later area gets it.
            if (area && area->m_bAssignTab) {
                const int k = atoi(paneTab);
                if (k >= 0 && k < area->GetPaneCount())
                    current->SetAreaActiveTab(i, k);
                break;
            }
        }
    }
    // 3. The group text.
    CString group;
    // What follows the tag is the group: "AAA;PG,BBB|x" is cut at 3 into the params "AAA" and the
    // group "BBB|x".
    const int pg = params.Find(";PG,");
    if (pg >= 0) {
        group = params.Mid(pg + 4);
        params = params.Left(pg);
    }
    // 4. A page that inherits takes the group's symbol.
    if (current && current->GetInherit() && !group.IsEmpty()) {
        // The part before the group's first bar is its symbol. With "BBB", empty params become
        // "BBB", "AAA|2,x" becomes "BBB|2,x", and text without a bar such as "x" becomes "BBB|x".
        const int gbar = group.Find('|');
        if (gbar >= 0)
            group = group.Left(gbar);
        const int bar = params.Find('|');
        if (bar < 0)
            params = params.IsEmpty() ? group : group + "|" + params;
        else
            params = group + params.Mid(bar);
    }
    // An address opened without a symbol keeps its placeholder: nothing to give.
    if (params.Find("[SORVIK.") >= 0)
        return;
    // 5. The panes of the tab (of every tab when the page shares its symbol).
    for (int t = 0; t < set->m_nTabCount; ++t) {
        // With a shared symbol the hidden tabs take the text as well. They have no windows yet, so
        // it goes into their records, and SwitchTab later builds them from those.
        if (!set->m_nSyncSymbol && t != set->m_nActive)
            continue;
        CPageRecord* page = set->GetPage(t);
        if (!page)
            continue;
        // A copy for each page, because the rewriting below must not reach the next page.
        CString text = params;
        if (page->GetContent() == "SyncType:componentstocks" && !text.IsEmpty()) {
            // "symbol[|list][;params]": the list part becomes the components.
            const int semi = text.Find(';');
            const CString head = semi >= 0 ? text.Left(semi) : text;
            const CString tail = semi >= 0 ? text.Mid(semi) : CString();
            const int bar = head.Find('|');
            const CString symbol = bar >= 0 ? head.Left(bar) : head;
            // Example: "AAA|9;k" gives the head "AAA|9", the tail ";k" and the symbol "AAA". With
            // the list "X,Y" the text becomes "AAA|2,X,Y;k", so the list part it came with is
            // replaced. Without a list the text stays unchanged.
            const CString list = ComponentListOf(symbol);
            if (!list.IsEmpty())
                text = symbol + "|2," + list + tail;
        }
        if (page->GetContent() == "SyncType:NoInitParam" || text.IsEmpty())
            continue;
        // The sync ID of the active pane picks the panes that follow it. A negative ID, also used
        // when there is no active pane, lets the text reach each pane of the page. The loop goes
        // over records, so panes behind another tab of an area are included.
        const CPaneRecord* active = page->GetActivePaneRecord(page->GetActiveArea());
        const int syncID = active ? active->GetSyncID() : -1;
        for (int i = 0; i < kMaxPageAreas; ++i) {
            CPaneAreaRecord* area = page->GetArea(i);
            if (!area)
                continue;
            for (CPaneRecord* pane : area->m_panes)
                if (pane && (syncID < 0 || pane->GetSyncID() == syncID))
                    pane->ApplyCommandText(text, 1);
        }
    }
}

// Builds a single tab after an insertion. RecalcLayout must have run before, so that GetSplitRect
// knows the strip, and the caller subscribes the panes afterwards with SetPanesActive. SwitchTab
// does not use this method; it creates the areas itself.
BOOL CPageViewWnd::BuildTab(int index)
{
    CPageSetRecord* set = GetPageSetRecord();
    CPageSplitWnd* split = GetSplit(index);
    CPageRecord* page = set ? set->GetPage(index) : nullptr;
    if (!split || !page || !CreateAreas(split, page))
        return FALSE;
    split->SetBuilt(TRUE);
    std::vector<CPaneWnd*> toUpdate;
    PrepareAreas(split, page, FALSE, toUpdate);
    for (CPaneWnd* pane : toUpdate)
        pane->InitialUpdate();
    // Taken from this split and not through GetFrame, which looks in the current tab and would
    // miss if index were another one.
    m_pActiveFrame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(page->GetActiveArea()));
    if (m_pActiveFrame) {
        m_pActiveFrame->SetActive(TRUE);
        m_pActiveFrame->SetFocus();
    }
    const CRect rc = GetSplitRect();
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ZoomActiveAreaIfAsked(split, page);
    return TRUE;
}

// Hides the tab from and shows the tab to, creating its areas at the first display. from has to be
// the current tab, because SetPanesActive works on the current split; -1 means that the old split
// is gone, as after DeleteCurrentTab.
BOOL CPageViewWnd::SwitchTab(int from, int to)
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || to < 0 || to >= set->m_nTabCount || to >= static_cast<int>(m_splits.size()))
        return FALSE;
    if (from >= 0 && from < static_cast<int>(m_splits.size())) {
        CPageSplitWnd* old = m_splits[static_cast<size_t>(from)];
        if (!old)
            return FALSE;
        for (int i = 0; i < old->GetAreaCount(); ++i)
            if (auto* frame = dynamic_cast<CPaneFrame*>(old->GetAreaWnd(i)))
                frame->SetTabRotation(FALSE);
        old->ShowWindow(SW_HIDE);
        // Has to run before m_nCurrentTab changes, or the old panes would stay subscribed.
        SetPanesActive(FALSE);
    }
    if (m_pActiveFrame)
        m_pActiveFrame->SetActive(FALSE);
    // The index changes here because GetFrame and SetPanesActive further down reach the new tab
    // through it.
    set->m_nActive = to;
    m_nCurrentTab = to;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd() && m_pTabStrip->GetCurSel() != to)
        m_pTabStrip->SetCurSel(to);
    CPageSplitWnd* split = m_splits[static_cast<size_t>(to)];
    CPageRecord* page = set->GetPage(to);
    if (!split || !page)
        return FALSE;
    // The areas are kept once made, so a return to the tab reuses its windows.
    if (!split->IsBuilt()) {
        if (!CreateAreas(split, page))
            return FALSE;
        split->SetBuilt(TRUE);
    }
    split->ShowWindow(SW_SHOW);
    std::vector<CPaneWnd*> toUpdate;
    PrepareAreas(split, page, TRUE, toUpdate);
    // OnColorsChanged refreshes the tab shown at that moment, so a tab that was hidden then may
    // still carry the old colours.
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            frame->RefreshColors();
    m_pActiveFrame = GetFrame(page->GetActiveArea());
    if (m_pActiveFrame)
        m_pActiveFrame->SetFocus();
    const CRect rc = GetSplitRect();
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The panes need the split's size for their first update, so this follows SetWindowPos. It
    // also precedes SetPanesActive, which passes over panes that are not ready and would leave new
    // ones without a subscription.
    for (CPaneWnd* pane : toUpdate)
        pane->InitialUpdate();
    SetPanesActive(TRUE);
    if (m_pActiveFrame)
        m_pActiveFrame->SetActive(TRUE);
    if (!split->IsZoomed())
        ZoomActiveAreaIfAsked(split, page);
    return TRUE;
}

LRESULT CPageViewWnd::OnTabSelChanged(WPARAM wParam, LPARAM)
{
    // The strip's selection (wParam when the strip does not answer) is shown
    // when it is not the current tab already.
    int selection = static_cast<int>(wParam);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        selection = m_pTabStrip->GetCurSel();
    // SwitchTab moves m_nCurrentTab before it selects the strip's tab, so if the strip reports
    // that selection, the call ends here instead of switching again.
    if (selection == m_nCurrentTab || !GetSplit(selection))
        return 0;
    const int from = m_nCurrentTab;
    StopAreaRotation(from);
    if (!SwitchTab(from, selection))
        return 0;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->RecalcLayout();
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(2, TRUE, FALSE);
    return 0;
}

// ------------------------------------------------------------ active area

BOOL CPageViewWnd::SetActiveFrame(int index, BOOL silent)
{
    // FALSE means that nothing changed: there is no such area, or it is already active. With
    // silent the pointer and the record change, but the focus, the modified mark and the look of
    // the frames do not.
    CPaneFrame* frame = GetFrame(index);
    if (!frame || frame == m_pActiveFrame)
        return FALSE;
    // The pointer moves before SetFocus, so a call that comes back here through the focus change
    // finds the frame already active and ends at once. The old frame is kept for its
    // SetActive(FALSE).
    CPaneFrame* previous = m_pActiveFrame;
    m_pActiveFrame = frame;
    CPageRecord* page = GetPageRecord();
    if (!silent) {
        const CPaneRecord* record = page ? page->GetActivePaneRecord(index) : nullptr;
        if (!record || record->GetModeNo() != 13)  // a user pane keeps the focus where it is
            frame->SetFocus();
    }
    if (page)
        page->SetActiveArea(index);
    if (silent)
        return TRUE;
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(1, TRUE, FALSE);
    // Off before on, so two frames are not shown as active at the same time.
    if (previous)
        previous->SetActive(FALSE);
    frame->SetActive(TRUE);
    return TRUE;
}

// TRUE says that the window is an area of the current tab, not that the active area changed: the
// result of SetActiveFrame, FALSE for a frame already active, is not passed on.
BOOL CPageViewWnd::ActivateFrameWindow(CWnd* frame)
{
    const int index = GetFrameIndex(frame);
    if (index < 0 || !GetFrame(index))
        return FALSE;
    SetActiveFrame(index, FALSE);
    return TRUE;
}

// The index is searched in the current split, so a pane that belongs to another tab gives FALSE
// and cannot become active from there.
BOOL CPageViewWnd::ActivatePaneFrame(CPaneWnd* pane)
{
    if (!pane)
        return FALSE;
    CPaneFrame* frame = pane->GetPaneFrame();
    if (!frame || !GetPageRecord())
        return FALSE;
    const int index = GetFrameIndex(frame);
    if (index < 0 || !GetFrame(index))
        return FALSE;
    if (frame != m_pActiveFrame)
        SetActiveFrame(index, FALSE);
    return TRUE;
}

// Must be called while the frame still has its window. Its rectangle is kept in view coordinates,
// so that ChooseActiveArea can activate the area that takes over the place. Frames other than the
// active one are ignored.
void CPageViewWnd::OnFrameDestroyed(CWnd* frame)
{
    if (!frame || frame != m_pActiveFrame)
        return;
    CRect r;
    frame->GetWindowRect(&r);
    ScreenToClient(&r);
    m_rcSavedArea = r;
    m_pActiveFrame = nullptr;
}

// Subscribes or unsubscribes the active pane of each area in the current tab. TRUE also starts the
// rotation of the areas. FALSE leaves it running, so code that leaves a tab must stop it
// separately.
void CPageViewWnd::SetPanesActive(BOOL active)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i));
        if (!frame)
            continue;
        if (active)
            frame->SetTabRotation(TRUE);
        CPaneWnd* pane = frame->GetActivePane();
        // A pane before its first update is passed over, so InitialUpdate has to come before a
        // call with TRUE.
        if (pane && pane->IsReady())
            pane->SetSubscribed(active);
    }
}

// Reaches active panes that are ready, whereas NotifyViewShown is content with a pane that has a
// window.
void CPageViewWnd::NotifyPanesShown(int value)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            if (CPaneWnd* pane = frame->GetActivePane(); pane && pane->IsReady())
                pane->OnViewActivate(value);
}

// The result is the number of areas in the current split, not the number of panes that were told.
int CPageViewWnd::NotifyViewShown(BOOL shown)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return 0;
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            if (CPaneWnd* pane = frame->GetActivePane(); pane && pane->GetSafeHwnd())
                pane->OnViewShow(shown);
    return split->GetAreaCount();
}

// A nonzero value makes the active panes hold their repainting, and 0 lifts that again.
void CPageViewWnd::NotifyPanesTracking(int tracking)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            if (CPaneWnd* pane = frame->GetActivePane())
                pane->HoldRepaint(tracking != 0);
}

int CPageViewWnd::IsSplitTracking() const
{
    const CPageSplitWnd* split = GetCurrentSplit();
    return split ? split->IsTracking() : 0;
}

BOOL CPageViewWnd::IsCurrentSplitZoomed() const
{
    const CPageSplitWnd* split = GetCurrentSplit();
    return split && split->IsZoomed();
}

void CPageViewWnd::ClearLayoutUndo()
{
    if (CPageSplitWnd* split = GetCurrentSplit())
        split->ClearLayoutUndo();
}

BOOL CPageViewWnd::CanUndoLayout() const
{
    const CPageSplitWnd* split = GetCurrentSplit();
    return split ? split->CanUndoLayout() : FALSE;
}

// ------------------------------------------------- keeping records in step

void CPageViewWnd::WriteBackLayout()
{
    // Copies the state of the windows into the records. The panes of an area share its rectangle,
    // taken in the split's client coordinates, and the page gets the split's size as its own. Not
    // for use while an area is zoomed; OnSplitAction returns before this call in that state.
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    if (!split || !page)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i));
        if (!frame || !frame->GetSafeHwnd())
            continue;
        CRect r;
        frame->GetWindowRect(&r);
        split->ScreenToClient(&r);
        for (int t = 0; t < frame->GetPaneCount(); ++t)
            if (CPaneRecord* record = frame->GetPaneRecordAt(t))
                record->SetRect(r);
        if (const CPaneRecord* active = frame->GetActivePaneRecord())
            page->MoveAreaOfPaneRecord(i, i, active);
        if (CPaneAreaRecord* area = page->GetArea(i))
            area->m_pFrame = frame;
    }
    CRect client;
    split->GetClientRect(&client);
    page->SetSize(CSize(client.Width(), client.Height()));
    // -1 is stored when no area is active. After a merge or a layout change, OnSplitAction
    // therefore looks for a new active area first.
    page->SetActiveArea(m_pActiveFrame ? GetFrameIndex(m_pActiveFrame) : -1);
}

void CPageViewWnd::RemoveStaleAreas()
{
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    // Equal counts are taken to mean that records and windows match.
    if (!split || !page || page->GetAreaCount() == split->GetAreaCount())
        return;
    bool removed = false;
    // Goes from the end, so removing area i does not shift the areas still to be checked.
    for (int i = page->GetAreaCount() - 1; i >= 0; --i) {
        // An area counts as shown if some frame has this very record object as its active one. An
        // area without an active pane record matches no frame and is removed too.
        const CPaneRecord* record = page->GetActivePaneRecord(i);
        bool shown = false;
        for (int k = 0; k < split->GetAreaCount() && !shown; ++k)
            if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(k)))
                shown = record && frame->GetActivePaneRecord() == record;
        if (!shown) {
            page->RemoveArea(i);
            removed = true;
        }
    }
    // Undo steps kept from before may refer to the areas just removed.
    if (removed)
        split->ClearLayoutUndo();
}

// Finds a successor after the active area has been destroyed: the first area that overlaps the
// rectangle kept by OnFrameDestroyed. An empty rectangle overlaps nothing, so then none is chosen.
void CPageViewWnd::ChooseActiveArea()
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split || m_pActiveFrame)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        CWnd* area = split->GetAreaWnd(i);
        if (!area || !area->GetSafeHwnd())
            continue;
        CRect r, overlap;
        area->GetWindowRect(&r);
        ScreenToClient(&r);
        if (overlap.IntersectRect(&r, &m_rcSavedArea)) {
            SetActiveFrame(i, FALSE);
            // The rectangle serves once; left in place, it could make a later action pick an area
            // by an old position.
            m_rcSavedArea.SetRectEmpty();
            if (auto* frame = dynamic_cast<CPaneFrame*>(area))
                frame->RecalcLayout();
            return;
        }
    }
}

// Brings the records in line after the user has changed the split. It does nothing while an area
// is zoomed, because the window rectangles then show the zoom, and writing them back would replace
// the page's real layout.
void CPageViewWnd::OnSplitAction(int code)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split || split->IsZoomed())
        return;
    if (code == CQVSplitWnd::ActionLayout || code == CQVSplitWnd::ActionMerge) {
        // Stale records go first, so that an area has the same index in the record and in the
        // split; SetActiveFrame and WriteBackLayout both use that index on either side.
        RemoveStaleAreas();
        ChooseActiveArea();
        if (CPageRecord* page = GetPageRecord())
            page->ClearLonelySyncIDs();
    }
    WriteBackLayout();
    if (code == CQVSplitWnd::ActionSplit) {
        CPageRecord* page = GetPageRecord();
        for (int i = 0; i < split->GetAreaCount(); ++i) {
            auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i));
            if (!frame)
                continue;
            frame->RecalcLayout();
            CRect r, inside;
            frame->GetWindowRect(&r);
            ScreenToClient(&r);
            // After a split, an area that lies wholly within the saved rectangle becomes active.
            // With (0, 0, 400, 300) saved, the area (200, 0, 400, 300) qualifies because its
            // overlap equals itself; one that reaches to 500 does not. The area that is active
            // already is passed over.
            if (page && i != page->GetActiveArea() && inside.IntersectRect(&r, &m_rcSavedArea) && inside == r) {
                SetActiveFrame(i, FALSE);
                break;
            }
        }
    }
    // A resize is written to the records too, but it does not mark the page as modified.
    if (code != CQVSplitWnd::ActionResize)
        if (IPageDocument* doc = GetDocument())
            doc->SetPageModified(2, TRUE, FALSE);
}

// ------------------------------------------------------------------- layout

CRect CPageViewWnd::GetSplitRect() const
{
    // The place of each split: the client area to the right of the strip and its separator. A
    // strip 24 wide and a separator of 2 would give a left edge of 26; without a strip it is 0.
    // The result depends on m_rcTabStrip, so that must be up to date.
    CRect r;
    GetClientRect(&r);
    r.left = m_rcTabStrip.IsRectEmpty() ? 0 : m_rcTabStrip.Width() + kPageTabSeparator;
    return r;
}

void CPageViewWnd::RecalcLayout(int cx, int cy)
{
    CPageSplitWnd* split = GetCurrentSplit();
    CPageSetRecord* set = GetPageSetRecord();
    if (!split || !set)
        return;
    const auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    const bool fullScreen = main && main->GetScreenMode() == 2;
    // An empty rectangle is the sign for a hidden strip, which GetSplitRect and DrawTabSeparator
    // read as well. Full screen hides the strip without touching the flag, so it returns
    // afterwards.
    if (set->m_nShowTab && !fullScreen)
        m_rcTabStrip.SetRect(0, 0, kPageTabStripWidth, cy);
    else
        m_rcTabStrip.SetRectEmpty();
    (void)cx;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->MoveWindow(&m_rcTabStrip, TRUE);
    split->ShowWindow(SW_SHOW);
    // Read after the strip rectangle has been set. Just the current split is placed; the others
    // get their place when SwitchTab shows them.
    const CRect rc = GetSplitRect();
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageViewWnd::OnSize(UINT nType, int cx, int cy)
{
    CChildViewWnd::OnSize(nType, cx, cy);
    // A minimised or empty window keeps its last layout, so the areas are not squeezed to nothing.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    RecalcLayout(cx, cy);
}

// TRUE says that the background is done, which avoids flicker; the strip and the splits cover the
// client area apart from the column drawn in OnPaint.
BOOL CPageViewWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPageViewWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawTabSeparator(&dc);
}

void CPageViewWnd::DrawTabSeparator(CDC* pDC)
{
    if (!pDC || !GetCurrentSplit())
        return;
    CRect client;
    GetClientRect(&client);
    // Without a strip both edges are 0, and nothing is drawn.
    const int left = m_rcTabStrip.IsRectEmpty() ? 0 : m_rcTabStrip.Width();
    const int right = m_rcTabStrip.IsRectEmpty() ? 0 : left + kPageTabSeparator;
    if (right > left)
        pDC->FillSolidRect(left, 0, right - left, client.Height(), GetSchemeColor(kColorSeparator));
}

void CPageViewWnd::DrawPaneBorder(CDC*, CWnd*, const CRect&) {}

LRESULT CPageViewWnd::OnColorsChanged(WPARAM, LPARAM)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return 0;
    split->Invalidate(FALSE);
    if (CWnd* parent = GetParent())
        parent->Invalidate(FALSE);
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            frame->RefreshColors();
    ColourTabStrip();
    // The view itself draws just this column, so no more of it has to be invalidated; the strip
    // and the areas have been refreshed above.
    CRect column(m_rcTabStrip.right, 0, m_rcTabStrip.right + kPageTabSeparator, m_rcTabStrip.bottom);
    InvalidateRect(&column, FALSE);
    return 0;
}

// The focus is handed on, so keys go to the active area and not to the view.
void CPageViewWnd::OnSetFocus(CWnd*)
{
    if (m_pActiveFrame && m_pActiveFrame->GetSafeHwnd())
        m_pActiveFrame->SetFocus();
}

void CPageViewWnd::OnDestroy()
{
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->DestroyWindow();
    // The windows are destroyed while their objects still live, and the vector is emptied
    // afterwards, so the destructor does not delete the splits again. The base class follows last,
    // when the child windows are gone.
    for (CPageSplitWnd* split : m_splits) {
        if (split->GetSafeHwnd())
            split->DestroyWindow();
        delete split;
    }
    m_splits.clear();
    m_pActiveFrame = nullptr;
    CChildViewWnd::OnDestroy();
}

// ------------------------------------------------------------- commands, keys

BOOL CPageViewWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active area sees commands and update requests first, and the view's own message map gets
    // what the area leaves. A handler in the area thus hides the view's handler for the same id.
    if (m_pActiveFrame && m_pActiveFrame->GetSafeHwnd() &&
        m_pActiveFrame->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CChildViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CPageViewWnd::PostMainFrameCommand(int id)
{
    CWnd* main = GetMainFrame();
    if (!main || !main->GetSafeHwnd())
        return FALSE;
    // Posted, so the command runs after the current message is done. TRUE means that there was a
    // main frame window to post to, not that the command succeeded.
    main->PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    return TRUE;
}

// Works only with a nonzero keyboard type in the system parameters. The active pane is asked
// first. A key it does not take goes on to HotKeyToCommand if the pane sets passOn; without a pane
// it goes there directly.
BOOL CPageViewWnd::TranslateHotKey(UINT nVirtKey, BOOL bParam)
{
    if (!g_pSysParam || !g_pSysParam->GetKeyBoardType())
        return FALSE;
    CPaneWnd* pane = GetActivePane();
    int passOn = 0;
    if (pane && pane->HandleHotKey(nVirtKey, &passOn))
        return TRUE;
    if (!pane || passOn)
        return HotKeyToCommand(nVirtKey, bParam);
    return FALSE;
}

// TRUE ends the message here. The FALSE results in the WM_CHAR branch skip the view base, so the
// character is delivered without its treatment as symbol entry. What no branch decides goes to the
// base at the end.
BOOL CPageViewWnd::PreTranslateMessage(MSG* pMsg)
{
    CPaneWnd* pane = GetActivePane();
    switch (pMsg->message) {
    case WM_SYSKEYDOWN:
        if (pMsg->wParam == VK_F10 && TranslateHotKey(VK_F10, FALSE))
            return TRUE;
        break;
    case WM_KEYDOWN: {
        // Any key but F6 stops the frame's auto play, whatever the key goes on to do.
        if (pMsg->wParam != VK_F6)
            if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame()))
                main->KillAutoPlayTimer();
        if (pMsg->wParam == 0xBF) {
            ShowActivePaneContextMenu();
            return TRUE;
        }
        // Hot keys come before the Tab handling, so a pane can claim Tab for itself.
        if (TranslateHotKey(static_cast<UINT>(pMsg->wParam), FALSE))
            return TRUE;
        const CPageSplitWnd* split = GetCurrentSplit();
        // While the active pane's drawing tool is dragged the view base decides.
        if (split && !split->IsZoomed() && pane)
            if (const auto* tool = dynamic_cast<const IPaneToolWnd*>(pane->GetToolWnd()); tool && tool->IsToolDragging())
                return CChildViewWnd::PreTranslateMessage(pMsg);
        // Tab is consumed even if there is no area to go to. While an area is zoomed it goes to
        // the base, since the other areas cannot be seen.
        if (pMsg->wParam == VK_TAB && split && !split->IsZoomed()) {
            const int count = GetFrameCount();
            if (count > 0) {
                const int now = m_pActiveFrame ? GetFrameIndex(m_pActiveFrame) : 0;
                const bool back = ::GetKeyState(VK_SHIFT) < 0;
                // Adding count keeps the result from going negative. With 3 areas, Shift+Tab at 0
                // gives -1 and then 2, and Tab at 2 gives 3 and then 0.
                const int next = ((back ? now - 1 : now + 1) % count + count) % count;
                SetActiveFrame(next, FALSE);
            }
            return TRUE;
        }
        break;
    }
    case WM_CHAR:
        if (!pane)
            break;
        // A drawing tool at work on the pane's chart is offered the
        // character first; it then goes to the pane as it is, not as symbol
        // entry (so too without a tool manager).
        if (auto* tool = dynamic_cast<IPaneToolWnd*>(pane->GetToolWnd())) {
            IPaneToolMgr* mgr = PaneToolMgrOf(GetToolMgr());
            if (!mgr || mgr->OnToolKeyMessage(tool, pMsg->message, static_cast<UINT>(pMsg->wParam)))
                return FALSE;
        }
        // A pane that takes typed characters itself gets them as they are.
        if (pane->WantsMessage(pMsg))
            return FALSE;
        break;
    default:
        break;
    }
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------ view-window answers

int CPageViewWnd::HandleText(const char* pszText, int)
{
    CPaneWnd* pane = GetActivePane();
    return pane ? pane->HandlePageText(pszText) : 0;
}

int CPageViewWnd::HandleValueRef(int* pValue, int)
{
    if (CPaneWnd* pane = GetActivePane())
        pane->TakePageValue(pValue);
    return 0;
}

BOOL CPageViewWnd::OnDocumentClearing(BOOL)
{
    return RefreshAreas();
}

// Tells the active pane of each area in the current tab. The result is TRUE even if there was no
// pane to tell.
int CPageViewWnd::BroadcastValue(int nValue, int)
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return TRUE;
    for (int i = 0; i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            if (CPaneWnd* pane = frame->GetActivePane())
                pane->OnPageViewNotify(nValue);
    return TRUE;
}

// The active panes first learn that they are shown or hidden, then their subscriptions change, and
// the activation comes last. The last two steps pass over panes that are not ready.
void CPageViewWnd::OnFrameActivate(BOOL bActivate)
{
    NotifyViewShown(bActivate);
    SetPanesActive(bActivate);
    NotifyPanesShown(bActivate);
}

BOOL CPageViewWnd::GetSelectionText(CString& strText, BOOL)
{
    strText.Empty();
    CPaneWnd* pane = GetActivePane();
    if (!pane)
        return FALSE;
    // The answer goes by the text that arrives, not by the result of GetSymbolID.
    pane->GetSymbolID(strText);
    return !strText.IsEmpty();
}

int CPageViewWnd::GetModeText(CString& strText, int)
{
    strText.Empty();
    CPaneWnd* pane = GetActivePane();
    if (!pane)
        return FALSE;
    // The list of the active area's active pane record (its current
    // settings); a pane that keeps its list elsewhere answers for itself.
    const CPaneRecord* record = m_pActiveFrame->GetActivePaneRecord();
    if (CModeData* data = record ? record->GetCurrentModeData() : nullptr)
        if (data->HasListID())
            if (const CListID* list = data->GetListID(0))
                strText = list->ToString();
    if (strText.IsEmpty())
        pane->GetListIDText(strText);
    return !strText.IsEmpty();
}

BOOL CPageViewWnd::CanTypeSymbol(BOOL)
{
    return TRUE;
}

// Covers the hidden tabs and the panes behind other tabs too, and marks them instead of painting
// at once. A split that was never built has no areas to mark.
BOOL CPageViewWnd::RefreshAreas()
{
    for (CPageSplitWnd* split : m_splits)
        for (int i = 0; split && i < split->GetAreaCount(); ++i)
            if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
                for (int t = 0; t < frame->GetPaneCount(); ++t)
                    if (CPaneWnd* pane = frame->GetPaneWnd(t))
                        pane->SetRepaintPending(TRUE);
    return TRUE;
}

// ------------------------------------------------------------ small services

BOOL CPageViewWnd::AddToFavorites()
{
    IPageDocument* doc = GetDocument();
    if (!doc)
        return FALSE;
    CAddFavoriteDlg dialog(doc->AsDocument()->GetTitle(), this);
    if (RunModalDialog(&dialog) != IDOK)
        return FALSE;
    // Clears an earlier error, so the one shown below stems from this save.
    qvResetErrCode();
    if (doc->SaveLink(dialog.GetPath()))
        return TRUE;
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame()))
        main->ShowLastError(kErrFavoriteSave, dialog.GetPath());
    return FALSE;
}

// WM_CANCELMODE asks the tool window to give up a mode such as a mouse capture. It is sent, so the
// tool has dealt with it when this method returns.
void CPageViewWnd::CancelActivePaneTool()
{
    CPaneWnd* pane = GetActivePane();
    CWnd* tool = pane ? pane->GetToolWnd() : nullptr;
    if (tool && tool->GetSafeHwnd())
        tool->SendMessage(WM_CANCELMODE, 0, 0);
}

void CPageViewWnd::FilterPaneMenu(CMenu* menu)
{
    // Item 6121 stays for a system page alone; without a page set it is removed as well.
    const CPageSetRecord* set = GetPageSetRecord();
    if (menu && !(set && set->IsSystem()))
        menu->RemoveMenu(6121, MF_BYCOMMAND);
}

void CPageViewWnd::ShowActivePaneContextMenu()
{
    CPaneWnd* pane = GetActivePane();
    if (!pane || !pane->GetSafeHwnd())
        return;
    CRect r;
    // WM_CONTEXTMENU carries screen coordinates, which is what GetWindowRect gives. The menu
    // opened from the keyboard is thus asked for at the pane's top left corner.
    pane->GetWindowRect(&r);
    pane->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(r.left, r.top));
}

int CPageViewWnd::RunModalDialog(CDialog* dialog)
{
    if (!dialog)
        return IDCANCEL;
    // Kept while DoModal runs its own message loop, so that CloseModalDialog can reach the dialog
    // from there. It is cleared afterwards because the dialog belongs to the caller and may be
    // gone as soon as the caller returns.
    m_pModalDialog = dialog;
    const int result = static_cast<int>(dialog->DoModal());
    m_pModalDialog = nullptr;
    return result;
}

BOOL CPageViewWnd::CloseModalDialog()
{
    if (!m_pModalDialog || !m_pModalDialog->GetSafeHwnd())
        return FALSE;
    // DoModal then returns IDCANCEL, so the command that waits for the dialog takes its cancel
    // path and changes nothing.
    m_pModalDialog->EndDialog(IDCANCEL);
    return TRUE;
}

void CPageViewWnd::RefreshActiveMultiSyncArea()
{
    if (!m_pActiveFrame || !m_pActiveFrame->IsMultiSync())
        return;
    m_pActiveFrame->UpdateActivePaneTab();
    m_pActiveFrame->RefreshTabNames();
}

BOOL CPageViewWnd::CheckTypedSymbol(CWnd*, int* out)
{
    // The pane record of the active pane takes no typed text of its own.
    if (out)
        *out = 0;
    return TRUE;
}
