// CToolMgr: the drawing tools, the current tool and the routing to it.
#include "chart/toolmgr.h"

#include "common/frame/framepages.h"
#include "pages/view/frametools.h"
#include "chart/commenttool.h"
#include "chart/erasertool.h"
#include "chart/fantools.h"
#include "chart/fibtools.h"
#include "chart/datawindowtool.h"
#include "chart/linetools.h"
#include "chart/modifytool.h"
#include "chart/sectiontools.h"
#include "chart/shapetools.h"
#include "chart/toolpanebase.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "win32/wnddc.h"

#include <cctype>

// Keeps one tool object per id and passes mouse, key, cursor and rubber band calls from the chart
// windows to the current one, while stored figures are drawn by the tool of their own kind. Create
// fills the table and has to succeed before the tools are used. m_pane remembers the window the
// tool works in: attaching sets it, and detaching, clearing or the window's destruction empties
// it. Calls made with no current tool fall back to 0, FALSE or -1. The integer returned for mouse
// and key input is a result code that CToolPaneBase turns into capture and tracking.
IMPLEMENT_DYNAMIC(CToolMgr, CObject)

// A L l ! Z z > " S s K k X x <
const int CToolMgr::kHeldChars[16] = {65, 97, 76, 108, 33, 90, 122, 62, 34, 83, 115, 75, 107, 88, 120, 60};

CToolMgr::CToolMgr() = default;
CToolMgr::~CToolMgr() = default;

// Asks for the state of the physical keys at this moment, not for a character message. With Caps
// Lock off, 'A' needs the A key and Shift; with it on, the A key alone gives 'A' and Shift gives
// 'a'. The punctuation cases follow the key positions of a US keyboard.
BOOL CToolMgr::IsCharHeld(int ch) {
    auto down = [](int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; };
    const bool shift = down(VK_SHIFT);
    if (std::isalpha(ch)) {
        // A letter is typed by its key; Shift (against Caps Lock) gives the
        // capital.
        const bool caps = (::GetKeyState(VK_CAPITAL) & 0x01) != 0;
        const bool upper = std::isupper(ch) != 0;
        return down(std::toupper(ch)) && ((shift != caps) == upper);
    }
    switch (ch) {
    case '!': return shift && down('1');
    case '"': return shift && down(VK_OEM_7);
    case '<': return shift && down(VK_OEM_COMMA);
    case '>': return shift && down(VK_OEM_PERIOD);
    default: return FALSE;
    }
}

BOOL CToolMgr::Create(CWnd* mainFrame) {
    m_mainFrame = mainFrame;
    m_tools.clear();
    // One object per tool id; the select-and-edit tool answers as id 0 and
    // as id 21, the arrow as 15 (up) and 16 (down).
    m_tools[0] = std::make_shared<CModifyTool>();
    // A separate object from the one under id 0, so the two share no instance state.
    m_tools[21] = std::make_shared<CModifyTool>();
    m_tools[1] = std::make_shared<CTrendTool>();
    m_tools[2] = std::make_shared<CVertTool>();
    m_tools[3] = std::make_shared<CHorzTool>();
    m_tools[4] = std::make_shared<CParallelTool>();
    m_tools[5] = std::make_shared<CFibRetracementTool>();
    m_tools[6] = std::make_shared<CGannTool>();
    m_tools[7] = std::make_shared<CFibArcTool>();
    m_tools[8] = std::make_shared<CFibFanTool>();
    m_tools[9] = std::make_shared<CFibSectionTool>();
    m_tools[10] = std::make_shared<CRateBlockTool>();
    m_tools[11] = std::make_shared<CLRATool>();
    m_tools[13] = std::make_shared<CInspectorTool>(TRUE);
    m_tools[12] = std::make_shared<CLineTool>();
    m_tools[14] = std::make_shared<CEraserTool>();
    m_tools[15] = std::make_shared<CArrowTool>(1);
    m_tools[16] = std::make_shared<CArrowTool>(0);
    m_tools[17] = std::make_shared<CRectTool>();
    m_tools[18] = std::make_shared<CCircleTool>();
    m_tools[19] = std::make_shared<CCommentTool>();
    m_tools[20] = std::make_shared<CTimeSectionTool>();
    for (auto& [id, tool] : m_tools) {
        // The manager is set first so that Init can already reach it. The first failing Init ends
        // the loop, and the table stays filled although some tools may not have been initialised.
        tool->SetToolMgr(this);
        if (!tool->Init()) return FALSE;
    }
    return TRUE;
}

