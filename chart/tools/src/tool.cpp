// CTool and CBaseTool: the tool interface and the machinery the tools share.
#include "chart/tool.h"

#include "common/base/appwnd.h"
#include "chart/toolgeom.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "common/paint/colorset.h"
#include "pages/records/panerecord.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns mouse and key messages on a chart pane into figures such as lines and marks, and keeps a
// cross-hair tracker in step with the cursor. Messages go through the two-point or one-point
// handlers to TrackTo, which calls MapPoint to turn a pixel into a chart point, moves the
// cross-hair and fills an anchor of m_obj; CommitObject then stores a copy in the pane's record.
// Key handlers reuse the mouse path by moving the real cursor. Tracker and rubber-band drawing is
// undone by repeating it with the same coordinates, so m_ptLast and the caller's points must match
// what is on screen. MapPoint also sets m_nArea and m_nFrequency, so code that reads them has to
// run after a successful mapping.
IMPLEMENT_DYNAMIC(CTool, CObject)
IMPLEMENT_DYNAMIC(CBaseTool, CTool)

namespace {

// TrackTo sends this pair to the main frame when the cursor has no chart point, so the status bar
// drops the last point's text.
constexpr UINT kSetMessageString = 0x0362;
constexpr WPARAM kIdleMessage = 0xE001;

// Exact pixel equality: MapPoint relies on it to decide whether a stored chart point still belongs
// to the pixel it is given.
bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

// Checks the window handle as well as the pointer, because a CWnd object can exist without a
// window.
bool Live(CWnd* w) { return w && ::IsWindow(w->GetSafeHwnd()); }

} // namespace

// ---- CTool -------------------------------------------------------------------------------------

CTool::CTool() : m_ptFirst(ToolNoPoint()), m_ptSecond(ToolNoPoint()), m_ptLast(ToolNoPoint()) {}
CTool::~CTool() = default;

// The defaults handle nothing: 0 or FALSE leaves the message to the caller, and a derived tool
// overrides what it needs.
int CTool::OnMouseMessage(CToolPaneBase*, UINT, UINT, int, int) { return 0; }
int CTool::OnKeyMessage(CToolPaneBase*, UINT, UINT, UINT, UINT) { return 0; }
BOOL CTool::OnSetCursor(CToolPaneBase*, UINT, UINT) { return FALSE; }
BOOL CTool::DrawRubberBand(CToolPaneBase*, CDC*, BOOL) { return FALSE; }
void CTool::DrawObject(CToolPaneBase*, CDC*, ToolDrawObject*, CRgn*) {}
BOOL CTool::HitTest(CToolPaneBase*, POINT*, ToolDrawObject*, BOOL, BOOL) { return FALSE; }

// A null pane is never attached, since the manager's own pane must be non-null before it is
// compared.
BOOL CTool::IsAttachedTo(CToolPaneBase* pane) {
    return m_pToolMgr && m_pToolMgr->GetToolPane() && m_pToolMgr->GetToolPane() == pane;
}

// The tool keeps no pane pointer of its own here; the manager holds it, so without a manager there
// is no pane and SetToolPane does nothing.
CToolPaneBase* CTool::GetToolPane() const { return m_pToolMgr ? m_pToolMgr->GetToolPane() : nullptr; }
void CTool::SetToolPane(CToolPaneBase* pane) {
    if (m_pToolMgr) m_pToolMgr->SetToolPane(pane);
}
CWnd* CTool::GetMainFrame() const { return m_pToolMgr ? m_pToolMgr->GetMainFrame() : nullptr; }

// Clears the pixels but not m_tpFirst and m_tpSecond. That is enough to make MapPoint compute
// afresh, because it reuses a stored chart point only when its pixel matches.
void CTool::ResetAnchors() {
    m_ptFirst = ToolNoPoint();
    m_ptSecond = ToolNoPoint();
}

// ---- CBaseTool -----------------------------------------------------------------------------------

CBaseTool::CBaseTool() : m_ptSnap(ToolNoPoint()) { m_bTrackDrag = FALSE; }

BOOL CBaseTool::Init() {
    m_bTrackDrag = FALSE;
    m_bSnapped = FALSE;
    m_ptSnap = ToolNoPoint();
    return TRUE;
}

// Falls back to white when there is no pane or the pane has no colour set, so callers can use the
// result unchecked.
COLORREF CBaseTool::GetColor(CToolPaneBase* pane, int index) {
    CColorSet* colors = pane ? pane->GetToolColorSet() : nullptr;
    return colors ? colors->GetColor(index) : RGB(255, 255, 255);
}

// Kinds 1 to 12 take consecutive entries, so kind 1 reads 269 and kind 12 reads 280. CommitObject
// repeats these index numbers, so a change here has to be made there too.
COLORREF CBaseTool::GetKindLineColor(CToolPaneBase* pane, int kind) {
    if (kind >= 1 && kind <= 12) return GetColor(pane, 268 + kind);
    if (kind == 17) return GetColor(pane, 288);
    if (kind == 18) return GetColor(pane, 289);
    return CLR_INVALID_PEN;
}

// The fill entries run the opposite way to the line entries: kind 17 has the higher index here and
// the lower one there. Other kinds yield CLR_INVALID_PEN.
COLORREF CBaseTool::GetKindFillColor(CToolPaneBase* pane, int kind) {
    if (kind == 17) return GetColor(pane, 292);
    if (kind == 18) return GetColor(pane, 291);
    return CLR_INVALID_PEN;
}

// Draws nothing by default. The mouse handlers take a temporary segment away by repeating the call
// with the old points, so an override must draw it in a way that a second identical call undoes.
BOOL CBaseTool::DrawSegment(CToolPaneBase*, ToolDrawObject*, CDC*, int, int, int, int, const RECT*, BOOL, BOOL) {
    return TRUE;
}

