// The select-and-edit tool: selection and handles, moving a figure or one
// of its handles, the figure menu, pen and deletion.
#include "chart/modifytool.h"

#include "chart/commenttool.h"
#include "chart/sectiontools.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "pages/records/panerecord.h"
#include "win32/menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {

enum HandleClass { kNoHandles, kOneHandle, kTwoHandles, kBoxHandles };

HandleClass HandleClassOf(int kind) {
    switch (kind) {
    case 1: case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 12: return kTwoHandles;
    case 2: case 3: case 9: case 15: case 16: return kOneHandle;
    case 17: case 18: case 19: return kBoxHandles;
    default: return kNoHandles;
    }
}

// Anchors a handle class needs.
size_t AnchorsNeeded(HandleClass c) { return c == kOneHandle ? 1u : c == kNoHandles ? 0u : 2u; }

// The square of a handle: 4 pixels each side, right and bottom exclusive.
RECT HandleSquare(POINT p) { return RECT{p.x - 4, p.y - 4, p.x + 4, p.y + 4}; }

bool InSquare(POINT centre, POINT pt) {
    const RECT r = HandleSquare(centre);
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// The eight handle points of a box, top-left round to bottom-right, and its
// centre.
std::array<POINT, 9> BoxPoints(POINT p1, POINT p2) {
    const int left = std::min(p1.x, p2.x), top = std::min(p1.y, p2.y);
    const int w = std::abs(p1.x - p2.x), h = std::abs(p1.y - p2.y);
    return {POINT{left, top}, POINT{left + w / 2, top}, POINT{left + w, top}, POINT{left, top + h / 2},
            POINT{left + w, top + h / 2}, POINT{left, top + h}, POINT{left + w / 2, top + h},
            POINT{left + w, top + h}, POINT{left + w / 2, top + h / 2}};
}

// The handle codes of a box's eight points by the way its anchors lie.
const int* BoxCodes(POINT p1, POINT p2) {
    static const int codes[4][8] = {{2, 3, 4, 5, 9, 8, 7, 6},
                                    {4, 3, 2, 9, 5, 6, 7, 8},
                                    {8, 7, 6, 5, 9, 2, 3, 4},
                                    {6, 7, 8, 9, 5, 4, 3, 2}};
    const int o = (p1.x >= p2.x ? 1 : 0) + (p1.y >= p2.y ? 2 : 0);
    return codes[o];
}

// A drag shorter than this in both directions moves nothing: a click that
// selects a figure must not nudge it.
constexpr int kDragThreshold = 3;

// Values as the tool-data text keeps them, so the list and the stored text
// agree.
void RoundAsStored(ToolDrawObject* obj) {
    for (ToolAnchor& a : obj->anchors) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f", a.value);
        a.value = std::atof(buf);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CModifyTool, CBaseTool)

CModifyTool::CModifyTool() { m_bTrackDrag = TRUE; }

BOOL CModifyTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

void CModifyTool::ForgetSelection() {
    m_nSelected = -1;
    m_pSelectedOn = nullptr;
}

ToolDrawObject* CModifyTool::SelectedFigure(CToolPaneBase* pane) {
    if (!pane || m_nSelected < 0 || pane != m_pSelectedOn) return nullptr;
    CPaneRecord* record = pane->GetPaneData();
    if (!record) return nullptr;
    ToolDrawObjectList* list = record->GetToolList();
    if (!list || m_nSelected >= static_cast<int>(list->size())) return nullptr;
    return &*std::next(list->begin(), m_nSelected);
}

BOOL CModifyTool::SelectAt(CToolPaneBase* pane, POINT pt) {
    ForgetSelection();
    m_nDragMode = 0;
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    CToolMgr* mgr = pane ? pane->GetToolMgr() : nullptr;
    if (!record || !mgr) return FALSE;
    ChartAreaInfo info;
    m_nArea = pane->HitTestArea(&pt, &info, FALSE);
    if (m_nArea < 0) return FALSE;
    CString key;
    if (!pane->GetAreaKey(m_nArea, &key)) return FALSE;
    pane->NormaliseKey(&key);
    ToolDrawObjectList* list = record->GetToolList();
    // The figure drawn last is tested first.
    int pos = static_cast<int>(list->size()) - 1;
    for (auto it = list->rbegin(); it != list->rend(); ++it, --pos) {
        std::shared_ptr<CTool> tool = mgr->GetTool(it->kind);
        if (!tool || tool.get() == this) continue;
        if (it->key.CompareNoCase(key) != 0) continue;
        ToolDrawObject copy = *it;
        copy.key = key;
        POINT at = pt;
        const BOOL body = tool->HitTest(pane, &at, &copy, FALSE, TRUE);
        // A handle wins over the body of its own figure.
        const int handle = HitHandle(pane, pt, *it);
        if (body || handle > 0) {
            m_nSelected = pos;
            m_pSelectedOn = pane;
            m_obj = *it;
            m_nDragMode = handle > 0 ? handle : 1;
            return TRUE;
        }
    }
    return FALSE;
}

int CModifyTool::HitHandle(CToolPaneBase* pane, POINT pt, const ToolDrawObject& obj) {
    const HandleClass c = HandleClassOf(obj.kind);
    if (!pane || c == kNoHandles || obj.anchors.size() < AnchorsNeeded(c)) return 0;
    POINT p1, p2;
    if (!AnchorToPoint(pane, &obj, obj.Anchor(0), &p1, nullptr, TRUE)) return 0;
    if (c == kOneHandle) return InSquare(p1, pt) ? 2 : 0;
    if (!AnchorToPoint(pane, &obj, obj.Anchor(1), &p2, nullptr, TRUE)) return 0;
    if (c == kTwoHandles) {
        if (InSquare(p2, pt)) return 6;
        return InSquare(p1, pt) ? 2 : 0;
    }
    const auto points = BoxPoints(p1, p2);
    const int* codes = BoxCodes(p1, p2);
    for (int i = 0; i < 8; ++i)
        if (InSquare(points[static_cast<size_t>(i)], pt)) return codes[i];
    return InSquare(points[8], pt) ? 1 : 0;
}

void CModifyTool::SetHandleCursor(int code, const ToolDrawObject& obj, CToolPaneBase* pane) {
    const HandleClass c = HandleClassOf(obj.kind);
    LPCSTR cursor = IDC_ARROW;
    POINT p1{}, p2{};
    bool falling = true;
    if (c == kBoxHandles && obj.anchors.size() >= 2 && AnchorToPoint(pane, &obj, obj.Anchor(0), &p1, nullptr, TRUE) &&
        AnchorToPoint(pane, &obj, obj.Anchor(1), &p2, nullptr, TRUE))
        falling = (p1.x <= p2.x && p1.y <= p2.y) || (p1.x > p2.x && p1.y > p2.y);
    switch (code) {
    case 1: cursor = IDC_SIZEALL; break;
    case 2:
    case 6: cursor = c == kBoxHandles ? (falling ? IDC_SIZENWSE : IDC_SIZENESW) : IDC_CROSS; break;
    case 4:
    case 8: cursor = falling ? IDC_SIZENESW : IDC_SIZENWSE; break;
    case 3:
    case 7: cursor = IDC_SIZENS; break;
    case 5:
    case 9: cursor = IDC_SIZEWE; break;
    default: break;
    }
    ::SetCursor(::LoadCursor(nullptr, cursor));
}

int CModifyTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    if (!pane || !pane->GetPaneData() || !pane->GetToolMgr()) return kToolIgnored;
    const POINT pt{x, y};
    const BOOL tracking = pane->IsToolTracking();
    // A drag whose capture went to another window is cancelled: the figure
    // stays as stored.
    if (tracking && ::GetCapture() != pane->GetSafeHwnd() &&
        (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP))
        return EndDrag(pane, FALSE);
    switch (msg) {
    case WM_LBUTTONDOWN: {
        if (tracking) return EndDrag(pane, TRUE);
        const BOOL had = HasSelection();
        if (!SelectAt(pane, pt)) {
            if (had) pane->Invalidate(FALSE);
            return kToolIgnored;
        }
        m_objStored = m_obj;
        m_ptPress = m_ptLastMouse = pt;
        ToolPoint at{};
        POINT probe = pt;
        m_nLastBar = pane->PointToToolPoint(m_nArea, &probe, &at) ? at.barIndex : 0;
        m_bDragging = FALSE;
        // The mouse stays inside the figure's area while it is dragged.
        RECT area;
        if (pane->GetAreaRect(&area, m_nArea)) {
            POINT tl{area.left, area.top}, br{area.right, area.bottom};
            pane->ClientToScreen(&tl);
            pane->ClientToScreen(&br);
            const RECT screen{tl.x, tl.y, br.x, br.y};
            ::ClipCursor(&screen);
        }
        SetHandleCursor(m_nDragMode, m_obj, pane);
        m_ptCross = ToolNoPoint();
        if (m_nDragMode > 1) {
            FollowCrossHair(pane, pt);
            // The caption shows the dragged end's values from the press on
            // (a box's edges and other corners: those under the press).
            if (m_bTrackDrag && (m_nDragMode == 2 || m_nDragMode == 6) &&
                m_obj.anchors.size() > (m_nDragMode == 2 ? 0u : 1u)) {
                ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(m_nDragMode == 2 ? 0 : 1), FALSE);
            } else if (m_bTrackDrag) {
                POINT p = pt;
                ToolPoint tp{};
                if (pane->PointToToolPoint(m_nArea, &p, &tp)) pane->ShowValueCaption(tp.value, m_nArea, tp, GetColor(pane, 21), TRUE);
            }
        }
        pane->Invalidate(FALSE);
        return kToolStartTracking;
    }
    case WM_MOUSEMOVE: {
        if (!tracking) {
            // The bar under the cursor goes to the status bar.
            TrackTo(x, y, nullptr, nullptr, FALSE, FALSE);
            ToolDrawObject* fig = SelectedFigure(pane);
            const int code = fig ? HitHandle(pane, pt, *fig) : 0;
            if (fig) SetHandleCursor(code, *fig, pane);
            else CBaseTool::OnSetCursor(pane, HTCLIENT, msg);
            // Over a handle the move is the tool's: the window's own cursor
            // would take the handle's away.
            return code > 0 ? kToolConsumed : kToolIgnored;
        }
        if (!SelectedFigure(pane) || m_nDragMode == 0) {
            ::ClipCursor(nullptr);
            return kToolEndTracking;
        }
        if (!m_bDragging) {
            if (std::abs(pt.x - m_ptPress.x) < kDragThreshold && std::abs(pt.y - m_ptPress.y) < kDragThreshold)
                return kToolConsumed;
            m_bDragging = TRUE;
        }
        const ToolDrawObject before = m_obj;
        const POINT cross = m_ptCross;
        ApplyDrag(pane, pt);
        if (m_nDragMode > 1) FollowCrossHair(pane, pt);
        // The cursor names the handle under it; a box moved by its body
        // keeps the four-way arrow, and so does any figure moved whole (its
        // handles slide away from the cursor).
        int code = HitHandle(pane, pt, m_obj);
        if (code == 0) code = HandleClassOf(m_obj.kind) == kBoxHandles ? 1 : m_nDragMode;
        SetHandleCursor(code, m_obj, pane);
        if (m_obj != before || cross.x != m_ptCross.x || cross.y != m_ptCross.y) pane->Invalidate(FALSE);
        return kToolConsumed;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        CBaseTool::OnSetCursor(pane, HTCLIENT, msg);
        if (tracking) return EndDrag(pane, TRUE);
        return kToolIgnored;
    case WM_LBUTTONDBLCLK: {
        if (tracking) return EndDrag(pane, TRUE);
        const BOOL had = HasSelection();
        const BOOL hit = SelectAt(pane, pt);
        if (hit || had) pane->Invalidate(FALSE);
        if (hit && m_obj.kind == 19) {
            // The comment tool edits the comment's text in its pop-up.
            CToolMgr* mgr = pane->GetToolMgr();
            auto comment = mgr ? std::dynamic_pointer_cast<CCommentTool>(mgr->GetTool(19)) : nullptr;
            const int position = m_nSelected;
            if (comment && comment->EditComment(pane, m_obj, position) == 1) {
                if (ToolDrawObject* fig = SelectedFigure(pane)) {
                    *fig = m_obj;
                    pane->GetPaneData()->StoreTools();
                }
            }
        }
        return kToolIgnored;
    }
    case WM_RBUTTONUP: {
        CBaseTool::OnSetCursor(pane, HTCLIENT, msg);
        if (tracking) return EndDrag(pane, TRUE);
        if (!SelectAt(pane, pt)) {
            pane->Invalidate(FALSE);
            return kToolIgnored;
        }
        pane->Invalidate(FALSE);
        // Arrows and comments have no line menu.
        if (m_obj.kind == 15 || m_obj.kind == 16 || m_obj.kind == 19) return kToolConsumed;
        CMenu menu;
        if (menu.LoadMenu(kFigureMenu)) {
            if (CMenu* sub = menu.GetSubMenu(0)) {
                POINT screen = pt;
                pane->ClientToScreen(&screen);
                sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, pane);
            }
            menu.DestroyMenu();
        }
        return kToolConsumed;
    }
    default:
        (void)keyFlags;
        return kToolIgnored;
    }
}

