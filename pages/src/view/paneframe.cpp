// The pane frame: one area of a page with its panes as tabs.
#include "pages/view/paneframe.h"
#include "pages/view/msgwnd.h"
#include "pages/dialogs/tabdialogs.h"

#include "common/base/appwnd.h"
#include "pages/view/pagechildframe.h"
#include "pages/view/pagedocument.h"
#include "pages/view/qvview.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "pages/view/frametools.h"
#include "pages/dialogs/rotatetimedlg.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/multidoctabctrl.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/modes/charttoolsettings.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panesettingscommand.h"
#include "pages/view/panetools.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "pages/modes/wizardsheet.h"
#include "panelink.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/msgbox.h"
#include "zirevu/dbchecker.h"
#include "kit/xtpcommandbars.h"
#include "common/frame/framemgrservices.h"
#include "common/menu/modehidden.h"
#include "win32/menu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include "win32/preview.h"

// Runs one area of a page as a stack of pane windows, one of them shown, under a tab strip with a
// zoom button and, on warrant pages, a covering message window. m_panes, m_records and the strip's
// items are parallel: one index means the same tab in all three. The active index and the area's
// flags are kept in the page's area record and looked up anew on each use. A tab change goes
// through ActivateTab; a mode change goes through SwitchMode, which makes a window for the
// record's new mode and puts it at the old index. Commands without a handler here are offered to
// the active pane.
IMPLEMENT_DYNCREATE(CPaneFrame, CWnd)

namespace {

constexpr UINT kZoomBitmapId = 93;
constexpr UINT kStrZoomTip = 62660;
constexpr UINT kStrRestoreTip = 62661;
constexpr UINT kStrPaneNameUsed = 59325;
constexpr UINT kStrDeleteTabCaption = 59004;
constexpr UINT kStrDeleteTabText = 59005;
constexpr UINT kMsgToolState = kMsgPaneToolState;
constexpr UINT kCmdFrameNothing = 6137;
// A mode tool strip tells its parent that its settings copy changed.
constexpr UINT kMsgModeToolChanged = 2024;
constexpr UINT kCmdFramePaneWizard = 6102;
constexpr UINT kStrWizardSameMode = 43511;

// Strip colours of a horizontal strip and of a vertical one (colour-scheme
// entries).
constexpr int kStripColours[5] = {20, 42, 20, 43, 20};
// ApplyColors walks either table with the same fixed loop of five, so both tables, its local
// colour array and the count it hands to the strip have to change together.
constexpr int kVerticalStripColours[5] = {20, 396, 20, 397, 20};

// An id with no string resource gives an empty string, since the result of LoadString is not
// looked at. OnTabContextMenu uses this: an entry whose text comes out empty becomes a separator.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The list type a user list takes when its kind changes.
int ListTypeOfChange(int change)
{
    // The argument is the 16-bit code at the head of a list change, widened to int by
    // OnSymbolListChanged. The result is stored as the list's new type, so 101 becomes type 7,
    // while a code without a case, such as 2, becomes type 0.
    switch (change) {
    case 1: return 2;
    case 3: return 3;
    case 6: return 6;
    case 101: return 7;
    default: return 0;
    }
}

// Drawing tools that need more than a chart: the inspector and the time
// section (intraday K-line charts of 1 or 5 minutes, bar kinds only).
constexpr int kToolInspector = 13;
// Tool numbers are offsets from kCmdFrameToolFirst: the command with id kCmdFrameToolFirst + 20
// chooses this tool. A renumbering has to keep these constants and the command ids in step.
constexpr int kToolTimeSection = 20;
constexpr int kKChartMode = 10;

// Whether a pane is a K-line chart on which the time section can be drawn:
// frequency 8 or 11 and a main chart other than the point-and-figure,
// two-symbol and three-line-break kinds (3, 4, 6).
bool TakesTimeSection(const CPaneRecord* record)
{
    if (!record || record->GetModeNo() != kKChartMode)
        return false;
    // The cast gives null both when the mode has no settings yet and when its settings class does
    // not implement the interface, so either case answers false without a separate test.
    auto* data = dynamic_cast<IChartToolSettings*>(record->GetCurrentModeData());
    return data && data->TakesTimeSection();
}

// The chart window of a pane that hosts the drawing tools, or null.
IPaneToolWnd* ToolTargetOf(CPaneWnd* pane)
{
    // The cast goes sideways from CWnd to an interface, so it succeeds only for a window class
    // that has both as bases. The handle test then drops an object whose window is not yet made or
    // already gone. Callers can take null as "no drawing tools here" and need no tests of their
    // own.
    CWnd* wnd = pane ? pane->GetToolWnd() : nullptr;
    auto* target = dynamic_cast<IPaneToolWnd*>(wnd);
    return target && wnd->GetSafeHwnd() ? target : nullptr;
}

// Repaints a tool window.
void RedrawToolWnd(IPaneToolWnd* target)
{
    // A null target casts to null and nothing is drawn. FALSE leaves the background unerased, so
    // the chart paints over its old picture.
    if (auto* wnd = dynamic_cast<CWnd*>(target))
        wnd->Invalidate(FALSE);
}

// The cursor of a tool: the arrow for tool 0, else the tool's cursor of the
// colour scheme's set (the arrow when the set has none).
HCURSOR ToolCursor(CWnd* wnd, int tool)
{
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    if (tool == 0)
        return arrow;
    // A window without a colour set gets base 0 and so ends with the arrow, like a set that has no
    // tool cursors.
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    const int base = scheme ? scheme->GetToolCursorResBase() : 0;
    if (base <= 0)
        return arrow;
    // Cursor resources are counted from tool 1 and not from tool 0, hence the minus one: with a
    // base of 500, tool 1 loads 500 and tool 13 loads 512. Tool 0 has returned above, so the id
    // never falls below the base.
    HCURSOR cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(base + tool - 1));
    return cursor ? cursor : arrow;
}

// The list id of a mode's settings, or null.
CListID* ListOf(CModeData* data) { return data && data->HasListID() ? data->GetListID(0) : nullptr; }

} // namespace

// The range entries send a whole block of ids to one handler, which finds its index by subtracting
// the first id. The handlers mapped with the EX macros return a BOOL: FALSE lets the routing go
// on, and OnCmdMsg then offers the command to the active pane. A handler mapped without EX ends
// the routing, even if it returns early without doing anything.
BEGIN_MESSAGE_MAP(CPaneFrame, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_MESSAGE(CMultiDocTabCtrl::kTabSelecting, OnTabSelected)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorsChanged)
    ON_COMMAND_RANGE(kCmdFrameSelectModeFirst, kCmdFrameSelectModeLast, OnSelectModeCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameSelectModeFirst, kCmdFrameSelectModeLast, OnUpdateSelectModeCmd)
    ON_COMMAND_RANGE(kCmdModeMenuFirst, kCmdModeMenuLast, OnModeWizardCmd)
    ON_COMMAND(kCmdFramePaneWizard, OnPaneWizard)
    ON_UPDATE_COMMAND_UI(kCmdFramePaneWizard, OnUpdatePaneWizard)
    ON_COMMAND(kCmdFrameNextTab, OnNextTab)
    ON_COMMAND(kCmdFrameLayout, OnLayoutCmd)
    ON_COMMAND(kCmdFrameNothing, OnNothing)
    ON_MESSAGE(kMsgModeToolChanged, OnModeToolChanged)
    ON_BN_CLICKED(kPaneFrameZoomId, OnZoomButton)
    ON_MESSAGE(CMultiDocTabCtrl::kTabClose, OnTabClosed)
    ON_COMMAND(kCmdFrameDeleteTab, OnDeleteTab)
    ON_UPDATE_COMMAND_UI(kCmdFrameDeleteTab, OnUpdateDeleteTab)
    ON_COMMAND(kCmdFrameArrangeTabs, OnArrangeTabs)
    ON_UPDATE_COMMAND_UI(kCmdFrameArrangeTabs, OnUpdateArrangeTabs)
    ON_COMMAND(kCmdFrameAddTab, OnAddTab)
    ON_UPDATE_COMMAND_UI(kCmdFrameAddTab, OnUpdateAddTab)
    ON_COMMAND(kCmdFrameMultiSync, OnMultiSync)
    ON_UPDATE_COMMAND_UI(kCmdFrameMultiSync, OnUpdateMultiSync)
    ON_COMMAND(kCmdFrameShowTabs, OnShowTabs)
    ON_UPDATE_COMMAND_UI(kCmdFrameShowTabs, OnUpdateShowTabs)
    ON_MESSAGE(CMultiDocTabCtrl::kTabContextMenu, OnTabContextMenu)
    ON_COMMAND(kCmdFrameRenameTab, OnRenameTab)
    ON_UPDATE_COMMAND_UI(kCmdFrameRenameTab, OnUpdateRenameTab)
    ON_COMMAND(kCmdFrameRotation, OnRotation)
    ON_UPDATE_COMMAND_UI(kCmdFrameRotation, OnUpdateRotation)
    ON_COMMAND_RANGE(kCmdFrameToolFirst, kCmdFrameToolLast, OnDrawingToolCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameToolFirst, kCmdFrameToolLast, OnUpdateDrawingToolCmd)
    ON_COMMAND_RANGE(kCmdFrameToolGroupFirst, kCmdFrameToolGroupLast, OnToolGroupCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameToolGroupFirst, kCmdFrameToolGroupLast, OnUpdateToolGroupCmd)
    ON_COMMAND_EX(kCmdFramePaneSettings, OnPaneSettingsCmd)
    ON_UPDATE_COMMAND_UI(kCmdFramePaneSettings, OnUpdatePaneSettingsCmd)
    ON_COMMAND(kCmdFrameRemoveTools, OnRemoveToolsCmd)
    ON_UPDATE_COMMAND_UI(kCmdFrameRemoveTools, OnUpdateRemoveToolsCmd)
    ON_COMMAND_RANGE(kCmdPaneBenchmark, kCmdPanePageCommand, OnPaneSettingsCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdPaneFrequencyMenu, kCmdPanePageCommand, OnUpdatePaneSettingsCommand)
    ON_COMMAND_RANGE(kCmdPaneColumnCountFirst, kCmdPaneColumnCountLast, OnColumnCountCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdPaneColumnCountFirst, kCmdPaneColumnCountLast, OnUpdatePaneSettingsCommand)
    ON_COMMAND(kCmdFrameCrossLine, OnCrossLineCmd)
    ON_UPDATE_COMMAND_UI(kCmdFrameCrossLine, OnUpdateCrossLineCmd)
    ON_COMMAND_EX_RANGE(kCmdFrameFontLarger, kCmdFrameFontReset, OnFontSizeCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameFontLarger, kCmdFrameFontSmaller, OnUpdateFontSizeCmd)
    ON_UPDATE_COMMAND_UI(kCmdFrameFontReset, OnUpdateFontResetCmd)
    ON_COMMAND_EX_RANGE(kCmdFrameSymbolPrev, kCmdFrameSymbolNext, OnSymbolStepCmd)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameSymbolPrev, kCmdFrameSymbolNext, OnUpdateSymbolStepCmd)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CPaneFrame::CPaneFrame() = default;

// The tool tip is held by a raw pointer that OnDestroy leaves alone, so it is freed here. The
// message window and the pane windows are already gone by now, as OnDestroy takes them down while
// the frame still has its handle.
CPaneFrame::~CPaneFrame()
{
    delete m_pToolTip;
    m_tabStrip.reset();
}

// MFC calls this after the window's last message, so a frame has to be made with new and its
// pointer must not be used after DestroyWindow. An OnCreate that returns -1 ends here as well, so
// whoever made the frame must not delete it again.
void CPaneFrame::PostNcDestroy() { delete this; }

BOOL CPaneFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // OnPaint fills the whole client area. Clipping the children keeps that fill from painting
    // over the strip, the button and the panes.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

BOOL CPaneFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The frame's own message map comes first, so a handler here hides one of the same id in the
    // pane.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands the frame does not take go on to its active pane.
    CPaneWnd* pane = m_panes.empty() ? nullptr : GetActivePaneWnd();
    // This path also carries the update requests of menus and bars, so a pane can enable or check
    // its own commands with no entry in the frame's map. Without an active pane the answer is
    // FALSE and the routing goes on elsewhere.
    return pane && pane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// MFC shows a queued message to the parents of its target window before dispatching it, so clicks