// Acts only when the tool is switched off, to take its cross-hair and status text away.
void CBaseTool::Activate(BOOL on) {
    if (on || GetToolID() == 0) return;
    CToolPaneBase* pane = GetToolPane();
    if (!Live(pane)) return;
    // Pending paint goes first: painting may put the cross-hair back at m_ptLast, and TrackTo
    // removes it by drawing over it once more.
    pane->UpdateWindow();
    POINT out;
    // The no-position pair makes TrackTo erase the old cross-hair, forget m_ptLast and draw no new
    // one.
    TrackTo(kToolNoPos, kToolNoPos, &out, nullptr, FALSE, FALSE);
}

// Matters only on attaching. Forgetting m_ptLast means the next TrackTo has no old cross-hair to
// take away.
void CBaseTool::AttachPane(CToolPaneBase* pane, BOOL attach) {
    if (!attach || !pane) return;
    m_ptLast = ToolNoPoint();
    // A press attaches the tool first: the erase pass of a cancelled figure
    // is over, and the new figure may start without waiting for a repaint.
    m_bErase = FALSE;
}

// Does the same clean-up as switching the tool off, but leaves the tool active; it returns TRUE
// even when there was no window to update.
BOOL CBaseTool::Refresh() {
    CToolPaneBase* pane = GetToolPane();
    if (GetToolID() != 0 && Live(pane)) {
        pane->UpdateWindow();
        POINT out;
        TrackTo(kToolNoPos, kToolNoPos, &out, nullptr, FALSE, FALSE);
    }
    return TRUE;
}

BOOL CBaseTool::EndUpdate(CToolPaneBase* pane, BOOL) {
    if (!pane) return FALSE;
    // SendMessage returns only after the pane has handled the cancel, so the capture test below
    // sees the state after it and releases only what the pane still holds.
    pane->SendMessage(WM_CANCELMODE);
    if (::GetCapture() == pane->GetSafeHwnd()) ::ReleaseCapture();
    return TRUE;
}

// Works on a copy, so changes to m_obj don't touch the caller's object. A null object keeps the
// present m_obj.
void CBaseTool::BeginEdit(CToolPaneBase* pane, ToolDrawObject* obj) {
    SetToolPane(pane);
    if (obj) m_obj = *obj;
}

// m_bCrossHairOff goes up when a figure is finished and down at the next press, so a finished
// figure's cross-hair is no longer moved.
BOOL CBaseTool::CrossHairApplies(CToolPaneBase* pane) const {
    return m_bTrackDrag && pane && pane->IsToolTracking() && !m_bCrossHairOff;
}

// ---- point mapping -------------------------------------------------------------------------------

BOOL CBaseTool::TrySnap(int mode, UINT msg, UINT key, BOOL lettersNeedCtrl, ToolPoint* tp, CToolPaneBase* pane,
                        POINT pt) {
    // Modes 2, 3 and 4 stand for high, low and close: mode - 1 is the index into the open, high,
    // low, close array. A matching key arms a mode; Space or Enter confirms the mode already
    // armed.
    if (!tp || IsArrowKey(key)) return FALSE;
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // With lettersNeedCtrl set, the letters count only while Ctrl is down; the punctuation keys
    // arm the mode either way.
    const bool letters = !lettersNeedCtrl || ctrl;
    const int ch = static_cast<int>(key);
    bool arms = false;
    switch (mode) {
    case 2: arms = ch == '!' || ch == ']' || (letters && (ch == 'Q' || ch == 'q')); break;
    case 3: arms = ch == '"' || ch == '\'' || (letters && (ch == 'A' || ch == 'a')); break;
    case 4: arms = ch == '[' || (letters && (ch == 'W' || ch == 'w')); break;
    default: return FALSE;
    }
    // Arming changes m_nSnapMode at once, even for a caller that is only asking; IsSnapKey
    // therefore saves and restores it.
    if (arms) {
        m_nSnapMode = mode;
        return TRUE;
    }
    if ((ch == ' ' || ch == '\r') && m_nSnapMode == mode && msg != WM_MOUSEMOVE) {
        // Enter or Space confirm an armed price when the value already lies
        // nearest to it.
        const int prices[4] = {tp->open, tp->high, tp->low, tp->close};
        // Example with open 10, high 20, low 5, close 15 and value 19: the distances are 9, 1, 14
        // and 4, so best is 1 and only mode 2 is confirmed. On a tie the earlier price wins,
        // because the comparison is strict.
        const long long v = std::llround(tp->value);
        int best = 0;
        for (int i = 1; i < 4; ++i)
            if (std::llabs(prices[i] - v) < std::llabs(prices[best] - v)) best = i;
        if (best != mode - 1) return FALSE;
        // The armed mode is used up here, even if the column test below then fails.
        m_nSnapMode = 0;
        POINT back;
        ToolPoint probe = *tp;
        probe.value = prices[mode - 1];
        // The snapped price must map back to the same pixel column, so a confirmation can't shift
        // the point to another bar.
        return pane && pane->ToolPointToPoint(m_nArea, &probe, &back) && back.x == pt.x;
    }
    return FALSE;
}

// Tells whether a key would snap, without leaving a trace: TrySnap runs on a copy of the point and
// the mode is put back afterwards.
BOOL CBaseTool::IsSnapKey(CToolPaneBase* pane, UINT msg, UINT ch) {
    if (msg == WM_KEYDOWN && (ch == VK_UP || ch == VK_DOWN)) return TRUE;
    // Snapping to prices exists only in area 0, the same limit as in MapPoint.
    if (m_nArea != 0 || !pane) return FALSE;
    ToolPoint probe = m_tpFirst;
    const int saved = m_nSnapMode;
    bool any = false;
    for (int mode = 2; mode <= 4 && !any; ++mode) any = TrySnap(mode, msg, ch, FALSE, &probe, pane, m_ptFirst);
    m_nSnapMode = saved;
    return any;
}