void CModifyTool::ApplyDrag(CToolPaneBase* pane, POINT pt) {
    if (m_nDragMode == 1) {
        // A window that moves whole figures itself (the point-and-figure
        // chart) does; the others have their anchors moved one by one.
        if (pane->MoveObjectAnchors(m_nArea, &m_obj, &m_ptLastMouse, pt)) return;
        MoveFigure(pane, &m_obj, &m_ptLastMouse, pt);
        return;
    }
    POINT p = pt;
    ToolPoint tp{};
    // A point outside the area (the cursor is confined, a message may not
    // be) leaves the figure as it is.
    if (!pane->PointToToolPoint(m_nArea, &p, &tp)) return;
    m_ptLastMouse = pt;
    // The value and time under a dragged handle show next to the axes and
    // in the status bar.
    if (m_bTrackDrag) {
        pane->ShowValueCaption(tp.value, m_nArea, tp, GetColor(pane, 21), TRUE);
        ShowPointInStatusBar(pane, tp);
    }
    const size_t need = m_nDragMode == 2 ? 1u : 2u;
    if (m_obj.anchors.size() < need) return;
    auto dateOf = [&](ToolAnchor* anchor) {
        ToolAnchor a = *anchor;
        StoreFinalAnchor(pane, tp, &a);
        a.value = anchor->value;
        *anchor = a;
    };
    const double value = (tp.value == 2147483648.0 || tp.value == -2147483648.0) ? 0.0 : tp.value;
    switch (m_nDragMode) {
    case 2:
    case 6: {
        const int moved = m_nDragMode == 2 ? 0 : 1;
        // A trend line keeps a length: its end does not go onto the other.
        if (m_obj.kind == 1) {
            POINT here, other;
            ToolPoint probe = tp;
            if (pane->ToolPointToPoint(m_nArea, &probe, &here) &&
                AnchorToPoint(pane, &m_obj, m_obj.Anchor(1 - moved), &other, nullptr, TRUE) && here.x == other.x &&
                here.y == other.y)
                return;
        }
        StoreFinalAnchor(pane, tp, &m_obj.Anchor(moved));
        break;
    }
    case 3: m_obj.Anchor(0).value = value; break;
    case 7: m_obj.Anchor(1).value = value; break;
    case 5: dateOf(&m_obj.Anchor(0)); break;
    case 9: dateOf(&m_obj.Anchor(1)); break;
    case 4:
        dateOf(&m_obj.Anchor(1));
        m_obj.Anchor(0).value = value;
        break;
    case 8:
        dateOf(&m_obj.Anchor(0));
        m_obj.Anchor(1).value = value;
        break;
    default: break;
    }
}