// The shared pointer keeps the tool alive for the caller even if Create empties the table
// meanwhile. An unknown id gives null, which callers have to test.
std::shared_ptr<CTool> CToolMgr::GetTool(int id) const {
    auto it = m_tools.find(id);
    return it == m_tools.end() ? nullptr : it->second;
}

BOOL CToolMgr::SetCurrentTool(int id) {
    // Choosing the current id again does nothing, so the tool is not switched off and on.
    // Otherwise the old tool is told while m_current still holds its id, and the new one after the
    // change. The id is not checked against the table.
    if (id == m_current) return TRUE;
    if (auto old = GetCurrentTool()) old->Activate(FALSE);
    m_current = id;
    if (auto now = GetCurrentTool()) now->Activate(TRUE);
    return TRUE;
}

BOOL CToolMgr::SetDefaultTool(int id) {
    m_default = id;
    return TRUE;
}

int CToolMgr::GetCurrentToolID() const {
    auto tool = GetCurrentTool();
    // The answer is the tool's own id. 0 stands both for the select-and-edit tool and for no tool
    // at all.
    return tool ? tool->GetToolID() : 0;
}

int CToolMgr::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    auto tool = GetCurrentTool();
    if (!tool) return 0;
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN) {
        // The first held character in the table wins, so with the A and L keys both down the tool
        // is given the A.
        for (int ch : kHeldChars)
            if (IsCharHeld(ch)) {
                tool->SetHeldKey(ch);
                break;
            }
    }
    const int result = tool->OnMouseMessage(pane, msg, keyFlags, x, y);
    // Windows sends no WM_SETCURSOR while the mouse is captured, and then the cursor is left alone
    // here too. The pane takes capture only after this call returns, in ApplyToolResult.
    if (!::GetCapture()) tool->OnSetCursor(pane, HTCLIENT, msg);
    // Cleared after each message, so a key held during a click does not linger into the next move.
    tool->SetHeldKey(0);
    return result;
}

int CToolMgr::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    auto tool = GetCurrentTool();
    return tool ? tool->OnKeyMessage(pane, msg, key, repeat, flags) : 0;
}

void CToolMgr::OnCancelMode(CToolPaneBase* pane) {
    if (auto tool = GetCurrentTool()) tool->OnCancelMode(pane);
}

BOOL CToolMgr::OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg) {
    auto tool = GetCurrentTool();
    return tool ? tool->OnSetCursor(pane, hitTest, msg) : FALSE;
}

BOOL CToolMgr::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    auto tool = GetCurrentTool();
    return tool ? tool->DrawRubberBand(pane, dc, erase) : FALSE;
}

// Picks the tool by the figure's kind, not the current one. obj may be null: DrawFigures ends its
// passes 0 and 1 with such a call for kind 0.
void CToolMgr::DrawObject(int kind, CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) {
    if (auto tool = GetTool(kind)) tool->DrawObject(pane, dc, obj, clip);
}

BOOL CToolMgr::AttachPane(CToolPaneBase* pane) {
    auto tool = GetCurrentTool();
    if (!tool || !pane || !pane->GetSafeHwnd()) return FALSE;
    tool->AttachPane(pane, TRUE);
    // Runs at every left press through RouteMouseToTool, so the anchors are reset only when no
    // window was held; SetPaneAttached resets them each time.
    if (!m_pane) {
        tool->ResetAnchors();
        m_pane = pane;
    }
    return TRUE;
}

void CToolMgr::SetPaneAttached(CToolPaneBase* pane, BOOL attach) {
    auto tool = GetCurrentTool();
    if (!tool || !pane || !pane->GetSafeHwnd()) return;
    CClientDC dc(pane);
    if (attach) {
        tool->ResetAnchors();
        m_pane = pane;
    }
    tool->AttachPane(pane, attach);
    tool->DrawRubberBand(pane, &dc, !attach);
    // When detaching, the anchors are reset last, after the rubber band has been erased with them
    // still in place. m_pane is emptied whichever window it held.
    if (!attach) {
        m_pane = nullptr;
        tool->ResetAnchors();
    }
}

void CToolMgr::CancelTool(CToolPaneBase* pane) {
    SetPaneAttached(pane, FALSE);
    auto tool = GetCurrentTool();
    if (tool && pane && pane->GetSafeHwnd() && ::GetCapture() == pane->GetSafeHwnd()) tool->CancelCapture();
    // The data window tool's values go with it.
    if (tool && tool->GetToolID() == kInspector)
        if (auto* frame = dynamic_cast<IFrameTools*>(m_mainFrame)) frame->HideToolOptionBar(FALSE);
}

