// CToolPaneBase: routing of a chart window's input to the drawing tools and
// the drawing of the figures kept in its pane record.
#include "chart/toolpanebase.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/fontmgr.h"
#include "pages/view/frametools.h"
#include "chart/tool.h"
#include "chart/toolmgr.h"
#include "chart/toolpendlg.h"
#include "zirevu/dbchecker.h"
#include "pages/records/panerecord.h"
#include "pages/modes/charttoolsettings.h"
#include "pages/modes/modedata.h"
#include "pages/view/pagedocument.h"
#include "pages/view/panewnd.h"
#include "pages/view/pageviewwnd.h"
#include "win32/afxext.h"
#include "win32/wnddc.h"

#include <cstring>
#include <string>
#include <vector>

// Gives a chart window its link to the drawing tools. Mouse and key messages go through the route
// methods to the tool manager, the current tool answers with a code, and ApplyToolResult turns
// that into mouse capture and m_tracking; what the tool does not take mostly goes on to Default.
// The manager is looked up afresh on each call, so it may be absent and is tested each time.
// Figures live in the pane record's list, are drawn in three passes and erased by position, and an
// erasure is broadcast so that other windows with the same data key redraw.
IMPLEMENT_DYNCREATE(CToolPaneBase, CWnd)

BEGIN_MESSAGE_MAP(CToolPaneBase, CWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_DESTROY()
    ON_MESSAGE(kToolTargetMsg, OnToolTarget)
    ON_MESSAGE(kToolObjectsChangedMsg, OnToolObjectsChanged)
    ON_COMMAND(kToolLineColourCmd, OnToolLineColour)
    ON_COMMAND(kToolLineStyleCmd, OnToolLineStyle)
END_MESSAGE_MAP()

namespace {

// The first three comma-separated fields, lower case.
std::string KeyHead(const char* key) {
    // The first two rounds step past their comma and the third stops on it, so the cut falls
    // before the third comma: "A,B,C,D" gives "a,b,c". A key with fewer than three commas is kept
    // whole, so "A,B,C" matches it. Null counts as an empty key.
    std::string k = key ? key : "";
    size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) {
        at = k.find(',', at);
        if (at != std::string::npos && i < 2) ++at;
    }
    if (at != std::string::npos) k.resize(at);
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// Kinds with their own drawing pass (rectangles and circles).
bool IsShapeKind(int kind) { return kind == 17 || kind == 18; }

} // namespace

bool ToolKeysMatch(const char* a, const char* b) { return KeyHead(a) == KeyHead(b); }

CToolPaneBase::CToolPaneBase() = default;

CToolPaneBase::~CToolPaneBase() = default;

void CToolPaneBase::OnDestroy() {
    // Windows of a page are destroyed with it while the manager may still
    // hold one as the window its tool works on.
    if (CToolMgr* mgr = GetToolMgr()) mgr->OnPaneDestroyed(this);
    CWnd::OnDestroy();
}

// Null until the window exists and whenever its parent is not a CPaneWnd, so each caller has to
// test the result.
CPaneRecord* CToolPaneBase::GetPaneData() {
    CWnd* parent = GetParentWnd();
    if (auto* pane = dynamic_cast<CPaneWnd*>(parent)) return pane->GetPaneRecord();
    return nullptr;
}

CColorSet* CToolPaneBase::GetToolColorSet() { return GetColorSetOfWnd(this); }

int CToolPaneBase::GetKLineBarWidth() {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParentWnd());
    auto* settings = pane ? dynamic_cast<IChartToolSettings*>(pane->GetModeData(10)) : nullptr;
    return settings ? settings->GetToolBarWidth() : 0;
}

int CToolPaneBase::PrepareValueFormat(CFontSet* fonts) {
    if (!fonts) return 0;
    // Changes the font set that was passed in, and the size stays set after the call. The value
    // returned is the size the set then reports.
    fonts->SetSize(10);
    return fonts->GetSize();
}

CWnd* CToolPaneBase::GetParentWnd() {
    return GetSafeHwnd() ? GetParent() : nullptr;
}