BOOL CModifyTool::MoveFigure(CToolPaneBase* pane, ToolDrawObject* obj, POINT* from, POINT to) {
    const HandleClass c = HandleClassOf(obj->kind);
    if (c == kNoHandles || obj->anchors.empty()) return FALSE;
    if (MoveFigureByOffset(pane, obj, from, to)) return TRUE;
    ToolPoint a{}, b{};
    POINT pa = *from, pb = to;
    if (!pane->PointToToolPoint(m_nArea, &pa, &a) || !pane->PointToToolPoint(m_nArea, &pb, &b)) return FALSE;
    int bars = b.barIndex - m_nLastBar;
    const double dv = b.value - a.value;
    // The anchors that move: the first alone for one-handle figures, the
    // first two otherwise and the channel's third too (a record keeps
    // unused anchors, which stay as they are).
    const size_t count = std::min(obj->anchors.size(), size_t{c == kOneHandle ? 1u : obj->kind == 4 ? 3u : 2u});
    // Sideways every anchor moves by the same number of bars, as far as the
    // first and the newest bar let the anchor nearest to them go, so the
    // figure keeps its shape at the ends of the chart.
    std::vector<ToolPoint> at(count);
    for (size_t i = 0; i < count && bars != 0; ++i) {
        BOOL found = FALSE;
        const ToolAnchor& an = obj->anchors[i];
        if (!pane->AnchorToToolPoint(m_nArea, obj->frequency, an.date, an.timeKey, an.value, &at[i], &found) ||
            !found) {
            bars = 0;
            break;
        }
        ToolPoint out = at[i];
        if (!pane->ShiftToolPoint(m_nArea, &at[i], &out, bars)) out = at[i];
        const int allowed = out.barIndex - at[i].barIndex;
        bars = (bars > 0) ? std::clamp(allowed, 0, bars) : std::clamp(allowed, bars, 0);
    }
    std::vector<ToolPoint> shifted(count);
    for (size_t i = 0; i < count && bars != 0; ++i) {
        shifted[i] = at[i];
        if (!pane->ShiftToolPoint(m_nArea, &at[i], &shifted[i], bars) ||
            shifted[i].barIndex != at[i].barIndex + bars)
            bars = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        ToolAnchor& an = obj->anchors[i];
        const double value = an.value + dv;
        if (bars != 0) {
            ToolPoint tp = shifted[i];
            tp.value = value;
            StoreFinalAnchor(pane, tp, &an);
        }
        an.value = value;
    }
    // The bars not taken are caught up once the figure can move again.
    m_nLastBar += bars;
    *from = to;
    return TRUE;
}