// Converts a client pixel to a chart point and remembers the result. It may rewrite *pt, and it
// updates m_nArea, m_nFrequency and the first and second points, so calling it is not a plain
// query. Most failures clear the stored pixels.
BOOL CBaseTool::MapPoint(CToolPaneBase* pane, POINT* pt, ToolPoint* out, BOOL* outside, UINT msg, UINT key,
                         UINT, UINT) {
    if (!pane || !pt) return FALSE;
    const int saved = m_nArea;
    const BOOL tracking = pane->IsToolTracking();
    ChartAreaInfo info;
    int area = pane->HitTestArea(pt, &info, FALSE);
    if (tracking) {
        // A figure stays in the area it began in; the data window tool
        // follows the cursor's height into another.
        area = std::max(m_nArea, 0);
        if (GetToolID() == 13)
            if (const int byY = pane->HitTestArea(pt, &info, TRUE); byY >= 0) area = byY;
    }
    // Reached only when no figure is being drawn, since tracking raises the area to at least 0.
    if (area < 0) {
        m_nArea = saved;
        ResetAnchors();
        return FALSE;
    }
    m_nArea = area;
    m_bWasInArea = TRUE;
    if (GetToolID() == 13) {
        // This key is the area's string and hides the key-code parameter inside the block.
        CString key;
        if (pane->GetAreaKey(area, &key)) m_obj.key = key;
    }
    // Areas other than 0 are open only to tools whose flags include 0x2000. m_nArea has already
    // moved to the new area when this refuses.
    if (!pane->GetAreaInfo(area, &info) || (area != 0 && !(GetToolFlags() & 0x2000))) {
        ResetAnchors();
        return FALSE;
    }
    m_nFrequency = info.frequency;
    ToolPoint tp{};
    const bool keyMsg = msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_KEYUP;
    // An unmoved pixel gets its stored chart point back. After an arrow key or a snap the stored
    // value can be finer than a pixel, and converting the pixel again would lose that.
    if (m_bSecondPhase && SamePoint(*pt, m_ptSecond)) tp = m_tpSecond;
    else if (!m_bSecondPhase && SamePoint(*pt, m_ptFirst)) tp = m_tpFirst;
    else if (!pane->PointToToolPoint(area, pt, &tp)) {
        // While a figure is drawn, a point off the scale is only reported through outside and
        // mapping goes on; otherwise it fails.
        if (outside) *outside = TRUE;
        if (!tracking) {
            ResetAnchors();
            return FALSE;
        }
    }
    // Arrow keys move the point by bars (left, right) or pixels (up, down).
    if (msg == WM_KEYDOWN && IsArrowKey(key)) {
        // A step by key leaves the snapped price, so both the armed mode and the snap end here.
        m_nSnapMode = 0;
        m_bSnapped = FALSE;
        // Plain arrows move by 1, Shift by 3 and Ctrl by 20. Ctrl is tested last, so Shift and
        // Ctrl together give 20.
        int step = 1;
        if (::GetKeyState(VK_SHIFT) & 0x8000) step = 3;
        if (::GetKeyState(VK_CONTROL) & 0x8000) step = 20;
        ToolPoint moved = tp;
        const int bars = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
        // Up is negative because client y grows downwards.
        const int pixels = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
        CToolPaneBase::ToolStepArea where;
        pane->MoveToolPointAcross(area, &tp, &moved, bars, pixels, &where);
        POINT np;
        if (!pane->ToolPointToPoint(area, &moved, &np)) {
            ResetAnchors();
            return FALSE;
        }
        // A step past the area's edge enters the stacked neighbour at its
        // near edge; not while a figure is drawn (its anchors share an area).
        if (!tracking && where.area >= 0 && where.area != area && (where.intoBelow || where.intoAbove) &&
            (where.area == 0 || (GetToolFlags() & 0x2000))) {
            ChartAreaInfo next;
            // The neighbour is entered in the same pixel column the step arrived at.
            POINT entry{np.x, 0};
            ToolPoint entered{};
            POINT ep{};
            if (pane->GetAreaInfo(where.area, &next)) {
                // For a neighbour with top 300 and bottom 400, entering from above gives row 301
                // and from below row 398, both inside its edges.
                entry.y = where.intoBelow ? next.area.top + 1 : next.area.bottom - 2;
                // The change of area is taken only if the entry point converts to a chart point
                // and back; otherwise the step keeps its result in the old area.
                if (pane->PointToToolPoint(where.area, &entry, &entered) &&
                    pane->ToolPointToPoint(where.area, &entered, &ep)) {
                    m_nArea = area = where.area;
                    m_nFrequency = next.frequency;
                    moved = entered;
                    np = ep;
                }
            }
        }
        *pt = np;
        // Stores the moved point under its new pixel. Callers then put the cursor there, and the
        // mouse move that follows finds the exact point again.
        m_ptFirst = np;
        m_tpFirst = moved;
        if (out) *out = moved;
        return TRUE;
    }
    // Snap commands: a typed character, or the key held during a button.
    int ch = 0;
    // Key-down and key-up messages leave ch at 0, so only typed characters, or mouse messages with
    // a held key outside the second phase, can snap.
    if (msg == WM_CHAR) ch = static_cast<int>(key);
    else if (!keyMsg && !m_bSecondPhase) ch = m_nHeldKey;
    if (ch && area == 0) {
        const int flags = pane->GetSupportedToolFlags();
        const int prices[4] = {tp.open, tp.high, tp.low, tp.close};
        // Either of the two low flag bits allows snapping; with neither, the loop doesn't run.
        for (int mode = 2; mode <= 4 && (flags & 0x3); ++mode) {
            if (!TrySnap(mode, msg, static_cast<UINT>(ch), msg == WM_CHAR && !tracking, &tp, pane, *pt)) continue;
            // With bit 0x2 the mode picks its own price; with only bit 0x1 every mode snaps to the
            // close.
            tp.value = (flags & 0x2) ? prices[mode - 1] : prices[3];
            m_bSnapped = TRUE;
            MSG drop;
            // Mouse moves already queued carry positions from before the snap, and the first of
            // them would end it, so they are thrown away.
            while (::PeekMessage(&drop, pane->GetSafeHwnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
            }
            break;
        }
    }
    POINT np = *pt;
    // Converts back to a pixel, because a snap may have changed the value and the pixel must show
    // where the point now lies.
    if (!pane->ToolPointToPoint(area, &tp, &np)) {
        if (outside) *outside = TRUE;
        if (!tracking && !(keyMsg && IsArrowKey(key))) {
            ResetAnchors();
            return FALSE;
        }
        np = *pt;
    }
    // The two-point handler compares later mouse positions with this pixel and ends the snap when
    // the mouse leaves it.
    if (m_bSnapped) m_ptSnap = np;
    if (!m_bSecondPhase) {
        // A key stores the mapped pixel, where the callers put the cursor. A mouse message stores
        // the pixel it came with and sets both ends, so a new figure begins with no length.
        if (keyMsg) {
            m_ptFirst = np;
            m_tpFirst = tp;
        } else {
            m_ptFirst = *pt;
            m_tpFirst = tp;
            m_ptSecond = *pt;
            m_tpSecond = tp;
        }
    }
    // A free mouse move keeps its own pixel, so the cross-hair follows the hand; only snaps and
    // keys pull the point to the mapped one.
    if (m_bSnapped || keyMsg) *pt = np;
    if (out) *out = tp;
    return TRUE;
}

// Doesn't touch the anchor's barIndex; StoreFinalAnchor or the caller has to set that.
void CBaseTool::StoreAnchor(const ToolPoint& tp, ToolAnchor* anchor) {
    if (!anchor) return;
    anchor->date = tp.tradeDate;
    anchor->timeKey = tp.timeKey;
    // Plus or minus 2147483648 is taken as no value and stored as 0; any other value passes
    // unchanged.
    anchor->value = (tp.value == 2147483648.0 || tp.value == -2147483648.0) ? 0.0 : tp.value;
}

void CBaseTool::StoreFinalAnchor(CToolPaneBase* pane, const ToolPoint& tp, ToolAnchor* anchor) {
    StoreAnchor(tp, anchor);
    // UpdateAnchorIndex takes a non-const pointer, so it is given a copy and the caller's point
    // stays as it was.
    ToolPoint p = tp;
    if (pane && anchor) pane->UpdateAnchorIndex(tp.barIndex, &p, anchor);
}

// ---- cross-hair and captions ---------------------------------------------------------------------

void CBaseTool::DrawCrossHair(CDC* dc, const RECT& chart, int x, int y, CToolPaneBase* pane, ToolDrawObject* obj,
                              ToolAnchor* anchor, BOOL removing) {
    // Skipping points outside the chart is the same for drawing and removing, so a skipped draw is
    // matched by a skipped removal.
    if (!dc || x < chart.left || x >= chart.right || y < chart.top || y >= chart.bottom) return;
    // With XOR a second call at the same place restores the pixels, provided the colour is the
    // same both times. The removing flag affects the caption alone, not the lines.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetColor(pane, 281));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x, chart.top);
    dc->LineTo(x, chart.bottom);
    dc->MoveTo(chart.left, y);
    dc->LineTo(chart.right, y);
    // The pen must be out of the device context before the local CPen is destroyed.
    dc->SelectObject(old);
    dc->SetROP2(oldRop);
    if (pane && obj && anchor) ShowAnchorCaption(pane, obj, anchor, removing);
}

// Draws the cross-hair if it is absent and removes it if present. No object or anchor is passed,
// so no caption appears.
BOOL CBaseTool::ToggleCrossHair(CToolPaneBase* pane, CDC* dc, POINT pt) {
    RECT chart;
    if (!pane || !dc || !pane->GetAreaRect(&chart, -1)) return FALSE;
    DrawCrossHair(dc, chart, pt.x, pt.y, pane, nullptr, nullptr, FALSE);
    return TRUE;
}

// The found result is not looked at, so the caption is shown even for an anchor that matches no
// bar.
void CBaseTool::ShowAnchorCaption(CToolPaneBase* pane, ToolDrawObject* obj, ToolAnchor* anchor, BOOL removing) {
    if (!pane || !obj || !anchor) return;
    const int area = pane->FindAreaByKey(obj->key, FALSE);
    ToolPoint tp{};
    BOOL found = FALSE;
    pane->AnchorToToolPoint(area, obj->frequency, anchor->date, anchor->timeKey, anchor->value, &tp, &found);
    pane->ShowValueCaption(anchor->value, area, tp, GetColor(pane, 21), removing ? 0 : 1);
}

void CBaseTool::ClearCaption(CToolPaneBase* pane) {
    if (pane) pane->ShowValueCaption(-1.0, -1, ToolPoint{}, GetColor(pane, 21), 0);
}

BOOL CBaseTool::ShowPointInStatusBar(CToolPaneBase* pane, const ToolPoint& tp) {
    CWnd* main = GetMainFrame();
    // The frame is checked with IsMainFrameWnd before the cast, and a window of another type
    // simply gives FALSE.
    auto* frame = IsMainFrameWnd(main) ? dynamic_cast<CFrameWnd*>(main) : nullptr;
    if (!pane || !frame || !frame->GetSafeHwnd()) return FALSE;
    // The qualified name calls CFrameWnd's own version and bypasses an override in the frame
    // class.
    CWnd* status = frame->CFrameWnd::GetMessageBar();
    if (!status || !status->GetSafeHwnd()) return FALSE;
    CString text;
    ToolPoint p = tp;
    // The text is formatted for m_nArea, so the point must come from the latest mapping.
    pane->FormatToolPoint(m_nArea, &p, &text);
    frame->SetMessageText(text);
    // The bar (and the pane it embeds) shows the point at once, not at the
    // next idle time.
    status->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

// Moves the tracker to a client position. Returns TRUE only if the position maps to a chart point;
// *out is filled even when it doesn't, as long as the pane has a window.
BOOL CBaseTool::TrackTo(int x, int y, POINT* out, ToolAnchor* anchor, BOOL, BOOL final) {
    CToolPaneBase* pane = GetToolPane();
    if (!Live(pane)) return FALSE;
    POINT old = m_ptLast;
    // m_ptLast is kept in screen coordinates. The no-point marker must not be converted, or it
    // would no longer be recognised.
    if (!IsToolNoPoint(old)) pane->ScreenToClient(&old);
    POINT now{x, y};
    if (x == kToolNoPos && y == kToolNoPos) {
        m_ptLast = ToolNoPoint();
    } else {
        POINT screen = now;
        pane->ClientToScreen(&screen);
        m_ptLast = screen;
    }
    if (out) *out = now;
    RECT chart;
    // During an erase pass the position is still recorded above, but nothing is mapped or drawn.
    if (m_bErase || !pane->GetAreaRect(&chart, -1)) return FALSE;
    // The last position of a figure is converted from its pixel, not taken from a stored point.
    if (final) ResetAnchors();
    ToolPoint tp{};
    BOOL mapped = FALSE;
    if (!IsToolNoPoint(now)) {
        POINT p = now;
        mapped = MapPoint(pane, &p, &tp, nullptr, WM_MOUSEMOVE, 0, 0, 0);
        if (mapped && m_bSnapped) {
            // The tracker stands where the snap put it, so that the next move
            // takes the cross-hair away from there.
            now = p;
            POINT screen = now;
            pane->ClientToScreen(&screen);
            m_ptLast = screen;
        }
        if (out) *out = now;
    }
    if (CrossHairApplies(pane)) {
        CClientDC dc(pane);
        // The old lines go before the new ones are drawn. Both calls need the same chart rectangle
        // and colour for the XOR to cancel.
        if (!IsToolNoPoint(old)) DrawCrossHair(&dc, chart, old.x, old.y, nullptr, nullptr, nullptr, FALSE);
        if (mapped) DrawCrossHair(&dc, chart, now.x, now.y, nullptr, nullptr, nullptr, FALSE);
        // Set only after the drawing above, since CrossHairApplies tests it; from now on moves
        // leave the cross-hair alone.
        if (final && mapped) m_bCrossHairOff = TRUE;
    }
    if (mapped) {
        ShowPointInStatusBar(pane, tp);
    } else if (CWnd* frame = GetMainFrame(); frame && frame->GetSafeHwnd()) {
        frame->SendMessage(kSetMessageString, kIdleMessage, 0);
    }
    if (mapped && anchor) StoreFinalAnchor(pane, tp, anchor);
    return mapped;
}

// TRUE means that *out holds a usable pixel, not that the anchor was found: *found is TRUE only if
// the anchor matched and lies on screen.
BOOL CBaseTool::AnchorToPoint(CToolPaneBase* pane, const ToolDrawObject* obj, const ToolAnchor& anchor, POINT* out,
                              BOOL* found, BOOL flag) {
    if (!pane || !obj || !out) return FALSE;
    const int area = pane->FindAreaByKey(obj->key, TRUE);
    if (area < 0) return FALSE;
    ToolPoint tp{};
    BOOL hit = FALSE;
    if (!pane->AnchorToToolPoint(area, obj->frequency, anchor.date, anchor.timeKey, anchor.value, &tp, &hit))
        return FALSE;
    BOOL onScreen = FALSE;
    if (hit && !pane->ToolPointToClient(area, out, &tp, flag, &onScreen)) return FALSE;
    if (found) *found = hit && onScreen;
    // An anchor without a match is placed by AnchorToPointExt, with *found left FALSE. Kinds 2 and
    // 13 have no such fallback and fail.
    if (!hit && obj->kind != 13 && obj->kind != 2) {
        // The call takes non-const pointers, so it gets copies.
        ToolDrawObject copy = *obj;
        ToolAnchor a = anchor;
        BOOL extFound = FALSE;
        if (!pane->AnchorToPointExt(area, &copy, &a, out, &extFound, flag)) return FALSE;
    } else if (!hit) {
        return FALSE;
    }
    return TRUE;
}

// ---- placing protocols ---------------------------------------------------------------------------

int CBaseTool::HandleTwoPointMouse(CToolPaneBase* pane, UINT msg, UINT, int x, int y, POINT* first, POINT* second) {
    // Tracking is never switched here; the return code tells the caller to start or end it, and
    // the next message reads the state from the pane.
    if (!pane || !first || !second) return 0;
    const BOOL tracking = pane->IsToolTracking();
    ChartAreaInfo info;
    auto areaRect = [&]() {
        RECT r{};
        if (pane->GetAreaInfo(m_nArea, &info)) r = info.area;
        return r;
    };
    if (msg == WM_LBUTTONDOWN && !tracking) {
        POINT p;
        m_bCrossHairOff = FALSE;
        // Has to come first: it sets m_nArea and m_nFrequency, which are copied into the object
        // below. A press that doesn't map starts nothing.
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return 0;
        m_obj.Anchor(1) = m_obj.Anchor(0);
        *first = *second = p;
        CClientDC dc(pane);
        RECT clip = areaRect();
        // A segment of no length is drawn at once, so the first move has something to take away.
        DrawSegment(pane, &m_obj, &dc, first->x, first->y, second->x, second->y, &clip, TRUE, FALSE);
        // From here on the tracker moves the cross-hair with the mouse.
        m_obj.kind = GetToolID();
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.frequency = m_nFrequency;
        m_obj.allSymbols = false;
        m_obj.area = m_nArea;
        // TrackTo drew no cross-hair during the press because the pane wasn't tracking yet, so it
        // is drawn by hand here.
        ToggleCrossHair(pane, &dc, p);
        return kToolStartTracking;
    }
    if (msg == WM_MOUSEMOVE && tracking) {
        if (!HasAnchorPoints(pane, TRUE)) {
            *first = *second = ToolNoPoint();
            // Without anchor points the figure is suspended: its pixels and dates are marked as
            // unset, but tracking goes on.
            m_obj.Anchor(0).date = m_obj.Anchor(1).date = -1;
            ClearCaption(pane);
            return kToolConsumed;
        }
        if (m_bSnapped && !SamePoint(POINT{x, y}, m_ptSnap)) m_bSnapped = FALSE;
        // The old end must be kept before it is overwritten, since the segment is removed by
        // drawing it there again.
        const POINT oldSecond = *second;
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, FALSE);
        // Moves that leave the object unchanged, such as those staying on the same chart point,
        // don't refresh the caption.
        if (m_obj != m_objShown) {
            ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), FALSE);
            m_objShown = m_obj;
        }
        CClientDC dc(pane);
        RECT clip = areaRect();
        DrawSegment(pane, &m_obj, &dc, first->x, first->y, oldSecond.x, oldSecond.y, &clip, TRUE, FALSE);
        *second = p;
        DrawSegment(pane, &m_obj, &dc, first->x, first->y, second->x, second->y, &clip, TRUE, FALSE);
        return kToolConsumed;
    }
    if (msg == WM_MOUSEMOVE) {
        POINT p;
        TrackTo(x, y, &p, nullptr, FALSE, FALSE);
        return 0;
    }
    // Either a press or a release finishes the figure.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) && tracking) {
        if (!HasAnchorPoints(pane, TRUE)) {
            ClearCaption(pane);
            return kToolEndTracking;
        }
        const POINT oldSecond = *second;
        // The final TrackTo converts the pixel again and would overwrite a snapped price, so the
        // snapped anchor is saved and put back.
        const ToolAnchor snapped = m_obj.Anchor(1);
        const BOOL wasSnapped = m_bSnapped;
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, TRUE);
        if (wasSnapped) m_obj.Anchor(1) = snapped;
        CClientDC dc(pane);
        RECT clip = areaRect();
        DrawSegment(pane, &m_obj, &dc, first->x, first->y, oldSecond.x, oldSecond.y, &clip, TRUE, FALSE);
        *second = wasSnapped ? oldSecond : p;
        // A press and release on the same pixel stores nothing, so a plain click leaves no figure
        // but still ends tracking.
        if (!SamePoint(*first, *second)) {
            DrawSegment(pane, &m_obj, &dc, first->x, first->y, second->x, second->y, &clip, FALSE, TRUE);
            m_obj.frequency = m_nFrequency;
            m_obj.allSymbols = false;
            // The key is brought to its normal form before the object is stored and before the
            // pane is told about it.
            pane->NormaliseKey(&m_obj.key);
            CommitObject(pane, m_obj);
            pane->OnToolObjectChanged(m_nArea, m_obj.key);
            m_bSnapped = FALSE;
            m_ptSnap = ToolNoPoint();
        }
        ClearCaption(pane);
        return kToolEndTracking;
    }
    return 0;
}