// on the strip, a pane or a chart inside a pane pass through here. The frame is therefore already
// the active one when the child handles the click. The message itself is passed on unchanged.
BOOL CPaneFrame::PreTranslateMessage(MSG* pMsg)
{
    const UINT m = pMsg->message;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) {
        CPaneRecord* active = GetActivePaneRecord();
        const bool left = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK;
        // A left click on an unassigned pane leaves activation to the pane,
        // whose first click activates and whose next one chooses a mode.
        if (GetPageRecord() && active && !(left && active->GetModeNo() == 0))
            panelink::ActivateFrame(GetPageView(), this);
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- finding the area ----

CPageViewWnd* CPaneFrame::GetPageView() const { return panelink::PageViewOfFrame(this); }
IPageDocument* CPaneFrame::GetDocument() const { return panelink::DocumentOf(GetPageView()); }

CPageSetRecord* CPaneFrame::GetPageSet() const
{
    IPageDocument* doc = GetDocument();
    return doc ? doc->GetPageSet() : nullptr;
}

CPageRecord* CPaneFrame::GetPageRecord() const
{
    // The page record of the frame's own tab (a tab not shown keeps its
    // frames); the document's current page before the frame is placed.
    if (CPageRecord* page = panelink::PageOfFrame(this))
        return page;
    IPageDocument* doc = GetDocument();
    return doc ? doc->GetPageInfo() : nullptr;
}

// The record is looked up on each call and not cached, so it follows the page when areas are
// changed. Null is a normal answer before the frame is placed: the setters below then do nothing
// and the getters fall back to a default, such as -1 for the active index.
CPaneAreaRecord* CPaneFrame::GetAreaRecord() const
{
    CPageRecord* page = GetPageRecord();
    if (!page)
        return nullptr;
    if (CPaneAreaRecord* area = page->FindAreaByFrame(this))
        return area;
    // Before the page view links the area to the frame: the area that holds
    // the frame's first pane record.
    return m_records.empty() ? nullptr : page->FindAreaOfPaneRecord(m_records.front());
}

int CPaneFrame::GetAreaIndex() const { return panelink::FrameIndex(GetPageView(), this); }
CToolMgr* CPaneFrame::GetToolMgr() const { return panelink::ToolMgrOf(GetPageView()); }

CWnd* CPaneFrame::GetMainFrame() const
{
    // GetMainFrameOfWnd may give a window that is not a main frame, so the result is checked
    // before it is handed out. The const_cast is there because that function takes a non-const
    // window.
    CWnd* main = GetMainFrameOfWnd(const_cast<CPaneFrame*>(this));
    return IsMainFrameWnd(main) ? main : nullptr;
}

BOOL CPaneFrame::IsActiveFrame() const { return panelink::ActiveFrame(GetPageView()) == this; }

BOOL CPaneFrame::IsWarrantPage() const
{
    CPageRecord* page = GetPageRecord();
    return page && page->IsWarrantPage();
}

BOOL CPaneFrame::IsMultiSync() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    return area && area->m_bMultiSync;
}

void CPaneFrame::SetMultiSync(BOOL on)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_bMultiSync = on ? TRUE : FALSE;
}

BOOL CPaneFrame::IsRotating() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    return area && area->m_bRotate;
}

void CPaneFrame::SetRotate(BOOL on)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_bRotate = on ? TRUE : FALSE;
}

int CPaneFrame::GetRotateTime() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    // Without an area record 3 seconds stand in, which RestartRotateTimer would turn into 3000
    // milliseconds.
    return area ? area->m_nRotateTime : 3;
}

void CPaneFrame::SetRotateTime(int seconds)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_nRotateTime = seconds;
}

BOOL CPaneFrame::GetShowModeTB() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    return area && area->m_bShowModeTB;
}

void CPaneFrame::SetShowModeTB(BOOL on)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_bShowModeTB = on ? TRUE : FALSE;
}

void CPaneFrame::SetShowTab(BOOL on)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_bShowTab = on ? TRUE : FALSE;
}

// The area record's m_strCaption holds the symbol last shared in a multi-sync area, and SwitchMode
// reads it back for a pane that had no mode. It is not the frame's own m_strCaption, which is the
// text shown after the tabs.
CString CPaneFrame::GetAreaSymbolText() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    return area ? area->m_strCaption : CString();
}

void CPaneFrame::SetAreaSymbolText(const CString& text)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_strCaption = text;
}

// Stores the index and nothing else: no window is shown or hidden and the strip keeps its
// selection. ActivateTab does the visible switch. The index is not checked here, but GetPaneWnd
// and GetPaneRecordAt answer null for one that is out of range.
void CPaneFrame::SetActiveIndex(int index)
{
    if (CPaneAreaRecord* area = GetAreaRecord())
        area->m_nActive = index;
}

int CPaneFrame::GetActiveIndex() const
{
    CPaneAreaRecord* area = GetAreaRecord();
    return area ? area->m_nActive : -1;
}

BOOL CPaneFrame::IsTabStripShown() const
{
    // With two or more panes the strip cannot be turned off, whatever the area's flag says. The
    // flag decides for a single pane, which is why OnShowTabs refuses to toggle it when there are
    // more.
    if (GetPaneCount() >= 2)
        return TRUE;
    CPaneAreaRecord* area = GetAreaRecord();
    return area && area->m_bShowTab;
}

CPaneWnd* CPaneFrame::GetPaneWnd(int i) const
{
    // Negative indexes are accepted and give null, so the -1 that GetActiveIndex returns without
    // an area record makes GetActivePaneWnd null instead of reading outside the vector.
    return i >= 0 && i < GetPaneCount() ? m_panes[static_cast<size_t>(i)] : nullptr;
}

CPaneRecord* CPaneFrame::GetPaneRecordAt(int i) const
{
    return i >= 0 && i < static_cast<int>(m_records.size()) ? m_records[static_cast<size_t>(i)] : nullptr;
}

CPaneWnd* CPaneFrame::GetActivePaneWnd() const { return GetPaneWnd(GetActiveIndex()); }
CPaneRecord* CPaneFrame::GetActivePaneRecord() const { return GetPaneRecordAt(GetActiveIndex()); }

int CPaneFrame::FindPaneIndex(const CPaneWnd* pane) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i] == pane)
            return static_cast<int>(i);
    // The -1 goes straight into GetPaneRecordAt from FindPaneRecord, so a pane that is not in this
    // frame has a null record.
    return -1;
}

CPaneRecord* CPaneFrame::FindPaneRecord(const CPaneWnd* pane) const { return GetPaneRecordAt(FindPaneIndex(pane)); }

// ---- creation ----

namespace {
// One table for the whole program, shared by all frames. A null entry means that the class comes
// from GetPaneClass. The functions below accept indexes up to kMaxPaneMode, so that constant has
// to stay below kPaneModeCount.
CRuntimeClass* g_paneClassOf[kPaneModeCount] = {};
} // namespace

CRuntimeClass* CPaneFrame::PaneClassOf(int mode) const { return ClassOfMode(mode); }

CRuntimeClass* CPaneFrame::ClassOfMode(int mode)
{
    if (mode < 0 || mode > kMaxPaneMode)
        return nullptr;
    return g_paneClassOf[mode] ? g_paneClassOf[mode] : GetPaneClass(mode);
}

// Registers the window class for a mode ahead of the built-in choice, and null takes it back.
// Panes that already exist keep their window; the entry counts from the next CreatePaneWindow on.
// A mode out of range is ignored.
void CPaneFrame::SetPaneClassOf(int mode, CRuntimeClass* paneClass)
{
    if (mode >= 0 && mode <= kMaxPaneMode)
        g_paneClassOf[mode] = paneClass;
}

// Builds the window that fits the record's mode, through the runtime class of that mode. The pane
// comes back with an empty rectangle and not yet initialised: the caller puts pane and record at
// the same index, then lets RecalcLayout size it and calls InitialUpdate when it should load. Null
// means that nothing was left behind.
CPaneWnd* CPaneFrame::CreatePaneWindow(CPaneRecord* record, BOOL show)
{
    if (!record)
        return nullptr;
    int mode = record->GetModeNo();
    CRuntimeClass* cls = PaneClassOf(mode);
    if (!cls) {
        // No window of this program shows the mode yet: the pane shows as
        // unassigned, and its record keeps the mode and settings for the
        // next save.
        mode = 0;
        cls = PaneClassOf(0);
    }
    if (!cls)
        return nullptr;
    CObject* object = cls->CreateObject();
    auto* pane = dynamic_cast<CPaneWnd*>(object);
    if (!pane) {
        // This object never had a window, so no PostNcDestroy will delete it and it has to be
        // freed by hand.
        delete object;
        return nullptr;
    }
    // The child id further down is 100 plus the mode: mode 10 gets 110 and the unassigned fallback
    // gets 100. Two tabs of the same mode share an id, so a pane has to be found through m_panes
    // and not by its control id.
    const DWORD style = WS_CHILD | (show ? WS_VISIBLE : 0);
    // A window whose creation fails is destroyed, and its PostNcDestroy
    // deletes the object: it must not be touched afterwards.
    if (!pane->Create(nullptr, nullptr, style, CRect(0, 0, 0, 0), this, 100 + static_cast<UINT>(mode)))
        return nullptr;
    return pane;
}

void CPaneFrame::DestroyPaneWindow(CPaneWnd* pane)
{
    // Destroying the window also deletes the pane object, so the caller must have taken the
    // pointer out of m_panes or must do so before anything reads it. Null and a pane without a
    // window are passed over.
    if (pane && ::IsWindow(pane->m_hWnd))
        pane->DestroyWindow();
}

// Empties the frame after a failure or at its end. The vectors are emptied before any window is
// destroyed, so code reached from a pane's last messages finds no panes instead of pointers to
// dying ones. The records are forgotten and not deleted, because the area record owns them.
void CPaneFrame::ClearTabs()
{
    std::vector<CPaneWnd*> panes;
    panes.swap(m_panes);
    m_records.clear();
    for (CPaneWnd* pane : panes)
        DestroyPaneWindow(pane);
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->DeleteAllItems();
}

// The creator passes the list of pane records as the creation parameter, and without it the window
// is refused. Any -1 makes the creation fail; once panes may exist, ClearTabs runs first. The
// strip has to come before the panes, since each pane adds its caption to it.
int CPaneFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* list = static_cast<CPaneRecordList*>(lpcs->lpCreateParams);
    if (!list)
        return -1;

    m_tabStrip = std::make_shared<CMultiDocTabCtrl>(1);
    if (!m_tabStrip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kPaneFrameTabStripId))
        return -1;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme)
        return -1;
    m_tabFont = std::make_unique<CFontSet>();
    m_tabFont->SetSize(12);
    m_tabStrip->SetTabFont(m_tabFont->GetFont(0, TRUE), TRUE);
    m_tabStrip->SetOwner(this);

    for (CPaneRecord* record : *list) {
        // The record goes in before its window is made: GetAreaRecord falls back on the first
        // record while the page view has not yet linked the area to this frame, so the area can
        // already be found while the first pane is created.
        m_records.push_back(record);
        CPaneWnd* pane = CreatePaneWindow(record, TRUE);
        if (!pane) {
            ClearTabs();
            return -1;
        }
        m_panes.push_back(pane);
        CString caption;
        pane->GetCaption(&caption, TRUE);
        // The pane was pushed just above, so the count minus one is its index: the first pane
        // makes the count 1 and gets item 0.
        m_tabStrip->InsertItem(GetPaneCount() - 1, caption);
        RedrawTabs();
    }

    ApplyColors();

    // The message window that covers the panes of a warrant page's area
    // until the page gives the area its list.
    CPageRecord* page = GetPageRecord();
    if (page && page->IsWarrantPage()) {
        auto* overlay = new CMsgWnd;
        if (overlay->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kPaneFrameMsgWndId)) {
            overlay->SetOwner(this);
            overlay->Show(FALSE);
            // From here on OnDestroy destroys the window and deletes the object.
            m_pMsgWnd = overlay;
        } else {
            // The window layer has destroyed the window; the object is ours.
            delete overlay;
            ClearTabs();
            return -1;
        }
    }

    m_zoomButton = std::make_unique<CQVTwoStateBtn>();
    if (!m_zoomButton->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kPaneFrameZoomId) ||
        !m_zoomButton->InitBitmap(kZoomBitmapId, CSize(16, 16), scheme->GetStyle())) {
        ClearTabs();
        return -1;
    }
    m_zoomButton->SetButtonStyle(2, TRUE);
    m_pToolTip = new CQVToolTip;
    if (!m_pToolTip->Create(this, TTS_ALWAYSTIP) || !m_pToolTip->AddWindowTool(m_zoomButton.get(), LoadText(kStrZoomTip))) {
        ClearTabs();
        return -1;
    }
    return 0;
}

