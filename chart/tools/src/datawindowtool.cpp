// The data window tool tool: following the cursor, the inverted cross-hair
// and feeding the data bar.
#include "chart/datawindowtool.h"

#include "pages/view/frametools.h"
#include "chart/databar.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "pages/records/pagerecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "win32/wnddc.h"

#include <algorithm>

// Turns a cursor position, a key step or a value fed from outside into one chosen bar, then shows
// that bar as a cross-hair, a value caption and a filled data bar. Mouse and key input meet in
// InspectPoint, while fed values arrive through UpdateValue and are shown by EndUpdate, which has
// to follow it. Both paths store their result in the chosen point, its area and the inspected
// pane, and the drawing code reads it from there. The cross-hair is drawn by XOR, so its shown
// flag and last position must match what is on the screen. CloseInspect forgets the pane without
// erasing, so an erase has to come before it.
IMPLEMENT_DYNAMIC(CInspectorTool, CBaseTool)

namespace {

constexpr int kCrossHairColour = 281;
constexpr int kBackColour = 20;
constexpr int kCaptionColour = 21;
// Marks a position as absent; later code tests only the sign of x or y, so both are negative.
constexpr POINT kNoPoint{-1, -1};

// Gives null when the main frame has no tool interface or its current option bar is of another
// type, so callers must test the result.
CInspectBar* InspectBarOf(CWnd* mainFrame) {
    auto* frame = dynamic_cast<IFrameTools*>(mainFrame);
    return frame ? dynamic_cast<CInspectBar*>(frame->GetToolOptionBar()) : nullptr;
}

} // namespace

CInspectorTool::CInspectorTool(BOOL showBar) : m_bShowBar(showBar) { m_bTrackDrag = FALSE; }

BOOL CInspectorTool::Init() {
    m_bTrackDrag = FALSE;
    m_pInspectPane = nullptr;
    m_nUpdateArea = 0;
    return TRUE;
}

// A pane without a window, inspector support, page view or record counts as not being in
// cross-line mode, so callers need no checks of their own.
BOOL CInspectorTool::IsCrossLineMode(CToolPaneBase* pane) {
    if (!pane || !pane->GetSafeHwnd() || !pane->SupportsInspector()) return FALSE;
    auto* paneWnd = dynamic_cast<CPaneWnd*>(pane->GetParentWnd());
    CPageViewWnd* view = paneWnd ? paneWnd->GetPageView() : nullptr;
    CPageRecord* record = view ? view->GetPageRecord() : nullptr;
    return record && record->GetShowCrossLine();
}

// With the bar switched off the answer is FALSE whatever the pane says; without a pane the tool's
// own setting decides; otherwise the pane does.
BOOL CInspectorTool::ShowFrameFlag(CToolPaneBase* pane) {
    if (!m_bShowBar || !pane) return m_bShowBar;
    return pane->ToolQueryFlag();
}

// ---- the marker ----

void CInspectorTool::DrawMarker(CToolPaneBase* pane, CDC* dc, POINT pt) {
    RECT chart;
    if (!pane || !dc || !pane->GetAreaRect(&chart, -1) || !PtInRect(&chart, pt)) return;
    auto line = [&](COLORREF colour) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(pt.x, chart.top);
        dc->LineTo(pt.x, chart.bottom);
        dc->MoveTo(chart.left, pt.y);
        dc->LineTo(chart.right, pt.y);
        // The pen is local to the lambda and must be out of the device context before its
        // destructor deletes it.
        dc->SelectObject(old);
    };
    // Paper gets a plain line, as nothing printed is erased later.
    if (dc->IsPrinting()) {
        line(GetColor(pane, kCrossHairColour));
        return;
    }
    // On the chart's background the two passes leave the cross-hair colour;
    // drawing them again at the same point restores the background.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    // With background FFFFFF and cross-hair 0000FF, the passes give FFFFFF, 000000, 0000FF;
    // repeating them gives FFFF00, then FFFFFF. The pixel where the two lines cross is hit twice
    // in each pass and so keeps its old colour.
    line(GetColor(pane, kBackColour));
    line(GetColor(pane, kCrossHairColour));
    dc->SetROP2(oldRop);
}