// The one-point protocol: a press places the mark, moves drag it and a release stores it. A press
// during tracking is ignored.
int CBaseTool::HandleOnePointMouse(CToolPaneBase* pane, UINT msg, UINT, int x, int y, POINT* mark,
                                   BOOL allSymbols) {
    if (!pane || !mark) return 0;
    const BOOL tracking = pane->IsToolTracking();
    ChartAreaInfo info;
    RECT chart{};
    pane->GetAreaRect(&chart, -1);
    if (msg == WM_LBUTTONDOWN && !tracking) {
        POINT p;
        m_bCrossHairOff = FALSE;
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return 0;
        *mark = p;
        m_obj.kind = GetToolID();
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.frequency = m_nFrequency;
        m_obj.allSymbols = allSymbols != FALSE;
        m_obj.area = m_nArea;
        CClientDC dc(pane);
        // Clips to the figure's own area, or to the whole chart rectangle if that area's details
        // can't be read.
        RECT clip = pane->GetAreaInfo(m_nArea, &info) ? info.area : chart;
        DrawSegment(pane, &m_obj, &dc, p.x, p.y, p.x, p.y, &clip, TRUE, FALSE);
        pane->OnToolObjectChanged(m_nArea, m_obj.key);
        return kToolStartTracking;
    }
    if (msg == WM_MOUSEMOVE && tracking) {
        const POINT old = *mark;
        POINT p;
        TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE);
        if (m_obj != m_objShown) {
            ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(0), FALSE);
            m_objShown = m_obj;
        }
        CClientDC dc(pane);
        RECT clip = pane->GetAreaInfo(m_nArea, &info) ? info.area : chart;
        DrawSegment(pane, &m_obj, &dc, old.x, old.y, old.x, old.y, &clip, TRUE, FALSE);
        *mark = p;
        DrawSegment(pane, &m_obj, &dc, p.x, p.y, p.x, p.y, &clip, TRUE, FALSE);
        return kToolConsumed;
    }
    if (msg == WM_MOUSEMOVE) {
        POINT p;
        TrackTo(x, y, &p, nullptr, FALSE, FALSE);
        return 0;
    }
    if (msg == WM_LBUTTONUP && tracking) {
        const POINT old = *mark;
        POINT p;
        // The final call leaves the cross-hair drawn at p and sets m_bCrossHairOff, which is why
        // the toggle below can erase it at the same point.
        TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, TRUE);
        CClientDC dc(pane);
        // The horizontal line's price label takes the place of the
        // cross-hair, which goes.
        if (GetToolID() == 3 && pane->IsToolTracking() && m_bCrossHairOff) ToggleCrossHair(pane, &dc, p);
        RECT clip = pane->GetAreaInfo(m_nArea, &info) ? info.area : chart;
        DrawSegment(pane, &m_obj, &dc, old.x, old.y, old.x, old.y, &clip, TRUE, FALSE);
        *mark = p;
        pane->NormaliseKey(&m_obj.key);
        // A duplicate is neither drawn nor stored, but the pane is still notified and tracking
        // ends as usual. The key is normalised first, so the test sees it in the form that gets
        // stored.
        if (!HasDuplicate(pane, &m_obj)) {
            DrawSegment(pane, &m_obj, &dc, p.x, p.y, p.x, p.y, &clip, FALSE, TRUE);
            CommitObject(pane, m_obj);
        }
        pane->OnToolObjectChanged(m_nArea, m_obj.key);
        ClearCaption(pane);
        return kToolEndTracking;
    }
    return 0;
}