BOOL CModifyTool::MoveFigureByOffset(CToolPaneBase* pane, ToolDrawObject* obj, POINT* from, POINT to) {
    const HandleClass c = HandleClassOf(obj->kind);
    const size_t count = std::min(obj->anchors.size(), size_t{c == kOneHandle ? 1u : obj->kind == 4 ? 3u : 2u});
    // The anchor nearest to where the figure goes moves first: when it is
    // held at the end of the chart the window pulls the point back, and the
    // others then move by no more than it did, so the figure keeps its shape.
    const bool right = to.x >= from->x;
    std::vector<size_t> order;
    if (count == 2) {
        const int b0 = obj->anchors[0].barIndex, b1 = obj->anchors[1].barIndex;
        const bool firstLeads = b0 == b1 ? right : right ? b0 > b1 : b0 < b1;
        order = firstLeads ? std::vector<size_t>{0, 1} : std::vector<size_t>{1, 0};
    } else {
        int lead = obj->anchors[0].barIndex;
        for (size_t i = 1; i < count; ++i)
            lead = right ? std::max(lead, obj->anchors[i].barIndex) : std::min(lead, obj->anchors[i].barIndex);
        for (size_t i = 0; i < count; ++i)
            if (obj->anchors[i].barIndex == lead) order.push_back(i);
        for (size_t i = 0; i < count; ++i)
            if (obj->anchors[i].barIndex != lead) order.push_back(i);
    }
    int state = 0;
    bool moved = false;
    for (size_t n = 0; n < order.size(); ++n) {
        ToolAnchor& an = obj->anchors[order[n]];
        ToolAnchor out = an;
        if (!pane->MoveAnchorByOffset(m_nArea, an, &out, *from, &to, &state)) {
            // A window that does not move anchors this way leaves the whole
            // figure to the bar-by-bar move.
            if (n == 0) return FALSE;
            continue;
        }
        an = out;
        pane->SettleMovedAnchor(m_nArea, &an);
        moved = true;
    }
    *from = to;
    return moved ? TRUE : FALSE;
}