CToolMgr* CToolPaneBase::GetToolMgr() {
    // The pane's page view has the tools; without one (or without tools
    // there) the main frame above: the pane's main frame is this window's,
    // so it is looked for once.
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParentWnd()))
        if (CPageViewWnd* view = pane->GetPageView())
            if (CToolMgr* mgr = view->GetToolMgr()) return mgr;
    if (auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(GetSafeHwnd() ? this : nullptr)))
        return frame->GetToolMgr();
    return nullptr;
}

// TRUE only for the active pane of a page view in the frame's active view. CanUseTool depends on
// it, so a window in the background takes no new tool input.
BOOL CToolPaneBase::IsOnActivePage() {
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    if (!frame) return FALSE;
    // A web or module document holds no page: its windows are on none.
    IPageDocument* doc = PageDocumentOf(frame->GetActivePageDocument());
    if (!doc || !doc->GetPageInfo()) return FALSE;
    auto* pane = dynamic_cast<CPaneWnd*>(GetParentWnd());
    if (!pane || !pane->GetSafeHwnd()) return FALSE;
    // The frame's active view holds the page view (a split page holds two);
    // the page counts when it is that view or lies inside it.
    CPageViewWnd* page = pane->GetPageView();
    CWnd* active = frame->GetActiveViewWnd();
    if (!page || !page->GetSafeHwnd() || !active || !active->GetSafeHwnd()) return FALSE;
    if (page != active && !::IsChild(active->GetSafeHwnd(), page->GetSafeHwnd())) return FALSE;
    return page->GetActivePane() == pane ? TRUE : FALSE;
}

BOOL CToolPaneBase::CanUseTool(int toolId) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return FALSE;
    // -1 stands for the current tool; other values are looked up by id.
    std::shared_ptr<CTool> tool = toolId == -1 ? mgr->GetCurrentTool() : mgr->GetTool(toolId);
    if (!tool || !IsOnActivePage()) return FALSE;
    const int t = tool->GetToolFlags();
    const int p = GetSupportedToolFlags();
    // Each of these three bits is demanded of the window only when it is the sole one set in the
    // tool. A tool with 0x1000 needs a window with 0x1000; one with both 0x1000 and 0x2000 gives
    // 0x3000, which matches none of the tests.
    const int c = t & 0x3400;
    if (c == 0x1000 && !(p & 0x1000)) return FALSE;
    if (c == 0x2000 && !(p & 0x2000)) return FALSE;
    if (c == 0x400 && !(p & 0x400)) return FALSE;
    // In the low byte the tool has to cover every bit the window has. Window 0x03 with tool 0x01
    // leaves 0x02 and is refused; window 0x01 with tool 0x03 leaves 0 and passes.
    return (p & ~t & 0xFF) == 0;
}

void CToolPaneBase::CancelTool() {
    // The manager goes first because its CancelTool ends the tool's capture only if this window
    // still holds the mouse; releasing it earlier would skip that step.
    if (CToolMgr* mgr = GetToolMgr()) mgr->CancelTool(this);
    if (GetSafeHwnd() && GetCapture() == this) ReleaseCapture();
    m_tracking = FALSE;
}

BOOL CToolPaneBase::AttachTool() {
    CToolMgr* mgr = GetToolMgr();
    return mgr ? mgr->AttachPane(this) : FALSE;
}

void CToolPaneBase::AttachIfUsable(BOOL attach) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    std::shared_ptr<CTool> tool = mgr->GetCurrentTool();
    // A looser test than CanUseTool: one shared flag bit is enough, and the window need not be on
    // the active page.
    if (tool && (tool->GetToolFlags() & GetSupportedToolFlags()) != 0) mgr->SetPaneAttached(this, attach);
}

int CToolPaneBase::GetToolArea() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return -1;
    const int area = mgr->GetCurrentArea(this);
    // When the tool names no area, the first one that can report its data is used. If there is
    // none either, the negative value goes back to the caller.
    if (area >= 0) return area;
    ChartAreaInfo info;
    for (int i = 0; i < GetAreaCount(); ++i)
        if (GetAreaInfo(i, &info)) return i;
    return area;
}

void CToolPaneBase::UpdateToolValue(BOOL active, int, double value, int date, int time) {
    if (CToolMgr* mgr = GetToolMgr()) mgr->UpdateValue(this, active, value, date, time);
}