void CPaneFrame::OnDestroy()
{
    // Each chart first gives up a mouse action in progress, then the current tool lets go of it.
    // Both need the chart window alive, and GetToolMgr goes through the page view, so this comes
    // before the frame is unlinked and the panes are destroyed.
    for (CPaneWnd* pane : m_panes) {
        if (!pane || !::IsWindow(pane->m_hWnd))
            continue;
        CWnd* tool = pane->GetToolWnd();
        if (!tool || !::IsWindow(tool->m_hWnd))
            continue;
        tool->SendMessage(WM_CANCELMODE, 0, 0);
        if (IPaneToolWnd* target = ToolTargetOf(pane))
            if (IPaneToolMgr* tools = PaneToolMgrOf(GetToolMgr()))
                tools->CancelToolOn(target);
    }
    if (auto* frameTools = GetFrameToolsOfWnd(this))
        frameTools->HideToolOptionBar(FALSE);
    // The page view drops its link while the frame's handle is still valid and before the children
    // go.
    panelink::ForgetFrame(GetPageView(), this);
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->DestroyWindow();
    if (m_pMsgWnd) {
        if (m_pMsgWnd->m_hWnd)
            m_pMsgWnd->DestroyWindow();
        // Unlike a pane, the message window does not delete itself. The pointer is cleared so that
        // a later layout or print skips it.
        delete m_pMsgWnd;
        m_pMsgWnd = nullptr;
    }
    ClearTabs();
    CWnd::OnDestroy();
}

// ---- layout and painting ----

CRect CPaneFrame::PaneRect() const
{
    // Computes the same rectangle that RecalcLayout gives the panes, without moving anything. The
    // border, the strip height and the gap appear in both, so a change has to be made in both. In
    // a client area of 400 by 300 with a strip of height h, the panes take left 2, right 398,
    // bottom 298 and top 2 + h + 1.
    CRect rect;
    GetClientRect(&rect);
    auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    const bool bare = main && main->GetScreenMode() == 2;
    if (!bare)
        rect.DeflateRect(2, 2);
    if (IsTabStripShown() && !bare)
        rect.top += kPaneFrameStripHeight + 1;
    return rect;
}

// Places the children from the client rectangle inwards: the message window over all of it inside
// the border, then the strip row with the zoom button at its right end, then the panes in what is
// left. Hidden panes get the same rectangle as the active one. Visibility is set here too, so
// callers need not show the right pane themselves.
void CPaneFrame::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rect;
    GetClientRect(&rect);
    auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    // In screen mode 2 the pane takes the whole client area: no border is left free, and the strip
    // and button are hidden even with several tabs.
    const bool bare = main && main->GetScreenMode() == 2;
    if (!bare)
        rect.DeflateRect(2, 2);
    if (m_pMsgWnd && m_pMsgWnd->m_hWnd)
        m_pMsgWnd->MoveWindow(&rect);

    const bool zoomUsable = m_zoomButton && m_zoomButton->m_hWnd;
    if (!IsTabStripShown() || bare) {
        if (m_tabStrip && m_tabStrip->m_hWnd) {
            // The hidden strip and button are also shrunk to nothing. Printing relies on this for
            // the button, which it skips when its rectangle is empty.
            m_tabStrip->MoveWindow(CRect(0, 0, 0, 0));
            m_tabStrip->ShowWindow(SW_HIDE);
        }
        if (zoomUsable) {
            m_zoomButton->MoveWindow(CRect(0, 0, 0, 0));
            m_zoomButton->ShowWindow(SW_HIDE);
        }
    } else {
        CRect row(rect.left, rect.top, rect.right, rect.top + kPaneFrameStripHeight);
        CPageRecord* page = GetPageRecord();
        // The button appears only where there is another area to hide, so a page with one area has
        // none, nor has a warrant page.
        const bool zoom = zoomUsable && page && page->GetAreaCount() > 1 && !IsWarrantPage();
        if (zoom) {
            // The button takes the last 16 pixels of the row and the strip ends where it begins: a
            // row from 2 to 398 puts the button at 382 to 398 and leaves 2 to 382 for the tabs.
            m_zoomButton->MoveWindow(CRect(row.right - 16, row.top, row.right, row.top + 16));
            m_zoomButton->ShowWindow(m_bMessageShown ? SW_HIDE : SW_SHOW);
            row.right -= 16;
        } else if (zoomUsable) {
            m_zoomButton->MoveWindow(CRect(0, 0, 0, 0));
            m_zoomButton->ShowWindow(SW_HIDE);
        }
        if (m_tabStrip && m_tabStrip->m_hWnd) {
            m_tabStrip->MoveWindow(&row);
            m_tabStrip->ShowWindow(m_bMessageShown ? SW_HIDE : SW_SHOW);
            m_tabStrip->RecalcLayout();
        }
        rect.top = row.bottom + 1;
    }

    const int active = GetActiveIndex();
    for (int i = 0; i < GetPaneCount(); ++i) {
        CPaneWnd* pane = m_panes[static_cast<size_t>(i)];
        if (!pane || !::IsWindow(pane->m_hWnd))
            continue;
        // The stacking order is left alone because SwitchMode has put its new pane on top, and no
        // activation happens because a layout can run in a frame that is not the active one.
        pane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (i == active)
            pane->ShowWindow(m_bMessageShown ? SW_HIDE : SW_SHOW);
        else
            pane->ShowWindow(SW_HIDE);
    }
}

void CPaneFrame::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The layout is posted, so it runs after the resize in progress has finished. Minimised and
    // empty sizes are skipped, which leaves the panes at their last useful size, and so is a frame
    // that has no panes yet.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && GetPaneCount() > 0)
        PostMessage(WM_COMMAND, kCmdFrameLayout, 0);
}

void CPaneFrame::OnLayoutCmd()
{
    RecalcLayout();
    Invalidate(FALSE);
}

// OnPaint covers the whole client area itself, so telling Windows that the erasing is done avoids
// a second fill and its flicker.
BOOL CPaneFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// The results are entries of the colour set. A pane in link group g is marked with entry 3 + g, if
// the main frame shows links and the page is neither zoomed nor a warrant page: group 2 gives 5
// inside, and outside 5, or 1 in the active frame. Otherwise the inside is 0 and the outside 1 for
// the active frame and 2 for the others. A warrant page never shows an active frame.
void CPaneFrame::GetBorderColors(int* outer, int* inner) const
{
    CPaneRecord* record = GetActivePaneRecord();
    auto* main = dynamic_cast<IFrameBars*>(GetMainFrame());
    const BOOL active = IsActiveFrame();
    const BOOL warrant = IsWarrantPage();
    const int group = record ? record->GetSyncID() : -1;
    if (group != -1 && main && main->GetShowSync() && !panelink::IsSplitZoomed(GetPageView()) && !warrant) {
        *inner = 3 + group;
        *outer = active ? 1 : 3 + group;
    } else {
        *inner = 0;
        *outer = active && !warrant ? 1 : 2;
    }
}

// The two nested one-pixel rectangles fill just the margin of 2 pixels that RecalcLayout keeps
// free around the children. A wider border needs a wider margin there and in PaneRect. Without an
// active pane record no border is drawn.
void CPaneFrame::DrawBorder(CDC* dc, const CRect& rect) const
{
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CPaneFrame*>(this));
    if (!scheme || !GetActivePaneRecord())
        return;
    int outer = 0, inner = 0;
    GetBorderColors(&outer, &inner);
    CRect r = rect;
    dc->Draw3dRect(&r, scheme->GetColor(outer), scheme->GetColor(outer));
    r.DeflateRect(1, 1);
    dc->Draw3dRect(&r, scheme->GetColor(inner), scheme->GetColor(inner));
}

void CPaneFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    dc.FillSolidRect(&client, scheme ? scheme->GetColor(CLR_BACKGROUND) : RGB(0, 0, 0));
    DrawBorder(&dc, client);
}

// Prints the border, then either the message or the strip and the zoom button. The panes are not
// printed here. Each part moves the viewport origin and puts it back before the next one, so each
// offset is reckoned from the caller's origin.
void CPaneFrame::Printing(CDC* dc, int scale, int x, int y)
{
    if (!dc || !m_hWnd)
        return;
    // (x, y) is the frame's place on the device; the border is drawn in the
    // frame's own pixels from there.
    CRect client;
    GetClientRect(&client);
    const CPoint start = dc->GetViewportOrg();
    dc->SetViewportOrg(start.x + x, start.y + y);
    DrawBorder(dc, client);
    dc->SetViewportOrg(start);
    auto* overlay = dynamic_cast<CMsgWnd*>(m_pMsgWnd);
    if (overlay && overlay->m_hWnd && !overlay->GetText().IsEmpty()) {
        CRect r;
        overlay->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint at = dc->GetViewportOrg();
        // The viewport origin counts in device units, while the child's place is in frame pixels,
        // so that place is multiplied by the scale: with x 100, scale 4 and left 10 the origin
        // moves by 140.
        dc->SetViewportOrg(at.x + x + r.left * scale, at.y + y + r.top * scale);
        overlay->DrawTo(dc);
        dc->SetViewportOrg(at);
        return;   // the message stands in place of the strip and the button
    }
    // A message window that is shown but has no text prints nothing, yet the strip and the button
    // stay off the paper because they are hidden on the screen too.
    if (m_pMsgWnd && m_bMessageShown)
        return;
    const CPoint origin = dc->GetViewportOrg();
    if (m_tabStrip && m_tabStrip->m_hWnd && (m_tabStrip->GetStyle() & WS_VISIBLE)) {   // its own flag: a preview hides the page
        CRect r;
        m_tabStrip->GetWindowRect(&r);
        ScreenToClient(&r);
        dc->SetViewportOrg(origin.x + x + r.left * scale, origin.y + y + r.top * scale);
        m_tabStrip->Printing(dc, scale);
        dc->SetViewportOrg(origin);
    }
    if (GetPageRecord() && m_zoomButton && m_zoomButton->m_hWnd && !IsWarrantPage()) {
        CRect r;
        m_zoomButton->GetWindowRect(&r);
        // The rectangle is tested and not the visible flag, which a preview may have cleared. An
        // empty one means that RecalcLayout gave the button no place.
        if (!r.IsRectEmpty()) {
            ScreenToClient(&r);
            dc->SetViewportOrg(origin.x + x + r.left * scale, origin.y + y + r.top * scale);
            m_zoomButton->Printing(dc);
            dc->SetViewportOrg(origin);
        }
    }
}

// ---- activation ----

void CPaneFrame::SetActive(BOOL active)
{
    // The bars of the main frame are told before the pane hears of its activation. The repaint is
    // forced at once because the border colour shows which frame is active. Losing activation
    // publishes nothing, as the frame that gains it does so.
    CPaneWnd* pane = GetActivePaneWnd();
    if (!pane)
        return;
    if (active)
        PublishActivePane();
    pane->OnPaneActivate(active);
    Invalidate();
    UpdateWindow();
}

// The frame has no use for the keyboard itself, so the focus moves straight on to the active pane.
// That is why OnZoomButton can call SetFocus on the frame.
void CPaneFrame::OnSetFocus(CWnd*)
{
    CPaneWnd* pane = GetActivePaneWnd();
    if (pane && ::IsWindow(pane->m_hWnd))
        pane->SetFocus();
}

// Switches the shown pane and everything that depends on it. The index is compared with the stored
// active index, so a caller that has already stored it, such as OnDeleteTab, has to pass force or
// nothing happens. The strip's selection is left to the caller.
void CPaneFrame::ActivateTab(int index, BOOL force)
{
    const int old = GetActiveIndex();
    if (index == old && !force)
        return;
    if (index < 0 || index >= GetPaneCount())
        return;
    const BOOL multi = IsMultiSync();
    // The index is stored before the layout because RecalcLayout reads it to choose the pane to
    // show.
    SetActiveIndex(index);
    RecalcLayout();

    CPaneWnd* shown = m_panes[static_cast<size_t>(index)];
    // A forced call for the same index has no former pane; otherwise the pane just shown would be
    // unsubscribed and hidden again further down.
    CPaneWnd* former = old != index ? GetPaneWnd(old) : nullptr;
    if (shown) {
        shown->ShowWindow(SW_SHOW);
        // A pane is loaded the first time its tab is shown, so tabs never opened cost no load. On
        // later visits it is already set up and only its subscription is turned on again.
        if (!shown->IsReady())
            shown->InitialUpdate();
        else
            shown->SetSubscribed(TRUE);
        if (IsActiveFrame())
            shown->SetFocus();
    }
    if (former) {
        former->SetSubscribed(FALSE);
        former->ShowWindow(SW_HIDE);
    }
    // In a multi-sync area only the shown tab carries the symbol in its text, as the tabs share
    // it; otherwise each tab shows its own. With three tabs, multi-sync on and index 1, the flags
    // are FALSE, TRUE, FALSE.
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateTabName(i, i == index ? TRUE : !multi);
    RedrawTabs();
    // The former pane hears that it is inactive before the new one hears that it is active, so
    // whatever both set is left as the new pane wants it.
    if (former)
        former->OnPaneActivate(FALSE);
    if (shown)
        shown->OnPaneActivate(TRUE);
    PublishActivePane();
}