int CModifyTool::EndDrag(CToolPaneBase* pane, BOOL keep) {
    ::ClipCursor(nullptr);
    ToolDrawObject* fig = SelectedFigure(pane);
    // The list must still hold the figure the drag began with.
    if (keep && m_bDragging && fig && *fig == m_objStored && m_obj != *fig) {
        RoundAsStored(&m_obj);
        *fig = m_obj;
        CPaneRecord* record = pane->GetPaneData();
        record->StoreTools();
        CString key;
        record->GetToolDataKey(key);
        pane->BroadcastObjectsChanged(key);
        pane->OnToolObjectChanged(m_nArea, m_obj.key);
    } else if (fig) {
        m_obj = *fig;
    }
    if (m_nDragMode > 1) ClearCaption(pane);
    m_nDragMode = 0;
    m_bDragging = FALSE;
    m_ptLastMouse = POINT{0, 0};
    m_ptCross = ToolNoPoint();
    pane->Invalidate(FALSE);
    return kToolEndTracking;
}

int CModifyTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT, UINT) {
    if (!pane || !pane->GetPaneData()) return kToolIgnored;
    (void)msg;
    // Key value 46 in any key message removes the selected figure: the
    // Delete key, and a typed full stop, whose character has that value.
    if (key == VK_DELETE) {
        CPaneRecord* record = pane->GetPaneData();
        if (SelectedFigure(pane)) {
            const int pos = m_nSelected;
            record->RemoveTools(&pos, 1);
            ForgetSelection();
            CString dataKey;
            record->GetToolDataKey(dataKey);
            pane->BroadcastObjectsChanged(dataKey);
        }
        pane->OnToolObjectChanged(m_nArea, m_obj.key);
    }
    if (!pane->IsToolTracking()) return kToolIgnored;
    // While a figure is dragged, any key ends the drag where it is and
    // stores it (a figure removed above stays removed).
    return EndDrag(pane, true);
}