BOOL CToolPaneBase::EndToolUpdate(BOOL flag) {
    CToolMgr* mgr = GetToolMgr();
    return mgr ? mgr->EndUpdate(this, flag) : FALSE;
}

void CToolPaneBase::RefreshInspectorBar() {
    CToolMgr* mgr = GetToolMgr();
    std::shared_ptr<CTool> tool = mgr ? mgr->GetCurrentTool() : nullptr;
    if (!tool || tool->GetToolID() != CToolMgr::kInspector) return;
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(this));
    CControlBar* bar = frame ? frame->GetToolOptionBar() : nullptr;
    if (!bar || !bar->GetSafeHwnd()) return;
    bar->Invalidate(TRUE);
    // Invalidate only marks the bar; UpdateWindow paints it at once, so the tool hears of the
    // shown bar after its repaint.
    bar->UpdateWindow();
    if (bar->IsWindowVisible()) tool->OnOptionBarShown(this);
}

void CToolPaneBase::BroadcastObjectsChanged(const char* key) {
    CWnd* frame = GetMainFrameOfWnd(this);
    if (!frame || !frame->GetSafeHwnd()) return;
    // The message is sent, not posted, so the key's text has only to live until this call returns.
    // The sender goes along in lParam so that it can skip its own message.
    frame->SendMessageToDescendants(kToolObjectsChangedMsg, reinterpret_cast<WPARAM>(key ? key : ""),
                                    reinterpret_cast<LPARAM>(this), TRUE, TRUE);
}

// The return value says whether the message was taken; for an unknown code it is FALSE, and the
// handlers then call Default.
BOOL CToolPaneBase::ApplyToolResult(int code) {
    switch (code) {
    case kToolStartTracking:
        // The flag keeps a repeated start code from capturing the mouse again.
        if (!m_tracking) {
            SetCapture();
            m_tracking = TRUE;
        }
        return TRUE;
    case kToolConsumed: return TRUE;
    case kToolEndTracking:
        // Capture that has passed to another window is not taken from it, but tracking ends here
        // in either case.
        if (GetCapture() == this) ReleaseCapture();
        m_tracking = FALSE;
        return TRUE;
    default: return FALSE;
    }
}

BOOL CToolPaneBase::OnToolMouse(UINT msg, UINT keyFlags, int x, int y) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return FALSE;
    // While tracking, messages reach the tool even if the window no longer passes CanUseTool;
    // otherwise a drag begun here could never receive its button-up.
    if (m_tracking || CanUseTool(-1)) return ApplyToolResult(mgr->OnMouseMessage(this, msg, keyFlags, x, y));
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
}

BOOL CToolPaneBase::RouteMouseToTool(UINT msg, UINT keyFlags, POINT pt) {
    // The window is attached before the tool sees a left press. Moves, releases and right clicks
    // attach nothing.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) AttachTool();
    return OnToolMouse(msg, keyFlags, pt.x, pt.y);
}

BOOL CToolPaneBase::RouteKeyToTool(UINT msg, UINT key, UINT repeat, UINT flags) {
    CToolMgr* mgr = GetToolMgr();
    // Keys need the tool to be attached to this window already; unlike a click, a key cannot bring
    // it here.
    if (!mgr || !mgr->IsToolOn(this)) return FALSE;
    AttachTool();
    if (CanUseTool(-1) || m_tracking) {
        const int code = mgr->OnKeyMessage(this, msg, key, repeat, flags);
        // During tracking a key counts as taken even if the tool refused it, so it does not get to
        // Default in the middle of a drag.
        return ApplyToolResult(code) || m_tracking;
    }
    // A tool other than the select one is current but cannot be used here: Backspace, Enter and
    // Space are swallowed, and other keys go on to Default.
    if (mgr->GetCurrentToolID() != 0) return key == 8 || key == 13 || key == 32;
    return FALSE;
}

BOOL CToolPaneBase::RouteKeyDownToTool(UINT key, UINT repeat, UINT flags) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return FALSE;
    if (mgr->IsToolOn(this)) AttachTool();
    return RouteKeyToTool(WM_KEYDOWN, key, repeat, flags);
}