void CPaneFrame::SelectTab(int index)
{
    // Moves the strip's selection and neither stores the active index nor switches the pane here.
    // Callers do that with ActivateTab or SetActiveIndex.
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->SetCurSel(index);
}

// Without an active record the bars are told mode 0 and no list, so they do not go on showing the
// pane that was there before.
void CPaneFrame::PublishActivePane()
{
    CPaneRecord* record = GetActivePaneRecord();
    CModeData* data = record ? record->GetCurrentModeData() : nullptr;
    // Checking the list id lets the quote service replace a list that no
    // longer exists by the default group list.
    CListID* list = nullptr;
    if (data && data->HasListID())
        list = data->GetListID(1);
    // The list selectors of the main frame's bars show the pane's mode and list.
    if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this)))
        frame->UpdateSymbolCombos(record ? record->GetModeNo() : 0, list);
}

// The entry for a mode chosen by the user: it keeps to the modes from 1 up and refuses a locked
// page, while SwitchMode also takes 0 and does not look at the lock. A pane that already has the
// mode counts as success, so the page is marked as modified then too.
BOOL CPaneFrame::SelectMode(int mode, BOOL force)
{
    if (mode < 1 || mode > kMaxPaneMode)
        return FALSE;
    IPageDocument* doc = GetDocument();
    CPageSetRecord* set = GetPageSet();
    if (!doc || !set || set->m_nLock)
        return FALSE;
    if (!SwitchMode(mode, force))
        return FALSE;
    PublishActivePane();
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// Gives the active tab a new window for another mode at the same index. The record stays the same
// object and keeps the settings of the mode it leaves, so going back to that mode finds them
// again. With force, the new mode keeps its own list and a pane that had no mode takes no shared
// symbol.
BOOL CPaneFrame::SwitchMode(int mode, BOOL force)
{
    CPaneRecord* record = GetActivePaneRecord();
    const int index = GetActiveIndex();
    if (!record)
        return FALSE;
    if (record->GetModeNo() == mode)
        return TRUE;
    SetShowModeTB(mode != 0);
    // A mode without a pane window is never switched to: the tab keeps its pane.
    if (!PaneClassOf(mode))
        return FALSE;

    // Settings are made only for a mode this record has not had before; existing ones are used as
    // they are.
    if (mode != 0 && !record->GetModeData(mode)) {
        if (CModeData* data = CModeClassTable::CreateModeData(mode)) {
            // A new mode starts from the user's default settings (def.xml),
            // in the system's default font.
            CPaneRecord* defaults = GetDefaultPaneRecord();
            CModeData* preset = defaults ? defaults->GetModeData(mode) : nullptr;
            // The defaults are copied only if they were initialised and are of the very same
            // class, since CopyFrom reads them as the target's own kind. In any other case the new
            // object keeps the values it was built with, and Normalize runs on it all the same.
            if (preset && preset->IsInit() && preset->GetRuntimeClass() == data->GetRuntimeClass()) {
                data->CopyFrom(*preset);
                data->ResetFont();
            }
            data->Normalize();
            data->SetInit(1);
            record->AddModeData(data, mode);
        }
    }

    // The record takes the new mode first, so the window is made for it.
    const int oldMode = record->GetModeNo();
    record->SetModeNo(mode);
    CPaneWnd* pane = CreatePaneWindow(record, TRUE);
    if (!pane) {
        // The old window has not been touched up to here, so putting the mode number back restores
        // the tab. Settings added above stay in the record for the next attempt.
        record->SetModeNo(oldMode);
        return FALSE;
    }
    CPaneWnd* old = m_panes[static_cast<size_t>(index)];
    m_panes[static_cast<size_t>(index)] = pane;
    // The layout below keeps the stacking order, so the new pane has to be raised above its
    // siblings here.
    pane->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The current drawing tool lets go of the old pane's chart (and of the mouse).
    IPaneToolMgr* tools = PaneToolMgrOf(GetToolMgr());
    if (IPaneToolWnd* oldTarget = ToolTargetOf(old); oldTarget && tools)
        tools->CancelToolOn(oldTarget);
    // The new pane is sized and shown while the old window still exists, so the area is already
    // covered when the old one goes.
    RecalcLayout();
    DestroyPaneWindow(old);

    // Carry the symbol (and the list) over to the new mode.
    CModeData* oldData = record->GetModeData(oldMode);
    CModeData* newData = record->GetModeData(mode);
    if (newData && oldData && oldData != newData) {
        CString link;
        if (oldData->GetLinkSymbol(link))
            newData->SetSymbol(link, FALSE, FALSE);
        CListID* oldList = ListOf(oldData);
        CListID* newList = ListOf(newData);
        // The list is carried over only if the new mode can show its type. OnPaneWizard passes
        // force so that the list chosen in the wizard is not replaced by the one of the former
        // mode.
        if (oldList && newList && newData->AcceptsListType(oldList->GetType()) && !force)
            newList->SetData(oldList->GetType(), oldList->GetID());
    } else if (newData && !oldData && !force) {
        // A pane that had no mode takes the symbol shared across the page's
        // tabs, else the symbol last sent to its multi-sync area.
        CPageSetRecord* set = GetPageSet();
        const CString areaSymbol = IsMultiSync() ? GetAreaSymbolText() : CString();
        if (set && set->m_nSyncSymbol && !set->m_strSyncSymbol.IsEmpty())
            newData->SetSymbol(set->m_strSyncSymbol, FALSE, FALSE);
        else if (!areaSymbol.IsEmpty())
            newData->SetSymbol(areaSymbol, FALSE, FALSE);
    }
    if (!GetDocument())
        return FALSE;

    // The first load comes after the symbol and list have been put into the settings, so it
    // already works with the values carried over.
    pane->InitialUpdate();
    UpdateTabName(index, TRUE);
    RedrawTabs();
    pane->SetFocus();
    // The new pane starts with no drawing tool.
    if (auto* frameTools = GetFrameToolsOfWnd(this))
        frameTools->HideToolOptionBar(FALSE);
    // The new chart is attached and then the tool is set to 0, so a tool that was in use in the
    // old pane does not go on in the new one.
    if (tools) {
        if (IPaneToolWnd* target = ToolTargetOf(pane))
            tools->AttachToolTo(target);
        tools->SetCurrentTool(0);
    }
    if (CWnd* main = GetMainFrame())
        main->SendMessage(kMsgToolState, 0, 1);
    return TRUE;
}

// ---- tab texts ----

void CPaneFrame::UpdateTabName(int index, BOOL withSymbol)
{
    // Besides the text of one tab, each call works out the caption after the tabs again, and that
    // one comes from the active pane, whatever index was given. An index without a pane therefore
    // still refreshes the caption. The strip is not repainted here; callers end with RedrawTabs
    // after a run of tabs.
    CPaneWnd* pane = GetPaneWnd(index);
    if (pane && m_tabStrip && m_tabStrip->m_hWnd) {
        CString caption;
        pane->GetCaption(&caption, withSymbol);
        m_tabStrip->SetItemText(index, caption);
    }
    CPaneRecord* active = GetActivePaneRecord();
    if (!IsMultiSync()) {
        m_strCaption.Empty();
    } else if (active) {
        CModeData* data = active->GetCurrentModeData();
        CString symbol;
        if (data)
            data->GetSymbol(symbol);
        CString name;
        CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        // The name is looked up only for a symbol outside mode 6. If the table is missing or knows
        // no name, the symbol itself is shown, and an empty symbol gives an empty caption.
        if (active->GetModeNo() != 6 && table && !symbol.IsEmpty() &&
            table->LookUpSymbolGetString(2, symbol, "", name) && !name.IsEmpty())
            m_strCaption = name;
        else
            m_strCaption = symbol;
    }
    // The strip shows the caption after its tabs.
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->SetDeleteStr(m_strCaption);
}

// The argument counts only outside multi-sync. In a multi-sync area it is ignored: the active tab
// shows the symbol and the others do not.
void CPaneFrame::UpdateTabNames(BOOL withSymbol)
{
    const BOOL multi = IsMultiSync();
    const int active = GetActiveIndex();
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateTabName(i, multi ? (i == active) : withSymbol);
    RedrawTabs();
}

// Differs from UpdateTabNames in that the active tab alone shows the symbol, with or without
// multi-sync.
void CPaneFrame::RefreshTabNames()
{
    const int active = GetActiveIndex();
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateTabName(i, i == active);
    RedrawTabs();
}

// ---- symbols and lists ----

void CPaneFrame::ShareSymbol(CPaneRecord* record, int exceptIndex)
{
    // Spreads the symbol of one pane to the other tabs of the frame. It is read only from a mode
    // that works with a list or from mode 6; for any other mode the empty string is what gets sent
    // on. An exceptIndex of -1 leaves no tab out.
    CModeData* data = record ? record->GetCurrentModeData() : nullptr;
    CString symbol;
    if (data && (data->HasListID() || record->GetModeNo() == 6))
        data->GetSymbol(symbol);
    if (IsMultiSync())
        SetAreaSymbolText(symbol);
    for (int i = 0; i < GetPaneCount(); ++i) {
        if (i == exceptIndex)
            continue;
        CPaneWnd* pane = m_panes[static_cast<size_t>(i)];
        if (!pane)
            continue;
        if (pane->IsReady()) {
            // The text pointer belongs to a local string, so this has to be a SendMessage, which
            // returns after the pane has handled it. Posted, the pointer would be dead on arrival.
            pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
        } else if (CPaneRecord* other = GetPaneRecordAt(i)) {
            // A pane that has never been shown gets the symbol in its settings only and loads it
            // with its first InitialUpdate. Settings with a locked symbol are left alone.
            CModeData* otherData = other->GetCurrentModeData();
            if (otherData && !otherData->IsSymbolLocked())
                otherData->SetSymbol(symbol, TRUE, FALSE);
        }
    }
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateTabName(i, TRUE);
    RedrawTabs();
}

void CPaneFrame::ShareActiveSymbol() { ShareSymbol(GetActivePaneRecord(), GetActiveIndex()); }

void CPaneFrame::ShareActiveList()
{
    CPaneRecord* record = GetActivePaneRecord();
    CModeData* data = record ? record->GetCurrentModeData() : nullptr;
    CListID* list = ListOf(data);
    const int active = GetActiveIndex();
    // Remembers which tabs took the list, as their texts are written without a symbol below. If
    // the active pane has no list, no tab is marked and all show their symbol.
    std::vector<bool> gotList(static_cast<size_t>(GetPaneCount()), false);
    for (int i = 0; i < GetPaneCount() && list; ++i) {
        if (i == active)
            continue;
        CPaneWnd* pane = m_panes[static_cast<size_t>(i)];
        if (pane && pane->IsReady()) {
            pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(list), 0);
            gotList[static_cast<size_t>(i)] = true;
        } else if (CPaneRecord* other = GetPaneRecordAt(i)) {
            if (CListID* otherList = ListOf(other->GetCurrentModeData())) {
                // Type and id are copied, so each pane's settings keep a list object of their own
                // and the active pane's is not shared.
                otherList->SetData(list->GetType(), list->GetID());
                gotList[static_cast<size_t>(i)] = true;
            }
        }
    }
    for (int i = 0; i < GetPaneCount(); ++i)
        UpdateTabName(i, gotList[static_cast<size_t>(i)] ? FALSE : TRUE);
    RedrawTabs();
    // In a multi-sync area the symbol follows after the list, and it goes to the page view and not
    // just to this frame's tabs.
    if (IsMultiSync() && list && data) {
        CString symbol;
        data->GetSymbol(symbol);
        if (CPageViewWnd* view = GetPageView())
            view->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    }
}

// Takes a symbol coming from a pane or another frame. Without force it reaches the tabs whose link
// group equals syncID, except the source; with force both tests fall away. The active pane gets a
// message, so its window changes at once. Hidden tabs are changed only in a multi-sync area, and
// there only in their settings: with multi-sync off and syncID 2, a hidden tab of group 2 keeps
// its symbol.
void CPaneFrame::SyncSymbolToTabs(const char* symbol, BOOL force, CPaneWnd* source, int syncID)
{
    const CString text = symbol ? symbol : "";
    const BOOL multi = IsMultiSync();
    const int active = GetActiveIndex();
    for (int i = 0; i < GetPaneCount(); ++i) {
        CPaneWnd* pane = m_panes[static_cast<size_t>(i)];
        CPaneRecord* record = GetPaneRecordAt(i);
        if (!pane || !record || (pane == source && !force))
            continue;
        if (!force && record->GetSyncID() != syncID)
            continue;
        if (i == active && (!multi || pane->IsReady())) {
            pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(text.GetString()), 0);
        } else if (multi) {
            if (CModeData* data = record->GetCurrentModeData())
                data->SetSymbol(text, TRUE, FALSE);
        }
    }
    UpdateTabNames(TRUE);
}