// Space and Enter act as a press, or as a release once a figure is being drawn. Arrows and snap
// characters move the cursor to the mapped point instead.
int CBaseTool::RouteKeyAsMouse(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags,
                               const std::function<int(UINT msg, int x, int y)>& mouse) {
    if (!pane) return 0;
    POINT cursor;
    ::GetCursorPos(&cursor);
    pane->ScreenToClient(&cursor);
    if (msg == WM_KEYDOWN && (key == VK_SPACE || key == VK_RETURN))
        return mouse(pane->IsToolTracking() ? WM_LBUTTONUP : WM_LBUTTONDOWN, cursor.x, cursor.y);
    if ((msg == WM_KEYDOWN && IsArrowKey(key)) || (msg == WM_CHAR && IsSnapKey(pane, msg, key))) {
        POINT p = cursor;
        ToolPoint tp;
        if (!MapPoint(pane, &p, &tp, nullptr, msg, key, repeat, flags)) return 0;
        POINT screen = p;
        pane->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // The figure follows at once through a direct call. MapPoint stored this pixel for an
        // arrow step, so the move gets the exact chart point back.
        if (pane->IsToolTracking()) mouse(WM_MOUSEMOVE, p.x, p.y);
        return kToolConsumed;
    }
    return 0;
}

