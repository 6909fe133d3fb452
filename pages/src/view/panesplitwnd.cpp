// The split window of two-row panes and its area description.
#include "pages/view/panesplitwnd.h"

CPaneSplitArea::CPaneSplitArea() {
    SetPaneCount(0);
    SetBorder(1);
}

void CPaneSplitArea::SplitRows(BOOL showTop, BOOL showBottom, int topWeight, int bottomWeight) {
    const CSize size = GetSize();
    const int w = size.cx, h = size.cy, b = GetBorder();
    if (showTop && showBottom) {
        const int sum = topWeight + bottomWeight;
        int top = sum != 0 ? static_cast<int>(static_cast<long long>(h) * topWeight / sum) : h;
        if (top == 0) top = h;
        SetPaneCount(2);
        SetPaneRect(0, CRect(b, b, w - b, top - b));
        SetPaneRect(1, CRect(b, top + b, w - b, h - b));
    } else {
        SetPaneCount(1);
        SetPaneRect(0, CRect(b, b, w - b, h - b));
    }
}

IMPLEMENT_DYNCREATE(CPaneSplitWnd, CQVSplitWnd)

BEGIN_MESSAGE_MAP(CPaneSplitWnd, CQVSplitWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CPaneSplitWnd::CreatePanes(CArea area, void* param, CRuntimeClass* const* classes) {
    m_area = area;
    SyncTables();
    m_nAreaCount = 0;
    for (int i = 0; i < area.GetPaneCount(); ++i) {
        m_pNextPaneClass = classes[i];
        CWnd* pane = CreatePaneWindow(i, area.GetPaneRect(i), GetNextPaneID(), param);
        if (!pane) return FALSE;
        m_nAreaCount = i + 1;
        pane->ShowWindow(SW_SHOW);
    }
    SaveLastArea();
    return TRUE;
}

CWnd* GetParentWnd(CWnd* wnd) { return wnd ? wnd->GetParent() : nullptr; }