BOOL CPaneFrame::OnSymbolListChanged(const void* change)
{
    if (!change)
        return FALSE;
    uint16_t type = 0;
    // The change is a 16-bit code followed directly by a name ending in a null byte. It is copied
    // out because the buffer need not be aligned for a 16-bit read.
    std::memcpy(&type, change, sizeof type);
    const CString name = static_cast<const char*>(change) + sizeof type;
    BOOL changed = FALSE;
    for (int i = 0; i < GetPaneCount(); ++i) {
        CPaneRecord* record = GetPaneRecordAt(i);
        CModeData* data = record ? record->GetCurrentModeData() : nullptr;
        CListID* list = ListOf(data);
        if (!list)
            break;
        if (list->GetType() != 6)
            continue;
        const CString text = list->ToString();
        const int comma = text.Find(',');
        // The text of a list has its name after the first comma, so "6,Tech" matches the name
        // Tech. A name that itself contains commas still compares whole, because the search stops
        // at the first one.
        if (comma >= 0 && text.Mid(comma + 1) == name) {
            data->SetListType(ListTypeOfChange(type));
            changed = TRUE;
        }
    }
    return changed;
}

// ---- rebuilding after the page view changed the area ----

BOOL CPaneFrame::InsertTabs(int after, CPaneRecordList* list)
{
    if (!list)
        return FALSE;
    // Every entry of the list past "after" is taken as new, so the frame must not have tabs for
    // them yet and must already hold the ones up to "after". With after 1 and a list of three,
    // record 2 alone is added; -1 starts from the beginning.
    for (size_t i = static_cast<size_t>(std::max(after + 1, 0)); i < list->size(); ++i) {
        CPaneRecord* record = (*list)[i];
        CString unique;
        // The name is checked before the record joins m_records; afterwards its own name would
        // count as used and it would always get a number.
        MakeUniquePaneName(record->GetPaneName(), unique);
        if (!unique.IsEmpty())
            record->SetPaneName(unique);
        m_records.insert(m_records.begin() + static_cast<long>(i), record);
        CPaneWnd* pane = CreatePaneWindow(record, FALSE);
        if (!pane) {
            ClearTabs();
            return FALSE;
        }
        m_panes.insert(m_panes.begin() + static_cast<long>(i), pane);
        CString caption;
        pane->GetCaption(&caption, TRUE);
        m_tabStrip->InsertItem(static_cast<int>(i), caption);
    }
    SelectTab(after + 1);
    ShowStripParts(IsTabStripShown());
    RecalcLayout();
    // The new panes were made hidden and not loaded. This loads the first of them; any others wait
    // until their tab is chosen.
    ActivateTab(after + 1, FALSE);
    return TRUE;
}

// Gives every tab a new window for the records of the list, reusing the strip's items as far as
// they go. The area record should already hold "active" as its active index: nothing here stores
// it, and RecalcLayout reads it to decide which pane to show.
BOOL CPaneFrame::RebuildTabs(int active, CPaneRecordList* list)
{
    if (!list)
        return FALSE;
    std::vector<CPaneWnd*> former;
    for (size_t i = 0; i < list->size(); ++i) {
        CPaneRecord* record = (*list)[i];
        CPaneWnd* pane = CreatePaneWindow(record, FALSE);
        if (!pane) {
            // The windows replaced so far are no longer in m_panes, so ClearTabs would not reach
            // them and they are destroyed here first.
            for (CPaneWnd* old : former)
                DestroyPaneWindow(old);
            ClearTabs();
            return FALSE;
        }
        CString caption;
        pane->GetCaption(&caption, TRUE);
        if (i < m_panes.size()) {
            former.push_back(m_panes[i]);
            m_panes[i] = pane;
            m_records[i] = record;
            m_tabStrip->SetItemText(static_cast<int>(i), caption);
        } else {
            m_panes.push_back(pane);
            m_records.push_back(record);
            m_tabStrip->InsertItem(static_cast<int>(i), caption);
        }
        // Only the tab to be shown is loaded now; ActivateTab loads each of the others when it is
        // first opened.
        if (static_cast<int>(i) == active)
            pane->InitialUpdate();
    }
    // Surplus tabs go from the end, so the indexes still in use do not move: with four panes and a
    // list of two, item 3 is deleted and then item 2.
    while (m_panes.size() > list->size()) {
        former.push_back(m_panes.back());
        m_panes.pop_back();
        m_records.pop_back();
        m_tabStrip->DeleteItem(static_cast<int>(m_panes.size()));
    }
    if (IsTabStripShown())
        SelectTab(active);
    ShowStripParts(IsTabStripShown());
    RecalcLayout();
    // The replaced windows are destroyed last, when the vectors, the strip and the layout all
    // refer to the new ones.
    for (CPaneWnd* old : former)
        DestroyPaneWindow(old);
    return TRUE;
}

// Replaces the window of one tab by one for the record now at that place in the list. The index
// has to exist both in the list and among the panes. If the new window cannot be made, the whole
// frame is emptied, so after FALSE the caller may find no tabs at all.
BOOL CPaneFrame::ReplacePane(int index, CPaneRecordList* list)
{
    if (!list || index < 0 || index >= static_cast<int>(list->size()) || index >= GetPaneCount())
        return FALSE;
    CPaneRecord* record = (*list)[static_cast<size_t>(index)];
    CPaneWnd* pane = CreatePaneWindow(record, FALSE);
    if (!pane) {
        ClearTabs();
        return FALSE;
    }
    CString unique;
    MakeUniquePaneName(record->GetPaneName(), unique);
    if (!unique.IsEmpty())
        record->SetPaneName(unique);
    CPaneWnd* old = m_panes[static_cast<size_t>(index)];
    m_panes[static_cast<size_t>(index)] = pane;
    m_records[static_cast<size_t>(index)] = record;
    pane->InitialUpdate();
    pane->ShowWindow(SW_SHOW);
    CString caption;
    pane->GetCaption(&caption, TRUE);
    m_tabStrip->SetItemText(index, caption);
    // The pane was shown just above, but the layout hides it again if its tab is not the active
    // one.
    RecalcLayout();
    DestroyPaneWindow(old);
    return TRUE;
}

// Compares whole names with regard to case, so "Chart" and "chart" are different. A null name
// counts as empty and so matches a pane without a name. The message appears only if the caller
// asks for it.
BOOL CPaneFrame::IsPaneNameUsed(const char* name, BOOL warn)
{
    const CString wanted = name ? name : "";
    for (CPaneRecord* record : m_records) {
        if (record && record->GetPaneName() == wanted) {
            if (warn)
                ShowMessageId(this, kStrPaneNameUsed, MB_OK);
            return TRUE;
        }
    }
    return FALSE;
}

// An empty result means that the name is free and can stay as it is, so callers rename only when
// they get text back. If "Chart" and "Chart(1)" are taken, the result is "Chart(2)". The loop ends
// because the frame holds a finite number of records.
void CPaneFrame::MakeUniquePaneName(const char* name, CString& out)
{
    out.Empty();
    const CString base = name ? name : "";
    auto used = [this](const CString& text) {
        return std::any_of(m_records.begin(), m_records.end(),
                           [&](CPaneRecord* r) { return r && r->GetPaneName() == text; });
    };
    if (!used(base))
        return;
    for (int n = 1;; ++n) {
        CString candidate;
        candidate.Format("%s(%d)", base.GetString(), n);
        if (!used(candidate)) {
            out = candidate;
            return;
        }
    }
}

// ---- rotation ----

void CPaneFrame::SetRotateTimer(UINT id, UINT elapse, BOOL on)
{
    // The timer belongs to the window, so a frame without a handle is passed over. Setting the
    // timer while it runs replaces it, which starts the count afresh with the new interval and
    // never leaves two running.
    if (id != kPaneFrameRotateTimer || !m_hWnd)
        return;
    if (on)
        SetTimer(kPaneFrameRotateTimer, elapse, nullptr);
    else
        KillTimer(kPaneFrameRotateTimer);
}

void CPaneFrame::RestartRotateTimer(BOOL on)
{
    // Switching off always goes through, while switching on needs an area that is set to rotate. A
    // caller can therefore pass TRUE for any frame and only the rotating ones start.
    if (IsRotating() || !on)
        SetRotateTimer(kPaneFrameRotateTimer, static_cast<UINT>(GetRotateTime()) * 1000u, on);
}

void CPaneFrame::RotateTab()
{
    // Only the page shown in the main frame's active child window turns its
    // tabs, and not while that view prints.
    auto* main = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (!child || !::IsChild(child->m_hWnd, m_hWnd))
        return;
    CView* activeView = child->GetActiveView();   // the preview view while a preview runs
    if (auto* view = dynamic_cast<CqvView*>(activeView); dynamic_cast<CPreviewView*>(activeView) || (view && view->IsInPreview()))
        return;
    const int count = GetPaneCount();
    if (count == 0)
        return;
    const int active = GetActiveIndex();
    // After the last tab comes the first: with three tabs, 2 is followed by 0, and an active index
    // of -1 gives 0 too. With a single tab the next one is the current one, and ActivateTab does
    // nothing. Unlike a click on a tab, this does not mark the page as modified.
    const int next = active + 1 < count ? active + 1 : 0;
    SelectTab(next);
    ActivateTab(next, FALSE);
}

void CPaneFrame::OnTimer(UINT_PTR id)
{
    if (id == kPaneFrameRotateTimer)
        RotateTab();
    else
        CWnd::OnTimer(id);
}

void CPaneFrame::OnNextTab() { RotateTab(); }

// ---- small services ----

void CPaneFrame::ApplyColors()
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (scheme && m_tabStrip && m_tabStrip->m_hWnd) {
        const int* entries = m_tabStrip->IsVertical() ? kVerticalStripColours : kStripColours;
        COLORREF colours[5];
        for (int i = 0; i < 5; ++i)
            colours[i] = scheme->GetColor(entries[i]);
        m_tabStrip->SetColorStyle(colours, 5);
        m_tabStrip->SetSysColorStyle(scheme->GetStyle());
    }
    if (m_hWnd)
        Invalidate();
}

void CPaneFrame::InitZoomButton()
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (m_zoomButton && m_zoomButton->m_hWnd) {
        // The button's picture is made for one style of the colour set, so a change of colours has
        // to build it again. Without a colour set style 0 is used.
        m_zoomButton->InitBitmap(kZoomBitmapId, CSize(16, 16), scheme ? scheme->GetStyle() : 0);
        m_zoomButton->Invalidate();
    }
    if (m_pMsgWnd && m_pMsgWnd->m_hWnd)
        m_pMsgWnd->Invalidate();
}

LRESULT CPaneFrame::OnColorsChanged(WPARAM, LPARAM)
{
    InitZoomButton();
    return 0;
}


// Shows or hides both parts without asking for the number of areas or for a message on top. The
// callers that change tabs run RecalcLayout next, and that settles whether the button really has a
// place.
void CPaneFrame::ShowStripParts(BOOL show)
{
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (m_zoomButton && m_zoomButton->m_hWnd)
        m_zoomButton->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPaneFrame::RedrawTabs()
{
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->Invalidate();
}

// m_bMessageShown is not changed here, so the next RecalcLayout decides by that flag alone and may
// show again what this has hidden.
void CPaneFrame::HideContents(BOOL hide)
{
    const int show = hide ? SW_HIDE : SW_SHOW;
    if (CPaneWnd* pane = GetActivePaneWnd())
        pane->ShowWindow(show);
    ShowStripParts(!hide);
}

void CPaneFrame::SetZoomButtonCheck(BOOL check)
{
    if (!m_zoomButton || !m_zoomButton->m_hWnd)
        return;
    m_zoomButton->SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
    // The tip names what the next click does: a checked button offers to restore, an unchecked one
    // to zoom.
    if (m_pToolTip)
        m_pToolTip->AddWindowTool(m_zoomButton.get(), LoadText(check ? kStrRestoreTip : kStrZoomTip));
}

void CPaneFrame::MarkPanesClosing()
{
    for (CPaneWnd* pane : m_panes)
        if (pane)
            pane->PrepareClose();
}

void CPaneFrame::SetPageModified(int level, BOOL refresh, BOOL force)
{
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(level, refresh, force);
}

void CPaneFrame::UpdateFrameTitle()
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    // The title belongs to the child window active in the main frame, found through the main frame
    // and not through this pane frame's own parents.
    auto* child = main ? dynamic_cast<IPageChildFrame*>(main->MDIGetActive()) : nullptr;
    if (child)
        child->UpdateTitle(panelink::IsSplitZoomed(GetPageView()));
}