// Ends capture and tracking but, unlike CancelTool, does not ask the manager to detach the window
// from the tool.
void CToolPaneBase::CancelToolMode() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    mgr->OnCancelMode(this);
    if (GetCapture() == this) ReleaseCapture();
    m_tracking = FALSE;
}

// ---- message handlers ----------------------------------------------------------------------------

int CToolPaneBase::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs) == -1 ? -1 : 0; }

void CToolPaneBase::OnLButtonDown(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_LBUTTONDOWN, flags, point)) Default();
}
void CToolPaneBase::OnLButtonDblClk(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_LBUTTONDBLCLK, flags, point)) Default();
}
void CToolPaneBase::OnLButtonUp(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_LBUTTONUP, flags, point)) Default();
}
void CToolPaneBase::OnRButtonDown(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_RBUTTONDOWN, flags, point)) Default();
}
void CToolPaneBase::OnRButtonDblClk(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_RBUTTONDBLCLK, flags, point)) Default();
}
void CToolPaneBase::OnRButtonUp(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_RBUTTONUP, flags, point)) Default();
}
void CToolPaneBase::OnMouseMove(UINT flags, CPoint point) {
    if (!RouteMouseToTool(WM_MOUSEMOVE, flags, point)) Default();
}
void CToolPaneBase::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!RouteKeyDownToTool(key, repeat, flags)) Default();
}
void CToolPaneBase::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (!RouteKeyToTool(WM_KEYUP, key, repeat, flags)) Default();
}
void CToolPaneBase::OnChar(UINT key, UINT repeat, UINT flags) {
    if (RouteKeyToTool(WM_CHAR, key, repeat, flags)) return;
    // With a real tool current, characters the tool did not take are
    // swallowed.
    CToolMgr* mgr = GetToolMgr();
    // 0 is the select-and-edit tool or none; only then does the character travel on.
    if (mgr && mgr->GetCurrentToolID() == 0) Default();
}
BOOL CToolPaneBase::OnSetCursor(CWnd*, UINT hitTest, UINT message) {
    CToolMgr* mgr = GetToolMgr();
    // When no tool is usable the message ends here without Default; the arrow is set by
    // OnToolMouse at the next mouse message.
    if (mgr && CanUseTool(-1)) return mgr->OnSetCursor(this, hitTest, message);
    return FALSE;
}
void CToolPaneBase::OnContextMenu(CWnd*, CPoint) {
    // No context menu opens while the mouse is being tracked.
    if (!m_tracking) Default();
}
void CToolPaneBase::OnCancelMode() { CancelToolMode(); }

LRESULT CToolPaneBase::OnToolTarget(WPARAM, LPARAM lParam) {
    CToolMgr* mgr = GetToolMgr();
    // The window named is a pane whose focused chart is the new target (or
    // that chart itself).
    CWnd* target = reinterpret_cast<CWnd*>(lParam);
    if (auto* pane = dynamic_cast<CPaneWnd*>(target)) target = pane->GetToolWnd();
    if (mgr && target && GetSafeHwnd() && target->GetSafeHwnd() == GetSafeHwnd()) {
        // Only the chart that is the new target acts. If the current tool does not suit it, the
        // choice falls back to tool 0; a suitable tool stays.
        const int id = mgr->GetCurrentToolID();
        if (id != 0 && !CanUseTool(id)) mgr->SetCurrentTool(0);
    }
    return 1;
}

LRESULT CToolPaneBase::OnToolObjectsChanged(WPARAM wParam, LPARAM lParam) {
    CPaneRecord* record = GetPaneData();
    const char* key = reinterpret_cast<const char*>(wParam);
    // The window that made the change is skipped, as it sent the message itself.
    if (!record || !key || reinterpret_cast<CWnd*>(lParam) == this) return 0;
    CString mine;
    record->GetToolDataKey(mine);
    // Windows with another data key ignore the message; letter case does not matter.
    if (mine.CompareNoCase(key) != 0) return 0;
    record->SetToolKey(mine);
    Invalidate(FALSE);
    return 0;
}

// ---- figures -------------------------------------------------------------------------------------