void CModifyTool::OnCancelMode(CToolPaneBase* pane) {
    // A drag ended this way leaves the stored figure as it was.
    ::ClipCursor(nullptr);
    const BOOL had = HasSelection();
    ForgetSelection();
    if (m_nDragMode > 1 && pane) ClearCaption(pane);
    m_nDragMode = 0;
    m_bDragging = FALSE;
    m_ptCross = ToolNoPoint();
    if (had && pane && pane->GetSafeHwnd()) pane->Invalidate(FALSE);
}

BOOL CModifyTool::OnSetCursor(CToolPaneBase*, UINT, UINT) {
    // The mouse handler sets the cursor.
    return TRUE;
}

void CModifyTool::Activate(BOOL) {
    ForgetSelection();
    m_nDragMode = 0;
    m_bDragging = FALSE;
    m_ptCross = ToolNoPoint();
    if (CToolPaneBase* pane = GetToolPane())
        if (pane->GetSafeHwnd()) pane->Invalidate(FALSE);
}

void CModifyTool::AttachPane(CToolPaneBase* pane, BOOL attach) {
    CBaseTool::AttachPane(pane, attach);
    if (!attach && pane == m_pSelectedOn) ForgetSelection();
}

void CModifyTool::CancelCapture() {
    ForgetSelection();
    m_nDragMode = 0;
    m_bDragging = FALSE;
    m_ptCross = ToolNoPoint();
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
}

void CModifyTool::DrawHandles(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, const RECT& clip) {
    const HandleClass c = HandleClassOf(obj.kind);
    if (c == kNoHandles || obj.anchors.size() < AnchorsNeeded(c)) return;
    POINT p1, p2{};
    if (!AnchorToPoint(pane, &obj, obj.Anchor(0), &p1, nullptr, TRUE)) return;
    if (c != kOneHandle && !AnchorToPoint(pane, &obj, obj.Anchor(1), &p2, nullptr, TRUE)) return;
    DrawHandlesAt(pane, dc, obj, p1, p2, clip, FALSE);
}

BOOL CModifyTool::DrawHandlesAt(CToolPaneBase* pane, CDC* dc, const ToolDrawObject& obj, POINT p1, POINT p2,
                                const RECT& clip, BOOL invert) {
    const HandleClass c = HandleClassOf(obj.kind);
    if (!pane || !dc || c == kNoHandles) return FALSE;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&clip);
    dc->SelectStockObject(NULL_BRUSH);
    // A comment shows its frame under its handles (not in inverted passes,
    // which would take it away again).
    if (obj.kind == 19 && c == kBoxHandles && !invert) {
        CPen frame(PS_SOLID, 1, GetColor(pane, 290));
        CPen* before = dc->SelectObject(&frame);
        const int rop = dc->SetROP2(R2_COPYPEN);
        dc->Rectangle(p1.x, p1.y, p2.x, p2.y);
        dc->SetROP2(rop);
        dc->SelectObject(before);
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetColor(pane, 21));
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(invert ? R2_NOT : R2_COPYPEN);
    auto square = [&](POINT p) { dc->Rectangle(p.x - 4, p.y - 4, p.x + 4, p.y + 4); };
    if (c == kOneHandle) {
        // A Fibonacci section has a handle on each of its lines, at the
        // anchor's height.
        auto section = obj.kind == 9 && pane->GetToolMgr()
                           ? std::dynamic_pointer_cast<CFibSectionTool>(pane->GetToolMgr()->GetTool(9))
                           : nullptr;
        const auto lines = section ? section->SectionLines(pane, p1.x) : std::vector<std::pair<int, int>>{};
        if (lines.empty()) square(p1);
        for (const auto& line : lines)
            if (line.first <= clip.right) square(POINT{line.first, p1.y});
    } else if (c == kTwoHandles) {
        square(p1);
        square(p2);
    } else {
        const auto points = BoxPoints(p1, p2);
        dc->MoveTo(points[0].x, points[0].y);
        dc->LineTo(points[7].x, points[7].y);
        for (const POINT& p : points) square(p);
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
    return TRUE;
}