// Does nothing but clear the flag when no marker is up or the window is gone, since a second XOR
// without a first would leave a cross-hair behind.
void CInspectorTool::EraseMarker(CToolPaneBase* pane) {
    if (!m_bMarkerShown || !pane || !pane->GetSafeHwnd()) {
        m_bMarkerShown = FALSE;
        return;
    }
    CClientDC dc(pane);
    DrawMarker(pane, &dc, m_ptMarker);
    m_bMarkerShown = FALSE;
}

// The old marker has to go before m_ptMarker changes, because erasing redraws at exactly that
// position. A point outside the chart is still recorded as shown: DrawMarker skips it when drawing
// and, by the same test, when erasing.
void CInspectorTool::MoveMarker(CToolPaneBase* pane, POINT to) {
    if (m_bMarkerShown && to.x == m_ptMarker.x && to.y == m_ptMarker.y) return;
    EraseMarker(pane);
    if (!pane || !pane->GetSafeHwnd()) return;
    CClientDC dc(pane);
    DrawMarker(pane, &dc, to);
    m_ptMarker = to;
    m_bMarkerShown = TRUE;
}

// ---- reading the bars ----

BOOL CInspectorTool::InspectPoint(CToolPaneBase* pane, POINT pt) {
    if (!pane || !pane->GetSafeHwnd()) return FALSE;
    if (m_pInspectPane && m_pInspectPane != pane) CloseInspect();
    POINT p = pt;
    int area = pane->HitTestArea(&p, nullptr, FALSE);
    if (pane->IsToolTracking()) {
        // While the press is held the inspected area follows the cursor's
        // height alone, so a drag over the title or the time axis keeps
        // inspecting the bar under it.
        area = std::max(m_nChosenArea, 0);
        if (const int byY = pane->HitTestArea(&p, nullptr, TRUE); byY >= 0) area = byY;
    }
    // In cross-line mode a cursor outside the areas falls back to area 0; otherwise the negative
    // area ends the call below.
    if (area < 0) area = IsCrossLineMode(pane) ? 0 : -1;
    ToolPoint tp{};
    if (area < 0 || !pane->PointToToolPoint(area, &p, &tp)) return FALSE;
    m_pInspectPane = pane;
    m_nArea = m_nChosenArea = area;
    m_chosenPoint = tp;
    m_bHasPoint = TRUE;
    ChartAreaInfo info;
    if (pane->GetAreaInfo(area, &info)) m_nFrequency = info.frequency;
    // The cross-hair stands on the bar's column at the cursor's height.
    POINT mark = pt;
    ToolPoint at = tp;
    POINT barPt{};
    // With the cursor at (208, 90) and the bar's column at x 205, the marker goes to (205, 90). If
    // the bar has no position, the cursor's own x is kept.
    if (pane->ToolPointToPoint(area, &at, &barPt)) mark.x = barPt.x;
    MoveMarker(pane, mark);
    ShowCaption(pane, TRUE);
    pane->OnToolObjectSelect(area, m_nFrequency, tp.tradeDate, tp.timeKey, tp.value);
    return ShowInspect(pane, TRUE);
}

void CInspectorTool::ShowCaption(CToolPaneBase* pane, BOOL last) {
    if (!pane || !m_bHasPoint || m_nChosenArea < 0) return;
    pane->ShowValueCaption(m_chosenPoint.value, m_nChosenArea, m_chosenPoint, GetColor(pane, kCaptionColour), last);
}

// Puts the cross-hair on the chosen bar. A y of 0 or more sets the height, while a negative one
// keeps the height of the bar's value. If the bar can't be placed, m_ptMarker becomes kNoPoint,
// which EndUpdate tests for.
void CInspectorTool::MarkChosenBar(CToolPaneBase* pane, int y) {
    ToolPoint at = m_chosenPoint;
    POINT p{};
    if (!pane || !pane->ToolPointToPoint(m_nChosenArea, &at, &p)) {
        EraseMarker(pane);
        m_ptMarker = kNoPoint;
        return;
    }
    if (y >= 0) p.y = y;
    MoveMarker(pane, p);
}

// ---- the chart's cursor line ----