// ---- messages and commands ----

LRESULT CPaneFrame::OnTabSelected(WPARAM wParam, LPARAM)
{
    // The old index is read first, because ActivateTab overwrites it. The frame is made the active
    // one before the switch, since ActivateTab gives the pane the focus only in an active frame.
    // The page is marked as modified only if the tab really changed.
    const int index = static_cast<int>(wParam);
    const int old = GetActiveIndex();
    panelink::ActivateFrame(GetPageView(), this);
    ActivateTab(index, FALSE);
    if (index != old) {
        SelectTab(index);
        SetPageModified(2, FALSE, FALSE);
    }
    UpdateFrameTitle();
    return 0;
}

LRESULT CPaneFrame::OnTabClosed(WPARAM, LPARAM)
{
    // The strip's arguments are ignored: the command deletes the active tab. MFC tests a
    // WM_COMMAND without a control against its update handler before running it, so
    // OnUpdateDeleteTab keeps this click off locked, system and rotating pages.
    SendMessage(WM_COMMAND, kCmdFrameDeleteTab, 0);
    return 1;
}

void CPaneFrame::OnSelectModeCmd(UINT id)
{
    // Commands 6151-6167 choose a mode directly, for a mode the mode menu
    // would offer on a page the user may change.
    const int mode = static_cast<int>(id - (kCmdFrameSelectModeFirst - 1));
    // The id of the first command stands for mode 1, so 6151 chooses 1 and 6167 chooses 17. The
    // page lock is not tested here because SelectMode does that.
    CPageSetRecord* set = GetPageSet();
    if (!set || set->m_nSystem || !PaneClassOf(mode) || IsModeHidden(mode))
        return;
    SelectMode(mode, FALSE);
}

// ---- page wizard ----

void CPaneFrame::OnModeWizardCmd(UINT id)
{
    // The mode menu's commands 8476-8491: the wizard for that mode, whose
    // settings then go to the active pane.
    const int mode = static_cast<int>(id - kMenuPaneModes);
    CPaneWnd* pane = GetActivePaneWnd();
    CPaneRecord* record = GetActivePaneRecord();
    if (mode < 1 || mode > kWizardModeCount || !pane || !record)
        return;
    // The guard is a local object and so lasts until the handler returns, which covers the whole
    // time the modal sheet is open. The other handlers that open a dialog do the same.
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    // Opens at the first setting page of the mode.
    CWizardPropertySheet sheet("", GetMainFrame(), 1);
    // The wizard counts its types from 0 and the modes count from 1, so mode 10 is type 9.
    // OnPaneWizard adds the one back when it reads the choice.
    sheet.SetChosenType(mode - 1);
    sheet.SetPane(pane);
    CWizardPage first;
    sheet.AddPage(&first);
    sheet.AddModePages(mode);
    if (sheet.DoModal() != ID_WIZFINISH)
        return;
    // A mode the wizard keeps no settings for takes the pane's own.
    if (sheet.GetModeData(mode) && !sheet.Apply(mode))
        return;
    // There may still be no settings for the mode here. SelectMode then has SwitchMode make them
    // from the user's defaults.
    if (CModeData* data = record->GetModeData(mode)) {
        data->Normalize();
        data->SetInit(1);
    }
    SelectMode(mode, FALSE);
}

void CPaneFrame::OnPaneWizard()
{
    // 6102: the wizard for the active pane (also after a tab was added).
    CPageSetRecord* set = GetPageSet();
    if (!set || set->m_nLock)
        return;
    CPaneWnd* pane = GetActivePaneWnd();
    CPaneRecord* record = GetActivePaneRecord();
    if (!pane || !record)
        return;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    CWizardPropertySheet sheet("", GetMainFrame());
    CWizardPage first;
    sheet.AddPage(&first);
    const int oldMode = record->GetModeNo();
    if (oldMode >= 1 && oldMode <= kWizardModeCount)
        sheet.SetChosenType(oldMode - 1);
    sheet.SetPane(pane);
    if (sheet.DoModal() != ID_WIZFINISH)
        return;
    const int mode = sheet.GetChosenType() + 1;
    bool rebuild = false;
    // Choosing the mode the pane already has would throw away its present settings, so the user is
    // asked first. A No leaves everything as it was.
    if (mode == oldMode) {
        if (ShowMessageStr(this, LoadText(kStrWizardSameMode), MB_YESNO) == IDNO)
            return;
        rebuild = true;
    }
    if (sheet.GetModeData(mode) && !sheet.Apply(mode))
        return;
    // SwitchMode does nothing if the record already has the mode, so the detour over mode 0 is
    // what makes SelectMode build a new window below. It destroys the former window, so the pane
    // pointer fetched at the top must not be used after this.
    if (rebuild) {
        // The pane is made again from an unassigned one, so that the new
        // settings take effect from the start.
        SwitchMode(0, TRUE);
        if (CPaneWnd* fresh = GetActivePaneWnd())
            fresh->SetFocus();
    }
    CModeData* data = record->GetModeData(mode);
    if (data) {
        data->Normalize();
        data->SetInit(1);
    }
    SelectMode(mode, TRUE);
    CPageViewWnd* view = GetPageView();
    // The wizard's choice is spread over the page only if the page shares its symbol or the area
    // is in multi-sync. The list goes out before the symbol, and an empty symbol is not sent.
    if (!data || !view || !(set->m_nSyncSymbol || IsMultiSync()))
        return;
    if (CListID* list = ListOf(data))
        view->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(list), 0);
    CString symbol;
    if (data->GetSymbol(symbol) && !symbol.IsEmpty())
        view->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}

void CPaneFrame::OnUpdatePaneWizard(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    // This also governs the wizard command that AddTab posts, since MFC asks the update handler
    // before it runs a command that comes without a control.
    pCmdUI->Enable(set && GetPageRecord() && !set->m_nSystem && !set->m_nLock && !set->m_nRotate && !IsRotating());
}

void CPaneFrame::OnUpdateSelectModeCmd(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    CPaneRecord* record = GetActivePaneRecord();
    const int mode = static_cast<int>(pCmdUI->m_nID) - static_cast<int>(kCmdFrameSelectModeFirst - 1);
    // The modes the pane's mode menu offers: a mode this user may not be
    // shown stays off, as does one whose pane is not in the program.
    pCmdUI->Enable(GetPageRecord() && record && set && !set->m_nSystem && !set->m_nLock && PaneClassOf(mode) &&
                   !IsModeHidden(mode));
    pCmdUI->SetCheck(record && record->GetModeNo() == mode);
}

void CPaneFrame::OnZoomButton()
{
    CWnd* main = GetMainFrame();
    CPageViewWnd* view = GetPageView();
    if (!main || !view)
        return;
    // The zoom command sent below goes to the main frame, so this frame has to be the active one
    // by then.
    SetFocus();
    panelink::ActivateFrame(view, this);
    CPageRecord* page = GetPageRecord();
    // The check is set to the state the command is about to bring: a page not zoomed yet shows the
    // button pressed, a zoomed one shows it released. With a single area or on a warrant page it
    // stays released.
    SetZoomButtonCheck(!panelink::IsSplitZoomed(view) && page && page->GetAreaCount() > 1 && !IsWarrantPage());
    main->SendMessage(WM_COMMAND, kCmdMainZoomArea, 0);
}

void CPaneFrame::OnNothing() {}

// A mode tool strip's settings copy changed (message 2024): answered 1; no
// window of the frame holds a strip.
LRESULT CPaneFrame::OnModeToolChanged(WPARAM, LPARAM) { return 1; }

void CPaneFrame::OnDeleteTab()
{
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    if (::MessageBox(m_hWnd, LoadText(kStrDeleteTabText), LoadText(kStrDeleteTabCaption), MB_OKCANCEL) != IDOK)
        return;
    CPaneAreaRecord* area = GetAreaRecord();
    // Index and count are read after the question, because messages go on being handled while the
    // box is open. The last tab of an area is never deleted.
    const int index = GetActiveIndex();
    const int count = GetPaneCount();
    if (!area || count == 1 || index < 0 || index >= count)
        return;
    CPaneWnd* pane = m_panes[static_cast<size_t>(index)];
    CPaneRecord* record = m_records[static_cast<size_t>(index)];
    // Pane, record and strip item leave together before the window is destroyed, so code called
    // from its last messages finds three lists that still match.
    m_panes.erase(m_panes.begin() + index);
    m_records.erase(m_records.begin() + index);
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->DeleteItem(index);
    DestroyPaneWindow(pane);
    // The area record owns the pane records of its tabs.
    auto found = std::find(area->m_panes.begin(), area->m_panes.end(), record);
    // The record is deleted after its window, which may use it until the end, and only if the area
    // really listed it; otherwise it is not this area's to free.
    if (found != area->m_panes.end()) {
        area->m_panes.erase(found);
        delete record;
    }
    // The left neighbour takes over: deleting tab 2 shows tab 1, and deleting tab 0 shows the new
    // tab 0.
    const int next = std::max(index - 1, 0);
    SetActiveIndex(next);
    SelectTab(next);
    if (!IsTabStripShown())
        ShowStripParts(FALSE);
    RecalcLayout();
    SetPageModified(2, TRUE, FALSE);
    // The index was stored a few lines above, so ActivateTab would take the tab for already active
    // without force. Equal indexes also keep it from looking for a former pane, which no longer
    // exists.
    ActivateTab(next, TRUE);
}

void CPaneFrame::OnUpdateDeleteTab(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && !set->m_nLock && !set->m_nSystem && !set->m_nRotate && !IsRotating() && GetPaneCount() != 1);
}

// ---- arranging, renaming and rotating the tabs ----

BOOL CPaneFrame::ApplyTabOrder(const std::vector<CString>& names, const std::vector<int>& order)
{
    CPaneAreaRecord* area = GetAreaRecord();
    const size_t count = m_panes.size();
    // Everything is checked before anything changes, so FALSE leaves the tabs as they were.
    // order[j] is the old index of the tab that moves to place j: {2, 0, 1} brings the third tab
    // to the front.
    if (!area || names.size() != count || order.size() != count || m_records.size() != count)
        return FALSE;
    // Together with the size test this proves that order is a permutation. An index used twice
    // would put one pane in two tabs and lose another.
    std::vector<bool> seen(count, false);
    for (int old : order) {
        if (old < 0 || static_cast<size_t>(old) >= count || seen[static_cast<size_t>(old)])
            return FALSE;
        seen[static_cast<size_t>(old)] = true;
    }
    const int oldActive = GetActiveIndex();
    int active = oldActive;
    std::vector<CPaneWnd*> panes(count);
    std::vector<CPaneRecord*> records(count);
    for (size_t j = 0; j < count; ++j) {
        const size_t old = static_cast<size_t>(order[j]);
        CString caption;
        m_panes[old]->GetCaption(&caption, TRUE);
        // The names given here began as captions, which can contain the symbol. The record takes a
        // name only if the text differs from the caption, so an untouched tab does not have its
        // changing caption fixed as its name.
        if (names[j] != caption)
            m_records[old]->SetPaneName(names[j]);
        if (m_tabStrip && m_tabStrip->m_hWnd)
            m_tabStrip->SetItemText(static_cast<int>(j), names[j]);
        // The active index follows its pane: with pane 2 active and the order {2, 0, 1} it becomes
        // 0. The same pane stays on the screen, so no window has to be shown or hidden.
        if (static_cast<int>(old) == oldActive)
            active = static_cast<int>(j);
        panes[j] = m_panes[old];
        records[j] = m_records[old];
    }
    // The area record lists the same records: it takes the new order when it
    // holds exactly these.
    if (area->m_panes.size() == count &&
        std::is_permutation(area->m_panes.begin(), area->m_panes.end(), records.begin()))
        area->m_panes = records;
    // The vectors are replaced only after the loop, which reads them by their old indexes up to
    // its last step.
    m_panes = std::move(panes);
    m_records = std::move(records);
    SetActiveIndex(active);
    SelectTab(active);
    return TRUE;
}