int CToolPaneBase::EraseObjectsAt(int area, POINT pt, BOOL all, BOOL allOfKey) {
    // Works in two steps: collect the positions of the figures to erase, then remove them in one
    // call. Removing inside the loop would shift the later positions and disturb the list being
    // walked. "all" takes every figure, "allOfKey" those with the area's key, and otherwise only
    // figures hit at pt go.
    CString areaKey;
    CPaneRecord* record = GetPaneData();
    CToolMgr* mgr = GetToolMgr();
    if (!GetAreaKey(area, &areaKey) || !record || !mgr) return 0;
    CString normal = areaKey;
    NormaliseKey(&normal);
    std::vector<int> marked;
    int position = 0;
    for (ToolDrawObject& obj : *record->GetToolList()) {
        // Counted before any continue, so skipped figures still use up a position. If the second
        // and fourth of five figures are hit, marked holds 1 and 3.
        const int at = position++;
        std::shared_ptr<CTool> tool = mgr->GetTool(obj.kind);
        // A figure whose kind has no tool cannot be hit-tested, so it is removed by any erase that
        // gets this far, wherever the click was.
        if (!tool) {
            marked.push_back(at);
            continue;
        }
        // The hit test works on a copy, so neither it nor the key change below touches the stored
        // figure.
        ToolDrawObject probe = obj;
        if (all) {
            POINT none{-1, -1};
            // The result is ignored: the figure is marked whether or not the point hits it.
            tool->HitTest(this, &none, &probe, TRUE, FALSE);
            marked.push_back(at);
            continue;
        }
        // Stored keys are compared with the normalised key, but the tool is given the area's key
        // as it stands.
        if (probe.key.CompareNoCase(normal) == 0) {
            probe.key = areaKey;
            if (allOfKey) {
                marked.push_back(at);
                continue;
            }
        } else if (!probe.allSymbols) {
            continue;
        }
        // A fresh copy for each figure, since HitTest receives a pointer it could write through.
        POINT p = pt;
        if (tool->HitTest(this, &p, &probe, FALSE, TRUE)) {
            marked.push_back(at);
            if (probe.allSymbols) Invalidate(TRUE);
        }
    }
    if (marked.empty()) return 0;
    int removed = 0;
    try {
        removed = record->RemoveTools(marked.data(), static_cast<int>(marked.size()));
    } catch (...) {
        // If the removal throws, nothing is announced and the caller is told that no figure went.
        return 0;
    }
    // The area's own notice is left out when a whole key is cleared; the broadcast to the other
    // windows goes out in both cases.
    if (!allOfKey) OnToolObjectChanged(area, areaKey);
    CString dataKey;
    record->GetToolDataKey(dataKey);
    BroadcastObjectsChanged(dataKey);
    return removed;
}

// Pass 0 draws ordinary figures, pass 1 rectangles and circles, pass 2 those meant for all
// symbols. The passes do not overlap, so a window needs all three to show everything, and their
// order decides what lies on top.
void CToolPaneBase::DrawFigures(CDC* dc, int frequency, const char* key, CRgn* clip, int pass) {
    CPaneRecord* record = GetPaneData();
    CToolMgr* mgr = GetToolMgr();
    if (!dc || !record || !mgr) return;
    CString normal = key ? key : "";
    if (pass == 2) NormaliseKey(&normal);
    for (ToolDrawObject& obj : *record->GetToolList()) {
        if (obj.frequency != frequency) continue;
        if (pass == 2) {
            if (!obj.allSymbols) continue;
            // The normalised key "2" lets through all-symbol figures of any key, as long as the
            // frequency matches.
            if (obj.key.CompareNoCase(normal) != 0 && normal != "2") continue;
        } else {
            if (obj.allSymbols || IsShapeKind(obj.kind) != (pass == 1)) continue;
            // Only the first three key fields count here, so keys that differ after the third
            // comma share their figures.
            if (!ToolKeysMatch(obj.key, key)) continue;
        }
        // A figure without its colour yet takes its kind's default.
        if (obj.kind != 15 && obj.kind != 16 && obj.kind != 19 && obj.pen.line == static_cast<COLORREF>(-1)) {
            if (auto* base = dynamic_cast<CBaseTool*>(mgr->GetTool(obj.kind).get())) {
                // Kind 1 asks for colour 269 and kind 12 for 280. The result is written to the
                // stored figure, not to the copy below, so a colour found once is not looked up
                // again at the next paint.
                if (obj.kind >= 1 && obj.kind <= 12) obj.pen.line = base->GetColor(this, 268 + obj.kind);
                else if (obj.kind == 17) obj.pen.line = base->GetColor(this, 288), obj.pen.fill = base->GetColor(this, 292);
                else if (obj.kind == 18) obj.pen.line = base->GetColor(this, 289), obj.pen.fill = base->GetColor(this, 291);
            }
        }
        ToolDrawObject copy = obj;
        // The tool sees the key being drawn, while the record keeps the figure's own.
        copy.key = key ? key : "";
        mgr->DrawObject(copy.kind, this, dc, &copy, clip);
    }
    // Tool 0 is called once more after the figures, without one, so its DrawObject has to accept
    // null.
    if (pass != 2) mgr->DrawObject(0, this, dc, nullptr, clip);
}

