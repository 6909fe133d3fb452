// The eraser tool.
#include "chart/erasertool.h"

#include "chart/toolpanebase.h"

#include <algorithm>

// Erases chart objects under the pointer. A left press is hit-tested to an area, which is kept in
// m_nArea and passed with the point to the pane. Arrow keys move the real mouse cursor, and Enter
// or Space replays a press at its position, so both inputs erase through the same path.
IMPLEMENT_DYNAMIC(CEraserTool, CBaseTool)

int CEraserTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT, int x, int y) {
    if (msg != WM_LBUTTONDOWN || !pane) return FALSE;
    POINT p{x, y};
    ChartAreaInfo info;
    const int area = pane->HitTestArea(&p, &info, FALSE);
    m_nArea = area;
    if (area < 0) return FALSE;
    pane->EraseObjectsAt(area, p, FALSE, FALSE);
    return TRUE;
}

// The right and bottom edges are exclusive: with chart 0 to 100, x 98 plus a Ctrl step gives 101,
// clamped to 99. The rectangle must not be empty; the caller's PtInRect test ensures that.
POINT CEraserTool::StepCursor(POINT p, UINT key, BOOL ctrl, const RECT& chart) {
    const int step = ctrl ? 3 : 1;
    if (key == VK_LEFT) p.x -= step;
    else if (key == VK_RIGHT) p.x += step;
    else if (key == VK_UP) p.y -= step;
    else if (key == VK_DOWN) p.y += step;
    p.x = std::clamp<int>(p.x, chart.left, chart.right - 1);
    p.y = std::clamp<int>(p.y, chart.top, chart.bottom - 1);
    return p;
}

int CEraserTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT, UINT) {
    const bool handled = key == VK_RETURN || key == VK_SPACE || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
                         key == VK_DOWN;
    if (!handled || !pane) return FALSE;
    if (msg == WM_CHAR) return TRUE;
    if (msg != WM_KEYDOWN) return FALSE;
    RECT chart;
    const POINT cursor = CursorInClient(pane);
    if (!pane->GetAreaRect(&chart, -1) || !PtInRect(&chart, cursor)) return TRUE;
    if (key == VK_RETURN || key == VK_SPACE) {
        OnMouseMessage(pane, WM_LBUTTONDOWN, 0, cursor.x, cursor.y);
        return TRUE;
    }
    POINT p = StepCursor(cursor, key, (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0, chart);
    pane->ClientToScreen(&p);
    ::SetCursorPos(p.x, p.y);
    return TRUE;
}