void CPaneFrame::OnArrangeTabs()
{
    CPageSetRecord* set = GetPageSet();
    if (!set || set->m_nSystem || set->m_nRotate || IsRotating() || GetPaneCount() <= 1)
        return;
    std::vector<CString> names;
    std::vector<int> order;
    // The starting order is 0, 1, 2 and so on with the present captions, so an order and names
    // left unchanged put every tab back where it was.
    for (int i = 0; i < GetPaneCount(); ++i) {
        CString caption;
        m_panes[static_cast<size_t>(i)]->GetCaption(&caption, TRUE);
        names.push_back(caption);
        order.push_back(i);
    }
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    CArrangeTabsDlg dialog(names, order, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (ApplyTabOrder(names, order))
        SetPageModified(2, TRUE, FALSE);
}

void CPaneFrame::OnRenameTab()
{
    CPageSetRecord* set = GetPageSet();
    CPaneWnd* pane = GetActivePaneWnd();
    CPaneRecord* record = GetActivePaneRecord();
    // The conditions of the update handler are tested again, so the command is refused even when
    // it arrives without having been asked for its state.
    if (!set || !pane || !record || set->m_nLock || set->m_nSystem || set->m_nRotate || IsRotating())
        return;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    CString caption;
    pane->GetCaption(&caption, TRUE);
    CNameDlg dialog(caption, this, this);
    if (dialog.DoModal() != IDOK)
        return;
    record->SetPaneName(dialog.GetName());
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->SetItemText(GetActiveIndex(), dialog.GetName());
    RedrawTabs();
    SetPageModified(2, TRUE, FALSE);
}

void CPaneFrame::OnRotation()
{
    CPageSetRecord* set = GetPageSet();
    // IsRotating is not a reason to refuse, as it is for the other tab commands: this dialog is
    // also the way to turn the rotation off.
    if (!set || set->m_nLock || set->m_nSystem || set->m_nRotate || GetPaneCount() <= 1)
        return;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    CRotateTimeDlg dialog(this, IsRotating(), GetRotateTime());
    if (dialog.DoModal() != IDOK)
        return;
    SetRotate(dialog.GetRotate());
    SetRotateTime(dialog.GetSeconds());
    // The area record has been written already, so the timer and the stored values agree. Seconds
    // become milliseconds, 5 giving 5000; if rotation was turned off, the interval is unused and
    // the timer is stopped.
    SetRotateTimer(kPaneFrameRotateTimer, static_cast<UINT>(dialog.GetSeconds()) * 1000u, dialog.GetRotate());
    SetPageModified(2, TRUE, FALSE);
}

void CPaneFrame::OnUpdateRenameTab(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && !set->m_nLock && !set->m_nSystem && !set->m_nRotate && !IsRotating());
}

void CPaneFrame::OnUpdateRotation(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && GetPageRecord() && GetActivePaneRecord() && !set->m_nLock && !set->m_nSystem &&
                   !set->m_nRotate && GetPaneCount() != 1);
}

// ---- adding tabs, multi-sync, the strip and its menu ----

BOOL CPaneFrame::AddTab()
{
    // Puts an unassigned pane next to the active one, in the frame and in the area record. The
    // wizard command at the end is posted and not called, so it runs after this has returned, with
    // the new tab in place as the active one.
    CPageSetRecord* set = GetPageSet();
    CPageRecord* page = GetPageRecord();
    CPaneAreaRecord* area = GetAreaRecord();
    if (!set || !page || !area || GetPaneCount() >= kMaxAreaTabs)
        return FALSE;
    // TRUE from the limit test means that one more pane would be too many.
    if (set->CheckPaneLimit(1))
        return FALSE;
    const int active = GetActiveIndex();
    // The new tab goes right of the active one: active 1 of three tabs gives place 2. An active
    // index of -1 gives place 0.
    const int at = std::clamp(active + 1, 0, GetPaneCount());
    auto* record = new CPaneRecord;
    record->SetModeNo(0);
    // Same place and link group as the active pane of the page's active area.
    if (const CPaneRecord* model = page->GetActivePaneRecord(page->GetActiveArea())) {
        record->SetRect(model->GetRect());
        record->SetSyncID(model->GetSyncID());
    }
    CPaneWnd* pane = CreatePaneWindow(record, FALSE);
    if (!pane) {
        // Until it is put into the area's list the record belongs to this function, so it has to
        // be freed if no window can be made.
        delete record;
        return FALSE;
    }
    m_records.insert(m_records.begin() + at, record);
    m_panes.insert(m_panes.begin() + at, pane);
    // The frame's list and the area's list are separate, and the area's may be shorter. Capping
    // the position keeps the insert within it, at worst at the end.
    const size_t areaAt = std::min(static_cast<size_t>(at), area->m_panes.size());
    area->m_panes.insert(area->m_panes.begin() + static_cast<long>(areaAt), record);
    CString caption;
    pane->GetCaption(&caption, TRUE);
    if (m_tabStrip && m_tabStrip->m_hWnd)
        m_tabStrip->InsertItem(at, caption);
    SelectTab(at);
    if (GetPaneCount() > 1)
        ShowStripParts(TRUE);
    RecalcLayout();
    SetPageModified(2, TRUE, FALSE);
    ActivateTab(at, FALSE);
    // The page wizard opens for the new pane.
    PostMessage(WM_COMMAND, 6102, 0);
    UpdateFrameTitle();
    return TRUE;
}

void CPaneFrame::OnAddTab()
{
    CPageSetRecord* set = GetPageSet();
    if (!set || set->m_nLock || set->m_nSystem || set->m_nRotate || IsRotating())
        return;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return;
    AddTab();
}

void CPaneFrame::OnUpdateAddTab(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && GetPageRecord() && !IsRotating() && !set->m_nRotate && !set->m_nSystem && !set->m_nLock &&
                   GetPaneCount() < kMaxAreaTabs);
}

void CPaneFrame::OnMultiSync()
{
    CPageSetRecord* set = GetPageSet();
    if (!set || !GetPageRecord() || set->m_nSystem || set->m_nLock || set->m_nRotate)
        return;
    const BOOL on = IsMultiSync();
    if (on)
        SetAreaSymbolText("");
    if (::MessageBox(m_hWnd, LoadText(on ? 59003 : 59001), LoadText(on ? 59002 : 59000), MB_OKCANCEL) != IDOK)
        return;
    SetMultiSync(on ? FALSE : TRUE);
    CPaneRecord* active = GetActivePaneRecord();
    CModeData* data = active ? active->GetCurrentModeData() : nullptr;
    CPageViewWnd* view = GetPageView();
    if (!data || !data->HasListID() || !view)
        return;
    // Whichever way the switch went, the active pane's list and then its symbol are sent to the
    // page view. Both pointers have to last only as long as the SendMessage calls.
    if (CListID* list = data->GetListID(0))
        view->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(list), 0);
    CString symbol;
    data->GetSymbol(symbol);
    view->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    // Without a symbol there is nothing to show after the tabs, so the caption is cleared.
    if (symbol.IsEmpty()) {
        m_strCaption.Empty();
        UpdateTabNames(FALSE);
    }
}

void CPaneFrame::OnUpdateMultiSync(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && GetPageRecord() && !set->m_nSystem && !set->m_nLock && !set->m_nRotate);
    pCmdUI->SetCheck(IsMultiSync() ? 1 : 0);
}

void CPaneFrame::OnShowTabs()
{
    CPageSetRecord* set = GetPageSet();
    CPaneAreaRecord* area = GetAreaRecord();
    if (!set || !area || GetPaneCount() > 1 || set->m_nSystem || set->m_nLock || set->m_nRotate)
        return;
    SetShowTab(area->m_bShowTab ? FALSE : TRUE);
    ShowStripParts(IsTabStripShown());
    RecalcLayout();
    SetPageModified(2, TRUE, FALSE);
}

void CPaneFrame::OnUpdateShowTabs(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    pCmdUI->Enable(set && GetPaneCount() <= 1 && !set->m_nSystem && !set->m_nLock && !set->m_nRotate);
    pCmdUI->SetCheck(IsTabStripShown() ? 1 : 0);
}

void CPaneFrame::OnUpdateArrangeTabs(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSet();
    // A locked page's tabs may still be put in order.
    pCmdUI->Enable(set && !set->m_nSystem && !set->m_nRotate && !IsRotating() && GetPaneCount() != 1);
}

LRESULT CPaneFrame::OnTabContextMenu(WPARAM wParam, LPARAM)
{
    // The strip passes the address of the click point, in the frame's client coordinates; it is
    // turned into screen coordinates just before the menu opens.
    const auto* point = reinterpret_cast<const POINT*>(wParam);
    if (!m_tabStrip || !m_tabStrip->m_hWnd || !GetDocument() || !point)
        return static_cast<LRESULT>(-1);
    if (CPageViewWnd* view = GetPageView())
        view->ActivateFrameWindow(this);
    CPageSetRecord* set = GetPageSet();
    if (!GetPageRecord() || !set)
        return 255;
    const bool system = set->m_nSystem != 0;
    const bool pageRotates = set->m_nRotate != 0;
    bool locked = set->m_nLock != 0;
    // The lock is taken from the page set of the view active in the main frame. If any step of
    // that way is missing, the frame's own page set decides.
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame()))
        if (auto* view = dynamic_cast<CqvView*>(main->GetActiveViewWnd()))
            if (IPageDocument* doc = view->GetDocument())
                if (const CPageSetRecord* activeSet = doc->GetPageSet())
                    locked = activeSet->m_nLock != 0;
    const bool areaRotates = IsRotating() != FALSE;
    const int n = GetPaneCount();
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 255;
    const int active = GetActiveIndex();
    // Tabs get the ids 1 to n because 0 is what the menu returns when nothing is chosen.
    for (int i = 0; i < n; ++i)
        menu.AppendMenu(MF_STRING | (i == active ? MF_CHECKED : 0) | (pageRotates ? MF_GRAYED : 0),
                        static_cast<UINT>(i + 1), m_tabStrip->GetItemText(i));
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    struct Entry {
        UINT text;
        UINT command;
        bool disabled;
        bool checked;
    };
    const Entry entries[] = {
        {59328, kCmdFrameAddTab, system || locked || n >= kMaxAreaTabs || areaRotates || pageRotates, false},
        {59323, kCmdFrameDeleteTab, system || n == 1 || locked || areaRotates || pageRotates, false},
        {59324, kCmdFrameRenameTab, system || locked || areaRotates || pageRotates, false},
        {59322, kCmdFrameArrangeTabs, system || n == 1 || locked || areaRotates || pageRotates, false},
        {59330, 0, false, false},
        {59320, kCmdFrameMultiSync, system || locked || pageRotates, IsMultiSync() != FALSE},
        {59330, 0, false, false},
        {59329, kCmdFrameShowTabs, n > 1 || system || locked || pageRotates, IsTabStripShown() != FALSE},
        {59330, 0, false, false},
        {59336, kCmdFrameRotation, system || locked || pageRotates || n == 1, false},
    };
    // Item ids of the commands are their positions in the menu; the table
    // maps them back.
    std::vector<std::pair<UINT, UINT>> commands;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // The commands are added only in simple mode 1 and not on a system page; otherwise the menu
    // just lists the tabs.
    if (mgr && mgr->IsSimpleMode() == 1 && !system) {
        for (const Entry& e : entries) {
            const CString text = e.command ? LoadText(e.text) : CString();
            // The id is the number of items already there. With three tabs and the separator that
            // makes 4 for the first command, so a command's id is always above n and cannot be
            // taken for a tab.
            const UINT id = static_cast<UINT>(menu.GetMenuItemCount());
            if (text.IsEmpty()) {
                menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
                continue;
            }
            menu.AppendMenu(MF_STRING | (e.disabled ? MF_GRAYED : 0) | (e.checked ? MF_CHECKED : 0), id, text);
            commands.emplace_back(id, e.command);
        }
    }
    CPoint screen(point->x, point->y);
    ClientToScreen(&screen);
    // The chosen id is returned and not sent as a command. It has to be, because the ids here are
    // positions and would mean something else to the command routing.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(
        &menu, TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, this);
    menu.DestroyMenu();
    if (chosen < 1 || !::IsWindow(m_hWnd))
        return 255;
    for (const auto& [id, command] : commands)
        if (id == chosen) {
            // Sent as an ordinary command, so its update handler is asked once more and can still
            // refuse it.
            SendMessage(WM_COMMAND, command, 0);
            return 255;
        }
    // What is left is a tab: id 2 stands for tab 1. The active tab and a separator's position lead
    // to nothing.
    const int tab = static_cast<int>(chosen) - 1;
    if (tab >= n || tab == active)
        return 255;
    m_tabStrip->SetCurSel(tab);
    // The selection is made on the strip, and the message then goes the way of a click on a tab,
    // so OnTabSelected does the switch and marks the page.
    SendMessage(CMultiDocTabCtrl::kTabSelecting, static_cast<WPARAM>(tab), static_cast<LPARAM>(active));
    return 255;
}

// ---- drawing tools ----

void CPaneFrame::OnDrawingToolCmd(UINT id)
{
    CPaneWnd* pane = GetActivePaneWnd();
    if (!pane || id < kCmdFrameToolFirst || id > kCmdFrameToolLast)
        return;
    const int tool = static_cast<int>(id - kCmdFrameToolFirst);
    if (tool == kToolTimeSection && !TakesTimeSection(GetActivePaneRecord()))
        return;
    SwitchPaneTool(pane, tool);
}