BOOL CModifyTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                              const RECT* clip, BOOL xorPass, BOOL) {
    if (!pane || !obj || !dc) return FALSE;
    RECT all{};
    if (!clip) pane->GetClientRect(&all);
    return DrawHandlesAt(pane, dc, *obj, POINT{x1, y1}, POINT{x2, y2}, clip ? *clip : all, xorPass);
}

void CModifyTool::FollowCrossHair(CToolPaneBase* pane, POINT cursor) {
    POINT p = cursor;
    ToolPoint tp{};
    POINT back{};
    if (pane->PointToToolPoint(m_nArea, &p, &tp) && pane->ToolPointToPoint(m_nArea, &tp, &back)) m_ptCross = back;
}

void CModifyTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject*, CRgn* clip) {
    ToolDrawObject* fig = SelectedFigure(pane);
    CToolMgr* mgr = pane ? pane->GetToolMgr() : nullptr;
    if (!fig || !dc || !mgr) return;
    const int area = pane->FindAreaByKey(fig->key, TRUE);
    ChartAreaInfo info;
    if (area < 0 || !pane->GetAreaInfo(area, &info)) return;
    const BOOL dragged = pane->IsToolTracking() && m_bDragging && m_obj != *fig;
    const ToolDrawObject& shown = dragged ? m_obj : *fig;
    // While dragged, the figure is drawn where it would land beside the
    // stored one; the handles follow it.
    if (dragged) {
        ToolDrawObject copy = m_obj;
        mgr->DrawObject(copy.kind, pane, dc, &copy, clip);
    }
    if (HandlesShown(pane, shown)) DrawHandles(pane, dc, shown, info.area);
}

BOOL CModifyTool::HandlesShown(CToolPaneBase* pane, const ToolDrawObject& obj) {
    // The first anchor must lie on a shown bar; so must the second, except
    // for the one-point figures and the parallel channel (which moves by its
    // three anchors).
    const HandleClass c = HandleClassOf(obj.kind);
    if (c == kNoHandles || obj.anchors.empty()) return FALSE;
    POINT p{};
    BOOL found = FALSE;
    if (!AnchorToPoint(pane, &obj, obj.Anchor(0), &p, &found, TRUE) || !found) return FALSE;
    if (c == kOneHandle || obj.kind == 4) return TRUE;
    found = FALSE;
    return obj.anchors.size() >= 2 && AnchorToPoint(pane, &obj, obj.Anchor(1), &p, &found, TRUE) && found;
}

BOOL CModifyTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    // The handles and the dragged figure are part of the painted picture;
    // the cross-hair of a dragged handle goes over it.
    if (!pane || !dc || erase || !pane->IsToolTracking() || m_nDragMode < 2 || !m_bTrackDrag || IsToolNoPoint(m_ptCross))
        return TRUE;
    RECT chart;
    if (pane->GetAreaRect(&chart, -1)) DrawCrossHair(dc, chart, m_ptCross.x, m_ptCross.y, nullptr, nullptr, nullptr, FALSE);
    return TRUE;
}

BOOL CModifyTool::GetSelectedPen(CToolPaneBase* pane, ToolPen* pen, int* kind) {
    ToolDrawObject* fig = SelectedFigure(pane);
    if (!fig) return FALSE;
    m_obj = *fig;
    if (pen) *pen = fig->pen;
    if (kind) *kind = fig->kind;
    return TRUE;
}

BOOL CModifyTool::SetSelectedPen(CToolPaneBase* pane, const ToolPen& pen) {
    ToolDrawObject* fig = SelectedFigure(pane);
    if (!fig) return FALSE;
    fig->pen = pen;
    m_obj = *fig;
    CPaneRecord* record = pane->GetPaneData();
    record->StoreTools();
    CString key;
    record->GetToolDataKey(key);
    pane->BroadcastObjectsChanged(key);
    pane->Invalidate(FALSE);
    return TRUE;
}