void CInspectorTool::UpdateValue(CToolPaneBase* pane, BOOL active, double value, int date, int time) {
    CToolMgr* mgr = GetToolMgr();
    if (!pane || !mgr || mgr->GetToolPane() != pane) return;
    if (!m_pInspectPane) m_pInspectPane = pane;
    int area = m_bHasPoint ? m_nChosenArea : -1;
    if (area < 0) area = pane->GetDefaultArea();
    m_nArea = area;
    if (active) {
        if (pane->IsToolTracking()) {
            // A drag in progress takes precedence: with the flag cleared, EndUpdate with a TRUE
            // flag leaves the user's bar alone.
            m_bUpdating = FALSE;
            return;
        }
        // The cross-hair and caption of the old bar go; the fed bar is drawn
        // by EndUpdate.
        EraseMarker(pane);
        ShowCaption(pane, FALSE);
        ToolPoint tp{};
        BOOL found = FALSE;
        ChartAreaInfo info;
        if (area >= 0 && pane->GetAreaInfo(area, &info)) m_nFrequency = info.frequency;
        if (area >= 0 && pane->AnchorToToolPoint(area, m_nFrequency, date, time, value, &tp, &found)) {
            // The fed value replaces whatever the lookup filled in, so the caption and marker
            // height follow the feed.
            tp.value = value;
            m_chosenPoint = tp;
            m_nChosenArea = area;
            m_bHasPoint = TRUE;
        }
    } else {
        ToolPoint at = m_chosenPoint;
        POINT p{};
        m_ptUpdate = m_bHasPoint && pane->ToolPointToPoint(m_nChosenArea, &at, &p) ? p : kNoPoint;
        m_nUpdateArea = m_bHasPoint ? m_nChosenArea : std::max(area, 0);
    }
    m_bUpdating = TRUE;
}

// Second half of an update. A FALSE flag reads the bar at the position saved by UpdateValue and
// drops the choice if there is none; a TRUE flag shows the bar UpdateValue chose, and does nothing
// unless an update is pending.
BOOL CInspectorTool::EndUpdate(CToolPaneBase* pane, BOOL flag) {
    CToolMgr* mgr = GetToolMgr();
    if (!pane || !mgr || mgr->GetToolPane() != pane) return TRUE;
    if (!flag) {
        ToolPoint tp{};
        POINT p = m_ptUpdate;
        if (m_ptUpdate.x >= 0 && pane->PointToToolPoint(m_nUpdateArea, &p, &tp)) {
            m_pInspectPane = pane;
            m_chosenPoint = tp;
            m_nChosenArea = m_nArea = m_nUpdateArea;
            m_bHasPoint = TRUE;
            MarkChosenBar(pane, m_ptUpdate.y);
            ShowCaption(pane, TRUE);
            ShowInspect(pane, TRUE);
        } else {
            EraseMarker(pane);
            m_ptUpdate = kNoPoint;
            m_bHasPoint = FALSE;
        }
        m_bUpdating = FALSE;
        return TRUE;
    }
    if (!m_bUpdating) return TRUE;
    m_bUpdating = FALSE;
    if (!m_bHasPoint) return TRUE;
    MarkChosenBar(pane, -1);
    // The caption is marked as the cross-hair's only if MarkChosenBar could place the bar.
    ShowCaption(pane, m_ptMarker.x >= 0 ? TRUE : FALSE);
    ShowInspect(pane, TRUE);
    return TRUE;
}

// Takes the object's first anchor as the chosen point, with the object's own frequency. Nothing is
// drawn here.
void CInspectorTool::BeginEdit(CToolPaneBase* pane, ToolDrawObject* obj) {
    if (!pane || !obj || obj->anchors.empty()) return;
    m_pInspectPane = pane;
    const int area = pane->FindAreaByKey(obj->key.GetString(), TRUE);
    m_nArea = area;
    if (area < 0) return;
    const ToolAnchor& a = obj->Anchor(0);
    ToolPoint tp{};
    BOOL found = FALSE;
    if (!pane->AnchorToToolPoint(area, obj->frequency, a.date, a.timeKey, a.value, &tp, &found)) return;
    // Keeps the anchor's exact value rather than the one from the lookup.
    tp.value = a.value;
    m_chosenPoint = tp;
    m_nChosenArea = area;
    m_nFrequency = obj->frequency;
    m_bHasPoint = TRUE;
}

