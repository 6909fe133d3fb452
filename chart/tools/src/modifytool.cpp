// The select-and-edit tool: selection, the figure menu, pen and deletion.
#include "chart/modifytool.h"

#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "pages/panerecord.h"
#include "win32/menu.h"

#include <iterator>
#include <memory>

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
    ToolDrawObjectList* list = record->GetToolObjects();
    if (!list || m_nSelected >= static_cast<int>(list->size())) return nullptr;
    return &*std::next(list->begin(), m_nSelected);
}

BOOL CModifyTool::SelectAt(CToolPaneBase* pane, POINT pt) {
    ForgetSelection();
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    CToolMgr* mgr = pane ? pane->GetToolMgr() : nullptr;
    if (!record || !mgr) return FALSE;
    ChartAreaInfo info;
    m_nArea = pane->HitTestArea(&pt, &info, FALSE);
    if (m_nArea < 0) return FALSE;
    CString key;
    if (!pane->GetAreaKey(m_nArea, &key)) return FALSE;
    pane->NormaliseKey(&key);
    ToolDrawObjectList* list = record->GetToolObjects();
    // The figure drawn last is tested first.
    int pos = static_cast<int>(list->size()) - 1;
    for (auto it = list->rbegin(); it != list->rend(); ++it, --pos) {
        std::shared_ptr<CTool> tool = mgr->GetTool(it->kind);
        if (!tool || tool.get() == this) continue;
        if (it->key.CompareNoCase(key) != 0) continue;
        ToolDrawObject copy = *it;
        copy.key = key;
        POINT at = pt;
        if (tool->HitTest(pane, &at, &copy, FALSE, TRUE)) {
            m_nSelected = pos;
            m_pSelectedOn = pane;
            m_obj = *it;
            return TRUE;
        }
    }
    return FALSE;
}

int CModifyTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    if (!pane || !pane->GetPaneData() || !pane->GetToolMgr()) return kToolIgnored;
    const POINT pt{x, y};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const BOOL had = HasSelection();
        const BOOL hit = SelectAt(pane, pt);
        if (hit || had) pane->Invalidate(FALSE);
        return hit && msg == WM_LBUTTONDOWN ? kToolConsumed : kToolIgnored;
    }
    case WM_RBUTTONUP: {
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

int CModifyTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT, UINT) {
    if (!pane || !pane->GetPaneData()) return kToolIgnored;
    // The Delete key only: a typed full stop has the same code as a
    // character and must not delete.
    if (key != VK_DELETE || (msg != WM_KEYDOWN && msg != WM_KEYUP)) return kToolIgnored;
    CPaneRecord* record = pane->GetPaneData();
    if (SelectedFigure(pane)) {
        const int pos = m_nSelected;
        record->RemoveToolObjects(&pos, 1);
        ForgetSelection();
        CString key;
        record->GetToolDataKey(key);
        pane->BroadcastObjectsChanged(key);
    }
    pane->OnToolObjectChanged(m_nArea, m_obj.key);
    return kToolIgnored;
}

void CModifyTool::OnCancelMode(CToolPaneBase*) { ForgetSelection(); }

void CModifyTool::Activate(BOOL) {
    ForgetSelection();
    if (CToolPaneBase* pane = GetToolPane())
        if (pane->GetSafeHwnd()) pane->Invalidate(FALSE);
}

void CModifyTool::AttachPane(CToolPaneBase* pane, BOOL attach) {
    CBaseTool::AttachPane(pane, attach);
    if (!attach && pane == m_pSelectedOn) ForgetSelection();
}

void CModifyTool::CancelCapture() {
    ForgetSelection();
    ::ReleaseCapture();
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
    record->StoreToolObjects();
    CString key;
    record->GetToolDataKey(key);
    pane->BroadcastObjectsChanged(key);
    pane->Invalidate(FALSE);
    return TRUE;
}