// A window that is not a CToolPaneBase becomes null here. The detaching is then skipped, but the
// data window's option bar is still hidden.
void CToolMgr::CancelToolOn(IPaneToolWnd* wnd) { CancelTool(dynamic_cast<CToolPaneBase*>(wnd)); }

void CToolMgr::AttachToolTo(IPaneToolWnd* wnd) { SetPaneAttached(dynamic_cast<CToolPaneBase*>(wnd), TRUE); }

// Forgets the anchors and the window without erasing a rubber band from the screen.
void CToolMgr::ClearToolState() {
    if (auto tool = GetCurrentTool()) tool->ResetAnchors();
    m_pane = nullptr;
}

int CToolMgr::OnToolKeyMessage(IPaneToolWnd* wnd, UINT msg, UINT key) {
    auto* pane = dynamic_cast<CToolPaneBase*>(wnd);
    return pane ? OnKeyMessage(pane, msg, key, 0, 0) : 0;
}

void RegisterChartToolsPaneTools() {
    // The full class is known here, so the pointer converts to its interface without a cast; null
    // stays null.
    SetPaneToolMgrLookup([](CToolMgr* mgr) -> IPaneToolMgr* { return mgr; });
}

BOOL CToolMgr::IsToolOn(CToolPaneBase* pane) {
    auto tool = GetCurrentTool();
    if (!tool || !pane) return FALSE;
    // On a page with an active pane, only that pane's chart counts. If the chart has no pane or
    // page above it, or no pane is active, the tool's own answer decides.
    if (auto* paneWnd = dynamic_cast<CPaneWnd*>(pane->GetParentWnd()))
        if (CPageViewWnd* view = paneWnd->GetPageView())
            if (CPaneWnd* active = view->GetActivePane(); active && active != paneWnd) return FALSE;
    return tool->IsAttachedTo(pane);
}

int CToolMgr::GetCurrentArea(CToolPaneBase* pane) {
    auto tool = GetCurrentTool();
    return tool ? tool->GetCurrentArea(pane) : -1;
}

void CToolMgr::UpdateValue(CToolPaneBase* pane, BOOL active, double value, int date, int time) {
    if (auto tool = GetCurrentTool()) tool->UpdateValue(pane, active, value, date, time);
}

BOOL CToolMgr::EndUpdate(CToolPaneBase* pane, BOOL flag) {
    auto tool = GetCurrentTool();
    return tool ? tool->EndUpdate(pane, flag) : FALSE;
}

void CToolMgr::TrackCursorOnActivePage() {
    auto tool = GetCurrentTool();
    auto* frame = dynamic_cast<IFramePages*>(m_mainFrame);
    CWnd* active = frame ? frame->GetActiveViewWnd() : nullptr;
    if (!tool || !active || !active->GetSafeHwnd()) return;
    // The active view is the page view or the view window that holds it.
    CPageViewWnd* page = dynamic_cast<CPageViewWnd*>(active);
    // Only direct children are looked at, in Z order, and the first page view ends the search.
    // FromHandlePermanent returns null for windows without a lasting CWnd and makes no temporary
    // one.
    for (HWND child = ::GetWindow(active->GetSafeHwnd(), GW_CHILD); !page && child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        page = dynamic_cast<CPageViewWnd*>(CWnd::FromHandlePermanent(child));
    CPaneWnd* pane = page && page->GetSafeHwnd() ? page->GetActivePane() : nullptr;
    auto* chart = pane && pane->GetSafeHwnd() ? dynamic_cast<CToolPaneBase*>(pane->GetToolWnd()) : nullptr;
    // A chart in the middle of tracking gets its moves through its own mouse messages.
    if (!chart || !chart->GetSafeHwnd() || chart->IsToolTracking()) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    chart->ScreenToClient(&cursor);
    tool->TrackCursor(chart, &cursor);
}

void CToolMgr::OnPaneDestroyed(CToolPaneBase* pane) {
    // Called from CToolPaneBase::OnDestroy. Each tool is told, not just the current one, since one
    // used earlier may still refer to the window.
    if (m_pane == pane) m_pane = nullptr;
    // Tools that keep a window of their own (the inspected chart, the
    // selection, the comment being edited) forget it too.
    for (auto& [id, tool] : m_tools)
        if (tool) tool->OnPaneGone(pane);
}