int CBaseTool::HandleTwoPointKey(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags, POINT* first,
                                 POINT* second) {
    // Capturing by reference is fine because RouteKeyAsMouse calls the lambda only before it
    // returns.
    return RouteKeyAsMouse(pane, msg, key, repeat, flags, [&](UINT m, int x, int y) {
        return HandleTwoPointMouse(pane, m, 0, x, y, first, second);
    });
}

int CBaseTool::HandleOnePointKey(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags, POINT* mark,
                                 BOOL allSymbols) {
    return RouteKeyAsMouse(pane, msg, key, repeat, flags, [&](UINT m, int x, int y) {
        return HandleOnePointMouse(pane, m, 0, x, y, mark, allSymbols);
    });
}

// Stores a copy, so m_obj keeps its unrounded values and its own pen. The result is FALSE when the
// pane has no record or the record refuses the object.
BOOL CBaseTool::CommitObject(CToolPaneBase* pane, const ToolDrawObject& obj) {
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    if (!record) return FALSE;
    ToolDrawObject copy = obj;
    // Values as the tool-data text keeps them, so the list and the stored
    // text agree.
    for (ToolAnchor& a : copy.anchors) {
        char buf[64];
        // %f keeps six decimals, so 1.23456789 is stored as 1.234568.
        std::snprintf(buf, sizeof buf, "%f", a.value);
        a.value = std::atof(buf);
    }
    // The colours are fixed at the moment of storing, with the same entries as GetKindLineColor
    // and GetKindFillColor; other kinds keep the pen they came with.
    if (copy.kind >= 1 && copy.kind <= 12) {
        copy.pen.line = GetColor(pane, 268 + copy.kind);
    } else if (copy.kind == 17) {
        copy.pen.fill = GetColor(pane, 292);
        copy.pen.line = GetColor(pane, 288);
    } else if (copy.kind == 18) {
        copy.pen.fill = GetColor(pane, 291);
        copy.pen.line = GetColor(pane, 289);
    }
    // Nothing is broadcast for an object that was not added.
    if (!record->AddTool(copy)) return FALSE;
    CString key;
    record->GetToolDataKey(key);
    pane->BroadcastObjectsChanged(key);
    return TRUE;
}