// Puts a tool to work on the pane's chart or, if it is the current one, puts it away. Putting it
// away works without a chart window, while starting one needs a chart. The pane's record is kept
// in step with the manager either way.
void CPaneFrame::SwitchPaneTool(CPaneWnd* pane, int tool)
{
    if (!pane)
        return;
    IPaneToolMgr* mgr = PaneToolMgrOf(pane->GetToolMgr());
    if (!mgr)
        return;
    HCURSOR cursor = ToolCursor(pane, tool);
    IPaneToolWnd* target = ToolTargetOf(pane);
    if (tool != 0 && mgr->GetCurrentToolID() == tool) {
        // Choosing the current tool again puts it away.
        if (auto* frameTools = GetFrameToolsOfWnd(pane))
            frameTools->HideToolOptionBar(FALSE);
        if (target)
            mgr->CancelToolOn(target);
        mgr->SetCurrentTool(0);
        if (CPaneRecord* record = pane->GetPaneRecord())
            record->SetCurrentToolId(0);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        if (target)
            RedrawToolWnd(target);
        // The pane hears that the inspector went, as it heard it come.
        if (tool == kToolInspector)
            pane->SendMessage(kMsgToolState, static_cast<WPARAM>(kToolInspector), 0);
        return;
    }
    if (!target)
        return;
    // Tool 0 means no tool and is taken without asking the chart; any other has to be one the
    // chart can use.
    const BOOL accepted = tool == 0 || target->CanUseTool(tool);
    if (accepted) {
        // The old tool lets go of the chart (a figure half drawn goes) and
        // the new one starts on it with no points yet.
        mgr->CancelToolOn(target);
        // The cancel above acts on the tool that is current at that moment, so it has to come
        // before this line, and the attach after it, so that it concerns the new tool.
        mgr->SetCurrentTool(tool);
        mgr->AttachToolTo(target);
    }
    if (CPaneRecord* record = pane->GetPaneRecord())
        record->SetCurrentToolId(mgr->GetCurrentToolID());
    ::SetCursor(cursor);
    RedrawToolWnd(target);
    if (tool == kToolInspector && accepted)
        pane->SendMessage(kMsgToolState, static_cast<WPARAM>(kToolInspector), 1);
}

void CPaneFrame::OnUpdateDrawingToolCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const int tool = static_cast<int>(pCmdUI->m_nID) - static_cast<int>(kCmdFrameToolFirst);
    IPaneToolMgr* mgr = PaneToolMgrOf(GetToolMgr());
    pCmdUI->SetCheck(mgr && mgr->GetCurrentToolID() == tool ? 1 : 0);
    IPaneToolWnd* target = ToolTargetOf(GetActivePaneWnd());
    BOOL enable = target && target->CanUseTool(tool);
    if (tool == kToolTimeSection && !TakesTimeSection(GetActivePaneRecord()))
        enable = FALSE;
    pCmdUI->Enable(enable);
}

void CPaneFrame::OnToolGroupCmd(UINT id)
{
    CWnd* main = GetMainFrameOfWnd(this);
    auto* frame = dynamic_cast<IFrameTools*>(main);
    // A group's button runs the tool whose icon it shows. The main frame answers with that tool's
    // command id, or there is -1 without such a frame. Any answer outside the tool range is
    // dropped, and a good one is posted as if the tool itself had been chosen.
    const int shown = frame ? frame->GetPaneToolbarIconId(id) : -1;
    if (shown >= static_cast<int>(kCmdFrameToolFirst) && shown <= static_cast<int>(kCmdFrameToolLast))
        main->PostMessage(WM_COMMAND, static_cast<WPARAM>(shown), 0);
}

void CPaneFrame::OnUpdateToolGroupCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    IPaneToolMgr* mgr = PaneToolMgrOf(GetToolMgr());
    const int current = mgr ? mgr->GetCurrentToolID() : 0;
    // A group is checked while the current tool is one of its own. Tool 0 belongs to no group, so
    // with no tool in use all groups are unchecked.
    const BOOL inGroup = frame && current != 0 &&
        frame->UpdatePaneToolbarSplitButton(kCmdFrameToolFirst + static_cast<UINT>(current), pCmdUI->m_nID);
    pCmdUI->SetCheck(inGroup ? 1 : 0);
    const int shown = frame ? frame->GetPaneToolbarIconId(pCmdUI->m_nID) : -1;
    // A group that shows kCmdFrameToolFirst + 5 is enabled if the chart can use tool 5. An answer
    // of -1 gives a negative tool number, which the next test turns into a disabled button.
    const int tool = shown - static_cast<int>(kCmdFrameToolFirst);
    IPaneToolWnd* target = ToolTargetOf(GetActivePaneWnd());
    BOOL enable = shown >= 0 && tool >= 0 && target && target->CanUseTool(tool);
    if (tool == kToolTimeSection && !TakesTimeSection(GetActivePaneRecord()))
        enable = FALSE;
    pCmdUI->Enable(enable);
}

// ---- pane settings and drawn figures ----

BOOL CPaneFrame::OnPaneSettingsCmd(UINT)
{
    // Returning FALSE lets the command go on to the active pane.
    CPageRecord* page = GetPageRecord();
    CPageSetRecord* set = GetPageSet();
    // TRUE ends the routing here, so on a missing, empty or locked page the pane never gets the
    // command.
    return !page || page->IsEmpty() || (set && set->m_nLock);
}

void CPaneFrame::OnUpdatePaneSettingsCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CPageSetRecord* set = GetPageSet();
    CPaneWnd* pane = GetActivePaneWnd();
    BOOL enable = set && !set->m_nLock && !set->m_nRotate && !IsRotating() && pane && pane->GetSafeHwnd();
    if (enable) {
        CPaneRecord* record = GetActivePaneRecord();
        enable = pane->CanOpenSettings(record && record->GetCurrentModeData() != nullptr);
    }
    pCmdUI->Enable(enable);
}

void CPaneFrame::OnRemoveToolsCmd()
{
    CPaneWnd* pane = GetActivePaneWnd();
    CPaneRecord* record = GetActivePaneRecord();
    CWnd* toolWnd = pane ? pane->GetToolWnd() : nullptr;
    if (!record || !toolWnd || !toolWnd->GetSafeHwnd())
        return;
    record->RemoveTools(nullptr, 0);
    toolWnd->Invalidate(TRUE);
    // Every window that draws the figures of this key reads them again.
    const CString key = record->GetToolKey();
    // The message goes down through all levels of child windows, but only to those that have a
    // permanent CWnd object. The key is a local string, so it is sent and not posted. The chart
    // itself travels along, which lets a receiver tell who started it.
    CWnd* main = GetMainFrameOfWnd(this);
    if (main && main->GetSafeHwnd())
        main->SendMessageToDescendants(kMsgPaneToolsChanged, reinterpret_cast<WPARAM>(key.GetString()),
                                       reinterpret_cast<LPARAM>(toolWnd), TRUE, TRUE);
}

void CPaneFrame::OnUpdateRemoveToolsCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CPaneWnd* pane = GetActivePaneWnd();
    CPaneRecord* record = GetActivePaneRecord();
    CWnd* toolWnd = pane ? pane->GetToolWnd() : nullptr;
    pCmdUI->Enable(record && toolWnd && toolWnd->GetSafeHwnd() && record->GetToolCount() > 0);
}

// ---- settings commands of the active pane ----

void CPaneFrame::OnPaneSettingsCommand(UINT id)
{
    PaneSettingsCommand command(this);
    // The command object lives for this one call and works on the frame's active pane. An id of
    // the range without a case ends here as well: the map entry counts as handled, so such a
    // command does not go on to the pane.
    switch (id) {
    case kCmdPaneBenchmark: command.ForwardBenchmarkCommand(); break;
    case kCmdPaneTitleList: command.OpenQuoteTitleDialog(); break;
    case kCmdPaneKChartMain: command.OpenKChartSheet(0); break;
    case kCmdPaneKChartSub: command.OpenKChartSheet(1); break;
    case kCmdPaneOptionSheet: command.OpenOptionSheet(); break;
    case kCmdPaneSignalSheet: command.OpenSignalSheet(); break;
    case kCmdPanePageCommand: command.ForwardPageCommand(); break;
    default: break;
    }
}

void CPaneFrame::OnColumnCountCommand(UINT id)
{
    PaneSettingsCommand command(this);
    // The count is the distance from the first id: the first command asks for 0 and the one after
    // it for 1.
    command.SetColumnCount(static_cast<int>(id - kCmdPaneColumnCountFirst));
}

void CPaneFrame::OnUpdatePaneSettingsCommand(CCmdUI* pCmdUI) { PaneSettingsCommand::UpdateCommand(this, pCmdUI); }

// ---- the cross line, the font commands and the frame's pop-ups ----

void CPaneFrame::OnCrossLineCmd()
{
    CPageRecord* page = GetPageRecord();
    if (!page)
        return;
    // The cross line is a setting of the page, so the switch holds for all its areas and not just
    // for this frame's pane.
    page->SetShowCrossLine(page->GetShowCrossLine() ? FALSE : TRUE);
    SetPageModified(1, TRUE, FALSE);
}

void CPaneFrame::OnUpdateCrossLineCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // Offered whenever there is a page, so that a line switched off can be
    // switched on again; checked while it is on.
    CPageRecord* page = GetPageRecord();
    pCmdUI->Enable(page != nullptr);
    pCmdUI->SetCheck(page && page->GetShowCrossLine() ? 1 : 0);
}

namespace {
// The modes whose panes keep no font of their own for the font commands:
// the user pane and the quick report.
bool TakesFontCommands(const CPaneRecord* record)
{
    if (!record)
        return false;
    const int mode = record->GetModeNo();
    // A true answer also promises that the settings exist, and OnUpdateFontSizeCmd uses them
    // without testing again.
    return mode != 13 && mode != 15 && record->GetCurrentModeData() != nullptr;
}
} // namespace

BOOL CPaneFrame::OnFontSizeCmd(UINT)
{
    // FALSE lets the command go on to the active pane.
    return GetPageRecord() ? FALSE : TRUE;
}

void CPaneFrame::OnUpdateFontSizeCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // Without a page the record is treated as missing, which disables the command. Otherwise the
    // settings of the mode decide, since they know the limits of their font.
    CPaneRecord* record = GetPageRecord() ? GetActivePaneRecord() : nullptr;
    if (TakesFontCommands(record))
        record->GetCurrentModeData()->OnUpdateFontSizeCmd(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

BOOL CPaneFrame::OnSymbolStepCmd(UINT)
{
    // FALSE lets the command go on to the active pane.
    return FALSE;
}

void CPaneFrame::OnUpdateSymbolStepCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CPaneWnd* pane = m_panes.empty() ? nullptr : GetActivePaneWnd();
    // Passing an info structure makes OnCmdMsg only report whether a handler exists and not run
    // it. Without it this question would step to the next symbol each time a menu or bar is
    // updated.
    AFX_CMDHANDLERINFO info{};
    if (!pane || !pane->OnCmdMsg(pCmdUI->m_nID, CN_COMMAND, nullptr, &info)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // The pane's own update handler has the last word. If it has none, the command is enabled,
    // because the test above has shown that the pane handles it. Asking the pane directly also
    // keeps this handler from calling itself.
    if (!pane->OnCmdMsg(pCmdUI->m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), pCmdUI, nullptr))
        pCmdUI->Enable(TRUE);
}

void CPaneFrame::OnUpdateFontResetCmd(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CPaneRecord* record = GetActivePaneRecord();
    pCmdUI->Enable(!record || TakesFontCommands(record));
}

void CPaneFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The system menu is left to Windows.
    if (!bSysMenu)
        UpdateMenuItems(pPopupMenu);
}

// Sets the state of each item as MFC does for a real frame window, which a plain CWnd does not get
// by itself. Each item is routed through OnCmdMsg, so the frame's update handlers come first and
// the active pane's after them.
void CPaneFrame::UpdateMenuItems(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;   // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A sub-menu takes the state of its first item's command.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            // The first item's id is taken over inside the test. A sub-menu that is empty, or that
            // starts with a separator or another sub-menu, has no command to ask and is left as it
            // is.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == static_cast<UINT>(-1))
                continue;
        } else {
            state.m_pSubMenu = nullptr;
        }
        // FALSE keeps an item enabled when nobody here handles it, since the command may still be
        // taken further up, for example by the main frame.
        state.DoUpdate(this, FALSE);
        // An update that removed items: go on after the items of this id.
        const UINT count = static_cast<UINT>(pMenu->GetMenuItemCount());
        if (count < state.m_nIndexMax) {
            // The index moves back by the number of items that went: at index 4 of 10 with 8 left
            // it becomes 2. The loop then passes the items that carry the id just handled, so they
            // are not updated again.
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
}