void CToolPaneBase::DrawToolObjects(CDC* dc, int frequency, const char* key, CRgn* clip) {
    DrawFigures(dc, frequency, key, clip, 0);
}
void CToolPaneBase::DrawShapeObjects(CDC* dc, int frequency, const char* key, CRgn* clip) {
    DrawFigures(dc, frequency, key, clip, 1);
}
void CToolPaneBase::DrawAllSymbolObjects(CDC* dc, int frequency, const char* key, CRgn* clip) {
    DrawFigures(dc, frequency, key, clip, 2);
}

// ---- pen of the selected figure ------------------------------------------------------------------

CTool* CToolPaneBase::SelectedFigurePen(ToolPen* pen, int* kind) {
    CToolMgr* mgr = GetToolMgr();
    // Only the select tool has a selected figure to offer; with any other tool current the pen
    // commands do nothing.
    if (!mgr || mgr->GetCurrentToolID() != CToolMgr::kModify) return nullptr;
    std::shared_ptr<CTool> tool = mgr->GetCurrentTool();
    if (!tool || !tool->GetSelectedPen(this, pen, kind)) return nullptr;
    // The raw pointer is valid because the manager's table still holds the tool. Both callers keep
    // it across a modal dialog, so the table must not be rebuilt while one is open.
    return tool.get();
}

void CToolPaneBase::OnToolLineColour() {
    ToolPen pen;
    int kind = 0;
    CTool* tool = SelectedFigurePen(&pen, &kind);
    if (!tool) return;
    CSingleDBChecker gate;   // one such dialog at a time
    if (!gate.Check(this)) return;
    const COLORREF defLine = tool->GetKindLineColor(this, kind);
    const COLORREF defFill = tool->GetKindFillColor(this, kind);
    // A colour not given yet shows as the kind's own.
    if (pen.line == CTool::CLR_INVALID_PEN && defLine != CTool::CLR_INVALID_PEN) pen.line = defLine;
    if (pen.fill == CTool::CLR_INVALID_PEN && defFill != CTool::CLR_INVALID_PEN) pen.fill = defFill;
    CToolColorDlg dlg(this);
    dlg.SetPenColours(&pen);
    dlg.SetDefaultColours(defLine, defFill);
    // Filling applies to rectangles (17) and circles (18) only.
    dlg.EnableFill(kind == 17 || kind == 18);
    // On cancel the function returns before SetSelectedPen, so the figure keeps its pen.
    if (dlg.DoModal() != IDOK) return;
    dlg.GetPenColours(&pen);
    tool->SetSelectedPen(this, pen);
}

void CToolPaneBase::OnToolLineStyle() {
    ToolPen pen;
    int kind = 0;
    CTool* tool = SelectedFigurePen(&pen, &kind);
    if (!tool) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    CToolLineDlg dlg(this);
    // The dialog starts from the selected figure's present pen, and the figure changes only after
    // OK.
    dlg.SetPen(&pen);
    if (dlg.DoModal() != IDOK) return;
    dlg.GetPen(&pen);
    tool->SetSelectedPen(this, pen);
}