// ---- common handlers -----------------------------------------------------------------------------

int CBaseTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (msg == WM_MOUSEMOVE && pane) {
        POINT p;
        TrackTo(x, y, &p, nullptr, FALSE, FALSE);
    }
    return 0;
}

int CBaseTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (GetToolID() == 0 || !pane) return 0;
    if (msg == WM_KEYDOWN || msg == WM_CHAR) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        pane->ScreenToClient(&cursor);
        POINT p = cursor;
        ToolPoint tp;
        // Counts as handled only if the point really moved to another pixel; a key that changes
        // nothing is left to the caller.
        if (MapPoint(pane, &p, &tp, nullptr, msg, key, repeat, flags) && !SamePoint(p, cursor)) {
            POINT screen = p;
            pane->ClientToScreen(&screen);
            ::SetCursorPos(screen.x, screen.y);
            return TRUE;
        }
        return FALSE;
    }
    // Escape cancels on key-up; key-down messages have already returned above. The pane's cancel
    // handling does the rest.
    if (msg == WM_KEYUP && key == VK_ESCAPE && pane->IsToolTracking()) {
        pane->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    return FALSE;
}

void CBaseTool::OnCancelMode(CToolPaneBase* pane) {
    if (GetToolID() == 0 || !pane) return;
    if (pane->GetSafeHwnd()) {
        CClientDC dc(pane);
        // Runs before the flags below are cleared, because the redraw tests m_bCrossHairOff. It
        // also leaves m_bErase set, which keeps TrackTo from drawing until a press attaches the
        // tool or a redraw clears it.
        DrawRubberBand(pane, &dc, TRUE);
    }
    m_bCrossHairOff = FALSE;
    // Puts off clearing the anchors to the next RedrawTracker; set before the call above, it would
    // clear them during that redraw.
    m_bResetOnRedraw = TRUE;
    m_bSnapped = FALSE;
    m_ptSnap = ToolNoPoint();
    m_nSnapMode = 0;
    ::ClipCursor(nullptr);
}

// TRUE on every path, since the cursor has been chosen here or there is no pane to choose it for.
BOOL CBaseTool::OnSetCursor(CToolPaneBase* pane, UINT, UINT) {
    if (!pane) return TRUE;
    POINT cursor;
    ::GetCursorPos(&cursor);
    pane->ScreenToClient(&cursor);
    RECT chart{};
    const BOOL hasChart = pane->GetAreaRect(&chart, -1);
    ChartAreaInfo info;
    // While a figure is drawn no area test is needed, but the cursor must still lie inside the
    // chart rectangle to get the tool's shape.
    const bool inArea = pane->IsToolTracking() || pane->HitTestArea(&cursor, &info, FALSE) >= 0;
    if (GetToolID() != 0 && hasChart && inArea && PtInRect(&chart, cursor)) ::SetCursor(ToolCursor(pane));
    else ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

HCURSOR CBaseTool::ToolCursor(CToolPaneBase* pane) {
    // The tool's own cursor of the scheme's set (one set per colour preset);
    // the cross when the set lacks it.
    CColorSet* colors = pane ? pane->GetToolColorSet() : nullptr;
    const int base = colors ? colors->GetToolCursorResBase() : 0;
    // Cursors are numbered from tool 1: with a base of 100, tool 3 loads resource 102. Cursors
    // from LoadCursor are shared and must not be destroyed.
    HCURSOR cursor = base > 0 ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(base + GetToolID() - 1)) : nullptr;
    return cursor ? cursor : ::LoadCursor(nullptr, IDC_CROSS);
}