// Answers only for the pane being inspected; on FALSE the output is untouched.
BOOL CInspectorTool::GetAnchor(CToolPaneBase* pane, ToolAnchor* out) const {
    if (!pane || !out || pane != m_pInspectPane || !m_bHasPoint) return FALSE;
    out->date = m_chosenPoint.tradeDate;
    out->timeKey = m_chosenPoint.timeKey;
    out->value = m_chosenPoint.value;
    out->barIndex = m_chosenPoint.barIndex;
    return TRUE;
}

void CInspectorTool::OnOptionBarShown(CToolPaneBase* pane) { ShowInspect(pane, TRUE); }

// Refills the item buffer from the pane and hands it to the data bar. It returns TRUE once the
// pane has items, even when there is no bar to show them.
BOOL CInspectorTool::ShowInspect(CToolPaneBase* pane, BOOL show) {
    if (!pane || !m_bHasPoint || m_nChosenArea < 0) return FALSE;
    // Blank items are laid out on each call, so no entry of the previous bar survives.
    m_items.assign(kMaxItems, InspectItem{});
    const int count = pane->InspectAt(m_nChosenArea, m_chosenPoint, m_items.data(), kMaxItems);
    if (count <= 0) return FALSE;
    if (CInspectBar* bar = InspectBarOf(GetMainFrame()))
        bar->ShowInspect(pane, m_chosenPoint, m_nFrequency, m_nChosenArea, std::min(count, kMaxItems), m_items.data(),
                         TRUE, show && ShowFrameFlag(pane));
    return TRUE;
}

// The marker flag is dropped without drawing, as the pane's pixels no longer matter.
void CInspectorTool::OnPaneGone(CToolPaneBase* pane) {
    if (!pane || pane != m_pInspectPane) return;
    m_bMarkerShown = FALSE;
    CloseInspect();
}

// Hides the bar only if a pane was being inspected. The chosen area and point keep their values,
// so m_bHasPoint must be tested before they are used.
void CInspectorTool::CloseInspect() {
    m_bHasPoint = FALSE;
    if (m_pInspectPane) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(GetMainFrame()))
            if (CInspectBar* bar = InspectBarOf(frame); bar && bar->GetSafeHwnd())
                frame->ShowControlBar(bar, FALSE, FALSE);
    }
    m_pInspectPane = nullptr;
}

// ---- messages ----

int CInspectorTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (!pane) return kToolIgnored;
    const POINT pt{x, y};
    // The bar under the cursor goes into the status bar.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
        POINT at;
        TrackTo(x, y, &at, nullptr, FALSE, FALSE);
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        if (pane->IsToolTracking()) {
            InspectPoint(pane, pt);
            return kToolConsumed;
        }
        if (::GetAsyncKeyState(VK_SHIFT) < 0 || IsCrossLineMode(pane)) InspectPoint(pane, pt);
        return kToolIgnored;
    case WM_LBUTTONDOWN:
        if (!InspectPoint(pane, pt)) return kToolIgnored;
        m_nUpdateArea = m_nChosenArea;
        return kToolStartTracking;
    case WM_LBUTTONUP:
        if (!pane->IsToolTracking()) return kToolIgnored;
        InspectPoint(pane, pt);
        return kToolEndTracking;
    case WM_MOUSELEAVE: {
        // Where the page shows a cross line the bar at the cursor's last
        // place stays chosen.
        if (!IsCrossLineMode(pane)) return kToolIgnored;
        // WM_MOUSELEAVE carries no coordinates, so the position is fetched from the system and
        // turned into client coordinates.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        pane->ScreenToClient(&cursor);
        InspectPoint(pane, cursor);
        return kToolIgnored;
    }
    default: return kToolIgnored;
    }
}

int CInspectorTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    if (!pane) return FALSE;
    // Escape during a drag goes through WM_CANCELMODE, so the pane itself ends the tracking.
    if (msg == WM_KEYUP && key == VK_ESCAPE && pane->IsToolTracking()) {
        pane->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    if ((msg != WM_KEYDOWN && msg != WM_CHAR) || !m_bHasPoint || pane != m_pInspectPane) return FALSE;
    // The chosen bar steps as a placing point does: the arrows by bars (left,
    // right) or pixels (up, down), 3 with Shift, 20 with Ctrl; the snap keys
    // onto the bar's prices. The cursor goes along.
    ToolPoint at = m_chosenPoint;
    POINT from{};
    if (!pane->ToolPointToPoint(m_nChosenArea, &at, &from)) return FALSE;
    // Steps start at the cross-hair's height when it stands on this bar: with the value at y 150
    // and the marker at y 120, an up or down key moves from 120.
    if (m_bMarkerShown && m_ptMarker.x == from.x) from.y = m_ptMarker.y;
    POINT p = from;
    ToolPoint tp{};
    m_nArea = m_nChosenArea;
    // A key that moves nothing returns FALSE and stays free for other handling.
    if (!MapPoint(pane, &p, &tp, nullptr, msg, key, repeat, flags) || (p.x == from.x && p.y == from.y)) return FALSE;
    POINT screen = p;
    pane->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // Called directly, because the mouse move caused by SetCursorPos would inspect only with Shift
    // held or in cross-line mode.
    InspectPoint(pane, p);
    return TRUE;
}

void CInspectorTool::OnCancelMode(CToolPaneBase* pane) {
    m_bErase = TRUE;
    // The caption stays, no longer marked as the cross-hair's.
    if (pane && pane == m_pInspectPane) ShowCaption(pane, FALSE);
}

BOOL CInspectorTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !dc || pane != m_pInspectPane || !m_bHasPoint) return FALSE;
    if (erase) {
        // Leaving the pane: the cross-hair goes.
        if (m_bMarkerShown) DrawMarker(pane, dc, m_ptMarker);
        m_bMarkerShown = FALSE;
        m_bErase = TRUE;
        return TRUE;
    }
    // After a repaint the chart holds no cross-hair: it is drawn afresh at
    // the chosen bar, whose column may have moved.
    ToolPoint at = m_chosenPoint;
    POINT p{};
    if (pane->ToolPointToPoint(m_nChosenArea, &at, &p)) {
        // If the column moved from x 300 to 280 and the marker stood at y 120, it is redrawn at
        // (280, 120); without an earlier height the bar's value gives it.
        p.y = m_ptMarker.y >= 0 ? m_ptMarker.y : p.y;
        DrawMarker(pane, dc, p);
        m_ptMarker = p;
        m_bMarkerShown = TRUE;
    } else {
        m_bMarkerShown = FALSE;
    }
    ShowInspect(pane, TRUE);
    return TRUE;
}

void CInspectorTool::Activate(BOOL on) {
    CBaseTool::Activate(on);
    // Must come before CloseInspect, which clears the pane pointer needed to erase.
    if (!on && m_pInspectPane) EraseMarker(m_pInspectPane);
    CloseInspect();
}

// Attaching another pane closes the current inspection; detaching matters only for the inspected
// pane, whose cross-hair is erased first.
void CInspectorTool::AttachPane(CToolPaneBase* pane, BOOL attach) {
    if (attach) {
        m_bErase = FALSE;
        if (m_pInspectPane && pane != m_pInspectPane) CloseInspect();
        return;
    }
    if (pane && pane == m_pInspectPane) {
        EraseMarker(pane);
        CloseInspect();
    }
}

// Prefers the chosen area while the pane still reports it, then the first area that answers: if 0
// fails and 1 succeeds, the result is 1. It also stores the result in m_nArea, and adopts the pane
// if none was inspected.
int CInspectorTool::GetCurrentArea(CToolPaneBase* pane) {
    if (!pane) return -1;
    if (!m_pInspectPane) m_pInspectPane = pane;
    if (!pane->GetSafeHwnd()) return -1;
    if (m_bHasPoint && pane == m_pInspectPane && pane->GetAreaInfo(m_nChosenArea, nullptr)) return m_nArea = m_nChosenArea;
    for (int i = 0; i < pane->GetAreaCount(); ++i)
        if (pane->GetAreaInfo(i, nullptr)) return m_nArea = i;
    return m_nArea = -1;
}

void CInspectorTool::CancelCapture() {
    // GetCapture sees only windows of the calling thread, so a capture held elsewhere is not
    // touched.
    if (::GetCapture()) ::ReleaseCapture();
}