// Draws the cross-hair at the remembered position. As it is XOR, this restores it after a repaint
// and removes it if it is still on screen.
BOOL CBaseTool::RedrawTracker(CToolPaneBase* pane, CDC* dc) {
    if (m_bResetOnRedraw) {
        ResetAnchors();
        m_bResetOnRedraw = FALSE;
    }
    // No remembered position means there is no cross-hair to redraw; a pending reset has been done
    // by then.
    if (IsToolNoPoint(m_ptLast) || !pane) return FALSE;
    POINT p = m_ptLast;
    pane->ScreenToClient(&p);
    ToolPoint tp;
    const BOOL mapped = MapPoint(pane, &p, &tp, nullptr, WM_MOUSEMOVE, 0, 0, 0);
    RECT chart;
    if (mapped && CrossHairApplies(pane) && dc && pane->GetAreaRect(&chart, -1))
        DrawCrossHair(dc, chart, p.x, p.y, nullptr, nullptr, nullptr, FALSE);
    return mapped;
}

BOOL CBaseTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    // Set even if the pane turns out not to be the tool's own, and kept after the call, so it
    // marks the phase for later TrackTo calls.
    m_bErase = erase;
    if (!pane || pane != GetToolPane()) return FALSE;
    const BOOL saved = m_bErase;
    // Lowered for the redraw and put back afterwards, so that the redraw doesn't run as part of
    // the erase phase.
    m_bErase = FALSE;
    const BOOL mapped = RedrawTracker(pane, dc);
    m_bErase = saved;
    return mapped;
}

// ---- routines of the figure tools ------------------------------------------------------------------

BOOL CBaseTool::FindObjectArea(CToolPaneBase* pane, const ToolDrawObject& obj, BOOL keyFlag, int* area,
                               ChartAreaInfo* info) {
    if (!pane || !area || !info) return FALSE;
    *area = pane->FindAreaByKey(obj.key, keyFlag);
    return *area >= 0 && pane->GetAreaInfo(*area, info);
}

// Stops at the first anchor that can't be placed, leaving *b unwritten. On success fa and fb can
// still be FALSE, for an end that is off screen or was not matched.
BOOL CBaseTool::MapTwoAnchors(CToolPaneBase* pane, const ToolDrawObject& obj, POINT* a, POINT* b, BOOL* fa,
                              BOOL* fb, BOOL flag) {
    if (!pane || obj.anchors.size() < 2) return FALSE;
    BOOL f1 = FALSE, f2 = FALSE;
    const BOOL ok = AnchorToPoint(pane, &obj, obj.Anchor(0), a, &f1, flag) &&
                    AnchorToPoint(pane, &obj, obj.Anchor(1), b, &f2, flag);
    if (fa) *fa = f1;
    if (fb) *fb = f2;
    return ok;
}

// Stricter than AnchorToPoint alone: the anchor must also be matched and on screen, not merely
// placed by the fallback.
BOOL CBaseTool::PlacedAnchorsShown(CToolPaneBase* pane, BOOL firstOnly) {
    if (!pane) return FALSE;
    POINT p;
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(0), &p, &found, TRUE) || !found) return FALSE;
    if (firstOnly) return TRUE;
    return AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &p, &found, TRUE) && found;
}

BOOL CBaseTool::RedrawObjectClipped(CToolPaneBase* pane, ToolDrawObject* obj, const RECT& area, BOOL toClientRight) {
    RECT chart;
    if (!pane || !obj || !pane->GetSafeHwnd() || !pane->GetAreaRect(&chart, -1)) return FALSE;
    RECT r = area;
    // Only the right edge is replaced: by the window's edge, to include what is drawn beside the
    // chart, or by the chart's edge.
    if (toClientRight) {
        RECT client;
        pane->GetClientRect(&client);
        r.right = client.right;
    } else {
        r.right = chart.right;
    }
    CClientDC dc(pane);
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&r)) return FALSE;
    // The device context takes a copy of the region, so the same region can also be handed to
    // DrawObject.
    dc.SelectClipRgn(&clip);
    DrawObject(pane, &dc, obj, &clip);
    dc.SelectClipRgn(nullptr);
    return TRUE;
}

// Without a pane the result stays in screen coordinates.
POINT CBaseTool::CursorInClient(CToolPaneBase* pane) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (pane) pane->ScreenToClient(&cursor);
    return cursor;
}

// Brings the dragged end of m_obj up to date and returns 2 if both ends are matched and on screen,
// 1 if they are only placed, and 0 on failure. *first may already have changed when 0 comes back.
int CBaseTool::FollowDragPoint(CToolPaneBase* pane, POINT* first, POINT* second) {
    if (!pane || !first || !second) return 0;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, m_obj, &a, &b, &fa, &fb, TRUE)) return 0;
    *first = a;
    // If the stored anchor still falls on the caller's second point, that pixel is used; otherwise
    // the end follows the cursor.
    POINT drag = SamePoint(b, *second) ? b : CursorInClient(pane);
    ToolPoint tp{};
    if (MapPoint(pane, &drag, &tp, nullptr, WM_MOUSEMOVE, 0, 0, 0)) {
        StoreAnchor(tp, &m_obj.Anchor(1));
        // StoreAnchor leaves the bar index alone, so it is copied separately.
        m_obj.Anchor(1).barIndex = tp.barIndex;
    }
    // Converts the new anchor back to a pixel, so that *second is where the stored anchor lies and
    // not merely where the cursor is.
    if (!AnchorToPoint(pane, &m_obj, m_obj.Anchor(1), &b, &fb, TRUE)) return 0;
    *second = b;
    return fa && fb ? 2 : 1;
}
